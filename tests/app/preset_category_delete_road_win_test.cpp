// The brush tool's preset drop-down, as a user deletes a category: "Delete Category"
// from the category menu asks before the category's file and every preset in it go;
// No keeps the file, Yes removes it.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <string>

#include "app/screen_program_win.h"
#include "app/test_program_win.h"
#include "foundation/scratch_folder.h"
#include "resources/resource_ids.h"

namespace {

using namespace ScreenProgram;

constexpr int kMenuPitch = 17;  // the category menu's rows
constexpr int kNewCategoryRow = 0, kDeleteCategoryRow = 2;

// The process's visible dialog-class window, with or without an edit box (the name
// prompt has one, a message box none).
HWND WaitForDialog(DWORD processId, bool withEdit, int waitMs) {
  struct cFind {
    DWORD process;
    bool withEdit;
    HWND found = nullptr;
  };
  for (int waited = 0; waited <= waitMs; waited += 100) {
    cFind find{processId, withEdit};
    EnumWindows(
        [](HWND window, LPARAM data) {
          auto* f = reinterpret_cast<cFind*>(data);
          DWORD owner = 0;
          GetWindowThreadProcessId(window, &owner);
          wchar_t name[64] = {};
          GetClassNameW(window, name, 64);
          if (owner != f->process || !IsWindowVisible(window) || wcscmp(name, L"#32770") != 0) return TRUE;
          if ((FindWindowExW(window, nullptr, L"Edit", nullptr) != nullptr) != f->withEdit) return TRUE;
          f->found = window;
          return FALSE;
        },
        LPARAM(&find));
    if (find.found) return find.found;
    Sleep(100);
  }
  return nullptr;
}

// The category menu from the keyboard (the drop-down's list has the focus), its row clicked.
bool ChooseFromCategoryMenu(DWORD processId, int row) {
  KeyEvent(VK_SHIFT, true);
  Key(VK_F10, false, 50);
  KeyEvent(VK_SHIFT, false);
  Sleep(600);
  HWND menu = TopWindow(processId, L"#32768");
  if (!menu) return false;
  const RECT r = ScreenRectOf(menu);
  Click(r.left + 30, r.top + 10 + kMenuPitch * row, 800);
  return true;
}

void TypeText(const std::wstring& text) {
  for (wchar_t c : text) {
    INPUT input[2]{};
    for (int i = 0; i < 2; ++i) {
      input[i].type = INPUT_KEYBOARD;
      input[i].ki.wScan = WORD(c);
      input[i].ki.dwFlags = KEYEVENTF_UNICODE | (i ? KEYEVENTF_KEYUP : 0);
    }
    SendInput(2, input, sizeof(INPUT));
    Sleep(40);
  }
}

// The category file of the name wherever the portable copy keeps its library.
std::filesystem::path FindCategoryFile(const cScratchFolder& folder, const std::wstring& file) {
  std::error_code error;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path(), error))
    if (entry.is_regular_file() && entry.path().filename() == file) return entry.path();
  return {};
}

}  // namespace

TEST(PresetCategoryDeleteRoad, DeleteCategoryAsksFirstAndNoKeepsTheFile) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  const std::u16string photo = TestProgram::SavePhoto(folder, "photo.png", 320, 240);
  PROCESS_INFORMATION process{};
  const std::string script = "idle\npump\npost " + std::to_string(ID_TOOL_BRUSH) + "\npump\nwait 300\nwhere\n";
  ASSERT_TRUE(TestProgram::Start(folder, script, photo, process));
  const cProgramEnd end{process};
  ASSERT_TRUE(WaitForWhere(process, folder).complete);
  HWND main = TopWindow(process.dwProcessId, L"MorlavenPro");
  ASSERT_TRUE(main);
  HWND box = VisibleChildWithId(main, IDC_PRESET);
  ASSERT_TRUE(box) << "no preset box for the brush tool";
  const RECT boxRect = ScreenRectOf(box);
  Click(boxRect.right - 30, (boxRect.top + boxRect.bottom) / 2, 800);

  // A category of the user's own, made through the menu.
  ASSERT_TRUE(ChooseFromCategoryMenu(process.dwProcessId, kNewCategoryRow)) << "no category menu";
  ASSERT_TRUE(WaitForDialog(process.dwProcessId, true, 5000)) << "no name prompt";
  TypeText(L"Mine");
  Key(VK_RETURN, false, 1500);
  const std::filesystem::path mine = FindCategoryFile(folder, L"Mine.mvb");
  ASSERT_FALSE(mine.empty()) << "the category was not made";

  // Delete, answered No: the file stays.
  ASSERT_TRUE(ChooseFromCategoryMenu(process.dwProcessId, kDeleteCategoryRow));
  HWND question = WaitForDialog(process.dwProcessId, false, 3000);
  EXPECT_TRUE(question) << "the category was deleted without a question";
  if (question) {
    EXPECT_NE(TextOf(question).size(), 0u);
    Key('N', false, 1000);
  }
  EXPECT_TRUE(std::filesystem::exists(mine)) << "No did not keep the category's file";

  // Delete, answered Yes: the file goes.
  if (question) {
    ASSERT_TRUE(ChooseFromCategoryMenu(process.dwProcessId, kDeleteCategoryRow));
    ASSERT_TRUE(WaitForDialog(process.dwProcessId, false, 3000)) << "the second Delete asked nothing";
    Key('Y', false, 1500);
    EXPECT_FALSE(std::filesystem::exists(mine)) << "Yes did not delete the category";
  }
}
