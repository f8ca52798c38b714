#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/application.h"
#include "foundation/wide_string.h"
#include "toolkit/core/control_modifier.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/window.h"
#include "toolkit/core/window_dc_win.h"
#include "toolkit/core/window_toolkit_win.h"

using Window::cWindow;

namespace {

// Records every handler call; answers are set per test.
class cRecorder : public cWindow {
 public:
  explicit cRecorder(std::string name, std::vector<std::string>* log) : m_name(std::move(name)), m_log(log) {}
  ~cRecorder() override { ++*destroyed; }

  bool OnCommand(std::uint32_t id, std::uint32_t code, cWindow* sender) override {
    m_log->push_back(m_name + ".OnCommand " + std::to_string(id) + " " + std::to_string(code) +
                     " " + NameOf(sender));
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

  const std::string& Name() const { return m_name; }
  static std::string NameOf(cWindow* window) {
    if (window == nullptr) return "null";
    auto* recorder = dynamic_cast<cRecorder*>(window);
    return recorder ? recorder->m_name : "?";
  }
  void Append(const std::string& line) { m_log->push_back(line); }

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
  HWND plain = CreateWindowExW(0, L"MvWindow", L"", WS_CHILD, 0, 0, 20, 20, parent.GetHandle(),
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
  HWND plain = CreateWindowExW(0, L"MvWindow", L"", WS_OVERLAPPEDWINDOW, 0, 0, 20, 20, nullptr, nullptr,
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
  EXPECT_EQ(cWindow::FromHandle(handle), window);
  DestroyWindow(handle);
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"w.Default NCDESTROY userdata 0"}));
  EXPECT_FALSE(IsWindow(handle));
  EXPECT_EQ(cWindow::FromHandle(handle), nullptr);

