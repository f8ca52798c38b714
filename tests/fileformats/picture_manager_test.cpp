#include "fileformats/pictures/picture_manager.h"
#include "foundation/matrix.h"
#include "raster/canvas.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "../foundation/scratch_folder.h"
#include "fileformats/exif/exif_info.h"
#include "fileformats/pictures/bmp_file.h"
#include "picture_test_util.h"

using namespace PictureFile;
using Painter::cPicture;

namespace {

// A BMP of the given size in the folder; its cached picture has w x 3 x h bytes
// (24 bits, stride rounded to 4).
std::u16string MakeBmp(const cScratchFolder& folder, const char* name, int w, int h) {
  cPicture p;
  EXPECT_TRUE(p.Create(w, h, Painter::Rgb24));
  std::memset(p.pixels, 0x55, std::size_t(p.stride) * h);
  const std::u16string path = U16Path(folder.Path() / name);
  cBitmapFile bmp;
  EXPECT_TRUE(bmp.Save(p, path.c_str()));
  return path;
}

TEST(PictureManager, AcquireReleaseAndTrim) {
  cScratchFolder folder;
  const auto big = MakeBmp(folder, "big.bmp", 1024, 400);  // 1,228,800 bytes > 1 MiB
  const auto small = MakeBmp(folder, "small.bmp", 16, 16);  // 768 bytes
  cPictureManager cache;
  cache.SetUp(nullptr);
  EXPECT_EQ(cache.byteLimit, 1u << 20);

  cPicture* a = cache.Acquire(big.c_str());
  ASSERT_NE(a, nullptr);
  cPicture* b = cache.Acquire(big.c_str());
  EXPECT_EQ(a, b);
  ASSERT_EQ(cache.entries.size(), 1u);
  EXPECT_EQ(cache.entries[0]->uses, 2);
  EXPECT_EQ(cache.byteTotal, 1228800u);
  cache.Release(a);
  EXPECT_EQ(cache.entries.size(), 1u);  // still in use
  cache.Release(a);
  EXPECT_TRUE(cache.entries.empty());  // over the limit and unused: gone
  EXPECT_EQ(cache.byteTotal, 0u);

  // A small picture stays below the limit after its release.
  cPicture* s = cache.Acquire(small.c_str());
  ASSERT_NE(s, nullptr);
  cache.Release(s);
  EXPECT_EQ(cache.entries.size(), 1u);
  EXPECT_EQ(cache.byteTotal, 768u);
  EXPECT_EQ(cache.Acquire(U16Path(folder.Path() / "none.bmp").c_str()), nullptr);
  EXPECT_EQ(cache.entries.size(), 1u);
}

TEST(PictureManager, PrefetchStaysUntilTheNextTrim) {
  cScratchFolder folder;
  const auto big = MakeBmp(folder, "big.bmp", 1024, 400);
  cPictureManager cache;
  cache.SetUp(nullptr);
  cache.Prefetch(big.c_str());
  ASSERT_EQ(cache.entries.size(), 1u);
  EXPECT_EQ(cache.entries[0]->uses, 0);
  cPicture* loaded = &cache.entries[0]->picture;
  // Deleting the file shows that Acquire finds the prefetched picture.
  std::filesystem::remove(folder.Path() / "big.bmp");
  std::u16string upper = big;
  for (auto& c : upper)
    if (c >= 'a' && c <= 'z') c = char16_t(c - 32);
  cPicture* p = cache.Acquire(upper.c_str());  // a case-insensitive match
  EXPECT_EQ(p, loaded);
  cache.Release(p);
  EXPECT_TRUE(cache.entries.empty());
}

TEST(PictureManager, TrimDropsTheOldestUnusedUntilBelowTheLimit) {
  cScratchFolder folder;
  const auto a = MakeBmp(folder, "a.bmp", 512, 400);  // 614,400 bytes each
  const auto b = MakeBmp(folder, "b.bmp", 512, 400);
  const auto c = MakeBmp(folder, "c.bmp", 512, 400);
  const auto small = MakeBmp(folder, "small.bmp", 4, 4);
  cPictureManager cache;
  cache.SetUp(nullptr);
  cache.Prefetch(a.c_str());
  cache.Prefetch(b.c_str());
  cache.Prefetch(c.c_str());  // prefetching never trims: 1,843,200 bytes
  EXPECT_EQ(cache.entries.size(), 3u);
  cPicture* held = cache.Acquire(small.c_str());
  ASSERT_NE(held, nullptr);
  // a and b go (1,843,248 -> 614,448 < 1 MiB), c stays.
  ASSERT_EQ(cache.entries.size(), 2u);
  EXPECT_TRUE(cache.entries[0]->path == c);
  EXPECT_EQ(cache.byteTotal, 614400u + 48u);
}

TEST(PictureManager, TrimAtExactlyTheLimit) {
  cScratchFolder folder;
  const auto a = MakeBmp(folder, "a.bmp", 512, 400);  // 614,400 bytes each
  const auto b = MakeBmp(folder, "b.bmp", 512, 400);
  const auto c = MakeBmp(folder, "c.bmp", 512, 400);
  const auto small = MakeBmp(folder, "small.bmp", 4, 4);  // 48 bytes
  const std::size_t total = 3 * 614400u + 48u;
  struct Case {
    std::size_t limit, kept, bytes;
  } cases[] = {
      {total, 4, total},  // a total equal to the limit is not too large: nothing goes
      // Dropping a lands exactly on the limit, which is not below it: b goes too.
      {total - 614400u, 2, 614400u + 48u},
      {total - 614400u + 1, 3, total - 614400u},  // below after a: the walk stops
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.limit);
    cPictureManager cache;
    cache.SetUp(nullptr);
    cache.byteLimit = t.limit;
    cache.Prefetch(a.c_str());
    cache.Prefetch(b.c_str());
    cache.Prefetch(c.c_str());
    ASSERT_NE(cache.Acquire(small.c_str()), nullptr);
    EXPECT_EQ(cache.entries.size(), t.kept);
    EXPECT_EQ(cache.byteTotal, t.bytes);
    EXPECT_TRUE(cache.entries.back()->path == small);
  }
}

