// The option dialog with two test pages (templates in dialogs_test.rc) over a dialog
// built in memory, its page list a stand-in for the controls layer's tree that keeps
// items and sends the tree's selection notice.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/text_table.h"
#include "toolkit/core/basic_controls.h"
#include "toolkit/core/option_dialog.h"
#include "toolkit/core/skin/skin.h"

using Window::cOptionDialog;
using Window::cOptionPanel;
using Window::cWindow;

namespace {

constexpr int kFirstPage = 49600;
constexpr int kSecondPage = 49601;
constexpr int kMissingPage = 49699;
constexpr int kFirstCheck = 49610;
constexpr int kSecondCheck = 49611;
constexpr int kApplyId = 49612;
constexpr int kPlaceholderId = 49613;
constexpr int kTreeId = 49614;

struct cRow {
  std::uint32_t id;
  const char16_t* text;
};
const cRow kTexts[] = {
    {kFirstPage, u"General|The general settings"},
    {kSecondPage, u"Display"},
    {kApplyId, u"&Apply"},
};

// Keeps root items as the tree would and reports a click's selection with code 3.
class cStandInTree : public cWindow {
 public:
  struct cItem {
    std::u16string text;
    cOptionPanel* page = nullptr;
    bool selected = false;
  };
  struct cNotify {
    NMHDR header;
    cItem* item;
  };
  void Click(std::size_t index) {
    for (auto& item : items) item->selected = false;
    items[index]->selected = true;
    current = items[index].get();
    Report(items[index].get());
  }
  void Report(cItem* item) {
    cNotify notify{};
    notify.item = item;
    SendNotify(cOptionDialog::kSelectionNotify, &notify.header);
  }
  std::vector<std::unique_ptr<cItem>> items;
  cItem* current = nullptr;
  std::int32_t imageSide = -1, rowHeight = -1;
  int layouts = 0;
  void RecalcLayout() override { ++layouts; }
};

cStandInTree* Tree(cWindow* tree) { return dynamic_cast<cStandInTree*>(tree); }
cStandInTree::cItem* Item(void* item) { return static_cast<cStandInTree::cItem*>(item); }

const Window::cOptionTreeHooks kTreeHooks{
    [](cWindow* tree, const char16_t* text, cOptionPanel* page) -> void* {
      Tree(tree)->items.push_back(std::make_unique<cStandInTree::cItem>(cStandInTree::cItem{text, page, false}));
      return Tree(tree)->items.back().get();
    },
    [](cWindow*, void* item, const char16_t* text) { Item(item)->text = text; },
    [](cWindow* tree, void* item) {
      for (auto& each : Tree(tree)->items) each->selected = each.get() == item;
      Tree(tree)->current = Item(item);
    },
    [](cWindow*, void* item) { return Item(item)->selected; },
    [](cWindow*, void* item) { return Item(item)->page; },
    [](cWindow*, const tagNMHDR* header) -> void* {
      return reinterpret_cast<const cStandInTree::cNotify*>(header)->item;
    },
    [](cWindow* tree, std::int32_t side, std::int32_t row) {
      Tree(tree)->imageSide = side;
      Tree(tree)->rowHeight = row;
    },
};

class cTestPage : public cOptionPanel {
 public:
  explicit cTestPage(int check) : m_check(check) {}
  void Apply() override {
    ++applied;
    SetChanged(false);
  }
  bool OnCommand(std::uint32_t id, std::uint32_t code, cWindow* sender) override {
    if (int(id) == m_check && code == BN_CLICKED) {
      SetChanged(true);
      return true;
    }
    return cOptionPanel::OnCommand(id, code, sender);
  }
  // A click on the page's check box, as the user makes it.
  void Change() {
    HWND check = GetDlgItem(m_handle, m_check);
    SendMessageW(m_handle, WM_COMMAND, MAKEWPARAM(m_check, BN_CLICKED), reinterpret_cast<LPARAM>(check));
  }
  int m_check;
  int applied = 0;
};

// Binds its three controls (made here, as the template has none), then the base, then
// the pages, and shows the first.
class cTestOptions : public cOptionDialog {
 public:
  bool OnInitDialog() override {
    GetApplyButton().CreateWithText(WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, cRect(300, 260, 380, 285), this, kApplyId);
    GetPlaceholder().CreateControl(0, u"", WS_CHILD | WS_VISIBLE, cRect(130, 10, 390, 250), this, kPlaceholderId,
                                   true);
    tree.CreateControl(0, u"", WS_CHILD | WS_VISIBLE, cRect(10, 10, 120, 250), this, kTreeId, true);
    SetPageTree(&tree);
    const bool answer = cOptionDialog::OnInitDialog();
    auto add = [this](cOptionPanel* page, int id) { return later ? AddPageLater(page, id) : AddPage(page, id); };
    firstItem = add(&first, kFirstPage);
    secondItem = add(&second, kSecondPage);
    missingItem = add(&missing, kMissingPage);
    SelectPage(&first);
    return answer;
  }
  bool Open() {
    return CreateFromTemplate(0, u"Options", WS_POPUP | WS_CAPTION, cRect(20, 20, 420, 320), nullptr,
                              -1);
  }
  bool ApplyEnabled() { return IsWindowEnabled(GetApplyButton().GetHandle()) != FALSE; }
  void Click(int id, HWND control) {
    SendMessageW(m_handle, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(control));
  }
  cStandInTree tree;
  cTestPage first{kFirstCheck}, second{kSecondCheck}, missing{kFirstCheck};
  // The pages' windows wait until shown (AddPageLater).
  bool later = false;
  void *firstItem = nullptr, *secondItem = nullptr, *missingItem = reinterpret_cast<void*>(1);
};

// The same pages in a template dialog run modally: the derived dialog binds the
// template's controls before the base's OnInitDialog.
class cModalOptions : public cOptionDialog {
 public:
  bool OnInitDialog() override {
    GetApplyButton().Subclass(GetDlgItem(m_handle, kApplyId), 0);
    GetPlaceholder().Subclass(GetDlgItem(m_handle, kPlaceholderId), 0);
    tree.Subclass(GetDlgItem(m_handle, kTreeId), 0);
    SetPageTree(&tree);
    const bool answer = cOptionDialog::OnInitDialog();
    AddPage(&first, kFirstPage);
    AddPage(&second, kSecondPage);
    SelectPage(&second);
    return answer;
  }
  cStandInTree tree;
  cTestPage first{kFirstCheck}, second{kSecondCheck};
  bool applyWasDisabled = false, secondShown = false;
};
cModalOptions* g_modal = nullptr;

// Inside the modal run: note the state, change the first page, press OK.
void CALLBACK ChangeAndPressOk(HWND owner, UINT, UINT_PTR timer, DWORD) {
  KillTimer(owner, timer);
  if (g_modal == nullptr || g_modal->GetHandle() == nullptr) return;
  g_modal->applyWasDisabled = !IsWindowEnabled(g_modal->GetApplyButton().GetHandle());
  auto shown = [](cOptionPanel& page) { return (GetWindowLongPtrW(page.GetHandle(), GWL_STYLE) & WS_VISIBLE) != 0; };
  g_modal->secondShown = shown(g_modal->second) && !shown(g_modal->first);
  g_modal->first.Change();
  HWND ok = GetDlgItem(g_modal->GetHandle(), IDOK);
  SendMessageW(g_modal->GetHandle(), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(ok));
}

RECT RectInDialog(HWND window, HWND dialog) {
  RECT rect{};
  GetWindowRect(window, &rect);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

class OptionDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    skin.SetColors(nullptr);
    Skin::SetCurrentSkin(&skin);
    cWindow::RegisterClass();
    Window::cButton::RegisterClass();
    table.LoadFallbackTable(kTexts, std::size(kTexts));
    g_language = &table;
    Window::SetOptionTreeHooks(&kTreeHooks);
    ASSERT_TRUE(dialog.Open());
  }
  void TearDown() override {
    dialog.Destroy();
    Window::SetOptionTreeHooks(nullptr);
    g_language = nullptr;
    Skin::SetCurrentSkin(nullptr);
  }
  // The dialog stays hidden (a shown pop-up costs seconds under Wine): a page counts
  // as shown by its own visible bit.
  bool Shown(cOptionPanel& page) { return (GetWindowLongPtrW(page.GetHandle(), GWL_STYLE) & WS_VISIBLE) != 0; }
  Skin::cSkin skin;
  cLanguage table;
  cTestOptions dialog;
};

}  // namespace

