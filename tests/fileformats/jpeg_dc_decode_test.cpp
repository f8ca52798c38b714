// The 1/8 reduced load of JPEGs of several scans from their DC coefficients (and the
// AC coefficients of chroma that libjpeg scales by its 2x2 transform), against
// libjpeg's own 1/8 decode of the file, and where no component is so scaled also of a
// copy with every AC coefficient set to zero. The files come from libjpeg with several
// scan scripts, samplings, sizes and restart intervals, some leaving a component without
// AC scans (whose DC values libjpeg then smooths); progressive 4:2:0 photos of varied
// content besides.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fileformats/pictures/jpeg_file.h"
#include "support/libjpeg_files.h"

using namespace PictureFile;
using Painter::cPicture;

namespace {

// Gradients, a hard-edged disc and noise: AC energy in every block.
std::vector<std::uint8_t> PhotoSamples(int w, int h, int components, int seed) {
  std::vector<std::uint8_t> v(std::size_t(w) * std::size_t(h) * std::size_t(components));
  std::uint32_t s = std::uint32_t(seed) * 2654435761u + 1;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const bool disc = (x - w / 3) * (x - w / 3) + (y - h / 2) * (y - h / 2) < (h / 3) * (h / 3);
      for (int c = 0; c < components; ++c) {
        s = s * 214013u + 2531011u;
        const int noise = int(s >> 27) - 16;
        const int base = c == 0 ? x * 255 / w : c == 1 ? y * 255 / h : c == 2 ? (x + y) * 255 / (w + h) : 40 + x % 50;
        const int v0 = (disc ? 255 - base : base) + noise;
        v[(std::size_t(y) * w + x) * components + c] = std::uint8_t(std::clamp(v0, 0, 255));
      }
    }
  }
  return v;
}

std::vector<std::uint8_t> MakeFile(const TestJpeg::cJpegSettings& s) {
  return TestJpeg::MakeJpegWith(s, PhotoSamples(s.width, s.height, s.components, s.width + s.height));
}

// The picture's pixels as 0xFFRRGGBB words.
std::vector<std::uint32_t> Words(const cPicture& p) {
  std::vector<std::uint32_t> out;
  const int step = p.format == Painter::Rgb24 ? 3 : 4;
  for (std::int32_t y = 0; y < p.height; ++y) {
    const std::uint8_t* s = p.Row(y);
    for (std::int32_t x = 0; x < p.width; ++x, s += step)
      out.push_back(0xFF000000u | std::uint32_t(s[2]) << 16 | std::uint32_t(s[1]) << 8 | s[0]);
  }
  return out;
}

// The largest difference of one channel between two equal-sized pixel lists.
int LargestDifference(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
  int most = 0;
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    for (int k = 0; k < 24; k += 8) most = std::max(most, std::abs(int(a[i] >> k & 255) - int(b[i] >> k & 255)));
  return most;
}

// A reader asked for the 1/8 decode, its libjpeg memory held to half the whole frame's
// coefficients when asked: then only the DC decode can succeed.
struct cEighth {
  cJpegFile reader;
  bool loaded = false;
  cPicture picture;
  cEighth(const std::vector<std::uint8_t>& file, bool upright, bool holdMemory = true) {
    reader.reduceTo = [this, holdMemory](std::int32_t w, std::int32_t h) {
      if (holdMemory) reader.workMemoryLimit = reader.wholeFrameBytes / 2;
      return cPictureInfo{(w + 7) / 8, (h + 7) / 8, 0};
    };
    loaded = upright ? reader.LoadUprightFromMemory(picture, file.data(), file.size())
                     : reader.LoadFromMemory(picture, file.data(), file.size());
  }
};

struct cScriptCase {
  const char* name;
  TestJpeg::cJpegSettings settings;
  // libjpeg scales some component by its 2x2 transform at 1/8 (chroma halved both
  // ways), so its decode also reads AC coefficients there.
  bool chromaTransformScaled;
  // Some component has no AC scan: libjpeg's decode of the file smooths its DC values,
  // which the sequential copy without AC coefficients does not show.
  bool smoothed = false;
};

