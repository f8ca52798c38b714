#include <windows.h>

#include "foundation/atomic_file_platform.h"

namespace Storage::Platform {

static const wchar_t* W(const std::u16string& s) {
  return reinterpret_cast<const wchar_t*>(s.c_str());
}

std::intptr_t CreateForWriting(const std::u16string& path) {
  HANDLE h = CreateFileW(W(path), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  return h == INVALID_HANDLE_VALUE ? kNoHandle : reinterpret_cast<std::intptr_t>(h);
}

bool WriteAll(std::intptr_t handle, const void* data, std::size_t size) {
  HANDLE h = reinterpret_cast<HANDLE>(handle);
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const DWORD chunk = size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size);
    DWORD done = 0;
    if (!WriteFile(h, p, chunk, &done, nullptr) || done == 0) return false;
    p += done;
    size -= done;
  }
  return true;
}

bool FlushAndClose(std::intptr_t handle) {
  HANDLE h = reinterpret_cast<HANDLE>(handle);
  const bool flushed = FlushFileBuffers(h) != 0;
  const bool closed = CloseHandle(h) != 0;
  return flushed && closed;
}

void RemoveFile(const std::u16string& path) { DeleteFileW(W(path)); }

bool Rename(const std::u16string& from, const std::u16string& to) {
  return MoveFileExW(W(from), W(to), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

unsigned long ProcessId() { return GetCurrentProcessId(); }

}  // namespace Storage::Platform
