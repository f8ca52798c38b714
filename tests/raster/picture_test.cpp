/*
 * Checks how a picture allocates, borrows and gives up its pixel buffer, how pixel formats convert
 * to Argb32, and how point operations clip. Conversion tests share one path: Create a source,
 * write raw bytes through Row, optionally set a palette, then copy into an Argb32 picture and read
 * it back with GetPixel. Ownership tests compare buffer addresses and the ownsPixels flag after
 * copies, transfers and views. A last test covers palette growth on its own. The thread count set
 * by the band test outlives its pictures, so that test puts it back to 0.
 */
#include "raster/picture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "foundation/parallel.h"

using namespace Painter;

namespace {

// Returned as a unique_ptr because SetInfo takes the object over; the orientation number is what
// later checks use to recognise a copied or cloned object.
std::unique_ptr<PictureFile::cExifInfo> ExifWithOrientation(std::uint16_t v) {
  auto e = std::make_unique<PictureFile::cExifInfo>();
  e->SetOrientation(v);
  return e;
}

TEST(Picture, EmptyByDefault) {
  cPicture p;
  EXPECT_EQ(p.format, Argb32);
  EXPECT_EQ(p.width, 0);
  EXPECT_EQ(p.stride, 0);
  EXPECT_EQ(p.pixels, nullptr);
  EXPECT_FALSE(p.ownsPixels);
  EXPECT_EQ(p.info, nullptr);
  // A step of 0 is a working setting, not a missing one: the Growth test shows how capacity then
  // grows.
  EXPECT_EQ(p.palette.growBy, 0u);
}

// The format value carries its bits per pixel in the second byte, and rows are padded to whole
// multiples of 4 bytes. Nine Indexed4 pixels take 36 bits, so 5 bytes, so a stride of 8; three
// pixels of 0x3000 (48 bits) take 18 bytes, so 20.
TEST(Picture, StridePerFormat) {
  struct Case {
    std::int32_t format, width;
    std::ptrdiff_t stride;
  } cases[] = {{Indexed8, 1, 4},  {Rgb24, 3, 12},   {Indexed4, 9, 8},  {Argb32, 5, 20},
               {Indexed4, 1, 4},  {Indexed4, 16, 8}, {Indexed4, 17, 12}, {Rgb555, 3, 8},
               {Rgb16, 2, 4},     {Rgb24, 1, 4},    {Rgb32, 7, 28},    {0x3000, 3, 20}};
  for (const auto& c : cases) {
    cPicture p;
    ASSERT_TRUE(p.Create(c.width, 2, c.format)) << std::hex << c.format;
    EXPECT_EQ(p.stride, c.stride) << std::hex << c.format << std::dec << " width " << c.width;
    EXPECT_EQ(p.rect, (cRect{0, 0, c.width, 2}));
  }
}

TEST(Picture, CreateLimits) {
  cPicture p;
  ASSERT_TRUE(p.Create32(4, 3));
  // A marker pixel: together with the buffer address it tells a kept buffer from one that was
  // freed and allocated again.
  p.SetPixel({1, 1}, 0x12345678);
  std::uint8_t* buffer = p.pixels;

  struct Case {
    std::int32_t w, h;
  } badSizes[] = {{0, 10}, {10, 0}, {40000, 10}, {10, 32768}, {-1, 5}};
  // A refused size must be detected before anything is released, so both the address and the
  // marker are checked after each attempt.
  for (const auto& c : badSizes) {
    EXPECT_FALSE(p.Create32(c.w, c.h)) << c.w << "x" << c.h;
    EXPECT_EQ(p.pixels, buffer);  // old contents survive
    EXPECT_EQ(p.GetPixel(1, 1), 0x12345678u);
  }
  // Same size and format on an owned picture keeps the buffer and its pixels.
  EXPECT_TRUE(p.Create32(4, 3));
  EXPECT_EQ(p.pixels, buffer);
  EXPECT_EQ(p.GetPixel(1, 1), 0x12345678u);

  // 12 bits per pixel is not a supported depth: the picture ends up empty.
  EXPECT_FALSE(p.Create(4, 3, 0x0C00));
  EXPECT_EQ(p.pixels, nullptr);
  EXPECT_EQ(p.width, 0);

  // 32767 is the largest side accepted; 32768 was refused above.
  EXPECT_TRUE(p.Create32(32767, 1));
  EXPECT_TRUE(p.Create32(1, 32767));
}

TEST(Picture, CreateOnAttachedPictureAllocatesItsOwn) {
  std::vector<std::uint8_t> memory(4 * 4 * 2, 7);
  cPicture p;
  p.Attach(memory.data(), 4, 2, Argb32, 16);
  EXPECT_FALSE(p.ownsPixels);
  // The size and format match the attached memory exactly, yet the buffer may not be kept, because
  // the picture does not own it. This separates the case from the owned picture in CreateLimits.
  ASSERT_TRUE(p.Create32(4, 2));
  EXPECT_TRUE(p.ownsPixels);
  EXPECT_NE(p.pixels, memory.data());
}

TEST(Picture, AttachRectIsAWindow) {
  cPicture p;
  ASSERT_TRUE(p.Create32(10, 8));
  cPicture window;
  const cRect r{2, 3, 6, 7};
  // Right and bottom are exclusive, so {2, 3, 6, 7} gives 6 - 2 = 4 columns and 7 - 3 = 4 rows.
  // The window keeps the parent's stride, because its rows still lie a full parent row apart, and
  // its (0, 0) is the parent's (2, 3).
  window.AttachRect(p, &r);
  EXPECT_EQ(window.width, 4);
  EXPECT_EQ(window.height, 4);
  EXPECT_EQ(window.stride, p.stride);
  window.SetPixel({0, 0}, 0xAABBCCDD);
  EXPECT_EQ(p.GetPixel(2, 3), 0xAABBCCDDu);
  window.SetPixel({4, 0}, 1);  // outside the window: nothing
}

// Formats to Argb32: one row of each, read through the picture's own conversion.
TEST(Picture, ConversionOfEveryFormat) {
  struct Case {
    const char* name;
    std::int32_t format;
    std::int32_t width;
    // Raw bytes as they lie in memory. 16-bit pixels are little-endian: 0x00, 0x7C reads as
    // 0x7C00, whose red field is 31, and 31 << 3 = 0xF8.
    std::vector<std::uint8_t> row;
    std::vector<std::uint32_t> palette;
    std::vector<std::uint32_t> expected;
  } cases[] = {
      // High nibble first; nibble 15 -> 255, 1 -> 17.
      {"indexed4 grey", Indexed4, 3, {0xF1, 0x80}, {}, {0xFFFFFFFF, 0xFF111111, 0xFF888888}},
      {"indexed4 palette", Indexed4, 3, {0x12, 0x00}, {0x00000000, 0x00112233, 0x7F445566},
       {0xFF112233, 0xFF445566, 0xFF000000}},
      {"indexed8 grey", Indexed8, 2, {0, 200}, {}, {0xFF000000, 0xFFC8C8C8}},
      {"indexed8 palette", Indexed8, 2, {1, 0}, {0x10203040, 0x00ABCDEF}, {0xFFABCDEF, 0xFF203040}},
      // Bit 15 is ignored; the low three bits stay 0.
      {"rgb16", Rgb16, 3, {0x00, 0x80, 0xFF, 0x7F, 0x1F, 0x00},
       {}, {0xFF000000, 0xFFF8F8F8, 0xFF0000F8}},
      {"rgb555", Rgb555, 2, {0x00, 0x7C, 0xE0, 0x83}, {}, {0xFFF80000, 0xFF00F800}},
      {"rgb24", Rgb24, 2, {1, 2, 3, 4, 5, 6}, {}, {0xFF030201, 0xFF060504}},
      {"rgb32 alpha forced", Rgb32, 2, {1, 2, 3, 0, 4, 5, 6, 77}, {}, {0xFF030201, 0xFF060504}},
      {"argb32 keeps alpha", Argb32, 2, {1, 2, 3, 0, 4, 5, 6, 77}, {}, {0x00030201, 0x4D060504}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    cPicture src;
    ASSERT_TRUE(src.Create(c.width, 2, c.format));
    // Both rows get the same bytes, so a wrong step from one row to the next shows up as a
    // mismatch in row 1.
    for (int y = 0; y < 2; ++y) std::memcpy(src.Row(y), c.row.data(), c.row.size());
    // Without a palette an indexed format converts to grey, so the empty vector selects that path.
    // With one, the entry's top byte is replaced by 255: 0x7F445566 becomes 0xFF445566.
    if (!c.palette.empty()) src.SetPalette(c.palette.data(), c.palette.size());
    cPicture dst;
    dst.Assign(src);
    ASSERT_EQ(dst.format, Argb32);
    ASSERT_EQ(dst.width, c.width);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < c.width; ++x) EXPECT_EQ(dst.GetPixel(x, y), c.expected[x]) << x;
  }
}

// An index at or beyond the palette's count must not read past the table.
TEST(Picture, PaletteIndexBeyondTableIsOpaqueBlack) {
  cPicture src;
  ASSERT_TRUE(src.Create(4, 1, Indexed8));
  // Index 2 equals the palette count, the first one out of range, and 255 is the largest a byte
  // can hold.
  const std::uint8_t row[4] = {0, 1, 2, 255};
  std::memcpy(src.Row(0), row, 4);
  const std::uint32_t pal[2] = {0x00FF0000, 0x0000FF00};
  src.SetPalette(pal, 2);
  cPicture dst;
  dst.Assign(src);
  EXPECT_EQ(dst.GetPixel(0, 0), 0xFFFF0000u);
  EXPECT_EQ(dst.GetPixel(1, 0), 0xFF00FF00u);
  EXPECT_EQ(dst.GetPixel(2, 0), 0xFF000000u);
  EXPECT_EQ(dst.GetPixel(3, 0), 0xFF000000u);
}

// 24-bit rows of every width remainder, and a picture large enough to be
// converted in bands on several threads: B, G, R copied, alpha 255.
TEST(Picture, Rgb24ConversionOfAnyWidthAndThreadCount) {
  struct Case { std::int32_t w, h; } cases[] = {{1, 3}, {2, 2}, {3, 2}, {4, 2}, {5, 1}, {6, 1},
                                                {7, 2}, {8, 1}, {9, 3}, {1001, 777}};
  std::mt19937 rng(17);
  for (const auto& c : cases) {
    cPicture src;
    ASSERT_TRUE(src.Create(c.w, c.h, Rgb24));
    for (std::int32_t y = 0; y < c.h; ++y)
      for (std::ptrdiff_t i = 0; i < src.stride; ++i) src.Row(y)[i] = std::uint8_t(rng());
    for (int threads : {1, 2, 3, 0}) {
      SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " threads " << threads);
      Parallel::SetThreadCount(threads);
      cPicture dst;
      ASSERT_TRUE(dst.Create32(c.w, c.h));
      // A pixel the conversion skips, for instance at a seam between bands, keeps 0x5A in its
      // alpha byte and cannot equal the expected value.
      std::memset(dst.pixels, 0x5A, std::size_t(dst.stride) * std::size_t(c.h));
      dst.CopyPixels(src);
      for (std::int32_t y = 0; y < c.h; ++y)
        for (std::int32_t x = 0; x < c.w; ++x) {
          const std::uint8_t* p = src.Row(y) + std::ptrdiff_t(x) * 3;
          // Memory order is blue, green, red, so bytes 1, 2, 3 must give 0xFF030201.
          const std::uint32_t want = 0xFF000000u | std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
          ASSERT_EQ(dst.GetPixel(x, y), want) << x << "," << y;
        }
    }
  }
  Parallel::SetThreadCount(0);
}

