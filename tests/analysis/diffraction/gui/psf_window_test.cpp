// The diffraction PSF window opened from the main window's menu and toolbar
// and driven through its controls: the opening state, an update that draws
// the legend, the map and the relief, the display choices, zoom clicks and
// rotations, AutoFocus, the failures that keep the pictures, print and save.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPolygonF>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QWindow>
#include <cmath>
#include <gtest/gtest.h>

#include "analysis/diffraction/gui/psf_window.h"
#include "analysis/diffraction/psf_peak_cases.h"
#include "analysis/diffraction/psf_surface.h"
#include "analysis/flat_plot_support.h"
#include "analysis/program_designs.h"
#include "common/number_text.h"
#include "gui_test_support.h"
#include "model/sheet_rows.h"
#include "platform/drawing_surface.h"
#include "platform/visibility.h"
#include "program_fixture.h"

namespace voran {
namespace {

struct DiffractionPsfWindow : ::testing::Test, test::Program {
    FrmDiffPSF* window() { return qobject_cast<FrmDiffPSF*>(main.childWindow("FrmDiffPSF")); }
    FrmDiffPSF* open(bool menu = true) {
        if (menu) {
            main.command("MnuDiffPSF")->trigger();
        } else {
            for (int p = 1; main.toolbarButton(p); ++p)
                if (main.toolbarButton(p)->objectName() == "PSF" ||
                    main.toolbarButton(p)->toolTip() == "Diffraction PSF")
                    main.toolbarButton(p)->trigger();
        }
        QApplication::processEvents();
        return window();
    }
    template <typename W = QWidget> static W* find(FrmDiffPSF* w, const char* name) {
        return w->findChild<W*>(QString::fromLatin1(name));
    }
    // The Newtonian computed in a large main window, its frame at the area's
    // top left; null (with a failure) where it does not compute.
    FrmDiffPSF* computedNewtonian() {
        test::OpenExample(main, "newtonian_150_f8.vrn");
        main.resize(1440, 810);
        FrmDiffPSF* w = open();
        if (!w) return nullptr;
        test::Click(w, "Command1");
        EXPECT_NE(w->result(), nullptr) << test::ControlText(w, "LblStatus").toStdString();
        if (!w->result()) return nullptr;
        QApplication::processEvents();
        test::Frame(w)->move(0, 0);
        QApplication::processEvents();
        return w;
    }
    // Pixels of the picture that are not its background.
    static int drawn(DrawingSurface* s) {
        return s->image().width() * s->image().height() -
               test::CountPixels(s->image(), s->BackColor().rgb());
    }
};

TEST_F(DiffractionPsfWindow, OpensFromMenuAndToolbarInItsFirstState) {
    test::CommitCookeTriplet();
    for (bool menu : {true, false}) {
        FrmDiffPSF* w = open(menu);
        ASSERT_NE(w, nullptr) << menu;
        EXPECT_EQ(w->windowTitle(), "Diffraction PSF  ( FFT method )");
        for (const char* name :
             {"Option1",      "Option6",  "Label9",   "Label14",  "Option7",  "Option10",
              "ComboField",   "Label3",   "Text1",    "Text2",    "Command1", "Cmdautofocus",
              "ProgressBar1", "Label15",  "Combo1",   "Combo2",   "Combo3",   "Option15",
              "Option16",     "HScroll1", "HScroll2", "HScroll3", "Label21",  "Label22",
              "Label23",      "Picture1", "Picture2", "Picture4"})
            EXPECT_NE(find(w, name), nullptr) << name;
        struct Choice {
            const char* name;
            const char* text;
        };
        for (const Choice& c : {Choice{"Option7", "32x32 "}, Choice{"Option8", "64x64  "},
                                Choice{"Option9", "128x128  "}, Choice{"Option10", "256x256 "},
                                Choice{"Command1", "Update PSF"},
                                Choice{"Cmdautofocus", "Auto-Focus   (Min.on-axis RMS)"},
                                Choice{"Option15", "Unity"}, Choice{"Option16", "Unaberrated PSF"}})
            EXPECT_EQ(test::ControlText(w, c.name), c.text) << c.name;
        for (const char* on : {"Option1", "Option8", "Option16"})
            EXPECT_TRUE(find<QRadioButton>(w, on)->isChecked()) << on;
        for (const Choice& c : {Choice{"ComboField", "On-Axis"}, Choice{"Combo1", "Grey Scale"},
                                Choice{"Combo2", "Transparent"}, Choice{"Combo3", "White"}})
            EXPECT_EQ(find<QComboBox>(w, c.name)->currentText(), c.text) << c.name;
        const int starts[3] = {25, 30, -10};
        const char* bars[3] = {"HScroll1", "HScroll2", "HScroll3"};
        for (int k = 0; k < 3; ++k) {
            const QScrollBar* bar = find<QScrollBar>(w, bars[k]);
            EXPECT_EQ(bar->value(), starts[k]);
            EXPECT_EQ(bar->minimum(), -90);
            EXPECT_EQ(bar->maximum(), 90);
        }
        const double ref = TheDesign().ReferenceBfl;
        EXPECT_EQ(test::ControlText(w, "Label3"), QString::fromStdString(FixedText(ref, 3)));
        EXPECT_EQ(test::ControlText(w, "Text1"), QString::fromStdString(FixedText(ref, 4)));
        EXPECT_EQ(test::ControlText(w, "Text2"), "0");
        EXPECT_EQ(test::ControlText(w, "Label9"), "0.58756");
        EXPECT_FALSE(find<QRadioButton>(w, "Option4")->isEnabled());
        EXPECT_FALSE(find<QProgressBar>(w, "ProgressBar1")->isVisible());
        EXPECT_EQ(w->result(), nullptr) << "nothing computed on opening";
        EXPECT_EQ(drawn(w->map()), 0);
        // A rotation before any update draws nothing and fails nothing.
        find<QScrollBar>(w, "HScroll1")->setValue(40);
        EXPECT_EQ(test::ControlText(w, "Label21"), "40");
        EXPECT_EQ(drawn(w->surfaceView()), 0);
        QTest::mouseClick(w->surfaceView(), Qt::LeftButton);
        QTest::mouseClick(w->map(), Qt::RightButton);
        // Reopening starts afresh.
        find<QLineEdit>(w, "Text2")->setText("-50");
        w->Exit_Click();
        QApplication::processEvents();
        EXPECT_EQ(window(), nullptr);
    }
    FrmDiffPSF* again = open();
    EXPECT_EQ(test::ControlText(again, "Text2"), "0");
    EXPECT_EQ(find<QScrollBar>(again, "HScroll1")->value(), 25);
}

// The typed focus stays on activation beside the design's new reference.
TEST_F(DiffractionPsfWindow, ActivationKeepsTheTypedFocus) {
    test::CommitMirror("-1000", -1, "50");
    FrmDiffPSF* w = open();
    ASSERT_NE(w, nullptr);
    // The mirror made convex: its focus lies behind it.
    TheSheet().MSFlexGrid1.setText(1, kColRadius, "3046.91356");
    ASSERT_TRUE(TheSheet().cmdupdate_Click());
    ASSERT_NEAR(TheDesign().ReferenceBfl, 1523.45678, 1e-6);
    find<QLineEdit>(w, "Text1")->setText("0");
    test::BringToFront(w);
    EXPECT_EQ(test::ControlText(w, "Label3"), "1523.457");
    EXPECT_EQ(test::ControlText(w, "Text1"), "0");
}

TEST_F(DiffractionPsfWindow, UpdateDrawsTheParaboloidsAiryPattern) {
    test::CommitMirror("-1000", -1, "50");
    main.resize(1280, 900);
    FrmDiffPSF* w = open();
    ASSERT_NE(w, nullptr);
    test::Click(w, "Command1");
    ASSERT_NE(w->result(), nullptr) << test::ControlText(w, "LblStatus").toStdString();
    const DiffractionPsfResult& r = *w->result();
    EXPECT_EQ(r.size, 256);
    EXPECT_EQ(r.passing, 3228);
    EXPECT_NEAR(r.strehl, 1, 1e-6);
    EXPECT_FALSE(find<QProgressBar>(w, "ProgressBar1")->isVisible());
    EXPECT_EQ(find<QProgressBar>(w, "ProgressBar1")->value(), 100);
    // Grey levels: the peak in the middle of the map white, the far field black.
    const QImage map = w->map()->image();
    const QPointF centre = w->map()->ToPixels(128.5, 128.5);
    EXPECT_EQ(map.pixel(int(centre.x()), int(centre.y())), qRgb(255, 255, 255));
    EXPECT_EQ(map.pixel(2, 2), qRgb(0, 0, 0));
    const QImage legend = w->legend()->image();
    EXPECT_EQ(legend.pixel(0, legend.height() / 2), qRgb(0, 0, 0));
    EXPECT_EQ(legend.pixel(legend.width() - 1, legend.height() / 2), qRgb(255, 255, 255));
    EXPECT_GT(drawn(w->surfaceView()), 1000);
    EXPECT_EQ(w->surfaceZoom(), 0);
    EXPECT_EQ(w->mapZoom(), 0);
    test::SaveScreenshot(w, QStringLiteral("FrmDiffPSF_paraboloid_grey"));

    // The surface in colour, solid on black, redrawn by a rotation; the map keeps its grey.
    find<QComboBox>(w, "Combo1")->setCurrentIndex(1);
    find<QComboBox>(w, "Combo2")->setCurrentIndex(0);
    find<QComboBox>(w, "Combo3")->setCurrentIndex(1);
    find<QScrollBar>(w, "HScroll3")->setValue(0);
    EXPECT_EQ(test::ControlText(w, "Label23"), "0");
    const QImage surface = w->surfaceView()->image();
    EXPECT_EQ(w->surfaceView()->BackColor(), QColor(Qt::black));
    int coloured = 0;
    for (int y = 0; y < surface.height(); ++y)
        for (int x = 0; x < surface.width(); ++x) {
            const QRgb c = surface.pixel(x, y);
            coloured += qRed(c) != qGreen(c) || qGreen(c) != qBlue(c);
        }
    EXPECT_GT(coloured, 1000) << "the bands, not grey";
    EXPECT_EQ(w->map()->image(), map);
    test::SaveScreenshot(w, QStringLiteral("FrmDiffPSF_paraboloid_grey_map_colour_surface"));

    // Pressing Update again without a change gives the same arrays.
    const std::vector<double> before = r.intensity;
    test::Click(w, "Command1");
    EXPECT_EQ(w->result()->intensity, before);
}

TEST_F(DiffractionPsfWindow, ZoomClicksRedrawBothPictures) {
    test::CommitMirror("-1000", -1, "50");
    FrmDiffPSF* w = open();
    test::Click(w, "Command1");
    ASSERT_NE(w->result(), nullptr);
    const QImage map = w->map()->image(), surface = w->surfaceView()->image();
    const QPoint mid(w->map()->width() / 2, w->map()->height() / 2);
    // The 64 x 64 grid: the first left click shows half the map about the point.
    QTest::mouseClick(w->map(), Qt::LeftButton, {}, mid);
    EXPECT_EQ(w->mapZoom(), 1);
    EXPECT_NEAR(w->map()->ScaleWidth(), 128, 1e-9);
    EXPECT_NE(w->map()->image(), map);
    QTest::mouseClick(w->map(), Qt::LeftButton, {}, mid);
    EXPECT_EQ(w->mapZoom(), 2);
    EXPECT_NEAR(w->map()->ScaleWidth(), 64, 1e-9);
    QTest::mouseClick(w->map(), Qt::RightButton, {}, mid);
    EXPECT_EQ(w->mapZoom(), 0);
    EXPECT_EQ(w->map()->image(), map) << "back to the whole map";

    const QPoint smid(w->surfaceView()->width() / 2, w->surfaceView()->height() / 2);
    QTest::mouseClick(w->surfaceView(), Qt::LeftButton, {}, smid);
    EXPECT_FLOAT_EQ(w->surfaceZoom(), 1.5f);
    EXPECT_NEAR(w->surfaceView()->ScaleWidth(), 2 * 256 / 4 / 1.5, 1e-4);
    EXPECT_NE(w->surfaceView()->image(), surface);
    QTest::mouseClick(w->surfaceView(), Qt::RightButton, {}, smid);
    EXPECT_FLOAT_EQ(w->surfaceZoom(), 1);
    EXPECT_NEAR(w->surfaceView()->ScaleWidth(), 2 * (32 + 0.15 * 256), 1e-9);
    // An update restores both first views.
    test::Click(w, "Command1");
    EXPECT_EQ(w->surfaceZoom(), 0);
    EXPECT_EQ(w->surfaceView()->image(), surface);
}

// Clicks as a user makes them, through the main window: each left click on
// the map shows a square of half-width (pupil rows) / (clicks) about the
// point clicked, so with the 256 x 256 grid the Airy disc grows from a dot;
// both presses of a double click count. The relief is drawn from every
// other sample while its facets would be a few pixels, from every sample once
// a zoom makes them wide enough.
TEST_F(DiffractionPsfWindow, MouseClicksZoomTheMapAndTheSurface) {
    test::CommitMirror("-1000", -1, "50");
    main.resize(1280, 900);
    FrmDiffPSF* w = open();
    ASSERT_NE(w, nullptr);
    find<QRadioButton>(w, "Option10")->click(); // 256x256
    test::Click(w, "Command1");
    ASSERT_NE(w->result(), nullptr);
    ASSERT_EQ(w->result()->pupilRows, 256);
    QApplication::processEvents();
    QWindow* screen = main.windowHandle();
    ASSERT_NE(screen, nullptr);
    auto click = [&](DrawingSurface* picture, QPointF at, Qt::MouseButton button,
                     bool twice = false) {
        const QPoint pixel = picture->ToPixels(at.x(), at.y()).toPoint();
        const QPoint onWindow = picture->mapTo(&main, pixel);
        ASSERT_EQ(main.childAt(onWindow), picture) << "something covers the picture";
        if (twice)
            QTest::mouseDClick(screen, button, {}, onWindow);
        else
            QTest::mouseClick(screen, button, {}, onWindow);
        QApplication::processEvents();
    };
    // Bright pixels of the map: the Airy disc's core.
    auto bright = [&] {
        const QImage img = w->map()->image();
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += qGray(img.pixel(x, y)) > 128;
        return n;
    };
    const int dot = bright();
    EXPECT_GT(dot, 0);
    const QPointF peak(128.5, 128.5);
    const struct {
        int clicks;
        double half;
    } steps[] = {{1, 256}, {2, 128}, {3, 256 / 3.0}, {4, 64}};
    for (const auto& step : steps) {
        click(w->map(), peak, Qt::LeftButton);
        EXPECT_EQ(w->mapZoom(), step.clicks);
        EXPECT_NEAR(w->map()->ScaleWidth(), 2 * step.half, 1e-9) << step.clicks;
        EXPECT_NEAR(w->map()->ScaleLeft(), peak.x() - step.half, 2) << step.clicks;
    }
    EXPECT_GT(bright(), 3 * dot) << "four clicks magnify the disc twice";
    click(w->map(), peak, Qt::LeftButton, true);
    EXPECT_EQ(w->mapZoom(), 6) << "both presses of a double click count";
    EXPECT_NEAR(w->map()->ScaleWidth(), 2 * 256 / 6.0, 0.01);
    test::SaveScreenshot(w, QStringLiteral("FrmDiffPSF_paraboloid_256_zoomed"));
    click(w->map(), peak, Qt::RightButton);
    EXPECT_EQ(w->mapZoom(), 0);
    EXPECT_NEAR(w->map()->ScaleWidth(), 255, 1e-9);

    // The surface: every other sample at the first view and at 1.5x, where
    // the tilted base's rows would still lie about a pixel apart at every
    // sample; every sample at 2.25x.
    EXPECT_EQ(w->surfaceStep(), 2);
    click(w->surfaceView(), QPointF(0, -10), Qt::LeftButton);
    EXPECT_FLOAT_EQ(w->surfaceZoom(), 1.5f);
    EXPECT_NEAR(w->surfaceView()->ScaleWidth(), 2 * 256 / 4 / 1.5, 1e-4);
    EXPECT_EQ(w->surfaceStep(), 2);
    click(w->surfaceView(), QPointF(0, -10), Qt::LeftButton);
    EXPECT_FLOAT_EQ(w->surfaceZoom(), 2.25f);
    EXPECT_NEAR(w->surfaceView()->ScaleWidth(), 2 * 256 / 4 / 2.25, 1e-4);
    EXPECT_EQ(w->surfaceStep(), 1);
}

// Counts the paints a widget gets.
struct PaintCount : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        paints += e->type() == QEvent::Paint;
        return false;
    }
};

