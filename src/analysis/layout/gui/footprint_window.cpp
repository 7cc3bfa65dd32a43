/*
 * Plots the footprint of the beam on one surface. PlotFootprint reads the surface number and the
 * field choice, has ComputeFootprint trace the rays of the design, and keeps the outcome in
 * result_; draw paints result_ without tracing again. shown_ and failure_ record whether the
 * picture holds a footprint or a failure text, so that Form_Resize can restore the right one. The
 * button tells a failure in a message box and leaves the picture alone, while opening and resizing
 * write it into the picture.
 */
#include "analysis/layout/gui/footprint_window.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "analysis/layout/gui/layout_controls.h"
#include "common/errors.h"
#include "common/number_text.h"
#include "model/lens_data_sheet.h"
#include "model/sheet_rows.h"
#include "platform/controls.h"
#include "platform/drawing_surface.h"
#include "platform/message_box.h"
#include "platform/resize_controls.h"
#include "platform/shapes.h"

namespace voran {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

const QColor kAperture(250, 255, 255);
const QColor kOutline(0, 0, 128); // dark blue, colour 1 of the palette
const QColor kPassed(0, 240, 0);
const QColor kClipped(150, 150, 150);

AnalysisFrame FootprintFrame() {
    AnalysisFrame f;
    f.menu = {{"MnuExit", "Exit", FrameCommand::Exit},
              {"MnuPrint", "&Print", FrameCommand::Print},
              {"MnuSaveImage", "&Save as Bitmap", FrameCommand::Save},
              {"MnuHelp", "&Help", FrameCommand::Help}};
    f.print = FramePrint::White;
    f.help = FrameHelp::MessageBox;
    f.helpTitle = QStringLiteral("FOOTPRINT DIAGRAM");
    f.helpText = QStringLiteral(
        " Displays the Footprint of the beam superimposed on any surface.\n"
        " Used for showing the effects of vignetting and for checking surface apertures.\n"
        " This feature will draw the shape of the surface, and then superimpose on \n"
        " that surface a grid of rays.\n"
        " Vignetted rays are plotted in grey color and Non vigetted in green color.\n"
        " Enter Surface Number:  The surface to show the beam footprint on. \n"
        " Field:  The field (On-axis or Full)to be used in the calculation.\n"
        " Vignetting[%]: Displays the percent of the vignetted rays from the first to the "
        "current surface.\n"
        " Plot Footprint button performs the Footprint Analisys.");
    f.picture = PictureShape::Square;
    f.restoreOthersOnClose = false;
    return f;
}

} // namespace

FrmFootPrint::FrmFootPrint(LensDataSheet& sheet, QWidget* parent)
    : AnalysisWindow(QStringLiteral("FrmFootPrint"), QStringLiteral("FOOT PRINT  Diagram"),
                     FootprintFrame(), parent),
      sheet_(sheet) {
    QWidget* b = body();
    setSizeTwips(11200, 8000);
    MakeCaption(b, "Label1", QStringLiteral("Enter Surface Number"), 120, 240, 2200, 255);
    Text1_ = MakeControl<QLineEdit>(b, "Text1", 2400, 200, 900, 315);
    Text1_->setText(QStringLiteral("1"));
    MakeCaption(b, "Label3", QStringLiteral("Field "), 120, 720, 900, 255);
    ComboField_ = MakeControl<QComboBox>(b, "ComboField", 1100, 680, 2200, 315);
    ComboField_->addItems({QStringLiteral("On-axis"), QStringLiteral("Full-Field")});
    ComboField_->setCurrentIndex(0);
    MakeControl<Shape>(b, "Shape1", 60, 1240, 3300, 700);
    Command1_ = MakeControl<QPushButton>(b, "Command1", 180, 1340, 3060, 500);
    Command1_->setText(QStringLiteral("Plot   Foot Print"));
    MakeCaption(b, "Label2", QStringLiteral(" Vignetting  [%]"), 120, 2200, 1800, 255);
    Label4_ = MakeValueLabel(b, "Label4", 2000, 2180, 1300);
    // The sides are equal because draw uses the same range across and up; unequal sides would turn
    // the round aperture into an ellipse.
    Picture1_ = MakeControl<DrawingSurface>(b, "Picture1", 3600, 120, 7335, 7335);
    Picture1_->setBackColor(Qt::white);
    setFramePicture(Picture1_);
    FitInView(Picture1_); // a wide but low window gets a smaller square
    selectAllOnFocus(Text1_);

    connect(Command1_, &QPushButton::clicked, this, &FrmFootPrint::Command1_Click);
    // As the button plots, a failure written in the picture rather than
    // told at each new size.
    computeAtEachSize([this] { PlotFootprint(false); });
}

