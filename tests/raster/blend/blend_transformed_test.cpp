// Transformed compositing, the transformed copy and the callback form: the
// cases worked out by hand, and a per-pixel reference of the inverse mapping
// and the sample on random matrices.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "foundation/matrix.h"
#include "foundation/parallel.h"
#include "raster/blend/blend_reference.h"
#include "raster/canvas.h"
#include "raster/channel.h"
#include "raster/picture.h"

using namespace Painter;
using Px = BlendReference::Px;

namespace {

// Px keeps blue, green, red, alpha in that order, so index 3 is alpha in the samplers below and
// the colour loops run over channels 0 to 2. FromPx has to undo exactly this order.
Px ToPx(Color c) { return {ColorBlue(c), ColorGreen(c), ColorRed(c), ColorAlpha(c)}; }
Color FromPx(const Px& p) { return MakeColor(p[2], p[1], p[0], p[3]); }
Color Grey(int v) { return MakeColor(v, v, v, 255); }
// (B, G, R, A) as the cases give them.
Color Bgra(int b, int g, int r, int a) { return MakeColor(r, g, b, a); }
const Color kRed = Bgra(0, 0, 255, 255), kGreen = Bgra(0, 255, 0, 255), kBlue = Bgra(255, 0, 0, 255);

// The list is read row by row, i % w being the column and i / w the row, and it must hold at least
// w * h entries. In a picture two pixels wide, entry 3 is column 1 of row 1.
cPicture Make(int w, int h, const std::vector<Color>& pixels) {
  cPicture p;
  EXPECT_TRUE(p.Create32(w, h));
  for (int i = 0; i < w * h; ++i) StorePixel(p.PixelAt(i % w, i / w), pixels[i]);
  return p;
}

cPicture Filled(int w, int h, Color c) {
  cPicture p;
  EXPECT_TRUE(p.Create32(w, h));
  p.Fill(c);
  return p;
}

// About a quarter of the pixels get alpha 0 but keep their colour bytes, another quarter become
// opaque, and the rest keep a random alpha. The leftover colour matters: a sampler that forgot to
// weight colour by alpha would show it.
cPicture Random(int w, int h, std::mt19937& rng) {
  cPicture p;
  EXPECT_TRUE(p.Create32(w, h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Color c = rng();
      if (rng() % 4 == 0) c &= 0x00FFFFFF;
      else if (rng() % 3 == 0) c |= 0xFF000000;
      StorePixel(p.PixelAt(x, y), c);
    }
  return p;
}

// Pixels are read by coordinate, row after row, so bytes between the end of one row and the start
// of the next never enter a comparison.
std::vector<Color> Pixels(const cPicture& p) {
  std::vector<Color> v;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) v.push_back(p.GetPixel(x, y));
  return v;
}

// Points are row vectors: x' = x * m00 + y * m10 + m20 and y' = x * m01 + y * m11 + m21. The
// translation therefore sits in m[6] and m[7], and entries 2, 5 and 8 keep what the default
// constructor gave them.
cMatrix3 Mat(float m00, float m01, float m10, float m11, float m20, float m21) {
  cMatrix3 m;
  m.m[0] = m00, m.m[1] = m01, m.m[3] = m10, m.m[4] = m11, m.m[6] = m20, m.m[7] = m21;
  return m;
}

// --- reference, step by step from the description ---

// 4-bit weights of the left column / top row.
int Weight(float s) {
  // The weight is 16 times one minus the fraction of s, cut down to a whole number from 0 to 16: s
  // = 0.25 gives whole 1, diff 0.75 and weight 12, and a whole s gives 16. Adding 1 before
  // truncating makes the cast act as a floor for s from -1 up, so s = -0.5 gives 8. Below -1 the
  // cast rounds the other way and the weight would pass 16.
  const float up = s + 1.0f;
  const float whole = float(std::int32_t(up));
  const float diff = whole - s;
  return int(diff * 16.0f);
}

// The four entries run top left, top right, bottom left, bottom right, and the three arrays and
// the flags share that index. The weights add up to 256.
struct RefNeighbours {
  int x[4], y[4], w[4];
  bool inside[4];
};

RefNeighbours RefNeighboursAt(const cPicture& src, float sx, float sy) {
  RefNeighbours n;
  // Floor, not truncation, picks the neighbours: at sx = -0.5 the left one is column -1, which is
  // outside, and the right one is column 0, which still counts for half. Truncating would take
  // columns 0 and 1 instead.
  const int fx = int(std::floor(sx)), fy = int(std::floor(sy));
  const int wx = Weight(sx), wy = Weight(sy);
  const int xs[4] = {fx, fx + 1, fx, fx + 1}, ys[4] = {fy, fy, fy + 1, fy + 1};
  n.w[0] = wx * wy;
  n.w[1] = (16 - wx) * wy;
  n.w[2] = wx * (16 - wy);
  // The last weight is the remainder, so the sum is 256 whatever the first three are. With wx = 12
  // and wy = 8 the weights are 96, 32, 96 and 32.
  n.w[3] = 256 - n.w[0] - n.w[1] - n.w[2];
  for (int k = 0; k < 4; ++k) {
    n.x[k] = xs[k], n.y[k] = ys[k];
    // The bounds are those of the whole picture, not of S. A sample near the edge of S therefore
    // mixes in real pixels lying just beyond it.
    n.inside[k] = xs[k] >= 0 && xs[k] < src.width && ys[k] >= 0 && ys[k] < src.height;
  }
  return n;
}

Px RefSampleWeighted(const cPicture& src, float sx, float sy) {
  const RefNeighbours n = RefNeighboursAt(src, sx, sy);
  Px px[4];
  for (int k = 0; k < 4; ++k) px[k] = n.inside[k] ? ToPx(src.GetPixel(n.x[k], n.y[k])) : Px{0, 0, 0, 0};
  // Two sums with different rounding are kept. Alpha is summed in full and divided by 256 once,
  // while each colour weight is truncated on its own by the division by 255. Opaque black and
  // white at weight 128 each give c = 128 and 128, C = 256, colour 128 * 255 / 256 = 127 and alpha
  // 255.
  int a = 0, C = 0, c[4];
  for (int k = 0; k < 4; ++k) {
    a += n.w[k] * px[k][3];
    c[k] = n.w[k] * px[k][3] / 255;
    C += c[k];
  }
  Px out{0, 0, 0, a / 256};
  // C is 0 when each neighbour is transparent or too faint to keep a weight. The colour then stays
  // 0, which also avoids a division by zero, while alpha may still be above 0.
  if (C != 0)
    for (int ch = 0; ch < 3; ++ch)
      out[ch] = (c[0] * px[0][ch] + c[1] * px[1][ch] + c[2] * px[2][ch] + c[3] * px[3][ch]) / C;
  return out;
}

// The whole transformed blend of one mode, without the identity shortcut.
void RefTransformed(cPicture& t, const cRect& clip, const cMatrix3& M, const cPicture& src,
                    const cRect& S, int mode, int op) {
  const float* m = M.m;
  // The corners are measured from S's own top left, so M maps that corner of S, not the picture's,
  // to the translation. S.left and S.top come back in when positions are mapped into the source.
  const float w = float(S.right - S.left), h = float(S.bottom - S.top);
  const float cu[4] = {0, w, w, 0}, cv[4] = {0, 0, h, h};
  float X[4], Y[4];
  for (int k = 0; k < 4; ++k) {
    const float a = cu[k] * m[0], b = cv[k] * m[3], c = cu[k] * m[1], d = cv[k] * m[4];
    X[k] = (a + b) + m[6];
    Y[k] = (c + d) + m[7];
  }
  // Floor of the least and ceil of the greatest corner give a half-open box that holds each pixel
  // the shape touches. After clipping, x0 may reach or pass x1; the loops then simply do not run.
  int x0 = int(std::floor(std::min({X[0], X[1], X[2], X[3]})));
  int y0 = int(std::floor(std::min({Y[0], Y[1], Y[2], Y[3]})));
  int x1 = int(std::ceil(std::max({X[0], X[1], X[2], X[3]})));
  int y1 = int(std::ceil(std::max({Y[0], Y[1], Y[2], Y[3]})));
  x0 = std::max(x0, clip.left), y0 = std::max(y0, clip.top);
  x1 = std::min(x1, clip.right), y1 = std::min(y1, clip.bottom);
  cMatrix3 r;
  if (!cMatrix3::Invert(r, M)) return;
  // An axis that runs backwards needs its position moved back by one source pixel. For the mirror
  // x' = 3 - x on a picture three wide, target column 0 maps to 3, which is past the end; with the
  // offset it becomes 2, the last column. The small threshold keeps rounding noise around 0, as
  // from the cosine of a quarter turn, from counting as a mirror.
  const float ox = (m[0] < -0.00001f || m[1] < -0.00001f) ? -1.0f : 0.0f;
  const float oy = (m[4] < -0.00001f || m[3] < -0.00001f) ? -1.0f : 0.0f;
  for (int j = y0; j < y1; ++j)
    for (int i = x0; i < x1; ++i) {
      // The additions must stay in this order, one rounding per step: column term, S.left, row
      // term, translation, edge offset. Regrouping them can move a far position enough to change a
      // 4-bit weight, and the comparisons are exact.
      float sx = float(i) * r.m[0];
      sx = sx + float(S.left);
      sx = sx + float(j) * r.m[3];
      sx = sx + r.m[6];
      sx = sx + ox;
      float sy = float(i) * r.m[1];
      sy = sy + float(S.top);
      sy = sy + float(j) * r.m[4];
      sy = sy + r.m[7];
      sy = sy + oy;
      // Positions between -1 and 0 truncate to 0 and are kept, so the left and top edges can be
      // soft; -1 itself is dropped. The upper tests are written as negations so that a NaN
      // position is skipped too.
      if (std::trunc(sx) < 0 || std::trunc(sy) < 0 || !(sx < src.width) || !(sy < src.height))
        continue;
      const Px s = RefSampleWeighted(src, sx, sy);
      StorePixel(t.PixelAt(i, j),
                 FromPx(BlendReference::Lay(mode, ToPx(t.GetPixel(i, j)), s, op, -1)));
    }
}

// With nothing beneath (under = 0), mode 0 and opacity 255, each drawn pixel is the sample itself,
// so the expected lists can be worked out from the sampling alone. They run row by row, w entries
// to a row.
std::vector<Color> Draw(const cPicture& src, cRect S, const cMatrix3& M, int w, int h, Color under,
                        int mode = 0, int op = 255) {
  cPicture t = Filled(w, h, under);
  cCanvas c(t);
  c.BlendTransformed(M, src, S, mode, std::uint8_t(op));
  return Pixels(t);
}

}  // namespace

