#pragma once
// The filter list's preview worker: renders the previewed object once into a
// private source picture (over the union of its bounds and the canvas), and per
// run copies the source into the result and runs a private clone of the filter
// over the area the filter needs for the visible rectangle. Each run ends with
// one command posted to the owner: 33136 finished, 33135 cancelled, failed or
// nothing to do. Every operation but Step runs on the owner's thread.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "editor/filter_progress.h"
#include "filters/core/filter.h"
#include "foundation/rect.h"
#include "foundation/thread.h"
#include "raster/picture.h"

namespace Morlaven {
class cMvGraphic;
}

inline constexpr std::int32_t kPreviewCancelledCommand = 33135;
inline constexpr std::int32_t kPreviewDoneCommand = 33136;

// Where the worker's commands go: the panel posts WM_COMMAND to itself; natively a
// queue. Called on the worker thread.
class cFilterPreviewOwner {
 public:
  virtual ~cFilterPreviewOwner() = default;
  virtual void PostPreviewCommand(std::int32_t command) = 0;
};

class cFilterPreviewThread : public Thread::cRunThread {
 public:
  cFilterPreviewThread();
  // Stops the thread (cancelled, waited for, joined) before the pictures go.
  ~cFilterPreviewThread() override;

  // A new source made from the object: false when its rectangle is empty or a
  // picture cannot be made (the old source is then kept), or while a run still
  // uses the pictures (a run that ignored its cancel).
  bool SetSource(cFilterPreviewOwner* owner, cPoint canvasSize, Morlaven::cMvGraphic& object,
                 const cRect* visible);
  // The clone of the filter and its required area; waits for a running filter.
  bool SetFilter(const Morlaven::cFilter& filter);
  // Creates the worker's thread (idle).
  bool StartThread();
  // One run of the clone.
  bool Start();
  // Cancels a running filter and waits up to 3000 ms for the worker to be idle.
  bool CancelAndWait(std::uint32_t timeoutMs = kPauseWaitMs);
  // Cancel and pause without waiting.
  void CancelNoWait();
  // Cancels, waits without limit and joins the thread: never terminated.
  void Shutdown();

  // A run is in flight or its command has not been handled yet.
  bool IsBusy() const { return m_inRun.load() || m_posted.load() > 0; }
  bool InRun() const { return m_inRun.load(); }
  // The owner handled a posted command.
  void CommandHandled();
  cMvFilterProgress& GetProgress() { return m_progress; }

  // Read on the owner's thread only when no run is busy (after 33135/33136).
  const cRect& GetSourceRect() const { return m_sourceRect; }
  const cRect& GetVisibleRect() const { return m_visible; }
  cRect GetRequiredArea() const;
  const Painter::cPicture& GetSource() const { return m_source; }
  // The last finished run's result: the source filtered over the required area and
  // the source elsewhere.
  const Painter::cPicture& GetResult() const { return m_resultShown ? m_shown : m_result; }
  // The last finished run's result becomes the shown picture, which no later run
  // writes; the picture shown before becomes the next run's result when it was made
  // from this source, otherwise a copy of the source is made for it. False, with
  // nothing changed, when no picture can be made or a run is busy.
  bool KeepResultShown();
  // The shown picture and the canvas point of its top-left pixel; a new source
  // leaves it as it was until the next KeepResultShown.
  const Painter::cPicture& GetShown() const { return m_shown; }
  cPoint GetShownOrigin() const { return m_shownOrigin; }
  cPoint GetCanvasSize() const { return m_canvas; }
  bool HasSource() const { return !m_source.IsEmpty(); }
  // How many runs called Apply (tests and the benchmark).
  std::uint32_t GetApplyCount() const { return m_applies.load(); }
  // The visible rectangle of later runs (a scroll clips a local filter to the view).
  void SetVisibleRect(const cRect& visible);

  // The source rectangle of an object's bounds over a canvas, as SetSource takes it.
  static cRect SourceRectFor(const cRect& bounds, cPoint canvasSize);

 protected:
  bool WorkStep() override;
  // Half a second without a run frees the working pictures kept since the last.
  void OnIdle() override;
  void OnExit() override;

 private:
  bool Step();
  void ComputeRequiredArea();

  cMvFilterProgress m_progress;
  cFilterPreviewOwner* m_owner = nullptr;
  cPoint m_canvas;
  mutable std::mutex m_lock;  // the clone and the required area; held for the whole run
  std::unique_ptr<Morlaven::cFilter> m_filter;
  cRect m_sourceRect;
  Painter::cPicture m_source;
  Painter::cPicture m_result;
  cRect m_visible;
  cRect m_required;
  cRect m_written;  // result pixels the last run wrote (source coordinates)
  // The picture the preview shows, as m_result with m_written, from a run of an
  // earlier or the current source.
  Painter::cPicture m_shown;
  cRect m_shownWritten;
  cPoint m_shownOrigin;
  bool m_shownOfSource = false;  // made from the current source
  bool m_resultShown = false;    // the last finished run's result is m_shown
  std::atomic<std::int32_t> m_posted{0};
  std::atomic<std::uint32_t> m_applies{0};
  // Set from Start to the end of Step: the pictures are in use.
  std::atomic<bool> m_inRun{false};
  bool m_keptSinceIdle = false;  // worker thread only
};

// Copies the whole source into the target with its top-left corner at the point,
// clipped, without blending.
void CopyPictureAt(Painter::cPicture& target, cPoint point, const Painter::cPicture& source);
