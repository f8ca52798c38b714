// Whole-image commands (image size, canvas size, crop, Exif) and merging,
// flattening, conversion and layer styles through the document.
#include <gtest/gtest.h>

#include "doc_fixture.h"
#include "editor/clipboard.h"
#include "editor/image_commands.h"
#include "document/styles/shadow_items.h"
#include "fileformats/exif/exif_info.h"

namespace EditorTest {
namespace {

using Morlaven::cMvGraphic;

// Packs the four bytes of a pixel with byte 3 on top and byte 0 at the bottom, so the result
// compares directly with constants written as 0xAARRGGBB. The bytes 00 00 FF FF in memory give
// 0xFFFF0000, opaque red. Each byte is widened to 32 bits before its shift, because 255 << 24 does
// not fit a signed int.
std::uint32_t Pixel(const Painter::cPicture& p, int x, int y) {
  const std::uint8_t* px = p.PixelAt(x, y);
  return std::uint32_t(px[3]) << 24 | std::uint32_t(px[2]) << 16 | std::uint32_t(px[1]) << 8 | px[0];
}

// Answers the size questions from its fields instead of opening a dialog. The settings getters
// hand out references to members, so what a command stores there can be read by the test
// afterwards.
class cScriptedHooks : public cMvImageCommandHooks {
 public:
  cMvResizeSettings& GetResizeSettings() override { return resize; }
  cMvCanvasSizeSettings& GetCanvasSizeSettings() override { return canvas; }
  bool AskImageSize(cMvImageSizeRequest& request) override {
    // The copy is taken before the answer is written, so a test can check what the command
    // offered.
    shown = request;
    // Zero means "no answer": the offered size or resolution then stays in the request. Only x is
    // tested for the size.
    if (answerSize.x) request.size = answerSize;
    if (answerResolution) request.resolution = answerResolution;
    return ok;
  }
  bool AskCanvasSize(cMvCanvasSizeRequest& request) override {
    // Anchor and aspect are written whatever ok says, as in a dialog where the user changed them
    // and then pressed Cancel.
    request.anchorIndex = 0;
    request.keepAspect = true;
    request.size = answerSize;
    return ok;
  }
  cMvResizeSettings resize;
  cMvCanvasSizeSettings canvas;
  cMvImageSizeRequest shown;
  cPoint answerSize;
  std::int32_t answerResolution = 0;
  // False plays the Cancel button.
  bool ok = true;
};

class WholeImage : public DocFixture {
 protected:
  // The hooks are installed once the document and its background exist. The modified flag is
  // cleared last, so a later IsModified() speaks only of the command under test.
  void SetUp() override {
    DocFixture::SetUp();
    ASSERT_TRUE(doc.NewBlank({8, 8}));
    Add(Root(), MakeBackground({8, 8}));
    host.active = &doc;
    SetImageCommandHooks(&hooks);
    doc.SetModified(false);
  }
  void TearDown() override {
    // The installed pointer refers to a member of this fixture and must be gone before the fixture
    // is destroyed.
    SetImageCommandHooks(nullptr);
    DocFixture::TearDown();
  }
  cScriptedHooks hooks;
};

// The record starts with tags 282 and 283 only, so the first store also has to add tag 296, the
// unit. The steps build on one another: each store overwrites the values left by the one before.
TEST(ExifResolution, CentimetresAreStoredAsPixelsPerInchOver254AndReadBack) {
  PictureFile::cExifInfo record;
  PictureFile::cExifTag x;
  x.tag = 282;
  // Type 5 is a rational in Exif: two 32-bit numbers, hence a count of 1 with eight bytes of data.
  x.type = 5;
  x.count = 1;
  x.data.assign(8, 0);
  PictureFile::cExifTag y = x;
  y.tag = 283;
  record.ifd0.tags = {x, y};
  // The resolution is passed in pixels per inch even when the last argument, 1, asks for
  // centimetres. 118.1 is stored as the whole number 118, and the unit tag becomes 3, centimetres.
  StoreExifResolution(record, 300, 1);
  EXPECT_FLOAT_EQ(record.GetXResolution(), 118.0f);  // 300 / 2.54 = 118.1
  ASSERT_NE(record.ifd0.Find(296), nullptr);
  EXPECT_EQ(record.ifd0.Find(296)->Value32(), 3u);
  EXPECT_EQ(ExifResolutionPerInch(record, 96), 300);  // 118 x 2.54 + 0.5 = 300.2
  // Unit 0 stores the value unchanged and switches the existing unit tag from 3 to 2, inches.
  StoreExifResolution(record, 300, 0);
  EXPECT_FLOAT_EQ(record.GetXResolution(), 300.0f);
  EXPECT_EQ(record.ifd0.Find(296)->Value32(), 2u);
  EXPECT_EQ(ExifResolutionPerInch(record, 96), 300);
  // A resolution of zero is raised to 1 before it is stored.
  StoreExifResolution(record, 0, 0);
  EXPECT_FLOAT_EQ(record.GetXResolution(), 1.0f);
  // Tag 296 of 1 is no absolute unit: 282 is an aspect, not pixels per inch.
  for (PictureFile::cExifTag& tag : record.ifd0.tags)
    if (tag.tag == 296) tag.SetValue32(1);
  // Proves that the loop really found the unit tag; otherwise the next two checks would run with
  // inches still in place.
  ASSERT_EQ(record.ifd0.Find(296)->Value32(), 1u);
  // Without an absolute unit the second argument comes back. Two different values, 96 and 300,
  // show that it is the argument and neither a constant nor the stored 1.
  EXPECT_EQ(ExifResolutionPerInch(record, 96), 96);
  EXPECT_EQ(ExifResolutionPerInch(record, 300), 300);
}

// The same command runs twice: first with an answer equal to the present size and resolution, then
// with a real change.
TEST_F(WholeImage, ImageSizeWithNoChangeRecordsNothingAndAChangeIsOneUndoableEntry) {
  hooks.answerSize = {8, 8};
  hooks.answerResolution = Scene().resolution;
  doc.ResizeImage();
  EXPECT_EQ(hooks.shown.size, (cPoint{8, 8}));
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), 0u);
  EXPECT_FALSE(doc.IsModified());