// A drag of the window's edge, step by step: each step paints each picture
// once, with the paint the layout brings (none drawn at once in between),
// and the relief drawn at the new size is the one drawn afresh there.
TEST_F(DiffractionPsfWindow, EachResizeStepPaintsEachPictureOnce) {
    test::CommitCookeTriplet();
    main.resize(1440, 810);
    FrmDiffPSF* w = open();
    ASSERT_NE(w, nullptr);
    test::Click(w, "Command1");
    ASSERT_NE(w->result(), nullptr);
    QApplication::processEvents();
    QMdiSubWindow* frame = test::Frame(w);
    frame->move(0, 0);
    QApplication::processEvents();
    const QSize designed = frame->size();
    const QSize full = main.mdiArea()->viewport()->size();
    ASSERT_LT(designed.width(), full.width());
    PaintCount counts[3];
    DrawingSurface* pictures[3] = {w->surfaceView(), w->map(), w->legend()};
    for (int k = 0; k < 3; ++k)
        pictures[k]->installEventFilter(&counts[k]);
    for (int step = 1; step <= 4; ++step) {
        for (PaintCount& c : counts)
            c.paints = 0;
        frame->resize(designed + (full - designed) * step / 4);
        QApplication::processEvents();
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(counts[k].paints, 1)
                << pictures[k]->objectName().toStdString() << " at step " << step;
    }
    for (int k = 0; k < 3; ++k)
        pictures[k]->removeEventFilter(&counts[k]);
    // A turn of the relief and back draws it anew at this size.
    const QImage grown = w->surfaceView()->image();
    auto* bar = find<QScrollBar>(w, "HScroll1");
    QTest::keyClick(bar, Qt::Key_Right);
    QApplication::processEvents();
    EXPECT_NE(w->surfaceView()->image(), grown) << "the turn shows";
    QTest::keyClick(bar, Qt::Key_Left);
    QApplication::processEvents();
    EXPECT_EQ(w->surfaceView()->image(), grown);
}

