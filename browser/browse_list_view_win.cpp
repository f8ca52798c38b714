/*
 * Turns the list's commands and notifications into work on the picture files of the folder shown,
 * calling the rest of the program through hooks that may be empty. A selection change leads
 * through OnNotify to ShowPreview, which fills the panels from the file's header and thumbnail and
 * starts a short timer; the timer hands the path to the worker, whose posted message ends in
 * OnPreviewLoaded. The picture shown, the file it belongs to and the file of the histogram are
 * kept together, so a late result can be matched with the current item. Operations that rewrite
 * files hold the reading workers first and force a new preview afterwards.
 */
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>
#include <shellapi.h>

#include "browser/browse_list_view.h"

#include <algorithm>
#include <string>

#include "browser/browser_hooks.h"
#include "browser/operation_progress_win.h"
#include "browser/shell_list_operations_win.h"
#include "browser/shell_tree_view.h"
#include "editor/doc.h"
#include "fileformats/exif/exif_info.h"
#include "fileformats/pictures/jpeg_file.h"
#include "fileformats/pictures/picture_file.h"
#include "foundation/application.h"
#include "foundation/path.h"
#include "foundation/text_table.h"
#include "foundation/utf.h"
#include "resources/resource_ids.h"
#include "settings/program_settings.h"
#include "toolkit/controls/column_header.h"
#include "toolkit/core/control_modifier.h"
#include "toolkit/core/menu.h"
#include "toolkit/core/skin/skin.h"

namespace {

// Both character types are 16 bits wide on Windows, so this only changes the pointer's type.
// Nothing is copied: the result lives as long as the string passed in.
const wchar_t* W(const char16_t* s) { return reinterpret_cast<const wchar_t*>(s); }

// A text missing from the loaded language becomes an empty string, so callers can measure it or
// append it to a menu without testing for null.
const char16_t* Text(std::int32_t id) {
  const char16_t* t = GetUIText(id);
  return t ? t : u"";
}

// Collects the answer of OnUpdateControl for one entry of the popup menu, where no real control
// exists yet. Both flags start false; ShowContextMenu enables the entry itself when the list gives
// no answer.
class cStateModifier : public Window::cControlModifier {
 public:
  void Enable(bool e) override { enabled = e; }
  void Check(bool c) override { checked = c; }
  bool enabled = false, checked = false;
};

// The format test comes first, so the clipboard is not opened when it holds no file list. If
// another window has the clipboard open, OpenClipboard fails and the answer is false.
bool ClipboardHasFiles() {
  if (!IsClipboardFormatAvailable(CF_HDROP) || !OpenClipboard(nullptr)) return false;
  bool any = false;
  if (HANDLE data = GetClipboardData(CF_HDROP))
    if (auto* drop = static_cast<HDROP>(GlobalLock(data))) {
      // The index 0xFFFFFFFF asks DragQueryFileW for the number of files instead of a name.
      any = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0) > 0;
      GlobalUnlock(data);
    }
  // Each path past the successful OpenClipboard comes through here; a clipboard left open would be
  // closed to other programs.
  CloseClipboard();
  return any;
}

// Shows the hourglass for the lifetime of the object and puts the earlier cursor back at the end
// of the scope, early returns included.
struct cWaitCursor {
  HCURSOR previous = SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_WAIT)));
  ~cWaitCursor() { SetCursor(previous); }
};

// The pixels a date column needs for the widest date and time of the user's format and
// for its title, in the list's font, with the room the rows and the sort arrow keep.
std::int32_t WidestDateWidth(HWND window, Skin::cSkin* skin) {
  // A window that has been given no font answers WM_GETFONT with null; the skin's normal font is
  // measured then, and the device context's own font if there is no skin either.
  HFONT font = window ? reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)) : nullptr;
  if (!font && skin) font = skin->GetFont(Skin::FontNormal);
  HDC dc = GetDC(window);
  if (!dc) return 0;
  HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
  // A text that cannot be measured counts as 0 pixels and so cannot widen the column.
  auto measure = [dc](const wchar_t* text) {
    SIZE size{};
    return GetTextExtentPoint32W(dc, text, int(wcslen(text)), &size) ? std::int32_t(size.cx) : 0;
  };
  std::int32_t widest = 0;
  // Two-digit months, days and hours, in the morning and the evening.
  for (WORD hour : {10, 22}) {
    // The fields are year, month, weekday, day and then the time: 28 December 2088. GetDateFormatW
    // works out the weekday itself, so the 0 has no effect. On a 12-hour clock the hours 10 and 22
    // both print as 10, once with each half-day mark.
    SYSTEMTIME when{2088, 12, 0, 28, hour, 58, 58, 0};
    wchar_t date[200] = {}, time[200] = {};
    GetDateFormatW(LOCALE_USER_DEFAULT, 0, &when, nullptr, date, 200);
    GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &when, nullptr, time, 200);
    const std::wstring both = std::wstring(date) + L" " + time;
    // A date and time of 150 pixels asks for 162, while a title of 150 pixels asks for 174 below;
    // the larger result wins.
    widest = std::max(widest, measure(both.c_str()) + 12);
  }
  widest = std::max(widest, measure(reinterpret_cast<const wchar_t*>(Text(IDS_DATE_MODIFIED))) + 24);
  // The earlier font goes back before the context is released, so the list's font is not left
  // selected in it. Without a font nothing was selected and there is nothing to restore.
  if (old) SelectObject(dc, old);
  ReleaseDC(window, dc);
  return widest;
}

}  // namespace

// The loader exists from construction on, which is why ShowPreview and RequestPreview use it
// without a test.
cBrowseListView::cBrowseListView() : m_preview(std::make_unique<cPreviewImageLoadThread>()) {}

// Covers a list that goes away without OnDestroy having run. After a normal window destruction
// this is a second call to Stop.
cBrowseListView::~cBrowseListView() {
  if (m_preview) m_preview->Stop();
}

// While the program has no settings to offer, the list behaves as if only image files were wanted.
bool cBrowseListView::ImagesOnly() const {
  const auto& hook = BrowserHooks().settings;
  cProgramSettings* s = hook ? hook() : nullptr;
  return s ? s->browser.showImageFilesOnly : true;
}

// --- creation ---

Window::LResult cBrowseListView::OnCreate(tagCREATESTRUCTW* create) {
  // The base creates the list first, since the columns and thumbnail settings below work on it.
  // Returning -1 makes Windows abandon the window.
  if (cShellListView::OnCreate(create) == -1) return -1;
  BuildReportColumns();
  SetThumbnailLoadSize(160, 160);
  UseHookFactory();
  // The thumbnail panel shows the preview at most as large as the screen (the panel may be
  // undocked and sized up to it): a 16000 x 12000 photo needs no 768 MB picture there.
  m_preview->SetLeastSize(cPoint{GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)});
  // The size now in use becomes the reference for the zoom commands. A width of 0 means none is
  // set yet, and 96 x 96 stands in.
  configuredSize = GetCurrentImageSize().x > 0 ? GetCurrentImageSize() : cPoint{96, 96};
  HWND window = m_handle;
  // The function holds the window handle by value and not the list object. Posting returns at
  // once, so the worker does not wait for the window's thread; the message is answered in
  // WindowProc. OnDestroy takes the function away again.
  m_preview->SetPoster([window] { PostMessageW(window, kPreviewLoadedMessage, 0, 0); });
  return 0;
}

// May be called again later: without a factory it changes nothing. With one, the list and the
// preview loader are given the same factory, the reference size is read anew and the rows are
// redrawn.
void cBrowseListView::UseHookFactory() {
  PictureFile::cPictureFileFactory* factory = BrowserHooks().factory ? BrowserHooks().factory() : nullptr;
  if (!factory) return;
  SetFactory(factory);
  m_preview->SetFactory(factory);
  configuredSize = GetCurrentImageSize().x > 0 ? GetCurrentImageSize() : cPoint{96, 96};
  if (m_handle) InvalidateRect(m_handle, nullptr, FALSE);
}

// The timer goes first, so no pending step asks the stopped loader for another picture. The panels
// are emptied through the hook before the base takes the list down.
void cBrowseListView::OnDestroy() {
  KillTimer(m_handle, kPreviewTimer);
  // The panels must not keep the picture this list owns.
  if (m_shown) ShowInPanels(nullptr);
  if (m_preview) {
    m_preview->Stop();
    m_preview->SetPoster(nullptr);
  }
  cShellListView::OnDestroy();
}

