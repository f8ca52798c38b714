// The shell file list: binding, enumeration, columns, sorting, keys, thumbnails and the
// folder watcher.
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>
#include <shellapi.h>
#include <shlwapi.h>

#include <algorithm>
#include <cstring>

#include "browser/shell_list_view.h"
#include "browser/shell_thumbnail.h"
#include "fileformats/pictures/picture_file.h"
#include "foundation/application.h"
#include "foundation/data_folders.h"
#include "foundation/path.h"
#include "foundation/utf.h"
#include "resources/resource_ids.h"
#include "toolkit/core/skin/skin.h"

namespace {

// Plain pointer handed in by SetShellListOperations and not deleted here. Verbs, delete, rename,
// drag, drop, shell menus and the drop target go through it. While it is null those calls do
// nothing or fall back to the plain list box.
cShellListOperations* g_operations = nullptr;

// Keeps the wait cursor up for its scope.
class cWaitCursor {
 public:
  // SetCursor returns the cursor it replaces, which the destructor puts back, so nested scopes
  // unwind in order.
  cWaitCursor() : m_old(SetCursor(LoadCursorW(nullptr, IDC_WAIT))) {}
  ~cWaitCursor() { SetCursor(m_old); }

 private:
  HCURSOR m_old;
};

// The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
// High 1 and low 5 give 0x100000005.
std::uint64_t JoinTime(const FILETIME& t) { return (std::uint64_t(t.dwHighDateTime) << 32) | t.dwLowDateTime; }

// SHGetFileInfoW declares its first argument as a string even when SHGFI_PIDL makes it an item id
// list. The cast only satisfies that signature, so the flag must go with it.
LPCWSTR PidlArg(const ItemIdList* pidl) { return reinterpret_cast<LPCWSTR>(pidl); }

}  // namespace

void SetShellListOperations(cShellListOperations* operations) { g_operations = operations; }
cShellListOperations* GetShellListOperations() { return g_operations; }

// Asks the shell once per size and keeps the answer, a failure included: after a null result later
// calls return null without asking again. The list belongs to the system, so callers must not
// destroy it.
_IMAGELIST* ShellSystemImageList(bool small) {
  static HIMAGELIST s_large = nullptr, s_small = nullptr;
  static bool s_largeAsked = false, s_smallAsked = false;
  HIMAGELIST& list = small ? s_small : s_large;
  bool& asked = small ? s_smallAsked : s_largeAsked;
  if (!asked) {
    asked = true;
    wchar_t windows[MAX_PATH] = {};
    if (!GetWindowsDirectoryW(windows, MAX_PATH)) lstrcpyW(windows, L"C:\\");
    SHFILEINFOW info = {};
    // With SHGFI_SYSICONINDEX the return value is the image list handle itself. The path only has
    // to name something that exists, hence the Windows folder.
    list = reinterpret_cast<HIMAGELIST>(
        SHGetFileInfoW(windows, 0, &info, sizeof(info), SHGFI_SYSICONINDEX | (small ? SHGFI_SMALLICON : 0)));
  }
  return list;
}

// Sizes are shown in whole kilobytes. The added 1 keeps a small file that is not empty from
// reading as 0: 500 bytes give "1 KB", 1500 give "2 KB", and only a size of 0 gives "0 KB".
Container::cWideString FormatFileSizeKB(std::uint64_t size) {
  Container::cWideString text;
  if (size == 0) {
    text = u"0";
  } else {
    text.Format(u"%I64d", static_cast<long long>(size / 1024 + 1));
    Container::cWideString formatted, separator;
    // When the locale formatting fails, the plain digits from above stay in place.
    if (FormatNumberForLocale(text.c_str(), formatted, separator)) {
      TrimNumberZeros(formatted, separator.c_str());
      text = formatted;
    }
  }
  text.Append(u" KB");
  return text;
}

// Takes a FILETIME packed as JoinTime packs it. A null zone means the system's current one. A
// value that cannot be converted gives an empty text, and a failed zone conversion falls back to
// showing UTC.
Container::cWideString FormatFileDateTime(std::uint64_t fileTime, const void* zone) {
  FILETIME ft;
  ft.dwLowDateTime = DWORD(fileTime);
  ft.dwHighDateTime = DWORD(fileTime >> 32);
  SYSTEMTIME utc = {}, local = {};
  Container::cWideString text(u"");
  if (!FileTimeToSystemTime(&ft, &utc)) return text;
  // The stored time is UTC: shown in the user's zone (with the daylight rule of its date).
  if (!SystemTimeToTzSpecificLocalTime(static_cast<const TIME_ZONE_INFORMATION*>(zone), &utc, &local)) local = utc;
  wchar_t date[200] = {}, time[200] = {};
  if (GetDateFormatW(LOCALE_USER_DEFAULT, 0, &local, nullptr, date, 200) > 0) text = AsChar16(date);
  if (GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &local, nullptr, time, 200) > 0) {
    text.Append(u" ");
    text.Append(AsChar16(time));
  }
  return text;
}

// --- the item ---

const Container::cWideString& cShellListView::cShellItem::GetCachedPath() {
  // The flag is set before the read, so a path that cannot be had is remembered as empty and not
  // asked for again. EnumerateFolder fills path and flag beforehand where it can, which makes this
  // a plain return for ordinary files.
  if (!pathRead) {
    pathRead = true;
    GetPath(path);
  }
  return path;
}

// fileDataState is 0 for unread, 1 for read and 2 for failed. It goes to 2 first, so whichever
// check fails below, the failure sticks and later calls cost nothing. Sort and GetColumnText put
// it back to 0 when they want fresh values.
bool cShellListView::cShellItem::ReadFileData() {
  if (fileDataState == 0) {
    fileDataState = 2;
    const Container::cWideString& p = GetCachedPath();
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!p.IsEmpty() && p.GetLength() < MAX_PATH &&
        GetFileAttributesExW(AsWchar(p.c_str()), GetFileExInfoStandard, &data)) {
      fileDataState = 1;
      fileAttributes = data.dwFileAttributes;
      fileSize = (std::uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
      lastWriteTime = JoinTime(data.ftLastWriteTime);
    }
  }
  return fileDataState == 1;
}

