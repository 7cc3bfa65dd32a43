/*
 * Lays out the RMS window and plots the spot radius against field, focus or wavelength. Each sweep
 * button ends in runSweep, which reads the boxes into a settings record, fills result_, keeps the
 * design and settings used, and calls draw. A resize repaints from those kept values without
 * tracing again. The current mode has no member of its own: setMode enables one of the three
 * buttons, and applyVisibility and the AutoFocus command read it back from their enabled states.
 */
#include "analysis/spot/gui/rms_window.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cmath>

#include "common/number_text.h"
#include "glass/catalog.h"
#include "model/lens_data_sheet.h"
#include "platform/controls.h"
#include "platform/drawing_surface.h"
#include "platform/message_box.h"
#include "platform/plot_labels.h"
#include "platform/twips.h"
#include "platform/wrap_button.h"

namespace voran {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

double Number(const QLineEdit* box) { return Val(box->text().toStdString()); }

// The shortest and longest of the design's wavelengths, from 100 and 0.
std::pair<float, float> WavelengthLimits(const Design& d) {
    // Wavelengths are stored from index 1. Values 0.5, 0.6 and 0.45 give 0.45 and 0.6; with a
    // count of zero the loop is skipped and the result is 100 and 0, the short limit above the
    // long one.
    float shortest = 100, longest = 0;
    for (int k = 1; k <= d.WavelengthCount && k <= kMaxWavelengths; ++k) {
        if (d.Wavelength[k] < shortest) shortest = d.Wavelength[k];
        if (d.Wavelength[k] > longest) longest = d.Wavelength[k];
    }
    return {shortest, longest};
}

const char* const kHelp = "RMS ....versus FOCUS\n"
                          " This feature calculates the RMS(root mean square)\n"
                          " spot size as a function of wavelength for each defined \n"
                          " focus position  (you can enter the defocus value).\n"
                          "RMS ....versus FIELD \n"
                          " This feature calculates the RMS(root mean square) spot size\n"
                          " as a function of field angle for each selected wavelength.\n"
                          "RMS ....versus WAVELENGTH\n"
                          " This feature calculates the RMS(root mean square) spot size\n"
                          " of the ray intercept point for the specific field as a\n"
                          " function of field angle for the selected wavelength range.";

} // namespace

