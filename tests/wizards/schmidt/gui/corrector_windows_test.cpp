/*
 * Drives the Schmidt and Wright camera windows offscreen through their widgets: boxes are typed,
 * buttons pressed, and the outcome is read from labels, lens data rows and the design. Inputs go
 * through Command1 into a solution the window keeps, and CommandOK writes that solution to the
 * design, so a test must calculate before it can commit. Picks of catalog, glass and spectral line
 * reach the design at once, without either button. The fixture opens the windows, and its member p
 * gives access to the main window and the lens data cells. Many expectations compare displayed
 * text, so spacing and the number of decimals are part of what is checked.
 */
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include "common/number_text.h"
#include "glass/catalog.h"
#include "gui_test_support.h"
#include "model/design.h"
#include "model/lens_data_sheet.h"
#include "program_fixture.h"
#include "spectrum/glass_pick.h"
#include "wizards/common/gui/design_chooser.h"
#include "wizards/schmidt/gui/corrector_fixture.h"
#include "wizards/schmidt/gui/schmidt_window.h"
#include "wizards/schmidt/gui/wright_window.h"

namespace voran {
namespace {

using test::CorrectorFixture;

TEST_F(CorrectorFixture, SchmidtOpensOnTheELineAndSchottBk7) {
    auto* w = open<FrmSchmidt>("MnuTelDesClassicSchmidt", "FrmSchmidt");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Schmidt Camera (single mirror) - Predesign");
    EXPECT_EQ(test::ControlText(w, "Text5"), "0.866");
    EXPECT_TRUE(test::ControlText(w, "Text1").isEmpty());
    // The writer stays disabled until a calculation succeeds, because there is no solution to
    // commit yet.
    EXPECT_FALSE(enabled(w, "CommandOK"));
    EXPECT_EQ(combo(w, "ComboWL")->count(), 16);
    EXPECT_EQ(combo(w, "ComboWL")->currentText(), "0.5460  (e  line)");
    EXPECT_EQ(combo(w, "ComboCatalog")->currentText(), "SCHOTT");
    EXPECT_EQ(combo(w, "ComboCatalog")->count(), 8);
    EXPECT_EQ(combo(w, "ComboGlass")->count(), 297);
    EXPECT_EQ(combo(w, "ComboGlass")->currentText(), "N-BK7");
    const Design& d = TheDesign();
    // The expected index is computed from the wavelength the design stores, 0.54607, not from the
    // shorter 0.5460 in the list. Both sides use the same float and the same function, which is
    // why exact equality is used here and for SurfaceIndexWL1.
    const double n = CatalogGlassIndex(d, SchottCatalog(), "N-BK7", 0.54607f);
    EXPECT_EQ(test::ControlText(w, "TextInd"), QString::fromStdString(StrDouble(n)));
    // The index box is locked while a catalog glass supplies the value; it opens for typing only
    // once the index is entered directly, as the next test checks.
    EXPECT_FALSE(w->findChild<QLineEdit*>("TextInd")->isEnabled());
    EXPECT_EQ(d.Wavelength[1], 0.54607f);
    EXPECT_EQ(d.WavelengthCount, 1);
    EXPECT_EQ(d.SurfaceIndexWL1[1], n);
    test::SaveScreenshot(w->parentWidget(), QStringLiteral("FrmSchmidt_open"));

    // The other catalogs, each on its default glass.
    struct Case {
        const char* catalog;
        int count;
        const char* chosen;
    };
    // No line is picked in this loop, so each index is still expected at the e line. The counts
    // and default glasses are tied to the catalog data and must change with it.
    for (const Case& c : {Case{"OHARA", 140, "S-BSL7"}, Case{"SPECIAL", 12, "ACRYLIC"},
                          Case{"CORNING", 94, "A63-65"}, Case{"HOYA", 132, "ADC1"}}) {
        choose(w, "ComboCatalog", c.catalog);
        EXPECT_EQ(combo(w, "ComboGlass")->count(), c.count) << c.catalog;
        EXPECT_EQ(combo(w, "ComboGlass")->currentText(), c.chosen) << c.catalog;
        const Catalog& cat = *CatalogNamed(c.catalog);
        EXPECT_EQ(test::ControlText(w, "TextInd"),
                  QString::fromStdString(StrDouble(CatalogGlassIndex(d, cat, c.chosen, 0.54607f))));
    }
    // A glass and a line picked by hand.
    choose(w, "ComboCatalog", "SCHOTT");
    choose(w, "ComboGlass", "F2");
    // The line changes after the glass, so the index must be worked out again for F2 at 0.48613
    // and not stay at its e line value.
    choose(w, "ComboWL", "0.4861  (F  line)");
    EXPECT_EQ(d.Wavelength[1], 0.48613f);
    EXPECT_EQ(d.SurfaceGlassNameSchott[1].toText(), "F2");
    EXPECT_EQ(
        test::ControlText(w, "TextInd"),
        QString::fromStdString(StrDouble(CatalogGlassIndex(d, SchottCatalog(), "F2", 0.48613f))));
}

TEST_F(CorrectorFixture, SchmidtCalculatesAndCommitsTheWorkedExample) {
    auto* w = open<FrmSchmidt>("MnuTelDesClassicSchmidt", "FrmSchmidt");
    ASSERT_NE(w, nullptr);
    type(w, "Text1", "1000");
    type(w, "Text2", "250");
    type(w, "Text3", "30");
    type(w, "Text4", "10");
    typeIndex(w, "1.5187");
    EXPECT_TRUE(w->findChild<QLineEdit*>("TextInd")->isEnabled());
    EXPECT_FALSE(combo(w, "ComboGlass")->isVisible());
    // A line change keeps the typed index, in the box and the design.
    const double before = TheDesign().SurfaceIndexWL1[1];
    // With a catalog glass this pick would recompute the index; a typed one has no dispersion data
    // behind it and has to survive unchanged. The C line chosen here stays in force to the end of
    // the test.
    choose(w, "ComboWL", "0.6562  (C  line)");
    EXPECT_EQ(test::ControlText(w, "TextInd"), "1.5187");
    EXPECT_EQ(TheDesign().SurfaceIndexWL1[1], before);

    press(w, "Command1");
    const char* names[] = {"Label20", "Label21", "Label22", "Label23",
                           "Label24", "Label32", "Label38"};
    const char* shown[] = {"4.00",        "310.00",    "2000.0000", "108.25",
                           "-353860.435", "-0.008297", "-0.007369"};
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(test::ControlText(w, names[k]), shown[k]) << names[k];
    // The coefficients are compared as numbers, with a tolerance far below their last meaningful
    // digits, so the test does not depend on how the exponent is printed.
    EXPECT_NEAR(test::ControlText(w, "Label28").toDouble(), 5.98925838854e-11, 1e-19);
    EXPECT_NEAR(test::ControlText(w, "Label30").toDouble(), 2.26644464810e-17, 1e-25);
    ASSERT_TRUE(enabled(w, "CommandOK"));
    test::SaveScreenshot(w->parentWidget(), QStringLiteral("FrmSchmidt_solved"));

    press(w, "CommandOK");
    // Pending events are run before the window state is read, since the commit minimizes the
    // window.
    QApplication::processEvents();
    EXPECT_TRUE(w->parentWidget()->isMinimized());
    const Design& d = TheDesign();
    EXPECT_EQ(d.SurfaceCount, 3);
    // Positive numbers carry a leading blank where negative ones have their sign, and the cells
    // must match that exactly. A null entry is skipped: the corrector radius is checked
    // numerically further down.
    const char* cells[3][3] = {
        {" 125", " 0", " 10"}, {" 125", nullptr, " 2000"}, {" 155", "-2000", nullptr}};
    // Grid rows count from 1 and the table from 0, hence r - 1. Adding c to kColHalfDiameter
    // relies on the radius and thickness columns following it directly in that order.
    for (int r = 1; r <= 3; ++r)
        for (int c = 0; c < 3; ++c) {
            if (cells[r - 1][c]) {
                EXPECT_EQ(p.cell(r, kColHalfDiameter + c), cells[r - 1][c]) << r << " " << c;
            }
        }
    EXPECT_NEAR(Val(p.cell(2, kColRadius).toStdString()), -353860.434817, 1e-6);
    EXPECT_EQ(p.cell(1, kColStop), "AS");
    EXPECT_EQ(p.cell(1, kColMedium), "DIRECT");
    EXPECT_EQ(p.cell(1, kColGlass), " 1.5187");
    EXPECT_EQ(p.cell(2, kColType), "HIGH-ORDER");
    // The medium source is 4 for a directly typed index and 3 for OHARA, as the second commit
    // below shows.
    EXPECT_EQ(d.MediumSource[1], 4);
    EXPECT_EQ(d.SurfaceIndexWL1[1], 1.5187);
    EXPECT_EQ(TheSheet().Text1.text(), " 125");
    EXPECT_NEAR(std::fabs(d.FocalLength), 1000, 2); // the plate's weak power included
    test::SaveScreenshot(p.lens()->parentWidget(), QStringLiteral("FrmSchmidt_committed"));

    // Again with a catalog glass: its name and code, the calculation's index.
    w->parentWidget()->showNormal();
    // Picking a catalog replaces the typed index. The expected value is taken at 0.65627 because
    // the C line is still selected, not the e line the window opened with.
    choose(w, "ComboCatalog", "OHARA");
    press(w, "Command1");
    press(w, "CommandOK");
    EXPECT_EQ(p.cell(1, kColMedium), "OHARA");
    EXPECT_EQ(p.cell(1, kColGlass), "+ S-BSL7");
    EXPECT_EQ(TheDesign().MediumSource[1], 3);
    EXPECT_EQ(TheDesign().SurfaceIndexWL1[1],
              CatalogGlassIndex(TheDesign(), OharaCatalog(), "S-BSL7", 0.65627f));
}

TEST_F(CorrectorFixture, RefusalsChangeNothingAndFailuresDisableTheWriter) {
    auto* schmidt = open<FrmSchmidt>("MnuTelDesClassicSchmidt", "FrmSchmidt");
    ASSERT_NE(schmidt, nullptr);
    // Fills a valid set of inputs into whichever of these boxes the window has, so one list serves
    // both cameras. It leaves the index box alone; callers have to reset that themselves.
    auto good = [](QWidget* w) {
        const char* boxes[][2] = {{"Text1", "500"}, {"Text2", "125"},   {"Text3", "10"},
                                  {"Text4", "8"},   {"Text5", "0.866"}, {"Text7", "100"},
                                  {"Text8", "500"}};
        for (const auto& b : boxes)
            if (w->findChild<QLineEdit*>(QString::fromLatin1(b[0]))) type(w, b[0], b[1]);
    };
    // One bad input with the message each window gives for it. The first two are refused by a
    // check before the calculation and leave the writer enabled; an index of 1 passes the check
    // but fails in the calculation, which disables it.
    struct Case {
        const char* index;
        const char* zone;
        const char* schmidt;
        const char* wright;
        bool writer; // enabled after
    };
    const Case cases[] = {
        {"0.99", "0.866", "Invalid Index value!", "Invalid Index value!", true},
        {"1.5", "0.0499", "Min. value of Neutral Zone is 0.05",
         "Change the value of Neutral Zone position", true},
        {"1", "0.866", "Data input ERROR ! ", "Input data ERROR !", false},
    };
    for (int window = 0; window < 2; ++window) {
        // The Wright window is opened only on the second pass. The cast gives both branches the
        // common base type the conditional needs.
        CorrectorWindow* w = window == 0 ? static_cast<CorrectorWindow*>(schmidt)
                                         : open<FrmWright>("MnuTelDesWright", "FrmWright");
        ASSERT_NE(w, nullptr);
        if (window == 0) {
            ASSERT_EQ(w->findChild<QLineEdit*>("Text7"), nullptr);
        }
        typeIndex(w, "1.5187");
        for (const Case& c : cases) {
            // Each case starts from a fresh success, because the previous one may have left a bad
            // index or a disabled writer. The label kept below therefore belongs to a focal length
            // of 500.
            type(w, "TextInd", "1.5187");
            good(w);
            press(w, "Command1");
            ASSERT_TRUE(enabled(w, "CommandOK"));
            const QString kept = test::ControlText(w, "Label24");
            type(w, "TextInd", c.index);
            type(w, "Text5", c.zone);
            // A valid but different focal length goes in with the bad value. If a refusal let part
            // of the input through, the solution would hold 700 instead of 500.
            type(w, "Text1", "700");
            // Only the first line of the message is compared; any further lines are left open.
            EXPECT_EQ(pressExpectingBox(w, "Command1").section('\n', 0, 0), window == 0 ? c.schmidt : c.wright);
            EXPECT_EQ(enabled(w, "CommandOK"), c.writer) << c.index << " " << c.zone;
            if (c.writer) {
                // The refused values reached nothing: the last camera stands.
                EXPECT_EQ(test::ControlText(w, "Label24"), kept);
                // The solution is read through the concrete window class, so the base pointer has
                // to be cast back first.
                if (auto* s = qobject_cast<FrmSchmidt*>(w)) {
                    EXPECT_EQ(s->solution()->inputs.focalLength, 500);
                } else {
                    EXPECT_EQ(qobject_cast<FrmWright*>(w)->solution()->inputs.focalLength, 500);
                }
            }
        }
        type(w, "TextInd", "1.5187");
        good(w);
        // A zero gets past the index and zone checks and fails in the calculation. Unlike a
        // refusal, this clears the results as well as disabling the writer.
        if (window == 0) {
            type(w, "Text2", "0");
            EXPECT_EQ(pressExpectingBox(w, "Command1").section('\n', 0, 0), "Data input ERROR ! ");
        } else {
            type(w, "Text8", "0");
            EXPECT_EQ(pressExpectingBox(w, "Command1").section('\n', 0, 0), "Input data ERROR !");
        }
        EXPECT_FALSE(enabled(w, "CommandOK"));
        EXPECT_TRUE(test::ControlText(w, "Label24").isEmpty());
    }
}

TEST_F(CorrectorFixture, WrightCalculatesAndCommitsAtTheActualPower) {
    auto* w = open<FrmWright>("MnuTelDesWright", "FrmWright");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Wright Camera (single mirror)");
    EXPECT_EQ(w->findChild<QLineEdit*>("Text10")->toolTip(), "Change Power if necessary");
    type(w, "Text1", "1000");
    type(w, "Text2", "250");
    type(w, "Text3", "30");
    type(w, "Text7", "150");
    type(w, "Text8", "1000");
    type(w, "Text4", "10");
    typeIndex(w, "1.5187");
    press(w, "Command1");
    const char* names[] = {"Label20", "Label21", "Label22", "Label46", "Label23",
                           "Label43", "Label38", "Label24", "Label32", "Text10"};
    // The reference power is 2, so the radius is half the Schmidt camera's for the same focal
    // length, aperture and index: -353860.435 / 2 = -176930.217. Label28 is likewise twice the
    // earlier value.
    const char* shown[] = {"4.00",   "280.00",  "63.00",       "4.02",      "108.25",
                           "1.0000", "2.00000", "-176930.217", "-0.008297", " 2"};
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(test::ControlText(w, names[k]), shown[k]) << names[k];
    EXPECT_NEAR(test::ControlText(w, "Label28").toDouble(), 2 * 5.98925838854e-11, 1e-19);
    test::SaveScreenshot(w->parentWidget(), QStringLiteral("FrmWright_solved"));

    // No power: refused, nothing written.
    const Design before = TheDesign();
    type(w, "Text10", "");
    EXPECT_EQ(pressExpectingBox(w, "CommandOK"), "Invalid Corrector Power value!");
    EXPECT_TRUE(TheDesign() == before);
    EXPECT_FALSE(w->parentWidget()->isMinimized());

    // Calculating again puts the reference power back into the emptied box; without it the commit
    // would be refused once more.
    press(w, "Command1"); // the reference power again
    press(w, "CommandOK");
    QApplication::processEvents();
    EXPECT_TRUE(w->parentWidget()->isMinimized());
    const Design& d = TheDesign();
    EXPECT_EQ(p.cell(2, kColThickness), " 1000");
    EXPECT_NEAR(Val(p.cell(2, kColRadius).toStdString()), -176930.217409, 1e-6);
    EXPECT_EQ(d.CoefA4[2], 2 * w->solution()->corrector.A4);
    EXPECT_EQ(p.cell(3, kColType), "CONIC");
    EXPECT_EQ(d.Conic[3], 1);
    EXPECT_EQ(p.cell(3, kColHalfDiameter), " 140");
    test::SaveScreenshot(p.lens()->parentWidget(), QStringLiteral("FrmWright_committed"));

    // A power typed after the calculation is the one committed.
    w->parentWidget()->showNormal();
    // No calculation follows, so the writer must take the power from the box at commit time: A4
    // becomes 1.5 times the solution's value, while Label38 goes on showing the reference of 2.
    type(w, "Text10", "1.5");
    press(w, "CommandOK");
    EXPECT_EQ(TheDesign().CoefA4[2], 1.5 * w->solution()->corrector.A4);
    EXPECT_EQ(test::ControlText(w, "Label38"), "2.00000");
}

TEST_F(CorrectorFixture, ChooserOpensBothCamerasAndHelpNamesTheSteps) {
    QAction* telDes = p.main.findChild<QAction*>(QStringLiteral("TelDes"));
    ASSERT_NE(telDes, nullptr);
    // The first function opens the modal chooser and the second works on it while it is open. A
    // failed ASSERT inside leaves only that inner function, so the window is checked again
    // afterwards.
    p.withModal([&] { telDes->trigger(); },
                [&](QWidget* modal) {
                    auto* chooser = qobject_cast<FrmTelDes*>(modal);
                    ASSERT_NE(chooser, nullptr);
                    // This option decides which buttons are enabled, so it is clicked before the
                    // names are collected. The list is compared in child order, not sorted.
                    chooser->findChild<QRadioButton*>("Option2")->click();
                    QStringList names;
                    for (QPushButton* b : chooser->findChildren<QPushButton*>())
                        if (b->isEnabled()) names << b->text();
                    EXPECT_EQ(
                        names,
                        QStringList({"Schmidt", "Wright", "Maksutov", "Lurie-Houghton (spherical)",
                                     "Lurie-Houghton (aspherical)",
                                     "Compact Schmidt-Cass. (spherical mirrors)",
                                     "Compact Schmidt-Cass. (aspherical mirrors)",
                                     "Non-compact S-Cass. (Baker-Schmidt)",
                                     "Non-compact S-Cass. (Monocentric)", "Maksutov-Cassegrain",
                                     "Houghton-Cassegrain (spherical)",
                                     "Houghton-Cassegrain (aspherical)"}));
                    for (QPushButton* b : chooser->findChildren<QPushButton*>())
                        if (b->text() == "Wright") QTest::mouseClick(b, Qt::LeftButton);
                });
    QApplication::processEvents();
    auto* w = qobject_cast<FrmWright*>(p.main.childWindow(QStringLiteral("FrmWright")));
    ASSERT_NE(w, nullptr);
    test::SaveScreenshot(w->parentWidget(), QStringLiteral("FrmWright_open"));
    // Both windows must show the same help, the Wright camera included. The scripted boxes are
    // created anew on each turn, so the count of one covers only the current window.
    for (const char* name : {"FrmWright", "FrmSchmidt"}) {
        QWidget* win = name == std::string("FrmWright")
                           ? static_cast<QWidget*>(w)
                           : open<FrmSchmidt>("MnuTelDesClassicSchmidt", "FrmSchmidt");
        test::ScriptedBoxes boxes;
        boxes.answer(MsgResult::Ok);
        win->findChild<QMenuBar*>()->findChild<QAction*>("Help")->trigger();
        ASSERT_EQ(boxes.seen().size(), 1u);
        EXPECT_EQ(boxes.seen()[0].title, "Schmidt Camera Predesign");
        const QStringList lines = boxes.seen()[0].prompt.split('\n');
        // Ten lines end at step 9, so a line's index and its step number do not keep the same
        // offset throughout.
        ASSERT_EQ(lines.size(), 10);
        EXPECT_EQ(lines[1], "Step 2 - Select Design wavelength (default line --> e line) ");
        EXPECT_EQ(lines[9], "Step 9 - Click again on OK button to analyze with VORAN");
        EXPECT_TRUE(lines[0].startsWith("Step 1 - Enter ")) << name;
    }
}

} // namespace
} // namespace voran
