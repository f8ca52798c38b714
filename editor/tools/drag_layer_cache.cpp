/*
 * Keeps transformed samples of layers that stand still during a drag and blends them in place of a
 * fresh transform at each render. Begin collects the moving objects; Draw is then offered one
 * layer at a time, checks that it qualifies, finds or resets its entry, samples the bands the clip
 * reaches and blends them. A false from Draw means nothing was painted and the caller must draw.
 * m_bytes counts the sampled bands of all entries, so a path that drops bands has to subtract them
 * or, as End does, clear the total with the entries.
 */
#include "editor/tools/drag_layer_cache.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "document/picture_object.h"
#include "raster/canvas.h"

namespace DragSamples {

bool SamplesBlendAlike(std::int32_t mode) {
  switch (mode) {
    case 0: case 1: case 2: case 3: case 4: case 6: case 7: case 8: case 9: case 10: case 11:
    case 13: case 14: case 15: case 16: case 17: case 19: case 20: case 21:
      return true;
    default:
      return false;
  }
}

// The shift in m[6] and m[7] is not compared, so a layer that is only moved passes as well.
bool IdentityRows(const cMatrix3& m) {
  return m.m[0] == 1.0f && m.m[1] == 0.0f && m.m[2] == 0.0f && m.m[3] == 0.0f && m.m[4] == 1.0f &&
         m.m[5] == 0.0f;
}

}  // namespace DragSamples

namespace {

using DragSamples::IdentityRows;
using DragSamples::SamplesBlendAlike;

// The canvas box of the source's corners through the matrix, two pixels wider
// than the walk's own; empty when it cannot be told.
cRect CornerBox(const cMatrix3& m, std::int32_t w, std::int32_t h, std::int32_t canvasW, std::int32_t canvasH) {
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  const double us[4] = {0, double(w), double(w), 0}, vs[4] = {0, 0, double(h), double(h)};
  for (int k = 0; k < 4; ++k) {
    const double x = us[k] * m.m[0] + vs[k] * m.m[3] + m.m[6];
    const double y = us[k] * m.m[1] + vs[k] * m.m[4] + m.m[7];
    if (!std::isfinite(x) || !std::isfinite(y)) return {};
    if (k == 0 || x < minX) minX = x;
    if (k == 0 || x > maxX) maxX = x;
    if (k == 0 || y < minY) minY = y;
    if (k == 0 || y > maxY) maxY = y;
  }
  // Clamping is done in double, before the casts, so a huge box cannot overflow 32 bits. Corners
  // from x 10.3 to 60.3 give left 10 - 2 = 8 and right 61 + 2 = 63.
  const double left = std::max(0.0, std::floor(minX) - 2), top = std::max(0.0, std::floor(minY) - 2);
  const double right = std::min(double(canvasW), std::ceil(maxX) + 2);
  const double bottom = std::min(double(canvasH), std::ceil(maxY) + 2);
  if (!(left < right) || !(top < bottom)) return {};
  return {std::int32_t(left), std::int32_t(top), std::int32_t(right), std::int32_t(bottom)};
}

}  // namespace

void cDragLayerCache::AddMoving(Morlaven::cMvObject* object) {
  // The failed insert ends the recursion for an object listed twice or listed along with its
  // group.
  if (!object || !m_moving.insert(object).second) return;
  for (auto& child : object->children) AddMoving(child.get());
}

void cDragLayerCache::Begin(const std::vector<Morlaven::cMvObject*>& moving) {
  End();
  for (Morlaven::cMvObject* object : moving) AddMoving(object);
  m_active = true;
}

void cDragLayerCache::End() {
  m_moving.clear();
  m_entries.clear();
  m_bytes = 0;
  m_active = false;
}

// The last band may be short: in an area 300 rows high, band 2 has 300 - 256 = 44 rows, at 4 bytes
// a pixel.
std::int64_t cDragLayerCache::BandBytes(const cEntry& entry, std::size_t band) const {
  const std::int64_t top = entry.area.top + std::int64_t(band) * kBandRows;
  const std::int64_t rows = std::min<std::int64_t>(kBandRows, entry.area.bottom - top);
  return std::int64_t(entry.area.right - entry.area.left) * rows * 4;
}

