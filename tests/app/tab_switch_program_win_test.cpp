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

// One "where" of the window tabs: the strip's "tabstrip" line and its shown tabs.
struct cStrip {
  bool scrolls = false;
  int areaLeft = 0, areaRight = 0, current = -1, count = 0;
  std::vector<std::pair<int, std::pair<int, int>>> shown;  // index, left, right
};

std::vector<cStrip> Strips(const std::vector<std::string>& log) {
  std::vector<cStrip> strips;
  for (const std::string& line : log) {
    std::istringstream words(line);
    std::string head;
    words >> head;
    if (head == "tabstrip") {
      cStrip strip;
      int scrolls = 0, top = 0, bottom = 0;
      words >> scrolls >> strip.areaLeft >> top >> strip.areaRight >> bottom >> strip.current >> strip.count;
      strip.scrolls = scrolls != 0;
      strips.push_back(strip);
    } else if (head == "tab" && !strips.empty()) {
      int index = 0, left = 0, top = 0, right = 0;
      words >> index >> left >> top >> right;
      strips.back().shown.push_back({index, {left, right}});
    }
  }
  return strips;
}

}  // namespace

// Seven photos for editing, then the capture tab (its strip has no panel buttons, so the
// tabs get more room), Korean (other widths), File > Close All, Home: every time the
// current tab shows whole and no tab starts cut at the strip's left; without scroll
// buttons every tab shows, Home first.
TEST(TabSwitchProgram, EveryTabStaysReachableAndTheCurrentOneWhole) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  std::ostringstream script;
  script << "idle\npump\n";
  for (int i = 0; i < 7; ++i) {
    const std::string name = "photo_number_" + std::to_string(i) + ".png";
    const std::u16string path = TestProgram::SavePhoto(folder, name.c_str(), 64, 48);
    ASSERT_FALSE(path.empty());
    std::string narrow;
    for (char16_t c : path) narrow += char(c);
    script << "open " << narrow << "\nidle\n";
  }
  script << "pump\nwhere\npost " << ID_WINDOW_SCREEN_CAPTURE << "\nidle\npump\nwhere\npost 32801\nidle\npump\nwhere\n"
         << "post " << ID_FILE_CLOSE_ALL << "\nidle\npump\nwhere\npost " << ID_WINDOW_HOME << "\nidle\npump\nwhere\nquit\n";
  PROCESS_INFORMATION process;
  ASSERT_TRUE(TestProgram::Start(folder, script.str(), u"", process));
  EXPECT_TRUE(TestProgram::WaitForEnd(process, 180000));
  const std::vector<cStrip> strips = Strips(ScreenCheck::Lines(cScratchFolder::ReadBytes(TestProgram::LogOf(folder))));
  ASSERT_EQ(strips.size(), 5u) << "the script did not run through";
  EXPECT_GE(strips[0].count, 8) << "the photos did not open";
  EXPECT_TRUE(strips[0].scrolls) << "the editing strip is wide enough for every tab: the test shows nothing";
  const char* steps[5] = {"seven photos", "capture tab", "Korean", "Close All", "Home"};
  for (std::size_t i = 0; i < strips.size(); ++i) {
    const cStrip& strip = strips[i];
    SCOPED_TRACE(steps[i]);
    bool currentWhole = false;
    for (const auto& [index, span] : strip.shown) {
      EXPECT_GE(span.first, strip.areaLeft) << "tab " << index << " starts cut at the strip's left";
      if (index == strip.current) currentWhole = span.first >= strip.areaLeft && span.second <= strip.areaRight;
    }
    EXPECT_TRUE(currentWhole) << "the current tab " << strip.current << " does not show whole";
    if (!strip.scrolls) {
      EXPECT_EQ(int(strip.shown.size()), strip.count) << "tabs out of reach with no scroll button";
      ASSERT_FALSE(strip.shown.empty());
      EXPECT_EQ(strip.shown.front().first, 0) << "Home is scrolled off with no scroll button";
    }
  }
}
