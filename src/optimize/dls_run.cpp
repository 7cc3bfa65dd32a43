/*
 * Drives a lens design towards smaller residuals by damped least squares. Run calls Prepare once,
 * which commits open edits and fixes targets, settings and the list of variables, then repeats
 * Iterate until it returns false. Iterate works on TrialShape copies: it evaluates the base,
 * builds a Jacobian, searches for a damping whose step gains, and only then has WriteBack put the
 * result into the sheet, whose commit gives the next iteration its base. The order of variables_
 * ties these together, being also the order of the Jacobian's columns and of a step's elements.
 * end_ records why the run stopped.
 */
#include "optimize/dls_run.h"

#include <cmath>

#include "common/errors.h"
#include "common/number_text.h"
#include "common/parallel.h"
#include "model/cell_texts.h"
#include "model/first_order.h"
#include "model/kernel.h"
#include "model/sampling_scale.h"
#include "optimize/dls_solver.h"
#include "optimize/wavefront_error.h"

namespace voran {

namespace {

// Forward-difference increments: per mm of curvature, mm, and of the conic.
// The first two follow a narrow beam (SamplingScale), as lengths do.
constexpr double kCurvatureStep = 1e-7;
constexpr double kThicknessStep = 1e-4;
constexpr double kConicStep = 1e-7;

// Curvature is an inverse length, so its step is divided by the scale that multiplies a thickness:
// at scale 0.1 the steps are 1e-6 for curvature and 1e-5 for thickness, while the conic, a pure
// number, keeps 1e-7.
double DifferenceStep(PickupKind kind, double scale) {
    return kind == PickupKind::Curvature   ? kCurvatureStep / scale
           : kind == PickupKind::Thickness ? kThicknessStep * scale
                                           : kConicStep;
}
// The damping search: tenfold up to this, then down by kDampingDown while
// the merit keeps falling by more than kLeastGain per cent.
constexpr double kDampingCeiling = 1e4;
constexpr double kDampingDown = 0.615;
constexpr double kLeastGain = 1e-4;

const char* const kLineBreak = "\r\n";

double SumOfSquares(const std::vector<double>& rows) {
    double s = 0;
    for (const double v : rows)
        s += v * v;
    return s;
}

} // namespace

// Rounding comes before the test for 0, so "0.4" gives 10 as well, and "2.5" gives 2. The clamp
// keeps the conversion to int in range. A negative count is kept; Iterate then stops after its
// first iteration.
int IterationLimitOf(const std::string& text) {
    const double v = RoundHalfEven(Val(text));
    if (v == 0) return 10;
    return static_cast<int>(std::fmax(-1e9, std::fmin(1e9, v)));
}

// Other kinds of RayError share the general text with exceptions that are no ray failure.
std::string RunFailureText(const std::exception& e) {
    if (const auto* ray = dynamic_cast<const RayError*>(&e)) {
        if (ray->kind() == RayFailure::NoIntersection)
            return "Ray failure: ray does not intersect surface !";
        if (ray->kind() == RayFailure::TotalInternalReflection)
            return "Ray failure: total internal reflection !";
    }
    return "ERROR !!";
}

std::string StartLogLine(double merit) {
    return "0" + std::string(11, ' ') + FixedText(merit, 10) + "             --  ";
}

std::string IterationLogLine(int iteration, double merit, float percent) {
    return std::to_string(iteration) + std::string(iteration < 10 ? 11 : 9, ' ') +
           FixedText(merit, 10) + std::string(9, ' ') + FixedText(percent, 4);
}

// The merit is the one the iteration started from and the change is 0.0000, since no step was
// accepted.
std::string StopLogLine(int iteration, double merit) {
    return std::to_string(iteration) + std::string(11, ' ') + FixedText(merit, 10) +
           std::string(9, ' ') + FixedText(0, 4);
}

// Only references are kept: sheet, model and tables must outlive the optimizer, and a run writes
// to them.
Optimizer::Optimizer(LensDataSheet& sheet, OptimizerModel& model, PickupTables& tables)
    : sheet_(sheet), model_(model), tables_(tables) {}

// ---------------------------------------------------------------- start

bool Optimizer::Prepare(const OptimizerSettings& s) {
    // A damping of 0 or less never climbs past the ceiling: the search for a
    // gain would not end.
    if (!(s.Damping > 0) || !std::isfinite(s.Damping)) {
        message("Invalid damping factor: enter a number greater than 0");
        end_ = RunEnd::Refused;
        return false;
    }
    Design& d = sheet_.design();
    // A value left in the lens data's cell editor joins the design before
    // the run starts from it; the grid then shows that design, as after an
    // activation, so the back-focal-length target is the design's.
    const Design before = d;
    if (!sheet_.commitOpenEditor()) {
        end_ = RunEnd::Refused;
        return false;
    }
    if (!(d == before) && hooks.activate) hooks.activate();
    model_.CommitGridEdit();
    // Marks are looked up by surface number, so the variable grid must have the design's surface
    // count before CollectVariables reads it.
    if (model_.surfaces() != d.SurfaceCount) {
        model_.Refresh(d);
        log(kGridRebuiltNote);
        log(kLineBreak);
    }
    // Without a variable every iteration would change nothing and say so
    // only as 0.0000 per cent.
    CollectVariables();
    if (variables_.empty()) {
        message(kNothingToVary);
        end_ = RunEnd::Refused;
        return false;
    }
    settings_ = s;
    // Surfaces count from 1; element 0 is the space ahead of the first one, set to index 1 and no
    // thickness.
    d.SurfaceIndexWL1[0] = 1;
    d.Thickness[0] = 0;
    IterationCount = 0;
    Damping = PreviousDamping = s.Damping;
    FocalTarget = s.FocalTarget;
    FocalWeight = s.FocalWeight;
    ReadBflTarget();

    error_ = ErrorSettings{};
    error_.fieldPoints = s.fieldPoints;
    error_.fieldPointCount = 2;
    error_.ticked = s.ticked;
    error_.wavelengthWeight = s.wavelengthWeight;
    error_.fieldAngleY = Val(sheet_.Txtangolo.text());
    error_.fieldAngleX = Val(sheet_.TxtangoloX.text());
    error_.imageRadius = model_.imageRadius();
    // Built once per run from the beam radius at its start; Iterate does not rebuild it.
    error_.raySet = BuildRaySet(s.rays, d.EntranceBeamRadius);
    CheckErrorSettings(error_);

    focusOnBest_ = s.bestFocus;
    // The wavefront focus is fitted at wavelength 1 alone, so it needs that slot ticked.
    if (s.bestFocus && s.function == ErrorFunction::Wavefront && !s.ticked[0]) {
        // Said once: every evaluation of the run then uses the paraxial focus.
        message("Error! Reference WL is not checked!");
        focusOnBest_ = false;
    }
    // Forgets the last trial of an earlier run, which the first repaint would otherwise draw.
    lastLandings_ = {};
    lastShape_ = TrialShape{};
    end_ = RunEnd::IterationLimit;
    return true;
}

// Takes the target from the mark on the last surface's thickness. A pickup adds the offset to the
// source cell, without the scale factor of other thickness pickups, and the minus kind negates the
// whole sum: source 12.5 and offset 2 give 14.5 or -14.5. A fixed distance also sets the row's
// weight to 1 in the shared tables, where it stays after the run; the other marks use the weight
// found there.
void Optimizer::ReadBflTarget() {
    const int n = sheet_.design().SurfaceCount;
    auto sourceCell = [&](int source) {
        if (source < 1 || source > n)
            throw InputError("Back focal length: pickup source surface " + std::to_string(source) +
                             " does not exist");
        return model_.bflCell(source);
    };
    switch (model_.mark(n, kOptColThicknessVar)) {
    case VarMark::Fixed:
        BflTarget = model_.bflCell(n);
        tables_.BflWeight = 1.0f;
        break;
    case VarMark::Variable: BflTarget = model_.bflCell(n); break;
    case VarMark::PickupPlus:
        BflTarget = sourceCell(tables_.BflPickupPlus) + tables_.BflPickupOffset;
        break;
    case VarMark::PickupMinus:
        BflTarget = -(sourceCell(tables_.BflPickupMinus) + tables_.BflPickupOffset);
        break;
    }
}

// Besides listing the variables, this changes the design's surface types, so it has to run before
// the first evaluation.
void Optimizer::CollectVariables() {
    Design& d = sheet_.design();
    const int n = d.SurfaceCount;
    variables_.clear();
    for (int s = 1; s <= n; ++s)
        if (model_.mark(s, kOptColRadiusVar) == VarMark::Variable)
            variables_.push_back({PickupKind::Curvature, s});
    // The last thickness is the back focal length, never a variable.
    for (int s = 1; s < n; ++s)
        if (model_.mark(s, kOptColThicknessVar) == VarMark::Variable)
            variables_.push_back({PickupKind::Thickness, s});
    for (int s = 1; s <= n; ++s)
        if (model_.mark(s, kOptColConicVar) == VarMark::Variable) {
            variables_.push_back({PickupKind::Conic, s});
            // A sphere traces no conic; a high-order surface keeps its
            // coefficients and traces the conic as it is.
            if (d.SurfaceType[s] != 3) d.SurfaceType[s] = 2;
        }
}

// ---------------------------------------------------------------- evaluation

Optimizer::Evaluation Optimizer::Evaluate(const TrialShape& trial) const {
    // Runs on several threads at once, so it has its own kernel and writes no member. The design,
    // error_ and the settings must stay unchanged meanwhile.
    const Design& d = sheet_.design();
    Evaluation ev;
    Kernel k(d);
    const IndexColumn slotOne = SlotOneColumn(d);
    const double h = NearAxisRayHeight(d);
    TraceMeridional(k, d, trial, slotOne, h, 0);
    double u = NearAxisExitSlope(d, k.MerUPrime, 1e-6);
    // The ray enters parallel to the axis at height h. Its distance from the last vertex and its
    // slope give the point where it crosses the axis.
    ev.EvalBfl = -k.MerQNext / std::sin(u);
    ev.ParaxialEfl = EffectiveFocalLength(h, std::tan(u), k.CurIndexAfter);
    // An ObjectDistance of 0 stands for an object at infinity, which the first trace has already
    // served. The second trace overwrites the kernel's ray, so the focal length has to be taken
    // before it.
    if (d.ObjectDistance != 0) {
        // The image of the object point; the focal length stays that of infinity.
        const double u0 = std::atan(h / d.ObjectDistance);
        // A ray that meets the axis at distance D under the angle u0 passes the vertex at the
        // perpendicular distance D sin(u0), which is what the trace starts from.
        TraceMeridional(k, d, trial, slotOne, d.ObjectDistance * std::sin(u0), u0);
        u = NearAxisExitSlope(d, k.MerUPrime, 1e-6);
        ev.EvalBfl = -k.MerQNext / std::sin(u);
    }
    // If no best focus is found, FocusForError hands back the paraxial distance, so this step
    // alone does not fail the trial. Errors of the residuals below do reach the caller.
    if (focusOnBest_)
        ev.EvalBfl = FocusForError(d, trial, error_, settings_.function, ev.EvalBfl).backFocus;

    // A copy, because each trial has its own focus and error_ is shared between threads.
    ErrorSettings e = error_;
    e.backFocus = ev.EvalBfl;
    if (settings_.function == ErrorFunction::Spot) {
        SpotResidualsResult r = SpotResiduals(d, trial, e);
        ev.rows = std::move(r.residuals);
        ev.landings = std::move(r.landings);
    } else {
        ev.rows = WavefrontResiduals(d, trial, e).residuals;
    }
    // These two must stay last and in this order: Iterate takes the final two rows as targets. The
    // weight is squared in the merit: a focal length off by 2 at weight 0.01 gives a row of 0.02
    // and adds 0.0004.
    ev.rows.push_back((ev.ParaxialEfl - FocalTarget) * FocalWeight);
    ev.rows.push_back((ev.EvalBfl - BflTarget) * tables_.BflWeight);
    ev.merit = SumOfSquares(ev.rows);
    return ev;
}

TrialShape Optimizer::BaseShape() const {
    TrialShape shape = ShapeOf(sheet_.design());
    // Every trial satisfies the pickups; so does the base it is compared with.
    ApplyPickups(model_, tables_, shape);
    return shape;
}

// Steps are in curvature, not radius: a radius of 50 with a step of 0.005 becomes 1 / (0.02 +
// 0.005) = 40. Pickups are applied last, so the surfaces that follow a variable move in the same
// trial and their effect is part of its derivative.
TrialShape Optimizer::ApplyStep(const TrialShape& base, const std::vector<double>& step) const {
    TrialShape shape = base;
    for (std::size_t k = 0; k < variables_.size(); ++k) {
        const auto s = static_cast<std::size_t>(variables_[k].surface);
        switch (variables_[k].kind) {
        case PickupKind::Curvature: shape.radius[s] = 1 / (1 / base.radius[s] + step[k]); break;
        case PickupKind::Thickness: shape.thickness[s] = base.thickness[s] + step[k]; break;
        case PickupKind::Conic: shape.conic[s] = base.conic[s] + step[k]; break;
        }
    }
    ApplyPickups(model_, tables_, shape);
    return shape;
}

void Optimizer::repaintPictures() const {
    if (!hooks.repaintPictures) return;
    if (settings_.function == ErrorFunction::Spot || lastShape_.surfaces == 0) {
        hooks.repaintPictures(lastLandings_);
        return;
    }
    // The wavefront error has no landings: the spots of the same trial.
    std::array<std::vector<SpotLanding>, 2> landings;
    try {
        ErrorSettings e = error_;
        // The focus is the one the trial was evaluated at, so the spots need no new focusing.
        e.backFocus = lastBackFocus_;
        landings = SpotResiduals(sheet_.design(), lastShape_, e).landings;
    } catch (const VoranError&) {
        // Nothing to draw for a trial whose spot cannot be traced.
    }
    hooks.repaintPictures(landings);
}

// ---------------------------------------------------------------- iteration

bool Optimizer::Iterate() {
    // Leaves the design alone until WriteBack. An evaluation that throws therefore leaves it as
    // the iteration before committed it.
    ++IterationCount;
    repaintPictures();
    const VarMark bflMark = model_.mark(sheet_.design().SurfaceCount, kOptColThicknessVar);
    // The write-back before this may have moved the source thickness. Targets of the fixed and
    // variable marks stay as Prepare read them.
    if (bflMark == VarMark::PickupPlus || bflMark == VarMark::PickupMinus) ReadBflTarget();
    error_.imageRadius = model_.imageRadius();

    // Moves the landings out of ev, while its rows and merit stay usable.
    auto remember = [this](const TrialShape& shape, Evaluation& ev) {
        lastShape_ = shape;
        lastBackFocus_ = ev.EvalBfl;
        lastLandings_ = std::move(ev.landings);
    };
    const TrialShape base = BaseShape();
    Evaluation baseEval = Evaluate(base);
    MeritStart = baseEval.merit;
    const std::vector<double> baseRows = baseEval.rows;
    remember(base, baseEval);
    if (IterationCount == 1) {
        log(StartLogLine(MeritStart));
        log(kLineBreak);
    }

    // Jacobian: one independent evaluation per variable, each column written
    // only by its own chunk, so any number of threads gives the same bits.
    const int n = static_cast<int>(variables_.size());
    const int rows = static_cast<int>(baseRows.size());
    const int residuals = rows - 2;
    Matrix J(rows, n);
    std::vector<std::vector<double>> columns(static_cast<std::size_t>(n));
    const double scale = SamplingScale(sheet_.design());
    auto stepOf = [&](int k) {
        return DifferenceStep(variables_[static_cast<std::size_t>(k)].kind, scale);
    };
    ParallelFor(n, 1, [&](int begin, int end) {
        for (int k = begin; k < end; ++k) {
            std::vector<double> step(static_cast<std::size_t>(n), 0.0);
            step[static_cast<std::size_t>(k)] = stepOf(k);
            // With best focus chosen, Evaluate refocuses each shifted trial, so the derivative
            // includes the movement of the image plane.
            columns[static_cast<std::size_t>(k)] = Evaluate(ApplyStep(base, step)).rows;
        }
    });
    for (int k = 0; k < n; ++k) {
        const std::vector<double>& c = columns[static_cast<std::size_t>(k)];
        // Must be the increment used for the column above. Dividing by it makes the solved step
        // come out in the units ApplyStep adds.
        const double h = stepOf(k);
        for (int i = 0; i < rows; ++i) {
            const double v =
                (c[static_cast<std::size_t>(i)] - baseRows[static_cast<std::size_t>(i)]) / h;
            // A residual the variable does not move still keeps the normal
            // matrix's diagonal above 0; the two target rows stay as they are.
            J(i, k) = i < residuals && v == 0 ? 1e-15 : v;
        }
    }
    // Formed once per iteration; another damping costs only a solve and an evaluation.
    const NormalSystem normal = NormalEquations(J, baseRows);

    // Raise the damping until a step gains.
    TrialShape trial;
    Evaluation trialEval;
    // Equal merit is no gain here. From a damping of 1 the trials use 1, 10, 100, 1000, 10000 and
    // at last 100000, which is past the ceiling and ends the loop whatever its merit. Unlike the
    // focus search, the damping is passed on without squaring.
    for (;;) {
        trial = ApplyStep(base, DampedSolve(normal, Damping));
        trialEval = Evaluate(trial);
        MeritAccepted = trialEval.merit;
        if (Damping > kDampingCeiling || MeritAccepted < MeritStart) break;
        Damping *= 10;
    }
    remember(trial, trialEval);
    // Only a worse merit ends the run here. A start at 0 whose trials stay at 0 goes on and ends
    // as Converged.
    if (Damping > kDampingCeiling && MeritAccepted > MeritStart) {
        log(StopLogLine(IterationCount, MeritStart));
        log(kLineBreak);
        log(kLineBreak);
        if (hooks.repaintLog) hooks.repaintLog();
        if (hooks.activate) hooks.activate();
        end_ = RunEnd::NoGain;
        return false;
    }

    // Lower it while the merit keeps falling by more than the least gain.
    TrialShape best;
    // best and PreviousDamping belong together: the last accepted shape and the damping that gave
    // it. If 0.01 and 0.00615 gain but 0.00378225 does not, best comes from 0.00615, and the next
    // iteration starts there.
    for (;;) {
        best = trial;
        PreviousDamping = Damping;
        Damping *= kDampingDown;
        // Solved from base, where the Jacobian holds, so the candidate replaces the accepted step
        // instead of extending it.
        const TrialShape candidate = ApplyStep(base, DampedSolve(normal, Damping));
        Evaluation candidateEval = Evaluate(candidate);
        const double merit = candidateEval.merit;
        // Remembered before it is judged, so the pictures may show a candidate that is then turned
        // down.
        remember(candidate, candidateEval);
        // A merit of 0 cannot fall further.
        const double change =
            MeritAccepted == 0 ? 0 : std::fabs((MeritAccepted - merit) / MeritAccepted * 100);
        // The absolute value hides the direction, so the first test is what keeps a rise from
        // passing as a change.
        if (!(merit <= MeritAccepted && change > kLeastGain)) break;
        MeritAccepted = merit;
        trial = candidate;
    }

    // The change over the whole iteration, not over its last damping: from 0.04 to 0.03 it is
    // 25.0000.
    const float percent =
        MeritStart == 0
            ? 0.0f
            : static_cast<float>(std::fabs((MeritStart - MeritAccepted) / MeritStart) * 100);
    log(IterationLogLine(IterationCount, MeritAccepted, percent));
    log(kLineBreak);
    if (hooks.repaintLog) hooks.repaintLog();

    // The cells hold rounded values, so the merit the next iteration starts from can differ a
    // little from the one just logged.
    if (!WriteBack(best)) {
        end_ = RunEnd::Failed; // the commit showed its message
        return false;
    }
    // Brings the variable grid up to the committed design before the next iteration reads marks
    // and cells from it.
    model_.Refresh(sheet_.design());
    if (hooks.activate) hooks.activate();

    if (MeritAccepted == 0 || IterationCount >= settings_.IterationLimit) {
        log(kLineBreak);
        // A merit of 0 takes precedence when the limit is reached in the same iteration.
        end_ = MeritAccepted == 0 ? RunEnd::Converged : RunEnd::IterationLimit;
        return false;
    }
    Damping = PreviousDamping;
    return true;
}

// ---------------------------------------------------------------- write-back

bool Optimizer::WriteBack(const TrialShape& best) {
    Design& d = sheet_.design();
    TextTable& g = sheet_.MSFlexGrid1;
    const int n = d.SurfaceCount;
    // Type 3 is kept; otherwise the conic decides, 0 giving type 1 and another value type 2.
    auto typeText = [&d](int s) {
        const float type = d.SurfaceType[s];
        if (type == 3) return TypeCellText(3);
        return TypeCellText(d.Conic[s] != 0 ? 2 : 1);
    };
    for (const Variable& v : variables_) {
        const int s = v.surface;
        const auto k = static_cast<std::size_t>(s);
        switch (v.kind) {
        case PickupKind::Curvature: g.setText(s, kColRadius, FixedText(best.radius[k], 4)); break;
        case PickupKind::Thickness:
            g.setText(s, kColThickness, FixedText(best.thickness[k], 4));
            break;
        case PickupKind::Conic:
            // Stored as its 8-decimal text reads back.
            d.Conic[s] = Val(StrDouble(RoundDecimals(best.conic[k], 8)));
            g.setText(s, kColType, typeText(s));
            break;
        }
    }
    // The pickups from the cells just written, sources before their targets.
    for (const int s : PickupOrder(model_, tables_, PickupKind::Curvature, n)) {
        const int t = PickupSource(model_, tables_, PickupKind::Curvature, s);
        // The plus kind copies the text itself, so both cells agree to the last digit.
        if (model_.mark(s, kOptColRadiusVar) == VarMark::PickupPlus) {
            g.setText(s, kColRadius, g.text(t, kColRadius));
        } else {
            const double r = Val(g.text(t, kColRadius));
            // Zero is handled apart because its negation would be a negative zero.
            g.setText(s, kColRadius, r == 0 ? std::string("0") : StrDouble(-r));
        }
    }
    for (const int s : PickupOrder(model_, tables_, PickupKind::Thickness, n)) {
        const int t = PickupSource(model_, tables_, PickupKind::Thickness, s);
        // Reads the source's rounded cell, not the trial, so the pair agrees as displayed. With
        // scale 2, source 3.5 and offset 1 the cell becomes 8.0000, or -8.0000 for the minus kind.
        const double v = tables_.ThicknessPickupScale[s] * Val(g.text(t, kColThickness)) +
                         tables_.ThicknessPickupOffset[s];
        const bool plus = model_.mark(s, kOptColThicknessVar) == VarMark::PickupPlus;
        g.setText(s, kColThickness, FixedText(plus ? v : -v, 4));
    }
    for (const int s : PickupOrder(model_, tables_, PickupKind::Conic, n)) {
        // Copied in the design, with no change of sign; the cell shows only the type.
        d.Conic[s] = d.Conic[PickupSource(model_, tables_, PickupKind::Conic, s)];
        if (d.SurfaceType[s] != 3) d.SurfaceType[s] = 2;
        g.setText(s, kColType, TypeCellText(static_cast<int>(d.SurfaceType[s])));
    }
    // The back focus is computed by each evaluation and not stored as a thickness. This follows
    // the pickups so that nothing they put in the last row reaches the commit.
    g.setText(n, kColThickness, "0");
    return sheet_.cmdupdate_Click();
}

// ---------------------------------------------------------------- run

RunEnd Optimizer::Run(const OptimizerSettings& settings) {
    // A refusal returns at once, without the final repaint. InputError brings a text meant for
    // display; other exceptions get the general wording. Iterations committed before a failure
    // stay in the design.
    try {
        sheet_.ensureLoaded();
        if (!Prepare(settings)) return end_;
        while (Iterate()) {
        }
    } catch (const InputError& e) {
        message(e.what());
        end_ = RunEnd::Failed;
    } catch (const std::exception& e) {
        message(RunFailureText(e));
        end_ = RunEnd::Failed;
    }
    repaintPictures();
    return end_;
}

} // namespace voran