jpeg_scan_info ScanOf(std::initializer_list<int> comps, int ss, int se, int ah, int al) {
  jpeg_scan_info s{};
  s.comps_in_scan = int(comps.size());
  int i = 0;
  for (int c : comps) s.component_index[i++] = c;
  s.Ss = ss;
  s.Se = se;
  s.Ah = ah;
  s.Al = al;
  return s;
}

std::vector<cScriptCase> ScriptCases() {
  using P = std::pair<int, int>;
  const std::vector<P> s444{{1, 1}, {1, 1}, {1, 1}}, s422{{2, 1}, {1, 1}, {1, 1}}, s420{{2, 2}, {1, 1}, {1, 1}},
      s440{{1, 2}, {1, 1}, {1, 1}};
  // DC in two steps around the AC scans, interleaved.
  const std::vector<jpeg_scan_info> dcAfterAc{ScanOf({0, 1, 2}, 0, 0, 0, 1), ScanOf({0}, 1, 63, 0, 0),
                                              ScanOf({1}, 1, 63, 0, 0), ScanOf({2}, 1, 63, 0, 0),
                                              ScanOf({0, 1, 2}, 0, 0, 1, 0)};
  // DC of each component on its own, refined twice, between AC bands and AC refinements.
  const std::vector<jpeg_scan_info> separate{
      ScanOf({0}, 0, 0, 0, 2), ScanOf({1}, 0, 0, 0, 2), ScanOf({2}, 0, 0, 0, 2),  ScanOf({0}, 1, 5, 0, 1),
      ScanOf({0}, 0, 0, 2, 1), ScanOf({1}, 1, 63, 0, 0), ScanOf({2}, 1, 63, 0, 0), ScanOf({0}, 1, 5, 1, 0),
      ScanOf({0}, 6, 63, 0, 0), ScanOf({1, 2}, 0, 0, 2, 1), ScanOf({0, 1, 2}, 0, 0, 1, 0)};
  // Sequential, each component in a scan of its own.
  const std::vector<jpeg_scan_info> byComponent{ScanOf({0}, 0, 63, 0, 0), ScanOf({1}, 0, 63, 0, 0),
                                                ScanOf({2}, 0, 63, 0, 0)};
  const std::vector<jpeg_scan_info> greyRefined{ScanOf({0}, 0, 0, 0, 3), ScanOf({0}, 1, 63, 0, 1),
                                                ScanOf({0}, 0, 0, 3, 2), ScanOf({0}, 0, 0, 2, 1),
                                                ScanOf({0}, 1, 63, 1, 0), ScanOf({0}, 0, 0, 1, 0)};
  // Components that no AC scan reaches: libjpeg smooths their DC values.
  const std::vector<jpeg_scan_info> noCrAc{ScanOf({0, 1, 2}, 0, 0, 0, 0), ScanOf({0}, 1, 63, 0, 0),
                                           ScanOf({1}, 1, 63, 0, 0)};
  const std::vector<jpeg_scan_info> noLumaAc{ScanOf({0, 1, 2}, 0, 0, 0, 1), ScanOf({1}, 1, 63, 0, 0),
                                             ScanOf({2}, 1, 63, 0, 0), ScanOf({0, 1, 2}, 0, 0, 1, 0)};
  auto colour = [](int w, int h, std::vector<P> sampling, std::vector<jpeg_scan_info> script, int restart = 0) {
    TestJpeg::cJpegSettings s;
    s.width = w;
    s.height = h;
    s.sampling = std::move(sampling);
    s.script = std::move(script);
    s.simpleProgression = s.script.empty();
    s.restartInterval = restart;
    return s;
  };
  TestJpeg::cJpegSettings grey = colour(203, 157, {}, {});
  grey.components = 1;
  grey.input = JCS_GRAYSCALE;
  grey.space = JCS_GRAYSCALE;
  TestJpeg::cJpegSettings greyScripted = grey;
  greyScripted.simpleProgression = false;
  greyScripted.script = greyRefined;
  greyScripted.restartInterval = 3;
  TestJpeg::cJpegSettings greyDcOnly = grey;
  greyDcOnly.width = 47;
  greyDcOnly.height = 29;
  greyDcOnly.simpleProgression = false;
  greyDcOnly.script = {ScanOf({0}, 0, 0, 0, 1), ScanOf({0}, 0, 0, 1, 0)};
  TestJpeg::cJpegSettings cmyk = colour(131, 77, {{1, 1}, {1, 1}, {1, 1}, {1, 1}}, {});
  cmyk.components = 4;
  cmyk.input = JCS_CMYK;
  cmyk.space = JCS_CMYK;
  cmyk.adobe = true;
  TestJpeg::cJpegSettings ycck = cmyk;
  ycck.space = JCS_YCCK;
  ycck.sampling = {{2, 1}, {1, 1}, {1, 1}, {2, 1}};
  TestJpeg::cJpegSettings rgb = colour(99, 70, s444, {});
  rgb.space = JCS_RGB;
  rgb.adobe = true;
  return {
      {"default progression 4:2:0", colour(203, 157, s420, {}), true},
      {"default progression 4:2:2", colour(203, 157, s422, {}), false},
      {"default progression 4:4:4", colour(203, 157, s444, {}), false},
      {"default progression 4:4:0", colour(97, 61, s440, {}), false},
      {"DC refined after the AC scans, 4:2:2", colour(203, 157, s422, dcAfterAc), false},
      {"DC refined after the AC scans, 4:2:0, restarts", colour(203, 157, s420, dcAfterAc, 5), true},
      {"separate DC scans refined twice, 4:4:4, restarts", colour(75, 43, s444, separate, 7), false},
      {"separate DC scans refined twice, 4:2:0", colour(209, 95, s420, separate), true},
      {"default progression 4:2:2, restart every MCU", colour(64, 48, s422, {}, 1), false},
      {"sequential, a scan per component, 4:2:2", colour(203, 157, s422, byComponent), false},
      {"sequential, a scan per component, 4:2:0, restarts", colour(121, 89, s420, byComponent, 4), true},
      {"grey", grey, false},
      {"grey refined thrice, restarts", greyScripted, false},
      {"RGB (Adobe transform 0)", rgb, false},
      {"CMYK (Adobe)", cmyk, false},
      {"YCCK (Adobe) 2x1", ycck, false},
      {"one block", colour(5, 3, s420, {}), true},
      {"no AC scan for Cr, 4:4:4", colour(75, 43, s444, noCrAc), false, true},
      {"no AC scan for luma, 4:4:0, two rows a sampling unit", colour(97, 77, s440, noLumaAc, 3), false, true},
      {"no AC scan for luma, two blocks wide", colour(9, 40, s444, noLumaAc), false, true},
      {"no AC scan for luma, one block wide", colour(7, 40, s444, noLumaAc), false, true},
      {"grey, DC scans alone", greyDcOnly, false, true},
  };
}

