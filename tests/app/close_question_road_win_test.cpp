// Closing a changed picture by its key, then answering the save question with the keys
// a user presses: Tab to a button and Enter presses that button, not the dialog's first
// default ("No" must not save over the file; "Cancel" must keep the picture open); a
// button's letter (Y, N, with or without Alt, in English and Korean) presses it at once
// and Escape cancels. With several changed pictures at Exit, "No &to All" answers by its
// access key; with one, the question offers no "to All" answers. Window > Close All
// asks every question before it closes anything: Cancel at the first keeps every window.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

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
  const wchar_t* arguments = L"";  // the program's language
};

class CloseQuestionRoad : public testing::TestWithParam<cAnswerCase> {};

constexpr const wchar_t* kKorean = L"/language:Korean";

std::string Utf8(const std::wstring& text) { return Utf16ToUtf8(std::u16string(text.begin(), text.end())); }

// Whether the button's face shows its access key: drawn once with its text less the '&'
// and once with its own text, the two faces differ in a short flat line alone (the
// letter's underline); the letters are the same in both.
testing::AssertionResult KeyUnderlined(HWND button) {
  const std::wstring text = TextOf(button);
  std::wstring plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'&' && i + 1 < text.size()) ++i;
    plain += text[i];
  }
  if (plain == text) return testing::AssertionFailure() << "\"" << Utf8(text) << "\" has no access key";
  const RECT area = ScreenRectOf(button);
  SendMessageW(button, WM_SETTEXT, 0, LPARAM(plain.c_str()));
  Sleep(300);
  const cShot without = Grab(area);
  SendMessageW(button, WM_SETTEXT, 0, LPARAM(text.c_str()));
  Sleep(300);
  const cShot with = Grab(area);
  RECT differ{area.right, area.bottom, area.left, area.top};
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x)
      if (with.At(x, y) != without.At(x, y)) {
        differ.left = std::min<LONG>(differ.left, x);
        differ.top = std::min<LONG>(differ.top, y);
        differ.right = std::max<LONG>(differ.right, x + 1);
        differ.bottom = std::max<LONG>(differ.bottom, y + 1);
      }
  if (differ.left >= differ.right)
    return testing::AssertionFailure() << "\"" << Utf8(text) << "\" shows no line under its letter";
  const LONG width = differ.right - differ.left, height = differ.bottom - differ.top;
  if (width < 3 || height > 2)
    return testing::AssertionFailure() << "\"" << Utf8(text) << "\" differs from its plain text in " << width << " x "
                                       << height << " pixels, not a line under a letter";
  return testing::AssertionSuccess();
}

// The button's face once it shows the text: set, then grabbed until it has changed from
// `before` and holds still.
cShot FaceWith(HWND button, const std::wstring& text, const RECT& area, const cShot& before) {
  SendMessageW(button, WM_SETTEXT, 0, LPARAM(text.c_str()));
  cShot shot = Grab(area);
  for (int waited = 0; waited < 3000 && shot.pixels == before.pixels; waited += 20) {
    Sleep(20);
    shot = Grab(area);
  }
  for (int waited = 0; waited < 3000; waited += 30) {
    Sleep(30);
    cShot again = Grab(area);
    if (again.pixels == shot.pixels) break;
    shot = std::move(again);
  }
  return shot;
}

// The columns where the face differs from the blank face: [left, right), or empty.
std::pair<LONG, LONG> InkColumns(const cShot& face, const cShot& blank) {
  LONG left = face.rect.right, right = face.rect.left;
  for (int y = face.rect.top; y < face.rect.bottom; ++y)
    for (int x = face.rect.left; x < face.rect.right; ++x)
      if (face.At(x, y) != blank.At(x, y)) {
        left = std::min<LONG>(left, x);
        right = std::max<LONG>(right, x + 1);
      }
  return {left, right};
}

