#include "filters/core/row_loop.h"

#include <atomic>
#include <mutex>

#include "foundation/parallel.h"

namespace Morlaven {

bool SerialRows(Pattern::cProgress& progress, std::int32_t rows,
                const std::function<void(std::int32_t)>& body) {
  const std::int32_t start = progress.GetPos() + 1;
  for (std::int32_t row = 0; row < rows; ++row) {
    if (progress.IsCancelled()) break;
    progress.SetPos(start + row);
    body(row);
  }
  return !progress.IsCancelled();
}

bool ParallelRows(Pattern::cProgress& progress, std::int32_t rows,
                  const std::function<void(std::int32_t)>& body) {
  std::atomic<std::int32_t> step{progress.GetPos() + 1};
  // Taking a step and reporting it under one lock keeps the reports rising,
  // so a finished loop's last report is its last row.
  std::mutex report;
  std::atomic<bool> stop{false};
  Parallel::cLoopOptions options;
  options.cancelled = [&stop] { return stop.load(std::memory_order_relaxed); };
  Parallel::For(
      0, rows,
      [&](std::int64_t row) {
        if (progress.IsCancelled()) {
          stop.store(true, std::memory_order_relaxed);
          return;
        }
        {
          std::lock_guard<std::mutex> lock(report);
          progress.SetPos(step.fetch_add(1));
        }
        body(static_cast<std::int32_t>(row));
      },
      options);
  return !progress.IsCancelled();
}

}  // namespace Morlaven
