// The tool panel's sample in the built program: with the text tool current it shows
// the program's name drawn in the text tool's attributes, not an empty box; with the
// select tool it shows the layer as filters and Image commands leave it.
#include <gtest/gtest.h>

#include <windows.h>

#include <sstream>
#include <string>

#include "app/screen_check_win.h"
#include "app/test_program_win.h"
#include "fileformats/pictures/picture_file.h"
#include "foundation/scratch_folder.h"
#include "raster/picture.h"
#include "resources/resource_ids.h"

TEST(ToolSample, TheTextToolShowsItsSampleText) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder)) << "no test program";
  const std::u16string photo = TestProgram::SavePhoto(folder, "photo.jpg", 320, 240);
  ASSERT_FALSE(photo.empty());
  std::ostringstream script;
  script << "idle\npost " << ID_TOOL_BRUSH << "\npump\ndump state\npost " << ID_TOOL_TEXT
         << "\npump\ndump state\nquit\n";
  PROCESS_INFORMATION process;
  ASSERT_TRUE(TestProgram::Start(folder, script.str(), photo, process));
  TestProgram::WaitForEnd(process, 120000);
  const std::string bytes = cScratchFolder::ReadBytes(TestProgram::LogOf(folder));
  std::string text;
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) text += bytes[i];
  std::vector<int> colours;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    int width = 0, height = 0, count = 0;
    if (std::sscanf(line.c_str(), "brush-preview size %d %d colours %d", &width, &height, &count) == 3) {
      EXPECT_GT(width, 20);
      EXPECT_GT(height, 20);
      colours.push_back(count);
    }
  }
  ASSERT_EQ(colours.size(), 2u) << "the tool panel shows no sample";
  // The brush's sample stroke, then the text: anti-aliased letters give many shades,
  // where an empty sample holds the background alone (one colour, two for a checker).
  EXPECT_GT(colours[0], 4) << "the brush's sample is empty";
  EXPECT_GT(colours[1], 4) << "the text tool's sample is empty";
}

namespace {

// Solarize as the filter's own rule states it: a channel above 128 becomes 255 minus it.
std::uint32_t Solarized(std::uint32_t rgb) {
  std::uint32_t out = 0;
  for (int shift : {0, 8, 16}) {
    const std::uint32_t c = (rgb >> shift) & 0xFF;
    out |= (c > 128 ? 255 - c : c) << shift;
  }
  return out;
}

}  // namespace

// The select tool's sample shows the Background. A filter applied at once from the
// menu (Solarize, then Sobel Edge Effect) changes the layer without a selection change;
// the sample kept the photo until an undo or redo came by. Undo and an Image flip must
// keep it following too.
TEST(ToolSample, TheSelectToolsSampleFollowsTheLayerThroughFiltersAndImageCommands) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder)) << "no test program";
  // A JPEG opens as the Background; its top half one colour, its bottom half another,
  // no channel near 128 where solarizing turns.
  constexpr std::uint32_t kTop = 0xE030F0, kBottom = 0x20C040;
  Painter::cPicture picture;
  ASSERT_TRUE(picture.Create32(640, 480));
  picture.Fill(0xFF000000u | kTop);
  picture.FillRect({0, 240, 640, 480}, 0xFF000000u | kBottom);
  PictureFile::cPictureFileFactory factory;
  const std::u16string photo = TestProgram::Windows(folder.File("photo.jpg"));
  ASSERT_TRUE(factory.SavePicture(picture, photo.c_str(), PictureFile::cPictureSaveOptions()));
  std::ostringstream s;
  s << "idle\npump\nwait 300\npost " << ID_TOOL_SELECT << "\nwait 400\naim id " << IDC_PREVIEW << "\nshot photo\n";
  const struct {
    std::int32_t command;
    const char* shot;
  } steps[] = {{ID_FILTER_SOLARIZE, "solarized"}, {ID_FILTER_EDGE, "edges"}, {ID_EDIT_UNDO, "undone"},
               {ID_IMAGE_FLIP_VERT, "flipped"}};
  for (const auto& step : steps)
    s << "post " << step.command << "\nidle\nwait 800\naim id " << IDC_PREVIEW << "\nshot " << step.shot << "\n";
  const std::vector<std::string> log = TestProgram::RunToFinalShot(folder, s.str(), photo);
  ASSERT_FALSE(log.empty()) << "the program did not get through its script";
  // The layer fills the sample's height (it is shrunk to fit), centred: the middle column
  // at a quarter and three quarters of the height lies in each half.
  const struct {
    const char* shot;
    std::uint32_t top, bottom;
  } cases[] = {
      {"photo", kTop, kBottom},
      {"solarized", Solarized(kTop), Solarized(kBottom)},
      // The two Sobel kernels each sum to 0: a flat area gives 0 with the bias 0.
      {"edges", 0x000000, 0x000000},
      {"undone", Solarized(kTop), Solarized(kBottom)},
      {"flipped", Solarized(kBottom), Solarized(kTop)},
  };
  for (const auto& c : cases) {
    const ScreenCheck::cShot shot = ScreenCheck::LoadShot(log, c.shot);
    ASSERT_TRUE(shot.loaded) << c.shot;
    ASSERT_GT(shot.Height(), 20) << c.shot;
    const std::uint32_t top = shot.At(shot.Width() / 2, shot.Height() / 4);
    const std::uint32_t bottom = shot.At(shot.Width() / 2, 3 * shot.Height() / 4);
    EXPECT_TRUE(ScreenCheck::Near(top, c.top, 12)) << c.shot << " top " << std::hex << top << " wanted " << c.top;
    EXPECT_TRUE(ScreenCheck::Near(bottom, c.bottom, 12))
        << c.shot << " bottom " << std::hex << bottom << " wanted " << c.bottom;
  }
}
