/*
 * Fits Zernike terms to the sampled wavefront and lists their coefficients in a table. The
 * constructor lays out the controls and has Form_Load fill the fixed numbers and descriptions
 * once; activation refreshes the field readout. RunZernike reads the boxes, samples into sample_,
 * fits into fit_ and writes the coefficient column. Term k sits in row k + 1 throughout, below the
 * heading. A failed run drops the fit and blanks the column together, so the table does not show
 * figures without a fit behind them.
 */
#include "analysis/wavefront/gui/zernike_window.h"

#include <QLabel>
#include <QPushButton>
#include <array>

#include "common/number_text.h"
#include "model/design.h"
#include "model/kernel.h"
#include "model/lens_data_sheet.h"
#include "model/sheet_rows.h"
#include "platform/controls.h"
#include "platform/grid.h"
#include "platform/wrap_button.h"

namespace voran {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

constexpr int kGridRows = 40; // the header, 37 terms and two spare numbered rows
constexpr int kGridSide = 32; // samples a side: 812 of them inside the pupil

// The order must match the coefficients of FitZernike, because both are looked up by the same
// index: entry 3, "Power", labels coef[3] in row 4, whose number column reads 3. The array takes
// its size from kZernikeTerms, so raising that without adding names would leave null pointers at
// the end.
const std::array<const char*, kZernikeTerms> kTermNames = {
    "  Piston (Bias) ",
    "  Tilt about X axis ",
    "  Tilt about Y axis ",
    "  Power ",
    "  Astigmatism X axis",
    "  Astigmatism Y axis",
    "  Primary Coma along X axis",
    "  Primary Coma along Y axis",
    "  Primary Spherical Aberration",
    "  Triangular Astig.( Trefoil X )",
    "  Triangular Astig.( Trefoil Y )",
    "  Secondary Astig. X",
    "  Secondary Astig. Y",
    "  Secondary Coma X",
    "  Secondary Coma Y",
    "  Secondary Spherical",
    "  Ashtray Astig.( Tetrafoil X )",
    "  Ashtray Astig.( Tetrafoil Y )",
    "  Secondary Trefoil X",
    "  Secondary Trefoil Y",
    "  Tertiary Astig.X",
    "  Tertiary Astig.Y",
    "  Tertiary Coma X",
    "  Tertiary Coma Y",
    "  Tertiary Spherical",
    "  Pentafoil X",
    "  Pentafoil Y",
    "  Secondary Tetrafoil X",
    "  Secondary Tetrafoil Y",
    "  Tertiary Trefoil X ",
    "  Tertiary Trefoil Y",
    "  Quaternary Astig.X",
    "  Quaternary Astig.Y",
    "  Quaternary Coma X",
    "  Quaternary Coma Y",
    "  Quaternary Spherical",
    "  Eleventh-order Spherical",
};

WavefrontFrame ZernikeFrame() {
    WavefrontFrame f;
    f.frame.menu = {{"Exit", "&Exit", FrameCommand::Exit},
                    {"Print", "&Print", FrameCommand::Print},
                    {"Help", "&Help", FrameCommand::Help}};
    f.frame.windowList = {"Window", "&Window"};
    f.frame.help = FrameHelp::MessageBox;
    f.frame.helpTitle = QStringLiteral("Zernike Analysis of WaveFront");
    f.frame.helpText = QStringLiteral(
        "This analisys perfoms the Zernike decomposition of the wavefront.\n"
        "Th number of Zernike terms utilized in this analysis is 37.\n"
        "You may select the wavelength and edit the bfl. \n"
        "The output consists  of the coefficients of the various zernike polynomials\n"
        "for an expansion of the desired wavefront.\n"
        "The coefficients are in units of wavelengths.");
    f.widthTwips = 8300;
    f.heightTwips = 7400;
    // With these two names null the base class creates neither control, so designNameLabel() and
    // autoFocusButton() return null here. The wavelength options keep their default of true, which
    // the constructor relies on when it places them.
    f.designLabel = nullptr;
    f.autoFocusName = nullptr;
    return f;
}

} // namespace

FrmZernike::FrmZernike(LensDataSheet& sheet, QWidget* parent)
    : WavefrontWindow(sheet, QStringLiteral("FrmZernike"),
                      QStringLiteral("Zernike Analysis of WaveFront"), ZernikeFrame(), parent) {
    QWidget* b = body();
    // The left column runs from 120 to 2620 twips, clear of the table at 2800. A caption 1250 wide
    // ends at 1370; its box starts at 1380 and is 1240 wide, so it ends at 2620 as well.
    const double x = 120, w = 2500;
    CmdZernike_ = MakeControl<WrapButton>(b, QStringLiteral("CmdZernike"), x, 120, w, 500);
    CmdZernike_->setText(QStringLiteral("Calculate Zernikes Coeff."));
    connect(CmdZernike_, &QPushButton::clicked, this, &FrmZernike::CmdZernike_Click);
    PlaceTwips(wavelengths(), x, 740, w, 1900);
    PlaceTwips(refBflCaption(), x, 2780, 1250, 255);
    PlaceTwips(referenceBflLabel(), x + 1260, 2760, w - 1260, 285);
    PlaceTwips(actualBflCaption(), x, 3140, 1250, 255);
    PlaceTwips(actualBflBox(), x + 1260, 3120, w - 1260, 300);
    PlaceTwips(curvRadiusCaption(), x, 3500, 1250, 255);
    PlaceTwips(curvRadiusBox(), x + 1260, 3480, w - 1260, 300);
    Label7_ = MakeCaption(b, QStringLiteral("Label7"), QStringLiteral("Half-Field Angle"), x, 3920,
                          1400, 255);
    Label28_ = MakeValueLabel(b, QStringLiteral("Label28"), x + 1410, 3900, w - 1410, 285);
    PlaceTwips(statusLine(), x, 4360, w, 1500);

    MSFlexGrid1_ = MakeControl<Grid>(b, QStringLiteral("MSFlexGrid1"), 2800, 120, 5300, 6500);
    // The heading and the term numbers stay in view as the terms scroll.
    MSFlexGrid1_->setFixed(1, 1);
    // Has to come after the table is created, since Form_Load writes straight into it.
    Form_Load();
}

