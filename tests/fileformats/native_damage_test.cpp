// Damaged documents are reported (false, error 2) instead of loading as success,
// and nothing is allocated for counts the file cannot hold.
#include <gtest/gtest.h>

#include <cmath>

#include "document/shape.h"
#include "document/text/text.h"
#include "native_test_util.h"

using namespace Morlaven;
using NativeTest::cTempFolder;

namespace {

// The smallest document (224 bytes): offsets of its fields.
constexpr std::size_t kNameCount = 10;
// The offsets add up from the records in front: the header's 8 bytes and the scene start's 19 end
// at 27, and 2 + 4 + 4 + 1 + 1 bytes of the guides come before this count at 39. A change in the
// layout of an earlier record moves these constants.
constexpr std::size_t kVerticalGuideCount = 39;
// The guides end at 47. The root group then takes 2 bytes, its 52-byte object part and 1 byte
// more, so its child count sits at 102.
constexpr std::size_t kRootChildCount = 102;
constexpr std::size_t kChildKind = 106;
// The image record starts at 110, after the kind. Its 2 + 2 + 2 + 52 + 2 bytes, the 7 of an empty
// layer style, the mask byte and the block's 2 + 4 + 4 lead to 188.
constexpr std::size_t kBlockFormat = 188;

// Saves a 1 x 1 canvas with one 1 x 1 image and returns the file's bytes, which the offsets above
// address. The save is checked with EXPECT because a function that returns a value cannot use
// ASSERT.
std::vector<std::uint8_t> SmallestDocument(const cTempFolder& folder) {
  cMvScene scene;
  scene.SetSize({1, 1});
  auto image = std::make_unique<cMvImage>();
  image->picture.Create32(1, 1);
  scene.root.AddChild(std::move(image));
  EXPECT_TRUE(NativeTest::Save(folder.File("small.tmv"), scene));
  return ReadBytes(folder.path / "small.tmv");
}

// Overwrites four bytes, low byte first, so 0x804 becomes 04 08 00 00. An offset past the end
// throws from at() instead of writing outside the vector.
void Patch32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.at(at + std::size_t(i)) = std::uint8_t(v >> (8 * i));
}

}  // namespace

// Fills the document with optional parts (Exif, a guide, a mask, styles, text, a nested shape) so
// that the cuts fall inside many kinds of record.
TEST(NativeDamage, EveryTruncationIsReported) {
  cTempFolder folder;
  cMvScene scene;
  ASSERT_TRUE(scene.SetSize({3, 2}));
  auto exif = std::make_unique<PictureFile::cExifInfo>();
  exif->ifd0.tags = {PictureFile::cExifTag{274, 3, 1, {1, 0, 0, 0}, {}}};
  exif->comment = "c";
  scene.SetExifInfo(std::move(exif));
  scene.guides.verticalGuides = {{1, 0}};
  auto image = std::make_unique<cMvImage>();
  image->picture.Create32(3, 2);
  image->CreateLayerMask();
  image->layerMask->picture.Create32(2, 1);
  image->layerStyle.items.push_back(Style::MakeItem(Style::kBorder));
  scene.root.AddChild(std::move(image));
  auto group = std::make_unique<cMvGroup>();
  auto text = std::make_unique<cMvText>();
  text->InsertText(0, u"ab\nc");
  group->AddChild(std::move(text));
  group->AddChild(std::make_unique<cMvStockShape>());
  scene.root.AddChild(std::move(group));
  scene.sceneStyle.items.push_back(Style::MakeItem(Style::kColorFill));
  ASSERT_TRUE(NativeTest::Save(folder.File("whole.tmv"), scene));
  const auto whole = ReadBytes(folder.path / "whole.tmv");

  cMvScene back;
  ASSERT_TRUE(NativeTest::Load(folder.File("whole.tmv"), back));
  // Starts at 0, the empty file, and stops one byte short of the whole, the longest prefix that
  // must still fail.
  for (std::size_t cut = 0; cut < whole.size(); ++cut) {
    cMvScene damaged;
    int error = -1;
    EXPECT_FALSE(NativeTest::LoadBytes(folder, {whole.begin(), whole.begin() + std::ptrdiff_t(cut)}, damaged, &error))
        << "cut at " << cut;
    EXPECT_EQ(error, 2) << "cut at " << cut;
  }
  EXPECT_EQ(ReadBytes(folder.path / "whole.tmv"), whole);
}