// The Newtonian's relief drawn wider than its window's designed size: its
// flat base keeps the grid of facets, light cells between dark outlines,
// not a black area of outlines run together. Runs at 100 %, 150 % and 200 %.
TEST_F(DiffractionPsfWindow, AWidenedReliefKeepsTheGridOnItsBase) {
    FrmDiffPSF* w = computedNewtonian();
    ASSERT_NE(w, nullptr);
    QMdiSubWindow* frame = test::Frame(w);
    DrawingSurface* relief = w->surfaceView();
    // The base: the facets of the relief's outer rows and columns, a sixth
    // of the shown half of the transform in from its edge, where the
    // Newtonian's pattern has faded to nothing.
    const DiffractionPsfResult& r = *w->result();
    const PsfSurfaceCells cells = PsfSurfaceRange(r.size);
    const int band = (cells.hi - cells.lo + 1) / 6;
    auto lightOnBase = [&] {
        const QImage image = relief->image().convertToFormat(QImage::Format_RGB32);
        const double ratio = image.devicePixelRatio();
        int light = 0, all = 0;
        for (const PsfViewCell& f : BuildPsfSurface(r, w->look(), 1)) {
            const bool outer = f.row < cells.lo + band || f.row > cells.hi - band ||
                               f.column < cells.lo + band || f.column > cells.hi - band;
            if (!outer) continue;
            QPolygonF quad;
            for (const auto& c : f.corners)
                quad << relief->ToPixels(c[0], c[1]) * ratio;
            const QRect box = quad.boundingRect().toAlignedRect() & image.rect();
            for (int y = box.top(); y <= box.bottom(); ++y)
                for (int x = box.left(); x <= box.right(); ++x)
                    if (quad.containsPoint(QPointF(x + 0.5, y + 0.5), Qt::OddEvenFill)) {
                        ++all;
                        light += qGray(image.pixel(x, y)) > 160;
                    }
        }
        return all > 0 ? static_cast<double>(light) / all : 0.0;
    };
    const QSize designed = frame->size();
    ASSERT_LT(designed.width(), 1152);
    for (const int width : {designed.width(), 1152}) {
        frame->resize(width, designed.height());
        QApplication::processEvents();
        const double light = lightOnBase();
        EXPECT_GT(light, 0.1) << "at " << width << " px";
        EXPECT_LT(light, 0.9) << "at " << width << " px";
    }
}

