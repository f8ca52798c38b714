// The tool options bar in the real program, as a new user meets it: docked in the
// main frame, following the tools switched by WM_COMMAND, its sections stacked in the
// property tree from the skin's metrics.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <map>
#include <set>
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

struct cBarDump {
  int kind = -1, subtools = -1, header = -1;
  std::map<int, RECT> pages;  // row -> x, y, width, height in the tree
  RECT tree{};                // the tree in the tool panel
  int switchUs = -1, selectionUs = -1;
  bool barDocked = false;
};

std::vector<cBarDump> ReadDumps(const std::string& bytes) {
  std::string text;
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) text += bytes[i];
  std::vector<cBarDump> dumps;
  std::istringstream in(text);
  std::string line;
  bool docked = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::string word, skip;
    words >> word;
    if (word == "bars") {
      docked = line.find(" " + std::to_string(ID_VIEW_TOOL_ATTR) + "@") != std::string::npos;
    } else if (word == "toolattr") {
      cBarDump d;
      d.barDocked = docked;
      words >> skip >> d.kind >> skip >> d.subtools >> skip >> d.header >> skip;
      for (std::string item; words >> item;) {
        int row, x, y, w, h;
        if (std::sscanf(item.c_str(), "%d@%d,%d,%d,%d", &row, &x, &y, &w, &h) == 5) d.pages[row] = RECT{x, y, w, h};
        if (std::sscanf(item.c_str(), "tree@%d,%d,%d,%d", &x, &y, &w, &h) == 4) d.tree = RECT{x, y, w, h};
      }
      dumps.push_back(d);
    } else if (word == "toolattr-switch-us" && !dumps.empty()) {
      words >> dumps.back().switchUs >> skip >> dumps.back().selectionUs;
    }
  }
  return dumps;
}

TEST(ToolAttrBarProgram, ToolsSwitchedByCommandShowTheirSections) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder)) << "no test program";
  const std::u16string jpeg = TestProgram::SavePhoto(folder, "photo.jpg", 320, 240);
  ASSERT_FALSE(jpeg.empty());

  std::ostringstream script;
  script << "idle\n";
  script << "post " << ID_TOOL_SHAPE << "\npump\ndump state\n";
  script << "post " << ID_TOOL_LINE << "\npump\ndump state\n";
  script << "post " << ID_TOOL_REGION_AUTO << "\npump\ndump state\n";
  script << "post " << ID_TOOL_REGION << "\npump\ndump state\n";
  script << "post " << ID_TOOL_SELECT << "\npump\ndump state\n";
  script << "post " << ID_TOOL_BROWSE << "\npump\ndump state\n";
  script << "post " << ID_TOOL_SHAPE << "\npump\ndump\nquit\n";
  PROCESS_INFORMATION process;
  ASSERT_TRUE(TestProgram::Start(folder, script.str(), jpeg, process));
  TestProgram::WaitForEnd(process);
  const std::vector<cBarDump> dumps = ReadDumps(cScratchFolder::ReadBytes(TestProgram::LogOf(folder)));
  ASSERT_EQ(dumps.size(), 7u);

  // Shape: the tool page, fill and stroke, the shape group of the sub-tool bar.
  const cBarDump& shape = dumps[0];
  EXPECT_TRUE(shape.barDocked);
  EXPECT_EQ(shape.kind, 2);
  EXPECT_EQ(shape.subtools, 1 << 3);
  EXPECT_EQ(shape.header, 0);
  ASSERT_EQ(shape.pages.size(), 3u);
  for (int row : {3, 7, 8}) EXPECT_EQ(shape.pages.count(row), 1u) << row;
  // Stacked top-down in row order, all of one width, none overlapping.
  int below = -1;
  for (const auto& [row, r] : shape.pages) {
    EXPECT_GT(r.right, 40) << row;  // width
    EXPECT_EQ(r.right, shape.pages.begin()->second.right) << row;
    EXPECT_GE(r.top, below) << row;
    below = r.top + r.bottom;
  }
  // Line: stroke and blending; region auto: the region group; the general region tool
  // no group at all.
  EXPECT_EQ(dumps[1].pages.size(), 2u);
  EXPECT_EQ(dumps[1].pages.count(8), 1u);
  EXPECT_EQ(dumps[1].pages.count(9), 1u);
  EXPECT_EQ(dumps[2].subtools, 1);
  EXPECT_EQ(dumps[3].subtools, 0);
  // Select with a document: the category header.
  EXPECT_EQ(dumps[4].header, 1);
  EXPECT_EQ(dumps[4].kind, 2);
  // Browse: the browse page.
  EXPECT_EQ(dumps[5].kind, 3);
  // Timed: a tool switch with the bar's repaint, and a selection change's refresh.
  EXPECT_EQ(dumps[6].kind, 2);
  EXPECT_GE(dumps[6].switchUs, 0);
  EXPECT_GE(dumps[6].selectionUs, 0);
  std::printf("tool switch %d us, selection change %d us\n", dumps[6].switchUs, dumps[6].selectionUs);
}

}  // namespace

