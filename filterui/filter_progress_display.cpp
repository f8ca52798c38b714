/*
 * Stores each status value in its atomic before calling the hook, so a reader woken by it already
 * finds the new value.
 */
#include "filterui/filter_progress_display.h"

void cStoredFilterProgress::SetStatusRange(std::int32_t total) {
  m_statusRange.store(total);
  m_statusPos.store(0);
  if (statusChanged) statusChanged();
}

void cStoredFilterProgress::SetStatusPos(std::int32_t position) {
  m_statusPos.store(position);
  if (statusChanged) statusChanged();
}

cStoredFilterProgress& StoredFilterProgress() {
  static cStoredFilterProgress display;
  return display;
}
