#include "analysis/aberrations/gui/field_curvature_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

#include "analysis/aberrations/gui/field_curvature_plot.h"
#include "common/number_text.h"
#include "model/lens_data_sheet.h"
#include "model/sheet_rows.h"
#include "platform/controls.h"
#include "platform/drawing_surface.h"

namespace voran {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

double Number(const QLineEdit* box) { return Val(box->text().toStdString()); }

void PrintAt(DrawingSurface* s, double x, double y, const QString& text) {
    s->setCurrentX(x);
    s->setCurrentY(y);
    s->Print(text);
}

} // namespace

Frmcodding::Frmcodding(LensDataSheet& sheet, QWidget* parent)
    : AnalysisWindow(
          QStringLiteral("Frmcodding"), QStringLiteral("Field Curvature /Astigmatism"),
          [] {
              AnalysisFrame f;
              f.print = FramePrint::Plain;
              return f;
          }(),
          parent),
      sheet_(sheet) {
    QWidget* b = body();
    setSizeTwips(9600, 7000);

    options_ =
        new WavelengthOptions({"Option1", "Option2", "Option3", "Option4", "Option5", "Option6"},
                              {"Label8", "Label9", "Label10", "Label11", "Label12", "Label13"}, b);
    PlaceTwips(options_, 120, 120, 2000, 2500);
    MakeCaption(b, QStringLiteral("Label14"), QStringLiteral("Reference B.F.L"), 120, 2760, 1900,
                255);
    Label15_ = MakeControl<QLabel>(b, QStringLiteral("Label15"), 120, 3020, 1900, 300);
    Label15_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    MakeCaption(b, QStringLiteral("Label16"), QStringLiteral("Actual  B.F.L"), 120, 3440, 1900,
                255);
    Text1_ = MakeControl<QLineEdit>(b, QStringLiteral("Text1"), 120, 3700, 1900, 300);
    MakeCaption(b, QStringLiteral("Label6"), QStringLiteral("Max. Curv. SCALE"), 120, 4120, 1900,
                255);
    TxtScala_ = MakeControl<QLineEdit>(b, QStringLiteral("TxtScala"), 120, 4380, 1900, 300);
    TxtScala_->setText(QStringLiteral("0"));
    Command1_ = MakeControl<QPushButton>(b, QStringLiteral("Command1"), 120, 4900, 1900, 450);
    Command1_->setText(QStringLiteral("UPDATE"));

    // The headings stand over the table's columns (x 300, 1600, 3000, 4400
    // and 6400 of its 8000). "From AXIS dist." is nearly as wide as its
    // column: it starts a little before its numbers and "Z sagittal" a
    // little after its minus signs, so that the two never read as one.
    const double left = 2200, width = 7200;
    auto heading = [&](const char* name, const char* text, double column, double w) {
        return MakeCaption(b, QString::fromLatin1(name), QString::fromLatin1(text),
                           left + column * width / 8000, 120, w, 255);
    };
    // Each heading ends before the next begins; the last runs to the edge.
    Label1_ = heading("Label1", "ANGLE", 300, 1000);
    heading("Label2", "From AXIS dist.", 1450, 1400);
    heading("Label3", "Z sagittal", 3050, 1200);
    heading("Label4", "Z tangential", 4400, 1400);
    heading("Label5", "Average Field  Radius", 6000, 1950);
    Picture1_ = MakeControl<DrawingSurface>(b, QStringLiteral("Picture1"), left, 420, width, 2700);
    Picture2_ = MakeControl<DrawingSurface>(b, QStringLiteral("Picture2"), left, 3240, width, 3640);
    for (DrawingSurface* p : {Picture1_, Picture2_}) {
        p->setBackColor(Qt::white);
        p->setFontName(QStringLiteral("MS Sans Serif"));
        p->setFontSize(8.25);
    }
    selectAllOnFocus(Text1_);
    selectAllOnFocus(TxtScala_);

    connect(Command1_, &QPushButton::clicked, this, &Frmcodding::Command1_Click);
    connect(options_, &WavelengthOptions::chosen, this, [this] { RunFieldCurvature(); });

    // Load: the image plane starts at the reference back focus.
    followReferenceFocus(sheet_.design(), Text1_, ZeroFocus::Reference);
    showReferenceFocus(Label15_, {FocusText::Fixed, 4});
    fillReferenceFocus({FocusText::Fixed, 4});
    computeAtEachSize([this] { Command1_Click(); });
}

void Frmcodding::Form_Activate() {
    options_->showWavelengths(sheet_.design());
    RunFieldCurvature();
}

void Frmcodding::Form_Resize() {
    if (result_) {
        drawTable(*result_);
        drawPlot(*result_, plotScale_);
    } else if (!failure_.isEmpty()) {
        ShowComputationFailure(Picture1_, failure_);
    }
}

void Frmcodding::RunFieldCurvature() {
    markUpToDate(); // a failure clears the pictures: nothing older is left
    ++computations_;
    try {
        FieldCurvatureSettings s;
        s.slot = options_->slot();
        s.bfl = static_cast<float>(Number(Text1_));
        s.angles = ReadFieldAngles(sheet_);
        const FieldCurvatureResult r = ComputeFieldCurvature(sheet_.design(), s);
        const double scale = Number(TxtScala_);
        result_ = r;
        plotScale_ = scale;
        failure_.clear();
        drawTable(r);
        drawPlot(r, scale);
    } catch (const std::exception& e) {
        // Nothing stale may look current.
        result_.reset();
        failure_ = QString::fromUtf8(e.what());
        Picture2_->Cls();
        Picture2_->Refresh();
        ShowComputationFailure(Picture1_, e);
    }
}

void Frmcodding::drawTable(const FieldCurvatureResult& r) {
    DrawingSurface* p = Picture1_;
    p->Cls();
    p->Scale(0, 0, 8000, 2700);
    p->setForeColor(Qt::black);
    Label1_->setText(r.finite ? QStringLiteral("Obj.Height") : QStringLiteral("ANGLE"));
    for (std::size_t k = 1; k < kFieldCurvatureSteps; ++k) {
        const double y = 2600 - 240.0 * static_cast<double>(k);
        PrintAt(p, 300, y, Q(FixedText(r.field[k], 2)));
        PrintAt(p, 1600, y, Q(FixedText(r.y[k], 3)));
        PrintAt(p, 3000, y, Q(FixedText(r.zS[k], 4)));
        PrintAt(p, 4400, y, Q(FixedText(r.zT[k], 4)));
        // A flat mean field has no finite radius.
        PrintAt(p, 6400, y,
                std::isinf(r.radius[k]) ? QStringLiteral("INF") : Q(FixedText(r.radius[k], 2)));
    }
    p->Refresh();
}

void Frmcodding::drawPlot(const FieldCurvatureResult& r, double scale) {
    DrawingSurface* p = Picture2_;
    DrawFieldCurvaturePlot(p, r, scale == 0 ? FieldCurvatureHalfWidth(r) : scale);
    p->setDrawWidth(2);
    p->setFontBold(true);
    p->Line(270, 75, 310, 75, kFieldCurveTangential);
    PrintAt(p, 270, 80, QStringLiteral("Tan."));
    p->Line(270, 69, 310, 69, kFieldCurveSagittal);
    PrintAt(p, 270, 68, QStringLiteral("Sag."));
    PrintAt(p, -30, 85, r.finite ? QStringLiteral("Obj.Height") : QStringLiteral("ANGLE"));
    PrintAt(p, -290, 4, QStringLiteral("[ Z ]"));
    p->setDrawWidth(1);
    p->setFontBold(false);
    p->Refresh();
}

} // namespace voran
