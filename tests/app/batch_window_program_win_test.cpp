// The batch window in the real program, as a user meets it beside the other frames: the
// tool bar's Stop once a run has ended by itself, the tool an editing frame opened after
// the batch window comes with, and the feature list whose nine features are there to click.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/screen_check_win.h"
#include "app/screen_program_win.h"
#include "app/test_program_win.h"
#include "foundation/scratch_folder.h"
#include "foundation/utf.h"
#include "resources/resource_ids.h"

namespace {

using TestProgram::Windows;

std::string Narrow(const std::u16string& s) { return std::string(s.begin(), s.end()); }

// The state bits of the command's button in the last "where" record; -1 when not listed.
int ButtonState(const std::vector<std::string>& log, int command) {
  int state = -1;
  for (const std::string& line : ScreenCheck::LinesStarting(log, "button " + std::to_string(command) + " ")) {
    std::istringstream words(line);
    std::string head;
    int id = 0, l = 0, t = 0, r = 0, b = 0;
    words >> head >> id >> l >> t >> r >> b >> state;
  }
  return state;
}

// Pixels of the Stop picture's strong red, as the enabled button draws it; the disabled
// one draws it faded to pink.
int StrongRed(const ScreenCheck::cShot& shot) {
  int n = 0;
  for (int y = 0; y < shot.Height(); ++y)
    for (int x = 0; x < shot.Width(); ++x) {
      const std::uint32_t c = shot.At(x, y);
      const int r = int(c >> 16 & 255), g = int(c >> 8 & 255), b = int(c & 255);
      n += r > 180 && g < 130 && b < 130;
    }
  return n;
}

// A run ends by itself (the worker posts its end): Stop then has nothing to stop, and the
// tool bar must show it off at once, not at the user's next command.
TEST(BatchWindowProgram, StopIsOffOnceARunHasEndedByItself) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  std::filesystem::create_directories(folder.Path() / "batch");
  const char* names[] = {"batch\\a.jpg", "batch\\b.png", "batch\\c.bmp"};
  for (const char* name : names) ASSERT_FALSE(TestProgram::SavePhoto(folder, name, 160, 120).empty()) << name;
  const std::string stop = std::to_string(ID_BATCH_STOP);
  const std::string script = "idle\npost " + std::to_string(ID_WINDOW_BATCH_PROCESS) + "\nidle\npump\naim button " +
                             stop + "\nshot stop-empty\nbatchdrop " + Narrow(Windows(folder.File("batch"))) +
                             "\nidle\npump\nwait 300\npost " + std::to_string(ID_BATCH_START) +
                             "\nwait 4000\npump\naim button " + stop + "\nshot stop-after\nwhere\nquit\n";
  PROCESS_INFORMATION process;
  ASSERT_TRUE(TestProgram::Start(folder, script, u"", process));
  EXPECT_TRUE(TestProgram::WaitForEnd(process, 120000));
  const std::vector<std::string> log = ScreenCheck::Lines(cScratchFolder::ReadBytes(TestProgram::LogOf(folder)));
  // The run did end: every file was written into the sub-folder.
  for (const char* name : {"a.jpg", "b.png", "c.bmp"})
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "batch" / "New" / name)) << name;
  const ScreenCheck::cShot idle = ScreenCheck::LoadShot(log, "stop-empty");
  const ScreenCheck::cShot after = ScreenCheck::LoadShot(log, "stop-after");
  ASSERT_TRUE(idle.loaded);
  ASSERT_TRUE(after.loaded);
  EXPECT_EQ(StrongRed(idle), 0) << "Stop with an empty list is drawn off";
  EXPECT_EQ(StrongRed(after), 0) << "Stop after the run is still drawn on";
  const int state = ButtonState(log, ID_BATCH_STOP);
  ASSERT_GE(state, 0) << "Stop not on the tool bar";
  EXPECT_NE(state & 0x4, 0) << "Stop's button is not disabled after the run";
  // Start stays on: the list still holds its files.
  EXPECT_EQ(ButtonState(log, ID_BATCH_START) & 0x4, 0);
}

