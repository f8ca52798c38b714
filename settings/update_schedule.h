#pragma once
// The daily update-check schedule and the thread that would run the check. The check
// itself (asking the maker's server) is not part of this program yet: the thread runs
// a body handed to it, and the product hands it none.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/thread.h"
#include "foundation/wide_string.h"

// Day number of a date: days since 1 January of year 0 in the proleptic Gregorian
// calendar, so every calendar day has its own number.
constexpr std::int32_t UpdateDayNumber(std::int32_t year, std::int32_t month, std::int32_t day) {
  // Years counted from March, so the leap day ends a year.
  const std::int64_t y = std::int64_t(year) - (month <= 2 ? 1 : 0);
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yearOfEra = y - era * 400;
  const std::int64_t m = month > 2 ? month - 3 : month + 9;
  const std::int64_t dayOfYear = (153 * m + 2) / 5 + day - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // Counted from 1 March of year 0; 1 January of year 0 lies 60 days earlier.
  return static_cast<std::int32_t>(era * 146097 + dayOfEra + 60);
}

// "%d.%d.%d.%d" of four numbers, and back. A text is split at its first three points
// and each piece read as a C library integer (optional sign, leading digits, stopping
// at anything else: "1..3.4" is 1.0.3.4, "1.2.3.4b" is 1.2.3.4); with fewer than three
// points the version is 0.0.0.0 and the answer false.
Container::cWideString FormatVersionText(const std::int32_t version[4]);
bool ParseVersionText(const char16_t* text, std::int32_t version[4]);

// Whether the stored version is greater than the own one, compared number by number.
bool IsNewerVersion(const std::int32_t stored[4], const std::int32_t own[4]);

enum class UpdateAction { None, StartCheck, PostUpdateAvailable };

// What the schedule does today: a check when the stored day is older, or later than
// today (a number no calendar day has reached: an older program's count), the stored
// day then becoming today, else the update-available command when a newer version is known
// and the program has a version of its own to compare with.
UpdateAction DecideUpdateCheck(std::int32_t& lastUpdateDay, std::int32_t today, bool isPossibleToUpdate,
                               const std::int32_t newest[4], const std::int32_t* ownVersion);

// The update-check thread. Stop asks the body to end and waits a bounded time; a
// thread that does not end is left to the process end, together with this object,
// rather than cut off while it may hold a lock or write into freed memory.
class cUpdateCheckThread : public Thread::cThread {
 public:
  // The body gets the stop request; it returns when it sees it set.
  using Body = std::function<void(const std::atomic<bool>& stop)>;

  explicit cUpdateCheckThread(Body body = {}) : m_body(std::move(body)) {}
  ~cUpdateCheckThread() override;

  // Asks the thread to end and waits up to timeoutMs; true when it ended (or never ran).
  bool RequestStopAndWait(std::uint32_t timeoutMs);
  bool StopRequested() const { return m_stop.load(); }

 protected:
  std::uint32_t ThreadProc() override;

 private:
  Body m_body;
  std::atomic<bool> m_stop{false};
};

// Shut-down's end of the thread: waits up to timeoutMs; frees the object only when its
// thread ended, else leaves it (and its thread) to the process end. True when freed.
bool StopUpdateCheckThread(std::unique_ptr<cUpdateCheckThread>& thread, std::uint32_t timeoutMs);