TEST(JpegDcDecode, EighthIsLibjpegsOwnEighth) {
  for (const cScriptCase& c : ScriptCases()) {
    SCOPED_TRACE(c.name);
    const std::vector<std::uint8_t> file = MakeFile(c.settings);
    const std::vector<std::uint8_t> dcOnly = TestJpeg::DcOnlyCopy(file.data(), file.size());
    const TestJpeg::cReferenceDecode expected = TestJpeg::ReferenceDecode(dcOnly.data(), dcOnly.size(), 8);
    const TestJpeg::cReferenceDecode own = TestJpeg::ReferenceDecode(file.data(), file.size(), 8);
    for (bool upright : {false, true}) {
      SCOPED_TRACE(upright ? "upright" : "plain");
      cEighth eighth(file, upright);
      ASSERT_TRUE(eighth.loaded) << int(eighth.reader.error);
      EXPECT_GT(eighth.reader.dcFrameBytes, 0u);
      EXPECT_EQ(eighth.picture.format, upright ? Painter::Argb32 : Painter::Rgb24);
      ASSERT_EQ(eighth.picture.width, expected.width);
      ASSERT_EQ(eighth.picture.height, expected.height);
      const std::vector<std::uint32_t> got = Words(eighth.picture);
      if (!c.smoothed && !c.chromaTransformScaled) {
        EXPECT_TRUE(got == expected.pixels);
      }
      if (upright) {
        for (std::int32_t y = 0; y < eighth.picture.height; ++y)
          for (std::int32_t x = 0; x < eighth.picture.width; ++x)
            ASSERT_EQ(eighth.picture.GetPixel(x, y) >> 24, 0xFFu);
      }
      EXPECT_EQ(LargestDifference(got, own.pixels), 0);
      EXPECT_TRUE(got == own.pixels);
    }
  }
}

