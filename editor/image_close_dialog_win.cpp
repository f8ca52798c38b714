/*
 * Asks the close question in a modal dialog and turns its outcome into Yes, No or Cancel plus two
 * "to All" flags. RunImageCloseDialog fills the dialog's public fields before DoModal, because
 * OnInitDialog reads them, and collects the flags afterwards. The close state passed in carries
 * the window position from one question to the next while several documents close.
 */
#include <windows.h>

#include "editor/image_close_dialog.h"
#include "editor/save_settings.h"
#include "resources/resource_ids.h"
#include "toolkit/core/skin/skin.h"

namespace {
constexpr int kMessageId = 1009;
}

cImageCloseAllDialog::cImageCloseAllDialog() { m_skin = Skin::GetCurrentSkin(); }

cImageCloseAllDialog::~cImageCloseAllDialog() = default;

bool cImageCloseAllDialog::OnInitDialog() {
  cDialog::OnInitDialog();
  HWND dialog = static_cast<HWND>(m_handle);
  SetDlgItemTextW(dialog, kMessageId, reinterpret_cast<const wchar_t*>(message.c_str()));
  if (!showAllButtons) {
    RECT yes{}, yesAll{}, window{};
    GetWindowRect(GetDlgItem(dialog, IDYES), &yes);
    GetWindowRect(GetDlgItem(dialog, IDYESALL), &yesAll);
    GetWindowRect(dialog, &window);
    // The height lost is the distance between the bottoms of the two rows: with Yes ending at 100
    // and Yes to All at 130, the window gets 30 pixels shorter.
    const int shrink = yesAll.bottom - yes.bottom;
    SetWindowPos(dialog, nullptr, 0, 0, window.right - window.left, window.bottom - window.top - shrink,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(GetDlgItem(dialog, IDYESALL), SW_HIDE);
    ShowWindow(GetDlgItem(dialog, IDNOALL), SW_HIDE);
  }
  // Position (0, 0) counts as "nothing remembered yet", so the first question stays where the
  // dialog was created.
  if (closeState && closeState->closingSeveral && (closeState->dialogX != 0 || closeState->dialogY != 0))
    SetWindowPos(dialog, nullptr, closeState->dialogX, closeState->dialogY, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  return true;
}

bool cImageCloseAllDialog::OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) {
  // Code 0 is a button click; other notifications of these two buttons go to the base class.
  if (code == 0 && (id == IDYESALL || id == IDNOALL)) {
    if (id == IDYESALL)
      yesToAll = 1;
    else
      noToAll = 1;
    HWND dialog = static_cast<HWND>(m_handle);
    // Ends with the plain IDYES or IDNO, so the caller sees an ordinary answer and learns about
    // "to All" from the flag alone.
    if (GetWindowLongPtrW(dialog, GWL_STYLE) & WS_POPUP) EndDialog(dialog, id == IDYESALL ? IDYES : IDNO);
    return true;
  }
  return cDialog::OnCommand(id, code, sender);
}

void cImageCloseAllDialog::OnDestroy() {
  if (closeState && closeState->closingSeveral) {
    RECT window{};
    // Read before the base class handles the destruction, while the window still has its
    // rectangle. These are screen coordinates, as OnInitDialog needs them for placing the next
    // dialog.
    GetWindowRect(static_cast<HWND>(m_handle), &window);
    closeState->dialogX = window.left;
    closeState->dialogY = window.top;
  }
  cDialog::OnDestroy();
}

std::int32_t RunImageCloseDialog(const char16_t* text, bool showAllButtons, bool& yesToAll, bool& noToAll,
                                 cMvCloseState* state, Window::cWindow* owner) {
  cImageCloseAllDialog dialog;
  dialog.message = text ? text : u"";
  dialog.showAllButtons = showAllButtons ? 1 : 0;
  dialog.closeState = state;
  const auto answer = dialog.DoModal(IDD_IMAGE_CLOSE, owner);
  yesToAll = dialog.yesToAll != 0;
  noToAll = dialog.noToAll != 0;
  // Any other result, including a dialog that failed to run, becomes Cancel, so only an explicit
  // Yes or No is passed on.
  if (answer == IDYES || answer == IDNO) return std::int32_t(answer);
  return IDCANCEL;
}
