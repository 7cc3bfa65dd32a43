#include "analysis/aberrations/gui/focal_shift_window.h"

#include <QAction>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>

#include "analysis/gui/spectrum_strip.h"
#include "analysis/gui/tick_labels.h"
#include "analysis/spectrum_picture.h"
#include "common/file_access.h"
#include "common/number_text.h"
#include "files/sequential_items.h"
#include "glass/catalog.h"
#include "model/lens_data_sheet.h"
#include "platform/controls.h"
#include "platform/drawing_surface.h"
#include "platform/message_box.h"
#include "platform/plot_labels.h"
#include "platform/shapes.h"

namespace voran {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

double Number(const QLineEdit* box) { return Val(box->text().toStdString()); }

void PrintAt(DrawingSurface* s, double x, double y, const QString& text) {
    s->setCurrentX(x);
    s->setCurrentY(y);
    s->Print(text);
}

const QString kCaption = QStringLiteral("Chromatic Focal Shift  ( B.F.L. Shift vs WaveLength)");
const QString kMoveCaption =
    QStringLiteral("- Chromatic Focal Shift  [BFL Shift versus W.L.] --- ");
const QString kHelpText =
    QStringLiteral("This is a plot of the shift in back focal length with respect\n"
                   "to the primary wavelength for the selected wavelengths range.\n"
                   "At each plotted wavelength, the shift in the image plane required \n"
                   "to reach paraxial focus for that color marginal ray is computed.\n"
                   "The Pupil Zone is the radial zone used to compute the back focus.\n"
                   "Values between 0 (paraxial) and 1 (edge of the pupil or full aperture)\n"
                   "mean real rays are used in the appropriate zone.\n"
                   "Default value is zero (paraxial ray).\n"
                   "The horizontal axis is the maximum shift and the vertical axis scale \n"
                   "is set by the range of wavelengths defined into the special textboxes.");
const QColor kLabelGrey(192, 192, 192);
const QColor kLightYellow(255, 255, 192);
const QColor kGrid(235, 235, 235);

AnalysisFrame CfsFrame() {
    AnalysisFrame f;
    f.menu.push_back({"ExportToAberrator", "&ExportTo Aberrator"});
    f.help = FrameHelp::MessageBox;
    f.helpTitle = QStringLiteral("Chromatic Focal Shift Plot");
    f.helpText = kHelpText;
    f.silentPrintFailure = true;
    return f;
}

QLabel* ColouredCaption(QWidget* parent, const char* name, const char* text, double l, double t,
                        double w, double h, const QColor& fore, const QColor& back) {
    QLabel* label =
        MakeCaption(parent, QString::fromLatin1(name), QString::fromLatin1(text), l, t, w, h);
    SetTextColour(label, RgbFromColor(fore));
    if (back.isValid()) SetBackColour(label, RgbFromColor(back));
    return label;
}

} // namespace

