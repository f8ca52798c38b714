// The batch file list.
#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

#include "batch/batch_list_view_win.h"

#include <algorithm>
#include <iterator>
#include <memory>

#include "batch/batch_frame_win.h"
#include "editor/doc.h"
#include "editor/doc_limits.h"
#include "fileformats/native/document_picture.h"
#include "fileformats/pictures/picture_file.h"
#include "foundation/path.h"
#include "foundation/text_table.h"
#include "raster/text_runs_win.h"
#include "resources/resource_ids.h"
#include "toolkit/controls/column_header.h"
#include "toolkit/core/menu.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/ui_text.h"
#include "toolkit/frames/file_list_drop_target_win.h"

namespace Morlaven {

namespace {

// Folders nested deeper than this are not entered (a loop of links that is
// not marked as one would otherwise never end).
constexpr int kMaxFolderDepth = 64;

// Null becomes an empty string, so callers can test for empty alone: AddRow turns a null path away
// this way.
std::u16string Str(const char16_t* s) { return s ? std::u16string(s) : std::u16string(); }

// The system's small icon of a file name, fetched once per extension.
int SmallIconOf(const std::u16string& path, HIMAGELIST* list) {
  // Function statics without a lock: the cache relies on its callers sharing one thread.
  static std::unordered_map<std::u16string, int> cache;
  // The system's list is one per process: once known, a cached extension asks the shell nothing.
  static HIMAGELIST shared = nullptr;
  // The key is the lower-cased extension without its dot, so "Photo.JPG" and "b.jpg" share the
  // entry "jpg". Only A to Z are folded; another letter in two cases merely costs a second entry.
  std::u16string extension = Str(PathGetExtension(path.c_str()).c_str());
  for (char16_t& c : extension)
    if (c >= u'A' && c <= u'Z') c = char16_t(c - u'A' + u'a');
  // Zeroed because a failed shell call leaves it untouched; the row then gets icon index 0, and
  // that index is cached too.
  SHFILEINFOW info{};
  auto found = cache.find(extension);
  // Both are needed: the index comes from the cache, but it means nothing without the list it
  // points into.
  if (found != cache.end() && shared) {
    *list = shared;
    return found->second;
  }
  // The shell gets an invented name such as "x.jpg". With SHGFI_USEFILEATTRIBUTES it goes by the
  // name and the attribute passed, so the file need not exist and the disk is not read.
  const std::wstring name = L"x." + std::wstring(extension.begin(), extension.end());
  const auto image = reinterpret_cast<HIMAGELIST>(
      SHGetFileInfoW(name.c_str(), FILE_ATTRIBUTE_NORMAL, &info, sizeof info,
                     SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_USEFILEATTRIBUTES));
  // On failure the caller's list stays as it was, which is why callers start theirs at null.
  if (image) shared = *list = image;
  cache[extension] = info.iIcon;
  return info.iIcon;
}

// What the poster sends to the list window through kResultMessage. It travels on the heap as the
// message's lParam: the poster owns it until the post succeeds, WindowProc from then on. It
// describes either one file's result or, with finished set, the end of the run.
struct cPostedResult {
  std::u16string path;
  bool ok = false;
  cBatchFailure failure;
  std::u16string newName;
  // When set, only the poster field is read; the path and result fields keep their defaults.
  bool finished = false;
  std::uint64_t done = 0;
  // Not owned. The poster has to outlive each message still in the queue, because WindowProc calls
  // back through this pointer.
  cBatchListPoster* poster = nullptr;
};

}  // namespace

// Turns a failure into the sentence shown in the row's new name column. The stage decides which
// part of the failure is read: picture for Read, write and output for the two writing stages.
Container::cWideString BatchFailureText(const cBatchFailure& failure) {
  using Stage = cBatchFailure::Stage;
  Container::cWideString text;
  switch (failure.stage) {
    case Stage::Read: return PictureOpenFailure(failure.picture);
    case Stage::NameTaken: text.Assign(GetUIText(IDS_BATCH_NAME_TAKEN)); return text;
    case Stage::Write:
    case Stage::NoWriter:
      text = SaveFailureReason(failure.write, failure.output.c_str());
      // No specific reason was found, so the row gets the general "not written" text instead of an
      // empty cell.
      if (text.IsEmpty()) text.Assign(GetUIText(IDS_BATCH_FILE_NOT_WRITTEN));
      return text;
    // Neither stage carries a reason of its own; both leave the switch for the general text below.
    case Stage::Process:
    case Stage::None: break;
  }
  text.Assign(GetUIText(IDS_BATCH_FILE_NOT_PROCESSED));
  return text;
}

// Returned by reference so that the program can assign it. AddRow tests it before the call, as an
// unset std::function throws when called.
std::function<void(const char16_t* text)>& BatchStatusTextHook() {
  static std::function<void(const char16_t*)> hook;
  return hook;
}

cBatchListView::cBatchListView() = default;

cBatchListView::~cBatchListView() = default;

bool cBatchListView::IsListedExtension(const char16_t* path) {
  return IsDocumentExtension(path) || PictureFile::IsSupportedExtension(path);
}

namespace {
// In column order. Column 0 is the item's own text, the path; columns 1 to 4 are its column texts,
// which AddRow and SetResult fill by the same numbers.
constexpr std::int32_t kColumnTextIds[5] = {IDS_BATCH_LIST_COL_PATH, IDS_BATCH_LIST_COL_NAME, IDS_BATCH_LIST_COL_EXTENT,
                                            IDS_BATCH_LIST_COL_RESULT, IDS_BATCH_LIST_COL_NEW_NAME};
}  // namespace

void cBatchListView::BuildColumns() {
  auto* header = dynamic_cast<Window::cColumnHeader*>(GetHeader());
  // A second attach finds the columns already there and must not insert them again.
  if (!header || header->GetColumnCount() > 0) return;
  for (int i = 0; i < 5; ++i) {
    Container::cWideString text;
    ::GetUIText(kColumnTextIds[i], text);
    header->Header().InsertColumn(i, text.IsEmpty() ? u"" : text.c_str(), 0, kColumnWidths[i], 0);
  }
}

// Replaces the captions in place after a language change, so the widths, including a grown new
// name column, are kept.
void cBatchListView::UpdateTexts() {
  auto* header = dynamic_cast<Window::cColumnHeader*>(GetHeader());
  if (!header) return;
  Window::cHeaderWindow& window = header->Header();
  for (std::size_t i = 0; i < window.columns.size() && i < std::size(kColumnTextIds); ++i) {
    Container::cWideString text;
    ::GetUIText(kColumnTextIds[i], text);
    window.columns[i]->caption = text;
  }
  if (window.GetHandle()) InvalidateRect(window.GetHandle(), nullptr, FALSE);
}

void cBatchListView::OnAttach(std::uint32_t extraStyle) {
  cListBox::OnAttach(extraStyle);
  SetViewStyle(Window::kListReport);
  // The header has to exist before BuildColumns, which returns without doing anything when there
  // is none.
  if (!GetHeader()) CreateHeader();
  BuildColumns();
  HIMAGELIST images = nullptr;
  SmallIconOf(u"x.jpg", &images);
  smallImageList = images;
  int cx = 16, cy = 16;
  if (images) ImageList_GetIconSize(images, &cx, &cy);
  // The sizes configured, not only moved: a size change moves the cell from the
  // configured one, and a cell of 0 left the wheel and Page keys without a step.
  SetItemLayout(cPoint{cy, cy}, GetImageAreaSize(), GetCellSize());
  // The rows show the icon before the path, not under its first letters.
  SetReportImageSize(images ? cx : 0);
  // Pulls a current index beyond the rows back to the last one; with no rows this gives -1, no
  // current item.
  if (GetCurrentIndex() >= GetItemCount()) SetCurrentItem(GetItemCount() - 1);
  if (!m_dropTarget && m_handle) {
    // The target starts with one reference, held by m_dropTarget after a successful registration
    // and released in OnDestroy. If registration fails, it is released at once and the member
    // stays null, so a later attach tries again.
    auto* target = new Window::cFileListDropTarget(this, nullptr, Window::cFileListDropTarget::PointIn::Client);
    if (SUCCEEDED(RegisterDragDrop(m_handle, target)))
      m_dropTarget = target;
    else
      target->Release();
  }
}

void cBatchListView::OnDestroy() {
  if (m_dropTarget) {
    // Revoking needs the window handle, so it comes before the base class's OnDestroy.
    if (m_handle) RevokeDragDrop(m_handle);
    m_dropTarget->Release();
    m_dropTarget = nullptr;
  }
  RemoveAllItems();
  // The map holds plain pointers to the items just removed and must not outlive them.
  m_rows.clear();
  cListBox::OnDestroy();
}

// Adds one row without layout, preview or notification, so that callers can add many and do those
// once. False for an empty path, a path already listed or an item that could not be made.
bool cBatchListView::AddRow(const char16_t* path) {
  const std::u16string key = Str(path);
  if (key.empty()) return false;
  if (m_rows.count(key)) {
    Container::cWideString text;
    ::GetUIText(IDS_BATCH_ALREADY_ADDED, text);
    if (BatchStatusTextHook()) BatchStatusTextHook()(text.IsEmpty() ? u"" : text.c_str());
    return false;
  }
  cItem* item = AddItem(path);
  if (!item) return false;
  item->SetColumnText(1, PathGetTitle(path).c_str());
  item->SetColumnText(2, PathGetExtension(path).c_str());
  item->SetColumnText(3, u"");
  item->SetColumnText(4, u"");
  HIMAGELIST images = nullptr;
  item->imageIndex = SmallIconOf(key, &images);
  // m_items and m_rows must describe the same rows: duplicate checks and FindPath go through the
  // map, so whatever removes an item has to erase its key too.
  m_rows.emplace(key, item);
  return true;
}

bool cBatchListView::AddFile(const char16_t* path) {
  // Read before the row is added; afterwards the list is no longer empty and the first file would
  // not be activated.
  const bool wasEmpty = GetItemCount() == 0;
  if (!AddRow(path)) return false;
  RecalcLayout();
  if (wasEmpty) ActivateItem(0);  // the first file becomes the preview
  EnsureVisible(GetItemCount() - 1);
  if (onRowsChanged) onRowsChanged();
  return true;
}

void cBatchListView::AddFolder(const std::u16string& folder, int depth) {
  // The chosen folder has depth 0, so folders down to depth 64 are read and one at depth 65 is
  // skipped with all it contains.
  if (depth > kMaxFolderDepth) return;
  Storage::cFileFind find;
  const std::u16string pattern = folder + u"\\*.*";
  for (bool more = find.FindFirst(pattern.c_str()); more; more = find.FindNext()) {
    // "." and ".." would lead the recursion back into this folder and its parent.
    if (find.IsDots()) continue;
    const std::uint32_t attributes = find.GetAttributes();
    // Hidden entries are the user's to keep out; links to folders may lead back up.
    if (attributes & (kFileAttributeHidden | kFileAttributeReparsePoint)) continue;
    const std::u16string child = Str(find.GetFilePath().c_str());
    if (attributes & kFileAttributeDirectory)
      AddFolder(child, depth + 1);
    else if (IsSupportedFileExtension(child.c_str()))
      AddRow(child.c_str());
  }
}

void cBatchListView::AddPathRows(const std::u16string& p) {
  const DWORD attributes = GetFileAttributesW(reinterpret_cast<LPCWSTR>(p.c_str()));
  if (attributes == INVALID_FILE_ATTRIBUTES) return;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
    // AddFolder appends its own backslash: "D:\Pics\" becomes "D:\Pics" and is searched as
    // "D:\Pics\*.*"; a root "D:\" becomes "D:" and still gives "D:\*.*".
    std::u16string folder = p;
    while (!folder.empty() && (folder.back() == u'\\' || folder.back() == u'/')) folder.pop_back();
    AddFolder(folder, 0);
  } else {
    // The extension is not checked for a file named directly; OnFilesDropped filters its files
    // before they get here.
    AddRow(p.c_str());
  }
}

