/*
 * Moves bytes between native files and the record readers and writers, and guards both directions.
 * A read starts in BeginRead, which notes the file size; the checks on counts and the space left
 * work from that size. Writes pass through Put into a buffer and on to an atomic file, or stay in
 * memory. A failed write only sets a flag, so a save has to flush and then test that flag before
 * it commits. The loaders check size, magic and version before a record is read, and leave a code
 * in error.
 */
#include "fileformats/native/mv_file.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <new>

#include "document/scene.h"

namespace Morlaven {

namespace {
// Writes collect this much before they go to the file.
constexpr std::size_t kFlushBytes = std::size_t(1) << 20;
constexpr char kDocumentMagic[4] = {'t', 'm', 'v', 0};
}  // namespace

std::uint64_t cMvFile::pixelByteLimit = 0;

cMvFile::~cMvFile() = default;

// Returns 0 for an unknown position or one past the end, so the unsigned subtraction cannot wrap
// to a huge number and let a false count through.
std::uint64_t cMvFile::Remaining() {
  const std::int64_t at = Tell();
  if (at < 0 || std::uint64_t(at) > mSize) return 0;
  return mSize - std::uint64_t(at);
}

// Divides instead of multiplying, so a huge count cannot overflow: with 10 bytes left and a unit
// of 4, a count of 2 fits and 3 does not. The first cause recorded is kept.
bool cMvFile::CountFits(std::uint64_t count, std::uint64_t unit) {
  if (unit == 0) return true;
  if (count <= Remaining() / unit) return true;
  if (cause == kCauseNone) cause = kCauseCutShort;
  return false;
}

bool cMvFile::PixelsAllowed(std::int64_t width, std::int64_t height) {
  if (width <= 0 || height <= 0) return true;
  // Four bytes a pixel, so 100 x 50 counts as 20000. The sum grows before the test, which means a
  // refused picture is counted too.
  const std::uint64_t bytes = std::uint64_t(width) * std::uint64_t(height) * 4;
  mPixelBytesTaken += bytes;
  const bool overBudget = pixelByteBudget != 0 && mPixelBytesTaken > pixelByteBudget;
  if (!overBudget && (pixelByteLimit == 0 || bytes <= pixelByteLimit)) return true;
  if (cause == kCauseNone) cause = kCauseTooLarge;
  return false;
}

bool cMvFile::ReadRecordVersion(std::uint16_t& version) {
  if (!legacy) return Read(version);
  std::uint8_t tag[16];
  if (!ReadBytes(tag, sizeof tag)) return false;
  // The version sits in bytes 8 and 9 of the tag, low byte first: 2 and 1 give 258. The other
  // bytes are read past.
  version = std::uint16_t(tag[8] | (tag[9] << 8));
  return true;
}

// Looks ahead: the position is put back, so the same 16 bytes can be read again as part of a
// record. The 17th byte keeps the name terminated.
bool cMvFile::ReadNamedTag(char name[17]) {
  const std::int64_t at = Tell();
  if (at < 0) return false;
  std::memset(name, 0, 17);
  if (!ReadBytes(name, 16)) return false;
  return Seek(at, SEEK_SET);
}

// --- writing ---

void cMvFile::Put(const void* data, std::size_t size) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  // What is already buffered goes out ahead of a large block, or the file would hold the two in
  // the wrong order.
  if (!mMemory && size >= kFlushBytes) {
    // Packed planes go to the file as they are, without a copy.
    FlushOut();
    if (!mSink || !mSink->Write(bytes, size)) mWriteFailed = true;
    return;
  }
  mOut.insert(mOut.end(), bytes, bytes + size);
  if (!mMemory && mOut.size() >= kFlushBytes) FlushOut();
}

// Does nothing in memory mode, where mOut is itself the result that MemoryBytes returns.
void cMvFile::FlushOut() {
  if (mMemory || mOut.empty()) return;
  if (!mSink || !mSink->Write(mOut.data(), mOut.size())) mWriteFailed = true;
  mOut.clear();
}

// Shifts fix the order as low byte first on any machine: 0x1234 is stored as 34 12.
void cMvFile::PutU16(std::uint16_t v) {
  const std::uint8_t b[2] = {std::uint8_t(v), std::uint8_t(v >> 8)};
  Put(b, 2);
}

void cMvFile::PutU32(std::uint32_t v) {
  const std::uint8_t b[4] = {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)};
  Put(b, 4);
}

void cMvFile::PutF32(float v) {
  std::uint32_t bits;
  std::memcpy(&bits, &v, 4);
  PutU32(bits);
}

void cMvFile::PutString(const Container::cWideString& text) {
  const std::uint64_t length = text.GetLength();
  // The length prefix has 32 bits; a longer text fails the save instead of storing a shortened
  // count.
  if (length > 0xFFFFFFFFu) {
    mWriteFailed = true;
    return;
  }
  PutU32(std::uint32_t(length));
  for (std::uint64_t i = 0; i < length; ++i) PutU16(std::uint16_t(text.c_str()[i]));
}

