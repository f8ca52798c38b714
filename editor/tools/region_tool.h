#pragma once
// The region tool: builds the document's region from a rectangle, an ellipse,
// a lasso, a polygon, a colour click or a colour/alpha range, combined with the
// region there by a mode; moves the outline or lifts and drags the region's
// content. Every change of the region is one undo entry (arrow-key outline
// steps excepted). Platform-free but for the overlay drawing.
#include <cstdint>
#include <functional>
#include <vector>

#include "editor/tools/tool.h"
#include "editor/tools/tool_registry.h"
#include "editor/tools/tool_settings.h"
#include "foundation/rect.h"
#include "raster/region_mask.h"

namespace Painter {
class cPicture;
class cChannel;
}  // namespace Painter

// The largest |dR| + |dG| + |dB| between the pixel at the clipped start and every
// pixel of the line walk to the clipped end; 0 for a line wholly outside.
std::int32_t MaxColorDistanceAlongLine(const Painter::cPicture& picture, cPoint from, cPoint to);
// Each byte becomes floor(floor((B + G + R) / 3) * A / 255) of its pixel; the
// channel is made at the picture's size when it has no data.
void MakeBrightnessChannel(const Painter::cPicture& picture, Painter::cChannel& channel);

// The pages the region tool refreshes, filled by the panel and batch code; an
// empty hook is a page not there yet.
struct cRegionToolHooks {
  std::function<void(std::int32_t mode)> setSelectionMode;  // the region page's mode buttons
  std::function<void()> updateSelectionButtons;             // the region page's buttons
  std::function<void()> updateToolPanel;                    // the tool panel and the attribute bar's layout
  std::function<void()> updateBatchSections;                // the batch panel's feature sections
  std::function<void()> updateInfo;                         // the region information page
};
cRegionToolHooks& RegionToolHooks();

class cRegionTool : public cTool, public cToolFrameHooks {
 public:
  enum Shape : std::int32_t { Auto = 0, Rectangle = 1, Circular = 2, Lasso = 3, Polygon = 4, ColorRange = 5, AlphaRange = 6 };
  enum Mode : std::int32_t { Select = 1, MoveOutline = 2, Add = 3, Subtract = 4, Intersect = 5 };
  static constexpr std::int32_t kCursorClose = 1734, kCursorRegion = 1791, kCursorAdd = 1792,
                                kCursorSubtract = 1802, kSystemSizeAll = 32646;

  ~cRegionTool() override = default;
  // The polygonal shape says on the status bar how it works and how the free-form
  // lasso is reached: L brings the polygon back by default, and a drag with it gives
  // one point.
  void Activate() override;
  void Deactivate() override;
  void DrawOverlay(void* deviceContext, const cCoordMapping& mapping) override;
  bool OnLButtonDown(std::uint32_t keys, cPoint& point) override;
  bool OnMouseMove(std::uint32_t keys, cPoint& point) override;
  bool OnLButtonUp(std::uint32_t keys, cPoint& point) override;
  bool OnSetCursor(void* window, std::uint32_t hitTest, std::uint32_t message) override;
  bool OnSysKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
  bool OnSysKeyUp(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
  bool OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
  bool OnKeyUp(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
  std::int32_t GetCommandId() const override;

  bool ShowsRegionOutline() const;
  void UpdateCursor();
  void UpdateRubberBand();
  bool HitFirstPolygonPoint(cPoint viewPoint) const;
  // True when it told the views (the region changed).
  bool ApplyRegion();
  // ApplyRegion with the shape (the option pages' colour range), between drags only.
  void ApplyShape(std::int32_t shape);

  // cToolFrameHooks: the stroke colour of the region.
  bool GetToolColor(bool stroke, std::uint32_t& argb) const override;
  void SetToolColor(std::uint32_t argb, bool stroke) override;

  // The "Region" sub-block of the Tool block: shape (the switch's sub-mode),
  // tolerances, range colour, modify value, stroke and fill colours and the
  // outline switches. Softness and the memories are not kept.
  void ReadSettings(const ToolSettings::Node& toolBlock);
  void WriteSettings(ToolSettings::Node& toolBlock) const;

  // The shape kind in force: the tool switch's sub-mode unless a caller set its own.
  std::int32_t GetShape() const;
  void SetShape(std::int32_t shape) { m_shapeOverride = shape; }
  std::int32_t GetShapeOverride() const { return m_shapeOverride; }
  std::int32_t m_combineMode = Select;
  std::int32_t m_chosenMode = Select;
  std::int32_t m_tolerance = 8;
  std::uint32_t m_rangeColor = 0xFF000000u;
  std::int32_t m_colorTolerance = 8;
  std::int32_t m_softness = 0;
  std::int32_t m_modifyValue = 1;
  std::uint32_t m_strokeColor = 0xFF000000u, m_fillColor = 0xFFFFFFFFu;
  bool m_selectionAnimation = true;
  bool m_selectionVisible = true;
  cRect m_band;
  cRect m_invalid;
  std::int32_t m_constrain = 0;
  bool m_centred = false;
  cPoint m_outlineStart;
  std::vector<cPoint> m_points;
  bool m_contentDragging = false;

 private:
  cPoint ToCanvas(std::uint32_t keys, const cPoint& client) const;
  cPoint Clamped(cPoint p) const;
  bool KeyDown(std::int32_t key) const { return GetToolHost().IsKeyDown(key); }
  void InvalidateCanvas(cRect r, std::int32_t margin);
  void UpdateViews();
  void CommonKeyEnd();
  bool HandleKey(std::uint32_t key, bool down);
  void ArrowStep(cPoint step);
  void StartDrag(cPoint p);
  void EndDrag();
  friend class cRegionPageRefresh;
  std::int32_t m_shownMode = Select;
  std::int32_t m_shapeOverride = -1;
  std::int32_t m_activeShape = Rectangle;
  // The wand's canvas-sized channel, all 0 between clicks: under Wine a fresh one (6 MB on
  // a 3000 x 2000 picture) cost 40 to 100 ms of first-touched pages at every click, the
  // flood itself well under a millisecond. Dropped when the tool is left.
  Painter::cRegionMask m_floodChannel;
};

// Takes (or gives back) the mouse for the tool's view window; nothing natively.
void CaptureRegionMouse(cToolView* view, bool capture);

// Registers the region tool's maker with the frame.
void InstallRegionTool();