// --- the folder watcher ---

cShellListView::cDirectoryChangeWatchThread::cDirectoryChangeWatchThread() {
  // Manual reset, so once set it stays signalled and is seen by whichever of the two waits in
  // ThreadProc comes next. If creation fails, ThreadProc returns at once and the folder goes
  // unwatched.
  m_stopEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
}

cShellListView::cDirectoryChangeWatchThread::~cDirectoryChangeWatchThread() {
  // The thread waits on the event, so it must have ended before the handle is closed.
  Stop();
  if (m_stopEvent) CloseHandle(m_stopEvent);
}

// Refuses while a thread exists: call Stop first to watch another path. The fields are filled
// before the thread starts, so it sees them complete.
bool cShellListView::cDirectoryChangeWatchThread::Start(const char16_t* path, Window::WindowHandle window) {
  if (HasThread()) return false;
  m_path = path;
  m_window = window;
  m_message = kFolderChangedMessage;
  // An earlier Stop left the event set, which would end the new thread at its first wait.
  if (m_stopEvent) ResetEvent(m_stopEvent);
  // A flag left over from the previous folder, whose message may not have been taken, would keep
  // the new thread from posting at all.
  m_posted = false;
  m_refreshMilliseconds = 0;
  return cThread::Start();
}

// Called before the refresh begins, not after it. A change that arrives while the folder is being
// read can then post a message of its own and is not lost.
void cShellListView::cDirectoryChangeWatchThread::ChangeTaken() { m_posted = false; }

// Hands the length of the last refresh to the thread, which turns it into its next pause.
void cShellListView::cDirectoryChangeWatchThread::ChangeHandled(std::uint32_t milliseconds) {
  m_refreshMilliseconds = milliseconds;
}

// The product is taken in 64 bits so that it cannot wrap before the clamp. A refresh of 10 ms
// gives a pause of 100, one of 300 gives 600, and one of 4000 is held at 5000.
std::uint32_t cShellListView::cDirectoryChangeWatchThread::PauseAfterRefresh(std::uint32_t refreshMilliseconds) {
  // Twice the last refresh: the list spends at most a third of its time re-reading.
  const std::uint64_t pause = std::uint64_t(refreshMilliseconds) * 2;
  return std::uint32_t(std::clamp<std::uint64_t>(pause, 100, 5000));
}

// Returns false when there was no thread. After it returns true the thread has ended and posts
// nothing more. Joining from the window's thread cannot deadlock, because the body posts its
// message and does not wait for an answer.
bool cShellListView::cDirectoryChangeWatchThread::Stop() {
  if (!HasThread()) return false;
  if (m_stopEvent) SetEvent(m_stopEvent);
  // The body only waits on its two handles, so the event ends it; it is never cut off.
  Join();
  return true;
}

// Accepts drive letters C to Z on removable, fixed or RAM drives. Network and optical drives are
// turned down, so their folders change in the list only on an explicit refresh.
bool cShellListView::cDirectoryChangeWatchThread::IsWatchablePath(const char16_t* path) {
  const char16_t letter = ShellDriveLetter(path);
  if (letter < u'C' || letter > u'Z') return false;
  const wchar_t root[4] = {wchar_t(letter), L':', L'\\', 0};
  const UINT type = GetDriveTypeW(root);
  return type == DRIVE_REMOVABLE || type == DRIVE_FIXED || type == DRIVE_RAMDISK;
}

// False means the queue did not take the message, and ThreadProc then clears its flag again.
bool cShellListView::cDirectoryChangeWatchThread::PostChange() {
  return PostMessageW(m_window, m_message, 0, 0) != FALSE;
}

// Runs on the watcher thread and touches the list only through PostMessageW. It ends by itself
// when the path is not watchable or the notification cannot be had, and Stop then merely joins it.
std::uint32_t cShellListView::cDirectoryChangeWatchThread::ThreadProc() {
  if (!m_stopEvent || !IsWatchablePath(m_path.c_str())) return 0;
  // FALSE leaves subfolders out. The filter covers file names and last-write times in this one
  // folder.
  HANDLE change = FindFirstChangeNotificationW(AsWchar(m_path.c_str()), FALSE,
                                               FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_LAST_WRITE);
  if (change == INVALID_HANDLE_VALUE) return 0;
  HANDLE handles[2] = {change, m_stopEvent};
  for (;;) {
    // Index 0 is a change. Any other result, the stop event or a failed wait, leaves the loop.
    const DWORD which = WaitForMultipleObjects(2, handles, FALSE, INFINITE);
    if (which != WAIT_OBJECT_0) break;
    // One change message at a time: the list re-reads the whole folder for it. A message
    // the queue did not take waits for no answer: the next change posts again.
    if (!m_posted.exchange(true) && !PostChange()) m_posted = false;
    // The pause lets a burst of changes end in one refresh; the stop event cuts it short.
    if (WaitForSingleObject(m_stopEvent, PauseAfterRefresh(m_refreshMilliseconds)) == WAIT_OBJECT_0) break;
    // Arms the handle again. Changes made since the last signal, the pause included, are kept by
    // the system and signal it right away, so one more refresh picks them up.
    if (!FindNextChangeNotification(change)) break;
  }
  FindCloseChangeNotification(change);
  return 0;
}

// --- the list ---

cShellListView::cShellListView() : m_loader(std::make_unique<cThumbnailLoadThread>()) {
  // The cache owns the pictures and the items hold bare pointers to them. This hook lets the list
  // clear those pointers before a picture goes.
  m_cache.beforeDelete = [this](const Painter::cPicture* picture) { ReleasePicture(picture); };
  m_loader->SetLoadSize(m_loadSize.x, m_loadSize.y);
  m_loader->SetMemoryBudget(kThumbnailLoadBudget);
}

