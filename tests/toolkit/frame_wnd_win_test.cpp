#include <windows.h>
// windows.h first: dde.h needs its types.
#include <dde.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <string>
#include <vector>

#include "foundation/application.h"
#include "test_skin_win.h"
#include "toolkit/controls/tool_window.h"
#include "toolkit/core/control_modifier.h"
#include "toolkit/core/dialog.h"
#include "toolkit/core/window_toolkit_win.h"
#include "toolkit/frames/frame_wnd.h"

using namespace Window;

namespace {

// A frame whose DDE slot records the commands and answers as told.
class cTestFrame : public cFrameWnd {
 public:
  bool OnDDEExecute(const char16_t* command) override {
    commands.emplace_back(command);
    return accept;
  }
  std::vector<std::u16string> commands;
  bool accept = true;
};

// A bar with a fixed client size wherever it is docked.
class cTestBar : public cControlBar {
 public:
  bool Make(cFrameWnd& frame, std::uint32_t style, std::uint32_t id, cPoint size, const char16_t* text = u"Bar") {
    floatingRect = cRect(0, 0, size.x, size.y);
    frame_ = &frame;
    return Create(0, text, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style, cRect(0, 0, size.x, size.y),
                  frame.GetHandle(), id, nullptr);
  }
  bool OnCommand(std::uint32_t id, std::uint32_t code, cWindow* sender) override {
    if (id != takes) return cControlBar::OnCommand(id, code, sender);
    ++taken;
    return true;
  }
  cFrameWnd* frame_ = nullptr;
  std::uint32_t takes = 0;
  int taken = 0;
};

cRect RectIn(HWND window, HWND parent) {
  RECT r{};
  GetWindowRect(window, &r);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  return cRect(r.left, r.top, r.right, r.bottom);
}

void ExpectRect(const cRect& r, const cRect& e) {
  EXPECT_EQ(r.left, e.left);
  EXPECT_EQ(r.top, e.top);
  EXPECT_EQ(r.right, e.right);
  EXPECT_EQ(r.bottom, e.bottom);
}

int Alpha(HWND window) {
  if (!(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_LAYERED)) return 255;
  BYTE alpha = 0;
  DWORD flags = 0;
  if (!GetLayeredWindowAttributes(window, nullptr, &alpha, &flags)) return -1;
  return alpha;
}

Application::cWinApp& App() {
  static Application::cWinApp app;
  return app;
}

class FrameWndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App().SetProductKeyName(u"MorlavenFrameTest");
    Window::InitWindowToolkit(App(), &skin, nullptr, 133);
    cControlBar::RegisterClass();
    skin.FontHeight = 18;
    ASSERT_TRUE(frame.Create(0, u"Frame", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, cRect(0, 0, 800, 600), nullptr, 0,
                             nullptr));
  }
  void TearDown() override {
    frame.Destroy();
    TestSkin::PumpMessages();
    Skin::SetCurrentSkin(previous);
  }

  Skin::cSkin* previous = Skin::GetCurrentSkin();
  TestSkin::cTestSkin skin;
  cTestFrame frame;
};

TEST_F(FrameWndTest, DockedBarsAreLaidOutFromTheOutsideIn) {
  cTestBar top, left, right;
  ASSERT_TRUE(top.Make(frame, 0, 101, {100, 50}));
  ASSERT_TRUE(left.Make(frame, kBarSizableWidth, 102, {120, 200}));
  ASSERT_TRUE(right.Make(frame, 0, 103, {90, 100}));
  EXPECT_NE(frame.GetDockHint().GetHandle(), nullptr);
  EXPECT_EQ(Alpha(frame.GetDockHint().GetHandle()), 180);
  frame.DockBarOnSide(&top, frame.GetRows().size(), kDockTop, false);
  frame.DockBarInnermost(&left, kDockLeft, false);
  frame.DockBarInnermost(&right, kDockRight, true);
  ASSERT_EQ(frame.GetRows().size(), 3u);
  EXPECT_EQ(frame.GetRows()[1]->side, kDockLeft);
  EXPECT_NE(left.GetBarStyle() & kBarVertical, 0u);
  EXPECT_EQ(top.GetBarStyle() & kBarVertical, 0u);
  ExpectRect(frame.GetRows()[0]->rect, cRect(0, 0, 800, 50));
  ExpectRect(RectIn(top.GetHandle(), frame.GetHandle()), cRect(0, 0, 100, 50));
  ExpectRect(RectIn(left.GetHandle(), frame.GetHandle()), cRect(0, 51, 120, 251));
  ExpectRect(RectIn(right.GetHandle(), frame.GetHandle()), cRect(710, 51, 800, 151));
  ExpectRect(frame.GetInnerArea(), cRect(126, 51, 709, 600));

  // A bar docked after another in the same row follows it.
  cTestBar second;
  ASSERT_TRUE(second.Make(frame, 0, 104, {60, 40}));
  frame.DockBarAt(&second, 0, &top, true);
  ASSERT_EQ(frame.GetRows()[0]->bars.size(), 2u);
  EXPECT_EQ(frame.GetRows()[0]->bars[1], &second);
  ExpectRect(RectIn(second.GetHandle(), frame.GetHandle()), cRect(100, 0, 160, 50));

  // A destroyed bar leaves its row; a row whose bars are hidden takes no space.
  second.Destroy();
  EXPECT_EQ(frame.GetRows()[0]->bars.size(), 1u);
  frame.SetBarVisible(&top, false);
  EXPECT_EQ(frame.GetInnerArea().top, 0);
}

TEST_F(FrameWndTest, SplitterDragsAndCollapseHandle) {
  cTestBar left;
  ASSERT_TRUE(left.Make(frame, kBarSizableWidth, 102, {120, 200}));
  frame.DockBarOnSide(&left, 0, kDockLeft, true);
  ExpectRect(frame.GetRows()[0]->rect, cRect(0, 0, 120, 600));
  const HWND h = frame.GetHandle();
  // The splitter {120, 0, 126, 600} has its handle around y = 300.
  EXPECT_EQ(frame.HitTestSplitter({122, 100}).kind, kSplitVertical);
  EXPECT_EQ(frame.HitTestSplitter({122, 300}).kind, kSplitVerticalHandle);
  SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(122, 100));
  SendMessageW(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(172, 100));
  ExpectRect(frame.GetRows()[0]->rect, cRect(0, 0, 170, 600));
  // Held where its splitter (6) and 32 pixels for the view remain of the 800.
  SendMessageW(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(2000, 100));
  EXPECT_EQ(frame.GetRows()[0]->size.x, 762);
  EXPECT_EQ(frame.GetRows()[0]->rect.right, 762);
  // Dragged far the other way it keeps its bar's minimum.
  SendMessageW(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-500, 100));
  EXPECT_EQ(frame.GetRows()[0]->size.x, left.minimumSize.x + left.PartsSize().x);
  SendMessageW(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(152, 100));
  SendMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(152, 100));
  EXPECT_EQ(GetCapture(), nullptr);
  ExpectRect(frame.GetRows()[0]->rect, cRect(0, 0, 150, 600));

  // The handle collapses the row to its splitter.
  SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(152, 300));
  SendMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(152, 300));
  EXPECT_EQ(frame.GetRows()[0]->sizeState, kRowCollapsed);
  EXPECT_EQ(frame.GetInnerArea().left, 6);
  ExpectRect(RectIn(left.GetHandle(), h), cRect(0, 0, 0, 0));
  // Dragging the collapsed row's splitter expands it from its collapsed width.
  SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 100));
  EXPECT_EQ(frame.GetRows()[0]->sizeState, kRowNormal);
  SendMessageW(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(103, 100));
  SendMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(103, 100));
  ExpectRect(frame.GetRows()[0]->rect, cRect(0, 0, 100, 600));
}

