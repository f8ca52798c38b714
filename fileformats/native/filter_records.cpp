// Filter records: the stored number of the filter's class and its parameters;
// filter-settings files around one record.
#include <cstring>
#include <type_traits>
#include <typeinfo>

#include "fileformats/native/batch_job.h"
#include "fileformats/native/mv_file.h"
#include "filters/auto_tone_filters.h"
#include "filters/blur_filters.h"
#include "filters/convolution_filters.h"
#include "filters/generator_filters.h"
#include "filters/hue_balance_filters.h"
#include "filters/levels_curves_filters.h"
#include "filters/morphology_filters.h"
#include "filters/path_blur_filters.h"
#include "filters/photo_look_filters.h"
#include "filters/point_filters.h"
#include "filters/portrait_glow_filter.h"
#include "filters/rank_filters.h"
#include "filters/sharpen_glow_filters.h"
#include "filters/sketch_filters.h"
#include "filters/tone_filters.h"
#include "filters/transform_filters.h"

namespace Morlaven {

namespace {

constexpr char kSettingsMagic[4] = {'m', 'v', 'f', 0};
constexpr char kOldSettingsMagic[4] = {'t', 'm', 'v', 0};
constexpr std::uint32_t kNoRecord = 88;
// Spatial kernels hold nine weights; a record's other count is read and cut.
constexpr std::uint32_t kKernelWeights = 9;

// One body description serves writing and reading.
struct cWriter {
  cMvFile& file;
  void I32(const std::int32_t& v) { file.PutI32(v); }
  void U32(const std::uint32_t& v) { file.PutU32(v); }
  void F32(const float& v) { file.PutF32(v); }
  void U8(const bool& v) { file.PutU8(v ? 1 : 0); }
};

// Short reads inside a body leave the member as it was.
struct cReader {
  cMvFile& file;
  void I32(std::int32_t& v) {
    std::int32_t t;
    if (file.Read(t)) v = t;
  }
  void U32(std::uint32_t& v) {
    std::uint32_t t;
    if (file.Read(t)) v = t;
  }
  void F32(float& v) {
    float t;
    if (file.Read(t)) v = t;
  }
  void U8(bool& v) {
    std::uint8_t t;
    if (file.Read(t)) v = t != 0;
  }
};


// Classes in the writer's type-test order with their stored numbers.
#define MV_FILTER_RECORDS(X)                  \
  X(cCurvesFilter, 0)                         \
  X(cLevelFilter, 1)                          \
  X(cQuantizeFilter, 2)                       \
  X(cHSBAdjustFilter, 3)                      \
  X(cBinaryContrastEnhanceFilter, 4)          \
  X(cColorBalanceFilter, 5)                   \
  X(cZoomBlurFilter, 6)                       \
  X(cRadialBlurFilter, 7)                     \
  X(cMotionBlurFilter, 8)                     \
  X(cPortraitGlowFilter, 9)                   \
  X(cUnSharpMaskFilter, 10)                   \
  X(cCloudFilter, 11)                         \
  X(cSpatialFilter, 12)                       \
  X(cAdvancedGlowFilter, 13)                  \
  X(cMiniatureFilter, 14)                     \
  X(cVintageFilter, 15)                       \
  X(cAutoColorBalanceFilter, 16)              \
  X(cAutoLevelFilter, 17)                     \
  X(cAutoContrastFilter, 18)                  \
  X(cInvertFilter, 19)                        \
  X(cGrayScaleFilter, 20)                     \
  X(cSepiaFilter, 21)                         \
  X(cSharpenFilter, 22)                       \
  X(cAddNoiseFilter, 23)                      \
  X(cBlurFilter, 24)                          \
  X(cBoxBlurFilter, 25)                       \
  X(cBrightnessContrastFilter, 26)            \
  X(cClosingFilter, 27)                       \
  X(cColorSketchFilter, 29)                   \
  X(cDesaturateFilter, 30)                    \
  X(cDiffuseFilter, 31)                       \
  X(cDotsSketchFilter, 32)                    \
  X(cEdgeFilter, 33)                          \
  X(cExposureFilter, 34)                      \
  X(cGammaFilter, 35)                         \
  X(cGaussianBlurFilter, 36)                  \
  X(cGlowFilter, 37)                          \
  X(cHighPassFilter, 51)                      \
  X(cHistogramEqualFilter, 52)                \
  X(cMarbleFilter, 53)                        \
  X(cMaximumFilter, 54)                       \
  X(cMedianFilter, 55)                        \
  X(cMinimumFilter, 56)                       \
  X(cMosaicFilter, 57)                        \
  X(cOpeningFilter, 58)                       \
  X(cOutliningFilter, 59)                     \
  X(cPencilSketchFilter, 60)                  \
  X(cPinchFilter, 61)                         \
  X(cPosterizeFilter, 62)                     \
  X(cRenderCheckerBoardFilter, 65)            \
  X(cRippleFilter, 67)                        \
  X(cSharpenEdgeFilter, 68)                   \
  X(cSkeletonizationFilter, 69)               \
  X(cSolarizeFilter, 70)                      \
  X(cTemperatureFilter, 71)                   \
  X(cTwirlFilter, 72)                         \
  X(cTritoneFilter, 74)                       \
  X(cDuotoneFilter, 75)                       \
  X(cGradientMapFilter, 76)                   \
  X(cChannelMixerFilter, 77)                  \
  X(cRGBFilter, 78)

// The number a record is read under: aliases become their class's first number;
// kNoRecord for numbers without a record.
std::uint32_t CanonicalNumber(std::uint32_t number) {
  switch (number) {
    case 28: return 3;
    case 66: return 11;
    case 73: return 10;
#define MV_CASE(C, N) case N:
    MV_FILTER_RECORDS(MV_CASE)
#undef MV_CASE
    return number;
    default: return kNoRecord;
  }
}

std::uint32_t StoredNumberOf(const cFilter& filter) {
#define MV_TEST(C, N) \
  if (dynamic_cast<const C*>(&filter)) return N;
  MV_FILTER_RECORDS(MV_TEST)
#undef MV_TEST
  return kNoRecord;
}

std::unique_ptr<cFilter> MakeFilter(std::uint32_t canonical) {
  switch (canonical) {
#define MV_MAKE(C, N) \
  case N: return std::make_unique<C>();
    MV_FILTER_RECORDS(MV_MAKE)
#undef MV_MAKE
    default: return nullptr;
  }
}

// Parameters after the body version, per class. Classes without parameters
// fall to the empty overload.
template <class Io> void Params(Io&, cFilter&) {}
template <class Io> void Params(Io& io, cLevelFilter& f) {
  for (auto& c : f.channels) {
    io.I32(c.inputWhite);
    io.F32(c.gamma);
    io.I32(c.inputBlack);
    io.I32(c.outputWhite);
    io.I32(c.outputBlack);
  }
}
template <class Io> void Params(Io& io, cQuantizeFilter& f) { io.U32(f.mask); }
template <class Io> void Params(Io& io, cHSBAdjustFilter& f) {
  for (auto& r : f.ranges) {
    io.I32(r.range);
    io.I32(r.hue);
    io.I32(r.saturation);
    io.I32(r.brightness);
  }
  io.U8(f.colorize);
  io.I32(f.colorizeHue);
  io.I32(f.colorizeSaturation);
  io.I32(f.colorizeBrightness);
}
template <class Io> void Params(Io& io, cBinaryContrastEnhanceFilter& f) {
  io.I32(f.threshold);
  io.I32(f.redThreshold);
  io.I32(f.greenThreshold);
  io.I32(f.blueThreshold);
}
template <class Io> void Params(Io& io, cColorBalanceFilter& f) {
  for (auto& t : f.tones) {
    io.I32(t.red);
    io.I32(t.green);
    io.I32(t.blue);
    io.I32(t.flag);
  }
}
template <class Io, class F> void CenterRadius(Io& io, F& f) {
  io.I32(f.centerX);
  io.I32(f.centerY);
  io.I32(f.radius);
}
template <class Io> void Params(Io& io, cZoomBlurFilter& f) { CenterRadius(io, f); }
template <class Io> void Params(Io& io, cRadialBlurFilter& f) { CenterRadius(io, f); }
template <class Io> void Params(Io& io, cMotionBlurFilter& f) {
  io.I32(f.radius);
  io.I32(f.angle);
  io.I32(f.distance);
}
template <class Io> void Params(Io& io, cPortraitGlowFilter& f) {
  io.I32(f.radius);
  io.I32(f.brightness);
  io.I32(f.contrast);
  io.I32(f.depth);
}
template <class Io> void Params(Io& io, cUnSharpMaskFilter& f) {
  io.I32(f.amount);
  io.I32(f.threshold);
  io.F32(f.radius);
}
template <class Io> void Params(Io& io, cCloudFilter& f) {
  io.U32(f.color1);
  io.U32(f.color2);
}
template <class Io> void Params(Io& io, cAdvancedGlowFilter& f) {
  io.F32(f.radius);
  io.I32(f.darken);
  io.I32(f.screen);
}
template <class Io> void Params(Io& io, cVintageFilter& f) {
  io.I32(f.brightness);
  io.I32(f.contrast);
  io.I32(f.hue);
  io.I32(f.saturation);
  io.I32(f.colorizeOpacity);
  io.U32(f.fillColor);
  io.I32(f.fillOpacity);
  io.U32(f.duotoneHighlight);
  io.U32(f.duotoneShadow);
  io.I32(f.duotoneOpacity);
  io.I32(f.borderOpacity);
}
template <class Io> void Params(Io& io, cAddNoiseFilter& f) {
  io.I32(f.amount);
  io.U8(f.monochrome);
}
template <class Io> void Params(Io& io, cBoxBlurFilter& f) { io.I32(f.radius); }
template <class Io> void Params(Io& io, cBrightnessContrastFilter& f) {
  io.I32(f.brightness);
  io.I32(f.contrast);
}
template <class Io> void Params(Io& io, cClosingFilter& f) { io.I32(f.repeat); }
template <class Io> void Params(Io& io, cOpeningFilter& f) { io.I32(f.repeat); }
template <class Io> void Params(Io& io, cOutliningFilter& f) { io.I32(f.repeat); }
template <class Io> void Params(Io& io, cSkeletonizationFilter& f) { io.I32(f.repeat); }
template <class Io> void Params(Io& io, cColorSketchFilter& f) {
  io.I32(f.softness);
  io.I32(f.opacity);
  io.I32(f.type);
}
template <class Io> void Params(Io& io, cDiffuseFilter& f) { io.I32(f.radius); }
template <class Io> void Params(Io& io, cDotsSketchFilter& f) { io.F32(f.radius); }
template <class Io> void Params(Io& io, cEdgeFilter& f) {
  io.I32(f.bias);
  io.I32(f.extra);
}
template <class Io> void Params(Io& io, cExposureFilter& f) { io.F32(f.exposure); }
template <class Io> void Params(Io& io, cGammaFilter& f) { io.F32(f.gamma); }
template <class Io> void Params(Io& io, cGaussianBlurFilter& f) { io.F32(f.radius); }
template <class Io> void Params(Io& io, cGlowFilter& f) {
  io.I32(f.amount);
  io.F32(f.radius);
}
template <class Io> void Params(Io& io, cHighPassFilter& f) { io.F32(f.radius); }
template <class Io> void Params(Io& io, cMarbleFilter& f) {
  io.I32(f.amplitude);
  io.I32(f.frequency);
  io.I32(f.extra);
}
template <class Io> void Params(Io& io, cMaximumFilter& f) {
  io.I32(f.radius);
  io.I32(f.repeat);
}
template <class Io> void Params(Io& io, cMedianFilter& f) { io.I32(f.size); }
template <class Io> void Params(Io& io, cMinimumFilter& f) {
  io.I32(f.repeat);
  io.I32(f.radius);
}
template <class Io> void Params(Io& io, cMosaicFilter& f) {
  io.I32(f.cellWidth);
  io.I32(f.cellHeight);
}
template <class Io> void Params(Io& io, cPencilSketchFilter& f) { io.F32(f.radius); }
template <class Io> void Params(Io& io, cPinchFilter& f) {
  io.I32(f.radius);
  io.I32(f.angle);
  io.I32(f.amount);
  io.I32(f.centerX);
  io.I32(f.centerY);
}
template <class Io> void Params(Io& io, cPosterizeFilter& f) { io.I32(f.levels); }
template <class Io> void Params(Io& io, cRenderCheckerBoardFilter& f) {
  io.I32(f.cellWidth);
  io.I32(f.cellHeight);
  io.U32(f.color1);
  io.U32(f.color2);
}
template <class Io> void Params(Io& io, cTemperatureFilter& f) { io.I32(f.temperature); }
template <class Io> void Params(Io& io, cTwirlFilter& f) {
  io.I32(f.radius);
  io.I32(f.angle);
  io.I32(f.centerX);
  io.I32(f.centerY);
}
template <class Io> void Params(Io& io, cTritoneFilter& f) {
  io.U32(f.highlight);
  io.U32(f.midtone);
  io.U32(f.shadow);
}
template <class Io> void Params(Io& io, cDuotoneFilter& f) {
  io.U32(f.highlight);
  io.U32(f.shadow);
}
template <class Io> void Params(Io& io, cChannelMixerFilter& f) {
  io.U8(f.monochrome);
  for (auto* mix : {f.monoMix, f.redMix, f.greenMix, f.blueMix})
    for (int i = 0; i < 4; ++i) io.I32(mix[i]);
}
template <class Io> void Params(Io& io, cRGBFilter& f) {
  io.U32(f.sourceColor);
  io.U32(f.targetColor);
}

// Bodies with counts or records of their own.
void WriteCurves(cMvFile& file, const cCurvesFilter& f) {
  for (const auto& c : f.channels) {
    file.PutI32(c.inputWhite);
    file.PutI32(c.inputBlack);
    file.PutI32(c.outputWhite);
    file.PutI32(c.outputBlack);
    const std::size_t n = c.curve.Points.size() > 0xFFFF ? 0xFFFF : c.curve.Points.size();
    file.PutU16(std::uint16_t(n));
    for (std::size_t i = 0; i < n; ++i) {
      file.PutF32(c.curve.Points[i].x);
      file.PutF32(c.curve.Points[i].y);
    }
  }
}

void ReadCurves(cMvFile& file, cCurvesFilter& f) {
  cReader io{file};
  for (auto& c : f.channels) {
    io.I32(c.inputWhite);
    io.I32(c.inputBlack);
    io.I32(c.outputWhite);
    io.I32(c.outputBlack);
    std::uint16_t n;
    if (!file.Read(n)) return;
    std::vector<cPointF> points;
    for (std::uint16_t i = 0; i < n; ++i) {
      cPointF p;
      if (!file.Read(p.x) || !file.Read(p.y)) break;
      points.push_back(p);
    }
    c.curve.Points = std::move(points);
    c.curve.SecondDerivatives.clear();
  }
}

void WriteSpatial(cMvFile& file, const cSpatialFilter& f) {
  file.PutString(Container::cWideString(f.name.c_str()));
  file.PutU32(std::uint32_t(f.kernel.size()));
  for (std::int32_t w : f.kernel) file.PutI32(w);
  file.PutI32(f.size);
  file.PutI32(f.divisor);
  file.PutU8(f.additionalOperation);
  file.PutU8(f.subtractSource);
  file.PutU8(f.sourceMinusResult);
  file.PutU8(f.addSource);
}

void ReadSpatial(cMvFile& file, cSpatialFilter& f) {
  Container::cWideString name;
  if (file.ReadString(name)) f.name.assign(name.IsEmpty() ? u"" : name.c_str(), name.GetLength());
  std::uint32_t n;
  if (file.Read(n)) {
    // The filter runs on nine weights: the first nine count, missing ones are 0.
    std::vector<std::int32_t> kernel(kKernelWeights, 0);
    for (std::uint32_t i = 0; i < n && file.Remaining() >= 4; ++i) {
      std::int32_t w;
      if (!file.Read(w)) break;
      if (i < kKernelWeights) kernel[i] = w;
    }
    f.kernel = std::move(kernel);
  }
  cReader io{file};
  io.I32(f.size);
  io.I32(f.divisor);
  io.U8(f.additionalOperation);
  io.U8(f.subtractSource);
  io.U8(f.sourceMinusResult);
  io.U8(f.addSource);
}

void WriteMiniature(cMvFile& file, const cMiniatureFilter& f) {
  for (std::int32_t v : {f.centerY, f.radius, f.blur, f.saturation, f.contrast, f.centerX, f.angle})
    file.PutI32(v);
}

void ReadMiniature(cMvFile& file, cMiniatureFilter& f, std::uint16_t version) {
  cReader io{file};
  io.I32(f.centerY);
  io.I32(f.radius);
  io.I32(f.blur);
  io.I32(f.saturation);
  io.I32(f.contrast);
  if (version == 0) return;
  io.I32(f.centerX);
  io.I32(f.angle);
}

template <class C>
void WriteBodyOf(cMvFile& file, const C& filter) {
  if constexpr (std::is_same_v<C, cCurvesFilter>) {
    WriteCurves(file, filter);
  } else if constexpr (std::is_same_v<C, cSpatialFilter>) {
    WriteSpatial(file, filter);
  } else if constexpr (std::is_same_v<C, cMiniatureFilter>) {
    WriteMiniature(file, filter);
  } else if constexpr (std::is_same_v<C, cGradientMapFilter>) {
    file.WriteGradation(filter.gradation);
  } else {
    cWriter io{file};
    Params(io, const_cast<C&>(filter));
  }
}

template <class C>
void ReadBodyOf(cMvFile& file, C& filter, std::uint16_t version) {
  if constexpr (std::is_same_v<C, cCurvesFilter>) {
    ReadCurves(file, filter);
  } else if constexpr (std::is_same_v<C, cSpatialFilter>) {
    ReadSpatial(file, filter);
  } else if constexpr (std::is_same_v<C, cMiniatureFilter>) {
    ReadMiniature(file, filter, version);
  } else if constexpr (std::is_same_v<C, cGradientMapFilter>) {
    Painter::cGradation gradation;
    if (file.ReadGradation(gradation) && !gradation.ColorPoints.empty()) filter.gradation = gradation;
  } else {
    cReader io{file};
    Params(io, filter);
  }
  // Values from a file are held to the dialog's ranges, as Apply holds them.
  if constexpr (requires { filter.ClampParameters(); }) filter.ClampParameters();
  if constexpr (std::is_same_v<C, cGaussianBlurFilter>) filter.BuildKernel();
  // The run's scale follows the weights and divisor read.
  if constexpr (std::is_same_v<C, cSpatialFilter>)
    filter.SetKernel(filter.kernel.data(), filter.divisor, filter.subtractSource,
                     filter.sourceMinusResult, filter.addSource);
}

// The body of the filter's class, the version first.
void WriteBody(cMvFile& file, const cFilter& filter, std::uint32_t number) {
  switch (number) {
#define MV_WRITE(C, N)                                  \
  case N:                                               \
    file.PutU16(std::is_same_v<C, cMiniatureFilter> ? 1 : 0); \
    WriteBodyOf(file, static_cast<const C&>(filter));   \
    return;
    MV_FILTER_RECORDS(MV_WRITE)
#undef MV_WRITE
    default: return;
  }
}

bool ReadBody(cMvFile& file, cFilter& filter, std::uint32_t number) {
  std::uint16_t version = 0;
  if (!file.Read(version)) return false;
  switch (number) {
#define MV_READ(C, N)                                       \
  case N:                                                   \
    ReadBodyOf(file, static_cast<C&>(filter), version);     \
    return true;
    MV_FILTER_RECORDS(MV_READ)
#undef MV_READ
    default: return false;
  }
}

}  // namespace

bool cMvFile::WriteFilter(const cFilter& filter, const cNativeHeader& header) {
  if (header.version >= 2) PutU16(0);
  // A class is found by exact type, so a class derived from a recorded one (none
  // today) would not be written as its base.
  std::uint32_t number = StoredNumberOf(filter);
  if (number != kNoRecord) {
    const auto made = MakeFilter(number);
    if (!made || typeid(*made) != typeid(filter)) number = kNoRecord;
  }
  PutU32(number);
  if (number != kNoRecord) WriteBody(*this, filter, number);
  return true;
}

bool cMvFile::ReadFilterSettings(cFilter& filter, const cNativeHeader& header) {
  std::uint16_t recordVersion = 0;
  if (header.version >= 2 && !ReadRecordVersion(recordVersion)) return false;
  std::uint32_t stored = 0;
  if (!Read(stored)) return false;
  if (stored == kNoRecord) return true;
  const std::uint32_t number = CanonicalNumber(stored);
  if (number == kNoRecord) return false;
  const auto made = MakeFilter(number);
  if (!made || typeid(*made) != typeid(filter)) return false;
  return ReadBody(*this, filter, number);
}

bool cMvFile::ReadBatchFilter(cBatchFilterEntry& entry, const cNativeHeader& header) {
  entry.filter.reset();
  std::uint16_t recordVersion = 0;
  if (header.version >= 2 && !ReadRecordVersion(recordVersion)) return false;
  std::uint32_t stored = 0;
  if (!Read(stored)) return false;
  const std::uint32_t number = CanonicalNumber(stored);
  if (number == kNoRecord) return false;
  auto made = MakeFilter(number);
  if (!made) return false;
  const bool ok = ReadBody(*this, *made, number);
  entry.filter = std::move(made);
  return ok;
}

bool cMvFile::LoadFilterSettings(cFilter& filter, const char16_t* path) {
  legacy = false;
  if (!BeginRead(path)) {
    Close();
    error = kErrorOpen;
    return false;
  }
  cNativeHeader header;
  if (mSize < 8 || !ReadBytes(header.magic, 4) || !Read(header.version)) {
    Close();
    error = kErrorFormat;
    return false;
  }
  const char* magic = header.version == 0 ? kOldSettingsMagic : kSettingsMagic;
  if (std::memcmp(header.magic, magic, 4) != 0) {
    Close();
    error = kErrorFormat;
    return false;
  }
  if (header.version > kFilterSettingsVersion) {
    Close();
    error = kErrorVersion;
    return false;
  }
  // Read into a copy so that a record of another class or a damaged one leaves
  // the filter as it was.
  std::unique_ptr<cFilter> copy = filter.Clone();
  bool ok;
  try {
    ok = ReadFilterSettings(*copy, header);
  } catch (const std::exception&) {
    ok = false;
  }
  Close();
  if (!ok) {
    error = kErrorFormat;
    return false;
  }
  filter.Assign(*copy);
  return true;
}

bool cMvFile::SaveFilterSettings(const cFilter& filter, const char16_t* path) {
  cNativeHeader header;
  std::memcpy(header.magic, kSettingsMagic, 4);
  header.version = kFilterSettingsVersion;
  return SaveAtomically(path, header, [&] { return WriteFilter(filter, header); });
}

}  // namespace Morlaven