TEST(PictureManager, RemoveAndClear) {
  cScratchFolder folder;
  const auto one = MakeBmp(folder, "one.bmp", 8, 8);
  const auto two = MakeBmp(folder, "two.bmp", 4, 4);
  cPictureManager cache;
  cache.SetUp(nullptr);
  cache.Prefetch(one.c_str());
  cache.Prefetch(two.c_str());
  EXPECT_EQ(cache.byteTotal, 8u * 24 + 4u * 12);
  cache.Remove(u"elsewhere.bmp");
  EXPECT_EQ(cache.entries.size(), 2u);
  cache.Remove(one.c_str());
  EXPECT_EQ(cache.entries.size(), 1u);
  EXPECT_EQ(cache.byteTotal, 4u * 12);
  cache.ClearEntries();
  EXPECT_TRUE(cache.entries.empty());
  EXPECT_EQ(cache.byteTotal, 0u);
}

TEST(PictureManager, AReadAheadIsFoundByAcquireRemoveAndClear) {
  cScratchFolder folder;
  const auto big = MakeBmp(folder, "big.bmp", 1024, 400);
  const auto two = MakeBmp(folder, "two.bmp", 4, 4);
  {
    cPictureManager cache;
    cache.SetUp(nullptr);
    cache.ReadAhead(big.c_str());
    cache.ReadAhead(big.c_str());  // once only
    cache.ReadAhead(U16Path(folder.Path() / "none.bmp").c_str());
    cache.FinishReadAhead();
    // One entry, unused and untrimmed; the missing file leaves nothing.
    ASSERT_EQ(cache.entries.size(), 1u);
    EXPECT_EQ(cache.entries[0]->uses, 0);
    EXPECT_EQ(cache.byteTotal, 1228800u);
    cPicture* loaded = &cache.entries[0]->picture;
    std::filesystem::remove(folder.Path() / "big.bmp");
    EXPECT_EQ(cache.Acquire(big.c_str()), loaded);
    cache.ReadAhead(big.c_str());  // cached: no second read
    cache.FinishReadAhead();
    EXPECT_EQ(cache.entries.size(), 1u);
  }
  {
    // Acquire takes the read-ahead of its path (waiting for it): one entry, not two.
    const auto again = MakeBmp(folder, "again.bmp", 64, 64);
    cPictureManager cache;
    cache.SetUp(nullptr);
    cache.ReadAhead(again.c_str());
    cPicture* first = cache.Acquire(again.c_str());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->width, 64);
    EXPECT_EQ(cache.entries.size(), 1u);
    // Remove takes a pending read-ahead with it; Clear and the end wait for theirs.
    cache.ReadAhead(two.c_str());
    cache.Remove(two.c_str());
    cache.FinishReadAhead();
    EXPECT_EQ(cache.entries.size(), 1u);
    cache.ReadAhead(two.c_str());
    cache.ClearEntries();
    EXPECT_TRUE(cache.entries.empty());
    EXPECT_EQ(cache.byteTotal, 0u);
    cache.ReadAhead(two.c_str());
  }
}

