/*
 * Recolours pictures one pixel at a time, with no look at the neighbours. The gamma, temperature
 * and exposure filters turn their setting into a 256-entry curve for each channel, while the
 * duotone, tritone and gradient map fill a 256-colour table that is looked up by the pixel's mean
 * tone. Those six check the pictures, begin the progress, rebuild the table and only then run the
 * rows. The table is a member rewritten by each such run, so one filter object must not serve two
 * runs at once. The channel mixer keeps no table and works out its weighted sums for each pixel.
 */
#include "filters/tone_filters.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "filters/core/pixel_rows.h"

namespace Morlaven {

namespace {

// Copying through memcpy avoids the alignment and aliasing rules a pointer cast would break. On a
// little-endian machine the pixel's bytes blue, green, red, alpha become 0xAARRGGBB, the layout of
// the colour parameters too, so Byte works alike on both.
inline std::uint32_t Load(const std::uint8_t* p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
inline void Store(std::uint8_t* p, std::uint32_t v) { std::memcpy(p, &v, 4); }
// Byte 0 is blue, 1 green, 2 red and 3 alpha: for 0xFFFEF23C, index 0 gives 60 and index 3 gives
// 255.
inline int Byte(std::uint32_t c, int i) { return static_cast<int>((c >> (8 * i)) & 255); }

// One curve serves all three channels, for filters that treat blue, green and red alike.
cChannelTables TablesOf(const std::int32_t table[256]) {
  cChannelTables t;
  for (int i = 0; i < 256; ++i) t.blue[i] = t.green[i] = t.red[i] = ClampByte(table[i]);
  return t;
}

// The pixel's channel mean picks a table colour, put over the pixel at the
// colour's alpha times the pixel's; a result of opacity 0 copies the pixel.
bool RunColorTable(Painter::cPicture& target, const Painter::cPicture& source,
                   Pattern::cProgress& progress, const std::uint32_t* table) {
  return RunPixelRows(target, source, progress, true,
                      [table](std::uint8_t* t, const std::uint8_t* s, std::int32_t w) {
                        for (std::int32_t x = 0; x < w; ++x) {
                          const std::uint32_t p = Load(s + 4 * x);
                          // The three tones sum to at most 765, so the truncated mean stays in
                          // 0..255 and the table must hold 256 entries.
                          const std::uint32_t c =
                              table[(Byte(p, 0) + Byte(p, 1) + Byte(p, 2)) / 3];
                          // Both alphas count: a table colour of alpha 128 over a pixel of alpha
                          // 128 gets opacity 128 * 128 / 255 = 64.
                          const int o = Byte(c, 3) * Byte(p, 3) / 255;
                          // The test for 0 is needed as well as quick: over a pixel of alpha 0,
                          // BlendColorOver with opacity 0 would divide by an alpha of 0.
                          Store(t + 4 * x, o == 0 ? p : BlendColorOver(p, c, o));
                        }
                      });
}

// Byte by byte, alpha included: from + i (to - from) / n, truncating.
std::uint32_t Between(std::uint32_t from, std::uint32_t to, int i, int n) {
  std::uint32_t out = 0;
  for (int b = 0; b < 4; ++b) {
    // The product comes before the division, or the fraction i / n would truncate to 0. A falling
    // channel truncates towards its start: from 177 to 60 at i = 128 of 256 the step is -58.5, cut
    // to -58, giving 119. With i in 0..n the value stays between the two ends, so it never turns
    // negative or spills into the next byte when shifted.
    const int v = Byte(from, b) + i * (Byte(to, b) - Byte(from, b)) / n;
    out |= static_cast<std::uint32_t>(v) << (8 * b);
  }
  return out;
}

// The relative colour of a light at one temperature, scaled so that its strongest channel is 1.
struct cLight {
  std::int32_t kelvin;
  float red, green, blue;
};

// TableRow finds a row by arithmetic and never reads kelvin, so the rows must stay in order, 100 K
// apart, from 1000 K. Red is 1 up to 6500 K and blue is 1 from 6600 K; blue is 0 in the ten rows
// below 2000 K, which BuildTable treats apart.
const cLight kLights[111] = {
    {1000, 1.0000f, 0.0401f, 0.0000f},
    {1100, 1.0000f, 0.0631f, 0.0000f},
    {1200, 1.0000f, 0.0860f, 0.0000f},
    {1300, 1.0000f, 0.1085f, 0.0000f},
    {1400, 1.0000f, 0.1303f, 0.0000f},
    {1500, 1.0000f, 0.1515f, 0.0000f},
    {1600, 1.0000f, 0.1718f, 0.0000f},
    {1700, 1.0000f, 0.1912f, 0.0000f},
    {1800, 1.0000f, 0.2097f, 0.0000f},
    {1900, 1.0000f, 0.2272f, 0.0000f},
    {2000, 1.0000f, 0.2484f, 0.0061f},
    {2100, 1.0000f, 0.2709f, 0.0153f},
    {2200, 1.0000f, 0.2930f, 0.0257f},
    {2300, 1.0000f, 0.3149f, 0.0373f},
    {2400, 1.0000f, 0.3364f, 0.0501f},
    {2500, 1.0000f, 0.3577f, 0.0640f},
    {2600, 1.0000f, 0.3786f, 0.0790f},
    {2700, 1.0000f, 0.3992f, 0.0950f},
    {2800, 1.0000f, 0.4195f, 0.1119f},
    {2900, 1.0000f, 0.4394f, 0.1297f},
    {3000, 1.0000f, 0.4589f, 0.1483f},
    {3100, 1.0000f, 0.4781f, 0.1677f},
    {3200, 1.0000f, 0.4970f, 0.1879f},
    {3300, 1.0000f, 0.5155f, 0.2087f},
    {3400, 1.0000f, 0.5336f, 0.2301f},
    {3500, 1.0000f, 0.5515f, 0.2520f},
    {3600, 1.0000f, 0.5689f, 0.2745f},
    {3700, 1.0000f, 0.5860f, 0.2974f},
    {3800, 1.0000f, 0.6028f, 0.3207f},
    {3900, 1.0000f, 0.6193f, 0.3444f},
    {4000, 1.0000f, 0.6354f, 0.3684f},
    {4100, 1.0000f, 0.6511f, 0.3927f},
    {4200, 1.0000f, 0.6666f, 0.4172f},
    {4300, 1.0000f, 0.6817f, 0.4419f},
    {4400, 1.0000f, 0.6966f, 0.4668f},
    {4500, 1.0000f, 0.7111f, 0.4919f},
    {4600, 1.0000f, 0.7253f, 0.5170f},
    {4700, 1.0000f, 0.7392f, 0.5422f},
    {4800, 1.0000f, 0.7528f, 0.5675f},
    {4900, 1.0000f, 0.7661f, 0.5928f},
    {5000, 1.0000f, 0.7792f, 0.6180f},
    {5100, 1.0000f, 0.7919f, 0.6433f},
    {5200, 1.0000f, 0.8044f, 0.6685f},
    {5300, 1.0000f, 0.8167f, 0.6937f},
    {5400, 1.0000f, 0.8286f, 0.7187f},
    {5500, 1.0000f, 0.8403f, 0.7437f},
    {5600, 1.0000f, 0.8518f, 0.7686f},
    {5700, 1.0000f, 0.8630f, 0.7933f},
    {5800, 1.0000f, 0.8740f, 0.8179f},
    {5900, 1.0000f, 0.8847f, 0.8424f},
    {6000, 1.0000f, 0.8952f, 0.8666f},
    {6100, 1.0000f, 0.9055f, 0.8907f},
    {6200, 1.0000f, 0.9156f, 0.9147f},
    {6300, 1.0000f, 0.9254f, 0.9384f},
    {6400, 1.0000f, 0.9351f, 0.9619f},
    {6500, 1.0000f, 0.9445f, 0.9853f},
    {6600, 0.9917f, 0.9458f, 1.0000f},
    {6700, 0.9696f, 0.9336f, 1.0000f},
    {6800, 0.9488f, 0.9219f, 1.0000f},
    {6900, 0.9290f, 0.9107f, 1.0000f},
    {7000, 0.9102f, 0.9000f, 1.0000f},
    {7100, 0.8923f, 0.8897f, 1.0000f},
    {7200, 0.8753f, 0.8799f, 1.0000f},
    {7300, 0.8591f, 0.8704f, 1.0000f},
    {7400, 0.8437f, 0.8614f, 1.0000f},
    {7500, 0.8289f, 0.8527f, 1.0000f},
    {7600, 0.8149f, 0.8443f, 1.0000f},
    {7700, 0.8014f, 0.8363f, 1.0000f},
    {7800, 0.7885f, 0.8285f, 1.0000f},
    {7900, 0.7762f, 0.8211f, 1.0000f},
    {8000, 0.7644f, 0.8139f, 1.0000f},
    {8100, 0.7531f, 0.8069f, 1.0000f},
    {8200, 0.7423f, 0.8002f, 1.0000f},
    {8300, 0.7319f, 0.7938f, 1.0000f},
    {8400, 0.7219f, 0.7875f, 1.0000f},
    {8500, 0.7123f, 0.7815f, 1.0000f},
    {8600, 0.7030f, 0.7757f, 1.0000f},
    {8700, 0.6941f, 0.7700f, 1.0000f},
    {8800, 0.6856f, 0.7645f, 1.0000f},
    {8900, 0.6773f, 0.7593f, 1.0000f},
    {9000, 0.6693f, 0.7541f, 1.0000f},
    {9100, 0.6617f, 0.7492f, 1.0000f},
    {9200, 0.6543f, 0.7444f, 1.0000f},
    {9300, 0.6471f, 0.7397f, 1.0000f},
    {9400, 0.6402f, 0.7352f, 1.0000f},
    {9500, 0.6335f, 0.7308f, 1.0000f},
    {9600, 0.6271f, 0.7265f, 1.0000f},
    {9700, 0.6208f, 0.7224f, 1.0000f},
    {9800, 0.6148f, 0.7183f, 1.0000f},
    {9900, 0.6089f, 0.7144f, 1.0000f},
    {10000, 0.6033f, 0.7106f, 1.0000f},
    {10100, 0.5978f, 0.7069f, 1.0000f},
    {10200, 0.5925f, 0.7033f, 1.0000f},
    {10300, 0.5873f, 0.6998f, 1.0000f},
    {10400, 0.5823f, 0.6964f, 1.0000f},
    {10500, 0.5774f, 0.6930f, 1.0000f},
    {10600, 0.5727f, 0.6898f, 1.0000f},
    {10700, 0.5681f, 0.6866f, 1.0000f},
    {10800, 0.5637f, 0.6836f, 1.0000f},
    {10900, 0.5593f, 0.6806f, 1.0000f},
    {11000, 0.5551f, 0.6776f, 1.0000f},
    {11100, 0.5510f, 0.6748f, 1.0000f},
    {11200, 0.5470f, 0.6720f, 1.0000f},
    {11300, 0.5432f, 0.6693f, 1.0000f},
    {11400, 0.5394f, 0.6666f, 1.0000f},
    {11500, 0.5357f, 0.6640f, 1.0000f},
    {11600, 0.5322f, 0.6615f, 1.0000f},
    {11700, 0.5287f, 0.6590f, 1.0000f},
    {11800, 0.5253f, 0.6566f, 1.0000f},
    {11900, 0.5220f, 0.6542f, 1.0000f},
    {12000, 0.5187f, 0.6519f, 1.0000f},
};

}  // namespace

// Lays a colour over a pixel whose channels are not premultiplied by alpha. The colour's own alpha
// byte is ignored; the caller folds it into opacity. Opacity must be in 0..255, and may be 0 only
// if the pixel's alpha is not 0, since the resulting alpha is a divisor.
std::uint32_t BlendColorOver(std::uint32_t pixel, std::uint32_t color, std::int32_t opacity) {
  const int a = Byte(pixel, 3);
  // The pixel adds its alpha only to what the colour leaves uncovered, and 127 rounds that share
  // to nearest. Opacity 128 over alpha 128 gives 128 + 64 = 192.
  const int alpha = opacity + ((255 - opacity) * a + 127) / 255;
  // The colour's share of the result, on a scale of 255. In the case of 128 over 128 it is 128 *
  // 255 / 192 = 170, two thirds. As alpha is never below opacity, the share cannot pass 255, which
  // keeps each blended channel between its two tones.
  const int o = opacity * 255 / alpha;
  std::uint32_t out = static_cast<std::uint32_t>(alpha) << 24;
  for (int b = 0; b < 3; ++b) {
    const int c = Byte(pixel, b);
    out |= static_cast<std::uint32_t>(c + o * (Byte(color, b) - c) / 255) << (8 * b);
  }
  return out;
}

// --- gamma ---

std::span<const cParam<cGammaFilter>> cGammaFilter::Parameters() {
  using F = cGammaFilter;
  // The lower limit of 0.1 matters to Apply, which divides by gamma.
  static const cParam<F> table[] = {
      {"gamma", ParamKind::Float, [](F& f, int) -> void* { return &f.gamma; }, 0, 1, 0.1, 9.99,
       1.0, 0.9, 1.0},
  };
  return table;
}

bool cGammaFilter::Apply(Painter::cPicture& target, const Painter::cPicture& source,
                         const cRect&, const cRect&, Pattern::cProgress& progress) {
  if (!PicturesFit(target, source)) return false;
  progress.Begin(source.height, 0);
  const float g = Clamped().gamma;
  for (int i = 0; i < 256; ++i) {
    // Black and white stay fixed and a gamma above 1 lifts the tones between. Adding 0.5 makes the
    // later cast round to nearest: tone 64 at gamma 2 gives 127.75, so 128.
    const float v =
        std::pow(static_cast<float>(i) / 255.0f, 1.0f / g) * 255.0f + 0.5f;
    table[i] = std::clamp(static_cast<std::int32_t>(v), 0, 255);
  }
  return RunChannelTables(target, source, progress, TablesOf(table));
}

// --- temperature ---

std::span<const cParam<cTemperatureFilter>> cTemperatureFilter::Parameters() {
  using F = cTemperatureFilter;
  static const cParam<F> table[] = {
      {"temperature", ParamKind::Int, [](F& f, int) -> void* { return &f.temperature; }, 0, 1,
       1500, 12000, 6500, 6650, 6650},
  };
  return table;
}

// A temperature between two rows takes the lower one: 6650 gives 5650 / 100 = 56, the row of 6600
// K. The subtraction is done in 64 bits so that an extreme kelvin cannot overflow before the
// clamp.
std::int32_t cTemperatureFilter::TableRow(std::int32_t kelvin) {
  return std::clamp<std::int64_t>((std::int64_t{kelvin} - 1000) / 100, 0, 110);
}

// Divides the light's colour out of each tone, so a reddish light leaves the picture bluer. The
// weakest channel keeps about its own tone and the stronger ones are darkened to match. At 3000 K
// tone 200 becomes 29 in red and 64 in green, while blue stays near 200. Only the first three
// bytes of each entry are written.
void cTemperatureFilter::BuildTable(std::int32_t kelvin, std::uint8_t out[256][4]) {
  const cLight& light = kLights[TableRow(kelvin)];
  const float rgb[3] = {light.red, light.green, light.blue};
  // The largest reciprocal belongs to the weakest channel; dividing by it keeps tones from being
  // pushed above their own value. For a light without blue it is infinite in IEEE arithmetic, and
  // the branch in the loop then leaves it unused.
  const float f = std::max({1.0f / light.red, 1.0f / light.green, 1.0f / light.blue});
  for (int i = 0; i < 256; ++i) {
    for (int c = 0; c < 3; ++c) {
      float v;
      if (rgb[0] > 0.0f && rgb[1] > 0.0f && rgb[2] > 0.0f) {
        v = static_cast<float>(i) / rgb[c] / f;
      } else {
        // A light without blue (1000 to 1900 K): the quotient tends to the
        // channel's own tone where the light is 0 and to 0 elsewhere.
        v = rgb[c] == 0.0f ? static_cast<float>(i) : 0.0f;
      }
      // The light is listed red, green, blue but the entry is stored blue, green, red, hence 2 -
      // c. The fraction is cut off, not rounded.
      out[i][2 - c] = static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f));
    }
  }
}

