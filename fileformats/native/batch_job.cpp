// The job record of a batch project.
#include "fileformats/native/batch_job.h"

#include "fileformats/native/mv_file.h"

namespace Morlaven {

namespace {
constexpr std::uint16_t kJobVersion = 1;
constexpr std::uint16_t kEntryVersion = 1;
}  // namespace

bool cBatchJob::IsPlainName(const Container::cWideString& name) {
  const std::uint64_t n = name.GetLength();
  if (n == 0) return true;
  const char16_t* s = name.c_str();
  for (std::uint64_t i = 0; i < n; ++i) {
    const char16_t c = s[i];
    // Separators, a drive's colon and the dots of ".." all lead out of the folder.
    if (c == u'\\' || c == u'/' || c == u':' || c == 0) return false;
    if (c == u'.' && i + 1 < n && s[i + 1] == u'.') return false;
  }
  return true;
}

bool cBatchJob::NamesAreSafe() const {
  if (!IsPlainName(subFolder)) return false;
  for (const cNamePiece& piece : namePieces)
    if (!IsPlainName(piece.text)) return false;
  return true;
}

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
  PutU32(std::uint32_t(job.filters.size()));
  bool ok = true;
  for (const auto& entry : job.filters) {
    PutU16(kEntryVersion);
    PutI32(entry.storedNumber);
    PutU8(entry.enabled);
    if (entry.filter) {
      ok = WriteFilter(*entry.filter, header) && ok;
    } else {
      // An entry without a filter keeps its place as a record without parameters.
      if (header.version >= 2) PutU16(0);
      PutU32(88);
    }
  }
  PutU8(job.cropOption);
  PutI32(job.cropLeft);
  PutI32(job.cropTop);
  PutI32(job.cropRight);
  PutI32(job.cropBottom);
  return ok;
}

bool cMvFile::ReadBatchProject(cBatchJob& job, const cNativeHeader& header) {
  std::uint16_t version = 0;
  if (!ReadRecordVersion(version)) return false;
  // Short reads below leave fields as they were.
  auto i32 = [&](std::int32_t& v) {
    std::int32_t t;
    if (Read(t)) v = t;
  };
  auto u8 = [&](bool& v) {
    std::uint8_t t;
    if (Read(t)) v = t != 0;
  };
  auto text = [&](Container::cWideString& v) {
    Container::cWideString t;
    if (ReadString(t)) v = std::move(t);
  };
  i32(job.resizeMode);
  i32(job.anchor);
  i32(job.resizeWidth);
  i32(job.resizeHeight);
  i32(job.rotation);
  u8(job.exifAutoRotate);
  u8(job.flipHorizontally);
  u8(job.flipVertically);
  std::uint32_t pieces = 0;
  if (Read(pieces)) {
    // The job holds five pieces; a record claiming more is damaged.
    if (pieces > cBatchJob::kNamePieces) {
      error = kErrorFormat;
      return false;
    }
    for (std::uint32_t i = 0; i < pieces; ++i) {
      i32(job.namePieces[i].kind);
      text(job.namePieces[i].text);
    }
  }
  i32(job.serialStart);
  i32(job.serialDigits);
  u8(job.upperCaseName);
  text(job.datePattern);
  i32(job.outputFolderMode);
  text(job.subFolder);
  text(job.chosenFolder);
  u8(job.changeFormat);
  text(job.formatExtension);
  u8(job.upperCaseExtension);
  i32(job.quality);
  i32(job.extra);
  job.ClearFilters();
  std::uint32_t count = 0;
  if (Read(count)) {
    // Each entry takes at least its version, number and enabled byte.
    for (std::uint32_t i = 0; i < count && Remaining() >= 7; ++i) {
      cBatchFilterEntry entry;
      std::uint16_t entryVersion = 0;
      if (!ReadRecordVersion(entryVersion)) {
        job.filters.push_back(std::move(entry));
        continue;
      }
      Read(entry.storedNumber);
      Read(entry.enabled);
      if (entryVersion != 0) ReadBatchFilter(entry, header);
      job.filters.push_back(std::move(entry));
    }
  }
  if (version != 0) {
    Read(job.cropOption);
    i32(job.cropLeft);
    i32(job.cropTop);
    i32(job.cropRight);
    i32(job.cropBottom);
  }
  return true;
}

}  // namespace Morlaven
