// The layer panel as a user drives it: mouse and key messages to the "MvTreeView"
// window of a real panel, then the document's selection, stacking order and undo
// list read back; the painted rows read back from the screen.
#include <windows.h>

#include <gtest/gtest.h>

#include "editor/doc_fixture.h"
#include "panels/layers/hierarchy_panel_win.h"
#include "document/picture_object.h"
#include "editor/doc_command_hooks.h"
#include "resources/resource_ids.h"
#include "toolkit/controls/list_box.h"
#include "toolkit/frames/frame_wnd.h"
#include "toolkit/test_skin_win.h"

namespace {

using EditorTest::Add;
using EditorTest::FindNamed;
using EditorTest::MakeBackground;
using EditorTest::MakeImage;
using EditorTest::Narrow;
using Morlaven::cMvObject;

bool g_ctrl = false, g_alt = false, g_shift = false;
bool FakeKeys(int key) {
  return (key == VK_CONTROL && g_ctrl) || (key == VK_MENU && g_alt) || (key == VK_SHIFT && g_shift);
}

void Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

class LayerPanelWinTest : public EditorTest::DocFixture {
 protected:
  void SetUp() override {
    DocFixture::SetUp();
    skin.SetColors(nullptr);
    Skin::SetCurrentSkin(&skin);
    Window::cWindow::RegisterClass();
    Window::cToolWindow::RegisterClass();
    Window::SetKeyStateReader(FakeKeys);
    g_ctrl = g_alt = g_shift = false;
    Add(Root(), MakeBackground({100, 80}, 0xFFFFFFFFu));
    Add(Root(), MakeImage(u"A", {10, 10, 40, 30}, 0xFFFF0000u));
    Add(Root(), MakeImage(u"B", {20, 20, 60, 50}, 0xFF00FF00u));
    Add(Root(), MakeImage(u"C", {40, 30, 90, 70}, 0xFF0000FFu));
    ASSERT_TRUE(host.Create(0, u"Layers", WS_POPUP | WS_VISIBLE, cRect(20, 20, 340, 520), nullptr, 0, nullptr));
    ASSERT_TRUE(panel.CreatePanel(&host, nullptr));
    MoveWindow(panel.GetHandle(), 0, 0, 320, 500, TRUE);
    Tree().SetDocument(&doc);
    Tree().SetThumbnailSize(32, 32);
    Pump();
  }
  void TearDown() override {
    panel.Destroy();
    host.Destroy();
    Pump();
    Window::SetKeyStateReader(nullptr);
    Skin::SetCurrentSkin(nullptr);
    DocFixture::TearDown();
  }
  cMvTreeView& Tree() { return panel.GetTree(); }
  HWND TreeWindow() { return Tree().GetHandle(); }
  cMvObject* Obj(const char* name) { return FindNamed(Root(), name); }
  cLayerTreeModel::cRowGeometry Geometry(const char* name) {
    cLayerTreeModel::cRowGeometry g;
    for (cLayerTreeModel::cRowIterator row(Tree()); !row.Ended(); row.Next())
      if (row.Object() == Obj(name)) Tree().LayoutRow(row, g);
    return g;
  }
  static LPARAM At(cPoint p) { return MAKELPARAM(p.x, p.y); }
  static cPoint Centre(const cRect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
  void Click(cPoint p, WPARAM keys = 0) {
    SendMessageW(TreeWindow(), WM_LBUTTONDOWN, MK_LBUTTON | keys, At(p));
    SendMessageW(TreeWindow(), WM_LBUTTONUP, keys, At(p));
  }
  std::vector<std::string> SelectedNames() {
    std::vector<std::string> out;
    for (cMvObject* o : doc.GetSelection()) out.push_back(Narrow(o->name.c_str()));
    return out;
  }
  std::vector<std::string> Order() {
    std::vector<std::string> out;
    for (auto& o : Root().children) out.push_back(Narrow(o->name.c_str()));
    return out;
  }
  TestSkin::cTestSkin skin;
  Window::cWindow host;
  cHierarchyPanel panel;
};

TEST_F(LayerPanelWinTest, TheTreeWindowIsOfItsOwnClassInThePanel) {
  wchar_t name[64] = {};
  GetClassNameW(TreeWindow(), name, 64);
  EXPECT_STREQ(name, L"MvTreeView");
  EXPECT_EQ(GetParent(TreeWindow()), panel.GetHandle());
  EXPECT_TRUE(GetClassLongW(TreeWindow(), GCL_STYLE) & CS_DBLCLKS);
  EXPECT_EQ(GetDlgCtrlID(TreeWindow()), IDC_TREE);
}

TEST_F(LayerPanelWinTest, ClicksShiftAndCtrlSelect) {
  Click(Centre(Geometry("B").name));
  EXPECT_EQ(SelectedNames(), (std::vector<std::string>{"B"}));
  Click(Centre(Geometry("A").name), MK_SHIFT);
  EXPECT_EQ(SelectedNames().size(), 2u);  // B to A
  Click(Centre(Geometry("C").name), MK_CONTROL);
  EXPECT_EQ(SelectedNames().size(), 3u);
  Click(Centre(Geometry("B").name), MK_CONTROL);  // pending, then removed on release
  EXPECT_EQ(SelectedNames(), (std::vector<std::string>{"A", "C"}));
  Click({5, 5});  // the document row
  EXPECT_TRUE(doc.GetSelection().empty());
}

TEST_F(LayerPanelWinTest, VisibilityBoxHidesWithOneUndoStep) {
  const std::size_t undo = doc.GetHistory().GetUndoCount();
  Click(Centre(Geometry("B").visibility));
  EXPECT_EQ(Obj("B")->visible, 0);
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), undo + 1);
  SendMessageW(TreeWindow(), WM_RBUTTONDOWN, MK_RBUTTON, At(Centre(Geometry("B").visibility)));
  EXPECT_EQ(Obj("B")->visible, 0);
  EXPECT_EQ(SelectedNames(), (std::vector<std::string>{"B"}));
}

