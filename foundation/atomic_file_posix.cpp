#include <cerrno>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/atomic_file_platform.h"
#include "foundation/native_path.h"

namespace Storage::Platform {

std::intptr_t CreateNew(const std::u16string& path, bool& taken) {
  const int fd =
      ::open(NativePath(path.c_str()).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  taken = fd < 0 && (errno == EEXIST || errno == ELOOP);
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

bool IsReadOnlyFile(const std::u16string& path) {
  struct stat st {};
  return ::stat(NativePath(path.c_str()).c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0;
}

unsigned long ProcessId() { return static_cast<unsigned long>(::getpid()); }

bool ProcessAlive(unsigned long id) {
  if (id == 0 || id > static_cast<unsigned long>(std::numeric_limits<pid_t>::max())) return false;
  return ::kill(static_cast<pid_t>(id), 0) == 0 || errno == EPERM;
}

// A process's start is not asked here: every running process may be the writer.
bool ProcessStartedAfterWrite(unsigned long, const std::u16string&) { return false; }

bool SecondsSinceWritten(const std::u16string& path, std::uint64_t& seconds) {
  struct stat info;
  if (::lstat(NativePath(path.c_str()).c_str(), &info) != 0) return false;
  const std::time_t now = std::time(nullptr);
  seconds = now > info.st_mtime ? static_cast<std::uint64_t>(now - info.st_mtime) : 0;
  return true;
}

}  // namespace Storage::Platform
