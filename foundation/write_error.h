#pragma once
// Why a write failed, as the system told it: what a failed save says to the user.
#include <cstdint>

namespace Storage {

// Why a write failed, as the system told it.
enum class WriteFailure {
  None,           // nothing failed, or the failure was not the system's (no writer, no memory)
  ReadOnlyFile,   // the target is marked read-only
  ReadOnlyDrive,  // the drive or medium takes no writes
  DiskFull,       // no space left (or the user's quota is used up)
  FolderMissing,  // the folder (or drive) of the path is not there
  AccessDenied,   // the system refused the file or its folder
  InUse,          // another program holds the file
  Other,          // another system error; its code says which
};

struct cWriteError {
  WriteFailure kind = WriteFailure::None;
  std::uint32_t systemCode = 0;  // GetLastError's or errno's value; 0 for a read-only file
};

}  // namespace Storage