TEST_F(FrameWndTest, BarSplitterResizesTheBarBeforeIt) {
  cTestBar a, b;
  ASSERT_TRUE(a.Make(frame, kBarSizableWidth, 101, {100, 40}));
  ASSERT_TRUE(b.Make(frame, 0, 102, {100, 40}));
  a.minimumSize = {30, 0};
  frame.DockBarOnSide(&a, 0, kDockTop, false);
  frame.DockBarAt(&b, 0, &a, true);
  ExpectRect(RectIn(b.GetHandle(), frame.GetHandle()), cRect(106, 0, 206, 40));
  const HWND h = frame.GetHandle();
  SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(102, 20));
  EXPECT_EQ(frame.GetSplitterHit().kind, kSplitVertical);
  SendMessageW(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(152, 20));
  EXPECT_EQ(a.dockedSize.x, 150);
  ExpectRect(RectIn(b.GetHandle(), h), cRect(156, 0, 256, 40));
  SendMessageW(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(0, 20));  // not below the minimum
  EXPECT_EQ(a.dockedSize.x, 30);
  SendMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(0, 20));
}

TEST_F(FrameWndTest, VisibilityFollowsModes) {
  cTestBar a, b;
  ASSERT_TRUE(a.Make(frame, 0, 101, {100, 40}));
  ASSERT_TRUE(b.Make(frame, 0, 102, {100, 40}));
  frame.DockBarOnSide(&a, 0, kDockTop, false);
  frame.DockBarAt(&b, 0, &a, true);
  a.SetVisibleModes(1 | 2);
  b.SetVisibleModes(2);
  auto shown = [](cTestBar& bar) { return IsWindowVisible(bar.GetHandle()) != 0; };
  frame.SetLayoutMode(1);
  EXPECT_TRUE(shown(a));
  EXPECT_FALSE(shown(b));

  frame.SetBarVisible(&a, false);
  EXPECT_FALSE(shown(a));
  EXPECT_EQ(a.visibleModes, 2u);
  // b takes no part in mode 1: its bit changes, the bar stays hidden.
  frame.SetBarVisible(&b, true);
  EXPECT_FALSE(shown(b));
  EXPECT_EQ(b.visibleModes, 3u);
  frame.SetLayoutMode(2);
  EXPECT_TRUE(shown(a));
  EXPECT_TRUE(shown(b));
  frame.SetLayoutMode(1);
  EXPECT_FALSE(shown(a));
  EXPECT_FALSE(shown(b));

  EXPECT_TRUE(frame.ToggleBarById(101));
  EXPECT_TRUE(shown(a));
  EXPECT_EQ(a.visibleModes, 3u);
  EXPECT_TRUE(frame.ToggleBarById(102));  // b's bit goes, b stays hidden
  EXPECT_EQ(b.visibleModes, 2u);
  EXPECT_FALSE(shown(b));
  EXPECT_FALSE(frame.ToggleBarById(999));
  // A command no bar takes toggles the bar of that id; one a shown bar takes does not.
  a.takes = 101;
  EXPECT_TRUE(frame.OnCommand(101, 0, nullptr));
  EXPECT_EQ(a.taken, 1);
  EXPECT_TRUE(shown(a));
  a.takes = 0;
  EXPECT_TRUE(frame.OnCommand(101, 0, nullptr));
  EXPECT_FALSE(shown(a));

  struct cRecorder : cControlModifier {
    void Enable(bool on) override { enabled = on ? 1 : 0; }
    void Check(bool on) override { checked = on ? 1 : 0; }
    int enabled = -1, checked = -1;
  };
  cRecorder forA, forB, none;
  forA.id = 101;
  forB.id = 102;
  none.id = 5;
  EXPECT_TRUE(frame.OnUpdateControl(&forA));
  EXPECT_EQ(forA.checked, 0);
  EXPECT_EQ(forA.enabled, 1);
  EXPECT_TRUE(frame.OnUpdateControl(&forB));
  EXPECT_EQ(forB.checked, 0);
  EXPECT_EQ(forB.enabled, 0);
  EXPECT_FALSE(frame.OnUpdateControl(&none));
}

TEST_F(FrameWndTest, LayoutModeShowsExactlyTheBarsOfBothMasks) {
  struct cCase {
    std::uint32_t modes, visibleModes;
    bool shownInMode4;
  } cases[] = {
      {0xFFFFFFFFu, 0xFFFFFFFFu, true}, {4, 4, true},  {4, 0, false}, {0, 4, false},
      {1 | 2, 0xFFFFFFFFu, false},      {0xFFFFFFFFu, 8, false},       {12, 6, true},
  };
  std::vector<std::unique_ptr<cTestBar>> bars;
  for (const cCase& c : cases) {
    bars.push_back(std::make_unique<cTestBar>());
    ASSERT_TRUE(bars.back()->Make(frame, 0, 200 + std::uint32_t(bars.size()), {50, 30}));
    frame.DockBarInnermost(bars.back().get(), kDockTop, false);
    bars.back()->modes = c.modes;
    bars.back()->visibleModes = c.visibleModes;
  }
  frame.SetLayoutMode(4);
  for (std::size_t i = 0; i < bars.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(IsWindowVisible(bars[i]->GetHandle()) != 0, cases[i].shownInMode4);
  }
  // Rows of hidden bars take no space.
  EXPECT_EQ(frame.GetInnerArea().top, 3 * 31);
  EXPECT_EQ(frame.GetLayoutMode(), 4u);
}

// --- DDE ---

struct cAck {
  HWND server;
  UINT_PTR low, high;
};
std::vector<cAck> g_acks;
HWND g_terminateFrom = nullptr;