TEST(NativeDamage, BadHeadersAndKinds) {
  cTempFolder folder;
  const auto good = SmallestDocument(folder);
  auto patched = [&](std::size_t at, std::uint32_t v) {
    auto b = good;
    Patch32(b, at, v);
    return b;
  };
  auto magic = good;
  magic[0] = 'x';
  // With one child too many, the second kind would be read from the scene style's first bytes, 01
  // 00 01 00, which make 0x00010001 and not a kind the reader takes.
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"wrong magic", magic},
      {"an unknown object kind", patched(kChildKind, 300)},
      {"an 8-bit format word in the image's block", patched(kBlockFormat, 0x804)},
      {"a name longer than the file", patched(kNameCount, 0x7FFFFFFF)},
      {"a guide count larger than the file", patched(kVerticalGuideCount, 0xFFFFFFFF)},
      {"a child count larger than the file", patched(kRootChildCount, 0xFFFFFFFF)},
      {"a child count one too many", patched(kRootChildCount, 2)},
      {"an unknown style item kind", [&] {
         // Drops the four-byte item count that ends the scene style and puts a count of one and
         // kind 14 in its place. The kinds run from 1 to 13, so 14 is the first unknown one.
         auto b = good;
         b.resize(b.size() - 4);
         cLeBytes tail;
         tail.U32(1).U32(14).U16(0).U8(1);
         b.insert(b.end(), tail.b.begin(), tail.b.end());
         return b;
       }()},
  };
  for (const auto& c : cases) {
    cMvScene scene;
    int error = -1;
    EXPECT_FALSE(NativeTest::LoadBytes(folder, c.bytes, scene, &error)) << c.name;
    EXPECT_EQ(error, 2) << c.name;
  }
  // The unpatched bytes still load, which ties each refusal above to its patch. A missing file
  // gives error 1, apart from the 2 of a damaged one.
  cMvScene scene;
  int error = -1;
  EXPECT_TRUE(NativeTest::LoadBytes(folder, good, scene, &error));
  EXPECT_EQ(error, 0);
  EXPECT_FALSE(NativeTest::Load(folder.File("missing.tmv"), scene, &error));
  EXPECT_EQ(error, 1);
}

TEST(NativeDamage, NestingIsLimited) {
  cTempFolder folder;
  // Builds the bytes directly, since the writer refuses deep trees itself. Each level holds one
  // group and the last has a child count of 0: depth 2 writes the counts 1, 1, 0, the root's
  // first.
  auto nested = [](int depth) {
    cLeBytes b = NativeTest::SceneStart(1, 1);
    b.U16(0);
    NativeTest::DefaultHeader(b);
    b.U8(1).U32(depth > 0 ? 1 : 0);
    for (int i = 0; i < depth; ++i) {
      b.U32(1).U16(0);
      NativeTest::DefaultHeader(b);
      b.U8(1).U32(i + 1 < depth ? 1 : 0);
    }
    b.U16(1).U8(1).U32(0);
    return b.b;
  };
  for (int depth : {0, 1, cMvFile::kMaxGroupDepth}) {
    cMvScene scene;
    ASSERT_TRUE(NativeTest::LoadBytes(folder, nested(depth), scene)) << depth;
    int levels = 0;
    for (cMvObject* o = &scene.root; !o->children.empty(); o = o->children[0].get()) ++levels;
    EXPECT_EQ(levels, depth);
  }
  for (int depth : {cMvFile::kMaxGroupDepth + 1, 300}) {
    cMvScene scene;
    int error = -1;
    EXPECT_FALSE(NativeTest::LoadBytes(folder, nested(depth), scene, &error)) << depth;
    EXPECT_EQ(error, 2);
  }
}

TEST(NativeDamage, InfiniteOrHugeTransformsKeepBoundsInRange) {
  cTempFolder folder;
  // A side of 2 pixels at a scale of 3e9 reaches 6e9, far outside 32 bits; infinity and NaN have
  // no integer value at all.
  for (float scale : {INFINITY, NAN, 3e9f}) {
    cMvScene scene;
    ASSERT_TRUE(scene.SetSize({2, 2}));
    auto image = std::make_unique<cMvImage>();
    image->picture.Create32(2, 2);
    image->SetScale(scale, scale);
    image->UpdateMatrix();
    scene.root.AddChild(std::move(image));
    auto other = std::make_unique<cMvImage>();
    other->picture.Create32(2, 2);
    other->SetScale(-3e9f, 1);
    other->UpdateMatrix();
    scene.root.AddChild(std::move(other));
    ASSERT_TRUE(NativeTest::Save(folder.File("huge.tmv"), scene));
    cMvScene back;
    ASSERT_TRUE(NativeTest::Load(folder.File("huge.tmv"), back));
    const cRect b = back.root.children[0]->GetBounds(false);
    // With both edges within 2^30 - 1 of zero, the width is at most 2^31 - 2 and still fits a
    // signed 32-bit integer.
    EXPECT_LE(b.right, (1 << 30) - 1);
    EXPECT_GE(b.left, -(1 << 30) + 1);
    EXPECT_GE(back.root.bounds.right, 0);
  }
}