  // Without the flag the owner keeps the object, unbound.
  cRecorder kept("k", &log);
  ASSERT_TRUE(kept.Create(0, u"", WS_OVERLAPPEDWINDOW, kRect, nullptr, 0, nullptr));
  kept.Destroy();
  EXPECT_EQ(kept.GetHandle(), nullptr);
}

// An object that goes while its window lives must not leave the window calling into it:
// the next top-level message (an activation reaching every window of the thread) would
// run a dead object's handler.
TEST_F(WindowTest, AnObjectThatGoesTakesItsOwnWindowAndGivesASubclassedControlBack) {
  HWND own = nullptr;
  {
    cRecorder window("own", &log);
    ASSERT_TRUE(window.Create(0, u"", WS_POPUP, kRect, nullptr, 0, nullptr));
    own = window.GetHandle();
  }
  EXPECT_FALSE(IsWindow(own));

  cRecorder parent("parent", &log);
  ASSERT_TRUE(parent.Create(0, u"", WS_OVERLAPPEDWINDOW, kRect, nullptr, 0, nullptr));
  HWND edit = CreateWindowExW(0, L"EDIT", L"kept", WS_CHILD | WS_VISIBLE, 0, 0, 80, 20, parent.GetHandle(),
                              nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(edit, nullptr);
  const LONG_PTR systemProc = GetWindowLongPtrW(edit, GWLP_WNDPROC);
  {
    cWindow wrapper;
    ASSERT_TRUE(wrapper.Subclass(edit, 0));
    EXPECT_NE(GetWindowLongPtrW(edit, GWLP_WNDPROC), systemProc);
  }
  ASSERT_TRUE(IsWindow(edit));
  EXPECT_EQ(GetWindowLongPtrW(edit, GWLP_WNDPROC), systemProc);
  EXPECT_EQ(cWindow::FromHandle(edit), nullptr);
  wchar_t text[16] = {};
  GetWindowTextW(edit, text, 16);
  EXPECT_STREQ(text, L"kept");
  parent.Destroy();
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

// The window's whole rectangle copied from a window DC into a 32-bit DIB, as 0xRRGGBB.
class cWindowPixels {
 public:
  explicit cWindowPixels(HWND window) {
    RECT rect;
    GetWindowRect(window, &rect);
    width = rect.right - rect.left;
    height = rect.bottom - rect.top;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC source = GetWindowDC(window);
    HDC memory = CreateCompatibleDC(source);
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, source, 0, 0, SRCCOPY);
    GdiFlush();
    const auto* p = static_cast<const std::uint32_t*>(bits);
    pixels.assign(p, p + std::size_t(width) * height);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(window, source);
  }
  std::uint32_t At(int x, int y) const { return pixels[std::size_t(y) * width + x] & 0xFFFFFF; }
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
};

// Fills each scroll bar strip with a colour that tells which bar it is and records what
// the window handed over; counts the frame painters.
class cBarSkin : public Skin::cSkin {
 public:
  void DrawScrollBar(GDI::cDC& dc, const cRect& rect, std::uint32_t flags, const SCROLLINFO& info,
                     std::int32_t tracking) override {
    dc.FillSolidRect(rect, flags ? kVertical : kHorizontal);
    bars.push_back((flags ? "V " : "H ") + std::to_string(rect.Width()) + "x" + std::to_string(rect.Height()) +
                   " pos " + std::to_string(info.nPos) + " part " + std::to_string(tracking));
  }
  void DrawClientEdge(GDI::cDC& dc, const cRect& rect, bool focused) override {
    ++edges;
    cSkin::DrawClientEdge(dc, rect, focused);
  }
  static constexpr Painter::Color kVertical = 0x00123456;
  static constexpr Painter::Color kHorizontal = 0x00654321;
  std::vector<std::string> bars;
  int edges = 0;
};

// A window that says which of its bars is pressed, as the scroll-bar classes will.
class cBarWindow : public cWindow {
 public:
  void Press(int bar, int part) {
    m_pressedScrollBar = bar;
    m_pressedScrollPart = part;
  }
};

class NonClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cWindow::RegisterClass();
    colors = Skin::DefaultSkinColors();
    // Distinct colours for every part of the frames.
    colors[Skin::WindowBackColor] = 0x00102030;
    colors[Skin::FaceLightColor] = 0x00203040;
    colors[Skin::FaceShadeColor] = 0x00304050;
    colors[Skin::FacePressedColor] = 0x00336699;
    colors[Skin::LineColor] = 0x00405060;
    colors[Skin::LineDarkColor] = 0x00506070;
    colors[Skin::HotColor] = 0x00E01020;
    skin.SetColors(&colors);
    previous = Skin::GetCurrentSkin();
    Skin::SetCurrentSkin(&skin);
    ASSERT_TRUE(parent.Create(0, u"", WS_POPUP | WS_VISIBLE, cRect(0, 0, 320, 240), nullptr, 0, nullptr));
    SetForegroundWindow(parent.GetHandle());
  }
  void TearDown() override {
    parent.Destroy();
    Skin::SetCurrentSkin(previous);
  }
  // A 200 x 150 child with the styles, painted once.
  cWindowPixels Paint(cBarWindow& window, std::uint32_t exStyle, std::uint32_t style) {
    EXPECT_TRUE(window.Create(exStyle, u"", WS_CHILD | WS_VISIBLE | style, cRect(10, 10, 210, 160),
                              parent.GetHandle(), 3, nullptr));
    SendMessageW(window.GetHandle(), WM_NCPAINT, 1, 0);
    return cWindowPixels(window.GetHandle());
  }

  Skin::cSkinColorSet colors;
  cBarSkin skin;
  Skin::cSkin* previous = nullptr;
  cWindow parent;
};

}  // namespace

// Client edge: ring of LineColor, then WindowBackColor top-left and FaceShadeColor
// bottom-right; both rings HotColor while the window holds the focus.
TEST_F(NonClientTest, AClientEdgeFollowsTheFocus) {
  cBarWindow window;
  cWindowPixels blurred = Paint(window, WS_EX_CLIENTEDGE, 0);
  const int w = blurred.width, h = blurred.height;
  ASSERT_EQ(w, 200);
  struct Probe {
    int x, y;
    Painter::Color blurred, focused;
  } probes[] = {
      {0, 0, 0x405060, 0xE01020},          {w - 1, h - 1, 0x405060, 0xE01020},
      {w / 2, 0, 0x405060, 0xE01020},      {1, 1, 0x102030, 0xE01020},
      {w / 2, 1, 0x102030, 0xE01020},      {1, h / 2, 0x102030, 0xE01020},
      {w - 2, h - 2, 0x304050, 0xE01020},  {w - 2, h / 2, 0x304050, 0xE01020},
      {w / 2, h - 2, 0x304050, 0xE01020},
  };
  for (const Probe& p : probes) EXPECT_EQ(blurred.At(p.x, p.y), p.blurred) << p.x << "," << p.y;

  window.SetFocus();
  ASSERT_EQ(GetFocus(), window.GetHandle());
  SendMessageW(window.GetHandle(), WM_NCPAINT, 1, 0);
  cWindowPixels focused(window.GetHandle());
  for (const Probe& p : probes) EXPECT_EQ(focused.At(p.x, p.y), p.focused) << p.x << "," << p.y;

  // Losing the focus paints the plain frame again.
  parent.SetFocus();
  SendMessageW(window.GetHandle(), WM_NCPAINT, 1, 0);
  EXPECT_EQ(cWindowPixels(window.GetHandle()).At(1, 1), 0x102030u);
}

