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

// The current tool as the views see it.
class cMvViewTool {
 public:
  virtual ~cMvViewTool() = default;
  // Drawing tools paint straight to the window (no double buffering).
  virtual bool IsDrawTool() const { return false; }
  virtual bool HoldsCapture() const { return false; }
  // The tool's command id (ID_TOOL_...).
  virtual std::int32_t GetCommandId() const { return 0; }
  virtual bool OnMouseWheel(cMvSceneView& view, std::uint32_t keys, std::int32_t delta, cPoint point) {
    return false;
  }
  // True when the tool handled the timer.
  virtual bool OnTimer(cMvSceneView& view, std::uint32_t id) { return false; }
  virtual bool OnKeyDown(cMvSceneView& view, std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) {
    return false;
  }
  virtual void OnSetFocus(cMvSceneView& view) {}
  // Draws into the back buffer inside the rectangle (client pixels).
  virtual void DrawInScene(cMvSceneView& view, Painter::cPicture& buffer, const cRect& rect) {}
  // Draws over the painted view on the device context (an HDC) with identity mapping.
  virtual void DrawOverlay(cMvSceneView& view, void* deviceContext, const cCoordMapping& mapping) {}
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
  virtual const std::vector<cSnapLine>* GetSnapLines(const cMvDoc& document) { return nullptr; }
  // Shows the tool attribute bar when hidden and gives it the focus.
  virtual void ShowToolAttributeBar() {}
  // The main frame's accelerator table for the view: the extra one when bit 0 of the
  // view's creation style is set; null when none.
  virtual void* GetAccelerator(bool extra) { return nullptr; }
};

// Null restores the built-in default host.
void SetSceneViewHost(cMvSceneViewHost* host);
cMvSceneViewHost& GetSceneViewHost();
