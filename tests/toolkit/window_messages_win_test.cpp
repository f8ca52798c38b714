// How messages are decoded into handlers, what default processing receives, and the
// services around them: gestures through their seam, dropped files, menus, the wheel.
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "foundation/wide_string.h"
#include "toolkit/core/control_modifier.h"
#include "toolkit/core/menu.h"
#include "toolkit/core/window.h"
#include "toolkit/core/window_toolkit_win.h"

using Window::cWindow;
using Window::LParam;
using Window::LResult;
using Window::WParam;

namespace {

// A null pointer is written as "nullpt" instead of being read, so a handler that gets no point
// fails the comparison of logs and does not crash the test. Coordinates print signed, as in
// "-5,7".
std::string Pt(const POINT* p) { return p ? std::to_string(p->x) + "," + std::to_string(p->y) : "nullpt"; }

// Names of the objects the log mentions.
std::map<const cWindow*, std::string>& Names() {
  // One map serves all cDecoder objects, because a handler is given only a window pointer and has
  // to turn it into a readable name. The pointers are compared as keys and not dereferenced here.
  static std::map<const cWindow*, std::string> names;
  return names;
}
std::string NameOf(const cWindow* window) {
  // The two fallbacks keep different outcomes apart: "null" means the handler received no object,
  // while "?" means it received one that is not registered in Names().
  if (window == nullptr) return "null";
  auto it = Names().find(window);
  return it == Names().end() ? "?" : it->second;
}

// Every handler records its decoded arguments and then runs the base class, so the log
// also shows what default processing received. Once swallowing, DefaultProc answers
// defaultAnswer without reaching the system (WM_CLOSE must not destroy the window).
class cDecoder : public cWindow {
 public:
  // The name is entered in the constructor, before Create can send messages, so handlers that run
  // during creation can already find it.
  explicit cDecoder(std::string name) { Names()[this] = std::move(name); }
  // The entry goes with the object; otherwise a later window at the same address would be logged
  // under the old name.
  ~cDecoder() override { Names().erase(this); }

  void Log(const std::string& line) { log.push_back(line); }

