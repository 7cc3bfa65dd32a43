// What the stages of the soak run share: the random source (one seed per
// design, so any design can be run again alone), the tally the closing lines
// print, and the wrapper that counts a typed error by its kind and a fault
// (an untyped exception, a value that is not finite where one is shown) as
// a fault.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <random>
#include <string>

#include "model/design.h"

namespace voran::soak {

extern std::mt19937_64 rng;
extern std::uint64_t currentDesign;

inline double Uniform(double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(rng);
}
inline int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
inline bool Chance(double p) { return Uniform(0, 1) < p; }

// A value that is usually sensible and now and then is not; `wildDrawn` is
// set when it was not.
double Wild(double sensible);
extern bool wildDrawn;

// What one stage did: its runs, those that gave a result, those refused with
// a typed error, and (for the stages run at two thread counts) the runs whose
// results were not bit-identical.
struct StageCount {
    long runs = 0, completed = 0, refused = 0, differing = 0;
    double seconds = 0; // wall time spent in the stage
};

// Adds the wall time of its life to `seconds`.
class StageTimer {
public:
    explicit StageTimer(double& seconds)
        : seconds_(seconds), start_(std::chrono::steady_clock::now()) {}
    ~StageTimer() {
        seconds_ +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }
    StageTimer(const StageTimer&) = delete;
    StageTimer& operator=(const StageTimer&) = delete;

private:
    double& seconds_;
    std::chrono::steady_clock::time_point start_;
};

struct Tally {
    std::map<std::string, long> errors;    // by kind
    std::map<std::string, long> committed; // designs committed, by kind
    std::map<std::string, StageCount> stages;
    std::map<std::string, long> outcomes; // how the optimiser runs ended
    long designs = 0, finiteDesigns = 0, faults = 0;
    int manyThreads = 0; // the pool's own count when asked for 3
};
extern Tally tally;

void Fault(const std::string& what);
void Finite(double v, const char* what);

// The kind of the exception in flight, for the tally; an untyped one is a fault.
std::string KindOfCurrentError();

// Runs `step`; a typed error is counted by its kind and gives false.
template <class F> bool Reported(F&& step) {
    try {
        step();
        return true;
    } catch (...) {
        ++tally.errors[KindOfCurrentError()];
        return false;
    }
}

// Runs `step` as a run of `stage`: completed, or refused with its error counted.
template <class F> bool StageRun(const std::string& stage, F&& step) {
    StageCount& c = tally.stages[stage];
    ++c.runs;
    const StageTimer timer(c.seconds);
    const bool ok = Reported(step);
    ++(ok ? c.completed : c.refused);
    return ok;
}

// The analyses whose work is spread over the cores (sweeps, MTF, PSF, colour
// image, ghosts), each run at 3 threads and at 1 and compared bit for bit.
void RunThreadedAnalyses(const Design& d, double angleY, double angleX);

// One pre-design wizard's solver with random inputs; a solution is committed
// into a sheet of its own and its spot diagram drawn.
void RunWizard();

} // namespace voran::soak
