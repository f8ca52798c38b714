// Fitting, reading and the reduced JPEG decode of thumbnails (both builds).
#include <gtest/gtest.h>

#include <cstdlib>

#include "browser/thumbnail_loader.h"
#include "fileformats/pictures/jpeg_file.h"
#include "fileformats/pictures/picture_file.h"
#include "foundation/scratch_folder.h"

namespace {

constexpr Painter::Color kRed = 0xFFFF0000u;
const cThumbnailGrid kGrid{8, 0xFF112233u, 0xFF445566u};

Painter::cPicture Solid(std::int32_t w, std::int32_t h, Painter::Color c) {
  Painter::cPicture p;
  EXPECT_TRUE(p.Create32(w, h));
  p.Fill(c);
  return p;
}

// A smooth picture with fine detail nowhere, so reduced and full decodes agree closely.
Painter::cPicture Gradient(std::int32_t w, std::int32_t h) {
  Painter::cPicture p;
  EXPECT_TRUE(p.Create32(w, h));
  for (std::int32_t y = 0; y < h; ++y)
    for (std::int32_t x = 0; x < w; ++x) {
      std::uint8_t* px = p.PixelAt(x, y);
      px[0] = std::uint8_t(x * 255 / (w - 1));
      px[1] = std::uint8_t(y * 255 / (h - 1));
      px[2] = std::uint8_t((x + y) * 255 / (w + h - 2));
      px[3] = 0xFF;
    }
  return p;
}

int MaxChannelDifference(const Painter::cPicture& a, const Painter::cPicture& b) {
  int worst = 0;
  for (std::int32_t y = 0; y < a.height; ++y)
    for (std::int32_t x = 0; x < a.width; ++x)
      for (int c = 0; c < 4; ++c) worst = std::max(worst, std::abs(int(a.PixelAt(x, y)[c]) - int(b.PixelAt(x, y)[c])));
  return worst;
}

}  // namespace

TEST(ThumbnailFit, PlacementInA192Box) {
  struct Case {
    std::int32_t sw, sh;
    cRect placed;
  } cases[] = {
      {100, 50, {46, 71, 146, 121}},   // smaller: kept, centred
      {50, 100, {71, 46, 121, 146}},
      {192, 192, {0, 0, 192, 192}},    // exactly the box
      {400, 200, {0, 48, 192, 144}},   // wider: 192 x 96 at top 96 - 48
      {200, 400, {48, 0, 144, 192}},   // taller: 96 x 192 at left 48
      {1, 1000, {96, 0, 97, 192}},     // width 192 / 1000 = 0 becomes 1
      {1000, 1, {0, 96, 192, 97}},     // height 0 becomes 1
      {300, 191, {0, 35, 192, 157}},   // 192 * 191 / 300 = 122, top 96 - 61
      {0, 0, {}},
      {0, 50, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FitThumbnailRect(192, 192, c.sw, c.sh), c.placed) << c.sw << " x " << c.sh;
}

TEST(ThumbnailFit, MadeAtThePlacedSize) {
  struct Case {
    std::int32_t sw, sh, w, h;
  } cases[] = {{100, 50, 100, 50}, {400, 200, 192, 96}, {1, 1000, 1, 192}, {4000, 3000, 192, 144}};
  for (const Case& c : cases) {
    auto t = MakeFittedThumbnail({192, 192}, Solid(c.sw, c.sh, kRed), false, nullptr);
    ASSERT_TRUE(t) << c.sw;
    EXPECT_EQ(t->width, c.w);
    EXPECT_EQ(t->height, c.h);
    EXPECT_EQ(t->format, Painter::Argb32);
    EXPECT_EQ(t->GetPixel(t->width / 2, t->height / 2), kRed);
  }
  EXPECT_FALSE(MakeFittedThumbnail({192, 192}, Painter::cPicture(), false, nullptr));
  EXPECT_FALSE(MakeFittedThumbnail({0, 192}, Solid(10, 10, kRed), false, nullptr));
}

TEST(ThumbnailFit, GridGoesBehindTransparentPixelsOnlyWhenAsked) {
  // The left half transparent, the right half opaque red; 400 x 200 gives 192 x 96.
  Painter::cPicture source = Solid(400, 200, kRed);
  source.FillRect(cRect(0, 0, 200, 200), 0x00000000u);
  auto withGrid = MakeFittedThumbnail({192, 192}, source, true, &kGrid);
  ASSERT_TRUE(withGrid);
  // Cells of 8 from the picture's origin: (x / 8) xor (y / 8) even takes colour 1.
  EXPECT_EQ(withGrid->GetPixel(0, 0), kGrid.color1);
  EXPECT_EQ(withGrid->GetPixel(8, 0), kGrid.color2);
  EXPECT_EQ(withGrid->GetPixel(8, 8), kGrid.color1);
  EXPECT_EQ(withGrid->GetPixel(150, 40), kRed);
  auto without = MakeFittedThumbnail({192, 192}, source, false, &kGrid);
  EXPECT_EQ(without->GetPixel(0, 0) >> 24, 0u);
  auto noGrid = MakeFittedThumbnail({192, 192}, source, true, nullptr);
  EXPECT_EQ(noGrid->GetPixel(0, 0) >> 24, 0u);
}

TEST(ThumbnailFile, GridOnlyBehind32BitPicturesOfOurReaders) {
  cScratchFolder folder;
  PictureFile::cPictureFileFactory factory;
  Painter::cPicture alpha = Solid(64, 32, kRed);
  alpha.FillRect(cRect(0, 0, 32, 32), 0x00000000u);
  const std::u16string png = folder.File("alpha.png");
  PictureFile::cPictureSaveOptions options;
  ASSERT_TRUE(factory.SavePicture(alpha, png.c_str(), options));
  Painter::cPicture check;
  ASSERT_TRUE(factory.LoadPicture(check, png.c_str()));
  ASSERT_EQ(check.format, Painter::Argb32);

  auto t = LoadThumbnailFromFile(&factory, png.c_str(), {192, 192}, &kGrid);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->width, 64);  // smaller than the box: kept
  EXPECT_EQ(t->height, 32);
  EXPECT_EQ(t->GetPixel(0, 0), kGrid.color1);
  EXPECT_EQ(t->GetPixel(8, 0), kGrid.color2);
  EXPECT_EQ(t->GetPixel(40, 10), kRed);

  // A 24-bit file gets no grid; no factory uses a plain one.
  const std::u16string bmp = folder.File("plain.bmp");
  ASSERT_TRUE(factory.SavePicture(Solid(20, 10, 0xFF00FF00u), bmp.c_str(), options));
  auto b = LoadThumbnailFromFile(nullptr, bmp.c_str(), {192, 192}, &kGrid);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->GetPixel(0, 0), 0xFF00FF00u);
}

