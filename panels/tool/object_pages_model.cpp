/*
 * Converts between stored shape, transform and font values and the numbers shown in the object
 * pages' boxes. The functions hold no state, apart from the font list builder, which gathers face
 * names over repeated calls. Values are limited to the range of their box, and most float
 * conversions handle NaN first, because clamping would let it through.
 */
#include "panels/tool/object_pages_model.h"

#include <algorithm>
#include <cmath>

#include "document/shape.h"
#include "raster/font_style.h"

namespace ObjectPages {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Rounds halves upward: 2.5 gives 3 and -2.5 gives -2. Clamping happens before the cast, since
// converting an out-of-range double to an integer is undefined.
std::int32_t Whole(double v, std::int32_t min, std::int32_t max) {
  if (!(v == v)) return min;  // NaN
  const double r = std::floor(v + 0.5);
  return std::int32_t(std::clamp(r, double(min), double(max)));
}

double Degrees(double radians) { return radians * 180.0 / kPi; }

}  // namespace

cTransformShown ShowTransform(const Morlaven::cMvTransform* p) {
  cTransformShown s;
  if (!p) return s;
  s.scaleX = Whole(double(p->scale.x) * 100.0, -500, 500);
  s.scaleY = Whole(double(p->scale.y) * 100.0, -500, 500);
  // Skew is stored as a tangent: 1.0 shows as 45 degrees.
  s.shearX = Whole(Degrees(std::atan(double(p->skew.x))), -45, 45);
  s.shearY = Whole(Degrees(std::atan(double(p->skew.y))), -45, 45);
  s.rotation = Whole(Degrees(double(p->angle)), -360, 360);
  s.x = std::clamp(p->position.x, -100000, 100000);
  s.y = std::clamp(p->position.y, -100000, 100000);
  return s;
}

// The reverse of ShowTransform for one box: a scale of 150 gives 1.5, a shear of 45 gives about
// 1.0 and a rotation of 180 gives about 3.14. An unknown id keeps the default type.
cPlacementValue PlacementOfBox(std::int32_t boxId, std::int32_t value) {
  cPlacementValue v;
  v.value = value;
  v.x = float(value);
  switch (boxId) {
    case kBoxX: v.type = 0; break;
    case kBoxY: v.type = 1; break;
    case kBoxRotation:
      v.type = 2;
      v.x = float(double(value) * kPi / 180.0);
      break;
    case kBoxScaleX:
    case kBoxScaleY:
      v.type = boxId == kBoxScaleX ? 3 : 4;
      v.x = float(double(value) / 100.0);
      break;
    case kBoxShearX:
    case kBoxShearY:
      v.type = boxId == kBoxShearX ? 5 : 6;
      v.x = float(std::tan(double(value) * kPi / 180.0));
      break;
    default: break;
  }
  return v;
}

cPolygonShown ShowPolygon(const Morlaven::cMvStockShape& shape) {
  cPolygonShown s;
  s.corners = std::clamp(shape.cornerCount, 3, 32);
  const double rate = double(shape.innerRatio) * 100.0;
  // Cuts off the fraction instead of rounding: a ratio of 0.387 shows as 38.
  s.spokeRate = rate == rate ? std::int32_t(std::clamp(std::trunc(rate), 0.0, 100.0)) : 0;
  s.spokeEnabled = shape.shapeKind == Morlaven::cMvStockShape::Star;
  return s;
}

cRoundnessMode RoundnessMode(bool percent, float roundness) {
  cRoundnessMode m;
  m.percent = percent;
  // NaN becomes 1 in both modes. Percent mode keeps the default limits and caps the value at 99.9;
  // the other mode rounds to whole steps, so 12.5 becomes 13.
  if (!(roundness == roundness)) roundness = 1.0f;
  if (percent) {
    m.value = std::clamp(std::min(99.9f, roundness), m.min, m.max);
    return m;
  }
  m.decimals = 0;
  m.step = 1.0f;
  m.min = 1.0f;
  m.max = 100.0f;
  m.value = float(Whole(double(roundness), 1, 100));
  return m;
}

std::int32_t CapIndexOf(std::int32_t cap) {
  for (std::size_t i = 0; i < kCapData.size(); ++i)
    if (kCapData[i] == cap) return std::int32_t(i);
  // A cap that is not in the table selects the first row.
  return 0;
}

std::int32_t ShownStrokeWidth(float width) {
  // NaN shows as 1; otherwise the fraction is dropped, so 2.9 shows as 2 and 0.4 is raised to 1.
  if (!(width == width)) return 1;
  return std::int32_t(std::clamp(std::trunc(double(width)), 1.0, 100.0));
}

std::int32_t IndexRow(std::int32_t value, std::int32_t count) { return value >= 0 && value < count ? value : 0; }

void ApplyFontSize(cFontStyle& style, std::int32_t n) {
  const float h = float(std::clamp(n, 1, 1000));
  // A zero height has no rate to keep: the width follows the height (100 %).
  style.Width = style.Size != 0.0f ? h * style.Width / style.Size : h;
  // Set last, because the width above needs the old size: size 20 with width 10, changed to 40,
  // gives width 20.
  style.Size = h;
}

void ApplyWidthRate(cFontStyle& style, std::int32_t rate) {
  style.Width = float(std::clamp(rate, 1, 1000)) * style.Size / 100.0f;
}

float ShownWidthRate(const cFontStyle& style) {
  const float rate = style.Size != 0.0f ? style.Width / style.Size * 100.0f : 100.0f;
  if (!(rate == rate)) return 100.0f;
  return std::clamp(rate, 1.0f, 999.9f);
}

std::int32_t LeadingOf(std::int32_t typed) { return std::clamp(typed, -1000, 1000); }

bool SameFaceName(const std::u16string& a, const std::u16string& b) {
  if (a.size() != b.size()) return false;
  // Folds ASCII letters only; accented letters must match exactly.
  auto fold = [](char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c; };
  for (std::size_t i = 0; i < a.size(); ++i)
    if (fold(a[i]) != fold(b[i])) return false;
  return true;
}

bool cFontListBuilder::Add(const std::u16string& face, const std::u16string& fullName, std::uint32_t fontType,
                           std::uint32_t metricFlags) {
  if (fontType & kRasterType) return false;
  if (!(fontType & kTrueType) && !(metricFlags & (kPsOpenType | kTtOpenType))) return false;
  if (!fullName.empty() && fullName[0] == u'@') return false;
  if (face.empty() || face[0] == u'@') return false;
  // A Windows LOGFONT face name holds 31 characters plus the terminator. Duplicates are compared
  // after the cut, so names that differ only beyond it count as one.
  const std::u16string cut = face.substr(0, 31);
  for (const std::u16string& f : m_faces)
    if (SameFaceName(f, cut)) return false;
  m_faces.push_back(cut);
  return true;
}

}  // namespace ObjectPages