TEST(BlendTransformed, IdentityRowsTruncateAndApplyTheMask) {
  const cPicture src = Make(2, 1, {Grey(10), Grey(20)});
  // The translation (1.9, -0.7) is cut towards zero to (1, 0), so the pair lands unsoftened in
  // columns 1 and 2 of row 0. Rounding down would put it in row -1 and leave the target empty.
  EXPECT_EQ(Draw(src, {0, 0, 2, 1}, Mat(1, 0, 0, 1, 1.9f, -0.7f), 4, 2, 0),
            (std::vector<Color>{0, Grey(10), Grey(20), 0, 0, 0, 0, 0}));
  // The mask applies through the shortcut only.
  cChannel mask;
  ASSERT_TRUE(mask.CreateFilled(4, 2, 0));
  // A shear of 0.0001 is enough to leave the identity path, and in row 0 it does not move the
  // sample at all. The two passes thus differ only in the path taken.
  for (float m10 : {0.0f, 0.0001f}) {
    cPicture t = Filled(4, 2, 0);
    cCanvas c(t);
    c.mask = &mask;
    c.BlendTransformed(Mat(1, 0, m10, 1, 1, 0), src, {0, 0, 2, 1}, 0, 255);
    // Both sides are truth values: the pixel must be empty when m10 is 0, where the zero mask
    // hides it, and must be drawn otherwise.
    EXPECT_EQ(t.GetPixel(1, 0) == 0, m10 == 0.0f) << m10;
  }
}

