// The file list's operations through the shell double: delete, rename, new folder,
// paste, verbs; then the real shell once for rename and delete.
#include <shlwapi.h>

#include <algorithm>
#include <cstring>

#include "browser/shell_browser_fixture_win.h"
#include "support/fake_data_object_win.h"
#include "support/host_home_win.h"

using namespace BrowserTest;

namespace {

// Paths are compared exactly, case included, so callers pass the same spelling they gave the
// cache.
bool CacheHas(cShellListView& list, const std::wstring& path) {
  for (const cThumbnailCache::cEntry& entry : list.GetCache().Entries())
    if (W(entry.path) == path) return true;
  return false;
}

// Puts a CF_HDROP block on the clipboard.
bool PutDropBlock(HWND owner, const std::vector<std::uint8_t>& block) {
  if (!OpenClipboard(owner)) return false;
  // Emptying the clipboard also makes the window its owner, which has to happen before any data is
  // set.
  EmptyClipboard();
  // The clipboard takes only moveable memory. Once SetClipboardData succeeds the system owns the
  // block, so it is not freed here.
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, block.size());
  std::memcpy(GlobalLock(memory), block.data(), block.size());
  GlobalUnlock(memory);
  const bool put = SetClipboardData(CF_HDROP, memory) != nullptr;
  CloseClipboard();
  return put;
}

// The names come back sorted, so a comparison with a fixed list does not depend on the row order.
std::vector<std::wstring> SelectedNames(cShellListView& list) {
  std::vector<std::wstring> names;
  for (std::int64_t i = 0; i < list.GetItemCount(); ++i)
    if (list.GetItem(i)->state & Window::cListBox::kSelected) {
      const std::wstring path = W(list.GetShellItem(i)->GetCachedPath());
      // Keeps what follows the last backslash: "C:\x\one.png" gives "one.png". With no backslash,
      // npos + 1 wraps to 0 and the whole text is kept.
      names.push_back(path.substr(path.find_last_of(L'\\') + 1));
    }
  std::sort(names.begin(), names.end());
  return names;
}

// The renamed item's relative list as its folder names it.
std::wstring RelativeName(cShellListView& list, std::int64_t index) {
  // The folder may answer in one of several STRRET forms. StrRetToBufW turns whichever it is into
  // plain text and releases any string the folder allocated. The name comes from the id list and
  // not from the cached path, so a rename that updated only the path would show up here.
  STRRET name = {};
  auto* item = list.GetShellItem(index);
  if (FAILED(list.GetFolder()->GetDisplayNameOf(reinterpret_cast<LPCITEMIDLIST>(item->relativeIdList),
                                                SHGDN_INFOLDER | SHGDN_FORPARSING, &name)))
    return L"";
  wchar_t text[MAX_PATH] = {};
  StrRetToBufW(&name, reinterpret_cast<LPCITEMIDLIST>(item->relativeIdList), text, MAX_PATH);
  std::wstring s(text);
  return s.substr(s.find_last_of(L'\\') + 1);
}

// Sets the user's "hide extensions of known types" for its lifetime.
class cHideExtensions {
 public:
  explicit cHideExtensions(bool hide) {
    RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Advanced", 0,
                    nullptr, 0, KEY_ALL_ACCESS, nullptr, &m_key, nullptr);
    DWORD size = sizeof(m_old);
    // Remembers whether the value existed as well as what it was, so that the destructor can
    // restore either state.
    m_had = RegQueryValueExW(m_key, L"HideFileExt", nullptr, nullptr, reinterpret_cast<BYTE*>(&m_old), &size) ==
            ERROR_SUCCESS;
    const DWORD value = hide ? 1 : 0;
    RegSetValueExW(m_key, L"HideFileExt", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
  }
  // A value that was absent before is deleted rather than written as 0, which leaves the user's
  // settings as they were found.
  ~cHideExtensions() {
    if (m_had)
      RegSetValueExW(m_key, L"HideFileExt", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&m_old), sizeof(m_old));
    else
      RegDeleteValueW(m_key, L"HideFileExt");
    RegCloseKey(m_key);
  }

 private:
  HKEY m_key = nullptr;
  DWORD m_old = 0;
  bool m_had = false;
};

}  // namespace