TEST(Picture, UnknownSourceFormatFailsWithDefinedPixels) {
  cPicture src;
  ASSERT_TRUE(src.Create(3, 2, 0x3000));  // 48 bits: accepted, but no rule converts it
  std::memset(src.pixels, 0x5A, std::size_t(src.stride) * 2);
  const std::uint32_t pal[1] = {0x123456};
  src.SetPalette(pal, 1);
  src.SetInfo(ExifWithOrientation(3));
  cPicture dst;
  ASSERT_TRUE(dst.Create32(3, 2));
  // Starting from non-zero bytes proves that the failing copy itself clears the pixels, rather
  // than leaving them as they were.
  std::memset(dst.pixels, 0xEE, std::size_t(dst.stride) * 2);
  EXPECT_FALSE(dst.CopyPixels(src));
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(dst.GetPixel(x, y), 0u);
  // Palette and information object are still copied.
  EXPECT_EQ(dst.palette.count, 1u);
  ASSERT_NE(dst.info, nullptr);
  EXPECT_EQ(dst.info->Orientation(), 3u);
}

TEST(Picture, AssignCopiesPaletteAndClonesInfo) {
  cPicture src;
  ASSERT_TRUE(src.Create(16, 16, Indexed8));
  std::vector<std::uint32_t> pal(256);
  // The product stays within 24 bits up to i = 254; at 255 it is 0x010100FD. The pixel check below
  // therefore masks the top byte before adding alpha, while the palette comparison expects the
  // entry unmasked.
  for (int i = 0; i < 256; ++i) pal[i] = std::uint32_t(i * 0x010203);
  src.SetPalette(pal.data(), 256);
  // y * 16 + x runs through 0 to 255 once, so each palette entry is looked up by exactly one
  // pixel.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) src.Row(y)[x] = std::uint8_t(y * 16 + x);
  src.SetInfo(ExifWithOrientation(6));

  cPicture dst(src);
  ASSERT_EQ(dst.format, Argb32);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      EXPECT_EQ(dst.GetPixel(x, y), (pal[y * 16 + x] & 0xFFFFFF) | 0xFF000000u);
  ASSERT_EQ(dst.palette.count, 256u);
  EXPECT_EQ(std::memcmp(dst.palette.colors, pal.data(), 256 * 4), 0);
  ASSERT_NE(dst.info, nullptr);
  // The two pictures must hold separate objects, equal only in content.
  EXPECT_NE(dst.info, src.info);
  EXPECT_EQ(dst.info->Orientation(), 6u);

  // Assigning an empty picture must also drop what the destination held, including its cloned
  // information object.
  cPicture empty;
  dst.Assign(empty);
  EXPECT_EQ(dst.pixels, nullptr);
  EXPECT_EQ(dst.info, nullptr);
}

