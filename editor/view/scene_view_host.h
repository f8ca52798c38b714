#pragma once
// What a scene view asks of the program around it: the settings it draws and zooms
// with, the current tool and the tools' view, the zoom box, the navigator, the region
// tool's outline switch and the document's snap lines. The main frame registers one
// host; without one the views use their own default (the settings' defaults, no
// tool, no tools' view, the region always outlined). Main thread only.
#include <cstdint>
#include <vector>

#include "editor/view/coord_mapping.h"
#include "editor/view/scene_render.h"
#include "foundation/rect.h"

namespace Painter {
class cPicture;
}
class cFontStyle;
class cMvDoc;
class cMvSceneView;

// The settings a view reads and the commands of the view toggle.
struct cSceneViewSettings {
  bool gridShow = false;
  bool guideShow = true;
  bool rulerShow = false;
  bool gridSnap = false;
  bool guideSnap = false;
  bool zoomWheel = false;  // the plain wheel zooms, Ctrl+wheel scrolls
  bool selectionAnimation = true;  // the region tool's marching outline
  cSceneViewLook look;
};

// The current tool as the views see it: every input message is offered to it
// first; an answer of false lets the view fall back to its own handling. Points
// are client pixels; the tool may write its canvas point back.
class cMvViewTool {
 public:
  virtual ~cMvViewTool() = default;
  // Drawing tools paint straight to the window (no double buffering).
  virtual bool IsDrawTool() const { return false; }
  virtual bool HoldsCapture() const { return false; }
  // The tool's command id (ID_TOOL_...).
  virtual std::int32_t GetCommandId() const { return 0; }
  // The text tool answers true while it edits a text.
  virtual bool IsEditingText() const { return false; }
  virtual bool OnLButtonDown(std::uint32_t keys, cPoint& point) { return false; }
  virtual bool OnMouseMove(std::uint32_t keys, cPoint& point) { return false; }
  virtual bool OnLButtonUp(std::uint32_t keys, cPoint& point) { return false; }
  virtual bool OnLButtonDblClk(std::uint32_t keys, cPoint& point) { return false; }
  virtual bool OnRButtonDown(std::uint32_t keys, cPoint& point) { return false; }
  virtual bool OnRButtonUp(std::uint32_t keys, cPoint& point) { return false; }
  // window is the view's handle; hit test and message 0 when a tool refreshes it.
  virtual bool OnSetCursor(void* window, std::uint32_t hitTest, std::uint32_t message) { return false; }
  virtual bool OnSysKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) { return false; }
  virtual bool OnSysKeyUp(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) { return false; }
  virtual bool OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) { return false; }
  virtual bool OnKeyUp(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) { return false; }
  // A screen point; (-1, -1) from the keyboard.
  virtual bool OnContextMenu(void* window, cPoint screenPoint) { return false; }
  virtual void OnSetFocus(void* other) {}
  virtual void OnKillFocus(void* other) {}
  virtual bool OnChar(std::uint32_t character, std::uint32_t repeat, std::uint32_t flags) { return false; }
  virtual bool OnImeComposition(std::uintptr_t wParam, std::intptr_t lParam) { return false; }
  virtual bool OnImeChar(std::uintptr_t wParam, std::intptr_t lParam) { return false; }
  // The start of a composition (the text tool places the candidate window) and the
  // IME's Hanja key (true: the tool took it).
  virtual void OnImeStartComposition() {}
  virtual bool OnImeHanjaKey() { return false; }
  virtual void OnHScroll(std::uint32_t code, std::uint32_t position, void* bar) {}
  virtual void OnVScroll(std::uint32_t code, std::uint32_t position, void* bar) {}
  virtual bool OnMouseWheel(std::uint32_t keys, std::int32_t delta, cPoint point) { return false; }
  // True when the tool handled the timer.
  virtual bool OnTimer(std::uint32_t id) { return false; }
  // A queued message (MSG*); true consumes it.
  virtual bool PreTranslateMessage(void* message) { return false; }
  virtual void OnRotateGestureBegin(double angle) {}
  virtual void OnRotateGesture(double angle) {}
  // Draws into the back buffer inside the rectangle (client pixels).
  virtual void DrawInScene(Painter::cPicture& buffer, const cRect& rect) {}
  // A drag that shows the content at the view's scale lays it into the back buffer
  // inside the clip (client pixels); false: the document's composite is shown.
  virtual bool DrawContentInScene(Painter::cPicture& buffer, const cRect& clip, const cCoordMapping& mapping,
                                  const cRect& viewRect) {
    return false;
  }
  // Draws over the painted view on the device context (an HDC) with identity mapping.
  virtual void DrawOverlay(void* deviceContext, const cCoordMapping& mapping) {}
  // True while the tool draws anything over the picture (overlay, scene drawing, a
  // preview): a switch between two tools that draw nothing leaves the view's pixels.
  virtual bool DrawsOverView() { return true; }
};

class cMvSceneViewHost {
 public:
  virtual ~cMvSceneViewHost() = default;
  virtual cSceneViewSettings& Settings() = 0;
  // A view command changed the shown or snap switches of Settings(); a host that keeps
  // them elsewhere stores them now.
  virtual void SettingsChanged() {}
  virtual cMvViewTool* GetCurrentTool() { return nullptr; }
  // The view the tools work on; SetActiveSceneView makes a view (or none) that view.
  virtual cMvSceneView* GetToolsView() { return nullptr; }
  virtual void SetActiveSceneView(cMvSceneView* view) {}
  // The main tool bar's zoom box shows the zoom.
  virtual void ShowZoom(float zoom) {}
  // The visible canvas rectangle for the navigator panel.
  virtual void SetNavigatorViewRect(cMvSceneView& view, const cRect& canvasRect) {}
  // The region tool's answer whether the outline is shown.
  virtual bool ShowsRegionOutline() { return true; }
  // The document's snap lines (canvas x1, y1, x2, y2); null when none.
  virtual const std::vector<cSnapLine>* GetSnapLines(const cMvDoc& document);
  // The face and colour a text dropped on a view takes (the text options' face and
  // the current colour); the default leaves the style as it is.
  virtual void GetDropTextStyle(cFontStyle& style) {}
  // Shows the tool attribute bar when hidden and gives it the focus.
  virtual void ShowToolAttributeBar() {}
  // The main frame's accelerator table for the view: the extra one when bit 0 of the
  // view's creation style is set; null when none.
  virtual void* GetAccelerator(bool extra) { return nullptr; }
};

// Null restores the built-in default host.
void SetSceneViewHost(cMvSceneViewHost* host);
cMvSceneViewHost& GetSceneViewHost();
