// The numbers of the whole-image and merge commands through the document: the
// canvas offsets of each anchor for odd growth and shrinkage, the crop corner,
// the resolution written to the Exif record, and the places and sizes of
// converted groups and merged scene styles.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "doc_fixture.h"
#include "document/styles/shadow_items.h"
#include "editor/image_commands.h"
#include "fileformats/exif/exif_info.h"

namespace EditorTest {
namespace {

std::uint32_t Pixel(const Painter::cPicture& p, int x, int y) {
  const std::uint8_t* px = p.PixelAt(x, y);
  return std::uint32_t(px[3]) << 24 | std::uint32_t(px[2]) << 16 | std::uint32_t(px[1]) << 8 | px[0];
}

class cAnsweringHooks : public cMvImageCommandHooks {
 public:
  cMvResizeSettings& GetResizeSettings() override { return resize; }
  cMvCanvasSizeSettings& GetCanvasSizeSettings() override { return canvas; }
  bool AskImageSize(cMvImageSizeRequest& request) override {
    shown = request;
    request.size = size;
    request.resolution = resolution;
    request.resolutionUnit = resolutionUnit;
    return true;
  }
  bool AskCanvasSize(cMvCanvasSizeRequest& request) override {
    request.size = size;
    request.anchorIndex = anchor;
    request.chosenColor = color;
    return true;
  }
  cMvResizeSettings resize;
  cMvCanvasSizeSettings canvas;
  cMvImageSizeRequest shown;
  cPoint size;
  std::int32_t resolution = 96, resolutionUnit = 0, anchor = 0;
  std::uint32_t color = 0;
};

class WholeImageNumbers : public DocFixture {
 protected:
  void SetUp() override {
    DocFixture::SetUp();
    ASSERT_TRUE(doc.NewBlank({8, 8}));
    host.active = &doc;
    SetImageCommandHooks(&hooks);
  }
  void TearDown() override {
    SetImageCommandHooks(nullptr);
    DocFixture::TearDown();
  }
  cAnsweringHooks hooks;
};

// From 8 x 8: the column gives 0, (N - 8) / 2 or N - 8 across, the row the same
// down, in integer division (toward zero when the canvas shrinks).
TEST_F(WholeImageNumbers, CanvasOffsetsOfEveryAnchorForOddChanges) {
  struct Case {
    cPoint size;
    std::int32_t anchor;
    cPoint offset;
  } cases[] = {
      {{13, 11}, 0, {0, 0}},  {{13, 11}, 1, {2, 0}},  {{13, 11}, 2, {5, 0}},  {{13, 11}, 3, {0, 1}},
      {{13, 11}, 4, {2, 1}},  {{13, 11}, 5, {5, 1}},  {{13, 11}, 6, {0, 3}},  {{13, 11}, 7, {2, 3}},
      {{13, 11}, 8, {5, 3}},  {{5, 3}, 4, {-1, -2}},  {{5, 3}, 8, {-3, -5}},  {{5, 3}, 2, {-3, 0}},
      {{5, 3}, 6, {0, -5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.anchor);
    ASSERT_TRUE(doc.NewBlank({8, 8}));
    Add(Root(), MakeBackground({8, 8}, 0xFF00FF00u));
    Add(Root(), MakeImage(u"A", {3, 4, 5, 6}));
    hooks.size = c.size;
    hooks.anchor = c.anchor;
    hooks.color = 0x00102030u;  // made opaque where it fills
    doc.ResizeCanvas();
    // The command works on a copy of the scene: the objects are the new ones.
    auto* bg = dynamic_cast<cMvBackground*>(Root().children[0].get());
    auto* a = dynamic_cast<cMvImage*>(Root().children[1].get());
    ASSERT_TRUE(bg && a);
    EXPECT_EQ(Scene().width, c.size.x);
    EXPECT_EQ(Scene().height, c.size.y);
    EXPECT_EQ(a->transform.position, (cPoint{3 + c.offset.x, 4 + c.offset.y}));
    ASSERT_EQ(bg->picture.width, c.size.x);
    // The old pixels at the offset, the chosen colour beyond them.
    const int ox = std::max(c.offset.x, 0), oy = std::max(c.offset.y, 0);
    EXPECT_EQ(Pixel(bg->picture, ox, oy), 0xFF00FF00u);
    if (c.offset.x > 0) {
      EXPECT_EQ(Pixel(bg->picture, c.offset.x - 1, oy), 0xFF102030u);
    }
    if (c.offset.x + 8 < c.size.x) {
      EXPECT_EQ(Pixel(bg->picture, c.offset.x + 8, oy), 0xFF102030u);
    }
    if (c.offset.y + 8 < c.size.y) {
      EXPECT_EQ(Pixel(bg->picture, ox, c.offset.y + 8), 0xFF102030u);
    }
  }
}

// Objects move by the crop rectangle's corner: the region from (-2, 5) clipped
// to the canvas crops from (0, 5).
TEST_F(WholeImageNumbers, CropToTheRegionMovesObjectsByItsCorner) {
  Add(Root(), MakeBackground({8, 8}));
  Add(Root(), MakeImage(u"A", {1, 6, 3, 8}));
  Painter::cRegionMask& r = doc.GetRegion();
  ASSERT_TRUE(r.Create(6, 5));
  for (int j = 0; j < 5; ++j)
    for (int i = 0; i < 6; ++i) r.At(i, j) = 255;
  r.x = -2;
  r.y = 5;
  r.empty = false;
  doc.CropToRegion();
  EXPECT_EQ(Scene().width, 4);
  EXPECT_EQ(Scene().height, 3);
  EXPECT_EQ(Root().children[1]->transform.position, (cPoint{1, 1}));
}

// 300 pixels per inch saved in centimetres writes 118 and unit 3, and the next
// Image Size offers 300 again; a change of the unit alone is a change.
TEST_F(WholeImageNumbers, ResolutionInCentimetresReachesTheExifRecord) {
  Add(Root(), MakeBackground({8, 8}));
  auto record = std::make_unique<PictureFile::cExifInfo>();
  PictureFile::cExifTag x;
  x.tag = 282;
  x.type = 5;
  x.count = 1;
  x.data.assign(8, 0);
  PictureFile::cExifTag y = x;
  y.tag = 283;
  record->ifd0.tags = {x, y};
  Scene().exifInfo = std::move(record);
  hooks.size = {8, 8};
  hooks.resolution = 300;
  hooks.resolutionUnit = 1;
  doc.ResizeImage();
  ASSERT_EQ(doc.GetHistory().GetUndoCount(), 1u);
  ASSERT_NE(Scene().exifInfo, nullptr);
  EXPECT_FLOAT_EQ(Scene().exifInfo->GetXResolution(), 118.0f);
  ASSERT_NE(Scene().exifInfo->ifd0.Find(296), nullptr);
  EXPECT_EQ(Scene().exifInfo->ifd0.Find(296)->Value32() & 0xFFFF, 3u);
  EXPECT_EQ(Scene().resolution, 300);
  EXPECT_EQ(hooks.resize.resolutionUnit, 1);

  hooks.resolutionUnit = 0;  // same size and resolution, another unit
  doc.ResizeImage();
  EXPECT_EQ(hooks.shown.resolution, 300);  // 118 x 2.54, rounded
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), 2u);
  EXPECT_EQ(Scene().exifInfo->ifd0.Find(296)->Value32() & 0xFFFF, 2u);
  EXPECT_FLOAT_EQ(Scene().exifInfo->GetXResolution(), 300.0f);
}

TEST_F(WholeImageNumbers, AConvertedGroupKeepsItsPlace) {
  auto group = MakeGroup(u"G");
  Add(*group, MakeImage(u"In", {3, 5, 5, 7}));
  cMvGroup* g = Add(Root(), std::move(group));
  Root().UpdateBounds();
  doc.SelectionVector() = {g};
  doc.MergeStyles();
  auto* image = dynamic_cast<cMvImage*>(Root().children[0].get());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->transform.position, (cPoint{3, 5}));
  EXPECT_EQ(Pixel(image->picture, 0, 0), 0xFFFF0000u);
}