  // Base handlers that end in default processing come back through this override. That is how the
  // log gets a "Default" line after the handler's own line. With swallow off the call goes on to
  // cWindow and nothing is logged.
  LResult DefaultProc(std::uint32_t message, WParam wParam, LParam lParam) override {
    if (!swallow) return cWindow::DefaultProc(message, wParam, lParam);
    // The text must keep the format of the free function Default() below, since the test compares
    // the two as strings.
    Log("Default " + std::to_string(message) + " " + std::to_string(wParam) + " " + std::to_string(lParam));
    return defaultAnswer;
  }
  bool OnMeasureItem(std::uint32_t id, tagMEASUREITEMSTRUCT* item) override {
    Log("OnMeasureItem " + std::to_string(id));
    return cWindow::OnMeasureItem(id, item);
  }
  // Unlike the other handlers, this one does not go on to the base class, so the table expects no
  // default line after "OnDrawItem 0".
  void OnDrawItem(std::uint32_t id, tagDRAWITEMSTRUCT* item) override { Log("OnDrawItem " + std::to_string(id)); }
  // The non-client mouse handlers return an LResult, which is passed on unchanged. With swallow
  // on, a hit on HTCAPTION therefore answers 5 from defaultAnswer, while the scroll bar hits
  // answer 0 or 1 and add no default line.
  LResult OnNcMouseMove(std::uint32_t hit, tagPOINT* point) override {
    Log("OnNcMouseMove " + std::to_string(hit) + " " + Pt(point));
    return cWindow::OnNcMouseMove(hit, point);
  }
  LResult OnNcLButtonDown(std::uint32_t hit, tagPOINT* point) override {
    Log("OnNcLButtonDown " + std::to_string(hit) + " " + Pt(point));
    return cWindow::OnNcLButtonDown(hit, point);
  }
  LResult OnNcLButtonUp(std::uint32_t hit, tagPOINT* point) override {
    Log("OnNcLButtonUp " + std::to_string(hit) + " " + Pt(point));
    return cWindow::OnNcLButtonUp(hit, point);
  }
  LResult OnNcLButtonDblClk(std::uint32_t hit, tagPOINT* point) override {
    Log("OnNcLButtonDblClk " + std::to_string(hit) + " " + Pt(point));
    return cWindow::OnNcLButtonDblClk(hit, point);
  }
  void OnClose() override {
    Log("OnClose");
    cWindow::OnClose();
  }
  bool OnQueryEndSession(std::int32_t lParam) override {
    Log("OnQueryEndSession " + std::to_string(lParam));
    return cWindow::OnQueryEndSession(lParam);
  }
  void OnEndSession(bool ending, std::int32_t lParam) override {
    Log("OnEndSession " + std::to_string(ending) + " " + std::to_string(lParam));
    cWindow::OnEndSession(ending, lParam);
  }
  void OnShowWindow(bool shown, std::uint32_t status) override {
    Log("OnShowWindow " + std::to_string(shown) + " " + std::to_string(status));
    cWindow::OnShowWindow(shown, status);
  }
  // Both this handler and OnSizing read a field through the pointer, so the sender's structure
  // must be valid for the whole call.
  void OnStyleChanged(std::int32_t which, tagSTYLESTRUCT* styles) override {
    Log("OnStyleChanged " + std::to_string(which) + " " + std::to_string(styles->styleNew));
    cWindow::OnStyleChanged(which, styles);
  }
  std::uint32_t OnGetDlgCode(std::uint32_t wParam, tagMSG* message) override {
    Log("OnGetDlgCode " + std::to_string(wParam));
    return cWindow::OnGetDlgCode(wParam, message);
  }
  void OnMove(tagPOINT* position) override {
    Log("OnMove " + Pt(position));
    cWindow::OnMove(position);
  }
  bool OnSizing(std::int32_t edge, tagRECT* rect) override {
    Log("OnSizing " + std::to_string(edge) + " " + std::to_string(rect->right));
    return cWindow::OnSizing(edge, rect);
  }
  void OnSize(std::uint32_t type, int width, int height) override {
    Log("OnSize " + std::to_string(type) + " " + std::to_string(width) + " " + std::to_string(height));
    cWindow::OnSize(type, width, height);
  }
  void OnWindowPosChanged(tagWINDOWPOS* position) override {
    Log("OnWindowPosChanged " + std::to_string(position->cx));
    cWindow::OnWindowPosChanged(position);
  }
  bool OnPaint() override {
    Log("OnPaint");
    return cWindow::OnPaint();
  }
  void OnHScroll(std::uint32_t code, std::uint32_t position, cWindow* bar) override {
    Log("OnHScroll " + std::to_string(code) + " " + std::to_string(position) + " " + NameOf(bar));
    cWindow::OnHScroll(code, position, bar);
  }
  void OnVScroll(std::uint32_t code, std::uint32_t position, cWindow* bar) override {
    Log("OnVScroll " + std::to_string(code) + " " + std::to_string(position) + " " + NameOf(bar));
    cWindow::OnVScroll(code, position, bar);
  }
  bool OnSetCursor(cWindow* window, std::uint32_t hit, std::uint32_t mouseMessage) override {
    Log("OnSetCursor " + NameOf(window) + " " + std::to_string(hit) + " " + std::to_string(mouseMessage));
    return cWindow::OnSetCursor(window, hit, mouseMessage);
  }
  void OnContextMenu(cWindow* window, tagPOINT* point) override {
    Log("OnContextMenu " + NameOf(window) + " " + Pt(point));
    cWindow::OnContextMenu(window, point);
  }
  void OnActivate(std::uint32_t state, cWindow* other, bool minimized) override {
    Log("OnActivate " + std::to_string(state) + " " + NameOf(other) + " " + std::to_string(minimized));
    cWindow::OnActivate(state, other, minimized);
  }
  void OnEnable(bool enabled) override {
    Log("OnEnable " + std::to_string(enabled));
    cWindow::OnEnable(enabled);
  }
  void OnSysCommand(std::uint32_t command, LParam lParam) override {
    Log("OnSysCommand " + std::to_string(command) + " " + std::to_string(lParam));
    cWindow::OnSysCommand(command, lParam);
  }
// Both macros write a handler that logs its own name, taken with #Name, and then calls the base
// method of that name. For keys, the repeat count is the low word of lParam and the flags are the
// high word: MAKELPARAM(1, 0xC01E) is logged as repeat 1 and flags 49182.
#define MV_KEY_HANDLER(Name)                                                                          \
  void Name(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override {                  \
    Log(#Name " " + std::to_string(key) + " " + std::to_string(repeat) + " " + std::to_string(flags)); \
    cWindow::Name(key, repeat, flags);                                                                \
  }
  MV_KEY_HANDLER(OnSysKeyDown)
  MV_KEY_HANDLER(OnSysKeyUp)
  MV_KEY_HANDLER(OnKeyDown)
  MV_KEY_HANDLER(OnKeyUp)
  MV_KEY_HANDLER(OnChar)
#undef MV_KEY_HANDLER
#define MV_MOUSE_HANDLER(Name)                                       \
  void Name(std::uint32_t keys, tagPOINT* point) override {          \
    Log(#Name " " + std::to_string(keys) + " " + Pt(point));         \
    cWindow::Name(keys, point);                                      \
  }
  MV_MOUSE_HANDLER(OnMouseHover)
  MV_MOUSE_HANDLER(OnMouseMove)
  MV_MOUSE_HANDLER(OnLButtonDown)
  MV_MOUSE_HANDLER(OnLButtonUp)
  MV_MOUSE_HANDLER(OnLButtonDblClk)
  MV_MOUSE_HANDLER(OnRButtonDown)
  MV_MOUSE_HANDLER(OnRButtonUp)
  MV_MOUSE_HANDLER(OnMButtonDown)
  MV_MOUSE_HANDLER(OnMButtonUp)
#undef MV_MOUSE_HANDLER
  void OnMouseLeave() override {
    Log("OnMouseLeave");
    cWindow::OnMouseLeave();
  }
  bool OnMouseWheel(std::uint32_t keys, std::uint32_t delta, tagPOINT* point) override {
    // The delta arrives in an unsigned parameter. Cutting it to 16 signed bits logs -120 for one
    // notch towards the user, whether or not the upper half was sign-extended.
    Log("OnMouseWheel " + std::to_string(keys) + " " + std::to_string(static_cast<std::int16_t>(delta)) + " " +
        Pt(point));
    return cWindow::OnMouseWheel(keys, delta, point);
  }
  void OnMenuSelect(std::uint32_t item, std::uint32_t flags) override {
    Log("OnMenuSelect " + std::to_string(item) + " " + std::to_string(flags));
    cWindow::OnMenuSelect(item, flags);
  }
  bool OnEraseBackground(GDI::cDC* dc) override {
    Log("OnEraseBackground");
    return cWindow::OnEraseBackground(dc);
  }

  // Creation messages are logged here too, so a reader of the log has to clear it before the
  // message it wants to examine.
  std::vector<std::string> log;
  // This stays false while the window is created and destroyed, because those steps need the
  // system's own processing. The test turns it on only in between.
  bool swallow = false;
  // The value 5 is neither 0 nor 1, which shows how a result was passed on: a handler returning
  // bool turns it into 1, as for WM_SIZING, while one returning a number keeps 5, as for
  // WM_GETDLGCODE.
  LResult defaultAnswer = 5;
};

// Builds the line that cDecoder::DefaultProc logs for the same three values, so expectations can
// be written from the message itself.
std::string Default(UINT message, WPARAM wParam, LPARAM lParam) {
  return "Default " + std::to_string(message) + " " + std::to_string(wParam) + " " + std::to_string(lParam);
}

class WindowMessages : public ::testing::Test {
 protected:
  void SetUp() override { cWindow::RegisterClass(); }
};

}  // namespace

// Each message of the table reaches its handler with the decoded arguments; default
// processing gets the message rebuilt from them; the procedure answers 0 after
// handlers without a result and the handler's value (booleans 0 or 1) after the others.
TEST_F(WindowMessages, HandlersDecodeTheirMessagesAndDefaultProcessingGetsThemBack) {
  // Only the log of "w" is compared. The child is there to be an argument: its name appears when a
  // handle in a message was turned back into its object.
  cDecoder window("w"), child("child");
  ASSERT_TRUE(window.Create(0, u"", WS_OVERLAPPEDWINDOW, cRect(0, 0, 200, 100), nullptr, 0, nullptr));
  ASSERT_TRUE(child.Create(0, u"", WS_CHILD, cRect(0, 0, 20, 20), window.GetHandle(), 4, nullptr));
  // The same handle is used as an LPARAM for the scroll and activation cases and is cast to WPARAM
  // for WM_SETCURSOR.
  const LPARAM childHandle = reinterpret_cast<LPARAM>(child.GetHandle());
  // A system button: a window without an object.
  HWND button = CreateWindowExW(0, L"BUTTON", L"", WS_CHILD, 0, 0, 10, 10, window.GetHandle(), nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(button, nullptr);
  // Switched on only after the windows exist. From here until it is switched off, default
  // processing is recorded and answered with 5.
  window.swallow = true;

  // The table carries the addresses of these structures as message parameters, so they have to
  // stay alive until the loop has finished.
  RECT sizing = {1, 2, 300, 4};
  STYLESTRUCT styles = {WS_CHILD, WS_CHILD | WS_VISIBLE};
  WINDOWPOS position = {};
  position.cx = 77;
  MEASUREITEMSTRUCT measure = {};
  DRAWITEMSTRUCT draw = {};
  // A memory DC is enough as the parameter of WM_ERASEBKGND, since swallowed default processing
  // draws nothing with it.
  HDC dc = CreateCompatibleDC(nullptr);
  // The low word holds 0xFFFB for -5. Decoding it without the sign would give 65531 and fail every
  // mouse case that uses this point.
  const LPARAM at = MAKELPARAM(-5, 7);  // signed coordinates
  const std::string same = "same";      // default processing gets the message as sent

  // Each row pairs a message with its expected log lines and result. WM_QUERYENDSESSION cannot use
  // "same" in a 64-bit build: the handler takes 32 signed bits, so the sent 0x80000000 comes back
  // to default processing as -2147483648. WM_CONTEXTMENU differs likewise, because the button has
  // no object and its handle is rebuilt as 0. A new row must use "same" only when the message
  // survives the round trip unchanged.
  struct Case {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    std::string handler;   // empty: no handler runs
    std::string fallback;  // "same", "" for none, or the exact line
    LRESULT result;
  } cases[] = {
      {WM_KEYDOWN, 'A', MAKELPARAM(3, 0x1E), "OnKeyDown 65 3 30", same, 0},
      {WM_KEYUP, 'A', MAKELPARAM(1, 0xC01E), "OnKeyUp 65 1 49182", same, 0},
      {WM_SYSKEYDOWN, VK_F10, MAKELPARAM(1, 0x2044), "OnSysKeyDown 121 1 8260", same, 0},
      {WM_SYSKEYUP, VK_F10, MAKELPARAM(1, 0xE044), "OnSysKeyUp 121 1 57412", same, 0},
      {WM_CHAR, 0xAC00, MAKELPARAM(2, 0), "OnChar 44032 2 0", same, 0},
      {WM_MOUSEMOVE, MK_LBUTTON, at, "OnMouseMove 1 -5,7", same, 0},
      {WM_MOUSEHOVER, 0, at, "OnMouseHover 0 -5,7", same, 0},
      {WM_MOUSELEAVE, 0, 0, "OnMouseLeave", same, 0},
      {WM_LBUTTONDOWN, MK_LBUTTON, at, "OnLButtonDown 1 -5,7", same, 0},
      {WM_LBUTTONUP, 0, at, "OnLButtonUp 0 -5,7", same, 0},
      {WM_LBUTTONDBLCLK, MK_LBUTTON, at, "OnLButtonDblClk 1 -5,7", same, 0},
      {WM_RBUTTONDOWN, MK_RBUTTON, at, "OnRButtonDown 2 -5,7", same, 0},
      {WM_RBUTTONUP, 0, at, "OnRButtonUp 0 -5,7", same, 0},
      {WM_MBUTTONDOWN, MK_MBUTTON, at, "OnMButtonDown 16 -5,7", same, 0},
      {WM_MBUTTONUP, 0, at, "OnMButtonUp 0 -5,7", same, 0},
      // The wheel delta is the signed high word; the answer is the default's, as a bool.
      {WM_MOUSEWHEEL, MAKEWPARAM(MK_SHIFT, WORD(-120)), MAKELPARAM(100, 200), "OnMouseWheel 4 -120 100,200", same,
       1},
      {WM_SIZE, SIZE_RESTORED, MAKELPARAM(300, 200), "OnSize 0 300 200", same, 0},
      {WM_MOVE, 0, MAKELPARAM(-10, 20), "OnMove -10,20", same, 0},
      {WM_SIZING, WMSZ_LEFT, reinterpret_cast<LPARAM>(&sizing), "OnSizing 1 300", same, 1},
      {WM_QUERYENDSESSION, 0, LPARAM(0x80000000u), "OnQueryEndSession -2147483648",
       Default(WM_QUERYENDSESSION, 0, LPARAM(std::int32_t(0x80000000u))), 1},
      {WM_ENDSESSION, 1, 0, "OnEndSession 1 0", same, 0},
      {WM_SHOWWINDOW, 1, SW_PARENTOPENING, "OnShowWindow 1 3", same, 0},
      {WM_STYLECHANGED, WPARAM(GWL_STYLE), reinterpret_cast<LPARAM>(&styles),
       "OnStyleChanged -16 " + std::to_string(WS_CHILD | WS_VISIBLE), same, 0},
      {WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&position), "OnWindowPosChanged 77", same, 0},
      {WM_GETDLGCODE, VK_TAB, 0, "OnGetDlgCode 9", same, 5},
      {WM_PAINT, 0, 0, "OnPaint", same, 1},
      {WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0, "OnEraseBackground", same, 1},
      {WM_CLOSE, 0, 0, "OnClose", same, 0},
      {WM_ENABLE, 0, 0, "OnEnable 0", same, 0},
      {WM_SYSCOMMAND, 0x1234, 7, "OnSysCommand 4660 7", same, 0},
      {WM_MENUSELECT, MAKEWPARAM(101, MF_POPUP), 0, "OnMenuSelect 101 16", same, 0},
      // Windows arrive as their objects; a window without one is null, so default
      // processing gets no handle for it.
      {WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 42), childHandle, "OnHScroll 5 42 child", same, 0},
      {WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0, "OnVScroll 1 0 null", same, 0},
      {WM_SETCURSOR, WPARAM(childHandle), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE), "OnSetCursor child 1 512", same, 1},
      {WM_CONTEXTMENU, reinterpret_cast<WPARAM>(button), MAKELPARAM(-1, -1), "OnContextMenu null -1,-1",
       Default(WM_CONTEXTMENU, 0, MAKELPARAM(-1, -1)), 0},
      {WM_ACTIVATE, MAKEWPARAM(WA_CLICKACTIVE, 1), childHandle, "OnActivate 2 child 1", same, 0},
      // The own scroll bars answer without default processing; other hits get it.
      {WM_NCLBUTTONDOWN, HTHSCROLL, at, "OnNcLButtonDown 6 -5,7", "", 0},
      {WM_NCLBUTTONDOWN, HTVSCROLL, at, "OnNcLButtonDown 7 -5,7", "", 1},
      {WM_NCMOUSEMOVE, HTVSCROLL, at, "OnNcMouseMove 7 -5,7", "", 1},
      {WM_NCLBUTTONUP, HTHSCROLL, at, "OnNcLButtonUp 6 -5,7", "", 0},
      {WM_NCLBUTTONDBLCLK, HTVSCROLL, at, "OnNcLButtonDblClk 7 -5,7", "", 1},
      {WM_NCMOUSEMOVE, HTCAPTION, at, "OnNcMouseMove 2 -5,7", same, 5},
      {WM_NCLBUTTONDBLCLK, HTCAPTION, at, "OnNcLButtonDblClk 2 -5,7", same, 5},
      // Menus (id 0) reach the item handlers; controls' items go to default processing.
      {WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure), "OnMeasureItem 0", same, 1},
      {WM_MEASUREITEM, 3, reinterpret_cast<LPARAM>(&measure), "", same, 5},
      {WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw), "OnDrawItem 0", "", TRUE},
      {WM_DRAWITEM, 3, reinterpret_cast<LPARAM>(&draw), "", same, 5},
      {WM_USER + 5, 1, 2, "", same, 5},
  };
  for (const Case& c : cases) {
    window.log.clear();
    // SendMessageW to a window of the same thread calls its procedure directly, so the log is
    // complete when the call returns.
    const LRESULT result = SendMessageW(window.GetHandle(), c.message, c.wParam, c.lParam);
    std::vector<std::string> expected;
    // The handler's line comes first because each handler logs before it calls the base class. For
    // WM_KEYDOWN the expected log is "OnKeyDown 65 3 30" followed by the default line.
    if (!c.handler.empty()) expected.push_back(c.handler);
    if (c.fallback == same) {
      expected.push_back(Default(c.message, c.wParam, c.lParam));
    } else if (!c.fallback.empty()) {
      expected.push_back(c.fallback);
    }
    // Comparing the whole vector also catches extra lines, such as a second handler or a repeated
    // default call. EXPECT lets the remaining rows run after a mismatch.
    EXPECT_EQ(window.log, expected) << "message " << c.message;
    EXPECT_EQ(result, c.result) << "message " << c.message;
  }
  DeleteDC(dc);
  // Destruction has to reach the real default processing again, so swallowing ends before Destroy.
  window.swallow = false;
  window.Destroy();
}

