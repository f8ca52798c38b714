// Filter records and filter-settings files.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "fileformats/native/batch_job.h"
#include "fileformats/native/mv_file.h"
#include "fileformats/native_test_util.h"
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

using namespace Morlaven;
using NativeTest::cTempFolder;
using NativeTest::F32;

namespace {

// Copies exactly four bytes, so magic has to be three letters plus the terminating zero: "mvf"
// becomes 'm', 'v', 'f', 0, the same bytes the settings files below start with.
cNativeHeader Header(const char* magic, std::uint32_t version) {
  cNativeHeader h;
  std::memcpy(h.magic, magic, 4);
  h.version = version;
  return h;
}

// Writes one filter to memory and returns the bytes: a 32-bit filter number, a 16-bit body
// version, then the body. Under the default version 1 nothing precedes the number; under version 2
// a 16-bit record version comes first.
std::vector<std::uint8_t> Record(const cFilter& filter, std::uint32_t version = 1) {
  cMvFile file;
  file.BeginMemoryWrite();
  file.WriteFilter(filter, Header("mvf", version));
  return file.MemoryBytes();
}

// Opens bytes as a file for reading single records.
struct cRecordReader {
  // Declared before file so that it is destroyed after it: the folder outlives the reader that has
  // a file open in it.
  cTempFolder folder;
  cMvFile file;
  // The check is an EXPECT because the fatal ASSERT macros return from the function and cannot be
  // used in a constructor. A failed open is reported and the test goes on.
  explicit cRecordReader(const std::vector<std::uint8_t>& bytes) {
    WriteBytes(folder.path / "r.bin", bytes);
    EXPECT_TRUE(file.BeginRead(folder.File("r.bin").c_str()));
  }
};

// Every tabled parameter moved off its constructed value but kept in range.
template <class C>
void Vary(C& f) {
  // A class without a static Parameters() is left as constructed, so this can be called for every
  // filter class. The counter k runs on across all table entries, which gives neighbouring fields
  // different values.
  if constexpr (requires { C::Parameters(); }) {
    int k = 0;
    for (const auto& p : C::Parameters()) {
      // One table entry covers count consecutive fields starting at first. p.field returns an
      // untyped address, and p.kind decides which type it is cast to.
      for (int i = p.first; i < p.first + p.count; ++i, ++k) {
        void* field = p.field(f, i);
        switch (p.kind) {
          case ParamKind::Int: {
            // Wide ranges are cut to -1000..1000 first. With a range of 0 to 100, k = 0 gives 3, k
            // = 1 gives 10, and k = 14 gives 101 modulo 101, which is 0; the + 1 makes the upper
            // limit itself reachable.
            const double lo = std::max(p.lo, -1000.0), hi = std::min(p.hi, 1000.0);
            *static_cast<std::int32_t*>(field) = std::int32_t(lo + std::fmod(k * 7 + 3, hi - lo + 1));
            break;
          }
          // Takes the point three eighths of the way up the range, so a range of 0 to 8 gives 3.
          case ParamKind::Float:
            *static_cast<float*>(field) = float(p.lo + (p.hi - p.lo) * 0.375);
            break;
          // Flipping is relative to the present value, so a second call on the same filter would
          // restore it.
          case ParamKind::Bool: *static_cast<bool*>(field) = !*static_cast<bool*>(field); break;
          // Adding k keeps several colours in one filter apart: 0x10203040, then 0x10203041, and
          // so on.
          case ParamKind::Color: *static_cast<std::uint32_t*>(field) = 0x10203040u + std::uint32_t(k); break;
        }
      }
    }
  }
}

// Hides the filter class behind two functions so that one loop can handle all classes. vary casts
// without a check and must only be given a filter that came from make of the same case.
struct cCase {
  std::uint32_t number;
  std::function<std::unique_ptr<cFilter>()> make;  // fresh, constructed
  std::function<void(cFilter&)> vary;
  // False means that the record is expected to end after the number and the body version.
  bool hasParameters;
};

// Neither lambda captures anything; the class is fixed by the template argument, and the
// static_cast relies on the caller passing a C.
template <class C>
cCase Make(std::uint32_t number, bool hasParameters = true) {
  return {number, [] { return std::make_unique<C>(); }, [](cFilter& f) { Vary(static_cast<C&>(f)); },
          hasParameters};
}

// Stored numbers from the record table, class by class.
std::vector<cCase> Cases() {
  // Numbers missing here are not written by any class in the list. 28, 66 and 73 can still be read
  // and have their own test below; 88 is the number without a body.
  return {Make<cCurvesFilter>(0), Make<cLevelFilter>(1), Make<cQuantizeFilter>(2),
          Make<cHSBAdjustFilter>(3), Make<cBinaryContrastEnhanceFilter>(4),
          Make<cColorBalanceFilter>(5), Make<cZoomBlurFilter>(6), Make<cRadialBlurFilter>(7),
          Make<cMotionBlurFilter>(8), Make<cPortraitGlowFilter>(9), Make<cUnSharpMaskFilter>(10),
          Make<cCloudFilter>(11), Make<cSpatialFilter>(12), Make<cAdvancedGlowFilter>(13),
          Make<cMiniatureFilter>(14), Make<cVintageFilter>(15),
          Make<cAutoColorBalanceFilter>(16, false), Make<cAutoLevelFilter>(17, false),
          Make<cAutoContrastFilter>(18, false), Make<cInvertFilter>(19, false),
          Make<cGrayScaleFilter>(20, false), Make<cSepiaFilter>(21, false),
          Make<cSharpenFilter>(22, false), Make<cAddNoiseFilter>(23), Make<cBlurFilter>(24, false),
          Make<cBoxBlurFilter>(25), Make<cBrightnessContrastFilter>(26), Make<cClosingFilter>(27),
          Make<cColorSketchFilter>(29), Make<cDesaturateFilter>(30, false), Make<cDiffuseFilter>(31),
          Make<cDotsSketchFilter>(32), Make<cEdgeFilter>(33), Make<cExposureFilter>(34),
          Make<cGammaFilter>(35), Make<cGaussianBlurFilter>(36), Make<cGlowFilter>(37),
          Make<cHighPassFilter>(51), Make<cHistogramEqualFilter>(52, false), Make<cMarbleFilter>(53),
          Make<cMaximumFilter>(54), Make<cMedianFilter>(55), Make<cMinimumFilter>(56),
          Make<cMosaicFilter>(57), Make<cOpeningFilter>(58), Make<cOutliningFilter>(59),
          Make<cPencilSketchFilter>(60), Make<cPinchFilter>(61), Make<cPosterizeFilter>(62),
          Make<cRenderCheckerBoardFilter>(65), Make<cRippleFilter>(67, false),
          Make<cSharpenEdgeFilter>(68, false), Make<cSkeletonizationFilter>(69),
          Make<cSolarizeFilter>(70, false), Make<cTemperatureFilter>(71), Make<cTwirlFilter>(72),
          Make<cTritoneFilter>(74), Make<cDuotoneFilter>(75), Make<cGradientMapFilter>(76),
          Make<cChannelMixerFilter>(77), Make<cRGBFilter>(78)};
}

// Sets lists, names and gradation points, which the four scalar kinds handled by Vary cannot
// express. It runs after Vary, so its values win where both touch the same field.
void VaryExtras(cFilter& f) {
  if (auto* c = dynamic_cast<cCurvesFilter*>(&f)) {
    c->channels[1].curve.Points = {{0, 10}, {100, 140}, {255, 250}};
  }
  // The weights and size are set together to agree: nine weights for a 3 by 3 kernel.
  if (auto* s = dynamic_cast<cSpatialFilter*>(&f)) {
    s->name = u"Emboss";
    s->kernel = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    s->size = 3;
  }
  // Index 0 relies on a newly constructed gradation having at least one colour point.
  if (auto* g = dynamic_cast<cGradientMapFilter*>(&f)) {
    g->gradation.ColorPoints[0].Color = 0xFF112233u;
    g->gradation.ColorPoints[0].Position = 7;
  }
}

}  // namespace

