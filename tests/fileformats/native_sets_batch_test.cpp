// Preset set files, the batch job record and documents opened as pictures.
#include <gtest/gtest.h>

#include "document/image_brush.h"
#include "document/path.h"
#include "document/shape.h"
#include "fileformats/native/batch_job.h"
#include "fileformats/native/document_picture.h"
#include "fileformats/native/mv_file.h"
#include "fileformats/native_test_util.h"
#include "filters/tone_filters.h"
#include "raster/fill.h"
#include "raster/font_style.h"

using namespace Morlaven;
using NativeTest::cTempFolder;
using NativeTest::F32;

namespace {

// Gives a picture filled with a single 32-bit colour. Tests give each tip its own size and colour,
// so a mixed-up order or a wrong picture shows in the comparison.
Painter::cPicture Tip(std::int32_t w, std::int32_t h, std::uint32_t color) {
  Painter::cPicture p;
  p.Create32(w, h);
  p.Fill(color);
  return p;
}

// The batch record functions take the file header as an argument, and the tests below pass this
// same one for writing and for reading. The four magic bytes are copied without a terminating
// zero.
cNativeHeader ProjectHeader() {
  cNativeHeader h;
  std::memcpy(h.magic, "mvbp", 4);
  h.version = 2;
  return h;
}

}  // namespace

// An empty set must still be a whole file: four magic bytes, a 32-bit version and a 32-bit count
// of 0, 4 + 4 + 4 = 12 bytes. Brushes and styles carry version 1, the other four kinds version 0.
TEST(PresetSets, EmptySetsAreTwelveBytesWithTheirMagicAndVersion) {
  cTempFolder folder;
  struct Case {
    const char* name;
    // The set savers take different element types, so each case wraps its own saver in a lambda of
    // one common signature, and a single loop can drive them all.
    std::function<bool(cMvFile&, const char16_t*)> save;
    std::vector<std::uint8_t> header;
  };
  const Case cases[] = {
      {"brushes", [](cMvFile& f, const char16_t* p) { return f.SaveBrushSet({}, p); },
       cLeBytes().Raw({'m', 'v', 'b', 0}).U32(1).U32(0).b},
      {"styles", [](cMvFile& f, const char16_t* p) { return f.SaveStyleSet({}, p); },
       cLeBytes().Raw({'m', 'v', 's', 0}).U32(1).U32(0).b},
      {"gradations", [](cMvFile& f, const char16_t* p) { return f.SaveGradationSet({}, p); },
       cLeBytes().Raw({'m', 'v', 'g', 0}).U32(0).U32(0).b},
      {"shapes", [](cMvFile& f, const char16_t* p) { return f.SaveShapeSet({}, p); },
       cLeBytes().Raw({'m', 'v', 's', 's'}).U32(0).U32(0).b},
      {"fonts", [](cMvFile& f, const char16_t* p) { return f.SaveFontSet({}, p); },
       cLeBytes().Raw({'m', 'v', 'p', 'f'}).U32(0).U32(0).b},
      {"frames", [](cMvFile& f, const char16_t* p) { return f.SaveFrameSet({}, p); },
       cLeBytes().Raw({'m', 'v', 's', 'f'}).U32(0).U32(0).b},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cMvFile file;
    // The string that File returns is a temporary. It lives until the end of the full expression,
    // so the pointer from c_str is valid for the whole save call but must not be kept.
    ASSERT_TRUE(c.save(file, folder.File(c.name).c_str()));
    EXPECT_EQ(ReadBytes(folder.path / c.name), c.header);
  }
}

