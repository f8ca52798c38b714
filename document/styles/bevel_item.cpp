/*
 * Lights the edges of an object as if they were raised or sunk. Render copies the source into a
 * destination grown for the style, builds one surface normal per pixel from the nearest edge,
 * averages the normals, and shades each pixel by the angle between its normal and the light.
 * Non-zero alpha decides which pixels are object, so both normal steps must run before Shade
 * changes the alpha. The steps share one pixel layout for normals: signed z, y and x in bytes 0 to
 * 2 and the distance in byte 3.
 */
#include "document/styles/bevel_item.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "document/styles/item_pixels.h"
#include "foundation/parallel.h"

namespace Style {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr std::uint32_t kFillNormal = 0x7F0000FFu;  // x 0, y 0, z -1, distance 127

std::uint32_t Pack(std::int64_t z, std::int64_t y, std::int64_t x, std::int64_t e) {
  // The byte casts keep the two's complement form, so -1 is stored as 0xFF and reads back as -1
  // through int8.
  return std::uint32_t(std::uint8_t(z)) | std::uint32_t(std::uint8_t(y)) << 8 |
         std::uint32_t(std::uint8_t(x)) << 16 | std::uint32_t(std::uint8_t(e)) << 24;
}

// Copies the value in the machine's byte order; on a little-endian machine z lands in byte 0,
// where smoothing and shading read it.
void Store(std::uint8_t* p, std::uint32_t v) { std::memcpy(p, &v, 4); }

// Flips the signs of x and y of a kernel entry.
std::uint32_t NegateSlope(std::uint32_t v) {
  // Components lie between -127 and 127, so negating them stays within int8. The mask keeps z and
  // the distance.
  const auto y = std::int8_t(std::uint8_t(v >> 8)), x = std::int8_t(std::uint8_t(v >> 16));
  return (v & 0xFF0000FFu) | std::uint32_t(std::uint8_t(-y)) << 8 | std::uint32_t(std::uint8_t(-x)) << 16;
}

// Moves each colour channel by e / 255 of the way to the colour, as the bevel
// lights (or shades) an object pixel.
void MoveTowards(std::uint8_t* p, std::uint32_t color, std::int64_t e) {
  if (e == 0) return;
  const std::int64_t c[3] = {color & 255, (color >> 8) & 255, (color >> 16) & 255};
  const std::int64_t a = p[3];
  if (a == 255) {
    for (int i = 0; i < 3; ++i) p[i] = std::uint8_t(p[i] + (c[i] - p[i]) * e / 255);
    return;
  }
  // Colours are not premultiplied, so the new alpha is the joint coverage and f is the share of it
  // that the new colour owns. With a = 128 and e = 100, a2 is 77 + 100 = 177 and f is 25500 / 177
  // = 144. As e is above 0 here, a2 cannot be 0.
  const std::int64_t a2 = (255 - e) * a / 255 + e;
  const std::int64_t f = e * 255 / a2;
  for (int i = 0; i < 3; ++i) p[i] = std::uint8_t(p[i] + (c[i] - p[i]) * f / 255);
  p[3] = std::uint8_t(a2);
}

}  // namespace

std::unique_ptr<cStyle::cItem> cStyle::cBevelAndEmboss::Clone() const {
  return std::make_unique<cBevelAndEmboss>(*this);
}

cRect cStyle::cBevelAndEmboss::GetBounds(const cRect& in) const {
  // Only these styles paint outside the object, so only they need more room. Size 5 turns a 20 by
  // 10 box into 30 by 20.
  if (style != OuterBevel && style != Emboss && style != PillowEmboss) return in;
  const std::int64_t s = NonNegative(size);
  return GrowRect(in, s, s, s, s);
}

void cStyle::cBevelAndEmboss::LightVector(std::int32_t& x, std::int32_t& y, std::int32_t& z) const {
  const float angle = float(double(lightAngle) * kPi / 180.0);
  const float altitude = float(double(lightAltitude) * kPi / 180.0);
  x = std::int32_t(std::cos(angle) * 100.0f);
  y = std::int32_t(std::sin(angle) * 100.0f);
  z = std::int32_t(std::cos(altitude) * 100.0f);
  // Brings the vector to a length of about 127, the scale of the normals, so that their dot
  // product peaks near 127 * 127 = 16129, the divisor in Shade. A raw (100, 0, 100) has length 141
  // and becomes (90, 0, 90).
  const std::int32_t o = std::int32_t(std::sqrt(float(x * x + y * y + z * z)));
  if (o == 0) return;  // cannot happen: cos and sin of one angle are never both near 0
  x = x * 127 / o;
  y = y * 127 / o;
  z = z * 127 / o;
}