TEST_F(NonClientTest, WindowEdgesStaticEdgesAndModalFramesNest) {
  {
    // Window edge then modal frame: three rings.
    cBarWindow window;
    cWindowPixels pixels = Paint(window, WS_EX_WINDOWEDGE | WS_EX_DLGMODALFRAME, 0);
    const int w = pixels.width, h = pixels.height;
    EXPECT_EQ(pixels.At(0, 0), 0x304050u);  // FaceShadeColor, LineColor
    EXPECT_EQ(pixels.At(w - 1, h - 1), 0x405060u);
    EXPECT_EQ(pixels.At(1, 1), 0x203040u);  // FaceLightColor, LineDarkColor
    EXPECT_EQ(pixels.At(w - 2, h - 2), 0x506070u);
    EXPECT_EQ(pixels.At(2, 2), 0x304050u);  // the modal frame
    EXPECT_EQ(pixels.At(w - 3, h - 3), 0x405060u);
    EXPECT_EQ(skin.edges, 0);
  }
  {
    // Client edge (2) then static edge (1): the static ring is LineColor, unfocused.
    cBarWindow window;
    cWindowPixels pixels = Paint(window, WS_EX_CLIENTEDGE | WS_EX_STATICEDGE, 0);
    EXPECT_EQ(pixels.At(2, 2), 0x405060u);
    EXPECT_EQ(pixels.At(pixels.width - 3, pixels.height / 2), 0x405060u);
    EXPECT_EQ(skin.edges, 1);
  }
  {
    // A bordered window keeps the system's frame: the skin is not asked.
    cBarWindow window;
    Paint(window, WS_EX_CLIENTEDGE, WS_BORDER);
    EXPECT_EQ(skin.edges, 1);
  }
}