bool cTemperatureFilter::Apply(Painter::cPicture& target, const Painter::cPicture& source,
                               const cRect&, const cRect&, Pattern::cProgress& progress) {
  if (!PicturesFit(target, source)) return false;
  progress.Begin(source.height, 0);
  // The entries come back in blue, green, red order, which the copy into the channel tables relies
  // on.
  BuildTable(Clamped().temperature, table);
  cChannelTables t;
  for (int i = 0; i < 256; ++i) {
    t.blue[i] = table[i][0];
    t.green[i] = table[i][1];
    t.red[i] = table[i][2];
  }
  return RunChannelTables(target, source, progress, t);
}

// --- exposure ---

std::span<const cParam<cExposureFilter>> cExposureFilter::Parameters() {
  using F = cExposureFilter;
  static const cParam<F> table[] = {
      {"exposure", ParamKind::Float, [](F& f, int) -> void* { return &f.exposure; }, 0, 1, -9.99,
       9.99, 0.0, 1.5, 0.0},
  };
  return table;
}

bool cExposureFilter::Apply(Painter::cPicture& target, const Painter::cPicture& source,
                            const cRect&, const cRect&, Pattern::cProgress& progress) {
  if (!PicturesFit(target, source)) return false;
  progress.Begin(source.height, 0);
  const float x = Clamped().exposure;
  for (int i = 0; i < 256; ++i) {
    const float fi = static_cast<float>(i);
    std::int32_t v = i;
    // The lift is 255 * (1 - e^(-i * x / 255)), so black stays black. At exposure 1, tone 128
    // gains 100 and becomes 228, while 255 would reach 416 and is clamped.
    if (x > 0.0f) {
      const float t = std::exp((fi / -255.0f) * x);
      v = i - static_cast<std::int32_t>((t - 1.0f) * 255.0f);
    } else if (x < 0.0f) {
      const float t = std::exp((fi / 255.0f) * x);
      v = i - static_cast<std::int32_t>((t - 1.0f) * -255.0f);
    }
    table[i] = std::clamp(v, 0, 255);
  }
  return RunChannelTables(target, source, progress, TablesOf(table));
}

