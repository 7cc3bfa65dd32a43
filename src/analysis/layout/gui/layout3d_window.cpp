/*
 * Shows the design as a rotatable 3D drawing with its focal length and total track. UpdatePlot
 * builds geometry_ and the default view_, then calls DrawLayout, which gathers the controls
 * through settings(), computes drawing_ and paints it. The rotations, lists and ray count call
 * DrawLayout alone and so keep a zoom, while the model buttons, "Plot Vignetted Rays", UN ZOOM,
 * Update and an activation pass through UpdatePlot and end it. DrawLayout does nothing until
 * hasGeometry_ is set.
 */
#include "analysis/layout/gui/layout3d_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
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

AnalysisFrame Layout3DFrame() {
    AnalysisFrame f;
    f.menu = {{"MnuUpdate", "&Update", FrameCommand::Own},
              {"Exit", "&Exit", FrameCommand::Exit},
              {"Print", "&Print", FrameCommand::Print},
              {"SaveImage", "&Save as bmp file", FrameCommand::Save}};
    f.print = FramePrint::Plain;
    f.picture = PictureShape::TwiceAsWide;
    return f;
}

QLabel* Value(QWidget* parent, const char* name, double l, double t, double w) {
    return MakeValueLabel(parent, name, l, t, w);
}

// A rotation scroll bar: 360 at the left end, 0 at the right.
QScrollBar* Rotation(QWidget* parent, const char* name, double l, double t, int value) {
    QScrollBar* s = MakeAngleBar(parent, name, l, t, 3000, 255, 0, 360, value);
    s->setInvertedAppearance(true);
    // Only the look is mirrored: keys and the wheel still raise and lower the angle in the usual
    // sense.
    s->setInvertedControls(false);
    return s;
}

QComboBox* List(QWidget* parent, const char* name, double l, double t, const QStringList& items) {
    auto* c = MakeControl<QComboBox>(parent, name, l, t, 1400, 300);
    c->addItems(items);
    return c;
}

} // namespace

