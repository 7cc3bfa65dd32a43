// The numbers under a plot's scale, typed through the windows that draw
// them: an ordinary width keeps each window's own format, a width whose
// numbers are too long for their places writes them with an exponent,
// inside the picture and clear of one another, and a width no picture can
// show leaves the scale as it was drawn.
#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "analysis/diffraction/gui/energy_window.h"
#include "analysis/program_designs.h"
#include "common/number_text.h"
#include "gui_test_support.h"
#include "platform/drawing_surface.h"
#include "program_fixture.h"

namespace voran {
namespace {

struct ScaleNumbers : ::testing::Test, test::Program {
    QWidget* open(const char* command, const char* window) {
        main.command(command)->trigger();
        QApplication::processEvents();
        return main.childWindow(window);
    }
    // The user selects the box's text, types `text` over it and presses
    // `button`; a message box the window shows is answered.
    static std::vector<std::string> typeAndPress(QWidget* w, const char* box, const char* text,
                                                 const char* button) {
        auto* edit = w->findChild<QLineEdit*>(QString::fromLatin1(box));
        EXPECT_NE(edit, nullptr) << box;
        if (!edit) return {};
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(text));
        test::ScriptedBoxes boxes;
        boxes.answer(MsgResult::Ok);
        test::Click(w, button);
        QApplication::processEvents();
        std::vector<std::string> prompts;
        for (const auto& b : boxes.seen())
            prompts.push_back(b.prompt.toStdString());
        return prompts;
    }
    static DrawingSurface* picture(QWidget* w, const char* name) {
        return w->findChild<DrawingSurface*>(QString::fromLatin1(name));
    }
    static std::vector<std::string> texts(const DrawingSurface* p) {
        std::vector<std::string> t;
        for (const DrawnText& d : p->drawnTexts())
            t.push_back(d.text.toStdString());
        return t;
    }
    // Every text drawn in `p` inside it and clear of the others.
    static void expectTextsFit(const DrawingSurface* p, const std::string& at) {
        const QRectF whole = QRectF(p->rect()).adjusted(-0.5, -0.5, 0.5, 0.5);
        const std::vector<DrawnText>& drawn = p->drawnTexts();
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            const DrawnText& t = drawn[i];
            EXPECT_TRUE(whole.contains(t.box))
                << at << ": \"" << t.text.toStdString() << "\" leaves the picture";
            if (t.text.contains(QRegularExpression(QStringLiteral("^[-+0-9. E]+$")))) {
                EXPECT_LE(t.text.size(), 16) << at << ": \"" << t.text.toStdString() << "\"";
            }
            for (std::size_t j = 0; j < i; ++j)
                EXPECT_TRUE((t.box.adjusted(0.5, 0.5, -0.5, -0.5) & drawn[j].box).isEmpty())
                    << at << ": \"" << t.text.toStdString() << "\" over \""
                    << drawn[j].text.toStdString() << "\"";
        }
    }
};

