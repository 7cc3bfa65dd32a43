// Tools > Scale System and Tools > Make Focal change the design with no form
// over the analysis windows: a window in front or behind never shows the old
// design's reference back focus beside the new actual one, and a window
// whose figures belong to the old design says so in its caption until its
// update draws the new one.
#include <QApplication>
#include <QImage>
#include <QInputDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "analysis/flat_plot_support.h"
#include "analysis/gui/analysis_window.h"
#include "common/number_text.h"
#include "gui_test_support.h"
#include "platform/message_box.h"
#include "program_fixture.h"

namespace voran {
namespace {

struct Shown {
    const char *submenu, *entry, *window;
    const char *reference, *actual; // the reference label, the actual focus box
    const char* update;             // the button that draws the figures again
    const char *plot, *table;       // where the figures are; no table in some
};

void PrintTo(const Shown& c, std::ostream* os) { *os << c.window; }

const Shown kShown[] = {
    {nullptr, "MnuAnlLatCol", "FrmLatCol", "Label3", "Text1", "Command1", "PictureLatCol",
     "Picturetextlatcol"},
    {nullptr, "MnuAnlCurv", "Frmcodding", "Label15", "Text1", "Command1", "Picture2", "Picture1"},
    {"MnuAnlMTF", "MnuAnlDiffMTFtfocus", "FrmMTFtfocus", "Label3", "Text1", "Command1", "Picture1",
     nullptr},
    {"MnuAnlStrehlVersus", "MnuAnlStrehlVersusFocus", "FrmStrehlVSFocus", "Label4", "Text4",
     "Command1", "Picture1", "Text3"},
    {"MnuAnlStrehlVersus", "MnuAnlStrehlVersusField", "FrmStrehlVSField", "Label4", "Text4",
     "Command1", "Picture1", "Text3"},
    {"MnuAnlStrehlVersus", "MnuAnlStrehlVersusWl", "FrmStrehlVSWaveL", "Label4", "Text4",
     "Command1", "Picture1", "Text3"},
    {"MnuAnlRmsWFversus", "MnuAnlRmsWFvsFocus", "FrmRMSwavefrontVSFocus", "Label4", "Text4",
     "Command1", "Picture1", "Text3"},
    {"MnuAnlRmsWFversus", "MnuAnlRmsWFvsField", "FrmRMSwavefrontVSField", "Label4", "Text4",
     "Command1", "Picture1", "Text3"},
    {"MnuAnlRmsWFversus", "MnuAnlRmsWFvsWL", "FrmRMSwavefrontVSWL", "Label4", "Text4", "Command1",
     "Picture1", "Text3"},
};

enum class Place { InFront, Behind };

// A Tools command and the answer the user types into its input box.
struct Scaling {
    const char *entry, *answer;
};
const Scaling kScalings[] = {{"MnuToolsFactor", "2"}, {"MnuToolsFocal", "100"}};

void PrintTo(const Scaling& s, std::ostream* os) { *os << s.entry; }

using Case = std::tuple<Shown, Place, Scaling>;

std::string CaseName(const Case& c) {
    const bool scaleSystem = std::string(std::get<2>(c).entry) == "MnuToolsFactor";
    return std::string(std::get<0>(c).window) +
           (std::get<1>(c) == Place::InFront ? "_InFront_" : "_Behind_") +
           (scaleSystem ? "ScaleSystem" : "MakeFocal");
}

// What a window shows at one moment: its figures, and whether its caption
// says they are old.
struct Seen {
    std::vector<QImage> figures;
    bool marked;
    std::string when;
};

struct ScaledDesign : ::testing::TestWithParam<Case>, test::Program {
    ScaledDesign() { main.resize(1280, 900); }
    ~ScaledDesign() override { test::InstallFailingResponder(); }

    bool inFront(QWidget* w) { return main.mdiArea()->activeSubWindow() == w->parentWidget(); }

