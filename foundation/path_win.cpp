/*
 * Carries out the folder, file-fact, number-format and search operations through Win32 calls. A
 * search keeps one handle and one find record in State: StartSearch opens the handle and receives
 * the first entry with it, FindNext refills the record, and the getters read from it. Close
 * releases the handle before State is dropped.
 */
#include <windows.h>

#include "foundation/path.h"
#include "foundation/utf.h"

using Container::cWideString;

void MakeOneDirectory(const char16_t* path) { CreateDirectoryW(AsWchar(path), nullptr); }

namespace {

// Widening high before the shift keeps its bits: high 1 and low 0 give 4294967296.
std::uint64_t Join(DWORD high, DWORD low) { return (std::uint64_t(high) << 32) | low; }
std::uint64_t Join(const FILETIME& t) { return Join(t.dwHighDateTime, t.dwLowDateTime); }

}  // namespace

bool DeleteTree(const cWideString& folder) {
  const DWORD self = GetFileAttributesW(AsWchar(folder.c_str()));
  if (self != INVALID_FILE_ATTRIBUTES && (self & FILE_ATTRIBUTE_REPARSE_POINT)) {
    // A junction or link to a folder: remove the link, leave what it points to.
    return RemoveDirectoryW(AsWchar(folder.c_str())) != 0;
  }
  const cWideString pattern = folder.Concat(u"\\*.*");
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW(AsWchar(pattern.c_str()), &data);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const char16_t* name = AsChar16(data.cFileName);
      // In a do-while loop, continue jumps to the condition, so FindNextFileW still moves on.
      // Without this test the recursion would enter the folder itself and its parent.
      if ((name[0] == u'.' && name[1] == 0) || (name[0] == u'.' && name[1] == u'.' && name[2] == 0)) continue;
      const cWideString child = folder.Concat(u"\\").Concat(name);
      if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
          !(data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        // The results for children are ignored; anything left behind makes the final
        // RemoveDirectoryW fail.
        DeleteTree(child);
      } else if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        // A link to a folder carries the directory attribute, so it needs RemoveDirectoryW;
        // DeleteFileW would refuse it.
        RemoveDirectoryW(AsWchar(child.c_str()));
      } else {
        DeleteFileW(AsWchar(child.c_str()));
      }
    } while (FindNextFileW(find, &data));
    // An open search handle holds the folder, so it must be closed before the folder is removed.
    FindClose(find);
  }
  return RemoveDirectoryW(AsWchar(folder.c_str())) != 0;
}

bool FileExists(const char16_t* path) {
  if (!path) return false;
  // Without FILE_FLAG_BACKUP_SEMANTICS this call fails for folders, which keeps them out. Full
  // sharing lets it succeed on files that others have open, as long as they share reading.
  HANDLE file = CreateFileW(AsWchar(path), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

bool QueryFileInfo(const char16_t* path, FileInfo& info) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(AsWchar(path), GetFileExInfoStandard, &data)) return false;
  info.creationTime = Join(data.ftCreationTime);
  info.lastWriteTime = Join(data.ftLastWriteTime);
  info.lastAccessTime = Join(data.ftLastAccessTime);
  info.size = Join(data.nFileSizeHigh, data.nFileSizeLow);
  info.attributes = data.dwFileAttributes & 0x7F;
  return true;
}

bool FormatNumberForLocale(const char16_t* number, cWideString& text, cWideString& decimalSeparator) {
  if (!number) return false;
  wchar_t formatted[255];
  if (GetNumberFormatW(LOCALE_USER_DEFAULT, LOCALE_NOUSEROVERRIDE, AsWchar(number), nullptr, formatted, 255) <= 0)
    return false;
  wchar_t separator[10];
  if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, 10) <= 0) return false;
  // Both outputs are assigned after both calls have succeeded, so a failure leaves them unchanged.
  text = AsChar16(formatted);
  decimalSeparator = AsChar16(separator);
  return true;
}

namespace Storage {

struct cFileFind::State {
  HANDLE handle = INVALID_HANDLE_VALUE;
  WIN32_FIND_DATAW data{};
};

cFileFind::cFileFind() = default;

cFileFind::~cFileFind() { Close(); }

void cFileFind::Close() {
  // State does not close its handle, so this must come before the reset.
  if (m_state && m_state->handle != INVALID_HANDLE_VALUE) FindClose(m_state->handle);
  m_state.reset();
}

bool cFileFind::IsOpen() const { return m_state && m_state->handle != INVALID_HANDLE_VALUE; }

bool cFileFind::StartSearch(const char16_t* pattern) {
  auto state = std::make_unique<State>();
  state->handle = FindFirstFileW(AsWchar(pattern), &state->data);
  // The new state is dropped here, and m_state stays null because FindFirst has already called
  // Close.
  if (state->handle == INVALID_HANDLE_VALUE) return false;
  m_state = std::move(state);
  return true;
}

bool cFileFind::FindNext() { return IsOpen() && FindNextFileW(m_state->handle, &m_state->data); }

cWideString cFileFind::GetFileName() const { return m_state ? cWideString(AsChar16(m_state->data.cFileName)) : cWideString(); }

// Not masked with 0x7F as in QueryFileInfo, so the reparse-point bit reaches the caller.
std::uint32_t cFileFind::GetAttributes() const { return m_state ? m_state->data.dwFileAttributes : 0; }

std::uint64_t cFileFind::GetSize() const {
  return m_state ? Join(m_state->data.nFileSizeHigh, m_state->data.nFileSizeLow) : 0;
}

}  // namespace Storage