// Whether the access key's line lies under its own letter. The letter's columns in the
// face come from the ink of texts drawn alone: the text up to and with the letter ends
// where the letter ends in the whole text, and the letter alone gives its width.
testing::AssertionResult KeyUnderlinedAtItsLetter(HWND button) {
  const std::wstring text = TextOf(button);
  std::wstring plain, upTo, letter;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'&' && i + 1 < text.size()) {
      ++i;
      if (text[i] != L'&' && letter.empty()) {
        letter = text.substr(i, 1);
        upTo = plain + letter;
      }
    }
    plain += text[i];
  }
  if (letter.empty()) return testing::AssertionFailure() << "\"" << Utf8(text) << "\" has no access key";
  const RECT area = ScreenRectOf(button);
  const cShot shown = Grab(area);
  const cShot blank = FaceWith(button, L"", area, shown);
  const cShot plainFace = FaceWith(button, plain, area, blank);
  const cShot upToFace = upTo == plain ? plainFace : FaceWith(button, upTo, area, plainFace);
  const cShot letterFace = letter == upTo ? upToFace : FaceWith(button, letter, area, upToFace);
  const cShot keyFace = FaceWith(button, text, area, letterFace);
  const auto [textLeft, textRight] = InkColumns(plainFace, blank);
  const auto [upToLeft, upToRight] = InkColumns(upToFace, blank);
  const auto [letterLeft, letterRight] = InkColumns(letterFace, blank);
  const auto [lineLeft, lineRight] = InkColumns(keyFace, plainFace);
  if (textLeft >= textRight || upToLeft >= upToRight || letterLeft >= letterRight)
    return testing::AssertionFailure() << "\"" << Utf8(text) << "\" drew no text";
  if (lineLeft >= lineRight) return testing::AssertionFailure() << "\"" << Utf8(text) << "\" shows no line";
  const LONG cellRight = textLeft + (upToRight - upToLeft);
  const LONG cellLeft = cellRight - (letterRight - letterLeft);
  // Centres compared in half pixels; the letter's ink and its cell differ by a pixel or two.
  const LONG lineCentre = lineLeft + lineRight, cellCentre = cellLeft + cellRight;
  const LONG slack = 4 + (cellRight - cellLeft) / 2;
  if (std::abs(lineCentre - cellCentre) > slack)
    return testing::AssertionFailure() << "\"" << Utf8(text) << "\": the line spans columns " << lineLeft - area.left
                                       << " to " << lineRight - area.left << ", its letter "
                                       << Utf8(letter) << " columns " << cellLeft - area.left << " to "
                                       << cellRight - area.left;
  return testing::AssertionSuccess();
}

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
  ASSERT_TRUE(TestProgram::Start(folder, script, u"", process, false, c.arguments));
  const cProgramEnd end{process};
  ASSERT_TRUE(WaitForWhere(process, folder).complete);
  ASSERT_TRUE(PictureShown(process.dwProcessId, L"*photo.bmp")) << "the turned picture is not shown as changed";

  Key('W', true, 800);
  HWND question = ShownDialogHolding(process.dwProcessId, IDNO);
  ASSERT_TRUE(question) << "Ctrl+W did not ask whether to save";
  // The letters the user reads on the buttons are the ones that answer.
  EXPECT_EQ(AccessKey(TextOf(GetDlgItem(question, IDYES))), L'Y') << Utf8(TextOf(GetDlgItem(question, IDYES)));
  EXPECT_EQ(AccessKey(TextOf(GetDlgItem(question, IDNO))), L'N') << Utf8(TextOf(GetDlgItem(question, IDNO)));
  EXPECT_TRUE(KeyUnderlined(GetDlgItem(question, IDYES)));
  EXPECT_TRUE(KeyUnderlined(GetDlgItem(question, IDNO)));
  // Under which letter, once per language: the line under "e" of "Yes" names no key.
  if (c.key == 'Y') {
    EXPECT_TRUE(KeyUnderlinedAtItsLetter(GetDlgItem(question, IDYES)));
    EXPECT_TRUE(KeyUnderlinedAtItsLetter(GetDlgItem(question, IDNO)));
  }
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
                                         cAnswerCase{"NoByTabs", 1, VK_SPACE, false, false, true},
                                         cAnswerCase{"YesByItsLetter", 0, 'Y', false, true, true},
                                         cAnswerCase{"NoByItsLetter", 0, 'N', false, false, true},
                                         cAnswerCase{"NoByAltAndItsLetter", 0, 'N', true, false, true},
                                         cAnswerCase{"CancelByEscape", 0, VK_ESCAPE, false, false, false},
                                         cAnswerCase{"KoreanYesByItsLetter", 0, 'Y', false, true, true, kKorean},
                                         cAnswerCase{"KoreanNoByItsLetter", 0, 'N', false, false, true, kKorean},
                                         cAnswerCase{"KoreanCancelByEscape", 0, VK_ESCAPE, false, false, false, kKorean}),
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

