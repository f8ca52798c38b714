// The controls layer filling the core's seams: the option dialog over a real tree
// window, the column header window under a list and a tree in report view, and lists
// and trees joining the shared tool tip.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/text_table.h"
#include "test_skin_win.h"
#include "toolkit/controls/column_header.h"
#include "toolkit/controls/control_links.h"
#include "toolkit/controls/list_box.h"
#include "toolkit/controls/tree_window.h"
#include "toolkit/core/basic_controls.h"
#include "toolkit/core/header_window.h"
#include "toolkit/core/option_dialog.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/tool_tip.h"

using Window::cColumnHeader;
using Window::cListBox;
using Window::cOptionDialog;
using Window::cOptionPanel;
using Window::cTreeItem;
using Window::cTreeWindow;
using Window::cWindow;

namespace {

// Page templates of dialogs_test.rc.
constexpr int kFirstPage = 49600;
constexpr int kSecondPage = 49601;
constexpr int kFirstCheck = 49610;
constexpr int kSecondCheck = 49611;
constexpr int kApplyId = 51800;
constexpr int kPlaceholderId = 51801;
constexpr int kTreeId = 51802;

struct cRow {
  std::uint32_t id;
  const char16_t* text;
};
const cRow kTexts[] = {{kFirstPage, u"General"}, {kSecondPage, u"Display"}};

class cTestPage : public cOptionPanel {
 public:
  void Apply() override { SetChanged(false); }
};

class cTreeOptions : public cOptionDialog {
 public:
  bool OnInitDialog() override {
    GetApplyButton().CreateWithText(WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, cRect(300, 260, 380, 285), this, kApplyId);
    GetPlaceholder().CreateControl(0, u"", WS_CHILD | WS_VISIBLE, cRect(130, 10, 390, 250), this, kPlaceholderId,
                                   true);
    tree.Create(0, u"", WS_CHILD | WS_VISIBLE, cRect(10, 10, 120, 250), m_handle, kTreeId, nullptr);
    SetPageTree(&tree);
    const bool answer = cOptionDialog::OnInitDialog();
    firstItem = AddPage(&first, kFirstPage);
    secondItem = AddPage(&second, kSecondPage);
    SelectPage(&first);
    return answer;
  }
  bool Open() {
    return CreateFromTemplate(0, u"Options", WS_POPUP | WS_CAPTION, cRect(20, 20, 420, 320), nullptr, -1);
  }
  cTreeWindow tree;
  cTestPage first, second;
  void *firstItem = nullptr, *secondItem = nullptr;
};

// The header's background in a colour of its own, so its pixels tell whether it painted.
class cHeaderSkin : public Skin::cSkin {
 public:
  static constexpr Painter::Color kHeaderBack = 0x00C08040;
  void DrawHeaderBackground(GDI::cDC& dc, const cRect& rect) override { dc.FillSolidRect(rect, kHeaderBack); }
};

bool Shown(cWindow& window) { return (GetWindowLongPtrW(window.GetHandle(), GWL_STYLE) & WS_VISIBLE) != 0; }

class ControlLinksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    skin.SetColors(nullptr);
    skin.FontHeight = 16;
    Skin::SetCurrentSkin(&skin);
    cWindow::RegisterClass();
    cTreeWindow::RegisterClass();
    cListBox::RegisterClass();
    Window::cButton::RegisterClass();
    table.LoadFallbackTable(kTexts, std::size(kTexts));
    g_language = &table;
    Window::InstallControlLinks();
    parent = std::make_unique<cWindow>();
    ASSERT_TRUE(parent->Create(0, u"", WS_POPUP | WS_VISIBLE, cRect(20, 20, 420, 320), nullptr, 0, nullptr));
  }
  void TearDown() override {
    if (GetCapture()) ReleaseCapture();
    parent->Destroy();
    TestSkin::PumpMessages();
    Window::SetOptionTreeHooks(nullptr);
    Window::SetListHeaderFactory(nullptr);
    g_language = nullptr;
    Skin::SetCurrentSkin(nullptr);
  }
  static void Mouse(HWND window, UINT message, int x, int y, WPARAM keys = 0) {
    SendMessageW(window, message, keys, MAKELPARAM(x, y));
  }
  // A press and release at one point, as a click.
  static void Click(HWND window, int x, int y) {
    Mouse(window, WM_LBUTTONDOWN, x, y, MK_LBUTTON);
    Mouse(window, WM_LBUTTONUP, x, y);
  }
  // A press at one point, a move and a release at another.
  static void Drag(HWND window, int x0, int x1, int y) {
    Mouse(window, WM_LBUTTONDOWN, x0, y, MK_LBUTTON);
    Mouse(window, WM_MOUSEMOVE, x1, y, MK_LBUTTON);
    Mouse(window, WM_LBUTTONUP, x1, y);
  }

  cHeaderSkin skin;
  cLanguage table;
  std::unique_ptr<cWindow> parent;
};

