// The batch window follows a language switch made through the options (F12, the
// Program page's language box, OK), as every other window does: its feature column and
// its file list's column captions show the language switched to, whether the window was
// on show at the switch or is opened only after it, and switching back shows exactly
// what was there before.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>

#include "app/screen_program_win.h"
#include "app/test_program_win.h"
#include "foundation/scratch_folder.h"
#include "resources/resource_ids.h"

namespace {

using namespace ScreenProgram;

constexpr int kPageList = 1690, kLanguageList = 1516;  // IDC_MENU, the Program page's language box
constexpr int kEnglishRow = 0, kKoreanRow = 1;          // the language box sorts ENGLISH before 한국어

bool HasHangul(const std::wstring& text) {
  for (wchar_t c : text)
    if (c >= 0xAC00 && c <= 0xD7A3) return true;
  return false;
}

// The visible lists (class MvList) of the main window: the leftmost is the feature
// column, the widest the file list.
struct cBatchLists {
  HWND features = nullptr;
  HWND files = nullptr;
};
cBatchLists FindLists(HWND main) {
  struct cFind {
    cBatchLists lists;
    LONG left = 0, width = 0;
  } find;
  EnumChildWindows(
      main,
      [](HWND child, LPARAM data) -> BOOL {
        wchar_t name[32] = {};
        GetClassNameW(child, name, 32);
        auto* f = reinterpret_cast<cFind*>(data);
        if (lstrcmpiW(name, L"MvList") != 0 || !IsWindowVisible(child)) return TRUE;
        const RECT r = ScreenRectOf(child);
        if (!f->lists.features || r.left < f->left) {
          f->lists.features = child;
          f->left = r.left;
        }
        if (!f->lists.files || r.right - r.left > f->width) {
          f->lists.files = child;
          f->width = r.right - r.left;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&find));
  return find.lists;
}

// What the batch window shows of its texts: the feature rows below the first (the first
// carries the selection, whose look follows the focus) and the file list's captions.
struct cBatchTexts {
  cShot features, captions;
};
cBatchTexts Look(HWND main) {
  const cBatchLists lists = FindLists(main);
  cBatchTexts texts;
  if (!lists.features || !lists.files || lists.features == lists.files) return texts;
  const RECT f = ClientScreenRectOf(lists.features);
  texts.features = Grab(RECT{f.left, f.top + 20, f.right, std::min<LONG>(f.bottom, f.top + 160)});
  const RECT l = ScreenRectOf(lists.files);
  texts.captions = Grab(RECT{l.left + 2, l.top + 2, l.right - 2, l.top + 16});
  return texts;
}

// The switch as a user makes it; true once the main window's title is in the language.
bool SwitchLanguage(DWORD processId, HWND main, int row) {
  const RECT frame = ScreenRectOf(main);
  Click((frame.left + frame.right) / 2, frame.top + 8, 500);
  Key(VK_F12, false, 1500);
  HWND dialog = ShownDialogHolding(processId, kPageList);
  if (!dialog) return false;
  const RECT pages = ScreenRectOf(Descendant(dialog, kPageList));
  Click(pages.left + 30, pages.top + 8, 800);
  HWND language = Descendant(dialog, kLanguageList), ok = Descendant(dialog, IDOK);
  if (!language || !ok || !IsWindowVisible(language)) return false;
  const RECT box = ScreenRectOf(language);
  Click(box.right - 8, (box.top + box.bottom) / 2, 600);
  Click((box.left + box.right) / 2, box.bottom + 10 + 17 * row, 600);
  const RECT okRect = ScreenRectOf(ok);
  Click((okRect.left + okRect.right) / 2, (okRect.top + okRect.bottom) / 2, 1000);
  for (int waited = 0; waited < 10000; waited += 200) {
    if (!IsWindowVisible(dialog) && HasHangul(TextOf(main)) == (row == kKoreanRow)) {
      Sleep(800);  // the repaints the switch asked for
      return true;
    }
    Sleep(200);
  }
  return false;
}

}  // namespace

TEST(BatchLanguageRoad, AnOpenBatchWindowFollowsTheSwitchAndBack) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  PROCESS_INFORMATION process{};
  const std::string script = "idle\npost " + std::to_string(ID_WINDOW_BATCH_PROCESS) + "\nidle\npump\nwhere\n";
  ASSERT_TRUE(TestProgram::Start(folder, script, u"", process, false, L"/language:English"));
  const cProgramEnd end{process};
  ASSERT_TRUE(WaitForWhere(process, folder).complete);
  HWND main = TopWindow(process.dwProcessId, L"MorlavenPro");
  ASSERT_TRUE(main);
  const cBatchTexts english = Look(main);
  ASSERT_FALSE(english.features.pixels.empty()) << "no batch window on show";

  ASSERT_TRUE(SwitchLanguage(process.dwProcessId, main, kKoreanRow)) << "the switch to Korean did not happen";
  const cBatchTexts korean = Look(main);
  EXPECT_GT(PixelsDiffering(english.features, korean.features), 100) << "the features still show English";
  EXPECT_GT(PixelsDiffering(english.captions, korean.captions), 50) << "the file list's captions still show English";

  ASSERT_TRUE(SwitchLanguage(process.dwProcessId, main, kEnglishRow)) << "the switch back did not happen";
  const cBatchTexts back = Look(main);
  EXPECT_EQ(PixelsDiffering(english.features, back.features), 0);
  EXPECT_EQ(PixelsDiffering(english.captions, back.captions), 0);
}

// Started in Korean and switched to English before the batch window is first opened:
// the window shows English, which a switch to Korean then changes and a switch back
// restores.
TEST(BatchLanguageRoad, ABatchWindowOpenedAfterTheSwitchShowsTheLanguageSwitchedTo) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(TestProgram::Start(folder, "idle\npump\nwhere\n", u"", process, false, L"/language:Korean"));
  const cProgramEnd end{process};
  ASSERT_TRUE(WaitForWhere(process, folder).complete);
  HWND main = TopWindow(process.dwProcessId, L"MorlavenPro");
  ASSERT_TRUE(main);
  ASSERT_TRUE(SwitchLanguage(process.dwProcessId, main, kEnglishRow)) << "the switch to English did not happen";
  // Window > Batch Process, by its access key.
  WindowMenuKeys({'P'});
  ASSERT_NE(TextOf(main).find(L"Batch Process"), std::wstring::npos) << "the batch window did not open";
  const cBatchTexts opened = Look(main);
  ASSERT_FALSE(opened.features.pixels.empty()) << "no batch window on show";

  ASSERT_TRUE(SwitchLanguage(process.dwProcessId, main, kKoreanRow));
  const cBatchTexts korean = Look(main);
  EXPECT_GT(PixelsDiffering(opened.features, korean.features), 100)
      << "the features the window opened with were not English";
  EXPECT_GT(PixelsDiffering(opened.captions, korean.captions), 50);

  ASSERT_TRUE(SwitchLanguage(process.dwProcessId, main, kEnglishRow));
  const cBatchTexts english = Look(main);
  EXPECT_EQ(PixelsDiffering(opened.features, english.features), 0);
  EXPECT_EQ(PixelsDiffering(opened.captions, english.captions), 0);
}