namespace {

// The windows of one class painted during the switches, from the log's
// "switchtrace-paints <class> windows <n> paint <n> erase <n> ncpaint <n>" lines.
struct cClassPaints {
  int windows = 0, paint = 0, erase = 0, ncpaint = 0;
};

std::map<std::string, cClassPaints> SwitchPaints(const std::vector<std::string>& log) {
  std::map<std::string, cClassPaints> out;
  for (const std::string& line : ScreenCheck::LinesStarting(log, "switchtrace-paints ")) {
    std::istringstream words(line);
    std::string head, name, skip;
    cClassPaints c;
    words >> head >> name >> skip >> c.windows >> skip >> c.paint >> skip >> c.erase >> skip >> c.ncpaint;
    out[name] = c;
  }
  return out;
}

// The lines of the windows a switch painted, as their words: class, object type, "id",
// id, "parent", the parent's class and object type, then the counts.
std::vector<std::vector<std::string>> SwitchPaintedWindows(const std::vector<std::string>& log) {
  std::vector<std::vector<std::string>> out;
  for (const std::string& line : ScreenCheck::LinesStarting(log, "switchtrace-paints-window ")) {
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    if (w.size() > 9) out.emplace_back(w.begin() + 1, w.end());
  }
  return out;
}

}  // namespace

// Each tool's options after a run of switches (the select tool's category header shown
// and taken away again and again, the main tool bar rebuilt each time) are the ones the
// program shows after the one switch to that tool from its start: the same pages, each
// in the same place, and the tree of pages in the same place below the header.
TEST(ToolAttrBarProgram, OptionsAfterManySwitchesAreTheOnesOfASingleSwitch) {
  const std::int32_t tools[] = {ID_TOOL_BRUSH, ID_TOOL_TEXT, ID_TOOL_SHAPE, ID_TOOL_SELECT};
  auto run = [](const std::string& script) {
    cScratchFolder folder;
    const bool copied = TestProgram::CopyProgram(folder);
    const std::u16string jpeg = TestProgram::SavePhoto(folder, "photo.jpg", 320, 240);
    EXPECT_TRUE(copied && !jpeg.empty());
    PROCESS_INFORMATION process;
    if (!TestProgram::Start(folder, "idle\npump\n" + script + "quit\n", jpeg, process)) return std::vector<cBarDump>();
    TestProgram::WaitForEnd(process);
    return ReadDumps(cScratchFolder::ReadBytes(TestProgram::LogOf(folder)));
  };
  auto post = [](std::int32_t tool) { return "post " + std::to_string(tool) + "\npump\ndump state\n"; };
  std::string many;
  for (int round = 0; round < 3; ++round)
    for (std::int32_t tool : tools) many += post(tool);
  const std::vector<cBarDump> after = run(many);
  ASSERT_EQ(after.size(), 3 * std::size(tools)) << "the program did not finish its switches";
  for (std::size_t t = 0; t < std::size(tools); ++t) {
    // The select tool is the one the program starts with: its single switch is none.
    const std::vector<cBarDump> single = run(tools[t] == ID_TOOL_SELECT ? "dump state\n" : post(tools[t]));
    ASSERT_EQ(single.size(), 1u) << tools[t];
    const cBarDump& one = single[0];
    EXPECT_EQ(one.header, tools[t] == ID_TOOL_SELECT ? 1 : 0) << tools[t];
    EXPECT_GT(one.tree.bottom, 0) << tools[t];  // height
    for (int round = 0; round < 3; ++round) {
      const cBarDump& d = after[std::size_t(round) * std::size(tools) + t];
      const std::string what = "tool " + std::to_string(tools[t]) + ", round " + std::to_string(round);
      EXPECT_EQ(d.kind, one.kind) << what;
      EXPECT_EQ(d.header, one.header) << what;
      EXPECT_EQ(d.subtools, one.subtools) << what;
      EXPECT_TRUE(EqualRect(&d.tree, &one.tree)) << what << ": the tree at " << d.tree.left << "," << d.tree.top << " "
                                                  << d.tree.right << "x" << d.tree.bottom << ", after one switch at "
                                                  << one.tree.left << "," << one.tree.top << " " << one.tree.right
                                                  << "x" << one.tree.bottom;
      ASSERT_EQ(d.pages.size(), one.pages.size()) << what;
      for (const auto& [row, r] : one.pages) {
        ASSERT_EQ(d.pages.count(row), 1u) << what << ", page row " << row;
        EXPECT_TRUE(EqualRect(&d.pages.at(row), &r)) << what << ", page row " << row;
      }
    }
  }
}

