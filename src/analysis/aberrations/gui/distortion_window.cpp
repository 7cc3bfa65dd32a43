/*
 * Shows distortion as a curve, a table and a grid, with controls for the wavelength slot and the
 * image plane. The button, the menu, Enter in the box and the window's activation lead to
 * RunDistortion, which reads the controls and the lens-data sheet afresh, has ComputeDistortion
 * trace the rays and hands one result to the three drawing methods. That result, or the text of
 * the failure that replaced it, is kept, so that Form_Resize can redraw without tracing.
 */
#include "analysis/aberrations/gui/distortion_window.h"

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
#include "platform/shapes.h"
#include "platform/text_printer.h"

namespace voran {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

const QColor kGridBack(30, 30, 30);
const QColor kIdeal(220, 220, 220);
const QColor kReal(255, 0, 0);

AnalysisFrame DistortionFrame() {
    AnalysisFrame f;
    // The name has to match the one the constructor passes to onCommand, or the entry is left
    // without its action.
    f.menu.insert(f.menu.begin(), {"MnuUpdate", "&Update"});
    f.help = FrameHelp::MessageBox;
    f.helpTitle = QStringLiteral("Distortion ");
    f.helpText =
        QStringLiteral("-DISTORTION PLOT-\n"
                       "This feature compute distortion which is defined as the real \n"
                       "chief ray height, minus the paraxial chief ray height, \n"
                       "divided by the paraxial chief ray height, times 100.\n"
                       "The vertical scale is always normalized to the maximum \n"
                       "field angle or height.\n"
                       "-DISTORTION GRID-\n"
                       "This feature computes the coordinates of a grid of chief rays and \n"
                       "then plot the distorted image of a perfect grid ");
    return f;
}

// The shared top of 6720 twips puts both titles in one row just under the pictures, which end at
// 2160 + 4515 = 6675 and 1320 + 5350 = 6670; a taller picture would run into its title.
QLabel* Title(QWidget* parent, const char* name, const char* text, double left, double width) {
    QLabel* l = MakeCaption(parent, QString::fromLatin1(name), QString::fromLatin1(text), left,
                            6720, width, 255);
    SetBackColour(l, RgbFromColor(QColor(255, 255, 0)));
    QFont f = CarriedFont(u"Verdana", 9);
    f.setBold(true);
    l->setFont(f);
    return l;
}

DrawingSurface* Picture(QWidget* parent, const char* name, double left, double top, double width,
                        double height) {
    auto* p =
        MakeControl<DrawingSurface>(parent, QString::fromLatin1(name), left, top, width, height);
    p->setBackColor(Qt::white);
    p->setFontName(QStringLiteral("Verdana"));
    p->setFontSize(8.25);
    return p;
}

} // namespace

FrmDist::FrmDist(LensDataSheet& sheet, QWidget* parent)
    : AnalysisWindow(QStringLiteral("FrmDist"), QStringLiteral("Distortion"), DistortionFrame(),
                     parent),
      sheet_(sheet) {
    QWidget* b = body();
    setSizeTwips(11520, 7080);

    Picturetextdist_ = Picture(b, "Picturetextdist", 120, 40, 4620, 2100);
    // The printer is built on the table's surface, so that surface has to exist first. The failure
    // message is shown on the same surface.
    printer_ = std::make_unique<TextPrinter>(*Picturetextdist_);
    PictureDist_ = Picture(b, "PictureDist", 120, 2160, 4620, 4515);
    Title(b, "Label1", "Distortion  Plot", 2200, 2520);
    // The button stands between the curve and the grid, too narrow for its
    // caption in one line: the letters go one under the other.
    Command1_ = MakeControl<QPushButton>(b, QStringLiteral("Command1"), 4880, 3240, 375, 1935);
    Command1_->setText(QStringLiteral("U\nP\nD\nA\nT\nE"));
    Command1_->setFont(CarriedFont(u"Arial Black", 8.25));
    MakeControl<Shape>(b, QStringLiteral("Shape1"), 4850, 3195, 450, 1995);

    options_ =
        new WavelengthOptions({"Option1", "Option2", "Option3", "Option4", "Option5", "Option6"},
                              {"Label8", "Label9", "Label10", "Label11", "Label12", "Label13"}, b,
                              QStringLiteral("WaveLength Selection"), QStringLiteral("Frame1"), 2);
    PlaceTwips(options_, 5400, 0, 3915, 1170);
    // The labels a little shorter than drawn, so that no two share a pixel row.
    MakeCaption(b, QStringLiteral("Label4"), QStringLiteral("Reference  BFL"), 9840, 90, 1455, 240);
    Label3_ = MakeValueLabel(b, QStringLiteral("Label3"), 9840, 350, 1455, 240);
    MakeCaption(b, QStringLiteral("Label5"), QStringLiteral("Actual   BFL"), 9840, 600, 1455, 240);
    Text1_ = MakeControl<QLineEdit>(b, QStringLiteral("Text1"), 9840, 840, 1455, 285);
    PictureGrid_ = Picture(b, "PictureGrid", 5400, 1320, 5895, 5350);
    // Replaces the white that Picture gives every surface; the pale ideal lines would hardly show
    // on it.
    PictureGrid_->setBackColor(kGridBack);
    Title(b, "Label2", "Distortion  Grid", 5400, 2610);
    Label6_ =
        MakeCaption(b, QStringLiteral("Label6"), QStringLiteral("label6"), 8160, 6720, 3255, 255);
    selectAllOnFocus(Text1_);

    connect(Command1_, &QPushButton::clicked, this, &FrmDist::Command1_Click);
    onCommand("MnuUpdate", [this] { MnuUpdate_Click(); });
    // Enter in the box presses UPDATE, the window's default button.
    connect(Text1_, &QLineEdit::returnPressed, this, &FrmDist::Command1_Click);

    // Load: the image plane starts at the reference back focus, 3 decimals.
    const Design& d = sheet_.design();
    followReferenceFocus(d, Text1_, ZeroFocus::Reference);
    showReferenceFocus(Label3_, {FocusText::Fixed, 3});
    fillReferenceFocus({FocusText::Plain, 3});
    options_->showWavelengths(d);
    // A new size is computed again, as the window's activation computes it.
    computeAtEachSize([this] { Form_Activate(); });
}

