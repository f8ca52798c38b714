// Picture blocks: 32-bit pixels split into four byte planes (blue, green, red,
// alpha), each packed with the native run-length code.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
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

// The packing rules as a state machine (start, one, run, literal) read a byte
// at a time; this is the same machine with each state's stretch of bytes taken
// in one tight loop: a packet starts in state one at i.
std::size_t PackRunLength(std::uint8_t* out, const std::uint8_t* in, std::size_t length) {
  std::size_t o = 0, i = 0;
  while (i < length) {
    if (i + 1 == length) {
      // One byte left: a literal of 1.
      out[o++] = 0xFF;
      out[o++] = in[i];
      break;
    }
    const std::uint8_t first = in[i];
    if (in[i + 1] == first) {
      // A run grows to 129; the byte that ends it starts the next packet.
      std::size_t j = i + 2;
      const std::size_t end = std::min(length, i + 129);
      while (j < end && in[j] == first) ++j;
      out[o++] = std::uint8_t(j - i - 2);
      out[o++] = first;
      i = j;
      continue;
    }
    // A literal: its third byte is compared with its first, every later byte
    // with the one before it; an equal pair or 128 bytes end it just before
    // the second of the pair, which starts the next packet.
    std::size_t j = i + 2;
    const std::size_t end = std::min(length, i + 128);
    if (j < end && in[j] != first) {
      ++j;
      while (j < end && in[j] != in[j - 1]) ++j;
    }
    const std::size_t n = j - i;
    out[o++] = std::uint8_t(-std::int32_t(n));
    std::memcpy(out + o, in + i, n);
    o += n;
    i = j;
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
  if (o < planeLength) std::memset(plane + o, 0, planeLength - o);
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

// Pictures of 32 bits a pixel go into blocks as they are, with their own format
// word; the planes are their four bytes in memory order.
bool StoredAsItIs(const Painter::cPicture& picture) {
  return Painter::FormatBitsPerPixel(picture.format) == 32;
}

}  // namespace

void cMvFile::WritePictureBlock(const Painter::cPicture& picture) {
  const bool hasPixels = picture.pixels && picture.width > 0 && picture.height > 0;
  // Any other depth has no place in a block; its 32-bit copy is stored instead.
  Painter::cPicture converted;
  const Painter::cPicture* source = &picture;
  if (hasPixels && !StoredAsItIs(picture)) {
    if (!converted.CreateCopy(picture)) throw std::bad_alloc();
    source = &converted;
  }
  const std::int32_t w = hasPixels ? picture.width : 0, h = hasPixels ? picture.height : 0;
  PutU16(kBlockVersion);
  PutI32(w);
  PutI32(h);
  PutI32(hasPixels ? source->format : picture.format);
  PutU8(kCompressionRunLength);
  if (!hasPixels) return;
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
  const bool hasPixels = picture.pixels && picture.width > 0 && picture.height > 0 && StoredAsItIs(picture);
  const std::int32_t w = hasPixels ? picture.width : 0, h = hasPixels ? picture.height : 0;
  PutU16(kBlockVersion);
  PutI32(w);
  PutI32(h);
  PutI32(hasPixels ? picture.format : Painter::Argb32);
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
  // The packed buffer is sized once for the largest plane the limits allow.
  const auto plane = std::make_unique_for_overwrite<std::uint8_t[]>(length);
  const auto packed =
      std::make_unique_for_overwrite<std::uint8_t[]>(compression == kCompressionRunLength ? 2 * length : 0);
  for (int k = 0; k < 4; ++k) {
    if (compression == kCompressionRunLength) {
      std::uint32_t n = 0;
      if (!Read(n)) return false;
      if (std::uint64_t(n) > 2 * std::uint64_t(length) || !CountFits(n, 1)) return false;
      if (!ReadBytes(packed.get(), n)) return false;
      if (!UnpackRunLength(plane.get(), length, packed.get(), n)) return false;
    } else {
      if (!ReadBytes(plane.get(), length)) return false;
    }
    ScatterPlane(picture, plane.get(), k);
  }
  return true;
}

bool cMvFile::ReadPictureBlock(Painter::cPicture& picture) {
  std::uint16_t version = 0;
  std::int32_t w = 0, h = 0, format = 0;
  if (!ReadRecordVersion(version) || !Read(w) || !Read(h) || !Read(format)) return false;
  if (version == 0) format = Painter::Argb32;
  if (version > 2) {
    picture.Free();
    return false;
  }
  std::uint8_t compression = kCompressionRunLength;
  if (w < 1 || h < 1) {
    // An empty block carries no planes, so its format word has nothing to describe.
    picture.Free();
    if (version == 2 && !Read(compression)) return false;
    return true;
  }
  // Planes hold four bytes a pixel: any other depth would be read into the wrong
  // places.
  const std::uint64_t bytes = std::uint64_t(w) * std::uint64_t(h) * 4;
  if (Painter::FormatBitsPerPixel(format) == 32 && mDeferFor && deferPixelBytes != 0 && bytes > deferPixelBytes &&
      w <= Painter::kMaxPictureSide && h <= Painter::kMaxPictureSide &&
      (pixelByteLimit == 0 || bytes <= pixelByteLimit))
    return DeferPictureBlock(picture, version, w, h, format);
  if (Painter::FormatBitsPerPixel(format) != 32 || !PixelsAllowed(w, h)) {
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
  if (!picture.Create(w, h, format)) {
    picture.Free();
    if (cause == kCauseNone)
      cause = w > Painter::kMaxPictureSide || h > Painter::kMaxPictureSide ? kCauseTooLarge : kCauseMemory;
    return false;
  }
  bool ok;
  if (version < 2) {
    ok = true;
    const std::size_t rowBytes = std::size_t(w) * 4;
    for (std::int32_t y = 0; y < h && ok; ++y) ok = ReadBytes(picture.Row(y), rowBytes);
  } else {
    // The four planes write every byte of every pixel: nothing needs clearing first.
    ok = ReadPlanes(picture, compression);
  }
  if (!ok) picture.Free();
  return ok;
}

bool cMvFile::DeferPictureBlock(Painter::cPicture& picture, std::uint16_t version, std::int32_t w, std::int32_t h,
                                std::int32_t format) {
  picture.Free();
  cDeferredPicture block;
  block.image = mDeferFor;
  block.width = w;
  block.height = h;
  block.format = format;
  const std::uint64_t length = std::uint64_t(w) * std::uint64_t(h);
  // The same checks as a read, each plane's bytes passed over instead of taken.
  auto passOver = [&](int k, std::uint64_t bytes) {
    const std::int64_t at = Tell();
    if (at < 0 || !CountFits(bytes, 1)) return false;
    block.planeAt[k] = at;
    block.planeBytes[k] = bytes;
    return Seek(std::int64_t(bytes), SEEK_CUR);
  };
  if (version == 2) {
    std::uint8_t compression = kCompressionRunLength;
    if (!Read(compression)) return false;
    block.packed = compression == kCompressionRunLength;
    if (!CountFits(4, block.packed ? LeastPackedBytes(length) : length)) return false;
    for (int k = 0; k < 4; ++k) {
      std::uint32_t n = std::uint32_t(length);
      if (block.packed && (!Read(n) || std::uint64_t(n) > 2 * length)) return false;
      if (!passOver(k, n)) return false;
    }
  } else {
    block.planar = false;
    block.packed = false;
    if (!CountFits(length, 4) || !passOver(0, length * 4)) return false;
  }
  deferredPictures.push_back(block);
  return true;
}

// ---------------------------------------------------------------- rows of a passed-over block

bool cPictureBlockRows::Open(const char16_t* path, const cMvFile::cDeferredPicture& block) {
  m_block = block;
  m_next = 0;
  if (!m_file.Open(path, u"rb")) return false;
  const int planes = block.planar ? 4 : 1;
  for (int k = 0; k < planes; ++k) {
    m_planes[k] = cPlane{};
    m_planes[k].at = block.planeAt[k];
    m_planes[k].left = block.planeBytes[k];
    m_planes[k].buffer.resize(std::size_t(kBufferBytes / 4));
  }
  m_row.resize(block.planar ? std::size_t(block.width) : 0);
  return true;
}

bool cPictureBlockRows::Fill(cPlane& plane) {
  if (plane.left == 0) return false;
  const std::size_t n = std::size_t(std::min<std::uint64_t>(plane.left, plane.buffer.size()));
  if (!m_file.Seek(plane.at, SEEK_SET) || !m_file.ReadBytes(plane.buffer.data(), n)) return false;
  plane.at += std::int64_t(n);
  plane.left -= n;
  plane.pos = 0;
  plane.size = n;
  return true;
}

// UnpackRunLength's rules a packet at a time: a packet past the plane fails, packed
// bytes that end early leave zeros.
bool cPictureBlockRows::Take(cPlane& plane, std::uint8_t* out, std::size_t n) {
  const std::uint64_t planeLength = std::uint64_t(m_block.width) * std::uint64_t(m_block.height) *
                                    (m_block.planar ? 1 : 4);
  while (n > 0) {
    if (!m_block.packed) {
      if (plane.pos == plane.size && !Fill(plane)) return false;
      const std::size_t k = std::min(n, plane.size - plane.pos);
      std::memcpy(out, plane.buffer.data() + plane.pos, k);
      plane.pos += k;
      out += k;
      n -= k;
      continue;
    }
    if (plane.run > 0) {
      const std::size_t k = std::min<std::size_t>(n, plane.run);
      std::memset(out, plane.value, k);
      plane.run -= std::uint32_t(k);
      out += k;
      n -= k;
      continue;
    }
    if (plane.literal > 0) {
      if (plane.pos == plane.size && !Fill(plane)) return false;
      const std::size_t k = std::min({n, std::size_t(plane.literal), plane.size - plane.pos});
      std::memcpy(out, plane.buffer.data() + plane.pos, k);
      plane.pos += k;
      plane.literal -= std::uint32_t(k);
      out += k;
      n -= k;
      continue;
    }
    if (plane.pos == plane.size && !Fill(plane)) {
      std::memset(out, 0, n);
      plane.produced += n;
      return true;
    }
    const std::int32_t c = static_cast<std::int8_t>(plane.buffer[plane.pos++]);
    const std::uint32_t count = c < 0 ? std::uint32_t(-c) : std::uint32_t(c) + 2;
    if (count > planeLength - plane.produced) return false;
    plane.produced += count;
    if (c < 0) {
      plane.literal = count;
    } else {
      if (plane.pos == plane.size && !Fill(plane)) return false;
      plane.value = plane.buffer[plane.pos++];
      plane.run = count;
    }
  }
  return true;
}

bool cPictureBlockRows::ReadRows(std::uint8_t* rows, std::ptrdiff_t stride, std::int32_t count) {
  const std::size_t w = std::size_t(m_block.width);
  for (std::int32_t i = 0; i < count; ++i, rows += stride) {
    if (m_next >= m_block.height) return false;
    if (!m_block.planar) {
      if (!Take(m_planes[0], rows, w * 4)) return false;
    } else {
      for (int k = 0; k < 4; ++k) {
        if (!Take(m_planes[k], m_row.data(), w)) return false;
        std::uint8_t* to = rows + k;
        for (std::size_t x = 0; x < w; ++x) to[x * 4] = m_row[x];
      }
    }
    ++m_next;
  }
  return true;
}

}  // namespace Morlaven
