// The scene, region, clip-move, quick-mask, path, guide and Exif actions, and
// quick-mask mode through the document.
#include <gtest/gtest.h>

#include "doc_fixture.h"
#include "document/path.h"
#include "editor/actions/object_apply_actions.h"
#include "editor/actions/scene_actions.h"
#include "editor/update_hints.h"

namespace EditorTest {
namespace {

using Morlaven::cMvScene;

// Runs undoable edits on a small 8 x 8 document and checks what carrying them out, undoing and
// redoing leave behind. Each test starts from the fixture's fresh scene, hands an action or a
// document command to the history, then compares scene pointers, selection, region, floating
// picture and returned hint bits. Many checks compare addresses, because undo is expected to bring
// back the same objects and buffers and not equal copies. Some tests step the history directly to
// read its hints; others go through the document's own undo, which also refreshes the canvas and
// marks the document modified.
std::uint32_t Pixel(const Painter::cPicture& p, int x, int y) {
  const std::uint8_t* px = p.PixelAt(x, y);
  // Byte 3 lands in the top bits, so the bytes 33 22 11 FF (hex) read as 0xFF112233, the form that
  // Fill takes. The casts come before the shifts because a byte promoted to int could overflow the
  // sign bit when shifted by 24.
  return std::uint32_t(px[3]) << 24 | std::uint32_t(px[2]) << 16 | std::uint32_t(px[1]) << 8 | px[0];
}

// Every pixel of the picture equals value.
bool AllPixels(const Painter::cPicture& p, std::uint32_t value) {
  // A picture without pixels passes, so a caller has to check the size as well.
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (Pixel(p, x, y) != value) return false;
  return true;
}

// The children of the root are the background at index 0, then L1, L2 and G, with L3 inside G; the
// clip-move test relies on L1 being child 1. The raw pointers own nothing. After a scene
// replacement they still point into the earlier scene, which the action keeps for undo.
class SceneActions : public DocFixture {
 protected:
  void SetUp() override {
    DocFixture::SetUp();
    ASSERT_TRUE(doc.NewBlank({8, 8}));
    Add(Root(), MakeBackground({8, 8}));
    l1 = Add(Root(), MakeImage(u"L1", {0, 0, 4, 4}));
    l2 = Add(Root(), MakeImage(u"L2", {4, 0, 8, 4}));
    auto group = MakeGroup(u"G");
    // L3 has to go in before the group is moved into the root, since the local pointer is null
    // after that.
    l3 = Add(*group, MakeImage(u"L3", {0, 4, 4, 8}));
    g = Add(Root(), std::move(group));
    Root().UpdateBounds();
    host.active = &doc;
  }
  // A region of the size at the offset whose byte (x, y) is 10 * y + x + 1.
  void SetRegion(int w, int h, int x, int y) {
    Painter::cRegionMask& r = doc.GetRegion();
    ASSERT_TRUE(r.Create(w, h));
    // The bytes are distinct for widths up to 10 and none is 0, so a shift by one pixel shows up.
    // The largest region used here, 8 x 8, ends at 10 * 7 + 7 + 1 = 78, well within a byte.
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i) r.At(i, j) = static_cast<std::uint8_t>(10 * j + i + 1);
    r.x = x;
    r.y = y;
    r.empty = false;
  }
  // Names let a test recognise copied objects, whose addresses differ from those of the originals.
  std::vector<std::string> Names(const std::vector<cMvObject*>& list) {
    std::vector<std::string> out;
    for (cMvObject* o : list) out.push_back(Narrow(o->name.c_str()));
    return out;
  }
  // Fetches the mask anew at each call, because entering the mode puts a different mask object
  // into the scene.
  Painter::cPicture& Mask() { return Scene().quickMask->picture; }

