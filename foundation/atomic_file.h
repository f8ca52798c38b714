#pragma once
// Saving a file so that a failure never leaves it half written: the bytes go to a
// temporary file in the target's folder, and only when every write, the flush and
// the close succeeded does the temporary file replace the target.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/atomic_file_platform.h"
#include "foundation/write_error.h"

namespace Storage {

// The first failure of a cAtomicFile on this thread since ClearLastWriteError: a save
// that failed reads it afterwards to tell the user why. Kind None when no file failed.
cWriteError LastWriteError();
void ClearLastWriteError();

class cAtomicFile {
public:
  cAtomicFile() = default;
  cAtomicFile(const cAtomicFile&) = delete;
  cAtomicFile& operator=(const cAtomicFile&) = delete;
  // An uncommitted file is discarded: the target stays as it was.
  ~cAtomicFile();

  // Creates the temporary file beside the target. False when it cannot be created or
  // the target is a read-only file.
  bool Open(const char16_t* target);
  // Appends bytes. A failure is remembered: Commit then fails too.
  bool Write(const void* data, std::size_t size);
  // Flushes and closes the temporary file and moves it over the target.
  bool Commit();
  // Closes and deletes the temporary file; the target is untouched.
  void Discard();

  // A temporary file name for a target: "<target>.~mvsave-<process id>-<sequence>-<check>.tmp",
  // the sequence and the check in eight lower-case hex digits, the check a hash of the
  // target's file name, the id and the sequence. Each Open takes the next sequence
  // number of the process (the first one differs from start to start) and creates the
  // file exclusively, moving on to the next number while a name is taken, so two saves
  // of one target never share a file and a planted link is never followed.
  static std::u16string TemporaryPath(std::u16string_view target, std::uint32_t sequence);
  // The name the process with that id gives its temporary file.
  static std::u16string TemporaryPath(std::u16string_view target, unsigned long processId, std::uint32_t sequence);
  // The temporary file of an open file; empty when none is open.
  const std::u16string& GetTemporaryPath() const { return mTemporary; }

  // Removes the temporary files of the target that a killed process left behind:
  // names of the form above only, whose check fits, not this process's, of a process
  // that no longer runs, or not written for kAbandonedSeconds whatever their process.
  // Any other name is somebody else's file and stays, whatever it looks like. Open
  // calls it.
  static void RemoveStaleTemporaries(std::u16string_view target);
  static constexpr std::uint64_t kAbandonedSeconds = 7 * 24 * 60 * 60;
  // The same for every target in the folder, of a process that no longer runs (or
  // whose id now names a process started after the file was last written): a save
  // killed in the folder is cleaned up at the next save there (Open calls it) or when
  // the program starts. Nothing else in the folder is touched.
  static void RemoveStaleTemporariesIn(std::u16string_view folder);

private:
  bool CloseHandleChecked();

  std::u16string mTarget;
  std::u16string mTemporary;
  std::intptr_t mHandle = Platform::kNoHandle;
  bool mFailed = false;
};

// Writes the bytes to path through a cAtomicFile.
bool WriteFileAtomic(const char16_t* path, const void* data, std::size_t size);

// Whether the path names a file marked read-only. A cAtomicFile never replaces one
// (Windows refuses to, and Wine would not): the user marked it to be kept.
bool IsReadOnlyFile(const char16_t* path);

// Renames from over to, replacing an existing file (MoveFileExW / rename).
bool ReplaceFileWith(const char16_t* from, const char16_t* to);

}  // namespace Storage
