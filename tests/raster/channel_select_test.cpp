#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "raster/channel.h"
#include "raster/picture.h"

using Painter::cChannel;
using Painter::cPicture;
using Painter::Color;

namespace {

// A picture drawn from text rows: each character picks a colour from the map.
cPicture FromRows(const std::vector<std::string>& rows, const std::string& keys, const std::vector<Color>& colors) {
  cPicture p;
  EXPECT_TRUE(p.Create32(static_cast<int>(rows[0].size()), static_cast<int>(rows.size())));
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) Painter::StorePixel(p.PixelAt(x, y), colors[keys.find(rows[y][x])]);
  return p;
}

std::string Rows(const cChannel& c) {
  std::string s;
  for (int y = 0; y < c.height; ++y) {
    for (int x = 0; x < c.width; ++x) s += c.At(x, y) == 0 ? '.' : c.At(x, y) == 255 ? '#' : '+';
    s += '\n';
  }
  return s;
}

const Color kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kRed1 = 0xFFFE0000, kClear = 0x00000000;

TEST(FloodSelect, ToleranceZeroSelectsExactlyTheFourConnectedEqualPixels) {
  cPicture p = FromRows({"rrbr.",
                         "rbrrr",
                         "rrbbr",
                         "brr1r"},
                        "rb.1", {kRed, kBlue, kClear, kRed1});
  cChannel c;
  ASSERT_TRUE(c.CreateFilled(5, 4, 0));
  c.FloodSelect({0, 0}, p, {0, 0}, 0);
  // (1, 0) and (2, 1) touch only diagonally.
  EXPECT_EQ(Rows(c), "##...\n#....\n##...\n.##..\n");
  ASSERT_TRUE(c.CreateFilled(5, 4, 0));
  c.FloodSelect({0, 0}, p, {3, 0}, 0);
  EXPECT_EQ(Rows(c), "...#.\n..###\n....#\n....#\n");
  // Tolerance 1 takes the nearly-red pixel too (sum of differences 1), and
  // through it both parts.
  ASSERT_TRUE(c.CreateFilled(5, 4, 0));
  c.FloodSelect({0, 0}, p, {3, 0}, 1);
  EXPECT_EQ(Rows(c), "##.#.\n#.###\n##..#\n.####\n");
}

TEST(FloodSelect, SelectedPixelsBoundTheFillButDoNotHideWhatLiesBeyondThem) {
  cPicture p = FromRows({"rrrrrrr", "rrrrrrr", "rrrrrrr"}, "r", {kRed});
  cChannel c;
  ASSERT_TRUE(c.CreateFilled(7, 3, 0));
  c.At(3, 0) = 9;   // a selected byte in the row above the seed's run
  c.At(0, 2) = 9;
  c.At(1, 2) = 9;
  c.FloodSelect({0, 0}, p, {5, 1}, 0);
  EXPECT_EQ(c.At(3, 0), 9);
  EXPECT_EQ(c.At(0, 2), 9);
  EXPECT_EQ(Rows(c), "###+###\n#######\n++#####\n");
  // A seed on an already selected byte selects nothing.
  ASSERT_TRUE(c.CreateFilled(7, 3, 0));
  c.At(2, 1) = 1;
  c.FloodSelect({0, 0}, p, {2, 1}, 0);
  EXPECT_EQ(Rows(c), ".......\n..+....\n.......\n");
}

TEST(FloodSelect, SeedOutsideThePictureSelectsTheTransparentSurroundings) {
  cPicture p = FromRows({"bb", "bb"}, "b", {kBlue});
  cChannel c;
  ASSERT_TRUE(c.CreateFilled(6, 4, 0));
  c.FloodSelect({2, 1}, p, {0, 0}, 0);
  EXPECT_EQ(Rows(c), "######\n##..##\n##..##\n######\n");
  // Seeds outside the channel do nothing.
  ASSERT_TRUE(c.CreateFilled(6, 4, 0));
  c.FloodSelect({2, 1}, p, {-1, 0}, 1020);
  c.FloodSelect({2, 1}, p, {6, 0}, 1020);
  EXPECT_TRUE(c.IsEmpty());
}

// Regions whose scan keeps more seeds pending than the picture is wide: a comb
// with teeth up and down from a spine (the spine's run alone queues width + 1
// seeds) and a field with a lattice of single-pixel holes, both seeded in the
// middle; and a serpentine path the fill has to travel end to end.
std::vector<std::vector<std::string>> ManySeedRegions(int w, int h) {
  std::vector<std::string> comb(h, std::string(w, 'b'));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (x % 2 == 0 || y == h / 2) comb[y][x] = 'r';
  std::vector<std::string> lattice(h, std::string(w, 'r'));
  for (int y = 1; y < h; y += 2)
    for (int x = 1; x < w; x += 2) lattice[y][x] = 'b';
  std::vector<std::string> snake(h, std::string(w, 'b'));
  for (int y = 0; y < h; y += 2) snake[y] = std::string(w, 'r');
  for (int y = 1; y < h; y += 2) snake[y][(y / 2) % 2 ? 0 : w - 1] = 'r';
  return {comb, lattice, snake};
}

TEST(FloodSelect, FillsRegionsWhosePendingSeedsExceedTheWidth) {
  const int w = 41, h = 401;
  for (const auto& rows : ManySeedRegions(w, h)) {
    cPicture p = FromRows(rows, "rb", {kRed, kBlue});
    cChannel c;
    ASSERT_TRUE(c.CreateFilled(w, h, 0));
    c.FloodSelect({0, 0}, p, {w / 2, h / 2}, 0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) ASSERT_EQ(c.At(x, y), rows[y][x] == 'r' ? 255 : 0) << x << "," << y;
  }
}

