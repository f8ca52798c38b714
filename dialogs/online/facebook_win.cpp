/*
 * Signs the user in through a browser window, asks for a caption and audience, and hands the
 * picture to the uploader's worker; free functions prepare the upload file and protect a stored
 * secret. Upload keeps target and path in m_uploader first, because without a token it can only
 * start the sign-in. RunBrowser shows the page, and OnLoadCompleted passes the loaded address to
 * m_signIn, whose answer hides, shows or ends the window. OnClosed then calls Upload again with
 * the kept values if m_uploadPending is still set. AttachToMainWindow ties the uploader to the
 * progress dialog.
 */
#include <windows.h>
#include <wincrypt.h>
#include <shlobj.h>

#include "dialogs/online/facebook_win.h"

#include "fileformats/pictures/picture_file.h"
#include "foundation/utf.h"
#include "raster/picture.h"
#include "resources/resource_ids.h"
#include "toolkit/core/ui_text.h"

namespace Online {

namespace {

// The wait cursor while the object lives; the previous one back at its end.
class cWaitCursor {
 public:
  cWaitCursor() : m_previous(SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_WAIT)))) {}
  ~cWaitCursor() { SetCursor(m_previous); }

 private:
  HCURSOR m_previous;
};

// Uses the primary screen's size: a window 600 wide on a screen 1920 wide gets x = (1920 - 600) /
// 2 = 660. The two zeros are ignored because of SWP_NOSIZE.
void CentreOnScreen(HWND window) {
  RECT r = {};
  GetWindowRect(window, &r);
  SetWindowPos(window, nullptr, (GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left)) / 2,
               (GetSystemMetrics(SM_CYSCREEN) - (r.bottom - r.top)) / 2, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
}

// SW_SHOWNA shows the window without activating it.
void ShowIfHidden(HWND window) {
  if (!IsWindowVisible(window)) ShowWindow(window, SW_SHOWNA);
}

}  // namespace

// ---------------------------------------------------------------- the caption dialog

cFacebookUploadDialog::cFacebookUploadDialog(std::u16string path, PictureFile::cPictureFileFactory* factory)
    : m_path(std::move(path)), m_factory(factory) {}

bool cFacebookUploadDialog::OnInitDialog() {
  cDialog::OnInitDialog();
  if (HWND frame = GetDlgItem(m_handle, IDC_FACEBOOK_PICTURE)) picture.Subclass(frame, 0);
  if (HWND edit = GetDlgItem(m_handle, IDC_FACEBOOK_MESSAGE)) message.Subclass(edit, 0);
  if (HWND box = GetDlgItem(m_handle, IDC_FACEBOOK_PRIVACY)) audience.Subclass(box, 0);

  // The hint text is no caption: typing replaces it, leaving it gives the default message.
  m_settingText = true;
  // Setting the text sends EN_CHANGE before the call returns. m_settingText makes OnCommand ignore
  // that one, so caption stays empty until the user types.
  SetWindowTextW(message.GetHandle(), AsWchar(GetUITextOrEmpty(IDS_DEFAULT_MESSAGE_OF_PHOTO_UPLOAD)));
  m_settingText = false;
  SendMessageW(message.GetHandle(), EM_SETSEL, 0, -1);

  PictureFile::cPictureFileFactory ownFactory;
  // A null factory is allowed: the local one then does the loading. With an empty path or a failed
  // load the dialog still opens, just without a picture.
  PictureFile::cPictureFileFactory& factory = m_factory ? *m_factory : ownFactory;
  Painter::cPicture shown;
  if (!m_path.empty() && factory.LoadPicture(shown, m_path.c_str())) {
    picture.SetPicture(&shown);
    picture.FitZoom(false);
    picture.InvalidateView();
  }

  for (std::int32_t id : {IDS_FACEBOOK_PRIVACY_EVERYONE, IDS_FACEBOOK_PRIVACY_ALL_FRIENDS,
                          IDS_FACEBOOK_PRIVACY_FRIENDS_OF_FRIENDS, IDS_FACEBOOK_PRIVACY_SELF})
    audience.AddItem(GetUITextOrEmpty(id));
  audience.SetCurSel(0);
  privacyIndex = 0;
  ::SetFocus(message.GetHandle());
  // False tells the dialog manager to leave the focus where it was just put; true would move it to
  // the default control.
  return false;
}

