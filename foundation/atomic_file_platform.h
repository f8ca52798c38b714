#pragma once
// Operating-system primitives behind cAtomicFile (atomic_file_win.cpp / _posix.cpp).
#include <cstddef>
#include <cstdint>
#include <string>

namespace Storage::Platform {

constexpr std::intptr_t kNoHandle = -1;

std::intptr_t CreateForWriting(const std::u16string& path);  // kNoHandle on failure
bool WriteAll(std::intptr_t handle, const void* data, std::size_t size);
bool FlushAndClose(std::intptr_t handle);  // closes even when the flush fails
void Close(std::intptr_t handle);
void RemoveFile(const std::u16string& path);
bool Rename(const std::u16string& from, const std::u16string& to);
unsigned long ProcessId();

}  // namespace Storage::Platform