// Tool switches by real clicks on the edit tool bar with a photo open: the options bar
// shows the new tool's pages, and the windows the switch does not change (the frame's
// border and menu bar, the document's frame and the windows behind it, the lists of the
// other panels, the layers) are not painted again. What stays on the screen is what a full repaint
// draws.
TEST(ToolAttrBarProgram, AToolSwitchRepaintsOnlyWhatChanges) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder)) << "no test program";
  const std::u16string jpeg = TestProgram::SavePhoto(folder, "photo.jpg", 320, 240);
  ASSERT_FALSE(jpeg.empty());
  const std::string script =
      "idle\nswitchtrace 4\ndump state\naim main\nmouse move 2 2\nwait 600\nshot switched\n"
      "screen full.bmp\nwait 300\nshot repainted\n";
  const std::vector<std::string> log = TestProgram::RunToFinalShot(folder, script, jpeg);
  ASSERT_FALSE(log.empty()) << "the program did not finish its script";
  ASSERT_EQ(ScreenCheck::LinesStarting(log, "switchtrace-missed 0").size(), 1u);
  const std::map<std::string, cClassPaints> paints = SwitchPaints(log);
  // The bar's pages did change: its tree repainted.
  ASSERT_TRUE(paints.count("MvPropertyTree"));
  EXPECT_GT(paints.at("MvPropertyTree").paint, 0);
  // MvTreeView: the layers' tree, which a tool switch does not change. SceneView: the photo's
  // view, over which neither the brush off the view nor the select tool with only the
  // background draws anything.
  for (const char* unchanged : {"MDIClient", "MvHomeFrame", "MvSceneFrame", "MvList", "MvTreeView", "SceneView"})
    EXPECT_EQ(paints.count(unchanged), 0u) << unchanged << " painted " << paints.at(unchanged).paint << " times";
  if (paints.count("MorlavenPro")) {
    EXPECT_EQ(paints.at("MorlavenPro").ncpaint, 0);
  }
  // The pages a switch shows draw their labels, buttons, sliders, spin buttons and colour
  // boxes in their own first paint: none of those paints itself at each switch to its page
  // (twice in the four). The brush page's first showing paints its anti-alias check once
  // on its own.
  const std::vector<std::vector<std::string>> windows = SwitchPaintedWindows(log);
  std::vector<std::string> pages;
  for (const std::vector<std::string>& w : windows)
    if (w[0] == "#32770" && w[5] == "MvPropertyTree") pages.push_back(w[1]);
  EXPECT_FALSE(pages.empty()) << "no page of the options tree painted";
  // The holders of the preview, of the tree and its scroll bar, and of the category tabs
  // lie wholly under their children, which paint every pixel of them: they do not paint.
  std::set<std::string> painted;
  for (const std::vector<std::string>& w : windows) painted.insert(w[1]);
  for (const char* child : {"10cBrushView", "N6Window13cPropertyTreeE", "N6Window10cScrollBarE"})
    EXPECT_TRUE(painted.count(child)) << child << " did not paint";
  for (const char* holder : {"13cPreviewPanel", "18cPreviewImagePanel", "22cToolPropertyTreePanel", "18cAttrCategoryPanel"})
    EXPECT_FALSE(painted.count(holder)) << holder << " painted under its children";
  // The main tool bar takes a new length in each switch: the zoom box in it keeps its
  // pixels (moved along, not drawn again), though the bar and its tool window are resized.
  for (const std::vector<std::string>& w : windows) {
    std::string line;
    for (const std::string& word : w) line += word + " ";
    EXPECT_NE(w[1], "15cMvZoomComboBox") << "the zoom box painted in a switch: " << line;
  }
  for (const std::vector<std::string>& w : windows) {
    const bool plain = (w[1] == "N6Window7cStaticE" || w[1] == "N6Window7cButtonE" || w[1] == "N6Window7cSliderE" ||
                        w[1] == "N6Window11cSpinButtonE" || w[1] == "11cMvColorBox") &&
                       w[7] == "paint" && std::stoi(w[8]) > 1;
    const bool onPage = std::find(pages.begin(), pages.end(), w[6]) != pages.end();
    EXPECT_FALSE(plain && onPage) << w[1] << " id " << w[3] << " on " << w[6] << " painted itself " << w[8]
                                  << " times";
  }
  const ScreenCheck::cShot switched = ScreenCheck::LoadShot(log, "switched");
  const ScreenCheck::cShot repainted = ScreenCheck::LoadShot(log, "repainted");
  ASSERT_TRUE(switched.loaded && repainted.loaded);
  ASSERT_EQ(switched.Width(), repainted.Width());
  EXPECT_EQ(ScreenCheck::CountChanged(switched, repainted, ScreenCheck::Whole(switched), 0), 0);
}

