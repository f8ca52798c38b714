// The brush tool's preset drop-down, as a user meets a refused category name: the name
// "x:y?" typed into the category prompt is refused with a message, and once the message
// is closed the drop-down still stands over the main window, under the prompt asking
// again, and after that prompt is cancelled.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "app/screen_program_win.h"
#include "app/test_program_win.h"
#include "foundation/scratch_folder.h"
#include "resources/resource_ids.h"

namespace {

using namespace ScreenProgram;

struct cTopFind {
  DWORD process;
  HWND main;
  HWND found = nullptr;
};

// The process's visible top-level window other than the main one holding a visible
// preset list: the open drop-down.
HWND DropDown(DWORD processId, HWND main) {
  cTopFind find{processId, main};
  EnumWindows(
      [](HWND window, LPARAM data) {
        auto* f = reinterpret_cast<cTopFind*>(data);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner != f->process || window == f->main || !IsWindowVisible(window)) return TRUE;
        if (!VisibleChildWithId(window, IDC_PRESET)) return TRUE;
        f->found = window;
        return FALSE;
      },
      LPARAM(&find));
  return find.found;
}

// The process's visible dialog-class window that holds the static text or an edit box.
HWND WaitForDialog(DWORD processId, bool withEdit, int waitMs = 5000) {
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

int Area(const RECT& r) { return (r.right - r.left) * (r.bottom - r.top); }

// How many pixels differ between two shots of one place.
int Changed(const cShot& before, const cShot& after) {
  int count = 0;
  for (std::size_t i = 0; i < before.pixels.size() && i < after.pixels.size(); ++i)
    count += before.pixels[i] != after.pixels[i];
  return count;
}

// The top-level window the system finds at the point.
HWND RootAt(int x, int y) { return GetAncestor(WindowFromPoint(POINT{x, y}), GA_ROOT); }

}  // namespace

TEST(PresetCategoryNameRoad, TheDropDownStaysOverTheMainWindowAfterARefusedName) {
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
  HWND dropDown = DropDown(process.dwProcessId, main);
  ASSERT_TRUE(dropDown) << "the drop-down did not open";
  const RECT dropRect = ScreenRectOf(dropDown);
  // A point of the drop-down's list, near its bottom, clear of the prompts; and what the
  // screen shows of the drop-down there.
  const int x = (dropRect.left + dropRect.right) / 2, y = dropRect.bottom - 20;
  ASSERT_EQ(RootAt(x, y), dropDown);
  const RECT strip{dropRect.left + 2, dropRect.bottom - 40, dropRect.right - 2, dropRect.bottom - 2};
  const cShot open = Grab(strip);

  // The category menu from the keyboard, its first item (New Category) clicked.
  KeyEvent(VK_SHIFT, true);
  Key(VK_F10, false, 50);
  KeyEvent(VK_SHIFT, false);
  Sleep(600);
  HWND menu = TopWindow(process.dwProcessId, L"#32768");
  ASSERT_TRUE(menu) << "Shift+F10 opened no category menu";
  const RECT menuRect = ScreenRectOf(menu);
  Click(menuRect.left + 30, menuRect.top + 10, 800);
  HWND prompt = WaitForDialog(process.dwProcessId, true);
  ASSERT_TRUE(prompt) << "no name prompt";
  TypeText(L"x:y?");
  Key(VK_RETURN, false, 800);
  HWND message = WaitForDialog(process.dwProcessId, false);
  ASSERT_TRUE(message) << "the name was not refused";
  Key(VK_RETURN, false, 1000);
  ASSERT_FALSE(IsWindow(message) && IsWindowVisible(message)) << "Enter did not close the message";

  // The prompt asks again, and the drop-down is still over the main window.
  prompt = WaitForDialog(process.dwProcessId, true);
  EXPECT_TRUE(prompt) << "the prompt did not ask again";
  EXPECT_TRUE(IsWindowVisible(dropDown));
  EXPECT_EQ(RootAt(x, y), dropDown) << "the drop-down went behind another window";
  EXPECT_LT(Changed(open, Grab(strip)), Area(strip) / 20) << "the screen no longer shows the drop-down";
  Key(VK_ESCAPE, false, 800);
  EXPECT_TRUE(IsWindowVisible(dropDown));
  EXPECT_EQ(RootAt(x, y), dropDown) << "the drop-down went behind another window";
  EXPECT_LT(Changed(open, Grab(strip)), Area(strip) / 20) << "the screen no longer shows the drop-down";
}
