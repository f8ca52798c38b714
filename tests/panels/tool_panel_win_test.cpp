// The tool panel over real windows: pages made through the maker table, shown and
// hidden by tool and selection, the sub-tool groups, the category header's texts, the
// routes of document changes with their sender, the colour timer and the bar's kinds.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "document/path.h"
#include "document/shape.h"
#include "editor/doc.h"
#include "editor/doc_fixture.h"
#include "panels/tool/tool_attr_bar.h"
#include "panels/tool/tool_panel.h"
#include "panels/tool/tool_tree_parts.h"
#include "document/image_brush.h"
#include "fileformats/pictures/picture_file.h"
#include "resources/resource_ids.h"
#include "toolkit/controls/tool_window.h"
#include "toolkit/core/ui_text.h"
#include "toolkit/frames/property_tree.h"
#include "toolkit/test_skin_win.h"

namespace {

using namespace EditorTest;

// A page that counts its refreshes; its row-visibility step can re-enter the panel.
class cCountingPage : public cToolPage {
 public:
  using cToolPage::cToolPage;
  // Counts without calling the base class, so the tests see exactly how often the panel asked for
  // a refresh.
  void UpdateValues() override { ++values; }
  // Keeps the flags of every call in order. The length gives the number of refreshes, and the
  // values show whether notices were merged.
  void UpdateForDocument(cMvDoc*, std::uint32_t flags) override { documentFlags.push_back(flags); }
  // The panel calls this in the middle of a layout pass, which makes it the place to try a nested
  // UpdateForTool.
  void ShowRowsForMode(bool) override {
    ++modeCalls;
    if (reenter) reenter->UpdateForTool(true);
  }
  int values = 0;
  int modeCalls = 0;
  std::vector<std::uint32_t> documentFlags;
  // Borrowed pointer; null, the default, means the page does not call back into the panel.
  cToolPanel* reenter = nullptr;
};

// Borrowed pointers to the pages, indexed by row. The makers fill them while the panel owns the
// pages, and a later panel built with the same makers overwrites them.
cCountingPage* g_pages[kPageCount] = {};

class ToolPanelTest : public DocFixture {
 protected:
  // Window classes, page makers and hooks must all be in place before panel.Create, which builds
  // the pages through the makers.
  void SetUp() override {
    DocFixture::SetUp();
    skin.SetColors(nullptr);
    Skin::SetCurrentSkin(&skin);
    Window::cWindow::RegisterClass();
    Window::cToolWindow::RegisterClass();
    Window::cPropertyTree::RegisterClass();
    Window::cPropertyTreePanel::RegisterClass();
    // `row` is captured by value because the maker runs long after the loop variable has changed.
    for (std::int32_t row = 0; row < kPageCount; ++row)
      RegisterToolPageMaker(row, [row](cToolPanel&) {
        auto page = std::make_unique<cCountingPage>(GetToolPageRowInfo(row).templateId);
        // Taken before the return moves the unique_ptr away; afterwards this raw pointer is the
        // fixture's only way to the counting page.
        g_pages[row] = page.get();
        return page;
      });
    cToolPanelHooks& h = ToolPanelHooks();
    // The hooks are one shared object, so a fresh value first drops whatever an earlier test left
    // in it.
    h = cToolPanelHooks{};
    // The hooks read the fixture's members at call time. A test changes `tool`, `modes` or
    // `withDocument` and the panel sees the new value on its next question.
    h.currentTool = [this] { return tool; };
    h.toolModes = [this] { return modes; };
    h.activeDocument = [this]() -> cMvDoc* { return withDocument ? &doc : nullptr; };
    // Records the notice and passes it no further, so any page change seen after a tab click was
    // made by the header and panel themselves.
    h.documentUpdate = [this](cMvDoc*, const void* sender, std::uint32_t flags) {
      updates.push_back(flags);
      lastSender = sender;
    };
    h.setGradationStopColors = [this] { ++stopColorRuns; };
    // The host is created visible because IsWindowVisible is true only when all parents are
    // visible too; under a hidden host every page would count as hidden.
    ASSERT_TRUE(host.CreateFromTemplate(0, u"Host", WS_POPUP | WS_VISIBLE, cRect(20, 20, 340, 720), nullptr, -1));
    ASSERT_TRUE(panel.Create(&host));
    panel.MoveTo({0, 0, 300, 680});
    ShowWindow(panel.GetHandle(), SW_SHOW);
  }
  // The host goes first and takes its child windows along, then pending messages are drained while
  // the hooks still work. The hooks and the skin are cleared after that, since they point into
  // this fixture, which is about to be destroyed.
  void TearDown() override {
    host.Destroy();
    TestSkin::PumpMessages();
    ClearToolPageMakers();
    ToolPanelHooks() = cToolPanelHooks{};
    Skin::SetCurrentSkin(nullptr);
    DocFixture::TearDown();
  }
  // IsWindowVisible also looks at the parents, so a page under a hidden tree is not listed. Rows
  // come out in ascending order, and the expected vectors must be written that way.
  std::vector<std::int32_t> Shown() {
    std::vector<std::int32_t> rows;
    for (std::int32_t row = 0; row < kPageCount; ++row)
      if (IsWindowVisible(panel.GetPage(row)->GetHandle())) rows.push_back(row);
    return rows;
  }
  // The member is set before the call because the panel asks the currentTool hook, and both must
  // name the same tool.
  void Switch(std::int32_t id) {
    tool = id;
    panel.OnToolChanged(id);
  }

