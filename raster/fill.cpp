/*
 * Paints batches of covered pixel runs onto a target as a solid colour, a colour over a
 * checkerboard, raw channel bytes or a gradation. Begin stores an untyped target pointer that
 * FillSpans casts back to a picture or a channel, so Begin must come before the spans and End
 * drops the pointer. The gradation fill also builds its colour table in Begin. Its span form and
 * its whole-picture form share one Paint routine, which turns each pixel position into a table
 * index and blends that entry.
 */
#include "raster/fill.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "raster/channel.h"
#include "raster/color.h"
#include "raster/picture.h"

namespace Painter {

void cFill::Begin(void* t, const cRect& /*area*/) { target = t; }

void cFill::End() { target = nullptr; }

void cSolidFill::FillSpans(int count, const cSpan* spans) {
  cPicture* picture = Picture();
  for (int s = 0; s < count; ++s) {
    const cSpan& span = spans[s];
    if (span.coverage == 0) continue;
    // Integer scaling: alpha 128 at coverage 128 gives 16384 / 255 = 64, while 255 at 255 stays
    // 255 and so reaches the plain copy below. A faint colour at low coverage can come out as 0,
    // and the run is then skipped.
    const std::uint32_t a = (color >> 24) * span.coverage / 255u;
    const Color c = (color & 0x00FFFFFFu) | (a << 24);
    std::uint8_t* p = picture->PixelAt(span.x, span.y);
    const int n = span.length;  // a local: byte stores could alias the span
    if (a == 255) {
      for (int i = 0; i < n; ++i) std::memcpy(p + 4 * i, &c, 4);
    } else if (a != 0) {
      for (int i = 0; i < n; ++i) BlendColorOntoPixel(p + 4 * i, c);
    }
  }
}

void cColorOnGridFill::FillSpans(int count, const cSpan* spans) {
  cPicture* picture = Picture();
  // A zero side would divide by zero; it makes that axis a single cell.
  auto cell = [](std::int32_t v, std::int32_t side) { return side == 0 ? 0 : v / side; };
  for (int s = 0; s < count; ++s) {
    const cSpan& span = spans[s];
    if (span.coverage == 0) continue;
    // A span is one pixel high, so its row parity is worked out once.
    const std::int32_t row = cell(span.y, cellHeight);
    std::uint8_t* p = picture->PixelAt(span.x, span.y);
    const int n = span.length;
    for (int i = 0; i < n; ++i) {
      // The colour depends on the parity of column plus row. With 8 pixel cells, (8, 0) gives 1 ^
      // 0 and takes gridColorB, while (8, 8) gives 1 ^ 1 and takes gridColorA.
      const std::uint32_t grid =
          ((cell(span.x + i, cellWidth) ^ row) & 1) ? gridColorB : gridColorA;
      // Grid and colour are combined in a scratch pixel first, so that coverage is applied once,
      // to the finished result. Blending the two onto the target in turn would let the old pixel
      // show through wrongly at partly covered edges.
      std::uint8_t shown[4];
      StorePixel(shown, grid);
      BlendColorOntoPixel(shown, color);
      BlendColorWithCoverage(p + 4 * i, LoadPixel(shown), span.coverage);
    }
  }
}

void cChannelFill::FillSpans(int count, const cSpan* spans) {
  cChannel* channel = static_cast<cChannel*>(target);
  for (int s = 0; s < count; ++s) {
    const cSpan& span = spans[s];
    if (span.coverage == 0) continue;
    // A channel holds one byte per pixel, so a run is a plain fill. Spans of zero coverage were
    // skipped above and leave the old bytes standing.
    std::memset(&channel->At(span.x, span.y), span.coverage, span.length);
  }
}

// --- gradation fill ---

namespace {

constexpr float kMinusTwoPi = -6.2831855f;
constexpr float kTwoPi = 6.2831855f;

// Truncation towards zero of a float that may lie beyond any table index.
std::int64_t TruncSaturated(float v) {
  // The negated test also catches NaN, which becomes index 0. Both limits fit in 64 bits, so the
  // cast below is always defined.
  if (!(v > -1e15f)) return v != v ? 0 : std::int64_t(-1e15);
  if (v > 1e15f) return std::int64_t(1e15);
  return std::int64_t(v);
}

std::int64_t FloorSaturated(float v) { return TruncSaturated(std::floor(v)); }

}  // namespace

// The base class defaults to the non-zero rule; gradations start as even-odd.
cGradationFill::cGradationFill() { fillRule = 0; }

// Copies the unowned target pointer and the built table as well, so a copy taken between Begin and
// End can paint straight away.
void cGradationFill::Assign(const cGradationFill& other) {
  if (this == &other) return;
  fillRule = other.fillRule;
  target = other.target;
  Type = other.Type;
  Name = other.Name;
  gradation = other.gradation;
  BeginPoint = other.BeginPoint;
  EndPoint = other.EndPoint;
  table = other.table;
}

void cGradationFill::Begin(void* t, const cRect& area) {
  cFill::Begin(t, area);
  const double dx = double(std::int64_t(EndPoint.x) - BeginPoint.x);
  const double dy = double(std::int64_t(EndPoint.y) - BeginPoint.y);
  const std::int64_t length = std::int64_t(std::sqrt(dx * dx + dy * dy));
  // From (0, 0) to (30, 40) the length is 50. Returning here leaves the table alone, and the
  // painting methods do nothing while it is empty.
  if (length <= 0 || length > kMaxTableLength) return;
  table.assign(Type == Angle ? 256 : std::size_t(length), 0);
  gradation.BuildTable(table);
}

void cGradationFill::End() {
  cFill::End();
  // Swapping with a temporary gives the memory back, which clear() would not do.
  std::vector<std::uint32_t>().swap(table);
}

// One run of pixels from (x, y) to the right. The span form and the whole-picture
// form differ only in the rounding of the rectangle and angle types.
template <bool kPicture>
void cGradationFill::Paint(std::int32_t x, std::int32_t y, std::int32_t length,
                           std::uint8_t coverage, std::uint8_t* row) {
  // Callers must rule out an empty table: with n at 0 the clamp range would be inverted and the
  // linear case would divide by zero.
  const std::int64_t n = std::int64_t(table.size());
  const std::uint32_t* entries = table.data();
  const std::int64_t sx = BeginPoint.x, sy = BeginPoint.y;
  const std::int64_t dx = std::int64_t(EndPoint.x) - sx, dy = std::int64_t(EndPoint.y) - sy;
  auto put = [&](std::int32_t i, std::int64_t k) {
    // Pixels beyond either end of the gradient repeat the first or last entry.
    k = std::clamp<std::int64_t>(k, 0, n - 1);
    const Color c = entries[k];
    std::uint8_t* p = row + 4 * std::ptrdiff_t(i);
    if (coverage == 255 && (c >> 24) == 255)
      StorePixel(p, c);
    else
      BlendColorWithCoverage(p, c, coverage);
  };
  switch (Type) {
    case Radial:
      for (std::int32_t i = 0; i < length; ++i) {
        const std::int64_t u = x + i - sx, v = y - sy;
        put(i, TruncSaturated(std::sqrt(float(u * u + v * v))));
      }
      return;
    case Rectangle: {
      // Rotates the offset into the gradient's own axes, a along it and b across it. The larger
      // magnitude picks the entry, which gives square rings around BeginPoint.
      const float theta = std::atan2(float(dx), float(dy));
      const float s = std::sin(theta), c = std::cos(theta);
      for (std::int32_t i = 0; i < length; ++i) {
        const std::int64_t iu = x + i - sx, iv = y - sy;
        if (iu == 0 && iv == 0) {
          put(i, 0);
          continue;
        }
        const float u = float(iu), v = float(iv);
        std::int64_t a, b;
        if (kPicture) {
          // Adding a half rounds positive values: 2.6 gives 3 here and 2 in the span form.
          a = TruncSaturated(v * c + u * s + 0.5f);
          b = TruncSaturated(u * c - v * s + 0.5f);
        } else {
          a = TruncSaturated(u * s + v * c);
          b = TruncSaturated(u * c - v * s);
        }
        put(i, std::max(a < 0 ? -a : a, b < 0 ? -b : b));
      }
      return;
    }
    case Angle: {
      const float fn = float(n);
      if (kPicture) {
        const std::int64_t base = FloorSaturated(std::atan2(float(dx), float(dy)) * fn / kTwoPi);
        for (std::int32_t i = 0; i < length; ++i) {
          std::int64_t k =
              FloorSaturated(std::atan2(float(x + i - sx), float(y - sy)) * fn / kTwoPi) - base;
          // Wraps the turn. With 256 entries and a gradient pointing right, base is 64; a pixel
          // straight below BeginPoint has angle 0, so k is -64 and becomes 192.
          if (k < 0) k += n;
          put(i, k);
        }
      } else {
        const std::int64_t base =
            TruncSaturated(std::atan2(float(dx), float(dy)) * fn / kMinusTwoPi);
        for (std::int32_t i = 0; i < length; ++i) {
          // Dividing by minus two pi negates both terms, so the subtraction is reversed to turn
          // the same way as the picture form.
          std::int64_t k = base - TruncSaturated(std::atan2(float(x + i - sx), float(y - sy)) * fn /
                                                 kMinusTwoPi);
          if (k < 0) k += n;
          put(i, k);
        }
      }
      return;
    }
    default: {
      // k = num / n, num growing by dx per pixel: a quotient and remainder stepped
      // by additions. The quotient is floored; truncation differs only for
      // negative num, where both clamp to entry 0.
      const std::int64_t num = (x - sx) * dx + (y - sy) * dy;
      std::int64_t q = num / n, r = num % n;
      // Division truncates, so -250 / 100 gives -2 and -50; this turns it into -3 and 50, keeping
      // r within 0 to n - 1.
      if (r < 0) {
        r += n;
        --q;
      }
      std::int64_t stepQ = dx / n, stepR = dx % n;
      if (stepR < 0) {
        stepR += n;
        --stepQ;
      }
      for (std::int32_t i = 0; i < length; ++i) {
        put(i, q);
        q += stepQ;
        r += stepR;
        // Both r and stepR are below n, so one carry is enough.
        if (r >= n) {
          r -= n;
          ++q;
        }
      }
      return;
    }
  }
}

void cGradationFill::FillSpans(int count, const cSpan* spans) {
  if (table.empty()) return;
  cPicture* picture = Picture();
  for (int s = 0; s < count; ++s) {
    const cSpan& span = spans[s];
    if (span.coverage == 0) continue;
    Paint<false>(span.x, span.y, span.length, span.coverage, picture->PixelAt(span.x, span.y));
  }
}

void cGradationFill::FillPicture(cPicture& picture, std::uint8_t opacity) {
  // A null target will do, because Paint writes through the row pointer and never reads the
  // target.
  Begin(nullptr, cRect{0, 0, picture.width, picture.height});
  if (table.empty() || picture.IsEmpty()) return;
  for (std::int32_t i = 0; i < picture.height; ++i)
    Paint<true>(0, i, picture.width, opacity, picture.Row(i));
}

void cGradationFill::FillPictureRow(std::int32_t y, std::int32_t width, std::uint8_t opacity,
                                    std::uint8_t* row) {
  if (table.empty() || width <= 0) return;
  // Paint only reads the table and the points and writes only to row, so parallel calls need
  // distinct rows and no Begin or End running meanwhile.
  Paint<true>(0, y, width, opacity, row);
}

}  // namespace Painter