TEST_F(OptionDialogTest, PagesAreMadeOverThePlaceholder) {
  HWND handle = dialog.GetHandle();
  ASSERT_NE(dialog.firstItem, nullptr);
  ASSERT_NE(dialog.secondItem, nullptr);
  // A template that cannot be made gets no entry and leaves no window.
  EXPECT_EQ(dialog.missingItem, nullptr);
  EXPECT_EQ(dialog.missing.GetHandle(), nullptr);
  ASSERT_EQ(dialog.tree.items.size(), 2u);
  EXPECT_EQ(dialog.tree.items[0]->text, u"General|The general settings");  // the whole text
  EXPECT_EQ(dialog.tree.items[1]->text, u"Display");
  EXPECT_EQ(dialog.tree.items[0]->page, &dialog.first);
  // The tree's look and the button.
  const auto style = std::uint32_t(GetWindowLongPtrW(dialog.tree.GetHandle(), GWL_STYLE));
  EXPECT_EQ(style & 0x204u, 0x204u);
  EXPECT_GT(skin.FontHeight, 0);
  EXPECT_EQ(dialog.tree.imageSide, skin.FontHeight);
  EXPECT_EQ(dialog.tree.rowHeight, skin.FontHeight + 4);
  EXPECT_GE(dialog.tree.layouts, 1);
  EXPECT_FALSE(dialog.ApplyEnabled());
  // The first page shows, over the placeholder and just behind it.
  EXPECT_EQ(dialog.tree.current, dialog.firstItem);
  EXPECT_TRUE(Shown(dialog.first));
  EXPECT_FALSE(Shown(dialog.second));
  const RECT place = RectInDialog(dialog.GetPlaceholder().GetHandle(), handle);
  EXPECT_TRUE(SameRect(RectInDialog(dialog.first.GetHandle(), handle), place));
  EXPECT_TRUE(SameRect(RectInDialog(dialog.second.GetHandle(), handle), place));
  HWND behind = GetWindow(dialog.GetPlaceholder().GetHandle(), GW_HWNDNEXT);
  EXPECT_TRUE(behind == dialog.first.GetHandle() || behind == dialog.second.GetHandle());
  EXPECT_EQ(GetParent(dialog.first.GetHandle()), handle);
}