// Two ways of keeping a font are checked: a plain window answers WM_GETFONT with the font it was
// sent, while a control built on a system class must also hand the font to that class's procedure.
TEST_F(WindowMessages, FontsAreKeptByTheObjectOrByTheSystemClass) {
  cWindow window;
  ASSERT_TRUE(window.Create(0, u"", WS_POPUP, cRect(0, 0, 50, 50), nullptr, 0, nullptr));
  // Stock fonts belong to the system, so neither font in this test is deleted.
  HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  SendMessageW(window.GetHandle(), WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
  EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(window.GetHandle(), WM_GETFONT, 0, 0)), font);

  // A system edit box keeps its font in its own procedure.
  class cEdit : public Window::cCommonControl {
   public:
    // The class name is what makes this control a system edit box.
    const char16_t* GetClassName() const override { return u"EDIT"; }
  } box;
  ASSERT_TRUE(box.CreateControl(0, u"", WS_CHILD, cRect(0, 0, 40, 20), &window, 9, true));
  HFONT other = static_cast<HFONT>(GetStockObject(ANSI_FIXED_FONT));
  SendMessageW(box.GetHandle(), WM_SETFONT, reinterpret_cast<WPARAM>(other), 0);
  // A different font was set by message just before, so a SetFont that failed to reach the edit
  // box would leave the old one to be found. The query that follows calls the procedure stored in
  // the window class directly, so an answer remembered only by the C++ object would not satisfy
  // it.
  box.SetFont(font, false);
  // The edit procedure itself answers with the font it was given last.
  EXPECT_EQ(reinterpret_cast<HFONT>(
                CallWindowProcW(reinterpret_cast<WNDPROC>(GetClassLongPtrW(box.GetHandle(), GCLP_WNDPROC)),
                                box.GetHandle(), WM_GETFONT, 0, 0)),
            font);
  EXPECT_EQ(box.GetFont(), font);
  // Destroying the parent also destroys the edit window, which is its child.
  window.Destroy();
}

