#pragma once
// A binary file on a C run-time stream, with little-endian typed reads and writes and
// the counted-string record of the native binary formats (a 32-bit unit count, then the
// UTF-16 units without a NUL).
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <type_traits>

#include "foundation/wide_string.h"

namespace Storage {

class cFile {
 public:
  cFile() = default;
  cFile(const cFile&) = delete;
  cFile& operator=(const cFile&) = delete;
  virtual ~cFile();

  // Opens the file with a C run-time mode such as u"rb" or u"wb". Closes an open stream
  // first. Folders are refused.
  bool Open(const char16_t* path, const char16_t* mode);
  // Closes the stream; false when flushing or closing failed.
  bool Close();
  bool IsOpen() const noexcept { return m_stream != nullptr; }
  // Reads and writes then go straight to the file, without a buffer of the stream's own;
  // only before the first read, write or seek. False when there is no open stream.
  bool SetUnbuffered() { return m_stream && std::setvbuf(m_stream, nullptr, _IONBF, 0) == 0; }

  // Size in bytes, keeping the position; -1 when it cannot be told.
  std::int64_t GetSize();
  // Size of a regular file as the file system holds it, without a seek (bytes written
  // through this stream and not yet flushed are not counted); -1 for anything else.
  std::int64_t GetStoredSize();
  // Position; -1 when it cannot be told.
  std::int64_t Tell();
  // origin: SEEK_SET, SEEK_CUR or SEEK_END.
  bool Seek(std::int64_t offset, int origin);
  // Bytes between the position and the end; -1 when it cannot be told.
  std::int64_t GetRemaining();

  // All-or-nothing in the sense of the result: false when fewer bytes moved.
  bool ReadBytes(void* target, std::size_t bytes);
  bool WriteBytes(const void* source, std::size_t bytes);

  // One little-endian integer or float.
  template <class T>
  bool Read(T& value) {
    CheckValueType<T>();
    RawOf<T> raw;
    if (!ReadBytes(&raw, sizeof raw)) return false;
    value = std::bit_cast<T>(LittleEndian(raw));
    return true;
  }
  template <class T>
  bool Write(T value) {
    CheckValueType<T>();
    const RawOf<T> raw = LittleEndian(std::bit_cast<RawOf<T>>(value));
    return WriteBytes(&raw, sizeof raw);
  }

  // Reads one counted-string record. A count larger than the rest of the file fails
  // before anything is allocated; on failure the target keeps its text.
  bool ReadString(Container::cWideString& target);
  // Writes one counted-string record; a string without a block writes the count 0.
  bool WriteString(const Container::cWideString& text);

 protected:
  std::FILE* m_stream = nullptr;

 private:
  template <class T>
  static constexpr void CheckValueType() {
    static_assert((std::is_integral_v<T> && !std::is_same_v<T, bool>) || std::is_floating_point_v<T>);
    static_assert(sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4 || sizeof(T) == 8);
  }
  template <class T>
  using RawOf = std::conditional_t<sizeof(T) == 8, std::uint64_t,
                std::conditional_t<sizeof(T) == 4, std::uint32_t,
                std::conditional_t<sizeof(T) == 2, std::uint16_t, std::uint8_t>>>;
  // The value as the file stores it, and back (the swap is its own inverse).
  template <class Raw>
  static Raw LittleEndian(Raw v) {
    if constexpr (std::endian::native == std::endian::big) {
      Raw r = 0;
      for (std::size_t i = 0; i < sizeof(Raw); ++i) r = static_cast<Raw>((r << 8) | ((v >> (8 * i)) & 0xFF));
      return r;
    } else {
      return v;
    }
  }
};

// A whole file read in one go: its size told by the file system, the bytes read straight
// into memory that is not cleared first (no read-ahead buffer, no seek to the end and back).
class cWholeFile {
 public:
  enum Result { Read, CannotOpen, TooLarge, OutOfMemory, CannotRead };

  // Read: the file's bytes, Size() of them (no memory for an empty file). Otherwise
  // nothing is held: CannotOpen when it cannot be opened or its size told, TooLarge
  // above maxBytes, OutOfMemory when its bytes cannot be held, CannotRead when fewer
  // bytes could be read than it held when opened.
  Result Load(const char16_t* path, std::uint64_t maxBytes);

  const std::uint8_t* Data() const noexcept { return m_data.get(); }
  std::size_t Size() const noexcept { return m_size; }

 private:
  std::unique_ptr<std::uint8_t[]> m_data;
  std::size_t m_size = 0;
};

}  // namespace Storage
