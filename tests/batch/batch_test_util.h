#pragma once
// Helpers of the batch tests: pictures of distinct pixels, their grids, a
// folder per test and Exif records with chosen tags.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "fileformats/exif/exif_info.h"
#include "raster/picture.h"

namespace BatchTest {

// A picture whose pixel (x, y) holds the letter 'a' + x + w * y as its blue
// byte (opaque): a grid of letters shows where every pixel went.
inline Painter::cPicture Letters(int w, int h) {
  Painter::cPicture p;
  p.Create32(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p.SetPixel({x, y}, 0xFF000000u | std::uint32_t('a' + x + w * y));
  return p;
}

// Rows of letters, joined by '/'.
inline std::string Grid(const Painter::cPicture& p) {
  std::string s;
  for (int y = 0; y < p.height; ++y) {
    if (y) s += '/';
    for (int x = 0; x < p.width; ++x) s += char(p.GetPixel(x, y) & 0xFF);
  }
  return s;
}

inline PictureFile::cExifTag ShortTag(std::uint16_t tag, std::uint32_t value) {
  PictureFile::cExifTag t;
  t.tag = tag;
  t.type = 3;
  t.count = 1;
  t.SetValue32(value);
  return t;
}

// A record with the orientation and, when asked, the pixel size tags.
inline std::unique_ptr<PictureFile::cExifInfo> Record(std::uint32_t orientation, bool sizeTags) {
  auto info = std::make_unique<PictureFile::cExifInfo>();
  if (orientation) info->ifd0.tags.push_back(ShortTag(PictureFile::cExifInfo::kTagOrientation, orientation));
  if (sizeTags) {
    info->exifIfd.tags.push_back(ShortTag(PictureFile::cExifInfo::kTagPixelXDimension, 3));
    info->exifIfd.tags.push_back(ShortTag(PictureFile::cExifInfo::kTagPixelYDimension, 2));
  }
  return info;
}

class cFolder {
 public:
  cFolder() {
    static std::atomic<int> sequence{0};
    std::mt19937_64 random(std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()));
    path = std::filesystem::temp_directory_path() /
           ("mv_batch_" + std::to_string(random() % 1000000000) + "_" + std::to_string(sequence++));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~cFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::u16string File(const std::string& name) const { return (path / name).u16string(); }
  std::filesystem::path path;
};

inline std::vector<std::uint8_t> FileBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline void PutFile(const std::filesystem::path& p, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(p, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

}  // namespace BatchTest
