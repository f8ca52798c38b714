/*
 * Finds a user folder through the shell or, in the test build, for some folders beside the program
 * file. UserShellFolder writes to out only on success.
 */
#include <windows.h>
#include <shlobj.h>

#include <string>

#include "app/user_folders.h"

namespace {

#ifdef MV_TEST_HOOK
// The test build's stand-in for the user's folder, or null for a folder it leaves to the shell.
const wchar_t* TestHomeName(int csidl) {
  switch (csidl) {
    case CSIDL_DESKTOP: case CSIDL_DESKTOPDIRECTORY: return L"Desktop";
    case CSIDL_PERSONAL: return L"Documents";
    case CSIDL_MYPICTURES: return L"Pictures";
    default: return nullptr;
  }
}

bool TestHomeFolder(const wchar_t* name, Container::cWideString& out) {
  wchar_t program[MAX_PATH] = {};
  // A result equal to the buffer size means the path was cut off.
  const DWORD length = GetModuleFileNameW(nullptr, program, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return false;
  std::wstring folder(program, length);
  folder.resize(folder.find_last_of(L'\\') + 1);
  folder += L"TestHome";
  // The result is ignored because an existing folder also fails here; the attribute check below
  // decides.
  CreateDirectoryW(folder.c_str(), nullptr);
  folder += L'\\';
  folder += name;
  CreateDirectoryW(folder.c_str(), nullptr);
  const DWORD attributes = GetFileAttributesW(folder.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
  out.Assign(reinterpret_cast<const char16_t*>(folder.c_str()));
  return true;
}
#endif

}  // namespace

bool UserShellFolder(int csidl, Container::cWideString& out) {
#ifdef MV_TEST_HOOK
  // A failure here is final and doesn't fall back to the shell.
  if (const wchar_t* name = TestHomeName(csidl)) return TestHomeFolder(name, out);
#endif
  wchar_t buffer[MAX_PATH] = {};
  // A success code with an empty path also counts as no folder.
  if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, buffer)) || !buffer[0]) return false;
  out.Assign(reinterpret_cast<const char16_t*>(buffer));
  return true;
}
