#pragma once
// Progress reporting and cancellation for long operations.
#include <atomic>
#include <cstdint>

namespace Pattern {

// What an operation reports its steps to and asks whether to stop. The owner
// derives from it to show the progress. Fields are atomic so that the owner's
// thread may read the position and set the cancel flag while a worker runs;
// a derived progress that keeps more state locks around it.
class cProgress {
 public:
  cProgress() = default;
  virtual ~cProgress() = default;
  cProgress(const cProgress&) = delete;
  cProgress& operator=(const cProgress&) = delete;

  // Unless locked: SetRange(range), then SetPos(position).
  virtual void Begin(std::int32_t range, std::int32_t position);
  // Stores the range and resets the position to 0.
  virtual void SetRange(std::int32_t range);
  virtual void SetPos(std::int32_t position);
  virtual std::int32_t GetRange() const;
  virtual std::int32_t GetPos() const;
  virtual void SetCancelled(bool cancelled);
  virtual bool IsCancelled() const;

  // A locked progress keeps its range: Begin does nothing and stages bound to
  // it add no range.
  void SetLocked(bool locked) { locked_.store(locked); }
  bool IsLocked() const { return locked_.load(); }

 private:
  std::atomic<bool> locked_{false};
  std::atomic<bool> cancelled_{false};
  std::atomic<std::int32_t> range_{0};
  std::atomic<std::int32_t> position_{0};
};

// A stage of a longer job: its range is added to the outer progress, and its
// positions and cancel queries go straight to it, so one bar covers the job.
class cSlaveProgress : public cProgress {
 public:
  explicit cSlaveProgress(cProgress* master = nullptr) : master_(master) {}

  // Adds `range` to the master's range and keeps the master's position; the
  // stage continues from where the outer job stands, so `position` is unused.
  void Begin(std::int32_t range, std::int32_t position) override;
  void SetRange(std::int32_t range) override;
  void SetPos(std::int32_t position) override;
  std::int32_t GetRange() const override;
  std::int32_t GetPos() const override;
  // The slave's own flag is stored but, with a master, only the master's counts.
  bool IsCancelled() const override;

 private:
  cProgress* const master_;
};

}  // namespace Pattern
