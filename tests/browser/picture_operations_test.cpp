// The browser's in-place picture operations on real files written here: lossless JPEG
// turns checked against a floating-point DCT reference, Exif removal byte for byte, the
// replace step failing, multi-frame files skipped (both builds).
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include "browser/jpeg_lossless.h"
#include "browser/picture_operations.h"
#include "fileformats/exif/exif_block.h"
#include "fileformats/exif/exif_info.h"
#include "fileformats/pictures/jpeg_file.h"
#include "fileformats/pictures/picture_file.h"

using namespace BrowseOperations;
namespace fs = std::filesystem;

namespace {

class cFolder {
 public:
  cFolder() {
    std::mt19937_64 random(std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()));
    path = fs::temp_directory_path() / ("mv_browse_ops_" + std::to_string(random()));
    fs::create_directories(path);
  }
  ~cFolder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  std::u16string File(const char* name) const { return (path / name).u16string(); }
  std::size_t Count() const { return std::size_t(std::distance(fs::directory_iterator(path), fs::directory_iterator())); }
  fs::path path;
};

std::vector<std::uint8_t> Read(const std::u16string& p) {
  std::ifstream f(fs::path(p), std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}
void Write(const std::u16string& p, const std::vector<std::uint8_t>& bytes) {
  std::ofstream f(fs::path(p), std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A picture with detail in both directions, so a wrong turn shows in every block.
Painter::cPicture TestPattern(int w, int h) {
  Painter::cPicture p;
  p.Create32(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::uint32_t r = std::uint32_t(x * 255 / w), g = std::uint32_t(y * 255 / h),
                          b = std::uint32_t(((x * 7 + y * 3) % 16) * 16);
      p.SetPixel(cPoint{x, y}, 0xFF000000u | r << 16 | g << 8 | b);
    }
  return p;
}

std::unique_ptr<PictureFile::cExifInfo> CameraRecord(std::uint32_t w, std::uint32_t h, std::uint16_t orientation = 6) {
  auto record = std::make_unique<PictureFile::cExifInfo>();
  PictureFile::cExifTag tag;
  tag.tag = PictureFile::cExifInfo::kTagImageWidth;
  tag.type = 4;
  tag.count = 1;
  tag.SetValue32(w);
  record->ifd0.tags.push_back(tag);
  tag.tag = PictureFile::cExifInfo::kTagImageHeight;
  tag.SetValue32(h);
  record->ifd0.tags.push_back(tag);
  record->SetOrientation(orientation);
  PictureFile::cExifTag pointer;
  pointer.tag = PictureFile::cExifInfo::kTagExifPointer;
  pointer.type = 4;
  pointer.count = 1;
  record->ifd0.tags.push_back(pointer);
  tag.tag = PictureFile::cExifInfo::kTagPixelXDimension;
  tag.SetValue32(w);
  record->exifIfd.tags.push_back(tag);
  tag.tag = PictureFile::cExifInfo::kTagPixelYDimension;
  tag.SetValue32(h);
  record->exifIfd.tags.push_back(tag);
  record->LayoutOffsets(false);
  return record;
}

std::vector<std::uint8_t> MakeJpeg(int w, int h, bool exif, std::uint16_t orientation = 6) {
  Painter::cPicture p = TestPattern(w, h);
  if (exif) p.SetInfo(CameraRecord(std::uint32_t(w), std::uint32_t(h), orientation));
  PictureFile::cJpegFile jpeg;
  jpeg.options.quality = 90;
  jpeg.options.jpegMode = 0;
  std::vector<std::uint8_t> out;
  EXPECT_TRUE(jpeg.Encode(p, out));
  return out;
}

// The segments before the scan, as (marker, payload) pairs, and the bytes from the scan on.
struct cSegments {
  std::vector<std::pair<std::uint8_t, std::vector<std::uint8_t>>> before;
  std::vector<std::uint8_t> scan;
};
cSegments Split(const std::vector<std::uint8_t>& d) {
  cSegments s;
  std::size_t pos = 2;
  while (pos + 4 <= d.size()) {
    const std::uint8_t marker = d[pos + 1];
    if (marker == 0xDA) {
      s.scan.assign(d.begin() + std::ptrdiff_t(pos), d.end());
      break;
    }
    const std::size_t length = std::size_t(d[pos + 2]) << 8 | d[pos + 3];
    s.before.push_back({marker, std::vector<std::uint8_t>(d.begin() + std::ptrdiff_t(pos + 4),
                                                          d.begin() + std::ptrdiff_t(pos + 2 + length))});
    pos += 2 + length;
  }
  return s;
}

bool HasExif(const std::vector<std::uint8_t>& d) {
  for (const auto& [marker, payload] : Split(d).before)
    if (marker == 0xE1 && payload.size() >= 6 && std::memcmp(payload.data(), "Exif\0\0", 6) == 0) return true;
  return false;
}

std::unique_ptr<PictureFile::cExifInfo> ExifOf(const std::vector<std::uint8_t>& d) {
  auto record = std::make_unique<PictureFile::cExifInfo>();
  for (const auto& [marker, payload] : Split(d).before)
    if (marker == 0xE1 && payload.size() >= 6 && std::memcmp(payload.data(), "Exif\0\0", 6) == 0) {
      EXPECT_TRUE(PictureFile::ParseExifBlock(*record, payload.data() + 6, payload.size() - 6));
    }
  return record;
}

constexpr double kPi = 3.14159265358979323846;

// Straight from the DCT's definition: dequantised coefficients -> 8x8 samples.
using Block = std::array<double, 64>;
Block Idct(const std::int16_t* c, const std::vector<std::uint16_t>& q) {
  Block out{};
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      double s = 0;
      for (int v = 0; v < 8; ++v)
        for (int u = 0; u < 8; ++u) {
          const double cu = u ? 1 : std::sqrt(0.5), cv = v ? 1 : std::sqrt(0.5);
          s += cu * cv * c[v * 8 + u] * q[std::size_t(v * 8 + u)] * std::cos((2 * x + 1) * u * kPi / 16) *
               std::cos((2 * y + 1) * v * kPi / 16);
        }
      out[std::size_t(y * 8 + x)] = s / 4;
    }
  return out;
}

}  // namespace

TEST(BrowsePictureOperations, LosslessTurnsMatchThePixelTurn) {
  // 32 x 16 is whole 16 x 16 MCUs at 2x2 chroma, so every turn is lossless.
  const std::vector<std::uint8_t> source = MakeJpeg(32, 16, false);
  JpegLossless::cCoefficients before;
  ASSERT_TRUE(JpegLossless::ReadCoefficients(source.data(), source.size(), before));
  ASSERT_EQ(before.components.size(), 3u);
  // Where a sample of the turned picture comes from in the source (pixel coordinates).
  struct Row {
    JpegLossless::Turn turn;
    bool swaps;
    std::function<void(int x, int y, int w, int h, int& sx, int& sy)> from;
  } rows[] = {
      {JpegLossless::Turn::RotateRight, true, [](int x, int y, int, int h, int& sx, int& sy) { sx = y, sy = h - 1 - x; }},
      {JpegLossless::Turn::RotateLeft, true, [](int x, int y, int w, int, int& sx, int& sy) { sx = w - 1 - y, sy = x; }},
      {JpegLossless::Turn::Rotate180, false,
       [](int x, int y, int w, int h, int& sx, int& sy) { sx = w - 1 - x, sy = h - 1 - y; }},
      {JpegLossless::Turn::FlipHorizontal, false, [](int x, int y, int w, int, int& sx, int& sy) { sx = w - 1 - x, sy = y; }},
      {JpegLossless::Turn::FlipVertical, false, [](int x, int y, int, int h, int& sx, int& sy) { sx = x, sy = h - 1 - y; }},
  };
  for (const Row& r : rows) {
    std::vector<std::uint8_t> turned;
    ASSERT_EQ(JpegLossless::Transform(source.data(), source.size(), r.turn, nullptr, turned), JpegLossless::Result::Done);
    JpegLossless::cCoefficients after;
    ASSERT_TRUE(JpegLossless::ReadCoefficients(turned.data(), turned.size(), after));
    EXPECT_EQ(after.width, r.swaps ? before.height : before.width);
    EXPECT_EQ(after.height, r.swaps ? before.width : before.height);
    for (std::size_t c = 0; c < 3; ++c) {
      const auto& bc = before.components[c];
      const auto& ac = after.components[c];
      const int bw = int(bc.widthInBlocks) * 8, bh = int(bc.heightInBlocks) * 8;
      ASSERT_EQ(int(ac.widthInBlocks) * 8, r.swaps ? bh : bw);
      // Every turned block's samples equal the source's samples it came from.
      for (std::uint32_t by = 0; by < ac.heightInBlocks; ++by)
        for (std::uint32_t bx = 0; bx < ac.widthInBlocks; ++bx) {
          const Block out = Idct(&ac.blocks[(by * ac.widthInBlocks + bx) * 64], after.quantTables[c]);
          for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
              int sx = 0, sy = 0;
              r.from(int(bx) * 8 + x, int(by) * 8 + y, bw, bh, sx, sy);
              const std::uint32_t sbx = std::uint32_t(sx / 8), sby = std::uint32_t(sy / 8);
              const Block in = Idct(&bc.blocks[(sby * bc.widthInBlocks + sbx) * 64], before.quantTables[c]);
              ASSERT_NEAR(out[std::size_t(y * 8 + x)], in[std::size_t((sy % 8) * 8 + sx % 8)], 1e-6)
                  << "turn " << int(r.turn) << " component " << c << " at " << bx << "," << by;
            }
        }
    }
  }
}

