#pragma once
// The base of every canvas tool: the operations the scene view hands its
// messages to, with their plain behaviour (scrolling keys, Delete, Escape, the
// tool's context menu, auto-scroll while dragging), and what several tools
// share: repaint of canvas rectangles, the drag of the region's content as the
// floating picture with its recorded commit, drag cursors and the Shift
// constraint. Platform-free: the tool reaches its view through cToolView and
// the program through cToolHost; the Win32 side fills both.
#include <cstdint>
#include <memory>

#include "editor/doc_host.h"
#include "editor/tools/handle_size.h"
#include "editor/view/coord_mapping.h"
#include "editor/view/scene_view_host.h"
#include "editor/view/snapper.h"
#include "foundation/action.h"
#include "foundation/document.h"
#include "foundation/rect.h"
#include "toolkit/core/window.h"

class cMvDoc;
namespace Painter {
class cCanvas;
class cPicture;
class cRegionMask;
}  // namespace Painter
namespace Morlaven {
class cMvObject;
class cMvPicture;
class cMvGraphic;
}  // namespace Morlaven
struct cMatrix3;

// What a tool asks of the view it works on. The scene view implements it;
// tests fake it.
class cToolView {
 public:
  virtual ~cToolView() = default;
  virtual cMvDoc* GetToolDocument() = 0;
  virtual cCoordMapping GetToolMapping() const = 0;
  virtual cRect GetToolClientRect() = 0;
  // Width and height of the window rectangle (bars and border included).
  virtual cPoint GetToolWindowSize() = 0;
  // The pointer's screen position in client coordinates.
  virtual cPoint GetToolCursorPos() = 0;
  virtual cPoint ClientToScreenPoint(cPoint point) = 0;
  // Invalidates the client rectangle (all of it for null) in the window.
  virtual void InvalidateToolWindow(const cRect* rect, bool erase) = 0;
  // Paints what is invalid now.
  virtual void UpdateToolWindow() = 0;
  // The view's own repaint request: the scene is rendered there again.
  virtual void InvalidateScene(const cRect& clientRect) = 0;
  // The bar's range and position; false when the view has no such bar.
  virtual bool GetToolBar(bool vertical, std::int32_t& minimum, std::int32_t& maximum,
                          std::int32_t& position) = 0;
  // The view's scroll handler with a scroll-bar code (SB_...).
  virtual void ToolScroll(bool vertical, std::uint32_t code, std::int32_t position) = 0;
  virtual void SetToolTimer(std::uint32_t id, std::uint32_t milliseconds) = 0;
  virtual void KillToolTimer(std::uint32_t id) = 0;
  // The view's window for the pointer state's capture; null when it has none.
  virtual Window::cWindow* GetToolWindow() { return nullptr; }
  // A canvas point snapped to the grid, guides and objects as the view's
  // switches say; unchanged by a view that does not snap.
  virtual cPoint SnapToolPoint(cPoint canvasPoint) { return canvasPoint; }
  // The view's snap switches (the program's GridSnap, GuideSnap, GuideShow); none by default.
  virtual cSnapSwitches GetToolSnapSwitches() { return {}; }
};

// Which menu a right click shows for a tool.
struct cToolMenuChoice {
  enum Kind { None, Whole, SubMenuWith, ObjectMenu, Resource };  // Resource: templateMenu is a menu resource
  Kind kind = None;
  std::int32_t templateMenu = 0;  // position in the main frame's menu template
  std::int32_t command = 0;       // the command the sub-menu holds
  friend constexpr bool operator==(const cToolMenuChoice&, const cToolMenuChoice&) = default;
};
cToolMenuChoice ToolContextMenuFor(std::int32_t toolId);

