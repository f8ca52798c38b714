// The per-picture pipeline: turns, Exif orientation, crop, the five resize
// modes, filters in order and the insert scene's anchor.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "batch/batch_test_util.h"
#include "document/group.h"
#include "document/picture_object.h"
#include "document/scene.h"
#include "fileformats/native/batch_job.h"
#include "filters/core/catalogue.h"
#include "filters/tone_filters.h"

using namespace Morlaven;
using BatchTest::Grid;
using BatchTest::Letters;
using PictureFile::cExifInfo;

namespace {

// Splits a grid text at its slashes, one string per pixel row: "abc/def" gives "abc" and "def".
std::vector<std::string> Rows(const std::string& grid) {
  std::vector<std::string> rows;
  std::stringstream in(grid);
  for (std::string row; std::getline(in, row, '/');) rows.push_back(row);
  return rows;
}
// The inverse of Rows: a slash goes before each row but the first, so the result compares directly
// with Grid's text.
std::string Join(const std::vector<std::string>& rows) {
  std::string s;
  for (std::size_t i = 0; i < rows.size(); ++i) s += (i ? "/" : "") + rows[i];
  return s;
}
// Mirror left to right: every row read backwards.
std::string MirrorRows(const std::string& grid) {
  // "abc/def" becomes "cba/fed"; the order of the rows stays.
  auto rows = Rows(grid);
  for (auto& r : rows) std::reverse(r.begin(), r.end());
  return Join(rows);
}
// Mirror top to bottom: the rows in reverse order.
std::string ReverseRows(const std::string& grid) {
  // "abc/def" becomes "def/abc"; the letters within a row stay in place.
  auto rows = Rows(grid);
  std::reverse(rows.begin(), rows.end());
  return Join(rows);
}

}  // namespace

// Expected grids are built from text alone, so the pixel code is checked against an independent
// calculation for all sixteen combinations of turn and flips.
TEST(BatchPipeline, RotationsAndFlipsOfThreeByTwo) {
  // abc/def turned as the record's rotation names it: 1 a quarter counter-clockwise
  // (the left column becomes the bottom row), 2 clockwise, 3 a half turn.
  const char* turned[4] = {"abc/def", "cf/be/ad", "da/eb/fc", "fed/cba"};
  const Painter::cPicture source = Letters(3, 2);
  for (int rotation = 0; rotation < 4; ++rotation)
    for (int flips = 0; flips < 4; ++flips) {
      // The two low bits of the counter are the two flips, so 0 to 3 covers none, horizontal,
      // vertical and both.
      const bool h = flips & 1, v = flips & 2;
      SCOPED_TRACE("rotation " + std::to_string(rotation) + " h " + std::to_string(h) + " v " + std::to_string(v));
      cBatchJob job;
      job.rotation = rotation;
      job.flipHorizontally = h;
      job.flipVertically = v;
      // The flips act on the turned picture. For rotation 1 with a horizontal flip, "cf/be/ad"
      // becomes "fc/eb/da"; flipping first and then turning would give "ad/be/cf".
      std::string expected = turned[rotation];
      if (h) expected = MirrorRows(expected);
      if (v) expected = ReverseRows(expected);
      Painter::cPicture target;
      // The return value tells whether anything was done: it is false only for rotation 0 without
      // flips.
      EXPECT_EQ(job.RotateAndFlip(target, source), rotation != 0 || h || v);
      Painter::cPicture work(source);
      // The new job has neither crop nor resize mode, so this call changes the picture by the turn
      // and the flips alone.
      job.RotateAndResize(work);
      EXPECT_EQ(Grid(work), expected);
      EXPECT_EQ(Grid(source), "abc/def");  // never changed through a shared buffer
    }
}