TEST_F(ControlLinksTest, TheOptionDialogPagesLiveInATreeWindow) {
  cTreeOptions dialog;
  ASSERT_TRUE(dialog.Open());
  cTreeWindow& tree = dialog.tree;
  ASSERT_NE(dialog.firstItem, nullptr);
  ASSERT_NE(dialog.secondItem, nullptr);
  // One root item per page, named by its template's text.
  ASSERT_EQ(tree.GetRoot()->children.size(), 2u);
  cTreeItem* first = tree.GetRoot()->children[0].get();
  cTreeItem* second = tree.GetRoot()->children[1].get();
  EXPECT_EQ(static_cast<void*>(first), dialog.firstItem);
  EXPECT_EQ(std::u16string(first->text.View()), u"General");
  EXPECT_EQ(std::u16string(second->text.View()), u"Display");
  const Window::cOptionTreeHooks& hooks = Window::GetTreeWindowOptionHooks();
  EXPECT_EQ(hooks.pageOfItem(&tree, first), &dialog.first);
  EXPECT_EQ(hooks.pageOfItem(&tree, second), &dialog.second);
  // The tree's look: square images of the font height, rows 4 higher.
  EXPECT_EQ(tree.GetMetrics().imageSize, (cPoint{16, 16}));
  EXPECT_EQ(tree.GetMetrics().leafHeight, 20);
  EXPECT_EQ(GetWindowLongPtrW(tree.GetHandle(), GWL_STYLE) & 0x204, 0x204);
  // The first page is the tree's selected and current item, and shows.
  EXPECT_TRUE(first->IsSelected());
  EXPECT_FALSE(second->IsSelected());
  EXPECT_EQ(tree.GetFocusItem(), first);
  EXPECT_TRUE(Shown(dialog.first));
  EXPECT_FALSE(Shown(dialog.second));

  // A click on the second row selects it in the tree and shows its page.
  const cRect row = tree.GetItemRect(second);
  ASSERT_GT(row.bottom, row.top);
  Click(tree.GetHandle(), 40, (row.top + row.bottom) / 2);
  EXPECT_TRUE(second->IsSelected());
  EXPECT_FALSE(first->IsSelected());
  EXPECT_TRUE(Shown(dialog.second));
  EXPECT_FALSE(Shown(dialog.first));
  // SelectPage moves the tree back.
  dialog.SelectPage(&dialog.first);
  EXPECT_TRUE(first->IsSelected());
  EXPECT_FALSE(second->IsSelected());
  EXPECT_EQ(tree.GetFocusItem(), first);
  EXPECT_TRUE(Shown(dialog.first));
  EXPECT_FALSE(Shown(dialog.second));

  // A new language renames the rows.
  const cRow changed[] = {{kFirstPage, u"Allgemein"}, {kSecondPage, u"Anzeige"}};
  table.LoadTable(changed, std::size(changed));
  dialog.UpdatePageNames();
  EXPECT_EQ(std::u16string(first->text.View()), u"Allgemein");
  EXPECT_EQ(std::u16string(second->text.View()), u"Anzeige");
  dialog.Destroy();
  EXPECT_EQ(dialog.first.GetHandle(), nullptr);
}

