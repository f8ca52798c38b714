// The home page: its frame, its dialog with the start commands and the recent files,
// the thumbnail cache, and the main frame's home seams.
#include <windows.h>

#include "app/home_page.h"

#include <algorithm>

#include "app/mainframe/core/workspace_model.h"
#include "app/mainframe/main_frame.h"
#include "app/mv_app.h"
#include "app/online_services.h"
#include "browser/thumbnail_loader.h"
#include "dialogs/online/notice_list.h"
#include "dialogs/online/online_services.h"
#include "editor/doc_host.h"
#include "editor/scene_frame_host.h"
#include "raster/color.h"
#include "raster/gdi_win.h"
#include "resources/resource_ids.h"
#include "toolkit/core/menu.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/skin/skin_colors.h"
#include "toolkit/core/ui_text.h"

namespace {

constexpr std::int32_t kLogoBitmap = 179;
// Loaded from the program's own resources by LoadHomeIcon, for both icons of the home frame's
// window class.
constexpr std::int32_t kHomeIcon = 141;

// Every size on the page is worked out from this height, so a missing skin or a height of 0 or
// less falls back to 15.
std::int32_t FontHeight() {
  Skin::cSkin* skin = Skin::GetCurrentSkin();
  return skin && skin->FontHeight > 0 ? skin->FontHeight : 15;
}

// Both character types are 16 bits wide on Windows, so the buffer is viewed as it is and not
// copied: the result is valid just as long as s is.
const wchar_t* W(const char16_t* s) { return reinterpret_cast<const wchar_t*>(s); }

// The menu text of a command up to its first '|'.
std::u16string MenuText(std::int32_t id) {
  // Without a '|' find gives npos, and substr then keeps the whole text. "Open|Open a file" gives
  // "Open".
  const char16_t* text = GetUITextOrEmpty(id);
  std::u16string whole = text ? text : u"";
  return whole.substr(0, whole.find(u'|'));
}

// Without LR_SHARED each call makes an icon of its own; a null result leaves the window class with
// the system's default icon.
HICON LoadHomeIcon(int width, int height) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  return HICON(LoadImageW(instance, MAKEINTRESOURCEW(kHomeIcon), IMAGE_ICON, width, height, LR_DEFAULTCOLOR));
}


}  // namespace

// ---------------------------------------------------------------- thumbnail cache

namespace {

// Folds the letters A to Z and nothing else: "C:\Pics\A.JPG" equals "c:\pics\a.jpg", but accented
// capitals differ from their small letters and '/' differs from '\'. The sizes are compared first,
// so std::equal cannot run past the end of b.
bool SamePathNoCase(const std::u16string& a, const std::u16string& b) {
  auto fold = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char16_t x, char16_t y) {
           return fold(x) == fold(y);
         });
}

using cStamp = cThumbnailPictureManager::cStamp;
using tStampedList = std::vector<std::pair<std::u16string, cStamp>>;

// The result points into the list's own storage: a ListSet or ListRemove on the same list makes it
// invalid, so callers use or copy the stamp before changing the list.
const cStamp* ListFind(const tStampedList& list, const std::u16string& path) {
  for (const auto& entry : list)
    if (SamePathNoCase(entry.first, path)) return &entry.second;
  return nullptr;
}

// A path not in the list changes nothing. The path must not be a reference to a string inside this
// list, since remove_if moves entries over one another while it still compares.
void ListRemove(tStampedList& list, const std::u16string& path) {
  list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& e) { return SamePathNoCase(e.first, path); }),
             list.end());
}

// Removing first keeps one entry per path, whatever its letter case; the new entry goes to the
// end.
void ListSet(tStampedList& list, const std::u16string& path, const cStamp& stamp) {
  ListRemove(list, path);
  list.emplace_back(path, stamp);
}

// Joins the 32-bit halves Windows reports: a high half of 1 and a low half of 0 give a size of
// 4294967296. If the query fails the stamp stays all zero, which still compares equal to another
// all-zero stamp.
cStamp StampOf(HANDLE file) {
  cStamp stamp;
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(file, &info)) return stamp;
  stamp.size = std::uint64_t(info.nFileSizeHigh) << 32 | info.nFileSizeLow;
  stamp.written = std::uint64_t(info.ftLastWriteTime.dwHighDateTime) << 32 | info.ftLastWriteTime.dwLowDateTime;
  stamp.identity = std::uint64_t(info.nFileIndexHigh) << 32 | info.nFileIndexLow;
  return stamp;
}

}  // namespace

// A hit needs both an equal stamp and an entry that is still cached. The picture stays the cache's
// own, and the use counted here is given back with Release, as RefreshRecentFiles does once it has
// its copy.
Painter::cPicture* cThumbnailPictureManager::FindPicture(const char16_t* path, const cStamp& stamp) {
  if (!path || !*path) return nullptr;
  const std::u16string wanted(path);
  const cStamp* made = ListFind(m_stamps, wanted);
  if (!made || !(*made == stamp)) {
    // Made from the file as it was before a save, or not at all.
    Remove(path);
    ListRemove(m_stamps, wanted);
    return nullptr;
  }
  // AddPicture appends, so the search from the back meets the newest entries first. The stamps are
  // kept apart from the entries, so a stamp can outlast a trimmed picture; the result is then null
  // and the caller asks the loader again.
  for (auto it = entries.rbegin(); it != entries.rend(); ++it)
    if (SamePathNoCase((*it)->path, wanted)) {
      ++(*it)->uses;
      return &(*it)->picture;
    }
  return nullptr;
}

