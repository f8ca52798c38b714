// Checks against ImageMagick, an independent codec, and saves that fail on a full
// filesystem. Skipped where ImageMagick or mounting is not available.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>

#include "../foundation/scratch_folder.h"
#include "fileformats/pictures/bmp_file.h"
#include "fileformats/pictures/jpeg_file.h"
#include "fileformats/pictures/kit/kit_image.h"
#include "fileformats/pictures/tga_file.h"
#include "picture_test_util.h"

using namespace PictureFile;
using Painter::cPicture;

namespace {

// The pipeline's status is that of grep, so another program that happens to be called convert does
// not count as ImageMagick.
bool HaveImageMagick() {
  return std::system("convert -version 2>/dev/null | grep -q ImageMagick") == 0;
}

int Shell(const std::string& command) { return std::system(command.c_str()); }

// ImageMagick's decode as 8-bit RGBA rows, top row first. ImageMagick keeps a
// TGA's row order as an orientation tag; -auto-orient applies it.
std::vector<std::uint8_t> MagickRgba(const std::filesystem::path& file) {
  // The decode goes through a file next to the source. On failure the result is empty, which the
  // callers catch by comparing its size with width x height x 4 before they index into it.
  const auto out = file.string() + ".rgba";
  if (Shell("convert '" + file.string() + "' -auto-orient -depth 8 rgba:'" + out + "' 2>/dev/null") != 0)
    return {};
  return ReadBytes(out);
}

// A picture with every kind of colour in it, as a PPM/PAM for ImageMagick.
void WriteSource(const std::filesystem::path& file, int w, int h, bool alpha) {
  // PPM has no alpha channel, so the picture with alpha is written as PAM. Both headers are text
  // followed directly by the raw bytes.
  std::string header = alpha ? "P7\nWIDTH " + std::to_string(w) + "\nHEIGHT " + std::to_string(h) +
                                   "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n"
                             : "P6\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
  std::vector<std::uint8_t> bytes(header.begin(), header.end());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The values wrap at 256, which spreads them over the whole range. At a width of 13 the
      // alpha runs from 8 to 200, so no pixel is fully clear or fully opaque.
      bytes.push_back(std::uint8_t(x * 37 + y));
      bytes.push_back(std::uint8_t(y * 53 + x * 3));
      bytes.push_back(std::uint8_t((x ^ y) * 29));
      if (alpha) bytes.push_back(std::uint8_t(x * 16 + 8));
    }
  WriteBytes(file, bytes);
}