LRESULT CALLBACK ClientProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DDE_TERMINATE) {
    g_terminateFrom = reinterpret_cast<HWND>(wParam);
    return 0;
  }
  if (message == WM_DDE_ACK) {
    cAck ack{reinterpret_cast<HWND>(wParam), LOWORD(lParam), HIWORD(lParam)};
    g_acks.push_back(ack);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

class FrameDdeTest : public FrameWndTest {
 protected:
  void SetUp() override {
    FrameWndTest::SetUp();
    WNDCLASSW c = {};
    c.lpfnWndProc = ClientProc;
    c.hInstance = GetModuleHandleW(nullptr);
    c.lpszClassName = L"MvDdeTestClient";
    RegisterClassW(&c);
    client = CreateWindowW(L"MvDdeTestClient", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, c.hInstance, nullptr);
    ASSERT_NE(client, nullptr);
    g_acks.clear();
  }
  void TearDown() override {
    DestroyWindow(client);
    FrameWndTest::TearDown();
  }
  HWND client = nullptr;
};

// The execute acknowledgement carries a packed lParam: unpacked in the client's procedure.
std::vector<std::pair<int, HGLOBAL>> g_executeAcks;
LRESULT CALLBACK ExecuteClientProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DDE_ACK) {
    UINT_PTR status = 0, handle = 0;
    UnpackDDElParam(WM_DDE_ACK, lParam, &status, &handle);
    FreeDDElParam(WM_DDE_ACK, lParam);
    g_executeAcks.emplace_back(int(status), reinterpret_cast<HGLOBAL>(handle));
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

HGLOBAL CommandBlock(const std::u16string& text, bool terminated) {
  const SIZE_T bytes = (text.size() + (terminated ? 1 : 0)) * sizeof(char16_t);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, bytes);
  auto* data = static_cast<char16_t*>(GlobalLock(block));
  // Fill all the block reports, so an unterminated text has no NUL anywhere inside it.
  const SIZE_T size = GlobalSize(block) / sizeof(char16_t);
  for (SIZE_T i = 0; i < size; ++i) data[i] = i < text.size() ? text[i] : (terminated ? u'\0' : u'A');
  GlobalUnlock(block);
  return block;
}

TEST_F(FrameDdeTest, InitiateAnswersOnlyTheApplicationAndSystemTopic) {
  const ATOM app = GlobalAddAtomW(L"MorlavenFrameTest");
  const ATOM other = GlobalAddAtomW(L"SomeoneElse");
  const ATOM system = GlobalAddAtomW(L"system");
  const ATOM topic = GlobalAddAtomW(L"Documents");
  struct cCase {
    ATOM application, topic;
    bool answered;
  } cases[] = {
      {app, system, true}, {app, 0, true}, {app, topic, false}, {other, system, false}, {0, system, false},
  };
  for (const cCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.application << "/" << c.topic);
    g_acks.clear();
    SendMessageW(frame.GetHandle(), WM_DDE_INITIATE, reinterpret_cast<WPARAM>(client),
                 MAKELPARAM(c.application, c.topic));
    ASSERT_EQ(g_acks.size(), c.answered ? 1u : 0u);
    if (!c.answered) continue;
    EXPECT_EQ(g_acks[0].server, frame.GetHandle());
    EXPECT_EQ(g_acks[0].low, app);
    EXPECT_EQ(g_acks[0].high, system);  // the topic is "system" whatever was asked
  }
  for (ATOM atom : {app, other, system, topic}) GlobalDeleteAtom(atom);
}

TEST_F(FrameDdeTest, ExecuteIsAcknowledgedByItsFate) {
  WNDCLASSW c = {};
  c.lpfnWndProc = ExecuteClientProc;
  c.hInstance = GetModuleHandleW(nullptr);
  c.lpszClassName = L"MvDdeExecuteClient";
  RegisterClassW(&c);
  // The sender is a second thread with its own window, as the second instance would be: it
  // posts the execute and waits for the acknowledgement while this thread serves.
  auto run = [&](HGLOBAL block) {
    g_executeAcks.clear();
    std::atomic<bool> finished{false};
    std::thread sender([&] {
      HWND window = CreateWindowW(L"MvDdeExecuteClient", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
      PostMessageW(frame.GetHandle(), WM_DDE_EXECUTE, reinterpret_cast<WPARAM>(window),
                   reinterpret_cast<LPARAM>(block));
      const DWORD end = GetTickCount() + 3000;
      MSG message;
      while (g_executeAcks.empty() && GetTickCount() < end) {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
        Sleep(1);
      }
      DestroyWindow(window);
      finished = true;
    });
    while (!finished) {
      TestSkin::PumpMessages();
      Sleep(1);
    }
    sender.join();
    EXPECT_EQ(g_executeAcks.size(), 1u);
    if (g_executeAcks.empty()) return -1;
    EXPECT_EQ(g_executeAcks[0].second, block);  // the sender frees its block on the answer
    return g_executeAcks[0].first;
  };
  // Enabled and accepted: slot 93 has the text, fAck set.
  HGLOBAL block = CommandBlock(u"[open(\"C:\\a.png\")]", true);
  EXPECT_EQ(run(block) & 0x8000, 0x8000);
  ASSERT_EQ(frame.commands.size(), 1u);
  EXPECT_EQ(frame.commands[0], u"[open(\"C:\\a.png\")]");
  // Refused by slot 93: fAck clear.
  frame.accept = false;
  EXPECT_EQ(run(block) & 0x8000, 0);
  EXPECT_EQ(frame.commands.size(), 2u);
  frame.accept = true;
  // Disabled (a modal dialog is open): dropped and fAck clear, so the sender goes on.
  EnableWindow(frame.GetHandle(), FALSE);
  EXPECT_EQ(run(block) & 0x8000, 0);
  EXPECT_EQ(frame.commands.size(), 2u);
  EnableWindow(frame.GetHandle(), TRUE);
  GlobalFree(block);
  // A block without a NUL inside its size is refused unread.
  HGLOBAL open = CommandBlock(u"[edit(", false);
  EXPECT_EQ(run(open) & 0x8000, 0);
  EXPECT_EQ(frame.commands.size(), 2u);
  GlobalFree(open);
  // An empty command is still a text.
  HGLOBAL empty = CommandBlock(u"", true);
  EXPECT_EQ(run(empty) & 0x8000, 0x8000);
  ASSERT_EQ(frame.commands.size(), 3u);
  EXPECT_EQ(frame.commands[2], u"");
  GlobalFree(empty);
  // Terminate is answered in kind.
  g_terminateFrom = nullptr;
  PostMessageW(frame.GetHandle(), WM_DDE_TERMINATE, reinterpret_cast<WPARAM>(client), 0);
  TestSkin::PumpMessages();
  EXPECT_EQ(g_terminateFrom, frame.GetHandle());
}

}  // namespace

