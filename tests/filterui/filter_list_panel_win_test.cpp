// The filter list panel as a window: its tree of categories and filters with lazy
// icons, choosing a filter by the tree's message, the preview reaching the stroke
// work picture, apply on a double click, undo, and its end in the middle of a run.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "editor/doc_fixture.h"
#include "filters/core/catalogue.h"
#include "filterui/filter_list_panel_win.h"
#include "resources/resource_ids.h"
#include "toolkit/controls/tree_window.h"
#include "toolkit/test_skin_win.h"

namespace {

using EditorTest::Add;
using EditorTest::MakeImage;
using Clock = std::chrono::steady_clock;

void Pump(int ms = 0) {
  const auto end = Clock::now() + std::chrono::milliseconds(ms);
  do {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    if (ms) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  } while (Clock::now() < end);
}

// Slows every row down until cancelled.
class cSlowInvert : public Morlaven::cFilterOf<cSlowInvert> {
 public:
  bool Apply(Painter::cPicture& target, const Painter::cPicture& source, const cRect&, const cRect&,
             Pattern::cProgress& progress) override {
    for (int y = 0; y < source.height; ++y) {
      if (progress.IsCancelled()) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      for (int x = 0; x < source.width; ++x) {
        const std::uint8_t* s = source.PixelAt(x, y);
        std::uint8_t* t = target.PixelAt(x, y);
        t[0] = 255 - s[0], t[1] = 255 - s[1], t[2] = 255 - s[2], t[3] = s[3];
      }
    }
    return true;
  }
};

class FilterListPanelWin : public EditorTest::DocFixture {
 protected:
  void SetUp() override {
    DocFixture::SetUp();
    skin.SetColors(nullptr);
    Skin::SetCurrentSkin(&skin);
    Window::cWindow::RegisterClass();
    ASSERT_TRUE(doc.NewBlank({64, 48}));
    image = Add(Root(), MakeImage(u"A", {8, 8, 56, 40}, 0xFF204080u));
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 48; ++x) image->picture.PixelAt(x, y)[1] = std::uint8_t(x * 5 + y * 3);
    doc.Select(image, false, false);
    host.active = &doc;
    BuildFilterTable(table);
    SetFilterTable(&table);
    FilterListHooks().activeSceneView = [] { return static_cast<void*>(&g_view); };
    ASSERT_TRUE(frame.Create(0, u"Filters", WS_POPUP | WS_VISIBLE, cRect(20, 20, 300, 620), nullptr, 0, nullptr));
    panel = std::make_unique<cFilterListPanel>();
    ASSERT_TRUE(panel->CreatePanel(&frame));
    MoveWindow(panel->GetHandle(), 0, 0, 280, 600, TRUE);
    panel->SetDocument(&doc);
    Pump();
  }
  void TearDown() override {
    if (panel && panel->GetHandle()) panel->Destroy();
    panel.reset();
    frame.Destroy();
    Pump();
    SetFilterProgressDisplay(nullptr);
    FilterListHooks() = cFilterListHooks();
    SetFilterTable(nullptr);
    Skin::SetCurrentSkin(nullptr);
    DocFixture::TearDown();
  }
  Window::cTreeWindow::cItem* FindItem(const std::u16string& text) {
    for (auto& category : panel->GetTree().GetRoot()->children)
      for (auto& item : category->children)
        if (std::u16string(item->text.c_str()) == text) return item.get();
    return nullptr;
  }
  // The tree's notification, as a click on the item sends it.
  void Choose(Window::cTreeWindow::cItem* item, std::uint32_t code) {
    Window::cTreeWindow& tree = panel->GetTree();
    if (code == Window::cTreeWindow::kNotifyClick) {
      tree.ClearSelection();
      tree.SelectItem(item, false, false);
      tree.SetFocusItem(item);
    }
    Window::cTreeWindow::cNotify notify{};
    notify.header.hwndFrom = tree.GetHandle();
    notify.header.idFrom = cFilterListPanel::kTreeId;
    notify.header.code = code;
    notify.item = item;
    SendMessageW(panel->GetHandle(), WM_NOTIFY, cFilterListPanel::kTreeId, LPARAM(&notify));
  }
  bool WaitShown(int ms = 5000) {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < end && !panel->GetPreview().IsPreviewShown()) Pump(5);
    return panel->GetPreview().IsPreviewShown();
  }

  static int g_view;
  TestSkin::cTestSkin skin;
  Window::cWindow frame;
  std::unique_ptr<cFilterListPanel> panel;
  cFilterTable table;
  EditorTest::cMvImage* image = nullptr;
};
int FilterListPanelWin::g_view = 0;