FrmCFS::FrmCFS(LensDataSheet& sheet, QWidget* parent)
    : AnalysisWindow(QStringLiteral("FrmCFS"), kCaption, CfsFrame(), parent), sheet_(sheet) {
    QWidget* b = body();
    setSizeTwips(12280, 6960);

    auto* frame1 = MakeControl<QGroupBox>(b, QStringLiteral("Frame1"), 80, 600, 3015, 3015);
    ColouredCaption(frame1, "Label1", "Actual Short WL", 165, 285, 1700, 240, QColor(255, 0, 255),
                    kLabelGrey);
    Text1_ = MakeControl<QLineEdit>(frame1, QStringLiteral("Text1"), 1920, 240, 975, 285);
    ColouredCaption(frame1, "Label2", "Actual Long WL", 165, 585, 1700, 240, QColor(128, 0, 0),
                    kLabelGrey);
    Text2_ = MakeControl<QLineEdit>(frame1, QStringLiteral("Text2"), 1920, 540, 975, 285);
    // Taller than drawn before: the caption takes three lines in any font.
    QLabel* zone =
        ColouredCaption(frame1, "Label3", " Actual   Pupil  Zone       (0 parax.-->1 marginal)",
                        120, 900, 1760, 720, QColor(0, 0, 255), QColor());
    zone->setWordWrap(true);
    Text3_ = MakeControl<QLineEdit>(frame1, QStringLiteral("Text3"), 1920, 900, 975, 285);
    MakeCaption(frame1, QStringLiteral("Label9"), QStringLiteral("Max. Scale value"), 120, 1680,
                1700, 255);
    TxtScala_ = MakeControl<QLineEdit>(frame1, QStringLiteral("TxtScala"), 1920, 1680, 975, 285);
    TxtScala_->setText(QStringLiteral("0"));
    // The back focus boxes start further left than the others: a focus of
    // six figures and four decimals needs more room than they have.
    ColouredCaption(frame1, "Label12", "Reference  BFL", 240, 2280, 1500, 255, QColor(0, 128, 0),
                    QColor());
    Label13_ = MakeValueLabel(frame1, QStringLiteral("Label13"), 1770, 2280, 1125, 255);
    MakeCaption(frame1, QStringLiteral("Label8"), QStringLiteral("Actual   B.F.L."), 240, 2640,
                1500, 255);
    Text4_ = MakeControl<QLineEdit>(frame1, QStringLiteral("Text4"), 1770, 2640, 1125, 285);

    auto* shape1 = new Shape(b);
    shape1->setObjectName(QStringLiteral("Shape1"));
    PlaceTwips(shape1, 525, 3960, 1935, 585);
    Command1_ = MakeControl<QPushButton>(b, QStringLiteral("Command1"), 570, 4020, 1815, 465);
    Command1_->setText(QStringLiteral("Update "));

    auto* frame2 = MakeControl<QGroupBox>(b, QStringLiteral("Frame2"), 240, 4920, 2415, 1575);
    ColouredCaption(frame2, "Label4", "Max.Focal Shift Range", 120, 240, 2130, 285, Qt::black,
                    kLightYellow);
    Label6_ = MakeValueLabel(frame2, QStringLiteral("Label6"), 150, 555, 2070, 285);
    ColouredCaption(frame2, "Label5", "Diffraction Limit Range", 120, 870, 2130, 285, Qt::black,
                    kLightYellow);
    Label7_ = MakeValueLabel(frame2, QStringLiteral("Label7"), 150, 1185, 2115, 285);

    auto* line1 = new LineShape(b);
    line1->setObjectName(QStringLiteral("Line1"));
    line1->setLine(TwipsToPixels(3120), TwipsToPixels(480), TwipsToPixels(3120),
                   TwipsToPixels(6840));

    // Narrower than drawn before, which ran into the list.
    Picture1_ = MakeControl<DrawingSurface>(b, QStringLiteral("Picture1"), 3240, 480, 5820, 6300);
    Picture2_ = MakeControl<DrawingSurface>(b, QStringLiteral("Picture2"), 9120, 480, 1560, 6300);
    ColouredCaption(b, "Label11", "Visible Spectrum", 10800, 120, 1460, 255, Qt::black,
                    kLightYellow);
    Picture3_ = MakeControl<DrawingSurface>(b, QStringLiteral("Picture3"), 10800, 480, 1365, 6300);
    for (DrawingSurface* p : {Picture1_, Picture2_, Picture3_}) {
        p->setBackColor(Qt::white);
        p->setForeColor(Qt::black);
        p->setFontName(QStringLiteral("MS Sans Serif"));
        p->setFontSize(8.25);
    }
    for (QLineEdit* box : {Text1_, Text2_, Text3_, Text4_, TxtScala_})
        selectAllOnFocus(box);

    export_ = menuBar()->findChild<QAction*>(QStringLiteral("ExportToAberrator"));
    export_->setEnabled(false);
    onCommand("ExportToAberrator", [this] { ExportToAberrator_Click(); });
    connect(Command1_, &QPushButton::clicked, this, &FrmCFS::Command1_Click);
    connect(Text3_, &QLineEdit::textChanged, this, &FrmCFS::Text3_Change);
    connect(Picture1_, &DrawingSurface::MouseMove, this,
            [this](Qt::MouseButtons, Qt::KeyboardModifiers, double x, double y) {
                Picture1_MouseMove(x, y);
            });
    b->setMouseTracking(true);
    b->installEventFilter(this);

    // Load: the range spans the design's wavelengths; the shifts are
    // measured from the reference back focus.
    const Design& d = sheet_.design();
    float shortest = 100, longest = 0;
    for (int i = 1; i <= d.WavelengthCount; ++i) {
        if (d.Wavelength[i] < shortest) shortest = d.Wavelength[i];
        if (d.Wavelength[i] > longest) longest = d.Wavelength[i];
    }
    Text1_->setText(Q(FixedText(shortest, 4)));
    Text2_->setText(Q(FixedText(longest, 4)));
    Text3_->setText(QStringLiteral("0"));
    followReferenceFocus(d, Text4_, ZeroFocus::Vertex);
    showReferenceFocus(Label13_, {FocusText::Fixed, 4});
    fillReferenceFocus({FocusText::Fixed, 3});
    // As UPDATE computes, but a glass that cannot be looked up is not told
    // again at each new size.
    computeAtEachSize([this] { RunFocalShift(); });
}

