#pragma once
// Glyph outlines as the system's glyph outline service delivers them in its native
// format: polygons of a 16-byte header followed by line, quadratic and cubic curve
// records. The buffers come from fonts that users install, so the walker trusts
// nothing in them: every record is checked against the bytes that are there.
// Platform-free: the record layouts are our own copies, read byte by byte.
#include <cstddef>
#include <cstdint>

namespace Painter {

// Little-endian layouts, as in the buffer (no alignment assumed).
struct GlyphFixedPoint {  // two signed 16.16 values
  std::int32_t x = 0;
  std::int32_t y = 0;
};
inline constexpr std::size_t kGlyphPolygonHeaderBytes = 16;  // cb, dwType, start x, y
inline constexpr std::size_t kGlyphCurveHeaderBytes = 4;     // wType, cpfx
inline constexpr std::size_t kGlyphPointBytes = 8;
inline constexpr std::uint32_t kGlyphPolygonType = 24;
enum GlyphCurveType : std::uint16_t {
  kGlyphLine = 1,
  kGlyphQSpline = 2,
  kGlyphCSpline = 3,
};

// What the walker reports. Offsets are byte offsets into the buffer, so a visitor
// that owns a writable buffer can change points in place.
class cGlyphOutlineVisitor {
 public:
  virtual ~cGlyphOutlineVisitor() = default;
  virtual void BeginPolygon(std::size_t offset, GlyphFixedPoint start) {}
  // count points of one record; point i is at pointsOffset + 8 * i. Records of an
  // unknown type are reported too.
  virtual void Curve(std::uint16_t type, std::size_t pointsOffset, std::uint16_t count) {}
  // Called for every polygon that was begun, also when a bad record ended it early.
  virtual void EndPolygon(GlyphFixedPoint start) {}
};

// Walks the polygons of the buffer in order. A polygon whose size is below its
// header or reaches past the buffer, and a curve record that reaches past its
// polygon, end the walk there: nothing behind them is reported. True when the
// whole buffer was walked, false when a bad record ended the walk. An empty buffer
// (or a null one of size 0) is walked at once.
bool WalkGlyphOutline(const std::uint8_t* buffer, std::size_t size, cGlyphOutlineVisitor& visitor);

// Reads point i of a record reported at pointsOffset.
GlyphFixedPoint ReadGlyphPoint(const std::uint8_t* buffer, std::size_t pointsOffset, std::size_t i);
void WriteGlyphPoint(std::uint8_t* buffer, std::size_t offset, GlyphFixedPoint p);

// Scales every point of the outline in place, x by sx and y by -sy, so y grows
// downwards: v' = trunc(v / 65536 * s * 65536) in single precision (values beyond
// the 32-bit range saturate). Only the records the walker accepts are touched; the
// result is the walker's.
bool ScaleGlyphOutline(std::uint8_t* buffer, std::size_t size, float sx, float sy);

}  // namespace Painter