TEST(BatchPipeline, ExifOrientationTurnsUprightAndUpdatesOnlyPresentTags) {
  // The upright picture of a stored abc/def under each Exif orientation.
  const char* upright[9] = {"", "abc/def", "cba/fed", "fed/cba", "def/abc",
                            "ad/be/cf", "da/eb/fc", "fc/eb/da", "cf/be/ad"};
  for (std::uint32_t o = 1; o <= 8; ++o)
    for (bool sizeTags : {true, false}) {
      SCOPED_TRACE("orientation " + std::to_string(o) + (sizeTags ? " with size tags" : ""));
      Painter::cPicture source = Letters(3, 2);
      source.SetInfo(BatchTest::Record(o, sizeTags));
      cBatchJob job;
      job.exifAutoRotate = true;
      job.rotation = 2;  // not used in this mode
      // The manual rotation and flip are set on purpose: if either were still applied in Exif
      // mode, the grids would not match.
      job.flipHorizontally = true;
      Painter::cPicture work(source);
      job.RotateAndResize(work);
      EXPECT_EQ(Grid(work), upright[o]);
      ASSERT_TRUE(work.info);
      // Orientation 1 is already upright, so only the other seven change the pixels.
      const bool turned = o != 1;
      EXPECT_EQ(work.info->Orientation(), 1u);  // upright either way
      EXPECT_EQ(work.info->exifIfd.tags.size(), sizeTags ? 2u : 0u);  // none added
      if (sizeTags) {
        // The size tags must follow the pixels. Orientation 6 turns 3 x 2 into 2 x 3, so the tags
        // become 2 and 3; orientation 2 only mirrors and keeps 3 and 2.
        EXPECT_EQ(work.info->exifIfd.Find(cExifInfo::kTagPixelXDimension)->Value32(), std::uint32_t(turned ? work.width : 3));
        EXPECT_EQ(work.info->exifIfd.Find(cExifInfo::kTagPixelYDimension)->Value32(), std::uint32_t(turned ? work.height : 2));
      }
      // The work picture starts as a copy of the source, so its record must be separated before
      // the tags are rewritten, or the source's orientation would change too.
      EXPECT_EQ(source.info->Orientation(), o);
    }
  // Without a record, or without the tag, nothing turns.
  cBatchJob job;
  job.exifAutoRotate = true;
  Painter::cPicture bare = Letters(3, 2), target;
  EXPECT_FALSE(job.RotateAndFlip(target, bare));
  // Orientation 0 asks the helper for a record without the tag; the size tags alone must not cause
  // a turn.
  bare.SetInfo(BatchTest::Record(0, true));
  EXPECT_FALSE(job.RotateAndFlip(target, bare));
}

TEST(BatchPipeline, ManualTurnResetsOrientationButAFlipAloneKeepsIt) {
  Painter::cPicture source = Letters(3, 2);
  source.SetInfo(BatchTest::Record(6, true));
  cBatchJob job;
  job.rotation = 1;
  Painter::cPicture turned(source);
  job.RotateAndResize(turned);
  // After a manual turn the old value 6 must not remain, or a viewer that honours the tag would
  // turn the picture once more.
  EXPECT_EQ(turned.info->Orientation(), 1u);
  EXPECT_EQ(turned.info->exifIfd.Find(cExifInfo::kTagPixelXDimension)->Value32(), 2u);
  EXPECT_EQ(turned.info->exifIfd.Find(cExifInfo::kTagPixelYDimension)->Value32(), 3u);
  cBatchJob flip;
  flip.flipVertically = true;
  Painter::cPicture flipped(source);
  flip.RotateAndResize(flipped);
  EXPECT_EQ(Grid(flipped), "def/abc");
  // A flip swaps no sides and leaves the tag at 6, unlike a turn, so a viewer still applies that
  // orientation to the flipped pixels.
  EXPECT_EQ(flipped.info->Orientation(), 6u);
}