// The canvas takes exactly the styled composite's size and the one image fills it.
TEST_F(WholeImageNumbers, MergeSceneStylesSizesTheCanvasToTheStyledPicture) {
  Add(Root(), MakeBackground({8, 8}));
  Add(Root(), MakeImage(u"A", {0, 0, 2, 2}));
  Scene().sceneStyle.items.push_back(std::make_unique<Style::cStyle::cDropShadow>());
  Scene().Render();
  const std::int32_t w = Scene().styledComposite.width, h = Scene().styledComposite.height;
  ASSERT_GT(w, 8);
  doc.MergeSceneStyles();
  EXPECT_EQ(Scene().width, w);
  EXPECT_EQ(Scene().height, h);
  auto* image = dynamic_cast<cMvImage*>(Root().children.back().get());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->picture.width, w);
  EXPECT_EQ(image->picture.height, h);
}

}  // namespace
}  // namespace EditorTest

namespace EditorTest {
namespace {

// Background, A (with a shadow), B hidden, C, and a group G holding In; the
// scene carries a shadow of its own.
class MergeTable : public DocFixture {
 protected:
  void SetUp() override {
    DocFixture::SetUp();
    ASSERT_TRUE(doc.NewBlank({8, 8}));
    host.active = &doc;
    Add(Root(), MakeBackground({8, 8}));
    a = Add(Root(), MakeImage(u"A", {0, 0, 2, 2}));
    a->layerStyle.items.push_back(std::make_unique<Style::cStyle::cDropShadow>());
    b = Add(Root(), MakeImage(u"B", {2, 2, 4, 4}, 0xFF00FF00u));
    b->visible = 0;
    c = Add(Root(), MakeImage(u"C", {4, 4, 6, 6}, 0xFF0000FFu));
    auto group = MakeGroup(u"G");
    Add(*group, MakeImage(u"In", {5, 1, 7, 3}));
    g = Add(Root(), std::move(group));
    Root().UpdateBounds();
    Scene().sceneStyle.items.push_back(std::make_unique<Style::cStyle::cDropShadow>());
    doc.SetModified(false);
  }
  // The top-level names with their style counts, the canvas and the scene's style.
  std::string Digest() {
    std::string out;
    for (auto& o : Root().children) {
      out += Narrow(o->name.c_str());
      if (auto* graphic = dynamic_cast<Morlaven::cMvGraphic*>(o.get()))
        out += "(" + std::to_string(graphic->layerStyle.items.size()) + ")";
      if (auto* group = dynamic_cast<cMvGroup*>(o.get()))
        for (auto& child : group->children)
          if (auto* inner = dynamic_cast<Morlaven::cMvGraphic*>(child.get()))
            out += "[" + Narrow(inner->name.c_str()) + std::to_string(inner->layerStyle.items.size()) + "]";
      out += " ";
    }
    return out + std::to_string(Scene().width) + "x" + std::to_string(Scene().height) + " s" +
           std::to_string(Scene().sceneStyle.items.size());
  }
  cMvImage *a = nullptr, *b = nullptr, *c = nullptr;
  cMvGroup* g = nullptr;
};

// Each command once: what it leaves, the modified flag, Undo back to the
// start and Redo back to its result.
TEST_F(MergeTable, DoUndoRedoAndTheModifiedFlag) {
  struct Case {
    const char* name;
    std::function<void()> run;
    std::string after;  // "" when only the size is checked (scene styles)
  } cases[] = {
      {"merge A and C", [this] { doc.SelectionVector() = {a, c}; doc.MergeCommand(); },
       "Background(0) B(0) C(0) G[In0] 8x8 s1"},
      {"merge hidden B with C", [this] { doc.SelectionVector() = {b, c}; doc.MergeCommand(); },
       "Background(0) A(1) C(0) G[In0] 8x8 s1"},
      {"merge visible", [this] { doc.MergeVisibleCommand(); }, "B(0) G(0) 8x8 s1"},
      {"merge to background at C", [this] { doc.SelectionVector() = {c}; doc.MergeToBackground(); },
       "Background(0) G[In0] 8x8 s1"},
      {"flatten", [this] { doc.Flatten(); }, "Background(0) 8x8 s1"},
      {"convert the group", [this] { doc.SelectionVector() = {g}; doc.ConvertSelectedToImage(); },
       "Background(0) A(1) B(0) C(0) (0) 8x8 s1"},  // the image is unnamed
      {"merge A's styles", [this] { doc.SelectionVector() = {a}; doc.MergeStyles(); },
       "Background(0) A(0) B(0) C(0) G[In0] 8x8 s1"},
      {"paste onto the group", [this] {
         Style::cStyle style;
         style.items.push_back(std::make_unique<Style::cStyle::cDropShadow>());
         style.items.push_back(std::make_unique<Style::cStyle::cDropShadow>());
         doc.SelectionVector() = {g};
         doc.PasteStyles(style);
       },
       "Background(0) A(1) B(0) C(0) G[In2] 8x8 s1"},
      {"delete A's styles", [this] { doc.SelectionVector() = {a}; doc.DeleteStyles(); },
       "Background(0) A(0) B(0) C(0) G[In0] 8x8 s1"},
      {"merge scene styles", [this] { doc.MergeSceneStyles(); }, ""},
  };
  const std::string start = Digest();
  ASSERT_EQ(start, "Background(0) A(1) B(0) C(0) G[In0] 8x8 s1");
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    doc.SetModified(false);
    k.run();
    const std::string after = Digest();
    if (!k.after.empty()) EXPECT_EQ(after, k.after);
    else EXPECT_NE(after.find(" s0"), std::string::npos);
    EXPECT_TRUE(doc.IsModified());
    ASSERT_EQ(doc.GetHistory().GetUndoCount(), 1u);
    doc.UndoCommand();
    EXPECT_EQ(Digest(), start);
    doc.RedoCommand();
    EXPECT_EQ(Digest(), after);
    doc.UndoCommand();
    doc.GetHistory().ClearUndo();
    doc.GetHistory().ClearRedo();
    // The fixture's pointers name the objects again after the undo.
    a = static_cast<cMvImage*>(Root().children[1].get());
    b = static_cast<cMvImage*>(Root().children[2].get());
    c = static_cast<cMvImage*>(Root().children[3].get());
    g = static_cast<cMvGroup*>(Root().children[4].get());
  }
}

}  // namespace
}  // namespace EditorTest
