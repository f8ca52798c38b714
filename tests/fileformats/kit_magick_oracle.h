// ImageMagick as the outside oracle of the kit's codec tests: its RGBA decode of a file,
// ours of a picture, and a many-coloured PPM/PAM source it and we both read.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "picture_test_util.h"

namespace KitMagick {

using Painter::cPicture;

inline bool HaveImageMagick() { return std::system("convert -version 2>/dev/null | grep -q ImageMagick") == 0; }

inline int Shell(const std::string& command) { return std::system(command.c_str()); }

// ImageMagick's RGBA of the file's first frame; `prefix` goes before the file's name
// (options that must precede it), `after` after it (operators such as -auto-orient).
// Empty when it cannot read the file.
inline std::vector<std::uint8_t> MagickRgba(const std::filesystem::path& file, const std::string& prefix = "",
                                            const std::string& after = "") {
  const auto out = file.string() + ".rgba";
  if (Shell("convert " + prefix + "'" + file.string() + "[0]' " + after + " -depth 8 rgba:'" + out +
            "' 2>/dev/null") != 0)
    return {};
  return ReadBytes(out);
}

// RGBA rows, top row first, of a 24- or 32-bit picture.
inline std::vector<std::uint8_t> PictureRgba(const cPicture& p) {
  std::vector<std::uint8_t> out;
  const bool alpha = p.format == Painter::Argb32;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const std::uint8_t* px = p.Row(y) + x * (alpha ? 4 : 3);
      out.insert(out.end(), {px[2], px[1], px[0], alpha ? px[3] : std::uint8_t(255)});
    }
  return out;
}

// A PPM or PAM of many colours; alpha runs across with exact 0s in the first column.
inline void WriteSource(const std::filesystem::path& file, int w, int h, bool alpha) {
  std::string header = alpha ? "P7\nWIDTH " + std::to_string(w) + "\nHEIGHT " + std::to_string(h) +
                                   "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n"
                             : "P6\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
  std::vector<std::uint8_t> bytes(header.begin(), header.end());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      bytes.push_back(std::uint8_t(x * 37 + y));
      bytes.push_back(std::uint8_t(y * 53 + x * 3));
      bytes.push_back(std::uint8_t((x ^ y) * 29));
      if (alpha) bytes.push_back(x == 0 ? 0 : std::uint8_t(x * 16 + y * 3 + 8));
    }
  WriteBytes(file, bytes);
}

// The same at 16 bits a sample (maxval 65535, big-endian), with values that are no
// multiple of 257, so that a decode must round them to 8 bits.
inline void WriteSource16(const std::filesystem::path& file, int w, int h, bool alpha) {
  std::string header = alpha ? "P7\nWIDTH " + std::to_string(w) + "\nHEIGHT " + std::to_string(h) +
                                   "\nDEPTH 4\nMAXVAL 65535\nTUPLTYPE RGB_ALPHA\nENDHDR\n"
                             : "P6\n" + std::to_string(w) + " " + std::to_string(h) + "\n65535\n";
  std::vector<std::uint8_t> bytes(header.begin(), header.end());
  auto put = [&bytes](std::uint32_t v) {
    bytes.push_back(std::uint8_t(v >> 8));
    bytes.push_back(std::uint8_t(v));
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      put((std::uint32_t(x) * 7919 + std::uint32_t(y) * 3001 + 77) & 0xFFFF);
      put((std::uint32_t(y) * 6007 + std::uint32_t(x) * 911 + 128) & 0xFFFF);
      put((std::uint32_t(x ^ y) * 4099 + 200) & 0xFFFF);
      if (alpha) put(x == 0 ? 0 : (std::uint32_t(x) * 3500 + std::uint32_t(y) * 97 + 129) & 0xFFFF);
    }
  WriteBytes(file, bytes);
}

inline void ExpectSameRgba(const std::vector<std::uint8_t>& expected, const std::vector<std::uint8_t>& actual) {
  ASSERT_EQ(expected.size(), actual.size());
  std::size_t differences = 0, first = 0;
  for (std::size_t i = 0; i < expected.size(); ++i)
    if (expected[i] != actual[i] && differences++ == 0) first = i;
  EXPECT_EQ(differences, 0u) << "first at byte " << first << ": expected " << int(expected[first]) << ", got "
                             << int(actual[first]);
}

}  // namespace KitMagick