  hooks.answerSize = {4, 2};
  hooks.answerResolution = 150;
  doc.ResizeImage();
  // A count of 1 after two runs shows that the first left no entry, and that size and resolution
  // share a single one.
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), 1u);
  EXPECT_EQ(Scene().width, 4);
  EXPECT_EQ(Scene().height, 2);
  EXPECT_EQ(Scene().resolution, 150);
  // The accepted resolution is also kept in the settings block, outside the scene.
  EXPECT_EQ(hooks.resize.pixelsPerInch, 150);
  EXPECT_TRUE(doc.IsModified());
  doc.Undo();
  EXPECT_EQ(Scene().width, 8);
  // One Undo has to bring back the resolution together with the size.
  EXPECT_EQ(Scene().resolution, 96);
}

// The anchor and the aspect flag go from the request into the settings block even when the
// question is cancelled; the size is used only on OK.
TEST_F(WholeImage, CanvasSizeCancelledStillStoresAnchorAndKeepAspect) {
  hooks.ok = false;
  hooks.answerSize = {12, 12};
  doc.ResizeCanvas();
  EXPECT_EQ(hooks.canvas.anchorIndex, 0);
  EXPECT_TRUE(hooks.canvas.keepAspect);
  EXPECT_EQ(Scene().width, 8);
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), 0u);

  // The same answer is now accepted, which shows that ok alone kept the canvas at 8 before.
  hooks.ok = true;
  doc.ResizeCanvas();
  EXPECT_EQ(Scene().width, 12);
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), 1u);
  EXPECT_TRUE(doc.IsModified());
}

// The region is 6 x 5 at (-2, 5), so it covers x from -2 to 3 and y from 5 to 9. Inside the 8 x 8
// canvas that leaves x 0 to 3 and y 5 to 7, a crop of 4 x 3.
TEST_F(WholeImage, CropToARegionReachingOutsideKeepsThePartInsideTheCanvas) {
  Painter::cRegionMask& r = doc.GetRegion();
  ASSERT_TRUE(r.Create(6, 5));
  for (int j = 0; j < 5; ++j)
    for (int i = 0; i < 6; ++i) r.At(i, j) = 255;
  // The mask has its own coordinates starting at zero; x and y place it on the canvas and may be
  // negative.
  r.x = -2;
  r.y = 5;
  r.empty = false;
  doc.CropToRegion();
  EXPECT_EQ(Scene().width, 4);
  EXPECT_EQ(Scene().height, 3);
  EXPECT_TRUE(doc.IsModified());
  doc.Undo();
  EXPECT_EQ(Scene().width, 8);
}

