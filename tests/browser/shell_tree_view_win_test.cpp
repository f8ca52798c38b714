// The folder tree on a temp folder tree: opening a path level by level, collapsing,
// rebuilding, expand buttons, right clicks, and the drop table of tree and list.
#include "browser/shell_browser_fixture_win.h"
#include "support/fake_data_object_win.h"

using namespace BrowserTest;

namespace {

// Records the folder paths the tree announces, in order, so a test can check the last one or that
// no announcement came.
class cListener : public cShellTreeViewListener {
 public:
  void OnFolderSelected(const Container::cWideString& path) override { paths.push_back(W(path)); }
  std::vector<std::wstring> paths;
};

Window::cTreeItem* Parent(cShellTreeView& tree, Window::cTreeItem* item) { return tree.GetParentItem(item); }

std::wstring Text(Window::cTreeItem* item) { return item ? W(item->text) : L"<none>"; }

}  // namespace

using ShellTree = cBrowserFixture;

TEST_F(ShellTree, SelectPathOpensEveryLevelAndStopsAtTheDeepestMatch) {
  cListener listener;
  tree.listeners.push_back(&listener);
  // The second argument also makes the list open the folder; the calls below that pass false only
  // move the tree's selection.
  ASSERT_TRUE(tree.SelectPath(U16(root + L"\\a\\b\\c\\d").c_str(), true));
  Window::cTreeItem* d = tree.GetFocusItem();
  EXPECT_EQ(Text(d), L"d");
  EXPECT_TRUE(d->IsSelected());
  EXPECT_EQ(FocusPath(), root + L"\\a\\b\\c\\d");
  // Images wait for a row's first paint.
  Window::cTreeItem* first = tree.GetRoot()->children.front().get();
  // Opening d may have scrolled the top row out of view, and a row that is not drawn keeps its
  // placeholder image. RDW_UPDATENOW paints before RedrawWindow returns, so the indexes can be
  // read right after it.
  tree.ScrollTo(cPoint{0, 0}, false);
  RedrawWindow(tree.GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_NE(first->imageIndex, Window::kImageAskOwner) << "a drawn row asked the shell for its images";
  EXPECT_NE(first->secondImageIndex, Window::kImageAskOwner);
  // Every level on the way is open.
  for (Window::cTreeItem *item = Parent(tree, d), *child = d; item && item != tree.GetRoot();
       child = item, item = Parent(tree, item)) {
    EXPECT_TRUE(item->IsExpanded()) << "above " << std::string(Text(child).begin(), Text(child).end());
  }
  ASSERT_FALSE(listener.paths.empty());
  // Just the last announcement is compared, so extra ones for the levels on the way would also
  // pass.
  EXPECT_EQ(listener.paths.back(), root + L"\\a\\b\\c\\d");
  Container::cWideString listed;
  EXPECT_TRUE(list.GetFolderPath(listed));
  EXPECT_EQ(W(listed), root + L"\\a\\b\\c\\d") << "the list follows when asked";

  // A folder gone from the disk: its id list still names it, but the walk cannot reach
  // it, and the tree says so and keeps its selection (not the folder above it).
  MakeDir(root + L"\\e\\f");
  MakeDir(root + L"\\e\\h");
  // The id list has to be made while f still exists, because the shell must parse the path. Only
  // then is the folder removed, which leaves an id list that names nothing on the disk.
  cPidl gone(ShellPidlFromPath(U16(root + L"\\e\\f").c_str()));
  ASSERT_TRUE(gone);
  RemoveDirectoryW((root + L"\\e\\f").c_str());
  // Forgets the announcement for d, so that the emptiness check below speaks for the failed
  // selection alone.
  listener.paths.clear();
  EXPECT_FALSE(tree.SelectPidl(gone.Get(), true));
  EXPECT_EQ(Text(tree.GetFocusItem()), L"d");
  EXPECT_TRUE(listener.paths.empty());
  list.GetFolderPath(listed);
  EXPECT_EQ(W(listed), root + L"\\a\\b\\c\\d") << "the list stays";
  EXPECT_FALSE(tree.SelectPath(U16(root + L"\\missing\\x").c_str(), false)) << "a path the shell cannot parse";
  EXPECT_EQ(Text(tree.GetFocusItem()), L"d") << "the selection stays";
  // A folder made after its parent's level was read (e holds h): the level is read again.
  MakeDir(root + L"\\e\\g");
  ASSERT_TRUE(tree.SelectPath(U16(root + L"\\e\\g").c_str(), false));
  EXPECT_EQ(FocusPath(), root + L"\\e\\g");
  // The tree holds a plain pointer to the local listener, so it is taken out before the listener
  // goes out of scope.
  tree.listeners.clear();
}

TEST_F(ShellTree, CollapsingTheSelectionsParentSelectsItWithoutTellingTheLists) {
  cListener listener;
  ASSERT_TRUE(tree.SelectPath(U16(root + L"\\a\\b\\c\\d").c_str(), true));
  // Added after the path is opened, so any recorded path can come only from the collapse.
  tree.listeners.push_back(&listener);
  Window::cTreeItem* d = tree.GetFocusItem();
  Window::cTreeItem* c = Parent(tree, d);
  ASSERT_EQ(Text(c), L"c");
  // Closing c drops its child items, and d is one of them. The pointer d must not be used after
  // this call; c itself stays valid.
  tree.ExpandItemAndNotify(c, false);  // the user's toggle: notification 7
  EXPECT_EQ(tree.GetFocusItem(), c);
  EXPECT_TRUE(c->IsSelected());
  EXPECT_TRUE(c->children.empty()) << "a closed branch is dropped";
  EXPECT_TRUE(listener.paths.empty()) << "no listener hears of it";
  Container::cWideString listed;
  list.GetFolderPath(listed);
  EXPECT_EQ(W(listed), root + L"\\a\\b\\c\\d") << "the list still shows the folder it showed";
  tree.listeners.clear();
}

TEST_F(ShellTree, RefreshKeepsPathExpandedStateAndScroll) {
  ASSERT_TRUE(tree.SelectPath(U16(root + L"\\a\\b").c_str(), false));
  Window::cTreeItem* b = tree.GetFocusItem();
  // Selecting b does not by itself promise that b is open, so it is opened here to give the
  // refresh an expanded state to restore.
  tree.SetItemExpanded(b, true);
  ASSERT_TRUE(b->IsExpanded());
  // The resize comes before EnsureVisible, so the scroll position saved below belongs to the 60
  // pixel high window. In a window tall enough for all rows it could be 0, and the comparison
  // would prove little.
  MoveWindow(tree.GetHandle(), 0, 0, 240, 60, TRUE);  // short enough to scroll
  tree.EnsureVisible(b);
  const cPoint scroll = tree.GetScrollPosition();
  tree.Refresh();
  // The refresh rebuilds the items, so the focus item is fetched anew and b is not used again.
  Window::cTreeItem* again = tree.GetFocusItem();
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, nullptr);
  EXPECT_EQ(FocusPath(), root + L"\\a\\b");
  EXPECT_TRUE(again->IsExpanded());
  EXPECT_EQ(Text(again->children.empty() ? nullptr : again->children[0].get()), L"c");
  EXPECT_EQ(tree.GetScrollPosition().y, scroll.y);
  // The rebuild message does the same, unless a drag started here runs.
  SendMessageW(tree.GetHandle(), cShellTreeView::kRebuildMessage, 0, 0);
  // SendMessageW returns after the window has handled the message, so the rebuild is checked
  // without pumping.
  EXPECT_EQ(FocusPath(), root + L"\\a\\b");
  // The selected folder gone: the nearest folder still there is selected.
  ASSERT_TRUE(tree.SelectPath(U16(root + L"\\a\\b\\c\\d").c_str(), false));
  RemoveDirectoryW((root + L"\\a\\b\\c\\d").c_str());
  tree.Refresh();
  // With d removed, the walk along the old path ends at c, the last folder that still exists.
  EXPECT_EQ(FocusPath(), root + L"\\a\\b\\c");
}