TEST(BatchPipeline, CropFollowsTheTurnAndIgnoresARectangleThatDoesNotFit) {
  Painter::cPicture source;
  source.Create32(640, 480);
  // Each pixel stores its own position: y below 480 fits in the low ten bits, and x below 640 fits
  // in the ten above, clear of alpha. A result pixel thus names the source pixel it came from.
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) source.SetPixel({x, y}, 0xFF000000u | std::uint32_t(x << 10 | y));
  // Computes the same code as the loop above, so expected corners can be written as source
  // positions.
  auto at = [](int x, int y) { return 0xFF000000u | std::uint32_t(x << 10 | y); };
  struct Case {
    int rotation;
    cRect crop;
    int w, h;
    std::uint32_t corner;  // the result's top-left pixel
  };
  // A rectangle that does not fit is dropped whole, not trimmed to the picture, so those rows
  // expect the full size. The fit is judged after the turn: bottom 641 is one too many for the
  // turned height of 640.
  const Case cases[] = {
      {0, {100, 100, 300, 200}, 200, 100, at(100, 100)},
      {0, {100, 100, 641, 200}, 640, 480, at(0, 0)},    // one past the right edge
      {0, {100, 100, 300, 481}, 640, 480, at(0, 0)},    // one past the bottom
      {0, {-1, 100, 300, 200}, 640, 480, at(0, 0)},
      {0, {1, 2, 640, 480}, 639, 478, at(1, 2)},        // reaching the edges exactly
      {0, {5, 5, 5, 200}, 640, 480, at(0, 0)},          // empty
      // Turned counter-clockwise to 480 x 640: turned (x, y) is source (639 - y, x).
      {1, {100, 100, 300, 200}, 200, 100, at(539, 100)},
      {1, {100, 100, 300, 641}, 480, 640, at(639, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rotation) + ": " + std::to_string(c.crop.left) + "," + std::to_string(c.crop.top) +
                 "," + std::to_string(c.crop.right) + "," + std::to_string(c.crop.bottom));
    cBatchJob job;
    job.rotation = c.rotation;
    // The edges are written straight into the job, so rectangles that do not fit reach the
    // pipeline unchanged.
    job.cropLeft = c.crop.left;
    job.cropTop = c.crop.top;
    job.cropRight = c.crop.right;
    job.cropBottom = c.crop.bottom;
    Painter::cPicture work(source);
    job.RotateAndResize(work);
    EXPECT_EQ(work.width, c.w);
    EXPECT_EQ(work.height, c.h);
    EXPECT_EQ(work.GetPixel(0, 0), c.corner);
  }
  // The last row and column of the cut are the rectangle's own.
  cBatchJob job;
  job.cropLeft = 100, job.cropTop = 100, job.cropRight = 300, job.cropBottom = 200;
  Painter::cPicture work(source);
  job.RotateAndResize(work);
  // Right and bottom are exclusive: 300 - 100 gives 200 columns, and the last of them, 199, is
  // source column 299.
  EXPECT_EQ(work.GetPixel(199, 99), at(299, 199));
}

TEST(BatchPipeline, FiveResizeModes) {
  struct Case {
    int mode, width, height, sw, sh;
    int w, h;  // 0 x 0: an empty picture
  };
  // Mode 1 derives the height: 800 * 3000 / 4000 = 600. Mode 4 sets the longer side, so 3000 x
  // 4000 becomes 750 x 1000. Mode 5 sets the shorter side: 1000 * 4000 / 3000 is 1333.3, cut to
  // 1333.
  const Case cases[] = {
      {1, 800, 0, 4000, 3000, 800, 600},
      {1, 0, 0, 4000, 3000, 0, 0},        // width 0: empty
      {1, -5, 0, 40, 30, 0, 0},
      {2, 0, 300, 4000, 3000, 400, 300},
      {3, 123, 45, 4000, 3000, 123, 45},  // the ratio is not kept
      {4, 1000, 0, 3000, 4000, 750, 1000},
      {4, 1000, 0, 4000, 3000, 1000, 750},
      {4, 100, 0, 1, 4000, 1, 100},       // never below 1
      {4, 100, 0, 4000, 1, 100, 1},
      {4, 0, 0, 300, 200, 1, 1},          // length at least 1
      {5, 1000, 0, 4000, 3000, 1333, 1000},
      {5, 1000, 0, 3000, 4000, 1000, 1333},
      {5, 10, 0, 20, 20, 10, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + " " + std::to_string(c.width) + " on " +
                 std::to_string(c.sw) + "x" + std::to_string(c.sh));
    cBatchJob job;
    job.resizeMode = c.mode;
    job.resizeWidth = c.width;
    job.resizeHeight = c.height;
    Painter::cPicture source;
    ASSERT_TRUE(source.Create32(c.sw, c.sh));
    source.Fill(0xFF336699u);
    Painter::cPicture target;
    // True means that the mode was handled, not that there are pixels: width 0 in mode 1 also
    // returns true, with an empty target. Callers need IsEmpty to tell the two apart.
    EXPECT_TRUE(job.ResizePicture(target, source));
    EXPECT_EQ(target.width, c.w);
    EXPECT_EQ(target.height, c.h);
    EXPECT_EQ(target.IsEmpty(), c.w == 0);
  }
  // Mode 0 and unknown modes return false and leave the target empty. RotateAndResize must then
  // keep the picture it has instead of taking over that empty target.
  for (int mode : {0, 6, -1}) {
    cBatchJob job;
    job.resizeMode = mode;
    Painter::cPicture source = Letters(3, 2), target;
    EXPECT_FALSE(job.ResizePicture(target, source));
    EXPECT_TRUE(target.IsEmpty());
    job.RotateAndResize(source);
    EXPECT_EQ(Grid(source), "abc/def");
  }
}

