// The program itself: started from a scratch folder in portable mode, closed as a user
// closes it, and checked for what it leaves behind.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>

#include "foundation/asl.h"
#include "foundation/scratch_folder.h"
#include "foundation/utf.h"

namespace {

// Limits in milliseconds. The tests that start the hook program use the first one for its whole
// run, from start to exit.
constexpr DWORD kStartPatienceMs = 60000;
constexpr DWORD kExitPatienceMs = 30000;

// The program beside the tests: <build>\app\MorlavenPro.exe, the tests being in <build>\tests.
std::wstring BuiltProgram() {
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring path(self);
  // The first cut removes the test's file name, the second its folder but not the separator before
  // it: C:\\b\\tests\\t.exe becomes C:\\b\\tests, then C:\\b\\, and the program's part is added to
  // that.
  path.resize(path.find_last_of(L"\\/"));
  path.resize(path.find_last_of(L"\\/") + 1);
  return path + L"app\\MorlavenPro.exe";
}

// Carried through EnumWindows as its LPARAM. The caller sets the process; found stays null until a
// window matches.
struct cFindWindow {
  DWORD process;
  HWND found = nullptr;
};

BOOL CALLBACK FindMainFrame(HWND window, LPARAM data) {
  auto* find = reinterpret_cast<cFindWindow*>(data);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  wchar_t className[64] = {};
  GetClassNameW(window, className, 64);
  // The class name alone could match another running instance, so the owning process must agree
  // too. A frame that exists but is not yet shown is passed over and found in a later round.
  if (owner == find->process && std::wstring(className) == L"MorlavenPro" && IsWindowVisible(window)) {
    find->found = window;
    // FALSE stops the enumeration, so the first match is kept.
    return FALSE;
  }
  return TRUE;
}

struct cFindDialog {
  DWORD process;
  HWND found = nullptr;
};

BOOL CALLBACK FindMessageBox(HWND window, LPARAM data) {
  auto* find = reinterpret_cast<cFindDialog*>(data);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  wchar_t className[64] = {};
  GetClassNameW(window, className, 64);
  // #32770 is the window class of standard Windows dialogs, message boxes among them. Another
  // visible dialog of the process with this class would match as well.
  if (owner == find->process && std::wstring(className) == L"#32770" && IsWindowVisible(window)) {
    find->found = window;
    return FALSE;
  }
  return TRUE;
}

// Appends the text of each static child to the string behind data. It returns TRUE throughout, so
// all children are visited; the line break after each box comes from StartAndClose.
BOOL CALLBACK CollectStaticText(HWND window, LPARAM data) {
  wchar_t className[64] = {};
  GetClassNameW(window, className, 64);
  if (std::wstring(className) == L"Static") {
    wchar_t text[1024] = {};
    GetWindowTextW(window, text, 1024);
    *reinterpret_cast<std::wstring*>(data) += text;
  }
  return TRUE;
}

// Texts of the message boxes the program showed while it ended (each answered with OK).
std::wstring g_messages;

// Starts the copy of the program, waits for its main window, closes it and waits for
// the process to end. False (the process cut off) when either wait runs out.
bool StartAndClose(const std::wstring& program, const std::wstring& folder, DWORD& exitCode,
                   void (*whileOpen)(HWND) = nullptr, const std::wstring& arguments = L"/nosplash") {
  // The quotes keep a program path with spaces together as one argument.
  std::wstring commandLine = L"\"" + program + L"\" " + arguments;
  // Afterwards the texts belong to this run alone, also when one test starts the program several
  // times.
  g_messages.clear();
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  // CreateProcessW may write into its command line, which is why it gets the string's own buffer.
  // The scratch folder becomes the working directory.
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                      &startup, &process)) {
    ADD_FAILURE() << "CreateProcess failed: " << GetLastError();
    return false;
  }
  cFindWindow find{process.dwProcessId};
  const ULONGLONG start = GetTickCount64();
  // The 50 ms wait is both the pause between searches and the check for an early exit: if the
  // process ends before its window is found, the wait no longer times out and the loop stops with
  // found still null.
  while (find.found == nullptr && GetTickCount64() - start < kStartPatienceMs &&
         WaitForSingleObject(process.hProcess, 50) == WAIT_TIMEOUT)
    EnumWindows(FindMainFrame, reinterpret_cast<LPARAM>(&find));
  bool ended = false;
  if (find.found != nullptr) {
    // Runs in the test's own process while the frame is still open, before it is asked to close.
    if (whileOpen) whileOpen(find.found);
    // Posted rather than sent: a sent message would not return while the program sits in a message
    // box during closing, and the loop below could then not answer that box.
    PostMessageW(find.found, WM_CLOSE, 0, 0);
    // A file that cannot be saved is reported in a message box: read it and answer it.
    const ULONGLONG closing = GetTickCount64();
    // Each round looks for one box, so several boxes shown one after another are all read and
    // answered within the same time limit.
    while (!ended && GetTickCount64() - closing < kExitPatienceMs) {
      ended = WaitForSingleObject(process.hProcess, 50) == WAIT_OBJECT_0;
      cFindDialog dialog{process.dwProcessId};
      EnumWindows(FindMessageBox, reinterpret_cast<LPARAM>(&dialog));
      if (dialog.found) {
        // The texts must be collected before the answer is posted, since the box is destroyed once
        // it is answered.
        EnumChildWindows(dialog.found, CollectStaticText, reinterpret_cast<LPARAM>(&g_messages));
        g_messages += L"\n";
        // WM_COMMAND with IDOK is what a dialog receives when its OK button is pressed.
        PostMessageW(dialog.found, WM_COMMAND, IDOK, 0);
        // Gives the answered box time to close; found again in the next round, its text would be
        // collected twice.
        Sleep(200);
      }
    }
  } else {
    ADD_FAILURE() << "the main window did not appear";
  }
  if (!ended) {
    TerminateProcess(process.hProcess, 99);
    // TerminateProcess returns before the process is gone. Without this wait the exit code could
    // still read as STILL_ACTIVE instead of 99.
    WaitForSingleObject(process.hProcess, kExitPatienceMs);
  }
  GetExitCodeProcess(process.hProcess, &exitCode);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return ended;
}

