// The image kit and its adapter: format numbers, the load and save paths of the
// adapter, the quantizer and error diffusion, header reads, limits and damaged files.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

#include "../foundation/scratch_folder.h"
#include "fileformats/pictures/kit/kit_image.h"
#include "fileformats/pictures/picture_file.h"
#include "picture_test_util.h"

using namespace PictureFile;
using Painter::cPicture;

namespace {

// Steps a linear congruential generator held by the caller, so a test that starts from the same
// seed sees the same values. The arithmetic wraps at 32 bits, and dropping the low 8 bits leaves a
// result of 24 bits, 0 to 0xFFFFFF, which fits one colour exactly.
std::uint32_t Noise(std::uint32_t& s) {
  s = s * 214013 + 2531011;
  return s >> 8;
}

// A picture of every kind of colour; with alpha, alphas 0..255 across.
cPicture Varied(int w, int h, bool alpha) {
  // Channels are simple functions of x and y that wrap at 256, so neighbouring pixels differ and a
  // swapped channel, row or column shows up in a comparison. The check on Create is an EXPECT
  // because a function that returns a value cannot use ASSERT.
  cPicture p;
  EXPECT_TRUE(p.Create(w, h, alpha ? Painter::Argb32 : Painter::Rgb24));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Bytes within a pixel run blue, green, red and then alpha. The step is 4 or 3 bytes to
      // match the format chosen above.
      std::uint8_t* px = p.Row(y) + x * (alpha ? 4 : 3);
      px[0] = std::uint8_t((x ^ y) * 29);
      px[1] = std::uint8_t(y * 53 + x * 3);
      px[2] = std::uint8_t(x * 37 + y);
      // Alpha steps by 16 across and 7 down: pixel (3, 2) gets 3 * 16 + 2 * 7 = 62, and (16, 0)
      // wraps back to 0.
      if (alpha) px[3] = std::uint8_t(x * 16 + y * 7);
    }
  return p;
}

// Size and format are compared first, since the row comparison takes its row count and byte length
// from the first picture and reads the second with them. Going row by row lets the two pictures
// have different strides.
bool SamePixels(const cPicture& a, const cPicture& b) {
  if (a.width != b.width || a.height != b.height || a.format != b.format) return false;
  for (int y = 0; y < a.height; ++y)
    if (std::memcmp(a.Row(y), b.Row(y), std::size_t(a.RowBytes())) != 0) return false;
  return true;
}

// Hands the picture to the kit with its own stride and encodes it at its own depth, with no
// reduction of colours. The tests therefore build their GIFs separately from indexed images. A
// failure is recorded but does not stop the caller.
std::vector<std::uint8_t> EncodeWithKit(const cPicture& p, int format) {
  Kit::cImage image;
  EXPECT_TRUE(image.CreateFromArray(p.pixels, p.width, p.height, Painter::FormatBitsPerPixel(p.format), p.stride));
  std::vector<std::uint8_t> out;
  EXPECT_TRUE(image.Encode(format, out)) << PictureErrorText(image.error);
  return out;
}

// The extension is looked up without its dot and without regard to case. Several extensions share
// a number, and 0 is the answer for one the kit does not take, such as jpg, raw or an empty
// string.
TEST(ImageKit, FormatNumbersByExtension) {
  const std::map<std::u16string, int> expected = {
      {u"bmp", 1},  {u"gif", 2},  {u"GIF", 2},  {u"png", 4},  {u"ico", 5},  {u"tif", 6},  {u"tiff", 6},
      {u"tga", 7},  {u"pcx", 8},  {u"wbmp", 9}, {u"wmf", 10}, {u"EMF", 10}, {u"jp2", 11}, {u"j2k", 11},
      {u"jpc", 12}, {u"j2c", 12}, {u"pgx", 13}, {u"pnm", 14}, {u"pgm", 14}, {u"ppm", 14}, {u"ras", 15},
      {u"ska", 18}, {u"psd", 20}, {u"jpg", 0},  {u"jpeg", 0}, {u"raw", 0},  {u"cr2", 0},  {u"", 0},
      {u"cur", 5},  {u"CUR", 5},
  };
  for (const auto& [ext, id] : expected) EXPECT_EQ(cCxImageFile::GetFormatId(ext.c_str()), id);
  // The extensions outside the factory's table still reach the adapter.
  cPictureFileFactory factory;
  // No such files exist: the choice depends on the path alone. The object returned is a temporary
  // that is gone after the statement, so the cast pointer is only compared with null.
  for (const char16_t* path : {u"a.j2k", u"a.j2c", u"a.pgm", u"a.ppm", u"a.psd", u"a.cur"})
    EXPECT_NE(dynamic_cast<cCxImageFile*>(factory.CreateFile(path).get()), nullptr);
}

// Lossless formats give back exactly what was saved: 24 bits as 0x1805, alpha as 0x12000.
TEST(ImageKit, LosslessRoundTripsThroughTheAdapter) {
  cScratchFolder folder;
  for (const char* name : {"a.png", "a.tif", "a.tiff", "a.jp2", "a.j2k", "a.jpc", "a.j2c"})
    for (bool alpha : {false, true})
      for (int interlace : {0, 1}) {
        SCOPED_TRACE(std::string(name) + (alpha ? " alpha" : "") + (interlace ? " interlaced" : ""));
        // A width of 37 makes a 24-bit row of 111 bytes, not a multiple of four, so confusing row
        // length with stride would damage the pixels. Both sides are odd, which also gives the
        // interlaced passes uneven sizes.
        const cPicture source = Varied(37, 23, alpha);
        const std::u16string path = U16Path(folder.Path() / name);
        cCxImageFile file;
        // The option is set for the other formats too, where it must leave the result unchanged.
        // Only the PNG has its header byte checked below.
        file.options.pngInterlace = interlace;
        ASSERT_TRUE(file.Save(source, path.c_str())) << PictureErrorText(file.error);
        cPicture back;
        ASSERT_TRUE(file.Load(back, path.c_str())) << PictureErrorText(file.error);
        EXPECT_TRUE(SamePixels(source, back));
        cPictureInfo info;
        ASSERT_TRUE(file.GetInfo(info, path.c_str()));
        EXPECT_EQ(info.width, 37);
        EXPECT_EQ(info.height, 23);
        EXPECT_EQ(info.format, alpha ? Painter::Argb32 : Painter::Rgb24);
        if (std::string(name) == "a.png") {
          // Offset 28 is 8 bytes of signature, 8 of chunk length and type, two 4-byte sides, then
          // depth, colour type, compression and filter. The length check above the read keeps the
          // index inside the file.
          const auto bytes = ReadBytes(folder.Path() / name);
          ASSERT_GT(bytes.size(), 29u);
          EXPECT_EQ(bytes[28], interlace);  // IHDR's interlace method
        }
      }
}

