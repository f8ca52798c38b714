#pragma once
// Bevel and emboss: shades an object (and for three styles the band around it)
// from surface normals built from the distance to its edge.
#include <cstdint>

#include "document/styles/style.h"

namespace Style {

class cStyle::cBevelAndEmboss : public cStyle::cItem {
 public:
  enum Kind : std::int32_t { InnerBevel = 0, OuterBevel = 1, Emboss = 2, PillowEmboss = 3 };

  std::unique_ptr<cItem> Clone() const override;
  // Grown by size on every side for the outer bevel and both embosses.
  cRect GetBounds(const cRect& in) const override;
  void Render(Painter::cPicture& destination, const Painter::cPicture& source) override;
  std::int64_t SizeInBytes() const override { return sizeof(*this); }
  void Scale(cPoint, cPoint) override {}

  // The three passes over a picture of normals (bytes z, y, x as signed
  // numbers and the edge distance) of the object picture's size; each runs
  // its rows in parallel and gives the same result at any thread count.
  // Pass 1: the fill normal, then the kernel stamped from the edge sides.
  // False when the normals cannot be made.
  bool BuildNormals(Painter::cPicture& normals, const Painter::cPicture& object) const;
  // Pass 2: the mean over a square of radius `softness` on the pixel's own side.
  bool SmoothNormals(Painter::cPicture& normals, const Painter::cPicture& object) const;
  // Pass 3: lights and shades the object picture by the normals.
  void Shade(Painter::cPicture& object, const Painter::cPicture& normals) const;
  // X, Y, Z of the light, each scaled to 127 over the vector's length.
  void LightVector(std::int32_t& x, std::int32_t& y, std::int32_t& z) const;

  std::int32_t style = InnerBevel;
  std::int32_t size = 10;
  std::int32_t softness = 2;
  std::int32_t depth = 50;
  std::uint8_t direction = 0;  // 1 presses the object down
  std::int32_t lightAngle = 225;
  std::int32_t lightAltitude = 45;
  std::uint32_t highlightColor = 0xFFFFFFFFu;
  std::uint32_t shadowColor = 0xFF000000u;

 private:
  bool StampNormals(Painter::cPicture& normals, const Painter::cPicture& object) const;
  bool AverageNormals(Painter::cPicture& normals, const Painter::cPicture& object) const;
};

}  // namespace Style
