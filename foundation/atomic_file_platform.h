#pragma once
// Operating-system primitives behind cAtomicFile (atomic_file_win.cpp / _posix.cpp).
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/write_error.h"

namespace Storage::Platform {

constexpr std::intptr_t kNoHandle = -1;

// Why the last primitive below that failed on this thread failed, from the system's
// error code at the failure (later calls may change the system's own).
cWriteError LastFailure();

// Creates a new file for writing, never opening one that exists and never following a
// link at the name. kNoHandle on failure; taken is set when the name was in use.
std::intptr_t CreateNew(const std::u16string& path, bool& taken);
bool WriteAll(std::intptr_t handle, const void* data, std::size_t size);
bool FlushAndClose(std::intptr_t handle);  // closes even when the flush fails
void Close(std::intptr_t handle);
void RemoveFile(const std::u16string& path);
bool Rename(const std::u16string& from, const std::u16string& to);
// A file (not a folder) that exists and is marked read-only.
bool IsReadOnlyFile(const std::u16string& path);
unsigned long ProcessId();
// Whether a process with this id runs on this machine (one that exists but may not be
// inspected counts as running).
bool ProcessAlive(unsigned long id);
// Whether the process that now has this id started well after the file was last
// written, so it cannot be the one that wrote it (an id is used again once its process
// ended). False when either time is unknown.
bool ProcessStartedAfterWrite(unsigned long id, const std::u16string& path);
// Seconds since the entry itself (a link, not what it points to) was last written.
bool SecondsSinceWritten(const std::u16string& path, std::uint64_t& seconds);

}  // namespace Storage::Platform