// Checks the saved bytes against a record put together by hand, then loads the file twice into one
// list. A symmetrical mistake in writer and reader would pass a plain round trip, but not the byte
// comparison.
TEST(PresetSets, FontRecordKeepsNameAndAngleAndLoadingAppends) {
  cTempFolder folder;
  std::vector<std::unique_ptr<cFontStyle>> set;
  set.push_back(std::make_unique<cFontStyle>());
  set[0]->Name = u"Title";
  set[0]->Typeface = u"Arial";
  set[0]->Size = 30.0f;
  set[0]->Style = cFontStyle::kBold | cFontStyle::kItalic;
  set[0]->Leading = -4;
  set[0]->angle = 0.5f;
  cMvFile out;
  ASSERT_TRUE(out.SaveFontSet(set, folder.File("f.mvpf").c_str()));
  cLeBytes expect;
  // After the magic come version 0 and a count of 1. The 16-bit zero already belongs to the first
  // font record, not to the set's header.
  expect.Raw({'m', 'v', 'p', 'f'}).U32(0).U32(1).U16(0);
  NativeTest::String(expect, u"Title");
  NativeTest::String(expect, u"Arial");
  F32(expect, 30.0f);
  // The test sets neither this 20.0 nor the 0xFF000000 below, so the two pin the defaults of a new
  // font style. Changing a default there breaks this comparison.
  F32(expect, 20.0f);
  // The negative leading is stored in two's complement, so -4 is written as 0xFFFFFFFC.
  expect.U32(0xFF000000u).U32(3).U32(0).U32(0).U32(std::uint32_t(-4));
  F32(expect, 0.5f);
  EXPECT_EQ(ReadBytes(folder.path / "f.mvpf"), expect.b);

  std::vector<std::unique_ptr<cFontStyle>> back;
  // The list is not cleared between the rounds. A load that replaced the content would leave one
  // entry here instead of two.
  for (int i = 0; i < 2; ++i) {
    cMvFile in;
    ASSERT_TRUE(in.LoadFontSet(back, folder.File("f.mvpf").c_str()));
  }
  ASSERT_EQ(back.size(), 2u);
  // Entry 1 comes from the second load, so these checks also show that reading into a list that
  // already holds an entry gives a right record.
  EXPECT_EQ(std::u16string(back[1]->Name.c_str()), u"Title");
  EXPECT_EQ(back[1]->angle, 0.5f);
  EXPECT_TRUE(*back[1] == *set[0]);
}

// Each row is a small file with the expected result and error number. In this table 3 stands for a
// version above the accepted one, 2 for a wrong magic or a file that ends too early, and 0 for
// success. The limit differs by kind: brush sets take versions 0 and 1, while gradation sets
// already refuse 1.
TEST(PresetSets, VersionsAndEmptyFiles) {
  cTempFolder folder;
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    bool gradation;  // else a brush set
    bool ok;
    int error;
  };
  // The last two rows are both short, in different places. One ends after the version, so the
  // count itself is missing; the other claims 1000 entries and has no byte after the count.
  const Case cases[] = {
      {"brush v0", cLeBytes().Raw({'m', 'v', 'b', 0}).U32(0).U32(0).b, false, true, 0},
      {"brush v1", cLeBytes().Raw({'m', 'v', 'b', 0}).U32(1).U32(0).b, false, true, 0},
      {"brush v2", cLeBytes().Raw({'m', 'v', 'b', 0}).U32(2).U32(0).b, false, false, 3},
      {"gradation v1", cLeBytes().Raw({'m', 'v', 'g', 0}).U32(1).U32(0).b, true, false, 3},
      {"wrong magic", cLeBytes().Raw({'m', 'v', 's', 0}).U32(0).U32(0).b, true, false, 2},
      {"empty file", {}, false, false, 2},
      {"no count", cLeBytes().Raw({'m', 'v', 'b', 0}).U32(1).b, false, false, 2},
      {"count past the end", cLeBytes().Raw({'m', 'v', 'g', 0}).U32(0).U32(1000).b, true, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The rounds share one file name, so the bytes must be written anew before each load.
    WriteBytes(folder.path / "s.bin", c.bytes);
    cMvFile file;
    bool ok;
    if (c.gradation) {
      std::vector<std::unique_ptr<Painter::cGradationFill>> set;
      ok = file.LoadGradationSet(set, folder.File("s.bin").c_str());
      // The set must be empty on success as well as on failure, because the rows that load hold a
      // count of 0.
      EXPECT_TRUE(set.empty());
    } else {
      std::vector<std::unique_ptr<cImageBrush>> set;
      ok = file.LoadBrushSet(set, folder.File("s.bin").c_str());
      EXPECT_TRUE(set.empty());
    }
    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ(file.error, c.error);
  }
}