TEST(BlendTransformed, WorkedCases) {
  const cPicture rgb = Make(3, 1, {kRed, kGreen, kBlue});
  // Mirror: exact, nothing in column 3.
  EXPECT_EQ(Draw(rgb, {0, 0, 3, 1}, Mat(-1, 0, 0, 1, 3, 0), 4, 1, 0),
            (std::vector<Color>{kBlue, kGreen, kRed, 0}));
  // Quarter turn: target (x, y) = source (y, 2 - x).
  std::vector<Color> nine;
  // Nine different colours, so a pixel fetched from the wrong place cannot match by chance.
  for (int i = 0; i < 9; ++i) nine.push_back(MakeColor(10 * i, 200 - i, i, 255));
  const cPicture sq = Make(3, 3, nine);
  // This matrix gives x' = 3 - y and y' = x, so the inverse finds source row 3 - x'. The negative
  // m[3] brings in the edge offset of -1, which turns that into 2 - x'.
  const std::vector<Color> turned = Draw(sq, {0, 0, 3, 3}, Mat(0, 1, -1, 0, 3, 0), 3, 3, 0);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(turned[y * 3 + x], sq.GetPixel(y, 2 - x)) << x << y;
  // Scale 2: soft right and bottom edges only.
  const cPicture pair = Make(2, 1, {Grey(0), Grey(255)});
  // Target columns 0 to 3 map to 0, 0.5, 1 and 1.5. Column 1 mixes black and white evenly into
  // 127; column 3 has its right neighbour outside, so alpha is 128 * 255 / 256 = 127 while the
  // colour stays 255. In row 1 half the weight falls below the picture as well, leaving 64 * 255 /
  // 256 = 63 in the corner.
  EXPECT_EQ(Draw(pair, {0, 0, 2, 1}, Mat(2, 0, 0, 2, 0, 0), 5, 3, 0),
            (std::vector<Color>{Grey(0), Grey(127), Grey(255), Bgra(255, 255, 255, 127), 0,
                                Bgra(0, 0, 0, 127), Bgra(127, 127, 127, 127),
                                Bgra(255, 255, 255, 127), Bgra(255, 255, 255, 63), 0, 0, 0, 0, 0, 0}));
  // The Normal kernel with the identity rows resamples a half-pixel shift.
  {
    cPicture t = Filled(4, 1, 0);
    cCanvas c(t);
    // The kernel is called directly because BlendTransformed would take the identity path and cut
    // the shift of 0.5 to 0. Columns 0 to 2 map to -0.5, 0.5 and 1.5, which gives two half-covered
    // ends around an even mix; the box ends at ceil(2.5) = 3.
    c.BlendTransformedNormal(Mat(1, 0, 0, 1, 0.5f, 0), pair, {0, 0, 2, 1}, 255);
    EXPECT_EQ(Pixels(t), (std::vector<Color>{Bgra(0, 0, 0, 127), Grey(127),
                                             Bgra(255, 255, 255, 127), 0}));
  }
  // Colour weighted by alpha: alpha 3 neighbours at weight 64 give colour 0.
  const Color f3 = Bgra(255, 255, 255, 3), f1 = Bgra(255, 255, 255, 1);
  // At (1, 1) four weights of 64 * 3 / 255 all truncate to 0, so the colour is lost while alpha is
  // 768 / 256 = 3. At (3, 0) a single neighbour weighs 128: 384 / 255 = 1 keeps the colour, with
  // alpha 384 / 256 = 1. At (3, 3) a single 192 / 256 gives alpha 0.
  EXPECT_EQ(Draw(Filled(2, 2, f3), {0, 0, 2, 2}, Mat(2, 0, 0, 2, 0, 0), 4, 4, 0),
            (std::vector<Color>{f3, f3, f3, f1, f3, Bgra(0, 0, 0, 3), f3, Bgra(0, 0, 0, 1), f3, f3,
                                f3, f1, f1, Bgra(0, 0, 0, 1), f1, 0}));
  // Reading beyond S.
  EXPECT_EQ(Draw(rgb, {1, 0, 2, 1}, Mat(2, 0, 0, 2, 0, 0), 3, 3, 0),
            (std::vector<Color>{kGreen, Bgra(127, 127, 0, 255), 0, Bgra(0, 255, 0, 127),
                                Bgra(127, 127, 0, 127), 0, 0, 0, 0}));
}

TEST(BlendTransformed, SingularMatrixDrawsNothing) {
  const cPicture src = Filled(2, 2, Grey(9));
  // All corners fall on x = 2.5, so the box still spans column 2, from floor 2 to ceil 3. The
  // result is empty because the matrix has no inverse, not because there is nothing to walk over.
  EXPECT_EQ(Draw(src, {0, 0, 2, 2}, Mat(0, 0, 0, 1, 2.5f, 0), 4, 2, 0), std::vector<Color>(8, 0));
  // So small a determinant that the inverse overflows.
  EXPECT_EQ(Draw(src, {0, 0, 2, 2}, Mat(1e-20f, 0, 0, 1e-20f, 0.5f, 0.5f), 4, 2, 0),
            std::vector<Color>(8, 0));
}

TEST(BlendTransformed, InternalModesAndTransparentSamples) {
  const cMatrix3 two = Mat(2, 0, 0, 2, 0, 0);
  // Alpha 0 with colour bytes that are not 0 makes a pixel that was left alone distinguishable
  // from one that was written as 0.
  const Color under = Bgra(86, 52, 18, 0);
  // Scaling one pixel by 2 gives a 2 x 2 box in the 3 x 3 target. In the four modes below a
  // transparent sample still writes, and since its colour is 0 the whole pixel becomes 0.
  const std::vector<Color> box4 = {0, 0, under, 0, 0, under, under, under, under};
  for (int mode : {5, 12, 18, 22})
    EXPECT_EQ(Draw(Filled(1, 1, Bgra(9, 99, 199, 0)), {0, 0, 1, 1}, two, 3, 3, under, mode), box4)
        << mode;
  // Mode 0 with the same sample must leave each pixel as it was, down to the colour bytes under
  // alpha 0.
  EXPECT_EQ(Draw(Filled(1, 1, Bgra(9, 99, 199, 0)), {0, 0, 1, 1}, two, 3, 3, under, 0),
            std::vector<Color>(9, under));
  // Mode 30: every box pixel takes the grey, half-covered ones too.
  const Color g200 = Bgra(128, 128, 128, 200);
  EXPECT_EQ(Draw(Filled(1, 1, Grey(200)), {0, 0, 1, 1}, two, 3, 3, Grey(128), 30),
            (std::vector<Color>{g200, g200, Grey(128), g200, g200, Grey(128), Grey(128), Grey(128),
                                Grey(128)}));
  // Mode 29: the transparent sample's colour is 0, not white.
  const Color m29 = Bgra(64, 64, 64, 127);
  // The source bytes are white, but with alpha 0 no colour weight is left and the sample is all
  // zeros. At opacity 128 the grey 128 therefore drops to 64; a white sample would have made it
  // lighter.
  EXPECT_EQ(Draw(Filled(1, 1, Bgra(255, 255, 255, 0)), {0, 0, 1, 1}, two, 3, 3, Grey(128), 29, 128),
            (std::vector<Color>{m29, m29, Grey(128), m29, m29, Grey(128), Grey(128), Grey(128),
                                Grey(128)}));
  // Mode 28.
  EXPECT_EQ(Draw(Filled(1, 1, Bgra(255, 0, 0, 255)), {0, 0, 1, 1}, two, 3, 3, Grey(128), 28, 128),
            (std::vector<Color>{Bgra(255, 0, 0, 128), Bgra(255, 0, 0, 63), Grey(128),
                                Bgra(255, 0, 0, 63), Bgra(255, 0, 0, 31), Grey(128), Grey(128),
                                Grey(128), Grey(128)}));
  std::mt19937 rng(5);
  const cPicture src = Random(3, 3, rng);
  // These mode numbers must draw nothing on either path, so each is tried with the identity rows
  // and with a general matrix.
  for (int mode : {23, 25, 26, 27, 31, -1})
    for (const cMatrix3& m : {Mat(1, 0, 0, 1, 1, 1), Mat(1.5f, 0.2f, -0.1f, 1, 1, 1)})
      EXPECT_EQ(Draw(src, {0, 0, 3, 3}, m, 6, 6, Grey(50), mode), std::vector<Color>(36, Grey(50)));
}

