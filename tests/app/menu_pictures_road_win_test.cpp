// The menu bar's pictures as the screen shows them on the home window: a pop-up's item
// pictures stand clear of their texts, and the greyed close button of the maximised home
// window is drawn as a button (a frame and a cross over the bar), not a grey square. With
// a picture open in Korean, the longest item of a menu, one without a picture, shows whole.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/screen_program_win.h"
#include "app/test_program_win.h"
#include "foundation/scratch_folder.h"
#include "foundation/utf.h"

namespace {

using namespace ScreenProgram;

bool Unlike(std::uint32_t a, std::uint32_t b, int tolerance) {
  for (int shift : {0, 8, 16})
    if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return true;
  return false;
}

void Keep(const cShot& shot, const wchar_t* name) {
  const std::wstring shots = ScreenCheck::ShotFolder();
  CreateDirectoryW(shots.substr(0, shots.find_last_of(L'\\')).c_str(), nullptr);
  CreateDirectoryW(shots.c_str(), nullptr);
  SaveShot(shot, (shots + L"\\" + name + L".bmp").c_str());
}

struct cHomeRun {
  cScratchFolder folder;
  PROCESS_INFORMATION process{};
  bool started = false;
  HWND main = nullptr;

  bool Start() {
    if (!TestProgram::CopyProgram(folder)) return false;
    started = TestProgram::Start(folder, "idle\npump\nwhere\n", u"", process);
    if (!started || !WaitForWhere(process, folder).complete) return false;
    main = TopWindow(process.dwProcessId, L"MorlavenPro");
    return main != nullptr;
  }
  ~cHomeRun() {
    if (started) TestProgram::WaitForEnd(process, 0);
  }
};

}  // namespace

// File opened with Alt+F: over the rows of the items (the highlighted one and the
// separators left out), the columns of the pictures and those of the texts are parted by
// columns of the menu's colour alone.
TEST(MenuPicturesRoad, ItemPicturesStandClearOfTheirTexts) {
  cHomeRun run;
  ASSERT_TRUE(run.Start());
  const RECT frame = ScreenRectOf(run.main);
  // The caption takes the click, so that the keys go to the program.
  Click((frame.left + frame.right) / 2, frame.top + 8, 500);
  KeyEvent(VK_MENU, true);
  Key('F', false, 50);
  KeyEvent(VK_MENU, false);
  Sleep(800);
  HWND popup = TopWindow(run.process.dwProcessId, L"#32768");
  ASSERT_TRUE(popup) << "Alt+F opened no menu";
  const RECT r = ScreenRectOf(popup);
  const cShot shot = Grab(r);
  Key(VK_ESCAPE, false, 200);
  Key(VK_ESCAPE, false, 200);
  Keep(shot, L"file-menu-pictures");
  const int width = shot.Width(), height = shot.Height();
  ASSERT_GT(width, 40);
  // The menu's colour: the one just inside its right edge, half way down.
  const std::uint32_t back = shot.At(r.right - 4, r.top + height / 2);
  std::vector<int> ink(std::size_t(width), 0);
  for (int y = r.top + 2; y < r.bottom - 2; ++y) {
    int row = 0;
    for (int x = r.left + 2; x < r.right - 2; ++x) row += Unlike(shot.At(x, y), back, 40);
    if (row > width * 6 / 10) continue;  // a highlighted row or a separator
    for (int x = r.left + 2; x < r.right - 2; ++x) ink[std::size_t(x - r.left)] += Unlike(shot.At(x, y), back, 40);
  }
  int first = 0;
  while (first < width && ink[std::size_t(first)] == 0) ++first;
  ASSERT_LT(first, width / 2) << "no pictures in the menu";
  // Right of the pictures' first column: a run of two blank columns before the texts.
  int blankRun = 0, longest = 0;
  for (int x = first + 8; x < first + 30 && x < width; ++x) {
    blankRun = ink[std::size_t(x)] == 0 ? blankRun + 1 : 0;
    longest = std::max(longest, blankRun);
  }
  EXPECT_GE(longest, 2) << "the pictures touch their texts";
}

