#pragma once
// The progress of a filter run: its cancel flag is kept under a lock so that the
// filter's parallel row loops may ask it while another thread sets it, and its
// range and position go to the main status bar's progress bar and, while the
// filter panel waits for a run, to that dialog's bar. Where those are shown is
// reached through a display the program installs; without one the progress only
// counts.
#include <cstdint>
#include <mutex>

#include "foundation/progress.h"

// What a filter run's progress is shown on. The calls come from any thread; an
// implementation only stores values and invalidates or updates windows.
class cMvFilterProgressDisplay {
 public:
  virtual ~cMvFilterProgressDisplay() = default;
  // The main status bar's progress: the range with the position 0 (invalidated
  // with erasing), then positions (invalidated without erasing).
  virtual void SetStatusRange(std::int32_t total) {}
  virtual void SetStatusPos(std::int32_t position) {}
  // The filter panel's waiting dialog, when it has a window: false otherwise,
  // and the progress then leaves it alone.
  virtual bool HasWaitingDialog() { return false; }
  virtual void SetWaitingRange(std::int32_t total) {}
  virtual void SetWaitingPos(std::int32_t position) {}
};

// The process-wide display; null (the default) shows nothing.
void SetFilterProgressDisplay(cMvFilterProgressDisplay* display);
cMvFilterProgressDisplay* GetFilterProgressDisplay();

class cMvFilterProgress : public Pattern::cProgress {
 public:
  cMvFilterProgress() = default;
  ~cMvFilterProgress() override = default;

  // Range := total, position := 0; both bars take the range and an empty bar.
  void SetRange(std::int32_t total) override;
  // Position := position; unless cancelled the bars show it.
  void SetPos(std::int32_t position) override;
  // Written and read under the lock.
  void SetCancelled(bool cancelled) override;
  bool IsCancelled() const override;

 private:
  mutable std::mutex m_lock;
  bool m_cancelled = false;
};

// Mixes the colour (0xAARRGGBB) into the pixel (bytes B, G, R, A) by the weight:
// 0 keeps the pixel, 255 writes the colour, otherwise each byte becomes
// (old x (255 - weight) + new x weight) / 255, truncated.
void LerpPixel(std::uint8_t* pixel, std::uint32_t color, std::uint32_t weight);
