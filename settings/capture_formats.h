#pragma once
// The file formats a capture can be saved in: the list of the capture option page, in
// its order, each one with a writer ("tmv" is the program's own document). A metafile
// has no writer, so it is not offered and a stored one is not kept.
#include <array>
#include <cstddef>

#include "foundation/wide_string.h"

inline constexpr std::array<const char16_t*, 16> kCaptureFileFormats = {
    u"png", u"jpg", u"gif", u"bmp", u"ico", u"jpc", u"jp2", u"pcx",
    u"pgx", u"pnm", u"pgm", u"ppm", u"ras", u"ska", u"tga", u"tmv"};

// The list's index of the format, ASCII letters compared without case; -1 for none.
inline std::ptrdiff_t FindCaptureFileFormat(const Container::cWideString& format) {
  for (std::size_t i = 0; i < kCaptureFileFormats.size(); ++i)
    if (format.CompareNoCase(kCaptureFileFormats[i]) == 0) return std::ptrdiff_t(i);
  return -1;
}