// When a key among the per-user classes was last written; 0 when it does not exist.
ULONGLONG ClassKeyWritten(const wchar_t* name) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, (std::wstring(L"Software\\Classes\\") + name).c_str(), 0, KEY_READ, &key) !=
      ERROR_SUCCESS)
    return 0;
  FILETIME written = {};
  RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                   &written);
  RegCloseKey(key);
  // The two 32-bit halves form one 64-bit time, so two readings can be compared with ==.
  return (ULONGLONG{written.dwHighDateTime} << 32) | written.dwLowDateTime;
}

// The default value of a key among the per-user classes, or empty.
std::wstring ClassKeyDefault(const wchar_t* name) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, (std::wstring(L"Software\\Classes\\") + name).c_str(), 0, KEY_READ,
                    &key) != ERROR_SUCCESS)
    return L"";
  wchar_t data[1024] = {};
  // One character is held back, so the zero-filled buffer still ends in a terminator when the
  // value was stored without one.
  DWORD size = sizeof data - sizeof(wchar_t);
  DWORD type = 0;
  // A null value name asks for the key's default value.
  const LONG result = RegQueryValueExW(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(data), &size);
  RegCloseKey(key);
  // A value too long for the buffer, or of a type other than REG_SZ, also comes back as empty.
  return result == ERROR_SUCCESS && type == REG_SZ ? std::wstring(data) : std::wstring();
}

// Windows paths ignore case, so both sides of a path comparison are passed through this.
std::wstring Lower(std::wstring s) {
  for (wchar_t& c : s) c = wchar_t(towlower(c));
  return s;
}

