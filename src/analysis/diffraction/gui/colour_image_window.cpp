#include "analysis/diffraction/gui/colour_image_window.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>

#include "analysis/diffraction/gui/diffraction_frame.h"
#include "analysis/wavefront/gui/cell_picture.h"
#include "common/number_text.h"
#include "model/lens_data_sheet.h"
#include "model/medium_index.h"
#include "model/sheet_rows.h"
#include "platform/controls.h"
#include "platform/drawing_surface.h"
#include "platform/message_box.h"
#include "platform/shapes.h"

namespace voran {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

const QString kZoomRefused = QStringLiteral("Zoom must be a number other than 0");

WavefrontFrame VisualPsfFrame() {
    WavefrontFrame f;
    f.frame = DiffractionFrame(DiffractionFrameRow::VisualPsf);
    f.frame.picture = PictureShape::Square;
    f.widthTwips = 8300;
    f.heightTwips = 6250;
    f.options = false;
    f.refBflCaption = QStringLiteral("Reference BFL");
    f.designLabel = "Label15";
    f.autoFocusName = "Cmdautofocus";
    f.autoFocusCaption = QStringLiteral("Auto-Focus (Min.on-axis RMS)");
    f.autoFocusSlotOne = true;
    return f;
}

// Moves a control of the frame into `parent` at (left, top, width, height) twips.
void Move(QWidget* w, QWidget* parent, const QString& name, double l, double t, double width,
          double height) {
    w->setObjectName(name);
    w->setParent(parent);
    PlaceTwips(w, l, t, width, height);
    w->show();
}

QProgressBar* MakeBar(QWidget* parent, const QString& name, double l, double t, double w,
                      double h) {
    auto* bar = MakeControl<QProgressBar>(parent, name, l, t, w, h);
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(false);
    bar->hide();
    return bar;
}

} // namespace

FrmVisualPSF::FrmVisualPSF(LensDataSheet& sheet, QWidget* parent)
    : WavefrontWindow(sheet, QStringLiteral("FrmVisualPSF"),
                      QStringLiteral("Simulated Color Diffraction Image"), VisualPsfFrame(),
                      parent) {
    QWidget* b = body();
    const Design& d = design();

    auto* note = MakeCaption(b, QStringLiteral("Label8"),
                             QStringLiteral("This analysis performs a simulation of what the image "
                                            "will look like visually. (not valid for reflective "
                                            "optics)"),
                             120, 60, 3480, 900);
    note->setWordWrap(true);

    // The settings: field, focus and zoom.
    auto* settings = MakeControl<QGroupBox>(b, QStringLiteral("Frame3"), 120, 1000, 2895, 2805);
    MakeCaption(settings, QStringLiteral("Label4"), QStringLiteral("Field  Selection"), 120, 285,
                1935, 255);
    ComboField_ =
        MakeControl<QComboBox>(settings, QStringLiteral("ComboField"), 240, 600, 2175, 315);
    ComboField_->addItems({QStringLiteral("On-Axis"), QStringLiteral("Full-Field")});
    ComboField_->setCurrentIndex(0);
    Move(refBflCaption(), settings, QStringLiteral("Label2"), 120, 1200, 1395, 255);
    Move(referenceBflLabel(), settings, QStringLiteral("Label3"), 1560, 1200, 1215, 255);
    actualBflCaption()->setText(QStringLiteral("Actual  B.F.L."));
    Move(actualBflCaption(), settings, QStringLiteral("Label1"), 60, 1560, 1455, 255);
    Move(actualBflBox(), settings, QStringLiteral("Text1"), 1560, 1560, 1215, 285);
    curvRadiusCaption()->setText(QStringLiteral("Field Curv.Rad."));
    Move(curvRadiusCaption(), settings, QStringLiteral("Label25"), 60, 1920, 1455, 255);
    Move(curvRadiusBox(), settings, QStringLiteral("Text2"), 1560, 1920, 1215, 285);
    MakeCaption(settings, QStringLiteral("Label9"), QStringLiteral("Zoom"), 60, 2400, 1455, 255);
    TxtZoom_ = MakeControl<QLineEdit>(settings, QStringLiteral("TxtZoom"), 1560, 2400, 615, 285);
    TxtZoom_->setText(QStringLiteral("1"));
    selectAllOnFocus(TxtZoom_);

    // The commands, each in its frame.
    Command1_ = MakeControl<QPushButton>(b, QStringLiteral("Command1"), 270, 4080, 2655, 495);
    Command1_->setText(QStringLiteral("UPDATE"));
    connect(Command1_, &QPushButton::clicked, this, &FrmVisualPSF::Command1_Click);
    MakeControl<Shape>(b, QStringLiteral("Shape1"), 225, 4020, 2760, 600);
    PlaceTwips(autoFocusButton(), 285, 4710, 2655, 495);
    MakeControl<Shape>(b, QStringLiteral("Shape2"), 225, 4680, 2760, 585);

    // The picture under the design's name, the progress under the picture;
    // the cause of a failure shows where the progress was.
    PlaceTwips(designNameLabel(), 3720, 0, 4005, 345);
    Picture1_ = MakeControl<DrawingSurface>(b, QStringLiteral("Picture1"), 3720, 360, 4335, 4335);
    Picture1_->setBackColor(Qt::black);
    setFramePicture(Picture1_);
    ProgressBar1_ = MakeBar(b, QStringLiteral("ProgressBar1"), 3720, 4800, 4335, 165);
    ProgressBar2_ = MakeBar(b, QStringLiteral("ProgressBar2"), 3720, 5040, 2775, 150);
    Label6_ =
        MakeCaption(b, QStringLiteral("Label6"), QStringLiteral("work"), 6600, 5010, 615, 180);
    Label7_ = MakeCaption(b, QStringLiteral("Label7"), QString(), 7320, 5025, 735, 180);
    Label6_->hide();
    Label7_->hide();
    // Three lines: a pass formed on a finer grid says which, and how much
    // of its light the picture holds.
    PlaceTwips(statusLine(), 3720, 4740, 4335, 720);
    // Its own grid, and the finer ones a pass too large for it is formed on.
    setGridChoices({{"64x64", 2 * kColourPupilHalfCount},
                    {"128x128", 4 * kColourPupilHalfCount},
                    {"256x256", kFinestPupilRows}});

    // Load: the focus at the reference, on axis; nothing is computed.
    followReferenceFocus(d, actualBflBox(), ZeroFocus::Vertex);
    showReferenceFocus(referenceBflLabel(), {FocusText::Fixed, 3});
    fillReferenceFocus({FocusText::Fixed, 4});
    curvRadiusBox()->setText(QStringLiteral("0"));
    designNameLabel()->setText(Q(d.DesignFileName));
}

