// Editing roads through the real program where the screen or the written file showed
// a user something wrong: the select box after another window, the box's centre after a
// keyboard resize, and a layered document saved into a format without layers.
#include <gtest/gtest.h>

#include <windows.h>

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

using ScreenCheck::cArea;
using ScreenCheck::cShot;
using ScreenCheck::LoadShot;

// Pixels of the shot within the tolerance of the colour (0xRRGGBB).
int CountNear(const cShot& shot, std::uint32_t rgb, int tolerance) {
  return shot.Width() * shot.Height() - ScreenCheck::CountUnlike(shot, ScreenCheck::Whole(shot), rgb, tolerance);
}

// ---- the select box of the picture, before and after the batch window

class BatchReturnRoad : public TestProgram::OneRunSuite<BatchReturnRoad> {
 protected:
  static void SetUpTestSuite() {
    if (!Prepare()) return;
    const std::u16string photo = TestProgram::SavePhoto(*folder, "photo.png", 640, 480);
    std::ostringstream s;
    // The picture opens with the select tool and its box around the picture. The pointer
    // (drawn into the screen's pixels) waits on the menu bar, away from the view.
    s << "idle\npump\nwait 500\naim main\nmouse move 300 30\naim view\nshot box-before\n";
    // Window > Batch Process, then Window > Close on it.
    s << "post " << ID_WINDOW_BATCH_PROCESS << "\nidle\npump\nwait 800\n";
    s << "post " << ID_WINDOW_CLOSE << "\nidle\npump\nwait 800\naim view\nshot box-after\n";
    *log = TestProgram::RunToFinalShot(*folder, s.str(), photo);
  }
};

TEST_F(BatchReturnRoad, TheSelectBoxIsDrawnAgainWhenTheBatchWindowCloses) {
  ASSERT_FALSE(log->empty()) << "the program did not get through its script";
  const cShot before = LoadShot(*log, "box-before"), after = LoadShot(*log, "box-after");
  ASSERT_TRUE(before.loaded && after.loaded);
  ASSERT_EQ(before.Width(), after.Width());
  // The box's handles are the only white on the blue picture and the dark surround:
  // the first shot holds them.
  ASSERT_GT(CountNear(before, 0xFFFFFF, 40), 30);
  // Back in the picture, the same box and handles, without a click (the view's top rows
  // left out: a tip of the toolbar under the pointer may reach into them).
  const cArea below{0, 40, after.Width(), after.Height()};
  EXPECT_LT(ScreenCheck::CountChanged(before, after, below, 24), 12);
}

// ---- the select box resized with Ctrl+arrow keys

// A copy of the blue picture lies over it, so only the box and its marks show on the
// canvas; the canvas is 640 pixels wide.
constexpr int kPictureWidth = 640;
constexpr std::uint32_t kBlue = 0x4080C0;

class BoxKeysRoad : public TestProgram::OneRunSuite<BoxKeysRoad> {
 protected:
  static void SetUpTestSuite() {
    if (!Prepare()) return;
    const std::u16string photo = TestProgram::SavePhoto(*folder, "photo.png", kPictureWidth, 480);
    std::ostringstream s;
    s << "idle\npump\nwait 300\npost " << ID_OBJECT_DUPLICATE << "\npump\nwait 300\n";
    // The copy clicked, so the keys go to the canvas.
    s << "aim view\nmouse click 60 200\nwait 300\nshot before\n";
    // Ten times Ctrl+Shift+Left: the box 100 pixels narrower from its right edge.
    for (int i = 0; i < 10; ++i) s << "tap 37 ctrl shift\n";
    s << "wait 500\nshot after\n";
    *log = TestProgram::RunToFinalShot(*folder, s.str(), photo);
  }
};

// The canvas's columns in the shot: the first and last column of the blue in its middle row.
std::pair<int, int> CanvasColumns(const cShot& shot) {
  const int y = shot.Height() / 2;
  int first = -1, last = -1;
  for (int x = 0; x < shot.Width(); ++x)
    if (ScreenCheck::Near(shot.At(x, y), kBlue, 8)) {
      if (first < 0) first = x;
      last = x;
    }
  return {first, last};
}

// The middle of the marks (pixels unlike the blue) in the area; (-1, -1) when none.
std::pair<int, int> MarkAt(const cShot& shot, cArea a) {
  long sx = 0, sy = 0, n = 0;
  for (int y = a.top; y < a.bottom; ++y)
    for (int x = a.left; x < a.right; ++x)
      if (!ScreenCheck::Near(shot.At(x, y), kBlue, 24)) sx += x, sy += y, ++n;
  if (n == 0) return {-1, -1};
  return {int(sx / n), int(sy / n)};
}

