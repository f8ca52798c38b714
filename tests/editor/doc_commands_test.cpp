// The document's command table: states over a few fixtures, the blend radio
// mark, filter lookup through the hook, and ids the document does not answer.
#include <gtest/gtest.h>

#include "doc_fixture.h"
#include "document/styles/shadow_items.h"
#include "editor/clipboard.h"
#include "editor/doc_command_hooks.h"
#include "editor/image_commands.h"
#include "fileformats/exif/exif_info.h"
#include "toolkit/core/control_modifier.h"

namespace EditorTest {
namespace {

class cStateModifier : public Window::cControlModifier {
 public:
  void Enable(bool on) override { enabled = on ? 1 : 0; }
  void Check(bool on) override { checked = on ? 1 : 0; }
  void CheckRadio(bool on) override { radio = on ? 1 : 0; }
  int enabled = -1, checked = -1, radio = -1;
};

class cFilterHooks : public cMvDocCommandHooks {
 public:
  std::int32_t FindFilterRecord(std::int32_t id) override { return id == 40001 ? 7 : -1; }
  void RunFilterCommand(std::int32_t index) override { ran.push_back(index); }
  bool ClipboardHasBitmap() override { return bitmap; }
  std::int32_t GetSelectedPointKind() override { return 1; }
  bool AreSelectedSubPathsClosed() override { return true; }
  void SetSelectedSubPathsClosed(bool closed) override { closedSet.push_back(closed); }
  cRect GetCropRect() override { return crop; }
  bool IsBatchSelectTool() override { return batch; }
  bool CanRun(std::int32_t) override { return canRun; }
  bool canRun = true;
  std::vector<bool> closedSet;
  cRect crop;
  bool batch = false;
  std::vector<std::int32_t> ran;
  bool bitmap = false;
};

class cImageHooks : public cMvImageCommandHooks {
 public:
  cMvResizeSettings& GetResizeSettings() override { return resize; }
  cMvCanvasSizeSettings& GetCanvasSizeSettings() override { return canvas; }
  cMvResizeSettings resize;
  cMvCanvasSizeSettings canvas;
};

class cCropTool : public cMvDocTool {
 public:
  bool IsCaptured() const override { return false; }
  void DrawObject(Painter::cCanvas& canvas, cMvObject& object) override { object.Draw(canvas, cMatrix3::Identity()); }
  std::int32_t GetCommandId() const override { return 1209; }
};

class DocCommands : public DocFixture {
 protected:
  void SetUp() override {
    DocFixture::SetUp();
    ASSERT_TRUE(doc.NewBlank({8, 8}));
    bg = Add(Root(), MakeBackground({8, 8}));
    image = Add(Root(), MakeImage(u"A", {0, 0, 4, 4}));
    auto group = MakeGroup(u"G");
    Add(*group, MakeImage(u"In", {4, 4, 6, 6}));
    g = Add(Root(), std::move(group));
    Root().UpdateBounds();
    host.active = &doc;
    SetDocCommandHooks(&hooks);
    SetImageCommandHooks(&imageHooks);
  }
  void TearDown() override {
    SetImageCommandHooks(nullptr);
    SetDocCommandHooks(nullptr);
    DocFixture::TearDown();
  }
  // -1 when the document does not answer, else the enabled state.
  int Enabled(std::int32_t id) {
    cStateModifier m;
    m.id = id;
    if (!doc.OnUpdateCommandUI(m)) return -1;
    return m.enabled;
  }
  cStateModifier State(std::int32_t id) {
    cStateModifier m;
    m.id = id;
    doc.OnUpdateCommandUI(m);
    return m;
  }
  cMvBackground* bg;
  cMvImage* image;
  cMvGroup* g;
  cFilterHooks hooks;
  cImageHooks imageHooks;
};

TEST_F(DocCommands, StatesFollowTheSelection) {
  struct cCase {
    std::int32_t id;
    int nothing, backgroundOnly, groupCurrent, imageCurrent;
  };
  const cCase cases[] = {
      {1143, 1, 1, 1, 1},  // new image
      {1144, 1, 1, 1, 1},  // insert image
      {1120, 1, 1, 1, 1},  // image flip
      {1122, 1, 1, 1, 1},  // resize
      {1117, 1, 1, 1, 1},  // canvas size
      {1169, 1, 1, 1, 1},  {1070, 1, 1, 1, 1}, {1171, 1, 1, 1, 1},
      {1173, 0, 0, 0, 0},  // soften: no region
      {1141, 0, 1, 1, 1},  // group
      {1137, 0, 1, 1, 1},  // duplicate
      {33202, 0, 1, 1, 1},
      {1159, 0, 0, 1, 0},  // ungroup
      {1142, 0, 0, 1, 1},  // change image
      {1127, 0, 0, 0, 1},  // add layer mask
      {1150, 0, 0, 1, 1},  // merge to background
      {1274, 0, 0, 1, 1},  // z-order
      {214, 0, 0, 1, 1},   // align left
      {1192, 0, 0, 0, 0},  // spacing needs two
      {1038, 0, 1, 0, 1},  // blending normal
      {1147, 0, 1, 1, 1},  // merge
      {1138, 1, 1, 1, 1},  // flatten: background and more top-level objects
      {1148, 0, 0, 0, 0},  // no scene style
      {1135, 0, 0, 0, 0},  // no layer style
      {1118, 0, 0, 0, 0},  // crop without a region
      {3059, 0, 0, 0, 0},  // no Exif
      {1085, 0, 0, 0, 0},  // nothing to undo
  };
  const std::vector<std::vector<cMvObject*>> selections = {{}, {bg}, {g}, {image}};
  for (const cCase& c : cases) {
    const int expected[] = {c.nothing, c.backgroundOnly, c.groupCurrent, c.imageCurrent};
    for (std::size_t s = 0; s < selections.size(); ++s) {
      doc.SelectionVector() = selections[s];
      EXPECT_EQ(Enabled(c.id), expected[s]) << "id " << c.id << " selection " << s;
    }
  }
}

// Deepest group below the root, walked from the root (a child group of the root is at 1).
int DeepestGroup(const cMvObject& holder, int level = 0) {
  int deepest = level;
  for (const auto& child : holder.children)
    if (dynamic_cast<const cMvGroup*>(child.get())) deepest = std::max(deepest, DeepestGroup(*child, level + 1));
  return deepest;
}

// Group and New Group stop, grey, where the document reader stops (256 groups below
// the root), whether a layer or a group is grouped again and again; nothing is
// recorded past it, and the document saved there reads back.
TEST_F(DocCommands, GroupingStopsAtTheNestingTheReaderTakes) {
  for (cMvObject* start : {static_cast<cMvObject*>(image), static_cast<cMvObject*>(g)}) {
    ASSERT_TRUE(doc.NewBlank({8, 8}));
    Add(Root(), MakeBackground({8, 8}));
    cMvObject* object = Add(Root(), MakeImage(u"A", {0, 0, 4, 4}));
    if (start == g) {
      auto group = MakeGroup(u"G");
      Add(*group, MakeImage(u"In", {4, 4, 6, 6}));
      object = Add(Root(), std::move(group));
    }
    Root().UpdateBounds();
    doc.SelectionVector() = {object};
    int made = 0;
    for (int i = 0; i < 300 && Enabled(1141) == 1; ++i, ++made) doc.NewGroup();
    EXPECT_EQ(DeepestGroup(Root()), 256) << (start == g ? "group" : "layer");
    EXPECT_EQ(made, start == g ? 255 : 256);
    // Past the limit: grey, and the command itself changes nothing.
    EXPECT_EQ(Enabled(1141), 0);
    const std::size_t undo = doc.GetHistory().GetUndoCount();
    doc.NewGroup();
    doc.GroupSelected();
    EXPECT_EQ(doc.GetHistory().GetUndoCount(), undo);
    EXPECT_EQ(DeepestGroup(Root()), 256);
    // An empty group beside the deepest layer would be the 257th; beside the top one it fits.
    cMvObject* top = Root().children.back().get();
    cMvObject* leaf = top;
    while (dynamic_cast<cMvGroup*>(leaf) && !leaf->children.empty()) leaf = leaf->children.back().get();
    doc.SelectionVector() = {leaf};
    EXPECT_EQ(Enabled(1105), 0);
    doc.SelectionVector() = {top};
    EXPECT_EQ(Enabled(1105), 1);
  }
}

TEST_F(DocCommands, BlendRadioMarksTheCurrentModeAndContourNeverCarriesIt) {
  image->blendMode = 14;  // Multiply
  doc.SelectionVector() = {image};
  EXPECT_EQ(State(1036).radio, 1);
  EXPECT_EQ(State(1038).radio, 0);
  image->blendMode = 27;
  EXPECT_EQ(State(32782).enabled, 1);
  EXPECT_EQ(State(32782).radio, 0);
  ASSERT_TRUE(doc.OnCommand(1042));  // Screen
  EXPECT_EQ(image->blendMode, 19);
  EXPECT_EQ(BlendModeOfCommand(511), 1);
  EXPECT_EQ(BlendModeOfCommand(1045), 22);
}

TEST_F(DocCommands, RegionCropQuickMaskAndCropToolStates) {
  Painter::cRegionMask& r = doc.GetRegion();
  ASSERT_TRUE(r.Create(4, 4));
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) r.At(i, j) = 0;
  r.At(1, 1) = 255;
  r.x = -2;
  r.y = -2;
  r.empty = false;
  EXPECT_EQ(Enabled(1118), 0);  // the only byte lies at (-1, -1)
  r.At(3, 3) = 255;
  EXPECT_EQ(Enabled(1118), 1);
  EXPECT_EQ(Enabled(1139), 0);  // a region without a current object
  doc.SelectionVector() = {image};
  EXPECT_EQ(Enabled(1139), 1);