namespace {

// Real input: the cursor is placed, then a zero move or a button goes through the queue.
void MouseAt(int x, int y, DWORD flags = MOUSEEVENTF_MOVE) {
  SetCursorPos(x, y);
  INPUT input = {};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  SendInput(1, &input, sizeof(input));
  for (int i = 0; i < 5; ++i) {
    TestSkin::PumpMessages();
    Sleep(5);
  }
}

void Key(WORD key, bool down) {
  INPUT input = {};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.wScan = WORD(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
  input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
  SendInput(1, &input, sizeof(input));
  for (int i = 0; i < 5; ++i) {
    TestSkin::PumpMessages();
    Sleep(5);
  }
}

// Wine under Xvfb delivers the injected Ctrl messages but leaves the thread's key state
// alone; the key table is set by hand so GetKeyState sees the key held.
void HoldCtrl(bool down) {
  BYTE keys[256] = {};
  GetKeyboardState(keys);
  keys[VK_CONTROL] = down ? 0x80 : 0;
  keys[VK_LCONTROL] = down ? 0x80 : 0;
  SetKeyboardState(keys);
}

class FrameDragTest : public FrameWndTest {
 protected:
  void SetUp() override {
    FrameWndTest::SetUp();
    SetForegroundWindow(frame.GetHandle());
    ASSERT_TRUE(bar.Make(frame, kBarCaption, 101, {200, 100}, u"Layers"));
    frame.DockBarOnSide(&bar, 0, kDockTop, true);
    TestSkin::PumpMessages();
    ExpectRect(RectIn(bar.GetHandle(), frame.GetHandle()), cRect(0, 0, 200, 127));
  }
  void TearDown() override {
    HoldCtrl(false);
    Key(VK_CONTROL, false);
    MouseAt(700, 500, MOUSEEVENTF_LEFTUP);
    bar.Destroy();
    FrameWndTest::TearDown();
  }
  // Presses the drag area of the caption and pulls the bar down by the distance.
  void Pull(int distance) {
    MouseAt(100, 12);
    MouseAt(100, 12, MOUSEEVENTF_LEFTDOWN);
    MouseAt(100, 12 + distance);
  }
  cTestBar bar;
};

}  // namespace

TEST_F(FrameDragTest, TearOffNeedsMoreThan20PixelsThenDocksUnderTheHint) {
  EXPECT_EQ(bar.HitTest({100, 12}), kBarPartDrag);
  Pull(20);
  EXPECT_FALSE(IsInFloatingFrame(&bar));
  MouseAt(100, 33);
  ASSERT_TRUE(IsInFloatingFrame(&bar));
  const HWND floating = bar.GetFloatingFrame().GetHandle();
  EXPECT_TRUE(IsWindowVisible(floating));
  EXPECT_EQ(GetCapture(), floating);
  // The top row keeps its place in the list but has no visible bar left.
  ASSERT_EQ(frame.GetRows().size(), 1u);
  EXPECT_EQ(frame.GetInnerArea().top, 0);

  // Over the left edge band: a translucent frame and the hint along the left edge.
  MouseAt(3, 300);
  EXPECT_EQ(Alpha(floating), 200);
  EXPECT_EQ(bar.GetFloatingFrame().GetTarget().kind, kDockTargetNewRow);
  EXPECT_EQ(bar.GetFloatingFrame().GetTarget().side, std::int32_t(kDockLeft));
  const HWND hint = frame.GetDockHint().GetHandle();
  EXPECT_TRUE(IsWindowVisible(hint));
  RECT hintRect{};
  GetWindowRect(hint, &hintRect);
  RECT floatingRect{};
  GetWindowRect(floating, &floatingRect);
  EXPECT_EQ(hintRect.left, 0);
  EXPECT_EQ(hintRect.right, floatingRect.right - floatingRect.left);  // the floating bar's size
  EXPECT_EQ(hintRect.bottom, 600);

  // Ctrl suppresses docking and makes the frame opaque; letting go brings both back.
  Key(VK_CONTROL, true);
  EXPECT_EQ(Alpha(floating), 255);
  EXPECT_EQ(bar.GetFloatingFrame().GetTarget().kind, kDockTargetNone);
  EXPECT_FALSE(IsWindowVisible(hint));
  Key(VK_CONTROL, false);
  EXPECT_EQ(Alpha(floating), 200);
  EXPECT_EQ(bar.GetFloatingFrame().GetTarget().kind, kDockTargetNewRow);

  MouseAt(3, 300, MOUSEEVENTF_LEFTUP);
  EXPECT_FALSE(IsInFloatingFrame(&bar));
  EXPECT_EQ(GetParent(bar.GetHandle()), frame.GetHandle());
  EXPECT_EQ(bar.GetFloatingFrame().GetHandle(), nullptr);
  EXPECT_FALSE(IsWindowVisible(hint));
  ASSERT_EQ(frame.GetRows().size(), 1u);  // the emptied top row is gone, a left row came
  EXPECT_EQ(frame.GetRows()[0]->side, kDockLeft);
  EXPECT_NE(bar.GetBarStyle() & kBarVertical, 0u);
}

TEST_F(FrameDragTest, CtrlAtReleaseLeavesTheBarFloatingAndOpaque) {
  Pull(21);
  ASSERT_TRUE(IsInFloatingFrame(&bar));
  const HWND floating = bar.GetFloatingFrame().GetHandle();
  MouseAt(400, 3);
  EXPECT_EQ(bar.GetFloatingFrame().GetTarget().side, std::int32_t(kDockTop));
  Key(VK_CONTROL, true);
  HoldCtrl(true);
  MouseAt(400, 4);
  EXPECT_EQ(bar.GetFloatingFrame().GetTarget().kind, kDockTargetNone);
  MouseAt(400, 4, MOUSEEVENTF_LEFTUP);
  HoldCtrl(false);
  Key(VK_CONTROL, false);
  EXPECT_TRUE(IsInFloatingFrame(&bar));
  EXPECT_EQ(Alpha(floating), 255);
  EXPECT_NE(GetCapture(), floating);
  // A double click on the caption returns it to its row.
  SendMessageW(floating, WM_NCLBUTTONDBLCLK, HTCAPTION, MAKELPARAM(400, 4));
  EXPECT_FALSE(IsInFloatingFrame(&bar));
  EXPECT_EQ(frame.FindDockBar(&bar), frame.GetRows()[0]);
  ExpectRect(RectIn(bar.GetHandle(), frame.GetHandle()), cRect(0, 0, 200, 127));
}

TEST(ControlBarClass, RegistrationAnswersAnAtomOrZeroAndStartUpTells) {
  const std::uint32_t atom = cControlBar::RegisterClass();
  EXPECT_NE(atom, 0u);
  EXPECT_EQ(cControlBar::RegisterClass(), atom);  // registered before: the same class
  Skin::cSkin* previous = Skin::GetCurrentSkin();
  TestSkin::cTestSkin skin;
  Window::AddClassRegistration(u"MvFailingClass", [] { return 0u; });
  EXPECT_FALSE(Window::InitWindowToolkit(App(), &skin, nullptr, 133));
  // Other suites leave their own registrations behind, so only the failure is certain.
  Window::AddClassRegistration(u"MvFailingClass", [] { return 1u; });
  Skin::SetCurrentSkin(previous);
}

namespace {

void Click(HWND window, int x, int y, int upX, int upY) {
  SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(upX, upY));
}

}  // namespace

