// The Maksutov camera and Maksutov-Cassegrain windows driven as the user
// drives them: opened from their menu commands, the meniscus glass chosen,
// the systems calculated, tuned with the bars and committed into the lens
// data; and what a failed or stale calculation leaves.
#include <QAction>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "common/number_text.h"
#include "model/design.h"
#include "model/lens_data_sheet.h"
#include "platform/drawing_surface.h"
#include "wizards/maksutov/gui/maksutov_window.h"
#include "wizards/objectives/gui/zonal_check_view.h"
#include "wizards/schmidt/gui/corrector_fixture.h"

namespace voran {
namespace {

using test::Typed;

struct MaksutovFixture : test::CorrectorFixture {
    FrmMak* camera() { return open<FrmMak>("MnuTelDesMaksutov", "FrmMak"); }
    FrmMakCass* cassegrain() { return open<FrmMakCass>("MnuTelDesMakCass", "FrmMakCass"); }
    static void enter(QWidget* w, const std::vector<Typed>& boxes) {
        for (const Typed& t : boxes)
            type(w, t.box, QString::fromLatin1(t.text));
    }
    static QString help(MaksutovWindow* w, int& lines) {
        test::ScriptedBoxes boxes;
        boxes.answer(MsgResult::Ok);
        w->menuBar()->findChild<QAction*>("Help")->trigger();
        EXPECT_EQ(boxes.seen().size(), 1u);
        if (boxes.seen().empty()) return {};
        lines = static_cast<int>(boxes.seen()[0].prompt.split('\n').size());
        return boxes.seen()[0].title;
    }
    static QString label(QWidget* w, const char* name) { return test::ControlText(w, name); }
    // The Maksutov-Cassegrain window with kCassegrain typed, its mirrors and
    // then its meniscus calculated.
    FrmMakCass* calculatedCassegrain();
};

const std::vector<Typed> kCamera = {
    {"Text1", "500"}, {"Text2", "100"}, {"Text3", "10"}, {"Text7", "10"}};
const std::vector<Typed> kCassegrain = {{"Text1", "3000"}, {"Text2", "1000"}, {"Text3", "200"},
                                        {"Text4", "200"},  {"Text5", "30"},   {"Text9", "15"}};

FrmMakCass* MaksutovFixture::calculatedCassegrain() {
    FrmMakCass* w = cassegrain();
    if (!w) return nullptr;
    enter(w, kCassegrain);
    press(w, "Command1Cass");
    press(w, "Command1Meniscus");
    return w;
}

TEST_F(MaksutovFixture, BothWindowsOpenOnEFAndCWithBk7AndNothingToTuneOrCommit) {
    struct Case {
        const char* command;
        const char* name;
        const char* caption;
        const char* helpTitle;
        int helpLines;
        int bars;
    };
    const Case cases[] = {
        {"MnuTelDesMaksutov", "FrmMak", "Maksutov Camera (single mirror) - PREDESIGN",
         "Maksutov Camera ", 9, 4},
        {"MnuTelDesMakCass", "FrmMakCass", "Maksutov-Cassegrain type -PREDESIGN",
         "Maksutov Cassegrain Predesign", 13, 6},
    };
    for (const Case& c : cases) {
        TheDesign().TiltA[0] = 0.25; // typed before: a reset leaves element 0
        auto* w = open<MaksutovWindow>(c.command, c.name);
        ASSERT_NE(w, nullptr) << c.name;
        EXPECT_EQ(w->windowTitle(), c.caption);
        EXPECT_EQ(TheDesign().TiltA[0], 0) << c.name;
        EXPECT_EQ(combo(w, "ComboWL")->currentText(), "0.5460  (e  line)");
        EXPECT_EQ(combo(w, "ComboWL2")->currentText(), "0.4861  (F  line)");
        EXPECT_EQ(combo(w, "ComboWL3")->currentText(), "0.6562  (C  line)");
        EXPECT_EQ(combo(w, "ComboCatalog")->currentText(), "SCHOTT");
        EXPECT_EQ(combo(w, "ComboGlass")->currentText(), "N-BK7");
        // The catalog's indices, kept to 8 decimals.
        EXPECT_EQ(test::ControlText(w, "TextInd"), " 1.51872218") << c.name;
        EXPECT_EQ(test::ControlText(w, "TextInd2"), " 1.52237649") << c.name;
        EXPECT_EQ(test::ControlText(w, "TextInd3"), " 1.51432242") << c.name;
        EXPECT_EQ(w->design().WavelengthCount, 3);
        EXPECT_FALSE(enabled(w, "CommandOK"));
        for (int k = 1; k <= c.bars; ++k)
            EXPECT_FALSE(w->bar(k)->isEnabled()) << c.name << " " << k;
        int lines = 0;
        EXPECT_EQ(help(w, lines), c.helpTitle);
        EXPECT_EQ(lines, c.helpLines);
    }
}

TEST_F(MaksutovFixture, CameraCalculatesTunesAndCommits) {
    FrmMak* w = camera();
    ASSERT_NE(w, nullptr);
    const Design opened = TheDesign();
    enter(w, kCamera);
    press(w, "Command1Mak");
    ASSERT_TRUE(w->camera());
    const MeniscusSolution& m = w->camera()->meniscus;
    const PredesignCheckResult& check = w->check();
    ASSERT_TRUE(check.complete);
    EXPECT_EQ(label(w, "Label22"), QString::fromStdString(FixedText(m.R1, 3)));
    EXPECT_EQ(label(w, "Label25"), QString::fromStdString(FixedText(m.R2, 3)));
    EXPECT_EQ(label(w, "Label27"), QString::fromStdString(PlainDouble(m.DP)));
    EXPECT_EQ(label(w, "Label21"), QString::fromStdString(PlainDouble(m.D1)));
    EXPECT_EQ(label(w, "Label42"), "-1000");
    EXPECT_EQ(label(w, "Label20"),
              QString::fromStdString(FixedText(std::fabs(check.FocalLength) / 100, 2)));
    EXPECT_EQ(label(w, "Label37"), QString::fromStdString(FixedText(check.ReferenceBfl, 3)));
    EXPECT_EQ(label(w, "Label39"), QString::fromStdString(FixedText(check.FocalLength, 3)));
    EXPECT_NEAR(std::fabs(check.FocalLength), 500, 25); // the meniscus barely moves the focus
    EXPECT_TRUE(enabled(w, "CommandOK"));
    for (int k = 1; k <= 4; ++k)
        EXPECT_TRUE(w->bar(k)->isEnabled()) << k;
    // Nothing reached the program's design before the commit.
    EXPECT_TRUE(TheDesign() == opened);
    test::SaveScreenshot(w->parentWidget(), QStringLiteral("FrmMak_solved"));

    // The correction factor 1 makes the meniscus achromatic; 9750 is the solve.
    const double n = w->design().SurfaceIndexWL1[1];
    w->bar(1)->setValue(10000);
    const Design& d = w->design();
    EXPECT_NEAR(d.Radius[1] - d.Radius[2], 10 * (n * n - 1) / (n * n), 0.0011);
    EXPECT_EQ(label(w, "Label22"), QString::fromStdString(FixedText(d.Radius[1], 3)));
    // Back at 9750: the solve's radii before their rounding.
    w->bar(1)->setValue(9750);
    EXPECT_EQ(RoundDecimals(d.Radius[1], 3), m.R1);
    EXPECT_EQ(RoundDecimals(d.Radius[2], 3), m.R2);
    // The mirror bar resizes the mirror; the distance bar does not.
    const QString d1 = label(w, "Label21");
    w->bar(4)->setValue(12);
    EXPECT_EQ(label(w, "Label21"), d1);
    EXPECT_EQ(label(w, "Label27"), QString::fromStdString(FixedText(m.DP + 12, 2)));
    EXPECT_EQ(d.Thickness[2], RoundDecimals(m.DP + 12, 2));
    w->bar(2)->setValue(100);
    EXPECT_NE(label(w, "Label21"), d1);
    EXPECT_EQ(label(w, "Label42"), "-900");
    w->bar(2)->setValue(0);
    w->bar(4)->setValue(0);

    press(w, "CommandOK");
    QApplication::processEvents();
    EXPECT_TRUE(w->parentWidget()->isMinimized());
    const Design& out = TheDesign();
    ASSERT_EQ(out.SurfaceCount, 3);
    EXPECT_EQ(out.StopSurface, 1);
    EXPECT_EQ(p.cell(1, kColStop), "AS");
    const std::string half[3] = {" 50", " 50", StrDouble(m.D1 / 2)};
    const std::string thick[3] = {" 10", StrDouble(m.DP), "0"};
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(p.cell(r, kColHalfDiameter).toStdString(), half[r - 1]) << r;
        EXPECT_EQ(p.cell(r, kColThickness).toStdString(), thick[r - 1]) << r;
    }
    EXPECT_EQ(p.cell(1, kColRadius).toStdString(), StrDouble(m.R1));
    EXPECT_EQ(p.cell(3, kColRadius), "-1000");
    EXPECT_EQ(p.cell(1, kColGlass), "+ N-BK7");
    EXPECT_EQ(out.WavelengthCount, 3);
    EXPECT_EQ(out.SurfaceIndexWL2[1], Val(test::ControlText(w, "TextInd2").toStdString()));
    test::SaveScreenshot(p.lens()->parentWidget(), QStringLiteral("FrmMak_committed"));
}

// A corrector of no diameter lets no light in: the calculation names DC and
// shows nothing of its own. O.K. ANALYZE never commits such a design: it
// stays disabled until a calculation succeeds, and after one it commits that
// calculation's design, with its own half-diameters.
TEST_F(MaksutovFixture, CameraNamesADiameterOfZeroBeforeAnythingIsCommitted) {
    FrmMak* w = camera();
    ASSERT_NE(w, nullptr);
    const Design opened = TheDesign();
    const char* results[] = {"Label20", "Label21", "Label22", "Label25", "Label27", "Label39"};
    enter(w, {{"Text1", "600"}, {"Text2", "0"}, {"Text3", "20"}, {"Text7", "10"}});
    EXPECT_EQ(pressExpectingBox(w, "Command1Mak").toStdString(),
              "Data Input ERROR!\nDC (corr.diam.): 0");
    EXPECT_FALSE(w->camera());
    for (const char* l : results)
        EXPECT_EQ(label(w, l).toStdString(), "") << l;
    EXPECT_FALSE(enabled(w, "CommandOK"));
    press(w, "CommandOK");
    QApplication::processEvents();
    EXPECT_FALSE(w->parentWidget()->isMinimized());
    EXPECT_TRUE(TheDesign() == opened);

    type(w, "Text2", "100");
    press(w, "Command1Mak");
    ASSERT_TRUE(w->camera());
    std::vector<QString> shown;
    for (const char* l : results)
        shown.push_back(label(w, l));
    type(w, "Text2", "0");
    EXPECT_EQ(pressExpectingBox(w, "Command1Mak").toStdString(),
              "Data Input ERROR!\nDC (corr.diam.): 0");
    for (std::size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(label(w, results[i]).toStdString(), shown[i].toStdString()) << results[i];
    EXPECT_TRUE(TheDesign() == opened);
    press(w, "CommandOK");
    QApplication::processEvents();
    ASSERT_EQ(TheDesign().SurfaceCount, 3);
    EXPECT_EQ(p.cell(1, kColHalfDiameter).toStdString(), " 50");
    EXPECT_EQ(p.cell(2, kColHalfDiameter).toStdString(), " 50");
    EXPECT_EQ(test::ControlText(p.lens(), "Text1").toStdString(), " 50");
}

// The correction bar re-scales the meniscus: its radii go into the design
// unrounded, R1 is shown with 3 decimals and R2 with the regional default of
// 2, and the lens data gets the radii as shown. A second calculation brings
// each moved bar back through its handler, so R2 keeps its 2 decimals; the
// first calculation runs none. (n = 1.51872218: k = 62.52, R2 = -184.516 /
// 0.975 per unit of factor.)
TEST_F(MaksutovFixture, CameraCorrectionBarShowsR2WithTwoDecimalsAndCommitsItSo) {
    FrmMak* w = camera();
    ASSERT_NE(w, nullptr);
    enter(w, kCamera);
    press(w, "Command1Mak");
    ASSERT_TRUE(w->camera());
    const Design& d = w->design();
    EXPECT_EQ(label(w, "Label22"), "-178.706");
    EXPECT_EQ(label(w, "Label25"), "-184.516");
    EXPECT_EQ(d.Radius[2], -184.516);

    // One click on its right arrow: the factor 0.9751.
    test::ClickScrollArrow(w->bar(1), 1);
    ASSERT_EQ(w->bar(1)->value(), 9751);
    EXPECT_EQ(label(w, "Label22"), "-178.688");
    EXPECT_EQ(label(w, "Label25"), "-184.50");
    EXPECT_NEAR(d.Radius[1], -178.68808250, 1e-7);
    EXPECT_NEAR(d.Radius[2], -184.49718792, 1e-7);
    // The meniscus 2 mm further from the mirror.
    test::ClickScrollArrow(w->bar(4), 2);
    EXPECT_EQ(label(w, "Label27"), "696.15");
    press(w, "CommandOK");
    QApplication::processEvents();
    EXPECT_EQ(p.cell(1, kColRadius), "-178.688");
    EXPECT_EQ(p.cell(2, kColRadius), "-184.5");
    EXPECT_EQ(p.cell(2, kColThickness), " 696.15");

    // The same system again: both moved bars come back through their handlers.
    w->parentWidget()->showNormal();
    press(w, "Command1Mak");
    EXPECT_EQ(w->bar(1)->value(), 9750);
    EXPECT_EQ(w->bar(4)->value(), 0);
    EXPECT_EQ(label(w, "Label22"), "-178.706");
    EXPECT_EQ(label(w, "Label25"), "-184.52");
    EXPECT_NEAR(d.Radius[2], -184.51611071, 1e-7);
    EXPECT_NE(d.Radius[2], -184.516);
    EXPECT_EQ(label(w, "Label27"), "694.15");
    EXPECT_EQ(d.Thickness[2], 694.15);
    EXPECT_TRUE(w->check().complete);
    press(w, "CommandOK");
    QApplication::processEvents();
    EXPECT_EQ(p.cell(1, kColRadius), "-178.706");
    EXPECT_EQ(p.cell(2, kColRadius), "-184.52");
}

// Both windows solved on a desktop of 1600 x 900: every -OSC of the table
// is printed whole inside its picture, as the check computed it, and each
// heading stands over its column.
TEST_F(MaksutovFixture, OscTableShowsItsColumnsWholeUnderTheirHeadings) {
    p.main.resize(1600, 900);
    QApplication::processEvents();
    const struct {
        const char* command;
        const char* name;
        const std::vector<Typed>* boxes;
        std::vector<const char*> buttons;
    } cases[] = {
        {"MnuTelDesMaksutov", "FrmMak", &kCamera, {"Command1Mak"}},
        {"MnuTelDesMakCass", "FrmMakCass", &kCassegrain, {"Command1Cass", "Command1Meniscus"}}};
    for (const auto& c : cases) {
        auto* w = open<MaksutovWindow>(c.command, c.name);
        ASSERT_NE(w, nullptr) << c.name;
        enter(w, *c.boxes);
        for (const char* b : c.buttons)
            press(w, b);
        ASSERT_TRUE(w->check().complete) << c.name;
        auto* table = w->findChild<DrawingSurface*>(QStringLiteral("Picture3"));
        auto* heading = w->findChild<DrawingSurface*>(QStringLiteral("PictureOscHeading"));
        ASSERT_NE(table, nullptr) << c.name;
        ASSERT_NE(heading, nullptr) << c.name << " has no headings over the table's columns";
        test::SaveScreenshot(w->parentWidget(), QStringLiteral("%1_osc_table").arg(c.name));

        // The lines, zone 1 first: the zone, then -OSC of slots 1, 2 and 3.
        const std::vector<DrawnText>& texts = table->drawnTexts();
        ASSERT_EQ(texts.size(), 40u) << c.name;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const int zone = 1 + static_cast<int>(i / 4), column = static_cast<int>(i % 4);
            const QString want =
                column == 0 ? QString::number(10 * zone)
                            : QString::fromStdString(FixedText(
                                  -w->check().slot(column).osc[static_cast<std::size_t>(zone)], 6));
            EXPECT_EQ(texts[i].text.trimmed().toStdString(), want.toStdString())
                << c.name << " zone " << zone;
            EXPECT_LE(texts[i].box.right(), table->width())
                << c.name << " zone " << zone << " column " << column + 1 << " is cut";
        }
        // " O S C" over the zones, "(WLk)" over slot k's values.
        const std::vector<DrawnText>& heads = heading->drawnTexts();
        ASSERT_EQ(heads.size(), 4u) << c.name;
        const QString names[4] = {"O S C", "(WL1)", "(WL2)", "(WL3)"};
        for (std::size_t k = 0; k < 4; ++k) {
            EXPECT_EQ(heads[k].text.trimmed().toStdString(), names[k].toStdString()) << c.name;
            const double over = heading->x() + heads[k].box.left();
            const double below = table->x() + texts[k].box.left();
            EXPECT_NEAR(over, below, k == 0 ? 8 : 1) << c.name << " " << names[k].toStdString();
        }
    }
}

TEST_F(MaksutovFixture, CassegrainRefusesBadInputAndAStaleMeniscus) {
    FrmMakCass* w = cassegrain();
    ASSERT_NE(w, nullptr);
    const int rows = TheDesign().SurfaceCount;
    // A meniscus before any pair, then a pair with m = 1.
    {
        test::ScriptedBoxes boxes;
        boxes.answer(MsgResult::Ok);
        w->Command1Meniscus_Click();
        ASSERT_EQ(boxes.seen().size(), 1u);
        EXPECT_EQ(boxes.seen()[0].prompt, "Data Input ERROR!");
    }
    enter(w, kCassegrain);
    type(w, "Text1", "1000");
    EXPECT_EQ(pressExpectingBox(w, "Command1Cass").section('\n', 0, 0), "Data Input ERROR!");
    EXPECT_FALSE(w->pair());
    EXPECT_EQ(label(w, "Label18"), "");
    EXPECT_FALSE(enabled(w, "Command1Meniscus"));

    type(w, "Text1", "3000");
    press(w, "Command1Cass");
    ASSERT_TRUE(w->pair());
    EXPECT_EQ(label(w, "Label18"), "3.000");
    EXPECT_EQ(label(w, "Label16"), "-700.000");
    EXPECT_EQ(label(w, "Label15"), "-900.000");
    EXPECT_EQ(label(w, "Label23"), "-2000.000");
    EXPECT_EQ(label(w, "Label25"), "200");
    EXPECT_EQ(label(w, "Label17"), "67.00");
    EXPECT_EQ(label(w, "Label20"), "33.50");
    EXPECT_EQ(label(w, "Label21"), "15.00");
    EXPECT_TRUE(enabled(w, "Command1Meniscus"));
    EXPECT_FALSE(enabled(w, "CommandOK"));

    press(w, "Command1Meniscus");
    ASSERT_TRUE(w->meniscus());
    EXPECT_TRUE(enabled(w, "CommandOK"));
    EXPECT_TRUE(w->check().complete);
    EXPECT_EQ(label(w, "Label63"), "-700.000");
    test::SaveScreenshot(w->parentWidget(), QStringLiteral("FrmMakCass_solved"));

    // A new pair leaves the meniscus of the old one: nothing to tune or commit.
    type(w, "Text2", "900");
    press(w, "Command1Cass");
    EXPECT_FALSE(enabled(w, "CommandOK"));
    for (int k = 1; k <= 6; ++k)
        EXPECT_FALSE(w->bar(k)->isEnabled()) << k;
    w->CommandOK_Click();
    EXPECT_EQ(TheDesign().SurfaceCount, rows);
    press(w, "Command1Meniscus");
    EXPECT_TRUE(enabled(w, "CommandOK"));
}

TEST_F(MaksutovFixture, CassegrainBarsMoveTheSecondaryAndCommitFiveRows) {
    FrmMakCass* w = calculatedCassegrain();
    ASSERT_TRUE(w && w->meniscus());
    const MeniscusSolution& m = w->meniscus()->meniscus;
    const double S = 700;
    const QString dp = label(w, "Label30");
    EXPECT_EQ(dp, QString::fromStdString(PlainDouble(m.DP)));
    // +20: the secondary and its shadow 10 mm nearer the primary; the meniscus stays.
    w->bar(5)->setValue(20);
    const Design& d = w->design();
    EXPECT_EQ(d.Thickness[4], -S + 10);
    EXPECT_EQ(d.Thickness[3], S - 10);
    EXPECT_DOUBLE_EQ(d.Thickness[2], m.DP - S + 10);
    EXPECT_EQ(label(w, "Label63"), "-690.000");
    EXPECT_EQ(label(w, "Label30"), dp);
    w->bar(5)->setValue(0);

    press(w, "CommandOK");
    QApplication::processEvents();
    const Design& out = TheDesign();
    ASSERT_EQ(out.SurfaceCount, 5);
    EXPECT_EQ(out.StopSurface, 1);
    EXPECT_EQ(p.cell(1, kColStop), "AS");
    EXPECT_EQ(p.cell(3, kColType), "OBS.SCREEN");
    const std::string thick[5] = {" 15", StrDouble(m.DP - S), " 700", "-700", "0"};
    for (int r = 1; r <= 5; ++r)
        EXPECT_EQ(p.cell(r, kColThickness).toStdString(), thick[r - 1]) << r;
    EXPECT_EQ(p.cell(4, kColRadius), "-2000");
    EXPECT_EQ(p.cell(5, kColRadius), "-900");
    EXPECT_EQ(p.cell(4, kColMedium), "AIR (Negat)");
    EXPECT_EQ(TheSheet().Text1.text(), " 100");
    test::SaveScreenshot(p.lens()->parentWidget(), QStringLiteral("FrmMakCass_committed"));
}

// The Maksutov-Cassegrain's correction bar works as the camera's: after a
// move the radii are the bar's own, in inverse proportion to the factor, R2
// is shown with 2 decimals and committed as shown. A new meniscus
// calculation brings the moved bars back through their handlers and then
// shows the thickness and mirror values as calculated.
TEST_F(MaksutovFixture, CassegrainCorrectionBarShowsR2WithTwoDecimalsAndCommitsItSo) {
    FrmMakCass* w = calculatedCassegrain();
    ASSERT_TRUE(w && w->meniscus());
    const Design& d = w->design();
    const auto shown = [](double v, int decimals) {
        return QString::fromStdString(FixedText(v, decimals));
    };
    EXPECT_EQ(label(w, "Label32"), shown(d.Radius[2], 3));

    test::ClickScrollArrow(w->bar(1), 1);
    ASSERT_EQ(w->bar(1)->value(), 9751);
    const double moved = d.Radius[2];
    EXPECT_EQ(label(w, "Label34"), shown(d.Radius[1], 3));
    EXPECT_EQ(label(w, "Label32"), shown(moved, 2));
    EXPECT_NE(moved, RoundDecimals(moved, 3)) << "the bar's radius, unrounded";
    test::ClickScrollArrow(w->bar(4), 1); // the primary radius
    const double primary = w->meniscus()->pair.pair.primaryRadius();
    EXPECT_EQ(label(w, "Label62"), shown(primary + 1, 2));
    press(w, "CommandOK");
    QApplication::processEvents();
    EXPECT_EQ(Val(p.cell(2, kColRadius).toStdString()), RoundDecimals(moved, 2));

    w->parentWidget()->showNormal();
    press(w, "Command1Meniscus");
    EXPECT_EQ(w->bar(1)->value(), 9750);
    EXPECT_EQ(w->bar(4)->value(), 0);
    EXPECT_NEAR(d.Radius[2] * 0.975, moved * 0.9751, 1e-9 * std::fabs(moved));
    EXPECT_EQ(label(w, "Label32"), shown(d.Radius[2], 2));
    EXPECT_EQ(label(w, "Label62"), shown(primary, 3));
    EXPECT_EQ(d.Radius[4], primary);
    EXPECT_TRUE(w->check().complete);
}

TEST_F(MaksutovFixture, TypedIndicesSurviveALineChangeAndAGlassWithoutDataIsRefused) {
    FrmMak* w = camera();
    ASSERT_NE(w, nullptr);
    typeIndex(w, "1.52");
    type(w, "TextInd2", "1.525");
    type(w, "TextInd3", "1.515");
    choose(w, "ComboWL2", "0.4799  (F' line)");
    EXPECT_EQ(test::ControlText(w, "TextInd"), "1.52");
    EXPECT_EQ(test::ControlText(w, "TextInd2"), "1.525");
    EXPECT_EQ(test::ControlText(w, "TextInd3"), "1.515");
    EXPECT_EQ(w->design().Wavelength[2], 0.47999f);
    enter(w, kCamera);
    press(w, "Command1Mak");
    ASSERT_TRUE(w->camera());
    // The three typed indices are what the check traces.
    EXPECT_EQ(w->design().SurfaceIndexWL2[1], 1.525);
    EXPECT_EQ(w->design().SurfaceIndexWL3[1], 1.515);
    press(w, "CommandOK");
    QApplication::processEvents();
    EXPECT_EQ(p.cell(1, kColMedium), "DIRECT");
    EXPECT_EQ(p.cell(1, kColGlass), " 1.52");
    EXPECT_NEAR(TheDesign().SurfaceIndexWL2[1], 1.525, 1e-12);

    // CHENGDU H-ZLAF75 lists no data: said, and the glass before it stays.
    w->parentWidget()->showNormal();
    choose(w, "ComboCatalog", "CHENGDU");
    const QString first = combo(w, "ComboGlass")->currentText();
    const QString index = test::ControlText(w, "TextInd");
    {
        test::ScriptedBoxes boxes;
        boxes.answer(MsgResult::Ok);
        choose(w, "ComboGlass", "H-ZLAF75");
        ASSERT_EQ(boxes.seen().size(), 1u);
        EXPECT_TRUE(boxes.seen()[0].prompt.contains("H-ZLAF75"));
    }
    EXPECT_EQ(combo(w, "ComboGlass")->currentText(), first);
    EXPECT_EQ(test::ControlText(w, "TextInd"), index);
}

// DIRECT leaves the meniscus glass list in sight but disabled, with the names
// of the catalog chosen before; a catalog chosen again enables it with its own.
TEST_F(MaksutovFixture, DirectDisablesTheGlassListWhichKeepsTheLastCatalogsNames) {
    for (const char* name : {"FrmMak", "FrmMakCass"}) {
        SCOPED_TRACE(name);
        auto* w = name == std::string("FrmMak") ? static_cast<MaksutovWindow*>(camera())
                                                : static_cast<MaksutovWindow*>(cassegrain());
        ASSERT_NE(w, nullptr);
        QComboBox* glass = combo(w, "ComboGlass");
        const auto names = [glass] {
            QStringList n;
            for (int i = 0; i < glass->count(); ++i)
                n << glass->itemText(i);
            return n;
        };
        pick(w, "ComboCatalog", "OHARA");
        ASSERT_EQ(glass->count(), 140);
        ASSERT_EQ(glass->currentText(), "S-BSL7");
        const QStringList ohara = names();
        {
            test::ScriptedBoxes boxes;
            boxes.answer(MsgResult::Ok);
            pick(w, "ComboCatalog", "DIRECT");
            ASSERT_EQ(boxes.seen().size(), 1u);
        }
        EXPECT_TRUE(glass->isVisible());
        EXPECT_FALSE(glass->isEnabled());
        EXPECT_EQ(names(), ohara);
        EXPECT_EQ(glass->currentText(), "S-BSL7");
        for (const char* box : {"TextInd", "TextInd2", "TextInd3"}) {
            auto* edit = w->findChild<QLineEdit*>(QString::fromLatin1(box));
            EXPECT_TRUE(edit->isEnabled()) << box;
            EXPECT_TRUE(edit->text().isEmpty()) << box;
        }
        test::SaveScreenshot(w, QStringLiteral("%1_direct").arg(QLatin1String(name)));

        pick(w, "ComboCatalog", "SCHOTT");
        EXPECT_TRUE(glass->isEnabled());
        EXPECT_EQ(glass->count(), 297);
        EXPECT_EQ(glass->currentText(), "N-BK7");
        EXPECT_FALSE(w->findChild<QLineEdit*>("TextInd")->isEnabled());
        EXPECT_EQ(test::ControlText(w, "TextInd"), " 1.51872218");
    }
}

// An element in front of the meniscus cannot be built: the secondary where
// the separation S exceeds the meniscus-primary distance DP, or the camera's
// mirror moved past the meniscus by its distance bar. The numbers stay as
// calculated, the results say why, and "O.K. ANALYZE" asks first: No leaves
// the design as it was, Yes commits those numbers. Moved back to a design
// that can be built, the warning goes and the commit asks nothing.
TEST_F(MaksutovFixture, AnElementInFrontOfTheMeniscusIsSaidAndAskedAbout) {
    struct Case {
        const char* command;
        const char* name;
        std::vector<Typed> inputs;
        std::vector<const char*> calculations;
        int bar, barValue; // moved after the calculation (0: none)
        const char* why;
        int buildableBar, buildableValue; // then moved here
    };
    const Case cases[] = {
        {"MnuTelDesMakCass",
         "FrmMakCass",
         {{"Text1", "1800"},
          {"Text2", "450"},
          {"Text4", "100"},
          {"Text5", "20"},
          {"Text3", "150"},
          {"Text9", "14"}},
         {"Command1Cass", "Command1Meniscus"},
         0,
         0,
         "The secondary lies 35.89 mm in front of the meniscus: S = 340.000 > DP = 304.11",
         2,
         40},
        {"MnuTelDesMaksutov",
         "FrmMak",
         {kCamera.begin(), kCamera.end()},
         {"Command1Mak"},
         4,
         -1000,
         nullptr, // said below, from the solved DP
         4,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* w = open<MaksutovWindow>(c.command, c.name);
        ASSERT_NE(w, nullptr);
        enter(w, c.inputs);
        for (const char* button : c.calculations)
            press(w, button);
        ASSERT_TRUE(enabled(w, "CommandOK"));
        if (c.bar) w->bar(c.bar)->setValue(c.barValue);
        const Design& d = w->design();
        const double gap = d.Thickness[2];
        ASSERT_LT(gap, 0);
        const QString why =
            c.why ? QString::fromLatin1(c.why)
                  : QStringLiteral("The mirror lies %1 mm in front of the meniscus: DP = %2")
                        .arg(QString::fromStdString(FixedText(-gap, 2)),
                             QString::fromStdString(FixedText(gap, 2)));
        EXPECT_EQ(label(w, "LabelBuild").toStdString(), why.toStdString());
        test::SaveScreenshot(w, QStringLiteral("%1_cannot_be_built").arg(c.name));

        const Design before = TheDesign();
        for (MsgResult answer : {MsgResult::No, MsgResult::Yes}) {
            test::ScriptedBoxes boxes;
            boxes.answer(answer);
            press(w, "CommandOK");
            QApplication::processEvents();
            ASSERT_EQ(boxes.seen().size(), 1u);
            EXPECT_EQ(boxes.seen()[0].prompt.toStdString(),
                      why.toStdString() +
                          "\n\nThis design cannot be built. Commit it all the same?");
            EXPECT_EQ(boxes.seen()[0].buttons, MsgButtons::YesNo);
            if (answer == MsgResult::No) {
                EXPECT_TRUE(TheDesign() == before) << "No leaves the design as it was";
                EXPECT_FALSE(w->parentWidget()->isMinimized());
            }
        }
        // Yes: the air behind the meniscus as calculated, negative.
        EXPECT_EQ(p.cell(2, kColThickness).toStdString(), StrDouble(gap));
        EXPECT_NEAR(TheDesign().Thickness[2], gap, 1e-9);
        EXPECT_TRUE(w->parentWidget()->isMinimized());

        w->parentWidget()->showNormal();
        w->bar(c.buildableBar)->setValue(c.buildableValue);
        EXPECT_GT(d.Thickness[2], 0);
        EXPECT_EQ(label(w, "LabelBuild"), "");
        test::ScriptedBoxes none;
        press(w, "CommandOK");
        QApplication::processEvents();
        EXPECT_TRUE(none.seen().empty());
        EXPECT_NEAR(TheDesign().Thickness[2], d.Thickness[2], 1e-9);
    }
}

} // namespace
} // namespace voran
