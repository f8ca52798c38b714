// The tests' Wine keeps the user's folders and the shell's namespace root (the folder
// tree's root) out of the host's home, where the browser's tests and roads would list,
// browse and leave files.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <string>

#include "support/host_home_win.h"

namespace {

std::string Narrow(const std::wstring& s) { return std::string(s.begin(), s.end()); }

// The file system folder of the shell's number, as the browser's tree and list ask for it.
std::wstring ShellFolderPath(int csidl) {
  LPITEMIDLIST pidl = nullptr;
  if (FAILED(SHGetSpecialFolderLocation(nullptr, csidl, &pidl)) || !pidl) return L"";
  wchar_t path[MAX_PATH] = {};
  const bool ok = SHGetPathFromIDListW(pidl, path) && path[0];
  CoTaskMemFree(pidl);
  return ok ? path : L"";
}

TEST(TestWine, TheShellsUserFoldersAreNeitherTheHostsHomeNorAFolderInIt) {
  const auto home = HostHome::HomeFolders();
  if (home.empty()) GTEST_SKIP() << "not under Wine";
  const struct {
    const char* name;
    int csidl;
  } cases[] = {{"namespace root", CSIDL_DESKTOP}, {"Desktop", CSIDL_DESKTOPDIRECTORY}, {"Documents", CSIDL_PERSONAL},
               {"Pictures", CSIDL_MYPICTURES},    {"Music", CSIDL_MYMUSIC},              {"Videos", CSIDL_MYVIDEO}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::wstring path = ShellFolderPath(c.csidl);
    ASSERT_FALSE(path.empty());
    const ULONGLONG id = HostHome::FolderId(path);
    ASSERT_NE(id, 0u) << Narrow(path);
    for (const auto& [homePath, homeId] : home)
      EXPECT_NE(id, homeId) << Narrow(path) << " is the host's " << Narrow(homePath)
                            << ": the prefix links it (scripts/env.sh mv_wine_prefix makes it a folder)";
  }
}

}  // namespace
