/*
 * Shows a design's cross-section with its ray fans and keeps it in step with the controls. Work
 * runs in two stages: UpdatePlot builds the geometry from the sheet and sets the full view, then
 * DrawLayout builds the drawing for the current view and paints it. The background box and the
 * scroll bars call only DrawLayout and so keep a zoom, while the check boxes, Update and UNZOOM go
 * through UpdatePlot and end it. The zoom controller is given the same view and redraws through
 * DrawLayout too.
 */
#include "analysis/layout/gui/layout_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

#include "analysis/layout/gui/layout_painter.h"
#include "analysis/layout/gui/zoom_controller.h"
#include "common/number_text.h"
#include "model/lens_data_sheet.h"
#include "model/sheet_rows.h"
#include "platform/controls.h"
#include "platform/drawing_surface.h"
#include "platform/scroll_bar.h"

namespace voran {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

AnalysisFrame LayoutFrame() {
    AnalysisFrame f;
    // An Own command does nothing by itself here: the constructor attaches its action with
    // onCommand under this same name.
    f.menu = {{"MnuUpdate", "&Update", FrameCommand::Own},
              {"Exit", "&Exit", FrameCommand::Exit},
              {"Print", "&Print", FrameCommand::Print},
              {"SaveImage", "&Save as bmp file", FrameCommand::Save},
              {"Help", "&Help", FrameCommand::Help}};
    f.print = FramePrint::Plain;
    f.picture = PictureShape::TwiceAsWide;
    return f;
}

QLabel* Value(QWidget* parent, const char* name, double l, double t, double w) {
    return MakeValueLabel(parent, name, l, t, w);
}

QScrollBar* HScroll(QWidget* parent, const char* name, double l, double t, int max, int value) {
    return MakeScrollBar(parent, name, l, t, 3000, 255, {0, max, value});
}

} // namespace

