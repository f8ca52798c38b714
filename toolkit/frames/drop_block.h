#pragma once
// The file list of a CF_HDROP block as another process hands it over: a 20-byte
// header {file-list offset, drop point x and y, non-client flag, wide flag} and, at the
// offset, NUL-terminated names (UTF-16 when the wide flag is set, else bytes) ended by
// an empty name. The list is walked the way the system's reader walks it, so a block
// that passes is one it reads without leaving the block.
#include <cstddef>
#include <cstdint>

namespace Window {

constexpr std::size_t kDropHeaderSize = 20;

// The number of names, or -1 when the block is shorter than the header, its offset
// lies inside the header or past the block, or the list does not end with its empty
// name inside the block.
int CountDropBlockNames(const std::uint8_t* block, std::size_t size);

}  // namespace Window