// An empty path or picture is ignored. An older thumbnail of the path goes first, so the new
// picture and its stamp replace the old pair together.
void cThumbnailPictureManager::AddPicture(const char16_t* path, Painter::cPicture&& picture, const cStamp& stamp) {
  if (!path || !*path || picture.IsEmpty()) return;
  Remove(path);
  ListSet(m_stamps, path, stamp);
  auto entry = std::make_unique<cEntry>();
  entry->path = path;
  entry->picture = std::move(picture);
  entry->uses = 0;
  // Counted once the picture is in the entry and before push_back empties the pointer. The total
  // has to be right before Trim.
  byteTotal += EntryBytes(*entry);
  entries.push_back(std::move(entry));
  Trim();
}

// ---------------------------------------------------------------- dialog

cHomeDialog::cHomeDialog() = default;
// The checker first: its end cancels the download and never waits long.
cHomeDialog::~cHomeDialog() {
  m_noticeChecker.reset();
  m_loader.reset();  // joins its workers
}

// Makes the controls by hand at provisional places; RecalcLayout at the end gives them their real
// ones. The recent list stays empty until the timer set here fires.
bool cHomeDialog::OnInitDialog() {
  const std::int32_t f = FontHeight();
  Skin::cSkin* skin = Skin::GetCurrentSkin();
  HINSTANCE instance = GetModuleHandleW(nullptr);
  // 1-2: logo and title.
  if (HWND logo = CreateWindowExW(0, L"Static", L"", WS_CHILD | WS_VISIBLE | SS_BITMAP, 0, 0, 32, 32, m_handle, nullptr,
                                  instance, nullptr))
    m_logo.Subclass(logo, 0);
  m_logo.SetParentBackground(true);
  // RecalcLayout moves the title but does not size it, so the 150 by 3 * f given here stays: 45
  // high at a font height of 15, room for the huge font.
  if (HWND title = CreateWindowExW(0, L"Static", W(GetUITextOrEmpty(IDS_START)), WS_CHILD | WS_VISIBLE, 0, 0, 150,
                                   3 * f, m_handle, HMENU(INT_PTR(IDS_START)), instance, nullptr)) {
    if (skin) SendMessageW(title, WM_SETFONT, WPARAM(skin->GetFont(Skin::FontHuge)), FALSE);
    m_title.Subclass(title, 0);
  }
  m_title.SetParentBackground(true);
  // 3: thumbnails and the cache.
  m_thumbSize = WorkspaceModel::HomeThumbnailSize(f);
  // The document host must exist before the page is made, as it is used here without a test. The
  // loader below is given the same factory.
  m_thumbnails.loadFactory = &GetDocHost()->GetPictureFileFactory();
  m_thumbnails.byteLimit = cThumbnailPictureManager::kByteLimit;
  // Made off this thread, each within its budget; a worker posts the ready command.
  m_loader = std::make_unique<cThumbnailLoadThread>();
  m_loader->SetWorkerCount(1);  // one budget at a time
  // The factory, sizes, budget and poster are all set before the first request, which
  // RefreshRecentFiles makes later from the timer.
  m_loader->SetFactory(m_thumbnails.loadFactory);
  m_loader->SetLoadSize(cThumbnailPictureManager::kLoadSide, cThumbnailPictureManager::kLoadSide);
  m_loader->SetMemoryBudget(cThumbnailPictureManager::kLoadBudget, cThumbnailPictureManager::kWholeFrameLoadBudget);
  {
    // The worker gets the window handle and not this object, and PostMessageW may be called from
    // any thread, so the pictures are taken on the interface thread. The command number fits the
    // low word, so OnCommand sees a code of 0.
    HWND self = m_handle;
    m_loader->SetPoster([self] { PostMessageW(self, WM_COMMAND, kThumbnailsReadyCommand, 0); });
  }
  // 4: the start list with the command icons.
  Window::cListBox::RegisterClass();
  m_start.Create(0, u"", 0x50011849, cRect(0, 0, 100, 100), m_handle, IDC_TOOLBAR, nullptr);
  m_start.parentPaintsBackground = true;
  // Five icons at the top of a tall area: the focus shows on the item it is on.
  m_start.focusOnItem = true;
  {
    // The icon side is a multiple of 32: f = 15 gives 45 / 32 * 32 = 32, and f = 25 gives 65 / 32
    // * 32 = 64. Below f = 9 it would be 0.
    const std::int32_t e = (2 * f + 15) / 32 * 32;
    // Five font heights rounded up to a multiple of 8: f = 15 gives 8 * (82 / 8) = 80, so the two
    // larger squares below are 84 and 88.
    const std::int32_t x = 8 * ((5 * f + 7) / 8);
    m_start.SetItemLayout(cPoint{e, e}, cPoint{x + 4, x + 4}, cPoint{x + 8, x + 8});
    // Two-word labels ("Batch Process", "Screen Capture") break onto a second line
    // rather than lose their ends to an ellipsis.
    m_start.SetTextLines(2);
  }
  // 5-6: the label and the recent list.
  if (HWND label = CreateWindowExW(0, L"Static", W(GetUITextOrEmpty(IDS_RECENT_FILES_)), WS_CHILD | WS_VISIBLE, 0, 0,
                                   200, f * 3 / 2, m_handle, nullptr, instance, nullptr))
    m_label.Subclass(label, 0);
  m_label.SetParentBackground(true);
  m_recent.Create(0, u"", 0x50011249, cRect(0, 0, 200, 80), m_handle, kRecentListId, nullptr);
  m_recent.parentPaintsBackground = true;
  m_recent.focusOnItem = true;
  // Holds until the list is first filled: FitRecentCellsToNames then sets the layout again with
  // widths taken from the file names.
  m_recent.SetItemLayout(m_thumbSize, cPoint{m_thumbSize.x + 4, m_thumbSize.y + 4},
                         cPoint{m_thumbSize.x + 8, m_thumbSize.y + 8});
  m_recent.SetTextLines(2);
  // 7: the logo, the first of the strip's square pictures.
  if (cMvApp* app = GetMvApp())
    if (app->LoadBitmapStrip(m_logoPictures, kLogoBitmap, 8) && m_logoPictures.Size() > 0)
      m_logo.GetPicture().CreateCopy(m_logoPictures[0]);
  // The notices, while a notice server is set: the list, and the checker whose worker
  // posts the ready command here.
  Online::cServiceAddress noticeServer;
  if (cMvApp* app = GetMvApp(); app && NoticeServer(*app, noticeServer)) {
    // Without a transport neither the list nor the checker is made. Both stay null, and
    // RecalcLayout and OnCommand test for that.
    if (std::shared_ptr<Online::cTransport> transport = ProgramTransport()) {
      Online::RegisterNoticeListClass();
      m_notices = std::make_unique<Online::cNoticeList>();
      m_notices->Create(0, u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | 0x0008, cRect(0, 0, 200, 100), m_handle,
                        kNoticeListId, nullptr);
      m_notices->parentPaintsBackground = true;
      HWND self = m_handle;
      m_noticeChecker = std::make_unique<Online::cNoticeChecker>(
          transport, noticeServer, std::u16string(app->GetProductKeyName().View()),
          [self] { PostMessageW(self, WM_COMMAND, kNoticesReadyCommand, 0); });
      // Started last, when the list that receives its items has been made.
      m_noticeChecker->Start();
    }
  }
  // 8: the base, the start list, the recent list right after the first paint.
  Window::cDialog::OnInitDialog();
  FillStartList();
  // RefreshRecentFiles opens every file of the list, which can take long on a slow drive; behind
  // the timer it does not hold up the making of the page. OnTimer ends the timer at its first
  // tick.
  SetTimer(m_handle, kRefreshTimer, 1, nullptr);
  if (m_start.GetHandle()) ::SetFocus(m_start.GetHandle());
  RecalcLayout();
  // False, as for WM_INITDIALOG, because the focus was set by hand above and is to stay on the
  // start list.
  return false;
}