// Each window's scale at an ordinary width in its own format, and at a
// width whose numbers run to hundreds of digits in an exponent form that
// fits, the curve still drawn.
TEST_F(ScaleNumbers, FitTheirPlacesAndKeepTheWindowsFormat) {
    const struct Case {
        const char* command;
        const char* window;
        const char* box;
        const char* button;
        const char* picture; // where the scale's numbers are drawn
        const char* ordinary;
        const char* huge;
        std::vector<std::string> shown; // at the ordinary width
    } cases[] = {
        {"MnuAnlEEPDiff",
         "FrmEEPDiff",
         "TxtScale",
         "Command1",
         "Picture4",
         "0.02",
         "1e307",
         {"0.0000", "0.0040", "0.0080", "0.0120", "0.0160", "0.0200"}},
        {"MnuAnlCurv",
         "Frmcodding",
         "TxtScala",
         "Command1",
         "Picture2",
         "0.5",
         "1e308",
         {"-0.500", "-0.250", "0.250", "0.500", "0"}},
        {"MnuAnlSpher",
         "Frmabsferica",
         "TxtScala",
         "Command2",
         "Picture1",
         "0.5",
         "1e38",
         {"0.50000", "0.25000", "0"}},
        {"MnuAnlCFS",
         "FrmCFS",
         "TxtScala",
         "Command1",
         "Picture1",
         "0.5",
         "1e307",
         {"-0.50000", "0.50000", "0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        test::CommitCookeTriplet();
        main.resize(1280, 900);
        QWidget* w = open(c.command, c.window);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(typeAndPress(w, c.box, c.ordinary, c.button).empty());
        const DrawingSurface* p = picture(w, c.picture);
        ASSERT_NE(p, nullptr);
        // The scale's numbers in their order among the picture's texts.
        std::vector<std::string> numbers;
        for (const std::string& t : texts(p))
            if (std::find(c.shown.begin(), c.shown.end(), t) != c.shown.end()) numbers.push_back(t);
        EXPECT_EQ(numbers, c.shown);
        expectTextsFit(p, c.ordinary);

        EXPECT_TRUE(typeAndPress(w, c.box, c.huge, c.button).empty()) << c.huge;
        bool exponent = false;
        for (const std::string& t : texts(p))
            exponent = exponent || t.find("E+3") != std::string::npos;
        EXPECT_TRUE(exponent) << c.huge;
        expectTextsFit(p, c.huge);
        test::SaveScreenshot(w, QStringLiteral("%1_scale_%2").arg(c.window, c.huge));
    }
}

// The multi-spot's defocused columns are named under the picture by their
// image distances: a defocus of 1e308 names them in numbers that fit their
// captions, 0.1 as ever.
TEST_F(ScaleNumbers, TheMultiSpotsColumnsFitTheirCaptions) {
    test::CommitCookeTriplet();
    main.resize(1280, 900);
    QWidget* w = open("MnuAnlMultiSpot", "Frmmultispot");
    ASSERT_NE(w, nullptr);
    const double bfl = Val(w->findChild<QLineEdit*>("Txtattualemultispot")->text().toStdString());
    const char* captions[] = {"Label8", "Label13", "Label9", "Label14", "Label10"};
    typeAndPress(w, "Txtscostamento", "0.100", "Cmdmultispot");
    EXPECT_EQ(test::ControlText(w, "Label13").toStdString(), FixedText(bfl - 0.05, 3));
    EXPECT_EQ(test::ControlText(w, "Label14").toStdString(), FixedText(bfl + 0.05, 3));
    for (const char* step : {"0.100", "1e308", "-1e307"}) {
        typeAndPress(w, "Txtscostamento", step, "Cmdmultispot");
        for (const char* name : captions) {
            auto* l = w->findChild<QLabel*>(QString::fromLatin1(name));
            ASSERT_NE(l, nullptr) << name;
            EXPECT_LE(QFontMetricsF(l->font()).horizontalAdvance(l->text()),
                      l->contentsRect().width())
                << step << ": " << name << " \"" << l->text().toStdString() << "\"";
        }
        test::SaveScreenshot(w, QStringLiteral("Frmmultispot_defocus_%1").arg(step));
    }
    // The outer columns name distances beyond a single's range as they are.
    EXPECT_EQ(test::ControlText(w, "Label8").toStdString(), StrDouble(bfl - 1e307));
    EXPECT_EQ(test::ControlText(w, "Label10").toStdString(), StrDouble(bfl + 1e307));
}

// A width no picture can show is refused: the curve kept is drawn with the
// scale it had, its numbers, its table and its width as they were.
TEST_F(ScaleNumbers, ARefusedEnergyWidthLeavesTheScaleAsDrawn) {
    test::CommitCookeTriplet();
    main.resize(1280, 900);
    auto* w = qobject_cast<FrmEEPDiff*>(open("MnuAnlEEPDiff", "FrmEEPDiff"));
    ASSERT_NE(w, nullptr);
    for (const char* kept : {"0.02", "1e307"}) {
        ASSERT_TRUE(typeAndPress(w, "TxtScale", kept, "Command1").empty()) << kept;
        const double width = w->plotWidth();
        const QImage plot = w->plot()->image(), left = w->percentScale()->image(),
                     under = w->abscissaScale()->image();
        const std::vector<std::string> numbers = texts(w->abscissaScale());
        const QString table = test::ControlText(w, "Text1");
        for (const char* refused : {"1e308", "1e-320"}) {
            const std::string at = std::string(kept) + " then " + refused;
            const std::vector<std::string> told = typeAndPress(w, "TxtScale", refused, "Command1");
            EXPECT_EQ(told, std::vector<std::string>{"ERROR!"}) << at;
            EXPECT_EQ(w->plotWidth(), width) << at;
            EXPECT_EQ(texts(w->abscissaScale()), numbers) << at;
            EXPECT_TRUE(w->abscissaScale()->image() == under) << at << ": the scale as drawn";
            EXPECT_TRUE(w->percentScale()->image() == left) << at;
            EXPECT_TRUE(w->plot()->image() == plot) << at << ": the curve kept";
            EXPECT_EQ(test::ControlText(w, "Text1"), table) << at;
            EXPECT_FALSE(test::ControlText(w, "LblStatus").isEmpty()) << at;
        }
    }
}

} // namespace
} // namespace voran