  cMvImage *l1, *l2, *l3;
  cMvGroup* g;
};

TEST_F(SceneActions, SceneReplaceSelectsCopiesInTreeOrderAndUndoRestoresThePointers) {
  // Out of tree order on purpose, and with both a group and its child, so that the copied
  // selection can be told from the original one, which undo must restore in this very order.
  doc.SelectionVector() = {l3, g, l1};
  const std::vector<cMvObject*> before = doc.GetSelection();
  const cMvScene* earlier = &Scene();
  auto action = std::make_unique<cMvSceneReplaceAction>(doc, nullptr);
  // Taken before the move; it stays usable as long as the history holds the entry.
  auto* raw = action.get();
  EXPECT_EQ(doc.AddAction(std::move(action), u"Align"), 0x468u);
  const cMvScene* copy = &Scene();
  EXPECT_NE(copy, earlier);
  EXPECT_EQ(raw->GetBeforeScene(), earlier);
  // The copies of the selected objects, in tree order; a selected group is
  // walked into as well.
  EXPECT_EQ(Names(doc.GetSelection()), (std::vector<std::string>{"L1", "G", "L3"}));
  // A parent is found only for objects inside the current scene, so this fails if the selection
  // still points into the replaced one.
  for (cMvObject* object : doc.GetSelection()) EXPECT_NE(Scene().FindParentGroup(object), nullptr);
  EXPECT_GT(raw->GetSize(), 72u + static_cast<std::uint64_t>(l1->GetMemorySize()));

  EXPECT_EQ(doc.GetHistory().Undo(), 0x468u);
  EXPECT_EQ(&Scene(), earlier);
  EXPECT_EQ(doc.GetSelection(), before);
  doc.GetHistory().Redo();
  // Redo puts back the copy made the first time; it doesn't clone the scene again.
  EXPECT_EQ(&Scene(), copy);
  EXPECT_EQ(Names(doc.GetSelection()), (std::vector<std::string>{"L1", "G", "L3"}));
}

TEST_F(SceneActions, SceneReplaceWithAReplacementLeavesTheSelection) {
  doc.SelectionVector() = {l1};
  auto replacement = std::make_unique<cMvScene>();
  ASSERT_TRUE(replacement->SetSize({3, 3}));
  const cMvScene* given = replacement.get();
  doc.BackupScene(u"Resize", std::move(replacement));
  EXPECT_EQ(&Scene(), given);
  // With a replacement passed in, the selection still names L1 of the earlier scene, which now
  // lives in the history entry. A caller must select something from the new scene before working
  // on the selection.
  EXPECT_EQ(doc.GetSelection(), (std::vector<cMvObject*>{l1}));  // the caller sets it
  doc.Undo();
  EXPECT_EQ(Scene().width, 8);
}

TEST_F(SceneActions, CropAndItsUndo) {
  SetRegion(8, 8, 0, 0);
  doc.GetFloatingPlacement() = {5, 6, 0, 0};
  doc.SelectionVector() = {l1};
  const cMvScene* earlier = &Scene();
  // The box spans 2 to 6 both ways, so the canvas becomes 4 x 4. L1 covers 0 to 4, of which 2 to 4
  // remains: 2 pixels wide, moved to (0, 0).
  EXPECT_EQ(doc.AddAction(std::make_unique<cMvSceneCropAction>(doc, cRect{2, 2, 6, 6}), u"Crop"), 0x8u);
  EXPECT_EQ(Scene().width, 4);
  EXPECT_EQ(Scene().height, 4);
  cMvObject* cropped = doc.GetCurrentObject();
  EXPECT_EQ(Narrow(cropped->name.c_str()), "L1");
  EXPECT_EQ(cropped->transform.position, (cPoint{0, 0}));
  EXPECT_EQ(static_cast<cMvImage*>(cropped)->picture.width, 2);
  // The region is cropped: byte (0, 0) is the former (2, 2).
  Painter::cRegionMask& region = doc.GetRegion();
  EXPECT_EQ(region.width, 4);
  EXPECT_EQ(region.At(0, 0), 23);
  EXPECT_EQ(region.x, 0);
  // Undo: the uncropped scene, the region, the floating position, the crop box.
  EXPECT_EQ(doc.GetHistory().Undo(), MvHint::kAll);
  EXPECT_EQ(&Scene(), earlier);
  EXPECT_EQ(doc.GetSelection(), (std::vector<cMvObject*>{l1}));
  EXPECT_EQ(region.width, 8);
  EXPECT_EQ(region.At(7, 7), 78);
  EXPECT_EQ(doc.GetFloatingPlacement().left, 5);
  EXPECT_EQ(doc.GetFloatingPlacement().top, 6);
  EXPECT_EQ(host.cropRect, (cRect{2, 2, 6, 6}));
  // Redo crops whatever region is in effect and shows the whole cropped canvas.
  SetRegion(3, 3, 3, 3);
  EXPECT_EQ(doc.GetHistory().Redo(), MvHint::kAll);
  EXPECT_EQ(Scene().width, 4);
  // The new region spans 3 to 6 and lies inside the box, so nothing is cut off it: its offset
  // becomes 3 - 2 = 1 and its first byte is still 1.
  EXPECT_EQ(region.x, 1);
  EXPECT_EQ(region.y, 1);
  EXPECT_EQ(region.At(0, 0), 1);
  EXPECT_EQ(host.cropRect, (cRect{0, 0, 4, 4}));
}

TEST_F(SceneActions, CropWithAFloatingPictureMovesItAndTheRegion) {
  ASSERT_TRUE(doc.GetFloatingPicture().Create32(2, 2));
  doc.GetFloatingPlacement() = {3, 4, 2, 2};
  SetRegion(2, 2, 3, 4);
  // Left and top of the box differ, so mixed-up axes would show: 3 - 2 = 1 and 4 - 1 = 3.
  doc.AddAction(std::make_unique<cMvSceneCropAction>(doc, cRect{2, 1, 6, 6}), u"Crop");
  EXPECT_EQ(doc.GetFloatingPlacement().left, 1);
  EXPECT_EQ(doc.GetFloatingPlacement().top, 3);
  EXPECT_EQ(doc.GetRegion().x, 1);
  EXPECT_EQ(doc.GetRegion().y, 3);
  EXPECT_EQ(doc.GetRegion().width, 2);  // moved, not cropped
}

TEST_F(SceneActions, RegionReplaceSwapsBuffersWithoutCopying) {
  SetRegion(4, 4, 1, 1);
  const std::uint8_t* earlier = doc.GetRegion().data;
  Painter::cRegionMask next;
  ASSERT_TRUE(next.CreateFilled(2, 2, 255));
  next.empty = false;
  // Noted beforehand because the action takes the buffer over and leaves next without data.
  const std::uint8_t* nextData = next.data;
  doc.AddAction(std::make_unique<cMvMaskReplaceAction>(doc, next), u"Select Pixels");
  EXPECT_EQ(next.data, nullptr);
  EXPECT_EQ(doc.GetRegion().data, nextData);
  EXPECT_EQ(doc.GetRegion().x, 0);
  EXPECT_EQ(doc.GetHistory().Undo(), 0x40u);
  EXPECT_EQ(doc.GetRegion().data, earlier);
  EXPECT_EQ(doc.GetRegion().x, 1);
  EXPECT_FALSE(doc.GetRegion().empty);
  doc.GetHistory().Redo();
  EXPECT_EQ(doc.GetRegion().data, nextData);
}

TEST_F(SceneActions, RegionDragsInARowAreOneEntry) {
  SetRegion(2, 2, 0, 0);
  doc.AddAction(std::make_unique<cMvMaskMoveAction>(doc, cPoint{0, 0}, cPoint{2, 0}), u"Region Move");
  for (cPoint to : {cPoint{4, 0}, cPoint{4, 4}}) {
    auto* newest = dynamic_cast<cMvMaskMoveAction*>(doc.GetHistory().PeekUndo());
    ASSERT_NE(newest, nullptr);
    // A continued drag changes the newest entry and carries it out directly, bypassing the
    // history, so no second entry appears. The old offset stays (0, 0), which is why one undo goes
    // back past all three positions.
    newest->SetNewOffset(to);
    newest->Do();
  }
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), 1u);
  EXPECT_EQ(doc.GetRegion().x, 4);
  EXPECT_EQ(doc.GetRegion().y, 4);
  doc.Undo();
  EXPECT_EQ(doc.GetRegion().x, 0);
  EXPECT_EQ(doc.GetRegion().y, 0);
}