// The viewer's picture the way the Part spells it out, as the reference: the reader's
// picture copied into a 32-bit picture with its record, then turned upright as the
// record's orientation asks.
cPicture ViewerPictureByCopy(const std::u16string& path) {
  cPicture loaded, shown;
  EXPECT_TRUE(cPictureFileFactory().LoadPicture(loaded, path.c_str()));
  EXPECT_TRUE(shown.Create32(loaded.width, loaded.height));
  EXPECT_TRUE(shown.CopyPixels(loaded));
  if (shown.info) cPicture::ApplyExifOrientation(shown, shown.info);
  return shown;
}

// What the viewer does with Take's picture.
cPicture Upright(cPicture taken, bool upright) {
  if (!upright && taken.info) cPicture::ApplyExifOrientation(taken, taken.info);
  return taken;
}

bool SameBytes(const cPicture& a, const cPicture& b) {
  if (a.width != b.width || a.height != b.height || a.format != b.format || !a.pixels || !b.pixels) return false;
  for (int y = 0; y < a.height; ++y)
    if (std::memcmp(a.Row(y), b.Row(y), std::size_t(a.width) * 4) != 0) return false;
  return true;
}

// A JPEG of w x h whose every part differs (a turn or mirror shows), written with the
// orientation in its record.
std::u16string MakeJpeg(const cScratchFolder& folder, const char* name, int w, int h, std::uint32_t orientation) {
  cPicture p;
  EXPECT_TRUE(p.Create32(w, h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      p.SetPixel({x, y}, 0xFF000000u | std::uint32_t(x * 255 / w) << 16 | std::uint32_t(y * 255 / h) << 8 |
                             std::uint32_t((x / 16 + y / 24) % 2 ? 200 : 40));
  auto record = std::make_unique<cExifInfo>();
  record->SetOrientation(orientation);
  p.SetInfo(std::move(record));
  const std::u16string path = U16Path(folder.Path() / name);
  EXPECT_TRUE(cPictureFileFactory().SavePicture(p, path.c_str(), cPictureSaveOptions{}));
  return path;
}

TEST(PictureManager, TakeGivesTheViewerThePicturesOfTheCopyRoadByteForByte) {
  cScratchFolder folder;
  // 640 x 480 x 4 bytes is above the window's 1 MiB limit, 96 x 64 below it.
  struct cCase {
    const char* name;
    int w, h;
    std::uint32_t orientation;
    bool readAhead, heldElsewhere;
    bool moves;  // the entry is dropped at once, so its pixels move over
  };
  const cCase cases[] = {
      {"upright.jpg", 640, 480, 1, false, false, true},
      {"turned6.jpg", 640, 480, 6, false, false, true},
      {"turned3.jpg", 640, 480, 3, true, false, true},
      {"turned8.jpg", 640, 480, 8, true, false, true},
      {"mirror2.jpg", 640, 480, 2, false, false, true},
      {"transverse7.jpg", 640, 480, 7, false, true, false},
      {"small5.jpg", 96, 64, 5, false, false, false},
  };
  for (const cCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::u16string path = MakeJpeg(folder, c.name, c.w, c.h, c.orientation);
    const cPicture expected = ViewerPictureByCopy(path);
    cPictureManager cache;
    cache.SetUp(nullptr);
    if (c.readAhead) {
      cache.ReadAhead(path.c_str());
      cache.FinishReadAhead();
    }
    cPicture* held = c.heldElsewhere ? cache.Acquire(path.c_str()) : nullptr;
    cPicture into;
    ASSERT_TRUE(into.Create32(7, 5));  // the picture shown before
    bool upright = false;
    ASSERT_TRUE(cache.Take(path.c_str(), into, upright));
    const std::uint8_t* taken = into.pixels;
    const cPicture shown = Upright(std::move(into), upright);
    EXPECT_TRUE(SameBytes(shown, expected));
    ASSERT_NE(shown.info, nullptr);
    EXPECT_EQ(shown.info->Orientation(), c.orientation);  // the view forgets it itself
    // The cache holds what Acquire and Release would leave.
    if (c.moves) {
      EXPECT_TRUE(cache.entries.empty());
      EXPECT_EQ(cache.byteTotal, 0u);
    } else {
      ASSERT_EQ(cache.entries.size(), 1u);
      EXPECT_EQ(cache.entries[0]->uses, held ? 1 : 0);
      EXPECT_NE(cache.entries[0]->picture.pixels, taken);  // a copy, not the entry's own
      EXPECT_EQ(cache.byteTotal, cPictureManager::EntryBytes(*cache.entries[0]));
      if (held) {
        EXPECT_TRUE(SameBytes(Upright(cPicture(*held), true), expected));
        cache.Release(held);
        EXPECT_TRUE(cache.entries.empty());
      }
    }
  }
}

// The viewer stepping through a folder as it does on Next, with and without the next
// picture read ahead: every shown picture is the Part's copy road of its file, though
// each decode now writes into the pages the picture before last was shown in. A file
// that cannot be read leaves the shown picture; a picture someone else still holds (the
// fade's outgoing one) is never written into.
TEST(PictureManager, StepsReuseTheOutgoingPicturesPagesAndShowTheCopyRoadsPixels) {
  cScratchFolder folder;
  // Same upright size throughout (the turned one is stored 480 x 640), each its own pixels.
  const std::u16string files[] = {
      MakeJpeg(folder, "a.jpg", 640, 480, 1), MakeJpeg(folder, "b.jpg", 480, 640, 6),
      U16Path(folder.Path() / "broken.jpg"), MakeJpeg(folder, "c.jpg", 640, 480, 3),
      MakeJpeg(folder, "d.jpg", 640, 480, 2)};
  folder.Write("broken.jpg", std::string("\xFF\xD8\xFF\xE0 not the rest of a JPEG"));
  cPicture expected[5];
  for (int i : {0, 1, 3, 4}) expected[i] = ViewerPictureByCopy(files[i]);
  ASSERT_TRUE(SameBytes(expected[0], expected[0]));
  ASSERT_FALSE(SameBytes(expected[0], expected[4]));  // each file its own pixels
  ASSERT_FALSE(SameBytes(expected[3], expected[4]));
  for (const bool readAhead : {false, true}) {
    SCOPED_TRACE(readAhead ? "read ahead" : "nothing read ahead");
    cPictureManager cache;
    cache.SetUp(nullptr);
    cPicture shown, outgoing, outgoingBytes;
    std::vector<const std::uint8_t*> pages;
    for (int round = 0; round < 2; ++round)
      for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        bool upright = false;
        const std::uint8_t* before = shown.pixels;
        const bool loaded = cache.Take(files[i].c_str(), shown, upright);
        // The next file's decode runs on the worker while this one is looked at.
        if (readAhead) cache.ReadAhead(files[(i + 1) % 5].c_str());
        if (i == 2) {
          EXPECT_FALSE(loaded);
          EXPECT_EQ(shown.pixels, before);
          EXPECT_TRUE(SameBytes(shown, expected[1]));
          continue;
        }
        ASSERT_TRUE(loaded);
        EXPECT_TRUE(upright);
        EXPECT_TRUE(SameBytes(shown, expected[i]));
        pages.push_back(shown.pixels);
        if (!outgoing.IsEmpty()) {
          EXPECT_TRUE(SameBytes(outgoing, outgoingBytes)) << "a held picture was written";
        }
        // In the second round a fade holds the shown picture's pages while the next steps.
        if (round == 1 && i == 1) {
          outgoing = shown;
          ASSERT_TRUE(outgoing.IsShared());
          ASSERT_TRUE(outgoingBytes.CreateCopy(shown));
        }
        if (readAhead) cache.FinishReadAhead();
      }
    if (!outgoing.IsEmpty()) {
      EXPECT_TRUE(SameBytes(outgoing, outgoingBytes)) << "a held picture was written";
    }
    // Two pages serve the steps in turn, but for the one the fade held.
    ASSERT_EQ(pages.size(), 8u);
    EXPECT_EQ(pages[2], pages[0]);
    EXPECT_EQ(pages[3], pages[1]);
    EXPECT_NE(pages[1], pages[0]);
    cache.ClearEntries();
    EXPECT_TRUE(cache.Spare().IsEmpty());
  }
}

TEST(PictureManager, TakeCopiesAnotherFormatAndLeavesTheViewAsItWasOnAMissingFile) {
  cScratchFolder folder;
  const auto bmp = MakeBmp(folder, "big.bmp", 1024, 400);
  cPictureManager cache;
  cache.SetUp(nullptr);
  cPicture into;
  bool upright = true;
  ASSERT_TRUE(cache.Take(bmp.c_str(), into, upright));
  EXPECT_FALSE(upright);
  EXPECT_TRUE(SameBytes(into, ViewerPictureByCopy(bmp)));
  EXPECT_TRUE(cache.entries.empty());
  EXPECT_EQ(cache.byteTotal, 0u);
  const std::uint8_t* before = into.pixels;
  EXPECT_FALSE(cache.Take(U16Path(folder.Path() / "none.jpg").c_str(), into, upright));
  EXPECT_EQ(into.pixels, before);
  EXPECT_EQ(into.width, 1024);
}

// A failed load says why, for the viewer's message, without the caller opening the
// file again; a read-ahead that failed first tells the same.
TEST(PictureManager, AFailedLoadSaysWhy) {
  cScratchFolder folder;
  const auto good = MakeBmp(folder, "good.bmp", 64, 48);
  std::vector<std::uint8_t> bytes;
  {
    std::ifstream in(std::filesystem::path(folder.Path() / "good.bmp"), std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  ASSERT_GT(bytes.size(), 200u);
  // The header of the 64 x 48 picture with a third of its rows.
  folder.Write("short.bmp", std::string(bytes.begin(), bytes.begin() + std::ptrdiff_t(bytes.size() / 3)));
  folder.Write("broken.jpg", "not a picture");
  folder.Write("notes.xyz", "not a picture");
  struct cCase {
    const char* name;
    PictureError why;
  } const cases[] = {
      {"none.bmp", PictureError::CannotOpen},
      {"broken.jpg", PictureError::BadFormat},
      {"notes.xyz", PictureError::BadFormat},  // no reader takes it
      {"short.bmp", PictureError::CutShort},
  };
  for (const bool ahead : {false, true}) {
    cPictureManager cache;
    cache.SetUp(nullptr);
    for (const cCase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (ahead ? " read ahead first" : ""));
      const std::u16string path = U16Path(folder.Path() / c.name);
      if (ahead) {
        cache.ReadAhead(path.c_str());
        cache.FinishReadAhead();
      }
      cPicture into;
      bool upright = false;
      EXPECT_FALSE(cache.Take(path.c_str(), into, upright));
      EXPECT_EQ(cache.lastError, c.why);
      // A load that works clears it.
      ASSERT_TRUE(cache.Take(good.c_str(), into, upright));
      EXPECT_EQ(cache.lastError, PictureError::None);
    }
  }
}

TEST(PictureOperations, Rotate) {
  cPicture src;
  ASSERT_TRUE(src.Create32(100, 50));
  src.Fill(0xFF0000FF);
  src.SetPixel({0, 0}, 0xFFFF0000);
  cPictureRotateOperation op;
  op.mode = 2;
  op.angle = 45;
  op.backgroundColor = 0xFF00FF00;
  std::int32_t minX, minY, maxX, maxY;
  cPictureRotateOperation::BoundingBox(100, 50, 45, minX, minY, maxX, maxY);
  EXPECT_EQ(minX, -35);
  EXPECT_EQ(maxX, 70);
  EXPECT_EQ(minY, 0);
  EXPECT_EQ(maxY, 105);
  cPicture dst;
  ASSERT_TRUE(op.Apply(dst, src));
  EXPECT_EQ(dst.width, 105);
  EXPECT_EQ(dst.height, 105);
  EXPECT_EQ(dst.GetPixel(0, 0), 0xFF00FF00u);      // outside the turned picture
  EXPECT_EQ(dst.GetPixel(35, 52), 0xFF0000FFu);    // inside it

  cPicture quarter, byAngle;
  op.angle = 90;
  ASSERT_TRUE(op.Apply(byAngle, src));
  cPictureRotateOperation cw;
  cw.mode = 1;
  ASSERT_TRUE(cw.Apply(quarter, src));
  ASSERT_EQ(quarter.width, 50);
  ASSERT_EQ(byAngle.width, 50);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 50; ++x) ASSERT_EQ(byAngle.GetPixel(x, y), quarter.GetPixel(x, y));
  EXPECT_EQ(quarter.GetPixel(49, 0), 0xFFFF0000u);  // top-left went to top-right
  op.angle = 0;
  ASSERT_TRUE(op.Apply(byAngle, src));
  EXPECT_EQ(byAngle.width, 100);
}

// Any other angle draws the source through the turn, shifted by the box's
// negative corner, onto the background: the transformed kernel, not a
// resampling of our own.
TEST(PictureOperations, RotateByAngleDrawsThroughTheTurnedMatrix) {
  cPicture src;
  ASSERT_TRUE(src.Create32(37, 23));
  for (int y = 0; y < 23; ++y)
    for (int x = 0; x < 37; ++x) src.SetPixel({x, y}, 0x80000000u | std::uint32_t(x * 6) << 16 | std::uint32_t(y * 11));
  for (float degrees : {30.0f, 135.0f, -60.0f}) {
    cPictureRotateOperation op;
    op.mode = 2;
    op.angle = degrees;
    op.backgroundColor = 0xFF204060;
    cPicture dst;
    ASSERT_TRUE(op.Apply(dst, src));
    std::int32_t minX, minY, maxX, maxY;
    cPictureRotateOperation::BoundingBox(37, 23, degrees, minX, minY, maxX, maxY);
    cPicture expected;
    ASSERT_TRUE(expected.Create32(maxX - minX, maxY - minY));
    expected.Fill(0xFF204060);
    cMatrix3 turn;
    turn.SetRotation(degrees * 3.1415927f / 180.0f);
    cMatrix3 matrix;
    cMatrix3::Multiply(matrix, turn, cMatrix3::Translation(float(-minX), float(-minY)));
    Painter::cCanvas canvas(expected);
    canvas.BlendTransformedNormal(matrix, src, {0, 0, 37, 23}, 255);
    ASSERT_EQ(dst.width, expected.width);
    ASSERT_EQ(dst.height, expected.height);
    for (int y = 0; y < dst.height; ++y)
      for (int x = 0; x < dst.width; ++x)
        ASSERT_EQ(dst.GetPixel(x, y), expected.GetPixel(x, y)) << degrees << " at " << x << "," << y;
  }
}

TEST(PictureOperations, ResizeAndFlip) {
  cPicture src;
  ASSERT_TRUE(src.Create32(4, 2));
  src.Fill(0xFF102030);
  src.SetPixel({0, 0}, 0xFFFFFFFF);
  auto exif = std::make_unique<cExifInfo>();
  exif->SetOrientation(3);
  src.SetInfo(std::move(exif));
  cPictureResizeOperation resize;
  resize.width = 8;
  resize.height = 4;
  resize.sampling = 0;
  cPicture dst;
  ASSERT_TRUE(resize.Apply(dst, src));
  EXPECT_EQ(dst.width, 8);
  ASSERT_NE(dst.info, nullptr);
  EXPECT_NE(dst.info, src.info);
  EXPECT_EQ(dst.info->Orientation(), 3u);
  EXPECT_EQ(dst.GetPixel(1, 1), 0xFFFFFFFFu);
  for (auto size : {std::pair{0, 0}, std::pair{40000, 2}}) {
    resize.width = size.first;
    resize.height = size.second;
    EXPECT_FALSE(resize.Apply(dst, src));
  }
  cPictureFlipOperation flip;
  flip.flipHorizontal = flip.flipVertical = true;
  ASSERT_TRUE(flip.Apply(dst, src));
  EXPECT_EQ(dst.GetPixel(3, 1), 0xFFFFFFFFu);
}

}  // namespace
