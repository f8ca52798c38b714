#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "foundation/atomic_file_platform.h"
#include "foundation/native_path.h"

namespace Storage::Platform {

std::intptr_t CreateForWriting(const std::u16string& path) {
  const int fd = ::open(NativePath(path.c_str()).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  return fd < 0 ? kNoHandle : static_cast<std::intptr_t>(fd);
}

bool WriteAll(std::intptr_t handle, const void* data, std::size_t size) {
  const int fd = static_cast<int>(handle);
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t done = ::write(fd, p, size);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return false;
    p += done;
    size -= static_cast<std::size_t>(done);
  }
  return true;
}

bool FlushAndClose(std::intptr_t handle) {
  const int fd = static_cast<int>(handle);
  const bool synced = ::fsync(fd) == 0;
  const bool closed = ::close(fd) == 0;
  return synced && closed;
}

void Close(std::intptr_t handle) { ::close(static_cast<int>(handle)); }

void RemoveFile(const std::u16string& path) { ::unlink(NativePath(path.c_str()).c_str()); }

bool Rename(const std::u16string& from, const std::u16string& to) {
  return std::rename(NativePath(from.c_str()).c_str(), NativePath(to.c_str()).c_str()) == 0;
}

unsigned long ProcessId() { return static_cast<unsigned long>(::getpid()); }

}  // namespace Storage::Platform
