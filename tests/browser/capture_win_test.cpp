// Screen capture on the real screen under Wine: the box over a painted window, the
// Alt+Print Screen road, the modes through the monitor and window seams, the close box.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "browser/capture/capture_box_win.h"
#include "browser/capture/capture_dialog_win.h"
#include "browser/capture/capture_geometry.h"
#include "browser/capture/capture_hooks.h"
#include "fileformats/pictures/picture_file.h"
#include "foundation/path.h"
#include "settings/program_settings.h"
#include "tests/foundation/scratch_folder.h"

namespace {

void Pump(DWORD ms) {
  const DWORD end = GetTickCount() + ms;
  do {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&m);
      DispatchMessageW(&m);
    }
    Sleep(5);
  } while (GetTickCount() < end);
}

COLORREF ScreenPixel(int x, int y) {
  HDC screen = GetDC(nullptr);
  const COLORREF c = GetPixel(screen, x, y);
  ReleaseDC(nullptr, screen);
  return c;
}

// A borderless window painting four known quadrants, and whatever else it is told.
class cPattern : public Window::cWindow {
 public:
  COLORREF colors[4] = {RGB(200, 30, 60), RGB(20, 160, 40), RGB(30, 60, 210), RGB(240, 220, 10)};
  bool OnEraseBackground(GDI::cDC*) override { return true; }
  bool OnPaint() override {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(m_handle, &paint);
    RECT c{};
    GetClientRect(m_handle, &c);
    const int mx = c.right / 2, my = c.bottom / 2;
    const RECT parts[4] = {{0, 0, mx, my}, {mx, 0, c.right, my}, {0, my, mx, c.bottom}, {mx, my, c.right, c.bottom}};
    for (int i = 0; i < 4; ++i) {
      HBRUSH b = CreateSolidBrush(colors[i]);
      FillRect(dc, &parts[i], b);
      DeleteObject(b);
    }
    EndPaint(m_handle, &paint);
    return true;
  }
  bool Make(const cRect& r, HWND owner = nullptr, DWORD exStyle = 0) {
    Window::cWindow::RegisterClass();
    if (!Create(exStyle, u"", WS_POPUP | WS_VISIBLE, r, owner, 0, nullptr)) return false;
    // Under Wine the first paint can come before the window is on the screen.
    Pump(60);
    RedrawWindow(m_handle, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW);
    return true;
  }
  // The quadrant colour of a picture point of this window's size.
  COLORREF At(int x, int y, int w, int h) const { return colors[(y >= h / 2 ? 2 : 0) + (x >= w / 2 ? 1 : 0)]; }
};

// The window the capture dialog lives in; notes a posted close.
class cHost : public Window::cWindow {
 public:
  int closes = 0;
  void OnClose() override { ++closes; }
};

COLORREF PixelOf(const Painter::cPicture& p, int x, int y) {
  // An opaque capture comes back as 24 bits, three bytes a pixel.
  const std::uint8_t* px = p.Row(y) + std::ptrdiff_t(x) * Painter::FormatBytesPerPixel(p.format);
  return RGB(px[2], px[1], px[0]);
}

class CaptureWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    settings.saveFilePath = Container::cWideString(folder.Folder().c_str());
    settings.saveFileFormat = u"png";
    settings.checkedAssociatedProgram = true;
    cCaptureProgramHooks& p = CaptureProgramHooks();
    p.settings = [this] { return &settings; };
    p.mainWindow = [this]() -> HWND__* { return host.GetHandle(); };
    p.loadDocument = [this](const Container::cWideString& path) {
      loaded.emplace_back(path.View());
      return true;
    };
    p.setStatusText = nullptr;
    ResetCaptureSystemHooks();
    // Shorter than the program's wait, long enough for hidden windows to leave the screen.
    CaptureSystemHooks().sleep = [](std::uint32_t) { CaptureSettleWait(150); };
    SetCursorPos(1270, 790);
    Window::cWindow::RegisterClass();
    ASSERT_TRUE(host.Create(0, u"host", WS_POPUP | WS_VISIBLE, cRect(900, 500, 1180, 700), nullptr, 0, nullptr));
    ASSERT_TRUE(dialog.CreateModeless(cCaptureDialog::kTemplateId, host.GetHandle()));
    ASSERT_TRUE(box.CreateBox());
    box.SetOwnerDialog(&dialog);
    dialog.SetBox(&box);
    SetWindowPos(box.GetHandle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ShowWindow(dialog.GetHandle(), SW_SHOWNA);
    Pump(50);
  }
  void TearDown() override {
    if (box.GetHandle()) DestroyWindow(box.GetHandle());
    if (dialog.GetHandle()) DestroyWindow(dialog.GetHandle());
    if (host.GetHandle()) DestroyWindow(host.GetHandle());
    CaptureProgramHooks() = cCaptureProgramHooks{};
    ResetCaptureSystemHooks();
  }
  // Confirmed saving with a dialog double that notes each picture and saves none.
  void NoteInsteadOfSaving() {
    settings.confirmSaving = true;
    dialog.GetActions().Hooks().askSavePath = [this](Container::cWideString&, unsigned) { return false; };
    dialog.GetActions().Hooks().copyToClipboard = [this](const Painter::cPicture& p) {
      Painter::cPicture copy;
      copy.CreateCopy(p);
      pictures.push_back(std::move(copy));
      return true;
    };
  }
  bool Key(WPARAM key) {
    MSG m{};
    m.hwnd = dialog.GetHandle();
    m.message = WM_KEYDOWN;
    m.wParam = key;
    return dialog.PreTranslateMessage(&m);
  }
  // Waits, pumping, for the saver's file to reach the editor double.
  bool WaitForLoaded(std::size_t count) {
    for (int i = 0; i < 400 && loaded.size() < count; ++i) Pump(10);
    return loaded.size() >= count;
  }

  cScratchFolder folder;
  cCaptureSettings settings;
  std::vector<std::u16string> loaded;
  std::vector<Painter::cPicture> pictures;
  cHost host;
  cCaptureDialog dialog;
  cCaptureBoxWindow box;
};

TEST_F(CaptureWindows, TheBoxShowsTheScreenThroughItsMarginMovesAndCapturesInside) {
  cPattern under;
  ASSERT_TRUE(under.Make(cRect(100, 100, 500, 400)));
  Pump(100);
  ASSERT_TRUE(dialog.OnCommand(4022, 1, nullptr));  // R
  EXPECT_TRUE(IsWindowVisible(box.GetHandle()));
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog.GetHandle(), 4022)));
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog.GetHandle(), 4017)));
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog.GetHandle(), 4038)));
  EXPECT_EQ(dialog.GetActions().GetLastStatus(), 45741);
  // The colour key and the handles' and move area's alphas, as the system keeps them.
  COLORREF key = 0;
  BYTE alpha = 0;
  DWORD flags = 0;
  ASSERT_TRUE(GetLayeredWindowAttributes(box.GetHandle(), &key, &alpha, &flags));
  EXPECT_EQ(key, RGB(0, 255, 0));
  EXPECT_TRUE(flags & LWA_COLORKEY);
  ASSERT_TRUE(GetLayeredWindowAttributes(box.GetSizeHandle(3).GetHandle(), &key, &alpha, &flags));
  EXPECT_EQ(alpha, 128);
  ASSERT_TRUE(GetLayeredWindowAttributes(box.GetMoveArea().GetHandle(), &key, &alpha, &flags));
  EXPECT_EQ(alpha, 100);

  box.MoveBoxTo(cRect(150, 150, 350, 300));
  Pump(150);
  EXPECT_EQ(ScreenPixel(152, 200), RGB(107, 173, 246));  // the margin
  EXPECT_EQ(ScreenPixel(200, 200), under.colors[0]);      // seen through the inside
  EXPECT_EQ(ScreenPixel(340, 280), under.colors[3]);

  // A press in the left margin (zone 0) sizes the left edge; the right edge stays.
  HWND boxWindow = box.GetHandle();
  SendMessageW(boxWindow, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 75));
  SendMessageW(boxWindow, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(std::uint16_t(-17), 75));
  SendMessageW(boxWindow, WM_LBUTTONUP, 0, MAKELPARAM(std::uint16_t(-17), 75));
  const cRect sized = box.GetWindowRect();
  EXPECT_LT(sized.left, 150);
  EXPECT_EQ(sized.top, 150);
  EXPECT_EQ(sized.right, 350);
  EXPECT_EQ(sized.bottom, 300);
  box.MoveBoxTo(cRect(150, 150, 350, 300));
  Pump(50);

  ASSERT_TRUE(Key(VK_RIGHT));
  ASSERT_TRUE(Key(VK_DOWN));
  cRect r = box.GetWindowRect();
  EXPECT_EQ(r.left, 151);
  EXPECT_EQ(r.top, 151);
  EXPECT_EQ(r.right, 351);
  EXPECT_EQ(dialog.GetActions().GetLastStatus(), 45742);

  ASSERT_TRUE(Key(VK_RETURN));
  EXPECT_FALSE(IsWindowVisible(box.GetHandle()));
  EXPECT_TRUE(IsWindowVisible(host.GetHandle()));  // the main window is back
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog.GetHandle(), 4022)));
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIB));
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIBV5));
  ASSERT_TRUE(WaitForLoaded(1));
  Painter::cPicture saved;
  PictureFile::cPictureFileFactory factory;
  ASSERT_TRUE(factory.LoadPicture(saved, loaded[0].c_str()));
  // Inside the margin: 200 - 16 by 150 - 16, from 159,159.
  ASSERT_EQ(saved.width, 184);
  ASSERT_EQ(saved.height, 134);
  for (int y = 0; y < saved.height; y += 7)
    for (int x = 0; x < saved.width; x += 7)
      ASSERT_EQ(PixelOf(saved, x, y), under.At(159 + x - 100, 159 + y - 100, 400, 300)) << x << "," << y;
  EXPECT_EQ(dialog.GetActions().GetLastStatus(), 45745);
}