// The main frame cannot be made smaller than 900 x 600.
void CheckMinimumSize(HWND frame) {
  // Brings a maximised or minimised frame back to its normal state, so that the resize applies to
  // an ordinary window.
  ShowWindow(frame, SW_RESTORE);
  // 300 x 200 is below both limits, so the frame must come out at exactly 900 x 600.
  SetWindowPos(frame, nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  RECT rect = {};
  GetWindowRect(frame, &rect);
  EXPECT_EQ(rect.right - rect.left, 900);
  EXPECT_EQ(rect.bottom - rect.top, 600);
}

// Gives each test a scratch folder with its own copy of the program. A test writes the settings or
// recent files it needs, starts and closes the program with Run or StartAndClose, then reads what
// is left in the folder.
class ProgramStart : public ::testing::Test {
protected:
  void SetUp() override {
    program = folder.Folder();
    // Registry values are later compared with this path as text, so the separators have to be
    // backslashes.
    for (char16_t& c : program)
      if (c == u'/') c = u'\\';
    program += u"\\MorlavenPro.exe";
    // A fatal failure in SetUp makes gtest skip the test body, so no test goes on without a
    // program to start.
    ASSERT_TRUE(CopyFileW(BuiltProgram().c_str(), AsWchar(program.c_str()), FALSE)) << "no program beside the tests";
    // An empty marker beside the program makes it portable: its data stay in this folder.
    folder.Write("IsPortable.asl", "");
  }

  // Starts and closes the program; checks it ended by itself with exit code 0 and
  // registered nothing with the shell.
  void Run(void (*whileOpen)(HWND) = &CheckMinimumSize) {
    // An installed copy may have registered these keys already, so their write times are compared
    // before and after the run instead of requiring the keys to be absent. Where a key never
    // existed, both readings are 0.
    const ULONGLONG classBefore = ClassKeyWritten(L"MorlavenPro.Document");
    const ULONGLONG extensionBefore = ClassKeyWritten(L".tmv");
    DWORD exitCode = 0;
    ASSERT_TRUE(StartAndClose(AsWchar(program.c_str()), folder.Path().wstring(), exitCode, whileOpen));
    EXPECT_EQ(exitCode, 0u);
    EXPECT_EQ(ClassKeyWritten(L"MorlavenPro.Document"), classBefore);
    EXPECT_EQ(ClassKeyWritten(L".tmv"), extensionBefore);
    // Writing an equal value again may leave the write time alone, so the keys that
    // would name the program must not name this copy of it (in its fresh folder).
    const std::wstring copy = Lower(AsWchar(program.c_str()));
    // A missing key gives an empty string, in which the path is not found, so that case passes.
    for (const wchar_t* key : {L"MorlavenPro.Document\\shell\\open\\command", L"MorlavenPro.Document\\DefaultIcon"})
      EXPECT_EQ(Lower(ClassKeyDefault(key)).find(copy), std::wstring::npos) << "a portable copy registered itself";
  }

  cScratchFolder folder;
  std::u16string program;
};

}  // namespace

// The folder holds no settings and no recent list beforehand, so both files read here were created
// by this run.
TEST_F(ProgramStart, FirstStartLeavesSettingsAndRecentFilesThatReadBack) {
  Run();
  const std::u16string settings = folder.File("MorlavenProConfig.asl");
  const std::u16string recent = folder.File("MorlavenProRecentFileList.asl");
  ASSERT_TRUE(cScratchFolder::Exists(settings));
  ASSERT_TRUE(cScratchFolder::Exists(recent));
  AS::cLanguage settingsDoc, recentDoc;
  EXPECT_TRUE(settingsDoc.Load(settings.c_str()));
  EXPECT_FALSE(settingsDoc.HasError());
  EXPECT_TRUE(recentDoc.Load(recent.c_str()));
  EXPECT_FALSE(recentDoc.HasError());
  // An empty list: the root's name and a semicolon.
  EXPECT_EQ(cScratchFolder::ReadBytes(recent), Utf16LeBytes(u"RecentFileList;\r\n"));
  // Saving must leave no temporary file beside either result.
  EXPECT_FALSE(cScratchFolder::HasTemporaryFiles(settings));
  EXPECT_FALSE(cScratchFolder::HasTemporaryFiles(recent));
}

