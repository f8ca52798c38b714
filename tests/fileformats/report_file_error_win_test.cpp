// The message for a native file's error code, read from the box with a CBT hook.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "fileformats/native/document_picture.h"
#include "foundation/text_table.h"
#include "resources/identifier_table.h"

namespace {

std::u16string g_shown;
int g_boxes = 0;
HWND g_box = nullptr;
HHOOK g_hook = nullptr;

// Runs inside the box's own message loop, when its text is in place.
void CALLBACK ReadAndClose(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  wchar_t text[256] = {};
  GetDlgItemTextW(g_box, 0xFFFF, text, 256);
  g_shown.assign(reinterpret_cast<const char16_t*>(text));
  PostMessageW(g_box, WM_COMMAND, IDOK, 0);
}

// Notes each new box when it is activated.
LRESULT CALLBACK CbtHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE) {
    HWND window = reinterpret_cast<HWND>(wParam);
    wchar_t name[32] = {};
    GetClassNameW(window, name, 32);
    if (window != g_box && std::wstring(name) == L"#32770") {
      g_box = window;
      ++g_boxes;
      SetTimer(nullptr, 0, 50, ReadAndClose);
    }
  }
  return CallNextHookEx(g_hook, code, wParam, lParam);
}

}  // namespace

TEST(ReportFileOpenError, ShowsTheTextOfEachCode) {
  cLanguage language;
  language.LoadFallbackTable(kEnglishTexts, kEnglishTextCount);
  g_language = &language;
  g_hook = SetWindowsHookExW(WH_CBT, CbtHook, nullptr, GetCurrentThreadId());
  ASSERT_NE(g_hook, nullptr);
  struct Case {
    int code;
    const char16_t* text;  // null: no box
  };
  const Case cases[] = {{1, u"Cannot open the file."},
                        {2, u"Unknown file format."},
                        {3, u"Unknown file version."},
                        {0, nullptr},
                        {4, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    g_shown.clear();
    g_boxes = 0;
    g_box = nullptr;
    Morlaven::ReportFileOpenError(c.code, nullptr);
    if (c.text) {
      EXPECT_EQ(g_boxes, 1);
      EXPECT_EQ(g_shown, c.text);
    } else {
      EXPECT_EQ(g_boxes, 0);
    }
  }
  UnhookWindowsHookEx(g_hook);
  g_language = nullptr;
}