// The Window menu opened with Alt+W and its second item highlighted with the Down key:
// on the highlighted row the item's picture shows over the highlight, as it does on the
// other rows, not inverted into a dark box.
TEST(MenuPicturesRoad, TheHighlightedItemsPictureIsNotInverted) {
  cHomeRun run;
  ASSERT_TRUE(run.Start());
  const RECT frame = ScreenRectOf(run.main);
  Click((frame.left + frame.right) / 2, frame.top + 8, 500);
  KeyEvent(VK_MENU, true);
  Key('W', false, 50);
  KeyEvent(VK_MENU, false);
  Sleep(600);
  Key(VK_DOWN, false, 600);
  HWND popup = TopWindow(run.process.dwProcessId, L"#32768");
  ASSERT_TRUE(popup) << "Alt+W opened no menu";
  const RECT r = ScreenRectOf(popup);
  const cShot shot = Grab(r);
  Key(VK_ESCAPE, false, 200);
  Key(VK_ESCAPE, false, 200);
  Keep(shot, L"window-menu-highlight");
  const int width = shot.Width();
  ASSERT_GT(width, 60);
  const std::uint32_t highlight = GetSysColor(COLOR_HIGHLIGHT);
  const std::uint32_t wanted = (GetRValue(highlight) << 16) | (GetGValue(highlight) << 8) | GetBValue(highlight);
  // The highlighted rows: most of their pixels are the highlight colour.
  int rows = 0, dark = 0, inked = 0;
  for (int y = r.top + 1; y < r.bottom - 1; ++y) {
    int lit = 0;
    for (int x = r.left + 2; x < r.right - 2; ++x) lit += !Unlike(shot.At(x, y), wanted, 24);
    if (lit < (width - 4) / 2) continue;
    ++rows;
    // The picture's place: the row's first 40 columns, left of the text.
    for (int x = r.left + 2; x < r.left + 42; ++x) {
      const std::uint32_t c = shot.At(x, y);
      dark += ((c >> 16) & 0xFF) < 70 && ((c >> 8) & 0xFF) < 70 && (c & 0xFF) < 70;
      inked += Unlike(c, wanted, 24);
    }
  }
  ASSERT_GE(rows, 8) << "no highlighted row";
  EXPECT_GT(inked, 20) << "the highlighted row shows no picture";
  EXPECT_LT(dark, rows * 40 / 5) << "the highlighted row's picture is a dark box: " << dark << " dark pixels in "
                                 << rows << " rows";
}

// The home window cannot be closed: the close button at the bar's end is greyed. Inside
// its frame the bar's colour shows, with a cross; a square filled grey is no button.
TEST(MenuPicturesRoad, TheHomeWindowsGreyedCloseButtonIsAButton) {
  cHomeRun run;
  ASSERT_TRUE(run.Start());
  const RECT client = ClientScreenRectOf(run.main);
  const int barHeight = GetSystemMetrics(SM_CYMENU);
  // The bar's last 40 pixels, and its colour between Help and the buttons.
  const RECT end{client.right - 40, client.top - barHeight, client.right, client.top};
  const cShot shot = Grab(RECT{client.right - 120, end.top, client.right, end.bottom});
  Keep(shot, L"greyed-close");
  const std::uint32_t back = shot.At(client.right - 110, end.top + barHeight / 2);
  // The close button: the bounding box of the ink right of the restore button's gap.
  int left = end.right, top = end.bottom, right = end.left, bottom = end.top;
  int column = end.right - 1;
  while (column > end.left) {  // the rightmost run of columns holding ink
    bool any = false;
    for (int y = end.top; y < end.bottom && !any; ++y) any = Unlike(shot.At(column, y), back, 12);
    if (any) break;
    --column;
  }
  for (int x = column; x > end.left; --x) {
    bool any = false;
    for (int y = end.top; y < end.bottom; ++y)
      if (Unlike(shot.At(x, y), back, 12)) {
        any = true;
        top = std::min(top, int(y));
        bottom = std::max(bottom, int(y) + 1);
      }
    if (!any) break;
    left = x;
    right = std::max(right, x + 1);
  }
  ASSERT_GT(right - left, 6) << "no close button at the bar's end";
  ASSERT_GT(bottom - top, 6);
  int barColoured = 0;
  for (int y = top + 1; y < bottom - 1; ++y)
    for (int x = left + 1; x < right - 1; ++x) barColoured += !Unlike(shot.At(x, y), back, 12);
  const int inside = (right - left - 2) * (bottom - top - 2);
  EXPECT_GT(barColoured, inside * 3 / 10) << "the close button is a filled square: " << barColoured << " of "
                                          << inside << " pixels show the bar";
  EXPECT_LT(barColoured, inside * 95 / 100) << "the close button shows no cross";
}