namespace {

// Gestures: the test stands in for the system, which never sends them under Wine.
struct cFakeGestures {
  // The source is made of static functions that receive no object, so the readable gestures and
  // the recorded calls have to live in statics as well.
  static std::map<HGESTUREINFO, GESTUREINFO>& Infos() {
    static std::map<HGESTUREINFO, GESTUREINFO> infos;
    return infos;
  }
  // The source and cGestureWindow write to the same list, so it shows the order between them: a
  // handler's line first, then "close" or "pass".
  static std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
  }
  // Fails for an unregistered handle and for a structure whose cbSize the caller did not set, and
  // leaves the output untouched in both cases. The second check holds the caller to the rule that
  // the Win32 call has as well.
  static bool Read(HGESTUREINFO gesture, GESTUREINFO* info) {
    auto it = Infos().find(gesture);
    if (it == Infos().end() || info->cbSize != sizeof(GESTUREINFO)) return false;
    *info = it->second;
    return true;
  }
  static void Close(HGESTUREINFO) { Calls().push_back("close"); }
  static LRESULT PassOn(HWND, HGESTUREINFO) {
    Calls().push_back("pass");
    return 0;
  }
};

class cGestureWindow : public cWindow {
 public:
  bool OnZoomBegin(tagPOINT* location, std::uint32_t distance) override {
    return Note("ZoomBegin " + Pt(location) + " " + std::to_string(distance));
  }
  bool OnZoom(std::uint32_t distance) override { return Note("Zoom " + std::to_string(distance)); }
  // The end of a zoom delivers its distance in the form of a point. The table expects the same
  // number in both coordinates, 250 becoming "250,250".
  bool OnZoomEnd(tagPOINT* distance) override { return Note("ZoomEnd " + Pt(distance)); }
  bool OnPanBegin(tagPOINT* location) override { return Note("PanBegin " + Pt(location)); }
  bool OnPan(tagPOINT* location) override { return Note("Pan " + Pt(location)); }
  // Angles are kept as numbers and not put into the log line, because they are compared with a
  // tolerance.
  bool OnRotateBegin(double radians) override {
    angles.push_back(radians);
    return Note("RotateBegin");
  }
  bool OnRotate(double radians) override {
    angles.push_back(radians);
    return Note("Rotate");
  }
  bool OnPressAndTap(tagGESTUREINFO*) override { return Note("PressAndTap"); }

