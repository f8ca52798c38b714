// The shell list on a real folder of the fixed drive C: under Wine: thumbnails, lazy
// columns, sorting, the folder watcher, Backspace, and the shell's extractor through a
// fake folder.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <utility>

#include "browser/shell_list_view.h"
#include "browser/shell_thumbnail.h"
#include "fileformats/pictures/picture_file.h"
#include "foundation/scratch_folder.h"
#include "toolkit/test_skin_win.h"

using Window::cWindow;

namespace {

class cComScope {
 public:
  cComScope() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
  ~cComScope() { CoUninitialize(); }
};

template <class Done>
bool PumpUntil(Done done, int ms = 10000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    TestSkin::PumpMessages();
    if (done()) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

std::u16string Name(const cShellListView& list, std::int64_t i) {
  return std::u16string(list.GetItem(i)->text.c_str());
}

// Three folders and 40 pictures (20 PNG, 20 JPEG) of distinct sizes.
class ShellListViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cWindow::RegisterClass();
    Window::cListBox::RegisterClass();
    skin.SetColors(nullptr);
    skin.FontHeight = 16;
    for (const char* dir : {"dir1", "dir2", "dir3"}) std::filesystem::create_directories(folder.Path() / dir);
    PictureFile::cPictureSaveOptions options;
    for (int i = 0; i < 40; ++i) {
      Painter::cPicture p;
      ASSERT_TRUE(p.Create32(40 + i * 7, 30 + i * 3));
      p.Fill(0xFF000000u | std::uint32_t(i * 5) << 16 | 0x8040u);
      const std::string name = "pic" + std::to_string(100 + i) + (i % 2 ? ".jpg" : ".png");
      ASSERT_TRUE(factory.SavePicture(p, folder.File(name).c_str(), options));
    }
    ASSERT_TRUE(parent.Create(0, u"", WS_POPUP | WS_VISIBLE, cRect(0, 0, 800, 600), nullptr, 0, nullptr));
  }
  void TearDown() override {
    list.Destroy();
    parent.Destroy();
    TestSkin::PumpMessages();
  }
  void Make(std::uint32_t view, cRect rect = cRect(0, 0, 800, 600)) {
    ASSERT_TRUE(list.Create(0, u"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | view, rect, parent.GetHandle(), 7, nullptr));
    list.SetFactory(&factory);
  }
  std::int64_t Find(const char16_t* name) {
    for (std::int64_t i = 0; i < list.GetItemCount(); ++i)
      if (Name(list, i) == name) return i;
    return -1;
  }
  bool IsFolderItem(std::int64_t i) { return list.GetShellItem(i)->IsFolder(); }

  cComScope com;
  TestSkin::cTestSkin skin;
  TestSkin::cSkinScope scope{&skin};
  cScratchFolder folder;
  PictureFile::cPictureFileFactory factory;
  cWindow parent;
  cShellListView list;
};

}  // namespace

TEST_F(ShellListViewTest, ThumbnailsFillEveryVisibleRow) {
  Make(cShellListView::kViewThumbnails);
  EXPECT_EQ(list.GetCacheLimit(), 1820u);  // 64 MiB of 96 x 96 pictures
  ASSERT_EQ(list.BrowsePath(folder.Folder().c_str(), false), S_OK);
  ASSERT_EQ(list.GetItemCount(), 43);
  EXPECT_TRUE(list.GetWatcher().HasThread());
  list.SetViewMode(cShellListView::kViewThumbnails);
  UpdateWindow(list.GetHandle());

  std::int64_t visiblePictures = 0;
  auto allShown = [&] {
    visiblePictures = 0;
    for (std::int64_t i = 0; i < list.GetItemCount(); ++i) {
      if (!list.IsItemVisible(i) || IsFolderItem(i)) continue;
      ++visiblePictures;
      const Window::cListBox::cItem* item = list.GetItem(i);
      if (!(item->state & cShellListView::kShowsThumbnail) || !item->picture) return false;
    }
    return visiblePictures > 0;
  };
  ASSERT_TRUE(PumpUntil(allShown)) << visiblePictures;
  // Every picture is the cache's, at most the load size and never enlarged.
  for (std::int64_t i = 0; i < list.GetItemCount(); ++i) {
    const Window::cListBox::cItem* item = list.GetItem(i);
    if (!item->picture) continue;
    EXPECT_LE(item->picture->width, 192);
    const cThumbnailCache::cEntry* entry = list.GetCache().Find(list.GetShellItem(i)->GetCachedPath().c_str());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->picture.get(), item->picture);
  }
  // The first picture (40 x 30) keeps its size.
  const std::int64_t first = Find(u"pic100.png");
  ASSERT_GE(first, 0);
  if (list.GetItem(first)->picture) {
    EXPECT_EQ(list.GetItem(first)->picture->width, 40);
  }

