/*
 * Runs the rotation dialog and keeps its angle and direction fields current while the user edits.
 * OnInitDialog shows the caller's values, OnCommand updates the fields on each change, and
 * RunImageRotationDialog copies them out after OK. The text conversion and the clamping are left
 * to FormatRotationAngle and ParseRotationAngle.
 */
#include <windows.h>

#include "editor/image_rotation_dialog.h"
#include "resources/resource_ids.h"
#include "toolkit/core/skin/skin.h"

cImageRotationDialog::cImageRotationDialog() { m_skin = Skin::GetCurrentSkin(); }

cImageRotationDialog::~cImageRotationDialog() = default;

bool cImageRotationDialog::OnInitDialog() {
  m_left.Subclass(GetDlgItem(m_handle, IDC_RADIO_LEFT), 0);
  m_right.Subclass(GetDlgItem(m_handle, IDC_RADIO_RIGHT), 0);
  cDialog::OnInitDialog();
  (direction ? m_right : m_left).SelectRadio();
  // Written without the change notification, as the number box shows its value.
  m_showing = true;
  const std::u16string text = FormatRotationAngle(angle);
  // Setting the text raises EN_CHANGE at once. Without m_showing the handler would read the
  // rounded text back, turning an untouched 12.3456 into 12.35.
  SetDlgItemTextW(m_handle, IDC_ANGLE, reinterpret_cast<const wchar_t*>(text.c_str()));
  m_showing = false;
  return true;
}

bool cImageRotationDialog::OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) {
  if (id == IDC_ANGLE && code == EN_CHANGE) {
    if (!m_showing) {
      wchar_t text[64] = {};
      GetDlgItemTextW(m_handle, IDC_ANGLE, text, 64);
      // Parsed on every keystroke, so the field may be half typed: an empty one gives 0 until
      // digits follow. The text in the edit is not rewritten, which leaves the caret alone.
      angle = ParseRotationAngle(reinterpret_cast<const char16_t*>(text));
    }
    return true;
  }
  if (code == BN_CLICKED && id == IDC_RADIO_LEFT) {
    direction = 0;
    return true;
  }
  if (code == BN_CLICKED && id == IDC_RADIO_RIGHT) {
    direction = 1;
    return true;
  }
  return false;
}

bool RunImageRotationDialog(float& angle, bool& right, Window::cWindow* owner) {
  cImageRotationDialog dialog;
  dialog.angle = angle;
  dialog.direction = right ? 1 : 0;
  // Changes were made to the dialog's own copies, so on any result but IDOK the caller's angle and
  // direction stay untouched.
  if (dialog.DoModal(IDD_IMAGE_ROTATE, owner) != IDOK) return false;
  angle = dialog.angle;
  right = dialog.direction != 0;
  return true;
}
