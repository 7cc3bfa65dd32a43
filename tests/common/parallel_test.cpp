#include "common/parallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <vector>

namespace voran {
namespace {

// Restores the machine's thread count when a test ends.
class ParallelThreads : public ::testing::Test {
protected:
    void TearDown() override { SetParallelThreadCount(initial_); }
    const int initial_ = ParallelThreadCount();
};

TEST_F(ParallelThreads, EveryItemOnceInChunksCutFromTheGrainAlone) {
    for (int threads : {1, 2, 8}) {
        SetParallelThreadCount(threads);
        EXPECT_EQ(ParallelThreadCount(), threads);
        for (const auto& [count, grain] : {std::pair{0, 4}, {1, 4}, {10, 3}, {1000, 7}, {64, 64}}) {
            std::vector<int> seen(static_cast<std::size_t>(count), 0);
            std::vector<std::pair<int, int>> chunks(static_cast<std::size_t>(count));
            ParallelFor(count, grain, [&](int begin, int end) {
                chunks[static_cast<std::size_t>(begin)] = {begin, end};
                for (int i = begin; i < end; ++i)
                    ++seen[static_cast<std::size_t>(i)];
            });
            for (int i = 0; i < count; ++i) {
                EXPECT_EQ(seen[static_cast<std::size_t>(i)], 1) << threads << " " << count;
                if (i % grain == 0) {
                    EXPECT_EQ(chunks[static_cast<std::size_t>(i)],
                              std::pair(i, std::min(count, i + grain)));
                }
            }
        }
    }
}

TEST_F(ParallelThreads, TheFirstFailingChunkIsTheOneReported) {
    for (int threads : {1, 2, 8}) {
        SetParallelThreadCount(threads);
        std::atomic<int> ran{0};
        try {
            ParallelFor(100, 1, [&](int begin, int) {
                ++ran;
                if (begin == 37 || begin == 80) throw std::runtime_error(std::to_string(begin));
            });
            FAIL() << "nothing thrown";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "37") << threads;
        }
        EXPECT_GE(ran.load(), 38);
        // The pool is fit for work after a failure.
        int sum = 0;
        std::vector<int> part(10);
        ParallelFor(10, 1, [&](int b, int) { part[static_cast<std::size_t>(b)] = b; });
        for (int p : part)
            sum += p;
        EXPECT_EQ(sum, 45);
    }
}

TEST_F(ParallelThreads, AParallelForInsideAChunkRunsOnItsThread) {
    SetParallelThreadCount(4);
    std::vector<int> cells(64, 0);
    ParallelFor(8, 1, [&](int row, int) {
        ParallelFor(8, 2, [&](int begin, int end) {
            for (int c = begin; c < end; ++c)
                cells[static_cast<std::size_t>(row * 8 + c)] += 1;
        });
    });
    for (int c : cells)
        EXPECT_EQ(c, 1);
}

} // namespace
} // namespace voran