// The bars lie inside the frame; the corner between two bars is FacePressedColor; a
// lone vertical bar runs down to the frame's bottom edge.
TEST_F(NonClientTest, ScrollBarsAndTheirCorner) {
  const int cxV = GetSystemMetrics(SM_CXVSCROLL), cyH = GetSystemMetrics(SM_CYHSCROLL);
  {
    cBarWindow window;
    ASSERT_TRUE(window.Create(WS_EX_CLIENTEDGE, u"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL,
                              cRect(10, 10, 210, 160), parent.GetHandle(), 3, nullptr));
    SCROLLINFO info = {sizeof(info), SIF_RANGE | SIF_POS, 0, 100, 0, 40, 0};
    SetScrollInfo(window.GetHandle(), SB_VERT, &info, FALSE);
    window.Press(1, 5);
    skin.bars.clear();
    SendMessageW(window.GetHandle(), WM_NCPAINT, 1, 0);
    cWindowPixels pixels(window.GetHandle());
    const int right = 200 - 2, bottom = 150 - 2;  // inside the client edge
    EXPECT_EQ(skin.bars, (std::vector<std::string>{
                             "V " + std::to_string(cxV) + "x" + std::to_string(bottom - 2 - cyH) + " pos 40 part 5",
                             "H " + std::to_string(right - 2 - cxV) + "x" + std::to_string(cyH) + " pos 0 part 0"}));
    // Vertical strip: x in [right - cxV, right), y in [2, bottom - cyH).
    EXPECT_EQ(pixels.At(right - cxV, 2), 0x123456u);
    EXPECT_EQ(pixels.At(right - 1, bottom - cyH - 1), 0x123456u);
    EXPECT_EQ(pixels.At(right, 2), 0x304050u);  // the edge's inner ring beside it
    // Horizontal strip: y in [bottom - cyH, bottom), x in [2, right - cxV).
    EXPECT_EQ(pixels.At(2, bottom - cyH), 0x654321u);
    EXPECT_EQ(pixels.At(right - cxV - 1, bottom - 1), 0x654321u);
    // The corner.
    for (int y : {bottom - cyH, bottom - 1}) {
      for (int x : {right - cxV, right - 1}) EXPECT_EQ(pixels.At(x, y), 0x336699u) << x << "," << y;
    }
    window.Press(2, 3);
    skin.bars.clear();
    SendMessageW(window.GetHandle(), WM_NCPAINT, 1, 0);
    ASSERT_EQ(skin.bars.size(), 2u);
    EXPECT_EQ(skin.bars[0].substr(skin.bars[0].size() - 6), "part 0");
    EXPECT_EQ(skin.bars[1].substr(skin.bars[1].size() - 6), "part 3");
    window.Destroy();
  }
  {
    cBarWindow window;
    cWindowPixels pixels = Paint(window, WS_EX_CLIENTEDGE, WS_VSCROLL);
    const int right = 200 - 2, bottom = 150 - 2;
    EXPECT_EQ(pixels.At(right - 1, bottom - 1), 0x123456u);
    EXPECT_EQ(pixels.At(right - cxV, bottom - 1), 0x123456u);
  }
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

namespace {

// Refuses its creation after the first message reached it.
class cRefusing : public cWindow {
 public:
  bool OnNcCreate(tagCREATESTRUCTW*) override { return false; }
};

class cEditControl : public Window::cCommonControl {
 public:
  const char16_t* GetClassName() const override { return u"EDIT"; }
  void OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override {
    keys.push_back(int(key));
    cCommonControl::OnKeyDown(key, repeat, flags);
  }
  std::vector<int> keys;
};

class cCounted : public Window::cCommonControl {
 public:
  ~cCounted() override { ++*deleted; }
  int* deleted = nullptr;
};

}  // namespace

TEST_F(WindowTest, PendingObjectsNeverOutliveTheirCreation) {
  // Refused after the first message: bound, then the window is gone.
  cRefusing refused;
  EXPECT_FALSE(refused.Create(0, u"", WS_POPUP, kRect, nullptr, 0, nullptr));
  EXPECT_EQ(Window::GetPendingObject(), nullptr);
  // An object made and dropped while it waits for its window leaves nothing behind.
  {
    cUnregistered gone;
    EXPECT_FALSE(gone.Create(0, u"", WS_POPUP, kRect, nullptr, 0, nullptr));
  }
  HWND plain = CreateWindowExW(0, L"MvWindow", L"", WS_POPUP, 0, 0, 20, 20, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(cWindow::FromHandle(plain), nullptr);
  EXPECT_EQ(Window::BindPendingObject(plain), nullptr);
  DestroyWindow(plain);
}

// A toolkit class made as a control reaches its handlers only after creation; a
// system class without subclassing never does; subclassing chains to the class.
TEST_F(WindowTest, ControlsBindAfterCreation) {
  cRecorder parent("parent", &log), control("control", &log);
  ASSERT_TRUE(parent.Create(0, u"", WS_OVERLAPPEDWINDOW, kRect, nullptr, 0, nullptr));
  log.clear();
  ASSERT_TRUE(control.CreateControl(0, u"", WS_CHILD | WS_VISIBLE, cRect(0, 0, 30, 20), &parent, 12, false));
  EXPECT_EQ(cWindow::FromHandle(control.GetHandle()), &control);
  EXPECT_TRUE(log.empty());  // no OnNcCreate
  SendMessageW(control.GetHandle(), WM_TIMER, 1, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"control.OnTimer 1"}));
  EXPECT_EQ(GetDlgCtrlID(control.GetHandle()), 12);

  cEditControl plainEdit, subclassed;
  ASSERT_TRUE(plainEdit.CreateControl(0, u"", WS_CHILD, cRect(0, 0, 30, 20), &parent, 13, false));
  SendMessageW(plainEdit.GetHandle(), WM_KEYDOWN, 'A', 0);
  EXPECT_TRUE(plainEdit.keys.empty());

  ASSERT_TRUE(subclassed.CreateControl(0, u"", WS_CHILD, cRect(0, 0, 30, 20), &parent, 14, true));
  SendMessageW(subclassed.GetHandle(), WM_KEYDOWN, 'B', 0);
  EXPECT_EQ(subclassed.keys, (std::vector<int>{'B'}));
  // Default processing is the edit class's own: the text the class keeps.
  SendMessageW(subclassed.GetHandle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"kept"));
  Container::cWideString text;
  EXPECT_EQ(subclassed.GetText(text), 4);
  EXPECT_EQ(std::u16string(text.c_str()), u"kept");

  // Subclassing an existing window of this process adds the extra style.
  HWND button = CreateWindowExW(0, L"BUTTON", L"b", WS_CHILD, 0, 0, 20, 20, parent.GetHandle(),
                                reinterpret_cast<HMENU>(15), GetModuleHandleW(nullptr), nullptr);
  int deleted = 0;
  auto* wrapped = new cCounted;
  wrapped->deleted = &deleted;
  wrapped->SetAutoDelete(true);
  ASSERT_TRUE(wrapped->Subclass(button, WS_TABSTOP));
  EXPECT_EQ(cWindow::FromHandle(button), wrapped);
  EXPECT_TRUE(GetWindowLongPtrW(button, GWL_STYLE) & WS_TABSTOP);
  EXPECT_EQ(SendMessageW(button, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  // Another process's window is never bound.
  cWindow outsider;
  EXPECT_FALSE(outsider.Subclass(GetDesktopWindow(), 0));
  EXPECT_EQ(outsider.GetHandle(), nullptr);

  // The parent's destruction takes the children: the wrapped button deletes itself once.
  parent.Destroy();
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(control.GetHandle(), nullptr);
}

namespace {

// Makes a toolkit control inside its own OnCreate, as frames make their children.
class cParentMakingAControl : public cWindow {
 public:
  Window::LResult OnCreate(tagCREATESTRUCTW* create) override {
    pendingInOnCreate = Window::GetPendingObject();
    made = control.CreateControl(0, u"", WS_CHILD | WS_VISIBLE, cRect(5, 5, 45, 25), this, 21, false);
    return cWindow::OnCreate(create);
  }
  cWindow* pendingInOnCreate = reinterpret_cast<cWindow*>(1);
  bool made = false;
  cWindow control;
};

}  // namespace

// Binding hands the pending object over and clears it: a control made inside
// OnCreate binds to itself and leaves its parent bound to the parent.
TEST_F(WindowTest, BindingClearsThePendingObject) {
  cParentMakingAControl parent;
  ASSERT_TRUE(parent.Create(0, u"", WS_OVERLAPPEDWINDOW, kRect, nullptr, 0, nullptr));
  EXPECT_EQ(parent.pendingInOnCreate, nullptr);
  ASSERT_TRUE(parent.made);
  EXPECT_EQ(cWindow::FromHandle(parent.GetHandle()), &parent);
  EXPECT_EQ(cWindow::FromHandle(parent.control.GetHandle()), &parent.control);
  EXPECT_EQ(GetParent(parent.control.GetHandle()), parent.GetHandle());

  // With its user data cleared a window answers no object, though it was bound.
  const HWND handle = parent.control.GetHandle();
  const LONG_PTR data = GetWindowLongPtrW(handle, GWLP_USERDATA);
  SetWindowLongPtrW(handle, GWLP_USERDATA, 0);
  EXPECT_EQ(cWindow::FromHandle(handle), nullptr);
  SetWindowLongPtrW(handle, GWLP_USERDATA, data);
  EXPECT_EQ(cWindow::FromHandle(handle), &parent.control);
  parent.Destroy();
}

// A child's rectangle holds its left and top edges but not its right and bottom.
TEST_F(WindowTest, ChildFromPointLeavesOutTheRightAndBottomEdges) {
  cRecorder parent("parent", &log), child("child", &log);
  ASSERT_TRUE(parent.Create(0, u"", WS_POPUP | WS_VISIBLE, cRect(50, 50, 250, 200), nullptr, 0, nullptr));
  ASSERT_TRUE(child.Create(0, u"", WS_CHILD | WS_VISIBLE, cRect(10, 20, 40, 60), parent.GetHandle(), 1, nullptr));
  struct Case {
    int x, y;
    bool in;
  } cases[] = {{10, 20, true}, {39, 59, true}, {40, 30, false}, {20, 60, false},
               {9, 30, false},  {20, 19, false}, {40, 60, false}};
  for (const Case& c : cases)
    EXPECT_EQ(parent.ChildFromPoint(cPoint{c.x, c.y}), c.in ? &child : nullptr) << c.x << "," << c.y;
  parent.Destroy();
}

// A skin sets the splitter bars' thickness from its font height, rounded to even.
TEST_F(WindowTest, SplitterSizeFollowsTheSkinsFontHeight) {
  Skin::cSkin* previous = Skin::GetCurrentSkin();
  const std::int32_t oldWidth = Window::g_splitterWidth, oldHeight = Window::g_splitterHeight;
  Skin::cSkin skin;
  Skin::SetCurrentSkin(&skin);
  cRecorder window("w", &log);
  for (const auto& [font, size] : {std::pair{12, 4}, std::pair{15, 6}, std::pair{9, 4}, std::pair{21, 8}, std::pair{8, 2}}) {
    skin.FontHeight = font;
    window.SetSkin(&skin);
    EXPECT_EQ(Window::g_splitterWidth, size) << font;
    EXPECT_EQ(Window::g_splitterHeight, size) << font;
  }
  Skin::SetCurrentSkin(previous);
  Window::g_splitterWidth = oldWidth;
  Window::g_splitterHeight = oldHeight;
}

namespace {

class cFocusRecorder : public cRecorder {
 public:
  using cRecorder::cRecorder;
  Window::LResult OnChildSetFocus(cWindow* child, cWindow* other) override {
    Log("OnChildSetFocus", child, other);
    return cRecorder::OnChildSetFocus(child, other);
  }
  Window::LResult OnChildKillFocus(cWindow* child, cWindow* other) override {
    Log("OnChildKillFocus", child, other);
    return cRecorder::OnChildKillFocus(child, other);
  }
  void Log(const char* what, cWindow* child, cWindow* other) {
    auto name = [](cWindow* w) { return w ? static_cast<cFocusRecorder*>(w)->Name() : std::string("null"); };
    Append(Name() + "." + what + " " + name(child) + " " + name(other));
  }
};

}  // namespace

TEST_F(WindowTest, FocusChangesClimbToTheTop) {
  cFocusRecorder top("top", &log), middle("middle", &log), a("a", &log), b("b", &log);
  ASSERT_TRUE(top.Create(0, u"", WS_POPUP | WS_VISIBLE, kRect, nullptr, 0, nullptr));
  ASSERT_TRUE(middle.Create(0, u"", WS_CHILD | WS_VISIBLE, cRect(0, 0, 100, 100), top.GetHandle(), 1, nullptr));
  ASSERT_TRUE(a.Create(0, u"", WS_CHILD | WS_VISIBLE, cRect(0, 0, 20, 20), middle.GetHandle(), 2, nullptr));
  ASSERT_TRUE(b.Create(0, u"", WS_CHILD | WS_VISIBLE, cRect(30, 0, 50, 20), middle.GetHandle(), 3, nullptr));
  SetForegroundWindow(top.GetHandle());
  a.SetFocus();
  log.clear();
  EXPECT_EQ(b.SetFocus(), &a);
  EXPECT_EQ(log, (std::vector<std::string>{"middle.OnChildKillFocus a b", "top.OnChildKillFocus a b",
                                           "middle.OnChildSetFocus b a", "top.OnChildSetFocus b a"}));
  EXPECT_EQ(top.GetFocusObject(), &b);
  top.Destroy();
}

TEST_F(WindowTest, ServicesActOnlyWhenSomethingChanges) {
  cRecorder parent("parent", &log), child("child", &log), other("other", &log);
  ASSERT_TRUE(parent.Create(0, u"", WS_POPUP | WS_VISIBLE, cRect(0, 0, 300, 200), nullptr, 0, nullptr));
  ASSERT_TRUE(child.Create(0, u"", WS_CHILD | WS_VISIBLE, cRect(10, 20, 60, 50), parent.GetHandle(), 8, nullptr));
  ASSERT_TRUE(other.Create(0, u"", WS_CHILD | WS_VISIBLE, cRect(100, 20, 160, 50), parent.GetHandle(), 9, nullptr));

  // Show answers whether the window was visible, and false when nothing changed.
  EXPECT_FALSE(child.Show(true));
  EXPECT_TRUE(child.Show(false));
  EXPECT_FALSE(child.Show(false));
  EXPECT_FALSE(child.Show(true));
  EXPECT_TRUE(IsWindowVisible(child.GetHandle()));

  // MoveTo compares the rectangle in the parent's client area.
  EXPECT_FALSE(child.MoveTo(cRect(10, 20, 60, 50)));
  EXPECT_TRUE(child.MoveTo(cRect(12, 20, 62, 50)));
  EXPECT_FALSE(child.MoveToPoint(cPoint{12, 20}));
  EXPECT_TRUE(child.MoveToPoint(cPoint{0, 0}));
  EXPECT_FALSE(parent.MoveTo(cRect(0, 0, 300, 200)));  // a pop-up compares its screen rectangle

  // ChildFromPoint: the first child in Z order holding the client point.
  EXPECT_EQ(parent.ChildFromPoint(cPoint{5, 5}), &child);
  EXPECT_EQ(parent.ChildFromPoint(cPoint{120, 30}), &other);
  EXPECT_EQ(parent.ChildFromPoint(cPoint{250, 150}), nullptr);

  // SendNotify fills the header and the parent answers it.
  parent.notifyAnswer = true;
  log.clear();
  NMHDR header = {};
  EXPECT_EQ(child.SendNotify(21, &header), 77);
  EXPECT_EQ(header.hwndFrom, child.GetHandle());
  EXPECT_EQ(header.idFrom, 8u);
  EXPECT_EQ(log, (std::vector<std::string>{"parent.OnNotify 21"}));
  // Without a parent object nothing is sent.
  EXPECT_EQ(parent.SendNotify(22, &header), 0);

  // SendCommand carries the sender's id and handle.
  log.clear();
  parent.SendCommand(7, &other);
  parent.SendCommand(6, nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"other.OnCommand 9 7 other", "parent.OnCommand 9 7 other",
                                           "parent.Default 273", "parent.OnCommand 0 6 null",
                                           "parent.Default 273"}));

  // Layered alpha: 255 removes the style, a negative alpha is 0.
  parent.SetLayeredAlpha(-5);
  BYTE alpha = 99;
  DWORD flags = 0;
  EXPECT_TRUE(GetWindowLongPtrW(parent.GetHandle(), GWL_EXSTYLE) & WS_EX_LAYERED);
  ASSERT_TRUE(GetLayeredWindowAttributes(parent.GetHandle(), nullptr, &alpha, &flags));
  EXPECT_EQ(alpha, 0);
  EXPECT_EQ(flags, DWORD(LWA_ALPHA));
  parent.SetLayeredAlpha(255);
  EXPECT_FALSE(GetWindowLongPtrW(parent.GetHandle(), GWL_EXSTYLE) & WS_EX_LAYERED);

  // CenterOn the screen: (0 + cx + left - right) / 2.
  parent.CenterOn(nullptr);
  RECT rect;
  GetWindowRect(parent.GetHandle(), &rect);
  EXPECT_EQ(rect.left, (GetSystemMetrics(SM_CXSCREEN) - 300) / 2);
  EXPECT_EQ(rect.top, (GetSystemMetrics(SM_CYSCREEN) - 200) / 2);

  // SetParent answers the previous parent's object.
  EXPECT_EQ(other.SetParent(&child), &parent);
  EXPECT_EQ(other.GetParentObject(), &child);
  parent.Destroy();
}