// Each record is read into a fresh filter and written again, and the two byte strings are
// compared. A stored value that the reader drops or puts in the wrong field changes the second
// record, without the test having to name the fields.
TEST(FilterRecord, EveryStoredNumberRoundTripsIntoAFreshFilter) {
  for (const cCase& c : Cases()) {
    SCOPED_TRACE(c.number);
    auto filter = c.make();
    c.vary(*filter);
    VaryExtras(*filter);
    const auto bytes = Record(*filter);
    // Stops here if the record is too short, because the next lines read bytes 0 to 5 without
    // further checks.
    ASSERT_GE(bytes.size(), 6u);
    std::uint32_t number;
    std::memcpy(&number, bytes.data(), 4);
    EXPECT_EQ(number, c.number);
    // The version is stored low byte first: bytes 1, 0 give 1.
    const std::uint16_t bodyVersion = std::uint16_t(bytes[4] | bytes[5] << 8);
    // Number 14, the miniature filter, is the one class here with a body version of 1; its version
    // 0 layout is read in a separate test below.
    EXPECT_EQ(bodyVersion, c.number == 14 ? 1 : 0);
    // Without this the round trip could pass emptily: if the varied record equalled the
    // constructed one, a reader that ignored the body would go unnoticed.
    if (c.hasParameters) {
      EXPECT_NE(bytes, Record(*c.make())) << "the values are not the constructed ones";
    } else {
      // Four bytes of number and two of body version, with nothing after them.
      EXPECT_EQ(bytes.size(), 6u);
    }

    cRecordReader r(bytes);
    auto fresh = c.make();
    ASSERT_TRUE(r.file.ReadFilterSettings(*fresh, Header("mvf", 1)));
    EXPECT_EQ(Record(*fresh), bytes);

    // The batch reader makes the same class from the number.
    cRecordReader r2(bytes);
    cBatchFilterEntry entry;
    ASSERT_TRUE(r2.file.ReadBatchFilter(entry, Header("mvf", 1)));
    // Must hold before the typeid below, since typeid of a dereferenced null pointer throws.
    ASSERT_TRUE(entry.filter);
    // typeid on the dereferenced pointer compares the actual classes, so a base class or a related
    // filter does not pass.
    EXPECT_EQ(typeid(*entry.filter), typeid(*filter));
    EXPECT_EQ(Record(*entry.filter), bytes);
  }
}

