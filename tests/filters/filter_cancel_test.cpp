// A cancel is heard while a filter writes its result: between two questions
// to the progress object a filter writes at most a band of rows (on a wide
// picture a band of pixels, of a costly row or column a part of it), so a
// cancel never waits for the whole picture;
// and a run cancelled at any of its questions answers false and writes nothing
// after it. One thread, so every write lies between two questions of the same
// thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "filter_test_util.h"
#include "filters/core/catalogue.h"
#include "filters/core/row_loop.h"
#include "filters/core/random.h"
#include "filters/path_blur_filters.h"
#include "foundation/parallel.h"

using namespace Morlaven;
using namespace FilterTest;

namespace {

// Counts the questions; from question `cancelAt` on (0: never) the answer is
// yes. At each question it notes how many target pixels changed since the
// previous one.
class cWatchingProgress : public Pattern::cProgress {
 public:
  cWatchingProgress(const Painter::cPicture& target, std::int64_t cancelAt)
      : m_target(target), m_cancelAt(cancelAt) {
    m_last.CreateCopy(target);
  }
  bool IsCancelled() const override {
    ++m_questions;
    const std::int64_t changed = Changed();
    if (changed > m_mostBetween) m_mostBetween = changed;
    if (m_cancelAt != 0 && m_questions > m_cancelAt) m_changedAfter += changed;
    return m_cancelAt != 0 && m_questions >= m_cancelAt;
  }
  // At the end: the pixels changed after the cancelling question.
  std::int64_t Finish() const {
    const std::int64_t changed = Changed();
    if (changed > m_mostBetween) m_mostBetween = changed;
    if (m_cancelAt != 0 && m_questions >= m_cancelAt) m_changedAfter += changed;
    return m_changedAfter;
  }
  std::int64_t Questions() const { return m_questions; }
  std::int64_t MostBetween() const { return m_mostBetween; }

 private:
  // Pixels that differ from the copy taken at the previous question; the copy
  // then takes them.
  std::int64_t Changed() const {
    std::int64_t n = 0;
    for (std::int32_t y = 0; y < m_target.height; ++y) {
      const std::uint8_t* a = m_target.Row(y);
      std::uint8_t* b = m_last.Row(y);
      if (std::memcmp(a, b, std::size_t(m_target.width) * 4) == 0) continue;
      for (std::int32_t x = 0; x < m_target.width; ++x) n += std::memcmp(a + 4 * x, b + 4 * x, 4) != 0;
      std::memcpy(b, a, std::size_t(m_target.width) * 4);
    }
    return n;
  }