TEST(BatchPipeline, ResizeAveragesTheArea) {
  // Each target pixel is the mean of the block it covers (the box mean of an
  // outside resampler); the raster core's fixed-point weights may round it down
  // by up to two. Nearest or bilinear sampling would pick single pixels instead.
  struct Case {
    int sw, sh, w, h;
    std::vector<std::uint8_t> values;
    std::vector<int> means;
  };
  // In the first case the left block holds 0, 40, 80 and 120, a mean of 60, and the right one 200,
  // 100, 20 and 80, a mean of 100. The others put one bright pixel at either end, so each must
  // count for a quarter.
  const Case cases[] = {
      {4, 2, 2, 1, {0, 40, 200, 100, 80, 120, 20, 80}, {60, 100}},
      {4, 1, 1, 1, {0, 0, 0, 200}, {50}},
      {1, 4, 1, 1, {200, 0, 0, 0}, {50}},
  };
  for (const Case& c : cases) {
    Painter::cPicture source;
    source.Create32(c.sw, c.sh);
    for (int i = 0; i < c.sw * c.sh; ++i) {
      const std::uint32_t v = c.values[std::size_t(i)];
      // The values run row by row, and each goes into red, green and blue alike, so a single mean
      // serves for all three channels.
      source.SetPixel({i % c.sw, i / c.sw}, 0xFF000000u | v << 16 | v << 8 | v);
    }
    cBatchJob job;
    job.resizeMode = 3;
    job.resizeWidth = c.w;
    job.resizeHeight = c.h;
    Painter::cPicture target;
    ASSERT_TRUE(job.ResizePicture(target, source));
    for (int i = 0; i < c.w * c.h; ++i) {
      const std::uint32_t px = target.GetPixel(i % c.w, i / c.w);
      // The tolerance is for colours only; an opaque source must stay exactly opaque.
      EXPECT_EQ(px >> 24, 255u);
      for (int shift : {0, 8, 16}) EXPECT_NEAR(int((px >> shift) & 0xFF), c.means[std::size_t(i)], 2) << i;
    }
  }
}

namespace {

// Fixture filters whose order shows: one adds 10 to blue, one doubles it.
class cAddTen : public cFilterOf<cAddTen> {
 public:
  // Writes into the target without sizing it, so the pipeline must pass one as large as the
  // source. Adding 10 to the whole pixel touches only blue as long as blue is at most 245.
  bool Apply(Painter::cPicture& target, const Painter::cPicture& source, const cRect&, const cRect&,
             Pattern::cProgress&) override {
    for (int y = 0; y < source.height; ++y)
      for (int x = 0; x < source.width; ++x) target.SetPixel({x, y}, source.GetPixel(x, y) + 10);
    return true;
  }
};
class cDouble : public cFilterOf<cDouble> {
 public:
  // Works on the low byte alone, but the doubled value must stay below 256 or it would carry into
  // green. The tests keep blue at 15 or less here.
  bool Apply(Painter::cPicture& target, const Painter::cPicture& source, const cRect&, const cRect&,
             Pattern::cProgress&) override {
    for (int y = 0; y < source.height; ++y)
      for (int x = 0; x < source.width; ++x)
        target.SetPixel({x, y}, (source.GetPixel(x, y) & 0xFFFFFF00u) | ((source.GetPixel(x, y) & 0xFF) * 2));
    return true;
  }
};
// Counts its living objects: deleting an entry must delete its filter.
class cCounted : public cFilterOf<cCounted> {
 public:
  // Shared by all objects of the class, so a test that leaves one alive would disturb the counts
  // of any later one.
  static inline int living = 0;
  cCounted() { ++living; }
  // Copies must be counted as well; without this the destructor would subtract objects that were
  // never added. Assignment creates no object and leaves the count alone.
  cCounted(const cCounted& o) : cFilterOf<cCounted>(o) { ++living; }
  cCounted& operator=(const cCounted&) = default;
  ~cCounted() override { --living; }
  bool Apply(Painter::cPicture&, const Painter::cPicture&, const cRect&, const cRect&, Pattern::cProgress&) override {
    return true;
  }
};

// Runs the job's filters in place on a small opaque picture and returns the blue of one pixel,
// which is enough because the fixture filters treat all pixels alike.
std::uint32_t BlueAfter(cBatchJob& job, std::uint32_t blue) {
  Painter::cPicture p;
  p.Create32(2, 2);
  p.Fill(0xFF000000u | blue);
  job.ApplyFilters(p);
  return p.GetPixel(1, 1) & 0xFF;
}

}  // namespace