  // Declared first and so destroyed last: the windows below it go away before the skin does.
  TestSkin::cTestSkin skin;
  Window::cDialog host;
  cToolPanel panel;
  std::int32_t tool = ID_TOOL_BROWSE;
  cToolModes modes;
  bool withDocument = true;
  std::vector<std::uint32_t> updates;
  const void* lastSender = nullptr;
  int stopColorRuns = 0;
};

TEST_F(ToolPanelTest, PagesComeFromTheMakersInRowOrderAndStackInTheTree) {
  ASSERT_NE(panel.GetHeader().GetHandle(), nullptr);
  ASSERT_NE(panel.GetHeader().tabs.GetHandle(), nullptr);
  ASSERT_NE(panel.GetSubToolBar().GetHandle(), nullptr);
  for (std::int32_t row = 0; row < kPageCount; ++row) {
    ASSERT_EQ(panel.GetPage(row), g_pages[row]);
    // The pages are children of the tree inside the panel and not of the panel itself, so hiding
    // the tree hides all of them at once.
    EXPECT_EQ(GetParent(panel.GetPage(row)->GetHandle()), panel.GetTreePanel().tree.GetHandle());
  }
  // Check pages carry the header check.
  EXPECT_TRUE(panel.GetPage(kPageFill)->state & Window::kPanelHasCheck);
  EXPECT_FALSE(panel.GetPage(kPageShapeTool)->state & Window::kPanelHasCheck);
}

TEST_F(ToolPanelTest, RowsWithoutAMakerGetAnEmptyCaptionedPage) {
  // The fixture's panel was built with makers. Its host is destroyed so that the same dialog
  // object can carry a second panel created with the maker table empty.
  host.Destroy();
  ClearToolPageMakers();
  cToolPanel bare;
  ASSERT_TRUE(host.CreateFromTemplate(0, u"Host", WS_POPUP | WS_VISIBLE, cRect(20, 20, 340, 720), nullptr, -1));
  ASSERT_TRUE(bare.Create(&host));
  bare.MoveTo({0, 0, 300, 680});
  ShowWindow(bare.GetHandle(), SW_SHOW);
  for (std::int32_t row = 0; row < kPageCount; ++row) {
    cToolPage* page = bare.GetPage(row);
    // The cast shows that the fallback type was made; comparing template ids alone would not tell
    // an empty page from a real one.
    ASSERT_NE(dynamic_cast<cEmptyToolPage*>(page), nullptr);
    EXPECT_EQ(page->TemplateId(), GetToolPageRowInfo(row).templateId);
    wchar_t caption[64] = {};
    GetWindowTextW(page->GetHandle(), caption, 64);
    // wchar_t is 16 bits wide on Windows, so the buffer can be read as UTF-16. The expected
    // caption is the UI text looked up with the template id.
    EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(caption)),
              std::u16string(GetUITextOrEmpty(GetToolPageRowInfo(row).templateId)));
  }
  // Measure mode 1 shows the ruler page, so an empty page takes part in the layout like a real
  // one.
  modes.measureMode = 1;
  tool = ID_TOOL_MEASURE;
  bare.UpdateForTool(true);
  EXPECT_TRUE(IsWindowVisible(bare.GetPage(kPageRuler)->GetHandle()));
  // Destroyed by hand before `bare` leaves scope, so its windows are gone before the object behind
  // them.
  host.Destroy();
}

