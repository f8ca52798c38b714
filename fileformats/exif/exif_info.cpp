/*
 * Finds and changes the tags of an Exif record and decides where each directory and value will sit
 * in the written block. Layout is the centre: one walk in write order serves size calculation,
 * offset assignment and verification, and the block writer must emit its bytes in that same order.
 * Adding, removing or resizing values makes the stored offsets stale until LayoutOffsets(false)
 * runs again. The other functions read or set single entries and rely on values being
 * little-endian in memory, whatever bigEndian says.
 */
#include "fileformats/exif/exif_info.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace PictureFile {

// Unknown types count as single bytes, and a rational is one 8-byte value here.
std::uint32_t GetTypeUnit(std::uint16_t type) {
  switch (type) {
    case 3: case 8: return 2;
    case 4: case 9: case 11: return 4;
    case 5: case 10: case 12: return 8;
    default: return 1;
  }
}

std::uint64_t GetTagValueSize(std::uint16_t type, std::uint32_t count) {
  // Widening first matters: 0x40000000 LONGs are 4 GiB, which in 32 bits would wrap to 0 and pass
  // for an inline value.
  return std::uint64_t(count) * GetTypeUnit(type);
}

std::uint32_t cExifTag::Value32() const {
  return std::uint32_t(value[0]) | std::uint32_t(value[1]) << 8 | std::uint32_t(value[2]) << 16 |
         std::uint32_t(value[3]) << 24;
}

void cExifTag::SetValue32(std::uint32_t v) {
  value[0] = std::uint8_t(v);
  value[1] = std::uint8_t(v >> 8);
  value[2] = std::uint8_t(v >> 16);
  value[3] = std::uint8_t(v >> 24);
}

// Returns the first of duplicate entries; the pointer lasts only until the list is changed.
const cExifTag* cExifTagList::Find(std::uint16_t tag) const {
  for (const cExifTag& t : tags)
    if (t.tag == tag) return &t;
  return nullptr;
}

cExifTag* cExifTagList::Find(std::uint16_t tag) {
  for (cExifTag& t : tags)
    if (t.tag == tag) return &t;
  return nullptr;
}

void cExifTagList::Clear() {
  tags.clear();
  nextOffset = 0;
}

// Takes out the first match only; a duplicate of the tag stays.
bool cExifTagList::Remove(std::uint16_t tag) {
  for (auto it = tags.begin(); it != tags.end(); ++it)
    if (it->tag == tag) {
      tags.erase(it);
      return true;
    }
  return false;
}

std::uint64_t cExifTagList::DataSize() const {
  std::uint64_t total = 0;
  for (const cExifTag& t : tags) total += t.data.size();
  return total;
}

const char16_t* const cExifInfo::kDefaultMapAddress = u"https://maps.google.com/maps?";
// Shared by all records, so a change affects every later GetMapLink.
std::u16string cExifInfo::mapAddress = cExifInfo::kDefaultMapAddress;

cExifInfo::cExifInfo() {
  ifd0.id = 0;
  exifIfd.id = 1;
  makerNoteIfd.id = 2;
  gpsIfd.id = 10;
  ifd1.id = 11;
}

cExifInfo::~cExifInfo() = default;

std::unique_ptr<cExifInfo> cExifInfo::Clone() const {
  return std::unique_ptr<cExifInfo>(new cExifInfo(*this));
}

// No terminating zero is added, so text must carry it if one is wanted. "Canon" (5 bytes) goes to
// data, with the field left 0 until the next layout, while "Abc" fits the field itself.
void cExifInfo::SetTagText(cExifTag& tag, std::string_view text) {
  tag.type = 2;
  tag.count = std::uint32_t(text.size());
  std::memset(tag.value, 0, sizeof tag.value);
  tag.data.clear();
  if (text.size() <= 4)
    std::memcpy(tag.value, text.data(), text.size());
  else
    tag.data.assign(text.begin(), text.end());
}

std::uint64_t cExifInfo::GetIfdSize(const cExifTagList& list) {
  // The count takes 2 bytes, each entry 12 and the next offset 4, then comes the data: 2 entries
  // with 10 bytes of data make 40.
  return 6 + 12 * std::uint64_t(list.tags.size()) + list.DataSize();
}

