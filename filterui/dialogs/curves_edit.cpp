/*
 * Turns client pointer positions into edits of one channel's curve points, paints the curves into
 * a picture and holds the presets. A press picks or adds a point, moves carry it along and the
 * release merges it with a close neighbour; meanwhile the point is remembered by value in active,
 * since sorting can shift its index. Hovering remembers a second point in selected, on which the
 * delete and set methods act. Edits made through the model end in Changed(), which sorts, drops
 * the spline's table and raises dirty; Draw lowers it again.
 */
#include "filterui/dialogs/curves_edit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "resources/resource_ids.h"

namespace CurvesEdit {

namespace {

float Clamp255(float v) { return std::max(0.0f, std::min(255.0f, v)); }
std::int32_t Clamp255(std::int32_t v) { return std::max(0, std::min(255, v)); }

}  // namespace

void cModel::SetGeometry(std::int32_t w, std::int32_t h, std::int32_t mx, std::int32_t my) {
  width = w, height = h, marginX = mx, marginY = my;
}

// Returns the filter's own list, not a copy, so edits through it take effect in the filter at
// once. A channel outside 0..3 counts as having no points.
std::vector<cPointF>* cModel::Points() const {
  if (filter == nullptr || channel < 0 || channel > 3) return nullptr;
  return &filter->channels[channel].curve.Points;
}

// Callers must have checked Points() for null. The sort is what lets the other methods take the
// first and last entries as the curve's ends, and the cleared table belonged to the old points.
void cModel::Changed() {
  std::vector<cPointF>& points = *Points();
  std::stable_sort(points.begin(), points.end(), [](const cPointF& a, const cPointF& b) { return a.x < b.x; });
  filter->channels[channel].curve.SecondDerivatives.clear();
  dirty = true;
}

// Finds a point by exact value and gives the first match, or -1 once the point has been removed.
int cModel::IndexOf(const cPointF& point) const {
  const std::vector<cPointF>& points = *Points();
  for (std::size_t i = 0; i < points.size(); ++i)
    if (points[i] == point) return int(i);
  return -1;
}

// Keeps two points from sharing one x, where the curve would need two values. The moving point is
// left out by its own x, so it may stay in its column.
bool cModel::HasOtherX(float x, float except) const {
  for (const cPointF& q : *Points())
    if (q.x == x && q.x != except) return true;
  return false;
}

// The box is one margin wide and high, roughly centred on the point. With margins of 10 and an
// inner area of 256 by 256, the point (128, 127) covers x and y from 133 up to but not including
// 143.
bool cModel::HitBox(const cPointF& point, cPoint p) const {
  const std::int32_t m = marginX, n = marginY;
  const std::int32_t left = m + std::int32_t(std::trunc(float(InnerWidth()) * point.x / 256.0f)) - m / 2;
  const std::int32_t top =
      n + std::int32_t(std::trunc(float(InnerHeight()) * std::trunc(255.0f - point.y) / 256.0f)) - n / 2;
  return p.x >= left && p.x < left + m && p.y >= top && p.y < top + n;
}

std::vector<int> cModel::ButtonDown(cPoint p) {
  std::vector<cPointF>* points = Points();
  // The inner area test also protects the divisions by its width and height further down.
  if (points == nullptr || !HasInnerArea()) return {};
  dragging = true;
  press = last = p;
  hasActive = false;
  // Where boxes overlap, the first point in x order wins.
  for (const cPointF& q : *points)
    if (HitBox(q, p)) {
      active = q;
      hasActive = true;
      return {2};
    }
  // Scales pixels to curve units, with y pointing up. In an inner area of 512 by 512, a press 100
  // pixels right and 100 down from its corner gives x = 50 and y = 205.
  const float x = Clamp255(256.0f / float(InnerWidth()) * float(p.x - marginX));
  const float y = Clamp255(255.0f - 256.0f / float(InnerHeight()) * float(p.y - marginY));
  for (const cPointF& q : *points)
    if (q.x == x) return {};
  points->push_back({x, y});
  active = {x, y};
  hasActive = true;
  Changed();
  return {0};
}

std::vector<int> cModel::MouseMove(cPoint p) {
  std::vector<cPointF>* points = Points();
  if (points == nullptr || !HasInnerArea()) return {};
  const std::int32_t m = marginX, n = marginY, wi = InnerWidth(), hi = InnerHeight();
  if (!dragging) {
    // Without a pressed button the move only tracks the highlight. selected keeps its value after
    // the pointer has left the point, so a later delete or typed value still finds it; only
    // selectedOver is cleared.
    hover = p;
    selectedOver = false;
    for (const cPointF& q : *points)
      if (HitBox(q, p)) {
        selected = q;
        selectedOver = true;
        break;
      }
    // Raised even when no point is hit, so that an old highlight is painted away.
    dirty = true;
    return {};
  }
  if (!hasActive) return {};
  last = p;
  const int at = IndexOf(active);
  const bool inside = p.x >= m && p.x < width - m && p.y >= n && p.y < height - n;
  if (!inside) {
    if (at < 0) return {};
    // An end point is never dragged off: it follows the pointer along the border. With an inner
    // width of 200, an offset of 210 gives 268, clamped to 255, and an offset of -5 gives 0.
    if (at == 0 || at == int(points->size()) - 1) {
      const float x = float(Clamp255((p.x - m) * 256 / wi));
      const float y = float(255 - Clamp255((p.y - n) * 256 / hi));
      if (HasOtherX(x, active.x)) return {};
      (*points)[std::size_t(at)] = {x, y};
      active = {x, y};
      Changed();
      return {3};
    }
    // An interior point leaves the curve, but active and hasActive stay as they are. If the
    // pointer comes back during the same drag, IndexOf returns -1 and the branch below adds the
    // point again.
    points->erase(points->begin() + at);
    Changed();
    return {1};
  }
  // No clamping is needed inside the area: the offset is at most wi - 1, so the result stays
  // within 0..255. Integer division makes dragged points land on whole units.
  const float x = float((p.x - m) * 256 / wi);
  const float y = float(255 - (p.y - n) * 256 / hi);
  if (HasOtherX(x, active.x)) return {};
  std::vector<int> codes;
  // The point was dragged out earlier in this drag, so it returns as an added one and the codes
  // are {0, 3}.
  if (at < 0) {
    points->push_back({x, y});
    codes.push_back(0);
  } else {
    (*points)[std::size_t(at)] = {x, y};
    codes.push_back(3);
  }
  active = {x, y};
  Changed();
  codes.push_back(3);
  return codes;
}

// Ends the drag and merges the active point with the first other point less than 5 units away on
// both axes, at most one per release. Dropping an interior point at (3, 2) beside an end at (0, 0)
// removes the dropped one; beside an interior neighbour, the neighbour goes instead.
std::vector<int> cModel::ButtonUp(cPoint p) {
  dragging = false;
  last = p;
  std::vector<int> codes;
  std::vector<cPointF>* points = Points();
  const int at = points && hasActive ? IndexOf(active) : -1;
  if (at >= 0) {
    const int lastIndex = int(points->size()) - 1;
    for (int i = 0; i <= lastIndex; ++i) {
      if (i == at) continue;
      const cPointF& q = (*points)[std::size_t(i)];
      if (!(std::fabs(q.x - active.x) < 5.0f && std::fabs(q.y - active.y) < 5.0f)) continue;
      // The curve keeps its ends: a neighbour that is one stays and the dragged
      // interior point goes; two ends never merge.
      const bool neighbourIsEnd = i == 0 || i == lastIndex;
      const bool activeIsEnd = at == 0 || at == lastIndex;
      if (!neighbourIsEnd) points->erase(points->begin() + i);
      else if (!activeIsEnd) points->erase(points->begin() + at);
      else break;
      Changed();
      codes.push_back(1);
      break;
    }
  }
  hasActive = false;
  dirty = true;
  return codes;
}

std::vector<int> cModel::DeleteSelected() {
  std::vector<cPointF>* points = Points();
  if (points == nullptr) return {};
  const int at = IndexOf(selected);
  // Strictly between the first and last index, so the ends cannot be deleted; a point that is no
  // longer found (-1) fails the same test.
  if (at > 0 && at < int(points->size()) - 1) {
    if (hasActive && active == selected) hasActive = false;
    points->erase(points->begin() + at);
  }
  selectedOver = false;
  Changed();
  return {1};
}

void cModel::SetSelectedY(std::int32_t value) {
  std::vector<cPointF>* points = Points();
  if (points == nullptr) return;
  const int at = IndexOf(selected);
  if (at >= 0) {
    (*points)[std::size_t(at)].y = float(value);
    // selected has to follow the change, because the next call looks the point up by value.
    selected.y = float(value);
  }
  Changed();
}

void cModel::SetSelectedX(std::int32_t value) {
  std::vector<cPointF>* points = Points();
  if (points == nullptr) return;
  const int at = IndexOf(selected);
  // An x that another point already holds is refused and the point stays in place. The value is
  // not clamped here; the dialog's box limits it to 0..255.
  if (at >= 0 && !HasOtherX(float(value), selected.x)) {
    (*points)[std::size_t(at)].x = float(value);
    selected.x = float(value);
  }
  Changed();
}

// --- drawing ---

Painter::Color CurveColour(std::int32_t channel, bool current) {
  const std::uint32_t u = current ? 50 : 180;
  const std::uint32_t r = channel == 0 ? 255 : u, g = channel == 1 ? 255 : u, b = channel == 2 ? 255 : u;
  return 0xFF000000u | (r << 16) | (g << 8) | b;
}

namespace {

// Right and bottom are exclusive.
void FillRect(Painter::cPicture& pic, std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b, Painter::Color c) {
  for (std::int32_t y = t; y < b; ++y)
    for (std::int32_t x = l; x < r; ++x) pic.SetPixel({x, y}, c);
}

// A straight line with both ends, one pixel per step along the longer axis.
void Line(Painter::cPicture& pic, cPoint a, cPoint b, Painter::Color c) {
  // Bresenham's method: err carries the distance from the ideal line, and a itself walks towards
  // b. The loop ends only when both coordinates match.
  std::int32_t dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
  const std::int32_t sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
  std::int32_t err = dx + dy;
  for (;;) {
    pic.SetPixel(a, c);
    if (a == b) break;
    const std::int32_t e2 = 2 * err;
    if (e2 >= dy) err += dy, a.x += sx;
    if (e2 <= dx) err += dx, a.y += sy;
  }
}

// An anti-aliased line: two pixels across the minor axis share the coverage.
void SmoothLine(Painter::cPicture& pic, cPoint a, cPoint b, Painter::Color c) {
  const std::int32_t dx = b.x - a.x, dy = b.y - a.y;
  const bool steep = std::abs(dy) > std::abs(dx);
  const std::int32_t steps = std::max(std::abs(dx), std::abs(dy));
  // Both ends coincide; returning here avoids dividing by zero steps.
  if (steps == 0) {
    pic.SetPixel(a, c);
    return;
  }
  for (std::int32_t i = 0; i <= steps; ++i) {
    const double t = double(i) / steps;
    const double fx = a.x + t * dx, fy = a.y + t * dy;
    const double minor = steep ? fx : fy;
    const double base = std::floor(minor);
    const double frac = minor - base;
    // The two shares add up to full coverage. A minor position of 10.25 gives 191 to pixel 10 and
    // 64 to pixel 11; a whole number gives everything to the first, and the second is skipped.
    const auto cov0 = std::uint8_t(std::lround(255.0 * (1.0 - frac)));
    const auto cov1 = std::uint8_t(std::lround(255.0 * frac));
    const std::int32_t major = std::int32_t(std::lround(steep ? fy : fx));
    const auto ib = std::int32_t(base);
    if (steep) {
      pic.BlendPixel({ib, major}, c, cov0);
      if (cov1) pic.BlendPixel({ib + 1, major}, c, cov1);
    } else {
      pic.BlendPixel({major, ib}, c, cov0);
      if (cov1) pic.BlendPixel({major, ib + 1}, c, cov1);
    }
  }
}

void DrawCurve(Painter::cPicture& pic, cSpline& spline, std::int32_t m, std::int32_t n, std::int32_t wi,
               std::int32_t hi, Painter::Color c) {
  if (spline.Points.size() < 2 || wi <= 0 || hi <= 0) return;
  // Starts at the lower left corner, so a curve that begins high gets a vertical stroke up the
  // left edge.
  cPoint previous{m, n + hi - 1};
  for (std::int32_t j = 0; j < wi; ++j) {
    const float v = spline.Evaluate(float(j * 256 / wi));
    std::int32_t offset = (255 - std::int32_t(std::trunc(v))) * hi / 256;
    // A spline can overshoot its points, so the row is held between 1 and hi - 1. With hi = 256, a
    // value of 270 gives -15, which becomes 1, just below the top frame line.
    offset = std::max(1, std::min(hi - 1, offset));
    const cPoint here{m + j, n + offset};
    // Joining neighbouring columns leaves no gaps where the curve is steep.
    Line(pic, previous, here, c);
    previous = here;
  }
}

}  // namespace

void Draw(Painter::cPicture& buffer, cModel& model, const cColours& colours, std::int32_t s) {
  if (buffer.width <= 0 || buffer.height <= 0) return;
  const std::int32_t W = model.width, H = model.height, m = model.marginX, n = model.marginY;
  FillRect(buffer, 0, 0, buffer.width, buffer.height, colours.background);
  // Cleared before the early returns, so a model without a filter or an inner area does not stay
  // dirty.
  model.dirty = false;
  if (model.filter == nullptr) return;
  const std::int32_t wi = model.InnerWidth(), hi = model.InnerHeight();
  if (wi <= 0 || hi <= 0) return;
  // Dashed grid, 2 on and 2 off from the inner area's start.
  for (std::int32_t k = 1; k <= 3; ++k) {
    const std::int32_t gx = m + k * wi / 4, gy = n + k * hi / 4;
    for (std::int32_t y = n; y < H - n; ++y)
      if ((y - n) % 4 < 2) buffer.SetPixel({gx, y}, colours.grid);
    for (std::int32_t x = m; x < W - m; ++x)
      if ((x - m) % 4 < 2) buffer.SetPixel({x, gy}, colours.grid);
  }
  // The frame around the inner area.
  for (std::int32_t x = m; x < W - m; ++x) {
    buffer.SetPixel({x, n}, colours.frame);
    buffer.SetPixel({x, H - n - 1}, colours.frame);
  }
  for (std::int32_t y = n; y < H - n; ++y) {
    buffer.SetPixel({m, y}, colours.frame);
    buffer.SetPixel({W - m - 1, y}, colours.frame);
  }
  // The rising diagonal, a reference for a curve that leaves values unchanged.
  SmoothLine(buffer, {m + 1, H - n - 1}, {W - m - 1, n + 1}, colours.grid);
  // Drawn in channel order, so channel 3 lies on top of the colour curves where they cross.
  for (std::int32_t c = 0; c < 4; ++c) {
    if (!model.showAll && c != model.channel) continue;
    DrawCurve(buffer, model.filter->channels[c].curve, m, n, wi, hi, CurveColour(c, c == model.channel));
  }
  if (model.channel < 0 || model.channel > 3) return;
  // The current channel's points.
  for (const cPointF& q : model.filter->channels[model.channel].curve.Points) {
    Painter::Color c = kPointColour;
    if (model.hasActive && q == model.active) c = kActiveColour;
    // Comes last on purpose: a point that is both active and under the pointer takes the selected
    // colour.
    if (model.selectedOver && q == model.selected) c = kSelectedColour;
    const std::int32_t cx = m + 1 + std::int32_t(std::trunc(float(wi) * q.x / 256.0f));
    const std::int32_t cy = n + 1 + std::int32_t(std::trunc(float(hi) * (255.0f - q.y) / 256.0f));
    FillRect(buffer, cx - s / 2, cy - s / 2, cx - s / 2 + s, cy - s / 2 + s, c);
  }
}

// --- presets ---

const std::vector<cPreset>& Presets() {
  using P = std::vector<cPoint>;
  const P id{{0, 0}, {255, 255}};
  // Built on the first call and kept, so the returned reference stays valid. ApplyPreset copies
  // the lists without sorting, so each must be written in ascending x. The darker preset bends
  // channel 3 down from 130 to 100.
  static const std::vector<cPreset> presets = {
      {IDS_CURVES_PRESET_NONE, {id, id, id, id}},
      {IDS_CURVES_PRESET_NEGATIVE_COLOR,
       {P{{33, 255}, {119, 127}, {185, 0}}, P{{28, 255}, {77, 127}, {132, 0}}, P{{24, 255}, {60, 127}, {108, 0}}, id}},
      {IDS_CURVES_PRESET_NEGATIVE, {id, id, id, P{{0, 255}, {255, 0}}}},
      {IDS_CURVES_PRESET_DARKER, {id, id, id, P{{0, 0}, {130, 100}, {255, 255}}}},
      {IDS_CURVES_PRESET_LIGHTER, {id, id, id, P{{0, 0}, {103, 125}, {255, 255}}}},
      {IDS_CURVES_PRESET_CONTRAST_INCRESE, {id, id, id, P{{0, 0}, {38, 17}, {212, 231}, {231, 250}, {255, 255}}}},
      {IDS_CURVES_PRESET_CONTRAST_LINEAR, {id, id, id, P{{0, 0}, {78, 73}, {177, 182}, {255, 255}}}},
      {IDS_CURVES_PRESET_CONTRAST_MEDIUM, {id, id, id, P{{0, 0}, {73, 56}, {163, 164}, {255, 255}}}},
      {IDS_CURVES_PRESET_CONTRAST_STRONG, {id, id, id, P{{0, 0}, {77, 50}, {151, 153}, {175, 188}, {255, 255}}}},
  };
  return presets;
}

// Works on the filter directly and not through a model, so it clears the spline tables itself and
// raises no dirty flag; the caller has to redraw.
void ApplyPreset(Morlaven::cCurvesFilter& filter, const cPreset& preset) {
  for (int c = 0; c < 4; ++c) {
    cSpline& curve = filter.channels[c].curve;
    curve.Points.clear();
    for (const cPoint& p : preset.points[std::size_t(c)]) curve.Points.push_back({float(p.x), float(p.y)});
    curve.SecondDerivatives.clear();
  }
}

}  // namespace CurvesEdit
