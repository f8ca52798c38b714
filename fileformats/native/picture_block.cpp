// Picture blocks: 32-bit pixels split into four byte planes (blue, green, red,
// alpha), each packed with the native run-length code.
#include <cstring>
#include <new>
#include <vector>

#include "fileformats/native/mv_file.h"

namespace Morlaven {

namespace {

constexpr std::uint16_t kBlockVersion = 2;
constexpr std::uint8_t kCompressionRunLength = 1;

std::size_t PackedBound(std::size_t length) { return length + (length + 1) / 2; }

// The least bytes a packed plane of length bytes can take: runs of 129.
std::uint64_t LeastPackedBytes(std::uint64_t length) { return 4 + (length + 128) / 129 * 2; }

}  // namespace

std::size_t PackRunLength(std::uint8_t* out, const std::uint8_t* in, std::size_t length) {
  enum { kStart, kOne, kRun, kLiteral } mode = kStart;
  std::size_t n = 0, o = 0;
  std::uint8_t p = 0;
  for (std::size_t i = 0; i < length; ++i) {
    const std::uint8_t b = in[i];
    switch (mode) {
      case kStart:
        n = 1;
        p = b;
        mode = kOne;
        break;
      case kOne:
        // p stays the first byte of the pair.
        n = 2;
        mode = b == p ? kRun : kLiteral;
        break;
      case kRun:
        if (b == p && n < 129) {
          ++n;
        } else {
          out[o++] = std::uint8_t(n - 2);
          out[o++] = p;
          n = 1;
          p = b;
          mode = kOne;
        }
        break;
      case kLiteral:
        if (b == p || n == 128) {
          out[o++] = std::uint8_t(-std::int32_t(n));
          std::memcpy(out + o, in + i - n, n);
          o += n;
          n = 1;
          p = b;
          mode = kOne;
        } else {
          ++n;
          p = b;
        }
        break;
    }
  }
  if (mode == kRun) {
    out[o++] = std::uint8_t(n - 2);
    out[o++] = p;
  } else if (mode != kStart) {
    out[o++] = std::uint8_t(-std::int32_t(n));
    std::memcpy(out + o, in + length - n, n);
    o += n;
  }
  return o;
}

bool UnpackRunLength(std::uint8_t* plane, std::size_t planeLength, const std::uint8_t* packed,
                     std::size_t packedLength) {
  std::size_t i = 0, o = 0;
  while (i < packedLength) {
    const std::int32_t c = static_cast<std::int8_t>(packed[i++]);
    if (c < 0) {
      const std::size_t n = std::size_t(-c);
      if (n > packedLength - i || n > planeLength - o) return false;
      std::memcpy(plane + o, packed + i, n);
      i += n;
      o += n;
    } else {
      const std::size_t n = std::size_t(c) + 2;
      if (i >= packedLength || n > planeLength - o) return false;
      std::memset(plane + o, packed[i++], n);
      o += n;
    }
  }
  return true;
}

namespace {

void GatherPlane(std::uint8_t* plane, const Painter::cPicture& picture, int k) {
  const std::size_t w = std::size_t(picture.width);
  for (std::int32_t y = 0; y < picture.height; ++y) {
    const std::uint8_t* row = picture.Row(y) + k;
    std::uint8_t* out = plane + std::size_t(y) * w;
    for (std::size_t x = 0; x < w; ++x) out[x] = row[x * 4];
  }
}

void ScatterPlane(Painter::cPicture& picture, const std::uint8_t* plane, int k) {
  const std::size_t w = std::size_t(picture.width);
  for (std::int32_t y = 0; y < picture.height; ++y) {
    std::uint8_t* row = picture.Row(y) + k;
    const std::uint8_t* in = plane + std::size_t(y) * w;
    for (std::size_t x = 0; x < w; ++x) row[x * 4] = in[x];
  }
}

}  // namespace

void cMvFile::WritePictureBlock(const Painter::cPicture& picture) {
  const bool hasPixels = picture.pixels && picture.width > 0 && picture.height > 0;
  const std::int32_t w = hasPixels ? picture.width : 0, h = hasPixels ? picture.height : 0;
  PutU16(kBlockVersion);
  PutI32(w);
  PutI32(h);
  PutI32(Painter::Argb32);
  PutU8(kCompressionRunLength);
  if (!hasPixels) return;
  // Only 32-bit pixels go into blocks; any other picture is stored as its copy.
  Painter::cPicture converted;
  const Painter::cPicture* source = &picture;
  if (picture.format != Painter::Argb32) {
    if (!converted.CreateCopy(picture)) throw std::bad_alloc();
    source = &converted;
  }
  const std::size_t length = std::size_t(w) * std::size_t(h);
  std::vector<std::uint8_t> plane(length), packed(PackedBound(length));
  for (int k = 0; k < 4; ++k) {
    GatherPlane(plane.data(), *source, k);
    const std::size_t n = PackRunLength(packed.data(), plane.data(), length);
    PutU32(std::uint32_t(n));
    Put(packed.data(), n);
  }
}

void cMvFile::WriteRawPictureBlock(const Painter::cPicture& picture) {
  const bool hasPixels = picture.pixels && picture.width > 0 && picture.height > 0 &&
                         picture.format == Painter::Argb32;
  const std::int32_t w = hasPixels ? picture.width : 0, h = hasPixels ? picture.height : 0;
  PutU16(kBlockVersion);
  PutI32(w);
  PutI32(h);
  PutI32(Painter::Argb32);
  PutU8(0);
  if (!hasPixels) return;
  std::vector<std::uint8_t> plane(std::size_t(w) * std::size_t(h));
  for (int k = 0; k < 4; ++k) {
    GatherPlane(plane.data(), picture, k);
    Put(plane.data(), plane.size());
  }
}

bool cMvFile::ReadPlanes(Painter::cPicture& picture, std::uint8_t compression) {
  const std::size_t length = std::size_t(picture.width) * std::size_t(picture.height);
  std::vector<std::uint8_t> plane(length), packed;
  for (int k = 0; k < 4; ++k) {
    if (compression == kCompressionRunLength) {
      std::uint32_t n = 0;
      if (!Read(n)) return false;
      if (std::uint64_t(n) > 2 * std::uint64_t(length) || !CountFits(n, 1)) return false;
      packed.resize(n);
      if (!ReadBytes(packed.data(), n)) return false;
      std::memset(plane.data(), 0, length);
      if (!UnpackRunLength(plane.data(), length, packed.data(), n)) return false;
    } else {
      if (!ReadBytes(plane.data(), length)) return false;
    }
    ScatterPlane(picture, plane.data(), k);
  }
  return true;
}

bool cMvFile::ReadPictureBlock(Painter::cPicture& picture) {
  std::uint16_t version = 0;
  std::int32_t w = 0, h = 0, format = 0;
  if (!ReadRecordVersion(version) || !Read(w) || !Read(h) || !Read(format)) return false;
  if (version == 0) format = Painter::Argb32;
  if (version > 2 || format != Painter::Argb32) {
    picture.Free();
    return false;
  }
  std::uint8_t compression = kCompressionRunLength;
  if (w < 1 || h < 1) {
    picture.Free();
    if (version == 2 && !Read(compression)) return false;
    return true;
  }
  if (!PixelsAllowed(w, h)) {
    picture.Free();
    return false;
  }
  const std::uint64_t length = std::uint64_t(w) * std::uint64_t(h);
  if (version == 2) {
    if (!Read(compression)) return false;
    const std::uint64_t least = compression == kCompressionRunLength ? LeastPackedBytes(length) : length;
    if (!CountFits(4, least)) {
      picture.Free();
      return false;
    }
  } else if (!CountFits(length, 4)) {
    picture.Free();
    return false;
  }
  if (!picture.Create(w, h, Painter::Argb32)) {
    picture.Free();
    return false;
  }
  bool ok;
  if (version < 2) {
    ok = true;
    const std::size_t rowBytes = std::size_t(w) * 4;
    for (std::int32_t y = 0; y < h && ok; ++y) ok = ReadBytes(picture.Row(y), rowBytes);
  } else {
    std::memset(picture.pixels, 0, std::size_t(picture.stride) * std::size_t(h));
    ok = ReadPlanes(picture, compression);
  }
  if (!ok) picture.Free();
  return ok;
}

}  // namespace Morlaven
