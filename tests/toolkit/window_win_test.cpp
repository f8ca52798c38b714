#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/core/control_modifier.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/window.h"
#include "toolkit/core/window_dc_win.h"

using Window::cWindow;

namespace {

// Records every handler call; answers are set per test.
class cRecorder : public cWindow {
 public:
  explicit cRecorder(std::string name, std::vector<std::string>* log) : m_name(std::move(name)), m_log(log) {}
  ~cRecorder() override { ++*destroyed; }

  bool OnCommand(std::uint32_t id, std::uint32_t code, cWindow* sender) override {
    m_log->push_back(m_name + ".OnCommand " + std::to_string(id) + " " + std::to_string(code) +
                     (sender ? " " + static_cast<cRecorder*>(sender)->m_name : " null"));
    return commandAnswer;
  }
  bool OnNotify(tagNMHDR* header, Window::LResult* result) override {
    m_log->push_back(m_name + ".OnNotify " + std::to_string(header->code));
    if (notifyAnswer) *result = 77;
    return notifyAnswer;
  }
  bool OnTimer(std::uint32_t id, Window::LParam) override {
    m_log->push_back(m_name + ".OnTimer " + std::to_string(id));
    return timerAnswer;
  }
  bool OnNcCreate(tagCREATESTRUCTW* create) override {
    m_log->push_back(m_name + ".OnNcCreate");
    return cWindow::OnNcCreate(create);
  }
  Window::LResult DefaultProc(std::uint32_t message, Window::WParam wParam, Window::LParam lParam) override {
    if (message == WM_TIMER || message == WM_COMMAND || message == WM_NOTIFY) {
      m_log->push_back(m_name + ".Default " + std::to_string(message));
    }
    if (message == WM_NCDESTROY) {
      m_log->push_back(m_name + ".Default NCDESTROY userdata " +
                       std::to_string(GetWindowLongPtrW(m_handle, GWLP_USERDATA)));
    }
    return cWindow::DefaultProc(message, wParam, lParam);
  }

  bool commandAnswer = false;
  bool notifyAnswer = false;
  bool timerAnswer = true;
  int* destroyed = &m_ignored;

 private:
  std::string m_name;
  std::vector<std::string>* m_log;
  int m_ignored = 0;
};

class cUnregistered : public cWindow {
 public:
  const char16_t* GetClassName() const override { return u"NoSuchClassAnywhere"; }
};

const cRect kRect(10, 10, 210, 160);

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override { cWindow::RegisterClass(); }
  bool MakeChild(cRecorder& child, cRecorder& parent, int id) {
    return child.Create(0, u"", WS_CHILD | WS_VISIBLE, cRect(0, 0, 50, 20), parent.GetHandle(),
                        std::uintptr_t(id), nullptr);
  }
  std::vector<std::string> log;
};

}  // namespace

TEST_F(WindowTest, CreationBindsBeforeTheFirstHandler) {
  cRecorder frame("frame", &log);
  ASSERT_TRUE(frame.Create(0, u"Frame", WS_OVERLAPPEDWINDOW, kRect, nullptr, 0, nullptr));
  EXPECT_EQ(cWindow::FromHandle(frame.GetHandle()), &frame);
  EXPECT_EQ(Window::GetPendingObject(), nullptr);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "frame.OnNcCreate");
  frame.Destroy();
  EXPECT_EQ(frame.GetHandle(), nullptr);
}

