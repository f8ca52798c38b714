// A photo opened in the built test program holds one picture of memory, not two: the
// composite of a lone background shares the layer's pixels (and the renders after the
// open, at the frame's activation, keep it shared), while the view shows the photo.
#include <gtest/gtest.h>

#include <windows.h>

#include <sstream>
#include <string>
#include <vector>

#include "foundation/scratch_folder.h"
#include "app/test_program_win.h"

namespace {

TEST(OpenMemoryProgram, AnOpenedPhotoTakesOnePictureOfMemoryAndShows) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  // 6000 x 4000: one picture is 92 MB, well above what the frame and view add.
  constexpr std::int32_t kW = 6000, kH = 4000;
  const std::u16string photo = TestProgram::SavePhoto(folder, "photo.jpg", kW, kH, 0xFF3070B0u);
  ASSERT_FALSE(photo.empty());
  const std::string script = "idle\nwait 500\nclock\nopen " + Utf16ToUtf8(photo) +
                             "\nidle\nwait 500\nclock\naim view\nshot photo\n";
  const std::vector<std::string> log = TestProgram::RunToFinalShot(folder, script, u"");
  const std::vector<TestProgram::cClock> clocks = TestProgram::Clocks(log);
  ASSERT_EQ(clocks.size(), 2u);
  const double pictureMB = double(kW) * kH * 4 / (1024.0 * 1024.0);
  // A second full-size picture (the composite of old) would add another 92 MB.
  EXPECT_LT(clocks[1].workingSetMB - clocks[0].workingSetMB, 1.5 * pictureMB)
      << clocks[0].workingSetMB << " MB before the open, " << clocks[1].workingSetMB << " MB after";
  const ScreenCheck::cShot shot = ScreenCheck::LoadShot(log, "photo");
  ASSERT_TRUE(shot.loaded);
  EXPECT_TRUE(ScreenCheck::CentreIs(shot, ScreenCheck::Whole(shot), 0x3070B0, 6));
}

}  // namespace
