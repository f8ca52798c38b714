/*
 * Exercises the GDI wrappers by drawing into off-screen bitmaps and reading the pixels back. A
 * picture DC exposes one 32-bit section both to GDI and to the raster code, so the tests can draw
 * through one and read through the other; Rgb flushes GDI's batched calls before such a read.
 * Expected pixels come from a rule written out in the test, from the picture's own line and
 * ellipse routines, or from direct GDI calls. The last tests cover ownership: which wrappers
 * delete their handles, and when a bitmap has to leave its DC.
 */
#include "raster/gdi_win.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "raster/glyph_outline.h"

using GDI::cPictureDC;

namespace {

// The dotted outlines show these colours inverted: red becomes 0x00FFFF and blue 0xFFFF00. Neither
// equals the green paper, so a missing dot cannot pass for a drawn one.
constexpr Painter::Color kA = 0xFFFF0000u;  // red
constexpr Painter::Color kB = 0xFF0000FFu;  // blue
constexpr Painter::Color kPaper = 0xFF00FF00u;

// The colour GDI left at a pixel, alpha aside.
std::uint32_t Rgb(cPictureDC& dc, int x, int y) {
  // GDI may queue drawing calls; without the flush the section's memory could still hold the old
  // pixels.
  GdiFlush();
  return dc.picture.GetPixel(x, y) & 0xFFFFFFu;
}

// A picture DC painted green all over.
struct cCanvasDC : cPictureDC {
  // A constructor cannot use the ASSERT macros, which return from the function, so a failed Create
  // is recorded and the fill still runs.
  cCanvasDC(int w, int h) {
    EXPECT_TRUE(Create(SIZE{w, h}));
    picture.Fill(kPaper);
  }
};

TEST(PictureDC, CreateGivesA32BitTopDownSection) {
  cPictureDC dc;
  // An empty size is refused and leaves no DC behind.
  EXPECT_FALSE(dc.Create(SIZE{0, 10}));
  EXPECT_EQ(dc.hdc, nullptr);
  ASSERT_TRUE(dc.Create(SIZE{10, 10}));
  // Ten pixels of 4 bytes give a row step of 40. The picture does not own its pixels because their
  // memory belongs to the bitmap section.
  EXPECT_EQ(dc.picture.stride, 40);
  EXPECT_EQ(dc.picture.format, Painter::Argb32);
  EXPECT_EQ(dc.picture.rect, cRect(0, 0, 10, 10));
  EXPECT_FALSE(dc.picture.ownsPixels);

  cPictureDC tooWide;
  // A refused width must leave neither a DC nor a pixel pointer, so the object is as empty as
  // before the call.
  EXPECT_FALSE(tooWide.Create(SIZE{40000, 1}));
  EXPECT_EQ(tooWide.hdc, nullptr);
  EXPECT_EQ(tooWide.picture.pixels, nullptr);

  // The handle is kept so that the old section can be looked up after the second Create;
  // GetObjectType returns 0 for a handle that no longer exists.
  HBITMAP first = dc.picture.dib;
  ASSERT_TRUE(dc.Create(SIZE{20, 5}));  // replaces DC and section
  EXPECT_EQ(dc.picture.stride, 80);
  EXPECT_EQ(GetObjectType(first), 0u);  // the old section is gone
  BITMAP info{};
  // Asks the DC itself which bitmap it holds, to show that the new section is selected and not
  // merely created.
  ASSERT_EQ(GetObjectW(GetCurrentObject(dc.hdc, OBJ_BITMAP), sizeof(info), &info), int(sizeof(info)));
  EXPECT_EQ(info.bmWidth, 20);
  EXPECT_EQ(info.bmHeight, 5);
}

TEST(PictureDC, GdiAndRasterCodeShareThePixels) {
  cCanvasDC dc(10, 10);
  // Right and bottom are exclusive: columns 2 to 4 and rows 3 to 6 are painted.
  dc.FillSolidRect(cRect(2, 3, 5, 7), 0xFF112233u);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x)
      ASSERT_EQ(Rgb(dc, x, y), (x >= 2 && x < 5 && y >= 3 && y < 7) ? 0x112233u : 0x00FF00u) << x << "," << y;
  // And back: what the raster code writes, GDI reads.
  dc.picture.SetPixel(cPoint{9, 9}, 0xFF405060u);
  // A COLORREF keeps red in its low byte while the picture's colour has blue there, so the
  // expected value is built with RGB instead of being compared as a raw number.
  EXPECT_EQ(GetPixel(dc.hdc, 9, 9), RGB(0x40, 0x50, 0x60));
}