TEST_F(ShellTree, AFolderWithoutSubFoldersLosesItsExpandButton) {
  ASSERT_TRUE(tree.SelectPath(U16(root + L"\\a").c_str(), false));
  // The parent of a stands for the root folder, and e is then looked up by name among the siblings
  // of a.
  Window::cTreeItem* rootItem = Parent(tree, tree.GetFocusItem());
  Window::cTreeItem* e = nullptr;
  for (auto& child : rootItem->children)
    if (Text(child.get()) == L"e") e = child.get();
  ASSERT_NE(e, nullptr);
  // Expanding is what reads the sub folders of e. None are found, so the item stays childless and
  // gives up its parent flag.
  tree.ExpandItemAndNotify(e, true);
  EXPECT_TRUE(e->children.empty());
  EXPECT_FALSE(e->IsParent()) << "no expand button once it is known to be empty";
  Window::cTreeItem* a = tree.GetFocusItem();
  tree.ExpandItemAndNotify(a, true);
  EXPECT_TRUE(a->IsParent());
  // The counterpart: a holds the single sub folder b, so it keeps its button and gets one child.
  EXPECT_EQ(a->children.size(), 1u);
}

TEST_F(ShellTree, ARightClickRetargetsVerbsNotTheVisibleSelection) {
  ASSERT_TRUE(tree.SelectPath(U16(root + L"\\a\\b").c_str(), false));
  Window::cTreeItem* b = tree.GetFocusItem();
  Window::cTreeItem* a = Parent(tree, b);
  const cRect row = tree.GetItemRect(a);
  // The row's rectangle is in content coordinates, but a mouse message carries client coordinates,
  // so the scroll position has to be taken into account. The middle of the row is used: a row from
  // 20 to 36 gives y = 28.
  const cPoint client = tree.ClientFromContent(cPoint{row.left + 30, (row.top + row.bottom) / 2});
  SendMessageW(tree.GetHandle(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(client.x, client.y));
  // Focus and selection are separate states here. The right click moves the focus to a, which
  // FocusPath and the verbs follow, while b keeps its selected flag.
  EXPECT_EQ(tree.GetFocusItem(), a) << "verbs and the menu act on the clicked folder";
  EXPECT_TRUE(b->IsSelected()) << "the visible selection stays";
  EXPECT_FALSE(a->IsSelected());
  EXPECT_EQ(FocusPath(), root + L"\\a");
  ASSERT_TRUE(tree.InvokeVerb("copy"));
  // The shell double records the verbs it is given. A count of 1 relies on that record being empty
  // when the test starts.
  ASSERT_EQ(cShellDouble::verbs.size(), 1u);
  EXPECT_EQ(cShellDouble::verbs[0], "copy");
}

// --- the drop table ---

TEST_F(ShellTree, DropEffectsOverTreeFoldersAndListRows) {
  ASSERT_TRUE(tree.SelectPath(U16(root + L"\\a").c_str(), false));
  Window::cTreeItem* a = tree.GetFocusItem();
  const POINTL overA = TreePoint(a);
  const std::wstring drive = root.substr(0, 1);
  // Any letter other than the root's will do: a root on C: gives Z, a root on Z: gives Y. The test
  // creates no file there, so the drive in the path must be enough to decide.
  const std::wstring otherDrive = drive == L"Z" ? L"Y" : L"Z";
  constexpr std::uint32_t both = kDropEffectCopy | kDropEffectMove;
  struct cCase {
    const char* what;
    std::wstring file;
    std::uint32_t keys, allowed, effect;
  };
  // Each row gives the dragged file, the keys, the effects the source allows and the expected
  // result. Without keys the drive decides; Ctrl asks for a copy and Shift for a move. If the
  // source does not allow the wanted effect, the other one is taken: Shift with only copy allowed
  // gives copy. Dropping a folder on itself gives none whatever the keys.
  const cCase cases[] = {
      {"same drive moves", root + L"\\photo.jpg", 0, both, kDropEffectMove},
      {"other drive copies", otherDrive + L":\\pics\\x.jpg", 0, both, kDropEffectCopy},
      {"Ctrl copies", root + L"\\photo.jpg", MK_CONTROL, both, kDropEffectCopy},
      {"Shift moves across drives", otherDrive + L":\\pics\\x.jpg", MK_SHIFT, both, kDropEffectMove},
      {"Shift without move allowed copies", otherDrive + L":\\pics\\x.jpg", MK_SHIFT, kDropEffectCopy,
       kDropEffectCopy},
      {"Ctrl when only move is allowed moves", root + L"\\photo.jpg", MK_CONTROL, kDropEffectMove, kDropEffectMove},
      {"a folder over itself gives none", root + L"\\a", 0, both, kDropEffectNone},
      {"its name in other case too", root + L"\\A", MK_CONTROL, both, kDropEffectNone},
  };
  for (const cCase& c : cases) {
    FakeData::cDataObject data = FakeData::Files({c.file});
    EXPECT_EQ(tree.OnDragEnter(&data, c.keys, overA, c.allowed), c.effect) << "tree: " << c.what;
    // GetDropEffect takes no data object, so it works from the files OnDragEnter was given. It
    // must therefore follow that call, and must agree with it for the same keys and point.
    EXPECT_EQ(tree.GetDropEffect(c.keys, overA, c.allowed), c.effect) << "tree: " << c.what;
    // The folder under the pointer is highlighted in every case, even in the last two, where the
    // effect is none.
    EXPECT_EQ(tree.GetDropHighlight(), a) << c.what;
  }
  FakeData::cDataObject text = FakeData::PlainText(L"C:\\not\\files");
  EXPECT_EQ(tree.OnDragEnter(&text, 0, overA, both), kDropEffectNone) << "no files, no drop";

  // The list: a folder row is the target, the empty area the listed folder.
  ListRoot();
  const std::int64_t e = IndexOf(L"e");
  ASSERT_GE(e, 0);
  Container::cWideString target;
  EXPECT_TRUE(operations.DropHitTest(list, ListPoint(e), target));
  EXPECT_EQ(W(target), root + L"\\e");
  EXPECT_EQ(list.GetHotIndex(), e) << "the row is highlighted";
  RECT client{};
  GetClientRect(list.GetHandle(), &client);
  // Five pixels in from the bottom right corner, where the few rows are expected not to reach: a
  // 400 x 300 client area gives (395, 295). Drag points are in screen coordinates, hence the
  // conversion.
  POINT empty{client.right - 5, client.bottom - 5};
  ClientToScreen(list.GetHandle(), &empty);
  EXPECT_TRUE(operations.DropHitTest(list, POINTL{empty.x, empty.y}, target));
  EXPECT_EQ(W(target), root);
  // Leaving the row for the empty area must also remove the highlight that the hit test on e set.
  EXPECT_EQ(list.GetHotIndex(), -1);
  const std::int64_t photo = IndexOf(L"photo.jpg");
  EXPECT_TRUE(operations.DropHitTest(list, ListPoint(photo), target)) << "a file row: the listed folder";
  EXPECT_EQ(W(target), root);
  FakeData::cDataObject other = FakeData::Files({otherDrive + L":\\pics\\x.jpg"});
  // The list follows the same drive rule as the tree: with no keys held, another drive copies and
  // the same drive moves.
  EXPECT_EQ(operations.OnDragEnter(list, &other, 0, ListPoint(e), both), kDropEffectCopy);
  FakeData::cDataObject same = FakeData::Files({root + L"\\photo.jpg"});
  EXPECT_EQ(operations.OnDragEnter(list, &same, 0, ListPoint(e), both), kDropEffectMove);
}

TEST_F(ShellTree, DroppedFilesAreCopiedIntoTheTreeFolderAndItOpens) {
  MakeDir(root + L"\\src");
  MakeFile(root + L"\\src\\drop1.png");
  MakeFile(root + L"\\src\\drop2.png");
  ASSERT_TRUE(tree.SelectPath(U16(root + L"\\a").c_str(), false));
  Window::cTreeItem* a = tree.GetFocusItem();
  const POINTL overA = TreePoint(a);
  FakeData::cDataObject data = FakeData::Files({root + L"\\src\\drop1.png", root + L"\\src\\drop2.png"});
  const std::uint32_t both = kDropEffectCopy | kDropEffectMove;
  ASSERT_EQ(tree.OnDragEnter(&data, MK_CONTROL, overA, both), kDropEffectCopy);
  // The drop repeats the arguments of the enter call and reports the effect carried out. The files
  // are looked for directly afterwards, so the copy must be finished when OnDrop returns.
  EXPECT_EQ(tree.OnDrop(&data, MK_CONTROL, overA, both), kDropEffectCopy);
  EXPECT_TRUE(Exists(root + L"\\a\\drop1.png"));
  EXPECT_TRUE(Exists(root + L"\\a\\drop2.png"));
  EXPECT_TRUE(Exists(root + L"\\src\\drop1.png")) << "copied, not moved";
  EXPECT_TRUE(a->IsExpanded());
  EXPECT_EQ(tree.GetDropHighlight(), nullptr) << "the folder stays drawn as the drop's target";
  Container::cWideString listed;
  list.GetFolderPath(listed);
  EXPECT_EQ(W(listed), root + L"\\a") << "the list shows the target";
}

TEST_F(ShellTree, DeletingTheCurrentFolderByVerbSelectsItsParent) {
  ASSERT_TRUE(tree.SelectPath(U16(root + L"\\a\\b\\c").c_str(), true));
  ASSERT_TRUE(tree.InvokeVerb("delete"));
  ASSERT_EQ(cShellDouble::verbs, std::vector<std::string>{"delete"});
  EXPECT_EQ(FocusPath(), root + L"\\a\\b");
  Container::cWideString listed;
  list.GetFolderPath(listed);
  EXPECT_EQ(W(listed), root + L"\\a\\b") << "the list follows the parent";
  // Called directly, without running a verb, to show that the step after a verb leaves the
  // selection alone for a verb like this one.
  tree.AfterVerb("properties");
  EXPECT_EQ(FocusPath(), root + L"\\a\\b") << "other verbs change nothing";
}

TEST_F(ShellTree, FilesDroppedOnTheListFollowTheDropRule) {
  MakeDir(root + L"\\src");
  MakeFile(root + L"\\src\\m1.png");
  MakeFile(root + L"\\src\\m2.png");
  ListRoot();
  // A drop on the folder row e with Ctrl copies into e.
  FakeData::cDataObject data = FakeData::Files({root + L"\\src\\m1.png"});
  const std::uint32_t both = kDropEffectCopy | kDropEffectMove;
  // The point depends on where the row of e is, so it is computed after the list has been filled.
  const POINTL overE = ListPoint(IndexOf(L"e"));
  ASSERT_EQ(operations.OnDragEnter(list, &data, MK_CONTROL, overE, both), kDropEffectCopy);
  EXPECT_EQ(operations.OnDrop(list, &data, MK_CONTROL, overE, both), kDropEffectCopy);
  EXPECT_TRUE(Exists(root + L"\\e\\m1.png"));
  EXPECT_TRUE(Exists(root + L"\\src\\m1.png"));
  // Files given by WM_DROPFILES with Ctrl held are copied into the listed folder.
  Container::cStringList names;
  names.Add(U16(root + L"\\src\\m1.png").c_str());
  names.Add(U16(root + L"\\src\\m2.png").c_str());
  BYTE keys[256] = {};
  GetKeyboardState(keys);
  const BYTE control = keys[VK_CONTROL];
  // OnFilesDropped gets no key state as an argument, so Ctrl is pressed in this thread's keyboard
  // table instead. The high bit, 0x80, marks a key as down.
  keys[VK_CONTROL] = 0x80;
  SetKeyboardState(keys);
  POINT at{5, 5};
  list.OnFilesDropped(&names, &at);
  // Puts the saved state of Ctrl back, so that code running later on this thread does not see the
  // key as held.
  keys[VK_CONTROL] = control;
  SetKeyboardState(keys);
  EXPECT_TRUE(Exists(root + L"\\m1.png"));
  EXPECT_TRUE(Exists(root + L"\\m2.png"));
  EXPECT_TRUE(Exists(root + L"\\src\\m2.png")) << "copied with Ctrl";
  EXPECT_GE(IndexOf(L"m2.png"), 0) << "the list refreshed";
}
