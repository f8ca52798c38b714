#pragma once
// The crop tool: a rectangle drawn and adjusted on the canvas with a transform
// box (a pure translation), the canvas outside it shaded, a white frame and the
// thirds inside, an optional kept ratio; Enter, a double click inside or the
// menu crops. The batch crop tool is the same rectangle stored in the batch
// job instead of applied. Platform-free but for the overlay, the pop-up menu
// and snapping.
#include <cstdint>
#include <functional>

#include "editor/tools/tool.h"
#include "editor/tools/tool_registry.h"
#include "editor/tools/transform_box.h"
#include "foundation/rect.h"
#include "resources/resource_ids.h"

namespace Painter {
class cPicture;
}

class cCropTool;

// What the crop tool reaches outside itself: its option page and the settings.
// The page and the program fill these; an empty hook does nothing, and without
// an apply hook the document crops itself and the box is reset.
struct cCropToolHooks {
  std::function<void(const cRect& crop)> updateValues;  // the page's number boxes
  std::function<void(cPoint canvas)> setRanges;         // their ranges for a canvas size
  std::function<void(cCropTool& tool)> applyCrop;       // the page's crop
  std::function<std::uint32_t()> shadeColor;            // "CropColor" (0xAARRGGBB)
  std::function<std::uint8_t()> shadeOpacity;           // "CropOpacity"
};
cCropToolHooks& CropToolHooks();

// The batch job's crop area and its panel, filled by the batch frame; tests
// put a double in its place. Without one the batch crop tool keeps its own
// rectangle only.
class cBatchCropJob {
 public:
  virtual ~cBatchCropJob() = default;
  virtual cRect GetCropRect() const = 0;
  virtual void SetCropRect(const cRect& rect) = 0;
  // The batch crop panel shows the rectangle; its number boxes take the ranges.
  virtual void ShowCropRect(const cRect& rect) {}
  virtual void SetRanges(cPoint canvas) {}
};
void SetBatchCropJob(cBatchCropJob* job);
cBatchCropJob* GetBatchCropJob();

// The crop tool's own cursor (the pointer away from the box's handles).
constexpr std::int32_t kCursorCrop = IDR_CURSOR_CROP;

// The program's menu items of the crop tool.
constexpr std::int32_t kCropMenuReset = 41110, kCropMenuCrop = 41293, kCropMenuDuplicate = 41299;

class cCropTool : public cTool, public cToolFrameHooks {
 public:
  static constexpr std::uint32_t kBoxFlags = cTransformBox::kFlagInside | cTransformBox::kFlagBand |
                                             cTransformBox::kFlagResize | cTransformBox::kFlagEdgeBands;
  static constexpr std::uint32_t kFrameColor = 0xFFFFFFFFu, kThirdsColor = 0xFF888888u, kBoxColor = 0xFF999999u;

  cCropTool();
  ~cCropTool() override = default;

  void Activate() override;
  void Deactivate() override;
  void DrawInScene(Painter::cPicture& buffer, const cRect& rect) override;
  void DrawOverlay(void* deviceContext, const cCoordMapping& mapping) override;
  bool OnLButtonDown(std::uint32_t keys, cPoint& point) override;
  bool OnMouseMove(std::uint32_t keys, cPoint& point) override;
  bool OnLButtonUp(std::uint32_t keys, cPoint& point) override;
  bool OnLButtonDblClk(std::uint32_t keys, cPoint& point) override;
  bool OnSetCursor(void* window, std::uint32_t hitTest, std::uint32_t message) override;
  bool OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
  bool OnContextMenu(void* window, cPoint screenPoint) override;
  std::int32_t GetCommandId() const override { return 1209; }
  virtual void OnCropRectChanged();

  // The box's bounds clamped into the canvas; empty (all zero) when they miss it.
  cRect GetCropRect() const;
  // The box's own bounds (they may reach past the canvas).
  cRect GetBoxBounds() const;
  void SetCropRect(const cRect& rect);
  // Crops the document to the rectangle (the page's apply, else the document).
  void ApplyCrop();
  // cToolFrameHooks: leaving the crop tool empties the rectangle.
  void ResetCropRect() override;

  // The option page's choices: orientation 0 landscape, 1 portrait; ratio (0, 0)
  // free, (-1, -1) the canvas's own, else fixed.
  std::int32_t m_orientation = 0;
  cPoint m_fixedRatio{0, 0};
  std::uint32_t m_shadeColor = 0xFF808080u;
  cTransformBox m_box;
  cTransformBox m_boxCopy;
  std::int32_t m_constraint = 0;
  std::int32_t m_kind = 0;
  cPoint m_ratio{0, 0};

 protected:
  // Opens the pop-up menu of the items at the screen point, owned by the main window.
  virtual void PopUpMenu(const std::int32_t* items, std::int32_t count, cPoint screenPoint);
  cPoint CanvasSize() const;
  // The menu's place for a keyboard request (-1, -1): the centre of the newest
  // selected object or of the view, on the screen.
  cPoint MenuPoint(cPoint screenPoint, bool objectCentre) const;
  void InvalidateBox(const cTransformBox& box);
  void InvalidateCanvas();

 private:
  cPoint ToScene(std::uint32_t keys, const cPoint& client) const;
  void EndDrag();
};

class cBatchCropTool : public cCropTool {
 public:
  void Activate() override;
  bool OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
  bool OnContextMenu(void* window, cPoint screenPoint) override;
  std::int32_t GetCommandId() const override { return 33253; }
  void OnCropRectChanged() override;
};

// The scene view's snap of a canvas point; unchanged natively and for other views.
cPoint SnapCropPoint(cToolView* view, cPoint point);
// Takes (or gives back) the mouse for the tool's view window; nothing natively.
void CaptureCropMouse(cToolView* view, bool capture);

// Registers the crop and batch crop tools' makers with the frame.
void InstallCropTools();
