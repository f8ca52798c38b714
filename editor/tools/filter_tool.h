#pragma once
// The on-canvas filter tools: while the filter list is the current tool, a drag
// on the canvas sets the parameters of the chosen filter (blur radii, centres,
// angles) in the shared instance its dialog edits, and the canvas shows the
// list's preview in place of the edited object. cFilterTool hands the mouse and
// the overlay to the sub-tool of the list's current filter. Platform-free but
// for the overlay drawing.
#include <array>
#include <cstdint>
#include <string>

#include "editor/tools/filter_tool_site.h"
#include "editor/tools/tool.h"
#include "foundation/rect.h"

namespace Morlaven {
class cFilter;
class cMvGraphic;
}  // namespace Morlaven

// The factory indexes with on-canvas handles.
namespace FilterToolIndex {
constexpr std::int32_t kBoxBlur = 2, kGaussianBlur = 3, kZoomBlur = 37, kMotionBlur = 38, kRadialBlur = 39,
                       kPinch = 48, kTwirl = 49, kMiniature = 51;
// The list's index when no filter is chosen.
constexpr std::int32_t kNone = 68;
}

// What a sub-tool's overlay shows, in canvas coordinates.
struct cFilterOverlayShape {
  struct cLine {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  };
  struct cCircle {
    double x = 0, y = 0, radius = 0;
  };
  std::int32_t lineCount = 0;
  std::array<cLine, 3> lines{};
  std::int32_t circleCount = 0;
  std::array<cCircle, 2> circles{};
  // The label's text (empty for none), drawn at the current point mapped to
  // client coordinates plus (10, -15).
  std::u16string label;
  cPoint labelAt;
};

// The frame the zoom blur, radial blur and miniature centres are measured in:
// the region's bounds, else the edit target's transformed bounds when it is a
// graphic, else the canvas (isCanvas).
struct cCentreFrame {
  cRect bounds;
  bool isCanvas = true;
};
cCentreFrame FilterCentreFrame(cMvDoc& document);
// The point as whole percent of the canvas (truncated), back to canvas pixels
// (rounded), then whole percent of the frame, rounded (truncated when truncate).
cPoint FilterCentrePercent(cPoint point, cPoint canvas, const cRect& frame, bool truncate);
// The direction of v in whole degrees, 180 added when negative (0..180).
std::int32_t FilterDragAngle(double vx, double vy);

// One sub-tool: the common drag pattern over the sub-tool's update.
class cFilterSubTool : public cTool {
 public:
  explicit cFilterSubTool(std::int32_t index, bool updateOnRelease);
  void Deactivate() override { m_dragging = 0; }
  bool OnLButtonDown(std::uint32_t keys, cPoint& point) override;
  bool OnMouseMove(std::uint32_t keys, cPoint& point) override;
  bool OnLButtonUp(std::uint32_t keys, cPoint& point) override;
  void DrawOverlay(void* deviceContext, const cCoordMapping& mapping) override;

  // Writes the parameters, refreshes the dialog and repaints the union of the
  // old and the new overlay area. False (nothing done) without a view, a
  // document, a site or a filter of the expected class.
  bool Update();
  // The overlay while dragging; false when the sub-tool shows none now.
  virtual bool GetOverlay(cFilterOverlayShape& shape) { return false; }

  std::int32_t GetIndex() const { return m_index; }
  bool IsDragging() const { return m_dragging != 0; }
  cPoint GetStartPoint() const { return m_start; }
  cPoint GetCurrentPoint() const { return m_current; }
  const cRect& GetRepaintedArea() const { return m_area; }

 protected:
  // Writes the filter's parameters from the drag; false without the filter.
  virtual bool WriteParameters() = 0;
  // The canvas area the sub-tool repaints (overlay or affected square).
  virtual cRect OverlayArea();
  Morlaven::cFilter* SharedFilter() const;
  cPoint CanvasSize() const;
  double DragLength() const;

  std::int32_t m_index;
  bool m_updateOnRelease;
  std::uint8_t m_dragging = 0;
  cPoint m_start;
  cPoint m_current;
  std::uint8_t m_moved = 0;
  cRect m_area;
};

class cBoxBlurFilterTool : public cFilterSubTool {
 public:
  cBoxBlurFilterTool() : cFilterSubTool(FilterToolIndex::kBoxBlur, true) {}
  bool GetOverlay(cFilterOverlayShape& shape) override;

