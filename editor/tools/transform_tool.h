#pragma once
// The transform tool: moves, scales, turns and skews the document's floating
// picture with a transform box, shows it live over its object, keeps the region
// outline in step and, on leaving, bakes the transformation into the floating
// picture. A lift the tool makes itself (at activation or at a press inside the
// box) is recorded together with the transformation as one "Transform".
#include <cstdint>

#include "editor/tools/tool.h"
#include "editor/tools/transform_box.h"

class cTransformTool : public cTool {
 public:
  static constexpr std::uint32_t kBoxFlags = 0x1AB;
  static constexpr std::uint32_t kBoxColor = 0xFF000000u;

  cTransformTool();
  ~cTransformTool() override = default;

  void Activate() override;
  void Deactivate() override;
  void DrawObject(Painter::cCanvas& target, Morlaven::cMvObject& object) override;
  void DrawOverlay(void* deviceContext, const cCoordMapping& mapping) override;
  bool OnLButtonDown(std::uint32_t keys, cPoint& point) override;
  bool OnMouseMove(std::uint32_t keys, cPoint& point) override;
  bool OnLButtonUp(std::uint32_t keys, cPoint& point) override;
  bool OnSetCursor(void* window, std::uint32_t hitTest, std::uint32_t message) override;
  bool OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
  std::int32_t GetCommandId() const override;
  // The tool the switch left for this one; the select tool when there was none.
  std::int32_t GetReturnToolId() const override;
  // Leaving mid-way (a tool switch, Undo): the transformation so far is baked
  // and recorded with the lift it belongs to.
  bool CommitObjectDrag() override;

  // Bakes the mapping into the floating picture (bilinear), trimmed to its
  // content, and records a held lift as "Transform".
  void CommitTransform();
  // Floating picture pixels to canvas pixels: its size stretched onto the live
  // box's rectangle, then through the box's matrix.
  cMatrix3 FloatingMapping() const;

  const cTransformBox& LiveBox() const { return m_box; }
  const cTransformBox& BoxCopy() const { return m_copy; }
  std::int32_t GetHitKind() const { return m_hitKind; }
  static cPoint HandleMetric();

 private:
  void PlaceBox();
  // The box over a floating picture at (x, y) of w x h, unturned and unscaled.
  void SetBoxOver(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h);
  cRect BoxBounds() const;
  void InvalidateBox(const cRect& bounds, bool scene);
  // The region follows the floating picture through the mapping.
  void RederiveRegion();
  // Copies the canvas area into the floating picture; with cut the paint target's
  // area is cleared in a copy that takes its place. The action is kept pending.
  void LiftArea(const cRect& area, bool cut);
  void RecordPending();
  void EndDrag();

  cTransformBox m_copy;
  cTransformBox m_box;
  std::int32_t m_constraint = 0;
  std::int32_t m_hitKind = 0;
};

// Registers the transform tool's maker with the frame.
void InstallTransformTool();
