/*
 * Carries out the file and process primitives with Win32 calls. Handles travel as intptr_t, with
 * INVALID_HANDLE_VALUE turned into kNoHandle at creation. When creating, writing, flushing or
 * renaming fails, the system's code and its kind go into a per-thread record that LastFailure
 * returns. The process and time queries report through their return values alone and leave that
 * record as it was.
 */
#include <windows.h>

#include "foundation/atomic_file_platform.h"
#include "foundation/utf.h"

namespace Storage::Platform {

namespace {

thread_local cWriteError g_failure;

// The user's disk quota is used up (not named by every SDK's headers).
constexpr DWORD kDiskQuotaExceeded = 1295;

WriteFailure KindOf(DWORD code) {
  switch (code) {
    case ERROR_WRITE_PROTECT:
      return WriteFailure::ReadOnlyDrive;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case kDiskQuotaExceeded:
      return WriteFailure::DiskFull;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_FILE_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_NOT_READY:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
      return WriteFailure::FolderMissing;
    case ERROR_ACCESS_DENIED:
      return WriteFailure::AccessDenied;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
      return WriteFailure::InUse;
    default:
      return WriteFailure::Other;
  }
}

// Called right after the failing call, while the system's code is still its own.
void NoteFailure() {
  const DWORD code = GetLastError();
  g_failure = {KindOf(code), std::uint32_t(code)};
}

}  // namespace

cWriteError LastFailure() { return g_failure; }

std::intptr_t CreateNew(const std::u16string& path, bool& taken) {
  // CREATE_NEW fails on any existing name, a link included, so nothing is followed.
  HANDLE h = CreateFileW(AsWchar(path.c_str()), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  // Read once, straight after the call, because both the record and the taken flag depend on it.
  // ERROR_SUCCESS keeps taken false when the file was created.
  const DWORD error = h == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
  if (h == INVALID_HANDLE_VALUE) g_failure = {KindOf(error), std::uint32_t(error)};
  // Windows also answers access denied for a name whose deletion is still pending, so that counts
  // as taken. A folder that refuses new files gives the same code, so taken does not prove that
  // the name exists.
  taken = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS || error == ERROR_ACCESS_DENIED;
  return h == INVALID_HANDLE_VALUE ? kNoHandle : reinterpret_cast<std::intptr_t>(h);
}

bool WriteAll(std::intptr_t handle, const void* data, std::size_t size) {
  HANDLE h = reinterpret_cast<HANDLE>(handle);
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    // WriteFile counts in 32 bits while size may be wider, so at most 1 GiB goes out per call: 2.5
    // GiB is written as 1, 1 and 0.5.
    const DWORD chunk = size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size);
    DWORD done = 0;
    if (!WriteFile(h, p, chunk, &done, nullptr)) {
      NoteFailure();
      return false;
    }
    // A successful call that wrote nothing would repeat forever, and it leaves no error code to
    // record.
    if (done == 0) {
      g_failure = {WriteFailure::DiskFull, ERROR_DISK_FULL};
      return false;
    }
    p += done;
    size -= done;
  }
  return true;
}

bool FlushAndClose(std::intptr_t handle) {
  HANDLE h = reinterpret_cast<HANDLE>(handle);
  const bool flushed = FlushFileBuffers(h) != 0;
  if (!flushed) NoteFailure();
  const bool closed = CloseHandle(h) != 0;
  // Only the first failure is kept: a failing close does not replace the cause of a failed flush.
  if (!closed && flushed) NoteFailure();
  return flushed && closed;
}

void Close(std::intptr_t handle) { CloseHandle(reinterpret_cast<HANDLE>(handle)); }

void RemoveFile(const std::u16string& path) { DeleteFileW(AsWchar(path.c_str())); }

bool Rename(const std::u16string& from, const std::u16string& to) {
  // Write-through makes the call return only once the move has reached the disk. Copying is not
  // allowed here, so a move to another volume fails rather than turning into a copy that could
  // stop halfway.
  if (MoveFileExW(AsWchar(from.c_str()), AsWchar(to.c_str()), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return true;
  NoteFailure();
  return false;
}

bool IsReadOnlyFile(const std::u16string& path) {
  const DWORD attributes = GetFileAttributesW(AsWchar(path.c_str()));
  // INVALID_FILE_ATTRIBUTES has every bit set, so it is ruled out before single bits are tested.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) &&
         !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

unsigned long ProcessId() { return GetCurrentProcessId(); }

bool ProcessAlive(unsigned long id) {
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(id));
  if (process == nullptr) return GetLastError() == ERROR_ACCESS_DENIED;
  DWORD code = 0;
  // An ended process can still be opened while somebody holds a handle to it, so the exit code
  // decides.
  const bool running = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
  CloseHandle(process);
  return running;
}

bool ProcessStartedAfterWrite(unsigned long id, const std::u16string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(AsWchar(path.c_str()), GetFileExInfoStandard, &data)) return false;
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(id));
  if (process == nullptr) return false;
  FILETIME created, exited, kernel, user;
  const bool known = GetProcessTimes(process, &created, &exited, &kernel, &user) != 0;
  CloseHandle(process);
  if (!known) return false;
  // A FILETIME is a count of 100-nanosecond ticks split into two 32-bit halves.
  auto ticks = [](const FILETIME& t) { return (std::uint64_t{t.dwHighDateTime} << 32) | t.dwLowDateTime; };
  // Two seconds apart at least, for clocks and file times of coarse steps.
  constexpr std::uint64_t kMargin = 2 * 10000000ull;
  // For a file written at 12:00:00, a process created at 12:00:02 exactly does not count as later;
  // one created at 12:00:03 does.
  return ticks(created) > ticks(data.ftLastWriteTime) + kMargin;
}

bool SecondsSinceWritten(const std::u16string& path, std::uint64_t& seconds) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(AsWchar(path.c_str()), GetFileExInfoStandard, &data)) return false;
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  auto ticks = [](const FILETIME& t) { return (std::uint64_t{t.dwHighDateTime} << 32) | t.dwLowDateTime; };
  const std::uint64_t written = ticks(data.ftLastWriteTime), current = ticks(now);
  // Ten million ticks make a second, and the division rounds down: 25,000,000 ticks give 2. A
  // write time in the future gives 0.
  seconds = current > written ? (current - written) / 10000000 : 0;
  return true;
}

}  // namespace Storage::Platform
