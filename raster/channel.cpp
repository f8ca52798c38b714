/*
 * Keeps a plane of one byte per pixel, 0 for empty and 255 for full, and combines such planes.
 * Create, Release, Forget and Share manage the buffer, with owns telling whether this object
 * deletes it; other methods reach the bytes through rows, since a row may be padded. The rectangle
 * operations clip through ClipCopy and then work on bytes, while ellipses arrive as single pixels
 * and spans from the walkers. Callers should expect an empty channel, with null data and zero
 * size, after a failed Create.
 */
#include "raster/channel.h"

#include "raster/ellipse_walk.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <utility>

namespace Painter {

cChannel::~cChannel() { Release(); }

// The assignment releases this object's buffer first, so the members must hold their empty
// defaults before the body runs.
cChannel::cChannel(cChannel&& other) noexcept { *this = std::move(other); }

cChannel& cChannel::operator=(cChannel&& other) noexcept {
  if (&other != this) {
    // Takes over the pointer together with the ownership; Forget then strips other, or two
    // destructors would delete the same buffer.
    Share(other, other.owns);
    other.Forget();
  }
  return *this;
}

void cChannel::Forget() {
  data = nullptr;
  owns = false;
  width = height = stride = 0;
}

void cChannel::Release() {
  if (owns) delete[] data;
  Forget();
}

// A buffer of the right size is reused if owned; a borrowed one is replaced, so its lender's bytes
// are not written. The contents are not cleared in either case.
bool cChannel::Create(std::int32_t w, std::int32_t h) {
  if (owns && data && w == width && h == height) return true;
  Release();
  if (w <= 0 || h <= 0) return false;
  // Rows are padded to a multiple of 8: a width of 13 gets a stride of 16.
  std::int32_t s = static_cast<std::int32_t>((static_cast<std::int64_t>(w) + 7) / 8 * 8);
  std::uint8_t* p = new (std::nothrow) std::uint8_t[static_cast<std::size_t>(h) * s];
  if (!p) return false;
  data = p;
  owns = true;
  width = w;
  height = h;
  stride = s;
  return true;
}

bool cChannel::CreateFilled(std::int32_t w, std::int32_t h, std::uint8_t value) {
  if (!Create(w, h)) return false;
  Fill(value);
  return true;
}

void cChannel::Fill(std::uint8_t value) {
  for (std::int32_t y = 0; y < height; ++y) std::memset(Row(y), value, static_cast<size_t>(width));
}

bool cChannel::CreateFromRect(const cChannel& source, const cRect& rect) {
  // Copying from itself goes through a temporary, because Create could free or reuse the bytes
  // still to be read. The temporary's buffer is then handed over as in a move.
  if (&source == this) {
    cChannel copy;
    if (!copy.CreateFromRect(source, rect)) {
      Release();
      return false;
    }
    Release();
    Share(copy, true);
    copy.Forget();
    return true;
  }
  if (rect.left < 0 || rect.top < 0 || rect.right > source.width || rect.bottom > source.height) {
    Release();  // only rectangles inside the source can be copied
    return false;
  }
  if (!Create(rect.Width(), rect.Height())) return false;
  for (std::int32_t y = 0; y < height; ++y)
    std::memcpy(Row(y), source.Row(rect.top + y) + rect.left, static_cast<size_t>(width));
  return true;
}

// A deep copy, unlike Share. If the allocation fails, the channel is left empty.
void cChannel::Assign(const cChannel& other) {
  if (&other == this) return;
  if (!other.data) {
    Release();
    return;
  }
  if (!Create(other.width, other.height)) return;
  for (std::int32_t y = 0; y < height; ++y)
    std::memcpy(Row(y), other.Row(y), static_cast<size_t>(width));
}

// Points at the other's buffer without copying. With ownsIt false, other must outlive the use of
// it; with true, the caller must make other give up its claim.
void cChannel::Share(const cChannel& other, bool ownsIt) {
  // Releasing here would drop the very buffer that is to be kept, so only the flag changes.
  if (&other == this) {
    owns = ownsIt;
    return;
  }
  Release();
  data = other.data;
  width = other.width;
  height = other.height;
  stride = other.stride;
  owns = ownsIt && data != nullptr;
}

namespace {

// The first non-zero byte of the n at r, or n; eight bytes a step, since a region's
// channel is mostly zeros and spans the canvas.
std::int32_t FirstInk(const std::uint8_t* r, std::int32_t n) {
  std::int32_t x = 0;
  for (; x + 8 <= n; x += 8) {
    std::uint64_t word;
    // memcpy reads the word at any alignment. The byte loop afterwards finds the place inside it:
    // with the first ink at 13, the word at 8 stops the search and the bytes lead to 13.
    std::memcpy(&word, r + x, 8);
    if (word) break;
  }
  while (x < n && !r[x]) ++x;
  return x;
}

// One past the last non-zero byte of the n at r, or 0.
std::int32_t EndOfInk(const std::uint8_t* r, std::int32_t n) {
  std::int32_t x = n;
  // Works back from the end in words; a remainder shorter than 8 at the front is left to the byte
  // loop.
  for (; x >= 8; x -= 8) {
    std::uint64_t word;
    std::memcpy(&word, r + x - 8, 8);
    if (word) break;
  }
  while (x > 0 && !r[x - 1]) --x;
  return x;
}

}  // namespace

bool cChannel::IsEmpty() const {
  for (std::int32_t y = 0; y < height; ++y)
    if (FirstInk(Row(y), width) < width) return false;
  return true;
}

cRect cChannel::GetBounds() const {
  if (!data) return {};
  auto rowHasInk = [&](std::int32_t y) { return FirstInk(Row(y), width) < width; };
  std::int32_t top = 0;
  while (top < height && !rowHasInk(top)) ++top;
  if (top == height) return {};
  // No lower limit is needed: row top is known to hold ink and stops the loop.
  std::int32_t bottom = height;
  while (!rowHasInk(bottom - 1)) --bottom;
  std::int32_t left = width, right = 0;
  for (std::int32_t y = top; y < bottom; ++y) {
    const std::uint8_t* r = Row(y);
    // Each row is searched only where it could widen the box. With bounds 40 to 60 so far and a
    // row inked from 30 through 70, left drops to 30 and right grows by 11 to 71.
    left = FirstInk(r, left);
    right += EndOfInk(r + right, width - right);
  }
  return {left, top, right, bottom};
}

void cChannel::ClearOutside(const cRect& rect) {
  for (std::int32_t y = 0; y < height; ++y) {
    std::uint8_t* r = Row(y);
    if (y < rect.top || y >= rect.bottom) {
      std::memset(r, 0, static_cast<size_t>(width));
      continue;
    }
    std::int32_t l = std::clamp(rect.left, 0, width);
    // Clamping to l keeps the kept part from going negative; a rectangle entirely to one side
    // clears the full row.
    std::int32_t rr = std::clamp(rect.right, l, width);
    std::memset(r, 0, static_cast<size_t>(l));
    std::memset(r + rr, 0, static_cast<size_t>(width - rr));
  }
}

// Covers x0 up to but not including x1, and cuts whatever lies outside the channel.
void cChannel::FillSpan(std::int32_t x0, std::int32_t y, std::int32_t x1) {
  if (y < 0 || y >= height) return;
  x0 = std::max(x0, 0);
  x1 = std::min(x1, width);
  if (x0 >= x1) return;
  std::memset(Row(y) + x0, 255, static_cast<size_t>(x1 - x0));
}

void cChannel::UnionPixel(std::int32_t x, std::int32_t y, std::uint8_t c) {
  if (!Contains(x, y)) return;
  std::uint8_t& d = At(x, y);
  // Coverage grows by a share of what is still uncovered, so it never drops: 128 over 128 gives
  // 191, and 255 gives 255.
  d = static_cast<std::uint8_t>(d + ((255 - d) * c) / 255);
}

// rect is normalised in place for the caller. Sizes of one pixel in a direction take separate
// paths; larger ones are built from full pixels, partly covered edge pixels and solid spans.
void cChannel::FillEllipse(cRect& rect) {
  RectNormalize(rect);
  const std::int64_t W = rect.Width64(), H = rect.Height64();
  if (W == 0 || H == 0) return;
  if (W == 1 && H == 1) {
    UnionPixel(rect.left, rect.top, 255);
    return;
  }
  // Positions may lie beyond the int32 range: test them before narrowing.
  auto cover = [&](std::int64_t x, std::int64_t y, std::int64_t coverage) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    UnionPixel(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), static_cast<std::uint8_t>(coverage & 255));
  };
  const cRect visible{0, 0, width, height};
  if (W == 1 || H == 1) {
    WalkThinEllipse(rect, visible, cover);
    return;
  }
  WalkFilledEllipse(
      rect, visible, [&](std::int64_t x, std::int64_t y) { cover(x, y, 255); }, cover,
      [&](std::int64_t x0, std::int64_t y, std::int64_t x1) {
        if (y < 0 || y >= height) return;
        // Clamped before narrowing; a span wholly off one side becomes empty and FillSpan drops
        // it.
        FillSpan(static_cast<std::int32_t>(std::clamp<std::int64_t>(x0, 0, width)), static_cast<std::int32_t>(y),
                 static_cast<std::int32_t>(std::clamp<std::int64_t>(x1, 0, width)));
      });
}