cShellListView::~cShellListView() {
  // The watcher and the loader go first, so no thread of theirs is still running while the folder
  // and the other members are torn down.
  m_watcher.Stop();
  m_loader.reset();
  // The items point at the cache's pictures; they go with the base, which never
  // dereferences them when deleting.
  m_cache.beforeDelete = nullptr;
  if (m_folder) m_folder->Release();
  m_folder = nullptr;
  if (dropTarget) dropTarget->Release();
  dropTarget = nullptr;
}

// Clears each item that shows the picture, without deleting it. The flag must go along with the
// pointer, since RequestThumbnail does nothing while it is set and the thumbnail could not come
// back.
void cShellListView::ReleasePicture(const Painter::cPicture* picture) {
  if (!picture) return;
  for (std::int64_t i = 0; i < GetItemCount(); ++i) {
    cItem* item = GetItem(i);
    if (item->picture == picture) {
      item->picture = nullptr;
      item->state &= ~kShowsThumbnail;
      RedrawItem(i);
    }
  }
}

// Reached from both OnAttach and OnCreate, so it must bear being run again. The image lists are
// cached, and the drop target is made only while there is none.
void cShellListView::SetUpShell() {
  largeImageList = ShellSystemImageList(false);
  smallImageList = ShellSystemImageList(true);
  int sw = 0, sh = 0, lw = 0, lh = 0;
  if (!smallImageList || !ImageList_GetIconSize(smallImageList, &sw, &sh)) sh = 0;
  m_reportImageSize = sh;
  if (!largeImageList || !ImageList_GetIconSize(largeImageList, &lw, &lh)) lw = lh = 0;
  // The item layout grows from the icon: a 32 by 32 icon gives 32, 36 and 40 as the three sizes.
  // Without an icon size they are 0, 4 and 8.
  SetItemLayout(cPoint{lw, lh}, cPoint{lw + 4, lh + 4}, cPoint{lw + 8, lh + 8});
  SetTextLines(2);
  if (m_handle) SetWindowLongW(m_handle, GWL_STYLE, LONG(GetStyle() | kTextBelow));
  // The transparency grid behind thumbnails: the skin's checker colours, until the host
  // gives the settings' grid.
  if (!m_gridSet && m_skin) {
    m_grid.color1 = m_skin->GetColor(Skin::CheckerColor1);
    m_grid.color2 = m_skin->GetColor(Skin::CheckerColor2);
    m_loader->SetGrid(m_grid);
  }
  if (!dropTarget && g_operations && m_handle) {
    dropTarget = g_operations->CreateDropTarget(*this);
    // A target that could not be registered is released and cleared, so OnDestroy does not revoke
    // a registration that was not made.
    if (dropTarget && FAILED(RegisterDragDrop(m_handle, dropTarget))) {
      dropTarget->Release();
      dropTarget = nullptr;
    }
  }
}

void cShellListView::OnAttach(std::uint32_t extraStyle) {
  cListBox::OnAttach(extraStyle);
  SetUpShell();
}

Window::LResult cShellListView::OnCreate(tagCREATESTRUCTW* create) {
  // A result of -1 tells Windows to give up creating the window, so nothing is set up for it.
  if (cListBox::OnCreate(create) == -1) return -1;
  SetUpShell();
  return 0;
}

void cShellListView::OnDestroy() {
  // Stopped while the window handle is still valid, so no change message is aimed at a window that
  // is gone.
  m_watcher.Stop();
  // Emptied, not waited for: a worker inside a decode finishes on its own and its late
  // result is dropped; the workers are joined when the list object goes.
  m_loader->Clear();
  m_loader->SetFolder(nullptr);
  // Without the poster, a worker that finishes late has no way left to post to the destroyed
  // window.
  m_loader->SetPoster(nullptr);
  CloseFolder();
  if (dropTarget) {
    // Revoking needs the live window, so this comes before the base handles the destruction.
    RevokeDragDrop(m_handle);
    dropTarget->Release();
    dropTarget = nullptr;
  }
  RemoveAllItems();
  cListBox::OnDestroy();
}

// Lets go of the folder, its id list and its watcher, but leaves the items in the list. BrowsePidl
// and OnDestroy remove those themselves. Calling it with no folder open is harmless.
void cShellListView::CloseFolder() {
  m_loader->Clear();
  m_loader->SetFolder(nullptr);
  if (m_folder) {
    m_watcher.Stop();
    m_folder->Release();
    m_folder = nullptr;
    m_currentPidl.Reset();
  }
}

// Binds to the folder that info names and points the loader and the watcher at it, without reading
// any items: BrowsePidl does that next. An info without a parent folder means the desktop. A call
// that succeeds but yields no folder is turned into E_FAIL.
std::int32_t cShellListView::OpenFolder(const cShellItemInfo& info) {
  IShellFolder* folder = nullptr;
  HRESULT hr;
  bool desktop = false;
  if (info.parentFolder) {
    hr = info.parentFolder->BindToObject(info.relativeIdList, nullptr, IID_IShellFolder,
                                         reinterpret_cast<void**>(&folder));
  } else {
    hr = SHGetDesktopFolder(&folder);
    desktop = true;
  }
  if (FAILED(hr) || !folder) return FAILED(hr) ? hr : E_FAIL;
  // Bound first, closed after: a folder that cannot be bound leaves the list as it was.
  CloseFolder();
  // Takes over the reference that the bind returned. CloseFolder or the destructor releases it.
  m_folder = folder;
  m_desktop = desktop;
  m_currentPidl.Reset(ShellPidlCopy(info.absoluteIdList));
  // The desktop may come without an id list. An empty one stands in for it, so code that tests
  // m_currentPidl still sees an open folder.
  if (!m_currentPidl && desktop) m_currentPidl.Reset(ShellPidlMakeEmpty());

  HWND window = m_handle;
  // The lambda copies the window handle and not the list's this pointer, so running it on another
  // thread reads no member of the list.
  m_loader->SetPoster([window] { PostMessageW(window, kThumbnailsReadyMessage, 0, 0); });
  m_loader->SetFolder(std::make_shared<cShellFolderThumbnailSource>(folder));
  m_loader->SetLoadSize(m_loadSize.x, m_loadSize.y);
  m_loader->SetFactory(m_factory);
  if (m_gridSet) m_loader->SetGrid(m_grid);

  // The desktop root is a virtual folder (the shell still names the desktop directory as
  // its path): it is listed without a watcher.
  wchar_t path[MAX_PATH] = {};
  // Folders without a file system path are listed but not watched.
  if (m_currentPidl && !ShellPidlIsEmpty(m_currentPidl.Get()) && SHGetPathFromIDListW(m_currentPidl.Get(), path) &&
      path[0])
    m_watcher.Start(AsChar16(path), m_handle);
  return S_OK;
}

