/*
 * Steps a window through a folder's list, pulling each picture out of a cache into the view, and
 * turns, zooms, saves or recycles the one shown. The stepping calls hand LoadFile to the SlideShow
 * routines as the loader; it fills m_picture, sets m_currentPath and tells a parent window, after
 * which the Show calls repaint and have the cache read one file ahead. Deleting and saving work
 * from that shared picture and path. Host and hooks are optional, so cache, settings, factory and
 * message box each have a fallback.
 */
#include <windows.h>

#include "browser/viewer/picture_view.h"

#include "browser/viewer/viewer_hooks.h"
#include "editor/doc_host.h"
#include "editor/save_settings.h"
#include "fileformats/exif/exif_info.h"
#include "foundation/atomic_file.h"
#include "foundation/data_folders.h"
#include "foundation/path.h"
#include "settings/program_settings.h"
#include "toolkit/core/file_dialog.h"
#include "toolkit/core/ui_text.h"
#include "toolkit/core/window_toolkit_win.h"
#include "toolkit/frames/toolkit_utilities.h"
#include "resources/resource_ids.h"

cViewerHooks& ViewerHooks() {
  static cViewerHooks hooks;
  return hooks;
}

// The hook is asked on every call, so a settings object installed later takes effect at once.
// Without a hook, or when it gives null, callers share one default object that lives as long as
// the program.
cProgramSettings& ViewerSettings() {
  if (ViewerHooks().settings)
    if (cProgramSettings* s = ViewerHooks().settings()) return *s;
  static cProgramSettings defaults;
  return defaults;
}

namespace {

constexpr std::int32_t kSaveFilterText = IDS_FILE_SAVE_FILTER;
constexpr std::int32_t kFailedToSave = IDS_FAILED_TO_SAVE_DOCUMENT;

HWND MainWindowHandle() {
  Window::cWindow* main = ViewerHooks().mainWindow ? ViewerHooks().mainWindow() : nullptr;
  return main ? main->GetHandle() : nullptr;
}

}  // namespace

cMvPictureView::cMvPictureView() { m_ownCache.SetUp(nullptr); }
cMvPictureView::~cMvPictureView() = default;

// Safe to repeat: a second registration fails with ERROR_CLASS_ALREADY_EXISTS, and the existing
// class is then looked up instead. CS_DBLCLKS is needed for OnLButtonDblClk to be reached, and the
// hollow brush keeps Windows from erasing the background before a paint.
std::uint32_t cMvPictureView::RegisterClass() {
  WNDCLASSEXW windowClass = {};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
  windowClass.lpfnWndProc = Window::SharedWindowProc;
  windowClass.hInstance = Window::GetToolkitInstance();
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(HOLLOW_BRUSH));
  const cMvPictureView probe;
  windowClass.lpszClassName = reinterpret_cast<LPCWSTR>(probe.GetClassName());
  if (const ATOM atom = RegisterClassExW(&windowClass)) return atom;
  if (GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return 0;
  return GetClassInfoExW(windowClass.hInstance, windowClass.lpszClassName, &windowClass);
}

// Looked up on each call rather than stored, since the answer depends on the host at that moment.
PictureFile::cPictureManager& cMvPictureView::Cache() {
  cMvDocHost* host = GetDocHost();
  PictureFile::cPictureManager* cache = host ? host->GetPictureManager() : nullptr;
  return cache ? *cache : m_ownCache;
}

// The WS_CHILD test matters because GetParent returns the owner of a top-level popup, which must
// not get these messages. The message has the form of a control's WM_COMMAND, id in the low word
// and code in the high, and is sent, so the parent has handled it before this returns.
void cMvPictureView::NotifyParent(std::uint32_t code) {
  if (!m_handle || !(GetWindowLongPtrW(m_handle, GWL_STYLE) & WS_CHILD)) return;
  HWND parent = GetParent(m_handle);
  if (!parent) return;
  const int id = GetDlgCtrlID(m_handle);
  SendMessageW(parent, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(m_handle));
}

void cMvPictureView::RepaintNow() {
  InvalidateView();
  if (m_handle) UpdateWindow(m_handle);
}

