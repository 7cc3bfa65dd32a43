// The multi-analysis window driven from the main window: opened from the
// menu and the toolbar on the Cooke triplet, the Ritchey-Chretien and
// Baker-Schmidt examples and a decentred mirror, its stored settings, the
// settings dialog with its focusing and refusals, the panes against their
// own windows, failing panes, panes that the labels show as zero, help,
// print and save.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolBar>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

#include "analysis/aberrations/gui/distortion_window.h"
#include "analysis/aberrations/gui/field_curvature_window.h"
#include "analysis/diffraction/gui/mtf_plot.h"
#include "analysis/flat_plot_support.h"
#include "analysis/layout/layout_engine.h"
#include "analysis/multi/gui/multi_window.h"
#include "analysis/plot_range.h"
#include "analysis/program_designs.h"
#include "analysis/spot/autofocus.h"
#include "common/number_text.h"
#include "gui_test_support.h"
#include "platform/colors.h"
#include "platform/drawing_surface.h"
#include "program_fixture.h"
#include "wizards/common/commit_predesign.h"
#include "wizards/reflector/two_mirror.h"
#include "wizards/schmidt/schmidt_cassegrain.h"

namespace voran {
namespace {

struct MultiWindow : ::testing::Test, test::Program {
    MultiWindow() {
        FrmMultiAnl::stored() = {}; // a fresh run
        main.resize(1400, 1000);
        QApplication::processEvents();
    }
    FrmMultiAnl* window() { return qobject_cast<FrmMultiAnl*>(main.childWindow("FrmMultiAnl")); }
    FrmMultiAnl* openFromMenu() {
        main.command("MnuAnlMultiAnalisi1")->trigger();
        QApplication::processEvents(); // the first resize's redraw
        return window();
    }
    // A click on the toolbar's MultiAnl button.
    FrmMultiAnl* openFromToolbar() {
        auto* toolbar = main.findChild<QToolBar*>("Toolbar1");
        QWidget* button = toolbar->widgetForAction(main.findChild<QAction*>("MultiAnl"));
        EXPECT_TRUE(button && button->isVisible());
        if (button) QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
        return window();
    }
    static QAction* action(FrmMultiAnl* w, const char* name) {
        return w->menuBar()->findChild<QAction*>(QString::fromLatin1(name));
    }
    static int inked(DrawingSurface* p) { return test::InkedPixels(p->image()); }
    // Opens the settings with a right press on picture `k` and runs `act` on the dialog.
    template <typename Act> void withSettings(FrmMultiAnl* w, int k, Act act) {
        withModal([&] { QTest::mousePress(w->picture(k), Qt::RightButton); },
                  [act](QWidget* d) { act(qobject_cast<FrmSettings1*>(d)); });
    }
    static void update(FrmSettings1* d) {
        QTest::mouseClick(d->findChild<QPushButton*>("Command1"), Qt::LeftButton);
    }
    static void commitRitcheyChretien() {
        const TwoMirrorSolution rc =
            SolveTwoMirror({3000, 750, 250, 200, 30},
                           {.layout = TwoMirrorLayout::Cassegrain, .lightShields = true});
        ASSERT_FALSE(
            CommitPredesign(TheSheet(), TwoMirrorCommit(rc, TwoMirrorForm::RitcheyChretien)));
        TheSheet().Txtangolo.setText("0.3");
    }
};

// The README's picture: the shipped Cooke triplet opened with File > Open,
// its six panes drawn, the spots out to the 15 degrees the file holds.
TEST_F(MultiWindow, ShippedTripletFromItsFile) {
    test::OpenExample(main, "cooke_triplet_50_f5.vrn");
    ASSERT_EQ(TheDesign().DesignFileName, "cooke_triplet_50_f5.vrn");
    test::ScriptedBoxes boxes; // none may open
    FrmMultiAnl* w = openFromMenu();
    ASSERT_NE(w, nullptr);
    for (int k = 1; k <= 6; ++k)
        EXPECT_GT(inked(w->picture(k)), 100) << "Picture" << k;
    ASSERT_EQ(w->spotPane().fieldsTraced, 3) << w->spotPane().failure;
    // The full field's chief ray lands near f tan 15 degrees.
    EXPECT_NEAR(std::fabs(w->spotPane().fields[2].imageHeight),
                50 * std::tan(15 * 3.14159265358979 / 180), 0.5);
    test::SaveScreenshot(w->parentWidget(), QStringLiteral("FrmMultiAnl_cooke"));
}

// The layout pane fills the glass of each of the triplet's three lenses
// with light blue lines between its faces; the air between them stays
// empty.
TEST_F(MultiWindow, LayoutFillsTheGlassBetweenTheFacesOfEachLens) {
    test::OpenExample(main, "cooke_triplet_50_f5.vrn");
    test::ScriptedBoxes boxes; // none may open
    FrmMultiAnl* w = openFromMenu();
    ASSERT_NE(w, nullptr);
    const Design& d = TheDesign();
    const LayoutGeometry g = BuildGeometry(d, d.ReferenceBfl);
    // Where face k lies on the axis at height y (its sphere).
    const auto face = [&](int k, double y) {
        const double r = d.Radius[k];
        const double root = std::sqrt(r * r - y * y);
        return g.VertexZ[static_cast<std::size_t>(k - 1)] + (r > 0 ? r - root : r + root);
    };
    // Spaces between faces k and k + 1: the lenses 1-2, 3-4, 5-6 and the air
    // gaps 2-3, 4-5; each counted over the heights both faces reach, two
    // pixels clear of the faces.
    const int spaces[] = {1, 3, 5, 2, 4};
    int inside[6] = {}, filled[6] = {};
    const DrawingSurface& p = *w->picture(1);
    const QImage& img = p.image();
    const double clear = p.PixelsToScaleX(2);
    for (int py = 0; py < img.height(); ++py)
        for (int px = 0; px < img.width(); ++px) {
            const QPointF at = p.FromPixels(QPointF(px, py));
            for (int k : spaces) {
                const double rim =
                    0.8 * std::min(d.HalfDiameter[k].toNumber(), d.HalfDiameter[k + 1].toNumber());
                if (std::fabs(at.y()) > rim) continue;
                if (at.x() < face(k, at.y()) + clear || at.x() > face(k + 1, at.y()) - clear)
                    continue;
                ++inside[k];
                filled[k] += (img.pixel(px, py) | 0xFF000000u) == qRgb(200, 240, 255);
            }
        }
    for (int k : {1, 3, 5}) {
        EXPECT_GT(inside[k], 20) << "lens of faces " << k << ", " << k + 1;
        EXPECT_GT(filled[k], inside[k] * 3 / 4) << "lens of faces " << k << ", " << k + 1;
    }
    for (int k : {2, 4}) {
        EXPECT_GT(inside[k], 100) << "air after face " << k;
        EXPECT_EQ(filled[k], 0) << "air after face " << k;
    }
}

// The same triplet's spherical-aberration pane after the window's Update:
// under its left half the size of the scale without a sign, "0" under the
// axis, and no number on the right half.
TEST_F(MultiWindow, SphericalPaneShowsTheSizeOfItsScaleOnTheLeftHalfOnly) {
    test::OpenExample(main, "cooke_triplet_50_f5.vrn");
    test::ScriptedBoxes boxes; // none may open
    chooseMenu("MnuAnl", "MnuAnlMultiAnalisi1");
    FrmMultiAnl* w = window();
    ASSERT_NE(w, nullptr);
    test::ClickMenu(w, "Update");
    test::ExpectScaleSizeLabels(*w->picture(2), 0, "0.260", "0.130");
    EXPECT_TRUE(boxes.seen().empty());
}

// First opening in a run: slot 1, scale 1, the design's focus; the six
// panes drawn. The toolbar runs the menu's command: an open window with
// settings of its own is closed and shown afresh with the first ones.
TEST_F(MultiWindow, OpensFromMenuAndToolbarWithTheFirstSettings) {
    test::CommitCookeTriplet();
    const Design& d = TheDesign();
    test::ScriptedBoxes boxes; // none may open
    FrmMultiAnl* w = openFromMenu();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(FrmMultiAnl::stored().PlotWavelengthSlot, 1);
    EXPECT_EQ(FrmMultiAnl::stored().SpotScale, 1.0f);
    EXPECT_EQ(FrmMultiAnl::stored().PlotBfl, static_cast<float>(d.ReferenceBfl));
    for (int k = 1; k <= 6; ++k)
        EXPECT_GT(inked(w->picture(k)), 100) << "Picture" << k;
    EXPECT_EQ(w->spotPane().fieldsTraced, 3);
    EXPECT_TRUE(w->mtfPane().drawn) << w->mtfPane().failure;
    EXPECT_TRUE(w->fieldCurvaturePane().drawn) << w->fieldCurvaturePane().failure;
    EXPECT_TRUE(w->distortionPane().drawn) << w->distortionPane().failure;
    EXPECT_EQ(w->spotPane().scaleText, "0.100");
    EXPECT_EQ(w->sphericalPane().curves.size(), 3u);
    EXPECT_TRUE(w->layoutPane().note.empty());
    for (const char* name :
         {"Exit", "Update", "Settings", "Print", "SaveasBitmap", "Help", "MnuWindow"})
        EXPECT_NE(w->menuBar()->findChild<QObject*>(name), nullptr) << name;

    withSettings(w, 1, [&](FrmSettings1* dialog) {
        dialog->Text1()->setText("40");
        dialog->Text2()->setText("2");
        dialog->wavelengths()->option(3)->setChecked(true);
        update(dialog);
    });
    ASSERT_EQ(FrmMultiAnl::stored().PlotWavelengthSlot, 3);
    ASSERT_EQ(w->spotPane().scaleText, "0.050");
    const QPointer<FrmMultiAnl> shown = w;
    FrmMultiAnl* fresh = openFromToolbar();
    EXPECT_TRUE(shown.isNull()) << "the open window was closed";
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(FrmMultiAnl::stored().PlotWavelengthSlot, 1);
    EXPECT_EQ(FrmMultiAnl::stored().SpotScale, 1.0f);
    EXPECT_EQ(FrmMultiAnl::stored().PlotBfl, static_cast<float>(d.ReferenceBfl));
    EXPECT_EQ(fresh->spotPane().scaleText, "0.100");
    // Closed, the slot and scale go back to 1; the toolbar opens it afresh.
    FrmMultiAnl::stored().SpotScale = 2;
    fresh->parentWidget()->close();
    QApplication::processEvents();
    EXPECT_EQ(FrmMultiAnl::stored().SpotScale, 1.0f);
    FrmMultiAnl* again = openFromToolbar();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->spotPane().scaleText, "0.100");
    EXPECT_TRUE(boxes.seen().empty());
}

// The six panes of three designs, each drawn; PNGs of what a user sees.
TEST_F(MultiWindow, SixPanesOfTheTripletBakerAndADecentredMirror) {
    struct Case {
        const char* name;
        void (*commit)();
    };
    const Case cases[] = {
        {"FrmMultiAnl_six_cooke", [] { test::CommitCookeTriplet(); }},
        {"FrmMultiAnl_six_baker",
         [] {
             const SchmidtCassegrainSolution s =
                 SolveSchmidtCassegrain(SchmidtCassegrainKind::Baker, {.focalLength = 2000,
                                                                       .primaryFocal = 0,
                                                                       .diameter = 200,
                                                                       .primaryToFocus = 200,
                                                                       .fieldDiameter = 30,
                                                                       .thickness = 10,
                                                                       .neutralZone = 0.866,
                                                                       .index = 1.5});
             ASSERT_FALSE(CommitPredesign(TheSheet(), SchmidtCassegrainCommit(s, 0, 4, 1.5)));
             TheSheet().Txtangolo.setText("0.4");
         }},
        {"FrmMultiAnl_six_decentred",
         [] {
             test::CommitMirror("-2000", -1, "100");
             TheDesign().DecenterY[1] = 2;
             TheSheet().Txtangolo.setText("0.2");
             TheSheet().cmdupdate_Click();
             ASSERT_EQ(TheDesign().UncenteredFlag, 1.0f);
         }},
    };
    test::ScriptedBoxes boxes; // none may open
    for (const Case& c : cases) {
        main.CloseChildWindows();
        QApplication::processEvents();
        c.commit();
        FrmMultiAnl* w = openFromMenu();
        ASSERT_NE(w, nullptr) << c.name;
        for (int k = 1; k <= 6; ++k)
            EXPECT_GT(inked(w->picture(k)), 100) << c.name << " Picture" << k;
        EXPECT_TRUE(w->mtfPane().drawn) << c.name << ": " << w->mtfPane().failure;
        EXPECT_TRUE(w->fieldCurvaturePane().drawn) << c.name;
        EXPECT_TRUE(w->distortionPane().drawn) << c.name;
        test::SaveScreenshot(w->parentWidget(), QString::fromLatin1(c.name));
    }
    EXPECT_TRUE(boxes.seen().empty());
}

// The examples' spherical-aberration and distortion panes, which label their
// scales with 3 decimals. The Cassegrain's axial zones meet within 0.0001 mm
// of its focus and the achromat's distortion at half a degree is below
// 0.0001 %: labels of 0.000 would stretch that over the pane. Each is drawn
// on a scale its labels show, within half a unit of their last decimal of
// the axis, the distortion within a pixel. The Schmidt camera's rim zone
// (0.0007 mm) and the Cassegrain's distortion (0.005 %) are shown, each on
// the scale of its largest value, which reaches the frame.
TEST_F(MultiWindow, PanesTheLabelsShowAsZeroLieOnTheAxis) {
    struct Case {
        const char* example;
        int picture; // 2 spherical aberration, 3 distortion
        bool noise;
    };
    const Case cases[] = {{"cassegrain_250_f12.vrn", 2, true},
                          {"achromat_100_f8.vrn", 3, true},
                          {"schmidt_camera_200_f2.vrn", 2, false},
                          {"cassegrain_250_f12.vrn", 3, false}};
    test::ScriptedBoxes boxes; // none may open
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.example << " Picture" << c.picture);
        main.CloseChildWindows();
        QApplication::processEvents();
        test::OpenExample(main, c.example);
        FrmMultiAnl* w = openFromMenu();
        ASSERT_NE(w, nullptr);
        DrawingSurface* p = w->picture(c.picture);
        double largest = 0, scale = 0;
        std::vector<QColor> colours;
        std::vector<QPoint> curve;
        if (c.picture == 2) {
            const MultiSphericalPane& pane = w->sphericalPane();
            ASSERT_FALSE(pane.curves.empty());
            for (const MultiSphericalPane::Curve& k : pane.curves) {
                for (int i = 0; i <= k.last; ++i)
                    largest = std::max(largest, std::fabs(k.lsa[static_cast<std::size_t>(i)]));
                colours.push_back(ColorFromRgb(k.rgb));
            }
            scale = pane.halfWidth;
            curve = test::PixelsOf(*p, colours, {-scale, 20, scale, 0});
            EXPECT_EQ(pane.pointImage, c.noise);
        } else {
            const MultiDistortionPane& pane = w->distortionPane();
            ASSERT_TRUE(pane.drawn) << pane.failure;
            largest = pane.result.largest;
            scale = pane.result.scale;
            curve = test::PixelsOf(*p, {QColor(255, 0, 0)}, {scale, 10, -scale, 0});
        }
        ASSERT_GT(curve.size(), 20u) << "the curve is drawn";
        QStringList texts;
        for (const DrawnText& t : p->drawnTexts())
            texts << t.text;
        const std::string shown = texts.join('|').toStdString();
        const QString unit = c.picture == 3 ? QStringLiteral("%") : QString();
        const auto label = [&unit](double v) {
            return QString::fromStdString(FixedText(v, 3)) + unit;
        };
        // The left end's label: the distortion pane's value there, the
        // spherical pane's size of its scale.
        const auto leftEnd = [&](double half) { return label(c.picture == 2 ? half : -half); };
        // The pane's half width in pixels.
        const double half = std::abs(p->ToPixels(scale, 0).x() - p->ToPixels(0, 0).x());
        const double farthest = test::FarthestFromLine(*p, curve, 0, true);
        ASSERT_EQ(ReadsAsZero(largest, kMultiScaleDecimals), c.noise) << largest;
        if (c.noise) {
            EXPECT_FALSE(texts.contains(label(0)) || texts.contains(label(-0.0001))) << shown;
            EXPECT_TRUE(texts.contains(leftEnd(scale))) << shown;
            EXPECT_GE(scale, 0.001 * (1 - 1e-6)) << "one unit of the last decimal at least";
            EXPECT_LE(farthest, 0.0005 / scale * half + 1) << "within half a unit of the axis";
            if (c.picture == 3) {
                EXPECT_LE(farthest, 1.0) << "on the axis";
            }
        } else {
            EXPECT_NEAR(scale, largest, 1e-7 * largest) << "the scale of the largest value";
            EXPECT_TRUE(texts.contains(leftEnd(largest))) << shown;
            EXPECT_GE(farthest, half - 1.5) << "the largest value at the frame";
        }
        test::SaveScreenshot(w->parentWidget(), QStringLiteral("FrmMultiAnl_%1_%2")
                                                    .arg(QString::fromLatin1(c.example).chopped(4))
                                                    .arg(c.picture == 2 ? "lsa" : "distortion"));
    }
    EXPECT_TRUE(boxes.seen().empty());
}