TEST_F(ToolPanelTest, ToolSwitchesShowTheirPagesAndSubToolGroups) {
  modes.shapeKind = 2;
  Switch(ID_TOOL_SHAPE);
  EXPECT_EQ(Shown(), (std::vector<std::int32_t>{kPageShapeTool, kPageRectangle, kPageFill, kPageStroke}));
  // The mask has the bit of the group on screen: the shape tool shows group 3, so 1u << 3.
  EXPECT_EQ(panel.VisibleSubToolGroups(), 1u << 3);
  EXPECT_TRUE(panel.GetPage(kPageStroke)->state & Window::kPanelHasCheck);
  Switch(ID_TOOL_LINE);
  EXPECT_EQ(Shown(), (std::vector<std::int32_t>{kPageStroke, kPageBlending}));
  // The same page gains and loses its header check as the tool changes, so the flag has to be set
  // again on every switch and not just when the page is made.
  EXPECT_FALSE(panel.GetPage(kPageStroke)->state & Window::kPanelHasCheck);
  Switch(ID_TOOL_REGION_AUTO);
  EXPECT_EQ(panel.VisibleSubToolGroups(), 1u << 0);
  Switch(ID_TOOL_REGION);
  EXPECT_EQ(panel.VisibleSubToolGroups(), 0u);
  // With no group for the tool the bar is hidden as a whole, not left behind as an empty strip.
  EXPECT_FALSE(IsWindowVisible(panel.GetSubToolBar().GetHandle()));
  Switch(ID_TOOL_CLIPS);
  EXPECT_FALSE(IsWindowVisible(panel.GetTreePanel().GetHandle()));
  // Hiding the tree leaves the sub-tool bar alone: the clips tool still shows group 4.
  EXPECT_EQ(panel.VisibleSubToolGroups(), 1u << 4);
  Switch(ID_TOOL_ZOOM);
  EXPECT_EQ(panel.GetSubToolBar().groups[9].Buttons().Count(), 4u);
  EXPECT_EQ(panel.VisibleSubToolGroups(), 1u << 9);
}

TEST_F(ToolPanelTest, StackSitsBelowTheSubToolBar) {
  Switch(ID_TOOL_SHAPE);
  RECT bar{}, tree{};
  GetWindowRect(panel.GetSubToolBar().GetHandle(), &bar);
  GetWindowRect(panel.GetTreePanel().GetHandle(), &tree);
  // GetWindowRect gives screen coordinates for both windows, so they compare directly. The stack
  // starts 5 pixels below the bar.
  EXPECT_EQ(tree.top, bar.bottom + 5);
  EXPECT_EQ(bar.bottom - bar.top, panel.GetSubToolBar().RowHeight());
  // Flood fill is used as a tool without sub-tools: the stack moves to the top of the panel, and
  // the 5 pixel gap goes with the bar.
  Switch(ID_TOOL_FLOOD_FILL);
  RECT client{};
  GetWindowRect(panel.GetHandle(), &client);
  GetWindowRect(panel.GetTreePanel().GetHandle(), &tree);
  EXPECT_EQ(tree.top, client.top);
}

TEST_F(ToolPanelTest, SelectToolFollowsTheHeaderTabs) {
  // The image is added but not selected yet, so the first checks run with an empty selection.
  auto* image = Add(Root(), MakeImage(u"A", {0, 0, 4, 4}));
  Switch(ID_TOOL_SELECT);
  ASSERT_TRUE(IsWindowVisible(panel.GetHeader().GetHandle()));
  // Empty selection, Object tab: "Scene" and only the image page.
  panel.GetHeader().UpdateObjectTab(&doc, 0x20);
  EXPECT_EQ(std::u16string(panel.GetHeader().tabs.GetItem(1)->caption.c_str()), u"Scene");
  // UpdateObjectTab changes the tab; the pages follow in a layout pass, which the test starts here
  // itself.
  panel.UpdateForTool(false);
  EXPECT_EQ(Shown(), (std::vector<std::int32_t>{kPageScene}));
  // The Layer tab with the image: object and transform; the header asks for a refresh.
  doc.Select(image, false, false);
  // No UpdateForTool follows: choosing a tab lays out the pages by itself and also reports 0x20
  // with the header as sender.
  panel.GetHeader().SelectTab(0);
  EXPECT_EQ(Shown(), (std::vector<std::int32_t>{kPageObject, kPageTransform}));
  ASSERT_FALSE(updates.empty());
  EXPECT_EQ(updates.back(), 0x20u);
  EXPECT_EQ(lastSender, &panel.GetHeader());
  // A path shows "Path", tested before shape.
  auto* path = Add(Root(), std::make_unique<Morlaven::cMvPath>());
  doc.Select(path, false, false);
  panel.GetHeader().UpdateObjectTab(&doc, 0x20);
  EXPECT_EQ(std::u16string(panel.GetHeader().tabs.GetItem(1)->caption.c_str()), u"Path");
  // The Layer tab is still the current one, so the page stays 0 although tab 1 now reads "Path".
  // Choosing tab 1 turns that text into page 7.
  EXPECT_EQ(panel.GetHeader().GetCurrentPage(), 0);
  panel.GetHeader().SelectTab(1);
  EXPECT_EQ(panel.GetHeader().GetCurrentPage(), 7);
  EXPECT_EQ(Shown(), (std::vector<std::int32_t>{kPageFill, kPageStroke}));
  // Flags outside 0x430 leave the tab alone.
  doc.Select(image, false, false);
  panel.GetHeader().UpdateObjectTab(&doc, 0x1);
  // 0x1 & 0x430 is 0, so the caption still names the path although the image is selected by now.
  EXPECT_EQ(std::u16string(panel.GetHeader().tabs.GetItem(1)->caption.c_str()), u"Path");
  // No document: no header.
  withDocument = false;
  panel.UpdateForTool(false);
  EXPECT_FALSE(IsWindowVisible(panel.GetHeader().GetHandle()));
}