// A camera's frame is rarely whole MCUs: 4000 x 3000 at 2x2 chroma has half an MCU at
// the bottom. Here 32 x 24 stands for it (16 x 12 chroma samples). A turn whose moved
// edge (the one going to the left or the top) is whole blocks of a component moves that
// component's blocks as they are; the chroma, whose 12 rows are not whole blocks, is
// coded again from its samples and comes out close to them. The luminance is never
// touched, so Right then Left gives the file's own luminance coefficients back; Left then
// Right moves whole blocks both times and gives every coefficient back.
TEST(BrowsePictureOperations, AHalfMcuEdgeKeepsEveryBlockThatLinesUp) {
  const std::vector<std::uint8_t> source = MakeJpeg(32, 24, false);
  JpegLossless::cCoefficients before;
  ASSERT_TRUE(JpegLossless::ReadCoefficients(source.data(), source.size(), before));
  ASSERT_EQ(before.components.size(), 3u);
  ASSERT_EQ(before.components[1].heightInBlocks, 2u);  // 12 rows: a partial block
  struct Row {
    JpegLossless::Turn turn;
    bool swaps, mirrorsHeight;
    std::function<void(int x, int y, int w, int h, int& sx, int& sy)> from;
  } rows[] = {
      {JpegLossless::Turn::RotateRight, true, true, [](int x, int y, int, int h, int& sx, int& sy) { sx = y, sy = h - 1 - x; }},
      {JpegLossless::Turn::RotateLeft, true, false, [](int x, int y, int w, int, int& sx, int& sy) { sx = w - 1 - y, sy = x; }},
      {JpegLossless::Turn::Rotate180, false, true,
       [](int x, int y, int w, int h, int& sx, int& sy) { sx = w - 1 - x, sy = h - 1 - y; }},
      {JpegLossless::Turn::FlipHorizontal, false, false, [](int x, int y, int w, int, int& sx, int& sy) { sx = w - 1 - x, sy = y; }},
      {JpegLossless::Turn::FlipVertical, false, true, [](int x, int y, int, int h, int& sx, int& sy) { sx = x, sy = h - 1 - y; }},
  };
  // The component's real samples: 32 x 24 luminance, 16 x 12 chroma.
  const int realW[3] = {32, 16, 16}, realH[3] = {24, 12, 12};
  for (const Row& r : rows) {
    SCOPED_TRACE(int(r.turn));
    std::vector<std::uint8_t> turned;
    ASSERT_EQ(JpegLossless::Transform(source.data(), source.size(), r.turn, nullptr, turned), JpegLossless::Result::Done);
    JpegLossless::cCoefficients after;
    ASSERT_TRUE(JpegLossless::ReadCoefficients(turned.data(), turned.size(), after));
    EXPECT_EQ(after.width, r.swaps ? 24u : 32u);
    EXPECT_EQ(after.height, r.swaps ? 32u : 24u);
    for (std::size_t c = 0; c < 3; ++c) {
      const auto& bc = before.components[c];
      const auto& ac = after.components[c];
      // Moved blocks compare over the padded blocks; coded ones over the real samples.
      const bool moved = c == 0 || !r.mirrorsHeight;
      const int w = moved ? int(bc.widthInBlocks) * 8 : realW[c], h = moved ? int(bc.heightInBlocks) * 8 : realH[c];
      const int outW = r.swaps ? h : w, outH = r.swaps ? w : h;
      double error = 0;
      int samples = 0;
      for (int y = 0; y < outH; ++y)
        for (int x = 0; x < outW; ++x) {
          int sx = 0, sy = 0;
          r.from(x, y, w, h, sx, sy);
          const Block out = Idct(&ac.blocks[std::size_t((y / 8) * int(ac.widthInBlocks) + x / 8) * 64], after.quantTables[c]);
          const Block in = Idct(&bc.blocks[std::size_t((sy / 8) * int(bc.widthInBlocks) + sx / 8) * 64], before.quantTables[c]);
          const double d = std::abs(out[std::size_t((y % 8) * 8 + x % 8)] - in[std::size_t((sy % 8) * 8 + sx % 8)]);
          if (moved) ASSERT_NEAR(d, 0.0, 1e-6) << "component " << c << " at " << x << "," << y;
          error += d;
          ++samples;
        }
      if (!moved) {
        EXPECT_LT(error / samples, 5.0) << "component " << c;
      }
    }
  }
  // Right, then Left: the luminance coefficients as the file had them.
  std::vector<std::uint8_t> right, back;
  ASSERT_EQ(JpegLossless::Transform(source.data(), source.size(), JpegLossless::Turn::RotateRight, nullptr, right),
            JpegLossless::Result::Done);
  ASSERT_EQ(JpegLossless::Transform(right.data(), right.size(), JpegLossless::Turn::RotateLeft, nullptr, back),
            JpegLossless::Result::Done);
  JpegLossless::cCoefficients again;
  ASSERT_TRUE(JpegLossless::ReadCoefficients(back.data(), back.size(), again));
  EXPECT_EQ(again.components[0].blocks, before.components[0].blocks);
  // Left, then Right: both edges whole blocks on the way, every coefficient back.
  std::vector<std::uint8_t> left, forth;
  ASSERT_EQ(JpegLossless::Transform(source.data(), source.size(), JpegLossless::Turn::RotateLeft, nullptr, left),
            JpegLossless::Result::Done);
  ASSERT_EQ(JpegLossless::Transform(left.data(), left.size(), JpegLossless::Turn::RotateRight, nullptr, forth),
            JpegLossless::Result::Done);
  JpegLossless::cCoefficients whole;
  ASSERT_TRUE(JpegLossless::ReadCoefficients(forth.data(), forth.size(), whole));
  for (std::size_t c = 0; c < 3; ++c) EXPECT_EQ(whole.components[c].blocks, before.components[c].blocks) << c;
}

