#pragma once
// The filter list's preview and apply: when a preview run is requested, restarted
// or dropped, how a finished result reaches the document's stroke work picture
// and the views, and how the current filter is applied to the document as one
// undo step through the selection. Platform-free; the panel supplies the waiting
// dialog and the window-side refreshes through the site.
#include <cstdint>
#include <string>

#include "filterui/filter_preview_thread.h"
#include "filterui/filter_table.h"
#include "foundation/rect.h"

class cMvDoc;
namespace Morlaven {
class cMvGraphic;
class cMvObject;
}  // namespace Morlaven

class cFilterPreviewSite {
 public:
  virtual ~cFilterPreviewSite() = default;
  // Runs the waiting dialog modally (bar range 0..range, the filter's name as its
  // message) until EndWaitingDialog or its Cancel; answers 1 finished, 2 cancelled.
  virtual std::int32_t RunWaitingDialog(const std::u16string& name, std::int32_t range) = 0;
  virtual void EndWaitingDialog(std::int32_t result) = 0;
  virtual bool WaitingDialogOpen() = 0;
  // The attribute panel lays itself out again after an apply.
  virtual void AfterApply() {}
  // After a display: the active picture view repaints at once, the levels dialog
  // refreshes its histogram.
  virtual void AfterPreviewShown() {}
  // The canvas rectangle the active view shows; false when unknown (no clipping).
  virtual bool ViewRect(cRect& rect) { return false; }
};

class cFilterPreview {
 public:
  cFilterPreview(cFilterPreviewOwner& owner, cFilterPreviewSite& site);
  ~cFilterPreview();

  // The table the indexes refer to (the program's by default).
  void SetTable(cFilterTable* table) { m_table = table; }
  // A running preview is cancelled without waiting; the old document's object is
  // forgotten.
  void SetDocument(cMvDoc* document);
  cMvDoc* GetDocument() const { return m_document; }
  void SetCurrentIndex(std::int32_t index);
  std::int32_t GetCurrentIndex() const { return m_index; }
  // The table entry's filter of the current index; null for none.
  Morlaven::cFilter* RunFilter() const;
  const cFilterEntry* CurrentEntry() const;

  bool SetPreviewObject(Morlaven::cMvGraphic* object);
  void RefreshPreview();
  // Commands 33135 and 33136 of the worker.
  void OnPreviewCancelled();
  void OnPreviewDone();
  // Apply: waits for a valid result behind the waiting dialog, then ApplyToObject.
  void OnOK();
  // The application itself; false when nothing was applied.
  bool ApplyToObject(cMvDoc& document, Morlaven::cMvObject* object);
  // Ends the filter: cancels without waiting, clears the shown preview.
  void Deselect();
  // The waiting dialog's Cancel: the run stops and nothing restarts.
  void CancelWaiting();
  // A preview result is in the stroke work picture for the edit target.
  bool IsPreviewShown() const { return m_previewShown; }
  // The object shows unfiltered again; the result stays for a later show.
  void HidePreview() { m_previewShown = false; }
  // While shown: the picture the render lays inside `area` (canvas coordinates) in
  // place of the stroke work picture, which holds zeros there, with `origin` the
  // canvas point of its top-left pixel; null when the work picture holds it all.
  const Painter::cPicture* ShownResult(cRect& area, cPoint& origin) const;
  // The pixel the preview shows at a canvas point (bytes B, G, R, A): the shown
  // result inside its area, the stroke work picture elsewhere; null outside both.
  const std::uint8_t* ShownPixelAt(std::int32_t x, std::int32_t y) const;

  cFilterPreviewThread& Worker() { return m_worker; }
  const cRect& GetShownArea() const { return m_shown; }
  Morlaven::cMvGraphic* GetPreviewedObject() const { return m_object; }
  bool RestartPending() const { return m_restart; }
  bool ResultValid() const;
  // Runs started by this controller (tests and the benchmark).
  std::uint32_t GetRunCount() const { return m_runs; }

  // Whether the filter's pixels over a request depend only on the request's
  // required area (so the request may be clipped to the view).
  static bool IsLocalFilter(std::int32_t index, const Morlaven::cFilter& filter);
  // How far beyond its required area a local filter reads, in pixels: the view a
  // clipped request takes is grown by as much, so the view's own pixels stay exact.
  static std::int32_t ReachBeyondArea(const Morlaven::cFilter& filter);

 private:
  // The visible rectangle of a new source: the region's bounds, or none.
  bool RegionBounds(cRect& rect) const;
  // The request of the next run: clipped to the view for a local filter.
  void ChooseRequest(bool full);
  void StartRun(bool full);
  void ShowResult();
  bool MakeSource(Morlaven::cMvGraphic* object);
  void TakePendingSource();

  cFilterPreviewOwner& m_owner;
  cFilterPreviewSite& m_site;
  cFilterTable* m_table = nullptr;
  cMvDoc* m_document = nullptr;
  Morlaven::cMvGraphic* m_object = nullptr;
  cRect m_shown;
  std::int32_t m_index = kNoFilterIndex;
  cFilterPreviewThread m_worker;
  bool m_restart = false;     // the auto-reset restart event
  bool m_waiting = false;     // the waiting dialog runs
  std::uint32_t m_runs = 0;
  // Generations: a parameter request, a new source, a new document.
  std::uint64_t m_requestGeneration = 0;
  std::uint64_t m_sourceGeneration = 0;
  // The run in flight and the last finished one (the "result valid" mark).
  struct cMark {
    Morlaven::cMvGraphic* object = nullptr;
    std::int32_t index = kNoFilterIndex;
    std::uint64_t request = 0, source = 0;
    bool full = false;
    bool valid = false;
  };
  cMark m_running, m_finished;
  bool CurrentMarkValid(const cMark& mark, bool needFull) const;
  cRect m_baseVisible;  // the visible rectangle of the source, before any view clipping
  Morlaven::cMvGraphic* m_pendingObject = nullptr;  // a new source waiting for the run to end
  bool m_wantFull = false;
  bool m_previewShown = false;
  // The shown area is laid from the worker's shown result, not the work picture.
  bool m_direct = false;
  // The work picture is zeros everywhere (the direct road writes nothing into it).
  bool m_workZero = false;
  const std::uint8_t* m_workPixels = nullptr;
  // What the stroke work picture holds outside the shown area.
  bool m_workValid = false;
  bool m_workMixed = false;
  const cMvDoc* m_workDocument = nullptr;
  std::uint64_t m_workSource = 0;
};
