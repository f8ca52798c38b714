// The palette panel and the navigation strip in the built test program: the swap and
// default pictures change the boxes on the screen and the tools' colours, the quick-mask
// toggle enters and leaves quick-mask mode, the panel follows the edit tool bar to
// another side, and the strip shows the panel buttons of each kind of child frame,
// each button toggling its panel.
#include <gtest/gtest.h>

#include <windows.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/test_program_win.h"
#include "foundation/scratch_folder.h"
#include "resources/resource_ids.h"

namespace {

using Dump = std::vector<std::string>;

// The "dump state" records of the log: the lines from "state" to "end".
std::vector<Dump> ReadDumps(const std::string& bytes) {
  std::string text;
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) text += bytes[i];
  std::vector<Dump> dumps;
  std::istringstream in(text);
  std::string line;
  Dump next;
  bool inside = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line == "state") {
      inside = true;
      next.clear();
    } else if (inside && line == "end") {
      dumps.push_back(next);
      inside = false;
    } else if (inside) {
      next.push_back(line);
    }
  }
  return dumps;
}

// The first line of the dump holding the text.
std::string Holding(const Dump& dump, const std::string& text) {
  for (const std::string& line : dump)
    if (line.find(text) != std::string::npos) return line;
  return "";
}

// The first line of the dump starting with the word and a blank.
std::string Line(const Dump& dump, const std::string& word) {
  for (const std::string& line : dump)
    if (line.rfind(word + " ", 0) == 0) return line;
  return "";
}

// The word after the key in the line ("fg 000000" -> "000000").
std::string After(const std::string& line, const std::string& key) {
  std::istringstream words(line);
  std::string word;
  while (words >> word)
    if (word == key && (words >> word)) return word;
  return "";
}

// "x,y" and "wxh" after the key: left, top, width, height.
struct cBox {
  int x = 0, y = 0, w = 0, h = 0;
};
cBox BoxAfter(const std::string& line, const std::string& key) {
  std::istringstream words(line);
  std::string word, at, size;
  cBox box;
  while (words >> word)
    if (word == key && (words >> at >> size)) {
      std::sscanf(at.c_str(), "%d,%d", &box.x, &box.y);
      std::sscanf(size.c_str(), "%dx%d", &box.w, &box.h);
      break;
    }
  return box;
}

std::string Buttons(const Dump& dump) {
  const std::string line = Line(dump, "navigation");
  const std::size_t at = line.find(" buttons");
  return at == std::string::npos ? "?" : line.substr(at + 8);
}

bool BarShown(const Dump& dump, int id) { return Line(dump, "bars").find(" " + std::to_string(id) + "@") != std::string::npos; }

std::string Ids(std::initializer_list<int> ids) {
  std::string out;
  for (int id : ids) out += " " + std::to_string(id);
  return out;
}

