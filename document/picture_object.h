#pragma once
// Layers that show pixels: the picture-object base, graphics with blend mode,
// layer style, layer mask and render cache, raster images, the background, and
// the two mask objects. Every object owns its pictures and its layer mask;
// operations that replace a picture build the new one first, so a failed
// allocation leaves the object as it was.
#include <cstdint>
#include <memory>

#include "document/object.h"
#include "document/styles/style.h"
#include "raster/picture.h"
#include "raster/region_mask.h"

namespace Morlaven {

class cMvPicture : public cMvObject {
 public:
  cMvPicture() = default;
  cMvPicture(const cMvPicture& other);

  std::unique_ptr<cMvObject> Clone() const override;
  cRect GetLocalRect() const override { return {0, 0, picture.width, picture.height}; }
  // Transformed bounds of the picture, whatever the styles flag.
  cRect GetBounds(bool withStyles) override { return GetTransformedBounds(GetLocalRect()); }
  // Resamples the picture through its transform into a new upright picture
  // (cleared to color, trimmed to content) and resets the transform.
  void BakeTransform(std::uint32_t color) override;
  // Keeps the part inside the canvas rectangle (none when it lies outside);
  // without pixels only the position moves to the rectangle's corner.
  bool Crop(const cRect& canvasRect) override;
  // Bakes a transformed object, then stretches the picture by new / old size
  // (at least 1 x 1) with quality 0 nearest, 1 bilinear, 2 area average.
  void Resize(cPoint newSize, cPoint oldSize, int quality) override;

  // Blend mode 0 and the object's opacity.
  void Draw(Painter::cCanvas& canvas, const cMatrix3& view) override;
  // Composites the picture under matrix x view. Only matrices whose linear
  // part is the identity can be drawn yet; others draw nothing.
  virtual void DrawTransformed(Painter::cCanvas& canvas, const cMatrix3& view, std::int32_t mode,
                               std::uint8_t opacity);
  virtual cPoint GetPictureSize() const { return {picture.width, picture.height}; }
  virtual Painter::cPicture& GetPicture() { return picture; }

  // A 32-bit picture of the size (freed for a zero side), then the name when
  // given. False, with the picture unchanged, when it cannot be created.
  bool CreatePicture(cPoint size, const char16_t* newName = nullptr);
  // Cuts the picture to the pixels that are not 0 and moves the position with
  // the cut; a picture of nothing but zeros is freed and moved to (0, 0).
  // False, with nothing changed, when the smaller picture cannot be made.
  bool TrimToContent();
  // The alpha of the drawn object (styles included) as a channel placed at the
  // corner of its styled bounds; freed, at (0, 0) and flagged empty without
  // pixels. False when the channel or its picture cannot be made.
  bool GetAlphaMask(Painter::cRegionMask& channel);

  Painter::cPicture picture;
  std::uint8_t opacity = 255;

 protected:
  // Stretches the picture to the resized canvas; the object part is untouched.
  void StretchPicture(cPoint newSize, cPoint oldSize, int quality);
  bool CropPicture(const cRect& canvasRect);
};

// A graphic's layer mask: a grey picture whose red channel reveals (255) or
// hides (0); its transform is in the owning graphic's local space.
class cMvLayerMask : public cMvPicture {
 public:
  cMvLayerMask() = default;
  cMvLayerMask(const cMvLayerMask& other) = default;
  std::unique_ptr<cMvObject> Clone() const override;
  // The grey view for editing: each covered pixel becomes the mask's red as
  // grey, opaque.
  void Draw(Painter::cCanvas& canvas, const cMatrix3& view) override;
};

class cMvQuickMask : public cMvPicture {
 public:
  cMvQuickMask() = default;
  cMvQuickMask(const cMvQuickMask& other) = default;
  std::unique_ptr<cMvObject> Clone() const override;
  // Tints the canvas where the mask is not white: coverage (255 - red) times
  // the overlay colour's alpha.
  void DrawOverlay(Painter::cCanvas& canvas);

  std::uint32_t overlayColor = 0x800000FFu;
  std::uint8_t inverted = 0;
};

class cMvGraphic : public cMvPicture {
 public:
  cMvGraphic() = default;
  // Throws std::bad_alloc when the style or the layer mask cannot be copied.
  cMvGraphic(const cMvGraphic& other);