TEST(BrowsePictureOperations, TurningAJpegRewritesItsRecord) {
  cFolder folder;
  const std::u16string path = folder.File("DSC0001.JPG");
  Write(path, MakeJpeg(32, 16, true));
  PictureFile::cPictureFileFactory factory;
  int stamps = 0;
  cEnvironment env{&factory, [&stamps](PictureFile::cExifInfo&) { ++stamps; }, nullptr};
  Painter::cPicture thumbnail;
  ASSERT_EQ(ApplyToFile(path.c_str(), cOperation{Kind::RotateRight}, env, &thumbnail), Outcome::Done);
  const std::vector<std::uint8_t> after = Read(path);
  const std::unique_ptr<PictureFile::cExifInfo> held = ExifOf(after);
  const PictureFile::cExifInfo& record = *held;
  EXPECT_EQ(record.Orientation(), 1u);
  ASSERT_TRUE(record.ifd0.Find(PictureFile::cExifInfo::kTagImageWidth));
  // Stored 32 x 16 with Orientation 6, the picture is shown 16 x 32; turned right it
  // is 32 x 16, stored upright.
  EXPECT_EQ(record.ifd0.Find(PictureFile::cExifInfo::kTagImageWidth)->Value32(), 32u);
  EXPECT_EQ(record.ifd0.Find(PictureFile::cExifInfo::kTagImageHeight)->Value32(), 16u);
  EXPECT_EQ(record.exifIfd.Find(PictureFile::cExifInfo::kTagPixelXDimension)->Value32(), 32u);
  EXPECT_GE(stamps, 1);
  // The new picture for the list's thumbnail has the turned size.
  EXPECT_EQ(thumbnail.width, 32);
  EXPECT_EQ(thumbnail.height, 16);
  EXPECT_EQ(folder.Count(), 1u);  // no temporary file left
}