// With an object of its own selected the select tool draws its outline and handles over the
// photo: switches by clicks between it and the brush repaint the view each time, and what
// stays on the screen is what a full repaint draws.
TEST(ToolAttrBarProgram, AToolSwitchRepaintsTheViewWhereTheSelectToolDrawsHandles) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder)) << "no test program";
  const std::u16string jpeg = TestProgram::SavePhoto(folder, "photo.jpg", 320, 240);
  ASSERT_FALSE(jpeg.empty());
  const std::string script = "idle\npost " + std::to_string(ID_OBJECT_IMAGE_NEW) +
                             "\npump\nwait 300\nswitchtrace 4\naim main\nmouse move 2 2\nwait 600\nshot switched\n"
                             "screen full.bmp\nwait 300\nshot repainted\n";
  const std::vector<std::string> log = TestProgram::RunToFinalShot(folder, script, jpeg);
  ASSERT_FALSE(log.empty()) << "the program did not finish its script";
  ASSERT_EQ(ScreenCheck::LinesStarting(log, "switchtrace-missed 0").size(), 1u);
  const std::map<std::string, cClassPaints> paints = SwitchPaints(log);
  ASSERT_TRUE(paints.count("SceneView")) << "the view was not repainted";
  EXPECT_GE(paints.at("SceneView").paint, 4);
  const ScreenCheck::cShot switched = ScreenCheck::LoadShot(log, "switched");
  const ScreenCheck::cShot repainted = ScreenCheck::LoadShot(log, "repainted");
  ASSERT_TRUE(switched.loaded && repainted.loaded);
  ASSERT_EQ(switched.Width(), repainted.Width());
  EXPECT_EQ(ScreenCheck::CountChanged(switched, repainted, ScreenCheck::Whole(switched), 0), 0);
}

namespace {

// The shots "<name>-shown" and "<name>-drawn" (after a full repaint) are the same pixels.
void ExpectShownAsDrawn(const std::vector<std::string>& log, const std::string& name) {
  const ScreenCheck::cShot shown = ScreenCheck::LoadShot(log, name + "-shown");
  const ScreenCheck::cShot drawn = ScreenCheck::LoadShot(log, name + "-drawn");
  ASSERT_TRUE(shown.loaded && drawn.loaded) << name;
  ASSERT_EQ(shown.Width(), drawn.Width()) << name;
  EXPECT_EQ(ScreenCheck::CountChanged(shown, drawn, ScreenCheck::Whole(shown), 0), 0) << name;
}

}  // namespace

