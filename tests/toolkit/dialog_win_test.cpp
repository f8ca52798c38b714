// Dialogs from the test templates (dialogs_test.rc) and from templates built in memory,
// with their texts from a stub text table. Modal runs are ended by a timer on the
// owner that inspects the controls and then clicks OK.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/text_table.h"
#include "toolkit/core/basic_controls.h"
#include "toolkit/core/dialog.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/tool_tip.h"
#include "toolkit/core/window_toolkit_win.h"
#include "toolkit/frames/property_tree.h"

using Window::cButton;
using Window::cDialog;
using Window::cWindow;

namespace {

// The ids serve twice: they pick the dialog resource and look up the caption. 48101 has no row in
// kTexts, so that dialog starts with an empty caption. kMissingTemplate must stay without a
// resource, because its test expects creation to fail.
constexpr int kControlsTemplate = 48100;
constexpr int kStatesTemplate = 48101;
constexpr int kMissingTemplate = 48199;

struct cRow {
  std::uint32_t id;
  const char16_t* text;
};
// Bars split a text into label, description and tip. 48111 fills all three fields: the control
// shows "&Name" and its tool tip "Tip". 48112 has a label alone, and its tip is then the label
// without the ampersand, "Radio A". 48110 is left out, so the static keeps the text of its
// template.
const cRow kTexts[] = {
    {48100, u"Dialog &Title"},
    {48111, u"&Name|Description|Tip"},
    {48112, u"Radio &A"},
    {48121, u"Pushed"},
    {48130, u"&Apply|Applies the change"},
};

// Reads at most 255 characters and the terminating zero. A null window gives an empty string,
// since the buffer starts zeroed. The cast holds because wchar_t has 16 bits on Windows.
std::u16string TextOf(HWND window) {
  wchar_t buffer[256] = {};
  GetWindowTextW(window, buffer, 256);
  return std::u16string(reinterpret_cast<const char16_t*>(buffer));
}

// A tool tip control finds a tool by the pair of hwnd and uId. Here both are the control's own
// handle, so the lookup depends on the tips being registered in that same way. The 512 in wParam
// bounds the copy to the buffer.
std::u16string TipOf(const Window::cToolTip& tip, HWND control) {
  wchar_t buffer[512] = {};
  TTTOOLINFOW info = {};
  info.cbSize = sizeof(info);
  info.hwnd = control;
  info.uId = reinterpret_cast<UINT_PTR>(control);
  info.lpszText = buffer;
  SendMessageW(tip.GetHandle(), TTM_GETTEXTW, 512, reinterpret_cast<LPARAM>(&info));
  return std::u16string(reinterpret_cast<const char16_t*>(buffer));
}

class cProbeDialog : public cDialog {
 public:
  // Answers false for everything, OK included.
  bool OnCommand(std::uint32_t id, std::uint32_t code, cWindow* sender) override {
    commands.push_back(id);
    return false;
  }
  std::vector<std::uint32_t> commands;
};

// What the timer saw inside the modal run.
struct cSeen {
  bool ran = false;
  std::u16string caption, staticText, checkText, radioText, okText;
  bool staticIsObject = false, checkIsButton = false, radiosAreButtons = false, groupIsGroupBox = false;
  // The fields ending in Plain mean that the window exists but has no C++ object. The others tell
  // whether an object of the named class is bound.
  bool ownerDrawPlain = false, editPlain = false, etchedIsStatic = false, iconPlain = false, okIsButton = false;
  std::u16string checkTip, radioTip;
  bool pendingClear = false;
};
cSeen g_seen;
// A timer procedure gets no user pointer, so the dialog and the tool tip are passed through
// globals. They point to objects of the test or the fixture and are reset before those go away.
cProbeDialog* g_modal = nullptr;
Window::cToolTip* g_tip = nullptr;

// Runs inside DoModal, whose message loop dispatches the owner's timer while the test itself is
// blocked. The timer is killed first so that the inspection happens once. With no dialog window it
// returns early and leaves g_seen.ran false, which the test asserts before it compares anything
// else.
void CALLBACK InspectAndClickOk(HWND owner, UINT, UINT_PTR timer, DWORD) {
  KillTimer(owner, timer);
  HWND dialog = g_modal ? g_modal->GetHandle() : nullptr;
  if (dialog == nullptr) return;
  auto item = [&](int id) { return GetDlgItem(dialog, id); };
  auto object = [&](int id) { return cWindow::FromHandle(item(id)); };
  g_seen.ran = true;
  g_seen.caption = TextOf(dialog);
  g_seen.staticText = TextOf(item(48110));
  g_seen.checkText = TextOf(item(48111));
  g_seen.radioText = TextOf(item(48112));
  g_seen.okText = TextOf(item(IDOK));
  g_seen.staticIsObject = dynamic_cast<Window::cStatic*>(object(48110)) != nullptr;
  g_seen.checkIsButton = dynamic_cast<cButton*>(object(48111)) != nullptr;
  g_seen.radiosAreButtons =
      dynamic_cast<cButton*>(object(48112)) != nullptr && dynamic_cast<cButton*>(object(48113)) != nullptr;
  g_seen.groupIsGroupBox = dynamic_cast<Window::cGroupBox*>(object(48114)) != nullptr;
  // Both halves are needed: FromHandle alone would also give null if the template had lost the
  // control, and the test would pass for the wrong reason.
  g_seen.ownerDrawPlain = item(48115) != nullptr && object(48115) == nullptr;
  g_seen.editPlain = item(48116) != nullptr && object(48116) == nullptr;
  g_seen.etchedIsStatic = dynamic_cast<Window::cStatic*>(object(48117)) != nullptr;
  g_seen.iconPlain = item(48118) != nullptr && object(48118) == nullptr;
  g_seen.okIsButton = dynamic_cast<cButton*>(object(IDOK)) != nullptr;
  if (g_tip) {
    g_seen.checkTip = TipOf(*g_tip, item(48111));
    g_seen.radioTip = TipOf(*g_tip, item(48112));
  }
  // The pending object is the one a newly created window binds to. Once the dialog runs it must
  // have been used up; a leftover would be bound to an unrelated window.
  g_seen.pendingClear = Window::GetPendingObject() == nullptr;
  // Sends what a real click sends, with the button's handle in lParam. This comes last because the
  // command ends the modal run and the controls go with it.
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(item(IDOK)));
}

