// The option dialog's pages as a user meets them in the program started in Korean, F12
// and clicks only: the lists that name colours and choices (the View page's colour lists,
// the Slide Show page's background, the Save Options page's preferred format and the
// Background page's grid presets) show the Korean texts of the identifier table, read from
// the boxes on the screen; and no number box has a slider too narrow for its track beside
// it, which shows only the slider's reset button, a lone dot after the box.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/screen_program_win.h"
#include "app/test_program_win.h"
#include "foundation/scratch_folder.h"
#include "resources/identifier_table.h"
#include "resources/resource_ids.h"

namespace {

using namespace ScreenProgram;

constexpr int kPageList = 1690;  // IDC_MENU
constexpr int kDocumentPage = 2, kSaveOptionsPage = 3, kViewPage = 4, kBackgroundPage = 5, kSlideShowPage = 7;

std::wstring Korean(std::uint32_t id) {
  const char16_t* text = FindBuiltinText(kKoreanTexts, kKoreanTextCount, id);
  return text ? std::wstring(reinterpret_cast<const wchar_t*>(text)) : std::wstring();
}

// The i-th name of a text of names split by '|'.
std::wstring Part(const std::wstring& names, std::size_t index) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < index && start != std::wstring::npos; ++i) {
    start = names.find(L'|', start);
    if (start != std::wstring::npos) ++start;
  }
  if (start == std::wstring::npos) return L"";
  return names.substr(start, names.find(L'|', start) - start);
}

// Shows the page of the list's row (rows one item height apart from the list's top).
void ShowPage(HWND dialog, int row) {
  const RECT r = ScreenRectOf(Descendant(dialog, kPageList));
  Click(r.left + 30, r.top + 8 + 17 * row, 800);
}

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

// The visible children of the page beside a number box (an edit), right of its spin
// button, that are no system control: the box's slider. Each described when narrower
// than three times its height, which leaves it no track beside its reset button.
std::vector<std::string> LoneSliderButtons(HWND dialog) {
  std::vector<HWND> shown;
  EnumChildWindows(
      dialog,
      [](HWND child, LPARAM out) -> BOOL {
        if (IsWindowVisible(child)) reinterpret_cast<std::vector<HWND>*>(out)->push_back(child);
        return TRUE;
      },
      LPARAM(&shown));
  std::vector<std::string> lone;
  for (HWND edit : shown) {
    if (ClassOf(edit) != L"Edit") continue;
    const RECT e = ScreenRectOf(edit);
    const int middle = (e.top + e.bottom) / 2;
    for (HWND other : shown) {
      const std::wstring name = ClassOf(other);
      if (name == L"Edit" || name == L"Static" || name == L"Button" || name == L"ComboBox") continue;
      const RECT o = ScreenRectOf(other);
      if (o.top > middle || o.bottom < middle || o.left <= e.right + 4 || o.left > e.right + 40) continue;
      if (o.right - o.left < 3 * (o.bottom - o.top))
        lone.push_back("box " + std::to_string(GetDlgCtrlID(edit)) + ": a slider " + std::to_string(o.right - o.left) +
                       " wide, " + std::to_string(o.bottom - o.top) + " high");
    }
  }
  return lone;
}

}  // namespace

TEST(OptionPagesKoreanRoad, ListsOfNamesShowKoreanAndNoNumberBoxHasALoneSliderButton) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(TestProgram::Start(folder, "idle\npump\nwhere\n", u"", process, false, L"/language:Korean"));
  const cProgramEnd end{process};
  ASSERT_TRUE(WaitForWhere(process, folder).complete);
  HWND main = MainWindowInFront(process.dwProcessId);
  ASSERT_TRUE(main);
  const RECT frame = ScreenRectOf(main);
  Click((frame.left + frame.right) / 2, frame.top + 8, 500);
  Key(VK_F12, false, 1500);
  HWND dialog = ShownDialogHolding(process.dwProcessId, kPageList);
  ASSERT_TRUE(dialog) << "F12 did not open the option dialog";

  const std::wstring colors = Korean(IDS_NAMED_COLOR_NAMES);
  ASSERT_FALSE(colors.empty());
  // The factory colours: "Back Black" outside and for the thumbnail border, "Custom" for
  // the grid (its colour is no table colour), "Yellow" for the guides.
  ShowPage(dialog, kViewPage);
  const struct {
    int id;
    std::size_t entry;
  } views[] = {{IDC_COLOR_OUTSIDE, 1}, {IDC_COLOR_GRID, 0}, {IDC_COLOR_GUIDE, 138}, {IDC_COLOR_THUMBNAIL, 1}};
  for (const auto& v : views) {
    HWND list = Descendant(dialog, v.id);
    ASSERT_TRUE(list && IsWindowVisible(list)) << v.id;
    EXPECT_EQ(TextOf(list), Part(colors, v.entry)) << "list " << v.id;
  }
  for (const std::string& lone : LoneSliderButtons(dialog)) ADD_FAILURE() << "View: " << lone;

  ShowPage(dialog, kSlideShowPage);
  HWND background = Descendant(dialog, 1344);
  ASSERT_TRUE(background && IsWindowVisible(background));
  EXPECT_EQ(TextOf(background), Korean(IDS_SLIDESHOW_BACK_DEFAULT));
  for (const std::string& lone : LoneSliderButtons(dialog)) ADD_FAILURE() << "Slide Show: " << lone;

  ShowPage(dialog, kSaveOptionsPage);
  HWND preferred = Descendant(dialog, 1000);
  ASSERT_TRUE(preferred && IsWindowVisible(preferred));
  EXPECT_EQ(TextOf(preferred), Korean(IDS_PREFERRED_FORMAT_DEFAULT));
  for (const std::string& lone : LoneSliderButtons(dialog)) ADD_FAILURE() << "Save Options: " << lone;

  ShowPage(dialog, kDocumentPage);
  for (const std::string& lone : LoneSliderButtons(dialog)) ADD_FAILURE() << "Document: " << lone;

  // The factory grid is no preset, so the box starts empty; its first preset chosen from
  // the drop-down shows by its Korean name.
  ShowPage(dialog, kBackgroundPage);
  for (const std::string& lone : LoneSliderButtons(dialog)) ADD_FAILURE() << "Background: " << lone;
  HWND presets = Descendant(dialog, IDC_COLOR_SET);
  ASSERT_TRUE(presets && IsWindowVisible(presets));
  const RECT box = ScreenRectOf(presets);
  Click(box.right - 8, (box.top + box.bottom) / 2, 600);
  Click((box.left + box.right) / 2, box.bottom + 10, 600);
  EXPECT_EQ(TextOf(presets), Korean(IDS_GRID_PRESET_WHITE));

  Key(VK_ESCAPE, false, 500);
}