bool cExifInfo::VerifyIfdOffsets(const cExifTagList& list, std::uint64_t start) {
  std::uint64_t pos = start + 6 + 12 * std::uint64_t(list.tags.size());
  for (const cExifTag& t : list.tags) {
    // An entry without data holds its value in the field, so there is no offset to compare.
    if (t.data.empty()) continue;
    if (pos > 0xFFFFFFFFu || t.Value32() != pos) return false;
    pos += t.data.size();
  }
  return true;
}

bool cExifInfo::AssignIfdOffsets(cExifTagList& list, std::uint64_t start, bool verify) {
  if (verify) return VerifyIfdOffsets(list, start);
  // Values are packed in entry order without padding: 2 entries at start 100 put the first value
  // at 130.
  std::uint64_t pos = start + 6 + 12 * std::uint64_t(list.tags.size());
  for (cExifTag& t : list.tags) {
    if (t.data.empty()) continue;
    if (pos > 0xFFFFFFFFu) return false;
    t.SetValue32(std::uint32_t(pos));
    pos += t.data.size();
  }
  return true;
}

bool cExifInfo::IsFujiMakerNote() const {
  return makerNoteHeader.size() >= 8 && std::memcmp(makerNoteHeader.data(), "FUJIFILM", 8) == 0;
}

namespace {

bool IsIfd0Pointer(std::uint16_t tag) {
  return tag == cExifInfo::kTagExifPointer || tag == cExifInfo::kTagGpsPointer;
}

// Out-of-line data of IFD0 as written: the pointer entries carry offsets, never data.
std::uint64_t Ifd0Values(const cExifTagList& list) {
  std::uint64_t total = 0;
  for (const cExifTag& t : list.tags)
    if (!IsIfd0Pointer(t.tag)) total += t.data.size();
  return total;
}

}  // namespace

std::uint64_t cExifInfo::MakerNoteSize() const {
  return makerNoteHeader.size() + (IsFujiMakerNote() ? 4 : 0) + GetIfdSize(makerNoteIfd);
}

// One walk computes the block's size, stores the offsets (target set) or compares
// them (verify), so that the three can never disagree.
bool cExifInfo::Layout(cExifInfo* target, bool verify, std::uint64_t* endOut) const {
  const bool checked = verify || target;
  auto put = [&](const cExifTag& tag, cExifTag* dst, std::uint64_t offset) -> bool {
    // In size-only mode an offset over 32 bits is no failure, so GetBlockSize can still report the
    // full size.
    if (offset > 0xFFFFFFFFu) return !checked;
    if (verify) return tag.Value32() == offset;
    if (dst) dst->SetValue32(std::uint32_t(offset));
    return true;
  };
  const bool hasExif = ifd0.Has(kTagExifPointer);
  const bool hasGps = ifd0.Has(kTagGpsPointer);
  const std::uint64_t gps = hasGps ? GetIfdSize(gpsIfd) : 0;
  // The 14 is the 8-byte header plus IFD0's count and next offset. With 3 entries, 20 bytes of
  // IFD0 data and a GPS directory of 102 bytes, values start at 50 and the Exif directory at 172.
  const std::uint64_t start = 14 + 12 * std::uint64_t(ifd0.tags.size());
  const std::uint64_t exifStart = start + Ifd0Values(ifd0) + gps;

  std::uint64_t pos = start;
  std::uint64_t gpsAt = 0;
  bool gpsPlaced = false;
  for (std::size_t i = 0; i < ifd0.tags.size(); ++i) {
    const cExifTag& t = ifd0.tags[i];
    cExifTag* dst = target ? &target->ifd0.tags[i] : nullptr;
    if (t.tag == kTagExifPointer) {
      if (!put(t, dst, exifStart)) return false;
    } else if (t.tag == kTagGpsPointer) {
      if (!gpsPlaced) {  // the directory is written once, at its first pointer
        gpsPlaced = true;
        gpsAt = pos;
        if (checked) {
          bool ok = verify ? VerifyIfdOffsets(gpsIfd, pos)
                           : AssignIfdOffsets(target->gpsIfd, pos, false);
          if (!ok) return false;
        }
        pos += gps;
      }
      if (!put(t, dst, gpsAt)) return false;
    } else if (!t.data.empty()) {
      if (!put(t, dst, pos)) return false;
      pos += t.data.size();
    }
  }
  // Without an Exif pointer, exifIfd is neither counted nor written, even if it has entries.
  std::uint64_t end = exifStart;

  if (hasExif) {
    pos = exifStart + 6 + 12 * std::uint64_t(exifIfd.tags.size());
    bool makerPlaced = false;
    std::uint64_t makerAt = 0;
    for (std::size_t i = 0; i < exifIfd.tags.size(); ++i) {
      const cExifTag& t = exifIfd.tags[i];
      cExifTag* dst = target ? &target->exifIfd.tags[i] : nullptr;
      if (t.tag == kTagMakerNote) {
        // The note's bytes come from makerNoteHeader and makerNoteIfd; data of the entry's own
        // would not be written, so verification refuses it.
        if (verify && !t.data.empty()) return false;
        if (!makerPlaced) {
          makerPlaced = true;
          makerAt = pos;
          pos += MakerNoteSize();
        }
        if (!put(t, dst, makerAt)) return false;
      } else if (!t.data.empty()) {
        if (!put(t, dst, pos)) return false;
        pos += t.data.size();
      }
    }
    end = pos;
    if (makerPlaced && checked) {
      const bool fuji = IsFujiMakerNote();
      // A Fuji note counts from its own header: with 8 header bytes and 2 entries its values start
      // at 12 + 6 + 24 = 42 wherever the note lies. Other notes count from the block's start.
      std::uint64_t dirStart = fuji ? makerNoteHeader.size() + 4 : makerAt + makerNoteHeader.size();
      std::uint64_t vpos = dirStart + 6 + 12 * std::uint64_t(makerNoteIfd.tags.size());
      for (std::size_t i = 0; i < makerNoteIfd.tags.size(); ++i) {
        const cExifTag& t = makerNoteIfd.tags[i];
        if (t.data.empty()) continue;
        if (verify) {
          if (t.Value32() != vpos) break;  // maker notes vary; a difference only ends the check
        } else if (vpos > 0xFFFFFFFFu) {
          return false;
        } else {
          target->makerNoteIfd.tags[i].SetValue32(std::uint32_t(vpos));
        }
        vpos += t.data.size();
      }
    }
  }
  if (endOut) *endOut = end;
  return true;
}