bool cMvPictureView::LoadFile(const Container::cWideString& path) {
  if (path.IsEmpty()) return false;
  // The cache's picture moves into the view when the cache would drop it anyway.
  bool upright = false;
  if (!Cache().Take(path.c_str(), m_picture, upright)) return false;
  // Read before the record is altered below; 0 stands for a picture without a record.
  const std::uint32_t orientation = m_picture.info ? m_picture.info->Orientation() : 0;
  PictureTaken(upright);
  // The picture is upright now; its record must not ask a later save's reader to turn it again.
  SlideShow::ForgetAppliedOrientation(m_picture, orientation);
  // Set only after a successful take, so a failed load leaves the path of the earlier picture.
  m_currentPath = path;
  InvalidateView();
  NotifyParent(2);
  return true;
}

bool cMvPictureView::MoveToFirst() {
  return SlideShow::MoveToFirst(m_files, [this](const Container::cWideString& p) { return LoadFile(p); });
}

bool cMvPictureView::MoveToLast() {
  return SlideShow::MoveToLast(m_files, [this](const Container::cWideString& p) { return LoadFile(p); });
}

bool cMvPictureView::MoveBy(bool backward, bool wrap) {
  return SlideShow::MoveBy(m_files, backward, wrap, [this](const Container::cWideString& p) { return LoadFile(p); });
}

void cMvPictureView::PrefetchNeighbour(bool backward, bool wrap) {
  // Counts from the list's current position, so it has to run after the move, not before it.
  const std::size_t next = SlideShow::NextCandidate(m_files, m_files.position, backward, wrap);
  if (next != SlideShow::kNone) Cache().ReadAhead(m_files.paths[next].c_str());
}

bool cMvPictureView::ShowNeighbour(bool backward) {
  Window::cWaitCursor wait;
  // Read once, so the move and the read-ahead wrap by the same rule.
  const bool loop = ViewerSettings().loop;
  if (!MoveBy(backward, loop)) return false;
  if (m_handle) UpdateWindow(m_handle);
  NotifyParent(2);
  PrefetchNeighbour(backward, loop);
  return true;
}

bool cMvPictureView::ShowFirst() {
  Window::cWaitCursor wait;
  if (!MoveToFirst()) return false;
  if (m_handle) UpdateWindow(m_handle);
  PrefetchNeighbour(false, ViewerSettings().loop);
  return true;
}

bool cMvPictureView::ShowLast() {
  Window::cWaitCursor wait;
  if (!MoveToLast()) return false;
  if (m_handle) UpdateWindow(m_handle);
  // From the last file the likely next step is backward, so that side is read ahead.
  PrefetchNeighbour(true, ViewerSettings().loop);
  return true;
}

void cMvPictureView::DeleteCurrentFile() {
  const Container::cWideString kept = m_currentPath;
  if (kept.IsEmpty()) return;
  // Noted before the shell is asked, because afterwards the focus may already be elsewhere.
  const bool focused = m_handle && GetFocus() == m_handle;
  // The step waits for the shell's answer: a user who says No stays on the picture.
  cMvDocHost* host = GetDocHost();
  const bool recycled = host && host->RecycleFile(kept.c_str());
  // The shell's question took the focus; the keys go on stepping the view.
  if (focused && GetFocus() != m_handle) ::SetFocus(m_handle);
  if (recycled) ShowNeighbour(false);
}

bool cMvPictureView::SaveCurrentPicture(const char16_t* path) {
  if (!path || !*path || !HasPicture()) return false;
  cMvDocHost* host = GetDocHost();
  PictureFile::cPictureFileFactory plain;
  PictureFile::cPictureFileFactory& factory = host ? host->GetPictureFileFactory() : plain;
  // The picture-file layer's default options; no writer for the path means false. The
  // failure's reason is this write's.
  Storage::ClearLastWriteError();
  return factory.SavePicture(m_picture, path, PictureFile::cPictureSaveOptions{});
}

void cMvPictureView::ReportSaveFailure(const char16_t* path) {
  // Through the program's message box over the main window when there is one.
  if (cMvDocHost* host = GetDocHost()) {
    host->ShowMessageBox(SaveFailureMessage(path).c_str(), MB_OK | MB_ICONWARNING);
    return;
  }
  Application::MessageBoxText(m_handle, MainWindowHandle(), nullptr, kFailedToSave, MB_OK | MB_ICONWARNING);
}

