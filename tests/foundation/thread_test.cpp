#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <future>
#include <thread>
#include <vector>

#include "foundation/thread.h"

namespace {

using Thread::cAutoEvent;
using Thread::cEvent;
using Thread::cManualEvent;
using Thread::cRunThread;
using Thread::cThread;
using Thread::kWaitTimeout;

// Long enough never to fire on a loaded machine or under Wine.
constexpr std::uint32_t kPatience = 20000;

// ---------------------------------------------------------------------------
// Events

TEST(Event, ManualStaysSetAutoIsConsumedByOneWait) {
  cManualEvent manual;
  cAutoEvent autoReset;
  manual.Set();
  autoReset.Set();
  EXPECT_TRUE(manual.Wait(0));
  EXPECT_TRUE(manual.Wait(0));
  EXPECT_TRUE(manual.IsSet());
  EXPECT_TRUE(autoReset.IsSet());  // looking does not consume
  EXPECT_TRUE(autoReset.Wait(0));
  EXPECT_FALSE(autoReset.Wait(0));
  EXPECT_FALSE(autoReset.IsSet());
  manual.Reset();
  EXPECT_FALSE(manual.Wait(0));
}

TEST(Event, InitialStateAndTimeout) {
  cManualEvent set(true);
  cAutoEvent unset;
  EXPECT_TRUE(set.IsSet());
  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_FALSE(unset.Wait(50));
  EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(40));
}

TEST(Event, WaitAnyLowestIndexWinsAndOnlyItIsConsumed) {
  cAutoEvent a, b;
  cManualEvent c;
  cEvent* const events[] = {&a, &b, &c};
  EXPECT_EQ(cEvent::WaitAny(events, 3, 0), kWaitTimeout);
  b.Set();
  c.Set();
  EXPECT_EQ(cEvent::WaitAny(events, 3, 0), 1);
  EXPECT_FALSE(b.IsSet());
  EXPECT_TRUE(c.IsSet());
  a.Set();
  EXPECT_EQ(cEvent::WaitAny(events, 3, 0), 0);
  EXPECT_EQ(cEvent::WaitAny(events, 3, 0), 2);
  EXPECT_EQ(cEvent::WaitAny(events, 3, 0), 2);  // manual: still set
}

TEST(Event, SetFromAnotherThreadWakesTheWaiter) {
  cAutoEvent a;
  cAutoEvent b;
  cEvent* const events[] = {&a, &b};
  std::thread setter([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    b.Set();
  });
  EXPECT_EQ(cEvent::WaitAny(events, 2, kPatience), 1);
  setter.join();
  EXPECT_FALSE(b.IsSet());
}

TEST(Event, AutoEventReleasesOneOfTwoWaiters) {
  cAutoEvent e;
  std::atomic<int> woken{0};
  auto waiter = [&] {
    if (e.Wait(kPatience)) ++woken;
  };
  std::thread t1(waiter), t2(waiter);
  e.Set();
  // The first release must not let the second waiter through as well.
  for (int i = 0; i < 2000 && woken.load() == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(woken.load(), 1);
  e.Set();
  t1.join();
  t2.join();
  EXPECT_EQ(woken.load(), 2);
}

// ---------------------------------------------------------------------------
// Plain thread

// Waits for `go`, then records that it finished. Its owner stops it the way
// plain threads are stopped: signal, then wait before the members go.
class cFlagThread : public cThread {
 public:
  cFlagThread(cEvent& go, std::atomic<bool>& finished) : go_(go), finished_(finished) {}
  ~cFlagThread() override {
    stop_.Set();
    Join();
  }

 protected:
  std::uint32_t ThreadProc() override {
    cEvent* const events[] = {&stop_, &go_};
    const int which = cEvent::WaitAny(events, 2, kPatience);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // still busy after the signal
    finished_ = true;
    return which == 1 ? 7 : 3;
  }

 private:
  cManualEvent stop_;
  cEvent& go_;
  std::atomic<bool>& finished_;
};

TEST(PlainThread, RunsBodyOnceAndKeepsItsExitCode) {
  cManualEvent go(true);
  std::atomic<bool> finished{false};
  cFlagThread t(go, finished);
  EXPECT_FALSE(t.HasThread());
  EXPECT_FALSE(t.Join());
  EXPECT_TRUE(t.WaitForEnd(0));  // nothing to wait for
  ASSERT_TRUE(t.Start());
  EXPECT_FALSE(t.Start());  // one thread per object
  EXPECT_TRUE(t.WaitForEnd(kPatience));
  EXPECT_TRUE(t.HasThread());  // ended but not yet joined
  EXPECT_FALSE(t.Start());
  EXPECT_TRUE(t.Join());
  EXPECT_TRUE(finished);
  EXPECT_EQ(t.GetExitCode(), 7u);
  finished = false;
  EXPECT_TRUE(t.Start());  // a joined object may run again
  EXPECT_TRUE(t.Join());
  EXPECT_TRUE(finished);
}

TEST(PlainThread, DestroyingABusyThreadWaitsForItsBody) {
  cManualEvent go;
  std::atomic<bool> finished{false};
  auto t = std::make_unique<cFlagThread>(go, finished);
  ASSERT_TRUE(t->Start());
  EXPECT_FALSE(t->WaitForEnd(20));
  t.reset();
  EXPECT_TRUE(finished);  // the body ran to its end; nothing was cut off
}

TEST(PlainThreadDeathTest, BodyThatDeletesItsOwnObjectIsAFatalError) {
  // The thread still writes its exit code and end event after the body; a
  // body that deletes its object must stop the process, not corrupt memory.
  class cSelfDeleter : public cThread {
   protected:
    std::uint32_t ThreadProc() override {
      delete this;
      return 0;
    }
  };
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        (new cSelfDeleter)->Start();
        cManualEvent never;
        never.Wait(kPatience);
      },
      "deleted its own object");
}