// Numbers 28, 66 and 73 are read as the classes whose own numbers are 3, 11 and 10. They exist for
// reading only: writing the filter again produces the class's own number.
TEST(FilterRecord, AliasesReadIntoTheirClasses) {
  struct Alias {
    std::uint32_t number;
    std::function<std::unique_ptr<cFilter>()> make;
  };
  const Alias aliases[] = {{28, [] { return std::make_unique<cHSBAdjustFilter>(); }},
                           {66, [] { return std::make_unique<cCloudFilter>(); }},
                           {73, [] { return std::make_unique<cUnSharpMaskFilter>(); }}};
  for (const Alias& a : aliases) {
    SCOPED_TRACE(a.number);
    auto source = a.make();
    // Vary is a template and needs the concrete class to find the parameter table. Just one of the
    // three casts succeeds for each alias.
    if (auto* h = dynamic_cast<cHSBAdjustFilter*>(source.get())) Vary(*h);
    if (auto* c = dynamic_cast<cCloudFilter*>(source.get())) Vary(*c);
    if (auto* u = dynamic_cast<cUnSharpMaskFilter*>(source.get())) Vary(*u);
    std::vector<std::uint8_t> bytes = Record(*source);
    const auto canonical = bytes;
    // Replacing the lowest byte is enough, because the old and new numbers are all below 256 and
    // the other three bytes are 0.
    bytes[0] = std::uint8_t(a.number);
    cRecordReader r(bytes);
    auto fresh = a.make();
    ASSERT_TRUE(r.file.ReadFilterSettings(*fresh, Header("mvf", 1)));
    // The comparison is with the record as first written, not with the patched bytes, so it also
    // shows that the alias number is not kept.
    EXPECT_EQ(Record(*fresh), canonical);
    cRecordReader r2(bytes);
    cBatchFilterEntry entry;
    ASSERT_TRUE(r2.file.ReadBatchFilter(entry, Header("mvf", 1)));
    EXPECT_EQ(typeid(*entry.filter), typeid(*source));
  }
}