// Random matrices, modes, opacities, rectangles and clips against the
// reference, at one thread and at all threads; large enough targets that rows
// are split between threads.
TEST(BlendTransformed, MatchesReferenceAtAnyThreadCount) {
  std::mt19937 rng(21);
  std::uniform_real_distribution<float> angle(-3.2f, 3.2f), scale(0.3f, 3.0f), shift(-20, 60);
  // The generator is not seeded again between passes, so the second thread count gets 60 new cases
  // rather than a repeat of the first.
  for (int threads : {1, 0}) {
    Parallel::SetThreadCount(threads);
    for (int trial = 0; trial < 60; ++trial) {
      const cPicture src = Random(2 + rng() % 30, 2 + rng() % 30, rng);
      const int sl = rng() % src.width, st = rng() % src.height;
      // S is never empty and never leaves the picture: with a width of 10 and sl = 7, the right
      // edge is 8, 9 or 10.
      const cRect S(sl, st, sl + 1 + rng() % (src.width - sl), st + 1 + rng() % (src.height - st));
      cMatrix3 m;
      switch (trial % 3) {
        case 0: {  // rotation and scale
          const float a = angle(rng), k = scale(rng);
          m = Mat(k * std::cos(a), k * std::sin(a), -k * std::sin(a), k * std::cos(a), shift(rng),
                  shift(rng));
          break;
        }
        case 1:  // mirrors and quarter turns with whole offsets
          m = trial % 2 ? Mat(-1, 0, 0, 1, 30, 2) : Mat(0, -1, 1, 0, 3, 40);
          break;
        default:  // any affine
          // Taking 1.5 off puts the entries between -1.2 and 1.5, so both signs turn up and the
          // edge offsets are exercised in each combination.
          m = Mat(scale(rng) - 1.5f, scale(rng) - 1.5f, scale(rng) - 1.5f, scale(rng) - 1.5f,
                  shift(rng), shift(rng));
      }
      cPicture t = Random(64 + rng() % 200, 64 + rng() % 200, rng), expected;
      expected.CreateCopy(t);
      cCanvas c(t);
      // At most 9 pixels go from each side of a target at least 64 wide and high, so the clip
      // cannot become empty.
      c.clip = cRect(rng() % 10, rng() % 10, t.width - rng() % 10, t.height - rng() % 10);
      int mode = rng() % 31;
      // The blend draws nothing in modes 23 and 25 to 27, while the reference lays a sample in
      // whatever mode it is given, so these are replaced by mode 0.
      if (mode == 23 || (mode >= 25 && mode <= 27)) mode = 0;
      const int op = rng() % 3 == 0 ? 255 : rng() % 256;
      c.BlendTransformed(m, src, S, mode, std::uint8_t(op));
      RefTransformed(expected, c.clip, m, src, S, mode, op);
      ASSERT_EQ(Pixels(t), Pixels(expected)) << trial << " mode " << mode;
    }
  }
  // The thread count outlives the test, so it is set back to all threads for whatever runs next.
  Parallel::SetThreadCount(0);
}

// The samples of a transformed blend over an area, laid same-size at the
// area's corner in Normal or a per-channel mode, give the transformed
// blend's pixels inside any clip within the area: the drag's cache of the
// layers that stay relies on it.
TEST(BlendTransformed, SamplesLaidSameSizeMatchTheReference) {
  // The sample picture covers the whole area, so places the shape misses are laid as well. That
  // matches only in modes where a transparent sample leaves the target alone; 5, 12, 18 and 22
  // write 0 there, as the internal-modes test shows, and are left out.
  const int modes[] = {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 13, 14, 15, 16, 17, 19, 20, 21};
  std::mt19937 rng(44);
  std::uniform_real_distribution<float> angle(-3.2f, 3.2f), scale(0.3f, 2.5f), shift(-20, 80);
  for (int threads : {1, 8}) {
    Parallel::SetThreadCount(threads);
    for (int trial = 0; trial < 40; ++trial) {
      const cPicture src = Random(2 + rng() % 40, 2 + rng() % 40, rng);
      const cRect S(0, 0, src.width, src.height);
      const float a = angle(rng), k = scale(rng);
      // The extra factor of 1.2 on one entry turns a plain rotation and scale into one with a
      // skew.
      const cMatrix3 m = Mat(k * std::cos(a), k * std::sin(a), -k * std::sin(a) * 1.2f, k * std::cos(a), shift(rng),
                             shift(rng));
      cPicture t = Random(100 + rng() % 60, 90 + rng() % 60, rng), expected;
      expected.CreateCopy(t);
      // The area: the whole target or a part of it; the clip inside the area.
      const cRect area = trial % 2 ? cRect(0, 0, t.width, t.height)
                                   : cRect(int(rng() % 20), int(rng() % 20), t.width - int(rng() % 20),
                                           t.height - int(rng() % 20));
      // Even the smallest target, 100 x 90, keeps a clip of at least 34 x 24 after both insets, so
      // there is always something to compare.
      const cRect clip(area.left + int(rng() % 15), area.top + int(rng() % 15), area.right - int(rng() % 15),
                       area.bottom - int(rng() % 15));
      const int mode = modes[rng() % std::size(modes)];
      const int op = rng() % 3 == 0 ? 255 : int(rng() % 256);
      cPicture samples;
      ASSERT_TRUE(SampleTransformed(samples, area, m, src, S));
      ASSERT_EQ(samples.width, area.right - area.left);
      cCanvas c(t);
      c.clip = clip;
      // Pixel (0, 0) of the samples belongs to the area's corner, so they must be laid there,
      // while the clip stays in target coordinates.
      c.Blend({area.left, area.top}, samples, cRect(0, 0, samples.width, samples.height), mode, std::uint8_t(op));
      RefTransformed(expected, clip, m, src, S, mode, op);
      ASSERT_EQ(Pixels(t), Pixels(expected)) << trial << " mode " << mode << " threads " << threads;
    }
  }
  Parallel::SetThreadCount(0);
  cPicture none;
  // Left and right are both 5: an empty area has no samples to hold, and the call reports that by
  // returning false.
  EXPECT_FALSE(SampleTransformed(none, cRect(5, 5, 5, 9), Mat(2, 0, 0, 2, 0, 0), Filled(2, 2, kRed), cRect(0, 0, 2, 2)));
}