TEST(ImageKit, Jpeg2000IsReadByContent) {
  const cPicture source = Varied(9, 5, false);
  const auto jp2 = EncodeWithKit(source, Kit::kFormatJp2);
  const auto codestream = EncodeWithKit(source, Kit::kFormatJpc);
  ASSERT_GE(jp2.size(), 12u);
  EXPECT_EQ(jp2[4], 'j');
  EXPECT_EQ(codestream[0], 0xFF);
  EXPECT_EQ(codestream[1], 0x4F);
  // Each of the two format numbers is tried on each of the two streams, so two of the four decodes
  // get a number that does not match the bytes. They must still succeed, because the content
  // decides.
  for (int format : {Kit::kFormatJp2, Kit::kFormatJpc})
    for (const auto* bytes : {&jp2, &codestream}) {
      Kit::cImage image;
      ASSERT_TRUE(image.Decode(bytes->data(), bytes->size(), format));
      EXPECT_EQ(image.width, 9);
    }
}

// A GIF with a transparent index: 0x12000 with alpha 0 only on the key's pixels, while
// the header answer stays 0x1805.
TEST(ImageKit, GifTransparentIndexLoadsAsAlpha) {
  Kit::cImage image;
  // The palette is cut to four entries after Create, and the modulo below keeps the indexes within
  // them. The image object is kept to the end, both as the reference for colours and to be encoded
  // again without its key.
  ASSERT_TRUE(image.Create(5, 3, 8));
  image.palette = {0x000000, 0xFF0000, 0x00FF00, 0x123456};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) image.Row(y)[x] = std::uint8_t((x + y) % 4);
  image.transparentIndex = 3;
  std::vector<std::uint8_t> gif;
  ASSERT_TRUE(image.Encode(Kit::kFormatGif, gif));
  // Transparency is stored in a graphic control extension, which belongs to the 89a version of the
  // format, so the signature has to name that version.
  EXPECT_EQ(std::string(gif.begin(), gif.begin() + 6), "GIF89a");

  cScratchFolder folder;
  const auto file = folder.Path() / "t.gif";
  WriteBytes(file, gif);
  cCxImageFile adapter;
  cPicture picture;
  ASSERT_TRUE(adapter.Load(picture, U16Path(file).c_str()));
  EXPECT_EQ(picture.format, Painter::Argb32);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) {
      // For picture pixel (1, 0) the kit row is 2, the index is (1 + 2) % 4 = 3, and the pixel
      // must be transparent.
      const int index = (x + (2 - y)) % 4;  // kit rows are bottom-up
      const std::uint32_t c = picture.GetPixel(x, y);
      // Colour is checked on transparent pixels as well: they keep the palette's 0x123456 and only
      // their alpha becomes 0.
      EXPECT_EQ(c & 0xFFFFFF, image.palette[std::size_t(index)]);
      EXPECT_EQ(c >> 24, index == 3 ? 0u : 255u) << x << "," << y;
    }
  cPictureInfo info;
  ASSERT_TRUE(adapter.GetInfo(info, U16Path(file).c_str()));
  EXPECT_EQ(info.format, Painter::Rgb24);
  EXPECT_EQ(info.width, 5);

  // An index past the colour table marks nothing: the file loads as 24 bits.
  {
    std::vector<std::uint8_t> far = gif;
    const std::uint8_t marker[2] = {0x21, 0xF9};
    // The first 21 F9 pair is the control extension, as none of the bytes of the header or the
    // small colour table form that pair. The assertion after it guards the write through the
    // iterator.
    const auto at = std::search(far.begin(), far.end(), marker, marker + 2);
    ASSERT_NE(at, far.end());
    at[6] = 200;  // 21 F9 04 flags delay delay index
    WriteBytes(file, far);
    ASSERT_TRUE(adapter.Load(picture, U16Path(file).c_str()));
    EXPECT_EQ(picture.format, Painter::Rgb24);
  }

  // Without the index the same file loads as 24 bits.
  image.transparentIndex = -1;
  ASSERT_TRUE(image.Encode(Kit::kFormatGif, gif));
  WriteBytes(file, gif);
  ASSERT_TRUE(adapter.Load(picture, U16Path(file).c_str()));
  EXPECT_EQ(picture.format, Painter::Rgb24);
}