TEST(PictureDC, DrawPictureMakesTheAreaOpaqueThenComposites) {
  Painter::cPicture clear, solid;
  ASSERT_TRUE(clear.Create32(4, 4));
  clear.Fill(0x00FFFFFFu);  // fully transparent white
  ASSERT_TRUE(solid.Create32(4, 4));
  solid.Fill(0xFF123456u);

  cPictureDC dc;
  ASSERT_TRUE(dc.Create(SIZE{10, 10}));
  dc.picture.Fill(0x00ABCDEFu);  // colours with alpha 0, as GDI leaves them
  cPoint at{1, 2};
  // Drawing a fully transparent picture changes no colour but turns the covered pixels' alpha from
  // 0 to 0xFF. This is how the two steps, making opaque and compositing, can be told apart.
  dc.DrawPicture(at, clear, cRect(0, 0, 4, 4));
  EXPECT_EQ(at, (cPoint{1, 2}));
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) {
      const bool covered = x >= 1 && x < 5 && y >= 2 && y < 6;
      ASSERT_EQ(dc.picture.GetPixel(x, y), covered ? 0xFFABCDEFu : 0x00ABCDEFu) << x << "," << y;
    }
  cPoint again{3, 3};
  dc.DrawPicture(again, solid, cRect(1, 1, 3, 3));  // 2 x 2 of the source
  EXPECT_EQ(dc.picture.GetPixel(3, 3), 0xFF123456u);
  EXPECT_EQ(dc.picture.GetPixel(4, 4), 0xFF123456u);
  // Pixel (5, 5) lies outside both drawn areas and keeps alpha 0. Pixel (2, 3) was covered by the
  // first picture and not by the second.
  EXPECT_EQ(dc.picture.GetPixel(5, 5), 0x00ABCDEFu);
  EXPECT_EQ(dc.picture.GetPixel(2, 3), 0xFFABCDEFu);

  // Clipped at the picture's edge: nothing outside is touched.
  cPoint edge{8, 8};
  // A 4 x 4 picture at (8, 8) of a 10 x 10 target has room for its first 2 x 2 pixels.
  dc.DrawPicture(edge, solid, cRect(0, 0, 4, 4));
  EXPECT_EQ(dc.picture.GetPixel(9, 9), 0xFF123456u);
}

TEST(PictureDC, ViewportOriginShiftsDrawPicture) {
  Painter::cPicture solid;
  ASSERT_TRUE(solid.Create32(2, 2));
  solid.Fill(0xFF123456u);
  cPictureDC dc;
  ASSERT_TRUE(dc.Create(SIZE{20, 4}));
  dc.picture.Fill(0);
  GDI::cMapping previous, shifted;
  // A default mapping is the identity, so this one differs from it by a shift of 10 pixels to the
  // right.
  shifted.viewportOrgX = 10;
  dc.SetMapping(previous, shifted);
  cPoint at{0, 0};
  dc.DrawPicture(at, solid, cRect(0, 0, 2, 2));
  // The point is passed by reference and comes back in device coordinates, 0 + 10. A caller that
  // draws again with the same variable would be shifted twice.
  EXPECT_EQ(at, (cPoint{10, 0}));
  EXPECT_EQ(dc.picture.GetPixel(0, 0), 0u);
  EXPECT_EQ(dc.picture.GetPixel(10, 0), 0xFF123456u);
  EXPECT_EQ(dc.picture.GetPixel(11, 1), 0xFF123456u);
  EXPECT_EQ(dc.picture.GetPixel(12, 0), 0u);
}

TEST(ScratchPictureDC, ALentDCOfASizeIsReusedBlankAndWithItsStateAsMade) {
  HDC first = nullptr;
  {
    // The DC is lent for the lifetime of this object and goes back at the closing brace, so the
    // block decides when it can be reused.
    GDI::cScratchPictureDC lent(SIZE{40, 20});
    ASSERT_NE(lent.Get(), nullptr);
    cPictureDC& dc = *lent.Get();
    first = dc.hdc;
    EXPECT_EQ(dc.picture.width, 40);
    EXPECT_EQ(dc.picture.height, 20);
    // Pixels, viewport origin and font are changed on purpose; the next borrower must find none of
    // it.
    dc.picture.Fill(kA);
    SetViewportOrgEx(dc.hdc, 5, 5, nullptr);
    SelectObject(dc.hdc, GetStockObject(DEFAULT_GUI_FONT));
    // Lent out: a second paint of the size meanwhile gets another DC.
    GDI::cScratchPictureDC nested(SIZE{40, 20});
    ASSERT_NE(nested.Get(), nullptr);
    EXPECT_NE(nested.Get()->hdc, first);
  }
  GDI::cScratchPictureDC again(SIZE{40, 20});
  ASSERT_NE(again.Get(), nullptr);
  cPictureDC& dc = *again.Get();
  // Both DCs of this size are back by now, the nested one returned first. The test expects the one
  // lent first, so a change to the order in which returned DCs are searched can break it.
  EXPECT_EQ(dc.hdc, first) << "the section is reused";
  EXPECT_EQ(dc.picture.GetPixel(0, 0), 0u);
  EXPECT_EQ(dc.picture.GetPixel(39, 19), 0u);
  POINT origin{1, 1};
  // The origin was preset to (1, 1), so a failed query cannot look like a reset origin.
  GetViewportOrgEx(dc.hdc, &origin);
  EXPECT_EQ(origin.x, 0);
  EXPECT_EQ(origin.y, 0);
  EXPECT_NE(GetCurrentObject(dc.hdc, OBJ_FONT), GetStockObject(DEFAULT_GUI_FONT));
  // Another size, and one too large to keep, each get a DC of their size.
  GDI::cScratchPictureDC other(SIZE{7, 3});
  ASSERT_NE(other.Get(), nullptr);
  EXPECT_EQ(other.Get()->picture.width, 7);
  GDI::cScratchPictureDC large(SIZE{1200, 900});
  ASSERT_NE(large.Get(), nullptr);
  EXPECT_EQ(large.Get()->picture.height, 900);
}

