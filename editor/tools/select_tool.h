#pragma once
// The select tool: picks objects, drags a band, and moves, resizes, rotates and
// shears the selection through its transform box. Objects are always recomputed
// from the placements saved when the box was set up, carried from the reference
// box to the live box, so a drag never accumulates rounding.
#include <cstdint>
#include <functional>
#include <memory>

#include "document/group.h"
#include "document/path.h"
#include "editor/actions/object_actions.h"
#include "editor/actions/scene_actions.h"
#include "editor/doc.h"
#include "editor/tools/drag_layer_cache.h"
#include "editor/tools/drag_view_preview.h"
#include "editor/tools/tool.h"
#include "editor/tools/tool_registry.h"
#include "editor/tools/transform_box.h"
#include "raster/font_style.h"

// Carries the visited objects from one box to another (background, locked objects
// and groups stay). With scaleOnly texts and shapes only scale; a release folds it.
class cObjectPlacementAdjustMethod : public Morlaven::cMvObjects::cMethod {
 public:
  cObjectPlacementAdjustMethod(const cTransformBox& from, const cTransformBox& to, bool scaleOnly)
      : m_from(from), m_to(to), m_scaleOnly(scaleOnly) {}
  bool Visit(Morlaven::cMvObject* object) override;
  // The union of every visited object's bounds before and after.
  const cRect& Bounds() const { return m_bounds; }

 private:
  const cTransformBox& m_from;
  const cTransformBox& m_to;
  cRect m_bounds{};
  bool m_scaleOnly;
};

// The history label of a box drag by the pressed handle.
const char16_t* ActionLabelForHandle(std::int32_t hitKind);

// The colour of selection marks; the skin keeps no colour of its own for them.
std::uint32_t SelectionAccentColor();

// The path point under a point: kind 0 nothing, 2 anchor, 3 in-handle end,
// 4 out-handle end, 5 segment (point: its first anchor, t and the curve point
// in local coordinates).
struct cPathHit {
  std::int32_t kind = 0;
  std::int64_t subPath = -1;
  std::int64_t point = -1;
  float t = 0.0f;
  cPointF curve;
};

// What the text tool writes into new text and what the font and paragraph pages
// show: selecting a text copies its first character's style and its alignment here.
struct cTextToolStyle {
  cFontStyle font;
  std::int32_t alignment = 0;
};
cTextToolStyle& TextToolStyle();
// Until the text tool exists, F2 and a double click on a text reach it through here;
// empty, nothing happens.
using tBeginTextEdit = std::function<void(Morlaven::cMvObject* text, cPoint canvasPoint)>;
void SetBeginTextEditHook(tBeginTextEdit hook);
// F2 on a text: editing of the whole text; without this hook F2 goes through the one above.
using tBeginTextEditSelected = std::function<void(Morlaven::cMvObject* text)>;
void SetBeginTextEditSelectedHook(tBeginTextEditSelected hook);

// What the select tool found under a point of its box.
struct cBoxHit {
  std::int32_t kind = 0;
  Morlaven::cMvObject* object = nullptr;
};

class cSelectTool : public cTool, public cToolFrameHooks {
 public:
  ~cSelectTool() override;
  enum : std::int32_t { kDragNone = 0, kDragBand = 1, kDragDuplicate = 2, kDragPressed = 3, kDragTransform = 4,
                        kDragCentre = 5 };
  static constexpr std::uint32_t kLiveBoxFlags = 0x1AB;

  cSelectTool();