void FrmVisualPSF::Command1_Click() { RunColourImage(); }

void FrmVisualPSF::Cmdautofocus_Click() { AutoFocus_Click(); }

// The name follows the design; the typed focus stays.
void FrmVisualPSF::Form_Activate() { designNameLabel()->setText(Q(design().DesignFileName)); }

void FrmVisualPSF::Form_Resize() {
    if (result_) DrawColourImage();
}

ColourImageSettings FrmVisualPSF::settings() const {
    ColourImageSettings s;
    s.imageDistance = actualBfl();
    s.imageRadius = curvRadius();
    if (ComboField_->currentIndex() != 0) {
        const FieldAngles a = ReadFieldAngles(sheet());
        s.fullField = true;
        s.fieldYDegrees = a.y;
        s.fieldXDegrees = a.x;
    }
    return s;
}

void FrmVisualPSF::showProgress(int passesDone) {
    const int percent = 25 * passesDone;
    ProgressBar1_->setValue(percent);
    ProgressBar2_->setValue(percent);
    Label7_->setText(QString::number(percent) + QStringLiteral(" %"));
    Label6_->show();
    Label7_->show();
    for (QWidget* w : {static_cast<QWidget*>(ProgressBar1_), static_cast<QWidget*>(ProgressBar2_),
                       static_cast<QWidget*>(Label6_), static_cast<QWidget*>(Label7_)})
        w->repaint();
}

void FrmVisualPSF::RunColourImage() {
    // A zoom that cannot be drawn is refused before the long part.
    ColourImageView view;
    try {
        view = ColourImageViewFor(Val(TxtZoom_->text().toStdString()));
    } catch (const std::exception&) {
        showStatus(kZoomRefused);
        MsgBox(kZoomRefused);
        return;
    }
    // Everything is computed before the picture is touched, so a failure
    // leaves the last image as it was.
    std::optional<ColourImageResult> fresh;
    showStatus(QString()); // the progress shows where the status line is
    for (QProgressBar* bar : {ProgressBar1_, ProgressBar2_}) {
        bar->setValue(0);
        bar->show();
        bar->repaint();
    }
    const auto hideProgress = [this] {
        for (QWidget* w :
             {static_cast<QWidget*>(ProgressBar1_), static_cast<QWidget*>(ProgressBar2_),
              static_cast<QWidget*>(Label6_), static_cast<QWidget*>(Label7_)})
            w->hide();
    };
    try {
        ColourImageSettings s = settings();
        s.progress = [this](int passes) { showProgress(passes); };
        fresh = ComputeColourImage(design(), s, scratch_);
    } catch (const DirectWavelengthsError& e) {
        hideProgress();
        showStatus(QStringLiteral("Image not computed: a typed-index medium needs three "
                                  "wavelengths (surface %1)")
                       .arg(e.surface()));
        MsgBox(QString::fromUtf8(e.what()));
        return;
    } catch (const std::exception& e) {
        hideProgress();
        showNotComputed(QStringLiteral("Image"), e, {}, FailureBox::Error);
        return;
    }
    hideProgress();
    clearStatus();
    result_ = std::move(fresh);
    // The note names the finest grid a pass took and the least light kept.
    int formed = 0;
    double kept = 1;
    for (const ColourPassResult& p : result_->passes) {
        formed = std::max(formed, p.formedRows);
        kept = std::min(kept, p.shareKept);
    }
    showGridUsed(2 * kColourPupilHalfCount, formed, kept);
    view_ = view;
    DrawColourImage();
}

// One cell per transform sample, column along x and row along y, over the
// view's user scale; the pixels are set at once, not cell by cell.
void FrmVisualPSF::DrawColourImage() {
    DrawingSurface& p = *Picture1_;
    p.Cls();
    p.Scale(view_.left, view_.top, view_.right, view_.bottom);
    constexpr int n = ColourImageResult::kSize;
    PaintCells(&p, n, result_->rgb, 0, 0, n, n);
    p.Refresh();
}

} // namespace voran
