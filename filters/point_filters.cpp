/*
 * Computes each output pixel from the source pixel at the same place alone. An Apply first
 * prepares what depends on the parameters, such as a table of 256 entries, then hands a row
 * function or tables to a shared runner that goes through the rows and gives the result. Row
 * functions only read the prepared data, so no row depends on another. Pixels are four bytes in
 * the order blue, green, red, alpha; where a row function here writes those bytes itself, it
 * carries alpha over, except in the quantizer, which maps alpha too.
 */
#include "filters/point_filters.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "filters/core/pixel_rows.h"

namespace Morlaven {

namespace {

// Going through memcpy avoids alignment and aliasing trouble. On a little-endian machine the value
// reads 0xAARRGGBB, with alpha in the top byte.
inline std::uint32_t Load(const std::uint8_t* p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
// Uses the same byte order as Load, so loading and storing a value leaves the pixel unchanged.
inline void Store(std::uint8_t* p, std::uint32_t v) { std::memcpy(p, &v, 4); }

// Y of the greyscale and threshold filters; the weights sum to 65536.
inline int Grey(const std::uint8_t* s) { return (19595 * s[2] + 38470 * s[1] + 7471 * s[0]) >> 16; }

}  // namespace

// --- invert ---

bool cInvertFilter::Apply(Painter::cPicture& target, const Painter::cPicture& source,
                          const cRect&, const cRect&, Pattern::cProgress& progress) {
  // Rows in parallel: a row reads nothing another writes, so the bytes are the
  // serial ones, and one thread cannot keep up with the memory on its own.
  return RunPixelRows(target, source, progress, true,
                      [](std::uint8_t* t, const std::uint8_t* s, std::int32_t w) {
                        // The exclusive or flips the three colour bytes and spares alpha:
                        // 0x80102030 becomes 0x80EFDFCF, and a second run restores it.
                        for (std::int32_t x = 0; x < w; ++x)
                          Store(t + 4 * x, Load(s + 4 * x) ^ 0x00FFFFFFu);
                      });
}

// --- colour replace ---

std::span<const cParam<cRGBFilter>> cRGBFilter::Parameters() {
  using F = cRGBFilter;
  // The accessors return untyped addresses, so the Color kind relies on both fields being packed
  // 32-bit values.
  static const cParam<F> table[] = {
      {"sourceColor", ParamKind::Color, [](F& f, int) -> void* { return &f.sourceColor; }, 0, 1,
       0, 0, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF},
      {"targetColor", ParamKind::Color, [](F& f, int) -> void* { return &f.targetColor; }, 0, 1,
       0, 0, 0xFF000000, 0xFF000000, 0xFF000000},
  };
  return table;
}

bool cRGBFilter::Apply(Painter::cPicture& target, const Painter::cPicture& source, const cRect&,
                       const cRect&, Pattern::cProgress& progress) {
  // The new colour's alpha is dropped here, while the searched colour keeps its own. Alpha
  // therefore takes part in the match: searching for 0xFFFFFFFF finds opaque white but not
  // 0x80FFFFFF.
  const std::uint32_t from = sourceColor, to = targetColor & 0x00FFFFFFu;
  return RunPixelRows(target, source, progress, false,
                      [from, to](std::uint8_t* t, const std::uint8_t* s, std::int32_t w) {
                        for (std::int32_t x = 0; x < w; ++x) {
                          const std::uint32_t c = Load(s + 4 * x);
                          // A match takes the new colour under its old alpha; other pixels are
                          // copied unchanged.
                          Store(t + 4 * x, c == from ? (c & 0xFF000000u) | to : c);
                        }
                      });
}

// --- sepia ---

bool cSepiaFilter::Apply(Painter::cPicture& target, const Painter::cPicture& source,
                         const cRect&, const cRect&, Pattern::cProgress& progress) {
  return RunPixelRows(target, source, progress, false,
                      [](std::uint8_t* t, const std::uint8_t* s, std::int32_t w) {
                        for (std::int32_t x = 0; x < w; ++x, t += 4, s += 4) {
                          // All three channels are read before any is written, because each output
                          // mixes all of them.
                          const double r = s[2], g = s[1], b = s[0];
                          // Each row of weights can add up to more than 1, so the sums are
                          // truncated to int and then clamped: white gives 344, 306 and 238,
                          // stored as 255, 255 and 238.
                          const int nr = static_cast<int>(0.393 * r + 0.769 * g + 0.189 * b);
                          const int ng = static_cast<int>(0.349 * r + 0.686 * g + 0.168 * b);
                          const int nb = static_cast<int>(0.272 * r + 0.534 * g + 0.131 * b);
                          t[0] = ClampByte(nb);
                          t[1] = ClampByte(ng);
                          t[2] = ClampByte(nr);
                          t[3] = s[3];
                        }
                      });
}

// --- greyscale ---

bool cGrayScaleFilter::Apply(Painter::cPicture& target, const Painter::cPicture& source,
                             const cRect&, const cRect&, Pattern::cProgress& progress) {
  return RunPixelRows(target, source, progress, true,
                      [](std::uint8_t* t, const std::uint8_t* s, std::int32_t w) {
                        // The weighted sum in floats, which the loop vectorises on
                        // plain SSE2: every product and partial sum is an integer
                        // below 2^24, so the float arithmetic is exact.
                        for (std::int32_t x = 0; x < w; ++x) {
                          const std::uint32_t c = Load(s + 4 * x);
                          // The largest sum is 65536 x 255 = 16711680, just under 2^24 = 16777216;
                          // larger weights would break the exactness.
                          const float sum = 19595.0f * static_cast<float>((c >> 16) & 255) +
                                            38470.0f * static_cast<float>((c >> 8) & 255) +
                                            7471.0f * static_cast<float>(c & 255);
                          // The cast goes through a signed int because SSE2 converts floats to
                          // signed integers only. The shift divides by 65536: pure red sums to
                          // 4996725 and gives 76.
                          const std::uint32_t y =
                              static_cast<std::uint32_t>(static_cast<std::int32_t>(sum)) >> 16;
                          // The multiplication copies the grey into all three colour bytes, so
                          // 0x4C becomes 0x4C4C4C, below the original alpha.
                          Store(t + 4 * x, (c & 0xFF000000u) | y * 0x010101u);
                        }
                      });
}

// --- desaturate ---

bool cDesaturateFilter::Apply(Painter::cPicture& target, const Painter::cPicture& source,
                              const cRect&, const cRect&, Pattern::cProgress& progress) {
  return RunPixelRows(target, source, progress, false,
                      [](std::uint8_t* t, const std::uint8_t* s, std::int32_t w) {
                        for (std::int32_t x = 0; x < w; ++x, t += 4, s += 4) {
                          // Takes the strongest channel instead of the weighted sum used for
                          // greyscale, so pure red, green and blue all turn white.
                          const std::uint8_t v = std::max({s[0], s[1], s[2]});
                          t[0] = t[1] = t[2] = v;
                          t[3] = s[3];
                        }
                      });
}

// --- posterize ---

std::span<const cParam<cPosterizeFilter>> cPosterizeFilter::Parameters() {
  using F = cPosterizeFilter;
  // The lower bound of 2 matters to Apply, which divides by the number of levels minus one.
  static const cParam<F> table[] = {
      {"levels", ParamKind::Int, [](F& f, int) -> void* { return &f.levels; }, 0, 1, 2, 255, 2, 4,
       4},
  };
  return table;
}

bool cPosterizeFilter::Apply(Painter::cPicture& target, const Painter::cPicture& source,
                             const cRect&, const cRect&, Pattern::cProgress& progress) {
  // Clamping guarantees at least 2 levels, so the division below never meets a zero.
  const std::int32_t n = Clamped().levels;
  std::uint8_t table[256];
  // The first division picks a step from 0 to n - 1, the second spreads the steps over 0 to 255.
  // With 4 levels, 100 falls in step 1 and becomes 85, and 255 falls in step 3 and stays 255.
  for (int v = 0; v < 256; ++v) table[v] = static_cast<std::uint8_t>((v * n / 256) * 255 / (n - 1));
  return RunPixelRows(target, source, progress, false,
                      [&table](std::uint8_t* t, const std::uint8_t* s, std::int32_t w) {
                        MapColorBytes(t, s, w, table);
                      });
}

// --- solarize ---

bool cSolarizeFilter::Apply(Painter::cPicture& target, const Painter::cPicture& source,
                            const cRect&, const cRect&, Pattern::cProgress& progress) {
  std::uint8_t table[256];
  // Values above 128 are folded back: 128 stays, 129 becomes 126 and 255 becomes 0, so no output
  // exceeds 128.
  for (int v = 0; v < 256; ++v) table[v] = static_cast<std::uint8_t>(v > 128 ? 255 - v : v);
  return RunPixelRows(target, source, progress, false,
                      [&table](std::uint8_t* t, const std::uint8_t* s, std::int32_t w) {
                        MapColorBytes(t, s, w, table);
                      });
}

// --- brightness and contrast ---

std::span<const cParam<cBrightnessContrastFilter>> cBrightnessContrastFilter::Parameters() {
  using F = cBrightnessContrastFilter;
  static const cParam<F> table[] = {
      {"brightness", ParamKind::Int, [](F& f, int) -> void* { return &f.brightness; }, 0, 1, -150,
       150, 0, 60, 0},
      {"contrast", ParamKind::Int, [](F& f, int) -> void* { return &f.contrast; }, 0, 1, -100, 100,
       0, 30, 0},
  };
  return table;
}

void cBrightnessContrastFilter::BuildTable(std::uint8_t table[256], std::int32_t brightness,
                                           std::int32_t contrast) {
  // Contrast becomes a slope: -100 gives 0, which flattens everything to one value, 0 gives 1, and
  // 100 gives 2.
  const float f = static_cast<float>((contrast * 2.56 + 256.0) / 256.0);
  const float o = static_cast<float>(brightness + 128);
  for (int v = 0; v < 256; ++v) {
    // The slope turns around 128, so contrast leaves mid grey in place and brightness shifts it.
    // With both at 20 the slope is 1.2 and the offset 148, so 100 becomes 114.4, stored as 114.
    const float y = static_cast<float>(v - 128) * f + o;
    // The parameters' ranges keep y far inside int; out-of-range values clamp first.
    table[v] = ClampByte(static_cast<int>(std::clamp(y, -1024.0f, 1024.0f)));
  }
}

bool cBrightnessContrastFilter::Apply(Painter::cPicture& target, const Painter::cPicture& source,
                                      const cRect&, const cRect&, Pattern::cProgress& progress) {
  // Clamping comes before the table is built, so the slope stays between 0 and 2.
  const auto p = Clamped();
  std::uint8_t table[256];
  BuildTable(table, p.brightness, p.contrast);
  return RunPixelRows(target, source, progress, true,
                      [&table](std::uint8_t* t, const std::uint8_t* s, std::int32_t w) {
                        MapColorBytes(t, s, w, table);
                      });
}

// --- binary contrast enhancement ---

std::span<const cParam<cBinaryContrastEnhanceFilter>> cBinaryContrastEnhanceFilter::Parameters() {
  using F = cBinaryContrastEnhanceFilter;
  // The kind of the last row differs because perChannel is a flag; it decides which thresholds
  // Apply reads.
  static const cParam<F> table[] = {
      {"threshold", ParamKind::Int, [](F& f, int) -> void* { return &f.threshold; }, 0, 1, 0, 255,
       128, 125, 125},
      {"redThreshold", ParamKind::Int, [](F& f, int) -> void* { return &f.redThreshold; }, 0, 1, 0,
       255, 128, 125, 125},
      {"greenThreshold", ParamKind::Int, [](F& f, int) -> void* { return &f.greenThreshold; }, 0,
       1, 0, 255, 128, 125, 125},
      {"blueThreshold", ParamKind::Int, [](F& f, int) -> void* { return &f.blueThreshold; }, 0, 1,
       0, 255, 128, 125, 125},
      {"perChannel", ParamKind::Bool, [](F& f, int) -> void* { return &f.perChannel; }, 0, 1, 0, 0,
       0, 1, 0},
  };
  return table;
}

bool cBinaryContrastEnhanceFilter::Apply(Painter::cPicture& target,
                                         const Painter::cPicture& source, const cRect&,
                                         const cRect&, Pattern::cProgress& progress) {
  const auto p = Clamped();
  // Either the three channel thresholds or the single one is used, never both.
  if (p.perChannel) {
    cChannelTables tables;
    for (int v = 0; v < 256; ++v) {
      // The comparison is strict: a value equal to its threshold gives 0, and a threshold of 255
      // turns the whole channel to 0.
      tables.red[v] = v > p.redThreshold ? 255 : 0;
      tables.green[v] = v > p.greenThreshold ? 255 : 0;
      tables.blue[v] = v > p.blueThreshold ? 255 : 0;
    }
    return RunChannelTables(target, source, progress, tables);
  }
  // The row function captures just this number, not the whole set of parameters.
  const int threshold = p.threshold;
  return RunPixelRows(target, source, progress, true,
                      [threshold](std::uint8_t* t, const std::uint8_t* s, std::int32_t w) {
                        for (std::int32_t x = 0; x < w; ++x, t += 4, s += 4) {
                          // The weighted grey decides for the whole pixel: pure red has a grey of
                          // 76, so at a threshold of 125 it turns black.
                          const std::uint8_t v = Grey(s) > threshold ? 255 : 0;
                          t[0] = t[1] = t[2] = v;
                          t[3] = s[3];
                        }
                      });
}

// --- quantize ---

std::span<const cParam<cQuantizeFilter>> cQuantizeFilter::Parameters() {
  using F = cQuantizeFilter;
  static const cParam<F> table[] = {
      {"mask", ParamKind::Color, [](F& f, int) -> void* { return &f.mask; }, 0, 1, 0, 0,
       0xFF808080, 0xFF808080, 0xFFFFFFFF},
  };
  return table;
}

bool cQuantizeFilter::Apply(Painter::cPicture& target, const Painter::cPicture& source,
                            const cRect&, const cRect&, Pattern::cProgress& progress) {
  // One table per byte position B, G, R, A.
  struct cTables {
    // Alpha has a table as well, so the top byte of the mask acts on transparency; 0xFF there
    // leaves it unchanged.
    std::uint8_t byte[4][256];
  };
  // The row function shares ownership of the tables, so they live as long as any copy of it, and
  // copying it does not copy the 1024 bytes.
  auto tables = std::make_shared<cTables>();
  for (int k = 0; k < 4; ++k) {
    // Byte k of the mask lines up with byte k of a pixel, blue first.
    const int m = static_cast<int>((mask >> (8 * k)) & 255);
    // The kept bits are rescaled so that the mask value itself becomes 255: with 0xC0, 130 keeps
    // 128 and becomes 170, and with 0x80 the results are 0 or 255. A mask byte of 0 would divide
    // by zero, so it maps everything to 0.
    for (int v = 0; v < 256; ++v)
      tables->byte[k][v] = static_cast<std::uint8_t>(m == 0 ? 0 : (v & m) * 255 / m);
  }
  return RunPixelRows(target, source, progress, true,
                      [tables](std::uint8_t* t, const std::uint8_t* s, std::int32_t w) {
                        for (std::int32_t x = 0; x < w; ++x, t += 4, s += 4)
                          for (int k = 0; k < 4; ++k) t[k] = tables->byte[k][s[k]];
                      });
}

}  // namespace Morlaven