// Saves one brush with two tips and reads it back, then cuts the file in the middle of the second
// tip. The cut is read in two ways, as a single record and as a set, because the two keep
// different amounts of what was read.
TEST(PresetSets, BrushesRoundTripAndACutTipListFails) {
  cTempFolder folder;
  std::vector<std::unique_ptr<cImageBrush>> set;
  set.push_back(std::make_unique<cImageBrush>());
  cImageBrush& b = *set[0];
  b.BrushType = 1;
  b.BrushName = u"Leaf";
  b.Diameter = 31;
  b.Flow = 128;
  b.Angle = 45;
  b.OpacityMethodValueTabletPressure = 7;
  b.brushImages.push_back({1, Tip(3, 2, 0xFF102030u)});
  b.brushImages.push_back({1, Tip(5, 4, 0x80FFFFFFu)});
  cMvFile out;
  ASSERT_TRUE(out.SaveBrushSet(set, folder.File("b.mvb").c_str()));

  std::vector<std::unique_ptr<cImageBrush>> back;
  cMvFile in;
  ASSERT_TRUE(in.LoadBrushSet(back, folder.File("b.mvb").c_str()));
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(std::u16string(back[0]->BrushName.c_str()), u"Leaf");
  EXPECT_EQ(back[0]->Diameter, 31);
  EXPECT_EQ(back[0]->Flow, 128);
  EXPECT_EQ(back[0]->Angle, 45);
  EXPECT_EQ(back[0]->OpacityMethodValueTabletPressure, 7);
  ASSERT_EQ(back[0]->brushImages.size(), 2u);
  // This is the last pixel of the 5 x 4 tip, so a wrong size or row length, or a block read too
  // short, would show here. Its half-transparent alpha must survive too.
  EXPECT_EQ(back[0]->brushImages[1].picture.GetPixel(4, 3), 0x80FFFFFFu);

  // Cut inside the second tip's picture block.
  auto bytes = ReadBytes(folder.path / "b.mvb");
  // Writing the second picture alone to memory measures its block, so the place of the cut follows
  // the real encoding and needs no fixed number.
  cMvFile probe;
  probe.BeginMemoryWrite();
  probe.WritePictureBlock(b.brushImages[1].picture);
  const std::size_t secondBlock = probe.MemoryBytes().size();
  // 12 header bytes, then the brush up to the end of its tips.
  std::size_t tipsEnd = 12;
  {
    // Measures the brush record alone and takes off what follows the tips: 4 bytes for the empty
    // list and 97 for the fields in the brackets, 101 in all. A field added behind the tips in
    // WriteBrush must be added to this sum, or the cut moves away from the second tip.
    cMvFile rec;
    rec.BeginMemoryWrite();
    rec.WriteBrush(b);
    const auto& r = rec.MemoryBytes();
    // The work tip list (empty, 4 bytes) and 30 fields of 1 or 4 bytes follow the tips.
    tipsEnd += r.size() - 4 - (4 + 1 + 1 + 1 + 1 + 4 + 1 + 16 + 1 + 16 + 1 + 12 + 4 + 4 + 1 + 12 + 1 + 16);
  }
  // Going back half a block from the end of the tips lands inside the second picture. The first
  // tip lies wholly before the cut.
  bytes.resize(tipsEnd - secondBlock / 2);
  WriteBytes(folder.path / "cut.mvb", bytes);
  cTempFolder f2;
  WriteBytes(f2.path / "cut.mvb", bytes);
  {
    cMvFile rec;
    ASSERT_TRUE(rec.BeginRead(f2.File("cut.mvb").c_str()));
    char header[12];
    // ReadBrush expects to stand at the start of a brush record, so the 12 bytes of the set header
    // have to be read first.
    ASSERT_TRUE(rec.ReadBytes(header, 12));
    cImageBrush brush;
    EXPECT_FALSE(rec.ReadBrush(brush));
    EXPECT_EQ(brush.brushImages.size(), 1u) << "the tip before the cut stays";
  }
  std::vector<std::unique_ptr<cImageBrush>> cut;
  cMvFile in2;
  // The set loader is stricter than the record reader: the half-read brush, with its one good tip,
  // is not added to the set.
  EXPECT_FALSE(in2.LoadBrushSet(cut, folder.File("cut.mvb").c_str()));
  EXPECT_EQ(in2.error, 2);
  EXPECT_TRUE(cut.empty());
}