TEST_F(ControlLinksTest, AnItemThatIsNoPageHasNone) {
  cTreeWindow tree;
  ASSERT_TRUE(tree.Create(0, u"", WS_CHILD | WS_VISIBLE, cRect(0, 0, 100, 100), parent->GetHandle(), 3, nullptr));
  cTreeItem* plain = tree.AddItem(u"plain", -1, nullptr);
  EXPECT_EQ(Window::GetTreeWindowOptionHooks().pageOfItem(&tree, plain), nullptr);
  // Only a tree window can take pages.
  cWindow other;
  EXPECT_EQ(Window::GetTreeWindowOptionHooks().addItem(&other, u"x", nullptr), nullptr);
  tree.Destroy();
}

class ListHeaderTest : public ControlLinksTest {
 protected:
  // A report list 300 x 200 with header and header sort, three columns and four rows.
  void Make() {
    list = std::make_unique<cListBox>();
    ASSERT_TRUE(list->Create(0, u"", WS_CHILD | WS_VISIBLE | Window::kListReport | cListBox::kShowHeader |
                                         cListBox::kSortOnHeaderClick,
                             cRect(0, 0, 300, 200), parent->GetHandle(), 5, nullptr));
    header = dynamic_cast<cColumnHeader*>(list->GetHeader());
    ASSERT_NE(header, nullptr);
    header->Header().InsertColumn(0, u"Name", 0, 100, 0);
    header->Header().InsertColumn(1, u"Size", 4, 60, 0);
    header->Header().InsertColumn(2, u"Kind", 0, 60, 0);
    const char16_t* rows[][3] = {
        {u"delta", u"3", u"x"}, {u"alpha", u"1", u"w"}, {u"charlie", u"4", u"z"}, {u"bravo", u"2", u"y"}};
    for (auto& row : rows) {
      cListBox::cItem* item = list->AddItem(row[0]);
      item->SetColumnText(1, row[1]);
      item->SetColumnText(2, row[2]);
    }
    list->RecalcLayout();
  }
  std::u16string Order() {
    std::u16string out;
    for (std::int64_t i = 0; i < list->GetItemCount(); ++i) out += list->GetItemText(i).View().substr(0, 1);
    return out;
  }
  HWND Header() { return header->Header().GetHandle(); }
  std::unique_ptr<cListBox> list;
  cColumnHeader* header = nullptr;
};

TEST_F(ListHeaderTest, ReportViewShowsTheHeaderWindow) {
  Make();
  ASSERT_NE(Header(), nullptr);
  EXPECT_EQ(GetParent(Header()), list->GetHandle());
  EXPECT_TRUE(list->HeaderVisible());
  RECT rect{};
  GetWindowRect(Header(), &rect);
  MapWindowPoints(nullptr, list->GetHandle(), reinterpret_cast<POINT*>(&rect), 2);
  EXPECT_EQ(rect.top, 0);
  EXPECT_EQ(rect.bottom, 20);  // font height + 4
  // Rows start under it and are as wide as the columns.
  cListBox::cItemRects r;
  ASSERT_TRUE(list->GetItemRect(0, r));
  EXPECT_EQ(r.cell.right, 220);
  EXPECT_EQ(header->GetColumnRect(1), cRect(100, 0, 160, 20));
  EXPECT_EQ(header->GetColumnAlignment(1), 1);  // centred
  EXPECT_EQ(header->GetColumnAlignment(2), 0);
  // Out of report view the header hides; back in, it shows again.
  list->SetViewStyle(Window::kListList);
  EXPECT_FALSE(list->HeaderVisible());
  list->SetViewStyle(Window::kListReport);
  EXPECT_TRUE(list->HeaderVisible());
  // Scrolling moves the header's columns with the rows.
  list->OnHScroll(SB_THUMBPOSITION, 30, nullptr);
  EXPECT_EQ(header->Header().scrollOffset.x, list->GetScrollPosition().x);
}

TEST_F(ListHeaderTest, AClickOnAColumnSortsAndTogglesTheArrow) {
  Make();
  Click(Header(), 130, 10);  // "Size"
  EXPECT_EQ(Order(), u"abdc");
  EXPECT_EQ(header->Header().sortColumn, 1);
  EXPECT_EQ(header->GetSortArrow(1), 1);
  Click(Header(), 130, 10);
  EXPECT_EQ(Order(), u"cdba");
  EXPECT_EQ(header->GetSortArrow(1), 2);
  Click(Header(), 20, 10);  // "Name", never sorted: ascending
  EXPECT_EQ(Order(), u"abcd");
  EXPECT_EQ(header->Header().sortColumn, 0);
  // A column sorted descending before sorts descending again.
  Click(Header(), 130, 10);
  EXPECT_EQ(Order(), u"cdba");
  // A press that leaves the column before the release is no click.
  Drag(Header(), 20, 250, 10);
  EXPECT_EQ(Order(), u"cdba");
}

