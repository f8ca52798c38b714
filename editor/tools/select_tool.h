#pragma once
// The select tool: picks objects, drags a band, and moves, resizes, rotates and
// shears the selection through its transform box. Objects are always recomputed
// from the placements saved when the box was set up, carried from the reference
// box to the live box, so a drag never accumulates rounding.
#include <cstdint>
#include <memory>

#include "document/group.h"
#include "editor/actions/object_actions.h"
#include "editor/tools/tool.h"
#include "editor/tools/tool_registry.h"
#include "editor/tools/transform_box.h"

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

// What the select tool found under a point of its box.
struct cBoxHit {
  std::int32_t kind = 0;
  Morlaven::cMvObject* object = nullptr;
};

class cSelectTool : public cTool, public cToolFrameHooks {
 public:
  enum : std::int32_t { kDragNone = 0, kDragBand = 1, kDragDuplicate = 2, kDragPressed = 3, kDragTransform = 4,
                        kDragCentre = 5 };
  static constexpr std::uint32_t kLiveBoxFlags = 0x1AB;

  cSelectTool();

  void Activate() override;
  void OnDocumentChanged(const void* sender, std::uint32_t hints, void* detail) override;
  void DrawOverlay(void* deviceContext, const cCoordMapping& mapping) override;
  bool OnLButtonDown(std::uint32_t keys, cPoint& point) override;
  bool OnMouseMove(std::uint32_t keys, cPoint& point) override;
  bool OnLButtonUp(std::uint32_t keys, cPoint& point) override;
  bool OnLButtonDblClk(std::uint32_t keys, cPoint& point) override;
  bool OnSetCursor(void* window, std::uint32_t hitTest, std::uint32_t message) override;
  bool OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
  bool OnKeyUp(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
  bool IsSelectFamily() const override { return true; }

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

  // The handle metric in view pixels, tripled in tablet mode.
  static cPoint HandleMetric();

  const cTransformBox& LiveBox() const { return m_box; }
  const cTransformBox& ReferenceBox() const { return m_referenceBox; }
  std::int32_t GetDragKind() const { return m_dragKind; }
  std::int32_t GetConstraint() const { return m_constraint; }
  std::int32_t GetHitKind() const { return m_hitKind; }

 protected:
  // The snapped offset of a box drag. Snapping to guides, grid and object edges
  // fills this once the view offers it; until then the offset stays as dragged.
  virtual cPoint SnapDragOffset(cPoint offset, std::int32_t hitKind, std::int32_t constraint) { return offset; }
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