FrmRMS::FrmRMS(LensDataSheet& sheet, QWidget* parent)
    : AnalysisWindow(QStringLiteral("FrmRMS"), QStringLiteral("RMS Spot size Versus ...."), parent),
      sheet_(sheet) {
    QWidget* b = body();
    setSizeTwips(10100, 7230);

    Label16_ = MakeCaption(b, QStringLiteral("Label16"), QString(), 120, 50, 8640, 300);
    auto* frame2 = MakeControl<QGroupBox>(b, QStringLiteral("Frame2"), 120, 1200, 3015, 2775);
    // Places the caption of row k, 30 twips below the top of its box: row 2 starts at 240 + 840 =
    // 1080, the top given to Text2_. The tops of the boxes are written out separately, so a new
    // row pitch must be changed in both places. Captions that are hidden or reworded later are
    // handed back through `caption`; the others pass nullptr.
    auto row = [&](const char* label, const char* text, int k, QLabel** caption) {
        const double top = 240 + 420 * k;
        QLabel* l = MakeCaption(frame2, QString::fromLatin1(label), QString::fromLatin1(text), 90,
                                top + 30, 1500, 255);
        if (caption) *caption = l;
    };
    row("Label1", "Reference  BFL", 0, nullptr);
    Label2_ = MakeControl<QLabel>(frame2, QStringLiteral("Label2"), 1620, 240, 1300, 300);
    Label2_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    row("Label5", "Actual  BFL", 1, nullptr);
    Text1_ = MakeControl<QLineEdit>(frame2, QStringLiteral("Text1"), 1620, 660, 1300, 300);
    row("Label3", "Y-Field Angle", 2, &Label3_);
    Text2_ = MakeControl<QLineEdit>(frame2, QStringLiteral("Text2"), 1620, 1080, 1300, 300);
    row("Label17", "X-Field Angle", 3, &Label17_);
    Text7_ = MakeControl<QLineEdit>(frame2, QStringLiteral("Text7"), 1620, 1500, 1300, 300);
    row("Label4", "+/-  Defocus", 4, &Label4_);
    Text3_ = MakeControl<QLineEdit>(frame2, QStringLiteral("Text3"), 1620, 1920, 1300, 300);
    row("Label7", "Field Curv.Rad.", 5, nullptr);
    Text4_ = MakeControl<QLineEdit>(frame2, QStringLiteral("Text4"), 1620, 2340, 1300, 300);

    checks_ =
        new WavelengthChecks({"Check_e", "Check_r", "Check_c", "Check_f", "Check_g", "Check_h"}, b,
                             QStringLiteral("WaveLengths Selection"), QStringLiteral("Frame1"), 2);
    PlaceTwips(checks_, 120, 4200, 3015, 2175);
    // Adds one captioned box as a row of the wavelength group. The caption and box come back
    // through references to the members, because applyVisibility shows and hides them
    // individually.
    auto limit = [&](const char* label, const char* text, const char* box, QLabel*& caption,
                     QLineEdit*& edit) {
        auto* line = new QWidget(checks_);
        auto* h = new QHBoxLayout(line);
        h->setContentsMargins(0, 0, 0, 0);
        caption = new QLabel(QString::fromLatin1(text), line);
        caption->setObjectName(QString::fromLatin1(label));
        edit = new QLineEdit(line);
        edit->setObjectName(QString::fromLatin1(box));
        h->addWidget(caption, 1);
        h->addWidget(edit, 1);
        checks_->addRow(line);
    };
    limit("Label14", "Short WL", "Text5", Label14_, Text5_);
    limit("Label15", "Long WL", "Text6", Label15_, Text6_);

    Command1_ = MakeControl<QPushButton>(b, QStringLiteral("Command1"), 3120, 480, 1100, 480);
    Command1_->setText(QStringLiteral("AutoFocus"));
    CmdRMSfocus_ = MakeControl<WrapButton>(b, QStringLiteral("CmdRMSfocus"), 4305, 405, 1600, 555);
    CmdRMSfocus_->setText(QStringLiteral("RMS spot size vs. Focus"));
    CmdRMSfield_ = MakeControl<WrapButton>(b, QStringLiteral("CmdRMSfield"), 6015, 405, 1600, 555);
    CmdRMSfield_->setText(QStringLiteral(" RMS spot size vs. Field"));
    CmdRMSwl_ = MakeControl<WrapButton>(b, QStringLiteral("CmdRMSwl"), 7725, 405, 1600, 555);
    CmdRMSwl_->setText(QStringLiteral("RMS spot size vs. WaveLength"));
    Picture1_ = MakeControl<DrawingSurface>(b, QStringLiteral("Picture1"), 3240, 1260, 6645, 5115);
    drawAgainAtEachSize(Picture1_, [this] {
        // Uses the design kept at the last sweep, not the sheet's present one, so that labels and
        // curve still belong together after the sheet has been edited. Without a finished plot
        // there is nothing to repaint.
        if (drawn_) draw(keptDesign(), drawnMode_, drawnSettings_);
    });
    Picture1_->setFontName(QStringLiteral("MS Sans Serif"));
    Picture1_->setFontSize(8.25);
    for (QLineEdit* box : {Text1_, Text2_, Text3_, Text4_, Text5_, Text6_, Text7_})
        selectAllOnFocus(box);

    connect(CmdRMSfocus_, &QPushButton::clicked, this, &FrmRMS::CmdRMSfocus_Click);
    connect(CmdRMSfield_, &QPushButton::clicked, this, &FrmRMS::CmdRMSfield_Click);
    connect(CmdRMSwl_, &QPushButton::clicked, this, &FrmRMS::CmdRMSwl_Click);
    connect(Command1_, &QPushButton::clicked, this, &FrmRMS::Command1_Click);

    // Load.
    const Design& d = sheet_.design();
    Label16_->setText(Q(d.DesignFileName));
    Text3_->setText(QStringLiteral("0.100"));
    Text4_->setText(QStringLiteral("0"));
    Text7_->setText(QStringLiteral("0"));
    // A nonzero object distance means a finite object, whose field is given as a height taken from
    // the design; otherwise the field is an angle that starts at zero.
    if (d.ObjectDistance != 0) {
        Label3_->setText(QStringLiteral("Object Height"));
        Text2_->setText(Q(StrDouble(d.ObjectHeight)));
    } else {
        Label3_->setText(QStringLiteral("Y-Field Angle"));
        Text2_->setText(QStringLiteral("0"));
    }
    // Until setMode is called the three buttons are all enabled, so the defocus and wavelength
    // limit boxes both show.
    applyVisibility();
    followReferenceFocus(d, Text1_, ZeroFocus::Reference);
    showReferenceFocus(Label2_, {FocusText::Label, 4});
    fillReferenceFocus({FocusText::Label, 4});
    fillWavelengthLimits();
}

