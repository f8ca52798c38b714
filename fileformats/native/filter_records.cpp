// Filter records: the stored number of the filter's class and its parameters;
// filter-settings files around one record.
#include <cstring>
#include <tuple>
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

// Settings files of version 1 and up open with this magic, those of version 0 with
// kOldSettingsMagic. LoadFilterSettings chooses between the two by the version it read, and
// SaveFilterSettings writes this one.
constexpr char kSettingsMagic[4] = {'m', 'v', 'f', 0};
constexpr char kOldSettingsMagic[4] = {'t', 'm', 'v', 0};
// Means "no record" both in the file and in memory: WriteFilter stores it in place of a class
// number, and the lookups below return it for whatever the table does not hold. It must therefore
// stay out of MV_FILTER_RECORDS.
constexpr std::uint32_t kNoRecord = 88;
// Spatial kernels hold nine weights; a record's other count is read and cut.
constexpr std::uint32_t kKernelWeights = 9;

// One body description serves writing and reading.
struct cWriter {
  // Borrowed, not owned: the struct lives on the stack of WriteBodyOf while one body is written.
  // Its method names match those of cReader, because Field calls either one through the same
  // template.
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
    // The value goes through a local so that v is assigned after a successful read and not before.
    // What v keeps otherwise is the value the filter already had.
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
    // A flag takes one byte, and a value other than 0 reads as true: a stored 2 becomes true and
    // is written back as 1.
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
  // The aliases sit outside the table, so they can be read but are not written: a record stored as
  // 28 loads as cHSBAdjustFilter and is saved again as 3. Putting one of them in the table as well
  // would give this switch two equal case labels and stop the build.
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

// Tries the classes in table order and returns the first match. dynamic_cast also accepts a class
// derived from C, so the answer may name a base class; WriteFilter compares the exact types before
// it relies on the number.
std::uint32_t StoredNumberOf(const cFilter& filter) {
#define MV_TEST(C, N) \
  if (dynamic_cast<const C*>(&filter)) return N;
  MV_FILTER_RECORDS(MV_TEST)
#undef MV_TEST
  return kNoRecord;
}

// Expects a number that has been through CanonicalNumber: an alias such as 66 gives null here,
// while 11 gives a cCloudFilter. The new filter holds its construction values, which stay in place
// for whatever a body does not supply.
std::unique_ptr<cFilter> MakeFilter(std::uint32_t canonical) {
  switch (canonical) {
#define MV_MAKE(C, N) \
  case N: return std::make_unique<C>();
    MV_FILTER_RECORDS(MV_MAKE)
#undef MV_MAKE
    default: return nullptr;
  }
}

// Most bodies are a flat list of fields after the body version. The table below
// gives each such class's fields in file order; a field that is an array holds its
// elements in order, and Each(array, fields...) holds an array of records, each
// element's fields in turn. Classes not in the table have no parameters.
template <class A, class... F>
struct cEach {
  // Each is called with a pointer to a member array, so this holds no elements. Field applies it
  // to a filter to reach the array itself.
  A array;
  std::tuple<F...> fields;
};
template <class A, class... F>
constexpr cEach<A, F...> Each(A array, F... fields) {
  return {array, {fields...}};
}

// The innermost of the three overloads: it moves one value, choosing the call by the member's
// declared type. The member's type is thus part of the file layout, and changing an int32 to a
// float alters how existing files read.
template <class Io, class T>
void Field(Io& io, T& v) {
  // Recurses element by element, so no count is stored: a float[3] member is 12 bytes in the file.
  // Changing the length of such an array shifts every field after it.
  if constexpr (std::is_array_v<T>) {
    for (auto& e : v) Field(io, e);
  } else if constexpr (std::is_same_v<T, std::int32_t>) {
    io.I32(v);
  } else if constexpr (std::is_same_v<T, std::uint32_t>) {
    io.U32(v);
  } else if constexpr (std::is_same_v<T, float>) {
    io.F32(v);
  } else {
    // A member of another width, such as a 16-bit integer or an enum, stops the build here instead
    // of being stored in a layout nobody chose.
    static_assert(std::is_same_v<T, bool>, "a record field is a 32-bit integer, a float or a flag");
    io.U8(v);
  }
}

// B is deduced apart from R because a pointer to an inherited member names the base class:
// &F::radius may have a type belonging to a base of F. With one parameter for both, such a field
// would not compile.
template <class Io, class R, class T, class B>
void Field(Io& io, R& record, T B::*member) {
  Field(io, record.*member);
}

template <class Io, class R, class A, class... F>
void Field(Io& io, R& record, const cEach<A, F...>& each) {
  // The comma fold runs from left to right, which keeps the fields in listed order. With two
  // elements and fields a and b the file holds a0, b0, a1, b1, not the two a values first.
  for (auto& element : record.*(each.array))
    std::apply([&](const auto&... field) { (Field(io, element, field), ...); }, each.fields);
}

// The empty tuple makes Params expand to nothing, so a class without an entry gets a body of just
// its two version bytes. A class that gains a parameter needs an MV_RECORD entry, or a branch in
// WriteBodyOf and ReadBodyOf; without one it still compiles and the parameter is not stored.
template <class C>
constexpr auto kRecordFields = std::tuple<>{};
// The lambda gives the class the short name F for its member pointers and is called at once, so
// the entry is a compile-time constant. The variadic part carries the commas between the fields.
#define MV_RECORD(C, ...)                     \
  template <>                                 \
  constexpr auto kRecordFields<C> = [] {      \
    using F = C;                              \
    return std::tuple{__VA_ARGS__};           \
  }();

// The order of the pointers is the order in the file. Swapping two members of the same type would
// still compile, yet existing files would then load with those two values exchanged. New fields
// cannot simply be appended either, since Params is not told the body version.
MV_RECORD(cLevelFilter, Each(&F::channels, &F::cChannel::inputWhite, &F::cChannel::gamma, &F::cChannel::inputBlack,
                             &F::cChannel::outputWhite, &F::cChannel::outputBlack))
MV_RECORD(cQuantizeFilter, &F::mask)
MV_RECORD(cHSBAdjustFilter,
          Each(&F::ranges, &F::cRange::range, &F::cRange::hue, &F::cRange::saturation, &F::cRange::brightness),
          &F::colorize, &F::colorizeHue, &F::colorizeSaturation, &F::colorizeBrightness)
MV_RECORD(cBinaryContrastEnhanceFilter, &F::threshold, &F::redThreshold, &F::greenThreshold, &F::blueThreshold)
MV_RECORD(cColorBalanceFilter, Each(&F::tones, &F::cTone::red, &F::cTone::green, &F::cTone::blue, &F::cTone::flag))
MV_RECORD(cZoomBlurFilter, &F::centerX, &F::centerY, &F::radius)
MV_RECORD(cRadialBlurFilter, &F::centerX, &F::centerY, &F::radius)
MV_RECORD(cMotionBlurFilter, &F::radius, &F::angle, &F::distance)
MV_RECORD(cPortraitGlowFilter, &F::radius, &F::brightness, &F::contrast, &F::depth)
MV_RECORD(cUnSharpMaskFilter, &F::amount, &F::threshold, &F::radius)
MV_RECORD(cCloudFilter, &F::color1, &F::color2)
MV_RECORD(cAdvancedGlowFilter, &F::radius, &F::darken, &F::screen)
MV_RECORD(cVintageFilter, &F::brightness, &F::contrast, &F::hue, &F::saturation, &F::colorizeOpacity, &F::fillColor,
          &F::fillOpacity, &F::duotoneHighlight, &F::duotoneShadow, &F::duotoneOpacity, &F::borderOpacity)
MV_RECORD(cAddNoiseFilter, &F::amount, &F::monochrome)
MV_RECORD(cBoxBlurFilter, &F::radius)
MV_RECORD(cBrightnessContrastFilter, &F::brightness, &F::contrast)
MV_RECORD(cClosingFilter, &F::repeat)
MV_RECORD(cOpeningFilter, &F::repeat)
MV_RECORD(cOutliningFilter, &F::repeat)
MV_RECORD(cSkeletonizationFilter, &F::repeat)
MV_RECORD(cColorSketchFilter, &F::softness, &F::opacity, &F::type)
MV_RECORD(cDiffuseFilter, &F::radius)
MV_RECORD(cDotsSketchFilter, &F::radius)
MV_RECORD(cEdgeFilter, &F::bias, &F::extra)
MV_RECORD(cExposureFilter, &F::exposure)
MV_RECORD(cGammaFilter, &F::gamma)
MV_RECORD(cGaussianBlurFilter, &F::radius)
MV_RECORD(cGlowFilter, &F::amount, &F::radius)
MV_RECORD(cHighPassFilter, &F::radius)
MV_RECORD(cMarbleFilter, &F::amplitude, &F::frequency, &F::extra)
MV_RECORD(cMaximumFilter, &F::radius, &F::repeat)
MV_RECORD(cMedianFilter, &F::size)
MV_RECORD(cMinimumFilter, &F::repeat, &F::radius)
MV_RECORD(cMosaicFilter, &F::cellWidth, &F::cellHeight)
MV_RECORD(cPencilSketchFilter, &F::radius)
MV_RECORD(cPinchFilter, &F::radius, &F::angle, &F::amount, &F::centerX, &F::centerY)
MV_RECORD(cPosterizeFilter, &F::levels)
MV_RECORD(cRenderCheckerBoardFilter, &F::cellWidth, &F::cellHeight, &F::color1, &F::color2)
MV_RECORD(cTemperatureFilter, &F::temperature)
MV_RECORD(cTwirlFilter, &F::radius, &F::angle, &F::centerX, &F::centerY)
MV_RECORD(cTritoneFilter, &F::highlight, &F::midtone, &F::shadow)
MV_RECORD(cDuotoneFilter, &F::highlight, &F::shadow)
MV_RECORD(cChannelMixerFilter, &F::monochrome, &F::monoMix, &F::redMix, &F::greenMix, &F::blueMix)
MV_RECORD(cRGBFilter, &F::sourceColor, &F::targetColor)
#undef MV_RECORD

template <class Io, class C>
void Params(Io& io, C& filter) {
  // The same expansion writes with a cWriter and reads with a cReader, so the two directions
  // cannot drift apart. It returns nothing, and a short read is not reported to the caller.
  std::apply([&](const auto&... field) { (Field(io, filter, field), ...); }, kRecordFields<C>);
}

// Bodies with counts or records of their own.
void WriteCurves(cMvFile& file, const cCurvesFilter& f) {
  for (const auto& c : f.channels) {
    file.PutI32(c.inputWhite);
    file.PutI32(c.inputBlack);
    file.PutI32(c.outputWhite);
    file.PutI32(c.outputBlack);
    // The count is stored in 16 bits, so the loop must stop at the same limit. With 65536 points
    // and no cap the count would be written as 0 while all the points followed, and the next
    // channel would be read from point data. With the cap, 65535 is stored and as many points
    // follow.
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
    // Without a count there is no telling where the next channel starts, so this channel keeps its
    // points and the later channels are left as they were.
    if (!file.Read(n)) return;
    std::vector<cPointF> points;
    for (std::uint16_t i = 0; i < n; ++i) {
      cPointF p;
      // A point counts when both coordinates were read. If the file ends inside the list, the
      // whole points before the break still replace the old ones.
      if (!file.Read(p.x) || !file.Read(p.y)) break;
      points.push_back(p);
    }
    c.curve.Points = std::move(points);
    // Emptied together with the change of points, so that no values belonging to the replaced
    // points stay beside the new ones.
    c.curve.SecondDerivatives.clear();
  }
}

void WriteSpatial(cMvFile& file, const cSpatialFilter& f) {
  file.PutString(Container::cWideString(f.name.c_str()));
  // Stores the kernel's real length rather than kKernelWeights; ReadSpatial does the cutting and
  // padding to nine.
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
    // Weights past the ninth are still read, to bring the position to the size and divisor behind
    // them: a count of 25 consumes 100 bytes and keeps the first 36. The check on Remaining ends
    // the loop at the end of the file however large the stored count is.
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
  // The order differs from what the names suggest: centerX and angle come last because a version 0
  // body ends after contrast. The list must match ReadMiniature line for line, and WriteBody marks
  // it as version 1.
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
  // A version 0 body is 20 bytes, five integers. Reading on would take bytes of whatever follows
  // the record, so centerX and angle keep the values the filter came with.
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
    // The cast is needed for the table lookup: with a const filter, Params would deduce a const C,
    // find the empty primary kRecordFields and write no parameters. cWriter takes its values by
    // const reference, so the filter is not changed.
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
    // Read into a local first: a gradation that fails to read or has no color points leaves the
    // filter's own in place, and the record is still accepted.
    if (file.ReadGradation(gradation) && !gradation.ColorPoints.empty()) filter.gradation = gradation;
  } else {
    cReader io{file};
    Params(io, filter);
  }
  // Values from a file are held to the dialog's ranges, as Apply holds them.
  if constexpr (requires { filter.ClampParameters(); }) filter.ClampParameters();
  // Comes after the read and the clamp, so that the kernel is built from the radius the filter
  // ends up with.
  if constexpr (std::is_same_v<C, cGaussianBlurFilter>) filter.BuildKernel();
  // The run's scale follows the weights and divisor read.
  if constexpr (std::is_same_v<C, cSpatialFilter>)
    filter.SetKernel(filter.kernel.data(), filter.divisor, filter.subtractSource,
                     filter.sourceMinusResult, filter.addSource);
}

