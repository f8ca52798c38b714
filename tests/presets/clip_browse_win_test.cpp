// The clip tree panel on temporary documents and program folders: the first-use copy of
// the shipped clips, the single root, clicks that make a folder current and refresh the
// attached list, the favourites with their duplicate checks and renames, and the list
// following whichever tree shows.
#include <windows.h>
#include <ole2.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser/shell_browser_fixture_win.h"
#include "dialogs/rename_confirm_dialog.h"
#include "foundation/path.h"
#include "presets/clip_browse_tree_panel_win.h"
#include "resources/resource_ids.h"

namespace {

using BrowserTest::Exists;
using BrowserTest::MakeDir;
using BrowserTest::MakeFile;
using BrowserTest::U16;
using BrowserTest::W;

std::wstring PidlPath(const ItemIdList* pidl) {
  wchar_t path[MAX_PATH] = {};
  if (!pidl || !SHGetPathFromIDListW(reinterpret_cast<LPCITEMIDLIST>(pidl), path)) return L"";
  return path;
}

class ClipBrowse : public ::testing::Test {
 protected:
  void SetUp() override {
    OleInitialize(nullptr);
    Window::cTreeWindow::RegisterClass();
    Window::cListBox::RegisterClass();
    static int serial = 0;
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    root = std::wstring(temp) + L"mvclip_" + std::to_wstring(GetCurrentProcessId()) + L"_" + std::to_wstring(++serial);
    MakeDir(root);
    MakeDir(root + L"\\docs");
    MakeDir(root + L"\\program");
    ClipBrowseHooks().libraryRoots = [this] {
      cLibraryRoots roots;
      roots.documents = U16(root + L"\\docs").c_str();
      roots.program = U16(root + L"\\program").c_str();
      return roots;
    };
    ClipBrowseHooks().messageBox = [this](std::int32_t textId, std::uint32_t) {
      messages.push_back(textId);
      return IDOK;
    };
    ClipBrowseHooks().updateCommandStates = [this] { ++commandRefreshes; };
    ASSERT_TRUE(parent.Create(0, u"", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, {0, 0, 640, 400}, nullptr, 0, nullptr));
  }
  void TearDown() override {
    if (list.GetHandle()) {
      panel.DetachListView(&list);
      list.Destroy();
    }
    if (panel.GetHandle()) panel.Destroy();
    if (parent.GetHandle()) parent.Destroy();
    ClipBrowseHooks() = {};
    cRenameConfirmDialog::Answer() = nullptr;
    DeleteDirectoryTree(U16(root).c_str());
  }

  // Two clips and a sub-folder with one more, shipped beside the program.
  void ShipClips() {
    const std::wstring shipped = root + L"\\program\\Library\\Default\\Clips";
    MakeDir(root + L"\\program\\Library");
    MakeDir(root + L"\\program\\Library\\Default");
    MakeDir(shipped);
    MakeFile(shipped + L"\\leaf.tmv");
    MakeFile(shipped + L"\\star.tmv");
    MakeDir(shipped + L"\\Animals");
    MakeFile(shipped + L"\\Animals\\cat.tmv");
  }
  std::wstring UserClips() const { return root + L"\\docs\\Library\\User\\Clips"; }

