// A batch run in the real program, as a user sets it up: a folder of pictures dropped on
// the batch list, the last row right-clicked, "Convert" chosen among the batch features,
// "png" chosen as the format, then Start. On the screen: the right-clicked row is the
// one previewed, and the status bar gives its place and size. The files on disk: opaque
// pictures are written as 24-bit RGB PNGs, a translucent one keeps its alpha, and every
// file holds the pixels of its source.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/screen_check_win.h"
#include "app/test_program_win.h"
#include "fileformats/pictures/picture_file.h"
#include "foundation/scratch_folder.h"
#include "raster/picture.h"
#include "resources/resource_ids.h"

namespace {

using TestProgram::Windows;

std::string Narrow(const std::u16string& s) { return std::string(s.begin(), s.end()); }

// Gradients with noise; alpha across the picture when translucent.
Painter::cPicture Photo(int w, int h, bool translucent) {
  Painter::cPicture p;
  p.Create32(w, h);
  std::uint32_t n = 12345;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      n = n * 1103515245u + 12345u;
      const std::uint32_t a = translucent ? std::uint32_t(30 + x * 220 / w) : 255;
      p.SetPixel({x, y}, a << 24 | ((x * 255 / w + (n >> 27)) & 255) << 16 | ((y * 255 / h + (n >> 22 & 31)) & 255) << 8 |
                             ((x + y) & 255));
    }
  return p;
}

Painter::cPicture Load32(const std::u16string& path) {
  Painter::cPicture loaded, argb;
  PictureFile::cPictureFileFactory().LoadPicture(loaded, path.c_str());
  argb.Assign(loaded);
  return argb;
}

TEST(BatchConvertProgram, ConvertingToPngWritesOpaquePicturesAsRgbWithTheirPixels) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  std::filesystem::create_directories(folder.Path() / "batch");
  PictureFile::cPictureFileFactory factory;
  PictureFile::cPictureSaveOptions options;
  options.quality = 90;
  // Sizes of their own, so the preview and the status bar tell the files apart.
  const struct {
    const char* name;
    bool translucent;
    int width, height;
  } sources[] = {{"a.jpg", false, 257, 131}, {"b.jpg", false, 150, 222}, {"c.png", true, 201, 170}};
  for (const auto& s : sources)
    ASSERT_TRUE(factory.SavePicture(Photo(s.width, s.height, s.translucent),
                                    Windows(folder.File(std::string("batch/") + s.name)).c_str(), options));
  // A right-click on the third row (rows of 16-18 pixels under a 17-pixel header), its
  // menu closed; the source view shot and the status read. Then the feature list's first
  // item, End and Up: "Convert"; the format list opened and "png" typed; then Start.
  const std::string script = "idle\npost " + std::to_string(ID_WINDOW_BATCH_PROCESS) + "\nidle\nbatchdrop " +
                             Narrow(Windows(folder.File("batch"))) + "\nidle\npump\nwait 300\naim id " +
                             std::to_string(IDC_FILE_LIST) + "\nmouse rclick 100 59\nwait 500\naim id 1\n" +
                             "shot source\ndump state\naim id " +
                             std::to_string(IDD_BATCH_FEATURE) + "\nmouse click 20 8\nwait 300\ntap 35\nwait 200\n" +
                             "tap 38\nwait 500\naim id " + std::to_string(IDC_FILE_FORMAT) +
                             "\nmouse click 20 8\nwait 300\ntap 80\ntap 13\nwait 300\npost " +
                             std::to_string(ID_BATCH_START) + "\nwait 4000\npump\naim main\nshot batch-converted\nquit\n";
  PROCESS_INFORMATION process;
  ASSERT_TRUE(TestProgram::Start(folder, script, u"", process));
  EXPECT_TRUE(TestProgram::WaitForEnd(process, 120000));
  const std::vector<std::string> log = ScreenCheck::Lines(cScratchFolder::ReadBytes(TestProgram::LogOf(folder)));
  {
    SCOPED_TRACE("right-click on the third row");
    EXPECT_EQ(ScreenCheck::LinesStarting(log, "mouse: menu of 9 items").size(), 1u) << "the row's menu showed";
    // The third row's file, as the list holds it.
    const std::vector<std::string> rows = ScreenCheck::LinesStarting(log, "batch-list");
    ASSERT_FALSE(rows.empty());
    const std::size_t open = rows[0].rfind('['), close = rows[0].rfind(']');
    ASSERT_NE(open, std::string::npos);
    const std::string third = rows[0].substr(open + 1, close - open - 1);
    int width = 0, height = 0;
    for (const auto& s : sources)
      if (third.size() >= std::string(s.name).size() && third.ends_with(s.name)) width = s.width, height = s.height;
    ASSERT_GT(width, 0) << third;
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    const std::vector<std::string> status = ScreenCheck::LinesStarting(log, "status mode 4");
    ASSERT_FALSE(status.empty());
    EXPECT_NE(status[0].find("=[3/3]"), std::string::npos) << status[0];
    EXPECT_NE(status[0].find("=[" + size + "]"), std::string::npos) << status[0];
    // The source view draws that picture at full size on its white: the drawn pixels'
    // bounds, inside the view's edge, are its width and height.
    const ScreenCheck::cShot shot = ScreenCheck::LoadShot(log, "source");
    ASSERT_TRUE(shot.loaded);
    int left = shot.Width(), top = shot.Height(), right = 0, bottom = 0;
    for (int y = 4; y < shot.Height() - 4; ++y)
      for (int x = 4; x < shot.Width() - 4; ++x)
        if (!ScreenCheck::Near(shot.At(x, y), 0xFFFFFF, 8)) {
          left = std::min(left, x), top = std::min(top, y);
          right = std::max(right, x + 1), bottom = std::max(bottom, y + 1);
        }
    EXPECT_EQ(std::to_string(right - left) + "x" + std::to_string(bottom - top), size);
  }
  for (const auto& s : sources) {
    SCOPED_TRACE(s.name);
    const std::string stem = std::filesystem::path(s.name).stem().string();
    const std::u16string written = folder.File("batch/New/" + stem + ".png");
    const std::string bytes = cScratchFolder::ReadBytes(written);
    ASSERT_GT(bytes.size(), 25u) << "no PNG written";
    // IHDR's colour type: 2 RGB, 6 RGBA.
    EXPECT_EQ(int(std::uint8_t(bytes[25])), s.translucent ? 6 : 2);
    const Painter::cPicture expected = Load32(folder.File(std::string("batch/") + s.name));
    const Painter::cPicture got = Load32(written);
    ASSERT_EQ(got.width, expected.width);
    ASSERT_EQ(got.height, expected.height);
    int wrong = 0;
    for (int y = 0; y < got.height; ++y)
      for (int x = 0; x < got.width; ++x) wrong += got.GetPixel(x, y) != expected.GetPixel(x, y);
    EXPECT_EQ(wrong, 0);
  }
}

