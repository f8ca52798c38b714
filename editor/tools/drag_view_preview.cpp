#include "editor/tools/drag_view_preview.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "document/group.h"
#include "document/picture_object.h"
#include "document/scene.h"
#include "editor/tools/drag_layer_cache.h"
#include "foundation/parallel.h"
#include "raster/canvas.h"

namespace {

using DragSamples::IdentityRows;
using DragSamples::SamplesBlendAlike;

bool SameLinearPart(const cMatrix3& a, const cMatrix3& b) {
  return a.m[0] == b.m[0] && a.m[1] == b.m[1] && a.m[2] == b.m[2] && a.m[3] == b.m[3] && a.m[4] == b.m[4] &&
         a.m[5] == b.m[5] && a.m[8] == b.m[8];
}

// The box of the source's corners through the matrix, two pixels wider than
// the walk's own; empty when it cannot be told or lies far out.
cRect CornerBox(const cMatrix3& m, std::int32_t w, std::int32_t h) {
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  const double us[4] = {0, double(w), double(w), 0}, vs[4] = {0, 0, double(h), double(h)};
  for (int k = 0; k < 4; ++k) {
    const double x = us[k] * m.m[0] + vs[k] * m.m[3] + m.m[6];
    const double y = us[k] * m.m[1] + vs[k] * m.m[4] + m.m[7];
    if (!(std::fabs(x) < double(1 << 24)) || !(std::fabs(y) < double(1 << 24))) return {};
    if (k == 0 || x < minX) minX = x;
    if (k == 0 || x > maxX) maxX = x;
    if (k == 0 || y < minY) minY = y;
    if (k == 0 || y > maxY) maxY = y;
  }
  return {std::int32_t(std::floor(minX)) - 2, std::int32_t(std::floor(minY)) - 2, std::int32_t(std::ceil(maxX)) + 2,
          std::int32_t(std::ceil(maxY)) + 2};
}

cRect Moved(const cRect& r, cPoint by) { return {r.left + by.x, r.top + by.y, r.right + by.x, r.bottom + by.y}; }

cRect Clipped(const cRect& r, const cRect& to) {
  cRect out;
  RectIntersect(r, out, to);
  return out;
}

bool HasArea(const cRect& r) { return r.right > r.left && r.bottom > r.top; }

}  // namespace

cPoint cDragViewPreview::RoundedOffset(const cMatrix3& sampled, const cMatrix3& now) {
  const double dx = double(now.m[6]) - double(sampled.m[6]), dy = double(now.m[7]) - double(sampled.m[7]);
  return {std::int32_t(std::floor(dx + 0.5)), std::int32_t(std::floor(dy + 0.5))};
}

void cDragViewPreview::Begin(Morlaven::cMvScene& scene, const std::vector<Morlaven::cMvObject*>& moving) {
  End();
  std::vector<Morlaven::cMvObject*> stack(moving.begin(), moving.end());
  while (!stack.empty()) {
    Morlaven::cMvObject* object = stack.back();
    stack.pop_back();
    if (!object || !m_moving.insert(object).second) continue;
    m_pressMatrices[object] = object->matrix;
    for (auto& child : object->children) stack.push_back(child.get());
  }
  m_scene = &scene;
}

void cDragViewPreview::End() {
  m_scene = nullptr;
  m_moving.clear();
  m_pressMatrices.clear();
  m_built = false;
  m_layers.clear();
  m_below.Free();
  m_composed.Free();
  m_bytes = 0;
}

