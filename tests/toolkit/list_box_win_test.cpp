#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/text_table.h"
#include "raster/canvas.h"
#include "test_skin_win.h"
#include "toolkit/controls/list_box.h"
#include "toolkit/core/ui_text.h"
#include "support/child_bars_win.h"

using Window::cListBox;
using Window::cWindow;

namespace {

// List slots in plain colours: background, selected and hot cells, check boxes.
class cListTestSkin : public TestSkin::cTestSkin {
 public:
  static constexpr Painter::Color kBack = 0xFF102030;
  static constexpr Painter::Color kSelected = 0xFF3060F0;
  static constexpr Painter::Color kHot = 0xFF40A040;
  static constexpr Painter::Color kChecked = 0xFFF0F000;
  static constexpr Painter::Color kUnchecked = 0xFF800080;

  void DrawListBackground(GDI::cDC& dc, const cRect& rect, std::uint32_t, std::int32_t, bool) override {
    dc.FillSolidRect(rect, kBack);
  }
  void DrawListItem(Painter::cCanvas& canvas, const cRect& rect, bool selected, bool) override {
    cRect r = rect;
    canvas.FillRect(r, selected ? kSelected : kHot);
  }
  void DrawCheckBox(Painter::cCanvas& canvas, cRect& rect, std::int32_t, bool checked) override {
    cRect r = rect;
    canvas.FillRect(r, checked ? kChecked : kUnchecked);
  }
  void DrawListRubberBand(GDI::cDC&, const cRect& rect) override { bands.push_back(rect); }
  void DrawListInsertMark(GDI::cDC&, const cRect& rect, bool afterLast, std::int32_t, bool) override {
    marks.push_back(rect);
    marksAfterLast.push_back(afterLast);
  }
  std::vector<cRect> bands, marks;
  std::vector<bool> marksAfterLast;
};

// The parent records every notification from the list.
struct cRecord {
  std::uint32_t code;
  std::int64_t index;
  std::uint8_t activate;
  std::int32_t value;
};
class cRecordingParent : public cWindow {
 public:
  bool OnNotify(tagNMHDR* header, Window::LResult* result) override {
    if (header->hwndFrom != listWindow) return false;
    const auto* n = reinterpret_cast<cListBox::cNotify*>(header);
    records.push_back({n->code, n->index, n->activate, n->value});
    *result = n->code == cListBox::kNotifyNeedPicture ? reinterpret_cast<Window::LResult>(picture) : 0;
    return true;
  }
  std::vector<std::uint32_t> Codes() const {
    std::vector<std::uint32_t> out;
    for (const cRecord& r : records) out.push_back(r.code);
    return out;
  }
  HWND listWindow = nullptr;
  std::vector<cRecord> records;
  Painter::cPicture* picture = nullptr;
};

// A header of fixed columns in a plain window, standing in for the column header.
class cTestHeader : public Window::cListHeader {
 public:
  struct Column {
    std::int32_t width, alignment, arrow;
  };
  cWindow* GetWindow() override { return &window; }
  bool CreateWindowIn(cWindow* list, const cRect& rect) override {
    return window.CreateControl(0, u"", WS_CHILD | WS_VISIBLE, rect, list, 77, false);
  }
  std::int32_t GetColumnCount() const override { return std::int32_t(columns.size()); }
  cRect GetColumnRect(std::int32_t c) const override {
    std::int32_t left = 0;
    for (std::int32_t i = 0; i < c; ++i) left += columns[std::size_t(i)].width;
    return cRect(left, 0, left + columns[std::size_t(c)].width, 20);
  }
  std::int32_t GetColumnAlignment(std::int32_t c) const override { return columns[std::size_t(c)].alignment; }
  std::int32_t GetSortArrow(std::int32_t c) const override { return columns[std::size_t(c)].arrow; }
  void SetSortArrow(std::int32_t c, std::int32_t arrow) override { columns[std::size_t(c)].arrow = arrow; }
  void SetSortColumn(std::int64_t c) override { sortColumn = c; }
  std::int32_t GetClickedColumn() const override { return clicked; }
  std::int32_t GetTotalWidth() const override {
    std::int32_t total = 0;
    for (const Column& c : columns) total += c.width;
    return total;
  }
  void SetOffset(std::int32_t offset) override { this->offset = offset; }

  cWindow window;
  std::vector<Column> columns{{100, 0, 0}, {60, 0, 0}, {60, 2, 0}};
  std::int64_t sortColumn = -1;
  std::int32_t clicked = 0;
  std::int32_t offset = 0;
};
cTestHeader* g_lastHeader = nullptr;
Window::cListHeader* MakeTestHeader() { return g_lastHeader = new cTestHeader; }

bool g_keys[256] = {};
bool TestKeyDown(int key) { return key >= 0 && key < 256 && g_keys[key]; }

class ListBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cWindow::RegisterClass();
    cListBox::RegisterClass();
    Window::SetKeyStateReader(TestKeyDown);
    Window::SetListHeaderFactory(MakeTestHeader);
    for (bool& k : g_keys) k = false;
    skin.SetColors(nullptr);
    skin.FontHeight = 16;  // L
    ASSERT_TRUE(parent.Create(0, u"", WS_POPUP | WS_VISIBLE, cRect(20, 20, 420, 320), nullptr, 0, nullptr));
  }
  void TearDown() override {
    list.Destroy();
    parent.Destroy();
    TestSkin::PumpMessages();
    Window::SetKeyStateReader(nullptr);
    Window::SetListHeaderFactory(nullptr);
  }
  // A 300 x 200 list of the style with the items.
  void Make(std::uint32_t style, int count, cRect rect = cRect(0, 0, 300, 200)) {
    ASSERT_TRUE(list.Create(0, u"", WS_CHILD | WS_VISIBLE | style, rect, parent.GetHandle(), 5, nullptr));
    parent.listWindow = list.GetHandle();
    for (int i = 0; i < count; ++i) list.AddItem(reinterpret_cast<const char16_t*>(std::to_wstring(i).c_str()));
    list.RecalcContentSize();
  }
  // A thumbnail grid of 40 x 40 cells, 30 x 30 areas: 7 columns across 300 pixels.
  void MakeGrid(std::uint32_t style, int count) {
    Make(style, 0);
    list.SetItemLayout(cPoint{20, 20}, cPoint{30, 30}, cPoint{40, 40});
    for (int i = 0; i < count; ++i) list.AddItem(reinterpret_cast<const char16_t*>(std::to_wstring(i).c_str()));
    list.RecalcContentSize();
  }
  // The client point in the middle of an item's image area.
  POINT Centre(std::int64_t index) {
    cListBox::cItemRects rects;
    EXPECT_TRUE(list.GetItemRect(index, rects));
    const cPoint position = list.GetScrollPosition();
    RECT view = {};
    GetClientRect(list.GetHandle(), &view);
    const int top = list.HeaderVisible() ? 20 : 0;
    return POINT{(rects.imageArea.left + rects.imageArea.right) / 2 - position.x,
                 (rects.imageArea.top + rects.imageArea.bottom) / 2 - position.y + top};
  }
  void Mouse(UINT message, POINT p, WPARAM keys = 0) {
    SendMessageW(list.GetHandle(), message, keys, MAKELPARAM(p.x, p.y));
  }
  void Click(std::int64_t index, WPARAM keys = 0) {
    Mouse(WM_LBUTTONDOWN, Centre(index), keys | MK_LBUTTON);
    Mouse(WM_LBUTTONUP, Centre(index), keys);
  }
  void Key(UINT key, bool ctrl = false, bool shift = false) {
    g_keys[VK_CONTROL] = ctrl;
    g_keys[VK_SHIFT] = shift;
    SendMessageW(list.GetHandle(), WM_KEYDOWN, key, 0);
    g_keys[VK_CONTROL] = g_keys[VK_SHIFT] = false;
  }
  std::vector<std::int64_t> Selected() {
    std::vector<std::int64_t> out;
    for (std::int64_t i = list.GetFirstSelected(); i >= 0; i = list.GetNextSelected(i)) out.push_back(i);
    return out;
  }
  std::u16string Text(std::int64_t i) { return std::u16string(list.GetItemText(i).View()); }

  cListTestSkin skin;
  TestSkin::cSkinScope scope{&skin};
  cRecordingParent parent;
  cListBox list;
};

