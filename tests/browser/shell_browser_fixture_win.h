#pragma once
// A folder tree on the temp drive with a shell tree and a shell file list over it, and a
// double of the shell's file operation and menu commands that records what it is asked.
#include <windows.h>
#include <ole2.h>
#include <shellapi.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser/shell_calls_win.h"
#include "browser/shell_list_operations_win.h"
#include "browser/shell_tree_view.h"
#include "foundation/path.h"
#include "foundation/utf.h"
#include "toolkit/core/window_toolkit_win.h"
#include "toolkit/test_skin_win.h"

namespace BrowserTest {

inline std::u16string U16(const std::wstring& s) { return std::u16string(s.begin(), s.end()); }
inline std::wstring W(const std::u16string& s) { return std::wstring(s.begin(), s.end()); }
inline std::wstring W(const Container::cWideString& s) { return std::wstring(AsWchar(s.c_str()), s.GetLength()); }

inline void MakeDir(const std::wstring& path) { CreateDirectoryW(path.c_str(), nullptr); }
inline void MakeFile(const std::wstring& path, std::size_t bytes = 16) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  std::vector<char> data(bytes, 'x');
  DWORD written = 0;
  if (bytes) WriteFile(file, data.data(), DWORD(bytes), &written, nullptr);
  CloseHandle(file);
}
inline bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The list of strings a shell path buffer holds, up to its double NUL.
inline std::vector<std::wstring> SplitBuffer(const wchar_t* buffer) {
  std::vector<std::wstring> out;
  if (!buffer) return out;
  for (const wchar_t* p = buffer; *p; p += wcslen(p) + 1) out.emplace_back(p);
  return out;
}

// Records every file operation and command; answers done, or aborted when asked.
struct cShellDouble {
  struct cOperation {
    UINT function = 0;
    FILEOP_FLAGS flags = 0;
    std::vector<std::wstring> from, to;
    std::size_t fromUnits = 0;  // units up to and including the double NUL
  };
  static inline std::vector<cOperation> operations;
  static inline std::vector<std::string> verbs;
  static inline bool abort = false;
  // Renames are carried out on disk, so the shell finds the renamed file afterwards.
  static inline bool performRenames = true;
  // "paste" copies these files into pasteTarget, as the shell's paste would.
  static inline std::vector<std::wstring> pasteSources;
  static inline std::wstring pasteTarget;

  static int FileOperation(SHFILEOPSTRUCTW* operation) {
    cOperation record;
    record.function = operation->wFunc;
    record.flags = operation->fFlags;
    record.from = SplitBuffer(operation->pFrom);
    record.to = SplitBuffer(operation->pTo);
    if (operation->pFrom) {
      const wchar_t* p = operation->pFrom;
      while (p[0] || p[1]) ++p;
      record.fromUnits = std::size_t(p - operation->pFrom) + 2;
    }
    operations.push_back(record);
    if (abort) {
      operation->fAnyOperationsAborted = TRUE;
      return 0;
    }
    operation->fAnyOperationsAborted = FALSE;
    // Through a third name, so a change of letter case alone also reaches the disk.
    if (operation->wFunc == FO_RENAME && performRenames && !record.from.empty() && !record.to.empty()) {
      const std::wstring step = record.from[0] + L".renaming";
      MoveFileW(record.from[0].c_str(), step.c_str());
      MoveFileW(step.c_str(), record.to[0].c_str());
    }
    return 0;
  }
  static HRESULT Invoke(IContextMenu*, CMINVOKECOMMANDINFO* info) {
    std::string verb = IS_INTRESOURCE(info->lpVerb) ? "#" + std::to_string(LOWORD(info->lpVerb)) : info->lpVerb;
    verbs.push_back(verb);
    if (verb == "paste")
      for (const std::wstring& source : pasteSources)
        CopyFileW(source.c_str(), (pasteTarget + L"\\" + source.substr(source.find_last_of(L'\\') + 1)).c_str(), FALSE);
    return S_OK;
  }
  static void Reset() {
    operations.clear();
    verbs.clear();
    abort = false;
    performRenames = true;
    pasteSources.clear();
    pasteTarget.clear();
  }
};

class cParent : public Window::cWindow {};