// Indexed images of 1 and 8 bits come out as 24 bits (32 with a key colour).
TEST(ImageKit, IndexedImagesLoadAsTrueColour) {
  for (int bits : {1, 4, 8})
    for (bool keyed : {false, true}) {
      Kit::cImage image;
      ASSERT_TRUE(image.Create(11, 4, bits));
      // Palette values are distinct and stay within 24 bits for the indexes in use: the largest is
      // 10 * 3 + 3 = 33, giving 0x21426A. The modulo in the next loop keeps indexes valid for the
      // smaller depths.
      for (std::size_t i = 0; i < image.palette.size(); ++i) image.palette[i] = std::uint32_t(i * 0x010203 + 7);
      for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 11; ++x) image.SetIndexAt(image.Row(y), x, (x * 3 + y) % int(image.palette.size()));
      if (keyed) image.transparentIndex = 1;
      cCxImageFile adapter;
      cPicture picture;
      // The conversion gets a copy, because the original's indexes and palette are the reference
      // for the checks that follow.
      Kit::cImage copy = image;
      ASSERT_TRUE(adapter.PictureFromImage(copy, picture));
      EXPECT_EQ(picture.format, keyed ? Painter::Argb32 : Painter::Rgb24);
      for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 11; ++x) {
          // With four rows, picture row 0 corresponds to kit row 3.
          const int index = image.IndexAt(image.Row(3 - y), x);
          const std::uint8_t* px = picture.Row(y) + x * (keyed ? 4 : 3);
          const std::uint32_t c = px[0] | px[1] << 8 | px[2] << 16;
          EXPECT_EQ(c, image.palette[std::size_t(index)]);
          if (keyed) {
            EXPECT_EQ(px[3], index == 1 ? 0 : 255);
          }
        }
    }
}

// keepTransparency with colour 0 uses (2, 2, 2): transparent pixels are composed over it
// and its nearest palette entry becomes the transparent index.
TEST(ImageKit, GifSaveKeepsTransparencyWithColourTwo) {
  cPicture picture;
  ASSERT_TRUE(picture.Create32(8, 4));
  picture.Fill(0xFFC08040);
  // The top row is fully transparent but white underneath. If the save ignored alpha, white would
  // reach the file instead of the replacement colour.
  for (int x = 0; x < 8; ++x) picture.SetPixel({x, 0}, 0x00FFFFFF);
  cScratchFolder folder;
  const std::u16string path = U16Path(folder.Path() / "k.gif");
  cCxImageFile adapter;
  adapter.options.transparentColor = 0;
  adapter.options.keepTransparency = 1;
  ASSERT_TRUE(adapter.Save(picture, path.c_str()));
  // The file is first read with the kit itself, which shows the stored indexes and palette. The
  // adapter's load further down shows only the resulting pixels and alpha.
  Kit::cImage image;
  ASSERT_TRUE(image.Load(path.c_str(), Kit::kFormatGif));
  // This has to stop the test on failure, since a negative index would next be used to look up a
  // palette entry.
  ASSERT_GE(image.transparentIndex, 0);
  EXPECT_EQ(image.GetPaletteColor(image.transparentIndex), 0x020202u);
  for (int x = 0; x < 8; ++x) {
    EXPECT_EQ(image.IndexAt(image.Row(3), x), image.transparentIndex);  // top row
    EXPECT_EQ(image.GetPaletteColor(image.IndexAt(image.Row(0), x)), 0xC08040u);
  }
  cPicture back;
  ASSERT_TRUE(adapter.Load(back, path.c_str()));
  EXPECT_EQ(back.GetPixel(3, 0) >> 24, 0u);
  EXPECT_EQ(back.GetPixel(3, 2), 0xFFC08040u);

  // A given colour is used as it is; without keepTransparency there is no index.
  adapter.options.transparentColor = 0x00112233;
  ASSERT_TRUE(adapter.Save(picture, path.c_str()));
  ASSERT_TRUE(image.Load(path.c_str(), Kit::kFormatGif));
  EXPECT_EQ(image.GetPaletteColor(image.transparentIndex), 0x112233u);
  adapter.options.keepTransparency = 0;
  ASSERT_TRUE(adapter.Save(picture, path.c_str()));
  ASSERT_TRUE(image.Load(path.c_str(), Kit::kFormatGif));
  EXPECT_LT(image.transparentIndex, 0);
}

std::vector<std::pair<int, int>> g_quantizeCalls;
// The hook is a plain function with nothing captured, so its arguments go into a global list. The
// test empties that list before each case, or calls from an earlier case would be counted.
void RecordQuantize(int colors, int bits) { g_quantizeCalls.emplace_back(colors, bits); }

// The quantizer's colour bits: 8 up to 16 colours, 7 above; SKA forces 8 bits, 256
// colours, diffusion and the octree.
TEST(ImageKit, QuantizerColourBitsAndSkaOptions) {
  // The hook is static and outlives this test, so it is set back to null at the end. Otherwise
  // quantizing in later tests would go on adding to the list.
  cCxImageFile::quantizeHook = RecordQuantize;
  const cPicture picture = Varied(20, 20, false);
  struct Case {
    const char16_t* extension;
    // The requested count is held to 2..256: 999 gives 256 and 1 gives 2. The depth asked for is
    // mapped to one the image can have, so 24 becomes 8 and 3 becomes 4.
    int colorCount, bitsPerPixel, paletteMethod;
    // Zero for expectColors means the quantizer must not run at all, which is the case for
    // paletteMethod 0 outside SKA. The SKA row also asks for method 0, yet still expects a call
    // with 256 colours.
    int expectColors, expectBits, expectBpp;
    // The palette can be smaller than the quantizer's count. In the "GIF" row 64 colours are
    // quantized but 3 bits hold only 8 entries, in an image of 4 bits per pixel.
    std::size_t expectPalette;
  } cases[] = {
      {u"gif", 16, 4, 1, 16, 8, 4, 16},  {u"gif", 17, 8, 1, 17, 7, 8, 17},  {u"gif", 2, 1, 1, 2, 8, 1, 2},
      {u"gif", 26, 24, 1, 26, 7, 8, 26}, {u"gif", 999, 8, 1, 256, 7, 8, 256}, {u"gif", 1, 8, 1, 2, 8, 8, 2},
      {u"GIF", 64, 3, 1, 64, 7, 4, 8},   {u"ska", 2, 1, 0, 256, 7, 8, 256},  {u"gif", 16, 4, 0, 0, 0, 4, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.colorCount);
    g_quantizeCalls.clear();
    cCxImageFile adapter;
    adapter.options.colorCount = c.colorCount;
    adapter.options.bitsPerPixel = c.bitsPerPixel;
    adapter.options.paletteMethod = c.paletteMethod;
    adapter.options.keepTransparency = 0;
    Kit::cImage image;
    // Runs only the preparation step of a save, so the reduced image can be examined without
    // encoding or writing a file.
    ASSERT_TRUE(adapter.ImageForSave(picture, c.extension, image));
    if (c.expectColors) {
      ASSERT_EQ(g_quantizeCalls.size(), 1u);
      EXPECT_EQ(g_quantizeCalls[0], std::make_pair(c.expectColors, c.expectBits));
    } else {
      EXPECT_TRUE(g_quantizeCalls.empty());
    }
    EXPECT_EQ(image.bpp, c.expectBpp);
    EXPECT_EQ(image.palette.size(), c.expectPalette);
  }
  cCxImageFile::quantizeHook = nullptr;
}

