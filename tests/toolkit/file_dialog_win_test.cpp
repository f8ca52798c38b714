// The system's open and save dialogs shown for real under Wine and cancelled from a
// hook as soon as they initialise.
#include <windows.h>
#include <commdlg.h>

#include <gtest/gtest.h>

#include <string>

#include "toolkit/core/file_dialog.h"
#include "toolkit/core/window.h"

using Window::cFileDialog;

namespace {

using namespace std::string_literals;

// What the hook saw, kept in a global because a hook procedure gets no user pointer. The count
// covers every WM_INITDIALOG on the thread, nested dialogs included, so tests check it for at
// least 1.
struct cSeen {
  int dialogs = 0;
  std::u16string bufferText;
  std::uint32_t bufferSize = 0;
  HWND owner = nullptr;
};
cSeen g_seen;
// Not owned. A test points it at its local dialog before DoModal, so that the hook can read the
// buffer while the dialog is up.
cFileDialog* g_dialog = nullptr;
HHOOK g_hook = nullptr;

// The first WM_INITDIALOG of the common dialog: note what it starts with and cancel it.
LRESULT CALLBACK CancelOnInit(int code, WPARAM wParam, LPARAM lParam) {
  const auto* message = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
  // The order of the tests matters: lParam is only a CWPRETSTRUCT when code is HC_ACTION, and the
  // increment comes last so that other messages do not count.
  if (code == HC_ACTION && message->message == WM_INITDIALOG && g_seen.dialogs++ == 0) {
    // The message may come from a child dialog; the owner and the Cancel command belong to the
    // top-level window.
    HWND top = GetAncestor(message->hwnd, GA_ROOT);
    if (g_dialog != nullptr && g_dialog->GetBuffer() != nullptr) g_seen.bufferText = g_dialog->GetBuffer();
    if (g_dialog != nullptr) g_seen.bufferSize = g_dialog->GetBufferSize();
    g_seen.owner = GetWindow(top, GW_OWNER);
    // Posted, not sent, so the dialog finishes initialising and handles the cancel from its own
    // message loop.
    PostMessageW(top, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  }
  return CallNextHookEx(g_hook, code, wParam, lParam);
}

class FileDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_seen = {};
    // This hook type runs after the window procedure has handled the message. Limiting it to the
    // current thread lets a procedure in this program serve with a null module.
    g_hook = SetWindowsHookExW(WH_CALLWNDPROCRET, CancelOnInit, nullptr, GetCurrentThreadId());
    ASSERT_NE(g_hook, nullptr);
  }
  void TearDown() override {
    UnhookWindowsHookEx(g_hook);
    g_dialog = nullptr;
  }
};

}  // namespace

// Nothing is shown here. OFN_ALLOWMULTISELECT alone raises the buffer from 260 to 26000 units;
// OFN_EXPLORER makes no difference.
TEST_F(FileDialogTest, ConstructionKeepsTheSystemForm) {
  struct Case {
    std::uint32_t flags;
    std::uint32_t units;
  } cases[] = {{0, 260}, {OFN_FILEMUSTEXIST, 260}, {OFN_ALLOWMULTISELECT, 26000},
               {OFN_ALLOWMULTISELECT | OFN_EXPLORER, 26000}};
  for (const Case& c : cases) {
    cFileDialog dialog(true, u"C:\\a.jpg", u"jpg", nullptr, c.flags, u"Pictures|*.jpg;*.png|All files|*.*|", 2);
    EXPECT_EQ(dialog.GetBufferSize(), c.units);
    EXPECT_EQ(dialog.GetFilterIndex(), 2u);
    EXPECT_EQ(dialog.GetBuffer(), nullptr);  // made by DoModal
    EXPECT_EQ(dialog.GetPath(), u"C:\\a.jpg");
    EXPECT_EQ(dialog.GetFilterList(), u"Pictures\0*.jpg;*.png\0All files\0*.*\0\0"s);
  }
  cFileDialog save(false, nullptr, nullptr, nullptr, 0, u"All files|*.*", 1);
  EXPECT_FALSE(save.IsOpen());
  EXPECT_TRUE(save.GetPath().empty());
  EXPECT_EQ(save.GetFilterList(), u"All files\0*.*\0\0"s);
}

TEST_F(FileDialogTest, RealDialogsCancelledGiveTwo) {
  Window::cWindow::RegisterClass();
  Window::cWindow owner;
  ASSERT_TRUE(owner.Create(0, u"owner", WS_POPUP, cRect(0, 0, 50, 50), nullptr, 0, nullptr));
  struct Case {
    bool open;
    std::uint32_t flags;
    const char16_t* path;
    std::uint32_t units;
    std::u16string start;
  } cases[] = {
      {true, OFN_EXPLORER, u"C:\\windows\\win.ini", 260, u"C:\\windows\\win.ini"},
      {true, OFN_EXPLORER | OFN_ALLOWMULTISELECT, u"C:\\windows\\win.ini", 26000, u"C:\\windows\\win.ini"},
      {false, OFN_EXPLORER | OFN_OVERWRITEPROMPT, u"out.png", 260, u"out.png"},
      {true, OFN_EXPLORER, nullptr, 260, u""},
  };
  for (const Case& c : cases) {
    // Needed before each dialog: the hook cancels only when the count is 0, so with a stale count
    // DoModal would wait for a user.
    g_seen = {};
    cFileDialog dialog(c.open, c.path, u"png", nullptr, c.flags, u"Pictures|*.jpg;*.png|All files|*.*|", 1);
    g_dialog = &dialog;
    // 2 is IDCANCEL, the command the hook posted.
    EXPECT_EQ(dialog.DoModal(&owner), 2);
    EXPECT_GE(g_seen.dialogs, 1);
    EXPECT_EQ(g_seen.bufferSize, c.units);
    EXPECT_EQ(g_seen.bufferText, c.start);
    EXPECT_EQ(g_seen.owner, owner.GetHandle());
    // After a cancel the path is what the buffer holds: the initial path again.
    EXPECT_EQ(dialog.GetPath(), c.start);
  }
  owner.Destroy();
}

// The path has 313 units against a buffer of 260, so the dialog starts with the 9-unit name. After
// the cancel GetPath returns that name too, not the long path given to the constructor.
TEST_F(FileDialogTest, PathTooLongStartsWithItsName) {
  const std::u16string longPath = u"C:\\" + std::u16string(300, u'd') + u"\\photo.png";
  cFileDialog dialog(true, longPath.c_str(), nullptr, nullptr, OFN_EXPLORER, u"All files|*.*|", 1);
  g_dialog = &dialog;
  EXPECT_EQ(dialog.DoModal(nullptr), 2);
  EXPECT_EQ(g_seen.bufferText, u"photo.png");
  EXPECT_EQ(dialog.GetPath(), u"photo.png");
  // Shown again, the object makes a new buffer.
  g_seen = {};
  EXPECT_EQ(dialog.DoModal(nullptr), 2);
  EXPECT_EQ(g_seen.bufferText, u"photo.png");
}