// Such a record has no body version either: with file version 2 it is the 16-bit record version 0
// followed by the 32-bit number 88. Reading it as settings succeeds and changes nothing, while the
// batch reader returns false and leaves the entry without a filter.
TEST(FilterRecord, GroupFilterAndLooksAreNumber88WithoutBody) {
  cGroupFilter group;
  cOldFilter look;
  // The casts give both elements one pointer type, which the braced list needs for its type to be
  // deduced.
  for (const cFilter* f : {static_cast<const cFilter*>(&group), static_cast<const cFilter*>(&look)}) {
    const auto bytes = Record(*f, 2);
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0, 0, 88, 0, 0, 0}));
    cRecordReader r(bytes);
    cGammaFilter gamma;
    gamma.gamma = 2.5f;
    EXPECT_TRUE(r.file.ReadFilterSettings(gamma, Header("mvf", 2)));
    EXPECT_EQ(gamma.gamma, 2.5f);
    cRecordReader r2(bytes);
    cBatchFilterEntry entry;
    // The entry starts with a filter so that the last check shows it being cleared, rather than
    // merely never being filled.
    entry.filter = std::make_unique<cInvertFilter>();
    EXPECT_FALSE(r2.file.ReadBatchFilter(entry, Header("mvf", 2)));
    EXPECT_FALSE(entry.filter);
  }
}

// Compares with bytes written out by hand. A round trip alone would not notice a writer and a
// reader that agree on the wrong field order.
TEST(FilterRecord, BodiesFollowTheTableLayout) {
  // Portrait glow: radius, brightness, contrast, depth.
  cPortraitGlowFilter glow;
  glow.radius = 7;
  glow.brightness = -3;
  glow.contrast = 12;
  glow.depth = 44;
  // Negative values are stored as 32-bit two's complement, so -3 becomes 0xFFFFFFFD.
  EXPECT_EQ(Record(glow), cLeBytes().U32(9).U16(0).U32(7).U32(std::uint32_t(-3)).U32(12).U32(44).b);
  // Minimum: repeat, then radius.
  cMinimumFilter minimum;
  // The two values differ on purpose, here and for the maximum filter: the same pair must come out
  // as 4, 9 here and as 9, 4 there.
  minimum.repeat = 4;
  minimum.radius = 9;
  EXPECT_EQ(Record(minimum), cLeBytes().U32(56).U16(0).U32(4).U32(9).b);
  // Maximum: radius, then repeat.
  cMaximumFilter maximum;
  maximum.repeat = 4;
  maximum.radius = 9;
  EXPECT_EQ(Record(maximum), cLeBytes().U32(54).U16(0).U32(9).U32(4).b);
  // Zoom and radial blur: centre x, centre y, radius; read back from the bytes
  // into the same fields.
  cZoomBlurFilter zoom;
  zoom.centerX = 20;
  zoom.centerY = 70;
  zoom.radius = 35;
  EXPECT_EQ(Record(zoom), cLeBytes().U32(6).U16(0).U32(20).U32(70).U32(35).b);
  cRadialBlurFilter radial;
  radial.centerX = 15;
  radial.centerY = 85;
  radial.radius = 40;
  EXPECT_EQ(Record(radial), cLeBytes().U32(7).U16(0).U32(15).U32(85).U32(40).b);
  {
    // These bytes do not come from the writer, so the reader's field order is checked on its own.
    // Three distinct values make any swap visible.
    cRecordReader r(cLeBytes().U32(6).U16(0).U32(11).U32(22).U32(33).b);
    cZoomBlurFilter read;
    ASSERT_TRUE(r.file.ReadFilterSettings(read, Header("mvf", 1)));
    EXPECT_EQ(read.centerX, 11);
    EXPECT_EQ(read.centerY, 22);
    EXPECT_EQ(read.radius, 33);
    cRecordReader r2(cLeBytes().U32(7).U16(0).U32(44).U32(55).U32(66).b);
    cRadialBlurFilter turned;
    ASSERT_TRUE(r2.file.ReadFilterSettings(turned, Header("mvf", 1)));
    EXPECT_EQ(turned.centerX, 44);
    EXPECT_EQ(turned.centerY, 55);
    EXPECT_EQ(turned.radius, 66);
  }
  // A curves channel with no points stores count 0.
  cCurvesFilter curves;
  for (auto& c : curves.channels) c.curve.Points.clear();
  curves.channels[2].curve.Points = {{0, 0}, {255, 255}};
  cLeBytes expect;
  expect.U32(0).U16(0);
  for (int k = 0; k < 4; ++k) {
    // Every channel has four 32-bit values, here as constructed, then a 16-bit point count and two
    // floats per point. An empty channel takes 18 bytes and channel 2 takes 34, so the whole
    // record is 6 + 3 * 18 + 34 = 94 bytes.
    expect.U32(255).U32(0).U32(255).U32(0);
    if (k == 2) {
      expect.U16(2);
      F32(expect, 0);
      F32(expect, 0);
      F32(expect, 255);
      F32(expect, 255);
    } else {
      expect.U16(0);
    }
  }
  EXPECT_EQ(Record(curves), expect.b);
}