TEST_F(OptionDialogTest, ApplyTakesOnlyChangedPages) {
  dialog.second.Change();
  EXPECT_TRUE(dialog.second.IsChanged());
  EXPECT_TRUE(dialog.ApplyEnabled());
  dialog.Click(kApplyId, dialog.GetApplyButton().GetHandle());
  EXPECT_EQ(dialog.second.applied, 1);
  EXPECT_EQ(dialog.first.applied, 0);
  EXPECT_FALSE(dialog.second.IsChanged());
  EXPECT_FALSE(dialog.ApplyEnabled());
  // Nothing changed: Apply applies nothing again.
  dialog.ApplyAll();
  EXPECT_EQ(dialog.second.applied, 1);
  // Both changed: both applied once.
  dialog.first.Change();
  dialog.second.Change();
  dialog.ApplyAll();
  EXPECT_EQ(dialog.first.applied, 1);
  EXPECT_EQ(dialog.second.applied, 2);
  EXPECT_FALSE(dialog.ApplyEnabled());
}

TEST_F(OptionDialogTest, OkAppliesCancelDoesNot) {
  dialog.first.Change();
  dialog.Click(IDOK, nullptr);
  EXPECT_EQ(dialog.first.applied, 1);
  EXPECT_EQ(dialog.second.applied, 0);

  cTestOptions other;
  ASSERT_TRUE(other.Open());
  other.first.Change();
  other.second.Change();
  other.Click(IDCANCEL, nullptr);
  EXPECT_EQ(other.first.applied, 0);
  EXPECT_EQ(other.second.applied, 0);
  other.Destroy();
}

