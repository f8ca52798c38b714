// The filter dialogs in the built test program, as a user drags a slider: 60 changes a
// second on the Gaussian blur and the hue/saturation pages under the filter list. Each
// change reaches the filter and the list panel's preview, which asks the worker for a
// run without waiting on it; the dump gives the UI thread's times per change.
#include <gtest/gtest.h>

#include <windows.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/test_program_win.h"
#include "fileformats/pictures/picture_file.h"
#include "foundation/scratch_folder.h"
#include "foundation/utf.h"
#include "raster/picture.h"
#include "resources/resource_ids.h"

namespace {

using TestProgram::Windows;

struct cDrag {
  int index = -1, changes = 0, meanUs = -1, maxUs = -1, requestMeanUs = -1, requestMaxUs = -1, boxMeanUs = -1;
  int listIndex = -1, shown = 0, differing = 0;
};

std::vector<cDrag> ReadDrags(const std::string& bytes) {
  std::string text;
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) text += bytes[i];
  std::vector<cDrag> drags;
  std::istringstream in(text);
  std::string line;
  cDrag list;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string word, skip;
    words >> word;
    if (word == "filterlist") {
      // filterlist index I shown S runs R applies A document D area a,b,c,d differing N of M ...
      words >> skip >> list.listIndex >> skip >> list.shown >> skip >> skip >> skip >> skip >> skip >> skip >> skip >>
          skip >> skip >> list.differing;
    } else if (word == "filterdrag") {
      cDrag d = list;
      words >> skip >> d.index >> skip >> skip >> skip >> d.changes >> skip >> d.meanUs >> skip >> d.maxUs >> skip >>
          d.requestMeanUs >> skip >> d.requestMaxUs >> skip >> d.boxMeanUs;
      drags.push_back(d);
    }
  }
  return drags;
}

}  // namespace

TEST(FilterDialogsProgram, SliderDragsOnTheGaussianAndHueSaturationPages) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder)) << "no test program beside the tests";
  Painter::cPicture photo;
  ASSERT_TRUE(photo.Create32(640, 480));
  photo.Fill(0xFFC04020u);
  PictureFile::cPictureFileFactory factory;
  const std::u16string jpeg = Windows(folder.File("photo.jpg"));
  ASSERT_TRUE(factory.SavePicture(photo, jpeg.c_str(), PictureFile::cPictureSaveOptions()));

  std::ostringstream script;
  script << "idle\npost " << ID_FILTER_GAUSSIAN_BLUR << "\npump\nfilterdrag 0 1 30 30\npump\ndump state\n";
  script << "post " << ID_FILTER_COLOR_ADJUST << "\npump\nfilterdrag 0 -180 120 30\npump\npump\ndump state\nquit\n";
  const std::u16string log = TestProgram::LogOf(folder);
  PROCESS_INFORMATION process;
  ASSERT_TRUE(TestProgram::Start(folder, script.str(), jpeg, process));
  std::vector<cDrag> drags;
  drags = TestProgram::RunUntil(process, log, 2, ReadDrags, 120, 5000);
  ASSERT_EQ(drags.size(), 2u);
  const int indexes[2] = {3, 7};
  for (int i = 0; i < 2; ++i) {
    const cDrag& d = drags[std::size_t(i)];
    EXPECT_EQ(d.index, indexes[i]);
    EXPECT_EQ(d.changes, 30);
    EXPECT_EQ(d.listIndex, indexes[i]);
    // The preview request never waits on the worker (a wait would cost a run).
    EXPECT_GE(d.requestMeanUs, 0);
    EXPECT_LT(d.requestMeanUs, 1000);
    std::printf("filter %d: %d us a change (max %d), of which the request %d us (max %d); the box alone %d us\n",
                d.index, d.meanUs, d.maxUs, d.requestMeanUs, d.requestMaxUs, d.boxMeanUs);
  }
  // The hue turned by 120 degrees shows on the canvas.
  EXPECT_EQ(drags[1].shown, 1);
  EXPECT_GT(drags[1].differing, 0);
}

// The program ends cleanly, exit code 0, after the blurs, the rank filters and the
// miniature have previewed on the worker and the pool's threads: their scratch was kept
// in thread_local objects, destroyed as those threads ended after the run-time had freed
// their storage. Under Wine's heap checks (WINEDEBUG=warn+heap, freed blocks filled with
// FEEEFEEE) each buffer's destructor then freed a pointer read from freed memory; a
// plain run ends with 0 all the same, so this road guards the exit, not that fault.
TEST(FilterDialogsProgram, EndsCleanlyAfterPreviewingTheBlursRankFiltersAndMiniature) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder)) << "no test program beside the tests";
  Painter::cPicture photo;
  ASSERT_TRUE(photo.Create32(640, 480));
  for (int y = 0; y < photo.height; ++y)
    for (int x = 0; x < photo.width; ++x) photo.SetPixel(cPoint{x, y}, 0xFF000000u | std::uint32_t(x * 97 + y * 13));
  PictureFile::cPictureFileFactory factory;
  const std::u16string jpeg = Windows(folder.File("photo.jpg"));
  ASSERT_TRUE(factory.SavePicture(photo, jpeg.c_str(), PictureFile::cPictureSaveOptions()));

  const int filters[] = {ID_FILTER_GAUSSIAN_BLUR, ID_FILTER_BOX_BLUR, ID_FILTER_MINIMUM, ID_FILTER_MAXIMUM,
                         ID_FILTER_MINIATURE};
  std::ostringstream script;
  script << "idle\n";
  for (int id : filters) script << "post " << id << "\npump\nfilterdrag 0 1 20 4\npump\ndump state\n";
  script << "quit\n";
  PROCESS_INFORMATION process;
  ASSERT_TRUE(TestProgram::Start(folder, script.str(), jpeg, process));
  DWORD exitCode = 1;
  EXPECT_TRUE(TestProgram::WaitForEnd(process, 240000, &exitCode)) << "the program did not end";
  EXPECT_EQ(exitCode, 0u) << "the program ended with 0x" << std::hex << exitCode;
  const std::vector<cDrag> drags = ReadDrags(cScratchFolder::ReadBytes(TestProgram::LogOf(folder)));
  ASSERT_EQ(drags.size(), std::size(filters)) << "a filter's page did not preview";
  for (const cDrag& d : drags) EXPECT_EQ(d.changes, 4);
}