// A library brush not used yet waits with its tips unmade; written to a set, it gives
// the bytes of the same brush with its tips made.
TEST(PresetSets, ABrushWaitingForItsFirstUseIsWrittenWithItsTipsMade) {
  // Three images go in, and the one with a first value of 0 gets no prepared tip, which is why two
  // are expected below.
  cImageBrush b;
  b.BrushType = 1;
  b.BrushName = u"Leaf";
  b.Diameter = 31;
  b.brushImages.push_back({1, Tip(3, 2, 0xFF102030u)});
  b.brushImages.push_back({0, Tip(4, 4, 0xFF405060u)});
  b.brushImages.push_back({1, Tip(5, 4, 0x80FFFFFFu)});
  // Both brushes are copies of the same source, so the only difference between them is whether
  // their tips were made or put off.
  cImageBrush made(b), waiting(b);
  ASSERT_TRUE(made.RebuildTips());
  ASSERT_EQ(made.preparedTips.size(), 2u);
  waiting.DeferTips();
  ASSERT_TRUE(waiting.TipsDeferred());
  // The bytes are returned by value, which they must be, since the writer that holds them ends
  // with the lambda.
  auto bytesOf = [](const cImageBrush& brush) {
    cMvFile rec;
    rec.BeginMemoryWrite();
    rec.WriteBrush(brush);
    return rec.MemoryBytes();
  };
  EXPECT_EQ(bytesOf(waiting), bytesOf(made));
  EXPECT_TRUE(waiting.TipsDeferred());  // writing does not use the brush up
}

// Builds a set by hand with a count of 3: kind 5 with no data, then two stars of kind 769. The
// unknown kind takes no bytes beyond its number, so the reader finds the next kind right behind it
// and returns two shapes.
TEST(PresetSets, ShapeSetSkipsUnknownKindsAndKeepsWholeItemsBeforeACut) {
  cTempFolder folder;
  cMvFile rec;
  rec.BeginMemoryWrite();
  // The star's bytes come from the program's own writer, so this test depends on the framing of
  // the set and not on the layout of a stock shape.
  cMvStockShape star;
  star.shapeKind = cMvStockShape::Star;
  ASSERT_TRUE(rec.WriteStockShape(star));
  const auto stockRecord = rec.MemoryBytes();

  cLeBytes b;
  b.Raw({'m', 'v', 's', 's'}).U32(0).U32(3).U32(5);  // kind 5: skipped, nothing read for it
  b.U32(769);
  b.b.insert(b.b.end(), stockRecord.begin(), stockRecord.end());
  b.U32(769);
  b.b.insert(b.b.end(), stockRecord.begin(), stockRecord.end());
  WriteBytes(folder.path / "s.mvss", b.b);
  std::vector<std::unique_ptr<cMvShape>> set;
  cMvFile in;
  ASSERT_TRUE(in.LoadShapeSet(set, folder.File("s.mvss").c_str()));
  ASSERT_EQ(set.size(), 2u);
  // The cast is unchecked and relies on kind 769 having created a stock shape.
  EXPECT_EQ(static_cast<cMvStockShape&>(*set[0]).shapeKind, cMvStockShape::Star);

  // Three bytes off the end damage only the second star. The load fails, yet the first star stays
  // in the list, so a caller must look at the result and not only at the number of shapes.
  b.b.resize(b.b.size() - 3);
  WriteBytes(folder.path / "cut.mvss", b.b);
  std::vector<std::unique_ptr<cMvShape>> cut;
  cMvFile in2;
  EXPECT_FALSE(in2.LoadShapeSet(cut, folder.File("cut.mvss").c_str()));
  EXPECT_EQ(in2.error, 2);
  EXPECT_EQ(cut.size(), 1u) << "the item read whole stays";
}