void cMvFile::BeginMemoryWrite() {
  Close();
  mode = kModeWrite;
  mMemory = true;
  mSink = nullptr;
  mWriteFailed = false;
  mOut.clear();
}

// Clears the group depth and pixel count of an earlier read, but leaves legacy, error and cause to
// the caller.
bool cMvFile::BeginRead(const char16_t* path) {
  Close();
  mode = kModeRead;
  mGroupDepth = 0;
  mPixelBytesTaken = 0;
  if (!Open(path, u"rb")) return false;
  const std::int64_t size = GetSize();
  mSize = size < 0 ? 0 : std::uint64_t(size);
  return size >= 0;
}

bool cMvFile::SaveAtomically(const char16_t* path, const cNativeHeader& header,
                             const std::function<bool()>& body) {
  Close();
  mode = kModeWrite;
  Storage::cAtomicFile file;
  if (!file.Open(path)) {
    error = kErrorOpen;
    return false;
  }
  mMemory = false;
  mSink = &file;
  mWriteFailed = false;
  mOut.clear();
  bool ok;
  try {
    Put(header.magic, 4);
    PutU32(header.version);
    ok = body();
    FlushOut();
  } catch (const std::exception&) {
    ok = false;
  }
  // The atomic file is a local, so the pointer to it must not outlive this call.
  mSink = nullptr;
  mOut.clear();
  if (!ok || mWriteFailed) {
    file.Discard();
    return false;
  }
  return file.Commit();
}

bool cMvFile::BeginFile(const char16_t* path, const char magic[4], std::uint32_t highest,
                        cNativeHeader& header) {
  legacy = false;
  if (!BeginRead(path)) {
    Close();
    error = kErrorOpen;
    return false;
  }
  // No writer of ours leaves an empty file, so one is damage, not an empty list.
  if (mSize < 8 || !ReadBytes(header.magic, 4) || !Read(header.version) ||
      std::memcmp(header.magic, magic, 4) != 0) {
    Close();
    error = kErrorFormat;
    return false;
  }
  if (header.version > highest) {
    Close();
    error = kErrorVersion;
    return false;
  }
  return true;
}

// --- documents ---

bool cMvFile::SaveDocument(const char16_t* path, cMvScene& scene) {
  Close();
  mode = kModeWrite;
  Storage::cAtomicFile file;
  if (!file.Open(path)) return false;
  mMemory = false;
  mSink = &file;
  mWriteFailed = false;
  mOut.clear();
  bool ok;
  try {
    Put(kDocumentMagic, 4);
    PutU32(kDocumentVersion);
    ok = WriteScene(scene);
    FlushOut();
  } catch (const std::exception&) {
    // Memory that cannot be had while writing fails the save like any write.
    ok = false;
  }
  mSink = nullptr;
  mOut.clear();
  // clear keeps the capacity, so this gives the memory back before the file is committed.
  mOut.shrink_to_fit();
  if (!ok || mWriteFailed) {
    file.Discard();
    return false;
  }
  return file.Commit();
}

bool cMvFile::LoadDocument(const char16_t* path, cMvScene& scene) {
  legacy = false;
  cause = kCauseNone;
  if (!BeginRead(path)) {
    Close();
    error = kErrorOpen;
    return false;
  }
  char magic[4];
  std::uint32_t version = 0;
  if (mSize < 8 || !ReadBytes(magic, 4) || !Read(version)) {
    Close();
    error = kErrorFormat;
    return false;
  }
  // Set before ReadScene, because ReadRecordVersion chooses the 16-byte tag or the short version
  // by this flag.
  legacy = version == 0;
  if (std::memcmp(magic, kDocumentMagic, 4) != 0) {
    Close();
    error = kErrorFormat;
    return false;
  }
  if (version > kDocumentVersion) {
    Close();
    error = kErrorVersion;
    return false;
  }
  bool ok;
  try {
    ok = ReadScene(scene);
  } catch (const std::exception&) {
    // A scene that cannot be built (memory) fails the load; the error code stays.
    Close();
    cause = kCauseMemory;
    return false;
  }
  // A document always has a canvas: one the file left at the new scene's 0 x 0 is
  // as damaged as a negative one.
  if (ok && (scene.width <= 0 || scene.height <= 0)) {
    ok = false;
    cause = kCauseCanvas;
  }
  // Anything else the record refused after an accepted header is damage; a file that
  // ends early is the common case.
  if (!ok && cause == kCauseNone) cause = kCauseCutShort;
  Close();
  // An error code already set while reading the scene is kept; the general one fills in when there
  // is none.
  if (!ok && error == kErrorNone) error = kErrorFormat;
  return ok;
}

}  // namespace Morlaven
