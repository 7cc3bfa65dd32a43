// The wavefront window's 3-D surface: its rotation bars, relief slider,
// back colour and zoom, and the redraw that paints the map and the surface
// from the wavefront the last update kept.
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>

#include "analysis/gui/facet_painter.h"
#include "analysis/wavefront/gui/wavefront_map_window.h"
#include "analysis/wavefront/wavefront_surface.h"
#include "platform/controls.h"
#include "platform/drawing_surface.h"

namespace voran {

namespace {

// A turn in degrees: 360 at the left end, 0 at the right. The picture is
// redrawn when the value is set, not while the thumb is dragged.
QScrollBar* RotationBar(QWidget* parent, const char* name, double l, double t, double w,
                        int start) {
    auto* bar = MakeControl<QScrollBar>(parent, QString::fromLatin1(name), l, t, w, 255);
    bar->setOrientation(Qt::Horizontal);
    bar->setRange(0, 360);
    bar->setInvertedAppearance(true);
    bar->setInvertedControls(false);
    bar->setSingleStep(5);
    bar->setPageStep(10);
    bar->setValue(start);
    bar->setTracking(false);
    return bar;
}

} // namespace

void FrmWFront::buildSurfaceView(QWidget* b) {
    const double x = 8650, w = 11780 - x, bar = 1080;
    MakeCaption(b, QStringLiteral("LblZoomIn"), QStringLiteral("Zoom-In: Left  Mouse  Click "), x,
                4950, w, 240);
    MakeCaption(b, QStringLiteral("LblZoomOut"), QStringLiteral("Zoom-Out: Right  Mouse  Click "),
                x, 5190, w, 240);
    struct Turn {
        const char *bar, *caption, *text;
        int start;
    };
    const Turn turns[3] = {{"HScroll1", "LblXRotation", "X-rotation", 40},
                           {"HScroll2", "LblYRotation", "Y-rotation", 30},
                           {"HScroll3", "LblZRotation", "Z-rotation", 10}};
    QScrollBar* bars[3];
    for (std::size_t k = 0; k < 3; ++k) {
        const double y = 5480 + 300 * static_cast<double>(k);
        MakeCaption(b, QString::fromLatin1(turns[k].caption), QString::fromLatin1(turns[k].text), x,
                    y, bar - 30, 255);
        bars[k] = RotationBar(b, turns[k].bar, x + bar, y, w - bar, turns[k].start);
    }
    HScroll1_ = bars[0], HScroll2_ = bars[1], HScroll3_ = bars[2];
    connect(HScroll1_, &QScrollBar::valueChanged, this, &FrmWFront::HScroll1_Change);
    connect(HScroll2_, &QScrollBar::valueChanged, this, &FrmWFront::HScroll2_Change);
    connect(HScroll3_, &QScrollBar::valueChanged, this, &FrmWFront::HScroll3_Change);

    // The relief and the back colour take effect at the next redraw.
    MakeCaption(b, QStringLiteral("LblRelief"), QStringLiteral("Relief"), x, 6420, bar - 30, 255);
    SliderRelief_ = MakeControl<QSlider>(b, QStringLiteral("SliderRelief"), x + bar, 6390, w - bar,
                                         315);
    SliderRelief_->setOrientation(Qt::Horizontal);
    SliderRelief_->setRange(1, 10);
    SliderRelief_->setSingleStep(1);
    SliderRelief_->setPageStep(1);
    SliderRelief_->setValue(3);

    auto* frame = MakeControl<QGroupBox>(b, QStringLiteral("FrameBackColor"), x, 6760, w, 560);
    frame->setTitle(QStringLiteral("BackColor"));
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(6, 0, 6, 0);
    auto* group = new QButtonGroup(frame);
    OptionWhite_ = Named<QRadioButton>(frame, QStringLiteral("OptionWhite"), QStringLiteral("White"));
    OptionBlack_ = Named<QRadioButton>(frame, QStringLiteral("OptionBlack"), QStringLiteral("Black"));
    for (QRadioButton* o : {OptionWhite_, OptionBlack_}) {
        row->addWidget(o);
        group->addButton(o);
    }
    OptionWhite_->setChecked(true);

    connect(Picture1_, &DrawingSurface::MouseDown, this, &FrmWFront::Picture1_MouseDown);
    connect(Picture1_, &DrawingSurface::MouseUp, this, &FrmWFront::Picture1_MouseUp);
}

void FrmWFront::resetSurfaceView() {
    ViewZoomLevel_ = 0;
    ViewGridSide_ = result_.sample.size;
    const double v = ViewGridSide_;
    // The mesh with a narrow margin, a little more room at the top left.
    Picture1_->Scale(-v / 2 - 0.05 * v, -v / 2 - 0.02 * v, v / 2 + 0.03 * v, v / 2 + 0.005 * v);
}

void FrmWFront::DrawSurface() {
    const bool white = OptionWhite_->isChecked();
    const QColor back = white ? QColor(Qt::white) : QColor(Qt::black);
    Picture1_->setBackColor(back); // clears the picture
    if (!shown_) {
        Picture1_->Refresh();
        return;
    }
    PaintWavefrontMap(Picture5_, result_.sample, result_.stats);
    WavefrontSurfaceView view;
    view.xDegrees = HScroll1_->value();
    view.yDegrees = HScroll2_->value();
    view.zDegrees = HScroll3_->value();
    view.relief = SliderRelief_->value();
    BuildWavefrontSurface(result_.sample, result_.stats, view, facets_);
    // A coarse mesh shows its edges in dark grey; a fine one, whose facets
    // are a few pixels wide, shows its colours in the edges instead. On
    // black the mesh is a wire frame whose fill hides what lies behind.
    FacetLook look;
    if (!white)
        look.fill = back;
    else if (ViewGridSide_ <= 64)
        look.outline = QColor(70, 70, 70);
    else
        look.fill = back;
    PaintFacets(*Picture1_, facets_, look);
}

void FrmWFront::Picture1_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, double,
                                   double) {
    if (button == Qt::LeftButton) {
        ViewZoomLevel_ += 2;
        if (ViewZoomLevel_ > 18) ViewZoomLevel_ = 18;
    } else if (button == Qt::RightButton) {
        ViewZoomLevel_ = 0;
    }
}

void FrmWFront::Picture1_MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers, double x,
                                 double y) {
    // Without a mesh there is no span to zoom; the click only redraws.
    if (shown_ && ViewGridSide_ > 0) {
        const double n = ViewGridSide_;
        if (button == Qt::LeftButton) {
            ViewZoomLevel_ += 0.5f;
            const double h = n / ViewZoomLevel_;
            Picture1_->Scale(x - h, y - h, x + h, y + h);
        } else if (button == Qt::RightButton) {
            Picture1_->Scale(-0.65 * n, -0.65 * n, 0.65 * n, 0.65 * n);
        }
    }
    DrawSurface();
}

} // namespace voran
