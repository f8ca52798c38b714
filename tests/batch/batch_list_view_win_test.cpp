// The batch file list in a window: folders walked without hidden entries,
// duplicates refused with the status message, drops filtered by extension, and
// the worker's results posted back from its thread.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <set>
#include <thread>

#include "batch/batch_frame_win.h"
#include "batch/batch_list_view_win.h"
#include "batch/batch_test_util.h"
#include "fileformats/native/document_picture.h"
#include "foundation/text_table.h"
#include "resources/identifier_table.h"
#include "resources/resource_ids.h"
#include "toolkit/controls/control_links.h"
#include "toolkit/core/control_modifier.h"
#include "toolkit/core/drag_drop_win.h"
#include "toolkit/core/menu.h"
#include "toolkit/core/skin/flat_skin.h"
#include "toolkit/frames/file_list_drop_target_win.h"

using namespace Morlaven;
using BatchTest::cFolder;

namespace {

std::u16string Column(cBatchListView& list, std::int64_t row, int column) {
  auto* item = list.GetItem(row);
  if (!item) return u"?";
  if (column == 0) return item->text.IsEmpty() ? u"" : std::u16string(item->text.c_str());
  if (std::size_t(column - 1) >= item->columnTexts.size() || !item->columnTexts[std::size_t(column - 1)]) return u"";
  const auto& t = *item->columnTexts[std::size_t(column - 1)];
  return t.IsEmpty() ? u"" : std::u16string(t.c_str());
}

void Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

void Touch(const std::filesystem::path& p) { BatchTest::PutFile(p, {0}); }

void Hide(const std::filesystem::path& p) {
  const std::u16string w = p.u16string();
  SetFileAttributesW(reinterpret_cast<LPCWSTR>(w.c_str()), FILE_ATTRIBUTE_HIDDEN);
}

class BatchListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    skin.SetColors(nullptr);
    Skin::SetCurrentSkin(&skin);
    Window::cWindow::RegisterClass();
    Window::cListBox::RegisterClass();
    language.LoadFallbackTable(kEnglishTexts, kEnglishTextCount);
    g_language = &language;
    Window::InstallControlLinks();
    OleInitialize(nullptr);
    ASSERT_TRUE(parent.Create(0, u"Batch list", WS_OVERLAPPEDWINDOW | WS_VISIBLE, cRect(10, 10, 830, 410), nullptr, 0,
                              nullptr));
    ASSERT_TRUE(list.Create(0, u"", WS_CHILD | WS_VISIBLE | Window::kListReport | Window::cListBox::kShowHeader,
                            cRect(0, 0, 800, 360), parent.GetHandle(), 7, nullptr));
    BatchStatusTextHook() = [this](const char16_t* text) { status.push_back(text); };
    BatchFrameHooks().mainWindow = [this]() -> Window::cWindow* { return &parent; };
  }
  void TearDown() override {
    BatchFrameHooks().mainWindow = nullptr;
    BatchStatusTextHook() = nullptr;
    list.Destroy();
    parent.Destroy();
    Pump();
    OleUninitialize();
    Window::SetListHeaderFactory(nullptr);
    g_language = nullptr;
    Skin::SetCurrentSkin(nullptr);
  }
  std::set<std::u16string> Paths() {
    std::set<std::u16string> out;
    for (std::int64_t i = 0; i < list.GetItemCount(); ++i) out.insert(Column(list, i, 0));
    return out;
  }

  Skin::cFlatSkin skin;
  cLanguage language;
  // Stands for the main window: counts the command-state refreshes asked of it. One
  // without a target asks no one and shows nothing.
  class cParent : public Window::cWindow {
   public:
    void UpdateControlStates(Window::cWindow* target) override { refreshes += target != nullptr; }
    int refreshes = 0;
  } parent;
  cBatchListView list;
  std::vector<std::u16string> status;
};

}  // namespace

