// The keys a user presses in a dialog: Alt and a label's letter moves the focus to the
// control the label names (the labels are self-drawn statics, which the dialog manager
// only sees by their answer to WM_GETDLGCODE).
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "app/screen_program_win.h"
#include "app/test_program_win.h"
#include "foundation/scratch_folder.h"
#include "resources/resource_ids.h"

using namespace ScreenProgram;

namespace {

struct cLabelKey {
  const char* label;
  WORD key;
  int control;  // the control that takes the focus
};

// The window with the keyboard focus on the dialog's thread.
HWND FocusOf(HWND dialog) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &info)) return nullptr;
  return info.hwndFocus;
}

bool Holds(HWND control, HWND focus) { return control && focus && (focus == control || IsChild(control, focus)); }

void AltKey(WORD key) {
  KeyEvent(VK_MENU, true);
  Key(key, false, 0);
  KeyEvent(VK_MENU, false);
  Sleep(500);
}

}  // namespace

TEST(DialogKeysRoad, LabelAccessKeysFocusTheControlTheyName) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(TestProgram::Start(folder, "idle\nwhere\n", u"", process));
  struct cEnd {
    PROCESS_INFORMATION& process;
    ~cEnd() { TestProgram::WaitForEnd(process, 0); }
  } end{process};
  ASSERT_TRUE(WaitForWhere(process, folder).complete);

  Key('N', true, 800);
  HWND dialog = ShownDialogHolding(process.dwProcessId, IDC_IMAGE_NAME);
  ASSERT_TRUE(dialog) << "Ctrl+N did not open the New Picture dialog";
  ASSERT_TRUE(Holds(GetDlgItem(dialog, IDC_IMAGE_NAME), FocusOf(dialog))) << "the name box has not the focus at first";
  // Each from the focus the case before left; the box after a label, not the one after it.
  const cLabelKey cases[] = {{"Height", 'H', IDC_SIZE_HEIGHT},
                             {"Width", 'W', IDC_SIZE_WIDTH},
                             {"Preset", 'P', IDC_PRESET},
                             {"Name", 'N', IDC_IMAGE_NAME}};
  for (const cLabelKey& c : cases) {
    AltKey(c.key);
    HWND focus = FocusOf(dialog);
    EXPECT_TRUE(Holds(GetDlgItem(dialog, c.control), focus))
        << "Alt+" << char(c.key) << " (" << c.label << ") left the focus on control " << GetDlgCtrlID(focus);
  }
  // The height typed after its access key makes the picture: Enter commits the box and
  // presses OK.
  AltKey('H');
  Type("300");
  Key(VK_RETURN, false, 1500);
  EXPECT_FALSE(IsWindow(dialog) && IsWindowVisible(dialog)) << "Enter left the dialog up";
}