// Appends the children of m_folder, which must be bound, to whatever m_items holds. BrowsePidl
// empties the list first and sorts afterwards.
std::int32_t cShellListView::EnumerateFolder() {
  IEnumIDList* children = nullptr;
  HRESULT hr = m_folder->EnumObjects(nullptr, enumFlags, &children);
  // The shell may answer S_FALSE without an enumerator when there is nothing to list. That still
  // counts as success for the caller, which then shows an empty folder.
  if (hr != S_OK || !children) return hr;
  const std::size_t before = m_items.size();
  for (;;) {
    LPITEMIDLIST child = nullptr;
    ULONG fetched = 0;
    if (children->Next(1, &child, &fetched) != S_OK || fetched != 1 || !child) {
      ShellPidlFree(child);
      break;
    }
    ItemIdList* absolute = ShellPidlConcat(m_currentPidl.Get(), child);
    // Neither list has gone to an item yet, so a rejected child must have both freed here.
    if (!absolute || !AcceptItem(m_folder, child, absolute)) {
      ShellPidlFree(absolute);
      ShellPidlFree(child);
      continue;
    }
    auto* item = new cShellItem;
    // From here on the two id lists are the item's business, and this loop no longer frees them.
    item->Assign(absolute, child, m_folder);
    // This state and the image index of -1 mark the columns and the icon as unread. DrawItem has
    // them filled when the row is first drawn, which keeps opening a large folder quick.
    item->state = kNeedsData;
    item->imageIndex = -1;
    // GetAttributesOf reads this as the set of attributes to ask for and writes back those that
    // hold, so it must be filled anew for each child.
    SFGAOF attributes = SFGAO_HIDDEN | SFGAO_READONLY | SFGAO_SHARE | SFGAO_LINK | SFGAO_GHOSTED | SFGAO_ISSLOW |
                        SFGAO_FILESYSTEM | SFGAO_FOLDER | SFGAO_STREAM;
    LPCITEMIDLIST one[1] = {child};
    if (FAILED(m_folder->GetAttributesOf(1, one, &attributes))) attributes = 0;
    if (attributes & SFGAO_GHOSTED) item->state |= kGhosted;
    // Archives such as zip files can report both folder and stream. Those sort among the files,
    // and only true folders go first.
    item->listedFolder = (attributes & SFGAO_FOLDER) && !(attributes & SFGAO_STREAM);
    // Name and path from the bound folder: asking the shell by the absolute list parses it
    // again from the desktop for every child, which costs milliseconds per file.
    STRRET name = {};
    wchar_t buffer[MAX_PATH] = {};
    if (SUCCEEDED(m_folder->GetDisplayNameOf(child, SHGDN_INFOLDER, &name)) &&
        SUCCEEDED(StrRetToBufW(&name, child, buffer, MAX_PATH)))
      item->text = AsChar16(buffer);
    else
      item->text = ShellDisplayName(absolute);
    if (attributes & SFGAO_FILESYSTEM) {
      STRRET parsing = {};
      wchar_t path[MAX_PATH] = {};
      if (SUCCEEDED(m_folder->GetDisplayNameOf(child, SHGDN_FORPARSING, &parsing)) &&
          SUCCEEDED(StrRetToBufW(&parsing, child, path, MAX_PATH)) && path[0] && path[1] == L':') {
        // Only a path with a drive letter is taken over. For other children pathRead stays false
        // and GetCachedPath asks later.
        item->path = AsChar16(path);
        item->pathRead = true;
      }
    }
    m_items.push_back(item);
    m_hot = -1;
  }
  children->Release();
  (void)before;
  // Layout and content size are worked out once for the whole folder, not per item.
  RecalcLayout();
  RecalcContentSize();
  if (m_handle) InvalidateRect(m_handle, nullptr, FALSE);
  return S_OK;
}

// With info it opens that folder, and with null it reads the current one again. A folder that
// cannot be opened returns early with the old items still in place. The order matters: open,
// remove the old items, enumerate, sort, then tell the trees.
std::int32_t cShellListView::BrowsePidl(const cShellItemInfo* info, bool notifyTrees) {
  if (info) {
    const HRESULT hr = OpenFolder(*info);
    if (FAILED(hr)) return hr;
  } else if (!m_folder) {
    return E_FAIL;
  }
  // Read before the items go, since an empty list has no scroll position worth keeping. It is used
  // only when the same folder is read again.
  const cPoint scroll = GetScrollPosition();
  RemoveAllItems();
  HRESULT hr = S_OK;
  if (m_folder) {
    cWaitCursor wait;
    hr = EnumerateFolder();
    // One order whatever read the folder (the shell enumerates folders among the files):
    // the column last sorted by, else the names, folders first.
    const std::int64_t column = GetSortColumn();
    if (column >= kColumnName && column <= kColumnDate)
      Sort(std::int32_t(column), GetSortDescending());
    else
      Sort(kColumnName, false);
  }
  if (SUCCEEDED(hr) && info && notifyTrees)
    for (cShellTreeTarget* tree : attachedTrees)
      if (tree && tree->IsTreeVisible()) tree->SelectPidlFromList(m_currentPidl.Get());
  // Drops the requests still queued for the items just removed. Visible rows ask anew when they
  // are drawn.
  m_loader->Clear();
  if (!info) ScrollTo(scroll, true);
  if (m_handle) InvalidateRect(m_handle, nullptr, FALSE);
  // Another folder: the file of the one left is no longer current, so nothing may go on
  // showing it (a read again of the same folder tells through Refresh).
  if (info) OnItemsChanged();
  return hr;
}