// What a tool asks of the program. The main frame registers one; without one
// nothing is held, switched or shown.
class cToolHost {
 public:
  virtual ~cToolHost() = default;
  virtual bool IsKeyDown(std::int32_t virtualKey) { return false; }
  virtual std::int32_t GetCurrentToolId() { return 0; }
  virtual void ChangeTool(std::int32_t toolId) {}
  virtual void UpdateCommandUI() {}
  // A resource cursor of the program (1732...) or a system one (32512...).
  virtual void SetCursor(std::int32_t id) {}
  virtual void ShowContextMenu(const cToolMenuChoice& menu, cPoint screenPoint) {}
  // The erase tool's colour, which fills what a cut leaves behind.
  virtual std::uint32_t GetEraseColor() { return 0xFFFFFFFFu; }
};
void SetToolHost(cToolHost* host);
cToolHost& GetToolHost();

// The tools' point-handle size in view pixels: the frame's one handle pair,
// tripled while the tablet-mode flag is on.
inline cPoint GetPointHandleSize() { return MainFrame::GetHandleSizeInUse(); }

// The Shift constraint of a dragged point: onto the horizontal, the vertical
// or a diagonal through start. p and out both take the result.
void ConstrainDragPoint(cPoint& out, const cPoint& start, cPoint& p);

// Cursor resources of the drag kinds and the path points.
constexpr std::int32_t kCursorArrow = 1732;
constexpr std::int32_t kCursorArrowPlus = 1733;
constexpr std::int32_t kCursorArrowCopy = 1735;
constexpr std::int32_t kCursorArrowCut = 1736;
constexpr std::int32_t kCursorArrowMove = 1737;
constexpr std::int32_t kCursorArrowRotate = 1738;
constexpr std::int32_t kCursorArrowMinus = 1739;
constexpr std::int32_t kSystemArrow = 32512;
constexpr std::int32_t kSystemHand = 32649;
// The path point kinds: 2 anchor, 3 and 4 handle ends, 5 segment.
std::int32_t GetHandleCursor(std::int32_t kind);

class cTool : public cMvViewTool, public cMvDocTool {
 public:
  static constexpr std::uint32_t kAutoScrollTimer = 58;

  cTool();
  ~cTool() override;