// Photo-like content of three kinds: smooth colour gradients, noise of every colour, and a
// sharp-edged logo of saturated shapes on white (where chroma changes within a block).
enum class Content { Gradients, Noise, Logo };

std::vector<std::uint8_t> ContentSamples(Content kind, int w, int h) {
  std::vector<std::uint8_t> v(std::size_t(w) * std::size_t(h) * 3);
  std::uint32_t s = std::uint32_t(w * 31 + h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = &v[(std::size_t(y) * w + x) * 3];
      if (kind == Content::Gradients) {
        p[0] = std::uint8_t(x * 255 / w);
        p[1] = std::uint8_t(y * 255 / h);
        p[2] = std::uint8_t(255 - (x + y) * 255 / (w + h));
      } else if (kind == Content::Noise) {
        for (int c = 0; c < 3; ++c) {
          s = s * 1664525u + 1013904223u;
          p[c] = std::uint8_t(s >> 24);
        }
      } else {
        static constexpr std::uint8_t kColours[4][3] = {{220, 20, 30}, {10, 40, 200}, {250, 200, 0}, {0, 150, 60}};
        const bool ring = (x - w / 2) * (x - w / 2) + (y - h / 2) * (y - h / 2) < (h / 3) * (h / 3) &&
                          (x - w / 2) * (x - w / 2) + (y - h / 2) * (y - h / 2) >= (h / 5) * (h / 5);
        const int cell = (x / 3 + y / 3) % 7;
        const bool bar = y % 11 < 3 && x % 13 < 9;
        const std::uint8_t* c = ring ? kColours[0] : bar ? kColours[1 + (x / 13) % 3] : cell == 0 ? kColours[3] : nullptr;
        for (int k = 0; k < 3; ++k) p[k] = c ? c[k] : 255;
      }
    }
  }
  return v;
}

