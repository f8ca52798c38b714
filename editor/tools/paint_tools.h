#pragma once
// The painting tools: brush (free hand, line, curve), eraser, clone brush,
// enhance, restore, spray and stock shapes. Each paints into the document's
// stroke picture while the button is held and hands the stroke to the
// document on release as one undo step. Platform-free: what they need of the
// main frame (pen state, the eraser's brush, tool selection, floating panels,
// snapping, capture) comes through cPaintToolHooks.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "document/image_brush.h"
#include "document/shape.h"
#include "editor/tools/tool.h"
#include "editor/tools/tool_registry.h"

namespace Morlaven {
class cMvPicture;
}

class cBrushTool;

// The pen record's spare bytes hold the eraser end and the moves counted
// without a tablet packet.
bool PenEraser(const Morlaven::cPenRecord& pen);
void SetPenEraser(Morlaven::cPenRecord& pen, bool on);
std::int32_t PenMissedMoves(const Morlaven::cPenRecord& pen);
void SetPenMissedMoves(Morlaven::cPenRecord& pen, std::int32_t count);

// What the painting tools ask of the main frame; every hook may be empty.
struct cPaintToolHooks {
  Morlaven::cPenRecord* pen = nullptr;       // the frame's pen state
  cBrushTool* eraseTool = nullptr;           // whose brush the pen's eraser end uses
  cBrushTool* brushTool = nullptr;           // blend mode and colour of spray and shape
  std::function<void(std::int32_t id)> selectTool;
  std::function<void(bool opaque)> setFloatingPanelsOpaque;
  std::function<void(std::int32_t delta)> adjustBrushValue;
  // Canvas point snapping of the view.
  std::function<void(cPoint& point)> snapPoint;
  // Mouse capture for the tool's view window (its drag record's owner).
  std::function<void(cTool& tool, bool capture)> capture;
  std::int32_t gridSize = 100;
  std::int32_t gridDivision = 10;
};
cPaintToolHooks& PaintToolHooks();

// Message flags of the mouse handlers.
constexpr std::uint32_t kMouseShift = 0x4, kMouseControl = 0x8;

// Brush spacing: size x size factor x spacing percent / 100, at least 1.
std::int32_t BrushSpacing(const Morlaven::cImageBrush& brush);

// What a painting tool's overlay shows, in client pixels.
struct cPaintOverlay {
  bool outline = false;  // the brush outline: an ellipse filling outlineRect
  cRect outlineRect;
  std::uint32_t outlineColor = 0;
  std::vector<cPointF> line;  // the line or curve preview through pixel centres
  std::uint32_t lineColor = 0;
  bool marker = false;  // the clone source's XOR plus, centred at markerAt
  cPoint markerAt;
};
// The canvas rectangle of a brush outline of that size centred on a point.
cRect BrushOutlineAround(cPoint at, std::int32_t size);
// A canvas point to the client area without rounding.
cPointF CanvasToClientF(const cCoordMapping& mapping, cPointF canvas);
// The clone source's plus drawn with XOR straight onto the view's window.
void DrawCloneMarkerOnView(cToolView& view, cPoint clientCentre);

class cBrushTool : public cDrawTool, public cToolFrameHooks {
 public:
  static constexpr std::int32_t kCursorBrush = 1397, kCursorCurve = 1506, kCursorLine = 1678,
                                kCursorLocked = 1684;
  cBrushTool();
  ~cBrushTool() override;

