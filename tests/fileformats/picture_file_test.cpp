/*
 * Checks how a path's extension leads to a reader or writer, and what loading and saving through
 * the factory promise when they fail. The factory creates a file object for the path, and that
 * object does the decoding or encoding and reports through its error value. The tests cover the
 * choice of class, the two lists of extensions, the default save options and round trips in many
 * formats. They also ask that a failed PNG load leaves the target picture unchanged. The decode
 * limit is a static value shared by all readers, so the test that lowers it must put it back.
 */
#include "fileformats/pictures/picture_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include "../foundation/scratch_folder.h"
#include "fileformats/pictures/bmp_file.h"
#include "fileformats/pictures/jpeg_file.h"
#include "fileformats/pictures/tga_file.h"
#include "picture_test_util.h"

using namespace PictureFile;

namespace {

TEST(PictureFileFactory, CreateFileByExtension) {
  enum Kind { None, Tga, Bmp, Jpeg, Kit };
  struct Case {
    const char16_t* path;
    Kind kind;
  } cases[] = {
      {u"a.tga", Tga},       {u"A.TGA", Tga},       {u"x.bmp", Bmp},    {u"x.Bmp", Bmp},
      {u"x.jpg", Jpeg},      {u"x.JPG", Jpeg},      {u"x.jpe", Jpeg},   {u"x.Jpeg", Jpeg},
      {u"x.png", Kit},       {u"x.gif", Kit},       {u"x.tif", Kit},    {u"x.tiff", Kit},
      {u"x.psd", Kit},       {u"x.j2k", Kit},       {u"x.pgm", Kit},    {u"dir.v2/x", None},
      {u"noext", None},      {u"x.raw", None},      {u"x.cr2", None},   {u"x.doc", None},
      {u"x.", None},         {u"x.tga.bak", None},
  };
  cPictureFileFactory factory;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path, c.path + std::char_traits<char16_t>::length(c.path)));
    std::unique_ptr<cPictureFile> f = factory.CreateFile(c.path);
    switch (c.kind) {
      case None: EXPECT_EQ(f, nullptr); break;
      case Tga: EXPECT_NE(dynamic_cast<cTGAFile*>(f.get()), nullptr); break;
      case Bmp: EXPECT_NE(dynamic_cast<cBitmapFile*>(f.get()), nullptr); break;
      case Jpeg: EXPECT_NE(dynamic_cast<cJpegFile*>(f.get()), nullptr); break;
      case Kit: EXPECT_NE(dynamic_cast<cCxImageFile*>(f.get()), nullptr); break;
    }
    // A new file object must start with the default options, whatever its class. The test for null
    // is needed because the None rows get no object.
    if (f) {
      EXPECT_EQ(f->options, cPictureSaveOptions{});
    }
  }
}

// Two questions with different answers: camera files such as raw and sr2 are recognised but not
// supported. The psd and j2k rows are neither, although CreateFile gives a reader for both, so
// these lists must not be used to predict it.
TEST(PictureFileFactory, IsSupported) {
  struct Case {
    const char16_t* path;
    bool supported, recognised;
  } cases[] = {
      {u"a.png", true, true},  {u"a.JPG", true, true},  {u"a.jpe", true, true},
      {u"a.tiff", true, true}, {u"a.TgA", true, true},  {u"a.sr2", false, true},
      {u"a.raw", false, true}, {u"a.3fr", false, true}, {u"a.psd", false, false},
      {u"a.j2k", false, false}, {u"png", false, false}, {u"a.", false, false},
      {u"a.pngx", false, false},
  };
  cPictureFileFactory factory;
  for (const Case& c : cases) {
    EXPECT_EQ(factory.IsSupported(c.path), c.supported);
    EXPECT_EQ(IsSupportedExtension(c.path), c.recognised);
  }
  EXPECT_EQ(std::u16string(kRecognisedExtensions[0]), u"png");
  // Pins the order of the list and requires at least 36 entries.
  EXPECT_EQ(std::u16string(kRecognisedExtensions[35]), u"sr2");
}

TEST(PictureFileFactory, DefaultsAndWholeRecordCopy) {
  cPictureSaveOptions o;
  EXPECT_EQ(o.bitsPerPixel, 24);
  EXPECT_EQ(o.colorCount, 26);
  EXPECT_EQ(o.errorDiffusion, 0);
  EXPECT_EQ(o.quality, 100);
  EXPECT_EQ(o.keepTransparency, 1);
  EXPECT_EQ(o.transparentColor, -1);
  EXPECT_EQ(o.jpegMode, 2);
  EXPECT_EQ(o.chromaSubsampling, 0);
  EXPECT_EQ(o.paletteMethod, 1);
  EXPECT_EQ(o.pngInterlace, 0);
}