TEST_F(WholeImage, CropWithoutRegionOrWithEmptyRectangleDoesNothing) {
  // No region has been made in this test, so there is nothing to crop to.
  doc.CropToRegion();
  // Left and right are both 3: the rectangle has a height but no width, and that is enough to
  // count as empty.
  doc.CropToRect(cRect{3, 3, 3, 6});
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), 0u);
  EXPECT_EQ(Scene().width, 8);
}

TEST_F(WholeImage, RemoveExifThenUndoBringsTheRecordBack) {
  auto record = std::make_unique<PictureFile::cExifInfo>();
  // The orientation marks this record, so the check after Undo can tell it from a freshly made,
  // blank one.
  record->SetOrientation(6);
  Scene().exifInfo = std::move(record);
  doc.RemoveExif();
  EXPECT_EQ(Scene().exifInfo, nullptr);
  EXPECT_TRUE(doc.IsModified());
  doc.Undo();
  ASSERT_NE(Scene().exifInfo, nullptr);
  EXPECT_EQ(Scene().exifInfo->Orientation(), 6u);
}

// Starts from a blank scene without a background, because several tests depend on whether there is
// one. Each test builds its own stack.
class Merging : public DocFixture {
 protected:
  void SetUp() override {
    DocFixture::SetUp();
    ASSERT_TRUE(doc.NewBlank({8, 8}));
    host.active = &doc;
  }
  // Lists the direct children of the root from bottom to top, so a background comes first. What
  // lies inside a group is not listed.
  std::vector<std::string> TopNames() {
    std::vector<std::string> out;
    for (auto& o : Root().children) out.push_back(Narrow(o->name.c_str()));
    return out;
  }
};

TEST_F(Merging, BackgroundAndImageMergeIntoOneImageWithNoBackgroundLeft) {
  cMvBackground* bg = Add(Root(), MakeBackground({8, 8}, 0xFF0000FFu));
  cMvImage* a = Add(Root(), MakeImage(u"A", {2, 2, 4, 4}, 0xFFFF0000u));
  doc.SetModified(false);
  // The selection is set directly, and MergeCommand takes its objects from there.
  doc.SelectionVector() = {bg, a};
  doc.MergeCommand();
  ASSERT_EQ(Root().children.size(), 1u);
  // The background was part of the merge, yet the result is an ordinary image and the scene has no
  // background any more.
  EXPECT_EQ(Scene().GetBackground(), nullptr);
  auto* merged = dynamic_cast<cMvImage*>(Root().children[0].get());
  ASSERT_NE(merged, nullptr);
  ASSERT_EQ(doc.GetSelection(), (std::vector<cMvObject*>{merged}));
  EXPECT_TRUE(doc.IsModified());
  doc.Undo();
  EXPECT_EQ(TopNames(), (std::vector<std::string>{"Background", "A"}));
  doc.GetHistory().Redo();
  EXPECT_EQ(Root().children.size(), 1u);
}

// H is green, lies above A and covers the same square. Had it been drawn, the merged pixel would
// be 0xFF00FF00 instead of A's red.
TEST_F(Merging, AHiddenSelectedObjectIsRemovedWithoutBeingDrawn) {
  cMvImage* a = Add(Root(), MakeImage(u"A", {0, 0, 4, 4}, 0xFFFF0000u));
  cMvImage* h = Add(Root(), MakeImage(u"H", {0, 0, 4, 4}, 0xFF00FF00u));
  h->visible = 0;
  doc.SelectionVector() = {a, h};
  doc.MergeCommand();
  ASSERT_EQ(Root().children.size(), 1u);
  auto* merged = static_cast<cMvImage*>(Root().children[0].get());
  EXPECT_EQ(Pixel(merged->picture, 1, 1), 0xFFFF0000u);
}

