#include "common/parallel.h"

#include <algorithm>
#include <atomic>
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
        {
            std::lock_guard<std::mutex> lock(mutex_);
            call_ = call;
            context_ = context;
            chunks_ = chunks;
            next_ = 0;
            firstFailure_ = INT_MAX;
            error_ = nullptr;
            open_ = true;
            ++generation_;
        }
        // Wake only the helpers the chunks can use.
        const int helpers = std::min(static_cast<int>(workers_.size()), chunks - 1);
        for (int i = 0; i < helpers; ++i)
            wake_.notify_one();
        work();
        // Every chunk is taken; wait for the helpers still in one. A helper
        // that wakes from now on finds the job closed.
        std::unique_lock<std::mutex> lock(mutex_);
        open_ = false;
        finished_.wait(lock, [this] { return inFlight_ == 0; });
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
        std::uint64_t seen = 0;
        for (;;) {
            // A short spin first: analyses often start the next job at once,
            // and waking a sleeping thread costs more than the spin.
            for (int i = 0; i < kSpins && generation_.load() == seen && !stop_; ++i)
                std::this_thread::yield();
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [&] { return stop_ || (open_ && generation_ != seen); });
                if (stop_) return;
                seen = generation_;
                ++inFlight_;
            }
            work();
            std::lock_guard<std::mutex> lock(mutex_);
            if (--inFlight_ == 0) finished_.notify_one();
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
    static constexpr int kSpins = 200;
    std::atomic<bool> stop_{false};
    std::atomic<std::uint64_t> generation_{0};
    bool open_ = false; // the current job still hands out chunks
    int inFlight_ = 0;  // helpers working on the current job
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