// A source rectangle far from the picture's corner and a target far from
// the origin: positions in the thousands, where adding the same terms in
// another order rounds differently and moves some weights by a sixteenth.
TEST(BlendTransformed, FarPositionsKeepTheOrderOfAdditions) {
  std::mt19937 rng(57);
  const cPicture src = Random(3000, 24, rng);
  const cRect S(2811, 3, 2990, 21);
  for (int threads : {1, 0}) {
    Parallel::SetThreadCount(threads);
    for (const float a : {0.013f, -0.37f, 2.9f}) {
      const float k = 1.37f;
      const cMatrix3 m = Mat(k * std::cos(a), k * std::sin(a), -k * std::sin(a), k * std::cos(a), 1733.3f, 1187.6f);
      cPicture t = Filled(2000, 1300, Bgra(40, 90, 200, 170)), expected;
      expected.CreateCopy(t);
      cCanvas c(t);
      // S is 179 x 18, about 245 x 25 after scaling by 1.37, and its corner lands near (1733,
      // 1187). This window holds nearly all of it at each of the three angles.
      c.clip = cRect(1500, 1000, 2000, 1300);
      // The target is not reset between the modes: mode 14 draws over the result of mode 0 in both
      // pictures, which were just found equal inside the clip.
      for (const int mode : {0, 14}) {
        c.BlendTransformed(m, src, S, mode, 200);
        RefTransformed(expected, c.clip, m, src, S, mode, 200);
        // Outside the clip nothing is drawn: the rectangle alone is compared.
        for (int y = c.clip.top; y < c.clip.bottom; ++y)
          ASSERT_EQ(0, std::memcmp(t.PixelAt(c.clip.left, y), expected.PixelAt(c.clip.left, y),
                                   std::size_t(c.clip.right - c.clip.left) * 4))
              << a << " mode " << mode << " threads " << threads << " row " << y;
      }
    }
  }
  Parallel::SetThreadCount(0);
}

// A picture drawn through a transform onto itself reads its pixels as they
// were before the call, at any thread count.
TEST(BlendTransformed, OntoItselfReadsThePictureAsBefore) {
  for (int threads : {1, 3, 0}) {
    Parallel::SetThreadCount(threads);
    // Seeding inside the loop gives each thread count the same pictures, so a failure at one count
    // only points to how the rows are split.
    std::mt19937 rng(31);
    for (int trial = 0; trial < 8; ++trial) {
      cPicture t = Random(150 + rng() % 60, 140 + rng() % 60, rng), expected, before;
      expected.CreateCopy(t);
      // The reference needs a source that does not change while it draws, hence a second copy
      // besides expected.
      before.CreateCopy(t);
      const float a = 0.3f + 0.4f * trial, k = 0.6f + 0.1f * trial;
      const cMatrix3 m = Mat(k * std::cos(a), k * std::sin(a), -k * std::sin(a), k * std::cos(a),
                             40.0f + trial, 10.0f - trial);
      const cRect S(3, 2, t.width - 5, t.height - 1);
      const int mode = trial % 2 ? 14 : 0;
      cCanvas c(t);
      c.BlendTransformed(m, t, S, mode, 200);
      RefTransformed(expected, c.clip, m, before, S, mode, 200);
      ASSERT_EQ(Pixels(t), Pixels(expected)) << trial << " threads " << threads;

      // The identity copy from a view that starts elsewhere in the same memory.
      if (trial == 0) {
        cPicture u, want, view;
        u.CreateCopy(before);
        want.CreateCopy(before);
        const cRect part(0, 1, u.width, u.height);
        view.AttachRect(u, &part);  // row 0 of the view is row 1 of u
        cCanvas cu(u);
        // Row r of the view is row r + 1 of u and goes to row r + 2, so each row moves down by one
        // within the same memory. Copying from the top in place would spread row 1 over everything
        // below. The view also starts at another address than u, so comparing the first pixels'
        // addresses would not reveal the overlap.
        cu.CopyTransformed(Mat(1, 0, 0, 1, 0, 2), view, cRect(0, 0, view.width, view.height), 0);
        for (int y = 2; y < want.height; ++y)
          for (int x = 0; x < want.width; ++x) StorePixel(want.PixelAt(x, y), before.GetPixel(x, y - 1));
        ASSERT_EQ(Pixels(u), Pixels(want));
      }
      // The copying form, smooth and not, likewise.
      for (int smooth : {0, 1}) {
        cPicture u, want;
        u.CreateCopy(before);
        want.CreateCopy(before);
        cCanvas cu(u);
        cu.CopyTransformed(m, u, S, smooth);
        cCanvas cw(want);
        // The expected result comes from the same function reading a separate copy, so this checks
        // only the overlap; the sampling has its own reference further down.
        cw.CopyTransformed(m, before, S, smooth);
        ASSERT_EQ(Pixels(u), Pixels(want)) << trial << " smooth " << smooth;
      }
    }
  }
  Parallel::SetThreadCount(0);
}

// --- transformed copy and callback form ---

namespace {

std::vector<Color> Copy(const cPicture& src, cRect S, const cMatrix3& M, int smooth, int w, int h,
                        Color under, cRect clip = {}) {
  cPicture t = Filled(w, h, under);
  cCanvas c(t);
  // A clip with no width, the default here, means that the canvas keeps the clip it was built
  // with.
  if (clip.right > clip.left) c.clip = clip;
  c.CopyTransformed(M, src, S, smooth);
  return Pixels(t);
}

struct cCall {
  int x, y;
  Color sample;
  void* data;
  friend bool operator==(const cCall&, const cCall&) = default;
};

struct cRecorder {
  cPicture* target;
  std::vector<cCall> calls;
};

void Record(std::uint8_t* pixel, Color sample, void* data) {
  cRecorder& r = *static_cast<cRecorder*>(data);
  // The byte offset is turned back into a position: with a stride of 20, offset 28 is row 1, and
  // the 8 bytes left over at 4 per pixel make column 2. This needs rows stored downwards from
  // pixels.
  const std::ptrdiff_t offset = pixel - r.target->pixels;
  // The list grows without a lock and its order is checked later, so the calls have to arrive one
  // at a time.
  r.calls.push_back({int((offset % r.target->stride) / 4), int(offset / r.target->stride), sample,
                     data});
}

std::vector<cCall> Callbacks(const cPicture& src, const cMatrix3& M, int w, int h) {
  cPicture t = Filled(w, h, Grey(128));
  cRecorder rec{&t, {}};
  cCanvas c(t);
  c.TransformWithCallback(M, src, {0, 0, src.width, src.height}, &Record, &rec);
  EXPECT_EQ(Pixels(t), std::vector<Color>(std::size_t(w) * h, Grey(128)));  // writes nothing itself
  // The pointer is compared here because rec ends with this function; the data member of the
  // returned calls must not be followed afterwards.
  for (cCall& call : rec.calls) EXPECT_EQ(call.data, &rec);
  return rec.calls;
}

}  // namespace

