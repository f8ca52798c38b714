#pragma once
// The quick look at a filter-settings file before its record is read: which filter
// of the list it is for. A file that fails here is refused without a message; one
// that passes goes to the record reader, whose failures are told to the user.
#include <cstddef>
#include <cstdint>

namespace Morlaven {

// Enough bytes for every layout the check reads (magic, version, record version,
// stored number).
inline constexpr std::size_t kSettingsHeaderBytes = 14;

// The factory index of the filter the file's bytes name, or kNoFilter (68) for an
// empty or short file, a magic that does not fit its version ("tmv" with 0, "mvf"
// with any other), a missing record version or stored number, or a number of no
// filter of the list. The layout follows the record reader: a uint16 record version
// sits before the stored number only from version 2 on.
std::int32_t CheckFilterSettingsHeader(const std::uint8_t* data, std::size_t size);

// The same on the first bytes of a file; kNoFilter when it cannot be opened.
std::int32_t CheckFilterSettingsFile(const char16_t* path);

}  // namespace Morlaven
