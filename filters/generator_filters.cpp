/*
 * Renders four effects into a target picture: cells of averaged colour, a cloud made by recursive
 * subdivision, a checker board, and noise blended over the source. Each Apply turns away pictures
 * that do not fit before it begins the progress. The three with ranged parameters work on a
 * clamped copy, so a stored value out of range does not reach their loops. Random draws come from
 * the calling thread's generator in a fixed order; the noise seeds it first and so repeats, while
 * the cloud goes on from whatever state the thread has.
 */
#include "filters/generator_filters.h"

#include <algorithm>
#include <cstring>

#include "filters/core/row_loop.h"
#include "filters/core/random.h"
#include "foundation/rect.h"

namespace Morlaven {

namespace {

inline void Store(std::uint8_t* p, std::uint32_t v) { std::memcpy(p, &v, 4); }

}  // namespace

// --- mosaic ---

std::span<const cParam<cMosaicFilter>> cMosaicFilter::Parameters() {
  using F = cMosaicFilter;
  // After the accessor come first index, count, low, high, then the constructed, sample and reset
  // values: here one field, range 2 to 100, values 4, 8 and 8.
  static const cParam<F> table[] = {
      {"cellWidth", ParamKind::Int, [](F& f, int) -> void* { return &f.cellWidth; }, 0, 1, 2, 100,
       4, 8, 8},
      {"cellHeight", ParamKind::Int, [](F& f, int) -> void* { return &f.cellHeight; }, 0, 1, 2,
       100, 4, 8, 8},
  };
  return table;
}

cRect& cMosaicFilter::RequiredArea(cRect& out, const cRect& request,
                                   const cPictureSize& whole) const {
  cFilter::RequiredArea(out, request, whole);
  // A pixel's colour depends on its whole cell, so the area grows by one cell on each side. The
  // clamped sizes keep this margin in step with the cells Apply uses; the result may reach past
  // the picture.
  const cMosaicFilter p = Clamped();
  out.left -= p.cellWidth;
  out.right += p.cellWidth;
  out.top -= p.cellHeight;
  out.bottom += p.cellHeight;
  return out;
}

bool cMosaicFilter::Apply(Painter::cPicture& target, const Painter::cPicture& source,
                          const cRect&, const cRect&, Pattern::cProgress& progress) {
  if (!PicturesFit(target, source)) return false;
  const cMosaicFilter p = Clamped();
  const std::int32_t w = source.width, h = source.height;
  const std::int32_t cw = p.cellWidth, ch = p.cellHeight;
  // Rounded up, so a partial last row of cells is drawn too: height 10 with cells of 4 gives 3.
  const std::int32_t cellRows = (h + ch - 1) / ch;
  progress.Begin(cellRows, 0);
  return SerialRows(progress, cellRows, [&](std::int32_t cellRow) {
    const std::int32_t y0 = cellRow * ch;
    for (std::int32_t x0 = 0; x0 < w; x0 += cw) {
      // The largest cell, 100 x 100 pixels of 255, sums to 2,550,000 and fits easily.
      std::uint32_t sum[4] = {0, 0, 0, 0};
      for (std::int32_t y = y0; y < y0 + ch; ++y) {
        // Past the edge the last row or column is read again, so each cell has the full n samples.
        // With height 10 and cells of 4, the last cells read rows 8, 9, 9, 9, which gives row 9
        // more weight.
        const std::uint8_t* row = source.Row(std::min(y, h - 1));
        for (std::int32_t x = x0; x < x0 + cw; ++x) {
          const std::uint8_t* s = row + 4 * std::min(x, w - 1);
          for (int c = 0; c < 4; ++c) sum[c] += s[c];
        }
      }
      const std::uint32_t n = static_cast<std::uint32_t>(cw * ch);
      std::uint8_t color[4];
      for (int c = 0; c < 4; ++c) color[c] = static_cast<std::uint8_t>(sum[c] / n);
      // Reading repeats edge pixels, but writing has to stop at the picture's edge.
      for (std::int32_t y = y0; y < std::min(y0 + ch, h); ++y) {
        std::uint8_t* row = target.Row(y);
        for (std::int32_t x = x0; x < std::min(x0 + cw, w); ++x) std::memcpy(row + 4 * x, color, 4);
      }
    }
  });
}

// --- cloud ---

std::span<const cParam<cCloudFilter>> cCloudFilter::Parameters() {
  using F = cCloudFilter;
  // The zeros for low and high have no effect, since clamping skips colours. A double holds each
  // 32-bit colour exactly.
  static const cParam<F> table[] = {
      {"color1", ParamKind::Color, [](F& f, int) -> void* { return &f.color1; }, 0, 1, 0, 0,
       0xFF000000, 0xFF000000, 0xFF000000},
      {"color2", ParamKind::Color, [](F& f, int) -> void* { return &f.color2; }, 0, 1, 0, 0,
       0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF},
  };
  return table;
}

namespace {

// Subdivides a rectangle from its four corner values: the centre is their average plus a random
// offset, the edge midpoints are plain averages, and the four quadrants go on with half the offset
// scale. Subdivide and Quadrant call each other until a side is one pixel long, where Fill writes
// the average. Values index the colour ramp, so they must stay within 0 to 255.
struct cCloudRender {
  Painter::cPicture& target;
  Pattern::cProgress& progress;
  // Once set, later Subdivide calls return at once and draw no more random numbers.
  bool stopped = false;
  std::uint8_t color[256][4];  // value -> B, G, R, A

