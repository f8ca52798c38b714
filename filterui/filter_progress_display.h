#pragma once
// The program's display of filter progress: the values the worker and pool
// threads report are only stored here (atomics); the waiting dialog's timer and
// the status bar's owner read them on their own thread. The status bar part is
// reached through a hook the status readouts fill (empty: not shown).
#include <atomic>
#include <cstdint>
#include <functional>

#include "editor/filter_progress.h"

class cStoredFilterProgress : public cMvFilterProgressDisplay {
 public:
  void SetStatusRange(std::int32_t total) override;
  void SetStatusPos(std::int32_t position) override;
  bool HasWaitingDialog() override { return m_waitingOpen.load(); }
  void SetWaitingRange(std::int32_t total) override { m_waitingRange.store(total), m_waitingPos.store(0); }
  void SetWaitingPos(std::int32_t position) override { m_waitingPos.store(position); }

  void SetWaitingOpen(bool open) { m_waitingOpen.store(open); }
  std::int32_t WaitingRange() const { return m_waitingRange.load(); }
  std::int32_t WaitingPos() const { return m_waitingPos.load(); }
  std::int32_t StatusRange() const { return m_statusRange.load(); }
  std::int32_t StatusPos() const { return m_statusPos.load(); }

  // Called on any thread after a status value was stored; it may only invalidate
  // or post (never paint or wait).
  std::function<void()> statusChanged;

 private:
  std::atomic<bool> m_waitingOpen{false};
  std::atomic<std::int32_t> m_waitingRange{0}, m_waitingPos{0}, m_statusRange{0}, m_statusPos{0};
};

// The one the program installs with SetFilterProgressDisplay.
cStoredFilterProgress& StoredFilterProgress();