// Needs a 24-bit image, as it reads three bytes per pixel. Colours are packed as 0xRRGGBB, the
// same layout the palettes use, so the set can be compared with a colour table directly.
std::set<std::uint32_t> ColoursOf(const Kit::cImage& image) {
  std::set<std::uint32_t> colours;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const std::uint8_t* p = image.Row(y) + 3 * x;
      colours.insert(p[0] | p[1] << 8 | p[2] << 16);
    }
  return colours;
}

// At most colorCount colours come back exactly (in 8 colour bits, and in 7 when they
// differ in their top 7 bits); never more entries than asked for.
TEST(ImageKit, QuantizerKeepsFewColoursExactly) {
  std::uint32_t seed = 5;
  for (int colours : {2, 5, 16, 17, 100, 256})
    for (int colorBits : {8, 7}) {
      SCOPED_TRACE(std::to_string(colours) + " colours, " + std::to_string(colorBits) + " bits");
      std::vector<std::uint32_t> set;
      // Duplicates are drawn again, so the set ends with exactly the number of colours asked for.
      while (int(set.size()) < colours) {
        const std::uint32_t c = Noise(seed) & 0xFEFEFE;  // distinct in the top 7 bits
        if (std::find(set.begin(), set.end(), c) == set.end()) set.push_back(c);
      }
      Kit::cImage image;
      ASSERT_TRUE(image.Create(40, 30, 24));
      for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
          const std::uint32_t c = set[Noise(seed) % set.size()];
          // Copies the low three bytes of the value, which on a little-endian machine are blue,
          // green and red in that order.
          std::memcpy(image.Row(y) + 3 * x, &c, 3);
        }
      // Counted from the image and not from the set: 1200 random picks from up to 256 colours may
      // leave one out, and the quantizer can only find what is there.
      const auto before = ColoursOf(image);
      Kit::cQuantizer q(colours, colorBits);
      ASSERT_TRUE(q.ProcessImage(image));
      EXPECT_EQ(q.GetColorCount(), int(before.size()));
      std::uint32_t table[256];
      q.SetColorTable(table);
      for (std::uint32_t c : before) EXPECT_NE(std::find(table, table + before.size(), c), table + before.size());
      // The table has 256 entries whatever the colour count, and those past the count must be
      // zeroed, not left as they were.
      for (std::size_t i = before.size(); i < 256; ++i) EXPECT_EQ(table[i], 0u);
      Kit::cImage reduced = image;
      ASSERT_TRUE(reduced.DecreaseBpp(8, false, table, colours));
      // Expanding back to 24 bits turns indexes into colours again, so equal bytes prove that both
      // the table and the mapping were exact.
      ASSERT_TRUE(reduced.IncreaseBpp(24));
      EXPECT_EQ(std::memcmp(reduced.bits.data(), image.bits.data(), image.bits.size()), 0);
    }
  Kit::cImage noisy;
  ASSERT_TRUE(noisy.Create(64, 64, 24));
  for (auto& b : noisy.bits) b = std::uint8_t(Noise(seed));
  // Many colours: exactly as many leaves as asked for, each a colour some pixels have.
  for (int colours : {2, 3, 4, 5, 16, 26, 255, 256})
    for (int colorBits : {8, 7}) {
      Kit::cQuantizer q(colours, colorBits);
      ASSERT_TRUE(q.ProcessImage(noisy));
      EXPECT_EQ(q.GetColorCount(), colours) << colorBits << " bits";
      std::uint32_t table[256];
      q.SetColorTable(table);
      Kit::cImage reduced = noisy;
      ASSERT_TRUE(reduced.DecreaseBpp(8, false, table, colours));
      // Counts the entries that some pixel maps to. A leaf whose colour is nearest to no pixel
      // would waste an entry, and the number here would fall below the count asked for.
      std::set<int> used;
      for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) used.insert(reduced.IndexAt(reduced.Row(y), x));
      EXPECT_EQ(int(used.size()), colours) << colorBits << " bits";
    }
  // Two colours that agree in their top 7 bits share a leaf at 7 bits, not at 8.
  Kit::cImage pair;
  ASSERT_TRUE(pair.Create(2, 1, 24));
  // Only blue differs: 10 and 11 are 1010 and 1011 in binary, so dropping the lowest bit gives 5
  // for both.
  pair.Row(0)[0] = 10;
  pair.Row(0)[3] = 11;
  Kit::cQuantizer seven(16, 7), eight(16, 8);
  seven.ProcessImage(pair);
  eight.ProcessImage(pair);
  EXPECT_EQ(seven.GetColorCount(), 1);
  EXPECT_EQ(eight.GetColorCount(), 2);
}

