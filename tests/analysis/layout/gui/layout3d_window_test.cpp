// The 3-D layout window opened from the main window's menu on committed
// designs, driven through its scroll bars, lists, options and mouse.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include "analysis/layout/gui/layout3d_window.h"
#include "analysis/layout/gui/layout_test_support.h"
#include "analysis/layout/gui/zoom_controller.h"
#include "analysis/program_designs.h"
#include "common/number_text.h"
#include "gui_test_support.h"
#include "model/sheet_rows.h"
#include "platform/drawing_surface.h"
#include "program_fixture.h"

namespace voran {
namespace {

using test::Commit;
using test::CommitCookeTriplet;
using test::CountPixels;

// A Schmidt camera: a corrector plate with a high-order second face at the
// centre of curvature of a spherical mirror of 1000 mm radius.
void SchmidtCamera() {
    // The distances 10 and 990 add up to the mirror's radius of 1000, and a radius of 0 stands for
    // a flat face. The indices of -1 after the mirror mark light travelling back.
    Commit({{"105", "0", "10", {1.5168, 1.5224, 1.5143}},
            {"105", "0", "990", {1, 1, 1}},
            {"150", "-1000", "0", {-1, -1, -1}}},
           "100", "3");
    Design& d = TheDesign();
    // The surface type is set both in the design and in the sheet's cell for surface 2, so that
    // the two agree. The update comes last, once the type and both coefficients are in place.
    d.SurfaceType[2] = 3;
    d.CoefA4[2] = -6.0e-10;
    d.CoefA6[2] = -2.0e-16;
    TheSheet().MSFlexGrid1.setText(2, kColType, "HIGH-ORDER");
    TheSheet().cmdupdate_Click();
}

// Opening and looking up controls are left to the shared layout fixture. The tests judge a redraw
// mainly by the picture's line counts, which do not depend on screen size, and turn to pixels for
// colours.
struct Layout3DFixture : test::LayoutWindowFixture {
    Frmlayout3D* open() { return openWindow<Frmlayout3D>("MnuAnlLayout3D", "Frmlayout3D"); }
    static int count(const Layout3DPicture& p, Layout3DLineKind kind) {
        int n = 0;
        for (const auto& l : p.lines)
            n += l.kind == kind;
        return n;
    }
};

TEST_F(Layout3DFixture, OpensFromTheMenuAndToolbarWithItsDefaultsAndLeavesTheDesignAlone) {
    CommitCookeTriplet();
    ASSERT_TRUE(main.command("MnuAnlLayout3D")->isEnabled());
    EXPECT_EQ(main.command("MnuAnlLayout3D")->text(), "3 D-Layout");
    Frmlayout3D* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "3D-Layout ");
    EXPECT_EQ(menuNames(w), QStringList({"MnuUpdate", "Exit", "Print", "SaveImage", "MnuWindows"}));

    // These defaults are what the later tests start from: 24 arms, 8 rings and the half model
    // enter their expected line counts.
    const Layout3DSettings s = w->settings();
    EXPECT_EQ(s.angleX, 185);
    EXPECT_EQ(s.angleY, 230);
    EXPECT_EQ(s.angleZ, 170);
    EXPECT_EQ(s.armCount, 24);
    EXPECT_EQ(s.ringCount, 8);
    EXPECT_TRUE(s.half);
    EXPECT_EQ(s.model, Layout3DModel::WireFrame);
    EXPECT_TRUE(s.plotVignetted);
    EXPECT_EQ(label(w, "Label14"), "3");
    EXPECT_EQ(label(w, "Label2"),
              "ZOOM IN: left click and drag the mouse over the area to enlarge");
    EXPECT_EQ(control<QPushButton>(w, "Command3")->text(), "UN ZOOM");

    const Design& d = TheDesign();
    EXPECT_EQ(label(w, "Label16"), QString::fromStdString(FixedText(d.FocalLength, 3)));
    EXPECT_EQ(label(w, "Lbllunghmassima"),
              QString::fromStdString(FixedText(w->geometry().TotalTrack, 2)));
    EXPECT_EQ(d.Thickness[6], 0) << "the drawn image distance is not written into the design";
    // The picture holds two rays for each one in the label: 3 gives 6 here, and 9 gives 18 in the
    // scroll bar test.
    EXPECT_EQ(w->drawing().raysDrawn, 6);
    EXPECT_GT(CountPixels(w->picture()->image(), QColor(0, 140, 255)), 0) << "the wire frame";
    const QSize pic = w->picture()->size();
    // The picture is kept twice as wide as high; one pixel is allowed for rounding.
    EXPECT_NEAR(pic.width(), 2 * pic.height(), 1);