void FrmCFS::Form_Resize() {
    // The spectrum stays from the last result through a failure.
    if (result_) drawSpectrum();
    if (current_) {
        drawCurve(*result_);
        drawList(*result_);
    } else if (!failure_.isEmpty()) {
        ShowComputationFailure(Picture1_, failure_);
    }
}

void FrmCFS::RunFocalShift(bool askedFor) {
    markUpToDate(); // a failure clears the pictures: nothing older is left
    try {
        FocalShiftSettings s;
        s.referenceBfl = Number(Text4_);
        s.zone = Number(Text3_);
        s.shortWL = Number(Text1_);
        s.longWL = Number(Text2_);
        s.scale = Number(TxtScala_);
        const FocalShiftResult r = ComputeFocalShift(sheet_.design(), s);
        // Only a complete result replaces the last one, for the export too.
        result_ = r;
        current_ = true;
        failure_.clear();
        export_->setEnabled(true);
        drawSpectrum();
        drawCurve(r);
        drawList(r);
        Label6_->setText(Q(FixedText(r.focalRange, 5)));
        Label7_->setText(Q(FixedText(r.diffractionRange, 4)));
    } catch (const std::exception& e) {
        // Nothing stale may look current; the export keeps the last result.
        current_ = false;
        failure_ = QString::fromUtf8(e.what());
        Picture2_->Cls();
        Picture2_->Refresh();
        Label6_->clear();
        ShowComputationFailure(Picture1_, e);
        if (askedFor && dynamic_cast<const GlassLookupError*>(&e))
            MsgBox(QString::fromUtf8(e.what()), MsgButtons::Ok, QString(), MsgIcon::Exclamation);
    }
}

void FrmCFS::drawSpectrum() { PaintSpectrum(*Picture3_, VisibleSpectrum()); }

void FrmCFS::drawCurve(const FocalShiftResult& r) {
    DrawingSurface* p = Picture1_;
    const double S = r.halfWidth;
    const double lo = r.shortWL, span = r.plotSpan, step = span / 20;
    const double hi = lo + span;
    p->Cls();
    p->Scale(-1.1 * S, hi + 0.1 * span, 1.1 * S, lo - 0.05 * span);
    p->setForeColor(Qt::black);
    p->setDrawWidth(1);
    // The focal plane, the frame and the half-width ticks.
    p->Line(0, hi, 0, lo);
    p->Line(-S, lo, S, lo);
    p->Line(-S, lo, -S, hi);
    p->Line(-S, hi, S, hi);
    p->Line(S, hi, S, lo);
    p->Line(-S / 2, lo, -S / 2, lo + step / 3);
    p->Line(S / 2, lo, S / 2, lo + step / 3);
    for (int k = 1; k <= 19; ++k)
        p->Line(-S, lo + k * step, S, lo + k * step, kGrid);

    // Each segment in the colour of the wavelength it starts at.
    for (std::size_t k = 0; k + 1 < kFocalShiftWavelengths; ++k) {
        const double y = r.wavelength[k], y2 = r.wavelength[k + 1];
        p->setDrawWidth(2);
        p->Line(r.shift[k], y, r.shift[k + 1], y2,
                SpectrumColour(VisibleSpectrum().colourOf(r.wavelength[k])));
        p->setDrawWidth(1);
        p->Line(1.1 * S, y, 1.05 * S, y);
    }
    p->Line(1.1 * S, r.wavelength[20], 1.05 * S, r.wavelength[20]);

    // The left end's value has the room up to the middle's "0", the right
    // end's the room from where it starts to the picture's edge.
    PrintAt(p, -S, lo,
            LabelTextIn(*p, -S, kFocalShiftDecimals, std::fabs(p->ScaleX(S)) - kLabelGap));
    PrintAt(p, 0.82 * S, lo,
            LabelTextIn(*p, S, kFocalShiftDecimals, std::fabs(p->ScaleX((1.1 - 0.82) * S))));
    PrintAt(p, 0, lo, QStringLiteral("0"));
    PrintAt(p, -S / 5, hi + 0.75 * step, QStringLiteral("  Focal  Plane"));
    p->setFontBold(true);
    PrintAt(p, -S / 2, hi + 2 * step, QStringLiteral("CHROMATIC    FOCAL     SHIFT"));
    p->setFontBold(false);
    p->Refresh();
}

