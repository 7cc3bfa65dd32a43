// Spreading independent work over the cores. One pool of threads, started on
// first use, runs the chunks of a ParallelFor; the calling thread works too.
// The chunks are cut from the item count and the grain alone, never from the
// number of threads, so a caller whose chunks write only their own slots and
// who reduces afterwards in a fixed order gets the bits of a serial run.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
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

// The number of threads a ParallelFor uses, the calling one included:
// DefaultParallelThreadCount() when the pool starts, unless set.
int ParallelThreadCount();

// Sets that number; for tests and benchmarks that compare thread counts.
// 0 goes back to DefaultParallelThreadCount(), read again for the calling
// thread. Not to be called while a ParallelFor runs.
void SetParallelThreadCount(int threads);

// The threads the process may keep busy: VORAN_THREADS when it holds a
// whole number from 1 up; else the CPUs in the calling thread's affinity
// mask, no more than the cgroup's CPU quota allows and no more than the
// machine's cores; at least 1.
int DefaultParallelThreadCount();

// What DefaultParallelThreadCount() weighs, for a caller that has them.
struct CpuLimits {
    int cores = 1;                    // the machine's
    int affinity = 0;                 // CPUs in the affinity mask; 0 when unknown
    int quota = 0;                    // CPUs of the cgroup quota; 0 for none
    std::string_view threadsVariable; // the text of VORAN_THREADS, empty when unset
};
int ThreadCountFor(const CpuLimits& limits);

// The CPUs a cgroup quota grants, rounded up (1.5 CPUs keep 2 threads
// busy), or 0 for no limit or a text that is no quota. From cgroup v2's
// cpu.max ("max 100000", "150000 100000"), or from v1's cpu.cfs_quota_us
// and cpu.cfs_period_us (a quota of -1 is none).
int CpuQuotaFromCpuMax(std::string_view cpuMax);
int CpuQuotaFromCfs(std::string_view quotaUs, std::string_view periodUs);
// The tightest quota on the way from the process's cgroup up to the root of
// the hierarchy mounted at `root` (normally /sys/fs/cgroup), v2 or v1;
// `selfCgroup` is the text of /proc/self/cgroup. 0 when no file holds one.
int CgroupCpuQuota(const std::string& root, std::string_view selfCgroup);

} // namespace voran
