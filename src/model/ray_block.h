// A block of rays traced together by the kernel's block path, and the
// compact per-surface table every trace runs over. The block holds each ray
// register as an array of lanes, so the compiler can trace several rays with
// one vector instruction; the lanes land on exactly the bits the one-ray
// path gives.
#pragma once

#include <array>

#include "model/ray_steps.h"

namespace voran {

// What a trace reads of the design, checked and converted once.
struct TraceTable {
    int n = 0; // surfaces
    std::array<steps::Frame, 126> frames{};
    std::array<steps::Surface, 103> surfaces{};
    std::array<double, 103> index{}; // the traced column, element 0 = 1
    double objectDistance = 0;       // 0: object at infinity
    double pupil = 0;                // entrance pupil before the first vertex
    double objectHeight = 0;
    // The design's SamplingScale: the factor of the rim margin and of the
    // asphere iteration's tolerance.
    double lengthScale = 1;
};

struct RayBlock {
    static constexpr int kLanes = 16;

    int count = 0; // lanes in use, from lane 0
    // In: the start points in the entrance-pupil plane, mm. The trace fills
    // the lanes past `count` with the last ray, so idle lanes cost only
    // what it costs.
    std::array<double, kLanes> startX{}, startY{};
    // Out: the one-ray registers after the trace of each lane.
    std::array<double, kLanes> RayX{}, RayY{}, RayZ{}, RayL{}, RayM{}, RayN{};
    std::array<double, kLanes> OpticalPath{}, ObjectPath{};
    std::array<float, kLanes> RayVignetted{};
    // The lane's first failure (a steps:: failure code); kTraced when it went
    // through. A failed lane's registers mean nothing.
    std::array<steps::Failure, kLanes> failure{};
};

// Where a block trace stops: on the image surface, or after the last
// surface (for the wavefront, which goes on to the reference sphere).
enum class BlockEnd { Image, LastSurface };

// The instruction sets the block trace is built for.
enum class BlockTarget { Baseline, Avx2, Avx512 };

} // namespace voran