TEST_F(CaptureWindows, EscCancelsTheBoxAndTheCloseBoxClosesTheTabNotTheProgram) {
  ASSERT_TRUE(dialog.OnCommand(4022, 1, nullptr));
  ASSERT_TRUE(IsWindowVisible(box.GetHandle()));
  ASSERT_TRUE(Key(VK_ESCAPE));
  EXPECT_FALSE(IsWindowVisible(box.GetHandle()));
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog.GetHandle(), 4038)));
  // A click on Capture without the box does nothing.
  NoteInsteadOfSaving();
  EXPECT_TRUE(dialog.OnCommand(4017, 1, nullptr));
  EXPECT_TRUE(pictures.empty());

  SendMessageW(dialog.GetHandle(), WM_CLOSE, 0, 0);
  Pump(50);
  EXPECT_EQ(host.closes, 1);
  MSG quit;
  EXPECT_FALSE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  SendMessageW(dialog.GetHandle(), WM_SYSCOMMAND, SC_CLOSE, 0);
  Pump(50);
  EXPECT_EQ(host.closes, 2);
  EXPECT_FALSE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

TEST_F(CaptureWindows, AltPrintScreenSavesTheRootWindowUnderThePointer) {
  cPattern top, owned;
  ASSERT_TRUE(top.Make(cRect(300, 120, 420, 210)));
  // A dialog-like pop-up owned by the first: its own rectangle, not its owner's.
  owned.colors[0] = owned.colors[1] = owned.colors[2] = owned.colors[3] = RGB(90, 10, 150);
  owned.colors[3] = RGB(10, 200, 200);
  ASSERT_TRUE(owned.Make(cRect(600, 300, 680, 360), top.GetHandle()));
  // A child control inside the first climbs to it.
  Window::cWindow child;
  ASSERT_TRUE(child.Create(0, u"", WS_CHILD | WS_VISIBLE, cRect(10, 10, 40, 30), top.GetHandle(), 7, nullptr));
  Pump(150);
  struct {
    cPoint at;
    cPattern* expected;
    cRect rect;
  } cases[] = {{{315, 125}, &top, {300, 120, 420, 210}}, {{650, 340}, &owned, {600, 300, 680, 360}}};
  for (const auto& c : cases) {
    const std::size_t before = loaded.size();
    CaptureSystemHooks().cursorPos = [c](cPoint& p) {
      p = c.at;
      return true;
    };
    dialog.OnRawKey(WM_SYSKEYDOWN, VK_MENU);
    dialog.OnRawKey(WM_SYSKEYDOWN, VK_SNAPSHOT);
    dialog.OnRawKey(WM_SYSKEYUP, VK_SNAPSHOT);
    dialog.OnRawKey(WM_SYSKEYUP, VK_MENU);
    ASSERT_TRUE(WaitForLoaded(before + 1));
    Painter::cPicture saved;
    PictureFile::cPictureFileFactory factory;
    ASSERT_TRUE(factory.LoadPicture(saved, loaded[before].c_str()));
    const int w = c.rect.right - c.rect.left, h = c.rect.bottom - c.rect.top;
    ASSERT_EQ(saved.width, w);
    ASSERT_EQ(saved.height, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        if (c.expected == &top && x >= 10 && x < 40 && y >= 10 && y < 30) continue;  // the child control
        ASSERT_EQ(PixelOf(saved, x, y), c.expected->At(x, y, w, h)) << x << "," << y;
      }
  }
}