// Plays two parts: as a child window it answers a notification that its dialog has refused, and as
// a command target it logs which controls a state update offers. The second part works on an
// object without a window.
class cRecorder : public cWindow {
 public:
  bool OnNotify(tagNMHDR* header, Window::LResult* result) override {
    if (header->code != 10) return false;
    *result = 66;
    return true;
  }
  // Says true for whatever it is offered. When the walk ends after 48121, the cause is therefore
  // the dialog's own rule and not a refusal here.
  bool OnUpdateControl(Window::cControlModifier* modifier) override {
    ids.push_back(modifier->id);
    if (modifier->id == 48120) modifier->Check(true);
    if (modifier->id == 48121) modifier->Enable(false);
    return true;
  }
  std::vector<std::int32_t> ids;
};

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    skin.SetColors(nullptr);
    Skin::SetCurrentSkin(&skin);
    cWindow::RegisterClass();
    cButton::RegisterClass();
    table.LoadFallbackTable(kTexts, std::size(kTexts));
    g_language = &table;
    ASSERT_TRUE(tip.Create(nullptr));
    Window::SetSharedToolTip(&tip);
    g_tip = &tip;
  }
  // Takes back the pointers before the members they refer to are destroyed with the fixture. The
  // shared tool tip is unset before its window is destroyed, so that no control can reach a dead
  // handle. GoogleTest also calls this after a fatal failure in SetUp.
  void TearDown() override {
    Window::SetSharedToolTip(nullptr);
    g_tip = nullptr;
    tip.Destroy();
    g_language = nullptr;
    Skin::SetCurrentSkin(nullptr);
  }
  Skin::cSkin skin;
  cLanguage table;
  Window::cToolTip tip;
};

}  // namespace

TEST_F(DialogTest, TemplateControlsTextsAndTipsInAModalRun) {
  cWindow owner;
  ASSERT_TRUE(owner.Create(0, u"Owner", WS_OVERLAPPEDWINDOW, cRect(0, 0, 200, 100), nullptr, 0, nullptr));
  cProbeDialog dialog;
  g_modal = &dialog;
  g_seen = cSeen{};
  // Has to be set before DoModal, which does not return until the dialog ends. Timer messages are
  // dispatched by a running message loop, so the callback waits for the modal loop even if the 10
  // ms are over sooner.
  SetTimer(owner.GetHandle(), 1, 10, InspectAndClickOk);
  // The override answers false for IDOK; the base handling still ends the dialog.
  EXPECT_EQ(dialog.DoModal(kControlsTemplate, &owner), IDOK);
  g_modal = nullptr;
  EXPECT_FALSE(dialog.IsModal());
  EXPECT_EQ(dialog.GetHandle(), nullptr);
  EXPECT_EQ(Window::GetPendingObject(), nullptr);
  EXPECT_EQ(dialog.commands, (std::vector<std::uint32_t>{IDOK}));

  ASSERT_TRUE(g_seen.ran);
  // The ampersand of "Dialog &Title" is dropped, because a caption has no mnemonic, while the
  // check box keeps its "&Name" for Windows to underline.
  EXPECT_EQ(g_seen.caption, u"Dialog Title");
  EXPECT_EQ(g_seen.staticText, u"Static text");  // no text for the id: the template's
  EXPECT_EQ(g_seen.checkText, u"&Name");
  EXPECT_EQ(g_seen.radioText, u"Radio &A");
  EXPECT_EQ(g_seen.okText, u"OK");
  EXPECT_EQ(g_seen.checkTip, u"Tip");
  EXPECT_EQ(g_seen.radioTip, u"Radio A");
  EXPECT_TRUE(g_seen.staticIsObject);
  EXPECT_TRUE(g_seen.checkIsButton);
  EXPECT_TRUE(g_seen.radiosAreButtons);
  EXPECT_TRUE(g_seen.groupIsGroupBox);
  EXPECT_TRUE(g_seen.ownerDrawPlain);
  EXPECT_TRUE(g_seen.editPlain);
  EXPECT_TRUE(g_seen.etchedIsStatic);
  EXPECT_TRUE(g_seen.iconPlain);
  EXPECT_TRUE(g_seen.okIsButton);
  EXPECT_TRUE(g_seen.pendingClear);
  owner.Destroy();
}

