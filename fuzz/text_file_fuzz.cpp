// ReadTextFile on any file: the byte-order marks pick UTF-16 (either order) or UTF-8,
// anything else is the ANSI code page (Windows-1252 outside Windows). The text read is
// checked against decoders written here from the encodings' definitions.
#include <optional>

#include "foundation/path.h"
#include "fuzz/fuzz_support.h"

namespace {

// Windows-1252 from 0x80 to 0x9F; 0 marks the five unassigned bytes.
constexpr char16_t kWindows1252[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

// The UTF-16 of well-formed UTF-8 (no overlong forms, no surrogates, at most U+10FFFF);
// nothing for anything else.
std::optional<std::u16string> StrictUtf8(std::string_view bytes) {
  std::u16string out;
  std::size_t i = 0;
  while (i < bytes.size()) {
    const unsigned b0 = static_cast<unsigned char>(bytes[i]);
    std::size_t n;
    std::uint32_t cp, min;
    if (b0 < 0x80) { n = 1; cp = b0; min = 0; }
    else if ((b0 & 0xE0) == 0xC0) { n = 2; cp = b0 & 0x1F; min = 0x80; }
    else if ((b0 & 0xF0) == 0xE0) { n = 3; cp = b0 & 0x0F; min = 0x800; }
    else if ((b0 & 0xF8) == 0xF0) { n = 4; cp = b0 & 0x07; min = 0x10000; }
    else return std::nullopt;
    if (i + n > bytes.size()) return std::nullopt;
    for (std::size_t k = 1; k < n; ++k) {
      const unsigned b = static_cast<unsigned char>(bytes[i + k]);
      if ((b & 0xC0) != 0x80) return std::nullopt;
      cp = cp << 6 | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    if (cp >= 0x10000) {
      out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
    i += n;
  }
  return out;
}

// Every high surrogate followed by a low one and every low one preceded by a high one.
bool WellFormed(std::u16string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return false;
      ++i;
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  cFuzzFolder& folder = cFuzzFolder::Get();
  folder.Write("text.txt", bytes);

  const std::u16string path = folder.Path("text.txt");
  const std::u16string_view before = u"\x1" "before";
  Container::cWideString text(before.data());
  FUZZ_CHECK(ReadTextFile(text, path.c_str()));
  const std::u16string_view read = text.View();

  const bool littleEndian = size >= 2 && at(0) == 0xFF && at(1) == 0xFE;
  const bool bigEndian = size >= 2 && at(0) == 0xFE && at(1) == 0xFF;
  const bool utf8 = size >= 3 && at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF;
  if (littleEndian || bigEndian) {
    std::u16string expected;
    for (std::size_t i = 2; i + 1 < size; i += 2)
      expected += static_cast<char16_t>(bigEndian ? at(i) << 8 | at(i + 1) : at(i) | at(i + 1) << 8);
    FUZZ_CHECK(read == expected);
  } else if (utf8) {
    const std::string_view rest = bytes.substr(3);
    if (const auto expected = StrictUtf8(rest)) {
      FUZZ_CHECK(read == (expected->empty() ? before : std::u16string_view(*expected)));
    } else {
      // Damaged sequences become replacement characters, never lone surrogates.
      FUZZ_CHECK(read != before && !read.empty() && WellFormed(read));
      FUZZ_CHECK(read.size() <= rest.size());
    }
  } else if (size == 0) {
    FUZZ_CHECK(read == before);
  } else {
    FUZZ_CHECK(read.size() == size);
    for (std::size_t i = 0; i < size; ++i) {
      const unsigned b = at(i);
      const char16_t expected = b >= 0x80 && b <= 0x9F && kWindows1252[b - 0x80] ? kWindows1252[b - 0x80] : char16_t(b);
      FUZZ_CHECK(read[i] == expected);
    }
  }

  // A file that is not there fails and leaves the text alone.
  Container::cWideString untouched(before.data());
  const std::u16string missing = folder.Path("missing.txt");
  FUZZ_CHECK(!ReadTextFile(untouched, missing.c_str()));
  FUZZ_CHECK(untouched.View() == before);
  return 0;
}
