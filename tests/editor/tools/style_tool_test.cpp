// The style tool's frame mode over a real 100 x 80 document: margins and boxes
// both ways (a negative width included), the crop box a click or a drag
// leaves, the arrows within the canvas, making the frame, the guides it draws,
// and the working frame document it fills and reuses. In style mode it is the
// select tool.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/picture_object.h"
#include "editor/doc_fixture.h"
#include "editor/tools/fake_tool_env.h"
#include "editor/tools/style_tool.h"
#include "raster/picture.h"

namespace EditorTest {
namespace {

constexpr std::uint32_t kButton = 0x1;

std::string Str(const cFrameInsets& m) {
  return std::to_string(m.left) + "," + std::to_string(m.top) + "," + std::to_string(m.right) + "," +
         std::to_string(m.bottom);
}

class cSaveHost : public cRecordingHost {
 public:
  bool AskSavePath(const cMvSaveDialogRequest&, std::u16string&, std::int32_t&) override {
    ++asked;
    return false;
  }
  int asked = 0;
};

class StyleTool : public DocFixture {
 protected:
  void SetUp() override {
    DocFixture::SetUp();
    SetToolHost(&keys);
    view.document = &doc;
    view.client = {0, 0, 120, 90};
    tool.SetMode(cStyleTool::kModeFrame);
    tool.SetView(&view);
    tool.SetDocument(&doc);
    cStyleToolHooks& h = StyleToolHooks();
    h.updateValues = [this](const cFrameInsets& m) { page.push_back(Str(m)); };
    h.makeFrame = [this](cStyleTool&) { ++made; };
    h.setRanges = [this](cPoint size) { ranges = size; };
    tool.Activate();
  }
  void TearDown() override {
    StyleToolHooks() = {};
    SetToolHost(nullptr);
    DocFixture::TearDown();
  }
  void Drag(cPoint from, cPoint to) {
    tool.OnLButtonDown(kButton, from);
    tool.OnMouseMove(kButton, to);
    tool.OnLButtonUp(0, to);
  }
  cFakeToolHost keys;
  cFakeToolView view;
  cStyleTool tool;
  std::vector<std::string> page;
  int made = 0;
  cPoint ranges{-1, -1};
};

TEST_F(StyleTool, MarginsAndBoxesBothWays) {
  EXPECT_EQ(ranges, (cPoint{100, 80}));
  struct {
    cFrameInsets typed;
    const char* normalised;  // the record after the call
    cRect bounds;            // translation and local rectangle, as scene x and y
  } cases[] = {
      {{0, 0, 0, 0}, "0,0,0,0", {0, 0, 100, 80}},
      {{10, 5, 20, 15}, "10,5,20,15", {10, 5, 80, 65}},
      {{60, 0, 50, 0}, "50,0,60,0", {50, 0, 40, 80}},      // left beyond W - right: width -10
      {{0, 50, 0, 40}, "0,40,0,50", {0, 40, 100, 30}},     // height -10
      {{30, 0, 10, 0}, "10,0,30,0", {10, 0, 70, 80}},      // right left of left: swapped
  };
  for (const auto& c : cases) {
    cFrameInsets m = c.typed;
    tool.SetCropBoxInsets(m);
    EXPECT_EQ(Str(m), c.normalised);
    const cTransformBox& box = tool.CropBox();
    const cRect placed{box.placement.position.x, box.placement.position.y,
                       box.placement.position.x + box.rect.right, box.placement.position.y + box.rect.bottom};
    EXPECT_EQ(placed, c.bounds) << c.normalised;
    EXPECT_EQ(box.rect.left, 0);
    EXPECT_EQ(Str(tool.GetCropInsets()), c.normalised);
    tool.SetPaddingInsets(m);
    EXPECT_EQ(Str(tool.GetPaddingInsets()), c.normalised);
  }
}

TEST_F(StyleTool, GuidesAreDrawnBetweenTheMappedEdgesEvenInverted) {
  cFrameInsets crop{60, 10, 50, 10};  // normalised to 50, 10, 60, 10: x from 50 to 40
  tool.SetCropBoxInsets(crop);
  cFrameInsets padding{0, 0, 0, 0};
  tool.SetPaddingInsets(padding);
  Painter::cPicture buffer;
  ASSERT_TRUE(buffer.Create32(120, 90));
  buffer.Fill(0xFF000000u);
  tool.DrawInScene(buffer, {0, 0, 120, 90});
  auto red = [&](int x, int y) { return buffer.PixelAt(x, y)[2]; };
  EXPECT_GT(red(50, 40), 0);  // the left edge
  EXPECT_GT(red(40, 40), 0);  // the right edge, left of it
  EXPECT_GT(red(45, 10), 0);  // the top edge between them
  EXPECT_EQ(red(45, 40), 0);  // nothing inside
  // The padding box covers the canvas: yellow (red and green) on its edges.
  EXPECT_GT(buffer.PixelAt(0, 40)[1], 0);
  EXPECT_GT(buffer.PixelAt(100, 40)[1], 0);
  EXPECT_EQ(buffer.PixelAt(110, 40)[1], 0);

  // Without guides nothing is drawn.
  tool.SetShowGuides(false);
  buffer.Fill(0xFF000000u);
  tool.DrawInScene(buffer, {0, 0, 120, 90});
  EXPECT_EQ(red(50, 40), 0);
}

TEST_F(StyleTool, ClickLeavesAnEmptyBoxAtTheOrigin) {
  cPoint p{30, 20};
  tool.OnLButtonDown(kButton, p);
  EXPECT_EQ(page, (std::vector<std::string>{"0,0,0,0"}));
  EXPECT_EQ(view.timers, (std::vector<int>{58100}));
  tool.OnLButtonUp(0, p);
  EXPECT_EQ(page.back(), "0,0,100,80");
  EXPECT_EQ(Str(tool.GetCropInsets()), "0,0,100,80");
  EXPECT_EQ(view.killed, (std::vector<int>{58}));
  // An empty box makes no frame on a double click.
  cPoint q{0, 0};
  tool.OnLButtonDblClk(kButton, q);
  EXPECT_EQ(made, 0);
}

TEST_F(StyleTool, DraggedBoxIsClippedToTheCanvas) {
  Drag({40, 30}, {10, 10});
  EXPECT_EQ(page.back(), "10,10,60,50");
  Drag({90, 70}, {118, 88});
  EXPECT_EQ(page.back(), "90,70,0,0");
  Drag({112, 86}, {118, 88});  // wholly outside (and clear of the handles): empty
  EXPECT_EQ(page.back(), "0,0,100,80");
}

TEST_F(StyleTool, ArrowsStayInsideTheCanvas) {
  Drag({90, 70}, {118, 88});  // clipped to the canvas's corner
  page.clear();
  EXPECT_TRUE(tool.OnKeyDown(39, 1, 0));  // right: already at the edge
  EXPECT_TRUE(tool.OnKeyDown(40, 1, 0));  // down: likewise
  EXPECT_TRUE(tool.OnKeyDown(37, 1, 0));  // left by one
  keys.shift = true;
  EXPECT_TRUE(tool.OnKeyDown(38, 1, 0));  // up by ten
  EXPECT_EQ(page, (std::vector<std::string>{"90,70,0,0", "90,70,0,0", "89,70,1,0", "89,60,1,10"}));
}

TEST_F(StyleTool, DoubleClickInsideAndEnterMakeTheFrame) {
  cFrameInsets m{20, 10, 40, 30};  // scene x 20..60, y 10..50
  tool.SetCropBoxInsets(m);
  struct {
    cPoint at;
    int made;
  } cases[] = {{{20, 10}, 1}, {{59, 49}, 1}, {{60, 30}, 0}, {{19, 30}, 0}, {{30, 50}, 0}, {{70, 70}, 0}};
  for (const auto& c : cases) {
    made = 0;
    cPoint p = c.at;
    tool.OnLButtonDblClk(kButton, p);
    EXPECT_EQ(made, c.made) << c.at.x << "," << c.at.y;
  }
  made = 0;
  EXPECT_TRUE(tool.OnKeyDown(13, 1, 0));
  EXPECT_EQ(made, 1);
}

TEST_F(StyleTool, CursorFollowsTheCropBoxHandles) {
  cFrameInsets m{20, 20, 20, 20};  // box 20..80 x 20..60
  tool.SetCropBoxInsets(m);
  struct {
    cPoint at;
    std::int32_t cursor;
  } cases[] = {{{50, 40}, 32646}, {{20, 40}, 32644}, {{50, 60}, 32645}, {{80, 60}, 32642},
               {{80, 20}, 32643}, {{5, 5}, 32515}};
  for (const auto& c : cases) {
    view.cursor = c.at;
    tool.OnSetCursor(nullptr, 1, 0);
    EXPECT_EQ(keys.cursor, c.cursor) << c.at.x << "," << c.at.y;
  }
}

TEST_F(StyleTool, FrameDocumentIsReusedAndSaveAsksForAPath) {
  cSaveHost saveHost;
  SetDocHost(&saveHost);
  cMvDoc frameDoc;
  int opened = 0;
  std::vector<std::u16string> captions;
  StyleToolHooks().openFrameDocument = [&](cPoint) {
    ++opened;
    return &frameDoc;
  };
  StyleToolHooks().setFrameCaption = [&](cMvDoc&, const char16_t* caption) { captions.push_back(caption); };
  Style::cStyle::cFrame frame;
  ASSERT_TRUE(frame.source.Create32(30, 20));
  frame.source.Fill(0xFF102030u);
  ASSERT_TRUE(tool.OpenTempFrameDocument(frame));
  Style::cStyle::cFrame second;
  ASSERT_TRUE(second.source.Create32(16, 12));
  second.source.Fill(0xFF405060u);
  ASSERT_TRUE(tool.OpenTempFrameDocument(second));
  EXPECT_EQ(opened, 2);
  // The second frame replaced the first: one image of its size.
  const Morlaven::cMvScene& scene = frameDoc.GetScene();
  EXPECT_EQ(scene.width, 16);
  EXPECT_EQ(scene.height, 12);
  EXPECT_EQ(scene.resolution, 96);
  ASSERT_EQ(scene.root.children.size(), 1u);
  auto* image = dynamic_cast<Morlaven::cMvImage*>(scene.root.children[0].get());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->picture.width, 16);
  EXPECT_EQ(image->picture.PixelAt(3, 3)[0], 0x60);
  ASSERT_EQ(frameDoc.GetSelection().size(), 1u);
  EXPECT_EQ(frameDoc.GetSelection()[0], image);
  EXPECT_EQ(captions, (std::vector<std::u16string>{u"__TEMP_FRAME__", u"__TEMP_FRAME__"}));
  EXPECT_TRUE(frameDoc.IsTempFrame());
  // Known by its flag, not by a path: Save asks where to write it.
  EXPECT_TRUE(frameDoc.GetPath().IsEmpty());
  EXPECT_FALSE(frameDoc.SaveCommand());
  EXPECT_EQ(saveHost.asked, 1);
  SetDocHost(&host);

  // Without a document nothing opens.
  StyleToolHooks().openFrameDocument = [](cPoint) { return static_cast<cMvDoc*>(nullptr); };
  EXPECT_FALSE(tool.OpenTempFrameDocument(frame));
}

TEST_F(StyleTool, StyleModeIsTheSelectTool) {
  tool.SetMode(cStyleTool::kModeStyle);
  cFrameInsets m{10, 10, 10, 10};
  tool.SetCropBoxInsets(m);
  page.clear();
  Drag({20, 20}, {60, 50});
  EXPECT_TRUE(page.empty());  // the crop box stays
  EXPECT_EQ(Str(tool.GetCropInsets()), "10,10,10,10");
  EXPECT_EQ(tool.GetCommandId(), 1241);
  tool.SetMode(cStyleTool::kModeFrame);
  EXPECT_EQ(tool.GetCommandId(), 1221);
}

}  // namespace
}  // namespace EditorTest