TEST_F(BatchListTest, FoldersAddTheirPicturesOnceAndSkipHiddenEntries) {
  EXPECT_EQ(list.GetHeader()->GetColumnCount(), 5);
  EXPECT_EQ(list.GetHeader()->GetColumnRect(4), cRect(525, 0, 645, list.GetHeader()->GetColumnRect(4).bottom));
  EXPECT_TRUE(list.DropTargetObject());
  cFolder folder;
  const auto root = folder.path;
  Touch(root / "a.jpg");
  Touch(root / "b.PNG");
  Touch(root / "notes.txt");
  Touch(root / "hid.jpg");
  Hide(root / "hid.jpg");
  std::filesystem::create_directories(root / "secret");
  Touch(root / "secret" / "c.jpg");
  Hide(root / "secret");
  std::filesystem::create_directories(root / "sub");
  Touch(root / "sub" / "d.tmv");
  Touch(root / "sub" / "e.bmp");
  list.AddPathRecursive(root.u16string().c_str());
  const std::set<std::u16string> expected = {(root / "a.jpg").u16string(), (root / "b.PNG").u16string(),
                                             (root / "sub" / "d.tmv").u16string(), (root / "sub" / "e.bmp").u16string()};
  EXPECT_EQ(Paths(), expected);
  EXPECT_TRUE(status.empty());
  const std::int64_t b = list.FindPath((root / "b.PNG").u16string().c_str());
  ASSERT_GE(b, 0);
  // The file-type icon has its own room: the path starts past it.
  ASSERT_NE(list.smallImageList, nullptr);
  {
    int cx = 0, cy = 0;
    ASSERT_TRUE(ImageList_GetIconSize(list.smallImageList, &cx, &cy));
    Window::cListBox::cItemRects rects;
    ASSERT_TRUE(list.GetItemRect(b, rects));
    EXPECT_EQ(rects.image.Width(), cx);
    EXPECT_GE(rects.text.left, rects.image.left + cx);
  }
  EXPECT_EQ(Column(list, b, 1), u"b");
  EXPECT_EQ(Column(list, b, 2), u"PNG");
  EXPECT_EQ(Column(list, b, 3), u"");
  EXPECT_EQ(list.GetCurrentIndex(), 0);  // the first file added becomes the current one
  // Again: nothing new, the message once for each file.
  list.AddPathRecursive(root.u16string().c_str());
  EXPECT_EQ(list.GetItemCount(), 4);
  ASSERT_EQ(status.size(), 4u);
  EXPECT_EQ(status[0], u"The selected files are already added.");
  // A file named directly is added whatever its extension; a missing path adds nothing.
  list.AddPathRecursive((root / "notes.txt").u16string().c_str());
  list.AddPathRecursive((root / "gone").u16string().c_str());
  EXPECT_EQ(list.GetItemCount(), 5);
  EXPECT_FALSE(list.AddFile((root / "a.jpg").u16string().c_str()));
  EXPECT_EQ(status.size(), 5u);
  // Removing rows frees their paths for adding again.
  list.SelectItem(b, false, false);
  list.RemoveSelected();
  EXPECT_EQ(list.GetItemCount(), 4);
  EXPECT_EQ(list.FindPath((root / "b.PNG").u16string().c_str()), -1);
  EXPECT_TRUE(list.AddFile((root / "b.PNG").u16string().c_str()));
}

// The main window double: Remove is the one command it has enabled; commands are noted.
class cMainDouble : public Window::cWindow {
 public:
  bool OnUpdateControl(Window::cControlModifier* modifier) override {
    if (!modifier) return false;
    modifier->Enable(modifier->id == ID_EDIT_REMOVE);
    return true;
  }
  bool OnCommand(std::uint32_t id, std::uint32_t, Window::cWindow*) override {
    commands.push_back(id);
    return true;
  }
  std::vector<std::uint32_t> commands;
};

