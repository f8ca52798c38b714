#pragma once
// A binary file on a C run-time stream, with little-endian typed reads and writes and
// the counted-string record of the native binary formats (a 32-bit unit count, then the
// UTF-16 units without a NUL).
#include <cstddef>
#include <cstdint>
#include <cstdio>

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
  std::FILE* GetStream() const noexcept { return m_stream; }

  // Size in bytes, keeping the position; -1 when it cannot be told.
  std::int64_t GetSize();
  // Position; -1 when it cannot be told.
  std::int64_t Tell();
  // origin: SEEK_SET, SEEK_CUR or SEEK_END.
  bool Seek(std::int64_t offset, int origin);
  // Bytes between the position and the end; -1 when it cannot be told.
  std::int64_t GetRemaining();

  // All-or-nothing in the sense of the result: false when fewer bytes moved.
  bool ReadBytes(void* target, std::size_t bytes);
  bool WriteBytes(const void* source, std::size_t bytes);

  bool ReadUInt8(std::uint8_t& value);
  bool ReadUInt16(std::uint16_t& value);
  bool ReadUInt32(std::uint32_t& value);
  bool ReadUInt64(std::uint64_t& value);
  bool ReadInt8(std::int8_t& value);
  bool ReadInt16(std::int16_t& value);
  bool ReadInt32(std::int32_t& value);
  bool ReadInt64(std::int64_t& value);
  bool ReadFloat(float& value);
  bool ReadDouble(double& value);

  bool WriteUInt8(std::uint8_t value);
  bool WriteUInt16(std::uint16_t value);
  bool WriteUInt32(std::uint32_t value);
  bool WriteUInt64(std::uint64_t value);
  bool WriteInt8(std::int8_t value);
  bool WriteInt16(std::int16_t value);
  bool WriteInt32(std::int32_t value);
  bool WriteInt64(std::int64_t value);
  bool WriteFloat(float value);
  bool WriteDouble(double value);

  // Reads one counted-string record. A count larger than the rest of the file fails
  // before anything is allocated; on failure the target keeps its text.
  bool ReadString(Container::cWideString& target);
  // Writes one counted-string record; a string without a block writes the count 0.
  bool WriteString(const Container::cWideString& text);

 protected:
  std::FILE* m_stream = nullptr;
};

}  // namespace Storage