TEST_F(ProgramStart, StoredSettingsAndRecentFilesSurviveAStartAndExit) {
  const std::string settings = Utf16LeBytes(
      u"MorlavenPro = {\r\n\tView = {\r\n\t\tGridShow = true,\r\n\t\tGridColor = 255\r\n\t},\r\n"
      u"\tZoom = 1.500000\r\n};\r\n");
  // The list is compared byte for byte after the run, so it has to be in the layout the program
  // writes, with a tab before the first entry and none before the second. The test for damaged
  // files expects that same layout as output.
  const std::string recent =
      Utf16LeBytes(u"RecentFileList = {\r\n\t\"C:\\\\Pictures\\\\a.tmv\",\r\n\"D:\\\\b.jpg\"\r\n};\r\n");
  folder.Write("MorlavenProConfig.asl", settings);
  folder.Write("MorlavenProRecentFileList.asl", recent);
  Run();
  EXPECT_EQ(cScratchFolder::ReadBytes(folder.File("MorlavenProRecentFileList.asl")), recent);
  // The stored values come back; a block the program does not know is kept.
  AS::cLanguage saved;
  ASSERT_TRUE(saved.Load(folder.File("MorlavenProConfig.asl").c_str()));
  const AS::cLanguage::cNode* view = saved.GetRoot().FindChild(u"View");
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->FindChild(u"GridShow")->GetBool());
  EXPECT_EQ(view->FindChild(u"GridColor")->GetInteger(), 255);
  ASSERT_NE(saved.GetRoot().FindChild(u"Zoom"), nullptr);
  // 1.5 has an exact binary form, so comparing for equality is sound here.
  EXPECT_EQ(saved.GetRoot().FindChild(u"Zoom")->GetReal(), 1.5f);
  // No dialog text was collected during closing, so the program did not complain while saving.
  EXPECT_TRUE(g_messages.empty());
}

// Damaged files are set aside whole; what was read before the damage is written anew.
TEST_F(ProgramStart, DamagedFilesAreSetAsideNotOverwritten) {
  // The text breaks off with two blocks still open, after Zoom has been read completely.
  const std::string settings = Utf16LeBytes(u"MorlavenPro = {\r\n\tZoom = 1.500000,\r\n\tView = {\r\n");
  // The comma between the second and third entry is missing. Reading stops there, so the new list
  // has a.tmv and b.tmv, while c.tmv survives in the .bak file.
  const std::string recent = Utf16LeBytes(u"RecentFileList = {\"C:\\\\a.tmv\", \"C:\\\\b.tmv\" \"C:\\\\c.tmv\"}");
  folder.Write("MorlavenProConfig.asl", settings);
  folder.Write("MorlavenProRecentFileList.asl", recent);
  Run();
  EXPECT_EQ(cScratchFolder::ReadBytes(folder.File("MorlavenProConfig.asl.bak")), settings);
  EXPECT_EQ(cScratchFolder::ReadBytes(folder.File("MorlavenProRecentFileList.asl.bak")), recent);
  EXPECT_EQ(cScratchFolder::ReadBytes(folder.File("MorlavenProRecentFileList.asl")),
            Utf16LeBytes(u"RecentFileList = {\r\n\t\"C:\\\\a.tmv\",\r\n\"C:\\\\b.tmv\"\r\n};\r\n"));
  AS::cLanguage saved;
  ASSERT_TRUE(saved.Load(folder.File("MorlavenProConfig.asl").c_str()));
  EXPECT_FALSE(saved.HasError());
  ASSERT_NE(saved.GetRoot().FindChild(u"Zoom"), nullptr);
  EXPECT_EQ(saved.GetRoot().FindChild(u"Zoom")->GetReal(), 1.5f);
}