// The batch window's features select its own tools (crop, select, view). The first
// editing frame opened after it starts with the select tool, as a fresh program does,
// and not with the batch tool, whose options are the batch's panels.
TEST(BatchWindowProgram, TheFirstEditingFrameAfterTheBatchWindowHasTheSelectTool) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  const std::u16string photo = TestProgram::SavePhoto(folder, "photo.png", 200, 150);
  ASSERT_FALSE(photo.empty());
  const std::string script = "idle\npost " + std::to_string(ID_WINDOW_BATCH_PROCESS) + "\nidle\npost " +
                             std::to_string(ID_BATCH_INSERT) + "\npump\ndump state\nopen " + Narrow(photo) +
                             "\nidle\npump\ndump state\nwhere\nquit\n";
  PROCESS_INFORMATION process;
  ASSERT_TRUE(TestProgram::Start(folder, script, u"", process));
  EXPECT_TRUE(TestProgram::WaitForEnd(process, 120000));
  const std::vector<std::string> log = ScreenCheck::Lines(cScratchFolder::ReadBytes(TestProgram::LogOf(folder)));
  // Each dump's current tool: "tool <command>".
  std::vector<std::string> tools;
  for (const std::string& line : ScreenCheck::LinesStarting(log, "tool "))
    if (line.size() > 5 && line.find_first_not_of("-0123456789", 5) == std::string::npos) tools.push_back(line);
  ASSERT_EQ(tools.size(), 2u);
  const int inBatch = std::stoi(tools[0].substr(5));
  EXPECT_TRUE(inBatch >= 33253 && inBatch <= 33256) << "the batch window chose " << inBatch;
  EXPECT_EQ(tools[1], "tool " + std::to_string(ID_TOOL_SELECT)) << "in the editing frame";
  // The tool box shows it chosen.
  const int select = ButtonState(log, ID_TOOL_SELECT);
  ASSERT_GE(select, 0) << "no select button shown";
  EXPECT_NE(select & 0x2, 0) << "the select tool's button is not shown checked";
}

// The nine features (Add to Output) stand in the list without scrolling: a click where
// the last one is drawn chooses it and shows the output settings. In a list cut to seven
// rows the click falls below the list and chooses nothing.
TEST(BatchWindowProgram, TheLastFeatureIsThereToClick) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  // Rows of 17 pixels: the ninth row's middle.
  const std::string script = "idle\npost " + std::to_string(ID_WINDOW_BATCH_PROCESS) + "\nidle\npump\naim id " +
                             std::to_string(IDD_BATCH_FEATURE) + "\nshot features\nmouse click 30 " +
                             std::to_string(8 + 17 * 8) + "\nwait 500\npump\ntexts\nquit\n";
  PROCESS_INFORMATION process;
  ASSERT_TRUE(TestProgram::Start(folder, script, u"", process));
  EXPECT_TRUE(TestProgram::WaitForEnd(process, 120000));
  const std::vector<std::string> log = ScreenCheck::Lines(cScratchFolder::ReadBytes(TestProgram::LogOf(folder)));
  const ScreenCheck::cShot features = ScreenCheck::LoadShot(log, "features");
  ASSERT_TRUE(features.loaded);
  EXPECT_GE(features.Height(), 8 + 17 * 9) << "the list is cut below its seventh or eighth row";
  // The output section's radio buttons are on show.
  bool same = false, sub = false;
  for (const std::string& line : ScreenCheck::LinesStarting(log, "w ")) {
    same = same || line.find("\"Same Folder\"") != std::string::npos;
    sub = sub || line.find("\"Sub-folder:\"") != std::string::npos;
  }
  EXPECT_TRUE(same && sub) << "Output was not chosen";
}