TEST(Picture, CreateCopyReusesOwnedBuffer) {
  cPicture src;
  ASSERT_TRUE(src.Create(2, 2, Rgb24));
  std::memset(src.pixels, 9, std::size_t(src.stride) * 2);
  cPicture dst;
  ASSERT_TRUE(dst.Create32(2, 2));
  std::uint8_t* buffer = dst.pixels;
  // The result is Argb32 whatever the source format, so the 2 x 2 Argb32 buffer already fits and
  // is reused although the source has 24-bit rows.
  ASSERT_TRUE(dst.CreateCopy(src));
  EXPECT_EQ(dst.pixels, buffer);
  EXPECT_EQ(dst.GetPixel(1, 1), 0xFF090909u);
}

TEST(Picture, TransferShareLeavesSourceEmpty) {
  // Held on the heap so that the source can be destroyed while temp still holds the buffer taken
  // from it.
  auto src = std::make_unique<cPicture>();
  ASSERT_TRUE(src->Create32(3, 3));
  const std::uint32_t pal[2] = {1, 2};
  src->SetPalette(pal, 2);
  src->SetInfo(ExifWithOrientation(1));
  std::uint8_t* buffer = src->pixels;
  cPicture temp;
  temp.TransferFrom(*src);
  EXPECT_EQ(src->pixels, nullptr);
  EXPECT_EQ(src->info, nullptr);
  EXPECT_EQ(src->palette.colors, nullptr);
  EXPECT_EQ(src->width, 0);
  EXPECT_EQ(temp.pixels, buffer);
  EXPECT_TRUE(temp.ownsPixels);
  EXPECT_EQ(temp.palette.count, 2u);
  ASSERT_NE(temp.info, nullptr);
  src.reset();  // releases nothing twice (checked by the sanitizers)

}

