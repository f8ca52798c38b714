/*
 * Compares font descriptions, copies chosen fields between them and converts angle and size to
 * whole numbers for a Windows font, without calling the platform.
 */
#include "raster/font_style.h"

#include <cmath>
#include <numbers>

cFontStyle::cFontStyle() : Typeface(u"Arial") {}

bool cFontStyle::operator==(const cFontStyle& other) const {
  // A typeface with a block differs from one without, even when their characters compare equal.
  bool sameFace = Typeface.HasBlock() == other.Typeface.HasBlock() && Typeface.View() == other.Typeface.View();
  return sameFace && Size == other.Size && Width == other.Width && Color == other.Color &&
         Style == other.Style && Kerning == other.Kerning && Tracking == other.Tracking &&
         Leading == other.Leading && angle == other.angle;
}

void cFontStyle::AssignFields(const cFontStyle& other, std::uint32_t mask) {
  if (mask & kFieldTypeface) Typeface = other.Typeface;
  if (mask & kFieldWidth) Width = other.Width;
  if (mask & kFieldSize) Size = other.Size;
  if (mask & kFieldColor) Color = other.Color;
  if (mask & kFieldStyle) Style = other.Style;
  if (mask & kFieldLeading) Leading = other.Leading;
  if (mask & kFieldKerning) Kerning = other.Kerning;
  if (mask & kFieldTracking) Tracking = other.Tracking;
  const std::int32_t flags[] = {kBold, kItalic, kUnderline, kStrikeOut};
  const std::uint32_t masks[] = {kFieldBold, kFieldItalic, kFieldUnderline, kFieldStrikeOut};
  for (int i = 0; i < 4; ++i) {
    // Replaces single bits and keeps the rest: Style 5 with other.Style 2 and the bold and italic
    // masks loses bold, gains italic and ends as 6.
    if (mask & masks[i]) Style = (Style & ~flags[i]) | (other.Style & flags[i]);
  }
  Name = other.Name;
}

namespace {

// Truncation towards zero that saturates instead of being undefined out of range.
std::int32_t TruncSaturating(double v) {
  // NaN fails both range tests below and would reach the cast.
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483648.0) return INT32_MIN;
  return std::int32_t(v);
}

}  // namespace

std::int32_t cFontStyle::EscapementDegrees(float angle) {
  // An angle of 1 radian gives 57.
  float product = angle * 180.0f;
  return TruncSaturating(double(product) / std::numbers::pi);
}

// GDI reads a negative height as character height rather than cell height, so size 20 becomes -20.
std::int32_t cFontStyle::LogFontHeight(float size) { return TruncSaturating(double(-size)); }
