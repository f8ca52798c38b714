#pragma once
// The tools that change how a document is looked at and never the document:
// the hand tool (pans a large picture, shows the magnifier over one that fits,
// steps through the folder with the wheel), the batch frame's hand tool, the
// zoom tool (clicks step, a dragged band fits the view) and the browse tool
// (pans, pages through the folder with the arrow keys). Platform-free: the view
// operations beyond cToolView come through cToolViewNavigation.
#include <cstdint>
#include <functional>

#include "editor/tools/tool.h"
#include "foundation/rect.h"

// What the view tools ask of a scene view beyond cToolView; the scene view
// implements it, tests fake it. A view without it is left alone.
class cToolViewNavigation {
 public:
  virtual ~cToolViewNavigation() = default;
  virtual float GetToolZoom() const = 0;
  // Sets the zoom factor about the last pointer position, else the view's centre.
  virtual void SetToolZoom(float zoom, bool atPointer) = 0;
  // A zoom command (ID_VIEW_ZOOM_IN 1264, ID_VIEW_ZOOM_OUT 1265 ...).
  virtual void ToolZoomCommand(std::int32_t id, bool atPointer) = 0;
  // The scroll window's middle-button panning, started and ended.
  virtual void BeginToolPan(cPoint clientPoint) = 0;
  virtual void EndToolPan(cPoint clientPoint) = 0;
  virtual bool IsToolPanning() const = 0;
  // The magnifier over the rendered canvas (2x about the pointer): begin
  // (captures the mouse), move, end; and whether it is shown.
  virtual void BeginMagnifier(cPoint clientPoint) = 0;
  virtual void MoveMagnifier(cPoint clientPoint) = 0;
  virtual void EndMagnifier() = 0;
  virtual bool IsMagnifierActive() const = 0;
  // The view's last pointer position (client pixels).
  virtual cPoint GetLastPointer() const = 0;
  virtual void SetLastPointer(cPoint clientPoint) = 0;
  // The view rectangle without the bars (client pixels).
  virtual cRect GetToolViewRect() = 0;
  // The content size at the present zoom (view pixels) and a new scroll
  // position with it; the client area is repainted at once.
  virtual cPoint GetToolContentSize() = 0;
  virtual void ScrollToolContent(cPoint position, cPoint contentSize) = 0;
  virtual void FocusToolView() = 0;
};

// What the view tools reach in the program; the frame fills these. An empty
// hook does nothing.
struct cViewToolHooks {
  // Posts a command to the main window (ID_WINDOW_BROWSE 4009 on a double click).
  std::function<void(std::int32_t command)> postCommand;
  // Tracks the viewer's pop-up (index 9 of the menu bar) at the screen point.
  std::function<void(cPoint screenPoint)> showViewerMenu;
};
cViewToolHooks& ViewToolHooks();

// True when either scroll bar of the view has a range (the picture is larger).
bool ToolViewCanScroll(cToolView* view);

// The hand tool of the view frame: tool id 33252.
class cViewTool : public cTool {
 public:
  static constexpr std::int32_t kToolId = 33252;
  static constexpr std::int32_t kCursorHand = 1395;

  bool OnLButtonDown(std::uint32_t keys, cPoint& point) override;
  bool OnMouseMove(std::uint32_t keys, cPoint& point) override;
  bool OnLButtonUp(std::uint32_t keys, cPoint& point) override;
  bool OnLButtonDblClk(std::uint32_t keys, cPoint& point) override;
  bool OnSetCursor(void* window, std::uint32_t hitTest, std::uint32_t message) override;
  bool OnContextMenu(void* window, cPoint screenPoint) override;
  bool OnMouseWheel(std::uint32_t keys, std::int32_t delta, cPoint point) override;
  std::int32_t GetCommandId() const override { return kToolId; }

 protected:
  virtual std::int32_t CursorId() const { return kCursorHand; }
  cToolViewNavigation* Navigation() const;
};

// The batch frame's hand tool: tool id 33255, its own cursor, no context menu.
class cBatchViewTool : public cViewTool {
 public:
  static constexpr std::int32_t kToolId = 33255;
  static constexpr std::int32_t kCursorBatchHand = 1732;
  bool OnContextMenu(void* window, cPoint screenPoint) override { return false; }
  std::int32_t GetCommandId() const override { return kToolId; }

 protected:
  std::int32_t CursorId() const override { return kCursorBatchHand; }
};

// The zoom tool: ID_TOOL_ZOOM (1245).
class cZoomTool : public cTool {
 public:
  static constexpr std::int32_t kCursorZoomIn = 1951, kCursorZoomOut = 1952;

  void Deactivate() override;
  void DrawOverlay(void* deviceContext, const cCoordMapping& mapping) override;
  bool OnLButtonDown(std::uint32_t keys, cPoint& point) override;
  bool OnMouseMove(std::uint32_t keys, cPoint& point) override;
  bool OnLButtonUp(std::uint32_t keys, cPoint& point) override;
  bool OnSetCursor(void* window, std::uint32_t hitTest, std::uint32_t message) override;
  std::int32_t GetCommandId() const override { return 1245; }

  // The zoom a released band of w x h scene pixels gives in a client of cw x ch,
  // the current zoom when the band does not count (a click).
  static float BandZoom(std::int32_t w, std::int32_t h, std::int32_t cw, std::int32_t ch, float current);
  // The band (scene pixels), normalised.
  cRect GetBand() const;

 private:
  cPoint ToScene(const cPoint& client) const;
  void InvalidateBand();
  void EndBand(cPoint p);
};

// The browse tool: built by the frame, in no map entry.
class cBrowseTool : public cTool {
 public:
  bool OnLButtonDown(std::uint32_t keys, cPoint& point) override;
  bool OnLButtonUp(std::uint32_t keys, cPoint& point) override;
  bool OnSetCursor(void* window, std::uint32_t hitTest, std::uint32_t message) override;
  bool OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
  bool OnMouseWheel(std::uint32_t keys, std::int32_t delta, cPoint point) override { return false; }
};

// Registers the hand, batch hand, zoom and browse tools' makers with the frame.
void InstallViewTools();
