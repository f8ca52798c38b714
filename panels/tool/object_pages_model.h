#pragma once
// The arithmetic of the object, transform, polygon, rectangle, stroke and font pages
// apart from their windows: what a row shows for a value, what a typed value sends,
// and the font list's filter. The pages and the native tests share it.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "document/object.h"

class cFontStyle;
namespace Morlaven {
class cMvStockShape;
}

namespace ObjectPages {

// --- transform page ---
// Box ids in the order UpdateValues fills them.
enum : std::int32_t { kBoxX = 1740, kBoxY = 1741, kBoxRotation = 1829, kBoxScaleX = 1839, kBoxScaleY = 1840,
                      kBoxShearX = 41238, kBoxShearY = 41239, kResetButton = 1818 };
struct cTransformShown {
  std::int32_t scaleX = 100, scaleY = 100, shearX = 0, shearY = 0, rotation = 0, x = 0, y = 0;
};
// The values the boxes show for a placement (null: none), rounded to whole numbers
// and clamped into each box's range.
cTransformShown ShowTransform(const Morlaven::cMvTransform* placement);
// What a box's value sends to cSelectTool::SetPlacementValue: the type 0..6 and the
// integer and real values; type -1 for an id that is not a transform box.
struct cPlacementValue {
  std::int32_t type = -1;
  std::int32_t value = 0;
  float x = 0.0f;
};
cPlacementValue PlacementOfBox(std::int32_t boxId, std::int32_t value);

// --- polygon and rectangle pages ---
struct cPolygonShown {
  std::int32_t corners = 3;
  std::int32_t spokeRate = 50;
  bool spokeEnabled = false;
};
cPolygonShown ShowPolygon(const Morlaven::cMvStockShape& shape);
// The roundness box in percent (one decimal, step 0.5, 1..99.9) or whole numbers
// (step 1, 1..100), with the value it shows.
struct cRoundnessMode {
  bool percent = true;
  std::int32_t decimals = 1;
  float step = 0.5f;
  float min = 1.0f, max = 99.9f;
  float value = 20.0f;
};
cRoundnessMode RoundnessMode(bool percent, float roundness);

// --- stroke page ---
// The start and end caps' item data in list order.
constexpr std::array<std::int32_t, 10> kCapData = {0, 1, 2, 3, 16, 17, 18, 19, 20, 21};
// The list index of a cap value; 0 (the first row) for a value not in the list.
std::int32_t CapIndexOf(std::int32_t cap);
// A width shows its whole part clamped into 1..100.
std::int32_t ShownStrokeWidth(float width);
// An index row (line style 0..4, join 0..2, dash cap 0..3): the index, 0 when out of range.
std::int32_t IndexRow(std::int32_t value, std::int32_t count);

// --- font page ---
// Size n chosen or typed: the height limited to 1..1000, the width kept at its rate;
// a height of 0 keeps no rate and takes width = height (100 %).
void ApplyFontSize(cFontStyle& style, std::int32_t n);
// Width rate box (whole-number value limited to 1..1000) to the width.
void ApplyWidthRate(cFontStyle& style, std::int32_t rate);
// The rate the box shows: width / height x 100, or 100 with height 0, clamped 1..999.9.
float ShownWidthRate(const cFontStyle& style);
// Leading typed: the integer limited to -1000..1000.
std::int32_t LeadingOf(std::int32_t typed);

// The typeface list as FillFontList builds it: one entry per face name (A..Z
// compared without case), in the order reported; raster, non-TrueType and "@"
// faces are left out; a face is cut at 31 characters.
class cFontListBuilder {
 public:
  static constexpr std::uint32_t kRasterType = 1, kTrueType = 4;
  static constexpr std::uint32_t kPsOpenType = 0x20000, kTtOpenType = 0x40000;
  // True when the face was appended.
  bool Add(const std::u16string& face, const std::u16string& fullName, std::uint32_t fontType,
           std::uint32_t metricFlags);
  const std::vector<std::u16string>& Faces() const { return m_faces; }

 private:
  std::vector<std::u16string> m_faces;
};
// A..Z without case, every other unit as it is.
bool SameFaceName(const std::u16string& a, const std::u16string& b);

}  // namespace ObjectPages