// An f/1.5 paraboloid: a cut-off beyond 1000 cycles/mm, drawn to its end.
TEST_F(MultiWindow, AFastMirrorsMtfIsDrawnToTheCutOff) {
    test::CommitMirror("-600", -1, "100");
    test::ScriptedBoxes boxes; // none may open
    FrmMultiAnl* w = openFromMenu();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->mtfPane().drawn) << w->mtfPane().failure;
    EXPECT_NEAR(w->mtfPane().result.cutoff, 1 / (1.5 * 0.00058756), 0.5);
    const MtfPlotData plot = DiffractionMtfPlot(w->mtfPane().result);
    ASSERT_FALSE(plot.ideal.empty());
    EXPECT_DOUBLE_EQ(plot.ideal.back().x, plot.axisEnd);
    EXPECT_NEAR(plot.ideal.back().y, 0, 1e-12);
    EXPECT_GT(inked(w->picture(6)), 100);
    EXPECT_TRUE(boxes.seen().empty());
}

TEST_F(MultiWindow, RitcheyChretienPicture) {
    commitRitcheyChretien();
    FrmMultiAnl* w = openFromMenu();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->spotPane().fieldsTraced, 3);
    EXPECT_GE(w->layoutPane().picture.raysStopped, 1) << "the screen stops the centre rays";
    test::SaveScreenshot(w->parentWidget(), QStringLiteral("FrmMultiAnl_rc"));
}