TEST_F(FrameWndTest, PanelsCollapseToCaptionsAndCloseThroughTheFrame) {
  cTestBar a, b;
  ASSERT_TRUE(a.Make(frame, kBarCaption | kBarSizableWidth, 101, {120, 200}, u"Layers"));
  ASSERT_TRUE(b.Make(frame, kBarCaption | kBarSizableWidth, 102, {120, 150}, u"Brushes"));
  frame.DockBarOnSide(&a, 0, kDockLeft, false);
  frame.DockBarAt(&b, 0, &a, true);
  // Top captions 27 high; no splitter between them, which takes a height-sizable bar.
  ExpectRect(RectIn(a.GetHandle(), frame.GetHandle()), cRect(0, 0, 120, 227));
  ExpectRect(RectIn(b.GetHandle(), frame.GetHandle()), cRect(0, 227, 120, 404));

  // The expand button collapses a to its caption while b stays open.
  EXPECT_EQ(a.HitTest({10, 10}), kBarPartExpand);
  Click(a.GetHandle(), 10, 10, 10, 10);
  EXPECT_EQ(a.expanded, 0);
  EXPECT_FALSE(a.IsDockedWithoutExpandedPeer());
  ExpectRect(RectIn(a.GetHandle(), frame.GetHandle()), cRect(0, 0, 120, 27));
  ExpectRect(RectIn(b.GetHandle(), frame.GetHandle()), cRect(0, 27, 120, 204));

  // With both collapsed, each is a side caption as long as its text and the row one caption wide.
  Click(b.GetHandle(), 10, 10, 10, 10);
  EXPECT_TRUE(a.IsDockedWithoutExpandedPeer());
  EXPECT_EQ(frame.GetRows()[0]->rect.right, 27);
  HDC dc = GetDC(a.GetHandle());
  HGDIOBJ old = SelectObject(dc, skin.GetFont(Skin::FontNormal));
  SIZE text{};
  GetTextExtentPoint32W(dc, L"Layers", 6, &text);
  SelectObject(dc, old);
  ReleaseDC(a.GetHandle(), dc);
  ExpectRect(RectIn(a.GetHandle(), frame.GetHandle()), cRect(0, 0, 27, text.cx + 6 * 3 + 3 * 18));

  // A double click on the caption expands again; the close button hides through the frame.
  SendMessageW(a.GetHandle(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(13, 40));
  EXPECT_EQ(a.expanded, 1);
  ExpectRect(frame.GetRows()[0]->rect, cRect(0, 0, 120, 600));
  const cBarParts parts = [&] {
    cBarParts p;
    a.GetParts(p);
    return p;
  }();
  ExpectRect(parts.close, cRect(100, 7, 112, 19));
  Click(a.GetHandle(), 106, 13, 60, 13);  // released over the caption: nothing
  EXPECT_TRUE(IsWindowVisible(a.GetHandle()));
  Click(a.GetHandle(), 106, 13, 106, 13);
  EXPECT_FALSE(IsWindowVisible(a.GetHandle()));
  EXPECT_EQ(a.visibleModes, 0u);
}

TEST_F(FrameWndTest, FloatingFrameHidesOnCloseAndSizesTheBar) {
  cTestBar a;
  ASSERT_TRUE(a.Make(frame, kBarCaption | kBarSizingBorder, 101, {150, 100}, u"Navigator"));
  a.minimumSize = {100, 80};
  frame.DockBarOnSide(&a, 0, kDockTop, true);
  frame.UndockBar(&a);
  ASSERT_TRUE(IsInFloatingFrame(&a));
  const HWND floating = a.GetFloatingFrame().GetHandle();
  const DWORD style = DWORD(GetWindowLongW(floating, GWL_STYLE));
  EXPECT_EQ(style & ~DWORD(WS_CLIPSIBLINGS), 0x82CF0000u | WS_VISIBLE);
  wchar_t title[32] = {};
  GetWindowTextW(floating, title, 32);
  EXPECT_STREQ(title, L"Navigator");
  // The floating bar fills the frame's client area and has no parts.
  RECT client{};
  GetClientRect(floating, &client);
  ExpectRect(RectIn(a.GetHandle(), floating), cRect(0, 0, client.right, client.bottom));
  EXPECT_EQ(a.HitTest({10, 10}), 0);
  // Sizing proposes the client size; the bar keeps at least its minimum.
  RECT nc{0, 0, 0, 0};
  AdjustWindowRect(&nc, style, FALSE);
  const int nw = nc.right - nc.left, nh = nc.bottom - nc.top;
  RECT sizing{200, 100, 200 + nw + 40, 100 + nh + 300};
  SendMessageW(floating, WM_SIZING, WMSZ_BOTTOMRIGHT, reinterpret_cast<LPARAM>(&sizing));
  EXPECT_EQ(sizing.left, 200);
  EXPECT_EQ(sizing.right, 200 + nw + 100);
  EXPECT_EQ(sizing.bottom, 100 + nh + 300);
  sizing = RECT{200, 100, 600, 500};
  SendMessageW(floating, WM_SIZING, WMSZ_TOPLEFT, reinterpret_cast<LPARAM>(&sizing));
  EXPECT_EQ(sizing.left, 200);  // 400 wide stays
  EXPECT_EQ(sizing.top, 100);
  // Closing hides (never destroys) it and clears the current mode from the bar's modes.
  frame.SetLayoutMode(8);
  a.visibleModes = 8 | 1;
  EXPECT_EQ(SendMessageW(floating, WM_CLOSE, 0, 0), 1);
  EXPECT_TRUE(IsWindow(floating));
  EXPECT_FALSE(IsWindowVisible(floating));
  EXPECT_EQ(a.visibleModes, 1u);
  EXPECT_FALSE(frame.IsBarVisible(&a));
  // Back into its row, which it never left.
  frame.RedockBar(&a);
  EXPECT_FALSE(IsInFloatingFrame(&a));
  EXPECT_EQ(frame.FindDockBar(&a), frame.GetRows()[0]);
}

namespace {

// A bar's child that takes keys, one command and one command state.
class cBarChild : public cWindow {
 public:
  bool PreTranslateMessage(tagMSG* message) override {
    ++offered;
    return takeKeys;
  }
  bool OnCommand(std::uint32_t id, std::uint32_t, cWindow*) override { return id == 77; }
  bool OnUpdateControl(cControlModifier* modifier) override {
    if (modifier->id != 78) return false;
    modifier->Check(true);
    return true;
  }
  int offered = 0;
  bool takeKeys = false;
};

std::vector<cWindow*> g_refreshed;
void RecordRefresh(cWindow* child, cWindow*) { g_refreshed.push_back(child); }

}  // namespace

TEST_F(FrameWndTest, KeysCommandsAndStatesReachTheBarsChildren) {
  cTestBar a;
  ASSERT_TRUE(a.Make(frame, kBarCaption, 101, {200, 80}));
  frame.DockBarOnSide(&a, 0, kDockTop, true);
  cBarChild child;
  ASSERT_TRUE(child.Create(0, u"", WS_CHILD | WS_VISIBLE, cRect(0, 27, 200, 107), a.GetHandle(), 5, nullptr));

  MSG key = {};
  key.hwnd = frame.GetHandle();
  key.message = WM_KEYDOWN;
  key.wParam = 'A';
  EXPECT_FALSE(frame.PreTranslateMessage(&key));
  EXPECT_EQ(child.offered, 1);
  child.takeKeys = true;
  EXPECT_TRUE(frame.PreTranslateMessage(&key));
  // A collapsed bar shows no body: its children are not offered keys.
  child.offered = 0;
  a.ToggleExpanded();
  EXPECT_FALSE(frame.PreTranslateMessage(&key));
  EXPECT_EQ(child.offered, 0);
  a.ToggleExpanded();

  EXPECT_TRUE(frame.OnCommand(77, 0, nullptr));
  struct cRecorder : cControlModifier {
    void Check(bool on) override { checked = on ? 1 : 0; }
    int checked = -1;
  } state;
  state.id = 78;
  EXPECT_TRUE(frame.OnUpdateControl(&state));
  EXPECT_EQ(state.checked, 1);

  // The panels' refresh reaches the bar's visible children through the hook, none without it.
  g_refreshed.clear();
  frame.UpdateControlStates(&frame);
  EXPECT_TRUE(g_refreshed.empty());
  SetChildCommandStateHook(RecordRefresh);
  frame.UpdateControlStates(&frame);
  SetChildCommandStateHook(nullptr);
  EXPECT_EQ(g_refreshed, (std::vector<cWindow*>{&child}));
  child.Destroy();
}

TEST_F(FrameWndTest, SplitterCursorsAndMinimumTrackingSize) {
  cTestBar left, top;
  ASSERT_TRUE(left.Make(frame, kBarSizableWidth, 102, {120, 200}));
  ASSERT_TRUE(top.Make(frame, kBarSizableHeight, 103, {100, 50}));
  frame.DockBarOnSide(&left, 0, kDockLeft, false);
  frame.DockBarInnermost(&top, kDockTop, true);
  // Left splitter {120, 0, 126, 600}; top splitter {126, 50, 800, 56} with its handle at 463.
  struct cCase {
    int x, y;
    LPCWSTR cursor;
  } cases[] = {{122, 100, IDC_SIZEWE}, {122, 300, IDC_HAND}, {300, 52, IDC_SIZENS}, {463, 52, IDC_HAND},
               {400, 300, IDC_ARROW}};
  for (const cCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    SetCursorPos(c.x, c.y);
    SendMessageW(frame.GetHandle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(frame.GetHandle()),
                 MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, c.cursor));
  }

  // The left edge dragged to the right stops at right - 900.
  frame.SetMinTrackSize({900, 600});
  RECT r{100, 0, 900, 700};
  SendMessageW(frame.GetHandle(), WM_SIZING, WMSZ_LEFT, reinterpret_cast<LPARAM>(&r));
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.bottom, 700);
}