// --- duotone ---

std::span<const cParam<cDuotoneFilter>> cDuotoneFilter::Parameters() {
  using F = cDuotoneFilter;
  // The alpha of these colours has an effect: it is interpolated with the other bytes and then
  // sets how strongly the table colour covers the pixel.
  static const cParam<F> table[] = {
      {"highlight", ParamKind::Color, [](F& f, int) -> void* { return &f.highlight; }, 0, 1, 0, 0,
       0xFFFEF23C, 0xFFFEF23C, 0xFFFEF23C},
      {"shadow", ParamKind::Color, [](F& f, int) -> void* { return &f.shadow; }, 0, 1, 0, 0,
       0xFF3266B1, 0xFF3266B1, 0xFF3266B1},
  };
  return table;
}

void cDuotoneFilter::BuildTable() {
  // Entry 0 is the shadow itself, but i stops at 255 of 256 steps, so the last entry falls just
  // short of a differing highlight: blue going from 177 to 60 ends at 61.
  for (int i = 0; i < 256; ++i) table[i] = Between(shadow, highlight, i, 256);
}

bool cDuotoneFilter::Apply(Painter::cPicture& target, const Painter::cPicture& source,
                           const cRect&, const cRect&, Pattern::cProgress& progress) {
  if (!PicturesFit(target, source)) return false;
  progress.Begin(source.height, 0);
  BuildTable();
  return RunColorTable(target, source, progress, table);
}