void FrmZernike::Form_Load() {
    TextTable& t = MSFlexGrid1_->table();
    t.setRows(kGridRows);
    t.setCols(3);
    t.setRowHeight(0, 300);
    t.setColWidth(0, 700);
    t.setColWidth(1, 1200); // room for its header in the program's font
    t.setColWidth(2, 3000);
    // Numbers start at 0 for the first term, one less than the row. Rows 38 and 39 show 37 and 38
    // but get no description or coefficient.
    for (int r = 1; r < kGridRows; ++r)
        t.setText(r, 0, StrDouble(r - 1)); // " 0" .. " 38"
    t.setColAlign(0, CellAlign::Centre);
    t.setColAlign(1, CellAlign::Left);
    t.setColAlign(2, CellAlign::Left);
    t.setText(0, 0, "Zernike");
    t.setText(0, 1, "    Coefficient");
    t.setText(0, 2, "    Description");
    const CellStyle header{Rgb(0, 240, 255), Rgb(0, 0, 0)};
    for (int r = 1; r < kGridRows; ++r)
        t.setStyle(r, 0, header);
    for (int c = 0; c < 3; ++c)
        t.setStyle(0, c, header);
    for (int k = 0; k < kZernikeTerms; ++k)
        t.setText(k + 1, 2, kTermNames[static_cast<std::size_t>(k)]);
    MSFlexGrid1_->refresh();
}

// A zero ObjectDistance means the field is given as angles, otherwise as an object height;
// RunZernike makes the same test. Only the y angle is shown, though the run uses x as well.
void FrmZernike::Form_Activate() {
    WavefrontWindow::Form_Activate();
    const Design& d = design();
    if (d.ObjectDistance == 0) {
        Label7_->setText(QStringLiteral("Half-Field Angle"));
        try {
            Label28_->setText(Q(PlainDouble(ReadFieldAngles(sheet()).y)));
        } catch (const std::exception&) {
            Label28_->clear(); // a box too large to read: the calculation says why
        }
    } else {
        Label7_->setText(QStringLiteral("Object Height"));
        Label28_->setText(Q(PlainDouble(d.ObjectHeight)));
    }
}

void FrmZernike::CmdZernike_Click() { RunZernike(); }

// Starts at row 1 to spare the heading and runs through the spare rows too.
void FrmZernike::clearCoefficients() {
    TextTable& t = MSFlexGrid1_->table();
    for (int r = 1; r < kGridRows; ++r)
        t.setText(r, 1, {});
}

void FrmZernike::RunZernike() {
    // The boxes are read inside the try block, so a number too large to read ends as a reported
    // failure like an error in the sampling or the fit.
    try {
        const Design& d = design();
        WavefrontSettings s;
        s.slot = slot();
        s.gridSize = kGridSide;
        s.imageRadius = curvRadius();
        s.imageDistance = actualBfl();
        // The rays start along the field in the boxes, and the same angles
        // take out the field's tilt: an edit not yet committed adds none.
        if (d.ObjectDistance == 0) {
            // The boxes hold degrees and the settings take radians: 5 degrees becomes about
            // 0.0873. With a finite object distance both field angles keep their defaults.
            const FieldAngles a = ReadFieldAngles(sheet());
            s.fieldY = a.y * kRadiansPerDegree;
            s.fieldX = a.x * kRadiansPerDegree;
        }
        s.objectHeight = d.ObjectHeight;
        // A clipped ray ends where it is clipped: what lies behind cannot fail the run.
        s.stopAtClip = true;
        SampleWavefront(d, s, sample_);
        fit_ = FitZernike(sample_, d.EntranceBeamRadius);
    } catch (const std::exception& e) {
        // The old fit and its figures go together, before the cause is shown.
        fit_.reset();
        clearCoefficients();
        showNotComputed(QStringLiteral("Zernike coefficients"), e);
        return;
    }
    clearCoefficients();
    TextTable& t = MSFlexGrid1_->table();
    // Six decimals are shown, so 0.1234567 reads 0.123457; fit_ keeps the unrounded value.
    for (int k = 0; k < kZernikeTerms; ++k)
        t.setText(k + 1, 1, FixedText(fit_->coef[static_cast<std::size_t>(k)], 6));
    // Reached only once the table is filled; it also removes the message of an earlier failure.
    clearStatus();
}

} // namespace voran