bool cFacebookUploadDialog::OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) {
  if (id == IDC_FACEBOOK_MESSAGE && code == EN_CHANGE) {
    if (!m_settingText) {
      const int length = GetWindowTextLengthW(message.GetHandle());
      // One extra character holds the terminator GetWindowTextW writes; the resize below takes it
      // off again.
      std::u16string text(std::size_t(length) + 1, u'\0');
      GetWindowTextW(message.GetHandle(), AsWchar(text.data()), length + 1);
      text.resize(std::size_t(length));
      caption = std::move(text);
    }
    return true;
  }
  if (id == IDC_FACEBOOK_PRIVACY && code == Window::cComboBox::kNotifyChosen) {
    const std::int64_t selected = audience.GetCurSel();
    // The items hold the values 0 to 3 in their order.
    privacyIndex = selected >= 0 && selected < 4 ? std::int32_t(selected) : 0;
    return true;
  }
  return cDialog::OnCommand(id, code, sender);
}

// ---------------------------------------------------------------- the flow

cFacebook::cFacebook(std::shared_ptr<cTransport> transport, RandomSource random)
    : m_signIn(transport, std::move(random)), m_uploader(transport, this) {
  runUploadDialog = [](const std::u16string& path, std::u16string& caption, std::int32_t& privacy,
                       Window::cWindow* owner) {
    // Caption and audience are copied out only after OK, so a cancelled dialog leaves the caller's
    // values as they were.
    cFacebookUploadDialog dialog(path, nullptr);
    if (dialog.DoModal(IDD_FACEBOOK_UPLOAD, owner) != IDOK) return false;
    caption = dialog.caption;
    privacy = dialog.privacyIndex;
    return true;
  };
}

cFacebook::~cFacebook() {
  // The order matters: the worker reports to the progress dialog and asks this object for the
  // token, so it is cancelled and given up to kEndWaitMs to end before either goes away.
  m_uploader.Cancel();
  m_uploader.WaitForEnd(cOnlineWorker::kEndWaitMs);
  m_progress.Destroy();
  m_signIn.ForgetToken();
}

void cFacebook::SetConfig(cPhotoServiceConfig config) {
  // The hosts are copied out before the config is moved into the sign-in.
  m_uploader.apiHost = config.apiHost;
  m_progress.webHost = config.webHost;
  m_signIn.SetConfig(std::move(config));
}

void cFacebook::AttachToMainWindow(Window::cWindow* mainWindow) {
  HWND main = mainWindow ? mainWindow->GetHandle() : nullptr;
  // May be called again: an existing progress window only gets the new parent. Reporter and cancel
  // callback are set only when there is a window.
  if (m_progress.GetHandle())
    ::SetParent(m_progress.GetHandle(), main);
  else
    m_progress.CreateModeless(IDD_PROGRESS, main);
  if (m_progress.GetHandle()) {
    m_uploader.report = m_progress.MakeReporter();
    m_progress.cancelUpload = [this] { m_uploader.Cancel(); };
  }
  m_owner = mainWindow;
}

bool cFacebook::Upload(const std::u16string& target, const std::u16string& path, Window::cWindow* owner) {
  // Kept before the token test, since OnClosed resumes from these two fields after the sign-in.
  m_uploader.targetId = target;
  m_uploader.filePath = path;
  cWaitCursor wait;
  if (!m_signIn.HasToken()) {
    SignIn(owner);
    return false;
  }
  std::u16string caption;
  std::int32_t privacy = 0;
  if (runUploadDialog && runUploadDialog(path, caption, privacy, owner ? owner : m_owner)) {
    m_uploader.caption = caption;
    m_uploader.privacyIndex = privacy;
    m_uploader.Start();
  }
  // True means a token was there, not that an upload started: a cancelled caption dialog ends here
  // too.
  return true;
}

void cFacebook::SignIn(Window::cWindow* owner) {
  if (m_signIn.HasToken()) return;
  const std::u16string address = m_signIn.Begin();
  // Without the system's random values there is no safe sign-in to offer.
  if (address.empty()) return;
  m_uploadPending = true;
  cWaitCursor wait;
  RunBrowser(address, owner);
}

void cFacebook::ShowManagePage(Window::cWindow* owner) {
  m_signIn.ForgetToken();
  // Closing the account page must not resume an earlier upload.
  m_uploadPending = false;
  const std::u16string address = m_signIn.Config().manageAddress;
  if (address.empty()) return;
  cWaitCursor wait;
  RunBrowser(address, owner);
}

