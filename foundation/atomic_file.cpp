#include "foundation/atomic_file.h"

namespace Storage {

using Platform::kNoHandle;

cAtomicFile::~cAtomicFile() { Discard(); }

std::u16string cAtomicFile::TemporaryPath(std::u16string_view target) {
  std::u16string path(target);
  path += u'.';
  const std::string id = std::to_string(Platform::ProcessId());
  path.append(id.begin(), id.end());
  path += u".tmp";
  return path;
}

bool cAtomicFile::Open(const char16_t* target) {
  Discard();
  if (target == nullptr || *target == 0) return false;
  mTarget = target;
  mTemporary = TemporaryPath(mTarget);
  mFailed = false;
  mHandle = Platform::CreateForWriting(mTemporary);
  return mHandle != kNoHandle;
}

bool cAtomicFile::Write(const void* data, std::size_t size) {
  if (mHandle == kNoHandle || mFailed) return false;
  if (size != 0 && !Platform::WriteAll(mHandle, data, size)) mFailed = true;
  return !mFailed;
}

bool cAtomicFile::CloseHandleChecked() {
  const bool closed = Platform::FlushAndClose(mHandle);
  mHandle = kNoHandle;
  return closed;
}

bool cAtomicFile::Commit() {
  if (mHandle == kNoHandle) return false;
  const bool written = CloseHandleChecked() && !mFailed;
  if (!written || !Platform::Rename(mTemporary, mTarget)) {
    Platform::RemoveFile(mTemporary);
    mTemporary.clear();
    return false;
  }
  mTemporary.clear();
  return true;
}

void cAtomicFile::Discard() {
  if (mHandle != kNoHandle) {
    // The bytes are deleted next: forcing them to disk first would only cost time.
    Platform::Close(mHandle);
    mHandle = kNoHandle;
  }
  if (!mTemporary.empty()) {
    Platform::RemoveFile(mTemporary);
    mTemporary.clear();
  }
}

bool WriteFileAtomic(const char16_t* path, const void* data, std::size_t size) {
  cAtomicFile file;
  return file.Open(path) && file.Write(data, size) && file.Commit();
}

bool ReplaceFileWith(const char16_t* from, const char16_t* to) {
  if (from == nullptr || to == nullptr) return false;
  return Platform::Rename(from, to);
}

}  // namespace Storage