TEST(Picture, ViewShareReleasesNothing) {
  cPicture owner;
  ASSERT_TRUE(owner.Create32(2, 2));
  owner.SetPixel({1, 0}, 0xFF00FF00);
  {
    // The view is destroyed at the end of this block, before the owner is read again; had it
    // released the shared pixels, that read would touch freed memory.
    cPicture view;
    view.Share(owner, false);
    EXPECT_EQ(view.pixels, owner.pixels);
    EXPECT_FALSE(view.ownsPixels);
    EXPECT_EQ(view.GetPixel(1, 0), 0xFF00FF00u);
  }
  EXPECT_EQ(owner.GetPixel(1, 0), 0xFF00FF00u);
}

TEST(Picture, PointOperationsClipToRect) {
  cPicture p;
  ASSERT_TRUE(p.Create32(4, 4));
  std::memset(p.pixels, 0, std::size_t(p.stride) * 4);
  // Narrows clipping to columns 1 and 2 of rows 1 and 2, although the buffer is 4 x 4. Points
  // between rect and the buffer's edge are thus valid memory that must still stay untouched.
  p.rect = {1, 1, 3, 3};
  p.SetPixel({3, 1}, 0xFFFFFFFF);  // x = rect.right: nothing
  p.SetPixel({1, 0}, 0xFFFFFFFF);  // above rect: nothing
  p.SetPixel({1, 1}, 0xFF0000FF);
  p.BlendPixel({2, 2}, 0xFFFF0000, 255);
  p.BlendPixel({0, 2}, 0xFFFF0000, 255);
  // Blending onto a fully transparent pixel must give back the colour with its own alpha.
  p.BlendColorAt({2, 1}, 0x80FF0000);
  EXPECT_EQ(p.GetPixel(3, 1), 0u);
  EXPECT_EQ(p.GetPixel(1, 0), 0u);
  EXPECT_EQ(p.GetPixel(1, 1), 0xFF0000FFu);
  EXPECT_EQ(p.GetPixel(2, 2), 0xFFFF0000u);
  EXPECT_EQ(p.GetPixel(0, 2), 0u);
  EXPECT_EQ(p.GetPixel(2, 1), 0x80FF0000u);
}

