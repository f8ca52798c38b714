// The recent-file list as a user meets it in the real program: a list whose second
// entry is a path of 3,000 characters still shows its other entries in File > Recent
// Files; on a new profile the list of a first session that is killed is on disk and in
// the menu of the next; and a save killed in a folder of the list leaves nothing there
// once the program has started again, while the files of a running process and every
// file not of the program's own pattern stay; a user's file that only looks like a
// save's temporary file stays through a save beside it and the next start.
#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/screen_program_win.h"
#include "app/test_program_win.h"
#include "foundation/atomic_file.h"
#include "foundation/recent_files.h"
#include "foundation/scratch_folder.h"
#include "foundation/utf.h"
#include "resources/resource_ids.h"

using namespace ScreenProgram;
using TestProgram::Windows;

namespace {

constexpr unsigned kRecentFirst = 0xD100;

// The list's file as the program writes it, each path quoted with its backslashes
// doubled (written here by hand: the writer itself leaves out what the reader cannot
// take back).
std::string ListFile(const std::vector<std::u16string>& paths) {
  std::u16string text = u"RecentFileList = {\r\n";
  for (std::size_t i = 0; i < paths.size(); ++i) {
    text += i == 0 ? u"\t\"" : u",\r\n\"";
    for (char16_t c : paths[i]) text += c == u'\\' ? std::u16string(u"\\\\") : std::u16string(1, c);
    text += u'"';
  }
  text += u"\r\n};\r\n";
  std::string bytes = "\xFF\xFE";
  for (char16_t c : text) {
    bytes += char(c & 0xFF);
    bytes += char(c >> 8);
  }
  return bytes;
}

// The recent-file items of the File menu's "menu" listing, in order: "<n> <path>".
std::vector<std::string> RecentItems(const std::vector<std::string>& log) {
  std::vector<std::string> items;
  for (const std::string& line : log) {
    unsigned id = 0;
    char state[8] = {};
    if (std::sscanf(line.c_str(), "item %u %7s", &id, state) != 2 || id < kRecentFirst || id >= kRecentFirst + 64)
      continue;
    // "#0/<Recent Files caption>/&1 C:\..." : what follows the submenu's name.
    const std::size_t slash = line.find('/', line.find("#0/") + 3);
    if (line.find(" #0/") == std::string::npos || slash == std::string::npos) continue;
    std::string caption = line.substr(slash + 1);
    caption.erase(std::remove(caption.begin(), caption.end(), '&'), caption.end());
    items.push_back(caption);
  }
  return items;
}

// The bands of rows in the shot that hold anything but the background (its commonest
// colour): one per line of text, and one per highlighted item.
int TextBands(const cShot& shot) {
  std::map<std::uint32_t, int> counts;
  for (std::uint32_t p : shot.pixels) ++counts[p];
  std::uint32_t background = 0;
  int most = 0;
  for (const auto& [colour, n] : counts)
    if (n > most) {
      most = n;
      background = colour;
    }
  int bands = 0;
  bool inside = false;
  // Leave the frame's own edges out.
  for (int y = shot.rect.top + 3; y < shot.rect.bottom - 3; ++y) {
    const int busy = shot.CountNot({shot.rect.left + 3, y, shot.rect.right - 3, y + 1}, background);
    if (busy > 0 && !inside) ++bands;
    inside = busy > 0;
  }
  return bands;
}

// The visible pop-up menus of the process, left to right.
std::vector<HWND> PopupMenus(DWORD processId) {
  struct cFindMenus {
    DWORD process;
    std::vector<HWND> found;
  } find{processId, {}};
  EnumWindows(
      [](HWND window, LPARAM data) {
        auto* f = reinterpret_cast<cFindMenus*>(data);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        wchar_t name[32] = {};
        GetClassNameW(window, name, 32);
        if (owner == f->process && IsWindowVisible(window) && wcscmp(name, L"#32768") == 0) f->found.push_back(window);
        return TRUE;
      },
      LPARAM(&find));
  std::sort(find.found.begin(), find.found.end(),
            [](HWND a, HWND b) { return ScreenRectOf(a).left < ScreenRectOf(b).left; });
  return find.found;
}

// Opens File > Recent Files with real keys (Alt+F, down to its fourth item, Right) and
// answers the shot of the submenu; an empty shot when it did not open.
cShot RecentFilesSubmenu(DWORD processId) {
  KeyEvent(VK_MENU, true);
  Key('F', false, 50);
  KeyEvent(VK_MENU, false);
  Sleep(800);
  for (int i = 0; i < 3; ++i) Key(VK_DOWN, false, 200);
  Key(VK_RIGHT, false, 800);
  const std::vector<HWND> menus = PopupMenus(processId);
  cShot shot;
  if (menus.size() >= 2) shot = Grab(ScreenRectOf(menus.back()));
  Key(VK_ESCAPE, false, 200);
  Key(VK_ESCAPE, false, 200);
  Key(VK_ESCAPE, false, 200);
  return shot;
}

std::string Utf8(const std::u16string& text) { return Utf16ToUtf8(text); }

}  // namespace