// A right press opens the settings with the stored values; a left press
// does nothing; the close box applies nothing; "UPDATE" stores and redraws.
TEST_F(MultiWindow, SettingsDialogShowsAndStoresTheSettings) {
    test::CommitCookeTriplet();
    FrmMultiAnl* w = openFromMenu();
    ASSERT_NE(w, nullptr);
    QTest::mousePress(w->picture(2), Qt::LeftButton);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    const float bfl = FrmMultiAnl::stored().PlotBfl;
    withSettings(w, 4, [&](FrmSettings1* d) {
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), "Multi-Analisys Settings");
        EXPECT_EQ(d->Text1()->text().toStdString(), StrSingle(bfl));
        EXPECT_EQ(d->Text2()->text(), " 1");
        EXPECT_TRUE(d->wavelengths()->option(1)->isChecked());
        EXPECT_TRUE(d->findChild<QRadioButton*>("Option9")->isChecked());
        d->Text1()->setText("40");
        d->reject(); // the close box
    });
    EXPECT_EQ(FrmMultiAnl::stored().PlotBfl, bfl);

    withSettings(w, 1, [&](FrmSettings1* d) {
        retype(d->Text1(), "40"); // typed: the design's next change keeps it
        d->Text2()->setText("2");
        d->wavelengths()->option(3)->setChecked(true);
        update(d);
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_EQ(FrmMultiAnl::stored().PlotBfl, 40.0f);
    EXPECT_EQ(FrmMultiAnl::stored().PlotWavelengthSlot, 3);
    EXPECT_EQ(FrmMultiAnl::stored().SpotScale, 2.0f);
    EXPECT_EQ(w->spotPane().scaleText, "0.050");

    // A scale of 0 is stored as 0 and drawn at 1; "&Update" then writes 1.
    withSettings(w, 2, [&](FrmSettings1* d) {
        d->Text2()->setText("0");
        update(d);
    });
    EXPECT_EQ(FrmMultiAnl::stored().SpotScale, 0.0f);
    EXPECT_EQ(w->spotPane().scaleText, "0.100");
    action(w, "Update")->trigger();
    EXPECT_EQ(FrmMultiAnl::stored().SpotScale, 1.0f);

    // "&Update" after a design change keeps the stored focus.
    const double focus = TheDesign().ReferenceBfl;
    TheSheet().MSFlexGrid1.setText(6, kColRadius, "-18");
    TheSheet().cmdupdate_Click();
    ASSERT_NE(TheDesign().ReferenceBfl, focus);
    action(w, "Update")->trigger();
    EXPECT_EQ(FrmMultiAnl::stored().PlotBfl, 40.0f);
}

// Spot-size AutoFocus stores ReferenceBfl + shift to 4 decimals; a value
// beyond single precision is refused and the dialog stays open.
TEST_F(MultiWindow, FocusesAndRefusesTooLargeValues) {
    test::CommitCookeTriplet();
    const Design& d = TheDesign();
    FrmMultiAnl* w = openFromMenu();
    ASSERT_NE(w, nullptr);
    withSettings(w, 4, [&](FrmSettings1* dlg) {
        dlg->findChild<QRadioButton*>("Option7")->setChecked(true);
        update(dlg);
    });
    const float shift = AutoFocusGeometric(d, {true, true, true, false, false, false});
    EXPECT_EQ(FrmMultiAnl::stored().PlotBfl,
              static_cast<float>(RoundDecimals(d.ReferenceBfl + shift, 4)));
    EXPECT_NE(FrmMultiAnl::stored().PlotBfl, static_cast<float>(d.ReferenceBfl));

    withSettings(w, 4, [&](FrmSettings1* dlg) {
        dlg->findChild<QRadioButton*>("Option8")->setChecked(true);
        update(dlg);
    });
    const float waveShift = AutoFocusWavefront(d, 1, d.ReferenceBfl);
    EXPECT_EQ(FrmMultiAnl::stored().PlotBfl,
              static_cast<float>(RoundDecimals(d.ReferenceBfl + waveShift, 4)));

    const float before = FrmMultiAnl::stored().PlotBfl;
    for (const char* box : {"Text1", "Text2"}) {
        test::ScriptedBoxes boxes;
        boxes.answer(MsgResult::Ok);
        withSettings(w, 4, [&](FrmSettings1* dlg) {
            dlg->findChild<QLineEdit*>(box)->setText("1E+39");
            update(dlg);
            EXPECT_TRUE(dlg->isVisible()) << box;
            dlg->reject();
        });
        EXPECT_EQ(boxes.seen().size(), 1u) << box;
        EXPECT_EQ(FrmMultiAnl::stored().PlotBfl, before) << box;
    }
}

// Every ray misses: the panes say why instead of showing old pictures, a
// failed AutoFocus says why and keeps the typed focus and the dialog open.
TEST_F(MultiWindow, FailuresAreShownWhereTheyHappen) {
    test::Commit({{"12", "6", "0", {1.5, 1.5, 1.5}}}, "10", "0");
    FrmMultiAnl* w = openFromMenu();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->sphericalPane().failure.empty());
    EXPECT_FALSE(w->spotPane().failure.empty());
    EXPECT_EQ(w->spotPane().fieldsTraced, 0);
    EXPECT_FALSE(w->mtfPane().drawn);
    EXPECT_FALSE(w->mtfPane().failure.empty());
    for (int k : {1, 2, 4, 6})
        EXPECT_GT(inked(w->picture(k)), 0) << "Picture" << k << " says why";

    test::ScriptedBoxes boxes;
    boxes.answer(MsgResult::Ok);
    const float before = FrmMultiAnl::stored().PlotBfl;
    withSettings(w, 4, [&](FrmSettings1* dlg) {
        dlg->Text1()->setText("12.5");
        dlg->findChild<QRadioButton*>("Option7")->setChecked(true);
        update(dlg);
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_EQ(dlg->Text1()->text(), "12.5");
        dlg->reject();
    });
    ASSERT_EQ(boxes.seen().size(), 1u);
    EXPECT_TRUE(boxes.seen()[0].prompt.startsWith("ERROR! check data"));
    EXPECT_EQ(FrmMultiAnl::stored().PlotBfl, before);
}

