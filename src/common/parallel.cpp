#include "common/parallel.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#endif

namespace voran {

namespace {

thread_local bool tInsideChunk = false;

// Spins while `busy` holds, for at most some tens of microseconds: long
// enough to catch the next job of an analysis, short enough that an idle
// helper does not keep a core from another thread or process.
template <typename Busy> void SpinWhile(Busy&& busy) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(50);
    for (int i = 0; busy(); ++i) {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#else
        std::this_thread::yield();
#endif
        if ((i & 63) == 63 && std::chrono::steady_clock::now() > until) return;
    }
}

class Pool {
public:
    Pool() : threads_(DefaultParallelThreadCount()) {}
    ~Pool() { stopWorkers(); }

    int threads() const { return threads_; }

    void resize(int threads) {
        std::lock_guard<std::mutex> job(jobMutex_);
        stopWorkers();
        threads_ = threads == 0 ? DefaultParallelThreadCount() : std::max(1, threads);
    }

    void run(int chunks, void (*call)(void*, int), void* context) {
        // One chunk, one thread, a ParallelFor inside a chunk, or a pool busy
        // with another caller's work: serially, in order.
        std::unique_lock<std::mutex> job(jobMutex_, std::defer_lock);
        if (chunks == 1 || threads_ == 1 || tInsideChunk || !job.try_lock()) {
            for (int c = 0; c < chunks; ++c)
                call(context, c);
            return;
        }
        if (workers_.empty()) startWorkers();
        // The job is published before it is opened; a helper joins by
        // counting itself in and then finding the job open.
        call_ = call;
        context_ = context;
        chunks_ = chunks;
        next_ = 0;
        firstFailure_ = INT_MAX;
        error_ = nullptr;
        open_ = true;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ++generation_;
        }
        wake_.notify_all();
        work();
        // Every chunk is taken; close the job and wait for the helpers still
        // in one. Their last chunks mostly end within microseconds, so spin
        // for them briefly before sleeping: a sleeping caller is slow to wake.
        open_ = false;
        SpinWhile([this] { return inFlight_.load() != 0; });
        {
            std::unique_lock<std::mutex> lock(mutex_);
            finished_.wait(lock, [this] { return inFlight_.load() == 0; });
        }
        if (error_) std::rethrow_exception(error_);
    }

private:
    void startWorkers() {
        stop_ = false;
        for (int i = 1; i < threads_; ++i)
            workers_.emplace_back([this] { workerLoop(); });
    }

    void stopWorkers() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : workers_)
            t.join();
        workers_.clear();
    }

    void workerLoop() {
        std::uint64_t seen = generation_.load();
        for (;;) {
            // A short spin first: analyses often start the next job at once,
            // and waking a sleeping thread costs more than the spin. Then
            // sleep, so an idle program takes no CPU.
            SpinWhile([&] { return generation_.load() == seen && !stop_; });
            if (generation_.load() == seen && !stop_) {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [&] { return stop_ || generation_.load() != seen; });
            }
            if (stop_) return;
            seen = generation_.load();
            // Counted in before looking: the caller either sees this helper
            // and waits for it, or the helper sees the job closed.
            inFlight_.fetch_add(1);
            if (open_.load()) work();
            if (inFlight_.fetch_sub(1) == 1) {
                std::lock_guard<std::mutex> lock(mutex_);
                finished_.notify_one();
            }
        }
    }

    // Takes chunks until none is left. A chunk after one that failed is
    // skipped: a serial run would not have reached it.
    void work() {
        for (;;) {
            const int c = next_.fetch_add(1);
            if (c >= chunks_) return;
            if (c > firstFailure_.load()) continue;
            tInsideChunk = true;
            try {
                call_(context_, c);
            } catch (...) {
                std::lock_guard<std::mutex> lock(errorMutex_);
                if (c < firstFailure_.load()) {
                    firstFailure_ = c;
                    error_ = std::current_exception();
                }
            }
            tInsideChunk = false;
        }
    }

    int threads_;
    std::mutex jobMutex_; // one ParallelFor at a time uses the workers
    std::mutex mutex_;
    std::condition_variable wake_, finished_;
    std::vector<std::thread> workers_;
    std::atomic<bool> stop_{false};
    std::atomic<std::uint64_t> generation_{0};
    std::atomic<bool> open_{false}; // the current job still hands out chunks
    std::atomic<int> inFlight_{0};  // helpers counted into the current job
    // The current job.
    void (*call_)(void*, int) = nullptr;
    void* context_ = nullptr;
    int chunks_ = 0;
    std::atomic<int> next_{0};
    std::atomic<int> firstFailure_{INT_MAX};
    std::mutex errorMutex_;
    std::exception_ptr error_;
};

