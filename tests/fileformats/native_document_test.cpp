// Documents: the exact bytes of the smallest document, and every object kind,
// header field, guide, Exif directory, mask, text attribute and style item read
// back as saved.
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

namespace {

// A 1 x 1 image of one ARGB pixel, alpha in the top byte: 0x80FF0000 is half-transparent red.
std::unique_ptr<cMvImage> OnePixelImage(std::uint32_t pixel) {
  auto image = std::make_unique<cMvImage>();
  image->picture.Create32(1, 1);
  image->picture.SetPixel({0, 0}, pixel);
  return image;
}

}  // namespace

// Spells out the expected file by hand, so a change made to writer and reader alike, which a round
// trip would miss, shows here. The sizes in the comments below add up to 8 + 19 + 20 + 59 + 4 +
// 107 + 7 = 224.
TEST(NativeDocument, SmallestDocumentIsExactly224Bytes) {
  cTempFolder folder;
  cMvScene scene;
  ASSERT_TRUE(scene.SetSize({1, 1}));
  scene.root.AddChild(OnePixelImage(0x80FF0000u));
  ASSERT_TRUE(NativeTest::Save(folder.File("one.tmv"), scene));

  cLeBytes e;
  e.Raw({'t', 'm', 'v', 0}).U32(1);                              // header, 8
  e.U16(5).U32(0).U32(1).U32(1).U32(96).U8(0);                   // scene start, 19
  e.U16(1).U32(10).U32(10).U8(1).U8(1).U32(0).U32(0);            // guides, 20
  e.U16(0);                                                      // root group, 59
  NativeTest::DefaultHeader(e);
  e.U8(1).U32(1);
  e.U32(256);                                                    // kind
  // The 107 bytes are 2 + 4 + 52 + 2 up to the blend mode, 7 for the style, 1 for the mask, 15 for
  // the head of the picture block and 24 for its four entries.
  e.U16(1);                                                      // image record, 107
  e.U16(1).U16(0);                                               // graphic, picture object
  NativeTest::DefaultHeader(e);
  e.U8(255).U8(0);                                               // opacity, blend mode
  e.U16(1).U8(1).U32(0);                                         // layer style
  e.U8(0);                                                       // no mask
  e.U16(2).U32(1).U32(1).U32(0x12000).U8(1);                     // picture block
  // One entry of 6 bytes for each channel in the order blue, green, red, alpha: a length of 2,
  // then two bytes, the last being the channel's value. 0x80FF0000 gives 00, 00, FF, 80.
  for (std::uint8_t v : {0x00, 0x00, 0xFF, 0x80}) e.U32(2).U8(0xFF).U8(v);
  e.U16(1).U8(1).U32(0);                                         // scene style, 7
  ASSERT_EQ(e.b.size(), 224u);
  EXPECT_EQ(ReadBytes(folder.path / "one.tmv"), e.b);

  cMvScene back;
  ASSERT_TRUE(NativeTest::Load(folder.File("one.tmv"), back));
  ASSERT_EQ(back.root.children.size(), 1u);
  auto* image = dynamic_cast<cMvImage*>(back.root.children[0].get());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->picture.GetPixel(0, 0), 0x80FF0000u);
}

