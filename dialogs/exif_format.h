#pragma once
// The Exif record written for people: tag names, value names and the value
// formats of the image information panel. Every value is read only from the
// bytes its tag holds, however large a count the file claims.
#include <cstdint>
#include <optional>
#include <string>

#include "fileformats/exif/exif_info.h"

// How a tag's value is shown: the kind of format (0-15), a prefix (0-8) and a
// unit (0-24).
struct cExifDescriptor {
  std::uint16_t tag = 0;
  std::uint8_t kind = 0;
  std::uint8_t prefix = 0;
  std::uint8_t unit = 0;
};

// Descriptors of IFD0, the Exif directory and the thumbnail directory, and of
// the GPS directory; null for a tag without one.
const cExifDescriptor* FindExifDescriptor(std::uint16_t tag);
const cExifDescriptor* FindExifGpsDescriptor(std::uint16_t tag);
// Every descriptor, for checks.
std::size_t ExifDescriptorCount(bool gps);
const cExifDescriptor& ExifDescriptorAt(bool gps, std::size_t index);

// The value format of a descriptor: the prefix and a blank, the kind's format,
// a blank and the unit; empty when prefix, unit or kind is out of range.
std::u16string ExifValueFormat(const cExifDescriptor& descriptor);

// Text ids of tag names (0 when the tag has no name) and the names.
std::int32_t ExifTagNameId(std::uint16_t tag);
std::int32_t ExifGpsTagNameId(std::uint16_t tag);
const char16_t* ExifTagName(std::uint16_t tag);
const char16_t* ExifGpsTagName(std::uint16_t tag);
// Every named tag in ascending order, for checks.
std::size_t ExifNamedTagCount();
std::uint16_t ExifNamedTagAt(std::size_t index);

// Text id of a value's name, 0 when its tag has a table without the value,
// -1 when the tag has no table.
std::int32_t ExifValueNameId(bool gps, std::uint16_t tag, std::uint32_t value);

// The tag's value as text; nothing when it cannot be formatted. The list's id
// says which directory it is (0, 1, 11 main, 10 GPS).
std::optional<std::u16string> FormatExifValue(const PictureFile::cExifTagList& list,
                                              const PictureFile::cExifTag& tag);