// For C:\pics\a.b.JPG the name is a.b.JPG, the extension JPG and the folder C:\pics; only the last
// dot counts. An installed askSavePath hook takes the place of the dialog, and its false means
// Cancel.
bool cMvPictureView::SaveCurrentPictureAs() {
  const std::u16string current(m_currentPath.View());
  const std::size_t slash = current.find_last_of(u"\\/");
  const std::u16string name = slash == std::u16string::npos ? current : current.substr(slash + 1);
  const std::size_t dot = name.find_last_of(u'.');
  const std::u16string extension = dot == std::u16string::npos ? std::u16string() : name.substr(dot + 1);
  std::u16string chosen;
  if (ViewerHooks().askSavePath) {
    if (!ViewerHooks().askSavePath(this, name, extension, chosen)) return false;
  } else {
    const char16_t* filter = GetUITextOrEmpty(kSaveFilterText);
    // The dialog opens where the picture lies, on its own type: in the program's folder
    // and on the document type, a name typed as it is went there and in that format.
    const std::u16string folder = slash == std::u16string::npos ? std::u16string() : current.substr(0, slash);
    std::u16string lower = extension;
    for (char16_t& c : lower)
      if (c >= u'A' && c <= u'Z') c = char16_t(c - u'A' + u'a');
    // Filter indexes start at 1. A name without extension takes the first type, and so does a
    // lookup that yields 0.
    const unsigned type = lower.empty() ? 1u : FileFilterIndexOfExtension(filter ? filter : u"", lower.c_str());
    Window::cFileDialog dialog(false, name.c_str(), extension.c_str(), folder.empty() ? nullptr : folder.c_str(),
                               0x800006u /* overwrite prompt, hide read-only, sizing */, filter ? filter : u"",
                               type > 0 ? type : 1u);
    if (dialog.DoModal(this) != IDOK) return false;
    chosen = dialog.GetPath();
  }
  // The inner scope ends the wait cursor before a failure's message box can open.
  bool saved = false;
  {
    Window::cWaitCursor wait;
    saved = SaveCurrentPicture(chosen.c_str());
  }
  if (!saved) ReportSaveFailure(chosen.c_str());
  return saved;
}

bool cMvPictureView::RotateCurrentPicture(bool right) {
  cMvDocHost* host = GetDocHost();
  const bool turned = SlideShow::RotatePictureWithExif(m_picture, right, [host](PictureFile::cExifInfo& record) {
    if (host) host->StampExifSoftwareTag(record);
  });
  if (!turned) return false;
  // A quarter turn swaps the sides, 4000 x 3000 becoming 3000 x 4000, so the source rectangle must
  // be renewed before the zoom is fitted.
  m_magnifier.source = cRect(0, 0, m_picture.width, m_picture.height);
  FitZoom(true);
  RepaintNow();
  return true;
}

bool cMvPictureView::OnZoomCommand(std::int32_t command) {
  // GetKeyState is negative while the key is down, so the last argument says whether Shift is
  // held.
  SlideShow::ApplyZoomCommand(m_zoom, command, GetFitZoomPercent(), GetKeyState(VK_SHIFT) < 0);
  FitZoom(true);
  RepaintNow();
  NotifyParent(2);
  return true;
}

void cMvPictureView::SetZoomPercent(std::int32_t percent) {
  m_zoom.percent = percent;
  // Fixed mode goes with the percentage, which is stored as given, without a range check here.
  m_zoom.mode = Window::ZoomFixed;
  FitZoom(true);
  RepaintNow();
}

bool cMvPictureView::OnMouseWheel(std::uint32_t keys, std::uint32_t delta, tagPOINT* point) {
  // The low 16 bits hold a signed distance: 65416 becomes -120, a turn towards the user.
  const std::int16_t d = std::int16_t(delta);
  if (keys & MK_CONTROL) {
    OnZoomCommand(d <= 0 ? 1265 : 1264);
    return true;
  }
  const cPoint h = GetBarRange(0), v = GetBarRange(1);
  // Equal ends on both bars mean there is nothing to scroll, so the wheel steps through the files
  // instead: +120 goes backward, -120 forward.
  if (h.x == h.y && v.x == v.y) {
    ShowNeighbour(d >= 0);
    return true;
  }
  cScrollWnd::OnMouseWheel(keys, delta, point);
  InvalidateView();
  return true;
}

void cMvPictureView::OnLButtonDblClk(std::uint32_t, tagPOINT*) { NotifyParent(1); }
