/*
 * Converts the numbers of the number boxes to text and back. Formatting prints into a stack buffer
 * with std::to_chars, then PadAndStore widens the characters and puts in the leading zeros.
 * Parsing walks the UTF-16 text by hand and ends in Clamp, so null or empty text also gives a
 * value inside an ordered range. No state is kept between calls.
 */
#include "toolkit/controls/number_format.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace Window {

namespace {

bool IsSpace(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The sign, then zeros up to the width, then the digits.
void PadAndStore(Container::cWideString& out, const char* text, std::size_t length, std::int32_t width) {
  std::u16string result;
  std::size_t start = 0;
  if (length > 0 && text[0] == '-') {
    result += u'-';
    start = 1;
  }
  // The width counts the sign: -5 at width 3 has length 2, so one zero goes in after the minus and
  // gives "-05".
  if (width > 0 && std::size_t(width) > length) result.append(std::size_t(width) - length, u'0');
  for (std::size_t i = start; i < length; ++i) result += char16_t(text[i]);
  out = result.c_str();
}

template <typename T>
T Clamp(T value, T min, T max) {
  if (value < min) value = min;
  if (value > max) value = max;
  return value;
}

}  // namespace

void FormatIntegerNumber(const cNumberFormat& format, Container::cWideString& out, std::int32_t value) {
  char buffer[16];
  // The longest value, "-2147483648", takes 11 characters, so the conversion always fits and needs
  // no error check.
  const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
  PadAndStore(out, buffer, std::size_t(result.ptr - buffer), format.digits);
}

void FormatFloatNumber(const cNumberFormat& format, Container::cWideString& out, float value) {
  const double v = value;
  // Infinities and NaN leave here so that they never get leading zeros.
  if (!std::isfinite(v)) {
    out = std::isnan(v) ? u"nan" : (v < 0 ? u"-inf" : u"inf");
    return;
  }
  const int decimals = format.decimals < 0 ? 0 : (format.decimals > 40 ? 40 : format.decimals);
  // The largest float has 39 digits before the point; with a sign, the point and 40 decimals that
  // makes 81 characters.
  char buffer[128];
  const auto result = std::to_chars(buffer, buffer + sizeof(buffer), v, std::chars_format::fixed, decimals);
  if (result.ec != std::errc()) {
    out.Empty();
    return;
  }
  PadAndStore(out, buffer, std::size_t(result.ptr - buffer), format.digits);
}

std::int32_t ParseEditInteger(const char16_t* text, std::int32_t min, std::int32_t max) {
  std::int64_t value = 0;
  if (text != nullptr) {
    while (IsSpace(*text)) ++text;
    bool negative = false;
    if (*text == u'+' || *text == u'-') negative = *text++ == u'-';
    // Saturates past the int32 range; the clamp below takes it from there.
    for (; IsDigit(*text); ++text) {
      value = value * 10 + (*text - u'0');
      // The cap is one above INT32_MAX so that negating it still reaches INT32_MIN. Capping at
      // each digit also keeps value * 10 far inside 64 bits, however long the text is.
      if (value > std::int64_t(INT32_MAX) + 1) value = std::int64_t(INT32_MAX) + 1;
    }
    if (negative) value = -value;
  }
  return std::int32_t(Clamp<std::int64_t>(value, min, max));
}

float ParseEditFloat(const char16_t* text, float min, float max) {
  float value = 0.0f;
  if (text != nullptr) {
    while (IsSpace(*text)) ++text;
    std::string number;
    // std::from_chars takes a minus but rejects a plus, so a plus is skipped and not copied.
    if (*text == u'+' || *text == u'-') {
      if (*text == u'-') number += '-';
      ++text;
    }
    bool digits = false, point = false;
    for (; IsDigit(*text) || (*text == u'.' && !point); ++text) {
      if (*text == u'.')
        point = true;
      else
        digits = true;
      number += char(*text);
    }
    if (digits && (*text == u'e' || *text == u'E')) {
      const char16_t* p = text + 1;
      std::string exponent = "e";
      if (*p == u'+' || *p == u'-') exponent += char(*p++);
      // The exponent counts only if a digit follows: "5e" and "5e+" both read as 5.
      if (IsDigit(*p)) {
        for (; IsDigit(*p) && exponent.size() < 12; ++p) exponent += char(*p);
        number += exponent;
      }
    }
    if (digits) {
      double parsed = 0.0;
      const auto result = std::from_chars(number.data(), number.data() + number.size(), parsed);
      if (result.ec == std::errc::result_out_of_range) parsed = number[0] == '-' ? -HUGE_VAL : HUGE_VAL;
      // Every finite float reads back as itself; only what lies beyond the float range overflows.
      value = parsed > double(FLT_MAX) ? HUGE_VALF : (parsed < -double(FLT_MAX) ? -HUGE_VALF : float(parsed));
    }
  }
  return Clamp(value, min, max);
}

}  // namespace Window