void cBrowseListView::BuildReportColumns() {
  // The header follows the report view (shown there, hidden in the others); sizes sort
  // by bytes and dates by time through the shell list's comparison.
  SetWindowLongW(m_handle, GWL_STYLE, LONG(GetStyle() | kShowHeader | kSortOnHeaderClick));
  // A header object may exist without a window, so both are tested before a new one is made.
  if (!GetHeader() || !GetHeader()->GetWindow()->GetHandle()) CreateHeader();
  // A header of another class has no columns of this kind to fill, and the method leaves it as it
  // is.
  auto* header = dynamic_cast<Window::cColumnHeader*>(GetHeader());
  if (!header) return;
  // The old columns go first, so building the header again replaces them instead of adding a
  // second set.
  header->Header().DeleteAllColumns();
  for (const BrowseList::cReportColumn& column : BrowseList::ReportColumns()) {
    std::int32_t width = column.width;
    // A date in the user's format is longer than the column's 100 pixels: the column
    // grows to the widest date and its title, so no row's date is cut.
    if (column.textId == IDS_DATE_MODIFIED) width = std::max(width, WidestDateWidth(m_handle, m_skin));
    // Inserting at the present column count appends, so the columns stand in the order of
    // ReportColumns. The titles are read from the texts loaded at this moment.
    header->Header().InsertColumn(header->GetColumnCount(), Text(column.textId), column.rightAligned ? 1 : 0, width,
                                  0);
  }
  RecalcLayout();
}

void cBrowseListView::SortByColumn(std::int64_t column, bool descending) {
  Sort(std::int32_t(column), descending);
}

// Decides whether an item of the folder gets a row. The relative id list serves to ask the folder
// for attributes, the absolute one to get a path; the decision itself is made by IncludeItem.
bool cBrowseListView::AcceptItem(IShellFolder* folder, const ItemIdList* relative, const ItemIdList* absolute) {
  // GetAttributesOf takes this word as the question and overwrites it with the answer, so the bits
  // of interest must be set before the call.
  SFGAOF attributes = SFGAO_FOLDER | SFGAO_STREAM | SFGAO_FILESYSTEM;
  LPCITEMIDLIST child = reinterpret_cast<LPCITEMIDLIST>(relative);
  // When the folder is missing or gives no answer the word is cleared; otherwise the bits of the
  // question would read as an item that is both folder and stream.
  if (!folder || FAILED(folder->GetAttributesOf(1, &child, &attributes))) attributes = 0;
  wchar_t path[MAX_PATH] = {};
  // An item that exists only in the shell's namespace has no path. The extension test below then
  // does not run and counts as false.
  const bool hasPath = SHGetPathFromIDListW(reinterpret_cast<LPCITEMIDLIST>(absolute), path) && path[0];
  return BrowseList::IncludeItem(attributes & SFGAO_FOLDER, attributes & SFGAO_STREAM, hasPath, ImagesOnly(),
                                 hasPath && IsSupportedFileExtension(reinterpret_cast<const char16_t*>(path)));
}

// --- facts and states ---

std::vector<std::int64_t> cBrowseListView::GetSelectedIndices() const {
  // A negative index ends the walk, so an empty selection gives an empty vector.
  std::vector<std::int64_t> out;
  for (std::int64_t i = GetFirstSelected(); i >= 0; i = GetNextSelected(i)) out.push_back(i);
  return out;
}

// Selected items without a path are left out, so the result can be shorter than
// GetSelectedIndices. The two must not be paired by position.
std::vector<Container::cWideString> cBrowseListView::GetSelectedPaths() {
  std::vector<Container::cWideString> out;
  for (std::int64_t i : GetSelectedIndices())
    if (cShellItem* item = GetShellItem(i))
      if (!item->GetCachedPath().IsEmpty()) out.push_back(item->GetCachedPath());
  return out;
}