TEST_F(ToolPanelTest, LanguageChangeRetitlesTheTabs) {
  Switch(ID_TOOL_SELECT);
  auto* group = Add(Root(), MakeGroup(u"G"));
  doc.Select(group, false, false);
  // Puts the group text on the tab in the first language, so that UpdateTexts has an old caption
  // to replace.
  panel.GetHeader().UpdateObjectTab(&doc, 0x20);
  cLanguage korean;
  korean.LoadFallbackTable(kKoreanTexts, kKoreanTextCount);
  g_language = &korean;
  panel.GetHeader().UpdateTexts();
  EXPECT_EQ(std::u16string(panel.GetHeader().tabs.GetItem(0)->caption.c_str()), GetUITextOrEmpty(IDS_OBJECT_TYPE_LAYER));
  EXPECT_EQ(std::u16string(panel.GetHeader().tabs.GetItem(1)->caption.c_str()), GetUITextOrEmpty(IDS_OBJECT_TYPE_GROUP));
  // The two checks above use the same lookup on both sides and would also hold if the language had
  // not changed. This one proves that the caption really left the English text.
  EXPECT_NE(std::u16string(panel.GetHeader().tabs.GetItem(1)->caption.c_str()), u"Group");
  // `korean` is a local object, so the global must point back at the fixture's language before the
  // test returns.
  g_language = &language;
}

TEST_F(ToolPanelTest, DocumentChangesSkipTheSenderAndFollowTheFlags) {
  Switch(ID_TOOL_CROP);
  // The switch may itself have refreshed pages; clearing here makes the sizes below count this one
  // notice alone.
  for (cCountingPage* page : g_pages) page->documentFlags.clear();
  panel.UpdateAttributePages(&doc, nullptr, 0x400);
  EXPECT_EQ(g_pages[kPageScene]->documentFlags.size(), 1u);
  EXPECT_EQ(g_pages[kPageCrop]->documentFlags.size(), 1u);
  EXPECT_TRUE(g_pages[kPageObject]->documentFlags.empty());
  EXPECT_TRUE(g_pages[kPageTransform]->documentFlags.empty());
  // The sender is not refreshed; the others are.
  for (cCountingPage* page : g_pages) page->documentFlags.clear();
  // 0x30 carries the selection bit 0x20, which names the object and transform pages. The object
  // page sent the notice and already has the new values, so the transform page is refreshed and
  // the object page is not.
  panel.UpdateAttributePages(&doc, g_pages[kPageObject], 0x30);
  EXPECT_TRUE(g_pages[kPageObject]->documentFlags.empty());
  EXPECT_EQ(g_pages[kPageTransform]->documentFlags.size(), 1u);
  EXPECT_EQ(g_pages[kPageFill]->documentFlags.size(), 1u);
  // 0x1000 refreshes the shape tool page's values.
  const int before = g_pages[kPageShapeTool]->values;
  panel.UpdateAttributePages(&doc, nullptr, 0x1000);
  EXPECT_EQ(g_pages[kPageShapeTool]->values, before + 1);
}

TEST_F(ToolPanelTest, NestedLayoutReturnsAtOnce) {
  // Whenever the brush page is asked for its mode rows it calls UpdateForTool again, from inside
  // the pass that is still running.
  g_pages[kPageBrush]->reenter = &panel;
  const std::uint32_t runs = panel.layoutRuns;
  Switch(ID_TOOL_BRUSH);
  // Only the outer pass is counted. A nested pass that ran would raise the count further and, as
  // the page calls back each time, would not end.
  EXPECT_EQ(panel.layoutRuns, runs + 1);
  // Makes sure the page was reached at all; without this the run count would prove nothing about
  // nesting.
  EXPECT_GE(g_pages[kPageBrush]->modeCalls, 1);
  EXPECT_FALSE(panel.IsLayingOut());
}

TEST_F(ToolPanelTest, ColourBurstSetsThePresetStopsOnce) {
  for (int i = 0; i < 3; ++i) {
    // Setting a timer with an id the window already uses replaces it, so three calls 20 ms apart
    // leave one timer that starts over each time. No messages are pumped in between, so none can
    // fire early.
    SetTimer(panel.GetHandle(), 0, 100, nullptr);
    Sleep(20);
  }
  // 400 ms leaves room for several 100 ms periods. A Windows timer repeats until it is killed, so
  // one left running would push the count above 1.
  const DWORD end = GetTickCount() + 400;
  while (GetTickCount() < end) {
    TestSkin::PumpMessages();
    Sleep(10);
  }
  EXPECT_EQ(stopColorRuns, 1);
}

// ---------------- bar ----------------

