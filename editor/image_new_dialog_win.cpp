/*
 * Adds a name and a background colour to the size dialog, which keeps handling every other
 * control. The colour list, the swatch and the background field are kept in step: a choice in the
 * list or a click on the swatch changes background, and ShowColor then repaints the swatch from
 * it. The name is read from its edit only on OK.
 */
#include <windows.h>

#include "editor/image_new_dialog.h"

#include "foundation/text_table.h"
#include "foundation/utf.h"
#include "resources/resource_ids.h"

namespace {

const char16_t* Text(std::int32_t id) {
  const char16_t* text = GetUIText(id);
  return text ? text : u"";
}

}  // namespace

cImageNewDialog::cImageNewDialog() = default;
cImageNewDialog::~cImageNewDialog() = default;

// White stands in kColors both first and last, so the search stops before the last entry:
// 0xFFFFFFFF gives 0, while a colour such as 0xFF00FF00 matches none and gives 3.
std::int32_t cImageNewDialog::ChoiceOfColor(std::uint32_t argb) {
  for (std::int32_t i = 0; i < 3; ++i)
    if (kColors[i] == argb) return i;
  return 3;
}

bool cImageNewDialog::OnInitDialog() {
  if (HWND combo = GetDlgItem(m_handle, IDC_COLOR_CHOICE)) m_colorBox.Subclass(combo, 0);
  if (HWND swatch = GetDlgItem(m_handle, IDC_USER_COLOR)) m_swatch.Subclass(swatch, 0);
  cImageSizeDialog::OnInitDialog();
  // Set after the base class has initialised, so that selecting the entry below is not taken for a
  // user's choice, which could open the colour picker.
  m_updating = true;
  // The order must match kColors, since the selected index is used directly to look up the colour.
  for (std::int32_t id : {std::int32_t(IDS_FILL_WHITE), std::int32_t(IDS_FILL_TRANSPARENT), std::int32_t(IDS_FILL_BLACK),
                          std::int32_t(ID_USER_SELECT)})
    m_colorBox.AddItem(Text(id));
  SetDlgItemTextW(m_handle, IDC_IMAGE_NAME, AsWchar(name.c_str()));
  m_colorBox.SetCurSel(ChoiceOfColor(background));
  ShowColor();
  m_updating = false;
  return true;
}

void cImageNewDialog::ShowColor() { m_swatch.SetColor(background); }

void cImageNewDialog::OnColorChoice() {
  const std::int64_t item = m_colorBox.GetCurSel();
  // A negative index means no entry is selected; the background then stays.
  if (item < 0) return;
  if (item < 3) {
    background = kColors[item];
  } else {
    // The picker works on a copy, so cancelling leaves the background as it was.
    std::uint32_t color = background;
    if (PickImageDialogColor(color, this)) background = color;
  }
  ShowColor();
}

void cImageNewDialog::OnOK() {
  wchar_t buffer[512] = {};
  // Takes at most 511 characters and the terminating null; a longer name is cut.
  GetDlgItemTextW(m_handle, IDC_IMAGE_NAME, buffer, 512);
  name = reinterpret_cast<const char16_t*>(buffer);
  cImageSizeDialog::OnOK();
}

bool cImageNewDialog::OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) {
  switch (id) {
    case IDC_COLOR_CHOICE:
      if (code != Window::cComboBox::kNotifyChosen) return false;
      if (!m_updating) OnColorChoice();
      return true;
    case IDC_USER_COLOR: {
      if (code != Window::cColorBox::kCodeEdit && code != Window::cColorBox::kCodeQuickPick) return false;
      std::uint32_t color = background;
      if (PickImageDialogColor(color, this)) {
        background = color;
        m_updating = true;
        // A colour picked through the swatch shows as "User Select", even if it equals one of the
        // fixed entries. The flag keeps this selection from opening the picker again.
        m_colorBox.SetCurSel(3);
        m_updating = false;
        ShowColor();
      }
      return true;
    }
    case IDC_IMAGE_NAME:
      return code == EN_CHANGE;
    default:
      return cImageSizeDialog::OnCommand(id, code, sender);
  }
}