// An option page paints 20 to 40 controls, most of a size of their own: painted again
// (the next switch to it), each paints into the section it had, none is made anew.
TEST(ScratchPictureDC, TheSizesOfAWholeDialogPageAreAllKept) {
  // The handles of the first pass are the reference for the second. The widths 30 to 69 are all
  // different, so no two sizes of a pass can share a DC, and a store with fewer than 40 places
  // would lose some.
  std::vector<HDC> first;
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < 40; ++i) {
      GDI::cScratchPictureDC lent(SIZE{30 + i, 12 + i % 7});
      ASSERT_NE(lent.Get(), nullptr);
      if (pass == 0) first.push_back(lent.Get()->hdc);
      else EXPECT_EQ(lent.Get()->hdc, first[std::size_t(i)]) << "size " << i;
    }
  }
}

TEST(DC, SetMappingChoosesTheModeAndReturnsThePrevious) {
  cCanvasDC dc(8, 8);
  // The first argument receives the mapping that was in force and the second is the one to apply.
  GDI::cMapping previous, identity;
  dc.SetMapping(previous, identity);
  EXPECT_EQ(GetMapMode(dc.hdc), MM_TEXT);

  // The viewport extent of 2 over a window extent of 1 doubles coordinates. GDI ignores extents in
  // MM_TEXT, so a scaling mapping needs MM_ANISOTROPIC, while the identity can stay in MM_TEXT.
  GDI::cMapping zoom;
  zoom.viewportExtCx = 2;
  zoom.viewportExtCy = 2;
  dc.SetMapping(previous, zoom);
  EXPECT_EQ(GetMapMode(dc.hdc), MM_ANISOTROPIC);
  EXPECT_EQ(previous.viewportExtCx, 1);
  EXPECT_EQ(previous.windowExtCx, 1);
  dc.FillSolidRect(cRect(1, 1, 2, 2), 0xFF000000u);  // logical pixel (1, 1) is device 2..3
  EXPECT_EQ(Rgb(dc, 1, 1), 0x00FF00u);
  EXPECT_EQ(Rgb(dc, 2, 2), 0u);
  EXPECT_EQ(Rgb(dc, 3, 3), 0u);
  EXPECT_EQ(Rgb(dc, 4, 4), 0x00FF00u);

  GDI::cMapping back;
  // Applying the saved mapping undoes the zoom, and the zoom itself comes back in the other
  // argument.
  dc.SetMapping(back, previous);
  EXPECT_EQ(back.viewportExtCx, 2);
  EXPECT_EQ(back.windowOrgX, 0);
  EXPECT_EQ(GetMapMode(dc.hdc), MM_TEXT);
}

// Pattern of the dotted outlines, straight from its rule: colour a where bit 2 of
// x + y is set, b elsewhere; the pixels are set under R2_NOTCOPYPEN, so what shows
// is the inverse of the colour set.
std::uint32_t Dot(int x, int y) { return ~(((x + y) & 4) ? kA : kB) & 0xFFFFFF; }

// Expects exactly the pixels of `on` to carry the pattern and the rest the paper.
void ExpectDots(cPictureDC& dc, const std::vector<std::vector<bool>>& on, const char* what) {
  // The mask is indexed by row first and must have at least one row, since the width is taken from
  // row 0.
  for (int y = 0; y < int(on.size()); ++y)
    for (int x = 0; x < int(on[0].size()); ++x)
      ASSERT_EQ(Rgb(dc, x, y), on[y][x] ? Dot(x, y) : 0x00FF00u) << what << " at " << x << "," << y;
}

TEST(DC, DottedRectangles) {
  {
    cCanvasDC dc(12, 3);
    dc.DrawDottedRect(cRect(0, 0, 10, 1), kA, kB);
    const std::uint32_t b = 0xFFFF00, a = 0x00FFFF;  // blue and red, inverted
    // The colour changes after 4 pixels: x + y from 0 to 3 has bit 2 clear and gives b, 4 to 7
    // gives a, and 8 and 9 give b again.
    const std::uint32_t row[10] = {b, b, b, b, a, a, a, a, b, b};
    for (int x = 0; x < 10; ++x) EXPECT_EQ(Rgb(dc, x, 0), row[x]) << x;
    EXPECT_EQ(Rgb(dc, 10, 0), 0x00FF00u);
    EXPECT_EQ(Rgb(dc, 0, 1), 0x00FF00u);
  }
  // The sizes include a single pixel, a square made of edges alone, and a rectangle of width 0 for
  // which nothing may be drawn.
  struct Case {
    cRect r;
    int w, h;
  } cases[] = {{cRect(0, 0, 1, 1), 3, 3}, {cRect(0, 0, 2, 2), 4, 4}, {cRect(2, 1, 11, 7), 14, 9},
               {cRect(3, 3, 3, 8), 6, 9}};
  for (const Case& c : cases) {
    cCanvasDC dc(c.w, c.h);
    // The dots are set under another raster operation, so the DC's own has to be put back for the
    // drawing that follows.
    const int before = GetROP2(dc.hdc);
    dc.DrawDottedRect(c.r, kA, kB);
    EXPECT_EQ(GetROP2(dc.hdc), before);
    std::vector<std::vector<bool>> on(c.h, std::vector<bool>(c.w, false));
    for (int y = c.r.top; y < c.r.bottom; ++y)
      for (int x = c.r.left; x < c.r.right; ++x)
        on[y][x] = y == c.r.top || y == c.r.bottom - 1 || x == c.r.left || x == c.r.right - 1;
    ExpectDots(dc, on, "rect");
  }
}