  void Activate() override;
  void DrawObject(Painter::cCanvas& target, Morlaven::cMvObject& object) override;
  bool OnLButtonDown(std::uint32_t keys, cPoint& point) override;
  bool OnMouseMove(std::uint32_t keys, cPoint& point) override;
  bool OnLButtonUp(std::uint32_t keys, cPoint& point) override;
  bool OnSetCursor(void* window, std::uint32_t hitTest, std::uint32_t message) override;
  bool OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
  bool OnKeyUp(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
  void PaintLine(cPoint from, cPoint to, bool includeStart) override;
  void GetDabRect(cRect& out, cPoint point) override;
  virtual Morlaven::cMvPicture* GetPaintTarget();
  virtual void PaintSegment(cPointF& last, cPointF from, cPoint to, bool includeStart);
  // The overlay for the view's mapping; the brush outline's canvas rectangle
  // becomes the outline rectangle (invalidated when the pointer moves on).
  virtual cPaintOverlay Overlay(const cCoordMapping& mapping);
  void DrawOverlay(void* deviceContext, const cCoordMapping& mapping) override;
  // The overlay as DrawOverlay draws it has a ring, a line or a marker.
  bool DrawsOverView() override;

  // The frame's colour, blend mode and brush shape.
  bool GetToolColor(bool stroke, std::uint32_t& argb) const override;
  void SetToolColor(std::uint32_t argb, bool stroke) override;
  void SetBlendMode(std::int32_t mode) override { blendMode = mode; }
  bool GetBrushShape(std::int32_t& size, std::int32_t& softness) const override;
  void SetBrushShape(std::int32_t size, std::int32_t softness) override;

  Morlaven::cImageBrush& Brush() { return m_brush; }
  // The tips are made opaque: the colour's alpha is the stroke's opacity, given
  // once at the commit, so overlapping dabs never pass it.
  bool RebuildTips();
  // The brush a free-hand dab uses now: the eraser's while the pen's eraser end is down.
  Morlaven::cImageBrush& ActiveBrush();
  std::int32_t drawingMode = 0;  // 0 draw, 1 line, 2 curve
  std::int32_t blendMode = 0;
  std::int32_t GetCurveState() const { return m_curveState; }
  const cRect& StrokeRect() const { return m_strokeRect; }

 protected:
  bool PenErasing() const;
  // Canvas point of a client point, snapped unless Ctrl is in the flags.
  cPoint ToCanvas(const cPoint& client, std::uint32_t keys, bool snap);
  void BeginDrag(cPoint point);
  void EndDrag();
  // Commit blend of the eraser: Normal where no transparency can be lowered.
  std::int32_t EraseBlendMode();
  void Update(std::uint32_t hints, bool fromThisView);
  const char16_t* Text(std::int32_t id);
  void DrawTargetWithStroke(Painter::cCanvas& target, Morlaven::cMvObject& object, std::int32_t blend,
                            std::uint8_t opacity);
  void UpdateLinePreview(cPoint point);
  void PaintCurveOrLine(bool includeStart);

  std::int32_t m_axisLock = 0;
  bool m_markDirty = true;
  cRect m_strokeRect;
  cRect m_outlineRect;
  Morlaven::cImageBrush m_brush;
  std::int32_t m_curveState = 0;
  bool m_continue = false;
  cPoint m_curve[4];
  cRect m_lineExtent;
};

class cEraseTool : public cBrushTool {
 public:
  static constexpr std::int32_t kCursorEraser = 1608;
  cEraseTool();
  void DrawObject(Painter::cCanvas& target, Morlaven::cMvObject& object) override;
  bool OnLButtonUp(std::uint32_t keys, cPoint& point) override;
  bool OnSetCursor(void* window, std::uint32_t hitTest, std::uint32_t message) override;
};

class cCloneBrushTool : public cBrushTool {
 public:
  cCloneBrushTool();
  bool OnLButtonDown(std::uint32_t keys, cPoint& point) override;
  bool OnMouseMove(std::uint32_t keys, cPoint& point) override;
  bool OnLButtonUp(std::uint32_t keys, cPoint& point) override;
  bool OnSetCursor(void* window, std::uint32_t hitTest, std::uint32_t message) override;
  bool OnSysKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
  bool OnSysKeyUp(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
  void PaintSegment(cPointF& last, cPointF from, cPoint to, bool includeStart) override;
  cPaintOverlay Overlay(const cCoordMapping& mapping) override;

  std::int32_t GetSourceState() const { return m_sourceState; }
  cPoint GetOffset() const { return m_offset; }
  cPoint GetSourcePoint() const { return m_source; }
  // Where the marker stands in canvas pixels.
  cPoint MarkerPosition() const;
  // The XOR plus in view pixels around the marker; drawn by the view side.
  std::function<void(cPoint clientCentre)> drawMarker;
  // The options page's advanced mode, kept in the settings.
  bool advanced = false;

 private:
  void DrawSourceMarker();
  std::int32_t m_sourceState = 0;
  bool m_painting = false;
  bool m_hasSource = false;
  cPoint m_source;
  cPoint m_offset;
  cPoint m_margin{4, 4};
  Painter::cPicture m_sourceCopy;
};

class cEnhanceTool : public cBrushTool {
 public:
  cEnhanceTool();
  void Activate() override;
  void Deactivate() override;
  void DrawObject(Painter::cCanvas& target, Morlaven::cMvObject& object) override;
  bool OnLButtonUp(std::uint32_t keys, cPoint& point) override;
  bool OnSetCursor(void* window, std::uint32_t hitTest, std::uint32_t message) override;
  void OnDocumentChanged(const void* sender, std::uint32_t hints, void* detail) override;
  Morlaven::cMvPicture* GetPaintTarget() override;
  void PaintSegment(cPointF& last, cPointF from, cPoint to, bool includeStart) override;
  void PrepareSourcePicture();
  std::int32_t mode = 3;
};

class cRestoreTool : public cBrushTool {
 public:
  cRestoreTool();
  void Activate() override;
  void DrawObject(Painter::cCanvas& target, Morlaven::cMvObject& object) override;
  bool OnLButtonUp(std::uint32_t keys, cPoint& point) override;
  bool OnSetCursor(void* window, std::uint32_t hitTest, std::uint32_t message) override;
  Morlaven::cMvPicture* GetPaintTarget() override;
  void PaintSegment(cPointF& last, cPointF from, cPoint to, bool includeStart) override;
  // The median window's radius for a brush size.
  static std::int32_t MedianRadius(std::int32_t size) { return std::min(size / 2, 16); }
  std::int32_t mode = 0;  // 0 red eye, 1 scratch
};

// The brush the brush options refer to with that tool current: a brush-type
// tool's own (the eraser's for the brush tool while the pen's eraser end is
// down), the brush tool's for any other tool; null without a brush tool.
Morlaven::cImageBrush* CurrentToolBrush(cTool* current);

// Default values of the brush-type tools the main frame sets after construction.
void SetupRetouchBrush(Morlaven::cImageBrush& brush);

class cSprayTool : public cDrawTool, public cToolFrameHooks {
 public:
  bool GetToolColor(bool, std::uint32_t& argb) const override {
    argb = spray.color;
    return true;
  }
  void SetToolColor(std::uint32_t argb, bool) override { spray.color = argb; }
  bool GetBrushShape(std::int32_t& size, std::int32_t& softness) const override {
    size = spray.size;
    softness = spray.softness;
    return true;
  }
  void SetBrushShape(std::int32_t size, std::int32_t softness) override {
    spray.size = size;
    spray.softness = softness;
  }
  static constexpr std::uint32_t kSprayTimer = 55;
  static constexpr std::int32_t kCursorSpray = 1864;
  void Activate() override;
  void DrawObject(Painter::cCanvas& target, Morlaven::cMvObject& object) override;
  bool OnLButtonDown(std::uint32_t keys, cPoint& point) override;
  bool OnMouseMove(std::uint32_t keys, cPoint& point) override;
  bool OnLButtonUp(std::uint32_t keys, cPoint& point) override;
  bool OnSetCursor(void* window, std::uint32_t hitTest, std::uint32_t message) override;
  bool OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
  bool OnTimer(std::uint32_t id) override;
  void PaintLine(cPoint from, cPoint to, bool includeStart) override;
  void GetDabRect(cRect& out, cPoint point) override;
  // The circle of the spray size around the pointer in the brush tool's colour.
  cPaintOverlay Overlay(const cCoordMapping& mapping) const;
  void DrawOverlay(void* deviceContext, const cCoordMapping& mapping) override;
  void BeginSpray(cPoint point);
  void CommitSpray(cPoint point);
  void SprayLine(Painter::cPicture& stroke, cPoint from, cPoint to);

