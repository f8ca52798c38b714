// Curves and Levels in the built test program, as a user drags: a curve point and
// the input gamma handle dragged with the mouse at 60 moves a second on their pages
// under the filter list. Each move edits the filter, redraws the control and asks
// the list panel for a preview; the dump gives the UI thread's time per move and
// what the canvas shows.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "app/test_program_win.h"
#include "fileformats/pictures/picture_file.h"
#include "foundation/scratch_folder.h"
#include "raster/picture.h"
#include "resources/resource_ids.h"

namespace {

using TestProgram::Windows;

struct cDrag {
  int id = 0, width = 0, height = 0, moves = 0, meanUs = -1, maxUs = -1;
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
      words >> skip >> list.listIndex >> skip >> list.shown >> skip >> skip >> skip >> skip >> skip >> skip >> skip >>
          skip >> skip >> list.differing;
    } else if (word == "controldrag") {
      // controldrag id I size WxH moves N mean-us M max-us X
      cDrag d = list;
      std::string size;
      words >> skip >> d.id >> skip >> size >> skip >> d.moves >> skip >> d.meanUs >> skip >> d.maxUs;
      std::sscanf(size.c_str(), "%dx%d", &d.width, &d.height);
      drags.push_back(d);
    }
  }
  return drags;
}

}  // namespace

TEST(LevelsCurvesProgram, CurvePointAndGammaHandleDragsPreviewOnTheCanvas) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder)) << "no test program beside the tests";
  Painter::cPicture photo;
  ASSERT_TRUE(photo.Create32(640, 480));
  for (std::int32_t y = 0; y < photo.height; ++y)
    for (std::int32_t x = 0; x < photo.width; ++x)
      photo.SetPixel({x, y}, Painter::MakeColor(x * 255 / 639, y * 255 / 479, 128));
  PictureFile::cPictureFileFactory factory;
  const std::u16string jpeg = Windows(folder.File("photo.jpg"));
  ASSERT_TRUE(factory.SavePicture(photo, jpeg.c_str(), PictureFile::cPictureSaveOptions()));

  std::ostringstream script;
  script << "idle\npost " << ID_FILTER_CURVES << "\npump\ncontroldrag " << IDC_PREVIEW << " 60\npump\npump\npump\npump\ndump state\n";
  script << "post " << ID_FILTER_LEVEL << "\npump\ncontroldrag " << IDC_HISTOGRAM_CTRL
         << " 60\npump\npump\npump\npump\ndump state\nquit\n";
  const std::u16string log = TestProgram::LogOf(folder);
  PROCESS_INFORMATION process;
  ASSERT_TRUE(TestProgram::Start(folder, script.str(), jpeg, process));
  std::vector<cDrag> drags;
  for (int wait = 0; wait < 240 && drags.size() < 2; ++wait) {
    if (WaitForSingleObject(process.hProcess, 500) == WAIT_OBJECT_0) break;
    drags = ReadDrags(cScratchFolder::ReadBytes(log));
  }
  WaitForSingleObject(process.hProcess, 5000);
  TerminateProcess(process.hProcess, 0);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  drags = ReadDrags(cScratchFolder::ReadBytes(log));
  ASSERT_EQ(drags.size(), 2u);
  const int ids[2] = {IDC_PREVIEW, IDC_HISTOGRAM_CTRL};
  const int indexes[2] = {25, 24};
  for (int i = 0; i < 2; ++i) {
    const cDrag& d = drags[std::size_t(i)];
    EXPECT_EQ(d.id, ids[i]);
    EXPECT_EQ(d.moves, 60);
    EXPECT_EQ(d.listIndex, indexes[i]);
    // The dragged point or handle changed the picture the canvas shows.
    EXPECT_EQ(d.shown, 1) << i;
    EXPECT_GT(d.differing, 0) << i;
    std::printf("control %d (%d x %d): %d us a move (max %d)\n", d.id, d.width, d.height, d.meanUs, d.maxUs);
  }
}