// A layout stored with the feature bar shorter than its list (by an older program, or a
// splitter dragged up) comes back with the nine features whole, in Korean and maximised as
// in English: the list is not cut to a few rows with the column's free room below it.
TEST(BatchWindowProgram, AStoredShortFeatureBarComesBackWhole) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  const std::string open = "idle\npost " + std::to_string(ID_WINDOW_BATCH_PROCESS) + "\nidle\npump\n";
  PROCESS_INFORMATION process;
  ASSERT_TRUE(TestProgram::Start(folder, open + "quit\n", u"", process, false, L"/language:Korean"));
  ASSERT_TRUE(TestProgram::WaitForEnd(process, 120000));
  // The stored feature bar (and its column) made 60 pixels tall, three rows and a bit; the
  // main window maximised.
  std::string bytes = cScratchFolder::ReadBytes(folder.File("MorlavenProConfig.asl"));
  if (bytes.size() >= 2 && std::uint8_t(bytes[0]) == 0xFF && std::uint8_t(bytes[1]) == 0xFE) bytes.erase(0, 2);
  std::u16string units(bytes.size() / 2, u'\0');
  for (std::size_t i = 0; i < units.size(); ++i)
    units[i] = char16_t(std::uint8_t(bytes[2 * i]) | std::uint8_t(bytes[2 * i + 1]) << 8);
  std::string config = Utf16ToUtf8(units);
  const std::size_t id = config.find("id = " + std::to_string(ID_VIEW_BATCH_FEATURES) + ",");
  ASSERT_NE(id, std::string::npos) << "the feature bar is not in the stored layout";
  const std::size_t dock = config.rfind("DockSize = \"", id), size = config.find("Size = \"", id);
  ASSERT_NE(dock, std::string::npos);
  ASSERT_NE(size, std::string::npos);
  for (const std::size_t at : {size, dock}) {
    const std::size_t comma = config.find(',', at), quote = config.find('"', comma);
    config.replace(comma + 1, quote - comma - 1, "60");
  }
  const std::size_t show = config.find("ShowCmd = ");
  ASSERT_NE(show, std::string::npos);
  config.replace(show, config.find(',', show) - show, "ShowCmd = 3");
  folder.Write("MorlavenProConfig.asl", Utf16LeBytes(Utf8ToUtf16(config)));
  // Rows of 17 pixels: the ninth row's middle.
  ASSERT_TRUE(TestProgram::Start(folder,
                                 open + "aim id " + std::to_string(IDD_BATCH_FEATURE) + "\nshot features\nmouse click 30 " +
                                     std::to_string(8 + 17 * 8) + "\nwait 500\npump\ntexts\nquit\n",
                                 u"", process, false, L"/language:Korean"));
  EXPECT_TRUE(TestProgram::WaitForEnd(process, 120000));
  const std::vector<std::string> log = ScreenCheck::Lines(cScratchFolder::ReadBytes(TestProgram::LogOf(folder)));
  const ScreenCheck::cShot features = ScreenCheck::LoadShot(log, "features");
  ASSERT_TRUE(features.loaded);
  EXPECT_GE(features.Height(), 8 + 17 * 9) << "the stored short bar cuts the list";
  // The output section's "Same Folder" (같은 폴더) is on show: the ninth row was there to click.
  bool same = false;
  for (const std::string& line : ScreenCheck::LinesStarting(log, "w "))
    same = same || line.find("\"" + Utf16ToUtf8(u"\uAC19\uC740 \uD3F4\uB354") + "\"") != std::string::npos;
  EXPECT_TRUE(same) << "Output was not chosen";
}

// The top edge of the first row's icon below the list's header, in screen pixels: below
// the header (grey up to the list's right edge, past the columns), the first pixel row in
// which the icon column differs from the row's own background (white, or the grey of the
// chosen row) beside the path. A part row cut by the header has its icon's rest right
// there; a whole row its gap above the icon first.
int FirstIconTop(const ScreenProgram::cShot& shot) {
  const int left = shot.rect.left, right = shot.rect.right - 10;
  int y = shot.rect.top;
  while (y < shot.rect.bottom && shot.At(right, y) != 0xFFFFFF) ++y;  // the header
  for (; y < shot.rect.bottom; ++y) {
    const std::uint32_t background = shot.At(left + 250, y);
    for (int x = left + 3; x < left + 21; ++x)
      if (!ScreenCheck::Near(shot.At(x, y), background, 4)) return y;
  }
  return y;
}

