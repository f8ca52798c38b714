// The tree window beside the system tree view, in one process under the same
// display: 1,000 parents of 100 leaves each, with the same texts on both sides.
// Timed: expanding every parent, making the last row visible, 100 Down keys with the
// focus nearEnd the end (each followed by a paint), and sorting the root's children by
// text. Wall-clock milliseconds, the best of three rounds; a fresh tree per round.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "toolkit/controls/tree_window.h"
#include "toolkit/core/skin/skin.h"

namespace {

constexpr int kParents = 1000;
constexpr int kLeaves = 100;
// Equal to kLeaves on purpose: starting on the last parent's row, 100 Down presses pass its 100
// leaves and stop exactly on the last row. Changing one without the other sets off the warning in
// RunOurs.
constexpr int kKeys = 100;

double Now() {
  LARGE_INTEGER count, frequency;
  QueryPerformanceCounter(&count);
  QueryPerformanceFrequency(&frequency);
  return double(count.QuadPart) * 1000.0 / double(frequency.QuadPart);
}

// Parents go in descending order, so that sorting has work to do.
std::wstring ParentText(int i) { return L"Folder " + std::to_wstring(100000 + kParents - i); }
// Both sides build their rows from these two functions, so leaf 5 of parent 2 reads "Item 2-5" in
// either tree.
std::wstring LeafText(int i, int j) { return L"Item " + std::to_wstring(i) + L"-" + std::to_wstring(j); }

void Pump() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}

// Each time starts at 1e30, so the first Keep always replaces it. The four minimums are kept
// separately, so a printed column can mix figures from different rounds.
struct cTimes {
  double expand = 1e30, ensure = 1e30, keys = 1e30, sort = 1e30;
  void Keep(const cTimes& t) {
    expand = std::min(expand, t.expand);
    ensure = std::min(ensure, t.ensure);
    keys = std::min(keys, t.keys);
    sort = std::min(sort, t.sort);
  }
};

cTimes RunOurs(HWND parent) {
  cTimes t;
  Window::cTreeWindow tree;
  tree.Create(0, u"", WS_CHILD | WS_VISIBLE | Window::kTreeExpandButtons, cRect(0, 0, 400, 600), parent, 1, nullptr);
  std::vector<Window::cTreeItem*> parents;
  Window::cTreeItem* last = nullptr;
  for (int i = 0; i < kParents; ++i) {
    // The cast works because wchar_t is 16 bits wide on Windows, like char16_t. The temporary
    // string lives only until the end of this statement.
    Window::cTreeItem* p = tree.AddItem(reinterpret_cast<const char16_t*>(ParentText(i).c_str()), -1, nullptr);
    parents.push_back(p);
    for (int j = 0; j < kLeaves; ++j) {
      last = tree.AddItem(reinterpret_cast<const char16_t*>(LeafText(i, j).c_str()), -1, p);
    }
  }
  // Sizing and the first paint happen before the clock starts, so the expand figure leaves out the
  // cost of filling the tree.
  tree.RecalcContentSize();
  UpdateWindow(tree.GetHandle());

  double start = Now();
  for (Window::cTreeItem* p : parents) tree.ExpandItem(p, true);
  // UpdateWindow sends WM_PAINT straight to the window procedure instead of waiting for the queue,
  // which puts the painting inside the timed span.
  UpdateWindow(tree.GetHandle());
  t.expand = Now() - start;

  start = Now();
  tree.EnsureVisible(last);
  UpdateWindow(tree.GetHandle());
  t.ensure = Now() - start;

  // The last parent: its 100 leaves follow it.
  Window::cTreeItem* nearEnd = parents.back();
  tree.SetSelectedItem(nearEnd);
  tree.EnsureVisible(nearEnd);
  UpdateWindow(tree.GetHandle());
  start = Now();
  for (int k = 0; k < kKeys; ++k) {
    // Sent rather than posted, so the key is handled before the call returns, with no message loop
    // or keyboard focus needed.
    SendMessageW(tree.GetHandle(), WM_KEYDOWN, VK_DOWN, 0);
    UpdateWindow(tree.GetHandle());
  }
  t.keys = (Now() - start) / kKeys;
  if (tree.GetFocusItem() != last) std::printf("warning: our Down keys did not reach the last row\n");

  // Parent texts run from "Folder 101000" down to "Folder 100001", all six digits long, so text
  // order matches number order and the sort has to reverse the whole list.
  tree.SetSortComparison([](const Window::cTreeItem* a, const Window::cTreeItem* b) {
    return a->text.View().compare(b->text.View());
  });
  start = Now();
  tree.SortChildren(tree.GetRoot());
  UpdateWindow(tree.GetHandle());
  t.sort = Now() - start;
  tree.Destroy();
  Pump();
  return t;
}

// The two values are the text pointers stored as lParam at insertion, so comparing needs no query
// back to the control.
int CALLBACK CompareTexts(LPARAM a, LPARAM b, LPARAM) {
  return lstrcmpW(reinterpret_cast<const wchar_t*>(a), reinterpret_cast<const wchar_t*>(b));
}

