// List tips in the batch window, under real input: a feature whose text stands whole in
// the feature list gets no tip (it would cover the next feature), while a path cut by
// its column in the file list shows itself whole in one.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <string>

#include "app/screen_program_win.h"
#include "app/test_program_win.h"
#include "foundation/scratch_folder.h"
#include "foundation/utf.h"
#include "resources/resource_ids.h"

namespace {

using namespace ScreenProgram;

// The visible list (class MvList) below the window that lies furthest left.
HWND LeftmostListIn(HWND parent) {
  struct cFind {
    HWND found = nullptr;
    LONG left = 0;
  } find;
  EnumChildWindows(
      parent,
      [](HWND child, LPARAM data) -> BOOL {
        wchar_t name[32] = {};
        GetClassNameW(child, name, 32);
        auto* f = reinterpret_cast<cFind*>(data);
        if (lstrcmpiW(name, L"MvList") != 0 || !IsWindowVisible(child)) return TRUE;
        const RECT r = ScreenRectOf(child);
        if (!f->found || r.left < f->left) *f = cFind{child, r.left};
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&find));
  return find.found;
}

// The tip that shows while the cursor rests at the point ("" for none), the cursor
// first taken off the window so that the tip starts afresh.
std::wstring TipAt(DWORD processId, int x, int y) {
  MoveTo(x + 400, y + 300);
  Sleep(800);
  MoveTo(x, y);
  Sleep(100);
  MoveTo(x + 1, y);
  return WaitForToolTip(processId, 2500);
}

}  // namespace

TEST(BatchTipsRoad, OnlyACutTextGetsATip) {
  for (const wchar_t* language : {L"/language:English", L"/language:Korean"}) {
    SCOPED_TRACE(testing::Message() << Utf16ToUtf8(std::u16string(reinterpret_cast<const char16_t*>(language))));
    cScratchFolder folder;
    ASSERT_TRUE(TestProgram::CopyProgram(folder));
    // A folder name long enough that the path column (300 pixels) cuts every path.
    const std::string deep = "a_folder_with_a_name_long_enough_to_be_cut_by_its_column";
    std::filesystem::create_directories(folder.Path() / deep);
    ASSERT_FALSE(TestProgram::SavePhoto(folder, (deep + "/a.png").c_str(), 64, 48).empty());
    PROCESS_INFORMATION process{};
    const std::string drop(Utf16ToUtf8(TestProgram::Windows(folder.File(deep.c_str()))));
    ASSERT_TRUE(TestProgram::Start(folder,
                                   "idle\npost " + std::to_string(ID_WINDOW_BATCH_PROCESS) +
                                       "\nidle\nbatchdrop " + drop + "\nidle\npump\nwait 300\nwhere\n",
                                   u"", process, false, language));
    const cProgramEnd end{process};
    ASSERT_TRUE(WaitForWhere(process, folder).complete);
    HWND main = MainWindowInFront(process.dwProcessId);
    ASSERT_TRUE(main);

    HWND features = LeftmostListIn(main);
    ASSERT_TRUE(features) << "no feature list";
    const RECT f = ClientScreenRectOf(features);
    // Features clicked, as a user picks them, and rested on.
    for (int row : {7, 0, 8}) {
      Click(f.left + 20, f.top + 8 + 17 * row, 0);
      EXPECT_EQ(WaitForToolTip(process.dwProcessId, 2500), L"")
          << "a tip repeats feature " << row << ", whose text is whole";
      EXPECT_EQ(TipAt(process.dwProcessId, f.left + 20, f.top + 8 + 17 * row), L"")
          << "a tip repeats feature " << row << ", whose text is whole";
    }

    HWND files = VisibleChildWithId(main, IDC_FILE_LIST);
    ASSERT_TRUE(files) << "no file list";
    const RECT l = ClientScreenRectOf(files);
    const std::wstring tip = TipAt(process.dwProcessId, l.left + 150, l.top + 17 + 8);
    EXPECT_NE(tip.find(std::wstring(deep.begin(), deep.begin() + 8)), std::wstring::npos)
        << "the cut path shows no tip; shown: \"" << Utf16ToUtf8(std::u16string(tip.begin(), tip.end())) << "\"";
    PostMessageW(main, WM_CLOSE, 0, 0);
  }
}

// The Filter feature's "Add..." button clicked before its tip's delay is up, the pointer
// resting on it while its menu is open: no tip comes over the menu.
TEST(BatchTipsRoad, TheFilterAddMenuShowsNoTipOverIt) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(TestProgram::Start(folder, "idle\npost " + std::to_string(ID_WINDOW_BATCH_PROCESS) + "\nidle\npump\nwhere\n",
                                 u"", process, false, L"/language:Korean"));
  const cProgramEnd end{process};
  ASSERT_TRUE(WaitForWhere(process, folder).complete);
  HWND main = MainWindowInFront(process.dwProcessId);
  ASSERT_TRUE(main);
  HWND features = LeftmostListIn(main);
  ASSERT_TRUE(features) << "no feature list";
  const RECT f = ClientScreenRectOf(features);
  Click(f.left + 20, f.top + 8 + 17 * 4, 800);  // Filter, the fifth feature
  HWND add = VisibleChildWithId(main, IDC_ADD___);
  ASSERT_TRUE(add) << "the Filter feature shows no Add... button";
  const RECT r = ScreenRectOf(add);
  const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
  MoveTo(x + 300, y + 300);
  Sleep(800);
  // The pointer rests on the button till its tip shows, then clicks.
  MoveTo(x - 1, y);
  Sleep(50);
  MoveTo(x, y);
  const std::wstring tipBefore = WaitForToolTip(process.dwProcessId, 3000);
  EXPECT_NE(tipBefore, L"") << "the button shows no tip of its own";
  Click(x, y, 0);
  HWND menu = nullptr;
  for (int i = 0; i < 30 && !menu; ++i, Sleep(100)) menu = TopWindow(process.dwProcessId, L"#32768");
  ASSERT_NE(menu, nullptr) << "the click on Add... opened no menu";
  std::wstring tipOverMenu;
  for (int waited = 0; waited < 3000 && tipOverMenu.empty(); waited += 100) {
    if (HWND tip = TopWindow(process.dwProcessId, L"tooltips_class32")) tipOverMenu = TextOf(tip);
    Sleep(100);
  }
  EXPECT_TRUE(IsWindowVisible(menu)) << "the menu closed by itself";
  EXPECT_EQ(tipOverMenu, L"") << "a tip shows while the Add... menu is open";
  Key(VK_ESCAPE, false, 500);
  EXPECT_EQ(TopWindow(process.dwProcessId, L"#32768"), nullptr) << "Escape left the menu open";
  PostMessageW(main, WM_CLOSE, 0, 0);
}
