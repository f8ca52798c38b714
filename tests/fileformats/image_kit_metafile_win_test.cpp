#include <windows.h>
#undef CreateFile  // the factory's CreateFile, not the Win32 macro

#include <gtest/gtest.h>

#include "../foundation/scratch_folder.h"
#include "fileformats/pictures/picture_file.h"
#include "picture_test_util.h"

namespace {

// An EMF recorded here with a filled rectangle loads with that colour where it was
// drawn and white around it; the header read gives the same size; saving is refused.
TEST(ImageKitMetafile, RecordedEmfPlaysBack) {
  cScratchFolder folder;
  const std::u16string path = U16Path(folder.Path() / "r.emf");
  // A 120 x 90 pixel frame at 96 dpi, in hundredths of a millimetre.
  const RECT frame = {0, 0, 120 * 2540 / 96, 90 * 2540 / 96};
  HDC reference = GetDC(nullptr);
  const int dpiX = GetDeviceCaps(reference, LOGPIXELSX), dpiY = GetDeviceCaps(reference, LOGPIXELSY);
  ReleaseDC(nullptr, reference);
  HDC dc = CreateEnhMetaFileW(nullptr, reinterpret_cast<const wchar_t*>(path.c_str()), &frame, nullptr);
  ASSERT_NE(dc, nullptr);
  // The rectangle (30, 20)-(90, 70) of the frame in the reference device's pixels.
  const RECT box = {MulDiv(30, dpiX, 96), MulDiv(20, dpiY, 96), MulDiv(90, dpiX, 96), MulDiv(70, dpiY, 96)};
  HBRUSH brush = CreateSolidBrush(RGB(200, 30, 60));
  FillRect(dc, &box, brush);
  DeleteObject(brush);
  HENHMETAFILE emf = CloseEnhMetaFile(dc);
  ASSERT_NE(emf, nullptr);
  DeleteEnhMetaFile(emf);

  PictureFile::cPictureFileFactory factory;
  auto file = factory.CreateFile(path.c_str());
  ASSERT_NE(dynamic_cast<PictureFile::cCxImageFile*>(file.get()), nullptr);
  Painter::cPicture picture;
  ASSERT_TRUE(file->Load(picture, path.c_str())) << PictureFile::PictureErrorText(file->error);
  EXPECT_EQ(picture.format, Painter::Rgb24);
  EXPECT_NEAR(picture.width, 120, 1);
  EXPECT_NEAR(picture.height, 90, 1);
  auto colour = [&](int x, int y) {
    const std::uint8_t* p = picture.Row(y) + x * 3;
    return std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
  };
  EXPECT_EQ(colour(60, 45), 0xC81E3Cu);
  EXPECT_EQ(colour(35, 25), 0xC81E3Cu);
  EXPECT_EQ(colour(85, 65), 0xC81E3Cu);
  EXPECT_EQ(colour(5, 5), 0xFFFFFFu);
  EXPECT_EQ(colour(110, 80), 0xFFFFFFu);
  EXPECT_EQ(colour(25, 45), 0xFFFFFFu);

  PictureFile::cPictureInfo info;
  ASSERT_TRUE(file->GetInfo(info, path.c_str()));
  EXPECT_EQ(info.width, picture.width);
  EXPECT_EQ(info.height, picture.height);
  EXPECT_EQ(info.format, Painter::Rgb24);

  EXPECT_FALSE(file->Save(picture, path.c_str()));
  EXPECT_EQ(file->error, PictureFile::PictureError::Unsupported);

  // Bytes that are no metafile fail cleanly.
  WriteBytes(folder.Path() / "bad.wmf", {1, 0, 9, 0, 0, 3, 1, 2, 3});
  EXPECT_FALSE(file->Load(picture, U16Path(folder.Path() / "bad.wmf").c_str()));
}

}  // namespace
