// The Zernike window opened from the main window's menu on committed
// designs and driven through its controls: the grid as it opens, a
// calculation and its listing, a failed one, the field taken from the
// lens-data boxes whether committed or not, the design left untouched,
// and the help box.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "analysis/program_designs.h"
#include "analysis/wavefront/gui/zernike_window.h"
#include "common/number_text.h"
#include "gui_test_support.h"
#include "platform/grid.h"
#include "program_fixture.h"

namespace voran {
namespace {

struct ZernikeWindow : ::testing::Test, test::Program {
    FrmZernike* open() {
        main.command("MnuZernike")->trigger();
        QApplication::processEvents();
        return qobject_cast<FrmZernike*>(main.childWindow("FrmZernike"));
    }
    template <typename W = QWidget> static W* find(FrmZernike* w, const char* name) {
        return w->findChild<W*>(QString::fromLatin1(name));
    }
    static void calculate(FrmZernike* w) {
        QTest::mouseClick(find<QPushButton>(w, "CmdZernike"), Qt::LeftButton);
    }
    static std::string cell(FrmZernike* w, int r, int c) {
        return w->coefficientGrid()->table().text(r, c);
    }
    // Column 1 of rows 1..39.
    static std::vector<std::string> coefficients(FrmZernike* w) {
        std::vector<std::string> out;
        for (int r = 1; r < 40; ++r)
            out.push_back(cell(w, r, 1));
        return out;
    }
};

TEST_F(ZernikeWindow, OpensWithItsGridAndFrame) {
    test::CommitCookeTriplet();
    FrmZernike* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Zernike Analysis of WaveFront");
    const TextTable& t = w->coefficientGrid()->table();
    EXPECT_EQ(w->coefficientGrid()->objectName(), "MSFlexGrid1");
    ASSERT_EQ(t.rows(), 40);
    ASSERT_EQ(t.cols(), 3);
    EXPECT_EQ(t.text(0, 0), "Zernike");
    EXPECT_EQ(t.text(0, 1), "    Coefficient");
    EXPECT_EQ(t.text(0, 2), "    Description");
    EXPECT_EQ(t.rowHeight(0), 300);
    EXPECT_EQ(t.colWidth(0), 700);
    EXPECT_EQ(t.colWidth(1), 1200);
    EXPECT_EQ(t.colWidth(2), 3000);
    EXPECT_EQ(t.colAlign(0), CellAlign::Centre);
    EXPECT_EQ(t.colAlign(1), CellAlign::Left);
    for (int r = 1; r < 40; ++r) {
        EXPECT_EQ(t.text(r, 0), " " + std::to_string(r - 1)) << r;
        EXPECT_EQ(t.text(r, 1), "") << r;
        EXPECT_EQ(t.style(r, 0).back, Rgb(0, 240, 255)) << r;
        EXPECT_EQ(t.style(r, 0).fore, Rgb(0, 0, 0)) << r;
        EXPECT_EQ(t.style(r, 1).back, -1) << r;
    }
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(t.style(0, c).back, Rgb(0, 240, 255));
    struct Name {
        int row;
        const char* text;
    };
    for (const Name& n :
         {Name{1, "  Piston (Bias) "}, Name{2, "  Tilt about X axis "},
          Name{5, "  Astigmatism X axis"}, Name{9, "  Primary Spherical Aberration"},
          Name{10, "  Triangular Astig.( Trefoil X )"}, Name{17, "  Ashtray Astig.( Tetrafoil X )"},
          Name{30, "  Tertiary Trefoil X "}, Name{37, "  Eleventh-order Spherical"}, Name{38, ""},
          Name{39, ""}})
        EXPECT_EQ(t.text(n.row, 2), n.text) << n.row;
    for (int r = 1; r <= 37; ++r)
        EXPECT_FALSE(t.text(r, 2).empty()) << r;

    // The frame: focus boxes, field display, menu.
    const QString bfl = QString::fromStdString(FixedText(TheDesign().ReferenceBfl, 4));
    EXPECT_EQ(test::ControlText(w, "Label4"), bfl);
    EXPECT_EQ(test::ControlText(w, "Text1"), bfl);
    EXPECT_EQ(test::ControlText(w, "Text2"), "0");
    EXPECT_EQ(test::ControlText(w, "Label7"), "Half-Field Angle");
    EXPECT_EQ(test::ControlText(w, "Label28"), "10");
    EXPECT_EQ(find<QPushButton>(w, "CmdZernike")->text(), "Calculate Zernikes Coeff.");
    QStringList entries;
    for (QAction* a : w->menuBar()->actions())
        entries << a->text();
    EXPECT_EQ(entries.join('|'), "&Exit|&Print|&Help|&Window");
    EXPECT_EQ(find<QWidget>(w, "Command1"), nullptr) << "no AutoFocus here";

    test::ScriptedBoxes boxes;
    boxes.answer(MsgResult::Ok);
    w->menuBar()->findChild<QAction*>("Help")->trigger();
    ASSERT_EQ(boxes.seen().size(), 1u);
    EXPECT_EQ(boxes.seen()[0].title, "Zernike Analysis of WaveFront");
    EXPECT_EQ(boxes.seen()[0].icon, MsgIcon::Information);
    EXPECT_EQ(boxes.seen()[0].prompt.count(QLatin1Char('\n')), 5);
    EXPECT_TRUE(boxes.seen()[0].prompt.startsWith("This analisys perfoms the Zernike"));
}

// A sphere on axis at its paraxial focus: rows 1..37 get six decimals,
// rows 38 and 39 stay empty, and the spherical-aberration terms stand
// as a fourth power of the pupil radius gives them.
TEST_F(ZernikeWindow, CalculateListsTheCoefficients) {
    test::CommitMirror("-1000", 0, "50");
    FrmZernike* w = open();
    ASSERT_NE(w, nullptr);
    find<QLineEdit>(w, "Text1")->setText("-500");
    calculate(w);
    ASSERT_NE(w->fit(), nullptr) << test::ControlText(w, "LblStatus").toStdString();
    EXPECT_EQ(w->fit()->samples, 812);
    EXPECT_EQ(test::ControlText(w, "LblStatus"), "");
    for (int r = 1; r <= 37; ++r) {
        const std::string c = cell(w, r, 1);
        EXPECT_EQ(c, FixedText(w->fit()->coef[static_cast<std::size_t>(r - 1)], 6)) << r;
        ASSERT_NE(c.find('.'), std::string::npos) << r;
        EXPECT_EQ(c.size() - c.find('.') - 1, 6u) << c;
    }
    EXPECT_EQ(cell(w, 38, 1), "");
    EXPECT_EQ(cell(w, 39, 1), "");
    const double w040 = std::pow(50.0, 4) / 4e9 / 0.58756e-3; // waves at the first wavelength
    EXPECT_NEAR(std::fabs(w->fit()->coef[8]) / (w040 / 6), 1, 0.01);
    EXPECT_NEAR(std::fabs(w->fit()->coef[3]) / (w040 / 2), 1, 0.01);
}

// A failure empties the coefficients and says why: old figures never look
// current. The next success lists again and clears the status.
TEST_F(ZernikeWindow, AFailedCalculationEmptiesTheColumnAndSaysWhy) {
    test::CommitCookeTriplet();
    FrmZernike* w = open();
    calculate(w);
    ASSERT_NE(w->fit(), nullptr) << test::ControlText(w, "LblStatus").toStdString();
    ASSERT_FALSE(cell(w, 1, 1).empty());
    struct Case {
        const char* what;
        std::function<void()> setUp, undo;
    };
    const Case cases[] = {
        {"a ray misses a lens at 80 degrees", [] { TheSheet().Txtangolo.setText("80"); },
         [] { TheSheet().Txtangolo.setText("10"); }},
        {"slot 1 without indices",
         [] {
             for (int i = 1; i <= TheDesign().SurfaceCount; ++i)
                 TheDesign().setIndex(1, i, 0);
         },
         [] { test::CommitCookeTriplet(); }},
        {"an image surface no ray reaches", [w] { find<QLineEdit>(w, "Text2")->setText("0.5"); },
         [w] { find<QLineEdit>(w, "Text2")->setText("0"); }},
    };
    for (const Case& c : cases) {
        c.setUp();
        calculate(w);
        EXPECT_EQ(w->fit(), nullptr) << c.what;
        for (const std::string& s : coefficients(w))
            EXPECT_EQ(s, "") << c.what;
        EXPECT_FALSE(test::ControlText(w, "LblStatus").isEmpty()) << c.what;
        EXPECT_EQ(cell(w, 1, 2), "  Piston (Bias) ") << "the names stay";
        c.undo();
        calculate(w);
        ASSERT_NE(w->fit(), nullptr)
            << c.what << ": " << test::ControlText(w, "LblStatus").toStdString();
        EXPECT_EQ(test::ControlText(w, "LblStatus"), "");
        EXPECT_FALSE(cell(w, 37, 1).empty());
    }
}

// The field comes from the lens-data boxes for the rays and for the tilt
// taken out alike: an edit not yet committed gives what the committed
// edit gives. The design is only read.
TEST_F(ZernikeWindow, FieldFromTheBoxesAndTheDesignUntouched) {
    test::CommitCookeTriplet();
    FrmZernike* w = open();
    const Design& d = TheDesign();
    const double chief = d.ChiefRayHeight, startM = d.StartDirM;
    TheSheet().Txtangolo.setText("5"); // not committed
    calculate(w);
    ASSERT_NE(w->fit(), nullptr) << test::ControlText(w, "LblStatus").toStdString();
    const std::vector<std::string> edited = coefficients(w);
    EXPECT_EQ(d.ChiefRayHeight, chief) << "the chief-ray height stays the design's";
    EXPECT_EQ(d.StartDirM, startM);
    // Off axis in y: the x terms of a centred system vanish.
    for (int k : {1, 5, 6, 9, 12, 13})
        EXPECT_LT(std::fabs(w->fit()->coef[static_cast<std::size_t>(k)]), 1e-6) << k;
    EXPECT_GT(std::fabs(w->fit()->coef[7]), 1e-3) << "coma along y";

    TheSheet().cmdupdate_Click();
    calculate(w);
    EXPECT_EQ(coefficients(w), edited);

    // Another wavelength gives another wavefront.
    find<QRadioButton>(w, "Option3")->click();
    calculate(w);
    ASSERT_NE(w->fit(), nullptr);
    EXPECT_NE(coefficients(w), edited);
}

TEST_F(ZernikeWindow, CookeTripletAtFullField) {
    test::CommitCookeTriplet();
    main.resize(1280, 900);
    FrmZernike* w = open();
    calculate(w);
    ASSERT_NE(w->fit(), nullptr) << test::ControlText(w, "LblStatus").toStdString();
    test::SaveScreenshot(w, QStringLiteral("FrmZernike_cooke_full_field"));
}

} // namespace
} // namespace voran