namespace {

// The part of a source rectangle copied to point, clipped to the destination
// (and, defensively, to the source).
struct ClippedCopy {
  std::int32_t sx, sy, dx, dy, w, h;
};

// point and rect are worked on as copies, so the caller's values stay. False means there is
// nothing to copy.
bool ClipCopy(const cChannel& dst, const cPoint& point, const cChannel& src, cRect rect,
              ClippedCopy& c) {
  if (!dst.data || !src.data) return false;
  cPoint at = point;
  if (!RectClipBlit(cRect(0, 0, dst.width, dst.height), at, cRect(0, 0, src.width, src.height),
                    rect))
    return false;
  c = {rect.left, rect.top, at.x, at.y, rect.Width(), rect.Height()};
  return true;
}

// op gets the source byte first, then the target byte, and its result replaces the target in
// place.
template <typename Op>
void Combine(cChannel& dst, const cPoint& point, const cChannel& src, const cRect& rect, Op op) {
  ClippedCopy c;
  if (!ClipCopy(dst, point, src, rect, c)) return;
  for (std::int32_t y = 0; y < c.h; ++y) {
    std::uint8_t* d = dst.Row(c.dy + y) + c.dx;
    const std::uint8_t* s = src.Row(c.sy + y) + c.sx;
    for (std::int32_t x = 0; x < c.w; ++x) d[x] = op(s[x], d[x]);
  }
}

}  // namespace

