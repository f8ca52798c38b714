/*
 * Walks a glyph outline buffer record by record and, through a visitor, rescales its points in
 * place. WalkGlyphOutline checks a record's bytes, then hands byte offsets to the visitor; cScaler
 * uses them to rewrite the same buffer while the walk goes on. That works because the scaler
 * changes coordinates and leaves sizes, types and counts alone, and those are what steer the walk.
 */
#include "raster/glyph_outline.h"

#include <cmath>
#include <cstring>

namespace Painter {

namespace {

std::uint32_t ReadU32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
         std::uint32_t(p[3]) << 24;
}

std::uint16_t ReadU16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }

void WriteU32(std::uint8_t* p, std::uint32_t v) {
  p[0] = std::uint8_t(v);
  p[1] = std::uint8_t(v >> 8);
  p[2] = std::uint8_t(v >> 16);
  p[3] = std::uint8_t(v >> 24);
}

// trunc(v / 65536 * s * 65536), all in float; out-of-range results saturate
// instead of being undefined.
std::int32_t ScaleFixed(float v, float s) {
  float r = v / 65536.0f * s * 65536.0f;
  if (std::isnan(r)) return 0;
  if (r >= 2147483648.0f) return INT32_MAX;
  if (r <= -2147483648.0f) return INT32_MIN;
  return std::int32_t(r);
}

class cScaler : public cGlyphOutlineVisitor {
 public:
  cScaler(std::uint8_t* buffer, float sx, float sy) : m_buffer(buffer), m_sx(sx), m_sy(sy) {}
  // The start point follows cb and dwType, 4 bytes each, hence the 8. The walker read the start
  // before this call, so the value it later passes to EndPolygon is the unscaled one.
  void BeginPolygon(std::size_t offset, GlyphFixedPoint) override { Scale(offset + 8); }
  void Curve(std::uint16_t, std::size_t pointsOffset, std::uint16_t count) override {
    for (std::size_t i = 0; i < count; ++i) Scale(pointsOffset + i * kGlyphPointBytes);
  }

 private:
  void Scale(std::size_t offset) {
    GlyphFixedPoint p = ReadGlyphPoint(m_buffer, offset, 0);
    p.x = ScaleFixed(float(p.x), m_sx);
    // Negating after the conversion to float keeps INT32_MIN defined. With sy = 2, a y of 65536
    // (1.0) becomes -131072.
    p.y = ScaleFixed(-float(p.y), m_sy);
    WriteGlyphPoint(m_buffer, offset, p);
  }
  std::uint8_t* m_buffer;
  float m_sx;
  float m_sy;
};

}  // namespace

GlyphFixedPoint ReadGlyphPoint(const std::uint8_t* buffer, std::size_t pointsOffset, std::size_t i) {
  const std::uint8_t* p = buffer + pointsOffset + i * kGlyphPointBytes;
  return {std::int32_t(ReadU32(p)), std::int32_t(ReadU32(p + 4))};
}

void WriteGlyphPoint(std::uint8_t* buffer, std::size_t offset, GlyphFixedPoint p) {
  WriteU32(buffer + offset, std::uint32_t(p.x));
  WriteU32(buffer + offset + 4, std::uint32_t(p.y));
}

bool WalkGlyphOutline(const std::uint8_t* buffer, std::size_t size, cGlyphOutlineVisitor& visitor) {
  if (!buffer) return size == 0;
  std::size_t offset = 0;
  while (offset < size) {
    std::size_t left = size - offset;
    if (left < kGlyphPolygonHeaderBytes) return false;
    std::size_t cb = ReadU32(buffer + offset);
    // A size below the header would never move on; one past the end would overrun.
    if (cb < kGlyphPolygonHeaderBytes || cb > left) return false;
    GlyphFixedPoint start = ReadGlyphPoint(buffer, offset + 8, 0);
    visitor.BeginPolygon(offset, start);
    const std::size_t end = offset + cb;
    std::size_t record = offset + kGlyphPolygonHeaderBytes;
    while (record < end) {
      if (end - record < kGlyphCurveHeaderBytes) {
        visitor.EndPolygon(start);
        return false;
      }
      std::uint16_t type = ReadU16(buffer + record);
      std::uint16_t count = ReadU16(buffer + record + 2);
      std::size_t bytes = kGlyphCurveHeaderBytes + kGlyphPointBytes * std::size_t(count);
      // Compared with the bytes left instead of being added to record first, so an oversized count
      // is refused before its points are read.
      if (bytes > end - record) {
        visitor.EndPolygon(start);
        return false;
      }
      visitor.Curve(type, record + kGlyphCurveHeaderBytes, count);
      record += bytes;
    }
    visitor.EndPolygon(start);
    offset = end;
  }
  return true;
}

bool ScaleGlyphOutline(std::uint8_t* buffer, std::size_t size, float sx, float sy) {
  cScaler scaler(buffer, sx, sy);
  // A false result leaves a mixed buffer: points reported before the bad record are already
  // scaled, the rest are not.
  return WalkGlyphOutline(buffer, size, scaler);
}

}  // namespace Painter
