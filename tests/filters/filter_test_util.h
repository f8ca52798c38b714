#pragma once
// Pictures and runs shared by the filter tests.
#include <cstdint>
#include <random>
#include <vector>

#include "filters/core/filter.h"
#include "foundation/parallel.h"
#include "raster/picture.h"

namespace FilterTest {

inline Painter::cPicture Filled(int w, int h, Painter::Color c) {
  Painter::cPicture p;
  p.Create32(w, h);
  p.Fill(c);
  return p;
}

// One row of the given colours.
inline Painter::cPicture Row(const std::vector<Painter::Color>& colors) {
  Painter::cPicture p;
  p.Create32(static_cast<int>(colors.size()), 1);
  for (std::size_t i = 0; i < colors.size(); ++i) p.SetPixel({int(i), 0}, colors[i]);
  return p;
}

inline Painter::cPicture Random(int w, int h, unsigned seed) {
  Painter::cPicture p;
  p.Create32(w, h);
  std::mt19937 rng(seed);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) Painter::StorePixel(p.PixelAt(x, y), rng());
  return p;
}

// Applies the filter to a fresh target (pre-filled with a marker so that an
// unwritten pixel shows); `ok` receives Apply's answer.
inline Painter::cPicture ApplyTo(Morlaven::cFilter& filter, const Painter::cPicture& source,
                             bool* ok = nullptr) {
  Painter::cPicture target = Filled(source.width, source.height, 0x5A5A5A5A);
  Pattern::cProgress progress;
  const cRect r(0, 0, source.width, source.height);
  const bool done = filter.Apply(target, source, r, r, progress);
  if (ok) *ok = done;
  return target;
}

inline Painter::Color RunOne(Morlaven::cFilter& filter, Painter::Color pixel) {
  return ApplyTo(filter, Filled(1, 1, pixel)).GetPixel(0, 0);
}

inline bool SamePixels(const Painter::cPicture& a, const Painter::cPicture& b) {
  if (a.width != b.width || a.height != b.height) return false;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      if (a.GetPixel(x, y) != b.GetPixel(x, y)) return false;
  return true;
}

// Restores the default thread count when it leaves.
struct cThreadCount {
  explicit cThreadCount(int n) { Parallel::SetThreadCount(n); }
  ~cThreadCount() { Parallel::SetThreadCount(0); }
};

}  // namespace FilterTest
