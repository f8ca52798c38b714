// Scaled compositing: the sampling cases worked out by hand, a slow reference
// that divides per pixel instead of stepping, and deep zoom.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "foundation/parallel.h"
#include "raster/blend/blend_reference.h"
#include "raster/canvas.h"
#include "raster/channel.h"
#include "raster/picture.h"

using namespace Painter;
using Px = BlendReference::Px;

namespace {

Px ToPx(Color c) { return {ColorBlue(c), ColorGreen(c), ColorRed(c), ColorAlpha(c)}; }
Color FromPx(const Px& p) { return MakeColor(p[2], p[1], p[0], p[3]); }
Color Grey(int v) { return MakeColor(v, v, v, 255); }

cPicture Make(int w, int h, const std::vector<Color>& pixels) {
  cPicture p;
  EXPECT_TRUE(p.Create32(w, h));
  for (int i = 0; i < w * h; ++i) StorePixel(p.PixelAt(i % w, i / w), pixels[i]);
  return p;
}

cPicture Random(int w, int h, std::mt19937& rng) {
  cPicture p;
  EXPECT_TRUE(p.Create32(w, h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Color c = rng();
      if (rng() % 4 == 0) c &= 0x00FFFFFF;  // transparent and opaque pixels both common
      else if (rng() % 3 == 0) c |= 0xFF000000;
      StorePixel(p.PixelAt(x, y), c);
    }
  return p;
}

std::vector<Color> Pixels(const cPicture& p) {
  std::vector<Color> v;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) v.push_back(p.GetPixel(x, y));
  return v;
}

// Source sample of destination (x, y), divided out per pixel.
Px ReferenceSample(const cPicture& src, const cRect& D, const cRect& S, int x, int y, bool smooth) {
  const std::int64_t dw = D.right - D.left, dh = D.bottom - D.top;
  const std::int64_t sw = S.right - S.left, sh = S.bottom - S.top;
  const std::int64_t n = (x - D.left) * sw, m = (y - D.top) * sh;
  const int sx = int(S.left + n / dw), sy = int(S.top + m / dh);
  const Px q = ToPx(src.GetPixel(sx, sy));
  if (!smooth) return q;
  const std::int64_t fx = 256 * (n % dw) / dw, fy = 256 * (m % dh) / dh;
  const bool hasR = sx + 1 < src.width, hasB = sy + 1 < src.height;
  const Px r = hasR ? ToPx(src.GetPixel(sx + 1, sy)) : q;
  const Px b = hasB ? ToPx(src.GetPixel(sx, sy + 1)) : q;
  const Px g = hasR && hasB ? ToPx(src.GetPixel(sx + 1, sy + 1)) : q;
  Px out;
  for (int c = 0; c < 4; ++c)
    out[c] = int(((256 - fx) * (256 - fy) * q[c] + fx * (256 - fy) * r[c] + (256 - fx) * fy * b[c] +
                  fx * fy * g[c]) / 65536);
  return out;
}

void ReferenceScaled(cPicture& target, const cRect& clip, const cRect& D, const cPicture& src,
                     const cRect& S, bool smooth, int mode, int op) {
  for (int y = std::max(D.top, clip.top); y < std::min(D.bottom, clip.bottom); ++y)
    for (int x = std::max(D.left, clip.left); x < std::min(D.right, clip.right); ++x) {
      const Px s = ReferenceSample(src, D, S, x, y, smooth);
      StorePixel(target.PixelAt(x, y),
                 FromPx(BlendReference::Lay(mode, ToPx(target.GetPixel(x, y)), s, op, -1)));
    }
}

// Draws in mode 0 with opacity 255 onto a transparent w x 1.. target: each
// pixel becomes its sample.
std::vector<Color> Sampled(const cPicture& src, cRect S, int dw, int dh, int smooth) {
  cPicture t;
  EXPECT_TRUE(t.Create32(dw, dh));
  t.Fill(0);
  cCanvas c(t);
  c.BlendScaled(cRect(0, 0, dw, dh), src, S, smooth, 0, 255);
  return Pixels(t);
}

std::vector<Color> Greys(std::initializer_list<int> v) {
  std::vector<Color> out;
  for (int g : v) out.push_back(Grey(g));
  return out;
}

}  // namespace