// Defined here, where TextPrinter is a complete type: the header only declares it, and the
// unique_ptr needs the full type to delete it.
FrmDist::~FrmDist() = default;

void FrmDist::Form_Activate() { RunDistortion(); }

// Before the first computation there is neither a result nor a failure text, and nothing is drawn.
void FrmDist::Form_Resize() {
    if (result_) {
        drawCurve(*result_);
        drawTable(*result_);
        drawGrid(result_->grid);
    } else if (!failure_.isEmpty()) {
        ShowComputationFailure(Picturetextdist_, failure_);
    }
}

void FrmDist::RunDistortion() {
    markUpToDate(); // a failure clears the pictures: nothing older is left
    // Counts attempts: a computation that fails is included.
    ++computations_;
    const Design& d = sheet_.design();
    // The design may have changed since the last run, so the wavelengths are shown again before
    // the slot is read.
    options_->showWavelengths(d);
    try {
        DistortionSettings s;
        s.slot = options_->slot();
        // A value of 0 makes ComputeDistortion use the design's reference back focus.
        s.bfl = Val(Text1_->text().toStdString());
        s.angles = ReadFieldAngles(sheet_);
        // Everything is traced before anything is drawn, so a failure leaves
        // no mixture of new and old pictures.
        const DistortionResult r = ComputeDistortion(d, s);
        result_ = r;
        failure_.clear();
        drawCurve(r);
        drawTable(r);
        drawGrid(r.grid);
    } catch (const std::exception& e) {
        // Without the reset, Form_Resize would take its first branch and bring back the curve,
        // table and grid of the earlier run.
        result_.reset();
        failure_ = QString::fromUtf8(e.what());
        for (DrawingSurface* p : {PictureDist_, PictureGrid_}) {
            p->Cls();
            p->Refresh();
        }
        Label6_->clear();
        // Comes before the message, which goes to the same surface and has to stay on it.
        printer_->Clear();
        ShowComputationFailure(Picturetextdist_, e);
    }
}

void FrmDist::drawCurve(const DistortionResult& r) { DrawDistortionCurve(PictureDist_, r, -1); }

void FrmDist::drawTable(const DistortionResult& r) {
    const bool finite = r.field.finite;
    printer_->setColor(QColor(192, 0, 0));
    // The last column is the percent distortion less that of the axis step, the same values as the
    // curve, so the first row is 0 by construction.
    PrintFieldTable(*printer_, Picturetextdist_,
                    {finite ? "OBJECT HEIGHT" : "FIELD ANGLE", Zone(), "% DISTORTION"},
                    QStringLiteral("% DISTORTION"), r.listed, finite ? 2 : 3, r.relative);
}

void FrmDist::drawGrid(const DistortionGrid& g) {
    // The side is twice the ideal grid's largest y: 5 mm gives 10.000, and the single arg fills
    // both places of %1.
    const QString side = Q(FixedText(g.imageSize, 3));
    Label6_->setText(QStringLiteral("Image size: %1 X %1").arg(side));
    DrawingSurface* p = PictureGrid_;
    p->setBackColor(kGridBack);
    p->Cls();
    // A grid without extent (an object of height 0) has no scale to draw on.
    if (!g.hasExtent()) {
        p->Refresh();
        return;
    }
    // The larger y comes first, so +y points up. The factor leaves a margin of 15% around the
    // ideal grid: with bounds of -4 and 4 mm the scale runs from -4.6 to 4.6, and an edge node
    // imaged 20% too far out, at 4.8, falls outside it.
    p->Scale(1.15 * g.minX, 1.15 * g.maxY, 1.15 * g.maxX, 1.15 * g.minY);
    // Each red segment covers the grey one just drawn; the columns cross
    // the rows over them.
    auto segment = [p, &g](std::size_t i1, std::size_t j1, std::size_t i2, std::size_t j2) {
        p->setDrawWidth(1);
        p->Line(g.idealX[i1][j1], g.idealY[i1][j1], g.idealX[i2][j2], g.idealY[i2][j2], kIdeal);
        // The wider red line hides the grey one where the two coincide, so grey stays visible only
        // where distortion parts them.
        p->setDrawWidth(2);
        p->Line(g.realX[i1][j1], g.realY[i1][j1], g.realX[i2][j2], g.realY[i2][j2], kReal);
    };
    // Neighbours along each row: 21 rows of 20 segments, 420 in all; the loop below adds as many
    // down the columns.
    for (std::size_t i = 0; i < kGridNodes; ++i)
        for (std::size_t j = 0; j + 1 < kGridNodes; ++j)
            segment(i, j, i, j + 1);
    for (std::size_t i = 0; i + 1 < kGridNodes; ++i)
        for (std::size_t j = 0; j < kGridNodes; ++j)
            segment(i, j, i + 1, j);
    // The segments leave the width at 2; later drawing on this surface starts from 1 again.
    p->setDrawWidth(1);
    p->Refresh();
}

} // namespace voran
