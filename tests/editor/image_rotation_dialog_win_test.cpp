// The rotation dialog from the program's own template, run by the document's
// free turn. A thread timer inside the modal run reads the controls, types the
// angle, clicks the radio buttons and presses a button.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "doc_fixture.h"
#include "editor/image_rotation_dialog.h"
#include "resources/resource_ids.h"
#include "toolkit/core/skin/skin.h"

namespace EditorTest {
namespace {

// Text beyond 255 characters is cut off. The cast relies on wchar_t having 16 bits on Windows, and
// the zeroed buffer gives an empty string when nothing is read.
std::u16string TextOf(HWND window) {
  wchar_t buffer[256] = {};
  GetWindowTextW(window, buffer, 256);
  return std::u16string(reinterpret_cast<const char16_t*>(buffer));
}

// Filled by the timer callback before the test's own action changes a control, and checked after
// the dialog has closed.
struct cSeen {
  bool ran = false;
  std::u16string caption, angleText, leftText, rightText;
  bool rightChecked = false, leftChecked = false, radiosAreButtons = false;
};

// These are globals because a timer callback has no parameter for data of its own.
cSeen g_seen;
std::function<void(HWND)> g_act;

// A click needs both the press and the release inside the control. The messages are sent, not
// posted, so the control has handled them when this returns.
void Click(HWND control) {
  SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
  SendMessageW(control, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
}

// Sends the dialog what a clicked button would: the id in the low word, BN_CLICKED in the high
// word and the control's handle as LPARAM.
void Press(HWND dialog, int id) {
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// A dialog of this thread: other test programs may show dialogs on the same desktop.
HWND OwnDialog() {
  HWND found = nullptr;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM out) -> BOOL {
        wchar_t name[16] = {};
        GetClassNameW(window, name, 16);
        // "#32770" is the window class of the system's dialogs. Returning FALSE ends the search at
        // the first match.
        if (lstrcmpW(name, L"#32770") != 0) return TRUE;
        *reinterpret_cast<HWND*>(out) = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

// The timer has no window, so the dialog's own modal message loop delivers its ticks. A tick that
// comes before the dialog exists does nothing and leaves the timer running for the next try.
void CALLBACK InsideTheDialog(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND dialog = OwnDialog();
  if (dialog == nullptr || g_seen.ran) return;
  KillTimer(nullptr, timer);
  // Set before the action runs, so another tick during it cannot act a second time.
  g_seen.ran = true;
  g_seen.caption = TextOf(dialog);
  g_seen.angleText = TextOf(GetDlgItem(dialog, IDC_ANGLE));
  g_seen.leftText = TextOf(GetDlgItem(dialog, IDC_RADIO_LEFT));
  g_seen.rightText = TextOf(GetDlgItem(dialog, IDC_RADIO_RIGHT));
  g_seen.rightChecked = IsDlgButtonChecked(dialog, IDC_RADIO_RIGHT) == BST_CHECKED;
  g_seen.leftChecked = IsDlgButtonChecked(dialog, IDC_RADIO_LEFT) == BST_CHECKED;
  // The cast succeeds only if the toolkit has attached its own button object to the control made
  // by the template.
  g_seen.radiosAreButtons =
      dynamic_cast<Window::cButton*>(Window::cWindow::FromHandle(GetDlgItem(dialog, IDC_RADIO_LEFT))) != nullptr &&
      dynamic_cast<Window::cButton*>(Window::cWindow::FromHandle(GetDlgItem(dialog, IDC_RADIO_RIGHT))) != nullptr;
  g_act(dialog);
}

class cMeasuringHost : public cRecordingHost {
 public:
  float GetMeasuredAngle() const override { return measured; }
  void ResetRulerPage() override { log.push_back("reset ruler page"); }
  float measured = 0.0f;
};

class RotationDialog : public ::testing::Test {
 protected:
  // Skin, window classes and texts have to be in place before a dialog is created from the
  // template. g_seen is reset because it outlives the single test.
  void SetUp() override {
    skin.SetColors(nullptr);
    Skin::SetCurrentSkin(&skin);
    Window::cWindow::RegisterClass();
    Window::cButton::RegisterClass();
    language.LoadFallbackTable(kEnglishTexts, kEnglishTextCount);
    g_language = &language;
    SetDocHost(&host);
    ASSERT_TRUE(doc.NewBlank({40, 30}));
    Add(doc.GetScene().root, MakeBackground({40, 30}));
    host.active = &doc;
    g_seen = cSeen{};
  }
  // The globals point to members of this fixture, and g_act may hold references to a test's
  // locals, so they are cleared here.
  void TearDown() override {
    SetDocHost(nullptr);
    g_language = nullptr;
    Skin::SetCurrentSkin(nullptr);
    g_act = nullptr;
  }
  // The free turn with the question, the timer acting inside the modal run.
  void Run(std::function<void(HWND)> act) {
    g_act = std::move(act);
    // The timer must be started first: the command does not return until the dialog is closed, and
    // only the timer's action closes it.
    SetTimer(nullptr, 0, 20, InsideTheDialog);
    doc.RotateByAngle(true, false);
    ASSERT_TRUE(g_seen.ran);
    EXPECT_EQ(OwnDialog(), nullptr);
  }
  std::size_t Entries() { return doc.GetHistory().GetUndoCount(); }

  Skin::cSkin skin;
  cLanguage language;
  cMeasuringHost host;
  cMvDoc doc;
};

TEST_F(RotationDialog, OkWithZeroRecordsNothing) {
  host.measured = -60.0f;  // offered as 30 degrees to the right
  Run([](HWND dialog) {
    // The offered 30 degrees are overwritten with 0, so OK is pressed on a turn that changes
    // nothing.
    SendMessageW(GetDlgItem(dialog, IDC_ANGLE), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"0"));
    Press(dialog, IDOK);
  });
  EXPECT_EQ(g_seen.caption, u"Image Rotate");
  EXPECT_EQ(g_seen.angleText, u"30.00");
  EXPECT_EQ(g_seen.leftText, u"Left");
  EXPECT_EQ(g_seen.rightText, u"Right");
  EXPECT_TRUE(g_seen.rightChecked);
  EXPECT_FALSE(g_seen.leftChecked);
  EXPECT_TRUE(g_seen.radiosAreButtons);
  EXPECT_EQ(Entries(), 0u);
  EXPECT_EQ(doc.GetScene().width, 40);
}

TEST_F(RotationDialog, ThirtyToTheRightRecordsOneEntry) {
  host.measured = 60.0f;  // offered as 30 degrees to the left
  bool leftAtStart = false;
  Run([&](HWND dialog) {
    // Read before the click below moves the choice to the right.
    leftAtStart = IsDlgButtonChecked(dialog, IDC_RADIO_LEFT) == BST_CHECKED;
    SendMessageW(GetDlgItem(dialog, IDC_ANGLE), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"30"));
    Click(GetDlgItem(dialog, IDC_RADIO_RIGHT));
    Press(dialog, IDOK);
  });
  EXPECT_TRUE(leftAtStart);
  ASSERT_EQ(Entries(), 1u);
  EXPECT_EQ(Narrow(doc.GetHistory().GetUndoAction(0).GetName().c_str()), "Rotate");
  // 40 x 30 turned by 30 degrees: 40 cos 30 + 30 sin 30 = 49.6 wide.
  EXPECT_GE(doc.GetScene().width, 49);
  EXPECT_LE(doc.GetScene().width, 51);
  // Resetting the ruler page must be the last thing the host hears from the turn.
  EXPECT_EQ(host.log.back(), "reset ruler page");
  EXPECT_TRUE(doc.IsModified());
}

TEST_F(RotationDialog, CancelAndTheLeftButtonAreHeard) {
  // 100 is 10 past 90, so 10 degrees to the right are offered; the 60 of the test above is 30
  // short of it and gives 30 to the left.
  host.measured = 100.0f;
  Run([](HWND dialog) { Press(dialog, IDCANCEL); });
  EXPECT_EQ(g_seen.angleText, u"10.00");
  EXPECT_TRUE(g_seen.rightChecked);
  EXPECT_EQ(Entries(), 0u);

  // The dialog itself: the values it reports after OK.
  float angle = 12.5f;
  bool right = true;
  // Without this reset ran would still be true, the callback would ignore the second dialog and
  // nothing would close it.
  g_seen = cSeen{};
  g_act = [](HWND dialog) {
    Click(GetDlgItem(dialog, IDC_RADIO_LEFT));
    SendMessageW(GetDlgItem(dialog, IDC_ANGLE), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"45.5"));
    Press(dialog, IDOK);
  };
  SetTimer(nullptr, 0, 20, InsideTheDialog);
  // Angle and direction go in as the values to show and come back as the user left them: 12.5 is
  // shown as "12.50" and returns as 45.5.
  ASSERT_TRUE(RunImageRotationDialog(angle, right, nullptr));
  EXPECT_EQ(g_seen.angleText, u"12.50");
  EXPECT_FLOAT_EQ(angle, 45.5f);
  EXPECT_FALSE(right);
}

}  // namespace
}  // namespace EditorTest