  virtual void SetView(cToolView* view);
  virtual void SetDocument(cMvDoc* document);
  void OnObjectRemoved(Morlaven::cMvObject* object) override {}
  void Activate() override;
  void Deactivate() override;
  void DrawObject(Painter::cCanvas& target, Morlaven::cMvObject& object) override;
  bool OnLButtonDown(std::uint32_t keys, cPoint& point) override { return false; }
  bool OnMouseMove(std::uint32_t keys, cPoint& point) override;
  bool OnLButtonUp(std::uint32_t keys, cPoint& point) override { return false; }
  bool OnLButtonDblClk(std::uint32_t keys, cPoint& point) override { return false; }
  bool OnRButtonDown(std::uint32_t keys, cPoint& point) override { return false; }
  bool OnRButtonUp(std::uint32_t keys, cPoint& point) override { return false; }
  bool OnSetCursor(void* window, std::uint32_t hitTest, std::uint32_t message) override;
  bool OnSysKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override { return false; }
  bool OnSysKeyUp(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override { return false; }
  bool OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
  bool OnKeyUp(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
  bool OnContextMenu(void* window, cPoint screenPoint) override;
  virtual void OnDocumentChanged(const void* sender, std::uint32_t hints, void* detail) {}
  bool OnChar(std::uint32_t character, std::uint32_t repeat, std::uint32_t flags) override { return false; }
  bool OnImeComposition(std::uintptr_t wParam, std::intptr_t lParam) override { return false; }
  bool OnImeChar(std::uintptr_t wParam, std::intptr_t lParam) override { return false; }
  bool OnMouseWheel(std::uint32_t keys, std::int32_t delta, cPoint point) override { return true; }
  bool OnTimer(std::uint32_t id) override;
  bool PreTranslateMessage(void* message) override { return false; }

  // --- shared operations ---
  // Repaint of a canvas rectangle (normalised and grown by one pixel in place)
  // with a margin in view pixels; with add the scene is rendered there again.
  bool InvalidateRects(cRect& r, const cRect& margin, bool add);
  void AutoScroll();
  bool BeginRegionDrag(std::int32_t mode);
  void MoveRegionDrag(cPoint offset);
  bool CommitObjectDrag() override;
  void SetCursorForHandle(std::int32_t kind);
  bool CanPaintCurrentImage();
  // The picture stretched onto the canvas rectangle r, turned by the angle
  // (radians) about r's corner, over the object (DrawGraphicWithOverlay).
  void DrawPictureTransformed(Painter::cCanvas& target, Morlaven::cMvPicture& object,
                              const Painter::cPicture& picture, const cRect& r, float angle,
                              std::int32_t blendMode, std::uint8_t opacity, const Painter::cRegionMask* mask);
  // Composes, inside the target's clip only, the object as it draws itself with
  // the overlay over it through the matrix (limited by the mask) in the
  // document's scratch picture, then puts that into the target as the object
  // would draw itself: the quick mask as its tint, a graphic with its own blend
  // mode and opacity, any other picture with its opacity.
  void DrawGraphicWithOverlay(Painter::cCanvas& target, Morlaven::cMvPicture& object,
                              const Painter::cPicture& overlay, const cMatrix3& matrix, std::int32_t blendMode,
                              std::uint8_t opacity, const Painter::cRegionMask* mask);

  // --- hooks of the document and the views ---
  std::int32_t GetCommandId() const override { return 0; }
  bool IsEditingText() const override { return false; }
  bool IsCaptured() const override { return m_drag.active != 0; }
  bool HoldsCapture() const override { return m_drag.active != 0; }
  std::int32_t GetReturnToolId() const override { return m_returnToolId; }
  void SetReturnToolId(std::int32_t id) { m_returnToolId = id; }
  Window::cDragRecord& DragState() { return m_drag; }
  cToolView* GetView() const { return m_view; }
  cMvDoc* GetDocument() const { return m_doc; }
  std::int32_t GetContentDragMode() const { return m_contentDragMode; }
  bool HasPendingAction() const { return m_pending != nullptr; }

 protected:
  // The target's clip within the target and the scratch picture, cleared to
  // transparent in the scratch picture with the object drawn into it plainly;
  // false (nothing to draw) when that area is empty.
  bool BeginScratch(Painter::cCanvas& target, Morlaven::cMvPicture& object, cRect& clip);
  // For the background: the object and the overlay (through the matrix, or at the
  // point without one) drawn straight into the target; false for any other object.
  bool DrawOverBackground(Painter::cCanvas& target, Morlaven::cMvPicture& object, const Painter::cPicture& overlay,
                          const cMatrix3* matrix, cPoint at, std::int32_t blendMode, std::uint8_t opacity,
                          const Painter::cRegionMask* mask);

  std::int32_t m_returnToolId = 0;
  Window::cDragRecord m_drag;
  cMvDoc* m_doc = nullptr;
  cToolView* m_view = nullptr;
  std::uint8_t m_toolFlag = 0;
  std::uint8_t m_contentDrag = 0;
  cPoint m_savedRegionOffset;
  cPoint m_savedFloatingPosition;
  std::int32_t m_contentDragMode = 0;
  std::unique_ptr<Pattern::cAction> m_pending;
};

// The base of the painting tools; the view paints straight to the window
// while one is current.
class cDrawTool : public cTool {
 public:
  bool IsDrawTool() const override { return true; }
  virtual void PaintLine(cPoint from, cPoint to, bool includeStart) = 0;
  virtual void GetDabRect(cRect& out, cPoint point) = 0;
  // The live preview of a stroke: inside the target's clip, the graphic as it
  // draws itself with the stroke picture over it (at the matrix's whole-pixel
  // translation when its linear part is the identity, else through the
  // matrix), limited by the mask, then put into the target with the graphic's
  // blend mode and opacity.
  void DrawStrokeOverTarget(Painter::cCanvas& target, Morlaven::cMvGraphic& graphic,
                            const Painter::cPicture& stroke, const cMatrix3& matrix, std::uint8_t opacity,
                            const Painter::cRegionMask* mask);
};
