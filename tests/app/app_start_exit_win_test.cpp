// The program itself: started from a scratch folder in portable mode, closed as a user
// closes it, and checked for what it leaves behind.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "foundation/asl.h"
#include "foundation/scratch_folder.h"
#include "foundation/utf.h"

namespace {

constexpr DWORD kStartPatienceMs = 60000;
constexpr DWORD kExitPatienceMs = 30000;

// The program beside the tests: <build>\app\MorlavenPro.exe, the tests being in <build>\tests.
std::wstring BuiltProgram() {
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring path(self);
  path.resize(path.find_last_of(L"\\/"));
  path.resize(path.find_last_of(L"\\/") + 1);
  return path + L"app\\MorlavenPro.exe";
}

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
  if (owner == find->process && std::wstring(className) == L"MorlavenProMainFrame" && IsWindowVisible(window)) {
    find->found = window;
    return FALSE;
  }
  return TRUE;
}

// Starts the copy of the program, waits for its main window, closes it and waits for
// the process to end. False (the process cut off) when either wait runs out.
bool StartAndClose(const std::wstring& program, const std::wstring& folder, DWORD& exitCode,
                   void (*whileOpen)(HWND) = nullptr) {
  std::wstring commandLine = L"\"" + program + L"\" /nosplash";
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                      &startup, &process)) {
    ADD_FAILURE() << "CreateProcess failed: " << GetLastError();
    return false;
  }
  cFindWindow find{process.dwProcessId};
  const ULONGLONG start = GetTickCount64();
  while (find.found == nullptr && GetTickCount64() - start < kStartPatienceMs &&
         WaitForSingleObject(process.hProcess, 50) == WAIT_TIMEOUT)
    EnumWindows(FindMainFrame, reinterpret_cast<LPARAM>(&find));
  bool ended = false;
  if (find.found != nullptr) {
    if (whileOpen) whileOpen(find.found);
    PostMessageW(find.found, WM_CLOSE, 0, 0);
    ended = WaitForSingleObject(process.hProcess, kExitPatienceMs) == WAIT_OBJECT_0;
  } else {
    ADD_FAILURE() << "the main window did not appear";
  }
  if (!ended) {
    TerminateProcess(process.hProcess, 99);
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
  return (ULONGLONG{written.dwHighDateTime} << 32) | written.dwLowDateTime;
}

// The default value of a key among the per-user classes, or empty.
std::wstring ClassKeyDefault(const wchar_t* name) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, (std::wstring(L"Software\\Classes\\") + name).c_str(), 0, KEY_READ,
                    &key) != ERROR_SUCCESS)
    return L"";
  wchar_t data[1024] = {};
  DWORD size = sizeof data - sizeof(wchar_t);
  DWORD type = 0;
  const LONG result = RegQueryValueExW(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(data), &size);
  RegCloseKey(key);
  return result == ERROR_SUCCESS && type == REG_SZ ? std::wstring(data) : std::wstring();
}

std::wstring Lower(std::wstring s) {
  for (wchar_t& c : s) c = wchar_t(towlower(c));
  return s;
}

// The main frame cannot be made smaller than 900 x 600.
void CheckMinimumSize(HWND frame) {
  ShowWindow(frame, SW_RESTORE);
  SetWindowPos(frame, nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  RECT rect = {};
  GetWindowRect(frame, &rect);
  EXPECT_EQ(rect.right - rect.left, 900);
  EXPECT_EQ(rect.bottom - rect.top, 600);
}

class ProgramStart : public ::testing::Test {
protected:
  void SetUp() override {
    program = folder.Folder();
    for (char16_t& c : program)
      if (c == u'/') c = u'\\';
    program += u"\\MorlavenPro.exe";
    ASSERT_TRUE(CopyFileW(BuiltProgram().c_str(), AsWchar(program.c_str()), FALSE)) << "no program beside the tests";
    // An empty marker beside the program makes it portable: its data stay in this folder.
    folder.Write("IsPortable.asl", "");
  }

  // Starts and closes the program; checks it ended by itself with exit code 0 and
  // registered nothing with the shell.
  void Run() {
    const ULONGLONG classBefore = ClassKeyWritten(L"MorlavenPro.Document");
    const ULONGLONG extensionBefore = ClassKeyWritten(L".tmv");
    DWORD exitCode = 0;
    ASSERT_TRUE(StartAndClose(AsWchar(program.c_str()), folder.Path().wstring(), exitCode, &CheckMinimumSize));
    EXPECT_EQ(exitCode, 0u);
    EXPECT_EQ(ClassKeyWritten(L"MorlavenPro.Document"), classBefore);
    EXPECT_EQ(ClassKeyWritten(L".tmv"), extensionBefore);
    // Writing an equal value again may leave the write time alone, so the keys that
    // would name the program must not name this copy of it (in its fresh folder).
    const std::wstring copy = Lower(AsWchar(program.c_str()));
    for (const wchar_t* key : {L"MorlavenPro.Document\\shell\\open\\command", L"MorlavenPro.Document\\DefaultIcon"})
      EXPECT_EQ(Lower(ClassKeyDefault(key)).find(copy), std::wstring::npos) << "a portable copy registered itself";
  }

  cScratchFolder folder;
  std::u16string program;
};

}  // namespace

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
  EXPECT_FALSE(cScratchFolder::HasTemporaryFiles(settings));
  EXPECT_FALSE(cScratchFolder::HasTemporaryFiles(recent));
}

TEST_F(ProgramStart, StoredSettingsAndRecentFilesSurviveAStartAndExit) {
  const std::string settings = Utf16LeBytes(
      u"MorlavenPro = {\r\n\tView = {\r\n\t\tGridShow = true,\r\n\t\tGridColor = 255\r\n\t},\r\n"
      u"\tZoom = 1.500000\r\n};\r\n");
  const std::string recent =
      Utf16LeBytes(u"RecentFileList = {\r\n\t\"C:\\\\Pictures\\\\a.tmv\",\r\n\"D:\\\\b.jpg\"\r\n};\r\n");
  folder.Write("MorlavenProConfig.asl", settings);
  folder.Write("MorlavenProRecentFileList.asl", recent);
  Run();
  EXPECT_EQ(cScratchFolder::ReadBytes(folder.File("MorlavenProConfig.asl")), settings);
  EXPECT_EQ(cScratchFolder::ReadBytes(folder.File("MorlavenProRecentFileList.asl")), recent);
}

// Damaged files are set aside whole; what was read before the damage is written anew.
TEST_F(ProgramStart, DamagedFilesAreSetAsideNotOverwritten) {
  const std::string settings = Utf16LeBytes(u"MorlavenPro = {\r\n\tZoom = 1.500000,\r\n\tView = {\r\n");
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