TEST_F(SceneActions, QuickMaskEnterAndExit) {
  struct cRow {
    const char* name;
    bool inverted;
    bool paintBlack;
    bool expectRegion;
  };
  for (const cRow& row : {cRow{"plain", false, false, true}, cRow{"inverted", true, false, true},
                          cRow{"painted over", false, true, false}}) {
    SCOPED_TRACE(row.name);
    // Must be set before entering, when the setting is taken over into the mask. The rows share
    // one document: the second and third start with the fully selected region that the previous
    // exit left, which gives the same mask as no region.
    host.quickMask.indicateSelectedAreas = row.inverted;
    host.log.clear();
    ASSERT_TRUE(doc.EnterQuickMask());
    EXPECT_FALSE(doc.EnterQuickMask());
    EXPECT_TRUE(doc.IsQuickMaskMode());
    EXPECT_EQ(Mask().width, 8);
    // Without a region everything is selected: white, or black shown inverted.
    EXPECT_TRUE(AllPixels(Mask(), row.inverted ? 0xFF000000u : 0xFFFFFFFFu));
    EXPECT_EQ(Scene().quickMask->inverted, row.inverted ? 1 : 0);
    // The exact list also proves that the refused second entry reported nothing.
    EXPECT_EQ(host.log, (std::vector<std::string>{"quick-mask colours", "main 100"}));
    if (row.paintBlack) Mask().Fill(row.inverted ? 0xFFFFFFFFu : 0xFF000000u);
    ASSERT_TRUE(doc.ExitQuickMask());
    EXPECT_FALSE(doc.ExitQuickMask());
    EXPECT_FALSE(doc.IsQuickMaskMode());
    const Painter::cRegionMask& region = doc.GetRegion();
    if (row.expectRegion) {
      ASSERT_FALSE(region.empty);
      EXPECT_EQ(region.width, 8);
      EXPECT_EQ(region.height, 8);
      EXPECT_EQ(region.x, 0);
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) ASSERT_EQ(region.At(x, y), 255);
    } else {
      EXPECT_TRUE(region.empty);
      EXPECT_FALSE(region.HasData());
    }
  }
}