TEST_F(FrameWndTest, RowsHideTheirBarsAndRestoreThoseThatWereShown) {
  cTestBar a, b, c;
  ASSERT_TRUE(a.Make(frame, 0, 101, {100, 40}));
  ASSERT_TRUE(b.Make(frame, 0, 102, {100, 40}));
  ASSERT_TRUE(c.Make(frame, kBarCaption, 103, {100, 40}));
  frame.DockBarOnSide(&a, 0, kDockTop, false);
  frame.DockBarAt(&b, 0, &a, false);
  frame.DockBarAt(&c, 0, &b, true);
  frame.UndockBar(&c);  // floats, still in the row
  ShowWindow(b.GetHandle(), SW_HIDE);
  cDockBar* row = frame.GetRows()[0];
  EXPECT_EQ(row->CountVisibleBars(), 1u);
  EXPECT_EQ(row->GetLastVisibleBar(), &a);
  row->HideBarsRemembered();
  EXPECT_FALSE(IsWindowVisible(a.GetHandle()));
  EXPECT_FALSE(IsWindowVisible(c.GetFloatingFrame().GetHandle()));
  row->RestoreHiddenBars();
  EXPECT_TRUE(IsWindowVisible(a.GetHandle()));
  EXPECT_FALSE(IsWindowVisible(b.GetHandle()));  // it was hidden before
  EXPECT_TRUE(IsWindowVisible(c.GetFloatingFrame().GetHandle()));
  EXPECT_EQ(a.rememberedVisibility + b.rememberedVisibility + c.rememberedVisibility, 0);
}

TEST_F(FrameWndTest, TabletModeSplittersAreHalfAsThickAgain) {
  const std::int32_t width = Window::g_splitterWidth, height = Window::g_splitterHeight;
  Window::g_splitterWidth = Window::g_splitterHeight = 6;
  EXPECT_EQ(DockSplitterSize(), (cPoint{6, 6}));
  SetLargeRowsMode(true);
  EXPECT_EQ(DockSplitterSize(), (cPoint{9, 9}));
  cTestBar left;
  ASSERT_TRUE(left.Make(frame, kBarSizableWidth, 102, {120, 200}));
  frame.DockBarOnSide(&left, 0, kDockLeft, true);
  EXPECT_EQ(frame.GetInnerArea().left, 129);
  EXPECT_EQ(frame.HitTestSplitter({128, 100}).kind, kSplitVertical);
  SetLargeRowsMode(false);
  Window::g_splitterWidth = width;
  Window::g_splitterHeight = height;
}

