#include "foundation/parallel.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Parallel {
namespace {

// Workers beyond this are never started, whatever a caller asks for.
constexpr int kMaxWorkers = 256;

std::atomic<int> g_threadCount{0};  // 0: one per hardware core

int HardwareThreads() {
  unsigned n = std::thread::hardware_concurrency();
  return n == 0 ? 1 : static_cast<int>(std::min<unsigned>(n, kMaxWorkers + 1));
}

// One running loop, shared by its caller and the workers helping it. The caller
// returns once every chunk has run: a worker that holds no chunk (one woken too
// late, or on its way out) is not waited for, though it may still touch the job
// after that; it then finds no chunk left and never calls the body.
struct Job {
  const std::function<void(std::int64_t)>* body = nullptr;
  const CancelQuery* cancelled = nullptr;
  std::int64_t begin = 0;
  std::int64_t end = 0;
  std::int64_t chunk = 1;
  std::int64_t chunks = 0;
  std::atomic<std::int64_t> next{0};
  std::atomic<bool> stop{false};
  std::atomic<bool> skipped{false};
  std::atomic<std::int64_t> finished{0};  // chunks run (or skipped) to their end
  int helpers = 0;      // guarded by the pool's mutex
  int maxHelpers = 0;
  std::exception_ptr error;  // guarded by the pool's mutex

  bool HasWork() const { return next.load(std::memory_order_relaxed) < chunks; }
};

class Pool {
 public:
  ~Pool() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    work_.notify_all();
    for (auto& t : workers_) t.join();
  }

  bool Run(const std::shared_ptr<Job>& shared) {
    Job& job = *shared;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      while (static_cast<int>(workers_.size()) < job.maxHelpers)
        workers_.emplace_back([this] { WorkerMain(); });
      jobs_.push_back(shared);
    }
    work_.notify_all();
    RunChunks(job);
    std::unique_lock<std::mutex> lock(mutex_);
    Remove(&job);
    released_.wait(lock, [&] { return job.finished.load(std::memory_order_acquire) == job.chunks; });
    if (job.error) std::rethrow_exception(job.error);
    return !job.skipped.load();
  }

 private:
  void RecordError(Job& job, std::exception_ptr e) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!job.error) job.error = e;
  }

  void RunChunks(Job& job);
  void ChunkRun(Job& job, std::int64_t c);

  void WorkerMain() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      std::shared_ptr<Job> job;
      work_.wait(lock, [&] { return stopping_ || (job = FindJob()) != nullptr; });
      if (stopping_) return;
      ++job->helpers;
      lock.unlock();
      RunChunks(*job);
      lock.lock();
      Remove(job.get());  // every chunk is claimed now
      --job->helpers;
    }
  }

  std::shared_ptr<Job> FindJob() {
    for (const std::shared_ptr<Job>& j : jobs_)
      if (j->HasWork() && j->helpers < j->maxHelpers) return j;
    return nullptr;
  }

  void Remove(const Job* job) {
    auto it = std::find_if(jobs_.begin(), jobs_.end(), [job](const std::shared_ptr<Job>& j) { return j.get() == job; });
    if (it != jobs_.end()) jobs_.erase(it);
  }

  std::mutex mutex_;
  std::condition_variable work_;
  std::condition_variable released_;
  std::vector<std::thread> workers_;
  std::vector<std::shared_ptr<Job>> jobs_;
  bool stopping_ = false;
};

Pool& ThePool() {
  static Pool pool;  // created on first parallel loop, joined at exit
  return pool;
}

void Pool::RunChunks(Job& job) {
  for (;;) {
    std::int64_t c = job.next.fetch_add(1, std::memory_order_relaxed);
    if (c >= job.chunks) return;
    ChunkRun(job, c);
    // The last chunk to end wakes the caller (under the mutex, so that its wait
    // cannot miss it).
    if (job.finished.fetch_add(1, std::memory_order_acq_rel) + 1 == job.chunks) {
      std::lock_guard<std::mutex> lock(mutex_);
      released_.notify_all();
    }
  }
}

void Pool::ChunkRun(Job& job, std::int64_t c) {
  std::int64_t a = job.begin + c * job.chunk;
  std::int64_t b = std::min(job.end, a + job.chunk);
  for (std::int64_t i = a; i < b; ++i) {
    if (job.stop.load(std::memory_order_relaxed) || (*job.cancelled && (*job.cancelled)())) {
      job.stop.store(true, std::memory_order_relaxed);
      job.skipped.store(true, std::memory_order_relaxed);
      return;
    }
    try {
      (*job.body)(i);
    } catch (...) {
      RecordError(job, std::current_exception());
      job.stop.store(true, std::memory_order_relaxed);
      job.skipped.store(true, std::memory_order_relaxed);
      return;
    }
  }
}

}  // namespace

int ThreadCount() {
  int n = g_threadCount.load(std::memory_order_relaxed);
  return n > 0 ? n : HardwareThreads();
}

void SetThreadCount(int n) { g_threadCount.store(n > 0 ? std::min(n, kMaxWorkers + 1) : 0); }

bool For(std::int64_t begin, std::int64_t end, const std::function<void(std::int64_t)>& body,
         const cLoopOptions& options) {
  if (end <= begin) return true;
  const std::int64_t count = end - begin;
  // The caller plus at most kMaxWorkers helpers.
  const int threads =
      std::min(options.threads > 0 ? options.threads : ThreadCount(), kMaxWorkers + 1);
  if (count == 1 || threads == 1) {
    for (std::int64_t i = begin; i < end; ++i) {
      if (options.cancelled && options.cancelled()) return false;
      body(i);
    }
    return true;
  }
  auto shared = std::make_shared<Job>();
  Job& job = *shared;
  job.body = &body;
  job.cancelled = &options.cancelled;
  job.begin = begin;
  job.end = end;
  // Several chunks per thread so that a thread slowed by another loop or
  // process does not hold up the rest.
  job.chunk = std::max<std::int64_t>(1, count / (static_cast<std::int64_t>(threads) * 8));
  job.chunks = (count + job.chunk - 1) / job.chunk;
  // Two or more threads and indices always give two or more chunks, so there
  // is always at least one helper.
  job.maxHelpers = static_cast<int>(std::min<std::int64_t>(threads - 1, job.chunks - 1));
  return ThePool().Run(shared);
}

bool ForRanges(std::int64_t begin, std::int64_t end, std::int64_t grain,
               const std::function<void(std::int64_t, std::int64_t)>& body,
               const cLoopOptions& options) {
  if (end <= begin) return true;
  const std::int64_t count = end - begin;
  grain = std::max<std::int64_t>(1, grain);
  const int threads =
      std::min(options.threads > 0 ? options.threads : ThreadCount(), kMaxWorkers + 1);
  // A few ranges per thread let the others take up the slack of a thread
  // slowed by another loop or process.
  const std::int64_t ranges =
      std::min<std::int64_t>(count / grain, static_cast<std::int64_t>(threads) * 4);
  if (ranges <= 1 || threads == 1) {
    if (options.cancelled && options.cancelled()) return false;
    body(begin, end);
    return true;
  }
  // Even split: the first count % ranges ranges take one index more.
  const std::int64_t base = count / ranges, extra = count % ranges;
  auto first = [&](std::int64_t k) { return begin + k * base + std::min(k, extra); };
  return For(0, ranges, [&](std::int64_t k) { body(first(k), first(k + 1)); }, options);
}

}  // namespace Parallel