// Rays missing at the full field: its spot says "ERROR! check data", the
// axis and 0.7 spots and the other panes are drawn.
TEST_F(MultiWindow, AFullFieldThatMissesLeavesTheRestDrawn) {
    test::CommitCookeTriplet();
    // At 30 degrees the triplet reflects the full-field rays totally; at 21 it does not.
    TheSheet().Txtangolo.setText("30");
    test::ScriptedBoxes boxes;
    FrmMultiAnl* w = openFromMenu();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->spotPane().fieldsTraced, 2);
    EXPECT_FALSE(w->spotPane().failure.empty());
    EXPECT_GT(inked(w->picture(1)), 100);
    EXPECT_GT(inked(w->picture(2)), 100);
    EXPECT_TRUE(boxes.seen().empty());
}

// Slot 3 chosen: the MTF and field-curvature panes at slot 3, equal to the
// field-curvature window there; the distortion pane stays the distortion
// window's slot 1 at the design's focus.
TEST_F(MultiWindow, TheChosenSlotReachesTheMtfAndFieldCurvatureOnly) {
    test::CommitCookeTriplet();
    const Design& d = TheDesign();
    FrmMultiAnl* w = openFromMenu();
    ASSERT_NE(w, nullptr);
    const std::vector<double> slot1Mtf = w->mtfPane().result.tangential;
    const auto slot1Focus = w->fieldCurvaturePane().result.zT;
    withSettings(w, 6, [&](FrmSettings1* dlg) {
        dlg->wavelengths()->option(3)->setChecked(true);
        update(dlg);
    });
    ASSERT_EQ(FrmMultiAnl::stored().PlotWavelengthSlot, 3);
    const float bfl = FrmMultiAnl::stored().PlotBfl;
    EXPECT_EQ(w->mtfPane().result.tangential, ComputeMultiMtf(d, bfl, 3).result.tangential);
    EXPECT_NE(w->mtfPane().result.tangential, slot1Mtf);
    EXPECT_NEAR(w->mtfPane().result.wavelengthMm, 0.00065627, 1e-9);
    EXPECT_NE(w->fieldCurvaturePane().result.zT, slot1Focus);

    // The field-curvature window at slot 3 and the same image plane.
    main.command("MnuAnlCurv")->trigger();
    QApplication::processEvents();
    auto* curv = qobject_cast<Frmcodding*>(main.childWindow("Frmcodding"));
    ASSERT_NE(curv, nullptr);
    curv->findChild<QLineEdit*>("Text1")->setText(
        QString::fromStdString(StrDouble(static_cast<double>(bfl))));
    curv->wavelengths()->option(3)->setChecked(true);
    curv->Command1_Click();
    ASSERT_TRUE(curv->result().has_value());
    EXPECT_EQ(curv->result()->zT, w->fieldCurvaturePane().result.zT);
    EXPECT_EQ(curv->result()->zS, w->fieldCurvaturePane().result.zS);

    // The distortion window at slot 1, its image plane 0 (the design's focus).
    main.command("MnuAnlDist")->trigger();
    QApplication::processEvents();
    auto* dist = qobject_cast<FrmDist*>(main.childWindow("FrmDist"));
    ASSERT_NE(dist, nullptr);
    dist->findChild<QLineEdit*>("Text1")->setText(QStringLiteral("0"));
    dist->wavelengths()->option(1)->setChecked(true);
    dist->RunDistortion();
    ASSERT_TRUE(dist->result().has_value());
    EXPECT_EQ(dist->result()->relative, w->distortionPane().result.relative);
}

