/*
 * Draws a picture frame over or around an object. Kind 0 stretches the whole frame picture over
 * the object or uses its alpha as a mask. Kind 1 cuts the frame picture into four corners and four
 * edges and lays them along the sides of an enlarged destination. ComputeCuts works out the
 * rectangles, BuildParts copies them into the shared parts, and Render places those, building them
 * first if the top edge is empty. Code that changes the margins, scale or frame picture later has
 * to call BuildParts itself, as Render does not notice such changes.
 */
#include "document/styles/frame_item.h"

#include <algorithm>

#include "document/styles/item_pixels.h"
#include "raster/canvas.h"

namespace Style {

namespace {

// Applies a percentage in 64 bits, so the product cannot overflow, and cuts toward zero: 15 at 50
// gives 7.
std::int64_t Scaled(std::int32_t value, std::int32_t scale) { return std::int64_t(value) * scale / 100; }

}  // namespace

std::unique_ptr<cStyle::cItem> cStyle::cFrame::Clone() const { return std::make_unique<cFrame>(*this); }

// Only kind 1 enlarges the object's area; the extents grow with the same scale as the frame
// picture.
cRect cStyle::cFrame::GetBounds(const cRect& in) const {
  if (frameKind != 1) return in;
  return GrowRect(in, Scaled(extents[SideLeft], scale), Scaled(extents[SideTop], scale),
                  Scaled(extents[SideRight], scale), Scaled(extents[SideBottom], scale));
}

// The parts are not copied but rebuilt at the end, once the picture, margins and scale they depend
// on are in place.
void cStyle::cFrame::Assign(const cFrame& other) {
  if (this == &other) return;
  std::copy(std::begin(other.margins), std::end(other.margins), margins);
  // An empty picture in other leaves the present one as it is.
  if (!other.source.IsEmpty()) source.Assign(other.source);
  frameKind = other.frameKind;
  std::copy(std::begin(other.extents), std::end(other.extents), extents);
  name = other.name;
  frameSet = other.frameSet;
  frameName = other.frameName;
  stretchEdges = other.stretchEdges;
  useAsMask = other.useAsMask;
  scale = other.scale;
  BuildParts();
}

// Gives the eight rectangles in pixels of the scaled frame picture, or false when there is nothing
// to cut: kind 0, no picture, or four zero margins. A 200 x 100 picture with margins of 20 at
// scale 50 becomes 100 x 50 with margins of 10, so its top edge spans x 10 to 90 and y 0 to 10.
bool cStyle::cFrame::ComputeCuts(cCut cuts[8]) const {
  if (frameKind == 0 || source.IsEmpty()) return false;
  if (margins[0] == 0 && margins[1] == 0 && margins[2] == 0 && margins[3] == 0) return false;
  std::int64_t W = source.width, H = source.height;
  std::int64_t c = margins[SideLeft], d = margins[SideTop], e = margins[SideRight], f = margins[SideBottom];
  if (IsScaled()) {
    W = Scaled(source.width, scale);
    H = Scaled(source.height, scale);
    auto margin = [&](std::int64_t m) { return std::int64_t(double(scale) * double(m) / 100.0); };
    c = margin(c);
    d = margin(d);
    e = margin(e);
    f = margin(f);
  }
  // Runs clockwise from the top left corner. The order must match the part indices, because
  // BuildParts stores cut i as part i and Render picks parts by name. Margins wider than the
  // picture give cuts that start below 0.
  const cCut all[8] = {{0, 0, c, d},         {c, 0, W - e, d},     {W - e, 0, W, d},
                       {W - e, d, W, H - f}, {W - e, H - f, W, H}, {c, H - f, W - e, H},
                       {0, H - f, c, H},     {0, d, c, H - f}};
  std::copy(std::begin(all), std::end(all), cuts);
  if (c == 0 && d == 0) cuts[TopLeft] = {0, 0, 0, 0};
  return true;
}

// Adds up the pixel memory the parts take at 4 bytes a pixel, without building them. An unscaled
// 200 x 100 picture with margins of 20 has 10400 pixels in its parts, so 41600 bytes.
std::uint64_t cStyle::cFrame::PartBytes() const {
  cCut cuts[8];
  if (!ComputeCuts(cuts)) return 0;
  std::uint64_t bytes = 0;
  for (const cCut& k : cuts)
    if (FitsPicture(k.right - k.left, k.bottom - k.top))
      bytes += std::uint64_t(k.right - k.left) * std::uint64_t(k.bottom - k.top) * 4;
  return bytes;
}

// Returns before freeing anything when there are no cuts, so the present parts stay in that case.
void cStyle::cFrame::BuildParts() {
  cCut cuts[8];
  if (!ComputeCuts(cuts)) return;
  for (auto& part : parts) part.Free();
  Painter::cPicture s;
  if (IsScaled()) {
    // The same rounding as in ComputeCuts, so the cuts line up with the scaled picture.
    const std::int32_t w = std::int32_t(Scaled(source.width, scale)), h = std::int32_t(Scaled(source.height, scale));
    // The old parts are already freed, so a failure here leaves all eight empty.
    if (!s.Create32(w, h)) return;
    s.Fill(0);
    Painter::cCanvas canvas(s);
    const cRect all{0, 0, source.width, source.height};
    if (w == source.width && h == source.height)
      canvas.Blend({0, 0}, source, all, 0, 255);
    else
      canvas.BlendScaledNormal({0, 0, w, h}, source, all, 1, 255);
  } else if (!s.CreateCopy(source)) {
    return;
  }
  for (int i = 0; i < 8; ++i) {
    const cCut& k = cuts[i];
    // A cut with no usable size is skipped and its part stays empty.
    if (!FitsPicture(k.right - k.left, k.bottom - k.top)) continue;
    Painter::cPicture& part = parts[i];
    if (!part.Create32(std::int32_t(k.right - k.left), std::int32_t(k.bottom - k.top))) continue;
    part.rect = {0, 0, part.width, part.height};
    part.Fill(0xFFFF0000u);
    // Cuts reaching outside the frame picture keep the red where they miss it.
    cPoint at{0, 0};
    cRect from{SaturateInt32(k.left), SaturateInt32(k.top), SaturateInt32(k.right), SaturateInt32(k.bottom)};
    // A cut starting left of the picture is moved right inside the part by the missing amount.
    // With width 100 and a right margin of 120, the top right cut starts at -20: the part is 120
    // wide and the picture's pixels go in from x 20. The top is handled the same way below.
    if (from.left < 0) {
      at.x = -from.left;
      from.left = 0;
    }
    if (from.top < 0) {
      at.y = -from.top;
      from.top = 0;
    }
    part.CopyRect(at, s, from);
  }
}

void cStyle::cFrame::Render(Painter::cPicture& destination, const Painter::cPicture& object) {
  if (object.IsEmpty()) return;
  const cRect g = GetBounds({0, 0, object.width, object.height});
  if (!MakeDestination(destination, g)) return;
  const std::int32_t W = destination.width, H = destination.height;
  // Without a frame picture the object is copied alone, offset by what the bounds grew to the left
  // and top.
  if (source.IsEmpty()) {
    CopyPictureAt(destination, {SaturateInt32(-std::int64_t(g.left)), SaturateInt32(-std::int64_t(g.top))},
                  object);
    return;
  }
  Painter::cCanvas canvas(destination);
  const std::uint8_t alpha = std::uint8_t(opacity);
  const cRect whole{0, 0, source.width, source.height};
  if (frameKind == 0) {
    // The object goes in first, so the stretched frame is blended over it with the item's mode and
    // opacity.
    if (!useAsMask) {
      CopyPictureAt(destination, {0, 0}, object);
      canvas.BlendScaled({0, 0, W, H}, source, whole, 1, blendMode, alpha);
      return;
    }
    // As a mask, only the frame's alpha counts: its colours are not drawn, and blend mode and
    // opacity play no part.
    Painter::cPicture stretched;
    Painter::cChannel mask;
    if (!stretched.Create32(W, H)) return;
    // Cleared first, so that the alpha read below comes from the frame picture alone.
    stretched.Fill(0);
    {
      Painter::cCanvas into(stretched);
      if (W == source.width && H == source.height)
        into.Blend({0, 0}, source, whole, 0, 255);
      else
        into.BlendScaledNormal({0, 0, W, H}, source, whole, 1, 255);
    }
    if (!AlphaChannel(stretched, mask)) return;
    canvas.mask = &mask;
    canvas.maskX = 0;
    canvas.maskY = 0;
    canvas.useMask = 1;
    canvas.BlendNormal({0, 0}, object, {0, 0, object.width, object.height}, 255);
    return;
  }
  // Kinds other than 0 and 1 show the object without a frame.
  if (frameKind != 1) {
    CopyPictureAt(destination, {SaturateInt32(-std::int64_t(g.left)), SaturateInt32(-std::int64_t(g.top))},
                  object);
    return;
  }
  // The object is placed before the parts, which therefore cover it wherever the margins are wider
  // than the extents.
  CopyPictureAt(destination,
                {SaturateInt32(Scaled(extents[SideLeft], scale)), SaturateInt32(Scaled(extents[SideTop], scale))},
                object);
  if (parts[Top].IsEmpty()) BuildParts();
  // Sizes are widened to 64 bits so that the sums below cannot overflow before box narrows them.
  auto pw = [&](int i) { return std::int64_t(parts[i].width); };
  auto ph = [&](int i) { return std::int64_t(parts[i].height); };
  auto all = [&](int i) { return cRect{0, 0, parts[i].width, parts[i].height}; };
  auto box = [](std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b) {
    return cRect{SaturateInt32(l), SaturateInt32(t), SaturateInt32(r), SaturateInt32(b)};
  };
  // Each edge is stretched over the gap its neighbouring corners leave: with W 300 and corners 20
  // wide, the top edge fills x 20 to 280.
  if (stretchEdges) {
    const struct {
      int part;
      cRect into;
    } edges[4] = {{Top, box(pw(TopLeft), 0, W - pw(TopRight), ph(Top))},
                  {Right, box(W - pw(Right), ph(Top), W, H - ph(BottomRight))},
                  {Left, box(0, ph(TopLeft), pw(Left), H - ph(BottomLeft))},
                  {Bottom, box(pw(BottomLeft), H - ph(BottomLeft), W - pw(BottomRight), H)}};
    for (const auto& edge : edges)
      if (!parts[edge.part].IsEmpty()) canvas.BlendScaled(edge.into, parts[edge.part], all(edge.part), 1, blendMode, alpha);
  } else {
    // Each run of tiles, the last one cut to what is left.
    auto across = [&](int i, std::int64_t y, std::int64_t x0, std::int64_t x1) {
      // An empty part has width 0 and the loop below would never advance.
      if (pw(i) <= 0) return;
      // A tile 160 wide on a run from 20 to 280 is drawn whole at 20 and cut to 100 pixels at 180.
      // A run whose end is not past its start draws nothing.
      for (std::int64_t x = x0; x < x1; x += pw(i))
        canvas.Blend({std::int32_t(x), SaturateInt32(y)}, parts[i],
                     {0, 0, std::int32_t(std::min(pw(i), x1 - x)), parts[i].height}, blendMode, alpha);
    };
    auto down = [&](int i, std::int64_t x, std::int64_t y0, std::int64_t y1) {
      // Guards the vertical step in the same way.
      if (ph(i) <= 0) return;
      for (std::int64_t y = y0; y < y1; y += ph(i))
        canvas.Blend({SaturateInt32(x), std::int32_t(y)}, parts[i],
                     {0, 0, parts[i].width, std::int32_t(std::min(ph(i), y1 - y))}, blendMode, alpha);
    };
    across(Top, 0, std::max<std::int64_t>(0, pw(TopLeft)), W - pw(TopRight));
    down(Right, W - pw(Right), std::max<std::int64_t>(0, ph(TopRight)), H - ph(BottomRight));
    down(Left, 0, std::max<std::int64_t>(0, ph(TopLeft)), H - ph(BottomLeft));
    across(Bottom, H - ph(Bottom), std::max<std::int64_t>(0, pw(BottomLeft)), W - pw(BottomRight));
  }
  // Corners keep their own size, each held to its corner of the destination. They come last, so
  // they lie over the edges where a small destination makes them overlap.
  canvas.Blend({0, 0}, parts[TopLeft], all(TopLeft), blendMode, alpha);
  canvas.Blend({SaturateInt32(W - pw(TopRight)), 0}, parts[TopRight], all(TopRight), blendMode, alpha);
  canvas.Blend({SaturateInt32(W - pw(BottomRight)), SaturateInt32(H - ph(BottomRight))}, parts[BottomRight],
               all(BottomRight), blendMode, alpha);
  canvas.Blend({0, SaturateInt32(H - ph(BottomLeft))}, parts[BottomLeft], all(BottomLeft), blendMode, alpha);
}

}  // namespace Style
