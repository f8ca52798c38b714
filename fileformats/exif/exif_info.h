#pragma once
// The Exif record that picture readers attach to a picture as its information
// object. Pictures own it and copy it through Clone.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace PictureFile {

struct cExifTag {
  std::uint16_t id = 0;
  std::uint16_t type = 0;   // Exif field type (1 byte, 3 short, 4 long, ...)
  std::uint32_t count = 0;  // number of values of that type
  std::uint32_t value = 0;  // the value itself when it fits in four bytes
  std::vector<std::uint8_t> data;  // the values' bytes when they do not
  friend bool operator==(const cExifTag&, const cExifTag&) = default;
};

using cExifTagList = std::vector<cExifTag>;

class cExifInfo {
 public:
  static constexpr std::uint16_t kTagOrientation = 274;

  cExifInfo() = default;
  virtual ~cExifInfo();

  // A new, independent copy owned by the caller.
  virtual std::unique_ptr<cExifInfo> Clone() const;

  // First tag with the identifier in the list, or null.
  static const cExifTag* FindTag(const cExifTagList& list, std::uint16_t id);
  static cExifTag* FindTag(cExifTagList& list, std::uint16_t id);
  // Replaces the first tag with the identifier, or appends one.
  static void SetTag(cExifTagList& list, const cExifTag& tag);

  // Value of the first Orientation tag of IFD0; 0 when there is none.
  std::uint32_t Orientation() const;
  void SetOrientation(std::uint16_t value);

  bool bigEndian = false;
  cExifTagList ifd0;
  cExifTagList exifIfd;
  cExifTagList gpsIfd;
  cExifTagList interopIfd;
  cExifTagList ifd1;  // thumbnail directory
  std::vector<std::uint8_t> makerNote;
  std::u16string comment;

 protected:
  cExifInfo(const cExifInfo&) = default;
  cExifInfo& operator=(const cExifInfo&) = default;
};

}  // namespace PictureFile