TEST(PictureFilesMagick, BmpAndTgaPixelsEqualImageMagicksDecode) {
  if (!HaveImageMagick()) GTEST_SKIP() << "ImageMagick not installed";
  cScratchFolder folder;
  const auto rgb = folder.Path() / "src.ppm", rgba = folder.Path() / "src.pam";
  // A width of 13 makes the bitmap rows need padding: 39 bytes at 24 bits are filled up to 40. A
  // reader that ignores the padding drifts from the second row on.
  WriteSource(rgb, 13, 7, false);
  WriteSource(rgba, 13, 7, true);
  struct Case {
    const char* name;
    // The text ends in a format prefix that is joined to the output path, so ImageMagick writes
    // that format whatever the extension says.
    std::string options;
    bool alpha;
  } cases[] = {
      {"a24.bmp", "-type TrueColor BMP3:", false},
      {"a32.bmp", "-type TrueColorAlpha BMP3:", true},
      {"a8.bmp", "-type Palette -colors 200 -compress None BMP3:", false},
      {"a4.bmp", "-type Palette -colors 12 -compress None BMP3:", false},
      {"a8rle.bmp", "-type Palette -colors 200 -compress RLE BMP3:", false},
      {"a16.bmp", "-define bmp:subtype=RGB565 BMP:", false},
      {"a24.tga", "-compress None TGA:", false},
      {"a24rle.tga", "-compress RLE TGA:", false},
      {"a32.tga", "-compress RLE TGA:", true},
      {"a8.tga", "-type Palette -colors 100 -compress None TGA:", false},
      {"grey.tga", "-colorspace Gray -type Grayscale -compress RLE TGA:", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto file = folder.Path() / c.name;
    ASSERT_EQ(Shell("convert '" + (c.alpha ? rgba : rgb).string() + "' " + c.options + "'" +
                  file.string() + "' 2>/dev/null"),
              0);
    const auto expected = MagickRgba(file);
    // 13 x 7 pixels of 4 bytes are 364 bytes. This also stops the test when the decode failed and
    // gave nothing.
    ASSERT_EQ(expected.size(), 13u * 7 * 4);
    cPicture p;
    std::unique_ptr<cPictureFile> reader;
    if (file.extension() == ".bmp")
      reader = std::make_unique<cBitmapFile>();
    else
      reader = std::make_unique<cTGAFile>();
    // This case must fail with Unsupported, and it leaves the loop here because there are no
    // pixels to compare.
    if (std::string(c.name) == "a8rle.bmp") {  // run-length bitmaps are refused
      EXPECT_FALSE(reader->Load(p, U16Path(file).c_str()));
      EXPECT_EQ(reader->error, PictureError::Unsupported);
      continue;
    }
    ASSERT_TRUE(reader->Load(p, U16Path(file).c_str()));
    cPicture argb;
    argb.Assign(p);
    ASSERT_EQ(argb.width, 13);
    ASSERT_EQ(argb.height, 7);
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 13; ++x) {
        // ImageMagick gives red, green, blue, alpha; the picture holds alpha in the top byte and
        // blue in the lowest. For sources without alpha the expected value is fixed at 255.
        const std::uint8_t* e = expected.data() + (y * 13 + x) * 4;
        const Painter::Color want = std::uint32_t(c.alpha ? e[3] : 255) << 24 |
                                    std::uint32_t(e[0]) << 16 | std::uint32_t(e[1]) << 8 | e[2];
        ASSERT_EQ(argb.GetPixel(x, y), want) << x << "," << y;
      }
  }
}

// Every combination of row order and column order, raw and in packets, 24 and
// 32 bits, against ImageMagick's decode of the same bytes.
TEST(PictureFilesMagick, TgaRowAndColumnOrdersEqualImageMagicksDecode) {
  if (!HaveImageMagick()) GTEST_SKIP() << "ImageMagick not installed";
  cScratchFolder folder;
  const int w = 5, h = 3;
  for (int depth : {24, 32})
    for (bool packed : {false, true})
      for (int order : {0x00, 0x10, 0x20, 0x30}) {
        // In the TGA descriptor 0x10 means columns from right to left, 0x20 rows from top to
        // bottom, and the low four bits give the number of alpha bits. A 32-bit file with both
        // orders turned has 0x30 + 8 = 0x38.
        const int descriptor = order | (depth == 32 ? 8 : 0);
        SCOPED_TRACE(testing::Message() << depth << " packed " << packed << " descriptor "
                                        << descriptor);
        const int bpp = depth / 8;
        // The 18 bytes of a TGA header: type 2 is raw true colour and 10 the same in packets.
        // Width and height are 16-bit values, and their high bytes are 0 at this size.
        std::vector<std::uint8_t> f = {0, 0, std::uint8_t(packed ? 10 : 2), 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                       std::uint8_t(w), 0, std::uint8_t(h), 0, std::uint8_t(depth),
                                       std::uint8_t(descriptor)};
        for (int i = 0; i < w * h; ++i) {
          if (packed && i % 4 == 0) f.push_back(3);  // literal packets of 4, crossing rows
          if (packed && i == w * h - 3) f.back() = 2;
          // The bytes depend on the pixel's place, so each pixel is different and a wrong order
          // cannot go unnoticed. Pixel 1 gets blue 16, green 76, red 136 and, at 32 bits, alpha
          // 211.
          for (int k = 0; k < bpp; ++k) f.push_back(std::uint8_t(i * 16 + k * 60 + (k == 3 ? 15 : 0)));
        }
        if (packed) {  // packet headers: 4, 4, 4, 3 pixels for 15
          f.resize(18);
          for (int i = 0; i < w * h; i += 4) {
            // A literal packet stores its pixel count less one, with the top bit clear. With rows
            // of 5, the second packet holds pixels 4 to 7 and so runs over the end of the first
            // row, which the reader must allow.
            const int n = std::min(4, w * h - i);
            f.push_back(std::uint8_t(n - 1));
            for (int j = i; j < i + n; ++j)
              for (int k = 0; k < bpp; ++k) f.push_back(std::uint8_t(j * 16 + k * 60 + (k == 3 ? 15 : 0)));
          }
        }
        const auto file = folder.Path() / "order.tga";
        WriteBytes(file, f);
        const auto expected = MagickRgba(file);
        ASSERT_EQ(expected.size(), std::size_t(w) * h * 4);
        cTGAFile tga;
        cPicture p;
        ASSERT_TRUE(tga.Load(p, U16Path(file).c_str()));
        cPicture argb;
        argb.Assign(p);
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) {
            const std::uint8_t* e = expected.data() + (y * w + x) * 4;
            const Painter::Color want = std::uint32_t(depth == 32 ? e[3] : 255) << 24 |
                                        std::uint32_t(e[0]) << 16 | std::uint32_t(e[1]) << 8 | e[2];
            ASSERT_EQ(argb.GetPixel(x, y), want) << x << "," << y;
          }
      }
}

