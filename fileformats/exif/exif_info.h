#pragma once
// The Exif record that picture readers attach to a picture as its information
// object: the Exif/TIFF directories of a camera file plus the JPEG comment.
// Pictures own it and copy it through Clone.
//
// Values live in native (little-endian) order whatever the block's byte order;
// the block reader and writer (exif_block.h) convert unit by unit. Every size is
// computed in 64 bits, so a count from a file can never wrap a size.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace PictureFile {

// Bytes of one value of a TIFF type: 2 for SHORT and SSHORT, 4 for LONG, SLONG and
// FLOAT, 8 for RATIONAL, SRATIONAL and DOUBLE, 1 for every other type.
std::uint32_t GetTypeUnit(std::uint16_t type);
// count x unit, never wrapping.
std::uint64_t GetTagValueSize(std::uint16_t type, std::uint32_t count);

struct cExifTag {
  std::uint16_t tag = 0;
  std::uint16_t type = 0;   // TIFF type 1..12
  std::uint32_t count = 0;  // number of values of that type
  // The value when its size is at most 4 bytes (native order, left-aligned),
  // otherwise the offset of the value in the block as laid out. Only the first 4
  // bytes are used.
  std::uint8_t value[8] = {};
  // The value when its size is more than 4 bytes, in native order.
  std::vector<std::uint8_t> data;

  std::uint64_t ValueSize() const { return GetTagValueSize(type, count); }
  // The first four value bytes as a little-endian number.
  std::uint32_t Value32() const;
  void SetValue32(std::uint32_t v);
  friend bool operator==(const cExifTag&, const cExifTag&) = default;
};

// One directory.
struct cExifTagList {
  std::vector<cExifTag> tags;  // in file order
  std::int32_t id = 0;
  std::int32_t nextOffset = 0;  // the next-directory offset as read

  // First tag with the number, or null.
  const cExifTag* Find(std::uint16_t tag) const;
  cExifTag* Find(std::uint16_t tag);
  bool Has(std::uint16_t tag) const { return Find(tag) != nullptr; }
  // Deletes every tag; nextOffset becomes 0.
  void Clear();
  // Deletes the first tag with the number; false when there is none.
  bool Remove(std::uint16_t tag);
  // Total bytes of the tags' out-of-line data.
  std::uint64_t DataSize() const;
  friend bool operator==(const cExifTagList&, const cExifTagList&) = default;
};

struct cGpsCoordinate {
  float degrees = 0, minutes = 0, seconds = 0, decimal = 0;
};
struct cGpsPosition {
  cGpsCoordinate latitude, longitude;
};

class cExifInfo {
 public:
  static constexpr std::uint16_t kTagImageWidth = 256;
  static constexpr std::uint16_t kTagImageHeight = 257;
  static constexpr std::uint16_t kTagOrientation = 274;
  static constexpr std::uint16_t kTagXResolution = 282;
  static constexpr std::uint16_t kTagYResolution = 283;
  static constexpr std::uint16_t kTagExifPointer = 0x8769;
  static constexpr std::uint16_t kTagGpsPointer = 0x8825;
  static constexpr std::uint16_t kTagMakerNote = 0x927C;
  static constexpr std::uint16_t kTagInteropPointer = 0xA005;
  static constexpr std::uint16_t kTagPixelXDimension = 0xA002;
  static constexpr std::uint16_t kTagPixelYDimension = 0xA003;
  static constexpr std::uint16_t kTagImageWidthXr = 0xBC80;
  static constexpr std::uint16_t kTagImageHeightXr = 0xBC81;

  cExifInfo();
  virtual ~cExifInfo();

  // A new, independent deep copy owned by the caller.
  virtual std::unique_ptr<cExifInfo> Clone() const;

  // ASCII value without a terminating zero: up to 4 bytes inline (value zeroed
  // first, data emptied), longer ones in data.
  static void SetTagText(cExifTag& tag, std::string_view text);

  // 6 + 12 x entries + the entries' data.
  static std::uint64_t GetIfdSize(const cExifTagList& list);
  // Lays the list's out-of-line values one after the other from start + 6 + 12 x
  // entries. Assign mode stores the offsets; verify mode answers false on the first
  // offset that differs. False too when an offset would not fit 32 bits.
  static bool AssignIfdOffsets(cExifTagList& list, std::uint64_t start, bool verify);
  static bool VerifyIfdOffsets(const cExifTagList& list, std::uint64_t start);

  // Computes every offset of the written block. Assign mode stores them; verify
  // mode answers false on the first difference (differences among the maker-note
  // values only end the comparison). Both set ifd0.nextOffset to 0.
  bool LayoutOffsets(bool verify);
  // The verify mode for a record the caller cannot change.
  bool VerifyLayout() const;
  // Bytes of the written block (header and every written directory with values).
  std::uint64_t GetBlockSize() const;

  // The first Orientation tag of IFD0 gets value 1 (upright; 0 is no valid
  // orientation): called once the pixels stand upright.
  void ResetOrientation();
  // Writes the size into the first existing size tags of IFD0 and the Exif
  // directory; type and count stay, absent tags are not added.
  void SetImageSize(std::uint32_t width, std::uint32_t height);
  // numerator / denominator of the first rational of tag 282; 0 without the tag
  // or its 8 data bytes.
  float GetXResolution() const;
  // The rational n / 1 in the first 8 data bytes of tag 282 or 283; nothing
  // changes when the tag is absent or has fewer than 8 data bytes.
  void SetXResolution(std::uint32_t n);
  void SetYResolution(std::uint32_t n);

  // Latitude and longitude from GPS tags 1 to 4. False when a tag is missing or is
  // not a rational with at least two values.
  bool DecodeGpsPosition(cGpsPosition& out) const;
  // A web map link showing the position: mapAddress followed by
  // "q=loc:<latitude>,<longitude>" with six decimals each.
  static std::u16string GetMapLink(const cGpsPosition& position);
  // The map service in front of the query; a setting of the application.
  static std::u16string mapAddress;
  static const char16_t* const kDefaultMapAddress;

  // Value of the first Orientation tag of IFD0; 0 when there is none.
  std::uint32_t Orientation() const;
  // Replaces the first Orientation tag of IFD0 by a SHORT, or appends one.
  void SetOrientation(std::uint16_t value);

  bool bigEndian = false;  // written "MM" when set, "II" otherwise
  cExifTagList ifd0;       // id 0, the main image directory
  cExifTagList exifIfd;    // id 1
  std::vector<std::uint8_t> makerNoteHeader;  // bytes before the maker-note directory
  cExifTagList makerNoteIfd;  // id 2
  cExifTagList gpsIfd;        // id 10
  cExifTagList ifd1;          // id 11, the thumbnail directory: read, never written
  std::string comment;        // the JPEG comment, 8-bit bytes

  // True when the maker-note header starts with "FUJIFILM": its directory is then
  // little-endian with offsets from the maker note's first byte.
  bool IsFujiMakerNote() const;

 protected:
  cExifInfo(const cExifInfo&) = default;
  cExifInfo& operator=(const cExifInfo&) = default;

 private:
  // The layout walk: stores offsets into target when it is set, compares them in
  // verify mode, and reports the end of the block.
  bool Layout(cExifInfo* target, bool verify, std::uint64_t* endOut) const;
  std::uint64_t MakerNoteSize() const;
};

}  // namespace PictureFile