// Slots 4 to 6 of six wavelengths holding the lenses' indices but not the
// air's: the panes that trace every slot say which ones failed, each note
// wrapped inside its own pane and clear of its labels.
TEST_F(MultiWindow, NotesOfFailedWavelengthsStayInsideTheirPanes) {
    test::CommitCookeTriplet();
    Design& d = TheDesign();
    d.WavelengthCount = 6;
    for (int k = 4; k <= 6; ++k) {
        d.Wavelength[k] = 0.45f + 0.05f * static_cast<float>(k - 4);
        for (int i : {1, 3, 5})
            d.setIndex(k, i, d.index(1, i));
    }
    main.resize(1000, 700);
    FrmMultiAnl* w = openFromMenu();
    ASSERT_NE(w, nullptr);
    ASSERT_FALSE(w->sphericalPane().failure.empty());
    ASSERT_FALSE(w->spotPane().failure.empty());
    for (int k = 1; k <= 6; ++k) {
        DrawingSurface* p = w->picture(k);
        const QRectF pane = QRectF(p->rect()).adjusted(-0.5, -0.5, 0.5, 0.5);
        const auto& texts = p->drawnTexts();
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const std::string what =
                "Picture" + std::to_string(k) + " \"" + texts[i].text.toStdString() + "\"";
            EXPECT_TRUE(pane.contains(texts[i].box)) << what << " leaves its pane";
            for (std::size_t j = 0; j < i; ++j)
                EXPECT_TRUE((texts[i].box.adjusted(0.5, 0.5, -0.5, -0.5) & texts[j].box).isEmpty())
                    << what << " overlaps \"" << texts[j].text.toStdString() << "\"";
        }
    }
    // The note names the failed slots, cut short where the pane has no room.
    QString notes;
    for (const DrawnText& t : w->picture(2)->drawnTexts())
        notes += t.text + QLatin1Char(' ');
    EXPECT_TRUE(notes.contains(QStringLiteral("ERROR ! WL 4"))) << notes.toStdString();
    test::SaveScreenshot(w->parentWidget(), QStringLiteral("FrmMultiAnl_failed_slots"));
}

