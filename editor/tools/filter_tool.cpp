/*
 * Lets a filter be set by dragging on the canvas and shows its preview in the layer's place.
 * cFilterTool passes the mouse to the sub-tool for the filter index the site reports. The sub-tool
 * maps the point to the canvas, and Update writes the drag into the shared filter, refreshes the
 * dialog and invalidates the overlay; the release restarts the preview. DrawObject then lays the
 * preview instead of the edited layer's own pixels. All of this goes through g_site: without a
 * site no sub-tool is current and layers are drawn in the ordinary way.
 */
#include "editor/tools/filter_tool.h"

#include <algorithm>
#include <cmath>

#include "document/picture_object.h"
#include "editor/doc.h"
#include "editor/doc_host.h"
#include "editor/tools/tool_registry.h"
#include "filters/blur_filters.h"
#include "filters/path_blur_filters.h"
#include "filters/sketch_filters.h"
#include "filters/transform_filters.h"
#include "foundation/text_table.h"
#include "foundation/wide_string.h"
#include "raster/canvas.h"
#include "raster/picture.h"
#include "resources/resource_ids.h"

namespace {

// Not owned here. Whoever sets it must set null before the site is destroyed, since later events
// and paints go through this pointer.
cFilterToolSite* g_site = nullptr;

constexpr double kPi = 3.14159265358979323846;

// Whole-number division of a by b rounded to the nearest, halves away from zero.
std::int32_t RoundDiv(std::int64_t a, std::int64_t b) {
  // Dividing by zero in doubles would give an infinity or a NaN, for which lround has no defined
  // result.
  if (b == 0) return 0;
  return std::int32_t(std::lround(double(a) / double(b)));
}

// The label's text from a language-table format.
std::u16string Label(std::int32_t textId, std::int32_t a, std::int32_t b = 0, std::int32_t c = 0) {
  Container::cWideString text;
  text.Format(GetUIText(textId), int(a), int(b), int(c));
  // The table keeps the line break as the two characters "\n".
  std::u16string out;
  for (const char16_t* p = text.c_str(); *p; ++p) {
    if (p[0] == u'\\' && p[1] == u'n') {
      out.push_back(u'\n');
      // Steps over the n as well. The look-ahead stays inside the string, because after the last
      // character it reads the terminator; a backslash before anything else is copied as it is.
      ++p;
    } else {
      out.push_back(*p);
    }
  }
  return out;
}

cRect Normalised(cRect r) {
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  return r;
}

cRect Union(const cRect& a, const cRect& b) {
  // An empty rectangle takes no part: otherwise a default one at (0, 0) would stretch the union to
  // the canvas corner.
  if (a.right <= a.left || a.bottom <= a.top) return b;
  if (b.right <= b.left || b.bottom <= b.top) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// The line's and circles' bounds with the current point, in whole canvas pixels.
cRect ShapeBounds(const cFilterOverlayShape& shape, cPoint current) {
  // Starting at the current point keeps the place the label hangs from inside the bounds, even for
  // a shape with no lines or circles.
  double l = current.x, t = current.y, r = current.x, b = current.y;
  for (std::int32_t i = 0; i < shape.lineCount; ++i) {
    const auto& line = shape.lines[std::size_t(i)];
    l = std::min({l, line.x0, line.x1});
    t = std::min({t, line.y0, line.y1});
    r = std::max({r, line.x0, line.x1});
    b = std::max({b, line.y0, line.y1});
  }
  for (std::int32_t i = 0; i < shape.circleCount; ++i) {
    const auto& c = shape.circles[std::size_t(i)];
    // The motion blur passes its radius less 4, which is negative for a very short drag; the
    // absolute value keeps the box from turning inside out.
    const double radius = std::abs(c.radius);
    l = std::min(l, c.x - radius);
    t = std::min(t, c.y - radius);
    r = std::max(r, c.x + radius);
    b = std::max(b, c.y + radius);
  }
  // Rounding outward and adding a pixel on each side keeps partly covered edge pixels in the area
  // to be redrawn.
  return {std::int32_t(std::floor(l)) - 1, std::int32_t(std::floor(t)) - 1, std::int32_t(std::ceil(r)) + 1,
          std::int32_t(std::ceil(b)) + 1};
}

// A line through the centre at the angle (degrees), half-length each way.
cFilterOverlayShape::cLine Spoke(double cx, double cy, double degrees, double half) {
  // Canvas y grows downward, so a positive angle turns clockwise on the screen.
  const double a = degrees * kPi / 180.0;
  const double dx = half * std::cos(a), dy = half * std::sin(a);
  return {cx + dx, cy + dy, cx - dx, cy - dy};
}

}  // namespace

void SetFilterToolSite(cFilterToolSite* site) { g_site = site; }
cFilterToolSite* GetFilterToolSite() { return g_site; }

// The frame a centre's percentages refer to: a region comes before the edited graphic, and the
// canvas is the last resort. isCanvas is set for that last case alone, and the miniature filter
// measures its width differently by it.
cCentreFrame FilterCentreFrame(cMvDoc& document) {
  const Painter::cRegionMask& region = document.GetRegion();
  if (!region.empty) return {region.PlacedBounds(), false};
  if (auto* graphic = dynamic_cast<Morlaven::cMvGraphic*>(document.GetEditTarget()))
    return {graphic->GetBounds(false), false};
  return {{0, 0, document.GetScene().width, document.GetScene().height}, true};
}

// The point is first brought to whole percent of the canvas and back, then measured in the frame.
// On a canvas 1000 wide, x = 337 becomes 33 percent and so 330; in a frame from 100 to 500 that is
// 230 of 400, or 57.5 percent, giving 57 when truncated and 58 when rounded.
cPoint FilterCentrePercent(cPoint point, cPoint canvas, const cRect& frame, bool truncate) {
  if (canvas.x <= 0 || canvas.y <= 0) return {0, 0};
  const std::int64_t percentX = std::int64_t(point.x) * 100 / canvas.x;
  const std::int64_t percentY = std::int64_t(point.y) * 100 / canvas.y;
  const std::int64_t x = RoundDiv(percentX * canvas.x, 100) - frame.left;
  const std::int64_t y = RoundDiv(percentY * canvas.y, 100) - frame.top;
  // A frame without width or height counts as one pixel, which keeps the divisions below defined.
  const std::int64_t w = std::max<std::int64_t>(1, std::int64_t(frame.right) - frame.left);
  const std::int64_t h = std::max<std::int64_t>(1, std::int64_t(frame.bottom) - frame.top);
  if (truncate) return {std::int32_t(x * 100 / w), std::int32_t(y * 100 / h)};
  return {RoundDiv(x * 100, w), RoundDiv(y * 100, h)};
}

// Gives the slant of a line, not its direction, in whole degrees from 0 to 180: (10, -10) is -45
// and becomes 135, the same as the opposite vector (-10, 10). A vector pointing straight left
// gives 180, though, and one straight right 0.
std::int32_t FilterDragAngle(double vx, double vy) {
  std::int32_t angle = std::int32_t(std::atan2(vy, vx) * 180.0 / kPi);
  if (angle < 0) angle += 180;
  return angle;
}

// ---------------------------------------------------------------- sub-tool base

cFilterSubTool::cFilterSubTool(std::int32_t index, bool updateOnRelease)
    : m_index(index), m_updateOnRelease(updateOnRelease) {}

// Looked up at every use and kept nowhere in the sub-tool, so the site may replace its filter
// between two events.
Morlaven::cFilter* cFilterSubTool::SharedFilter() const { return g_site ? g_site->GetSharedFilter(m_index) : nullptr; }

// A size of (0, 0) stands for no document; the functions that turn points into percent test for it
// before dividing.
cPoint cFilterSubTool::CanvasSize() const {
  return m_doc ? cPoint{m_doc->GetScene().width, m_doc->GetScene().height} : cPoint{};
}

double cFilterSubTool::DragLength() const {
  return std::hypot(double(m_current.x) - m_start.x, double(m_current.y) - m_start.y);
}

// The point comes in as client pixels and goes back to the caller as canvas pixels, and so it does
// in the move and the release. The press already runs Update, so a drag of zero length is written
// to the filter at once.
bool cFilterSubTool::OnLButtonDown(std::uint32_t, cPoint& point) {
  if (!m_view) return false;
  cPoint p;
  m_view->GetToolMapping().MapPoint(p, point, true);
  point = p;
  m_dragging = 1;
  m_start = m_current = p;
  m_moved = 0;
  Update();
  return true;
}

bool cFilterSubTool::OnMouseMove(std::uint32_t, cPoint& point) {
  if (!m_view) return false;
  cPoint p;
  m_view->GetToolMapping().MapPoint(p, point, true);
  point = p;
  // The position is followed without a button too, but only a drag writes parameters.
  if (p.x != m_current.x || p.y != m_current.y) m_moved = 1;
  m_current = p;
  if (m_dragging) Update();
  return true;
}

bool cFilterSubTool::OnLButtonUp(std::uint32_t, cPoint& point) {
  if (!m_view) return false;
  cPoint p;
  m_view->GetToolMapping().MapPoint(p, point, true);
  point = p;
  const bool wasDragging = m_dragging != 0;
  // Cleared before Update: GetOverlay then refuses, the base OverlayArea is empty, and the update
  // invalidates just what the drag's overlay covered.
  m_dragging = 0;
  m_current = p;
  if (m_updateOnRelease) Update();
  else if (wasDragging && m_area.right > m_area.left) {
    // The overlay of the drag goes with it.
    cRect old = m_area;
    m_area = {};
    InvalidateRects(old, {-2, -24, 240, 48}, true);
  }
  // Moves write the parameters only; the preview is asked for once, with the values the drag ended
  // on.
  if (g_site && SharedFilter()) g_site->RestartPreview();
  return true;
}

cRect cFilterSubTool::OverlayArea() {
  cFilterOverlayShape shape;
  if (!m_dragging || !GetOverlay(shape)) return {};
  return ShapeBounds(shape, m_current);
}

// The order matters: the parameters are written first because both the dialog and GetOverlay,
// through OverlayArea, read them back from the filter. On failure m_area keeps the last area
// drawn, so a later update can still erase it.
bool cFilterSubTool::Update() {
  // Several WriteParameters use m_doc without a test of their own and rely on this one.
  if (!m_view || !m_doc || !g_site || !SharedFilter()) return false;
  if (!WriteParameters()) return false;
  g_site->RefreshFilterDialog(m_index);
  const cRect area = Normalised(OverlayArea());
  // The old area is joined in so that the previous overlay is wiped while the new one is drawn.
  cRect both = Union(m_area, area);
  m_area = area;
  // The label sits right of and above the point in view pixels: the margin holds it.
  if (both.right > both.left && both.bottom > both.top) InvalidateRects(both, {-2, -24, 240, 48}, true);
  return true;
}

// ---------------------------------------------------------------- the eight sub-tools

bool cBoxBlurFilterTool::WriteParameters() {
  auto* filter = dynamic_cast<Morlaven::cBoxBlurFilter*>(SharedFilter());
  if (!filter) return false;
  // The drag's length in canvas pixels is the radius, cut to whole numbers: 30 across and 40 down
  // give 50, and anything beyond 100 stays 100.
  filter->radius = std::int32_t(std::min(DragLength(), 100.0));
  return true;
}

bool cBoxBlurFilterTool::GetOverlay(cFilterOverlayShape& shape) {
  auto* filter = dynamic_cast<Morlaven::cBoxBlurFilter*>(SharedFilter());
  if (!filter || !m_dragging) return false;
  shape.lineCount = 1;
  shape.lines[0] = {double(m_start.x), double(m_start.y), double(m_current.x), double(m_current.y)};
  shape.label = Label(IDS_FILTER_BOX_BLUR_INFO, filter->radius);
  shape.labelAt = m_current;
  return true;
}

bool cGaussianBlurFilterTool::WriteParameters() {
  auto* filter = dynamic_cast<Morlaven::cGaussianBlurFilter*>(SharedFilter());
  if (!filter) return false;
  filter->radius = std::min(float(DragLength()), 250.0f);
  // The kernel has to follow the radius; built before the assignment it would fit the previous
  // one.
  filter->BuildKernel();
  return true;
}

bool cGaussianBlurFilterTool::GetOverlay(cFilterOverlayShape& shape) {
  auto* filter = dynamic_cast<Morlaven::cGaussianBlurFilter*>(SharedFilter());
  if (!filter || !m_dragging) return false;
  shape.lineCount = 1;
  shape.lines[0] = {double(m_start.x), double(m_start.y), double(m_current.x), double(m_current.y)};
  shape.label = Label(IDS_FILTER_GAUSSIAN_BLUR_INFO, std::int32_t(filter->radius));
  shape.labelAt = m_current;
  return true;
}

cPoint cMotionBlurFilterTool::MotionCentre() {
  if (!m_doc) return {};
  if (Morlaven::cMvObject* object = m_doc->GetCurrentObject()) {
    const cRect b = object->GetBounds(false);
    // The sums are made in 64 bits, as two large coordinates could overflow 32.
    return {std::int32_t((std::int64_t(b.left) + b.right) / 2), std::int32_t((std::int64_t(b.top) + b.bottom) / 2)};
  }
  return {m_doc->GetScene().width / 2, m_doc->GetScene().height / 2};
}

// Angle and length are taken from the centre to the pointer, so the place of the press plays no
// part. A pointer 30 right of and 40 above the centre gives a radius of 50 and an angle of -53 +
// 180 = 127.
bool cMotionBlurFilterTool::WriteParameters() {
  auto* filter = dynamic_cast<Morlaven::cMotionBlurFilter*>(SharedFilter());
  if (!filter) return false;
  const cPoint c = MotionCentre();
  const double vx = double(m_current.x) - c.x, vy = double(m_current.y) - c.y;
  filter->angle = FilterDragAngle(vx, vy);
  // The blur's length in steps: the filter's radius (1..500).
  filter->radius = std::int32_t(std::min(std::hypot(vx, vy), 500.0));
  return true;
}

bool cMotionBlurFilterTool::GetOverlay(cFilterOverlayShape& shape) {
  auto* filter = dynamic_cast<Morlaven::cMotionBlurFilter*>(SharedFilter());
  if (!filter || !m_dragging) return false;
  const cPoint c = MotionCentre();
  // The spoke and the outer circle end four canvas pixels short of the radius: 50 is drawn as 46.
  const double reach = double(filter->radius) - 4.0;
  shape.lineCount = 1;
  shape.lines[0] = Spoke(c.x, c.y, filter->angle, reach);
  shape.circleCount = 2;
  shape.circles[0] = {double(c.x), double(c.y), 5.0};
  shape.circles[1] = {double(c.x), double(c.y), reach};
  shape.label = Label(IDS_FILTER_MOTION_BLUR_INFO, filter->angle, filter->radius);
  shape.labelAt = m_current;
  return true;
}

bool cZoomBlurFilterTool::WriteParameters() {
  auto* filter = dynamic_cast<Morlaven::cZoomBlurFilter*>(SharedFilter());
  if (!filter) return false;
  // The centre is the press point and stays put during the drag, while the distance to the pointer
  // sets the radius.
  const cPoint centre = FilterCentrePercent(m_start, CanvasSize(), FilterCentreFrame(*m_doc).bounds, false);
  filter->centerX = centre.x;
  filter->centerY = centre.y;
  filter->radius = std::int32_t(std::min(DragLength(), 100.0));
  return true;
}

bool cZoomBlurFilterTool::GetOverlay(cFilterOverlayShape& shape) {
  auto* filter = dynamic_cast<Morlaven::cZoomBlurFilter*>(SharedFilter());
  if (!filter || !m_dragging) return false;
  const double direction = std::atan2(double(m_current.y) - m_start.y, double(m_current.x) - m_start.x) * 180.0 / kPi;
  shape.lineCount = 3;
  // Each spoke runs both ways from the centre, so three of them 60 degrees apart make a star of
  // six arms, one of which points at the pointer.
  for (std::size_t i = 0; i < 3; ++i) shape.lines[i] = Spoke(m_start.x, m_start.y, direction + 60.0 * double(i), filter->radius);
  shape.label = Label(IDS_FILTER_ZOOM_BLUR_INFO, filter->centerX, filter->centerY, filter->radius);
  shape.labelAt = m_current;
  return true;
}

bool cRadialBlurFilterTool::WriteParameters() {
  auto* filter = dynamic_cast<Morlaven::cRadialBlurFilter*>(SharedFilter());
  if (!filter) return false;
  // Here the centre goes along with the pointer instead of staying at the press, and its
  // percentages are truncated. The drag leaves the filter's other values alone.
  const cPoint centre = FilterCentrePercent(m_current, CanvasSize(), FilterCentreFrame(*m_doc).bounds, true);
  filter->centerX = centre.x;
  filter->centerY = centre.y;
  return true;
}

namespace {

// The pinch and twirl centre: the point in whole percent of the canvas.
bool WriteCanvasCentre(cPoint point, cPoint canvas, std::int32_t& x, std::int32_t& y) {
  // Failing on an empty canvas makes Update stop before it touches the dialog or the overlay.
  if (canvas.x <= 0 || canvas.y <= 0) return false;
  // Truncated, with no region or layer frame involved: on a canvas 640 wide, x = 320 is 50 percent
  // and x = 319 is 49.
  x = std::int32_t(std::int64_t(point.x) * 100 / canvas.x);
  y = std::int32_t(std::int64_t(point.y) * 100 / canvas.y);
  return true;
}

// The square the pinch or twirl changes around the point, grown by 10.
cRect AffectedSquare(cPoint point, cPoint canvas, std::int32_t radius) {
  // The radius is a percentage of the shorter canvas side. On 800 x 600 a radius of 50 gives a
  // side of 300 and a half of 160, so the square reaches 160 pixels each way. The far edges are
  // counted from the near ones, so that halving an odd side loses no pixel.
  const std::int64_t side = std::int64_t(std::min(canvas.x, canvas.y)) * radius / 100;
  const std::int64_t half = side / 2 + 10;
  return {std::int32_t(point.x - half), std::int32_t(point.y - half), std::int32_t(point.x - half + side + 20),
          std::int32_t(point.y - half + side + 20)};
}

}  // namespace

bool cPinchFilterTool::WriteParameters() {
  auto* filter = dynamic_cast<Morlaven::cPinchFilter*>(SharedFilter());
  // Only the centre is dragged; the radius stays as the dialog has it.
  return filter && WriteCanvasCentre(m_current, CanvasSize(), filter->centerX, filter->centerY);
}

// Replaces the base version, which needs an overlay shape and a drag: this area depends on
// neither, only on the pointer and the filter's radius.
cRect cPinchFilterTool::OverlayArea() {
  auto* filter = dynamic_cast<Morlaven::cPinchFilter*>(SharedFilter());
  return filter ? AffectedSquare(m_current, CanvasSize(), filter->radius) : cRect{};
}

bool cTwirlFilterTool::WriteParameters() {
  auto* filter = dynamic_cast<Morlaven::cTwirlFilter*>(SharedFilter());
  return filter && WriteCanvasCentre(m_current, CanvasSize(), filter->centerX, filter->centerY);
}

// Like the pinch's area, and likewise there without a drag.
cRect cTwirlFilterTool::OverlayArea() {
  auto* filter = dynamic_cast<Morlaven::cTwirlFilter*>(SharedFilter());
  return filter ? AffectedSquare(m_current, CanvasSize(), filter->radius) : cRect{};
}

bool cMiniatureFilterTool::WriteParameters() {
  auto* filter = dynamic_cast<Morlaven::cMiniatureFilter*>(SharedFilter());
  if (!filter) return false;
  const cCentreFrame frame = FilterCentreFrame(*m_doc);
  const cPoint centre = FilterCentrePercent(m_start, CanvasSize(), frame.bounds, false);
  filter->centerX = centre.x;
  filter->centerY = centre.y;
  filter->angle = FilterDragAngle(double(m_current.x) - m_start.x, double(m_current.y) - m_start.y);
  const double length = DragLength();
  const std::int64_t larger = std::max(std::int64_t(frame.bounds.right) - frame.bounds.left,
                                       std::int64_t(frame.bounds.bottom) - frame.bounds.top);
  // Outside the canvas case the width is a percentage of the frame's longer side: a drag of 100 in
  // a 400 x 200 frame gives 25. On the canvas the length in pixels is taken as it is. A frame with
  // no extent also takes the plain length, which avoids dividing by zero.
  double width = frame.isCanvas || larger <= 0 ? length : length * 100.0 / double(larger);
  filter->radius = std::int32_t(std::min(width, 100.0));
  return true;
}

bool cMiniatureFilterTool::GetOverlay(cFilterOverlayShape& shape) {
  auto* filter = dynamic_cast<Morlaven::cMiniatureFilter*>(SharedFilter());
  if (!filter || !m_dragging || !m_doc) return false;
  const cCentreFrame frame = FilterCentreFrame(*m_doc);
  const std::int64_t larger = std::max(std::int64_t(frame.bounds.right) - frame.bounds.left,
                                       std::int64_t(frame.bounds.bottom) - frame.bounds.top);
  // The reverse of the conversion in WriteParameters: 25 percent of a 400 pixel side is 100 pixels
  // again, so the circle runs near the pointer until the cap of 100 is reached.
  const double reach = frame.isCanvas ? double(filter->radius) : double(filter->radius) * double(larger) / 100.0;
  shape.lineCount = 1;
  shape.lines[0] = Spoke(m_start.x, m_start.y, filter->angle, reach);
  shape.circleCount = 2;
  shape.circles[0] = {double(m_start.x), double(m_start.y), 5.0};
  shape.circles[1] = {double(m_start.x), double(m_start.y), reach};
  // The motion blur's text serves here as well, since both show an angle and a radius.
  shape.label = Label(IDS_FILTER_MOTION_BLUR_INFO, filter->angle, filter->radius);
  shape.labelAt = m_current;
  return true;
}

// ---------------------------------------------------------------- the filter tool

std::int32_t cFilterTool::GetCommandId() const { return ID_FILTER_LIST; }

// The sub-tools are members, so the pointers live as long as this tool. Null stands for a filter
// that is not set by dragging.
cFilterSubTool* cFilterTool::SubToolFor(std::int32_t index) {
  switch (index) {
    case FilterToolIndex::kBoxBlur: return &m_box;
    case FilterToolIndex::kGaussianBlur: return &m_gaussian;
    case FilterToolIndex::kZoomBlur: return &m_zoom;
    case FilterToolIndex::kMotionBlur: return &m_motion;
    case FilterToolIndex::kRadialBlur: return &m_radial;
    case FilterToolIndex::kPinch: return &m_pinch;
    case FilterToolIndex::kTwirl: return &m_twirl;
    case FilterToolIndex::kMiniature: return &m_miniature;
    default: return nullptr;
  }
}

cFilterSubTool* cFilterTool::CurrentSubTool() { return g_site ? SubToolFor(g_site->GetFilterIndex()) : nullptr; }

void cFilterTool::SetView(cToolView* view) {
  cTool::SetView(view);
  // Each sub-tool holds its own view and document, and the filter index can change without another
  // SetView, so all of them are told. A new sub-tool belongs in this list, in those of SetDocument
  // and Deactivate, and in SubToolFor. The casts give the braced list the single element type it
  // needs.
  for (cFilterSubTool* sub : {static_cast<cFilterSubTool*>(&m_motion), static_cast<cFilterSubTool*>(&m_zoom),
                              static_cast<cFilterSubTool*>(&m_radial), static_cast<cFilterSubTool*>(&m_box),
                              static_cast<cFilterSubTool*>(&m_gaussian), static_cast<cFilterSubTool*>(&m_pinch),
                              static_cast<cFilterSubTool*>(&m_twirl), static_cast<cFilterSubTool*>(&m_miniature)})
    sub->SetView(view);
}

void cFilterTool::SetDocument(cMvDoc* document) {
  cTool::SetDocument(document);
  for (cFilterSubTool* sub : {static_cast<cFilterSubTool*>(&m_motion), static_cast<cFilterSubTool*>(&m_zoom),
                              static_cast<cFilterSubTool*>(&m_radial), static_cast<cFilterSubTool*>(&m_box),
                              static_cast<cFilterSubTool*>(&m_gaussian), static_cast<cFilterSubTool*>(&m_pinch),
                              static_cast<cFilterSubTool*>(&m_twirl), static_cast<cFilterSubTool*>(&m_miniature)})
    sub->SetDocument(document);
}

void cFilterTool::Deactivate() {
  if (g_site) g_site->DeselectFilter();
  if (m_doc) {
    Painter::cPicture& work = m_doc->GetStrokePicture();
    // Other tools, the fills among them, use the same picture, so the filter's result must not be
    // left behind in it.
    if (!work.IsEmpty()) work.Fill(0u);
  }
  for (cFilterSubTool* sub : {static_cast<cFilterSubTool*>(&m_motion), static_cast<cFilterSubTool*>(&m_zoom),
                              static_cast<cFilterSubTool*>(&m_radial), static_cast<cFilterSubTool*>(&m_box),
                              static_cast<cFilterSubTool*>(&m_gaussian), static_cast<cFilterSubTool*>(&m_pinch),
                              static_cast<cFilterSubTool*>(&m_twirl), static_cast<cFilterSubTool*>(&m_miniature)})
    sub->Deactivate();
  cTool::Deactivate();
}

void cFilterTool::DrawObject(Painter::cCanvas& target, Morlaven::cMvObject& object) {
  cMvDoc* doc = GetDocument();
  // Only the edit target is replaced, and only while a filter is chosen and its preview shown;
  // other objects take the ordinary path below.
  const bool shown = doc && g_site && &object == doc->GetEditTarget() && g_site->IsPreviewShown() &&
                     g_site->GetFilterIndex() != FilterToolIndex::kNone;
  const Painter::cPicture* work = shown ? &doc->GetStrokePicture() : nullptr;
  if (!work || work->IsEmpty()) {
    cTool::DrawObject(target, object);
    return;
  }
  // Handled before LayShownPreview, which refuses the quick mask because it is not laid like a
  // layer.
  if (doc->GetScene().quickMask.get() == &object) {
    // The result is the mask itself: shown as the mask's tint.
    Painter::Color colour =
        GetDocHost() ? GetDocHost()->GetQuickMaskSettings().indicateColor : cMvQuickMaskSettings{}.indicateColor;
    target.TransformWithCallback(cMatrix3::Identity(), *work, {0, 0, work->width, work->height},
                                 Painter::BlendColorByInverseRed, &colour);
    return;
  }
  if (!LayShownPreview(target, object, false)) cTool::DrawObject(target, object);
}

bool cFilterTool::DrawObjectOverZeros(Painter::cCanvas& target, Morlaven::cMvObject& object) {
  return LayShownPreview(target, object, true);
}

// Lays the preview with the layer's own mode and opacity. Every refusal comes before the first
// pixel is laid, so after false the caller can still draw the object in another way on an
// untouched target; a new check has to keep to that.
bool cFilterTool::LayShownPreview(Painter::cCanvas& target, Morlaven::cMvObject& object, bool overZeros) {
  cMvDoc* doc = GetDocument();
  if (!doc || !g_site || &object != doc->GetEditTarget() || !g_site->IsPreviewShown() ||
      g_site->GetFilterIndex() == FilterToolIndex::kNone || doc->GetScene().quickMask.get() == &object)
    return false;
  auto* graphic = dynamic_cast<Morlaven::cMvGraphic*>(&object);
  const Painter::cPicture& work = doc->GetStrokePicture();
  if (!graphic || work.IsEmpty()) return false;
  const cRect whole{0, 0, work.width, work.height};
  if (dynamic_cast<Morlaven::cMvBackground*>(&object)) return LayBackgroundPreview(target, object, overZeros);
  if (overZeros) {
    // The lays below cover the work picture's rectangle: the clip must lie in it.
    const cRect& clip = target.clip;
    // Apart from covering the clip, this way needs a blending mode that allows it, no mask in use
    // and a target picture that holds the whole clip.
    if (!Painter::cCanvas::LaysOverZeros(graphic->blendMode) || target.MaskInUse() || clip.left < 0 ||
        clip.top < 0 || clip.right > whole.right || clip.bottom > whole.bottom || !target.picture ||
        clip.right > target.picture->width || clip.bottom > target.picture->height)
      return false;
  }
  auto lay = [&](cPoint at, const Painter::cPicture& picture, const cRect& from) {
    if (overZeros)
      target.BlendOverZeros(at, picture, from, graphic->blendMode, graphic->opacity);
    else
      target.Blend(at, picture, from, graphic->blendMode, graphic->opacity);
  };
  cRect area;
  cPoint origin;
  const Painter::cPicture* result = g_site->ShownResult(area, origin);
  RectIntersectInPlace(area, whole);
  // With no separate result, or none of it on the canvas, the work picture is laid whole.
  if (!result || RectIsEmpty(area)) {
    lay({0, 0}, work, whole);
    return true;
  }
  // An area reaching past the result's edges would leave part of the clip without a lay, so it is
  // refused here.
  if (overZeros && (area.left - origin.x < 0 || area.top - origin.y < 0 || area.right - origin.x > result->width ||
                    area.bottom - origin.y > result->height))
    return false;
  // Every pixel is laid alone, so laying the work picture's zeros around the area
  // and the result inside it gives the bytes of one picture holding both.
  const cRect around[4] = {{0, 0, whole.right, area.top},
                           {0, area.bottom, whole.right, whole.bottom},
                           {0, area.top, area.left, area.bottom},
                           {area.right, area.top, whole.right, area.bottom}};
  // For a 100 x 80 work picture and an area from (20, 10) to (60, 50) the strips are 100 x 10, 100
  // x 30, 20 x 40 and 40 x 40. With the 40 x 40 area they make 8000 pixels, each laid once. An
  // area touching an edge leaves an empty strip, which is skipped.
  for (const cRect& part : around)
    if (!RectIsEmpty(part)) lay({part.left, part.top}, work, part);
  // The area is in canvas pixels and the result starts at origin, so the source rectangle is the
  // area less that origin.
  lay({area.left, area.top}, *result,
      {area.left - origin.x, area.top - origin.y, area.right - origin.x, area.bottom - origin.y});
  return true;
}

bool cFilterTool::LayBackgroundPreview(Painter::cCanvas& target, Morlaven::cMvObject& object, bool overZeros) {
  // The background replaces what lies under it, alpha and all (a twirl leaves alpha 254),
  // and so does OK's result: the preview is copied over the background's own picture,
  // not blended over the screen's last pixels.
  cRect shown;
  // The site and the document are used untested, as LayShownPreview has checked both. Copying over
  // the ordinary drawing does not fit the over-zeros way, so that is refused.
  if (overZeros || !target.picture || !g_site->ShownArea(shown)) return false;
  const Painter::cPicture& work = GetDocument()->GetStrokePicture();
  // Drawn first, so that the background still shows wherever the preview does not reach.
  cTool::DrawObject(target, object);
  auto copy = [&](const Painter::cPicture& picture, cPoint origin, cRect area) {
    RectIntersectInPlace(area, target.clip);
    // After both cuts the area lies within the clip and the picture. A result at origin (40, 30)
    // with an area starting at (50, 30) is read from (10, 0) on.
    RectIntersectInPlace(area, {origin.x, origin.y, origin.x + picture.width, origin.y + picture.height});
    if (RectIsEmpty(area)) return;
    cMatrix3 at = cMatrix3::Identity();
    // These two elements are the matrix's translation, so the copy is a shift by whole pixels.
    at.m[6] = float(area.left), at.m[7] = float(area.top);
    target.CopyTransformed(at, picture, {area.left - origin.x, area.top - origin.y, area.right - origin.x,
                                         area.bottom - origin.y}, 0);
  };
  cRect area;
  cPoint origin;
  if (const Painter::cPicture* result = g_site->ShownResult(area, origin))
    copy(*result, origin, area);
  else
    copy(work, {0, 0}, shown);
  return true;
}

void cFilterTool::DrawOverlay(void* deviceContext, const cCoordMapping& mapping) {
  if (cFilterSubTool* sub = CurrentSubTool()) sub->DrawOverlay(deviceContext, mapping);
}

bool cFilterTool::OnLButtonDown(std::uint32_t keys, cPoint& point) {
  cFilterSubTool* sub = CurrentSubTool();
  // With no sub-tool the press is reported as not handled, whereas a move goes on to the base
  // tool.
  return sub && sub->OnLButtonDown(keys, point);
}

bool cFilterTool::OnMouseMove(std::uint32_t keys, cPoint& point) {
  if (cFilterSubTool* sub = CurrentSubTool()) return sub->OnMouseMove(keys, point);
  return cTool::OnMouseMove(keys, point);
}

bool cFilterTool::OnLButtonUp(std::uint32_t keys, cPoint& point) {
  cFilterSubTool* sub = CurrentSubTool();
  return sub && sub->OnLButtonUp(keys, point);
}

bool cFilterTool::OnKeyDown(std::uint32_t key, std::uint32_t, std::uint32_t) {
  constexpr std::uint32_t kReturn = 0x0D, kEscape = 0x1B;
  if (!g_site) return false;
  if (key == kReturn) {
    // Return counts as handled even when no filter is chosen and nothing is applied.
    if (g_site->GetFilterIndex() != FilterToolIndex::kNone) g_site->ApplyFilter();
    return true;
  }
  if (key == kEscape) {
    // Escape hides the preview but leaves the filter chosen, unlike Deactivate. The views are then
    // updated with every hint bit set, so that they show the layer itself again.
    g_site->HidePreview();
    if (m_doc) m_doc->UpdateAllViews(nullptr, 0xFFFFFFFFu, nullptr);
    return true;
  }
  return false;
}

// Either hint bit lets the call through, but only 0x400 reports a changed picture to the site.
// With the preview hidden that report is all that happens; with it shown, the preview is run
// again.
void cFilterTool::OnDocumentChanged(const void*, std::uint32_t hints, void*) {
  if (!(hints & (0x400u | 0x10u)) || !g_site || !m_doc) return;
  if (g_site->GetFilterIndex() == FilterToolIndex::kNone) return;
  if (!g_site->IsPreviewShown()) {
    if (hints & 0x400u) g_site->PictureChanged();
    return;
  }
  // The picture under the preview changed (an undo, say): pages that measure it count again.
  if (hints & 0x400u) g_site->PictureChanged();
  auto* graphic = dynamic_cast<Morlaven::cMvGraphic*>(m_doc->GetCurrentObject());
  if (!graphic) return;
  // The source is set before the restart so that the new run starts from the current graphic. When
  // the current object is not a graphic, the preview is left as it was.
  g_site->SetPreviewSource(graphic);
  g_site->RestartPreview();
}

void InstallFilterTool() {
  RegisterToolMaker(ToolKind::Filter, [] { return std::make_unique<cFilterTool>(); });
}
