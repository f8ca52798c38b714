#pragma once
// The paint bucket and the gradation fill: both paint the document's stroke work
// picture over the whole canvas and merge it into the paint target as one undo
// entry; inside a region only the region's pixels change.
#include <cstdint>

#include "editor/tools/tool.h"
#include "editor/tools/tool_registry.h"
#include "editor/tools/tool_settings.h"
#include "raster/fill.h"

class cFloodFillTool : public cTool, public cToolFrameHooks {
 public:
  static constexpr std::int32_t kCursor = 1420;
  bool OnLButtonDown(std::uint32_t keys, cPoint& point) override;
  bool OnSetCursor(void* window, std::uint32_t hitTest, std::uint32_t message) override;
  std::int32_t GetCommandId() const override;
  void SetBlendMode(std::int32_t mode) override { m_blendMode = mode; }
  // "FloodFillTolerance" of the Tool block; the blending mode is not kept.
  void ReadSettings(const ToolSettings::Node& toolBlock);
  void WriteSettings(ToolSettings::Node& toolBlock) const;

  std::int32_t m_tolerance = 16;
  std::int32_t m_blendMode = 0;
};

class cGradationFillTool : public cTool, public cToolFrameHooks {
 public:
  static constexpr std::int32_t kCursor = 1640;
  void DrawOverlay(void* deviceContext, const cCoordMapping& mapping) override;
  bool OnLButtonDown(std::uint32_t keys, cPoint& point) override;
  bool OnMouseMove(std::uint32_t keys, cPoint& point) override;
  bool OnLButtonUp(std::uint32_t keys, cPoint& point) override;
  bool OnSetCursor(void* window, std::uint32_t hitTest, std::uint32_t message) override;
  bool OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
  bool OnKeyUp(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
  std::int32_t GetCommandId() const override;
  void SetBlendMode(std::int32_t mode) override { m_blendMode = mode; }
  // The "Gradation" sub-block: "BlendingMode", "Opacity", "GradationType".
  void ReadSettings(const ToolSettings::Node& toolBlock);
  void WriteSettings(ToolSettings::Node& toolBlock) const;

  Painter::cGradationFill m_fill;
  std::int32_t m_blendMode = 0;
  std::uint8_t m_opacity = 255;

 private:
  // The end point from the pointer's offset, kept to an axis or a diagonal with Shift.
  void SetEnd(cPoint pointer, bool constrain);
  // The client point on the canvas, snapped unless Ctrl is in the keys.
  cPoint MapAndSnap(const cPoint& client, std::uint32_t keys) const;
};

// The preset chosen in the library: its gradation with the tool's own type.
void SetGradationFillPreset(cGradationFillTool& tool, const Painter::cGradationFill& preset);

// The shared paint colour: the foreground, or the quick mask's while it is on.
std::uint32_t CurrentPaintColor(const cMvDoc& document);

void InstallFillTools();
