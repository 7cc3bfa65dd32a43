/*
 * Builds the Newtonian pre-design window: typed inputs, result labels, a schematic side view and
 * two buttons. The calculation button turns the texts into numbers, solves them, keeps the
 * solution and shows it; the O.K. button then commits that kept solution without reading the boxes
 * again. The solution, the labels and the state of the O.K. button change together, so a failed
 * calculation leaves no solution, empty labels and a disabled button.
 */
#include "wizards/reflector/gui/newtonian_window.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <algorithm>

#include "common/errors.h"
#include "common/number_text.h"
#include "model/design.h"
#include "platform/controls.h"
#include "platform/drawing_surface.h"
#include "platform/message_box.h"

namespace voran {

namespace {

// The constructor places its controls by hand to fit this frame: the sketch ends at 5000 + 5560 =
// 10560 of 10800 and the O.K. button at 6240 + 450 = 6690 of 7000.
const PredesignWindowSpec kNewtonSpec{
    "Frmnewton",
    "NEWTONIAN Telescope Design",
    10800,
    7000,
    101,
    "Newtonian Predesign",
    {"Step 1 - Enter all Newton Parameters", "Step 2 - Click on <Newton Calculation> button",
     "Step 3 - Click the <OK-Analyze> button for project analysis",
     "Step 4 - Analyze this pre-design with VORAN (spherical aberration,coma,etc.)",
     "         (design window will be minimized on the <Start bar>)",
     "Step 5 - If necessary Maximize Design-window and change some parameters",
     "Step 6 - Repeat step 2,3,4 and 5"},
};

// The telescope seen from the side: primary on the right, the diagonal at
// the left end turning the cone up to the focal plane.
class NewtonSketch : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        DrawnTextLog& log = DrawnTextLog::Of(this);
        // Emptied at the start of every paint, so captions recorded by an earlier paint do not
        // pile up.
        log.clear();
        const double w = width(), h = height();
        // Positions are fractions of the widget's size, so the drawing scales with it and does not
        // follow the typed values. The beam spans 0.33 h to 0.77 h and the focal plane lies at
        // 0.17 h, above the tube's upper wall at about 0.30 h.
        const double axis = h * 0.55, half = h * 0.22;
        const double primary = w * 0.9, diagonal = w * 0.22, focus = axis - h * 0.38;
        p.fillRect(rect(), Qt::white);
        p.setPen(QPen(Qt::black, 1));
        p.drawRect(QRectF(w * 0.08, axis - half * 1.15, w * 0.86, half * 2.3)); // tube
        p.setPen(QPen(Qt::blue, 3));
        // Qt counts arc angles in sixteenths of a degree. Starting at the top and going 180
        // degrees clockwise draws the right half of the ellipse, hollow towards the incoming
        // light, with its ends at x = primary where the marginal rays arrive.
        p.drawArc(QRectF(primary - w * 0.04, axis - half, w * 0.08, half * 2), 90 * 16, -180 * 16);
        const double d2 = half * 0.3;
        // Qt's y axis points down, so this 45 degree line falls to the right and turns a beam
        // travelling left upwards to the focus.
        p.drawLine(QPointF(diagonal - d2, axis - d2), QPointF(diagonal + d2, axis + d2));
        p.setPen(QPen(Qt::red, 1));
        // One pass for each edge of the beam: in along the tube, back to the diagonal, then up.
        // Both passes end at the same point, the middle of the focal-plane line.
        for (double s : {-1.0, 1.0}) {
            p.drawLine(QPointF(w * 0.02, axis + s * half), QPointF(primary, axis + s * half));
            p.drawLine(QPointF(primary, axis + s * half), QPointF(diagonal, axis + s * d2 * 0.9));
            p.drawLine(QPointF(diagonal, axis + s * d2 * 0.9), QPointF(diagonal, focus));
        }
        p.setPen(QPen(Qt::black, 1));
        p.drawLine(QPointF(diagonal - w * 0.08, focus), QPointF(diagonal + w * 0.08, focus));
        // Captions stay whole inside the sketch.
        const QFontMetricsF fm(p.font(), p.device());
        auto text = [&](double x, double y, const QString& t) {
            // The y given to paint is a baseline, hence the ascent above and the descent below. In
            // a widget smaller than the text the upper bound would fall under the lower one, which
            // std::clamp does not allow; the std::max calls prevent that.
            const double top = fm.ascent() + 1, right = w - fm.horizontalAdvance(t) - 1;
            log.paint(p,
                      QPointF(std::clamp(x, 1.0, std::max(1.0, right)),
                              std::clamp(y, top, std::max(top, h - fm.descent() - 1))),
                      t);
        };
        text(w * 0.4, h * 0.06, QStringLiteral("NEWTONIAN"));
        text(primary - w * 0.2, axis + half * 1.45, QStringLiteral("Primary mirror"));
        text(diagonal - w * 0.1, axis + half * 1.45, QStringLiteral("Secondary mirror"));
        text(w * 0.45, axis + h * 0.04, QStringLiteral("Focal Lenght"));
        text(primary + w * 0.05, axis, QStringLiteral("D1"));
        text(diagonal + d2 + 4, axis + d2, QStringLiteral("D2"));
        text(diagonal + d2 + 4, axis - d2, QStringLiteral("D3"));
        text(diagonal - 4, axis + half * 0.8, QStringLiteral("Dx"));
        text(diagonal + w * 0.09, focus + 4, QStringLiteral("Df"));
        text(diagonal - w * 0.12, (axis + focus) / 2, QStringLiteral("E"));
    }
};