TEST(PaletteStripProgram, SwapDefaultQuickMaskDockingAndTheStripPerFrameKind) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder)) << "no test program beside the tests";
  const std::u16string png = TestProgram::SavePhoto(folder, "photo.png", 320, 240);
  ASSERT_FALSE(png.empty());
  std::ostringstream script;
  // The bar on top first: the window's default height leaves the panel below the left
  // bar's buttons partly outside the window, where the screen shows nothing of it.
  script << "cancel\nidle\npump\ndock " << ID_VIEW_TOOL_EDIT << " 1\npump\ndump state\n";  // 0 on top
  script << "click " << IDC_CHANGE_COLOR << "\npump\ndump state\n";                 // 1 swapped
  script << "click " << IDC_DEFAULT_COLOR << "\npump\ndump state\n";                // 2 reset
  script << "click " << IDC_QUICK_MASK << "\npump\ndump state\n";                   // 3 quick mask on
  script << "click " << IDC_QUICK_MASK << "\npump\ndump state\n";                   // 4 off again
  script << "dock " << ID_VIEW_TOOL_EDIT << " 3\npump\ndump state\n";              // 5 on the left
  script << "click " << ID_VIEW_THUMBNAIL << "\npump\ndump state\n";                // 6 strip button
  script << "click " << ID_VIEW_THUMBNAIL << "\npump\n";
  script << "post " << ID_WINDOW_HOME << "\npump\ndump state\n";                    // 7 home
  script << "post " << ID_WINDOW_BROWSE << "\npump\ndump state\n";                  // 8 browse
  script << "viewopen " << std::string(png.begin(), png.end()) << "\npump\ndump state\n";  // 9 view
  script << "post " << ID_WINDOW_BATCH_PROCESS << "\npump\ndump state\n";           // 10 batch
  script << "click " << ID_VIEW_BATCH_FEATURES << "\npump\ndump state\nquit\n";     // 11 batch toggle
  PROCESS_INFORMATION process;
  ASSERT_TRUE(TestProgram::Start(folder, script.str(), png, process));
  const std::vector<Dump> dumps = TestProgram::RunUntil(process, TestProgram::LogOf(folder), 12, ReadDumps, 180);
  ASSERT_EQ(dumps.size(), 12u);

  // The boxes start black over white, on the screen and in the tools.
  const std::string start = Line(dumps[0], "palette");
  ASSERT_NE(start.find("panel"), std::string::npos) << start;
  EXPECT_EQ(After(start, "fg"), "000000") << start;
  EXPECT_EQ(After(start, "bg"), "FFFFFF") << start;
  EXPECT_EQ(After(Line(dumps[0], "colours"), "fg"), "FF000000");
  // Swap: both boxes and both tool colours change places.
  const std::string swapped = Line(dumps[1], "palette");
  EXPECT_EQ(After(swapped, "fg"), "FFFFFF") << swapped;
  EXPECT_EQ(After(swapped, "bg"), "000000") << swapped;
  EXPECT_EQ(After(Line(dumps[1], "colours"), "fg"), "FFFFFFFF");
  EXPECT_EQ(After(Line(dumps[1], "colours"), "bg"), "FF000000");
  // Default: black over white again.
  const std::string reset = Line(dumps[2], "palette");
  EXPECT_EQ(After(reset, "fg"), "000000") << reset;
  EXPECT_EQ(After(reset, "bg"), "FFFFFF") << reset;
  EXPECT_EQ(After(Line(dumps[2], "colours"), "fg"), "FF000000");
  EXPECT_EQ(After(Line(dumps[2], "colours"), "bg"), "FFFFFFFF");
  // The quick-mask button enters the mode (checked) and leaves it.
  EXPECT_EQ(After(Line(dumps[3], "palette"), "quick-mask"), "1");
  // The document's own line: " region ... quick-mask <0|1>".
  EXPECT_EQ(After(Holding(dumps[3], " region "), "quick-mask"), "1") << Holding(dumps[3], " region ");
  EXPECT_EQ(After(Line(dumps[4], "palette"), "quick-mask"), "0");
  EXPECT_EQ(After(Holding(dumps[4], " region "), "quick-mask"), "0");

  // Docked on top, the bar is wider than high with the panel laid out horizontally
  // beside the buttons; docked on the left, taller than wide with the panel below the
  // buttons, inside the bar.
  const cBox topBar = BoxAfter(start, "bar"), topPanel = BoxAfter(start, "panel");
  EXPECT_GT(topBar.w, topBar.h) << start;
  EXPECT_GT(topPanel.x, topBar.x + topBar.w / 2) << start;
  EXPECT_GE(topPanel.y, topBar.y) << start;
  EXPECT_LE(topPanel.y + topPanel.h, topBar.y + topBar.h) << start;
  EXPECT_GT(topPanel.w, topPanel.h) << start;
  const std::string left = Line(dumps[5], "palette");
  const cBox leftBar = BoxAfter(left, "bar"), leftPanel = BoxAfter(left, "panel");
  EXPECT_GT(leftBar.h, leftBar.w) << left;
  EXPECT_GE(leftPanel.x, leftBar.x) << left;
  EXPECT_LE(leftPanel.x + leftPanel.w, leftBar.x + leftBar.w) << left;
  EXPECT_GT(leftPanel.y, leftBar.y + leftBar.h / 2) << left;
  EXPECT_LE(leftPanel.y + leftPanel.h, leftBar.y + leftBar.h) << left;
  // At the window's default size the buttons take more columns so that the panel stays
  // whole on the screen: every point of its bottom row is the panel's own, the
  // quick-mask button's foot is drawn, and the background box shows its white.
  const std::string foot = After(left, "foot");
  EXPECT_EQ(foot, std::to_string(leftPanel.w) + "/" + std::to_string(leftPanel.w)) << left;
  EXPECT_NE(After(left, "qm-foot"), After(left, "below")) << left;
  EXPECT_EQ(After(left, "bg"), "FFFFFF") << left;

  // The strip lies across the top of the client area, above the bars.
  const cBox strip = BoxAfter(Line(dumps[5], "navigation"), "navigation");
  EXPECT_EQ(strip.x, 0);
  EXPECT_EQ(strip.y, 0);
  EXPECT_GT(strip.w, 600);
  EXPECT_EQ(strip.h, 24);  // the skin font height 15: max(22, 24)
  EXPECT_GE(leftBar.y, strip.h);
  EXPECT_GE(topBar.y, strip.h);
  // Its buttons by the active child's kind.
  const std::string viewing = Ids({ID_VIEW_TOOL_ATTR, ID_VIEW_HIERARCHY, ID_VIEW_THUMBNAIL, ID_VIEW_HISTOGRAM});
  EXPECT_EQ(Buttons(dumps[5]), viewing + Ids({ID_VIEW_ACTION}));
  EXPECT_EQ(Buttons(dumps[7]), "");
  EXPECT_EQ(After(Line(dumps[7], "navigation"), "margin"), "3");  // 15 / 4
  EXPECT_EQ(Buttons(dumps[8]), viewing);
  EXPECT_EQ(Buttons(dumps[9]), viewing);
  EXPECT_EQ(Buttons(dumps[10]), Ids({ID_VIEW_BATCH_FEATURES, ID_VIEW_TOOL_ATTR}));
  // With buttons the margin holds them and a quarter font height more.
  EXPECT_GT(std::atoi(After(Line(dumps[5], "navigation"), "margin").c_str()), 5 * 15);
  // A button toggles its panel.
  EXPECT_NE(BarShown(dumps[5], ID_VIEW_THUMBNAIL), BarShown(dumps[6], ID_VIEW_THUMBNAIL));
  EXPECT_NE(BarShown(dumps[10], ID_VIEW_BATCH_FEATURES), BarShown(dumps[11], ID_VIEW_BATCH_FEATURES));
}

}  // namespace