class ToolAttrBarTest : public ToolPanelTest {
 protected:
  // The base fixture comes first: it creates the host that the bar needs as parent and sets the
  // hooks for the current tool and the document.
  void SetUp() override {
    ToolPanelTest::SetUp();
    Window::cControlBar::RegisterClass();
    cToolAttrBarHooks& b = ToolAttrBarHooks();
    b = cToolAttrBarHooks{};
    b.cancelFilterPreview = [this] { ++cancels; };
    // Returns null until createBatchFrame has run, which is how the bar can tell that a frame has
    // yet to be made.
    b.batchFrame = [this]() -> Window::cWindow* { return batchMade ? &batch : nullptr; };
    b.createBatchFrame = [this]() -> Window::cWindow* {
      ++batchCreates;
      batch.CreateFromTemplate(0, u"Batch", WS_POPUP | WS_VISIBLE, cRect(0, 0, 100, 100), nullptr, -1);
      batchMade = true;
      return &batch;
    };
    // Notes the ids in call order, so a test can check which pages were filled and when.
    b.fillPage = [this](std::int32_t id, Window::cDialog&) { filled.push_back(id); };
    ASSERT_TRUE(bar.Create(0, u"Tools", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, cRect(0, 0, 300, 600),
                           host.GetHandle(), ID_VIEW_TOOL_ATTR, nullptr));
  }
  // The batch frame is a popup without a parent, so destroying the host does not take it along and
  // it has to be destroyed here, if a test made it.
  void TearDown() override {
    if (batch.GetHandle()) batch.Destroy();
    ToolAttrBarHooks() = cToolAttrBarHooks{};
    ToolPanelTest::TearDown();
  }
  // The handle is tested first, so a window that was not created yet counts as not visible.
  bool Visible(Window::cWindow& w) { return w.GetHandle() && IsWindowVisible(w.GetHandle()); }
  cToolAttrBar bar;
  Window::cDialog batch;
  bool batchMade = false;
  int batchCreates = 0;
  int cancels = 0;
  std::vector<std::int32_t> filled;
};

TEST_F(ToolAttrBarTest, KindsShowTheirPageAndTheStripStaysHidden) {
  // Three pages are filled while the bar is created, in this order and before any command was
  // shown.
  EXPECT_EQ(filled, (std::vector<std::int32_t>{IDD_TOOL_BROWSE, cToolAttrBar::kBatchPanelId, IDD_TOOL_FILTER}));
  // The command and the current tool are set together: the bar picks the page from the command,
  // while the panel inside asks the hook for the tool.
  tool = ID_TOOL_SHAPE;
  bar.ShowPageForCommand(ID_TOOL_SHAPE);
  EXPECT_EQ(bar.GetPageKind(), 2);
  EXPECT_TRUE(Visible(bar.GetToolPanel()));
  EXPECT_FALSE(Visible(bar.GetBrowsePanel()));
  // Kind 2 has activity buttons, so the strip is filled with three, yet it stays hidden. Kind 1
  // has none and empties it again.
  EXPECT_EQ(bar.GetButtonStrip().Buttons().Count(), 3u);
  EXPECT_FALSE(Visible(bar.GetButtonStrip()));
  bar.ShowPageForCommand(ID_TOOL_BROWSE);
  EXPECT_EQ(bar.GetPageKind(), 3);
  EXPECT_TRUE(Visible(bar.GetBrowsePanel()));
  EXPECT_FALSE(Visible(bar.GetToolPanel()));
  bar.ShowPageForCommand(33252);
  EXPECT_EQ(bar.GetPageKind(), 1);
  EXPECT_EQ(bar.GetButtonStrip().Buttons().Count(), 0u);
}

TEST_F(ToolAttrBarTest, OnlyLeavingTheFilterListCancelsItsPreview) {
  bar.ShowPageForCommand(ID_FILTER_LIST);
  // Entering the list must not cancel. The count goes to 1 when the brush command leaves it below.
  EXPECT_EQ(cancels, 0);
  EXPECT_EQ(bar.GetPageKind(), 6);
  EXPECT_TRUE(Visible(bar.GetFilterList()));
  tool = ID_TOOL_BRUSH;
  bar.ShowPageForCommand(ID_TOOL_BRUSH);
  EXPECT_EQ(cancels, 1);
  EXPECT_FALSE(Visible(bar.GetFilterList()));
}

TEST_F(ToolAttrBarTest, BatchProcessRestoresTheMinimisedFrame) {
  bar.ShowPageForCommand(ID_BATCH_PROCESS);
  // The batchFrame hook had returned null, so the bar asked for a new frame.
  EXPECT_EQ(batchCreates, 1);
  EXPECT_EQ(bar.GetPageKind(), 8);
  EXPECT_TRUE(Visible(bar.GetBatchPanel()));
  ShowWindow(batch.GetHandle(), SW_MINIMIZE);
  // Checks that the window really was minimised; otherwise the last check would pass without any
  // restoring.
  ASSERT_TRUE(IsIconic(batch.GetHandle()));
  bar.ShowPageForCommand(ID_BATCH_PROCESS);
  // The frame exists now, so the second command brings it back instead of making another.
  EXPECT_EQ(batchCreates, 1);
  EXPECT_FALSE(IsIconic(batch.GetHandle()));
}