TEST_F(CaptureWindows, ModesThroughTheSeams) {
  NoteInsteadOfSaving();
  cCaptureSystemHooks& system = CaptureSystemHooks();
  system.monitors = [] { return std::vector<cRect>{{0, 0, 200, 150}, {200, 0, 300, 100}}; };
  // Two monitors: two pictures in the system's order; Print Screen held gives one capture.
  dialog.OnRawKey(WM_KEYDOWN, VK_SNAPSHOT);
  dialog.OnRawKey(WM_KEYDOWN, VK_SNAPSHOT);
  dialog.OnRawKey(WM_KEYDOWN, VK_SNAPSHOT);
  dialog.OnRawKey(WM_KEYUP, VK_SNAPSHOT);
  ASSERT_EQ(pictures.size(), 1u);  // the clipboard takes the last one
  EXPECT_EQ(pictures[0].width, 100);
  std::vector<int> widths;
  dialog.GetActions().Hooks().askSavePath = [&](Container::cWideString&, unsigned) { return false; };
  dialog.GetActions().Hooks().savePicture = nullptr;
  settings.confirmSaving = true;
  int asked = 0;
  dialog.GetActions().Hooks().askSavePath = [&](Container::cWideString&, unsigned) {
    ++asked;
    return false;
  };
  dialog.OnCommand(4024, 1, nullptr);  // F
  EXPECT_EQ(asked, 2);

  // A pick click before any tick: no picture, the main window returns.
  cPattern target;
  ASSERT_TRUE(target.Make(cRect(500, 100, 560, 140)));
  Pump(100);
  pictures.clear();
  dialog.OnCommand(4023, 1, nullptr);  // W
  EXPECT_FALSE(IsWindowVisible(host.GetHandle()));
  EXPECT_EQ(dialog.GetMode(), cCaptureDialog::Mode::WindowPick);
  dialog.CapturePickedWindow();
  EXPECT_TRUE(pictures.empty());
  EXPECT_TRUE(IsWindowVisible(host.GetHandle()));
  EXPECT_EQ(dialog.GetMode(), cCaptureDialog::Mode::Idle);
  // With a tick over the window: its rectangle.
  system.cursorPos = [](cPoint& p) {
    p = cPoint{530, 120};
    return true;
  };
  system.windowAtPoint = [&](cPoint) -> HWND__* { return target.GetHandle(); };
  dialog.OnCommand(4023, 1, nullptr);
  dialog.TrackWindowUnderCursor();
  EXPECT_EQ(dialog.GetPickedWindow(), target.GetHandle());
  dialog.CapturePickedWindow();
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(pictures[0].width, 60);
  EXPECT_EQ(pictures[0].height, 40);
  EXPECT_EQ(PixelOf(pictures[0], 45, 30), target.colors[3]);
  // Esc ends a pick without a picture.
  dialog.OnCommand(4023, 1, nullptr);
  dialog.TrackWindowUnderCursor();
  ASSERT_TRUE(Key(VK_ESCAPE));
  EXPECT_EQ(pictures.size(), 1u);
  EXPECT_TRUE(IsWindowVisible(host.GetHandle()));
  EXPECT_EQ(dialog.GetMode(), cCaptureDialog::Mode::Idle);
}