using ShellListOperations = cBrowserFixture;

TEST_F(ShellListOperations, DeletePassesOneBufferAndRemovesRowsAndCacheEntries) {
  ListRoot();
  const std::int64_t before = list.GetItemCount();
  // Nothing selected: nothing asked of the shell.
  list.ClearSelection();
  list.DeleteSelection();
  EXPECT_TRUE(cShellDouble::operations.empty());

  const std::vector<std::wstring> names = {L"one.png", L"two.png", L"three.png"};
  // Entries are put in the cache by hand, with no picture, so that their removal after the delete
  // can be observed.
  for (const std::wstring& name : names) list.GetCache().Add(U16(root + L"\\" + name).c_str(), nullptr);
  // Aborted at the shell's confirmation: the rows stay.
  Select({L"one.png", L"two.png", L"three.png"});
  cShellDouble::abort = true;
  // SendMessageW returns only after the list has handled the key, so the results can be checked
  // straight away.
  SendMessageW(list.GetHandle(), WM_KEYDOWN, VK_DELETE, 0);
  ASSERT_EQ(cShellDouble::operations.size(), 1u);
  EXPECT_EQ(list.GetItemCount(), before);
  EXPECT_TRUE(CacheHas(list, root + L"\\one.png"));

  cShellDouble::abort = false;
  SendMessageW(list.GetHandle(), WM_KEYDOWN, VK_DELETE, 0);
  ASSERT_EQ(cShellDouble::operations.size(), 2u);
  // Index 1 is the second request; the aborted one was recorded too and stays at index 0.
  const cShellDouble::cOperation& op = cShellDouble::operations[1];
  EXPECT_EQ(op.function, UINT(FO_DELETE));
  EXPECT_EQ(op.flags, FILEOP_FLAGS(0x140));
  ASSERT_EQ(op.from.size(), 3u) << "one buffer of three paths";
  // Adds up the expected buffer length. Three paths of 20, 20 and 22 units need 21 + 21 + 23 = 65,
  // and the closing NUL makes 66.
  std::size_t units = 0;
  for (const std::wstring& path : op.from) units += path.size() + 1;
  EXPECT_EQ(op.fromUnits, units + 1) << "each path with its NUL, then the final NUL";
  // Both sides are sorted because the test fixes which paths are sent, not their order.
  std::vector<std::wstring> sent = op.from;
  std::sort(sent.begin(), sent.end());
  std::vector<std::wstring> wanted;
  for (const std::wstring& name : names) wanted.push_back(root + L"\\" + name);
  std::sort(wanted.begin(), wanted.end());
  EXPECT_EQ(sent, wanted);
  EXPECT_EQ(list.GetItemCount(), before - 3);
  for (const std::wstring& name : names) {
    EXPECT_LT(IndexOf(name), 0) << "row gone";
    EXPECT_FALSE(CacheHas(list, root + L"\\" + name)) << "cache entry gone";
  }
}