// A list whose second entry is a 3,000-character path: File > Recent Files shows the
// first and third entries, and the list's file stays where it is. The reader stopped at
// the long path, set the whole file aside as damaged and showed the first entry alone.
TEST(RecentFilesRoad, AnOverlongEntryLeavesTheOthersInTheFileMenu) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder)) << "no test program beside the tests";
  const std::u16string first = TestProgram::SavePhoto(folder, "first.bmp", 64, 48);
  const std::u16string third = TestProgram::SavePhoto(folder, "third.png", 64, 48);
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(third.empty());
  const std::u16string longPath = Windows(folder.File("")) + std::u16string(3000 - folder.File("").size(), u'x');
  const std::u16string listFile = Windows(folder.File("MorlavenProRecentFileList.asl"));
  cScratchFolder::WriteBytes(listFile, ListFile({first, longPath, third}));

  PROCESS_INFORMATION process{};
  ASSERT_TRUE(TestProgram::Start(folder, "idle\npump\nmenu\nwhere\n", u"", process));
  const cProgramEnd end{process};
  ASSERT_TRUE(WaitForWhere(process, folder).complete);
  const std::vector<std::string> log = ScreenCheck::Lines(cScratchFolder::ReadBytes(TestProgram::LogOf(folder)));
  const std::vector<std::string> expected{"1 " + Utf8(first), "2 " + Utf8(third)};
  EXPECT_EQ(RecentItems(log), expected);

  // On the screen: two lines in the submenu (the first highlighted).
  ASSERT_TRUE(MainWindowInFront(process.dwProcessId));
  const cShot submenu = RecentFilesSubmenu(process.dwProcessId);
  ASSERT_FALSE(submenu.pixels.empty()) << "File > Recent Files did not open";
  EXPECT_EQ(TextBands(submenu), 2) << "lines in File > Recent Files";
  EXPECT_TRUE(cScratchFolder::Exists(listFile)) << "the list's file was moved aside";
  EXPECT_FALSE(cScratchFolder::Exists(listFile + u".bak"));
}

namespace {

// The prefix's own application-data folder of the program, emptied for a new profile
// while the test runs and put back after it.
class cNewProfile {
public:
  cNewProfile() {
    wchar_t appData[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, appData))) return;
    m_folder = std::filesystem::path(appData) / L"Zelvik" / L"MorlavenPro";
    m_aside = m_folder;
    m_aside += L".aside-recent-road";
    std::error_code ec;
    std::filesystem::remove_all(m_aside, ec);
    if (std::filesystem::exists(m_folder)) std::filesystem::rename(m_folder, m_aside, ec);
    m_ready = !std::filesystem::exists(m_folder);
  }
  ~cNewProfile() {
    std::error_code ec;
    std::filesystem::remove_all(m_folder, ec);
    if (std::filesystem::exists(m_aside)) std::filesystem::rename(m_aside, m_folder, ec);
  }
  bool Ready() const { return m_ready; }
  std::u16string File(const char* name) const { return (m_folder / name).u16string(); }

private:
  std::filesystem::path m_folder, m_aside;
  bool m_ready = false;
};

}  // namespace