// Object > Style opened by its keys with a picture open in Korean: its last item, "Merge
// Scene Styles" (장면 스타일 합치기(E)), has no picture and is the menu's longest text. The
// ink of its row spans the whole text as the menu font draws it; the menu used to cut its
// end, "E)", off at the edge.
TEST(MenuPicturesRoad, TheLongestItemWithoutAPictureShowsWhole) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  const std::u16string photo = TestProgram::SavePhoto(folder, "photo.png", 320, 240);
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(TestProgram::Start(folder, "idle\npump\nopen " + Utf16ToUtf8(photo) + "\nsettle\npump\nwhere\n", u"",
                                 process, false, L"/language:Korean"));
  const cProgramEnd end{process};
  ASSERT_TRUE(WaitForWhere(process, folder).complete);
  HWND main = TopWindow(process.dwProcessId, L"MorlavenPro");
  ASSERT_TRUE(main);
  const RECT frame = ScreenRectOf(main);
  Click((frame.left + frame.right) / 2, frame.top + 8, 500);
  // Alt+O opens 개체(&O), S its 스타일(&S) sub-menu.
  KeyEvent(VK_MENU, true);
  Key('O', false, 50);
  KeyEvent(VK_MENU, false);
  Sleep(700);
  Key('S', false, 800);
  // The sub-menu: the pop-up that opened last stands furthest right.
  struct cPopups {
    DWORD process;
    std::vector<HWND> found;
  } popups{process.dwProcessId, {}};
  EnumWindows(
      [](HWND window, LPARAM data) {
        auto* p = reinterpret_cast<cPopups*>(data);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        wchar_t name[16] = {};
        GetClassNameW(window, name, 16);
        if (owner == p->process && IsWindowVisible(window) && lstrcmpW(name, L"#32768") == 0) p->found.push_back(window);
        return TRUE;
      },
      LPARAM(&popups));
  ASSERT_EQ(popups.found.size(), 2u) << "Alt+O, S did not open the Style sub-menu";
  HWND sub = popups.found[0];
  for (HWND popup : popups.found)
    if (ScreenRectOf(popup).left > ScreenRectOf(sub).left) sub = popup;
  const RECT r = ScreenRectOf(sub);
  const cShot shot = Grab(r);
  Key(VK_ESCAPE, false, 200);
  Key(VK_ESCAPE, false, 200);
  Key(VK_ESCAPE, false, 200);
  Keep(shot, L"style-menu-last-item");
  const std::uint32_t back = shot.At(r.right - 4, r.top + shot.Height() / 2);
  // The last row holding ink, and its ink's left and right ends.
  int bottom = r.bottom - 3;
  const auto rowInk = [&](int y) {
    for (int x = r.left + 2; x < r.right - 2; ++x)
      if (Unlike(shot.At(x, y), back, 40)) return true;
    return false;
  };
  while (bottom > r.top && !rowInk(bottom)) --bottom;
  int top = bottom;
  while (top > r.top && rowInk(top - 1)) --top;
  ASSERT_GT(bottom - top, 4) << "no text on the menu's last row";
  int left = r.right, right = r.left;
  for (int y = top; y <= bottom; ++y)
    for (int x = r.left + 2; x < r.right - 2; ++x)
      if (Unlike(shot.At(x, y), back, 40)) {
        left = std::min(left, x);
        right = std::max(right, x + 1);
      }
  // The text's ink as the system's menu font draws it, black on white.
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
  HFONT font = CreateFontIndirectW(&metrics.lfMenuFont);
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 400, 40);
  ReleaseDC(nullptr, screen);
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  HGDIOBJ oldFont = SelectObject(dc, font);
  RECT page{0, 0, 400, 40};
  FillRect(dc, &page, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkMode(dc, TRANSPARENT);
  const wchar_t text[] = L"\xC7A5\xBA74 \xC2A4\xD0C0\xC77C \xD569\xCE58\xAE30(E)";  // 장면 스타일 합치기(E)
  TextOutW(dc, 10, 5, text, int(wcslen(text)));
  int inkLeft = 400, inkRight = 0;
  for (int x = 0; x < 400; ++x)
    for (int y = 0; y < 40; ++y)
      if (GetRValue(GetPixel(dc, x, y)) < 128) {  // half covered, as the row's ink is counted
        inkLeft = std::min(inkLeft, x);
        inkRight = std::max(inkRight, x + 1);
      }
  SelectObject(dc, oldFont);
  SelectObject(dc, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(dc);
  DeleteObject(font);
  ASSERT_GT(inkRight - inkLeft, 40);
  EXPECT_GE(right - left, inkRight - inkLeft - 1) << "the last item's text is cut: its ink spans " << right - left
                                                  << " pixels of the text's " << inkRight - inkLeft;
  EXPECT_LE(right, r.right - 4) << "the last item's text runs into the menu's edge";
}