TEST_F(WindowTest, CommandReachesTheControlFirstAndNotifyTheParentFirst) {
  cRecorder parent("parent", &log), child("child", &log);
  ASSERT_TRUE(parent.Create(0, u"", WS_OVERLAPPEDWINDOW, kRect, nullptr, 0, nullptr));
  ASSERT_TRUE(MakeChild(child, parent, 5));
  const LPARAM from = reinterpret_cast<LPARAM>(child.GetHandle());

  struct Case {
    bool childAnswer, parentAnswer;
    std::vector<std::string> expected;
  } commands[] = {
      {true, false, {"child.OnCommand 5 3 child"}},
      {false, true, {"child.OnCommand 5 3 child", "parent.OnCommand 5 3 child"}},
      {false, false, {"child.OnCommand 5 3 child", "parent.OnCommand 5 3 child", "parent.Default 273"}},
  };
  for (const Case& c : commands) {
    log.clear();
    child.commandAnswer = c.childAnswer;
    parent.commandAnswer = c.parentAnswer;
    SendMessageW(parent.GetHandle(), WM_COMMAND, MAKEWPARAM(5, 3), from);
    EXPECT_EQ(log, c.expected);
  }

  NMHDR header = {child.GetHandle(), 5, 9};
  struct NotifyCase {
    bool parentAnswer, childAnswer;
    LRESULT result;
    std::vector<std::string> expected;
  } notifies[] = {
      {true, true, 77, {"parent.OnNotify 9"}},
      {false, true, 77, {"parent.OnNotify 9", "child.OnNotify 9"}},
      {false, false, 0, {"parent.OnNotify 9", "child.OnNotify 9", "parent.Default 78"}},
  };
  for (const NotifyCase& c : notifies) {
    log.clear();
    parent.notifyAnswer = c.parentAnswer;
    child.notifyAnswer = c.childAnswer;
    EXPECT_EQ(SendMessageW(parent.GetHandle(), WM_NOTIFY, 5, reinterpret_cast<LPARAM>(&header)), c.result);
    EXPECT_EQ(log, c.expected);
  }
  parent.Destroy();
}

TEST_F(WindowTest, AFalseTimerAnswerGoesToDefaultProcessing) {
  cRecorder window("w", &log);
  ASSERT_TRUE(window.Create(0, u"", WS_OVERLAPPEDWINDOW, kRect, nullptr, 0, nullptr));
  log.clear();
  SendMessageW(window.GetHandle(), WM_TIMER, 4, 0);
  window.timerAnswer = false;
  SendMessageW(window.GetHandle(), WM_TIMER, 6, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"w.OnTimer 4", "w.OnTimer 6", "w.Default 275"}));
  window.Destroy();
}

TEST_F(WindowTest, ForeignWindowsAreNeverTakenForObjects) {
  cRecorder parent("parent", &log), decoy("decoy", &log);
  ASSERT_TRUE(parent.Create(0, u"", WS_OVERLAPPEDWINDOW, kRect, nullptr, 0, nullptr));
  // A system button and a window of our own class made without an object, both with a
  // user-data value that points at a live object.
  HWND button = CreateWindowExW(0, L"BUTTON", L"x", WS_CHILD, 0, 0, 20, 20, parent.GetHandle(),
                                reinterpret_cast<HMENU>(7), GetModuleHandleW(nullptr), nullptr);
  HWND plain = CreateWindowExW(0, L"VeltWindow", L"", WS_CHILD, 0, 0, 20, 20, parent.GetHandle(),
                               reinterpret_cast<HMENU>(8), GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(button, nullptr);
  ASSERT_NE(plain, nullptr);
  for (HWND foreign : {button, plain}) {
    SetWindowLongPtrW(foreign, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(static_cast<cWindow*>(&decoy)));
    EXPECT_EQ(cWindow::FromHandle(foreign), nullptr);
  }
  EXPECT_EQ(cWindow::FromHandle(GetDesktopWindow()), nullptr);
  EXPECT_EQ(cWindow::FromHandle(nullptr), nullptr);

  log.clear();
  SendMessageW(parent.GetHandle(), WM_COMMAND, MAKEWPARAM(7, 0), reinterpret_cast<LPARAM>(button));
  NMHDR header = {plain, 8, 2};
  SendMessageW(parent.GetHandle(), WM_NOTIFY, 8, reinterpret_cast<LPARAM>(&header));
  EXPECT_EQ(log, (std::vector<std::string>{"parent.OnCommand 7 0 null", "parent.Default 273",
                                           "parent.OnNotify 2", "parent.Default 78"}));
  parent.Destroy();
}

TEST_F(WindowTest, AFailedCreateLeavesNoPendingObject) {
  cUnregistered lost;
  EXPECT_FALSE(lost.Create(0, u"", WS_OVERLAPPEDWINDOW, kRect, nullptr, 0, nullptr));
  EXPECT_EQ(Window::GetPendingObject(), nullptr);
  EXPECT_EQ(lost.GetHandle(), nullptr);
  // The next window of the shared procedure without an object stays unbound.
  HWND plain = CreateWindowExW(0, L"VeltWindow", L"", WS_OVERLAPPEDWINDOW, 0, 0, 20, 20, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(cWindow::FromHandle(plain), nullptr);
  EXPECT_EQ(lost.GetHandle(), nullptr);
  DestroyWindow(plain);
}

TEST_F(WindowTest, NcDestroyUnbindsThenDeletesOnce) {
  int destroyed = 0;
  auto* window = new cRecorder("w", &log);
  window->destroyed = &destroyed;
  window->SetAutoDelete(true);
  ASSERT_TRUE(window->Create(0, u"", WS_OVERLAPPEDWINDOW, kRect, nullptr, 0, nullptr));
  HWND handle = window->GetHandle();
  log.clear();
  DestroyWindow(handle);
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"w.Default NCDESTROY userdata 0"}));
  EXPECT_FALSE(IsWindow(handle));

  // Without the flag the owner keeps the object, unbound.
  cRecorder kept("k", &log);
  ASSERT_TRUE(kept.Create(0, u"", WS_OVERLAPPEDWINDOW, kRect, nullptr, 0, nullptr));
  kept.Destroy();
  EXPECT_EQ(kept.GetHandle(), nullptr);
}