TEST(ThumbnailFile, FailuresGiveNull) {
  cScratchFolder folder;
  folder.Write("broken.png", "not a png at all");
  folder.Write("notes.txt", "text");
  PictureFile::cPictureFileFactory factory;
  EXPECT_FALSE(LoadThumbnailFromFile(&factory, folder.File("broken.png").c_str(), {192, 192}, &kGrid));
  EXPECT_FALSE(LoadThumbnailFromFile(&factory, folder.File("notes.txt").c_str(), {192, 192}, &kGrid));
  EXPECT_FALSE(LoadThumbnailFromFile(&factory, folder.File("missing.jpg").c_str(), {192, 192}, &kGrid));
  EXPECT_FALSE(LoadThumbnailFromFile(&factory, u"", {192, 192}, &kGrid));
  EXPECT_FALSE(LoadThumbnailFromFile(&factory, nullptr, {192, 192}, &kGrid));
}

TEST(ThumbnailFile, ReducedJpegDecode) {
  cScratchFolder folder;
  PictureFile::cPictureFileFactory factory;
  PictureFile::cPictureSaveOptions options;
  options.quality = 95;
  const std::u16string big = folder.File("big.jpg"), small = folder.File("small.jpg");
  ASSERT_TRUE(factory.SavePicture(Gradient(4000, 3000), big.c_str(), options));
  ASSERT_TRUE(factory.SavePicture(Gradient(300, 200), small.c_str(), options));

  // The decode the thumbnail asks for: 4000 x 3000 placed in 160 is 160 x 120, and 1/8
  // (500 x 375) still covers it; 300 x 200 placed is 160 x 106, and 1/2 (150 x 100) does not.
  auto reduceFor160 = [](std::int32_t w, std::int32_t h) {
    const cRect placed = FitThumbnailRect(160, 160, w, h);
    return PictureFile::cPictureInfo{placed.Width(), placed.Height(), 0};
  };
  struct Case {
    const std::u16string* path;
    std::int32_t w, h;
  } cases[] = {{&big, 500, 375}, {&small, 300, 200}};
  for (const Case& c : cases) {
    PictureFile::cJpegFile jpeg;
    jpeg.reduceTo = reduceFor160;
    Painter::cPicture read;
    ASSERT_TRUE(jpeg.Load(read, c.path->c_str()));
    EXPECT_EQ(read.width, c.w);
    EXPECT_EQ(read.height, c.h);
  }
  // A size needing more than half the height keeps the whole frame, however narrow.
  PictureFile::cJpegFile whole;
  whole.reduceTo = [](std::int32_t, std::int32_t h) { return PictureFile::cPictureInfo{1, h - 1, 0}; };
  Painter::cPicture all;
  ASSERT_TRUE(whole.Load(all, small.c_str()));
  EXPECT_EQ(all.width, 300);

  // The thumbnail through the reduced decode is close to the one from the full decode.
  for (const std::u16string* path : {&big, &small}) {
    auto reduced = LoadThumbnailFromFile(&factory, path->c_str(), {160, 160}, &kGrid);
    ASSERT_TRUE(reduced);
    Painter::cPicture full;
    ASSERT_TRUE(factory.LoadPicture(full, path->c_str()));
    Painter::cPicture full32;
    ASSERT_TRUE(full32.CreateCopy(full));
    auto reference = MakeFittedThumbnail({160, 160}, full32, false, nullptr);
    ASSERT_TRUE(reference);
    ASSERT_EQ(reduced->width, reference->width);
    ASSERT_EQ(reduced->height, reference->height);
    EXPECT_LE(MaxChannelDifference(*reduced, *reference), 6);
  }
}