using Indices = std::vector<std::int64_t>;

}  // namespace

TEST_F(ListBoxTest, ClassAndCreation) {
  Make(0, 3);
  wchar_t name[32] = {};
  GetClassNameW(list.GetHandle(), name, 32);
  EXPECT_EQ(std::wstring(name), L"MvList");
  EXPECT_TRUE(GetClassLongW(list.GetHandle(), GCL_STYLE) & CS_DBLCLKS);
  EXPECT_EQ(list.GetCurrentIndex(), -1);
  EXPECT_EQ(list.GetCellSize(), (cPoint{16, 16}));  // {16, L} after attach
  EXPECT_EQ(SendMessageW(list.GetHandle(), WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS | DLGC_WANTCHARS);
  // The rename box is made at the first rename, not with the list.
  EXPECT_EQ(list.GetRenameBox().GetHandle(), nullptr);
}

TEST_F(ListBoxTest, ItemRectanglesPerViewAndPaintedCells) {
  MakeGrid(0, 10);
  // Thumbnail grid: 300 / 40 = 7 columns; item 8 is row 1, column 1.
  cListBox::cItemRects r;
  ASSERT_TRUE(list.GetItemRect(8, r));
  EXPECT_EQ(r.cell, cRect(40, 40, 80, 80));
  EXPECT_EQ(r.imageArea, cRect(45, 45, 75, 75));
  EXPECT_EQ(r.image, cRect(50, 50, 70, 70));
  EXPECT_FALSE(list.GetItemRect(10, r));
  EXPECT_EQ(list.GetColumnCount(Window::kListThumbnails), 7);
  // 10 items in 7 columns: 3 cells wide, 2 rows high.
  EXPECT_EQ(list.GetScrollExtent(), cRect(0, 0, 120, 80));

  // The selected item's cell is painted in the selection colour, others not.
  list.SelectItem(8, false, false);
  RedrawWindow(list.GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  TestSkin::cClientPixels pixels(list.GetHandle());
  EXPECT_EQ(pixels.At(41, 41), cListTestSkin::kSelected & 0xFFFFFF);
  EXPECT_EQ(pixels.At(79, 79), cListTestSkin::kSelected & 0xFFFFFF);
  EXPECT_EQ(pixels.At(80, 60), cListTestSkin::kBack & 0xFFFFFF);
  EXPECT_EQ(pixels.At(60, 39), cListTestSkin::kBack & 0xFFFFFF);

  // List view before SetItemLayout: a configured cell of 0 gives one column.
  list.Destroy();
  Make(Window::kListList, 4);
  list.SetItemLayout(cPoint{16, 16}, cPoint{0, 0}, cPoint{0, 0});
  EXPECT_EQ(list.GetColumnCount(Window::kListList), 1);
  ASSERT_TRUE(list.GetItemRect(3, r));
  EXPECT_EQ(r.cell, cRect(0, 60, 0, 80));  // rows of L + 4

  // Report view without a header: rows of L + 4, areas of L + 2, text after the image.
  list.Destroy();
  Make(Window::kListReport | cListBox::kCheckBoxes, 4);
  ASSERT_TRUE(list.GetItemRect(2, r));
  EXPECT_EQ(r.cell, cRect(0, 40, 300, 60));
  EXPECT_EQ(r.imageArea, cRect(1, 41, 300, 59));
  EXPECT_EQ(r.image, cRect(1, 50, 1, 50));  // no report image size yet
  EXPECT_EQ(r.text, cRect(3, 41, 300, 58));
  EXPECT_EQ(r.check, cRect(1, 50, 17, 66));
  list.GetItem(2)->state |= cListBox::kChecked;
  RedrawWindow(list.GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  TestSkin::cClientPixels report(list.GetHandle());
  EXPECT_EQ(report.At(5, 55), cListTestSkin::kChecked & 0xFFFFFF);
  EXPECT_EQ(report.At(5, 35), cListTestSkin::kUnchecked & 0xFFFFFF);
}

TEST_F(ListBoxTest, ReportHeaderSeamPlacesTheHeaderAndSizesTheRows) {
  Make(Window::kListReport | cListBox::kShowHeader | cListBox::kSortOnHeaderClick, 30);
  ASSERT_NE(g_lastHeader, nullptr);
  EXPECT_TRUE(list.HeaderVisible());
  RECT header = {};
  GetWindowRect(g_lastHeader->window.GetHandle(), &header);
  EXPECT_EQ(header.bottom - header.top, 20);  // L + 4
  cListBox::cItemRects r;
  ASSERT_TRUE(list.GetItemRect(1, r));
  EXPECT_EQ(r.cell, cRect(0, 20, 220, 40));  // as wide as the columns
  EXPECT_EQ(list.GetScrollExtent(), cRect(0, 0, 220, 600));
  // A resized column (header code 1) resizes the content; the header scrolls with the rows.
  g_lastHeader->columns[0].width = 400;
  SendMessageW(list.GetHandle(), WM_COMMAND, MAKEWPARAM(77, 1), reinterpret_cast<LPARAM>(g_lastHeader->window.GetHandle()));
  // The rows' 600 end on a whole row under the view less the new horizontal bar: the
  // last scroll position leaves no row cut under the header.
  const cRect extent = list.GetScrollExtent();
  EXPECT_EQ(extent.Width(), 520);
  EXPECT_GE(extent.Height(), 600);
  EXPECT_LT(extent.Height(), 620);
  EXPECT_EQ((extent.Height() - list.GetViewRect().Height()) % 20, 0) << extent.Height();
  list.OnHScroll(SB_THUMBPOSITION, 100, nullptr);
  EXPECT_EQ(list.GetScrollPosition().x, 100);
  EXPECT_EQ(g_lastHeader->offset, 100);
  // Leaving report view hides the header and gives the rows the whole client.
  list.SetViewStyle(Window::kListList);
  EXPECT_FALSE(list.HeaderVisible());
  list.SetViewStyle(Window::kListReport);
  EXPECT_TRUE(list.HeaderVisible());
  // Left while the list is hidden (a panel not on show), the header stays hidden when the list shows.
  ShowWindow(list.GetHandle(), SW_HIDE);
  list.SetViewStyle(Window::kListList);
  ShowWindow(list.GetHandle(), SW_SHOWNA);
  EXPECT_FALSE(list.HeaderVisible());
}

TEST_F(ListBoxTest, ClicksSelectToggleAndExtend) {
  MakeGrid(0, 20);
  Click(3);
  EXPECT_EQ(Selected(), (Indices{3}));
  EXPECT_EQ(list.GetCurrentIndex(), 3);
  Click(5, MK_CONTROL);
  EXPECT_EQ(Selected(), (Indices{3, 5}));
  Click(3, MK_CONTROL);  // Ctrl on a selected item toggles it off on release
  EXPECT_EQ(Selected(), (Indices{5}));
  Click(8, MK_SHIFT);  // from the current item 3, which is not selected: exactly the range
  EXPECT_EQ(Selected(), (Indices{3, 4, 5, 6, 7, 8}));
  Click(10, MK_SHIFT);  // previous current 8 is selected: the range is added
  EXPECT_EQ(Selected(), (Indices{3, 4, 5, 6, 7, 8, 9, 10}));
  Click(12);
  Click(6, MK_SHIFT | MK_CONTROL);  // previous 12 selected: added
  EXPECT_EQ(Selected(), (Indices{6, 7, 8, 9, 10, 11, 12}));
  list.SelectRange(3, 9, false);
  list.SetCurrentItem(2);  // an unselected previous item
  Click(6, MK_SHIFT | MK_CONTROL);  // Ctrl: the range less the clicked item is deselected
  EXPECT_EQ(Selected(), (Indices{6, 7, 8, 9}));
}

TEST_F(ListBoxTest, PressOnASelectedItemWaitsForTheRelease) {
  MakeGrid(cListBox::kItemDrag, 20);
  list.SelectRange(2, 6, false);
  list.SetCurrentItem(6);
  parent.records.clear();
  // A press keeps the selection; a release without a drag selects the item alone.
  Mouse(WM_LBUTTONDOWN, Centre(4), MK_LBUTTON);
  EXPECT_EQ(Selected(), (Indices{2, 3, 4, 5, 6}));
  Mouse(WM_LBUTTONUP, Centre(4));
  EXPECT_EQ(Selected(), (Indices{4}));
  EXPECT_EQ(parent.Codes(), (std::vector<std::uint32_t>{2, 6}));
  EXPECT_EQ(parent.records.back().index, 4);

  // A drag over 4 pixels keeps the selection and ends in a drop on the target.
  list.SelectRange(2, 6, false);
  parent.records.clear();
  POINT p = Centre(4);
  Mouse(WM_LBUTTONDOWN, p, MK_LBUTTON);
  p.x += 3;
  p.y += 3;  // 4.24 pixels: not more than 4
  Mouse(WM_MOUSEMOVE, p, MK_LBUTTON);
  EXPECT_EQ(list.GetDragState().value, cListBox::kDragPressed);
  Mouse(WM_MOUSEMOVE, Centre(15), MK_LBUTTON);
  EXPECT_EQ(list.GetDragState().value, cListBox::kDragItems);
  EXPECT_EQ(list.GetDropTarget(), 15);
  Mouse(WM_LBUTTONUP, Centre(15));
  EXPECT_EQ(Selected(), (Indices{2, 3, 4, 5, 6}));
  EXPECT_EQ(parent.Codes(), (std::vector<std::uint32_t>{2, 7, 12}));
  EXPECT_EQ(parent.records.back().index, 15);
  list.MoveSelectedItemsTo(15);
  EXPECT_EQ(Text(10), u"2");
  EXPECT_EQ(Text(14), u"6");
  EXPECT_EQ(Text(15), u"15");
  EXPECT_EQ(list.GetCurrentIndex(), 12);  // follows item "4"
}

TEST_F(ListBoxTest, DragWithoutItemDragEndsAfterNotificationSeven) {
  MakeGrid(0, 20);
  list.SelectRange(2, 6, false);
  Mouse(WM_LBUTTONDOWN, Centre(4), MK_LBUTTON);
  Mouse(WM_MOUSEMOVE, Centre(11), MK_LBUTTON);
  EXPECT_FALSE(list.GetDragState().active);
  Mouse(WM_LBUTTONUP, Centre(11));
  EXPECT_EQ(Selected(), (Indices{2, 3, 4, 5, 6}));
  // The drag resolved that press: a later Ctrl-click toggles only its own item.
  Click(15, MK_CONTROL);
  EXPECT_EQ(Selected(), (Indices{2, 3, 4, 5, 6, 15}));
}

TEST_F(ListBoxTest, RubberBandReplacesTogglesOrAdds) {
  MakeGrid(0, 14);  // two rows of seven
  struct Case {
    const char* name;
    WPARAM keys;
    Indices expected;
  } cases[] = {
      {"plain", 0, {0, 1, 7, 8}},
      {"ctrl toggles", MK_CONTROL, {1, 7, 8, 12}},
      {"shift adds", MK_SHIFT, {0, 1, 7, 8, 12}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    list.SelectRange(0, 0, false);
    list.SelectItem(12, true, false);
    // From empty space left of item 0 to the middle of item 8.
    Mouse(WM_LBUTTONDOWN, POINT{2, 2}, c.keys | MK_LBUTTON);
    ASSERT_EQ(list.GetDragState().value, cListBox::kDragBand);
    Mouse(WM_MOUSEMOVE, Centre(8), c.keys | MK_LBUTTON);
    Mouse(WM_LBUTTONUP, Centre(8), c.keys);
    EXPECT_EQ(Selected(), c.expected);
  }
}

TEST_F(ListBoxTest, DoubleAndRightClicks) {
  MakeGrid(cListBox::kActivateOnClick, 10);
  list.SelectRange(1, 3, false);
  parent.records.clear();
  Mouse(WM_LBUTTONDBLCLK, POINT{290, 190});  // empty space
  EXPECT_EQ(parent.Codes(), (std::vector<std::uint32_t>{6}));
  EXPECT_EQ(parent.records[0].index, -1);
  EXPECT_EQ(Selected(), (Indices{1, 2, 3}));

  // Right click on a selected item keeps the multiple selection.
  parent.records.clear();
  Mouse(WM_RBUTTONDOWN, Centre(2), MK_RBUTTON);
  Mouse(WM_RBUTTONUP, Centre(2));
  EXPECT_EQ(Selected(), (Indices{1, 2, 3}));
  EXPECT_EQ(list.GetCurrentIndex(), 2);
  EXPECT_EQ(parent.Codes(), (std::vector<std::uint32_t>{2}));
  // On an unselected item it selects only that one; with Ctrl it toggles it in.
  Mouse(WM_RBUTTONDOWN, Centre(5), MK_RBUTTON | MK_CONTROL);
  Mouse(WM_RBUTTONUP, Centre(5), MK_CONTROL);
  EXPECT_EQ(Selected(), (Indices{1, 2, 3, 5}));
  Mouse(WM_RBUTTONDOWN, Centre(7), MK_RBUTTON);
  Mouse(WM_RBUTTONUP, Centre(7));
  EXPECT_EQ(Selected(), (Indices{7}));
  // Shift extends from the right-clicked item to itself.
  Mouse(WM_RBUTTONDOWN, Centre(9), MK_RBUTTON | MK_SHIFT);
  Mouse(WM_RBUTTONUP, Centre(9), MK_SHIFT);
  EXPECT_EQ(Selected(), (Indices{9}));

  // Press with activate-on-click: 2, then 0 without the activate flag, then 6;
  // a double click then sends 1.
  list.ClearSelection();
  parent.records.clear();
  Mouse(WM_LBUTTONDOWN, Centre(4), MK_LBUTTON);
  Mouse(WM_LBUTTONUP, Centre(4));
  Mouse(WM_LBUTTONDBLCLK, Centre(4), MK_LBUTTON);
  ASSERT_GE(parent.records.size(), 4u);
  EXPECT_EQ(parent.records[0].code, 2u);
  EXPECT_EQ(parent.records[1].code, 0u);
  EXPECT_EQ(parent.records[1].activate, 0);
  EXPECT_EQ(parent.records[2].code, 6u);
  EXPECT_EQ(parent.records.back().code, 1u);
}

TEST_F(ListBoxTest, NotificationSequenceOfPressKeyDoubleClickAndDrop) {
  MakeGrid(cListBox::kItemDrag, 10);
  parent.records.clear();
  Click(1);                                       // 2, 6
  Key(VK_RETURN);                                 // 0
  SetWindowLongW(list.GetHandle(), GWL_STYLE, GetWindowLongW(list.GetHandle(), GWL_STYLE) | cListBox::kActivateOnClick);
  Mouse(WM_LBUTTONDBLCLK, Centre(1), MK_LBUTTON);  // 1
  SetWindowLongW(list.GetHandle(), GWL_STYLE, GetWindowLongW(list.GetHandle(), GWL_STYLE) & ~cListBox::kActivateOnClick);
  const std::size_t before = parent.records.size();
  Mouse(WM_LBUTTONDOWN, Centre(1), MK_LBUTTON);   // pending: 2
  Mouse(WM_MOUSEMOVE, Centre(6), MK_LBUTTON);     // 7
  Mouse(WM_MOUSEMOVE, POINT{290, 190}, MK_LBUTTON);
  Mouse(WM_LBUTTONUP, POINT{290, 190});          // 12 after the last item
  std::vector<std::uint32_t> codes = parent.Codes();
  codes.erase(codes.begin() + std::ptrdiff_t(before));  // the press's own 2
  EXPECT_EQ(codes, (std::vector<std::uint32_t>{2, 6, 0, 1, 7, 12}));
  EXPECT_EQ(parent.records.back().index, -1);
  EXPECT_EQ(parent.records[2].value, VK_RETURN);
  EXPECT_EQ(parent.records[2].activate, 1);
}

TEST_F(ListBoxTest, KeyboardNavigationTable) {
  // Report view: P = client height / cell height = 200 / 16 = 12 items a page.
  struct Case {
    const char* name;
    std::uint32_t style;
    std::int64_t from;
    UINT key;
    std::int64_t expected;
  } cases[] = {
      {"home", Window::kListReport, 7, VK_HOME, 0},
      {"end", Window::kListReport, 7, VK_END, 29},
      {"report up", Window::kListReport, 7, VK_UP, 6},
      {"report down", Window::kListReport, 7, VK_DOWN, 8},
      {"report down from none", Window::kListReport, -1, VK_DOWN, 0},
      {"report right from none", Window::kListReport, -1, VK_RIGHT, 0},
      {"report up from none", Window::kListReport, -1, VK_UP, 29},
      {"page down", Window::kListReport, 3, VK_NEXT, 15},
      {"page down near the end", Window::kListReport, 20, VK_NEXT, 29},
      {"page up", Window::kListReport, 20, VK_PRIOR, 8},
      {"page up near the start", Window::kListReport, 5, VK_PRIOR, 0},
      {"grid down", Window::kListThumbnails, 2, VK_DOWN, 9},
      {"grid up", Window::kListThumbnails, 9, VK_UP, 2},
      {"grid up first row", Window::kListThumbnails, 3, VK_UP, 3},
      {"grid down from none", Window::kListThumbnails, -1, VK_DOWN, -1},
      {"grid up from none", Window::kListThumbnails, -1, VK_UP, -1},
      {"grid left", Window::kListThumbnails, 7, VK_LEFT, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.style == Window::kListReport) Make(c.style, 30);
    else MakeGrid(c.style, 30);  // seven columns
    list.SetCurrentItem(c.from);
    parent.records.clear();
    Key(c.key);
    EXPECT_EQ(list.GetCurrentIndex(), c.expected);
    if (c.expected >= 0 && c.expected != c.from) {
      EXPECT_EQ(Selected(), (Indices{c.expected}));
      EXPECT_EQ(parent.Codes(), (std::vector<std::uint32_t>{6, 2}));
      EXPECT_TRUE(list.IsItemVisible(c.expected));
    } else {
      EXPECT_TRUE(parent.records.empty());
    }
    list.Destroy();
  }
}

TEST_F(ListBoxTest, CtrlAndShiftWithArrows) {
  Make(Window::kListReport, 10);
  Click(2);
  parent.records.clear();
  Key(VK_DOWN, true);  // Ctrl: the focus only
  EXPECT_EQ(list.GetCurrentIndex(), 3);
  EXPECT_EQ(Selected(), (Indices{2}));
  EXPECT_EQ(parent.Codes(), (std::vector<std::uint32_t>{2}));
  Key(VK_DOWN, false, true);  // Shift from the anchor 3
  EXPECT_EQ(Selected(), (Indices{3, 4}));
  Key(VK_DOWN, true, true);  // Ctrl+Shift adds anchor..c
  EXPECT_EQ(Selected(), (Indices{3, 4, 5}));
  SetWindowLongW(list.GetHandle(), GWL_STYLE, GetWindowLongW(list.GetHandle(), GWL_STYLE) | cListBox::kNoRange);
  Key(VK_DOWN, false, true);  // no ranges: Shift does not extend
  EXPECT_EQ(Selected(), (Indices{6}));
  parent.records.clear();
  Key('A', true);
  EXPECT_EQ(list.GetSelectedCount(), 10);
  EXPECT_EQ(parent.Codes(), (std::vector<std::uint32_t>{6}));
  Key(VK_DELETE);
  EXPECT_EQ(parent.records.back().code, 5u);
  EXPECT_EQ(parent.records.back().index, 6);
}

TEST_F(ListBoxTest, CtrlShiftArrowAddsTheRangeToTheSelection) {
  // Item 2 selected, Ctrl+Down twice moves the focus (and the anchor) to 4 without
  // selecting; Ctrl+Shift+Down then adds 4..5 and keeps 2.
  Make(Window::kListReport, 10);
  Click(2);
  Key(VK_DOWN, true);
  Key(VK_DOWN, true);
  EXPECT_EQ(list.GetCurrentIndex(), 4);
  EXPECT_EQ(Selected(), (Indices{2}));
  parent.records.clear();
  Key(VK_DOWN, true, true);
  EXPECT_EQ(list.GetCurrentIndex(), 5);
  EXPECT_EQ(Selected(), (Indices{2, 4, 5}));
  EXPECT_EQ(parent.Codes(), (std::vector<std::uint32_t>{6, 2}));
  EXPECT_EQ(parent.records.front().index, -1);
  // Shift alone makes the selection exactly anchor..c.
  Key(VK_DOWN, false, true);
  EXPECT_EQ(Selected(), (Indices{4, 5, 6}));
}

TEST_F(ListBoxTest, TypeAheadCyclesAndMatchesWords) {
  Make(Window::kListReport, 0);
  for (const char16_t* t : {u"apple", u"banana", u"Bob", u"berry", u"cherry"}) list.AddItem(t);
  list.RecalcContentSize();
  auto type = [&](wchar_t c) { SendMessageW(list.GetHandle(), WM_CHAR, c, 0); };
  type(L'b');
  EXPECT_EQ(list.GetCurrentIndex(), 1);
  type(L'b');  // the same letter again: the next item beginning with it
  EXPECT_EQ(list.GetCurrentIndex(), 2);
  EXPECT_EQ(Selected(), (Indices{2}));
  EXPECT_EQ(list.GetTypeAheadBuffer(), u"bb");
  // The reset timer clears the buffer; it was started by the first character only.
  EXPECT_TRUE(list.OnTimer(cListBox::kTypeAheadTimer, 0));
  EXPECT_TRUE(list.GetTypeAheadBuffer().IsEmpty());
  list.SetCurrentItem(0);
  type(L'b');
  type(L'e');  // "be" from the current item 1 on
  EXPECT_EQ(list.GetCurrentIndex(), 3);
  type(8);  // Backspace: "b" matches from one after the current
  EXPECT_EQ(list.GetTypeAheadBuffer(), u"b");
  EXPECT_EQ(list.GetCurrentIndex(), 1);
  type(8);
  type(8);  // on an empty buffer: nothing
  EXPECT_TRUE(list.GetTypeAheadBuffer().IsEmpty());
  EXPECT_EQ(list.GetCurrentIndex(), 1);
  type(L'b');
  Key(VK_HOME);  // navigation empties the buffer
  EXPECT_TRUE(list.GetTypeAheadBuffer().IsEmpty());
}

TEST_F(ListBoxTest, HeaderClicksSortAndKeepIndices) {
  Make(Window::kListReport | cListBox::kShowHeader | cListBox::kSortOnHeaderClick, 0);
  const char16_t* rows[][3] = {{u"delta", u"3", u"x"}, {u"Alpha", u"1", nullptr}, {u"charlie", u"2", u"z"},
                               {u"bravo", nullptr, nullptr}};
  for (auto& row : rows) {
    cListBox::cItem* item = list.AddItem(row[0]);
    if (row[1]) item->SetColumnText(1, row[1]);
    if (row[2]) item->SetColumnText(2, row[2]);
  }
  list.RecalcContentSize();
  list.SetCurrentItem(2);
  ASSERT_NE(g_lastHeader, nullptr);
  auto click = [&](int column) {
    g_lastHeader->clicked = column;
    SendMessageW(list.GetHandle(), WM_COMMAND, MAKEWPARAM(77, 0), reinterpret_cast<LPARAM>(g_lastHeader->window.GetHandle()));
  };
  auto order = [&] {
    std::u16string out;
    for (std::int64_t i = 0; i < list.GetItemCount(); ++i) out += Text(i).substr(0, 1);
    return out;
  };
  click(0);  // never sorted: ascending
  EXPECT_EQ(order(), u"Abcd");
  EXPECT_FALSE(list.GetSortDescending());
  EXPECT_EQ(g_lastHeader->sortColumn, 0);
  EXPECT_EQ(list.GetCurrentIndex(), 2);  // the index stays, not the item
  EXPECT_EQ(list.GetAnchorIndex(), 2);
  click(0);  // again: descending
  EXPECT_EQ(order(), u"dcbA");
  EXPECT_EQ(g_lastHeader->columns[0].arrow, 2);
  click(1);  // missing texts sort first
  EXPECT_EQ(order(), u"bAcd");
  click(0);  // column 0 was descending last time: descending again
  EXPECT_EQ(order(), u"dcbA");
  click(2);  // missing texts, then x, z
  EXPECT_EQ(order().substr(2), u"dc");
  // Without the style a header click sorts nothing.
  SetWindowLongW(list.GetHandle(), GWL_STYLE, GetWindowLongW(list.GetHandle(), GWL_STYLE) & ~cListBox::kSortOnHeaderClick);
  const std::u16string before = order();
  click(0);
  EXPECT_EQ(order(), before);
}

TEST_F(ListBoxTest, InsertingAndRemovingMoveTheCurrentAsDecided) {
  Make(Window::kListReport, 5);
  list.SetCurrentItem(2);
  list.InsertItem(1, u"new");
  EXPECT_EQ(list.GetCurrentIndex(), 2);
  EXPECT_EQ(list.InsertItem(99, u"far"), nullptr);
  list.RemoveItem(2);  // the current item: the previous becomes current
  EXPECT_EQ(list.GetCurrentIndex(), 1);
  list.SetCurrentItem(0);
  list.RemoveItem(0);
  EXPECT_EQ(list.GetCurrentIndex(), -1);
  list.RemoveItem(-1);
  list.RemoveItem(42);
  EXPECT_EQ(list.GetItemCount(), 4);
  // A stale anchor after removals is treated as none.
  list.SetCurrentItem(3);
  list.RemoveItem(3);  // the anchor 3 now lies past the end
  EXPECT_EQ(list.GetAnchorIndex(), 3);
  Key(VK_UP, false, true);
  EXPECT_EQ(list.GetCurrentIndex(), 1);
  EXPECT_EQ(Selected(), (Indices{1}));
  list.SelectRange(-5, 99, false);
  EXPECT_EQ(list.GetSelectedCount(), 3);
  list.RemoveSelectedItems();
  EXPECT_EQ(list.GetItemCount(), 0);
  EXPECT_EQ(list.GetCurrentIndex(), -1);
  list.EnsureVisible(3);
  EXPECT_EQ(list.AddItemSorted(u"m"), 0);
  EXPECT_EQ(list.AddItemSorted(u"B"), 0);
  EXPECT_EQ(list.AddItemSorted(u"z"), 2);
  EXPECT_EQ(list.FindItemByText(u"b", false), 0);
  EXPECT_EQ(list.FindItemByText(u"b", true), -1);
}

TEST_F(ListBoxTest, TextIdItemsFollowTheLanguage) {
  struct cRow {
    std::uint32_t id;
    const char16_t* text;
  };
  const cRow english[] = {{49000, u"&Open|Opens"}};
  const cRow korean[] = {{49000, u"\uc5f4\uae30(&O)"}};
  cLanguage table;
  table.LoadFallbackTable(english, std::size(english));
  cLanguage* previous = g_language;
  g_language = &table;
  Make(Window::kListReport, 0);
  list.AddItemByTextId(49000);
  EXPECT_EQ(Text(0), u"Open");
  table.LoadTable(korean, std::size(korean));
  // A list takes no access key: the bracketed "(&O)" goes whole, not as a dead "(O)".
  EXPECT_EQ(Text(0), u"\uc5f4\uae30");
  EXPECT_EQ(list.FindItemByText(u"\uc5f4\uae30", true), 0);
  g_language = previous;
}

TEST_F(ListBoxTest, RenameBoxAndToolTipText) {
  Make(Window::kListReport, 5);
  list.SetCurrentItem(-1);
  list.BeginRename(u"fallback");
  EXPECT_FALSE(IsWindowVisible(list.GetRenameBox().GetHandle()));
  list.GetItem(1)->text = u"";
  list.SetCurrentItem(1);
  list.BeginRename(u"fallback");
  ASSERT_TRUE(IsWindowVisible(list.GetRenameBox().GetHandle()));
  const HWND made = list.GetRenameBox().GetHandle();
  RECT box = {};
  GetWindowRect(list.GetRenameBox().GetHandle(), &box);
  POINT origin = {0, 0};
  ClientToScreen(list.GetHandle(), &origin);
  // Text rectangle {3, 21, 300, 38}, inset by 2, grown by 1 in screen coordinates.
  EXPECT_EQ(box.left - origin.x, 4);
  EXPECT_EQ(box.top - origin.y, 22);
  EXPECT_EQ(box.right - origin.x, 299);
  EXPECT_EQ(box.bottom - origin.y, 37);
  wchar_t text[32] = {};
  GetWindowTextW(list.GetRenameBox().GetHandle(), text, 32);
  EXPECT_EQ(std::wstring(text), L"fallback");
  // A press in the list hides it; the next rename shows the same box again.
  Mouse(WM_LBUTTONDOWN, Centre(3), MK_LBUTTON);
  Mouse(WM_LBUTTONUP, Centre(3));
  EXPECT_FALSE(IsWindowVisible(list.GetRenameBox().GetHandle()));
  list.SetCurrentItem(1);
  list.BeginRename(u"fallback");
  EXPECT_EQ(list.GetRenameBox().GetHandle(), made);
  EXPECT_TRUE(IsWindowVisible(made));
  Mouse(WM_LBUTTONDOWN, Centre(3), MK_LBUTTON);
  Mouse(WM_LBUTTONUP, Centre(3));
  EXPECT_FALSE(IsWindowVisible(made));

  // The tip asks for the text of the item under the cursor, at most 79 characters.
  list.GetItem(3)->text = std::u16string(100, u'x').c_str();
  POINT cursor = Centre(3);
  ClientToScreen(list.GetHandle(), &cursor);
  SetCursorPos(cursor.x, cursor.y);
  NMTTDISPINFOW info = {};
  info.hdr.hwndFrom = nullptr;
  info.hdr.code = TTN_GETDISPINFOW;
  SendMessageW(list.GetHandle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(std::wstring(info.szText), std::wstring(79, L'x'));
}

TEST_F(ListBoxTest, WheelZoomOnlyInGrids) {
  MakeGrid(0, 10);
  list.SetItemLayout(cPoint{32, 24}, cPoint{40, 32}, cPoint{48, 40});
  auto wheel = [&](int delta) {
    SendMessageW(list.GetHandle(), WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, WORD(std::int16_t(delta))), MAKELPARAM(50, 50));
  };
  wheel(120);
  EXPECT_EQ(list.GetCurrentImageSize(), (cPoint{42, 32}));  // 32 * 32 / 24
  EXPECT_EQ(list.GetCellSize(), (cPoint{58, 48}));
  EXPECT_EQ(list.GetImageAreaSize(), (cPoint{50, 40}));
  wheel(-1);
  EXPECT_EQ(list.GetCurrentImageSize(), (cPoint{32, 24}));
  for (int i = 0; i < 5; ++i) wheel(-120);
  EXPECT_EQ(list.GetCurrentImageSize().y, 16);
  Key(VK_OEM_PLUS, true);
  EXPECT_EQ(list.GetCurrentImageSize().y, 24);
  list.SetViewStyle(Window::kListReport);
  wheel(120);
  EXPECT_EQ(list.GetCurrentImageSize().y, 24);
}

TEST_F(ListBoxTest, BandAndInsertMarkArePaintedThroughTheSkin) {
  MakeGrid(cListBox::kItemDrag, 10);
  Mouse(WM_LBUTTONDOWN, POINT{290, 190}, MK_LBUTTON);
  Mouse(WM_MOUSEMOVE, POINT{250, 150}, MK_LBUTTON);
  skin.bands.clear();
  RedrawWindow(list.GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  ASSERT_EQ(skin.bands.size(), 1u);
  EXPECT_EQ(skin.bands[0], cRect(250, 150, 291, 191));  // normalised, one pixel wider
  Mouse(WM_LBUTTONUP, POINT{250, 150});

  list.SelectItem(2, false, false);
  Mouse(WM_LBUTTONDOWN, Centre(2), MK_LBUTTON);
  Mouse(WM_MOUSEMOVE, Centre(5), MK_LBUTTON);
  skin.marks.clear();
  skin.marksAfterLast.clear();
  RedrawWindow(list.GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  ASSERT_EQ(skin.marks.size(), 1u);
  EXPECT_EQ(skin.marks[0], cRect(200, 0, 240, 40));  // item 5's cell
  EXPECT_FALSE(skin.marksAfterLast[0]);
  Mouse(WM_MOUSEMOVE, POINT{290, 190}, MK_LBUTTON);  // empty space: after the last item
  skin.marks.clear();
  skin.marksAfterLast.clear();
  RedrawWindow(list.GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  ASSERT_EQ(skin.marks.size(), 1u);
  EXPECT_EQ(skin.marks[0], cRect(80, 40, 120, 80));  // item 9's cell
  EXPECT_TRUE(skin.marksAfterLast[0]);
  Key(VK_ESCAPE);  // ends the drag without a drop
  EXPECT_FALSE(list.GetDragState().active);
}

TEST_F(ListBoxTest, ThumbnailPicturesComeFromTheOwnerAndKeepTheirShape) {
  MakeGrid(0, 2);
  Painter::cPicture wide;
  ASSERT_TRUE(wide.Create32(40, 20));
  for (std::int32_t i = 0; i < 40 * 20; ++i) reinterpret_cast<std::uint32_t*>(wide.pixels)[i] = 0xFFFF0000u;
  parent.picture = &wide;
  list.GetItem(1)->state |= cListBox::kHasPicture;
  parent.records.clear();
  RedrawWindow(list.GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  ASSERT_EQ(parent.Codes(), (std::vector<std::uint32_t>{cListBox::kNotifyNeedPicture}));
  EXPECT_EQ(parent.records[0].index, 1);
  // Item 1's image {50, 10, 70, 30}: a 2:1 picture fills {50, 15, 70, 25}.
  TestSkin::cClientPixels pixels(list.GetHandle());
  EXPECT_EQ(pixels.At(55, 16), 0xFF0000u);
  EXPECT_EQ(pixels.At(69, 24), 0xFF0000u);
  EXPECT_EQ(pixels.At(60, 13), cListTestSkin::kBack & 0xFFFFFF);
  EXPECT_EQ(pixels.At(60, 26), cListTestSkin::kBack & 0xFFFFFF);
  // With a picture list, an item without an image index asks for one at every paint.
  std::vector<Painter::cPicture*> pictures{&wide};
  list.pictureList = &pictures;
  parent.records.clear();
  RedrawWindow(list.GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  RedrawWindow(list.GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  const std::vector<std::uint32_t> codes = parent.Codes();
  EXPECT_EQ(std::count(codes.begin(), codes.end(), cListBox::kNotifyNeedImage), 4);
  list.pictureList = nullptr;
}

TEST_F(ListBoxTest, HoverTrackingActivatesTheHotItemOnRelease) {
  MakeGrid(cListBox::kHoverTracking, 10);
  POINT screen = Centre(1);
  ClientToScreen(list.GetHandle(), &screen);
  SetCursorPos(screen.x, screen.y);
  Mouse(WM_LBUTTONDOWN, Centre(1), MK_LBUTTON);
  EXPECT_EQ(list.GetDragState().value, cListBox::kDragHover);
  EXPECT_TRUE(Selected().empty());
  Mouse(WM_MOUSEMOVE, Centre(3), MK_LBUTTON);
  EXPECT_EQ(list.GetHotIndex(), 3);
  Mouse(WM_MOUSEMOVE, POINT{500, 10}, MK_LBUTTON);  // outside the client: the hot item stays
  EXPECT_EQ(list.GetHotIndex(), 3);
  parent.records.clear();
  Mouse(WM_LBUTTONUP, POINT{500, 10});
  EXPECT_EQ(list.GetCurrentIndex(), 3);
  ASSERT_EQ(parent.Codes(), (std::vector<std::uint32_t>{0}));
  EXPECT_EQ(parent.records[0].activate, 1);
  EXPECT_EQ(parent.records[0].value, 1);
  SendMessageW(list.GetHandle(), WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(list.GetHotIndex(), -1);
}

TEST_F(ListBoxTest, PreTranslationOfEditingKeys) {
  Make(Window::kListReport, 3);
  MSG message = {};
  message.hwnd = list.GetHandle();
  message.message = WM_KEYDOWN;
  struct Case {
    const char* name;
    bool ctrl, shift;
    WPARAM key;
    bool handled;
  } cases[] = {
      {"ctrl+c", true, false, 'C', true},   {"ctrl+z", true, false, 'Z', true},
      {"ctrl+b", true, false, 'B', false},  {"shift+delete", false, true, VK_DELETE, true},
      {"ctrl+shift+c", true, true, 'C', false}, {"plain down", false, false, VK_DOWN, false},
  };
  for (const Case& c : cases) {
    g_keys[VK_CONTROL] = c.ctrl;
    g_keys[VK_SHIFT] = c.shift;
    message.wParam = c.key;
    EXPECT_EQ(list.PreTranslateMessage(&message), c.handled) << c.name;
  }
  g_keys[VK_CONTROL] = g_keys[VK_SHIFT] = false;
  message.hwnd = parent.GetHandle();  // another window's keys are not the list's
  message.wParam = 'C';
  g_keys[VK_CONTROL] = true;
  EXPECT_FALSE(list.PreTranslateMessage(&message));
  g_keys[VK_CONTROL] = false;
  list.editKeys = false;
  SetWindowLongW(list.GetHandle(), GWL_STYLE, GetWindowLongW(list.GetHandle(), GWL_STYLE) | WS_POPUP);
  message.hwnd = list.GetHandle();
  message.wParam = VK_DOWN;
  EXPECT_TRUE(list.PreTranslateMessage(&message));  // a pop-up list takes every key
}

TEST_F(ListBoxTest, OwnerDrawReachesTheOwner) {
  class cOwner : public cRecordingParent {
   public:
    bool OnNotify(tagNMHDR* header, Window::LResult* result) override {
      if (header->hwndFrom == listWindow && header->code == cListBox::kNotifyOwnerDraw) {
        const auto* d = reinterpret_cast<cListBox::cDrawNotify*>(header);
        drawn.push_back(d->index);
        cells.push_back(d->rects.cell);
      }
      return cRecordingParent::OnNotify(header, result);
    }
    std::vector<std::int64_t> drawn;
    std::vector<cRect> cells;
  } owner;
  ASSERT_TRUE(owner.Create(0, u"", WS_POPUP, cRect(0, 0, 10, 10), nullptr, 0, nullptr));
  MakeGrid(cListBox::kOwnerDraw, 3);
  list.SetNotifyTarget(&owner);
  owner.listWindow = list.GetHandle();
  RedrawWindow(list.GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_EQ(owner.drawn, (Indices{0, 1, 2}));
  EXPECT_EQ(owner.cells[2], cRect(80, 0, 120, 40));
  EXPECT_TRUE(parent.records.empty());  // the target, not the parent, hears the list
  list.SetNotifyTarget(nullptr);
  owner.Destroy();
}

TEST_F(ListBoxTest, TakesOverAForeignControl) {
  HWND foreign = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_CENTER | SS_NOTIFY, 0, 0, 200, 100,
                                 parent.GetHandle(), reinterpret_cast<HMENU>(9), GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(foreign, nullptr);
  cListBox taken;
  ASSERT_TRUE(taken.Subclass(foreign, Window::kListReport));
  const DWORD style = DWORD(GetWindowLongW(foreign, GWL_STYLE));
  EXPECT_EQ(style & 0xFFFF, 0x0100u | Window::kListReport);  // the static's own bits are gone
  EXPECT_TRUE(style & WS_CHILD);
  taken.AddItem(u"one");
  taken.AddItem(u"two");
  taken.RecalcContentSize();
  parent.listWindow = foreign;
  parent.records.clear();
  SendMessageW(foreign, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 30));
  SendMessageW(foreign, WM_LBUTTONUP, 0, MAKELPARAM(50, 30));
  EXPECT_EQ(taken.GetCurrentIndex(), 1);
  EXPECT_EQ(parent.Codes(), (std::vector<std::uint32_t>{2, 6}));
  taken.Destroy();
}

TEST_F(ListBoxTest, GridImagesFromThePictureListAreFittedAndTinted) {
  MakeGrid(0, 2);
  Painter::cPicture red;
  ASSERT_TRUE(red.Create32(10, 10));
  for (std::int32_t i = 0; i < 100; ++i) reinterpret_cast<std::uint32_t*>(red.pixels)[i] = 0xFFFF0000u;
  std::vector<Painter::cPicture*> pictures{&red};
  list.pictureList = &pictures;
  list.GetItem(0)->imageIndex = 0;
  list.GetItem(1)->imageIndex = 5;  // beyond the list: nothing drawn
  RedrawWindow(list.GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  TestSkin::cClientPixels pixels(list.GetHandle());
  // Item 0's image {10, 10, 30, 30}: the square picture fills it.
  EXPECT_EQ(pixels.At(10, 10), 0xFF0000u);
  EXPECT_EQ(pixels.At(29, 29), 0xFF0000u);
  EXPECT_EQ(pixels.At(9, 20), cListTestSkin::kBack & 0xFFFFFF);
  EXPECT_EQ(pixels.At(60, 20), cListTestSkin::kBack & 0xFFFFFF);
  // Tinting recolours a copy; the owner's picture stays red.
  list.tintImages = true;
  skin.SkinColors[Skin::WindowTextColor] = 0xFF4080FFu;  // light enough to give its hue
  RedrawWindow(list.GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  TestSkin::cClientPixels tinted(list.GetHandle());
  EXPECT_NE(tinted.At(20, 20), 0xFF0000u);
  EXPECT_EQ(reinterpret_cast<std::uint32_t*>(red.pixels)[0], 0xFFFF0000u);
  list.pictureList = nullptr;
}

TEST_F(ListBoxTest, TypeAheadBufferLastsOneSecondFromItsFirstCharacter) {
  Make(Window::kListReport, 0);
  for (const char16_t* t : {u"apple", u"banana", u"Bob", u"berry"}) list.AddItem(t);
  list.RecalcContentSize();
  const DWORD start = GetTickCount();
  SendMessageW(list.GetHandle(), WM_CHAR, L'b', 0);
  while (GetTickCount() - start < 500) {
    TestSkin::PumpMessages();
    Sleep(5);
  }
  const DWORD second = GetTickCount();
  if (second - start >= 900) GTEST_SKIP() << "the machine is too slow to time the buffer";
  SendMessageW(list.GetHandle(), WM_CHAR, L'o', 0);  // "bo": the first item beginning with it
  EXPECT_EQ(list.GetCurrentIndex(), 2);
  EXPECT_EQ(list.GetTypeAheadBuffer(), u"bo");
  // The buffer empties 1000 ms after "b": earlier than a timer restarted by "o" could fire.
  DWORD emptied = 0;
  while (!emptied && GetTickCount() - start < 3000) {
    TestSkin::PumpMessages();
    if (list.GetTypeAheadBuffer().IsEmpty()) emptied = GetTickCount();
    Sleep(5);
  }
  ASSERT_NE(emptied, 0u);
  EXPECT_GE(emptied - start, 950u);
  EXPECT_LT(emptied - second, 1000u);
}

// A list allowed to keep its bars for its show, hidden by an ancestor or by its own flag,
// makes no bar window while items come and go, it scrolls and it is resized; what it
// answers meanwhile (scroll position, view, item at a point) is what a list shown all
// along answers after the same calls. Shown, and painted or clicked before any paint,
// it has that list's bars, scroll position and (clicked) selection.
TEST_F(ListBoxTest, BarsOfAHiddenListWaitForItsShow) {
  enum Show { Painted, ClickedFirst, OwnFlag };
  const struct {
    const char* what;
    std::uint32_t mode;
    Show show;
  } cases[] = {
      {"grid, holder shown and painted", Window::kListThumbnails, Painted},
      {"grid, holder shown and clicked before a paint", Window::kListThumbnails, ClickedFirst},
      {"grid, shown by its own flag", Window::kListThumbnails, OwnFlag},
      {"list view, holder shown and painted", Window::kListList, Painted},
      {"list view, shown by its own flag", Window::kListList, OwnFlag},
  };
  for (const auto& c : cases) {
    cWindow holder;
    ASSERT_TRUE(holder.Create(0, u"", WS_CHILD | (c.show == OwnFlag ? WS_VISIBLE : 0), cRect(0, 0, 160, 200),
                              parent.GetHandle(), 7, nullptr));
    cListBox unseen, seen;
    ASSERT_TRUE(unseen.Create(0, u"", WS_CHILD | (c.show == OwnFlag ? 0 : WS_VISIBLE) | c.mode, cRect(0, 0, 150, 100),
                              holder.GetHandle(), 5, nullptr));
    ASSERT_TRUE(seen.Create(0, u"", WS_CHILD | WS_VISIBLE | c.mode, cRect(200, 0, 350, 100), parent.GetHandle(), 6,
                            nullptr));
    unseen.SetBarsWaitForShow(true);
    ASSERT_FALSE(IsWindowVisible(unseen.GetHandle()));
    const int count = c.mode == Window::kListList ? 60 : 30;
    auto step = [&](auto&& act) {
      act(seen);
      act(unseen);
      EXPECT_TRUE(ChildBarsOf(unseen.GetHandle()).empty()) << c.what << ": a bar window for the hidden list";
      EXPECT_EQ(unseen.GetScrollPosition(), seen.GetScrollPosition()) << c.what;
      EXPECT_EQ(unseen.GetViewRect(), seen.GetViewRect()) << c.what;
      for (const cPoint at : {cPoint{5, 5}, cPoint{70, 60}, cPoint{140, 90}})
        EXPECT_EQ(unseen.ItemFromPoint(at), seen.ItemFromPoint(at)) << c.what;
    };
    step([&](cListBox& l) {
      if (c.mode == Window::kListThumbnails) l.SetItemLayout(cPoint{20, 20}, cPoint{30, 30}, cPoint{40, 40});
      for (int i = 0; i < count; ++i) l.AddItem(reinterpret_cast<const char16_t*>(std::to_wstring(i).c_str()));
      l.RecalcLayout();
    });
    step([&](cListBox& l) { l.EnsureVisible(count - 1); });
    step([&](cListBox& l) {
      for (int i = 0; i < 4; ++i) l.RemoveItem(count - 1 - i);
      l.EnsureVisible(3);
      l.SetCurrentItem(3);
    });
    step([&](cListBox& l) {
      SetWindowPos(l.GetHandle(), nullptr, 0, 0, 150, 140, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
      l.EnsureVisible(count - 6);
    });
    switch (c.show) {
      case Painted:
        ShowWindow(holder.GetHandle(), SW_SHOWNA);
        UpdateWindow(holder.GetHandle());
        break;
      case ClickedFirst: {
        // The shown list glides to its position on a timer: let it arrive first.
        for (const DWORD start = GetTickCount(); GetTickCount() - start < 300;) {
          TestSkin::PumpMessages();
          Sleep(5);
        }
        ShowWindow(holder.GetHandle(), SW_SHOWNA);
        cListBox::cItemRects rects;
        ASSERT_TRUE(seen.GetItemRect(count - 6, rects));
        const cPoint position = seen.GetScrollPosition();
        const LPARAM at = MAKELPARAM((rects.imageArea.left + rects.imageArea.right) / 2 - position.x,
                                     (rects.imageArea.top + rects.imageArea.bottom) / 2 - position.y);
        for (cListBox* l : {&seen, &unseen}) {
          SendMessageW(l->GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
          SendMessageW(l->GetHandle(), WM_LBUTTONUP, 0, at);
        }
        EXPECT_EQ(seen.GetCurrentIndex(), count - 6) << c.what;
        EXPECT_EQ(unseen.GetCurrentIndex(), count - 6) << c.what;
        EXPECT_EQ(unseen.GetFirstSelected(), seen.GetFirstSelected()) << c.what;
        break;
      }
      case OwnFlag:
        ShowWindow(unseen.GetHandle(), SW_SHOWNA);
        break;
    }
    EXPECT_FALSE(ChildBarsOf(seen.GetHandle()).empty()) << c.what;
    EXPECT_EQ(ChildBarsOf(unseen.GetHandle()), ChildBarsOf(seen.GetHandle())) << c.what;
    EXPECT_EQ(unseen.GetScrollPosition(), seen.GetScrollPosition()) << c.what;
    // The shown list glides to its position on a timer: let it arrive.
    for (const DWORD start = GetTickCount(); GetTickCount() - start < 300;) {
      TestSkin::PumpMessages();
      Sleep(5);
    }
    EXPECT_EQ(unseen.GetPlacement(), seen.GetPlacement()) << c.what;
    unseen.Destroy();
    seen.Destroy();
    holder.Destroy();
  }
}
