// The acquisition's bitmap header functions on arbitrary bytes, then the band callback
// driven by a script of device messages (headers, bands at any offset, page ends) with
// progress answers that cancel or fail; every kept page goes to the BMP reader.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <vector>

#include "dialogs/acquisition.h"
#include "fileformats/pictures/bmp_file.h"
#include "fuzz/fuzz_support.h"

using namespace WiaWrap;

namespace {

// Shared by Answer, which sets it just before a message is delivered, and Progress, which hands it
// to the callback.
HResult g_progressAnswer = kSOk;

HResult Progress(std::int32_t, std::int32_t, void*) { return g_progressAnswer; }

// Offsets near the page, or the edges that once grew the stream without bound.
std::int32_t Offset(cFuzzInput& in) {
  // The two values around 1 << 24 sit 16 bytes below and exactly at the stream limit set in the
  // entry function. The lowest 32-bit value is written as a subtraction because 2147483648 does
  // not fit an int literal.
  static const std::int32_t kEdges[] = {-1, -14, -2147483647 - 1, (1 << 24) - 16, 1 << 24, 0x40000000, 2147483647};
  if (in.Bool()) return std::int32_t(in.Range(0, 1 << 16));
  return kEdges[in.Byte() % (sizeof kEdges / sizeof kEdges[0])];
}

void Answer(cFuzzInput& in) {
  const std::uint32_t pick = in.Range(0, 15);
  // Only picks 0 and 1 interrupt, so most scripts get past their first bands.
  g_progressAnswer = pick == 0 ? kSFalse : pick == 1 ? kEFail : kSOk;
}

}  // namespace

// The input is used twice from its first byte: whole as a bitmap header, then as the message
// script.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  PictureFile::cPictureFile::decodeByteLimit = 1 << 22;
  cImageStream::byteLimit = 1 << 24;  // pages past it take the refusal path
  {
    // A copy, because the height repair writes into its buffer and the fuzzer's input must stay
    // unchanged.
    std::vector<std::uint8_t> dib(data, data + size);
    const std::uint32_t total = DibTotalSize(dib.data(), dib.size());
    const std::uint32_t bits = DibBitsOffset(dib.data(), dib.size());
    // Both values are taken before the repair can alter the header. A total of 0 puts no bound on
    // the offset.
    FUZZ_CHECK(total == 0 || bits <= total);
    DibRepairHeight(dib.data(), dib.size(), dib.size());
  }

  std::int32_t count = 0;
  std::vector<cImageStream> pages;
  // Holds pointers to count and pages, which therefore have to outlive it; it is given up through
  // Release, not delete.
  CDataCallback* callback = new CDataCallback(&Progress, nullptr, &count, &pages);
  cFuzzInput in(data, size);
  while (!in.Empty()) {
    const std::int32_t message = std::int32_t(in.Range(1, 6));
    if (message == kItMsgDataHeader) {
      cWiaDataCallbackHeader header;
      const cGuid formats[] = {kWiaImgFmtMemoryBmp, kWiaImgFmtBmp, kWiaImgFmtJpeg, cGuid{}};
      header.format = formats[in.Byte() % 4];
      header.bufferSize = in.Bool() ? std::int32_t(in.Range(0, 1 << 16)) : Offset(in);
      header.size = sizeof header;
      std::uint8_t bytes[40] = {};
      std::memcpy(bytes, &header, sizeof header);
      // The claimed length may be shorter or longer than the header, up to 40, and the zero-filled
      // 40-byte buffer covers all of it.
      const std::int32_t length = in.Bool() ? std::int32_t(sizeof header) : std::int32_t(in.Range(0, 40));
      callback->BandedDataCallback(message, 0, 0, 0, length, 0, 0, bytes);
    } else if (message == kItMsgData) {
      Answer(in);
      const std::int32_t percent = in.Byte();
      const std::int32_t offset = Offset(in);
      const std::uint32_t wanted = in.U32();
      // The + 1 allows taking everything left and avoids a division by zero when nothing is. With
      // 100 bytes remaining, 205 gives 205 % 101 = 3.
      const std::size_t length = wanted % (std::min<std::size_t>(in.Remaining(), 4096) + 1);
      const std::string_view band = in.Take(length);
      std::vector<std::uint8_t> bytes(band.begin(), band.end());
      callback->BandedDataCallback(message, 1, percent, offset, std::int32_t(bytes.size()), 0, 0,
                                   bytes.empty() ? nullptr : bytes.data());
    } else {
      Answer(in);
      callback->BandedDataCallback(message, in.Byte(), in.Byte(), 0, 0, 0, 0, nullptr);
    }
  }
  // Sent even when the script stopped in the middle of a page, so the count is compared after a
  // termination message.
  callback->BandedDataCallback(kItMsgTermination, 0, 100, 0, 0, 0, 0, nullptr);
  FUZZ_CHECK(count == std::int32_t(pages.size()));
  callback->Release();
  for (const cImageStream& page : pages) {
    FUZZ_CHECK(page.Size() <= cImageStream::byteLimit);
    Painter::cPicture picture;
    PictureFile::cBitmapFile reader;
    // The result is ignored, since a page assembled from arbitrary bands may well be refused.
    reader.LoadFromMemory(picture, page.Data(), page.Size());
  }
  return 0;
}
