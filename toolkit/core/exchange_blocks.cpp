#include "toolkit/core/exchange_blocks.h"

#include <cstring>

#include "raster/picture.h"

namespace Window {

namespace {

constexpr std::uint64_t kMaxBlock = 0xFFFFFFFFull;
constexpr std::uint32_t kDibHeaderBytes = 40;
constexpr std::uint32_t kDibV5HeaderBytes = 124;

void Put16(std::uint8_t* at, std::uint16_t value) {
  at[0] = std::uint8_t(value);
  at[1] = std::uint8_t(value >> 8);
}

void Put32(std::uint8_t* at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = std::uint8_t(value >> (8 * i));
}

}  // namespace

std::uint64_t DibRowBytes(std::int32_t width) {
  if (width < 1) return 0;
  return (3 * std::uint64_t(width) + 3) / 4 * 4;
}

std::uint64_t ClipboardBlockSize(std::uint32_t format, std::int32_t width, std::int32_t height) {
  if (width < 1 || height < 1) return 0;
  std::uint64_t size = 0;
  if (format == kClipboardDib) {
    size = kDibHeaderBytes + std::uint64_t(height) * DibRowBytes(width);
  } else if (format == kClipboardDibV5) {
    size = kDibV5HeaderBytes + std::uint64_t(height) * 4 * std::uint64_t(width);
  } else {
    return 0;
  }
  return size > kMaxBlock ? 0 : size;
}

bool FillClipboardBlock(std::uint32_t format, const Painter::cPicture& picture, std::uint8_t* out,
                        std::uint64_t size) {
  const std::uint64_t wanted = ClipboardBlockSize(format, picture.width, picture.height);
  if (wanted == 0 || size < wanted || out == nullptr || picture.IsEmpty()) return false;
  if (Painter::FormatBytesPerPixel(picture.format) != 4) return false;
  const bool v5 = format == kClipboardDibV5;
  const std::uint32_t headerBytes = v5 ? kDibV5HeaderBytes : kDibHeaderBytes;
  const std::uint64_t rowBytes = v5 ? 4 * std::uint64_t(picture.width) : DibRowBytes(picture.width);
  std::memset(out, 0, std::size_t(wanted));
  Put32(out + 0, headerBytes);
  Put32(out + 4, std::uint32_t(picture.width));
  Put32(out + 8, std::uint32_t(picture.height));
  Put16(out + 12, 1);
  Put16(out + 14, v5 ? 32 : 24);
  Put32(out + 16, 0);
  Put32(out + 20, std::uint32_t(std::uint64_t(picture.height) * rowBytes));
  std::uint8_t* rows = out + headerBytes;
  for (std::int32_t r = 0; r < picture.height; ++r) {
    const std::uint8_t* source = picture.Row(r);
    std::uint8_t* target = rows + std::uint64_t(picture.height - 1 - r) * rowBytes;
    if (v5) {
      std::memcpy(target, source, std::size_t(rowBytes));
      continue;
    }
    for (std::int32_t x = 0; x < picture.width; ++x) {
      target[3 * std::size_t(x) + 0] = source[4 * std::size_t(x) + 0];
      target[3 * std::size_t(x) + 1] = source[4 * std::size_t(x) + 1];
      target[3 * std::size_t(x) + 2] = source[4 * std::size_t(x) + 2];
    }
  }
  return true;
}

std::uint64_t DropFilesBlockSize(const std::vector<std::u16string>& names) {
  std::uint64_t units = 1;
  for (const std::u16string& name : names) units += name.size() + 1;
  return kDropFilesHeaderBytes + 2 * units;
}

void FillDropFilesBlock(const std::vector<std::u16string>& names, std::uint8_t* out) {
  std::memset(out, 0, kDropFilesHeaderBytes);
  Put32(out + 0, kDropFilesHeaderBytes);
  Put32(out + 16, 1);
  std::uint8_t* at = out + kDropFilesHeaderBytes;
  for (const std::u16string& name : names) {
    for (char16_t c : name) {
      Put16(at, std::uint16_t(c));
      at += 2;
    }
    Put16(at, 0);
    at += 2;
  }
  Put16(at, 0);
}

}  // namespace Window