// The progressive 4:2:0 file the program saves (libjpeg's simple progression, chroma
// AC refined once), and a script of split chroma bands refined twice, through the DC
// road beside libjpeg's own 1/8, byte for byte.
TEST(JpegDcDecode, ProgressiveFourTwoZeroPhotosAreLibjpegsOwnEighth) {
  const std::vector<jpeg_scan_info> splitBands{
      ScanOf({0, 1, 2}, 0, 0, 0, 1), ScanOf({0}, 1, 63, 0, 0),      ScanOf({1}, 1, 2, 0, 2),
      ScanOf({1}, 3, 63, 0, 2),      ScanOf({2}, 1, 9, 0, 1),       ScanOf({2}, 10, 63, 0, 1),
      ScanOf({1}, 1, 63, 2, 1),      ScanOf({0, 1, 2}, 0, 0, 1, 0), ScanOf({2}, 1, 63, 1, 0),
      ScanOf({1}, 1, 63, 1, 0)};
  const struct {
    int width, height, quality, restart;
    bool split;
  } shapes[] = {
      {203, 157, 90, 0, false}, {1001, 67, 75, 0, false}, {33, 17, 95, 3, false}, {17, 250, 100, 0, false},
      {640, 480, 85, 7, false}, {203, 157, 90, 0, true},  {121, 89, 100, 5, true}, {9, 9, 50, 0, true},
      // Chroma of more than one band of block rows (4096 blocks), the second partial.
      {1600, 1200, 90, 9, false}, {1537, 1100, 100, 0, true},
  };
  for (Content kind : {Content::Gradients, Content::Noise, Content::Logo}) {
    for (const auto& shape : shapes) {
      SCOPED_TRACE(::testing::Message() << "content " << int(kind) << ", " << shape.width << " x " << shape.height
                                        << ", quality " << shape.quality << ", restart " << shape.restart
                                        << (shape.split ? ", split bands" : ""));
      TestJpeg::cJpegSettings s;
      s.width = shape.width;
      s.height = shape.height;
      s.sampling = {{2, 2}, {1, 1}, {1, 1}};
      s.quality = shape.quality;
      s.restartInterval = shape.restart;
      if (shape.split) s.script = splitBands;
      s.simpleProgression = !shape.split;
      const std::vector<std::uint8_t> file =
          TestJpeg::MakeJpegWith(s, ContentSamples(kind, shape.width, shape.height));
      const TestJpeg::cReferenceDecode own = TestJpeg::ReferenceDecode(file.data(), file.size(), 8);
      for (bool upright : {false, true}) {
        cEighth eighth(file, upright);
        ASSERT_TRUE(eighth.loaded) << int(eighth.reader.error);
        EXPECT_GT(eighth.reader.dcFrameBytes, 0u);
        EXPECT_LT(eighth.reader.dcFrameBytes, eighth.reader.wholeFrameBytes / 2);
        ASSERT_EQ(eighth.picture.width, own.width);
        ASSERT_EQ(eighth.picture.height, own.height);
        const std::vector<std::uint32_t> got = Words(eighth.picture);
        EXPECT_EQ(LargestDifference(got, own.pixels), 0);
        EXPECT_TRUE(got == own.pixels);
      }
    }
  }
}