bool cExifInfo::LayoutOffsets(bool verify) {
  // Matches the zero that WriteExifBlock puts there, as IFD1 is not written; the record loses its
  // link in verify mode too.
  ifd0.nextOffset = 0;
  // When assigning fails, some offsets may already have been changed.
  return Layout(verify ? nullptr : this, verify, nullptr);
}

bool cExifInfo::VerifyLayout() const { return Layout(nullptr, true, nullptr); }

std::uint64_t cExifInfo::GetBlockSize() const {
  std::uint64_t end = 0;
  Layout(nullptr, false, &end);
  return end;
}

void cExifInfo::ResetOrientation() {
  if (cExifTag* t = ifd0.Find(kTagOrientation)) t->SetValue32(1);
}

void cExifInfo::SetImageSize(std::uint32_t width, std::uint32_t height) {
  // Updates just the entries present and keeps their types: with the low byte first, 800 is stored
  // as 20 03 00 00 and reads the same as SHORT or LONG.
  auto set = [](cExifTagList& list, std::uint16_t tag, std::uint32_t v) {
    if (cExifTag* t = list.Find(tag)) t->SetValue32(v);
  };
  set(ifd0, kTagImageWidth, width);
  set(ifd0, kTagImageWidthXr, width);
  set(exifIfd, kTagPixelXDimension, width);
  set(ifd0, kTagImageHeight, height);
  set(ifd0, kTagImageHeightXr, height);
  set(exifIfd, kTagPixelYDimension, height);
}

namespace {

std::uint32_t Read32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
         std::uint32_t(p[3]) << 24;
}

void Write32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = std::uint8_t(v >> (8 * i));
}

void SetRational(cExifTagList& list, std::uint16_t tag, std::uint32_t n) {
  cExifTag* t = list.Find(tag);
  // The two halves are overwritten in place, so the data size and all offsets stay valid; setting
  // 300 stores 300/1.
  if (!t || t->data.size() < 8) return;
  Write32(t->data.data(), n);
  Write32(t->data.data() + 4, 1);
}