// A pane whose trace fails is cleared and says why, rather than keep an old
// picture as if it were current; no message box stops the others.
TEST_F(MultiWindow, AFailingPaneIsClearedAndSaysWhy) {
    test::CommitCookeTriplet();
    FrmMultiAnl* w = openFromMenu();
    ASSERT_NE(w, nullptr);
    const QImage curvature = w->picture(5)->image(), distortion = w->picture(3)->image();
    test::ScriptedBoxes boxes;
    TheSheet().Txtangolo.setText("60"); // the chief ray is reflected totally
    action(w, "Update")->trigger();
    EXPECT_FALSE(w->fieldCurvaturePane().drawn);
    EXPECT_FALSE(w->fieldCurvaturePane().failure.empty());
    EXPECT_FALSE(w->distortionPane().drawn);
    EXPECT_NE(w->picture(5)->image(), curvature);
    EXPECT_NE(w->picture(3)->image(), distortion);
    for (int k : {3, 5})
        EXPECT_GT(inked(w->picture(k)), 0) << "Picture" << k << " says why";
    EXPECT_TRUE(w->mtfPane().drawn) << "the axis is unaffected";
    EXPECT_TRUE(boxes.seen().empty());
}

TEST_F(MultiWindow, HelpPrintAndSave) {
    test::CommitCookeTriplet();
    FrmMultiAnl* w = openFromMenu();
    ASSERT_NE(w, nullptr);
    {
        test::ScriptedBoxes boxes;
        boxes.answer(MsgResult::Ok);
        action(w, "Help")->trigger();
        ASSERT_EQ(boxes.seen().size(), 1u);
        EXPECT_EQ(boxes.seen()[0].title, "Multi-Analisys Plot");
        EXPECT_EQ(boxes.seen()[0].icon, MsgIcon::Information);
        const QStringList lines = boxes.seen()[0].prompt.split(QLatin1Char('\n'));
        ASSERT_EQ(lines.size(), 9);
        EXPECT_EQ(lines[0], "This useful feature displays several analysis on the same window .");
        EXPECT_TRUE(lines[3].contains(QString::fromUtf8("menù")));
        EXPECT_TRUE(lines[8].startsWith("By clicking the Update button"));
    }
    const QImage saved = test::PrintAndSave(action(w, "Print"), action(w, "SaveasBitmap"));
    EXPECT_GE(saved.width(), w->width());
}

} // namespace
} // namespace voran
