// Spreading independent work over the cores. One pool of threads, started on
// first use, runs the chunks of a ParallelFor; the calling thread works too.
// The chunks are cut from the item count and the grain alone, never from the
// number of threads, so a caller whose chunks write only their own slots and
// who reduces afterwards in a fixed order gets the bits of a serial run.
#pragma once

#include <cstddef>
#include <utility>

namespace voran {

namespace detail {
// Runs call(context, chunk) for chunk 0..chunks-1 on the pool; rethrows the
// exception of the lowest-numbered chunk that threw.
void RunChunks(int chunks, void (*call)(void*, int), void* context);
} // namespace detail

// Calls body(begin, end) over [0, count) in chunks of `grain` items (the last
// may be shorter), on several threads when there is more than one chunk.
// The chunks may run in any order and at the same time. When chunks throw,
// the exception of the lowest-numbered one is rethrown, the one a serial run
// would meet first; chunks after it may not have run. A ParallelFor inside a
// chunk runs serially on that thread.
template <typename Body> void ParallelFor(int count, int grain, Body&& body) {
    if (count <= 0) return;
    if (grain < 1) grain = 1;
    const int chunks = (count - 1) / grain + 1;
    struct Context {
        Body* body;
        int count, grain;
    } context{&body, count, grain};
    detail::RunChunks(
        chunks,
        [](void* p, int chunk) {
            const Context& c = *static_cast<Context*>(p);
            const int begin = chunk * c.grain;
            const int end = c.count - begin > c.grain ? begin + c.grain : c.count;
            (*c.body)(begin, end);
        },
        &context);
}

// The number of threads a ParallelFor uses, the calling one included: the
// machine's cores unless set.
int ParallelThreadCount();

// Sets that number (at least 1); for tests and benchmarks that compare
// thread counts. Not to be called while a ParallelFor runs.
void SetParallelThreadCount(int threads);

} // namespace voran
