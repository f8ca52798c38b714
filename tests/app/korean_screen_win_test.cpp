// The program in Korean as a user meets it at common window widths: the strip across the
// top (the window list's tabs and the panel buttons at its right) keeps every tab and
// button whole, and no text shows a bracketed key "(N)" where no key works.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "app/screen_program_win.h"
#include "app/test_program_win.h"
#include "foundation/scratch_folder.h"
#include "foundation/utf.h"
#include "resources/resource_ids.h"

namespace {

using namespace ScreenProgram;

constexpr int kTabStripId = 0xCFFF;  // the window list's tab strip; the panel buttons are its child

// A key shown without its mark, as "(N)": a letter or digit in brackets.
bool ShowsBracketedKey(const std::string& text) {
  for (std::size_t i = 0; i + 2 < text.size(); ++i)
    if (text[i] == '(' && text[i + 2] == ')' &&
        ((text[i + 1] >= 'A' && text[i + 1] <= 'Z') || (text[i + 1] >= '0' && text[i + 1] <= '9')))
      return true;
  return false;
}

int Luma(std::uint32_t c) { return int((c >> 16) & 0xFF) * 3 + int((c >> 8) & 0xFF) * 6 + int(c & 0xFF); }

// The inked column runs of a screen row band, left to right, as (left, right, top, bottom):
// ink is a pixel far from the band's commonest colour.
struct cRun {
  int left, right, top, bottom;
};
std::vector<cRun> InkRuns(const cShot& shot, RECT r) {
  std::vector<std::pair<std::uint32_t, int>> counts;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      const std::uint32_t c = shot.At(x, y);
      auto at = std::find_if(counts.begin(), counts.end(), [&](const auto& e) { return e.first == c; });
      if (at == counts.end())
        counts.emplace_back(c, 1);
      else
        ++at->second;
    }
  const std::uint32_t back =
      std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; })
          ->first;
  auto ink = [&](int x, int y) { return std::abs(Luma(shot.At(x, y)) - Luma(back)) > 600; };
  std::vector<cRun> runs;
  for (int x = r.left; x < r.right;) {
    int top = r.bottom, bottom = r.top, end = x;
    for (; end < r.right; ++end) {
      bool any = false;
      for (int y = r.top; y < r.bottom; ++y)
        if (ink(end, y)) {
          any = true;
          top = std::min(top, y);
          bottom = std::max(bottom, y + 1);
        }
      if (!any) break;
    }
    if (end > x) runs.push_back(cRun{x, end, top, bottom});
    x = end + 1;
  }
  return runs;
}

// Three dots in a row: small runs of one size, close together, low in the band.
bool ShowsEllipsis(const std::vector<cRun>& runs) {
  for (std::size_t i = 0; i + 2 < runs.size(); ++i) {
    const cRun &a = runs[i], &b = runs[i + 1], &c = runs[i + 2];
    auto dot = [](const cRun& r) { return r.right - r.left <= 3 && r.bottom - r.top <= 3; };
    if (dot(a) && dot(b) && dot(c) && b.left - a.right <= 5 && c.left - b.right <= 5 && a.top == b.top && b.top == c.top)
      return true;
  }
  return false;
}

struct cProgram {
  cScratchFolder folder;
  PROCESS_INFORMATION process{};
  HWND main = nullptr;
  bool running = false;
  std::vector<std::string> log;
  ~cProgram() {
    if (running) TestProgram::WaitForEnd(process, 0);
  }
};

// The main window at the width (800 high), then the strip's tab and button windows.
void SizeTo(HWND main, int width, HWND& tabs, HWND& buttons) {
  ShowWindow(main, SW_RESTORE);
  SetWindowPos(main, nullptr, 0, 0, width, 800, SWP_NOZORDER);
  Sleep(1500);
  tabs = Descendant(main, kTabStripId);
  buttons = tabs ? GetWindow(tabs, GW_CHILD) : nullptr;
}

}  // namespace