// Takes a picture of the list for the command states. The two vectors run parallel and are indexed
// by row; a row without an item keeps its default facts and counts as not selected.
BrowseList::cListFacts cBrowseListView::GatherFacts() {
  BrowseList::cListFacts f;
  const std::int64_t count = GetItemCount();
  f.items.resize(std::size_t(count));
  f.selected.resize(std::size_t(count));
  for (std::int64_t i = 0; i < count; ++i) {
    cShellItem* item = GetShellItem(i);
    BrowseList::cItemFacts& facts = f.items[std::size_t(i)];
    const bool selected = item && (item->state & kSelected);
    f.selected[std::size_t(i)] = selected;
    if (!item) continue;
    facts.path = item->GetCachedPath();
    // Attributes only for the selection: the shell is asked once per selected item.
    const bool folderBit = item->ReadFileData() && (item->fileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    // Without a path the shell has to say whether the item is a folder, and it is asked only for
    // selected items. An unselected item without a path therefore counts as no folder.
    facts.folder = folderBit || (facts.path.IsEmpty() && selected && item->IsFolder());
    // With a path, the outcome of the file read above decides; without one, a selected shell
    // folder counts as existing.
    facts.exists = !facts.path.IsEmpty() ? item->fileDataState == 1 : selected && item->IsFolder();
    facts.supported = !facts.folder && !facts.path.IsEmpty() && IsSupportedFileExtension(facts.path.c_str());
    // The file's own attributes (0x40 a device): the shell's attribute word has 0x40 for
    // every file with a property sheet, which would keep Delete grey for plain files.
    if (selected) facts.attributes = item->ReadFileData() ? item->fileAttributes : 0;
  }
  Container::cWideString folder;
  // Having a path is not enough: a folder that was deleted or whose drive is gone fails the
  // attribute query and counts as no file-system folder.
  f.folderIsFileSystem = GetFolderPath(folder) && GetFileAttributesW(W(folder.c_str())) != INVALID_FILE_ATTRIBUTES;
  // An empty id list stands for the desktop, the root of the shell's namespace, and has nothing
  // above it.
  f.canGoUp = !IsDesktop() && m_currentPidl && !ShellPidlIsEmpty(m_currentPidl.Get());
  f.viewMode = GetViewMode();
  f.imagesOnly = ImagesOnly();
  f.listHasFocus = m_handle && GetFocus() == m_handle;
  f.activeDocumentHasPath = BrowserHooks().activeDocumentPath && !BrowserHooks().activeDocumentPath().IsEmpty();
  // The clipboard is opened only while the list has the focus, which spares the other refreshes
  // the cost.
  f.clipboardHasFiles = f.listHasFocus && ClipboardHasFiles();
  f.thumbnailAtConfiguredSize = GetCurrentImageSize() == configuredSize;
  return f;
}

// Returning true means the list has answered for the command; false leaves the state to whoever
// asked. The facts and their summary are kept between calls and replaced together.
bool cBrowseListView::OnUpdateControl(Window::cControlModifier* modifier) {
  if (!modifier) return false;
  const std::uint32_t id = std::uint32_t(modifier->id);
  // Both are greyed but reported as not answered, so another handler can still set their state.
  if (id == ID_FILE_NEXT || id == ID_FILE_PREV) {
    modifier->Enable(false);
    return false;
  }
  // Commands the list never answers are refused before any facts are gathered.
  BrowseList::cListFacts probe;
  // The probe is an empty list that claims the focus, so a command whose answer hangs on the focus
  // is not turned away here. The real facts decide further down.
  probe.listHasFocus = true;
  if (!BrowseList::CommandState(id, probe, BrowseList::Summarise(probe)).answered) return false;
  // A refresh asks for every command in a row: the facts are gathered once for it.
  const std::uint64_t key = (std::uint64_t(GetTickCount() / 100) << 32) ^ std::uint64_t(GetItemCount()) * 1000003u ^
                            std::uint64_t(GetSelectedCount()) * 7919u ^ std::uint64_t(GetCurrentIndex() + 1) ^
                            std::uint64_t(reinterpret_cast<std::uintptr_t>(m_currentPidl.Get())) ^
                            (m_handle && GetFocus() == m_handle ? 0x5A5A : 0);
  // The flag is needed beside the key: choosing one file instead of another can leave the selected
  // count at 1, and OnNotify then clears the flag.
  if (!m_factsValid || key != m_factsKey) {
    m_facts = GatherFacts();
    m_summary = BrowseList::Summarise(m_facts);
    m_factsKey = key;
    m_factsValid = true;
  }
  BrowseList::cCommandState state = BrowseList::CommandState(id, m_facts, m_summary);
  // A command that passed the probe can still be declined with the real facts, for example because
  // the list lacks the focus.
  if (!state.answered) return false;
  // Commands whose subsystem is missing stay grey.
  if (id == ID_VIEW_SLIDE_SHOW && !BrowserHooks().runSlideShow) state.enabled = false;
  if (id == ID_BROWSE_BATCH_ADD && !(BrowserHooks().activateBatchFrame && BrowserHooks().addPathToBatch))
    state.enabled = false;
  if (id == ID_FILE_OPEN_TO_VIEW && !BrowserHooks().showInViewFrame) state.enabled = false;
  if ((id == ID_FILE_OPEN_TO_EDIT || id == ID_BROWSE_OPEN) && !BrowserHooks().openDocument) state.enabled = false;
  if (id == ID_BROWSE_FIND_CURRENT_FILE && !BrowserHooks().activeDocumentPath) state.enabled = false;
  if (id == ID_IMAGE_RESIZE && !BrowserHooks().askResize) state.enabled = false;
  // The hook tests above can only take the enabled state away. A command refused by the list's
  // facts stays grey even when its hook is there, and the check mark is untouched.
  modifier->Enable(state.enabled);
  modifier->Check(state.checked);
  return true;
}

// --- commands ---

bool cBrowseListView::OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) {
  // True means the command was dealt with here, even when there was nothing to do; after false,
  // RunMenuCommand passes it to the main window. The first switch serves the commands that do not
  // depend on the focus.
  const bool focus = m_handle && GetFocus() == m_handle;
  auto states = [] { RefreshMainCommandStates(); };
  switch (id) {
    case ID_BROWSE_BATCH_ADD: AddSelectionToBatch(); return true;
    case ID_BROWSE_PROPERTISE: return true;
    case ID_BROWSE_FIND_CURRENT_FILE: FindCurrentFile(); return true;
    case ID_BROWSE_MYDESKTOP: BrowseUserFolder(CSIDL_DESKTOPDIRECTORY); return true;
    case ID_BROWSE_MYDOCUMENT: BrowseUserFolder(CSIDL_PERSONAL); return true;
    case ID_BROWSE_MYPICTURE: BrowseUserFolder(CSIDL_MYPICTURES); return true;
    case ID_BROWSE_NEW_FOLDER:
      // The list may carry an operations object of another class or none; no folder is made then.
      if (auto* ops = dynamic_cast<cShellListFileOperations*>(GetShellListOperations())) ops->CreateNewFolder(*this);
      states();
      return true;
    case ID_BROWSE_OPEN:
      if (BrowserHooks().openDocument)
        for (const Container::cWideString& path : GetSelectedPaths()) BrowserHooks().openDocument(path);
      return true;
    case ID_BROWSE_REFRESH: {
      // The chosen files and the current one stay chosen over the new reading, and the
      // panels keep showing the current file.
      Container::cStringList selected;
      // Texts and the path are saved instead of row numbers, because after the new reading a file
      // can stand on another row or be gone.
      GetSelectedTexts(selected);
      const Container::cWideString current =
          GetCurrentItem() ? GetCurrentItem()->GetCachedPath() : Container::cWideString();
      Refresh();
      ClearSelection();
      SelectItemsByText(selected);
      // A file that is no longer listed gives -1, and nothing is then restored as the current
      // item. An empty path is not searched for.
      const std::int64_t again = current.IsEmpty() ? -1 : FindItemByPath(current.c_str());
      if (again >= 0) {
        SetCurrentItem(again);
        EnsureVisible(again);
        // Forced, because the path is the same as before and only the file's content may have
        // changed.
        ShowPreview(true);
        // The status bar names the file again (the reading had left no current item).
        if (BrowserHooks().statusText) BrowserHooks().statusText(BuildStatusText().c_str());
      }
      // Hidden trees are passed over, and so are attached targets of another class.
      for (cShellTreeTarget* tree : attachedTrees)
        if (tree->IsTreeVisible())
          if (auto* shellTree = dynamic_cast<cShellTreeView*>(tree)) shellTree->Refresh();
      states();
      return true;
    }
    case ID_BROWSE_RENAME: BeginRenameSelection(); return true;
    case ID_BROWSE_UP:
      // The address is brought up to date only if the move upwards succeeded and the browse panel
      // is visible; the command states are refreshed in either case.
      if (SUCCEEDED(Up(true)) && BrowserHooks().browsePanelVisible && BrowserHooks().browsePanelVisible() &&
          BrowserHooks().showAddress) {
        Container::cWideString folder;
        GetFolderPath(folder);
        BrowserHooks().showAddress(folder);
      }
      states();
      return true;
    case ID_BROWSE_VIEW_ICON: SetViewMode(kViewLargeIcons); return true;
    case ID_BROWSE_VIEW_LIST: SetViewMode(kViewReport); return true;
    case ID_BROWSE_VIEW_SMALL_ICON: SetViewMode(kViewSmallIcons); return true;
    case ID_BROWSE_VIEW_THUMBNAIL: SetViewMode(kViewThumbnails); return true;
    case ID_DESELECT: ClearSelectionAndNotify(); return true;
    case ID_SELECT_ALL: SelectAllAndNotify(); return true;
    case ID_SELECT_INVERT:
      InvertSelection();
      // The selection's notification is sent explicitly after the inversion, with the current row;
      // OnNotify answers that code by refreshing the commands and the preview.
      Notify(kNotifySelection, GetCurrentIndex());
      return true;
    case ID_FILE_DELETE:
      // The panels are emptied once the removal returns, and OnItemsChanged then fills them from
      // whatever item is current. If the same file is still current, it comes back.
      RemoveSelectedItems();
      ShowInPanels(nullptr);
      if (BrowserHooks().showInfo) BrowserHooks().showInfo(nullptr, nullptr);
      OnItemsChanged();
      return true;
    case ID_IMAGE_FLIP_HORZ: ApplyOperationToSelection({BrowseOperations::Kind::FlipHorizontal}); return true;
    case ID_IMAGE_FLIP_VERT: ApplyOperationToSelection({BrowseOperations::Kind::FlipVertical}); return true;
    case ID_IMAGE_ROTATE_180: ApplyOperationToSelection({BrowseOperations::Kind::Rotate180}); return true;
    case ID_IMAGE_ROTATE_LEFT_90: ApplyOperationToSelection({BrowseOperations::Kind::RotateLeft}); return true;
    case ID_IMAGE_ROTATE_RIGHT_90: ApplyOperationToSelection({BrowseOperations::Kind::RotateRight}); return true;
    case ID_IMAGE_RESIZE: {
      BrowseOperations::cOperation op{BrowseOperations::Kind::Resize};
      // The dialog starts from the size of the current picture (else the first selected one).
      std::vector<Container::cWideString> candidates;
      // The current item comes first if it is also selected. It appears again among the selected
      // paths, which matters little because the search ends at the first file with a readable
      // size.
      if (cShellItem* item = GetCurrentItem(); item && (item->state & kSelected)) candidates.push_back(item->GetCachedPath());
      for (const Container::cWideString& path : GetSelectedPaths()) candidates.push_back(path);
      PictureFile::cPictureFileFactory* factory = BrowserHooks().factory ? BrowserHooks().factory() : nullptr;
      for (const Container::cWideString& path : candidates) {
        // Without a factory each candidate is passed over and the 800 x 600 start below applies.
        if (!factory || !IsSupportedFileExtension(path.c_str())) continue;
        std::unique_ptr<PictureFile::cPictureFile> file = factory->CreateFile(path.c_str());
        PictureFile::cPictureInfo info;
        // The size comes from the file's information, without loading its pixels. A current photo
        // of 4000 x 3000 makes the dialog start there, and later files are not opened.
        if (file && file->GetInfo(info, path.c_str()) && info.width > 0 && info.height > 0) {
          op.width = info.width;
          op.height = info.height;
          break;
        }
      }
      if (op.width <= 0) op = {BrowseOperations::Kind::Resize, 800, 600};
      // Both sides are tested again after the dialog, so an empty size does not reach the files.
      // The one size agreed on then goes to every supported file of the selection.
      if (BrowserHooks().askResize && BrowserHooks().askResize(op.width, op.height, op.sampling) && op.width > 0 &&
          op.height > 0)
        ApplyOperationToSelection(op);
      return true;
    }
    // Without a file here the command is the frame's: the picture being edited.
    case ID_SETWALLPAPER_CENTER:
    case ID_SETWALLPAPER_CROPTOFIT:
    case ID_SETWALLPAPER_KEEPASPECT:
    case ID_SETWALLPAPER_STRETCH:
    case ID_SETWALLPAPER_TILE: {
      cShellItem* item = GetCurrentItem();
      // The false return matters: it lets RunMenuCommand send the command on to the main window.
      if (!item || item->GetCachedPath().IsEmpty()) return false;
      // The last arm needs no test of its own: of the five commands only crop to fit is left, and
      // it passes 4.
      SetAsWallpaper(id == ID_SETWALLPAPER_CENTER     ? 0
                     : id == ID_SETWALLPAPER_TILE     ? 1
                     : id == ID_SETWALLPAPER_STRETCH  ? 2
                     : id == ID_SETWALLPAPER_KEEPASPECT ? 3
                                                       : 4);
      return true;
    }
    case ID_VIEW_SLIDE_SHOW: ShowSlideShow(); return true;
    case ID_BROWSE_SHOW_IMAGE_FILES_ONLY:
      if (BrowserHooks().settings)
        if (cProgramSettings* s = BrowserHooks().settings()) s->browser.showImageFilesOnly = !s->browser.showImageFilesOnly;
      // The new reading puts the folder's items through AcceptItem again, which asks ImagesOnly
      // for the changed setting. Without settings nothing was switched, and the list is merely
      // read again.
      Refresh();
      states();
      return true;
    case ID_IMAGE_REMOVE_EXIF: RemoveExifFromSelection(); return true;
    case ID_FILE_OPEN_TO_EDIT:
      // Opens the current item alone, unlike the plain open command above, which opens each
      // selected path. The selection tool is chosen after the document has been opened.
      if (cShellItem* item = GetCurrentItem())
        if (BrowserHooks().openDocument && !item->GetCachedPath().IsEmpty()) {
          BrowserHooks().openDocument(item->GetCachedPath());
          if (BrowserHooks().selectTool) BrowserHooks().selectTool(ID_TOOL_SELECT);
        }
      return true;
    case ID_FILE_OPEN_TO_VIEW:
      if (cShellItem* item = GetCurrentItem())
        if (BrowserHooks().showInViewFrame && !item->GetCachedPath().IsEmpty())
          BrowserHooks().showInViewFrame(item->GetCachedPath());
      return true;
    default: break;
  }
  // These commands mean something different in other windows, a text field or the picture being
  // edited, so the list takes them only while it has the focus. Otherwise they fall through to the
  // base.
  if (focus) {
    auto* ops = dynamic_cast<cShellListFileOperations*>(GetShellListOperations());
    switch (id) {
      case ID_BROWSE_DELETE:
      case ID_EDIT_DELETE:
        if (ops) ops->DeleteSelectionByVerb(*this);
        states();
        return true;
      case ID_EDIT_COPY:
      case ID_EDIT_CUT: {
        // The verb marks the files: a paste after "cut" moves them, after "copy" copies.
        const char* verb = id == ID_EDIT_COPY ? "copy" : "cut";
        // An installed test function replaces the shell's call altogether, whatever it returns.
        if (shellInvokeSeam) shellInvokeSeam(verb);
        else if (ops) ops->InvokeVerbOnSelection(*this, verb);
        return true;
      }
      case ID_EDIT_PASTE:
        if (ops) ops->PasteFromClipboard(*this);
        return true;
      case ID_VIEW_ZOOM_100:
      case ID_VIEW_ZOOM_FIT:
      case ID_VIEW_ZOOM_IN:
      case ID_VIEW_ZOOM_OUT: {
        const cPoint size = BrowseList::ThumbnailSizeFor(id, GetCurrentImageSize(), configuredSize);
        // An unchanged size is not set again, so zooming at the end of the range does no work on
        // the list.
        if (!(size == GetCurrentImageSize())) SetItemSize(size);
        return true;
      }
      case ID_BROWSE_SHOW_IN_EXPLORER: {
        cShellItem* item = GetCurrentItem();
        if (!item) return true;
        Container::cWideString path = item->GetCachedPath();
        if (path.IsEmpty()) return true;
        // Explorer gets a folder to open: for a file that is the folder holding it, and a folder
        // is opened itself.
        if (!(GetFileAttributesW(W(path.c_str())) & FILE_ATTRIBUTE_DIRECTORY)) path = PathGetDirectory(path.c_str());
        ShellExecuteW(m_handle, L"open", W(path.c_str()), nullptr, nullptr, SW_SHOWNORMAL);
        return true;
      }
      default: break;
    }
  }
  return cShellListView::OnCommand(id, code, sender);
}