TEST(BatchPipeline, FiltersRunInListOrderSkippingDisabledAndClasslessEntries) {
  cBatchJob addFirst;
  // Entries are pushed directly, as stored number, enabled flag and filter, because the fixture
  // classes have no number in the catalogue.
  addFirst.filters.push_back({0, 1, std::make_unique<cAddTen>()});
  addFirst.filters.push_back({0, 1, std::make_unique<cDouble>()});
  EXPECT_EQ(BlueAfter(addFirst, 5), 30u);  // (5 + 10) * 2
  cBatchJob doubleFirst;
  doubleFirst.filters.push_back({0, 1, std::make_unique<cDouble>()});
  doubleFirst.filters.push_back({0, 1, std::make_unique<cAddTen>()});
  EXPECT_EQ(BlueAfter(doubleFirst, 5), 20u);  // 5 * 2 + 10
  cBatchJob skipped;
  skipped.filters.push_back({0, 0, std::make_unique<cAddTen>()});  // disabled
  skipped.AddFilterByNumber(9, 50);                                 // the group: no class
  skipped.filters.push_back({0, 1, std::make_unique<cDouble>()});
  // Only the doubling acts: 5 * 2 = 10. Had the disabled filter run as well, the result would be
  // 30.
  EXPECT_EQ(BlueAfter(skipped, 5), 10u);
  // Only the classless and disabled entries: the job copies plainly.
  skipped.filters.pop_back();
  skipped.outputFolderMode = 0;
  EXPECT_TRUE(skipped.IsPlainCopy(nullptr));
}

TEST(BatchJobRecord, AddFilterByNumberClampsAndKeepsClasslessEntries) {
  cBatchJob job;
  EXPECT_EQ(job.AddFilterByNumber(7, 19), 0);   // past the end of an empty list: appended
  EXPECT_EQ(job.AddFilterByNumber(99, 36), 1);  // past the end: appended
  EXPECT_EQ(job.AddFilterByNumber(0, 30), 0);   // 0: in front
  EXPECT_EQ(job.AddFilterByNumber(-3, 50), 0);  // below 0: in front
  EXPECT_EQ(job.AddFilterByNumber(2, 63), 2);
  ASSERT_EQ(job.filters.size(), 5u);
  // The list grows as 19; 19 36; 30 19 36; 50 30 19 36; and 63 then goes in at index 2.
  const std::int32_t numbers[] = {50, 30, 63, 19, 36};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(job.filters[i].storedNumber, numbers[i]);
    EXPECT_EQ(job.filters[i].enabled, 1);
  }
  // Numbers 50 and 63 have no class, but their entries keep the number and the enabled flag, with
  // a null filter.
  EXPECT_FALSE(job.filters[0].filter);
  EXPECT_FALSE(job.filters[2].filter);
  ASSERT_TRUE(job.filters[3].filter);
  // Comparing the dynamic types shows that the job creates the same class for a number as the
  // catalogue does. The assertion before it guards the dereference.
  EXPECT_EQ(typeid(*job.filters[3].filter), typeid(*CreateFilterFromStoredNumber(19)));
  ASSERT_TRUE(job.filters[4].filter);
  EXPECT_EQ(typeid(*job.filters[4].filter), typeid(*CreateFilterFromStoredNumber(36)));
  // Every number of the table has a class; the group, 63, 64 and the looks none.
  for (int n = 0; n <= 90; ++n) {
    // The numbers 38 to 50, 63, 64 and 79 to 90 must give a null filter.
    const bool listed = (n <= 37) || (n >= 51 && n <= 62) || (n >= 65 && n <= 78);
    EXPECT_EQ(bool(cBatchJob::CreateBatchFilter(n)), listed) << n;
  }
}