void FrmRMS::fillWavelengthLimits() {
    // Load and every activation put the design's limits over typed ones.
    const auto [shortest, longest] = WavelengthLimits(sheet_.design());
    Text5_->setText(Q(LabelText(shortest, 4)));
    Text6_->setText(Q(LabelText(longest, 4)));
}

// Derives what is shown from two sources: the object distance decides on the field boxes, the
// enabled sweep buttons on the rest. It has to run again after either changes.
void FrmRMS::applyVisibility() {
    const bool finite = sheet_.design().ObjectDistance != 0;
    // The height of a finite object comes from the design, so the box only displays it; the X
    // angle has no use then and its row disappears.
    Text2_->setEnabled(!finite);
    Label17_->setVisible(!finite);
    Text7_->setVisible(!finite);
    const bool focus = CmdRMSfocus_->isEnabled();
    Text3_->setVisible(focus);
    Label4_->setVisible(focus);
    const bool wl = CmdRMSwl_->isEnabled();
    // The casts give the braced list a single element type, which the loop needs to deduce it from
    // mixed edits and labels.
    for (QWidget* w : {static_cast<QWidget*>(Text5_), static_cast<QWidget*>(Text6_),
                       static_cast<QWidget*>(Label14_), static_cast<QWidget*>(Label15_)})
        w->setVisible(wl);
}

// Fits the window to one kind of sweep without running it. The buttons must be switched before
// applyVisibility, which reads the mode from them.
void FrmRMS::setMode(RmsMode mode) {
    CmdRMSfocus_->setEnabled(mode == RmsMode::Focus);
    CmdRMSfield_->setEnabled(mode == RmsMode::Field);
    CmdRMSwl_->setEnabled(mode == RmsMode::Wavelength);
    applyVisibility();
    checks_->setBoxesVisible(mode != RmsMode::Wavelength);
    // A field sweep starts from the angles now on the lens data sheet, replacing whatever the two
    // boxes held.
    if (mode == RmsMode::Field) {
        Text2_->setText(Q(sheet_.Txtangolo.text()));
        Text7_->setText(Q(sheet_.TxtangoloX.text()));
    }
}

// Brings the boxes in line with a design that may have been edited meanwhile. The plot itself is
// left alone.
void FrmRMS::Form_Activate() {
    const Design& d = sheet_.design();
    if (d.ObjectDistance != 0) {
        Label3_->setText(QStringLiteral("Object Height"));
        Text2_->setText(Q(StrDouble(d.ObjectHeight)));
    }
    applyVisibility();
    fillWavelengthLimits();
    checks_->showWavelengths(d);
}

void FrmRMS::showHelp() {
    MsgBox(QString::fromLatin1(kHelp), MsgButtons::Ok, QStringLiteral("RMS spot size versus....."),
           MsgIcon::Information);
}

void FrmRMS::CmdRMSfield_Click() { runSweep(RmsMode::Field); }
void FrmRMS::CmdRMSfocus_Click() { runSweep(RmsMode::Focus); }
void FrmRMS::CmdRMSwl_Click() { runSweep(RmsMode::Wavelength); }

void FrmRMS::Command1_Click() {
    // A failed focusing has said why; the box and the plot stay as they were.
    if (!RunGeometricAutoFocus(sheet_.design(), checks_->flags(), Text1_)) return;
    // Repeats the sweep of the current mode, which reads the focus from Text1_. If all three
    // buttons are enabled, the focus sweep is the one that runs.
    if (CmdRMSfocus_->isEnabled())
        CmdRMSfocus_Click();
    else if (CmdRMSfield_->isEnabled())
        CmdRMSfield_Click();
    else if (CmdRMSwl_->isEnabled())
        CmdRMSwl_Click();
}

