// The browse window's preview and histogram panels as a user meets them with camera-sized
// photos: a key that moves to another file takes the file before out of the panels at
// once, and they then show the new file, its histogram counting the whole photo; Rotate
// Right shows the turned photo and its histogram, and Rotate Left gives the photo back.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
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

constexpr int kPreviewId = 1901;  // the thumbnail panel's preview

std::string Narrow(const std::u16string& s) { return std::string(s.begin(), s.end()); }

// A baseline JPEG of a camera's size (4000 x 3000), each pixel from the function.
template <class Pixel>
std::u16string SaveCameraPhoto(const cScratchFolder& folder, const char* name, Pixel pixel) {
  Painter::cPicture picture;
  if (!picture.Create32(4000, 3000)) return u"";
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) picture.SetPixel(cPoint{x, y}, 0xFF000000u | pixel(x, y));
  PictureFile::cPictureSaveOptions options;
  options.quality = 90;
  options.jpegMode = 0;
  const std::u16string path = Windows(folder.File(name));
  PictureFile::cPictureFileFactory factory;
  return factory.SavePicture(picture, path.c_str(), options) ? path : u"";
}

// Whether the histogram shot has a bar at a value: a pixel of the row at 60 % of its
// height, near the value's column, far from that row's most common colour (the background).
bool BarAt(const ScreenCheck::cShot& shot, int value) {
  const int row = shot.Height() * 6 / 10;
  std::map<std::uint32_t, int> seen;
  for (int x = 0; x < shot.Width(); ++x) ++seen[shot.At(x, row) & 0xFFFFFF];
  const std::uint32_t background =
      std::max_element(seen.begin(), seen.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
  const int centre = (value * 256 / 255 * shot.Width() + shot.Width() / 2) / 256;
  for (int x = std::max(1, centre - 4); x <= std::min(shot.Width() - 2, centre + 4); ++x)
    if (!ScreenCheck::Near(shot.At(x, row) & 0xFFFFFF, background, 12)) return true;
  return false;
}

std::string Shots(const std::string& name) {
  return "aim id " + std::to_string(kPreviewId) + "\nshot " + name + "-preview\naim id " +
         std::to_string(IDC_HISTOGRAM) + "\nshot " + name + "-histogram\n";
}

}  // namespace