TEST_F(ShellListOperations, RenameTable) {
  struct cCase {
    const char* what;
    const wchar_t* file;
    bool hideExtension;  // the box shows the name without its extension
    std::wstring typed;
    const wchar_t* result;  // null: nothing asked of the shell
  };
  // The cases run in order on one file, each starting from the name the previous one left:
  // photo.jpg, trip.jpg, trip.png, Trip.png. Moving or removing a renaming case breaks the ones
  // after it. In the last case root, a backslash and the typed name add up to exactly 270 units: a
  // root of 40 units gets 229 letters.
  const cCase cases[] = {
      {"hidden extension keeps the file's", L"photo.jpg", true, L"trip", L"trip.jpg"},
      {"shown extension takes the typed one", L"trip.jpg", false, L"trip.png", L"trip.png"},
      {"a change of case alone is applied", L"trip.png", false, L"Trip.png", L"Trip.png"},
      {"the same name asks nothing", L"Trip.png", false, L"Trip.png", nullptr},
      {"a 270-unit target is refused", L"Trip.png", false, std::wstring(270 - root.size() - 1, L'n'), nullptr},
  };
  ListRoot();
  for (const cCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case must see only its own request, which is then at index 0.
    cShellDouble::operations.clear();
    const std::int64_t index = IndexOf(c.file);
    ASSERT_GE(index, 0);
    list.ClearSelection();
    operations.BeginRenameFile(list, U16(root + L"\\" + c.file).c_str());
    HWND box = list.GetRenameBox().GetHandle();
    ASSERT_TRUE(IsWindowVisible(box)) << "the rename box opens";
    EXPECT_TRUE(list.GetItem(index)->state & Window::cListBox::kSelected);
    EXPECT_EQ(list.GetCurrentIndex(), index);
    // The shell's display name decides the extension rule.
    cHideExtensions hide(c.hideExtension);
    // The extension setting has to be in place before the focus moves, because the rename is
    // carried out while the box closes. The guard lives to the end of the loop body and restores
    // the setting before the next case.
    SetWindowTextW(box, c.typed.c_str());
    SetFocus(list.GetHandle());  // the box closes: the rename ends
    EXPECT_FALSE(IsWindowVisible(box));
    if (!c.result) {
      EXPECT_TRUE(cShellDouble::operations.empty());
      EXPECT_TRUE(Exists(root + L"\\" + c.file)) << "the item keeps its name";
      continue;
    }
    ASSERT_EQ(cShellDouble::operations.size(), 1u);
    const cShellDouble::cOperation& op = cShellDouble::operations[0];
    EXPECT_EQ(op.function, UINT(FO_RENAME));
    EXPECT_EQ(op.flags, FILEOP_FLAGS(0x40));
    ASSERT_EQ(op.to.size(), 1u);
    EXPECT_EQ(op.from[0], root + L"\\" + c.file);
    EXPECT_EQ(op.to[0], root + L"\\" + c.result);
    const std::int64_t renamed = IndexOf(c.result);
    ASSERT_EQ(renamed, index) << "the same row, found by its new path";
    // An exact comparison, so the trip.png to Trip.png case also proves that the new case reached
    // the id list.
    EXPECT_EQ(RelativeName(list, renamed), c.result) << "the relative list names the new file too";
  }
}

TEST_F(ShellListOperations, F2WithSeveralSelectedRenamesTheFirstOnDisk) {
  ListRoot();
  Select({L"one.png", L"two.png"});
  // The first item is the one with the lower row index, whatever order the names were selected in.
  const std::int64_t first = std::min(IndexOf(L"one.png"), IndexOf(L"two.png"));
  // Copied before the rename, since the row's cached path changes with it.
  const std::wstring name = W(list.GetShellItem(first)->GetCachedPath());
  SendMessageW(list.GetHandle(), WM_KEYDOWN, VK_F2, 0);
  HWND box = list.GetRenameBox().GetHandle();
  ASSERT_TRUE(IsWindowVisible(box));
  EXPECT_EQ(list.GetSelectedCount(), 1) << "the item renamed is the one selected";
  EXPECT_EQ(list.GetCurrentIndex(), first);
  {
    // With extensions shown the typed name is taken whole, including its ".png".
    cHideExtensions shown(false);
    SetWindowTextW(box, L"renamed.png");
    SetFocus(list.GetHandle());
  }
  ASSERT_EQ(cShellDouble::operations.size(), 1u) << "the typed name is applied, not dropped";
  EXPECT_EQ(cShellDouble::operations[0].from[0], name);
  EXPECT_EQ(cShellDouble::operations[0].to[0], root + L"\\renamed.png");
}