    static std::vector<QImage> figures(QWidget* w, const Shown& c) {
        std::vector<QImage> images;
        for (const char* name : {c.plot, c.table}) {
            if (!name) continue;
            auto* figure = w->findChild<QWidget*>(QString::fromLatin1(name));
            EXPECT_NE(figure, nullptr) << name;
            if (figure) images.push_back(figure->grab().toImage());
        }
        return images;
    }
    static Seen look(AnalysisWindow* w, const Shown& c, const std::string& when) {
        const QString title = qobject_cast<QMdiSubWindow*>(w->parentWidget())->windowTitle();
        return {figures(w, c), title.endsWith(OutOfDateMark()), when};
    }
    // The reference label and the actual focus box both read the design's
    // reference back focus, to the decimals they are written with.
    static void expectOneFocus(QWidget* w, const Shown& c, const std::string& when) {
        SCOPED_TRACE(when);
        const double reference = TheDesign().ReferenceBfl;
        const QString label = test::ControlText(w, QString::fromLatin1(c.reference));
        const QString box = test::ControlText(w, QString::fromLatin1(c.actual));
        EXPECT_NEAR(Val(label.toStdString()), reference, 5e-4)
            << "reference " << label.toStdString() << " beside actual " << box.toStdString();
        EXPECT_NEAR(Val(box.toStdString()), reference, 5e-4)
            << "actual " << box.toStdString() << " beside reference " << label.toStdString();
    }
    // The user chooses Tools > `entry`, types `answer` into the input box
    // that opens and presses Enter.
    void scale(const Scaling& s) {
        SetBoxResponder({}); // the real input box
        bool answered = false;
        QPointer<QTimer> poll = new QTimer(&main);
        QObject::connect(poll, &QTimer::timeout, [&answered, &s, poll] {
            auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            if (!box) return;
            poll->stop();
            auto* edit = box->findChild<QLineEdit*>();
            ASSERT_NE(edit, nullptr);
            edit->selectAll();
            QTest::keyClicks(edit, QString::fromLatin1(s.answer));
            QTest::keyClick(edit, Qt::Key_Return);
            answered = true;
        });
        poll->start(10);
        chooseMenu("MnuTools", s.entry);
        EXPECT_TRUE(QTest::qWaitFor([&answered] { return answered; }, 5000));
        delete poll;
        QApplication::processEvents();
    }
};

TEST_P(ScaledDesign, ShowsOneReferenceFocusAndMarksOldFigures) {
    const auto& [c, place, scaling] = GetParam();
    test::OpenExample(main, "cooke_triplet_50_f5.vrn");
    chooseMenu("MnuAnl", c.submenu, c.entry);
    auto* w = qobject_cast<AnalysisWindow*>(main.childWindow(QString::fromLatin1(c.window)));
    ASSERT_NE(w, nullptr);
    test::Click(w, QString::fromLatin1(c.update));
    QApplication::processEvents();
    const double before = TheDesign().ReferenceBfl;
    ASSERT_NEAR(before, 42.436, 5e-4);
    expectOneFocus(w, c, "opened");
    ASSERT_FALSE(look(w, c, "opened").marked);
    if (place == Place::Behind) {
        test::BringToFront(lens());
        ASSERT_FALSE(inFront(w));
    }

    scale(scaling);
    ASSERT_NEAR(TheDesign().ReferenceBfl / before, 2, 1e-3) << "scaled";
    std::vector<Seen> seen;
    expectOneFocus(w, c, "scaled");
    seen.push_back(look(w, c, "scaled"));
    if (place == Place::Behind) {
        test::BringToFront(w);
        expectOneFocus(w, c, "brought to the front");
        seen.push_back(look(w, c, "brought to the front"));
    }
    ASSERT_TRUE(inFront(w));

    // The update draws the design as it is now: whatever differs from it
    // was shown as old.
    test::Click(w, QString::fromLatin1(c.update));
    QApplication::processEvents();
    expectOneFocus(w, c, "updated");
    const Seen updated = look(w, c, "updated");
    EXPECT_FALSE(updated.marked);
    for (const Seen& s : seen) {
        if (s.figures != updated.figures) {
            EXPECT_TRUE(s.marked) << "old figures unmarked when " << s.when;
        }
    }
    test::SaveScreenshot(w->parentWidget(),
                         QStringLiteral("%1_%2_scaled").arg(c.window, scaling.entry));
}

INSTANTIATE_TEST_SUITE_P(EachWindow, ScaledDesign,
                         ::testing::Combine(::testing::ValuesIn(kShown),
                                            ::testing::Values(Place::InFront, Place::Behind),
                                            ::testing::ValuesIn(kScalings)),
                         [](const ::testing::TestParamInfo<Case>& i) { return CaseName(i.param); });

} // namespace
} // namespace voran