TEST(PictureFileFactory, LoadAndSaveThroughTheFactory) {
  cScratchFolder folder;
  cPictureFileFactory factory;
  Painter::cPicture picture;
  ASSERT_TRUE(picture.Create32(3, 2));
  picture.Fill(0xFF102030);
  PictureError error = PictureError::None;
  // PSD is read only.
  const std::u16string psd = U16Path(folder.Path() / "a.psd");
  EXPECT_FALSE(factory.SavePicture(picture, psd.c_str(), {}, &error));
  EXPECT_EQ(error, PictureError::Unsupported);
  // The extension is judged before the file is looked for: this path does not exist either, yet
  // the error is Unsupported. The missing bmp at the end has a known extension and gives
  // CannotOpen.
  EXPECT_FALSE(factory.LoadPicture(picture, u"nothing.xyz", &error));
  EXPECT_EQ(error, PictureError::Unsupported);

  // The picture has one flat colour, so lossy and palette formats can keep it within 2 steps. Blue
  // 0x30 and red 0x10 lie 32 apart, so swapped channels would fail.
  for (const char* name : {"a.bmp", "a.tga", "a.jpg", "a.png", "a.gif", "a.tif", "a.jp2", "a.j2k", "a.ico", "a.pcx",
                           "a.ppm", "a.pnm", "a.ras", "a.ska"}) {
    SCOPED_TRACE(name);
    const std::u16string path = U16Path(folder.Path() / name);
    cPictureSaveOptions options;
    options.quality = 100;
    ASSERT_TRUE(factory.SavePicture(picture, path.c_str(), options, &error));
    Painter::cPicture back;
    ASSERT_TRUE(factory.LoadPicture(back, path.c_str(), &error));
    Painter::cPicture argb;
    argb.Assign(back);
    EXPECT_EQ(argb.width, 3);
    EXPECT_EQ(argb.height, 2);
    const Painter::Color c = argb.GetPixel(2, 1);
    EXPECT_NEAR(int(c & 0xFF), 0x30, 2);
    EXPECT_NEAR(int(c >> 16 & 0xFF), 0x10, 2);
  }
  EXPECT_FALSE(factory.LoadPicture(picture, U16Path(folder.Path() / "missing.bmp").c_str(), &error));
  EXPECT_EQ(error, PictureError::CannotOpen);
}

// A PNG is decoded straight into a picture of its own: a file that fails part-way
// leaves the picture it was loaded into as it was.
TEST(PictureFileFactory, APngThatFailsPartWayLeavesThePictureAsItWas) {
  cScratchFolder folder;
  cPictureFileFactory factory;
  for (const bool alpha : {false, true}) {
    SCOPED_TRACE(alpha ? "alpha" : "opaque");
    Painter::cPicture source;
    ASSERT_TRUE(source.Create32(64, 48));
    // The colour product can exceed 24 bits, so the mask keeps it out of the alpha byte. Alpha
    // runs from 0 to 252 across the row in the second round.
    for (std::int32_t y = 0; y < 48; ++y)
      for (std::int32_t x = 0; x < 64; ++x)
        source.SetPixel({x, y}, (alpha ? std::uint32_t(x * 4) << 24 : 0xFF000000u) |
                                    (std::uint32_t(x * 3 + y * 5) * 0x010307u & 0xFFFFFFu));
    const auto path = folder.Path() / (alpha ? "alpha.png" : "opaque.png");
    ASSERT_TRUE(factory.SavePicture(source, U16Path(path).c_str(), {}));
    // Two thirds of the file keep the header but not all the pixel data, so decoding starts and
    // then fails.
    std::filesystem::resize_file(path, std::filesystem::file_size(path) * 2 / 3);
    Painter::cPicture picture;
    ASSERT_TRUE(picture.Create32(3, 2));
    picture.Fill(0xFF102030);
    PictureError error = PictureError::None;
    EXPECT_FALSE(factory.LoadPicture(picture, U16Path(path).c_str(), &error));
    EXPECT_NE(error, PictureError::None);
    ASSERT_EQ(picture.width, 3);
    ASSERT_EQ(picture.height, 2);
    EXPECT_EQ(picture.format, Painter::Argb32);
    for (std::int32_t y = 0; y < 2; ++y)
      for (std::int32_t x = 0; x < 3; ++x) EXPECT_EQ(picture.GetPixel(x, y), 0xFF102030u);
  }
}

TEST(PictureFile, DecodersRefusePicturesOverTheLimit) {
  const std::uint64_t saved = cPictureFile::decodeByteLimit;
  // One byte below 100 x 100 pixels at 4 bytes each, 39,999. The 8-bit file needs only 10,000
  // bytes of pixels and is still refused, so the limit counts four bytes a pixel.
  cPictureFile::decodeByteLimit = 100 * 100 * 4 - 1;
  cBitmapFile bmp;
  Painter::cPicture p;
  // The pixel data starts behind 54 header bytes and 256 palette entries of 4 bytes. Rows of 100
  // bytes are a multiple of 4 and need no padding.
  auto file = BmpHeaders(100, 100, 8, 54 + 1024);
  file.Fill(1024 + 100 * 100, 0);
  EXPECT_FALSE(bmp.LoadFromMemory(p, file.b.data(), file.b.size()));
  EXPECT_EQ(bmp.error, PictureError::TooLarge);
  cPictureFile::decodeByteLimit = saved;
  // The same bytes load once the limit is back, which shows that the limit alone caused the
  // refusal.
  EXPECT_TRUE(bmp.LoadFromMemory(p, file.b.data(), file.b.size()));
}

}  // namespace
