// Closing a changed picture by its key, then answering the save question with the keys
// a user presses: Tab to a button and Enter presses that button, not the dialog's first
// default ("No" must not save over the file; "Cancel" must keep the picture open). With
// several changed pictures at Exit, "No &to All" answers by its access key.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "app/screen_program_win.h"
#include "app/test_program_win.h"
#include "foundation/scratch_folder.h"
#include "foundation/utf.h"
#include "resources/resource_ids.h"

using namespace ScreenProgram;

namespace {

struct cAnswerCase {
  const char* name;
  int tabs;            // Tab presses from the first button (Yes, the default)
  WORD key;            // then this key
  bool alt;            // held with Alt
  bool fileRewritten;  // the picture saved over its file
  bool pictureClosed;  // its window gone
};

class CloseQuestionRoad : public testing::TestWithParam<cAnswerCase> {};

// A shown window of the process, or a child of one, whose title names the picture: the
// main window's title while its editing frame is maximised, else the frame's own.
bool PictureShown(DWORD processId, const wchar_t* name) {
  struct cFind {
    DWORD process;
    const wchar_t* name;
    bool found = false;
  } find{processId, name};
  static const WNDENUMPROC note = [](HWND window, LPARAM data) -> BOOL {
    auto* f = reinterpret_cast<cFind*>(data);
    if (IsWindowVisible(window) && TextOf(window).find(f->name) != std::wstring::npos) f->found = true;
    return TRUE;
  };
  EnumWindows(
      [](HWND window, LPARAM data) {
        auto* f = reinterpret_cast<cFind*>(data);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner != f->process || !IsWindowVisible(window)) return TRUE;
        note(window, data);
        EnumChildWindows(window, note, data);
        return TRUE;
      },
      LPARAM(&find));
  return find.found;
}

}  // namespace

TEST_P(CloseQuestionRoad, AKeyPressesTheButtonItNames) {
  const cAnswerCase& c = GetParam();
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  const std::u16string photo = TestProgram::SavePhoto(folder, "photo.bmp", 64, 48);
  ASSERT_FALSE(photo.empty());
  const std::string before = cScratchFolder::ReadBytes(folder.File("photo.bmp"));
  // The picture turned (64 x 48 to 48 x 64), so closing it asks whether to save.
  const std::string script = "idle\nreset " + Utf16ToUtf8(photo) + "\npost " + std::to_string(ID_IMAGE_ROTATE_RIGHT_90) +
                             "\npump\nidle\nwhere\n";
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(TestProgram::Start(folder, script, u"", process));
  const cProgramEnd end{process};
  ASSERT_TRUE(WaitForWhere(process, folder).complete);
  ASSERT_TRUE(PictureShown(process.dwProcessId, L"*photo.bmp")) << "the turned picture is not shown as changed";

  Key('W', true, 800);
  HWND question = ShownDialogHolding(process.dwProcessId, IDNO);
  ASSERT_TRUE(question) << "Ctrl+W did not ask whether to save";
  for (int i = 0; i < c.tabs; ++i) Key(VK_TAB, false, 300);
  if (c.alt) KeyEvent(VK_MENU, true);
  Key(c.key, false, 0);
  if (c.alt) KeyEvent(VK_MENU, false);
  Sleep(1500);
  for (int waited = 0; waited < 5000 && IsWindow(question) && IsWindowVisible(question); waited += 100) Sleep(100);
  EXPECT_FALSE(IsWindow(question) && IsWindowVisible(question)) << "the key left the question up";

  const std::string after = cScratchFolder::ReadBytes(folder.File("photo.bmp"));
  EXPECT_EQ(after != before, c.fileRewritten) << c.name;
  EXPECT_EQ(!PictureShown(process.dwProcessId, L"photo.bmp"), c.pictureClosed) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Answers, CloseQuestionRoad,
                         testing::Values(cAnswerCase{"Yes", 0, VK_RETURN, false, true, true},
                                         cAnswerCase{"No", 1, VK_RETURN, false, false, true},
                                         cAnswerCase{"Cancel", 2, VK_RETURN, false, false, false},
                                         cAnswerCase{"NoByTabs", 1, VK_SPACE, false, false, true}),
                         [](const testing::TestParamInfo<cAnswerCase>& info) { return std::string(info.param.name); });