// A small grey photo is shown, then End moves to a camera photo of one-pixel stripes,
// dark (0x20) and light (0xE0), that has no thumbnail yet (the list shows names): from the
// key on, the panels never show the grey photo beside the stripes' name; the preview then
// shows the stripes (decoded reduced for the screen, averaged to mid grey) and the
// histogram the whole photo's two bars, not the reduced picture's one at mid grey.
TEST(BrowsePreviewRoad, AKeyToAnotherPhotoShowsThatPhotoAndItsWholeHistogram) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  const std::u16string edited = TestProgram::SavePhoto(folder, "photo.png");
  ASSERT_FALSE(edited.empty());
  std::filesystem::create_directories(folder.Path() / "pics");
  const std::u16string grey = TestProgram::SavePhoto(folder, "pics/a-grey.png", 320, 240, 0xFF505050u);
  ASSERT_FALSE(grey.empty());
  const std::u16string stripes =
      SaveCameraPhoto(folder, "pics/z-stripes.jpg", [](int x, int) { return x % 2 ? 0xE0E0E0u : 0x202020u; });
  ASSERT_FALSE(stripes.empty());
  // The stripes are made the list's item without a word to the panels; Home then moves to
  // the grey photo as a user's key does.
  std::string script = "idle\nwait 500\npost " + std::to_string(ID_WINDOW_BROWSE) + "\nidle\nlistfocus " +
                       Narrow(stripes) + "\npost " + std::to_string(ID_BROWSE_VIEW_LIST) + "\nidle\ntap " +
                       std::to_string(VK_HOME) + "\nidle\nwait 3000\nidle\n" +
                       Shots("grey") + "tap " + std::to_string(VK_END) + "\nidle\n" + Shots("moved-0") +
                       "wait 300\nidle\n" + Shots("moved-1");
  // A loaded machine decodes slower: looked at up to 15 s on.
  for (int look = 2; look < 6; ++look) script += "wait 3000\nidle\n" + Shots("moved-" + std::to_string(look));
  script += "dump state\n";
  const std::vector<std::string> log = TestProgram::RunToFinalShot(folder, script, edited, 240);
  ASSERT_TRUE(ScreenCheck::LinesStarting(log, "aim").empty()) << ::testing::PrintToString(log);
  ASSERT_NE(TestProgram::LineOfDump(log, 0, "status ").find("z-stripes.jpg"), std::string::npos)
      << "End did not make the stripes current";

  // The road's own check that the grey photo is seen where it is looked for.
  const ScreenCheck::cShot greyPreview = ScreenCheck::LoadShot(log, "grey-preview");
  const ScreenCheck::cShot greyHistogram = ScreenCheck::LoadShot(log, "grey-histogram");
  ASSERT_TRUE(greyPreview.loaded && greyHistogram.loaded);
  ASSERT_TRUE(ScreenCheck::CentreIs(greyPreview, ScreenCheck::Whole(greyPreview), 0x505050, 6));
  ASSERT_GT(greyHistogram.Width(), 60);
  ASSERT_TRUE(BarAt(greyHistogram, 0x50));

  bool shown = false;
  for (int look = 0; look < 6; ++look) {
    SCOPED_TRACE("look " + std::to_string(look));
    const ScreenCheck::cShot preview = ScreenCheck::LoadShot(log, "moved-" + std::to_string(look) + "-preview");
    const ScreenCheck::cShot histogram = ScreenCheck::LoadShot(log, "moved-" + std::to_string(look) + "-histogram");
    ASSERT_TRUE(preview.loaded && histogram.loaded);
    EXPECT_FALSE(ScreenCheck::CentreIs(preview, ScreenCheck::Whole(preview), 0x505050, 12))
        << "the grey photo stays in the preview beside the stripes' name";
    EXPECT_FALSE(BarAt(histogram, 0x50)) << "the grey photo's histogram stays";
    shown = ScreenCheck::CentreIs(preview, ScreenCheck::Whole(preview), 0x808080, 24) && BarAt(histogram, 0x20) &&
            BarAt(histogram, 0xE0);
    if (shown) {
      EXPECT_FALSE(BarAt(histogram, 0x80)) << "the reduced picture's counts";
      break;
    }
  }
  EXPECT_TRUE(shown) << "the stripes and their whole histogram did not come within 15 seconds";
}

namespace {

constexpr std::uint32_t kRed = 0xE02020, kBlue = 0x2040E0;

// Where the pixels near the colour lie in the shot: their count and middle.
struct cBlob {
  int count = 0;
  double x = 0, y = 0;
};

cBlob BlobOf(const ScreenCheck::cShot& shot, std::uint32_t rgb) {
  cBlob blob;
  for (int y = 0; y < shot.Height(); ++y)
    for (int x = 0; x < shot.Width(); ++x)
      if (ScreenCheck::Near(shot.At(x, y), rgb, 40)) {
        ++blob.count;
        blob.x += x;
        blob.y += y;
      }
  if (blob.count) {
    blob.x /= blob.count;
    blob.y /= blob.count;
  }
  return blob;
}

std::string ClickButton(int command) {
  return "aim button " + std::to_string(command) + "\nmouse move 8 8\nwait 300\nmouse click 8 8\nidle\n";
}

}  // namespace

