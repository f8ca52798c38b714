// Older record versions and the legacy layout of file version 0, built byte by
// byte from the record tables.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <typeinfo>

#include "document/path.h"
#include "document/shape.h"
#include "document/text/text.h"
#include "native_test_util.h"

using namespace Morlaven;
using NativeTest::cTempFolder;
using NativeTest::F32;
using NativeTest::String;
using NativeTest::Tag;

namespace {

// Writes the bytes to a file, opens it and hands the open file to read, whose result is returned.
// The file object lives only during this call, so a callback that needs its error or remaining
// length has to copy it out. Each call overwrites the same record.bin.
template <class F>
bool ReadRecord(const cTempFolder& folder, const std::vector<std::uint8_t>& bytes, bool legacy, F read) {
  WriteBytes(folder.path / "record.bin", bytes);
  cMvFile file;
  if (!file.BeginRead(folder.File("record.bin").c_str())) return false;
  // A bare record has no file header to tell its layout, so the caller states it: true for records
  // that start with a tag name, false for those that start with numbers.
  file.legacy = legacy;
  return read(file);
}

// A legacy document: version-0 scene with its composite, a root group of
// header version 0 and one background tagged with the given name and version.
std::vector<std::uint8_t> LegacyDocument(const char* backgroundName, std::uint16_t backgroundVersion) {
  // Records nest without lengths or end marks, so the order of the calls below is the format
  // itself. Leaving out or adding a single field shifts everything after it.
  cLeBytes b;
  b.Raw({'t', 'm', 'v', 0}).U32(0);
  Tag(b, "Scene", 0);
  String(b, u"Old");
  b.U32(2).U32(1);
  // Two pixels in one row, stored as colour values with alpha. The test below expects the format
  // word 0x804 to be read as Argb32.
  Tag(b, "Picture", 0).U32(2).U32(1).U32(0x804).U32(0xFF102030u).U32(0x80405060u);
  Tag(b, "Group", 0);
  Tag(b, "Object", 0);
  String(b, u"");
  b.U32(0).U32(0).U8(0).U8(0);
  b.U8(1).U32(1);
  // The background opens with the tags of its nested parts, each with its own version: background,
  // image, graphic. The graphic's fields follow, and the picture comes last.
  Tag(b, backgroundName, backgroundVersion);
  Tag(b, "Image", 0);
  Tag(b, "Graphic", 1);
  String(b, u"Back");
  b.U32(0).U32(0).U8(1).U8(0).U8(0).U8(255);
  Tag(b, "Picture", 1).U32(2).U32(1).U32(0x12000).U32(0xFFAABBCCu).U32(0xFF000000u);
  return b.b;
}

}  // namespace

// Besides the stored values this checks what the reader supplies for things the version 0 scene
// does not hold: a resolution of 96, no exif data and no guides.
TEST(NativeLegacy, VersionZeroDocumentWithItsComposite) {
  cTempFolder folder;
  cMvScene scene;
  // Starts at -1 so that the 0 expected afterwards shows the loader really set it.
  int error = -1;
  ASSERT_TRUE(NativeTest::LoadBytes(folder, LegacyDocument("Backgrnd", 0), scene, &error));
  EXPECT_EQ(error, 0);
  EXPECT_EQ(std::u16string(scene.name.c_str()), u"Old");
  EXPECT_EQ(scene.width, 2);
  EXPECT_EQ(scene.resolution, 96);
  EXPECT_EQ(scene.exifInfo, nullptr);
  EXPECT_TRUE(scene.guides.verticalGuides.empty());
  EXPECT_EQ(scene.composite.format, Painter::Argb32);
  EXPECT_EQ(scene.composite.GetPixel(0, 0), 0xFF102030u);
  // The half-transparent pixel comes back with its colour bytes unchanged, so nothing is
  // multiplied by alpha on the way.
  EXPECT_EQ(scene.composite.GetPixel(1, 0), 0x80405060u);
  ASSERT_EQ(scene.root.children.size(), 1u);
  // Makes the static_cast below valid; a child of any other class ends the test here.
  ASSERT_EQ(typeid(*scene.root.children[0]), typeid(cMvBackground));
  auto& bg = static_cast<cMvBackground&>(*scene.root.children[0]);
  EXPECT_EQ(std::u16string(bg.name.c_str()), u"Back");
  EXPECT_EQ(bg.picture.GetPixel(0, 0), 0xFFAABBCCu);
}