// A thread object whose owner forgot to wait for the body: destroying it while the
// body runs stops the process with a message in every build, before any freed
// member can be touched.
TEST(PlainThreadDeathTest, DestroyedWhileItsBodyRunsIsAFatalError) {
  static cManualEvent never;  // outside the object, so the body's wait stays valid
  class cForgetful : public cThread {
   protected:
    std::uint32_t ThreadProc() override {
      never.Wait(kPatience);
      return 0;
    }
  };
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        auto* t = new cForgetful;
        t->Start();
        delete t;
      },
      "destroyed while its body runs");
}

TEST(WorkerDeathTest, DestroyedWithoutStopIsAFatalError) {
  class cIdleWorker : public cRunThread {
   protected:
    bool WorkStep() override { return false; }
  };
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        auto* worker = new cIdleWorker;
        worker->Start();
        delete worker;  // no Stop
      },
      "worker destroyed without Stop");
  // Stopped first, the same worker goes quietly.
  auto* worker = new cIdleWorker;
  ASSERT_TRUE(worker->Start());
  EXPECT_TRUE(worker->Stop());
  delete worker;
}

// ---------------------------------------------------------------------------
// Worker

// Runs `work` steps per job; step `blockAt` waits for Release().
class cScriptedWorker : public cRunThread {
 public:
  explicit cScriptedWorker(int work = INT_MAX, int blockAt = 0) : work_(work), blockAt_(blockAt) {}
  ~cScriptedWorker() override { Stop(); }

  void Release() { gate_.Set(); }
  bool AwaitStepEntered() { return entered_.Wait(kPatience); }

  std::atomic<int> work_;
  std::atomic<int> blockAt_;
  std::atomic<int> steps{0};
  std::atomic<int> stepsFinished{0};
  std::atomic<int> idleTicks{0};
  std::atomic<int> exits{0};
  std::atomic<int> runs{0};
  std::vector<bool> pausedCalls;  // owner's thread only
  cAutoEvent idleTicked;
  cManualEvent overdue;

 protected:
  bool WorkStep() override {
    const int n = ++steps;
    entered_.Set();
    if (n == blockAt_) gate_.Wait(Thread::kInfinite);
    ++stepsFinished;
    return n < work_;
  }
  void OnIdle() override {
    ++idleTicks;
    idleTicked.Set();
  }
  void OnExit() override { ++exits; }
  void OnRun() override { ++runs; }
  void OnPaused(bool paused) override { pausedCalls.push_back(paused); }
  void OnStopOverdue() override { overdue.Set(); }

 private:
  cAutoEvent entered_;
  cAutoEvent gate_;
};

enum : unsigned { kSetStart = 1, kSetPause = 2, kSetStop = 4 };

struct WorkerCase {
  const char* name;
  bool wakeByRun;     // Run() from the owner, else the start event
  int work;           // steps until WorkStep reports nothing left
  int blockAt;        // step held open while `duringStep` events are set; 0 none
  unsigned duringStep;
  int expectSteps;
  bool expectEnded;
  bool pauseLeftOver;  // after the thread ended
};

