#pragma once
// The Exif block: the TIFF structure carried in a JPEG APP1 segment after its
// "Exif\0\0" header. Parsing never reads outside the block and never allocates
// more value bytes in total than the block holds; writing follows the layout of
// cExifInfo::LayoutOffsets byte for byte.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fileformats/exif/exif_info.h"

namespace PictureFile {

// The eight tags whose long UNDEFINED (or unknown-type) values are kept.
extern const std::uint16_t kExifKeepTable[8];

// Parses IFD0, the Exif, GPS and IFD1 directories into the record (each list
// parsed is replaced). False for a wrong byte order, magic or IFD0 offset, and
// when parsing ended on hostile data: a directory whose entries run past the
// block, a directory met twice (a loop), or values adding up to more than the
// block. What was parsed before such an end stays in the record. Values that run
// past the block are cut to the whole units inside it; a value whose offset lies
// outside drops its entry.
bool ParseExifBlock(cExifInfo& info, const std::uint8_t* data, std::size_t size);

// Appends the block to out. False, with out unchanged, when the record's offsets
// are not laid out (LayoutOffsets in assign mode first).
bool WriteExifBlock(const cExifInfo& info, std::vector<std::uint8_t>& out);

}  // namespace PictureFile