// A tag has eight bytes for the name, followed by the 16-bit version, low byte first. An
// eight-letter name has no room for its terminating zero, so the version's low byte is compared in
// its place. Version 1 is stored as 01 00 and does not match; version 0x100 is stored as 00 01 and
// does.
TEST(NativeLegacy, EightLetterNamesMatchOnlyWithByteEightZero) {
  cTempFolder folder;
  const struct {
    const char* name;
    std::uint16_t version;
    bool reads;
  } cases[] = {
      {"Backgrnd", 0, true},
      {"Backgrnd", 1, false},    // byte 8 is the version's low byte
      {"Backgrnd", 0x100, true}, // only the low byte stands in the name's terminator
      {"Backgrn", 0, false},
  };
  for (const auto& c : cases) {
    cMvScene scene;
    int error = -1;
    EXPECT_EQ(NativeTest::LoadBytes(folder, LegacyDocument(c.name, c.version), scene, &error), c.reads)
        << c.name << " " << c.version;
    EXPECT_EQ(error, c.reads ? 0 : 2) << c.name << " " << c.version;
  }

  // Builds a tagged inner shadow. The blend mode 7 is appended from version 1 on, so a version 0
  // record has to leave the mode at 0.
  auto innerShadow = [](const char* name, std::uint16_t version) {
    cLeBytes b;
    Tag(b, name, version).U8(1);
    Tag(b, "Fill", 1).U8(1).U32(0xFF223344u);
    b.U32(4).U32(90).U32(3);
    if (version >= 1) b.U32(7);
    return b.b;
  };
  const struct {
    const char* name;
    std::uint16_t version;
    bool reads;
    std::int32_t blendMode;
  } items[] = {
      {"InnerSha", 0, true, 0}, {"InnerSha", 1, false, 0}, {"IShadow", 1, true, 7}, {"IShadow", 0, true, 0}};
  for (const auto& c : items) {
    std::unique_ptr<Style::cStyle::cItem> item;
    int error = -1;
    const bool ok = ReadRecord(folder, innerShadow(c.name, c.version), true, [&](cMvFile& f) {
      const bool r = f.ReadStyleItem(item);
      // Copied here because the file object is gone once ReadRecord returns.
      error = f.error;
      return r;
    });
    EXPECT_EQ(ok, c.reads) << c.name << " " << c.version;
    if (!c.reads) {
      EXPECT_EQ(error, 2);
      continue;
    }
    auto* shadow = dynamic_cast<Style::cStyle::cInnerShadow*>(item.get());
    // The cast gives null for a missing item or one of another class, and this stops the test
    // before the pointer is used.
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->colorFill.color, 0xFF223344u);
    EXPECT_EQ(shadow->distance, 4);
    EXPECT_EQ(shadow->angle, 90);
    EXPECT_EQ(shadow->softness, 3);
    EXPECT_EQ(shadow->blendMode, c.blendMode);
  }
}

TEST(NativeLegacy, NewerFileVersionIsRefused) {
  cTempFolder folder;
  cLeBytes b = NativeTest::SceneStart(1, 1);
  // Byte 4 is the low byte of the file version, right after the four-byte magic. A scene with
  // version 2 is refused as too new, with error 3 instead of the general 2.
  b.b[4] = 2;
  cMvScene scene;
  int error = -1;
  EXPECT_FALSE(NativeTest::LoadBytes(folder, b.b, scene, &error));
  EXPECT_EQ(error, 3);
}