// Exit with one changed picture beside an unchanged one: the question is about that one
// picture alone, so it shows Yes, No and Cancel only, and the row of the "to All" answers
// is gone from the dialog, not left empty. No (clicked) ends the program with the file
// as it was.
TEST(CloseQuestionRoad, OneChangedPictureAtExitIsAskedWithoutAllAnswers) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  const std::u16string changed = TestProgram::SavePhoto(folder, "changed.bmp", 64, 48);
  const std::u16string kept = TestProgram::SavePhoto(folder, "kept.bmp", 40, 30);
  ASSERT_FALSE(changed.empty() || kept.empty());
  const std::string before = cScratchFolder::ReadBytes(changed);
  const std::string script = "idle\nreset " + Utf16ToUtf8(changed) + "\npost " +
                             std::to_string(ID_IMAGE_ROTATE_RIGHT_90) + "\npump\nidle\ndrop " + Utf16ToUtf8(kept) +
                             "\npump\nidle\nwhere\n";
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(TestProgram::Start(folder, script, u"", process));
  const cProgramEnd end{process};
  ASSERT_TRUE(WaitForWhere(process, folder).complete);
  ASSERT_TRUE(PictureShown(process.dwProcessId, L"*changed.bmp")) << "the turned picture is not shown as changed";
  ASSERT_TRUE(PictureShown(process.dwProcessId, L"kept.bmp")) << "the second picture is not open";

  KeyEvent(VK_MENU, true);
  Key(VK_F4, false, 0);
  KeyEvent(VK_MENU, false);
  HWND question = ShownDialogHolding(process.dwProcessId, IDNO);
  ASSERT_TRUE(question) << "Alt+F4 did not ask whether to save";
  Sleep(500);
  EXPECT_NE(TextOf(GetDlgItem(question, 1009)).find(L"changed.bmp"), std::wstring::npos)
      << "not asked about the changed picture";
  for (const int id : {IDYESALL, IDNOALL}) {
    HWND button = GetDlgItem(question, id);
    EXPECT_FALSE(button && IsWindowVisible(button)) << "the question shows \"" << Utf8(TextOf(button)) << "\"";
  }
  // Where the row of the "to All" answers stood is outside the dialog: the dialog ends
  // below its Yes button by less than a button's height.
  RECT dialog{}, yes{};
  GetWindowRect(question, &dialog);
  GetWindowRect(GetDlgItem(question, IDYES), &yes);
  EXPECT_LT(dialog.bottom - yes.bottom, (yes.bottom - yes.top) + 16)
      << "the dialog keeps an empty row below its buttons";
  const RECT no = ScreenRectOf(GetDlgItem(question, IDNO));
  Click((no.left + no.right) / 2, (no.top + no.bottom) / 2, 300);
  DWORD code = 0;
  EXPECT_TRUE(TestProgram::WaitForEnd(process, 20000, &code)) << "No did not let the program end";
  EXPECT_EQ(cScratchFolder::ReadBytes(changed), before) << "No saved over the file";
}