  void Activate() override;
  // Another document: the samples kept for the last one's layers go.
  void SetDocument(cMvDoc* document) override;
  void OnDocumentChanged(const void* sender, std::uint32_t hints, void* detail) override;
  void DrawOverlay(void* deviceContext, const cCoordMapping& mapping) override;
  // Outlines or handles over an object other than the background, or a drag's preview.
  bool DrawsOverView() override;
  bool OnLButtonDown(std::uint32_t keys, cPoint& point) override;
  bool OnMouseMove(std::uint32_t keys, cPoint& point) override;
  bool OnLButtonUp(std::uint32_t keys, cPoint& point) override;
  bool OnLButtonDblClk(std::uint32_t keys, cPoint& point) override;
  bool OnSetCursor(void* window, std::uint32_t hitTest, std::uint32_t message) override;
  bool OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
  bool OnKeyUp(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
  bool IsSelectFamily() const override { return true; }
  void Deactivate() override;
  // While the selection is dragged, the layers that stay are laid from the
  // drag's samples where they can be; everything else as the tool draws it.
  void DrawObject(Painter::cCanvas& target, Morlaven::cMvObject& object) override;
  const cDragLayerCache& GetDragLayerCache() const { return m_layerCache; }
  // While the selection is moved in this tool's view, the view's content from
  // the preview at the view's scale; the composite is rendered at the release.
  bool DrawContentInScene(Painter::cPicture& buffer, const cRect& clip, const cCoordMapping& mapping,
                          const cRect& viewRect) override;
  const cDragViewPreview& GetDragViewPreview() const { return m_viewPreview; }
  // After the release of a move shown at the view's scale, the document renders
  // on a worker and the preview stays the view's content until that is in.
  bool ReleasePending() const { return m_releasePending; }
  // The canvas area the last release's render covers (tests).
  const cRect& ReleaseArea() const { return m_releaseArea; }
  static constexpr std::uint32_t kReleaseTimer = 60;
  // A move shown at the view's scale that rests this long has the release's
  // composite rendered ahead on a worker.
  static constexpr std::uint32_t kRestTimer = 61;
  static constexpr std::uint32_t kRestMilliseconds = 50;
  bool OnTimer(std::uint32_t id) override;

  // The live box from the selection, copied into the reference box.
  void SetUpBox(const Morlaven::cMvObjects::tList& objects, bool centred);
  // Saves the selection's placements, then sets the box up.
  void ResetBox(bool centred);
  void RestoreSavedPlacements();
  bool IsEditingPath() const;
  void RefreshSelectedGroups();
  std::int32_t HitTestBox(cBoxHit& hit, cPoint clientPoint);
  void CancelTransformDrag();
  // Moves the selection by whole canvas pixels; a run of nudges is one undo step.
  void NudgeSelection(cPoint offset);

  // A placement value of the transform page: 0, 1 the rotation centre's x and y
  // (value), 2 the angle, 3 and 4 the scale, 5 and 6 the skew (x), 7 the reset to
  // the box as it was set up. Values dragged without record are one run; the
  // recorded final value undoes to where the run started.
  void SetPlacementValue(std::int32_t kind, std::int32_t value, float x, bool record);

  // The colour goes to the selected texts (all characters) and paths and shapes
  // (line colour with stroke, else fill); one "Color" step with record.
  virtual void OnColorChanged(std::uint32_t argb, bool record, const void* sender, bool stroke);
  // The text tool's font fields named by mask go to every selected text; "Font".
  void ApplyFontToTexts(std::uint32_t mask, bool record, const void* sender);
  // Every paragraph of every selected text (0 left, 1 centre, 2 right, 3 both); "Text Align".
  void SetTextAlignment(std::int32_t alignment);
  void RecolorSelection(std::uint32_t argb, bool record, const void* sender, bool stroke) override {
    OnColorChanged(argb, record, sender, stroke);
  }
  void ApplyFontChoice(std::uint32_t mask, bool record, const void* sender) override {
    ApplyFontToTexts(mask, record, sender);
  }

  // --- path points: the current path (or the path being made) point by point ---
  void HitTestHandles(cPathHit& hit, cPoint clientPoint);
  void PressAtPoint(std::uint32_t keys, cPoint clientPoint, bool hitTest);
  void DragToPoint(std::uint32_t keys, cPoint clientPoint);
  void ReleaseAtPoint(std::uint32_t keys, cPoint clientPoint);
  void BeginDrag(cPoint canvasPoint, std::int32_t kind);
  void CancelDrag();
  // The path being edited: the pending new one, else the current object when it is a path.
  Morlaven::cMvPath* GetEditedPath() const;
  std::int32_t GetPathDragKind() const { return m_pathDrag; }
  // The path's segments, the selected anchors' handles and every anchor, over the
  // view (a GDI+ graphics; nothing without one).
  void DrawHandles(void* graphics, const cCoordMapping& mapping, const Morlaven::cMvPath& path);
  const cPathHit& GetPathHit() const { return m_pathHit; }

  // The handle metric in view pixels, tripled in tablet mode.
  static cPoint HandleMetric();

  const cTransformBox& LiveBox() const { return m_box; }
  const cTransformBox& ReferenceBox() const { return m_referenceBox; }
  std::int32_t GetDragKind() const { return m_dragKind; }
  std::int32_t GetConstraint() const { return m_constraint; }
  std::int32_t GetHitKind() const { return m_hitKind; }

 protected:
  // The offset of a box drag pulled onto guides, grid and other objects' edges
  // by the view's snap switches (the live box as at the press).
  virtual cPoint SnapDragOffset(cPoint offset, std::int32_t hitKind, std::int32_t constraint);
  // The selection follows from the reference box to the live box; answers the area touched.
  cRect FollowBox(bool scaleOnly);
  cRect SelectionBounds();
  cRect BoxBounds() const;
  void InvalidateBoxArea(bool add);
  void InvalidateArea(cRect r, bool add);
  void StartCapture(cPoint canvasPoint);
  void EndCapture();
  void UpdateViews(std::uint32_t hints, bool fromView);
  // The scene pick of the press: boxes first, visible pixels for anything but a text.
  Morlaven::cMvObject* PickObject(cPoint canvasPoint, bool withGroups, bool sceneOnly);
  void ReapplyTransformDrag();
  // A client point on the canvas, snapped to guides and grid unless Ctrl.
  cPoint PathCanvasPoint(std::uint32_t keys, cPoint clientPoint);
  // A local path point in client pixels, floored.
  cPoint PathPointToClient(const Morlaven::cMvPath& path, float x, float y) const;
  cRect PathArea(Morlaven::cMvPath& path);
  void RepaintPath(Morlaven::cMvPath& path, bool add);
  void TakeSavedSubPaths(Morlaven::cMvPath& path);
  void BeginPendingPath(Morlaven::cMvPath& path);
  // The path tool's presses on empty canvas and on anchors in add-point mode;
  // false leaves the press to the point editing.
  virtual bool PressForNewPoint(std::uint32_t keys, cPoint canvasPoint, const cPathHit& hit) { return false; }
  // The path tool inserts or drops its new path at the release.
  virtual void ReleaseNewPath(cPoint canvasPoint) {}
  // Removes the selected anchors with one "Path" step; false when none was removed.
  bool DeletePathPoints();
  bool IsPointSelected(std::int64_t subPath, std::int64_t point) const;

  // Path point editing.
  std::int32_t m_pathMode = 0;
  std::int32_t m_pathDrag = 0;
  cPathHit m_pathHit;
  cRect m_oldPathArea{};
  Morlaven::tSubPathList m_savedSubPaths;
  std::unique_ptr<cMvPathBackupAction> m_pendingPath;
  std::unique_ptr<Morlaven::cMvPath> m_newPath;
  std::uint8_t m_deselectPoint = 0;
  cPoint m_pathPress;

  std::int32_t m_dragKind = 0;
  std::unique_ptr<cMvObjectPlacementBackupAction> m_pendingPlacement;
  // The placements before the first value of a run of unrecorded placement values.
  std::unique_ptr<cMvObjectPlacementBackupAction> m_placementRun;
  tObjectPlacementList m_savedPlacements;
  std::uint8_t m_recordPath = 1;
  cTransformBox m_referenceBox;
  cTransformBox m_pressBox;
  cTransformBox m_box;
  std::int32_t m_constraint = 0;
  std::int32_t m_hitKind = 0;
  cDragLayerCache m_layerCache;
  cDragViewPreview m_viewPreview;
  // The view this tool's view last painted with: a press samples the preview for it.
  bool m_painted = false;
  cCoordMapping m_paintedMapping;
  cRect m_paintedViewRect;
  bool m_releasePending = false;
  bool m_releasing = false;  // the release's own refresh keeps the preview
  // The release's composite is in, and the other views and panels are yet to hear of it.
  bool m_releaseUntold = false;
  cRect m_releaseArea;
  // Puts the worker's composite in (waiting for it) and ends the preview; with
  // tellViews (not inside a refresh or a paint) the views and panels are told.
  void FinishRelease(bool tellViews);
  // While a move is shown at the view's scale the composite is not rendered: a
  // share of it as the drag began (any write makes it another buffer), the dirty
  // area then and the moved objects' drawn areas there. While the composite is
  // still that buffer, the release renders only those and the drawn areas at the
  // end, not every place the drag passed.
  Painter::cPicture m_dragComposite;
  cRect m_dragDirtyRect;
  std::vector<cRect> m_dragDirtyParts;
  bool m_dragDirtyWhole = false;
  std::vector<cRect> m_dragDrawn;
  void KeepDragStart();
  // The area a release would render now: the dirty area the drag found and where
  // the moved objects were and are; false when the composite changed meanwhile.
  bool DragReleaseArea(cMvDoc::cDirtyArea& area);
  void NarrowReleaseArea();
  // Between presses, in the view painted last: the layers sampled ahead on a worker.
  void SampleAheadWhileIdle();
};

// The batch frame's select tool: no context menu.
class cBatchSelectTool : public cSelectTool {
 public:
  bool OnContextMenu(void* window, cPoint screenPoint) override { return true; }
};

// Captures the mouse for the tool's window (or releases it); nothing without a window.
void CaptureToolMouse(Window::cWindow* window, bool capture);

// Registers the select and batch select tools with the frame.
void InstallSelectTools();
