// The painting and retouching dabs against slow per-pixel references written
// from their descriptions: random dabs, sub-rectangles, fractional positions,
// opacities and targets, dabs hanging over the picture's or the clip's edges.
// Any change of a kernel that alters one bit fails here.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "raster/canvas.h"
#include "raster/dab_fixture.h"
#include "raster/picture.h"

using namespace Painter;

namespace {

using Px = std::array<int, 4>;  // B, G, R, A

// Signed ints, because the blends subtract channels and the differences can be negative.
Px Bytes(Color c) { return {int(c & 255), int((c >> 8) & 255), int((c >> 16) & 255), int(c >> 24)}; }
// Nothing is masked here, so each entry must already be 0 to 255; a larger or negative one would
// spill into the other channels.
Color Pack(const Px& p) {
  return Color(p[0]) | (Color(p[1]) << 8) | (Color(p[2]) << 16) | (Color(p[3]) << 24);
}

// Pixels with alphas 0, 255 and in between, and colours of any value.
Color RandomPixel(std::mt19937& rng) {
  // A quarter of the pixels are forced clear and a quarter opaque. Clear ones still get random
  // colour bytes, so a kernel that lets hidden colour leak into its result is caught.
  const int kind = int(rng() % 4);
  const Color alpha = kind == 0 ? 0 : kind == 1 ? 255 : Color(rng() % 256);
  return (alpha << 24) | (rng() & 0xFFFFFFu);
}

cPicture RandomPicture(int w, int h, std::mt19937& rng) {
  cPicture p;
  EXPECT_TRUE(p.Create32(w, h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p.SetPixel({x, y}, RandomPixel(rng));
  return p;
}

// Reads the whole picture row by row and ignores its valid rectangle, so comparing two of these
// lists covers the guard frame too.
std::vector<Color> All(const cPicture& p) {
  std::vector<Color> v;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) v.push_back(p.GetPixel(x, y));
  return v;
}

// Straight-alpha source-over of colour r with alpha a (0 leaves the pixel).
void LayOver(Px& t, const Px& r, int a) {
  // Without this return a clear target pixel would take the new colour bytes at alpha 0, and the
  // exact comparison would see them.
  if (a == 0) return;
  if (t[3] == 0) {
    t = {r[0], r[1], r[2], a};
    return;
  }
  // The new alpha is rounded, the colour share k and the step towards r are truncated. With a =
  // 128 over alpha 128, na = 128 + 64 = 192 and k = 170, so a channel going from 100 to 200 ends
  // at 166.
  const int na = a + ((255 - a) * t[3] + 127) / 255;
  const int k = a * 255 / na;
  for (int c = 0; c < 3; ++c) t[c] += (r[c] - t[c]) * k / 255;
  t[3] = na;
}

// --- DrawDabAt without a mask ---

void RefDrawDabAt(cPicture& t, float x, float y, const cPicture& dab, cRect s, int op) {
  // Floor rather than truncation, so the fraction counts rightwards for negative positions as
  // well: -2.25 gives pixel -3 and 12 sixteenths.
  const float bx = std::floor(x), by = std::floor(y);
  std::int64_t px = std::int64_t(bx), py = std::int64_t(by);
  // The destination {p, p + size of s} clipped to the picture's valid rectangle.
  const cRect& R = t.rect;
  // The far edges are taken before s is trimmed; after the left or top trim its size would no
  // longer give them.
  const std::int64_t right = px + s.Width(), bottom = py + s.Height();
  if (px >= R.right || py >= R.bottom || right <= R.left || bottom <= R.top) return;
  // Whatever is cut from the destination is cut from s on the same side, so dab and target stay
  // aligned. With px = -5 and R.left = 3, s.left moves by 8. The shift must be computed before px
  // is overwritten.
  if (px < R.left) s.left += std::int32_t(R.left - px), px = R.left;
  if (py < R.top) s.top += std::int32_t(R.top - py), py = R.top;
  if (right > R.right) s.right -= std::int32_t(right - R.right);
  if (bottom > R.bottom) s.bottom -= std::int32_t(bottom - R.bottom);
  const int fx = int((x - bx) * 16.0f), fy = int((y - by) * 16.0f);
  std::int64_t w = s.Width(), h = s.Height();
  // A fractional shift spills into one more column or row, which is drawn only if the picture has
  // room for it.
  if (fx != 0 && px + w < R.right) ++w;
  if (fy != 0 && py + h < R.bottom) ++h;
  struct Tap {
    int di, dj, weight;
  } taps[4] = {{0, 0, (16 - fx) * (16 - fy)},
               {1, 0, fx * (16 - fy)},
               {0, 1, (16 - fx) * fy},
               {1, 1, fx * fy}};
  // Each target pixel gathers up to four dab pixels, whose weights add up to 256. For fx = 4 and
  // fy = 8 they are 96, 32, 96 and 32.
  for (std::int64_t j = 0; j < h; ++j)
    for (std::int64_t i = 0; i < w; ++i) {
      std::int64_t E = 0, sum[3] = {0, 0, 0};
      for (const Tap& tap : taps) {
        const std::int64_t col = i - tap.di, row = j - tap.dj;
        // Nothing left of or above the trimmed s is read. On the far sides the limit is the dab
        // itself, so the extra column or row may read one dab pixel past s.
        if (col < 0 || row < 0) continue;
        const std::int64_t u = s.left + col, v = s.top + row;
        if (u < 0 || v < 0 || u >= dab.width || v >= dab.height) continue;
        const Px d = Bytes(dab.GetPixel(std::int32_t(u), std::int32_t(v)));
        // Colours are weighted by alpha as well as position, so clear dab pixels add none. A
        // skipped tap adds nothing to E though its weight still counts in the 256, which fades the
        // edges: a lone opaque pixel at weight 96 gives 24480 / 256 = 95.
        E += std::int64_t(tap.weight) * d[3];
        for (int c = 0; c < 3; ++c) sum[c] += std::int64_t(tap.weight) * d[3] * d[c];
      }
      // E is the divisor for the colour below, so it must not be 0.
      if (E == 0) continue;
      // The order of the two truncations matters to the last bit: first the mean alpha, then the
      // opacity.
      const int g = int(E / 256) * op / 255;
      if (g == 0) continue;
      const Px colour{int(sum[0] / E), int(sum[1] / E), int(sum[2] / E), 0};
      const std::int32_t tx = std::int32_t(px + i), ty = std::int32_t(py + j);
      Px p = Bytes(t.GetPixel(tx, ty));
      LayOver(p, colour, g);
      t.SetPixel({tx, ty}, Pack(p));
    }
}

TEST(DabReference, DrawDabAtMatchesThePerPixelRule) {
  // The seed is fixed, so a failing trial number leads back to the same dab on the next run.
  std::mt19937 rng(1415);
  std::uniform_real_distribution<float> pos(-30.0f, 60.0f);
  for (int trial = 0; trial < 400; ++trial) {
    const int dw = 1 + int(rng() % 40), dh = 1 + int(rng() % 40);
    const cPicture dab = RandomPicture(dw, dh, rng);
    const int l = int(rng() % dw), t = int(rng() % dh);
    // The sub-rectangle is never empty and never leaves the dab: its far edges are at most dw and
    // dh.
    cRect s(l, t, l + 1 + int(rng() % (dw - l)), t + 1 + int(rng() % (dh - t)));
    if (trial % 4 == 0) s = cRect(0, 0, dw, dh);
    // Positions on sixteenths, on whole pixels and anywhere.
    float x = pos(rng), y = pos(rng);
    if (trial % 3 == 0) x = std::floor(x * 16.0f) / 16.0f, y = std::floor(y * 16.0f) / 16.0f;
    if (trial % 7 == 0) x = std::floor(x), y = std::floor(y);
    const int op = trial % 5 == 0 ? 255 : int(rng() % 256);
    dab_test::GuardedTarget g(50, 44, 3, 0);
    for (int yy = g.inner.top; yy < g.inner.bottom; ++yy)
      for (int xx = g.inner.left; xx < g.inner.right; ++xx) g.pic.SetPixel({xx, yy}, RandomPixel(rng));
    cPicture expected;
    ASSERT_TRUE(expected.CreateCopy(g.pic));
    // RefDrawDabAt clips to this rectangle, so it has to be the inner window and not the whole
    // picture.
    expected.rect = g.pic.rect;
    RefDrawDabAt(expected, x, y, dab, s, op);
    // Through the canvas (no mask in use) and on the picture itself.
    cPicture direct;
    ASSERT_TRUE(direct.CreateCopy(g.pic));
    direct.rect = g.pic.rect;
    cCanvas canvas(g.pic);
    // The canvas call gets its own copy, so the direct call below works from an unchanged s.
    cRect r = s;
    EXPECT_TRUE(canvas.DrawDabAt({x, y}, dab, r, std::uint8_t(op)));
    direct.DrawDabAt({x, y}, dab, s, op);
    ASSERT_EQ(All(g.pic), All(expected)) << "trial " << trial << " at " << x << "," << y;
    ASSERT_EQ(All(direct), All(expected)) << "trial " << trial;
    ASSERT_TRUE(g.GuardIntact()) << trial;
  }
}

// --- the convolution dabs ---

struct cFrame {
  // Half-open ranges of dab columns and rows that remain after trimming; at is the target pixel
  // that dab pixel (c0, r0) falls on.
  std::int32_t c0, r0, c1, r1;
  cPoint at;
};

// The dab trimmed against the clip (which lies inside the picture here).
bool RefTrim(const cRect& clip, cPoint at, int dw, int dh, cFrame& f) {
  if (at.x >= clip.right || at.y >= clip.bottom || at.x + dw <= clip.left || at.y + dh <= clip.top)
    return false;
  // A dab 10 wide at x = -4 against a clip starting at 3 keeps columns 7 to 9, and at.x becomes 3.
  f.c0 = std::max(0, clip.left - at.x), f.r0 = std::max(0, clip.top - at.y);
  f.c1 = std::min(dw, clip.right - at.x), f.r1 = std::min(dh, clip.bottom - at.y);
  f.at = {std::max(at.x, clip.left), std::max(at.y, clip.top)};
  return f.c1 > f.c0 && f.r1 > f.r0;
}

void RefConvolve(cPicture& t, const cRect& clip, cPoint at, const cPicture& dab, int strength,
                 const cPicture& src, cPoint off, const int k[9], int q) {
  // Z adds up whole quotients, each truncated by itself. The sharpen kernel with q = 10 gives 18 /
  // 10 = 1 and -2 / 10 = 0, so Z is 1; the blur gives 14.
  double Z = 0;
  for (int i = 0; i < 9; ++i) Z += double(k[i] / q);
  const double A = Z == 0 ? 1.0 : 1.0 / Z;
  std::int64_t w[9];
  // Weights in 1/65536, truncated towards 0: the blur gets 4681 and 9362, the sharpen -13107 and
  // 117964.
  for (int i = 0; i < 9; ++i) w[i] = std::int64_t(double(float(k[i])) * A / q * 65536);
  cFrame f;
  if (!RefTrim(clip, at, dab.width, dab.height, f)) return;
  for (int r = f.r0; r < f.r1; ++r)
    for (int c = f.c0; c < f.c1; ++c) {
      const int x = f.at.x + c - f.c0, y = f.at.y + r - f.r0;
      const int cx = x + off.x, cy = y + off.y;
      std::int64_t sum[3] = {0, 0, 0}, W = 0, alpha = 0;
      for (int ky = 0; ky < 3; ++ky)
        for (int kx = 0; kx < 3; ++kx) {
          const int nx = cx - 1 + kx, ny = cy - 1 + ky;
          // Neighbours outside the source are left out, and dividing by W makes up for them in the
          // colour. The alpha sum is not renormalised.
          if (nx < 0 || ny < 0 || nx >= src.width || ny >= src.height) continue;
          const Px n = Bytes(src.GetPixel(nx, ny));
          const std::int64_t wi = w[ky * 3 + kx], aw = n[3] * wi / 255;
          for (int ch = 0; ch < 3; ++ch) sum[ch] += n[ch] * aw;
          W += aw;
          // Each neighbour counts with wi + aw, which lifts the alpha above a plain average: a
          // blur over uniform alpha 128 gives 192, and an opaque area goes past 255 and is
          // clamped.
          alpha += (wi + aw) * n[3];
        }
      // W is 0 when all neighbours read are clear, for example, and there is then no colour to
      // divide out; the target pixel stays as it is.
      if (W == 0) continue;
      // Negative sharpen weights push results out of the byte range, which Pack could not hold. A
      // clear centre among opaque neighbours gives a negative alpha; clamped to 0, it makes
      // LayOver leave the pixel alone.
      auto clampByte = [](std::int64_t v) { return int(std::min<std::int64_t>(255, std::max<std::int64_t>(0, v))); };
      const Px res{clampByte(sum[0] / W), clampByte(sum[1] / W), clampByte(sum[2] / W),
                   clampByte(alpha / 65536)};
      const int d = int(dab.GetPixel(c, r) >> 24);
      // Both scalings by 255 share one division, so there is a single truncation: 128 x 255 x 128
      // / 65025 = 64.
      const int a = d * res[3] * strength / 65025;
      Px p = Bytes(t.GetPixel(x, y));
      LayOver(p, res, a);
      t.SetPixel({x, y}, Pack(p));
    }
}

// Pictures of a few kinds for the larger convolution cases: opaque (the common
// photo), opaque with translucent and clear islands, and any alpha at all.
cPicture KindPicture(int kind, int w, int h, std::mt19937& rng) {
  cPicture p;
  EXPECT_TRUE(p.Create32(w, h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Color rgb = Color(((x * 3 + int(rng() % 9)) & 255) << 16 | ((y * 5 + int(rng() % 9)) & 255) << 8 |
                              ((x ^ y) & 255));
      Color alpha = 255;
      // The islands are blocks of 7 x 5 pixels along diagonals, a quarter of all blocks, with
      // every third pixel inside them clear.
      if (kind == 1 && ((x / 7 + y / 5) % 4 == 0)) alpha = (x + y) % 3 == 0 ? 0 : Color(rng() % 256);
      if (kind == 2) alpha = RandomPixel(rng) >> 24;
      p.SetPixel({x, y}, alpha << 24 | rgb);
    }
  return p;
}

// A round soft dab, alpha falling from 255 at the centre to 0 outside.
cPicture RoundDab(int side) {
  cPicture d;
  EXPECT_TRUE(d.Create32(side, side));
  // Side 17 has its centre on pixel 8, which gets 255. With side 64 the centre lies between
  // pixels, and the middle four get 254.
  const double c = (side - 1) / 2.0, radius = side / 2.0;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      const double r = std::hypot(x - c, y - c) / radius;
      d.SetPixel({x, y}, MakeColor(200, 60, 30, r >= 1.0 ? 0 : int(255 * (1.0 - r * r))));
    }
  return d;
}

// Whole strokes of large dabs over wide areas of each kind, the source apart
// from the target and the source being the target itself (then each pixel
// reads neighbours the same dab has already changed, in row order). Besides
// the blur and the sharpen, a lopsided kernel of positive weights, so that a
// tap taken for its mirror image shows.
TEST(DabReference, ConvolutionStrokesMatchThePerPixelRule) {
  static const int kBlur[9] = {1, 2, 1, 2, 2, 2, 1, 2, 1};
  static const int kSharpen[9] = {0, -2, 0, -2, 18, -2, 0, -2, 0};
  static const int kLopsided[9] = {1, 3, 2, 1, 4, 1, 2, 3, 2};
  static const int* const kKernels[3] = {kBlur, kSharpen, kLopsided};
  // op indexes the kernels, divisors and names alike and selects the method called below, so all
  // of them must keep the same order.
  static const int kDivisors[3] = {1, 10, 1};
  static const char* const kNames[3] = {" blur", " sharpen", " lopsided"};
  std::mt19937 rng(2144);
  const cPicture dabs[] = {RoundDab(64), RoundDab(17), RandomPicture(37, 23, rng)};
  for (int kind = 0; kind < 3; ++kind)
    for (int op = 0; op < 3; ++op)
      for (int alias = 0; alias < 2; ++alias) {
        const cPicture src = KindPicture(kind, 160, 120, rng);
        cPicture t, expected;
        if (alias) {
          ASSERT_TRUE(t.CreateCopy(src));
        } else {
          t = KindPicture((kind + 1) % 3, 160, 120, rng);
        }
        ASSERT_TRUE(expected.CreateCopy(t));
        cCanvas canvas(t);
        canvas.clip = cRect(3, 2, 157, 117);
        // A reference to t itself, not a copy, so the canvas sees its own writes while it reads.
        const cPicture& source = alias ? t : src;
        for (int i = 0; i < 24; ++i) {
          const cPicture& dab = dabs[i % 3];
          // The stroke starts over the left edge of the clip and ends past the right one, at x =
          // 164, where nothing may be drawn.
          const cPoint at{-20 + 8 * i, i % 2 == 0 ? 30 : -10 + 6 * i};
          const cPoint off = i % 4 == 0 ? cPoint{0, 0} : cPoint{int(rng() % 11) - 5, int(rng() % 11) - 5};
          // Dab and strength both follow i % 3: the large round dab runs at 255, the small one at
          // 128, the random one at a random strength.
          const int strength = i % 3 == 0 ? 255 : i % 3 == 1 ? 128 : 1 + int(rng() % 255);
          cPoint p = at;
          if (op == 0)
            canvas.BlurDab(p, dab, std::uint8_t(strength), source, off, nullptr);
          else if (op == 1)
            canvas.SharpenDab(p, dab, std::uint8_t(strength), source, off, nullptr);
          else
            canvas.ConvolveDab(p, dab, std::uint8_t(strength), source, off, kLopsided, 1);
          // Onto itself, the reference must read from expected; t already holds the result of this
          // dab.
          RefConvolve(expected, canvas.clip, at, dab, strength, alias ? expected : src, off,
                      kKernels[op], kDivisors[op]);
          // Compared after each dab, since later dabs build on earlier ones and would blur where
          // the first difference arose.
          ASSERT_EQ(All(t), All(expected)) << "kind " << kind << kNames[op]
                                           << (alias ? " onto itself" : "") << ", dab " << i;
        }
      }
}

// --- the smudge ---

// The 4-bit bilinear sample of a picture, edges clamped.
Px RefSampleBilinear(const cPicture& p, float x, float y) {
  // Truncation equals floor here because RefSmudge skips samples with a negative coordinate.
  const int X = int(16.0f * x), Y = int(16.0f * y);
  const int ix = X / 16, iy = Y / 16, fx = X % 16, fy = Y % 16;
  const Px p00 = Bytes(p.GetPixel(ix, iy));
  if (fx == 0 && fy == 0) return p00;
  const bool lastCol = ix + 1 >= p.width, lastRow = iy + 1 >= p.height;
  if (lastCol && lastRow) return p00;
  // The repeated pixel weighs nothing for RefSmudge's samples: it skips those whose ceiling leaves
  // the picture, so in the last column fx is 0.
  const Px p10 = lastCol ? p00 : Bytes(p.GetPixel(ix + 1, iy));
  const Px p01 = lastRow ? p00 : Bytes(p.GetPixel(ix, iy + 1));
  const Px p11 = lastCol ? p01 : lastRow ? p10 : Bytes(p.GetPixel(ix + 1, iy + 1));
  Px out;
  // Alpha is averaged like the colours and does not weight them, unlike in the convolution.
  for (int c = 0; c < 4; ++c)
    out[c] = (p00[c] * (16 - fx) * (16 - fy) + p10[c] * fx * (16 - fy) + p01[c] * (16 - fx) * fy +
              p11[c] * fx * fy) >> 8;
  return out;
}

void RefSmudge(cPicture& t, const cRect& clip, cPoint at, const cPicture& dab, int strength,
               cPoint delta) {
  // A zero delta has no direction, and len would be 0 in the divisions below.
  if (delta.x == 0 && delta.y == 0) return;
  cFrame f;
  if (!RefTrim(clip, at, dab.width, dab.height, f)) return;
  const float dy2 = float(delta.y) * float(delta.y);
  const float len = float(std::sqrt(double(dy2) + double(delta.x) * double(delta.x)));
  // Only the direction of delta counts: (3, 4) samples at (0.6, 0.8), always one pixel away.
  const float ux = float(delta.x) / len, uy = float(delta.y) / len;
  const int rows = f.r1 - f.r0, cols = f.c1 - f.c0;
  for (int ri = 0; ri < rows; ++ri) {
    // Rows and columns are walked against the side sampled from, so each sample reads pixels this
    // dab has not yet changed. In the other order one colour would be dragged along the whole dab.
    const int i = uy >= 0 ? ri : rows - 1 - ri;
    const int y = f.at.y + i;
    const float sy = float(y) + uy;
    // The limit is the picture, not the clip, so samples may come from outside the clip. Pixels
    // whose sample would leave the picture are not touched.
    if (std::floor(sy) < 0 || std::ceil(sy) >= float(t.height)) continue;
    for (int ci = 0; ci < cols; ++ci) {
      const int j = ux >= 0 ? ci : cols - 1 - ci;
      const int x = f.at.x + j;
      const float sx = float(x) + ux;
      if (std::floor(sx) < 0 || std::ceil(sx) >= float(t.width)) continue;
      const Px q = RefSampleBilinear(t, sx, sy);
      const int k = int(dab.GetPixel(f.c0 + j, f.r0 + i) >> 24) * strength / 255;
      Px p = Bytes(t.GetPixel(x, y));
      if (p[3] == 0) {
        // A clear pixel takes the sampled colour whole and only its alpha is scaled by k, so its
        // colour bytes change even when k is 0.
        p = {q[0], q[1], q[2], q[3] * k / 255};
      } else {
        for (int c = 0; c < 4; ++c) p[c] += (q[c] - p[c]) * k / 255;
      }
      t.SetPixel({x, y}, Pack(p));
    }
  }
}

TEST(DabReference, BlurSharpenAndSmudgeMatchThePerPixelRules) {
  static const int kBlur[9] = {1, 2, 1, 2, 2, 2, 1, 2, 1};
  static const int kSharpen[9] = {0, -2, 0, -2, 18, -2, 0, -2, 0};
  std::mt19937 rng(1516);
  for (int trial = 0; trial < 300; ++trial) {
    const int side = 1 + int(rng() % 30);
    const cPicture dab = RandomPicture(side, 1 + int(rng() % 30), rng);
    const cPicture src = RandomPicture(10 + int(rng() % 40), 10 + int(rng() % 40), rng);
    cPicture t = RandomPicture(48, 40, rng), expected;
    ASSERT_TRUE(expected.CreateCopy(t));
    cCanvas canvas(t);
    canvas.clip = cRect(int(rng() % 6), int(rng() % 6), 48 - int(rng() % 6), 40 - int(rng() % 6));
    // The range reaches past the clip on every side, so some dabs miss it entirely and must change
    // nothing.
    const cPoint at{int(rng() % 70) - 20, int(rng() % 60) - 20};
    const cPoint off{int(rng() % 21) - 10, int(rng() % 21) - 10};
    const int strength = trial % 4 == 0 ? 255 : int(rng() % 256);
    const cPoint delta{int(rng() % 41) - 20, int(rng() % 41) - 20};
    cPoint p = at;
    switch (trial % 3) {
      case 0:
        // delta is passed although RefConvolve has no such input, which checks that it does not
        // affect the result. The same goes for src and off in the smudge, whose reference reads
        // only the target.
        canvas.BlurDab(p, dab, std::uint8_t(strength), src, off, &delta);
        RefConvolve(expected, canvas.clip, at, dab, strength, src, off, kBlur, 1);
        break;
      case 1:
        canvas.SharpenDab(p, dab, std::uint8_t(strength), src, off, &delta);
        RefConvolve(expected, canvas.clip, at, dab, strength, src, off, kSharpen, 10);
        break;
      default:
        canvas.SmudgeDab(p, dab, std::uint8_t(strength), src, off, &delta);
        RefSmudge(expected, canvas.clip, at, dab, strength, delta);
    }
    ASSERT_EQ(All(t), All(expected)) << "trial " << trial;
  }
}

}  // namespace
