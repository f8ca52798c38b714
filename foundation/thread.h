#pragma once
// Threads and events on the standard library, so that both builds share one
// implementation of the worker state machine.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Thread {

// Time-outs in milliseconds; kInfinite waits without a limit.
inline constexpr std::uint32_t kInfinite = 0xFFFFFFFFu;
// Result of WaitAny when nothing was signalled in time.
inline constexpr int kWaitTimeout = -1;

struct cEventWaiter;

// A signalled/non-signalled flag that threads wait on. Manual-reset events
// stay signalled until reset; automatic-reset events are consumed by the one
// wait that they release.
class cEvent {
 public:
  virtual ~cEvent();
  cEvent(const cEvent&) = delete;
  cEvent& operator=(const cEvent&) = delete;

  void Set();
  void Reset();
  // Whether the event is signalled; never consumes it.
  bool IsSet() const;
  // Waits up to `timeoutMs` for the event; true when it was signalled (an
  // automatic-reset event is then reset again).
  bool Wait(std::uint32_t timeoutMs);

  // Waits up to `timeoutMs` until any of the events is signalled and returns
  // its index; when several are, the lowest index wins and only that event is
  // consumed. kWaitTimeout when none came in time.
  static int WaitAny(cEvent* const* events, std::size_t count, std::uint32_t timeoutMs);

 protected:
  cEvent(bool manualReset, bool initiallySet);

 private:
  friend struct cEventWaiter;
  bool manual_;
  bool signalled_;                      // guarded by the process-wide event lock
  std::vector<cEventWaiter*> waiters_;  // guarded by the same lock
};

class cAutoEvent : public cEvent {
 public:
  explicit cAutoEvent(bool initiallySet = false) : cEvent(false, initiallySet) {}
};

class cManualEvent : public cEvent {
 public:
  explicit cManualEvent(bool initiallySet = false) : cEvent(true, initiallySet) {}
};

// One object, one thread that runs the object's body once. The body belongs to
// the derived class, so the derived class must see the thread end (Join) before
// its own members go away; the base destructor only joins what is left. A body
// must not delete its own object: the thread still uses it after the body.
class cThread {
 public:
  cThread() = default;
  virtual ~cThread();
  cThread(const cThread&) = delete;
  cThread& operator=(const cThread&) = delete;

  // Creates the thread when the object has none; false when one exists (even
  // one whose body has returned but that nobody joined) or creation fails.
  bool Start();
  // Waits up to `timeoutMs` for the body to return; true when it has.
  bool WaitForEnd(std::uint32_t timeoutMs);
  // Waits for the thread without a limit and releases it; false when there was
  // none. Afterwards Start may create a new thread.
  bool Join();

  bool HasThread() const { return thread_.joinable(); }
  bool IsCurrentThread() const;
  // The body's result, valid once the thread has ended.
  std::uint32_t GetExitCode() const { return exitCode_.load(); }

 protected:
  virtual std::uint32_t ThreadProc() = 0;

 private:
  static void StartRoutine(cThread* self);

  std::thread thread_;
  cManualEvent stored_;  // set once thread_ holds the running thread
  cManualEvent ended_;
  std::atomic<std::uint32_t> exitCode_{0};
};

// The worker pattern: the thread waits on stop, start, pause and running;
// while running it calls WorkStep until that reports nothing left, while idle
// it calls OnIdle every kIdleTickMs.
//
// Owners must Stop the worker before the derived object is destroyed: the
// derived destructor calls Stop(), or the owner holds it in a tWorkerPtr.
class cRunThread : public cThread {
 public:
  static constexpr std::uint32_t kIdleTickMs = 500;
  static constexpr std::uint32_t kPauseWaitMs = 3000;
  static constexpr std::uint32_t kDestroyStopMs = 5000;

  cRunThread();
  ~cRunThread() override;

  // Clears stale requests, leaves the object idle and creates the thread;
  // false when a thread exists already or cannot be created.
  bool Start();
  // Asks the worker to run: drops a pending pause and wakes the worker, which
  // switches itself, so the request is not lost to a step that is just ending.
  // IsIdle is false from here on; always true.
  bool Run();
  // Asks the worker to go idle. With `wait`, waits up to kPauseWaitMs for the
  // idle state and returns false when it does not come; the request then stays
  // pending and the worker goes idle after its current step.
  bool Pause(bool wait);
  // Asks the worker to end and waits for it. When it has not ended after
  // `timeoutMs`, OnStopOverdue is called and the wait goes on: a worker is
  // never cut off inside a step. False when there was no thread (or when called
  // on the worker's own thread, which cannot wait for itself).
  bool Stop(std::uint32_t timeoutMs = kDestroyStopMs);

  bool IsIdle() const { return idle_.IsSet(); }
  bool IsRunning() const { return running_.IsSet(); }

  // Owners may wake an idle worker by setting the start event after handing
  // it work under their own lock.
  cEvent& StartEvent() { return start_; }
  cEvent& StopEvent() { return stop_; }
  cEvent& PauseEvent() { return pause_; }
  cEvent& IdleEvent() { return idle_; }

 protected:
  // The thread body; overrides that prepare the thread call RunLoop.
  std::uint32_t ThreadProc() override;
  std::uint32_t RunLoop();

  // One unit of work on the worker thread; true while there is more to do.
  virtual bool WorkStep() = 0;
  // Each idle tick, on the worker thread.
  virtual void OnIdle() {}
  // On the worker thread when it leaves the loop on stop.
  virtual void OnExit() {}
  // On the owner's thread from Run.
  virtual void OnRun() {}
  // On the owner's thread from Pause: true when the worker is or will go idle,
  // false when a waiting pause timed out.
  virtual void OnPaused(bool paused) {}
  // On the owner's thread when Stop's time-out has passed and the worker is
  // still inside a step.
  virtual void OnStopOverdue() {}

 private:
  cManualEvent stop_;
  cAutoEvent start_;
  cAutoEvent pause_;
  cManualEvent running_;
  cManualEvent idle_{true};
  // Makes Run's requests and the worker's switch to idle one step each.
  std::mutex switch_;

  void GoIdle();
};

// Deleter that stops a worker while its derived part still exists.
struct cStopAndDelete {
  void operator()(cRunThread* worker) const {
    if (worker) {
      worker->Stop(cRunThread::kDestroyStopMs);
      delete worker;
    }
  }
};

template <class T>
using tWorkerPtr = std::unique_ptr<T, cStopAndDelete>;

}  // namespace Thread
