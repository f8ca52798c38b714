// The main window's favourite sets: read at creation, written at close.
#include <windows.h>

#include "app/mainframe/main_frame.h"
#include "app/mv_app.h"
#include "foundation/data_folders.h"
#include "foundation/text_table.h"
#include "foundation/utf.h"
#include "resources/resource_ids.h"

// Favourite sets are loaded from folders the application object supplies, and each path that comes
// back from saving is reported to the user. Without an application object the roots go back as
// constructed, and loading stops if their documents root is empty.
cLibraryRoots ProgramLibraryRoots() {
  cLibraryRoots roots;
  cMvApp* app = GetMvApp();
  if (!app) return roots;
  roots.documents = Application::GetDocumentsFolder(app->GetExecutableFolder().c_str(), app->IsPortable(),
                                                    app->GetMakerName().c_str(), app->GetProductKeyName().c_str(), false);
  roots.appData = app->GetDataFolder();
  roots.program = app->GetExecutableFolder();
  return roots;
}

void cMainFrame::LoadFavorites() {
  const cLibraryRoots roots = ProgramLibraryRoots();
  // Without a documents root there is nowhere to read from or write to.
  if (roots.documents.IsEmpty()) return;
  m_favorites.LoadAll(roots);
}

void cMainFrame::SaveFavorites() {
  // An empty result shows nothing; otherwise each path gets its own modal box, so the loop waits
  // for an answer before the next.
  for (const Container::cWideString& path : m_favorites.SaveChanged()) {
    Container::cWideString text;
    const char16_t* format = GetUIText(IDS_FAVORITES_NOT_SAVED);
    // The text serves as a format taking the path as its one string; if it is null or empty, the
    // message is the bare path.
    text.Format(format && *format ? format : u"%s", path.c_str());
    DebugTrace(u"%s\n", text.c_str());
    MessageBoxW(m_handle, AsWchar(text.c_str()), AsWchar(cMvApp::kProductKeyName), MB_OK | MB_ICONWARNING);
  }
}
