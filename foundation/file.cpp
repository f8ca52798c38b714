/*
 * Implements the binary file class and the whole-file loader on top of it. Opening, positions and
 * the stored size come from platform code; the rest here uses C stream calls. ReadString and
 * WriteString build the counted record from the typed and raw transfers, and Load combines
 * opening, sizing and one read. Without an open stream, operations report failure, except Close,
 * which succeeds.
 */
#include "foundation/file.h"

#include <bit>
#include <new>

namespace Storage {

// Platform side: opens the stream, refusing folders; null on failure.
std::FILE* OpenStream(const char16_t* path, const char16_t* mode);

// The result of closing is lost here, so a writer that must know whether its last bytes were
// flushed calls Close itself.
cFile::~cFile() { Close(); }

bool cFile::Open(const char16_t* path, const char16_t* mode) {
  Close();
  if (!path || !mode) return false;
  m_stream = OpenStream(path, mode);
  return m_stream != nullptr;
}

bool cFile::Close() {
  if (!m_stream) return true;
  const bool ok = std::fclose(m_stream) == 0;
  // After fclose the stream is gone even if it failed, so the pointer is cleared either way and a
  // second Close does nothing.
  m_stream = nullptr;
  return ok;
}

std::int64_t cFile::GetSize() {
  const std::int64_t here = Tell();
  if (here < 0 || !Seek(0, SEEK_END)) return -1;
  const std::int64_t size = Tell();
  // If the position cannot be restored the size is withheld too, since later reads would start in
  // the wrong place.
  if (!Seek(here, SEEK_SET)) return -1;
  return size;
}

std::int64_t cFile::GetRemaining() {
  const std::int64_t here = Tell();
  const std::int64_t size = GetSize();
  if (here < 0 || size < 0) return -1;
  // A position beyond the end is legal after a seek and counts as 0 bytes left.
  return size > here ? size - here : 0;
}

bool cFile::ReadBytes(void* target, std::size_t bytes) {
  if (!m_stream) return false;
  if (bytes == 0) return true;
  return std::fread(target, 1, bytes, m_stream) == bytes;
}

bool cFile::WriteBytes(const void* source, std::size_t bytes) {
  if (!m_stream) return false;
  if (bytes == 0) return true;
  return std::fwrite(source, 1, bytes, m_stream) == bytes;
}

bool cFile::ReadString(Container::cWideString& target) {
  std::uint32_t count;
  if (!Read(count)) return false;
  // The count comes from the file: it must fit in what the file still holds.
  const std::int64_t remaining = GetRemaining();
  // Doubling in 64 bits cannot wrap: a count of 0x80000000 would become 0 in 32 bits and pass. A
  // count of 5 needs 10 bytes, so it fails with 8 left.
  if (remaining < 0 || static_cast<std::uint64_t>(count) * 2 > static_cast<std::uint64_t>(remaining))
    return false;
  Container::cWideString text;
  text.SetLength(count);
  if (!ReadBytes(text.GetBuffer(), static_cast<std::size_t>(count) * 2)) return false;
  if constexpr (std::endian::native == std::endian::big) {
    for (std::uint32_t i = 0; i < count; ++i) text[i] = LittleEndian(text[i]);
  }
  target = std::move(text);
  return true;
}

bool cFile::WriteString(const Container::cWideString& text) {
  const std::uint64_t length = text.GetLength();
  if (length > 0xFFFFFFFFu) return false;
  if (!Write(static_cast<std::uint32_t>(length))) return false;
  if constexpr (std::endian::native == std::endian::big) {
    for (std::uint64_t i = 0; i < length; ++i)
      if (!Write(text[i])) return false;
    return true;
  } else {
    return WriteBytes(text.c_str(), static_cast<std::size_t>(length) * 2);
  }
}

cWholeFile::Result cWholeFile::Load(const char16_t* path, std::uint64_t maxBytes) {
  // Dropping the old data first means that each failing return below leaves the object empty.
  m_data.reset();
  m_size = 0;
  cFile file;
  if (!file.Open(path, u"rb")) return CannotOpen;
  // Unbuffered: the read goes straight into the target, and no block is read ahead.
  file.SetUnbuffered();
  std::int64_t size = file.GetStoredSize();
  // The file system gives no size for something that is not a regular file; seeking may still tell
  // it.
  if (size < 0) size = file.GetSize();
  if (size < 0) return CannotOpen;
  // The second test matters where size_t has 32 bits and the casts below would cut the size.
  if (std::uint64_t(size) > maxBytes || std::uint64_t(size) > SIZE_MAX) return TooLarge;
  if (size == 0) return Read;
  std::unique_ptr<std::uint8_t[]> data(new (std::nothrow) std::uint8_t[std::size_t(size)]);
  if (!data) return OutOfMemory;
  if (!file.ReadBytes(data.get(), std::size_t(size))) return CannotRead;
  m_data = std::move(data);
  m_size = std::size_t(size);
  return Read;
}

}  // namespace Storage