// Every way a picture loses its pixels leaves no rectangle behind, so the
// point and drawing operations, which clip to rect alone, write nothing.
TEST(Picture, NoRectWithoutPixels) {
  struct Case {
    const char* name;
    // Captureless lambdas convert to this plain function pointer. Where a taker receives the
    // pixels, it dies before the lambda returns, so the checks run after the buffer has been
    // released.
    void (*lose)(cPicture& p);
  } cases[] = {
      {"free", [](cPicture& p) { p.Free(); }},
      {"moved from", [](cPicture& p) { cPicture taker(std::move(p)); }},
      {"transferred", [](cPicture& p) { cPicture taker; taker.TransferFrom(p); }},
      {"unsupported depth", [](cPicture& p) { EXPECT_FALSE(p.Create(4, 3, 0x0C00)); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    cPicture p;
    // Rgb24 rather than Argb32, so that the format check below proves a reset.
    ASSERT_TRUE(p.Create(4, 3, Rgb24));
    c.lose(p);
    EXPECT_EQ(p.pixels, nullptr);
    EXPECT_EQ(p.rect, cRect());
    EXPECT_EQ(p.stride, 0);
    EXPECT_EQ(p.format, Argb32);
    // From here on pixels is null. The calls pass if they return without writing, which they can
    // do only because rect is empty.
    p.SetPixel({1, 1}, 0xFFFFFFFF);
    p.BlendPixel({1, 1}, 0xFFFFFFFF, 255);
    p.BlendColorAt({1, 1}, 0x80FFFFFF);
    EXPECT_TRUE(p.FillRect({0, 0, 4, 3}, 0xFFFFFFFF));
    p.DrawHorizontalLine(0, 1, 4, 0xFFFFFFFF);
    p.FloodFill({0, 0}, p, {1, 1}, 0xFFFFFFFF, 0);
  }
}

TEST(Palette, Growth) {
  // The step is fixed when growth starts and then added repeatedly. From capacity 4 with growBy 0,
  // nine entries need 4, 8, 12, not a doubling to 16; with growBy 5, ten entries need 4, 9, 14.
  struct Case {
    std::uint64_t growBy, startCapacity, n, capacity;
  } cases[] = {
      {0, 0, 16, 16},   // no storage, no step: grows by 1 until 16 fit
      {0, 4, 9, 12},    // by the current capacity
      {5, 4, 10, 14},   // by the step
      {0, 20, 3, 20},   // fits already
  };
  for (const auto& c : cases) {
    cPalette p;
    p.growBy = c.growBy;
    ASSERT_TRUE(p.Reserve(c.startCapacity));
    ASSERT_TRUE(p.SetSize(c.n));
    EXPECT_EQ(p.capacity, c.capacity) << c.growBy << " " << c.startCapacity << " " << c.n;
    EXPECT_EQ(p.count, c.n);
  }
  // A new picture's palette starts with no storage and a step of 0, so it grows one entry at a
  // time and ends at exactly 16.
  cPicture pic;
  std::vector<std::uint32_t> entries(16, 0x00112233);
  pic.SetPalette(entries.data(), 16);
  EXPECT_EQ(pic.palette.capacity, 16u);
  EXPECT_EQ(pic.palette.At(15), 0x00112233u);
}

}  // namespace