bool cDragLayerCache::Draw(Painter::cCanvas& canvas, Morlaven::cMvObject& object) {
  if (!m_active || canvas.MaskInUse() || !canvas.picture || m_moving.count(&object)) return false;
  // A graphic's own Draw (the background copies instead of blending).
  auto* graphic = dynamic_cast<Morlaven::cMvGraphic*>(&object);
  if (!graphic || dynamic_cast<Morlaven::cMvBackground*>(&object)) return false;
  const std::int32_t mode = graphic->blendMode;
  if (!SamplesBlendAlike(mode)) return false;
  const Painter::cPicture* source = nullptr;
  cMatrix3 placed;
  if (!graphic->PrepareDrawSource(cMatrix3::Identity(), source, placed) || IdentityRows(placed)) return false;
  cEntry& entry = m_entries[&object];
  const bool same = entry.source == source && entry.pixels == source->pixels && entry.width == source->width &&
                    entry.height == source->height && std::memcmp(entry.placed.m, placed.m, sizeof placed.m) == 0;
  if (!same) {
    // BandBytes reads entry.area, so the bytes come off the total before the entry is reset.
    for (std::size_t b = 0; b < entry.bands.size(); ++b)
      if (entry.sampled[b]) m_bytes -= BandBytes(entry, b);
    entry = cEntry{};
    entry.source = source;
    entry.pixels = source->pixels;
    entry.width = source->width;
    entry.height = source->height;
    entry.placed = placed;
    entry.area = CornerBox(placed, source->width, source->height, canvas.picture->width, canvas.picture->height);
    if (!RectIsEmpty(entry.area)) {
      const std::size_t count = std::size_t((entry.area.bottom - entry.area.top + kBandRows - 1) / kBandRows);
      entry.bands.resize(count);
      entry.sampled.assign(count, false);
      entry.usable = true;
    }
  }
  if (!entry.usable) return false;
  // The bands the clip reaches, sampled first where they are not yet.
  const cRect& clip = canvas.clip;
  const std::int32_t top = std::max(clip.top, entry.area.top), bottom = std::min(clip.bottom, entry.area.bottom);
  // Nothing of the layer lies in the clip, so it counts as drawn.
  if (top >= bottom || std::max(clip.left, entry.area.left) >= std::min(clip.right, entry.area.right)) return true;
  const std::size_t first = std::size_t((top - entry.area.top) / kBandRows);
  // bottom is exclusive, hence the - 1: with the area's top at 100 and rows 200 to 400 wanted,
  // first is 100 / 128 = 0 and last is 299 / 128 = 2.
  const std::size_t last = std::size_t((bottom - 1 - entry.area.top) / kBandRows);
  for (std::size_t b = first; b <= last; ++b) {
    if (entry.sampled[b]) continue;
    const std::int64_t bytes = BandBytes(entry, b);
    const std::int32_t bandTop = entry.area.top + std::int32_t(b) * kBandRows;
    const cRect band{entry.area.left, bandTop, entry.area.right, std::min(entry.area.bottom, bandTop + kBandRows)};
    if (m_bytes + bytes > kByteLimit ||
        !Painter::SampleTransformed(entry.bands[b], band, placed, *source, {0, 0, source->width, source->height})) {
      // Out of room: this layer is walked from now on, as without the cache.
      for (std::size_t k = 0; k < entry.bands.size(); ++k)
        if (entry.sampled[k]) m_bytes -= BandBytes(entry, k);
      // The key fields stay, so the next call with the same source and matrix stops at the usable
      // test and does not try again.
      entry.bands.clear();
      entry.sampled.clear();
      entry.usable = false;
      return false;
    }
    entry.sampled[b] = true;
    m_bytes += bytes;
  }
  // Blending waits until every band is sampled: a false returned after a first blend would have
  // the caller draw the layer a second time.
  for (std::size_t b = first; b <= last; ++b) {
    const Painter::cPicture& samples = entry.bands[b];
    canvas.Blend({entry.area.left, entry.area.top + std::int32_t(b) * kBandRows}, samples,
                 {0, 0, samples.width, samples.height}, mode, graphic->opacity);
  }
  return true;
}