TEST_F(SceneActions, QuickMaskFromARegionAndBack) {
  // Columns 6 to 8 are covered but the canvas ends at column 7, so the third column is lost and
  // the region comes back 2 wide.
  SetRegion(3, 2, 6, 5);  // partly off the 8 x 8 canvas
  ASSERT_TRUE(doc.EnterQuickMask());
  EXPECT_TRUE(doc.GetRegion().empty);
  EXPECT_EQ(Pixel(Mask(), 0, 0), 0xFF000000u);
  EXPECT_EQ(Pixel(Mask(), 6, 5), 0xFF010101u);
  EXPECT_EQ(Pixel(Mask(), 7, 6), 0xFF0C0C0Cu);  // byte (1, 1) = 12
  // Exit: the bounds of what differs from black, each byte the grey mean.
  ASSERT_TRUE(doc.ExitQuickMask());
  const Painter::cRegionMask& region = doc.GetRegion();
  EXPECT_EQ(region.x, 6);
  EXPECT_EQ(region.y, 5);
  EXPECT_EQ(region.width, 2);
  EXPECT_EQ(region.height, 2);
  EXPECT_EQ(region.At(1, 1), 12);
  // A mask pixel of unequal channels gives the integer mean.
  doc.Undo();
  ASSERT_TRUE(doc.IsQuickMaskMode());
  // Black until now, this pixel lies outside the earlier bounds. Painting it stretches them from
  // (6, 5) to (0, 0).
  std::uint8_t* px = Mask().PixelAt(0, 0);
  px[0] = 10, px[1] = 20, px[2] = 31;  // (10 + 20 + 31) / 3 = 20
  ASSERT_TRUE(doc.ExitQuickMask());
  EXPECT_EQ(doc.GetRegion().x, 0);
  EXPECT_EQ(doc.GetRegion().At(0, 0), 20);
}

TEST_F(SceneActions, QuickMaskUndoRestoresRegionAndMask) {
  SetRegion(2, 2, 1, 1);
  Morlaven::cMvQuickMask* before = Scene().quickMask.get();
  ASSERT_TRUE(doc.EnterQuickMask());
  EXPECT_NE(Scene().quickMask.get(), before);
  Morlaven::cMvQuickMask* entered = Scene().quickMask.get();
  doc.SetModified(false);
  doc.Undo();
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(Scene().quickMask.get(), before);
  EXPECT_FALSE(doc.IsQuickMaskMode());
  EXPECT_FALSE(doc.GetRegion().empty);
  EXPECT_EQ(doc.GetRegion().x, 1);
  EXPECT_EQ(doc.GetRegion().At(1, 1), 12);
  EXPECT_EQ(doc.GetDirtyRect(), cRect());  // the refresh rendered the whole canvas
  // Stepping the history directly skips the document's refresh, so the dirty rectangle is still
  // there to be checked below.
  EXPECT_EQ(doc.GetHistory().Redo(), 0x44u);
  EXPECT_EQ(Scene().quickMask.get(), entered);
  EXPECT_TRUE(doc.GetRegion().empty);
  EXPECT_FALSE(doc.GetRegion().HasData());
  EXPECT_EQ(doc.GetDirtyRect(), (cRect{0, 0, 8, 8}));

  // Leaving and undoing: the mode returns without a region; redo gives the
  // region that leaving made.
  ASSERT_TRUE(doc.ExitQuickMask());
  const std::uint8_t made = doc.GetRegion().At(0, 0);
  doc.Undo();
  EXPECT_TRUE(doc.IsQuickMaskMode());
  EXPECT_TRUE(doc.GetRegion().empty);
  doc.RedoCommand();
  EXPECT_FALSE(doc.IsQuickMaskMode());
  EXPECT_EQ(doc.GetRegion().At(0, 0), made);
}