class WorkerStateMachine : public ::testing::TestWithParam<WorkerCase> {};

TEST_P(WorkerStateMachine, EventSequence) {
  const WorkerCase& c = GetParam();
  cScriptedWorker w(c.work, c.blockAt);
  ASSERT_TRUE(w.Start());
  EXPECT_TRUE(w.IsIdle());
  EXPECT_FALSE(w.IsRunning());

  if (c.wakeByRun) {
    EXPECT_TRUE(w.Run());
  } else {
    w.StartEvent().Set();
  }
  ASSERT_TRUE(w.AwaitStepEntered());
  if (c.blockAt) {
    while (w.steps < c.blockAt) ASSERT_TRUE(w.AwaitStepEntered());
    EXPECT_TRUE(w.IsRunning());
    EXPECT_FALSE(w.IsIdle());
    if (c.duringStep & kSetStart) w.StartEvent().Set();
    if (c.duringStep & kSetPause) w.PauseEvent().Set();
    if (c.duringStep & kSetStop) w.StopEvent().Set();
    w.Release();
  }

  if (c.expectEnded) {
    ASSERT_TRUE(w.WaitForEnd(kPatience));
    EXPECT_EQ(w.exits, 1);
  } else {
    ASSERT_TRUE(w.IdleEvent().Wait(kPatience));
    EXPECT_EQ(w.exits, 0);
  }
  // Idle and ended both leave running reset, so no step can follow.
  EXPECT_FALSE(w.IsRunning());
  EXPECT_TRUE(w.IsIdle());
  EXPECT_EQ(w.steps, c.expectSteps);
  EXPECT_EQ(w.stepsFinished, c.expectSteps);
  EXPECT_EQ(w.runs, c.wakeByRun ? 1 : 0);
  if (c.expectEnded) {
    EXPECT_EQ(w.PauseEvent().IsSet(), c.pauseLeftOver);
  } else {
    // No request may be left over: one more job runs its step.
    w.work_ = c.expectSteps + 1;
    w.Run();
    ASSERT_TRUE(w.IdleEvent().Wait(kPatience));
    EXPECT_EQ(w.steps, c.expectSteps + 1);
  }

  EXPECT_TRUE(w.Stop());
  EXPECT_EQ(w.exits, 1);
  EXPECT_FALSE(w.HasThread());
}

INSTANTIATE_TEST_SUITE_P(
    Worker, WorkerStateMachine,
    ::testing::Values(
        WorkerCase{"RunUntilWorkIsDone", true, 3, 0, 0, 3, false, false},
        WorkerCase{"StartEventUntilWorkIsDone", false, 3, 0, 0, 3, false, false},
        WorkerCase{"StopFinishesTheCurrentStepOnly", true, INT_MAX, 2, kSetStop, 2, true, false},
        WorkerCase{"PauseGoesIdleAfterTheCurrentStep", true, INT_MAX, 1, kSetPause, 1, false, false},
        WorkerCase{"StartWhileRunningChangesNothing", true, 4, 1, kSetStart, 4, false, false},
        WorkerCase{"StartAndPauseTogetherEndIdle", false, INT_MAX, 1, kSetStart | kSetPause, 1, false,
                   false},
        WorkerCase{"StopWinsOverStartAndPause", true, INT_MAX, 1, kSetStart | kSetPause | kSetStop, 1,
                   true, true},
        WorkerCase{"PauseDuringTheLastStepIsDropped", true, 1, 1, kSetPause, 1, false, false}),
    [](const ::testing::TestParamInfo<WorkerCase>& info) { return std::string(info.param.name); });

// The owner's requests made while a step is held open: the latest one wins,
// even when the step is the last one and is about to send the worker idle.
struct LateRequestCase {
  const char* name;
  int work;
  const char* requests;  // 'R' Run, 'P' Pause(false), in order
  bool moreSteps;
};

class WorkerLateRequest : public ::testing::TestWithParam<LateRequestCase> {};

TEST_P(WorkerLateRequest, LatestRequestWins) {
  const LateRequestCase& c = GetParam();
  cScriptedWorker w(c.work, 1);
  ASSERT_TRUE(w.Start());
  w.Run();
  ASSERT_TRUE(w.AwaitStepEntered());
  for (const char* r = c.requests; *r; ++r) {
    if (*r == 'R') w.Run();
    if (*r == 'P') w.Pause(false);
  }
  EXPECT_FALSE(w.IsIdle());
  w.Release();
  if (c.moreSteps) {
    ASSERT_TRUE(w.AwaitStepEntered());
    EXPECT_GE(w.steps, 2);
  } else {
    ASSERT_TRUE(w.IdleEvent().Wait(kPatience));
    EXPECT_FALSE(w.IsRunning());
    EXPECT_EQ(w.steps, 1);
  }
  EXPECT_TRUE(w.Stop());
}

