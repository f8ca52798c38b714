#include "settings/update_schedule.h"

#include <climits>

Container::cWideString FormatVersionText(const std::int32_t version[4]) {
  Container::cWideString text;
  text.Format(u"%d.%d.%d.%d", version[0], version[1], version[2], version[3]);
  return text;
}

namespace {
// The C library's integer reading: blanks, an optional sign, then digits up to the
// first other character; no digits give 0. Out-of-range values saturate, as strtol's do.
std::int32_t LeadingInteger(const char16_t* p, const char16_t* end) {
  while (p < end && (*p == u' ' || (*p >= u'\t' && *p <= u'\r'))) ++p;
  bool negative = false;
  if (p < end && (*p == u'+' || *p == u'-')) negative = *p++ == u'-';
  std::int64_t value = 0;
  while (p < end && *p >= u'0' && *p <= u'9') {
    value = value * 10 + (*p++ - u'0');
    if (value > std::int64_t(INT32_MAX) + 1) value = std::int64_t(INT32_MAX) + 1;
  }
  if (negative) return value > INT32_MAX ? INT32_MIN : static_cast<std::int32_t>(-value);
  return value > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(value);
}
}  // namespace

bool ParseVersionText(const char16_t* text, std::int32_t version[4]) {
  for (int i = 0; i < 4; ++i) version[i] = 0;
  if (!text) return false;
  const char16_t* end = text;
  while (*end) ++end;
  const char16_t* dots[3];
  int found = 0;
  for (const char16_t* p = text; p < end && found < 3; ++p)
    if (*p == u'.') dots[found++] = p;
  if (found < 3) return false;
  version[0] = LeadingInteger(text, dots[0]);
  version[1] = LeadingInteger(dots[0] + 1, dots[1]);
  version[2] = LeadingInteger(dots[1] + 1, dots[2]);
  version[3] = LeadingInteger(dots[2] + 1, end);
  return true;
}

bool IsNewerVersion(const std::int32_t stored[4], const std::int32_t own[4]) {
  for (int i = 0; i < 4; ++i)
    if (stored[i] != own[i]) return stored[i] > own[i];
  return false;
}

UpdateAction DecideUpdateCheck(std::int32_t& lastUpdateDay, std::int32_t today, bool isPossibleToUpdate,
                               const std::int32_t newest[4], const std::int32_t* ownVersion) {
  if (lastUpdateDay != today) {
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