TEST_F(DialogTest, MissingTemplateLeavesNoPendingObject) {
  cDialog dialog;
  // -1 is also what Win32 returns for a dialog box that could not be created. The modal and the
  // modeless path are checked separately, since each has to leave the pending object cleared after
  // its own failure.
  EXPECT_EQ(dialog.DoModal(kMissingTemplate, nullptr), -1);
  EXPECT_EQ(Window::GetPendingObject(), nullptr);
  EXPECT_FALSE(dialog.CreateModeless(kMissingTemplate, nullptr));
  EXPECT_EQ(Window::GetPendingObject(), nullptr);
  // The next window without an object binds to its own object, not the dialog.
  cWindow next;
  ASSERT_TRUE(next.Create(0, u"", WS_OVERLAPPEDWINDOW, cRect(0, 0, 50, 50), nullptr, 0, nullptr));
  EXPECT_EQ(cWindow::FromHandle(next.GetHandle()), &next);
  EXPECT_EQ(dialog.GetHandle(), nullptr);
  next.Destroy();
}

// A Win32 dialog procedure returns only handled or not handled; the real answer goes into
// DWLP_MSGRESULT, from where the default dialog handling hands it to SendMessage. The test walks
// three answers: 55 from the dialog, 66 from the child that sent the notification, and 0 when both
// decline.
TEST_F(DialogTest, NotifyResultsGoThroughTheMessageResult) {
  class cNotifyDialog : public cDialog {
   public:
    bool OnNotify(tagNMHDR* header, Window::LResult* result) override {
      if (header->code != 9) return false;
      *result = 55;
      return true;
    }
  } dialog;
  // The rect is in pixels of the outer window, not in dialog units: 220 - 20 gives the width 200
  // and 180 - 30 the height 150. The last argument -1 stands for no template id.
  ASSERT_TRUE(dialog.CreateFromTemplate(0, u"Memory", WS_POPUP | WS_CAPTION, cRect(20, 30, 220, 180), nullptr, -1));
  EXPECT_EQ(Window::GetPendingObject(), nullptr);
  HWND window = dialog.GetHandle();
  RECT placed{};
  GetWindowRect(window, &placed);
  EXPECT_EQ(placed.right - placed.left, 200);
  EXPECT_EQ(placed.bottom - placed.top, 150);
  EXPECT_EQ(TextOf(window), u"Memory");  // no template id: the caption stays

  cRecorder child;
  ASSERT_TRUE(child.Create(0, u"", WS_CHILD, cRect(0, 0, 10, 10), window, 5, nullptr));
  NMHDR header = {child.GetHandle(), 5, 9};
  EXPECT_EQ(SendMessageW(window, WM_NOTIFY, 5, reinterpret_cast<LPARAM>(&header)), 55);
  EXPECT_EQ(GetWindowLongPtrW(window, DWLP_MSGRESULT), 55);
  header.code = 10;  // the dialog leaves it, the sender answers
  EXPECT_EQ(SendMessageW(window, WM_NOTIFY, 5, reinterpret_cast<LPARAM>(&header)), 66);
  header.code = 11;
  // The slot may still hold the answer to the previous notification. Cleared first, it shows that
  // an unanswered code yields 0 and not a stale 66.
  SetWindowLongPtrW(window, DWLP_MSGRESULT, 0);
  EXPECT_EQ(SendMessageW(window, WM_NOTIFY, 5, reinterpret_cast<LPARAM>(&header)), 0);

  // Control colours come from the skin's brushes.
  HDC dc = GetDC(window);
  // For these messages the default dialog handling returns the procedure's value directly, as a
  // brush handle, without DWLP_MSGRESULT. Dialog and static share the face brush; edit, list box
  // and scroll bar share the window brush.
  struct Case {
    UINT message;
    HGDIOBJ brush;
  } cases[] = {
      {WM_CTLCOLORDLG, skin.FaceBrush.handle},        {WM_CTLCOLORSTATIC, skin.FaceBrush.handle},
      {WM_CTLCOLOREDIT, skin.WindowBrush.handle},     {WM_CTLCOLORLISTBOX, skin.WindowBrush.handle},
      {WM_CTLCOLORBTN, skin.PressedBrush.handle},     {WM_CTLCOLORSCROLLBAR, skin.WindowBrush.handle},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SendMessageW(window, c.message, reinterpret_cast<WPARAM>(dc),
                           reinterpret_cast<LPARAM>(child.GetHandle())),
              reinterpret_cast<LRESULT>(c.brush))
        << c.message;
  // The loop ended with the scroll bar message, whose colours may still be set in the device
  // context. Static is sent once more so that the two colours read next belong to it.
  SendMessageW(window, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), 0);
  EXPECT_EQ(GetTextColor(dc), GDI::ToColorRef(skin.GetColor(Skin::FaceTextColor)));
  EXPECT_EQ(GetBkColor(dc), GDI::ToColorRef(skin.GetColor(Skin::FaceColor)));
  ReleaseDC(window, dc);
  dialog.Destroy();
  EXPECT_EQ(dialog.GetHandle(), nullptr);
}