namespace {

// Every field of the object part set away from its default.
void SetHeader(cMvObject& o, int seed) {
  // Odd seeds give a name with a u umlaut, even ones the single character U+5C64. The second needs
  // both bytes of a 16-bit unit, so a name cut down to 8 bits would not survive.
  o.name = seed % 2 ? u"Layer \u00fc" : u"\u5c64";
  // Seed 1 gives position (4, -7), angle 0.5 and scale (2.5, 0.5). Different seeds keep the
  // objects apart, so a header read into the wrong object is noticed.
  o.SetPosition(3 + seed, -7 * seed);
  o.SetAngle(0.25f * float(seed + 1));
  o.SetScale(1.5f + float(seed), 0.5f);
  o.SetSkew(0.125f, -0.25f);
  o.transform.pivot = {2.5f, float(seed)};
  o.UpdateMatrix();
  o.visible = std::uint8_t(seed % 2);
  o.locked = 1;
  o.rowColor = std::int32_t(0xFF102030u + std::uint32_t(seed));
  o.tagHue = std::int16_t(30 * seed);
  o.boldName = 1;
  o.italicName = std::uint8_t(seed % 2);
}

// Compares the names as u16string copies of their text, since comparing the c_str() pointers would
// compare addresses. The transform is expected back exactly, without a tolerance.
void ExpectHeader(const cMvObject& a, const cMvObject& b) {
  EXPECT_EQ(std::u16string(a.name.c_str()), std::u16string(b.name.c_str()));
  EXPECT_EQ(a.transform, b.transform);
  EXPECT_EQ(a.visible, b.visible);
  EXPECT_EQ(a.locked, b.locked);
  EXPECT_EQ(a.rowColor, b.rowColor);
  EXPECT_EQ(a.tagHue, b.tagHue);
  EXPECT_EQ(a.boldName, b.boldName);
  EXPECT_EQ(a.italicName, b.italicName);
}

// Fills a picture with a repeatable pattern. The product comes before the XOR: seed 1 gives
// 0x9E3779B1 at (0, 0) and, with 40503 = 0x9E37, 0x9E37E786 at (1, 0). At the small sizes used
// here the x and y part stays below 2^24, so the alpha byte comes from the seed and is the same
// over the whole picture.
Painter::cPicture Pixels(int w, int h, std::uint32_t seed) {
  Painter::cPicture p;
  p.Create32(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p.SetPixel({x, y}, seed * 2654435761u ^ std::uint32_t(x * 40503 + y * 7919));
  return p;
}

// One item of every kind, each field away from its construction value.
void AddEveryItem(Style::cStyle& style) {
  using namespace Style;
  // Appends the items in the order of kItemKinds, so a kind's number less one is its index, as the
  // round trip test expects when it looks up kFrame - 1. The items are switched off here, before
  // their class is looked up.
  for (const cItemKind& kind : kItemKinds) {
    auto item = kind.make();
    item->enabled = 0;
    // A dynamic_cast also matches derived classes, so a class derived from one tested earlier
    // needs its branch in front of that one.
    if (auto* s = dynamic_cast<cStyle::cShadow*>(item.get())) {
      s->colorFill = Painter::cSolidFill(0x80112233u);
      s->colorFill.fillRule = 0;
      s->softness = 7;
      s->distance = 11;
      s->angle = 130;
      s->blendMode = 4;
    } else if (auto* g = dynamic_cast<cStyle::cGlow*>(item.get())) {
      g->colorFill.color = 0x40AABBCCu;
      g->width = 6;
      g->softness = 3;
      g->blendMode = 9;
    } else if (auto* b = dynamic_cast<cStyle::cBevelAndEmboss*>(item.get())) {
      b->style = 3;
      b->size = 4;
      b->softness = 5;
      b->depth = 66;
      b->direction = 1;
      b->lightAngle = 100;
      b->lightAltitude = 30;
      b->highlightColor = 0xFF00FF00u;
      b->shadowColor = 0xFF0000FFu;
    } else if (auto* glass = dynamic_cast<cStyle::cGlassShadow*>(item.get())) {
      glass->height = 50;
      glass->startOpacity = 70;
      glass->distance = 3;
      glass->color = 0xFF123456u;
    } else if (auto* f = dynamic_cast<cStyle::cFrame*>(item.get())) {
      f->source = Pixels(12, 9, 4);
      // The four margins differ from each other, so two of them swapped in reading would show in
      // the bytes.
      f->margins[0] = 2;
      f->margins[1] = 3;
      f->margins[2] = 4;
      f->margins[3] = 1;
      f->extents[0] = 5;
      f->extents[3] = 6;
      f->name = u"Wood";
      f->stretchEdges = 1;
      f->useAsMask = 1;
      f->blendMode = 2;
      f->opacity = 99;
      f->scale = 150;
    } else if (auto* c = dynamic_cast<cStyle::cColorFill*>(item.get())) {
      c->color = 0xFF445566u;
      c->blendMode = 12;
    } else if (auto* gf = dynamic_cast<cStyle::cGradationFillStyle*>(item.get())) {
      gf->gradationFill.Type = Painter::cGradationFill::Radial;
      gf->gradationFill.Name = u"Dusk";
      gf->gradationFill.BeginPoint = {4, 5};
      gf->gradationFill.EndPoint = {60, 7};
      gf->gradationFill.fillRule = 0;
      // Two alpha points against three colour points: a reader that used one count for both lists
      // would fail.
      gf->gradationFill.gradation.AlphaPoints = {{0, 10}, {200, 250}};
      gf->gradationFill.gradation.ColorPoints = {{5, 0x112233, 0}, {128, 0x445566, 2}, {255, 0xABCDEF, 1}};
      gf->blendMode = 3;
      gf->opacity = 77;
      gf->scale = 80;
      gf->angle = 45;
      gf->transparent = 1;
      gf->centerX = 20;
      gf->centerY = 70;
      gf->shortAxis = 1;
    } else if (auto* t = dynamic_cast<cStyle::cTexture*>(item.get())) {
      t->fitMode = 1;
      t->flags = 5;
      t->texture = Pixels(5, 3, 8);
      t->scaleX = 0.75f;
      t->scaleY = 2.0f;
      t->blendMode = 6;
      t->opacity = 128;
    } else if (auto* o = dynamic_cast<cStyle::cOutline*>(item.get())) {
      o->fillKind = 1;
      o->width = 9;
      o->colorFill.color = 0xFF998877u;
      o->colorFill.enabled = 0;
      o->gradationFill.angle = 90;
      // An empty list has to be stored with a count of 0 and come back empty, not filled with
      // default points.
      o->gradationFill.gradationFill.gradation.AlphaPoints.clear();
    } else if (auto* r = dynamic_cast<cStyle::cRound*>(item.get())) {
      r->radius = 17;
    } else if (auto* border = dynamic_cast<cStyle::cBorder*>(item.get())) {
      border->colorFill.color = 0xFF0F0F0Fu;
      border->left = 1;
      border->top = 2;
      border->right = 3;
      border->bottom = 4;
    }
    style.items.push_back(std::move(item));
  }
}

// Writes one item to memory, so that two items can be compared without an equality operator for
// each class. It shows what the writer stores and no more: a field the writer leaves out would
// look equal.
std::vector<std::uint8_t> ItemBytes(const Style::cStyle::cItem& item) {
  cMvFile file;
  file.BeginMemoryWrite();
  EXPECT_TRUE(file.WriteStyleItem(item));
  return file.MemoryBytes();
}

// The scene of the round trip: every object kind, every item kind, masks on
// and off, Exif with every stored directory.
void BuildScene(cMvScene& scene) {
  // An ASSERT in a helper returns from the helper alone; the calling test goes on with an
  // unfinished scene, already marked as failed.
  ASSERT_TRUE(scene.SetSize({40, 30}));
  scene.name = u"Round trip";
  scene.resolution = 300;
  scene.guides.snapDistance = {7, 9};
  // One flag is cleared and the next is left alone, so the test can tell a stored flag from one
  // reset to its default of 1.
  scene.guides.guideFlags[0] = 0;
  scene.guides.verticalGuides = {{3, 0}, {17, 0}};
  scene.guides.horizontalGuides = {{-5, 0}};

  auto exif = std::make_unique<PictureFile::cExifInfo>();
  exif->bigEndian = true;
  PictureFile::cExifTag shortTag{274, 3, 1, {}, {}};
  shortTag.SetValue32(6);
  PictureFile::cExifTag make{271, 2, 0, {}, {}};
  PictureFile::cExifInfo::SetTagText(make, "Camera maker");
  PictureFile::cExifTag rational{282, 5, 1, {}, {}};
  // A rational is two 32-bit numbers, here 72 / 1. Its eight bytes do not fit the four of a short
  // value, so this tag covers the longer form.
  rational.data = {72, 0, 0, 0, 1, 0, 0, 0};
  exif->ifd0.tags = {shortTag, make, rational};
  exif->exifIfd.tags = {PictureFile::cExifTag{0xA002, 4, 1, {40, 0, 0, 0}, {}}};
  exif->makerNoteHeader = {'M', 'a', 'k', 'e', 'r', 0};
  exif->makerNoteIfd.tags = {PictureFile::cExifTag{1, 1, 3, {1, 2, 3, 0}, {}}};
  exif->gpsIfd.tags = {PictureFile::cExifTag{0, 1, 4, {2, 2, 0, 0}, {}}};
  // Filled although it is not expected back: the test checks that this directory is empty after
  // loading, which would say nothing if it were empty here too.
  exif->ifd1.tags = {PictureFile::cExifTag{259, 3, 1, {6, 0, 0, 0}, {}}};
  exif->comment = "A comment";
  scene.SetExifInfo(std::move(exif));

  auto background = std::make_unique<cMvBackground>();
  background->picture = Pixels(40, 30, 1);
  scene.root.AddChild(std::move(background));

  auto masked = std::make_unique<cMvImage>();
  SetHeader(*masked, 1);
  masked->picture = Pixels(13, 7, 2);
  masked->opacity = 128;
  masked->blendMode = 5;
  // Creates the mask object that the next lines fill. The mask has a header of its own, from seed
  // 2, and a size of its own, 6 x 5 on an image of 13 x 7, so neither can be taken from the image
  // when reading.
  masked->CreateLayerMask();
  SetHeader(*masked->layerMask, 2);
  masked->layerMask->picture = Pixels(6, 5, 3);
  masked->layerMask->opacity = 200;
  masked->layerMaskEnabled = 0;
  AddEveryItem(masked->layerStyle);
  masked->layerStyle.enabled = 0;
  scene.root.AddChild(std::move(masked));

  auto group = std::make_unique<cMvGroup>();
  SetHeader(*group, 3);
  group->expanded = 0;

  auto text = std::make_unique<cMvText>();
  SetHeader(*text, 4);
  cFontStyle bold;
  bold.Typeface = u"Arial";
  bold.Size = 31.5f;
  bold.Width = 12.25f;
  bold.Color = 0xFF00AA00u;
  bold.Style = cFontStyle::kBold | cFontStyle::kUnderline;
  bold.Kerning = 1;
  bold.Tracking = -2;
  bold.Leading = 3;
  // The line break splits the text into two paragraphs, Hello and world, both in the bold style at
  // first.
  text->InsertText(0, u"Hello\nworld", &bold);
  cFontStyle plain;
  plain.Typeface = u"Tahoma";
  // The range starts at character 1, so the H keeps the bold style's size of 31.5 while the e
  // turns to Tahoma; the test looks at both.
  text->SetAttributeRange(1, 3, plain, 0xFFFFFFFFu);
  text->SetAlignmentAll(cTextParagraph::Right);
  text->vertical = 1;
  // A character whose attribute is none stands for its paragraph's own.
  TextAttrCacheRelease(text->attributeCache, text->paragraphs[1]->attributes[2]);
  // The release has to come before this line, as it needs the pointer that is cleared here;
  // otherwise the cache would keep an entry for a user that is gone.
  text->paragraphs[1]->attributes[2] = nullptr;
  // Rendered as the editor has it before saving, so that bounds are the picture's.
  text->MarkChanged();
  text->Invalidate();
  group->AddChild(std::move(text));

  auto path = std::make_unique<cMvPath>();
  SetHeader(*path, 5);
  auto sub = std::make_unique<Outline::cAnchorPath>();
  sub->closed = 1;
  sub->anchors = {{1.5f, 2.5f, {0.5f, -1}, {2, 3}, 1}, {20, 4, {}, {}, 0}, {9.25f, 17, {1, 1}, {-1, -1}, 2}};
  path->subPaths.push_back(std::move(sub));
  // A sub-path without anchors, so that a count of 0 is read back next to one of 3.
  path->subPaths.push_back(std::make_unique<Outline::cAnchorPath>());
  path->fill.color = 0xFF336699u;
  path->strokeEnabled = 1;
  path->stroke.color = 0x80FF0000u;
  path->stroke.width = 2.5f;
  path->stroke.offset = 0.5f;
  path->stroke.dashStyle = 3;
  path->stroke.join = 2;
  path->stroke.startCap = 17;
  path->stroke.endCap = 20;
  path->stroke.anchorLength = 4;
  path->stroke.anchorWidth = 5;
  path->stroke.dashCap = 2;
  path->stroke.extra = 1.25f;
  path->Invalidate();
  group->AddChild(std::move(path));

  auto star = std::make_unique<cMvStockShape>();
  SetHeader(*star, 6);
  star->shapeKind = cMvStockShape::Star;
  star->cornerCount = 7;
  star->innerRatio = 0.3f;
  star->cornerRadius = {12.5f, 3};
  star->relativeCorners = 0;
  star->size = {21.5f, 14};
  star->fillEnabled = 0;
  star->fill.fillRule = 1;
  star->Invalidate();
  group->AddChild(std::move(star));
  // An empty group as the last child: its count of 0 must leave the reader at the right place for
  // the scene style that follows.
  group->AddChild(std::make_unique<cMvGroup>());
  scene.root.AddChild(std::move(group));

  scene.sceneStyle.items.push_back(Style::MakeItem(Style::kDropShadow));
  scene.sceneStyle.items.push_back(Style::MakeItem(Style::kRound));
  scene.sceneStyle.enabled = 0;
  // Group positions follow their children, as after every edit.
  scene.root.UpdateBounds();
}

}  // namespace

TEST(NativeDocument, EveryKindReadsBackAsSaved) {
  cTempFolder folder;
  cMvScene scene;
  BuildScene(scene);
  ASSERT_TRUE(NativeTest::Save(folder.File("all.tmv"), scene));
  cMvScene back;
  ASSERT_TRUE(NativeTest::Load(folder.File("all.tmv"), back));

  EXPECT_EQ(std::u16string(back.name.c_str()), u"Round trip");
  EXPECT_EQ(back.width, 40);
  EXPECT_EQ(back.height, 30);
  EXPECT_EQ(back.resolution, 300);
  EXPECT_EQ(back.guides.snapDistance, (cPoint{7, 9}));
  EXPECT_EQ(back.guides.guideFlags[0], 0);
  EXPECT_EQ(back.guides.guideFlags[1], 1);
  EXPECT_EQ(back.guides.verticalGuides, scene.guides.verticalGuides);
  EXPECT_EQ(back.guides.horizontalGuides, scene.guides.horizontalGuides);

  ASSERT_TRUE(back.exifInfo);
  EXPECT_TRUE(back.exifInfo->bigEndian);
  EXPECT_EQ(back.exifInfo->ifd0.tags, scene.exifInfo->ifd0.tags);
  EXPECT_EQ(back.exifInfo->exifIfd.tags, scene.exifInfo->exifIfd.tags);
  EXPECT_EQ(back.exifInfo->makerNoteHeader, scene.exifInfo->makerNoteHeader);
  EXPECT_EQ(back.exifInfo->makerNoteIfd.tags, scene.exifInfo->makerNoteIfd.tags);
  EXPECT_EQ(back.exifInfo->gpsIfd.tags, scene.exifInfo->gpsIfd.tags);
  EXPECT_TRUE(back.exifInfo->ifd1.tags.empty());
  EXPECT_EQ(back.exifInfo->comment, "A comment");

  ASSERT_EQ(back.root.children.size(), 3u);
  EXPECT_EQ(typeid(*back.root.children[0]), typeid(cMvBackground));
  auto& bg = static_cast<cMvBackground&>(*back.root.children[0]);
  EXPECT_EQ(std::u16string(bg.name.c_str()), u"Background");
  EXPECT_EQ(bg.layerMask, nullptr);

  auto& src = static_cast<cMvImage&>(*scene.root.children[1]);
  // typeid asks for the exact class, where a dynamic_cast would accept a derived one too. Being an
  // ASSERT, it also ends the test before the static_cast below could act on an object of another
  // class.
  ASSERT_EQ(typeid(*back.root.children[1]), typeid(cMvImage));
  auto& img = static_cast<cMvImage&>(*back.root.children[1]);
  ExpectHeader(img, src);
  EXPECT_EQ(img.opacity, 128);
  EXPECT_EQ(img.blendMode, 5);
  EXPECT_EQ(img.picture.width, 13);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 13; ++x) ASSERT_EQ(img.picture.GetPixel(x, y), src.picture.GetPixel(x, y));
  ASSERT_TRUE(img.layerMask);
  ExpectHeader(*img.layerMask, *src.layerMask);
  EXPECT_EQ(img.layerMask->opacity, 200);
  EXPECT_EQ(img.layerMaskEnabled, 0);
  EXPECT_EQ(img.layerMask->picture.GetPixel(5, 4), src.layerMask->picture.GetPixel(5, 4));
  EXPECT_EQ(img.layerStyle.enabled, 0);
  // Ends the test on a different number, as the loop and the lookups by kind index the list
  // without a check.
  ASSERT_EQ(img.layerStyle.items.size(), 13u);
  for (std::size_t i = 0; i < 13; ++i) {
    const auto& a = *src.layerStyle.items[i];
    const auto& b = *img.layerStyle.items[i];
    EXPECT_EQ(typeid(a), typeid(b)) << i;
    EXPECT_EQ(b.enabled, 0) << i;
    EXPECT_EQ(ItemBytes(a), ItemBytes(b)) << "item " << i;
  }
  auto& frame = static_cast<Style::cStyle::cFrame&>(*img.layerStyle.items[Style::kFrame - 1]);
  EXPECT_EQ(frame.scale, 150);
  EXPECT_EQ(frame.source.GetPixel(11, 8),
            static_cast<Style::cStyle::cFrame&>(*src.layerStyle.items[Style::kFrame - 1]).source.GetPixel(11, 8));
  EXPECT_TRUE(frame.parts[0].pixels != nullptr) << "parts are rebuilt after reading";
  auto& gradation = static_cast<Style::cStyle::cGradationFillStyle&>(*img.layerStyle.items[Style::kGradationFill - 1]);
  EXPECT_EQ(gradation.gradationFill.gradation.ColorPoints.size(), 3u);
  EXPECT_EQ(gradation.shortAxis, 1);

