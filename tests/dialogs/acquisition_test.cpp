/*
 * Tests scanner acquisition from the raw DIB header up to the prepared transfer. The header
 * functions work out sizes from the header bytes; the callback uses such sizes to collect bands
 * into an image stream, and hands a stream to the page list when a new-page or termination message
 * ends it. Fake items and fake property storages play the device, so whole transfers run without
 * hardware. A data header message has to come before the bands of a page, and the page list must
 * outlive the callback that points into it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "dialogs/acquisition.h"
#include "dialogs/fake_wia_device.h"
#include "fileformats/pictures/bmp_file.h"

using namespace WiaWrap;
using namespace FakeWia;

namespace {

// Copies the bytes because fields such as the file size at offset 2 of a BMP are not aligned for a
// direct 32-bit read. The result has the host's byte order, matching what HeaderBytes writes.
std::uint32_t Get32(const std::uint8_t* p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

// The defaults describe a valid 10 x 5 picture at 24 bits, so a row states just the fields it
// changes. The size field picks the layout: 12 is the core header, the others are information
// headers.
struct cHeader {
  std::uint32_t size = 40;
  std::int32_t width = 10;
  std::int32_t height = 5;
  std::uint16_t bitCount = 24;
  std::uint32_t compression = 0;
  std::uint32_t sizeImage = 0;
  std::uint32_t colorsUsed = 0;
  std::uint32_t profileOffset = 0;
  std::uint32_t profileSize = 0;
};

// Just the header's bytes: the functions must not need more.
std::vector<std::uint8_t> HeaderBytes(const cHeader& h) {
  // The buffer is as long as the header claims to be, held between 4 and 124 bytes. A size of 0
  // still leaves room for the size field, and 0xFFFFFFFF does not allocate 4 GiB.
  std::vector<std::uint8_t> b(h.size == 12 ? 12 : std::clamp<std::uint32_t>(h.size, 4, 124));
  auto put16 = [&](std::size_t at, std::uint32_t v) {
    // Fields past the end of a shorter header are dropped. A 40-byte header therefore loses the
    // profile fields at 112 and 116 even when a row sets them.
    if (at + 2 <= b.size()) std::memcpy(b.data() + at, &v, 2);
  };
  auto put32 = [&](std::size_t at, std::uint32_t v) {
    if (at + 4 <= b.size()) std::memcpy(b.data() + at, &v, 4);
  };
  put32(0, h.size);
  // The core layout stores width and height as 16-bit values at 4 and 6 and has no compression,
  // size or colour count, so it is finished here.
  if (h.size == 12) {
    put16(4, std::uint32_t(h.width));
    put16(6, std::uint32_t(h.height));
    put16(8, 1);
    put16(10, h.bitCount);
    return b;
  }
  put32(4, std::uint32_t(h.width));
  put32(8, std::uint32_t(h.height));
  put16(12, 1);
  put16(14, h.bitCount);
  put32(16, h.compression);
  put32(20, h.sizeImage);
  put32(32, h.colorsUsed);
  put32(112, h.profileOffset);
  put32(116, h.profileSize);
  return b;
}

cHeader H(std::uint32_t size, std::int32_t width, std::int32_t height, std::uint16_t bits) {
  cHeader h;
  h.size = size;
  h.width = width;
  h.height = height;
  h.bitCount = bits;
  return h;
}

}  // namespace

// Lines: ((width x bits + 31) / 32) x 4 bytes. Expected values worked by hand from
// the header rules.
TEST(DibHeader, TotalSizeAndBitsOffset) {
  struct Row {
    const char* name;
    cHeader header;
    std::uint32_t total, bits;
  };
  // Takes the header by value and returns the changed copy, which lets a table row adjust one
  // field inside its initializer.
  auto with = [](cHeader h, auto change) {
    change(h);
    return h;
  };
  const Row rows[] = {
      // 10 x 5 at 24 bits: 32-byte lines, no table.
      {"v1 24-bit", H(40, 10, 5, 24), 40 + 160, 40},
      {"v1 24-bit top-down", H(40, 10, -5, 24), 40 + 160, 40},
      // 8 bits without colours-used: 256 entries of 4 bytes; 12-byte lines.
      {"v1 8-bit full table", H(40, 10, 5, 8), 40 + 1024 + 60, 40 + 1024},
      {"v1 8-bit 16 colours", with(H(40, 10, 5, 8), [](cHeader& h) { h.colorsUsed = 16; }), 40 + 64 + 60, 40 + 64},
      // 33 pixels at 1 bit: 8-byte lines; two colours.
      {"v1 1-bit", H(40, 33, 4, 1), 40 + 8 + 32, 40 + 8},
      {"v1 4-bit size given", with(H(40, 10, 5, 4), [](cHeader& h) { h.sizeImage = 999; }), 40 + 64 + 999, 40 + 64},
      // BI_BITFIELDS adds the masks after a version-1 header only.
      {"v1 16-bit bitfields", with(H(40, 10, 5, 16), [](cHeader& h) { h.compression = 3; }), 40 + 100 + 12, 52},
      {"v4 16-bit bitfields", with(H(108, 10, 5, 16), [](cHeader& h) { h.compression = 3; }), 108 + 100, 108},
      {"v1 32-bit", H(40, 3, 2, 32), 40 + 24, 40},
      // A compressed picture without its size counts no pixels.
      {"v1 RLE8 no size", with(H(40, 10, 5, 8), [](cHeader& h) { h.compression = 1; }), 40 + 1024, 40 + 1024},
      // Version 5: the profile after the pixels raises the total to its offset.
      {"v5 profile after", with(H(124, 10, 5, 24), [](cHeader& h) { h.profileOffset = 300, h.profileSize = 50; }),
       350, 124},
      // ... and a profile before the pixels pushes them back.
      {"v5 profile before", with(H(124, 10, 5, 24), [](cHeader& h) { h.profileOffset = 124, h.profileSize = 40; }),
       124 + 160 + 40, 164},
      // Core headers: 3-byte colours, 16-bit sizes.
      {"core 8-bit", H(12, 10, 5, 8), 12 + 768 + 60, 12 + 768},
      {"core 24-bit", H(12, 3, 2, 24), 12 + 24, 12},
  };
  // Both functions see the header alone, with no colour table or pixels behind it, so the totals
  // must come from the fields. For the plain 8-bit row that is 40 + 256 x 4 + 12 x 5 = 1124, with
  // the pixels at 1064.
  for (const Row& row : rows) {
    const std::vector<std::uint8_t> b = HeaderBytes(row.header);
    EXPECT_EQ(DibTotalSize(b.data(), b.size()), row.total) << row.name;
    EXPECT_EQ(DibBitsOffset(b.data(), b.size()), row.bits) << row.name;
  }
}

TEST(DibHeader, HostileHeadersAnswerZero) {
  auto with = [](cHeader h, auto change) {
    change(h);
    return h;
  };
  // The rows cover header sizes that match no known layout, bit counts outside the accepted set,
  // negative widths and results too large to return. The smallest 32-bit integer is used as a
  // height because its absolute value does not fit the same type, so a plain negation would
  // overflow. The colour count row would need 0xFFFFFFFF x 4 bytes of table, which wraps in 32-bit
  // arithmetic.
  const cHeader rows[] = {
      H(0, 10, 5, 24), H(41, 10, 5, 24), H(64, 10, 5, 24), H(0xFFFFFFFF, 10, 5, 24),
      H(40, 10, 5, 0), H(40, 10, 5, 2), H(40, 10, 5, 3), H(40, 10, 5, 7), H(40, 10, 5, 15), H(40, 10, 5, 48),
      H(40, 10, 5, 64), H(12, 10, 5, 32 + 1), H(40, -10, 5, 24), H(40, std::numeric_limits<std::int32_t>::min(), 5, 24),
      // Sizes past 2 GiB: huge pictures, a colour count of 4 billion, a far profile.
      H(40, 0x7FFFFFFF, 0x7FFFFFFF, 32), H(40, 0x7FFFFFFF, std::numeric_limits<std::int32_t>::min(), 32),
      with(H(40, 10, 5, 8), [](cHeader& h) { h.colorsUsed = 0xFFFFFFFF; }),
  };
  for (const cHeader& h : rows) {
    const std::vector<std::uint8_t> b = HeaderBytes(h);
    EXPECT_EQ(DibTotalSize(b.data(), b.size()), 0u) << h.size << " " << h.width << " " << h.bitCount;
  }
  // A profile offset of 4 GiB spoils the total only; the pixels still start after the header.
  const std::vector<std::uint8_t> far = HeaderBytes(with(H(124, 10, 5, 24), [](cHeader& h) { h.profileOffset = ~0u; }));
  EXPECT_EQ(DibTotalSize(far.data(), far.size()), 0u);
  EXPECT_EQ(DibBitsOffset(far.data(), far.size()), 124u);
  // A header that does not fit in what was received is not read.
  const std::vector<std::uint8_t> v5 = HeaderBytes(H(124, 10, 5, 24));
  // 3 bytes do not even hold the size field. 40 bytes would be a whole version-1 header, but the
  // size field says 124, so the claimed size decides and not the smallest usable one.
  for (std::size_t bytes : {std::size_t(0), std::size_t(3), std::size_t(40), std::size_t(123)}) {
    EXPECT_EQ(DibTotalSize(v5.data(), bytes), 0u) << bytes;
    EXPECT_EQ(DibBitsOffset(v5.data(), bytes), 0u) << bytes;
  }
  EXPECT_EQ(DibTotalSize(nullptr, 100), 0u);
  // The height is 0 and could be repaired, but the call passes 40 bytes for a header that claims
  // 124. The refusal comes from that mismatch.
  std::vector<std::uint8_t> copy = v5;
  copy[8] = 0;  // height 0
  EXPECT_FALSE(DibRepairHeight(copy.data(), 40, 1000));
}

TEST(DibHeader, RepairHeightFromTheAvailableSize) {
  struct Row {
    const char* name;
    cHeader header;
    std::uint64_t available;
    bool repaired;
    std::int32_t height;      // as stored afterwards (core: its 16 bits)
    std::uint32_t sizeImage;  // information headers
  };
  auto with = [](cHeader h, auto change) {
    change(h);
    return h;
  };
  // The line count is what remains after header, masks, table and profile, divided by the line
  // size and rounded down. In the narrow row 1202 bytes remain, giving 1202 / 4 = 300 lines, while
  // the stored image size keeps the 2 spare bytes. An image size already in the header wins over
  // the available size, as 1200 does over 99999. Information headers get a negative height for
  // top-down lines; core headers store theirs unsigned, so 65536 lines do not fit.
  const Row rows[] = {
      // 300 lines of 32 bytes after a 40-byte header: top-down, 9600 bytes.
      {"v1 24-bit", H(40, 10, 0, 24), 40 + 300 * 32, true, -300, 9600},
      // One pixel wide: 4-byte lines; half a line more is no line.
      {"v1 narrow", H(40, 1, 0, 24), 40 + 300 * 4 + 2, true, -300, 1202},
      {"v1 size given", with(H(40, 1, 0, 24), [](cHeader& h) { h.sizeImage = 1200; }), 99999, true, -300, 1200},
      {"v1 8-bit table", H(40, 10, 0, 8), 40 + 1024 + 12 * 7, true, -7, 84},
      {"v1 bitfields", with(H(40, 10, 0, 16), [](cHeader& h) { h.compression = 3; }), 40 + 12 + 20 * 9, true, -9, 180},
      {"v5 profile", with(H(124, 10, 0, 24), [](cHeader& h) { h.profileSize = 100; }), 124 + 100 + 32 * 4, true, -4,
       128},
      {"core 8-bit", H(12, 10, 0, 8), 12 + 768 + 12 * 7, true, 7, 0},
      {"height stored", H(40, 10, 5, 24), 40 + 300 * 32, false, 5, 0},
      {"width 0", H(40, 0, 0, 24), 40 + 300 * 32, false, 0, 0},
      {"less than the header", H(40, 10, 0, 8), 40 + 1000, false, 0, 0},
      {"core over 65535 lines", H(12, 1, 0, 8), 12 + 768 + 4 * 65536, false, 0, 0},
      {"image over 4 GiB", H(40, 10, 0, 24), 40 + (std::uint64_t(1) << 32), false, 0, 0},
  };
  for (const Row& row : rows) {
    std::vector<std::uint8_t> b = HeaderBytes(row.header);
    EXPECT_EQ(DibRepairHeight(b.data(), b.size(), row.available), row.repaired) << row.name;
    // The two layouts keep the height in different places: 16 bits at offset 6 in a core header,
    // 32 bits at offset 8 otherwise. A refused repair must leave both height and image size as
    // they were.
    if (row.header.size == 12) {
      EXPECT_EQ(std::int32_t(b[6] | b[7] << 8), row.height) << row.name;
    } else {
      EXPECT_EQ(std::int32_t(Get32(b.data() + 8)), row.height) << row.name;
      EXPECT_EQ(Get32(b.data() + 20), row.repaired ? row.sizeImage : row.header.sizeImage) << row.name;
    }
  }
}

// ---------------------------------------------------------------- the callback

namespace {

// The callback receives the addresses of both members and updates them as pages end. Declare this
// before the callback, so that it is destroyed after it.
struct cPages {
  std::int32_t count = 0;
  std::vector<cImageStream> streams;
};

// Records each progress call and can switch from S_OK to another answer part way through, which
// imitates a user cancelling in the middle of a page.
struct cProgressLog {
  std::vector<std::pair<std::int32_t, std::int32_t>> calls;
  HResult answer = kSOk;
  std::size_t answerFromCall = 0;  // calls before this one answer S_OK
};

HResult LogProgress(std::int32_t status, std::int32_t percent, void* context) {
  auto* log = static_cast<cProgressLog*>(context);
  log->calls.push_back({status, percent});
  // The call is logged before the comparison, so calls count from 1. With answerFromCall at 2,
  // calls one and two get S_OK and the third gets the chosen answer.
  return log->calls.size() > log->answerFromCall ? log->answer : kSOk;
}

// Owns the one reference that new gives and releases it at the end of the scope. Without a log,
// both the progress function and its context are null, so these tests also cover a callback that
// has nobody to ask.
struct cCallback {
  CDataCallback* callback;
  explicit cCallback(cPages& pages, cProgressLog* progress = nullptr)
      : callback(new CDataCallback(progress ? &LogProgress : nullptr, progress, &pages.count, &pages.streams)) {}
  ~cCallback() { callback->Release(); }
  CDataCallback* operator->() { return callback; }
  CDataCallback& operator*() { return *callback; }
};

// Sends the message that starts a page. The format decides whether room for a BMP file header is
// kept, and a bufferSize of 0 means the page's size is not announced.
HResult Header(CDataCallback& c, const cGuid& format, std::int32_t bufferSize) {
  cWiaDataCallbackHeader h;
  h.size = sizeof h;
  h.format = format;
  h.bufferSize = bufferSize;
  return c.BandedDataCallback(kItMsgDataHeader, 0, 0, 0, sizeof h, 0, 0, reinterpret_cast<std::uint8_t*>(&h));
}

// Sends one slice of the page, with its offset counted from the start of the DIB and not from the
// start of the stream. The callback has to add the 14 bytes of file header itself. The caller
// keeps at + length inside the vector.
HResult Band(CDataCallback& c, std::vector<std::uint8_t>& bytes, std::size_t at, std::size_t length) {
  return c.BandedDataCallback(kItMsgData, 1, 50, std::int32_t(at), std::int32_t(length), 0, 0, bytes.data() + at);
}

// Reads a finished page back with the BMP reader, which shows that the stream is a usable file and
// not just the right bytes. A failed read marks the test as failed but still returns the picture.
Painter::cPicture Open(const cImageStream& stream) {
  Painter::cPicture picture;
  PictureFile::cBitmapFile reader;
  EXPECT_TRUE(reader.LoadFromMemory(picture, stream.Data(), stream.Size()));
  return picture;
}

}  // namespace

TEST(AcquisitionCallback, ThreeFeederPagesBecomeThreeBmpFiles) {
  cLog log;
  cFakeItem item(log);
  // Pages of different sizes, in bands that split lines, the first size announced.
  item.pages = {MakeDib(10, 5, 24, -1, 1), MakeDib(7, 3, 24, -1, 2), MakeDib(13, 4, 24, -1, 3)};
  // The lines are 32, 24 and 40 bytes long, so bands of 37 bytes do not keep step with them. The
  // first page of 200 bytes arrives as five full bands and one of 15.
  item.band = 37;
  cPages pages;
  cProgressLog progress;
  cCallback callback(pages, &progress);
  EXPECT_EQ(item.GetBandedData(cWiaTransferInfo{}, *callback), kSOk);
  ASSERT_EQ(pages.count, 3);
  ASSERT_EQ(pages.streams.size(), 3u);
  const std::int32_t widths[] = {10, 7, 13}, heights[] = {5, 3, 4};
  for (std::size_t p = 0; p < 3; ++p) {
    const cImageStream& s = pages.streams[p];
    const std::vector<std::uint8_t>& dib = item.pages[p];
    // The stream may be longer than its picture, so only a lower bound is checked here. The file
    // size field below is compared exactly, because it must describe the DIB and not the buffer.
    ASSERT_GE(s.Size(), dib.size() + 14);
    // "BM", the file's size, reserved zeros, pixels after 14 + 40 bytes.
    EXPECT_EQ(s.Data()[0], 'B');
    EXPECT_EQ(s.Data()[1], 'M');
    EXPECT_EQ(Get32(s.Data() + 2), dib.size() + 14) << p;
    EXPECT_EQ(Get32(s.Data() + 6), 0u);
    EXPECT_EQ(Get32(s.Data() + 10), 54u);
    EXPECT_EQ(0, std::memcmp(s.Data() + 14, dib.data(), dib.size())) << p;
    const Painter::cPicture picture = Open(s);
    EXPECT_EQ(picture.width, widths[p]);
    EXPECT_EQ(picture.height, heights[p]);
  }
  // Every band reported its progress: status 1, the device's percentage.
  ASSERT_FALSE(progress.calls.empty());
  EXPECT_EQ(progress.calls.back(), std::make_pair(1, 100));
  // After the last page the stream belongs to the list, and the callback holds no unfinished page.
  EXPECT_FALSE(callback->HasStream());
}

TEST(AcquisitionCallback, PageSizing) {
  std::vector<std::uint8_t> dib = MakeDib(10, 5, 24);  // 200 bytes
  {
    // An announced size is the page's size, whatever the bands.
    cPages pages;
    cCallback callback(pages);
    ASSERT_EQ(Header(*callback, kWiaImgFmtBmp, 4096), kSOk);
    EXPECT_TRUE(callback->IsBitmapTransfer());
    // For a bitmap the data size includes the 14 bytes kept in front for the file header. The 200
    // bytes sent next fill just part of the page and must not shrink it.
    EXPECT_EQ(callback->DataSize(), 14u + 4096);
    for (std::size_t at = 0; at < dib.size(); at += 64) ASSERT_EQ(Band(*callback, dib, at, std::min<std::size_t>(64, dib.size() - at)), kSOk);
    EXPECT_EQ(callback->DataSize(), 14u + 4096);
  }
  {
    // Without one, the first band's header sizes the page.
    cPages pages;
    cCallback callback(pages);
    ASSERT_EQ(Header(*callback, kWiaImgFmtMemoryBmp, 0), kSOk);
    EXPECT_FALSE(callback->HasStream());
    ASSERT_EQ(Band(*callback, dib, 0, 64), kSOk);
    // The first 64 bytes contain the whole 40-byte header, which gives 40 + 5 x 32 = 200 bytes.
    // The page gets its full size although 136 bytes are still to come.
    EXPECT_EQ(callback->DataSize(), 14u + 200);
    // A band past the end grows it.
    std::vector<std::uint8_t> more(300, 7);
    // This band covers bytes 250 to 300 of the DIB, past the 200 that the header promised. The
    // page grows to the end of the band, 14 + 300, leaving a gap from 200 to 250.
    ASSERT_EQ(callback->BandedDataCallback(kItMsgData, 1, 1, 250, 50, 0, 0, more.data()), kSOk);
    EXPECT_EQ(callback->DataSize(), 14u + 300);
  }
  {
    // Another format keeps no room for a file header and grows band by band.
    cPages pages;
    cCallback callback(pages);
    ASSERT_EQ(Header(*callback, kWiaImgFmtJpeg, 0), kSOk);
    EXPECT_FALSE(callback->IsBitmapTransfer());
    EXPECT_EQ(callback->HeaderSize(), 0u);
    ASSERT_EQ(Band(*callback, dib, 0, 100), kSOk);
    EXPECT_EQ(callback->DataSize(), 100u);
  }
}

TEST(AcquisitionCallback, ScrollFedPageGetsItsHeight) {
  // A one-pixel-wide page of 300 lines with no height: 4-byte lines, so counting the
  // file header's 14 bytes as data would give 303 lines.
  std::vector<std::uint8_t> dib = MakeDib(1, 0, 24, 300);
  cPages pages;
  cCallback callback(pages);
  ASSERT_EQ(Header(*callback, kWiaImgFmtMemoryBmp, 0), kSOk);
  for (std::size_t at = 0; at < dib.size(); at += 100)
    ASSERT_EQ(Band(*callback, dib, at, std::min<std::size_t>(100, dib.size() - at)), kSOk);
  // The number of lines is known only when the page ends, so the header is repaired at this
  // message: 1240 bytes less the 40-byte header, at 4 bytes a line, make 300 lines. No new-page
  // message came before, so termination has to store the page as well.
  ASSERT_EQ(callback->BandedDataCallback(kItMsgTermination, 0, 100, 0, 0, 0, 0, nullptr), kSOk);
  ASSERT_EQ(pages.streams.size(), 1u);
  const cImageStream& s = pages.streams[0];
  EXPECT_EQ(std::int32_t(Get32(s.Data() + 14 + 8)), -300);
  EXPECT_EQ(Get32(s.Data() + 14 + 20), 1200u);
  // The file's size is exactly what arrived: nothing claimed that is not there.
  EXPECT_EQ(Get32(s.Data() + 2), 14u + 40 + 1200);
  EXPECT_EQ(s.Size(), 14u + 40 + 1200);
  const Painter::cPicture picture = Open(s);
  EXPECT_EQ(picture.height, 300);
  EXPECT_EQ(picture.width, 1);
}

TEST(AcquisitionCallback, ProgressAnswersEndTheTransfer) {
  struct Row {
    HResult answer;
    std::size_t fromCall;
  };
  // S_FALSE (cancel) and an error both come back at once; the pages before stay.
  for (const Row row : {Row{kSFalse, 3}, Row{kEFail, 3}, Row{kSFalse, 1}}) {
    cLog log;
    cFakeItem item(log);
    item.pages = {MakeDib(10, 5, 24), MakeDib(10, 5, 24), MakeDib(10, 5, 24)};
    item.band = 100;  // two bands a page: calls 1-2 page 1, 3-4 page 2
    cPages pages;
    cProgressLog progress;
    progress.answer = row.answer;
    // The rows count calls from 1, while the log wants the number of calls that pass before the
    // answer changes.
    progress.answerFromCall = row.fromCall - 1;
    cCallback callback(pages, &progress);
    EXPECT_EQ(item.GetBandedData(cWiaTransferInfo{}, *callback), row.answer);
    EXPECT_EQ(progress.calls.size(), row.fromCall);
    // Call 3 is the first band of page two, so page one is complete and stays. Stopping at call 1
    // leaves nothing finished, and the page in progress is not handed over in either case.
    const std::size_t kept = row.fromCall == 3 ? 1 : 0;
    EXPECT_EQ(pages.streams.size(), kept);
    EXPECT_EQ(pages.count, std::int32_t(kept));
  }
  // Status messages ask the progress function too.
  cPages pages;
  cProgressLog progress;
  progress.answer = kSFalse;
  cCallback callback(pages, &progress);
  EXPECT_EQ(callback->BandedDataCallback(kItMsgStatus, 2, 10, 0, 0, 0, 0, nullptr), kSFalse);
  EXPECT_EQ(progress.calls, (std::vector<std::pair<std::int32_t, std::int32_t>>{{2, 10}}));
}

TEST(AcquisitionCallback, BandsOutsideThePageAreRefused) {
  std::vector<std::uint8_t> bytes(64, 9);
  struct Row {
    const char* name;
    std::int32_t offset, length;
    HResult answer;
  };
  // The second row ends inside the page, at -5 + 10 = 5, so checking the end of a band is not
  // enough; the offset itself must not be negative. The size rows fail before any growth, which is
  // why the data size stays 0.
  const Row rows[] = {
      {"negative offset", -100, 50, kEOutOfMemory},
      {"before the page", -5, 10, kEOutOfMemory},
      {"negative length", 0, -1, kEOutOfMemory},
      {"past 1 GiB", 0x40000000, 64, kEOutOfMemory},
      {"no buffer", 0, 64, kEInvalidArg},
  };
  for (const Row& row : rows) {
    cPages pages;
    cCallback callback(pages);
    ASSERT_EQ(Header(*callback, kWiaImgFmtJpeg, 0), kSOk);
    std::uint8_t* buffer = row.answer == kEInvalidArg ? nullptr : bytes.data();
    EXPECT_EQ(callback->BandedDataCallback(kItMsgData, 1, 0, row.offset, row.length, 0, 0, buffer), row.answer)
        << row.name;
    EXPECT_EQ(callback->DataSize(), 0u) << row.name;
  }
  // A DIB header announcing 1.6 GB cannot be held.
  cPages pages;
  cCallback callback(pages);
  ASSERT_EQ(Header(*callback, kWiaImgFmtBmp, 0), kSOk);
  // 20000 x 20000 x 4 is 1.6 billion bytes, below the 2 GiB limit of the header functions but
  // above what a stream may hold. Just the 40 header bytes are sent, so the refusal comes from the
  // computed size.
  std::vector<std::uint8_t> huge = HeaderBytes(H(40, 20000, 20000, 32));
  EXPECT_EQ(callback->BandedDataCallback(kItMsgData, 1, 0, 0, 40, 0, 0, huge.data()), kEOutOfMemory);
  // ... nor an announced size past the limit; a short data header is no header.
  EXPECT_EQ(Header(*callback, kWiaImgFmtBmp, 0x7FFFFFFF), kEOutOfMemory);
  std::uint8_t shortHeader[20] = {};
  EXPECT_EQ(callback->BandedDataCallback(kItMsgDataHeader, 0, 0, 0, 20, 0, 0, shortHeader), kEInvalidArg);
}

TEST(AcquisitionCallback, JpegPageIsKeptAsSentAndTheBmpReaderRefusesIt) {
  cLog log;
  std::vector<std::uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 1, 2, 3, 4, 5, 6, 0xFF, 0xD9};
  auto item = cFakeItem::Bitmap(log, {jpeg}, kWiaImgFmtJpeg);
  // The 12 bytes arrive as bands of 5, 5 and 2. The format is not a bitmap, so they start at the
  // very beginning of the stream, and the BMP reader finds no "BM" there.
  item->band = 5;
  cPages pages;
  cCallback callback(pages);
  ASSERT_EQ(item->GetBandedData(cWiaTransferInfo{}, *callback), kSOk);
  ASSERT_EQ(pages.streams.size(), 1u);
  ASSERT_GE(pages.streams[0].Size(), jpeg.size());
  EXPECT_EQ(0, std::memcmp(pages.streams[0].Data(), jpeg.data(), jpeg.size()));
  Painter::cPicture picture;
  PictureFile::cBitmapFile reader;
  EXPECT_FALSE(reader.LoadFromMemory(picture, pages.streams[0].Data(), pages.streams[0].Size()));
}

TEST(AcquisitionCallback, UnknownDibIsKeptWithoutFileHeader) {
  // A bitmap transfer whose DIB the header rules do not know: no "BM" is invented.
  std::vector<std::uint8_t> dib = MakeDib(10, 5, 24);
  // Byte 14 is the low byte of the bit count. The size is announced in the data header below, so
  // the page can be received without understanding its DIB.
  dib[14] = 7;  // 7 bits a pixel
  cPages pages;
  cCallback callback(pages);
  ASSERT_EQ(Header(*callback, kWiaImgFmtMemoryBmp, std::int32_t(dib.size())), kSOk);
  ASSERT_EQ(Band(*callback, dib, 0, dib.size()), kSOk);
  ASSERT_EQ(callback->BandedDataCallback(kItMsgNewPage, 0, 0, 0, 0, 0, 0, nullptr), kSOk);
  ASSERT_EQ(pages.streams.size(), 1u);
  // The 14 bytes in front are still there but stay zero: no signature and no pixel offset. The
  // page is handed over all the same and counts as one.
  EXPECT_EQ(Get32(pages.streams[0].Data()), 0u);
  EXPECT_EQ(Get32(pages.streams[0].Data() + 10), 0u);
  // An end without a page keeps nothing.
  EXPECT_EQ(callback->BandedDataCallback(kItMsgTermination, 0, 0, 0, 0, 0, 0, nullptr), kSOk);
  EXPECT_EQ(pages.count, 1);
}

TEST(AcquisitionCallback, InterfacesAndReferences) {
  cPages pages;
  CDataCallback* callback = new CDataCallback(nullptr, nullptr, &pages.count, &pages.streams);
  // Starts as a non-null value so that the test can see the refused query reset it to null.
  void* object = reinterpret_cast<void*>(1);
  const cGuid other{0x12345678, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
  EXPECT_EQ(callback->QueryInterface(other, &object), kENoInterface);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(callback->QueryInterface(kIidUnknown, nullptr), kEPointer);
  for (const cGuid& iid : {kIidUnknown, kIidWiaDataCallback}) {
    EXPECT_EQ(callback->QueryInterface(iid, &object), kSOk);
    EXPECT_EQ(object, callback);
  }
  // One reference from new and one from each answer.
  EXPECT_EQ(callback->AddRef(), 4u);
  EXPECT_EQ(callback->Release(), 3u);
  EXPECT_EQ(callback->Release(), 2u);
  EXPECT_EQ(callback->Release(), 1u);
  // The last one frees the callback and its unfinished page (the leak check sees it).
  std::vector<std::uint8_t> dib = MakeDib(10, 5, 24);
  // The single reference left is released while a page is still open. The page must be freed with
  // the callback and not added to the list, so the count stays 0.
  ASSERT_EQ(Header(*callback, kWiaImgFmtBmp, 0), kSOk);
  ASSERT_EQ(Band(*callback, dib, 0, dib.size()), kSOk);
  EXPECT_EQ(callback->Release(), 0u);
  EXPECT_EQ(pages.count, 0);
}

TEST(ImageStream, GrowsKeepingBytesAndZeroesWhatWasDropped) {
  cImageStream s;
  ASSERT_EQ(s.SetSize(10), kSOk);
  const std::vector<std::uint8_t> marks(10, 0xAB);
  s.Write(0, marks.data(), marks.size());
  s.Write(5, marks.data(), 6);  // past the end: nothing
  // Bytes 4 to 9 held 0xAB before the shrink. Growing again must show them as zero even if the old
  // memory is reused, otherwise gaps between bands would contain leftovers of earlier data.
  ASSERT_EQ(s.SetSize(4), kSOk);
  ASSERT_EQ(s.SetSize(1000), kSOk);
  for (std::size_t i = 0; i < 1000; ++i) ASSERT_EQ(s.Data()[i], i < 4 ? 0xAB : 0) << i;
  // A refused size leaves the stream as it was, still 1000 bytes. Moving it away afterwards leaves
  // the source empty.
  EXPECT_EQ(s.SetSize(kMaxImageStreamBytes + 1), kEOutOfMemory);
  EXPECT_EQ(s.Size(), 1000u);
  cImageStream moved = std::move(s);
  EXPECT_EQ(moved.Size(), 1000u);
  EXPECT_EQ(s.Size(), 0u);
}

// ---------------------------------------------------------------- properties

namespace {

// Builds a property value from its type and raw bits, so a test can set exactly what a reader
// finds. Types narrower than 64 bits use the low part: 0xFFFB as an I2 is -5.
cWiaPropValue Raw(std::uint16_t type, std::uint64_t bits) {
  cWiaPropValue v;
  v.type = type;
  v.bits = bits;
  return v;
}

std::uint64_t FloatBits(float f) {
  std::uint32_t b;
  std::memcpy(&b, &f, 4);
  return b;
}

std::uint64_t DoubleBits(double d) {
  std::uint64_t b;
  std::memcpy(&b, &d, 8);
  return b;
}

}  // namespace

TEST(WiaProperties, LongByVariantType) {
  struct Row {
    const char* name;
    cWiaPropValue value;
    HResult answer;
    std::int32_t result;
  };
  cWiaPropValue text;
  text.type = kVtBstr;
  text.wide = u"12";
  // Integers keep their bits, so an unsigned 0xFFFFFFFF comes out as -1. The fractions match
  // adding 0.5 and cutting toward zero: 2.5 gives 3, but -1.7 becomes -1.2 and then -1, not -2.
  // Values out of range stop at the nearest limit and NaN gives 0. A text is not parsed, even when
  // it holds digits.
  const Row rows[] = {
      {"I2", Raw(kVtI2, 0xFFFB), kSOk, -5},
      {"UI1", Raw(kVtUi1, 200), kSOk, 200},
      {"I1", Raw(kVtI1, 0xF0), kSOk, -16},
      {"UI2", Raw(kVtUi2, 0xFFFF), kSOk, 65535},
      {"I4", Raw(kVtI4, 0xFFFFFFF9), kSOk, -7},
      {"UI4", Raw(kVtUi4, 0xFFFFFFFF), kSOk, -1},
      {"INT", Raw(kVtInt, 300), kSOk, 300},
      {"UINT", Raw(kVtUint, 0x80000000), kSOk, std::numeric_limits<std::int32_t>::min()},
      {"R4 2.5", Raw(kVtR4, FloatBits(2.5f)), kSOk, 3},
      {"R4 2.4", Raw(kVtR4, FloatBits(2.4f)), kSOk, 2},
      {"R8 -1.7", Raw(kVtR8, DoubleBits(-1.7)), kSOk, -1},
      {"R8 300.49", Raw(kVtR8, DoubleBits(300.49)), kSOk, 300},
      {"R8 1e20", Raw(kVtR8, DoubleBits(1e20)), kSOk, std::numeric_limits<std::int32_t>::max()},
      {"R8 -1e20", Raw(kVtR8, DoubleBits(-1e20)), kSOk, std::numeric_limits<std::int32_t>::min()},
      {"R8 NaN", Raw(kVtR8, DoubleBits(std::nan(""))), kSOk, 0},
      {"BSTR", text, kEFail, 77},
      {"CLSID", cWiaPropValue::Clsid(kWiaImgFmtBmp), kEFail, 77},
      {"EMPTY", Raw(kVtEmpty, 0), kEFail, 77},
  };
  for (const Row& row : rows) {
    cFakeProperties storage;
    storage.values[42] = row.value;
    // 77 is a marker: a failed read must leave the caller's value untouched, so a default set
    // beforehand survives.
    std::int32_t value = 77;
    EXPECT_EQ(ReadWiaLongProperty(&storage, 42, &value), row.answer) << row.name;
    EXPECT_EQ(value, row.result) << row.name;
  }
  cFakeProperties storage;
  std::int32_t value = 77;
  EXPECT_EQ(ReadWiaLongProperty(&storage, 42, &value), kEFail);  // not there
  EXPECT_EQ(ReadWiaLongProperty(nullptr, 42, &value), kEPointer);
  EXPECT_EQ(value, 77);
}

TEST(WiaProperties, GuidByVariantType) {
  const cGuid bmp = kWiaImgFmtBmp;
  auto wide = [](std::uint16_t type, std::u16string s) {
    cWiaPropValue v;
    v.type = type;
    v.wide = std::move(s);
    return v;
  };
  cWiaPropValue narrow;
  narrow.type = kVtLpstr;
  // A GUID in braces is 38 characters long, and the text after it is ignored. Lower-case digits
  // count the same as upper-case ones.
  narrow.narrow = "{b96b3cab-0728-11d3-9d7b-0000f81ef32e} and more";
  struct Row {
    const char* name;
    cWiaPropValue value;
    HResult answer;
  };
  const Row rows[] = {
      {"CLSID", cWiaPropValue::Clsid(bmp), kSOk},
      {"LPWSTR", wide(kVtLpwstr, u"{B96B3CAB-0728-11D3-9D7B-0000F81EF32E}"), kSOk},
      {"BSTR", wide(kVtBstr, u"{b96b3cab-0728-11D3-9d7b-0000F81EF32e}"), kSOk},
      {"LPSTR, first 38", narrow, kSOk},
      {"no braces", wide(kVtLpwstr, u"B96B3CAB-0728-11D3-9D7B-0000F81EF32E"), kEFail},
      {"dash moved", wide(kVtLpwstr, u"{B96B3CA-B0728-11D3-9D7B-0000F81EF32E}"), kEFail},
      {"not hex", wide(kVtLpwstr, u"{B96B3CAB-0728-11D3-9D7B-0000F81EF32G}"), kEFail},
      {"I4", cWiaPropValue::Long(5), kEFail},
  };
  for (const Row& row : rows) {
    cFakeProperties storage;
    storage.values[7] = row.value;
    cGuid value;
    EXPECT_EQ(ReadWiaGuidProperty(&storage, 7, &value), row.answer) << row.name;
    // A refused text must not leave the expected GUID behind, so the comparison has to agree with
    // the answer in both directions.
    EXPECT_EQ(value == bmp, row.answer == kSOk) << row.name;
  }
}

TEST(WiaItems, FeederAskedForAllPagesOnlyOnScannersWithOne) {
  struct Row {
    std::int32_t type, handling;
    bool written;
  };
  // The device type's high 16 bits: 1 scanner, 2 camera; handling bit 1: feeder.
  const Row rows[] = {{0x00010000, 1, true}, {0x00010003, 5, true}, {0x00010000, 2, false},
                      {0x00020000, 1, false}, {0x00000001, 1, false}};
  for (const Row& row : rows) {
    cLog log;
    cFakeItem root(log);
    root.properties.values[kWiaDipDevType] = cWiaPropValue::Long(row.type);
    root.properties.values[kWiaDpsDocumentHandlingSelect] = cWiaPropValue::Long(row.handling);
    AskFeederForAllPages(root);
    ASSERT_EQ(log.writes.size(), row.written ? 1u : 0u) << row.type;
    if (row.written) {
      // The IDs are written as plain numbers here, so a wrong constant in the header would be
      // noticed. The value 0 must go out as a VT_I4.
      EXPECT_EQ(log.writes[0].id, 3096u);
      EXPECT_EQ(log.writes[0].value.type, kVtI4);
      EXPECT_EQ(log.writes[0].value.bits, 0u);
      EXPECT_EQ(log.writes[0].nameBase, 3074u);
    }
  }
  // Without a type nothing is asked.
  cLog log;
  cFakeItem root(log);
  root.hasProperties = false;
  AskFeederForAllPages(root);
  EXPECT_TRUE(log.writes.empty());
}

TEST(WiaItems, TransferPreparedInThePreferredFormat) {
  cLog log;
  auto item = cFakeItem::Bitmap(log, {}, kWiaImgFmtJpeg);
  item->properties.values[kWiaIpaBufferSize] = cWiaPropValue::Long(32768);
  cWiaTransferInfo info;
  ASSERT_EQ(PrepareItemTransfer(*item, info), kSOk);
  // Two writes in a fixed order: property 4108 first, then the format the item itself prefers,
  // here JPEG and not a bitmap.
  ASSERT_EQ(log.writes.size(), 2u);
  EXPECT_EQ(log.writes[0].id, 4108u);
  EXPECT_EQ(log.writes[0].value.bits, 128u);
  EXPECT_EQ(log.writes[0].nameBase, 4098u);
  EXPECT_EQ(log.writes[1].id, 4106u);
  EXPECT_EQ(log.writes[1].value.type, kVtClsid);
  EXPECT_EQ(log.writes[1].value.guid, kWiaImgFmtJpeg);
  EXPECT_EQ(info.size, 28u);
  EXPECT_EQ(info.section, 0u);
  // The buffer is twice the size the item reports, 2 x 32768, and double buffering is switched on.
  EXPECT_EQ(info.bufferSize, 65536u);
  EXPECT_EQ(info.doubleBuffer, 1);
  // Without a buffer size the device gets twice 65536.
  item->properties.values.erase(kWiaIpaBufferSize);
  ASSERT_EQ(PrepareItemTransfer(*item, info), kSOk);
  EXPECT_EQ(info.bufferSize, 131072u);
  // A missing property, a refused write or an item without transfer ends the preparation.
  item->properties.values.erase(kWiaIpaPreferredFormat);
  EXPECT_EQ(PrepareItemTransfer(*item, info), kEFail);
  // The preferred format is still missing, yet the answer is the write's own error. The first
  // write therefore comes before that format is read, and its error code is passed on unchanged.
  item->properties.writeResult = HResult(0x80210006u);
  EXPECT_EQ(PrepareItemTransfer(*item, info), HResult(0x80210006u));
  // Writes still fail at this point, so kENoInterface shows that the transfer interface is asked
  // for before anything is written.
  item->canTransfer = false;
  EXPECT_EQ(PrepareItemTransfer(*item, info), kENoInterface);
  item->canTransfer = true;
  item->hasProperties = false;
  EXPECT_EQ(PrepareItemTransfer(*item, info), kENoInterface);
}