TEST(PictureFilesMagick, ImageMagickReadsOurJpeg) {
  if (!HaveImageMagick()) GTEST_SKIP() << "ImageMagick not installed";
  cScratchFolder folder;
  cPicture p;
  ASSERT_TRUE(p.Create32(64, 48));
  // A smooth slope of red across and green down, with blue fixed, suits JPEG well. That is why a
  // tolerance of 8 is enough after lossy coding.
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) p.SetPixel({x, y}, 0xFF000000u | (x * 4) << 16 | (y * 5) << 8 | 128);
  // Each mode writes over the same file, so the decode has to come right after its save.
  for (int mode : {0, 1, 2}) {
    SCOPED_TRACE(mode);
    cJpegFile jpeg;
    jpeg.options.quality = 95;
    jpeg.options.jpegMode = mode;
    const auto file = folder.Path() / "ours.jpg";
    ASSERT_TRUE(jpeg.Save(p, U16Path(file).c_str()));
    const auto rgba = MagickRgba(file);
    ASSERT_EQ(rgba.size(), 64u * 48 * 4);
    // Steps of 7 rows and 5 columns fall on different places within the 8 x 8 blocks, so not just
    // one position in the block is tested.
    for (int y = 0; y < 48; y += 7)
      for (int x = 0; x < 64; x += 5) {
        const std::uint8_t* e = rgba.data() + (y * 64 + x) * 4;
        EXPECT_NEAR(e[0], x * 4, 8);
        EXPECT_NEAR(e[1], y * 5, 8);
        EXPECT_NEAR(e[2], 128, 8);
      }
  }
}