TEST(ImageKit, NearestIndexTakesTheLowestOnATie) {
  Kit::cImage image;
  ASSERT_TRUE(image.Create(1, 1, 8));
  image.palette = {0x000000, 0x101010, 0x101010, 0xFFFFFF, 0x0A0A0A};
  // Entries 1 and 2 are the same colour at a squared distance of 3, so the lower index must win.
  // Other code relies on this order: the reduction and the diffusion tests compare indexes, not
  // colours.
  EXPECT_EQ(image.GetNearestIndex(0x0F0F0F), 1);
  EXPECT_EQ(image.GetNearestIndex(0x0A0A0A), 4);
  EXPECT_EQ(image.GetNearestIndex(0x050505), 0);  // 0 and 0x0A are equally far
  EXPECT_EQ(image.GetNearestIndex(0xF0FFFF), 3);
}

// The reduction's mapping picks what the plain nearest-colour scan picks, ties included.
TEST(ImageKit, ReductionMapsToTheNearestEntry) {
  std::uint32_t seed = 77;
  for (int round = 0; round < 4; ++round) {
    std::uint32_t table[256];
    // The first round fills the table completely; the others use 5 to 204 entries, so the search
    // must also stop at the table's real end.
    const int n = round == 0 ? 256 : 5 + int(Noise(seed) % 200);
    // In the last round a channel can only be 0, 64, 128 or 192, which leaves 64 possible colours
    // and makes duplicates and equal distances common.
    for (int i = 0; i < n; ++i) table[i] = Noise(seed) & (round == 3 ? 0xC0C0C0 : 0xFFFFFF);  // coarse: many ties
    Kit::cImage image;
    ASSERT_TRUE(image.Create(97, 41, 24));
    for (auto& b : image.bits) b = std::uint8_t(Noise(seed));
    Kit::cImage reduced = image;
    ASSERT_TRUE(reduced.DecreaseBpp(8, false, table, n));
    for (int y = 0; y < 41; ++y)
      for (int x = 0; x < 97; ++x) {
        const std::uint8_t* p = image.Row(y) + 3 * x;
        // The single-colour lookup on the reduced image serves as the reference, using the palette
        // that the reduction stored. ASSERT stops at the first mismatch instead of reporting
        // thousands of pixels.
        ASSERT_EQ(reduced.IndexAt(reduced.Row(y), x), reduced.GetNearestIndex(p[0] | p[1] << 8 | p[2] << 16))
            << x << "," << y;
      }
  }
}

// Error diffusion keeps a flat region's mean within 1; plain mapping does not.
TEST(ImageKit, DiffusionKeepsAFlatRegionsMean) {
  struct Case {
    std::uint32_t colour;
    int bits, colours;
  } cases[] = {{0x4D4D4D, 1, 2}, {0x64C896, 3, 8}, {0x0B7FF0, 8, 256}, {0x808080, 2, 4}, {0x3C5A78, 8, 27}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.colour);
    Kit::cImage image;
    ASSERT_TRUE(image.Create(64, 48, 24));
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x) std::memcpy(image.Row(y) + 3 * x, &c.colour, 3);
    Kit::cImage plain = image;
    // A null table selects a fixed palette, so the flat colour is generally not in it. For
    // 0x808080 with four greys the nearest is 170, and plain mapping is off by 42 everywhere,
    // while diffusion mixes entries to average 128.
    ASSERT_TRUE(image.DecreaseBpp(c.bits, true, nullptr, c.colours));
    ASSERT_TRUE(plain.DecreaseBpp(c.bits, false, nullptr, c.colours));
    EXPECT_EQ(int(image.palette.size()), c.colours);
    double plainError = 0;
    for (int channel = 0; channel < 3; ++channel) {
      double sum = 0, plainSum = 0;
      for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
          // The shift binds tighter than the mask, so this takes one channel: blue for 0, green
          // for 1, red for 2.
          sum += image.GetPaletteColor(image.IndexAt(image.Row(y), x)) >> (8 * channel) & 255;
          plainSum += plain.GetPaletteColor(plain.IndexAt(plain.Row(y), x)) >> (8 * channel) & 255;
        }
      const double want = c.colour >> (8 * channel) & 255;
      EXPECT_NEAR(sum / (64 * 48), want, 1.0) << "channel " << channel;
      // The largest error of the three channels is kept, as a colour may happen to match the
      // palette in one channel and still be wrong in another.
      plainError = std::max(plainError, std::abs(plainSum / (64 * 48) - want));
    }
    EXPECT_GT(plainError, 1.0);
  }
}