// Notes what the pop-up offers and where, and chooses Remove.
class cNotingTracker : public Window::cMenuTracker {
 public:
  std::int32_t Track(Window::MenuHandle menu, std::uint32_t, std::int32_t x, std::int32_t y, Window::WindowHandle) override {
    at = POINT{x, y};
    lines.clear();
    for (int i = 0; i < GetMenuItemCount(HMENU(menu)); ++i) {
      wchar_t text[128] = {};
      GetMenuStringW(HMENU(menu), UINT(i), text, 128, MF_BYPOSITION);
      const UINT state = GetMenuState(HMENU(menu), UINT(i), MF_BYPOSITION);
      const std::u16string t(reinterpret_cast<const char16_t*>(text));
      lines.push_back((state & MF_SEPARATOR) ? u"-" : t + ((state & MF_GRAYED) ? u" (grey)" : u""));
    }
    return ID_EDIT_REMOVE;
  }
  POINT at{};
  std::vector<std::u16string> lines;
};

TEST_F(BatchListTest, TheContextMenuOffersTheFileCommandsWithTheMainWindowsStatesAndSendsItTheChoice) {
  cFolder folder;
  for (const char* name : {"a.jpg", "b.png", "c.png"}) {
    Touch(folder.path / name);
    list.AddFile((folder.path / name).u16string().c_str());
  }
  cMainDouble main;
  ASSERT_TRUE(main.Create(0, u"main", WS_POPUP, cRect(0, 0, 50, 50), nullptr, 0, nullptr));
  BatchFrameHooks().mainWindow = [&main]() -> Window::cWindow* { return &main; };
  cNotingTracker tracker;
  Window::SetMenuTracker(&tracker);

  SendMessageW(list.GetHandle(), WM_CONTEXTMENU, WPARAM(list.GetHandle()), MAKELPARAM(300, 200));
  EXPECT_EQ(tracker.at.x, 300);
  EXPECT_EQ(tracker.at.y, 200);
  EXPECT_EQ(tracker.lines, (std::vector<std::u16string>{u"Select &All (grey)", u"-", u"&Add Files... (grey)", u"&Remove",
                                                        u"Remove A&ll (grey)", u"-", u"Open &Folder (grey)",
                                                        u"O&pen Original (grey)", u"Op&en Result (grey)"}));
  EXPECT_EQ(main.commands, (std::vector<std::uint32_t>{ID_EDIT_REMOVE}));

  // From the keyboard: at the current row, inside the list.
  list.SetCurrentItem(1);
  Window::cListBox::cItemRects row;
  ASSERT_TRUE(list.GetItemRect(1, row));
  SendMessageW(list.GetHandle(), WM_CONTEXTMENU, WPARAM(list.GetHandle()), LPARAM(-1));
  POINT expected{row.cell.left, row.cell.bottom};
  ClientToScreen(list.GetHandle(), &expected);
  EXPECT_EQ(tracker.at.x, expected.x);
  EXPECT_EQ(tracker.at.y, expected.y);
  EXPECT_EQ(main.commands.size(), 2u);

  Window::SetMenuTracker(nullptr);
  BatchFrameHooks().mainWindow = nullptr;
  main.Destroy();
}

// A dropped folder brings the pictures below it, as the Add dialog's folder does.
TEST_F(BatchListTest, ADropAddsPicturesAndTheFoldersPicturesAndIgnoresOtherFiles) {
  cFolder folder;
  Touch(folder.path / "x.jpg");
  Touch(folder.path / "y.txt");
  std::filesystem::create_directories(folder.path / "dir");
  Touch(folder.path / "dir" / "z.png");
  auto* data = new Window::cFilesDataObject;
  for (const char* name : {"dir", "y.txt", "x.jpg"}) data->AddFile((folder.path / name).u16string().c_str());
  Window::cDropTarget* target = list.DropTargetObject();
  ASSERT_TRUE(target);
  DWORD effect = DROPEFFECT_COPY;
  const POINTL point{100, 100};
  EXPECT_EQ(target->DragEnter(data, MK_LBUTTON, point, &effect), S_OK);
  effect = DROPEFFECT_COPY;
  const int refreshes = parent.refreshes;
  EXPECT_EQ(target->Drop(data, 0, point, &effect), S_OK);
  data->Release();
  EXPECT_GT(parent.refreshes, refreshes) << "the command states follow the dropped rows";
  EXPECT_EQ(Paths(), (std::set<std::u16string>{(folder.path / "x.jpg").u16string(),
                                                (folder.path / "dir" / "z.png").u16string()}));
}