// The dotted ellipse and line set the pixels of the picture's own outline walks.
TEST(DC, DottedEllipsesAndLinesFollowThePictureWalks) {
  const cRect ellipses[] = {cRect(0, 0, 12, 8), cRect(1, 2, 10, 11), cRect(0, 0, 7, 1), cRect(2, 0, 3, 6),
                            cRect(0, 0, 2, 2), cRect(4, 4, 4, 9)};
  // The mask is taken from an ellipse drawn on a zeroed picture, where a pixel that is not 0 was
  // touched. That also settles the flat, single-column and empty boxes without a rule for them
  // here.
  for (cRect r : ellipses) {
    cCanvasDC dc(14, 13);
    dc.DrawDottedEllipse(r, kA, kB);
    Painter::cPicture reference;
    ASSERT_TRUE(reference.Create32(14, 13));
    reference.Fill(0);
    cRect copy = r;
    reference.DrawEllipse(copy, 0xFFFFFFFFu, false, false);
    std::vector<std::vector<bool>> on(13, std::vector<bool>(14));
    for (int y = 0; y < 13; ++y)
      for (int x = 0; x < 14; ++x) on[y][x] = reference.GetPixel(x, y) != 0;
    ExpectDots(dc, on, "ellipse");
  }
  // The lines include one drawn backwards and one whose two ends are the same point.
  struct Line {
    cPoint from, to;
  } lines[] = {{{0, 0}, {9, 3}}, {{8, 9}, {1, 0}}, {{3, 3}, {3, 3}}, {{0, 5}, {11, 5}}};
  for (const Line& l : lines) {
    cCanvasDC dc(14, 13);
    dc.DrawDottedLine(l.from, l.to, kA, kB);
    Painter::cPicture reference;
    ASSERT_TRUE(reference.Create32(14, 13));
    reference.Fill(0);
    reference.DrawLine(l.from, l.to, 0xFFFFFFFFu, false);
    std::vector<std::vector<bool>> on(13, std::vector<bool>(14));
    for (int y = 0; y < 13; ++y)
      for (int x = 0; x < 14; ++x) on[y][x] = reference.GetPixel(x, y) != 0;
    // The dotted line includes its end point, unlike DrawLine of the DC, which stops one pixel
    // before it.
    EXPECT_TRUE(on[l.to.y][l.to.x]);  // both ends drawn
    ExpectDots(dc, on, "line");
  }
}

TEST(DC, GradientBandsAndEdges) {
  cCanvasDC dc(8, 4);
  // Band i of n has the colour (from * (n - i) + to * i) / n. The last of three bands is therefore
  // 170 and not the full end colour of 255.
  dc.FillGradientRect(cRect(0, 0, 2, 3), true, 0xFF000000u, 0xFFFFFFFFu);
  EXPECT_EQ(Rgb(dc, 1, 0), 0x000000u);
  EXPECT_EQ(Rgb(dc, 1, 1), 0x555555u);  // 255 * 1 / 3 = 85
  EXPECT_EQ(Rgb(dc, 1, 2), 0xAAAAAAu);  // 170
  EXPECT_EQ(Rgb(dc, 1, 3), 0x00FF00u);
  // Across, per channel: (from * (4 - i) + to * i) / 4.
  dc.FillGradientRect(cRect(4, 0, 8, 1), false, 0xFF10FF00u, 0xFF908040u);
  // For i = 1: red (16 * 3 + 144) / 4 = 48 = 0x30, green (255 * 3 + 128) / 4 = 223 = 0xDF, blue (0
  // * 3 + 64) / 4 = 16 = 0x10.
  const std::uint32_t expected[4] = {0x10FF00, 0x30DF10, 0x50BF20, 0x709F30};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Rgb(dc, 4 + i, 0), expected[i]) << i;
  dc.FillGradientRect(cRect(0, 3, 0, 4), false, 0xFF000000u, 0xFF000000u);  // n = 0: nothing
  EXPECT_EQ(Rgb(dc, 0, 3), 0x00FF00u);

  cCanvasDC edges(6, 5);
  // The first colour takes the top row and left column, including the corners (5, 0) and (0, 4).
  // The second takes the rest of the right and bottom edges, and the inside keeps the paper.
  edges.Draw3dRect(cRect(0, 0, 6, 5), 0xFFFFFFFFu, 0xFF000000u);
  struct Px {
    int x, y;
    std::uint32_t rgb;
  } px[] = {{0, 0, 0xFFFFFF}, {5, 0, 0xFFFFFF}, {0, 4, 0xFFFFFF}, {1, 4, 0}, {5, 1, 0}, {5, 4, 0},
            {2, 2, 0x00FF00}, {1, 1, 0x00FF00}};
  for (const Px& p : px) EXPECT_EQ(Rgb(edges, p.x, p.y), p.rgb) << p.x << "," << p.y;
}

