// The job record of a batch project.
#include "fileformats/native/batch_job.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "document/scene.h"
#include "fileformats/native/mv_file.h"
#include "filters/core/catalogue.h"

namespace Morlaven {

namespace {
// The reader takes the crop fields from records of a version other than 0, and WriteBatchProject
// puts them without a condition, so this number must not drop to 0.
constexpr std::uint16_t kJobVersion = 1;
// A value other than 0 tells ReadBatchProject that a filter record follows the entry's enabled
// byte.
constexpr std::uint16_t kEntryVersion = 1;
constexpr char kProjectMagic[4] = {'m', 'v', 'b', 'p'};
// From 2 on, a 16-bit record version stands before the number of an entry without a filter. Writer
// and reader both test header.version for it, so they must see the same value.
constexpr std::uint32_t kProjectVersion = 2;
}  // namespace

// The member initializers have already made this a valid job with an empty filter list, so the
// assignment has something proper to overwrite.
cBatchJob::cBatchJob(const cBatchJob& other) { *this = other; }

// Fields are copied one by one because the filters are held by unique_ptr and need Clone. A field
// added to the class must be added here too, otherwise copies lose it, including the working
// copies that ReadBatchProject and LoadBatchProject start from.
cBatchJob& cBatchJob::operator=(const cBatchJob& other) {
  if (this == &other) return *this;
  // The clones are collected in a local list before a member changes, so an exception from Clone
  // leaves this job as it was.
  std::vector<cBatchFilterEntry> copied;
  copied.reserve(other.filters.size());
  // An entry with a null filter is copied as such, so positions and stored numbers match those of
  // the source list.
  for (const cBatchFilterEntry& e : other.filters)
    copied.push_back({e.storedNumber, e.enabled, e.filter ? e.filter->Clone() : nullptr});
  samplePath = other.samplePath;
  resizeMode = other.resizeMode;
  anchor = other.anchor;
  resizeWidth = other.resizeWidth;
  resizeHeight = other.resizeHeight;
  rotation = other.rotation;
  exifAutoRotate = other.exifAutoRotate;
  flipHorizontally = other.flipHorizontally;
  flipVertically = other.flipVertically;
  namePieces = other.namePieces;
  serialStart = other.serialStart;
  serialDigits = other.serialDigits;
  upperCaseName = other.upperCaseName;
  datePattern = other.datePattern;
  outputFolderMode = other.outputFolderMode;
  subFolder = other.subFolder;
  chosenFolder = other.chosenFolder;
  changeFormat = other.changeFormat;
  formatExtension = other.formatExtension;
  upperCaseExtension = other.upperCaseExtension;
  quality = other.quality;
  removeExif = other.removeExif;
  extra = other.extra;
  // The job's former filters are destroyed here, after their replacements exist.
  filters = std::move(copied);
  cropOption = other.cropOption;
  cropLeft = other.cropLeft;
  cropTop = other.cropTop;
  cropRight = other.cropRight;
  cropBottom = other.cropBottom;
  return *this;
}

// The default constructor runs this after the member initializers of the class, so where the two
// differ the value here wins. Change a default in both places.
void cBatchJob::SetDefaults() {
  samplePath = u"";
  resizeMode = 0;
  anchor = 4;
  resizeWidth = 800;
  resizeHeight = 600;
  rotation = 0;
  exifAutoRotate = flipHorizontally = flipVertically = false;
  for (cNamePiece& piece : namePieces) piece = cNamePiece{};
  serialStart = 1;
  serialDigits = 1;
  upperCaseName = false;
  datePattern = u"yyyymmdd";
  outputFolderMode = 1;
  subFolder = u"New";
  chosenFolder = u"";
  changeFormat = false;
  formatExtension = u"";
  upperCaseExtension = false;
  quality = 95;
  removeExif = false;
  extra = 0;
  cropOption = 0;
  cropLeft = cropTop = cropRight = cropBottom = 0;
  ClearFilters();
}

// Works on the number alone: 49 is passed on to the catalogue, 50 gives null. Callers must expect
// null and still keep the entry.
std::unique_ptr<cFilter> cBatchJob::CreateBatchFilter(std::int32_t storedNumber) {
  // The group filter, 63, 64 and the one-click looks have no class in a batch.
  if (storedNumber < 0 || storedNumber > 78 || storedNumber == 50 || storedNumber == 63 ||
      storedNumber == 64)
    return nullptr;
  return CreateFilterFromStoredNumber(storedNumber);
}

// With three entries, position -1 inserts at 0 and position 9 at 3, which appends. The caller
// should go on with the returned position, as it can differ from the one asked for.
std::int32_t cBatchJob::AddFilterByNumber(std::int32_t position, std::int32_t storedNumber) {
  const std::int64_t count = std::int64_t(filters.size());
  const std::int64_t at = position < 0 ? 0 : std::min<std::int64_t>(position, count);
  cBatchFilterEntry entry{storedNumber, 1, CreateBatchFilter(storedNumber)};
  // A number without a class has left the pointer null, so there is nothing to reset.
  if (entry.filter) entry.filter->ResetParameters();
  filters.insert(filters.begin() + at, std::move(entry));
  return std::int32_t(at);
}

// Compares letter by letter after folding to lower case: "JPG" becomes "jpg" and matches, while
// "jpeg" fails on its length of four.
bool cBatchJob::FormatIsAllowed() const {
  if (formatExtension.IsEmpty()) return true;
  static const char16_t* const kAllowed[] = {u"png", u"jpg", u"bmp", u"gif", u"tga"};
  const std::uint64_t n = formatExtension.GetLength();
  // The loop below reads exactly three characters, so this test also keeps its index inside the
  // string.
  if (n != 3) return false;
  for (const char16_t* allowed : kAllowed) {
    bool same = true;
    for (int i = 0; i < 3; ++i) {
      char16_t c = formatExtension.c_str()[i];
      // Folds only the ASCII letters A to Z, so the result does not depend on a locale.
      if (c >= u'A' && c <= u'Z') c = char16_t(c - u'A' + u'a');
      if (c != allowed[i]) same = false;
    }
    if (same) return true;
  }
  return false;
}

// An empty name passes. Single dots are allowed, so "v1.2" is plain, while "a..b" is refused
// because two dots stand side by side anywhere in it. A zero character is refused too, as it would
// end the name early wherever it is used as a zero-terminated string.
bool cBatchJob::IsPlainName(const Container::cWideString& name) {
  const std::uint64_t n = name.GetLength();
  if (n == 0) return true;
  const char16_t* s = name.c_str();
  for (std::uint64_t i = 0; i < n; ++i) {
    const char16_t c = s[i];
    // Separators, a drive's colon and the dots of ".." all lead out of the folder.
    if (c == u'\\' || c == u'/' || c == u':' || c == 0) return false;
    // The test of i + 1 keeps the look ahead inside the string when the dot is the last character.
    if (c == u'.' && i + 1 < n && s[i + 1] == u'.') return false;
  }
  return true;
}

// The text of a piece is tested whatever its kind, so a separator in the text of a serial-number
// piece also gives false. LoadBatchProject then refuses the project.
bool cBatchJob::NamesAreSafe() const {
  if (!IsPlainName(subFolder) || !IsPlainName(datePattern)) return false;
  for (const cNamePiece& piece : namePieces)
    if (!IsPlainName(piece.text)) return false;
  return true;
}

// The order of the Put calls is the file format, and ReadBatchProject must read the same fields in
// the same order. The result turns false only when a filter could not be written.
bool cMvFile::WriteBatchProject(const cBatchJob& job, const cNativeHeader& header) {
  PutU16(kJobVersion);
  PutI32(job.resizeMode);
  PutI32(job.anchor);
  PutI32(job.resizeWidth);
  PutI32(job.resizeHeight);
  PutI32(job.rotation);
  PutU8(job.exifAutoRotate);
  PutU8(job.flipHorizontally);
  PutU8(job.flipVertically);
  PutU32(cBatchJob::kNamePieces);
  for (const auto& piece : job.namePieces) {
    PutI32(piece.kind);
    PutString(piece.text);
  }
  PutI32(job.serialStart);
  PutI32(job.serialDigits);
  PutU8(job.upperCaseName);
  PutString(job.datePattern);
  PutI32(job.outputFolderMode);
  PutString(job.subFolder);
  PutString(job.chosenFolder);
  PutU8(job.changeFormat);
  PutString(job.formatExtension);
  PutU8(job.upperCaseExtension);
  PutI32(job.quality);
  PutI32(job.extra);
  // Entries without a filter are counted too, since they also write a record below.
  PutU32(std::uint32_t(job.filters.size()));
  bool ok = true;
  for (const auto& entry : job.filters) {
    PutU16(kEntryVersion);
    PutI32(entry.storedNumber);
    PutU8(entry.enabled);
    if (entry.filter) {
      // WriteFilter stands left of the &&, so the remaining filters are still written after one
      // has failed.
      ok = WriteFilter(*entry.filter, header) && ok;
    } else {
      // An entry without a filter keeps its place as a record without parameters.
      if (header.version >= 2) PutU16(0);
      // The entry's own number was written above, so this one only marks the missing parameters
      // and the reader restores the original number.
      PutU32(88);
    }
  }
  // The crop fields close the record because version 0 ends after the filter list.
  PutU8(job.cropOption);
  PutI32(job.cropLeft);
  PutI32(job.cropTop);
  PutI32(job.cropRight);
  PutI32(job.cropBottom);
  return ok;
}

bool cMvFile::ReadBatchProject(cBatchJob& job, const cNativeHeader& header) {
  // Everything is read into a copy and handed over only when the whole record
  // read: a damaged file changes nothing. The sample path and remove-Exif are
  // not in the file and stay.
  cBatchJob read(job);
  std::uint16_t version = 0;
  if (!ReadRecordVersion(version)) return false;
  auto i32 = [&](std::int32_t& v) { return Read(v); };
  // Reads into a local byte first, so a failed read leaves the setting alone; a byte other than 0
  // counts as true.
  auto flag = [&](bool& v) {
    std::uint8_t t;
    if (!Read(t)) return false;
    v = t != 0;
    return true;
  };
  auto text = [&](Container::cWideString& v) { return ReadString(v); };
  // Sets the error and returns false in one step, so that a failed read can leave the function
  // with a single return.
  auto fail = [&] {
    error = kErrorFormat;
    return false;
  };
  if (!i32(read.resizeMode) || !i32(read.anchor) || !i32(read.resizeWidth) ||
      !i32(read.resizeHeight) || !i32(read.rotation) || !flag(read.exifAutoRotate) ||
      !flag(read.flipHorizontally) || !flag(read.flipVertically))
    return fail();
  std::uint32_t pieces = 0;
  // The job holds exactly five pieces; any other count is a damaged record.
  if (!Read(pieces) || pieces != cBatchJob::kNamePieces) return fail();
  for (auto& piece : read.namePieces)
    if (!i32(piece.kind) || !text(piece.text)) return fail();
  if (!i32(read.serialStart) || !i32(read.serialDigits) || !flag(read.upperCaseName) ||
      !text(read.datePattern) || !i32(read.outputFolderMode) || !text(read.subFolder) ||
      !text(read.chosenFolder) || !flag(read.changeFormat) || !text(read.formatExtension) ||
      !flag(read.upperCaseExtension) || !i32(read.quality) || !i32(read.extra))
    return fail();
  // The copy brought the caller's filters along; without this the entries of the file would be
  // appended to them.
  read.ClearFilters();
  std::uint32_t count = 0;
  // Each entry takes at least its version, number and enabled byte.
  if (!Read(count) || !CountFits(count, 7)) return fail();
  for (std::uint32_t i = 0; i < count; ++i) {
    cBatchFilterEntry entry;
    std::uint16_t entryVersion = 0;
    if (!ReadRecordVersion(entryVersion) || !Read(entry.storedNumber) || !Read(entry.enabled))
      return fail();
    // An entry of version 0 ends after its enabled byte and keeps a null filter.
    if (entryVersion != 0) {
      // A record of the number 88 stands for an entry without a filter.
      const std::int64_t at = Tell();
      std::uint16_t recordVersion = 0;
      std::uint32_t number = 0;
      if (header.version >= 2 && !ReadRecordVersion(recordVersion)) return fail();
      if (!Read(number)) return fail();
      if (number != std::uint32_t(kStoredNumberWithoutParameters)) {
        // A record with any other number must yield a filter, otherwise the whole project is
        // refused.
        if (!Seek(at, SEEK_SET) || !ReadBatchFilter(entry, header) || !entry.filter) return fail();
      }
    }
    read.filters.push_back(std::move(entry));
  }
  // With a version 0 record the crop values stay those of the job passed in.
  if (version != 0) {
    if (!Read(read.cropOption) || !i32(read.cropLeft) || !i32(read.cropTop) ||
        !i32(read.cropRight) || !i32(read.cropBottom))
      return fail();
  }
  job = std::move(read);
  return true;
}

// The scene goes first and the job after it, the order in which LoadBatchProject reads them. The
// job is not written once the scene has failed.
bool cMvFile::SaveBatchProject(const char16_t* path, cMvScene& scene, const cBatchJob& job) {
  cNativeHeader header;
  std::memcpy(header.magic, kProjectMagic, 4);
  header.version = kProjectVersion;
  return SaveAtomically(path, header, [&] {
    return WriteScene(scene) && !mWriteFailed && WriteBatchProject(job, header);
  });
}

// Scene and job are read into locals, and the names and the format are checked before the caller's
// objects are touched. The local job starts as a copy, so settings that the file does not hold
// survive the load.
bool cMvFile::LoadBatchProject(const char16_t* path, cMvScene& scene, cBatchJob& job) {
  cNativeHeader header;
  if (!BeginFile(path, kProjectMagic, kProjectVersion, header)) return false;
  bool ok = false;
  try {
    cMvScene readScene;
    cBatchJob readJob(job);
    ok = ReadScene(readScene) && ReadBatchProject(readJob, header) && readJob.NamesAreSafe() &&
         readJob.FormatIsAllowed();
    if (ok) {
      // Both parts read whole: only now do scene and job change.
      scene.Clear();
      ok = scene.Assign(readScene);
      if (ok) job = std::move(readJob);
    }
  } catch (const std::exception&) {
    // An exception, such as a failed allocation while reading, counts as a failed read, so the
    // Close below still runs.
    ok = false;
  }
  Close();
  // A cause set by a reader is kept. When only the name or format check failed, no error has been
  // set yet and it is reported as a format error.
  if (!ok && error == kErrorNone) error = kErrorFormat;
  return ok;
}

}  // namespace Morlaven
