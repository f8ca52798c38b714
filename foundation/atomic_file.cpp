#include "foundation/atomic_file.h"

#include <atomic>

#include "foundation/path.h"

namespace Storage {

using Platform::kNoHandle;

cAtomicFile::~cAtomicFile() { Discard(); }

namespace {

// Next sequence number of a temporary name in this process.
std::atomic<std::uint32_t> g_nextSequence{0};
// Names tried before Open gives up: only names someone else holds are skipped.
constexpr int kNameAttempts = 64;

thread_local cWriteError g_lastWrite;

// The first failure counts: what a later clean-up does after it says nothing of why.
void NoteWriteFailure(cWriteError error) {
  if (g_lastWrite.kind == WriteFailure::None) g_lastWrite = error;
}
void NoteWriteFailure() { NoteWriteFailure(Platform::LastFailure()); }

bool AllDigits(std::u16string_view text) {
  if (text.empty() || text.size() > 10) return false;
  for (char16_t c : text)
    if (c < u'0' || c > u'9') return false;
  return true;
}

// The process id in the name of one of our temporary files for the target's file name.
bool ParseTemporaryName(std::u16string_view name, std::u16string_view targetName, unsigned long& id) {
  constexpr std::u16string_view kSuffix = u".tmp";
  if (name.size() <= targetName.size() + 1 + kSuffix.size()) return false;
  if (name.substr(0, targetName.size()) != targetName || name[targetName.size()] != u'.') return false;
  if (name.substr(name.size() - kSuffix.size()) != kSuffix) return false;
  std::u16string_view middle = name.substr(targetName.size() + 1, name.size() - targetName.size() - 1 - kSuffix.size());
  const std::size_t dot = middle.find(u'.');
  const std::u16string_view idText = middle.substr(0, dot);
  if (!AllDigits(idText)) return false;
  if (dot != std::u16string_view::npos && !AllDigits(middle.substr(dot + 1))) return false;
  std::uint64_t value = 0;
  for (char16_t c : idText) value = value * 10 + static_cast<unsigned>(c - u'0');
  if (value > 0xFFFFFFFFu) return false;
  id = static_cast<unsigned long>(value);
  return true;
}

}  // namespace

cWriteError LastWriteError() { return g_lastWrite; }
void ClearLastWriteError() { g_lastWrite = cWriteError{}; }

std::u16string cAtomicFile::TemporaryPath(std::u16string_view target, std::uint32_t sequence) {
  std::u16string path(target);
  const std::string middle = "." + std::to_string(Platform::ProcessId()) + "." + std::to_string(sequence) + ".tmp";
  path.append(middle.begin(), middle.end());
  return path;
}

void cAtomicFile::RemoveStaleTemporaries(std::u16string_view target) {
  const std::u16string targetPath(target);
  const Container::cWideString targetName = PathGetFileName(targetPath.c_str());
  if (targetName.IsEmpty()) return;
  const std::u16string pattern = targetPath + u".*.tmp";
  cFileFind find;
  if (!find.FindFirst(pattern.c_str())) return;
  const unsigned long self = Platform::ProcessId();
  do {
    unsigned long id = 0;
    if (find.IsDots() || find.IsDirectory()) continue;
    if (!ParseTemporaryName(find.GetFileName().View(), targetName.View(), id) || id == self) continue;
    const std::u16string path(find.GetFilePath().View());
    std::uint64_t age = 0;
    if (!Platform::SecondsSinceWritten(path, age)) continue;
    // A process that has ended writes nothing more: its file was a save cut off.
    if (!Platform::ProcessAlive(id) || age >= kAbandonedSeconds) Platform::RemoveFile(path);
  } while (find.FindNext());
}

void cAtomicFile::RemoveStaleTemporariesIn(std::u16string_view folder) {
  if (folder.empty()) return;
  std::u16string pattern(folder);
  if (!IsPathSeparator(pattern.back())) pattern += pattern.find(u'\\') != std::u16string::npos ? u'\\' : u'/';
  pattern += u"*.tmp";
  cFileFind find;
  if (!find.FindFirst(pattern.c_str())) return;
  const unsigned long self = Platform::ProcessId();
  do {
    if (find.IsDots() || find.IsDirectory()) continue;
    // Only "<target>.<process id>.<sequence>.tmp" with a target that has an extension
    // of its own, as every file the program saves has: anything else is not ours.
    const Container::cWideString found = find.GetFileName();
    const std::u16string_view name = found.View();
    constexpr std::u16string_view kSuffix = u".tmp";
    if (name.size() <= kSuffix.size() || name.substr(name.size() - kSuffix.size()) != kSuffix) continue;
    const std::u16string_view stem = name.substr(0, name.size() - kSuffix.size());
    const std::size_t sequenceDot = stem.rfind(u'.');
    if (sequenceDot == std::u16string_view::npos || sequenceDot == 0) continue;
    const std::size_t idDot = stem.rfind(u'.', sequenceDot - 1);
    if (idDot == std::u16string_view::npos || idDot == 0) continue;
    const std::u16string_view target = stem.substr(0, idDot);
    const std::size_t extensionDot = target.rfind(u'.');
    if (extensionDot == std::u16string_view::npos || extensionDot == 0 || extensionDot + 1 == target.size()) continue;
    unsigned long id = 0;
    if (!AllDigits(stem.substr(sequenceDot + 1)) || !ParseTemporaryName(name, target, id)) continue;
    // The id may have gone to a process started since (this one, too, after a restart
    // of the system or of Wine's server): one that started after the file's last write
    // cannot have written it.
    const std::u16string path(find.GetFilePath().View());
    const bool writerMayRun = id == self || Platform::ProcessAlive(id);
    if (!writerMayRun || Platform::ProcessStartedAfterWrite(id, path)) Platform::RemoveFile(path);
  } while (find.FindNext());
}

bool cAtomicFile::Open(const char16_t* target) {
  Discard();
  if (target == nullptr || *target == 0) return false;
  if (Platform::IsReadOnlyFile(target)) {
    NoteWriteFailure({WriteFailure::ReadOnlyFile, 0});
    return false;
  }
  mTarget = target;
  mFailed = false;
  RemoveStaleTemporaries(mTarget);
  RemoveStaleTemporariesIn(PathGetDirectory(mTarget.c_str()).View());
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::u16string path = TemporaryPath(mTarget, g_nextSequence.fetch_add(1));
    bool taken = false;
    mHandle = Platform::CreateNew(path, taken);
    if (mHandle != kNoHandle) {
      mTemporary = std::move(path);  // ours from here on: Discard may remove it
      return true;
    }
    if (!taken) {
      NoteWriteFailure();
      return false;
    }
  }
  NoteWriteFailure();
  return false;
}