// "gif" chosen as the format: the file is written as the program's GIF options say (by
// default 256 colours), as a saved document is, and not reduced to a fixed 26 colours.
// The source is a smooth gradient of thousands of colours, so the palette fills up.
TEST(BatchConvertProgram, ConvertingToGifFollowsTheGifOptions) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  std::filesystem::create_directories(folder.Path() / "batch");
  Painter::cPicture gradient;
  ASSERT_TRUE(gradient.Create32(256, 128));
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 256; ++x) gradient.SetPixel({x, y}, 0xFF000000u | std::uint32_t(x) << 16 | std::uint32_t(y * 2) << 8 | 0x60u);
  PictureFile::cPictureFileFactory factory;
  PictureFile::cPictureSaveOptions options;
  ASSERT_TRUE(factory.SavePicture(gradient, Windows(folder.File("batch/g.png")).c_str(), options));
  // "Convert" as the second-last feature; the format list opened and "gif" typed.
  const std::string script = "idle\npost " + std::to_string(ID_WINDOW_BATCH_PROCESS) + "\nidle\nbatchdrop " +
                             Narrow(Windows(folder.File("batch"))) + "\nidle\npump\nwait 300\naim id " +
                             std::to_string(IDD_BATCH_FEATURE) + "\nmouse click 20 8\nwait 300\ntap 35\nwait 200\n" +
                             "tap 38\nwait 500\naim id " + std::to_string(IDC_FILE_FORMAT) +
                             "\nmouse click 20 8\nwait 300\ntap 71\ntap 13\nwait 300\npost " +
                             std::to_string(ID_BATCH_START) + "\nwait 3000\npump\nquit\n";
  PROCESS_INFORMATION process;
  ASSERT_TRUE(TestProgram::Start(folder, script, u"", process));
  EXPECT_TRUE(TestProgram::WaitForEnd(process, 120000));
  const std::u16string written = folder.File("batch/New/g.gif");
  const std::string bytes = cScratchFolder::ReadBytes(written);
  ASSERT_GT(bytes.size(), 13u) << "no GIF written";
  ASSERT_EQ(bytes.substr(0, 3), "GIF");
  // The colour table the file declares: global (screen descriptor) or the image's own.
  int entries = 0;
  const std::uint8_t screen = std::uint8_t(bytes[10]);
  std::size_t at = 13;
  if (screen & 0x80) {
    entries = 2 << (screen & 7);
    at += std::size_t(3 * entries);
  }
  while (at < bytes.size() && std::uint8_t(bytes[at]) == 0x21) {  // extensions before the image
    at += 2;
    while (at < bytes.size() && bytes[at] != 0) at += std::size_t(std::uint8_t(bytes[at])) + 1;
    ++at;
  }
  if (at + 9 < bytes.size() && bytes[at] == 0x2C && (std::uint8_t(bytes[at + 9]) & 0x80))
    entries = 2 << (std::uint8_t(bytes[at + 9]) & 7);
  EXPECT_EQ(entries, 256);
  const Painter::cPicture got = Load32(written);
  ASSERT_EQ(got.width, 256);
  ASSERT_EQ(got.height, 128);
  std::vector<std::uint32_t> colours;
  for (int y = 0; y < got.height; ++y)
    for (int x = 0; x < got.width; ++x) colours.push_back(got.GetPixel(x, y) & 0xFFFFFFu);
  std::sort(colours.begin(), colours.end());
  const auto distinct = std::unique(colours.begin(), colours.end()) - colours.begin();
  EXPECT_GT(distinct, 128) << "colours in the written GIF";
}

}  // namespace