  // The shared answer decides what follows the handler: true leads to "close", because the gesture
  // was handled, and false to "pass", because it still has to go to default processing.
  bool Note(const std::string& line) {
    cFakeGestures::Calls().push_back(line);
    return answer;
  }
  bool answer = true;
  std::vector<double> angles;
};

// Fills cbSize as well, since the whole structure is copied out by Read. The location is stored in
// 16-bit signed fields, which is why x and y are shorts.
GESTUREINFO Gesture(DWORD id, DWORD flags, short x, short y, ULONGLONG argument) {
  GESTUREINFO info = {};
  info.cbSize = sizeof(info);
  info.dwID = id;
  info.dwFlags = flags;
  info.ptsLocation.x = x;
  info.ptsLocation.y = y;
  info.ullArguments = argument;
  return info;
}

}  // namespace

TEST_F(WindowMessages, GesturesAreDecodedThroughTheirSource) {
  // The three functions stand in the order read, close, pass on. The window is then sent ordinary
  // WM_GESTURE messages, and its decoding runs against the fakes.
  const Window::cGestureSource fake = {cFakeGestures::Read, cFakeGestures::Close, cFakeGestures::PassOn};
  Window::SetGestureSource(&fake);
  cGestureWindow window;
  ASSERT_TRUE(window.Create(0, u"", WS_POPUP, cRect(0, 0, 50, 50), nullptr, 0, nullptr));

  // The begin and end markers are closed without a handler, while unknown ids and unreadable
  // handles are passed on. A gesture carrying both GF_BEGIN and GF_END runs only the begin
  // handler. The argument 0x100000064 has 0x64 in its low 32 bits, so the distance is 100.
  // GF_INERTIA alone counts as a running pan and reaches OnPan.
  struct Case {
    GESTUREINFO info;
    bool read;    // the source can read the handle
    bool answer;  // what the handlers answer
    std::vector<std::string> expected;
  } cases[] = {
      {Gesture(GID_BEGIN, GF_BEGIN, 0, 0, 0), true, true, {"close"}},
      {Gesture(GID_END, GF_END, 0, 0, 0), true, true, {"close"}},
      {Gesture(0, 0, 0, 0, 0), true, true, {"pass"}},
      {Gesture(8, 0, 0, 0, 0), true, true, {"pass"}},
      {Gesture(GID_ZOOM, GF_BEGIN, 0, 0, 0), false, true, {"pass"}},
      // Only the low 32 bits of the argument are the distance.
      {Gesture(GID_ZOOM, GF_BEGIN, -3, 40, 0x100000064ull), true, true, {"ZoomBegin -3,40 100", "close"}},
      {Gesture(GID_ZOOM, GF_BEGIN | GF_END, 1, 2, 9), true, true, {"ZoomBegin 1,2 9", "close"}},
      {Gesture(GID_ZOOM, 0, 1, 2, 250), true, false, {"Zoom 250", "pass"}},
      {Gesture(GID_ZOOM, GF_END, 1, 2, 250), true, true, {"ZoomEnd 250,250", "close"}},
      {Gesture(GID_PAN, GF_BEGIN, 30, -7, 5), true, true, {"PanBegin 30,-7", "close"}},
      {Gesture(GID_PAN, GF_INERTIA, 31, -6, 5), true, false, {"Pan 31,-6", "pass"}},
      {Gesture(GID_ROTATE, GF_BEGIN, 0, 0, 0), true, true, {"RotateBegin", "close"}},
      {Gesture(GID_ROTATE, 0, 0, 0, 65535), true, true, {"Rotate", "close"}},
      // The base answers false for a two-finger tap.
      {Gesture(GID_TWOFINGERTAP, 0, 0, 0, 0), true, true, {"pass"}},
      {Gesture(GID_PRESSANDTAP, 0, 0, 0, 0), true, true, {"PressAndTap", "close"}},
  };
  // The handles are made-up numbers that serve only as map keys and are not dereferenced. Each
  // case gets a new one.
  std::uintptr_t next = 0x1000;
  for (const Case& c : cases) {
    const auto handle = reinterpret_cast<HGESTUREINFO>(next++);
    cFakeGestures::Infos().clear();
    // When the case is unreadable the map stays empty, so Read returns false and the message must
    // be passed on.
    if (c.read) cFakeGestures::Infos()[handle] = c.info;
    cFakeGestures::Calls().clear();
    window.answer = c.answer;
    // The message result is 0 in every row, whether the gesture was closed or passed on, so only
    // the recorded calls tell the two apart.
    EXPECT_EQ(SendMessageW(window.GetHandle(), WM_GESTURE, 0, reinterpret_cast<LPARAM>(handle)), 0);
    EXPECT_EQ(cFakeGestures::Calls(), c.expected) << "gesture " << c.info.dwID << " flags " << c.info.dwFlags;
  }
  // angle = argument / 65535 * 4 * 3.14159265 - 6.2831853
  ASSERT_EQ(window.angles.size(), 2u);
  // An argument of 0 gives -6.2831853, and 65535 gives 12.5663706 - 6.2831853 = 6.2831853. The
  // tolerance of 1e-12 is finer than the rounding of these constants, so computing with a more
  // exact pi would fail by several billionths.
  EXPECT_NEAR(window.angles[0], -6.2831853, 1e-12);
  EXPECT_NEAR(window.angles[1], 4.0 * 3.14159265 - 6.2831853, 1e-12);

  // The fake is a local of this test, so it is taken out before the function returns.
  Window::SetGestureSource(nullptr);
  window.Destroy();
}

