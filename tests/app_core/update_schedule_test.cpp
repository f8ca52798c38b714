#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <thread>

#include "settings/update_schedule.h"

TEST(UpdateSchedule, DayNumbersCountEveryCalendarDay) {
  // Expected numbers: Python's date.toordinal() + 365 (its day 1 is 1 January of year 1;
  // ours counts from 1 January of year 0, a leap year).
  struct Case {
    std::int32_t y, m, d, want;
  } cases[] = {
      {2027, 1, 31, 740377}, {2027, 2, 1, 740378}, {2028, 2, 28, 740770}, {2028, 2, 29, 740771},
      {2028, 3, 1, 740772},  {2026, 12, 31, 740346}, {2027, 1, 1, 740347}, {1970, 1, 1, 719528},
      {2000, 3, 1, 730545},
  };
  for (const Case& c : cases) EXPECT_EQ(UpdateDayNumber(c.y, c.m, c.d), c.want) << c.y << "-" << c.m << "-" << c.d;
}

TEST(UpdateSchedule, Decisions) {
  const std::int32_t own[4] = {2, 5, 0, 10};
  struct Case {
    const char* what;
    std::int32_t last, today;
    bool possible;
    std::int32_t newest[4];
    bool hasVersion;
    UpdateAction want;
    std::int32_t wantLast;
  } cases[] = {
      {"first start", 0, 739000, false, {0, 0, 0, 0}, true, UpdateAction::StartCheck, 739000},
      {"next day", 738999, 739000, true, {9, 0, 0, 0}, true, UpdateAction::StartCheck, 739000},
      {"same day", 739000, 739000, false, {0, 0, 0, 0}, true, UpdateAction::None, 739000},
      // A number later than today is an older program's count: no check is on record.
      {"stored day larger", 739001, 739000, false, {0, 0, 0, 0}, true, UpdateAction::StartCheck, 739000},
      {"same day, newer known", 739000, 739000, true, {2, 5, 0, 11}, true, UpdateAction::PostUpdateAvailable, 739000},
      {"newer major", 739000, 739000, true, {3, 0, 0, 0}, true, UpdateAction::PostUpdateAvailable, 739000},
      {"equal version", 739000, 739000, true, {2, 5, 0, 10}, true, UpdateAction::None, 739000},
      {"older version", 739000, 739000, true, {2, 4, 9, 99}, true, UpdateAction::None, 739000},
      {"newer but flag off", 739000, 739000, false, {3, 0, 0, 0}, true, UpdateAction::None, 739000},
      {"no version resource", 739000, 739000, true, {3, 0, 0, 0}, false, UpdateAction::None, 739000},
  };
  for (const Case& c : cases) {
    std::int32_t last = c.last;
    EXPECT_EQ(DecideUpdateCheck(last, c.today, c.possible, c.newest, c.hasVersion ? own : nullptr), c.want) << c.what;
    EXPECT_EQ(last, c.wantLast) << c.what;
  }
  // 31 January and 1 February are two days: each gets its check.
  std::int32_t last = 0;
  const std::int32_t none[4] = {};
  EXPECT_EQ(DecideUpdateCheck(last, UpdateDayNumber(2027, 1, 31), false, none, own), UpdateAction::StartCheck);
  EXPECT_EQ(DecideUpdateCheck(last, UpdateDayNumber(2027, 1, 31), false, none, own), UpdateAction::None);
  EXPECT_EQ(DecideUpdateCheck(last, UpdateDayNumber(2027, 2, 1), false, none, own), UpdateAction::StartCheck);
  // A value the old month-of-30-days count stored for that day (2027 x 365 + 30 + 31).
  last = 739916;
  EXPECT_EQ(DecideUpdateCheck(last, UpdateDayNumber(2027, 2, 1), false, none, own), UpdateAction::StartCheck);
  EXPECT_EQ(last, UpdateDayNumber(2027, 2, 1));
}

TEST(UpdateSchedule, VersionText) {
  std::int32_t v[4] = {1, 2, 3, 4};
  EXPECT_EQ(FormatVersionText(v), u"1.2.3.4");
  // Split at the first three points, each piece read like the C library's integer
  // conversion; fewer than three points give 0.0.0.0.
  struct Case {
    const char16_t* text;
    bool ok;
    std::int32_t want[4];
  } cases[] = {
      {u"5.6.7.8", true, {5, 6, 7, 8}},        {u"10.0.0.123", true, {10, 0, 0, 123}},
      {u"1..3.4", true, {1, 0, 3, 4}},         {u"1.2.3.4b", true, {1, 2, 3, 4}},
      {u"1.2.3.x", true, {1, 2, 3, 0}},        {u"1.2.3.4.5", true, {1, 2, 3, 4}},
      {u" 7.-2.+3.4", true, {7, -2, 3, 4}},    {u"1.2.3", false, {0, 0, 0, 0}},
      {u"", false, {0, 0, 0, 0}},              {u"99999999999.0.0.0", true, {INT32_MAX, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    std::int32_t out[4] = {1, 2, 3, 4};
    EXPECT_EQ(ParseVersionText(c.text, out), c.ok);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(out[i], c.want[i]) << i;
  }
  // Versions compare number by number, not as text.
  const std::int32_t a[4] = {1, 2, 10, 0}, b[4] = {1, 2, 9, 7}, c[4] = {1, 3, 0, 0}, d[4] = {10, 0, 0, 0},
                     e[4] = {9, 9, 9, 9};
  EXPECT_TRUE(IsNewerVersion(a, b));
  EXPECT_FALSE(IsNewerVersion(a, a));
  EXPECT_FALSE(IsNewerVersion(a, c));
  EXPECT_TRUE(IsNewerVersion(d, e));
}

TEST(UpdateCheckThread, StopsAThreadThatListens) {
  auto thread = std::make_unique<cUpdateCheckThread>([](const std::atomic<bool>& stop) {
    while (!stop) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  });
  ASSERT_TRUE(thread->Start());
  EXPECT_FALSE(thread->Start());  // started at most once
  EXPECT_TRUE(StopUpdateCheckThread(thread, 5000));
  EXPECT_EQ(thread, nullptr);
  // Never started: nothing to wait for.
  auto idle = std::make_unique<cUpdateCheckThread>();
  EXPECT_TRUE(StopUpdateCheckThread(idle, 5000));
}

// A body that never ends is left running: shut-down returns within the bound and
// nothing is freed under it.
TEST(UpdateCheckThread, NeverEndingThreadIsLeftWithinTheBound) {
  static std::atomic<bool> release{false};
  static std::atomic<bool> sawStop{false};
  auto thread = std::make_unique<cUpdateCheckThread>([](const std::atomic<bool>& stop) {
    while (!release) {
      if (stop) sawStop = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  cUpdateCheckThread* raw = thread.get();
  ASSERT_TRUE(thread->Start());
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(StopUpdateCheckThread(thread, 200));
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_LT(elapsed, std::chrono::seconds(2));
  EXPECT_GE(elapsed, std::chrono::milliseconds(190));
  EXPECT_EQ(thread, nullptr);
  EXPECT_TRUE(sawStop.load());
  // The object is still alive for its thread; end it here so the test leaves nothing.
  release = true;
  std::unique_ptr<cUpdateCheckThread> owned(raw);
  EXPECT_TRUE(owned->RequestStopAndWait(5000));
}