TEST_F(DialogTest, ChildDialogJoinsTheTabOrderAndHearsCommands) {
  class cPanel : public cDialog {
   public:
    bool OnCommand(std::uint32_t id, std::uint32_t code, cWindow* sender) override {
      heard.push_back(id);
      return id == 500;
    }
    std::vector<std::uint32_t> heard;
  };
  cDialog outer;
  ASSERT_TRUE(outer.CreateFromTemplate(0, u"Outer", WS_POPUP | WS_CAPTION, cRect(0, 0, 240, 200), nullptr, -1));
  // An object, so the walk over the children goes on past it to the panel.
  cButton firstButton;
  ASSERT_TRUE(firstButton.Create(0, u"First", WS_CHILD | WS_VISIBLE | WS_TABSTOP, cRect(5, 5, 65, 25),
                                 outer.GetHandle(), 301, nullptr));
  HWND first = firstButton.GetHandle();
  cPanel panel;
  ASSERT_TRUE(panel.CreateFromTemplate(0, nullptr, WS_CHILD | WS_VISIBLE, cRect(0, 40, 200, 140), &outer, -1));
  // The caller passed neither flag; they are added because the parent is a dialog. Without
  // WS_EX_CONTROLPARENT the tab search would not go down into the panel, and the button in it
  // would be skipped.
  EXPECT_TRUE(GetWindowLongPtrW(panel.GetHandle(), GWL_STYLE) & DS_CONTROL);
  EXPECT_TRUE(GetWindowLongPtrW(panel.GetHandle(), GWL_EXSTYLE) & WS_EX_CONTROLPARENT);
  HWND inner = CreateWindowExW(0, L"Button", L"Inner", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 5, 5, 60, 20,
                               panel.GetHandle(), reinterpret_cast<HMENU>(302), nullptr, nullptr);
  // Shown without being activated. The tab search passes over hidden controls, and commands go on
  // to visible child dialogs, so the checks below depend on it.
  ShowWindow(outer.GetHandle(), SW_SHOWNA);
  EXPECT_EQ(GetNextDlgTabItem(outer.GetHandle(), first, FALSE), inner);
  EXPECT_EQ(GetNextDlgTabItem(outer.GetHandle(), inner, FALSE), first);

  // A command the outer dialog does not know goes to its visible child dialogs.
  EXPECT_TRUE(outer.OnCommand(500, 0, nullptr));
  EXPECT_FALSE(outer.OnCommand(501, 0, nullptr));
  EXPECT_EQ(panel.heard, (std::vector<std::uint32_t>{500, 501}));
  // Through the dispatcher the base handling runs once, also after an override that
  // answers false: the panel hears 501 once more.
  SendMessageW(outer.GetHandle(), WM_COMMAND, MAKEWPARAM(501, 0), 0);
  EXPECT_EQ(panel.heard, (std::vector<std::uint32_t>{500, 501, 501}));
  // Hidden, the panel is left out: 500, which it accepted before, now comes back as false and the
  // count stays at 3.
  ShowWindow(panel.GetHandle(), SW_HIDE);
  EXPECT_FALSE(outer.OnCommand(500, 0, nullptr));
  EXPECT_EQ(panel.heard.size(), 3u);

  // Inside a plain window the in-memory child keeps its own flags.
  cWindow host;
  ASSERT_TRUE(host.Create(0, u"", WS_OVERLAPPEDWINDOW, cRect(0, 0, 100, 100), nullptr, 0, nullptr));
  cDialog loose;
  ASSERT_TRUE(loose.CreateFromTemplate(0, nullptr, WS_CHILD, cRect(0, 0, 50, 50), &host, -1));
  EXPECT_FALSE(GetWindowLongPtrW(loose.GetHandle(), GWL_STYLE) & DS_CONTROL);
  host.Destroy();
  outer.Destroy();
}

