/*
 * Runs the rows of a picture pass, one after another or on the thread pool, and stops early on a
 * cancel. Row passes report one position per started row; the copy and touch steps work in bands
 * and only look at the cancel flag. The parallel forms pass a cancel to the pool through a local
 * stop flag, and each loop takes its answer from the progress object after it has ended.
 */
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
  // With the position at 10, three rows report 11, 12 and 13, and a following pass goes on from
  // there.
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
        // A row handed out after a cancel ends here, with no report and no work.
        if (progress.IsCancelled()) {
          stop.store(true, std::memory_order_relaxed);
          return;
        }
        {
          // The position counts started rows and is not the row's number. The lock covers the
          // report alone, so the bodies still run side by side.
          std::lock_guard<std::mutex> lock(report);
          progress.SetPos(step.fetch_add(1));
        }
        body(static_cast<std::int32_t>(row));
      },
      options);
  return !progress.IsCancelled();
}

std::int32_t PixelsPerQuestion(std::int64_t work) {
  constexpr std::int64_t kReads = 32768;
  // 500 reads a pixel give 65 pixels; work above 32768 would give 0 and is raised to 1, and work
  // of 0 or less counts as 1.
  return std::int32_t(std::clamp<std::int64_t>(kReads / std::max<std::int64_t>(work, 1), 1, INT32_MAX));
}

std::int32_t BandRows(std::int32_t width) {
  constexpr std::int32_t kBandPixels = 16384, kMostRows = 64;
  // A width of 1920 gives 8 rows, a width of 100 is held at 64, and a width of 20000 still gets 1.
  return std::clamp(kBandPixels / std::max(width, 1), 1, kMostRows);
}

namespace {

// body(y0, y1) over the bands of `rows` rows of BandRows(width), on the pool,
// with a look at the cancel flag before each band.
template <class Body>
bool InBands(std::int32_t width, std::int32_t rows, Pattern::cProgress& progress, Body body) {
  const std::int32_t band = BandRows(width);
  std::atomic<bool> stop{false};
  Parallel::cLoopOptions options;
  // The poll asks the progress object itself, so a band that has begun runs to its end.
  options.cancelled = [&] {
    if (progress.IsCancelled()) stop.store(true, std::memory_order_relaxed);
    return stop.load(std::memory_order_relaxed);
  };
  // The division rounds up: 100 rows in bands of 8 make 13 bands, the last covering rows 96 to 99.
  Parallel::For(
      0, (rows + band - 1) / band,
      [&](std::int64_t b) {
        const std::int32_t y0 = std::int32_t(b) * band;
        body(y0, std::min(rows, y0 + band));
      },
      options);
  return !progress.IsCancelled();
}

bool CopyRowsInBands(Painter::cPicture& target, const Painter::cPicture& source,
                     Pattern::cProgress& progress) {
  // Four bytes a pixel, which is why the callers let only Argb32 pictures through to here.
  const std::size_t bytes = std::size_t(source.width) * 4;
  return InBands(source.width, source.height, progress, [&](std::int32_t y0, std::int32_t y1) {
    for (std::int32_t y = y0; y < y1; ++y) std::memcpy(target.Row(y), source.Row(y), bytes);
  });
}

}  // namespace

bool CopyRowsHeedingCancel(Painter::cPicture& copy, const Painter::cPicture& source,
                           Pattern::cProgress& progress) {
  if (source.IsEmpty() || source.format != Painter::Argb32) return copy.CreateCopy(source);
  // The cancel is asked about before the new picture is allocated.
  if (progress.IsCancelled() || !copy.Create32(source.width, source.height)) return false;
  return CopyRowsInBands(copy, source, progress);
}

bool CopyPixelsHeedingCancel(Painter::cPicture& target, const Painter::cPicture& source,
                             Pattern::cProgress& progress) {
  // A picture copied onto itself needs no work, and memcpy must not be given overlapping rows.
  if (&target == &source) return !progress.IsCancelled();
  // The bands copy nothing but pixel rows, so a pair with a palette, info or another format takes
  // the general copy.
  if (target.IsEmpty() || source.IsEmpty() || target.format != Painter::Argb32 ||
      source.format != Painter::Argb32 || source.palette.count != 0 || target.palette.count != 0 ||
      source.info || target.info)
    return target.CopyPixels(source) && !progress.IsCancelled();
  if (source.width != target.width || source.height != target.height) return false;
  if (progress.IsCancelled()) return false;
  target.MakeWritable();  // before the bands run on other threads
  return CopyRowsInBands(target, source, progress);
}

bool TouchRowsHeedingCancel(Painter::cPicture& picture, Pattern::cProgress& progress) {
  if (picture.IsEmpty()) return !progress.IsCancelled();
  picture.MakeWritable();
  const std::size_t bytes = std::size_t(picture.width) * 4;
  return InBands(picture.width, picture.height, progress, [&](std::int32_t y0, std::int32_t y1) {
    for (std::int32_t y = y0; y < y1; ++y) {
      std::uint8_t* row = picture.Row(y);
      for (std::size_t at = 0; at < bytes; at += 4096) row[at] = 0;
      // The last byte may lie on a page the 4096 steps miss, since a row need not start at a page
      // boundary.
      row[bytes - 1] = 0;
    }
  });
}

}  // namespace Morlaven
