/*
 * Collects the pages a scanner or camera sends and assembles each one in memory.
 * PrepareItemTransfer sets an item up for a callback transfer, whose messages then arrive at
 * CDataCallback. A header message fixes the format, data bands are copied into a cImageStream that
 * grows as needed, and a new-page or termination message completes the page and moves it to the
 * caller's vector. The format must be known before the bands, because it decides whether room for
 * a BMP file header is kept in front. The DIB functions share one header parser, ReadDibFields,
 * and derive sizes and offsets from its fields.
 */
#include "dialogs/acquisition.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

namespace WiaWrap {

const cGuid kIidUnknown{0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const cGuid kIidWiaDataCallback{0xa558a866, 0xa5b0, 0x11d2, {0xa0, 0x8f, 0x00, 0xc0, 0x4f, 0x72, 0xdc, 0x3c}};
const cGuid kWiaImgFmtMemoryBmp{0xb96b3caa, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
const cGuid kWiaImgFmtBmp{0xb96b3cab, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
const cGuid kWiaImgFmtJpeg{0xb96b3cae, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};

namespace {

int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// The caller must make sure that at + digits lies within the text; ParseGuidText does so by
// checking the length first. On failure value holds the digits read so far.
bool HexValue(const std::u16string& text, std::size_t at, std::size_t digits, std::uint64_t& value) {
  value = 0;
  for (std::size_t i = 0; i < digits; ++i) {
    const int d = HexDigit(text[at + i]);
    if (d < 0) return false;
    value = value * 16 + std::uint64_t(d);
  }
  return true;
}

// Reading byte by byte gives little-endian values at any address, so the DIB need not be aligned;
// it often starts 14 bytes into a buffer.
std::uint32_t Get16(const std::uint8_t* p) { return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8; }
std::uint32_t Get32(const std::uint8_t* p) { return Get16(p) | Get16(p + 2) << 16; }
void Put16(std::uint8_t* p, std::uint32_t v) {
  p[0] = std::uint8_t(v);
  p[1] = std::uint8_t(v >> 8);
}
void Put32(std::uint8_t* p, std::uint32_t v) {
  Put16(p, v);
  Put16(p + 2, v >> 16);
}

constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiBitfields = 3;

// The fields the header operations use, read from any of the four header kinds.
struct cDibFields {
  std::uint32_t headerSize = 0;
  // Width and height are 64-bit so that negating the lowest 32-bit height cannot overflow.
  std::int64_t width = 0;
  std::int64_t height = 0;
  std::uint32_t bitCount = 0;
  std::uint32_t compression = kBiRgb;
  std::uint32_t sizeImage = 0;
  std::uint32_t colorsUsed = 0;
  std::uint32_t profileOffset = 0;
  std::uint32_t profileSize = 0;

  bool Core() const { return headerSize == 12; }
  // Lines are padded to 4 bytes: 10 pixels of 24 bits are 240 bits, (240 + 31) / 32 is 8, so the
  // line takes 32 bytes.
  std::uint64_t LineWidth() const { return ((std::uint64_t(width) * bitCount + 31) / 32) * 4; }
  std::uint64_t ColourTable() const {
    // Core headers have 3-byte table entries, the others 4-byte ones: at 8 bits that is 768
    // against 1024 bytes. A colour count that is given applies at any depth, even above 8 bits.
    if (Core()) return bitCount <= 8 ? std::uint64_t(3) << bitCount : 0;
    if (colorsUsed != 0) return std::uint64_t(4) * colorsUsed;
    return bitCount <= 8 ? std::uint64_t(4) << bitCount : 0;
  }
  // The three masks that follow a version-1 header.
  std::uint64_t Masks() const { return headerSize == 40 && compression == kBiBitfields ? 12 : 0; }
};

bool ReadDibFields(const std::uint8_t* dib, std::size_t bytes, cDibFields& f) {
  if (!dib || bytes < 4) return false;
  f.headerSize = Get32(dib);
  if (f.headerSize == 12) {
    if (bytes < 12) return false;
    // Core dimensions are unsigned 16-bit numbers. The larger headers store signed 32-bit ones,
    // where a negative height means the rows run from the top down.
    f.width = Get16(dib + 4);
    f.height = Get16(dib + 6);
    f.bitCount = Get16(dib + 10);
  } else if (f.headerSize == 40 || f.headerSize == 108 || f.headerSize == 124) {
    if (bytes < f.headerSize) return false;
    f.width = std::int32_t(Get32(dib + 4));
    f.height = std::int32_t(Get32(dib + 8));
    f.bitCount = Get16(dib + 14);
    f.compression = Get32(dib + 16);
    f.sizeImage = Get32(dib + 20);
    f.colorsUsed = Get32(dib + 32);
    // Only the 124-byte header has profile fields; for the others both stay 0.
    if (f.headerSize == 124) {
      f.profileOffset = Get32(dib + 112);
      f.profileSize = Get32(dib + 116);
    }
  } else {
    return false;
  }
  if (f.width < 0) return false;
  switch (f.bitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32: return true;
    default: return false;
  }
}

// Zero can serve as the failure answer because a real total or offset includes at least the 12
// bytes of the smallest header.
std::uint32_t Checked(std::uint64_t value) { return value > kMaxDibBytes ? 0 : std::uint32_t(value); }

}  // namespace

bool ParseGuidText(const std::u16string& text, cGuid& guid) {
  // The fixed length of 38 comes first, since all the indexing below depends on it.
  if (text.size() != 38 || text[0] != u'{' || text[37] != u'}') return false;
  if (text[9] != u'-' || text[14] != u'-' || text[19] != u'-' || text[24] != u'-') return false;
  // The parts gather in a local, so a bad digit late in the text leaves the caller's guid
  // untouched.
  cGuid out;
  std::uint64_t v = 0;
  if (!HexValue(text, 1, 8, v)) return false;
  out.data1 = std::uint32_t(v);
  if (!HexValue(text, 10, 4, v)) return false;
  out.data2 = std::uint16_t(v);
  if (!HexValue(text, 15, 4, v)) return false;
  out.data3 = std::uint16_t(v);
  // The last 8 bytes are read pair by pair in text order: two from the group before the final
  // dash, six from the group after it.
  for (int i = 0; i < 2; ++i) {
    if (!HexValue(text, 20 + 2 * i, 2, v)) return false;
    out.data4[i] = std::uint8_t(v);
  }
  for (int i = 0; i < 6; ++i) {
    if (!HexValue(text, 25 + 2 * i, 2, v)) return false;
    out.data4[2 + i] = std::uint8_t(v);
  }
  guid = out;
  return true;
}

cWiaPropValue cWiaPropValue::Long(std::int32_t value) {
  cWiaPropValue v;
  v.type = kVtI4;
  v.bits = std::uint32_t(value);
  return v;
}

cWiaPropValue cWiaPropValue::Clsid(const cGuid& value) {
  cWiaPropValue v;
  v.type = kVtClsid;
  v.guid = value;
  return v;
}

HResult ReadWiaLongProperty(cWiaProperties* storage, std::uint32_t id, std::int32_t* value) {
  if (!storage || !value) return kEPointer;
  cWiaPropValue v;
  const HResult hr = storage->Read(id, v);
  if (Failed(hr)) return hr;
  // Narrow types occupy only the low bytes, so the casts below drop the rest and restore the sign:
  // 0xFFFF gives -1 as kVtI2 and 65535 as kVtUi2.
  const std::uint32_t low = std::uint32_t(v.bits);
  double real = 0;
  switch (v.type) {
    case kVtI2: *value = std::int16_t(low); return kSOk;
    case kVtUi1: *value = std::uint8_t(low); return kSOk;
    case kVtI1: *value = std::int8_t(low); return kSOk;
    case kVtUi2: *value = std::uint16_t(low); return kSOk;
    case kVtI4: case kVtUi4: case kVtInt: case kVtUint: *value = std::int32_t(low); return kSOk;
    case kVtR4: {
      float f;
      std::memcpy(&f, &low, sizeof f);
      real = f;
      break;
    }
    case kVtR8: std::memcpy(&real, &v.bits, sizeof real); break;
    default: return kEFail;
  }
  // 300.6 becomes 301.1 and is cut to 301. NaN is tested first below because it fails both range
  // comparisons and would otherwise reach the cast.
  real += 0.5;
  // A device's value outside the 32-bit range saturates rather than being undefined.
  if (std::isnan(real)) *value = 0;
  else if (real >= 2147483647.0) *value = 2147483647;
  else if (real <= -2147483648.0) *value = -2147483647 - 1;
  else *value = std::int32_t(real);
  return kSOk;
}

HResult ReadWiaGuidProperty(cWiaProperties* storage, std::uint32_t id, cGuid* value) {
  if (!storage || !value) return kEPointer;
  cWiaPropValue v;
  const HResult hr = storage->Read(id, v);
  if (Failed(hr)) return hr;
  switch (v.type) {
    case kVtClsid: *value = v.guid; return kSOk;
    case kVtLpwstr: case kVtBstr: return ParseGuidText(v.wide, *value) ? kSOk : kEFail;
    case kVtLpstr: {
      // ParseGuidText demands exactly 38 characters, so anything after the closing brace is cut
      // off first.
      const std::string text = v.narrow.substr(0, 38);
      return ParseGuidText(std::u16string(text.begin(), text.end()), *value) ? kSOk : kEFail;
    }
    default: return kEFail;
  }
}

// ---------------------------------------------------------------- bitmap headers

std::uint32_t DibTotalSize(const std::uint8_t* dib, std::size_t bytes) {
  cDibFields f;
  if (!ReadDibFields(dib, bytes, f)) return 0;
  const std::uint64_t lines = std::uint64_t(f.height < 0 ? -f.height : f.height);
  if (f.Core()) return Checked(12 + f.ColourTable() + f.LineWidth() * lines);
  std::uint64_t image = f.sizeImage;
  // An uncompressed image may leave its size at 0, so it is computed: 10 by 2 pixels at 24 bits
  // give 32 * 2 = 64 bytes, 104 with a 40-byte header. A compressed image without a size counts as
  // 0, since its length cannot be derived.
  if (image == 0 && (f.compression == kBiRgb || f.compression == kBiBitfields)) image = f.LineWidth() * lines;
  std::uint64_t total = f.headerSize + f.ColourTable() + image + f.Masks();
  // The profile follows the pixels or starts at its own offset, whichever is later. With 1000
  // bytes so far and 500 of profile, offset 1200 gives 1700 and offset 124 gives 1500.
  if (f.headerSize == 124) total = std::max<std::uint64_t>(total, f.profileOffset) + f.profileSize;
  return Checked(total);
}

std::uint32_t DibBitsOffset(const std::uint8_t* dib, std::size_t bytes) {
  cDibFields f;
  if (!ReadDibFields(dib, bytes, f)) return 0;
  // A 40-byte header at 8 bits with a full colour table gives 40 + 1024 = 1064.
  std::uint64_t offset = f.headerSize + f.ColourTable() + f.Masks();
  // A profile that lies before the pixels pushes them back.
  if (f.headerSize == 124 && f.profileOffset <= offset) offset += f.profileSize;
  return Checked(offset);
}

bool DibRepairHeight(std::uint8_t* dib, std::size_t bytes, std::uint64_t available) {
  cDibFields f;
  if (!ReadDibFields(dib, bytes, f) || f.height != 0) return false;
  const std::uint64_t lineWidth = f.LineWidth();
  // A width of 0 gives an empty line, which must not reach the divisions below.
  if (lineWidth == 0) return false;
  if (f.Core()) {
    const std::uint64_t before = 12 + f.ColourTable();
    if (available < before) return false;
    // Only whole lines count: 100 bytes of 32-byte lines give a height of 3.
    const std::uint64_t lines = (available - before) / lineWidth;
    if (lines > 0xFFFF) return false;
    Put16(dib + 6, std::uint32_t(lines));
    return true;
  }
  // A stored image size is preferred to the available bytes, which are used only when it is 0.
  std::uint64_t image = f.sizeImage;
  if (image == 0) {
    const std::uint64_t before =
        f.headerSize + f.ColourTable() + f.Masks() + (f.headerSize == 124 ? f.profileSize : 0);
    if (available < before) return false;
    image = available - before;
    if (image > 0xFFFFFFFFu) return false;
  }
  const std::uint64_t lines = image / lineWidth;  // at most 2^30: the line is 4 bytes or more
  // Both fields are written after the last check, so a refusal leaves the header unchanged. With
  // 5000 bytes of 100-byte lines the height is stored as -50.
  Put32(dib + 20, std::uint32_t(image));
  Put32(dib + 8, std::uint32_t(-std::int64_t(lines)));
  return true;
}

// ---------------------------------------------------------------- pages

cImageStream::cImageStream(cImageStream&& other) noexcept
    : m_data(other.m_data), m_size(other.m_size), m_capacity(other.m_capacity), m_written(other.m_written) {
  // The source gives up its buffer, so its destructor frees nothing.
  other.m_data = nullptr;
  other.m_size = other.m_capacity = other.m_written = 0;
}

cImageStream& cImageStream::operator=(cImageStream&& other) noexcept {
  // Self-assignment would free the buffer it is about to take over.
  if (this != &other) {
    std::free(m_data);
    m_data = other.m_data;
    m_size = other.m_size;
    m_capacity = other.m_capacity;
    m_written = other.m_written;
    other.m_data = nullptr;
    other.m_size = other.m_capacity = other.m_written = 0;
  }
  return *this;
}

cImageStream::~cImageStream() { std::free(m_data); }

// Bytes between the size and the capacity are kept zero, so growth within the
// capacity costs nothing and calloc's fresh pages are written only by the device.
HResult cImageStream::SetSize(std::uint64_t size) {
  if (size > byteLimit) return kEOutOfMemory;
  const std::size_t wanted = std::size_t(size);
  // Covers shrinking and growth into spare room. With 80 bytes written and a new size of 50, bytes
  // 50 to 79 are cleared, so growing again later reads zeros there. Size 0 on a new stream also
  // ends here, with no buffer at all.
  if (wanted <= m_capacity) {
    // Only what was written beyond the new end needs zeroing again.
    const std::size_t dirty = std::min(m_written, m_size);
    if (dirty > wanted) std::memset(m_data + wanted, 0, dirty - wanted);
    m_written = std::min(m_written, wanted);
    m_size = wanted;
    return kSOk;
  }
  if (!m_data) {
    void* fresh = std::calloc(wanted, 1);
    if (!fresh) return kEOutOfMemory;
    m_data = static_cast<std::uint8_t*>(fresh);
    m_size = m_capacity = wanted;
    return kSOk;
  }
  // Growing by at least half keeps a page that arrives in many bands from being copied for each
  // one: capacity 1000 and a wanted 1001 give 1500.
  const std::size_t grown = std::size_t(std::min<std::uint64_t>(byteLimit, m_capacity + m_capacity / 2));
  const std::size_t capacity = std::max(wanted, grown);
  // Fresh zeroed memory and a copy of what was written: the new room is never touched.
  void* fresh = std::calloc(capacity, 1);
  // The old buffer is still in place here, so a failed allocation changes nothing. After success,
  // pointers taken from Data() earlier are invalid.
  if (!fresh) return kEOutOfMemory;
  std::memcpy(fresh, m_data, std::min(m_written, m_size));
  std::free(m_data);
  m_data = static_cast<std::uint8_t*>(fresh);
  m_capacity = capacity;
  m_size = wanted;
  return kSOk;
}

void cImageStream::Write(std::size_t at, const std::uint8_t* bytes, std::size_t length) {
  // Testing at first keeps m_size - at from wrapping around.
  if (length == 0 || at > m_size || length > m_size - at) return;
  std::memcpy(m_data + at, bytes, length);
  m_written = std::max(m_written, at + length);
}

// ---------------------------------------------------------------- the callback

CDataCallback::CDataCallback(ProgressFunction progress, void* context, std::int32_t* pageCount,
                             std::vector<cImageStream>* pages)
    : m_progress(progress), m_context(context), m_pageCount(pageCount), m_pages(pages) {}

HResult CDataCallback::QueryInterface(const cGuid& iid, void** object) {
  if (!object) return kEPointer;
  if (iid == kIidUnknown || iid == kIidWiaDataCallback) {
    *object = this;
    // The caller receives its own reference and must release it.
    AddRef();
    return kSOk;
  }
  *object = nullptr;
  return kENoInterface;
}

std::uint32_t CDataCallback::AddRef() { return std::uint32_t(++m_references); }

std::uint32_t CDataCallback::Release() {
  // The count is kept in a local because no member may be read after the object deletes itself.
  const std::int32_t left = --m_references;
  if (left == 0) delete this;
  return std::uint32_t(left);
}

HResult CDataCallback::ResizeImageStream(std::uint64_t size) {
  const HResult hr = m_stream.SetSize(size);
  if (Failed(hr)) return hr;
  m_hasStream = true;
  // m_dataSize includes the room for the file header. It is set only after SetSize has accepted
  // the size, so it does not change on failure.
  m_dataSize = std::uint32_t(size);
  return kSOk;
}

HResult CDataCallback::KeepImageStream() {
  // Without a stream there is no page to hand over, which is a success and leaves the count alone.
  if (!m_hasStream) return kSOk;
  if (!m_pages || !m_pageCount) return kEPointer;
  try {
    // The stream's move cannot throw, so if the vector cannot grow, the page stays in m_stream and
    // the count is not raised.
    m_pages->push_back(std::move(m_stream));
  } catch (const std::bad_alloc&) {
    return kEOutOfMemory;
  }
  ++*m_pageCount;
  m_stream = cImageStream();
  // Only the page's data is reset. The format and header room stay, so a following page without
  // its own header message is treated like this one.
  m_hasStream = false;
  m_dataSize = 0;
  return kSOk;
}

HResult CDataCallback::FinishPage() {
  if (m_bitmap && m_dataSize >= m_headerSize && m_stream.Data()) {
    std::uint8_t* dib = m_stream.Data() + m_headerSize;
    // The DIB's own bytes: what follows the room kept for the file header.
    const std::size_t dibBytes = m_dataSize - m_headerSize;
    // The height must be repaired first, because the total computed next depends on it.
    DibRepairHeight(dib, dibBytes, dibBytes);
    const std::uint32_t total = DibTotalSize(dib, dibBytes);
    const std::uint32_t bits = DibBitsOffset(dib, dibBytes);
    // A DIB whose header is not understood is still kept, with its 14 reserved bytes left as they
    // are.
    if (m_headerSize != 0 && total != 0 && bits != 0) {
      std::uint8_t* file = m_stream.Data();
      // Stored low byte first, this puts the letters "BM" at the start of the file.
      Put16(file, 0x4D42);
      Put32(file + 2, total + 14);
      Put32(file + 6, 0);
      // File offsets count from the file header, so pixels at 1064 in the DIB are at 1078 in the
      // file.
      Put32(file + 10, bits + 14);
    }
  }
  return KeepImageStream();
}

HResult CDataCallback::BandedDataCallback(std::int32_t message, std::int32_t status, std::int32_t percent,
                                          std::int32_t offset, std::int32_t length, std::int32_t, std::int32_t,
                                          std::uint8_t* buffer) {
  switch (message) {
    case kItMsgDataHeader: {
      // The fields up to and including bufferSize take 4 + 16 + 4 bytes. A message that ends there
      // is accepted, and pageCount then stays 0.
      constexpr std::int32_t kThroughBufferSize = 24;
      if (!buffer || length < kThroughBufferSize) return kEInvalidArg;
      cWiaDataCallbackHeader header;
      std::memcpy(&header, buffer, std::min<std::size_t>(std::size_t(length), sizeof header));
      m_bitmap = header.format == kWiaImgFmtMemoryBmp || header.format == kWiaImgFmtBmp;
      m_headerSize = m_bitmap ? 14 : 0;
      // An announced size reserves the whole page now; otherwise the first band decides.
      if (header.bufferSize > 0) return ResizeImageStream(std::uint64_t(m_headerSize) + std::uint32_t(header.bufferSize));
      return kSOk;
    }
    case kItMsgData: {
      if (m_progress) {
        const HResult hr = m_progress(status, percent, m_context);
        // S_FALSE is not a failure code, so it is tested separately; the band is dropped when the
        // user cancels.
        if (Failed(hr) || hr == kSFalse) return hr;
      }
      if (length > 0 && !buffer) return kEInvalidArg;
      // The first band of a bitmap begins with the DIB header, which tells the full size and saves
      // regrowing for later bands. If it cannot be read, the page grows band by band.
      if (!m_hasStream && offset == 0 && m_bitmap && buffer) {
        const std::uint32_t total = DibTotalSize(buffer, std::size_t(std::max(length, 0)));
        if (total != 0) {
          const HResult hr = ResizeImageStream(std::uint64_t(m_headerSize) + total);
          if (Failed(hr)) return hr;
        }
      }
      // Device offsets do not count the file header: offset 65536 with length 65536 covers 65550
      // to 131086. The 64-bit sums cannot overflow.
      const std::int64_t start = std::int64_t(m_headerSize) + offset;
      const std::int64_t end = start + length;
      // A band that would land before the page's start is refused like one past its end.
      if (end < 0 || start < 0 || length < 0) return kEOutOfMemory;
      if (std::uint64_t(end) > m_dataSize) {
        const HResult hr = ResizeImageStream(std::uint64_t(end));
        if (Failed(hr)) return hr;
      }
      m_stream.Write(std::size_t(start), buffer, std::size_t(length));
      return kSOk;
    }
    case kItMsgStatus: {
      if (!m_progress) return kSOk;
      const HResult hr = m_progress(status, percent, m_context);
      return Failed(hr) || hr == kSFalse ? hr : kSOk;
    }
    case kItMsgTermination:
    case kItMsgNewPage:
      // A termination that follows a new-page message finds no stream, so the last page is not
      // delivered twice.
      return m_hasStream ? FinishPage() : kSOk;
    default:
      return kSOk;
  }
}

// ---------------------------------------------------------------- the service

void AskFeederForAllPages(cWiaItem& root) {
  cWiaProperties* properties = root.Properties();
  std::int32_t type = 0, handling = 0;
  // Missing property storage also ends here, as the reader answers E_POINTER, so the write below
  // has a valid pointer.
  if (Failed(ReadWiaLongProperty(properties, kWiaDipDevType, &type))) return;
  // The device type is in the upper 16 bits and a subtype in the lower ones, so 0x00010003 is
  // still type 1.
  if ((std::uint32_t(type) >> 16) != std::uint32_t(kScannerDeviceType)) return;
  if (Failed(ReadWiaLongProperty(properties, kWiaDpsDocumentHandlingSelect, &handling))) return;
  if (!(handling & kFeederBit)) return;
  properties->Write(kWiaDpsPages, cWiaPropValue::Long(0), kWiaDpsNameBase);
}

HResult PrepareItemTransfer(cWiaItem& item, cWiaTransferInfo& info) {
  cWiaProperties* properties = item.Properties();
  if (!properties || !item.CanTransfer()) return kENoInterface;
  // The transfer kind is written before the preferred format is read, so the device answers with
  // callback transfer already chosen.
  HResult hr = properties->Write(kWiaIpaTymed, cWiaPropValue::Long(kTymedCallback), kWiaIpaNameBase);
  if (Failed(hr)) return hr;
  cGuid format;
  hr = ReadWiaGuidProperty(properties, kWiaIpaPreferredFormat, &format);
  if (Failed(hr)) return hr;
  hr = properties->Write(kWiaIpaFormat, cWiaPropValue::Clsid(format), kWiaIpaNameBase);
  if (Failed(hr)) return hr;
  std::int32_t bufferSize = 0;
  // The buffer size is the one property allowed to be missing; the default of 65536 then gives a
  // request of 131072 bytes below.
  if (Failed(ReadWiaLongProperty(properties, kWiaIpaBufferSize, &bufferSize))) bufferSize = 65536;
  info = cWiaTransferInfo{};
  // The structure's own size in bytes: seven fields of 4.
  info.size = 28;
  info.section = 0;
  info.bufferSize = std::uint32_t(bufferSize) * 2u;
  info.doubleBuffer = 1;
  return kSOk;
}

}  // namespace WiaWrap