  cCloudRender(Painter::cPicture& t, Pattern::cProgress& p, std::uint32_t c1, std::uint32_t c2)
      : target(t), progress(p) {
    for (int v = 0; v < 256; ++v) {
      for (int c = 0; c < 3; ++c) {
        const int a = (c1 >> (8 * c)) & 255, b = (c2 >> (8 * c)) & 255;
        // Value 0 gives exactly the first colour and 255 exactly the second. The alpha of both is
        // ignored, as the ramp is opaque.
        color[v][c] = static_cast<std::uint8_t>((a * (255 - v) + b * v) / 255);
      }
      color[v][3] = 255;
    }
  }

  void Fill(cRect r, int value) {
    if (!RectClipToRect(cRect(0, 0, target.width, target.height), r)) return;
    for (std::int32_t y = r.top; y < r.bottom; ++y)
      for (std::int32_t x = r.left; x < r.right; ++x)
        std::memcpy(target.PixelAt(x, y), color[value], 4);
  }

  // The corners are c0 top left, c1 top right, c2 bottom left and c3 bottom right; q scales the
  // random offset.
  void Subdivide(const cRect& r, int c0, int c1, int c2, int c3, double q) {
    // The cancel is asked about once per 64 x 64 pixels of the recursion.
    if (stopped) return;
    if (r.Width64() * r.Height64() >= 4096 && progress.IsCancelled()) {
      stopped = true;
      return;
    }
    const int random = NextRandom();
    // The offset runs from -256 to 255 before scaling; at q = 0.25 it is -64 to 63. The clamp
    // keeps the centre a valid ramp index.
    const int v = std::clamp((c0 + c1 + c2 + c3) / 4 + static_cast<int>(((random % 512) - 256) * q),
                             0, 255);
    const std::int32_t mx = (r.left + r.right) / 2, my = (r.top + r.bottom) / 2;
    const int top = (c0 + c1) / 2, left = (c0 + c2) / 2, right = (c1 + c3) / 2,
              bottom = (c2 + c3) / 2;
    // The order of the quadrants decides which draws each area gets, so changing it changes the
    // picture for the same generator state.
    Quadrant(cRect(r.left, r.top, mx, my), c0, top, left, v, q);
    Quadrant(cRect(mx, r.top, r.right, my), top, c1, v, right, q);
    Quadrant(cRect(r.left, my, mx, r.bottom), left, v, c2, bottom, q);
    Quadrant(cRect(mx, my, r.right, r.bottom), v, right, bottom, c3, q);
  }

