// What the ray-trace benchmarks share: the start points of a pupil grid and
// the throughput counter.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

#include "model/design.h"

namespace voran::bench {

struct Bundle {
    std::vector<double> x, y;
};

// The points of the design's pupil grid at `density`, without the centre.
Bundle GridFor(const Design& d, int density);

// Reports ray_surfaces_per_s for `rays` rays through `surfaces` surfaces
// each iteration.
void Report(benchmark::State& state, std::size_t rays, int surfaces);

constexpr double kField = 0.1; // radians, the field of every traced bundle

} // namespace voran::bench
