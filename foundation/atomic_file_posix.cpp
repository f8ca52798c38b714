/*
 * Carries out the file and process primitives with POSIX calls. Descriptors travel as intptr_t,
 * and NativePath converts each path right before the call that uses it. When creating, writing,
 * flushing or renaming fails, the cause goes into a per-thread record that LastFailure returns;
 * Close, RemoveFile and the queries leave that record alone.
 */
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

namespace {

// Success does not clear it, so it means something only after a primitive has returned failure.
thread_local cWriteError g_failure;

WriteFailure KindOf(int code) {
  switch (code) {
    case EROFS: return WriteFailure::ReadOnlyDrive;
    case ENOSPC:
    case EDQUOT: return WriteFailure::DiskFull;
    case ENOENT:
    case ENOTDIR: return WriteFailure::FolderMissing;
    case EACCES:
    case EPERM: return WriteFailure::AccessDenied;
    case ETXTBSY:
    case EBUSY: return WriteFailure::InUse;
    default: return WriteFailure::Other;
  }
}

// Called right after the failing call, while errno is still its own.
void NoteFailure() { g_failure = {KindOf(errno), std::uint32_t(errno)}; }

}  // namespace

cWriteError LastFailure() { return g_failure; }

std::intptr_t CreateNew(const std::u16string& path, bool& taken) {
  // The process umask narrows 0666: with 022 the file gets 0644.
  const int fd =
      ::open(NativePath(path.c_str()).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) NoteFailure();
  taken = fd < 0 && (errno == EEXIST || errno == ELOOP);
  return fd < 0 ? kNoHandle : static_cast<std::intptr_t>(fd);
}

bool WriteAll(std::intptr_t handle, const void* data, std::size_t size) {
  const int fd = static_cast<int>(handle);
  const char* p = static_cast<const char*>(data);
  // write may take fewer bytes than asked, so the loop moves on by what was taken.
  while (size > 0) {
    const ssize_t done = ::write(fd, p, size);
    // Interrupted by a signal before any byte went out: the same bytes are tried again.
    if (done < 0 && errno == EINTR) continue;
    if (done < 0) NoteFailure();
    // A return of zero sets no errno, so the cause is supplied here.
    if (done == 0) g_failure = {WriteFailure::DiskFull, std::uint32_t(ENOSPC)};
    if (done <= 0) return false;
    p += done;
    size -= static_cast<std::size_t>(done);
  }
  return true;
}

bool FlushAndClose(std::intptr_t handle) {
  const int fd = static_cast<int>(handle);
  const bool synced = ::fsync(fd) == 0;
  if (!synced) NoteFailure();
  const bool closed = ::close(fd) == 0;
  // A failed fsync is the first cause and is not overwritten by a failing close.
  if (!closed && synced) NoteFailure();
  return synced && closed;
}

void Close(std::intptr_t handle) { ::close(static_cast<int>(handle)); }

void RemoveFile(const std::u16string& path) { ::unlink(NativePath(path.c_str()).c_str()); }

bool Rename(const std::u16string& from, const std::u16string& to) {
  if (std::rename(NativePath(from.c_str()).c_str(), NativePath(to.c_str()).c_str()) == 0) return true;
  NoteFailure();
  return false;
}

bool IsReadOnlyFile(const std::u16string& path) {
  struct stat st {};
  // 0222 holds the write bits of owner, group and others: 0444 counts as read-only, 0644 does not.
  return ::stat(NativePath(path.c_str()).c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0;
}

unsigned long ProcessId() { return static_cast<unsigned long>(::getpid()); }

bool ProcessAlive(unsigned long id) {
  // kill gives zero and negative ids a meaning for process groups, so an id that pid_t cannot hold
  // is refused before the cast.
  if (id == 0 || id > static_cast<unsigned long>(std::numeric_limits<pid_t>::max())) return false;
  // Signal 0 only checks that the process exists and delivers nothing.
  return ::kill(static_cast<pid_t>(id), 0) == 0 || errno == EPERM;
}

// A process's start is not asked here: every running process may be the writer.
bool ProcessStartedAfterWrite(unsigned long, const std::u16string&) { return false; }

bool SecondsSinceWritten(const std::u16string& path, std::uint64_t& seconds) {
  struct stat info;
  if (::lstat(NativePath(path.c_str()).c_str(), &info) != 0) return false;
  const std::time_t now = std::time(nullptr);
  // A write time in the future gives 0 instead of wrapping to a huge age.
  seconds = now > info.st_mtime ? static_cast<std::uint64_t>(now - info.st_mtime) : 0;
  return true;
}

}  // namespace Storage::Platform