// Only L1 is selected. It goes down into the background, while L2 and L3 above it stay as they
// are.
TEST_F(Merging, MergeToBackgroundWithTheSecondOfFourCurrentLeavesTheTopTwo) {
  Add(Root(), MakeBackground({8, 8}));
  cMvImage* l1 = Add(Root(), MakeImage(u"L1", {0, 0, 2, 2}));
  Add(Root(), MakeImage(u"L2", {2, 2, 4, 4}));
  Add(Root(), MakeImage(u"L3", {4, 4, 6, 6}));
  doc.SelectionVector() = {l1};
  doc.SetModified(false);
  doc.MergeToBackground();
  EXPECT_EQ(TopNames(), (std::vector<std::string>{"Background", "L2", "L3"}));
  // The point (1, 1) lies inside L1's square from 0 to 2, so its red must now be in the
  // background's own picture.
  EXPECT_EQ(Pixel(Scene().GetBackground()->picture, 1, 1), 0xFFFF0000u);
  EXPECT_EQ(doc.GetSelection(), (std::vector<cMvObject*>{Scene().GetBackground()}));
  EXPECT_TRUE(doc.IsModified());
  doc.Undo();
  EXPECT_EQ(TopNames(), (std::vector<std::string>{"Background", "L1", "L2", "L3"}));
}

TEST_F(Merging, FlattenWithoutBackgroundMakesAWhiteOneFirst) {
  Add(Root(), MakeImage(u"A", {0, 0, 2, 2}));
  doc.Flatten();
  ASSERT_EQ(Root().children.size(), 1u);
  ASSERT_NE(Scene().GetBackground(), nullptr);
  // Two samples tell the layers apart: (1, 1) is inside A and keeps its red, while (5, 5) is
  // outside and shows the new opaque white.
  EXPECT_EQ(Pixel(Scene().GetBackground()->picture, 1, 1), 0xFFFF0000u);
  EXPECT_EQ(Pixel(Scene().GetBackground()->picture, 5, 5), 0xFFFFFFFFu);
  EXPECT_TRUE(doc.IsModified());
}

TEST_F(Merging, MergeVisibleLeavesHiddenGroupsContentOut) {
  cMvImage* a = Add(Root(), MakeImage(u"A", {0, 0, 2, 2}));
  auto group = MakeGroup(u"G");
  Add(*group, MakeImage(u"In", {2, 2, 4, 4}));
  cMvGroup* g = Add(Root(), std::move(group));
  g->visible = 0;
  Add(Root(), MakeImage(u"B", {4, 4, 6, 6}));
  Root().UpdateBounds();
  // The first call only makes the selection, A and B here; MergeVisibleCommand then merges it. The
  // hidden group counts as one object and is passed over together with the image inside it.
  doc.SelectVisibleForMerge();
  ASSERT_EQ(doc.GetSelection().size(), 2u);
  EXPECT_EQ(doc.GetSelection()[0], a);
  doc.MergeVisibleCommand();
  // A and B become one object with the name and the place of the upper one, so it stands above G.
  EXPECT_EQ(TopNames(), (std::vector<std::string>{"G", "B"}));
}

TEST_F(Merging, ConvertAGroupGivesOneImageOfItsVisibleChildren) {
  auto group = MakeGroup(u"G");
  Add(*group, MakeImage(u"In", {2, 2, 4, 4}));
  cMvGroup* g = Add(Root(), std::move(group));
  // The group was filled by hand, so the bounds are brought up to date before a command uses them.
  Root().UpdateBounds();
  doc.SelectionVector() = {g};
  doc.ConvertSelectedToImage();
  ASSERT_EQ(Root().children.size(), 1u);
  auto* image = dynamic_cast<cMvImage*>(Root().children[0].get());
  ASSERT_NE(image, nullptr);
  // The picture is as large as the child, 2 x 2, and not as the canvas, 8 x 8. Its pixel (0, 0) is
  // therefore the canvas point (2, 2).
  EXPECT_EQ(image->picture.width, 2);
  EXPECT_EQ(Pixel(image->picture, 0, 0), 0xFFFF0000u);
  EXPECT_EQ(doc.GetSelection(), (std::vector<cMvObject*>{image}));
  doc.Undo();
  EXPECT_NE(dynamic_cast<cMvGroup*>(Root().children[0].get()), nullptr);
}