  // A thumbnail set from outside replaces the cached one; null takes it away.
  auto replacement = std::make_unique<Painter::cPicture>();
  ASSERT_TRUE(replacement->Create32(5, 5));
  Painter::cPicture* raw = replacement.get();
  list.SetItemThumbnail(first, std::move(replacement));
  EXPECT_EQ(list.GetItem(first)->picture, raw);
  list.SetItemThumbnail(first, nullptr);
  EXPECT_EQ(list.GetItem(first)->picture, nullptr);
  EXPECT_EQ(list.GetCache().Find(list.GetShellItem(first)->GetCachedPath().c_str()), nullptr);
}

TEST_F(ShellListViewTest, ReportViewFillsOnlyDrawnRowsAndSortsBySize) {
  Make(cShellListView::kViewReport, cRect(0, 0, 600, 120));
  ASSERT_EQ(list.BrowsePath(folder.Folder().c_str(), false), S_OK);
  ASSERT_EQ(list.GetItemCount(), 43);
  InvalidateRect(list.GetHandle(), nullptr, FALSE);
  UpdateWindow(list.GetHandle());
  std::int64_t drawn = 0, waiting = 0;
  for (std::int64_t i = 0; i < list.GetItemCount(); ++i) {
    const bool filled = !(list.GetItem(i)->state & cShellListView::kNeedsData);
    EXPECT_EQ(filled, list.IsItemVisible(i)) << i;
    (filled ? drawn : waiting) += 1;
  }
  EXPECT_GT(drawn, 0);
  EXPECT_GT(waiting, 20);
  // No thumbnail is asked for outside the thumbnail view.
  EXPECT_EQ(list.GetLoader().GetRequestCount(), 0u);

  // Size: folders first, then files by size; the texts of drawn rows match the files.
  list.Sort(cShellListView::kColumnSize, false);
  for (std::int64_t i = 0; i < 3; ++i) EXPECT_TRUE(IsFolderItem(i)) << i;
  std::uintmax_t previous = 0;
  for (std::int64_t i = 3; i < list.GetItemCount(); ++i) {
    ASSERT_FALSE(IsFolderItem(i));
    const std::uintmax_t size =
        std::filesystem::file_size(std::filesystem::path(list.GetShellItem(i)->GetCachedPath().c_str()));
    EXPECT_GE(size, previous) << i;
    previous = size;
  }
  list.Sort(cShellListView::kColumnSize, true);
  EXPECT_FALSE(IsFolderItem(0));
  InvalidateRect(list.GetHandle(), nullptr, FALSE);
  UpdateWindow(list.GetHandle());
  for (std::int64_t i = 0; i < list.GetItemCount(); ++i) {
    if (list.GetItem(i)->state & cShellListView::kNeedsData) continue;
    cShellListView::cShellItem* item = list.GetShellItem(i);
    ASSERT_GE(item->columnTexts.size(), 1u);
    if (IsFolderItem(i)) {
      EXPECT_TRUE(item->columnTexts[0]->IsEmpty());
      continue;
    }
    const std::uintmax_t size = std::filesystem::file_size(std::filesystem::path(item->GetCachedPath().c_str()));
    EXPECT_EQ(std::u16string(item->columnTexts[0]->c_str()), std::u16string(FormatFileSizeKB(size).c_str()));
  }
  // By name again: the shell's order, folders first.
  list.Sort(cShellListView::kColumnName, false);
  EXPECT_EQ(Name(list, 0), u"dir1");
  EXPECT_EQ(Name(list, 3), u"pic100.png");
}

