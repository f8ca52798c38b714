// A batch run in the real program, as a user sets it up: a folder of pictures dropped on
// the batch list, "Convert" chosen among the batch features, "png" chosen as the format,
// then Start. The files on disk: opaque pictures are written as 24-bit RGB PNGs, a
// translucent one keeps its alpha, and every file holds the pixels of its source.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <string>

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
  const struct {
    const char* name;
    bool translucent;
  } sources[] = {{"a.jpg", false}, {"b.jpg", false}, {"c.png", true}};
  for (const auto& s : sources)
    ASSERT_TRUE(factory.SavePicture(Photo(257, 131, s.translucent),
                                    Windows(folder.File(std::string("batch/") + s.name)).c_str(), options));
  // The feature list's first item, then End and Up: "Convert"; the format list opened and
  // "png" typed; then Start.
  const std::string script = "idle\npost " + std::to_string(ID_WINDOW_BATCH_PROCESS) + "\nidle\nbatchdrop " +
                             Narrow(Windows(folder.File("batch"))) + "\nidle\npump\naim id " +
                             std::to_string(IDD_BATCH_FEATURE) + "\nmouse click 20 8\nwait 300\ntap 35\nwait 200\n" +
                             "tap 38\nwait 500\naim id " + std::to_string(IDC_FILE_FORMAT) +
                             "\nmouse click 20 8\nwait 300\ntap 80\ntap 13\nwait 300\npost " +
                             std::to_string(ID_BATCH_START) + "\nwait 4000\npump\naim main\nshot batch-converted\nquit\n";
  PROCESS_INFORMATION process;
  ASSERT_TRUE(TestProgram::Start(folder, script, u"", process));
  EXPECT_TRUE(TestProgram::WaitForEnd(process, 120000));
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

}  // namespace