// The batch list under real input: the wheel over it scrolls it (the focus left in the
// folder tree by the drop), by whole rows, so the top row stands whole; a click on a row
// and Page Down scroll it too.
TEST(BatchWindowProgram, TheWheelAndPageDownScrollTheListByWholeRows) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  std::filesystem::create_directories(folder.Path() / "rows");
  for (int i = 0; i < 40; ++i)
    ASSERT_FALSE(TestProgram::SavePhoto(folder, ("rows\\r" + std::to_string(100 + i) + ".png").c_str(), 16, 12).empty());
  const std::string script = "idle\npost " + std::to_string(ID_WINDOW_BATCH_PROCESS) + "\nidle\npump\nbatchdrop " +
                             Narrow(Windows(folder.File("rows"))) + "\nidle\npump\nwait 300\npump\nwhere\n";
  PROCESS_INFORMATION process;
  ASSERT_TRUE(TestProgram::Start(folder, script, u"", process));
  struct cEnd {
    PROCESS_INFORMATION& process;
    HWND main = nullptr;
    ~cEnd() {
      if (main) PostMessageW(main, WM_CLOSE, 0, 0);
      TestProgram::WaitForEnd(process, 60000);
    }
  } end{process};
  ASSERT_TRUE(ScreenProgram::WaitForWhere(process, folder).complete);
  end.main = ScreenProgram::TopWindow(process.dwProcessId, L"MorlavenPro");
  ASSERT_TRUE(end.main);
  SetForegroundWindow(end.main);
  HWND list = ScreenProgram::VisibleChildWithId(end.main, IDC_FILE_LIST);
  ASSERT_TRUE(list);
  const RECT area = ScreenProgram::ClientScreenRectOf(list);
  // Without the scroll bar, and with the pointer off the list so no row is drawn hot.
  const RECT rows{area.left, area.top, area.right - GetSystemMetrics(SM_CXVSCROLL), area.bottom};
  const POINT middle{(rows.left + rows.right) / 2, (rows.top + rows.bottom) / 2};
  auto look = [&] {
    ScreenProgram::MoveTo(area.right + 40, area.bottom + 40);
    Sleep(600);
    return ScreenProgram::Grab(rows);
  };
  const ScreenProgram::cShot top = look();
  const int first = FirstIconTop(top);
  ASSERT_GT(first, rows.top + 10) << "no header";
  ASSERT_LT(first, (rows.top + rows.bottom) / 2) << "no row drawn";
  ScreenProgram::cShot before = top;
  for (int notches : {1, 1, 3}) {
    SCOPED_TRACE(notches);
    ScreenProgram::Wheel(middle.x, middle.y, -notches * WHEEL_DELTA);
    const ScreenProgram::cShot after = look();
    EXPECT_GT(ScreenProgram::PixelsDiffering(after, before), 50) << "the wheel does not scroll the list";
    EXPECT_EQ(FirstIconTop(after), first) << "the top row is cut";
    before = after;
  }
  // Back to the top, then a click on the first row and Page Down.
  ScreenProgram::Wheel(middle.x, middle.y, -20 * -WHEEL_DELTA);
  EXPECT_EQ(look().pixels, top.pixels) << "the wheel does not bring the first rows back";
  ScreenProgram::Click(rows.left + 60, first + 4);
  const ScreenProgram::cShot clicked = look();
  ScreenProgram::Key(VK_NEXT);
  const ScreenProgram::cShot paged = look();
  EXPECT_GT(ScreenProgram::PixelsDiffering(paged, clicked), 50) << "Page Down does not scroll the list";
}

// Every feature page of the batch window shows its texts whole, in English and in Korean,
// in the program's first window size: a button's caption wider than the button ("lorma"
// for "Normal") is a cut a user sees. The test program measures each control's text with
// its own font ("textfit").
TEST(BatchWindowProgram, EveryFeaturePagesTextsFitTheirControls) {
  const int pages[] = {ID_BATCH_ADD,    ID_BATCH_ROTATE, ID_BATCH_CROP,   ID_BATCH_RESIZE, ID_BATCH_FILTER,
                       ID_BATCH_INSERT, ID_BATCH_RENAME, ID_BATCH_CONVERT, ID_BATCH_OUTPUT};
  for (const wchar_t* language : {L"/language:English", L"/language:Korean"}) {
    SCOPED_TRACE(Narrow(std::u16string(language, language + std::wcslen(language))));
    cScratchFolder folder;
    ASSERT_TRUE(TestProgram::CopyProgram(folder));
    std::string script = "idle\npost " + std::to_string(ID_WINDOW_BATCH_PROCESS) + "\nidle\npump\n";
    for (int page : pages) script += "post " + std::to_string(page) + "\nidle\npump\ntextfit batch-" + std::to_string(page) + "\n";
    script += "quit\n";
    PROCESS_INFORMATION process;
    ASSERT_TRUE(TestProgram::Start(folder, script, u"", process, false, language));
    EXPECT_TRUE(TestProgram::WaitForEnd(process, 120000));
    const std::vector<std::string> log = ScreenCheck::Lines(cScratchFolder::ReadBytes(TestProgram::LogOf(folder)));
    int measuredPages = 0;
    for (const std::string& line : log) {
      if (ScreenCheck::StartsWith(line, "fit batch-")) {
        ++measuredPages;
        const std::size_t at = line.find("measured ");
        EXPECT_TRUE(at != std::string::npos && std::atoi(line.c_str() + at + 9) > 0) << line;
      }
      if (ScreenCheck::StartsWith(line, "cut ")) ADD_FAILURE() << line;
    }
    EXPECT_EQ(measuredPages, int(std::size(pages))) << "not every page was measured";
  }
}