// Common path of the three sweeps: clear the old plot, read the boxes, compute, keep the inputs,
// draw.
void FrmRMS::runSweep(RmsMode mode) {
    Picture1_->Cls();
    Picture1_->Refresh();
    // Cleared before anything can fail and set again only after draw has returned, so a resize
    // never repaints from a failed sweep.
    drawn_ = false;
    markUpToDate(); // nothing older is left
    RmsSweepSettings s;
    s.actualBfl = Number(Text1_);
    s.imageRadius = Number(Text4_);
    s.fieldY = Number(Text2_);
    s.fieldX = Number(Text7_);
    s.defocus = Number(Text3_);
    s.shortWavelength = Number(Text5_);
    s.longWavelength = Number(Text6_);
    s.wavelengths = checks_->flags();
    const Design& d = sheet_.design();
    // The drawing is in the trap too: a radius too large for the picture
    // ends the command as a failed trace does, with what was drawn kept.
    try {
        // Only result_ is filled here. If the trace throws, the kept mode, settings and design are
        // not touched.
        switch (mode) {
        case RmsMode::Field: result_ = RmsSpotAgainstField(d, s); break;
        case RmsMode::Focus: result_ = RmsSpotAgainstFocus(d, s); break;
        case RmsMode::Wavelength: result_ = RmsSpotAgainstWavelength(d, s); break;
        }
        drawnMode_ = mode;
        drawnSettings_ = s;
        // Kept before drawing, together with the mode and settings, because the resize handler
        // passes exactly these three to draw.
        keepDesign(d);
        draw(d, mode, s);
    } catch (const GlassLookupError& e) {
        // A failed glass lookup adds its own text to the message; the handler below shows the
        // general line alone.
        MsgBox(QStringLiteral("ERROR! check data\n%1").arg(QString::fromUtf8(e.what())));
        return;
    } catch (const std::exception&) {
        MsgBox(QStringLiteral("ERROR! check data"));
        return;
    }
    drawn_ = true;
}

