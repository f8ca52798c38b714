/*
 * Turns an Exif block into a cExifInfo record and back. While parsing, one reader carries the byte
 * order, the value budget and the visited directories from IFD0 through the Exif, GPS and IFD1
 * lists; its fatal flag ends the whole run, where a mere false from one directory does not. Values
 * are held little-endian in the record whatever the block's order, so both directions turn bytes
 * only for "MM" blocks. Writing emits the pieces in the order the record's layout assumed, so
 * offsets must be assigned before WriteExifBlock is called.
 */
#include "fileformats/exif/exif_block.h"

#include <algorithm>
#include <cstring>

namespace PictureFile {

const std::uint16_t kExifKeepTable[8] = {0x9000, 0x927C, 0x8825, 0x8773,
                                         0x9286, 0xA000, 0xA300, 0x9101};

namespace {

// Unit of the byte-order conversion: rationals turn per 4-byte half.
std::uint32_t SwapUnit(std::uint16_t type) {
  // Differs from GetTypeUnit for types 5 and 10: 72/1 stored as 00 00 00 48 00 00 00 01 must
  // become 48 00 00 00 01 00 00 00, while turning all 8 bytes at once would swap numerator and
  // denominator.
  switch (type) {
    case 3: case 8: return 2;
    case 4: case 9: case 11: case 5: case 10: return 4;
    case 12: return 8;
    default: return 1;
  }
}

void ReverseUnits(std::uint8_t* p, std::uint64_t size, std::uint32_t unit) {
  if (unit < 2) return;
  // A tail shorter than one unit stays as it is: 6 bytes in units of 4 turn only the first four.
  for (std::uint64_t i = 0; i + unit <= size; i += unit) std::reverse(p + i, p + i + unit);
}

class cBlockReader {
 public:
  cBlockReader(const std::uint8_t* d, std::uint64_t n) : data(d), size(n) {}
  bool Fits(std::uint64_t offset, std::uint64_t n) const {
    // Subtracting after the first test cannot wrap, whereas offset + n could for a huge n.
    return offset <= size && n <= size - offset;
  }
  bool U16(std::uint64_t offset, std::uint16_t& v) const {
    if (!Fits(offset, 2)) return false;
    const std::uint8_t* p = data + offset;
    v = bigEndian ? std::uint16_t(p[0] << 8 | p[1]) : std::uint16_t(p[1] << 8 | p[0]);
    return true;
  }
  bool U32(std::uint64_t offset, std::uint32_t& v) const {
    if (!Fits(offset, 4)) return false;
    const std::uint8_t* p = data + offset;
    v = bigEndian ? (std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 |
                     std::uint32_t(p[2]) << 8 | p[3])
                  : (std::uint32_t(p[3]) << 24 | std::uint32_t(p[2]) << 16 |
                     std::uint32_t(p[1]) << 8 | p[0]);
    return true;
  }