  ASSERT_EQ(typeid(*back.root.children[2]), typeid(cMvGroup));
  auto& sg = static_cast<cMvGroup&>(*scene.root.children[2]);
  auto& group = static_cast<cMvGroup&>(*back.root.children[2]);
  EXPECT_EQ(group.expanded, 0);
  ASSERT_EQ(group.children.size(), 4u);
  // Parents are links in memory and have to be set anew on loading; each must name the loaded
  // group and not the saved one.
  for (auto& child : group.children) EXPECT_EQ(child->parent, &group);

  ASSERT_EQ(typeid(*group.children[0]), typeid(cMvText));
  auto& st = static_cast<cMvText&>(*sg.children[0]);
  auto& text = static_cast<cMvText&>(*group.children[0]);
  ExpectHeader(text, st);
  EXPECT_EQ(text.vertical, 1);
  ASSERT_EQ(text.paragraphs.size(), 2u);
  EXPECT_TRUE(text.IsAttributeCacheConsistent());
  for (std::size_t p = 0; p < 2; ++p) {
    const cTextParagraph& a = *st.paragraphs[p];
    const cTextParagraph& b = *text.paragraphs[p];
    EXPECT_EQ(std::u16string(b.text.c_str()), std::u16string(a.text.c_str()));
    EXPECT_EQ(b.alignment, cTextParagraph::Right);
    EXPECT_TRUE(b.OwnStyle() == a.OwnStyle());
    ASSERT_EQ(b.attributes.size(), a.attributes.size());
    for (std::size_t i = 0; i < a.attributes.size(); ++i) {
      // CharStyle falls back to the paragraph's own style on a null attribute, so comparing styles
      // alone would not notice a null that came back as an explicit copy. Hence the separate check
      // of the pointers for null.
      EXPECT_EQ(b.attributes[i] == nullptr, a.attributes[i] == nullptr) << p << ":" << i;
      EXPECT_TRUE(b.CharStyle(std::int64_t(i)) == a.CharStyle(std::int64_t(i))) << p << ":" << i;
    }
  }
  EXPECT_EQ(text.paragraphs[1]->attributes[2], nullptr);
  EXPECT_EQ(text.paragraphs[0]->CharStyle(0).Size, 31.5f);
  EXPECT_EQ(std::u16string(text.paragraphs[0]->CharStyle(1).Typeface.c_str()), u"Tahoma");