bool cStyle::cBevelAndEmboss::BuildNormals(Painter::cPicture& normals,
                                           const Painter::cPicture& object) const {
  // The work lists grow with the picture; a picture too large for them leaves
  // the bevel undone rather than the render broken.
  try {
    return StampNormals(normals, object);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool cStyle::cBevelAndEmboss::StampNormals(Painter::cPicture& normals,
                                           const Painter::cPicture& object) const {
  const std::int32_t w = object.width, h = object.height;
  if (object.IsEmpty() || !normals.Create32(w, h)) return false;
  normals.Fill(kFillNormal);
  const std::int64_t s = size;
  // Offsets from target to source run from s down to 2 - s, so size 5 covers 5 to -3 on each axis.
  // A size of 0 or less leaves the plain fill and still counts as success.
  const std::int64_t n = 2 * s - 1;
  if (n < 1) return true;
  const bool inside = style != OuterBevel;
  const bool outside = style == OuterBevel || style == Emboss || style == PillowEmboss;
  // An entry leans from the target towards its source. For an object pixel that is outwards; for a
  // transparent one it is back towards the object. Flipping the latter makes both sides lean away
  // from the object, while the pillow style keeps them leaning towards each other.
  const bool negate = style == OuterBevel || style == Emboss;

  // Only entries that can reach a target inside the picture from a source at
  // most one pixel outside it: |x| <= w + 1, |y| <= h + 1.
  const std::int64_t jlo = std::max<std::int64_t>(0, s - h - 1), jhi = std::min<std::int64_t>(n - 1, s + h + 1);
  const std::int64_t klo = std::max<std::int64_t>(0, s - w - 1), khi = std::min<std::int64_t>(n - 1, s + w + 1);
  if (jlo > jhi || klo > khi) return true;
  const std::int64_t kw = khi - klo + 1;
  std::vector<std::uint32_t> kernel(std::size_t((jhi - jlo + 1) * kw));
  for (std::int64_t j = jlo; j <= jhi; ++j)
    for (std::int64_t k = klo; k <= khi; ++k) {
      std::int64_t x = s - k, y = s - j;
      const std::int64_t e = std::int64_t(std::sqrt(float(x * x + y * y)));
      // Brings the horizontal part to about length s, equal to z, so the slope is the same at any
      // distance. With s = 10, an offset of (3, 4) has e = 5 and becomes (6, 8, 10), then (54, 72,
      // 90) after division by m = 14. The test spares the zero offset a division by zero.
      if (e != 0) {
        x = x * s / e;
        y = s * y / e;
      }
      std::int64_t z = s;
      const double sum = double(x) * double(x) + double(y) * double(y) + double(z) * double(z);
      const std::int64_t m = std::int64_t(std::sqrt(float(sum)));
      x = x * 127 / m;
      y = y * 127 / m;
      z = z * 127 / m;
      kernel[std::size_t((j - jlo) * kw + (k - klo))] = Pack(z, y, x, e);
    }

  auto isObject = [&](std::int64_t c, std::int64_t r) {
    // Positions outside the picture count as transparent, so an object that touches the border has
    // an edge there too.
    return c >= 0 && r >= 0 && c < w && r < h && object.PixelAt(std::int32_t(c), std::int32_t(r))[3] != 0;
  };
  // Object pixels counted over rectangles, so that targets whose reach holds
  // no source of the other side are passed over at once.
  std::vector<std::int32_t> count(std::size_t(w + 1) * std::size_t(h + 1), 0);
  auto at = [&](std::int64_t c, std::int64_t r) -> std::int32_t& {
    return count[std::size_t(r) * std::size_t(w + 1) + std::size_t(c)];
  };
  for (std::int32_t r = 0; r < h; ++r)
    for (std::int32_t c = 0; c < w; ++c)
      at(c + 1, r + 1) = at(c, r + 1) + at(c + 1, r) - at(c, r) + (isObject(c, r) ? 1 : 0);
  auto objectsIn = [&](std::int64_t c0, std::int64_t r0, std::int64_t c1, std::int64_t r1) {
    // The corners are inclusive, hence the + 1 on the far sides.
    return at(c1 + 1, r1 + 1) - at(c0, r1 + 1) - at(c1 + 1, r0) + at(c0, r0);
  };

  // The sides as bytes over the picture, its ring of sources and a margin
  // the kernel can reach: 1 object, 0 transparent or ring, 2 no source.
  const std::int64_t reach = std::max({s - klo, khi - s, s - jlo, jhi - s});
  // The margin exceeds the longest offset, so a candidate can be looked up from any target in the
  // picture without a bounds test. Margin bytes hold 2, which matches neither wanted side.
  const std::int64_t pad = reach + 2;
  const std::int64_t pw = w + 2 * pad, ph = h + 2 * pad;
  std::vector<std::uint8_t> side(std::size_t(pw * ph), 2);
  for (std::int64_t r = -1; r <= h; ++r)
    for (std::int64_t c = -1; c <= w; ++c)
      side[std::size_t((r + pad) * pw + c + pad)] = isObject(c, r) ? 1 : 0;
  struct cCandidate {
    std::int64_t offset;  // source minus target in the side bytes
    std::uint32_t entry;
    std::int32_t dx, dy;
  };
  // Stamping every source in order leaves at each target the entry of least
  // distance, ties going to the earliest source row and column: so each target
  // tries its candidates in that order and takes the first source of the other side.
  std::vector<cCandidate> order;
  std::int64_t dxMin = 0, dxMax = 0, dyMin = 0, dyMax = 0;
  for (std::int64_t j = jlo; j <= jhi; ++j)
    for (std::int64_t k = klo; k <= khi; ++k) {
      const std::uint32_t entry = kernel[std::size_t((j - jlo) * kw + (k - klo))];
      if ((entry >> 24) >= (kFillNormal >> 24)) continue;  // never closer than the fill
      order.push_back({(s - j) * pw + (s - k), entry, std::int32_t(s - k), std::int32_t(s - j)});
      dxMin = std::min<std::int64_t>(dxMin, s - k), dxMax = std::max<std::int64_t>(dxMax, s - k);
      dyMin = std::min<std::int64_t>(dyMin, s - j), dyMax = std::max<std::int64_t>(dyMax, s - j);
    }
  std::stable_sort(order.begin(), order.end(), [](const cCandidate& a, const cCandidate& b) {
    if ((a.entry >> 24) != (b.entry >> 24)) return (a.entry >> 24) < (b.entry >> 24);
    if (a.dy != b.dy) return a.dy < b.dy;
    return a.dx < b.dx;
  });
  // Rows can run in parallel because each task writes only its own row of normals and reads tables
  // that no longer change.
  Parallel::For(0, h, [&](std::int64_t ty) {
    std::uint8_t* row = normals.Row(std::int32_t(ty));
    const std::uint8_t* sideRow = side.data() + std::size_t((ty + pad) * pw + pad);
    const std::int64_t r0 = std::max<std::int64_t>(-1, ty + dyMin), r1 = std::min<std::int64_t>(h, ty + dyMax);
    // The window may include the ring around the picture, but the count table covers only real
    // pixels, so the lookup needs its own clipped range.
    const std::int64_t pr0 = std::max<std::int64_t>(0, r0), pr1 = std::min<std::int64_t>(h - 1, r1);
    for (std::int64_t tx = 0; tx < w; ++tx) {
      const std::uint8_t targetSide = sideRow[tx];
      if (targetSide ? !inside : !outside) continue;
      // Nothing to find when the window holds no source of the other side.
      const std::int64_t c0 = std::max<std::int64_t>(-1, tx + dxMin), c1 = std::min<std::int64_t>(w, tx + dxMax);
      const std::int64_t pc0 = std::max<std::int64_t>(0, c0), pc1 = std::min<std::int64_t>(w - 1, c1);
      const std::int64_t objects = pr0 <= pr1 && pc0 <= pc1 ? objectsIn(pc0, pr0, pc1, pr1) : 0;
      // For an object target the others are the window's cells less its objects, ring included. A
      // window of 25 cells holding 25 objects has none and is skipped.
      const std::int64_t others = targetSide ? (c1 - c0 + 1) * (r1 - r0 + 1) - objects : objects;
      if (others <= 0) continue;
      const std::uint8_t wanted = targetSide ^ 1;
      const std::uint8_t* here = sideRow + tx;
      for (const cCandidate& candidate : order) {
        // The first match is the nearest source, so the search stops there. A zero offset cannot
        // match, as a pixel is not on its own other side. If no candidate matches, the fill normal
        // stays.
        if (here[candidate.offset] != wanted) continue;
        Store(row + tx * 4, !targetSide && negate ? NegateSlope(candidate.entry) : candidate.entry);
        break;
      }
    }
  });
  return true;
}

bool cStyle::cBevelAndEmboss::SmoothNormals(Painter::cPicture& normals,
                                            const Painter::cPicture& object) const {
  try {
    return AverageNormals(normals, object);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool cStyle::cBevelAndEmboss::AverageNormals(Painter::cPicture& normals,
                                             const Painter::cPicture& object) const {
  const std::int32_t w = normals.width, h = normals.height;
  if (softness <= 0 || normals.IsEmpty()) return true;
  // A window wider than the picture covers the same pixels as one just as wide.
  const std::int64_t s = std::min<std::int64_t>(softness, std::max(w, h));
  Painter::cPicture smoothed;
  if (!smoothed.Create32(w, h)) return false;
  // Per side (0 transparent, 1 object): sums of z, y, x, distance and the count.
  constexpr int kSums = 5;
  // A band begins by summing up to 2s + 1 rows, so bands at least that long keep the start-up work
  // in proportion.
  const std::int64_t bandRows = std::max<std::int64_t>(16, 2 * s + 1);
  Parallel::ForRanges(0, h, bandRows, [&](std::int64_t y0, std::int64_t y1) {
    // Ten sums per column, five for each side. The averaging window slides down through these
    // column sums and reads across through the prefix sums, so the cost per pixel does not grow
    // with softness.
    std::vector<std::int64_t> columns(std::size_t(2 * kSums) * std::size_t(w), 0);
    std::vector<std::int64_t> prefix(std::size_t(2 * kSums) * std::size_t(w + 1), 0);
    auto addRow = [&](std::int64_t r, int sign) {
      // Rows outside the picture are skipped both on entering and on leaving, which keeps the sums
      // balanced at the borders.
      if (r < 0 || r >= h) return;
      const std::uint8_t* n = normals.Row(std::int32_t(r));
      const std::uint8_t* o = object.Row(std::int32_t(r));
      for (std::int32_t x = 0; x < w; ++x) {
        const int side = o[x * 4 + 3] != 0;
        std::int64_t* col = columns.data() + std::size_t(side * kSums) * std::size_t(w);
        col[x] += sign * std::int64_t(std::int8_t(n[x * 4]));
        col[std::size_t(w) + x] += sign * std::int64_t(std::int8_t(n[x * 4 + 1]));
        col[2 * std::size_t(w) + x] += sign * std::int64_t(std::int8_t(n[x * 4 + 2]));
        col[3 * std::size_t(w) + x] += sign * std::int64_t(n[x * 4 + 3]);
        col[4 * std::size_t(w) + x] += sign;
      }
    };
    for (std::int64_t r = y0 - s; r <= y0 + s; ++r) addRow(r, 1);
    for (std::int64_t y = y0; y < y1; ++y) {
      // The first row of a band has its full window already; later rows gain the one at y + s and
      // lose the one at y - s - 1.
      if (y > y0) {
        addRow(y + s, 1);
        addRow(y - s - 1, -1);
      }
      for (int i = 0; i < 2 * kSums; ++i) {
        const std::int64_t* col = columns.data() + std::size_t(i) * std::size_t(w);
        std::int64_t* pre = prefix.data() + std::size_t(i) * std::size_t(w + 1);
        for (std::int32_t x = 0; x < w; ++x) pre[x + 1] = pre[x] + col[x];
      }
      const std::uint8_t* o = object.Row(std::int32_t(y));
      std::uint8_t* out = smoothed.Row(std::int32_t(y));
      for (std::int32_t x = 0; x < w; ++x) {
        // Averages only neighbours on the pixel's own side of the edge, so opposite slopes across
        // it do not cancel out. The pixel itself is in the window, so the count is at least 1 and
        // the division is valid.
        const int side = o[x * 4 + 3] != 0;
        const std::int64_t lo = std::max<std::int64_t>(0, x - s), hi = std::min<std::int64_t>(w - 1, x + s);
        std::int64_t sum[kSums];
        for (int i = 0; i < kSums; ++i) {
          const std::int64_t* pre = prefix.data() + std::size_t(side * kSums + i) * std::size_t(w + 1);
          sum[i] = pre[hi + 1] - pre[lo];
        }
        for (int i = 0; i < 4; ++i) out[x * 4 + i] = std::uint8_t(sum[i] / sum[4]);
      }
    }
  });
  // Replaced only after every band is done, because the bands read neighbouring rows of the
  // unsmoothed normals.
  normals = std::move(smoothed);
  return true;
}

void cStyle::cBevelAndEmboss::Shade(Painter::cPicture& object, const Painter::cPicture& normals) const {
  std::int32_t lx, ly, lz;
  LightVector(lx, ly, lz);
  const std::int32_t w = std::min(object.width, normals.width), h = std::min(object.height, normals.height);
  const std::int64_t highlightAlpha = highlightColor >> 24, shadowAlpha = shadowColor >> 24;
  object.MakeWritable();  // once, before the rows are written from other threads
  Parallel::For(0, h, [&](std::int64_t y) {
    std::uint8_t* p = object.Row(std::int32_t(y));
    const std::uint8_t* n = normals.Row(std::int32_t(y));
    for (std::int32_t x = 0; x < w; ++x, p += 4, n += 4) {
      const std::int64_t dot = std::int64_t(lx) * std::int8_t(n[2]) + std::int64_t(ly) * std::int8_t(n[1]) +
                               std::int64_t(lz) * std::int8_t(n[0]);
      // Scales the dot product so that 16129 gives 255. A dot of 8000 gives 126, and a depth of 50
      // then makes t = 63. Positive values light the pixel and negative ones shade it.
      const std::int64_t m = 255 * dot / 16129;
      std::int64_t t = m * depth / 100;
      // Swaps light and shadow, which makes a raised edge look sunk.
      if (direction == 1) t = -t;
      if (t == 0) continue;
      // Depth above 100 can push t past a byte, so each sign is limited to 255 before it is used
      // as an amount.
      const std::int64_t u = std::min<std::int64_t>(t, 255), v = std::max<std::int64_t>(t, -255);
      const std::int64_t a = p[3];
      if (a != 0) {
        const std::int64_t amount = t > 0 ? u : -v;
        const std::int64_t colorAlpha = t > 0 ? highlightAlpha : shadowAlpha;
        // Emboss uses the full amount whatever the pixel's alpha. The other styles weaken it by
        // coverage: an amount of 200 on alpha 128 drops to 100 before the colour's own alpha
        // applies.
        const std::int64_t e = style == Emboss ? amount * colorAlpha / 255 : (amount * a / 255) * colorAlpha / 255;
        MoveTowards(p, t > 0 ? highlightColor : shadowColor, e);
      } else if (std::int8_t(n[3]) >= 0) {
        // A transparent pixel has no colour to blend with, so it takes the light or shadow colour
        // as it is, with the strength as its alpha.
        const std::int64_t wgt = t > 0 ? u * highlightAlpha / 255 : (-v) * shadowAlpha / 255;
        if (wgt == 0) continue;
        const std::uint32_t c = t > 0 ? highlightColor : shadowColor;
        p[0] = std::uint8_t(c);
        p[1] = std::uint8_t(c >> 8);
        p[2] = std::uint8_t(c >> 16);
        p[3] = std::uint8_t(wgt);
      }
    }
  });
}

void cStyle::cBevelAndEmboss::Render(Painter::cPicture& destination, const Painter::cPicture& source) {
  if (source.IsEmpty()) return;
  const cRect g = GetBounds({0, 0, source.width, source.height});
  if (!MakeDestination(destination, g)) return;
  // Growing by 5 puts the left and top of the box at -5, so the source lands at (5, 5) and the
  // outside pixels have room around it.
  CopyPictureAt(destination, {SaturateInt32(-std::int64_t(g.left)), SaturateInt32(-std::int64_t(g.top))}, source);
  Painter::cPicture normals;
  // The normals are built from the grown copy, not the source, so that pixels in the margin get
  // them too. If this or the smoothing fails, the destination stays a plain copy without a bevel.
  if (!BuildNormals(normals, destination)) return;
  if (!SmoothNormals(normals, destination)) return;
  Shade(destination, normals);
}

}  // namespace Style
