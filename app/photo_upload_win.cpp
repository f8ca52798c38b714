/*
 * Connects the photo upload command and the account page's Manage button to one sign-in and upload
 * object. InstallPhotoUpload creates that object and fills both seams with lambdas; these call
 * Refresh before they use the object, so a setting changed in between takes effect without a new
 * install. ReadConfig turns the settings into the service configuration, and PhotoUploadConfigured
 * makes the same required checks without keeping a result. PreparePhotoUploadFile is independent
 * of the object and works from the active document alone.
 */
#include <windows.h>

#include "app/photo_upload.h"

#include <memory>

#include "app/app_commands.h"
#include "app/mainframe/main_frame.h"
#include "app/mv_app.h"
#include "app/online_services.h"
#include "dialogs/online/facebook_win.h"
#include "dialogs/online/photo_sign_in.h"
#include "dialogs/option_dialog.h"
#include "editor/doc.h"
#include "fileformats/pictures/picture_file.h"
#include "foundation/data_folders.h"
#include "settings/program_settings.h"

namespace {

std::unique_ptr<Online::cFacebook> g_facebook;

// The host as the addresses name it: the name, with a port that is not 443.
std::u16string HostPart(const Online::cServiceAddress& address) {
  std::string host = address.host;
  // Host "web" with port 8443 gives "web:8443"; with port 443 it stays "web".
  if (address.port != 443) host += ":" + std::to_string(address.port);
  return std::u16string(host.begin(), host.end());
}

// Fails when either host does not parse or the client id is empty. The interface host is parsed
// straight into config, so after a failure config may be partly filled and must be dropped, as
// Refresh does.
bool ReadConfig(cMvApp& app, Online::cPhotoServiceConfig& config) {
  const cProgramSettings& s = app.GetSettings();
  Online::cServiceAddress web;
  if (!Online::ParsePhotoHost(s.photoWebHost.View(), web) ||
      !Online::ParsePhotoHost(s.photoApiHost.View(), config.apiHost) || s.photoClientId.IsEmpty())
    return false;
  config.webHost = HostPart(web);
  config.clientId = std::u16string(s.photoClientId.View());
  // The site is optional: when it does not parse, manageAddress keeps its default and the upload
  // still counts as configured.
  Online::cServiceAddress site;
  if (Online::ParseServiceAddress(s.serviceSite.View(), site))
    config.manageAddress = std::u16string(site.origin.begin(), site.origin.end()) + u"/facebook_photoviewer_manage.html";
  // A secret only where a deployment keeps one, protected for this user.
  if (!s.photoClientSecret.IsEmpty()) Online::UnprotectClientSecret(std::u16string(s.photoClientSecret.View()), config.clientSecret);
  return true;
}

// The settings of the moment: the option dialog may have changed them.
bool Refresh(cMvApp& app) {
  if (!g_facebook) return false;
  // Built in a local first, so incomplete settings leave the uploader with the configuration it
  // had.
  Online::cPhotoServiceConfig config;
  if (!ReadConfig(app, config)) return false;
  g_facebook->SetConfig(std::move(config));
  Online::cFacebookPhotoUploader& uploader = g_facebook->Uploader();
  uploader.appName = std::u16string(app.GetProductKeyName().View());
  uploader.homePage = std::u16string(app.GetSettings().homePage.View());
  return true;
}

}  // namespace

// Keep these conditions in step with ReadConfig; otherwise the command could be offered while
// Refresh refuses it.
bool PhotoUploadConfigured(const cProgramSettings& s) {
  Online::cServiceAddress web, api;
  return Online::ParsePhotoHost(s.photoWebHost.View(), web) && Online::ParsePhotoHost(s.photoApiHost.View(), api) &&
         !s.photoClientId.IsEmpty();
}

bool PreparePhotoUploadFile(cMvApp& app, std::u16string& path) {
  cMvDoc* document = g_mainFrame ? g_mainFrame->GetActiveDocument() : nullptr;
  if (!document) return false;
  const Container::cWideString folder =
      Application::GetDocumentsFolder(app.GetExecutableFolder().c_str(), app.IsPortable(), app.GetMakerName().c_str(),
                                      app.GetProductKeyName().c_str(), true);
  // The factory's writer for the name (JPEG) with the default options: quality 100,
  // progressive.
  return Online::PrepareUploadFile(
      [document](const char16_t* file) { return document->Save(file, PictureFile::cPictureSaveOptions{}); },
      std::u16string(folder.View()), path);
}

void InstallPhotoUpload(cMvApp& app, cMainFrame& frame) {
  g_facebook = std::make_unique<Online::cFacebook>(ProgramTransport(), Online::SystemRandomSource());
  g_facebook->AttachToMainWindow(&frame);
  AppCommandSeams().uploadPhoto = [&app](const std::u16string& path) {
    // Refresh also returns false when g_facebook is null, which is why the next line needs no
    // check of its own. The Manage lambda ignores that result and so tests the pointer itself.
    if (!Refresh(app)) return false;
    return g_facebook->Upload(u"", path, g_mainFrame);
  };
  OptionHost().manageAccount = [&app] {
    if (!g_facebook) return;
    // The token goes even when no account page is configured.
    Refresh(app);
    g_facebook->ShowManagePage(g_mainFrame);
  };
}

// The seams are emptied first, so that neither can be called while the object is being destroyed.
void ClosePhotoUpload() {
  AppCommandSeams().uploadPhoto = nullptr;
  OptionHost().manageAccount = nullptr;
  g_facebook.reset();
}