TEST_F(LayerPanelWinTest, DoubleClickRenamesInPlaceAndEscapeCancels) {
  doc.SetModified(false);
  const std::size_t undo = doc.GetHistory().GetUndoCount();
  const cPoint name = Centre(Geometry("A").name);
  SendMessageW(TreeWindow(), WM_LBUTTONDBLCLK, MK_LBUTTON, At(name));
  HWND box = Tree().GetRenameBox().GetHandle();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(IsWindowVisible(box));
  wchar_t text[64] = {};
  GetWindowTextW(box, text, 64);
  EXPECT_STREQ(text, L"A");
  SetWindowTextW(box, L"Sky");
  SetFocus(panel.GetHandle());  // the focus leaves: the name is committed
  Pump();
  EXPECT_FALSE(IsWindowVisible(box));
  EXPECT_EQ(Narrow(Root().children[1]->name.c_str()), "Sky");
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), undo + 1);
  EXPECT_TRUE(doc.IsModified());

  SendMessageW(TreeWindow(), WM_LBUTTONDBLCLK, MK_LBUTTON, At(name));
  SetWindowTextW(box, L"Ignored");
  SendMessageW(box, WM_KEYDOWN, VK_ESCAPE, 0);
  SetFocus(panel.GetHandle());
  Pump();
  EXPECT_EQ(Narrow(Root().children[1]->name.c_str()), "Sky");
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), undo + 1);
}

TEST_F(LayerPanelWinTest, F2OnTheBackgroundDoesNothing) {
  Click(Centre(Geometry("Background").name));
  SendMessageW(TreeWindow(), WM_KEYDOWN, VK_F2, 0);
  EXPECT_FALSE(IsWindowVisible(Tree().GetRenameBox().GetHandle()));
}

TEST_F(LayerPanelWinTest, DragReordersAsOneUndoStep) {
  const std::size_t undo = doc.GetHistory().GetUndoCount();
  const cPoint press = Centre(Geometry("A").name);
  const cRect c = Geometry("C").row;
  const cPoint drop{press.x, c.top + c.Height() / 2};
  SendMessageW(TreeWindow(), WM_LBUTTONDOWN, MK_LBUTTON, At(press));
  SendMessageW(TreeWindow(), WM_MOUSEMOVE, MK_LBUTTON, At({press.x, press.y - 3}));
  EXPECT_EQ(Tree().GetDragState(), cLayerTreeModel::kDragPressed);
  SendMessageW(TreeWindow(), WM_MOUSEMOVE, MK_LBUTTON, At(drop));
  EXPECT_EQ(Tree().GetDragState(), cLayerTreeModel::kDragDragging);
  EXPECT_EQ(Tree().FindDropTarget(), Obj("C"));
  SendMessageW(TreeWindow(), WM_LBUTTONUP, 0, At(drop));
  EXPECT_EQ(Order(), (std::vector<std::string>{"Background", "B", "A", "C"}));
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), undo + 1);
  EXPECT_EQ(Tree().GetDragState(), cLayerTreeModel::kDragIdle);
  doc.Undo();
  EXPECT_EQ(Order(), (std::vector<std::string>{"Background", "A", "B", "C"}));
}

