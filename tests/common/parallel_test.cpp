/*
 * Exercises ParallelFor and the rules that decide how many threads its pool gets. The first tests
 * run loops at several pool sizes and check coverage, chunk borders, error choice and nesting. The
 * next ones feed cgroup texts and made-up limits to the functions that compute a CPU quota and a
 * thread count. The last ones go through the real environment variable and the CPU mask. Pool size
 * and environment belong to the whole process, so the fixtures save them and restore them in
 * TearDown.
 */
#include "common/parallel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#endif

namespace voran {
namespace {

// Restores the machine's thread count when a test ends.
class ParallelThreads : public ::testing::Test {
protected:
    void TearDown() override { SetParallelThreadCount(initial_); }
    // Read while the fixture is constructed, before SetUp and the test body can resize the pool.
    // GoogleTest builds a new fixture for each test.
    const int initial_ = ParallelThreadCount();
};

TEST_F(ParallelThreads, EveryItemOnceInChunksCutFromTheGrainAlone) {
    for (int threads : {1, 2, 8}) {
        SetParallelThreadCount(threads);
        EXPECT_EQ(ParallelThreadCount(), threads);
        for (const auto& [count, grain] : {std::pair{0, 4}, {1, 4}, {10, 3}, {1000, 7}, {64, 64}}) {
            std::vector<int> seen(static_cast<std::size_t>(count), 0);
            // Indexed by a chunk's first item, so slots that start no chunk stay {0, 0} and are
            // not checked. For 10 items and grain 3 the expected entries are {0,3}, {3,6}, {6,9}
            // and {9,10}, whatever the thread count.
            std::vector<std::pair<int, int>> chunks(static_cast<std::size_t>(count));
            ParallelFor(count, grain, [&](int begin, int end) {
                chunks[static_cast<std::size_t>(begin)] = {begin, end};
                // Plain ints suffice because no two chunks share an index; an item run twice would
                // show as 2.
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
                // Two chunks fail, and 80 may well throw before 37 on another thread. The report
                // must still name 37, the lowest, so that the error does not depend on timing.
                if (begin == 37 || begin == 80) throw std::runtime_error(std::to_string(begin));
            });
            FAIL() << "nothing thrown";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "37") << threads;
        }
        // Chunks 0 to 37 must all have run before 37 is known to be the first failure; how many
        // later ones ran is left open.
        EXPECT_GE(ran.load(), 38);
        // The pool is fit for work after a failure.
        int sum = 0;
        // Each chunk fills its own slot and the sum is taken after the loop returns: 0 + 1 + ... +
        // 9 = 45.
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
        // The inner loop starts from inside a chunk of the outer one. Each row owns cells row * 8
        // to row * 8 + 7, so every cell ends at 1 if no inner chunk is lost or repeated.
        ParallelFor(8, 2, [&](int begin, int end) {
            for (int c = begin; c < end; ++c)
                cells[static_cast<std::size_t>(row * 8 + c)] += 1;
        });
    });
    for (int c : cells)
        EXPECT_EQ(c, 1);
}

TEST(CpuQuota, CgroupTextsGiveWholeCpusRoundedUp) {
    struct Case {
        const char* cpuMax;
        int cpus;
    };
    // Quota divided by period, rounded up: 150000 / 100000 = 1.5 gives 2, and half a CPU still
    // gives 1. The result 0 means no limit, and it is also the answer for text that is empty,
    // incomplete, not positive or not in plain digits, such as 2e5.
    for (const Case& c :
         {Case{"max 100000", 0}, Case{"max 100000\n", 0}, Case{"200000 100000", 2},
          Case{"200000 100000\n", 2}, Case{"150000 100000", 2}, Case{"50000 100000", 1},
          Case{"800000 100000", 8}, Case{"100001 100000", 2}, Case{"", 0}, Case{"max", 0},
          Case{"0 100000", 0}, Case{"-1 100000", 0}, Case{"200000 0", 0}, Case{"2e5 100000", 0}})
        EXPECT_EQ(CpuQuotaFromCpuMax(c.cpuMax), c.cpus) << '"' << c.cpuMax << '"';
    // The older pair of files marks "no limit" with -1 where cpu.max says max.
    EXPECT_EQ(CpuQuotaFromCfs("-1\n", "100000\n"), 0);
    EXPECT_EQ(CpuQuotaFromCfs("150000\n", "100000\n"), 2);
    EXPECT_EQ(CpuQuotaFromCfs("300000", "100000"), 3);
    EXPECT_EQ(CpuQuotaFromCfs("", ""), 0);
}