// A save that cannot finish leaves the old file byte for byte.
TEST(PictureFilesAtomic, FailedSaveKeepsTheOldFile) {
  cScratchFolder folder;
  const auto mountPoint = folder.Path() / "small";
  std::filesystem::create_directories(mountPoint);
  // Mounting needs rights that a normal test run often lacks, so a refusal skips the test. The
  // filesystem holds 65,536 bytes, far less than the large pictures need.
  if (mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "cannot mount a small filesystem here";
  cPicture small, large;
  ASSERT_TRUE(small.Create32(8, 8));
  small.Fill(0xFF123456);
  ASSERT_TRUE(large.Create32(200, 200));  // 160,000 bytes of pixels
  large.Fill(0xFF654321);
  for (const char* name : {"a.bmp", "a.tga", "a.jpg", "a.png", "a.gif", "a.tif", "a.jp2"}) {
    SCOPED_TRACE(name);
    const auto path = mountPoint / name;
    std::unique_ptr<cPictureFile> file = cPictureFileFactory().CreateFile(U16Path(path).c_str());
    file->options.quality = 0;  // TGA raw; JPEG quality 1 still fits 64k, so the JPEG grows below
    // This save has to succeed, as it makes the old file that the failing save is tested against.
    ASSERT_TRUE(file->Save(small, U16Path(path).c_str()));
    const auto before = ReadBytes(path);
    cPicture huge;
    // Noise does not compress: JPEG and the kit's formats need it to overflow.
    const bool jpeg = std::string(name) != "a.bmp" && std::string(name) != "a.tga";
    if (jpeg) {
      ASSERT_TRUE(huge.Create32(400, 400));
      // A fixed starting value gives the same noise on each run. The product wraps at 32 bits, and
      // the alpha is then forced to 0xFF: the first pixel is 1 x 214013 + 2531011, which gives
      // 0xFF29E2C0.
      std::uint32_t s = 1;
      for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 400; ++x) {
          s = s * 214013 + 2531011;
          huge.SetPixel({x, y}, 0xFF000000u | s);
        }
      file->options.quality = 100;
    }
    // Same object and same path as the good save, now with a picture that cannot fit. The error
    // must name the write, and the bytes on disk must be the earlier ones.
    EXPECT_FALSE(file->Save(jpeg ? huge : large, U16Path(path).c_str()));
    EXPECT_EQ(file->error, PictureError::WriteFailed);
    EXPECT_EQ(ReadBytes(path), before);
    // Adds one for each entry ending in .tmp, since a true comparison counts as 1. A leftover
    // would also take space from the next format in the loop.
    std::size_t temporaries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(mountPoint))
      temporaries += entry.path().extension() == ".tmp";
    EXPECT_EQ(temporaries, 0u) << "a temporary file was left behind";
  }
  umount(mountPoint.c_str());
}

}  // namespace