// Floyd-Steinberg written out plainly: errors in sixteenths of a level per channel, rows
// from the top, 7/16 right, 3/16 below left, 5/16 below, the rest below right (shares
// truncated), each pixel's wanted value clamped to 0..255 and rounded to pick the entry.
std::vector<int> ReferenceDiffusion(const Kit::cImage& image, const std::vector<std::uint32_t>& pal) {
  const int w = image.width, h = image.height;
  // The grid has one spare row below and one spare column on each side, so pixel x is stored at x
  // + 1. Shares pushed past an edge land in spare cells and are never read, which avoids edge
  // tests.
  std::vector<std::vector<int>> error(std::size_t(h + 1), std::vector<int>(std::size_t(w + 2) * 3, 0));
  std::vector<int> indices;
  for (int line = 0; line < h; ++line) {
    const std::uint8_t* row = image.Row(h - 1 - line);
    for (int x = 0; x < w; ++x) {
      int want[3], value[3];
      for (int c = 0; c < 3; ++c) {
        const int original = row[3 * x + 2 - c];  // red, green, blue
        // The limit 4080 is 255 * 16. Clamping here discards error that no colour could express,
        // so it cannot build up across a region outside the palette's reach.
        want[c] = std::clamp(original * 16 + error[std::size_t(line)][std::size_t(x + 1) * 3 + std::size_t(c)], 0, 4080);
        // Rounded to a whole level only for choosing the entry. A want of 1240 sixteenths is 77.5
        // and becomes 78, but the error below is taken from the 1240.
        value[c] = (want[c] + 8) / 16;
      }
      int best = 0, bestDistance = 1 << 30;
      for (std::size_t i = 0; i < pal.size(); ++i) {
        const int e[3] = {int(pal[i] >> 16 & 255) - value[0], int(pal[i] >> 8 & 255) - value[1],
                          int(pal[i] & 255) - value[2]};
        const int d = e[0] * e[0] + e[1] * e[1] + e[2] * e[2];
        // The strict comparison keeps the lowest index on a tie, the same rule GetNearestIndex
        // follows. The starting distance is far above the largest possible one, 3 * 255 * 255 =
        // 195075.
        if (d < bestDistance) bestDistance = d, best = int(i);
      }
      indices.push_back(best);
      const int chosen[3] = {int(pal[std::size_t(best)] >> 16 & 255), int(pal[std::size_t(best)] >> 8 & 255),
                             int(pal[std::size_t(best)] & 255)};
      for (int c = 0; c < 3; ++c) {
        const int e = want[c] - chosen[c] * 16;
        // Division truncates towards zero, also for negative errors. For e = -10 the shares are
        // -4, -1 and -3, and the last one takes the remaining -2, so the four always add up to e
        // and nothing is lost.
        const int right = e * 7 / 16, belowLeft = e * 3 / 16, below = e * 5 / 16;
        error[std::size_t(line)][std::size_t(x + 2) * 3 + std::size_t(c)] += right;
        // Index x is the cell of pixel x - 1 because of the spare column; the following two lines
        // address pixels x and x + 1 of the next row.
        error[std::size_t(line + 1)][std::size_t(x) * 3 + std::size_t(c)] += belowLeft;
        error[std::size_t(line + 1)][std::size_t(x + 1) * 3 + std::size_t(c)] += below;
        error[std::size_t(line + 1)][std::size_t(x + 2) * 3 + std::size_t(c)] += e - right - belowLeft - below;
      }
    }
  }
  return indices;
}

TEST(ImageKit, DiffusionFollowsFloydSteinberg) {
  std::uint32_t seed = 3;
  for (int colours : {2, 8, 27, 64}) {
    SCOPED_TRACE(colours);
    Kit::cImage image;
    ASSERT_TRUE(image.Create(31, 17, 24));
    for (int y = 0; y < 17; ++y)
      for (int x = 0; x < 31; ++x)
        for (int c = 0; c < 3; ++c) image.Row(y)[3 * x + c] = std::uint8_t(x * 8 + y * c * 5 + int(Noise(seed) % 24));
    Kit::cImage reduced = image;
    // Bits are chosen to hold the colour count: 1 for 2 colours, 3 for 8, and 6 for 27 and 64. The
    // palette that results is handed to the reference, so only the diffusion itself is compared.
    ASSERT_TRUE(reduced.DecreaseBpp(colours == 2 ? 1 : colours <= 8 ? 3 : 6, true, nullptr, colours));
    const auto expected = ReferenceDiffusion(image, reduced.palette);
    std::vector<int> actual;
    for (int line = 0; line < 17; ++line)
      for (int x = 0; x < 31; ++x) actual.push_back(reduced.IndexAt(reduced.Row(16 - line), x));
    EXPECT_EQ(actual, expected);
  }
}

// The fixed palettes: black and white for 1 bit, a grey ramp below 8 colours, a cube.
TEST(ImageKit, FixedPalettes) {
  Kit::cImage image;
  ASSERT_TRUE(image.Create(2, 2, 24));
  Kit::cImage one = image;
  // All three reductions ask for 256 colours, so the bit count is what limits the palette. The
  // pixels do not matter here.
  ASSERT_TRUE(one.DecreaseBpp(1, false, nullptr, 256));
  EXPECT_EQ(one.bpp, 1);
  EXPECT_EQ(one.palette, (std::vector<std::uint32_t>{0x000000, 0xFFFFFF}));
  Kit::cImage four = image;
  ASSERT_TRUE(four.DecreaseBpp(2, false, nullptr, 256));
  EXPECT_EQ(four.bpp, 4);
  // Four greys are 255 / 3 = 85 = 0x55 apart. They are stored at 4 bits per pixel although 2 were
  // asked for.
  EXPECT_EQ(four.palette, (std::vector<std::uint32_t>{0x000000, 0x555555, 0xAAAAAA, 0xFFFFFF}));
  Kit::cImage cube = image;
  ASSERT_TRUE(cube.DecreaseBpp(8, false, nullptr, 256));
  ASSERT_EQ(cube.palette.size(), 256u);
  // Blue varies fastest, so entry 1 is one step of blue. Six levels per channel make 216 colours,
  // ending in white at 215, and the rest of the 256 entries are black.
  EXPECT_EQ(cube.palette[1], 0x000033u);  // 6 levels: 0, 51, ..., 255
  EXPECT_EQ(cube.palette[215], 0xFFFFFFu);
  EXPECT_EQ(cube.palette[216], 0u);
}