// A panel that notes every message offered to it and takes Enter.
class cEnterTaker : public Window::cDialog {
 public:
  // Returning true means the message is taken and goes no further. Anything but Enter being
  // pressed returns false and stays free for the next handler.
  bool PreTranslateMessage(tagMSG* message) override {
    if (message->message != WM_KEYDOWN || message->wParam != VK_RETURN) return false;
    ++enters;
    return true;
  }
  int enters = 0;
};

TEST_F(ToolPanelTest, TheClipToolShowsTheClipBrowserMadeOnceInPlaceOfThePages) {
  int made = 0;
  cEnterTaker* browser = nullptr;
  // Set after the panel was created, and early enough all the same, because the browser is made
  // when the clip tool is first chosen and not together with the panel.
  ToolPanelHooks().makeClipBrowser = [&](Window::cWindow* parent) -> std::unique_ptr<Window::cDialog> {
    ++made;
    auto taker = std::make_unique<cEnterTaker>();
    // Created small and without WS_VISIBLE, so both the size and the visibility checked below must
    // come from the panel.
    taker->CreateFromTemplate(0, u"", WS_CHILD, cRect(0, 0, 10, 10), parent, -1);
    // Borrowed; the panel owns the browser once the unique_ptr is returned.
    browser = taker.get();
    return taker;
  };
  // Filled by hand and given straight to PreTranslateMessage, so the test depends neither on the
  // message queue nor on the keyboard focus.
  MSG enter{};
  enter.message = WM_KEYDOWN;
  enter.wParam = VK_RETURN;
  Switch(ID_TOOL_SHAPE);
  EXPECT_EQ(made, 0);
  Switch(ID_TOOL_CLIPS);
  ASSERT_EQ(made, 1);
  ASSERT_EQ(panel.GetClipBrowser(), browser);
  EXPECT_TRUE(IsWindowVisible(browser->GetHandle()));
  EXPECT_FALSE(IsWindowVisible(panel.GetTreePanel().GetHandle()));
  RECT client{}, placed{};
  GetClientRect(panel.GetHandle(), &client);
  GetWindowRect(browser->GetHandle(), &placed);
  // Turns the screen rectangle into the panel's client coordinates, so its right and bottom edges
  // can be compared with the client area.
  MapWindowPoints(nullptr, panel.GetHandle(), reinterpret_cast<POINT*>(&placed), 2);
  EXPECT_EQ(placed.right, client.right);
  EXPECT_EQ(placed.bottom, client.bottom);
  enter.hwnd = browser->GetHandle();
  EXPECT_TRUE(panel.PreTranslateMessage(&enter));
  EXPECT_EQ(browser->enters, 1);

  // Another tool hides it (Enter no longer reaches it); coming back shows the same one.
  // (No window: the panel's own dialog handling leaves it alone.)
  Switch(ID_TOOL_SHAPE);
  EXPECT_FALSE(IsWindowVisible(browser->GetHandle()));
  enter.hwnd = nullptr;
  panel.PreTranslateMessage(&enter);
  EXPECT_EQ(browser->enters, 1);
  Switch(ID_TOOL_CLIPS);
  // Hiding keeps the browser alive, so coming back shows the same object and the maker is not
  // called again.
  EXPECT_EQ(made, 1);
  EXPECT_TRUE(IsWindowVisible(browser->GetHandle()));
}

TEST_F(ToolAttrBarTest, TheBrowsePagePanelTakesEnterBeforeThePage) {
  cEnterTaker browsePanel;
  // The panel is a child of the browse page, which is how the bar comes across it.
  ASSERT_TRUE(browsePanel.CreateFromTemplate(0, u"", WS_CHILD | WS_VISIBLE, cRect(0, 0, 10, 10), &bar.GetBrowsePanel(), -1));
  MSG enter{};
  enter.hwnd = browsePanel.GetHandle();
  enter.message = WM_KEYDOWN;
  enter.wParam = VK_RETURN;
  tool = ID_TOOL_BROWSE;
  bar.ShowPageForCommand(ID_TOOL_BROWSE);
  EXPECT_TRUE(bar.PreTranslateMessage(&enter));
  EXPECT_EQ(browsePanel.enters, 1);
  tool = ID_TOOL_SHAPE;
  bar.ShowPageForCommand(ID_TOOL_SHAPE);
  // The message is the same one, still addressed to the panel's window. Its count stays at 1
  // because the browse page is no longer the one on show.
  bar.PreTranslateMessage(&enter);
  EXPECT_EQ(browsePanel.enters, 1);
  // A local object whose parent window lives on until TearDown, so its own window must go before
  // the object does.
  browsePanel.Destroy();
}

TEST_F(ToolAttrBarTest, CharactersListIsFilledOnceWith224Items) {
  tool = ID_TOOL_CHARACTERS;
  bar.ShowPageForCommand(ID_TOOL_CHARACTERS);
  // ASSERT because the next line reads the first item, which an empty list does not have.
  ASSERT_EQ(bar.GetCharacterList().size(), 224u);
  EXPECT_EQ(bar.GetCharacterList()[0].code, 32);
}

}  // namespace