bool cDragViewPreview::Build(const cCoordMapping& mapping, const cRect& viewRect) {
  Morlaven::cMvScene& scene = *m_scene;
  m_built = false;
  m_layers.clear();
  m_bytes = 0;
  const std::int32_t w = scene.width, h = scene.height;
  if (w <= 0 || h <= 0 || scene.composite.IsEmpty() || !scene.styledComposite.IsEmpty() ||
      scene.sceneStyle.HasItems() || (scene.quickMask && !scene.quickMask->picture.IsEmpty()))
    return false;
  // Where the view lays the composite: reduced on both axes, or this does not pay.
  const cRect onScreen = mapping.CanvasToClient({0, 0, w, h});
  if (!(onScreen.Width64() < w && onScreen.Height64() < h) || onScreen.Width64() <= 0 || onScreen.Height64() <= 0)
    return false;
  m_area = Clipped(onScreen, viewRect);
  if (!HasArea(m_area)) return false;
  cMatrix3::Multiply(m_view, cMatrix3::Scaling(float(onScreen.Width()) / float(w), float(onScreen.Height()) / float(h)),
                     cMatrix3::Translation(float(onScreen.left - m_area.left), float(onScreen.top - m_area.top)));
  const cRect whole{0, 0, m_area.Width(), m_area.Height()};

  // The visible layers bottom up, and the lowest that moves.
  std::vector<Morlaven::cMvObject*> order;
  std::size_t lowest = SIZE_MAX;
  for (Morlaven::cMvObjectWalker walker(scene.root); !walker.IsDone(); walker.Next()) {
    Morlaven::cMvObject* object = walker.Current();
    if (dynamic_cast<Morlaven::cMvGroup*>(object)) continue;
    const bool background = dynamic_cast<Morlaven::cMvBackground*>(object) != nullptr;
    if (lowest == SIZE_MAX && m_moving.count(object) && !background) lowest = order.size();
    order.push_back(object);
  }
  if (lowest == SIZE_MAX) return false;
  for (std::size_t i = lowest; i < order.size(); ++i) {
    auto* graphic = dynamic_cast<Morlaven::cMvGraphic*>(order[i]);
    if (!graphic || dynamic_cast<Morlaven::cMvBackground*>(graphic) || !SamplesBlendAlike(graphic->blendMode))
      return false;
    cLayer layer;
    layer.object = graphic;
    layer.moving = m_moving.count(graphic) != 0;
    layer.mode = graphic->blendMode;
    layer.opacity = graphic->opacity;
    const Painter::cPicture* source = nullptr;
    // A moving layer is sampled where it stood at the press.
    const auto press = m_pressMatrices.find(graphic);
    const cMatrix3 now = graphic->matrix;
    if (layer.moving && press != m_pressMatrices.end()) graphic->matrix = press->second;
    const bool draws = graphic->PrepareDrawSource(m_view, source, layer.placed);
    graphic->matrix = now;
    if (!draws) {
      layer.source = nullptr;  // draws nothing now; a moving one must stay so
      m_layers.push_back(std::move(layer));
      continue;
    }
    if (IdentityRows(layer.placed)) return false;
    if (layer.moving) {
      // Laid where it is now.
      const Painter::cPicture* current = nullptr;
      cMatrix3 placed;
      if (!graphic->PrepareDrawSource(m_view, current, placed) || current != source ||
          !SameLinearPart(placed, layer.placed))
        return false;
      layer.offset = RoundedOffset(layer.placed, placed);
    }
    layer.source = source;
    layer.area = CornerBox(layer.placed, source->width, source->height);
    if (!layer.moving) layer.area = Clipped(layer.area, whole);
    if (HasArea(layer.area)) {
      m_bytes += layer.area.Width64() * layer.area.Height64() * 4;
      if (m_bytes > kByteLimit) return false;
    }
    m_layers.push_back(std::move(layer));
  }
  // Each layer's samples on their own: the layers take threads of their own.
  std::atomic<bool> sampled{true};
  Parallel::For(0, std::int64_t(m_layers.size()), [&](std::int64_t i) {
    cLayer& layer = m_layers[std::size_t(i)];
    if (!layer.source || !HasArea(layer.area)) return;
    const auto* source = static_cast<const Painter::cPicture*>(layer.source);
    if (!Painter::SampleTransformed(layer.samples, layer.area, layer.placed, *source,
                                    {0, 0, source->width, source->height}))
      sampled = false;
  });
  if (!sampled) return false;

  // The layers under the lowest moving one, drawn as the render draws them.
  if (!m_below.Create32(whole.right, whole.bottom) || !m_composed.Create32(whole.right, whole.bottom)) return false;
  m_below.Fill(0);
  {
    Painter::cCanvas canvas(m_below);
    for (std::size_t i = 0; i < lowest; ++i) order[i]->Draw(canvas, m_view);
  }
  m_bytes += 2 * whole.Width64() * whole.Height64() * 4;
  m_mapping = mapping;
  m_viewRect = viewRect;
  m_built = true;
  Compose({whole});
  return true;
}

