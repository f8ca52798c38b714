// The Windows side of the open documents: the program's message boxes, wait cursor,
// open dialog and main window redraw behind the document list's hooks, the
// application's document commands, and the recycle bin.
#include <windows.h>

#include <shellapi.h>

#include "app/mainframe/main_frame.h"
#include "app/mv_app.h"
#include "editor/doc.h"
#include "editor/doc_host.h"
#include "fileformats/pictures/picture_manager.h"
#include "foundation/utf.h"
#include "toolkit/core/file_dialog.h"

namespace {

HWND MainWindow() {
  HWND window = g_mainFrame ? g_mainFrame->GetHandle() : nullptr;
  return window && IsWindow(window) ? window : nullptr;
}

// The whole name buffer up to and with the empty name that ends it.
std::u16string NameBuffer(const Window::cFileDialog& dialog) {
  const char16_t* buffer = dialog.GetBuffer();
  const std::uint32_t size = dialog.GetBufferSize();
  if (!buffer || size == 0) return {};
  std::uint32_t end = 0;
  while (end < size && !(buffer[end] == 0 && (end + 1 >= size || buffer[end + 1] == 0))) ++end;
  return std::u16string(buffer, std::min<std::uint32_t>(end + 2, size));
}

}  // namespace

cAppDocuments& cMvApp::GetDocuments() {
  if (m_documentHooksSet) return m_documents;
  m_documentHooksSet = true;
  cAppDocumentHooks& h = m_documents.Hooks();
  if (!h.message)
    h.message = [this](const char16_t* text) {
      MessageBoxW(MainWindow(), AsWchar(text), AsWchar(GetProductKeyName().c_str()), MB_OK);
    };
  if (!h.waitCursor)
    h.waitCursor = [previous = HCURSOR(nullptr)](bool on) mutable {
      if (on) {
        previous = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
      } else {
        SetCursor(previous);
      }
    };
  if (!h.writeRecentFiles)
    h.writeRecentFiles = [this] {
      // Written as the exit writes it (atomically); a failure is told once, at the exit.
      if (m_settingsLoaded) SaveRecentFiles();
    };
  if (!h.redrawMainWindow)
    h.redrawMainWindow = [] {
      if (g_mainFrame && MainWindow()) g_mainFrame->Redraw(true);
    };
  if (!h.askOpenFiles)
    h.askOpenFiles = [](const cAppOpenDialogRequest& request, std::u16string& buffer) {
      Window::cFileDialog dialog(true, request.initialFile.c_str(), request.defaultExtension.c_str(), nullptr,
                                 request.flags, request.filter.c_str(), 1);
      if (dialog.DoModal(g_mainFrame) != IDOK) return false;
      buffer = NameBuffer(dialog);
      return true;
    };
  return m_documents;
}

// The other application commands (new pictures, clipboard, acquisition, batch
// projects, upload, update notice) come with their subsystems.
bool cMvApp::OnCommand(std::int32_t id, std::int32_t) { return GetDocuments().OnCommand(id); }

bool cMvApp::OnUpdateControl(std::int32_t id, bool& enabled) { return GetDocuments().OnUpdateCommand(id, enabled); }

cMvDoc* GetActiveDocument() {
  cMvApp* app = GetMvApp();
  if (!app) return nullptr;
  const cAppDocumentHooks& h = app->GetDocuments().Hooks();
  return h.activeDocument ? h.activeDocument() : nullptr;
}

cMvDoc* FindOpenDocumentByTitle(const char16_t* title) {
  cMvApp* app = GetMvApp();
  return app ? app->GetDocuments().FindOpenDocumentByTitle(title) : nullptr;
}

bool RecycleFile(const char16_t* path) {
  char16_t buffer[260];
  // A longer path would be cut by the buffer, and the cut one might name another file.
  if (!MakeRecycleBuffer(path, buffer)) return false;
  SHFILEOPSTRUCTW operation = {};
  operation.hwnd = nullptr;
  operation.wFunc = FO_DELETE;
  operation.pFrom = AsWchar(buffer);
  operation.fFlags = FOF_ALLOWUNDO;
  if (SHFileOperationW(&operation) != 0 || operation.fAnyOperationsAborted) return false;
  if (cMvApp* app = GetMvApp()) {
    const cAppDocumentHooks& h = app->GetDocuments().Hooks();
    if (h.removeBrowserItem) h.removeBrowserItem(path);
  }
  if (cMvDocHost* host = GetDocHost())
    if (PictureFile::cPictureManager* cache = host->GetPictureManager()) cache->Remove(path);
  return true;
}