namespace {

class cFixedPanel : public Window::cWindow {};

class ImagePickerTest : public ::testing::Test {
 protected:
  // The hooks must be set before CreateModeless, as the picker uses them to get its browse panel,
  // brush and picture factory.
  void SetUp() override {
    skin.SetColors(nullptr);
    Skin::SetCurrentSkin(&skin);
    Window::cWindow::RegisterClass();
    ImagePickerHooks() = cImagePickerHooks{};
    // Returns a pointer to a fixture member: the window becomes a child of the picker, while the
    // object stays with the fixture.
    ImagePickerHooks().makeBrowsePanel = [this](Window::cDialog& picker) -> Window::cWindow* {
      panel.Create(0, u"", WS_CHILD, cRect(0, 0, 10, 10), picker.GetHandle(), 0, nullptr);
      return &panel;
    };
    ImagePickerHooks().currentBrush = [this] { return &brush; };
    ImagePickerHooks().pictureFactory = [this] { return &factory; };
    // Counting the refills shows whether the picker reported a changed brush image.
    ImagePickerHooks().refillBrushImagePage = [this] { ++refills; };
    ASSERT_TRUE(picker.CreateModeless(IDD_TOOL_BROWSE_PANEL, nullptr));
  }
  void TearDown() override {
    // A test may already have closed the picker through Cancel, so the handle is checked first.
    if (picker.GetHandle()) picker.Destroy();
    TestSkin::PumpMessages();
    ImagePickerHooks() = cImagePickerHooks{};
    Skin::SetCurrentSkin(nullptr);
  }
  // Gives a child's rectangle in the picker's client coordinates, the same ones GetClientRect
  // uses.
  RECT In(Window::cWindow& w) {
    RECT r{};
    GetWindowRect(w.GetHandle(), &r);
    MapWindowPoints(nullptr, picker.GetHandle(), reinterpret_cast<POINT*>(&r), 2);
    return r;
  }
  TestSkin::cTestSkin skin;
  cCustomBrowseDialog picker;
  cFixedPanel panel;
  Morlaven::cImageBrush brush;
  PictureFile::cPictureFileFactory factory;
  int refills = 0;
};

TEST_F(ImagePickerTest, ButtonsStayBottomRightAndThePanelFillsTheRest) {
  // Two sizes show that the layout follows a resize. SWP_NOMOVE makes the two zeros for the
  // position meaningless.
  for (int size : {300, 420}) {
    SetWindowPos(picker.GetHandle(), nullptr, 0, 0, size, size + 40, SWP_NOZORDER | SWP_NOMOVE);
    RECT client{};
    GetClientRect(picker.GetHandle(), &client);
    const RECT ok = In(picker.ok), cancel = In(picker.cancel), browse = In(panel);
    // The button size is measured, not assumed, because dialog units become pixels according to
    // the font.
    const int bw = ok.right - ok.left, bh = ok.bottom - ok.top;
    EXPECT_EQ(cancel.right, client.right - 5) << size;
    EXPECT_EQ(cancel.bottom, client.bottom - 5) << size;
    // From the right: a 5 pixel margin, Cancel, a 5 pixel gap, then OK. With 75 pixel buttons and
    // a client width of 300, Cancel spans 220 to 295 and OK 140 to 215, and 300 - 150 - 10 = 140.
    EXPECT_EQ(ok.left, client.right - 2 * bw - 10) << size;
    EXPECT_EQ(ok.top, cancel.top) << size;
    EXPECT_EQ(browse.right, client.right) << size;
    // The panel ends above the button row, which takes the button height plus 5 pixels above and 5
    // below.
    EXPECT_EQ(browse.bottom, client.bottom - bh - 10) << size;
  }
}

TEST_F(ImagePickerTest, CancelWithoutRestorePathLeavesTheBrush) {
  // SendMessage returns after the command has been handled, so the brush can be checked right
  // away.
  SendMessageW(picker.GetHandle(), WM_COMMAND, IDCANCEL, 0);
  EXPECT_TRUE(brush.brushImages.empty());
  EXPECT_EQ(refills, 0);
}

TEST_F(ImagePickerTest, PickingAnUnreadableFileChangesNothing) {
  // Calls the pick step directly with a path that cannot be opened. The failed read must end it
  // before the brush is touched or the page refilled.
  picker.OnPicked(u"C:\\no such folder\\none.png");
  EXPECT_TRUE(brush.brushImages.empty());
  EXPECT_EQ(refills, 0);
}

}  // namespace

