// The damped-least-squares run of the optimisation window: the variables
// marked in the variable grid, a merit vector of real-ray residuals plus a
// focal-length and a back-focal-length row, forward-difference Jacobians
// (columns evaluated on every core, each with its own kernel), a damping
// raised tenfold until a step gains and lowered by 0.615 while it keeps
// gaining, and after every iteration the improved design written into the
// lens-data sheet and committed. The run itself never yields; its hooks let
// the window repaint the log and the spot pictures where it says.
#pragma once

#include <array>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "model/lens_data_sheet.h"
#include "model/trial_shape.h"
#include "optimize/best_focus.h"
#include "optimize/error_settings.h"
#include "optimize/optimizer_model.h"
#include "optimize/ray_sets.h"
#include "optimize/spot_error.h"

namespace voran {

// The window's settings as a run reads them at its start.
struct OptimizerSettings {
    int IterationLimit = 10;
    RaySetKind rays = RaySetKind::Gaussian;
    ErrorFunction function = ErrorFunction::Spot;
    bool bestFocus = true; // "Best  Focus  ", else "Paraxial Focus "
    std::array<FieldPoint, 2> fieldPoints{{{0.0, 1}, {0.8, 0.7}}};
    std::array<bool, kMaxWavelengths> ticked{true, false, false, false, false, false};
    std::array<double, kMaxWavelengths> wavelengthWeight{1, 1, 1, 1, 1, 1};
    double FocalTarget = 0;
    float FocalWeight = 0.01f;
    double Damping = 1e-5;
};

// The iteration box's text as a count: rounded half to even, 0 giving 10.
int IterationLimitOf(const std::string& text);

// The message of a failed run or search: the ray failure's kind, else
// "ERROR !!".
std::string RunFailureText(const std::exception& e);

// The log's lines, without their line breaks. M is 10 decimals, P 4.
std::string StartLogLine(double merit);
std::string IterationLogLine(int iteration, double merit, float percent);
std::string StopLogLine(int iteration, double merit);

// Said instead of running when no Var. cell holds "V".
inline constexpr const char* kNothingToVary =
    "Nothing to optimize: no variable. Mark a Var. cell of a radius, thickness or conic with V.";

enum class RunEnd { IterationLimit, NoGain, Converged, Failed, Refused };

class Optimizer {
public:
    struct Hooks {
        std::function<void(const std::string&)> appendLog; // text appended to the log as it stands
        std::function<void()> repaintLog;
        // The landings of the design evaluated last (field point 1, 2).
        std::function<void(const std::array<std::vector<SpotLanding>, 2>&)> repaintPictures;
        std::function<void()> activate; // the window's refill after each iteration
        std::function<void(const std::string&)> message;
    };

    Optimizer(LensDataSheet& sheet, OptimizerModel& model, PickupTables& tables);

    Hooks hooks;

    // Runs to its end: the iteration limit, an iteration without gain, a
    // merit of 0, a failure (its message shown) or a refusal of the
    // settings before anything changes. Every completed iteration is in the
    // sheet and the design.
    RunEnd Run(const OptimizerSettings& settings);

    // What a run did, for tests and benchmarks.
    int iterations() const { return IterationCount; }
    double meritAccepted() const { return MeritAccepted; }

    // --- one evaluation of a trial, for tests and benchmarks ---
    struct Evaluation {
        std::vector<double> rows; // residuals, focal-length row, back-focal-length row
        double merit = 0;
        double ParaxialEfl = 0, EvalBfl = 0;
        std::array<std::vector<SpotLanding>, 2> landings; // the spot error's
    };
    // Prepares the run's constant state from `settings` (ray set, error
    // settings, targets, variables) as a run's start does; false when refused.
    bool Prepare(const OptimizerSettings& settings);
    Evaluation Evaluate(const TrialShape& trial) const;
    // One whole iteration from the design as it stands: evaluations,
    // damping search and write-back. False when the run ends.
    bool Iterate();
    RunEnd end() const { return end_; }

private:
    struct Variable {
        PickupKind kind;
        int surface;
    };
    void CollectVariables();
    void ReadBflTarget();
    TrialShape BaseShape() const;
    TrialShape ApplyStep(const TrialShape& base, const std::vector<double>& step) const;
    // Into the sheet's cells and the design, then committed; false when the
    // commit refused (its message shown).
    bool WriteBack(const TrialShape& best);
    void message(const std::string& text) const {
        if (hooks.message) hooks.message(text);
    }
    void log(const std::string& text) const {
        if (hooks.appendLog) hooks.appendLog(text);
    }
    void repaintPictures() const;

    LensDataSheet& sheet_;
    OptimizerModel& model_;
    PickupTables& tables_;

    OptimizerSettings settings_;
    ErrorSettings error_;
    bool focusOnBest_ = false;
    std::vector<Variable> variables_;
    int IterationCount = 0;
    double Damping = 0, PreviousDamping = 0;
    double FocalTarget = 0, BflTarget = 0;
    float FocalWeight = 0;
    double MeritStart = 0, MeritAccepted = 0;
    TrialShape lastShape_;
    double lastBackFocus_ = 0;
    std::array<std::vector<SpotLanding>, 2> lastLandings_;
    RunEnd end_ = RunEnd::IterationLimit;
};

} // namespace voran
