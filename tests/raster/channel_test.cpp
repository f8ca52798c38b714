/*
 * Exercises cChannel, a mask of one byte per pixel, through its storage, its bounds search, its
 * ellipse and span drawing, and its copy and set operations. Each test builds its own channels, so
 * nothing carries over from one test to the next. Creation is checked with ASSERT because the At
 * and Row calls that follow need a buffer. Expected results come from hand-worked rows, from a
 * plain pixel scan, or from the same shape drawn into a larger channel. Rectangles are half-open:
 * right and bottom lie one past the last pixel.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "raster/channel.h"

using Painter::cChannel;

namespace {

// Rows of a channel as text: '.' for 0, '#' for 255, '+' for anything else.
std::string Picture(const cChannel& c) {
  std::string s;
  for (int y = 0; y < c.height; ++y) {
    for (int x = 0; x < c.width; ++x) s += c.At(x, y) == 0 ? '.' : c.At(x, y) == 255 ? '#' : '+';
    s += '\n';
  }
  return s;
}

TEST(Channel, CreateRoundsTheStrideAndKeepsAnOwnedBufferOfTheSameSize) {
  struct Case { int w, h, stride; bool ok; };
  // Strides round up to a multiple of eight: width 10 takes 16 bytes a row, 16 stays at 16 and 1
  // takes 8. A zero or negative size is refused and leaves the stride at 0.
  for (Case c : {Case{10, 3, 16, true}, Case{16, 3, 16, true}, Case{1, 1, 8, true},
                 Case{0, 5, 0, false}, Case{5, 0, 0, false}, Case{-3, 4, 0, false}}) {
    cChannel ch;
    EXPECT_EQ(ch.Create(c.w, c.h), c.ok) << c.w << "x" << c.h;
    EXPECT_EQ(ch.stride, c.stride);
    EXPECT_EQ(ch.HasData(), c.ok);
  }
  cChannel ch;
  ASSERT_TRUE(ch.CreateFilled(10, 3, 7));
  std::uint8_t* before = ch.data;
  ASSERT_TRUE(ch.Create(10, 3));
  EXPECT_EQ(ch.data, before);
  // Create with an unchanged size does not clear the buffer, so the 7 written by CreateFilled is
  // still there. Callers that need a blank channel have to fill it.
  EXPECT_EQ(ch.At(9, 2), 7);
  // A borrowed buffer is never kept: the same size allocates afresh.
  cChannel borrower;
  // The borrower points at the bytes of ch, so ch must stay alive and keep its buffer for as long
  // as the borrower uses them.
  borrower.Share(ch, false);
  EXPECT_EQ(borrower.data, ch.data);
  ASSERT_TRUE(borrower.Create(10, 3));
  EXPECT_NE(borrower.data, ch.data);
  EXPECT_TRUE(borrower.owns);
  // A failed Create leaves the channel empty.
  EXPECT_FALSE(ch.Create(0, 5));
  EXPECT_FALSE(ch.HasData());
  EXPECT_EQ(ch.width, 0);
}

TEST(Channel, AssignCopiesAndAssignOfEmptyEmpties) {
  cChannel a, b;
  ASSERT_TRUE(a.CreateFilled(5, 4, 9));
  a.At(4, 3) = 200;
  b.Assign(a);
  ASSERT_EQ(b.width, 5);
  // Separate buffers show that Assign copies the bytes, so later writes to one channel do not
  // reach the other.
  EXPECT_NE(b.data, a.data);
  EXPECT_EQ(b.At(4, 3), 200);
  cChannel none;
  b.Assign(none);
  EXPECT_FALSE(b.HasData());
}

TEST(Channel, BoundsAndEmptiness) {
  cChannel c;
  ASSERT_TRUE(c.CreateFilled(20, 12, 0));
  EXPECT_TRUE(c.IsEmpty());
  EXPECT_EQ(c.GetBounds(), cRect());
  c.At(5, 7) = 1;
  EXPECT_FALSE(c.IsEmpty());
  // One inked pixel at (5, 7) gives a rectangle one wide and one high, since right and bottom are
  // exclusive. Any nonzero byte counts as ink, even 1.
  EXPECT_EQ(c.GetBounds(), cRect(5, 7, 6, 8));
  c.At(19, 2) = 3;
  c.At(0, 11) = 3;
  // Left comes from (0, 11), top and right from (19, 2) and bottom from (0, 11), so each edge is
  // found independently of the others.
  EXPECT_EQ(c.GetBounds(), cRect(0, 2, 20, 12));
  cChannel none;
  EXPECT_TRUE(none.IsEmpty());
  EXPECT_EQ(none.GetBounds(), cRect());
}

// Ink at the first and last byte of a row, on either side of an eight-byte step and in
// a row's tail shorter than a step, in channels whose stride exceeds their width (the
// bytes past the width hold ink that must not count).
TEST(Channel, BoundsFindInkAtEveryPlaceOfARow) {
  struct cCase {
    std::int32_t width, height;
    std::vector<cPoint> ink;
  };
  const cCase cases[] = {
      {1, 1, {{0, 0}}},
      {7, 3, {{6, 1}}},
      {8, 2, {{7, 0}}},
      {9, 2, {{8, 1}}},
      {10, 2, {{8, 0}}},
      {17, 4, {{0, 3}}},
      {23, 5, {{15, 2}, {16, 2}}},
      {31, 3, {{9, 0}, {22, 2}}},
      {40, 6, {{39, 5}, {8, 1}}},
      {41, 2, {{40, 0}, {33, 1}}},
      {64, 3, {}},
  };
  for (const cCase& k : cases) {
    cChannel c;
    // Nine extra columns put bytes of 77 directly after the part under test in every row. A search
    // that reads whole steps past the width would take them for ink.
    ASSERT_TRUE(c.CreateFilled(k.width + 9, k.height, 77));
    // A view of the first `width` columns of the wider channel: its tail bytes are 77.
    cChannel view;
    view.Share(c, false);
    // Only the width shrinks. The stride still belongs to the wider channel, so Row and At keep
    // finding the right rows.
    view.width = k.width;
    for (std::int32_t y = 0; y < k.height; ++y) std::memset(view.Row(y), 0, std::size_t(k.width));
    for (const cPoint& p : k.ink) view.At(p.x, p.y) = 5;
    // The reference result comes from visiting each pixel: the first inked one replaces the empty
    // rectangle and later ones widen it. Ink at (15, 2) and (16, 2) gives (15, 2, 17, 3).
    cRect expected;
    for (std::int32_t y = 0; y < k.height; ++y)
      for (std::int32_t x = 0; x < k.width; ++x)
        if (view.At(x, y)) {
          const cRect one(x, y, x + 1, y + 1);
          if (RectIsEmpty(expected)) expected = one;
          else RectUnionInPlace(expected, one);
        }
    SCOPED_TRACE(k.width);
    EXPECT_EQ(view.IsEmpty(), k.ink.empty());
    EXPECT_EQ(view.GetBounds(), expected);
  }
}

TEST(Channel, ClearOutsideKeepsOnlyTheRectangleAndIgnoresItsOverhang) {
  cChannel c;
  ASSERT_TRUE(c.CreateFilled(6, 4, 255));
  c.ClearOutside({2, 1, 100, 3});
  EXPECT_EQ(Picture(c), "......\n..####\n..####\n......\n");
  // The second call works on what the first one left. Columns 0 to 2 and rows 0 to 1 survive this
  // time, and of those only (2, 1) was still set.
  c.ClearOutside({-5, -5, 3, 2});
  EXPECT_EQ(Picture(c), "......\n..#...\n......\n......\n");
}

TEST(Channel, FillSpanClips) {
  cChannel c;
  ASSERT_TRUE(c.CreateFilled(6, 2, 0));
  // The arguments are the first column, the row and the column after the last. From -3 to 2
  // therefore sets just columns 0 and 1.
  c.FillSpan(-3, 0, 2);
  c.FillSpan(4, 1, 99);
  c.FillSpan(0, 2, 6);   // row outside
  c.FillSpan(3, 0, 3);   // empty run
  EXPECT_EQ(Picture(c), "##....\n....##\n");
}

TEST(Channel, ThinEllipsesFollowAHalfCosine) {
  cChannel c;
  ASSERT_TRUE(c.CreateFilled(4, 4, 0));
  cRect r{0, 1, 4, 2};
  c.FillEllipse(r);
  // Over a length of 4 the values follow 255 x sin(pi x / 4): 0, 180, 255, 180. The peak sits on
  // pixel 2, so this thin profile is not mirror-symmetric, unlike the larger ellipses tested
  // below.
  const std::uint8_t row[] = {0, 180, 255, 180};
  EXPECT_EQ(std::memcmp(c.Row(1), row, 4), 0);
  // Down a column the same profile; union adds to what is there.
  ASSERT_TRUE(c.CreateFilled(1, 4, 0));
  // The profile starts with 0, so the union leaves this 100 as it is; a plain overwrite would
  // erase it.
  c.At(0, 0) = 100;
  cRect col{0, 4, 1, 0};  // reversed: normalised in place
  c.FillEllipse(col);
  EXPECT_EQ(col, cRect(0, 0, 1, 4));
  EXPECT_EQ(c.At(0, 0), 100);
  EXPECT_EQ(c.At(0, 1), 180);
  EXPECT_EQ(c.At(0, 2), 255);
  cChannel one;
  ASSERT_TRUE(one.CreateFilled(3, 3, 0));
  // A single pixel comes out full, although the first pixel of the longer profile is 0.
  cRect dot{1, 1, 2, 2};
  one.FillEllipse(dot);
  EXPECT_EQ(Picture(one), "...\n.#.\n...\n");
}

TEST(Channel, EllipseIsSymmetricSolidInsideAndSoftAtItsRim) {
  for (int w : {10, 11, 17}) {
    for (int h : {10, 7, 24}) {
      cChannel c, swapped;
      // The margin of two pixels on every side centres the ellipse in the channel, so mirroring a
      // coordinate across the channel also mirrors it across the ellipse. It also leaves room to
      // notice writes outside the rectangle.
      ASSERT_TRUE(c.CreateFilled(w + 4, h + 4, 0));
      ASSERT_TRUE(swapped.CreateFilled(w + 4, h + 4, 0));
      cRect r{2, 2, 2 + w, 2 + h};
      c.FillEllipse(r);
      cRect rs{2 + w, 2 + h, 2, 2};
      swapped.FillEllipse(rs);
      SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + "\n" + Picture(c));
      for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
          ASSERT_EQ(c.At(x, y), swapped.At(x, y));
          ASSERT_EQ(c.At(x, y), c.At(c.width - 1 - x, y)) << x << "," << y;
          ASSERT_EQ(c.At(x, y), c.At(x, c.height - 1 - y)) << x << "," << y;
          if (!r.Contains(x, y)) {
            ASSERT_EQ(c.At(x, y), 0);
          }
        }
      // The centre is full and the corners of the rectangle are outside.
      EXPECT_EQ(c.At(2 + w / 2, 2 + h / 2), 255);
      EXPECT_EQ(c.At(2, 2), 0);
      EXPECT_EQ(c.At(1 + w, 1 + h), 0);
      // Some rim pixels are partial.
      bool partial = false;
      for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) partial |= c.At(x, y) != 0 && c.At(x, y) != 255;
      EXPECT_TRUE(partial);
    }
  }
}

TEST(Channel, EllipseCutByTheChannelEdgeWritesOnlyInside) {
  cChannel big, cut;
  ASSERT_TRUE(big.CreateFilled(40, 30, 0));
  // A guard frame around the cut channel's own rows.
  ASSERT_TRUE(cut.CreateFilled(20, 10, 0));
  cRect r{-10, -6, 30, 14};
  cut.FillEllipse(r);
  // This is the same 40 by 20 ellipse moved by (10, 10), which is why the comparison adds 10 to
  // both coordinates.
  cRect rb{0, 4, 40, 24};
  big.FillEllipse(rb);
  for (int y = 0; y < cut.height; ++y)
    for (int x = 0; x < cut.width; ++x) ASSERT_EQ(cut.At(x, y), big.At(x + 10, y + 10));
}

// A large ellipse seen through a small channel equals the same part of it drawn
// whole into a large channel; one spanning the whole int32 range covers a
// channel at its centre and leaves one beyond its corner alone.
TEST(Channel, LargeEllipseThroughASmallChannel) {
  cChannel whole;
  ASSERT_TRUE(whole.CreateFilled(3001, 2003, 0));
  cRect all{0, 0, 3001, 2003};
  whole.FillEllipse(all);
  const cPoint spots[] = {{1480, 0}, {0, 990}, {2980, 1990}, {300, 200}, {2600, 150}, {1400, 900}};
  for (const cPoint& at : spots) {
    cChannel part;
    ASSERT_TRUE(part.CreateFilled(24, 16, 0));
    // Moving the rectangle by minus the spot puts the whole ellipse's pixel (at.x, at.y) at the
    // small channel's origin.
    cRect r{-at.x, -at.y, 3001 - at.x, 2003 - at.y};
    part.FillEllipse(r);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 24; ++x) {
        // The spot at (2980, 1990) reaches column 3003 and row 2005, past the large channel. Those
        // pixels lie outside the ellipse's rectangle, so 0 is expected and whole must not be read
        // there.
        const bool inWhole = at.x + x < 3001 && at.y + y < 2003;
        ASSERT_EQ(part.At(x, y), inWhole ? whole.At(at.x + x, at.y + y) : 0) << at.x << "," << at.y;
      }
  }
  cChannel centre, corner;
  ASSERT_TRUE(centre.CreateFilled(32, 32, 0));
  ASSERT_TRUE(corner.CreateFilled(32, 32, 0));
  // This rectangle is 4294967295 wide, more than an int32 holds, so a 32-bit subtraction of its
  // edges would overflow. Its centre is next to the origin, which puts the small channel deep
  // inside.
  cRect huge{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
  centre.FillEllipse(huge);
  cRect fromOrigin{0, 0, INT32_MAX, INT32_MAX};
  corner.FillEllipse(fromOrigin);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      ASSERT_EQ(centre.At(x, y), 255);
      ASSERT_EQ(corner.At(x, y), 0);
    }
}

TEST(Channel, CopyAndSetOperationsClipLikeABlit) {
  cChannel src;
  ASSERT_TRUE(src.CreateFilled(4, 3, 0));
  // Each source byte gets its own nonzero value, 1 to 4, 11 to 14 and 21 to 24, so the output
  // shows where a byte came from and 0 can only mean untouched.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) src.At(x, y) = static_cast<std::uint8_t>(10 * y + x + 1);
  struct Case { cPoint at; cRect rect; const char* expect; };
  // Expect: the 5x4 destination, '.' untouched (0), else the source value as a digit code.
  const Case cases[] = {
      {{0, 0}, {0, 0, 4, 3}, "1 2 3 4 . |11 12 13 14 . |21 22 23 24 . |. . . . . |"},
      {{-2, -1}, {0, 0, 4, 3}, "13 14 . . . |23 24 . . . |. . . . . |. . . . . |"},
      {{3, 2}, {0, 0, 4, 3}, ". . . . . |. . . . . |. . . 1 2 |. . . 11 12 |"},
      {{1, 1}, {1, 1, 3, 3}, ". . . . . |. 12 13 . . |. 22 23 . . |. . . . . |"},
      {{5, 0}, {0, 0, 4, 3}, ". . . . . |. . . . . |. . . . . |. . . . . |"},
      {{-4, 0}, {0, 0, 4, 3}, ". . . . . |. . . . . |. . . . . |. . . . . |"},
      {{0, 4}, {0, 0, 4, 3}, ". . . . . |. . . . . |. . . . . |. . . . . |"},
  };
  for (const Case& c : cases) {
    cChannel d;
    ASSERT_TRUE(d.CreateFilled(5, 4, 0));
    // The rectangle's top left corner lands on the given point, and clipping there skips source
    // pixels too: at (-2, -1) the destination's first byte is source (2, 1), which is 13.
    d.CopyRectFrom(c.at, src, c.rect);
    std::string s;
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 5; ++x) s += d.At(x, y) ? std::to_string(d.At(x, y)) + " " : ". ";
      s += "|";
    }
    EXPECT_EQ(s, c.expect) << c.at.x << "," << c.at.y;
  }
  cChannel d;
  ASSERT_TRUE(d.CreateFilled(5, 4, 0));
  d.CopyAt({1, 2}, src);
  EXPECT_EQ(d.At(1, 2), 1);
  EXPECT_EQ(d.At(4, 3), 14);
}

TEST(Channel, SetOperationFormulas) {
  struct Case { std::uint8_t s, d, uni, sub, inter; };
  // With 128 on both sides, union gives 128 + 128 x 127 / 255 = 191 and subtraction gives 128 x
  // 127 / 255 = 63, both rounded down. Intersection is the smaller value, 128; a product would
  // give 64.
  const Case cases[] = {
      {255, 0, 255, 0, 0},     {255, 77, 255, 0, 77},  {0, 77, 77, 77, 0},
      {128, 128, 191, 63, 128}, {1, 254, 254, 253, 1},  {0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    cChannel s, u, sb, in;
    ASSERT_TRUE(s.CreateFilled(1, 1, c.s));
    ASSERT_TRUE(u.CreateFilled(1, 1, c.d));
    ASSERT_TRUE(sb.CreateFilled(1, 1, c.d));
    ASSERT_TRUE(in.CreateFilled(1, 1, c.d));
    u.UnionFrom({0, 0}, s, {0, 0, 1, 1});
    sb.SubtractFrom({0, 0}, s, {0, 0, 1, 1});
    in.IntersectFrom({0, 0}, s, {0, 0, 1, 1});
    EXPECT_EQ(u.At(0, 0), c.uni) << int(c.s) << " " << int(c.d);
    EXPECT_EQ(sb.At(0, 0), c.sub) << int(c.s) << " " << int(c.d);
    EXPECT_EQ(in.At(0, 0), c.inter) << int(c.s) << " " << int(c.d);
  }
}

}  // namespace

namespace {

TEST(Channel, CreateFromRectCopiesAPartAndRefusesRectanglesBeyondTheSource) {
  cChannel src;
  ASSERT_TRUE(src.CreateFilled(6, 5, 0));
  src.At(2, 3) = 42;
  cChannel part;
  ASSERT_TRUE(part.CreateFromRect(src, {1, 2, 4, 5}));
  EXPECT_EQ(part.width, 3);
  EXPECT_EQ(part.height, 3);
  EXPECT_EQ(part.At(1, 1), 42);
  // Copying a part of itself works too.
  ASSERT_TRUE(part.CreateFromRect(part, {1, 1, 2, 2}));
  EXPECT_EQ(part.width, 1);
  EXPECT_EQ(part.At(0, 0), 42);
  // One rectangle starts left of the source, one ends past its right edge, one past its bottom,
  // and the last has no width. Unlike CopyRectFrom, this call refuses them instead of clipping,
  // and the destination loses its earlier contents.
  for (cRect bad : {cRect{-1, 0, 3, 3}, cRect{0, 0, 7, 3}, cRect{0, 3, 3, 6}, cRect{2, 2, 2, 4}}) {
    cChannel c;
    ASSERT_TRUE(c.CreateFilled(2, 2, 1));
    EXPECT_FALSE(c.CreateFromRect(src, bad));
    EXPECT_FALSE(c.HasData());
  }
}

}  // namespace