TEST_F(ShellListOperations, NewFolderTakesTheFirstFreeNameAndOpensItsRenameBox) {
  MakeDir(root + L"\\New Folder");
  MakeDir(root + L"\\New Folder 1");
  ListRoot();
  operations.CreateNewFolder(list);
  EXPECT_TRUE(Exists(root + L"\\New Folder 2"));
  const std::int64_t made = IndexOf(L"New Folder 2");
  ASSERT_GE(made, 0) << "listed after the refresh";
  EXPECT_EQ(list.GetCurrentIndex(), made);
  HWND box = list.GetRenameBox().GetHandle();
  EXPECT_TRUE(IsWindowVisible(box));
  wchar_t text[64] = {};
  GetWindowTextW(box, text, 64);
  EXPECT_EQ(std::wstring(text), L"New Folder 2");
  // Closes the box with the name unchanged, so that it is hidden before the second half checks
  // that it does not open again.
  SetFocus(list.GetHandle());

  // All nine names taken: nothing is made and no existing folder is renamed.
  for (int i = 3; i <= 8; ++i) MakeDir(root + L"\\New Folder " + std::to_wstring(i));
  // The list has to know the folders just made on disk. With the plain name and numbers 1 to 8,
  // nine names are now in use.
  list.Refresh();
  cShellDouble::operations.clear();
  operations.CreateNewFolder(list);
  EXPECT_FALSE(Exists(root + L"\\New Folder 9")) << "the tenth name is never tried";
  EXPECT_FALSE(IsWindowVisible(box));
  EXPECT_TRUE(cShellDouble::operations.empty());
}

TEST_F(ShellListOperations, PasteSelectsExactlyThePastedFilesAndADamagedBlockNone) {
  MakeDir(root + L"\\elsewhere");
  MakeFile(root + L"\\elsewhere\\new1.png");
  MakeFile(root + L"\\elsewhere\\new2.png");
  ListRoot();
  // An old selection outside the pasted files, which the paste has to replace and not extend.
  Select({L"notes.txt"});
  // new2.png comes first on purpose: the current row then shows whether clipboard order or
  // alphabetical order was followed.
  cShellDouble::pasteSources = {root + L"\\elsewhere\\new2.png", root + L"\\elsewhere\\new1.png"};
  cShellDouble::pasteTarget = root;
  ASSERT_TRUE(PutDropBlock(list.GetHandle(), FakeData::DropBlock(cShellDouble::pasteSources)));
  operations.PasteFromClipboard(list);
  ASSERT_EQ(cShellDouble::verbs.size(), 1u);
  EXPECT_EQ(cShellDouble::verbs[0], "paste");
  EXPECT_EQ(SelectedNames(list), (std::vector<std::wstring>{L"new1.png", L"new2.png"}));
  EXPECT_EQ(list.GetCurrentIndex(), IndexOf(L"new2.png")) << "the first name on the clipboard is current";
  EXPECT_FALSE(list.suppressChanges);

  // Another program's block cut before its end: no names are read from it.
  cShellDouble::Reset();
  // Both names exist in the listed folder, so a name wrongly read from the cut block would show up
  // as a selected row.
  ASSERT_TRUE(PutDropBlock(list.GetHandle(), FakeData::TruncatedDropBlock({root + L"\\one.png", root + L"\\two.png"})));
  operations.PasteFromClipboard(list);
  EXPECT_TRUE(SelectedNames(list).empty());
}

namespace {

// A context menu whose commands have no verb.
class cVerblessMenu : public IContextMenu {
 public:
  // No other interface is offered, and the out pointer is cleared as COM requires on failure.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  // The counts are constants because the menu lives on the test's stack; no Release may destroy
  // it.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE QueryContextMenu(HMENU, UINT, UINT, UINT, UINT) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE InvokeCommand(CMINVOKECOMMANDINFO*) override {
    ++invoked;
    return S_OK;
  }
  // Fails for every request, whichever text form is asked for, so no verb can be learned from this
  // menu.
  HRESULT STDMETHODCALLTYPE GetCommandString(UINT_PTR, UINT, UINT*, CHAR*, UINT) override { return E_FAIL; }
  int invoked = 0;
};

}  // namespace