// The Start button says what a click does: Start before a run, Resume once the run is
// paused (a click then goes on with it), and its tip says the same as the pointer
// rests on it. The pointer leaves the button between the looks, so each tip is fresh.
TEST(BatchWindowProgram, StartsTipFollowsTheRun) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  std::filesystem::create_directories(folder.Path() / "run");
  // Enough files that the run is still going when the second Start pauses it.
  for (int i = 0; i < 30; ++i)
    ASSERT_FALSE(TestProgram::SavePhoto(folder, ("run\\p" + std::to_string(i) + ".png").c_str(), 1200, 900).empty());
  const std::string start = std::to_string(ID_BATCH_START);
  auto look = [&](const std::string& name) {
    return "aim button " + start + "\nmouse move 8 8\nwait 1500\ntips\nshot " + name +
           "\naim main\nmouse move 600 400\nwait 400\n";
  };
  const std::string script = "idle\npost " + std::to_string(ID_WINDOW_BATCH_PROCESS) + "\nidle\npump\nbatchdrop " +
                             Narrow(Windows(folder.File("run"))) + "\nidle\npump\nwait 300\n" + look("before") +
                             "post " + start + "\npost " + start + "\nidle\npump\n" + look("paused") + "quit\n";
  PROCESS_INFORMATION process;
  ASSERT_TRUE(TestProgram::Start(folder, script, u"", process));
  EXPECT_TRUE(TestProgram::WaitForEnd(process, 180000));
  const std::vector<std::string> log = ScreenCheck::Lines(cScratchFolder::ReadBytes(TestProgram::LogOf(folder)));
  // The tips shown before each shot.
  std::vector<std::string> before, paused, pending;
  for (const std::string& line : log) {
    if (ScreenCheck::StartsWith(line, "tip ")) {
      for (const std::string& t : ScreenCheck::TipsShown({line})) pending.push_back(t);
    } else if (ScreenCheck::StartsWith(line, "shot before")) {
      before.swap(pending);
      pending.clear();
    } else if (ScreenCheck::StartsWith(line, "shot paused")) {
      paused.swap(pending);
      pending.clear();
    }
  }
  auto has = [](const std::vector<std::string>& tips, const std::string& text) {
    return std::find(tips.begin(), tips.end(), text) != tips.end();
  };
  EXPECT_TRUE(has(before, "Start")) << ::testing::PrintToString(before);
  EXPECT_TRUE(has(paused, "Resume")) << ::testing::PrintToString(paused);
  EXPECT_FALSE(has(paused, "Start")) << ::testing::PrintToString(paused);
  // The run was paused, not ended: some files are still to do.
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "run" / "New" / "p29.png"));
}

// A big picture added to the list becomes the preview. The one full-size picture kept is
// the decoded sample, which the views and the crop and insert documents share, and an
// emptied list lets it go. Copies of it for each view and document would take several
// times its size (a 24000 x 20000 photo climbed to 13 GB).
TEST(BatchWindowProgram, ABigPicturesPreviewKeepsOneFullSizePicture) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  constexpr std::int32_t kW = 8000, kH = 6000;
  const std::u16string photo = TestProgram::SavePhoto(folder, "big.png", kW, kH, 0xFF3070B0u);
  ASSERT_FALSE(photo.empty());
  const std::string script = "idle\npost " + std::to_string(ID_WINDOW_BATCH_PROCESS) +
                             "\nidle\npump\nwait 500\nclock before\nbatchdrop " + Narrow(photo) +
                             "\nidle\npump\nwait 500\nclock after\naim class MvWindow 2\nshot source\npost " +
                             std::to_string(ID_EDIT_REMOVE_ALL) + "\nidle\npump\nwait 500\nclock cleared\n";
  const std::vector<std::string> log = TestProgram::RunToFinalShot(folder, script, u"");
  const std::vector<TestProgram::cClock> clocks = TestProgram::Clocks(log);
  ASSERT_EQ(clocks.size(), 3u);
  const double pictureMB = double(kW) * kH * 4 / (1024.0 * 1024.0);
  // With the list emptied the preview holds nothing of the picture.
  EXPECT_LT(clocks[2].workingSetMB - clocks[0].workingSetMB, 0.5 * pictureMB)
      << clocks[0].workingSetMB << " MB before the preview, " << clocks[2].workingSetMB << " MB once the list is empty";
  RecordProperty("preview_peak_added_mb", std::to_string(clocks[1].peakMB - clocks[0].workingSetMB));
  RecordProperty("preview_kept_mb", std::to_string(clocks[1].workingSetMB - clocks[0].workingSetMB));
  EXPECT_LT(clocks[1].peakMB - clocks[0].workingSetMB, 2.5 * pictureMB)
      << clocks[0].workingSetMB << " MB before the preview, peak " << clocks[1].peakMB << " MB";
  EXPECT_LT(clocks[1].workingSetMB - clocks[0].workingSetMB, 1.5 * pictureMB)
      << clocks[0].workingSetMB << " MB before the preview, " << clocks[1].workingSetMB << " MB after";
  // The source view shows the picture's colour.
  const ScreenCheck::cShot shot = ScreenCheck::LoadShot(log, "source");
  ASSERT_TRUE(shot.loaded);
  EXPECT_TRUE(ScreenCheck::CentreIs(shot, ScreenCheck::Whole(shot), 0x3070B0, 6));
}