TEST_F(ListHeaderTest, ADividerDragResizesTheColumnAndTheRows) {
  Make();
  EXPECT_EQ(list->GetScrollExtent().right, 220);  // as wide as the columns
  Drag(Header(), 100, 250, 10);  // the first column's right divider
  EXPECT_EQ(header->Header().columns[0]->width, 250);
  EXPECT_EQ(header->GetTotalWidth(), 370);
  cListBox::cItemRects r;
  ASSERT_TRUE(list->GetItemRect(0, r));
  EXPECT_EQ(r.cell.right, 370);
  EXPECT_EQ(list->GetScrollExtent().right, 370);
  // Dragged left past its start the column keeps no width.
  Drag(Header(), 250, 0, 10);
  EXPECT_EQ(header->Header().columns[0]->width, 0);
  EXPECT_EQ(Order(), u"dacb");  // no sort on the way
}

class cSortingTree : public cTreeWindow {
 public:
  void SortByColumn(std::int64_t column, bool descending) override {
    sorts.push_back({column, descending});
    m_sortColumn = column;
  }
  std::vector<std::pair<std::int64_t, bool>> sorts;
};

TEST_F(ControlLinksTest, ATreeInReportViewMakesItsOwnHeader) {
  cSortingTree tree;
  ASSERT_TRUE(tree.Create(0, u"", WS_CHILD | WS_VISIBLE | Window::kTreeReport | Window::kTreeSortOnHeader,
                          cRect(0, 0, 300, 200), parent->GetHandle(), 8, nullptr));
  Window::cHeaderWindow* header = tree.GetHeaderWindow();
  ASSERT_NE(header, nullptr);
  ASSERT_NE(header->GetHandle(), nullptr);
  EXPECT_EQ(GetParent(header->GetHandle()), tree.GetHandle());
  header->InsertColumn(0, u"Name", 0, 120, 0);
  header->InsertColumn(1, u"Size", 0, 80, 0);
  const std::int32_t height = tree.GetMetrics().fontHeight + 4;
  RECT rect{};
  GetClientRect(header->GetHandle(), &rect);
  EXPECT_EQ(rect.bottom, height);
  EXPECT_EQ(tree.GetViewRect().top, height);
  EXPECT_EQ(tree.GetHeader()->GetColumnWidths(), (std::vector<std::int32_t>{120, 80}));

  // Clicks on the header reach the tree's sort.
  Click(header->GetHandle(), 150, height / 2);
  Click(header->GetHandle(), 10, height / 2);
  EXPECT_EQ(tree.sorts, (std::vector<std::pair<std::int64_t, bool>>{{1, false}, {0, false}}));
  // A divider drag widens the column the rows are drawn with.
  Drag(header->GetHandle(), 120, 160, height / 2);
  EXPECT_EQ(tree.GetHeader()->GetColumnWidths(), (std::vector<std::int32_t>{160, 80}));
  EXPECT_EQ(tree.sorts.size(), 2u);

  // A grid tree hides it; an owner's header replaces it.
  tree.ModifyStyle(0, Window::kTreeGrid);
  tree.RecalcLayout();
  EXPECT_FALSE(IsWindowVisible(header->GetHandle()));
  EXPECT_EQ(tree.GetViewRect().top, 0);
  cColumnHeader other;
  tree.SetHeader(&other);
  EXPECT_EQ(tree.GetHeaderWindow(), nullptr);
  tree.SetHeader(nullptr);
  tree.Destroy();
}

