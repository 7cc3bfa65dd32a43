// The pre-design wizards' solvers with random inputs, usually sensible and
// now and then not: each either refuses with a typed error (or, for the
// Houghton family, with its window's message) or gives a solution whose
// rows are committed into a lens-data sheet of their own, as the wizard's
// OK does, and traced on axis.
#include <array>
#include <cctype>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "analysis/spot/spot_diagram.h"
#include "common/errors.h"
#include "glass/catalog.h"
#include "glass/glass_registers.h"
#include "../headless_sheet.h"
#include "model/lens_data_sheet.h"
#include "soak.h"
#include "spectrum/environment.h"
#include "wizards/common/commit_predesign.h"
#include "wizards/houghton/houghton_corrector.h"
#include "wizards/maksutov/maksutov_camera.h"
#include "wizards/maksutov/maksutov_cassegrain.h"
#include "wizards/objectives/objective_solve.h"
#include "wizards/objectives/objective_thickness.h"
#include "wizards/objectives/zonal_check.h"
#include "wizards/reflector/newtonian.h"
#include "wizards/reflector/two_mirror.h"
#include "wizards/schmidt/schmidt_camera.h"
#include "wizards/schmidt/schmidt_cassegrain.h"
#include "wizards/schmidt/wright_camera.h"

