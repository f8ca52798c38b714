#include "filters/core/row_loop.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

#include "foundation/parallel.h"
#include "raster/picture.h"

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

bool CopyRowsHeedingCancel(Painter::cPicture& copy, const Painter::cPicture& source,
                           Pattern::cProgress& progress) {
  if (source.IsEmpty() || source.format != Painter::Argb32) return copy.CreateCopy(source);
  if (progress.IsCancelled() || !copy.Create32(source.width, source.height)) return false;
  constexpr std::int32_t kBand = 64;
  const std::size_t bytes = std::size_t(source.width) * 4;
  const std::int32_t bands = (source.height + kBand - 1) / kBand;
  std::atomic<bool> stop{false};
  Parallel::cLoopOptions options;
  options.cancelled = [&] {
    if (progress.IsCancelled()) stop.store(true, std::memory_order_relaxed);
    return stop.load(std::memory_order_relaxed);
  };
  Parallel::For(
      0, bands,
      [&](std::int64_t b) {
        const std::int32_t y0 = std::int32_t(b) * kBand, y1 = std::min(source.height, y0 + kBand);
        for (std::int32_t y = y0; y < y1; ++y) std::memcpy(copy.Row(y), source.Row(y), bytes);
      },
      options);
  return !progress.IsCancelled();
}

}  // namespace Morlaven