// --- tritone ---

std::span<const cParam<cTritoneFilter>> cTritoneFilter::Parameters() {
  using F = cTritoneFilter;
  static const cParam<F> table[] = {
      {"highlight", ParamKind::Color, [](F& f, int) -> void* { return &f.highlight; }, 0, 1, 0, 0,
       0xFF00A5FF, 0xFF00A5FF, 0xFF00A5FF},
      {"midtone", ParamKind::Color, [](F& f, int) -> void* { return &f.midtone; }, 0, 1, 0, 0,
       0xFF405986, 0xFF405986, 0xFF405986},
      {"shadow", ParamKind::Color, [](F& f, int) -> void* { return &f.shadow; }, 0, 1, 0, 0,
       0xFF150718, 0xFF150718, 0xFF150718},
  };
  return table;
}

void cTritoneFilter::BuildTable() {
  // Dividing by 127 makes entry 127 exactly the midtone.
  for (int i = 0; i < 128; ++i) table[i] = Between(shadow, midtone, i, 127);
  // Starts at 1 because entry 127 already holds the midtone, and ends with entry 255 exactly the
  // highlight. Halfway, at a = 64, a green going from 89 to 165 puts 127 into entry 191.
  for (int a = 1; a <= 128; ++a) table[127 + a] = Between(midtone, highlight, a, 128);
}