namespace {

// A tool switch refreshes the rows of the pages it shows; a page it hides waits and is
// refreshed once when a later pass shows it, also a pass that is not a tool change.
TEST_F(ToolPanelTest, HiddenPagesRefreshTheirRowsWhenTheyNextShow) {
  modes.shapeKind = 2;
  Switch(ID_TOOL_SHAPE);
  cCountingPage& shape = *g_pages[kPageShapeTool];
  // Taken as the base because the exact number after the first show is not the point; the checks
  // below look at the growth from here.
  const int shown = shape.values;
  EXPECT_GE(shown, 1);
  for (std::int32_t other : {ID_TOOL_LINE, ID_TOOL_REGION, ID_TOOL_BROWSE}) Switch(other);
  EXPECT_EQ(shape.values, shown);
  Switch(ID_TOOL_SHAPE);
  // Three switches passed while the page was hidden, and it catches up with one refresh, not
  // three.
  EXPECT_EQ(shape.values, shown + 1);
  EXPECT_TRUE(IsWindowVisible(shape.GetHandle()));

  // Hidden behind another tool's change, shown again by a plain layout pass.
  Switch(ID_TOOL_LINE);
  // Changes the tool without telling the panel, so the page is shown by a plain layout pass and
  // OnToolChanged plays no part.
  tool = ID_TOOL_SHAPE;
  panel.UpdateForTool(false);
  EXPECT_EQ(shape.values, shown + 2);
  EXPECT_TRUE(IsWindowVisible(shape.GetHandle()));
  panel.UpdateForTool(false);
  // The second pass finds nothing waiting: showing the page had used up the pending refresh.
  EXPECT_EQ(shape.values, shown + 2);
}

}  // namespace

namespace {

// Notices that reach a hidden panel wait: when it shows, each page refreshes once with the
// flags of the notices that named it, from the document of that moment; shown, a notice
// refreshes at once as before.
TEST_F(ToolPanelTest, AHiddenPanelRefreshesItsPagesOnceWhenItShows) {
  Switch(ID_TOOL_SELECT);
  cCountingPage& fill = *g_pages[kPageFill];
  cCountingPage& scene = *g_pages[kPageScene];
  cCountingPage& object = *g_pages[kPageObject];
  auto clear = [&] {
    for (cCountingPage* page : {&fill, &scene, &object}) page->documentFlags.clear();
  };
  int asked = 0;
  // Asked for the document when waiting notices are finally carried out, since the one they came
  // with may no longer be the active one. `asked` counts those moments.
  const auto active = [&]() -> cMvDoc* {
    ++asked;
    return &doc;
  };
  clear();
  panel.UpdateAttributePagesWhenShown(&doc, active, nullptr, 0x20);
  EXPECT_EQ(fill.documentFlags, (std::vector<std::uint32_t>{0x20}));
  // A visible panel uses the document passed with the notice and does not ask for the active one.
  EXPECT_EQ(asked, 0);

  // Hidden itself: shown by ShowWindow.
  ShowWindow(panel.GetHandle(), SW_HIDE);
  clear();
  panel.UpdateAttributePagesWhenShown(&doc, active, nullptr, 0x20);
  panel.UpdateAttributePagesWhenShown(&doc, active, nullptr, 0x400);
  // The fill page is the sender here, so 0x08 must not be among the flags it receives later.
  panel.UpdateAttributePagesWhenShown(&doc, active, fill.Sender(), 0x08);
  EXPECT_TRUE(fill.documentFlags.empty() && scene.documentFlags.empty() && object.documentFlags.empty());
  ShowWindow(panel.GetHandle(), SW_SHOW);
  EXPECT_EQ(asked, 1);
  // One refresh for three notices: 0x20 | 0x400 = 0x420. With its own 0x08 included it would have
  // been 0x428.
  EXPECT_EQ(fill.documentFlags, (std::vector<std::uint32_t>{0x420}));
  ASSERT_FALSE(scene.documentFlags.empty());  // a shown canvas page also reads the canvas after
  // Of the three notices only the canvas one names the scene page. Just the first entry is
  // checked, since another read may follow it.
  EXPECT_EQ(scene.documentFlags.front(), 0x400u);
  EXPECT_EQ(object.documentFlags, (std::vector<std::uint32_t>{0x20}));
  panel.UpdateControlStates(&host);
  // The waiting notices were used up when the panel showed, so a command-state pass right after it
  // adds nothing.
  EXPECT_EQ(fill.documentFlags.size(), 1u);

  // Hidden with its parent: the next command-state pass after the parent shows refreshes.
  ShowWindow(host.GetHandle(), SW_HIDE);
  clear();
  panel.UpdateAttributePagesWhenShown(&doc, active, nullptr, 0x08);
  EXPECT_TRUE(fill.documentFlags.empty());
  ShowWindow(host.GetHandle(), SW_SHOWNA);
  panel.UpdateControlStates(&host);
  EXPECT_EQ(fill.documentFlags, (std::vector<std::uint32_t>{0x08}));
  // The document was asked for twice in the whole test, once for each time waiting notices were
  // carried out, however many there were.
  EXPECT_EQ(asked, 2);
}

}  // namespace