TEST_F(DialogTest, CommandStatesStopAtTheFirstPlainControl) {
  cDialog dialog;
  ASSERT_TRUE(dialog.CreateModeless(kStatesTemplate, nullptr));
  EXPECT_EQ(Window::GetPendingObject(), nullptr);
  EXPECT_EQ(dialog.GetTemplateId(), kStatesTemplate);
  EXPECT_EQ(TextOf(dialog.GetHandle()), u"");  // the table has no caption for the id
  EXPECT_EQ(TextOf(GetDlgItem(dialog.GetHandle(), 48121)), u"Pushed");
  ShowWindow(dialog.GetHandle(), SW_SHOWNA);
  cRecorder target;
  // The target is never created as a window; the walk needs just its OnUpdateControl. What it does
  // to 48120 and 48121 is then read back from the real controls.
  dialog.UpdateControlStates(&target);
  // The edit stays plain, so the button after it is never offered.
  EXPECT_EQ(target.ids, (std::vector<std::int32_t>{48120, 48121}));
  EXPECT_EQ(IsDlgButtonChecked(dialog.GetHandle(), 48120), 1u);
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog.GetHandle(), 48121)));
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog.GetHandle(), 48123)));

  // A language change re-reads the texts.
  const cRow changed[] = {{48121, u"Again"}, {48101, u"States &now"}};
  table.LoadFallbackTable(changed, std::size(changed));
  dialog.UpdateTexts();
  EXPECT_EQ(TextOf(GetDlgItem(dialog.GetHandle(), 48121)), u"Again");
  EXPECT_EQ(TextOf(dialog.GetHandle()), u"States now");
  dialog.Destroy();
}

TEST_F(DialogTest, ScrollAndPressFollowTheControlsLayerHooks) {
  // Both recording classes store a vertical code as 100 + code, so a single list tells direction
  // and code: a vertical 2 becomes 102.
  class cScrollDialog : public cDialog {
   public:
    void OnHScroll(std::uint32_t code, std::uint32_t, cWindow*) override { seen.push_back(int(code)); }
    void OnVScroll(std::uint32_t code, std::uint32_t, cWindow*) override { seen.push_back(100 + int(code)); }
    std::vector<int> seen;
  } dialog;
  class cTarget : public cWindow {
   public:
    void OnHScroll(std::uint32_t code, std::uint32_t, cWindow*) override { seen.push_back(int(code)); }
    void OnVScroll(std::uint32_t code, std::uint32_t, cWindow*) override { seen.push_back(100 + int(code)); }
    std::vector<int> seen;
  };
  // The hook lambdas capture nothing and so reach the windows through statics. They are assigned
  // below and not initialised here, because a static's initialiser runs once while the windows are
  // new in each run.
  static cTarget* s_owner = nullptr;
  static cWindow* s_bar = nullptr;
  static cTarget* s_edit = nullptr;
  cTarget owner, edit;
  cWindow bar, spin;
  ASSERT_TRUE(dialog.CreateFromTemplate(0, u"", WS_POPUP, cRect(0, 0, 100, 100), nullptr, -1));
  ASSERT_TRUE(owner.Create(0, u"", WS_CHILD, cRect(0, 0, 5, 5), dialog.GetHandle(), 1, nullptr));
  ASSERT_TRUE(edit.Create(0, u"", WS_CHILD, cRect(0, 0, 5, 5), dialog.GetHandle(), 2, nullptr));
  ASSERT_TRUE(bar.Create(0, u"", WS_CHILD, cRect(0, 0, 5, 5), dialog.GetHandle(), 3, nullptr));
  ASSERT_TRUE(spin.Create(0, u"", WS_CHILD, cRect(0, 0, 5, 5), dialog.GetHandle(), 4, nullptr));
  s_owner = &owner;
  s_bar = &bar;
  s_edit = &edit;
  Window::cDialogControlHooks hooks;
  // Names the window that gets the scroll message instead of the dialog. Null means no such owner:
  // a vertical message from the spin then goes to the edit box and a horizontal one to the dialog.
  hooks.scrollTarget = [](cWindow* control) -> Window::WindowHandle {
    return control == s_bar ? s_owner->GetHandle() : nullptr;
  };
  hooks.numberEditOfSpin = [](cWindow* control) -> cWindow* { return control == s_bar ? nullptr : s_edit; };
  Window::SetDialogControlHooks(&hooks);
  auto send = [&](UINT message, int code, cWindow& from) {
    SendMessageW(dialog.GetHandle(), message, MAKEWPARAM(code, 0), reinterpret_cast<LPARAM>(from.GetHandle()));
  };
  send(WM_HSCROLL, 1, bar);   // the bar's owner
  send(WM_VSCROLL, 2, spin);  // the number edit box
  send(WM_HSCROLL, 3, spin);  // horizontal: no edit box shortcut, no owner: the dialog
  Window::SetDialogControlHooks(nullptr);
  send(WM_HSCROLL, 4, bar);  // without hooks: the dialog
  EXPECT_EQ(owner.seen, (std::vector<int>{1}));
  EXPECT_EQ(edit.seen, (std::vector<int>{102}));
  EXPECT_EQ(dialog.seen, (std::vector<int>{3, 4}));

  // A press in the dialog first closes the open list of the focused combo box.
  static std::vector<cWindow*> closed;
  closed.clear();
  Window::cDialogControlHooks combo;
  combo.closeDropDown = [](cWindow* focus) { closed.push_back(focus); };
  Window::SetDialogControlHooks(&combo);
  ShowWindow(dialog.GetHandle(), SW_SHOW);
  SetForegroundWindow(dialog.GetHandle());
  // The hook is given the focused window, so the check depends on real keyboard focus. The ASSERT
  // ends the test early if the focus was not granted, before a misleading mismatch in the list.
  SetFocus(edit.GetHandle());
  ASSERT_EQ(GetFocus(), edit.GetHandle());
  SendMessageW(dialog.GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 50));
  EXPECT_EQ(closed, (std::vector<cWindow*>{&edit}));
  Window::SetDialogControlHooks(nullptr);
  dialog.Destroy();
}