TEST_F(OptionDialogTest, TreeSelectionSwitchesPages) {
  HWND handle = dialog.GetHandle();
  const RECT place = RectInDialog(dialog.GetPlaceholder().GetHandle(), handle);
  dialog.tree.Click(1);
  EXPECT_FALSE(Shown(dialog.first));
  EXPECT_TRUE(Shown(dialog.second));
  EXPECT_TRUE(SameRect(RectInDialog(dialog.second.GetHandle(), handle), place));
  // A notice of an item that is not selected changes nothing.
  dialog.tree.Report(dialog.tree.items[0].get());
  EXPECT_TRUE(Shown(dialog.second));
  EXPECT_FALSE(Shown(dialog.first));
  dialog.tree.Click(0);
  EXPECT_TRUE(Shown(dialog.first));
  EXPECT_FALSE(Shown(dialog.second));
  // SelectPage moves the tree's selection too.
  dialog.SelectPage(&dialog.second);
  EXPECT_EQ(dialog.tree.current, dialog.secondItem);
  EXPECT_TRUE(dialog.tree.items[1]->selected);
  EXPECT_FALSE(dialog.tree.items[0]->selected);
  EXPECT_TRUE(Shown(dialog.second));
  EXPECT_FALSE(Shown(dialog.first));
}

TEST_F(OptionDialogTest, PageNamesFollowTheLanguage) {
  const cRow changed[] = {{kFirstPage, u"Allgemein"}, {kSecondPage, u"Anzeige"}};
  table.LoadTable(changed, std::size(changed));
  dialog.UpdatePageNames();
  EXPECT_EQ(dialog.tree.items[0]->text, u"Allgemein");
  EXPECT_EQ(dialog.tree.items[1]->text, u"Anzeige");
}

TEST_F(OptionDialogTest, DestroyingTheDialogDestroysThePages) {
  dialog.Destroy();
  EXPECT_EQ(dialog.first.GetHandle(), nullptr);
  EXPECT_EQ(dialog.second.GetHandle(), nullptr);
  EXPECT_EQ(dialog.GetHandle(), nullptr);
}

TEST_F(OptionDialogTest, WithoutTheTreeNoPageIsMade) {
  Window::SetOptionTreeHooks(nullptr);
  cTestOptions bare;
  ASSERT_TRUE(bare.Open());
  EXPECT_EQ(bare.firstItem, nullptr);
  EXPECT_EQ(bare.first.GetHandle(), nullptr);
  EXPECT_EQ(bare.missingItem, nullptr);
  // A page alone still drives the button.
  EXPECT_FALSE(bare.ApplyEnabled());
  bare.Destroy();
}

TEST_F(OptionDialogTest, ModalOkAppliesAndEnds) {
  cWindow owner;
  ASSERT_TRUE(owner.Create(0, u"Owner", WS_OVERLAPPEDWINDOW, cRect(0, 0, 200, 100), nullptr, 0, nullptr));
  cModalOptions modal;
  g_modal = &modal;
  SetTimer(owner.GetHandle(), 1, 10, ChangeAndPressOk);
  EXPECT_EQ(modal.DoModal(49602, &owner), IDOK);
  g_modal = nullptr;
  EXPECT_TRUE(modal.applyWasDisabled);
  EXPECT_TRUE(modal.secondShown);
  EXPECT_EQ(modal.first.applied, 1);
  EXPECT_EQ(modal.second.applied, 0);
  EXPECT_EQ(modal.first.GetHandle(), nullptr);  // destroyed with the dialog
  owner.Destroy();
}

