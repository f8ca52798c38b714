/*
 * Supplies the loader that takes strip bitmaps from the running application, trying its resource
 * module before its executable; without an application no strip yields icons.
 */
#include "foundation/application.h"
#include "toolkit/core/icon_set.h"

namespace Window {

bool cIconInfoSet::Load(const cIconStrip* strips, std::int32_t count) {
  return Load(strips, count, [](Painter::cPicture& picture, std::int32_t number) {
    Application::cWinApp* app = Application::g_app;
    if (app == nullptr) return false;
    return app->GetResourceModule().LoadBitmapPicture(picture, number) ||
           app->GetExecutableModule().LoadBitmapPicture(picture, number);
  });
}

}  // namespace Window
