// The browse window's thumbnails of a folder as a camera and the program leave it: a
// photo the program saved with its default options (progressive), a baseline one, and a
// 16000 x 12000 PNG whose decode would take far more than a thumbnail may.
#include <gtest/gtest.h>

#include <windows.h>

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

std::u16string SavePicture(const cScratchFolder& folder, const char* name, std::int32_t w, std::int32_t h,
                           std::uint32_t colour, const PictureFile::cPictureSaveOptions& options) {
  const std::u16string path = Windows(folder.File(name));
  Painter::cPicture picture;
  if (!picture.Create32(w, h)) return u"";
  picture.Fill(colour);
  PictureFile::cPictureFileFactory factory;
  return factory.SavePicture(picture, path.c_str(), options) ? path : u"";
}

// The tiles of the thumbnail view: the progressive photo and the baseline one show their
// pictures (a several-scan JPEG is decoded within the list's budget like any other), and so
// does the huge PNG, fitted as its rows stream: the program grows by far less than that
// PNG's decode.
TEST(BrowseThumbnailRoad, ProgressivePhotosAndAHugePngShowTheirPicturesWithinTheBudget) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  folder.Write("pics/keep.txt", "");
  const PictureFile::cPictureSaveOptions defaults;
  ASSERT_EQ(defaults.jpegMode, 2) << "the default save is no longer progressive";
  const std::u16string progressive = SavePicture(folder, "pics/saved.jpg", 1200, 800, 0xFFC04080u, defaults);
  PictureFile::cPictureSaveOptions baseline;
  baseline.quality = 90;
  baseline.jpegMode = 0;
  const std::u16string camera = SavePicture(folder, "pics/camera.jpg", 1200, 800, 0xFF4080C0u, baseline);
  const std::u16string huge = SavePicture(folder, "pics/huge.png", 16000, 12000, 0xFF20A040u, baseline);
  ASSERT_FALSE(progressive.empty());
  ASSERT_FALSE(camera.empty());
  ASSERT_FALSE(huge.empty());
  // Thumbnails come in on the workers while the window handles its messages.
  std::string script = "idle\nwait 500\nclock start\npost " + std::to_string(ID_WINDOW_BROWSE) + "\nidle\nlistfocus " +
                       Narrow(camera) + "\npost " + std::to_string(ID_BROWSE_VIEW_THUMBNAIL) + "\nidle\n";
  for (int look = 0; look < 4; ++look)
    script += "pump\nwait 3000\npump\naim id " + std::to_string(IDC_FILE_LIST) + "\nshot list-" + std::to_string(look) + "\n";
  script += "clock thumbnails\n";
  const std::vector<std::string> log = TestProgram::RunToFinalShot(folder, script, u"", 240);
  const std::vector<TestProgram::cClock> clocks = TestProgram::Clocks(log);
  ASSERT_EQ(clocks.size(), 2u) << ::testing::PrintToString(log);
  RecordProperty("thumbnails_peak_mb", std::to_string(clocks[1].peakMB));
  // The PNG decoded whole takes 768 MB, and as much again for its copy.
  EXPECT_LT(clocks[1].peakMB - clocks[0].workingSetMB, 384)
      << clocks[0].workingSetMB << " MB at the start, peak " << clocks[1].peakMB << " MB";
  // Blocks of 30 x 20 pixels of one colour.
  auto blocks = [](const ScreenCheck::cShot& shot, std::uint32_t rgb) {
    int found = 0;
    for (int y = 0; y + 20 <= shot.Height(); y += 10)
      for (int x = 0; x + 30 <= shot.Width(); x += 15)
        if (ScreenCheck::CountUnlike(shot, {x, y, x + 30, y + 20}, rgb, 6) == 0) ++found;
    return found;
  };
  // A loaded machine thumbnails slower: the list is looked at four times, 3 to 12 s on.
  bool all = false;
  int pictures[3] = {0, 0, 0};
  for (int look = 0; look < 4 && !all; ++look) {
    const ScreenCheck::cShot shot = ScreenCheck::LoadShot(log, "list-" + std::to_string(look));
    ASSERT_TRUE(shot.loaded) << "look " << look;
    pictures[0] = blocks(shot, 0xC04080u);
    pictures[1] = blocks(shot, 0x4080C0u);
    pictures[2] = blocks(shot, 0x20A040u);
    all = pictures[0] > 0 && pictures[1] > 0 && pictures[2] > 0;
  }
  EXPECT_GT(pictures[0], 0) << "the progressive photo's thumbnail";
  EXPECT_GT(pictures[1], 0) << "the baseline photo's thumbnail";
  EXPECT_GT(pictures[2], 0) << "the huge PNG's thumbnail";
}

}  // namespace
