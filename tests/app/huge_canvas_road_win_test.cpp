// A document of the largest canvas the program takes, 32767 x 32767, holding one small
// picture, opened in the built test program: the view shows the canvas as transparency
// with the picture on it, never a black field.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/screen_check_win.h"
#include "app/test_program_win.h"
#include "document/picture_object.h"
#include "document/scene.h"
#include "fileformats/native/mv_file.h"
#include "foundation/scratch_folder.h"
#include "foundation/utf.h"

using TestProgram::Windows;

namespace {

// A document saved at 64 x 64 whose canvas size is then written as the largest there
// is: the picture's pixels stay 2048 x 2048 in the canvas's top-left corner.
std::u16string SaveHugeDocument(cScratchFolder& folder, const char* name) {
  const std::u16string path = Windows(folder.File(name));
  Morlaven::cMvScene scene;
  if (!scene.SetSize({64, 64})) return {};
  auto image = std::make_unique<Morlaven::cMvImage>();
  if (!image->picture.Create32(2048, 2048)) return {};
  image->picture.Fill(0xFFFF0000u);
  scene.root.AddChild(std::move(image));
  Morlaven::cMvFile file;
  if (!file.SaveDocument(path.c_str(), scene)) return {};
  // Header (8), scene version (2), empty name (4), then width and height.
  std::string bytes = cScratchFolder::ReadBytes(path);
  if (bytes.size() <= 22) return {};
  const std::int32_t sides[2] = {32767, 32767};
  std::memcpy(&bytes[14], sides, 8);
  cScratchFolder::WriteBytes(path, bytes);
  return path;
}

int CountNear(const ScreenCheck::cShot& shot, ScreenCheck::cArea a, std::uint32_t rgb, int tolerance) {
  int n = 0;
  for (int y = a.top; y < a.bottom; ++y)
    for (int x = a.left; x < a.right; ++x) n += ScreenCheck::Near(shot.At(x, y), rgb, tolerance) ? 1 : 0;
  return n;
}

TEST(HugeCanvasRoad, TheLargestCanvasShowsItsTransparencyAndItsPicture) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder)) << "no test program beside the tests";
  const std::u16string huge = SaveHugeDocument(folder, "huge.tmv");
  ASSERT_FALSE(huge.empty());
  const std::string script = "idle\nwait 500\nclock\nopen " + Utf16ToUtf8(huge) +
                             "\nidle\npump\nwait 500\nclock\naim view\nshot huge\n";
  const std::vector<std::string> log = TestProgram::RunToFinalShot(folder, script, u"", 600);
  const std::vector<TestProgram::cClock> clocks = TestProgram::Clocks(log);
  ASSERT_EQ(clocks.size(), 2u) << ::testing::PrintToString(log);
  RecordProperty("open_working_set_mb", std::to_string(int(clocks[1].workingSetMB - clocks[0].workingSetMB)));
  const ScreenCheck::cShot shot = ScreenCheck::LoadShot(log, "huge");
  ASSERT_TRUE(shot.loaded) << ::testing::PrintToString(log);
  const int w = shot.Width(), h = shot.Height();
  ASSERT_GT(w, 200);
  ASSERT_GT(h, 200);
  // The square canvas fits the view and lies centred in it; its middle is transparency
  // only: the checker's two colours, no black.
  const int cx = w / 2, cy = h / 2;
  const ScreenCheck::cArea middle{cx - 40, cy - 40, cx + 40, cy + 40};
  EXPECT_EQ(CountNear(shot, middle, 0x000000u, 40), 0) << "black on the canvas";
  const std::uint32_t cell = shot.At(middle.left, middle.top);
  EXPECT_GT(CountNear(shot, middle, cell, 8), 400) << "no checker";
  EXPECT_GT(ScreenCheck::CountUnlike(shot, middle, cell, 8), 400) << "no checker";
  // The picture, 1/16 of the canvas's side, in its top-left corner: a red block.
  EXPECT_GT(CountNear(shot, {0, 0, cx, cy}, 0xFF0000u, 16), 100) << "the picture does not show";
}

}  // namespace
