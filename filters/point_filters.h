#pragma once
// Filters that compute each target pixel from the source pixel at the same
// place alone. Colours are 0xAARRGGBB. None widens its required area; each
// reports one progress step per row. Alpha is the source's in all but quantize.
#include <cstdint>
#include <span>

#include "filters/core/tabled_filter.h"

namespace Morlaven {

// X' = 255 - X.
class cInvertFilter : public cFilterOf<cInvertFilter> {
 public:
  bool Apply(Painter::cPicture& target, const Painter::cPicture& source, const cRect& area,
             const cRect& whole, Pattern::cProgress& progress) override;
};

// Pixels equal to sourceColor in all four bytes take targetColor's colour
// bytes and keep their alpha; every other pixel is copied.
class cRGBFilter : public cTabledFilter<cRGBFilter> {
 public:
  cRGBFilter() { WriteParameters(Preset::Constructed); }
  static std::span<const cParam<cRGBFilter>> Parameters();
  bool Apply(Painter::cPicture& target, const Painter::cPicture& source, const cRect& area,
             const cRect& whole, Pattern::cProgress& progress) override;

  std::uint32_t sourceColor = 0;
  std::uint32_t targetColor = 0;  // its alpha byte is not used
};

class cSepiaFilter : public cFilterOf<cSepiaFilter> {
 public:
  bool Apply(Painter::cPicture& target, const Painter::cPicture& source, const cRect& area,
             const cRect& whole, Pattern::cProgress& progress) override;
};

// Y = (19595 R + 38470 G + 7471 B) >> 16 in every colour byte.
class cGrayScaleFilter : public cFilterOf<cGrayScaleFilter> {
 public:
  bool Apply(Painter::cPicture& target, const Painter::cPicture& source, const cRect& area,
             const cRect& whole, Pattern::cProgress& progress) override;
};

// max(R, G, B) in every colour byte.
class cDesaturateFilter : public cFilterOf<cDesaturateFilter> {
 public:
  bool Apply(Painter::cPicture& target, const Painter::cPicture& source, const cRect& area,
             const cRect& whole, Pattern::cProgress& progress) override;
};

// levels 2..255 evenly spaced outputs per channel.
class cPosterizeFilter : public cTabledFilter<cPosterizeFilter> {
 public:
  cPosterizeFilter() { WriteParameters(Preset::Constructed); }
  static std::span<const cParam<cPosterizeFilter>> Parameters();
  bool Apply(Painter::cPicture& target, const Painter::cPicture& source, const cRect& area,
             const cRect& whole, Pattern::cProgress& progress) override;

  std::int32_t levels = 0;
};

// X' = 255 - X above 128.
class cSolarizeFilter : public cFilterOf<cSolarizeFilter> {
 public:
  bool Apply(Painter::cPicture& target, const Painter::cPicture& source, const cRect& area,
             const cRect& whole, Pattern::cProgress& progress) override;
};

class cBrightnessContrastFilter : public cTabledFilter<cBrightnessContrastFilter> {
 public:
  cBrightnessContrastFilter() { WriteParameters(Preset::Constructed); }
  static std::span<const cParam<cBrightnessContrastFilter>> Parameters();
  bool Apply(Painter::cPicture& target, const Painter::cPicture& source, const cRect& area,
             const cRect& whole, Pattern::cProgress& progress) override;
  // The byte map of the given parameters, used as they are (the portrait glow
  // reuses it).
  static void BuildTable(std::uint8_t table[256], std::int32_t brightness, std::int32_t contrast);

  std::int32_t brightness = 0;  // -150..150
  std::int32_t contrast = 0;    // -100..100, percent
};

// 255 above the threshold, else 0: the grey value against `threshold`, or
// each channel against its own.
class cBinaryContrastEnhanceFilter : public cTabledFilter<cBinaryContrastEnhanceFilter> {
 public:
  cBinaryContrastEnhanceFilter() { WriteParameters(Preset::Constructed); }
  static std::span<const cParam<cBinaryContrastEnhanceFilter>> Parameters();
  bool Apply(Painter::cPicture& target, const Painter::cPicture& source, const cRect& area,
             const cRect& whole, Pattern::cProgress& progress) override;

  std::int32_t threshold = 0;
  std::int32_t redThreshold = 0;
  std::int32_t greenThreshold = 0;
  std::int32_t blueThreshold = 0;
  bool perChannel = false;
};

// Every byte, alpha included, masked and stretched back to 0..255.
class cQuantizeFilter : public cTabledFilter<cQuantizeFilter> {
 public:
  cQuantizeFilter() { WriteParameters(Preset::Constructed); }
  static std::span<const cParam<cQuantizeFilter>> Parameters();
  bool Apply(Painter::cPicture& target, const Painter::cPicture& source, const cRect& area,
             const cRect& whole, Pattern::cProgress& progress) override;

  std::uint32_t mask = 0;
};

}  // namespace Morlaven
