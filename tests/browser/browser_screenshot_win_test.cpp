// A look at the folder tree and the file list as a user meets them, in the program's
// flat skin with a rename box open: runs only when MORLAVEN_SHOW_SECONDS is set, keeping
// the window up that long for a screenshot (the program has no browser window yet).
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