TEST(CopyTransformed, WorkedCases) {
  const cPicture pair = Make(2, 1, {Grey(0), Grey(255)});
  const cMatrix3 two = Mat(2, 0, 0, 2, 0, 0);
  const Color g = Grey(128);
  // Nearest sampling floors the positions 0, 0.5, 1 and 1.5 to columns 0, 0, 1 and 1. Column 4 and
  // row 2 lie outside the 4 x 2 box and keep the grey.
  EXPECT_EQ(Copy(pair, {0, 0, 2, 1}, two, 0, 5, 3, g),
            (std::vector<Color>{Grey(0), Grey(0), Grey(255), Grey(255), g, Grey(0), Grey(0),
                                Grey(255), Grey(255), g, g, g, g, g, g}));
  // Smooth replaces the grey beneath instead of blending.
  EXPECT_EQ(Copy(pair, {0, 0, 2, 1}, two, 1, 5, 3, g),
            (std::vector<Color>{Grey(0), Grey(127), Grey(255), Bgra(255, 255, 255, 127), g,
                                Bgra(0, 0, 0, 127), Bgra(127, 127, 127, 127),
                                Bgra(255, 255, 255, 127), Bgra(255, 255, 255, 63), g, g, g, g, g, g}));
  // No edge offsets: the mirror is shifted by one pixel.
  const cPicture rgb = Make(3, 1, {kRed, kGreen, kBlue});
  // Column i maps to 3 - i with no correction: column 0 gives 3, past the end, and columns 1 and 2
  // give blue and green. Red would belong in column 3, where the box has already ended.
  for (int smooth : {0, 1})
    EXPECT_EQ(Copy(rgb, {0, 0, 3, 1}, Mat(-1, 0, 0, 1, 3, 0), smooth, 4, 1, g),
              (std::vector<Color>{g, kBlue, kGreen, g}))
        << smooth;
  // S only fixes the box.
  EXPECT_EQ(Copy(rgb, {1, 0, 2, 1}, two, 0, 5, 2, g),
            (std::vector<Color>{g, g, kGreen, kGreen, g, g, g, kGreen, kGreen, g}));
  // Position −1 exactly: smooth writes a transparent sample, nearest leaves it.
  const cPicture white = Filled(2, 1, Grey(255));
  // The inverse takes column i to 2i - 1, so column 0 sits at -1, with all its weight on the
  // missing column to the left, and column 1 sits at 1, on a white pixel. The box ends at
  // ceil(1.5) = 2.
  EXPECT_EQ(Copy(white, {0, 0, 2, 1}, Mat(0.5f, 0, 0, 1, 0.5f, 0), 1, 3, 1, g),
            (std::vector<Color>{0, Grey(255), g}));
  EXPECT_EQ(Copy(white, {0, 0, 2, 1}, Mat(0.5f, 0, 0, 1, 0.5f, 0), 0, 3, 1, g),
            (std::vector<Color>{g, Grey(255), g}));
  // Nearest takes only positions inside the picture: −0.5 is not column 0.
  EXPECT_EQ(Copy(pair, {0, 0, 2, 1}, Mat(1, 0, 0, 2, 0.5f, 0), 0, 4, 1, g),
            (std::vector<Color>{g, Grey(0), Grey(255), g}));
  // The identity rows copy to the truncated translation, whatever the clip.
  EXPECT_EQ(Copy(pair, {0, 0, 2, 1}, Mat(1, 0, 0, 1, 1.9f, -0.7f), 1, 4, 1, g, {3, 0, 4, 1}),
            (std::vector<Color>{g, Grey(0), Grey(255), g}));
  // A singular matrix copies nothing.
  EXPECT_EQ(Copy(pair, {0, 0, 2, 1}, Mat(0, 0, 0, 1, 2.5f, 0), 1, 4, 1, g),
            std::vector<Color>(4, g));
}

// --- the transformed copy against a per-pixel reference ---