TEST_F(DialogTest, ButtonsCreatedWithTheirText) {
  cWindow host;
  ASSERT_TRUE(host.Create(0, u"", WS_OVERLAPPEDWINDOW, cRect(0, 0, 200, 100), nullptr, 0, nullptr));
  cButton apply, unnamed;
  ASSERT_TRUE(apply.CreateWithText(WS_CHILD | BS_PUSHBUTTON, cRect(5, 5, 85, 29), &host, 48130));
  EXPECT_EQ(TextOf(apply.GetHandle()), u"&Apply");
  EXPECT_EQ(GetDlgCtrlID(apply.GetHandle()), 48130);
  EXPECT_EQ(GetParent(apply.GetHandle()), host.GetHandle());
  // 48131 has no row in the table. A missing text must not make the creation fail; the button just
  // stays empty.
  ASSERT_TRUE(unnamed.CreateWithText(WS_CHILD | BS_PUSHBUTTON, cRect(5, 35, 85, 59), &host, 48131));
  EXPECT_EQ(TextOf(unnamed.GetHandle()), u"");
  host.Destroy();
}

TEST_F(DialogTest, SizeChangesArrangeTheLayout) {
  class cLaidOut : public cDialog {
   public:
    bool OnInitDialog() override {
      cDialog::OnInitDialog();
      return true;
    }
  } dialog;
  ASSERT_TRUE(dialog.CreateFromTemplate(0, u"", WS_POPUP, cRect(0, 0, 200, 100), nullptr, -1));
  cWindow top, fill;
  ASSERT_TRUE(top.Create(0, u"", WS_CHILD | WS_VISIBLE, cRect(0, 0, 50, 20), dialog.GetHandle(), 1, nullptr));
  ASSERT_TRUE(fill.Create(0, u"", WS_CHILD | WS_VISIBLE, cRect(0, 0, 50, 20), dialog.GetHandle(), 2, nullptr));
  // The layout is filled after the dialog got its first size, so the test relies on the MoveWindow
  // below to arrange it. top is added with 0 and keeps its height of 20; fill is stretched over
  // the rest.
  Window::cLayout& root = dialog.GetLayout();
  root.window = &dialog;
  Window::cLayout::AddWindow(&root, &top, 0);
  Window::cLayout::AddWindow(&root, &fill, Window::cLayout::kStretch);
  MoveWindow(dialog.GetHandle(), 0, 0, 300, 160, FALSE);
  RECT client{}, placed{};
  GetClientRect(dialog.GetHandle(), &client);
  GetWindowRect(fill.GetHandle(), &placed);
  // Taken as two points, the rect's corners go from screen to dialog client coordinates, in which
  // the expected edges are given.
  MapWindowPoints(nullptr, dialog.GetHandle(), reinterpret_cast<POINT*>(&placed), 2);
  EXPECT_EQ(placed.left, 0);
  EXPECT_EQ(placed.top, 20);
  EXPECT_EQ(placed.right, client.right);
  EXPECT_EQ(placed.bottom, client.bottom);
  dialog.Destroy();
}

