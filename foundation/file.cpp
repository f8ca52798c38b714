#include "foundation/file.h"

#include <bit>
#include <cstring>
#include <string>
#include <type_traits>

namespace Storage {
namespace {

template <class T>
T FromLittleEndian(T v) {
  if constexpr (std::endian::native == std::endian::big) {
    T r{};
    auto* s = reinterpret_cast<unsigned char*>(&v);
    auto* d = reinterpret_cast<unsigned char*>(&r);
    for (std::size_t i = 0; i < sizeof(T); ++i) d[i] = s[sizeof(T) - 1 - i];
    return r;
  } else {
    return v;
  }
}

template <class T>
using RawOf = std::conditional_t<sizeof(T) == 8, std::uint64_t,
              std::conditional_t<sizeof(T) == 4, std::uint32_t,
              std::conditional_t<sizeof(T) == 2, std::uint16_t, std::uint8_t>>>;

template <class T>
bool ReadValue(cFile& file, T& value) {
  RawOf<T> raw;
  if (!file.ReadBytes(&raw, sizeof raw)) return false;
  value = std::bit_cast<T>(FromLittleEndian(raw));
  return true;
}

template <class T>
bool WriteValue(cFile& file, T value) {
  const RawOf<T> raw = FromLittleEndian(std::bit_cast<RawOf<T>>(value));
  return file.WriteBytes(&raw, sizeof raw);
}

}  // namespace

// Platform side: opens the stream, refusing folders; null on failure.
std::FILE* OpenStream(const char16_t* path, const char16_t* mode);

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
  m_stream = nullptr;
  return ok;
}

std::int64_t cFile::GetSize() {
  const std::int64_t here = Tell();
  if (here < 0 || !Seek(0, SEEK_END)) return -1;
  const std::int64_t size = Tell();
  if (!Seek(here, SEEK_SET)) return -1;
  return size;
}

std::int64_t cFile::GetRemaining() {
  const std::int64_t here = Tell();
  const std::int64_t size = GetSize();
  if (here < 0 || size < 0) return -1;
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

bool cFile::ReadUInt8(std::uint8_t& v) { return ReadValue(*this, v); }
bool cFile::ReadUInt16(std::uint16_t& v) { return ReadValue(*this, v); }
bool cFile::ReadUInt32(std::uint32_t& v) { return ReadValue(*this, v); }
bool cFile::ReadUInt64(std::uint64_t& v) { return ReadValue(*this, v); }
bool cFile::ReadInt8(std::int8_t& v) { return ReadValue(*this, v); }
bool cFile::ReadInt16(std::int16_t& v) { return ReadValue(*this, v); }
bool cFile::ReadInt32(std::int32_t& v) { return ReadValue(*this, v); }
bool cFile::ReadInt64(std::int64_t& v) { return ReadValue(*this, v); }
bool cFile::ReadFloat(float& v) { return ReadValue(*this, v); }
bool cFile::ReadDouble(double& v) { return ReadValue(*this, v); }

bool cFile::WriteUInt8(std::uint8_t v) { return WriteValue(*this, v); }
bool cFile::WriteUInt16(std::uint16_t v) { return WriteValue(*this, v); }
bool cFile::WriteUInt32(std::uint32_t v) { return WriteValue(*this, v); }
bool cFile::WriteUInt64(std::uint64_t v) { return WriteValue(*this, v); }
bool cFile::WriteInt8(std::int8_t v) { return WriteValue(*this, v); }
bool cFile::WriteInt16(std::int16_t v) { return WriteValue(*this, v); }
bool cFile::WriteInt32(std::int32_t v) { return WriteValue(*this, v); }
bool cFile::WriteInt64(std::int64_t v) { return WriteValue(*this, v); }
bool cFile::WriteFloat(float v) { return WriteValue(*this, v); }
bool cFile::WriteDouble(double v) { return WriteValue(*this, v); }

bool cFile::ReadString(Container::cWideString& target) {
  std::uint32_t count;
  if (!ReadUInt32(count)) return false;
  // The count comes from the file: it must fit in what the file still holds.
  const std::int64_t remaining = GetRemaining();
  if (remaining < 0 || static_cast<std::uint64_t>(count) * 2 > static_cast<std::uint64_t>(remaining))
    return false;
  Container::cWideString text;
  text.SetLength(count);
  if (!ReadBytes(text.GetBuffer(), static_cast<std::size_t>(count) * 2)) return false;
  if constexpr (std::endian::native == std::endian::big) {
    for (std::uint32_t i = 0; i < count; ++i) text[i] = FromLittleEndian(text[i]);
  }
  text[count] = 0;
  target = std::move(text);
  return true;
}

bool cFile::WriteString(const Container::cWideString& text) {
  const std::uint64_t length = text.GetLength();
  if (length > 0xFFFFFFFFu) return false;
  if (!WriteUInt32(static_cast<std::uint32_t>(length))) return false;
  if constexpr (std::endian::native == std::endian::big) {
    for (std::uint64_t i = 0; i < length; ++i)
      if (!WriteUInt16(text[i])) return false;
    return true;
  } else {
    return WriteBytes(text.c_str(), static_cast<std::size_t>(length) * 2);
  }
}

}  // namespace Storage