  ASSERT_EQ(typeid(*group.children[1]), typeid(cMvPath));
  auto& sp = static_cast<cMvPath&>(*sg.children[1]);
  auto& path = static_cast<cMvPath&>(*group.children[1]);
  ExpectHeader(path, sp);
  ASSERT_EQ(path.subPaths.size(), 2u);
  EXPECT_EQ(*path.subPaths[0], *sp.subPaths[0]);
  EXPECT_EQ(*path.subPaths[1], *sp.subPaths[1]);
  EXPECT_EQ(path.size, sp.size);
  EXPECT_EQ(path.fill.color, 0xFF336699u);
  EXPECT_EQ(path.strokeEnabled, 1);
  const Painter::cStrokeStyle& k = path.stroke;
  EXPECT_EQ(k.color, 0x80FF0000u);
  EXPECT_EQ(k.width, 2.5f);
  EXPECT_EQ(k.offset, 0.5f);
  EXPECT_EQ(k.dashStyle, 3);
  EXPECT_EQ(k.join, 2);
  EXPECT_EQ(k.startCap, 17);
  EXPECT_EQ(k.endCap, 20);
  EXPECT_EQ(k.anchorLength, 4.0f);
  EXPECT_EQ(k.anchorWidth, 5.0f);
  EXPECT_EQ(k.dashCap, 2);
  EXPECT_EQ(k.extra, 1.25f);