TEST(PresetSets, AFailedSaveLeavesTheOldFile) {
  cTempFolder folder;
  std::vector<std::unique_ptr<Style::cStyle>> good;
  good.push_back(std::make_unique<Style::cStyle>());
  cMvFile out;
  ASSERT_TRUE(out.SaveStyleSet(good, folder.File("s.mvs").c_str()));
  const auto before = ReadBytes(folder.path / "s.mvs");
  // The null entry comes second, behind a style that can be written, and makes the save fail.
  std::vector<std::unique_ptr<Style::cStyle>> bad;
  bad.push_back(std::make_unique<Style::cStyle>());
  bad.push_back(nullptr);
  cMvFile out2;
  EXPECT_FALSE(out2.SaveStyleSet(bad, folder.File("s.mvs").c_str()));
  EXPECT_EQ(ReadBytes(folder.path / "s.mvs"), before);
  // Only the old file may be in the folder. A temporary file left by the failed save would make
  // the count 2.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path), {}), 1);
}

// Checks the defaults first, then gives a job values that differ from them, since a field that was
// never stored would otherwise come back right by chance.
TEST(BatchJob, DefaultsAndRoundTrip) {
  cBatchJob defaults;
  EXPECT_EQ(defaults.resizeWidth, 800);
  EXPECT_EQ(defaults.resizeHeight, 600);
  EXPECT_EQ(defaults.anchor, 4);
  EXPECT_EQ(defaults.serialStart, 1);
  EXPECT_EQ(defaults.serialDigits, 1);
  EXPECT_EQ(defaults.outputFolderMode, 1);
  EXPECT_EQ(std::u16string(defaults.subFolder.c_str()), u"New");
  EXPECT_EQ(std::u16string(defaults.datePattern.c_str()), u"yyyymmdd");
  EXPECT_EQ(defaults.quality, 95);

  cBatchJob job;
  job.resizeMode = 3;
  job.rotation = 2;
  job.flipVertically = true;
  // The five texts include an empty one, and the kinds run from 1 to 5, so a piece read into the
  // wrong slot is noticed.
  const char16_t* texts[5] = {u"a", u"", u"-", u"x", u"end"};
  for (int i = 0; i < 5; ++i) {
    job.namePieces[i].kind = i + 1;
    job.namePieces[i].text = texts[i];
  }
  job.serialDigits = 4;
  job.chosenFolder = u"D:\\out";
  job.formatExtension = u"png";
  job.quality = 80;
  job.extra = -9;
  // One entry carries a filter with a changed parameter, the next only a number with no filter.
  // Both forms must be stored, and the second must come back with a null filter and its number 19
  // intact.
  cBatchFilterEntry gamma{35, 1, std::make_unique<cGammaFilter>()};
  static_cast<cGammaFilter&>(*gamma.filter).gamma = 2.5f;
  job.filters.push_back(std::move(gamma));
  job.filters.push_back({19, 0, nullptr});
  job.cropOption = 1;
  job.cropRight = 100;
  job.cropBottom = 50;
  cMvFile out;
  out.BeginMemoryWrite();
  ASSERT_TRUE(out.WriteBatchProject(job, ProjectHeader()));
  cTempFolder folder;
  WriteBytes(folder.path / "j.bin", out.MemoryBytes());

  cBatchJob back;
  // The target already holds a filter. Reading must replace the list, so two entries are expected
  // below and not three.
  back.filters.push_back({1, 1, std::make_unique<cGammaFilter>()});
  cMvFile in;
  ASSERT_TRUE(in.BeginRead(folder.File("j.bin").c_str()));
  ASSERT_TRUE(in.ReadBatchProject(back, ProjectHeader()));
  // Nothing may be left over: the reader has to take exactly the bytes that the writer made, or a
  // record following this one would be read from the wrong place.
  EXPECT_EQ(in.Remaining(), 0u);
  EXPECT_EQ(back.resizeMode, 3);
  EXPECT_EQ(back.rotation, 2);
  EXPECT_TRUE(back.flipVertically);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(back.namePieces[i].kind, i + 1);
    EXPECT_EQ(std::u16string(back.namePieces[i].text.IsEmpty() ? u"" : back.namePieces[i].text.c_str()),
              texts[i]);
  }
  EXPECT_EQ(back.serialDigits, 4);
  EXPECT_EQ(std::u16string(back.chosenFolder.c_str()), u"D:\\out");
  EXPECT_EQ(back.quality, 80);
  EXPECT_EQ(back.extra, -9);
  ASSERT_EQ(back.filters.size(), 2u);
  EXPECT_EQ(back.filters[0].storedNumber, 35);
  // This has to be an assertion that stops the test, because the next line dereferences the
  // filter. The cast there relies on number 35 having made a gamma filter.
  ASSERT_TRUE(back.filters[0].filter);
  EXPECT_EQ(static_cast<cGammaFilter&>(*back.filters[0].filter).gamma, 2.5f);
  EXPECT_EQ(back.filters[1].storedNumber, 19);
  EXPECT_EQ(back.filters[1].enabled, 0);
  EXPECT_FALSE(back.filters[1].filter);
  EXPECT_EQ(back.cropOption, 1);
  EXPECT_EQ(back.cropRight, 100);
  EXPECT_EQ(back.cropBottom, 50);
}