  const cStateModifier quick = State(1164);
  EXPECT_EQ(quick.enabled, 1);
  EXPECT_EQ(quick.checked, 0);

  cCropTool crop;
  host.tool = &crop;
  EXPECT_EQ(Enabled(1074), 0);
  EXPECT_EQ(Enabled(1076), 0);
  EXPECT_EQ(Enabled(1073), 1);
  host.tool = nullptr;
  EXPECT_EQ(Enabled(1074), 1);
}

TEST_F(DocCommands, FiltersClipboardBitmapAndUnknownIds) {
  EXPECT_EQ(Enabled(40001), 0);
  doc.SelectionVector() = {image};
  EXPECT_EQ(Enabled(40001), 1);
  EXPECT_TRUE(doc.OnCommand(40001));
  EXPECT_EQ(hooks.ran, (std::vector<std::int32_t>{7}));
  EXPECT_EQ(Enabled(33180), 0);
  hooks.bitmap = true;
  EXPECT_EQ(Enabled(33180), 1);
  EXPECT_FALSE(doc.OnCommand(33180));
  EXPECT_FALSE(doc.OnCommand(40002));
  EXPECT_EQ(Enabled(40002), -1);
}

TEST_F(DocCommands, FolderNextAndPreviousFromTheEndsAndFromOutsideTheList) {
  cFolderFileList& list = doc.GetFolderFiles();
  list.paths.resize(3);
  list.paths[0].Assign(u"a.png");
  list.paths[1].Assign(u"b.png");
  list.paths[2].Assign(u"c.png");
  list.position = 2;
  EXPECT_EQ(Enabled(1092), 0);
  EXPECT_EQ(Enabled(1096), 1);
  list.position = 0;
  EXPECT_EQ(Enabled(1096), 0);
  EXPECT_EQ(Enabled(1092), 1);
  list.position = 3;  // the document's file is not in the list
  EXPECT_EQ(Enabled(1092), 0);
  EXPECT_EQ(Enabled(1096), 1);
  list.paths.clear();
  list.position = 0;
  EXPECT_EQ(Enabled(1096), 0);
}

TEST_F(DocCommands, PathPointsCropPageSlideShowAndTheBatchSelectTool) {
  EXPECT_EQ(State(3033).enabled, 0);
  EXPECT_EQ(State(3033).radio, 0);
  doc.GetPathPoints().push_back({0, 1});
  EXPECT_EQ(State(3033).radio, 1);
  EXPECT_EQ(State(3031).radio, 0);
  EXPECT_EQ(State(3035).checked, 1);
  EXPECT_TRUE(doc.OnCommand(3035));
  EXPECT_EQ(hooks.closedSet, (std::vector<bool>{false}));

  EXPECT_EQ(Enabled(41293), 0);
  hooks.crop = {1, 1, 3, 3};
  EXPECT_EQ(Enabled(41293), 1);

  EXPECT_FALSE(doc.OnCommand(1254));  // no path
  EXPECT_EQ(Enabled(3068), 0);

  hooks.batch = true;
  doc.SelectionVector() = {bg};
  EXPECT_EQ(Enabled(1139), 0);
  doc.SelectionVector() = {image};
  EXPECT_EQ(Enabled(1139), 1);
}

// A command whose part behind the hooks is not there is grey whatever else holds,
// and so are the whole-image dialogs without the image hooks: nothing enabled
// that cannot run.
TEST_F(DocCommands, CommandsOfMissingPartsAreGrey) {
  doc.SetPath(u"C:\\pictures\\a.png");
  doc.SelectionVector() = {image};
  doc.GetPathPoints().push_back({0, 1});
  hooks.crop = {1, 1, 3, 3};
  const std::int32_t reaching[] = {1119, 3068, 3069, 1254, 1156, 3031, 3033, 3035, 41110, 41293, 41299, 1145, 1146};
  for (std::int32_t id : reaching) EXPECT_EQ(Enabled(id), 1) << id;
  hooks.canRun = false;
  for (std::int32_t id : reaching) EXPECT_EQ(Enabled(id), 0) << id;
  SetDocCommandHooks(nullptr);
  for (std::int32_t id : reaching) EXPECT_EQ(Enabled(id), 0) << id;
  SetDocCommandHooks(&hooks);
  EXPECT_EQ(Enabled(1089), 1);  // the file itself is enough to delete it
  Painter::cRegionMask& region = doc.GetRegion();
  ASSERT_TRUE(region.Create(2, 2));
  region.empty = false;
  region.At(0, 0) = 255;
  EXPECT_EQ(Enabled(1173), 1);  // soften, with a region to soften

  SetImageCommandHooks(nullptr);
  EXPECT_EQ(Enabled(1117), 0);
  EXPECT_EQ(Enabled(1122), 0);
  SetImageCommandHooks(&imageHooks);
  EXPECT_EQ(Enabled(1117), 1);
  EXPECT_EQ(Enabled(1122), 1);
}

// The object flip and rotate commands in the rule's order: a floating picture
// enables them outright, then a region asks for a current object, then the
// batch select tool for one that is not the background; otherwise enabled.
TEST_F(DocCommands, ObjectTransformRuleInItsOrder) {
  struct cCase {
    bool floating, region, batch;
    int selection;  // 0 nothing, 1 background, 2 image
    int enabled;
  };
  const cCase cases[] = {
      {true, true, true, 0, 1},     {true, false, false, 1, 1},  {false, true, true, 0, 0},
      {false, true, true, 1, 1},    {false, true, false, 2, 1},  {false, false, true, 0, 0},
      {false, false, true, 1, 0},   {false, false, true, 2, 1},  {false, false, false, 0, 1},
      {false, false, false, 1, 1},
  };
  const std::int32_t ids[] = {1139, 1140, 1153, 1154, 1155};
  for (const cCase& c : cases) {
    doc.GetFloatingPicture().Free();
    if (c.floating) {
      ASSERT_TRUE(doc.GetFloatingPicture().Create32(2, 2));
    }
    Painter::cRegionMask& r = doc.GetRegion();
    r.empty = !c.region;
    if (c.region && r.width == 0) {
      ASSERT_TRUE(r.Create(2, 2));
      r.At(0, 0) = 255;
    }
    hooks.batch = c.batch;
    const std::vector<std::vector<cMvObject*>> selections = {{}, {bg}, {image}};
    doc.SelectionVector() = selections[std::size_t(c.selection)];
    for (std::int32_t id : ids)
      EXPECT_EQ(Enabled(id), c.enabled) << id << " floating " << c.floating << " region " << c.region << " batch "
                                        << c.batch << " selection " << c.selection;
  }
}

// Rules that read more than the selection's length: two selected objects, the
// modified flag, layer masks, transforms, styles on the clipboard and in the
// scene, the Exif record, the history, the bounds, and ids answered always or never.
TEST_F(DocCommands, StatesOfTheRestOfTheTable) {
  doc.SelectionVector() = {image};
  for (std::int32_t id : {1192, 1193, 1131, 1132, 1133}) EXPECT_EQ(Enabled(id), 0) << id;
  doc.SelectionVector() = {image, g};
  for (std::int32_t id : {1192, 1193, 1131, 1132, 1133}) EXPECT_EQ(Enabled(id), 1) << id;
  doc.SelectionVector() = {image, bg};  // two objects: merge to background even onto the background
  EXPECT_EQ(Enabled(1150), 1);
  EXPECT_EQ(Enabled(1274), 0);  // the current object is the background
  EXPECT_EQ(Enabled(214), 0);

  doc.SetModified(false);
  EXPECT_EQ(Enabled(1098), 0);
  doc.SetModified(true);
  EXPECT_EQ(Enabled(1098), 1);
  for (std::int32_t id : {1100, 1099, 3008, 1086, 1097, 1254, 1119, 1123, 1124, 1125, 1126, 1073, 1079})
    EXPECT_EQ(Enabled(id), 1) << id;
  EXPECT_EQ(Enabled(1105), 1);  // New Group: answered, as it stops at the deepest nesting
  for (std::int32_t id : {1089, 3068, 3069}) EXPECT_EQ(Enabled(id), 0) << id;  // no path

  doc.SelectionVector() = {};
  for (std::int32_t id : {1157, 1134, 1149, 1151, 1145}) EXPECT_EQ(Enabled(id), 0) << id;
  doc.SelectionVector() = {image};
  for (std::int32_t id : {1157, 1134, 1149, 1151, 1145, 1146}) EXPECT_EQ(Enabled(id), 1) << id;
  cMvImage* empty = Add(Root(), MakeImage(u"E", {1, 1, 1, 1}));
  doc.SelectionVector() = {empty};
  EXPECT_EQ(Enabled(1145), 0);  // no area to make a brush of
  EXPECT_EQ(Enabled(1146), 0);

  // Layer masks.
  doc.SelectionVector() = {image};
  EXPECT_EQ(Enabled(1127), 1);
  for (std::int32_t id : {1128, 1129, 1130}) EXPECT_EQ(Enabled(id), 0) << id;
  EXPECT_EQ(State(1130).checked, -1);
  image->layerMask = std::make_unique<Morlaven::cMvLayerMask>();
  image->layerMaskEnabled = true;
  EXPECT_EQ(Enabled(1127), 0);
  for (std::int32_t id : {1128, 1129}) EXPECT_EQ(Enabled(id), 1) << id;
  EXPECT_EQ(State(1130).enabled, 1);
  EXPECT_EQ(State(1130).checked, 1);
  image->layerMaskEnabled = false;
  EXPECT_EQ(State(1130).checked, 0);

  // Transform reset, styles, Exif and history.
  EXPECT_EQ(Enabled(1158), 0);
  image->SetAngle(0.5f);
  EXPECT_EQ(Enabled(1158), 1);
  EXPECT_EQ(Enabled(1135), 0);
  EXPECT_EQ(Enabled(1136), 0);
  image->layerStyle.items.push_back(std::make_unique<Style::cStyle::cDropShadow>());
  EXPECT_EQ(Enabled(1135), 1);
  EXPECT_EQ(Enabled(1136), 1);
  doc.SelectionVector() = {g};
  EXPECT_EQ(Enabled(1135), 0);  // a group carries no layer style
  EXPECT_EQ(Enabled(1152), 0);
  cInternalClipboard& clip = host.GetInternalClipboard();
  clip.kind = cInternalClipboard::kStyles;
  clip.style.items.push_back(std::make_unique<Style::cStyle::cDropShadow>());
  EXPECT_EQ(Enabled(1152), 1);
  clip.Clear();
  EXPECT_EQ(Enabled(1148), 0);
  Scene().sceneStyle.items.push_back(std::make_unique<Style::cStyle::cDropShadow>());
  EXPECT_EQ(Enabled(1148), 1);
  EXPECT_EQ(Enabled(3059), 0);
  Scene().exifInfo = std::make_unique<PictureFile::cExifInfo>();
  EXPECT_EQ(Enabled(3059), 1);
  EXPECT_EQ(Enabled(1085), 0);
  EXPECT_EQ(Enabled(1080), 0);
  doc.SelectionVector() = {image};
  doc.MergeStyles();
  EXPECT_EQ(Enabled(1085), 1);
  EXPECT_EQ(Enabled(1080), 0);
  doc.Undo();
  EXPECT_EQ(Enabled(1080), 1);
}

}  // namespace
}  // namespace EditorTest