TEST(BlendScaled, SamplesAsWorkedOut) {
  const cPicture two = Make(2, 1, Greys({0, 255}));
  EXPECT_EQ(Sampled(two, {0, 0, 2, 1}, 4, 1, 0), Greys({0, 0, 255, 255}));
  EXPECT_EQ(Sampled(two, {0, 0, 2, 1}, 4, 1, 1), Greys({0, 127, 255, 255}));
  const cPicture three = Make(3, 1, Greys({0, 90, 255}));
  EXPECT_EQ(Sampled(three, {0, 0, 3, 1}, 2, 1, 0), Greys({0, 90}));
  EXPECT_EQ(Sampled(three, {0, 0, 3, 1}, 2, 1, 1), Greys({0, 172}));
  // The last column mixes in the pixel beyond S.
  const cPicture beyond = Make(3, 1, Greys({0, 255, 40}));
  EXPECT_EQ(Sampled(beyond, {0, 0, 2, 1}, 4, 1, 1), Greys({0, 127, 255, 147}));
  // The diagonal neighbour falls back to q itself at the last row.
  const cPicture square = Make(2, 2, Greys({0, 200, 100, 50}));
  EXPECT_EQ(Sampled(square, {0, 0, 2, 2}, 4, 4, 1),
            Greys({0, 100, 200, 200, 50, 87, 125, 162, 100, 75, 50, 50, 100, 87, 50, 50}));
  // Colour is not weighted by alpha.
  const cPicture fade = Make(2, 1, {MakeColor(255, 0, 0, 255), 0});
  EXPECT_EQ(Sampled(fade, {0, 0, 2, 1}, 4, 1, 1),
            (std::vector<Color>{MakeColor(255, 0, 0, 255), MakeColor(127, 0, 0, 127), 0, 0}));
  // Any non-zero smooth value is bilinear.
  EXPECT_EQ(Sampled(square, {0, 0, 2, 2}, 4, 4, 2), Sampled(square, {0, 0, 2, 2}, 4, 4, -1));
}

TEST(BlendScaled, DispatchEmptyEqualAndModesWithoutKernel) {
  std::mt19937 rng(7);
  const cPicture src = Random(5, 4, rng);
  const cPicture base = Random(8, 6, rng);
  auto run = [&](cRect D, cRect S, int mode, int smooth) {
    cPicture t;
    t.CreateCopy(base);
    cCanvas c(t);
    c.BlendScaled(D, src, S, smooth, mode, 200);
    return Pixels(t);
  };
  for (const cRect& D : {cRect(1, 1, 1, 5), cRect(1, 1, 5, 1), cRect(5, 1, 1, 4), cRect(1, 4, 5, 1)})
    EXPECT_EQ(run(D, {0, 0, 4, 3}, 0, 1), Pixels(base));
  for (int mode : {23, 25, 26, 27, 28, 30, 31, -1})
    EXPECT_EQ(run({0, 0, 7, 5}, {0, 0, 4, 3}, mode, 1), Pixels(base)) << mode;
  // Equal sizes are same-size blending, internal modes included, whatever smooth says.
  for (int mode : {0, 14, 28, 29, 30}) {
    cPicture t;
    t.CreateCopy(base);
    cCanvas c(t);
    c.Blend(cPoint{2, 1}, src, {1, 0, 5, 3}, mode, 200);
    EXPECT_EQ(run({2, 1, 6, 4}, {1, 0, 5, 3}, mode, 1), Pixels(t)) << mode;
  }
}

TEST(BlendScaled, MaskIsNeverApplied) {
  std::mt19937 rng(8);
  const cPicture src = Random(3, 3, rng), base = Random(8, 8, rng);
  cChannel mask, empty;
  ASSERT_TRUE(mask.Create(4, 4));
  std::vector<Color> plain;
  for (int variant = 0; variant < 3; ++variant) {
    cPicture t;
    t.CreateCopy(base);
    cCanvas c(t);
    if (variant == 1) c.mask = &mask;
    if (variant == 2) c.mask = &empty;
    c.BlendScaled({0, 0, 7, 8}, src, {0, 0, 3, 3}, 1, 14, 255);
    if (variant == 0) plain = Pixels(t);
    else EXPECT_EQ(Pixels(t), plain) << variant;
  }
}

