#pragma once
// Saving a file so that a failure never leaves it half written: the bytes go to a
// temporary file in the target's folder, and only when every write, the flush and
// the close succeeded does the temporary file replace the target.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/atomic_file_platform.h"

namespace Storage {

class cAtomicFile {
public:
  cAtomicFile() = default;
  cAtomicFile(const cAtomicFile&) = delete;
  cAtomicFile& operator=(const cAtomicFile&) = delete;
  // An uncommitted file is discarded: the target stays as it was.
  ~cAtomicFile();

  // Creates the temporary file beside the target. False when it cannot be created.
  bool Open(const char16_t* target);
  // Appends bytes. A failure is remembered: Commit then fails too.
  bool Write(const void* data, std::size_t size);
  // Flushes and closes the temporary file and moves it over the target.
  bool Commit();
  // Closes and deletes the temporary file; the target is untouched.
  void Discard();

  // The temporary file used for a target: "<target>.<process id>.tmp".
  static std::u16string TemporaryPath(std::u16string_view target);

private:
  bool CloseHandleChecked();

  std::u16string mTarget;
  std::u16string mTemporary;
  std::intptr_t mHandle = Platform::kNoHandle;
  bool mFailed = false;
};

// Writes the bytes to path through a cAtomicFile.
bool WriteFileAtomic(const char16_t* path, const void* data, std::size_t size);

// Renames from over to, replacing an existing file (MoveFileExW / rename).
bool ReplaceFileWith(const char16_t* from, const char16_t* to);

}  // namespace Storage