namespace {

class cDropWindow : public cWindow {
 public:
  // The point and the names are copied, so the test can examine them after the message has been
  // handled without holding on to the handler's arguments.
  void OnFilesDropped(Container::cStringList* list, tagPOINT* point) override {
    ++calls;
    at = *point;
    for (std::size_t i = 0; i < list->GetCount(); ++i) names.emplace_back(list->Get(i).c_str());
  }
  int calls = 0;
  POINT at = {};
  std::vector<std::u16string> names;
};

// A drop handle as the shell makes it: DROPFILES, then the wide names, each ended, and
// an empty one at the end.
HDROP MakeDrop(POINT point, const std::vector<std::u16string>& names) {
  // For the names "a" and "b" the packed text is a, 0, b, 0, 0. The terminators are real
  // characters of the string, so packed.size() counts them and the sizes below need no additions.
  std::u16string packed;
  for (const auto& name : names) packed += name + u'\0';
  packed += u'\0';
  if (names.empty()) packed += u'\0';  // an empty name ends the list even when it is the first
  const SIZE_T bytes = sizeof(DROPFILES) + packed.size() * sizeof(char16_t);
  // Movable memory gives a handle that is not an address, so it must be locked before writing.
  // Zeroing leaves the fNC field 0, which marks the point as client coordinates.
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
  auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
  // The offset of the names is counted in bytes from the start of the structure. It has to agree
  // with the copy below, which writes at drop + 1, directly behind the header.
  drop->pFiles = sizeof(DROPFILES);
  drop->pt = point;
  // Tells the shell functions that the names are 16-bit characters; otherwise they would be read
  // as ANSI text.
  drop->fWide = TRUE;
  std::memcpy(drop + 1, packed.data(), packed.size() * sizeof(char16_t));
  GlobalUnlock(memory);
  // The handle is returned, not the locked pointer. By Win32 convention the receiver of
  // WM_DROPFILES ends the drop with DragFinish, so the test does not free the memory.
  return static_cast<HDROP>(memory);
}

}  // namespace

TEST_F(WindowMessages, DroppedFilesArriveAsNamesAndPoint) {
  cDropWindow window;
  ASSERT_TRUE(window.Create(0, u"", WS_POPUP, cRect(0, 0, 50, 50), nullptr, 0, nullptr));
  // The second name contains a space, which shows that names are separated only by their
  // terminators.
  SendMessageW(window.GetHandle(), WM_DROPFILES,
               reinterpret_cast<WPARAM>(MakeDrop({12, 34}, {u"C:\\a.png", u"C:\\pictures\\b c.jpg"})), 0);
  EXPECT_EQ(window.calls, 1);
  EXPECT_EQ(window.at.x, 12);
  EXPECT_EQ(window.at.y, 34);
  EXPECT_EQ(window.names, (std::vector<std::u16string>{u"C:\\a.png", u"C:\\pictures\\b c.jpg"}));

  // A drop without names never reaches the handler.
  SendMessageW(window.GetHandle(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({1, 1}, {})), 0);
  // The count is still the 1 from the first drop.
  EXPECT_EQ(window.calls, 1);
  window.Destroy();
}

namespace {

// Gives each of the three commands a different state and records which ids were asked for, so the
// test can check both the questions and their effect on the real menu.
class cMenuTarget : public cWindow {
 public:
  bool OnUpdateControl(Window::cControlModifier* modifier) override {
    asked.push_back(modifier->id);
    if (modifier->id == 101) modifier->Enable(false);
    if (modifier->id == 102) modifier->Check(true);
    if (modifier->id == 103) modifier->CheckRadio(true);
    // Reports whether the id was handled: true for the three commands set above, false for the
    // submenu's command 200.
    return modifier->id <= 103;
  }
  void OnInitMenu(Window::cMenu* menu) override {
    // Only the handle and the ownership flag are kept, not the wrapper's address, because the test
    // looks at them after the handler has returned.
    initMenu = menu->handle;
    owned = menu->owns;
    cWindow::OnInitMenu(menu);
  }
  std::vector<int> asked;
  HMENU initMenu = nullptr;
  // Starts at -1, so a handler that was never called cannot be mistaken for one that saw a menu it
  // does not own, which gives 0.
  int owned = -1;
};

}  // namespace

