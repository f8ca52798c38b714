#include "app/filter_dialogs.h"

#include <windows.h>

#include "app/mainframe/main_frame.h"
#include "app/mv_app.h"
#include "filterui/dialogs/register_dialogs.h"
#include "filterui/settings_file.h"
#include "foundation/data_folders.h"

void InstallFilterDialogs(cMainFrame& frame) {
  RegisterFilterDialogs();
  cFilterSettingsHooks& h = FilterSettingsHooks();
  h.icons = [&frame] { return &frame.GetIcons(); };
  h.setUseLayerPreview = [](bool on) {
    if (cMvApp* app = GetMvApp()) app->GetSettings().filterUseLayerPreview = on;
  };
  h.documentsFolder = []() -> std::u16string {
    cMvApp* app = GetMvApp();
    if (!app) return {};
    const Container::cWideString folder =
        Application::GetDocumentsFolder(app->GetExecutableFolder().c_str(), app->IsPortable(),
                                        app->GetMakerName().c_str(), app->GetProductKeyName().c_str(), false);
    return std::u16string(folder.c_str());
  };
}
