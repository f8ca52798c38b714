/*
 * Converts between the rotation angle and its text, with both directions passing through the same
 * clamp to 0..180. Parsing is done by hand and stops at the first character that does not fit, so
 * "12.5x" reads as 12.5 and "200" as 180.
 */
#include <algorithm>
#include <cstdio>

#include "editor/image_rotation_dialog.h"

namespace {

constexpr float kMaxAngle = 180.0f;

float ClampAngle(float degrees) {
  // The negated test matters: every comparison with NaN is false, so degrees <= 0 would let it
  // through.
  if (!(degrees > 0.0f)) return 0.0f;  // NaN too
  return std::min(degrees, kMaxAngle);
}

}  // namespace

std::u16string FormatRotationAngle(float degrees) {
  char text[32];
  std::snprintf(text, sizeof(text), "%0.2f", double(ClampAngle(degrees)));
  return std::u16string(text, text + std::char_traits<char>::length(text));
}

float ParseRotationAngle(const char16_t* text) {
  if (!text) return 0.0f;
  while (*text == u' ' || *text == u'\t') ++text;
  bool negative = false;
  // The sign is consumed either way, but a negative number ends up as 0 after the clamp: "-12.5"
  // gives 0.
  if (*text == u'-' || *text == u'+') negative = *text++ == u'-';
  double value = 0.0;
  for (; *text >= u'0' && *text <= u'9'; ++text) value = value * 10.0 + double(*text - u'0');
  if (*text == u'.') {
    double scale = 0.1;
    // Each digit weighs a tenth of the one before: ".25" adds 0.2 and then 0.05.
    for (++text; *text >= u'0' && *text <= u'9'; ++text, scale *= 0.1) value += scale * double(*text - u'0');
  }
  if (value > 1.0e6) value = 1.0e6;  // beyond the range anyway; keeps the float finite
  return ClampAngle(float(negative ? -value : value));
}