bool cTritoneFilter::Apply(Painter::cPicture& target, const Painter::cPicture& source,
                           const cRect&, const cRect&, Pattern::cProgress& progress) {
  if (!PicturesFit(target, source)) return false;
  progress.Begin(source.height, 0);
  BuildTable();
  return RunColorTable(target, source, progress, table);
}

// --- gradient map ---

cGradientMapFilter::cGradientMapFilter() : table(256) {
  // Starts with black at 0 and white at 255, and a single alpha point of 255.
  gradation.ColorPoints = {{0, 0x000000, Painter::cGradation::OwnColor},
                           {255, 0xFFFFFF, Painter::cGradation::OwnColor}};
  gradation.AlphaPoints = {{0, 255}};
}

bool cGradientMapFilter::Apply(Painter::cPicture& target, const Painter::cPicture& source,
                               const cRect&, const cRect&, Pattern::cProgress& progress) {
  if (!PicturesFit(target, source)) return false;
  progress.Begin(source.height, 0);
  // The table is a resizable member, and the row loop indexes it up to 255 without a bounds check,
  // so its size is restored before each fill.
  table.resize(256);
  gradation.BuildTable(table);
  return RunColorTable(target, source, progress, table.data());
}

// --- channel mixer ---

std::span<const cParam<cChannelMixerFilter>> cChannelMixerFilter::Parameters() {
  using F = cChannelMixerFilter;
  // An array takes several rows where its defaults differ. The two numbers after the accessor are
  // the first index and the count, and the accessor receives the real index: blueMix has 0 for
  // indices 0 and 1, then 100 for index 2. The mono weights 34, 33 and 33 add up to 100 percent.
  static const cParam<F> table[] = {
      {"monochrome", ParamKind::Bool, [](F& f, int) -> void* { return &f.monochrome; }, 0, 1, 0, 0,
       0, kKeep, kKeep},
      {"monoMix", ParamKind::Int, [](F& f, int i) -> void* { return &f.monoMix[i]; }, 0, 1, -200,
       200, 34, 34, 34},
      {"monoMix", ParamKind::Int, [](F& f, int i) -> void* { return &f.monoMix[i]; }, 1, 2, -200,
       200, 33, 33, 33},
      {"redMix", ParamKind::Int, [](F& f, int i) -> void* { return &f.redMix[i]; }, 0, 1, -200,
       200, 100, 100, 100},
      {"redMix", ParamKind::Int, [](F& f, int i) -> void* { return &f.redMix[i]; }, 1, 2, -200,
       200, 0, 0, 0},
      {"greenMix", ParamKind::Int, [](F& f, int i) -> void* { return &f.greenMix[i]; }, 0, 1, -200,
       200, 0, 0, 0},
      {"greenMix", ParamKind::Int, [](F& f, int i) -> void* { return &f.greenMix[i]; }, 1, 1, -200,
       200, 100, 100, 100},
      {"greenMix", ParamKind::Int, [](F& f, int i) -> void* { return &f.greenMix[i]; }, 2, 1, -200,
       200, 0, 0, 0},
      {"blueMix", ParamKind::Int, [](F& f, int i) -> void* { return &f.blueMix[i]; }, 0, 2, -200,
       200, 0, 0, 0},
      {"blueMix", ParamKind::Int, [](F& f, int i) -> void* { return &f.blueMix[i]; }, 2, 1, -200,
       200, 100, 100, 100},
      // The fourth values are read by nothing; they are defined so that a
      // stored record never carries stale memory.
      {"mixFourth", ParamKind::Int, [](F& f, int i) -> void* {
         // Here the index picks the array, not the element, so one row of count 4 reaches the last
         // value of all four arrays.
         std::int32_t* arrays[4] = {f.monoMix, f.redMix, f.greenMix, f.blueMix};
         return &arrays[i][3];
       }, 0, 4, kIntMin, kIntMax, 0, 0, 0},
  };
  return table;
}