INSTANTIATE_TEST_SUITE_P(
    Worker, WorkerLateRequest,
    ::testing::Values(LateRequestCase{"RunDuringTheLastStep", 1, "R", true},
                      LateRequestCase{"RunAfterAPauseDuringAStep", INT_MAX, "PR", true},
                      LateRequestCase{"PauseAfterARunDuringAStep", INT_MAX, "RP", false},
                      LateRequestCase{"RunAfterAPauseDuringTheLastStep", 1, "PR", true}),
    [](const ::testing::TestParamInfo<LateRequestCase>& info) {
      return std::string(info.param.name);
    });

TEST(Worker, PauseRightAfterRunEndsIdle) {
  cScriptedWorker w;
  ASSERT_TRUE(w.Start());
  w.Run();
  EXPECT_FALSE(w.IsIdle());  // the run counts before the worker takes it up
  EXPECT_TRUE(w.Pause(true));
  EXPECT_TRUE(w.IsIdle());
  EXPECT_FALSE(w.IsRunning());
  EXPECT_EQ(w.pausedCalls, std::vector<bool>{true});
}

TEST(Worker, NeverStartedWorkerStopsAndDiesQuietly) {
  auto w = std::make_unique<cScriptedWorker>();
  EXPECT_FALSE(w->Stop());
  EXPECT_TRUE(w->IsIdle());
  EXPECT_TRUE(w->Pause(true));  // idle from construction
  EXPECT_FALSE(w->PauseEvent().IsSet());
  EXPECT_EQ(w->pausedCalls, std::vector<bool>{true});
  w.reset();
}

TEST(Worker, StartTwiceFailsAndRestartClearsAStaleStop) {
  cScriptedWorker w(2);
  ASSERT_TRUE(w.Start());
  EXPECT_FALSE(w.Start());
  EXPECT_TRUE(w.Stop());
  EXPECT_FALSE(w.Stop());
  w.StopEvent().Set();  // stale request from before the restart
  ASSERT_TRUE(w.Start());
  w.Run();
  ASSERT_TRUE(w.IdleEvent().Wait(kPatience));
  EXPECT_EQ(w.steps, 2);
  EXPECT_EQ(w.exits, 1);  // only the first thread exited so far
}

TEST(Worker, StartOnARunningWorkerFailsAndLeavesItAlone) {
  cScriptedWorker w(INT_MAX, 2);
  ASSERT_TRUE(w.Start());
  w.Run();
  while (w.steps < 2) ASSERT_TRUE(w.AwaitStepEntered());
  EXPECT_FALSE(w.Start());
  EXPECT_TRUE(w.IsRunning());
  EXPECT_FALSE(w.IsIdle());
  w.StopEvent().Set();
  EXPECT_FALSE(w.Start());
  EXPECT_TRUE(w.StopEvent().IsSet());  // the pending stop survives
  w.Release();
  ASSERT_TRUE(w.WaitForEnd(kPatience));
  EXPECT_EQ(w.steps, 2);
  EXPECT_EQ(w.exits, 1);
}

TEST(Worker, PauseOnIdleWorkerAnswersAtOnceWithoutARequest) {
  cScriptedWorker w;
  ASSERT_TRUE(w.Start());
  EXPECT_TRUE(w.Pause(true));
  EXPECT_TRUE(w.Pause(false));
  EXPECT_FALSE(w.PauseEvent().IsSet());
  EXPECT_EQ(w.pausedCalls, (std::vector<bool>{true, true}));
}

TEST(Worker, PauseWithoutWaitReportsPausedAndTheWorkerFollows) {
  cScriptedWorker w(INT_MAX, 1);
  ASSERT_TRUE(w.Start());
  w.Run();
  ASSERT_TRUE(w.AwaitStepEntered());
  EXPECT_TRUE(w.Pause(false));
  EXPECT_EQ(w.pausedCalls, std::vector<bool>{true});
  w.Release();
  ASSERT_TRUE(w.IdleEvent().Wait(kPatience));
  EXPECT_EQ(w.steps, 1);
}