  void OpenPanel() { ASSERT_TRUE(panel.Create(&parent, {0, 0, 240, 400})); }
  void OpenList() {
    ASSERT_TRUE(list.Create(0, u"", WS_CHILD | WS_VISIBLE | WS_VSCROLL, {250, 0, 640, 400}, parent.GetHandle(), 102,
                            nullptr));
    list.SetViewMode(cShellListView::kViewSmallIcons);
    panel.AttachListView(&list);
  }
  std::wstring ListFolder() { return PidlPath(list.GetCurrentPidl()); }
  // The tree's notification as the tree sends it to the panel.
  void Notify(cShellTreeView& tree, std::uint32_t code) {
    Window::cTreeWindow::cNotify record = {};
    record.header.hwndFrom = tree.GetHandle();
    record.header.idFrom = UINT_PTR(GetDlgCtrlID(tree.GetHandle()));
    record.header.code = code;
    record.item = tree.GetFocusItem();
    SendMessageW(panel.GetHandle(), WM_NOTIFY, record.header.idFrom, reinterpret_cast<LPARAM>(&record));
  }
  // Adds the clip tree's current folder as a favourite answering each name in turn.
  void AddFavoriteAnswering(std::vector<std::u16string> names) {
    cRenameConfirmDialog::Answer() = [names, i = std::size_t(0)](const cRenameConfirmDialog&,
                                                                 std::u16string& name) mutable {
      if (i >= names.size()) return false;
      name = names[i++];
      return true;
    };
    panel.AddFavorite();
  }