// Clicks on the edit tool bar's buttons, each followed by the pointer leaving the bar:
// the main window after each is what it draws from nothing. The buttons pressed, checked
// and left repaint only their own places, and the main tool bar's new length uncovers a
// strip of the frame; each must land where a full repaint puts it.
TEST(ToolAttrBarProgram, TheWindowAfterToolButtonClicksIsWhatAFullRepaintDraws) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder)) << "no test program";
  const std::u16string jpeg = TestProgram::SavePhoto(folder, "photo.jpg", 320, 240);
  ASSERT_FALSE(jpeg.empty());
  const struct {
    const char* name;
    int tool;
  } cases[] = {{"brush", ID_TOOL_BRUSH}, {"select", ID_TOOL_SELECT}, {"brush-again", ID_TOOL_BRUSH},
               {"select-again", ID_TOOL_SELECT}};
  std::string script = "idle\npump\nwait 500\n";
  for (const auto& c : cases)
    script += "aim button " + std::to_string(c.tool) + "\nmouse click 6 6\nwait 300\naim main\nmouse move 300 -60\n" +
              "wait 500\nshot " + c.name + "-shown\nrepaint\nshot " + c.name + "-drawn\n";
  const std::vector<std::string> log = TestProgram::RunToFinalShot(folder, script, jpeg);
  ASSERT_FALSE(log.empty()) << "the program did not finish its script";
  for (const auto& c : cases) ExpectShownAsDrawn(log, c.name);
}

// The options bar after tool switches, by clicks and by commands, the select tool's
// header coming and going, is what the bar draws from nothing: each page shown, moved
// or refilled by the switch was painted, and nothing of the last tool's pages stays.
TEST(ToolAttrBarProgram, TheOptionsAfterASwitchAreWhatAFullRepaintDraws) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder)) << "no test program";
  const std::u16string jpeg = TestProgram::SavePhoto(folder, "photo.jpg", 320, 240);
  ASSERT_FALSE(jpeg.empty());
  // Each case: the steps that switch, then the bar as shown and as drawn again.
  const struct {
    const char* name;
    std::string steps;
  } cases[] = {
      {"clicks-brush", "switchtrace 3\n"},
      {"clicks-select", "switchtrace 1\n"},
      {"text", "post " + std::to_string(ID_TOOL_TEXT) + "\npump\n"},
      {"select", "post " + std::to_string(ID_TOOL_SELECT) + "\npump\n"},
      {"shape", "post " + std::to_string(ID_TOOL_SHAPE) + "\npump\n"},
      // The region readout comes up in the preview above the pages; its boxes' frames too.
      {"region", "post " + std::to_string(ID_TOOL_REGION) + "\npump\n"},
      {"crop", "post " + std::to_string(ID_TOOL_CROP) + "\npump\n"},
      {"brush", "post " + std::to_string(ID_TOOL_BRUSH) + "\npump\n"},
  };
  std::string script = "idle\npump\n";
  for (const auto& c : cases)
    script += c.steps + "aim main\nmouse move 2 2\nwait 500\naim bar " + std::to_string(ID_VIEW_TOOL_ATTR) +
              "\nshot " + c.name + "-shown\nrepaint\nshot " + c.name + "-drawn\n";
  const std::vector<std::string> log = TestProgram::RunToFinalShot(folder, script, jpeg);
  ASSERT_FALSE(log.empty()) << "the program did not finish its script";
  for (const auto& c : cases) ExpectShownAsDrawn(log, c.name);
}