  const std::uint8_t* data;
  std::uint64_t size;
  bool bigEndian = false;
  std::uint64_t budget = 0;  // value bytes still allowed
  bool fatal = false;        // hostile data met: parsing ends with an error
  std::vector<std::uint64_t> visited;
};

bool InKeepTable(std::uint16_t tag, const std::uint16_t* keep, std::size_t keepCount) {
  return std::find(keep, keep + keepCount, tag) != keep + keepCount;
}

// pointers: the list is IFD0, whose Exif and GPS pointer entries hold offsets of
// directories, never values of their own.
bool ParseIfd(cBlockReader& r, std::uint64_t offset, cExifTagList& list,
              const std::uint16_t* keep, std::size_t keepCount, bool pointers = false) {
  list.Clear();
  if (std::find(r.visited.begin(), r.visited.end(), offset) != r.visited.end()) {
    r.fatal = true;  // a directory met twice: a loop
    return false;
  }
  r.visited.push_back(offset);
  std::uint16_t n = 0;
  if (!r.U16(offset, n)) return false;
  // The count takes 2 bytes and each entry 12: with 2 entries at offset 8, they fill bytes 10 to
  // 33 and the next-directory offset stands at 34.
  if (!r.Fits(offset + 2, 12 * std::uint64_t(n))) {
    r.fatal = true;  // more entries than the block holds
    return false;
  }
  for (std::uint16_t i = 0; i < n; ++i) {
    const std::uint64_t e = offset + 2 + 12 * std::uint64_t(i);
    cExifTag t;
    if (!r.U16(e, t.tag) || !r.U16(e + 2, t.type) || !r.U32(e + 4, t.count) ||
        t.count == 0xFFFFFFFFu) {
      list.Clear();
      return false;
    }
    const std::uint64_t size = t.ValueSize();
    // With more than 4 value bytes the field is an offset and turns as one 32-bit number now,
    // since the second loop needs it; an inline value waits for that loop to turn it by its type.
    if (r.bigEndian && size > 4) {
      std::uint32_t o = 0;
      r.U32(e + 8, o);
      t.SetValue32(o);
    } else {
      std::memcpy(t.value, r.data + e + 8, 4);
    }
    const bool plainType = (t.type >= 1 && t.type <= 6) || (t.type >= 8 && t.type <= 12);
    // Type 7 and unknown types pass only by the table or with at most 3 bytes.
    if (plainType || InKeepTable(t.tag, keep, keepCount) || size <= 3) list.tags.push_back(t);
  }
  // A directory cut right before its next-directory offset still gets its values,
  // so that no entry keeps an offset in place of its value.
  std::uint32_t next = 0;
  const bool nextRead = r.U32(offset + 2 + 12 * std::uint64_t(n), next);
  list.nextOffset = std::int32_t(next);

  for (auto it = list.tags.begin(); it != list.tags.end();) {
    cExifTag& t = *it;
    std::uint64_t size = t.ValueSize();
    const bool pointer =
        pointers && (t.tag == cExifInfo::kTagExifPointer || t.tag == cExifInfo::kTagGpsPointer);
    if (size > 4 && !pointer) {
      const std::uint64_t o = t.Value32();
      if (o >= r.size) {  // the value is nowhere in the block: drop the entry
        it = list.tags.erase(it);
        continue;
      }
      if (size > r.size - o) {  // cut to the whole units inside the block
        const std::uint32_t unit = GetTypeUnit(t.type);
        // With 10 bytes left, 8 SHORTs become 5 and 2 rationals become 1.
        t.count = std::uint32_t((r.size - o) / unit);
        size = t.ValueSize();
        // A size this small now means an inline value, and the offset in the field would be read
        // as that value, so the entry goes.
        if (size <= 4) {
          it = list.tags.erase(it);
          continue;
        }
      }
      // The budget starts at the block's size and runs on across directories: in a 1000-byte
      // block, a second 600-byte value finds only 400 left.
      if (size > r.budget) {  // values overlapping again and again
        r.fatal = true;
        list.Clear();
        return false;
      }
      r.budget -= size;
      t.data.assign(r.data + o, r.data + o + size);
    }
    if (r.bigEndian) {
      const std::uint32_t unit = SwapUnit(t.type);
      if (size <= 4)
        ReverseUnits(t.value, size, unit);
      else
        ReverseUnits(t.data.data(), t.data.size(), unit);
    }
    ++it;
  }
  return nextRead;
}

}  // namespace

bool ParseExifBlock(cExifInfo& info, const std::uint8_t* data, std::size_t size) {
  cBlockReader r(data, size);
  r.budget = size;
  if (size < 8) return false;
  if (data[0] == 'I' && data[1] == 'I')
    r.bigEndian = false;
  else if (data[0] == 'M' && data[1] == 'M')
    r.bigEndian = true;
  else
    return false;
  std::uint16_t magic = 0;
  std::uint32_t ifd0Offset = 0;
  if (!r.U16(2, magic) || magic != 42 || !r.U32(4, ifd0Offset) || ifd0Offset >= size) return false;
  // The record is untouched until the header has passed.
  info.bigEndian = r.bigEndian;
  info.ifd0.id = 0;
  const std::size_t keepCount = std::size(kExifKeepTable);
  // False without fatal means a directory that is cut or unreadable; parsing goes on with whatever
  // entries the list kept.
  ParseIfd(r, ifd0Offset, info.ifd0, kExifKeepTable, keepCount, true);
  if (r.fatal) return false;

  if (const cExifTag* p = info.ifd0.Find(cExifInfo::kTagExifPointer)) {
    const std::uint32_t o = p->Value32();
    if (o < size) {
      info.exifIfd.id = 1;
      if (ParseIfd(r, o, info.exifIfd, kExifKeepTable, keepCount))
        info.exifIfd.Remove(cExifInfo::kTagMakerNote);  // maker notes of files are not kept
      if (r.fatal) return false;
    }
  }
  // The interoperability directory is never written, so its pointer would point
  // at unrelated bytes of the written block: it goes with the directory.
  info.ifd0.Remove(cExifInfo::kTagInteropPointer);
  info.exifIfd.Remove(cExifInfo::kTagInteropPointer);
  // Looked up only after the removals, because erasing from ifd0 shifts its entries and could
  // leave an earlier pointer on the wrong one.
  if (cExifTag* p = info.ifd0.Find(cExifInfo::kTagGpsPointer)) {
    const std::uint32_t o = p->Value32();
    if (o < size) {
      info.gpsIfd.id = 10;
      // With no table, UNDEFINED GPS values of more than 3 bytes are dropped.
      ParseIfd(r, o, info.gpsIfd, nullptr, 0);
      if (r.fatal) return false;
    }
  }
  // The offset is stored signed, so it is cast back before the comparison: 0xFFFFFFFF is held as
  // -1 and has to count as huge, not as small. IFD1's own next offset is not followed.
  if (info.ifd0.nextOffset != 0 && std::uint32_t(info.ifd0.nextOffset) < size) {
    info.ifd1.id = 11;
    ParseIfd(r, std::uint32_t(info.ifd0.nextOffset), info.ifd1, kExifKeepTable, keepCount);
    if (r.fatal) return false;
  }
  return true;
}

namespace {

class cBlockWriter {
 public:
  explicit cBlockWriter(std::vector<std::uint8_t>& o) : out(o) {}
  void U16(std::uint16_t v, bool be) {
    if (be) {
      out.push_back(std::uint8_t(v >> 8));
      out.push_back(std::uint8_t(v));
    } else {
      out.push_back(std::uint8_t(v));
      out.push_back(std::uint8_t(v >> 8));
    }
  }
  void U32(std::uint32_t v, bool be) {
    for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (be ? 24 - 8 * i : 8 * i)));
  }
  void Bytes(const std::uint8_t* p, std::size_t n) { out.insert(out.end(), p, p + n); }
  // A value from native order into the block's order.
  void Value(const cExifTag& t, bool be) {
    // An index rather than a pointer, since the insertion may move the vector's storage.
    const std::size_t at = out.size();
    Bytes(t.data.data(), t.data.size());
    if (be) ReverseUnits(out.data() + at, t.data.size(), SwapUnit(t.type));
  }
  void Entry(const cExifTag& t, bool be, bool isOffset) {
    U16(t.tag, be);
    U16(t.type, be);
    U32(t.count, be);
    if (!be) {
      Bytes(t.value, 4);
    } else if (isOffset || !t.data.empty() || t.ValueSize() > 4) {
      U32(t.Value32(), true);
    } else {
      std::uint8_t field[4];
      std::memcpy(field, t.value, 4);
      // Inline values stay left-aligned: a SHORT 1 goes from 01 00 00 00 to 00 01 00 00.
      ReverseUnits(field, t.ValueSize(), SwapUnit(t.type));
      Bytes(field, 4);
    }
  }
  // Entries and next-directory offset; isOffset tells pointer entries.
  template <class IsPointer>
  void Directory(const cExifTagList& list, std::uint32_t next, bool be, IsPointer isPointer) {
    // The count is narrowed to 16 bits, so the caller has to refuse longer lists first.
    U16(std::uint16_t(list.tags.size()), be);
    for (const cExifTag& t : list.tags) Entry(t, be, isPointer(t.tag));
    U32(next, be);
  }
  void Values(const cExifTagList& list, bool be) {
    for (const cExifTag& t : list.tags)
      if (!t.data.empty()) Value(t, be);
  }
  std::vector<std::uint8_t>& out;
};

}  // namespace