// The tree keeps raw pointers into the strings as lParam, so the vector must stay unchanged until
// the tree is destroyed. Its order must be each parent followed by its leaves.
cTimes RunSystem(HWND parent, std::vector<std::wstring>& texts) {
  cTimes t;
  HWND tree = CreateWindowExW(0, WC_TREEVIEWW, L"", WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_SHOWSELALWAYS, 0, 0,
                              400, 600, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
  std::vector<HTREEITEM> parents;
  HTREEITEM last = nullptr;
  std::size_t next = 0;
  // Takes the next text in sequence: parent i is at index i * 101 and its leaf j at i * 101 + 1 +
  // j, so leaf 5 of parent 2 uses index 208.
  auto insert = [&](HTREEITEM under) {
    TVINSERTSTRUCTW insert = {};
    insert.hParent = under;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM;
    insert.item.pszText = texts[next].data();
    insert.item.lParam = reinterpret_cast<LPARAM>(texts[next].c_str());
    ++next;
    return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
  };
  for (int i = 0; i < kParents; ++i) {
    HTREEITEM p = insert(TVI_ROOT);
    parents.push_back(p);
    for (int j = 0; j < kLeaves; ++j) last = insert(p);
  }
  UpdateWindow(tree);

  double start = Now();
  for (HTREEITEM p : parents) SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(p));
  UpdateWindow(tree);
  t.expand = Now() - start;

  start = Now();
  SendMessageW(tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(last));
  UpdateWindow(tree);
  t.ensure = Now() - start;

  HTREEITEM nearEnd = last;
  // Relies on every parent being expanded by now: 99 steps back from the last leaf reach the first
  // leaf, and the 100th reaches the parent, the same starting row as in RunOurs.
  for (int k = 0; k < kKeys; ++k) {
    nearEnd = reinterpret_cast<HTREEITEM>(
        SendMessageW(tree, TVM_GETNEXTITEM, TVGN_PREVIOUSVISIBLE, reinterpret_cast<LPARAM>(nearEnd)));
  }
  SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(nearEnd));
  UpdateWindow(tree);
  start = Now();
  for (int k = 0; k < kKeys; ++k) {
    SendMessageW(tree, WM_KEYDOWN, VK_DOWN, 0);
    UpdateWindow(tree);
  }
  t.keys = (Now() - start) / kKeys;

  TVSORTCB sort = {};
  sort.hParent = TVI_ROOT;
  sort.lpfnCompare = CompareTexts;
  start = Now();
  SendMessageW(tree, TVM_SORTCHILDRENCB, 0, reinterpret_cast<LPARAM>(&sort));
  UpdateWindow(tree);
  t.sort = Now() - start;
  DestroyWindow(tree);
  Pump();
  return t;
}

}  // namespace

int main() {
  // Registers the tree view class, without which CreateWindowExW in RunSystem could not create the
  // control.
  INITCOMMONCONTROLSEX init = {sizeof(init), ICC_TREEVIEW_CLASSES};
  InitCommonControlsEx(&init);
  Window::cWindow::RegisterClass();
  Window::cTreeWindow::RegisterClass();
  Skin::cSkin skin;
  skin.SetColors(nullptr);
  Skin::SetCurrentSkin(&skin);

  Window::cWindow parent;
  if (!parent.Create(0, u"", WS_POPUP | WS_VISIBLE, cRect(0, 0, 420, 620), nullptr, 0, nullptr)) {
    std::printf("no window\n");
    return 1;
  }
  // Filled completely before the first round, since growing the vector later could move the
  // strings that the system tree's items point to.
  std::vector<std::wstring> texts;
  for (int i = 0; i < kParents; ++i) {
    texts.push_back(ParentText(i));
    for (int j = 0; j < kLeaves; ++j) texts.push_back(LeafText(i, j));
  }
  cTimes ours, system;
  // The two sides alternate within each round, so a slow spell of the machine is less likely to
  // burden just one of them.
  for (int round = 0; round < 3; ++round) {
    ours.Keep(RunOurs(parent.GetHandle()));
    system.Keep(RunSystem(parent.GetHandle(), texts));
  }
  std::printf("%d rows (%d parents of %d leaves), best of 3, ms\n", kParents * (kLeaves + 1), kParents, kLeaves);
  std::printf("%-28s %10s %12s %8s\n", "operation", "MvTree", "system tree", "ratio");
  // The ratio is ours divided by the system's, so 5 ms against 10 ms prints 0.50 and a value below
  // 1 means ours was faster.
  auto row = [](const char* name, double a, double b) {
    std::printf("%-28s %10.2f %12.2f %8.2f\n", name, a, b, a / b);
  };
  row("expand all", ours.expand, system.expand);
  row("EnsureVisible last row", ours.ensure, system.ensure);
  row("Down key + paint (per key)", ours.keys, system.keys);
  row("sort root children", ours.sort, system.sort);
  parent.Destroy();
  Skin::SetCurrentSkin(nullptr);
  return 0;
}