TEST_F(WindowMessages, APopupAsksItsWindowForTheStatesOfItsCommands) {
  cMenuTarget window;
  ASSERT_TRUE(window.Create(0, u"", WS_POPUP, cRect(0, 0, 50, 50), nullptr, 0, nullptr));
  HMENU popup = CreatePopupMenu();
  HMENU sub = CreatePopupMenu();
  AppendMenuW(sub, MF_STRING, 200, L"inner");
  AppendMenuW(popup, MF_STRING, 101, L"one");
  AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(popup, MF_STRING, 102, L"two");
  // Adding the submenu ties its life to the popup: DestroyMenu on the popup destroys both.
  AppendMenuW(popup, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), L"sub");
  AppendMenuW(popup, MF_STRING, 103, L"three");

  // The high word of lParam says whether the popup is the system menu. FALSE here means the states
  // have to be asked for.
  SendMessageW(window.GetHandle(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), MAKELPARAM(0, FALSE));
  // Separators and submenus are not commands.
  EXPECT_EQ(window.asked, (std::vector<int>{101, 102, 103}));
  EXPECT_TRUE(GetMenuState(popup, 101, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_TRUE(GetMenuState(popup, 102, MF_BYCOMMAND) & MF_CHECKED);
  EXPECT_TRUE(GetMenuState(popup, 103, MF_BYCOMMAND) & MF_CHECKED);
  // A radio mark must leave the item enabled, so 103 is checked for the absence of the grey state
  // too.
  EXPECT_FALSE(GetMenuState(popup, 103, MF_BYCOMMAND) & MF_GRAYED);

  // The system menu is left to the system.
  window.asked.clear();
  // The same menu is sent again with only the flag changed to TRUE, so the flag alone must stop
  // the questions.
  SendMessageW(window.GetHandle(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), MAKELPARAM(0, TRUE));
  EXPECT_TRUE(window.asked.empty());

  // The wrapper never owns the message's menu: the menu outlives the handler.
  SendMessageW(window.GetHandle(), WM_INITMENU, reinterpret_cast<WPARAM>(popup), 0);
  EXPECT_EQ(window.initMenu, popup);
  EXPECT_EQ(window.owned, 0);
  // The handler and its wrapper are finished at this point, and the handle must still be valid for
  // the test to destroy it.
  EXPECT_TRUE(IsMenu(popup));
  DestroyMenu(popup);
  window.Destroy();
}

namespace {

class cWheelWindow : public cWindow {
 public:
  // Several windows share one log, so a single comparison shows which window took the wheel and
  // that no other took it as well.
  explicit cWheelWindow(std::vector<std::string>* log, std::string name) : m_log(log), m_name(std::move(name)) {}
  bool OnMouseWheel(std::uint32_t keys, std::uint32_t delta, tagPOINT* point) override {
    // The point is logged as received. The expected lines contain the original screen coordinates,
    // so routing must not convert them to the target's client area.
    m_log->push_back(m_name + " " + std::to_string(static_cast<std::int16_t>(delta)) + " " + Pt(point));
    return true;
  }

 private:
  std::vector<std::string>* m_log;
  std::string m_name;
};

// No case expects the line "frame", so a wheel message that ends up at the frame instead of a
// child shows as a mismatch.
class cWheelFrame : public Window::cWindow {
 public:
  bool OnMouseWheel(std::uint32_t keys, std::uint32_t delta, tagPOINT* point) override {
    log->push_back("frame");
    return true;
  }
  // Null until the test sets it, which has to happen before the frame can receive a wheel message.
  std::vector<std::string>* log = nullptr;
};

// The hook is a plain function without an object, so the test steers it through these three
// variables.
cWindow* g_dropDownOwner = nullptr;
HWND g_dropDownList = nullptr;
int g_hookAnswer = 0;
int DropDownHook(cWindow* focus, Window::WindowHandle* window) {
  // For any other focus window the hook answers 0 and leaves the output handle unwritten, so the
  // caller may use the handle only after a nonzero answer.
  if (focus != g_dropDownOwner) return 0;
  *window = g_dropDownList;
  return g_hookAnswer;
}

}  // namespace

TEST_F(WindowMessages, TheWheelGoesToTheWindowUnderTheCursor) {
  std::vector<std::string> log;
  cWheelFrame frame;
  frame.log = &log;
  cWheelWindow left(&log, "left"), right(&log, "right"), inner(&log, "inner"), hidden(&log, "hidden"),
      list(&log, "list");
  // The frame has no border, so its client area starts at screen point 100,100. The children are
  // placed relative to their parents, while the wheel points below are in screen coordinates.
  ASSERT_TRUE(frame.Create(0, u"", WS_POPUP | WS_VISIBLE, cRect(100, 100, 400, 300), nullptr, 0, nullptr));
  ASSERT_TRUE(left.Create(0, u"", WS_CHILD | WS_VISIBLE, cRect(0, 0, 150, 200), frame.GetHandle(), 1, nullptr));
  ASSERT_TRUE(right.Create(0, u"", WS_CHILD | WS_VISIBLE, cRect(150, 0, 300, 200), frame.GetHandle(), 2, nullptr));
  // On the screen this child covers 260 to 310 across and 110 to 160 down, inside the right
  // window.
  ASSERT_TRUE(inner.Create(0, u"", WS_CHILD | WS_VISIBLE, cRect(10, 10, 60, 60), right.GetHandle(), 3, nullptr));
  // Hidden windows are passed over.
  ASSERT_TRUE(hidden.Create(0, u"", WS_CHILD, cRect(100, 100, 140, 140), right.GetHandle(), 4, nullptr));
  // The list lies away from all the points tested, so it can receive the wheel only through the
  // hook.
  ASSERT_TRUE(list.Create(0, u"", WS_POPUP | WS_VISIBLE, cRect(500, 500, 520, 520), nullptr, 0, nullptr));
  // Disabled windows are passed over too.
  cWheelWindow disabled(&log, "disabled");
  ASSERT_TRUE(disabled.Create(0, u"", WS_CHILD | WS_VISIBLE, cRect(10, 100, 60, 150), right.GetHandle(), 5, nullptr));
  EnableWindow(disabled.GetHandle(), FALSE);
  SetForegroundWindow(frame.GetHandle());
  left.SetFocus();
  // The cases rely on the left window having the focus, and a desktop may refuse to give it, so
  // the test stops here if it did not arrive.
  ASSERT_EQ(GetFocus(), left.GetHandle());

  // Calls the router directly with a hand-made message. Its hwnd is the left window in every call,
  // so a result at another window must come from the point or the hook. The delta of -120 goes in
  // the high word of wParam, and the low word says that no key is held.
  auto wheel = [&](int x, int y) {
    MSG message = {};
    message.hwnd = left.GetHandle();
    message.message = WM_MOUSEWHEEL;
    message.wParam = MAKEWPARAM(0, WORD(-120));
    message.lParam = MAKELPARAM(x, y);
    return Window::RouteMouseWheel(&frame, &message);
  };
  // For 275,125 the point is 175,25 in the frame, then 25,25 in the right window, which lies
  // inside the inner child at 10 to 60. For 360,220 it is 110,120 in the right window: that is on
  // the hidden child, so the right window itself answers.
  struct Case {
    int x, y;
    std::string expected;
  } cases[] = {
      {120, 150, "left -120 120,150"},   // the focus window itself
      {380, 150, "right -120 380,150"},  // its neighbour, not the focus
      {275, 125, "inner -120 275,125"},  // the deepest child
      {360, 220, "right -120 360,220"},  // over the hidden child: its parent
      {280, 220, "right -120 280,220"},  // over the disabled child: its enabled parent
  };
  for (const Case& c : cases) {
    log.clear();
    EXPECT_TRUE(wheel(c.x, c.y));
    // Exactly one entry is expected, so a message delivered both to a child and to its parent
    // would fail.
    EXPECT_EQ(log, (std::vector<std::string>{c.expected})) << c.x << "," << c.y;
  }

  // Only the wheel is routed.
  MSG other = {};
  other.message = WM_MOUSEMOVE;
  EXPECT_FALSE(Window::RouteMouseWheel(&frame, &other));

  // An open drop-down of the focused control takes the wheel wherever the cursor is,
  // or is the window the search starts from.
  Window::AddWheelFocusHook(DropDownHook);
  // The left window still has the focus, so the hook now applies to the calls that follow.
  g_dropDownOwner = &left;
  g_dropDownList = list.GetHandle();
  g_hookAnswer = Window::kWheelSendTo;
  log.clear();
  // The point lies over the right window, which received the wheel there in the table above. The
  // list can be the answer only because the hook named it.
  EXPECT_TRUE(wheel(380, 150));
  EXPECT_EQ(log, (std::vector<std::string>{"list -120 380,150"}));
  // In this mode the list is only where the search begins. It has no children and does not contain
  // the point, yet it takes the wheel itself.
  g_hookAnswer = Window::kWheelStartAt;
  log.clear();
  EXPECT_TRUE(wheel(380, 150));
  EXPECT_EQ(log, (std::vector<std::string>{"list -120 380,150"}));
  // With no owner set, the hook answers 0 for every real focus window, though it stays registered.
  g_dropDownOwner = nullptr;

  // Without a focus window the search starts at the frame.
  SetFocus(nullptr);
  log.clear();
  // The message still names the left window as its hwnd, so reaching the inner child shows that
  // the search goes by the point from the frame down.
  EXPECT_TRUE(wheel(275, 125));
  EXPECT_EQ(log, (std::vector<std::string>{"inner -120 275,125"}));
  // The list is a separate popup and needs its own Destroy, while destroying the frame takes its
  // child windows with it.
  list.Destroy();
  frame.Destroy();
}

TEST_F(WindowMessages, DragRecordsCaptureForTheirOwner) {
  cWindow owner, other;
  ASSERT_TRUE(owner.Create(0, u"", WS_POPUP | WS_VISIBLE, cRect(0, 0, 50, 50), nullptr, 0, nullptr));
  ASSERT_TRUE(other.Create(0, u"", WS_POPUP | WS_VISIBLE, cRect(60, 0, 110, 50), nullptr, 0, nullptr));
  // Another window holds the capture first, so that the start of the drag has a previous holder to
  // return.
  other.SetCapture();
  Window::cDragRecord record;
  record.owner = &owner;
  // Set to 1 beforehand so that the reset to 0 by BeginMouseDrag can be seen.
  record.moved = 1;
  // The call returns the object that held the capture before and moves the capture to
  // record.owner. The owner therefore has to be set, and its window created, before a drag begins.
  EXPECT_EQ(Window::BeginMouseDrag(record, cPoint{5, 6}, 3), &other);
  EXPECT_EQ(record.active, 1);
  EXPECT_EQ(record.mode, 3);
  EXPECT_EQ(record.start, (cPoint{5, 6}));
  EXPECT_EQ(record.current, (cPoint{5, 6}));
  EXPECT_EQ(record.moved, 0);
  EXPECT_EQ(owner.GetCaptureObject(), &owner);

  // The owner itself is now the previous holder. This variant stores the value 42 and resets the
  // mode from 3 to 0, so nothing of the earlier drag's mode remains.
  EXPECT_EQ(Window::BeginMouseDragWithValue(record, cPoint{7, 8}, 42), &owner);
  EXPECT_EQ(record.mode, 0);
  EXPECT_EQ(record.value, 42);
  EXPECT_EQ(record.start, (cPoint{7, 8}));
  // The second drag left the capture with the owner, so it is given back before the windows are
  // destroyed.
  ReleaseCapture();

  Window::cSizeRecord size;
  // A new record given 0,0 sees no change and keeps its flags at 0. The next call, with 10,0,
  // differs in one coordinate, which is enough to set the flag to 1 and store the new size.
  Window::UpdateSizeChangedFlag(size, cPoint{0, 0});
  EXPECT_EQ(size.flags, 0);
  Window::UpdateSizeChangedFlag(size, cPoint{10, 0});
  EXPECT_EQ(size.flags, 1);
  EXPECT_EQ(size.size, (cPoint{10, 0}));
  owner.Destroy();
  other.Destroy();
}