// --- notifications and activation ---

Window::LResult cBrowseListView::NotifyItem(std::int64_t index, bool activate, std::int32_t value) {
  // The list box's own notification, so the activation reaches OnNotify (and the frame).
  return cListBox::NotifyItem(index, activate, value);
}

bool cBrowseListView::OnNotify(tagNMHDR* header, Window::LResult* result) {
  // Notifications from other windows, such as the header, go to the base unchanged.
  if (header && header->hwndFrom == m_handle) {
    // Any notification of the list itself makes the gathered facts stale, even if the key in
    // OnUpdateControl would come out the same.
    m_factsValid = false;
    auto* record = reinterpret_cast<cNotify*>(header);
    // The code field is unsigned while the codes compared here include -4, so it is read as a
    // signed number.
    switch (std::int32_t(header->code)) {
      case kNotifyActivate:
        OnItemActivated(record->index, record->value);
        if (result) *result = 0;
        return true;
      case kNotifyCurrent:
        // The move of the current item updates the status bar and an open view frame. The preview
        // is left to the selection notification below.
        OnCurrentItemChanged(record->index);
        if (result) *result = 0;
        return true;
      case kNotifySelection:
        RefreshMainCommandStates();
        // The preview is not forced here: the loader may keep a picture it already holds for the
        // same file.
        ShowPreview(false);
        if (result) *result = 0;
        return true;
      case 9:
        // The shell list's own rename commits the new name; here only the preview follows.
        ShowPreview(false);
        if (result) *result = 0;
        return true;
      case -4:
        ActivateItem(GetCurrentIndex());
        if (result) *result = 0;
        return true;
      default: break;
    }
  }
  return cShellListView::OnNotify(header, result);
}

// The activated item is skipped in the loop and added last, so it is opened once even if it is
// selected too. With a, b and c selected and b activated the order is a, c, b. False tells the
// caller that nothing was opened here.
bool cBrowseListView::OpenItem(std::int64_t index) {
  std::vector<Container::cWideString> paths;
  cShellItem* activated = GetShellItem(index);
  for (std::int64_t i : GetSelectedIndices())
    if (cShellItem* item = GetShellItem(i); item && item != activated && IsSupportedFileExtension(item->GetCachedPath().c_str()))
      paths.push_back(item->GetCachedPath());
  if (activated && IsSupportedFileExtension(activated->GetCachedPath().c_str())) paths.push_back(activated->GetCachedPath());
  if (paths.empty() || !BrowserHooks().openDocuments) return false;
  return BrowserHooks().openDocuments(paths);
}

void cBrowseListView::OnItemActivated(std::int64_t index, std::int32_t value) {
  if (value == 32) {
    ShowSlideShow();
    return;
  }
  ActivateItem(index);
}

void cBrowseListView::ActivateItem(std::int64_t index) {
  cShellItem* item = GetShellItem(index);
  if (!item) return;
  const Container::cWideString& path = item->GetCachedPath();
  const DWORD attributes = path.IsEmpty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(W(path.c_str()));
  // An existing file with a supported extension is the program's own business. Folders, other file
  // types and files that have vanished go to the shell's default verb at the end.
  if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
      IsSupportedFileExtension(path.c_str())) {
    cWaitCursor wait;
    // A program without this hook is treated as having no child window open, which leads to the
    // editor.
    const ChildKind kind = BrowserHooks().activeChildKind ? BrowserHooks().activeChildKind() : ChildKind::None;
    if (kind == ChildKind::Batch) {
      // The batch takes the activated file alone, whereas the editor branch takes the whole
      // selection.
      if (BrowserHooks().addPathToBatch) BrowserHooks().addPathToBatch(path);
    } else if (kind == ChildKind::Editing || kind == ChildKind::None || kind == ChildKind::Home) {
      OpenSelectionInEditor(index);
      RefreshMainCommandStates();
    }
    // With any other kind of window in front nothing is opened, and the shell's verb is not run
    // for a picture either.
    return;
  }
  if (InvokeDefaultVerb()) RefreshMainCommandStates();
}

void cBrowseListView::OpenSelectionInEditor(std::int64_t activated) {
  std::vector<Container::cWideString> paths;
  // As in OpenItem, the activated file goes to the end of the list and appears once.
  cShellItem* last = GetShellItem(activated);
  for (std::int64_t i : GetSelectedIndices())
    if (cShellItem* item = GetShellItem(i); item && item != last && IsSupportedFileExtension(item->GetCachedPath().c_str()))
      paths.push_back(item->GetCachedPath());
  if (last && IsSupportedFileExtension(last->GetCachedPath().c_str())) paths.push_back(last->GetCachedPath());
  if (paths.empty()) return;
  const std::int32_t tool = BrowserHooks().currentTool ? BrowserHooks().currentTool() : 0;
  // With this tool the files are first offered to the open picture. Only if the hook refuses them
  // are they opened as documents.
  if (tool == ID_TOOL_CLIPS && BrowserHooks().dropFilesAtCentre && BrowserHooks().dropFilesAtCentre(paths)) return;
  if (BrowserHooks().openDocuments) BrowserHooks().openDocuments(paths);
}

void cBrowseListView::OnCurrentItemChanged(std::int64_t index) {
  // The text is set before the item is tested: without a current item it is empty, which clears
  // the line of the previous file.
  const Container::cWideString status = BuildStatusText();
  if (BrowserHooks().statusText) BrowserHooks().statusText(status.c_str());
  cShellItem* item = GetShellItem(index);
  // A notification for a row that is neither selected nor current any more does not reach the view
  // frame.
  if (!item || !((item->state & kSelected) || index == GetCurrentIndex())) return;
  const ChildKind kind = BrowserHooks().activeChildKind ? BrowserHooks().activeChildKind() : ChildKind::None;
  if (kind == ChildKind::View && BrowserHooks().openInActiveViewFrame && GetCurrentItem() &&
      !GetCurrentItem()->GetCachedPath().IsEmpty())
    BrowserHooks().openInActiveViewFrame(GetCurrentItem()->GetCachedPath());
}

