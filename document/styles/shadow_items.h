#pragma once
// Soft colour around, inside or below an object: drop and inner shadow, outer
// and inner glow, and the glass reflection.
#include <cstdint>

#include "document/styles/style.h"
#include "raster/fill.h"

namespace Style {

// Shared by the drop and inner shadow: colour, blur, offset and blend mode.
class cStyle::cShadow : public cStyle::cItem {
 public:
  // Offset from angle and distance: each component floor(cos or sin x distance
  // + 0.5) in single precision; 64 bits so that no distance overflows.
  void Offset(std::int64_t& dx, std::int64_t& dy) const;
  // Softness by the height ratio; the offset by each side's ratio, then
  // distance and angle from the scaled offset.
  void Scale(cPoint newSize, cPoint oldSize) override;

  Painter::cSolidFill colorFill{0xFF000000u};
  std::int32_t softness = 2;
  std::int32_t distance = 5;
  std::int32_t angle = 45;  // degrees, 0 towards +x, 90 down
  std::int32_t blendMode = 0;
};

class cStyle::cDropShadow : public cStyle::cShadow {
 public:
  std::unique_ptr<cItem> Clone() const override;
  cRect GetBounds(const cRect& in) const override;
  void Render(Painter::cPicture& destination, const Painter::cPicture& source) override;
  std::int64_t SizeInBytes() const override { return sizeof(*this); }
};

class cStyle::cInnerShadow : public cStyle::cShadow {
 public:
  std::unique_ptr<cItem> Clone() const override;
  cRect GetBounds(const cRect& in) const override { return in; }
  void Render(Painter::cPicture& destination, const Painter::cPicture& source) override;
  std::int64_t SizeInBytes() const override { return sizeof(*this); }
};

// Shared by the outer and inner glow.
class cStyle::cGlow : public cStyle::cItem {
 public:
  // Width and softness by the height ratio.
  void Scale(cPoint newSize, cPoint oldSize) override;

  Painter::cSolidFill colorFill{0xFFFFFF77u};
  std::int32_t width = 1;     // dilation (outer) or erosion (inner) radius
  std::int32_t softness = 8;  // blur radius
  std::int32_t blendMode = 0;
};

class cStyle::cOuterGlow : public cStyle::cGlow {
 public:
  std::unique_ptr<cItem> Clone() const override;
  cRect GetBounds(const cRect& in) const override;
  void Render(Painter::cPicture& destination, const Painter::cPicture& source) override;
  std::int64_t SizeInBytes() const override { return sizeof(*this); }
};

class cStyle::cInnerGlow : public cStyle::cGlow {
 public:
  std::unique_ptr<cItem> Clone() const override;
  cRect GetBounds(const cRect& in) const override { return in; }
  void Render(Painter::cPicture& destination, const Painter::cPicture& source) override;
  std::int64_t SizeInBytes() const override { return sizeof(*this); }
};

// A mirrored, squeezed and fading copy of the object below it.
class cStyle::cGlassShadow : public cStyle::cItem {
 public:
  std::unique_ptr<cItem> Clone() const override;
  cRect GetBounds(const cRect& in) const override;
  void Render(Painter::cPicture& destination, const Painter::cPicture& source) override;
  std::int64_t SizeInBytes() const override { return sizeof(*this); }
  void Scale(cPoint, cPoint) override {}

  std::int32_t height = 100;        // reflection height, percent of the object's
  std::int32_t startOpacity = 100;  // percent at the top of the reflection
  std::int32_t distance = 0;        // gap, percent of the object's height
  std::uint32_t color = 0xFFFFFFFFu;
};

}  // namespace Style