  const Painter::cPicture& m_target;
  std::int64_t m_cancelAt;
  mutable Painter::cPicture m_last;
  mutable std::int64_t m_questions = 0;
  mutable std::int64_t m_mostBetween = 0;
  mutable std::int64_t m_changedAfter = 0;
};

// A whole run writes at most `mostBetween` pixels between two questions; runs
// cancelled at questions spread over it answer false and write nothing after
// the cancelling question.
void ExpectHeardWithin(cFilter& filter, const Painter::cPicture& source, std::int64_t mostBetween) {
  const cRect all(0, 0, source.width, source.height);
  Painter::cPicture target = Filled(source.width, source.height, 0x5A5A5A5Au);
  cWatchingProgress whole(target, 0);
  SeedRandom(3);
  ASSERT_TRUE(filter.Apply(target, source, all, all, whole));
  whole.Finish();
  EXPECT_LE(whole.MostBetween(), mostBetween);
  const std::int64_t questions = whole.Questions();
  ASSERT_GT(questions, 1);
  for (std::int64_t at = 1; at <= questions; at = at * 3 / 2 + 1) {
    Painter::cPicture t = Filled(source.width, source.height, 0x5A5A5A5Au);
    cWatchingProgress cancelled(t, at);
    SeedRandom(3);
    EXPECT_FALSE(filter.Apply(t, source, all, all, cancelled)) << "question " << at;
    EXPECT_EQ(cancelled.Finish(), 0) << "question " << at;
  }
}

TEST(FilterCancel, ACancelIsHeardWithinABandOfRowsAndNothingIsWrittenAfterIt) {
  Parallel::SetThreadCount(1);
  struct cFixture {
    std::int32_t w, h;
    std::int64_t mostBetween;  // pixels written between two questions at most
    std::vector<std::int32_t> filters;
  };
  const cFixture fixtures[] = {
      // Narrow and tall: many bands of rows, few pixels to compare. The
      // filters that once wrote a whole picture between two questions, and
      // the ones built from the same working copies and blends.
      {40, 700, 40 * 256, {10, 16, 17, 18, 20, 29, 30, 31, 41, 42, 43, 47, 50, 51, 58}},
      // Wide: a band of whole-picture work is about 16,384 pixels (64 KB of
      // fresh pages, a fault each 4 KB), not a number of rows; a row more for
      // the steps that go a row at a time. The looks once copied, filled and
      // laid 256 rows between two questions, the miniature and the vintage
      // border 64.
      {512, 48, 16384 + 512, {2, 3, 29, 30, 31, 41, 43, 47, 50, 51, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67}},
  };
  for (const cFixture& f : fixtures) {
    Painter::cPicture source = Random(f.w, f.h, 11);
    for (std::int32_t index : f.filters) {
      std::unique_ptr<cFilter> filter = CreateFilter(index);
      ASSERT_TRUE(filter) << index;
      SCOPED_TRACE("filter " + std::to_string(index) + " on " + std::to_string(f.w) + " x " +
                   std::to_string(f.h));
      ExpectHeardWithin(*filter, source, f.mostBetween);
    }
  }
  Parallel::SetThreadCount(0);
}

// The heaviest zoom, motion and radial blurs read hundreds of samples a pixel
// (a row of a 6000-pixel photo took 10-20 ms): they ask within the row.
TEST(FilterCancel, ARowOfCostlyPixelsIsHeardPartWay) {
  cThreadCount one(1);
  cZoomBlurFilter zoom;  // 256 samples a pixel on a 512-pixel-wide picture
  zoom.radius = 100;
  cMotionBlurFilter motion;  // 1001
  motion.radius = 500;
  cRadialBlurFilter radial;  // 100 turns, each a sine and a cosine
  radial.radius = 100;
  struct cCase {
    const char* name;
    cFilter& filter;
  };
  const Painter::cPicture source = Random(512, 6, 11);
  for (const cCase& c : {cCase{"zoom", zoom}, cCase{"motion", motion}, cCase{"radial", radial}}) {
    SCOPED_TRACE(c.name);
    ExpectHeardWithin(c.filter, source, 128);  // a quarter of a row
  }
}

// Counts, at each question, the rows of the copy being made that have come to
// hold the source's row since the previous question.
class cCopyWatch : public Pattern::cProgress {
 public:
  cCopyWatch(Painter::cPicture& copy, const Painter::cPicture& source)
      : m_copy(copy), m_source(source), m_done(std::size_t(source.height), false) {}
  bool IsCancelled() const override {
    Count();
    return false;
  }
  std::int32_t Count() const {
    if (m_copy.IsEmpty()) return 0;
    const std::size_t bytes = std::size_t(m_source.width) * 4;
    // The first look at a made copy comes before its first band. Its rows may
    // hold what freed memory held, even an earlier picture of the same rows:
    // they are overwritten with the source's complement, so every row that
    // matches later was written by a band.
    if (!m_seenCopy) {
      m_seenCopy = true;
      for (std::int32_t y = 0; y < m_source.height; ++y) {
        std::uint8_t* row = m_copy.Row(y);
        const std::uint8_t* from = m_source.Row(y);
        for (std::size_t i = 0; i < bytes; ++i) row[i] = std::uint8_t(~from[i]);
      }
      return 0;
    }
    std::int32_t rows = 0;
    for (std::int32_t y = 0; y < m_source.height; ++y)
      if (!m_done[y] && std::memcmp(m_copy.Row(y), m_source.Row(y), bytes) == 0) m_done[y] = true, ++rows;
    m_most = std::max(m_most, rows);
    return rows;
  }
  std::int32_t MostRows() const { return m_most; }

 private:
  Painter::cPicture& m_copy;
  const Painter::cPicture& m_source;
  mutable std::vector<bool> m_done;
  mutable std::int32_t m_most = 0;
  mutable bool m_seenCopy = false;
};

TEST(FilterCancel, AWorkingCopyAsksBetweenBandsOfAboutSixteenThousandPixels) {
  cThreadCount one(1);
  // Rows between two questions at most: 16,384 pixels' worth (at least one
  // row), and never more than 64 rows.
  for (auto [w, most] : {std::pair{6000, 2}, std::pair{2000, 8}, std::pair{512, 32}, std::pair{40, 64}}) {
    SCOPED_TRACE(w);
    const Painter::cPicture source = Random(w, 130, 5);
    Painter::cPicture copy;
    cCopyWatch watch(copy, source);
    ASSERT_TRUE(CopyRowsHeedingCancel(copy, source, watch));
    watch.Count();
    EXPECT_TRUE(SamePixels(copy, source));
    EXPECT_LE(watch.MostRows(), most);
    EXPECT_GT(watch.MostRows(), 0);
  }
}

}  // namespace