// The pick with the system's own window finding: the window under the pointer is found
// beneath the pick's click window (which follows the pointer) and its mark, and where no
// window is, nothing is picked (not the whole desktop).
TEST_F(CaptureWindows, ThePickFindsTheWindowBeneathItsOwnWindowsAndNeverTheDesktop) {
  cPattern target;
  ASSERT_TRUE(target.Make(cRect(300, 200, 420, 290)));
  // A nearly invisible layered pop-up and a click-through one over the target's middle.
  cPattern faint, clickThrough;
  ASSERT_TRUE(faint.Make(cRect(350, 235, 370, 255), nullptr, WS_EX_LAYERED | WS_EX_TOPMOST));
  SetLayeredWindowAttributes(faint.GetHandle(), 0, 1, LWA_ALPHA);
  ASSERT_TRUE(clickThrough.Make(cRect(340, 225, 380, 265), nullptr, WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOPMOST));
  Pump(50);
  EXPECT_EQ(WindowBeneathPoint(cPoint{360, 245}), target.GetHandle());
  // Off every window: none, where WindowFromPoint answers the desktop.
  EXPECT_EQ(WindowBeneathPoint(cPoint{20, 780}), nullptr);

  DestroyWindow(faint.GetHandle());
  DestroyWindow(clickThrough.GetHandle());
  SetCursorPos(360, 245);
  ASSERT_TRUE(dialog.OnCommand(4023, 1, nullptr));
  // Two ticks: the second finds the click window centred on the pointer.
  dialog.TrackWindowUnderCursor();
  dialog.TrackWindowUnderCursor();
  EXPECT_EQ(dialog.GetPickedWindow(), target.GetHandle());
  HWND mark = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), [](HWND w, LPARAM out) {
    wchar_t text[32] = {};
    GetWindowTextW(w, text, 32);
    if (lstrcmpW(text, L"MarkWindow") == 0 && IsWindowVisible(w)) *reinterpret_cast<HWND*>(out) = w;
    return TRUE;
  }, LPARAM(&mark));
  ASSERT_NE(mark, nullptr);
  RECT marked{};
  GetWindowRect(mark, &marked);
  EXPECT_EQ(cRect(marked.left, marked.top, marked.right, marked.bottom), cRect(300, 200, 420, 290));
  SetCursorPos(20, 780);
  dialog.TrackWindowUnderCursor();
  dialog.TrackWindowUnderCursor();
  EXPECT_EQ(dialog.GetPickedWindow(), target.GetHandle());
  GetWindowRect(mark, &marked);
  EXPECT_EQ(cRect(marked.left, marked.top, marked.right, marked.bottom), cRect(300, 200, 420, 290));
  ASSERT_TRUE(Key(VK_ESCAPE));
  SetCursorPos(1270, 790);
}

TEST_F(CaptureWindows, TheFrozenScreenGivesUndimmedPixelsAndNothingForAnEmptyDrag) {
  NoteInsteadOfSaving();
  cPattern under;
  ASSERT_TRUE(under.Make(cRect(0, 0, 400, 300)));
  Pump(100);
  cCaptureSystemHooks& system = CaptureSystemHooks();
  system.monitors = [] { return std::vector<cRect>{{400, 0, 800, 300}, {0, 0, 400, 300}}; };
  system.cursorPos = [](cPoint& p) {
    p = cPoint{10, 10};
    return true;
  };
  auto send = [&](UINT message, int x, int y) {
    SendMessageW(dialog.GetOverlay().GetHandle(), message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON,
                 MAKELPARAM(x, y));
  };
  // A click without a drag, a drag of zero width, then Esc: no picture, each time back to idle.
  for (int round = 0; round < 3; ++round) {
    ASSERT_TRUE(dialog.OnCommand(4021, BN_CLICKED, &dialog));
    ASSERT_EQ(dialog.GetMode(), cCaptureDialog::Mode::Frozen) << round;
    ASSERT_TRUE(IsWindowVisible(dialog.GetOverlay().GetHandle()));
    if (round == 2) {
      SendMessageW(dialog.GetOverlay().GetHandle(), WM_KEYDOWN, VK_ESCAPE, 0);
    } else {
      send(WM_LBUTTONDOWN, 50, 50);
      if (round == 1) send(WM_MOUSEMOVE, 50, 90);
      send(WM_LBUTTONUP, 50, 90 * round + 50 * (1 - round));
    }
    EXPECT_EQ(dialog.GetMode(), cCaptureDialog::Mode::Idle) << round;
    EXPECT_FALSE(IsWindowVisible(dialog.GetOverlay().GetHandle())) << round;
    EXPECT_TRUE(IsWindowVisible(host.GetHandle())) << round;
  }
  EXPECT_TRUE(pictures.empty());
  // A real drag: the still's own pixels, not the lightened ones shown.
  ASSERT_TRUE(dialog.OnCommand(4021, BN_CLICKED, &dialog));
  const Painter::cPicture& dimmed = dialog.GetOverlay().GetDimmed();
  ASSERT_EQ(dimmed.width, 400);
  EXPECT_NE(PixelOf(dimmed, 10, 10), under.colors[0]);
  send(WM_LBUTTONDOWN, 180, 130);
  send(WM_MOUSEMOVE, 230, 170);
  send(WM_LBUTTONUP, 230, 170);
  ASSERT_EQ(pictures.size(), 1u);
  ASSERT_EQ(pictures[0].width, 50);
  ASSERT_EQ(pictures[0].height, 40);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 50; ++x)
      ASSERT_EQ(PixelOf(pictures[0], x, y), under.At(180 + x, 130 + y, 400, 300)) << x << "," << y;
  EXPECT_EQ(dialog.GetMode(), cCaptureDialog::Mode::Idle);
}

}  // namespace
