/*
 * Tells from the first bytes of a settings file which filter it is for. The file function reads at
 * most those bytes and hands them to the buffer function, which checks the remaining size before
 * it reads the next field.
 */
#include "filterui/settings_header.h"

#include <cstring>

#include "filters/core/catalogue.h"
#include "foundation/file.h"

namespace Morlaven {

namespace {

std::uint32_t U32At(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

}  // namespace

std::int32_t CheckFilterSettingsHeader(const std::uint8_t* data, std::size_t size) {
  if (data == nullptr || size < 8) return kNoFilter;
  const std::uint32_t version = U32At(data + 4);
  const char* magic = version == 0 ? "tmv" : "mvf";
  // Four bytes are compared, so the literal's terminating zero has to be in the data as well.
  if (std::memcmp(data, magic, 4) != 0) return kNoFilter;
  std::size_t at = 8;
  if (version >= 2) {
    if (size < at + 2) return kNoFilter;
    at += 2;
  }
  // At this point at is 8 or 10, so a version 1 header needs 12 bytes and a version 2 header 14.
  if (size < at + 4) return kNoFilter;
  const std::uint32_t stored = U32At(data + at);
  if (stored > 0x7fffffffu) return kNoFilter;
  const std::int32_t index = FactoryIndexFromStoredNumber(std::int32_t(stored));
  return index >= 0 && index < kFilterCount ? index : kNoFilter;
}

std::int32_t CheckFilterSettingsFile(const char16_t* path) {
  if (path == nullptr || path[0] == 0) return kNoFilter;
  Storage::cFile file;
  if (!file.Open(path, u"rb")) return kNoFilter;
  std::uint8_t bytes[kSettingsHeaderBytes] = {};
  const std::int64_t size = file.GetSize();
  if (size <= 0) return kNoFilter;
  const std::size_t want = size < std::int64_t(sizeof bytes) ? std::size_t(size) : sizeof bytes;
  if (!file.ReadBytes(bytes, want)) return kNoFilter;
  file.Close();
  return CheckFilterSettingsHeader(bytes, want);
}

}  // namespace Morlaven