bool cChannelMixerFilter::Apply(Painter::cPicture& target, const Painter::cPicture& source,
                                const cRect&, const cRect&, Pattern::cProgress& progress) {
  const cChannelMixerFilter p = Clamped();
  const auto mix = [](const std::int32_t* m, int r, int g, int b) {
    // Weights are percentages, and each product is truncated on its own before the sum. White
    // under 34, 33 and 33 therefore gives 86 + 84 + 84 = 254. Weights of up to 200 either way can
    // bring the sum anywhere from -1530 to 1530, hence the clamp.
    return ClampByte(r * m[0] / 100 + g * m[1] / 100 + b * m[2] / 100);
  };
  return RunPixelRows(target, source, progress, true,
                      [&p, &mix](std::uint8_t* t, const std::uint8_t* s, std::int32_t w) {
                        for (std::int32_t x = 0; x < w; ++x, s += 4, t += 4) {
                          // All three tones are read before any is written; otherwise, with target
                          // and source the same row, the green and blue sums would use an already
                          // mixed red.
                          const int r = s[2], g = s[1], b = s[0];
                          if (p.monochrome) {
                            t[0] = t[1] = t[2] = mix(p.monoMix, r, g, b);
                          } else {
                            t[2] = mix(p.redMix, r, g, b);
                            t[1] = mix(p.greenMix, r, g, b);
                            t[0] = mix(p.blueMix, r, g, b);
                          }
                          t[3] = s[3];
                        }
                      });
}

}  // namespace Morlaven