void cDragViewPreview::Compose(const std::vector<cRect>& rects) {
  // Bands of rows, each cut into the merged runs of the rectangles crossing it:
  // every pixel is composed once, from the layers, whatever thread takes it.
  constexpr std::int32_t kBand = 16;
  std::vector<cRect> tasks;
  std::int32_t top = INT32_MAX, bottom = INT32_MIN;
  for (const cRect& r : rects) top = std::min(top, r.top), bottom = std::max(bottom, r.bottom);
  for (std::int32_t y0 = top; y0 < bottom; y0 += kBand) {
    const std::int32_t y1 = std::min(bottom, y0 + kBand);
    std::vector<cRect> runs;
    for (const cRect& r : rects)
      if (r.top < y1 && r.bottom > y0 && HasArea(r))
        runs.push_back({r.left, std::max(r.top, y0), r.right, std::min(r.bottom, y1)});
    std::sort(runs.begin(), runs.end(), [](const cRect& a, const cRect& b) { return a.left < b.left; });
    std::vector<cRect> merged;
    for (const cRect& r : runs) {
      if (!merged.empty() && r.left <= merged.back().right) {
        cRect& m = merged.back();
        m.right = std::max(m.right, r.right);
        m.top = std::min(m.top, r.top);
        m.bottom = std::max(m.bottom, r.bottom);
      } else {
        merged.push_back(r);
      }
    }
    tasks.insert(tasks.end(), merged.begin(), merged.end());
  }
  if (tasks.empty()) return;
  m_composed.MakeWritable();
  Parallel::For(0, std::int64_t(tasks.size()), [&](std::int64_t t) {
    const cRect& r = tasks[std::size_t(t)];
    const std::size_t bytes = std::size_t(r.right - r.left) * 4;
    for (std::int32_t y = r.top; y < r.bottom; ++y)
      std::memcpy(m_composed.PixelAt(r.left, y), m_below.PixelAt(r.left, y), bytes);
    Painter::cCanvas canvas(m_composed);
    canvas.clip = r;
    for (const cLayer& layer : m_layers) {
      if (layer.samples.IsEmpty()) continue;
      const cRect at = Moved(layer.area, layer.offset);
      if (!HasArea(Clipped(at, r))) continue;
      canvas.Blend({at.left, at.top}, layer.samples, {0, 0, layer.samples.width, layer.samples.height}, layer.mode,
                   layer.opacity);
    }
  });
}

bool cDragViewPreview::Prepare(const cCoordMapping& mapping, const cRect& viewRect) {
  if (!m_scene) return false;
  if (BuiltFor(mapping, viewRect)) return true;
  if (Build(mapping, viewRect)) return true;
  End();
  return false;
}

bool cDragViewPreview::Draw(Painter::cPicture& buffer, const cRect& clip, const cCoordMapping& mapping,
                            const cRect& viewRect) {
  if (!m_scene) return false;
  if (!BuiltFor(mapping, viewRect)) {
    if (!Prepare(mapping, viewRect)) return false;
  } else {
    // Where each moving layer is now; a change of anything but its place ends the preview.
    const cRect whole{0, 0, m_composed.width, m_composed.height};
    std::vector<cRect> dirty;
    for (cLayer& layer : m_layers) {
      if (!layer.moving) continue;
      auto* graphic = static_cast<Morlaven::cMvGraphic*>(layer.object);
      const Painter::cPicture* source = nullptr;
      cMatrix3 placed;
      const bool draws = graphic->PrepareDrawSource(m_view, source, placed);
      if (draws != (layer.source != nullptr) || (draws && (source != layer.source || !SameLinearPart(placed, layer.placed)))) {
        End();
        return false;
      }
      if (!draws) continue;
      const cPoint offset = RoundedOffset(layer.placed, placed);
      if (offset == layer.offset) continue;
      const cRect was = Clipped(Moved(layer.area, layer.offset), whole), now = Clipped(Moved(layer.area, offset), whole);
      if (HasArea(was)) dirty.push_back(was);
      if (HasArea(now)) dirty.push_back(now);
      layer.offset = offset;
    }
    if (!dirty.empty()) Compose(dirty);
  }
  const cRect shown = Clipped(clip, m_area);
  if (HasArea(shown))
    buffer.CopyRect({shown.left, shown.top}, m_composed,
                    Moved(shown, {-m_area.left, -m_area.top}));
  return true;
}
