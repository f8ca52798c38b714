/*
 * Decides when an update check is due, handles the four-part version numbers that decision
 * compares, and ends the thread that runs the check. Stopping is cooperative: a flag is set first,
 * then the thread is waited for.
 */
#include "app/core/update_schedule.h"

Container::cWideString FormatVersionText(const std::int32_t version[4]) {
  Container::cWideString text;
  text.Format(u"%d.%d.%d.%d", version[0], version[1], version[2], version[3]);
  return text;
}

// Fills a local array first, so version stays untouched on failure. "1.2.3" fails at the missing
// third dot, while text after the fourth number is ignored.
bool ParseVersionText(const char16_t* text, std::int32_t version[4]) {
  if (!text) return false;
  std::int32_t parsed[4] = {};
  const char16_t* p = text;
  for (int i = 0; i < 4; ++i) {
    if (i > 0) {
      if (*p != u'.') return false;
      ++p;
    }
    bool negative = false;
    if (*p == u'-') {
      negative = true;
      ++p;
    }
    if (*p < u'0' || *p > u'9') return false;
    std::int64_t value = 0;
    while (*p >= u'0' && *p <= u'9') {
      value = value * 10 + (*p++ - u'0');
      // Tested after each digit, so the 64-bit value cannot overflow; 2147483648 is rejected with
      // either sign.
      if (value > INT32_MAX) return false;
    }
    parsed[i] = static_cast<std::int32_t>(negative ? -value : value);
  }
  for (int i = 0; i < 4; ++i) version[i] = parsed[i];
  return true;
}

bool IsNewerVersion(const std::int32_t stored[4], const std::int32_t own[4]) {
  for (int i = 0; i < 4; ++i)
    if (stored[i] != own[i]) return stored[i] > own[i];
  return false;
}

UpdateAction DecideUpdateCheck(std::int32_t& lastUpdateDay, std::int32_t today, bool isPossibleToUpdate,
                               const std::int32_t newest[4], const std::int32_t* ownVersion) {
  if (lastUpdateDay < today) {
    // Storing the day before returning means a second call on the same day goes on to the version
    // comparison.
    lastUpdateDay = today;
    return UpdateAction::StartCheck;
  }
  // Without a version resource there is nothing to compare with.
  if (!ownVersion) return UpdateAction::None;
  if (isPossibleToUpdate && IsNewerVersion(newest, ownVersion)) return UpdateAction::PostUpdateAvailable;
  return UpdateAction::None;
}

cUpdateCheckThread::~cUpdateCheckThread() {
  // Owners free the object only after the thread ended (StopUpdateCheckThread).
  m_stop = true;
  if (HasThread()) Join();
}

std::uint32_t cUpdateCheckThread::ThreadProc() {
  if (m_body) m_body(m_stop);
  return 0;
}

bool cUpdateCheckThread::RequestStopAndWait(std::uint32_t timeoutMs) {
  m_stop = true;
  if (!HasThread()) return true;
  return WaitForEnd(timeoutMs);
}

// The caller's pointer is null afterwards in both outcomes; false means the wait did not see the
// thread end.
bool StopUpdateCheckThread(std::unique_ptr<cUpdateCheckThread>& thread, std::uint32_t timeoutMs) {
  if (!thread) return true;
  if (!thread->RequestStopAndWait(timeoutMs)) {
    // Still running: the object stays alive for it until the process ends.
    (void)thread.release();
    return false;
  }
  thread.reset();
  return true;
}
