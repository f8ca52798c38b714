#pragma once
// Pictures shared by the benchmarks, made once per process.
#include <cstdint>
#include <random>

#include "raster/channel.h"
#include "raster/picture.h"

namespace Bench {

constexpr std::int32_t kPhotoW = 6000, kPhotoH = 4000;
constexpr std::int32_t kChannelSide = 8000;

// Smooth gradients with noise, like a photo; opaque unless asked otherwise.
inline const Painter::cPicture& Photo(bool withAlpha) {
  static Painter::cPicture opaque, translucent;
  Painter::cPicture& p = withAlpha ? translucent : opaque;
  if (p.IsEmpty()) {
    p.Create32(kPhotoW, kPhotoH);
    std::mt19937 rng(1);
    for (std::int32_t y = 0; y < kPhotoH; ++y)
      for (std::int32_t x = 0; x < kPhotoW; ++x) {
        const std::uint32_t n = rng();
        const std::uint32_t r = (x * 255 / kPhotoW + (n & 15)) & 255,
                            g = (y * 255 / kPhotoH + ((n >> 4) & 15)) & 255,
                            b = ((x + y) & 255) ^ ((n >> 8) & 7);
        const std::uint32_t a = withAlpha ? ((n >> 16) & 255) : 255;
        Painter::StorePixel(p.PixelAt(x, y), (a << 24) | (r << 16) | (g << 8) | b);
      }
  }
  return p;
}

// The opaque photo's B, G, R bytes as an Rgb24 picture (rows of 18000 bytes, no padding).
inline const Painter::cPicture& Photo24() {
  static Painter::cPicture p;
  if (p.IsEmpty()) {
    const Painter::cPicture& src = Photo(false);
    p.Create(kPhotoW, kPhotoH, Painter::Rgb24);
    for (std::int32_t y = 0; y < kPhotoH; ++y)
      for (std::int32_t x = 0; x < kPhotoW; ++x)
        for (int k = 0; k < 3; ++k) p.Row(y)[x * 3 + k] = src.PixelAt(x, y)[k];
  }
  return p;
}

// A soft-edged selection-like pattern: blobs of 255 with noise at their rims.
inline const Painter::cChannel& Selection() {
  static Painter::cChannel c = [] {
    Painter::cChannel s;
    s.CreateFilled(kChannelSide, kChannelSide, 0);
    std::mt19937 rng(42);
    std::uniform_int_distribution<int> pos(0, kChannelSide - 1), size(20, 400);
    for (int i = 0; i < 600; ++i) {
      int x = pos(rng), y = pos(rng), w = size(rng), h = size(rng);
      cRect r{x, y, x + w, y + h};
      s.FillEllipse(r);
    }
    std::uniform_int_distribution<int> v(0, 255);
    for (int y = 0; y < kChannelSide; y += 3)
      for (int x = y % 7; x < kChannelSide; x += 11) s.At(x, y) = static_cast<std::uint8_t>(v(rng));
    return s;
  }();
  return c;
}

// The JPEG benches' photo into an opaque 32-bit picture of any size (6000 x 4000 in
// use): gradients with stripes and some noise, so the file has a photo's detail;
// `which` tells the files of one bench apart.
inline void FillStripedPhoto(Painter::cPicture& photo, int which) {
  std::uint32_t seed = 12345u + unsigned(which);
  for (int y = 0; y < photo.height; ++y)
    for (int x = 0; x < photo.width; ++x) {
      seed = seed * 1664525u + 1013904223u;
      std::uint8_t* p = photo.PixelAt(x, y);
      p[0] = std::uint8_t((x * 255 / 5999 + (seed >> 28)) & 255);
      p[1] = std::uint8_t(((x / 7 + y / 9) % 2 ? 190 : 60) + (seed >> 29));
      p[2] = std::uint8_t((y * 255 / 3999 + which * 40) & 255);
      p[3] = 255;
    }
}

// The filter benchmarks' photo, kPhotoW x kPhotoH: B, G and R gradients plus up
// to 31 of noise each from a generator seeded with `seed` (each bench keeps its
// own); opaque, or alpha 64 + (x + y) % 192 when `translucent`.
inline Painter::cPicture NoisyPhoto(std::uint32_t seed, bool translucent = false) {
  Painter::cPicture s;
  s.Create32(kPhotoW, kPhotoH);
  std::mt19937 rng(seed);
  for (int y = 0; y < kPhotoH; ++y) {
    std::uint8_t* row = s.Row(y);
    for (int x = 0; x < kPhotoW; ++x) {
      const std::uint32_t n = rng();
      row[4 * x + 0] = static_cast<std::uint8_t>((x * 255 / kPhotoW + (n & 31)) & 255);
      row[4 * x + 1] = static_cast<std::uint8_t>((y * 255 / kPhotoH + ((n >> 8) & 31)) & 255);
      row[4 * x + 2] = static_cast<std::uint8_t>(
          ((x + y) * 255 / (kPhotoW + kPhotoH) + ((n >> 16) & 31)) & 255);
      row[4 * x + 3] = translucent ? static_cast<std::uint8_t>(64 + (x + y) % 192) : 255;
    }
  }
  return s;
}

// A kPhotoW x kPhotoH picture of zeros for the filters to write into, made
// (and its pages touched) once per process.
inline Painter::cPicture& PhotoTarget() {
  static Painter::cPicture t = [] {
    Painter::cPicture p;
    p.Create32(kPhotoW, kPhotoH);
    p.Fill(0);
    return p;
  }();
  return t;
}

}  // namespace Bench