// A cgroup tree laid out under a temporary root, as the kernel mounts it.
class CgroupTree : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name in the path keeps the trees of different tests apart, and whatever an
        // aborted run left there is removed before use.
        root_ =
            std::filesystem::temp_directory_path() /
            ("voran_cgroup_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
    }
    void TearDown() override { std::filesystem::remove_all(root_); }
    void Write(const std::string& path, const std::string& text) {
        const std::filesystem::path file = root_ / path;
        // Creates the groups on the way, so a test lays out a hierarchy just by naming files in
        // it.
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    std::string Root() const { return root_.string(); }
    std::filesystem::path root_;
};

TEST_F(CgroupTree, TheTightestQuotaOnTheWayUpHolds) {
    // v2: no limit at the root, 2 CPUs on the service, 1.5 on the process's group.
    Write("cpu.max", "max 100000\n");
    Write("system.slice/cpu.max", "200000 100000\n");
    // app.scope has no cpu.max yet, so the 2 comes from system.slice above it.
    EXPECT_EQ(CgroupCpuQuota(Root(), "0::/system.slice/app.scope\n"), 2);
    Write("system.slice/app.scope/cpu.max", "150000 100000\n");
    // 1.5 CPUs is the tighter limit now, but it rounds up to the same 2; only the next step, at 1
    // CPU, changes the result.
    EXPECT_EQ(CgroupCpuQuota(Root(), "0::/system.slice/app.scope\n"), 2);
    Write("system.slice/app.scope/cpu.max", "100000 100000\n");
    EXPECT_EQ(CgroupCpuQuota(Root(), "0::/system.slice/app.scope\n"), 1);
    // A group without a cpu.max of its own (the controller off) inherits.
    EXPECT_EQ(CgroupCpuQuota(Root(), "0::/system.slice/other.scope\n"), 2);
    EXPECT_EQ(CgroupCpuQuota(Root(), "0::/\n"), 0);
}

TEST_F(CgroupTree, VersionOneQuotaUnderEitherMountName) {
    // Each line is hierarchy number, controllers, group path. The quota has to come from the line
    // listing cpu.
    const std::string self = "4:memory:/box\n3:cpu,cpuacct:/box\n0::/\n";
    EXPECT_EQ(CgroupCpuQuota(Root(), self), 0); // no files at all
    Write("cpu,cpuacct/cpu.cfs_quota_us", "-1\n");
    Write("cpu,cpuacct/cpu.cfs_period_us", "100000\n");
    EXPECT_EQ(CgroupCpuQuota(Root(), self), 0);
    Write("cpu,cpuacct/box/cpu.cfs_quota_us", "250000\n");
    Write("cpu,cpuacct/box/cpu.cfs_period_us", "100000\n");
    // The root's -1 sets no limit, so the group's 2.5 CPUs hold, rounded up to 3.
    EXPECT_EQ(CgroupCpuQuota(Root(), self), 3);
    // The memory controller's group says nothing about CPUs.
    Write("memory/box/cpu.cfs_quota_us", "100000\n");
    // One CPU would be the tightest quota here, so reading the wrong controller would turn the 3
    // into 1.
    Write("memory/box/cpu.cfs_period_us", "100000\n");
    EXPECT_EQ(CgroupCpuQuota(Root(), self), 3);
    // A quota file without its period is no quota.
    Write("cpu/lone/cpu.cfs_quota_us", "100000\n");
    EXPECT_EQ(CgroupCpuQuota(Root(), "3:cpu:/lone\n"), 0);
}

TEST(ThreadCount, TheVariableOverridesAndTheTightestLimitHoldsOtherwise) {
    struct Case {
        CpuLimits limits;
        int threads;
    };
    for (const Case& c : {
             // A zero limit is treated as unknown and skipped, and the smallest of the others
             // wins; with nothing known the result is 1. A positive whole number in the variable
             // beats them all, even upwards: " 12\n" gives 12 on 8 cores. Zero, negatives and text
             // with anything else in it fall back to the limits.
             Case{{8, 0, 0, ""}, 8},
             Case{{8, 2, 0, ""}, 2},
             Case{{8, 8, 3, ""}, 3},
             Case{{8, 2, 3, ""}, 2},
             Case{{4, 16, 0, ""}, 4},
             Case{{8, 8, 16, ""}, 8},
             Case{{0, 0, 0, ""}, 1},
             Case{{8, 2, 0, "5"}, 5},
             Case{{8, 2, 1, " 12\n"}, 12},
             Case{{8, 2, 0, "0"}, 2},
             Case{{8, 2, 0, "-3"}, 2},
             Case{{8, 2, 0, "four"}, 2},
             Case{{8, 2, 0, "3 threads"}, 2},
         })
        EXPECT_EQ(ThreadCountFor(c.limits), c.threads)
            << c.limits.cores << " cores, " << c.limits.affinity << " in the mask, quota "
            << c.limits.quota << ", \"" << c.limits.threadsVariable << '"';
}