TEST(DC, LinesFramesAndEllipses) {
  cCanvasDC dc(10, 10);
  dc.DrawLine(cPoint{0, 0}, cPoint{5, 0}, 0xFF000000u);
  EXPECT_EQ(Rgb(dc, 4, 0), 0u);
  EXPECT_EQ(Rgb(dc, 5, 0), 0x00FF00u);  // the end point is not drawn
  dc.FrameRect(cRect(2, 2, 8, 8), 0xFF0000FFu);
  EXPECT_EQ(Rgb(dc, 2, 2), 0x0000FFu);
  EXPECT_EQ(Rgb(dc, 7, 7), 0x0000FFu);
  EXPECT_EQ(Rgb(dc, 5, 5), 0x00FF00u);  // no fill
  // One pixel wide: the ring inside the edge and outside it keep the paper.
  for (const cPoint& edge : {cPoint{2, 5}, cPoint{7, 4}, cPoint{4, 2}, cPoint{5, 7}})
    EXPECT_EQ(Rgb(dc, edge.x, edge.y), 0x0000FFu) << edge.x << "," << edge.y;
  for (const cPoint& in : {cPoint{3, 3}, cPoint{6, 6}, cPoint{3, 5}, cPoint{5, 6}, cPoint{1, 1}, cPoint{8, 8}})
    EXPECT_EQ(Rgb(dc, in.x, in.y), 0x00FF00u) << in.x << "," << in.y;
  // Drawn after the checks of the frame's inside, because it paints over pixel (5, 5) that had to
  // be paper there.
  dc.FillEllipse(cRect(3, 3, 7, 7), 0xFFFF0000u);
  EXPECT_EQ(Rgb(dc, 5, 5), 0xFF0000u);
  EXPECT_EQ(Rgb(dc, 8, 8), 0x00FF00u);
}

TEST(DC, PicturesOfEachDepthAreDrawnFromTheirSourceRectangle) {
  for (std::int32_t format : {Painter::Argb32, Painter::Rgb24}) {
    Painter::cPicture picture;
    ASSERT_TRUE(picture.Create(5, 4, format));
    const int bpp = Painter::FormatBytesPerPixel(format);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 5; ++x) {
        // Rows are reached through Row because their byte step need not be width * bpp. Bytes run
        // blue, green, red in both formats; the fourth byte of the 32-bit one is not set, and Rgb
        // leaves alpha out of the comparison.
        std::uint8_t* p = picture.Row(y) + x * bpp;
        p[0] = std::uint8_t(10 * x);  // blue
        p[1] = std::uint8_t(50 * y);  // green
        p[2] = 200;                   // red
      }
    cCanvasDC dc(10, 10);
    // The qualified name selects the base class's plain copy instead of the picture DC's
    // compositing version, which takes its point by reference.
    dc.cDC::DrawPicture(cPoint{6, 6}, picture, cRect(1, 1, 4, 3));
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x) {
        const bool in = x >= 6 && x < 9 && y >= 6 && y < 8;
        // Target (6, 6) shows source (1, 1), so the source column is x - 5 and the row y - 5: blue
        // 10, green 50. Rows drawn upside down would swap the green values 50 and 100.
        const std::uint32_t want = in ? (200u << 16 | std::uint32_t(50 * (y - 5)) << 8 | std::uint32_t(10 * (x - 5))) : 0x00FF00u;
        ASSERT_EQ(Rgb(dc, x, y), want) << format << " at " << x << "," << y;
      }
    // Twice the size of source pixels (1..2, 1..2), each becoming 2 x 2.
    cCanvasDC stretched(10, 10);
    // Both factors are exactly 2, so the result needs no blending between source pixels. Target
    // (3, 2) shows source (2, 2): blue 20, green 100.
    stretched.StretchPicture(cRect(0, 0, 4, 4), picture, cRect(1, 1, 3, 3));
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 5; ++x) {
        const bool in = x < 4 && y < 4;
        const std::uint32_t want = in ? (200u << 16 | std::uint32_t(50 * (1 + y / 2)) << 8 | std::uint32_t(10 * (1 + x / 2))) : 0x00FF00u;
        ASSERT_EQ(Rgb(stretched, x, y), want) << format << " stretched at " << x << "," << y;
      }
  }
}

// A view onto part of a picture steps its rows by the whole picture's stride.
TEST(DC, PictureViewIsDrawnWithItsParentsRowStep) {
  Painter::cPicture whole;
  ASSERT_TRUE(whole.Create32(8, 4));
  // A pixel's green holds its column and its blue the row, so a wrong row step shows which source
  // pixel was read instead.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) whole.SetPixel({x, y}, 0xFF000000u | std::uint32_t(20 * x) << 8 | std::uint32_t(60 * y));
  Painter::cPicture view;
  const cRect part(2, 1, 5, 3);
  // The view is 3 pixels wide, 12 bytes, but its rows lie 32 bytes apart in the parent. Taking the
  // step from the view's width would read the second row from the wrong place.
  view.AttachRect(whole, &part);
  ASSERT_EQ(view.width, 3);
  ASSERT_EQ(view.height, 2);
  cCanvasDC dc(8, 6);
  dc.cDC::DrawPicture(cPoint{1, 2}, view, cRect(0, 0, 3, 2));
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool in = x >= 1 && x < 4 && y >= 2 && y < 4;
      // Target (1, 2) shows the view's first pixel, which is (2, 1) of the whole picture: green
      // 40, blue 60.
      const std::uint32_t want =
          in ? std::uint32_t(20 * (x - 1 + 2)) << 8 | std::uint32_t(60 * (y - 2 + 1)) : 0x00FF00u;
      ASSERT_EQ(Rgb(dc, x, y), want) << x << "," << y;
    }
}

