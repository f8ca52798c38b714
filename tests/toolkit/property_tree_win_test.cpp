// Property rows, panels and the property tree over real windows: panels made from
// in-memory templates inside a tree panel, child rectangles read back from the system,
// headers driven by clicks.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <map>
#include <string>
#include <memory>
#include <vector>

#include "test_skin_win.h"
#include "toolkit/controls/list_box.h"
#include "toolkit/core/dialog.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/frames/frame_wnd.h"
#include "toolkit/frames/property_tree.h"

using namespace Window;

namespace {

int g_focusCalls = 0;
void CountFocus() { ++g_focusCalls; }

cRect RectIn(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&r), 2);
  return {r.left, r.top, r.right, r.bottom};
}

class cCheckPanel : public cPropertyPanel {
 public:
  void OnHeaderCheck(bool checked) override {
    ++calls;
    last = checked;
  }
  int calls = 0;
  bool last = false;
};

class PropertyTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    skin.SetColors(nullptr);
    Skin::SetCurrentSkin(&skin);
    cWindow::RegisterClass();
    cButton::RegisterClass();
    cPropertyTree::RegisterClass();
    cPropertyTreePanel::RegisterClass();
    SetLargeRowsMode(false);
    g_focusCalls = 0;
    SetPropertyFocusHook(CountFocus);
    ASSERT_TRUE(host.CreateFromTemplate(0, u"Host", WS_POPUP | WS_VISIBLE, cRect(20, 20, 420, 520), nullptr, -1));
    ASSERT_TRUE(treePanel.Create(0, u"", WS_CHILD | WS_VISIBLE, cRect(0, 0, 300, 400), host.GetHandle(), 52430,
                                 nullptr));
    h = PropertyLineHeight(&treePanel.tree);
  }
  void TearDown() override {
    host.Destroy();
    TestSkin::PumpMessages();
    SetPropertyFocusHook(nullptr);
    SetLargeRowsMode(false);
    Skin::SetCurrentSkin(nullptr);
  }
  TestSkin::cTestSkin skin;
  cDialog host;
  cPropertyTreePanel treePanel;
  std::int32_t h = 16;
};

}  // namespace

TEST_F(PropertyTreeTest, PanelHeightFollowsItsVisibleRows) {
  cPropertyPanel panel;
  ASSERT_TRUE(panel.Create(0, &treePanel.tree, WS_CHILD | WS_VISIBLE, kPanelShown));
  EXPECT_EQ(RectIn(panel.GetHandle()).Height(), 16);
  // Narrowed by the tree's inset on both sides.
  RECT treeClient{};
  GetClientRect(treePanel.tree.GetHandle(), &treeClient);
  EXPECT_EQ(RectIn(panel.GetHandle()).Width(), treeClient.right - 8);

  cTextProperty text;
  cNumberProperty number;
  cBoolProperty check;
  ASSERT_TRUE(text.Create(-1, 52431, 0, &panel));
  ASSERT_TRUE(number.Create(0, 52432, 0, kNumberSpin, &panel));
  ASSERT_TRUE(check.Create(0, 52433, 0, &panel));
  ASSERT_EQ(panel.root.children.size(), 3u);
  EXPECT_EQ(text.label.GetHandle(), nullptr);
  EXPECT_EQ(number.label.GetHandle(), nullptr) << "label id 0 makes no label";
  EXPECT_EQ(text.labelId, -1);
  EXPECT_EQ(number.labelId, 0);
  panel.RecalcLayout();
  const std::int32_t a = h * 3 / 2, b = h * 3 / 2, c = h + 4;
  EXPECT_EQ(RectIn(panel.GetHandle()).Height(), a + 4 + b + 4 + c + 4);
  // Label id -1: the edit box over the whole width; label id 0: columns 2-3 only.
  RECT client{};
  GetClientRect(panel.GetHandle(), &client);
  EXPECT_EQ(RectIn(text.edit.GetHandle()).left, 0);
  EXPECT_EQ(RectIn(text.edit.GetHandle()).right, client.right);
  const cRowGrid grid = ComputeRowGrid({0, 0, client.right, 10});
  EXPECT_EQ(RectIn(number.box.GetHandle()).left, grid.column2.left);
  EXPECT_EQ(RectIn(number.box.GetHandle()).top, a + 4);
  const std::int32_t checkTop = RectIn(check.check.GetHandle()).top;

  // Hiding the text row closes its gap.
  text.Show(false);
  EXPECT_FALSE(text.IsVisible() && text.label.GetHandle());
  // A row without a label window reports visible through its label rule; hide it from the list instead.
  panel.root.RemoveChild(&text);
  panel.RecalcLayout();
  EXPECT_EQ(RectIn(panel.GetHandle()).Height(), b + 4 + c + 4);
  EXPECT_EQ(RectIn(check.check.GetHandle()).top, checkTop - (a + 4));
  EXPECT_EQ(RectIn(number.box.GetHandle()).top, 0);
}

TEST_F(PropertyTreeTest, LabelledRowHidesAndLargeRowsGrow) {
  cPropertyPanel panel;
  ASSERT_TRUE(panel.Create(0, &treePanel.tree, WS_CHILD | WS_VISIBLE, kPanelShown));
  cNumberProperty first, second;
  cAngleProperty angle;
  ASSERT_TRUE(first.Create(52440, 52441, 0, kNumberSpin, &panel));
  ASSERT_TRUE(angle.Create(52442, 52443, 52444, &panel));
  ASSERT_TRUE(second.Create(52445, 52446, 0x2, kNumberSlider, &panel));
  panel.RecalcLayout();
  EXPECT_EQ(first.rowHeight, h * 3 / 2);
  EXPECT_EQ(angle.GetRowHeight(), 2 * h + 4);
  const std::int32_t secondTop = RectIn(second.box.GetHandle()).top;
  // Hiding the angle row hides its dial too and moves the row below up by its height plus 4.
  angle.Show(false);
  EXPECT_FALSE(angle.IsVisible());
  EXPECT_FALSE(IsWindowVisible(angle.view.GetHandle()));
  panel.RecalcLayout();
  EXPECT_EQ(RectIn(second.box.GetHandle()).top, secondTop - (2 * h + 4 + 4));
  // Large rows: 3/2, and twice that with a slider window.
  SetLargeRowsMode(true);
  EXPECT_EQ(first.GetRowHeight(), first.rowHeight * 3 / 2);
  ASSERT_NE(second.box.GetSlider().GetHandle(), nullptr);
  EXPECT_EQ(second.GetRowHeight(), first.rowHeight * 3 / 2 * 2);
  SetLargeRowsMode(false);
}