namespace {

// Run takes a plain function pointer, which cannot carry captured variables, so SeePlacement
// leaves its findings in these globals for the test to read afterwards.
RECT g_seenRect;
bool g_seenIconic = false, g_seenZoomed = false, g_seenVisible = false;

void SeePlacement(HWND frame) {
  GetWindowRect(frame, &g_seenRect);
  g_seenIconic = IsIconic(frame);
  g_seenZoomed = IsZoomed(frame);
  g_seenVisible = IsWindowVisible(frame);
}

// Wraps the body in the MainFrame block. The body brings its own tabs and the commas between
// entries, but no comma after the last one.
std::string SettingsWithMainFrame(const std::u16string& body) {
  return Utf16LeBytes(u"MorlavenPro = {\r\n\tMainFrame = {\r\n" + body + u"\r\n\t}\r\n};\r\n");
}

// The primary monitor's area without the taskbar, in screen coordinates; its left and top need not
// be 0.
RECT WorkArea() {
  RECT work = {};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  return work;
}

std::u16string RectText(int l, int t, int r, int b) {
  // Four ints take at most 11 characters each, which with three commas and the terminator makes
  // 48, so 80 is enough.
  char buffer[80];
  snprintf(buffer, sizeof buffer, "%d,%d,%d,%d", l, t, r, b);
  return std::u16string(buffer, buffer + strlen(buffer));
}

}  // namespace

// A stored rectangle inside the work area is restored; one pixel beyond it is ignored.
TEST_F(ProgramStart, WindowRectangleInsideTheWorkAreaIsRestored) {
  // Both rectangles are larger than the 900 x 600 minimum, so that limit cannot change them. With
  // a work area from 0 to 1920, the second runs from 970 to 1921 and is refused for that single
  // pixel.
  const RECT work = WorkArea();
  struct Case {
    RECT rect;
    bool restored;
  } cases[] = {
      {{work.left + 20, work.top + 10, work.left + 20 + 950, work.top + 10 + 640}, true},
      {{work.right - 950, work.top, work.right + 1, work.top + 640}, false},
  };
  for (const Case& c : cases) {
    const RECT& r = c.rect;
    // Written anew in each round, because the previous run saved its own rectangle over this file.
    folder.Write("MorlavenProConfig.asl",
                 SettingsWithMainFrame(u"\t\tShowCmd = 1,\r\n\t\tRect = \"" + RectText(r.left, r.top, r.right, r.bottom) +
                                       u"\""));
    Run(&SeePlacement);
    EXPECT_TRUE(g_seenVisible);
    // For the refused case it is enough that one edge differs; where the window goes instead is
    // not laid down.
    EXPECT_EQ(g_seenRect.left == r.left && g_seenRect.top == r.top && g_seenRect.right == r.right &&
                  g_seenRect.bottom == r.bottom,
              c.restored)
        << g_seenRect.left << "," << g_seenRect.top << "," << g_seenRect.right << "," << g_seenRect.bottom;
    // Closing writes the window's rectangle back.
    AS::cLanguage saved;
    ASSERT_TRUE(saved.Load(folder.File("MorlavenProConfig.asl").c_str()));
    const AS::cLanguage::cNode* rect = saved.GetRoot().FindChild(u"MainFrame")->FindChild(u"Rect");
    ASSERT_NE(rect, nullptr);
    // This holds in both cases: a rectangle that was ignored is also replaced by the one the
    // window really had.
    EXPECT_EQ(rect->GetString().View(), RectText(g_seenRect.left, g_seenRect.top, g_seenRect.right, g_seenRect.bottom));
  }
}