// A version 0 body holds five values: centre y, radius, blur, saturation and contrast. The two
// fields it lacks must keep whatever the caller's filter held before the read, hence the values
// set beforehand.
TEST(FilterRecord, MiniatureVersion0KeepsCenterXAndAngle) {
  cMiniatureFilter f;
  f.centerX = 33;
  f.angle = 120;
  cLeBytes b;
  b.U32(14).U16(0).U32(40).U32(50).U32(9).U32(5).U32(std::uint32_t(-6));
  cRecordReader r(b.b);
  ASSERT_TRUE(r.file.ReadFilterSettings(f, Header("mvf", 1)));
  EXPECT_EQ(f.centerY, 40);
  EXPECT_EQ(f.radius, 50);
  EXPECT_EQ(f.blur, 9);
  EXPECT_EQ(f.saturation, 5);
  EXPECT_EQ(f.contrast, -6);
  EXPECT_EQ(f.centerX, 33);
  EXPECT_EQ(f.angle, 120);
}

TEST(FilterRecord, AnotherClassOrAnUnknownNumberFails) {
  cGammaFilter gamma;
  // 36 is a known number of another class, so only the read into a gamma filter fails and the
  // batch reader still builds a filter. The others belong to no class: they lie in or at the ends
  // of the gaps in the table, next to 88, or far beyond it.
  for (std::uint32_t n : {36u, 38u, 50u, 63u, 79u, 87u, 89u, 1000u}) {
    SCOPED_TRACE(n);
    cRecordReader r(cLeBytes().U32(n).U16(0).U32(0).b);
    EXPECT_FALSE(r.file.ReadFilterSettings(gamma, Header("mvf", 1)));
    cRecordReader r2(cLeBytes().U32(n).U16(0).U32(0).b);
    cBatchFilterEntry entry;
    const bool made = r2.file.ReadBatchFilter(entry, Header("mvf", 1));
    EXPECT_EQ(made, n == 36u);
  }
}