namespace {

// The picture as a viewer shows a file stored as `raw` with the Exif Orientation, from the
// tag's definition: 2 mirrored left to right, 3 turned half, 4 mirrored top to bottom,
// 5 mirrored across the main diagonal, 6 turned a quarter clockwise, 7 mirrored across
// the other diagonal, 8 turned a quarter anticlockwise.
Painter::cPicture Shown(const Painter::cPicture& raw, int orientation) {
  const int W = raw.width, H = raw.height;
  const bool swaps = orientation >= 5;
  Painter::cPicture out;
  out.Create32(swaps ? H : W, swaps ? W : H);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      int sx = x, sy = y;
      switch (orientation) {
        case 2: sx = W - 1 - x; break;
        case 3: sx = W - 1 - x, sy = H - 1 - y; break;
        case 4: sy = H - 1 - y; break;
        case 5: sx = y, sy = x; break;
        case 6: sx = y, sy = H - 1 - x; break;
        case 7: sx = W - 1 - y, sy = H - 1 - x; break;
        case 8: sx = W - 1 - y, sy = x; break;
        default: break;
      }
      out.SetPixel(cPoint{x, y}, raw.GetPixel(sx, sy));
    }
  return out;
}

// The decoded picture in 32 bits, so its pixels read as colours.
Painter::cPicture Wide(const Painter::cPicture& decoded) {
  Painter::cPicture wide;
  wide.Create32(decoded.width, decoded.height);
  wide.CopyPixels(decoded);
  return wide;
}