// Tool switches by clicks go to their windows' paints straight: the frame's pre-translation
// of a paint or a timer walked every bar's windows (a server call a step under Wine) for
// nothing, as no window takes either. The pages still show whole: the options bar as shown
// after the switches is what it draws from nothing.
TEST(ToolAttrBarProgram, AToolSwitchesPaintsAreNotPreTranslated) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder)) << "no test program";
  const std::u16string jpeg = TestProgram::SavePhoto(folder, "photo.jpg", 320, 240);
  ASSERT_FALSE(jpeg.empty());
  const std::string bar = "aim bar " + std::to_string(ID_VIEW_TOOL_ATTR) + "\n";
  for (const char* count : {"4", "5"}) {
    const std::string script = std::string("idle\npump\nswitchtrace ") + count + "\naim main\nmouse move 2 2\nwait 500\n" +
                               bar + "shot bar-shown\nrepaint\nshot bar-drawn\n";
    const std::vector<std::string> log = TestProgram::RunToFinalShot(folder, script, jpeg);
    ASSERT_FALSE(log.empty()) << "the program did not finish its script";
    ASSERT_EQ(ScreenCheck::LinesStarting(log, "switchtrace-missed 0").size(), 1u) << count;
    const std::vector<std::string> sent = ScreenCheck::LinesStarting(log, "switchtrace-paint-pretranslate-sent ");
    ASSERT_EQ(sent.size(), 1u) << count;
    EXPECT_EQ(sent[0], "switchtrace-paint-pretranslate-sent 0") << count << " switches";
    ExpectShownAsDrawn(log, std::string("bar"));
  }
}

// The switch trace without hooks (`bare`): under Wine a hook makes each message sent a
// server call, so the hooked trace's times hold its own cost. Unhooked, nothing is counted
// as sent, and each switch is still timed to its last paint taken from the queue: a
// switch's paints come after its release, so no switch ends at its press.
TEST(ToolAttrBarProgram, ASwitchTraceWithoutHooksTimesEachSwitchToItsPaints) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder)) << "no test program";
  const std::u16string jpeg = TestProgram::SavePhoto(folder, "photo.jpg", 320, 240);
  ASSERT_FALSE(jpeg.empty());
  PROCESS_INFORMATION process;
  ASSERT_TRUE(TestProgram::Start(folder, "idle\npump\nswitchtrace 4\nswitchtrace 4 bare\nquit\n", jpeg, process));
  TestProgram::WaitForEnd(process);
  const std::vector<std::string> log = ScreenCheck::Lines(cScratchFolder::ReadBytes(TestProgram::LogOf(folder)));
  ASSERT_EQ(ScreenCheck::LinesStarting(log, "switchtrace-missed 0").size(), 2u);
  const std::vector<std::string> sent = ScreenCheck::LinesStarting(log, "switchtrace-sent ");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_NE(sent[0], "switchtrace-sent all 0 activechild 0 tip 0") << "the hooked trace saw no message sent";
  EXPECT_EQ(sent[1], "switchtrace-sent all 0 activechild 0 tip 0");
  for (const char* head : {"switchtrace-ms ", "switchtrace-painted-ms "}) {
    const std::vector<std::string> times = ScreenCheck::LinesStarting(log, head);
    ASSERT_EQ(times.size(), 2u) << head;
    std::istringstream words(times[1].substr(std::string(head).size()));
    std::vector<int> ms;
    for (int t = 0; words >> t;) ms.push_back(t);
    ASSERT_EQ(ms.size(), 4u) << times[1];
    for (int t : ms) EXPECT_GE(t, 3) << times[1] << ": a switch ended at its press";
  }
}

// A tool switch by a click on the edit tool bar, with the document's view focused, leaves the
// focus there without moving it: the main window handed it to the document's frame and that
// back to the view, three focus changes a switch (7-8 ms under Wine) that ended where they
// began.
TEST(ToolAttrBarProgram, AToolSwitchLeavesTheFocusedViewFocused) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder)) << "no test program";
  const std::u16string jpeg = TestProgram::SavePhoto(folder, "photo.jpg", 320, 240);
  ASSERT_FALSE(jpeg.empty());
  const std::string script = "idle\nswitchtrace 4\nquit\n";
  PROCESS_INFORMATION process;
  ASSERT_TRUE(TestProgram::Start(folder, script, jpeg, process));
  TestProgram::WaitForEnd(process);
  const std::vector<std::string> log = ScreenCheck::Lines(cScratchFolder::ReadBytes(TestProgram::LogOf(folder)));
  ASSERT_EQ(ScreenCheck::LinesStarting(log, "switchtrace-missed 0").size(), 1u);
  const std::vector<std::string> focus = ScreenCheck::LinesStarting(log, "switchtrace-focus");
  ASSERT_EQ(focus.size(), 1u);
  EXPECT_EQ(focus[0], "switchtrace-focus 0 0 0 0") << "the focus moved in a switch";
}