namespace {

// The titles of the main window's document frames (the children of its MDI client).
std::vector<std::wstring> FrameTitles(HWND main) {
  std::vector<std::wstring> titles;
  HWND client = VisibleChildOfClass(main, L"MDIClient");
  for (HWND child = client ? GetWindow(client, GW_CHILD) : nullptr; child; child = GetWindow(child, GW_HWNDNEXT))
    if (!GetWindow(child, GW_OWNER)) titles.push_back(TextOf(child));
  return titles;
}

int CountHolding(const std::vector<std::wstring>& titles, const wchar_t* part) {
  return int(std::count_if(titles.begin(), titles.end(),
                           [part](const std::wstring& title) { return title.find(part) != std::wstring::npos; }));
}

}  // namespace

// A photo and two new pictures with changes; Window > Close All from the menu by its keys
// and Escape at the first question: nothing closes, no other question follows, and the
// changed pictures are still there to be saved. It used to close the photo and ask about
// the next picture, as if the close went on.
TEST(CloseQuestionRoad, CancelAtTheFirstQuestionOfWindowCloseAllKeepsEveryWindow) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  const std::u16string photo = TestProgram::SavePhoto(folder, "photo.bmp", 64, 48);
  ASSERT_FALSE(photo.empty());
  const std::string before = cScratchFolder::ReadBytes(photo);
  // New Image's dialog taken as it offers, then the picture turned: changed.
  const std::string newPicture = "post " + std::to_string(ID_FILE_NEW) + "\npump\nidle\npost " +
                                 std::to_string(ID_IMAGE_ROTATE_RIGHT_90) + "\npump\nidle\n";
  const std::string script =
      "idle\nreset " + Utf16ToUtf8(photo) + "\nanswer 1\n" + newPicture + newPicture + "answer 0\nwhere\n";
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(TestProgram::Start(folder, script, u"", process));
  const cProgramEnd end{process};
  ASSERT_TRUE(WaitForWhere(process, folder).complete);
  HWND main = MainWindowInFront(process.dwProcessId);
  ASSERT_TRUE(main);
  const std::vector<std::wstring> opened = FrameTitles(main);
  ASSERT_EQ(CountHolding(opened, L"photo.bmp"), 1) << "the photo is not open";
  ASSERT_EQ(CountHolding(opened, L"Untitled"), 2) << "the two new pictures are not open";

  // Window > Close All by the menu's access keys.
  KeyEvent(VK_MENU, true);
  Key('W', false, 0);
  KeyEvent(VK_MENU, false);
  Sleep(500);
  Key('A', false, 0);
  HWND question = ShownDialogHolding(process.dwProcessId, IDNO);
  ASSERT_TRUE(question) << "Close All asked nothing about the changed pictures";
  SetForegroundWindow(question);
  Key(VK_ESCAPE, false, 1500);
  for (int waited = 0; waited < 5000 && IsWindow(question) && IsWindowVisible(question); waited += 100) Sleep(100);
  EXPECT_FALSE(IsWindow(question) && IsWindowVisible(question)) << "Escape left the question up";
  // No second question: the whole Close All stopped.
  EXPECT_FALSE(ShownDialogHolding(process.dwProcessId, IDNO, 2000)) << "Close All went on after Cancel";

  const std::vector<std::wstring> kept = FrameTitles(main);
  EXPECT_EQ(CountHolding(kept, L"photo.bmp"), 1) << "the photo closed";
  EXPECT_EQ(CountHolding(kept, L"Untitled"), 2) << "a changed picture closed";
  EXPECT_EQ(CountHolding(kept, L"*"), 2) << "the changed pictures lost their mark";
  EXPECT_EQ(cScratchFolder::ReadBytes(photo), before);
}