namespace {
// A job record of the given version up to its filter count.
cLeBytes JobStart(std::uint16_t version, std::uint32_t pieces) {
  // The fields stand in the order in which ReadBatchProject takes them, so a change of that order
  // has to be repeated here. Each name piece is a 32-bit 0 and an empty string, 4 + 4 = 8 bytes.
  // The caller adds the filter count and what follows it.
  cLeBytes b;
  b.U16(version).U32(0).U32(4).U32(800).U32(600).U32(0).U8(0).U8(0).U8(0).U32(pieces);
  for (std::uint32_t i = 0; i < pieces; ++i) NativeTest::String(b.U32(0), u"");
  b.U32(1).U32(1).U8(0);
  NativeTest::String(b, u"yyyymmdd");
  b.U32(1);
  NativeTest::String(b, u"New");
  NativeTest::String(b, u"");
  b.U8(0);
  NativeTest::String(b, u"");
  b.U8(0).U32(95).U32(0);
  return b;
}
}  // namespace

TEST(BatchJob, OldRecordsAndDamage) {
  cTempFolder folder;
  // Version 0 with a version-0 filter entry: no filter, the crop stays.
  {
    // One entry follows: entry version 0, number 35, enabled. It holds no filter parameters, so
    // the filter stays null, although the same number gives a gamma filter in the round trip
    // above.
    cLeBytes b = JobStart(0, 5);
    b.U32(1).U16(0).U32(35).U8(1);
    WriteBytes(folder.path / "v0.bin", b.b);
    cBatchJob job;
    // The crop is set before reading because a version 0 record holds none. The reader must leave
    // these values alone and not reset them to defaults.
    job.cropOption = 3;
    job.cropLeft = 1;
    job.cropTop = 2;
    job.cropRight = 30;
    job.cropBottom = 40;
    cMvFile in;
    ASSERT_TRUE(in.BeginRead(folder.File("v0.bin").c_str()));
    ASSERT_TRUE(in.ReadBatchProject(job, ProjectHeader()));
    ASSERT_EQ(job.filters.size(), 1u);
    EXPECT_EQ(job.filters[0].storedNumber, 35);
    EXPECT_EQ(job.filters[0].enabled, 1);
    EXPECT_FALSE(job.filters[0].filter);
    EXPECT_EQ(job.cropOption, 3);
    EXPECT_EQ(job.cropLeft, 1);
    EXPECT_EQ(job.cropBottom, 40);
  }
  // Six name pieces is a damaged record.
  {
    WriteBytes(folder.path / "six.bin", JobStart(1, 6).b);
    cBatchJob job;
    cMvFile in;
    ASSERT_TRUE(in.BeginRead(folder.File("six.bin").c_str()));
    EXPECT_FALSE(in.ReadBatchProject(job, ProjectHeader()));
  }
  // No version at all.
  {
    // The record opens with a 16-bit version, and one byte is too short for it.
    WriteBytes(folder.path / "none.bin", {1});
    cBatchJob job;
    cMvFile in;
    ASSERT_TRUE(in.BeginRead(folder.File("none.bin").c_str()));
    EXPECT_FALSE(in.ReadBatchProject(job, ProjectHeader()));
  }
}