TEST(DC, BitmapsAreCopiedFromTheirSourceRectangle) {
  HDC screen = GetDC(nullptr);
  ASSERT_NE(screen, nullptr);
  GDI::cMemoryDC source;
  ASSERT_TRUE(source.Create(screen, SIZE{6, 6}));
  ReleaseDC(nullptr, screen);
  source.FillSolidRect(cRect(0, 0, 6, 6), 0xFF000000u);
  // The white square is 2 pixels wide and the copied rectangle 3, so the copy has two white
  // columns and a black one; a wrong source offset would move that border.
  source.FillSolidRect(cRect(2, 3, 4, 5), 0xFFFFFFFFu);
  SelectObject(source.hdc, source.oldBitmap);  // a bitmap lives in one DC at a time

  cCanvasDC dc(8, 8);
  dc.DrawBitmap(cPoint{5, 1}, source.bitmap.Get(), cRect(2, 3, 5, 5));
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      std::uint32_t want = 0x00FF00u;
      if (x >= 5 && x < 8 && y >= 1 && y < 3) want = x < 7 ? 0xFFFFFFu : 0u;
      ASSERT_EQ(Rgb(dc, x, y), want) << x << "," << y;
    }
  // The bitmap goes back into its own DC, so that the object is destroyed in the state Create left
  // it in.
  source.oldBitmap = SelectObject(source.hdc, source.bitmap.handle);
}

TEST(DC, CalcTextRectAlignsTheMeasuredTextInTheBox) {
  cCanvasDC dc(200, 100);
  const char16_t* text = u"Morlaven";
  RECT measured{0, 0, 200, 100};
  // The text's size depends on the machine's font, so GDI is asked for it and the expected boxes
  // are built from that.
  DrawTextW(dc.hdc, L"Morlaven", -1, &measured, DT_SINGLELINE | DT_CALCRECT);
  const int w = measured.right - measured.left, h = measured.bottom - measured.top;
  ASSERT_GT(w, 0);
  ASSERT_GT(h, 0);
  const cRect box(10, 20, 190, 90);
  // The box's centre is (100, 55). Half the size is cut to whole pixels for the near edge and the
  // full size added for the far one, so an odd width of 51 runs from 75 to 126 and loses nothing.
  struct Case {
    UINT flags;
    cRect expected;
  } cases[] = {
      {DT_SINGLELINE | DT_CENTER | DT_VCENTER, cRect(100 - w / 2, 55 - h / 2, 100 - w / 2 + w, 55 - h / 2 + h)},
      {DT_SINGLELINE | DT_RIGHT | DT_BOTTOM, cRect(190 - w, 90 - h, 190, 90)},
      {DT_SINGLELINE, cRect(10, 20, 10 + w, 20 + h)},
  };
  for (const Case& c : cases) {
    cRect out;
    // The result is the caller's own rectangle, returned by reference, so the call can be used
    // inside an expression.
    EXPECT_EQ(&dc.CalcTextRect(out, text, box, c.flags), &out);
    EXPECT_EQ(out, c.expected) << c.flags;
    // The text drawn into the rectangle leaves its ink inside it.
    dc.picture.Fill(0xFFFFFFFFu);
    // No alignment flag is given when drawing, so the text starts at the rectangle's top left
    // corner and its place comes from the calculated box alone.
    RECT r = GDI::ToRECT(out);
    SetBkMode(dc.hdc, TRANSPARENT);
    DrawTextW(dc.hdc, L"Morlaven", -1, &r, DT_SINGLELINE | DT_NOPREFIX);
    GdiFlush();
    int ink = 0;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 200; ++x)
        if ((dc.picture.GetPixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
          ++ink;
          ASSERT_TRUE(out.Contains(x, y)) << c.flags << ": ink at " << x << "," << y;
        }
    // Without this count the check would also pass if no text had been drawn.
    EXPECT_GT(ink, 0);
  }
}

TEST(DC, TextInRectIsDrawnCentredVertically) {
  cCanvasDC dc(100, 40);
  dc.DrawTextInRect(u"III", cRect(0, 0, 100, 40), 0xFF000000u);
  GdiFlush();
  // Top and bottom start crossed over, so if no pixel is drawn the comparison below fails.
  int top = 40, bottom = -1;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 100; ++x)
      if (Rgb(dc, x, y) != 0x00FF00u) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  ASSERT_GE(bottom, top);
  EXPECT_GT(top, 5);  // away from the top edge: centred
  EXPECT_LT(bottom, 35);
  EXPECT_EQ(GetBkMode(dc.hdc), OPAQUE);  // restored
}

