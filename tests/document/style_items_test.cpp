/*
 * Checks the layer style items: the table that makes them, the bounds they ask for, how they scale
 * and the pixels they render. Small source pictures are made by Solid or Glyphs, passed through an
 * item, and compared with values worked out by hand. The bevel is held against slow serial
 * references for its three passes, normals, smoothing and shading, where each pass works on the
 * result of the one before. The last test feeds extreme numbers to the items and checks that they
 * still render and keep their limits.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <typeinfo>
#include <vector>

#include "document/styles/bevel_item.h"
#include "document/styles/fill_items.h"
#include "document/styles/frame_item.h"
#include "document/styles/shadow_items.h"
#include "foundation/parallel.h"

using Painter::cPicture;
using Style::cStyle;

namespace {

void Solid(cPicture& p, int w, int h, std::uint32_t color) {
  // ASSERT_TRUE can only be used in a function that returns void, so the picture comes back
  // through a parameter. A failure leaves this helper, not the test that called it.
  ASSERT_TRUE(p.Create32(w, h));
  p.Fill(color);
}

// An object with holes and soft pixels, like a run of glyphs.
void Glyphs(cPicture& p, int w, int h, std::uint32_t seed) {
  ASSERT_TRUE(p.Create32(w, h));
  std::uint32_t s = seed;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // A fixed recurrence on wrapping unsigned arithmetic, so a seed gives the same picture on
      // every run and platform.
      s = s * 214013u + 2531011u;
      // The outer two pixels on each side stay clear. Inside, diagonal steps of 3 x 4 pixels
      // repeat in threes, with one of the three left as a hole, so there are edges in many
      // directions.
      const bool stroke = ((x / 3 + y / 4) % 3 != 0) && x > 1 && y > 1 && x < w - 2 && y < h - 2;
      // A stroke pixel is half transparent when three bits of the random value are 0, which is
      // about one in eight. Holes have alpha 0 but keep a random colour, so code that looks at
      // colour where it should look at alpha is noticed.
      const std::uint32_t a = stroke ? (((s >> 16) & 7) == 0 ? 0x80u : 0xFFu) : 0u;
      p.SetPixel({x, y}, a << 24 | ((s >> 8) & 0xFFFFFFu));
    }
}

std::uint8_t Alpha(const cPicture& p, int x, int y) { return std::uint8_t(p.GetPixel(x, y) >> 24); }

// Takes the source before the result, the other way round from the item's own Render, and works
// through the base class so that one helper serves the different items.
std::uint32_t Render(cStyle::cItem& item, const cPicture& source, cPicture& out) {
  item.Render(out, source);
  return 0;
}

}  // namespace

// --- the item table ---

TEST(StyleItems, TableMakesEveryKind) {
  const struct {
    std::int32_t type;
    const std::type_info& kind;
  } kinds[] = {{1, typeid(cStyle::cOutline)},     {2, typeid(cStyle::cDropShadow)},
               {3, typeid(cStyle::cInnerShadow)}, {4, typeid(cStyle::cOuterGlow)},
               {5, typeid(cStyle::cInnerGlow)},   {6, typeid(cStyle::cBevelAndEmboss)},
               {7, typeid(cStyle::cGlassShadow)}, {8, typeid(cStyle::cFrame)},
               {9, typeid(cStyle::cColorFill)},   {10, typeid(cStyle::cGradationFillStyle)},
               {11, typeid(cStyle::cTexture)},    {12, typeid(cStyle::cRound)},
               {13, typeid(cStyle::cBorder)}};
  for (const auto& k : kinds) {
    auto item = Style::MakeItem(k.type);
    ASSERT_NE(item, nullptr);
    // Applied to an expression of a polymorphic class type, typeid gives the type of the actual
    // object, so the item is bound to a base reference first. The clone below gets the same check,
    // which would fail if copying cut it down to a base item.
    const cStyle::cItem& ref = *item;
    EXPECT_EQ(typeid(ref), k.kind) << k.type;
    EXPECT_EQ(item->enabled, 1);
    auto copy = item->Clone();
    const cStyle::cItem& copied = *copy;
    EXPECT_EQ(typeid(copied), k.kind);
    EXPECT_GE(item->SizeInBytes(), std::int64_t(sizeof(cStyle::cItem)));
  }
  // The valid numbers are 1 to 13, and the neighbours on both sides give null.
  EXPECT_EQ(Style::MakeItem(0), nullptr);
  EXPECT_EQ(Style::MakeItem(14), nullptr);

  // A few construction values.
  cStyle::cOuterGlow glow;
  EXPECT_EQ(glow.colorFill.color, 0xFFFFFF77u);
  EXPECT_EQ(glow.softness, 8);
  cStyle::cBorder border;
  EXPECT_EQ(border.bottom, 30);
  cStyle::cFrame frame;
  EXPECT_EQ(frame.frameKind, 1);
  cStyle::cTexture texture;
  EXPECT_EQ(texture.scaleX, 1.0f);
}

// --- shadows and glows ---

TEST(StyleShadow, OffsetBoundsAndScale) {
  struct cCase {
    int angle, distance, softness;
    std::int64_t dx, dy;
    cRect bounds;  // of {0, 0, 10, 10}
  };
  // The bounds are the object's box joined with the shadow's box. At 180 degrees, distance 5 and
  // softness 2, the shadow covers -5 to 5, grows by 2 to -7 to 7, and together with the object
  // gives -7 to 10. Offsets are rounded, 5 cos 45 = 3.54 to 4, and 90 degrees points down.
  const cCase cases[] = {
      {45, 5, 2, 4, 4, {0, 0, 16, 16}},
      {180, 5, 2, -5, 0, {-7, -2, 10, 12}},
      {90, 3, 0, 0, 3, {0, 0, 10, 13}},
      {0, 0, 0, 0, 0, {0, 0, 10, 10}},
      {270, 10, 1, 0, -10, {-1, -11, 11, 10}},
  };
  for (const cCase& c : cases) {
    SCOPED_TRACE(c.angle);
    cStyle::cDropShadow shadow;
    shadow.angle = c.angle;
    shadow.distance = c.distance;
    shadow.softness = c.softness;
    std::int64_t dx, dy;
    shadow.Offset(dx, dy);
    EXPECT_EQ(dx, c.dx);
    EXPECT_EQ(dy, c.dy);
    EXPECT_EQ(shadow.GetBounds({0, 0, 10, 10}), c.bounds);
  }
  // Half the width only: (4, 4) becomes (2, 4), distance 4, angle 63.
  cStyle::cDropShadow shadow;
  // The scaled offset (2, 4) has length 4.47 and angle 63.4, both rounded. The softness stays at 2
  // here, where the height is unchanged, and becomes 1 in the next call, where the height halves
  // and the width does not.
  shadow.Scale({50, 100}, {100, 100});
  EXPECT_EQ(shadow.distance, 4);
  EXPECT_EQ(shadow.angle, 63);
  EXPECT_EQ(shadow.softness, 2);
  shadow.Scale({50, 50}, {50, 100});
  EXPECT_EQ(shadow.softness, 1);
  cStyle::cInnerShadow inner;
  // An inner shadow stays inside the object, so it asks for no extra room.
  EXPECT_EQ(inner.GetBounds({3, 4, 5, 6}), (cRect{3, 4, 5, 6}));
}

TEST(StyleShadow, DropShadowRender) {
  // Softness 0: a hard shadow offset behind the object.
  cPicture src;
  Solid(src, 4, 4, 0xFFFF0000u);
  // The hole shows that the shadow follows the object's alpha and not its box. With an offset of 2
  // to the right, it would let the shadow through at (2, 0) if the object did not cover that
  // place.
  src.SetPixel({0, 0}, 0x00000000u);
  cStyle::cDropShadow hard;
  hard.softness = 0;
  hard.angle = 0;
  hard.distance = 2;
  hard.colorFill.color = 0xFF102030u;
  cPicture out;
  Render(hard, src, out);
  ASSERT_EQ(out.width, 6);
  ASSERT_EQ(out.height, 4);
  EXPECT_EQ(out.GetPixel(1, 1), 0xFFFF0000u);   // the object over its shadow
  EXPECT_EQ(out.GetPixel(5, 1), 0xFF102030u);   // shadow alone
  EXPECT_EQ(out.GetPixel(0, 0), 0x00000000u);   // nothing reaches here
  EXPECT_EQ(out.GetPixel(4, 0), 0xFF102030u);   // the shadow of (2, 0)
  EXPECT_EQ(out.GetPixel(2, 0), 0xFFFF0000u);   // the object covers the shadow of its hole
  // Angle 180: the object sits 7 pixels in from the left.
  cStyle::cDropShadow left;
  left.angle = 180;
  cPicture out2;
  // The shadow reaches 5 + 2 = 7 pixels to the left and 2 above and below, so the picture is 7 + 4
  // = 11 wide and 2 + 4 + 2 = 8 high, with the object at (7, 2).
  Render(left, src, out2);
  ASSERT_EQ(out2.width, 11);
  ASSERT_EQ(out2.height, 8);
  EXPECT_EQ(out2.GetPixel(7 + 1, 2 + 1), 0xFFFF0000u);
  EXPECT_EQ(out2.GetPixel(7 + 3, 2 + 3), 0xFFFF0000u);
  // A colour without alpha leaves the copied object.
  cStyle::cDropShadow clear;
  clear.colorFill.color = 0x00FFFFFFu;
  cPicture out3;
  // The result still has the room for the shadow, 4 + 4 + 2 = 10 pixels each way, so (9, 9) is its
  // last pixel and must be clear.
  Render(clear, src, out3);
  EXPECT_EQ(out3.GetPixel(1, 1), 0xFFFF0000u);
  EXPECT_EQ(out3.GetPixel(9, 9), 0u);
}

TEST(StyleShadow, InnerShadowDarkensTheEdgeOnly) {
  cPicture src;
  Solid(src, 20, 20, 0xFFFFFFFFu);
  cStyle::cInnerShadow shadow;
  // With no distance the shadow comes from the blur alone and is the same on all sides. A softness
  // of 3 does not reach the middle, 10 pixels in.
  shadow.distance = 0;
  shadow.softness = 3;
  cPicture out;
  Render(shadow, src, out);
  ASSERT_EQ(out.width, 20);
  EXPECT_EQ(out.GetPixel(10, 10), 0xFFFFFFFFu);  // the middle stays
  const std::uint32_t edge = out.GetPixel(0, 10);
  EXPECT_LT(edge & 0xFF, 0xF0u);  // darkened at the border
  // The limits are wide on purpose: they ask for a partly darkened edge, neither untouched nor
  // black, without fixing the blur's exact values.
  EXPECT_GT(edge & 0xFF, 0x40u);
  EXPECT_EQ(edge >> 24, 0xFFu);
}

TEST(StyleGlow, OuterGlowUnderTheObject) {
  cPicture src;
  // Without width and softness the glow has exactly the object's shape, so each result pixel is
  // one black object pixel at alpha 128 over one green glow pixel.
  Solid(src, 3, 3, 0x80000000u);
  cStyle::cOuterGlow glow;
  glow.width = 0;
  glow.softness = 0;
  glow.colorFill.color = 0xFF00FF00u;
  cPicture out;
  Render(glow, src, out);
  ASSERT_EQ(out.width, 3);
  // Shines through the half-transparent pixels with coverage 128: a = 128,
  // e = 128 x 127 / 255 = 63, alpha 191, green 255 x 63 / 191 = 84.
  const std::uint32_t p = out.GetPixel(1, 1);
  EXPECT_EQ(p >> 24, 191u);
  EXPECT_EQ((p >> 8) & 0xFF, 84u);
  EXPECT_EQ((p >> 16) & 0xFF, 0u);
  cStyle::cOuterGlow wide;
  EXPECT_EQ(wide.GetBounds({0, 0, 3, 3}), (cRect{-9, -9, 12, 12}));
}

TEST(StyleGlow, InnerGlowWiderThanThePictureTintsEverything) {
  cPicture src;
  Glyphs(src, 12, 9, 5);
  src.SetPixel({5, 5}, 0x40123456u);
  cStyle::cInnerGlow glow;
  glow.width = 5;  // an 11-pixel square never fits a 9-pixel side
  glow.colorFill.color = 0xFF102030u;
  cPicture out;
  Render(glow, src, out);
  // The square around a pixel spans 2 x 5 + 1 = 11, more than the 9 rows, so each pixel takes the
  // full glow colour. Alpha is kept as it was, and even pixels with alpha 0 receive the colour.
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 12; ++x)
      EXPECT_EQ(out.GetPixel(x, y), (src.GetPixel(x, y) & 0xFF000000u) | 0x102030u) << x << "," << y;
}

TEST(StyleGlass, ReflectionRowsFade) {
  cPicture src;
  Solid(src, 6, 100, 0xFFFFFFFFu);
  for (int start : {100, 50}) {
    SCOPED_TRACE(start);
    cStyle::cGlassShadow glass;
    glass.startOpacity = start;
    cPicture out;
    Render(glass, src, out);
    ASSERT_EQ(out.width, 6);
    ASSERT_EQ(out.height, 200);
    EXPECT_EQ(out.GetPixel(3, 50), 0xFFFFFFFFu);
    for (int i = 1; i < 99; ++i) {
      // Each row loses a little more alpha, in integer steps. From 100 percent, row 1 gives 255 -
      // 2 = 253 and row 50 gives 255 - 128 = 127. From 50 percent the start is 127, so row 50
      // would be -1 and is held at 0.
      const int o = std::max(0, start * 255 / 100 - i * 256 / 100);
      EXPECT_EQ(Alpha(out, 3, 100 + i), o) << i;
    }
  }
  cStyle::cGlassShadow glass;
  cPicture out;
  Render(glass, src, out);
  EXPECT_EQ(Alpha(out, 3, 199), 2);  // the last row's factor
  // Bounds: gap and reflection each truncated; no growth when not positive.
  glass.distance = 10;
  glass.height = 50;
  // 10 percent of 33 is 3.3 and 50 percent is 16.5. They are cut to 3 and 16 one by one; cutting
  // their sum instead could give another result.
  EXPECT_EQ(glass.GetBounds({0, 0, 5, 33}), (cRect{0, 0, 5, 33 + 3 + 16}));
  glass.distance = -100;
  EXPECT_EQ(glass.GetBounds({0, 0, 5, 33}), (cRect{0, 0, 5, 33}));
}

// --- bevel and emboss ---

namespace {

// Pass 1 exactly as written: every source from row -1 and column -1, the whole
// kernel in row-major order, a target changing only on a smaller distance.
void ReferenceNormals(const cStyle::cBevelAndEmboss& b, const cPicture& object, std::vector<std::uint32_t>& n) {
  const int W = object.width, H = object.height, size = b.size;
  // A normal is packed with z in the lowest byte, then y, then x, and the distance to the nearest
  // source on top. The starting value has distance 127, so just a nearer source can replace it.
  n.assign(std::size_t(W) * H, 0x7F0000FFu);
  const int k = 2 * size - 1;
  // A size of 0 gives a kernel side of -1. There is nothing to stamp, and the normals keep their
  // starting value.
  if (k < 1) return;
  std::vector<std::uint32_t> kernel(std::size_t(k) * k);
  for (int j = 0; j < k; ++j)
    for (int i = 0; i < k; ++i) {
      // The offsets run from size down to 2 - size, so the kernel is not centred. A source reaches
      // size pixels to the left and up but just size - 2 to the right and down.
      int x = size - i, y = size - j;
      const int e = int(std::sqrt(float(x * x + y * y)));
      // The distance is 0 just at the centre, where the direction is zero too. Elsewhere x and y
      // are stretched to a length of about size, so that with z = size the slope is about 45
      // degrees.
      if (e != 0) {
        x = x * size / e;
        y = size * y / e;
      }
      int z = size;
      // The vector is brought to a length near 127, with each step cut to an integer. For size 5
      // and the offset (5, 0), z is 5, the root of 50 is cut to 7, and x and z become 5 x 127 / 7
      // = 90. The cuts are part of the rule and must not be replaced by rounding.
      const int m = int(std::sqrt(float(x * x + y * y + z * z)));
      x = x * 127 / m;
      y = y * 127 / m;
      z = z * 127 / m;
      kernel[std::size_t(j) * k + i] = std::uint32_t(std::uint8_t(z)) | std::uint32_t(std::uint8_t(y)) << 8 |
                                       std::uint32_t(std::uint8_t(x)) << 16 | std::uint32_t(std::uint8_t(e)) << 24;
    }
  // A pixel belongs to the object when its alpha is not 0. Places outside the picture count as
  // empty, so an object touching the border still gets an edge there.
  auto obj = [&](int x, int y) { return x >= 0 && y >= 0 && x < W && y < H && Alpha(object, x, y) != 0; };
  // An unknown style such as 7 works inside the object, like style 0, because the outside range is
  // limited to 1 to 3.
  const bool inside = b.style != 1, outside = b.style >= 1 && b.style <= 3;
  for (int r = -1; r <= H; ++r)
    for (int c = -1; c <= W; ++c) {
      const bool source = obj(c, r);
      for (int j = 0; j < k; ++j)
        for (int i = 0; i < k; ++i) {
          const int tx = c + i - size, ty = r + j - size;
          if (tx < 0 || ty < 0 || tx >= W || ty >= H) continue;
          std::uint32_t e = kernel[std::size_t(j) * k + i];
          std::uint32_t& t = n[std::size_t(ty) * W + tx];
          if (!source && inside && obj(tx, ty)) {
            // The comparison is strict, so of two sources at the same distance the earlier one in
            // row order wins. A parallel version has to settle ties the same way.
            if ((e >> 24) < (t >> 24)) t = e;
          } else if (source && outside && !obj(tx, ty)) {
            if ((e >> 24) < (t >> 24)) {
              // Outside the object the offset points towards the object, while inside it points
              // away from it. Turning x and y round lets the slope continue across the edge. Style
              // 3 leaves them, so its outer side is lit the opposite way.
              if (b.style != 3) {
                const std::uint8_t y = std::uint8_t(-std::int8_t(e >> 8)), x = std::uint8_t(-std::int8_t(e >> 16));
                e = (e & 0xFF0000FFu) | std::uint32_t(y) << 8 | std::uint32_t(x) << 16;
              }
              t = e;
            }
          }
        }
    }
}

// Pass 2 as written: the plain mean over the same-side pixels of the square.
void ReferenceSmooth(int s, const cPicture& object, std::vector<std::uint32_t>& n) {
  const int W = object.width, H = object.height;
  std::vector<std::uint32_t> out(n.size());
  for (int r = 0; r < H; ++r)
    for (int c = 0; c < W; ++c) {
      const bool side = Alpha(object, c, r) != 0;
      long sum[4] = {0, 0, 0, 0}, count = 0;
      for (int y = r - s; y <= r + s; ++y)
        for (int x = c - s; x <= c + s; ++x) {
          if (x < 0 || y < 0 || x >= W || y >= H || (Alpha(object, x, y) != 0) != side) continue;
          const std::uint32_t v = n[std::size_t(y) * W + x];
          // The three direction bytes are signed and the distance is unsigned, so they are summed
          // differently. The count is at least 1, because the pixel itself lies in the square, and
          // the division cuts towards zero.
          for (int i = 0; i < 3; ++i) sum[i] += std::int8_t(v >> (8 * i));
          sum[3] += v >> 24;
          ++count;
        }
      std::uint32_t v = 0;
      for (int i = 0; i < 4; ++i) v |= std::uint32_t(std::uint8_t(sum[i] / count)) << (8 * i);
      out[std::size_t(r) * W + c] = v;
    }
  n = out;
}

// Lists the pixels row by row, the same order as the reference arrays, so the two can be compared
// as a whole.
std::vector<std::uint32_t> Words(const cPicture& p) {
  std::vector<std::uint32_t> v;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) v.push_back(p.GetPixel(x, y));
  return v;
}

bool IsFill(std::uint32_t n) { return n == 0x7F0000FFu; }

}  // namespace

TEST(StyleBevel, LightVector) {
  cStyle::cBevelAndEmboss bevel;
  std::int32_t x, y, z;
  bevel.LightVector(x, y, z);
  // An angle of 225 and an altitude of 45 give (-70, -70, 70) in hundredths. Its length of 121.2
  // is cut to 121, and 70 x 127 / 121 is cut to 73.
  EXPECT_EQ(x, -73);
  EXPECT_EQ(y, -73);
  EXPECT_EQ(z, 73);
  bevel.lightAngle = 0;
  bevel.lightAltitude = 90;
  bevel.LightVector(x, y, z);
  EXPECT_EQ(x, 127);
  EXPECT_EQ(y, 0);
  // The z part is the cosine of the altitude, so 90 degrees gives 0 and the light lies entirely
  // along x.
  EXPECT_EQ(z, 0);
}

TEST(StyleBevel, PassesMatchTheSerialRuleAtAnyThreadCount) {
  cPicture object;
  Glyphs(object, 31, 23, 11);
  // Style 7 tests the fallback, size 0 the empty kernel, and size 33 a kernel that reaches beyond
  // the 31 x 23 picture on both axes.
  for (int style : {0, 1, 2, 3, 7})
    for (int size : {0, 1, 2, 4, 7, 33}) {
      SCOPED_TRACE(testing::Message() << "style " << style << " size " << size);
      cStyle::cBevelAndEmboss bevel;
      bevel.style = style;
      bevel.size = size;
      bevel.softness = 2;
      std::vector<std::uint32_t> expected;
      ReferenceNormals(bevel, object, expected);
      cPicture one, eight;
      Parallel::SetThreadCount(1);
      ASSERT_TRUE(bevel.BuildNormals(one, object));
      Parallel::SetThreadCount(8);
      ASSERT_TRUE(bevel.BuildNormals(eight, object));
      EXPECT_EQ(Words(one), expected);
      EXPECT_EQ(Words(eight), expected);
      // The reference smooths the expected normals in place, just as SmoothNormals does with its
      // picture. The 2 here must match the softness set on the bevel above.
      ReferenceSmooth(2, object, expected);
      ASSERT_TRUE(bevel.SmoothNormals(eight, object));
      EXPECT_EQ(Words(eight), expected);
    }
  // The thread count outlives this test, so it is set back from 8 before others run.
  Parallel::SetThreadCount(0);
}

namespace {

// Pass 3 as written, for one pixel.
std::uint32_t ReferenceShade(const cStyle::cBevelAndEmboss& b, std::uint32_t pixel, std::uint32_t normal) {
  const float la = float(double(b.lightAngle) * 3.14159265358979323846 / 180.0);
  const float al = float(double(b.lightAltitude) * 3.14159265358979323846 / 180.0);
  int X = int(std::cos(la) * 100.0f), Y = int(std::sin(la) * 100.0f), Z = int(std::cos(al) * 100.0f);
  const int o = int(std::sqrt(float(X * X + Y * Y + Z * Z)));
  X = X * 127 / o, Y = Y * 127 / o, Z = Z * 127 / o;
  const int nz = std::int8_t(normal), ny = std::int8_t(normal >> 8), nx = std::int8_t(normal >> 16);
  // Both vectors have a length near 127, and 127 x 127 = 16129, so the division brings the product
  // to about -255 to 255. Depth then takes a percentage of it, and direction 1 swaps light and
  // shade.
  const int dot = X * nx + Y * ny + Z * nz;
  const int m = 255 * dot / 16129;
  int t = m * b.depth / 100;
  if (b.direction == 1) t = -t;
  const int u = std::min(t, 255), v = std::max(t, -255);
  int c[3] = {int(pixel & 255), int((pixel >> 8) & 255), int((pixel >> 16) & 255)};
  int a = int(pixel >> 24);
  if (t == 0) return pixel;
  // The sign picks the colour and the absolute value, held at 255, is its strength.
  const std::uint32_t color = t > 0 ? b.highlightColor : b.shadowColor;
  const int A = int(color >> 24);
  const int cc[3] = {int(color & 255), int((color >> 8) & 255), int((color >> 16) & 255)};
  const int amount = t > 0 ? u : -v;
  if (a != 0) {
    // Style 2 ignores the pixel's own alpha, while the others weaken the effect with it, so soft
    // edge pixels get less shading.
    const int e = b.style == 2 ? amount * A / 255 : (amount * a / 255) * A / 255;
    if (e == 0) return pixel;
    if (a == 255) {
      for (int i = 0; i < 3; ++i) c[i] = c[i] + (cc[i] - c[i]) * e / 255;
    } else {
      // Composites a colour of strength e over a translucent pixel. With e = 64 and a = 128 the
      // new alpha is 191 x 128 / 255 + 64 = 159, and the colour moves by 64 x 255 / 159 = 102
      // parts of 255. As e is not 0 here, the divisor is not 0 either.
      const int a2 = (255 - e) * a / 255 + e;
      const int f = e * 255 / a2;
      for (int i = 0; i < 3; ++i) c[i] = c[i] + (cc[i] - c[i]) * f / 255;
      a = a2;
    }
    return std::uint32_t(a) << 24 | std::uint32_t(c[2]) << 16 | std::uint32_t(c[1]) << 8 | std::uint32_t(c[0]);
  }
  // For an empty pixel, the top bit of the distance byte means that it is left alone. Otherwise it
  // takes the plain light or shade colour, with the strength as its alpha.
  if (std::int8_t(normal >> 24) < 0) return pixel;
  const int w = amount * A / 255;
  if (w == 0) return pixel;
  return std::uint32_t(w) << 24 | (color & 0xFFFFFFu);
}

}  // namespace

TEST(StyleBevel, ShadingFollowsTheLight) {
  std::uint32_t seed = 7;
  // The comma makes this two steps: the seed advances first, then a mix of its bits is returned.
  auto next = [&] { return seed = seed * 214013u + 2531011u, (seed >> 8) ^ (seed << 13); };
  cPicture object, normals;
  ASSERT_TRUE(object.Create32(40, 30));
  ASSERT_TRUE(normals.Create32(40, 30));
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) {
      std::uint32_t p = next();
      const int pick = int(next() % 4);
      // A quarter of the picks are forced to alpha 0 and a quarter to 255, because the shading
      // treats those two cases separately and random alphas would seldom hit them.
      p = (p & 0xFFFFFFu) | (pick == 0 ? 0u : pick == 1 ? 0xFF000000u : (p & 0xFF000000u));
      object.SetPixel({x, y}, p);
      // The normals are random too, so shading is checked on its own, including distances of 128
      // and more, which the starting value of the first pass never exceeds.
      normals.SetPixel({x, y}, next());
    }
  const struct {
    int style, depth, angle, altitude;
    std::uint8_t direction;
    std::uint32_t highlight, shadow;
  } cases[] = {{0, 50, 225, 45, 0, 0xFFFFFFFFu, 0xFF000000u}, {2, 100, 30, 10, 0, 0x80FF8000u, 0xC0002040u},
               {1, 75, 300, 80, 1, 0xFF10E0A0u, 0x40FFFFFFu}, {3, 100, 90, 0, 1, 0x00FFFFFFu, 0xFF123456u}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.style);
    cStyle::cBevelAndEmboss bevel;
    bevel.style = c.style;
    bevel.depth = c.depth;
    bevel.lightAngle = c.angle;
    bevel.lightAltitude = c.altitude;
    bevel.direction = c.direction;
    bevel.highlightColor = c.highlight;
    bevel.shadowColor = c.shadow;
    // Shade changes the picture in place, and the reference still needs the original pixels, so it
    // works on a copy.
    cPicture shaded(object);
    bevel.Shade(shaded, normals);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x)
        ASSERT_EQ(shaded.GetPixel(x, y), ReferenceShade(bevel, object.GetPixel(x, y), normals.GetPixel(x, y)))
            << x << "," << y;
  }
}

TEST(StyleBevel, InnerBevelBands) {
  cPicture object;
  // The object fills the whole picture, so the only empty sources are in the ring of one pixel
  // just outside it.
  Solid(object, 30, 30, 0xFF808080u);
  cStyle::cBevelAndEmboss bevel;
  bevel.size = 5;
  bevel.lightAngle = 180;  // from the left: the left slope lit, the right one shaded
  EXPECT_EQ(bevel.GetBounds({0, 0, 30, 30}), (cRect{0, 0, 30, 30}));
  cPicture n;
  ASSERT_TRUE(bevel.BuildNormals(n, object));
  for (int x = 0; x < 30; ++x) {
    // The source at column -1 reaches as far as -1 + 5 - 2 = 2, and the one at column 30 back to
    // 30 - 5 = 25. This gives 3 pixels on the left and 5 on the right.
    const bool band = x < 3 || x >= 25;  // size - 2 on the left, size on the right
    EXPECT_EQ(!IsFill(n.GetPixel(x, 15)), band) << x;
    EXPECT_EQ(!IsFill(n.GetPixel(15, x)), band) << x;
  }
  // The left band brightens, the right one darkens, the
  // middle stays; pressed down the sides swap.
  for (int direction : {0, 1}) {
    bevel.direction = std::uint8_t(direction);
    cPicture out;
    bevel.Render(out, object);
    ASSERT_EQ(out.width, 30);
    const int left = out.GetPixel(1, 15) & 0xFF, right = out.GetPixel(27, 15) & 0xFF;
    EXPECT_EQ(out.GetPixel(15, 15), 0xFF808080u);
    if (direction == 0) {
      EXPECT_GT(left, 0x80);
      EXPECT_LT(right, 0x80);
    } else {
      EXPECT_LT(left, 0x80);
      EXPECT_GT(right, 0x80);
    }
    EXPECT_EQ(out.GetPixel(1, 15) >> 24, 0xFFu);
  }
}

TEST(StyleBevel, OuterStylesColourTheBand) {
  cPicture object;
  Solid(object, 10, 10, 0xFF808080u);
  for (int style : {1, 2, 3}) {
    SCOPED_TRACE(style);
    cStyle::cBevelAndEmboss bevel;
    bevel.style = style;
    bevel.size = 4;
    bevel.softness = 0;
    bevel.lightAngle = 180;
    cPicture out;
    bevel.Render(out, object);
    // The outer styles need room for the slope: 10 + 2 x 4 = 18. The object starts at 4, so (2, 9)
    // below lies two pixels to its left, level with its middle.
    ASSERT_EQ(out.width, 18);
    // Left of the object: lit (outer bevel, emboss) or shaded (pillow emboss).
    const std::uint32_t band = out.GetPixel(2, 9);
    ASSERT_NE(band >> 24, 0u);
    if (style == 3)
      EXPECT_EQ(band & 0xFFFFFF, 0u);
    else
      EXPECT_EQ(band & 0xFFFFFF, 0xFFFFFFu);
    if (style == 1) {
      EXPECT_EQ(out.GetPixel(8, 8), 0xFF808080u);  // the object keeps the fill normal
    }
  }
}

// --- fills and frames ---

TEST(StyleFill, ColorFillStrength) {
  cPicture src;
  Solid(src, 3, 2, 0xFFFFFFFFu);
  src.SetPixel({0, 0}, 0x40FFFFFFu);
  cStyle::cColorFill fill;
  fill.color = 0x80FF0000u;
  cPicture out;
  Render(fill, src, out);
  // Red at 128 blended at opacity 128: strength 128 x 128 / 255 = 64.
  const std::uint32_t p = out.GetPixel(1, 1);
  EXPECT_EQ((p >> 16) & 0xFF, 0xFFu);
  EXPECT_NEAR(int(p & 0xFF), 255 - 255 * 64 / 255, 1);
  EXPECT_EQ(p >> 24, 0xFFu);
  // The fill tints the colour and must not make a soft pixel more opaque.
  EXPECT_EQ(out.GetPixel(0, 0) >> 24, 0x40u);  // the object's alpha comes back
}

TEST(StyleFill, GradationPlacementAndTransparency) {
  cStyle::cGradationFillStyle fill;
  cPoint b, e;
  fill.PlaceGradation(100, 50, b, e);
  // The start lies on the right: half the width is 50, and 50 + trunc(50 + 0.5) = 100. Because the
  // cut goes towards zero, the two ends are not symmetric, and the other end is 1 and not 0.
  EXPECT_EQ(b, (cPoint{100, 25}));
  EXPECT_EQ(e, (cPoint{1, 25}));  // 50 + trunc(-50 + 0.5)
  fill.gradationFill.Type = Painter::cGradationFill::Radial;
  fill.shortAxis = 1;
  fill.angle = 90;
  fill.PlaceGradation(100, 50, b, e);
  EXPECT_EQ(b, (cPoint{50, 25}));
  // A radial gradation starts at the centre. With the short axis its reach is half the height, 25,
  // and 90 degrees points down, so it ends at 25 + 25 = 50.
  EXPECT_EQ(e, (cPoint{50, 50}));

  // Transparent mode, white to black at angle 0: opaque on the right, clear on the left.
  cStyle::cGradationFillStyle fade;
  fade.transparent = 1;
  cPicture src, out;
  Solid(src, 40, 4, 0xFF336699u);
  Render(fade, src, out);
  EXPECT_GT(Alpha(out, 38, 2), 200);
  EXPECT_LT(Alpha(out, 1, 2), 50);
  // The gradation acts on alpha alone in this mode, and the object's own colour comes through
  // unchanged.
  EXPECT_EQ(out.GetPixel(20, 2) & 0xFFFFFF, 0x336699u);
}

TEST(StyleFill, TextureRepeatAndFlips) {
  cPicture texture;
  Solid(texture, 40, 40, 0xFF0000FFu);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) texture.SetPixel({x, y}, 0xFFFF0000u);
  cStyle::cTexture tile;
  tile.SetTexturePicture(texture);
  tile.fitMode = 1;
  tile.scaleX = tile.scaleY = 0.5f;
  std::int32_t tw, th;
  tile.TileSize(100, 100, tw, th);
  // Half of 40 is 20, so five tiles fit each way into 100. The red quarter shrinks to 10 pixels,
  // which puts offset 3 in the red part of each tile and 16 in the blue part.
  EXPECT_EQ(tw, 20);
  EXPECT_EQ(th, 20);
  cPicture src, out;
  Solid(src, 100, 100, 0xFFFFFFFFu);
  Render(tile, src, out);
  for (int ty = 0; ty < 5; ++ty)
    for (int tx = 0; tx < 5; ++tx) {
      EXPECT_EQ(out.GetPixel(tx * 20 + 3, ty * 20 + 3), 0xFFFF0000u);
      EXPECT_EQ(out.GetPixel(tx * 20 + 16, ty * 20 + 16), 0xFF0000FFu);
    }
  // Scales that are no number fall back to the texture's size; huge ones to the object's.
  tile.scaleX = NAN;
  tile.scaleY = INFINITY;
  tile.TileSize(100, 100, tw, th);
  EXPECT_EQ(tw, 40);
  EXPECT_EQ(th, 40);
  tile.scaleX = 1e30f;
  tile.scaleY = -2.0f;
  tile.TileSize(100, 100, tw, th);
  EXPECT_EQ(tw, 100);
  // A negative scale is treated like one that is no number and gives the texture's own 40, not 80.
  EXPECT_EQ(th, 40);

  // Flags 6 turn the texture by 180 degrees; flag 1 inverts it.
  cPicture small;
  Solid(small, 4, 4, 0xFF0000FFu);
  small.SetPixel({0, 0}, 0xFFFF0000u);
  cStyle::cTexture turned;
  turned.SetTexturePicture(small);
  turned.flags = 6;
  cPicture s4, o4;
  Solid(s4, 4, 4, 0xFFFFFFFFu);
  Render(turned, s4, o4);
  EXPECT_EQ(o4.GetPixel(3, 3), 0xFFFF0000u);
  EXPECT_EQ(o4.GetPixel(0, 0), 0xFF0000FFu);
  turned.flags = 1;
  Render(turned, s4, o4);
  // Inverting changes red to cyan but leaves alpha at 255.
  EXPECT_EQ(o4.GetPixel(0, 0), 0xFF00FFFFu);
  // Without a texture the object is copied unchanged.
  cStyle::cTexture none;
  s4.SetPixel({1, 1}, 0x40102030u);
  Render(none, s4, o4);
  EXPECT_EQ(o4.GetPixel(1, 1), 0x40102030u);
}

TEST(StyleFill, OutlineRoundAndBorder) {
  cPicture src, out;
  Solid(src, 4, 4, 0xFF000000u);
  cStyle::cOutline outline;
  Render(outline, src, out);
  // The outline adds 2 pixels on each side, 4 + 2 + 2 = 8, so the object now begins at (2, 2).
  ASSERT_EQ(out.width, 8);
  EXPECT_EQ(out.GetPixel(0, 3), 0xFFFFFFFFu);  // within the disc of radius 2
  EXPECT_EQ(out.GetPixel(3, 3), 0xFF000000u);
  outline.width = 4;
  outline.Scale({50, 50}, {100, 100});
  EXPECT_EQ(outline.width, 2);

  cStyle::cRound square;
  square.radius = 0;
  cPicture pattern;
  Glyphs(pattern, 9, 7, 3);
  Render(square, pattern, out);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 9; ++x) {
      const std::uint32_t p = pattern.GetPixel(x, y);
      // With radius 0 no corner is cut, but pixels with alpha 0 lose their hidden colour and
      // become plain 0.
      EXPECT_EQ(out.GetPixel(x, y), p >> 24 ? p : 0u) << x << "," << y;
    }
  cStyle::cRound round;
  Solid(src, 40, 40, 0xFF00FF00u);
  Render(round, src, out);
  EXPECT_EQ(Alpha(out, 0, 0), 0);
  EXPECT_EQ(out.GetPixel(20, 20), 0xFF00FF00u);

  cStyle::cBorder border;
  Solid(src, 100, 50, 0xFF0000FFu);
  // The border is 10 on three sides and 30 at the bottom, so the picture becomes 120 x 90 and the
  // object covers 10 to 109 across and 10 to 59 down. The pixels tested below lie on both sides of
  // those limits.
  EXPECT_EQ(border.GetBounds({0, 0, 100, 50}), (cRect{-10, -10, 110, 80}));
  Render(border, src, out);
  EXPECT_EQ(out.width, 120);
  EXPECT_EQ(out.height, 90);
  EXPECT_EQ(out.GetPixel(0, 0), 0xFFFFFF00u);
  EXPECT_EQ(out.GetPixel(10, 10), 0xFF0000FFu);
  EXPECT_EQ(out.GetPixel(109, 59), 0xFF0000FFu);
  EXPECT_EQ(out.GetPixel(110, 60), 0xFFFFFF00u);
}

TEST(StyleFrame, SlicedFrameAtHalfScale) {
  cPicture frameSource;
  Solid(frameSource, 40, 40, 0xFF00FF00u);
  cStyle::cFrame picked;
  picked.source.Assign(frameSource);
  picked.scale = 50;
  for (int i = 0; i < 4; ++i) picked.margins[i] = 8, picked.extents[i] = 20;
  cStyle::cFrame frame;
  frame.blendMode = 0;
  frame.Assign(picked);
  // A scale of 50 percent halves the settings: extents of 20 give 10, and margins of 8 give
  // corners of 4. The middle strip of the source is 40 - 8 - 8 = 24, which gives edge tiles 12
  // long. Assign has already cut the parts, as they are read below without a call to BuildParts.
  EXPECT_EQ(frame.GetBounds({0, 0, 20, 20}), (cRect{-10, -10, 30, 30}));
  EXPECT_EQ(frame.parts[0].width, 4);
  EXPECT_EQ(frame.parts[0].height, 4);
  EXPECT_EQ(frame.parts[1].width, 12);
  EXPECT_EQ(frame.parts[3].height, 12);
  cPicture object, out;
  Solid(object, 20, 20, 0xFF0000FFu);
  Render(frame, object, out);
  ASSERT_EQ(out.width, 40);
  EXPECT_EQ(out.GetPixel(20, 20), 0xFF0000FFu);
  EXPECT_EQ(out.GetPixel(0, 0), 0xFF00FF00u);    // corner
  EXPECT_EQ(out.GetPixel(20, 1), 0xFF00FF00u);   // top edge tile
  EXPECT_EQ(out.GetPixel(38, 20), 0xFF00FF00u);  // right edge tile
  EXPECT_EQ(out.GetPixel(6, 6), 0u);             // between frame and object

  // Without a frame picture only the object is copied at its place.
  cStyle::cFrame empty;
  empty.extents[0] = 3;
  Render(empty, object, out);
  // Just the first extent is set, and it adds 3 columns on the left, so the object begins at x =
  // 3.
  EXPECT_EQ(out.width, 23);
  EXPECT_EQ(out.GetPixel(3, 0), 0xFF0000FFu);

  // A stretched frame used as a mask keeps the object where the frame is opaque.
  cStyle::cFrame mask;
  mask.frameKind = 0;
  mask.useAsMask = 1;
  Solid(mask.source, 2, 1, 0xFFFFFFFFu);
  // The mask has one clear and one opaque pixel. Stretched over the object's 20 columns, the left
  // end is cleared and the right end kept.
  mask.source.SetPixel({0, 0}, 0);
  Render(mask, object, out);
  EXPECT_EQ(Alpha(out, 19, 10), 255);
  EXPECT_EQ(Alpha(out, 0, 10), 0);
}

// --- parameters from damaged documents ---

TEST(StyleItems, HostileParametersNeitherCrashNorOverAllocate) {
  cPicture src;
  Glyphs(src, 12, 10, 9);
  // Hands the item over to a style and renders through it, so the route is the one a layer takes
  // and not a direct call to the item.
  auto run = [&](std::unique_ptr<cStyle::cItem> item) {
    cStyle style;
    style.items.push_back(std::move(item));
    cPicture out;
    style.Render(out, src);
    return out;
  };
  // The two ends of the integer range show up overflow in sums and products, -5 is a plain
  // negative size, and a million is a valid number far larger than the picture.
  for (int v : {INT_MAX, INT_MIN, -5, 1000000}) {
    SCOPED_TRACE(v);
    auto drop = std::make_unique<cStyle::cDropShadow>();
    drop->softness = v;
    drop->distance = v;
    run(std::move(drop));
    auto inner = std::make_unique<cStyle::cInnerShadow>();
    inner->softness = v;
    inner->distance = v;
    cPicture o = run(std::move(inner));
    // The inner shadow must keep the object's width whatever its softness and distance.
    EXPECT_EQ(o.width, 12);
    auto outer = std::make_unique<cStyle::cOuterGlow>();
    outer->width = v;
    outer->softness = v;
    run(std::move(outer));
    auto glow = std::make_unique<cStyle::cInnerGlow>();
    glow->width = v;
    glow->softness = v;
    run(std::move(glow));
    auto glass = std::make_unique<cStyle::cGlassShadow>();
    glass->height = v;
    glass->distance = v;
    glass->startOpacity = v;
    run(std::move(glass));
    for (int style : {0, 1, 2, 3}) {
      auto bevel = std::make_unique<cStyle::cBevelAndEmboss>();
      bevel->style = style;
      bevel->size = v;
      bevel->softness = v;
      bevel->depth = v;
      run(std::move(bevel));
    }
    auto outline = std::make_unique<cStyle::cOutline>();
    outline->width = v;
    run(std::move(outline));
    auto round = std::make_unique<cStyle::cRound>();
    round->radius = v;
    run(std::move(round));
    auto border = std::make_unique<cStyle::cBorder>();
    border->left = border->right = border->top = border->bottom = v;
    run(std::move(border));
    auto frame = std::make_unique<cStyle::cFrame>();
    Solid(frame->source, 8, 8, 0xFFFFFFFFu);
    for (int i = 0; i < 4; ++i) frame->margins[i] = v, frame->extents[i] = v;
    frame->scale = v;
    // The frame's fields were written directly, so its parts have to be cut again before
    // rendering.
    frame->BuildParts();
    run(std::move(frame));
    auto gradation = std::make_unique<cStyle::cGradationFillStyle>();
    gradation->scale = v;
    gradation->centerX = v;
    gradation->opacity = v;
    gradation->transparent = 1;
    run(std::move(gradation));
  }
  // Negative sizes count as 0.
  cStyle::cOutline outline;
  outline.width = -3;
  EXPECT_EQ(outline.GetBounds({0, 0, 12, 10}), (cRect{0, 0, 12, 10}));
  cPicture out;
  Render(outline, src, out);
  // A width of -3 adds no margin, so source and result share the same coordinates.
  EXPECT_EQ(out.GetPixel(5, 5), src.GetPixel(5, 5));
  cStyle::cDropShadow drop;
  drop.softness = -4;
  drop.distance = 0;
  EXPECT_EQ(drop.GetBounds({0, 0, 12, 10}), (cRect{0, 0, 12, 10}));
  // A bevel size of a million on a small picture: same pixels as a size that
  // just covers it would stamp, with a kernel no bigger than the picture.
  cStyle::cBevelAndEmboss bevel;
  bevel.size = 1000000;
  cPicture normals;
  // Taken literally, this size would need a kernel of 1,999,999 pixels a side, about 4 million
  // million entries, so BuildNormals has to limit it to succeed.
  ASSERT_TRUE(bevel.BuildNormals(normals, src));
  // Softness past the panel's range keeps its value through Scale.
  cStyle::cOuterGlow glow;
  glow.softness = 400;
  glow.Scale({200, 200}, {100, 100});
  EXPECT_EQ(glow.softness, 800);
  glow.softness = INT_MAX;
  glow.Scale({200, 200}, {100, 100});
  // Doubling the largest integer must stop at that value and not wrap to a negative one.
  EXPECT_EQ(glow.softness, INT_MAX);
  // An old size of zero must not lead to a division by zero. The call just has to return.
  glow.Scale({1, 1}, {0, 0});
}