TEST_F(DialogTest, BaseCommandHandlingRunsOnceAfterAnOverride) {
  class cPanel : public cDialog {
   public:
    bool OnCommand(std::uint32_t id, std::uint32_t, cWindow*) override {
      heard.push_back(id);
      return false;
    }
    std::vector<std::uint32_t> heard;
  };
  // Calls the base itself and still answers false.
  class cOuter : public cDialog {
   public:
    // The dispatcher runs the base handling after an override that answers false. This one has
    // already run it, so the dispatcher must notice that; otherwise 700 would reach the panel
    // twice.
    bool OnCommand(std::uint32_t id, std::uint32_t code, cWindow* sender) override {
      cDialog::OnCommand(id, code, sender);
      return false;
    }
  } outer;
  ASSERT_TRUE(outer.CreateFromTemplate(0, u"", WS_POPUP, cRect(0, 0, 100, 100), nullptr, -1));
  cPanel panel;
  ASSERT_TRUE(panel.CreateFromTemplate(0, nullptr, WS_CHILD | WS_VISIBLE, cRect(0, 0, 50, 50), &outer, -1));
  ShowWindow(outer.GetHandle(), SW_SHOWNA);
  SendMessageW(outer.GetHandle(), WM_COMMAND, MAKEWPARAM(700, 0), 0);
  EXPECT_EQ(panel.heard, (std::vector<std::uint32_t>{700}));
  outer.Destroy();
}

namespace {
UINT g_endMessage = 0;
WPARAM g_endWParam = 0;
cDialog* g_ending = nullptr;
// Fires once, inside the modal loop, and sends the message straight to the dialog. If the dialog
// window does not exist, nothing is sent.
void CALLBACK SendTheEnding(HWND owner, UINT, UINT_PTR timer, DWORD) {
  KillTimer(owner, timer);
  if (g_ending && g_ending->GetHandle()) SendMessageW(g_ending->GetHandle(), g_endMessage, g_endWParam, 0);
}
}  // namespace

TEST_F(DialogTest, ModalRunsEndByTheirClosingMessages) {
  cWindow owner;
  ASSERT_TRUE(owner.Create(0, u"Owner", WS_OVERLAPPEDWINDOW, cRect(0, 0, 200, 100), nullptr, 0, nullptr));
  struct Case {
    UINT message;
    WPARAM wParam;
    INT_PTR result;
  } cases[] = {
      {WM_CLOSE, 0, IDCANCEL},
      {WM_ENDSESSION, TRUE, IDCANCEL},
      {WM_COMMAND, MAKEWPARAM(IDYES, BN_CLICKED), IDYES},
      {WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED), IDNO},
  };
  for (const Case& c : cases) {
    // A fresh dialog for each case, so no result or modal flag is carried over. g_ending follows
    // it and is cleared after the loop, when the last dialog is gone.
    cDialog dialog;
    g_ending = &dialog;
    g_endMessage = c.message;
    g_endWParam = c.wParam;
    SetTimer(owner.GetHandle(), 2, 10, SendTheEnding);
    EXPECT_EQ(dialog.DoModal(kStatesTemplate, &owner), c.result) << c.message;
    EXPECT_FALSE(dialog.IsModal());
  }
  g_ending = nullptr;
  // A modeless dialog (not modal) ignores the end of the session.
  cDialog modeless;
  ASSERT_TRUE(modeless.CreateModeless(kStatesTemplate, owner.GetHandle()));
  SendMessageW(modeless.GetHandle(), WM_ENDSESSION, TRUE, 0);
  EXPECT_TRUE(IsWindow(modeless.GetHandle()));
  modeless.Destroy();
  owner.Destroy();
}

TEST_F(DialogTest, OwnerDrawnItemsReachTheirControls) {
  class cItem : public cWindow {
   public:
    void OnDrawItem(std::uint32_t id, tagDRAWITEMSTRUCT*) override { drawn.push_back(int(id)); }
    bool OnMeasureItem(std::uint32_t id, tagMEASUREITEMSTRUCT* item) override {
      item->itemHeight = 31;
      return true;
    }
    std::vector<int> drawn;
  };
  class cOwner : public cDialog {
   public:
    void OnDrawItem(std::uint32_t id, tagDRAWITEMSTRUCT*) override { drawn.push_back(int(id)); }
    std::vector<int> drawn;
  } dialog;
  ASSERT_TRUE(dialog.CreateFromTemplate(0, u"", WS_POPUP, cRect(0, 0, 100, 100), nullptr, -1));
  cItem item;
  ASSERT_TRUE(item.Create(0, u"", WS_CHILD, cRect(0, 0, 10, 10), dialog.GetHandle(), 12, nullptr));
  // The dialog routes the message by hwndItem: with the item's handle the control draws and gets
  // id 12, and with null the dialog's own OnDrawItem is called with the id from wParam, 0.
  DRAWITEMSTRUCT draw = {};
  draw.CtlID = 12;
  draw.hwndItem = item.GetHandle();
  SendMessageW(dialog.GetHandle(), WM_DRAWITEM, 12, reinterpret_cast<LPARAM>(&draw));
  draw.hwndItem = nullptr;  // a menu's item: the dialog itself
  SendMessageW(dialog.GetHandle(), WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw));
  EXPECT_EQ(item.drawn, (std::vector<int>{12}));
  EXPECT_EQ(dialog.drawn, (std::vector<int>{0}));
  // This structure has no window handle, so the control has to be found by its id. CtlID 12 must
  // match the id that item was created with.
  MEASUREITEMSTRUCT measure = {};
  measure.CtlID = 12;
  SendMessageW(dialog.GetHandle(), WM_MEASUREITEM, 12, reinterpret_cast<LPARAM>(&measure));
  EXPECT_EQ(measure.itemHeight, 31u);
  dialog.Destroy();
}

