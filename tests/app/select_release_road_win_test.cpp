// A layer of a large picture dragged with the select tool, and the drag's release
// ended at once, before its composite (rendered on a worker) could be in: by a tool's
// key, a click on the canvas, a scroll of the view, and Save As. The view then shows
// what a full render of the moved layer shows, and the saved files (Ctrl+S after the
// key, Save As) hold the move. And a region's pixels dragged: the Thumbnail panel shows
// them where they went.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "app/test_program_win.h"
#include "fileformats/pictures/picture_file.h"
#include "foundation/scratch_folder.h"
#include "foundation/utf.h"
#include "raster/picture.h"
#include "resources/resource_ids.h"
#include "screen_check_win.h"

namespace {

using ScreenCheck::cShot;
using ScreenCheck::LoadShot;
using TestProgram::Windows;

constexpr int kWidth = 3000, kHeight = 2000;

// Every pixel its own colour, near enough: a moved copy shows wherever it lies.
std::uint32_t PhotoPixel(int x, int y) {
  return 0xFF000000u | (std::uint32_t(std::uint8_t(x / 7 + y / 3)) << 16) |
         (std::uint32_t(std::uint8_t((x ^ y) >> 2)) << 8) | std::uint8_t(y / 9 + x % 5);
}

// The plain dumps' "placement 0 x,y" lines, in order, as points.
std::vector<POINT> Placements(const std::vector<std::string>& log) {
  std::vector<POINT> out;
  for (const std::string& line : log) {
    if (!ScreenCheck::StartsWith(line, "placement 0 ")) continue;
    POINT p{};
    if (std::sscanf(line.c_str() + 12, "%ld,%ld", &p.x, &p.y) == 2) out.push_back(p);
  }
  return out;
}

class SelectReleaseRoad : public TestProgram::OneRunSuite<SelectReleaseRoad> {
 protected:
  static void SetUpTestSuite() {
    if (!Prepare()) return;
    Painter::cPicture photo;
    ASSERT_TRUE(photo.Create32(kWidth, kHeight));
    for (int y = 0; y < kHeight; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(photo.Row(y));
      for (int x = 0; x < kWidth; ++x) row[x] = PhotoPixel(x, y);
    }
    PictureFile::cPictureFileFactory factory;
    png = new std::u16string(Windows(folder->File("large.png")));
    ASSERT_TRUE(factory.SavePicture(photo, png->c_str(), PictureFile::cPictureSaveOptions()));
    std::ostringstream s;
    // The background copied into a layer above it; the view shows the canvas reduced.
    s << "idle\npost " << ID_OBJECT_DUPLICATE << "\npump\n";
    const char* drag = "press 300 250\nmove 310 256\nmove 330 262\nmove 347 271\nrelease 347 271\n";
    // A full render of the same state to compare with: Undo and Redo render on the
    // interface thread.
    auto reference = [&](const char* name) {
      s << "post " << ID_EDIT_UNDO << "\npump\npost " << ID_EDIT_REDO << "\npump\nwait 300\naim view\nshot " << name
        << "-full\n";
    };
    // B, the brush tool's key; then Ctrl+S into the PNG it came from, Yes to merging
    // the layers in the file.
    s << "answer " << IDYES << "\n";
    s << drag << "tap 66\nwait 1000\naim view\nshot key\ntap 83 ctrl\nwait 1500\ndump\n";
    reference("key");
    s << "post " << ID_TOOL_SELECT << "\npump\nwait 300\n";
    // A click on the moved layer.
    s << drag << "press 420 330\nrelease 420 330\nwait 1000\naim view\nshot click\n";
    reference("click");
    // Zoomed in a step, so that the wheel scrolls; the wheel right after the release.
    s << "wheel 120\nwait 500\n" << drag << "scroll -120\nwait 1000\naim view\nshot scroll\n";
    reference("scroll");
    s << "post " << ID_VIEW_ZOOM_FIT << "\nwait 500\n";
    // Save As into another PNG right after the release.
    copy = new std::u16string(Windows(folder->File("copy.png")));
    s << drag << "saveas " << Utf16ToUtf8(*copy) << "\nwait 1500\naim view\nshot save\ndump\n";
    reference("save");
    // A region drawn with the shape region tool (M), its pixels dragged with the select
    // tool (S), then Deselect: the Thumbnail panel at each step.
    s << "tap 77\nwait 200\npress 250 200\nmove 350 260\nmove 450 330\nrelease 450 330\nwait 300\n";
    s << "aim bar " << ID_VIEW_THUMBNAIL << "\nshot thumb-before\ntap 83\nwait 200\n";
    s << "press 350 265\nmove 370 275\nmove 400 290\nmove 430 300\nrelease 430 300\nwait 800\n";
    s << "aim bar " << ID_VIEW_THUMBNAIL << "\nshot thumb-moved\npost " << ID_DESELECT << "\nwait 800\n";
    s << "aim bar " << ID_VIEW_THUMBNAIL << "\nshot thumb-deselected\n";
    *log = TestProgram::RunToFinalShot(*folder, s.str(), *png);
  }
  static void TearDownTestSuite() {
    delete png;
    delete copy;
    png = copy = nullptr;
    OneRunSuite::TearDownTestSuite();
  }
  inline static std::u16string* png = nullptr;
  inline static std::u16string* copy = nullptr;
};

TEST_F(SelectReleaseRoad, TheViewShowsTheMoveHoweverTheReleaseEnds) {
  ASSERT_FALSE(log->empty()) << "the program did not get through its script";
  for (const char* name : {"key", "click", "scroll", "save"}) {
    SCOPED_TRACE(name);
    const cShot shown = LoadShot(*log, name), full = LoadShot(*log, std::string(name) + "-full");
    ASSERT_TRUE(shown.loaded && full.loaded);
    ASSERT_EQ(shown.Width(), full.Width());
    // A second after the end, the same pixels as the full render of the moved layer.
    EXPECT_LE(ScreenCheck::CountChanged(shown, full, ScreenCheck::Whole(shown)), 16)
        << "view pixels unlike the full render's";
  }
}

TEST_F(SelectReleaseRoad, TheSavedFilesHoldTheMove) {
  // Ctrl+S after a tool's key ended the release, and Save As right after a release:
  // each file is the copy at its placement (as the dump after the save gives it) over
  // the background.
  ASSERT_FALSE(log->empty()) << "the program did not get through its script";
  const std::vector<POINT> placements = Placements(*log);
  ASSERT_EQ(placements.size(), 2u);
  const std::u16string* files[] = {png, copy};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i == 0 ? "Ctrl+S" : "Save As");
    const POINT at = placements[std::size_t(i)];
    EXPECT_TRUE(at.x > 0 && at.y > 0) << at.x << "," << at.y;
    PictureFile::cPictureFileFactory factory;
    Painter::cPicture loaded, saved;
    ASSERT_TRUE(factory.LoadPicture(loaded, files[i]->c_str()));
    saved.Assign(loaded);
    ASSERT_EQ(saved.width, kWidth);
    ASSERT_EQ(saved.height, kHeight);
    int wrong = 0;
    for (int y = 0; y < kHeight; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(saved.Row(y));
      for (int x = 0; x < kWidth; ++x) {
        const int cx = x - int(at.x), cy = y - int(at.y);
        const bool onCopy = cx >= 0 && cy >= 0 && cx < kWidth && cy < kHeight;
        wrong += (row[x] | 0xFF000000u) != (onCopy ? PhotoPixel(cx, cy) : PhotoPixel(x, y));
      }
    }
    EXPECT_EQ(wrong, 0) << "pixels of the file unlike the moved copy over the background";
  }
}

TEST_F(SelectReleaseRoad, TheThumbnailShowsARegionsPixelsWhereTheyWereDragged) {
  ASSERT_FALSE(log->empty()) << "the program did not get through its script";
  const cShot before = LoadShot(*log, "thumb-before"), moved = LoadShot(*log, "thumb-moved"),
              deselected = LoadShot(*log, "thumb-deselected");
  ASSERT_TRUE(before.loaded && moved.loaded && deselected.loaded);
  EXPECT_GT(ScreenCheck::CountChanged(before, moved, ScreenCheck::Whole(before)), 100)
      << "the thumbnail shows the drag";
  EXPECT_LE(ScreenCheck::CountChanged(moved, deselected, ScreenCheck::Whole(moved)), 4)
      << "Deselect changes nothing the thumbnail shows";
}

}  // namespace