void FrmFootPrint::PlotFootprint(bool tell) {
    FootprintSettings s;
    try {
        s.surface = Val(Text1_->text().toStdString());
        // Index 1 is "Full-Field" by the order of addItems in the constructor, so the list and
        // this test must change together.
        s.fullField = ComboField_->currentIndex() == 1;
        // On-axis leaves the angles at their defaults and does not read the sheet's field rows, so
        // an entry there that cannot be read does not stop an on-axis plot.
        if (s.fullField) {
            const FieldAngles a = ReadFieldAngles(sheet_);
            s.fieldYDegrees = a.y;
            s.fieldXDegrees = a.x;
        }
        // Computed into a local first: if this throws, result_ still holds the last good footprint
        // and draw can go on using it.
        FootprintResult r = ComputeFootprint(sheet_.design(), s);
        if (r.surface == 0) return; // no such surface: nothing changes
        result_ = std::move(r);
        markUpToDate();
    } catch (const std::exception& e) {
        if (tell) {
            MsgBox(QString::fromUtf8(e.what()));
        } else {
            // Form_Resize looks at shown_ first, so it must be false here or the next resize would
            // paint the older result_ over the message.
            shown_ = false;
            failure_ = QString::fromUtf8(e.what());
            ShowComputationFailure(Picture1_, failure_);
        }
        return;
    }
    // failure_ may still hold an old text at this point; it has no effect while shown_ is true.
    shown_ = true;
    draw();
}

// Before the first plot or failure neither branch applies and the picture is left as it is.
void FrmFootPrint::Form_Resize() {
    if (shown_)
        draw();
    else if (!failure_.isEmpty())
        ShowComputationFailure(Picture1_, failure_);
}

void FrmFootPrint::draw() {
    DrawingSurface& p = *Picture1_;
    const double hd = result_.halfDiameter;
    p.Cls();
    // The top is the positive end, so y grows upwards. With a half diameter of 10 the view runs
    // from -13.5 to 13.5, and the aperture takes 20 of its 27 units, leaving a margin for the
    // texts.
    p.Scale(-1.35 * hd, 1.35 * hd, 1.35 * hd, -1.35 * hd);
    p.setForeColor(Qt::black);
    p.setDrawWidth(1);
    // In a small picture the texts take a smaller font rather than run into
    // each other or off the edge.
    auto text = [&p](double x, double y, const QString& t, double right) {
        p.setCurrentX(x);
        p.setCurrentY(y);
        p.PrintFitted(t, right);
    };
    text(-1.33 * hd, 1.33 * hd, QStringLiteral("Grey Dots= Vign Rays "), 1.35 * hd);
    // This text must end at 0.5 * hd because the aperture text on the same line starts there.
    text(-1.3 * hd, -1.2 * hd,
         QStringLiteral("FOOTPRINT on Surf. ") + QString::number(result_.surface), 0.5 * hd);
    text(0.5 * hd, -1.2 * hd, QStringLiteral("     Aperture Diam.") + Q(PlainDouble(2 * hd)),
         1.35 * hd);
    // The aperture goes down before the dots, since its solid fill would cover them.
    p.setFillStyle(DrawingSurface::FillStyle::Solid);
    p.setFillColor(kAperture);
    p.Circle(0, 0, hd, kOutline);
    p.setFillStyle(DrawingSurface::FillStyle::Transparent);
    // The wider pen makes each ray a visible dot rather than a single pixel; it goes back to 1
    // after the loop.
    p.setDrawWidth(4);
    for (const FootprintDot& dot : result_.dots)
        p.PSet(dot.x, dot.y, dot.clipped ? kClipped : kPassed);
    p.setDrawWidth(1);
    p.Refresh();
    Label4_->setText(Q(FixedText(result_.clippedPercent, 2)));
}

} // namespace voran