namespace {

// Every seed of the readers' fuzz targets, and every cut of it, reads without harm.
TEST(PictureFilesFuzzSeeds, SeedsAndTheirCutsReadCleanly) {
  // The seeds are looked up in the source tree through a path set at build time, so the test is
  // skipped where only the built program is present.
  const auto corpus = std::filesystem::path(MV_SOURCE_DIR) / "fuzz/corpus";
  if (!std::filesystem::exists(corpus)) GTEST_SKIP() << "no seed folder beside the sources";
  std::size_t seeds = 0;
  for (const char* target : {"bmp_file", "tga_file", "jpeg_file"}) {
    for (const auto& entry : std::filesystem::directory_iterator(corpus / target)) {
      const auto bytes = ReadBytes(entry.path());
      ++seeds;
      // The step grows with the length: 0 to 8 one by one, then 10, 12, 14, 16, 19 and so on.
      // Short cuts, which fall into the headers, are tried closely, and long seeds still take few
      // rounds.
      for (std::size_t n = 0; n <= bytes.size(); n += 1 + n / 8) {
        cPicture p;
        if (std::string(target) == "bmp_file") {
          cBitmapFile bmp;
          // For bitmaps no result is compared; the readers just have to get through each cut with
          // either value of the last argument.
          bmp.Parse(p, bytes.data(), n, true);
          bmp.Parse(p, bytes.data(), n, false);
        } else if (std::string(target) == "tga_file") {
          cTGAFile tga;
          const bool ok = tga.ParseImage(p, bytes.data(), n);
          if (n == bytes.size()) {
            EXPECT_TRUE(ok) << entry.path();
          }
        } else {
          cJpegFile jpeg;
          const bool ok = jpeg.LoadFromMemory(p, bytes.data(), n);
          if (n == bytes.size()) {
            EXPECT_TRUE(ok) << entry.path();
          }
        }
      }
    }
  }
  // An empty seed folder would otherwise let the loops above pass without reading anything.
  EXPECT_GE(seeds, 9u);
  // The image kit's readers, header and full decode.
  const std::pair<const char*, int> kit[] = {{"png_file", Kit::kFormatPng},
                                             {"gif_file", Kit::kFormatGif},
                                             {"tiff_file", Kit::kFormatTif},
                                             {"jp2_file", Kit::kFormatJp2},
                                             {"ico_file", Kit::kFormatIco},
                                             {"pcx_file", Kit::kFormatPcx},
                                             {"wbmp_file", Kit::kFormatWbmp},
                                             {"pnm_file", Kit::kFormatPnm},
                                             {"ras_file", Kit::kFormatRas},
                                             {"pgx_file", Kit::kFormatPgx},
                                             {"psd_file", Kit::kFormatPsd},
                                             {"ska_file", Kit::kFormatSka}};
  for (const auto& [target, format] : kit)
    for (const auto& entry : std::filesystem::directory_iterator(corpus / target)) {
      const auto bytes = ReadBytes(entry.path());
      for (std::size_t n = 0; n <= bytes.size(); n += 1 + n / 8) {
        Kit::cImage image;
        Kit::cImageInfo info;
        // The header is read first and on its own. A cut may give a good header and a failed
        // decode, but a decode that succeeds requires a good header with the same width.
        const bool header = image.ReadInfo(bytes.data(), n, format, info);
        const bool decoded = image.Decode(bytes.data(), n, format);
        if (decoded) {
          EXPECT_TRUE(header) << entry.path() << " cut at " << n;
          EXPECT_EQ(info.width, image.width);
        }
        if (n == bytes.size()) {
          EXPECT_TRUE(decoded) << entry.path();
        }
      }
    }
}

// Headers claiming 32767 x 16000 pixels in files of about a kilobyte are
// refused before the pixel memory is taken: the process's peak resident size
// stays near where it was (the pictures would need 1.5 to 2 GB).
TEST(PictureFilesHostile, HugeHeadersInSmallFilesTakeNoPixelMemory) {
  // Linux reports the peak resident size in kilobytes, so this gives megabytes. The peak never
  // falls, so memory that was taken and freed again between two calls still counts.
  auto peakMb = [] {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return long(u.ru_maxrss / 1024);
  };
  std::vector<std::vector<std::uint8_t>> tgas;
  for (int type : {2, 10}) {
    // Width 0x7FFF and height 0x3E80, low byte first, are 32767 x 16000, about 2 GB at 32 bits.
    std::vector<std::uint8_t> f = {0, 0, std::uint8_t(type), 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                   0xFF, 0x7F, 0x80, 0x3E, 32, 0x28};
    // As type 10, each group is a run of 128 pixels, 2048 in all; as type 2, the same 80 bytes are
    // just 20 pixels. Either way the data falls far short of the header.
    for (int i = 0; i < 16; ++i) f.insert(f.end(), {0xFF, 9, 9, 9, 9});
    tgas.push_back(f);
  }
  cPicture small;
  ASSERT_TRUE(small.Create(16, 16, Painter::Rgb24));
  std::memset(small.pixels, 77, std::size_t(small.stride) * 16);
  std::vector<std::vector<std::uint8_t>> jpegs;
  for (int mode : {0, 2}) {  // baseline and progressive
    cJpegFile encoder;
    encoder.options.quality = 50;
    encoder.options.jpegMode = mode;
    std::vector<std::uint8_t> jpeg;
    ASSERT_TRUE(encoder.Encode(small, jpeg));
    bool patched = false;
    // Walks the segments from behind the two start bytes. Each has 0xFF, a marker and a big-endian
    // length that counts itself but not the marker, so the next one lies 2 + length further on.
    // 0xC0 and 0xC2 mark the baseline and progressive frame headers.
    for (std::size_t i = 2; i + 9 < jpeg.size(); i += 2 + (jpeg[i + 2] << 8 | jpeg[i + 3]))
      if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
        // Behind the marker, the length and one precision byte stand the height and then the
        // width, high byte first: 0x3E80 is 16000 and 0x7FFF is 32767.
        jpeg[i + 5] = 0x3E, jpeg[i + 6] = 0x80, jpeg[i + 7] = 0x7F, jpeg[i + 8] = 0xFF;
        patched = true;
        break;
      }
    // Without this, a frame header that was not found would leave an ordinary 16 x 16 JPEG in the
    // list.
    ASSERT_TRUE(patched);
    jpegs.push_back(jpeg);
  }
  // Measured after the encoder has run, so its memory is not counted as growth of the readers.
  const long before = peakMb();
  for (const auto& f : tgas) {
    cTGAFile tga;
    cPicture p;
    EXPECT_FALSE(tga.ParseImage(p, f.data(), f.size()));
    // CutShort, not TooLarge: the refusal must come from comparing the header with the bytes at
    // hand, and so it does not depend on the decode limit.
    EXPECT_EQ(tga.error, PictureError::CutShort);
  }
  for (const auto& jpeg : jpegs) {
    cJpegFile reader;
    cPicture p;
    EXPECT_FALSE(reader.LoadFromMemory(p, jpeg.data(), jpeg.size()));
    EXPECT_EQ(reader.error, PictureError::CutShort);
  }
  EXPECT_LT(peakMb() - before, 64) << "megabytes of peak growth";
}