// The tips of the main tool bar after tool switches, in each language: a button that came
// with the new tool's set, one that moved along with the bar's new length, one moved back
// and one that stayed each show their own command when the pointer rests on them.
TEST(ToolAttrBarProgram, TheMainToolBarsTipsNameTheirButtonsAfterASwitch) {
  const struct {
    const char* language;
    const wchar_t* arguments;
    const char* flip;
    const char* zoomIn;
    const char* zoomOut;
    const char* undo;
  } cases[] = {
      {"English", L"", "Flip Horizontal", "Zoom In", "Zoom Out", "Undo"},
      {"Korean", L"/language:Korean", "\xEC\xA2\x8C\xEC\x9A\xB0 \xEB\x92\xA4\xEC\xA7\x91\xEA\xB8\xB0",  // 좌우 뒤집기
       "\xED\x99\x95\xEB\x8C\x80", "\xEC\xB6\x95\xEC\x86\x8C",                                          // 확대, 축소
       "\xEC\x8B\xA4\xED\x96\x89 \xEC\xB7\xA8\xEC\x86\x8C"},                                           // 실행 취소
  };
  for (const auto& c : cases) {
    cScratchFolder folder;
    ASSERT_TRUE(TestProgram::CopyProgram(folder)) << "no test program";
    const std::u16string jpeg = TestProgram::SavePhoto(folder, "photo.jpg", 320, 240);
    ASSERT_FALSE(jpeg.empty());
    auto hover = [](int command) {
      // Away from the bar first, so that no tip is on show, then resting on the button.
      return "aim view\nmouse move 150 150\nwait 400\naim button " + std::to_string(command) +
             "\nmouse move 0 0\nmouse move 6 6\nwait 1500\ntips\n";
    };
    auto post = [](int command) { return "post " + std::to_string(command) + "\npump\nidle\nwait 300\n"; };
    const std::string script = "idle\n" + post(ID_TOOL_BRUSH) + hover(ID_VIEW_ZOOM_IN) + post(ID_TOOL_SELECT) +
                               hover(ID_OBJECT_FLIP_HORZ) + hover(ID_VIEW_ZOOM_IN) + post(ID_TOOL_BRUSH) +
                               hover(ID_VIEW_ZOOM_IN) + hover(ID_EDIT_UNDO) + "quit\n";
    PROCESS_INFORMATION process;
    ASSERT_TRUE(TestProgram::Start(folder, script, jpeg, process, false, c.arguments)) << c.language;
    TestProgram::WaitForEnd(process);
    const std::vector<std::string> log = ScreenCheck::Lines(cScratchFolder::ReadBytes(TestProgram::LogOf(folder)));
    // The tips on show at each "tips" step, one group a step.
    std::vector<std::vector<std::string>> shown(1);
    for (const std::string& line : log) {
      if (line == "tips end") shown.emplace_back();
      if (ScreenCheck::StartsWith(line, "tip ")) shown.back().push_back(line.substr(line.find('"')));
    }
    shown.pop_back();
    ASSERT_EQ(shown.size(), 5u) << c.language << ": the program did not get through its hovers";
    const struct {
      const char* button;
      const char* wanted;
      const char* not_;
    } hovers[] = {{"zoom in, brush", c.zoomIn, c.zoomOut},
                  {"flip, came with select", c.flip, c.zoomIn},
                  {"zoom in, moved for select", c.zoomIn, c.zoomOut},
                  {"zoom in, moved back for brush", c.zoomIn, c.zoomOut},
                  {"undo, stayed", c.undo, c.zoomIn}};
    for (std::size_t i = 0; i < shown.size(); ++i) {
      ASSERT_EQ(shown[i].size(), 1u) << c.language << ", " << hovers[i].button << ": tips on show";
      EXPECT_NE(shown[i][0].find(hovers[i].wanted), std::string::npos)
          << c.language << ", " << hovers[i].button << ": " << shown[i][0];
      EXPECT_EQ(shown[i][0].find(hovers[i].not_), std::string::npos)
          << c.language << ", " << hovers[i].button << ": " << shown[i][0];
    }
  }
}