// The recent list shows file names, which do not depend on the language, so it is left as it is.
void cHomeDialog::UpdateTexts() {
  Window::cDialog::UpdateTexts();
  if (m_title.GetHandle()) SetWindowTextW(m_title.GetHandle(), W(GetUITextOrEmpty(IDS_START)));
  if (m_label.GetHandle()) SetWindowTextW(m_label.GetHandle(), W(GetUITextOrEmpty(IDS_RECENT_FILES_)));
  // The same commands keep their items and pictures: only their texts change.
  if (!RetextStartList()) FillStartList();
  // Nothing moves with the texts (the layout takes the label's height, not its text), and
  // the controls whose texts changed repaint themselves: the page is not painted again.
}

// The order here is the order of the items, and RetextStartList compares by position. The view
// command needs an open view frame and the edit command an open editing frame, so there are five
// to seven commands; without a main frame there are five.
std::vector<std::int32_t> cHomeDialog::StartCommands() const {
  std::vector<std::int32_t> commands = {ID_HOME_FILE_NEW, ID_HOME_FILE_OPEN, ID_WINDOW_BROWSE};
  if (g_mainFrame && g_mainFrame->GetSingleFrame(ChildKind::View)) commands.push_back(ID_WINDOW_VIEW);
  if (g_mainFrame && g_mainFrame->AnyEditingFrameExists()) commands.push_back(ID_WINDOW_EDIT);
  commands.push_back(ID_WINDOW_BATCH_PROCESS);
  commands.push_back(ID_WINDOW_SCREEN_CAPTURE);
  return commands;
}

bool cHomeDialog::RetextStartList() {
  if (!m_start.GetHandle()) return false;
  const std::vector<std::int32_t> commands = StartCommands();
  // If an editing frame was opened since the last fill, six commands stand against five items and
  // the caller has to fill the list anew.
  if (std::size_t(m_start.GetItemCount()) != commands.size()) return false;
  for (std::size_t i = 0; i < commands.size(); ++i) {
    const Window::cListBox::cItem* item = m_start.GetItem(std::int64_t(i));
    if (!item || item->textId != commands[i]) return false;
  }
  // A second pass, so that a mismatch found late in the first one leaves no item half changed. The
  // first pass has shown that every item exists, so GetItem is not tested again.
  for (std::size_t i = 0; i < commands.size(); ++i) GetUITextPlain(commands[i], m_start.GetItem(std::int64_t(i))->text);
  m_start.RecalcLayout();
  InvalidateRect(m_start.GetHandle(), nullptr, FALSE);
  return true;
}

