#pragma once
// Parallel row loop: splits an index range over a process-wide pool of worker
// threads. Several threads may run loops at once, and a loop body may start a
// loop of its own: every caller runs chunks of its own loop while it waits, so
// no loop ever waits on a thread that is not making progress.
#include <cstdint>
#include <functional>

namespace Parallel {

// Answers true when the loop should stop; bodies not yet started are skipped.
using CancelQuery = std::function<bool()>;

struct cLoopOptions {
  int threads = 0;           // at most this many threads run the loop (0: ThreadCount())
  CancelQuery cancelled;     // polled before each index; may be empty
};

// Threads a loop uses by default: the calling thread plus the pool's workers.
int ThreadCount();
// n < 1 restores the default (one thread per hardware core).
void SetThreadCount(int n);

// Runs body(i) for every i in [begin, end), each index exactly once, in no
// particular order and on any thread; returns when every started body has
// finished. Answers false when the loop was cancelled before every index ran.
// An exception thrown by a body cancels the rest of the loop and is rethrown
// to the caller.
bool For(std::int64_t begin, std::int64_t end, const std::function<void(std::int64_t)>& body,
         const cLoopOptions& options = {});

// Runs body(a, b) over consecutive ranges [a, b) that together cover
// [begin, end) once, each at least `grain` indices long unless the whole range
// is shorter, a few per thread; work too small to split into two such ranges
// runs as one call on the calling thread, without the pool. Bodies that give
// every index the same result whatever range it falls in therefore give the
// same result at any thread count. Cancellation is polled before each range;
// answers as For.
bool ForRanges(std::int64_t begin, std::int64_t end, std::int64_t grain,
               const std::function<void(std::int64_t, std::int64_t)>& body,
               const cLoopOptions& options = {});

}  // namespace Parallel
