/*
 * Does the groundwork that effect items share when they render: sizing and clearing the
 * destination, placing the source in it and moving alpha to and from channels. Bounds from
 * GrowRect reach MakeDestination, which checks their 64-bit size before narrowing it.
 * MakeOpaqueCopy and RestoreAlpha work as a pair: colours are changed between them at full alpha,
 * then the source's alpha comes back.
 */
#include "document/styles/item_pixels.h"

namespace Style {

cRect GrowRect(const cRect& r, std::int64_t left, std::int64_t top, std::int64_t right,
               std::int64_t bottom) {
  // Each side is widened before the sum, so a left of INT32_MIN grown by 5 stays at INT32_MIN
  // instead of overflowing.
  return {SaturateInt32(std::int64_t(r.left) - left), SaturateInt32(std::int64_t(r.top) - top),
          SaturateInt32(std::int64_t(r.right) + right),
          SaturateInt32(std::int64_t(r.bottom) + bottom)};
}

bool MakeDestination(Painter::cPicture& destination, const cRect& g) {
  // This test has to come first, because it makes the narrowing casts below lossless.
  if (!FitsPicture(g.Width64(), g.Height64())) return false;
  if (!destination.Create32(std::int32_t(g.Width64()), std::int32_t(g.Height64()))) return false;
  destination.rect = {0, 0, destination.width, destination.height};
  destination.Fill(0);
  return true;
}

void CopyPictureAt(Painter::cPicture& target, cPoint point, const Painter::cPicture& source) {
  if (source.IsEmpty() || target.IsEmpty()) return;
  target.CopyRect(point, source, {0, 0, source.width, source.height});
}

void MakeOpaqueCopy(Painter::cPicture& target, const Painter::cPicture& source) {
  // Only the area both pictures share is touched, so a size mismatch cannot run past a row.
  const std::int32_t w = std::min(target.width, source.width);
  const std::int32_t h = std::min(target.height, source.height);
  for (std::int32_t y = 0; y < h; ++y) {
    const std::uint8_t* s = source.Row(y);
    std::uint8_t* d = target.Row(y);
    for (std::int32_t x = 0; x < w; ++x, s += 4, d += 4) {
      d[0] = s[0];
      d[1] = s[1];
      d[2] = s[2];
      d[3] = 255;
    }
  }
}

void RestoreAlpha(Painter::cPicture& target, const Painter::cPicture& source) {
  const std::int32_t w = std::min(target.width, source.width);
  const std::int32_t h = std::min(target.height, source.height);
  for (std::int32_t y = 0; y < h; ++y) {
    const std::uint8_t* s = source.Row(y) + 3;
    std::uint8_t* d = target.Row(y) + 3;
    for (std::int32_t x = 0; x < w; ++x, s += 4, d += 4) *d = *s;
  }
}

bool AlphaChannel(const Painter::cPicture& source, Painter::cChannel& alpha) {
  if (source.IsEmpty() || !alpha.Create(source.width, source.height)) return false;
  source.ExtractAlpha(alpha);
  return true;
}

bool ClearedChannel(Painter::cChannel& channel, std::int64_t w, std::int64_t h) {
  if (!FitsPicture(w, h)) return false;
  return channel.CreateFilled(std::int32_t(w), std::int32_t(h), 0);
}

}  // namespace Style