Frmlayout::Frmlayout(LensDataSheet& sheet, QWidget* parent)
    : AnalysisWindow(QStringLiteral("Frmlayout"), QStringLiteral("2D- LAYOUT"), LayoutFrame(),
                     parent),
      sheet_(sheet) {
    QWidget* b = body();
    setSizeTwips(11830, 7300);
    Picture1_ = MakeControl<DrawingSurface>(b, "Picture1", 60, 60, 8400, 4200);
    setFramePicture(Picture1_);

    // Settings at the right.
    const double x = 8640;
    MakeCaption(b, "Label1", QStringLiteral("BackColor"), x, 60, 1500, 240);
    Combo1_ = MakeControl<QComboBox>(b, "Combo1", x, 310, 1500, 300);
    Combo1_->addItems({QStringLiteral("White"), QStringLiteral("Black"), QStringLiteral("Grey")});
    MakeCaption(b, "Label18", QStringLiteral("Rays number"), x, 740, 1500, 240);
    Label14_ = Value(b, "Label14", x + 1600, 730, 900);
    // Starts at 2, which the label beside it shows as 5 rays.
    HScroll4_ = HScroll(b, "HScroll4", x, 1010, 30, 2);
    Label12_ = MakeCaption(b, "Label12", QStringLiteral("Field Angle"), x, 1400, 1500, 240);
    Label13_ = Value(b, "Label13", x + 1600, 1390, 1400);
    HScroll5_ = HScroll(b, "HScroll5", x, 1670, 10, 0);
    CheckVIGN_ = MakeControl<QCheckBox>(b, "CheckVIGN", x, 2080, 3000, 300);
    CheckVIGN_->setText(QStringLiteral("Plot Vignetted Rays"));
    CheckFullField_ = MakeControl<QCheckBox>(b, "CheckFullField", x, 2440, 3000, 300);
    CheckFullField_->setText(QStringLiteral("Plot both Half-Fields"));
    CmdZoomOut_ = MakeControl<QPushButton>(b, "CmdZoomOut", x, 2900, 1450, 420);
    CmdZoomOut_->setText(QStringLiteral("Zoom Out"));
    Command3_ = MakeControl<QPushButton>(b, "Command3", x + 1550, 2900, 1450, 420);
    Command3_->setText(QStringLiteral("UNZOOM"));
    // Rays the drawing could not trace, said rather than hidden.
    LblRayFailures_ = MakeControl<QLabel>(b, "LblRayFailures", x, 3450, 3000, 800);
    LblRayFailures_->setWordWrap(true);
    LblRayFailures_->setAlignment(Qt::AlignTop | Qt::AlignLeft);

    // The design's figures under the picture.
    auto* frame = MakeControl<QFrame>(b, "Frame1", 60, 4380, 8400, 2820);
    frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    MakeCaption(frame, "Label8", QStringLiteral("Focal Length"), 120, 90, 1500, 240);
    Label16_ = Value(frame, "Label16", 1700, 80, 1500);
    auto* track = MakeCaption(frame, "Label7", QStringLiteral("Total Track"), 3500, 90, 1500, 240);
    // The Italian text says that the track runs to the focal plane if the focus lies outside.
    track->setToolTip(QStringLiteral("fino al piano focale se il fuoco è esterno"));
    Lbllunghmassima_ = Value(frame, "Lbllunghmassima", 5100, 80, 1500);
    Label10_ = MakeControl<QLabel>(frame, "Label10", 120, 480, 8160, 1800);
    Label10_->setWordWrap(true);
    Label10_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    Label11_ = MakeControl<QLabel>(frame, "Label11", 120, 2380, 8160, 300);

    // The last callback is true while Black, item 1 of Combo1, is chosen; it reads the box at each
    // call, so a later change of background is seen.
    zoom_ = new ZoomController(
        Picture1_, this, view_, [this] { DrawLayout(); },
        {QStringLiteral("2D-Layout   "), [this] { return Combo1_->currentIndex() == 1; }});

    onCommand("MnuUpdate", [this] { MnuUpdate_Click(); });
    connect(Combo1_, &QComboBox::currentIndexChanged, this, [this] { DrawLayout(); });
    connect(HScroll4_, &QScrollBar::valueChanged, this, [this] {
        showRayCount();
        DrawLayout();
    });
    // The label uses the same bar value that settings() passes on as fieldReduction, so it names
    // the field of the beams being drawn.
    connect(HScroll5_, &QScrollBar::valueChanged, this, [this](int v) {
        Label13_->setText(Q(StrDouble(BeamField(fullField(), v))));
        DrawLayout();
    });
    // `clicked` is not sent when code calls setChecked, so only a click rebuilds the plot.
    connect(CheckVIGN_, &QCheckBox::clicked, this, [this] { UpdatePlot(); });
    connect(CheckFullField_, &QCheckBox::clicked, this, [this] { UpdatePlot(); });
    connect(CmdZoomOut_, &QPushButton::clicked, this, &Frmlayout::CmdZoomOut_Click);
    connect(Command3_, &QPushButton::clicked, this, &Frmlayout::Command3_Click);

    // Load: a white background; the activation draws.
    Combo1_->setCurrentIndex(0);
    showRayCount();
    // A new size traces the current design again in the full view, a zoom
    // ended; the design's figures and the field of the beams drawn are shown
    // with it.
    computeAtEachSize([this] {
        Label13_->setText(Q(StrDouble(BeamField(fullField(), HScroll5_->value()))));
        showDesignFigures();
        UpdatePlot();
    });
}

void Frmlayout::showRayCount() {
    const int v = HScroll4_->value();
    // v rays on each side of the middle one: 2 gives 5 and 30 gives 61. At 0 the formula would
    // give 1, so that case is written out.
    Label14_->setText(v == 0 ? QStringLiteral("0") : QString::number(2 * v + 1));
}

double Frmlayout::fullField() const {
    const Design& d = sheet_.design();
    // A distance of 0 marks a design whose field is an angle; with any other distance the field is
    // the object's height. Form_Activate words Label12 by the same test, and the two must agree.
    return d.ObjectDistance == 0 ? ReadFieldAngles(sheet_).y : d.ObjectHeight;
}

void Frmlayout::showFullField() { Label13_->setText(Q(StrDouble(fullField()))); }