  ASSERT_EQ(typeid(*group.children[2]), typeid(cMvStockShape));
  auto& ss = static_cast<cMvStockShape&>(*sg.children[2]);
  auto& star = static_cast<cMvStockShape&>(*group.children[2]);
  ExpectHeader(star, ss);
  EXPECT_EQ(star.shapeKind, cMvStockShape::Star);
  EXPECT_EQ(star.cornerCount, 7);
  EXPECT_EQ(star.innerRatio, 0.3f);
  EXPECT_EQ(star.cornerRadius, (cPointF{12.5f, 3}));
  EXPECT_EQ(star.relativeCorners, 0);
  EXPECT_EQ(star.size, (cPointF{21.5f, 14}));
  EXPECT_EQ(star.fillEnabled, 0);
  EXPECT_EQ(star.strokeEnabled, 0);
  EXPECT_TRUE(star.picture.pixels != nullptr) << "the shape is rendered after reading";

  ASSERT_EQ(typeid(*group.children[3]), typeid(cMvGroup));
  EXPECT_TRUE(group.children[3]->children.empty());

  EXPECT_EQ(back.sceneStyle.enabled, 0);
  ASSERT_EQ(back.sceneStyle.items.size(), 2u);
  EXPECT_EQ(typeid(*back.sceneStyle.items[1]), typeid(Style::cStyle::cRound));