 protected:
  bool WriteParameters() override;
};

class cGaussianBlurFilterTool : public cFilterSubTool {
 public:
  cGaussianBlurFilterTool() : cFilterSubTool(FilterToolIndex::kGaussianBlur, true) {}
  bool GetOverlay(cFilterOverlayShape& shape) override;

 protected:
  bool WriteParameters() override;
};

class cMotionBlurFilterTool : public cFilterSubTool {
 public:
  cMotionBlurFilterTool() : cFilterSubTool(FilterToolIndex::kMotionBlur, true) {}
  bool GetOverlay(cFilterOverlayShape& shape) override;
  // The centre the angle and distance are measured from.
  cPoint MotionCentre();

 protected:
  bool WriteParameters() override;
};

class cZoomBlurFilterTool : public cFilterSubTool {
 public:
  cZoomBlurFilterTool() : cFilterSubTool(FilterToolIndex::kZoomBlur, true) {}
  bool GetOverlay(cFilterOverlayShape& shape) override;

 protected:
  bool WriteParameters() override;
};

class cRadialBlurFilterTool : public cFilterSubTool {
 public:
  cRadialBlurFilterTool() : cFilterSubTool(FilterToolIndex::kRadialBlur, false) {}

 protected:
  bool WriteParameters() override;
};

class cPinchFilterTool : public cFilterSubTool {
 public:
  cPinchFilterTool() : cFilterSubTool(FilterToolIndex::kPinch, true) {}

 protected:
  bool WriteParameters() override;
  cRect OverlayArea() override;
};

class cTwirlFilterTool : public cFilterSubTool {
 public:
  cTwirlFilterTool() : cFilterSubTool(FilterToolIndex::kTwirl, false) {}

 protected:
  bool WriteParameters() override;
  cRect OverlayArea() override;
};

class cMiniatureFilterTool : public cFilterSubTool {
 public:
  cMiniatureFilterTool() : cFilterSubTool(FilterToolIndex::kMiniature, true) {}
  bool GetOverlay(cFilterOverlayShape& shape) override;

 protected:
  bool WriteParameters() override;
};

class cFilterTool : public cTool {
 public:
  cFilterTool() = default;
  ~cFilterTool() override = default;
  std::int32_t GetCommandId() const override;
  void SetView(cToolView* view) override;
  void SetDocument(cMvDoc* document) override;
  void Deactivate() override;
  void DrawObject(Painter::cCanvas& target, Morlaven::cMvObject& object) override;
  // The shown preview laid straight over the clip (every pixel of it written):
  // the render then skips its clear.
  bool DrawObjectOverZeros(Painter::cCanvas& target, Morlaven::cMvObject& object) override;
  void DrawOverlay(void* deviceContext, const cCoordMapping& mapping) override;
  bool OnLButtonDown(std::uint32_t keys, cPoint& point) override;
  bool OnMouseMove(std::uint32_t keys, cPoint& point) override;
  bool OnLButtonUp(std::uint32_t keys, cPoint& point) override;
  bool OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
  void OnDocumentChanged(const void* sender, std::uint32_t hints, void* detail) override;

  // The sub-tool of the list's current filter; null for a filter without handles.
  cFilterSubTool* CurrentSubTool();
  cFilterSubTool* SubToolFor(std::int32_t index);

 private:
  // The work picture and the shown result of a previewed graphic laid onto the
  // target (over zeros: BlendOverZeros, every pixel of the clip written); false,
  // with nothing written, when the object is not shown so or, over zeros, when
  // the lay cannot cover the clip.
  bool LayShownPreview(Painter::cCanvas& target, Morlaven::cMvObject& object, bool overZeros);
  // The background's preview: copied, as the background itself is, over its own pixels;
  // false over zeros or while nothing is shown.
  bool LayBackgroundPreview(Painter::cCanvas& target, Morlaven::cMvObject& object, bool overZeros);

  cMotionBlurFilterTool m_motion;
  cZoomBlurFilterTool m_zoom;
  cRadialBlurFilterTool m_radial;
  cBoxBlurFilterTool m_box;
  cGaussianBlurFilterTool m_gaussian;
  cPinchFilterTool m_pinch;
  cTwirlFilterTool m_twirl;
  cMiniatureFilterTool m_miniature;
};

// Registers the filter tool's maker (ToolKind::Filter).
void InstallFilterTool();