TEST_F(ControlLinksTest, TheHeadersPaintOnceShown) {
  cTreeWindow tree;
  ASSERT_TRUE(tree.Create(0, u"", WS_CHILD | WS_VISIBLE | Window::kTreeReport, cRect(0, 0, 300, 200),
                          parent->GetHandle(), 8, nullptr));
  tree.GetHeaderWindow()->InsertColumn(0, u"Name", 0, 120, 0);
  tree.AddItem(u"row", -1, nullptr);
  tree.RecalcContentSize();
  tree.RecalcLayout();
  cListBox list;
  ASSERT_TRUE(list.Create(0, u"", WS_CHILD | WS_VISIBLE | Window::kListReport | cListBox::kShowHeader,
                          cRect(0, 210, 300, 290), parent->GetHandle(), 9, nullptr));
  auto* listHeader = dynamic_cast<cColumnHeader*>(list.GetHeader());
  ASSERT_NE(listHeader, nullptr);
  listHeader->Header().InsertColumn(0, u"Name", 0, 120, 0);
  list.RecalcLayout();
  UpdateWindow(parent->GetHandle());
  TestSkin::PumpMessages();
  // Past the columns only the background shows.
  const TestSkin::cClientPixels treePixels(tree.GetHeaderWindow()->GetHandle());
  ASSERT_GT(treePixels.width, 200);
  EXPECT_EQ(treePixels.At(250, 5), cHeaderSkin::kHeaderBack & 0xFFFFFF);
  const TestSkin::cClientPixels listPixels(listHeader->Header().GetHandle());
  ASSERT_GT(listPixels.width, 200);
  EXPECT_EQ(listPixels.At(250, 5), cHeaderSkin::kHeaderBack & 0xFFFFFF);
  list.Destroy();
  tree.Destroy();
}

TEST_F(ControlLinksTest, ATreeWithoutTheReportStyleHasNoHeader) {
  cTreeWindow tree;
  ASSERT_TRUE(tree.Create(0, u"", WS_CHILD | WS_VISIBLE, cRect(0, 0, 300, 200), parent->GetHandle(), 8, nullptr));
  EXPECT_EQ(tree.GetHeader(), nullptr);
  EXPECT_EQ(tree.GetViewRect().top, 0);
  tree.Destroy();
}

// Whether the tip has a tool for the window (identifier 0).
bool HasTool(HWND tip, HWND window) {
  TTTOOLINFOW info = {};
  info.cbSize = 72;
  info.hwnd = window;
  info.uId = 0;
  return SendMessageW(tip, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&info)) != 0;
}

TEST_F(ControlLinksTest, ListsAndTreesJoinTheSharedToolTip) {
  cListBox bareList;
  cTreeWindow bareTree;
  // Without a shared tip nothing registers.
  ASSERT_TRUE(bareList.Create(0, u"", WS_CHILD | WS_VISIBLE, cRect(0, 0, 100, 100), parent->GetHandle(), 1, nullptr));
  ASSERT_TRUE(bareTree.Create(0, u"", WS_CHILD | WS_VISIBLE, cRect(0, 0, 100, 100), parent->GetHandle(), 2, nullptr));

  Window::cToolTip tip;
  ASSERT_TRUE(tip.Create(parent.get()));
  Window::SetSharedToolTip(&tip);
  cListBox list;
  cTreeWindow tree;
  ASSERT_TRUE(list.Create(0, u"", WS_CHILD | WS_VISIBLE, cRect(0, 0, 100, 100), parent->GetHandle(), 3, nullptr));
  ASSERT_TRUE(tree.Create(0, u"", WS_CHILD | WS_VISIBLE, cRect(0, 0, 100, 100), parent->GetHandle(), 4, nullptr));
  Window::SetSharedToolTip(nullptr);

  EXPECT_TRUE(HasTool(tip.GetHandle(), list.GetHandle()));
  EXPECT_TRUE(HasTool(tip.GetHandle(), tree.GetHandle()));
  EXPECT_FALSE(HasTool(tip.GetHandle(), bareList.GetHandle()));
  EXPECT_FALSE(HasTool(tip.GetHandle(), bareTree.GetHandle()));
  EXPECT_EQ(SendMessageW(tip.GetHandle(), TTM_GETTOOLCOUNT, 0, 0), 2);
  list.Destroy();
  tree.Destroy();
  bareList.Destroy();
  bareTree.Destroy();
  tip.Destroy();
}

}  // namespace