void cFacebook::RunBrowser(const std::u16string& address, Window::cWindow* owner) {
  cWebBrowser browser;
  // Starts as true and is cleared by the Finished step. OnClosed does nothing when it is given
  // true, so a window the user shuts early starts no upload.
  browser.closedByPage = true;
  if (!browser.Open(owner ? owner : m_owner, address, this)) return;
  CentreOnScreen(browser.GetHandle());
  ShowIfHidden(browser.GetHandle());
  browser.RunModal();
  // A finished sign-in has already destroyed the window in OnLoadCompleted.
  if (browser.GetHandle()) browser.Destroy();
}

void cFacebook::OnLoadCompleted(cWebBrowser* browser, const std::u16string& address) {
  HWND window = browser ? browser->GetHandle() : nullptr;
  switch (m_signIn.OnAddress(address)) {
    case cPhotoSignIn::Step::HideWindow:
      if (window && IsWindowVisible(window)) ShowWindow(window, SW_HIDE);
      break;
    case cPhotoSignIn::Step::Finished:
      if (!browser) break;
      browser->closedByPage = false;
      browser->Destroy();
      // A sign-in started on its own, with no file kept, has nothing to resume.
      m_uploadPending = !m_uploader.filePath.empty();
      break;
    case cPhotoSignIn::Step::ShowWindow:
      if (window) {
        CentreOnScreen(window);
        ShowIfHidden(window);
      }
      break;
    case cPhotoSignIn::Step::None:
      break;
  }
}

void cFacebook::OnClosed(bool closedByPage) {
  if (closedByPage || !m_uploadPending) return;
  // Cleared before Upload, which may itself start another sign-in and set it again.
  m_uploadPending = false;
  if (!m_uploader.filePath.empty()) Upload(m_uploader.targetId, m_uploader.filePath, nullptr);
}

// ---------------------------------------------------------------- the upload file

bool PrepareUploadFile(const std::function<bool(const char16_t* path)>& write, const std::u16string& documentsFolder,
                       std::u16string& outPath) {
  if (!write || documentsFolder.empty()) return false;
  const std::u16string folder = documentsFolder + u"\\Temp";
  const std::u16string path = folder + u"\\Temp.jpg";
  // A file left from an earlier upload proves that the folder exists, so the folders are made only
  // when it is absent.
  if (GetFileAttributesW(AsWchar(path.c_str())) == INVALID_FILE_ATTRIBUTES) {
    const int made = SHCreateDirectoryExW(nullptr, AsWchar(folder.c_str()), nullptr);
    if (made != ERROR_SUCCESS && made != ERROR_ALREADY_EXISTS && made != ERROR_FILE_EXISTS) return false;
  }
  if (!write(path.c_str())) return false;
  outPath = path;
  return true;
}

// ---------------------------------------------------------------- the client secret

bool ProtectClientSecret(const std::string& secret, std::u16string& setting) {
  DATA_BLOB in{DWORD(secret.size()), reinterpret_cast<BYTE*>(const_cast<char*>(secret.data()))};
  DATA_BLOB out{};
  // With CRYPTPROTECT_UI_FORBIDDEN the call fails rather than showing a prompt. The output buffer
  // belongs to the caller and is released with LocalFree.
  if (!CryptProtectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out)) return false;
  const std::string text = Base64Encode(std::string_view(reinterpret_cast<const char*>(out.pbData), out.cbData));
  LocalFree(out.pbData);
  // Base64 is plain ASCII, so widening it character by character loses nothing.
  setting.assign(text.begin(), text.end());
  return true;
}

// The reverse of ProtectClientSecret. The secret is cleared first, so it is empty after each
// failure: an empty setting, bad base64, or data that DPAPI cannot decrypt for this user.
bool UnprotectClientSecret(const std::u16string& setting, std::string& secret) {
  secret.clear();
  std::string blob;
  if (setting.empty() || !Base64Decode(WideToNarrowText(setting), blob)) return false;
  DATA_BLOB in{DWORD(blob.size()), reinterpret_cast<BYTE*>(blob.data())};
  DATA_BLOB out{};
  if (!CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out)) return false;
  secret.assign(reinterpret_cast<const char*>(out.pbData), out.cbData);
  // The plain secret is wiped from DPAPI's buffer before the memory goes back to the heap.
  SecureZeroMemory(out.pbData, out.cbData);
  LocalFree(out.pbData);
  return true;
}

}  // namespace Online
