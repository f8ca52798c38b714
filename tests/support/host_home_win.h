#pragma once
// The host's home as the tests' Wine sees it, and the two recycle bins: Wine links the
// user's folders into the home and recycles into its trash unless the tests' prefix and
// environment give them folders of their own (scripts/env.sh, tests/CMakeLists.txt).
#include <windows.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace HostHome {

inline std::wstring Variable(const wchar_t* name) {
  wchar_t value[MAX_PATH] = {};
  const DWORD length = GetEnvironmentVariableW(name, value, MAX_PATH);
  return length && length < MAX_PATH ? std::wstring(value, length) : std::wstring();
}

// The host's home ("Z:\home\user"), empty when not under Wine.
inline std::wstring Home() {
  std::wstring home = Variable(L"WINEHOMEDIR");
  if (home.rfind(L"\\??\\", 0) == 0) home.erase(0, 4);
  return home;
}

// The Windows path of a Unix one, empty when not under Wine.
inline std::wstring FromUnix(const std::wstring& unixPath) {
  using cConvert = WCHAR*(CDECL*)(LPCSTR);
  const auto convert = reinterpret_cast<cConvert>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_dos_file_name")));
  if (!convert || unixPath.empty()) return L"";
  const std::string narrow(unixPath.begin(), unixPath.end());
  WCHAR* dos = convert(narrow.c_str());
  if (!dos) return L"";
  std::wstring out(dos);
  HeapFree(GetProcessHeap(), 0, dos);
  return out;
}

// The files of the host's trash and of the tests' own (XDG_DATA_HOME's); the tests' is
// empty when XDG_DATA_HOME is not set.
inline std::wstring HostTrash() { return Home().empty() ? L"" : Home() + L"\\.local\\share\\Trash\\files"; }
inline std::wstring TestTrash() {
  const std::wstring data = FromUnix(Variable(L"XDG_DATA_HOME"));
  return data.empty() ? L"" : data + L"\\Trash\\files";
}

// The names in a folder, sorted; none for a missing folder.
inline std::vector<std::wstring> Names(const std::wstring& folder) {
  std::vector<std::wstring> names;
  if (folder.empty()) return names;
  WIN32_FIND_DATAW found;
  HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring name = found.cFileName;
    if (name != L"." && name != L"..") names.push_back(name);
  } while (FindNextFileW(find, &found));
  FindClose(find);
  std::sort(names.begin(), names.end());
  return names;
}

// The names of `after` that `before` lacks.
inline std::vector<std::wstring> Added(const std::vector<std::wstring>& before,
                                       const std::vector<std::wstring>& after) {
  std::vector<std::wstring> added;
  std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(added));
  return added;
}

// What the two recycle bins hold before a recycle, to tell afterwards where a file went.
struct cTrashes {
  std::vector<std::wstring> host = Names(HostTrash()), test = Names(TestTrash());
  // The entries the tests' bin gained that are named after `name` (Wine adds a suffix to a
  // name the bin holds already).
  std::size_t AddedToTests(const std::wstring& name) const {
    const std::vector<std::wstring> added = Added(test, Names(TestTrash()));
    return std::size_t(std::count_if(added.begin(), added.end(),
                                      [&](const std::wstring& entry) { return entry.rfind(name, 0) == 0; }));
  }
};

// The file system's number of a folder (links followed), 0 when it cannot be opened.
inline ULONGLONG FolderId(const std::wstring& path) {
  HANDLE handle = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return 0;
  BY_HANDLE_FILE_INFORMATION info = {};
  const bool got = GetFileInformationByHandle(handle, &info);
  CloseHandle(handle);
  return got ? (ULONGLONG(info.nFileIndexHigh) << 32) | info.nFileIndexLow : 0;
}

// The host's home and the folders directly in it (where Wine links the user's Desktop,
// Documents and the rest: the home itself, or its XDG folders), with their numbers.
inline std::vector<std::pair<std::wstring, ULONGLONG>> HomeFolders() {
  std::vector<std::pair<std::wstring, ULONGLONG>> folders;
  const std::wstring home = Home();
  if (home.empty()) return folders;
  folders.emplace_back(home, FolderId(home));
  for (const std::wstring& name : Names(home)) {
    const std::wstring path = home + L"\\" + name;
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
      folders.emplace_back(path, FolderId(path));
  }
  return folders;
}

}  // namespace HostHome