// The Newtonian's relief in a window smaller than designed, which shows its
// two scroll bars, made wider step by step until it no longer scrolls across:
// the square between the bars shows the window's own background at every
// step, never the relief or the white picture below it. Runs at 100 %,
// 150 % and 200 %.
TEST_F(DiffractionPsfWindow, TheCornerBetweenTheScrollBarsStaysClear) {
    FrmDiffPSF* w = computedNewtonian();
    ASSERT_NE(w, nullptr);
    QMdiSubWindow* frame = test::Frame(w);
    QWidget* body = w->surfaceView()->parentWidget();
    const QRgb background = body->palette().color(QPalette::Window).rgb();
    const QSize designed = frame->size();
    int corners = 0;
    for (int wider = -120; wider <= 120; wider += 20) {
        frame->resize(designed.width() + wider, designed.height() - 100);
        QApplication::processEvents();
        QScrollBar* across = FormScrollBar(body, Qt::Horizontal);
        QScrollBar* down = FormScrollBar(body, Qt::Vertical);
        if (!across || !down || !across->isVisible() || !down->isVisible()) continue;
        ++corners;
        const QRect corner(down->x(), across->y(), down->width(), across->height());
        ASSERT_EQ(corner.bottomRight(), body->rect().bottomRight());
        QImage shown = w->grab(QRect(body->mapTo(w, corner.topLeft()), corner.size()))
                           .toImage()
                           .convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(test::CountPixels(shown, background), shown.width() * shown.height())
            << "at " << designed.width() + wider << " px the corner shows what lies below it";
    }
    EXPECT_GE(corners, 3) << "the window showed both bars at too few widths";
}

