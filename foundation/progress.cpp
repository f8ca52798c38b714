/*
 * Tracks the range, position and cancel flag of a running task, and lets a slave report through a
 * master's counters instead of its own. A slave's Begin extends the master's range and keeps its
 * position, so several subtasks can add up in one display.
 */
#include "foundation/progress.h"

#include <algorithm>
#include <climits>

namespace Pattern {

void cProgress::Begin(std::int32_t range, std::int32_t position) {
  if (IsLocked()) return;
  SetRange(range);
  // Must follow SetRange, which sets the position to 0.
  SetPos(position);
}

void cProgress::SetRange(std::int32_t range) {
  range_.store(range);
  position_.store(0);
}

void cProgress::SetPos(std::int32_t position) { position_.store(position); }

std::int32_t cProgress::GetRange() const { return range_.load(); }

std::int32_t cProgress::GetPos() const { return position_.load(); }

void cProgress::SetCancelled(bool cancelled) { cancelled_.store(cancelled); }

bool cProgress::IsCancelled() const { return cancelled_.load(); }

// With the master at 40 of 100, a range of 50 gives 40 of 150. The position argument is ignored.
void cSlaveProgress::Begin(std::int32_t range, std::int32_t /*position*/) {
  if (!master_ || IsLocked()) return;
  const std::int32_t pos = master_->GetPos();
  const std::int32_t total = master_->GetRange();
  // SetRange resets the master's position, so put it back afterwards.
  if (!master_->IsLocked()) {
    // Summed in 64 bits so that the clamp sees the true value.
    const std::int64_t sum = std::int64_t{total} + range;
    master_->SetRange(static_cast<std::int32_t>(
        std::clamp<std::int64_t>(sum, INT32_MIN, INT32_MAX)));
  }
  master_->SetPos(pos);
}

void cSlaveProgress::SetRange(std::int32_t range) {
  // Replaces the master's range, whereas Begin adds to it.
  if (master_ && !master_->IsLocked()) master_->SetRange(range);
}

void cSlaveProgress::SetPos(std::int32_t position) {
  if (master_) master_->SetPos(position);
}

std::int32_t cSlaveProgress::GetRange() const { return master_ ? master_->GetRange() : 0; }

std::int32_t cSlaveProgress::GetPos() const { return master_ ? master_->GetPos() : 0; }

bool cSlaveProgress::IsCancelled() const {
  return master_ ? master_->IsCancelled() : cProgress::IsCancelled();
}

}  // namespace Pattern