// These headers store the angle in whole degrees and also a size. Both versions share one layout,
// except that version 4 has an additional style in the middle.
TEST(NativeLegacy, HeaderVersionsThreeAndFourTurnDegreesIntoRadians) {
  cTempFolder folder;
  for (std::uint16_t version : {3, 4}) {
    cLeBytes b = NativeTest::SceneStart(4, 4);
    b.U16(0);
    NativeTest::DefaultHeader(b);
    b.U8(1).U32(1).U32(256);
    b.U16(1).U16(0);                                  // image, graphic part version 0
    b.U16(version);
    String(b, u"Turned");
    // 111 and 222 are not checked themselves, but they must be skipped: taking either for the
    // angle would break the comparison with 90 degrees.
    b.U32(5).U32(6).U32(111).U32(222).U32(90);         // position, old size, degrees
    b.U8(1).U8(1).U8(9).U8(9);                          // visible, locked, legacy bytes
    // The style is thrown away but must still be consumed. Otherwise its first byte, 1, would be
    // taken for the blend mode instead of the 2 that follows. It is marked enabled while the layer
    // style further on is not, so the last check tells the two apart.
    if (version == 4) b.U16(1).U8(1).U32(0);            // legacy style, discarded
    b.U8(2).U8(100);                                    // blend mode, opacity
    b.U16(1).U8(0).U32(0);                              // layer style
    b.U16(2).U32(0).U32(0).U32(0x12000).U8(1);          // empty picture
    b.U16(1).U8(1).U32(0);                              // scene style
    cMvScene scene;
    int error = -1;
    ASSERT_TRUE(NativeTest::LoadBytes(folder, b.b, scene, &error)) << version << " error " << error;
    auto& image = static_cast<cMvImage&>(*scene.root.children.at(0));
    // Computed in double and rounded to float once, since the comparison is exact; 90 degrees give
    // about 1.5708.
    EXPECT_EQ(image.transform.angle, float(90.0 * 3.14159265358979323846 / 180.0));
    EXPECT_EQ(image.transform.position, (cPoint{5, 6}));
    EXPECT_EQ(std::u16string(image.name.c_str()), u"Turned");
    EXPECT_EQ(image.locked, 1);
    EXPECT_EQ(image.blendMode, 2);
    EXPECT_EQ(image.opacity, 100);
    EXPECT_EQ(image.layerStyle.enabled, 0);
  }
}

TEST(NativeLegacy, HeaderFieldsAppearWithTheirVersions) {
  // Row colour from version 6; tag hue, bold and italic from version 7; skew and
  // pivot from version 8. Each record ends right after its last field.
  cTempFolder folder;
  for (std::uint16_t version : {5, 6, 7, 8}) {
    SCOPED_TRACE(version);
    cLeBytes b;
    b.U16(version);
    String(b, u"Layer");
    b.U32(12).U32(34);
    F32(b, 0.5f);
    F32(b, 2.0f);
    F32(b, 3.0f);
    // Although newest, these four values stand before the visible and locked bytes, not at the
    // end. The additions of versions 6 and 7 do follow those two bytes.
    if (version >= 8) {
      F32(b, 0.25f);
      F32(b, 0.125f);
      F32(b, 7.0f);
      F32(b, 9.0f);
    }
    b.U8(0).U8(1);
    if (version >= 6) b.U32(0x80123456u);
    if (version >= 7) b.U16(200).U8(1).U8(1);
    cMvImage object;
    // Starts at 1 so that the check for 0 below can only pass if the callback ran. Zero bytes left
    // means that the reader took exactly the fields of that version.
    std::uint64_t left = 1;
    ASSERT_TRUE(ReadRecord(folder, b.b, false, [&](cMvFile& f) {
      const bool ok = f.ReadObjectHeader(object);
      left = f.Remaining();
      return ok;
    }));
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(std::u16string(object.name.c_str()), u"Layer");
    EXPECT_EQ(object.transform.position, (cPoint{12, 34}));
    EXPECT_EQ(object.transform.angle, 0.5f);
    EXPECT_EQ(object.transform.scale.x, 2.0f);
    EXPECT_EQ(object.transform.scale.y, 3.0f);
    EXPECT_EQ(object.transform.skew.x, version >= 8 ? 0.25f : 0.0f);
    EXPECT_EQ(object.transform.pivot.y, version >= 8 ? 9.0f : 0.0f);
    EXPECT_EQ(object.visible, 0);
    EXPECT_EQ(object.locked, 1);
    // The colour has its top bit set and the field is signed, so the expected value is converted
    // to the same negative number first.
    EXPECT_EQ(object.rowColor, version >= 6 ? std::int32_t(0x80123456u) : 0);
    // -1 marks a layer without a tag hue, which is what older headers must give.
    EXPECT_EQ(object.tagHue, version >= 7 ? 200 : -1);
    EXPECT_EQ(object.boldName, version >= 7 ? 1 : 0);
    EXPECT_EQ(object.italicName, version >= 7 ? 1 : 0);
  }
}