TEST_F(FilterListPanelWin, TheTreeHoldsTwelveCategoriesAndSixtyEightFiltersWithIcons) {
  auto& categories = panel->GetTree().GetRoot()->children;
  ASSERT_EQ(categories.size(), 12u);
  std::size_t filters = 0;
  for (auto& category : categories) filters += category->children.size();
  EXPECT_EQ(filters, 68u);
  EXPECT_TRUE(categories[0]->IsExpanded());
  EXPECT_FALSE(categories[1]->IsExpanded());
  EXPECT_NE(FindItem(u"Dilation"), nullptr);
  EXPECT_NE(FindItem(u"Gaussian Blur"), nullptr);
  EXPECT_NE(FindItem(u"Threshold"), nullptr);
  EXPECT_EQ(panel->GetIcons().Size(), 71u);
  EXPECT_EQ(panel->GetCurrentIndex(), 68);
  // Icons are made when drawn: a shown item has its position as image, a hidden one waits.
  RedrawWindow(panel->GetTree().GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  Pump();
  EXPECT_EQ(categories[0]->children[0]->imageIndex, 1);
  EXPECT_EQ(FindItem(u"Gaussian Blur")->imageIndex, Window::kImageAskOwner);
  // The layer's pixels make the base icon (only a new layer or new pixels make it again).
  // The icon's size follows the skin's font, so the layer is made at least that big.
  const std::int32_t side = panel->GetIconSize() + 8;
  auto* big = Add(Root(), MakeImage(u"B", {0, 0, side, side}, 0xFF204080u));
  doc.Select(big, false, false);
  panel->SetSourceFromDocument(&doc);
  const Painter::cPicture& base = panel->GetBaseIcon();
  ASSERT_FALSE(base.IsEmpty());
  EXPECT_EQ(base.PixelAt(0, 0)[3], 255);
  EXPECT_NE(base.PixelAt(0, 0)[0], 255);  // not the built-in white
}

// Hidden, the list makes its icons when the tree next draws one, from the document of that
// moment: the same base icon and item icon as a list that made them at once.
TEST_F(FilterListPanelWin, AHiddenListMakesItsIconsWhenItShowsAsAShownOneDoes) {
  const std::int32_t side = panel->GetIconSize() + 8;
  auto* blue = Add(Root(), MakeImage(u"B", {0, 0, side, side}, 0xFF204080u));
  auto* red = Add(Root(), MakeImage(u"C", {0, 0, side, side}, 0xFFC03010u));
  Window::cTreeItem* first = panel->GetTree().GetRoot()->children[0]->children[0].get();
  auto bytes = [](const Painter::cPicture& picture) {
    std::vector<std::uint8_t> all;
    for (std::int32_t y = 0; y < picture.height; ++y)
      all.insert(all.end(), picture.PixelAt(0, y), picture.PixelAt(0, y) + picture.width * 4);
    return all;
  };
  auto paint = [&] {
    RedrawWindow(panel->GetTree().GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    Pump();
  };
  // The shown list's icons of the blue layer.
  doc.Select(blue, false, false);
  panel->SetSourceFromDocument(&doc);
  paint();
  const std::vector<std::uint8_t> blueBase = bytes(panel->GetBaseIcon());
  ASSERT_EQ(first->imageIndex, 1);
  const std::vector<std::uint8_t> blueIcon = bytes(panel->GetIcons()[1]);

  doc.Select(red, false, false);
  panel->SetSourceWhenShown([&]() -> cMvDoc* { return &doc; });  // shown: at once
  const std::vector<std::uint8_t> redBase = bytes(panel->GetBaseIcon());
  ASSERT_NE(redBase, blueBase);

  ShowWindow(frame.GetHandle(), SW_HIDE);
  doc.Select(blue, false, false);
  int asked = 0;
  panel->SetSourceWhenShown([&]() -> cMvDoc* {
    ++asked;
    return &doc;
  });
  paint();
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(bytes(panel->GetBaseIcon()), redBase);
  ShowWindow(frame.GetHandle(), SW_SHOWNA);
  paint();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(bytes(panel->GetBaseIcon()), blueBase);
  ASSERT_EQ(first->imageIndex, 1);
  EXPECT_EQ(bytes(panel->GetIcons()[1]), blueIcon);
}

TEST_F(FilterListPanelWin, GaussianBlurChosenByTheTreePreviewsAppliesAndUndoes) {
  Window::cTreeWindow::cItem* blur = FindItem(u"Gaussian Blur");
  ASSERT_NE(blur, nullptr);
  Choose(blur, Window::cTreeWindow::kNotifyClick);
  EXPECT_EQ(panel->GetCurrentIndex(), 3);
  ASSERT_TRUE(WaitShown());
  // The stroke work picture holds the blurred layer: the stripes' edge is softened.
  const Painter::cPicture& work = doc.GetStrokePicture();
  int changed = 0;
  for (int y = 8; y < 40; ++y)
    for (int x = 8; x < 56; ++x) changed += work.PixelAt(x, y)[1] != image->picture.PixelAt(x - 8, y - 8)[1];
  EXPECT_GT(changed, 0);
  Choose(blur, Window::cTreeWindow::kNotifyDoubleClick);
  ASSERT_EQ(doc.GetHistory().GetUndoCount(), 1u);
  EXPECT_EQ(EditorTest::Narrow(doc.GetHistory().GetNewestUndo()->GetName().c_str()), "Gaussian Blur");
  auto* applied = dynamic_cast<EditorTest::cMvImage*>(doc.GetCurrentObject());
  ASSERT_NE(applied, nullptr);
  ASSERT_NE(applied, image);
  doc.Undo();
  EXPECT_EQ(doc.GetCurrentObject(), image);
  // Choosing a category drops the filter.
  Choose(panel->GetTree().GetRoot()->children[1].get(), Window::cTreeWindow::kNotifyClick);
  EXPECT_EQ(panel->GetCurrentIndex(), 68);
}

TEST_F(FilterListPanelWin, DestroyingThePanelInTheMiddleOfARunIsQuick) {
  table[0].filter = std::make_unique<cSlowInvert>();  // about a second unless cancelled
  panel->SelectFilter(0);
  ASSERT_TRUE(panel->GetPreview().Worker().InRun());
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  const auto start = Clock::now();
  panel->Destroy();
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(100));
  EXPECT_FALSE(panel->GetPreview().Worker().HasThread());
  // The dialog objects stay with the table.
  EXPECT_EQ(table.size(), 68u);
}

}  // namespace