// Turns the path into an id list counted from the desktop, then browses to it as a child of the
// desktop folder.
std::int32_t cShellListView::BrowsePath(const char16_t* path, bool notifyTrees) {
  ItemIdList* pidl = ShellPidlFromPath(path);
  if (!pidl) return E_FAIL;
  IShellFolder* desktop = nullptr;
  if (FAILED(SHGetDesktopFolder(&desktop)) || !desktop) {
    ShellPidlFree(pidl);
    return E_FAIL;
  }
  cShellItemInfo info;
  // Relative to the desktop an absolute id list is also the relative one, so the same list serves
  // in both roles, once as a copy.
  info.Assign(ShellPidlCopy(pidl), pidl, desktop);
  desktop->Release();
  return BrowsePidl(&info, notifyTrees);
}

// A special folder without a file system path is ignored and the list stays where it is.
void cShellListView::BrowseSpecialFolder(int csidl) {
  LPITEMIDLIST pidl = nullptr;
  if (FAILED(SHGetSpecialFolderLocation(nullptr, csidl, &pidl)) || !pidl) return;
  wchar_t path[MAX_PATH] = {};
  const bool ok = SHGetPathFromIDListW(pidl, path) && path[0];
  ShellPidlFree(pidl);
  if (ok) BrowsePath(AsChar16(path), true);
}

// Goes to the parent folder and selects the one just left. It fails at m_top, when that is set,
// and where the id list has no parent to split off.
std::int32_t cShellListView::Up(bool notifyTrees) {
  if (!m_currentPidl) return E_FAIL;
  if (m_top.absoluteIdList && ShellPidlCompare(m_currentPidl.Get(), m_top.absoluteIdList) == 0) return E_FAIL;
  cPidl parent;
  if (ShellPidlSplit(m_currentPidl.Get(), parent.Out(), nullptr) == -1) return E_FAIL;
  // OpenFolder replaces m_currentPidl, so the folder being left has to be copied first in order to
  // be found in the parent.
  cPidl left(ShellPidlCopy(m_currentPidl.Get()));
  cShellItemInfo info;
  if (!ShellPidlIsEmpty(parent.Get())) {
    IShellFolder* desktop = nullptr;
    if (FAILED(SHGetDesktopFolder(&desktop)) || !desktop) return E_FAIL;
    info.Assign(ShellPidlCopy(parent.Get()), ShellPidlCopy(parent.Get()), desktop);
    desktop->Release();
  } else {
    // An empty parent list is the desktop itself, and the missing parent folder sends OpenFolder
    // down its desktop branch.
    info.Assign(ShellPidlCopy(parent.Get()), nullptr, nullptr);
  }
  const HRESULT hr = BrowsePidl(&info, notifyTrees);
  const std::int64_t index = FindItemByPidl(left.Get());
  if (index >= 0) {
    cItem* item = GetItem(index);
    if (!(item->state & kSelected)) {
      item->state |= kSelected;
      RedrawItem(index);
    }
    SetCurrentItem(index);
    EnsureVisible(index);
    OnItemsChanged();
  }
  return hr;
}

// BrowsePidl reports changed items only when it is given a folder, so the report for a plain read
// again is made here.
void cShellListView::Refresh() {
  m_loader->Clear();
  BrowsePidl(nullptr, true);
  OnItemsChanged();
}

// A read again deletes the items and may reorder them, so neither indexes nor pointers survive it.
// The selection is carried over by item text and the current item by path.
void cShellListView::RefreshKeepSelection() {
  if (suppressChanges) {
    // Another program's change may come with ours: read once the suppression ends.
    m_changeMissed = true;
    if (m_handle) SetTimer(m_handle, kMissedChangeTimer, kMissedChangeMs, nullptr);
    return;
  }
  m_changeMissed = false;
  if (m_handle) KillTimer(m_handle, kMissedChangeTimer);
  Container::cStringList selected;
  GetSelectedTexts(selected);
  // A copy, not a reference: the item that holds the path is deleted by Refresh.
  const Container::cWideString current = GetCurrentItem() ? GetCurrentItem()->GetCachedPath() : Container::cWideString();
  Refresh();
  ClearSelection();
  SelectItemsByText(selected);
  // The current file stays current, so what shows it (the preview, the status bar) goes
  // on showing it as it is now.
  const std::int64_t again = current.IsEmpty() ? -1 : FindItemByPath(current.c_str());
  if (again >= 0) {
    SetCurrentItem(again);
    OnItemsChanged();
  }
}

// With a folder open this reads it again and does not just repaint the rows.
void cShellListView::Redraw(bool children) {
  if (m_folder) Refresh();
  cListBox::Redraw(children);
}

bool cShellListView::InvokeDefaultVerb() { return g_operations && g_operations->InvokeDefaultVerb(*this); }

bool cShellListView::InvokeVerb(IContextMenu* menu, const std::vector<std::int64_t>& selection, const char* verb) {
  return g_operations && g_operations->InvokeVerb(*this, menu, selection, verb);
}

void cShellListView::DeleteSelection() {
  if (g_operations) g_operations->DeleteSelection(*this);
}

void cShellListView::BeginRenameSelection() {
  if (g_operations) g_operations->BeginRenameSelection(*this);
}

void cShellListView::BeginDrag(bool right) {
  if (g_operations) g_operations->BeginDrag(*this, right);
}

void cShellListView::OnRenameEnd() {
  if (g_operations) g_operations->CommitRename(*this);
}

// The message is posted, so the warning and the new edit box come up only after the caller has
// returned. The typed text waits in m_retryName until then.
void cShellListView::RetryRename(const std::u16string& typed) {
  m_retryName = typed;
  if (m_handle) PostMessageW(m_handle, kRetryRenameMessage, 0, 0);
}

// With file operations set, activating an item runs the default verb through them and the owner is
// not notified.
Window::LResult cShellListView::NotifyItem(std::int64_t index, bool activate, std::int32_t value) {
  // Without the file operations the owner hears of the activation as from any list.
  if (!g_operations) return cListBox::NotifyItem(index, activate, value);
  InvokeDefaultVerb();
  return 0;
}