// A language change walks past hidden pages: a hidden dialog takes its new caption when
// shown, not during the walk (each set costs a server call), while a section panel's
// caption, which its tree draws shown or not, and a shown dialog's are set at once.
TEST_F(DialogTest, HiddenDialogsTakeTheirNewCaptionWhenShown) {
  struct cCounter {
    int sets = 0;
    // SetWindowText on a window of the same process arrives as WM_SETTEXT in its procedure, so
    // counting that message counts the caption sets, including those that leave the text
    // unchanged.
    void Note(std::uint32_t message) { sets += message == WM_SETTEXT ? 1 : 0; }
  };
  class cPage : public cDialog {
   public:
    Window::LResult WindowProc(std::uint32_t message, Window::WParam wParam, Window::LParam lParam) override {
      counter.Note(message);
      return cDialog::WindowProc(message, wParam, lParam);
    }
    cCounter counter;
  };
  class cSection : public Window::cPropertyPanel {
   public:
    Window::LResult WindowProc(std::uint32_t message, Window::WParam wParam, Window::LParam lParam) override {
      counter.Note(message);
      return cPropertyPanel::WindowProc(message, wParam, lParam);
    }
    cCounter counter;
  };
  cWindow host;
  ASSERT_TRUE(host.Create(0, u"", WS_POPUP, cRect(0, 0, 300, 300), nullptr, 0, nullptr));
  cPage hidden, shown;
  ASSERT_TRUE(hidden.CreateFromTemplate(0, nullptr, WS_CHILD, cRect(0, 0, 100, 50), &host, kControlsTemplate));
  ASSERT_TRUE(
      shown.CreateFromTemplate(0, nullptr, WS_CHILD | WS_VISIBLE, cRect(0, 60, 100, 110), &host, kControlsTemplate));
  // Hidden windows both: a section shown in its tree (collapsed) and one left out of it.
  cSection section, unshown;
  // Neither section gets WS_VISIBLE; they differ in kPanelShown alone. So the walk has to go by
  // the panel's own shown flag and not by the window's visibility.
  ASSERT_TRUE(section.Create(kControlsTemplate, &host, WS_CHILD, Window::kPanelShown));
  ASSERT_TRUE(unshown.Create(kControlsTemplate, &host, WS_CHILD, 0));
  struct cCase {
    const char* name;
    HWND window;
    cCounter& counter;
    int setsInTheWalk;
    const char16_t* captionAfterTheWalk;
  } cases[] = {
      {"hidden page", hidden.GetHandle(), hidden.counter, 0, u"Dialog Title"},
      {"shown page", shown.GetHandle(), shown.counter, 1, u"New Title"},
      {"section shown collapsed", section.GetHandle(), section.counter, 1, u"New Title"},
      {"section not shown", unshown.GetHandle(), unshown.counter, 0, u"Dialog Title"},
  };
  for (const cCase& c : cases) EXPECT_EQ(TextOf(c.window), u"Dialog Title") << c.name;
  for (const cCase& c : cases)
    ASSERT_EQ((GetWindowLongPtrW(c.window, GWL_STYLE) & WS_VISIBLE) != 0, c.window == shown.GetHandle()) << c.name;

  const cRow changed[] = {{48100, u"New &Title"}};
  table.LoadFallbackTable(changed, std::size(changed));
  // Creation has already set the captions, so the counts start again right before the walk.
  for (cCase& c : cases) c.counter.sets = 0;
  Window::UpdateTreeTexts(host.GetHandle());
  for (const cCase& c : cases) {
    EXPECT_EQ(c.counter.sets, c.setsInTheWalk) << c.name;
    EXPECT_EQ(TextOf(c.window), c.captionAfterTheWalk) << c.name;
  }
  // Shown, the page has the new caption before anyone can see it.
  ShowWindow(hidden.GetHandle(), SW_SHOWNA);
  EXPECT_EQ(TextOf(hidden.GetHandle()), u"New Title");
  EXPECT_EQ(hidden.counter.sets, 1);
  // Put in its tree, the section's header shows the new caption, even left collapsed.
  unshown.SetExpanded(false);
  // Collapsed beforehand, the section does not open when it joins the tree. The new caption must
  // therefore come with SetShown itself.
  unshown.SetShown(true);
  EXPECT_EQ(TextOf(unshown.GetHandle()), u"New Title");
  unshown.Destroy();
  section.Destroy();
  shown.Destroy();
  hidden.Destroy();
  host.Destroy();
}