namespace {

class cEnableState : public Window::cControlModifier {
 public:
  void Enable(bool e) override { enabled = e; }
  bool enabled = true;
};

}  // namespace

// A filter shown from outside opens its collapsed category, and the panel's OK and Cancel
// are enabled only while a filter is chosen.
TEST_F(FilterListPanelWin, ShowingAFilterOpensItsCategoryAndOkCancelFollowTheChoice) {
  auto okCancel = [&](std::int32_t id) {
    cEnableState state;
    state.id = id;
    EXPECT_TRUE(panel->OnUpdateControl(&state));
    return state.enabled;
  };
  EXPECT_FALSE(okCancel(IDOK)) << "no filter chosen";
  EXPECT_FALSE(okCancel(IDCANCEL));
  auto& categories = panel->GetTree().GetRoot()->children;
  Window::cTreeWindow::cItem* blur = FindItem(u"Gaussian Blur");
  ASSERT_NE(blur, nullptr);
  Window::cTreeWindow::cItem* category = nullptr;
  for (auto& c : categories)
    for (auto& item : c->children)
      if (item.get() == blur) category = c.get();
  ASSERT_NE(category, nullptr);
  ASSERT_FALSE(category->IsExpanded());
  ASSERT_TRUE(panel->ShowFilterInTree(3));
  EXPECT_TRUE(category->IsExpanded());
  EXPECT_TRUE(blur->IsSelected());
  EXPECT_TRUE(okCancel(IDOK));
  EXPECT_TRUE(okCancel(IDCANCEL));
}
