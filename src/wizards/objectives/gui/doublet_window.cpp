/*
 * Describes the aplanatic doublet designer as one constant table and a fixed control layout, and
 * leaves the behaviour to ObjectiveWindow. The table holds the window texts, the solve call, the
 * accessors of the two lens dialogs and the wavelength dialog, and the settings of four correction
 * bars. The constructor hands it to the base class first, then places inputs on the left and the
 * aberration pictures and results on the right. Controls are created through base-class helpers
 * under fixed names.
 */
#include <QLabel>

#include "wizards/common/gui/corrector_window.h"
#include "wizards/objectives/gui/objective_glass_dialog.h"
#include "wizards/objectives/gui/objective_wavelength_dialog.h"
#include "wizards/objectives/gui/objective_window.h"

namespace voran {

namespace {

// The last field of all four bar entries; the spec carries kDoubletFailure and
// kDoubletThicknessFailure separately.
constexpr std::string_view kBarFailure = "ERROR!";

// The initialiser is positional, so its values must keep the field order of ObjectiveWindowSpec;
// two swapped numbers would still compile. Static storage lets it outlive a window built from it.
const ObjectiveWindowSpec kDoublet{
    {"FrmDoublet",
     "Aplanatic Doublet -Predesign",
     11820,
     8100,
     100,
     "Aplanatic Doublet Design",
     {"FRAUNHOFER Des.= Crown in front----STEINHEIL Des.=Flint in front",
      "----------------------------------------------------------------------------------",
      "Step 1- Click <WaveLength Sel.> button to select wavelengths (default: e,C,F lines)",
      "Step 2- Click <Lens A > button then select glass ",
      "Step 3- Click <Lens B > button then select glass",
      "Step 4- Enter doublet parameter (Focal length,diameter,...)",
      "Step 5- Click on <Calculation> button to perform exact third-order Predesign",
      "        Results will be displayed on the right side of the window",
      "Step 6- Use the Scroll Bars to adjuste or optimize actual predesign",
      "        Changing R1 has the greatest effect on OSC (Coma)",
      "        Changing R3/R2 or air gap has influence on Spher.Aberration",
      "        Changing Lens Power ratio has effect on Spherochromatism",
      "Step 7 -Click on OK button to analyze the design with VORAN (spotdiagram,etc..)",
      "        (design window will be minimized below on the <Start bar>)",
      "Step 8 -If necessary maximize again design windows change data and repeat step 7."}},
    2,
    kDoubletPowerSteps,
    [](double F, double D, const std::vector<LensIndices>& n) {
        // Entry 0 is lens A and entry 1 lens B. With fewer than two entries at() throws
        // std::out_of_range instead of reading past the end.
        return SolveAplanaticDoublet(F, D, n.at(0), n.at(1));
    },
    {&LensADoubletMember, &LensBDoubletMember, nullptr},
    &DoubletWavelengthMember,
    {{"HScrollR1",
      "Alter  R1",
      "Useful to change OSC value",
      -32000,
      32000,
      20,
      "Command3",
      {ObjectiveBarKind::R1},
      kBarFailure},
     {"HScrollAir",
      "Alter  Air gap",
      "axial distance between the lenses",
      0,
      10000,
      20,
      "Command2",
      {ObjectiveBarKind::Gap, 0},
      kBarFailure},
     {"HScrollR3R2",
      "Alter R3/R2  ratio",
      "change Spherical aberr.",
      -10000,
      10000,
      10,
      "Command4",
      {ObjectiveBarKind::Ratio, 0},
      kBarFailure},
     {"HScrollPower",
      "Alter LensB/LensA Power Ratio",
      "modify spherochromatism",
      -10000,
      10000,
      10,
      "Command5",
      {ObjectiveBarKind::Power, 0},
      kBarFailure}},
    kDoubletFailure,
    kDoubletThicknessFailure,
    true,
    true};

} // namespace

FrmDoublet::FrmDoublet(CommandRegistry& app, LensDataSheet& sheet, QWidget* parent)
    : ObjectiveWindow(kDoublet, app, sheet, parent) {
    BoldCaption(caption("Label40", "Aplanatic DOUBLET", 120, 60, 2800));
    // Both sketches come from fixed shapes in DoubletSketch, so they illustrate the two forms and
    // do not follow the solved radii.
    sketch("Picture1", DoubletSketch(DoubletForm::Fraunhofer), 120, 360, 2800, 1700);
    sketch("Picture4", DoubletSketch(DoubletForm::Steinheil), 3050, 360, 2800, 1700);

    // Wavelengths and glasses.
    wavelengthButton("Wave Length Selection", "Click to select design  wavelengths", 120, 2180,
                     1950, 420);
    caption("Label8", "Lens A", 2150, 2250, 1700)->setAlignment(Qt::AlignCenter);
    caption("Label9", "Lens B", 3950, 2250, 1700)->setAlignment(Qt::AlignCenter);
    caption("Label7", kGlassSelectionCaption, 120, 2680, 1900);
    // Left 2150 and width 1700 repeat those of the "Lens A" caption, which keeps the heading
    // centred over its column; move both together. Lens B does the same at 3950.
    lensColumn(0, "CmdLensA", "Click to select Lens A glass", {"Text1", "Text2", "Text3"}, 2150,
               2630, 1700, 380);
    lensColumn(1, "CmdLensB", "Click to select Lens B glass", {"Text7", "Text8", "Text9"}, 3950,
               2630, 1700, 380);
    caption("Label1", "WL-1- Index", 120, 3080, 1900)
        ->setToolTip(QStringLiteral("Reference WaveLength (required)"));
    caption("Label2", "WL-2- Index", 120, 3460, 1900)
        ->setToolTip(QStringLiteral("second WaveLength (required)"));
    caption("Label3", "WL-3- Index", 120, 3840, 1900);

    // The doublet's figures.
    inputRows({"Doublet Focal Lenght", "Doublet Diameter  (D1)", "Edge Thickn.Posit.Lens",
               "Center Thick.Negat.Lens"},
              4310, 360, 2300, 2500, 1300);
    makeButtons("DOUBLET Calculation", "Perform exact third-order solution",
                "Click to store data and minimize the window", 4000, 4295, 1850, 620, 760);

    BoldCaption(caption("Label41", "OPTIMIZATION Bars", 120, 5800, 3000));
    // The order of the bars in kDoublet is their order down the window: entry 0 stands at 6110,
    // entry 3 at 6110 + 3 * 380 = 7250. The bound must match the number of entries in the table.
    for (std::size_t k = 0; k < 4; ++k)
        makeBar(kDoublet.bars[k], 120, 6110 + static_cast<double>(k) * 380, 2650, 2100, 850);

    // The check, then the results under it.
    constexpr double x = 6050, w = 5460;
    checkPictures("Longitudinal Spherical Aberration",
                  " OSC  (WL1)        (WL2)         (WL3)          % Zone", x, 60, w, 2880, 1575);
    // The results form a grid: lens A, lens B and system columns, with row n at top + n * step, so
    // row 1 is at 5560.
    constexpr double cA = 7300, cB = 8750, cS = 10250, top = 5260, step = 300;
    BoldCaption(caption("Label10", "LENS A", cA, top, 1400))->setAlignment(Qt::AlignCenter);
    BoldCaption(caption("Label11", "LENS B", cB, top, 1400))->setAlignment(Qt::AlignCenter);
    const struct {
        const char *captionName, *text, *name;
        double left, top;
    } radii[] = {{"Label13", "R1", "Label19", cA, top + step},
                 {"Label14", "R2", "Label20", cA, top + 2 * step},
                 {"Label15", "R3", "Label24", cB, top + step},
                 {"Label16", "R4", "Label25", cB, top + 2 * step}};
    // The caption takes 320 and the value starts at 340, leaving a gap of 20. 340 + 1060 = 1400,
    // so the value ends level with the lens heading above it.
    for (const auto& r : radii) {
        caption(r.captionName, r.text, r.left, r.top, 320);
        value(r.name, r.left + 340, r.top, 1060);
    }
    caption("Label17", "Focal Length", x, top + 3 * step, 1200);
    value("Label21", cA + 340, top + 3 * step, 1060);
    value("Label34", cB + 340, top + 3 * step, 1060);
    caption("Label18", "Ax.Thikness", x, top + 4 * step, 1200);
    value("Label22", cA + 340, top + 4 * step, 1060);
    value("Label35", cB + 340, top + 4 * step, 1060);
    // The gap belongs to the pair of lenses, so it has one value, placed in lens A's column.
    caption("Label23", "Air Gap", x, top + 5 * step, 1200);
    value("Label37", cA + 340, top + 5 * step, 1060);
    const struct {
        const char *captionName, *text, *name;
    } system[] = {{"Label28", "Eff.Foc.Len.", "Label26"},
                  {"Label30", "B.F.L.", "Label27"},
                  {"Label31", "Apert.Ratio", "Label44"}};
    // Captions and values alternate down one column: i = 0 takes rows 1 and 2, i = 2 takes rows 5
    // and 6, the last value at 7060.
    for (int i = 0; i < 3; ++i) {
        caption(system[i].captionName, system[i].text, cS, top + (2 * i + 1) * step, 1350);
        value(system[i].name, cS, top + (2 * i + 2) * step, 1350);
    }
    // Row 7 plus 30 gives 7390, just below the last system value.
    makeBuildWarning(x, top + 7 * step + 30, w, 570);
}

} // namespace voran
