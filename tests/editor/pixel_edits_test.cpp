// Stroke commit, the floating picture, the region commands, flips and turns
// of the document, with their history entries.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "doc_fixture.h"
#include "editor/actions/object_actions.h"
#include "editor/actions/object_apply_actions.h"
#include "editor/actions/scene_actions.h"
#include "editor/image_rotation_dialog.h"
#include "editor/update_hints.h"
#include "resources/resource_ids.h"

namespace EditorTest {
namespace {

using Morlaven::cMvStockShape;

// The picture stores its bytes as blue, green, red, alpha; the result reads 0xAARRGGBB. Bytes 0,
// 0, 255, 255 give 0xFFFF0000, which is kRed. There is no bounds check here, so x and y must lie
// inside the picture.
std::uint32_t Pixel(const Painter::cPicture& p, int x, int y) {
  const std::uint8_t* px = p.PixelAt(x, y);
  return std::uint32_t(px[3]) << 24 | std::uint32_t(px[2]) << 16 | std::uint32_t(px[1]) << 8 | px[0];
}

// The picture of an untransformed image at canvas point (x, y).
std::uint32_t CanvasPixel(const cMvImage& image, int x, int y) {
  return Pixel(image.picture, x - image.transform.position.x, y - image.transform.position.y);
}

// The canvas rectangle that the image's pixels cover, with right and bottom exclusive: a 7 x 7
// picture at (10, 10) gives {10, 10, 17, 17}. It uses the position and picture size alone, so it
// is meaningful just for an image without turn or scale.
cRect PictureBox(const cMvImage& image) {
  const cPoint p = image.transform.position;
  return {p.x, p.y, p.x + image.picture.width, p.y + image.picture.height};
}

// Opaque colours in the 0xAARRGGBB order that Pixel returns, so the tests can compare the two
// directly.
constexpr std::uint32_t kRed = 0xFFFF0000u, kBlue = 0xFF0000FFu, kGreen = 0xFF00FF00u;

// A tool that does nothing but report the id a test gives it. Commands such as Deselect and Select
// All behave differently by the tool in host.tool, and this stub lets a test choose that tool
// without any input handling.
class cToolStub : public cMvDocTool {
 public:
  bool IsCaptured() const override { return false; }
  void DrawObject(Painter::cCanvas& canvas, cMvObject& object) override { object.Draw(canvas, cMatrix3::Identity()); }
  std::int32_t GetCommandId() const override { return id; }
  std::int32_t id = 0;
};

// A host with scripted answers: a test sets measured, answer, answerAngle and the rest before it
// calls the document. Calls that would change the user interface are written to the log inherited
// from cRecordingHost, so tests can check both that they happened and in which order.
class cAskingHost : public cRecordingHost {
 public:
  float GetMeasuredAngle() const override { return measured; }
  bool AskRotation(float& angle, bool& right) override {
    // The offered values are kept before the answer is looked at, so a cancelled question can be
    // checked too. On cancel the caller's angle and direction stay as they were.
    offered = angle;
    offeredRight = right;
    if (!answer) return false;
    angle = answerAngle;
    right = answerRight;
    return true;
  }
  void ResetRulerPage() override { log.push_back("reset ruler page"); }
  void ClearMeasureRuler() override { log.push_back("clear ruler"); }
  void RefreshRulerPage() override { log.push_back("refresh ruler page"); }
  void SelectTool(std::int32_t id) override { log.push_back("select tool " + std::to_string(id)); }
  std::int32_t GetRegionSoftenRadius() const override { return radius; }
  std::uint32_t GetEraseColor() const override { return eraseColor; }

  float measured = 0.0f;
  bool answer = false;
  float answerAngle = 0.0f;
  bool answerRight = true;
  // Starts below zero so that it differs from an offered angle of 0 or more until AskRotation has
  // run.
  float offered = -1.0f;
  bool offeredRight = false;
  std::int32_t radius = 0;
  // Green differs from the red layers and the white background, so a pixel cleared to this colour
  // can be told from one left alone.
  std::uint32_t eraseColor = kGreen;
};

// Each test starts with a 40 x 40 document, English labels and a host that has it as the active
// document. Tests that loop over cases call SetUp and TearDown themselves for every pass, besides
// the calls GoogleTest makes, so both must stand being run repeatedly. The host is not reset
// between passes: its log keeps growing, which is why the loops look at its last entry.
class PixelEdits : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tests compare history labels with English words, so the table has to be loaded before a
    // command creates an entry.
    language.LoadFallbackTable(kEnglishTexts, kEnglishTextCount);
    g_language = &language;
    SetDocHost(&host);
    ASSERT_TRUE(doc.NewBlank({40, 40}));
    doc.GetFloatingPicture().Free();  // a new document keeps its work pictures
    // With mask editing on, strokes and drops would go to the layer mask instead of the layer's
    // picture; tests that want that switch it on themselves.
    doc.SetMaskEditing(false);
    host.active = &doc;
  }
  void TearDown() override {
    SetDocHost(nullptr);
    g_language = nullptr;
  }
  cMvGroup& Root() { return doc.GetScene().root; }
  // The scene tree takes the image over and the returned pointer just refers to it. The root's
  // bounds are brought up to date afterwards because the new child may extend them.
  cMvImage* AddImage(cRect r, std::uint32_t color = kRed) {
    cMvImage* image = Add(Root(), MakeImage(u"Layer", r, color));
    Root().UpdateBounds();
    return image;
  }
  // Makes a region with one value throughout. The mask is sized from the rectangle and then
  // placed: {3, 3, 5, 4} gives 2 x 1 bytes at (3, 3). At() counts from the region's own corner, so
  // At(1, 0) is then canvas pixel (4, 3). The empty flag is separate from the data and must be
  // cleared, or the document treats the region as absent.
  void SetRegion(cRect r, std::uint8_t value) {
    Painter::cRegionMask& region = doc.GetRegion();
    ASSERT_TRUE(region.CreateFilled(r.right - r.left, r.bottom - r.top, value));
    region.x = r.left;
    region.y = r.top;
    region.empty = false;
  }
  // Paints into the document's stroke picture in canvas coordinates; no layer changes until
  // CommitStroke. Asking for the picture brings it into being if an earlier commit let it go. A
  // failed ASSERT here leaves this helper, not the calling test.
  void Stroke(cRect r, std::uint32_t color = kBlue) {
    Painter::cPicture& stroke = doc.GetStrokePicture();
    ASSERT_FALSE(stroke.IsEmpty());
    stroke.FillRect(r, color);
  }
  std::size_t Entries() { return doc.GetHistory().GetUndoCount(); }
  // Needs at least one entry: with none, Entries() - 1 wraps round to a huge unsigned index. Index
  // 0 is the oldest entry.
  std::string NewestLabel() { return Narrow(doc.GetHistory().GetUndoAction(Entries() - 1).GetName().c_str()); }

  cLanguage language;
  cAskingHost host;
  cMvDoc doc;
};

// --- stroke commit ---

