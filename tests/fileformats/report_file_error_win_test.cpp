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
HHOOK g_hook = nullptr;

// Reads the static text of the box once it is activated, then closes it with OK.
LRESULT CALLBACK CbtHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE) {
    HWND box = reinterpret_cast<HWND>(wParam);
    wchar_t text[256] = {};
    GetDlgItemTextW(box, 0xFFFF, text, 256);
    g_shown.assign(reinterpret_cast<const char16_t*>(text));
    ++g_boxes;
    PostMessageW(box, WM_COMMAND, IDOK, 0);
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
  const Case cases[] = {{1, u"The file cannot be opened."},
                        {2, u"Unknown file format."},
                        {3, u"Unknown file version."},
                        {0, nullptr},
                        {4, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    g_shown.clear();
    g_boxes = 0;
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
