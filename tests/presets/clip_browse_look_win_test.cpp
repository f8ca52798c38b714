// The clip tree panel beside a thumbnail list on a folder of generated clips: the list
// follows the tree's folder and the clips' thumbnails arrive through the list's loader,
// read by the native document factory. With MORLAVEN_SHOW_SECONDS set the window stays
// up that long in the program's flat skin, for a look.
#include <windows.h>
#include <ole2.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "browser/shell_browser_fixture_win.h"
#include "editor/doc_fixture.h"
#include "fileformats/native/document_picture.h"
#include "foundation/path.h"
#include "presets/clip_browse_tree_panel_win.h"
#include "presets/make_preset.h"
#include "toolkit/core/skin/flat_skin.h"
#include "toolkit/test_skin_win.h"

namespace {

using BrowserTest::MakeDir;
using BrowserTest::U16;

// Writes six clips to a temporary folder, selects that folder in the clip tree and waits until the
// list beside it shows a picture for each entry. The tree and the list are joined by
// AttachListView, so selecting the path is what fills the list. The pictures come later, through
// messages, which is why the wait pumps the queue while it polls. The hooks and the language
// pointer are global and refer to this test's data, so they are reset before it ends.
template <class Done>
bool PumpUntil(Done done, int ms = 15000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    TestSkin::PumpMessages();
    // The condition is tried before the deadline is looked at, so it runs at least once, whatever
    // the limit.
    if (done()) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    // Wakes for a new message or after 10 ms, so the condition is polled even when no message
    // arrives.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

TEST(ClipBrowseLook, ThumbnailsOfGeneratedClipsArriveBesideTheTree) {
  OleInitialize(nullptr);
  cLanguage language;
  language.LoadFallbackTable(kEnglishTexts, kEnglishTextCount);
  g_language = &language;
  Window::cTreeWindow::RegisterClass();
  Window::cListBox::RegisterClass();
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  // The process id in the name keeps two test runs at the same time out of each other's folder.
  const std::wstring root = std::wstring(temp) + L"mvcliplook_" + std::to_wstring(GetCurrentProcessId());
  const std::wstring clips = root + L"\\docs\\Library\\User\\Clips";
  // Parents stand before their children, so each folder is made inside one that exists.
  for (const wchar_t* folder : {L"", L"\\docs", L"\\docs\\Library", L"\\docs\\Library\\User",
                                L"\\docs\\Library\\User\\Clips", L"\\docs\\Library\\User\\Clips\\Shapes",
                                L"\\docs\\Library\\User\\Clips\\Animals", L"\\docs\\Library\\User\\Clips\\Frames"})
    MakeDir(root + folder);
  // Six clips: one or two coloured objects each.
  const std::uint32_t colors[] = {0xFFE04040u, 0xFF40A040u, 0xFF4060E0u, 0xFFE0C020u, 0xFF9040C0u, 0xFF20B0B0u};
  // The union of both rectangles gives the clip's size. For i = 0, A reaches 60 x 40 and B reaches
  // 70 x 70, so 70 x 70. For i = 5, A reaches 110 x 40 and B 70 x 95, so 110 x 95.
  for (int i = 0; i < 6; ++i) {
    auto a = EditorTest::MakeImage(u"A", {0, 0, 60 + 10 * i, 40}, colors[i]);
    auto b = EditorTest::MakeImage(u"B", {30, 20, 70, 70 + 5 * i}, colors[(i + 3) % 6]);
    const std::wstring path = clips + L"\\Shapes\\shape " + std::to_wstring(i + 1) + L".tmv";
    ASSERT_EQ(MakeClip(U16(path).c_str(), {a.get(), b.get()}), ClipResult::kWritten);
  }
  // The root is captured by value, so the hook keeps its own copy of the path.
  ClipBrowseHooks().libraryRoots = [root] {
    cLibraryRoots roots;
    roots.documents = U16(root + L"\\docs").c_str();
    roots.program = U16(root + L"\\program").c_str();
    return roots;
  };

  Skin::cFlatSkin skin;
  skin.SetColors(nullptr);
  TestSkin::cSkinScope scope(&skin);
  Morlaven::cMvPictureFileFactory factory;
  BrowserTest::cParent frame;
  cClipBrowseTreePanel panel;
  cShellListView list;
  ASSERT_TRUE(frame.Create(0, u"", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, {40, 40, 940, 560}, nullptr, 0, nullptr));
  ASSERT_TRUE(panel.Create(&frame, {0, 0, 260, 520}));
  ASSERT_TRUE(list.Create(0, u"", WS_CHILD | WS_VISIBLE | cShellListView::kViewThumbnails,
                          {264, 0, 900, 520}, frame.GetHandle(), 102, nullptr));
  // The factory is set before a folder is selected, and it is declared before the list, so it
  // outlives it.
  list.SetFactory(&factory);
  panel.AttachListView(&list);
  ASSERT_TRUE(panel.GetClipTree().SelectPath(U16(clips + L"\\Shapes").c_str(), true));
  list.SetViewMode(cShellListView::kViewThumbnails);
  UpdateWindow(list.GetHandle());
  EXPECT_EQ(list.GetItemCount(), 6);
  const bool arrived = PumpUntil([&] {
    if (list.GetItemCount() != 6) return false;
    for (std::int64_t i = 0; i < list.GetItemCount(); ++i) {
      const Window::cListBox::cItem* item = list.GetItem(i);
      // Both are required: the flag that a thumbnail is shown and the picture itself. One entry
      // without them keeps the wait going.
      if (!(item->state & cShellListView::kShowsThumbnail) || !item->picture) return false;
    }
    return true;
  });
  // EXPECT and not ASSERT: after a timeout the clean-up at the end must still run.
  EXPECT_TRUE(arrived);
  // The first clip is 70 wide and 70 high: its thumbnail keeps that size.
  for (std::int64_t i = 0; i < list.GetItemCount(); ++i)
    if (std::u16string(list.GetItem(i)->text.c_str()).rfind(u"shape 1", 0) == 0 && list.GetItem(i)->picture) {
      EXPECT_EQ(list.GetItem(i)->picture->width, 70);
      EXPECT_EQ(list.GetItem(i)->picture->height, 70);
    }

  if (const char* seconds = std::getenv("MORLAVEN_SHOW_SECONDS")) {
    const DWORD end = GetTickCount() + DWORD(std::atoi(seconds)) * 1000;
    while (GetTickCount() < end) {
      TestSkin::PumpMessages();
      Sleep(20);
    }
  }
  // The list is detached while both windows still exist, then the children go before the frame.
  panel.DetachListView(&list);
  list.Destroy();
  panel.Destroy();
  frame.Destroy();
  ClipBrowseHooks() = {};
  // The language object is a local of this test, so the global pointer must not outlast it.
  g_language = nullptr;
  DeleteDirectoryTree(U16(root).c_str());
}

}  // namespace
