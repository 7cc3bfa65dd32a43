/*
 * Shows how far apart the chief rays of the shortest and longest wavelength land on the image
 * plane, as a curve beside a table. A run reads the typed back focus and the field angles of the
 * lens-data sheet, has the result computed, stores it in result_ and hands it to drawResult, which
 * picks either the one-wavelength note or the curve and table. A failed run leaves result_ empty
 * and the reason in failure_ instead. Resizing repaints from whichever of the two is filled,
 * without tracing again.
 */
#include "analysis/aberrations/gui/lateral_colour_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "analysis/aberrations/gui/field_step_plot.h"
#include "common/number_text.h"
#include "model/lens_data_sheet.h"
#include "model/sheet_rows.h"
#include "platform/controls.h"
#include "platform/drawing_surface.h"
#include "platform/fonts.h"
#include "platform/plot_labels.h"
#include "platform/shapes.h"
#include "platform/text_printer.h"

namespace voran {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

const QColor kCurve(0, 0, 255);
const QColor kRange(255, 0, 0);

AnalysisFrame LateralColourFrame() {
    AnalysisFrame f;
    f.windowList = {"Window", "&Window"};
    f.help = FrameHelp::MessageBox;
    f.helpTitle = QStringLiteral("Distortion and Lateral Color");
    f.helpText = QStringLiteral("-LATERAL COLOR- \n"
                                "This feature computes the lateral color,which is the distance \n"
                                "on the image surface from the shortest wavelength chief ray \n"
                                "intercept to the longest wavelength chief ray intercept. \n"
                                "The vertical scale is always normalized to the maximum \n"
                                "field angle or height.\n"
                                "The horizontal scale is the size of the Lateral Color");
    return f;
}

// A default QColor is invalid, and isValid() tells it from a real colour, so a caption made
// without `back` keeps the background it got from MakeCaption.
QLabel* Caption(QWidget* parent, const char* name, const char* text, double left, double top,
                double width, const QColor& textColour, const QColor& back = QColor()) {
    QLabel* l = MakeCaption(parent, QString::fromLatin1(name), QString::fromLatin1(text), left, top,
                            width, 250);
    SetTextColour(l, RgbFromColor(textColour));
    if (back.isValid()) SetBackColour(l, RgbFromColor(back));
    return l;
}

} // namespace

FrmLatCol::FrmLatCol(LensDataSheet& sheet, QWidget* parent)
    : AnalysisWindow(QStringLiteral("FrmLatCol"), QStringLiteral("Lateral  Color"),
                     LateralColourFrame(), parent),
      sheet_(sheet) {
    QWidget* b = body();
    setSizeTwips(9660, 5400);

    Caption(b, "Label7", "SHORT WL", 120, 225, 1335, Qt::white, QColor(192, 0, 192));
    Label1_ = MakeValueLabel(b, QStringLiteral("Label1"), 1560, 225, 1455, 250);
    Label1_->setText(QStringLiteral("Label1"));
    Caption(b, "Label8", "LONG  WL", 120, 480, 1335, Qt::white, QColor(128, 0, 0));
    Label6_ = MakeValueLabel(b, QStringLiteral("Label6"), 1560, 480, 1455, 250);
    Label6_->setText(QStringLiteral("Label6"));
    Caption(b, "Label4", "Reference  BFL", 600, 1275, 1455, QColor(0, 64, 0));
    Label3_ = MakeValueLabel(b, QStringLiteral("Label3"), 600, 1530, 1455, 250);
    Caption(b, "Label5", "Actual   BFL", 600, 1800, 1455, QColor(192, 0, 0));
    Text1_ = MakeControl<QLineEdit>(b, QStringLiteral("Text1"), 600, 2055, 1455, 285);
    Command1_ = MakeControl<QPushButton>(b, QStringLiteral("Command1"), 2865, 1875, 1455, 375);
    Command1_->setText(QStringLiteral("UPDATE"));
    Command1_->setFont(CarriedFont(u"Arial Black", 8.25));
    MakeControl<Shape>(b, QStringLiteral("Shape1"), 2790, 1800, 1605, 525);

    Picturetextlatcol_ =
        MakeControl<DrawingSurface>(b, QStringLiteral("Picturetextlatcol"), 120, 3000, 4380, 2220);
    Picturetextlatcol_->setBackColor(QColor(224, 224, 224));
    // The printer is bound to this surface, so it can only be made once Picturetextlatcol_ exists.
    printer_ = std::make_unique<TextPrinter>(*Picturetextlatcol_);
    Caption(b, "Label2", "LATERAL COLOR", 6600, 360, 2970, Qt::black, QColor(255, 255, 0))
        ->setAlignment(Qt::AlignCenter);
    PictureLatCol_ =
        MakeControl<DrawingSurface>(b, QStringLiteral("PictureLatCol"), 4800, 720, 4740, 4545);
    PictureLatCol_->setBackColor(Qt::white);
    for (DrawingSurface* p : {Picturetextlatcol_, PictureLatCol_}) {
        p->setFontName(QStringLiteral("Verdana"));
        p->setFontSize(8.25);
    }
    selectAllOnFocus(Text1_);
    connect(Command1_, &QPushButton::clicked, this, &FrmLatCol::Command1_Click);

    // Load: the image plane starts at the reference back focus, 3 decimals.
    followReferenceFocus(sheet_.design(), Text1_, ZeroFocus::Vertex);
    showReferenceFocus(Label3_, {FocusText::Fixed, 3});
    fillReferenceFocus({FocusText::Plain, 3});
    computeAtEachSize([this] { Form_Activate(); });
}