// The entry's value i as numerator / denominator in single precision.
bool RationalAt(const cExifTag& t, std::size_t i, float& out) {
  if (t.data.size() < 8 * (i + 1)) return false;
  const std::uint8_t* p = t.data.data() + 8 * i;
  out = float(Read32(p)) / float(Read32(p + 4));
  return true;
}

bool DecodeGpsCoordinate(const cExifTag& value, const cExifTag& reference, cGpsCoordinate& out) {
  if (value.type != 5 || value.count < 2) return false;
  float parts[3] = {0, 0, 0};
  // A missing third value leaves the seconds at 0.
  for (std::size_t i = 0; i < 3; ++i)
    if (!RationalAt(value, i, parts[i])) break;
  out.degrees = parts[0];
  out.minutes = parts[1];
  out.seconds = parts[2];
  // 48, 51 and 30 give 48 + 0.85 + 0.008333 = 48.858333. South and west negate decimal alone;
  // degrees stays as read.
  out.decimal = out.degrees + out.minutes / 60.0f + out.seconds / 3600.0f;
  const std::uint8_t ref = reference.data.empty() ? reference.value[0] : reference.data[0];
  if (ref == 'S' || ref == 'W') out.decimal = -out.decimal;
  // Without seconds, the minutes may carry the fraction: 51.5 becomes 51 minutes and 30 seconds.
  // The decimal value is already computed and stays as it is.
  if (out.seconds == 0.0f) {
    float whole = std::floor(out.minutes);
    out.seconds = (out.minutes - whole) * 60.0f;
    out.minutes = whole;
  }
  return true;
}

}  // namespace

float cExifInfo::GetXResolution() const {
  const cExifTag* t = ifd0.Find(kTagXResolution);
  float v = 0;
  if (!t || !RationalAt(*t, 0, v)) return 0;
  return v;
}

void cExifInfo::SetXResolution(std::uint32_t n) { SetRational(ifd0, kTagXResolution, n); }
void cExifInfo::SetYResolution(std::uint32_t n) { SetRational(ifd0, kTagYResolution, n); }

bool cExifInfo::DecodeGpsPosition(cGpsPosition& out) const {
  if (gpsIfd.tags.size() < 4) return false;
  const cExifTag* latRef = gpsIfd.Find(1);
  const cExifTag* lat = gpsIfd.Find(2);
  const cExifTag* lonRef = gpsIfd.Find(3);
  const cExifTag* lon = gpsIfd.Find(4);
  if (!latRef || !lat || !lonRef || !lon) return false;
  // Latitude is decoded first, so out may be half filled when the longitude fails.
  return DecodeGpsCoordinate(*lat, *latRef, out.latitude) &&
         DecodeGpsCoordinate(*lon, *lonRef, out.longitude);
}

std::u16string cExifInfo::GetMapLink(const cGpsPosition& position) {
  char query[96];
  // For 48.5 and 2.25 this gives "q=loc:48.500000,2.250000", pure ASCII, so the loop below can
  // widen it character by character.
  std::snprintf(query, sizeof query, "q=loc:%0.6f,%0.6f", double(position.latitude.decimal),
                double(position.longitude.decimal));
  std::u16string link = mapAddress;
  for (const char* c = query; *c; ++c) link.push_back(char16_t(*c));
  return link;
}

std::uint32_t cExifInfo::Orientation() const {
  const cExifTag* t = ifd0.Find(kTagOrientation);
  // One value or none: a longer field's bytes are an offset before the layout and data
  // after it, so reading it would turn the picture one way at one time and not at another.
  if (!t || t->count != 1) return 0;
  // A SHORT fills the first two bytes; the rest of the field is not the value's.
  return GetTypeUnit(t->type) == 2 ? (t->Value32() & 0xFFFF) : t->Value32();
}

void cExifInfo::SetOrientation(std::uint16_t value) {
  cExifTag t;
  t.tag = kTagOrientation;
  t.type = 3;
  t.count = 1;
  t.SetValue32(value);
  // Replacing the whole entry also drops any old data, and a new entry goes at the end of the
  // list; either can change the block's size, so offsets need assigning again.
  if (cExifTag* old = ifd0.Find(kTagOrientation))
    *old = t;
  else
    ifd0.tags.push_back(t);
}

}  // namespace PictureFile