  // 136 plus the bytes of the picture and of the render cache that no other
  // picture shares; the shared ones go to the tally.
  std::int64_t GetMemorySize() const override;
  void TallyShared(Pattern::cSharedTally& tally) const override;
  void FreeCaches() override { renderCache.Free(); }
  // The picture as for any picture object; a layer mask is baked white in
  // the graphic's old transform so that it keeps covering the same pixels.
  void BakeTransform(std::uint32_t color) override;
  // The picture at its offset (GetPictureRect).
  cRect GetLocalRect() const override;
  // With styles (and a picture of some size), the local rectangle is grown by
  // the enabled items of the layer style, whether the style is on or not.
  cRect GetBounds(bool withStyles) override;
  // The point mapped into the picture: a hit anywhere inside it, or, when
  // precise, only where alpha is not 0. Styles are no hit area.
  bool HitTest(cPoint point, bool precise) override;
  // Scales the position and the style; the picture is regenerated or
  // stretched by the subclass.
  void Resize(cPoint newSize, cPoint oldSize, int quality) override;
  bool Rotate90(bool clockwise, const cRect& canvasRect) override;
  // Blend mode and opacity of the graphic.
  void Draw(Painter::cCanvas& canvas, const cMatrix3& view) override;
  // Renders what is out of date, then composites the render cache (at the
  // corner of the styled bounds) or the picture (at the picture offset).
  void DrawTransformed(Painter::cCanvas& canvas, const cMatrix3& view, std::int32_t mode,
                       std::uint8_t opacity) override;
  // What DrawTransformed composites and where, once what is out of date is
  // rendered: the picture (render cache or picture) and the matrix placing its
  // whole rectangle. False when nothing would be drawn.
  bool PrepareDrawSource(const cMatrix3& view, const Painter::cPicture*& source, cMatrix3& placed);
  Painter::cPicture& GetPicture() override;
  virtual void SetSize(std::int32_t width, std::int32_t height) = 0;

  // The picture's pixels in local space: (ox, oy, ox + width, oy + height).
  // Drawing and hit tests use it whatever a subclass reports as its local rectangle.
  cRect GetPictureRect() const {
    return {pictureOffset.x, pictureOffset.y, pictureOffset.x + picture.width,
            pictureOffset.y + picture.height};
  }
  // A new empty layer mask when there is none (true); false when there is one.
  bool CreateLayerMask();
  // With the mask enabled the picture takes the mask's alpha; the mask is
  // removed either way. False, with nothing changed, when the masked picture
  // cannot be made.
  bool ApplyLayerMask();
  // Rebuilds renderCache from the picture, the enabled layer mask and the style.
  void BuildStyleCache();
  // Marks the look out of date.
  void MarkStyleDirty() {
    styleCacheDirty = 1;
    renderCache.Free();
  }

  std::uint8_t needsRender = 1;
  std::int32_t blendMode = 0;
  Style::cStyle layerStyle;
  std::uint8_t styleCacheDirty = 1;
  std::unique_ptr<cMvLayerMask> layerMask;
  // Defined on construction (enabled), since documents store it.
  std::uint8_t layerMaskEnabled = 1;
  cPoint pictureOffset;
  Painter::cPicture renderCache;

 private:
  // target's alpha times the mask's red (and opacity) where the mask covers it.
  bool MaskPicture(Painter::cPicture& target) const;
  // The style is what made the cache: on, with items.
  bool StyleMakesCache() const { return layerStyle.enabled && layerStyle.HasItems(); }
};

class cMvImage : public cMvGraphic {
 public:
  cMvImage() = default;
  cMvImage(const cMvImage& other) = default;
  // Any graphic as a plain image: its picture offset is folded into the
  // position through the graphic's matrix, and the offset becomes (0, 0).
  explicit cMvImage(const cMvGraphic& graphic);

  std::unique_ptr<cMvObject> Clone() const override;
  cRect GetLocalRect() const override { return {0, 0, picture.width, picture.height}; }
  void Invalidate() override;
  bool Crop(const cRect& canvasRect) override;
  void Resize(cPoint newSize, cPoint oldSize, int quality) override;
  void SetSize(std::int32_t, std::int32_t) override {}  // the picture's size rules
  std::int32_t TypeNumber() const override { return kMvTypeImage; }

  // Turns the pixels a quarter turn (baking a transformed image first) so that
  // the content stays in a rectangle with the same top-left corner. False, with
  // nothing changed, when the turned picture cannot be made.
  bool RotatePixels90(bool clockwise, const cRect& canvasRect);
};

class cMvBackground : public cMvImage {
 public:
  cMvBackground();
  cMvBackground(const cMvBackground& other) = default;
  std::unique_ptr<cMvObject> Clone() const override;
  // Replaces the covered target pixels: opacity, blend mode, style and mask
  // are not used.
  void DrawTransformed(Painter::cCanvas& canvas, const cMatrix3& view, std::int32_t mode,
                       std::uint8_t opacity) override;
  // Turns the picture itself; position and angle stay. False when the turned
  // picture cannot be made (the object is then unchanged).
  bool Rotate90(bool clockwise, const cRect& canvasRect) override;
  std::int32_t TypeNumber() const override { return kMvTypeBackground; }
};

}  // namespace Morlaven