// root\a\b\c\d (four levels), root\e (no sub-folders), root\photo.jpg, root\one.png,
// root\two.png, root\three.png, root\notes.txt; a tree and a list side by side.
class cBrowserFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    OleInitialize(nullptr);
    Window::cTreeWindow::RegisterClass();
    Window::cListBox::RegisterClass();
    static int serial = 0;
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    root = std::wstring(temp) + L"mvb84_" + std::to_wstring(GetCurrentProcessId()) + L"_" + std::to_wstring(++serial);
    if (root.back() == L'\\') root.pop_back();
    MakeDir(root);
    MakeDir(root + L"\\a");
    MakeDir(root + L"\\a\\b");
    MakeDir(root + L"\\a\\b\\c");
    MakeDir(root + L"\\a\\b\\c\\d");
    MakeDir(root + L"\\e");
    for (const wchar_t* name : {L"photo.jpg", L"one.png", L"two.png", L"three.png", L"notes.txt"})
      MakeFile(root + L"\\" + name);
    cShellDouble::Reset();
    calls.fileOperation = &cShellDouble::FileOperation;
    calls.invokeCommand = &cShellDouble::Invoke;
    SetShellCalls(&calls);
    SetShellListOperations(&operations);
    ASSERT_TRUE(parent.Create(0, u"", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, {0, 0, 640, 400}, nullptr, 0, nullptr));
    ASSERT_TRUE(tree.Create(0, u"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | Window::kTreeExpandButtons,
                            {0, 0, 240, 400}, parent.GetHandle(), 101, nullptr));
    ASSERT_TRUE(list.Create(0, u"", WS_CHILD | WS_VISIBLE | WS_VSCROLL, {250, 0, 640, 400}, parent.GetHandle(), 102,
                            nullptr));
    list.SetViewMode(cShellListView::kViewSmallIcons);
    tree.listViews.push_back(&list);
    list.attachedTrees.push_back(&tree);
  }
  void TearDown() override {
    tree.listViews.clear();
    list.attachedTrees.clear();
    if (list.GetHandle()) list.Destroy();
    if (tree.GetHandle()) tree.Destroy();
    if (parent.GetHandle()) parent.Destroy();
    SetShellCalls(nullptr);
    SetShellListOperations(nullptr);
    DeleteDirectoryTree(U16(root).c_str());
  }

  // The list shows root; the index of a name, -1 when not listed.
  void ListRoot() { ASSERT_EQ(list.BrowsePath(U16(root).c_str(), false), S_OK); }
  std::int64_t IndexOf(const std::wstring& name) {
    return list.FindItemByPath(U16(root + L"\\" + name).c_str());
  }
  void Select(std::initializer_list<const wchar_t*> names) {
    list.ClearSelection();
    for (const wchar_t* name : names) {
      const std::int64_t i = IndexOf(name);
      ASSERT_GE(i, 0) << "listed: " << std::string(name, name + wcslen(name));
      list.GetItem(i)->state |= Window::cListBox::kSelected;
    }
  }
  // The screen point in the middle of a list item.
  POINTL ListPoint(std::int64_t index) {
    Window::cListBox::cItemRects rects;
    EXPECT_TRUE(list.GetItemRect(index, rects));
    const cPoint scroll = list.GetScrollPosition();
    POINT p{(rects.cell.left + rects.cell.right) / 2 - scroll.x, (rects.cell.top + rects.cell.bottom) / 2 - scroll.y};
    ClientToScreen(list.GetHandle(), &p);
    return POINTL{p.x, p.y};
  }
  POINTL TreePoint(Window::cTreeItem* item) {
    const cRect row = tree.GetItemRect(item);
    const cPoint client = tree.ClientFromContent(cPoint{row.left + 30, (row.top + row.bottom) / 2});
    POINT p{client.x, client.y};
    ClientToScreen(tree.GetHandle(), &p);
    return POINTL{p.x, p.y};
  }
  std::wstring FocusPath() {
    Container::cWideString path;
    tree.GetSelectedPath(path);
    return W(path);
  }

  std::wstring root;
  cShellCalls calls;
  cShellListFileOperations operations;
  cParent parent;
  cShellTreeView tree;
  cShellListView list;
};

}  // namespace BrowserTest
