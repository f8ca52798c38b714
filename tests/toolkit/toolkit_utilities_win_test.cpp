/*
 * Checks the free helper functions of the window toolkit against real Win32 windows, cursors and
 * settings. The drop tests feed byte blocks through a fake data object and look at both the return
 * value and what the caller's list or string holds afterwards. The window tests count virtual
 * calls or look at update regions, because the helpers promise to reach certain windows and to
 * leave others alone. Each test builds its own objects and windows, so the tests do not depend on
 * one another's order.
 */
#include <windows.h>
#include <ole2.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/wide_string.h"
#include "support/fake_data_object_win.h"
#include "toolkit/core/window.h"
#include "toolkit/frames/toolkit_utilities.h"

using Window::cWindow;

namespace {

using FakeData::cDataObject;
using FakeData::DropBlock;

// The overrides only count and do not call the base class, so a count of 1 means exactly one visit
// by a tree walk.
class cTextCounter : public cWindow {
 public:
  void UpdateTexts() override { ++texts; }
  void RecalcLayout() override { ++layouts; }
  int texts = 0;
  int layouts = 0;
};

}  // namespace

TEST(ToolkitUtilities, DroppedNamesAppendToTheList) {
  cDataObject object(CF_HDROP, DropBlock({L"C:\\one.png", L"C:\\two words.jpg", L"D:\\three.bmp"}));
  Container::cStringList names;
  names.Add(u"first");
  names.Add(u"second");
  // The result is the length of the whole list, not the number of names added: 2 already there
  // plus 3 dropped gives 5.
  EXPECT_EQ(Window::GetDroppedFileNames(&object, names), 5);
  ASSERT_EQ(names.GetCount(), 5u);
  EXPECT_TRUE(names[2] == u"C:\\one.png");
  EXPECT_TRUE(names[3] == u"C:\\two words.jpg");
  Container::cWideString name;
  EXPECT_TRUE(Window::GetDroppedFileName(&object, name));
  EXPECT_TRUE(name == u"C:\\one.png");
}

TEST(ToolkitUtilities, MissingOrMalformedDropsGiveNothing) {
  // The same bytes offered as another format only.
  cDataObject none(CF_UNICODETEXT, DropBlock({L"C:\\a.png"}));
  Container::cStringList names;
  Container::cWideString name(u"kept");
  EXPECT_EQ(Window::GetDroppedFileNames(&none, names), 0);
  EXPECT_FALSE(Window::GetDroppedFileName(&none, name));
  // When CF_HDROP is not offered, both helpers must give up before they fetch any data.
  EXPECT_EQ(none.gets, 0);

  // Each case breaks this block in one way. A DROPFILES header takes 20 bytes, so the 12-byte cut
  // ends inside it, and taking two bytes off the end removes the last UTF-16 NUL that closes the
  // list.
  std::vector<std::uint8_t> whole = DropBlock({L"C:\\a.png", L"C:\\b.png"});
  struct Case {
    const char* name;
    std::vector<std::uint8_t> block;
  } cases[] = {
      {"truncated header", std::vector<std::uint8_t>(whole.begin(), whole.begin() + 12)},
      {"cut inside a name", std::vector<std::uint8_t>(whole.begin(), whole.begin() + 30)},
      {"without the final NUL", std::vector<std::uint8_t>(whole.begin(), whole.end() - 2)},
      {"offset past the block", [&] {
         std::vector<std::uint8_t> b = whole;
         // The first byte is the low byte of the header's pFiles offset, so the names now seem to
         // start at byte 240 or later. The header and two eight-character names with their NULs
         // need only 58 bytes.
         b[0] = 0xF0;
         return b;
       }()},
  };
  for (const Case& c : cases) {
    cDataObject object(CF_HDROP, c.block);
    names.Add(u"kept");
    // The list grows by one entry each round, so the count is taken afresh. A failed read returns
    // 0 even though the list is not empty, and adds nothing, not even the names before the damage.
    const std::size_t before = names.GetCount();
    EXPECT_EQ(Window::GetDroppedFileNames(&object, names), 0) << c.name;
    EXPECT_EQ(names.GetCount(), before) << c.name;
    EXPECT_FALSE(Window::GetDroppedFileName(&object, name)) << c.name;
    // One fetch for each of the two helper calls.
    EXPECT_EQ(object.gets, 2) << c.name;
  }
  EXPECT_TRUE(name == u"kept");
  cDataObject empty(CF_HDROP, DropBlock({}));
  EXPECT_FALSE(Window::GetDroppedFileName(&empty, name));
}