  // What was read saves to the same bytes.
  ASSERT_TRUE(NativeTest::Save(folder.File("again.tmv"), back));
  // Comparing the second save with the first also covers stored fields that the checks above leave
  // out. The sizes are checked first so that the loop can index both files, and the ASSERT inside
  // it stops at the first offset that differs.
  const auto again = ReadBytes(folder.path / "again.tmv"), first = ReadBytes(folder.path / "all.tmv");
  ASSERT_EQ(again.size(), first.size());
  for (std::size_t i = 0; i < first.size(); ++i) ASSERT_EQ(again[i], first[i]) << "offset " << i;
}

TEST(NativeDocument, ExifWithoutCommentCountEndsWell) {
  // The comment count is optional at the end of the Exif record: a record
  // that stops before it reads with no comment.
  cTempFolder folder;
  // Writes the Exif record alone into memory, with no scene around it, so that its end can be cut
  // off by hand.
  cMvFile writer;
  writer.BeginMemoryWrite();
  PictureFile::cExifInfo info;
  info.ifd0.tags = {PictureFile::cExifTag{274, 3, 1, {1, 0, 0, 0}, {}}};
  info.comment = "dropped";
  writer.WriteExif(info);
  std::vector<std::uint8_t> bytes = writer.MemoryBytes();
  // Takes off the comment's four-byte count and its 7 characters, the length of the word set
  // above. A comment of another length needs another number here.
  bytes.resize(bytes.size() - 4 - 7);
  WriteBytes(folder.path / "exif.bin", bytes);
  cMvFile reader;
  ASSERT_TRUE(reader.BeginRead(folder.File("exif.bin").c_str()));
  PictureFile::cExifInfo back;
  ASSERT_TRUE(reader.ReadExif(back));
  EXPECT_EQ(back.ifd0.tags, info.ifd0.tags);
  EXPECT_TRUE(back.comment.empty());
}