TEST_F(ShellListViewTest, ANewFileRefreshesAndKeepsTheSelection) {
  Make(cShellListView::kViewSmallIcons);
  ASSERT_EQ(list.BrowsePath(folder.Folder().c_str(), false), S_OK);
  const std::int64_t picked = Find(u"pic105.jpg");
  ASSERT_GE(picked, 0);
  list.SelectItem(picked, false, false);
  // Let the watcher settle on the folder before the change.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  TestSkin::PumpMessages();
  folder.Write("new.png", "not really a picture");
  ASSERT_TRUE(PumpUntil([&] { return list.GetItemCount() == 44; }, 3000));
  const std::int64_t again = Find(u"pic105.jpg");
  ASSERT_GE(again, 0);
  EXPECT_TRUE(list.GetItem(again)->state & Window::cListBox::kSelected);
  EXPECT_EQ(list.GetSelectedCount(), 1);
  EXPECT_GE(Find(u"new.png"), 0);

  // While suppressed (a paste), a change is ignored.
  list.suppressChanges = true;
  folder.Write("ignored.png", "x");
  PumpUntil([] { return false; }, 400);
  EXPECT_EQ(list.GetItemCount(), 44);
  list.suppressChanges = false;
  // F5 reads the folder again: the file the watcher was told to ignore is listed.
  SendMessageW(list.GetHandle(), WM_KEYDOWN, VK_F5, 0);
  EXPECT_TRUE(PumpUntil([&] { return list.GetItemCount() == 45; }, 3000));
  EXPECT_GE(Find(u"ignored.png"), 0);
}

TEST_F(ShellListViewTest, BackspaceClimbsAndStopsAtTheDesktop) {
  Make(cShellListView::kViewSmallIcons);
  const std::u16string dir2 = folder.ProgramPath(u"dir2");
  ASSERT_EQ(list.BrowsePath(dir2.c_str(), false), S_OK);
  EXPECT_EQ(list.GetItemCount(), 0);
  SendMessageW(list.GetHandle(), WM_KEYDOWN, VK_BACK, 0);
  Container::cWideString path;
  ASSERT_TRUE(list.GetFolderPath(path));
  EXPECT_EQ(path.CompareNoCase(folder.Folder().c_str()), 0);
  const std::int64_t current = list.GetCurrentIndex();
  ASSERT_GE(current, 0);
  EXPECT_EQ(Name(list, current), u"dir2");
  EXPECT_TRUE(list.GetItem(current)->state & Window::cListBox::kSelected);

  // Up to the desktop root: listed without a watcher; Backspace there does nothing.
  int steps = 0;
  while (!ShellPidlIsEmpty(list.GetCurrentPidl()) && steps++ < 20) ASSERT_EQ(list.Up(false), S_OK);
  ASSERT_TRUE(ShellPidlIsEmpty(list.GetCurrentPidl()));
  EXPECT_TRUE(list.IsDesktop());
  EXPECT_GT(list.GetItemCount(), 0);
  EXPECT_FALSE(list.GetWatcher().HasThread());
  const std::int64_t count = list.GetItemCount();
  EXPECT_EQ(list.Up(false), E_FAIL);
  SendMessageW(list.GetHandle(), WM_KEYDOWN, VK_BACK, 0);
  EXPECT_TRUE(ShellPidlIsEmpty(list.GetCurrentPidl()));
  EXPECT_EQ(list.GetItemCount(), count);

  // A path the shell cannot parse leaves the list as it was.
  EXPECT_EQ(list.BrowsePath(folder.ProgramPath(u"no such folder").c_str(), false), E_FAIL);
  EXPECT_EQ(list.GetItemCount(), count);
}

// --- the shell's extractor through a fake folder ---

