#pragma once
// Printing and reading the numbers of the number boxes, apart from their windows.
// Both are our own and locale-independent: '.' is the decimal point, nothing groups
// digits, and what the C library's locale would change never reaches a dialog.
#include <cstdint>

#include "foundation/wide_string.h"

namespace Window {

// Digits: at least that many characters, filled with leading zeros (0 = no fixed
// width). Decimals: non-zero makes the box a float box. The unit is drawn beside the
// text, never part of it.
struct cNumberFormat {
  std::int32_t digits = 0;
  std::int32_t decimals = 0;
  Container::cWideString unit;
};

// The integer as "%0<digits>d" (digits > 0) or "%d".
void FormatIntegerNumber(const cNumberFormat& format, Container::cWideString& out, std::int32_t value);
// The value as "%0<digits>.<decimals>f" (digits > 0) or "%0.<decimals>f", rounded from
// its exact binary value as printf rounds it. Decimals above 40 print as 40.
void FormatFloatNumber(const cNumberFormat& format, Container::cWideString& out, float value);

// Leading white space, an optional sign and the decimal digits up to the first other
// character; no digits reads as 0. The result is clamped into min..max (the bounds are
// tried in that order, so an inverted range answers max).
std::int32_t ParseEditInteger(const char16_t* text, std::int32_t min, std::int32_t max);
// Leading white space, an optional sign, digits with one '.' and an optional exponent;
// anything else ends the number, and no digits reads as 0. Clamped as above.
float ParseEditFloat(const char16_t* text, float min, float max);

}  // namespace Window