// All five records describe the same text, size 20 and width 10, in the units of their version. A
// width of 50 percent gives 20 * 50 / 100 = 10, and a factor of 0.5 gives 20 * 0.5 = 10.
TEST(NativeLegacy, CharacterFormatWidthsOfOlderVersions) {
  cTempFolder folder;
  // The two size fields are passed as raw 32-bit values, because their meaning, and in version 3
  // also their type, differs between versions.
  auto record = [](std::uint16_t version, std::initializer_list<std::uint32_t> sizeFields) {
    cLeBytes b;
    b.U16(version);
    String(b, u"Arial");
    for (std::uint32_t v : sizeFields) b.U32(v);
    b.U32(0xFF010203u).U32(3);
    // Version 2 added three values ahead of the use count. A reader that did not expect them would
    // report a use count of 1 instead of 5.
    if (version >= 2) b.U32(1).U32(2).U32(3);
    b.U32(5);
    return b.b;
  };
  std::uint32_t half, twentyF, tenF;
  // The floats are turned into their bit patterns for the table: 20.0f is 0x41A00000, whereas the
  // integer 20 is 0x14.
  const float h = 0.5f, t = 20.0f, ten = 10.0f;
  std::memcpy(&half, &h, 4);
  std::memcpy(&twentyF, &t, 4);
  std::memcpy(&tenF, &ten, 4);
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
    float size, width;
  } cases[] = {
      {"version 0: width and height, width first", record(0, {10, 20}), 20, 10},
      {"version 1: height, width in percent", record(1, {20, 50}), 20, 10},
      {"version 2: height, width in percent", record(2, {20, 50}), 20, 10},
      {"version 3: height, width as a factor", record(3, {20, half}), 20, 10},
      {"version 4: floats", record(4, {twentyF, tenF}), 20, 10},
  };
  for (const auto& c : cases) {
    cTextAttributeEntry entry;
    ASSERT_TRUE(ReadRecord(folder, c.bytes, false, [&](cMvFile& f) { return f.ReadCharFormat(entry); })) << c.name;
    EXPECT_EQ(entry.style.Size, c.size) << c.name;
    EXPECT_EQ(entry.style.Width, c.width) << c.name;
    EXPECT_EQ(entry.style.Color, 0xFF010203u) << c.name;
    EXPECT_EQ(entry.style.Style, 3) << c.name;
    EXPECT_EQ(entry.useCount, 5) << c.name;
  }
}

namespace {

// Writes the shape part in its current version. The older stock shape and path records below embed
// it after their own version number, so only the outer record is old.
std::vector<std::uint8_t> ShapePart(cMvShape& shape) {
  cMvFile file;
  file.BeginMemoryWrite();
  EXPECT_TRUE(file.WriteShape(shape));
  return file.MemoryBytes();
}

}  // namespace