TEST_F(DiffractionPsfWindow, TripletAtFullField) {
    test::CommitCookeTriplet();
    main.resize(1280, 900);
    FrmDiffPSF* w = open(false);
    ASSERT_NE(w, nullptr);
    find<QComboBox>(w, "ComboField")->setCurrentIndex(1);
    find<QRadioButton>(w, "Option9")->click(); // 128x128
    find<QComboBox>(w, "Combo1")->setCurrentIndex(1);
    test::Click(w, "Command1");
    ASSERT_NE(w->result(), nullptr) << test::ControlText(w, "LblStatus").toStdString();
    EXPECT_EQ(w->result()->pupilRows, 128);
    EXPECT_LT(w->result()->strehl, 0.9);
    EXPECT_GT(drawn(w->map()), 0);
    test::SaveScreenshot(w, QStringLiteral("FrmDiffPSF_cooke_full_field"));
}

TEST_F(DiffractionPsfWindow, AutoFocusWritesFourDecimalsAndUpdates) {
    test::CommitMirror("-1000", 0, "50");
    FrmDiffPSF* w = open();
    test::Click(w, "Cmdautofocus");
    ASSERT_NE(w->result(), nullptr) << test::ControlText(w, "LblStatus").toStdString();
    const QString bfl = test::ControlText(w, "Text1");
    // Toward the mirror by 2 W040 / NA^2 = 0.3125 mm.
    EXPECT_NEAR(bfl.toDouble(), -500 + 0.3125, 0.005);
    EXPECT_EQ(bfl.size() - bfl.indexOf('.') - 1, 4) << bfl.toStdString();
    // f/10 sphere: 2.7 waves of W040, a Strehl ratio of about 0.2 at best focus.
    EXPECT_GT(w->result()->strehl, 0.1);

    // A focusing that fails keeps the box and the pictures and says why.
    const QImage map = w->map()->image();
    find<QLineEdit>(w, "Text1")->setText("41.5");
    for (int i = 1; i <= TheDesign().SurfaceCount; ++i)
        TheDesign().setIndex(1, i, 0);
    test::Click(w, "Cmdautofocus");
    EXPECT_EQ(test::ControlText(w, "Text1"), "41.5");
    EXPECT_FALSE(test::ControlText(w, "LblStatus").isEmpty());
    EXPECT_EQ(w->map()->image(), map);
}