    // The toolbar has its own action, so it is triggered separately, with the window already open
    // from the menu.
    QAction* button = main.findChild<QAction*>("3DLayout");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled());
    button->trigger();
    QApplication::processEvents();
    auto* again = qobject_cast<Frmlayout3D*>(main.childWindow("Frmlayout3D"));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(
        main.mdiArea()->subWindowList().count(qobject_cast<QMdiSubWindow*>(again->parentWidget())),
        1);
}

TEST_F(Layout3DFixture, ScrollBarsListsAndOptionsRedraw) {
    CommitCookeTriplet();
    Frmlayout3D* w = open();
    // Copied, since the redraws below replace the window's own picture.
    const Layout3DPicture first = w->drawing();
    // Turned to the right, the angle falls; the picture changes.
    auto* x = control<QScrollBar>(w, "HScrollX");
    x->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(x->value(), 195);
    // Turning the model moves the ends of its lines but neither adds nor removes any, so the count
    // stays while the coordinates change.
    EXPECT_EQ(w->drawing().lines.size(), first.lines.size());
    EXPECT_NE(w->drawing().lines[0].from.x, first.lines[0].from.x);
    control<QScrollBar>(w, "HScrollY")->setValue(0);
    control<QScrollBar>(w, "HScrollZ")->setValue(0);
    x->setValue(0);
    EXPECT_EQ(w->settings().angleY, 0);

    // The bar's position is not the number of rays: position 0 stands for none and position 4 for
    // 9, as the label says.
    auto* rays = control<QScrollBar>(w, "HScroll3");
    rays->setValue(0);
    EXPECT_EQ(label(w, "Label14"), "0");
    EXPECT_EQ(count(w->drawing(), Layout3DLineKind::AxialRay), 0);
    rays->setValue(4);
    EXPECT_EQ(label(w, "Label14"), "9");
    EXPECT_EQ(w->drawing().raysDrawn, 18);

    const int halfMesh = count(w->drawing(), Layout3DLineKind::Mesh);
    control<QComboBox>(w, "Combo3")->setCurrentIndex(0); // Full
    // Each of the six surfaces has two lines per arm and ring plus one more per ring. Half keeps
    // 18 of the 24 arms: 6 * (18 * 8 * 2 + 8) = 1776. Full gives 2352, and 12 arms with 4 rings
    // give 600.
    EXPECT_EQ(halfMesh, 6 * (18 * 8 * 2 + 8));
    EXPECT_EQ(count(w->drawing(), Layout3DLineKind::Mesh), 6 * (24 * 8 * 2 + 8));
    control<QComboBox>(w, "Combo1")->setCurrentIndex(0); // 12 arms
    control<QComboBox>(w, "Combo4")->setCurrentIndex(0); // 4 rings
    EXPECT_EQ(count(w->drawing(), Layout3DLineKind::Mesh), 6 * (12 * 4 * 2 + 4));

    // The solid and shaded models are built from facets, so no mesh lines may be left over. The
    // fill colour counted below belongs to the solid model alone and has to vanish when shading is
    // chosen.
    control<QRadioButton>(w, "Option2")->click();
    EXPECT_EQ(w->settings().model, Layout3DModel::Solid);
    EXPECT_EQ(count(w->drawing(), Layout3DLineKind::Mesh), 0);
    EXPECT_FALSE(w->drawing().facets.empty());
    EXPECT_GT(CountPixels(w->picture()->image(), QColor(0, 230, 250)), 0) << "the solid fill";
    control<QRadioButton>(w, "Option3")->click();
    EXPECT_EQ(w->settings().model, Layout3DModel::Shaded);
    EXPECT_EQ(CountPixels(w->picture()->image(), QColor(0, 230, 250)), 0);
    // The half setting is changed while the shaded model is on; going back to the wire frame must
    // bring the mesh lines back.
    control<QComboBox>(w, "Combo3")->setCurrentIndex(1); // Half
    EXPECT_TRUE(w->settings().half);
    control<QRadioButton>(w, "Option1")->click();
    EXPECT_GT(count(w->drawing(), Layout3DLineKind::Mesh), 0);

    control<QComboBox>(w, "Combo2")->setCurrentIndex(1); // Black
    // The pixel lies in the lower left corner, where the background shows. The black in the list
    // is 10, 10, 10 and not pure zero.
    EXPECT_EQ(w->picture()->image().pixelColor(2, w->picture()->height() - 3), QColor(10, 10, 10));
    QTest::mouseClick(control<QCheckBox>(w, "CheckVIGN"), Qt::LeftButton);
    EXPECT_FALSE(w->settings().plotVignetted);
}