  std::wstring root;
  BrowserTest::cParent parent;
  cClipBrowseTreePanel panel;
  cShellListView list;
  cClipFavoriteSet favorites;
  std::vector<std::int32_t> messages;
  int commandRefreshes = 0;
};

TEST_F(ClipBrowse, TheFirstStartCopiesTheShippedClipsALaterStartCopiesNothing) {
  ShipClips();
  OpenPanel();
  cClipTreeView& tree = panel.GetClipTree();
  EXPECT_TRUE(Exists(UserClips() + L"\\leaf.tmv"));
  EXPECT_TRUE(Exists(UserClips() + L"\\star.tmv"));
  EXPECT_TRUE(Exists(UserClips() + L"\\Animals\\cat.tmv"));
  ASSERT_EQ(tree.GetRoot()->children.size(), 1u);
  EXPECT_EQ(W(tree.GetRoot()->children.front()->text), L"Clips");
  EXPECT_EQ(W(tree.GetSelectedItemPath()), UserClips());

  // A clip the user deleted stays deleted.
  ASSERT_TRUE(DeleteFileW((UserClips() + L"\\leaf.tmv").c_str()));
  tree.Refresh();
  cClipBrowseTreePanel second;
  ASSERT_TRUE(second.Create(&parent, {0, 0, 200, 200}));
  EXPECT_FALSE(Exists(UserClips() + L"\\leaf.tmv"));
  EXPECT_TRUE(Exists(UserClips() + L"\\star.tmv"));
  EXPECT_EQ(second.GetClipTree().GetRoot()->children.size(), 1u);
  second.Destroy();
}

TEST_F(ClipBrowse, WithoutShippedClipsTheRootHasNoFolder) {
  OpenPanel();
  cClipTreeView& tree = panel.GetClipTree();
  EXPECT_FALSE(Exists(UserClips()));
  ASSERT_EQ(tree.GetRoot()->children.size(), 1u);
  EXPECT_TRUE(tree.GetSelectedItemPath().IsEmpty());
  // Clicks and the menu commands' states find nothing to act on and do not fail.
  Notify(tree, Window::cTreeWindow::kNotifyClick);
  EXPECT_TRUE(tree.GetCurrentFolder().IsEmpty());
  EXPECT_TRUE(panel.GetCurrentFolder().IsEmpty());
  // Opened, the folderless root shows nothing (not the shell's whole namespace).
  Window::cTreeWindow::cItem* clips = tree.GetRoot()->children.front().get();
  tree.SetItemExpanded(clips, true);
  EXPECT_TRUE(clips->children.empty());
}

TEST_F(ClipBrowse, TheOpenedClipFolderShowsItsOwnSubFoldersOnly) {
  ShipClips();
  OpenPanel();
  cClipTreeView& tree = panel.GetClipTree();
  ASSERT_EQ(tree.GetRoot()->children.size(), 1u);
  Window::cTreeWindow::cItem* clips = tree.GetRoot()->children.front().get();
  tree.SetItemExpanded(clips, true);
  ASSERT_EQ(clips->children.size(), 1u);
  EXPECT_EQ(W(clips->children.front()->text), L"Animals");
}

TEST_F(ClipBrowse, ClickingAFolderMakesItCurrentAndRefreshesTheList) {
  ShipClips();
  OpenPanel();
  OpenList();
  cClipTreeView& tree = panel.GetClipTree();
  const std::wstring animals = UserClips() + L"\\Animals";
  ASSERT_TRUE(tree.SelectPath(U16(animals).c_str(), true));
  EXPECT_EQ(ListFolder(), animals);
  EXPECT_GE(list.FindItemByPath(U16(animals + L"\\cat.tmv").c_str()), 0);
  // A clip written after the list was filled shows once the folder is clicked.
  MakeFile(animals + L"\\dog.tmv");
  const int before = commandRefreshes;
  Notify(tree, Window::cTreeWindow::kNotifyClick);
  EXPECT_EQ(W(tree.GetCurrentFolder()), animals);
  EXPECT_EQ(W(panel.GetCurrentFolder()), animals);
  EXPECT_GE(list.FindItemByPath(U16(animals + L"\\dog.tmv").c_str()), 0);
  EXPECT_GT(commandRefreshes, before);

  // A clip made elsewhere: every clip tree selects its folder.
  MakeDir(UserClips() + L"\\Plants");
  cClipTreeView::SelectFolderInAll(U16(UserClips() + L"\\Plants").c_str());
  EXPECT_EQ(W(tree.GetCurrentFolder()), UserClips() + L"\\Plants");
  EXPECT_EQ(ListFolder(), UserClips() + L"\\Plants");
}

TEST_F(ClipBrowse, FavouritesRefuseATakenPathOrNameAndRenameTheirOwnEntry) {
  ShipClips();
  MakeDir(root + L"\\docs\\Library\\User");
  OpenPanel();
  panel.SetFavoriteSet(&favorites);
  cClipTreeView& tree = panel.GetClipTree();
  cClipFavoriteTreeView& favoriteTree = panel.GetFavoriteTree();

  ASSERT_TRUE(tree.SelectPath(U16(UserClips() + L"\\Animals").c_str(), false));
  AddFavoriteAnswering({u"Zoo"});
  ASSERT_EQ(favorites.categories.size(), 1u);
  ASSERT_EQ(favorites.categories.begin()->second.size(), 1u);
  EXPECT_TRUE(favorites.changed);
  EXPECT_EQ(W(favorites.categories.begin()->second[0]->second), UserClips() + L"\\Animals");

  // The same folder again: told, asked again, refused until the user gives up.
  AddFavoriteAnswering({u"Other", u"Again"});
  EXPECT_EQ(messages, (std::vector<std::int32_t>{IDD_FAVORITE_ALREADY_ADDED_PATH, IDD_FAVORITE_ALREADY_ADDED_PATH}));
  EXPECT_EQ(favorites.categories.begin()->second.size(), 1u);

  // Another folder under a taken name, then a free one.
  messages.clear();
  ASSERT_TRUE(tree.SelectPath(U16(UserClips()).c_str(), false));
  AddFavoriteAnswering({u"Zoo", u"All clips"});
  EXPECT_EQ(messages, (std::vector<std::int32_t>{IDD_FAVORITE_ALREADY_ADDED_NAME}));
  auto& entries = favorites.categories.begin()->second;
  ASSERT_EQ(entries.size(), 2u);

  // Sorted, "All clips" comes first though it was added last; renaming the second root
  // renames the entry of "Zoo", whatever the order.
  ASSERT_EQ(favoriteTree.GetRoot()->children.size(), 2u);
  EXPECT_EQ(W(favoriteTree.GetRoot()->children[0]->text), L"All clips");
  favoriteTree.SetSelectedItem(favoriteTree.GetRoot()->children[1].get());
  favorites.changed = false;
  cRenameConfirmDialog::Answer() = [](const cRenameConfirmDialog& dialog, std::u16string& name) {
    EXPECT_EQ(dialog.GetInitialName(), u"Zoo");
    EXPECT_EQ(dialog.GetCaptionId(), IDD_FAVORITE_MODIFY);
    name = u"Animals";
    return true;
  };
  panel.RenameFavorite();
  EXPECT_TRUE(favorites.changed);
  EXPECT_EQ(W(entries[0]->name), L"Animals");
  EXPECT_EQ(W(entries[0]->second), UserClips() + L"\\Animals");
  EXPECT_EQ(W(entries[1]->name), L"All clips");
  EXPECT_EQ(W(favoriteTree.GetRoot()->children[0]->text), L"All clips");
  EXPECT_EQ(W(favoriteTree.GetRoot()->children[1]->text), L"Animals");

  // Delete Favorite removes the entry of the current root, without asking.
  favoriteTree.SetSelectedItem(favoriteTree.GetRoot()->children[0].get());
  SendMessageW(panel.GetHandle(), WM_COMMAND, MAKEWPARAM(ID_DELETE_FAVORITE, 0), 0);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(W(entries[0]->name), L"Animals");
  EXPECT_EQ(favoriteTree.GetRoot()->children.size(), 1u);
}

TEST_F(ClipBrowse, TheListFollowsTheTreeThatShows) {
  ShipClips();
  OpenPanel();
  OpenList();
  MakeDir(root + L"\\elsewhere");
  auto entry = std::make_unique<cFavoriteItem>();
  entry->name = u"Elsewhere";
  entry->second = U16(root + L"\\elsewhere").c_str();
  favorites.AddCategory(u"");
  favorites.categories.begin()->second.push_back(std::move(entry));
  panel.SetFavoriteSet(&favorites);
  cClipFavoriteTreeView& favoriteTree = panel.GetFavoriteTree();
  cClipTreeView& tree = panel.GetClipTree();
  ASSERT_TRUE(tree.SelectPath(U16(UserClips() + L"\\Animals").c_str(), true));
  favoriteTree.SetSelectedItem(favoriteTree.GetRoot()->children[0].get());

  // The tab strip's Favorite tab, then the Folder tab.
  panel.GetTabs().SetCurSel(1);
  EXPECT_TRUE(panel.IsShowingFavorites());
  EXPECT_FALSE(IsWindowVisible(tree.GetHandle()));
  EXPECT_EQ(ListFolder(), root + L"\\elsewhere");
  EXPECT_EQ(W(panel.GetCurrentFolder()), root + L"\\elsewhere");
  // The favourite's root stays selected through the rebuild.
  ASSERT_NE(favoriteTree.GetFocusItem(), nullptr);
  EXPECT_EQ(W(favoriteTree.GetFocusItem()->text), L"Elsewhere");

  panel.GetTabs().SetCurSel(0);
  EXPECT_FALSE(panel.IsShowingFavorites());
  EXPECT_TRUE(IsWindowVisible(tree.GetHandle()));
  EXPECT_EQ(ListFolder(), UserClips() + L"\\Animals");

  // The commands' states follow the trees' current items.
  struct cState : Window::cControlModifier {
    void Enable(bool on) override { enabled = on; }
    bool enabled = false;
  };
  for (auto [id, expected] : {std::pair{ID_ADD_TO_FAVORITES, true}, std::pair{ID_RENAME_FAVORITE, true},
                              std::pair{ID_SHOW_CLIP_TREE, true}, std::pair{ID_SHOW_FAVORITE, true}}) {
    cState state;
    state.id = id;
    ASSERT_TRUE(panel.OnUpdateControl(&state));
    EXPECT_EQ(state.enabled, expected) << id;
  }
  favoriteTree.SetFocusItem(nullptr);
  cState rename;
  rename.id = ID_DELETE_FAVORITE;
  panel.OnUpdateControl(&rename);
  EXPECT_FALSE(rename.enabled);
}

}  // namespace