namespace {

// One sample of the smooth copy, step by step: the neighbours' outside tests
// on the position itself, 4-bit weights, alpha from all four weights, colour
// weighted by each neighbour's alpha.
Px RefCopySample(const cPicture& src, float sx, float sy) {
  const int fx = int(std::floor(sx)), fy = int(std::floor(sy));
  // For positions from -1 up to the picture's size, these tests let GetPixel see only columns and
  // rows that exist. On the last column exactly, the right neighbour counts as outside, which
  // changes nothing because its weight is 0.
  const bool leftOut = sx < 0.0f, rightOut = !(sx < float(src.width - 1));
  const bool topOut = sy < 0.0f, bottomOut = !(sy < float(src.height - 1));
  const int wx = Weight(sx), wy = Weight(sy);
  const int w[4] = {wx * wy, (16 - wx) * wy, wx * (16 - wy),
                    256 - wx * wy - (16 - wx) * wy - wx * (16 - wy)};
  const bool out[4] = {leftOut || topOut, rightOut || topOut, leftOut || bottomOut,
                       rightOut || bottomOut};
  const int xs[4] = {fx, fx + 1, fx, fx + 1}, ys[4] = {fy, fy, fy + 1, fy + 1};
  Px px[4];
  for (int k = 0; k < 4; ++k) px[k] = out[k] ? Px{0, 0, 0, 0} : ToPx(src.GetPixel(xs[k], ys[k]));
  int a = 0, C = 0, c[4];
  for (int k = 0; k < 4; ++k) {
    a += w[k] * px[k][3];
    c[k] = w[k] * px[k][3] / 255;
    C += c[k];
  }
  Px s{0, 0, 0, a / 256};
  if (C != 0)
    for (int ch = 0; ch < 3; ++ch)
      s[ch] = (c[0] * px[0][ch] + c[1] * px[1][ch] + c[2] * px[2][ch] + c[3] * px[3][ch]) / C;
  return s;
}

// The whole copy without the identity shortcut: the box of S's corners in
// source coordinates, clipped; each box pixel mapped back as it stands.
void RefCopy(cPicture& t, const cRect& clip, const cMatrix3& M, const cPicture& src, const cRect& S,
             int smooth) {
  const float* m = M.m;
  // Unlike in the blend, the corners are S's own coordinates in the picture, so M applies to
  // picture positions and S.left is not added on the way back.
  const float cx[4] = {float(S.left), float(S.right), float(S.right), float(S.left)};
  const float cy[4] = {float(S.top), float(S.top), float(S.bottom), float(S.bottom)};
  float X[4], Y[4];
  for (int k = 0; k < 4; ++k) {
    const float a = cx[k] * m[0], b = cy[k] * m[3], c = cx[k] * m[1], d = cy[k] * m[4];
    X[k] = (a + b) + m[6];
    Y[k] = (c + d) + m[7];
  }
  int x0 = int(std::floor(std::min({X[0], X[1], X[2], X[3]})));
  int y0 = int(std::floor(std::min({Y[0], Y[1], Y[2], Y[3]})));
  int x1 = int(std::ceil(std::max({X[0], X[1], X[2], X[3]})));
  int y1 = int(std::ceil(std::max({Y[0], Y[1], Y[2], Y[3]})));
  if (clip.right == clip.left || clip.bottom == clip.top || x1 == x0 || y1 == y0 ||
      clip.left >= x1 || clip.top >= y1 || clip.right <= x0 || clip.bottom <= y0)
    return;
  x0 = std::max(x0, clip.left), y0 = std::max(y0, clip.top);
  x1 = std::min(x1, clip.right), y1 = std::min(y1, clip.bottom);
  cMatrix3 r;
  if (!cMatrix3::Invert(r, M)) return;
  const float W = float(src.width), H = float(src.height);
  for (int j = y0; j < y1; ++j)
    for (int i = x0; i < x1; ++i) {
      const float px = float(i) * r.m[0], qx = float(j) * r.m[3];
      const float px1 = float(i) * r.m[1], qy = float(j) * r.m[4];
      // Both products are added before the translation, a different order from the blend's
      // reference; the two are not interchangeable when results must match to the bit.
      const float sx = (px + qx) + r.m[6];
      const float sy = (px1 + qy) + r.m[7];
      if (smooth == 0) {
        if (sx >= 0.0f && sy >= 0.0f && sx < W && sy < H)
          StorePixel(t.PixelAt(i, j), src.GetPixel(int(std::floor(sx)), int(std::floor(sy))));
      } else if (sx >= -1.0f && sy >= -1.0f && sx < W && sy < H) {
        // The sample replaces the pixel, even when it is fully transparent. The range starts at -1
        // because a position up to one pixel outside still touches the first column or row.
        StorePixel(t.PixelAt(i, j), FromPx(RefCopySample(src, sx, sy)));
      }
    }
}

// A soft round tip: opaque in the middle, alpha falling to 0 well before the
// picture's edge, colour bytes left in the transparent border.
cPicture SoftTip(int side) {
  cPicture p;
  EXPECT_TRUE(p.Create32(side, side));
  // The distance is measured from the pixel centres' middle and divided by half the side. For a
  // side of 48 the nearest border pixels are at about 23.5 / 24 = 0.98, beyond 0.9, so the whole
  // border is transparent.
  const float c = (side - 1) / 2.0f, R = side / 2.0f;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      const float d = std::hypot(x - c, y - c) / R;
      // Alpha falls in a straight line from 255 at 0.5 to 0 at 0.9: a distance of 0.7 gives about
      // 127.
      const int a = d < 0.5f ? 255 : d < 0.9f ? int(255 * (0.9f - d) / 0.4f) : 0;
      StorePixel(p.PixelAt(x, y), MakeColor(200, 60 + x % 7, 30 + y % 5, a));
    }
  return p;
}

// The brush's dab matrix: the source centred on the origin, scaled, turned,
// then centred on the dab.
cMatrix3 DabMatrix(int w, int h, float scale, float degrees, int side) {
  const float a = degrees * 3.14159265f / 180.0f;
  const float c = std::cos(a) * scale, s = std::sin(a) * scale;
  // The halves are whole-number divisions, so an odd size is centred on the pixel left of and
  // above the middle. The offset goes through the turn and scale before side / 2 is added: with 48
  // x 48 and a side of 120, source point (24, 24) lands on (60, 60) at any angle.
  const float tx = -float(w / 2), ty = -float(h / 2);
  return Mat(c, s, -s, c, (tx * c - ty * s) + float(side / 2), (tx * s + ty * c) + float(side / 2));
}

}  // namespace