TEST_F(ShellListOperations, VerbsAndTheirFollowUp) {
  ListRoot();
  const std::int64_t before = list.GetItemCount();
  cVerblessMenu verbless;
  EXPECT_FALSE(operations.RunMenuCommand(list, &verbless, {0}, 3)) << "a command without a verb does nothing";
  EXPECT_EQ(verbless.invoked, 0);
  EXPECT_TRUE(cShellDouble::verbs.empty());

  // Nothing selected: no verb runs.
  list.ClearSelection();
  EXPECT_FALSE(operations.InvokeVerbOnSelection(list, "copy"));
  EXPECT_TRUE(cShellDouble::verbs.empty());

  struct cCase {
    const char* verb;
    std::int64_t removed;
  };
  for (const cCase& c : {cCase{"copy", 0}, cCase{"cut", 0}, cCase{"delete", 2}}) {
    // Selected afresh on each turn, and "delete" comes last because it takes both rows out of the
    // list.
    Select({L"one.png", L"two.png"});
    const std::int64_t count = list.GetItemCount();
    EXPECT_TRUE(operations.InvokeVerbOnSelection(list, c.verb)) << c.verb;
    EXPECT_EQ(cShellDouble::verbs.back(), c.verb);
    EXPECT_EQ(list.GetItemCount(), count - c.removed) << c.verb;
  }
  // Only the rows are gone: the double leaves the files on disk, which is why the re-read further
  // down finds them again.
  EXPECT_EQ(list.GetItemCount(), before - 2);
  // A verb that changes files re-reads the folder: both rows come back from the disk.
  Select({L"photo.jpg"});
  EXPECT_TRUE(operations.InvokeVerbOnSelection(list, "rotate90"));
  EXPECT_EQ(list.GetItemCount(), before);

  // "open" on one folder browses into it instead of asking the shell.
  cShellDouble::verbs.clear();
  Select({L"e"});
  // The menu is null here, so browsing into a folder has to work without one.
  EXPECT_TRUE(operations.InvokeVerb(list, nullptr, {IndexOf(L"e")}, "open"));
  Container::cWideString listed;
  list.GetFolderPath(listed);
  EXPECT_EQ(W(listed), root + L"\\e");
  EXPECT_TRUE(cShellDouble::verbs.empty());
}

// --- the real shell, once each ---

namespace {

// Presses Yes of the shell's confirmation once it shows (a timer inside its loop).
void CALLBACK AnswerYes(HWND, UINT, UINT_PTR timer, DWORD) {
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM) -> BOOL {
        if (HWND yes = GetDlgItem(window, IDYES); yes && IsWindowVisible(window)) {
          // Posted, not sent: the dialog's own loop handles the click after this callback has
          // returned. Returning FALSE then ends the enumeration.
          PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDYES, BN_CLICKED), reinterpret_cast<LPARAM>(yes));
          return FALSE;
        }
        return TRUE;
      },
      0);
}

}  // namespace

TEST_F(ShellListOperations, TheRealShellRenamesAndDeletes) {
  // A null table takes the double out, so the calls from here on reach the real shell.
  SetShellCalls(nullptr);
  ListRoot();
  operations.BeginRenameFile(list, U16(root + L"\\notes.txt").c_str());
  HWND box = list.GetRenameBox().GetHandle();
  ASSERT_TRUE(IsWindowVisible(box));
  {
    cHideExtensions shown(false);
    SetWindowTextW(box, L"journal.txt");
    SetFocus(list.GetHandle());
  }
  EXPECT_TRUE(Exists(root + L"\\journal.txt"));
  EXPECT_FALSE(Exists(root + L"\\notes.txt"));
  EXPECT_GE(IndexOf(L"journal.txt"), 0);

  Select({L"journal.txt"});
  // Taken before the delete, as the later checks compare the trash folders with this earlier
  // state.
  const HostHome::cTrashes trashes;
  // The delete blocks inside the shell's confirmation, whose message loop runs this timer. It
  // repeats every 200 ms until killed, so a dialog that appears late is still answered.
  const UINT_PTR timer = SetTimer(nullptr, 0, 200, &AnswerYes);
  list.DeleteSelection();
  KillTimer(nullptr, timer);
  EXPECT_FALSE(Exists(root + L"\\journal.txt")) << "moved to the recycle bin after Yes";
  EXPECT_LT(IndexOf(L"journal.txt"), 0);
  // Into the tests' own recycle bin, not deleted for good; the host's is left as it was.
  if (!HostHome::Home().empty()) {
    // Exactly one new entry shows that the file was recycled into the tests' trash.
    EXPECT_EQ(trashes.AddedToTests(L"journal.txt"), 1u)
        << "XDG_DATA_HOME names the tests' trash (tests/CMakeLists.txt)";
    EXPECT_EQ(HostHome::Names(HostHome::HostTrash()), trashes.host);
  }
}
