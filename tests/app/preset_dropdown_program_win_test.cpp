// The brush tool's preset drop-down driven as a user drives it, in one run of the real
// program with real pointer and key input: opened by a click on the box, presets added
// with Insert, the Add button and the "+" key while no category exists yet, deleted with
// the Delete key and the Delete button, closed with Esc. Checked on the screen (the tool
// bar fits the drop-down, the names show as tips, what the drop-down covered is drawn
// again) and on disk (the category file the program leaves behind, also when it is
// stopped without closing).
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "app/screen_check_win.h"
#include "app/screen_program_win.h"
#include "app/test_program_win.h"
#include "document/image_brush.h"
#include "fileformats/native/mv_file.h"
#include "foundation/scratch_folder.h"
#include "resources/resource_ids.h"

namespace {

using ScreenCheck::cArea;
using ScreenCheck::cShot;
using ScreenCheck::LoadShot;

class PresetDropDownProgram : public TestProgram::OneRunSuite<PresetDropDownProgram> {
 protected:
  static void SetUpTestSuite() {
    if (!Prepare()) return;
    const std::u16string photo = TestProgram::SavePhoto(*folder, "photo.png", 320, 240);
    std::ostringstream s;
    s << "idle\npump\npost " << ID_TOOL_BRUSH << "\npump\nwait 300\n";
    s << "aim main\nshot main-before\n";
    // Every name question is answered with its suggestion (OK).
    s << "answer 1\n";
    // A click on the closed box opens the drop-down; the copied program has no preset
    // library, so there is no category yet.
    s << "aim id " << IDC_PRESET << "\nmouse click -30 8\nwait 400\n";
    s << "aim class MvList\nshot list-empty\n";
    s << "aim button " << IDC_DELETE << "\nshot delete-button\n";
    // Insert on the open box: the default category is made, then Brushes1 is added.
    s << "tap " << VK_INSERT << "\nwait 500\n";
    // The Add button: Brushes2.
    s << "aim button " << IDC_ADD << "\nmouse click 20 20\nwait 500\n";
    // The numeric pad's "+" in the list: Brushes3.
    s << "aim class MvList\nmouse click 20 20\nwait 200\ntap " << VK_ADD << "\nwait 500\n";
    s << "aim class MvList\nshot list-three\n";
    // A name as a tip: the pointer leaves the list, then rests on the second preset.
    s << "aim main\nmouse move 600 300\nwait 300\naim class MvList\nmouse move 30 85\nwait 1500\ntips\n";
    // The Delete key on the first preset, then the Delete button on the new first one.
    s << "mouse click 20 20\nwait 200\ntap " << VK_DELETE << "\nwait 300\n";
    s << "aim class MvList\nmouse click 20 20\nwait 200\n";
    s << "aim button " << IDC_DELETE << "\nmouse click 20 20\nwait 300\n";
    s << "aim class MvList\nshot list-one\n";
    // A double click applies the last preset and closes the drop-down; the box names it
    // in its tip.
    s << "mouse dclick 20 20\nwait 400\naim id " << IDC_PRESET << "\nmouse move -30 8\nwait 1500\ntips\n";
    // Opened again, Esc closes it; the main window is whole again.
    s << "mouse click -30 8\nwait 400\ntap " << VK_ESCAPE << "\nwait 500\naim main\nshot main-after\ndump state\nquit\n";
    PROCESS_INFORMATION process;
    if (!TestProgram::Start(*folder, s.str(), photo, process)) return;
    TestProgram::WaitForEnd(process, 180000);
    *log = ScreenCheck::Lines(cScratchFolder::ReadBytes(TestProgram::LogOf(*folder)));
  }
  static std::string Joined() {
    std::string all;
    for (const std::string& line : *log) all += line + "\n";
    return all;
  }
};

TEST_F(PresetDropDownProgram, KeysAndButtonsAddAndDeletePresetsInTheDefaultCategory) {
  ASSERT_FALSE(log->empty()) << "the program did not start";
  // The program wrote the category when it closed: three added, two deleted.
  Morlaven::cMvFile file;
  std::vector<std::unique_ptr<Morlaven::cImageBrush>> brushes;
  ASSERT_TRUE(file.LoadBrushSet(brushes, folder->File("Library/User/Brushes/My Presets.mvb").c_str())) << Joined();
  ASSERT_EQ(brushes.size(), 1u) << Joined();
  EXPECT_EQ(std::u16string(brushes[0]->BrushName.View()), u"Brushes3");
  // Each add asked for the name once.
  int asked = 0;
  for (const std::string& line : *log) asked += line.find("\"Add Favorite\"") != std::string::npos ? 1 : 0;
  EXPECT_EQ(asked, 3) << Joined();
}

TEST_F(PresetDropDownProgram, TheToolBarFitsTheDropDownAndTheListShowsThePresets) {
  ASSERT_FALSE(log->empty()) << "the program did not start";
  const cShot list = LoadShot(*log, "list-empty"), button = LoadShot(*log, "delete-button");
  ASSERT_TRUE(list.loaded && button.loaded) << Joined();
  // The Delete button lies whole inside the drop-down, whose width the list spans.
  EXPECT_GE(button.left, list.left);
  EXPECT_LE(button.left + button.Width(), list.left + list.Width());
  EXPECT_TRUE(ScreenCheck::HoldsInk(button, ScreenCheck::Whole(button), 20));
  // Three previews, then one: the list's drawing changed where the presets stood.
  const cShot three = LoadShot(*log, "list-three"), one = LoadShot(*log, "list-one");
  ASSERT_TRUE(three.loaded && one.loaded);
  EXPECT_TRUE(ScreenCheck::HoldsInk(three, ScreenCheck::Whole(three), 200));
  EXPECT_GT(ScreenCheck::CountChanged(list, three, ScreenCheck::Whole(three)), 200);
  EXPECT_GT(ScreenCheck::CountChanged(three, one, ScreenCheck::Whole(one)), 100);
}

TEST_F(PresetDropDownProgram, APresetsNameShowsAsItsTipInTheListAndOverTheBox) {
  ASSERT_FALSE(log->empty()) << "the program did not start";
  EXPECT_TRUE(ScreenCheck::TipShown(*log, "Brushes2"));
  // The applied preset is the box's choice.
  EXPECT_TRUE(ScreenCheck::TipShown(*log, "Brushes3"));
}

TEST_F(PresetDropDownProgram, WhatTheDropDownCoveredIsDrawnAgain) {
  ASSERT_FALSE(log->empty()) << "the program did not start";
  const cShot before = LoadShot(*log, "main-before"), after = LoadShot(*log, "main-after"),
              list = LoadShot(*log, "list-empty");
  ASSERT_TRUE(before.loaded && after.loaded && list.loaded) << Joined();
  // The part of the main window the open list covered, in the main window's shot.
  const cArea covered{std::max(0, list.left - after.left), std::max(0, list.top - after.top),
                      std::min(after.Width(), list.left + list.Width() - after.left),
                      std::min(after.Height(), list.top + list.Height() - after.top)};
  ASSERT_LT(covered.left, covered.right);
  ASSERT_LT(covered.top, covered.bottom);
  const int area = (covered.right - covered.left) * (covered.bottom - covered.top);
  EXPECT_LT(ScreenCheck::CountChanged(before, after, covered), area / 20);
}

// A program stopped as a crash stops it, right after presets were added and one deleted:
// the category file already holds what the user left in the list.
TEST(PresetDropDownStop, AddedAndDeletedPresetsAreOnDiskBeforeTheProgramCloses) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  const std::u16string photo = TestProgram::SavePhoto(folder, "photo.png", 320, 240);
  std::ostringstream s;
  s << "idle\npump\npost " << ID_TOOL_BRUSH << "\npump\nwait 300\nanswer 1\n";
  s << "aim id " << IDC_PRESET << "\nmouse click -30 8\nwait 400\n";
  // Insert three times: the default category is made, then Brushes1 to Brushes3.
  for (int i = 0; i < 3; ++i) s << "tap " << VK_INSERT << "\nwait 500\n";
  // The first preset deleted with the Delete key.
  s << "aim class MvList\nmouse click 20 20\nwait 200\ntap " << VK_DELETE << "\nwait 500\nwhere\n";
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(TestProgram::Start(folder, s.str(), photo, process));
  const bool reached = ScreenProgram::WaitForWhere(process, folder).complete;
  TestProgram::WaitForEnd(process, 0);  // stopped, not closed
  ASSERT_TRUE(reached) << "the script did not run to its end";
  Morlaven::cMvFile file;
  std::vector<std::unique_ptr<Morlaven::cImageBrush>> brushes;
  ASSERT_TRUE(file.LoadBrushSet(brushes, folder.File("Library/User/Brushes/My Presets.mvb").c_str()));
  std::vector<std::u16string> names;
  for (const auto& brush : brushes) names.push_back(std::u16string(brush->BrushName.View()));
  EXPECT_EQ(names, (std::vector<std::u16string>{u"Brushes2", u"Brushes3"}));
}

