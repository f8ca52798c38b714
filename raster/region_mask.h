#pragma once
// A channel placed on the canvas: byte (0, 0) lies at canvas pixel (x, y);
// outside its rectangle the mask counts as 0. The document's selection is one.
#include "raster/channel.h"

namespace Painter {

class cRegionMask : public cChannel {
 public:
  cRegionMask() = default;
  cRegionMask(cRegionMask&& other) noexcept { MoveFrom(other); }
  cRegionMask& operator=(cRegionMask&& other) noexcept {
    MoveFrom(other);
    return *this;
  }

  // Takes over other's position, flag and buffer; other is left empty
  // (no data, empty flag set) rather than pointing at a buffer it lost.
  void MoveFrom(cRegionMask& other);
  // Mask value at a canvas pixel.
  std::uint8_t ValueAt(std::int32_t cx, std::int32_t cy) const;

  // Maximum over a disc of radius n: n pixels more on every side.
  void Grow(std::int32_t n);
  // Minimum over a (2n + 1) square: n pixels less on every side; a mask that
  // would be less than one pixel wide or high becomes empty.
  void Shrink(std::int32_t n);
  // A ring of width t around the former edge: the dilation by t - t / 2 minus
  // the erosion by t / 2.
  void Border(std::int32_t t);
  // Keeps what lies inside the canvas rectangle; the position becomes relative
  // to the rectangle's top-left corner.
  void CropToRect(const cRect& rect);

  // Result = a op b; a and b are left as they are. Each returns the result's
  // empty flag.
  static bool Union(cRegionMask& result, const cRegionMask& a, const cRegionMask& b);
  static bool Subtract(cRegionMask& result, const cRegionMask& a, const cRegionMask& b);
  static bool Intersect(cRegionMask& result, const cRegionMask& a, const cRegionMask& b);

  // Bounds of the non-zero bytes in canvas coordinates (all zeros when none).
  cRect PlacedBounds() const;

  bool empty = true;
  std::int32_t x = 0;
  std::int32_t y = 0;

 private:
  // Moves the buffer into temp (which then owns it) and leaves this without data.
  void HandBufferTo(cChannel& temp);
  // Moves the buffer into old and becomes old dilated by n, n pixels larger on
  // every side and placed n pixels up and left; false when memory is short.
  bool GrowFrom(cChannel& old, std::int32_t n);
  // Takes original eroded by b, placed at (at, at), off this mask's bytes.
  void SubtractEroded(const cChannel& original, std::int32_t b, std::int32_t at);
};

}  // namespace Painter