TEST_F(FrameWndTest, MenuItemsSplitAtTheLastTab) {
  HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, MF_STRING, 100, L"Open\tCtrl+O");
  AppendMenuW(menu, MF_STRING, 101, L"Plain");
  AppendMenuW(menu, MF_STRING, 102, L"A\tB\tZ");
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = 300;
  info.bmiHeader.biHeight = -20;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(dc, bitmap);
  const auto* pixels = static_cast<const std::uint32_t*>(bits);
  // Columns holding anything but the background, as [first, last] runs.
  auto inked = [&](std::uint32_t background) {
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < 300; ++x) {
      bool ink = false;
      for (int y = 0; y < 20; ++y) ink = ink || (pixels[y * 300 + x] & 0xFFFFFF) != background;
      if (!ink) continue;
      if (!runs.empty() && runs.back().second >= x - 12) runs.back().second = x;
      else runs.emplace_back(x, x);
    }
    return runs;
  };
  auto draw = [&](UINT id, UINT state) {
    DRAWITEMSTRUCT item = {};
    item.CtlType = ODT_MENU;
    item.itemID = id;
    item.itemState = state;
    item.hwndItem = reinterpret_cast<HWND>(menu);
    item.hDC = dc;
    item.rcItem = RECT{0, 0, 300, 20};
    frame.OnDrawItem(0, &item);
    GdiFlush();
  };
  const std::uint32_t selected = skin.GetColor(Skin::SelectedBackColor) & 0xFFFFFF;
  const std::uint32_t normal = skin.GetColor(Skin::WindowBackColor) & 0xFFFFFF;
  draw(100, ODS_SELECTED);
  EXPECT_EQ(pixels[0] & 0xFFFFFF, selected);
  auto runs = inked(selected);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_GE(runs[0].first, 24);  // the part before the tab from 24 px in
  EXPECT_LT(runs[0].first, 30);
  EXPECT_GT(runs[1].second, 290);  // the part after it against the right edge
  draw(101, 0);
  EXPECT_EQ(pixels[0] & 0xFFFFFF, normal);
  runs = inked(normal);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_LT(runs[0].second, 100);
  draw(102, 0);  // "A\tB" left, "Z" right: split at the last tab
  runs = inked(normal);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_GT(runs[1].second, 290);
  SIZE z{};
  GetTextExtentPoint32W(dc, L"Z", 1, &z);
  EXPECT_LE(runs[1].second - runs[1].first + 1, z.cx + 1);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  DestroyMenu(menu);
}

// Docking a bar that is alone in its row deletes that row first; the target row index
// then drops by one when the deleted row's index was at or below it. Three rows A, B, C
// on the top side, each holding one bar.
TEST_F(FrameWndTest, TakingABarOutOfItsOwnRowShiftsTheTargetRow) {
  struct Case {
    const char* what;
    int bar;          // 0 A, 1 B, 2 C
    bool intoRow;     // DockBarAt (after the bar named) or DockBarOnSide
    std::size_t row;  // the target row index given
    int after;        // for DockBarAt: the bar after which it goes
    std::vector<std::vector<int>> rows;
  };
  const Case cases[] = {
      // Row 0 goes; the target 0 wraps to "the front": A's new row is the outermost again.
      {"A on side at its own row", 0, false, 0, -1, {{0}, {1}, {2}}},
      // Row 0 goes; target 2 (C) becomes 1: the new row follows C.
      {"A on side after C", 0, false, 2, -1, {{1}, {2}, {0}}},
      // Row 2 goes, above the target 0: nothing shifts, the new row follows A.
      {"C on side after A", 2, false, 0, -1, {{0}, {2}, {1}}},
      // Row 0 goes; target 1 (B's row) becomes 0: A joins B after it.
      {"A into B's row", 0, true, 1, 1, {{1, 0}, {2}}},
      // Row 1 goes; target 2 (C's row) becomes 1.
      {"B into C's row", 1, true, 2, 2, {{0}, {2, 1}}},
  };
  for (const Case& c : cases) {
    cTestBar bars[3];
    for (int i = 0; i < 3; ++i) {
      ASSERT_TRUE(bars[i].Make(frame, 0, std::uint32_t(201 + i), {100, 30}));
      frame.DockBarInnermost(&bars[i], kDockTop, false);
    }
    ASSERT_EQ(frame.GetRows().size(), 3u);
    if (c.intoRow)
      frame.DockBarAt(&bars[c.bar], c.row, &bars[c.after], true);
    else
      frame.DockBarOnSide(&bars[c.bar], c.row, kDockTop, true);
    std::vector<std::vector<int>> rows;
    for (std::size_t r = 0; r < frame.GetRows().size(); ++r) {
      rows.emplace_back();
      for (cControlBar* bar : frame.GetRows()[r]->bars)
        rows.back().push_back(int(static_cast<cTestBar*>(bar) - &bars[0]));
    }
    EXPECT_EQ(rows, c.rows) << c.what;
    for (cTestBar& bar : bars) bar.Destroy();
    while (frame.GetRows().size() > 0) frame.GetRows().RemoveAt(0);
  }
}

// A bar whose picture depends on its size: a stale part after a relayout shows.
class cStripedBar : public cTestBar {
 public:
  bool OnPaint() override {
    ++paints;
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(m_handle, &paint);
    RECT client{};
    GetClientRect(m_handle, &client);
    for (int x = 0; x < client.right; x += 7) {
      RECT stripe{x, 0, std::min<LONG>(x + 7, client.right), client.bottom};
      const int shade = (x * 255) / std::max<LONG>(client.right, 1);
      HBRUSH brush = CreateSolidBrush(RGB(shade, 255 - shade, client.bottom & 0xFF));
      FillRect(dc, &stripe, brush);
      DeleteObject(brush);
    }
    EndPaint(m_handle, &paint);
    return true;
  }
  int paints = 0;
};