TEST_F(SceneActions, EditTargetAndBake) {
  doc.SelectionVector() = {l1};
  EXPECT_EQ(doc.GetEditTarget(), l1);
  doc.SetMaskEditing(true);
  EXPECT_EQ(doc.GetEditTarget(), nullptr);  // no layer mask
  ASSERT_TRUE(l1->CreateLayerMask());
  EXPECT_EQ(doc.GetEditTarget(), l1->layerMask.get());
  ASSERT_TRUE(doc.EnterQuickMask());
  // Quick mask comes first, then the layer mask while mask editing is on, then the current object.
  EXPECT_EQ(doc.GetEditTarget(), Scene().quickMask.get());
  doc.SelectionVector().clear();
  doc.ExitQuickMask();
  EXPECT_EQ(doc.GetEditTarget(), nullptr);

  // Only a transform that is not exactly the identity is baked.
  l2->SetAngle(0.5f);
  EXPECT_EQ(BakeObjectTransform(doc, l2), l2);
  EXPECT_FALSE(l2->IsTransformed());
  // Resampling would give the picture another pixel buffer, so an unchanged address shows that L1
  // was left alone.
  const std::uint8_t* pixels = l1->picture.pixels;
  BakeObjectTransform(doc, l1);
  EXPECT_EQ(l1->picture.pixels, pixels);
}

TEST_F(SceneActions, PathBackup) {
  auto path = std::make_unique<Morlaven::cMvPath>();
  auto contour = std::make_unique<Outline::cAnchorPath>();
  contour->anchors.resize(3);
  contour->anchors[1].x = 4;
  contour->anchors[2].y = 4;
  path->subPaths.push_back(std::move(contour));
  path->BuildOutline();
  Morlaven::cMvPath* p = Add(Root(), std::move(path));
  // The action copies the anchors when constructed, so it must exist before the edits below. Undo
  // exchanges the contents and keeps the path object, so p stays valid; the entry then counts both
  // states, 3 and 4 anchors.
  auto action = std::make_unique<cMvPathBackupAction>(doc, *p);
  auto* raw = action.get();
  doc.AddAction(std::move(action), u"Path");
  p->subPaths[0]->anchors[1].x = 7;
  p->subPaths[0]->anchors.emplace_back();
  EXPECT_EQ(doc.GetHistory().Undo(), 0x34u);
  ASSERT_EQ(p->subPaths[0]->anchors.size(), 3u);
  EXPECT_EQ(p->subPaths[0]->anchors[1].x, 4);
  EXPECT_EQ(raw->GetSize(), raw->Pattern::cAction::GetSize() + 16 + 28 * (3 + 4));
  EXPECT_EQ(doc.GetHistory().Redo(), 0x10u);
  EXPECT_EQ(p->subPaths[0]->anchors.size(), 4u);
  EXPECT_EQ(p->subPaths[0]->anchors[1].x, 7);
}

TEST_F(SceneActions, ExifRemovalAndItsUndo) {
  auto info = std::make_unique<PictureFile::cExifInfo>();
  PictureFile::cExifTag tag;
  tag.tag = PictureFile::cExifInfo::kTagImageWidth, tag.type = 4, tag.count = 1, tag.SetValue32(77);
  info->ifd0.tags = {tag};
  Scene().SetExifInfo(std::move(info));
  // Has to be built while the record is still there, as the next line removes it from the scene.
  doc.AddAction(std::make_unique<cMvSceneExifBackupAction>(Scene()), u"Remove EXIF");
  Scene().SetExifInfo(nullptr);
  EXPECT_EQ(doc.GetHistory().Undo(), 0x8u);
  ASSERT_NE(Scene().exifInfo, nullptr);
  EXPECT_EQ(Scene().exifInfo->ifd0.Find(PictureFile::cExifInfo::kTagImageWidth)->Value32(), 77u);
  doc.GetHistory().Redo();
  EXPECT_EQ(Scene().exifInfo, nullptr);

  // A scene without a record stays without one.
  doc.GetHistory().ClearUndo();
  doc.AddAction(std::make_unique<cMvSceneExifBackupAction>(Scene()), u"Remove EXIF");
  doc.Undo();
  EXPECT_EQ(Scene().exifInfo, nullptr);
}