void cChannel::CopyAt(const cPoint& point, const cChannel& source) {
  CopyRectFrom(point, source, {0, 0, source.width, source.height});
}

void cChannel::CopyRectFrom(const cPoint& point, const cChannel& source, const cRect& rect) {
  ClippedCopy c;
  if (!ClipCopy(*this, point, source, rect, c)) return;
  // memmove, since the two ranges may overlap in a row when a channel is copied onto itself.
  for (std::int32_t y = 0; y < c.h; ++y)
    std::memmove(Row(c.dy + y) + c.dx, source.Row(c.sy + y) + c.sx, static_cast<size_t>(c.w));
}

void cChannel::UnionFrom(const cPoint& point, const cChannel& source, const cRect& rect) {
  Combine(*this, point, source, rect, [](unsigned s, unsigned d) {
    return static_cast<std::uint8_t>(s + (255 - s) * d / 255);
  });
}

// A full source byte clears the target and a zero one keeps it; 64 taken from 200 leaves 149.
void cChannel::SubtractFrom(const cPoint& point, const cChannel& source, const cRect& rect) {
  Combine(*this, point, source, rect, [](unsigned s, unsigned d) {
    return static_cast<std::uint8_t>((255 - s) * d / 255);
  });
}

// Takes the smaller byte, inside the clipped rectangle only. Target bytes beyond it keep their
// values; ClearOutside can zero them.
void cChannel::IntersectFrom(const cPoint& point, const cChannel& source, const cRect& rect) {
  Combine(*this, point, source, rect, [](unsigned s, unsigned d) {
    return static_cast<std::uint8_t>(std::min(s, d));
  });
}

}  // namespace Painter
