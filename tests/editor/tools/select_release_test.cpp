// A select drag's release whose composite renders on a worker, ended in every way
// a user can end it and read by the document's readers before it is in: the move
// is never lost, and every view of the document is told once it is in.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "editor/background_render.h"
#include "editor/doc_fixture.h"
#include "editor/tools/fake_tool_env.h"
#include "editor/tools/select_tool.h"
#include "editor/update_hints.h"
#include "fileformats/pictures/picture_file.h"

namespace EditorTest {
namespace {

// The main frame's broadcast: every document update reaches the current tool.
class cForwardingHost : public cRecordingHost {
 public:
  void OnDocumentUpdate(cMvDoc& document, Pattern::cView* sender, std::uint32_t hints, void* detail) override {
    cRecordingHost::OnDocumentUpdate(document, sender, hints, detail);
    if (current) current->OnDocumentChanged(sender, hints, detail);
  }
  cTool* current = nullptr;
};

// A second view of the document: the canvas rectangles it was told to lay again.
class cSecondView : public Pattern::cView {
 public:
  void OnUpdate(Pattern::cView*, std::uint32_t hints, void* detail) override {
    if ((hints & MvHint::kRect) && detail) told.push_back(*static_cast<const cRect*>(detail));
  }
  std::vector<cRect> told;
};

bool Covers(const cRect& outer, const cRect& inner) {
  return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
         outer.bottom >= inner.bottom;
}

class SelectRelease : public DocFixture {
 protected:
  void SetUp() override {
    DocFixture::SetUp();
    forward.active = &doc;
    forward.current = &tool;
    SetDocHost(&forward);
    SetToolHost(&keys);
    auto background = MakeBackground({100, 80});
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 100; ++x) {
        std::uint8_t* p = background->picture.PixelAt(x, y);
        p[0] = std::uint8_t(x * 5 + y), p[1] = std::uint8_t(y * 7), p[2] = std::uint8_t((x ^ y) * 3), p[3] = 255;
      }
    Root().AddChild(std::move(background));
    layer = Add(Root(), MakeImage(u"A", {20, 15, 60, 45}, 0xFF2050E0u));
    // A view at 66 x 53 of the 100 x 80 canvas: the drag shows at the view's scale.
    view.document = &doc;
    view.client = viewRect;
    view.mapping.numeratorX = 100, view.mapping.numeratorY = 80;
    view.mapping.denominatorX = 66, view.mapping.denominatorY = 53;
    tool.SetView(&view);
    doc.AddView(&second);
    doc.GetScene().Render(nullptr, nullptr);
    tool.Activate();
  }
  void TearDown() override {
    doc.RemoveView(&second);
    tool.Deactivate();
    SetToolHost(nullptr);
    DocFixture::TearDown();
  }
  // The layer dragged from its middle by (dx, dy) view pixels after a paint of the
  // view; the release leaves its composite to a worker.
  void DragLayer(int dx, int dy) {
    doc.SelectionVector().assign(1, layer);
    tool.OnDocumentChanged(nullptr, MvHint::kSelection, nullptr);
    Painter::cPicture buffer;
    ASSERT_TRUE(buffer.Create32(viewRect.Width(), viewRect.Height()));
    tool.DrawContentInScene(buffer, viewRect, view.mapping, viewRect);
    const cRect b = layer->GetBounds(false);
    const cPoint at{view.mapping.CanvasToClientX((b.left + b.right) / 2),
                    view.mapping.CanvasToClientY((b.top + b.bottom) / 2)};
    cPoint press = at;  // the tool writes the canvas point back
    tool.OnLButtonDown(0, press);
    for (int i = 1; i <= 3; ++i) {
      cPoint to{at.x + dx * i / 3, at.y + dy * i / 3};
      tool.OnMouseMove(0, to);
      ASSERT_TRUE(tool.DrawContentInScene(buffer, viewRect, view.mapping, viewRect));
    }
    cPoint to{at.x + dx, at.y + dy};
    tool.OnLButtonUp(0, to);
    ASSERT_TRUE(tool.ReleasePending());
    ASSERT_TRUE(BackgroundRenderPending(doc));
  }
  // Pixels of the composite that are not those of a render of the whole scene now.
  int WrongPixels() {
    Painter::cPicture shown;
    EXPECT_TRUE(shown.CreateCopy(doc.GetScene().composite));
    doc.GetScene().Render(nullptr, nullptr);
    int wrong = 0;
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 100; ++x) wrong += shown.GetPixel(x, y) != doc.GetScene().composite.GetPixel(x, y);
    return wrong;
  }
  // The release timer's ticks until the worker's composite is in (10 s at most).
  void TickUntilPutIn() {
    for (int i = 0; i < 10000 && tool.ReleasePending(); ++i) {
      tool.OnTimer(cSelectTool::kReleaseTimer);
      if (tool.ReleasePending()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  const cRect viewRect{0, 0, 70, 56};
  cForwardingHost forward;
  cFakeToolHost keys;
  cFakeToolView view;
  cSecondView second;
  cSelectTool tool;
  cMvImage* layer = nullptr;
};

TEST_F(SelectRelease, EveryEndOfTheReleasePutsTheMoveInAndTellsTheOtherViews) {
  // The timer finding the worker done; a tool switch; a press on the canvas; a
  // refresh of the document (the tool hears of it inside the refresh); a paint of
  // the view at another size or scroll position (the preview no longer fits). Each
  // puts the worker's composite in, at once; the other view hears of the moved
  // layer's old and new place at once where the end is no refresh or paint, else
  // at the release timer's next tick, which then stops.
  enum End { kTimer, kToolSwitch, kPress, kRefresh, kPaint };
  for (End end : {kTimer, kToolSwitch, kPress, kRefresh, kPaint}) {
    SCOPED_TRACE(testing::Message() << "end " << int(end));
    const cRect before = layer->GetBounds(false);
    DragLayer(int(end) % 2 ? -9 : 9, int(end) % 2 ? -6 : 6);
    cRect moved = before;
    RectUnionInPlace(moved, layer->GetBounds(false));
    RectIntersectInPlace(moved, cRect{0, 0, 100, 80});
    ASSERT_NE(layer->GetBounds(false), before);
    second.told.clear();
    view.killed.clear();
    view.sceneInvalid.clear();
    const bool inside = end == kRefresh || end == kPaint;
    switch (end) {
      case kTimer: TickUntilPutIn(); break;
      case kToolSwitch: tool.Deactivate(); break;
      case kPress: {
        cPoint corner{1, 1};  // the background: a band
        tool.OnLButtonDown(0, corner);
        tool.OnLButtonUp(0, corner);
        break;
      }
      case kRefresh: doc.UpdateAllViews(nullptr, MvHint::kToolAttributes, nullptr); break;
      case kPaint: {
        const cRect scrolled{0, 0, 50, 40};
        Painter::cPicture buffer;
        ASSERT_TRUE(buffer.Create32(scrolled.Width(), scrolled.Height()));
        EXPECT_FALSE(tool.DrawContentInScene(buffer, scrolled, view.mapping, scrolled));
        break;
      }
    }
    EXPECT_FALSE(tool.ReleasePending());
    EXPECT_FALSE(BackgroundRenderPending(doc)) << "the worker's composite is in";
    EXPECT_EQ(doc.GetDirtyRect(), cRect());
    EXPECT_EQ(WrongPixels(), 0);
    if (inside) {
      EXPECT_TRUE(second.told.empty()) << "nobody is told from inside a refresh or a paint";
      EXPECT_TRUE(view.killed.empty()) << "the timer goes on to tell them";
      if (end == kPaint) EXPECT_FALSE(view.sceneInvalid.empty());
      tool.OnTimer(cSelectTool::kReleaseTimer);
    }
    ASSERT_EQ(second.told.size(), 1u) << "the other view hears of the move once";
    EXPECT_TRUE(Covers(second.told[0], moved)) << "where the layer was and is";
    EXPECT_EQ(std::count(view.killed.begin(), view.killed.end(), int(cSelectTool::kReleaseTimer)), 1)
        << "the release timer stops";
    second.told.clear();
    tool.OnTimer(cSelectTool::kReleaseTimer);
    EXPECT_TRUE(second.told.empty()) << "told once only";
    if (end == kToolSwitch) tool.Activate();
  }
}

TEST_F(SelectRelease, ASaveWhileTheReleaseRendersWritesTheMove) {
  // Save (as Save As and Save a Copy do) to a PNG right after the release, before
  // any end of it: the file, read back by ImageMagick, is the full render of the
  // moved scene; the view keeps its preview until the timer tells it.
  if (std::system("convert -version 2>/dev/null | grep -q ImageMagick") != 0) GTEST_SKIP() << "no ImageMagick";
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() /
      ("mv_select_release_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  std::filesystem::create_directories(dir);
  const std::filesystem::path png = dir / "moved.png";
  DragLayer(12, -5);
  const std::string path = png.string();
  ASSERT_TRUE(doc.Save(std::u16string(path.begin(), path.end()).c_str(), {}));
  EXPECT_TRUE(tool.ReleasePending()) << "the save ends nothing";
  EXPECT_FALSE(BackgroundRenderPending(doc));
  const std::filesystem::path rgba = dir / "moved.rgba";
  ASSERT_EQ(std::system(("convert '" + path + "' -depth 8 rgba:'" + rgba.string() + "'").c_str()), 0);
  std::ifstream in(rgba, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(bytes.size(), std::size_t(100 * 80 * 4));
  doc.GetScene().Render(nullptr, nullptr);
  int wrong = 0;
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 100; ++x) {
      const std::uint8_t* p = doc.GetScene().composite.PixelAt(x, y);
      const char* q = bytes.data() + (std::size_t(y) * 100 + std::size_t(x)) * 4;
      wrong += std::uint8_t(q[0]) != p[2] || std::uint8_t(q[1]) != p[1] || std::uint8_t(q[2]) != p[0] ||
               std::uint8_t(q[3]) != p[3];
    }
  EXPECT_EQ(wrong, 0) << "pixels of the file that are not the moved scene's";
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

class SettleRender : public DocFixture {};

TEST_F(SettleRender, AReaderGetsTheWorkersRenderOrItsPartsRenderedAgain) {
  // Put in as the worker rendered it; or, with the composite made anew meanwhile
  // (the worker's result no longer fits it), its parts rendered on the spot. Either
  // way nothing stays dirty or pending, and the composite is the full render.
  Add(Root(), MakeImage(u"A", {10, 10, 70, 50}, 0xFF336699u));
  cMvImage* b = Add(Root(), MakeImage(u"B", {0, 0, 40, 30}, 0x80FF8000u));
  for (bool madeAnew : {false, true}) {
    SCOPED_TRACE(madeAnew);
    Scene().Render(nullptr, nullptr);
    b->SetPosition(30 + (madeAnew ? 7 : 0), 25);
    b->UpdateMatrix();
    doc.AddDirtyRect({0, 0, 80, 60});
    ASSERT_TRUE(RenderDirtyRectInBackground(doc));
    if (madeAnew) {
      ASSERT_TRUE(Scene().composite.Create32(100, 80));
      Scene().composite.Fill(0x5A5A5A5Au);
    }
    SettlePendingRender(doc);
    EXPECT_FALSE(BackgroundRenderPending(doc));
    EXPECT_EQ(doc.GetDirtyRect(), cRect());
    Painter::cPicture settled;
    ASSERT_TRUE(settled.CreateCopy(Scene().composite));
    Scene().Render(nullptr, nullptr);
    int wrong = 0;
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 100; ++x) wrong += settled.GetPixel(x, y) != Scene().composite.GetPixel(x, y);
    EXPECT_EQ(wrong, madeAnew ? 100 * 80 - 80 * 60 : 0) << "outside the parts the new composite keeps its mark";
  }
}

}  // namespace
}  // namespace EditorTest