namespace {

std::vector<std::string>* g_registered = nullptr;
template <int N>
std::uint32_t Register() {
  static const char* names[] = {"MvButton", "ToolWindow", "Extra", "ControlBar", "MvList"};
  g_registered->push_back(names[N]);
  return 0;
}

}  // namespace

TEST_F(WindowTest, StartUpRegistersTheClassesInTheToolkitsOrder) {
  std::vector<std::string> registered;
  g_registered = &registered;
  Window::AddClassRegistration(u"MvButton", Register<0>);
  Window::AddClassRegistration(u"ToolWindow", Register<1>);
  Window::AddClassRegistration(u"Extra", Register<2>);
  Window::AddClassRegistration(u"ControlBar", Register<0>);
  Window::AddClassRegistration(u"ControlBar", Register<3>);  // replaces the first
  Window::AddClassRegistration(u"MvList", Register<4>);
  Application::cWinApp app;
  app.GetExecutableModule().Attach(reinterpret_cast<Application::ModuleHandle>(GetModuleHandleW(nullptr)), false);
  Skin::cSkin* previous = Skin::GetCurrentSkin();
  Skin::cSkin skin;
  Window::InitWindowToolkit(app, &skin, nullptr, 133);
  EXPECT_EQ(registered, (std::vector<std::string>{"ControlBar", "MvList", "ToolWindow", "MvButton", "Extra"}));
  EXPECT_EQ(Skin::GetCurrentSkin(), &skin);
  EXPECT_EQ(Window::GetToolkitApp(), &app);
  EXPECT_FALSE(skin.SkinPicture.IsEmpty());  // bitmap 133 of the program's resources
  Skin::SetCurrentSkin(previous);
  // Later start-ups in this process register nothing of the test's.
  Window::AddClassRegistration(u"MvButton", [] { return 0u; });
  for (const char16_t* name : {u"ToolWindow", u"Extra", u"ControlBar", u"MvList"}) {
    Window::AddClassRegistration(name, [] { return 0u; });
  }
  g_registered = nullptr;
}