// Header reads answer what a full decode gives; a picture over the limit is refused by
// both before any pixels are made.
TEST(ImageKit, HeaderReadsAndTheDecodeLimit) {
  Kit::cImage gifImage;
  ASSERT_TRUE(gifImage.Create(30, 20, 8));
  gifImage.palette = {0, 0xFFFFFF};
  gifImage.transparentIndex = 1;
  std::vector<std::uint8_t> gif;
  ASSERT_TRUE(gifImage.Encode(Kit::kFormatGif, gif));
  struct Case {
    int format;
    std::vector<std::uint8_t> bytes;
    bool alpha;
  } cases[] = {
      {Kit::kFormatPng, EncodeWithKit(Varied(30, 20, true), Kit::kFormatPng), true},
      {Kit::kFormatPng, EncodeWithKit(Varied(30, 20, false), Kit::kFormatPng), false},
      {Kit::kFormatTif, EncodeWithKit(Varied(30, 20, true), Kit::kFormatTif), true},
      {Kit::kFormatTif, EncodeWithKit(Varied(30, 20, false), Kit::kFormatTif), false},
      {Kit::kFormatJp2, EncodeWithKit(Varied(30, 20, true), Kit::kFormatJp2), true},
      {Kit::kFormatJpc, EncodeWithKit(Varied(30, 20, false), Kit::kFormatJpc), false},
      {Kit::kFormatGif, gif, false},
  };
  // The limit is static and shared with the other tests. It is lowered inside the loop and put
  // back at the end of each pass, before the next case needs a successful decode.
  const std::uint64_t saved = cPictureFile::decodeByteLimit;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    Kit::cImage image;
    Kit::cImageInfo info;
    ASSERT_TRUE(image.ReadInfo(c.bytes.data(), c.bytes.size(), c.format, info));
    // Reading the header fills only the info structure and leaves the image without pixels.
    EXPECT_FALSE(image.IsValid());
    EXPECT_EQ(info.width, 30);
    EXPECT_EQ(info.height, 20);
    EXPECT_EQ(info.hasAlpha, c.alpha);
    ASSERT_TRUE(image.Decode(c.bytes.data(), c.bytes.size(), c.format));
    EXPECT_EQ(image.HasAlpha(), c.alpha);
    // One byte under 30 * 20 * 4 = 2400. The 24-bit and GIF cases would need less at their own
    // depth and are refused all the same, so the size is counted at four bytes per pixel.
    cPictureFile::decodeByteLimit = 30 * 20 * 4 - 1;
    EXPECT_FALSE(image.ReadInfo(c.bytes.data(), c.bytes.size(), c.format, info));
    EXPECT_EQ(image.error, PictureError::TooLarge);
    EXPECT_FALSE(image.Decode(c.bytes.data(), c.bytes.size(), c.format));
    EXPECT_EQ(image.error, PictureError::TooLarge);
    // The same object held a decoded picture just before, so this also shows that a refused decode
    // does not leave the old one in place.
    EXPECT_FALSE(image.IsValid());
    cPictureFile::decodeByteLimit = saved;
  }
}

// Sides in the header of 40000 or 32767 x 32767 are refused at once, not allocated.
TEST(ImageKit, HostileHeadersAreRefused) {
  auto png = EncodeWithKit(Varied(4, 4, false), Kit::kFormatPng);
  auto gif = [] {
    Kit::cImage i;
    i.Create(4, 4, 8);
    i.palette = {0, 0xFFFFFF};
    std::vector<std::uint8_t> out;
    i.Encode(Kit::kFormatGif, out);
    return out;
  }();
  auto j2k = EncodeWithKit(Varied(4, 4, false), Kit::kFormatJpc);
  // At four bytes per pixel a side of 32767 needs 4294705156 bytes, just under 2^32, so this size
  // is caught by the limit and not by a 32-bit overflow.
  for (std::uint32_t side : {40000u, 32767u}) {
    SCOPED_TRACE(side);
    // PNG: IHDR width and height, big-endian, then a new CRC.
    for (int i = 0; i < 4; ++i) png[16 + i] = png[20 + i] = std::uint8_t(side >> (24 - 8 * i));
    // The checksum covers the 4 type bytes and 13 data bytes from offset 12. Left stale, it could
    // get the file refused as damaged before its size is looked at.
    const uLong crc = crc32(0, png.data() + 12, 17);
    for (int i = 0; i < 4; ++i) png[29 + i] = std::uint8_t(crc >> (24 - 8 * i));
    // GIF: screen and image descriptor sizes (16 bits: 32767 at most).
    const std::uint16_t g = std::uint16_t(std::min(side, 65535u));
    gif[6] = gif[8] = std::uint8_t(g);
    gif[7] = gif[9] = std::uint8_t(g >> 8);
    // The search starts after the 13 header bytes and the 6 bytes of the two-entry colour table,
    // so a colour byte cannot be taken for the descriptor. Width and height lie 5 and 7 bytes into
    // it.
    const std::size_t descriptor = std::size_t(std::find(gif.begin() + 13 + 6, gif.end(), 0x2C) - gif.begin());
    ASSERT_LT(descriptor + 9, gif.size());
    gif[descriptor + 5] = gif[descriptor + 7] = std::uint8_t(g);
    gif[descriptor + 6] = gif[descriptor + 8] = std::uint8_t(g >> 8);
    // Codestream: SIZ's Xsiz and Ysiz, and the tile's size with them (one tile).
    for (int i = 0; i < 4; ++i)
      j2k[8 + i] = j2k[12 + i] = j2k[24 + i] = j2k[28 + i] = std::uint8_t(side >> (24 - 8 * i));
    // The three buffers are patched in place again on the second pass. That works because the same
    // fields are fully rewritten for each side.
    for (auto [format, bytes] : {std::pair{int(Kit::kFormatPng), &png}, std::pair{int(Kit::kFormatGif), &gif},
                                 std::pair{int(Kit::kFormatJpc), &j2k}}) {
      Kit::cImage image;
      EXPECT_FALSE(image.Decode(bytes->data(), bytes->size(), format)) << format;
      EXPECT_EQ(image.error, PictureError::TooLarge) << format;
    }
  }
}