// A camera photo, red on the left and blue on the right (4000 x 3000, 2x2 chroma: half an
// MCU at the bottom), turned by Rotate Right on the tool bar: the preview shows it turned
// and the histogram its counts, at every look over ten seconds, never a blank panel. Rotate
// Left then gives the photo back as it was, no larger: the turns keep the file's own
// coding instead of writing it again at quality 100.
TEST(BrowsePreviewRoad, RotateRightShowsTheTurnedPhotoAndLeftGivesItBack) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  const std::u16string edited = TestProgram::SavePhoto(folder, "photo.png");
  ASSERT_FALSE(edited.empty());
  std::filesystem::create_directories(folder.Path() / "pics");
  const std::u16string other = TestProgram::SavePhoto(folder, "pics/a-other.png", 64, 48, 0xFF30A050u);
  const std::u16string halves =
      SaveCameraPhoto(folder, "pics/halves.jpg", [](int x, int) { return x < 2000 ? kRed : kBlue; });
  ASSERT_FALSE(other.empty());
  ASSERT_FALSE(halves.empty());
  const std::string originalBytes = cScratchFolder::ReadBytes(folder.File("pics/halves.jpg"));
  PictureFile::cPictureFileFactory factory;
  Painter::cPicture original;
  ASSERT_TRUE(factory.LoadPicture(original, halves.c_str()));
  std::string script = "idle\nwait 500\npost " + std::to_string(ID_WINDOW_BROWSE) + "\nidle\nlistfocus " +
                       Narrow(other) + "\npost " + std::to_string(ID_BROWSE_VIEW_LIST) + "\nidle\ntap " +
                       std::to_string(VK_END) + "\nidle\nwait 3000\nidle\n" +
                       Shots("before") + ClickButton(ID_IMAGE_ROTATE_RIGHT_90);
  for (int look = 0; look < 4; ++look) script += "wait 2500\nidle\n" + Shots("right-" + std::to_string(look));
  script += ClickButton(ID_IMAGE_ROTATE_LEFT_90) + "wait 3000\nidle\n" + Shots("left");
  const std::vector<std::string> log = TestProgram::RunToFinalShot(folder, script, edited, 240);
  ASSERT_TRUE(ScreenCheck::LinesStarting(log, "aim").empty()) << ::testing::PrintToString(log);

  const ScreenCheck::cShot before = ScreenCheck::LoadShot(log, "before-preview");
  const ScreenCheck::cShot beforeHistogram = ScreenCheck::LoadShot(log, "before-histogram");
  ASSERT_TRUE(before.loaded && beforeHistogram.loaded) << "the program did not come to its last shot";
  const cBlob red0 = BlobOf(before, kRed), blue0 = BlobOf(before, kBlue);
  ASSERT_GT(red0.count, 300);
  ASSERT_GT(blue0.count, 300);
  ASSERT_LT(red0.x + 5, blue0.x);
  ASSERT_TRUE(ScreenCheck::HoldsInk(beforeHistogram, ScreenCheck::Whole(beforeHistogram)));
  for (int look = 0; look < 4; ++look) {
    SCOPED_TRACE("look " + std::to_string(look));
    const ScreenCheck::cShot preview = ScreenCheck::LoadShot(log, "right-" + std::to_string(look) + "-preview");
    const ScreenCheck::cShot histogram = ScreenCheck::LoadShot(log, "right-" + std::to_string(look) + "-histogram");
    ASSERT_TRUE(preview.loaded && histogram.loaded);
    const cBlob red = BlobOf(preview, kRed), blue = BlobOf(preview, kBlue);
    EXPECT_GT(red.count, 300) << "the preview is blank";
    EXPECT_GT(blue.count, 300) << "the preview is blank";
    EXPECT_TRUE(ScreenCheck::HoldsInk(histogram, ScreenCheck::Whole(histogram))) << "the histogram is blank";
    if (look == 3) {
      EXPECT_LT(red.y + 5, blue.y) << "the preview does not show the photo turned";
      EXPECT_NEAR(red.x, blue.x, 4.0);
    }
  }
  const ScreenCheck::cShot left = ScreenCheck::LoadShot(log, "left-preview");
  ASSERT_TRUE(left.loaded);
  const cBlob red2 = BlobOf(left, kRed), blue2 = BlobOf(left, kBlue);
  EXPECT_LT(red2.x + 5, blue2.x) << "Rotate Left did not turn the preview back";

  // On disk: the photo as it was, pixel for pixel but for the chroma's rounding, and no
  // larger (written again at quality 100 it had three times as many bytes; its coding
  // tables are now made for it, so it may be smaller).
  const std::string backBytes = cScratchFolder::ReadBytes(folder.File("pics/halves.jpg"));
  EXPECT_LT(double(backBytes.size()), 1.15 * double(originalBytes.size()));
  Painter::cPicture back;
  ASSERT_TRUE(factory.LoadPicture(back, halves.c_str()));
  ASSERT_EQ(back.width, original.width);
  ASSERT_EQ(back.height, original.height);
  double difference = 0;
  for (int y = 0; y < back.height; y += 3)
    for (int x = 0; x < back.width; x += 3) {
      const std::uint32_t p = back.GetPixel(x, y), q = original.GetPixel(x, y);
      for (int shift = 0; shift < 24; shift += 8) difference += std::abs(int(p >> shift & 0xFF) - int(q >> shift & 0xFF));
    }
  difference /= 3.0 * ((back.height + 2) / 3) * ((back.width + 2) / 3);
  EXPECT_LT(difference, 1.0) << "Right then Left does not give the photo back";
}