  Morlaven::cSprayDab spray{0xFF000000u, 10, 1, 0};
  const cRect& StrokeRect() const { return m_strokeRect; }

 private:
  std::int32_t m_axisLock = 0;
  cRect m_strokeRect;
  cRect m_outlineRect;
};

class cShapeTool : public cDrawTool, public cToolFrameHooks {
 public:
  bool GetToolColor(bool stroke, std::uint32_t& argb) const override {
    argb = stroke ? shapeTemplate.stroke.color : shapeTemplate.fill.color;
    return true;
  }
  void SetToolColor(std::uint32_t argb, bool stroke) override {
    (stroke ? shapeTemplate.stroke.color : shapeTemplate.fill.color) = argb;
  }
  void SetBlendMode(std::int32_t mode) override { shapeTemplate.blendMode = mode; }
  static constexpr std::int32_t kCursorRect = 1783, kCursorCircle = 1449;
  cShapeTool();
  void Activate() override;
  void DrawObject(Painter::cCanvas& target, Morlaven::cMvObject& object) override;
  bool OnLButtonDown(std::uint32_t keys, cPoint& point) override;
  bool OnMouseMove(std::uint32_t keys, cPoint& point) override;
  bool OnLButtonUp(std::uint32_t keys, cPoint& point) override;
  bool OnSetCursor(void* window, std::uint32_t hitTest, std::uint32_t message) override;
  bool OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
  bool OnKeyUp(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
  void PaintLine(cPoint from, cPoint to, bool includeStart) override;
  void GetDabRect(cRect& out, cPoint point) override { out = {point.x, point.y, point.x, point.y}; }
  // The box of a drag from start to point: Shift squares, Ctrl centres.
  static void DragBox(cPoint start, cPoint point, bool shift, bool control, cPoint& from, cPoint& to);

  Morlaven::cMvStockShape shapeTemplate;
  bool objectMode = true;
  std::int32_t polygonSides = 3;
  std::int32_t starPoints = 5;

 private:
  void RenderBox(bool shift, bool control);
  cRect m_strokeRect;
  cRect m_shapeRect;
};

// One tablet packet into the pen record: pen in use, no missed moves, the
// pressure as normal pressure / (maximum + 1), or / 1024 when the device gave
// no maximum, at most 1.0; the eraser end from the status's invert bit. A
// change of pen end re-selects the brush tool while it is current. True when
// the pen end changed.
constexpr std::uint32_t kTabletInvert = 0x10;
bool ApplyTabletPacket(Morlaven::cPenRecord& pen, std::uint32_t status, std::uint32_t normalPressure,
                       std::int64_t maxPressure);