// Paints result_ with labels made from the arguments, so the design, mode and settings must be
// those the result was computed with. It traces nothing, which lets the resize handler call it
// freely.
void FrmRMS::draw(const Design& d, RmsMode mode, const RmsSweepSettings& s) {
    const RmsSweepResult& r = result_;
    const double m = r.plotMax;
    std::string first, middle, last;
    QString axis;
    switch (mode) {
    case RmsMode::Field:
        // The three labels mark the start, middle and end of the abscissa: a last field of 20
        // gives 0, 10 and 20.
        first = StrDouble(0), middle = StrDouble(r.fieldLast / 2), last = StrDouble(r.fieldLast);
        axis = d.ObjectDistance == 0 ? QStringLiteral("Max Field") : QStringLiteral("Obj Height");
        break;
    case RmsMode::Focus: {
        // The sign typed for the defocus does not matter: 0.1 and -0.1 both label the ends -0.1
        // and 0.1, with the actual back focal length between them.
        const float half = static_cast<float>(std::fabs(s.defocus));
        first = StrSingle(-half), middle = StrDouble(r.actualBfl), last = StrSingle(half);
        axis = QStringLiteral("BFL+/- defocus");
        break;
    }
    case RmsMode::Wavelength: {
        // With limits 0.4 and 0.7 the middle label is 0.4 + 0.3 / 2 = 0.55. Signs are dropped here
        // as well.
        const double a = std::fabs(s.shortWavelength), b = std::fabs(s.longWavelength);
        first = StrDouble(a), middle = StrDouble(a + (b - a) / 2), last = StrDouble(b);
        axis = QStringLiteral("WaveL.");
        break;
    }
    }
    QStringList ticks;
    // Thirteen steps of a tenth of plotMax reach the frame's top at 1.3 m: for m = 0.02 they run
    // from 0.002 to 0.026.
    for (int k = 1; k <= 13; ++k)
        ticks << Q(FixedText(k * m / 10, kRmsPlotDecimals));
    const QString airyName = QStringLiteral("Airy size");

    // The frame spans 1..9 across and 0..1.3 m up, with room around it in
    // pixels of the picture's font: the title above it, the radii left of
    // it, the Airy line's name right of it, and under it the abscissa's
    // values and then its name.
    DrawingSurface& p = *Picture1_;
    p.Cls();
    double widestTick = 0;
    for (const QString& t : ticks)
        widestTick = std::max(widestTick, TextWidthPixels(p, t));
    const double line = LineHeightPixels(p), gap = kLabelGap;
    // QMarginsF takes left, top, right, bottom. The end values are centred on the frame's corners,
    // so half of each sticks out sideways and may need more room than the ticks or the Airy name.
    // With a gap of 4, a widest tick of 30 pixels asks for 38 and a first value 50 wide for 29, so
    // the left margin is 38.
    const QMarginsF margins(
        std::max(widestTick + 2 * gap, TextWidthPixels(p, Q(first)) / 2 + gap), line + 2 * gap,
        std::max(TextWidthPixels(p, airyName) + 2 * gap, TextWidthPixels(p, Q(last)) / 2 + gap),
        2 * line + 3 * gap);
    // The top is given as 1.3 m and the bottom as 0, so larger radii lie higher. The texts must be
    // measured before this call, since its margins depend on them.
    ScaleInside(p, 1, 1.3 * m, 9, 0, margins);

    PrintAligned(p, 1, 1.3 * m, QStringLiteral("RMS spot radius"), Qt::AlignLeft | Qt::AlignBottom);
    p.Line(1, 0, 1, 1.3 * m);
    p.Line(1, 0, 9, 0);
    p.Line(1, 1.3 * m, 9, 1.3 * m);
    p.Line(9, 0, 9, 1.3 * m);
    for (int k = 1; k <= 13; ++k) {
        p.Line(1, 0.1 * k * m, 1.1, 0.1 * k * m);
        PrintAligned(p, 1, 0.1 * k * m, ticks[k - 1], Qt::AlignRight | Qt::AlignVCenter);
    }
    const QColor red(255, 0, 0), grey(192, 192, 192);
    // Nine radii stand at x = 1 to 9 and are joined by eight segments: j = 1 runs from radius[0]
    // at x = 1 to radius[1] at x = 2. The short strokes on the axis mark each segment's right end.
    for (int j = 1; j <= 8; ++j) {
        p.Line(j, r.radius[static_cast<std::size_t>(j - 1)], j + 1,
               r.radius[static_cast<std::size_t>(j)], red);
        p.Line(j + 1, 0, j + 1, m / 25);
    }
    // The Airy line, level or from the short to the long wavelength's radius,
    // only where it starts inside the frame; its name beside its right end,
    // never lower than standing on the axis, clear of the values under it.
    const bool sloped = mode == RmsMode::Wavelength;
    // Only the wavelength sweep uses airyLast; in the other two modes both ends get airyFirst and
    // the line is level.
    const double airyEnd = sloped ? r.airyLast : r.airyFirst;
    if ((sloped ? r.airyFirst : std::fabs(r.airyFirst)) <= 1.3 * m) {
        p.Line(1, r.airyFirst, 9, airyEnd, grey);
        // Works in pixels because the text height does not depend on the plot's scale. Pixel y
        // grows downwards, so subtracting half a line goes up: a name 14 pixels high is centred at
        // least 7 above the axis.
        const double lowest = p.FromPixels(p.ToPixels(9, 0) - QPointF(0, line / 2)).y();
        PrintMarkLabel(p, 9, std::max(airyEnd, lowest), airyName, Qt::AlignLeft | Qt::AlignVCenter);
    }
    const Qt::Alignment under = Qt::AlignHCenter | Qt::AlignTop;
    // x = 1, 5 and 9 are the first, fifth and ninth sample, so each value stands under the radius
    // it belongs to.
    PrintAligned(p, 1, 0, Q(first), under);
    PrintAligned(p, 5, 0, Q(middle), under);
    PrintAligned(p, 9, 0, Q(last), under);
    // The abscissa's name on the line under its values, ending at the
    // frame's right end.
    const QPointF below = p.FromPixels(p.ToPixels(9, 0) + QPointF(0, line + gap));
    // One text line plus a gap under the axis, within the room for two lines reserved by the
    // bottom margin.
    PrintAligned(p, below.x(), below.y(), axis, Qt::AlignRight | Qt::AlignTop);
    p.Refresh();
}

} // namespace voran