TEST(CopyTransformed, MatchesReferenceOnATableOfTransforms) {
  struct cCase {
    const char* name;
    cMatrix3 m;
  };
  const float k30 = std::cos(0.5235988f), s30 = std::sin(0.5235988f);
  // RefCopy has no identity shortcut, so no entry may have exact identity rows; the sub-pixel
  // shifts therefore carry a scale a hair away from 1.
  const cCase cases[] = {
      {"turn 30", Mat(k30, s30, -s30, k30, 40.3f, 3.7f)},
      {"turn -130 and shrink", Mat(-0.4f, -0.48f, 0.48f, -0.4f, 70.6f, 90.2f)},
      {"scale up 3.7", Mat(3.7f, 0, 0, 3.7f, 2.25f, -1.5f)},
      {"scale up 2 whole", Mat(2, 0, 0, 2, 0, 0)},
      {"scale down 0.31", Mat(0.31f, 0, 0, 0.31f, 5.125f, 7.875f)},
      {"scale down 0.05", Mat(0.05f, 0, 0, 0.05f, 3.3f, 3.3f)},
      {"stretch x only", Mat(1.75f, 0, 0, 1, 0.5f, 0)},
      {"skew", Mat(1, 0, 0.4f, 1, -3.2f, 1.1f)},
      {"skew both", Mat(1.2f, -0.3f, 0.25f, 0.9f, 10.6f, 20.4f)},
      {"mirror x", Mat(-1, 0, 0, 1, 60.5f, 2.25f)},
      {"mirror y, scaled", Mat(1.5f, 0, 0, -0.8f, 3.0f, 70.3f)},
      {"mirror both", Mat(-1, 0, 0, -1, 64, 64)},
      {"quarter turn", Mat(0, 1, -1, 0, 50, 0)},
      {"sub-pixel shift", Mat(1, 0, 0, 1.0000001f, 0.3f, 0.6f)},
      {"sub-pixel shift, nearly unit", Mat(0.9999f, 0, 0, 1.0001f, -0.45f, 0.55f)},
      {"off the left and top", Mat(1.3f, 0.2f, -0.2f, 1.3f, -25.7f, -18.1f)},
      {"off the right and bottom", Mat(1.1f, 0, 0, 1.1f, 150.4f, 110.9f)},
      {"dab 0.63 turned 77", DabMatrix(48, 48, 0.63f, 77.0f, 120)},
      {"dab 0.97 turned -170", DabMatrix(48, 48, 0.97f, -170.0f, 120)},
      {"dab 0.5 unturned", DabMatrix(48, 48, 0.5f, 0.0f, 120)},
      {"nearly singular", Mat(1e-29f, 0, 0, 1, 0, 5.5f)},
      {"squeezed to a line", Mat(0.01f, 0.02f, 0.5f, 1.5f, 30.2f, 8.6f)},
  };
  std::mt19937 rng(131);
  std::vector<cPicture> sources;
  sources.push_back(SoftTip(48));
  sources.push_back(Random(37, 23, rng));
  // In a picture one pixel wide or high, each smooth sample has at least one neighbour column or
  // row outside, so the edge handling is in play for each pixel drawn.
  sources.push_back(Random(1, 1, rng));
  sources.push_back(Random(1, 9, rng));
  sources.push_back(Random(9, 1, rng));
  sources.push_back(Filled(5, 4, Bgra(10, 20, 30, 0)));  // all transparent
  for (int threads : {1, 3, 0}) {
    Parallel::SetThreadCount(threads);
    for (const cCase& c : cases)
      for (std::size_t s = 0; s < sources.size(); ++s)
        for (int smooth : {0, 1})
          for (int clipped : {0, 1}) {
            const cPicture& src = sources[s];
            // A random target shows up pixels written outside the shape or the clip as well as
            // wrong samples.
            cPicture t = Random(160, 130, rng), expected;
            expected.CreateCopy(t);
            cCanvas canvas(t);
            if (clipped) canvas.clip = cRect(7, 5, 151, 122);
            const cRect S(0, 0, src.width, src.height);
            canvas.CopyTransformed(c.m, src, S, smooth);
            RefCopy(expected, canvas.clip, c.m, src, S, smooth);
            ASSERT_EQ(Pixels(t), Pixels(expected))
                << c.name << ", source " << s << ", smooth " << smooth << ", clip " << clipped
                << ", threads " << threads;
          }
  }
  // Random matrices and sub-rectangles, on targets large enough to be split.
  std::uniform_real_distribution<float> angle(-3.2f, 3.2f), scale(0.2f, 4.0f), shift(-40, 300);
  for (int threads : {1, 0}) {
    Parallel::SetThreadCount(threads);
    for (int trial = 0; trial < 40; ++trial) {
      const cPicture src = trial % 4 == 0 ? SoftTip(20 + rng() % 80) : Random(1 + rng() % 60, 1 + rng() % 60, rng);
      const int sl = rng() % src.width, st = rng() % src.height;
      const cRect S(sl, st, sl + 1 + rng() % (src.width - sl), st + 1 + rng() % (src.height - st));
      // In every third trial a value between -1.9 and 1.9 is added to one entry, so the two axes
      // are no longer at right angles.
      const float a = angle(rng), k = scale(rng), e = trial % 3 == 0 ? scale(rng) - 2.1f : 0.0f;
      const cMatrix3 m = Mat(k * std::cos(a), k * std::sin(a) + e, -k * std::sin(a), k * std::cos(a),
                             shift(rng), shift(rng));
      cPicture t = Random(300 + rng() % 100, 250 + rng() % 100, rng), expected;
      expected.CreateCopy(t);
      cCanvas canvas(t);
      canvas.clip = cRect(rng() % 10, rng() % 10, t.width - rng() % 10, t.height - rng() % 10);
      const int smooth = trial % 2;
      canvas.CopyTransformed(m, src, S, smooth);
      RefCopy(expected, canvas.clip, m, src, S, smooth);
      ASSERT_EQ(Pixels(t), Pixels(expected)) << trial << " threads " << threads;
    }
  }
  Parallel::SetThreadCount(0);
}

TEST(TransformWithCallback, SamplesInWalkOrderWithTheDataUntouched) {
  const cPicture pair = Make(2, 1, {Grey(0), Grey(255)});
  std::vector<cCall> calls = Callbacks(pair, Mat(2, 0, 0, 2, 0, 0), 5, 3);
  // Colour is not weighted by alpha here. In sample 5 the four weights are 64 and only the top
  // right neighbour adds colour, 64 * 255 / 256 = 63, where the blend gives 127. The values fit
  // neighbours outside the picture lending the top left one's colour with alpha 0, which is why
  // sample 3 stays white at alpha 127.
  const Color expected[8] = {Grey(0),
                             Grey(127),
                             Grey(255),
                             Bgra(255, 255, 255, 127),
                             Bgra(0, 0, 0, 127),
                             Bgra(63, 63, 63, 127),
                             Bgra(255, 255, 255, 127),
                             Bgra(255, 255, 255, 63)};
  // The count is asserted first because the loop below indexes eight calls; the box is 4 x 2.
  ASSERT_EQ(calls.size(), 8u);
  for (int k = 0; k < 8; ++k) {
    EXPECT_EQ(calls[k].x, k % 4) << k;
    EXPECT_EQ(calls[k].y, k / 4) << k;
    EXPECT_EQ(calls[k].sample, expected[k]) << k;
  }
  // A transparent pixel's colour enters the sample.
  const cPicture mixed = Make(2, 1, {Bgra(0, 0, 255, 255), Bgra(0, 255, 0, 0)});
  calls = Callbacks(mixed, Mat(2, 0, 0, 1, 0, 0), 4, 1);
  ASSERT_EQ(calls.size(), 4u);
  // Column 1 is an even mix of red and a transparent green: 128 * 255 / 256 = 127 in both colours
  // and in alpha. Columns 2 and 3 keep the full green although their alpha is 0.
  const Color row[4] = {Bgra(0, 0, 255, 255), Bgra(0, 127, 127, 127), Bgra(0, 255, 0, 0),
                        Bgra(0, 255, 0, 0)};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(calls[k].sample, row[k]) << k;
  // A singular matrix calls nothing.
  EXPECT_TRUE(Callbacks(pair, Mat(0, 0, 0, 1, 2.5f, 0), 4, 2).empty());
  EXPECT_TRUE(Callbacks(pair, Mat(1e-20f, 0, 0, 1e-20f, 0.5f, 0.5f), 4, 2).empty());
}