// A new profile (the program installed, not portable, its data folder not made yet):
// the first session opens a picture and is killed. The recent-file list is on disk, and
// the next session's File menu offers the picture. It was written as the user went only
// once the data folder existed, which only the first exit made.
TEST(RecentFilesRoad, AKilledFirstSessionKeepsItsRecentFiles) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder)) << "no test program beside the tests";
  ASSERT_TRUE(DeleteFileW(AsWchar(Windows(folder.File("IsPortable.asl")).c_str())));
  const cNewProfile profile;
  ASSERT_TRUE(profile.Ready()) << "the data folder could not be set aside";
  const std::u16string photo = TestProgram::SavePhoto(folder, "photo.png", 64, 48);
  ASSERT_FALSE(photo.empty());

  PROCESS_INFORMATION process;
  ASSERT_TRUE(TestProgram::Start(folder, "idle\npump\ndrop " + Utf8(photo) + "\npump\nidle\ndump state\n", u"", process));
  // Killed from outside once the picture is open: no exit ever ran.
  TestProgram::RunUntil(process, TestProgram::LogOf(folder), 1, [](const std::string& bytes) {
    std::vector<std::string> dumps;
    for (const std::string& line : ScreenCheck::Lines(bytes))
      if (line == "state") dumps.push_back(line);
    return dumps;
  });
  cRecentFileList onDisk;
  EXPECT_TRUE(onDisk.Load(profile.File("MorlavenProRecentFileList.asl").c_str())) << "no recent-file list on disk";
  ASSERT_EQ(onDisk.GetCount(), 1u);
  EXPECT_EQ(Utf8(std::u16string(onDisk.GetEntries().front().View())), Utf8(photo));

  // The next session offers it in File > Recent Files.
  ASSERT_TRUE(TestProgram::Start(folder, "idle\npump\nmenu\nquit\n", u"", process));
  TestProgram::WaitForEnd(process);
  const std::vector<std::string> log = ScreenCheck::Lines(cScratchFolder::ReadBytes(TestProgram::LogOf(folder)));
  EXPECT_EQ(RecentItems(log), std::vector<std::string>{"1 " + Utf8(photo)});
}

namespace {

FILETIME Ticks(std::uint64_t ticks) { return FILETIME{DWORD(ticks & 0xFFFFFFFFu), DWORD(ticks >> 32)}; }
std::uint64_t Ticks(const FILETIME& t) { return (std::uint64_t{t.dwHighDateTime} << 32) | t.dwLowDateTime; }

}  // namespace

// Saves killed in a folder of the recent list, not the program's own: at the next start
// the program removes its own temporary files whose process is gone, also when the id
// has gone to a process started since (here the test itself, the file written an hour
// before it started; after a restart of Windows or of Wine's server a new process, the
// program itself too, gets such an id). The file of the running process written since
// it started, and every file not of the program's own form, stay.
TEST(RecentFilesRoad, KilledSavesInARecentFolderGoAtTheNextStart) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder)) << "no test program beside the tests";
  std::filesystem::create_directories(folder.Path() / "work");
  folder.Write("work/big.tmv", "a document");
  const std::u16string document = Windows(folder.File("work/big.tmv"));
  {
    cRecentFileList recent;
    recent.Add(document.c_str());
    ASSERT_TRUE(recent.Save(folder.File("MorlavenProRecentFileList.asl").c_str()));
  }
  const unsigned long live = GetCurrentProcessId();
  const unsigned long ended = 4294967280u;  // above every process id
  const auto ours = [&](const char* name, unsigned long id, std::uint32_t sequence) {
    return Storage::cAtomicFile::TemporaryPath(Windows(folder.File(name)), id, sequence);
  };
  const std::u16string reused = ours("work/big.tmv", live, 0);
  const std::u16string gone[] = {reused, ours("work/big.tmv", ended, 2), ours("work/photo.jpg", ended, 7),
                                 ours("work/notes", ended, 1)};
  const std::string ended10 = std::to_string(ended);
  const std::u16string kept[] = {ours("work/big.tmv", live, 1),
                                 Windows(folder.File("work/notes." + ended10 + ".1.tmp")),
                                 Windows(folder.File("work/big.tmv.tmp")),
                                 Windows(folder.File("work/big.tmv.x.2.tmp")),
                                 Windows(folder.File("work/big.tmv." + ended10 + ".tmp")),
                                 Windows(folder.File("work/big.tmv." + ended10 + ".2.tmp")),
                                 Windows(folder.File("work/photo.jpg"))};
  for (const std::u16string& name : gone) cScratchFolder::WriteBytes(name, std::string(4096, 'k'));
  for (const std::u16string& name : kept) cScratchFolder::WriteBytes(name, "mine");
  // The file of the reused id last written an hour before this process started.
  FILETIME created, exited, kernel, user;
  ASSERT_TRUE(GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user));
  const FILETIME before = Ticks(Ticks(created) - 3600ull * 10000000ull);
  HANDLE file = CreateFileW(AsWchar(reused.c_str()), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(SetFileTime(file, &before, &before, &before));
  CloseHandle(file);

  PROCESS_INFORMATION process;
  ASSERT_TRUE(TestProgram::Start(folder, "idle\npump\nwait 3000\nquit\n", u"", process));
  EXPECT_TRUE(TestProgram::WaitForEnd(process));
  for (const std::u16string& name : gone) EXPECT_FALSE(cScratchFolder::Exists(name)) << Utf16ToUtf8(name);
  for (const std::u16string& name : kept) EXPECT_TRUE(cScratchFolder::Exists(name)) << Utf16ToUtf8(name);
}

