#pragma once
// Filters that change the tones or colours of each pixel by itself: gamma,
// colour temperature, exposure, duotone, tritone, gradient map and channel
// mixer. Colours are 0xAARRGGBB. The tables are rebuilt from the parameters at
// the start of every run.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "filters/core/tabled_filter.h"
#include "raster/gradation.h"

namespace Morlaven {

// Puts colour `color` over `pixel` (straight alpha) at opacity 1..255, in
// integers with truncating divisions: A' = o + ((255 - o) A + 127) / 255,
// o' = o 255 / A', each colour c + o' (S.c - c) / 255, alpha A'.
std::uint32_t BlendColorOver(std::uint32_t pixel, std::uint32_t color, std::int32_t opacity);

class cGammaFilter : public cTabledFilter<cGammaFilter> {
 public:
  cGammaFilter() { WriteParameters(Preset::Constructed); }
  static std::span<const cParam<cGammaFilter>> Parameters();
  bool Apply(Painter::cPicture& target, const Painter::cPicture& source, const cRect& area,
             const cRect& whole, Pattern::cProgress& progress) override;

  float gamma = 0.0f;  // 0.1..9.99
  std::int32_t table[256] = {};
};

class cTemperatureFilter : public cTabledFilter<cTemperatureFilter> {
 public:
  cTemperatureFilter() { WriteParameters(Preset::Constructed); }
  static std::span<const cParam<cTemperatureFilter>> Parameters();
  bool Apply(Painter::cPicture& target, const Painter::cPicture& source, const cRect& area,
             const cRect& whole, Pattern::cProgress& progress) override;

  // The row of the built-in light table for a temperature: one per 100 K
  // from 1000 K (row 0) to 12000 K (row 110), outside values taking the ends.
  static std::int32_t TableRow(std::int32_t kelvin);
  // Entry i: the blue, green and red bytes of i divided by the light's colour
  // and scaled so that the channel with the smallest light value keeps its tone.
  static void BuildTable(std::int32_t kelvin, std::uint8_t out[256][4]);

  std::int32_t temperature = 0;  // 1500..12000 K
  std::uint8_t table[256][4] = {};  // B, G, R, unused
};

class cExposureFilter : public cTabledFilter<cExposureFilter> {
 public:
  cExposureFilter() { WriteParameters(Preset::Constructed); }
  static std::span<const cParam<cExposureFilter>> Parameters();
  bool Apply(Painter::cPicture& target, const Painter::cPicture& source, const cRect& area,
             const cRect& whole, Pattern::cProgress& progress) override;

  float exposure = 0.0f;  // -9.99..9.99
  std::int32_t table[256] = {};
};

// Gradient map, duotone and tritone: the pixel's channel mean picks a table
// colour, which is put over the pixel at the colour's alpha times the pixel's.
class cDuotoneFilter : public cTabledFilter<cDuotoneFilter> {
 public:
  cDuotoneFilter() { WriteParameters(Preset::Constructed); }
  static std::span<const cParam<cDuotoneFilter>> Parameters();
  bool Apply(Painter::cPicture& target, const Painter::cPicture& source, const cRect& area,
             const cRect& whole, Pattern::cProgress& progress) override;
  void BuildTable();

  std::uint32_t highlight = 0;
  std::uint32_t shadow = 0;
  std::uint32_t table[256] = {};
};

class cTritoneFilter : public cTabledFilter<cTritoneFilter> {
 public:
  cTritoneFilter() { WriteParameters(Preset::Constructed); }
  static std::span<const cParam<cTritoneFilter>> Parameters();
  void SetSampleParameters() override { ResetParameters(); }
  bool Apply(Painter::cPicture& target, const Painter::cPicture& source, const cRect& area,
             const cRect& whole, Pattern::cProgress& progress) override;
  void BuildTable();

  std::uint32_t highlight = 0;
  std::uint32_t midtone = 0;
  std::uint32_t shadow = 0;
  std::uint32_t table[256] = {};
};

class cGradientMapFilter : public cFilterOf<cGradientMapFilter> {
 public:
  cGradientMapFilter();
  bool Apply(Painter::cPicture& target, const Painter::cPicture& source, const cRect& area,
             const cRect& whole, Pattern::cProgress& progress) override;

  Painter::cGradation gradation;  // black at 0, white at 255; alpha 255 at 0
  std::vector<std::uint32_t> table;  // 256 entries
};

class cChannelMixerFilter : public cTabledFilter<cChannelMixerFilter> {
 public:
  cChannelMixerFilter() { WriteParameters(Preset::Constructed); }
  static std::span<const cParam<cChannelMixerFilter>> Parameters();
  void SetSampleParameters() override { ResetParameters(); }
  bool Apply(Painter::cPicture& target, const Painter::cPicture& source, const cRect& area,
             const cRect& whole, Pattern::cProgress& progress) override;

  // Percent weights of red, green and blue, -200..200; the fourth value is
  // stored in records and copied but read by no computation.
  bool monochrome = false;
  std::int32_t monoMix[4] = {};
  std::int32_t redMix[4] = {};
  std::int32_t greenMix[4] = {};
  std::int32_t blueMix[4] = {};
};

}  // namespace Morlaven
