#include <windows.h>

#include "foundation/atomic_file_platform.h"
#include "foundation/utf.h"

namespace Storage::Platform {

std::intptr_t CreateForWriting(const std::u16string& path) {
  HANDLE h = CreateFileW(AsWchar(path.c_str()), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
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

void Close(std::intptr_t handle) { CloseHandle(reinterpret_cast<HANDLE>(handle)); }

void RemoveFile(const std::u16string& path) { DeleteFileW(AsWchar(path.c_str())); }

bool Rename(const std::u16string& from, const std::u16string& to) {
  return MoveFileExW(AsWchar(from.c_str()), AsWchar(to.c_str()),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

unsigned long ProcessId() { return GetCurrentProcessId(); }

}  // namespace Storage::Platform