bool WriteExifBlock(const cExifInfo& info, std::vector<std::uint8_t>& out) {
  if (!info.VerifyLayout()) return false;
  const std::uint64_t size = info.GetBlockSize();
  if (info.ifd0.tags.size() > 0xFFFF || info.exifIfd.tags.size() > 0xFFFF ||
      info.gpsIfd.tags.size() > 0xFFFF || info.makerNoteIfd.tags.size() > 0xFFFF ||
      size > 0xFFFFFFFFu)
    return false;
  // Offsets count from here, not from the start of out, which may already hold other bytes.
  const std::size_t base = out.size();
  const bool be = info.bigEndian;
  cBlockWriter w(out);
  w.Bytes(reinterpret_cast<const std::uint8_t*>(be ? "MM" : "II"), 2);
  w.U16(42, be);
  w.U32(8, be);
  auto none = [](std::uint16_t) { return false; };
  // Pointer entries hold their offset as their own value (a LONG), so they turn
  // like any inline value and read back whatever their type.
  w.Directory(info.ifd0, 0, be, none);
  // The GPS directory goes among IFD0's values at its first pointer entry, just where Layout
  // places it; further pointers share that copy.
  bool gpsWritten = false;
  for (const cExifTag& t : info.ifd0.tags) {
    if (t.tag == cExifInfo::kTagGpsPointer) {
      if (gpsWritten) continue;
      gpsWritten = true;
      w.Directory(info.gpsIfd, std::uint32_t(info.gpsIfd.nextOffset), be, none);
      w.Values(info.gpsIfd, be);
    } else if (t.tag != cExifInfo::kTagExifPointer && !t.data.empty()) {
      w.Value(t, be);
    }
  }
  // The Exif directory follows all of IFD0's values, wherever its pointer stands in the list.
  if (info.ifd0.Has(cExifInfo::kTagExifPointer)) {
    w.Directory(info.exifIfd, std::uint32_t(info.exifIfd.nextOffset), be,
                [](std::uint16_t tag) { return tag == cExifInfo::kTagMakerNote; });
    bool makerWritten = false;
    for (const cExifTag& t : info.exifIfd.tags) {
      if (t.tag == cExifInfo::kTagMakerNote) {
        if (makerWritten) continue;
        makerWritten = true;
        w.Bytes(info.makerNoteHeader.data(), info.makerNoteHeader.size());
        const bool fuji = info.IsFujiMakerNote();
        // Fuji notes are little-endian even in "MM" blocks and count offsets from their own
        // header: an 8-byte header is followed by 12, stored as 0C 00 00 00.
        if (fuji) w.U32(std::uint32_t(info.makerNoteHeader.size() + 4), false);
        const bool mbe = fuji ? false : be;
        w.Directory(info.makerNoteIfd, std::uint32_t(info.makerNoteIfd.nextOffset), mbe, none);
        w.Values(info.makerNoteIfd, mbe);
      } else if (!t.data.empty()) {
        w.Value(t, be);
      }
    }
  }
  if (out.size() - base != size) {  // cannot happen after the check; never hand out a torn block
    out.resize(base);
    return false;
  }
  return true;
}

}  // namespace PictureFile