TEST_F(PropertyTreeTest, ThreeButtonsShareTheirColumns) {
  cPropertyPanel panel;
  ASSERT_TRUE(panel.Create(0, &host, WS_CHILD | WS_VISIBLE, 0));
  panel.MoveTo({0, 0, 100, 40});
  cButtonsProperty buttons;
  const std::int32_t ids[3] = {52450, 52451, 52452};
  ASSERT_TRUE(buttons.Create(0, ids, 3, BS_PUSHBUTTON, &panel));
  panel.RecalcLayout();
  ASSERT_EQ(buttons.buttons.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(RectIn(buttons.buttons[i]->GetHandle()).Width(), 19) << i;
  EXPECT_EQ(RectIn(buttons.buttons[1]->GetHandle()).left - RectIn(buttons.buttons[0]->GetHandle()).right, 4);
}

TEST_F(PropertyTreeTest, EnterAndEscapeHandTheFocusOnAndKeepThePanel) {
  cPropertyPanel panel;
  ASSERT_TRUE(panel.Create(0, &treePanel.tree, WS_CHILD | WS_VISIBLE, kPanelShown));
  SendMessageW(panel.GetHandle(), WM_COMMAND, IDOK, 0);
  SendMessageW(panel.GetHandle(), WM_COMMAND, IDCANCEL, 0);
  EXPECT_EQ(g_focusCalls, 2);
  EXPECT_TRUE(IsWindow(panel.GetHandle()));
  SendMessageW(treePanel.tree.GetHandle(), WM_COMMAND, IDCANCEL, 0);
  EXPECT_EQ(g_focusCalls, 3);
}

TEST_F(PropertyTreeTest, SectionsCollapseCheckAndNeverOverlap) {
  cCheckPanel one, two, three;
  ASSERT_TRUE(one.Create(0, &treePanel.tree, WS_CHILD | WS_VISIBLE, kPanelShown | kPanelHasCheck));
  ASSERT_TRUE(two.Create(0, &treePanel.tree, WS_CHILD | WS_VISIBLE, kPanelShown));
  ASSERT_TRUE(three.Create(0, &treePanel.tree, WS_CHILD | WS_VISIBLE, 0));  // not shown
  cPropertyTree& tree = treePanel.tree;
  tree.UpdateScrollArea();
  tree.RecalcLayout();
  const cSectionTreeMetrics& m = tree.metrics;
  const std::int32_t hh = m.headerHeight;
  EXPECT_EQ(tree.GetContentSize().y, 2 * m.marginY + 2 * (hh + 16 + 2 * m.insetY) + 2 * m.spacingY);
  EXPECT_FALSE(IsWindowVisible(three.GetHandle()));
  const cRect r1 = RectIn(one.GetHandle()), r2 = RectIn(two.GetHandle());
  EXPECT_EQ(r1.top, m.marginY + hh + m.insetY);
  EXPECT_EQ(r2.top, r1.bottom + m.insetY + m.spacingY + hh + m.insetY);

  // The check box calls the panel's hook with the new state.
  const cSectionGeometry g1 = tree.GetPanelRect(&one);
  const cPoint checkCentre{(g1.checkBox.left + g1.checkBox.right) / 2, (g1.checkBox.top + g1.checkBox.bottom) / 2};
  EXPECT_EQ(tree.HitTest(checkCentre).code, kSectionHitCheck);
  SendMessageW(tree.GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(checkCentre.x, checkCentre.y));
  EXPECT_EQ(one.calls, 1);
  EXPECT_TRUE(one.last);
  EXPECT_TRUE(one.state & kPanelChecked);

  // The expand box collapses the first section: the second moves up, still below the header.
  const cPoint expand{(g1.expandBox.left + g1.expandBox.right) / 2, (g1.expandBox.top + g1.expandBox.bottom) / 2};
  EXPECT_EQ(tree.HitTest(expand).code, kSectionHitExpand);
  SendMessageW(tree.GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(expand.x, expand.y));
  EXPECT_FALSE(one.state & kPanelExpanded);
  EXPECT_FALSE(IsWindowVisible(one.GetHandle()));
  const cSectionGeometry c1 = tree.GetPanelRect(&one), c2 = tree.GetPanelRect(&two);
  EXPECT_LE(c1.header.bottom, c2.header.top);
  EXPECT_EQ(RectIn(two.GetHandle()).top, m.marginY + hh + m.spacingY + hh + m.insetY);
  // Double click on the caption expands it again.
  const cPoint caption{c1.caption.left + 5, (c1.caption.top + c1.caption.bottom) / 2};
  EXPECT_EQ(tree.HitTest(caption).code, kSectionHitCaption);
  SendMessageW(tree.GetHandle(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(caption.x, caption.y));
  EXPECT_TRUE(one.state & kPanelExpanded);
  EXPECT_TRUE(IsWindowVisible(one.GetHandle()));
  EXPECT_EQ(RectIn(two.GetHandle()).top, r2.top);
  // Clicks in the empty area below do nothing.
  SendMessageW(tree.GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 390));
  EXPECT_FALSE(tree.IsPanning());
  // A section without a header has no hit areas.
  two.state &= ~kPanelHasHeader;
  const cSectionGeometry g2 = tree.GetPanelRect(&two);
  EXPECT_EQ(tree.HitTest({g2.caption.left + 5, g2.header.top + 2}).code, kSectionHitNothing);
}

// A tool switch turns its panel's redraw off, shows and hides sections and holds the
// tree's layout: a section hidden there loses its own visible style although no window
// under the frozen one is "visible", one shown gets it, and the layouts asked for while
// held run once at the release, placing the sections as an unheld layout does.
TEST_F(PropertyTreeTest, SectionsChangedUnderAFrozenParentAreLaidOutAtTheRelease) {
  cCheckPanel one, two;
  ASSERT_TRUE(one.Create(0, &treePanel.tree, WS_CHILD | WS_VISIBLE, kPanelShown));
  ASSERT_TRUE(two.Create(0, &treePanel.tree, WS_CHILD | WS_VISIBLE, kPanelShown));
  cPropertyTree& tree = treePanel.tree;
  tree.UpdateScrollArea();
  tree.RecalcLayout();
  const cSectionTreeMetrics& m = tree.metrics;
  const std::int32_t hh = m.headerHeight;
  const std::int32_t first = m.marginY + hh + m.insetY;
  const std::int32_t second = first + 16 + m.insetY + m.spacingY + hh + m.insetY;
  ASSERT_EQ(RectIn(two.GetHandle()).top, second);
  auto styled = [](const cWindow& w) { return (GetWindowLongW(w.GetHandle(), GWL_STYLE) & WS_VISIBLE) != 0; };

  SendMessageW(treePanel.GetHandle(), WM_SETREDRAW, FALSE, 0);
  tree.HoldLayout();
  EXPECT_TRUE(one.ChangeShown(false));
  EXPECT_FALSE(styled(one));
  tree.RecalcLayout();
  tree.UpdateScrollArea();
  EXPECT_EQ(RectIn(two.GetHandle()).top, second);  // held
  tree.ReleaseLayout();
  SendMessageW(treePanel.GetHandle(), WM_SETREDRAW, TRUE, 0);
  EXPECT_FALSE(styled(one));
  EXPECT_TRUE(IsWindowVisible(two.GetHandle()));
  EXPECT_EQ(RectIn(two.GetHandle()).top, first);

  // Back again, under nested holds: only the outer release lays out.
  SendMessageW(treePanel.GetHandle(), WM_SETREDRAW, FALSE, 0);
  tree.HoldLayout();
  tree.HoldLayout();
  EXPECT_TRUE(one.ChangeShown(true));
  EXPECT_TRUE(styled(one));
  tree.RecalcLayout();
  tree.ReleaseLayout();
  EXPECT_EQ(RectIn(two.GetHandle()).top, first);
  tree.ReleaseLayout();
  SendMessageW(treePanel.GetHandle(), WM_SETREDRAW, TRUE, 0);
  EXPECT_TRUE(IsWindowVisible(one.GetHandle()));
  EXPECT_EQ(RectIn(one.GetHandle()).top, first);
  EXPECT_EQ(RectIn(two.GetHandle()).top, second);
}

TEST_F(PropertyTreeTest, ChangeShownAndOwnedRows) {
  auto panel = std::make_unique<cPropertyPanel>();
  ASSERT_TRUE(panel->Create(0, &treePanel.tree, WS_CHILD | WS_VISIBLE, kPanelShown));
  EXPECT_FALSE(panel->ChangeShown(true));
  EXPECT_TRUE(panel->ChangeShown(false));
  EXPECT_FALSE(IsWindowVisible(panel->GetHandle()));
  EXPECT_TRUE(panel->ChangeShown(true));
  EXPECT_TRUE(IsWindowVisible(panel->GetHandle()));
  // A row deleted at run time leaves the panel's list and takes its windows.
  auto row = std::make_unique<cTextProperty>();
  ASSERT_TRUE(row->Create(52460, 52461, 0, panel.get()));
  const HWND edit = row->edit.GetHandle(), label = row->label.GetHandle();
  ASSERT_NE(label, nullptr);
  row.reset();
  EXPECT_TRUE(panel->root.children.empty());
  EXPECT_FALSE(IsWindow(edit));
  EXPECT_FALSE(IsWindow(label));
  panel->RecalcLayout();
  EXPECT_EQ(RectIn(panel->GetHandle()).Height(), 16);
  // Destroying the panel window empties its list; its rows' windows went with it.
  cNumberProperty number;
  ASSERT_TRUE(number.Create(0, 52462, 0, kNumberSpin, panel.get()));
  const HWND box = number.box.GetHandle();
  panel->Destroy();
  EXPECT_TRUE(panel->root.children.empty());
  EXPECT_FALSE(IsWindow(box));
  EXPECT_EQ(number.box.GetHandle(), nullptr);
  // Made again in a new window (a filter dialog opened a second time), the same row
  // joins the new list and sizes the panel.
  ASSERT_TRUE(panel->Create(0, &treePanel.tree, WS_CHILD | WS_VISIBLE, kPanelShown));
  ASSERT_TRUE(number.Create(0, 52462, 0, kNumberSpin, panel.get()));
  ASSERT_EQ(panel->root.children.size(), 1u);
  panel->RecalcLayout();
  EXPECT_EQ(RectIn(panel->GetHandle()).Height(), h * 3 / 2 + 4);
}

TEST_F(PropertyTreeTest, OtherRowKindsTakeTheirColumns) {
  cPropertyPanel panel;
  ASSERT_TRUE(panel.Create(0, &treePanel.tree, WS_CHILD | WS_VISIBLE, kPanelShown));
  cLabel2Property two;
  cComboProperty combo;
  cNumberComboProperty size;
  cNumbersProperty numbers;
  cPoint2Property point;
  cNumberUnitProperty unit;
  ASSERT_TRUE(two.Create(52470, 52471, &panel));
  ASSERT_TRUE(combo.Create(52472, 52473, CBS_DROPDOWNLIST, &panel));
  ASSERT_TRUE(size.Create(&panel));
  ASSERT_TRUE(numbers.Create({52474, 52475}, &panel));
  ASSERT_TRUE(point.Create(52476, 52477, 52478, &panel));
  ASSERT_TRUE(unit.Create(52479, 52480, &panel));
  EXPECT_EQ(panel.root.children.size(), 6u);
  panel.RecalcLayout();
  RECT client{};
  GetClientRect(panel.GetHandle(), &client);
  const cRowGrid g = ComputeRowGrid({0, 0, client.right, 10});
  EXPECT_EQ(RectIn(two.first.GetHandle()).left, g.column2.left);
  EXPECT_EQ(RectIn(two.second.GetHandle()).left, g.column3.left);
  EXPECT_EQ(RectIn(combo.combo.GetHandle()).left, g.columns23.left);
  // The combo's list opens as a window of its own: the box stays out of the next row.
  EXPECT_LE(RectIn(combo.combo.GetHandle()).bottom, RectIn(size.combo.GetHandle()).top);
  EXPECT_EQ(RectIn(size.combo.GetHandle()).left, g.column2.left);
  ASSERT_EQ(numbers.boxes.size(), 2u);
  EXPECT_EQ(RectIn(numbers.boxes[0]->GetHandle()).left, NumbersBoxRect({0, 0, client.right, 10}, 2, 0).left);
  EXPECT_EQ(RectIn(point.y.GetHandle()).left, g.column3.left);
  EXPECT_EQ(RectIn(unit.unit.GetHandle()).left, g.column3.left);
  // Rows stack in creation order, each 4 below the one before.
  EXPECT_EQ(RectIn(point.x.GetHandle()).top, panel.root.GetChildTop(&point));
  // Hiding the number-combo row hides the combo's slider window too.
  const HWND slider = size.combo.GetSlider().GetHandle();
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ(RectIn(slider).left, g.column3.left);
  EXPECT_TRUE(IsWindowVisible(slider));
  size.Show(false);
  EXPECT_FALSE(IsWindowVisible(slider));
  EXPECT_FALSE(size.IsVisible());
}

TEST_F(PropertyTreeTest, TreePanelPlacesTreeAndBars) {
  const int cx = GetSystemMetrics(SM_CXVSCROLL);
  EXPECT_EQ(RectIn(treePanel.tree.GetHandle()), (cRect{0, 0, 300 - cx, 400}));
  EXPECT_EQ(RectIn(treePanel.vertical.GetHandle()), (cRect{300 - cx, 0, 300, 400}));
  EXPECT_TRUE(IsWindowVisible(treePanel.vertical.GetHandle()));
  EXPECT_FALSE(IsWindowVisible(treePanel.horizontal.GetHandle()));
  EXPECT_EQ(treePanel.tree.metrics.insetX, 4);
  // Headers and the vertical inset come from the skin's header metric, 5/4 of the line
  // height; the expand box from the line height itself.
  const std::int32_t metric = h * 5 / 4;
  ASSERT_EQ(skin.FontHeightLarge, metric);
  EXPECT_EQ(treePanel.tree.metrics.headerHeight, metric * 3 / 2);
  EXPECT_EQ(treePanel.tree.metrics.insetY, metric / 2);
  cPropertyPanel panel;
  ASSERT_TRUE(panel.Create(0, &treePanel.tree, WS_CHILD | WS_VISIBLE, kPanelShown | kPanelHasCheck));
  const cSectionGeometry g = treePanel.tree.GetPanelRect(&panel);
  EXPECT_EQ(g.expandBox.Width(), 2 * (h / 2 - 2));
  EXPECT_EQ(g.checkBox.left, g.section.left + h + 1);
  EXPECT_EQ(g.header.Height(), metric * 3 / 2);
  // Narrower than the bar: the tree stays at the left edge with no width.
  treePanel.MoveTo({0, 0, cx / 2, 400});
  const cRect narrow = RectIn(treePanel.tree.GetHandle());
  EXPECT_EQ(narrow.left, 0);
  EXPECT_EQ(narrow.Width(), 0);
}

TEST_F(PropertyTreeTest, ConstructingAPanelLeavesTheLargeRowsFlag) {
  SetLargeRowsMode(true);
  { cPropertyPanel panel; }
  EXPECT_TRUE(GetLargeRowsMode());
  // In large-rows mode a panel without rows takes the root row's 3/2.
  cPropertyPanel panel;
  ASSERT_TRUE(panel.Create(0, &treePanel.tree, WS_CHILD | WS_VISIBLE, kPanelShown));
  EXPECT_EQ(RectIn(panel.GetHandle()).Height(), 24);
  EXPECT_TRUE(GetLargeRowsMode());
  SetLargeRowsMode(false);
}

TEST_F(PropertyTreeTest, EnterAndEscapeKeysInARowReachTheHookThroughTheTree) {
  cPropertyPanel panel;
  ASSERT_TRUE(panel.Create(0, &treePanel.tree, WS_CHILD | WS_VISIBLE, kPanelShown));
  cTextProperty text;
  ASSERT_TRUE(text.Create(52490, 52491, 0, &panel));
  panel.RecalcLayout();
  ::SetFocus(text.edit.GetHandle());
  for (const WPARAM key : {WPARAM(VK_RETURN), WPARAM(VK_ESCAPE)}) {
    MSG message{text.edit.GetHandle(), WM_KEYDOWN, key, 0, 0, {}};
    EXPECT_TRUE(treePanel.PreTranslateMessage(&message)) << key;
  }
  EXPECT_EQ(g_focusCalls, 2);
  EXPECT_TRUE(IsWindow(panel.GetHandle()));
  EXPECT_TRUE(IsWindowVisible(panel.GetHandle()));
}

namespace {

// A child that notes each message offered to it before translation.
class cOffered : public cWindow {
 public:
  cOffered(std::string name, std::vector<std::string>* offers) : name(std::move(name)), offers(offers) {}
  bool PreTranslateMessage(tagMSG*) override {
    offers->push_back(name);
    return takes;
  }
  std::string name;
  std::vector<std::string>* offers;
  bool takes = false;
};

}  // namespace

// The tree offers a message to its visible children with objects in Z order, past a child
// of the system's, until one takes it; children made, raised or hidden later are offered
// as the system orders them then.
TEST_F(PropertyTreeTest, TheTreeOffersAMessageToItsVisibleChildrenInOrder) {
  std::vector<std::string> offers;
  cOffered a("a", &offers), b("b", &offers), c("c", &offers), d("d", &offers);
  const HWND tree = treePanel.tree.GetHandle();
  auto make = [&](cOffered& w, DWORD visible) {
    ASSERT_TRUE(w.Create(0, u"", WS_CHILD | visible, cRect(0, 0, 10, 10), tree, 0, nullptr));
  };
  make(a, WS_VISIBLE);
  ASSERT_TRUE(CreateWindowExW(0, L"BUTTON", L"x", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, tree, nullptr,
                              GetModuleHandleW(nullptr), nullptr));
  make(b, 0);
  make(c, WS_VISIBLE);
  MSG message{host.GetHandle(), WM_USER + 5, 0, 0, 0, {}};
  auto offered = [&](bool taken) {
    offers.clear();
    EXPECT_EQ(treePanel.tree.PreTranslateMessage(&message), taken);
    return offers;
  };
  EXPECT_EQ(offered(false), (std::vector<std::string>{"a", "c"}));
  c.takes = true;
  EXPECT_EQ(offered(true), (std::vector<std::string>{"a", "c"}));
  SetWindowPos(c.GetHandle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(offered(true), (std::vector<std::string>{"c"}));
  c.takes = false;
  ShowWindow(b.GetHandle(), SW_SHOW);
  make(d, WS_VISIBLE);
  EXPECT_EQ(offered(false), (std::vector<std::string>{"c", "a", "b", "d"}));
  ShowWindow(a.GetHandle(), SW_HIDE);
  DestroyWindow(b.GetHandle());
  EXPECT_EQ(offered(false), (std::vector<std::string>{"c", "d"}));
}

TEST_F(PropertyTreeTest, RowOnAPlainWindowGetsItsControlsButNoPlace) {
  RECT client{};
  GetClientRect(host.GetHandle(), &client);
  cTextProperty text;
  ASSERT_TRUE(text.Create(52492, 52493, 0, &host));
  EXPECT_EQ(text.parent, nullptr);
  ASSERT_NE(text.label.GetHandle(), nullptr);
  // At creation the label takes column 1 from the row's top, the row's height high.
  const cRowGrid g = ComputeRowGrid({0, 0, client.right, h * 3 / 2});
  EXPECT_EQ(RectIn(text.label.GetHandle()), g.column1);
  EXPECT_EQ(RectIn(text.edit.GetHandle()), g.columns23);
  EXPECT_EQ(GetDlgCtrlID(text.label.GetHandle()), 52492);
}

namespace {

// Counts the WM_DESTROY of every window of the thread.
std::map<HWND, int>* g_destroyed = nullptr;
LRESULT CALLBACK CountDestroys(int code, WPARAM wParam, LPARAM lParam) {
  const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
  if (code == HC_ACTION && g_destroyed && message->message == WM_DESTROY) ++(*g_destroyed)[message->hwnd];
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

class cRowsPanel : public cPropertyPanel {
 public:
  bool MakeRows() {
    const std::int32_t ids[2] = {52497, 52498};
    return number.Create(52494, 52495, 0x2, kNumberSpin | kNumberSlider, this) &&
           angle.Create(52496, 52499, 52500, this) && buttons.Create(52501, ids, 2, BS_PUSHBUTTON, this);
  }
  std::vector<HWND> Windows() {
    std::vector<HWND> out{number.label.GetHandle(), number.box.GetHandle(), number.box.GetSpin().GetHandle(),
                          number.box.GetSlider().GetHandle(), angle.label.GetHandle(), angle.box.GetHandle(),
                          angle.view.GetHandle()};
    for (cButton* b : buttons.buttons) out.push_back(b->GetHandle());
    return out;
  }
  cNumberProperty number;
  cAngleProperty angle;
  cButtonsProperty buttons;
};

}  // namespace

TEST_F(PropertyTreeTest, RowWindowsGoOnceWithTheirPanelOrTree) {
  std::map<HWND, int> destroyed;
  g_destroyed = &destroyed;
  HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, CountDestroys, nullptr, GetCurrentThreadId());
  ASSERT_NE(hook, nullptr);

  // A panel object deleted while its window lives: its rows take their windows along,
  // and the tree lays out what is left.
  auto first = std::make_unique<cRowsPanel>();
  auto second = std::make_unique<cRowsPanel>();
  ASSERT_TRUE(first->Create(0, &treePanel.tree, WS_CHILD | WS_VISIBLE, kPanelShown));
  ASSERT_TRUE(second->Create(0, &treePanel.tree, WS_CHILD | WS_VISIBLE, kPanelShown));
  ASSERT_TRUE(first->MakeRows());
  ASSERT_TRUE(second->MakeRows());
  first->RecalcLayout();
  second->RecalcLayout();
  treePanel.tree.UpdateScrollArea();
  treePanel.tree.RecalcLayout();
  const std::vector<HWND> firstWindows = first->Windows();
  const HWND firstPanel = first->GetHandle();
  first.reset();
  for (HWND w : firstWindows) {
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(IsWindow(w));
    EXPECT_EQ(destroyed[w], 1);
  }
  EXPECT_FALSE(IsWindow(firstPanel));
  treePanel.tree.UpdateScrollArea();
  treePanel.tree.RecalcLayout();
  const cSectionTreeMetrics& m = treePanel.tree.metrics;
  EXPECT_EQ(RectIn(second->GetHandle()).top, m.marginY + m.headerHeight + m.insetY);

  // Rows deleted at run time take their windows at once and leave the panel's list.
  {
    auto number = std::make_unique<cNumberProperty>();
    auto angle = std::make_unique<cAngleProperty>();
    auto buttons = std::make_unique<cButtonsProperty>();
    const std::int32_t ids[3] = {52502, 52503, 52504};
    ASSERT_TRUE(number->Create(52505, 52506, 0x2, kNumberSpin | kNumberSlider, second.get()));
    ASSERT_TRUE(angle->Create(52507, 52508, 52509, second.get()));
    ASSERT_TRUE(buttons->Create(52510, ids, 3, BS_PUSHBUTTON, second.get()));
    std::vector<HWND> windows{number->label.GetHandle(), number->box.GetHandle(), number->box.GetSpin().GetHandle(),
                              number->box.GetSlider().GetHandle(), angle->label.GetHandle(), angle->box.GetHandle(),
                              angle->view.GetHandle(), buttons->label.GetHandle()};
    for (cButton* b : buttons->buttons) windows.push_back(b->GetHandle());
    const std::size_t rows = second->root.children.size();
    number.reset();
    angle.reset();
    buttons.reset();
    EXPECT_EQ(second->root.children.size(), rows - 3);
    for (HWND w : windows) {
      ASSERT_NE(w, nullptr);
      EXPECT_FALSE(IsWindow(w));
      EXPECT_EQ(destroyed[w], 1);
    }
    second->RecalcLayout();
  }

  // The whole tree destroyed first: every row window goes once, and the panel object
  // dies afterwards without touching them again.
  const std::vector<HWND> secondWindows = second->Windows();
  host.Destroy();
  TestSkin::PumpMessages();
  EXPECT_TRUE(second->root.children.empty());
  second.reset();
  for (HWND w : secondWindows) {
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(IsWindow(w));
    EXPECT_EQ(destroyed[w], 1);
  }
  UnhookWindowsHookEx(hook);
  g_destroyed = nullptr;
}

namespace {

// Moves and resizes of the watched windows, as the system reports them.
std::map<HWND, int> g_moves;
LRESULT CALLBACK CountMoves(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION) {
    const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (sent->message == WM_WINDOWPOSCHANGED && g_moves.count(sent->hwnd)) {
      const auto* pos = reinterpret_cast<const WINDOWPOS*>(sent->lParam);
      if ((pos->flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE)) ++g_moves[sent->hwnd];
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The rule for a number row's box: the narrow second column (the spin button after it),
// widened by what the box lacks there to show its text and its range's ends, at most the
// slider column less a line. Measured with the box put at the narrow place itself.
cRect ExpectedBoxPlace(cNumberProperty& row, const cRect& rect, std::int32_t lineHeight,
                       const std::vector<std::u16string>& texts) {
  const cRowGrid g = ComputeRowGrid(rect);
  cRect place = NarrowForSpin(g.column2, GetSystemMetrics(SM_CXVSCROLL));
  const HWND box = row.box.GetHandle();
  MoveWindow(box, place.left, place.top, place.Width(), place.Height(), FALSE);
  RECT room{};
  SendMessageW(box, EM_GETRECT, 0, LPARAM(&room));
  HDC dc = GetDC(box);
  HGDIOBJ old = SelectObject(dc, HGDIOBJ(SendMessageW(box, WM_GETFONT, 0, 0)));
  LONG widest = 0;
  for (const std::u16string& text : texts) {
    SIZE size{};
    GetTextExtentPoint32W(dc, reinterpret_cast<const wchar_t*>(text.c_str()), int(text.size()), &size);
    widest = std::max(widest, size.cx);
  }
  SelectObject(dc, old);
  ReleaseDC(box, dc);
  const LONG more = std::min<LONG>(widest - (room.right - room.left), std::max(0, g.column3.Width() - lineHeight));
  if (more > 0) place.right += more;
  return place;
}

}  // namespace

// A number row's box that lacks width at the narrow column is widened into the slider's;
// each layout places it once, and a layout at the same place moves nothing (placed narrow
// and widened again, the box and its spin button moved twice on every layout).
TEST_F(PropertyTreeTest, NumberRowPlacesItsBoxOnceWidenedAsItsTextNeeds) {
  cPropertyPanel panel;
  ASSERT_TRUE(panel.Create(0, &treePanel.tree, WS_CHILD | WS_VISIBLE, kPanelShown));
  struct cCase {
    const char* name;
    std::int32_t width;       // the row's
    bool ranged;              // a range of -999999..999999, else none (the text alone)
    std::int32_t value, widerValue;
  };
  const cCase cases[] = {
      {"fits, no range", 300, false, 5, 7},
      {"range lacks width", 160, true, 0, 1},
      {"text grows past the room", 200, false, 5, 1234567890},
  };
  HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, CountMoves, nullptr, GetCurrentThreadId());
  ASSERT_TRUE(hook);
  for (const cCase& c : cases) {
    SCOPED_TRACE(c.name);
    cNumberProperty row;
    ASSERT_TRUE(row.Create(0, 52470, 0, kNumberSpin | kNumberSlider, &panel));
    if (c.ranged) row.box.SetRange(-999999, 999999);
    row.box.SetValue(c.value, false);
    auto texts = [&] {
      std::vector<std::u16string> out;
      wchar_t shown[64] = {};
      GetWindowTextW(row.box.GetHandle(), shown, 64);
      out.push_back(reinterpret_cast<const char16_t*>(shown));
      if (c.ranged) out.insert(out.end(), {u"-999999", u"999999"});
      return out;
    };
    const std::int32_t rowHeight = row.GetRowHeight();
    for (const std::int32_t width : {c.width, c.width - 24}) {
      const cRect rect{0, 0, width, rowHeight};
      const cRect expected = ExpectedBoxPlace(row, rect, h, texts());
      g_moves = {{row.box.GetHandle(), 0}, {row.box.GetSpin().GetHandle(), 0}};
      row.Layout(rect);
      EXPECT_EQ(RectIn(row.box.GetHandle()), expected) << "width " << width;
      EXPECT_LE(g_moves[row.box.GetHandle()], 1) << "width " << width;
      g_moves = {{row.box.GetHandle(), 0}, {row.box.GetSpin().GetHandle(), 0}};
      row.Layout(rect);
      EXPECT_EQ(RectIn(row.box.GetHandle()), expected);
      EXPECT_EQ(g_moves[row.box.GetHandle()], 0) << "laid out again at width " << width;
      EXPECT_EQ(g_moves[row.box.GetSpin().GetHandle()], 0) << "laid out again at width " << width;
    }
    // A new text is measured again.
    row.box.SetValue(c.widerValue, false);
    const cRect rect{0, 0, c.width, rowHeight};
    const cRect expected = ExpectedBoxPlace(row, rect, h, texts());
    row.Layout(rect);
    EXPECT_EQ(RectIn(row.box.GetHandle()), expected);
  }
  UnhookWindowsHookEx(hook);
  g_moves.clear();
}

namespace {

// Messages sent to one window (the tree's vertical bar), as the system delivers them.
HWND g_counted = nullptr;
int g_countedMessages = 0;
LRESULT CALLBACK CountMessages(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION && reinterpret_cast<const CWPSTRUCT*>(lParam)->hwnd == g_counted) ++g_countedMessages;
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

SCROLLINFO BarInfo(HWND bar) {
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  SendMessageW(bar, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&info));
  return info;
}

}  // namespace

// A tool switch holds the tree, resizes it, shows and hides sections and sets its scroll
// area more than once. A second pass over the same sizes tells the bar nothing; anything
// changed in between (a section hidden, made or taken away, the tree resized) still
// reaches the bar, and the release places the sections there are then. The bar's range
// by the rule: the content's height when it exceeds the tree's, the page the tree's height.
TEST_F(PropertyTreeTest, AHeldTreeSetsItsBarsForWhatChangedWhileHeld) {
  const cSectionTreeMetrics& m = treePanel.tree.metrics;
  const std::int32_t hh = m.headerHeight;
  const std::int32_t section = hh + 16 + 2 * m.insetY;  // a section of an empty panel
  auto content = [&](int sections) { return 2 * m.marginY + sections * section + (sections - 1) * m.spacingY; };
  auto topOf = [&](int index) { return m.marginY + index * (section + m.spacingY) + hh + m.insetY; };
  const std::int32_t low = content(2) - 10;  // below two sections' height: the bar is needed
  const struct {
    const char* name;
    int change;  // 0 none, 1 a section hidden, 2 the tree resized, 3 a section made, 4 one destroyed
    int sections;
    std::int32_t height;
  } cases[] = {
      {"same sizes", 0, 3, low},
      {"a section hidden", 1, 2, low},
      {"the tree resized", 2, 3, low + 7},
      {"a section made", 3, 4, low},
      {"a section destroyed", 4, 2, low},
  };
  const HWND panelWindow = treePanel.GetHandle();
  const RECT panelRect = [&] {
    RECT r{};
    GetClientRect(panelWindow, &r);
    return r;
  }();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    cCheckPanel one, two, three, four;
    ASSERT_TRUE(one.Create(0, &treePanel.tree, WS_CHILD | WS_VISIBLE, kPanelShown));
    ASSERT_TRUE(two.Create(0, &treePanel.tree, WS_CHILD | WS_VISIBLE, kPanelShown));
    ASSERT_TRUE(three.Create(0, &treePanel.tree, WS_CHILD | WS_VISIBLE, kPanelShown));
    cPropertyTree& tree = treePanel.tree;
    MoveWindow(panelWindow, 0, 0, panelRect.right, low, FALSE);
    tree.UpdateScrollArea();
    tree.RecalcLayout();
    ASSERT_EQ(std::int32_t(BarInfo(treePanel.vertical.GetHandle()).nMax), content(3));

    tree.HoldLayout();
    tree.UpdateScrollArea();
    std::vector<cCheckPanel*> laid{&one, &two, &three};
    switch (c.change) {
      case 1:
        EXPECT_TRUE(two.ChangeShown(false));
        laid = {&one, &three};
        break;
      case 2:
        MoveWindow(panelWindow, 0, 0, panelRect.right, c.height, FALSE);
        break;
      case 3:
        ASSERT_TRUE(four.Create(0, &treePanel.tree, WS_CHILD | WS_VISIBLE, kPanelShown));
        laid.push_back(&four);
        break;
      case 4:
        two.Destroy();
        laid = {&one, &three};
        break;
      default:
        break;
    }
    g_counted = treePanel.vertical.GetHandle();
    g_countedMessages = 0;
    HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, CountMessages, nullptr, GetCurrentThreadId());
    ASSERT_TRUE(hook);
    tree.UpdateScrollArea();
    UnhookWindowsHookEx(hook);
    if (c.change == 0) EXPECT_EQ(g_countedMessages, 0) << "the bar asked and told again for the same sizes";
    tree.RecalcLayout();
    tree.ReleaseLayout();

    const SCROLLINFO bar = BarInfo(treePanel.vertical.GetHandle());
    EXPECT_EQ(std::int32_t(bar.nMax), content(c.sections));
    EXPECT_EQ(std::int32_t(bar.nPage), c.height);
    EXPECT_EQ(bar.nPos, 0);
    for (std::size_t i = 0; i < laid.size(); ++i) {
      EXPECT_TRUE(IsWindowVisible(laid[i]->GetHandle())) << "section " << i;
      EXPECT_EQ(RectIn(laid[i]->GetHandle()).top, topOf(int(i))) << "section " << i;
    }
    for (cCheckPanel* p : {&one, &two, &three, &four})
      if (p->GetHandle()) p->Destroy();
    tree.UpdateScrollArea();
  }
}