// Mean absolute difference per channel; a large value when the sizes differ.
double MeanDifference(const Painter::cPicture& a, const Painter::cPicture& b) {
  if (a.width != b.width || a.height != b.height) return 1e9;
  double sum = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      const std::uint32_t p = a.GetPixel(x, y), q = b.GetPixel(x, y);
      for (int shift = 0; shift < 24; shift += 8) sum += std::abs(int(p >> shift & 0xFF) - int(q >> shift & 0xFF));
    }
  return sum / (3.0 * a.width * a.height);
}

}  // namespace

TEST(BrowsePictureOperations, TurnsActOnThePictureAsShownByItsOrientation) {
  // Whole MCUs take the lossless road, an odd size the decoded one; either way the file
  // afterwards, read upright, is the shown picture turned right, and says so (Orientation 0).
  for (const auto& [w, h] : {std::pair{32, 16}, std::pair{21, 10}})
    for (int orientation = 1; orientation <= 8; ++orientation) {
      cFolder folder;
      const std::u16string path = folder.File("photo.jpg");
      const std::vector<std::uint8_t> bytes = MakeJpeg(w, h, true, std::uint16_t(orientation));
      Write(path, bytes);
      PictureFile::cJpegFile reader;
      Painter::cPicture raw;
      ASSERT_TRUE(reader.LoadFromMemory(raw, bytes.data(), bytes.size()));
      raw = Wide(raw);
      const Painter::cPicture wanted = Shown(Shown(raw, orientation), 6);
      PictureFile::cPictureFileFactory factory;
      cEnvironment env{&factory, nullptr, nullptr};
      ASSERT_EQ(ApplyToFile(path.c_str(), cOperation{Kind::RotateRight}, env, nullptr), Outcome::Done);
      Painter::cPicture turned;
      ASSERT_TRUE(reader.Load(turned, path.c_str()));
      ASSERT_NE(turned.info, nullptr);
      EXPECT_EQ(turned.info->Orientation(), 1u) << orientation;  // upright, and a valid value
      const Painter::cPicture shown = Wide(turned);
      EXPECT_LT(MeanDifference(shown, wanted), 6.0) << w << "x" << h << " orientation " << orientation;
      // The old fault: the stored picture turned, the Orientation dropped.
      if (orientation != 1) {
        EXPECT_GT(MeanDifference(shown, Shown(raw, 6)), 12.0) << orientation;
      }
    }
}