TEST(DC, GlyphOutlinesAreTheGlyphsWithXScaledAndYFlipped) {
  cCanvasDC dc(4, 4);
  HFONT font = CreateFontW(-40, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial");
  ASSERT_NE(font, nullptr);
  HGDIOBJ old = SelectObject(dc.hdc, font);

  // The glyph as GDI gives it, unscaled.
  MAT2 identity{};
  // The matrix holds fixed-point numbers whose value member is the whole part, so 1 on the
  // diagonal leaves the glyph unscaled.
  identity.eM11.value = 1;
  identity.eM22.value = 1;
  GLYPHMETRICS gm{};
  // With no buffer the call returns the number of bytes needed; the second call fills a buffer of
  // that size.
  DWORD size = GetGlyphOutlineW(dc.hdc, 'A', GGO_NATIVE, &gm, 0, nullptr, &identity);
  ASSERT_NE(size, GDI_ERROR);
  ASSERT_GT(size, 0u);
  std::vector<std::uint8_t> raw(size);
  ASSERT_NE(GetGlyphOutlineW(dc.hdc, 'A', GGO_NATIVE, &gm, size, raw.data(), &identity), GDI_ERROR);

  GDI::cGlyphMetrics m;
  GDI::cGlyphOutline outline;
  // The factors are 2 for x and 1 for y. The last argument says whether the first is a glyph
  // index, as used further down, or a character code.
  ASSERT_TRUE(dc.GetGlyphOutlines('A', m, 2.0f, 1.0f, &outline, false));
  ASSERT_EQ(outline.size, size);
  // Every point: x doubled, y negated, walked along the raw glyph's records.
  struct cCompare : Painter::cGlyphOutlineVisitor {
    const std::uint8_t* raw;
    const std::uint8_t* scaled;
    int points = 0;
    // One offset serves both buffers because scaling leaves the records where they were.
    void Check(std::size_t offset) {
      Painter::GlyphFixedPoint a = Painter::ReadGlyphPoint(raw, offset, 0);
      Painter::GlyphFixedPoint b = Painter::ReadGlyphPoint(scaled, offset, 0);
      EXPECT_EQ(b.x, 2 * a.x) << offset;
      EXPECT_EQ(b.y, -a.y) << offset;
      ++points;
    }
    void BeginPolygon(std::size_t offset, Painter::GlyphFixedPoint) override { Check(offset + 8); }
    void Curve(std::uint16_t, std::size_t at, std::uint16_t count) override {
      for (std::size_t i = 0; i < count; ++i) Check(at + 8 * i);
    }
  } compare;
  compare.raw = raw.data();
  compare.scaled = outline.data;
  EXPECT_TRUE(Painter::WalkGlyphOutline(raw.data(), raw.size(), compare));
  EXPECT_GT(compare.points, 3);

  EXPECT_EQ(m.advanceX, 2.0f * gm.gmCellIncX);
  EXPECT_EQ(m.left, 2.0f * gm.gmptGlyphOrigin.x);
  EXPECT_EQ(m.top, float(-gm.gmptGlyphOrigin.y));
  // The black box height is unsigned. Without the cast, a glyph that ends above the baseline would
  // wrap: a height of 28 less an origin of 29 has to give -1.
  EXPECT_EQ(m.bottom, float(LONG(gm.gmBlackBoxY) - gm.gmptGlyphOrigin.y));
  EXPECT_LT(m.top, 0.0f);  // above the baseline
  outline.Free();

  // A space: metrics, no outline, the record left as it was.
  GDI::cGlyphOutline untouched;
  // The record points at a local variable, so a write to it would be noticed. For the same reason
  // it must not be passed to Free.
  std::uint8_t sentinel = 0;
  untouched.data = &sentinel;
  untouched.size = 77;
  ASSERT_TRUE(dc.GetGlyphOutlines(' ', m, 1.0f, 1.0f, &untouched, false));
  EXPECT_EQ(untouched.data, &sentinel);
  EXPECT_EQ(untouched.size, 77u);
  EXPECT_GT(m.advanceX, 0.0f);
  GDI::cGlyphMetrics metricsOnly;
  // A null outline asks for the metrics alone.
  ASSERT_TRUE(dc.GetGlyphOutlines('A', metricsOnly, 1.0f, 1.0f, nullptr, false));
  EXPECT_EQ(metricsOnly.advanceX, float(gm.gmCellIncX));

  // By glyph index: the same glyph.
  WORD index = 0;
  ASSERT_EQ(GetGlyphIndicesW(dc.hdc, L"A", 1, &index, GGI_MARK_NONEXISTING_GLYPHS), 1u);
  // With this flag GDI answers 0xFFFF for a character the font does not have, and that is not an
  // index to draw from.
  ASSERT_NE(index, 0xFFFF);
  GDI::cGlyphOutline byIndex;
  GDI::cGlyphMetrics indexMetrics;
  ASSERT_TRUE(dc.GetGlyphOutlines(index, indexMetrics, 1.0f, 1.0f, &byIndex, true));
  GDI::cGlyphOutline byCode;
  ASSERT_TRUE(dc.GetGlyphOutlines('A', m, 1.0f, 1.0f, &byCode, false));
  ASSERT_EQ(byIndex.size, byCode.size);
  // Same font, same glyph and same factors: the two outlines must agree byte for byte.
  EXPECT_EQ(std::memcmp(byIndex.data, byCode.data, byCode.size), 0);
  EXPECT_EQ(indexMetrics.advanceX, m.advanceX);
  byIndex.Free();
  byCode.Free();

  // The font is taken out of the DC before it is deleted, and the DC gets its original one back.
  SelectObject(dc.hdc, old);
  DeleteObject(font);
}

TEST(GdiObjects, WrappersOwnTheirHandles) {
  HGDIOBJ pen = CreatePen(PS_SOLID, 1, 0);
  HGDIOBJ brush = CreateSolidBrush(0);
  HGDIOBJ font = CreateFontW(-12, 0, 0, 0, 0, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial");
  HGDIOBJ bitmap = CreateBitmap(2, 2, 1, 32, nullptr);
  // Same kind of object as the brush above, but wrapped in the base class below, so the difference
  // in outcome comes from the wrapper alone.
  HGDIOBJ kept = CreateSolidBrush(0);
  {
    GDI::cPen p(pen);
    GDI::cBrush b(brush);
    GDI::cFont f(font);
    GDI::cBitmap m(bitmap);
    GDI::cGdiObject plain(kept);  // the base releases nothing
    EXPECT_EQ(GetObjectType(pen), DWORD(OBJ_PEN));
  }
  // The old handles are looked up directly after the block, before another GDI object is created
  // that might be given the same value.
  for (HGDIOBJ gone : {pen, brush, font, bitmap}) EXPECT_EQ(GetObjectType(gone), 0u);
  EXPECT_EQ(GetObjectType(kept), DWORD(OBJ_BRUSH));
  DeleteObject(kept);

  HDC owned = CreateCompatibleDC(nullptr);
  HDC borrowed = CreateCompatibleDC(nullptr);
  {
    // The flag decides ownership: the first DC is deleted with its wrapper, the second stays and
    // is deleted by the test.
    GDI::cDC a(owned, true);
    GDI::cDC b(borrowed, false);
  }
  EXPECT_EQ(GetObjectType(owned), 0u);
  EXPECT_EQ(GetObjectType(borrowed), DWORD(OBJ_MEMDC));
  DeleteDC(borrowed);
}

TEST(GdiObjects, FontAssignMakesASeparateFontOfTheSameDescription) {
  GDI::cFont empty, copy;
  // Assigning from a wrapper without a font is allowed and leaves the target without one.
  copy.Assign(empty);
  EXPECT_EQ(copy.handle, nullptr);

  GDI::cFont original(CreateFontW(-17, 0, 0, 0, FW_BOLD, 1, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial"));
  ASSERT_NE(original.handle, nullptr);
  copy.Assign(original);
  ASSERT_NE(copy.handle, nullptr);
  // Both wrappers delete their font when destroyed, so they must not hold the same handle.
  EXPECT_NE(copy.handle, original.handle);
  LOGFONTW a{}, b{};
  // Reads the descriptions back from GDI, which shows that size, weight, slant and face went into
  // the new font.
  GetObjectW(original.handle, sizeof(a), &a);
  GetObjectW(copy.handle, sizeof(b), &b);
  EXPECT_EQ(b.lfHeight, -17);
  EXPECT_EQ(b.lfWeight, FW_BOLD);
  EXPECT_EQ(b.lfItalic, 1);
  EXPECT_EQ(std::wstring(b.lfFaceName), std::wstring(a.lfFaceName));
  // The target already owns a font this time, so the assignment has to release it rather than just
  // overwrite the handle.
  copy.Assign(empty);  // drops its own font
  EXPECT_EQ(copy.handle, nullptr);
}

TEST(GdiObjects, MemoryDCAndCopyBitmap) {
  HDC screen = GetDC(nullptr);
  ASSERT_NE(screen, nullptr);
  GDI::cMemoryDC from;
  ASSERT_TRUE(from.Create(screen, SIZE{8, 6}));
  EXPECT_EQ(from.bitmapInfo.bmWidth, 8);
  EXPECT_EQ(from.bitmapInfo.bmHeight, 6);
  from.FillSolidRect(cRect(0, 0, 8, 6), 0xFF204080u);
  // One white pixel off both diagonals marks a position: a copy that scaled 8 x 6 down to 4 x 4 or
  // flipped the image would not leave it at (2, 1).
  from.FillSolidRect(cRect(2, 1, 3, 2), 0xFFFFFFFFu);
  EXPECT_EQ(GetPixel(from.hdc, 0, 0), RGB(0x20, 0x40, 0x80));

  GDI::cMemoryDC to;
  ASSERT_TRUE(to.Create(screen, SIZE{4, 4}));
  to.FillSolidRect(cRect(0, 0, 4, 4), 0xFF000000u);
  ReleaseDC(nullptr, screen);
  // A bitmap selected into a DC cannot be copied into: take it out first.
  SelectObject(to.hdc, to.oldBitmap);
  SelectObject(from.hdc, from.oldBitmap);
  // The bitmaps differ in size, and the copy fills the smaller target up to its last pixel (3, 3)
  // from the source's top left part.
  GDI::CopyBitmap(to.bitmap.Get(), from.bitmap.Get());
  // GetPixel needs the bitmap in a DC again, and the memory DCs get back the state they had after
  // Create.
  to.oldBitmap = SelectObject(to.hdc, to.bitmap.handle);
  from.oldBitmap = SelectObject(from.hdc, from.bitmap.handle);
  EXPECT_EQ(GetPixel(to.hdc, 0, 0), RGB(0x20, 0x40, 0x80));
  EXPECT_EQ(GetPixel(to.hdc, 2, 1), RGB(0xFF, 0xFF, 0xFF));
  EXPECT_EQ(GetPixel(to.hdc, 3, 3), RGB(0x20, 0x40, 0x80));
}

}  // namespace
