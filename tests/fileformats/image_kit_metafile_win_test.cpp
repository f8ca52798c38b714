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

// A placeable WMF: its bounding box of 1000 x 750 units at 1000 units an inch plays at
// 96 x 72 pixels, the drawing scaled into it.
TEST(ImageKitMetafile, PlaceableWmfPlaysAtItsBoundingBox) {
  HDC dc = CreateMetaFileW(nullptr);
  ASSERT_NE(dc, nullptr);
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowOrgEx(dc, 0, 0, nullptr);
  SetWindowExtEx(dc, 1000, 750, nullptr);
  HBRUSH brush = CreateSolidBrush(RGB(20, 140, 220));
  HGDIOBJ old = SelectObject(dc, brush);
  SelectObject(dc, GetStockObject(NULL_PEN));
  Rectangle(dc, 100, 100, 500, 400);
  SelectObject(dc, old);
  DeleteObject(brush);
  HMETAFILE wmf = CloseMetaFile(dc);
  ASSERT_NE(wmf, nullptr);
  const UINT size = GetMetaFileBitsEx(wmf, 0, nullptr);
  std::vector<std::uint8_t> body(size);
  ASSERT_EQ(GetMetaFileBitsEx(wmf, size, body.data()), size);
  DeleteMetaFile(wmf);

  cLeBytes file;
  file.U32(0x9AC6CDD7).U16(0).U16(0).U16(0).U16(1000).U16(750).U16(1000).U32(0);
  std::uint16_t checksum = 0;
  for (std::size_t i = 0; i < 20; i += 2) checksum ^= std::uint16_t(file.b[i] | file.b[i + 1] << 8);
  file.U16(checksum);
  file.b.insert(file.b.end(), body.begin(), body.end());
  cScratchFolder folder;
  WriteBytes(folder.Path() / "p.wmf", file.b);

  PictureFile::cCxImageFile adapter;
  Painter::cPicture picture;
  ASSERT_TRUE(adapter.Load(picture, U16Path(folder.Path() / "p.wmf").c_str()))
      << PictureFile::PictureErrorText(adapter.error);
  EXPECT_EQ(picture.width, 96);
  EXPECT_EQ(picture.height, 72);
  auto colour = [&](int x, int y) {
    const std::uint8_t* p = picture.Row(y) + x * 3;
    return std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
  };
  EXPECT_EQ(colour(30, 25), 0x148CDCu);
  EXPECT_EQ(colour(45, 36), 0x148CDCu);
  EXPECT_EQ(colour(80, 60), 0xFFFFFFu);
  EXPECT_EQ(colour(3, 3), 0xFFFFFFu);
}

}  // namespace
