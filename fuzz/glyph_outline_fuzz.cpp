// Glyph outline buffers come from fonts the user installs: walk and scale any bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "raster/fill.h"
#include "raster/glyph_outline.h"
#include "raster/rasterizer.h"

namespace {

// Touches every point the walker reports, so a report outside the buffer shows.
class cSum : public Painter::cGlyphOutlineVisitor {
 public:
  explicit cSum(const std::uint8_t* data) : m_data(data) {}
  void BeginPolygon(std::size_t offset, Painter::GlyphFixedPoint start) override { sum += start.x ^ start.y; }
  void Curve(std::uint16_t type, std::size_t at, std::uint16_t count) override {
    for (std::size_t i = 0; i < count; ++i) sum += Painter::ReadGlyphPoint(m_data, at, i).x;
  }
  void EndPolygon(Painter::GlyphFixedPoint start) override { ++ends; }
  std::int64_t sum = 0;
  int ends = 0;

 private:
  const std::uint8_t* m_data;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // An exact copy, so reading one byte past the end is caught.
  std::vector<std::uint8_t> buffer(data, data + size);
  cSum sum(buffer.data());
  Painter::WalkGlyphOutline(buffer.data(), buffer.size(), sum);
  float scale = 1.0f;
  if (size >= 4) std::memcpy(&scale, data, 4);
  Painter::ScaleGlyphOutline(buffer.data(), buffer.size(), scale, -scale);
  // And flattened into a small rasterizer, as text drawing does.
  struct cNoFill : Painter::cFill {
    void FillSpans(int, const cSpan*) override {}
  } fill;
  Painter::cRasterizer rasterizer;
  rasterizer.Reset({64, 64});
  cPoint origin{8, 40};
  rasterizer.AddGlyphOutline(buffer.data(), buffer.size(), origin);
  rasterizer.Render({0, 0}, nullptr, fill);
  return 0;
}
