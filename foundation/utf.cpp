/*
 * Converts text between UTF-8 and UTF-16 in both directions. Each public function reserves its
 * output and passes it to an Append helper that walks the input once, one code point at a time.
 * Malformed input does not fail the call: the offending part turns into U+FFFD and the walk goes
 * on behind it.
 */
#include "foundation/utf.h"

#include <cstdint>

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// Expects cp to be at most 0x10FFFF. Above 0xFFFF it writes a surrogate pair: 0x1F600 less 0x10000
// is 0xF600, which gives 0xD83D and 0xDE00.
void PutCodePoint(std::u16string& out, std::uint32_t cp) {
  if (cp < 0x10000) {
    out.push_back(static_cast<char16_t>(cp));
  } else {
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  }
}

void AppendUtf8AsUtf16(std::u16string& out, std::string_view bytes) {
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
    const auto b0 = static_cast<unsigned char>(bytes[i]);
    if (b0 < 0x80) {
      out.push_back(b0);
      ++i;
      continue;
    }
    int extra;
    std::uint32_t cp, minimum;
    // 0xC0 and 0xC1 could only start overlong forms, and 0xF5 and up would exceed 0x10FFFF, so
    // none of them is taken as a lead byte.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
      extra = 1, cp = b0 & 0x1F, minimum = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      extra = 2, cp = b0 & 0x0F, minimum = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      extra = 3, cp = b0 & 0x07, minimum = 0x10000;
    } else {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    bool ok = true;
    for (int k = 0; k < extra; ++k, ++j) {
      if (j >= n || (static_cast<unsigned char>(bytes[j]) & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (static_cast<unsigned char>(bytes[j]) & 0x3F);
    }
    // The minimum rejects overlong forms: E0 80 80 decodes to 0, below 0x800.
    if (!ok || cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      // Skip the lead byte and any continuation bytes that belonged to it.
      out.push_back(kReplacement);
      // j stands on the first byte that did not fit, which is decoded afresh: E2 82 41 gives
      // U+FFFD, then 'A'.
      i = j;
      continue;
    }
    PutCodePoint(out, cp);
    i = j;
  }
}

void AppendUtf16AsUtf8(std::string& out, std::u16string_view units) {
  const std::size_t n = units.size();
  for (std::size_t i = 0; i < n; ++i) {
    std::uint32_t cp = units[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < n && units[i + 1] >= 0xDC00 &&
        units[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (units[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = kReplacement;
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view bytes) {
  std::u16string out;
  // Enough for any input, since no sequence yields more units than it has bytes.
  out.reserve(bytes.size());
  AppendUtf8AsUtf16(out, bytes);
  return out;
}

std::string Utf16ToUtf8(std::u16string_view units) {
  std::string out;
  // Only a starting size: one unit can take up to three bytes.
  out.reserve(units.size());
  AppendUtf16AsUtf8(out, units);
  return out;
}