// Sets VORAN_THREADS (or clears it) for one test.
class ThreadsVariable : public ParallelThreads {
protected:
    void SetUp() override {
        // Copied into a string because the pointer from getenv may not survive a later setenv.
        if (const char* v = std::getenv("VORAN_THREADS")) saved_ = v;
    }
    void TearDown() override {
        if (saved_)
            setenv("VORAN_THREADS", saved_->c_str(), 1);
        else
            unsetenv("VORAN_THREADS");
        // This override replaces the base TearDown, so without the call the pool would keep the
        // test's size.
        ParallelThreads::TearDown();
    }
    // Empty means the variable was not set, which differs from set to an empty text: the first is
    // restored with unsetenv.
    std::optional<std::string> saved_;
};

TEST_F(ThreadsVariable, SetsThePoolWhenItIsSizedAgain) {
    setenv("VORAN_THREADS", "3", 1);
    EXPECT_EQ(DefaultParallelThreadCount(), 3);
    // Zero asks for the default size, which reads the variable again; changing the variable alone
    // does not resize the pool.
    SetParallelThreadCount(0);
    EXPECT_EQ(ParallelThreadCount(), 3);
    std::vector<int> seen(100, 0);
    ParallelFor(100, 1, [&](int b, int) { ++seen[static_cast<std::size_t>(b)]; });
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), 100);
    setenv("VORAN_THREADS", "not a number", 1);
    SetParallelThreadCount(0);
    EXPECT_GE(ParallelThreadCount(), 1);
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1.
    EXPECT_LE(ParallelThreadCount(),
              std::max(1, static_cast<int>(std::thread::hardware_concurrency())));
}

#if defined(__linux__)
TEST_F(ThreadsVariable, APoolSizedOnTwoCpusHasTwoThreads) {
    // A set variable would override the CPU mask this test is about.
    unsetenv("VORAN_THREADS");
    cpu_set_t mine;
    CPU_ZERO(&mine);
    ASSERT_EQ(sched_getaffinity(0, sizeof mine, &mine), 0);
    if (CPU_COUNT(&mine) < 2) GTEST_SKIP() << "the process has one CPU";
    std::string self;
    {
        std::ifstream in("/proc/self/cgroup");
        // The file holds no NUL character, so this delimiter reads all its lines at once.
        std::getline(in, self, '\0');
    }
    const int quota = CgroupCpuQuota("/sys/fs/cgroup", self);
    // A quota of 1 would be tighter than the two-CPU mask and make the expected 2 wrong. No quota,
    // or 2 and more, leaves the mask in charge.
    if (quota == 1) GTEST_SKIP() << "the cgroup grants one CPU";
    // The two lowest CPUs the process has, on a thread of its own, so that
    // the rest of the run keeps its mask.
    cpu_set_t two;
    CPU_ZERO(&two);
    // With CPUs 1, 4 and 6 available, this picks 1 and 4.
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < 2; ++cpu)
        if (CPU_ISSET(cpu, &mine)) CPU_SET(cpu, &two), ++taken;
    // The thread only records its results. GTEST_SKIP inside the lambda would leave just the
    // lambda, so skipping and checking wait until after the join.
    bool allowed = false;
    int sized = 0, pool = 0;
    std::thread pinned([&] {
        allowed = sched_setaffinity(0, sizeof two, &two) == 0;
        if (!allowed) return;
        sized = DefaultParallelThreadCount();
        SetParallelThreadCount(0);
        pool = ParallelThreadCount();
        // Back to a pool whose helpers start from an unpinned thread.
        SetParallelThreadCount(initial_);
    });
    pinned.join();
    if (!allowed) GTEST_SKIP() << "sched_setaffinity is not allowed here";
    EXPECT_EQ(sized, 2);
    EXPECT_EQ(pool, 2);
}
#endif

} // namespace
} // namespace voran
