/*
 * Plots the percentage of clipped rays against field position and lists the same points in a table
 * beside the curve. Form_Activate reads the design, the field angles and the chosen density, and
 * stores one result that drawPlot and drawTable both read, so curve and table agree. Update and a
 * resize take the same path. When an exception is caught, its message goes to the plot, the table
 * is emptied and neither drawing method runs.
 */
#include "analysis/layout/gui/vignetting_window.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "analysis/layout/gui/layout_controls.h"
#include "common/errors.h"
#include "common/number_text.h"
#include "model/lens_data_sheet.h"
#include "model/sheet_rows.h"
#include "platform/controls.h"
#include "platform/drawing_surface.h"
#include "platform/shapes.h"

namespace voran {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

AnalysisFrame VignettingFrame() {
    AnalysisFrame f;
    f.print = FramePrint::Plain;
    return f;
}

// Bright red, colour 12 of the palette.
const QColor kCurve(255, 0, 0);

} // namespace

FrmVign::FrmVign(LensDataSheet& sheet, QWidget* parent)
    : AnalysisWindow(QStringLiteral("FrmVign"), QStringLiteral("Vignetting Plot"),
                     VignettingFrame(), parent),
      sheet_(sheet) {
    QWidget* b = body();
    setSizeTwips(8950, 6950);
    Label16_ = MakeCaption(b, "Label16", QString(), 120, 60, 8600, 255);
    Picture1_ = MakeControl<DrawingSurface>(b, "Picture1", 120, 400, 6525, 5010);
    Picture1_->setBackColor(Qt::white);

    // Left edge of the right-hand column, shared by the density choices, the Update button and the
    // table; the plot ends at 120 + 6525 = 6645.
    const double x = 6840;
    auto* frame = MakeControl<QGroupBox>(b, "Frame1", x, 400, 1815, 1380);
    frame->setTitle(QStringLiteral("    Ray Density"));
    Option1_ = MakeControl<QRadioButton>(frame, "Option1", 150, 300, 1500, 300);
    Option1_->setText(QStringLiteral("250"));
    Option1_->setChecked(true);
    Option2_ = MakeControl<QRadioButton>(frame, "Option2", 150, 640, 1500, 300);
    Option2_->setText(QStringLiteral("1000"));
    Option3_ = MakeControl<QRadioButton>(frame, "Option3", 150, 980, 1500, 300);
    Option3_->setText(QStringLiteral("2000"));
    // Made before the button that lies within its area, because Qt stacks later siblings on top of
    // earlier ones.
    MakeControl<Shape>(b, "Shape1", x, 1900, 1815, 700);
    Command1_ = MakeControl<QPushButton>(b, "Command1", x + 120, 2000, 1575, 500);
    Command1_->setText(QStringLiteral("Update"));
    Picture2_ = MakeControl<DrawingSurface>(b, "Picture2", x, 2720, 1815, 2895);
    Picture2_->setBackColor(Qt::white);

    connect(Command1_, &QPushButton::clicked, this, &FrmVign::Command1_Click);
    // A new size runs the whole analysis again.
    computeAtEachSize([this] { Form_Activate(); });
}

// The value returned is the grid setting, not the number in the button's caption: "250" gives 12,
// "1000" gives 25 and "2000" gives 35.
int FrmVign::gridDensity() const {
    if (Option3_->isChecked()) return 35;
    if (Option2_->isChecked()) return 25;
    return 12;
}

void FrmVign::Form_Activate() {
    markUpToDate(); // a failure is said on the plot: nothing older is left
    const Design& d = sheet_.design();
    Label16_->setText(Q(d.DesignFileName));
    VignettingSettings s;
    s.gridDensity = gridDensity();
    try {
        // Reading the angles is inside the try as well, so a failure there is shown in the same
        // way as one in the computation. result_ is assigned only when the computation returns;
        // after an exception it still holds its previous values, and the early return keeps them
        // from being drawn.
        const FieldAngles a = ReadFieldAngles(sheet_);
        s.fieldYDegrees = a.y;
        s.fieldXDegrees = a.x;
        result_ = ComputeVignettingPlot(d, s);
    } catch (const std::exception& e) {
        // Said on the plot, which would otherwise show an older design's curve.
        ShowComputationFailure(Picture1_, e);
        Picture2_->Cls();
        return;
    }
    drawPlot();
    drawTable();
}

void FrmVign::drawPlot() {
    DrawingSurface& p = *Picture1_;
    p.Cls();
    // x runs from 0 to 10 and y from 110 at the top down to -10, so percentages grow upwards. The
    // box from 1 to 9 and 0 to 100 leaves a margin for the labels.
    p.Scale(0, 110, 10, -10);
    p.setForeColor(Qt::black);
    p.setDrawWidth(1);
    p.Line(1, 0, 1, 100);
    p.Line(1, 100, 9, 100);
    p.Line(9, 100, 9, 0);
    p.Line(9, 0, 1, 0);
    for (int i = 1; i <= 10; ++i) {
        p.Line(1, 10 * i, 1.1, 10 * i);
        TextAt(p, 0.3, 10 * i + 2, Q(FixedText(10 * i, 0)));
    }
    // Eight segments join nine points, with point k at x = k. For k = 3 the line runs from (3,
    // percent[3]) to (4, percent[4]) and the tick stands at x = 4. Element 0 is not used.
    for (int k = 1; k <= 8; ++k) {
        p.Line(k, result_.percent[static_cast<std::size_t>(k)], k + 1,
               result_.percent[static_cast<std::size_t>(k + 1)], kCurve);
        p.Line(k + 1, 0, k + 1, -2);
    }
    TextAt(p, 1, 105, QStringLiteral(" % VIGNETT."));
    TextAt(p, 1, -4, QStringLiteral("0"));
    if (result_.finiteObject) {
        TextAt(p, 9.05, 10, QStringLiteral("OBJECT"));
        TextAt(p, 9.05, 4, QStringLiteral("HEIGHT"));
    } else {
        TextAt(p, 9.1, 4, QStringLiteral("ANGLE"));
    }
    // x = 5 is halfway between the ends of the axis, so it carries half the full value: with
    // axisValue 20 the labels read 0, 10 and 20.
    TextAt(p, 4.8, -4, Q(PlainDouble(result_.axisValue / 2)));
    TextAt(p, 8.8, -4, Q(PlainDouble(result_.axisValue)));
    p.Refresh();
}

void FrmVign::drawTable() {
    DrawingSurface& t = *Picture2_;
    t.Cls();
    // Here y grows downwards, unlike in the plot. Row n stands at (n + 1) * 150, so the first is
    // at 300, below the heading, and the ninth at 1500.
    t.Scale(0, 0, 1000, 2000);
    t.setForeColor(Qt::black);
    TextAt(t, 50, 60,
           result_.finiteObject ? QStringLiteral("Ob.Height    % VIGN.")
                                : QStringLiteral("ANGLE    % VIGN."));
    for (int n = 1; n <= VignettingPlotResult::kSteps; ++n) {
        const double y = (n + 1) * 150;
        TextAt(t, 50, y, Q(FixedText(result_.fieldValue[static_cast<std::size_t>(n)], 3)));
        TextAt(t, 600, y, Q(FixedText(result_.percent[static_cast<std::size_t>(n)], 2)));
    }
    t.Refresh();
}

} // namespace voran