// "ERROR!" and the last good pictures stay; the bar is hidden.
TEST_F(DiffractionPsfWindow, AFailedUpdateKeepsThePictures) {
    test::CommitCookeTriplet();
    FrmDiffPSF* w = open();
    test::Click(w, "Command1");
    ASSERT_NE(w->result(), nullptr);
    const QImage map = w->map()->image(), surface = w->surfaceView()->image();
    const std::vector<double> shown = w->result()->intensity;
    TheSheet().Txtangolo.setText("80");
    find<QComboBox>(w, "ComboField")->setCurrentIndex(1);
    {
        test::ScriptedBoxes boxes;
        boxes.answer(MsgResult::Ok);
        test::Click(w, "Command1");
        ASSERT_EQ(boxes.seen().size(), 1u);
        EXPECT_EQ(boxes.seen().front().prompt, "ERROR!");
    }
    EXPECT_FALSE(find<QProgressBar>(w, "ProgressBar1")->isVisible());
    EXPECT_EQ(w->map()->image(), map);
    EXPECT_EQ(w->surfaceView()->image(), surface);
    ASSERT_NE(w->result(), nullptr);
    EXPECT_EQ(w->result()->intensity, shown);
    EXPECT_FALSE(test::ControlText(w, "LblStatus").isEmpty());
    // The pictures of the last good update still zoom.
    QTest::mouseClick(w->map(), Qt::LeftButton);
    EXPECT_EQ(w->mapZoom(), 1);
}