TEST_F(WindowTest, ControlColoursComeFromTheSkin) {
  Skin::cSkinColorSet colors = Skin::DefaultSkinColors();
  colors[Skin::WindowBackColor] = 0x00102030;
  colors[Skin::WindowTextColor] = 0x00405060;
  colors[Skin::FaceColor] = 0x00708090;
  colors[Skin::FaceTextColor] = 0x00A0B0C0;
  Skin::cSkin skin;
  skin.SetColors(&colors);
  Skin::cSkin* previous = Skin::GetCurrentSkin();
  Skin::SetCurrentSkin(&skin);
  cRecorder window("w", &log);
  ASSERT_TRUE(window.Create(0, u"", WS_OVERLAPPEDWINDOW, kRect, nullptr, 0, nullptr));
  HDC dc = CreateCompatibleDC(nullptr);
  struct Case {
    UINT message;
    HGDIOBJ brush;
    COLORREF text, back;
  } cases[] = {
      {WM_CTLCOLORDLG, skin.FaceBrush.handle, RGB(0xA0, 0xB0, 0xC0), RGB(0x70, 0x80, 0x90)},
      {WM_CTLCOLORMSGBOX, skin.FaceBrush.handle, RGB(0xA0, 0xB0, 0xC0), RGB(0x70, 0x80, 0x90)},
      {WM_CTLCOLOREDIT, skin.WindowBrush.handle, RGB(0x40, 0x50, 0x60), RGB(0x10, 0x20, 0x30)},
      {WM_CTLCOLORLISTBOX, skin.WindowBrush.handle, RGB(0x40, 0x50, 0x60), RGB(0x10, 0x20, 0x30)},
      {WM_CTLCOLORSTATIC, skin.FaceBrush.handle, RGB(0x40, 0x50, 0x60), RGB(0x70, 0x80, 0x90)},
      {WM_CTLCOLORBTN, skin.PressedBrush.handle, RGB(1, 2, 3), RGB(4, 5, 6)},
      {WM_CTLCOLORSCROLLBAR, skin.WindowBrush.handle, RGB(1, 2, 3), RGB(4, 5, 6)},
  };
  for (const Case& c : cases) {
    SetTextColor(dc, RGB(1, 2, 3));
    SetBkColor(dc, RGB(4, 5, 6));
    ASSERT_NE(c.brush, nullptr);
    EXPECT_EQ(reinterpret_cast<HGDIOBJ>(SendMessageW(window.GetHandle(), c.message, reinterpret_cast<WPARAM>(dc), 0)),
              c.brush)
        << c.message;
    EXPECT_EQ(GetTextColor(dc), c.text) << c.message;
    EXPECT_EQ(GetBkColor(dc), c.back) << c.message;
  }
  DeleteDC(dc);
  window.Destroy();
  Skin::SetCurrentSkin(previous);
}