void cBatchListView::AddPathRecursive(const char16_t* path) {
  const std::u16string p = Str(path);
  // AddPathRows checks this as well, but stopping here also spares a missing path the layout and
  // the onRowsChanged call of AddPaths.
  if (GetFileAttributesW(reinterpret_cast<LPCWSTR>(p.c_str())) == INVALID_FILE_ATTRIBUTES) return;
  AddPaths({p});
}

void cBatchListView::AddPaths(const std::vector<std::u16string>& paths) {
  const bool wasEmpty = GetItemCount() == 0;
  for (const std::u16string& path : paths) AddPathRows(path);
  // Layout and notification run once for the whole set, however many rows came in. onRowsChanged
  // is called even when each path was a duplicate.
  RecalcLayout();
  if (wasEmpty && GetItemCount() > 0) ActivateItem(0);
  if (onRowsChanged) onRowsChanged();
}

std::int64_t cBatchListView::FindPath(const char16_t* path) const {
  auto found = m_rows.find(Str(path));
  if (found == m_rows.end()) return -1;
  // The map yields the item, not its position, since positions shift when rows above are removed;
  // the index is searched for each time.
  for (std::size_t i = 0; i < m_items.size(); ++i)
    if (m_items[i] == found->second) return std::int64_t(i);
  return -1;
}

