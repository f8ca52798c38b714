// The folder tree opening a folder of 2,000 sub-folders, in the browser test executable's
// bench mode (win64 under Wine; a disabled test, so the test runs never time anything):
//
//   wine build/win64/tests/test_browser.exe --gtest_also_run_disabled_tests
//        --gtest_filter='ShellTreeBench.*'
//
// Ours: the folder tree's expand of that folder (its sub-folders read from the shell,
// sorted, laid out) to the end of the paint. Beside it, the system tree view filled the
// same way: the same enumeration, the same attributes and display names asked of the
// shell, the items inserted and sorted by the folder's own order (TVM_SORTCHILDRENCB with
// CompareIDs, as the system's folder chooser does), expanded and painted. The best of
// three rounds; each round collapses first, so every expand reads the folder again. A
// 2,000-folder tree is made once in the temporary folder and kept for later runs.
#include <windows.h>

#include <commctrl.h>
#include <shlobj.h>
#include <shlwapi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "browser/shell_tree_view.h"
#include "toolkit/core/skin/flat_skin.h"

namespace {

constexpr int kFolders = 2000;

double Now() {
  LARGE_INTEGER counter, frequency;
  QueryPerformanceCounter(&counter);
  QueryPerformanceFrequency(&frequency);
  return double(counter.QuadPart) * 1000.0 / double(frequency.QuadPart);
}

void Pump() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

std::filesystem::path MakeFolders() {
  const std::filesystem::path root = std::filesystem::temp_directory_path() / "mv_tree_bench_2000";
  for (int i = 0; i < kFolders; ++i) {
    // Every tenth one has a folder inside, so some rows keep their expand button.
    const std::filesystem::path sub = root / ("Folder " + std::to_string(10000 + (i * 7919) % kFolders));
    if (!std::filesystem::exists(sub)) std::filesystem::create_directories(sub);
    if (i % 10 == 0) std::filesystem::create_directories(sub / "inner");
  }
  return root;
}

constexpr SFGAOF kAttributes = SFGAO_HASSUBFOLDER | SFGAO_FOLDER | SFGAO_STREAM | SFGAO_HIDDEN | SFGAO_READONLY |
                               SFGAO_SHARE | SFGAO_LINK | SFGAO_GHOSTED | SFGAO_ISSLOW | SFGAO_CANRENAME;

struct cSystemItem {
  LPITEMIDLIST child = nullptr;
  std::wstring name;
};

int CALLBACK CompareBySystem(LPARAM a, LPARAM b, LPARAM folder) {
  const HRESULT hr = reinterpret_cast<IShellFolder*>(folder)->CompareIDs(
      0, reinterpret_cast<cSystemItem*>(a)->child, reinterpret_cast<cSystemItem*>(b)->child);
  return FAILED(hr) ? 0 : short(HRESULT_CODE(hr));
}

// The system tree view: one parent row, its children read from the shell when timed.
double RunSystem(HWND parent, const std::filesystem::path& root, int& rows) {
  HWND tree = CreateWindowExW(0, WC_TREEVIEWW, L"", WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES, 400, 0,
                              400, 700, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
  TVINSERTSTRUCTW top{};
  top.hParent = TVI_ROOT;
  top.hInsertAfter = TVI_LAST;
  top.item.mask = TVIF_TEXT | TVIF_CHILDREN;
  top.item.pszText = const_cast<LPWSTR>(L"mv_tree_bench_2000");
  top.item.cChildren = 1;
  HTREEITEM parentItem = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEMW, 0, LPARAM(&top)));
  UpdateWindow(tree);
  double best = 1e30;
  for (int round = 0; round < 3; ++round) {
    std::vector<cSystemItem*> items;
    const double start = Now();
    IShellFolder* desktop = nullptr;
    IShellFolder* folder = nullptr;
    LPITEMIDLIST absolute = nullptr;
    SHGetDesktopFolder(&desktop);
    desktop->ParseDisplayName(nullptr, nullptr, const_cast<LPWSTR>(root.wstring().c_str()), nullptr, &absolute,
                              nullptr);
    desktop->BindToObject(absolute, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&folder));
    IEnumIDList* children = nullptr;
    if (folder && SUCCEEDED(folder->EnumObjects(nullptr, SHCONTF_FOLDERS, &children)) && children) {
      LPITEMIDLIST child = nullptr;
      ULONG fetched = 0;
      while (children->Next(1, &child, &fetched) == S_OK && fetched == 1) {
        SFGAOF attributes = kAttributes;
        LPCITEMIDLIST one[1] = {child};
        if (FAILED(folder->GetAttributesOf(1, one, &attributes))) continue;
        auto* item = new cSystemItem;
        item->child = child;
        LPITEMIDLIST whole = ILCombine(absolute, child);
        STRRET name{};
        wchar_t text[MAX_PATH] = {};
        if (SUCCEEDED(folder->GetDisplayNameOf(child, SHGDN_NORMAL, &name))) StrRetToBufW(&name, child, text, MAX_PATH);
        item->name = text;
        ILFree(whole);
        items.push_back(item);
        TVINSERTSTRUCTW insert{};
        insert.hParent = parentItem;
        insert.hInsertAfter = TVI_LAST;
        insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_CHILDREN;
        insert.item.pszText = item->name.data();
        insert.item.lParam = LPARAM(item);
        insert.item.cChildren = (attributes & SFGAO_HASSUBFOLDER) ? 1 : 0;
        SendMessageW(tree, TVM_INSERTITEMW, 0, LPARAM(&insert));
      }
      children->Release();
    }
    TVSORTCB sort{};
    sort.hParent = parentItem;
    sort.lpfnCompare = CompareBySystem;
    sort.lParam = LPARAM(folder);
    SendMessageW(tree, TVM_SORTCHILDRENCB, 0, LPARAM(&sort));
    SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, LPARAM(parentItem));
    UpdateWindow(tree);
    best = std::min(best, Now() - start);
    rows = int(items.size());
    SendMessageW(tree, TVM_EXPAND, TVE_COLLAPSE | TVE_COLLAPSERESET, LPARAM(parentItem));
    for (cSystemItem* item : items) {
      CoTaskMemFree(item->child);
      delete item;
    }
    if (folder) folder->Release();
    if (desktop) desktop->Release();
    CoTaskMemFree(absolute);
    UpdateWindow(tree);
  }
  DestroyWindow(tree);
  return best;
}

