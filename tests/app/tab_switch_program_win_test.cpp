// Switching children by their tabs in the real program: the bars stay below the tab
// strip. A tab click turns the frame's redraw off while it switches, and the bars were
// laid out as if the strip were gone, over it.
#include <gtest/gtest.h>

#include <windows.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/screen_check_win.h"
#include "app/test_program_win.h"
#include "foundation/scratch_folder.h"
#include "resources/resource_ids.h"

namespace {

// The top of the main tool bar (33092) in each "where" the log holds.
std::vector<int> ToolBarTops(const std::vector<std::string>& log) {
  std::vector<int> tops;
  for (const std::string& line : ScreenCheck::LinesStarting(log, "bar 33092 ")) {
    std::istringstream words(line.substr(10));
    int left = 0, top = 0;
    words >> left >> top;
    tops.push_back(top);
  }
  return tops;
}

TEST(TabSwitchProgram, AClickedTabKeepsTheBarsBelowTheTabStrip) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  // Home as the program opens; the batch window by its command; Home again by a real
  // click on its tab, the first at the strip's left.
  std::ostringstream script;
  script << "idle\npump\nwhere\npost " << ID_WINDOW_BATCH_PROCESS << "\nidle\nwait 800\naim main\n"
         << "mouse click 50 9\nwait 1200\nwhere\nquit\n";
  PROCESS_INFORMATION process;
  ASSERT_TRUE(TestProgram::Start(folder, script.str(), u"", process));
  EXPECT_TRUE(TestProgram::WaitForEnd(process, 120000));
  const std::vector<int> tops =
      ToolBarTops(ScreenCheck::Lines(cScratchFolder::ReadBytes(TestProgram::LogOf(folder))));
  ASSERT_EQ(tops.size(), 2u);
  EXPECT_EQ(tops[1], tops[0]) << "the tool bar moved from under the tab strip";
}

}  // namespace