// The kit's run-length and text formats: a kilobyte cannot hold 32767 x 16000 pixels
// however long its runs, so the header is refused before the picture is allocated.
TEST(PictureFilesHostile, KitFilesTooShortForTheirHeadersTakeNoPixelMemory) {
  auto peakMb = [] {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return long(u.ru_maxrss / 1024);
  };
  // The PCX header is 128 bytes, with run-length coding on and 8 bits a pixel. It stores the last
  // column and row, 32766 and 15999, so the size is one more each way.
  std::vector<std::uint8_t> pcx(128, 0);
  pcx[0] = 0x0A, pcx[1] = 5, pcx[2] = 1, pcx[3] = 8;
  pcx[8] = 0xFE, pcx[9] = 0x7F, pcx[10] = 0x7F, pcx[11] = 0x3E;  // 32767 x 16000
  pcx[65] = 1, pcx[66] = 0xFF, pcx[67] = 0x7F;
  // 0xFF repeats the next byte 63 times, so 500 pairs give 31,500 pixels, not even one full row.
  for (int i = 0; i < 500; ++i) pcx.insert(pcx.end(), {0xFF, 9});
  std::vector<std::uint8_t> ras = {0x59, 0xA6, 0x6A, 0x95, 0, 0, 0x7F, 0xFF, 0, 0, 0x3E, 0x80, 0, 0, 0, 8,
                                   0, 0, 0x0B, 0xB8, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0};
  // 0x80 and 255 repeat the next byte 256 times, giving 256,000 pixels. The 3000 bytes agree with
  // the length 0x0BB8 in the header, so the file is consistent apart from its size.
  for (int i = 0; i < 1000; ++i) ras.insert(ras.end(), {0x80, 255, 9});
  // A P3 file lists three numbers a pixel, so 500 numbers cover 166 of more than 524 million
  // pixels.
  std::string text = "P3 32767 16000 255\n";
  for (int i = 0; i < 500; ++i) text += "1 ";
  const std::vector<std::uint8_t> pnm(text.begin(), text.end());
  // The table holds pointers and copies no bytes, so the three vectors have to outlive it.
  const std::pair<int, const std::vector<std::uint8_t>*> cases[] = {
      {Kit::kFormatPcx, &pcx}, {Kit::kFormatRas, &ras}, {Kit::kFormatPnm, &pnm}};
  const long before = peakMb();
  for (const auto& [format, bytes] : cases) {
    Kit::cImage image;
    EXPECT_FALSE(image.Decode(bytes->data(), bytes->size(), format)) << format;
    EXPECT_EQ(image.error, PictureError::CutShort) << format;
  }
  // Decoding any of the three in full would take at least 500 MB at one byte a pixel, far above
  // this bound.
  EXPECT_LT(peakMb() - before, 64) << "megabytes of peak growth";
}

}  // namespace
