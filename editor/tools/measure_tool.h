#pragma once
// The measure tool: as a dropper it shows the colour under the pointer in a
// tip beside the cursor and on the colour preview page, and a click makes it
// the current colour (or the gradation editor's stop); as a ruler it draws a
// line on the canvas and reports its ends, length and angle to the ruler page.
// Platform-free but for the overlay; the pages and the frame are reached
// through cMeasureToolHooks.
#include <cstdint>
#include <functional>

#include "editor/tools/tool.h"
#include "foundation/rect.h"

class cMeasureTool;

// What the ruler page shows: the ends (scene pixels), their differences follow.
struct cRulerValues {
  cPoint start;
  cPoint end;
  float length = 0.0f;
  float angle = 0.0f;  // degrees, -180..180, a line rising to the right positive
};

// The pages and the frame the measure tool refreshes; the panel code and the
// program fill them. An empty hook is a page not there yet and does nothing.
struct cMeasureToolHooks {
  // The colour preview page (cPreviewColorPanel::SetColor) and the colour it shows.
  std::function<void(std::uint32_t argb)> setPreviewColor;
  std::function<bool(std::uint32_t& argb)> previewColor;
  std::function<void()> refreshPreview;  // the preview page after a stop colour
  // The ruler page (cRulerToolDialog::UpdateValues) and its reset.
  std::function<void(const cRulerValues& values)> updateRulerValues;
  std::function<void()> resetRulerPage;
  // The gradation editor's selected stop (cGradationPanel::SetStopColor).
  std::function<void(std::uint32_t argb)> setGradationStopColor;
  // The frame: its history of picked colours, the current colour (background
  // slot for one call when asked), and going back to a tool.
  std::function<void(std::uint32_t argb)> pushRecentPickedColor;
  std::function<void(std::uint32_t argb, bool background)> setCurrentColor;
  std::function<void(std::int32_t toolId)> selectTool;
  // The colour tip window of the frame: shown without activation or hidden,
  // moved (screen pixels, no resize, z-order kept), filled with a colour.
  std::function<void(bool show)> showColorTip;
  std::function<bool()> colorTipVisible;
  std::function<void(cPoint screen)> moveColorTip;
  std::function<void(std::uint32_t argb)> setColorTipColor;
};
cMeasureToolHooks& MeasureToolHooks();

class cMeasureTool : public cTool {
 public:
  static constexpr std::uint32_t kTipTimer = 56;
  static constexpr std::int32_t kCursorDropper = 1518;
  static constexpr std::int32_t kModeDropper = 0, kModeRuler = 1;

  cMeasureTool();
  ~cMeasureTool() override;

  void Activate() override;
  void Deactivate() override;
  void DrawOverlay(void* deviceContext, const cCoordMapping& mapping) override;
  bool OnLButtonDown(std::uint32_t keys, cPoint& point) override;
  bool OnMouseMove(std::uint32_t keys, cPoint& point) override;
  bool OnLButtonUp(std::uint32_t keys, cPoint& point) override;
  bool OnSetCursor(void* window, std::uint32_t hitTest, std::uint32_t message) override;
  bool OnSysKeyUp(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
  bool OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
  bool OnTimer(std::uint32_t id) override;
  std::int32_t GetCommandId() const override;

  // Zeroes the line and its values and repaints where it was.
  void ClearRuler();
  // Length and angle from the ends, then the ruler page.
  void UpdateRulerValues();
  // 1 within 10 view pixels of the start, else 2 near the end, else 0.
  std::int32_t HitTestRulerEnd(cPoint scenePoint) const;
  // The rendered canvas pixel (0xAARRGGBB) at the scene point; white outside.
  std::uint32_t ColorAt(cPoint scenePoint) const;

  // The mode the tool switch writes (ToolVariants().measureMode) when none is set here.
  std::int32_t GetMode() const;
  void SetMode(std::int32_t mode) { m_modeOverride = mode; }
  cRulerValues GetRulerValues() const { return {m_start, m_end, m_length, m_angle}; }
  float GetAngle() const { return m_angle; }
  float GetLength() const { return m_length; }
  cPoint GetStart() const { return m_start; }
  cPoint GetEnd() const { return m_end; }
  std::int32_t GetDraggedEnd() const { return m_dragEnd; }
  bool IsTimerRunning() const { return m_timer != 0; }

 private:
  cPoint ToScene(const cPoint& client) const;
  void InvalidateWithMargin(cRect r);
  void EndDrag();
  void ReturnToPrevious();

  std::int32_t m_modeOverride = -1;
  cPoint m_start;
  cPoint m_end;
  float m_angle = 0.0f;
  float m_length = 0.0f;
  std::uint32_t m_timer = 0;
  cRect m_lastBox{};
  std::int32_t m_dragEnd = 0;
  std::uint32_t m_previewColor = 0;
  bool m_previewShown = false;
};

// The program's one measure tool; null when none is built.
cMeasureTool* FindMeasureTool();

// Registers the measure tool's maker with the frame.
void InstallMeasureTool();