TEST(ToolkitUtilities, TreeWalksPassWindowsWithoutObjects) {
  cWindow::RegisterClass();
  cTextCounter top;
  ASSERT_TRUE(top.Create(0, u"", WS_POPUP, cRect(0, 0, 100, 100), nullptr, 0, nullptr));
  // A plain STATIC control has no cWindow object behind it. The tree is top over plain over inner,
  // with sibling directly under top, so a walk that stopped at plain would miss inner.
  HWND plain = CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 50, 50, top.GetHandle(), nullptr, nullptr, nullptr);
  ASSERT_NE(plain, nullptr);
  cTextCounter inner, sibling;
  ASSERT_TRUE(inner.Create(0, u"", WS_CHILD, cRect(0, 0, 10, 10), plain, 0, nullptr));
  ASSERT_TRUE(sibling.Create(0, u"", WS_CHILD, cRect(0, 0, 10, 10), top.GetHandle(), 0, nullptr));
  Window::RefreshWindowTexts(top.GetHandle());
  // This walk starts at a window without an object and must still reach inner, while top, being
  // above the start, stays at 0.
  Window::RecalcWindowLayout(plain);
  EXPECT_EQ(top.texts, 1);
  EXPECT_EQ(inner.texts, 1);
  EXPECT_EQ(sibling.texts, 1);
  EXPECT_EQ(top.layouts, 0);
  EXPECT_EQ(inner.layouts, 1);
  Window::RedrawWindowTree(top.GetHandle());
  // Windows destroys children along with their parent, so the objects are taken down from the
  // inside out.
  inner.Destroy();
  sibling.Destroy();
  DestroyWindow(plain);
  top.Destroy();
}

// A language switch sets hundreds of control texts; one the language leaves as it was
// must not be set (and painted) again, while any other change must still be made.
TEST(ToolkitUtilities, TextIsSetOnlyWhenItChanges) {
  struct cCase {
    const wchar_t* before;
    const char16_t* after;
    bool set;
  };
  const cCase cases[] = {
      {L"R", u"R", false},           // the same text
      {L"", u"", false},             // both empty
      {L"R", u"G", true},            // the same length, another text
      {L"Hue", u"\uC0C9\uC0C1", true},  // a translation
      {L"Alpha", u"Alph", true},     // a prefix of the old text
      {L"", u"A", true},
      {L"A", u"", true},
  };
  for (const cCase& c : cases) {
    HWND top = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 120, 60, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(top, nullptr);
    HWND label = CreateWindowExW(0, L"STATIC", c.before, WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, top, nullptr, nullptr, nullptr);
    ASSERT_NE(label, nullptr);
    UpdateWindow(top);
    // Clears whatever creation left to paint, so that an update region found later can only come
    // from the text call.
    ValidateRect(label, nullptr);
    EXPECT_EQ(Window::SetTextWhenChanged(label, c.after), c.set) << "case " << (&c - cases);
    wchar_t now[32] = {};
    GetWindowTextW(label, now, 32);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(now)), std::u16string(c.after));
    // Nothing is left to paint when the text was kept.
    if (!c.set) EXPECT_FALSE(GetUpdateRect(label, nullptr, FALSE));
    DestroyWindow(top);
  }
}

TEST(ToolkitUtilities, WaitCursorPutsTheCursorBack) {
  // Shared system cursors have the same handle at each load, so handles can be compared and need
  // no cleanup.
  HCURSOR arrow = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  HCURSOR wait = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_WAIT));
  SetCursor(arrow);
  {
    Window::cWaitCursor scope;
    EXPECT_EQ(scope.cursor, arrow);
    EXPECT_EQ(GetCursor(), wait);
  }
  EXPECT_EQ(GetCursor(), arrow);
}

TEST(ToolkitUtilities, WallpaperFallsBackToTheSystemParameter) {
  EXPECT_FALSE(Window::SetDesktopWallpaper(nullptr, 2));
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  // A 2 x 2 24-bit bitmap file.
  wchar_t folder[MAX_PATH];
  GetTempPathW(MAX_PATH, folder);
  const std::wstring path = std::wstring(folder) + L"mv_wallpaper_test.bmp";
  const std::uint8_t file[] = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 2, 0, 0, 0, 2, 0,
                               0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                               0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 0, 255, 255, 255, 255, 0, 0};
  HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  WriteFile(handle, file, sizeof(file), &written, nullptr);
  // The file was opened with share mode 0, so it has to be closed before other code can open it.
  CloseHandle(handle);
  EXPECT_TRUE(Window::SetDesktopWallpaper(reinterpret_cast<const char16_t*>(path.c_str()), 2));
  wchar_t current[MAX_PATH] = {};
  SystemParametersInfoW(SPI_GETDESKWALLPAPER, MAX_PATH, current, 0);
  EXPECT_EQ(std::wstring(current), path);
  DeleteFileW(path.c_str());
  CoUninitialize();
}
