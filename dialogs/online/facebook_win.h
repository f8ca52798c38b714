#pragma once
// The photo service in the program: the sign-in in the browser window, the caption
// and audience dialog, and the upload on its worker with the progress dialog. One
// object for the program run; the token lives in its sign-in only.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "dialogs/online/online_services.h"
#include "dialogs/online/photo_sign_in.h"
#include "dialogs/online/upload_progress_dialog.h"
#include "dialogs/online/web_browser_win.h"
#include "toolkit/controls/combo_box.h"
#include "toolkit/core/dialog.h"
#include "toolkit/core/edit_box.h"
#include "toolkit/frames/picture_view.h"

namespace PictureFile {
class cPictureFileFactory;
}

namespace Online {

// Template 1990: the picture, a caption and the audience.
class cFacebookUploadDialog : public Window::cDialog {
 public:
  cFacebookUploadDialog(std::u16string path, PictureFile::cPictureFileFactory* factory);

  bool OnInitDialog() override;
  bool OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) override;

  // Empty unless the user typed: the uploader then writes its default message.
  std::u16string caption;
  std::int32_t privacyIndex = 0;

  Window::cPictureView picture;
  Window::cEditBox message;
  Window::cComboBox audience;

 private:
  std::u16string m_path;
  PictureFile::cPictureFileFactory* m_factory;
  bool m_settingText = false;
};

class cFacebook : public cWebBrowserLoadCompletedListener, public cUploadTokenOwner {
 public:
  cFacebook(std::shared_ptr<cTransport> transport, RandomSource random);
  ~cFacebook() override;

  void SetConfig(cPhotoServiceConfig config);
  // The progress dialog (modeless, owned by the main window) and the owner.
  void AttachToMainWindow(Window::cWindow* mainWindow);
  // With a token the dialog, then the upload (true); without one the sign-in (false),
  // after which the upload resumes.
  bool Upload(const std::u16string& target, const std::u16string& path, Window::cWindow* owner);
  void SignIn(Window::cWindow* owner);
  // Forgets the token and shows the maker's account page.
  void ShowManagePage(Window::cWindow* owner);

  void OnLoadCompleted(cWebBrowser* browser, const std::u16string& address) override;
  void OnClosed(bool closedByPage) override;
  std::string GetAccessToken() override { return m_signIn.Token(); }

  // The caption dialog: true on OK with the caption and audience; the program's runs
  // template 1990 modally.
  std::function<bool(const std::u16string& path, std::u16string& caption, std::int32_t& privacy,
                     Window::cWindow* owner)>
      runUploadDialog;

  cPhotoSignIn& SignInState() { return m_signIn; }
  cFacebookPhotoUploader& Uploader() { return m_uploader; }
  cUploadProgressDialog& Progress() { return m_progress; }
  bool UploadPending() const { return m_uploadPending; }

 private:
  void RunBrowser(const std::u16string& address, Window::cWindow* owner);

  Window::cWindow* m_owner = nullptr;
  cPhotoSignIn m_signIn;
  cFacebookPhotoUploader m_uploader;
  cUploadProgressDialog m_progress;
  bool m_uploadPending = false;
};

// Writes the picture for the upload as "<documents>\Temp\Temp.jpg", making the folders
// on the way; false when the writer fails (nothing is uploaded then).
bool PrepareUploadFile(const std::function<bool(const char16_t* path)>& write, const std::u16string& documentsFolder,
                       std::u16string& outPath);

// A client secret a deployment keeps in the settings: protected for this user
// (DPAPI) and written as base64.
bool ProtectClientSecret(const std::string& secret, std::u16string& setting);
bool UnprotectClientSecret(const std::u16string& setting, std::string& secret);

}  // namespace Online
