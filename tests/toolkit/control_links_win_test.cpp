// The controls layer filling the core's seams: the option dialog over a real tree
// window.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/text_table.h"
#include "test_skin_win.h"
#include "toolkit/controls/control_links.h"
#include "toolkit/controls/list_box.h"
#include "toolkit/controls/tree_window.h"
#include "toolkit/core/basic_controls.h"
#include "toolkit/core/option_dialog.h"
#include "toolkit/core/skin/skin.h"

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

  Skin::cSkin skin;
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

}  // namespace