std::vector<std::u16string> cBatchListView::GetPaths() const {
  std::vector<std::u16string> out;
  for (cItem* item : m_items) out.push_back(Str(item->text.c_str()));
  return out;
}

void cBatchListView::SetResult(const char16_t* path, const char16_t* result, const char16_t* newName) {
  const std::int64_t index = FindPath(path);
  // The row may have been removed while its result was waiting in the message queue; such a result
  // is dropped.
  if (index < 0) return;
  cItem* item = GetItem(index);
  item->SetColumnText(3, result ? result : u"");
  item->SetColumnText(4, newName ? newName : u"");
  FitNewNameColumn(newName);
  RedrawItem(index);
  EnsureVisible(index);
}

void cBatchListView::GetToolTipText(void* toolTipRecord) {
  auto* info = static_cast<NMTTDISPINFOW*>(toolTipRecord);
  auto* header = dynamic_cast<Window::cColumnHeader*>(GetHeader());
  if (!info || !m_handle || !header || !HeaderVisible()) return cListBox::GetToolTipText(toolTipRecord);
  const cPoint position = GetScrollPosition();
  cPoint point = GetCursorClientPos();
  // Moves the cursor into content coordinates: scroll offset added, header height taken off. At
  // client y 50, scrolled by 100 under a header of 20, the point is at 130.
  point.x += position.x;
  point.y += position.y;
  RECT top = {};
  GetWindowRect(header->GetWindow()->GetHandle(), &top);
  point.y -= top.bottom - top.top;
  std::int64_t index = -1;
  std::int32_t column = -1;
  for (std::int32_t c = 0; c < header->GetColumnCount(); ++c) {
    const cRect r = header->GetColumnRect(c);
    if (point.x >= r.left && point.x < r.right) column = c;
  }
  // A column's text that the column or the list's right edge cuts (a long new name)
  // shows whole; elsewhere the row keeps the list's own tip, its path.
  if (column <= 0 || !HitTest(point, index)) return cListBox::GetToolTipText(toolTipRecord);
  cItem* item = GetItem(index);
  // Column 0 is not in columnTexts, so column 4, the new name, is entry 3.
  if (!item || std::size_t(column - 1) >= item->columnTexts.size() || !item->columnTexts[std::size_t(column - 1)])
    return cListBox::GetToolTipText(toolTipRecord);
  const Container::cWideString& text = *item->columnTexts[std::size_t(column - 1)];
  const cRect r = header->GetColumnRect(column);
  // A column from 400 to 700 in an unscrolled view 500 wide shows only 100 pixels, so a text of
  // 150 counts as cut although its column would hold it.
  const std::int32_t shownRight = std::min<std::int32_t>(r.right, position.x + GetViewRect().Width());
  if (text.IsEmpty() || (TextWidth(text.c_str()) + 4 <= shownRight - r.left && r.left >= position.x))
    return cListBox::GetToolTipText(toolTipRecord);
  // szText has room for 80 characters, so at most 79 are copied and the last place is left for the
  // terminator.
  const std::size_t length = std::min<std::size_t>(std::size_t(text.GetLength()), 79);
  std::copy(text.c_str(), text.c_str() + length, reinterpret_cast<char16_t*>(info->szText));
  info->szText[length] = 0;
}

