/*
 * Drives the application's start-up, message loop and message pump with real Windows messages on
 * the test thread. A scripted application posts messages from InitInstance and records what
 * PreTranslateMessage is shown, while a counting window records what is dispatched to it;
 * comparing the two lists shows which messages were held back. The queue belongs to the thread and
 * so is shared by the tests, which is why most drain it first.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/application.h"

namespace {

// An application whose start-up and pre-translation are scripted by the test.
class cScriptedApp : public Application::cWinApp {
 public:
  bool initResult = true;
  int initCalls = 0;
  int exitCalls = 0;
  // The default 0 matches only WM_NULL, so nothing these tests post is claimed unless a test sets
  // this.
  UINT swallowed = 0;  // message number PreTranslateMessage claims
  std::vector<UINT> preTranslated;
  std::function<void()> onInit;

  bool InitInstance(const char16_t*, int) override {
    ++initCalls;
    // Runs before the loop starts, so messages posted here are already queued when it reads its
    // first one.
    if (onInit) onInit();
    return initResult;
  }
  int ExitInstance() override {
    ++exitCalls;
    return 123;  // ignored by Run
  }
  bool PreTranslateMessage(tagMSG* message) override {
    preTranslated.push_back(message->message);
    // True means the message is dealt with and must not be dispatched.
    return message->message == swallowed;
  }
};

void DrainQueue() {
  MSG message;
  // PeekMessageW also takes out a WM_QUIT left by an earlier test, which would otherwise end the
  // next loop at once.
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
  }
}

// A window that counts what reaches its procedure.
struct CountingWindow {
  // The window procedure gets no object pointer, so the list is static; the constructor empties it
  // for each new window.
  static inline std::vector<UINT> received;
  HWND handle = nullptr;

  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Messages below WM_USER, such as those sent while the window is created and destroyed, are
    // not recorded.
    if (message >= WM_USER) received.push_back(message);
    return DefWindowProcW(window, message, wParam, lParam);
  }
  CountingWindow() {
    received.clear();
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = Proc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"MvLoopTestWindow";
    // From the second window on the class already exists and this call fails. The result is
    // ignored, because CreateWindowW finds the first registration.
    RegisterClassW(&windowClass);
    // A message-only parent keeps the window out of painting and broadcasts, so it receives little
    // beyond what a test posts.
    handle = CreateWindowW(L"MvLoopTestWindow", L"", 0, 0, 0, 10, 10, HWND_MESSAGE, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
  }
  ~CountingWindow() { DestroyWindow(handle); }
};

}  // namespace

TEST(MessageLoop, FailedStartRunsExitOnceAndGivesMinusOne) {
  DrainQueue();
  cScriptedApp app;
  app.initResult = false;
  // A failed InitInstance gives -1, not the 123 of ExitInstance, and the loop is never entered.
  EXPECT_EQ(app.Start(reinterpret_cast<Application::ModuleHandle>(GetModuleHandleW(nullptr)), u"", SW_HIDE), -1);
  EXPECT_EQ(app.initCalls, 1);
  EXPECT_EQ(app.exitCalls, 1);
  EXPECT_TRUE(app.preTranslated.empty());
}

TEST(MessageLoop, StartRecordsModulePathAndFolder) {
  cScriptedApp app;
  app.initResult = false;
  HINSTANCE instance = GetModuleHandleW(nullptr);
  app.Start(reinterpret_cast<Application::ModuleHandle>(instance), u"", SW_HIDE);
  EXPECT_EQ(app.GetInstanceHandle(), reinterpret_cast<Application::ModuleHandle>(instance));
  EXPECT_EQ(Application::g_instance, reinterpret_cast<Application::ModuleHandle>(instance));
  // The process's own module was not loaded by the application, so the wrapper must not claim it
  // as a library to free.
  EXPECT_FALSE(app.GetExecutableModule().OwnsLibrary());

  wchar_t expected[MAX_PATH];
  GetModuleFileNameW(nullptr, expected, MAX_PATH);
  std::u16string path(app.GetExecutablePath().c_str());
  // wchar_t and char16_t are both 16 bits wide on Windows, so the cast keeps the text as it is.
  EXPECT_EQ(path, std::u16string(reinterpret_cast<const char16_t*>(expected)));
  std::u16string folder(app.GetExecutableFolder().c_str());
  ASSERT_FALSE(folder.empty());
  EXPECT_NE(folder.back(), u'\\');
  // The folder is the path up to its last backslash, without it: for C:\x\t.exe it is C:\x.
  EXPECT_EQ(path.substr(0, folder.size() + 1), folder + u"\\");
}

TEST(MessageLoop, QuitCodeEndsLoopAndExitRunsAfter) {
  DrainQueue();
  cScriptedApp app;
  app.onInit = [] { PostQuitMessage(5); };
  EXPECT_EQ(app.Run(u"", SW_HIDE), 5);
  EXPECT_EQ(app.exitCalls, 1);
}

TEST(MessageLoop, LoopHandsEveryMessageToPreTranslateThenDispatches) {
  DrainQueue();
  CountingWindow window;
  ASSERT_NE(window.handle, nullptr);
  cScriptedApp app;
  app.swallowed = WM_USER + 1;
  app.onInit = [&] {
    PostMessageW(window.handle, WM_USER + 1, 0, 0);
    PostMessageW(window.handle, WM_USER + 2, 0, 0);
    // Posted to the thread, so it is ordered after the two above.
    PostThreadMessageW(GetCurrentThreadId(), WM_QUIT, 7, 0);
  };
  // The result is the wParam of WM_QUIT. WM_QUIT itself is not shown to PreTranslateMessage, and
  // the claimed WM_USER + 1 never reaches the window.
  EXPECT_EQ(app.Run(u"", SW_HIDE), 7);
  EXPECT_EQ(CountingWindow::received, (std::vector<UINT>{WM_USER + 2}));
  EXPECT_EQ(app.preTranslated, (std::vector<UINT>{WM_USER + 1, WM_USER + 2}));
}

TEST(MessagePump, EmptyQueueReturnsTrueAtOnce) {
  DrainQueue();
  cScriptedApp app;
  int code = 42;
  EXPECT_TRUE(app.PumpMessages(&code));
  // The code is written only on a quit, so the 42 must survive.
  EXPECT_EQ(code, 42);
  EXPECT_TRUE(app.preTranslated.empty());
}

TEST(MessagePump, QuitStopsPumpAndLeavesLaterMessagesQueued) {
  DrainQueue();
  cScriptedApp app;
  DWORD thread = GetCurrentThreadId();
  // Thread messages need no window.
  ASSERT_TRUE(PostThreadMessageW(thread, WM_USER + 10, 0, 0));
  ASSERT_TRUE(PostThreadMessageW(thread, WM_QUIT, 5, 0));
  ASSERT_TRUE(PostThreadMessageW(thread, WM_USER + 11, 0, 0));

  int code = 0;
  // The pump stops at WM_QUIT with false and its code 5. WM_USER + 11 was posted later, so it has
  // not been pre-translated and can still be read from the queue below.
  EXPECT_FALSE(app.PumpMessages(&code));
  EXPECT_EQ(code, 5);
  EXPECT_EQ(app.preTranslated, (std::vector<UINT>{WM_USER + 10}));

  MSG message;
  ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, UINT(WM_USER + 11));
  EXPECT_FALSE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
}

TEST(MessagePump, HandledMessageIsNotDispatched) {
  DrainQueue();
  CountingWindow window;
  cScriptedApp app;
  app.swallowed = WM_USER + 3;
  PostMessageW(window.handle, WM_USER + 3, 0, 0);
  PostMessageW(window.handle, WM_USER + 4, 0, 0);
  int code = 0;
  EXPECT_TRUE(app.PumpMessages(&code));
  EXPECT_EQ(CountingWindow::received, (std::vector<UINT>{WM_USER + 4}));
}