// A canvas side below 1 or above 32767 is refused with the size read, however the
// rest of the document reads: a document never opens as 0 x 0.
TEST(NativeDamage, CanvasOutsideThePictureLimitsIsRefused) {
  cTempFolder folder;
  // An otherwise valid document without children, so the canvas size is the one thing to object to
  // and a side of 32767 needs no pixels.
  auto document = [](std::int32_t w, std::int32_t h) {
    cLeBytes b = NativeTest::SceneStart(w, h);
    b.U16(0);
    NativeTest::DefaultHeader(b);
    b.U8(1).U32(0);
    b.U16(1).U8(1).U32(0);
    return b.b;
  };
  const struct {
    std::int32_t w, h;
  } refused[] = {{-5, 2147483647}, {2147483647, -5}, {0, 0}, {0, 7}, {7, 0}, {-1, 1}, {32768, 1}, {1, 32768}};
  for (const auto& c : refused) {
    WriteBytes(folder.path / "canvas.tmv", document(c.w, c.h));
    cMvScene scene;
    cMvFile file;
    EXPECT_FALSE(file.LoadDocument(folder.File("canvas.tmv").c_str(), scene)) << c.w << "x" << c.h;
    EXPECT_EQ(file.error, cMvFile::kErrorFormat);
    EXPECT_EQ(file.cause, cMvFile::kCauseCanvas);
    EXPECT_EQ(file.canvasWidth, c.w);
    EXPECT_EQ(file.canvasHeight, c.h);
  }
  for (const auto& c : {std::pair{1, 1}, std::pair{32767, 1}, std::pair{1, 32767}}) {
    WriteBytes(folder.path / "canvas.tmv", document(c.first, c.second));
    cMvScene scene;
    cMvFile file;
    EXPECT_TRUE(file.LoadDocument(folder.File("canvas.tmv").c_str(), scene)) << c.first << "x" << c.second;
    EXPECT_EQ(scene.width, c.first);
    EXPECT_EQ(scene.height, c.second);
    EXPECT_EQ(file.cause, cMvFile::kCauseNone);
  }
}

// The message of a refused document tells a file cut short from one that breaks the
// picture limits and from one that is no document at all.
TEST(NativeDamage, TheCauseOfARefusalIsTold) {
  cTempFolder folder;
  const auto good = SmallestDocument(folder);
  auto load = [&](const std::vector<std::uint8_t>& bytes) {
    WriteBytes(folder.path / "cause.tmv", bytes);
    cMvScene scene;
    cMvFile file;
    EXPECT_FALSE(file.LoadDocument(folder.File("cause.tmv").c_str(), scene));
    EXPECT_EQ(file.error, cMvFile::kErrorFormat);
    return file.cause;
  };
  auto magic = good;
  magic[0] = 'x';
  EXPECT_EQ(load(magic), cMvFile::kCauseNone);
  // A length of 20 ends inside the canvas height and 108 inside the child's kind; the last one
  // lacks one byte of the scene style's count.
  for (std::size_t cut : {std::size_t(20), kChildKind + 2, good.size() - 1})
    EXPECT_EQ(load({good.begin(), good.begin() + std::ptrdiff_t(cut)}), cMvFile::kCauseCutShort) << cut;
  auto count = good;
  // A count that needs more bytes than remain is told as a file cut short, although no byte was
  // removed here.
  Patch32(count, kRootChildCount, 0xFFFFFFFF);
  EXPECT_EQ(load(count), cMvFile::kCauseCutShort);
  // A limit below one pixel: the 1 x 1 canvas already breaks it.
  const std::uint64_t limit = cMvFile::pixelByteLimit;
  // The limit is static and shared by the whole process, hence the saved value put back below. One
  // pixel of 4 bytes exceeds 3. A failing EXPECT does not return, so the restore is still reached.
  cMvFile::pixelByteLimit = 3;
  EXPECT_EQ(load(good), cMvFile::kCauseTooLarge);
  cMvFile::pixelByteLimit = limit;
}

// The writer stops where the reader stops: a tree one group deeper than it takes is
// not saved at all and the file already there stays as it was.
TEST(NativeDamage, TheWriterRefusesNestingTheReaderRefuses) {
  cTempFolder folder;
  auto nested = [](int depth) {
    cMvScene scene;
    EXPECT_TRUE(scene.SetSize({4, 4}));
    cMvObject* at = &scene.root;
    for (int i = 0; i < depth; ++i) {
      auto group = std::make_unique<cMvGroup>();
      // Keeps the address before ownership moves into the tree, as the next group is hung below
      // it.
      cMvObject* raw = group.get();
      static_cast<cMvGroup*>(at)->AddChild(std::move(group));
      at = raw;
    }
    auto image = std::make_unique<cMvImage>();
    image->picture.Create32(1, 1);
    static_cast<cMvGroup*>(at)->AddChild(std::move(image));
    return scene;
  };
  {
    cMvScene deepest = nested(kMaxGroupNesting);
    ASSERT_TRUE(NativeTest::Save(folder.File("deep.tmv"), deepest));
    cMvScene back;
    ASSERT_TRUE(NativeTest::Load(folder.File("deep.tmv"), back));
    int levels = 0;
    for (cMvObject* o = &back.root; !o->children.empty() && dynamic_cast<cMvGroup*>(o->children[0].get());
         o = o->children[0].get())
      ++levels;
    EXPECT_EQ(levels, kMaxGroupNesting);
  }
  const auto before = ReadBytes(folder.path / "deep.tmv");
  for (int depth : {kMaxGroupNesting + 1, kMaxGroupNesting + 4}) {
    cMvScene tooDeep = nested(depth);
    EXPECT_FALSE(NativeTest::Save(folder.File("deep.tmv"), tooDeep)) << depth;
    EXPECT_EQ(ReadBytes(folder.path / "deep.tmv"), before);
  }
}