void cBrowseListView::UpdateTexts() {
  cShellListView::UpdateTexts();
  // Only while the browse window is in front: another tab's status text is its own.
  const ChildKind kind = BrowserHooks().activeChildKind ? BrowserHooks().activeChildKind() : ChildKind::None;
  if (m_handle && kind == ChildKind::Browse && GetCurrentItem() && BrowserHooks().statusText)
    BrowserHooks().statusText(BuildStatusText().c_str());
}

// A deleted or renamed file is not left in the status bar and the preview: both follow
// the item that is current now.
void cBrowseListView::OnItemsChanged() {
  if (!m_handle) return;
  if (BrowserHooks().statusText) BrowserHooks().statusText(BuildStatusText().c_str());
  // Not forced: if the same file is still current, the loader may answer with what it holds.
  ShowPreview(false);
}

// --- preview ---

const Painter::cPicture& cBrowseListView::GetShownPicture() const {
  // The static empty picture gives the reference something to point at when nothing is shown. A
  // reference to a shown picture must not be kept past the next change of the panels.
  static const Painter::cPicture empty;
  return m_shown ? *m_shown : empty;
}

// The caller keeps its picture, so the panels get a copy of their own. If it is the very picture
// already shown, the existing shared one is used and no pixels are copied. Null or an empty
// picture clears the panels.
void cBrowseListView::ShowInPanels(const Painter::cPicture* picture) {
  if (picture && picture == m_shown.get()) return ShowSharedInPanels(m_shown);
  ShowSharedInPanels(picture && picture->width > 0 ? std::make_shared<const Painter::cPicture>(*picture) : nullptr);
}

void cBrowseListView::ShowSharedInPanels(std::shared_ptr<const Painter::cPicture> picture,
                                         const Histogram::cHistogramCounts* counts) {
  // A picture of width 0 counts as none, so m_shown is either null or has columns to show. Counts
  // without a picture are dropped in the same way.
  m_shown = picture && picture->width > 0 ? std::move(picture) : nullptr;
  // Both names are cleared with each change, because this method does not know the file. A caller
  // that does must set them after the call, not before it.
  m_histogramOf = Container::cWideString();
  m_shownOf = Container::cWideString();
  if (BrowserHooks().showPicture) BrowserHooks().showPicture(m_shown, m_shown ? counts : nullptr);
}

// Fills the panels at once with what is cheap to get, then leaves the full picture to the timer
// and the worker. Without an item they are emptied, and for anything that is no picture file they
// show its shell icon.
void cBrowseListView::ShowPreview(bool force) {
  cShellItem* item = GetCurrentItem();
  if (!item) {
    ShowInPanels(nullptr);
    if (BrowserHooks().showInfo) BrowserHooks().showInfo(nullptr, nullptr);
    // The request is withdrawn from the loader and from the list's own record, so a load still
    // under way no longer matches when its message arrives.
    m_preview->SetRequestedPath(Container::cWideString());
    m_requestedPreview = Container::cWideString();
    return;
  }
  const Container::cWideString path = item->GetCachedPath();
  PictureFile::cPictureFileFactory* factory = BrowserHooks().factory ? BrowserHooks().factory() : nullptr;
  // The folder test keeps a folder named like a picture from being opened as one. A null file,
  // from any of these conditions or from the factory, leads to the icon branch.
  std::unique_ptr<PictureFile::cPictureFile> file =
      factory && !path.IsEmpty() && !(item->ReadFileData() && (item->fileAttributes & FILE_ATTRIBUTE_DIRECTORY))
          ? factory->CreateFile(path.c_str())
          : nullptr;
  if (!file) {
    if (BrowserHooks().showInfo) BrowserHooks().showInfo(nullptr, nullptr);
    Painter::cPicture icon;
    HIMAGELIST images = ShellSystemImageList(false);
    int w = 0, h = 0;
    if (images && item->imageIndex >= 0 && ImageList_GetIconSize(images, &w, &h) && icon.Create32(64, 64)) {
      icon.Fill(0xFFFFFFFF);
      HDC screen = GetDC(nullptr);
      HDC dc = CreateCompatibleDC(screen);
      BITMAPINFO info{};
      info.bmiHeader.biSize = sizeof(info.bmiHeader);
      info.bmiHeader.biWidth = 64;
      // A negative height stores the rows from the top down, so row y starts at bits[y * 64].
      info.bmiHeader.biHeight = -64;
      info.bmiHeader.biPlanes = 1;
      info.bmiHeader.biBitCount = 32;
      void* bits = nullptr;
      HBITMAP dib = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
      if (dib && bits) {
        HGDIOBJ old = SelectObject(dc, dib);
        RECT all{0, 0, 64, 64};
        // The icon is drawn transparently, so what lies beneath shows through; the white must be
        // in place first.
        FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
        const UINT style = ILD_TRANSPARENT | ((item->state & kGhosted) ? ILD_BLEND50 : 0);
        // Half the remaining space goes to each side: a 32-pixel icon starts at (64 - 32) / 2 =
        // 16. A ghosted item is drawn blended.
        ImageList_Draw(images, int(item->imageIndex), dc, (64 - w) / 2, (64 - h) / 2, style);
        // GDI may still hold the drawing back in its batch; the pixels are read directly below, so
        // it has to be finished here.
        GdiFlush();
        // GDI does not reliably fill the top byte, so the alpha is set to opaque for each pixel.
        // The pixel at x 3, y 2 is read from entry 2 * 64 + 3 = 131.
        for (int y = 0; y < 64; ++y)
          for (int x = 0; x < 64; ++x)
            icon.SetPixel(cPoint{x, y}, 0xFF000000u | (static_cast<const std::uint32_t*>(bits)[y * 64 + x] & 0xFFFFFF));
        // A bitmap cannot be deleted while it is selected in a context, so the old one goes back
        // before DeleteObject.
        SelectObject(dc, old);
      }
      if (dib) DeleteObject(dib);
      DeleteDC(dc);
      ReleaseDC(nullptr, screen);
      // The icon goes to the thumbnail panel only: the histogram and the information
      // have no picture of a file to tell of.
      auto shared = std::make_shared<const Painter::cPicture>(std::move(icon));
      if (BrowserHooks().showPreview) {
        // ShowSharedInPanels is bypassed because it would call the hook that also feeds the
        // histogram. The three fields it keeps in step are therefore set by hand.
        m_shown = shared;
        m_histogramOf = Container::cWideString();
        m_shownOf = Container::cWideString();
        BrowserHooks().showPreview(shared, nullptr, false);
      } else {
        ShowSharedInPanels(std::move(shared));
      }
    } else {
      ShowInPanels(nullptr);
    }
    // An icon needs no worker, so no timer is started and any earlier request is dropped.
    m_preview->SetRequestedPath(Container::cWideString());
    m_requestedPreview = Container::cWideString();
    return;
  }
  if (auto* jpeg = dynamic_cast<PictureFile::cJpegFile*>(file.get())) {
    PictureFile::cPictureInfo info;
    // Size and Exif record come out of one call on the file. A width of 0 means no usable size,
    // and the panel then gets null for it.
    std::unique_ptr<PictureFile::cExifInfo> record = jpeg->GetInfoAndExif(info, path.c_str());
    const cPoint size{info.width, info.height};
    if (BrowserHooks().showInfo) BrowserHooks().showInfo(info.width > 0 ? &size : nullptr, record.get());
  } else if (BrowserHooks().showInfo) {
    // Other formats carry no Exif record here, but their header gives the size.
    PictureFile::cPictureInfo info;
    const bool sized = file->GetInfo(info, path.c_str()) && info.width > 0 && info.height > 0;
    const cPoint size{info.width, info.height};
    BrowserHooks().showInfo(sized ? &size : nullptr, nullptr);
  }
  // The thumbnail bridges the time until the preview arrives. Both names are set after
  // ShowInPanels, since that call clears them.
  if (item->picture && item->picture->width > 0) {
    ShowInPanels(item->picture);
    m_histogramOf = path;
    m_shownOf = path;
  } else if (m_shownOf.CompareNoCase(path) != 0) {
    // Without a thumbnail yet (a file far down the list, reached by a key or by typing its
    // name), the file before must not stay in the panels beside this one's name and
    // information until the preview comes.
    ShowInPanels(nullptr);
  }
  // A forced load waits for its step: a later plain request (a watcher's refresh) must
  // not take it back, or the loader hands out the picture it held before.
  if (force) m_preview->SetForce(true);
  // Setting the same timer again restarts its 100 ms. Running down the list with an arrow key
  // therefore loads the file it stops at, not each one passed.
  SetTimer(m_handle, kPreviewTimer, kPreviewDelayMs, nullptr);
}