TEST_F(Merging, MergeSceneStylesEnlargesTheCanvasAndLeavesOneImageAboveALockedBackground) {
  cMvBackground* bg = Add(Root(), MakeBackground({8, 8}));
  bg->locked = 1;
  Add(Root(), MakeImage(u"A", {0, 0, 2, 2}));
  Scene().sceneStyle.items.push_back(std::make_unique<Style::cStyle::cDropShadow>());
  doc.SetModified(false);
  doc.MergeSceneStyles();
  EXPECT_TRUE(Scene().sceneStyle.items.empty());
  // The shadow needs room beyond the 8 x 8 canvas. Only growth is checked, since the amount
  // depends on the default values of the shadow.
  EXPECT_GT(Scene().width, 8);
  EXPECT_GT(Scene().height, 8);
  ASSERT_EQ(Root().children.size(), 2u);
  // The locked background stays a separate object at the bottom; the rest becomes one image as
  // wide as the enlarged canvas.
  EXPECT_EQ(Root().children[0].get(), Scene().GetBackground());
  auto* image = dynamic_cast<cMvImage*>(Root().children[1].get());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->picture.width, Scene().width);
  EXPECT_EQ(doc.GetSelection(), (std::vector<cMvObject*>{image}));
  EXPECT_TRUE(doc.IsModified());
  doc.Undo();
  EXPECT_EQ(Scene().width, 8);
  // Undo has to restore the scene's style as well as its size.
  EXPECT_EQ(Scene().sceneStyle.items.size(), 1u);
}

// Both commands should look alike on screen but store the opacity differently. Convert keeps 128
// on the object with pixels of alpha 255; MergeStyles gives the object 255 and its pixels alpha
// 128.
TEST_F(Merging, MergeStylesBakesOpacityIntoThePixelsWhileConvertKeepsIt) {
  cMvImage* a = Add(Root(), MakeImage(u"A", {2, 2, 4, 4}, 0xFFFF0000u));
  a->opacity = 128;
  doc.SelectionVector() = {a};
  doc.ConvertSelectedToImage();
  auto* converted = static_cast<cMvImage*>(Root().children[0].get());
  EXPECT_EQ(converted->opacity, 128);
  EXPECT_EQ(Pixel(converted->picture, 0, 0), 0xFFFF0000u);
  doc.Undo();

  // The object is fetched from the tree again, as the commands may have put another one in its
  // place, and the selection must point to one that is there now.
  a = static_cast<cMvImage*>(Root().children[0].get());
  doc.SelectionVector() = {a};
  doc.MergeStyles();
  auto* merged = static_cast<cMvImage*>(Root().children[0].get());
  EXPECT_EQ(Narrow(merged->name.c_str()), "A");
  EXPECT_EQ(merged->opacity, 255);
  EXPECT_EQ(merged->transform.position, (cPoint{2, 2}));
  ASSERT_EQ(merged->picture.width, 2);
  EXPECT_EQ(merged->picture.PixelAt(0, 0)[3], 128);
  EXPECT_EQ(doc.GetSelection(), (std::vector<cMvObject*>{merged}));
}

TEST_F(Merging, PasteStylesOntoAGroupReachesItsGraphicsAndUndoGivesThemBack) {
  auto group = MakeGroup(u"G");
  cMvImage* inner = Add(*group, MakeImage(u"In", {2, 2, 4, 4}));
  cMvGroup* g = Add(Root(), std::move(group));
  Root().UpdateBounds();
  // The style's name serves as a marker that shows which style the image carries at each step.
  inner->layerStyle.name.Assign(u"old");
  doc.SelectionVector() = {g};
  doc.SetModified(false);
  Style::cStyle style;
  style.name.Assign(u"pasted");
  doc.PasteStyles(style);
  EXPECT_EQ(Narrow(inner->layerStyle.name.c_str()), "pasted");
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), 1u);
  doc.Undo();
  EXPECT_EQ(Narrow(inner->layerStyle.name.c_str()), "old");

  // The pointer is still used after paste and Undo, so both must change the style inside the image
  // and leave the object itself in place.
  doc.SelectionVector() = {inner};
  doc.CopyStyles();
  cInternalClipboard& clip = host.GetInternalClipboard();
  // The kind tells a reader of the clipboard what it holds, so it is checked before the style
  // itself.
  EXPECT_EQ(clip.kind, cInternalClipboard::kStyles);
  EXPECT_EQ(Narrow(clip.style.name.c_str()), "old");
}

}  // namespace
}  // namespace EditorTest
