// The file browser's favourite folders on temporary folders: the path test, the add,
// rename and delete operations of the tree panel with a scripted name dialog, a folder
// that is gone, choosing a favourite, and the five command states.
#include <windows.h>
#include <ole2.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "browser/file_browse_tree_panel.h"
#include "dialogs/rename_confirm_dialog.h"
#include "foundation/path.h"
#include "presets/favorite_sets.h"
#include "resources/resource_ids.h"
#include "toolkit/controls/tree_window.h"

namespace {

// wchar_t is 16 bits wide on Windows, so the units can be copied one by one, surrogate pairs
// included.
std::u16string U16(const std::wstring& s) { return std::u16string(s.begin(), s.end()); }

// Used to spell a path in another letter case, and to compare paths without regard to case.
std::wstring Upper(std::wstring s) {
  for (wchar_t& c : s) c = wchar_t(towupper(c));
  return s;
}

// A bare top-level window, needed because the panel is created with WS_CHILD and so must have a
// parent.
class cHost : public Window::cWindow {};

// Enabled state per command, as a surface would ask for it.
struct cStateProbe : Window::cControlModifier {
  // The panel answers a state query by calling this. Enabled starts as false, so a command the
  // panel never enables reads as disabled.
  void Enable(bool on) override { enabled = on; }
  bool enabled = false;
};

class FavoriteFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    OleInitialize(nullptr);
    Window::cTreeWindow::RegisterClass();
    // Static, so the count goes on from test to test. With the process id in the name, neither two
    // tests nor two running processes share a folder.
    static int serial = 0;
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    root = std::wstring(temp) + L"mvfav86_" + std::to_wstring(GetCurrentProcessId()) + L"_" + std::to_wstring(++serial);
    CreateDirectoryW(root.c_str(), nullptr);
    for (const wchar_t* name : {L"\\pics", L"\\work", L"\\gone"}) CreateDirectoryW((root + name).c_str(), nullptr);
    // If this or the next assertion fails, SetUp ends here and the test body is skipped, but
    // TearDown still runs. That is why TearDown asks for the handles before destroying.
    ASSERT_TRUE(host.Create(0, u"", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, {0, 0, 320, 480}, nullptr, 0, nullptr));
    ASSERT_TRUE(panel.CreateFromTemplate(0, u"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, {0, 0, 320, 480}, &host, -1));
    panel.SetFavoriteSet(&set);
    refusals.clear();
    // The hook outlives the fixture and captures this, so TearDown has to clear it. It also puts
    // each refusal into a list the tests can read.
    FavoriteRefusalHook() = [this](cFavoriteTreeBase::Refusal why) { refusals.push_back(why); };
  }
  void TearDown() override {
    // Clears both hooks first, so nothing can call into a fixture that is going away.
    cRenameConfirmDialog::Answer() = nullptr;
    FavoriteRefusalHook() = nullptr;
    // The child goes before its parent, because destroying the host would destroy the panel's
    // window along with it.
    if (panel.GetHandle()) panel.Destroy();
    if (host.GetHandle()) host.Destroy();
    DeleteDirectoryTree(U16(root).c_str());
  }
  // The name dialog answers in turn; past the end it cancels. Offered names are kept.
  void Script(std::vector<std::u16string> answers) {
    offered.clear();
    captions.clear();
    // The answers and the position sit behind shared pointers, so copies of the stored function go
    // on from the same place and the data outlives this call.
    auto shared = std::make_shared<std::vector<std::u16string>>(std::move(answers));
    auto next = std::make_shared<std::size_t>(0);
    cRenameConfirmDialog::Answer() = [this, shared, next](const cRenameConfirmDialog& dialog, std::u16string& name) {
      // Recorded before the check for the end, so a cancelled question counts as well: two answers
      // and a cancel leave three entries in offered and captions.
      offered.push_back(name);
      captions.push_back(dialog.GetCaptionId());
      if (*next >= shared->size()) return false;
      name = (*shared)[(*next)++];
      return true;
    };
  }
  void SelectFolder(const std::wstring& path) {
    // A fatal assertion needs a function returning void, and it leaves only this helper, not the
    // test that called it.
    ASSERT_TRUE(panel.GetFolderTree().SelectPath(U16(path).c_str(), false)) << "folder tree";
  }
  void AddFolder(const std::wstring& path, const char16_t* name) {
    SelectFolder(path);
    // Just one answer: if the name is refused, the next question is cancelled and the add loop
    // ends.
    Script({name});
    panel.AddFavorite();
  }
  std::vector<std::u16string> Names() {
    std::vector<std::u16string> out;
    for (const auto& child : panel.GetFavoriteTree().GetRoot()->children) out.emplace_back(child->text.c_str());
    return out;
  }
  Window::cTreeItem* ItemNamed(const char16_t* name) {
    // The tree owns the item, so the pointer is to be used at once and fetched again after any
    // change to the rows.
    for (const auto& child : panel.GetFavoriteTree().GetRoot()->children)
      if (child->text == name) return child.get();
    return nullptr;
  }
  bool Enabled(std::int32_t id) {
    cStateProbe probe;
    probe.id = id;
    // The return value says whether the panel knows the command at all, which is checked apart
    // from the state it reports.
    EXPECT_TRUE(panel.OnUpdateControl(&probe)) << id;
    return probe.enabled;
  }

  std::wstring root;
  cHost host;
  cFileBrowseTreePanel panel;
  cFavoriteSet set;
  std::vector<cFavoriteTreeBase::Refusal> refusals;
  std::vector<std::u16string> offered;
  std::vector<std::int32_t> captions;
};

TEST_F(FavoriteFolders, PathTestFoldsLetterCaseAndTrailingSeparator) {
  AddFolder(root + L"\\pics", u"Pics");
  ASSERT_EQ(Names(), std::vector<std::u16string>{u"Pics"});
  auto& tree = panel.GetFavoriteTree();
  EXPECT_TRUE(tree.HasPath(U16(root + L"\\pics").c_str()));
  // Differs from the stored path in letter case and by a closing backslash, and must still be
  // found.
  EXPECT_TRUE(tree.HasPath(U16(Upper(root) + L"\\PICS\\").c_str()));
  EXPECT_FALSE(tree.HasPath(U16(root + L"\\work").c_str()));
  // A path that leads nowhere is simply not among the favourites; asking for it is no error.
  EXPECT_FALSE(tree.HasPath(u"Q:\\no\\such\\folder\\at\\all"));
}

TEST_F(FavoriteFolders, FirstAddMakesTheOnlyCategoryAndTheSameFolderIsRefusedUntilCancel) {
  ASSERT_TRUE(set.categories.empty());  // no "Favorites.asl"
  AddFolder(root + L"\\pics", u"Pics");
  ASSERT_EQ(set.categories.size(), 1u);
  EXPECT_EQ(set.categories.begin()->first, u"");
  ASSERT_EQ(set.categories.begin()->second.size(), 1u);
  // The stored target is the full path of the selected folder, independent of the name typed into
  // the dialog.
  EXPECT_EQ(set.categories.begin()->second[0]->second, U16(root + L"\\pics").c_str());
  EXPECT_TRUE(set.changed);
  // The folder item's own text is offered, under the "Favorites" caption.
  EXPECT_EQ(offered, std::vector<std::u16string>{u"pics"});
  EXPECT_EQ(captions.back(), IDD_TOOL_FAVORITE);

  // The same folder again: refused as a path whatever the name, until cancelled.
  SelectFolder(root + L"\\pics");
  Script({u"Other", u"Third"});
  panel.AddFavorite();
  EXPECT_EQ(refusals, (std::vector<cFavoriteTreeBase::Refusal>{cFavoriteTreeBase::kSamePath,
                                                               cFavoriteTreeBase::kSamePath}));
  // Two refused answers and the question that was cancelled.
  EXPECT_EQ(offered.size(), 3u);
  EXPECT_EQ(set.categories.begin()->second.size(), 1u);

  // Another folder under a taken name: the name is refused, then a free one taken.
  refusals.clear();
  SelectFolder(root + L"\\work");
  Script({u"Pics", u"Work"});
  panel.AddFavorite();
  // "Pics" is taken, but the folder is new, so the reason is the name this time and "Work" then
  // goes through.
  EXPECT_EQ(refusals, std::vector<cFavoriteTreeBase::Refusal>{cFavoriteTreeBase::kSameName});
  EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Pics", u"Work"}));
}

TEST_F(FavoriteFolders, RenameSortsAndKeepsTheFavouriteSelected) {
  AddFolder(root + L"\\pics", u"alpha");
  AddFolder(root + L"\\work", u"beta");
  panel.ShowFavorites();
  auto& tree = panel.GetFavoriteTree();
  // Selected after ShowFavorites, which brings up the tree the rename works on.
  tree.SetSelectedItem(ItemNamed(u"alpha"));
  // Its own name is taken too; then "zeta".
  Script({u"alpha", u"zeta"});
  panel.RenameFavorite();
  EXPECT_EQ(refusals, std::vector<cFavoriteTreeBase::Refusal>{cFavoriteTreeBase::kSameName});
  EXPECT_EQ(captions.front(), IDD_FAVORITE_MODIFY);
  EXPECT_EQ(offered.front(), u"alpha");
  // "alpha" stood before "beta"; as "zeta" it has to move behind it.
  EXPECT_EQ(Names(), (std::vector<std::u16string>{u"beta", u"zeta"}));
  ASSERT_NE(tree.GetSelectedItem(), nullptr);
  EXPECT_EQ(tree.GetSelectedItem()->text, u"zeta");
  // Read through the item's link to its entry, so row and stored favourite are shown to agree
  // after the sort.
  EXPECT_EQ(tree.GetSelectedItem()->entry->name, u"zeta");
}

TEST_F(FavoriteFolders, DeleteAsksNothingAndLeavesNoSelection) {
  AddFolder(root + L"\\pics", u"Pics");
  AddFolder(root + L"\\work", u"Work");
  panel.ShowFavorites();
  panel.GetFavoriteTree().SetSelectedItem(ItemNamed(u"Pics"));
  Script({});  // a question would be recorded
  // Sent as a command instead of calling the panel's method, so the way from the command id to the
  // deletion is covered too.
  ASSERT_TRUE(panel.OnCommand(ID_DELETE_FAVORITE, 0, nullptr));
  EXPECT_TRUE(offered.empty());
  EXPECT_EQ(Names(), std::vector<std::u16string>{u"Work"});
  // The selection does not slip to "Work": a second delete command would otherwise remove a
  // favourite nobody chose.
  EXPECT_EQ(panel.GetFavoriteTree().GetSelectedItem(), nullptr);
  EXPECT_EQ(panel.GetFavoriteTree().GetFocusItem(), nullptr);
  EXPECT_EQ(set.categories.begin()->second.size(), 1u);
}

TEST_F(FavoriteFolders, ChoosingAFavouriteSelectsItsFolderAndAGoneFolderShowsItsPath) {
  AddFolder(root + L"\\pics", u"Pics");
  AddFolder(root + L"\\gone", u"Gone");
  // The folder has to exist while it is added, since SelectFolder must find it in the tree; only
  // then can it be taken away.
  ASSERT_TRUE(RemoveDirectoryW((root + L"\\gone").c_str()));
  // A third folder is selected, so that choosing the gone favourite can be told apart from
  // choosing any other.
  SelectFolder(root + L"\\work");
  panel.ShowFavorites();
  const std::u16string gonePath = U16(root + L"\\gone");
  ASSERT_NE(ItemNamed(gonePath.c_str()), nullptr) << "a gone folder shows its path";
  // A folder that is gone cannot be resolved to a shell item, so the row carries no id list.
  EXPECT_EQ(static_cast<cFavoriteTreeView::cFavoriteItem*>(ItemNamed(gonePath.c_str()))->idList, nullptr);

  // As a click selects: the tree tells the panel.
  Container::cWideString shown;
  panel.GetFavoriteTree().SelectItem(ItemNamed(gonePath.c_str()), false, false);
  panel.GetFolderTree().GetSelectedPath(shown);
  // The folder tree stays on "work", where it was before the choice.
  EXPECT_EQ(std::u16string(shown.c_str()), U16(root + L"\\work")) << "a gone folder selects nothing";

  panel.GetFavoriteTree().SelectItem(ItemNamed(u"Pics"), false, false);
  panel.GetFolderTree().GetSelectedPath(shown);
  // Both sides are put in upper case, since the shell may spell the temporary path in another
  // letter case than the test did.
  EXPECT_EQ(Upper(std::wstring(shown.c_str(), shown.c_str() + shown.GetLength())), Upper(root + L"\\pics"));
}

TEST_F(FavoriteFolders, CommandStatesFollowTheShownTreeAndItsSelection) {
  AddFolder(root + L"\\pics", u"Pics");
  struct Case {
    const char* what;
    bool favorites;
    bool selectFavorite;
    std::map<std::int32_t, bool> states;
  } cases[] = {
      {"folder tree with a folder", false, false,
       {{ID_ADD_TO_FAVORITES, true}, {ID_DELETE_FAVORITE, false}, {ID_RENAME_FAVORITE, false},
        {ID_SHOW_FAVORITE, true}, {ID_SHOW_FILE_TREE, false}}},
      {"favourites, none selected", true, false,
       {{ID_ADD_TO_FAVORITES, false}, {ID_DELETE_FAVORITE, false}, {ID_RENAME_FAVORITE, false},
        {ID_SHOW_FAVORITE, false}, {ID_SHOW_FILE_TREE, true}}},
      {"favourites, one selected", true, true,
       {{ID_ADD_TO_FAVORITES, false}, {ID_DELETE_FAVORITE, true}, {ID_RENAME_FAVORITE, true},
        {ID_SHOW_FAVORITE, false}, {ID_SHOW_FILE_TREE, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.favorites)
      panel.ShowFavorites();
    else
      panel.ShowFolderTree();
    // Takes away a selection an earlier case may have left, so the rows do not depend on their
    // order.
    panel.GetFavoriteTree().ClearSelection();
    if (c.selectFavorite) panel.GetFavoriteTree().SetSelectedItem(ItemNamed(u"Pics"));
    // Adding needs the folder tree in view, deleting and renaming need the favourites in view with
    // one selected, and of the two show commands only the one for the hidden tree is enabled.
    for (const auto& [id, enabled] : c.states) EXPECT_EQ(Enabled(id), enabled) << id;
  }
}

}  // namespace