Pool& ThePool() {
    static Pool pool;
    return pool;
}

} // namespace

namespace detail {
void RunChunks(int chunks, void (*call)(void*, int), void* context) {
    ThePool().run(chunks, call, context);
}
} // namespace detail

int ParallelThreadCount() { return ThePool().threads(); }

namespace {

// A whole number from 1 up, alone on its text but for blanks around it; 0 otherwise.
long PositiveNumber(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    if (text.empty() || text.size() > 15) return 0;
    long v = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return 0;
        v = 10 * v + (c - '0');
    }
    return v;
}

int QuotaCpus(long quota, long period) {
    if (quota <= 0 || period <= 0) return 0;
    const long cpus = (quota + period - 1) / period;
    return static_cast<int>(std::min<long>(cpus, INT_MAX));
}

bool ReadFile(const std::string& path, std::string& text) {
    std::ifstream in(path);
    if (!in) return false;
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str();
    return true;
}

// The smaller of two limits, 0 being none.
int Tighter(int a, int b) { return a == 0 ? b : b == 0 ? a : std::min(a, b); }

// Calls look(directory) for root + path and each of its parents up to root.
template <typename Look> void UpFrom(const std::string& root, std::string path, Look&& look) {
    for (;;) {
        while (!path.empty() && path.back() == '/')
            path.pop_back();
        look(root + path);
        if (path.empty()) return;
        const std::size_t slash = path.rfind('/');
        path.resize(slash == std::string::npos ? 0 : slash);
    }
}

} // namespace

int CpuQuotaFromCpuMax(std::string_view text) {
    const std::size_t start = text.find_first_not_of(" \t\n");
    if (start == std::string_view::npos) return 0;
    text.remove_prefix(start);
    const std::size_t gap = text.find_first_of(" \t");
    if (gap == std::string_view::npos) return 0;
    return QuotaCpus(PositiveNumber(text.substr(0, gap)), PositiveNumber(text.substr(gap)));
}

int CpuQuotaFromCfs(std::string_view quotaUs, std::string_view periodUs) {
    return QuotaCpus(PositiveNumber(quotaUs), PositiveNumber(periodUs));
}

int CgroupCpuQuota(const std::string& root, std::string_view selfCgroup) {
    int limit = 0;
    std::istringstream lines{std::string(selfCgroup)};
    std::string line, text, period;
    while (std::getline(lines, line)) {
        // hierarchy-id:controllers:path
        const std::size_t a = line.find(':');
        const std::size_t b = a == std::string::npos ? a : line.find(':', a + 1);
        if (b == std::string::npos) continue;
        const std::string controllers = line.substr(a + 1, b - a - 1);
        const std::string path = line.substr(b + 1);
        if (line.compare(0, a, "0") == 0 && controllers.empty()) {
            UpFrom(root, path, [&](const std::string& dir) {
                if (ReadFile(dir + "/cpu.max", text))
                    limit = Tighter(limit, CpuQuotaFromCpuMax(text));
            });
            continue;
        }
        std::istringstream names(controllers);
        std::string name;
        bool cpu = false;
        while (std::getline(names, name, ','))
            cpu = cpu || name == "cpu";
        if (!cpu) continue;
        // The v1 cpu controller is mounted under its own name or with cpuacct.
        for (const char* mount : {"/cpu", "/cpu,cpuacct", "/cpuacct,cpu"})
            UpFrom(root + mount, path, [&](const std::string& dir) {
                if (ReadFile(dir + "/cpu.cfs_quota_us", text) &&
                    ReadFile(dir + "/cpu.cfs_period_us", period))
                    limit = Tighter(limit, CpuQuotaFromCfs(text, period));
            });
    }
    return limit;
}

int ThreadCountFor(const CpuLimits& l) {
    // A count asked for is taken as it stands: a benchmark may want more
    // threads than cores.
    if (const long asked = PositiveNumber(l.threadsVariable); asked > 0)
        return static_cast<int>(std::min<long>(asked, 1024));
    int threads = std::max(1, l.cores);
    if (l.affinity > 0) threads = std::min(threads, l.affinity);
    if (l.quota > 0) threads = std::min(threads, l.quota);
    return threads;
}

int DefaultParallelThreadCount() {
    CpuLimits l;
    l.cores = static_cast<int>(std::thread::hardware_concurrency());
    if (const char* v = std::getenv("VORAN_THREADS")) l.threadsVariable = v;
#if defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) l.affinity = CPU_COUNT(&set);
    std::string self;
    if (ReadFile("/proc/self/cgroup", self)) l.quota = CgroupCpuQuota("/sys/fs/cgroup", self);
#endif
    return ThreadCountFor(l);
}

void SetParallelThreadCount(int threads) { ThePool().resize(threads); }

} // namespace voran