TEST(NativeDocument, ObjectWithoutRecordFailsTheSaveAndKeepsTheOldFile) {
  cTempFolder folder;
  cMvScene good;
  ASSERT_TRUE(good.SetSize({1, 1}));
  good.root.AddChild(OnePixelImage(0xFF00FF00u));
  ASSERT_TRUE(NativeTest::Save(folder.File("keep.tmv"), good));
  const auto before = ReadBytes(folder.path / "keep.tmv");

  cMvScene bad;
  ASSERT_TRUE(bad.SetSize({1, 1}));
  bad.root.AddChild(OnePixelImage(0xFF0000FFu));
  // Added after a good image, so the save comes to the object it must refuse with a valid one
  // already behind it.
  bad.root.AddChild(std::make_unique<cMvLayerMask>());  // no record for this class
  EXPECT_FALSE(NativeTest::Save(folder.File("keep.tmv"), bad));
  EXPECT_EQ(ReadBytes(folder.path / "keep.tmv"), before);
  std::size_t files = 0;
  for (auto& entry : std::filesystem::directory_iterator(folder.path)) files += entry.is_regular_file();
  EXPECT_EQ(files, 1u) << "no temporary file is left behind";
}

// Writes the documents of these tests as seeds of the document fuzz target:
// MV_SEED_FOLDER=fuzz/corpus/document test_fileformats
//   --gtest_also_run_disabled_tests --gtest_filter='*WriteFuzzSeeds'
TEST(NativeDocument, DISABLED_WriteFuzzSeeds) {
  const char* target = std::getenv("MV_SEED_FOLDER");
  // Without the variable there is nowhere to write, so even a run that includes disabled tests
  // skips this one; GTEST_SKIP returns from the test.
  if (!target) GTEST_SKIP() << "MV_SEED_FOLDER names the folder";
  const std::filesystem::path folder(target);
  std::filesystem::create_directories(folder);
  cMvScene all;
  BuildScene(all);
  ASSERT_TRUE(NativeTest::Save((folder / "every_kind.tmv").u16string(), all));
  cMvScene one;
  ASSERT_TRUE(one.SetSize({1, 1}));
  one.root.AddChild(OnePixelImage(0x80FF0000u));
  ASSERT_TRUE(NativeTest::Save((folder / "one_pixel.tmv").u16string(), one));
  // A small document of text, a shape and a path at their default values, the path without a
  // single sub-path, beside the full scene above.
  cMvScene texts;
  ASSERT_TRUE(texts.SetSize({8, 8}));
  auto text = std::make_unique<cMvText>();
  text->InsertText(0, u"a\nbc");
  texts.root.AddChild(std::move(text));
  auto group = std::make_unique<cMvGroup>();
  group->AddChild(std::make_unique<cMvStockShape>());
  group->AddChild(std::make_unique<cMvPath>());
  texts.root.AddChild(std::move(group));
  ASSERT_TRUE(NativeTest::Save((folder / "text_and_shapes.tmv").u16string(), texts));
}