  // Sides of two or more split into halves of at least one pixel, so the recursion ends. A side of
  // 0, as in the left half of a picture one pixel wide, draws nothing.
  void Quadrant(const cRect& r, int c0, int c1, int c2, int c3, double q) {
    if (r.Width() == 1 || r.Height() == 1) {
      Fill(r, (c0 + c1 + c2 + c3) / 4);
    } else if (r.Width() != 0 && r.Height() != 0) {
      Subdivide(r, c0, c1, c2, c3, q / 2);
    }
  }
};

}  // namespace

bool cCloudFilter::Apply(Painter::cPicture& target, const Painter::cPicture& source,
                         const cRect&, const cRect&, Pattern::cProgress& progress) {
  if (!PicturesFit(target, source)) return false;
  progress.Begin(target.height, 0);
  cCloudRender render(target, progress, color1, color2);
  // Separate statements fix the order of the draws; as arguments of one call their order would be
  // unspecified.
  const int c0 = NextRandom() % 255;
  const int c1 = NextRandom() % 255;
  const int c2 = NextRandom() % 255;
  const int c3 = NextRandom() % 255;
  render.Subdivide(cRect(0, 0, target.width, target.height), c0, c1, c2, c3, 1.0);
  if (progress.IsCancelled()) return false;
  // The recursion does not go row by row, so all steps are reported together at the end.
  progress.SetPos(progress.GetPos() + target.height);
  return true;
}

// --- checker board ---

std::span<const cParam<cRenderCheckerBoardFilter>> cRenderCheckerBoardFilter::Parameters() {
  using F = cRenderCheckerBoardFilter;
  static const cParam<F> table[] = {
      {"color1", ParamKind::Color, [](F& f, int) -> void* { return &f.color1; }, 0, 1, 0, 0,
       0xFF000000, 0xFF000000, 0xFF000000},
      {"color2", ParamKind::Color, [](F& f, int) -> void* { return &f.color2; }, 0, 1, 0, 0,
       0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF},
      {"cellWidth", ParamKind::Int, [](F& f, int) -> void* { return &f.cellWidth; }, 0, 1, 1,
       2048, 64, 4, 64},
      {"cellHeight", ParamKind::Int, [](F& f, int) -> void* { return &f.cellHeight; }, 0, 1, 1,
       2048, 64, 4, 64},
  };
  return table;
}

bool cRenderCheckerBoardFilter::Apply(Painter::cPicture& target, const Painter::cPicture& source,
                                      const cRect&, const cRect&, Pattern::cProgress& progress) {
  if (!PicturesFit(target, source)) return false;
  const cRenderCheckerBoardFilter p = Clamped();
  progress.Begin(source.height, 0);
  return SerialRows(progress, source.height, [&](std::int32_t y) {
    std::uint8_t* t = target.Row(y);
    const std::int32_t band = y / p.cellHeight;
    for (std::int32_t x = 0; x < target.width; ++x)
      Store(t + 4 * x, ((band ^ (x / p.cellWidth)) & 1) ? p.color2 : p.color1);
  });
}

// --- add noise ---

std::span<const cParam<cAddNoiseFilter>> cAddNoiseFilter::Parameters() {
  using F = cAddNoiseFilter;
  // Both presets leave the fields alone, so the values 20 and false are written by the constructed
  // preset only.
  static const cParam<F> table[] = {
      {"amount", ParamKind::Int, [](F& f, int) -> void* { return &f.amount; }, 0, 1, 0, 100, 20,
       kKeep, kKeep},
      {"monochrome", ParamKind::Bool, [](F& f, int) -> void* { return &f.monochrome; }, 0, 1, 0, 0,
       0, kKeep, kKeep},
  };
  return table;
}

bool cAddNoiseFilter::Apply(Painter::cPicture& target, const Painter::cPicture& source,
                            const cRect&, const cRect&, Pattern::cProgress& progress) {
  if (!PicturesFit(target, source)) return false;
  const cAddNoiseFilter p = Clamped();
  // The two weights add up to 100 and neither is negative after clamping, so a blended byte cannot
  // leave 0 to 255.
  const int a = p.amount, keep = 100 - p.amount;
  progress.Begin(source.height, 0);
  // Seeded once, before the first row: a pixel's noise depends on the draws before it, so the rows
  // must run in order.
  SeedRandom(0);
  return SerialRows(progress, source.height, [&](std::int32_t y) {
    const std::uint8_t* s = source.Row(y);
    std::uint8_t* t = target.Row(y);
    for (std::int32_t x = 0; x < source.width; ++x, s += 4, t += 4) {
      t[3] = s[3];
      // A fully transparent pixel is copied and takes no draw, so the pixels after it get the
      // numbers it would have used.
      if (s[3] == 0) {
        std::memcpy(t, s, 4);
        continue;
      }
      int n[3];  // B, G, R
      if (p.monochrome) {
        n[0] = n[1] = n[2] = NextRandom() % 255;
      } else {
        // Red draws first, then green, then blue; another order would change the output.
        n[2] = NextRandom() % 255;
        n[1] = NextRandom() % 255;
        n[0] = NextRandom() % 255;
      }
      // Each product is cut to a whole number on its own: at amount 20, source 199 and noise 99
      // give 159 + 19 = 178, where one shared division would give 179.
      for (int c = 0; c < 3; ++c) t[c] = static_cast<std::uint8_t>(keep * s[c] / 100 + a * n[c] / 100);
    }
  });
}

}  // namespace Morlaven