TEST(NativeLegacy, OlderShapePathAndStrokeRecords) {
  cTempFolder folder;
  {
    cMvStockShape sample;
    cLeBytes b;
    b.U16(2);
    const auto part = ShapePart(sample);
    b.b.insert(b.b.end(), part.begin(), part.end());
    b.U32(cMvStockShape::RoundedRectangle).U32(5);
    // Three floats follow the corner count, and the last two are the corner radii as fractions:
    // 0.2 and 0.3 become 20 and 30.
    F32(b, 0.4f);
    F32(b, 0.2f);
    F32(b, 0.3f);
    cMvStockShape shape;
    ASSERT_TRUE(ReadRecord(folder, b.b, false, [&](cMvFile& f) { return f.ReadStockShape(shape); }));
    EXPECT_EQ(shape.shapeKind, cMvStockShape::RoundedRectangle);
    EXPECT_EQ(shape.cornerCount, 5);
    // Repeats the multiplication in float, as 0.2f * 100.0f need not be exactly 20; the tolerant
    // comparison below then confirms the intended number.
    EXPECT_EQ(shape.cornerRadius.x, 0.2f * 100.0f);
    EXPECT_EQ(shape.cornerRadius.y, 0.3f * 100.0f);
    EXPECT_FLOAT_EQ(shape.cornerRadius.x, 20.0f);
  }
  {
    cMvPath sample;
    cLeBytes b;
    b.U16(0);
    const auto part = ShapePart(sample);
    b.b.insert(b.b.end(), part.begin(), part.end());
    // This position must replace the one that came with the embedded shape part.
    b.U32(7).U32(8);                                  // position of versions 0 and 1
    b.U32(1).U8(0).U32(1);                            // one open sub-path of one anchor
    // The coordinates are 32-bit integers here and become floats: the anchor point, two handle
    // offsets that may be negative, and a closing byte.
    b.U32(10).U32(20).U32(std::uint32_t(-1)).U32(2).U32(3).U32(4).U8(1);
    cMvPath path;
    ASSERT_TRUE(ReadRecord(folder, b.b, false, [&](cMvFile& f) { return f.ReadPath(path); }));
    EXPECT_EQ(path.transform.position, (cPoint{7, 8}));
    ASSERT_EQ(path.subPaths.size(), 1u);
    const Outline::cAnchor expected{10.0f, 20.0f, {-1.0f, 2.0f}, {3.0f, 4.0f}, 1};
    EXPECT_EQ(path.subPaths[0]->anchors.at(0), expected);
  }
  {
    cLeBytes b;
    b.U16(0).U32(0xFF00FF00u);
    F32(b, 3.0f);
    b.U32(1).U32(2);                                  // join, start end type
    Painter::cStrokeStyle stroke;
    // The record holds one end type for both ends. The 9 set beforehand shows that the end cap is
    // really overwritten with 2 and not left alone.
    stroke.endCap = 9;
    ASSERT_TRUE(ReadRecord(folder, b.b, false, [&](cMvFile& f) { return f.ReadShapeExtra(stroke); }));
    EXPECT_EQ(stroke.color, 0xFF00FF00u);
    EXPECT_EQ(stroke.width, 3.0f);
    EXPECT_EQ(stroke.join, 1);
    EXPECT_EQ(stroke.startCap, 2);
    EXPECT_EQ(stroke.endCap, 2);
  }
  {
    // A shape of version 0: legacy graphic header with a size, then one colour.
    cLeBytes b;
    b.U16(0).U16(2);
    String(b, u"Box");
    b.U32(3).U32(4).U32(25).U32(15).U8(1).U8(0).U8(0).U8(255);
    b.U32(0xFF0000FFu);
    cMvStockShape shape;
    // Switched on beforehand: a version 0 shape stores no stroke, and the reader must turn it off
    // rather than keep the old setting.
    shape.strokeEnabled = 1;
    ASSERT_TRUE(ReadRecord(folder, b.b, false, [&](cMvFile& f) { return f.ReadShape(shape); }));
    EXPECT_EQ(shape.fill.color, 0xFF0000FFu);
    EXPECT_EQ(shape.size, (cPointF{25.0f, 15.0f}));
    EXPECT_EQ(shape.strokeEnabled, 0);
    EXPECT_EQ(shape.transform.position, (cPoint{3, 4}));
  }
}

