/*
 * Turns mouse, key and timer events into either a colour pick or a two-ended line, with GetMode
 * asked afresh at each event. The mouse handlers take client points through ToScene and write the
 * scene point back into the caller's variable. A press starts m_drag and captures the mouse, moves
 * update it, and a release ends it and goes back to the tool in m_returnToolId if there is one.
 * m_lastBox remembers the area the line last took up, so that the next change can repaint it.
 */
#include "editor/tools/measure_tool.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "editor/doc.h"
#include "editor/tools/select_tool.h"
#include "editor/tools/tool_registry.h"
#include "editor/tools/view_tools.h"
#include "raster/picture.h"
#include "resources/resource_ids.h"

namespace {

constexpr std::uint32_t kKeyMenu = 18, kKeyEscape = 27;
constexpr std::uint32_t kMkControl = 0x8;
constexpr std::int32_t kSystemCross = 32515;
constexpr std::int32_t kGradationFillTool = 1222, kSelectTool = 1238;
constexpr cPoint kTipOffset{16, -32};
// The ruler's repaint margin in view pixels.
constexpr cRect kRulerMargin{-5, -5, 5, 5};

cMeasureTool* g_measureTool = nullptr;

template <class F, class... A>
void Call(const F& f, A&&... a) {
  if (f) f(std::forward<A>(a)...);
}

// The points may come in any order: (10, 4) and (2, 9) with a grow of 2 give left 0, top 2, right
// 12, bottom 11.
cRect Span(cPoint a, cPoint b, std::int32_t grow) {
  return {std::min(a.x, b.x) - grow, std::min(a.y, b.y) - grow, std::max(a.x, b.x) + grow,
          std::max(a.y, b.y) + grow};
}

bool TipVisible() {
  const cMeasureToolHooks& hooks = MeasureToolHooks();
  return hooks.colorTipVisible && hooks.colorTipVisible();
}

}  // namespace

cMeasureToolHooks& MeasureToolHooks() {
  static cMeasureToolHooks hooks;
  return hooks;
}

cMeasureTool* FindMeasureTool() { return g_measureTool; }

cMeasureTool::cMeasureTool() { g_measureTool = this; }

cMeasureTool::~cMeasureTool() {
  // A tool made later has taken over the pointer, so only the tool it still names may clear it.
  if (g_measureTool == this) g_measureTool = nullptr;
}

std::int32_t cMeasureTool::GetMode() const {
  // A negative override means none is set; 0 is a real mode, the dropper.
  return m_modeOverride >= 0 ? m_modeOverride : ToolVariants().measureMode;
}

std::int32_t cMeasureTool::GetCommandId() const {
  return GetMode() == kModeRuler ? ID_TOOL_RULER : ID_TOOL_DROPPER;
}

cPoint cMeasureTool::ToScene(const cPoint& client) const {
  cPoint scene = client;
  if (m_view) m_view->GetToolMapping().MapPoint(scene, client, false);
  return scene;
}

std::uint32_t cMeasureTool::ColorAt(cPoint p) const {
  if (!m_doc) return 0xFFFFFFFFu;
  const Morlaven::cMvScene& scene = m_doc->GetScene();
  const Painter::cPicture& canvas = scene.composite;
  // The scene's size and the composite's are checked apart, and the layout must be Argb32, because
  // the read below takes four bytes per pixel without any check of its own.
  if (p.x < 0 || p.y < 0 || p.x >= scene.width || p.y >= scene.height || p.x >= canvas.width ||
      p.y >= canvas.height || canvas.format != Painter::Argb32 || canvas.IsEmpty())
    return 0xFFFFFFFFu;
  const std::uint8_t* px = canvas.PixelAt(p.x, p.y);
  // The bytes lie in memory as blue, green, red, alpha, so 10 20 30 FF (hex) becomes 0xFF302010.
  return std::uint32_t(px[3]) << 24 | std::uint32_t(px[2]) << 16 | std::uint32_t(px[1]) << 8 | px[0];
}

void cMeasureTool::InvalidateWithMargin(cRect r) {
  // A box without width, such as m_lastBox before the first line, has nothing to repaint. Boxes
  // from Span always have some, even for a line of no length.
  if (r.left == r.right) return;
  InvalidateRects(r, kRulerMargin, false);
}

void cMeasureTool::ClearRuler() {
  m_start = m_end = {};
  m_angle = m_length = 0.0f;
  // The old box has to be invalidated before it is emptied, or the line would stay on the screen.
  InvalidateWithMargin(m_lastBox);
  m_lastBox = {};
}

