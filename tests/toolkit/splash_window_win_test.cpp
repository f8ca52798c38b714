/*
 * Drives real splash, colour tip and rename-box windows and checks what Windows then reports:
 * position, layered alpha, pixels, visibility. The tests first call Start, which points the shared
 * application object at a module and starts the toolkit with the fixture's skin; TearDown sets
 * back the skin that Start found and pumps messages. Splash timers are not waited for: the tests
 * call OnTimer themselves, with 100 for the end of the display time and 101 for one fade step.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "foundation/application.h"
#include "test_skin_win.h"
#include "toolkit/core/edit_box.h"
#include "toolkit/core/window_toolkit_win.h"
#include "toolkit/frames/splash_window.h"

using Window::cColorTip;
using Window::cPopupNameEditBox;
using Window::cSplashWindow;
using Window::cWindow;

namespace {

// The toolkit started over an application whose resources come from a given module:
// the test program (which carries bitmap 1299) or one without it.
class SplashTest : public ::testing::Test {
 protected:
  static Application::cWinApp& App() {
    // Built at the first call and shared by the tests in this process, so a module attached by one
    // test stays until another Start replaces it.
    static Application::cWinApp app;
    return app;
  }
  void Start(HMODULE module) {
    previous = Skin::GetCurrentSkin();
    App().GetExecutableModule().Attach(reinterpret_cast<Application::ModuleHandle>(module), false);
    Window::InitWindowToolkit(App(), &skin, nullptr, 133);
  }
  void TearDown() override {
    // Runs before the fixture's members are destroyed, so the test skin still exists while the
    // current skin is switched.
    Skin::SetCurrentSkin(previous);
    TestSkin::PumpMessages();
  }
  static int Alpha(HWND window) {
    BYTE alpha = 0;
    DWORD flags = 0;
    // A window without the layered style has no alpha to read and counts as opaque.
    if (!(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_LAYERED)) return 255;
    GetLayeredWindowAttributes(window, nullptr, &alpha, &flags);
    return alpha;
  }

  TestSkin::cTestSkin skin;
  Skin::cSkin* previous = nullptr;
};

}  // namespace

TEST_F(SplashTest, OpaqueThenFadesInTenMillisecondStepsThenGoes) {
  Start(GetModuleHandleW(nullptr));
  // Allocated with new and not deleted here: the last fade step ends the object's life, so
  // afterwards only the saved handle may be used.
  auto* splash = new cSplashWindow;
  ASSERT_TRUE(splash->Create(nullptr));
  HWND window = splash->GetHandle();
  RECT rect;
  GetWindowRect(window, &rect);
  EXPECT_EQ(rect.right - rect.left, 460);  // the splash art (scripts/make_splash_art.py) is 460 x 240
  // Centred on the primary screen: at 1920 x 1080 the left is 730 and the top 420.
  EXPECT_EQ(rect.left, (GetSystemMetrics(SM_CXSCREEN) - 460) / 2);
  EXPECT_EQ(rect.top, (GetSystemMetrics(SM_CYSCREEN) - 240) / 2);
  EXPECT_EQ(Alpha(window), 255);
  // The display timer (100) ends the 1700 ms; the fade steps follow (timer slot called directly).
  splash->OnTimer(100, 0);
  EXPECT_EQ(Alpha(window), 255);
  std::vector<int> alphas;
  for (int step = 1; step < 30; ++step) {
    splash->OnTimer(101, 0);
    alphas.push_back(Alpha(window));
  }
  ASSERT_EQ(alphas.size(), 29u);
  // Multiplying before dividing keeps the precision: step 1 gives 290 * 255 / 300 = 246, step 29
  // gives 10 * 255 / 300 = 8.
  for (int step = 1; step < 30; ++step) EXPECT_EQ(alphas[step - 1], (300 - 10 * step) * 255 / 300) << step;
  EXPECT_EQ(alphas.front(), 246);
  EXPECT_EQ(alphas.back(), 8);
  splash->OnTimer(101, 0);  // 300 ms: the window goes and the object deletes itself
  EXPECT_FALSE(IsWindow(window));
}

TEST_F(SplashTest, NoFadeTimeDestroysAtTheFirstTimer) {
  Start(GetModuleHandleW(nullptr));
  auto* splash = new cSplashWindow;
  ASSERT_TRUE(splash->Create(nullptr));
  HWND window = splash->GetHandle();
  splash->SetTimes(2000, 0);
  // With a fade time of 0 the same timer that leaves a fading splash at 255 destroys the window at
  // once.
  splash->OnTimer(100, 0);
  EXPECT_FALSE(IsWindow(window));
}

TEST_F(SplashTest, WithoutTheBitmapNothingIsShown) {
  Start(GetModuleHandleW(L"kernel32.dll"));
  cSplashWindow splash;
  EXPECT_FALSE(splash.Create(nullptr));
  EXPECT_EQ(splash.GetHandle(), nullptr);
  // The application object outlives this test, so the program's own module is attached again.
  Start(GetModuleHandleW(nullptr));
}

namespace {

// A splash whose window creation fails after WM_NCCREATE: the system then sends
// WM_NCDESTROY before Create returns.
class cFailingSplash : public cSplashWindow {
 public:
  // A WM_CREATE result of -1 makes Windows destroy the new window and return a null handle.
  Window::LResult OnCreate(tagCREATESTRUCTW*) override { return -1; }
};

}  // namespace

TEST_F(SplashTest, AFailedCreationLeavesTheObjectToTheCaller) {
  Start(GetModuleHandleW(nullptr));
  // On the stack: a splash that deleted itself here would free memory it does not own.
  cFailingSplash splash;
  EXPECT_FALSE(splash.Create(nullptr));
  EXPECT_EQ(splash.GetHandle(), nullptr);
  EXPECT_FALSE(splash.GetAutoDelete());
}

TEST_F(SplashTest, ColourTipFillsItsColour) {
  Start(GetModuleHandleW(nullptr));
  cColorTip tip;
  tip.color = 0xFF3366CC;
  ASSERT_TRUE(tip.Create(0, u"", WS_POPUP | WS_VISIBLE, cRect(10, 10, 40, 30), nullptr, 0, nullptr));
  SetForegroundWindow(tip.GetHandle());
  // RDW_UPDATENOW paints before the call returns, so the pixels read next are the tip's.
  RedrawWindow(tip.GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  TestSkin::cClientPixels pixels(tip.GetHandle());
  EXPECT_EQ(pixels.At(0, 0), 0x3366CCu);
  // The window is 30 x 20, so this is its last pixel.
  EXPECT_EQ(pixels.At(29, 19), 0x3366CCu);
  tip.Destroy();
}

TEST_F(SplashTest, RenameBoxEndsWithEnterEscOrFocusLoss) {
  Start(GetModuleHandleW(nullptr));
  cWindow owner;
  ASSERT_TRUE(owner.Create(0, u"", WS_POPUP | WS_VISIBLE, cRect(0, 0, 200, 100), nullptr, 0, nullptr));
  cPopupNameEditBox box;
  ASSERT_TRUE(box.CreateControl(0, u"Layer 1", WS_CHILD | WS_VISIBLE, cRect(5, 5, 100, 25), &owner, 7, true));
  struct Case {
    const char* name;
    UINT key;
    bool cancelled;
  } cases[] = {{"escape", VK_ESCAPE, true}, {"enter", VK_RETURN, false}, {"click elsewhere", 0, false}};
  for (const Case& c : cases) {
    ShowWindow(box.GetHandle(), SW_SHOW);
    SetFocus(box.GetHandle());
    // The same box serves each case, so after "escape" this also proves that the flag was cleared
    // again.
    EXPECT_FALSE(box.cancelled) << c.name;
    if (c.key) {
      SendMessageW(box.GetHandle(), WM_KEYDOWN, c.key, 0);
    } else {
      SetFocus(owner.GetHandle());
    }
    EXPECT_FALSE(IsWindowVisible(box.GetHandle())) << c.name;
    EXPECT_EQ(box.cancelled, c.cancelled) << c.name;
    // SetFocus on a window that already has the focus sends no message; parking it on the owner
    // makes the next round a real change.
    SetFocus(owner.GetHandle());
  }
  // Other keys reach the edit control.
  ShowWindow(box.GetHandle(), SW_SHOW);
  SetFocus(box.GetHandle());
  // SendMessageW skips TranslateMessage, so a key-down would produce no character; WM_CHAR is sent
  // directly.
  SendMessageW(box.GetHandle(), WM_CHAR, 'x', 0);
  wchar_t text[32] = {};
  GetWindowTextW(box.GetHandle(), text, 32);
  EXPECT_NE(std::wstring(text).find(L'x'), std::wstring::npos);
  box.Destroy();
  owner.Destroy();
}