// Each step repaints only what it changed: the bar beside the splitter and the frame's
// ground; the bars that kept their places paint nothing, and so does a step that moves nothing.
TEST_F(FrameWndTest, SplitterStepsLeaveTheSamePixelsAsAFullRedraw) {
  cStripedBar top, left, right;
  ASSERT_TRUE(top.Make(frame, 0, 301, {300, 40}));
  ASSERT_TRUE(left.Make(frame, kBarSizableWidth, 302, {140, 220}));
  ASSERT_TRUE(right.Make(frame, kBarSizableWidth, 303, {110, 160}));
  frame.DockBarOnSide(&top, frame.GetRows().size(), kDockTop, false);
  frame.DockBarInnermost(&left, kDockLeft, false);
  frame.DockBarInnermost(&right, kDockRight, true);
  ASSERT_EQ(frame.GetRows().size(), 3u);
  RedrawWindow(frame.GetHandle(), nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  TestSkin::PumpMessages();
  // Wider, narrower, back: each step uncovers or covers part of the frame and resizes a bar.
  for (int width : {200, 90, 140, 141}) {
    frame.GetRows()[1]->size.x = width;
    top.paints = right.paints = left.paints = 0;
    frame.RecalcLayout();
    RedrawWindow(frame.GetHandle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    TestSkin::PumpMessages();
    EXPECT_EQ(RectIn(left.GetHandle(), frame.GetHandle()).right, width) << width;
    EXPECT_EQ(top.paints, 0) << width;
    EXPECT_EQ(right.paints, 0) << width;
    EXPECT_EQ(left.paints, 1) << width;
    const TestSkin::cClientPixels stepped(frame.GetHandle());
    RedrawWindow(frame.GetHandle(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    TestSkin::PumpMessages();
    const TestSkin::cClientPixels full(frame.GetHandle());
    ASSERT_EQ(stepped.pixels.size(), full.pixels.size());
    std::size_t differ = 0;
    for (std::size_t i = 0; i < full.pixels.size(); ++i) differ += (stepped.pixels[i] ^ full.pixels[i]) & 0xFFFFFF ? 1 : 0;
    EXPECT_EQ(differ, 0u) << width;
  }
  // A relayout that moves nothing leaves nothing to paint.
  frame.RecalcLayout();
  for (HWND window : {frame.GetHandle(), top.GetHandle(), left.GetHandle(), right.GetHandle()})
    EXPECT_FALSE(GetUpdateRect(window, nullptr, FALSE));
}

namespace {

// A panel that answers the states of its range of ids, and may show or hide another
// window when asked for one id (a state that changes what shows during the refresh).
class cStatePanel : public cDialog {
 public:
  bool Make(cWindow& parent, cRect rect, std::int32_t from, std::int32_t to, bool enable, bool check,
            bool visible = true) {
    first = from, last = to, enabled = enable, checked = check;
    return CreateFromTemplate(0, u"", WS_CHILD | WS_CLIPSIBLINGS | (visible ? WS_VISIBLE : 0), rect, &parent, -1);
  }
  bool OnUpdateControl(cControlModifier* modifier) override {
    if (modifier->id == toggleAt && toggled) ShowWindow(toggled, IsWindowVisible(toggled) ? SW_HIDE : SW_SHOWNA);
    if (modifier->id < first || modifier->id > last) return cDialog::OnUpdateControl(modifier);
    modifier->Enable(enabled);
    modifier->Check(checked);
    return true;
  }
  std::int32_t first = 0, last = -1;
  bool enabled = true, checked = false;
  std::int32_t toggleAt = 0;
  HWND toggled = nullptr;
};

// What one command's state calls leave, from an enabled, unchecked button.
struct cStateRecord : cControlModifier {
  void Enable(bool on) override { enabled = on; }
  void Check(bool on) override { checked = on; }
  bool enabled = true, checked = false;
};

void Place(HWND window, HWND after) { SetWindowPos(window, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE); }

}  // namespace

// One refresh of a tool bar's buttons reads the bars' windows once, and every button ends
// in the state that walking the windows again for each command gives: the first visible
// answer in Z order, a plain child ending its parent's walk, hidden panels and bars
// skipped, the bars' own toggles, and panels shown or hidden while the refresh runs.
TEST_F(FrameWndTest, ARefreshPassLeavesTheStatesOfAWalkPerCommand) {
  cToolWindow::RegisterClass();
  cTestBar tools, panels, hidden;
  ASSERT_TRUE(tools.Make(frame, 0, 201, {600, 40}));
  ASSERT_TRUE(panels.Make(frame, 0, 202, {200, 400}));
  ASSERT_TRUE(hidden.Make(frame, 0, 203, {200, 100}));
  frame.DockBarOnSide(&tools, 0, kDockTop, false);
  frame.DockBarInnermost(&panels, kDockLeft, false);
  frame.DockBarInnermost(&hidden, kDockRight, false);
  frame.SetBarVisible(&hidden, false);
  ASSERT_FALSE(hidden.IsShown());

  cStatePanel first, grey, outer, inner, unreached, toggler, hiddenAnswer;
  ASSERT_TRUE(first.Make(panels, cRect(0, 30, 200, 80), 100, 109, true, true));
  ASSERT_TRUE(grey.Make(panels, cRect(0, 80, 200, 130), 100, 139, false, false, false));
  ASSERT_TRUE(outer.Make(panels, cRect(0, 130, 200, 230), 0, -1, true, false));
  ASSERT_TRUE(inner.Make(outer, cRect(0, 0, 200, 40), 110, 119, false, true));
  ASSERT_TRUE(unreached.Make(outer, cRect(0, 60, 200, 100), 110, 124, true, true));
  HWND plain = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 40, 200, 20, outer.GetHandle(), nullptr,
                               nullptr, nullptr);
  ASSERT_NE(plain, nullptr);
  ASSERT_TRUE(toggler.Make(panels, cRect(0, 230, 200, 280), 125, 127, false, true));
  ASSERT_TRUE(hiddenAnswer.Make(hidden, cRect(0, 30, 200, 80), 100, 139, true, true));
  // Z order in the outer panel: inner, the plain child, then the panel it hides.
  Place(unreached.GetHandle(), HWND_BOTTOM);
  Place(plain, HWND_TOP);
  Place(inner.GetHandle(), HWND_TOP);
  // Asked for 130 the toggler hides the first panel; asked for 131 the late one shows
  // the grey one.
  toggler.toggleAt = 130, toggler.toggled = first.GetHandle();
  cStatePanel late;
  ASSERT_TRUE(late.Make(panels, cRect(0, 280, 200, 300), 131, 131, true, false));
  late.toggleAt = 131, late.toggled = grey.GetHandle();

  cToolWindow buttons;
  ASSERT_TRUE(buttons.Create(&tools, u"Tools", WS_VISIBLE, nullptr, nullptr, &frame));
  std::vector<std::int32_t> ids;
  for (std::int32_t id = 100; id <= 139; ++id) ids.push_back(id);
  for (std::int32_t id : {201, 202, 203}) ids.push_back(id);
  for (std::int32_t id : ids) buttons.AddButton(id, 0);
  TestSkin::PumpMessages();

  // The old way: every command walks the windows afresh.
  std::vector<cStateRecord> expected(ids.size());
  for (std::size_t i = 0; i < ids.size(); ++i) {
    expected[i].id = ids[i];
    frame.OnUpdateControl(&expected[i]);
  }
  ASSERT_FALSE(IsWindowVisible(first.GetHandle()));
  ASSERT_TRUE(IsWindowVisible(grey.GetHandle()));
  ShowWindow(first.GetHandle(), SW_SHOWNA);
  ShowWindow(grey.GetHandle(), SW_HIDE);

  buttons.UpdateCommandUI(&frame);
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const cToolButton* button = buttons.Buttons().FindCommand(ids[i]);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(!button->IsDisabled(), expected[i].enabled) << ids[i];
    EXPECT_EQ((button->state & kToolButtonChecked) != 0, expected[i].checked) << ids[i];
  }
  // The cases the walk has to get right, as the old way gave them.
  auto at = [&](std::int32_t id) { return expected[std::find(ids.begin(), ids.end(), id) - ids.begin()]; };
  EXPECT_TRUE(at(105).enabled && at(105).checked);      // the first panel
  EXPECT_TRUE(!at(112).enabled && at(112).checked);     // the inner panel, before the plain child
  EXPECT_TRUE(at(121).enabled && !at(121).checked);     // behind the plain child: nobody answers
  EXPECT_TRUE(!at(126).enabled && at(126).checked);     // the toggler's own
  EXPECT_TRUE(at(131).enabled && !at(131).checked);     // the late panel, which shows the grey one
  EXPECT_TRUE(!at(135).enabled && !at(135).checked);    // the grey panel, shown during the refresh
  EXPECT_TRUE(at(202).checked);                         // the panels bar's toggle
  EXPECT_FALSE(at(203).checked);                        // the hidden bar's toggle
  DestroyWindow(plain);
}