TEST(Worker, WaitingPauseThatTimesOutReportsItAndStaysPending) {
  cScriptedWorker w(INT_MAX, 1);
  ASSERT_TRUE(w.Start());
  w.Run();
  ASSERT_TRUE(w.AwaitStepEntered());
  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_FALSE(w.Pause(true));
  EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(2500));
  EXPECT_EQ(w.pausedCalls, std::vector<bool>{false});
  EXPECT_TRUE(w.PauseEvent().IsSet());
  w.Release();
  ASSERT_TRUE(w.IdleEvent().Wait(kPatience));
  EXPECT_EQ(w.steps, 1);
}

TEST(Worker, WaitingPauseSucceedsWhenTheStepEndsInTime) {
  cScriptedWorker w(INT_MAX, 1);
  ASSERT_TRUE(w.Start());
  w.Run();
  ASSERT_TRUE(w.AwaitStepEntered());
  std::thread releaser([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    w.Release();
  });
  EXPECT_TRUE(w.Pause(true));
  releaser.join();
  EXPECT_EQ(w.pausedCalls, std::vector<bool>{true});
  EXPECT_TRUE(w.IsIdle());
  EXPECT_EQ(w.steps, 1);
}

TEST(Worker, IdleWorkerTicksAboutTwiceASecond) {
  cScriptedWorker w;
  ASSERT_TRUE(w.Start());
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(w.idleTicked.Wait(kPatience));
  const auto elapsed = std::chrono::steady_clock::now() - t0;
  EXPECT_GE(elapsed, std::chrono::milliseconds(1200));
  EXPECT_LT(elapsed, std::chrono::milliseconds(10000));
  EXPECT_EQ(w.steps, 0);
}

TEST(Worker, StopThatTimesOutKeepsWaitingAndKillsNothing) {
  cScriptedWorker w(INT_MAX, 1);
  ASSERT_TRUE(w.Start());
  w.Run();
  ASSERT_TRUE(w.AwaitStepEntered());
  auto stopped = std::async(std::launch::async, [&] { return w.Stop(50); });
  ASSERT_TRUE(w.overdue.Wait(kPatience));
  EXPECT_EQ(stopped.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
  EXPECT_TRUE(w.HasThread());
  w.Release();
  EXPECT_TRUE(stopped.get());
  EXPECT_EQ(w.stepsFinished, 1);  // the step ran to its end
  EXPECT_EQ(w.steps, 1);          // and no step followed the stop
  EXPECT_EQ(w.exits, 1);
  EXPECT_FALSE(w.HasThread());
}

TEST(Worker, StopInTimeDoesNotReportOverdue) {
  cScriptedWorker w;
  ASSERT_TRUE(w.Start());
  EXPECT_TRUE(w.Stop(kPatience));
  EXPECT_FALSE(w.overdue.IsSet());
  EXPECT_EQ(w.exits, 1);
}

// A worker whose steps use its own members and whose destructor does not
// stop it: only the owner's deleter keeps it from running on a dead object.
class cBusyWorker : public cRunThread {
 public:
  std::atomic<int> steps{0};
  cManualEvent busy;

 protected:
  bool WorkStep() override {
    log_.push_back(static_cast<int>(log_.size()));
    if (log_.size() > 64) log_.clear();
    ++steps;
    busy.Set();
    return true;
  }

 private:
  std::vector<int> log_;
};

TEST(Worker, DestroyingARunningWorkerStopsItFirst) {
  for (int round = 0; round < 20; ++round) {
    Thread::tWorkerPtr<cBusyWorker> w(new cBusyWorker);
    ASSERT_TRUE(w->Start());
    w->Run();
    ASSERT_TRUE(w->busy.Wait(kPatience));
    w.reset();
  }
  for (int round = 0; round < 20; ++round) {
    auto w = std::make_unique<cScriptedWorker>();
    ASSERT_TRUE(w->Start());
    w->Run();
    ASSERT_TRUE(w->AwaitStepEntered());
    w.reset();  // its own destructor stops it
  }
}

TEST(Worker, StopCalledFromTheWorkerItselfDoesNotWaitForItself) {
  class cSelfStopper : public cRunThread {
   public:
    ~cSelfStopper() override { Stop(); }
    std::atomic<int> result{-1};

   protected:
    bool WorkStep() override {
      result = Stop() ? 1 : 0;
      return true;
    }
  } w;
  ASSERT_TRUE(w.Start());
  w.Run();
  ASSERT_TRUE(w.WaitForEnd(kPatience));
  EXPECT_EQ(w.result, 0);
  EXPECT_TRUE(w.Stop());  // the owner still joins it
}

}  // namespace