bool cAtomicFile::Write(const void* data, std::size_t size) {
  if (mHandle == kNoHandle || mFailed) return false;
  if (size != 0 && !Platform::WriteAll(mHandle, data, size)) {
    mFailed = true;
    NoteWriteFailure();
  }
  return !mFailed;
}

bool cAtomicFile::CloseHandleChecked() {
  const bool closed = Platform::FlushAndClose(mHandle);
  mHandle = kNoHandle;
  return closed;
}

bool cAtomicFile::Commit() {
  if (mHandle == kNoHandle) return false;
  const bool closed = CloseHandleChecked();
  if (!closed) NoteWriteFailure();
  const bool written = closed && !mFailed;
  const bool readOnly = written && Platform::IsReadOnlyFile(mTarget);
  if (readOnly) NoteWriteFailure({WriteFailure::ReadOnlyFile, 0});
  if (!written || readOnly || !Platform::Rename(mTemporary, mTarget)) {
    if (written && !readOnly) NoteWriteFailure();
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

bool IsReadOnlyFile(const char16_t* path) { return path != nullptr && *path != 0 && Platform::IsReadOnlyFile(path); }

bool ReplaceFileWith(const char16_t* from, const char16_t* to) {
  if (from == nullptr || to == nullptr) return false;
  return Platform::Rename(from, to);
}

}  // namespace Storage