void cShellListView::OnFilesDropped(Container::cStringList* names, tagPOINT* point) {
  if (g_operations) g_operations->OnFilesDropped(*this, names, point);
}

void cShellListView::OnContextMenu(Window::cWindow* window, tagPOINT* point) {
  // While one of these menus is set a shell menu is in use, and a second one must not open over
  // it.
  if (contextMenu || contextMenu2) return;
  if (shellMenus && g_operations && g_operations->ShowContextMenu(*this, window, point)) return;
  cListBox::OnContextMenu(window, point);
}

void cShellListView::OnRButtonDown(std::uint32_t keys, tagPOINT* point) {
  // Takes the focus first, so that the keys pressed next reach this list and not the window that
  // had it before.
  if (m_handle) ::SetFocus(m_handle);
  cListBox::OnRButtonDown(keys, point);
}

// Cases that return have used up the key, while those that break also pass it to the list box. So
// Backspace goes up a folder and still reaches the base, and A without Ctrl is left to it
// entirely.
void cShellListView::OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) {
  switch (key) {
    case 'A':
      if (!Window::IsKeyDown(VK_CONTROL)) break;
      SelectAllAndNotify();
      return;
    case VK_BACK:
      Up(true);
      break;
    case VK_RETURN:
      if (GetItem(GetCurrentIndex())) NotifyItem(GetCurrentIndex(), true, std::int32_t(key));
      return;
    case VK_DELETE:
      DeleteSelection();
      return;
    case VK_F2:
      BeginRenameSelection();
      return;
    case VK_F5:
      Refresh();
      return;
    default:
      break;
  }
  cListBox::OnKeyDown(key, repeat, flags);
}

// Answers the notifications that the list itself sent. The check on hwndFrom is also what makes
// the cast to cNotify valid, as other senders use other records.
bool cShellListView::OnNotify(tagNMHDR* header, Window::LResult* result) {
  if (header && header->hwndFrom == m_handle) {
    auto* record = reinterpret_cast<cNotify*>(header);
    switch (header->code) {
      case kNotifyNeedImage:
        FillItemData(record->index);
        if (result) *result = 0;
        return true;
      case kNotifyBeginDrag:
      case kNotifyBeginDragMode1:
        BeginDrag(header->code == kNotifyBeginDragMode1);
        if (result) *result = 0;
        return true;
      // Hands out a bare pointer that the cache still owns. Null means there is no thumbnail for
      // this item yet.
      case kNotifyNeedPicture: {
        const Painter::cPicture* picture = nullptr;
        cShellItem* item = GetShellItem(record->index);
        if (GetViewMode() == kViewThumbnails && item && !item->GetCachedPath().IsEmpty())
          if (cThumbnailCache::cEntry* entry = m_cache.Find(item->GetCachedPath().c_str()))
            picture = entry->picture.get();
        if (result) *result = reinterpret_cast<Window::LResult>(picture);
        return true;
      }
      default:
        break;
    }
  }
  return cListBox::OnNotify(header, result);
}

Window::LResult cShellListView::WindowProc(std::uint32_t message, Window::WParam wParam, Window::LParam lParam) {
  switch (message) {
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_INITMENUPOPUP: {
      // The submenus and owner-drawn entries of a shell menu are filled in by the menu object, so
      // these messages must reach it while the menu is up.
      IContextMenu2* menu = contextMenu ? contextMenu : contextMenu2;
      if (menu) {
        menu->HandleMenuMsg(message, wParam, lParam);
        return message == WM_INITMENUPOPUP ? 0 : TRUE;
      }
      break;
    }
    case kThumbnailsReadyMessage:
      OnThumbnailsReady();
      return 0;
    case kRetryRenameMessage: {
      // Taken out before the message box, which runs its own message loop: another retry arriving
      // meanwhile can then store its text without disturbing this one.
      const std::u16string typed = std::move(m_retryName);
      m_retryName.clear();
      HWND owner = GetAncestor(m_handle, GA_ROOT);
      Application::MessageBoxText(nullptr, owner,
                                  Application::g_app ? Application::g_app->GetProductKeyName().c_str() : u"",
                                  IDS_BROWSE_NAME_INVALID, MB_OK | MB_ICONWARNING);
      // The item keeps its name; the box opens on it again when it is still the one.
      if (GetSelectedCount() == 1 && GetFirstSelected() == GetCurrentIndex() && GetCurrentIndex() >= 0) {
        EnsureVisible(GetCurrentIndex());
        BeginRename(nullptr, typed.c_str());
      }
      return 0;
    }
    case kFolderChangedMessage: {
      // ChangeTaken comes before the refresh and ChangeHandled after it. The first allows a new
      // message for changes made during the read, the second sets the thread's pause: a refresh of
      // 250 ms leads to a pause of 500.
      m_watcher.ChangeTaken();
      const ULONGLONG start = GetTickCount64();
      RefreshKeepSelection();
      m_watcher.ChangeHandled(std::uint32_t(std::min<ULONGLONG>(GetTickCount64() - start, 60000)));
      return 0;
    }
    default:
      break;
  }
  return cListBox::WindowProc(message, wParam, lParam);
}

bool cShellListView::OnTimer(std::uint32_t id, Window::LParam lParam) {
  if (id != kMissedChangeTimer) return cListBox::OnTimer(id, lParam);
  // The timer keeps running while changes are suppressed, so this is tried again at the next tick.
  if (suppressChanges) return true;
  KillTimer(m_handle, kMissedChangeTimer);
  if (m_changeMissed && m_folder) RefreshKeepSelection();
  m_changeMissed = false;
  return true;
}

// --- columns ---

