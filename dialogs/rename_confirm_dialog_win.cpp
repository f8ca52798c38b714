/*
 * Asks for a name and keeps the result in m_name. Run starts again from the initial name, then
 * lets an installed answer function decide or shows the dialog modally. OnInitDialog fills the
 * edit, and OnOK copies its text back before passing on to the base class.
 */
#include <windows.h>

#include "dialogs/rename_confirm_dialog.h"

#include "resources/resource_ids.h"
#include "toolkit/core/ui_text.h"

namespace {
const wchar_t* W(const char16_t* s) { return reinterpret_cast<const wchar_t*>(s); }
}  // namespace

cRenameConfirmDialog::cRenameConfirmDialog(std::int32_t captionId, std::int32_t promptId, std::u16string initialName)
    : m_captionId(captionId), m_promptId(promptId), m_initialName(std::move(initialName)), m_name(m_initialName) {}

cRenameConfirmDialog::cAnswer& cRenameConfirmDialog::Answer() {
  static cAnswer answer;
  return answer;
}

bool cRenameConfirmDialog::Run(Window::cWindow* owner) {
  m_name = m_initialName;
  if (Answer()) return Answer()(*this, m_name);
  return DoModal(IDD_RENAME_CONFIRM, owner) == IDOK;
}

void cRenameConfirmDialog::UpdateTexts() {
  // The table's texts first (they name the template's own caption), then the caller's
  // caption and prompt over them: the base runs this after OnInitDialog and on a
  // language change.
  Window::cDialog::UpdateTexts();
  if (!m_handle) return;
  if (const char16_t* caption = GetUITextOrEmpty(m_captionId); caption && *caption)
    SetWindowTextW(m_handle, W(caption));
  if (const char16_t* prompt = GetUITextOrEmpty(m_promptId); prompt && *prompt)
    SetDlgItemTextW(m_handle, IDC_RENAME_CONFIRM_PROMPT, W(prompt));
}

bool cRenameConfirmDialog::OnInitDialog() {
  Window::cDialog::OnInitDialog();
  UpdateTexts();
  if (HWND edit = GetDlgItem(m_handle, IDC_RENAME_CONFIRM_NAME)) {
    // The limit holds for typed and pasted text only; a longer initial name is still shown whole.
    SendMessageW(edit, EM_LIMITTEXT, 259, 0);
    SetWindowTextW(edit, W(m_initialName.c_str()));
    SendMessageW(edit, EM_SETSEL, 0, -1);
    ::SetFocus(edit);
  }
  // By the WM_INITDIALOG convention, false keeps the focus set above instead of letting the system
  // choose a control.
  return false;
}

void cRenameConfirmDialog::OnOK() {
  if (HWND edit = GetDlgItem(m_handle, IDC_RENAME_CONFIRM_NAME)) {
    const int length = GetWindowTextLengthW(edit);
    // One extra unit makes room for the terminator: "abc" needs a buffer of 4, and the resize cuts
    // it to 3.
    std::u16string text(std::size_t(length) + 1, u'\0');
    const int got = GetWindowTextW(edit, reinterpret_cast<wchar_t*>(text.data()), length + 1);
    text.resize(std::size_t(got > 0 ? got : 0));
    m_name = text;
  }
  Window::cDialog::OnOK();
}