bool cBrowseListView::OnTimer(std::uint32_t id, Window::LParam lParam) {
  if (id == kPreviewTimer) {
    // A Windows timer repeats until it is killed, and one request is wanted.
    KillTimer(m_handle, kPreviewTimer);
    RequestPreview();
    return true;
  }
  return cShellListView::OnTimer(id, lParam);
}

void cBrowseListView::RequestPreview() {
  cShellItem* item = GetCurrentItem();
  // The path is noted before the request goes out, so OnPreviewLoaded has something to compare the
  // answer with. Without an item it is empty.
  m_requestedPreview = item ? item->GetCachedPath() : Container::cWideString();
  m_preview->Request(m_requestedPreview);
}

void cBrowseListView::OnPreviewLoaded() {
  // Never wait: a load under way posts again when it ends.
  if (!m_preview->TryLockPicture()) return;
  // The reference points into the loader and is used only while the lock is held.
  const Container::cWideString& loaded = m_preview->GetLoadedPath();
  // Between a move to another file and its request (the timer's 100 ms) the file asked
  // for last is no longer the one shown: its picture would stand beside the new name.
  cShellItem* current = GetCurrentItem();
  if (loaded.CompareNoCase(m_requestedPreview) == 0 && current && current->GetCachedPath().CompareNoCase(loaded) == 0) {
    // The loaded picture is handed over, not copied (96 MB for a 24 MP photo). It comes
    // before its counts, which post again when made.
    std::shared_ptr<const Painter::cPicture> picture = m_preview->GetSharedPicture();
    // Null at the first message for a picture, set when the loader posts again after counting.
    const std::shared_ptr<const Histogram::cHistogramCounts> counts = m_preview->GetSharedCounts();
    // A missing picture empties the panels. Without the preview hook the picture goes to all
    // panels through the general one, with the counts if they are ready.
    if (!picture || !BrowserHooks().showPreview) {
      // A message that brings neither a new picture nor counts changes nothing.
      if (picture != m_shown || counts) ShowSharedInPanels(std::move(picture), counts.get());
      m_shownOf = m_shown ? loaded : Container::cWideString();
    } else {
      const bool newPicture = picture != m_shown;
      // Example: the thumbnail of this file is shown and counted. The preview arrives without
      // counts, so stays is true and the thumbnail's histogram remains. The second message brings
      // the counts for the same picture: newPicture and stays are then false, and the hook gets a
      // null picture with the new counts.
      const bool stays = !counts && m_histogramOf.CompareNoCase(loaded) == 0;
      if (newPicture) m_shown = picture;
      if (newPicture || counts || !stays) BrowserHooks().showPreview(newPicture ? picture : nullptr, counts.get(), stays);
      // The histogram is credited to this file if fresh counts came or the thumbnail's were kept.
      // Otherwise it is marked as belonging to none.
      m_histogramOf = counts || stays ? loaded : Container::cWideString();
      m_shownOf = loaded;
    }
  }
  // Must be reached whenever the lock was taken, also when the picture was not wanted, or the
  // loader stays locked.
  m_preview->UnlockPicture();
}

Window::LResult cBrowseListView::WindowProc(std::uint32_t message, Window::WParam wParam, Window::LParam lParam) {
  // This message ends here and does not reach the base.
  if (message == 0x0400) return 0;
  if (message == kPreviewLoadedMessage) {
    OnPreviewLoaded();
    return 0;
  }
  return cShellListView::WindowProc(message, wParam, lParam);
}

// --- texts ---

namespace {

// Collects the raw material for both the status line and the hover text, so the two agree.
// Whatever the shell or the file system does not supply stays empty.
BrowseList::cItemText DescribeItem(cShellListView::cShellItem& item) {
  BrowseList::cItemText text;
  SHFILEINFOW info = {};
  // With SHGFI_PIDL the first argument is an id list and not a path, hence the cast; items without
  // a path can be described this way too.
  if (item.absoluteIdList &&
      SHGetFileInfoW(reinterpret_cast<LPCWSTR>(item.absoluteIdList), 0, &info, sizeof(info),
                     SHGFI_PIDL | SHGFI_DISPLAYNAME | SHGFI_TYPENAME | SHGFI_ATTRIBUTES)) {
    text.displayName = reinterpret_cast<const char16_t*>(info.szDisplayName);
    text.typeName = reinterpret_cast<const char16_t*>(info.szTypeName);
  }
  // Folders and volumes (file attributes 0x18) show no size or date.
  text.folderOrVolume = item.ReadFileData() ? (item.fileAttributes & 0x18) != 0 : item.IsFolder();
  // A file whose data cannot be read gets a name and type but no size or date.
  if (!text.folderOrVolume && item.ReadFileData()) {
    FormatByteSize(std::int64_t(item.fileSize), text.sizeText);
    text.dateText = FormatFileDateTime(item.lastWriteTime);
  }
  return text;
}

}  // namespace

Container::cWideString cBrowseListView::BuildStatusText() {
  cShellItem* item = GetCurrentItem();
  if (!item) return Container::cWideString();
  return BrowseList::ComposeItemText(DescribeItem(*item), u' ', Text(IDS_SIZE), Text(IDS_DATE_MODIFIED));
}

Container::cWideString cBrowseListView::GetHoverText(std::int64_t index) {
  cShellItem* item = GetShellItem(index);
  if (!item) return Container::cWideString();
  return BrowseList::ComposeHoverText(DescribeItem(*item), Text(IDS_SIZE), Text(IDS_DATE_MODIFIED));
}

void cBrowseListView::GetToolTipText(void* toolTipRecord) {
  auto* info = static_cast<NMTTDISPINFOW*>(toolTipRecord);
  if (!info || !m_handle) return;
  cPoint point = GetCursorClientPos();
  const cPoint position = GetScrollPosition();
  // The cursor's position in the window is turned into one in the scrolled content. With the
  // cursor at 50, a scroll of 200 and a header 24 high, y becomes 226.
  point.x += position.x;
  point.y += position.y;
  if (HeaderVisible() && GetHeader()) {
    RECT header = {};
    GetWindowRect(GetHeader()->GetWindow()->GetHandle(), &header);
    point.y -= header.bottom - header.top;
  }
  std::int64_t index = -1;
  // Over empty space the record is left as it was.
  if (!HitTest(point, index)) return;
  const Container::cWideString text = GetHoverText(index);
  // The record's own buffer holds 80 characters, so 79 are copied at most and the last place stays
  // for the terminating zero. A longer text is cut.
  const std::size_t length = std::min<std::size_t>(std::size_t(text.GetLength()), 79);
  std::copy(text.c_str(), text.c_str() + length, reinterpret_cast<char16_t*>(info->szText));
  info->szText[length] = 0;
}

// --- slide show, batch, find, wallpaper ---

void cBrowseListView::ShowSlideShow() {
  if (!BrowserHooks().runSlideShow) return;
  Container::cWideString start;
  // The show starts at the current file if it is a supported picture, else at the folder shown.
  if (cShellItem* item = GetCurrentItem(); item && IsSupportedFileExtension(item->GetCachedPath().c_str()))
    start = item->GetCachedPath();
  else
    GetFolderPath(start);
  const Container::cWideString last = BrowserHooks().runSlideShow(start);
  // The hook returns a path, and the list moves its current item there. If that file is not
  // listed, the list stays where it was.
  const std::int64_t index = FindItemByPath(last.c_str());
  if (index < 0) return;
  // Taken before the current item moves, so that both the row losing the mark and the one gaining
  // it can be redrawn.
  const std::int64_t old = GetCurrentIndex();
  SetCurrentItem(index);
  RedrawItem(old);
  RedrawItem(index);
}

void cBrowseListView::AddSelectionToBatch() {
  cWaitCursor wait;
  // The paths are gathered before the batch frame is activated, so nothing the activation does to
  // the list can change what is added.
  const std::vector<Container::cWideString> paths = GetSelectedPaths();
  if (!BrowserHooks().activateBatchFrame || !BrowserHooks().activateBatchFrame()) return;
  if (BrowserHooks().addPathToBatch)
    for (const Container::cWideString& path : paths) BrowserHooks().addPathToBatch(path);
  BrowserHooks().activateBatchFrame();
}

void cBrowseListView::BrowseUserFolder(int csidl) {
  if (!BrowserHooks().userFolder) {
    BrowseSpecialFolder(csidl);
    return;
  }
  Container::cWideString folder;
  // When the hook has no folder for the number, the list stays where it is.
  if (BrowserHooks().userFolder(std::int32_t(csidl), folder)) BrowsePath(folder.c_str(), true);
}