namespace {

// Paints the client edge in a colour that tells whether the window had the focus.
class cEdgeSkin : public Skin::cSkin {
 public:
  void DrawClientEdge(GDI::cDC& dc, const cRect& rect, bool focused) override {
    dc.FrameRect(rect, focused ? 0x00FF0000 : 0x000000FF);
  }
};

COLORREF WindowPixel(HWND window, int x, int y) {
  HDC dc = GetWindowDC(window);
  const COLORREF pixel = GetPixel(dc, x, y);
  ReleaseDC(window, dc);
  return pixel;
}

}  // namespace

TEST_F(WindowTest, NonClientFrameFollowsFocusAndFillsTheScrollCorner) {
  cEdgeSkin skin;
  Skin::cSkinColorSet colors = Skin::DefaultSkinColors();
  colors[Skin::FacePressedColor] = 0x00336699;
  skin.SetColors(&colors);
  Skin::cSkin* previous = Skin::GetCurrentSkin();
  Skin::SetCurrentSkin(&skin);
  cRecorder parent("parent", &log), child("child", &log);
  ASSERT_TRUE(parent.Create(0, u"", WS_POPUP | WS_VISIBLE, cRect(0, 0, 300, 200), nullptr, 0, nullptr));
  ASSERT_TRUE(child.Create(WS_EX_CLIENTEDGE, u"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL,
                           cRect(10, 10, 210, 160), parent.GetHandle(), 3, nullptr));
  HWND window = child.GetHandle();
  SetForegroundWindow(parent.GetHandle());

  SetFocus(parent.GetHandle());
  SendMessageW(window, WM_NCPAINT, 1, 0);
  EXPECT_EQ(WindowPixel(window, 0, 0), RGB(0, 0, 0xFF));
  // The corner between the bars: 2 pixels of edge, then the bar sizes.
  const int x = 200 - 2 - GetSystemMetrics(SM_CXVSCROLL) + 1;
  const int y = 150 - 2 - GetSystemMetrics(SM_CYHSCROLL) + 1;
  EXPECT_EQ(WindowPixel(window, x, y), RGB(0x33, 0x66, 0x99));
  EXPECT_EQ(WindowPixel(window, 200 - 3, 150 - 3), RGB(0x33, 0x66, 0x99));

  SetFocus(window);
  ASSERT_EQ(GetFocus(), window);
  SendMessageW(window, WM_NCPAINT, 1, 0);
  EXPECT_EQ(WindowPixel(window, 0, 0), RGB(0xFF, 0, 0));
  parent.Destroy();
  Skin::SetCurrentSkin(previous);
}

namespace {

// A target that knows two commands; a modifier that records what it was told.
class cTarget : public cWindow {
 public:
  bool OnUpdateControl(Window::cControlModifier* modifier) override {
    if (modifier->id == 1) {
      modifier->Enable(false);
      modifier->CheckRadio(true);
      return true;
    }
    return modifier->id == 2;
  }
};
class cRecordingModifier : public Window::cControlModifier {
 public:
  void Enable(bool on) override { calls.push_back(on ? "enable" : "disable"); }
  void Check(bool on) override { calls.push_back(on ? "check" : "uncheck"); }
  std::vector<std::string> calls;
};

}  // namespace

TEST_F(WindowTest, CommandStatesArePulledFromTheTarget) {
  cTarget target;
  cRecordingModifier modifier;
  modifier.id = 1;
  EXPECT_TRUE(target.OnUpdateControl(&modifier));
  EXPECT_EQ(modifier.calls, (std::vector<std::string>{"disable", "check"}));  // radio falls back to Check
  modifier.calls.clear();
  modifier.id = 3;
  EXPECT_FALSE(target.OnUpdateControl(&modifier));
  EXPECT_TRUE(modifier.calls.empty());
}

TEST_F(WindowTest, WindowDeviceContextsAreReleasedNotDeleted) {
  cWindow window;
  ASSERT_TRUE(window.Create(0, u"", WS_POPUP | WS_VISIBLE, kRect, nullptr, 0, nullptr));
  HDC seen = nullptr;
  {
    GDI::cClientDC dc(&window);
    seen = dc.hdc;
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(dc.ownsDC, 1);
  }
  // Released, not deleted: the window hands out a DC again and the painting works.
  GDI::cClientDC again(&window);
  EXPECT_NE(again.hdc, nullptr);
  EXPECT_NE(GetPixel(again.hdc, 0, 0), CLR_INVALID);
  window.Destroy();
}