std::int32_t cBatchListView::TextWidth(const char16_t* text) {
  HDC dc = GetDC(m_handle);
  // A width of 0 makes FitNewNameColumn leave the column alone unless it is narrower than 12.
  if (!dc) return 0;
  HFONT font = reinterpret_cast<HFONT>(SendMessageW(m_handle, WM_GETFONT, 0, 0));
  // Measures with the font the window reports, else the skin's normal font, else whatever the
  // device context holds.
  if (!font && GetSkin()) font = GetSkin()->GetFont(Skin::FontNormal);
  HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
  RECT measured{};
  TextRuns::Draw(dc, reinterpret_cast<LPCWSTR>(text), -1, &measured, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  if (old) SelectObject(dc, old);
  ReleaseDC(m_handle, dc);
  return std::int32_t(measured.right - measured.left);
}

void cBatchListView::FitNewNameColumn(const char16_t* newName) {
  auto* header = dynamic_cast<Window::cColumnHeader*>(GetHeader());
  if (!header || !m_handle || !newName || !*newName || header->Header().columns.size() < 5) return;
  Window::cHeaderColumn& column = *header->Header().columns[4];
  // The row draws the text 2 pixels inside each side of its column; a few more keep
  // it off the next column's text. The column only grows: a user's wider one stays.
  const std::int32_t needed = TextWidth(newName) + 12;
  // A text of 150 pixels needs 162: a column of 120 grows to that, one of 200 stays.
  if (needed <= column.width) return;
  column.width = needed;
  if (header->Header().GetHandle()) InvalidateRect(header->Header().GetHandle(), nullptr, FALSE);
  RecalcContentSize();
  Repaint();
}

void cBatchListView::RemoveSelected() {
  for (std::int64_t i = GetItemCount() - 1; i >= 0; --i) {
    cItem* item = GetItem(i);
    // The key is read from the item's text, so the map has to be cleaned before
    // RemoveSelectedItems takes the items away.
    if (item && (item->state & kSelected)) m_rows.erase(Str(item->text.c_str()));
  }
  RemoveSelectedItems();
  RecalcLayout();
  if (onRowsChanged) onRowsChanged();
}

void cBatchListView::OnFilesDropped(Container::cStringList* names, tagPOINT* point) {
  if (!names) return;
  std::vector<std::u16string> taken;
  for (std::size_t i = 0; i < names->GetCount(); ++i) {
    const char16_t* name = names->Get(i).c_str();
    if (!name || !name[0]) continue;
    // A dropped folder brings its pictures, as the Add dialog's folder does; of the
    // files only pictures and documents are taken.
    const DWORD attributes = GetFileAttributesW(reinterpret_cast<LPCWSTR>(name));
    // INVALID_FILE_ATTRIBUTES has all bits set, the directory bit included, so without the first
    // test a missing path would pass as a folder.
    const bool folder = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    if (folder || IsListedExtension(name)) taken.push_back(Str(name));
  }
  if (!taken.empty()) AddPaths(taken);
  Repaint();
  // Start and the file commands follow the rows at once, not at the next click.
  RefreshBatchCommandStates();
}

void cBatchListView::OnContextMenu(Window::cWindow*, tagPOINT* point) {
  if (!m_handle) return;
  POINT at = point ? POINT{point->x, point->y} : POINT{-1, -1};
  // Windows sends -1, -1 when the menu was asked for from the keyboard.
  if (at.x != -1 || at.y != -1) {
    // A right-click on a row previews it first, as the toolkit's activate-on-click lists
    // do (value 2): the menu's commands act on the row the previews show.
    POINT client = at;
    ScreenToClient(m_handle, &client);
    const std::int64_t row = ItemFromPoint(ToContent(cPoint{client.x, client.y}));
    if (row >= 0 && row < GetItemCount()) NotifyItem(row, true, 2);
  } else {
    // From the keyboard: at the current row, kept inside the client area, else at its
    // top-left corner.
    RECT client{};
    GetClientRect(m_handle, &client);
    POINT inside{0, 0};
    cItemRects rects;
    const std::int64_t current = GetCurrentIndex();
    if (current >= 0 && GetItemRect(current, rects)) {
      // In a client area 600 high, a row whose bottom is at 900 puts the menu at 599. The inner
      // max keeps the upper bound from falling below 0 when the area is empty, which std::clamp
      // requires.
      inside.x = std::clamp<LONG>(rects.cell.left, 0, std::max<LONG>(client.right - 1, 0));
      inside.y = std::clamp<LONG>(rects.cell.bottom, 0, std::max<LONG>(client.bottom - 1, 0));
    }
    ClientToScreen(m_handle, &inside);
    at = inside;
  }
  Window::cMenu menu;
  if (!menu.Load(kContextMenuId, nullptr, g_language, nullptr)) return;
  // The popup is part of the loaded menu and is destroyed with it, so the menu object has to live
  // until tracking ends.
  Window::cMenu popup(GetSubMenu(menu.handle, 0), false);
  if (!popup.handle) return;
  Window::cWindow* target = BatchFrameHooks().mainWindow ? BatchFrameHooks().mainWindow() : nullptr;
  if (!target) target = GetParentObject();
  if (!target || !target->GetHandle()) return;
  popup.UpdateCommandUI(target);
  // TPM_RETURNCMD hands the choice back instead of sending it, so it can go to the target rather
  // than to this list; 0 means nothing was chosen.
  const std::int32_t chosen = Window::TrackMenu(popup.handle, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, m_handle);
  if (chosen > 0) SendMessageW(target->GetHandle(), WM_COMMAND, WPARAM(chosen), 0);
}

bool cBatchListView::OnTimer(std::uint32_t id, Window::LParam lParam) {
  // Stops timer 0 at its first tick, so it fires once for each start; the base class still handles
  // that tick.
  if (id == 0 && m_handle) KillTimer(m_handle, 0);
  return cListBox::OnTimer(id, lParam);
}

Window::LResult cBatchListView::WindowProc(std::uint32_t message, Window::WParam wParam, Window::LParam lParam) {
  if (message == kResultMessage) {
    // Takes the record over from the message, so it is freed on each way out of this branch.
    std::unique_ptr<cPostedResult> posted(reinterpret_cast<cPostedResult*>(lParam));
    if (!posted) return 0;
    if (posted->finished) {
      if (posted->poster && posted->poster->onFinished) posted->poster->onFinished();
    } else {
      // A failed row says why where a done one shows its new name.
      const Container::cWideString why = posted->ok ? Container::cWideString() : BatchFailureText(posted->failure);
      SetResult(posted->path.c_str(), posted->ok ? u"True" : u"False",
                posted->ok ? posted->newName.c_str() : why.c_str());
      // Counted before onProgress runs, so a progress handler that reads the counts already finds
      // this file in them.
      if (posted->poster) posted->poster->Count(posted->ok);
      if (posted->poster && posted->poster->onProgress) posted->poster->onProgress(posted->done);
    }
    return 0;
  }
  return cListBox::WindowProc(message, wParam, lParam);
}

void cBatchListPoster::BatchFileDone(std::uint64_t index, const Container::cWideString& path, bool ok,
                                     const Container::cWideString& newName) {
  BatchFileReported(index, path, ok, newName, cBatchFailure());
}

// Packs the result and posts it, so the caller does not wait for the list to redraw. The strings
// are copied because the record is read later, when the list handles the message.
void cBatchListPoster::BatchFileReported(std::uint64_t index, const Container::cWideString& path, bool ok,
                                         const Container::cWideString& newName, const cBatchFailure& failure) {
  auto posted = std::make_unique<cPostedResult>();
  posted->path = Str(path.c_str());
  posted->ok = ok;
  posted->failure = failure;
  posted->newName = Str(newName.c_str());
  // The index counts from 0, progress from 1: the first file reports 1 done.
  posted->done = index + 1;
  posted->poster = this;
  HWND window = m_list.GetHandle();
  // Ownership passes only when the post succeeded; without a window or with a refused post, the
  // record is freed here.
  if (window && PostMessageW(window, cBatchListView::kResultMessage, 0, reinterpret_cast<LPARAM>(posted.get())))
    posted.release();
}

// Goes through the same queue as the file results, so when one thread posts them all, onFinished
// runs after the last row was filled.
void cBatchListPoster::BatchFinished() {
  auto posted = std::make_unique<cPostedResult>();
  posted->finished = true;
  posted->poster = this;
  HWND window = m_list.GetHandle();
  if (window && PostMessageW(window, cBatchListView::kResultMessage, 0, reinterpret_cast<LPARAM>(posted.get())))
    posted.release();
}

}  // namespace Morlaven