TEST_F(DiffractionPsfWindow, PrintsSavesAndShowsItsHelp) {
    test::CommitCookeTriplet();
    FrmDiffPSF* w = open();
    test::Click(w, "Command1");
    const QImage saved = test::PrintAndSave(w->menuBar()->findChild<QAction*>("Print"),
                                            w->menuBar()->findChild<QAction*>("SaveImage"));
    EXPECT_GE(saved.width(), w->width());
    test::ScriptedBoxes boxes;
    boxes.answer(MsgResult::Ok);
    w->menuBar()->findChild<QAction*>("Help")->trigger();
    ASSERT_EQ(boxes.seen().size(), 1u);
    const BoxRequest& help = boxes.seen().front();
    EXPECT_EQ(help.title, "Diffraction PSF");
    EXPECT_EQ(help.icon, MsgIcon::Information);
    EXPECT_EQ(help.prompt.split('\n').size(), 11);
    EXPECT_TRUE(help.prompt.startsWith("This analisys computes the diffraction"));
}

// The relief stands at the image's own peak at every grid where the peak
// falls between the lattice's cells: the window's peak ratio, and the
// height of the relief it draws seen edge on, against a finely padded
// transform of the wavefront it was formed from.
TEST_F(DiffractionPsfWindow, TheReliefStandsAtTheImagesPeakAtEveryGrid) {
    main.resize(1280, 900);
    for (const test::PeakCase& c : test::kPeakCases) {
        main.CloseChildWindows();
        QApplication::processEvents();
        test::OpenExample(main, c.example);
        if (c.fieldY != 0) TheSheet().Txtangolo.setText(PlainDouble(c.fieldY));
        TheDesign().DecenterY[3] = static_cast<float>(c.decenterY);
        ASSERT_TRUE(TheSheet().cmdupdate_Click()) << c.example;
        FrmDiffPSF* w = open();
        ASSERT_NE(w, nullptr);
        find<QComboBox>(w, "ComboField")->setCurrentIndex(c.fieldY != 0 ? 1 : 0);
        for (const char* bar : {"HScroll1", "HScroll2", "HScroll3"})
            find<QScrollBar>(w, bar)->setValue(0);
        const char* options[4] = {"Option7", "Option8", "Option9", "Option10"};
        for (int k = 0; k < 4; ++k) {
            const std::string name = std::string(c.example) + " " + options[k];
            find<QRadioButton>(w, options[k])->click();
            test::Click(w, "Command1");
            ASSERT_NE(w->result(), nullptr) << name;
            const DiffractionPsfResult& r = *w->result();
            EXPECT_EQ(r.pupilRows, 32 << k) << name;
            // The same wavefront, sampled as the window samples it.
            DiffractionPsfSettings s;
            s.halfCount = 16 << k;
            s.imageDistance = Val(test::ControlText(w, "Text1").toStdString());
            s.fullField = c.fieldY != 0;
            s.fieldYDegrees = c.fieldY;
            DiffractionPsfScratch scratch;
            const DiffractionPsfResult same = ComputeDiffractionPsf(TheDesign(), s, scratch);
            ASSERT_EQ(same.intensity, r.intensity) << name;
            const double fine = test::FinePeakRatio(scratch.sample, TheDesign().EntranceBeamRadius);
            EXPECT_NEAR(r.strehl / fine, 1, test::kPeakTolerance) << name << ": " << fine;
            // Seen edge on, the relief's highest corner stands the peak
            // ratio of a quarter of the transform up.
            double height = 0;
            for (const PsfViewCell& f : BuildPsfSurface(r, w->look()))
                for (const auto& corner : f.corners)
                    height = std::max(height, -corner[1]);
            EXPECT_NEAR(height / (r.size / 4.0) / fine, 1, test::kPeakTolerance) << name;
        }
    }
}

} // namespace
} // namespace voran