// The tree's children are read once (under Wine a call to the system for each) and kept
// while none is made or goes: layouts, scroll area passes, paints and clicks after the
// first read nothing again. A child made without its parent's notice (a style that asks
// for none) joins at an end of the list and is found there; the scroll bar's range then
// counts it by the rule (a plain child adds its height and the insets above and below it,
// and one spacing joins it to the section before it).
TEST_F(PropertyTreeTest, ATreeReadsItsChildrenOnceTillOneIsMadeOrGoes) {
  const cSectionTreeMetrics& m = treePanel.tree.metrics;
  const std::int32_t hh = m.headerHeight;
  const std::int32_t section = hh + 16 + 2 * m.insetY;  // a section of an empty panel
  auto content = [&](int sections, std::int32_t plain) {
    std::int32_t height = 2 * m.marginY + sections * section + (sections - 1) * m.spacingY;
    if (plain > 0) height += m.spacingY + plain + 2 * m.insetY;
    return height;
  };
  auto topOf = [&](int index) { return m.marginY + index * (section + m.spacingY) + hh + m.insetY; };
  const std::int32_t plainHeight = 30;
  const struct {
    const char* name;
    int change;  // 0 none, 1 a section made, 2 one destroyed, 3 a plain child made without notice
    int sections;
    std::int32_t plain;
    bool reads;
  } cases[] = {
      {"nothing changed", 0, 2, 0, false},
      {"a section made", 1, 3, 0, true},
      {"a section destroyed", 2, 1, 0, true},
      {"a child made without notice", 3, 2, plainHeight, true},
  };
  const HWND panelWindow = treePanel.GetHandle();
  MoveWindow(panelWindow, 0, 0, 300, 50, FALSE);  // lower than one section: the bar is needed
  cPropertyTree& tree = treePanel.tree;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    cCheckPanel one, two, three;
    ASSERT_TRUE(one.Create(0, &tree, WS_CHILD | WS_VISIBLE, kPanelShown));
    ASSERT_TRUE(two.Create(0, &tree, WS_CHILD | WS_VISIBLE, kPanelShown));
    tree.UpdateScrollArea();
    tree.RecalcLayout();
    UpdateWindow(tree.GetHandle());
    const std::int32_t before = tree.childWalks;
    HWND plain = nullptr;
    std::vector<cCheckPanel*> laid{&one, &two};
    switch (c.change) {
      case 1:
        ASSERT_TRUE(three.Create(0, &tree, WS_CHILD | WS_VISIBLE, kPanelShown));
        laid.push_back(&three);
        break;
      case 2:
        two.Destroy();
        laid = {&one};
        break;
      case 3:
        plain = CreateWindowExW(WS_EX_NOPARENTNOTIFY, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 50, plainHeight,
                                tree.GetHandle(), nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_TRUE(plain);
        break;
      default:
        break;
    }
    // A second round: the scroll area, the layout, a paint and a click on the first header.
    tree.UpdateScrollArea();
    tree.RecalcLayout();
    RedrawWindow(tree.GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const cSectionGeometry g = tree.GetPanelRect(&one);
    EXPECT_EQ(tree.HitTest({g.caption.left + 1, g.caption.top + 1}).panel, &one);
    if (c.reads)
      EXPECT_EQ(tree.childWalks - before, 1) << "the children read again once";
    else
      EXPECT_EQ(tree.childWalks - before, 0) << "the children read again though none was made or went";

    const SCROLLINFO bar = BarInfo(treePanel.vertical.GetHandle());
    EXPECT_EQ(std::int32_t(bar.nMax), content(c.sections, c.plain));
    for (std::size_t i = 0; i < laid.size(); ++i) EXPECT_EQ(RectIn(laid[i]->GetHandle()).top, topOf(int(i))) << i;
    if (plain) DestroyWindow(plain);
    for (cCheckPanel* p : {&one, &two, &three})
      if (p->GetHandle()) p->Destroy();
  }
}

// A hidden bar of the tree panel keeps its place while the panel is resized (a move is a
// round of messages under Wine for a bar nobody sees) and takes the panel's band when it
// is shown, however it is shown; one placed by another meanwhile keeps that place. The
// shown bar follows at once. The bands by the rule: the vertical bar the right edge, the
// horizontal the bottom, each the system's bar thickness.
TEST_F(PropertyTreeTest, AHiddenBarIsPlacedWhenShown) {
  const int cx = GetSystemMetrics(SM_CXVSCROLL), cy = GetSystemMetrics(SM_CYHSCROLL);
  const HWND panelWindow = treePanel.GetHandle();
  const HWND horizontal = treePanel.horizontal.GetHandle();
  const HWND vertical = treePanel.vertical.GetHandle();
  const struct {
    const char* name;
    int show;  // 0 ShowWindow, 1 SetWindowPos with SWP_SHOWWINDOW, 2 moved by another, then shown
  } cases[] = {{"shown", 0}, {"shown by a window position", 1}, {"placed by another", 2}};
  std::int32_t width = 300, height = 400;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ShowWindow(horizontal, SW_HIDE);
    const cRect kept = RectIn(horizontal);
    width -= 20;
    height -= 30;
    g_moves = {{horizontal, 0}};
    HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, CountMoves, nullptr, GetCurrentThreadId());
    ASSERT_TRUE(hook);
    MoveWindow(panelWindow, 0, 0, width, height, FALSE);
    UnhookWindowsHookEx(hook);
    EXPECT_EQ(g_moves[horizontal], 0) << "the hidden bar was moved";
    EXPECT_EQ(RectIn(horizontal), kept);
    EXPECT_EQ(RectIn(vertical), (cRect{width - cx, 0, width, height}));
    cRect want{0, height - cy, width, height};
    switch (c.show) {
      case 0:
        ShowWindow(horizontal, SW_SHOWNA);
        break;
      case 1:
        SetWindowPos(horizontal, nullptr, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        break;
      default:
        want = {5, 6, 105, 6 + cy};
        MoveWindow(horizontal, want.left, want.top, want.Width(), want.Height(), FALSE);
        ShowWindow(horizontal, SW_SHOWNA);
        break;
    }
    EXPECT_TRUE(IsWindowVisible(horizontal));
    EXPECT_EQ(RectIn(horizontal), want);
    // Shown, it follows the panel at once.
    MoveWindow(panelWindow, 0, 0, width, height - 10, FALSE);
    EXPECT_EQ(RectIn(horizontal), (cRect{0, height - 10 - cy, width, height - 10}));
  }
}