void cMeasureTool::UpdateRulerValues() {
  // The differences are taken in double, so ends that lie far apart cannot overflow an integer.
  const double dx = double(m_end.x) - m_start.x, dy = double(m_end.y) - m_start.y;
  m_length = float(std::sqrt(dx * dx + dy * dy));
  // Scene y grows downwards, so the sign is turned: from (0, 0) to (10, -10) atan2 gives -45
  // degrees and m_angle becomes 45.
  m_angle = float(-std::atan2(dy, dx) * 180.0 / 3.14159265358979323846);
  Call(MeasureToolHooks().updateRulerValues, GetRulerValues());
}

std::int32_t cMeasureTool::HitTestRulerEnd(cPoint p) const {
  if (!m_view) return 0;
  const cCoordMapping mapping = m_view->GetToolMapping();
  // The comparison is made in view pixels, so the catch area keeps its size at any zoom. An end at
  // x = 100 is caught from 90 to 109, the upper bound being left out.
  const cPoint v{mapping.CanvasToClientX(p.x), mapping.CanvasToClientY(p.y)};
  auto near = [&](cPoint end) {
    const std::int64_t x = mapping.CanvasToClientX(end.x), y = mapping.CanvasToClientY(end.y);
    return v.x >= x - 10 && v.x < x + 10 && v.y >= y - 10 && v.y < y + 10;
  };
  // The start is tried first and wins when both ends lie together.
  if (near(m_start)) return 1;
  if (near(m_end)) return 2;
  return 0;
}

void cMeasureTool::Activate() {
  cTool::Activate();
  const cMeasureToolHooks& hooks = MeasureToolHooks();
  // The ruler has no tip, so it hides one that may be left over and starts no timer.
  if (GetMode() == kModeRuler) {
    Call(hooks.showColorTip, false);
    return;
  }
  if (!m_view) return;
  const cPoint cursor = m_view->GetToolCursorPos();
  const cPoint screen = m_view->ClientToScreenPoint(cursor);
  Call(hooks.moveColorTip, cPoint{screen.x + kTipOffset.x, screen.y + kTipOffset.y});
  Call(hooks.setColorTipColor, ColorAt(ToScene(cursor)));
  if (auto* navigation = dynamic_cast<cToolViewNavigation*>(m_view)) navigation->FocusToolView();
  // The timer is there to hide the tip once the pointer has left the view, when mouse moves no
  // longer arrive to do it.
  m_view->SetToolTimer(kTipTimer, 200);
  m_timer = kTipTimer;
}

void cMeasureTool::Deactivate() {
  Call(MeasureToolHooks().showColorTip, false);
  if (m_timer && m_view) m_view->KillToolTimer(kTipTimer);
  m_timer = 0;
  cTool::Deactivate();
}

bool cMeasureTool::OnTimer(std::uint32_t id) {
  if (id == kTipTimer) {
    // This stays false in ruler mode or without a view, so a tip that is still up is hidden then
    // too.
    bool inside = false;
    if (m_view && GetMode() == kModeDropper) {
      const cPoint c = m_view->GetToolCursorPos();
      const cRect client = m_view->GetToolClientRect();
      inside = c.x >= client.left && c.x < client.right && c.y >= client.top && c.y < client.bottom;
    }
    if (!inside && TipVisible()) Call(MeasureToolHooks().showColorTip, false);
    return true;
  }
  if (id == kAutoScrollTimer) {
    if (m_drag.active) AutoScroll();
    return true;
  }
  return false;
}

bool cMeasureTool::OnMouseMove(std::uint32_t keys, cPoint& point) {
  if (!m_view) return true;
  const cPoint client = point;
  cPoint p = ToScene(client);
  const cMeasureToolHooks& hooks = MeasureToolHooks();
  // Nothing is refreshed while the pointer stays on the scene point kept last, as happens with
  // small moves at a high zoom.
  if (p != m_drag.current) {
    const std::uint32_t color = ColorAt(p);
    Call(hooks.setPreviewColor, color);
    m_previewColor = color;
    m_previewShown = true;
    if (GetMode() == kModeDropper) {
      if (!TipVisible()) Call(hooks.showColorTip, true);
      const cPoint screen = m_view->ClientToScreenPoint(client);
      Call(hooks.moveColorTip, cPoint{screen.x + kTipOffset.x, screen.y + kTipOffset.y});
      Call(hooks.setColorTipColor, color);
    } else {
      // Holding Ctrl turns snapping off. The preview colour was read above, at the point before
      // snapping.
      if (!(keys & kMkControl)) p = m_view->SnapToolPoint(p);
      if (m_drag.active) {
        // A value of 1 means the start is dragged against a fixed end; 2 and 0, a newly begun
        // line, both drag the end.
        if (m_dragEnd == 1) ConstrainDragPoint(m_start, m_end, p);
        else ConstrainDragPoint(m_end, m_start, p);
        const cRect box = Span(m_start, m_end, 2);
        // The new and the old box are both invalidated before the window is updated, so one paint
        // draws the line and wipes its former place.
        InvalidateWithMargin(box);
        InvalidateWithMargin(m_lastBox);
        m_view->UpdateToolWindow();
        m_lastBox = box;
        UpdateRulerValues();
      }
    }
  }
  point = p;
  if (p != m_drag.current) m_drag.moved = 1;
  m_drag.current = p;
  return true;
}