// OpenJPEG sets up every tile and component while reading the header: many components
// or tiny tiles are refused before it runs.
TEST(ImageKit, Jpeg2000HeadersWithManyPartsAreRefused) {
  const auto original = EncodeWithKit(Varied(64, 64, false), Kit::kFormatJpc);
  // Returns a changed copy, so the cases do not add up and the original stays good for the final
  // check. Bytes are written highest first: the value 5 in two bytes becomes 0, 5.
  auto patch = [&](std::size_t at, std::uint32_t value, int bytes) {
    auto copy = original;
    for (int i = 0; i < bytes; ++i) copy[at + std::size_t(i)] = std::uint8_t(value >> (8 * (bytes - 1 - i)));
    return copy;
  };
  const std::vector<std::uint8_t> cases[] = {
      patch(40, 5, 2),      // Csiz: five components
      patch(40, 16384, 2),  // the most a header can name
      patch(24, 1, 4),      // XTsiz 1: a tile per column
  };
  for (const auto& bytes : cases) {
    Kit::cImage image;
    EXPECT_FALSE(image.Decode(bytes.data(), bytes.size(), Kit::kFormatJpc));
    EXPECT_EQ(image.error, PictureError::Unsupported);
  }
  Kit::cImage image;
  // The untouched stream decodes, so the refusals above come from the patched fields alone. The
  // picture's sides were not changed, which is why the error there is Unsupported and not
  // TooLarge.
  EXPECT_TRUE(image.Decode(original.data(), original.size(), Kit::kFormatJpc));
}

// A text chunk whose length claims 1.6 GB is skipped, not allocated: the file just ends,
// and says so (not a lack of memory).
TEST(ImageKit, PngChunkLengthsAreNotAllocated) {
  auto png = EncodeWithKit(Varied(4, 4, false), Kit::kFormatPng);
  // The length 0x60000000 is 1610612736, but only three data bytes are given. What follows in the
  // file then counts as the chunk's data, and the reader runs out while skipping it.
  const std::uint8_t chunk[] = {0x60, 0, 0, 0, 't', 'E', 'X', 't', 'a', 'b', 'c'};
  // Offset 33 is the 8-byte signature plus IHDR's 25 bytes: length, type, 13 of data and the
  // checksum.
  png.insert(png.begin() + 33, std::begin(chunk), std::end(chunk));  // after IHDR
  Kit::cImage image;
  EXPECT_FALSE(image.Decode(png.data(), png.size(), Kit::kFormatPng));
  EXPECT_EQ(image.error, PictureError::CutShort);
}

// Data that ends before the last row fails the load; nothing half filled comes back.
TEST(ImageKit, CutFilesFail) {
  cPicture noisy;
  ASSERT_TRUE(noisy.Create32(64, 64));
  std::uint32_t seed = 9;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) noisy.SetPixel({x, y}, Noise(seed) | 0xFF000000u);
  Kit::cImage gifImage;
  ASSERT_TRUE(gifImage.CreateFromArray(noisy.pixels, 64, 64, 32, noisy.stride));
  // A GIF holds indexes, so the picture is reduced to 256 fixed colours first. The other formats
  // take the 32-bit picture directly.
  ASSERT_TRUE(gifImage.DecreaseBpp(8, false, nullptr, 256));
  std::vector<std::uint8_t> gif;
  ASSERT_TRUE(gifImage.Encode(Kit::kFormatGif, gif));
  for (int format : {Kit::kFormatPng, Kit::kFormatTif, Kit::kFormatJp2, Kit::kFormatJpc, Kit::kFormatGif}) {
    SCOPED_TRACE(format);
    const auto whole = format == Kit::kFormatGif ? gif : EncodeWithKit(noisy, format);
    for (double part : {0.6, 0.9}) {
      const std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + std::ptrdiff_t(double(whole.size()) * part));
      Kit::cImage image;
      EXPECT_FALSE(image.Decode(cut.data(), cut.size(), format));
      EXPECT_FALSE(image.IsValid());
      EXPECT_NE(image.error, PictureError::None);
    }
  }
}

TEST(ImageKit, UnsupportedFormatsAndPictures) {
  cScratchFolder folder;
  cPicture picture = Varied(4, 4, false);
  // PSD and the metafiles are read only; an icon is at most 256 on a side.
  const cPicture wide = Varied(257, 2, false);
  const std::pair<const char*, const cPicture*> saves[] = {
      {"a.psd", &picture}, {"a.emf", &picture}, {"wide.ico", &wide}};
  for (const auto& [name, source] : saves) {
    SCOPED_TRACE(name);
    const std::u16string path = U16Path(folder.Path() / name);
    // An existing file is put in place first. A refused save must leave these bytes unchanged and
    // no temporary file beside them.
    WriteBytes(folder.Path() / name, {1, 2, 3});
    cCxImageFile adapter;
    EXPECT_FALSE(adapter.Save(*source, path.c_str()));
    EXPECT_EQ(adapter.error, PictureError::Unsupported);
    EXPECT_EQ(ReadBytes(folder.Path() / name), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / (std::string(name) + ".tmp")));
  }
  // Three bytes are no file of any of the kit's own formats.
  for (const char* name : {"a.ico", "a.pcx", "a.wbmp", "a.pnm", "a.ras", "a.pgx", "a.psd", "a.ska"}) {
    SCOPED_TRACE(name);
    WriteBytes(folder.Path() / name, {1, 2, 3});
    cCxImageFile adapter;
    // Loading into the same picture is harmless here, because the saves that used it as their
    // source are finished.
    EXPECT_FALSE(adapter.Load(picture, U16Path(folder.Path() / name).c_str()));
    EXPECT_EQ(adapter.error, PictureError::BadFormat);
  }
  // A 16-bit picture is not one the kit takes; the old file stays.
  const std::u16string path = U16Path(folder.Path() / "keep.png");
  WriteBytes(folder.Path() / "keep.png", {9, 9, 9});
  cPicture rgb16;
  ASSERT_TRUE(rgb16.Create(4, 4, Painter::Rgb16));
  cCxImageFile adapter;
  EXPECT_FALSE(adapter.Save(rgb16, path.c_str()));
  EXPECT_EQ(ReadBytes(folder.Path() / "keep.png"), (std::vector<std::uint8_t>{9, 9, 9}));
}

}  // namespace
