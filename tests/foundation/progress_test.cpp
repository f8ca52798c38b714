/*
 * Checks progress reporting by a plain progress and by stages that pass range and position through
 * to a master and take their cancel state from it. An operation calls Begin, then moves the
 * position up by one per step and reads the cancel flag in between. Because a stage with a master
 * reports the master's values, the results are mostly read from the outer progress. The last test
 * cancels from a second thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <string>
#include <thread>
#include <vector>

#include "foundation/progress.h"

namespace {

using Pattern::cProgress;
using Pattern::cSlaveProgress;

// Records what reaches it, the way a progress bar would see it.
class cRecordingProgress : public cProgress {
 public:
  std::vector<std::string> calls;
  // The base call must stay, since GetRange and GetPos answer from what it stores.
  void SetRange(std::int32_t range) override {
    calls.push_back("range " + std::to_string(range));
    cProgress::SetRange(range);
  }
  void SetPos(std::int32_t position) override {
    calls.push_back("pos " + std::to_string(position));
    cProgress::SetPos(position);
  }
};

// The protocol every operation follows; false when cancelled.
bool RunRows(cProgress& progress, int rows, int cancelAfter = -1) {
  progress.Begin(rows, 0);
  for (int y = 0; y < rows; ++y) {
    // Steps on from the current position instead of setting y + 1, because a stage begins where
    // the outer bar already stands.
    progress.SetPos(progress.GetPos() + 1);
    if (y == cancelAfter) progress.SetCancelled(true);
    if (progress.IsCancelled()) return false;
  }
  return true;
}

// Begin has to set the range first: SetRange puts the position back to 0, so the other order would
// lose the 20.
TEST(Progress, BeginSetsRangeThenPositionAndSetRangeRewinds) {
  cRecordingProgress p;
  p.Begin(100, 20);
  EXPECT_EQ(p.calls, (std::vector<std::string>{"range 100", "pos 20"}));
  EXPECT_EQ(p.GetRange(), 100);
  EXPECT_EQ(p.GetPos(), 20);
  p.SetRange(40);
  EXPECT_EQ(p.GetPos(), 0);
  EXPECT_TRUE(RunRows(p, 10));
  EXPECT_EQ(p.GetPos(), 10);
  EXPECT_FALSE(p.IsCancelled());
}

TEST(Progress, LockedProgressIgnoresBegin) {
  cRecordingProgress p;
  p.Begin(10, 3);
  p.SetLocked(true);
  p.calls.clear();
  p.Begin(500, 0);
  EXPECT_TRUE(p.calls.empty());
  EXPECT_EQ(p.GetRange(), 10);
  EXPECT_EQ(p.GetPos(), 3);
}

TEST(SlaveProgress, StageAddsItsRangeAndKeepsTheOuterPosition) {
  cRecordingProgress outer;
  outer.Begin(100, 0);
  outer.SetPos(30);
  cSlaveProgress stage(&outer);
  outer.calls.clear();
  stage.Begin(50, 7);  // the stage's own start position is not used
  // 100 + 50 gives 150. Setting the range rewinds the outer bar, so its 30 is written back
  // afterwards.
  EXPECT_EQ(outer.calls, (std::vector<std::string>{"range 150", "pos 30"}));
  EXPECT_EQ(stage.GetRange(), 150);
  EXPECT_EQ(stage.GetPos(), 30);

  // A stage stepping through its rows moves the outer bar through its share.
  for (int y = 0; y < 50; ++y) stage.SetPos(stage.GetPos() + 1);
  EXPECT_EQ(outer.GetPos(), 80);
  EXPECT_EQ(outer.GetRange(), 150);

  stage.SetRange(60);  // passes straight through, rewinding the outer bar
  EXPECT_EQ(outer.GetRange(), 60);
  EXPECT_EQ(outer.GetPos(), 0);
}

TEST(SlaveProgress, NestedStagesAllLandOnTheOuterBar) {
  cProgress outer;
  outer.Begin(10, 0);
  cSlaveProgress stage(&outer);
  cSlaveProgress inner(&stage);
  stage.Begin(20, 0);
  outer.SetPos(5);
  inner.Begin(30, 0);
  // 10 + 20 + 30: inner adds its rows to the range it reads through stage, and the sum lands on
  // outer.
  EXPECT_EQ(outer.GetRange(), 60);
  EXPECT_EQ(outer.GetPos(), 5);
  EXPECT_TRUE(RunRows(inner, 30));
  EXPECT_EQ(outer.GetRange(), 90);  // inner's own Begin added its rows once more
  EXPECT_EQ(outer.GetPos(), 35);
}

TEST(SlaveProgress, WithoutMasterReportsNothingButItsOwnCancel) {
  cSlaveProgress stage;
  stage.Begin(50, 5);
  stage.SetRange(9);
  stage.SetPos(4);
  EXPECT_EQ(stage.GetRange(), 0);
  EXPECT_EQ(stage.GetPos(), 0);
  EXPECT_FALSE(stage.IsCancelled());
  stage.SetCancelled(true);
  EXPECT_TRUE(stage.IsCancelled());
}

// With a master, IsCancelled answers from it, and a cancel set on the stage is not sent upward.
TEST(SlaveProgress, OnlyTheMastersCancelCounts) {
  cProgress outer;
  cSlaveProgress stage(&outer);
  stage.SetCancelled(true);
  EXPECT_FALSE(stage.IsCancelled());
  EXPECT_FALSE(outer.IsCancelled());
  stage.SetCancelled(false);
  outer.SetCancelled(true);
  EXPECT_TRUE(stage.IsCancelled());
  EXPECT_FALSE(RunRows(stage, 10));
}

TEST(SlaveProgress, LockedMasterOrStageKeepsTheMastersRange) {
  struct Case {
    bool lockMaster;
    bool lockStage;
    std::int32_t rangeAfterBegin;     // stage.Begin(25, 0)
    std::int32_t rangeAfterSetRange;  // stage.SetRange(7)
  };
  // A locked master ignores both calls of the stage, while a locked stage holds back Begin but
  // lets SetRange(7) through. With neither locked, Begin gives 100 + 25.
  for (const Case c : {Case{true, false, 100, 100}, Case{false, true, 100, 7}, Case{false, false, 125, 7}}) {
    SCOPED_TRACE(testing::Message() << "master locked " << c.lockMaster << ", stage locked " << c.lockStage);
    cProgress outer;
    outer.Begin(100, 40);
    outer.SetLocked(c.lockMaster);
    cSlaveProgress stage(&outer);
    stage.SetLocked(c.lockStage);
    stage.Begin(25, 0);
    EXPECT_EQ(outer.GetRange(), c.rangeAfterBegin);
    EXPECT_EQ(outer.GetPos(), 40);
    stage.SetRange(7);
    EXPECT_EQ(outer.GetRange(), c.rangeAfterSetRange);
    // Positions pass through either way.
    stage.SetPos(44);
    // Two of the rows have a range of 7 by now, so 44 also shows that positions are not clamped to
    // the range.
    EXPECT_EQ(outer.GetPos(), 44);
  }
}

TEST(SlaveProgress, RangeSumSaturatesInsteadOfOverflowing) {
  cProgress outer;
  outer.Begin(INT32_MAX - 5, 3);
  cSlaveProgress stage(&outer);
  // The plain sum would be 95 past INT32_MAX.
  stage.Begin(100, 0);
  EXPECT_EQ(outer.GetRange(), INT32_MAX);
  EXPECT_EQ(outer.GetPos(), 3);
}

TEST(Progress, CancelFromAnotherThreadStopsTheOperation) {
  cProgress outer;
  cSlaveProgress stage(&outer);
  std::atomic<bool> started{false};
  std::atomic<int> result{-1};
  std::thread worker([&] {
    stage.Begin(INT32_MAX, 0);
    started = true;
    // Ends the loop with result 0 if the cancel is never seen, so that the join below cannot hang
    // the test.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!stage.IsCancelled()) {
      stage.SetPos(stage.GetPos() + 1);
      if (std::chrono::steady_clock::now() > giveUp) {
        result = 0;
        return;
      }
    }
    result = 1;
  });
  while (!started) std::this_thread::yield();
  // Gives the worker time to step at least once, or the position could still be 0 at the end.
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  outer.SetCancelled(true);
  worker.join();
  EXPECT_EQ(result, 1);
  EXPECT_GT(outer.GetPos(), 0);
}

}  // namespace
