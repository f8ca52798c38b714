/*
 * Forwards a filter run's range and position to the installed display after recording them in the
 * base progress. The display pointer is shared by the whole process and held atomically, while
 * each progress object guards its own cancel flag with a mutex. LerpPixel stands apart and blends
 * one pixel in place.
 */
#include "editor/filter_progress.h"

#include <atomic>

namespace {
std::atomic<cMvFilterProgressDisplay*> g_display{nullptr};
}

void SetFilterProgressDisplay(cMvFilterProgressDisplay* display) { g_display.store(display); }
cMvFilterProgressDisplay* GetFilterProgressDisplay() { return g_display.load(); }

void cMvFilterProgress::SetRange(std::int32_t total) {
  Pattern::cProgress::SetRange(total);
  // Loaded once, so the null test and the calls below use the same pointer even if another thread
  // swaps the display meanwhile.
  cMvFilterProgressDisplay* display = g_display.load();
  if (!display) return;
  display->SetStatusRange(total);
  if (display->HasWaitingDialog()) display->SetWaitingRange(total);
}

void cMvFilterProgress::SetPos(std::int32_t position) {
  Pattern::cProgress::SetPos(position);
  // The base has already taken the position, so a cancelled run still counts but its bars stand
  // still. The lock is released again before the display is called.
  if (IsCancelled()) return;
  cMvFilterProgressDisplay* display = g_display.load();
  if (!display) return;
  display->SetStatusPos(position);
  if (display->HasWaitingDialog()) display->SetWaitingPos(position);
}

void cMvFilterProgress::SetCancelled(bool cancelled) {
  std::lock_guard<std::mutex> hold(m_lock);
  m_cancelled = cancelled;
}

bool cMvFilterProgress::IsCancelled() const {
  std::lock_guard<std::mutex> hold(m_lock);
  return m_cancelled;
}

void LerpPixel(std::uint8_t* pixel, std::uint32_t color, std::uint32_t weight) {
  if (weight == 0) return;
  const std::uint8_t bytes[4] = {std::uint8_t(color), std::uint8_t(color >> 8), std::uint8_t(color >> 16),
                                 std::uint8_t(color >> 24)};
  // Returning here also keeps 255 - weight below from wrapping around in unsigned arithmetic.
  if (weight >= 255) {
    for (int c = 0; c < 4; ++c) pixel[c] = bytes[c];
    return;
  }
  // Old byte 100, new byte 200, weight 64: (100 x 191 + 200 x 64) / 255 = 31900 / 255, stored as
  // 125.
  for (int c = 0; c < 4; ++c)
    pixel[c] = static_cast<std::uint8_t>((pixel[c] * (255 - weight) + bytes[c] * weight) / 255);
}