bool cMeasureTool::OnLButtonDown(std::uint32_t keys, cPoint& point) {
  if (!m_view) return true;
  const cPoint p = ToScene(point);
  point = p;
  m_drag.active = 1;
  m_drag.start = m_drag.current = p;
  m_drag.moved = 0;
  m_drag.owner = m_view->GetToolWindow();
  CaptureToolMouse(m_view->GetToolWindow(), true);
  const cMeasureToolHooks& hooks = MeasureToolHooks();
  if (GetMode() == kModeDropper) {
    // The preview page shows what the tool sent it last, unless it says otherwise.
    std::uint32_t shown = m_previewColor;
    // The colour shown up to now goes into the history before the new one is set. Without a
    // previewColor hook the tool's own m_previewColor serves, but only after a mouse move has
    // filled it.
    if (hooks.previewColor ? hooks.previewColor(shown) : m_previewShown) Call(hooks.pushRecentPickedColor, shown);
    const std::uint32_t color = ColorAt(p);
    // When the tool to go back to is the gradation fill, the press sets the gradation stop instead
    // of the current colour.
    if (m_returnToolId == kGradationFillTool) {
      Call(hooks.setGradationStopColor, color);
      Call(hooks.refreshPreview);
    } else {
      Call(hooks.setCurrentColor, color, false);
    }
    return true;
  }
  // A press near an end picks that end up and moves it to the pointer; anywhere else it begins a
  // new line with both ends at the press.
  m_dragEnd = HitTestRulerEnd(p);
  if (m_dragEnd == 1) m_start = p;
  else if (m_dragEnd == 2) m_end = p;
  else m_start = m_end = p;
  const cRect box = Span(m_start, m_end, 5);
  InvalidateWithMargin(m_lastBox);
  InvalidateWithMargin(box);
  m_lastBox = box;
  UpdateRulerValues();
  return true;
}

void cMeasureTool::EndDrag() {
  m_drag.active = 0;
  CaptureToolMouse(m_view ? m_view->GetToolWindow() : nullptr, false);
}

void cMeasureTool::ReturnToPrevious() {
  if (m_returnToolId) Call(MeasureToolHooks().selectTool, m_returnToolId);
}

bool cMeasureTool::OnLButtonUp(std::uint32_t keys, cPoint& point) {
  if (!m_view) return true;
  const cPoint p = ToScene(point);
  point = p;
  if (!m_drag.active) return true;
  // The dropper picks again where the button is let go, so a drag ends with the colour under the
  // release. Ctrl sends it to the background slot.
  if (GetMode() == kModeDropper) Call(MeasureToolHooks().setCurrentColor, ColorAt(p), (keys & kMkControl) != 0);
  else InvalidateWithMargin(m_lastBox);
  m_drag.current = p;
  // The drag and the mouse capture are ended first, because the selectTool hook may switch tools.
  EndDrag();
  ReturnToPrevious();
  return true;
}

bool cMeasureTool::OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) {
  if (key != kKeyEscape) return cTool::OnKeyDown(key, repeat, flags);
  // A dropper with a tool to return to goes back there; in any other case Escape leads to the
  // select tool.
  if (GetMode() == kModeDropper && m_returnToolId) {
    ReturnToPrevious();
    return true;
  }
  GetToolHost().ChangeTool(kSelectTool);
  GetToolHost().UpdateCommandUI();
  return true;
}

bool cMeasureTool::OnSysKeyUp(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) {
  if (key == kKeyMenu) return true;
  return cTool::OnKeyUp(key, repeat, flags);
}

bool cMeasureTool::OnSetCursor(void*, std::uint32_t, std::uint32_t) {
  GetToolHost().SetCursor(GetMode() == kModeRuler ? kSystemCross : kCursorDropper);
  return true;
}

void InstallMeasureTool() {
  RegisterToolMaker(ToolKind::Measure, [] { return std::make_unique<cMeasureTool>(); });
}