TEST(CloseQuestionRoad, NoToAllByItsAccessKeyExitsWithoutSaving) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  const std::u16string first = TestProgram::SavePhoto(folder, "first.bmp", 64, 48);
  const std::u16string second = TestProgram::SavePhoto(folder, "second.bmp", 40, 30);
  ASSERT_FALSE(first.empty() || second.empty());
  const std::string firstBefore = cScratchFolder::ReadBytes(first), secondBefore = cScratchFolder::ReadBytes(second);
  const std::string turn = "\npost " + std::to_string(ID_IMAGE_ROTATE_RIGHT_90) + "\npump\nidle";
  const std::string script =
      "idle\nreset " + Utf16ToUtf8(first) + turn + "\ndrop " + Utf16ToUtf8(second) + turn + "\nwhere\n";
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(TestProgram::Start(folder, script, u"", process));
  const cProgramEnd end{process};
  ASSERT_TRUE(WaitForWhere(process, folder).complete);

  KeyEvent(VK_MENU, true);
  Key(VK_F4, false, 0);
  KeyEvent(VK_MENU, false);
  HWND question = ShownDialogHolding(process.dwProcessId, IDNOALL);
  ASSERT_TRUE(question) << "Alt+F4 did not ask whether to save";
  ASSERT_TRUE(IsWindowVisible(GetDlgItem(question, IDNOALL))) << "the question offers no \"No to All\"";
  KeyEvent(VK_MENU, true);
  Key('T', false, 0);
  KeyEvent(VK_MENU, false);
  DWORD code = 0;
  EXPECT_TRUE(TestProgram::WaitForEnd(process, 20000, &code)) << "Alt+T did not end the program";
  EXPECT_EQ(cScratchFolder::ReadBytes(first), firstBefore);
  EXPECT_EQ(cScratchFolder::ReadBytes(second), secondBefore);
}

// A click on the main window while the save question is up, as a user does who looks
// for the question: the question stays on top where it stood, the main window takes
// no input until it is answered, and Escape then answers Cancel with the picture kept.
TEST(CloseQuestionRoad, AClickOnTheMainWindowLeavesTheQuestionOnTop) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  const std::u16string photo = TestProgram::SavePhoto(folder, "photo.bmp", 64, 48);
  ASSERT_FALSE(photo.empty());
  const std::string before = cScratchFolder::ReadBytes(photo);
  const std::string script = "idle\nreset " + Utf16ToUtf8(photo) + "\npost " + std::to_string(ID_IMAGE_ROTATE_RIGHT_90) +
                             "\npump\nidle\nwhere\n";
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(TestProgram::Start(folder, script, u"", process));
  const cProgramEnd end{process};
  const cWhere where = WaitForWhere(process, folder);
  ASSERT_TRUE(where.complete);
  HWND main = TopWindow(process.dwProcessId, L"MorlavenPro");
  ASSERT_TRUE(main);

  Key('W', true, 800);
  HWND question = ShownDialogHolding(process.dwProcessId, IDNO);
  ASSERT_TRUE(question) << "Ctrl+W did not ask whether to save";
  RECT asked{};
  GetWindowRect(question, &asked);
  // Below the question, in the view: where the user clicks to look for it.
  Click(where.view.left + 20, where.view.bottom - 20, 800);
  Key('W', true, 800);

  EXPECT_TRUE(IsWindowVisible(question));
  EXPECT_EQ(GetWindow(question, GW_OWNER), main) << "the question has no owner to stay above";
  EXPECT_FALSE(IsWindowEnabled(main)) << "the main window takes input under the question";
  const POINT middle{(asked.left + asked.right) / 2, (asked.top + asked.bottom) / 2};
  EXPECT_EQ(GetAncestor(WindowFromPoint(middle), GA_ROOT), question) << "the question went under the main window";
  // The second Ctrl+W reached no window: still one question.
  struct cCount {
    DWORD process;
    int questions = 0;
  } count{process.dwProcessId};
  EnumWindows(
      [](HWND window, LPARAM data) {
        auto* c = reinterpret_cast<cCount*>(data);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == c->process && IsWindowVisible(window) && GetDlgItem(window, IDNO)) ++c->questions;
        return TRUE;
      },
      LPARAM(&count));
  EXPECT_EQ(count.questions, 1);

  SetForegroundWindow(question);
  Key(VK_ESCAPE, false, 1500);
  EXPECT_FALSE(IsWindow(question) && IsWindowVisible(question)) << "Escape left the question up";
  EXPECT_TRUE(PictureShown(process.dwProcessId, L"*photo.bmp")) << "Cancel did not keep the changed picture";
  EXPECT_EQ(cScratchFolder::ReadBytes(photo), before);
}