// A minimised (2) or hidden (0) stored show command starts the window normal.
TEST_F(ProgramStart, StoredShowCommandsStartNormal) {
  // If 0 were obeyed, the frame would stay hidden and StartAndClose would never find it, since
  // FindMainFrame accepts visible windows only.
  for (const char16_t* showCmd : {u"2", u"0"}) {
    folder.Write("MorlavenProConfig.asl", SettingsWithMainFrame(std::u16string(u"\t\tShowCmd = ") + showCmd));
    Run(&SeePlacement);
    EXPECT_TRUE(g_seenVisible);
    EXPECT_FALSE(g_seenIconic);
    EXPECT_FALSE(g_seenZoomed);
    AS::cLanguage saved;
    ASSERT_TRUE(saved.Load(folder.File("MorlavenProConfig.asl").c_str()));
    // The normal state, 1, is written back in place of the stored number.
    EXPECT_EQ(saved.GetRoot().FindChild(u"MainFrame")->FindChild(u"ShowCmd")->GetInteger(), 1);
  }
}

// A settings file that cannot be replaced (held open by another program that lets
// others only read it): the user is told which file, and it keeps what it held.
TEST_F(ProgramStart, UnwritableSettingsAreReportedAndKept) {
  const std::string settings = SettingsWithMainFrame(u"\t\tShowCmd = 1");
  folder.Write("MorlavenProConfig.asl", settings);
  const std::u16string path = folder.File("MorlavenProConfig.asl");
  const std::string recent = Utf16LeBytes(u"RecentFileList = {\r\n\t\"C:\\\\a.tmv\"\r\n};\r\n");
  folder.Write("MorlavenProRecentFileList.asl", recent);
  const std::u16string recentPath = folder.File("MorlavenProRecentFileList.asl");
  // Sharing for reading alone lets the program load the file at start but denies it writing,
  // deleting and renaming for as long as the handle is open.
  HANDLE held = CreateFileW(AsWchar(path.c_str()), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  HANDLE heldRecent =
      CreateFileW(AsWchar(recentPath.c_str()), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(heldRecent, INVALID_HANDLE_VALUE);
  DWORD exitCode = 0;
  // Called directly instead of through Run, which insists on exit code 0. Here the process merely
  // has to end by itself once its boxes are answered.
  EXPECT_TRUE(StartAndClose(AsWchar(program.c_str()), folder.Path().wstring(), exitCode));
  // Released after the process has ended, so the files stay locked through the program's whole
  // attempt to save.
  CloseHandle(held);
  CloseHandle(heldRecent);
  EXPECT_EQ(cScratchFolder::ReadBytes(path), settings);
  EXPECT_EQ(cScratchFolder::ReadBytes(recentPath), recent);
  // The texts of all boxes are gathered in one string, so it does not matter whether the files are
  // reported together or one by one.
  EXPECT_NE(g_messages.find(L"MorlavenProConfig.asl"), std::wstring::npos) << std::string(g_messages.begin(), g_messages.end());
  EXPECT_NE(g_messages.find(L"MorlavenProRecentFileList.asl"), std::wstring::npos);
  EXPECT_FALSE(cScratchFolder::HasTemporaryFiles(path));
  EXPECT_FALSE(cScratchFolder::HasTemporaryFiles(recentPath));
}

// Not portable: the document class with its commands and icon, the extension and the
// 36 picture extensions' "OpenWithProgids".
TEST_F(ProgramStart, InstalledStartRegistersTheFileAssociation) {
  // Removes the marker that SetUp wrote, which makes this copy an installed one. Its keys go into
  // the real per-user classes of the account running the tests, so other tests may find them
  // there.
  DeleteFileW(AsWchar(folder.File("IsPortable.asl").c_str()));
  DWORD exitCode = 0;
  ASSERT_TRUE(StartAndClose(AsWchar(program.c_str()), folder.Path().wstring(), exitCode));
  EXPECT_EQ(exitCode, 0u);
  const std::wstring copy = Lower(AsWchar(program.c_str()));
  // The command is the quoted path followed by /dde. Lowering both sides leaves only differences
  // that matter.
  EXPECT_EQ(Lower(ClassKeyDefault(L"MorlavenPro.Document\\shell\\open\\command")), L"\"" + copy + L"\" /dde");
  EXPECT_EQ(Lower(ClassKeyDefault(L"MorlavenPro.Document\\DefaultIcon")), L"\"" + copy + L"\",1");
  EXPECT_EQ(ClassKeyDefault(L"MorlavenPro.Document\\shell\\open\\ddeexec"), L"[open(\"%1\")]");
  EXPECT_EQ(ClassKeyDefault(L".tmv"), L"MorlavenPro.Document");
  const wchar_t* extensions[] = {L"png", L"jpg", L"jpe", L"jpeg", L"bmp", L"gif", L"tif", L"tiff", L"tga",
                                 L"ico", L"jpc", L"jp2", L"pcx", L"pgx", L"pnm", L"ras", L"ska", L"wbmp",
                                 L"wmf", L"emf", L"raw", L"crw", L"cr2", L"nef", L"dng", L"orf", L"arw",
                                 L"dcr", L"mrw", L"raf", L"pef", L"erf", L"3fr", L"x3f", L"mef", L"sr2"};
  for (const wchar_t* extension : extensions) {
    const std::wstring key = std::wstring(L"Software\\Classes\\.") + extension + L"\\OpenWithProgids";
    HKEY handle = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &handle), ERROR_SUCCESS) << key.size();
    DWORD type = 0, size = 0;
    // Asks for type and size without data: the value named after the document class must exist as
    // a string, whatever it contains.
    EXPECT_EQ(RegQueryValueExW(handle, L"MorlavenPro.Document", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, DWORD{REG_SZ});
    RegCloseKey(handle);
  }
}

// The test build's hook: a script starts, dumps and quits the program by itself.
TEST_F(ProgramStart, TestHookRunsAScriptAndDumpsState) {
  std::wstring hook = BuiltProgram();
  // 15 is the length of MorlavenPro.exe. Searching from the end finds the file name even if a
  // folder further up contains the same text.
  hook.replace(hook.rfind(L"MorlavenPro.exe"), 15, L"MorlavenProTestHook.exe");
  const std::u16string copy = folder.File("MorlavenProTestHook.exe");
  ASSERT_TRUE(CopyFileW(hook.c_str(), AsWchar(copy.c_str()), FALSE));
  // The script ends with quit, so no window has to be found and no WM_CLOSE posted; waiting for
  // the process is enough.
  folder.Write("script.txt", "# start, look and leave\nidle\ndump\nquit\n");
  const std::u16string script = folder.File("script.txt"), log = folder.File("log.txt");
  // The child inherits the test's environment because CreateProcessW gets a null environment
  // block, so the variables have to be set before the start.
  SetEnvironmentVariableW(L"MORLAVEN_TEST_SCRIPT", AsWchar(script.c_str()));
  SetEnvironmentVariableW(L"MORLAVEN_TEST_LOG", AsWchar(log.c_str()));
  std::wstring commandLine = L"\"" + std::wstring(AsWchar(copy.c_str())) + L"\" /nosplash";
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  const BOOL started = CreateProcessW(AsWchar(copy.c_str()), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                     folder.Path().wstring().c_str(), &startup, &process);
  // Cleared before the result is asserted; a failed start would otherwise leave the variables set
  // for programs started by later tests.
  SetEnvironmentVariableW(L"MORLAVEN_TEST_SCRIPT", nullptr);
  SetEnvironmentVariableW(L"MORLAVEN_TEST_LOG", nullptr);
  ASSERT_TRUE(started);
  const bool ended = WaitForSingleObject(process.hProcess, kStartPatienceMs) == WAIT_OBJECT_0;
  if (!ended) TerminateProcess(process.hProcess, 99);
  DWORD exitCode = 99;
  GetExitCodeProcess(process.hProcess, &exitCode);
  // The handles are closed before the assertion on ended, which leaves the test at once when it
  // fails.
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  ASSERT_TRUE(ended);
  EXPECT_EQ(exitCode, 0u);
  AS::cLanguage settings;
  EXPECT_TRUE(settings.Load(folder.File("MorlavenProConfig.asl").c_str()));
  const std::string bytes = cScratchFolder::ReadBytes(log);
  ASSERT_GT(bytes.size(), 2u);
  std::u16string text;
  // Rebuilds UTF-16 from little-endian byte pairs after skipping the two bytes of the byte order
  // mark: 41 00 becomes 0x0041. The casts to unsigned char stop a byte of 0x80 or more from being
  // sign-extended into the upper half, and i + 1 keeps an odd last byte from being read as a pair.
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
    text += char16_t(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8);
  EXPECT_NE(text.find(u"visible 1"), std::u16string::npos);
  EXPECT_NE(text.find(u"tool 1205"), std::u16string::npos);  // browse: nothing was opened
  EXPECT_NE(text.find(u"MainFrame"), std::u16string::npos);
  const std::size_t at = text.find(u"first-paint-ms ");
  ASSERT_NE(at, std::u16string::npos);
  // 15 is the length of the key with its trailing space. Ten characters are handed to stoi, which
  // stops at the first one that is not part of the number.
  const int firstPaintMs = std::stoi(std::string(text.begin() + at + 15, text.begin() + at + 25));
  EXPECT_GE(firstPaintMs, 0);
  std::printf("first paint after %d ms\n", firstPaintMs);
  // The frame's relayout and state refresh, each the mean of 100 runs.
  for (const char16_t* key : {u"relayout-us ", u"state-refresh-us "}) {
    const std::size_t k = text.find(key);
    ASSERT_NE(k, std::u16string::npos);
    const std::size_t from = k + std::char_traits<char16_t>::length(key);
    // The end is clipped to the text, as the number may stand close to the end of the log. These
    // times are printed for information and not held to a limit.
    std::printf("%s%d us\n", std::string(key, key + std::char_traits<char16_t>::length(key)).c_str(),
                std::stoi(std::string(text.begin() + from, text.begin() + std::min(text.size(), from + 10))));
  }
}

// A filter table that cannot be built ends the start with -1; the settings are still
// written, since they were read.
TEST_F(ProgramStart, FailingFilterTableEndsTheStartAndKeepsTheSettings) {
  std::wstring hook = BuiltProgram();
  hook.replace(hook.rfind(L"MorlavenPro.exe"), 15, L"MorlavenProTestHook.exe");
  const std::u16string copy = folder.File("MorlavenProTestHook.exe");
  ASSERT_TRUE(CopyFileW(hook.c_str(), AsWchar(copy.c_str()), FALSE));
  // Makes the hook program fail its filter table. It is inherited by the child and cleared right
  // after the start, like the script variables in the test before.
  SetEnvironmentVariableW(L"MORLAVEN_TEST_FAIL_FILTERS", L"1");
  std::wstring commandLine = L"\"" + std::wstring(AsWchar(copy.c_str())) + L"\" /nosplash";
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  const BOOL started = CreateProcessW(AsWchar(copy.c_str()), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                     folder.Path().wstring().c_str(), &startup, &process);
  SetEnvironmentVariableW(L"MORLAVEN_TEST_FAIL_FILTERS", nullptr);
  ASSERT_TRUE(started);
  const bool ended = WaitForSingleObject(process.hProcess, kStartPatienceMs) == WAIT_OBJECT_0;
  if (!ended) TerminateProcess(process.hProcess, 99);
  DWORD exitCode = 99;
  GetExitCodeProcess(process.hProcess, &exitCode);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  ASSERT_TRUE(ended);
  // An exit code is unsigned, so -1 is read back as 0xFFFFFFFF.
  EXPECT_EQ(exitCode, DWORD(-1));
  AS::cLanguage settings;
  // The test wrote no settings of its own, so a file that loads here was created by the failed
  // start.
  EXPECT_TRUE(settings.Load(folder.File("MorlavenProConfig.asl").c_str()));
}