// Slashes of either kind, a colon and two dots in a row make a name unfit, wherever they stand:
// even x.. is refused, while a.b with its single dot passes. An empty name is allowed. The verdict
// must be the same for the bare check, the subfolder and a name piece.
TEST(BatchJob, NamesThatLeaveTheFolderAreRefused) {
  struct Case {
    const char16_t* name;
    bool plain;
  };
  const Case cases[] = {{u"New", true},   {u"", true},      {u"a.b", true},   {u"..\\x", false},
                        {u"a/b", false},  {u"C:x", false},  {u"\\\\x", false}, {u"\\x", false},
                        {u"..", false},   {u"x..", false},  {u"/x", false}};
  for (const Case& c : cases) {
    // The names are narrowed character by character for the message, which loses nothing as they
    // are plain ASCII.
    SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)));
    EXPECT_EQ(cBatchJob::IsPlainName(c.name), c.plain);
    cBatchJob job;
    job.subFolder = c.name;
    EXPECT_EQ(job.NamesAreSafe(), c.plain);
    // A second job keeps the subfolder out of this check. The text goes into the fifth piece, so a
    // check that stops before the end of the pieces would be caught.
    cBatchJob piece;
    piece.namePieces[4].text = c.name;
    EXPECT_EQ(piece.NamesAreSafe(), c.plain);
  }
}

// The document extension counts in either letter case, and a longer one that merely begins with it
// does not. Pictures such as PNG must still get a reader from this factory, only not the document
// one.
TEST(DocumentPicture, FactoryPicksByExtension) {
  cMvPictureFileFactory factory;
  struct Case {
    const char16_t* path;
    bool document;
    bool supported;
  };
  const Case cases[] = {{u"C:\\a\\x.tmv", true, true},
                        {u"C:\\a\\X.TMV", true, true},
                        {u"x.png", false, true},
                        {u"x.tmvx", false, false}};
  for (const Case& c : cases) {
    auto file = factory.CreateFile(c.path);
    // CreateFile may give null, so the pointer is tested before the cast. For the unsupported path
    // nothing more is asked than that it is not a document.
    EXPECT_EQ(file && dynamic_cast<cTMvFile*>(file.get()) != nullptr, c.document);
    if (!c.document && c.supported) {
      EXPECT_TRUE(file);
    }
    EXPECT_EQ(factory.IsSupported(c.path), c.supported);
  }
}

