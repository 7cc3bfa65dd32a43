#include "common/parallel.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace voran {

namespace {

thread_local bool tInsideChunk = false;

// Spins while `busy` holds, for at most about a millisecond.
template <typename Busy> void SpinWhile(Busy&& busy) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1);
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
    Pool() : threads_(std::max(1, static_cast<int>(std::thread::hardware_concurrency()))) {}
    ~Pool() { stopWorkers(); }

    int threads() const { return threads_; }

    void resize(int threads) {
        std::lock_guard<std::mutex> job(jobMutex_);
        stopWorkers();
        threads_ = std::max(1, threads);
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
        // in one. Their last chunks end within microseconds, so spin for
        // them before sleeping: a sleeping caller is slow to wake.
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
            // A spin first: analyses often start the next job at once, and
            // waking a sleeping thread costs more than the spin.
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

void SetParallelThreadCount(int threads) { ThePool().resize(threads); }

} // namespace voran