// Home, browse, batch and two pictures open, the second with a long name and active:
// the window list and five panel buttons share the strip.
TEST(KoreanScreenWin, TheStripKeepsItsTabsAndButtonsWholeAtEveryWidth) {
  cProgram run;
  ASSERT_TRUE(TestProgram::CopyProgram(run.folder));
  const std::u16string photo = TestProgram::SavePhoto(run.folder, "photo.png", 400, 300);
  const std::u16string named = TestProgram::SavePhoto(run.folder, "second photo with a long name.png", 400, 300);
  const std::string script = "idle\npump\npost " + std::to_string(ID_WINDOW_BROWSE) + "\nsettle\npost " +
                             std::to_string(ID_WINDOW_BATCH_PROCESS) + "\nsettle\nopen " + Utf16ToUtf8(named) +
                             "\nsettle\npump\nwhere\n";
  ASSERT_TRUE(TestProgram::Start(run.folder, script, photo, run.process, false, L"/language:Korean"));
  run.running = true;
  ASSERT_TRUE(WaitForWhere(run.process, run.folder).complete);
  run.main = TopWindow(run.process.dwProcessId, L"MorlavenPro");
  ASSERT_TRUE(run.main);

  // The narrowest: the window's least width, which its docked panels set (about 900).
  for (const int width : {1280, 1100, 1000, 760}) {
    SCOPED_TRACE("main window " + std::to_string(width) + " wide asked");
    HWND tabs = nullptr, buttons = nullptr;
    SizeTo(run.main, width, tabs, buttons);
    ASSERT_TRUE(tabs && buttons) << "no strip";
    const RECT strip = ScreenRectOf(tabs), panel = ScreenRectOf(buttons);
    const cShot shot = Grab(strip);
    // Kept beside the other roads' shots for a look after a failure.
    const std::wstring shots = ScreenCheck::ShotFolder();
    CreateDirectoryW(shots.substr(0, shots.find_last_of(L'\\')).c_str(), nullptr);
    CreateDirectoryW(shots.c_str(), nullptr);
    SaveShot(shot, (shots + L"\\strip-" + std::to_wstring(width) + L".bmp").c_str());
    const int h = strip.bottom - strip.top;
    // The buttons stand inside the strip and leave the window list at least half of it.
    EXPECT_GE(panel.left, strip.left);
    EXPECT_LE(panel.right, strip.right);
    EXPECT_LE(2 * (panel.right - panel.left), strip.right - strip.left)
        << "buttons " << panel.right - panel.left << " of " << strip.right - strip.left;
    // Each of the five buttons draws something of its own: its icon, with its label
    // where there is room.
    EXPECT_GE(InkRuns(shot, RECT{panel.left, strip.top + 2, panel.right, strip.bottom - 2}).size(), 5u);
    EXPECT_GE(panel.right - panel.left, 5 * (h - 2)) << "fewer than five buttons' room";
    // The long name's tab shows its start and "...", not letters cut at its edge.
    const std::vector<cRun> list = InkRuns(shot, RECT{strip.left, strip.top + 2, panel.left, strip.bottom - 2});
    if (width >= 1100) {
      EXPECT_TRUE(ShowsEllipsis(list)) << "the long name is cut without \"...\"";
    }
  }
  PostMessageW(run.main, WM_CLOSE, 0, 0);
  run.running = false;
  TestProgram::WaitForEnd(run.process, 60000);
}