namespace voran::soak {
namespace {

// RunWizard draws one of eleven solvers and hands it to Wizard, which clears wildDrawn, runs the
// solver as a counted stage and passes the commit it returns to CommitAndTrace. The solvers draw
// their inputs from the shared random source, so adding, removing or reordering a draw changes
// what a given seed produces from there on. Draws made through Wild can set wildDrawn, and
// CommitAndTrace reads that flag last, to tell a fault from an expected refusal. Solvers refuse by
// throwing, which StageRun turns into a count in the tally.
constexpr int kTypedIndex = 4; // the medium code of a typed index

// The refractive index of a corrector or lens glass.
double GlassIndex() { return Wild(Uniform(1.45, 1.75)); }
// A neutral zone, as a fraction of the radius.
double NeutralZone() { return Wild(Uniform(0.5, 1)); }

// Commits `c` into a fresh sheet on the e line, as the wizard's OK does,
// and draws the committed design's spot on axis.
void CommitAndTrace(const std::string& wizard, const PredesignCommit& c) {
    // The design is declared before the sheet built on it, so it outlives the sheet. The commit
    // goes in through the sheet, and the trace below reads the result from d.
    Design d;
    LensDataSheet sheet(d);
    std::string message;
    test::AnswerHeadless(sheet, message);
    sheet.hooks.correctIndices = [&] { Correggi_Parametri_Indici(sheet); };
    sheet.Form_Load();
    d.WavelengthCount = 1;
    d.Wavelength[1] = kMirrorWavelength;
    std::optional<std::string> refused;
    // A typed error thrown by the commit is already counted by its kind in Reported, so nothing
    // more is recorded and no design is counted as committed.
    if (!Reported([&] { refused = CommitPredesign(sheet, c); })) return;
    // A refusal can arrive as returned text or through message, which was handed to the headless
    // answers above. Both are merged here, the returned text winning, so one test covers them.
    if (refused) message = *refused;
    if (!message.empty()) {
        // Only the first line of the message goes into the key, so refusals that differ in later
        // lines share one count. Without a newline, find gives npos and substr keeps the whole
        // text.
        ++tally.errors["pre-design commit refused (" + wizard +
                       "): " + message.substr(0, message.find('\n'))];
        // A solution from sensible inputs is a design the lens data must take.
        if (!wildDrawn) Fault(wizard + " solution from sensible inputs refused: " + message);
        return;
    }
    // Counted before the trace, so a design whose rays fail still stands as committed.
    ++tally.committed["pre-design: " + wizard];
    SpotSettings s;
    s.gridDensity = 8;
    // The wavelength flags count from 0 while the design's wavelengths count from 1, so flag 0
    // selects Wavelength[1] set above.
    s.wavelengths[0] = true;
    s.imageDistance = d.ReferenceBfl;
    Reported([&] {
        const SpotDiagramResult r = ComputeSpotDiagram(d, s);
        // A diagram that was not computed has no figures to check, and is not treated as a fault.
        if (!r.computed) return;
        Finite(r.rmsRadius, "pre-design RMS radius");
        Finite(r.diameter, "pre-design spot diameter");
    });
}

// Runs the solver `solve` as the stage of `wizard`; a commit it returns is
// written and traced.
void Wizard(const std::string& wizard,
            const std::function<std::optional<PredesignCommit>()>& solve) {
    std::optional<PredesignCommit> commit;
    // Cleared before the solver makes its draws, so the flag speaks for this wizard's inputs
    // alone. Clearing it any later would let a refusal of wild inputs be reported as a fault.
    wildDrawn = false;
    // StageRun is false when the solver threw. The stage's time and its completed count cover the
    // solver only, not the commit and trace that follow.
    if (StageRun("wizard " + wizard, [&] { commit = solve(); }) && commit)
        CommitAndTrace(wizard, *commit);
}

TwoMirrorInputs PairInputs() {
    TwoMirrorInputs in;
    in.focalLength = Wild(Uniform(1000, 6000));
    in.primaryFocal = Wild(Uniform(300, 1500));
    in.diameter = Wild(Uniform(100, 400));
    in.primaryToFocus = Wild(Uniform(50, 300));
    in.fieldDiameter = Wild(Uniform(5, 40));
    in.obstruction = Wild(Uniform(0.2, 0.5));
    return in;
}

std::optional<PredesignCommit> SolveNewtonianWizard() {
    NewtonianInputs in;
    in.focalLength = Wild(Uniform(300, 3000));
    in.diameter = Wild(Uniform(50, 400));
    in.axisToFocus = Wild(Uniform(100, 300));
    in.fieldDiameter = Wild(Uniform(5, 40));
    return NewtonianCommit(SolveNewtonian(in));
}

std::optional<PredesignCommit> SolveTwoMirrorWizard() {
    TwoMirrorOptions o;
    // Pick includes both ends, so this gives five layouts, and the form below four. The casts
    // check nothing, so the ranges must be kept in step with the enums.
    o.layout = static_cast<TwoMirrorLayout>(Pick(0, 4));
    o.lightShields = Chance(0.5);
    const TwoMirrorInputs in = PairInputs();
    const auto form = static_cast<TwoMirrorForm>(Pick(0, 3));
    return TwoMirrorCommit(SolveTwoMirror(in, o), form);
}

std::optional<PredesignCommit> SolveSchmidtCameraWizard() {
    SchmidtCameraInputs in;
    in.focalLength = Wild(Uniform(200, 1000));
    in.correctorDiameter = Wild(Uniform(100, 300));
    in.fieldDiameter = Wild(Uniform(5, 50));
    in.thickness = Wild(Uniform(3, 15));
    in.neutralZone = NeutralZone();
    in.index = GlassIndex();
    // The index the solver used is passed again with its medium code, so the committed plate has
    // the glass it was solved for. The other corrector wizards do the same.
    return SchmidtCameraCommit(SolveSchmidtCamera(in), kTypedIndex, in.index);
}

std::optional<PredesignCommit> SolveWrightCameraWizard() {
    WrightCameraInputs in;
    in.focalLength = Wild(Uniform(200, 1000));
    in.correctorDiameter = Wild(Uniform(100, 300));
    in.fieldDiameter = Wild(Uniform(5, 50));
    in.axisToFocus = Wild(Uniform(100, 200));
    // Scaled from the focal length already drawn, so a wild focal length carries over into this
    // distance. A focal length of 500 gives 400 to 1000 before Wild is applied.
    in.plateDistance = Wild(in.focalLength * Uniform(0.8, 2));
    in.thickness = Wild(Uniform(3, 15));
    in.neutralZone = NeutralZone();
    in.index = GlassIndex();
    const bool reference = Chance(0.5);
    // Drawn even when the reference power is taken instead, so the number of draws does not depend
    // on that choice.
    const double power = Uniform(0.5, 2.5);
    const WrightCameraSolution s = SolveWrightCamera(in);
    return WrightCameraCommit(s, reference ? s.referencePower : power, kTypedIndex, in.index);
}

std::optional<PredesignCommit> SolveSchmidtCassegrainWizard() {
    const auto kind = static_cast<SchmidtCassegrainKind>(Pick(0, 2));
    SchmidtCassegrainInputs in;
    in.focalLength = Wild(Uniform(1500, 4000));
    in.primaryFocal = Wild(Uniform(300, 600));
    in.diameter = Wild(Uniform(150, 350));
    in.primaryToFocus = Wild(Uniform(100, 300));
    in.fieldDiameter = Wild(Uniform(5, 40));
    in.thickness = Wild(Uniform(3, 15));
    in.neutralZone = NeutralZone();
    in.index = GlassIndex();
    const double typedPower = Chance(0.5) ? 0 : Uniform(0.5, 1.5);
    return SchmidtCassegrainCommit(SolveSchmidtCassegrain(kind, in), typedPower, kTypedIndex,
                                   in.index);
}

std::optional<PredesignCommit> SolveCompactSchmidtCassegrainWizard() {
    const TwoMirrorInputs pairIn = PairInputs();
    CompactPlateInputs in;
    in.plateDistance = Wild(Uniform(100, 600));
    in.thickness = Wild(Uniform(3, 15));
    in.neutralZone = NeutralZone();
    in.index = GlassIndex();
    const auto design = static_cast<CompactDesign>(Pick(0, 2));
    const double typedPower = Chance(0.5) ? 0 : Uniform(0.5, 1.5);
    // The same mirror pair feeds both the plate solver and the commit, so the plate always belongs
    // to the mirrors it is committed with.
    const TwoMirrorSolution pair = SolveTwoMirror(pairIn, CompactAsphericLayout());
    return CompactSchmidtCassegrainCommit(pair, SolveCompactPlate(pair, in), design, typedPower,
                                          kTypedIndex, in.index);
}

std::optional<PredesignCommit> SolveHoughtonWizard() {
    HoughtonInputs in;
    in.focalLength = Wild(Uniform(500, 2500));
    in.primaryFocal = Wild(Uniform(300, 800));
    in.correctorDiameter = Wild(Uniform(100, 300));
    in.focusDistance = Wild(Uniform(100, 300));
    in.fieldDiameter = Wild(Uniform(5, 40));
    in.correctorDistance = Wild(Uniform(100, 600));
    in.index = GlassIndex();
    const int which = Pick(0, 3);
    const double te = Uniform(2, 10), tc = Uniform(3, 15);
    const HoughtonCalculation calc = which == 0   ? CalculateLurieHoughton(in)
                                     : which == 1 ? CalculateAsphericLurieHoughton(in)
                                     : which == 2 ? CalculateHoughtonCassegrain(in)
                                                  : CalculateAsphericHoughtonCassegrain(in);
    // Labels are checked before the state is tested, so a calculation that ends in a refusal has
    // its shown figures checked too. Lower-casing catches every spelling of the two words.
    for (const HoughtonLabel& l : calc.shown) {
        std::string t = l.text();
        for (char& ch : t)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        if (t.find("nan") != std::string::npos || t.find("inf") != std::string::npos)
            Fault("a Houghton label reads '" + l.text() + "'");
    }
    if (!calc.state) {
        // The window shows its message and keeps the last calculation.
        const std::string why =
            calc.messages.empty() ? "no message" : std::string(calc.messages.back());
        // Thrown as a typed error so that StageRun counts the run as refused. The last message
        // stands for the whole list.
        throw InputError(why);
    }
    // Pick includes its upper end, hence the minus one: four designs give 0 to 3. The state must
    // hold at least one design, as Pick needs a range that is not reversed.
    const std::size_t design =
        static_cast<std::size_t>(Pick(0, static_cast<int>(calc.state->designs.size()) - 1));
    return HoughtonCommit(*calc.state, design, te, tc, HoughtonThicknesses{}, kTypedIndex, in.index)
        .commit;
}

std::optional<PredesignCommit> SolveMaksutovCameraWizard() {
    MaksutovCameraInputs in;
    in.focalLength = Wild(Uniform(300, 1500));
    in.correctorDiameter = Wild(Uniform(80, 250));
    in.fieldDiameter = Wild(Uniform(5, 40));
    in.thickness = Wild(Uniform(5, 25));
    in.index = GlassIndex();
    MaksutovCameraBars bars;
    bars.factor = Pick(kFactorMin, kFactorMax);
    bars.mirror = Pick(-50, 50);
    bars.thickness = Pick(-20, 20);
    bars.distance = Pick(-50, 50);
    // Solved once from the inputs; the bar positions are then applied to that solution, and the
    // commit takes both.
    const MaksutovCamera c = SolveMaksutovCamera(in);
    return MaksutovCameraCommit(c, MaksutovCameraAt(c, bars), kTypedIndex, in.index);
}

std::optional<PredesignCommit> SolveMaksutovCassegrainWizard() {
    MakCassInputs in;
    in.focalLength = Wild(Uniform(1500, 4000));
    in.primaryFocal = Wild(Uniform(300, 600));
    in.correctorDiameter = Wild(Uniform(90, 200));
    in.primaryToFocus = Wild(Uniform(100, 300));
    in.fieldDiameter = Wild(Uniform(5, 40));
    const double n = GlassIndex(), T = Wild(Uniform(5, 25));
    MakCassBars bars;
    bars.factor = Pick(kFactorMin, kFactorMax);
    bars.distance = Pick(-50, 50);
    bars.thickness = Pick(-20, 20);
    bars.primary = Pick(-50, 50);
    bars.separation = Pick(-20, 20);
    bars.secondary = Pick(-50, 50);
    // The mirror pair is solved first, then the meniscus for that pair, and only then are the bars
    // applied. A throw at any step refuses the run.
    const MakCassMeniscus c = SolveMakCassMeniscus(SolveMakCassPair(in), n, T);
    return MakCassCommit(c, MakCassAt(c, bars), kTypedIndex, n);
}

// A glass at the e, F and C lines (slots 1, 2, 3): mostly a catalog's,
// otherwise made up, crown or flint, with a partial dispersion of its own.
LensIndices ObjectiveGlass(bool flint) {
    // This order fixes the slots of LensIndices: element 0 is the e line, 1 is F and 2 is C. The
    // made-up glass below returns its indices in the same order.
    static constexpr std::array<float, 3> kLines = {0.54607f, 0.48613f, 0.65627f};
    if (Chance(0.7)) {
        const Catalog& c = *AllCatalogs()[static_cast<std::size_t>(Pick(0, 6))];
        // Glass rows count from 1. The flint argument has no effect on a catalog glass; it steers
        // only the made-up one.
        const GlassRow* row = GlassAt(c, Pick(1, c.table->count));
        LensIndices n{};
        bool found = row != nullptr;
        // The loop stops at the first line for which the catalog gives no index. The partly filled
        // set is then dropped and a made-up glass used instead.
        for (std::size_t i = 0; found && i < 3; ++i) {
            GlassRegisters r;
            r.GlassKey = Tagged::text(std::string(row->key));
            r.CalcWavelength = kLines[i];
            found = CatalogIndex(r, c);
            n[i] = r.CalcIndex;
        }
        if (found) return n;
    }
    const double n = flint ? Uniform(1.58, 1.8) : Uniform(1.46, 1.62);
    const double abbe = flint ? Uniform(22, 45) : Uniform(50, 85);
    // The spread is the index difference between F and C, and the partial dispersion is the share
    // of it lying between e and F. With n 1.6, abbe 40 and partial 0.6, the spread is 0.015,
    // giving 1.609 at F and 1.594 at C.
    const double spread = Wild((n - 1) / abbe), partial = Uniform(0.5, 0.75);
    return {n, n + spread * partial, n - spread * (1 - partial)};
}

std::optional<PredesignCommit> SolveObjectiveWizard(bool triplet) {
    const double F = Wild(Uniform(400, 2000)), D = Wild(Uniform(50, 200));
    // A braced list is evaluated left to right, so the draws for the two glasses keep their order
    // and a seed gives the same pair again.
    std::vector<LensIndices> lenses = {ObjectiveGlass(Chance(0.2)), ObjectiveGlass(Chance(0.8))};
    if (triplet) lenses.push_back(ObjectiveGlass(Chance(0.5)));
    const double edge = Wild(Uniform(1, 5)), centre = Wild(Uniform(2, 10));
    const ObjectiveCalculation calc =
        triplet ? SolveApochromaticTriplet(F, D, lenses[0], lenses[1], lenses[2])
                : SolveAplanaticDoublet(F, D, lenses[0], lenses[1]);
    // A calculation without a solution becomes a typed error carrying its message, so the stage
    // counts it as refused.
    if (!calc.solution) throw InputError(std::string(calc.message));
    const std::vector<double>& radii = calc.solution->radii;
    // The last argument holds one zero for each gap between lenses: one for a doublet, two for a
    // triplet.
    const ObjectiveThicknesses t = ComputeObjectiveThicknesses(
        D, radii, edge, centre, std::vector<double>(lenses.size() - 1, 0.0));
    Design working;
    ResetDesign(working);
    working.WavelengthCount = 3;
    // The same lines in the same order as kLines, one slot higher, so Wavelength[1] goes with
    // element 0 of each lens's indices.
    working.Wavelength[1] = 0.54607f;
    working.Wavelength[2] = 0.48613f;
    working.Wavelength[3] = 0.65627f;
    WriteObjectiveSurfaces(working, D, lenses, radii);
    WriteObjectiveThicknesses(working, t);
    // The result is not used. The call is there to be exercised, and a typed error from it refuses
    // the run.
    const PredesignCheckResult check = PredesignCheck(working, D / 2);
    (void)check;
    // These figures are checked for being finite but do not enter the commit, which is built from
    // the radii and thicknesses alone.
    const ObjectiveFocus focus = TraceFocalLength(working);
    Finite(focus.FocalLength, "objective focal length");
    Finite(focus.ReferenceBfl, "objective back focus");

    PredesignCommit c;
    // Each lens gives two rows, its front surface with the glass behind it and its back surface
    // with the air behind that. For a doublet, lens 0 takes radii 0 and 1, and lens 1 takes radii
    // 2 and 3.
    for (std::size_t i = 0; i < lenses.size(); ++i) {
        PredesignRow lens;
        lens.medium = PredesignMedium::Direct;
        // Only the e-line index is passed on, since the committed design is traced at a single
        // wavelength.
        lens.index = lenses[i][0];
        lens.radius = radii[2 * i];
        lens.thickness = t.lenses[i];
        PredesignRow air;
        air.radius = radii[2 * i + 1];
        // There is one gap fewer than there are lenses, so the last air row gets zero rather than
        // reading past the end of gaps.
        air.thickness = i + 1 < lenses.size() ? t.gaps[i] : 0.0;
        c.rows.push_back(lens);
        c.rows.push_back(air);
    }
    for (PredesignRow& row : c.rows)
        row.halfDiameter = D / 2;
    c.beamHalfDiameter = D / 2;
    c.beamRounded = false;
    return c;
}

} // namespace

// Draws one wizard with equal chances. Both ends of the range count, and 10 falls to the default
// case, the triplet. A wizard added here needs a case of its own and a higher upper bound,
// otherwise it is never drawn.
void RunWizard() {
    switch (Pick(0, 10)) {
    case 0: return Wizard("Newtonian", SolveNewtonianWizard);
    case 1: return Wizard("two-mirror", SolveTwoMirrorWizard);
    case 2: return Wizard("Schmidt camera", SolveSchmidtCameraWizard);
    case 3: return Wizard("Wright camera", SolveWrightCameraWizard);
    case 4: return Wizard("Schmidt-Cassegrain", SolveSchmidtCassegrainWizard);
    case 5: return Wizard("compact Schmidt-Cassegrain", SolveCompactSchmidtCassegrainWizard);
    case 6: return Wizard("Houghton", SolveHoughtonWizard);
    case 7: return Wizard("Maksutov camera", SolveMaksutovCameraWizard);
    case 8: return Wizard("Maksutov-Cassegrain", SolveMaksutovCassegrainWizard);
    case 9: return Wizard("doublet", [] { return SolveObjectiveWizard(false); });
    default: return Wizard("triplet", [] { return SolveObjectiveWizard(true); });
    }
}

} // namespace voran::soak