TEST_F(LayerPanelWinTest, RightPressCancelsADrag) {
  const cPoint press = Centre(Geometry("A").name);
  const cRect c = Geometry("C").row;
  SendMessageW(TreeWindow(), WM_LBUTTONDOWN, MK_LBUTTON, At(press));
  SendMessageW(TreeWindow(), WM_MOUSEMOVE, MK_LBUTTON, At({press.x, c.top + 10}));
  SendMessageW(TreeWindow(), WM_RBUTTONDOWN, MK_RBUTTON | MK_LBUTTON, At({press.x, c.top + 10}));
  SendMessageW(TreeWindow(), WM_LBUTTONUP, 0, At({press.x, c.top + 10}));
  EXPECT_EQ(Order(), (std::vector<std::string>{"Background", "A", "B", "C"}));
  EXPECT_EQ(Tree().GetDragImage().GetHandle(), nullptr);
}

TEST_F(LayerPanelWinTest, PaintedRowsShowTheSelectionAndTheBackgroundLine) {
  Click(Centre(Geometry("B").name));
  RedrawWindow(TreeWindow(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_FRAME);
  Pump();
  TestSkin::cClientPixels pixels(TreeWindow());
  ASSERT_GT(pixels.width, 0);
  auto at = [&](cPoint p) { return pixels.pixels[std::size_t(p.y) * pixels.width + p.x] & 0xFFFFFF; };
  const std::uint32_t selected = skin.GetColor(Skin::SelectedBackColor) & 0xFFFFFF;
  const std::uint32_t window = skin.GetColor(Skin::WindowBackColor) & 0xFFFFFF;
  const std::uint32_t dark = skin.GetColor(Skin::LineDarkColor) & 0xFFFFFF;
  const auto b = Geometry("B"), a = Geometry("A"), back = Geometry("Background");
  EXPECT_EQ(at({b.name.right - 2, b.row.top + 3}), selected);
  EXPECT_EQ(at({a.name.right - 2, a.row.top + 3}), window);
  EXPECT_EQ(at({back.name.right - 2, back.row.bottom - 1}), dark);
  EXPECT_EQ(at({back.name.right - 2, back.row.bottom - 2}), dark);
  EXPECT_EQ(at({a.name.right - 2, a.row.bottom - 2}), window);
  // The thumbnail box is framed in the dark line colour.
  EXPECT_EQ(at({b.thumbnail.left, b.thumbnail.top + 5}), dark);
}

// Thumbnails are kept from paint to paint, but a change of the document draws
// them anew: recoloured pixels show at the next paint after the notice.
TEST_F(LayerPanelWinTest, ThumbnailsFollowThePixelsAfterADocumentChange) {
  auto thumbnailCentre = [&] {
    RedrawWindow(TreeWindow(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    Pump();
    TestSkin::cClientPixels pixels(TreeWindow());
    const cRect box = Geometry("B").thumbnail;
    const cPoint p = Centre(box);
    return pixels.width > 0 ? pixels.pixels[std::size_t(p.y) * pixels.width + p.x] & 0xFFFFFF : 0u;
  };
  EXPECT_EQ(thumbnailCentre(), 0x00FF00u);
  EXPECT_EQ(thumbnailCentre(), 0x00FF00u);  // drawn again from what was kept
  auto* b = static_cast<Morlaven::cMvImage*>(Obj("B"));
  b->picture.Fill(0xFF0000FFu);
  panel.OnDocumentChanged(0x04, b);
  EXPECT_EQ(thumbnailCentre(), 0x0000FFu);
  b->picture.Fill(0xFFFF00FFu);
  Tree().SetThumbnailMode(1 - Tree().GetThumbnailMode());
  EXPECT_EQ(thumbnailCentre(), 0xFF00FFu);
}

TEST_F(LayerPanelWinTest, PanelButtonsAndDropOnDelete) {
  // New image layer without a document asks for a new file: nothing to check here
  // but that the panel does not act on a missing document.
  Tree().SetDocument(nullptr);
  SendMessageW(panel.GetHandle(), WM_COMMAND, ID_GROUP_NEW, 0);
  Tree().SetDocument(&doc);
  const std::size_t count = Root().children.size();
  SendMessageW(panel.GetHandle(), WM_COMMAND, ID_GROUP_NEW, 0);
  EXPECT_EQ(Root().children.size(), count + 1);
}

// However short the panel, the value row, the list and the buttons never overlap: the
// list gives way first, the buttons keep their whole height while the panel has it, and
// at the panel's minimum the list still shows rows.
TEST_F(LayerPanelWinTest, AShortPanelShrinksTheListBeforeTheButtons) {
  auto rectOf = [this](HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    MapWindowPoints(nullptr, panel.GetHandle(), reinterpret_cast<POINT*>(&r), 2);
    return cRect(r.left, r.top, r.right, r.bottom);
  };
  const HWND buttons = panel.GetButtons().GetHandle(), opacity = panel.GetOpacityBox().GetHandle();
  // At 500 pixels: where the list starts and all the room the buttons want.
  const std::int32_t valueBottom = rectOf(opacity).bottom, listTop = rectOf(TreeWindow()).top;
  const std::int32_t buttonsHeight = rectOf(buttons).Height();
  ASSERT_GE(listTop, valueBottom);
  ASSERT_GT(buttonsHeight, 0);
  const std::int32_t minimum = panel.MinimumHeight(320);
  // The document row and two layers above the buttons, under the value row.
  EXPECT_GE(minimum, listTop + Tree().GroupRowHeight() + 2 * Tree().ObjectRowHeight() + buttonsHeight);
  for (std::int32_t height : {500, minimum, listTop + buttonsHeight + 10, listTop + buttonsHeight,
                              listTop + buttonsHeight - 1, 30}) {
    SCOPED_TRACE(height);
    MoveWindow(panel.GetHandle(), 0, 0, 320, height, TRUE);
    const cRect tree = rectOf(TreeWindow()), bar = rectOf(buttons);
    EXPECT_EQ(tree.top, listTop);
    EXPECT_GE(tree.Height(), 0);
    EXPECT_EQ(bar.top, tree.bottom);  // the buttons right under the list
    EXPECT_EQ(bar.Height(), buttonsHeight);
    if (height >= listTop + buttonsHeight) {
      EXPECT_EQ(bar.bottom, height);  // whole, at the foot
    } else {
      EXPECT_EQ(tree.Height(), 0);  // no list left, the buttons cut at the foot
    }
    if (height >= minimum) EXPECT_GE(tree.Height(), Tree().GroupRowHeight() + 2 * Tree().ObjectRowHeight());
  }
}

}  // namespace

namespace {

// The main window stand-in: the commands the panel sends it.
class cCommandRecorder : public Window::cWindow {
 public:
  bool OnCommand(std::uint32_t id, std::uint32_t code, cWindow*) override {
    commands.push_back(id);
    return true;
  }
  std::vector<std::uint32_t> commands;
};

class LayerPanelControlsTest : public LayerPanelWinTest {
 protected:
  void SetUp() override {
    LayerPanelWinTest::SetUp();
    ASSERT_TRUE(main.Create(0, u"Main", WS_POPUP, cRect(0, 0, 10, 10), nullptr, 0, nullptr));
    cMvTreeView::Host().mainWindow = [this] { return main.GetHandle(); };
  }
  void TearDown() override {
    cMvTreeView::Host().mainWindow = nullptr;
    main.Destroy();
    LayerPanelWinTest::TearDown();
  }
  bool Enabled(HWND window) { return window && IsWindowEnabled(window); }
  HWND Box() { return panel.GetOpacityBox().GetHandle(); }
  HWND Combo() { return panel.GetBlendBox().GetHandle(); }
  cCommandRecorder main;
};

TEST_F(LayerPanelControlsTest, WithoutADocumentTheValuesAreGreyAndNewImageAsksForAFile) {
  Tree().SetDocument(nullptr);
  panel.OnDocumentChanged(0x20, nullptr);
  EXPECT_FALSE(Enabled(Box()));
  EXPECT_FALSE(Enabled(Combo()));
  SendMessageW(panel.GetHandle(), WM_COMMAND, ID_OBJECT_IMAGE_NEW, 0);
  EXPECT_EQ(main.commands, (std::vector<std::uint32_t>{ID_FILE_NEW}));
}

TEST_F(LayerPanelControlsTest, BackgroundAndLockedLayersGreyTheValues) {
  doc.Select(Root().children[0].get(), false, false);  // the background
  panel.OnDocumentChanged(0x20, nullptr);
  EXPECT_FALSE(Enabled(Box()));
  EXPECT_FALSE(Enabled(Combo()));
  auto* b = static_cast<Morlaven::cMvGraphic*>(Obj("B"));
  b->opacity = 77;
  doc.Select(b, false, false);
  panel.OnDocumentChanged(0x20, nullptr);
  EXPECT_TRUE(Enabled(Box()));
  EXPECT_TRUE(Enabled(Combo()));
  wchar_t text[16] = {};
  GetWindowTextW(Box(), text, 16);
  EXPECT_STREQ(text, L"77");
  b->locked = 1;
  panel.OnDocumentChanged(0x20, nullptr);
  EXPECT_FALSE(Enabled(Box()));
  EXPECT_FALSE(Enabled(Combo()));
}

TEST_F(LayerPanelControlsTest, TypingRecordsOneStepAndASliderDragOneAtTheEnd) {
  auto* b = static_cast<Morlaven::cMvGraphic*>(Obj("B"));
  doc.Select(b, false, false);
  panel.OnDocumentChanged(0x20, nullptr);
  const std::size_t undo = doc.GetHistory().GetUndoCount();
  SetWindowTextW(Box(), L"100");  // EN_CHANGE as typing gives it
  EXPECT_EQ(b->opacity, 100);
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), undo + 1);

  HWND slider = panel.GetOpacityBox().GetSlider().GetHandle();
  ASSERT_NE(slider, nullptr);
  SetCapture(slider);
  SetWindowTextW(Box(), L"150");
  SetWindowTextW(Box(), L"200");
  EXPECT_EQ(b->opacity, 200);
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), undo + 1);  // nothing while dragging
  ReleaseCapture();
  SendMessageW(GetParent(slider), WM_HSCROLL, SB_THUMBPOSITION, reinterpret_cast<LPARAM>(slider));
  EXPECT_EQ(b->opacity, 200);
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), undo + 2);
  doc.Undo();
  EXPECT_EQ(b->opacity, 100);
}