TEST_F(SceneActions, GuidesAndSceneStyle) {
  doc.SetModified(false);
  doc.SetGuides(true, {{5, 0}, {6, 1}}, u"Guide");
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(Scene().guides.verticalGuides.size(), 2u);
  doc.SetGuides(false, {{3, 0}}, u"Guide");
  EXPECT_EQ(Scene().guides.horizontalGuides.size(), 1u);
  const Pattern::cAction* second = doc.GetHistory().PeekUndo();
  EXPECT_EQ(second->GetSize(), 172u + 8 * 2);  // the guides before it
  EXPECT_EQ(doc.GetHistory().Undo(), 0x800u);
  // Undo stores the state it removes, so the entry grows from 172 + 16 = 188 to 172 + 40 = 212
  // bytes.
  EXPECT_EQ(second->GetSize(), 172u + 8 * (2 + 2 + 1));  // and those it took out
  EXPECT_TRUE(Scene().guides.horizontalGuides.empty());
  EXPECT_EQ(Scene().guides.verticalGuides.size(), 2u);
  doc.GetHistory().Undo();
  EXPECT_TRUE(Scene().guides.verticalGuides.empty());
  EXPECT_EQ(doc.GetHistory().Redo(), 0x800u);
  EXPECT_EQ(Scene().guides.verticalGuides[1].position, 6);

  const std::uint8_t was = Scene().sceneStyle.enabled;
  doc.AddAction(std::make_unique<cMvSceneStyleBackupAction>(doc), u"Style");
  // Flipped relative to the old value, so the test holds whatever the default is.
  Scene().sceneStyle.enabled = was ? 0 : 1;
  EXPECT_EQ(doc.GetHistory().Undo(), 0x408u);
  EXPECT_EQ(Scene().sceneStyle.enabled, was);
  doc.GetHistory().Redo();
  EXPECT_NE(Scene().sceneStyle.enabled, was);
}

TEST_F(SceneActions, ClipMoveRestoresObjectFloatingPictureAndRegion) {
  SetRegion(2, 2, 1, 1);
  // The lift: L1 is replaced by a copy with a hole, the floating picture holds
  // the pixels, the region changes.
  auto action = std::make_unique<cMvObjectClipMoveAction>(doc);
  std::unique_ptr<cMvObject> holed = l1->Clone();
  // Kept because the swap exchanges the pointers: the copy goes into the tree and L1 comes out in
  // holed, whose ownership then passes to the action.
  cMvObject* holedRaw = holed.get();
  ASSERT_TRUE(doc.SwapObject(l1, holed));  // holed now holds L1
  action->SetObjects(holedRaw, std::move(holed));
  // Hands over the floating state from before the lift, here an empty picture, so it must precede
  // the lines that fill it.
  action->SetPicture(doc.GetFloatingPicture(), doc.GetFloatingPlacement());
  ASSERT_TRUE(doc.GetFloatingPicture().Create32(2, 2));
  doc.GetFloatingPicture().Fill(0xFF112233u);
  doc.GetFloatingPlacement() = {1, 1, 2, 2};
  SetRegion(1, 1, 5, 5);
  // The change has already been made by hand, so the entry is recorded without being carried out;
  // L1's copy stays in the tree.
  doc.RecordDoneAction(std::move(action), u"Move");
  EXPECT_EQ(Root().children[1].get(), holedRaw);

  EXPECT_EQ(doc.GetHistory().Undo(), 0x400u);
  EXPECT_EQ(Root().children[1].get(), l1);
  EXPECT_TRUE(doc.GetFloatingPicture().IsEmpty());
  EXPECT_EQ(doc.GetRegion().x, 1);
  EXPECT_EQ(doc.GetRegion().width, 2);

  EXPECT_EQ(doc.GetHistory().Redo(), 0x400u);
  EXPECT_EQ(Root().children[1].get(), holedRaw);
  ASSERT_FALSE(doc.GetFloatingPicture().IsEmpty());
  // The lifted pixels were never given to the action, so undo itself must have put them aside for
  // redo.
  EXPECT_EQ(Pixel(doc.GetFloatingPicture(), 1, 1), 0xFF112233u);
  EXPECT_EQ(doc.GetFloatingPlacement(), (cRect{1, 1, 2, 2}));
  EXPECT_EQ(doc.GetRegion().x, 5);
  EXPECT_EQ(doc.GetRegion().width, 1);
}

}  // namespace
}  // namespace EditorTest