void cBrowseListView::FindCurrentFile() {
  if (!BrowserHooks().activeDocumentPath) return;
  const Container::cWideString path = BrowserHooks().activeDocumentPath();
  if (path.IsEmpty()) return;
  const Container::cWideString folder = PathGetDirectory(path.c_str());
  Container::cWideString shown;
  // The folder is read only if another one is shown; the comparison ignores case, as Windows file
  // names do.
  if (!GetFolderPath(shown) || shown.CompareNoCase(folder) != 0) BrowsePath(folder.c_str(), true);
  const std::int64_t index = FindItemByPath(path.c_str());
  // A filtered or deleted file is not found. The tool and the selection then stay as they were,
  // though the folder may already have changed.
  if (index < 0) return;
  if (BrowserHooks().currentTool && BrowserHooks().selectTool && BrowserHooks().currentTool() != ID_TOOL_BROWSE)
    BrowserHooks().selectTool(ID_TOOL_BROWSE);
  ClearSelection();
  SelectItem(index, false, false);
  SetCurrentItem(index);
  EnsureVisible(index);
}

// Loads the current file, saves it as a PNG under the documents folder and passes that file to the
// hook. A failure to load, convert or save ends the method before the wallpaper is touched.
void cBrowseListView::SetAsWallpaper(std::int32_t style) {
  cShellItem* item = GetCurrentItem();
  PictureFile::cPictureFileFactory factory;
  if (!item || item->GetCachedPath().IsEmpty() || !BrowserHooks().documentsFolder) return;
  Painter::cPicture picture;
  if (!factory.LoadPicture(picture, item->GetCachedPath().c_str()) || picture.width <= 0) return;
  Painter::cPicture wide;
  // Other pixel formats are converted to 32 bits before saving. A picture already in that format
  // is moved instead of copied and is not used afterwards.
  if (picture.format != Painter::Argb32) {
    if (!wide.Create32(picture.width, picture.height) || !wide.CopyPixels(picture)) return;
  } else {
    wide = std::move(picture);
  }
  Container::cWideString folder;
  folder.Format(u"%s\\wallpaper", BrowserHooks().documentsFolder().c_str());
  // The result is not looked at: the call also fails when the folder is already there. A folder
  // that could not be made shows up when the picture is saved.
  CreateDirectoryW(W(folder.c_str()), nullptr);
  Container::cWideString file;
  // The name is fixed, so each new wallpaper takes the place of the one before.
  file.Format(u"%s\\DoZizirurar.png", folder.c_str());
  if (!factory.SavePicture(wide, file.c_str(), PictureFile::cPictureSaveOptions{})) return;
  if (BrowserHooks().setWallpaper) BrowserHooks().setWallpaper(file.c_str(), style);
}

// --- picture operations ---

void cBrowseListView::ApplyOperationToSelection(const BrowseOperations::cOperation& operation) {
  std::vector<std::int64_t> indices;
  std::vector<Container::cWideString> paths;
  for (std::int64_t i : GetSelectedIndices())
    if (cShellItem* item = GetShellItem(i); item && IsSupportedFileExtension(item->GetCachedPath().c_str())) {
      // Row and path are added together, so the two vectors match entry by entry; the callback
      // below depends on that.
      indices.push_back(i);
      paths.push_back(item->GetCachedPath());
    }
  if (indices.empty()) return;
  // Files are replaced whole (a rename), so a worker never reads half a file; its queued
  // requests would only read the old pictures again.
  GetLoader().Clear();
  HoldReaders();
  PictureFile::cPictureFileFactory factory;
  BrowseOperations::cEnvironment env{&factory, BrowserHooks().stampExif, nullptr};
  std::size_t next = 0;
  BrowseOperations::cFileRun run(std::move(paths), 4, [&](const Container::cWideString& path) {
    // The counter pairs each path with its row. This holds as long as the run calls back once for
    // each path, in the order given.
    const std::int64_t index = indices[next++];
    Painter::cPicture result;
    const BrowseOperations::Outcome outcome = BrowseOperations::ApplyToFile(path.c_str(), operation, env, &result);
    if (outcome == BrowseOperations::Outcome::Done && result.width > 0) {
      // The thumbnail in the cache shows the picture before the operation and would otherwise come
      // back later.
      GetCache().Remove(path.c_str());
      // The list may have changed under the dialog: the item is found by its path again.
      const std::int64_t now = GetShellItem(index) && GetShellItem(index)->GetCachedPath().CompareNoCase(path) == 0
                                   ? index
                                   : FindItemByPath(path.c_str());
      // A file no longer listed has still been changed on disk; there is just no row to update.
      if (now >= 0) {
        SetItemThumbnail(now, MakeFittedThumbnail(m_loadSize, result, false, m_gridSet ? &m_grid : nullptr));
        // The size and date columns are read again when the row is next drawn.
        if (cShellItem* changed = GetShellItem(now)) {
          changed->state |= kNeedsData;
          changed->fileDataState = 0;
        }
        if (now == GetCurrentIndex()) {
          // The result is local to this call, so the panels take a copy. The name is set after it,
          // because showing a picture clears it; ShowPreview then sees that this file is already
          // on show and does not blank the panels.
          ShowInPanels(&result);
          m_shownOf = path;
          const cPoint size{result.width, result.height};
          if (BrowserHooks().showInfo) BrowserHooks().showInfo(&size, result.info);
        }
      }
    }
    return outcome;
  });
  // The folder watcher sees our own replacements: read again mid-run, the list would
  // lose its selection and current item under the dialog.
  suppressChanges = true;
  // The flag must cover the whole run and be taken back right after it, or later changes in the
  // folder would be ignored as well.
  RunFilesWithProgress(this, run);
  suppressChanges = false;
  // The preview loader still holds the current file as it was read before: it reads it
  // again now, so the panels show the file as it is, whatever the folder's watcher does.
  ShowPreview(true);
  // The status bar's size and date of the current file.
  if (BrowserHooks().statusText) BrowserHooks().statusText(BuildStatusText().c_str());
  const BrowseOperations::cReport& report = run.Report();
  // A run in which nothing was skipped or failed ends without a message.
  if (!report.Empty() && BrowserHooks().reportFiles) BrowserHooks().reportFiles(report.skipped, report.failed);
}

// A file a worker still reads cannot be replaced (the system refuses the rename while it
// is open): the thumbnail workers finish the file in hand and the preview worker its step
// before a file is rewritten. The next request wakes them again.
void cBrowseListView::HoldReaders() {
  // Waits in steps of 10 ms, at most 500 of them, about five seconds. After that the operation
  // goes on even if a worker is still busy.
  for (int waited = 0; waited < 500 && !GetLoader().AllIdle(); ++waited) Sleep(10);
  m_preview->Pause(true);
}

void cBrowseListView::RemoveExifFromSelection() {
  std::vector<Container::cWideString> paths;
  for (const Container::cWideString& path : GetSelectedPaths())
    if (BrowseList::IsJpegExtension(path.c_str())) paths.push_back(path);
  // Without a JPEG in the selection the workers are not disturbed at all.
  if (paths.empty()) return;
  GetLoader().Clear();
  HoldReaders();
  BrowseOperations::cEnvironment env{nullptr, nullptr, nullptr};
  BrowseOperations::cFileRun run(std::move(paths), 2, [&env](const Container::cWideString& path) {
    return BrowseOperations::RemoveExifFromFile(path.c_str(), env);
  });
  suppressChanges = true;
  // As with the other operations, the folder watcher is kept quiet for the run, so the list keeps
  // its selection.
  RunFilesWithProgress(this, run);
  suppressChanges = false;
  const BrowseOperations::cReport& report = run.Report();
  if (!report.Empty() && BrowserHooks().reportFiles) BrowserHooks().reportFiles(report.skipped, report.failed);
  // The forced preview reads the file's information anew, so the record just removed does not stay
  // in the panel.
  ShowPreview(true);
}

// --- context menu ---

void cBrowseListView::OnContextMenu(Window::cWindow*, tagPOINT* point) {
  // A menu is already open, so a second request arriving while it is tracked is ignored.
  if (contextMenu || contextMenu2) return;
  POINT at = point ? *point : POINT{-1, -1};
  // Windows passes -1, -1 when the menu was asked for by keyboard. It then opens just under the
  // current item, or at the cursor if there is none.
  if (at.x == -1 && at.y == -1) {
    cItemRects rects;
    if (GetCurrentIndex() >= 0 && GetItemRect(GetCurrentIndex(), rects)) {
      const cPoint scroll = GetScrollPosition();
      // Item rectangles lie in the scrolled content: a cell ending at 300 with a scroll of 120
      // gives 181 in the window, which is then turned into a screen position.
      at = POINT{rects.cell.left - scroll.x, rects.cell.bottom + 1 - scroll.y};
      ClientToScreen(m_handle, &at);
    } else {
      GetCursorPos(&at);
    }
  }
  ShowContextMenu(cPoint{at.x, at.y});
}