Container::cWideString cShellListView::GetColumnText(const cShellItem& constItem, std::int32_t column) const {
  auto& item = const_cast<cShellItem&>(constItem);
  switch (column) {
    case kColumnName:
      return ShellDisplayName(item.absoluteIdList);
    case kColumnSize: {
      item.fileDataState = 0;
      if (!item.ReadFileData() || (item.fileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return Container::cWideString(u"");
      return FormatFileSizeKB(item.fileSize);
    }
    case kColumnType: {
      SHFILEINFOW info = {};
      if (!item.absoluteIdList ||
          !SHGetFileInfoW(PidlArg(item.absoluteIdList), 0, &info, sizeof(info), SHGFI_PIDL | SHGFI_TYPENAME))
        return Container::cWideString(u"");
      return Container::cWideString(AsChar16(info.szTypeName));
    }
    case kColumnDate:
      item.fileDataState = 0;
      if (!item.ReadFileData()) return Container::cWideString(u"");
      return FormatFileDateTime(item.lastWriteTime);
    default:
      return Container::cWideString(u"");
  }
}

// Fills in what EnumerateFolder left open. Texts and icon are tracked apart: a failed icon query
// leaves -1, so the next draw asks again, while the texts are read just once.
void cShellListView::FillItemData(std::int64_t index) {
  cShellItem* item = GetShellItem(index);
  if (!item) return;
  if (item->state & kNeedsData) {
    for (std::int32_t c = 0; c < 4; ++c) {
      const Container::cWideString text = GetColumnText(*item, c);
      item->SetColumnText(c, text.c_str());
    }
    item->state &= ~kNeedsData;
  }
  if (item->imageIndex == -1) {
    // The index alone: the link overlay belongs to icon handles, and asked with the index
    // Wine answers every item with the overlay's own picture.
    SHFILEINFOW info = {};
    if (item->absoluteIdList &&
        SHGetFileInfoW(PidlArg(item->absoluteIdList), 0, &info, sizeof(info),
                       SHGFI_PIDL | SHGFI_SYSICONINDEX | SHGFI_SMALLICON))
      item->imageIndex = info.iIcon;
  }
}

// --- sorting ---

int cShellListView::CompareItems(cItem* a, cItem* b, std::int64_t column) {
  auto* x = static_cast<cShellItem*>(a);
  auto* y = static_cast<cShellItem*>(b);
  switch (column) {
    case kColumnName: {
      if (x->listedFolder != y->listedFolder) return x->listedFolder ? -1 : 1;
      IShellFolder* folder = x->parentFolder;
      if (!folder) return 0;
      const HRESULT hr = folder->CompareIDs(0, x->relativeIdList, y->relativeIdList);
      // CompareIDs puts a signed 16-bit result in the low half of its code. The cast to short
      // restores the sign: 0xFFFF becomes -1, where it would otherwise read as 65535.
      return FAILED(hr) ? 0 : short(HRESULT_CODE(hr));
    }
    case kColumnSize: {
      if (!x->ReadFileData()) return -1;
      if (!y->ReadFileData()) return 1;
      if (x->fileAttributes & FILE_ATTRIBUTE_DIRECTORY) return -1;
      if (y->fileAttributes & FILE_ATTRIBUTE_DIRECTORY) return 1;
      // Compared and not subtracted, since a 64-bit difference does not fit the int result.
      return x->fileSize < y->fileSize ? -1 : (x->fileSize > y->fileSize ? 1 : 0);
    }
    case kColumnType: {
      for (cShellItem* item : {x, y}) {
        if (item->typeNameRead) continue;
        // Set before the query, so a type name the shell cannot give is not asked for again in
        // this sort.
        item->typeNameRead = true;
        SHFILEINFOW info = {};
        if (item->absoluteIdList &&
            SHGetFileInfoW(PidlArg(item->absoluteIdList), 0, &info, sizeof(info), SHGFI_PIDL | SHGFI_TYPENAME))
          item->typeName = AsChar16(info.szTypeName);
      }
      if (!x->typeName.HasBlock() || !y->typeName.HasBlock()) return 0;
      return lstrcmpiW(AsWchar(x->typeName.c_str()), AsWchar(y->typeName.c_str()));
    }
    case kColumnDate: {
      if (!x->ReadFileData()) return -1;
      if (!y->ReadFileData()) return 1;
      return x->lastWriteTime < y->lastWriteTime ? -1 : (x->lastWriteTime > y->lastWriteTime ? 1 : 0);
    }
    default:
      return 0;
  }
}

void cShellListView::Sort(std::int32_t column, bool descending) {
  cWaitCursor wait;
  // Attributes and type names are read once per item for the whole sort, not per comparison.
  for (cItem* item : m_items) {
    auto* shellItem = static_cast<cShellItem*>(item);
    shellItem->fileDataState = 0;
    shellItem->typeNameRead = false;
    shellItem->typeName.Empty();
  }
  SortItems(column, descending, &cShellListView::CompareItems, column);
}

// --- queries ---

bool cShellListView::GetItemPath(Container::cWideString& out, std::int64_t index) const {
  out = u"";
  cShellItem* item = GetShellItem(index);
  return item && item->GetPath(out);
}

// Returns false with out empty when no folder is open or when the folder is virtual and has no
// path.
bool cShellListView::GetFolderPath(Container::cWideString& out) const {
  out = u"";
  if (!m_folder || !m_currentPidl) return false;
  wchar_t path[MAX_PATH] = {};
  if (!SHGetPathFromIDListW(m_currentPidl.Get(), path) || !path[0]) return false;
  out = AsChar16(path);
  return true;
}

// Compares without regard to case, as Windows file names do, and returns the first match or -1.
std::int64_t cShellListView::FindItemByPath(const char16_t* path) const {
  if (!path) return -1;
  for (std::int64_t i = 0; i < GetItemCount(); ++i)
    if (GetShellItem(i)->GetCachedPath().CompareNoCase(path) == 0) return i;
  return -1;
}

std::int64_t cShellListView::FindItemByPidl(const ItemIdList* absolute) const {
  for (std::int64_t i = 0; i < GetItemCount(); ++i)
    if (ShellPidlCompare(GetShellItem(i)->absoluteIdList, absolute) == 0) return i;
  return -1;
}

// --- thumbnails ---

void cShellListView::SetThumbnailLoadSize(std::int32_t width, std::int32_t height) {
  m_loadSize = {width, height};
  m_loader->SetLoadSize(width, height);
}

void cShellListView::SetThumbnailGrid(const cThumbnailGrid& grid) {
  m_grid = grid;
  // From now on SetUpShell leaves the grid alone, and OpenFolder passes this one to the loader
  // again.
  m_gridSet = true;
  m_loader->SetGrid(grid);
}

void cShellListView::SetFactory(PictureFile::cPictureFileFactory* factory) {
  m_factory = factory;
  m_loader->SetFactory(factory);
  const std::uint64_t bytes = std::uint64_t(m_displaySize.x) * std::uint64_t(m_displaySize.y) * 4;
  // The cache may hold as many pictures as fit into 64 MB at 4 bytes per pixel, and at least one.
  // A display size of 100 by 100 takes 40000 bytes, which allows 1677. A size of 0 would divide by
  // zero and gets a limit of 1.
  m_cacheLimit = bytes ? std::max<std::uint64_t>(1, 0x4000000 / bytes) : 1;
  const std::int32_t control = m_skin && m_skin->FontHeightLarge > 0 ? m_skin->FontHeightLarge : 20;
  const std::int32_t d = control / 2;
  const cPoint size = m_displaySize;
  // The spacing follows the font: a height of 20 gives a d of 10, so pictures 96 wide lead to 96,
  // 106 and 116.
  SetItemLayout(size, cPoint{size.x + d, size.y + d}, cPoint{size.x + 2 * d, size.y + 2 * d});
}

// Takes the picture from the cache when it is there and otherwise queues a load. It is called for
// every draw of an item without a picture, so the early returns must stay cheap and keep the same
// file from being queued twice.
void cShellListView::RequestThumbnail(std::int64_t index, cShellItem* item) {
  (void)index;
  // A shown or cached-empty thumbnail, or a request already queued, needs nothing more.
  if (!item || (item->state & kShowsThumbnail) || item->requestPending) return;
  const Container::cWideString& path = item->GetCachedPath();
  if (path.IsEmpty()) return;
  if (cThumbnailCache::cEntry* entry = m_cache.Find(path.c_str())) {
    item->picture = entry->picture.get();
    item->state |= kShowsThumbnail;
    item->requestPending = false;
    return;
  }
  // Files that the factory cannot read keep their icon.
  if (!m_factory || !m_factory->IsSupported(path.c_str())) return;
  if (!m_loader->HasThread()) m_loader->SetLoadSize(m_loadSize.x, m_loadSize.y);
  m_loader->AddRequest(path.c_str(), item->relativeIdList);
  item->requestPending = true;
  // Woken after the request is queued and marked, so the loader finds work when it looks.
  m_loader->Wake();
}

void cShellListView::SetViewMode(std::uint32_t mode) {
  SetViewStyle(mode);
  if ((mode & kViewMask) != kViewThumbnails) {
    m_loader->Clear();
    // The queue has just been emptied. A flag left set would make RequestThumbnail believe a load
    // is still on its way, and the item would stay without its picture.
    for (cItem* item : m_items) static_cast<cShellItem*>(item)->requestPending = false;
    return;
  }
  for (std::int64_t i = 0; i < GetItemCount(); ++i)
    if (IsItemVisible(i)) RequestThumbnail(i, GetShellItem(i));
}

// Drawing is what triggers the lazy work, so rows that are never scrolled into view cost no file
// or shell access for columns, icon or thumbnail.
void cShellListView::DrawItem(GDI::cPictureDC& dc, std::int64_t index, cItem* item, const cItemRects& rects) {
  auto* shellItem = static_cast<cShellItem*>(item);
  if (shellItem) {
    // Columns and icon only for rows that are drawn.
    if ((shellItem->state & kNeedsData) || shellItem->imageIndex == -1) FillItemData(index);
    if (!shellItem->picture && GetViewMode() == kViewThumbnails) RequestThumbnail(index, shellItem);
  }
  cListBox::DrawItem(dc, index, item, rects);
}

// One message may stand for several results, so the loader is emptied in one go. Each picture
// moves into the cache first and is then shown by the item with the same path. If that item is
// gone, the picture just stays cached.
void cShellListView::OnThumbnailsReady() {
  while (std::unique_ptr<cThumbnailLoadThread::cRequest> result = m_loader->PopResult()) {
    // Room is made before the new picture goes in, so the eviction cannot pick the one about to be
    // shown.
    m_cache.EvictOldest(m_cacheLimit);
    // The pointer is taken before the move, which leaves result->picture empty.
    Painter::cPicture* picture = result->picture.get();
    m_cache.Add(result->path.c_str(), std::move(result->picture));
    const std::int64_t index = FindItemByPath(result->path.c_str());
    if (cShellItem* item = GetShellItem(index)) {
      item->picture = picture;
      item->state |= kShowsThumbnail;
      item->requestPending = false;
      RedrawItem(index);
    }
  }
  // Drops loads for rows that have scrolled out of sight, so the workers turn to what is visible.
  // Such a row asks again when it is next drawn.
  for (std::int64_t i = 0; i < GetItemCount(); ++i) {
    cShellItem* item = GetShellItem(i);
    if (item->requestPending && !IsItemVisible(i)) {
      m_loader->RemoveRequest(item->GetCachedPath().c_str());
      item->requestPending = false;
    }
  }
}

// Gives the item a ready picture, whose ownership goes to the cache. A null picture removes the
// cached one, and the item may then request a load again.
void cShellListView::SetItemThumbnail(std::int64_t index, std::unique_ptr<Painter::cPicture> picture) {
  cShellItem* item = GetShellItem(index);
  if (!item) return;
  const Container::cWideString& path = item->GetCachedPath();
  if (path.IsEmpty()) return;
  if (picture) {
    Painter::cPicture* raw = picture.get();
    m_cache.Set(path.c_str(), std::move(picture));
    // Set after the cache call: if replacing an old picture runs ReleasePicture, that clears this
    // item's pointer and flag, and the new values must come last.
    item->picture = raw;
    item->state |= kShowsThumbnail;
  } else {
    m_cache.Remove(path.c_str());
    item->picture = nullptr;
    item->state &= ~kShowsThumbnail;
  }
  RedrawItem(index);
}