// A user category file that does not read (cut short by an old crash): Add (the Insert key)
// asks no name for a preset it could not keep but says that the file could not be read, and
// the file is left as it was.
TEST(PresetDropDownStop, AnUnreadableCategoryIsToldAndKeptAndTakesNoPreset) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  const std::u16string photo = TestProgram::SavePhoto(folder, "photo.png", 320, 240);
  std::vector<std::unique_ptr<Morlaven::cImageBrush>> brushes;
  for (int i = 0; i < 3; ++i) brushes.push_back(std::make_unique<Morlaven::cImageBrush>());
  const std::u16string path = folder.File("Library/User/Brushes/Cut.mvb");
  folder.Write("Library/User/Brushes/Cut.mvb", "");
  Morlaven::cMvFile writer;
  ASSERT_TRUE(writer.SaveBrushSet(brushes, path.c_str()));
  const std::string whole = cScratchFolder::ReadBytes(path);
  ASSERT_GT(whole.size(), 40u);
  const std::string cut = whole.substr(0, whole.size() / 2);
  folder.Write("Library/User/Brushes/Cut.mvb", cut);
  std::ostringstream s;
  s << "idle\npump\npost " << ID_TOOL_BRUSH << "\npump\nwait 300\nanswer 1\n";
  s << "aim id " << IDC_PRESET << "\nmouse click -30 8\nwait 600\n";
  s << "tap " << VK_INSERT << "\nwait 600\ndump state\ntap " << VK_ESCAPE << "\nwait 300\nquit\n";
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(TestProgram::Start(folder, s.str(), photo, process));
  TestProgram::WaitForEnd(process, 120000);
  std::string log;
  for (const std::string& line : ScreenCheck::Lines(cScratchFolder::ReadBytes(TestProgram::LogOf(folder))))
    log += line + "\n";
  EXPECT_EQ(log.find("\"Add Favorite\""), std::string::npos) << "Add asked for a name:\n" << log;
  EXPECT_NE(log.find("could not be read"), std::string::npos) << "nothing told of the file:\n" << log;
  EXPECT_EQ(cScratchFolder::ReadBytes(path), cut) << "the file was written over";
}

}  // namespace