namespace {

// Hands out a 32-bit bitmap whose left half is transparent.
class cFakeExtractor : public IExtractImage {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
  ULONG STDMETHODCALLTYPE Release() override { return --refs; }
  HRESULT STDMETHODCALLTYPE GetLocation(LPWSTR, DWORD, DWORD*, const SIZE* size, DWORD depth, DWORD*) override {
    wanted = *size;
    this->depth = depth;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Extract(HBITMAP* out) override {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = 400;
    info.bmiHeader.biHeight = -200;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    *out = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    auto* px = static_cast<std::uint32_t*>(bits);
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 400; ++x) px[y * 400 + x] = x < 200 ? 0x00000000u : 0xFF0000FFu;
    return S_OK;
  }
  ULONG refs = 1;
  SIZE wanted = {};
  DWORD depth = 0;
};

class cFakeFolder : public IShellFolder {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
  ULONG STDMETHODCALLTYPE Release() override { return --refs; }
  HRESULT STDMETHODCALLTYPE ParseDisplayName(HWND, IBindCtx*, LPWSTR, ULONG*, PIDLIST_RELATIVE*, ULONG*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE EnumObjects(HWND, SHCONTF, IEnumIDList**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE BindToObject(PCUIDLIST_RELATIVE, IBindCtx*, REFIID, void**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE BindToStorage(PCUIDLIST_RELATIVE, IBindCtx*, REFIID, void**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE CompareIDs(LPARAM, PCUIDLIST_RELATIVE, PCUIDLIST_RELATIVE) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE CreateViewObject(HWND, REFIID, void**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetAttributesOf(UINT, PCUITEMID_CHILD_ARRAY, SFGAOF*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetUIObjectOf(HWND, UINT count, PCUITEMID_CHILD_ARRAY, REFIID riid, UINT*,
                                          void** out) override {
    ++asked;
    const IID extractImage = {0xBB2E617C, 0x0920, 0x11D1, {0x9A, 0x0B, 0x00, 0xC0, 0x4F, 0xC2, 0xD6, 0xC1}};
    if (count != 1 || !IsEqualIID(riid, extractImage) || !offer) {
      *out = nullptr;
      return E_NOINTERFACE;
    }
    extractor.AddRef();
    *out = static_cast<IExtractImage*>(&extractor);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetDisplayNameOf(PCUITEMID_CHILD, SHGDNF, STRRET*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetNameOf(HWND, PCUITEMID_CHILD, LPCWSTR, SHGDNF, PITEMID_CHILD*) override {
    return E_NOTIMPL;
  }
  ULONG refs = 1;
  int asked = 0;
  bool offer = true;
  cFakeExtractor extractor;
};

}  // namespace

TEST(ShellThumbnailWin, ExtractorGivesFittedPictureWithoutGrid) {
  cFakeFolder folder;
  const std::uint8_t childBytes[] = {4, 0, 'x', 'y', 0, 0};
  const auto* child = reinterpret_cast<const ItemIdList*>(childBytes);
  const cThumbnailGrid grid{8, 0xFF112233u, 0xFF445566u};
  auto t = ExtractShellThumbnail(&folder, child, {192, 192}, &grid);
  ASSERT_TRUE(t);
  EXPECT_EQ(folder.extractor.wanted.cx, 192);
  EXPECT_EQ(folder.extractor.depth, 32u);
  EXPECT_EQ(t->width, 192);
  EXPECT_EQ(t->height, 96);
  // The transparent half stays transparent: no grid behind the shell's pictures.
  EXPECT_EQ(t->GetPixel(0, 0) >> 24, 0u);
  EXPECT_EQ(t->GetPixel(150, 50), 0xFF0000FFu);
  EXPECT_EQ(folder.extractor.refs, 1u);  // released again

  // Through the loader's source, which holds its own reference.
  {
    cShellFolderThumbnailSource source(&folder);
    EXPECT_EQ(folder.refs, 2u);
    EXPECT_TRUE(source.Extract(child, {96, 96}, &grid));
  }
  EXPECT_EQ(folder.refs, 1u);

  folder.offer = false;
  EXPECT_FALSE(ExtractShellThumbnail(&folder, child, {192, 192}, &grid));
  EXPECT_FALSE(ExtractShellThumbnail(nullptr, child, {192, 192}, &grid));
}

TEST(ShellThumbnailWin, LoaderSkipsTheExtractorForBmpPaths) {
  cFakeFolder folder;
  cScratchFolder scratch;
  PictureFile::cPictureFileFactory factory;
  Painter::cPicture p;
  ASSERT_TRUE(p.Create32(10, 10));
  p.Fill(0xFF00FF00u);
  ASSERT_TRUE(factory.SavePicture(p, scratch.File("a.bmp").c_str(), PictureFile::cPictureSaveOptions()));
  ASSERT_TRUE(factory.SavePicture(p, scratch.File("a.png").c_str(), PictureFile::cPictureSaveOptions()));
  const std::uint8_t childBytes[] = {4, 0, 'x', 'y', 0, 0};
  cThumbnailLoadThread loader;
  loader.SetFactory(&factory);
  loader.SetFolder(std::make_shared<cShellFolderThumbnailSource>(&folder));
  loader.AddRequest(scratch.File("a.bmp").c_str(), reinterpret_cast<const ItemIdList*>(childBytes));
  ASSERT_TRUE(loader.Step());
  EXPECT_EQ(folder.asked, 0);
  auto bmp = loader.PopResult();
  ASSERT_TRUE(bmp && bmp->picture);
  EXPECT_EQ(bmp->picture->GetPixel(0, 0), 0xFF00FF00u);
  // Another path asks the extractor first, which wins.
  loader.AddRequest(scratch.File("a.png").c_str(), reinterpret_cast<const ItemIdList*>(childBytes));
  ASSERT_TRUE(loader.Step());
  EXPECT_EQ(folder.asked, 1);
  auto png = loader.PopResult();
  ASSERT_TRUE(png && png->picture);
  EXPECT_EQ(png->picture->width, 192);
}

// A folder written to all the time while the window is busy: the watcher keeps one
// change waiting, not one per burst, and the list picks the new files up when it is free.
TEST_F(ShellListViewTest, ABusyFolderQueuesOneChangeAtATime) {
  Make(cShellListView::kViewSmallIcons);
  ASSERT_EQ(list.BrowsePath(folder.Folder().c_str(), false), S_OK);
  ASSERT_EQ(list.GetItemCount(), 43);
  ASSERT_TRUE(list.GetWatcher().HasThread());
  auto queued = [&] {
    int count = 0;
    MSG message;
    // Taken out and counted: the list does not see them.
    while (PeekMessageW(&message, list.GetHandle(), cShellListView::kFolderChangedMessage,
                        cShellListView::kFolderChangedMessage, PM_REMOVE))
      ++count;
    return count;
  };
  // Bursts of writes over more than a second, never letting the list handle a change.
  for (int burst = 0; burst < 12; ++burst) {
    for (int i = 0; i < 5; ++i) {
      const std::u16string name = folder.File("busy" + std::to_string(burst * 5 + i) + ".txt");
      HANDLE file = CreateFileW(reinterpret_cast<const wchar_t*>(name.c_str()), GENERIC_WRITE, 0, nullptr,
                                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
      ASSERT_NE(file, INVALID_HANDLE_VALUE);
      CloseHandle(file);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
  }
  EXPECT_EQ(queued(), 1);
  // Once the list has taken it, the next change is posted again and read in.
  list.GetWatcher().ChangeTaken();
  list.GetWatcher().ChangeHandled(0);
  const std::u16string last = folder.File("busy_last.txt");
  HANDLE file = CreateFileW(reinterpret_cast<const wchar_t*>(last.c_str()), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  EXPECT_TRUE(PumpUntil([&] { return Find(u"busy_last.txt") >= 0; }));
  EXPECT_EQ(list.GetItemCount(), 43 + 61);
}

namespace {

void WriteFile(const std::u16string& name) {
  HANDLE file = CreateFileW(reinterpret_cast<const wchar_t*>(name.c_str()), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
}

// Writes files of the name and a number until the condition holds (the watcher may not
// watch yet when the first is written); the names written.
template <class Done>
std::vector<std::u16string> WriteUntil(const cScratchFolder& folder, const std::string& name, Done done) {
  std::vector<std::u16string> written;
  for (int i = 0; i < 30 && !done(); ++i) {
    written.push_back(u"");
    const std::string file = name + std::to_string(i) + ".txt";
    WriteFile(folder.File(file));
    written.back().assign(file.begin(), file.end());
    if (PumpUntil(done, 300)) break;
  }
  return written;
}

// A list that counts the change messages it gets and runs a step in the middle of its
// first re-read, as another program writing while the list reads would.
class cWatchedList : public cShellListView {
 public:
  Window::LResult WindowProc(std::uint32_t message, Window::WParam wParam, Window::LParam lParam) override {
    if (message == kFolderChangedMessage) ++changes;
    return cShellListView::WindowProc(message, wParam, lParam);
  }
  void Refresh() override {
    cShellListView::Refresh();
    if (auto step = std::exchange(duringRefresh, nullptr)) step();
  }
  bool Lists(const char16_t* name) const {
    for (std::int64_t i = 0; i < GetItemCount(); ++i)
      if (std::u16string(GetItem(i)->text.c_str()) == name) return true;
    return false;
  }
  int changes = 0;
  std::function<void()> duringRefresh;
};

// The first change message is refused by the queue.
class cRefusingWatcher : public cShellListView::cDirectoryChangeWatchThread {
 public:
  ~cRefusingWatcher() override { Stop(); }
  std::atomic<int> posts{0};

 protected:
  bool PostChange() override {
    if (posts++ == 0) return false;
    return cDirectoryChangeWatchThread::PostChange();
  }
};

}  // namespace

// A file written while the list reads the folder for an earlier change: read in too.
TEST_F(ShellListViewTest, AChangeWhileTheListReadsIsNotLost) {
  cWatchedList watched;
  ASSERT_TRUE(watched.Create(0, u"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | cShellListView::kViewSmallIcons,
                             cRect(0, 0, 800, 600), parent.GetHandle(), 8, nullptr));
  ASSERT_EQ(watched.BrowsePath(folder.Folder().c_str(), false), S_OK);
  ASSERT_TRUE(watched.GetWatcher().HasThread());
  // A slow read: the watcher has passed its pause when the second file comes, and the
  // read goes on past the watcher seeing it.
  watched.duringRefresh = [&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    WriteFile(folder.File("during.txt"));
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
  };
  WriteUntil(folder, "first", [&] { return watched.changes > 0; });
  ASSERT_GT(watched.changes, 0) << "no change came";
  EXPECT_TRUE(PumpUntil([&] { return watched.Lists(u"during.txt"); })) << "the change during the read was lost";
  watched.Destroy();
}

// While the list's own operation runs, changes wait; another program's change made then
// is read once the operation ends.
TEST_F(ShellListViewTest, AChangeWhileChangesAreSuppressedIsReadAfterwards) {
  cWatchedList watched;
  ASSERT_TRUE(watched.Create(0, u"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | cShellListView::kViewSmallIcons,
                             cRect(0, 0, 800, 600), parent.GetHandle(), 8, nullptr));
  ASSERT_EQ(watched.BrowsePath(folder.Folder().c_str(), false), S_OK);
  ASSERT_TRUE(watched.GetWatcher().HasThread());
  watched.suppressChanges = true;
  const std::vector<std::u16string> written = WriteUntil(folder, "meanwhile", [&] { return watched.changes > 0; });
  ASSERT_GT(watched.changes, 0) << "no change came";
  EXPECT_FALSE(watched.Lists(written.front().c_str())) << "read while suppressed";
  // A moment more with changes suppressed, as an operation's progress dialog would take.
  PumpUntil([] { return false; }, 600);
  EXPECT_FALSE(watched.Lists(written.front().c_str())) << "read while suppressed";
  watched.suppressChanges = false;
  EXPECT_TRUE(PumpUntil([&] { return watched.Lists(written.back().c_str()); })) << "the change was dropped";
  watched.Destroy();
}

// A change message the queue refused: the next change posts again.
TEST_F(ShellListViewTest, AChangeMessageTheQueueRefusedDoesNotStopTheWatcher) {
  cRefusingWatcher watcher;
  ASSERT_TRUE(watcher.Start(folder.Folder().c_str(), parent.GetHandle()));
  // Waited for without dispatching, which would hand the message to the window.
  auto waitFor = [](auto done, int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      Sleep(10);
    }
    return true;
  };
  auto posted = [&] {
    MSG message;
    return PeekMessageW(&message, parent.GetHandle(), cShellListView::kFolderChangedMessage,
                        cShellListView::kFolderChangedMessage, PM_REMOVE) != FALSE;
  };
  for (int i = 0; i < 30 && watcher.posts == 0; ++i) {
    WriteFile(folder.File("refused" + std::to_string(i) + ".txt"));
    waitFor([&] { return watcher.posts > 0; }, 300);
  }
  ASSERT_GT(watcher.posts, 0) << "no change came";
  EXPECT_FALSE(posted());
  bool arrived = false;
  // The watcher's pause may merge this change with the first: write until one arrives.
  for (int i = 0; i < 20 && !arrived; ++i) {
    WriteFile(folder.File("again" + std::to_string(i) + ".txt"));
    arrived = waitFor(posted, 500);
  }
  EXPECT_TRUE(arrived) << "no change posted after the refused one";
  EXPECT_TRUE(watcher.Stop());
}

TEST(FolderWatcherPause, GrowsWithTheRefreshWithinItsBounds) {
  const struct {
    std::uint32_t refresh, pause;
  } cases[] = {{0, 100}, {30, 100}, {50, 100}, {51, 102}, {400, 800}, {2500, 5000}, {60000, 5000}, {0xFFFFFFFFu, 5000}};
  for (const auto& c : cases)
    EXPECT_EQ(cShellListView::cDirectoryChangeWatchThread::PauseAfterRefresh(c.refresh), c.pause) << c.refresh;
}
