// The frame commands that have no other home: linking to the companion capture
// program, the active document as the desktop wallpaper, the layer thumbnail size and
// the height of owner-drawn menu items.
#include <windows.h>

#include <psapi.h>

#include <string>

#include "app/mainframe/main_frame.h"
#include "app/mainframe/program_command_hooks.h"
#include "app/mv_app.h"
#include "document/scene.h"
#include "editor/doc.h"
#include "fileformats/pictures/picture_file.h"
#include "foundation/data_folders.h"
#include "foundation/path.h"
#include "foundation/utf.h"
#include "resources/resource_ids.h"
#include "toolkit/frames/toolkit_utilities.h"

namespace {

constexpr const wchar_t* kCaptureProgram = L"Tollivar.exe";

struct cFindCapture {
  HWND found = nullptr;
};

// The first top-level window whose process runs the capture program.
HWND FindCaptureWindow() {
  cFindCapture find;
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        DWORD processId = 0;
        GetWindowThreadProcessId(window, &processId);
        HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId);
        if (!process) return TRUE;
        wchar_t path[MAX_PATH + 1] = {};
        const DWORD length = GetModuleFileNameExW(process, nullptr, path, MAX_PATH);
        CloseHandle(process);
        if (length == 0 || std::wstring(path, length).find(kCaptureProgram) == std::wstring::npos) return TRUE;
        reinterpret_cast<cFindCapture*>(data)->found = window;
        return FALSE;
      },
      LPARAM(&find));
  return find.found;
}

// The capture program's absolute path: beside this program (same maker), else on the
// search path; the bare name when neither has it, which the shell searches itself.
std::u16string CaptureProgramPath() {
  if (cMvApp* app = GetMvApp()) {
    Container::cWideString beside;
    beside.Format(u"%s\\Tollivar.exe", app->GetExecutableFolder().c_str());
    if (FileExists(beside.c_str())) return std::u16string(beside.View());
  }
  wchar_t found[MAX_PATH] = {};
  const DWORD length = SearchPathW(nullptr, kCaptureProgram, nullptr, MAX_PATH, found, nullptr);
  if (length > 0 && length < MAX_PATH) return std::u16string(reinterpret_cast<const char16_t*>(found), length);
  return u"Tollivar.exe";
}

}  // namespace

void cMainFrame::LinkCaptureProgram() {
  HWND window = FindCaptureWindow();
  if (!window) {
    const std::u16string program = CaptureProgramPath();
    if (!LaunchThroughShell(program.c_str(), u"/dde")) return;
    Sleep(400);
    for (int attempt = 0; attempt < 25 && !window; ++attempt) {
      window = FindCaptureWindow();
      if (!window) Sleep(200);
    }
  }
  if (window) BringWindowToTop(window);
}

void cMainFrame::SetWallpaper(std::int32_t style) {
  cMvDoc* document = GetActiveDocument();
  cMvApp* app = GetMvApp();
  if (!document || !app) return;
  const Container::cWideString folder = Application::GetDocumentsFolder(
      app->GetExecutableFolder().c_str(), app->IsPortable(), app->GetMakerName().c_str(),
      app->GetProductKeyName().c_str(), false);
  Container::cWideString path;
  path.Format(u"%s\\wallpaper\\DoZizirurar.png", folder.c_str());
  if (!FileExists(path.c_str())) CreateDirectoryPath(path.c_str(), true);
  // What the canvas shows, also before any view has painted it.
  document->RenderDirtyRect(nullptr);
  if (document->GetScene().composite.IsEmpty()) document->GetScene().Render();
  const Painter::cPicture& composite = document->GetScene().composite;
  if (composite.IsEmpty()) return;
  PictureFile::cPictureFileFactory factory;
  if (!factory.SavePicture(composite, path.c_str(), PictureFile::cPictureSaveOptions())) return;
  if (Seams().setDesktopWallpaper)
    Seams().setDesktopWallpaper(path.c_str(), style);
  else
    Window::SetDesktopWallpaper(path.c_str(), style);
}

bool cMainFrame::OnMeasureItem(std::uint32_t id, tagMEASUREITEMSTRUCT* item) {
  // Menu items are half as high again as the system proposes.
  if (id == 0 && item) item->itemHeight = item->itemHeight * 3 / 2;
  return cMainFrameBase::OnMeasureItem(id, item);
}

void cMainFrame::RegisterUtilityCommands() {
  using Wd = Window::cWindow;
  m_commands.Register(ID_LINK_TOLLIVAR, [this](std::uint32_t, std::uint32_t, Wd*) {
    LinkCaptureProgram();
    return true;
  }, nullptr);
  const std::uint32_t styles[5] = {ID_SETWALLPAPER_CENTER, ID_SETWALLPAPER_TILE, ID_SETWALLPAPER_STRETCH,
                                   ID_SETWALLPAPER_KEEPASPECT, ID_SETWALLPAPER_CROPTOFIT};
  for (std::int32_t style = 0; style < 5; ++style)
    m_commands.Register(styles[style], [this, style](std::uint32_t, std::uint32_t, Wd*) {
      SetWallpaper(style);
      return true;
    }, nullptr);
}