TEST(BatchJobRecord, SetDefaultsRestoresEveryFieldAndFreesTheFilters) {
  cBatchJob job;
  job.filters.push_back({0, 1, std::make_unique<cCounted>()});
  job.filters.push_back({0, 0, std::make_unique<cCounted>()});
  {
    // The inner scope ends the copy's life: two originals and two clones make 4, and leaving the
    // scope brings the count back to 2. Shared filters would have kept it at 2 throughout.
    cBatchJob copy(job);  // copies clone their filters
    EXPECT_EQ(cCounted::living, 4);
    EXPECT_NE(copy.filters[0].filter.get(), job.filters[0].filter.get());
  }
  EXPECT_EQ(cCounted::living, 2);
  // Each value set here differs from its default, so a field that SetDefaults forgot would show
  // below.
  job.samplePath = u"x.jpg";
  job.resizeMode = 4;
  job.anchor = 0;
  job.quality = 10;
  job.removeExif = true;
  job.namePieces[2] = {3, u"Serial"};
  job.cropRight = 9;
  job.extra = 3;
  job.cropOption = 1;
  job.datePattern = u"dd";
  job.SetDefaults();
  // Clearing the list must also destroy the disabled entry's filter, not just the active one's.
  EXPECT_EQ(cCounted::living, 0);
  EXPECT_TRUE(job.filters.empty());
  EXPECT_TRUE(job.samplePath.IsEmpty());
  EXPECT_EQ(job.resizeMode, 0);
  // The default size is 800 x 600 although mode 0 does not use it.
  EXPECT_EQ(job.resizeWidth, 800);
  EXPECT_EQ(job.resizeHeight, 600);
  EXPECT_EQ(job.anchor, 4);
  EXPECT_EQ(job.quality, 95);
  EXPECT_FALSE(job.removeExif);
  EXPECT_EQ(job.namePieces[2].kind, 0);
  EXPECT_TRUE(job.namePieces[2].text.IsEmpty());
  EXPECT_EQ(job.cropRight, 0);
  EXPECT_EQ(job.extra, 0);
  EXPECT_EQ(job.cropOption, 0);
  EXPECT_EQ(std::u16string(job.datePattern.c_str()), u"yyyymmdd");
  EXPECT_EQ(std::u16string(job.subFolder.c_str()), u"New");
  // Mode 1 and the folder "New" belong together as defaults: results go into a subfolder and not
  // among the source pictures.
  EXPECT_EQ(job.outputFolderMode, 1);
  EXPECT_EQ(job.serialStart, 1);
  EXPECT_EQ(job.serialDigits, 1);
}

TEST(BatchPipeline, AnEmptyJobCopiesWithItsExifAndRemoveExifDropsIt) {
  Painter::cPicture source = Letters(3, 2);
  source.SetInfo(BatchTest::Record(6, true));
  cBatchJob job;
  job.outputFolderMode = 0;
  ASSERT_TRUE(job.IsPlainCopy(nullptr));
  Painter::cPicture result;
  EXPECT_TRUE(job.Apply(result, source, nullptr));
  // The record says orientation 6, but exifAutoRotate is off, so the pixels stay as stored and the
  // tag travels along.
  EXPECT_EQ(Grid(result), "abc/def");
  ASSERT_TRUE(result.info);
  EXPECT_TRUE(result.info->ifd0 == source.info->ifd0);
  EXPECT_TRUE(result.info->exifIfd == source.info->exifIfd);
  // Equal tags in a separate record: later changes to the result's Exif data must not reach the
  // source.
  EXPECT_NE(result.info, source.info);
  job.removeExif = true;
  // The option alone rules out a plain copy, since copying as is would carry the Exif record
  // along.
  EXPECT_FALSE(job.IsPlainCopy(nullptr));
  Painter::cPicture dropped;
  job.Apply(dropped, source, nullptr);
  EXPECT_EQ(Grid(dropped), "abc/def");
  EXPECT_FALSE(dropped.info);
}