// A user's own files named as the program's temporary files once were, "<name>.<ext>.
// <digits>.<digits>.tmp" (a photo "holiday.jpg.2024.05.tmp", one whose number names no
// process), in the folder of a picture the user saves and opens again: they are the
// user's, and stay through the save (Ctrl+S) and the next start, which cleans up the
// recent files' folders. A save's own leftover of an ended process there goes.
TEST(RecentFilesRoad, TheUsersLookalikeFilesStayThroughASaveAndARestart) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder)) << "no test program beside the tests";
  std::filesystem::create_directories(folder.Path() / "album");
  const std::u16string photo = TestProgram::SavePhoto(folder, "album/photo.bmp", 64, 48);
  ASSERT_FALSE(photo.empty());
  const char* users[] = {"album/holiday.jpg.2024.05.tmp", "album/photo.bmp.4294967280.1.tmp",
                         "album/scan.png.4294967280.17.tmp"};
  for (const char* name : users) folder.Write(name, std::string("the user's own ") + name);
  const std::u16string leftover = Storage::cAtomicFile::TemporaryPath(Windows(folder.File("album/old.bmp")), 4294967280u, 3);
  cScratchFolder::WriteBytes(leftover, "a killed save");

  // The picture turned and saved over its file: the save cleans up its folder.
  const std::string save = "idle\npump\nreset " + Utf16ToUtf8(photo) + "\npost " + std::to_string(ID_IMAGE_ROTATE_RIGHT_90) +
                           "\npump\nidle\nctrlkey 83\npump\nidle\nquit\n";
  const std::string before = cScratchFolder::ReadBytes(photo);
  PROCESS_INFORMATION process;
  ASSERT_TRUE(TestProgram::Start(folder, save, u"", process));
  EXPECT_TRUE(TestProgram::WaitForEnd(process));
  EXPECT_NE(cScratchFolder::ReadBytes(photo), before) << "the picture was not saved";
  EXPECT_FALSE(cScratchFolder::Exists(leftover)) << "the killed save's file stayed";
  for (const char* name : users) EXPECT_EQ(cScratchFolder::ReadBytes(folder.File(name)), std::string("the user's own ") + name) << "after the save";
  {
    cRecentFileList recent;
    ASSERT_TRUE(recent.Load(folder.File("MorlavenProRecentFileList.asl").c_str()));
    ASSERT_FALSE(recent.GetEntries().empty());
    EXPECT_EQ(Utf16ToUtf8(std::u16string(recent.GetEntries().front().View())), Utf16ToUtf8(photo));
  }
  // The next start cleans up the folders of the recent files, the album among them.
  ASSERT_TRUE(TestProgram::Start(folder, "idle\npump\nwait 3000\nquit\n", u"", process));
  EXPECT_TRUE(TestProgram::WaitForEnd(process));
  for (const char* name : users) EXPECT_EQ(cScratchFolder::ReadBytes(folder.File(name)), std::string("the user's own ") + name) << "after the start";
}