TEST(DocumentPicture, InfoRoundTripAndSize) {
  cTempFolder folder;
  cTMvFile tmv;
  PictureFile::cPictureInfo info;
  // A newer header version is still measured.
  auto newer = NativeTest::SceneStart(321, 123);
  // Byte 4 is the lowest byte of the version, right behind the four magic bytes. GetInfo must
  // still find the size behind a version it does not know.
  newer.b[4] = 7;
  WriteBytes(folder.path / "n.tmv", newer.b);
  ASSERT_TRUE(tmv.GetInfo(info, folder.File("n.tmv").c_str()));
  EXPECT_EQ(info.width, 321);
  EXPECT_EQ(info.height, 123);
  EXPECT_EQ(info.format, 0x12000);
  WriteBytes(folder.path / "e.tmv", {});
  EXPECT_FALSE(tmv.GetInfo(info, folder.File("e.tmv").c_str()));
  // The fields are laid out like a real scene start with a size of 1 x 1, so the wrong magic alone
  // must cause the refusal.
  WriteBytes(folder.path / "m.tmv", cLeBytes().Raw({'m', 'v', 'f', 0}).U32(1).U16(5).U32(0).U32(1).U32(1).b);
  EXPECT_FALSE(tmv.GetInfo(info, folder.File("m.tmv").c_str()));

  Painter::cPicture picture;
  picture.Create32(640, 480);
  // The product wraps at 32 bits, and the shift by 8 leaves 24 bits, so the alpha stays 0xFF.
  // Neighbours get very different colours: pixel (1, 0) becomes 0xFFD1B76C next to 0xFF000000 at
  // (0, 0). A shifted row or column therefore cannot pass.
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      picture.SetPixel({x, y}, 0xFF000000u | std::uint32_t(x * 977 + y * 31) * 2654435761u >> 8);
  ASSERT_TRUE(tmv.Save(picture, folder.File("p.tmv").c_str()));
  Painter::cPicture back;
  ASSERT_TRUE(tmv.Load(back, folder.File("p.tmv").c_str()));
  ASSERT_EQ(back.width, 640);
  ASSERT_EQ(back.height, 480);
  // An assertion stops at the first wrong pixel, where an expectation could print up to 307,200
  // failures.
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) ASSERT_EQ(back.GetPixel(x, y), picture.GetPixel(x, y)) << x << "," << y;
  ASSERT_TRUE(tmv.GetInfo(info, folder.File("p.tmv").c_str()));
  EXPECT_EQ(info.width, 640);

  Painter::cPicture one;
  one.Create32(1, 1);
  one.SetPixel({0, 0}, 0xFF123456u);
  ASSERT_TRUE(tmv.Save(one, folder.File("one.tmv").c_str()));
  // The exact length pins the whole layout of a saved picture. A field added to one of the records
  // in it changes this number.
  EXPECT_EQ(std::filesystem::file_size(folder.path / "one.tmv"), 224u);
}

TEST(DocumentPicture, ADocumentWithoutACanvasIsRefused) {
  // No document has a canvas side below 1: such a file is damaged, refused as a
  // document and as a picture; its header still tells the sizes it holds.
  cTempFolder folder;
  // Each side is tried at zero alone and together with the other, and one is negative. The rest of
  // the document is complete, so the size is the one reason to refuse it.
  const std::int32_t sizes[][2] = {{0, 0}, {0, 5}, {5, 0}, {-3, 4}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(testing::Message() << size[0] << " x " << size[1]);
    cLeBytes doc = NativeTest::SceneStart(size[0], size[1]);
    doc.U16(0);
    NativeTest::DefaultHeader(doc);
    doc.U8(1).U32(0).U16(1).U8(1).U32(0);  // no children; the scene style
    WriteBytes(folder.path / "z.tmv", doc.b);
    cMvScene scene;
    int error = 0;
    EXPECT_FALSE(NativeTest::Load(folder.File("z.tmv"), scene, &error));
    EXPECT_EQ(error, 2);
    cTMvFile tmv;
    Painter::cPicture picture;
    ASSERT_TRUE(picture.Create32(3, 3));
    EXPECT_FALSE(tmv.Load(picture, folder.File("z.tmv").c_str()));
    PictureFile::cPictureInfo info;
    ASSERT_TRUE(tmv.GetInfo(info, folder.File("z.tmv").c_str()));
    // The header is reported as it stands, so -3 comes back as -3. A caller of GetInfo must check
    // the sizes before using them.
    EXPECT_EQ(info.width, size[0]);
    EXPECT_EQ(info.height, size[1]);
  }
}

TEST(DocumentPicture, FailuresAreReported) {
  cTempFolder folder;
  cTMvFile tmv;
  Painter::cPicture picture;
  // Nine bytes hold the magic, version 1 and half of the 16-bit record version, so the file ends
  // within its first record.
  WriteBytes(folder.path / "bad.tmv", {'t', 'm', 'v', 0, 1, 0, 0, 0, 9});
  EXPECT_FALSE(tmv.Load(picture, folder.File("bad.tmv").c_str()));
  Painter::cPicture one;
  one.Create32(1, 1);
  // The folder does not exist, so the save has no place to write to and must say so by returning
  // false.
  EXPECT_FALSE(tmv.Save(one, folder.File("no/such/x.tmv").c_str()));
}