// Defined here, where TextPrinter is a complete type: the header only declares it, and unique_ptr
// cannot delete an incomplete type.
FrmLatCol::~FrmLatCol() = default;

// Activation traces again instead of repainting, so changes made to the design or the field in the
// meantime are picked up.
void FrmLatCol::Form_Activate() { RunLateralColour(); }

void FrmLatCol::Form_Resize() {
    // Before the first run both are empty and nothing is drawn; RunLateralColour fills one and
    // empties the other.
    if (result_)
        drawResult(*result_);
    else if (!failure_.isEmpty())
        ShowComputationFailure(Picturetextlatcol_, failure_);
}

void FrmLatCol::clearPictures() {
    PictureLatCol_->Cls();
    PictureLatCol_->Refresh();
    printer_->Clear();
    Picturetextlatcol_->Refresh();
}

void FrmLatCol::RunLateralColour() {
    markUpToDate(); // a failure clears the pictures: nothing older is left
    // Counted ahead of the try, so a failed run counts as well.
    ++computations_;
    try {
        LateralColourSettings s;
        // 0 is kept: the image plane then lies on the last surface.
        s.bfl = Val(Text1_->text().toStdString());
        s.angles = ReadFieldAngles(sheet_);
        const LateralColourResult r = ComputeLateralColour(sheet_.design(), s);
        // Stored before the drawing, and the old failure text dropped, so that a later resize
        // repaints this result. If a following step throws, the handler below empties result_
        // again.
        result_ = r;
        failure_.clear();
        Label1_->setText(Q(FixedText(r.shortWavelength, 6)));
        Label6_->setText(Q(FixedText(r.longWavelength, 6)));
        drawResult(r);
    } catch (const std::exception& e) {
        // Without this reset Form_Resize would repaint the earlier result and not reach the
        // failure text.
        result_.reset();
        failure_ = QString::fromUtf8(e.what());
        range_.clear();
        // The clearing has to come before the note, which is shown on the table's surface and
        // would otherwise be wiped.
        clearPictures();
        ShowComputationFailure(Picturetextlatcol_, e);
    }
}

void FrmLatCol::drawResult(const LateralColourResult& r) {
    if (r.monochromatic) {
        range_.clear();
        // The note alone: nothing of an earlier design stays under it.
        clearPictures();
        DrawingSurface* p = PictureLatCol_;
        // Both axes run from 12 to -12, so the point (4, 4) lies 8 of 24 units, a third of the
        // way, from the edges at 12.
        p->Scale(12, 12, -12, -12);
        p->setForeColor(QColor(0, 0, 255));
        p->setCurrentX(4);
        p->setCurrentY(4);
        p->Print(QStringLiteral("MONOCHROMATIC !!"), false);
        p->Refresh();
        return;
    }
    drawCurve(r);
    drawTable(r);
}

void FrmLatCol::drawCurve(const LateralColourResult& r) {
    DrawingSurface* p = PictureLatCol_;
    const double m = r.scale;
    // The axes come first: the pixel conversions below depend on the coordinates the surface has
    // by then, and this method sets none itself.
    DrawFieldAxes(p, m, -2, QString());
    p->setForeColor(kRange);
    // The name ends where the range begins, both centred under the axis.
    range_ = Q(FixedText(r.shortWavelength, 4) + " - " + FixedText(r.longWavelength, 4));
    // Text widths are in pixels whatever the plot's scale, so the two-part line is laid out in
    // pixels and only its x positions are converted back. With 64 pixels for the name and its gap
    // and 96 for the range, both is 160: the name starts 80 pixels left of the axis and the range
    // 16 pixels left of it.
    const double name = TextWidthPixels(*p, QStringLiteral("W.L. range ")) + kLabelGap;
    const double both = name + TextWidthPixels(*p, range_);
    const double start = p->ToPixels(0, -1).x() - both / 2;
    PrintAligned(*p, p->FromPixels(QPointF(start, 0)).x(), -1, QStringLiteral("W.L. range"),
                 Qt::AlignLeft | Qt::AlignVCenter, 0);
    PrintAligned(*p, p->FromPixels(QPointF(start + name, 0)).x(), -1, range_,
                 Qt::AlignLeft | Qt::AlignVCenter, 0);
    p->setForeColor(Qt::black);
    DrawFieldCurve(p, r.value, kCurve);
}

void FrmLatCol::drawTable(const LateralColourResult& r) {
    const bool finite = r.field.finite;
    printer_->setColor(QColor(0, 0, 192));
    // The heading and the 2 or 3 passed after r.listed both follow the kind of field, so a change
    // to one case must cover both.
    PrintFieldTable(*printer_, Picturetextlatcol_,
                    {finite ? "IMAGE HEIGHT               LATERAL COLOR"
                            : "FIELD ANGLE                LATERAL COLOR"},
                    QStringLiteral("LATERAL COLOR"), r.listed, finite ? 2 : 3, r.shown);
}

} // namespace voran