TEST_F(PixelEdits, StrokeGrowsTheLayerToTheUnionAndUndoBringsItBack) {
  // The first case grows right and down, so the origin stays: 10..14 joined with 14..17 is 10..17.
  // The second grows left and up, so the origin moves from 10 to 6 and the old pixels must shift
  // by 4 inside the new picture to stay put on the canvas.
  struct Case {
    cRect stroke;
    cRect grown;
    cPoint gap;  // inside the union, covered by neither
  } cases[] = {
      {{14, 14, 17, 17}, {10, 10, 17, 17}, {16, 10}},
      {{6, 6, 8, 8}, {6, 6, 14, 14}, {13, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.grown.left);
    SetUp();
    cMvImage* layer = AddImage({10, 10, 14, 14});
    doc.SelectionVector() = {layer};
    Stroke(c.stroke);
    // The last argument asks for the stroke picture to be cleared after the commit.
    ASSERT_TRUE(doc.CommitStroke(c.stroke, u"Brush", 0, 255, true));
    auto* copy = dynamic_cast<cMvImage*>(doc.GetCurrentObject());
    ASSERT_NE(copy, nullptr);
    // A stroke that grows the layer puts a grown copy in its place. The original object is left
    // with its old picture, which is what lets Undo bring back the very same pointer below.
    EXPECT_NE(copy, layer);
    EXPECT_EQ(PictureBox(*copy), c.grown);
    EXPECT_EQ(CanvasPixel(*copy, 10, 10), kRed);  // old pixels in place
    EXPECT_EQ(CanvasPixel(*copy, 13, 13), kRed);
    EXPECT_EQ(CanvasPixel(*copy, c.stroke.left, c.stroke.top), kBlue);
    EXPECT_EQ(CanvasPixel(*copy, c.stroke.right - 1, c.stroke.bottom - 1), kBlue);
    // The union has corners that neither the old layer nor the stroke covers; in an image these
    // must come out fully transparent.
    EXPECT_EQ(CanvasPixel(*copy, c.gap.x, c.gap.y), 0u);
    EXPECT_EQ(Pixel(doc.GetStrokePicture(), c.stroke.left, c.stroke.top), 0u);  // cleared
    // The commit has already brought the composite up to date; no render call is needed in
    // between.
    EXPECT_EQ(Pixel(doc.GetScene().composite, c.stroke.left, c.stroke.top), kBlue);
    EXPECT_EQ(Entries(), 1u);
    EXPECT_EQ(NewestLabel(), "Brush");
    EXPECT_TRUE(doc.IsModified());

    doc.Undo();
    ASSERT_EQ(doc.GetCurrentObject(), layer);
    EXPECT_EQ(PictureBox(*layer), (cRect{10, 10, 14, 14}));
    EXPECT_EQ(CanvasPixel(*layer, 10, 10), kRed);
    TearDown();
  }
}

// A commit that clears lets the canvas-sized stroke picture go (it comes back
// all 0); one that does not clear keeps it as it is.
TEST_F(PixelEdits, AClearingCommitLetsTheStrokePictureGo) {
  cMvImage* layer = AddImage({0, 0, 40, 40});
  doc.SelectionVector() = {layer};
  Stroke({14, 14, 17, 17}, 0xFF112233u);
  // The committed rectangle is larger than the painted part. Stroke pixels with alpha 0 leave the
  // layer as it is, so the margin stays red.
  ASSERT_TRUE(doc.CommitStroke({10, 10, 20, 20}, u"Fill", 0, 255, false));
  ASSERT_TRUE(doc.HasStrokePicture());
  EXPECT_EQ(Pixel(doc.GetStrokePicture(), 15, 15), 0xFF112233u);
  auto* kept = static_cast<cMvImage*>(doc.GetCurrentObject());
  EXPECT_EQ(CanvasPixel(*kept, 15, 15), 0xFF112233u);

  Stroke({14, 14, 17, 17}, kBlue);
  ASSERT_TRUE(doc.CommitStroke({14, 14, 17, 17}, u"Brush", 0, 255, true));
  // HasStrokePicture has to be asked before GetStrokePicture, since the latter creates the picture
  // again and would hide that it was released.
  EXPECT_FALSE(doc.HasStrokePicture());
  auto* painted = static_cast<cMvImage*>(doc.GetCurrentObject());
  EXPECT_EQ(CanvasPixel(*painted, 15, 15), kBlue);
  // This pixel lay inside the first commit's rectangle but was never painted, so it shows that
  // transparent stroke pixels did no harm.
  EXPECT_EQ(CanvasPixel(*painted, 18, 18), kRed);

  // The next stroke finds a clean picture: the blue is not laid again.
  Stroke({30, 30, 32, 32}, kGreen);
  const Painter::cPicture& fresh = doc.GetStrokePicture();
  // This check is the one that proves the picture is clean. The layer is already blue at (15, 15),
  // so blue laid twice would not show there.
  EXPECT_EQ(Pixel(fresh, 15, 15), 0u);
  // Committing the whole canvas would bring in anything left over elsewhere in the stroke picture;
  // (25, 25) staying red shows there was nothing.
  ASSERT_TRUE(doc.CommitStroke({0, 0, 40, 40}, u"Brush", 0, 255, true));
  painted = static_cast<cMvImage*>(doc.GetCurrentObject());
  EXPECT_EQ(CanvasPixel(*painted, 15, 15), kBlue);
  EXPECT_EQ(CanvasPixel(*painted, 31, 31), kGreen);
  EXPECT_EQ(CanvasPixel(*painted, 25, 25), kRed);
  EXPECT_FALSE(doc.HasStrokePicture());
}

// A stroke that neither grows nor moves the layer keeps only its rectangle's
// pixels: a big layer, small strokes, each entry about the rectangle's bytes,
// and Undo and Redo give back the exact bytes.
TEST_F(PixelEdits, AStrokeInsideABigLayerKeepsOnlyItsRectangleAndUndoesToTheByte) {
  // The layer added next reaches 3 pixels past the canvas at the left and right and 2 at the top
  // and bottom. No stroke on the canvas can make it grow, so the commits keep working on the same
  // object.
  ASSERT_TRUE(doc.NewBlank({1200, 900}));
  cMvImage* layer = AddImage({-3, -2, 1203, 902});  // placed off the origin: picture != canvas coordinates
  // Every byte different from its neighbours, so a shifted or partial restore shows.
  for (std::int32_t y = 0; y < layer->picture.height; ++y)
    for (std::int32_t x = 0; x < layer->picture.width; ++x)
      layer->picture.SetPixel({x, y}, 0xFF000000u | (std::uint32_t(x * 7 + y * 13) * 2654435761u >> 8));
  doc.SelectionVector() = {layer};
  // Copies the whole picture as one block: 1203 + 3 = 1206 columns, 902 + 2 = 904 rows, 4 bytes
  // each, 4360896 bytes in all. This relies on the rows following each other without padding, and
  // on layer remaining the current object, which the loop below checks.
  auto bytes = [&] { return std::vector<std::uint8_t>(layer->picture.Row(0), layer->picture.Row(0) + 1206u * 904 * 4); };
  const std::vector<std::uint8_t> original = bytes();
  const std::size_t wholeLayer = original.size();

  // The first two overlap in {110, 60, 130, 70}, so each entry has to restore what the stroke
  // before it left, not the original pixels. The third touches the canvas's bottom right corner.
  const cRect strokes[] = {{100, 50, 130, 70}, {110, 60, 140, 90}, {1190, 890, 1200, 900}};
  std::vector<std::vector<std::uint8_t>> after;
  for (const cRect& s : strokes) {
    Stroke(s, 0x80204060u);  // half alpha: the layer's own bytes mix into the result
    ASSERT_TRUE(doc.CommitStroke(s, u"Brush", 0, 255, true));
    EXPECT_EQ(doc.GetCurrentObject(), layer);
    // The bytes of one copy of the rectangle: 30 x 20 x 4 = 2400 for the first stroke. An entry
    // must hold at least that, and may hold two copies plus 256 bytes, here 5056, against more
    // than four million for the layer.
    const std::uint64_t floor = std::uint64_t(s.right - s.left) * (s.bottom - s.top) * 4;
    const std::uint64_t size = doc.GetHistory().GetUndoAction(Entries() - 1).GetSize();
    EXPECT_GE(size, floor);
    EXPECT_LE(size, 2 * floor + 256) << "whole layer: " << wholeLayer;
    EXPECT_EQ(NewestLabel(), "Brush");
    after.push_back(bytes());
  }
  // Guards the comparisons below: if the strokes had changed nothing, Undo and Redo would match
  // trivially.
  EXPECT_NE(after.back(), original);

  // Undo back to the start, each step exact; the scene shows it again.
  for (std::size_t i = std::size(strokes); i-- > 0;) {
    doc.Undo();
    // Undoing stroke i must leave the bytes seen after stroke i - 1, or the original ones when i
    // is 0. The index runs 2, 1, 0.
    ASSERT_EQ(bytes(), i ? after[i - 1] : original) << "undo to " << i;
  }
  doc.RenderDirtyRect(nullptr);
  // (120, 60) lies in the overlap of the first two strokes, so the composite would be wrong here
  // if either undo had not reached it. The layer was opaque to begin with, so composite and layer
  // pixel are equal.
  EXPECT_EQ(Pixel(doc.GetScene().composite, 120, 60), CanvasPixel(*layer, 120, 60));
  for (std::size_t i = 0; i < std::size(strokes); ++i) {
    doc.RedoCommand();
    ASSERT_EQ(bytes(), after[i]) << "redo of " << i;
  }
  doc.RenderDirtyRect(nullptr);
  EXPECT_EQ(Pixel(doc.GetScene().composite, 120, 60), CanvasPixel(*layer, 120, 60));
}

TEST_F(PixelEdits, EraseNeverGrowsAndARegionScalesTheStroke) {
  cMvImage* layer = AddImage({10, 10, 14, 14});
  doc.SelectionVector() = {layer};
  // This stroke lies wholly outside the layer. A brush stroke here would stretch the box to (23,
  // 23), while an erase has nothing to remove there and must leave the size alone.
  Stroke({20, 20, 23, 23});
  ASSERT_TRUE(doc.CommitStroke({20, 20, 23, 23}, u"Erase", 24, 255, true));
  auto* erased = static_cast<cMvImage*>(doc.GetCurrentObject());
  EXPECT_EQ(PictureBox(*erased), (cRect{10, 10, 14, 14}));
  EXPECT_EQ(CanvasPixel(*erased, 11, 11), kRed);

  // A region of byte 128 over part of the stroke: alpha 255 * 128 / 255 there,
  // nothing outside it, and the picture grows only to the region's part.
  SetRegion({15, 15, 17, 17}, 128);
  Stroke({14, 14, 17, 17});
  ASSERT_TRUE(doc.CommitStroke({14, 14, 17, 17}, u"Brush", 0, 255, true));
  auto* painted = static_cast<cMvImage*>(doc.GetCurrentObject());
  // The union is taken with stroke and region together: {14, 14, 17, 17} cut to {15, 15, 17, 17},
  // joined with {10, 10, 14, 14}, gives {10, 10, 17, 17}.
  EXPECT_EQ(PictureBox(*painted), (cRect{10, 10, 17, 17}));
  // 0x80 is 128. The pixel lands on new transparent ground, so it keeps the stroke's blue and just
  // takes the lowered alpha.
  EXPECT_EQ(CanvasPixel(*painted, 15, 15), 0x800000FFu);
  EXPECT_EQ(CanvasPixel(*painted, 16, 16), 0x800000FFu);
  // Inside the stroke and inside the grown picture, but outside the region, so nothing may be laid
  // here.
  EXPECT_EQ(CanvasPixel(*painted, 14, 14), 0u);
}

TEST_F(PixelEdits, AStrokeOnTheLayerMaskOfATurnedImageLandsUnderThePointer) {
  cMvImage* layer = AddImage({0, 0, 20, 20}, 0xFFFFFFFFu);
  // Half a turn about the picture's centre, placed at (20, 20): local (x, y)
  // shows at canvas (30 - x, 30 - y).
  layer->transform.pivot = {10.0f, 10.0f};
  layer->SetPosition(20, 20);
  layer->SetAngle(3.14159265f);
  ASSERT_TRUE(layer->CreateLayerMask());
  ASSERT_TRUE(layer->layerMask->CreatePicture({20, 20}));
  // White reveals the image fully, so black stroke pixels stand out as low values in the red byte.
  layer->layerMask->picture.Fill(0xFFFFFFFFu);
  doc.SelectionVector() = {layer};
  doc.SetMaskEditing(true);
  Stroke({12, 12, 14, 13}, 0xFF000000u);  // canvas pixels (12, 12) and (13, 12)
  ASSERT_TRUE(doc.CommitStroke({12, 12, 14, 13}, u"Brush", 0, 255, true));
  auto* image = static_cast<cMvImage*>(doc.GetCurrentObject());
  EXPECT_EQ(image, layer);  // the mask was copied, not the image
  // Fetched after the commit because the commit replaced the mask; a pointer taken earlier would
  // refer to the old one.
  Morlaven::cMvLayerMask* mask = image->layerMask.get();
  ASSERT_NE(mask, nullptr);
  // Reads the red byte of a mask pixel in the image's local coordinates. The mask has its own
  // position, which a commit may change, so it is subtracted first.
  auto red = [&](int x, int y) {
    const cPoint at = mask->transform.position;
    return int(mask->picture.PixelAt(x - at.x, y - at.y)[2]);
  };
  // Canvas pixel (12, 12) covers local (17, 17)..(18, 18), pixel (13, 12) local (16, 17).
  EXPECT_LT(red(17, 17), 64);
  // Below 64 rather than exactly 0, because the angle is a rounded half turn and resampling may
  // mix in a little of the white around it.
  EXPECT_LT(red(16, 17), 64);
  EXPECT_EQ(red(17, 15), 255);
  EXPECT_EQ(red(2, 2), 255);  // where an unturned mask would have been painted
  EXPECT_EQ(red(3, 2), 255);
  doc.Undo();
  // Reads through the layer again: Undo has put the old mask back, so the pointer held above must
  // not be used any more.
  EXPECT_EQ(Pixel(layer->layerMask->picture, 17, 17), 0xFFFFFFFFu);
}

TEST_F(PixelEdits, AStrokeThatWouldGrowPastThePictureLimitIsRefused) {
  // Joined with the stroke this layer would have to reach from x = -40000 to 2, a width of 40002
  // although it is just 4 rows high.
  cMvImage* far = AddImage({-40000, 0, -39996, 4});
  doc.SelectionVector() = {far};
  Stroke({0, 0, 2, 2});
  EXPECT_FALSE(doc.CommitStroke({0, 0, 2, 2}, u"Brush", 0, 255, true));
  // The refusal comes before anything is changed: no entry, the same current object, the same box,
  // and a stroke picture still holding its pixels.
  EXPECT_EQ(Entries(), 0u);
  EXPECT_EQ(doc.GetCurrentObject(), far);
  EXPECT_EQ(PictureBox(*far), (cRect{-40000, 0, -39996, 4}));
  EXPECT_EQ(Pixel(doc.GetStrokePicture(), 0, 0), kBlue);  // nothing cleared either
}

TEST_F(PixelEdits, InQuickMaskModeTheStrokeGoesIntoTheQuickMask) {
  cMvImage* layer = AddImage({10, 10, 14, 14});
  doc.SelectionVector() = {layer};
  ASSERT_TRUE(doc.EnterQuickMask());
  Morlaven::cMvQuickMask* before = doc.GetScene().quickMask.get();
  Stroke({2, 3, 4, 5}, 0xFF000000u);  // without a region the mask starts white
  ASSERT_TRUE(doc.CommitStroke({2, 3, 4, 5}, u"Brush", 0, 255, true));
  Morlaven::cMvQuickMask* mask = doc.GetScene().quickMask.get();
  EXPECT_EQ(mask, before);  // taken in place: its size does not change
  EXPECT_EQ(mask->picture.width, 40);  // the whole canvas, never trimmed
  // The rectangle {2, 3, 4, 5} covers columns 2 to 3 and rows 3 to 4, so (3, 4) is its last pixel
  // and (5, 5) lies just past it.
  EXPECT_EQ(Pixel(mask->picture, 3, 4), 0xFF000000u);
  EXPECT_EQ(Pixel(mask->picture, 5, 5), 0xFFFFFFFFu);
  EXPECT_EQ(doc.GetCurrentObject(), layer);  // the layer is untouched
  doc.Undo();
  EXPECT_EQ(doc.GetScene().quickMask.get(), before);
  // Since the mask object stays the same, Undo has to restore the pixels inside it rather than
  // swap the object.
  EXPECT_EQ(Pixel(before->picture, 3, 4), 0xFFFFFFFFu);
}

TEST_F(PixelEdits, OnlyImagesAndMasksTakeStrokes) {
  // A group has no picture of its own to paint on, so the commit is refused and leaves no entry.
  cMvGroup* group = Add(Root(), MakeGroup(u"G"));
  doc.SelectionVector() = {group};
  Stroke({0, 0, 2, 2});
  EXPECT_FALSE(doc.CommitStroke({0, 0, 2, 2}, u"Brush", 0, 255, true));
  EXPECT_EQ(Entries(), 0u);
}

// --- the floating picture ---

TEST_F(PixelEdits, LiftingCutsTheBackgroundToTheCutColourAndAnImageToTransparency) {
  for (bool background : {true, false}) {
    SCOPED_TRACE(background);
    SetUp();
    cMvImage* source = background ? Add(Root(), MakeBackground({40, 40}, kRed)) : AddImage({2, 2, 8, 8});
    doc.SelectionVector() = {source};
    SetRegion({3, 3, 5, 4}, 255);
    // Canvas pixel (4, 3) is selected with weight 100 of 255, to show how a partly selected pixel
    // is shared between the lifted picture and what stays behind.
    doc.GetRegion().At(1, 0) = 100;
    auto action = doc.FloatRegion(source, true, kGreen);
    ASSERT_NE(action, nullptr);
    // FloatRegion does the lifting and hands back the action; this call puts it in the history
    // under a label. Together they make one entry.
    doc.RecordDoneAction(std::move(action), u"Rotate");
    EXPECT_EQ(Entries(), 1u);
    const Painter::cPicture& floating = doc.GetFloatingPicture();
    ASSERT_EQ(floating.width, 2);
    ASSERT_EQ(floating.height, 1);
    EXPECT_EQ(doc.GetFloatingPlacement().left, 3);
    EXPECT_EQ(doc.GetFloatingPlacement().top, 3);
    EXPECT_EQ(Pixel(floating, 0, 0), kRed);
    // 0x64 is 100: the lifted pixel keeps its colour and takes the region's weight as alpha.
    EXPECT_EQ(Pixel(floating, 1, 0), 0x64FF0000u);  // alpha 255 * 100 / 255
    auto* cut = static_cast<cMvImage*>(doc.GetCurrentObject());
    EXPECT_NE(cut, source);
    if (background) {
      EXPECT_EQ(CanvasPixel(*cut, 3, 3), kGreen);
      // A background must stay opaque, so the partly selected pixel is blended from red towards
      // the green cut colour. The test asks for some green but not all of it, without fixing the
      // rounding.
      const std::uint32_t mixed = CanvasPixel(*cut, 4, 3);
      EXPECT_EQ(mixed >> 24, 0xFFu);
      EXPECT_GT((mixed >> 8) & 0xFF, 0u);
      EXPECT_LT((mixed >> 8) & 0xFF, 255u);
    } else {
      EXPECT_EQ(CanvasPixel(*cut, 3, 3), 0u);
      EXPECT_EQ(CanvasPixel(*cut, 4, 3), 0x9BFF0000u);  // 255 - 100 left
    }
    EXPECT_EQ(CanvasPixel(*cut, 5, 5), kRed);
    doc.Undo();
    EXPECT_EQ(doc.GetCurrentObject(), source);
    // One Undo reverses both halves of the lift: the source object returns and the floating
    // picture is gone, so its pixels do not exist twice.
    EXPECT_TRUE(doc.GetFloatingPicture().IsEmpty());
    EXPECT_EQ(CanvasPixel(*source, 3, 3), kRed);
    TearDown();
  }
}

TEST_F(PixelEdits, LiftingFromAShapeMakesItAnImageInTheSameEntry) {
  auto shape = std::make_unique<cMvStockShape>();
  shape->name.Assign(u"Shape");
  shape->size = {6.0f, 6.0f};
  shape->fill.color = kRed;
  shape->SetPosition(2, 2);
  shape->RenderShape();
  cMvStockShape* raw = Add(Root(), std::move(shape));
  doc.SelectionVector() = {raw};
  // The region covers the whole canvas, so the whole shape is lifted.
  SetRegion({0, 0, 40, 40}, 255);
  auto action = doc.FloatRegion(raw, true, kGreen);
  ASSERT_NE(action, nullptr);
  doc.RecordDoneAction(std::move(action), u"Rotate");
  EXPECT_EQ(Entries(), 1u);
  // The image takes the shape's place among the children; it is not added beside it.
  ASSERT_EQ(Root().children.size(), 1u);
  EXPECT_NE(dynamic_cast<cMvImage*>(Root().children[0].get()), nullptr);
  EXPECT_EQ(doc.GetCurrentObject(), Root().children[0].get());
  EXPECT_FALSE(doc.GetFloatingPicture().IsEmpty());
  doc.Undo();
  // The same shape object comes back, still a shape and not a rasterised copy, so pointers to it
  // hold again after Undo.
  EXPECT_EQ(Root().children[0].get(), raw);
  EXPECT_EQ(doc.GetCurrentObject(), raw);
}

TEST_F(PixelEdits, ARegionThatMissesTheObjectLiftsNothing) {
  cMvImage* layer = AddImage({2, 2, 8, 8});
  SetRegion({20, 20, 24, 24}, 255);
  // Keeping the buffer's address lets the test show that the region was neither rebuilt nor
  // replaced by the failed lift.
  const std::uint8_t* data = doc.GetRegion().data;
  EXPECT_EQ(doc.FloatRegion(layer, true, kGreen), nullptr);
  EXPECT_EQ(Entries(), 0u);
  EXPECT_TRUE(doc.GetFloatingPicture().IsEmpty());
  EXPECT_EQ(doc.GetRegion().data, data);
  EXPECT_EQ(doc.GetRegion().At(0, 0), 255);
  doc.GetRegion().empty = true;
  EXPECT_EQ(doc.FloatRegion(layer, true, kGreen), nullptr);
}

TEST_F(PixelEdits, CopyToFloatingTakesThePixelsUnderTheRectangleOfAPlacedLayer) {
  ASSERT_TRUE(doc.NewBlank({100, 80}));
  cMvImage* layer = AddImage({50, 50, 60, 60});
  // Two marked pixels in the layer's corner show the offset: canvas (50, 50) must map to picture
  // (0, 0), and a mistake of one pixel would change the colours checked below.
  layer->picture.FillRect({0, 0, 1, 1}, kBlue);
  layer->picture.FillRect({1, 0, 2, 1}, kGreen);
  doc.SelectionVector() = {layer};
  ASSERT_TRUE(doc.CopyToFloatingPicture({48, 48, 53, 53}));
  const Painter::cPicture& floating = doc.GetFloatingPicture();
  // {48, 48, 53, 53} cut to the layer's {50, 50, 60, 60} leaves {50, 50, 53, 53}, so the copy is 3
  // x 3 and is placed at (50, 50), not at the corner that was asked for.
  ASSERT_EQ(floating.width, 3);
  ASSERT_EQ(floating.height, 3);
  EXPECT_EQ(doc.GetFloatingPlacement().left, 50);
  EXPECT_EQ(doc.GetFloatingPlacement().top, 50);
  EXPECT_EQ(Pixel(floating, 0, 0), kBlue);
  EXPECT_EQ(Pixel(floating, 1, 0), kGreen);
  EXPECT_EQ(Pixel(floating, 2, 2), kRed);
  EXPECT_EQ(Entries(), 0u);
  EXPECT_FALSE(doc.CopyToFloatingPicture({0, 0, 10, 10}));  // misses the layer
}

TEST_F(PixelEdits, MaskFromAFloatingPictureTurnedBy45Degrees) {
  Painter::cPicture& floating = doc.GetFloatingPicture();
  ASSERT_TRUE(floating.Create32(10, 10));
  floating.Fill(kRed);
  cMatrix3 turn, m;
  turn.SetRotation(0.78539816f);
  // The turn is applied first and the move second, so the picture's corner (0, 0) lands exactly on
  // (20, 20). The other order would swing the offset round as well.
  cMatrix3::Multiply(m, turn, cMatrix3::Translation(20.0f, 20.0f));
  ASSERT_TRUE(doc.MaskFromFloatingPicture(&m));
  const Painter::cRegionMask& region = doc.GetRegion();
  // Corners at (20, 20), (27.07, 27.07), (12.93, 27.07) and (20, 34.14).
  EXPECT_EQ(region.x, 12);
  EXPECT_EQ(region.y, 20);
  // The bounds are rounded outwards: x from 12.93 down to 12 and 27.07 up to 28, so 16 columns; y
  // from 20 to 34.14 up to 35, so 15 rows.
  EXPECT_EQ(region.width, 16);
  EXPECT_EQ(region.height, 15);
  EXPECT_FALSE(region.empty);
  EXPECT_EQ(doc.GetRegionMaskAt({20, 27}), 255);  // the centre
  EXPECT_EQ(doc.GetRegionMaskAt({12, 20}), 0);    // outside the turned square
  EXPECT_EQ(doc.GetRegionMaskAt({27, 34}), 0);
  int soft = 0;
  for (int y = 0; y < region.height; ++y)
    for (int x = 0; x < region.width; ++x)
      if (region.At(x, y) != 0 && region.At(x, y) != 255) ++soft;
  // A hard-edged mask would hold just 0 and 255. The count is a low bar for four slanted edges, so
  // it does not depend on exact rounding.
  EXPECT_GT(soft, 8);  // the edges are blended

  // Without a matrix: the floating placement, pixel for pixel.
  doc.GetFloatingPlacement() = {5, 6, 10, 10};
  ASSERT_TRUE(doc.MaskFromFloatingPicture(nullptr));
  // The reference taken earlier still shows the current region, because the document refills its
  // own mask object.
  EXPECT_EQ(region.x, 5);
  EXPECT_EQ(region.y, 6);
  EXPECT_EQ(region.width, 10);
  EXPECT_EQ(doc.GetRegionMaskAt({5, 6}), 255);
  EXPECT_EQ(doc.GetRegionMaskAt({14, 15}), 255);
}

TEST_F(PixelEdits, MaskFromAFloatingPictureMixesItsFourNeighboursInSixteenths) {
  // Alphas A = 16 at (0, 0), B = 64 at (1, 0), C = 128 at (0, 1), D = 240 at (1, 1),
  // placed at (10.25, 20.75). Every canvas point maps to a fraction of (0.75, 0.25),
  // so wx = (1 - 0.75) x 16 = 4 and wy = (1 - 0.25) x 16 = 12: the weights are 48
  // top-left, 144 top-right, 16 bottom-left and 48 bottom-right. Point (11, 21)
  // gives (16 x 48 + 64 x 144 + 128 x 16 + 240 x 48) / 256 = 92.
  Painter::cPicture& floating = doc.GetFloatingPicture();
  ASSERT_TRUE(floating.Create32(2, 2));
  floating.SetPixel({0, 0}, 0x10FF0000u);
  floating.SetPixel({1, 0}, 0x40FF0000u);
  floating.SetPixel({0, 1}, 0x80FF0000u);
  floating.SetPixel({1, 1}, 0xF0FF0000u);
  const cMatrix3 m = cMatrix3::Translation(10.25f, 20.75f);
  ASSERT_TRUE(doc.MaskFromFloatingPicture(&m));
  const Painter::cRegionMask& region = doc.GetRegion();
  // The picture spans x 10.25 to 12.25 and y 20.75 to 22.75. Rounded outwards that is 10 to 13 and
  // 20 to 23, hence three columns and three rows from a 2 x 2 picture.
  EXPECT_EQ(region.x, 10);
  EXPECT_EQ(region.y, 20);
  ASSERT_EQ(region.width, 3);
  ASSERT_EQ(region.height, 3);
  // A neighbour outside the picture counts as alpha 0. At the top left just A is inside, as the
  // bottom-right neighbour: 16 x 48 / 256 = 3. At the bottom left just C is, as the top-right
  // neighbour: 128 x 144 / 256 = 72.
  const int expected[3][3] = {
      {3, 13, 4},     // only the lower neighbours lie inside
      {33, 92, 27},
      {72, 159, 45},  // only the upper neighbours lie inside
  };
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(region.At(x, y), expected[y][x]) << x << "," << y;
}

TEST_F(PixelEdits, ASingularMatrixLeavesTheRegionAsItWas) {
  ASSERT_TRUE(doc.GetFloatingPicture().Create32(4, 4));
  doc.GetFloatingPicture().Fill(kRed);
  // An unusual value and an off-centre box, so that a region that was rebuilt would not match by
  // chance.
  SetRegion({1, 2, 4, 5}, 77);
  const std::uint8_t* data = doc.GetRegion().data;
  // A scale of 0 squeezes the picture to a line. Such a matrix has no inverse, so canvas points
  // cannot be mapped back to picture pixels.
  const cMatrix3 flat = cMatrix3::Scaling(0.0f, 1.0f);
  EXPECT_FALSE(doc.MaskFromFloatingPicture(&flat));
  const Painter::cRegionMask& region = doc.GetRegion();
  EXPECT_EQ(region.data, data);
  EXPECT_EQ(region.x, 1);
  EXPECT_EQ(region.y, 2);
  EXPECT_EQ(region.width, 3);
  EXPECT_FALSE(region.empty);
  EXPECT_EQ(region.At(2, 2), 77);
  // A placement beyond the canvas coordinates is refused the same way.
  const cMatrix3 far = cMatrix3::Translation(3.0e9f, 0.0f);
  // 3.0e9 does not fit in a signed 32-bit integer, whose largest value is 2147483647.
  EXPECT_FALSE(doc.MaskFromFloatingPicture(&far));
  EXPECT_EQ(region.data, data);
  EXPECT_EQ(region.x, 1);
}

TEST_F(PixelEdits, DroppingTheFloatingPictureGrowsTheTargetAndUndoBringsItBack) {
  cMvImage* layer = AddImage({10, 10, 14, 14});
  doc.SelectionVector() = {layer};
  Painter::cPicture& floating = doc.GetFloatingPicture();
  ASSERT_TRUE(floating.Create32(2, 2));
  floating.Fill(kBlue);
  // A 2 x 2 picture at (15, 15) reaches to 17, so the target has to grow from {10, 10, 14, 14} to
  // {10, 10, 17, 17}.
  doc.GetFloatingPlacement() = {15, 15, 2, 2};
  doc.DropFloatingPicture(true, u"Deselect");
  EXPECT_TRUE(doc.GetFloatingPicture().IsEmpty());
  auto* dropped = static_cast<cMvImage*>(doc.GetCurrentObject());
  EXPECT_NE(dropped, layer);
  EXPECT_EQ(PictureBox(*dropped), (cRect{10, 10, 17, 17}));
  EXPECT_EQ(CanvasPixel(*dropped, 16, 16), kBlue);
  EXPECT_EQ(CanvasPixel(*dropped, 10, 10), kRed);
  EXPECT_EQ(NewestLabel(), "Deselect");
  doc.Undo();
  EXPECT_EQ(doc.GetCurrentObject(), layer);
  // Undo restores both sides: the target as it was and the floating picture that had been dropped
  // into it.
  EXPECT_EQ(doc.GetFloatingPicture().width, 2);
}

TEST_F(PixelEdits, ALayerMaskGrownByADropStaysWhiteWhereNothingWasDropped) {
  cMvImage* layer = AddImage({0, 0, 10, 10});
  ASSERT_TRUE(layer->CreateLayerMask());
  ASSERT_TRUE(layer->layerMask->CreatePicture({4, 4}));
  layer->layerMask->picture.Fill(0xFFFFFFFFu);
  doc.SelectionVector() = {layer};
  doc.SetMaskEditing(true);
  ASSERT_TRUE(doc.GetFloatingPicture().Create32(2, 2));
  doc.GetFloatingPicture().Fill(0xFF000000u);
  // The drop covers 6 to 8 in both directions, so the 4 x 4 mask must grow to 8 x 8.
  doc.GetFloatingPlacement() = {6, 6, 2, 2};
  doc.DropFloatingPicture(true, u"Deselect");
  const Morlaven::cMvLayerMask& mask = *layer->layerMask;
  ASSERT_EQ(mask.picture.width, 8);
  EXPECT_EQ(Pixel(mask.picture, 7, 7), 0xFF000000u);
  // An image grows with transparent pixels, but a mask has to grow with white ones, or parts of
  // the layer that were visible would be hidden by the drop.
  EXPECT_EQ(Pixel(mask.picture, 7, 0), 0xFFFFFFFFu);  // new, not dropped on: still revealing
  EXPECT_EQ(Pixel(mask.picture, 0, 0), 0xFFFFFFFFu);
  doc.Undo();
  EXPECT_EQ(layer->layerMask->picture.width, 4);
}

TEST_F(PixelEdits, DeselectLeavesTheTransformToolForTheRegionTool) {
  cToolStub tool;
  tool.id = ID_TOOL_TRANSFORM;
  host.tool = &tool;
  SetRegion({1, 1, 3, 3}, 255);
  doc.DeselectCommand();
  // Looked for anywhere in the log, because the command notifies the host again after it has
  // changed the tool.
  EXPECT_NE(std::find(host.log.begin(), host.log.end(), "select tool " + std::to_string(ID_TOOL_REGION)),
            host.log.end());
  EXPECT_EQ(NewestLabel(), "Deselect");
  // to_string writes decimal, so the expected text is "main 1122".
  EXPECT_EQ(host.log.back(), "main " + std::to_string(0x462));
}

TEST_F(PixelEdits, CopyRegionPictureMasksTheCurrentGraphicsLook) {
  cMvImage* layer = AddImage({10, 10, 14, 14});
  doc.SelectionVector() = {layer};
  Painter::cPicture out;
  cRect placement;
  EXPECT_FALSE(doc.CopyRegionPicture(out, placement));  // no region
  SetRegion({12, 12, 20, 20}, 255);
  // At(1, 1) is canvas pixel (13, 13), inside the layer. Its weight 51 is 0x33, the alpha expected
  // in the copy.
  doc.GetRegion().At(1, 1) = 51;
  ASSERT_TRUE(doc.CopyRegionPicture(out, placement));
  // This placement does hold edges, unlike the floating placement: the region cut to the layer,
  // {12, 12, 14, 14}.
  EXPECT_EQ(placement, (cRect{12, 12, 14, 14}));
  EXPECT_EQ(Pixel(out, 0, 0), kRed);
  EXPECT_EQ(Pixel(out, 1, 1), 0x33FF0000u);
  SetRegion({30, 30, 32, 32}, 255);
  EXPECT_FALSE(doc.CopyRegionPicture(out, placement));  // misses the layer
}

// --- region commands ---

TEST_F(PixelEdits, CombineRegionModesAndTheirUndo) {
  // Current bytes 200, 200 at x 0..1; given 100 at x 1..4 (one row).
  struct Case {
    // The two flags choose among four modes: neither replaces the region, add alone joins,
    // subtract alone removes, and both together keep the overlap. Integer division drops the
    // fraction: joining gives 100 + 155 x 200 / 255 = 221 at x = 1, removing leaves 200 x 155 /
    // 255 = 121. The overlap holds 100 there, the smaller of the two bytes, and not a product.
    bool add, subtract;
    int x;
    std::vector<int> bytes;
  } cases[] = {
      {false, false, 1, {100, 100, 100, 100}},
      {true, false, 0, {200, 100 + 155 * 200 / 255, 100, 100, 100}},
      {false, true, 0, {200, 200 * 155 / 255}},
      {true, true, 1, {100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes.size());
    SetUp();
    SetRegion({0, 0, 2, 1}, 200);
    Painter::cRegionMask given;
    ASSERT_TRUE(given.CreateFilled(4, 1, 100));
    // The given mask starts one pixel to the right, so the two share just x = 1. That one pixel
    // shows the arithmetic, the others show what happens where one side is missing.
    given.x = 1;
    given.empty = false;
    doc.CombineRegion(given, c.add, c.subtract);
    EXPECT_EQ(NewestLabel(), "Select Pixels");
    const Painter::cRegionMask& region = doc.GetRegion();
    EXPECT_EQ(region.x, c.x);
    // The region's box is fitted to each result: five columns when joined, two when subtracted,
    // and one column starting at x = 1 for the overlap.
    ASSERT_EQ(region.width, int(c.bytes.size()));
    for (int i = 0; i < region.width; ++i) EXPECT_EQ(region.At(i, 0), c.bytes[i]) << i;
    EXPECT_EQ(host.log.back(), "main 64");
    doc.Undo();
    EXPECT_EQ(region.x, 0);
    EXPECT_EQ(region.width, 2);
    EXPECT_EQ(region.At(1, 0), 200);
    TearDown();
  }
}

TEST_F(PixelEdits, SelectAllThenInvertGivesNoRegionAndRecordsNothing) {
  doc.SelectAllRegion();
  const Painter::cRegionMask& region = doc.GetRegion();
  EXPECT_EQ(region.width, 40);
  EXPECT_EQ(region.height, 40);
  EXPECT_FALSE(region.empty);
  EXPECT_EQ(region.At(39, 39), 255);
  doc.InvertRegion();
  // Inverting 255 everywhere leaves 0 everywhere, and a region that selects nothing is reported as
  // no region at all instead of being kept as a mask of zeros.
  EXPECT_TRUE(region.empty);
  EXPECT_TRUE(region.IsEmpty());
  // A region partly off the canvas keeps only its inside part inverted.
  SetRegion({38, 38, 42, 42}, 255);
  doc.InvertRegion();
  // Just the part {38, 38, 40, 40} is on the canvas. The inverted region is as large as the
  // canvas, 0 in that corner and 255 elsewhere.
  EXPECT_EQ(region.width, 40);
  EXPECT_EQ(doc.GetRegionMaskAt({39, 39}), 0);
  EXPECT_EQ(doc.GetRegionMaskAt({37, 39}), 255);
  EXPECT_EQ(Entries(), 0u);
}

TEST_F(PixelEdits, SoftenWithRadiusZeroKeepsTheValues) {
  SetRegion({3, 4, 6, 6}, 0);
  Painter::cRegionMask& region = doc.GetRegion();
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) region.At(x, y) = std::uint8_t(40 * y + 10 * x + 5);
  // The flag is set on purpose although the data is there: softening must clear it, which is
  // checked after the values.
  region.empty = true;
  doc.SoftenRegion();
  EXPECT_EQ(region.x, 3);
  EXPECT_EQ(region.y, 4);
  ASSERT_EQ(region.width, 3);
  ASSERT_EQ(region.height, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(region.At(x, y), 40 * y + 10 * x + 5);
  EXPECT_FALSE(region.empty);
  // A radius widens the channel by it on every side.
  host.radius = 2;
  doc.SoftenRegion();
  EXPECT_EQ(region.x, 1);
  // Two more columns on each side: 3 + 2 + 2 = 7, with the left edge moving from 3 to 1.
  EXPECT_EQ(region.width, 7);
  EXPECT_EQ(Entries(), 0u);
}

TEST_F(PixelEdits, ClearingRegionPixelsPaintsTheBackgroundAndEmptiesAnImage) {
  cMvImage* background = Add(Root(), MakeBackground({40, 40}));
  SetRegion({1, 1, 3, 2}, 255);
  // Canvas pixel (2, 1) is selected by about half. The white background then goes part of the way
  // to green, so its red channel must end strictly between 0 and 255 while alpha stays full.
  doc.GetRegion().At(1, 0) = 128;
  doc.ClearRegionPixels(background);
  EXPECT_EQ(CanvasPixel(*background, 1, 1), kGreen);
  const std::uint32_t half = CanvasPixel(*background, 2, 1);
  EXPECT_EQ(half >> 24, 0xFFu);
  EXPECT_GT((half >> 16) & 0xFF, 0u);
  EXPECT_LT((half >> 16) & 0xFF, 255u);
  EXPECT_EQ(CanvasPixel(*background, 0, 0), 0xFFFFFFFFu);

  cMvImage* layer = AddImage({10, 10, 14, 14});
  SetRegion({10, 10, 12, 14}, 255);
  // Clears the left two of the layer's four columns. The object itself is changed and no entry is
  // made, so a command that wants Undo has to record the change around this call.
  doc.ClearRegionPixels(layer);
  EXPECT_EQ(PictureBox(*layer), (cRect{12, 10, 14, 14}));  // trimmed to what is left
  EXPECT_EQ(CanvasPixel(*layer, 12, 10), kRed);
  EXPECT_EQ(Entries(), 0u);
}

TEST_F(PixelEdits, DeselectDropsTheFloatingPictureThenRecordsTheEmptyRegion) {
  cMvImage* layer = AddImage({10, 10, 14, 14});
  doc.SelectionVector() = {layer};
  ASSERT_TRUE(doc.GetFloatingPicture().Create32(2, 2));
  doc.GetFloatingPicture().Fill(kBlue);
  doc.GetFloatingPlacement() = {11, 11, 2, 2};
  SetRegion({11, 11, 13, 13}, 255);
  doc.DeselectCommand();
  // The drop and the region change are separate entries with the same label. Index 0 is the drop,
  // since the pixels are laid down before the region goes away.
  ASSERT_EQ(Entries(), 2u);
  EXPECT_EQ(Narrow(doc.GetHistory().GetUndoAction(0).GetName().c_str()), "Deselect");
  EXPECT_EQ(NewestLabel(), "Deselect");
  EXPECT_TRUE(doc.GetRegion().empty);
  // The mask's bytes are released as well, not just flagged as empty.
  EXPECT_FALSE(doc.GetRegion().HasData());
  EXPECT_TRUE(doc.GetFloatingPicture().IsEmpty());
  EXPECT_EQ(CanvasPixel(*static_cast<cMvImage*>(doc.GetCurrentObject()), 12, 12), kBlue);
}

TEST_F(PixelEdits, SelectionCommandsFollowTheToolAndTheRegion) {
  cMvImage* a = AddImage({0, 0, 4, 4});
  cMvImage* b = AddImage({4, 0, 8, 4});
  // No region, no region tool: the objects.
  doc.SelectAllCommand();
  EXPECT_EQ(doc.GetSelection(), (std::vector<cMvObject*>{a, b}));
  EXPECT_TRUE(doc.GetRegion().empty);
  doc.DeselectCommand();
  EXPECT_TRUE(doc.GetSelection().empty());
  // A region tool: the region.
  cToolStub tool;
  // From here on the same commands act on the region because the tool is a region tool; the object
  // selection stays empty.
  tool.id = ID_TOOL_REGION_LASSO;
  host.tool = &tool;
  doc.SelectAllCommand();
  EXPECT_FALSE(doc.GetRegion().empty);
  EXPECT_TRUE(doc.GetSelection().empty());
  doc.InvertSelectionCommand();
  // The region covered the whole canvas after Select All, so inverting it leaves none.
  EXPECT_TRUE(doc.GetRegion().empty);
  tool.id = ID_TOOL_SELECT;
  doc.InvertSelectionCommand();  // no region: the objects
  EXPECT_EQ(doc.GetSelection().size(), 2u);
}

TEST_F(PixelEdits, SelectAlphaTakesTheGraphicsAlpha) {
  cMvImage* layer = AddImage({5, 6, 8, 8});
  // The layer's corner pixel, canvas (5, 6), gets alpha 0x40. The region must carry that value
  // over instead of treating any visible pixel as fully selected.
  layer->picture.FillRect({0, 0, 1, 1}, 0x40FF0000u);
  EXPECT_FALSE(doc.SelectAlpha());  // nothing current
  doc.SelectionVector() = {layer};
  EXPECT_TRUE(doc.SelectAlpha());
  EXPECT_EQ(NewestLabel(), "Select Pixels");
  EXPECT_EQ(doc.GetRegion().x, 5);
  EXPECT_EQ(doc.GetRegionMaskAt({5, 6}), 0x40);
  EXPECT_EQ(doc.GetRegionMaskAt({7, 7}), 255);
}

// --- flips and turns ---

TEST_F(PixelEdits, FlipAndTurnDispatch) {
  // What the document holds when the command is called. A flip or turn looks for a floating
  // picture first, then a region, then a current object, and otherwise works on the whole scene.
  enum Setup { kFloating, kNothingCurrent, kObject, kRegion, kBackgroundOnly };
  struct Case {
    Setup setup;
    bool turn;
    std::string label;  // empty: nothing recorded
  } cases[] = {
      {kFloating, false, ""},
      {kFloating, true, ""},
      {kNothingCurrent, false, "Horizontal Flip"},
      {kObject, false, "Horizontal Flip"},
      {kRegion, false, "Rotate"},
      {kRegion, true, "Rotate"},
      {kObject, true, "Rotate Right"},
      {kBackgroundOnly, true, "Rotate Right"},
  };
  for (const Case& c : cases) {
    // Gives each case its own number in a failure message: the setup times ten plus one for a
    // turn, so turning a region is 31.
    SCOPED_TRACE(int(c.setup) * 10 + c.turn);
    SetUp();
    // The sides differ so that a turn of the whole document shows in its size.
    ASSERT_TRUE(doc.NewBlank({40, 30}));
    cMvImage* background = Add(Root(), MakeBackground({40, 30}));
    cMvImage* layer = AddImage({2, 2, 8, 6});
    layer->picture.FillRect({0, 0, 1, 1}, kBlue);
    if (c.setup == kFloating) {
      ASSERT_TRUE(doc.GetFloatingPicture().Create32(3, 1));
      doc.GetFloatingPicture().Fill(kRed);
      doc.GetFloatingPicture().FillRect({0, 0, 1, 1}, kBlue);
      doc.GetFloatingPlacement() = {20, 20, 3, 1};
    }
    // The layer is selected in the floating and region cases too, so these prove that the floating
    // picture and the region take precedence over the object.
    if (c.setup == kObject || c.setup == kRegion || c.setup == kFloating) doc.SelectionVector() = {layer};
    if (c.setup == kBackgroundOnly) doc.SelectionVector() = {background};
    if (c.setup == kRegion) SetRegion({2, 2, 4, 4}, 255);
    if (c.turn)
      doc.RotateCommand90(true);
    else
      doc.FlipCommand(true, false);
    if (c.label.empty()) {
      EXPECT_EQ(Entries(), 0u);
    } else {
      ASSERT_EQ(Entries(), 1u);
      EXPECT_EQ(NewestLabel(), c.label);
    }
    // Null when nothing was recorded. The cases that use it expect an entry, and a dynamic_cast of
    // null gives null, so a missing entry fails the check instead of crashing.
    const Pattern::cAction* newest = Entries() ? &doc.GetHistory().GetUndoAction(Entries() - 1) : nullptr;
    switch (c.setup) {
      case kFloating:
        if (c.turn) {
          EXPECT_EQ(doc.GetFloatingPicture().width, 1);
          EXPECT_EQ(Pixel(doc.GetFloatingPicture(), 0, 0), kBlue);  // the left end turns to the top
        } else {
          EXPECT_EQ(Pixel(doc.GetFloatingPicture(), 2, 0), kBlue);
        }
        break;
      case kNothingCurrent:
        // With nothing current, the flip covers the whole document, so a single entry replaces the
        // scene.
        EXPECT_NE(dynamic_cast<const cMvSceneReplaceAction*>(newest), nullptr);
        break;
      case kObject:
        EXPECT_NE(dynamic_cast<const cMvObjectBackupAction*>(newest), nullptr);
        if (!c.turn) {
          auto* flipped = static_cast<cMvImage*>(doc.GetCurrentObject());
          EXPECT_EQ(PictureBox(*flipped), (cRect{2, 2, 8, 6}));  // in place
          // The blue pixel was in the layer's first column, x = 2. Mirrored within 2..8 it moves
          // to the last one, 2 + 8 - 1 - 2 = 7.
          EXPECT_EQ(CanvasPixel(*flipped, 7, 2), kBlue);
        }
        break;
      case kRegion:
        EXPECT_NE(dynamic_cast<const cMvObjectClipMoveAction*>(newest), nullptr);
        // The region's pixels were lifted first and then turned or flipped, and they stay
        // floating; lift and turn share one entry.
        EXPECT_FALSE(doc.GetFloatingPicture().IsEmpty());
        if (!c.turn) {
          // The region took the layer's top left 2 x 2 pixels, so the blue one moves from (0, 0)
          // to (1, 0).
          EXPECT_EQ(Pixel(doc.GetFloatingPicture(), 1, 0), kBlue);
        }
        break;
      case kBackgroundOnly:
        // A turn with just the background selected turns the document itself, so 40 x 30 becomes
        // 30 x 40.
        EXPECT_EQ(doc.GetScene().width, 30);
        EXPECT_EQ(doc.GetScene().height, 40);
        break;
    }
    TearDown();
  }
}

TEST_F(PixelEdits, TurningSelectedObjectsUsesTheSquareAboutTheirCentre) {
  // Turned right within the square box (L, T, R, B) of the larger side, an image
  // at (x, y) of h rows goes to (B + L - y - h, T + x - L) with its sides swapped.
  struct Case {
    cRect bounds;
    cRect turned;
  } cases[] = {
      // The square (0, -30)-(100, 70) about (50, 20): corner (0, 0) goes to
      // (70, -30) and (100, 40) to (30, 70).
      {{0, 0, 100, 40}, {30, -30, 70, 70}},
      // Side 101 about (50.5, 20): the top 20 - 50.5 truncates toward zero to -30,
      // so the square is (0, -30)-(101, 71).
      {{0, 0, 101, 40}, {31, -30, 71, 71}},
      // Taller: side 101 about (20, 50.5), the square (-30, 0)-(71, 101).
      {{0, 0, 40, 101}, {-30, 30, 71, 70}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bounds.Width() << " x " << c.bounds.Height());
    SetUp();
    ASSERT_TRUE(doc.NewBlank({200, 200}));
    cMvImage* layer = AddImage(c.bounds);
    doc.SelectionVector() = {layer};
    doc.RotateSelectedObjects90(true);
    auto* turned = static_cast<cMvImage*>(doc.GetCurrentObject());
    // The third case traced: L = -30, T = 0, B = 101, with x = 0, y = 0 and h = 101. The new left
    // is 101 - 30 - 0 - 101 = -30 and the new top 0 + 0 + 30 = 30; 101 columns by 40 rows follow
    // from swapping the sides.
    EXPECT_EQ(PictureBox(*turned), c.turned);
    EXPECT_EQ(NewestLabel(), "Rotate Right");
    doc.Undo();
    EXPECT_EQ(PictureBox(*layer), c.bounds);
    TearDown();
  }
}

TEST_F(PixelEdits, TurningTheFloatingPictureKeepsItsCentreAndRecordsNothing) {
  ASSERT_TRUE(doc.NewBlank({200, 200}));
  ASSERT_TRUE(doc.GetFloatingPicture().Create32(30, 10));
  doc.GetFloatingPicture().Fill(kRed);
  doc.GetFloatingPlacement() = {100, 100, 30, 10};
  doc.RotateFloatingPicture90(true);
  EXPECT_EQ(doc.GetFloatingPicture().width, 10);
  EXPECT_EQ(doc.GetFloatingPicture().height, 30);
  // The centre is (100 + 15, 100 + 5) = (115, 105). With sides 10 and 30 the new corner is (115 -
  // 5, 105 - 15) = (110, 90); the last two values are again width and height.
  EXPECT_EQ(doc.GetFloatingPlacement(), (cRect{110, 90, 10, 30}));
  EXPECT_EQ(doc.GetRegion().x, 110);  // the region follows
  EXPECT_EQ(doc.GetRegion().height, 30);
  EXPECT_EQ(Entries(), 0u);
}

TEST_F(PixelEdits, MeasuredAnglesAreBracketedIntoAQuarterTurn) {
  struct Case {
    // The angle is first brought into one quarter turn. A rest up to 45 is turned right by that
    // amount, a larger one left by what is missing to 90. 170 leaves 80, so 10 to the left; -60
    // becomes 30, so 30 to the right; 90 leaves 0.
    float measured;
    float degrees;
    bool right;
  } cases[] = {{30, 30, true}, {-60, 30, true}, {60, 30, false}, {100, 10, true},
               {170, 10, false}, {45, 45, true}, {90, 0, true},  {-30, 30, false}};
  for (const Case& c : cases) {
    float d = -1;
    bool right = false;
    BracketMeasuredAngle(c.measured, d, right);
    EXPECT_FLOAT_EQ(d, c.degrees) << c.measured;
    EXPECT_EQ(right, c.right) << c.measured;
  }
}

TEST_F(PixelEdits, TheRotationQuestionDecidesTheFreeTurn) {
  Add(Root(), MakeBackground({40, 40}));
  // Bracketed, -60 becomes 30 to the right, and that is what the question must offer.
  host.measured = -60.0f;
  host.answer = true;
  host.answerAngle = 0.0f;
  doc.RotateByAngle(true, false);
  EXPECT_FLOAT_EQ(host.offered, 30.0f);
  EXPECT_TRUE(host.offeredRight);
  EXPECT_EQ(Entries(), 0u);  // OK with 0 changes nothing
  host.answer = false;
  // A real angle together with a refusal, so that the unchanged document is due to the cancel and
  // not to an angle of 0.
  host.answerAngle = 30.0f;
  doc.RotateByAngle(true, false);
  EXPECT_EQ(Entries(), 0u);  // cancelled
  host.answer = true;
  doc.RotateByAngle(true, false);
  ASSERT_EQ(Entries(), 1u);
  EXPECT_EQ(NewestLabel(), "Rotate");
  EXPECT_GT(doc.GetScene().width, 40);  // grown to the turned bounds
  EXPECT_EQ(host.log.back(), "reset ruler page");
  // Straighten: no question, the measured angle itself.
  doc.RotateByAngle(false, true);
  EXPECT_EQ(Entries(), 2u);
  // The last two log lines fix the order: the ruler is cleared first and its page refreshed
  // afterwards.
  EXPECT_EQ(host.log[host.log.size() - 2], "clear ruler");
  EXPECT_EQ(host.log.back(), "refresh ruler page");
}

TEST_F(PixelEdits, ResetTransformOnlyWhenSomethingIsTransformed) {
  cMvImage* plain = AddImage({0, 0, 4, 4});
  cMvImage* turned = AddImage({10, 10, 14, 14});
  doc.SelectionVector() = {plain};
  EXPECT_FALSE(doc.HasTransformedSelection());
  EXPECT_FALSE(doc.ResetTransform());
  EXPECT_EQ(Entries(), 0u);
  turned->SetAngle(0.5f);
  // One transformed object is enough to enable the command for the whole selection.
  doc.SelectionVector() = {plain, turned};
  EXPECT_TRUE(doc.HasTransformedSelection());
  ASSERT_TRUE(doc.ResetTransform());
  EXPECT_EQ(NewestLabel(), "Transform Reset");
  // Read through the selection and not through plain and turned, because a recorded change may
  // have put copies in place of the objects.
  EXPECT_EQ(doc.GetSelection()[0]->transform.position, (cPoint{0, 0}));  // left in place
  EXPECT_FALSE(doc.GetSelection()[1]->IsTransformed());
  EXPECT_FALSE(doc.HasTransformedSelection());
}

TEST_F(PixelEdits, RotationAngleText) {
  // The text has two decimals, and the value is held between 0 and 180 before it is written.
  EXPECT_EQ(FormatRotationAngle(30.0f), u"30.00");
  EXPECT_EQ(FormatRotationAngle(1.5f), u"1.50");
  EXPECT_EQ(FormatRotationAngle(200.0f), u"180.00");
  EXPECT_EQ(FormatRotationAngle(-3.0f), u"0.00");
  struct Case {
    // Reading skips a leading space and stops at the first character that does not belong to the
    // number: "12a" gives 12 and "7,5" gives 7, as the comma is no decimal point. Text without a
    // number gives 0, and the result is held between 0 and 180.
    const char16_t* text;
    float value;
  } cases[] = {{u"30", 30.0f},  {u" 12.25", 12.25f}, {u"12a", 12.0f}, {u"abc", 0.0f}, {u"", 0.0f},
               {u"-5", 0.0f},   {u"999", 180.0f},    {u"0.5", 0.5f},  {u"7,5", 7.0f}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(ParseRotationAngle(c.text), c.value) << Narrow(c.text);
}

TEST_F(PixelEdits, CropMovesTheLayersOfAGroupOnceAndCutsTheQuickMask) {
  ASSERT_TRUE(doc.NewBlank({20, 20}));
  Add(Root(), MakeBackground({20, 20}));
  auto group = MakeGroup(u"G");
  // The image sits inside a group because the crop must reach nested layers too, and move them
  // once. From (12, 12) a shift by (10, 10) gives (2, 2); if the group and its child were both
  // moved, the image would end at (-8, -8).
  cMvImage* inner = Add(*group, MakeImage(u"In", {12, 12, 16, 16}));
  Add(Root(), std::move(group));
  Root().UpdateBounds();
  doc.GetScene().quickMask->CreatePicture({20, 20});
  // Unlike RecordDoneAction, AddAction also carries the action out, so the scene is already
  // cropped when it returns.
  doc.AddAction(std::make_unique<cMvSceneCropAction>(doc, cRect{10, 10, 20, 20}), u"Crop");
  // Looked up again after the crop, since the old pointers no longer lead to the objects in the
  // scene. The background is child 0 and the group child 1.
  auto* copyGroup = static_cast<cMvGroup*>(Root().children[1].get());
  auto* copy = static_cast<cMvImage*>(copyGroup->children[0].get());
  EXPECT_NE(copy, inner);
  EXPECT_EQ(PictureBox(*copy), (cRect{2, 2, 6, 6}));
  EXPECT_EQ(doc.GetScene().quickMask->picture.width, 10);
}

}  // namespace
}  // namespace EditorTest