// Rebuilds the items and their icons from nothing. Besides start-up it runs whenever the home
// frame is activated, since the frames open by then decide which commands are offered.
void cHomeDialog::FillStartList() {
  if (!m_start.GetHandle()) return;
  m_start.RemoveAllItems();
  const std::vector<std::int32_t> commands = StartCommands();
  // The command icons; the home page's own new and open take the file menu's.
  m_start.pictureList = nullptr;
  // The list's pointer to the pictures was cleared just above, so it does not refer to pictures
  // that are destroyed here.
  m_startPictures.Clear();
  m_startPictureRefs.clear();
  // The icon size set by SetItemLayout in OnInitDialog, which therefore has to come before the
  // first fill.
  const cPoint side = m_start.GetCurrentImageSize();
  for (std::int32_t id : commands) {
    Window::cListBox::cItem* item = m_start.AddItemByTextId(id);
    if (!item) continue;
    // The command number itself is stored in the pointer field, not an address; RunStartItem casts
    // it back.
    item->userData = reinterpret_cast<void*>(std::intptr_t(id));
    // Without a main frame there are no icons to look up; the item stays, with its text alone.
    if (!g_mainFrame) continue;
    const std::int32_t iconId = id == ID_HOME_FILE_NEW ? ID_FILE_NEW : id == ID_HOME_FILE_OPEN ? ID_FILE_OPEN : id;
    Window::cIconInfo* info = g_mainFrame->GetIcons().Find(iconId);
    Painter::cPicture* picture = info ? info->GetPictureForSize(side.x, side.y) : nullptr;
    if (picture && !picture->IsEmpty())
      item->imageIndex = std::int64_t(m_startPictures.InsertCopy(m_startPictures.Size(), *picture));
  }
  // Gathered after the last insertion, so that no later one can move a picture already pointed to.
  // Entry i points to picture i, which is why the index InsertCopy returned serves as the item's
  // imageIndex.
  for (std::size_t i = 0; i < m_startPictures.Size(); ++i) m_startPictureRefs.push_back(&m_startPictures[i]);
  m_start.pictureList = &m_startPictureRefs;
  m_start.RecalcLayout();
  InvalidateRect(m_start.GetHandle(), nullptr, FALSE);
}