// The total track is not set here because it comes out of the drawing; DrawLayout fills it in.
void Frmlayout::showDesignFigures() {
    const Design& d = sheet_.design();
    Label10_->setText(Q(sheet_.Txtcaratteristiche.text()));
    Label11_->setText(Q(d.DesignFileName));
    Label16_->setText(Q(FixedText(d.FocalLength, 3)));
}

void Frmlayout::Form_Activate() {
    showFullField();
    Label12_->setText(sheet_.design().ObjectDistance == 0 ? QStringLiteral("Field Angle")
                                                          : QStringLiteral("Obj. Height"));
    showDesignFigures();
    // Sends valueChanged only if the bar stood elsewhere, which is why the full field is also
    // shown directly above. The handler may then draw once with the old geometry, and UpdatePlot
    // below replaces that.
    HScroll5_->setValue(0);
    // The count of the rays drawn, also when the user moved the scroll bar before.
    showRayCount();
    UpdatePlot();
}

void Frmlayout::MnuUpdate_Click() {
    showFullField();
    showDesignFigures();
    UpdatePlot();
}

// Unzooming is a full rebuild, so it also picks up changes made to the design since the last one.
void Frmlayout::Command3_Click() { UpdatePlot(); }

void Frmlayout::CmdZoomOut_Click() { zoom_->ZoomOutView(); }

LayoutSettings Frmlayout::settings() const {
    LayoutSettings s;
    // The item's position is itself the setting (0 White, 1 Black, 2 Grey), so the order of the
    // items in Combo1 must not change alone.
    s.background = Combo1_->currentIndex();
    s.raysPerHalfBeam = HScroll4_->value();
    s.fieldReduction = HScroll5_->value();
    s.fieldAngleY = ReadFieldAngles(sheet_).y;
    s.plotVignetted = CheckVIGN_->isChecked();
    s.bothHalfFields = CheckFullField_->isChecked();
    return s;
}

void Frmlayout::UpdatePlot() {
    try {
        // The image plane goes where the design focuses; the design keeps its thickness.
        const Design& d = sheet_.design();
        geometry_ = BuildGeometry(d, d.ReferenceBfl);
        view_ = FullView(geometry_);
        // Set only after both steps above: if either throws, geometry and view may not belong
        // together, and the flag must not say they do.
        hasGeometry_ = true;
    } catch (const std::exception&) {
        // The old picture stays on the screen, but the scroll bars and the zoom no longer redraw
        // it until an UpdatePlot succeeds. The window is not marked up to date either.
        hasGeometry_ = false;
        return;
    }
    markUpToDate();
    DrawLayout();
}

void Frmlayout::DrawLayout() {
    if (!hasGeometry_) return; // the background choice on loading, before any geometry
    // The qualified name picks the engine's free function; a bare DrawLayout would find this
    // method instead. The drawing is complete in drawing_ before any of it is painted.
    try {
        ::voran::DrawLayout(sheet_.design(), geometry_, view_, settings(), drawing_);
        PaintLayoutPicture(*Picture1_, drawing_);
    } catch (const std::exception&) {
        return; // the picture keeps what it showed
    }
    // Reached only after a successful paint, so the track and the messages belong to the picture
    // on the screen.
    Lbllunghmassima_->setText(Q(drawing_.totalTrack));
    QString failures;
    if (drawing_.raysFailed > 0)
        failures = drawing_.raysFailed == 1
                       ? QStringLiteral("1 ray missed a surface and is drawn only to it.")
                       : QStringLiteral("%1 rays missed a surface and are drawn only to it.")
                             .arg(drawing_.raysFailed);
    // The space joins the two sentences only when there is a first one. With both counts at 0 the
    // text stays empty and clears an earlier message.
    if (drawing_.profilesCut > 0)
        failures +=
            (failures.isEmpty() ? QString() : QStringLiteral(" ")) +
            QStringLiteral("%1 surface(s) wider than their sphere.").arg(drawing_.profilesCut);
    LblRayFailures_->setText(failures);
}

} // namespace voran
