// The browser's Enter in the real program, one run for both: with the clip tool current,
// Enter on a clip in the clip panel's list drops the clip's objects centred into the
// edited document; with the batch frame active, the docked browse list shows the
// picture's thumbnail and Enter on it adds it to the batch list.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "app/screen_check_win.h"
#include "app/test_program_win.h"
#include "document/picture_object.h"
#include "document/scene.h"
#include "fileformats/native/mv_file.h"
#include "foundation/scratch_folder.h"
#include "foundation/utf.h"
#include "resources/resource_ids.h"

namespace {

using TestProgram::Windows;

struct cState {
  std::string history, placement, focused, batch;
};

std::vector<cState> ReadStates(const std::string& bytes) {
  return TestProgram::ReadDumps<cState>(bytes, [](cState& s, const std::string& line) {
    TestProgram::Keep(line, "history 0 ", s.history);
    TestProgram::Keep(line, "placement 0", s.placement);
    TestProgram::Keep(line, "browser focused ", s.focused);
    TestProgram::Keep(line, "batch-list", s.batch);
  });
}

std::string Narrow(const std::u16string& s) { return std::string(s.begin(), s.end()); }

TEST(BrowseProgram, EnterDropsAClipCentredAndAddsAPictureToTheBatch) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  // The photo being edited (640 x 480), and a second picture in a folder of its own.
  const std::u16string photo = TestProgram::SavePhoto(folder, "photo.png");
  ASSERT_FALSE(photo.empty());
  folder.Write("pics/keep.txt", "");
  const std::u16string picture = TestProgram::SavePhoto(folder, "pics/beach.png", 32, 24);
  ASSERT_FALSE(picture.empty());
  // A clip of one 40 x 20 image in the user's clip folder of the portable documents root.
  folder.Write("Library/User/Clips/keep.txt", "");
  const std::u16string clip = Windows(folder.File("Library/User/Clips/star.tmv"));
  {
    Morlaven::cMvScene scene;
    scene.width = 40;
    scene.height = 20;
    auto image = std::make_unique<Morlaven::cMvImage>();
    image->CreatePicture({40, 20}, u"Star");
    image->picture.Fill(0xFFE05040u);
    scene.root.AddChild(std::move(image));
    Morlaven::cMvFile file;
    ASSERT_TRUE(file.SaveDocument(clip.c_str(), scene));
  }

  const std::string script = "idle\npost " + std::to_string(ID_TOOL_CLIPS) + "\nidle\nlistfocus " + Narrow(clip) +
                             "\nkeydown 13 28\nkeyup 13 28\nidle\ndump state\n"
                             "post " + std::to_string(ID_WINDOW_BATCH_PROCESS) + "\nidle\nlistfocus " +
                             Narrow(picture) + "\nwait 1500\naim id " + std::to_string(IDC_FILE_LIST) +
                             " 1\nshot docked-list\nkeydown 13 28\nkeyup 13 28\nidle\ndump state\nquit\n";
  PROCESS_INFORMATION process;
  ASSERT_TRUE(TestProgram::Start(folder, script, photo, process));
  const std::vector<cState> states = TestProgram::RunUntil(process, TestProgram::LogOf(folder), 2, ReadStates);
  ASSERT_EQ(states.size(), 2u) << cScratchFolder::ReadBytes(TestProgram::LogOf(folder)).size();

  // The clip's image lands as one drop step, its middle on the canvas middle (320, 240).
  EXPECT_NE(states[0].focused.find("star.tmv"), std::string::npos) << states[0].focused;
  EXPECT_NE(states[0].history.find("undo 1 redo 0 | Image Drop"), std::string::npos) << states[0].history;
  // The view's middle maps to the canvas middle within one canvas pixel, as the view's
  // size is odd or even.
  EXPECT_TRUE(states[0].placement == "placement 0 300,230" || states[0].placement == "placement 0 300,229" ||
              states[0].placement == "placement 0 299,230" || states[0].placement == "placement 0 299,229")
      << states[0].placement;
  EXPECT_EQ(states[0].batch, "batch-list");

  // The batch frame active: the picture joins the batch list, the document is untouched.
  EXPECT_NE(states[1].focused.find("beach.png"), std::string::npos) << states[1].focused;
  EXPECT_EQ(states[1].batch, "batch-list [" + Narrow(picture) + "]") << states[1].batch;
  EXPECT_NE(states[1].history.find("undo 1 redo 0 |"), std::string::npos) << states[1].history;
  // The docked list draws the picture itself (32 x 24 of the photo's blue), not a file icon.
  const ScreenCheck::cShot list =
      ScreenCheck::LoadShot(ScreenCheck::Lines(cScratchFolder::ReadBytes(TestProgram::LogOf(folder))), "docked-list");
  ASSERT_TRUE(list.loaded);
  const ScreenCheck::cArea all = ScreenCheck::Whole(list);
  const int area = list.Width() * list.Height();
  EXPECT_GT(area - ScreenCheck::CountUnlike(list, all, 0x4080C0), 300) << "no thumbnail in the docked list";
}

}  // namespace