// Rebuilds the rows from the program's recent files. A thumbnail comes from the cache if its stamp
// still fits; otherwise the file is asked of the loader once, the row shows without a picture, and
// TakeThumbnails fills it in later.
void cHomeDialog::RefreshRecentFiles() {
  if (!m_recent.GetHandle()) return;
  cMvApp* app = GetMvApp();
  // The wait cursor is put back at the end of the method, so a return added after this point must
  // restore it too.
  HCURSOR previous = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
  // Detached before the pictures and the pointers to them are cleared below, so the list does not
  // refer to destroyed pictures.
  m_recent.pictureList = nullptr;
  m_recent.RemoveAllItems();
  m_recentPictures.Clear();
  m_recentPictureRefs.clear();
  m_recentPaths.clear();
  bool requested = false;
  if (app) {
    for (const Container::cWideString& entry : app->GetRecentFiles().GetEntries()) {
      const char16_t* path = entry.c_str();
      if (!path || !*path) continue;
      // A file that cannot be opened is left out here but stays in the list.
      HANDLE file = CreateFileW(W(path), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
      if (file == INVALID_HANDLE_VALUE) continue;
      // Taken before the loader reads the file. If the file is saved in between, the thumbnail
      // carries the older stamp and the next refresh asks again instead of keeping an outdated
      // picture.
      const cStamp stamp = StampOf(file);
      CloseHandle(file);
      const std::u16string full(path);
      // Both separators count: "C:\Pics\a.jpg" shows as "a.jpg", and a path without a separator
      // shows whole.
      const std::size_t slash = full.find_last_of(u"\\/");
      Window::cListBox::cItem* item = m_recent.AddItem(slash == std::u16string::npos ? path : path + slash + 1);
      if (!item) continue;
      // Added only once the row exists, so that row i and m_recentPaths[i] are the same file; a
      // skipped file adds neither. RecentPath and TakeThumbnails rely on this.
      m_recentPaths.push_back(full);
      // Both point into their lists, so they are compared in the conditions below before
      // ListRemove and ListSet change those lists.
      const cStamp* pending = ListFind(m_pendingThumbnails, full);
      const cStamp* failed = ListFind(m_failedThumbnails, full);
      if (Painter::cPicture* picture = m_thumbnails.FindPicture(path, stamp)) {
        item->imageIndex = std::int64_t(m_recentPictures.InsertCopy(m_recentPictures.Size(), *picture));
        // The row has its own copy by now, so the use counted by FindPicture is given back and the
        // cache may drop its picture without harm to the row.
        m_thumbnails.Release(picture);
      } else if (m_loader && !(pending && *pending == stamp) && !(failed && *failed == stamp)) {
        // A file saved since it was asked for or failed is asked for again.
        ListRemove(m_failedThumbnails, full);
        ListSet(m_pendingThumbnails, full, stamp);
        m_loader->AddRequest(path, nullptr);
        requested = true;
      }
    }
  }
  for (std::size_t i = 0; i < m_recentPictures.Size(); ++i) m_recentPictureRefs.push_back(&m_recentPictures[i]);
  m_recent.pictureList = &m_recentPictureRefs;
  FitRecentCellsToNames();
  m_recent.RecalcLayout();
  InvalidateRect(m_recent.GetHandle(), nullptr, FALSE);
  SetCursor(previous);
  // One wake for all the requests together. The flag is set only where m_loader was tested, so it
  // needs no test here.
  if (requested) m_loader->Wake();
}

// Runs on the interface thread when the ready command arrives. It empties the loader's queue, so
// one command can bring several thumbnails.
bool cHomeDialog::TakeThumbnails() {
  if (!m_loader) return false;
  bool any = false;
  while (std::unique_ptr<cThumbnailLoadThread::cRequest> result = m_loader->PopResult()) {
    const std::u16string path(result->path.c_str() ? result->path.c_str() : u"");
    const cStamp* asked = ListFind(m_pendingThumbnails, path);
    // Copied, because the ListRemove on the next line destroys the entry that asked points to. An
    // answer nobody is waiting for gets an all-zero stamp.
    const cStamp stamp = asked ? *asked : cStamp{};
    ListRemove(m_pendingThumbnails, path);
    if (!result->picture || result->picture->IsEmpty()) {
      // Remembered with its stamp, so refreshes do not ask for the file again until it changes.
      // Its row stays without a picture.
      ListSet(m_failedThumbnails, path, stamp);
      continue;
    }
    // Into the rows showing the file, as they are: the selection and scrolling stay.
    for (std::size_t i = 0; i < m_recentPaths.size(); ++i) {
      Window::cListBox::cItem* item = m_recent.GetItem(std::int64_t(i));
      if (!item || !SamePathNoCase(m_recentPaths[i], path)) continue;
      item->imageIndex = std::int64_t(m_recentPictures.InsertCopy(m_recentPictures.Size(), *result->picture));
      any = true;
    }
    // Last, because the picture is moved into the cache here, while the rows above copy from it. A
    // file no longer shown in a row is cached all the same.
    m_thumbnails.AddPicture(path.c_str(), std::move(*result->picture), stamp);
  }
  if (!any) return false;
  // The insertions above may have moved the older pictures, so all the pointers are gathered anew
  // and not just the new ones added.
  m_recentPictureRefs.clear();
  for (std::size_t i = 0; i < m_recentPictures.Size(); ++i) m_recentPictureRefs.push_back(&m_recentPictures[i]);
  m_recent.pictureList = &m_recentPictureRefs;
  InvalidateRect(m_recent.GetHandle(), nullptr, FALSE);
  return true;
}

// A file's name shows whole under its thumbnail: the cells widen to the widest name, up
// to three thumbnails, and a longer one breaks onto a second line at its blanks.
void cHomeDialog::FitRecentCellsToNames() {
  HWND list = m_recent.GetHandle();
  if (!list) return;
  HDC dc = GetDC(list);
  HFONT font = reinterpret_cast<HFONT>(SendMessageW(list, WM_GETFONT, 0, 0));
  const Skin::cSkin* skin = Skin::GetCurrentSkin();
  // A window without a font of its own answers WM_GETFONT with null; the skin's normal font is
  // then used for measuring. With neither, the device context keeps the font it has.
  if (!font && skin) font = skin->GetFont(Skin::FontNormal);
  HGDIOBJ old = dc && font ? SelectObject(dc, font) : nullptr;
  // The thumbnail's width is the least a cell gets, so short names, an empty list or a missing
  // device context leave the plain layout.
  std::int32_t widest = m_thumbSize.x;
  for (std::int64_t i = 0; dc && i < m_recent.GetItemCount(); ++i) {
    const Container::cWideString text = m_recent.GetItemText(i);
    SIZE size = {};
    GetTextExtentPoint32W(dc, W(text.c_str()), int(text.GetLength()), &size);
    // Six pixels are added to the measured text. A name 120 wide asks for 126.
    widest = std::max<std::int32_t>(widest, size.cx + 6);
  }
  // The font is not ours to leave selected: the old one goes back before the device context is
  // released.
  if (old) SelectObject(dc, old);
  if (dc) ReleaseDC(list, dc);
  // With thumbnails 90 wide the limit is 270: a name asking for 126 gives cells of 130 and 134,
  // one asking for 406 gives 274 and 278.
  const std::int32_t width = std::min<std::int32_t>(widest, 3 * m_thumbSize.x);
  m_recent.SetItemLayout(m_thumbSize, cPoint{width + 4, m_thumbSize.y + 4}, cPoint{width + 8, m_thumbSize.y + 8});
}

// An index of -1 or past the end gives an empty string, so callers pass a current index straight
// in and test the path.
std::u16string cHomeDialog::RecentPath(std::int64_t index) const {
  if (index < 0 || std::size_t(index) >= m_recentPaths.size()) return {};
  return m_recentPaths[std::size_t(index)];
}

void cHomeDialog::RemoveSelectedRecentFiles() {
  cMvApp* app = GetMvApp();
  if (!app) return;
  // The rows stay in place while the selection is walked, so the indices keep matching
  // m_recentPaths; the files leave the program's list and the thumbnail cache here, and the rows
  // are rebuilt once below.
  for (std::int64_t i = m_recent.GetFirstSelected(); i >= 0; i = m_recent.GetNextSelected(i)) {
    const std::u16string path = RecentPath(i);
    if (path.empty()) continue;
    app->GetRecentFiles().Remove(path.c_str());
    m_thumbnails.Remove(path.c_str());
  }
  if (g_mainFrame) g_mainFrame->RefillRecentFileMenu();
  // After the removal, since the rows are read from the program's list. The changed list is
  // written to its file at the end.
  RefreshRecentFiles();
  app->LoadSaveSettings(false);
  app->GetRecentFiles().Save(app->GetRecentFileListPath().c_str());
}

void cHomeDialog::RunStartItem(std::int64_t index) {
  Window::cListBox::cItem* item = m_start.GetItem(index);
  if (!item || !g_mainFrame) return;
  // The command number FillStartList stored. MAKEWPARAM keeps its low 16 bits, so it must be below
  // 65536.
  const auto id = std::uint32_t(reinterpret_cast<std::intptr_t>(item->userData));
  // Posted: the list is still inside its mouse handling.
  PostMessageW(g_mainFrame->GetHandle(), WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

// Shared by activation in the list and by OnOK. With no current row the path is empty and nothing
// happens.
void cHomeDialog::ViewRecent(std::int64_t index) {
  const std::u16string path = RecentPath(index);
  if (path.empty() || !g_mainFrame) return;
  g_mainFrame->ShowFileInViewFrame(Container::cWideString(path.c_str()));
}

void cHomeDialog::RecalcLayout() {
  if (!m_handle) return;
  RECT client{};
  GetClientRect(m_handle, &client);
  RECT label{};
  // Just the height of this screen rectangle is used, so it needs no mapping to the dialog;
  // without a label it is 0.
  if (m_label.GetHandle()) GetWindowRect(m_label.GetHandle(), &label);
  const std::int32_t f = FontHeight();
  const WorkspaceModel::cHomeLayout l = WorkspaceModel::LayoutHomePage(
      client.right, client.bottom, f, label.bottom - label.top, m_notices && m_notices->GetHandle());
  // The label, the logo and the title keep the size they were made with and are only moved; the
  // lists are moved and sized.
  const UINT keep = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
  const UINT sized = SWP_NOZORDER | SWP_NOACTIVATE;
  if (m_label.GetHandle()) SetWindowPos(m_label.GetHandle(), nullptr, l.label.x, l.label.y, 0, 0, keep);
  if (m_logo.GetHandle()) SetWindowPos(m_logo.GetHandle(), nullptr, l.logo.x, l.logo.y, 0, 0, keep);
  if (m_title.GetHandle()) SetWindowPos(m_title.GetHandle(), nullptr, l.title.x, l.title.y, 0, 0, keep);
  // In a window too small for the layout a width or height may come out negative; it is then set
  // to 0.
  if (m_start.GetHandle())
    SetWindowPos(m_start.GetHandle(), nullptr, l.startList.left, l.startList.top, std::max(0, l.startList.Width()),
                 std::max(0, l.startList.Height()), sized);
  if (m_recent.GetHandle())
    SetWindowPos(m_recent.GetHandle(), nullptr, l.recentList.left, l.recentList.top,
                 std::max(0, l.recentList.Width()), l.recentList.Height(), sized);
  if (m_notices && m_notices->GetHandle())
    SetWindowPos(m_notices->GetHandle(), nullptr, l.noticeList.left, l.noticeList.top,
                 std::max(0, l.noticeList.Width()), std::max(0, l.noticeList.Height()), sized);
  // Erased as a whole, because the emblem in the background is worked out from the client height
  // and changes with it.
  InvalidateRect(m_handle, nullptr, TRUE);
}

bool cHomeDialog::OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) {
  // Posted by the loader's worker through the poster set in OnInitDialog. It counts as handled
  // even when no thumbnail came.
  if (id == kThumbnailsReadyCommand && code == 0) {
    TakeThumbnails();
    return true;
  }
  if (id == kNoticesReadyCommand && code == 0) {
    // Tested because the list and the checker exist only while a notice server is set.
    if (m_noticeChecker && m_notices && m_notices->GetHandle()) {
      for (const Online::cNotice& n : m_noticeChecker->TakeItems()) m_notices->AddItem(n.title, n.content, n.link);
      m_notices->RecalcLayout();
      InvalidateRect(m_notices->GetHandle(), nullptr, FALSE);
    }
    return true;
  }
  // These commands end here even without an application object; all others go on to the base
  // class.
  if (code == 0) {
    cMvApp* app = GetMvApp();
    switch (id) {
      case ID_TOOL_OPTIONS:
        if (app) app->ShowOptionDialog();
        return true;
      case IDD_APP_ABOUT:
        if (app) app->ShowAboutDialog();
        return true;
      case ID_HELP:
        if (app) app->OpenWebLink(0);
        return true;
      default:
        break;
    }
  }
  return Window::cDialog::OnCommand(id, code, sender);
}

bool cHomeDialog::OnNotify(tagNMHDR* header, Window::LResult* result) {
  if (!header) return false;
  // The header is taken as the start of the list box's own record. The code is checked before the
  // fields that belong to that record are read.
  auto* record = reinterpret_cast<Window::cListBox::cNotify*>(header);
  if (record->code != Window::cListBox::kNotifyActivate) return false;
  // A press only moves the choice; a right-button activation is the context menu's.
  if (!record->activate || record->value == 2) return false;
  if (record->window == m_start.GetHandle()) {
    RunStartItem(record->index);
  } else if (record->window == m_recent.GetHandle()) {
    ViewRecent(record->index);
  } else {
    // Left unhandled, so a notification from another list can be dealt with elsewhere.
    return false;
  }
  if (result) *result = 0;
  return true;
}

// The default action runs the current item of whichever list has the focus. The base class is not
// called, so the page stays open. The test of focus keeps a null focus from matching a list that
// has no window.
void cHomeDialog::OnOK() {
  HWND focus = GetFocus();
  if (focus && focus == m_start.GetHandle()) RunStartItem(m_start.GetCurrentIndex());
  else if (focus && focus == m_recent.GetHandle()) ViewRecent(m_recent.GetCurrentIndex());
}

bool cHomeDialog::OnTimer(std::uint32_t id, Window::LParam) {
  if (id != kRefreshTimer) return false;
  // Stopped first: the timer would otherwise tick on and reopen every recent file at each tick.
  KillTimer(m_handle, kRefreshTimer);
  RefreshRecentFiles();
  return true;
}

void cHomeDialog::OnContextMenu(Window::cWindow* window, tagPOINT* point) {
  // The other controls of the page have no menu, and neither has a recent list without a current
  // row.
  if (!window || window != &m_recent) return;
  const std::int64_t current = m_recent.GetCurrentIndex();
  if (current < 0 || current >= m_recent.GetItemCount()) return;
  POINT at = point ? *point : POINT{-1, -1};
  // Windows gives -1, -1 when the menu is called from the keyboard. It then opens at the list's
  // top left corner, in screen coordinates like a mouse position.
  if (at.x == -1 && at.y == -1) {
    RECT r{};
    GetWindowRect(m_recent.GetHandle(), &r);
    at = POINT{r.left, r.top};
  }
  HMENU menu = CreatePopupMenu();
  if (!menu) return;
  // A 0 stands for a separator line, so the menu has three groups: the two ways to open, remove,
  // and remove all.
  for (std::int32_t id : {ID_FILE_OPEN_TO_VIEW, ID_FILE_OPEN_TO_EDIT, 0, ID_EDIT_REMOVE, 0, ID_EDIT_REMOVE_ALL}) {
    if (id == 0) {
      AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    // AppendMenuW copies the string, so the text may go at the end of each round.
    const std::u16string text = MenuText(id);
    AppendMenuW(menu, MF_STRING, UINT_PTR(id), W(text.c_str()));
  }
  // FALSE means the item is named by its command and not by its position. It does what activating
  // the row does.
  SetMenuDefaultItem(menu, ID_FILE_OPEN_TO_VIEW, FALSE);
  if (g_mainFrame) Window::cMenu(menu).SetItemImages(&g_mainFrame->GetIcons());
  // TPM_RETURNCMD hands the choice back here instead of sending a command; closing the menu
  // without a choice gives 0, which the switch ignores.
  const UINT chosen =
      UINT(Window::TrackMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD | TPM_NONOTIFY, at.x, at.y, m_handle));
  DestroyMenu(menu);
  // Read after the menu has closed, since messages are handled while it is open and the rows may
  // have been rebuilt. The two open commands test for an empty path.
  const std::u16string path = RecentPath(m_recent.GetCurrentIndex());
  cMvApp* app = GetMvApp();
  switch (chosen) {
    case ID_FILE_OPEN_TO_VIEW:
      if (!path.empty() && g_mainFrame) g_mainFrame->ShowFileInViewFrame(Container::cWideString(path.c_str()));
      break;
    case ID_FILE_OPEN_TO_EDIT:
      if (!path.empty() && app) app->OpenDocument(Container::cWideString(path.c_str()));
      break;
    case ID_EDIT_REMOVE:
      // Works on the whole selection, while the two open commands take the current row alone.
      RemoveSelectedRecentFiles();
      break;
    case ID_EDIT_REMOVE_ALL:
      if (!app) break;
      // The list is emptied before the menu and the rows are refilled from it, and saved after
      // that.
      app->GetRecentFiles().Clear();
      if (g_mainFrame) g_mainFrame->RefillRecentFileMenu();
      RefreshRecentFiles();
      app->SaveSettingsAndRecentFiles();
      break;
    default:
      break;
  }
}

// Paints the same picture for the page and for its children. The area is in the coordinates of dc,
// and origin is where that area begins in the dialog, so the emblem runs on across a child's edge.
void cHomeDialog::PaintBackground(GDI::cDC& dc, const cRect& area, cPoint origin) {
  Skin::cSkin* skin = Skin::GetCurrentSkin();
  const Painter::Color face = skin ? skin->GetColor(Skin::FaceColor) : 0xFFF0F0F0u;
  HBRUSH faceBrush = CreateSolidBrush(GDI::ToColorRef(face));
  const RECT whole{area.left, area.top, area.right, area.bottom};
  FillRect(dc.hdc, &whole, faceBrush);
  DeleteObject(faceBrush);
  RECT client{};
  // The dialog's height and not the area's: the emblem has to come out the same size whichever
  // window is being painted.
  GetClientRect(m_handle, &client);
  Painter::cHueSatColor hsl;
  // The colour holds red, green and blue from bit 16 down: 0xFFF0F0F0 gives 240, 240, 240. Only
  // the lightness of the result is used further, as saturation and hue are replaced.
  Painter::RGBToHSL(hsl, int((face >> 16) & 0xFF), int((face >> 8) & 0xFF), int(face & 0xFF));
  hsl.saturation = 119;
  // Clamped before the cast, since a value of 256 would otherwise wrap to 0 in the byte.
  hsl.lightness = std::uint8_t(std::clamp(WorkspaceModel::EmblemLightness(hsl.lightness), 0, 255));
  const std::int16_t hues[3] = {119, 51, 221};
  const auto quads = WorkspaceModel::HomeEmblem(client.bottom, origin);
  // No outline is drawn around the three shapes; the old pen goes back at the end.
  HGDIOBJ oldPen = SelectObject(dc.hdc, GetStockObject(NULL_PEN));
  for (int q = 0; q < 3; ++q) {
    Painter::cHueSatColor c = hsl;
    c.hue = hues[q];
    std::uint8_t bgra[4] = {};
    Painter::HSLToRGB(c, bgra, 255);
    // HSLToRGB writes the bytes as blue, green, red, alpha, while RGB wants red first.
    HBRUSH brush = CreateSolidBrush(RGB(bgra[2], bgra[1], bgra[0]));
    HGDIOBJ oldBrush = SelectObject(dc.hdc, brush);
    POINT points[4];
    for (int p = 0; p < 4; ++p) points[p] = POINT{quads[q][std::size_t(p)].x, quads[q][std::size_t(p)].y};
    Polygon(dc.hdc, points, 4);
    // A brush cannot be deleted while it is selected, so the old one goes back first.
    SelectObject(dc.hdc, oldBrush);
    DeleteObject(brush);
  }
  SelectObject(dc.hdc, oldPen);
}

bool cHomeDialog::OnEraseBackground(GDI::cDC* dc) {
  if (!dc) return false;
  RECT client{};
  GetClientRect(m_handle, &client);
  PaintBackground(*dc, cRect(0, 0, client.right, client.bottom), cPoint{0, 0});
  // True tells the system that the background is done, so it does not erase over it.
  return true;
}

bool cHomeDialog::DrawChildBackground(GDI::cDC* dc, Window::cWindow* child) {
  if (!dc || !child || !child->GetHandle()) return false;
  RECT r{};
  GetWindowRect(child->GetHandle(), &r);
  // A null source window means screen coordinates. A child at 200, 120 in the dialog paints an
  // area starting at 0, 0 with the origin 200, 120.
  MapWindowPoints(nullptr, m_handle, reinterpret_cast<POINT*>(&r), 2);
  PaintBackground(*dc, cRect(0, 0, r.right - r.left, r.bottom - r.top), cPoint{r.left, r.top});
  return true;
}

// ---------------------------------------------------------------- frame

cHomeFrame::cHomeFrame() { SetAutoDelete(true); }

std::uint32_t cHomeFrame::RegisterClass() {
  WNDCLASSEXW windowClass = {};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = reinterpret_cast<WNDPROC>(&Window::cMDIChildFrame::ChildWindowProc);
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hIcon = LoadHomeIcon(GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON));
  windowClass.hIconSm = LoadHomeIcon(16, 16);
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  // The frame does not erase its own client area: the dialog covers it and paints the background,
  // which avoids flicker.
  windowClass.hbrBackground = HBRUSH(GetStockObject(NULL_BRUSH));
  windowClass.lpszClassName = W(kClassName);
  if (const ATOM atom = RegisterClassExW(&windowClass)) return atom;
  // A second home frame finds the class already there, which is no failure: the class is looked up
  // instead and the result is nonzero. 0 means that no frame can be made.
  if (GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return 0;
  return GetClassInfoExW(windowClass.hInstance, windowClass.lpszClassName, &windowClass);
}

Window::LResult cHomeFrame::OnCreate(tagCREATESTRUCTW* create) {
  // A result of -1 makes Windows give up the frame, and the same is returned when the dialog
  // cannot be made.
  if (Window::cMDIChildFrame::OnCreate(create) == -1) return -1;
  if (!m_dialog.CreateFromTemplate(WS_EX_CONTROLPARENT, u"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | DS_CONTROL,
                                   cRect(0, 0, 0, 0), this, cHomeDialog::kChildId))
    return -1;
  // The dialog was made with an empty rectangle and is sized to the frame here; later sizes come
  // through OnSize.
  RECT client{};
  GetClientRect(m_handle, &client);
  SetWindowPos(m_dialog.GetHandle(), nullptr, 0, 0, client.right, client.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(m_dialog.GetHandle(), SW_SHOW);
  // With FALSE the frame gets its own copy of the system menu, so graying the close command does
  // not touch other windows.
  if (HMENU system = GetSystemMenu(m_handle, FALSE)) EnableMenuItem(system, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
  return 0;
}

void cHomeFrame::OnSize(std::uint32_t type, int width, int height) {
  Window::cMDIChildFrame::OnSize(type, width, height);
  // A minimized frame leaves the dialog at its last size. The handle is tested because a size
  // message may come before the dialog has been made.
  if (type != SIZE_MINIMIZED && m_dialog.GetHandle())
    SetWindowPos(m_dialog.GetHandle(), nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// The frame does not keep the focus itself: it passes it to the start list, so the keys work there
// at once.
void cHomeFrame::OnSetFocus(Window::cWindow*) {
  if (m_dialog.GetStartList().GetHandle()) ::SetFocus(m_dialog.GetStartList().GetHandle());
}

const Painter::cPicture* cHomeFrame::GetTabIcon() {
  if (!g_mainFrame) return nullptr;
  Window::cIconInfo* info = g_mainFrame->GetIcons().Find(ID_WINDOW_HOME);
  // The picture nearest to the system's small icon size; it stays with the icon set and is not the
  // caller's to delete.
  return info ? info->FindNearestSize(GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON)) : nullptr;
}

void cHomeFrame::OnMDIActivate(Window::cWindow* deactivated, Window::cWindow* activated) {
  // Windows sends this to the frame losing the activation as well as to the one gaining it; the
  // page's own steps are for gaining it.
  if (activated == this) {
    m_dialog.FillStartList();
    if (g_mainFrame) g_mainFrame->SwitchWorkspace(1);
    if (cMainFrame::ToolPanels().statusMode) cMainFrame::ToolPanels().statusMode(0);
    // After the workspace switch, so that the state of the commands is worked out for the home
    // page.
    if (g_mainFrame) g_mainFrame->UpdateCommandUI(g_mainFrame);
  }
  Window::cMDIChildFrame::OnMDIActivate(deactivated, activated);
}

bool cHomeFrame::OnUpdateControl(Window::cControlModifier* modifier) {
  // The dialog is asked first; what it does not handle goes to the frame's base class.
  if (m_dialog.GetHandle() && m_dialog.OnUpdateControl(modifier)) return true;
  return Window::cMDIChildFrame::OnUpdateControl(modifier);
}

// ---------------------------------------------------------------- wiring

cHomeFrame* FindHomeFrame() {
  if (!g_mainFrame) return nullptr;
  // Null both when no home frame is open and when the frame there is of another class.
  return dynamic_cast<cHomeFrame*>(g_mainFrame->GetSingleFrame(ChildKind::Home));
}

// Does nothing while there is no home page; one opened later reads the list from its own timer.
void RefreshHomeRecentFiles() {
  if (cHomeFrame* home = FindHomeFrame()) home->GetDialog().RefreshRecentFiles();
}

// Sets up hooks and creates no window itself: the frame is made when the main frame calls the
// maker.
void InstallHomePage(cMvApp& app, cMainFrame& frame) {
  cMainFrame::FrameFactories().home = []() -> Window::cMDIChildFrame* {
    if (cHomeFrame::RegisterClass() == 0) return nullptr;
    // The constructor turns auto-delete on, so the frame object is not deleted by hand.
    return new cHomeFrame;
  };
  // The pointer is kept in the hook, so the main frame must live as long as the hook can be
  // called.
  cMainFrame* main = &frame;
  cMvApp::Seams().showHomeFrame = [main] { main->ShowHomeFrame(); };
  cAppDocumentHooks& hooks = app.GetDocuments().Hooks();
  // The handler set before is kept and called first. Installing twice would chain this one twice
  // and refresh the list two times per change.
  hooks.recentFilesChanged = [previous = hooks.recentFilesChanged] {
    if (previous) previous();
    RefreshHomeRecentFiles();
  };
}