void FrmCFS::drawList(const FocalShiftResult& r) {
    DrawingSurface* p = Picture2_;
    p->Cls();
    p->Scale(0, 24, 20, 1);
    for (std::size_t k = 0; k < kFocalShiftWavelengths; ++k) {
        const double y = static_cast<double>(k) + 2.5; // 2.5 .. 22.5, top down
        p->setForeColor(SpectrumColour(VisibleSpectrum().colourOf(r.wavelength[k])));
        PrintAt(p, 1, y, Q(FixedText(r.wavelength[k], 4)));
        p->setForeColor(Qt::black);
        PrintAt(p, 10, y, Q(FixedText(r.shift[k], 5)));
    }
    p->setFontBold(true);
    PrintAt(p, 1, 23.7, QStringLiteral(" W.L.    SHIFT"));
    p->setFontBold(false);
    p->Refresh();
}

void FrmCFS::Text3_Change() {
    double zone = -1;
    try {
        zone = Val(Text3_->text().toStdString());
    } catch (const MathError&) {
        // A number beyond a double is no zone either.
    }
    if (zone <= 1 && zone >= 0) return;
    Text3_->setText(QStringLiteral("0"));
    MsgBox(QStringLiteral("Value range: 0 to 1"));
}

void FrmCFS::Picture1_MouseMove(double x, double y) {
    setWindowTitle(QStringLiteral("- Chromatic Focal Shift  [BFL Shift versus W.L.] ---- ") +
                   QStringLiteral("        Shift: ") + Q(FixedText(x, 5)) +
                   QStringLiteral("    W.L.:  ") + Q(FixedText(y, 5)));
}

bool FrmCFS::eventFilter(QObject* watched, QEvent* e) {
    if (watched == body() && e->type() == QEvent::MouseMove) setWindowTitle(kMoveCaption);
    return AnalysisWindow::eventFilter(watched, e);
}

void FrmCFS::ExportToAberrator_Click() {
    if (!result_) return;
    if (MsgBox(QStringLiteral("Do you want to export Chromatic Focal Shift Data (*.CFS file) to be "
                              "used with Aberrator package?"),
               MsgButtons::YesNo) != MsgResult::Yes)
        return;
    // The program's own folder is no place for a user's files.
    CommonDialog1.setParent(this);
    CommonDialog1.CancelError = false;
    CommonDialog1.InitDir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    CommonDialog1.Filter = QStringLiteral("file (*.CFS)|*.CFS");
    CommonDialog1.FilterIndex = 1;
    CommonDialog1.FileName.clear();
    // An existing file is replaced only when the user says so in the dialog.
    CommonDialog1.Flags = clsCommonDialog::OverwritePrompt;
    CommonDialog1.MaxFileSize = clsCommonDialog::LongestPath;
    if (!CommonDialog1.ShowSave() || CommonDialog1.FileName.isEmpty()) return;
    const QString path = CommonDialog1.FileName;
    Design& d = sheet_.design();
    d.FilePath = path.toStdString();

    // The zone the shifts were computed with, not one typed since.
    const FocalShiftResult& r = *result_;
    SequentialWriter w;
    w.text(d.DesignFileName).real(r.referenceBfl).real(r.zone).endRecord();
    for (std::size_t k = 0; k < kFocalShiftWavelengths; ++k)
        w.single(r.wavelength[k]).real(r.shift[k]).endRecord();
    try {
        ReplaceFile(d.FilePath, w.data());
    } catch (const std::exception& e) {
        // The caption names the file already; the reason follows.
        const auto* file = dynamic_cast<const FileAccessError*>(&e);
        const QString reason = QString::fromStdString(file ? file->reason() : e.what());
        MsgBox(QStringLiteral("ERROR writing %1\n\n%2").arg(path, reason), MsgButtons::Ok,
               QString(), MsgIcon::Exclamation);
    }
}

} // namespace voran
