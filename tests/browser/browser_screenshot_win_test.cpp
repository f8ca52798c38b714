// A look at the folder tree and the file list as a user meets them, in the program's
// flat skin with a rename box open: runs only when MORLAVEN_SHOW_SECONDS is set, keeping
// the window up that long for a screenshot (the program has no browser window yet).
#include <cstdio>
#include <cstdlib>

#include "browser/shell_browser_fixture_win.h"
#include "toolkit/core/skin/flat_skin.h"

using namespace BrowserTest;

using BrowserLook = cBrowserFixture;

TEST_F(BrowserLook, TreeAndListWithARenameBox) {
  const char* seconds = std::getenv("MORLAVEN_SHOW_SECONDS");
  if (!seconds) GTEST_SKIP() << "set MORLAVEN_SHOW_SECONDS to look";
  SetShellCalls(nullptr);
  ShowWindow(parent.GetHandle(), SW_HIDE);
  for (const wchar_t* name : {L"harbour.jpg", L"market.png", L"sunset.jpg", L"family.bmp"})
    MakeFile(root + L"\\a\\" + name, 2048);
  MakeDir(root + L"\\a\\holiday");
  Skin::cFlatSkin skin;
  skin.SetColors(nullptr);
  TestSkin::cSkinScope scope(&skin);
  cParent frame;
  cShellTreeView folders;
  cShellListView files;
  ASSERT_TRUE(frame.Create(0, u"", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, {40, 40, 940, 560}, nullptr, 0, nullptr));
  ASSERT_TRUE(folders.Create(0, u"", WS_CHILD | WS_VISIBLE | Window::kTreeExpandButtons,
                             {0, 0, 300, 520}, frame.GetHandle(), 101, nullptr));
  ASSERT_TRUE(files.Create(0, u"", WS_CHILD | WS_VISIBLE, {304, 0, 900, 520}, frame.GetHandle(), 102,
                           nullptr));
  files.SetViewMode(cShellListView::kViewReport);
  folders.listViews.push_back(&files);
  files.attachedTrees.push_back(&folders);
  ASSERT_TRUE(folders.SelectPath(U16(root + L"\\a\\b").c_str(), false));
  ASSERT_TRUE(folders.SelectPath(U16(root + L"\\a").c_str(), true));
  operations.BeginRenameFile(files, U16(root + L"\\a\\sunset.jpg").c_str());
  const DWORD end = GetTickCount() + DWORD(std::atoi(seconds)) * 1000;
  while (GetTickCount() < end) {
    TestSkin::PumpMessages();
    Sleep(20);
  }
  folders.listViews.clear();
  files.attachedTrees.clear();
  files.Destroy();
  folders.Destroy();
  frame.Destroy();
}

// The trace of the tree's speed: a folder of 2,000 sub-folders expanded and painted, and
// a path eight levels down selected and painted. Runs only when MORLAVEN_TRACE_TREE is
// set; prints the times (a trace, not a timed test).
TEST_F(BrowserLook, TraceExpandAndSelectPath) {
  if (!std::getenv("MORLAVEN_TRACE_TREE")) GTEST_SKIP() << "set MORLAVEN_TRACE_TREE to trace";
  const std::wstring wide = root + L"\\wide";
  MakeDir(wide);
  for (int i = 0; i < 2000; ++i) MakeDir(wide + L"\\folder " + std::to_wstring(i));
  std::wstring deep = root;
  for (int level = 1; level <= 8; ++level) {
    deep += L"\\level" + std::to_wstring(level);
    MakeDir(deep);
  }
  ASSERT_TRUE(tree.SelectPath(U16(root).c_str(), false));
  Window::cTreeItem* folder = tree.GetFocusItem();
  tree.SetItemExpanded(folder, true);
  UpdateWindow(tree.GetHandle());
  Window::cTreeItem* wideItem = nullptr;
  for (auto& child : folder->children)
    if (W(child->text) == L"wide") wideItem = child.get();
  ASSERT_NE(wideItem, nullptr);
  LARGE_INTEGER frequency, start, end;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  tree.ExpandItemAndNotify(wideItem, true);
  RedrawWindow(tree.GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  QueryPerformanceCounter(&end);
  const double expandMs = double(end.QuadPart - start.QuadPart) * 1000.0 / double(frequency.QuadPart);
  EXPECT_EQ(wideItem->children.size(), 2000u);
  tree.ExpandItemAndNotify(wideItem, false);
  QueryPerformanceCounter(&start);
  ASSERT_TRUE(tree.SelectPath(U16(deep).c_str(), false));
  RedrawWindow(tree.GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  QueryPerformanceCounter(&end);
  const double selectMs = double(end.QuadPart - start.QuadPart) * 1000.0 / double(frequency.QuadPart);
  EXPECT_EQ(W(tree.GetFocusItem()->text), L"level8");
  std::printf("expand 2000 sub-folders and paint: %.1f ms\nSelectPath eight levels and paint: %.1f ms\n", expandMs,
              selectMs);
}
