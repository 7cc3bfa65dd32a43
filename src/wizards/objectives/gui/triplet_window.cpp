/*
 * Describes the triplet designer as one constant table and lays out its controls; the behaviour
 * sits in ObjectiveWindow. The constructor hands kTriplet to the base class, which takes from it
 * the solver, the dialog members, the bar ranges and the failure texts. It then places the inputs
 * and bars on the left and the check pictures and results on the right, in twips. Controls are
 * known by their name strings, which show() and bar() take, so a name changed here has to change
 * wherever it is looked up.
 */
#include <QLabel>

#include "wizards/common/gui/corrector_window.h"
#include "wizards/objectives/gui/objective_glass_dialog.h"
#include "wizards/objectives/gui/objective_wavelength_dialog.h"
#include "wizards/objectives/gui/objective_window.h"

namespace voran {

namespace {

// The bars report a failure in one of two spellings.
constexpr std::string_view kBarFailure = "Error ! change parameters";
// Said by HScrollR3R2 and HScrollPower2; the other five bars use the spelling above.
constexpr std::string_view kBarFailureTight = "Error! change parameters";

// ObjectiveWindow keeps a reference to this table, so it must outlive the window and stays at
// namespace scope. The values are positional and follow the member order of ObjectiveWindowSpec.
// The gap bars start at 0 while the others run both ways from it. The last two values make a
// failed trace stop the calculation and leave out the warning for a radius below the diameter.
const ObjectiveWindowSpec kTriplet{
    {"FrmTriplet",
     "Apochromatic Triplet design",
     11540,
     8200,
     101,
     "Aplanatic APO-Triplet Design",
     {"Before designing a triplet user must pay great attention to the glass selection.",
      "For Apo Pre-Design each glass must be different from the other two!",
      "Step 1- Click <WaveLength Sel.> button to select wavelengths (default: e,C,F lines)",
      "Step 2- Click <Lens A > button then select glass (Repeat for Lens B and C)",
      "Step 3- Enter doublet parameter (Focal length,diameter,...)",
      "Step 4 -Click on <Calculation> button to perform exact third-order solution ",
      "  Results will be displayed on the right side of the window",
      "Step 5 -Use the Scroll Bars (click on the arrows) to optimize actual predesign",
      " Changing R1 has the greatest effect on OSC (Coma)",
      " Changing R3/R2, R5/R4 ratio or Air Gap has influence on Spher.Aberration",
      " Changing B/C or C/B Lens Power ratio has the greatest effect on Spherochromatism.",
      "Step 6 -Click on OK button for design analysis (spot-d,etc..) ",
      "       (design window will be minimized below on the <Start bar>)",
      "Step 7 -If necessary maximize design window, change some data and repeat step 6."}},
    3,
    kTripletPowerSteps,
    [](double F, double D, const std::vector<LensIndices>& n) {
        // at() throws std::out_of_range when fewer than three lenses arrive, so this solver relies
        // on the lens count of 3 given above.
        return SolveApochromaticTriplet(F, D, n.at(0), n.at(1), n.at(2));
    },
    {&LensATripletMember, &LensBTripletMember, &LensCTripletMember},
    &TripletWavelengthMember,
    // In the order a calculation sets them back.
    {{"HScrollR1",
      "Alter  R1",
      "Useful to change OSC value",
      -32000,
      32000,
      20,
      "Command1",
      {ObjectiveBarKind::R1},
      kBarFailure},
     {"HScrollAir1",
      "Alter  First Air Gap",
      "Alter axial distance between  A and B lenses",
      0,
      10000,
      20,
      "Command2",
      {ObjectiveBarKind::Gap, 0},
      kBarFailure},
     {"HScrollAir2",
      "Alter Second Air Gap",
      "Alter axial air distance between B and C lenses",
      0,
      10000,
      20,
      "Command5",
      {ObjectiveBarKind::Gap, 1},
      kBarFailure},
     {"HScrollR3R2",
      "Alter R3/R2  ratio",
      " Alter Spherical aberr.",
      -10000,
      10000,
      10,
      "Command3",
      {ObjectiveBarKind::Ratio, 0},
      kBarFailureTight},
     {"HScrollR5R4",
      "Alter R5/R4 ratio",
      "Alter Spherical Aberration",
      -10000,
      10000,
      10,
      "Command8",
      {ObjectiveBarKind::Ratio, 1},
      kBarFailure},
     {"HScrollPower1",
      "Alter LensB/LensA Power Ratio",
      "modify spherochromatism",
      -10000,
      10000,
      10,
      "Command4",
      {ObjectiveBarKind::Power, 0},
      kBarFailure},
     {"HScrollPower2",
      "Alter LensC/LensB Power Ratio",
      "Alter Spherochromatism",
      -10000,
      10000,
      10,
      "Command9",
      {ObjectiveBarKind::Power, 1},
      kBarFailureTight}},
    kTripletFailure,
    kTripletThicknessFailure,
    false,
    false};

// The rows the bars take, top to bottom, by the order above.
constexpr int kBarRows[7] = {0, 1, 4, 2, 5, 3, 6};

} // namespace

FrmTriplet::FrmTriplet(CommandRegistry& app, LensDataSheet& sheet, QWidget* parent)
    : ObjectiveWindow(kTriplet, app, sheet, parent) {
    BoldCaption(caption("Label40", "Aplanatic  APO-Triplet Design", 120, 60, 3400));
    sketch("Picture1", TripletFormSketch(TripletForm::PositiveNegativePositive), 120, 360, 1650,
           1300);
    sketch("Picture4", TripletFormSketch(TripletForm::NegativePositiveNegative), 1890, 360, 1650,
           1300);
    sketch("Picture5", TripletSketch(), 3660, 360, 2140, 1300);

    wavelengthButton("Wave L. Selection", "Click to select design wavelengths", 120, 1740, 1500,
                     400);
    // Left edges of the lens columns, shared by the headings and the glass buttons: 1400 apart and
    // 1300 wide, which leaves 100 between neighbours.
    constexpr double cols[3] = {1700, 3100, 4500};
    const char* heads[3] = {"Lens A", "Lens B", "Lens C"};
    const char* headNames[3] = {"Label8", "Label9", "Label10"};
    for (int i = 0; i < 3; ++i)
        caption(headNames[i], heads[i], cols[i], 1800, 1300)->setAlignment(Qt::AlignCenter);
    caption("Label7", kGlassSelectionCaption, 120, 2230, 1500);
    // The last argument, 340, is the step between the boxes and must match the step of the row
    // captions below, or the captions drift away from their index boxes.
    lensColumn(0, "CmdLensA", "Click to select Lens A glass", {"Text1", "Text2", "Text3"}, cols[0],
               2180, 1300, 340);
    lensColumn(1, "CmdLensB", "Click to select Lens B glass", {"Text7", "Text8", "Text9"}, cols[1],
               2180, 1300, 340);
    // Lens C continues at Text17 because Text13 to Text16 are the boxes made by inputRows.
    lensColumn(2, "CmdLensC", "Click to select Lens C glass", {"Text17", "Text18", "Text19"},
               cols[2], 2180, 1300, 340);
    const struct {
        const char *name, *text, *tip;
    } rows[3] = {
        {"Label1", "1 W. L. index", "Reference WaveLength (required)-Usually E or D line"},
        {"Label2", " 2 W. L. index", "Second WaveLength (required)-Usually red side index"},
        {"Label3", " 3 W. L. index", "Third WaveLength-Usually blu side index"}};
    for (int k = 0; k < 3; ++k)
        caption(rows[k].name, rows[k].text, 120, 2630 + k * 340, 1500)
            ->setToolTip(QString::fromLatin1(rows[k].tip));

    // The captions go to Text13 to Text16 in this order, so they must stay focal length, diameter,
    // edge thickness, centre thickness.
    inputRows({"Triplet Focal Lenght", "Triplet Diameter  (D1)", "Edge Thick.Posit.Lens/es",
               "Center Thick.Negat.Lens/es"},
              3700, 320, 2400, 2550, 1250);
    makeButtons("TRIPLET Calculation", "Perform exact triplet third-order solution with R4=R5",
                "Click to store triplet data and minimize the window", 3950, 3685, 1850, 560, 660);

    BoldCaption(caption("Label41", "OPTIMIZATION Bars", 120, 5040, 3000));
    // k runs in spec order, the order moveBar counts in, and kBarRows changes only the height.
    // HScrollAir2 is k = 2 in row 4, so its top is 5340 + 4 * 350 = 6740, while HScrollR3R2 is k =
    // 3 in row 2, at 6040. After R1, the rows thus show the bars for lenses A and B before those
    // for B and C.
    for (std::size_t k = 0; k < 7; ++k)
        makeBar(kTriplet.bars[k], 120, 5340 + kBarRows[k] * 350, 2780, 1900, 800);

    constexpr double x = 5900, w = 5460;
    checkPictures("Longitudinal  Spherical  Aberration",
                  " OSC-   WL1         WL2          WL3        % Zone", x, 60, w, 2880, 1575);
    // The results form a grid of rows 300 apart: headings in row 0, radii in rows 1 and 2, then
    // focal length, thickness and air gap in rows 3 to 5.
    constexpr double top = 5240, step = 300;
    constexpr double lens[3] = {7050, 8500, 9950};
    const char* heads2[3] = {"LENS A", "LENS B", "LENS C"};
    const char* heads2Names[3] = {"Label42", "Label43", "Label45"};
    for (int i = 0; i < 3; ++i)
        BoldCaption(caption(heads2Names[i], heads2[i], lens[i], top, 1400))
            ->setAlignment(Qt::AlignCenter);
    const char* radiusCaptions[6] = {"R1", "R2", "R3", "R4", "R5", "R6"};
    const char* radiusCaptionNames[6] = {"Label46", "Label47", "Label48",
                                         "Label49", "Label50", "Label51"};
    const char* radii[6] = {"Label19", "Label20", "Label24", "Label25", "Label54", "Label55"};
    for (int i = 0; i < 6; ++i) {
        // Two radii belong to a lens: i / 2 picks its column and i % 2 its front or rear row. R4
        // is i = 3, so it stands under lens B at 5240 + 2 * 300 = 5840.
        const double cx = lens[i / 2], cy = top + (1 + i % 2) * step;
        caption(radiusCaptionNames[i], radiusCaptions[i], cx, cy, 320);
        value(radii[i], cx + 340, cy, 1060);
    }
    const struct {
        const char *captionName, *text;
        std::array<const char*, 3> values;
    } rowsR[3] = {{"Label52", "Focal Len.", {"Label21", "Label34", "Label58"}},
                  {"Label53", "Ax.Thikness", {"Label22", "Label35", "Label59"}},
                  {"Label56", "Air Gap", {"Label37", "Label60", nullptr}}};
    // Three lenses have two air gaps, so the last cell of that row is null and no label is made
    // for it.
    for (int r = 0; r < 3; ++r) {
        const double y = top + (3 + r) * step;
        caption(rowsR[r].captionName, rowsR[r].text, x, y, 1100);
        for (int i = 0; i < 3; ++i)
            if (rowsR[r].values[static_cast<std::size_t>(i)])
                value(rowsR[r].values[static_cast<std::size_t>(i)], lens[i] + 340, y, 1060);
    }
    // The whole objective: two rows under the lens results.
    const double y = top + 6 * step + 20;
    caption("Label57", "Eff.Focal.Length", x, y, 1450);
    value("Label26", x + 1500, y, 1000);
    caption("Label61", "B.F.L.", x + 2650, y, 600);
    value("Label27", x + 3300, y, 1000);
    caption("Label62", "Aperture Ratio", x, y + 300, 1450);
    value("Label44", x + 1500, y + 300, 1000);
    makeBuildWarning(x, y + 600, w, 510);
}

} // namespace voran
