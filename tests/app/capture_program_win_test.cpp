// Screen capture in the built test program: Window > Screen Capture opens the capture
// tab, R shows the capture box, and the program still
// closes by itself with the tab open; F captures the whole screen, another program's
// window included.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <string>

#include "app/test_program_win.h"
#include "fileformats/pictures/picture_file.h"
#include "foundation/scratch_folder.h"
#include "raster/picture.h"

namespace {

std::string Narrow(const std::string& utf16le) {
  std::string text;
  for (std::size_t i = 2; i + 1 < utf16le.size(); i += 2) text += utf16le[i];
  return text;
}

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(CaptureProgram, TheTabOpensTheBoxShowsAndTheProgramCloses) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  PROCESS_INFORMATION process;
  ASSERT_TRUE(TestProgram::Start(folder,
                                 "post 4010\npump\ndump state\nkey 82\npump\npump\ndump state\nquit\n", u"",
                                 process));
  DWORD exitCode = 1;
  const bool ended = TestProgram::WaitForEnd(process, 120000, &exitCode);
  const std::string log = Narrow(cScratchFolder::ReadBytes(TestProgram::LogOf(folder)));
  EXPECT_TRUE(ended) << log.substr(0, 2000);
  EXPECT_EQ(exitCode, 0u);
  // Both dumps: the capture tab is there and active.
  EXPECT_EQ(Count(log, "child MvCaptureFrame \"Screen Capture\" active 1"), 2u) << log.substr(0, 3000);
  // After R: the box (a dialog without a caption) came up; its move area and handles
  // follow the pointer, which this test does not place.
  const std::string tab = "child MvCaptureFrame";
  const std::size_t second = log.find(tab, log.find(tab) + 1);
  ASSERT_NE(second, std::string::npos);
  const std::string after = log.substr(second);
  EXPECT_NE(after.find("window up #32770 \"\""), std::string::npos);
}

// Another program's window on the screen (Notepad, a process of its own) is in the
// picture a full-screen capture saves: its pixels, not a black hole where it stood.
TEST(CaptureProgram, FullScreenCaptureHoldsAnotherProgramsWindow) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  std::filesystem::create_directories(folder.Path() / "shots");
  const std::u16string shots = TestProgram::Windows(folder.File("shots"));
  std::u16string escaped;
  for (char16_t c : shots) escaped += c == u'\\' ? std::u16string(u"\\\\") : std::u16string(1, c);
  // Saved into the folder, neither copied nor handed on.
  const std::u16string settings = u"\xFEFFMorlavenPro = {\r\n\tScreenCapture = {\r\n\t\tCheckedSaveFile = true,\r\n"
                                  u"\t\tCheckedCopyClipboard = false,\r\n\t\tCheckedAssociatedProgram = false,\r\n"
                                  u"\t\tSaveFileFormat = \"png\",\r\n\t\tSaveFilePath = \"" + escaped + u"\"\r\n\t}\r\n};\r\n";
  folder.Write("MorlavenProConfig.asl",
               std::string(reinterpret_cast<const char*>(settings.data()), settings.size() * sizeof(char16_t)));

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  // Ended whichever way the test leaves: a topmost window left behind would cover the
  // next tests' windows.
  struct cOtherProgram {
    PROCESS_INFORMATION process{};
    ~cOtherProgram() {
      if (!process.hProcess) return;
      TerminateProcess(process.hProcess, 0);
      WaitForSingleObject(process.hProcess, 5000);
      CloseHandle(process.hThread);
      CloseHandle(process.hProcess);
    }
  } notepad;
  wchar_t command[] = L"notepad.exe";
  ASSERT_TRUE(
      CreateProcessW(nullptr, command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &notepad.process));
  HWND other = nullptr;
  for (int i = 0; i < 100 && !other; ++i, Sleep(100)) other = FindWindowW(L"Notepad", nullptr);
  ASSERT_NE(other, nullptr);
  // Beside where the program's window opens, above it, and white inside.
  SetWindowPos(other, HWND_TOPMOST, 700, 80, 420, 320, SWP_SHOWWINDOW);
  Sleep(300);
  RECT edit{};
  GetWindowRect(FindWindowExW(other, nullptr, L"Edit", nullptr), &edit);

  PROCESS_INFORMATION process;
  ASSERT_TRUE(TestProgram::Start(folder, "post 4010\npump\nwait 500\nkey 70\nwait 2500\npump\nquit\n", u"", process));
  EXPECT_TRUE(TestProgram::WaitForEnd(process, 120000));

  std::u16string saved;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path() / "shots"))
    if (entry.path().extension() == ".png") saved = entry.path().u16string();
  ASSERT_FALSE(saved.empty()) << "no capture saved";
  Painter::cPicture loaded, picture;
  ASSERT_TRUE(PictureFile::cPictureFileFactory().LoadPicture(loaded, saved.c_str()));
  picture.Assign(loaded);
  ASSERT_GT(edit.right, edit.left);
  ASSERT_LE(edit.right, picture.width);
  ASSERT_LE(edit.bottom, picture.height);
  // Notepad's empty page is white where it stood; a window the screen read missed is black.
  int white = 0, total = 0;
  for (int y = edit.top + 8; y < edit.bottom - 8; y += 4)
    for (int x = edit.left + 8; x < edit.right - 24; x += 4, ++total)
      white += (picture.GetPixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
  EXPECT_GT(white, total * 9 / 10) << white << " of " << total;
}

}  // namespace
