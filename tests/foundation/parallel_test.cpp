#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "foundation/parallel.h"

namespace {

// Every index of [begin, end) must run exactly once, whatever the thread count.
TEST(ParallelFor, RunsEveryIndexExactlyOnce) {
  struct Case { std::int64_t begin, end; int threads; };
  const Case cases[] = {
      {0, 1, 0}, {0, 7, 4}, {-5, 5, 3}, {0, 1000, 1}, {0, 1000, 2}, {0, 1000, 0}, {10, 10007, 8},
      {0, 3, 64},
  };
  for (const Case& c : cases) {
    std::vector<std::atomic<int>> hits(static_cast<size_t>(c.end - c.begin));
    Parallel::cLoopOptions opt;
    opt.threads = c.threads;
    bool complete = Parallel::For(c.begin, c.end, [&](std::int64_t i) { hits[i - c.begin]++; }, opt);
    EXPECT_TRUE(complete);
    for (size_t i = 0; i < hits.size(); ++i)
      ASSERT_EQ(hits[i].load(), 1) << "index " << c.begin + std::int64_t(i) << " threads " << c.threads;
  }
}

TEST(ParallelFor, EmptyAndReversedRangesRunNothing) {
  int runs = 0;
  EXPECT_TRUE(Parallel::For(5, 5, [&](std::int64_t) { ++runs; }));
  EXPECT_TRUE(Parallel::For(5, 2, [&](std::int64_t) { ++runs; }));
  EXPECT_EQ(runs, 0);
}

TEST(ParallelFor, SingleIndexRunsOnTheCallingThread) {
  std::thread::id ran;
  Parallel::For(0, 1, [&](std::int64_t) { ran = std::this_thread::get_id(); });
  EXPECT_EQ(ran, std::this_thread::get_id());
}

// After k bodies have run the loop is cancelled: the rest are skipped, the
// call returns false, and no body starts after the cancel was seen.
TEST(ParallelFor, CancelSkipsBodiesNotYetStarted) {
  for (int threads : {1, 2, 4, 0}) {
    const std::int64_t n = 100000, k = 50;
    std::atomic<std::int64_t> started{0};
    std::atomic<bool> cancel{false};
    std::atomic<std::int64_t> startedAfterCancel{0};
    Parallel::cLoopOptions opt;
    opt.threads = threads;
    opt.cancelled = [&] { return cancel.load(); };
    bool complete = Parallel::For(0, n, [&](std::int64_t) {
      bool seen = cancel.load();
      if (++started >= k) cancel = true;
      if (seen) ++startedAfterCancel;
    }, opt);
    EXPECT_FALSE(complete);
    EXPECT_GE(started.load(), k);
    // Only bodies that had passed the cancel check before it was set may run.
    EXPECT_LT(started.load(), n / 2) << "threads " << threads;
    EXPECT_LE(startedAfterCancel.load(), std::max(threads, Parallel::ThreadCount()));
  }
}

TEST(ParallelFor, CancelAfterTheLastIndexStillCountsAsComplete) {
  std::atomic<bool> cancel{false};
  Parallel::cLoopOptions opt;
  opt.cancelled = [&] { return cancel.load(); };
  std::atomic<int> runs{0};
  EXPECT_TRUE(Parallel::For(0, 1, [&](std::int64_t) { ++runs; cancel = true; }, opt));
  EXPECT_EQ(runs.load(), 1);
}

// Returning means every started body has finished: nothing may still write.
TEST(ParallelFor, ReturnsOnlyAfterStartedBodiesFinish) {
  std::atomic<bool> cancel{false};
  std::atomic<int> running{0};
  Parallel::cLoopOptions opt;
  opt.threads = 4;
  opt.cancelled = [&] { return cancel.load(); };
  Parallel::For(0, 64, [&](std::int64_t i) {
    ++running;
    if (i == 0) cancel = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    --running;
  }, opt);
  EXPECT_EQ(running.load(), 0);
}

TEST(ParallelFor, NestedLoopsFinish) {
  const int outer = 40, inner = 300;
  std::vector<std::atomic<int>> hits(outer * inner);
  Parallel::cLoopOptions opt;
  opt.threads = 4;
  Parallel::For(0, outer, [&](std::int64_t i) {
    Parallel::For(0, inner, [&](std::int64_t j) {
      // A third level, to make sure depth does not matter.
      Parallel::For(0, 2, [&](std::int64_t k) { if (k == 0) hits[i * inner + j]++; }, opt);
    }, opt);
  }, opt);
  for (auto& h : hits) ASSERT_EQ(h.load(), 1);
}

// Several threads (the main thread, a preview worker, a batch worker) run loops
// at the same time, some of them nested and some cancelled.
TEST(ParallelFor, ConcurrentCallersFinish) {
  const int callers = 6;
  std::vector<std::int64_t> sums(callers, 0);
  std::vector<std::thread> threads;
  for (int c = 0; c < callers; ++c) {
    threads.emplace_back([&, c] {
      for (int round = 0; round < 20; ++round) {
        std::atomic<std::int64_t> sum{0};
        if (c % 3 == 2) {
          Parallel::For(0, 16, [&](std::int64_t i) {
            Parallel::For(0, 100, [&](std::int64_t j) { sum += i * 100 + j; });
          });
        } else {
          Parallel::For(0, 1600, [&](std::int64_t i) { sum += i; });
        }
        sums[c] = sum.load();
      }
    });
  }
  for (auto& t : threads) t.join();
  for (int c = 0; c < callers; ++c) EXPECT_EQ(sums[c], 1599 * 1600 / 2) << "caller " << c;
}

TEST(ParallelFor, ExceptionFromABodyReachesTheCaller) {
  for (int threads : {1, 4}) {
    Parallel::cLoopOptions opt;
    opt.threads = threads;
    EXPECT_THROW(Parallel::For(0, 1000, [](std::int64_t i) {
      if (i == 500) throw std::runtime_error("body failed");
    }, opt), std::runtime_error);
  }
  // The pool keeps working afterwards.
  std::atomic<int> runs{0};
  EXPECT_TRUE(Parallel::For(0, 100, [&](std::int64_t) { ++runs; }));
  EXPECT_EQ(runs.load(), 100);
}

TEST(ParallelFor, ThreadCountCanBeSetAndRestored) {
  int original = Parallel::ThreadCount();
  EXPECT_GE(original, 1);
  Parallel::SetThreadCount(3);
  EXPECT_EQ(Parallel::ThreadCount(), 3);
  Parallel::SetThreadCount(1);
  std::vector<std::thread::id> ids(200);
  Parallel::For(0, 200, [&](std::int64_t i) { ids[i] = std::this_thread::get_id(); });
  for (auto id : ids) EXPECT_EQ(id, std::this_thread::get_id());
  Parallel::SetThreadCount(0);
  EXPECT_EQ(Parallel::ThreadCount(), original);
}

// Ranges cover [begin, end) once, in one piece each, at least `grain` long
// (unless one range takes everything), at most four per thread; too little
// work for two ranges is one call on the calling thread.
TEST(ParallelForRanges, CoverEveryIndexOnceInRangesOfAtLeastTheGrain) {
  struct Case {
    std::int64_t begin, end, grain;
    int threads;
    std::int64_t expectedRanges;
  };
  const Case cases[] = {
      {0, 10, 3, 2, 3},        // 10 / 3 = 3 ranges of 4, 3, 3
      {0, 5, 3, 4, 1},         // one range of 3 leaves 2: not worth splitting
      {-7, 8, 1, 2, 8},        // 15 indices, two threads: 4 ranges per thread
      {0, 1000, 7, 3, 12},     // capped at 4 per thread
      {0, 1000, 7, 1, 1},      // one thread: one call
      {0, 999, 500, 8, 1},     // less than two grains
      {0, 1000, 500, 8, 2},
      {0, 1000, 0, 2, 8},      // a grain below 1 counts as 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.begin << ".." << c.end << " grain " << c.grain << " threads "
                                    << c.threads);
    std::mutex m;
    std::vector<std::pair<std::int64_t, std::int64_t>> ranges;
    Parallel::cLoopOptions opt;
    opt.threads = c.threads;
    EXPECT_TRUE(Parallel::ForRanges(c.begin, c.end, c.grain, [&](std::int64_t a, std::int64_t b) {
      std::lock_guard<std::mutex> lock(m);
      ranges.emplace_back(a, b);
    }, opt));
    ASSERT_EQ(std::int64_t(ranges.size()), c.expectedRanges);
    std::sort(ranges.begin(), ranges.end());
    std::int64_t at = c.begin;
    for (auto [a, b] : ranges) {
      EXPECT_EQ(a, at);
      EXPECT_GE(b - a, ranges.size() == 1 ? 1 : std::max<std::int64_t>(c.grain, 1));
      at = b;
    }
    EXPECT_EQ(at, c.end);
  }
}

TEST(ParallelForRanges, SmallWorkRunsOnTheCallingThreadAndEmptyRunsNothing) {
  std::thread::id ran;
  int calls = 0;
  Parallel::cLoopOptions opt;
  opt.threads = 8;
  Parallel::ForRanges(0, 100, 60, [&](std::int64_t a, std::int64_t b) {
    ran = std::this_thread::get_id();
    ++calls;
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 100);
  }, opt);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(ran, std::this_thread::get_id());
  EXPECT_TRUE(Parallel::ForRanges(4, 4, 1, [&](std::int64_t, std::int64_t) { ++calls; }));
  EXPECT_EQ(calls, 1);
}

TEST(ParallelForRanges, CancelledBeforeStartRunsNothing) {
  for (int threads : {1, 4}) {
    Parallel::cLoopOptions opt;
    opt.threads = threads;
    opt.cancelled = [] { return true; };
    int calls = 0;
    EXPECT_FALSE(Parallel::ForRanges(0, 1000, 1, [&](std::int64_t, std::int64_t) { ++calls; }, opt));
    EXPECT_EQ(calls, 0) << threads;
  }
}

}  // namespace
