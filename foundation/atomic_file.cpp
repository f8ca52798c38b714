#include "foundation/atomic_file.h"

#include <atomic>
#include <chrono>

#include "foundation/path.h"

namespace Storage {

using Platform::kNoHandle;

cAtomicFile::~cAtomicFile() { Discard(); }

namespace {

// Names tried before Open gives up: only names someone else holds are skipped.
constexpr int kNameAttempts = 64;

thread_local cWriteError g_lastWrite;

// The first failure counts: what a later clean-up does after it says nothing of why.
void NoteWriteFailure(cWriteError error) {
  if (g_lastWrite.kind == WriteFailure::None) g_lastWrite = error;
}
void NoteWriteFailure() { NoteWriteFailure(Platform::LastFailure()); }

// Marks a name as one of this program's temporary files: no person or other program
// names a file "<name>.~mvsave-<process id>-<sequence>-<check>.tmp" with a check that
// fits the rest, so the clean-up never takes a file that only looks like one.
constexpr std::u16string_view kMarker = u".~mvsave-";
constexpr std::u16string_view kSuffix = u".tmp";

// The first sequence number of this process: another from each start, so a new holder
// of an old process id seldom meets that process's names.
std::uint32_t FirstSequence() {
  std::uint64_t seed = std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                       std::uint64_t(std::chrono::system_clock::now().time_since_epoch().count()) ^
                       (std::uint64_t(Platform::ProcessId()) << 32) ^ std::uint64_t(reinterpret_cast<std::uintptr_t>(&seed));
  // splitmix64's finaliser
  seed = (seed ^ (seed >> 30)) * 0xBF58476D1CE4E5B9ull;
  seed = (seed ^ (seed >> 27)) * 0x94D049BB133111EBull;
  return static_cast<std::uint32_t>(seed ^ (seed >> 31));
}

std::uint32_t NameCheck(std::u16string_view targetName, std::uint32_t processId, std::uint32_t sequence) {
  std::uint32_t hash = 2166136261u;  // FNV-1a over 16-bit units
  auto add = [&hash](std::uint32_t unit) {
    hash ^= unit & 0xFFFFu;
    hash *= 16777619u;
  };
  for (char16_t c : std::u16string_view(u"Morlaven Pro save")) add(c);
  for (char16_t c : targetName) add(c);
  for (std::uint32_t v : {processId, sequence}) {
    add(v);
    add(v >> 16);
  }
  hash ^= hash >> 16;  // murmur3's finaliser spreads the last units over every bit
  hash *= 0x85EBCA6Bu;
  hash ^= hash >> 13;
  hash *= 0xC2B2AE35u;
  return hash ^ (hash >> 16);
}

void AppendHex(std::u16string& out, std::uint32_t value) {
  for (int shift = 28; shift >= 0; shift -= 4) out += u"0123456789abcdef"[(value >> shift) & 0xF];
}

bool ParseDecimal(std::u16string_view text, std::uint32_t& value) {
  if (text.empty() || text.size() > 10 || (text.size() > 1 && text[0] == u'0')) return false;
  std::uint64_t v = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return false;
    v = v * 10 + static_cast<unsigned>(c - u'0');
  }
  if (v > 0xFFFFFFFFu) return false;
  value = static_cast<std::uint32_t>(v);
  return true;
}

bool ParseHex(std::u16string_view text, std::uint32_t& value) {
  if (text.size() != 8) return false;
  value = 0;
  for (char16_t c : text) {
    unsigned digit;
    if (c >= u'0' && c <= u'9') digit = c - u'0';
    else if (c >= u'a' && c <= u'f') digit = c - u'a' + 10;
    else return false;  // the program writes lower case only
    value = value << 4 | digit;
  }
  return true;
}

// The process id in a temporary file name this program made, and the name of its
// target; false for every other name (the earlier "<target>.<id>.<n>.tmp" form too:
// people and programs name their own files so, and those are theirs).
bool ParseTemporaryName(std::u16string_view name, std::u16string_view& targetName, unsigned long& id) {
  if (name.size() <= kSuffix.size() || name.substr(name.size() - kSuffix.size()) != kSuffix) return false;
  const std::u16string_view stem = name.substr(0, name.size() - kSuffix.size());
  const std::size_t marker = stem.rfind(kMarker);
  if (marker == std::u16string_view::npos || marker == 0) return false;
  const std::u16string_view fields = stem.substr(marker + kMarker.size());
  const std::size_t first = fields.find(u'-');
  if (first == std::u16string_view::npos) return false;
  const std::size_t second = fields.find(u'-', first + 1);
  if (second == std::u16string_view::npos) return false;
  std::uint32_t processId = 0, sequence = 0, check = 0;
  if (!ParseDecimal(fields.substr(0, first), processId) ||
      !ParseHex(fields.substr(first + 1, second - first - 1), sequence) || !ParseHex(fields.substr(second + 1), check))
    return false;
  targetName = stem.substr(0, marker);
  if (check != NameCheck(targetName, processId, sequence)) return false;
  id = processId;
  return true;
}

// Next sequence number of a temporary name in this process.
std::atomic<std::uint32_t> g_nextSequence{FirstSequence()};

std::u16string_view FileNameOf(std::u16string_view path) {
  std::size_t at = path.size();
  while (at > 0 && !IsPathSeparator(path[at - 1])) --at;
  return path.substr(at);
}

}  // namespace

cWriteError LastWriteError() { return g_lastWrite; }
void ClearLastWriteError() { g_lastWrite = cWriteError{}; }

std::u16string cAtomicFile::TemporaryPath(std::u16string_view target, std::uint32_t sequence) {
  return TemporaryPath(target, Platform::ProcessId(), sequence);
}

std::u16string cAtomicFile::TemporaryPath(std::u16string_view target, unsigned long processId, std::uint32_t sequence) {
  const auto id = static_cast<std::uint32_t>(processId);
  std::u16string path(target);
  path += kMarker;
  const std::string idText = std::to_string(id);
  path.append(idText.begin(), idText.end());
  path += u'-';
  AppendHex(path, sequence);
  path += u'-';
  AppendHex(path, NameCheck(FileNameOf(target), id, sequence));
  path += kSuffix;
  return path;
}

void cAtomicFile::RemoveStaleTemporaries(std::u16string_view target) {
  const std::u16string targetPath(target);
  const std::u16string_view wanted = FileNameOf(targetPath);
  if (wanted.empty()) return;
  const std::u16string pattern = targetPath + std::u16string(kMarker) + u"*" + std::u16string(kSuffix);
  cFileFind find;
  if (!find.FindFirst(pattern.c_str())) return;
  const unsigned long self = Platform::ProcessId();
  do {
    if (find.IsDots() || find.IsDirectory()) continue;
    const Container::cWideString found = find.GetFileName();
    std::u16string_view targetName;
    unsigned long id = 0;
    if (!ParseTemporaryName(found.View(), targetName, id) || targetName != wanted || id == self) continue;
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
  pattern += u"*";
  pattern += kMarker;
  pattern += u"*";
  pattern += kSuffix;
  cFileFind find;
  if (!find.FindFirst(pattern.c_str())) return;
  const unsigned long self = Platform::ProcessId();
  do {
    if (find.IsDots() || find.IsDirectory()) continue;
    const Container::cWideString found = find.GetFileName();
    std::u16string_view targetName;
    unsigned long id = 0;
    if (!ParseTemporaryName(found.View(), targetName, id)) continue;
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