// Each block reads an early version of one style item and checks stored fields together with some
// that the record lacks, which must hold the values the item was constructed with.
TEST(NativeLegacy, OlderStyleItemsKeepTheirConstructionValues) {
  cTempFolder folder;
  // A colour fill nested in an item: its own version, an enabled byte and the colour.
  auto fill = [](cLeBytes& b, std::uint32_t color) { b.U16(1).U8(1).U32(color); };
  const auto read = [&](const std::vector<std::uint8_t>& bytes) {
    std::unique_ptr<Style::cStyle::cItem> item;
    EXPECT_TRUE(ReadRecord(folder, bytes, false, [&](cMvFile& f) { return f.ReadStyleItem(item); }));
    return item;
  };
  {
    cLeBytes b;
    b.U32(3).U16(0).U8(0);
    fill(b, 0xFF111111u);
    b.U32(1).U32(2).U32(3);
    auto item = read(b.b);
    // The cast to a reference throws if the item has another class, which fails the test.
    auto& s = dynamic_cast<Style::cStyle::cInnerShadow&>(*item);
    EXPECT_EQ(s.enabled, 0);
    EXPECT_EQ(s.blendMode, 0);
    EXPECT_EQ(s.softness, 3);
  }
  {
    cLeBytes b;
    b.U32(11).U16(0).U32(1).U32(4);
    F32(b, 2.0f);
    F32(b, 3.0f);
    b.U32(50).U32(2);
    b.U16(2).U32(0).U32(0).U32(0x12000).U8(1);
    auto item = read(b.b);
    auto& t = dynamic_cast<Style::cStyle::cTexture&>(*item);
    EXPECT_EQ(t.enabled, 1);
    EXPECT_EQ(t.fitMode, 1);
    EXPECT_EQ(t.blendMode, 4);
    EXPECT_EQ(t.scaleY, 3.0f);
    EXPECT_EQ(t.opacity, 50);
    EXPECT_EQ(t.flags, 2);
  }
  {
    cLeBytes b;
    // The body is the radius alone, so enabled can only come from construction.
    b.U32(12).U16(0).U32(33);
    auto item = read(b.b);
    auto& r = dynamic_cast<Style::cStyle::cRound&>(*item);
    EXPECT_EQ(r.enabled, 1);
    EXPECT_EQ(r.radius, 33);
  }
  {
    cLeBytes b;
    b.U32(13).U16(0);
    fill(b, 0xFF222222u);
    b.U32(1).U32(2).U32(3).U32(4);
    auto item = read(b.b);
    auto& r = dynamic_cast<Style::cStyle::cBorder&>(*item);
    EXPECT_EQ(r.enabled, 1);
    EXPECT_EQ(r.colorFill.color, 0xFF222222u);
    EXPECT_EQ(r.bottom, 4);
  }
  {
    cLeBytes b;
    // The body ends with the height, 60. No opacity is stored, so the start opacity of 100 is the
    // constructed one.
    b.U32(7).U16(0).U8(1).U32(0xFF333333u).U32(5).U32(60);
    auto item = read(b.b);
    auto& g = dynamic_cast<Style::cStyle::cGlassShadow&>(*item);
    EXPECT_EQ(g.height, 60);
    EXPECT_EQ(g.startOpacity, 100);
  }
  {
    cLeBytes b;
    b.U32(10).U16(0).U8(1).U32(1).U32(2).U32(3).U32(4).U8(0);
    b.U16(0).U32(2);                                  // gradation fill of version 0: no rule
    String(b, u"G");
    b.U32(0).U32(0).U32(100).U32(0);
    // Both counts are 0, and the point lists must really end up empty, with no constructed stops
    // left in them.
    b.U16(0).U32(0).U32(0);                           // gradation without stops
    auto item = read(b.b);
    auto& g = dynamic_cast<Style::cStyle::cGradationFillStyle&>(*item);
    EXPECT_EQ(g.centerX, 50);
    EXPECT_EQ(g.centerY, 50);
    EXPECT_EQ(g.shortAxis, 0);
    EXPECT_EQ(g.gradationFill.Type, 2);
    EXPECT_TRUE(g.gradationFill.gradation.AlphaPoints.empty());
    EXPECT_TRUE(g.gradationFill.gradation.ColorPoints.empty());
  }
}

// Version 0 keeps all guides in one list, each with an orientation byte before its position. 0
// means horizontal and any other value vertical, so the 1 and the 7 both land in the vertical
// list, in file order.
TEST(NativeLegacy, GuidesOfVersionZeroSplitByOrientation) {
  cTempFolder folder;
  cLeBytes b;
  // Snap distances 4 and 5, two single bytes, then the number of guides.
  b.U16(0).U32(4).U32(5).U8(1).U8(0).U32(3);
  b.U8(1).U32(11).U8(0).U32(22).U8(7).U32(33);
  cMvGuides guides;
  ASSERT_TRUE(ReadRecord(folder, b.b, false, [&](cMvFile& f) { return f.ReadGuides(guides); }));
  EXPECT_EQ(guides.snapDistance, (cPoint{4, 5}));
  EXPECT_EQ(guides.verticalGuides, (std::vector<cMvGuide>{{11, 0}, {33, 0}}));
  EXPECT_EQ(guides.horizontalGuides, (std::vector<cMvGuide>{{22, 0}}));
}

// The legacy document as a seed of the document fuzz target (see the seed writer
// of native_document_test.cpp).
TEST(NativeLegacy, DISABLED_WriteFuzzSeeds) {
  // GoogleTest skips tests whose name starts with DISABLED_ unless told to run them. Even then
  // nothing is written until the environment variable names a folder.
  const char* target = std::getenv("MV_SEED_FOLDER");
  if (!target) GTEST_SKIP() << "MV_SEED_FOLDER names the folder";
  WriteBytes(std::filesystem::path(target) / "legacy.tmv", LegacyDocument("Backgrnd", 0));
}