// Random rectangles, clips, modes and opacities against the per-pixel reference,
// at one thread and at all threads.
TEST(BlendScaled, MatchesReferenceAtAnyThreadCount) {
  std::mt19937 rng(11);
  for (int threads : {1, 0}) {
    Parallel::SetThreadCount(threads);
    for (int trial = 0; trial < 120; ++trial) {
      const cPicture src = Random(1 + rng() % 9, 1 + rng() % 9, rng);
      const int sl = rng() % src.width, st = rng() % src.height;
      const cRect S(sl, st, sl + 1 + rng() % (src.width - sl), st + 1 + rng() % (src.height - st));
      const cRect D(int(rng() % 9) - 3, int(rng() % 9) - 3, 0, 0);
      cRect Dr(D.left, D.top, D.left + 1 + rng() % 20, D.top + 1 + rng() % 20);
      cPicture t = Random(16, 16, rng), expected;
      expected.CreateCopy(t);
      cCanvas c(t);
      c.clip = cRect(rng() % 4, rng() % 4, 12 + rng() % 5, 12 + rng() % 5);
      int mode = rng() % 31;
      if (mode == 23 || (mode >= 25 && mode <= 28) || mode == 30) mode = 0;
      const int op = rng() % 4 == 0 ? 255 : rng() % 256;
      const bool smooth = rng() % 2;
      if (Dr.Width() == S.Width() && Dr.Height() == S.Height()) Dr.right += 1;
      c.BlendScaled(Dr, src, S, smooth, mode, std::uint8_t(op));
      ReferenceScaled(expected, c.clip, Dr, src, S, smooth, mode, op);
      ASSERT_EQ(Pixels(t), Pixels(expected)) << trial << " mode " << mode << " smooth " << smooth;
    }
  }
  Parallel::SetThreadCount(0);
}

// A picture scaled onto an overlapping part of itself reads its pixels as they
// were before the call, at any thread count, both samplings.
TEST(BlendScaled, OntoItselfReadsThePictureAsBefore) {
  for (int threads : {1, 3, 0}) {
    Parallel::SetThreadCount(threads);
    std::mt19937 rng(23);
    for (int trial = 0; trial < 24; ++trial) {
      const int w = 5 + int(rng() % 300), h = 5 + int(rng() % 300);
      cPicture t = Random(w, h, rng), expected, before;
      expected.CreateCopy(t);
      before.CreateCopy(t);
      const cRect S(int(rng() % 3), int(rng() % 3), w - int(rng() % 3), h - int(rng() % 3));
      const cRect D(1 + int(rng() % 3), int(rng() % 3), w + 2, h - int(rng() % 2));
      const bool smooth = trial % 2;
      const int mode = trial % 3 == 0 ? 0 : trial % 3 == 1 ? 14 : 29;
      const int op = trial % 4 == 0 ? 255 : 180;
      cCanvas c(t);
      c.BlendScaled(D, t, S, smooth, mode, std::uint8_t(op));
      ReferenceScaled(expected, c.clip, D, before, S, smooth, mode, op);
      ASSERT_EQ(Pixels(t), Pixels(expected)) << trial << " threads " << threads;
    }
  }
  Parallel::SetThreadCount(0);
}

// Large extents: many source columns per step, fractions from each remainder.
TEST(BlendScaled, ShrinkingAWideRow) {
  std::mt19937 rng(3);
  const cPicture src = Random(9001, 2, rng);
  cPicture t, expected;
  ASSERT_TRUE(t.Create32(1000, 1));
  t.Fill(Grey(9));
  expected.CreateCopy(t);
  cCanvas c(t);
  c.BlendScaledNormal({0, 0, 1000, 1}, src, {0, 0, 9001, 2}, 1, 255);
  ReferenceScaled(expected, c.clip, {0, 0, 1000, 1}, src, {0, 0, 9001, 2}, true, 0, 255);
  EXPECT_EQ(Pixels(t), Pixels(expected));
}

// A view zoomed so far that the destination is wider than 65535 pixels: the
// products of extents pass 2^31, and the visible strip must still sample the
// right source columns (and never beyond the source).
TEST(BlendScaled, DeepZoomSamplesTheRightColumns) {
  const int sw = 30000;
  cPicture src;
  ASSERT_TRUE(src.Create32(sw, 1));
  for (int x = 0; x < sw; ++x) StorePixel(src.PixelAt(x, 0), MakeColor(x & 255, (x >> 8) & 255, 0, 255));
  // Destination 100000 x 1 pixels, of which a 64-pixel window near the end is visible.
  const cRect D(-99900, 0, 100, 1);
  for (int smooth : {0, 1}) {
    cPicture t, expected;
    ASSERT_TRUE(t.Create32(64, 1));
    t.Fill(0);
    expected.CreateCopy(t);
    cCanvas c(t);
    c.BlendScaledNormal(D, src, {0, 0, sw, 1}, smooth, 255);
    ReferenceScaled(expected, c.clip, D, src, {0, 0, sw, 1}, smooth, 0, 255);
    EXPECT_EQ(Pixels(t), Pixels(expected)) << smooth;
    // Column 0 is destination column 99900: source column 99900 × 30000 / 100000 = 29970.
    EXPECT_EQ(ColorRed(t.GetPixel(0, 0)) + 256 * ColorGreen(t.GetPixel(0, 0)), 29970);
  }
}