namespace {

// The menu entries of a shell context menu's items, with their canonical verbs.
void AddShellEntries(HMENU popup, IContextMenu* menu, std::vector<BrowseList::cMenuEntry>& out) {
  // The count is -1 for an invalid menu, and the loop does not run then.
  const int count = GetMenuItemCount(popup);
  for (int i = 0; i < count; ++i) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_ID | MIIM_FTYPE | MIIM_SUBMENU;
    if (!GetMenuItemInfoW(popup, UINT(i), TRUE, &info)) continue;
    if (info.fType & MFT_SEPARATOR) {
      out.push_back({BrowseList::EntryKind::Separator, 0, {}});
      continue;
    }
    // Entries outside the range given to QueryContextMenu are not the shell's commands and could
    // not be invoked by their offset.
    if (info.wID < BrowseList::kShellFirst || info.wID > BrowseList::kShellLast) continue;
    char verb[128] = {};
    // The shell counts its commands from 0, so the first id is taken off: kShellFirst + 5 asks for
    // command 5. An item that has no verb gets an empty one and stays in the list.
    if (FAILED(menu->GetCommandString(info.wID - BrowseList::kShellFirst, GCS_VERBA, nullptr, verb, sizeof verb)))
      verb[0] = 0;
    out.push_back({BrowseList::EntryKind::Shell, info.wID, verb});
  }
}

}  // namespace

void cBrowseListView::ShowContextMenu(cPoint screen) {
  const std::vector<std::int64_t> selected = GetSelectedIndices();
  const bool hasSelection = !selected.empty();
  // The wallpaper entries depend on the loaded language having a title for them.
  const char16_t* wallpaper = GetUIText(ID_SETWALLPAPER);
  std::vector<BrowseList::cMenuEntry> entries =
      BrowseList::BuildProgramMenu(hasSelection, wallpaper && *wallpaper, !hasSelection && ClipboardHasFiles());
  IContextMenu* shell = nullptr;
  HMENU shellPopup = nullptr;
  if (shellMenuSeam) {
    for (BrowseList::cMenuEntry& e : shellMenuSeam(hasSelection)) entries.push_back(e);
  } else if (GetFolder()) {
    if (hasSelection) {
      // The vector below only borrows the id lists from this object, so it has to live until
      // GetUIObjectOf has returned.
      const cShellSelection selection = cShellListFileOperations::GetSelectedPidls(*this);
      std::vector<LPCITEMIDLIST> pidls;
      for (const ItemIdList* p : selection.pidls) pidls.push_back(reinterpret_cast<LPCITEMIDLIST>(p));
      GetFolder()->GetUIObjectOf(GetParent(m_handle), UINT(pidls.size()), pidls.data(), IID_IContextMenu, nullptr,
                                 reinterpret_cast<void**>(&shell));
    } else {
      IShellView* view = nullptr;
      if (SUCCEEDED(GetFolder()->CreateViewObject(GetParent(m_handle), IID_IShellView, reinterpret_cast<void**>(&view))) &&
          view) {
        // With nothing selected the menu is that of the folder's background, which comes from a
        // shell view. The view can be released at once, because the menu is a separate reference.
        view->GetItemObject(SVGIO_BACKGROUND, IID_IContextMenu, reinterpret_cast<void**>(&shell));
        view->Release();
      }
    }
    // If the shell gave no menu, the program's own entries are shown alone.
    if (shell) {
      shellPopup = CreatePopupMenu();
      // The high bit tells that Shift is held down, which asks the shell for its extended
      // commands.
      UINT flags = CMF_NORMAL | ((GetKeyState(VK_SHIFT) & 0x8000) ? CMF_EXTENDEDVERBS : 0);
      if (shellPopup && SUCCEEDED(shell->QueryContextMenu(shellPopup, 0, BrowseList::kShellFirst, BrowseList::kShellLast, flags)))
        AddShellEntries(shellPopup, shell, entries);
    }
  }
  BrowseList::FilterMenu(entries, hasSelection);

  std::uint32_t chosen = 0;
  if (menuPickSeam) {
    chosen = menuPickSeam(entries);
  } else {
    Window::cMenu menu(CreatePopupMenu(), true);
    // The last handle is the menu being filled and the first is the top level. A submenu's begin
    // pushes its handle and its end returns to the parent.
    std::vector<HMENU> stack{menu.handle};
    for (const BrowseList::cMenuEntry& e : entries) {
      HMENU current = stack.back();
      switch (e.kind) {
        case BrowseList::EntryKind::Separator: AppendMenuW(current, MF_SEPARATOR, 0, nullptr); break;
        case BrowseList::EntryKind::SubmenuBegin: {
          HMENU sub = CreatePopupMenu();
          const std::u16string shown = BrowseList::MenuLabel(Text(std::int32_t(e.id)));
          // The submenu is attached before it is filled, which the handle allows. From here on it
          // belongs to its parent and is destroyed with it.
          AppendMenuW(current, MF_POPUP, UINT_PTR(sub), W(shown.c_str()));
          stack.push_back(sub);
          break;
        }
        case BrowseList::EntryKind::SubmenuEnd:
          // The top level is never taken off, so a surplus end cannot leave the stack empty.
          if (stack.size() > 1) stack.pop_back();
          break;
        case BrowseList::EntryKind::Command: {
          const std::u16string shown = BrowseList::MenuLabel(Text(std::int32_t(e.id)));
          cStateModifier state;
          state.id = std::int32_t(e.id);
          // A command the list does not answer for is left enabled, since RunMenuCommand can pass
          // it to the main window.
          if (!OnUpdateControl(&state)) state.enabled = true;
          AppendMenuW(current, MF_STRING | (state.enabled ? 0 : MF_GRAYED) | (state.checked ? MF_CHECKED : 0), e.id,
                      W(shown.c_str()));
          break;
        }
        case BrowseList::EntryKind::Shell: {
          wchar_t text[256] = {};
          // The entries carry no text of their own for shell commands; it is read from the shell's
          // popup by id, so that popup must still exist.
          GetMenuStringW(shellPopup, e.id, text, 256, MF_BYCOMMAND);
          AppendMenuW(current, MF_STRING, e.id, text);
          break;
        }
      }
    }
    IContextMenu2* menu2 = nullptr;
    if (shell) shell->QueryInterface(IID_IContextMenu2, reinterpret_cast<void**>(&menu2));
    // Set only while the menu is tracked; OnContextMenu also tests it to refuse a second menu. It
    // is cleared before the reference is released, so it does not point at a menu that is gone.
    contextMenu2 = menu2;
    // With TPM_RETURNCMD the chosen id comes back as the result and no command message is sent. A
    // menu closed without a choice gives 0.
    chosen = std::uint32_t(
        Window::TrackMenu(menu.handle, TPM_RETURNCMD | TPM_RIGHTBUTTON, screen.x, screen.y, m_handle));
    contextMenu2 = nullptr;
    if (menu2) menu2->Release();
  }
  if (chosen != 0 && BrowseList::IsShellCommand(chosen)) {
    std::string verb;
    // The verb is looked up by id for the refresh test below; the shell itself is called by
    // number.
    for (const BrowseList::cMenuEntry& e : entries)
      if (e.kind == BrowseList::EntryKind::Shell && e.id == chosen) verb = e.verb;
    bool ran = false;
    if (shellInvokeSeam) {
      ran = shellInvokeSeam(verb);
    } else if (shell) {
      CMINVOKECOMMANDINFO info{};
      info.cbSize = sizeof info;
      info.hwnd = GetParent(m_handle);
      // The command is named by its offset from the first id, which also works for entries without
      // a verb.
      info.lpVerb = MAKEINTRESOURCEA(chosen - BrowseList::kShellFirst);
      info.nShow = SW_SHOWNORMAL;
      ran = SUCCEEDED(shell->InvokeCommand(&info));
    }
    // The list is read again only if the command ran and its verb is one of those that change the
    // list.
    if (ran && BrowseList::VerbRefreshesList(verb)) Refresh();
  } else if (chosen != 0) {
    RunMenuCommand(chosen);
  }
  // The shell's menu and its popup are kept until here, because the chosen command is invoked
  // through them.
  if (shell) shell->Release();
  if (shellPopup) DestroyMenu(shellPopup);
}

void cBrowseListView::RunMenuCommand(std::uint32_t id) {
  // The list has the first say. What it declines is sent to the main window and finished before
  // this method goes on.
  if (!OnCommand(id, 0, this))
    if (Window::cWindow* main = Application::g_app ? Application::g_app->GetMainWindow() : nullptr)
      SendMessageW(main->GetHandle(), WM_COMMAND, WPARAM(id), 0);
  // The command may have moved the current row or resized the items, so it is scrolled back into
  // view.
  if (GetCurrentIndex() >= 0) EnsureVisible(GetCurrentIndex());
}