// Pages listed first and made later: the list, the placement, Apply and the names are
// those of pages made at once; only the window waits.
TEST_F(OptionDialogTest, PagesMadeLaterAreMadeWhenShownAndBehaveAsTheOthers) {
  cTestOptions later;
  later.later = true;
  ASSERT_TRUE(later.Open());
  HWND handle = later.GetHandle();
  ASSERT_NE(later.firstItem, nullptr);
  ASSERT_NE(later.secondItem, nullptr);
  EXPECT_EQ(later.missingItem, nullptr);  // no template: no entry
  ASSERT_EQ(later.tree.items.size(), 2u);
  EXPECT_EQ(later.tree.items[1]->text, u"Display");
  EXPECT_TRUE(Shown(later.first));
  EXPECT_EQ(later.second.GetHandle(), nullptr);
  // The language changes before the page has a window.
  const cRow changed[] = {{kFirstPage, u"Allgemein"}, {kSecondPage, u"Anzeige"}};
  table.LoadTable(changed, std::size(changed));
  later.UpdatePageNames();
  EXPECT_EQ(later.tree.items[1]->text, u"Anzeige");
  // A click on its name makes it where AddPage puts a page, and shows it.
  later.tree.Click(1);
  ASSERT_NE(later.second.GetHandle(), nullptr);
  EXPECT_TRUE(Shown(later.second));
  EXPECT_FALSE(Shown(later.first));
  EXPECT_EQ(GetParent(later.second.GetHandle()), handle);
  const RECT place = RectInDialog(later.GetPlaceholder().GetHandle(), handle);
  EXPECT_TRUE(SameRect(RectInDialog(later.second.GetHandle(), handle), place));
  EXPECT_EQ(GetWindow(later.GetPlaceholder().GetHandle(), GW_HWNDNEXT), later.second.GetHandle());
  EXPECT_EQ(later.missing.GetHandle(), nullptr);
  // Its edits apply as any page's.
  later.second.Change();
  EXPECT_TRUE(later.ApplyEnabled());
  later.Click(kApplyId, later.GetApplyButton().GetHandle());
  EXPECT_EQ(later.second.applied, 1);
  EXPECT_EQ(later.first.applied, 0);
  later.Destroy();
  EXPECT_EQ(later.first.GetHandle(), nullptr);
  EXPECT_EQ(later.second.GetHandle(), nullptr);
}

TEST_F(OptionDialogTest, PagesMadeLaterAreMadeHiddenWhenIdleAndOnRequest) {
  cTestOptions later;
  later.later = true;
  ASSERT_TRUE(later.Open());
  // Asked for: made at once, hidden; the missing page never gets a window.
  EXPECT_FALSE(later.MakePage(&later.missing));
  EXPECT_TRUE(later.MakePage(&later.second));
  EXPECT_FALSE(Shown(later.second));
  EXPECT_TRUE(Shown(later.first));
  later.Destroy();

  cTestOptions idle;
  idle.later = true;
  ASSERT_TRUE(idle.Open());
  ASSERT_EQ(idle.second.GetHandle(), nullptr);
  idle.MakePagesWhenIdle();
  const DWORD until = GetTickCount() + 5000;
  MSG message;
  while (idle.second.GetHandle() == nullptr && GetTickCount() < until) {
    if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    } else {
      Sleep(1);
    }
  }
  ASSERT_NE(idle.second.GetHandle(), nullptr);
  EXPECT_FALSE(Shown(idle.second));
  EXPECT_TRUE(Shown(idle.first));
  EXPECT_EQ(idle.missing.GetHandle(), nullptr);
  idle.Destroy();
}