TEST_F(BatchListTest, ResultsPostedFromTheWorkerFillTheRows) {
  cFolder folder;
  std::vector<std::u16string> paths;
  for (int i = 0; i < 3; ++i) {
    const auto path = (folder.path / ("photo" + std::to_string(i) + ".bmp")).u16string();
    Painter::cPicture p;
    p.Create32(40 + i, 30);
    p.Fill(0xFF2080C0u);
    cMvPictureFileFactory factory;
    ASSERT_TRUE(factory.SavePicture(p, path.c_str(), PictureFile::cPictureSaveOptions{}));
    paths.push_back(path);
  }
  paths.push_back((folder.path / "missing.jpg").u16string());
  for (const auto& p : paths) list.AddFile(p.c_str());
  cBatchJob job;
  job.namePieces[0] = {1, u"New Picture"};
  job.namePieces[1] = {3, u""};
  job.changeFormat = true;
  job.formatExtension = u"png";
  cBatchListPoster poster(list);
  bool finished = false;
  std::vector<std::uint64_t> progress;
  const DWORD listThread = GetCurrentThreadId();
  bool onListThread = true;
  poster.onFinished = [&] { finished = true; };
  poster.onProgress = [&](std::uint64_t done) {
    progress.push_back(done);
    onListThread = onListThread && GetCurrentThreadId() == listThread;
  };
  cBatchThread worker;
  worker.Init(&job, nullptr, list.GetPaths(), &poster);
  worker.Start();
  worker.StartRun();
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!finished && std::chrono::steady_clock::now() < until) {
    Pump();
    Sleep(5);
  }
  worker.Stop();
  ASSERT_TRUE(finished);
  EXPECT_TRUE(onListThread);
  EXPECT_EQ(progress, (std::vector<std::uint64_t>{1, 2, 3, 4}));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Column(list, i, 3), u"True");
    EXPECT_EQ(Column(list, i, 4), u"New Picture" + std::u16string(1, char16_t(u'1' + i)) + u".png");
  }
  EXPECT_EQ(Column(list, 3, 3), u"False");
  // The failed row says why in place of a new name.
  EXPECT_EQ(Column(list, 3, 4), u"Cannot open the file.");
  EXPECT_TRUE(std::filesystem::exists(folder.path / "New" / "New Picture1.png"));
  // Kept on screen for a look when asked (MV_BATCH_LIST_SHOW = seconds).
  if (const char* show = std::getenv("MV_BATCH_LIST_SHOW")) {
    InvalidateRect(parent.GetHandle(), nullptr, TRUE);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(std::atoi(show));
    while (std::chrono::steady_clock::now() < end) {
      Pump();
      Sleep(20);
    }
  }
}