TEST(BrowsePictureOperations, OddSizedJpegIsTurnedAndStoredUpright) {
  cFolder folder;
  const std::u16string path = folder.File("odd.jpg");
  Write(path, MakeJpeg(21, 10, true));
  PictureFile::cPictureFileFactory factory;
  cEnvironment env{&factory, nullptr, nullptr};
  ASSERT_EQ(ApplyToFile(path.c_str(), cOperation{Kind::RotateLeft}, env, nullptr), Outcome::Done);
  PictureFile::cJpegFile reader;
  Painter::cPicture turned;
  ASSERT_TRUE(reader.Load(turned, path.c_str()));
  // Shown 10 x 21 by its Orientation 6, turned left it is 21 x 10, stored upright.
  EXPECT_EQ(turned.width, 21);
  EXPECT_EQ(turned.height, 10);
  ASSERT_NE(turned.info, nullptr);
  EXPECT_EQ(turned.info->Orientation(), 1u);
}

TEST(BrowsePictureOperations, FailedReplaceKeepsTheOriginal) {
  cFolder folder;
  PictureFile::cPictureFileFactory factory;
  cEnvironment env{&factory, nullptr, [](const char16_t*, const char16_t*) { return false; }};
  const std::u16string jpeg = folder.File("a.jpg"), odd = folder.File("b.jpg"), png = folder.File("c.png");
  Write(jpeg, MakeJpeg(32, 16, true));
  Write(odd, MakeJpeg(21, 10, false));
  ASSERT_TRUE(factory.SavePicture(TestPattern(12, 9), png.c_str(), PictureFile::cPictureSaveOptions{}));
  for (const std::u16string& path : {jpeg, odd, png}) {
    const std::vector<std::uint8_t> original = Read(path);
    EXPECT_EQ(ApplyToFile(path.c_str(), cOperation{Kind::FlipHorizontal}, env, nullptr), Outcome::Failed);
    EXPECT_EQ(Read(path), original);
  }
  EXPECT_EQ(RemoveExifFromFile(jpeg.c_str(), env), Outcome::Failed);
  EXPECT_EQ(folder.Count(), 3u);
}

TEST(BrowsePictureOperations, RemoveExifCopiesEverythingElse) {
  cFolder folder;
  PictureFile::cPictureFileFactory factory;
  cEnvironment env{&factory, nullptr, nullptr};
  const std::u16string with = folder.File("with.JPG"), without = folder.File("without.jpg"), png = folder.File("p.png");
  Write(with, MakeJpeg(32, 16, true));
  Write(without, MakeJpeg(32, 16, false));
  ASSERT_TRUE(factory.SavePicture(TestPattern(12, 9), png.c_str(), PictureFile::cPictureSaveOptions{}));
  const std::vector<std::uint8_t> withBefore = Read(with), withoutBefore = Read(without), pngBefore = Read(png);
  ASSERT_TRUE(HasExif(withBefore));

  EXPECT_EQ(RemoveExifFromFile(png.c_str(), env), Outcome::Skipped);
  EXPECT_EQ(RemoveExifFromFile(without.c_str(), env), Outcome::Unchanged);
  EXPECT_EQ(RemoveExifFromFile(with.c_str(), env), Outcome::Done);
  EXPECT_EQ(Read(png), pngBefore);
  EXPECT_EQ(Read(without), withoutBefore);

  const std::vector<std::uint8_t> withAfter = Read(with);
  EXPECT_FALSE(HasExif(withAfter));
  const cSegments a = Split(withBefore), b = Split(withAfter);
  EXPECT_EQ(b.scan, a.scan);
  auto others = a.before;
  std::erase_if(others, [](const auto& s) { return s.first == 0xE1 && std::memcmp(s.second.data(), "Exif\0\0", 6) == 0; });
  EXPECT_EQ(b.before, others);
}

namespace {

// A GIF of `frames` 1 x 1 images, each with its own extension block.
std::vector<std::uint8_t> Gif(int frames) {
  std::vector<std::uint8_t> d = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 255, 255, 255};
  for (int i = 0; i < frames; ++i) {
    const std::uint8_t control[] = {0x21, 0xF9, 4, 0, 10, 0, 0, 0};
    d.insert(d.end(), std::begin(control), std::end(control));
    const std::uint8_t image[] = {0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x4C, 0x01, 0};
    d.insert(d.end(), std::begin(image), std::end(image));
  }
  d.push_back(0x3B);
  return d;
}