Frmlayout3D::Frmlayout3D(LensDataSheet& sheet, QWidget* parent)
    : AnalysisWindow(QStringLiteral("Frmlayout3D"), QStringLiteral("3D-Layout "), Layout3DFrame(),
                     parent),
      sheet_(sheet) {
    QWidget* b = body();
    setSizeTwips(12000, 7900);
    // Twice as wide as high, to agree with PictureShape::TwiceAsWide in the frame.
    Picture1_ = MakeControl<DrawingSurface>(b, "Picture1", 60, 60, 8400, 4200);
    setFramePicture(Picture1_);

    // The view angles and the ray count under the picture.
    MakeCaption(b, "Label20", QStringLiteral("X-rotation"), 60, 4380, 1500, 240);
    HScrollX_ = Rotation(b, "HScrollX", 60, 4640, 185);
    MakeCaption(b, "Label19", QStringLiteral("Y-rotation"), 3200, 4380, 1500, 240);
    HScrollY_ = Rotation(b, "HScrollY", 3200, 4640, 230);
    MakeCaption(b, "Label15", QStringLiteral("Z-rotation"), 60, 5000, 1500, 240);
    HScrollZ_ = Rotation(b, "HScrollZ", 60, 5260, 170);
    MakeCaption(b, "Label18", QStringLiteral("Ray number"), 3200, 5000, 1500, 240);
    Label14_ = Value(b, "Label14", 4800, 4990, 700);
    HScroll3_ = MakeScrollBar(b, "HScroll3", 3200, 5260, 3000, 255, {0, 30, 1, 1, 3});

    auto* figures = MakeControl<QFrame>(b, "Frame2", 60, 5700, 8400, 1200);
    figures->setFrameStyle(QFrame::Box | QFrame::Plain);
    MakeCaption(figures, "Label8", QStringLiteral("  Focal  Length"), 120, 90, 1500, 240);
    Label16_ = Value(figures, "Label16", 1700, 80, 1500);
    auto* track =
        MakeCaption(figures, "Label7", QStringLiteral("Total  Track"), 3500, 90, 1500, 240);
    // The Italian tip says that the track runs to the focal plane if the focus is external.
    track->setToolTip(QStringLiteral("fino al piano focale se il fuoco è esterno"));
    Lbllunghmassima_ = Value(figures, "Lbllunghmassima", 5100, 80, 1500);
    Label11_ = MakeControl<QLabel>(figures, "Label11", 120, 480, 8160, 300);
    SetTextColour(Label11_, Rgb(0, 0, 255));
    // Rays the drawing could not trace, said rather than hidden.
    LblRayFailures_ = MakeControl<QLabel>(figures, "LblRayFailures", 120, 800, 8160, 300);

    // The settings at the right.
    const double x = 8640;
    MakeCaption(b, "Label1", QStringLiteral("N. of Arms"), x, 60, 1500, 240);
    // settings() reads the number from the text of the chosen item, so the entries here and in
    // Combo4_ must stay plain whole numbers; their order is free except for the indices chosen at
    // the end of the constructor.
    Combo1_ = List(b, "Combo1", x, 310,
                   {QStringLiteral("12"), QStringLiteral("16"), QStringLiteral("24"),
                    QStringLiteral("36"), QStringLiteral("48"), QStringLiteral("60")});
    MakeCaption(b, "Label12", QStringLiteral("N. of Rings"), x + 1600, 60, 1500, 240);
    Combo4_ = List(
        b, "Combo4", x + 1600, 310,
        {QStringLiteral("4"), QStringLiteral("8"), QStringLiteral("16"), QStringLiteral("24")});
    MakeCaption(b, "Label9", QStringLiteral("BackColor"), x, 740, 1500, 240);
    // Here the index counts, not the text: settings() passes it on as the background, and the zoom
    // controller takes index 1 for black. Combo3_ works the same way, with index 1 for the half
    // section.
    Combo2_ = List(b, "Combo2", x, 990,
                   {QStringLiteral("White"), QStringLiteral("Black"), QStringLiteral("Grey")});
    MakeCaption(b, "Label10", QStringLiteral("Draw Section"), x + 1600, 740, 1500, 240);
    Combo3_ = List(b, "Combo3", x + 1600, 990, {QStringLiteral("Full"), QStringLiteral("Half")});
    auto* models = MakeControl<QGroupBox>(b, "Frame1", x, 1450, 3000, 1300);
    Option1_ = MakeControl<QRadioButton>(models, "Option1", 120, 200, 2700, 300);
    Option1_->setText(QStringLiteral("Wire Frame"));
    Option2_ = MakeControl<QRadioButton>(models, "Option2", 120, 560, 2700, 300);
    Option2_->setText(QStringLiteral("Solid model"));
    Option3_ = MakeControl<QRadioButton>(models, "Option3", 120, 920, 2700, 300);
    Option3_->setText(QStringLiteral("Shaded model"));
    Option1_->setChecked(true);
    CheckVIGN_ = MakeControl<QCheckBox>(b, "CheckVIGN", x, 2900, 3000, 300);
    CheckVIGN_->setText(QStringLiteral("Plot Vignetted Rays"));
    CheckVIGN_->setChecked(true);
    Command3_ = MakeControl<QPushButton>(b, "Command3", x, 3350, 1450, 420);
    Command3_->setText(QStringLiteral("UN ZOOM"));
    auto* hint = MakeControl<QLabel>(b, "Label2", x, 3900, 3000, 700);
    hint->setText(
        QStringLiteral("ZOOM IN: left click and drag the mouse over the area to enlarge"));
    hint->setWordWrap(true);

    // The background is asked for through a function, so the controller sees the list's present
    // choice and not the one at construction. view_ is the window that DrawLayout uses, which lets
    // the callback draw the zoomed part without a rebuild.
    zoom_ = new ZoomController(
        Picture1_, this, view_, [this] { DrawLayout(); },
        {QStringLiteral("3D-Layout   "), [this] { return Combo2_->currentIndex() == 1; }});

    onCommand("MnuUpdate", [this] { MnuUpdate_Click(); });
    for (QScrollBar* s : {HScrollX_, HScrollY_, HScrollZ_})
        connect(s, &QScrollBar::valueChanged, this, [this] { DrawLayout(); });
    // The label is set first so that it shows the new count even when the drawing fails.
    connect(HScroll3_, &QScrollBar::valueChanged, this, [this] {
        showRayCount();
        DrawLayout();
    });
    for (QComboBox* c : {Combo1_, Combo2_, Combo3_, Combo4_})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { DrawLayout(); });
    // clicked comes from the user and only for the button pressed; toggled would also report the
    // button that goes off and draw twice for one choice.
    for (QRadioButton* o : {Option1_, Option2_, Option3_})
        connect(o, &QRadioButton::clicked, this, [this] { UpdatePlot(); });
    connect(CheckVIGN_, &QCheckBox::clicked, this, [this] { UpdatePlot(); });
    connect(Command3_, &QPushButton::clicked, this, &Frmlayout3D::Command3_Click);

    // Load: 24 arms, 8 rings, white, the half section; the activation draws.
    Combo1_->setCurrentIndex(2);
    Combo4_->setCurrentIndex(1);
    Combo2_->setCurrentIndex(0);
    Combo3_->setCurrentIndex(1);
    // The bar got its value before its signal was connected, so the label has to be filled once by
    // hand.
    showRayCount();
    // A new size draws the current design again in the default view, a zoom ended.
    computeAtEachSize([this] { MnuUpdate_Click(); });
}