// The tip over a row names that row's whole path: the cursor's row below the header, not
// the row the header's height would give, and nothing below the last row.
TEST_F(BatchListTest, TheTipOverARowNamesItsPath) {
  cFolder folder;
  std::vector<std::u16string> paths;
  for (const char* name : {"first.jpg", "second.jpg", "third.jpg"}) {
    paths.push_back((folder.path / name).u16string());
    Touch(folder.path / name);
    ASSERT_TRUE(list.AddFile(paths.back().c_str()));
  }
  Pump();
  // Rows lie below the header in the client area.
  RECT header{};
  ASSERT_TRUE(list.GetHeader() && list.GetHeader()->GetWindow());
  GetWindowRect(list.GetHeader()->GetWindow()->GetHandle(), &header);
  const LONG top = header.bottom - header.top;
  ASSERT_GT(top, 0);
  auto tipAt = [&](std::int64_t row, LONG x) {
    Window::cListBox::cItemRects rects;
    if (!list.GetItemRect(row, rects)) return std::u16string(u"?");
    POINT p{x, top + (rects.cell.top + rects.cell.bottom) / 2};
    ClientToScreen(list.GetHandle(), &p);
    SetCursorPos(p.x, p.y);
    NMTTDISPINFOW info{};
    info.hdr.hwndFrom = nullptr;
    info.hdr.code = TTN_GETDISPINFOW;
    info.szText[0] = u'-';
    SendMessageW(list.GetHandle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
    return std::u16string(reinterpret_cast<const char16_t*>(info.szText));
  };
  for (std::int64_t row = 0; row < 3; ++row) EXPECT_EQ(tipAt(row, 40), paths[std::size_t(row)]) << row;
  // Over the name column of the last row: still the row's path.
  EXPECT_EQ(tipAt(2, 350), paths[2]);
  // Below the rows nothing is written over the tip's text.
  Window::cListBox::cItemRects last;
  ASSERT_TRUE(list.GetItemRect(2, last));
  POINT below{40, top + last.cell.bottom + 3 * last.cell.Height()};
  ClientToScreen(list.GetHandle(), &below);
  SetCursorPos(below.x, below.y);
  NMTTDISPINFOW none{};
  none.hdr.code = TTN_GETDISPINFOW;
  none.szText[0] = u'-';
  SendMessageW(list.GetHandle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&none));
  EXPECT_EQ(none.szText[0], u'-');
}

// A run's new name wider than the column's 120 pixels widens it to the name; a shorter
// one leaves it, and a later shorter one never narrows it. A new name cut by the list's
// right edge shows whole in the tip over it.
TEST_F(BatchListTest, ALongNewNameWidensItsColumnAndACutOneShowsInTheTip) {
  cFolder folder;
  const std::u16string a = (folder.path / "a.jpg").u16string(), b = (folder.path / "b.jpg").u16string();
  Touch(folder.path / "a.jpg");
  Touch(folder.path / "b.jpg");
  ASSERT_TRUE(list.AddFile(a.c_str()));
  ASSERT_TRUE(list.AddFile(b.c_str()));
  ASSERT_TRUE(list.GetHeader());
  auto width = [&] { return list.GetHeader()->GetColumnRect(4).Width(); };
  ASSERT_EQ(width(), 120);
  list.SetResult(a.c_str(), u"True", u"a.jpg");
  EXPECT_EQ(width(), 120);
  const std::u16string longName = u"web_Zebra 55063 at the lake shore in the summer of the year.jpg";
  list.SetResult(b.c_str(), u"True", longName.c_str());
  const std::int32_t widened = width();
  EXPECT_GT(widened, 200);
  list.SetResult(a.c_str(), u"True", u"a.jpg");
  EXPECT_EQ(width(), widened);
  // The list is narrower than its columns now: the tip over the new name's visible part.
  MoveWindow(list.GetHandle(), 0, 0, 600, 200, TRUE);
  Pump();
  RECT header{};
  GetWindowRect(list.GetHeader()->GetWindow()->GetHandle(), &header);
  Window::cListBox::cItemRects rects;
  ASSERT_TRUE(list.GetItemRect(1, rects));
  POINT p{list.GetHeader()->GetColumnRect(4).left + 20, (header.bottom - header.top) + (rects.cell.top + rects.cell.bottom) / 2};
  ASSERT_LT(p.x, 560);
  ClientToScreen(list.GetHandle(), &p);
  SetCursorPos(p.x, p.y);
  NMTTDISPINFOW info{};
  info.hdr.code = TTN_GETDISPINFOW;
  SendMessageW(list.GetHandle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(info.szText)), longName);
}