// Files the DC decode does not take go the libjpeg road, as before: arithmetic coding,
// damaged DC data, restart markers out of order, a file cut short.
TEST(JpegDcDecode, OtherFilesGoTheLibjpegRoad) {
  TestJpeg::cJpegSettings s;
  s.width = 160;
  s.height = 120;
  s.sampling = {{2, 1}, {1, 1}, {1, 1}};  // libjpeg's 1/8 reads DC alone
  s.simpleProgression = true;
  const std::vector<std::uint8_t> plain = MakeFile(s);
  TestJpeg::cJpegSettings a = s;
  a.arithmetic = true;
  const std::vector<std::uint8_t> arithmetic = MakeFile(a);
  // The first scan (interleaved DC) and its data.
  auto firstScanData = [](const std::vector<std::uint8_t>& f) {
    for (std::size_t i = 2; i + 3 < f.size(); ++i)
      if (f[i] == 0xFF && f[i + 1] == 0xDA) return i + 2 + (std::size_t(f[i + 2]) << 8 | f[i + 3]);
    return std::size_t(0);
  };
  std::vector<std::uint8_t> damaged = plain;
  const std::size_t dc = firstScanData(damaged);
  ASSERT_GT(dc, 0u);
  for (std::size_t i = dc + 3; i < dc + 40; i += 5) damaged[i] = std::uint8_t(damaged[i] ^ 0x5A);
  for (std::size_t i = dc; i < dc + 40; ++i)
    if (damaged[i] == 0xFF) damaged[i + 1] = 0;  // no marker made by the damage
  TestJpeg::cJpegSettings r = s;
  r.restartInterval = 2;
  std::vector<std::uint8_t> badRestart = MakeFile(r);
  const std::size_t rdc = firstScanData(badRestart);
  for (std::size_t i = rdc; i + 1 < badRestart.size(); ++i)
    if (badRestart[i] == 0xFF && badRestart[i + 1] == 0xD1) {
      badRestart[i + 1] = 0xD3;
      break;
    }
  // The last restart marker of the file, in its last scan (AC): the DC decode does not
  // read that data, but libjpeg does.
  std::vector<std::uint8_t> badAcRestart = MakeFile(r);
  for (std::size_t i = badAcRestart.size() - 2; i > 0; --i)
    if (badAcRestart[i] == 0xFF && badAcRestart[i + 1] >= 0xD0 && badAcRestart[i + 1] <= 0xD7) {
      badAcRestart[i + 1] = std::uint8_t(0xD0 + (badAcRestart[i + 1] - 0xD0 + 2) % 8);
      break;
    }
  const std::vector<std::uint8_t> cut(plain.begin(), plain.begin() + std::ptrdiff_t(plain.size() * 3 / 4));
  // 4:2:0 whose Cr no AC scan reaches: libjpeg's block smoothing would estimate AC
  // coefficients its 2x2 transform reads.
  TestJpeg::cJpegSettings noCrAc = s;
  noCrAc.sampling = {{2, 2}, {1, 1}, {1, 1}};
  noCrAc.simpleProgression = false;
  noCrAc.script = {ScanOf({0, 1, 2}, 0, 0, 0, 0), ScanOf({0}, 1, 63, 0, 0), ScanOf({1}, 1, 63, 0, 0)};
  const std::vector<std::uint8_t> smoothedChroma = MakeFile(noCrAc);
  // Luma 4x4 beside chroma 1x1: libjpeg scales chroma by its 4x4 transform.
  TestJpeg::cJpegSettings quarter = s;
  quarter.sampling = {{4, 4}, {1, 1}, {1, 1}};
  quarter.simpleProgression = false;
  quarter.script = {ScanOf({0}, 0, 63, 0, 0), ScanOf({1}, 0, 63, 0, 0), ScanOf({2}, 0, 63, 0, 0)};
  const std::vector<std::uint8_t> quarterChroma = MakeFile(quarter);
  const struct {
    const char* name;
    const std::vector<std::uint8_t>& file;
    PictureError error;
    bool libjpegRoad;  // false: either road, with the same pixels
  } cases[] = {
      {"arithmetic coding", arithmetic, PictureError::None, true},
      {"damaged DC data", damaged, PictureError::None, false},
      {"restart marker out of order", badRestart, PictureError::None, true},
      {"restart marker out of order in an AC scan", badAcRestart, PictureError::None, true},
      {"cut in an AC scan", cut, PictureError::CutShort, true},
      {"4:2:0, no AC scan for Cr", smoothedChroma, PictureError::None, true},
      {"chroma a quarter of luma both ways", quarterChroma, PictureError::None, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    cEighth eighth(c.file, false, false);
    if (c.libjpegRoad) {
      EXPECT_EQ(eighth.reader.dcFrameBytes, 0u);
    }
    if (c.error != PictureError::None) {
      EXPECT_FALSE(eighth.loaded);
      EXPECT_EQ(eighth.reader.error, c.error);
      continue;
    }
    // libjpeg's decode, read as the reader reads it: a scan whose data stops early fails.
    const TestJpeg::cReferenceDecode expected = TestJpeg::ReferenceDecode(c.file.data(), c.file.size(), 8);
    if (expected.hitMarker) {
      EXPECT_FALSE(eighth.loaded);
      EXPECT_EQ(eighth.reader.error, PictureError::CutShort);
      continue;
    }
    ASSERT_TRUE(eighth.loaded) << int(eighth.reader.error);
    EXPECT_TRUE(Words(eighth.picture) == expected.pixels);
  }
}

}  // namespace