// Names, captions and the values array in showResults are matched by index alone, so a reordering
// has to be made in all three.
constexpr const char* kResultNames[6] = {"Label20", "Label21", "Label22",
                                         "Label23", "Label24", "Label25"};
constexpr const char* kResultCaptions[6] = {"Aperture Ratio ",  "D3 (major axis)",
                                            "D2 (minor axis)",  "Dx (Sec.Decent.)",
                                            "Obstruction  (%)", "Mirror Sagitta"};

} // namespace

Frmnewton::Frmnewton(CommandRegistry& app, LensDataSheet& sheet, QWidget* parent)
    : PredesignWindow(kNewtonSpec, app, sheet, parent) {
    QWidget* b = body();
    MakeCaption(b, "LabelInput", "DATA INPUT ", 240, 120, 3000, 285);
    struct Input {
        // Address of the member pointer, through which the loop stores the box it creates.
        QLineEdit** box;
        const char* name;
        const char* caption;
    };
    // Screen order, with Text4 above Text3. The four rows start at 600 and step by 480, so the
    // last begins at 2040 and clears the button at 2640.
    const Input inputs[] = {{&Text1_, "Text1", "FOCAL LENGTH"},
                            {&Text2_, "Text2", "D1  (mirror diam)"},
                            {&Text4_, "Text4", "E (Opt.axis-Focal plane dist)"},
                            {&Text3_, "Text3", "Df  (non-vig.field diam. in mm)"}};
    double y = 600;
    for (const Input& in : inputs) {
        MakeCaption(b, QStringLiteral("Caption%1").arg(QLatin1String(in.name)),
                    QString::fromLatin1(in.caption), 240, y, 2700, 285);
        *in.box = inputBox(in.name, 3000, y - 15, 1500, 315);
        y += 480;
    }
    Command1_ = MakeControl<QPushButton>(b, "Command1", 240, 2640, 4260, 450);
    Command1_->setText(QStringLiteral("NEWTON Calculation"));
    MakeCaption(b, "LabelResults", "RESULTS", 240, 3240, 3000, 285);
    for (int k = 0; k < 6; ++k) {
        const double top = 3600 + k * 420;
        MakeCaption(b, QStringLiteral("Caption%1").arg(QLatin1String(kResultNames[k])),
                    QString::fromLatin1(kResultCaptions[k]), 240, top, 2700, 285);
        results_[k] =
            MakeControl<QLabel>(b, QString::fromLatin1(kResultNames[k]), 3000, top, 1500, 285);
        results_[k]->setFrameShape(QFrame::Panel);
        results_[k]->setFrameShadow(QFrame::Sunken);
        results_[k]->setAutoFillBackground(true);
        SetBackColour(results_[k], Rgb(255, 255, 255));
    }
    CommandOK_ = MakeControl<QPushButton>(b, "CommandOK", 240, 6240, 4260, 450);
    CommandOK_->setText(QStringLiteral("O.K.  ANALYZE"));
    // Stays disabled until a calculation succeeds, since there is no solution to commit before
    // that.
    CommandOK_->setEnabled(false);
    MakeControl<NewtonSketch>(b, "Picture1", 5000, 240, 5560, 6300);
    connect(Command1_, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(CommandOK_, &QPushButton::clicked, this, [this] { CommandOK_Click(); });
}

void Frmnewton::Command1_Click() {
    try {
        // The fields are filled by position: focal length, diameter, focus distance, field
        // diameter. Text4 therefore comes before Text3, and sorting the boxes by number would swap
        // two inputs.
        const NewtonianInputs in{
            Val(Text1_->text().toStdString()), Val(Text2_->text().toStdString()),
            Val(Text4_->text().toStdString()), Val(Text3_->text().toStdString())};
        solution_ = SolveNewtonian(in);
    } catch (const MathError& e) {
        // Nothing of a failed calculation may reach the writer.
        solution_.reset();
        showResults(nullptr);
        CommandOK_->setEnabled(false);
        // Tells the failure text which quantity each box holds; the roles must agree with the
        // order used for the inputs above.
        const PredesignBoxes reads = {{Text1_, PredesignInput::FocalLength},
                                      {Text2_, PredesignInput::Diameter},
                                      {Text4_, PredesignInput::FocusDistance},
                                      {Text3_, PredesignInput::FieldDiameter}};
        MsgBox(inputFailureText(QStringLiteral("Data Input ERROR !"), &e, reads));
        return;
    }
    showResults(&*solution_);
    CommandOK_->setEnabled(true);
}

// A null pointer clears every label, which is how a failed calculation removes the results of the
// one before.
void Frmnewton::showResults(const NewtonianSolution* s) {
    if (!s) {
        for (QLabel* l : results_)
            l->clear();
        return;
    }
    // Same order as kResultNames. The last entry, the sagitta, gets 4 decimals because it can be
    // small: 0.3125 would otherwise read 0.31.
    const double values[6] = {s->apertureRatio, s->majorAxis,   s->minorAxis,
                              s->offset,        s->obstruction, s->sagitta};
    for (int k = 0; k < 6; ++k)
        results_[k]->setText(QString::fromStdString(FixedText(values[k], k == 5 ? 4 : 2)));
}

void Frmnewton::CommandOK_Click() {
    // The method is public and can be called without the button, so the check also covers the time
    // before any successful calculation.
    if (solution_) commitDesign(NewtonianCommit(*solution_));
}

} // namespace voran
