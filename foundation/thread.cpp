#include "foundation/thread.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <system_error>

namespace Thread {

namespace {

// One lock for the state of every event: a wait on several events must see
// all of them at one instant, and the lowest signalled index must win.
std::mutex& EventLock() {
  static std::mutex lock;
  return lock;
}

}  // namespace

// A thread blocked in WaitAny; registered on each event it waits for.
struct cEventWaiter {
  std::condition_variable cv;

  static int Pick(cEvent* const* events, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      cEvent* e = events[i];
      if (e->signalled_) {
        if (!e->manual_) e->signalled_ = false;
        return static_cast<int>(i);
      }
    }
    return kWaitTimeout;
  }

  void Register(cEvent* const* events, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) events[i]->waiters_.push_back(this);
  }

  void Unregister(cEvent* const* events, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      auto& w = events[i]->waiters_;
      w.erase(std::remove(w.begin(), w.end(), this), w.end());
    }
  }
};

cEvent::cEvent(bool manualReset, bool initiallySet)
    : manual_(manualReset), signalled_(initiallySet) {}

cEvent::~cEvent() {
  std::lock_guard<std::mutex> lk(EventLock());
  assert(waiters_.empty() && "event destroyed while a thread waits on it");
}

void cEvent::Set() {
  std::lock_guard<std::mutex> lk(EventLock());
  signalled_ = true;
  for (cEventWaiter* w : waiters_) w->cv.notify_one();
}

void cEvent::Reset() {
  std::lock_guard<std::mutex> lk(EventLock());
  signalled_ = false;
}

bool cEvent::IsSet() const {
  std::lock_guard<std::mutex> lk(EventLock());
  return signalled_;
}

bool cEvent::Wait(std::uint32_t timeoutMs) {
  cEvent* self = this;
  return WaitAny(&self, 1, timeoutMs) == 0;
}

int cEvent::WaitAny(cEvent* const* events, std::size_t count, std::uint32_t timeoutMs) {
  std::unique_lock<std::mutex> lk(EventLock());
  int hit = cEventWaiter::Pick(events, count);
  if (hit != kWaitTimeout || timeoutMs == 0) return hit;

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  cEventWaiter waiter;
  waiter.Register(events, count);
  for (;;) {
    if (timeoutMs == kInfinite) {
      waiter.cv.wait(lk);
    } else if (waiter.cv.wait_until(lk, deadline) == std::cv_status::timeout) {
      hit = cEventWaiter::Pick(events, count);
      break;
    }
    hit = cEventWaiter::Pick(events, count);
    if (hit != kWaitTimeout) break;
  }
  waiter.Unregister(events, count);
  return hit;
}

// ---------------------------------------------------------------------------

cThread::~cThread() {
  if (!thread_.joinable()) return;
  // After the body returns, StartRoutine still writes to this object, so a
  // body must never delete its own object. Fail loudly in every build rather
  // than let the thread write to freed memory.
  if (IsCurrentThread()) {
    std::fputs("Thread::cThread: a thread body deleted its own object\n", stderr);
    std::abort();
  }
  // The body is a virtual of the derived class, which is gone by now: a body
  // still running uses freed members. The derived destructor must have seen it
  // end; a body that has returned is only joined.
  if (!ended_.IsSet()) {
    std::fputs("Thread::cThread: thread object destroyed while its body runs\n", stderr);
    std::abort();
  }
  thread_.join();
}

bool cThread::Start() {
  if (thread_.joinable()) return false;
  ended_.Reset();
  stored_.Reset();
  exitCode_.store(0);
  try {
    thread_ = std::thread(&cThread::StartRoutine, this);
  } catch (const std::system_error&) {
    ended_.Set();
    return false;
  }
  stored_.Set();
  return true;
}

void cThread::StartRoutine(cThread* self) {
  // The body may ask IsCurrentThread at once; thread_ must hold its id first.
  self->stored_.Wait(kInfinite);
  const std::uint32_t code = self->ThreadProc();
  self->exitCode_.store(code);
  self->ended_.Set();
}

bool cThread::WaitForEnd(std::uint32_t timeoutMs) {
  if (!thread_.joinable()) return true;
  return ended_.Wait(timeoutMs);
}

bool cThread::Join() {
  if (!thread_.joinable() || IsCurrentThread()) return false;
  thread_.join();
  return true;
}

bool cThread::IsCurrentThread() const {
  return thread_.joinable() && thread_.get_id() == std::this_thread::get_id();
}

// ---------------------------------------------------------------------------

cRunThread::cRunThread() = default;

cRunThread::~cRunThread() {
  if (!HasThread()) return;
  // Too late for a clean stop: the derived part, whose WorkStep the thread
  // calls, is already destroyed. Stop before destruction (tWorkerPtr does).
  if (!WaitForEnd(0)) {
    std::fputs("Thread::cRunThread: worker destroyed without Stop while its thread runs\n", stderr);
    std::abort();
  }
  Join();
}

bool cRunThread::Start() {
  // A running worker keeps its state and any request it has not handled yet.
  if (HasThread()) return false;
  stop_.Reset();
  start_.Reset();
  pause_.Reset();
  running_.Reset();
  idle_.Set();
  return cThread::Start();
}

bool cRunThread::Run() {
  {
    std::lock_guard<std::mutex> lk(switch_);
    // A pause asked for earlier is overtaken by this run. The worker switches
    // itself on start, so a last step ending just now cannot undo the run.
    pause_.Reset();
    idle_.Reset();
    start_.Set();
  }
  OnRun();
  return true;
}

void cRunThread::GoIdle() {
  std::lock_guard<std::mutex> lk(switch_);
  running_.Reset();
  // A run asked for meanwhile is taken on the next wait; showing idle until
  // then would let Pause answer at once for work that is about to start.
  if (start_.IsSet()) return;
  idle_.Set();
  // A pause asked for during the last step has nothing left to pause.
  pause_.Reset();
}

bool cRunThread::Pause(bool wait) {
  if (idle_.IsSet()) {
    OnPaused(true);
    return true;
  }
  pause_.Set();
  if (!wait || idle_.Wait(kPauseWaitMs)) {
    OnPaused(true);
    return true;
  }
  OnPaused(false);
  return false;
}

bool cRunThread::Stop(std::uint32_t timeoutMs) {
  if (!HasThread()) return false;
  stop_.Set();
  if (IsCurrentThread()) return false;
  if (!WaitForEnd(timeoutMs)) {
    OnStopOverdue();
    WaitForEnd(kInfinite);
  }
  Join();
  return true;
}

std::uint32_t cRunThread::ThreadProc() { return RunLoop(); }

std::uint32_t cRunThread::RunLoop() {
  // Index order is priority: stop, then start, then pause, then running.
  cEvent* const events[] = {&stop_, &start_, &pause_, &running_};
  for (;;) {
    switch (cEvent::WaitAny(events, 4, kIdleTickMs)) {
      case 0:
        running_.Reset();
        idle_.Set();
        OnExit();
        return 0;
      case 1:
        idle_.Reset();
        running_.Set();
        break;
      case 2:
        GoIdle();
        break;
      case 3:
        if (!WorkStep()) GoIdle();
        break;
      case kWaitTimeout:
        OnIdle();
        break;
    }
  }
}

}  // namespace Thread
