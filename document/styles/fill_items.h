#pragma once
// Items that recolour, texture, outline, round or border an object.
#include <cstdint>

#include "document/styles/style.h"
#include "foundation/wide_string.h"
#include "raster/fill.h"
#include "raster/picture.h"

namespace Style {

// One colour over an opaque copy, blended in a mode; the object keeps its alpha.
class cStyle::cColorFill : public cStyle::cItem {
 public:
  std::unique_ptr<cItem> Clone() const override;
  cRect GetBounds(const cRect& in) const override { return in; }
  void Render(Painter::cPicture& destination, const Painter::cPicture& source) override;
  std::int64_t SizeInBytes() const override { return sizeof(*this); }
  void Scale(cPoint, cPoint) override {}

  std::uint32_t color = 0xFFFFFFFFu;
  std::int32_t blendMode = 0;
};

// A gradation over the object, as colour or as transparency.
class cStyle::cGradationFillStyle : public cStyle::cItem {
 public:
  cGradationFillStyle();
  std::unique_ptr<cItem> Clone() const override;
  cRect GetBounds(const cRect& in) const override { return in; }
  void Render(Painter::cPicture& destination, const Painter::cPicture& source) override;
  std::int64_t SizeInBytes() const override { return sizeof(*this); }
  void Scale(cPoint, cPoint) override {}
  // Start and end of the gradation on a picture of w x h.
  void PlaceGradation(std::int32_t w, std::int32_t h, cPoint& begin, cPoint& end) const;

  Painter::cGradationFill gradationFill;
  std::int32_t blendMode = 0;
  std::int32_t opacity = 255;
  std::int32_t scale = 100;  // percent of half the chosen side
  std::int32_t angle = 0;    // degrees
  std::uint8_t transparent = 0;
  std::int32_t centerX = 50;  // percent of the width
  std::int32_t centerY = 50;
  std::int32_t shortAxis = 0;
};

// A picture stretched or tiled over the object.
class cStyle::cTexture : public cStyle::cItem {
 public:
  enum Flags : std::int32_t { Invert = 1, FlipVertical = 2, FlipHorizontal = 4 };
  std::unique_ptr<cItem> Clone() const override;
  cRect GetBounds(const cRect& in) const override { return in; }
  void Render(Painter::cPicture& destination, const Painter::cPicture& source) override;
  std::int64_t SizeInBytes() const override { return sizeof(*this); }
  void Scale(cPoint, cPoint) override {}
  // Frees the texture and copies the picture into it as 32-bit.
  void SetTexturePicture(const Painter::cPicture& picture);
  // The tile size of the repeat mode on an object of w x h.
  void TileSize(std::int32_t w, std::int32_t h, std::int32_t& tw, std::int32_t& th) const;

  std::int32_t fitMode = 0;  // 0 resize, 1 repeat
  std::int32_t flags = 0;
  Painter::cPicture texture;
  Container::cWideString textureSet;   // where the texture came from; not used to draw
  Container::cWideString textureName;
  float scaleX = 1.0f;
  float scaleY = 1.0f;
  std::int32_t blendMode = 0;
  std::int32_t opacity = 255;
};

// A band of `width` pixels around the object, filled with a colour or a gradation.
class cStyle::cOutline : public cStyle::cItem {
 public:
  std::unique_ptr<cItem> Clone() const override;
  cRect GetBounds(const cRect& in) const override;
  void Render(Painter::cPicture& destination, const Painter::cPicture& source) override;
  std::int64_t SizeInBytes() const override { return sizeof(*this); }
  // Width by the height ratio.
  void Scale(cPoint newSize, cPoint oldSize) override;

  std::int32_t fillKind = 0;  // 0 colour, 1 gradation
  std::int32_t width = 2;
  cColorFill colorFill;
  cGradationFillStyle gradationFill;
};

// The object clipped to a rounded rectangle.
class cStyle::cRound : public cStyle::cItem {
 public:
  std::unique_ptr<cItem> Clone() const override;
  cRect GetBounds(const cRect& in) const override { return in; }
  void Render(Painter::cPicture& destination, const Painter::cPicture& source) override;
  std::int64_t SizeInBytes() const override { return sizeof(*this); }
  void Scale(cPoint, cPoint) override {}

  std::int32_t radius = 10;
};

// A coloured margin of four widths around the object.
class cStyle::cBorder : public cStyle::cItem {
 public:
  std::unique_ptr<cItem> Clone() const override;
  cRect GetBounds(const cRect& in) const override;
  void Render(Painter::cPicture& destination, const Painter::cPicture& source) override;
  std::int64_t SizeInBytes() const override { return sizeof(*this); }
  void Scale(cPoint, cPoint) override {}

  Painter::cSolidFill colorFill{0xFFFFFF00u};
  std::int32_t left = 10;
  std::int32_t top = 10;
  std::int32_t right = 10;
  std::int32_t bottom = 30;
};

}  // namespace Style