// A crop rectangle is empty when it has no width or no height; an insert scene whose only
// child is the background in first place carries no overlay.
TEST(BatchPipeline, APlainCopyNeedsAnEmptyCropAndNoOverlay) {
  // The second row has width but no height, the third height but no width, and both count as
  // empty. The last is a single pixel, already a real crop.
  struct Case {
    std::int32_t left, top, right, bottom;
    bool plain;
  } cases[] = {
      {0, 0, 0, 0, true}, {0, 5, 10, 5, true}, {3, 0, 3, 10, true}, {0, 0, 10, 10, false}, {2, 1, 3, 2, false},
  };
  for (const Case& c : cases) {
    cBatchJob job;
    job.outputFolderMode = 0;
    job.cropLeft = c.left, job.cropTop = c.top, job.cropRight = c.right, job.cropBottom = c.bottom;
    EXPECT_EQ(job.IsPlainCopy(nullptr), c.plain) << c.left << "," << c.top << "," << c.right << "," << c.bottom;
  }
  cBatchJob job;
  job.outputFolderMode = 0;
  cMvScene scene;
  scene.SetSize({20, 10});
  EXPECT_TRUE(job.IsPlainCopy(&scene)) << "an empty scene";
  scene.root.AddChild(std::make_unique<cMvBackground>());
  EXPECT_TRUE(job.IsPlainCopy(&scene)) << "only the background in first place";
  auto overlay = std::make_unique<cMvImage>();
  overlay->CreatePicture({4, 4});
  scene.root.AddChild(std::move(overlay));
  EXPECT_FALSE(job.IsPlainCopy(&scene)) << "the background and an overlay";
  // This scene has one child, like the plain one above, but it is an image. Counting children is
  // therefore not enough; the first one's type matters.
  cMvScene only;
  only.SetSize({20, 10});
  auto image = std::make_unique<cMvImage>();
  image->CreatePicture({4, 4});
  only.root.AddChild(std::move(image));
  EXPECT_FALSE(job.IsPlainCopy(&only)) << "one overlay, no background";
}

namespace {

// An insert scene of 200 x 100 with a 10 x 10 red square whose bottom-right
// corner lies 5 and 7 pixels inside the canvas's.
std::unique_ptr<cMvScene> SquareScene() {
  auto scene = std::make_unique<cMvScene>();
  scene->SetSize({200, 100});
  auto square = std::make_unique<cMvImage>();
  square->CreatePicture({10, 10});
  square->picture.Fill(0xFFFF0000u);
  // The square starts at 185, 83 and ends at 195, 93, exclusive, which leaves the 5 and 7 pixels
  // to the canvas edges.
  square->SetPosition(200 - 5 - 10, 100 - 7 - 10);
  scene->root.AddChild(std::move(square));
  // The bounds are updated once the square has joined, as a call made earlier could not include
  // it.
  scene->root.UpdateBounds();
  return scene;
}

}  // namespace

TEST(BatchPipeline, AnchorEightKeepsTheOverlayAtItsCornerDistance) {
  cBatchJob job;
  job.anchor = 8;
  auto scene = SquareScene();
  EXPECT_FALSE(job.IsPlainCopy(scene.get()));
  // None of the sizes equals the scene's 200 x 100, and two have other proportions than the first,
  // so an overlay that was scaled or kept its absolute position would miss the pixels tested
  // below.
  for (auto [w, h] : {std::pair{640, 480}, {641, 479}, {300, 900}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    Painter::cPicture picture;
    picture.Create32(w, h);
    picture.Fill(0xFF00FF00u);
    // Each size gets its own copy of the scene, so nothing Apply does to it can carry over into
    // the next round.
    cMvScene fresh(*scene);
    Painter::cPicture result;
    ASSERT_TRUE(job.Apply(result, picture, &fresh));
    ASSERT_EQ(result.width, w);
    ASSERT_EQ(result.height, h);
    // For 640 x 480 the square ends at 635, 473, exclusive, so its last pixel is 634, 472, which
    // is w - 6, h - 8. Nine pixels back in each direction is its first, 625, 463.
    EXPECT_EQ(result.GetPixel(w - 6, h - 8), 0xFFFF0000u);    // the square's last pixel
    EXPECT_EQ(result.GetPixel(w - 15, h - 17), 0xFFFF0000u);  // its first
    // The green neighbours just right of, left of and above the square prove that it is still 10
    // pixels wide and has not been stretched to the picture's size.
    EXPECT_EQ(result.GetPixel(w - 5, h - 8), 0xFF00FF00u);
    EXPECT_EQ(result.GetPixel(w - 16, h - 17), 0xFF00FF00u);
    EXPECT_EQ(result.GetPixel(w - 15, h - 18), 0xFF00FF00u);
    EXPECT_EQ(result.GetPixel(0, 0), 0xFF00FF00u);
  }
}