// The bar counts the rays on each side of the central one: 3 gives 2 * 3 + 1 = 7. 0 is singled out
// because it stands for no rays, where the formula would give 1.
void Frmlayout3D::showRayCount() {
    const int v = HScroll3_->value();
    Label14_->setText(v == 0 ? QStringLiteral("0") : QString::number(2 * v + 1));
}

// The total track is not set here because it comes out of the drawing; DrawLayout writes it.
void Frmlayout3D::showDesignFigures() {
    const Design& d = sheet_.design();
    Label11_->setText(Q(d.DesignFileName));
    Label16_->setText(Q(FixedText(d.FocalLength, 3)));
}

// Takes the same steps as MnuUpdate_Click, so a design changed in the meantime is picked up, and a
// zoom ends here too.
void Frmlayout3D::Form_Activate() {
    showDesignFigures();
    UpdatePlot();
}

void Frmlayout3D::MnuUpdate_Click() {
    showDesignFigures();
    UpdatePlot();
}

void Frmlayout3D::Command3_Click() { UpdatePlot(); }

// Collects the controls afresh for each drawing. It can throw when the field angles of the sheet
// cannot be read, so it has to be called inside a try block, as DrawLayout does.
Layout3DSettings Frmlayout3D::settings() const {
    Layout3DSettings s;
    s.angleX = HScrollX_->value();
    s.angleY = HScrollY_->value();
    s.angleZ = HScrollZ_->value();
    s.armCount = Combo1_->currentText().toInt();
    s.ringCount = Combo4_->currentText().toInt();
    // toInt gives 0 for an empty or unreadable text, as when no item is chosen; the fallbacks keep
    // the mesh from having no arms or rings.
    if (s.armCount <= 0) s.armCount = 24;
    if (s.ringCount <= 0) s.ringCount = 4;
    // A list without a choice has index -1, which becomes 0, white.
    s.background = std::max(0, Combo2_->currentIndex());
    s.half = Combo3_->currentIndex() == 1;
    // Wire frame is the remaining case, so it also applies if neither of the other two buttons is
    // checked.
    s.model = Option2_->isChecked()   ? Layout3DModel::Solid
              : Option3_->isChecked() ? Layout3DModel::Shaded
                                      : Layout3DModel::WireFrame;
    // The count for one side, as the bar gives it; the total shown in Label14_ is not used for
    // drawing.
    s.raysPerHalfFan = HScroll3_->value();
    s.fieldAngleY = ReadFieldAngles(sheet_).y;
    s.plotVignetted = CheckVIGN_->isChecked();
    return s;
}

void Frmlayout3D::UpdatePlot() {
    try {
        // The image plane goes where the design focuses; the design keeps its thickness.
        const Design& d = sheet_.design();
        geometry_ = BuildGeometry(d, d.ReferenceBfl);
        // Needs the new geometry_, and replaces whatever window a zoom had left in view_.
        view_ = FullView3D(geometry_);
        hasGeometry_ = true;
    } catch (const std::exception&) {
        // From here the sliders and lists draw nothing until a build succeeds; the picture stays
        // as it was.
        hasGeometry_ = false;
        return;
    }
    markUpToDate();
    DrawLayout();
}

void Frmlayout3D::DrawLayout() {
    if (!hasGeometry_) return; // the list choices on loading, before any geometry
    // settings() is evaluated inside the try as well, so a bad field angle on the sheet is handled
    // like a failed trace.
    try {
        DrawLayout3D(sheet_.design(), geometry_, view_, settings(), drawing_);
        PaintLayout3DPicture(*Picture1_, drawing_);
    } catch (const std::exception&) {
        return; // the picture keeps what it showed
    }
    // The figures are written after the painting, so when an error returns early they still
    // describe the picture on view.
    Lbllunghmassima_->setText(Q(drawing_.totalTrack));
    // With no failed rays the text is emptied, which removes the notice of an earlier drawing.
    LblRayFailures_->setText(
        drawing_.raysFailed == 0 ? QString()
        : drawing_.raysFailed == 1
            ? QStringLiteral("1 ray missed a surface and is drawn only to it.")
            : QStringLiteral("%1 rays missed a surface and are drawn only to it.")
                  .arg(drawing_.raysFailed));
}

} // namespace voran