namespace {

// The rule a state refresh offers children by, read straight from the system: the visible
// children in Z order up to the first without an object.
std::vector<HWND> ChildrenByTheRule(HWND parent) {
  std::vector<HWND> out;
  for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    if (cWindow::FromHandle(child) == nullptr) break;
    if (IsWindowVisible(child)) out.push_back(child);
  }
  return out;
}

// All children in Z order up to the first without an object, that one included.
std::vector<HWND> ChildrenToTheFirstForeign(HWND parent) {
  std::vector<HWND> out;
  for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    out.push_back(child);
    if (cWindow::FromHandle(child) == nullptr) break;
  }
  return out;
}

std::vector<HWND> ChildrenInARefresh(HWND parent) {
  Window::cStateRefreshScope refresh;
  std::vector<HWND> children;
  EXPECT_TRUE(Window::StateRefreshChildren(parent, children));
  return children;
}

}  // namespace

// The children a refresh reads are kept between refreshes, and so is the order the bars'
// and trees' pre-translation walks; each change to them (a child made, one moved in Z
// order, destroyed, hidden, taken by another parent, one given by another parent, a
// foreign child followed by one of ours bound late) is seen by the next read as the system
// has it.
TEST_F(WindowTest, ARefreshSeesEveryChangeToTheChildrenItKept) {
  cRecorder parent("parent", &log), other("other", &log);
  ASSERT_TRUE(parent.Create(0, u"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, kRect, nullptr, 0, nullptr));
  ASSERT_TRUE(other.Create(0, u"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, kRect, nullptr, 0, nullptr));
  std::vector<std::unique_ptr<cRecorder>> kids;
  auto make = [&](const char* name) {
    kids.push_back(std::make_unique<cRecorder>(name, &log));
    EXPECT_TRUE(kids.back()->Create(0, u"", WS_CHILD | WS_VISIBLE, cRect(0, 0, 20, 20), parent.GetHandle(),
                                    std::uintptr_t(kids.size()), nullptr));
    return kids.back()->GetHandle();
  };
  HWND a = make("a"), b = make("b"), c = make("c");
  const HWND p = parent.GetHandle();
  ASSERT_EQ(ChildrenInARefresh(p), (std::vector<HWND>{a, b, c}));
  ASSERT_EQ(Window::ChildrenToFirstWithoutObject(p), (std::vector<HWND>{a, b, c}));
  cRecorder given("given", &log);
  ASSERT_TRUE(given.Create(0, u"", WS_CHILD | WS_VISIBLE, cRect(0, 0, 20, 20), other.GetHandle(), 9, nullptr));
  const struct {
    const char* change;
    std::function<void()> make;
  } changes[] = {
      {"a child made", [&] { make("d"); }},
      {"a child moved to the top", [&] { SetWindowPos(c, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }},
      {"a child hidden", [&] { ShowWindow(b, SW_HIDE); }},
      {"a child destroyed", [&] { DestroyWindow(a); }},
      {"a child taken by another parent", [&] { SetParent(c, other.GetHandle()); }},
      {"a child given by another parent", [&] { SetParent(given.GetHandle(), p); }},
      {"a hidden child given back", [&] {
         ShowWindow(given.GetHandle(), SW_HIDE);
         SetParent(given.GetHandle(), other.GetHandle());
         SetParent(given.GetHandle(), p);
       }},
      {"a foreign child, then one bound late",
       [&] {
         CreateWindowExW(WS_EX_NOPARENTNOTIFY, L"BUTTON", L"x", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, p, nullptr,
                         GetModuleHandleW(nullptr), nullptr);
         make("e");
       }},
  };
  for (const auto& step : changes) {
    step.make();
    EXPECT_EQ(ChildrenInARefresh(p), ChildrenByTheRule(p)) << step.change;
    EXPECT_EQ(Window::ChildrenToFirstWithoutObject(p), ChildrenToTheFirstForeign(p)) << step.change;
  }
  kids.clear();
  given.Destroy();
  parent.Destroy();
  other.Destroy();
}