double RunOurs(HWND parent, const std::filesystem::path& root, int& rows) {
  cShellTreeView tree;
  tree.Create(0, u"", WS_CHILD | WS_VISIBLE | Window::kTreeExpandButtons, cRect(0, 0, 400, 700), parent, 1, nullptr);
  if (!tree.SelectPath(root.u16string().c_str(), false) || !tree.GetFocusItem()) {
    tree.Destroy();
    return -1;
  }
  Window::cTreeWindow::cItem* item = tree.GetFocusItem();
  UpdateWindow(tree.GetHandle());
  double best = 1e30;
  for (int round = 0; round < 3; ++round) {
    tree.SetItemExpanded(item, false);
    UpdateWindow(tree.GetHandle());
    const double start = Now();
    tree.SetItemExpanded(item, true);
    UpdateWindow(tree.GetHandle());
    best = std::min(best, Now() - start);
    rows = int(item->children.size());
  }
  tree.Destroy();
  return best;
}

TEST(ShellTreeBench, DISABLED_Expand2000SubFolders) {
  OleInitialize(nullptr);
  InitCommonControls();
  const std::filesystem::path root = MakeFolders();
  Window::cWindow::RegisterClass();
  Window::cTreeWindow::RegisterClass();
  Skin::cFlatSkin skin;
  skin.SetColors(nullptr);
  skin.CreateFonts();
  Skin::SetCurrentSkin(&skin);
  Window::cWindow frame;
  frame.Create(0, u"Folder tree", WS_OVERLAPPEDWINDOW | WS_VISIBLE, cRect(0, 0, 820, 740), nullptr, 0, nullptr);
  Pump();
  int ourRows = 0, systemRows = 0;
  const double ours = RunOurs(frame.GetHandle(), root, ourRows);
  Pump();
  const double system = RunSystem(frame.GetHandle(), root, systemRows);
  Pump();
  std::printf("expand %d sub-folders to the paint: ours %.1f ms (%d rows), system tree view %.1f ms (%d rows)\n",
              kFolders, ours, ourRows, system, systemRows);
  frame.Destroy();
  Pump();
  Skin::SetCurrentSkin(nullptr);
}

}  // namespace