// The body of the filter's class, the version first.
void WriteBody(cMvFile& file, const cFilter& filter, std::uint32_t number) {
  // The static_cast relies on WriteFilter having checked that the filter's exact type is the one
  // made for this number. The version is 1 for cMiniatureFilter and 0 for the others, and must
  // change along with a layout.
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

// Succeeds once the version is read and the number has a class. The cast needs a filter of exactly
// that class: ReadFilterSettings compares the types beforehand, and ReadBatchFilter makes the
// filter from the number. The version matters to ReadMiniature alone.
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
  // The header decides whether a record version precedes the class number, and both readers make
  // the same test. A mismatch would shift everything after it by two bytes.
  if (header.version >= 2) PutU16(0);
  // A class is found by exact type, so a class derived from a recorded one (none
  // today) would not be written as its base.
  std::uint32_t number = StoredNumberOf(filter);
  if (number != kNoRecord) {
    const auto made = MakeFilter(number);
    if (!made || typeid(*made) != typeid(filter)) number = kNoRecord;
  }
  // A filter without a record is not an error: the 88 is stored with no body behind it, and the
  // call still returns true.
  PutU32(number);
  if (number != kNoRecord) WriteBody(*this, filter, number);
  return true;
}

bool cMvFile::ReadFilterSettings(cFilter& filter, const cNativeHeader& header) {
  std::uint16_t recordVersion = 0;
  if (header.version >= 2 && !ReadRecordVersion(recordVersion)) return false;
  std::uint32_t stored = 0;
  if (!Read(stored)) return false;
  // Must come before CanonicalNumber, which returns 88 for unknown numbers too. A stored 88 is a
  // valid empty record, while an unlisted number such as 40 is refused.
  if (stored == kNoRecord) return true;
  const std::uint32_t number = CanonicalNumber(stored);
  if (number == kNoRecord) return false;
  const auto made = MakeFilter(number);
  // Aliases are resolved by now, so a record stored as 73 fits a cUnSharpMaskFilter. The exact
  // match is what makes the cast in ReadBody valid.
  if (!made || typeid(*made) != typeid(filter)) return false;
  return ReadBody(*this, filter, number);
}

// Unlike ReadFilterSettings, this refuses a stored 88, because an entry needs a filter to hold. If
// the body's version cannot be read, the entry still receives the new filter with its construction
// values, and the result is false.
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
  // Makes ReadRecordVersion take a two-byte version, even if this object read a legacy document
  // before.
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
  // The version is read before the magic is judged, since it decides which magic is expected:
  // version 0 with the newer magic is a format error.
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
  // Reading allocates for curve points and names, for example. Catching here lets Close run and
  // turns the exception into a format error, with the caller's filter still unchanged.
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
  // With version 2 in the header the record starts with its own version. A cInvertFilter therefore
  // gives 16 bytes: 8 of header, 2 of record version, 4 of class number and 2 of body version.
  return SaveAtomically(path, header, [&] { return WriteFilter(filter, header); });
}

}  // namespace Morlaven