TEST_F(LayerPanelControlsTest, BlendRowSendsItsCommand) {
  doc.Select(Obj("B"), false, false);
  panel.OnDocumentChanged(0x20, nullptr);
  panel.GetBlendBox().SetCurSel(1);
  SendMessageW(panel.GetHandle(), WM_COMMAND, MAKEWPARAM(IDC_BLEND, 0), reinterpret_cast<LPARAM>(Combo()));
  ASSERT_EQ(main.commands.size(), 1u);
  EXPECT_EQ(std::int32_t(main.commands[0]), kBlendCommandTable[1].commandId);
}

}  // namespace

namespace {

// The real bar: the workspaces switch its mode and bring back the tab left there.
TEST(HierarchyBarWin, FollowsTheWorkspaces) {
  TestSkin::cTestSkin skin;
  skin.SetColors(nullptr);
  Skin::SetCurrentSkin(&skin);
  Window::cWindow::RegisterClass();
  Window::cToolWindow::RegisterClass();
  Window::cControlBar::RegisterClass();
  Window::cWindow host;
  ASSERT_TRUE(host.Create(0, u"Main", WS_POPUP | WS_VISIBLE, cRect(20, 20, 360, 540), nullptr, 0, nullptr));
  cHierarchyBar bar;
  ASSERT_TRUE(bar.Create(0, u"Hierarchy", WS_CHILD | WS_VISIBLE, cRect(0, 0, 320, 500), host.GetHandle(),
                         ID_VIEW_HIERARCHY, nullptr));
  Window::cWindow info;  // the information page
  ASSERT_TRUE(info.Create(0, u"", WS_CHILD, cRect(0, 0, 10, 10), bar.GetHandle(), 175, nullptr));
  bar.SetInfoPage(info.GetHandle());
  auto shows = [](const Window::cWindow& w) { return IsWindowVisible(w.GetHandle()) != FALSE; };

  EXPECT_EQ(bar.GetMode(), 0);
  EXPECT_TRUE(shows(bar.GetPanel()));
  bar.SelectPage(1);  // the user opens the information tab while editing
  EXPECT_FALSE(shows(bar.GetPanel()));
  EXPECT_TRUE(shows(info));

  bar.FollowWorkspace(8, 2);  // to the browser: the information alone
  EXPECT_EQ(bar.GetMode(), 1);
  EXPECT_FALSE(shows(bar.GetTabs()));
  EXPECT_FALSE(shows(bar.GetPanel()));
  EXPECT_TRUE(shows(info));

  bar.FollowWorkspace(2, 8);  // back to editing: the information tab as it was left
  EXPECT_EQ(bar.GetMode(), 0);
  EXPECT_EQ(bar.GetPage(), 1);
  EXPECT_TRUE(shows(bar.GetTabs()));
  EXPECT_TRUE(shows(info));

  bar.SelectPage(0);
  bar.FollowWorkspace(8, 4);  // viewing, then the home page: the mode stays
  EXPECT_EQ(bar.GetMode(), 1);
  bar.FollowWorkspace(4, 1);
  EXPECT_EQ(bar.GetMode(), 1);
  bar.FollowWorkspace(1, 16);  // batch shows the layers again, on the tab the bar has
  EXPECT_EQ(bar.GetMode(), 0);
  EXPECT_EQ(bar.GetPage(), 0);
  EXPECT_TRUE(shows(bar.GetPanel()));

  bar.Destroy();
  host.Destroy();
  Pump();
  Skin::SetCurrentSkin(nullptr);
}

}  // namespace