// Ctrl+W closes the active window as File > Close does. The batch window's list binds no
// document, and the close passed it by: the window stayed until Window > Close or its X.
TEST(BatchWindowProgram, CtrlWClosesTheBatchWindow) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  const std::string script = "idle\npost " + std::to_string(ID_WINDOW_BATCH_PROCESS) +
                             "\nidle\npump\nwait 500\ndump state\ntap 87 ctrl\nidle\npump\nwait 500\ndump state\nquit\n";
  PROCESS_INFORMATION process;
  ASSERT_TRUE(TestProgram::Start(folder, script, u"", process));
  EXPECT_TRUE(TestProgram::WaitForEnd(process, 120000));
  const std::vector<std::string> log = ScreenCheck::Lines(cScratchFolder::ReadBytes(TestProgram::LogOf(folder)));
  // Each dump's batch window line, or empty once it is gone.
  std::vector<std::string> batch;
  for (const std::string& line : log) {
    if (line == "state") batch.emplace_back();
    if (!batch.empty() && ScreenCheck::StartsWith(line, "child MvBatchFrame ")) batch.back() = line;
  }
  ASSERT_EQ(batch.size(), 2u) << "the program did not get through its script";
  EXPECT_NE(batch[0].find(" active 1 "), std::string::npos) << "the batch window is not open and active: " << batch[0];
  EXPECT_EQ(batch[1], "") << "Ctrl+W left the batch window open";
}

}  // namespace

// A run that ended by itself, then Start clicked again: a fresh run from the first row
// writes every file again (the first run's results, removed meanwhile, come back).
TEST(BatchWindowProgram, StartAfterAFinishedRunRunsAgain) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  std::filesystem::create_directories(folder.Path() / "again");
  const char* names[] = {"a.jpg", "b.png", "c.bmp"};
  for (const char* name : names)
    ASSERT_FALSE(TestProgram::SavePhoto(folder, ("again\\" + std::string(name)).c_str(), 160, 120).empty()) << name;
  const std::string start = std::to_string(ID_BATCH_START);
  const std::string script = "idle\npost " + std::to_string(ID_WINDOW_BATCH_PROCESS) + "\nidle\npump\nbatchdrop " +
                             Narrow(Windows(folder.File("again"))) + "\nidle\npump\nwait 300\naim button " + start +
                             "\nmouse click 8 8\nwait 20000\npump\naim button " + start +
                             "\nmouse click 8 8\nwait 5000\npump\naim main\nshot second\nwhere\nquit\n";
  PROCESS_INFORMATION process;
  ASSERT_TRUE(TestProgram::Start(folder, script, u"", process));
  // The first run's files, taken away while the program waits before the second click
  // (20 s after the first: a loaded machine starts the program and runs the batch slowly).
  const std::filesystem::path out = folder.Path() / "again" / "New";
  bool first = false;
  for (int i = 0; i < 360 && !first; ++i) {
    Sleep(50);
    first = std::all_of(std::begin(names), std::end(names),
                        [&](const char* n) { return std::filesystem::exists(out / n); });
  }
  EXPECT_TRUE(first) << "the first run wrote nothing";
  Sleep(1500);
  for (const char* name : names) {
    std::error_code error;
    std::filesystem::remove(out / name, error);
    EXPECT_FALSE(error) << name;
  }
  EXPECT_TRUE(TestProgram::WaitForEnd(process, 120000));
  for (const char* name : names) EXPECT_TRUE(std::filesystem::exists(out / name)) << name << " not written again";
}