TEST_F(BoxKeysRoad, TheCentreMarkStaysInTheMiddleOfABoxResizedByKeys) {
  ASSERT_FALSE(log->empty()) << "the program did not get through its script";
  const cShot before = LoadShot(*log, "before"), after = LoadShot(*log, "after");
  ASSERT_TRUE(before.loaded && after.loaded);
  const auto [left, right] = CanvasColumns(before);
  ASSERT_GT(right - left, 200) << "no canvas in the shot";
  const double scale = double(right - left + 1) / kPictureWidth;
  const int midX = (left + right) / 2, midY = before.Height() / 2;
  // The mark in the middle of the picture at first, away from the box's edges.
  const int reach = int(120 * scale);
  const cArea middle{midX - reach, midY - reach, midX + reach / 4, midY + reach};
  const auto [x0, y0] = MarkAt(before, middle);
  ASSERT_GE(x0, 0) << "no centre mark at first";
  EXPECT_NEAR(x0, midX, 3);
  // The box 100 pixels narrower: the mark 50 pixels to the left, in the middle again.
  const auto [x1, y1] = MarkAt(after, middle);
  ASSERT_GE(x1, 0) << "no centre mark after the keys";
  EXPECT_NEAR(x1, midX - 50 * scale, 3);
  EXPECT_NEAR(y1, y0, 2);
}

// ---- Ctrl+S on a PNG of two layers

constexpr std::uint32_t kLeft = 0xFF4080C0u, kRight = 0xFFC04020u;

// The n-th state dump's lines (0 = first).
std::vector<std::string> Dump(const std::vector<std::string>& log, int n) {
  std::vector<std::string> lines;
  int dump = -1;
  for (const std::string& line : log) {
    if (line == "state") ++dump;
    else if (dump == n) lines.push_back(line);
  }
  return lines;
}

int CountHolding(const std::vector<std::string>& lines, const std::string& text) {
  int n = 0;
  for (const std::string& line : lines) n += line.find(text) != std::string::npos ? 1 : 0;
  return n;
}

class SaveLayersRoad : public TestProgram::OneRunSuite<SaveLayersRoad> {
 protected:
  static void SetUpTestSuite() {
    if (!Prepare()) return;
    // Two halves, so that a moved copy of the picture changes what a save writes.
    Painter::cPicture photo;
    if (!photo.Create32(640, 480)) return;
    photo.Fill(kLeft);
    for (std::int32_t y = 0; y < 480; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(photo.Row(y));
      for (std::int32_t x = 320; x < 640; ++x) row[x] = kRight;
    }
    PictureFile::cPictureFileFactory factory;
    path = new std::u16string(TestProgram::Windows(folder->File("halves.png")));
    if (!factory.SavePicture(photo, path->c_str(), PictureFile::cPictureSaveOptions())) return;
    std::ostringstream s;
    s << "idle\npump\nwait 300\npost " << ID_OBJECT_DUPLICATE << "\npump\nwait 300\n";
    // The copy clicked, then moved 100 pixels to the right with Shift+Right.
    s << "aim view\nmouse click 60 200\nwait 300\n";
    for (int i = 0; i < 10; ++i) s << "tap 39 shift\n";
    s << "wait 300\ndump state\n";
    // Ctrl+S answered No (then the save dialog closed), then Ctrl+S answered Yes.
    s << "answer 7\ntap 83 ctrl\npump\nwait 1000\ndump state\n";
    s << "answer 6\ntap 83 ctrl\npump\nwait 1000\ndump state\n";
    *log = TestProgram::RunToFinalShot(*folder, s.str(), *path);
  }
  static void TearDownTestSuite() {
    delete path;
    path = nullptr;
    OneRunSuite::TearDownTestSuite();
  }
  inline static std::u16string* path = nullptr;
};

TEST_F(SaveLayersRoad, CtrlSOnAPngOfTwoLayersAsksBeforeMergingThem) {
  ASSERT_FALSE(log->empty()) << "the program did not get through its script";
  const std::vector<std::string> moved = Dump(*log, 0), no = Dump(*log, 1), yes = Dump(*log, 2);
  ASSERT_FALSE(yes.empty()) << "not every dump was written";
  EXPECT_EQ(CountHolding(moved, "keeps no layers"), 0);
  // No: the question, then the save dialog (closed); the document stays modified.
  EXPECT_EQ(CountHolding(no, "\"halves.png\" keeps no layers"), 1);
  EXPECT_EQ(CountHolding(no, "#32770"), 2);
  EXPECT_EQ(CountHolding(no, "modified 1"), 1);
  // Yes: the question again, and the merged picture written.
  EXPECT_EQ(CountHolding(yes, "keeps no layers"), 1);
  EXPECT_EQ(CountHolding(yes, "modified 0"), 1);
  PictureFile::cPictureFileFactory factory;
  Painter::cPicture written;
  ASSERT_TRUE(factory.LoadPicture(written, path->c_str()));
  ASSERT_EQ(written.width, 640);
  // The copy moved 100 pixels: its left half now reaches to 419.
  const auto at = [&](int x, int y) { return reinterpret_cast<const std::uint32_t*>(written.Row(y))[x] | 0xFF000000u; };
  EXPECT_EQ(at(400, 240), kLeft);
  EXPECT_EQ(at(500, 240), kRight);
}

}  // namespace