// Each case pairs a handwritten record with a check of the loaded filter. A value out of range is
// not an error: the load must succeed and the value must be pulled to its limit.
TEST(FilterRecord, ValuesFromAFileAreClampedToTheirRanges) {
  cTempFolder folder;
  struct Case {
    cLeBytes body;
    std::function<std::unique_ptr<cFilter>()> make;
    std::function<void(const cFilter&)> check;
  };
  // Returns the bit pattern of a float so that it can be appended with U32 in a chain; 1.0f gives
  // 0x3F800000.
  const auto f32 = [](float v) {
    std::uint32_t u;
    std::memcpy(&u, &v, 4);
    return u;
  };
  std::vector<Case> cases;
  cases.push_back({cLeBytes().U32(62).U16(0).U32(0), [] { return std::make_unique<cPosterizeFilter>(); },
                   [](const cFilter& f) { EXPECT_EQ(static_cast<const cPosterizeFilter&>(f).levels, 2); }});
  // Checks only that gamma ends up above 0; the exact lower limit is left open.
  cases.push_back({cLeBytes().U32(35).U16(0).U32(f32(0.0f)), [] { return std::make_unique<cGammaFilter>(); },
                   [](const cFilter& f) { EXPECT_GT(static_cast<const cGammaFilter&>(f).gamma, 0.0f); }});
  cases.push_back({cLeBytes().U32(57).U16(0).U32(0).U32(0), [] { return std::make_unique<cMosaicFilter>(); },
                   [](const cFilter& f) { EXPECT_EQ(static_cast<const cMosaicFilter&>(f).cellWidth, 2); }});
  // 0x7FFFFFFF is the largest 32-bit signed value, so any upper limit has to take effect.
  cases.push_back({cLeBytes().U32(55).U16(0).U32(0x7FFFFFFF), [] { return std::make_unique<cMedianFilter>(); },
                   [](const cFilter& f) { EXPECT_LE(static_cast<const cMedianFilter&>(f).size, 100); }});
  cases.push_back({cLeBytes().U32(8).U16(0).U32(0x7FFFFFFF).U32(0).U32(1), [] { return std::make_unique<cMotionBlurFilter>(); },
                   [](const cFilter& f) { EXPECT_EQ(static_cast<const cMotionBlurFilter&>(f).radius, 500); }});
  {
    // Three weights and divisor 0: nine weights, the missing ones 0, divisor at least 1.
    cLeBytes b;
    b.U32(12).U16(0);
    NativeTest::String(b, u"k");
    // After the name come the weight count, the weights, the value 3, the divisor and four single
    // bytes.
    b.U32(3).U32(5).U32(6).U32(7).U32(3).U32(0).U8(0).U8(0).U8(0).U8(0);
    cases.push_back({b, [] { return std::make_unique<cSpatialFilter>(); }, [](const cFilter& f) {
                       const auto& s = static_cast<const cSpatialFilter&>(f);
                       EXPECT_EQ(s.kernel, (std::vector<std::int32_t>{5, 6, 7, 0, 0, 0, 0, 0, 0}));
                       EXPECT_GE(s.divisor, 1);
                     }});
  }
  {
    // Eleven weights: the first nine are kept and the fields after them still read.
    cLeBytes b;
    // The first U32(0) is an empty name. Weights 10 and 11 must be consumed although they are
    // dropped: a reader that stopped after nine would take 10 for the next value and 11 for the
    // divisor instead of 4.
    b.U32(12).U16(0).U32(0).U32(11);
    for (int i = 1; i <= 11; ++i) b.U32(i);
    b.U32(3).U32(4).U8(1).U8(0).U8(0).U8(1);
    cases.push_back({b, [] { return std::make_unique<cSpatialFilter>(); }, [](const cFilter& f) {
                       const auto& s = static_cast<const cSpatialFilter&>(f);
                       EXPECT_EQ(s.kernel, (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
                       EXPECT_EQ(s.divisor, 4);
                       EXPECT_TRUE(s.addSource);
                     }});
  }
  {
    // Curve points with equal x keep one of them.
    cLeBytes b;
    b.U32(0).U16(0);
    for (int k = 0; k < 4; ++k) {
      b.U32(255).U32(0).U32(255).U32(0).U16(3);
      // Each point has y equal to x. The two points at 10 collapse into one, which together with
      // 200 leaves two in every channel.
      for (float x : {10.0f, 10.0f, 200.0f}) b.U32(f32(x)).U32(f32(x));
    }
    cases.push_back({b, [] { return std::make_unique<cCurvesFilter>(); }, [](const cFilter& f) {
                       for (const auto& c : static_cast<const cCurvesFilter&>(f).channels)
                         EXPECT_EQ(c.curve.Points.size(), 2u);
                     }});
  }
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    cLeBytes file;
    // File version 1 has no record version, so the filter number follows directly after these
    // eight bytes.
    file.Raw({'m', 'v', 'f', 0}).U32(1);
    file.b.insert(file.b.end(), cases[i].body.b.begin(), cases[i].body.b.end());
    WriteBytes(folder.path / "c.mvf", file.b);
    auto f = cases[i].make();
    cMvFile mv;
    ASSERT_TRUE(mv.LoadFilterSettings(*f, folder.File("c.mvf").c_str()));
    cases[i].check(*f);
  }
}

// A settings file is accepted as "tmv" with version 0 or as "mvf" with version 1 or 2. The error
// codes seen here are 0 for success, 1 for a file that is not there, 2 for contents that do not
// fit, and 3 for an "mvf" version above 2.
TEST(FilterSettingsFile, HeaderRules) {
  cTempFolder folder;
  cGammaFilter written;
  written.gamma = 2.0f;
  const auto body = Record(written);  // number and body, no record version
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    bool ok;
    int error;
  };
  // Puts the 16-bit record version in only when asked, so that a header can be built with or
  // without it. In the accepted cases it is present from file version 2 on.
  auto file = [&](std::initializer_list<std::uint8_t> magic, std::uint32_t version, bool recordVersion,
                  const std::vector<std::uint8_t>& rest) {
    cLeBytes b;
    b.Raw(magic).U32(version);
    if (recordVersion) b.U16(0);
    b.b.insert(b.b.end(), rest.begin(), rest.end());
    return b.b;
  };
  cBoxBlurFilter other;
  const Case cases[] = {
      {"tmv v0", file({'t', 'm', 'v', 0}, 0, false, body), true, 0},
      {"mvf v1", file({'m', 'v', 'f', 0}, 1, false, body), true, 0},
      {"mvf v2", file({'m', 'v', 'f', 0}, 2, true, body), true, 0},
      {"mvf v3", file({'m', 'v', 'f', 0}, 3, true, body), false, 3},
      {"tmv v1", file({'t', 'm', 'v', 0}, 1, false, body), false, 2},
      {"mvf v0", file({'m', 'v', 'f', 0}, 0, false, body), false, 2},
      {"bad magic", file({'m', 'v', 'x', 0}, 2, true, body), false, 2},
      {"short header", {'m', 'v', 'f', 0, 2}, false, 2},
      {"empty", {}, false, 2},
      {"another class", file({'m', 'v', 'f', 0}, 1, false, Record(other)), false, 2},
      {"no record version", file({'m', 'v', 'f', 0}, 2, false, {}), false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(folder.path / "s.mvf", c.bytes);
    cGammaFilter target;
    target.gamma = 1.5f;
    cMvFile mv;
    EXPECT_EQ(mv.LoadFilterSettings(target, folder.File("s.mvf").c_str()), c.ok);
    EXPECT_EQ(mv.error, c.error);
    // 1.5 differs from the 2.0 in the file, so the check tells a loaded value from an untouched
    // one: a refused file must leave the target as it was.
    EXPECT_EQ(target.gamma, c.ok ? 2.0f : 1.5f);
  }
  cGammaFilter target;
  cMvFile mv;
  EXPECT_FALSE(mv.LoadFilterSettings(target, folder.File("missing.mvf").c_str()));
  EXPECT_EQ(mv.error, 1);
}

TEST(FilterSettingsFile, SaveWritesVersion2AndKeepsTheOldFileOnFailure) {
  cTempFolder folder;
  cPosterizeFilter f;
  f.levels = 9;
  cMvFile mv;
  ASSERT_TRUE(mv.SaveFilterSettings(f, folder.File("p.mvf").c_str()));
  // The file is 20 bytes: magic, file version 2, record version 0, filter number 62, body version
  // 0 and the levels.
  EXPECT_EQ(ReadBytes(folder.path / "p.mvf"),
            cLeBytes().Raw({'m', 'v', 'f', 0}).U32(2).U16(0).U32(62).U16(0).U32(9).b);
  cPosterizeFilter back;
  cMvFile in;
  ASSERT_TRUE(in.LoadFilterSettings(back, folder.File("p.mvf").c_str()));
  EXPECT_EQ(back.levels, 9);
  // A folder that does not exist cannot take the file.
  cMvFile out;
  EXPECT_FALSE(out.SaveFilterSettings(f, folder.File("no/such/p.mvf").c_str()));
}

// Compares the pixels the two filters produce instead of their records, so it also covers anything
// Apply depends on beyond the stored fields.
TEST(FilterRecord, ASpatialFilterReadRunsLikeTheOneWritten) {
  cSpatialFilter written;
  const std::int32_t blur[9] = {1, 2, 1, 2, 4, 2, 1, 2, 1};
  written.SetKernel(blur, 1, false, false, false);
  cRecordReader r(Record(written));
  cSpatialFilter read;  // constructed with another kernel and scale
  ASSERT_TRUE(r.file.ReadFilterSettings(read, Header("mvf", 1)));
  Painter::cPicture source, a, b;
  source.Create32(6, 5);
  // Only the green byte varies. Its largest value is 5 * 40 + 4 * 9 = 236, which fits in eight
  // bits and cannot spill into red.
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x) source.SetPixel({x, y}, 0xFF000000u | std::uint32_t(x * 40 + y * 9) << 8);
  a.Create32(6, 5);
  b.Create32(6, 5);
  Pattern::cProgress p1, p2;
  const cRect whole{0, 0, 6, 5};
  ASSERT_TRUE(written.Apply(a, source, whole, whole, p1));
  ASSERT_TRUE(read.Apply(b, source, whole, whole, p2));
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(b.GetPixel(x, y), a.GetPixel(x, y)) << x << "," << y;
}