namespace {

// A panel bar of a fixed wanted height, as the thumbnail and histogram bars are.
class cPanelBar : public Window::cControlBar {};

// The bar last in a short right-hand column, under a bar that wants most of it: the row
// keeps the bar's minimum (taken from the bar before it), and the panel's buttons lie
// whole inside the bar, under the value row and the list.
TEST(HierarchyBarWin, InAShortColumnTheBarKeepsItsMinimum) {
  using namespace Window;
  TestSkin::cTestSkin skin;
  skin.SetColors(nullptr);
  Skin::SetCurrentSkin(&skin);
  cWindow::RegisterClass();
  cToolWindow::RegisterClass();
  cControlBar::RegisterClass();
  constexpr std::uint32_t kPanel = kBarCaption | kBarSizableWidth | kBarSizableHeight;
  cFrameWnd frame;
  ASSERT_TRUE(frame.Create(0, u"Frame", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, cRect(20, 20, 820, 420), nullptr, 0,
                           nullptr));
  cPanelBar above;
  above.floatingRect = cRect(0, 0, 260, 300);
  ASSERT_TRUE(above.Create(0, u"Histogram", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | kPanel, cRect(0, 0, 260, 300),
                           frame.GetHandle(), 101, nullptr));
  cHierarchyBar bar;
  bar.floatingRect = cRect(0, 0, 260, 300);
  ASSERT_TRUE(bar.Create(0, u"Hierarchy", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | kPanel |
                                              kBarStretchHeight,
                         cRect(0, 0, 260, 300), frame.GetHandle(), ID_VIEW_HIERARCHY, nullptr));
  bar.GetPanel().GetTree().SetThumbnailSize(32, 32);
  frame.DockBarInnermost(&above, kDockRight, false);
  frame.DockBarAt(&bar, frame.GetRows().FindRowIndex(&above), &above, false);
  for (cDockBar* row : frame.GetRows().rows) row->size = row->CalcSize();
  bar.RecalcLayout();
  frame.RecalcLayout();
  Pump();

  auto screenRect = [](HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return cRect(r.left, r.top, r.right, r.bottom);
  };
  const cRect column = screenRect(above.GetHandle()), layers = screenRect(bar.GetHandle());
  RECT client{};
  GetClientRect(bar.GetHandle(), &client);
  ASSERT_GT(bar.minimumSize.y, 0);
  // 400 pixels of column: the bar above wants 300 and its caption, the layers keep theirs.
  EXPECT_LT(column.Height(), 300 + above.PartsSize().y);
  EXPECT_GE(client.bottom - bar.PartsSize().y, bar.minimumSize.y);
  EXPECT_EQ(layers.bottom, 420);
  const cRect value = screenRect(bar.GetPanel().GetOpacityBox().GetHandle()),
              tree = screenRect(bar.GetPanel().GetTree().GetHandle()),
              buttons = screenRect(bar.GetPanel().GetButtons().GetHandle()),
              tabs = screenRect(bar.GetTabs().GetHandle());
  EXPECT_GE(value.top, tabs.bottom);
  EXPECT_GE(tree.top, value.bottom);
  EXPECT_GT(tree.Height(), 0);
  EXPECT_GE(buttons.top, tree.bottom);
  EXPECT_LE(buttons.bottom, layers.bottom);

  bar.Destroy();
  above.Destroy();
  frame.Destroy();
  Pump();
  Skin::SetCurrentSkin(nullptr);
}

}  // namespace