// A little-endian TIFF header with `pages` empty directories chained.
std::vector<std::uint8_t> Tiff(int pages) {
  std::vector<std::uint8_t> d = {'I', 'I', 42, 0, 8, 0, 0, 0};
  for (int i = 0; i < pages; ++i) {
    const std::uint32_t next = i + 1 < pages ? std::uint32_t(d.size() + 6) : 0;
    d.insert(d.end(), {0, 0, std::uint8_t(next), std::uint8_t(next >> 8), 0, 0});
  }
  return d;
}

}  // namespace

TEST(BrowsePictureOperations, FramesAreCounted) {
  auto count = [](const std::vector<std::uint8_t>& d) { return CountFrames(d.data(), d.size()); };
  EXPECT_EQ(count(Gif(1)), 1u);
  EXPECT_EQ(count(Gif(2)), 2u);
  EXPECT_EQ(count(Tiff(1)), 1u);
  EXPECT_EQ(count(Tiff(3)), 2u);  // counting stops at two
  std::vector<std::uint8_t> loop = Tiff(1);
  loop[10] = 8;  // the directory names itself as the next
  EXPECT_EQ(CountFrames(loop.data(), loop.size()), 1u);
  const std::vector<std::uint8_t> two = Gif(2);
  const std::vector<std::uint8_t> cut(two.begin(), two.begin() + 12);
  EXPECT_EQ(CountFrames(cut.data(), cut.size()), 0u);
}

TEST(BrowsePictureOperations, TwoFrameGifIsSkippedAndReported) {
  cFolder folder;
  const std::u16string gif = folder.File("anim.gif");
  Write(gif, Gif(2));
  const std::vector<std::uint8_t> before = Read(gif);
  PictureFile::cPictureFileFactory factory;
  cEnvironment env{&factory, nullptr, nullptr};
  cReport report;
  const Outcome outcome = ApplyToFile(gif.c_str(), cOperation{Kind::RotateRight}, env, nullptr);
  EXPECT_EQ(outcome, Outcome::Skipped);
  report.Note(Container::cWideString(gif.c_str()), outcome);
  report.Note(Container::cWideString(u"x"), Outcome::Done);
  ASSERT_EQ(report.skipped.size(), 1u);
  EXPECT_TRUE(report.failed.empty());
  EXPECT_EQ(Read(gif), before);
}

TEST(BrowsePictureOperations, StripRefusesDamagedSegments) {
  std::vector<std::uint8_t> out;
  const std::vector<std::uint8_t> notJpeg = {0x89, 'P', 'N', 'G'};
  EXPECT_FALSE(StripExifSegments(notJpeg.data(), notJpeg.size(), out));
  std::vector<std::uint8_t> jpeg = MakeJpeg(16, 16, true);
  jpeg[4] = 0xFF;  // the first segment's length now runs past the end
  jpeg[5] = 0xFF;
  EXPECT_FALSE(StripExifSegments(jpeg.data(), jpeg.size(), out));
  EXPECT_TRUE(out.empty());
  std::vector<std::uint8_t> turned;
  EXPECT_EQ(JpegLossless::Transform(jpeg.data(), 40, JpegLossless::Turn::Rotate180, nullptr, turned),
            JpegLossless::Result::Failed);
}