TEST_F(Layout3DFixture, ZoomsWithTheMouseAndBackWithUnzoom) {
    CommitCookeTriplet();
    Frmlayout3D* w = open();
    DrawingSurface* p = w->picture();
    const ViewWindow full = w->view();
    const QPoint from(p->width() / 4, p->height() / 4), to(p->width() * 3 / 4, p->height() / 2);
    // The corners are converted before the drag, because the zoom changes the scale by which
    // pixels become coordinates.
    const QPointF a = p->FromPixels(from), b = p->FromPixels(to);
    QTest::mousePress(p, Qt::LeftButton, {}, from);
    QTest::mouseMove(p, to);
    EXPECT_TRUE(w->windowTitle().startsWith("3D-Layout   X:  ")) << w->windowTitle().toStdString();
    QTest::mouseRelease(p, Qt::LeftButton, {}, to);
    const ViewWindow zoomed = w->view();
    EXPECT_NEAR(zoomed.ViewLeft, a.x(), 1e-4);
    // The drag is half the picture wide and a quarter high, about 4 to 1, but the view must stay 2
    // to 1. So the width is taken from the drag and the height follows from it: on an 800 by 400
    // picture, a box of 400 by 100 pixels shows an area of 400 by 200. The height is negative
    // because the vertical coordinate grows upwards while pixels count downwards.
    EXPECT_NEAR(zoomed.width(), b.x() - a.x(), 1e-4);
    EXPECT_NEAR(zoomed.width(), -2 * zoomed.height(), 1e-4) << "twice as wide as high";
    EXPECT_EQ(w->drawing().view, zoomed);
    // The scale bar says the new width.
    ASSERT_EQ(w->drawing().texts.size(), 1u);
    // The bar stands for a tenth of the view's width, so a view 50 wide is labelled 5.000.
    EXPECT_EQ(w->drawing().texts[0].text, FixedText(std::fabs(0.1 * zoomed.width()), 3));
    QTest::mouseClick(control<QPushButton>(w, "Command3"), Qt::LeftButton);
    EXPECT_EQ(w->view(), full) << "UN ZOOM";
}

TEST_F(Layout3DFixture, PrintsAndSaves) {
    CommitCookeTriplet();
    Frmlayout3D* w = open();
    const QImage saved = test::PrintAndSave(w->menuBar()->findChild<QAction*>("Print"),
                                            w->menuBar()->findChild<QAction*>("SaveImage"));
    ASSERT_FALSE(saved.isNull());
    EXPECT_GE(saved.width(), w->width());
}

TEST_F(Layout3DFixture, ARayThatMissesIsCountedAndTheRestDrawn) {
    // The outer faces are strongly curved, with radii of about 22.0 and -18.4, so part of the beam
    // passes a surface by while the rest gets through. Both counts must therefore be above zero.
    Commit({{"8", "22.01359", "3.25896", {1.62041, 1.62756, 1.61727}},
            {"8", "-435.76044", "6.00755", {1, 1, 1}},
            {"8", "-18.39533", "0", {1, 1, 1}}},
           "25", "0");
    Frmlayout3D* w = open();
    control<QRadioButton>(w, "Option3")->click();
    EXPECT_GT(w->drawing().raysFailed, 0);
    EXPECT_GT(w->drawing().raysDrawn, 0);
    EXPECT_TRUE(label(w, "LblRayFailures").contains("missed a surface"));
    // The length is still shown although some rays failed.
    EXPECT_FALSE(label(w, "Lbllunghmassima").isEmpty());
}

TEST_F(Layout3DFixture, Screenshots) {
    CommitCookeTriplet();
    Frmlayout3D* w = open();
    test::SaveScreenshot(w, "layout3d_cooke_wire_frame");
    control<QRadioButton>(w, "Option2")->click();
    test::SaveScreenshot(w, "layout3d_cooke_solid");
    control<QRadioButton>(w, "Option3")->click();
    test::SaveScreenshot(w, "layout3d_cooke_shaded");
    // The new design is committed while the window for the triplet exists, so the window is opened
    // again and its pointer fetched anew before the model is chosen.
    SchmidtCamera();
    w = open();
    control<QRadioButton>(w, "Option3")->click();
    // No ray may miss here, which shows that the trace copes with the high-order face and with the
    // way back from the mirror.
    EXPECT_EQ(w->drawing().raysFailed, 0);
    EXPECT_GT(w->drawing().raysDrawn, 0);
    test::SaveScreenshot(w, "layout3d_schmidt_shaded");
}

} // namespace
} // namespace voran
