/*
 * Checks what filter objects have in common rather than any single picture effect: the area they
 * ask for, copying and cloning of parameters, refusal of unsuitable pictures, and the reporting of
 * progress and cancels. The progress tests run the filters of kLoopKinds with cCountingProgress,
 * which collects the positions sent by the working threads and can raise the cancel itself.
 * Targets there start filled with the marker 0x5A5A5A5A, so WrittenRows can set the rows written
 * against the steps reported.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <vector>

#include "filter_test_util.h"
#include "filters/auto_tone_filters.h"
#include "filters/core/catalogue.h"
#include "filters/hue_balance_filters.h"
#include "filters/levels_curves_filters.h"
#include "filters/point_filters.h"

using namespace Morlaven;
using namespace FilterTest;

namespace {

// Without the whole-picture flag the request comes back as it is; with it the answer is the union
// of request and picture, so {-10, 20, 120, 30} on 100 x 80 gives {-10, 0, 120, 80}. An empty
// request adds nothing to that union, and a picture size with a zero side turns the growth off.
TEST(RequiredArea, BaseRule) {
  struct cCase {
    const char* name;
    bool whole;
    cRect request;
    cPictureSize size;
    cRect expected;
  } cases[] = {
      {"plain filter keeps the request", false, {5, 6, 20, 30}, {100, 80}, {5, 6, 20, 30}},
      {"plain filter keeps an empty request", false, {5, 6, 5, 30}, {100, 80}, {5, 6, 5, 30}},
      {"whole picture for an empty request", true, {5, 6, 5, 30}, {100, 80}, {0, 0, 100, 80}},
      {"empty in height", true, {5, 6, 50, 6}, {100, 80}, {0, 0, 100, 80}},
      {"inside request grows to the picture", true, {5, 6, 20, 30}, {100, 80}, {0, 0, 100, 80}},
      {"union reaches beyond", true, {-10, 20, 120, 30}, {100, 80}, {-10, 0, 120, 80}},
      {"zero whole size keeps the request", true, {5, 6, 20, 30}, {0, 80}, {5, 6, 20, 30}},
  };
  for (const auto& c : cases) {
    cInvertFilter f;
    f.SetWholePicture(c.whole);
    cRect out;
    EXPECT_EQ(f.RequiredArea(out, c.request, c.size), c.expected) << c.name;
    EXPECT_EQ(out, c.expected) << c.name;
  }
}

TEST(FilterObject, FlagsCloneAndAssign) {
  cPosterizeFilter a;
  EXPECT_TRUE(a.baseFlag);
  bool* flags = a.GetFlags();
  EXPECT_TRUE(flags[0]);
  EXPECT_FALSE(flags[1]);
  EXPECT_FALSE(flags[2]);

  a.levels = 7;
  a.flags[1] = true;
  // Both flags now differ from the values checked above on a new filter, so b can hold them only
  // through Assign.
  a.baseFlag = false;
  cPosterizeFilter b;
  b.Assign(a);
  EXPECT_EQ(b.levels, 7);
  EXPECT_TRUE(b.flags[1]);
  EXPECT_FALSE(b.baseFlag);

  // Another class changes nothing.
  cSolarizeFilter other;
  b.levels = 9;
  b.Assign(other);
  EXPECT_EQ(b.levels, 9);
  EXPECT_TRUE(b.flags[1]);
  cCurvesFilter curves;
  curves.Assign(b);
  EXPECT_EQ(curves.channels[0].curve.Points.size(), 2u);

  // Clones are deep: changing the original's points leaves the clone's.
  curves.SetSampleParameters();
  auto clone = curves.Clone();
  auto* c = dynamic_cast<cCurvesFilter*>(clone.get());
  ASSERT_NE(c, nullptr);
  // Only the original's channel is reset; a point list shared with the clone would lose the
  // clone's four sample points too.
  curves.ResetChannel(0);
  EXPECT_EQ(c->channels[0].curve.Points.size(), 4u);
  EXPECT_EQ(c->channels[0].curve.Points[1], (cPointF{89, 64}));
}

TEST(FilterObject, UnusablePicturesAnswerFalseAndWriteNothing) {
  cInvertFilter f;
  Painter::cPicture source = Filled(4, 3, 0xFF102030);
  // One row shorter than the source and the request, so Apply has to refuse before its first
  // write.
  Painter::cPicture small = Filled(4, 2, 0x11111111);
  Pattern::cProgress progress;
  const cRect r(0, 0, 4, 3);
  EXPECT_FALSE(f.Apply(small, source, r, r, progress));
  EXPECT_EQ(small.GetPixel(0, 0), 0x11111111u);
  Painter::cPicture empty;
  EXPECT_FALSE(f.Apply(small, empty, r, r, progress));
}

// Records every reported position; cancels once `cancelAfter` have come.
class cCountingProgress : public Pattern::cProgress {
 public:
  // The default of -1 never equals a number of positions, so such a progress never cancels by
  // itself.
  explicit cCountingProgress(int cancelAfter = -1) : cancelAfter_(cancelAfter) {}
  void SetPos(std::int32_t position) override {
    cProgress::SetPos(position);
    if (!counting_) return;
    // Several threads may report through this object, so the list and the cancel decision share
    // one lock; exactly the call that brings the count to cancelAfter_ raises the cancel.
    std::lock_guard<std::mutex> lock(mutex_);
    positions.push_back(position);
    if (static_cast<int>(positions.size()) == cancelAfter_) SetCancelled(true);
  }
  void Begin(std::int32_t range, std::int32_t position) override {
    counting_ = false;  // Begin's own SetPos is not a step
    cProgress::Begin(range, position);
    counting_ = true;
  }
  std::vector<std::int32_t> positions;

 private:
  int cancelAfter_;
  bool counting_ = true;
  std::mutex mutex_;
};

// Sorts its own copy, so the caller's list keeps the order of arrival for the check that reports
// rise.
std::vector<std::int32_t> Sorted(std::vector<std::int32_t> v) {
  std::sort(v.begin(), v.end());
  return v;
}

std::vector<std::int32_t> Range(std::int32_t from, std::int32_t count) {
  std::vector<std::int32_t> v(count);
  for (std::int32_t i = 0; i < count; ++i) v[i] = from + i;
  return v;
}

// Rows whose first pixel the filter wrote over the marker.
int WrittenRows(const Painter::cPicture& target) {
  int n = 0;
  for (int y = 0; y < target.height; ++y) n += target.GetPixel(0, y) != 0x5A5A5A5Au;
  return n;
}

struct cLoopKind {
  const char* name;
  std::unique_ptr<cFilter> (*make)();
  // Each pass over the rows adds one step a row to the progress range: 53 rows in two passes give
  // 106 steps.
  int passes;
};
const cLoopKind kLoopKinds[] = {
    {"serial (sepia)", [] { return CreateFilter(57); }, 1},
    {"parallel (grey scale)", [] { return CreateFilter(5); }, 1},
    {"two parallel passes (equalise)", [] { return CreateFilter(6); }, 2},
};

TEST(ProgressProtocol, EveryPositionOnceWithOneAndAllThreads) {
  const Painter::cPicture source = Random(7, 53, 3);
  for (int threads : {1, 0}) {
    cThreadCount count(threads);
    for (const auto& kind : kLoopKinds) {
      SCOPED_TRACE(kind.name);
      auto f = kind.make();
      Painter::cPicture target = Filled(7, 53, 0x5A5A5A5A);
      cCountingProgress progress;
      const cRect r(0, 0, 7, 53);
      ASSERT_TRUE(f->Apply(target, source, r, r, progress));
      EXPECT_EQ(progress.GetRange(), 53 * kind.passes);
      EXPECT_EQ(Sorted(progress.positions), Range(1, 53 * kind.passes));
      // Reports rise, whatever order the rows finish in: the bar ends full.
      EXPECT_EQ(progress.positions, Sorted(progress.positions));
      EXPECT_EQ(WrittenRows(target), 53);
    }
  }
}

TEST(ProgressProtocol, StagesContinueFromTheOuterPosition) {
  // An inner filter bound through a slave progress starts after the outer
  // job's position and adds its rows to the outer range.
  Pattern::cProgress outer;
  // The outer job stands at 10 of 10 when the inner filter begins; its 8 rows lift both range and
  // position to 18.
  outer.Begin(10, 0);
  outer.SetPos(10);
  Pattern::cSlaveProgress stage(&outer);
  cGrayScaleFilter f;
  const Painter::cPicture source = Random(3, 8, 4);
  Painter::cPicture target = Filled(3, 8, 0);
  const cRect r(0, 0, 3, 8);
  cThreadCount count(1);
  ASSERT_TRUE(f.Apply(target, source, r, r, stage));
  EXPECT_EQ(outer.GetRange(), 18);
  EXPECT_EQ(outer.GetPos(), 18);
}

TEST(ProgressProtocol, CancelStopsRows) {
  const int h = 40, k = 5;
  const Painter::cPicture source = Random(9, h, 5);
  for (int threads : {1, 0}) {
    cThreadCount count(threads);
    const int n = Parallel::ThreadCount();
    for (const auto& kind : kLoopKinds) {
      SCOPED_TRACE(kind.name);
      SCOPED_TRACE(threads);
      auto f = kind.make();
      Painter::cPicture target = Filled(9, h, 0x5A5A5A5A);
      cCountingProgress progress(k);
      const cRect r(0, 0, 9, h);
      EXPECT_FALSE(f->Apply(target, source, r, r, progress));
      const auto positions = Sorted(progress.positions);
      // Each reported step ran one row; no step was reported twice; rows that
      // had not started when the cancel came never ran.
      EXPECT_EQ(positions, Range(1, static_cast<int>(positions.size())));
      EXPECT_GE(static_cast<int>(positions.size()), k);
      // The k-th report raises the cancel, while each of the other n - 1 threads may still finish
      // and report a row it had begun: k = 5 on four threads gives at most 8.
      EXPECT_LE(static_cast<int>(positions.size()), k + n - 1);
      if (kind.passes == 1) {
        EXPECT_EQ(WrittenRows(target), static_cast<int>(positions.size()));
      } else {
        EXPECT_EQ(WrittenRows(target), 0);  // the second pass never starts
      }
      if (threads == 1) {
        EXPECT_EQ(static_cast<int>(positions.size()), k);
      }
    }
  }
}

}  // namespace