TEST(FloodSelectByAlpha, TransparentSeedTakesTheHoleAndOpaqueSeedTakesAlpha) {
  cPicture p;
  ASSERT_TRUE(p.Create32(5, 3));
  const Color px[3][5] = {{0x80FF0000, 0x40FF0000, 0x00000000, 0xFF00FF00, 0x10000000},
                          {0xFF000000, 0x00123456, 0x00000000, 0x00000000, 0x20FFFFFF},
                          {0x00000000, 0x00000000, 0xFF0000FF, 0x00000000, 0x30000000}};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) Painter::StorePixel(p.PixelAt(x, y), px[y][x]);
  cChannel c;
  ASSERT_TRUE(c.CreateFilled(5, 3, 0));
  c.FloodSelectByAlpha({0, 0}, p, {2, 0});
  // Transparent pixels 4-connected to (2, 0), whatever their colour bytes.
  EXPECT_EQ(Rows(c), "..#..\n.###.\n##.#.\n");
  ASSERT_TRUE(c.CreateFilled(5, 3, 0));
  c.FloodSelectByAlpha({0, 0}, p, {0, 0});
  EXPECT_EQ(c.At(0, 0), 0x80);
  EXPECT_EQ(c.At(1, 0), 0x40);
  EXPECT_EQ(c.At(0, 1), 0xFF);
  EXPECT_EQ(c.At(3, 0), 0);  // opaque, but not connected
  ASSERT_TRUE(c.CreateFilled(5, 3, 0));
  c.FloodSelectByAlpha({0, 0}, p, {4, 2});
  EXPECT_EQ(c.At(4, 0), 0x10);
  EXPECT_EQ(c.At(4, 1), 0x20);
  EXPECT_EQ(c.At(4, 2), 0x30);
  EXPECT_EQ(c.At(3, 0), 0xFF);
}

// The rectangle a flood gives is the one around the bytes it wrote, found here by reading
// every byte; floods over random pictures of a few colours (some clear), from every kind
// of seed, and a seed off the channel, which writes nothing.
TEST(FloodSelect, GivesTheRectangleAroundWhatItWrote) {
  auto written = [](const cChannel& c) {
    cRect r(c.width, c.height, 0, 0);
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x)
        if (c.At(x, y) != 0) r = cRect(std::min(r.left, x), std::min(r.top, y), std::max(r.right, x + 1),
                                       std::max(r.bottom, y + 1));
    return r.left < r.right ? r : cRect(0, 0, 0, 0);
  };
  auto same = [](const cRect& a, const cRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
  };
  std::mt19937 random(11);
  const Color colors[] = {kRed, kBlue, kRed1, kClear, 0x80FF0000};
  for (int round = 0; round < 60; ++round) {
    const int w = 1 + int(random() % 37), h = 1 + int(random() % 23);
    cPicture p;
    ASSERT_TRUE(p.Create32(w, h));
    // Two colours in most rounds, so fills reach across; all five in some.
    const int kinds = round % 4 == 0 ? 5 : 2;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) Painter::StorePixel(p.PixelAt(x, y), colors[(round + random() % kinds) % 5]);
    // The picture placed off the channel's corner now and then.
    const cPoint origin{int(random() % 3) - 1, int(random() % 3) - 1};
    const cPoint seed{int(random() % unsigned(w)), int(random() % unsigned(h))};
    for (int alpha = 0; alpha < 2; ++alpha) {
      cChannel c;
      ASSERT_TRUE(c.CreateFilled(w, h, 0));
      const cRect got = alpha ? c.FloodSelectByAlpha(origin, p, seed) : c.FloodSelect(origin, p, seed, int(random() % 3));
      const cRect want = written(c);
      EXPECT_TRUE(same(got, want)) << "round " << round << (alpha ? " by alpha" : "") << ": " << got.left << ","
                                   << got.top << "," << got.right << "," << got.bottom << " for " << want.left << ","
                                   << want.top << "," << want.right << "," << want.bottom << "\n"
                                   << Rows(c);
    }
  }
  cChannel c;
  ASSERT_TRUE(c.CreateFilled(4, 4, 0));
  const cPicture p = FromRows({"rr", "rr"}, "r", {kRed});
  EXPECT_TRUE(same(c.FloodSelect({0, 0}, p, {4, 0}, 0), cRect(0, 0, 0, 0)));
  EXPECT_TRUE(same(c.FloodSelectByAlpha({0, 0}, p, {0, -1}), cRect(0, 0, 0, 0)));
}

TEST(SelectColorRange, ToleranceIsAStrictPerChannelBound) {
  cPicture p;
  ASSERT_TRUE(p.Create32(4, 1));
  const Color px[4] = {0x00102030, 0xFF102030, 0xFF112030, 0xFF0F1F2F};
  for (int x = 0; x < 4; ++x) Painter::StorePixel(p.PixelAt(x, 0), px[x]);
  struct Case { int tolerance; const char* expect; };
  for (Case k : {Case{0, "......\n"}, Case{1, ".##...\n"}, Case{2, ".####.\n"}}) {
    cChannel c;
    ASSERT_TRUE(c.CreateFilled(6, 1, 0));
    c.SelectColorRange({1, 0}, p, 0x77102030, k.tolerance);
    EXPECT_EQ(Rows(c), k.expect) << k.tolerance;
  }
  // Other bytes keep their value; pixels beyond the channel are ignored.
  cChannel c;
  ASSERT_TRUE(c.CreateFilled(2, 1, 5));
  c.SelectColorRange({-1, 0}, p, 0x102030, 1);
  EXPECT_EQ(c.At(0, 0), 255);
  EXPECT_EQ(c.At(1, 0), 5);
}

}  // namespace