// A switch of language while a picture is open (the options' language switch), from
// Korean to English, whose labels are longer: the strip makes room for the new labels,
// every button inside the strip's button window and none over the window list.
TEST(KoreanScreenWin, TheStripMakesRoomForTheLabelsOfALanguageSwitchedTo) {
  cProgram run;
  ASSERT_TRUE(TestProgram::CopyProgram(run.folder));
  const std::u16string photo = TestProgram::SavePhoto(run.folder, "photo.png", 400, 300);
  constexpr int kEnglish = 32800;  // the language list: built-in English, then Korean
  const std::string script = "idle\npump\npost " + std::to_string(kEnglish) + "\nidle\npump\nsettle\nwhere\n";
  ASSERT_TRUE(TestProgram::Start(run.folder, script, photo, run.process, false, L"/language:Korean"));
  run.running = true;
  const cWhere where = WaitForWhere(run.process, run.folder);
  ASSERT_TRUE(where.complete);
  run.main = TopWindow(run.process.dwProcessId, L"MorlavenPro");
  ASSERT_TRUE(run.main);
  HWND tabs = Descendant(run.main, kTabStripId);
  HWND buttons = tabs ? GetWindow(tabs, GW_CHILD) : nullptr;
  ASSERT_TRUE(tabs && buttons);
  const RECT strip = ScreenRectOf(tabs), panel = ScreenRectOf(buttons);
  for (const int command : {ID_VIEW_TOOL_ATTR, ID_VIEW_HIERARCHY, ID_VIEW_THUMBNAIL, ID_VIEW_HISTOGRAM, ID_VIEW_ACTION}) {
    // The strip's button of the command: the one starting in the strip's rows.
    const cButton* button = nullptr;
    for (const cButton& b : where.buttons)
      if (b.command == command && b.rect.top >= strip.top && b.rect.top < strip.bottom) button = &b;
    ASSERT_TRUE(button) << "no strip button " << command;
    const RECT& r = button->rect;
    EXPECT_TRUE(r.left >= panel.left && r.right <= panel.right)
        << "button " << command << " at " << r.left << "-" << r.right << " outside the strip's button window "
        << panel.left << "-" << panel.right;
  }
  PostMessageW(run.main, WM_CLOSE, 0, 0);
  run.running = false;
  TestProgram::WaitForEnd(run.process, 60000);
}

// Every window and list item of the home page, the browse and batch windows and the
// editor in Korean: a key shows as "(&N)" where it works (menus, dialogs), and a text
// that takes no key shows none, not a dead "(N)".
TEST(KoreanScreenWin, NoTextShowsAKeyThatDoesNotWork) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  const std::u16string photo = TestProgram::SavePhoto(folder, "photo.png", 400, 300);
  const std::string script = "idle\npump\ntexts\npost " + std::to_string(ID_WINDOW_BROWSE) + "\nsettle\npump\ntexts\npost " +
                             std::to_string(ID_WINDOW_BATCH_PROCESS) + "\nsettle\npump\ntexts\npost " +
                             std::to_string(ID_WINDOW_HOME) + "\nsettle\npump\ntexts\nquit\n";
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(TestProgram::Start(folder, script, photo, process, false, L"/language:Korean"));
  TestProgram::WaitForEnd(process);
  const std::vector<std::string> log = ScreenCheck::Lines(cScratchFolder::ReadBytes(TestProgram::LogOf(folder)));
  int listings = 0, shown = 0;
  bool homeItems = false;
  for (const std::string& line : log) {
    listings += line == "texts" ? 1 : 0;
    // Window texts ("w ...") and list items ("i ..."); menu items keep working keys.
    if (!ScreenCheck::StartsWith(line, "w ") && !ScreenCheck::StartsWith(line, "i ")) continue;
    ++shown;
    const std::size_t quote = line.find('"');
    if (quote == std::string::npos) continue;
    const std::string text = line.substr(quote);
    homeItems = homeItems || text.find("\xEC\x97\xB4\xEA\xB8\xB0") != std::string::npos;  // "열기", Open
    EXPECT_FALSE(ShowsBracketedKey(text)) << line;
  }
  EXPECT_EQ(listings, 4) << "the script did not run through";
  EXPECT_GT(shown, 40);
  EXPECT_TRUE(homeItems) << "the home page's Open was not listed";
}