TEST(BrowsePictureOperations, ResizeWritesTheNewSizeThroughTheTemporaryFile) {
  cFolder folder;
  PictureFile::cPictureFileFactory factory;
  int stamps = 0;
  cEnvironment env{&factory, [&stamps](PictureFile::cExifInfo&) { ++stamps; }, nullptr};
  const std::u16string jpeg = folder.File("DSC0002.JPG"), png = folder.File("flat.png"), gif = folder.File("anim.gif");
  Write(jpeg, MakeJpeg(32, 16, true));
  // One colour: any sampling keeps it, so the pixels can be checked exactly.
  Painter::cPicture flat;
  flat.Create32(30, 20);
  flat.Fill(0xFF2080C0u);
  ASSERT_TRUE(factory.SavePicture(flat, png.c_str(), PictureFile::cPictureSaveOptions{}));
  Write(gif, Gif(2));
  const std::vector<std::uint8_t> gifBefore = Read(gif);

  struct cCase {
    std::u16string path;
    cOperation operation;
    Outcome outcome;
    int width, height;
  } cases[] = {
      {jpeg, {Kind::Resize, 12, 6, 1}, Outcome::Done, 12, 6},
      {png, {Kind::Resize, 7, 45, 0}, Outcome::Done, 7, 45},
      {gif, {Kind::Resize, 5, 5, 1}, Outcome::Skipped, 0, 0},
  };
  for (const cCase& c : cases) {
    Painter::cPicture result;
    EXPECT_EQ(ApplyToFile(c.path.c_str(), c.operation, env, &result), c.outcome);
    if (c.outcome != Outcome::Done) continue;
    Painter::cPicture reread;
    ASSERT_TRUE(factory.LoadPicture(reread, c.path.c_str()));
    EXPECT_EQ(reread.width, c.width);
    EXPECT_EQ(reread.height, c.height);
    EXPECT_EQ(result.width, c.width);
    EXPECT_EQ(result.height, c.height);
  }
  EXPECT_EQ(Read(gif), gifBefore);
  // The camera record follows the new size, upright, stamped once.
  const std::unique_ptr<PictureFile::cExifInfo> record = ExifOf(Read(jpeg));
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->Orientation(), 1u);
  EXPECT_EQ(record->ifd0.Find(PictureFile::cExifInfo::kTagImageWidth)->Value32(), 12u);
  EXPECT_EQ(record->exifIfd.Find(PictureFile::cExifInfo::kTagPixelYDimension)->Value32(), 6u);
  EXPECT_EQ(stamps, 1);
  Painter::cPicture resized;
  ASSERT_TRUE(factory.LoadPicture(resized, png.c_str()));
  for (int y = 0; y < resized.height; ++y)
    for (int x = 0; x < resized.width; ++x) ASSERT_EQ(std::uint32_t(resized.GetPixel(x, y)) & 0xFFFFFFu, 0x2080C0u);
  EXPECT_EQ(folder.Count(), 3u);  // no temporary file left
}

TEST(BrowsePictureOperations, FileRunStepsOneFileAtATimeAndReportsWhatRan) {
  const std::vector<Container::cWideString> paths = {u"a.jpg", u"b.gif", u"c.png", u"d.jpg", u"e.png"};
  const Outcome outcomes[] = {Outcome::Done, Outcome::Skipped, Outcome::Failed, Outcome::Unchanged, Outcome::Failed};
  std::vector<Container::cWideString> seen;
  auto perFile = [&](const Container::cWideString& path) {
    seen.push_back(path);
    return outcomes[seen.size() - 1];
  };

  // To the end: each step takes the path shown before it and moves the bar by its units.
  cFileRun whole(paths, 4, perFile);
  EXPECT_EQ(whole.Range(), 20);
  for (std::size_t i = 0; i < paths.size(); ++i) {
    EXPECT_EQ(whole.NextPath(), paths[i]);
    EXPECT_EQ(whole.Position(), std::int32_t(i * 4));
    EXPECT_EQ(whole.Step(), i + 1 < paths.size());
  }
  EXPECT_TRUE(whole.Finished());
  EXPECT_FALSE(whole.Step());
  EXPECT_TRUE(whole.NextPath().IsEmpty());
  EXPECT_EQ(whole.Position(), 20);
  EXPECT_EQ(seen, paths);
  EXPECT_EQ(whole.Report().skipped, (std::vector<Container::cWideString>{u"b.gif"}));
  EXPECT_EQ(whole.Report().failed, (std::vector<Container::cWideString>{u"c.png", u"e.png"}));

  // Cancelled after three files: the rest never run and are not reported.
  seen.clear();
  cFileRun cancelled(paths, 2, perFile);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(cancelled.Step());
  EXPECT_EQ(cancelled.FilesRun(), 3u);
  EXPECT_EQ(cancelled.Position(), 6);
  EXPECT_EQ(cancelled.NextPath(), paths[3]);
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_EQ(cancelled.Report().skipped.size(), 1u);
  EXPECT_EQ(cancelled.Report().failed, (std::vector<Container::cWideString>{u"c.png"}));

  cFileRun empty({}, 4, perFile);
  EXPECT_TRUE(empty.Finished());
  EXPECT_FALSE(empty.Step());
  EXPECT_EQ(empty.Range(), 0);
}
