#pragma once
// An 8-bit plane: selections and their soft edges, layer and quick masks, brush
// and style coverage. 0 means not at all, 255 fully.
#include <cstddef>
#include <cstdint>

#include "foundation/rect.h"

namespace Painter {

class cPicture;

class cChannel {
 public:
  cChannel() = default;
  virtual ~cChannel();
  cChannel(const cChannel&) = delete;
  cChannel& operator=(const cChannel&) = delete;
  // Moving hands the buffer over; the moved-from channel is left empty.
  cChannel(cChannel&& other) noexcept;
  cChannel& operator=(cChannel&& other) noexcept;

  // Keeps an owned buffer of exactly this size (and its contents); otherwise
  // frees the old one and allocates width x height uninitialised bytes.
  // False (and empty) for a zero or negative size or when allocation fails.
  bool Create(std::int32_t w, std::int32_t h);
  bool CreateFilled(std::int32_t w, std::int32_t h, std::uint8_t value);
  // A copy of source's rectangle; false (and empty) when it does not lie inside source.
  bool CreateFromRect(const cChannel& source, const cRect& rect);
  void Assign(const cChannel& other);
  // Takes other's buffer without copying; ownsIt hands ownership over (other
  // must then stop owning it) or borrows (the buffer must outlive this channel).
  void Share(const cChannel& other, bool ownsIt);
  // Frees an owned buffer and becomes empty.
  void Release();

  bool HasData() const { return data != nullptr; }
  std::uint8_t* Row(std::int32_t y) { return data + static_cast<std::ptrdiff_t>(y) * stride; }
  const std::uint8_t* Row(std::int32_t y) const {
    return data + static_cast<std::ptrdiff_t>(y) * stride;
  }
  std::uint8_t& At(std::int32_t x, std::int32_t y) { return Row(y)[x]; }
  std::uint8_t At(std::int32_t x, std::int32_t y) const { return Row(y)[x]; }
  bool Contains(std::int32_t x, std::int32_t y) const {
    return x >= 0 && y >= 0 && x < width && y < height;
  }

  // True when every byte is 0 (also for a channel without rows).
  bool IsEmpty() const;
  // Smallest rectangle holding every non-zero byte; all zeros when none.
  cRect GetBounds() const;
  void ClearOutside(const cRect& rect);
  void Fill(std::uint8_t value);

  // Unions an anti-aliased filled ellipse inscribed in rect (normalised in place).
  void FillEllipse(cRect& rect);
  // Sets [max(x0, 0), min(x1, width)) of row y to 255.
  void FillSpan(std::int32_t x0, std::int32_t y, std::int32_t x1);
  // Unions coverage c into byte (x, y) when it lies inside the channel.
  void UnionPixel(std::int32_t x, std::int32_t y, std::uint8_t c);

  // Magic-wand selection of the 4-connected pixels around seed whose colour is
  // within tolerance (sum of the four byte differences) of the seed's. The
  // picture's top-left pixel lies at origin; outside it the colour is 0. Both
  // floods give the rectangle around the bytes they wrote (empty when none).
  cRect FloodSelect(const cPoint& origin, const cPicture& picture, const cPoint& seed, std::int32_t tolerance);
  // Selects the transparent area around a transparent seed (bytes 255), or the
  // non-transparent area around an opaque one (bytes = the pixels' alpha).
  cRect FloodSelectByAlpha(const cPoint& origin, const cPicture& picture, const cPoint& seed);
  // Sets to 255 every byte under a picture pixel whose red, green and blue
  // each differ from colour's by less than tolerance.
  void SelectColorRange(const cPoint& origin, const cPicture& picture, std::uint32_t color,
                        std::int32_t tolerance);

  // Copies all of source to point; what falls outside this channel is dropped.
  void CopyAt(const cPoint& point, const cChannel& source);
  void CopyRectFrom(const cPoint& point, const cChannel& source, const cRect& rect);
  // d' = s + (255 - s) * d / 255
  void UnionFrom(const cPoint& point, const cChannel& source, const cRect& rect);
  // d' = (255 - s) * d / 255
  void SubtractFrom(const cPoint& point, const cChannel& source, const cRect& rect);
  // d' = min(d, s)
  void IntersectFrom(const cPoint& point, const cChannel& source, const cRect& rect);

  // Neighbourhood operations; source pixel (x, y) lands on (offset.x + x,
  // offset.y + y) of this channel, which the caller has created. Rows run in
  // parallel; the result does not depend on the number of threads.
  //
  // Separable Gaussian blur with 16-bit fixed-point weights; zeros beyond the
  // source's left and right edges, repeated rows at this channel's top and
  // bottom. Radius 0 copies.
  void GaussianBlurFrom(const cPoint& offset, const cChannel& source, std::int32_t radius);
  // Grey-scale maximum over a disc; writes the source grown by radius on every
  // side. Radius <= 0 copies.
  void DilateFrom(const cPoint& offset, const cChannel& source, std::int32_t radius);
  // Grey-scale minimum over a (2r + 1) square; writes one byte per source
  // pixel, 0 wherever the square leaves the source.
  void ErodeFrom(const cPoint& offset, const cChannel& source, std::int32_t radius);

  std::uint8_t* data = nullptr;
  bool owns = false;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t stride = 0;  // width rounded up to a multiple of 8

 protected:
  // Leaves the fields empty without freeing anything.
  void Forget();
};

// The 16-bit fixed-point Gaussian weights of a radius (2r + 1 of them).
void GaussianKernel(std::int32_t radius, std::uint16_t* weights);
// Half-width of the disc's row at vertical distance k from its centre.
std::int32_t DiscRowHalfWidth(std::int32_t radius, std::int32_t k);

}  // namespace Painter
