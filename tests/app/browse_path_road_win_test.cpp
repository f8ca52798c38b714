// The browse window in the real program: it opens on the folder of the picture in the
// viewer; a folder typed into its path box that does not exist is reported by a message
// naming it, the list stays where it was, and the box keeps the typed text selected to be
// mended; the mended path then goes there, and so does a folder made after the browser
// read its parent's folders.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <string>

#include "app/screen_program_win.h"
#include "app/test_program_win.h"
#include "foundation/scratch_folder.h"
#include "foundation/utf.h"
#include "resources/resource_ids.h"

namespace {

using namespace ScreenProgram;

constexpr int kPathBox = 41021;

// The text of the message box's message (its static of id 0xFFFF).
std::wstring MessageText(HWND box) {
  HWND text = GetDlgItem(box, 0xFFFF);
  return text ? TextOf(text) : std::wstring();
}

}  // namespace

TEST(BrowsePathRoad, AMissingFolderTypedIntoThePathBoxIsReportedAndKeptToMend) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  std::filesystem::create_directories(folder.Path() / "pics" / "there");
  ASSERT_FALSE(TestProgram::SavePhoto(folder, "pics/a.png", 16, 12).empty());
  const std::wstring pics(AsWchar(TestProgram::Windows(folder.File("pics")).c_str()));
  const std::wstring missing = pics + L"\\nowhere";
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(TestProgram::Start(folder, "idle\npost " + std::to_string(ID_WINDOW_BROWSE) + "\nidle\npump\nwhere\n", u"",
                                 process));
  const cProgramEnd end{process};
  ASSERT_TRUE(WaitForWhere(process, folder).complete);
  HWND main = TopWindow(process.dwProcessId, L"MorlavenPro");
  ASSERT_TRUE(main);
  HWND box = VisibleChildWithId(main, kPathBox);
  ASSERT_TRUE(box) << "no path box in the browse window";
  SetForegroundWindow(main);
  Sleep(300);
  const RECT place = ScreenRectOf(box);
  auto typeInto = [&](const std::wstring& path) {
    Click((place.left + place.right) / 2, (place.top + place.bottom) / 2, 200);
    Key('A', true, 100);
    TypeWithKeys(path);
    Key(VK_RETURN, false, 1500);
  };

  // First a folder that exists, so the list has a place to keep; the trailing backslash
  // goes as the browser names the folder it went to.
  typeInto(pics + L"\\");
  ASSERT_EQ(TextOf(box), pics);
  ASSERT_FALSE(WaitForMessageBox(process.dwProcessId, 500)) << "an existing folder was refused";

  typeInto(missing);
  HWND message = WaitForMessageBox(process.dwProcessId, 3000);
  ASSERT_TRUE(message) << "a missing folder was taken in silence";
  const std::wstring said = MessageText(message);
  EXPECT_NE(said.find(missing), std::wstring::npos) << "the message does not name the path: " << said.c_str();
  EXPECT_NE(said.find(L"not found"), std::wstring::npos) << said.c_str();
  // On the screen: the message's text is drawn.
  const RECT shown = ClientScreenRectOf(message);
  EXPECT_GT(Grab(shown).CountDark(shown), 50) << "the message shows no text";
  Key(VK_RETURN, false, 800);
  EXPECT_FALSE(IsWindow(message) && IsWindowVisible(message)) << "Enter did not close the message";

  // The box keeps the typed text, selected, with the focus; the browser stayed where it was.
  EXPECT_EQ(TextOf(box), missing);
  DWORD_PTR selection = 0;
  SendMessageTimeoutW(box, EM_GETSEL, 0, 0, SMTO_ABORTIFHUNG, 2000, &selection);
  EXPECT_EQ(LOWORD(selection), 0u);
  EXPECT_EQ(HIWORD(selection), missing.size());

  // Mended by typing over the selection: the folder that exists is shown.
  TypeWithKeys(pics + L"\\there\\");
  Key(VK_RETURN, false, 1500);
  EXPECT_FALSE(WaitForMessageBox(process.dwProcessId, 500)) << "the mended path was refused";
  EXPECT_EQ(TextOf(box), pics + L"\\there");

  // A folder made after the browser read the folders of its parent: typed, it is shown
  // with its picture, not its parent instead.
  std::filesystem::create_directories(folder.Path() / "pics" / "later");
  ASSERT_FALSE(TestProgram::SavePhoto(folder, "pics/later/magenta.png", 96, 72, 0xFFC02080u).empty());
  typeInto(pics + L"\\later");
  EXPECT_FALSE(WaitForMessageBox(process.dwProcessId, 500)) << "the new folder was refused";
  EXPECT_EQ(TextOf(box), pics + L"\\later");
  HWND browse = VisibleChildOfClass(main, L"MvBrowseFrame");
  ASSERT_TRUE(browse);
  HWND list = VisibleChildWithId(browse, IDC_FILE_LIST);
  ASSERT_TRUE(list);
  const RECT area = ClientScreenRectOf(list);
  int magenta = 0;
  for (int wait = 0; wait < 30 && magenta < 400; ++wait) {
    const cShot shot = Grab(area);
    magenta = 0;
    for (std::uint32_t p : shot.pixels) magenta += ScreenCheck::Near(p, 0xC02080, 24);
    if (magenta < 400) Sleep(200);
  }
  EXPECT_GE(magenta, 400) << "the list does not show the new folder's picture";
  PostMessageW(main, WM_CLOSE, 0, 0);
}

// A picture shown in the viewer from the command line, then Window > Browse by its keys:
// the browse window shows the picture's folder, its path in the box and its pictures'
// thumbnails in the list.
TEST(BrowsePathRoad, TheBrowserOpensOnTheFolderOfTheViewedPicture) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  std::filesystem::create_directories(folder.Path() / "pics");
  const std::u16string photo = TestProgram::SavePhoto(folder, "pics/green.png", 96, 72, 0xFF20C040u);
  ASSERT_FALSE(photo.empty());
  const std::wstring pics(AsWchar(TestProgram::Windows(folder.File("pics")).c_str()));
  cBrowseWindow program;
  ASSERT_NO_FATAL_FAILURE(OpenBrowseWindow(folder, photo, program));
  HWND main = program.main, browse = program.browse;
  HWND box = VisibleChildWithId(browse, kPathBox);
  ASSERT_TRUE(box);
  EXPECT_EQ(TextOf(box), pics);
  HWND list = VisibleChildWithId(browse, IDC_FILE_LIST);
  ASSERT_TRUE(list);
  // The thumbnail's green is on the screen in the list.
  const RECT area = ClientScreenRectOf(list);
  int green = 0;
  for (int wait = 0; wait < 30 && green < 400; ++wait) {
    Sleep(200);
    const cShot shot = Grab(area);
    green = 0;
    for (std::uint32_t p : shot.pixels) green += ScreenCheck::Near(p, 0x20C040, 24);
  }
  EXPECT_GE(green, 400) << "the list does not show the viewed picture's thumbnail";
  PostMessageW(main, WM_CLOSE, 0, 0);
}
