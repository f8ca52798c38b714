/*
 * Reads the program path of a process, directly or through a window it owns, and compares such
 * paths character by character.
 */
#include "app/process_image_win.h"

std::u16string ProcessImage(DWORD process) {
  if (!process) return {};
  HANDLE handle = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process);
  if (!handle) return {};
  wchar_t buffer[MAX_PATH + 1] = {};
  DWORD size = MAX_PATH;
  std::u16string path;
  // On success the call rewrites size from the buffer's capacity to the path's length without the
  // terminator, so just the path is copied. A path too long for the buffer fails and leaves the
  // result empty.
  if (QueryFullProcessImageNameW(handle, 0, buffer, &size)) path.assign(reinterpret_cast<char16_t*>(buffer), size);
  CloseHandle(handle);
  return path;
}

std::u16string ProcessImageOfWindow(HWND window) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  return ProcessImage(process);
}

bool SamePathFolded(const std::u16string& a, const std::u16string& b) {
  if (a.size() != b.size() || a.empty()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char16_t x = a[i], y = b[i];
    if (x >= u'A' && x <= u'Z') x = char16_t(x + 32);
    if (y >= u'A' && y <= u'Z') y = char16_t(y + 32);
    if (x == u'/') x = u'\\';
    if (y == u'/') y = u'\\';
    if (x != y) return false;
  }
  return true;
}
