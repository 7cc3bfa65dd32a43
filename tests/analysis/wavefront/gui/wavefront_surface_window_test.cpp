// The wavefront window's 3-D surface driven through its controls: the
// rotation bars, the relief slider and the back colour, the zoom clicks,
// redraws from the kept wavefront, a flat wavefront, and the look of a
// coarse and a fine mesh on white and on black.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

#include "analysis/program_designs.h"
#include "analysis/wavefront/gui/wavefront_map_window.h"
#include "gui_test_support.h"
#include "platform/drawing_surface.h"
#include "program_fixture.h"

namespace voran {
namespace {

struct WavefrontSurfaceWindow : ::testing::Test, test::Program {
    FrmWFront* open() {
        main.command("MnuWF")->trigger();
        QApplication::processEvents();
        return qobject_cast<FrmWFront*>(main.childWindow("FrmWFront"));
    }
    template <typename W = QWidget> static W* find(FrmWFront* w, const char* name) {
        return w->findChild<W*>(QString::fromLatin1(name));
    }
    static void update(FrmWFront* w) {
        QTest::mouseClick(find<QPushButton>(w, "CmdWF"), Qt::LeftButton);
    }
    static QImage surface(FrmWFront* w) { return w->surfaceView()->image(); }
    static void clickSurface(FrmWFront* w, Qt::MouseButton button, QPoint at = {}) {
        DrawingSurface* p = w->surfaceView();
        QTest::mouseClick(p, button, {}, at.isNull() ? p->rect().center() : at);
    }
    static int pixels(const QImage& img, QRgb c) { return test::CountPixels(img, c); }
};

TEST_F(WavefrontSurfaceWindow, ControlsOpenAtTheirDefaults) {
    test::CommitMirror("-1000", 0, "50");
    FrmWFront* w = open();
    ASSERT_NE(w, nullptr);
    struct Bar {
        const char *name, *caption, *text;
        int value;
    };
    for (const Bar& b : {Bar{"HScroll1", "LblXRotation", "X-rotation", 40},
                         Bar{"HScroll2", "LblYRotation", "Y-rotation", 30},
                         Bar{"HScroll3", "LblZRotation", "Z-rotation", 10}}) {
        auto* bar = find<QScrollBar>(w, b.name);
        ASSERT_NE(bar, nullptr) << b.name;
        EXPECT_EQ(bar->value(), b.value) << b.name;
        EXPECT_EQ(bar->minimum(), 0);
        EXPECT_EQ(bar->maximum(), 360);
        EXPECT_TRUE(bar->invertedAppearance()) << "360 at the left end";
        EXPECT_EQ(bar->singleStep(), 5);
        EXPECT_EQ(bar->pageStep(), 10);
        EXPECT_EQ(find<QLabel>(w, b.caption)->text(), b.text);
    }
    auto* relief = find<QSlider>(w, "SliderRelief");
    ASSERT_NE(relief, nullptr);
    EXPECT_EQ(relief->minimum(), 1);
    EXPECT_EQ(relief->maximum(), 10);
    EXPECT_EQ(relief->value(), 3);
    EXPECT_TRUE(find<QRadioButton>(w, "OptionWhite")->isChecked());
    EXPECT_EQ(find<QRadioButton>(w, "OptionBlack")->text(), "Black");
    EXPECT_EQ(find<QLabel>(w, "LblZoomIn")->text(), "Zoom-In: Left  Mouse  Click ");
    EXPECT_EQ(find<QLabel>(w, "LblZoomOut")->text(), "Zoom-Out: Right  Mouse  Click ");
    EXPECT_EQ(find<QLabel>(w, "Label17")->text(), "Wave-Front Surface");

    // Nothing held: a redraw clears the surface to its background, and a
    // click has nothing to zoom.
    find<QRadioButton>(w, "OptionBlack")->click();
    find<QScrollBar>(w, "HScroll1")->setValue(60);
    const QImage img = surface(w);
    EXPECT_EQ(pixels(img, qRgb(0, 0, 0)), img.width() * img.height());
    clickSurface(w, Qt::LeftButton);
    EXPECT_EQ(pixels(surface(w), qRgb(0, 0, 0)), img.width() * img.height());
}

// Every control that redraws redraws from the held wavefront: a design
// that can no longer be sampled still turns and zooms. The relief and the
// back colour wait for the next redraw.
TEST_F(WavefrontSurfaceWindow, TurnsReliefAndClicksRedrawTheKeptSurface) {
    test::CommitMirror("-1000", 0, "50");
    FrmWFront* w = open();
    update(w);
    ASSERT_NE(w->result(), nullptr);
    const int n = w->result()->sample.size;
    DrawingSurface* p = w->surfaceView();
    EXPECT_NEAR(p->ScaleLeft(), -n / 2.0 - 0.05 * n, 1e-12);
    EXPECT_NEAR(p->ScaleTop(), -n / 2.0 - 0.02 * n, 1e-12);
    EXPECT_NEAR(p->ScaleWidth(), 1.08 * n, 1e-12);
    EXPECT_NEAR(p->ScaleHeight(), 1.025 * n, 1e-12);
    const QImage first = surface(w);
    EXPECT_GT(pixels(first, qRgb(70, 70, 70)), 100) << "a 32 x 32 mesh shows dark grey edges";
    EXPECT_GT(pixels(first, qRgb(210, 210, 210)), 100) << "the grey apron round the pupil";

    // Sampling now fails at once; nothing below may sample again.
    for (int i = 1; i <= TheDesign().SurfaceCount; ++i)
        TheDesign().setIndex(1, i, 0);

    QImage last = first;
    auto redrawn = [&](const char* what) {
        const QImage now = surface(w);
        EXPECT_NE(now, last) << what;
        EXPECT_LT(pixels(now, now.pixel(0, 0)), now.width() * now.height()) << what
            << ": still the mesh";
        last = now;
    };
    find<QScrollBar>(w, "HScroll1")->setValue(90);
    redrawn("x turned");
    find<QScrollBar>(w, "HScroll2")->triggerAction(QAbstractSlider::SliderPageStepAdd);
    redrawn("y turned a page");
    EXPECT_EQ(find<QScrollBar>(w, "HScroll2")->value(), 40);
    find<QScrollBar>(w, "HScroll3")->setValue(200);
    redrawn("z turned");

    find<QSlider>(w, "SliderRelief")->setValue(10);
    find<QRadioButton>(w, "OptionBlack")->click();
    EXPECT_EQ(surface(w), last) << "relief and colour wait for a redraw";
    find<QScrollBar>(w, "HScroll3")->setValue(205);
    redrawn("black, flatter");
    EXPECT_GT(pixels(last, qRgb(0, 0, 0)), last.width() * last.height() / 3);
    EXPECT_EQ(pixels(last, qRgb(70, 70, 70)), 0) << "a coloured wire frame on black";
    find<QRadioButton>(w, "OptionWhite")->click();

    // Left clicks close in: 2.5, 5, ... 17.5, then 18.5 for good; a right
    // click shows the whole mesh.
    const float levels[] = {2.5f, 5, 7.5f, 10, 12.5f, 15, 17.5f, 18.5f, 18.5f};
    for (float level : levels) {
        clickSurface(w, Qt::LeftButton);
        EXPECT_EQ(w->zoomLevel(), level);
        EXPECT_NEAR(p->ScaleWidth(), 2.0 * n / static_cast<double>(level), 1e-9) << level;
    }
    clickSurface(w, Qt::RightButton);
    EXPECT_EQ(w->zoomLevel(), 0);
    EXPECT_NEAR(p->ScaleLeft(), -0.65 * n, 1e-12);
    EXPECT_NEAR(p->ScaleWidth(), 1.3 * n, 1e-12);
    EXPECT_NEAR(p->ScaleHeight(), 1.3 * n, 1e-12);
    redrawn("whole mesh");
    // A click off centre centres the view on the pointer.
    const QPoint at(p->width() / 4, p->height() / 3);
    const QPointF user = p->FromPixels(QPointF(at));
    clickSurface(w, Qt::LeftButton, at);
    EXPECT_NEAR(p->ScaleLeft() + p->ScaleWidth() / 2, user.x(), 1e-9);
    EXPECT_NEAR(p->ScaleTop() + p->ScaleHeight() / 2, user.y(), 1e-9);
    redrawn("zoomed");
    EXPECT_NE(w->result(), nullptr) << "the held wavefront stays";

    // An update starts the view afresh.
    for (int i = 1; i <= TheDesign().SurfaceCount; ++i)
        TheDesign().setIndex(1, i, -1);
    update(w);
    ASSERT_NE(w->result(), nullptr);
    EXPECT_EQ(w->zoomLevel(), 0);
    EXPECT_NEAR(p->ScaleWidth(), 1.08 * n, 1e-12);
}

// A paraboloid on axis has a peak-to-valley of rounding noise or 0: the
// surface is drawn flat, in the map's one colour.
TEST_F(WavefrontSurfaceWindow, AParaboloidOnAxisDrawsFlat) {
    test::CommitMirror("-1000", -1, "50");
    FrmWFront* w = open();
    update(w);
    ASSERT_NE(w->result(), nullptr);
    EXPECT_EQ(w->findChild<QLabel*>("LblStatus")->text(), "");
    const QImage img = surface(w);
    EXPECT_GT(pixels(img, qRgb(0, 255, 0)), 300) << "the flat wavefront's colour";
    // Flat: the facets' rows, seen from above at 40 degrees, span only the
    // mesh's depth; turned edge-on they collapse to a line.
    for (const char* bar : {"HScroll1", "HScroll2", "HScroll3"})
        find<QScrollBar>(w, bar)->setValue(0);
    const QImage edgeOn = surface(w);
    int rowsWithInk = 0;
    for (int y = 0; y < edgeOn.height(); ++y) {
        bool ink = false;
        for (int x = 0; x < edgeOn.width() && !ink; ++x)
            ink = edgeOn.pixel(x, y) != qRgb(255, 255, 255);
        rowsWithInk += ink;
    }
    EXPECT_LE(rowsWithInk, 3) << "a flat surface seen edge-on is a line";
}

// The triplet at full field on 64 x 64 (dark grey edges on white, a wire
// frame on black) and 128 x 128 (coloured edges on white fills).
TEST_F(WavefrontSurfaceWindow, CookeTripletAtFullFieldOnWhiteAndBlack) {
    test::CommitCookeTriplet();
    main.resize(1280, 900);
    FrmWFront* w = open();
    find<QComboBox>(w, "ComboField")->setCurrentIndex(1);
    find<QRadioButton>(w, "Option8")->click(); // 64x64
    update(w);
    ASSERT_NE(w->result(), nullptr);
    EXPECT_EQ(w->result()->sample.size, 64);
    QImage img = surface(w);
    EXPECT_GT(pixels(img, qRgb(70, 70, 70)), 500);
    test::SaveScreenshot(w, QStringLiteral("FrmWFront_surface_cooke_64_white"));

    find<QRadioButton>(w, "OptionBlack")->click();
    update(w);
    img = surface(w);
    EXPECT_EQ(pixels(img, qRgb(70, 70, 70)), 0);
    EXPECT_GT(pixels(img, qRgb(0, 0, 0)), img.width() * img.height() / 4);
    test::SaveScreenshot(w, QStringLiteral("FrmWFront_surface_cooke_64_black"));

    find<QRadioButton>(w, "OptionWhite")->click();
    find<QRadioButton>(w, "Option9")->click(); // 128x128
    update(w);
    img = surface(w);
    EXPECT_EQ(pixels(img, qRgb(70, 70, 70)), 0) << "the fine mesh's edges take its colours";
    EXPECT_GT(pixels(img, qRgb(255, 255, 255)), 0);
}

} // namespace
} // namespace voran
