/*
 * Creates two rows of two region buttons and handles choosing a brush image from a file. The image
 * part works through one shared set of hooks and one shared name string, both made on first use.
 * The browse dialog hands a picked path to its owner page or, without one, to
 * SetBrushImageFromFile, which adds it to the current brush. Cancelling sends a remembered path
 * through that same function.
 */
#include <windows.h>

#include "panels/tool/tool_tree_parts.h"

#include "panels/tool/brush_image_pick.h"
#include "resources/resource_ids.h"

bool cRegionStrokeMethodProperty::Create(Window::cWindow* panel, std::uint32_t style) {
  static const std::int32_t ids[] = {IDC_REGION_STROKE, IDC_REGION_FILL};
  return Window::cButtonsProperty::Create(IDS_METHOD_, ids, 2, style, panel);
}

bool cRegionActionProperty::Create(Window::cWindow* panel, std::uint32_t style) {
  static const std::int32_t ids[] = {IDC_SELECT_ALL, IDC_DESELECT};
  return Window::cButtonsProperty::Create(0, ids, 2, style, panel);
}

cImagePickerHooks& ImagePickerHooks() {
  static cImagePickerHooks hooks;
  return hooks;
}

Container::cWideString& BrushImageCurrentName() {
  static Container::cWideString name;
  return name;
}

// Both the current brush and the picture factory must come from the hooks; an unset hook counts as
// a missing object and gives false. The page is refilled only after the image was added, so a
// failure leaves it as it was.
bool SetBrushImageFromFile(const char16_t* path) {
  const cImagePickerHooks& h = ImagePickerHooks();
  Morlaven::cImageBrush* brush = h.currentBrush ? h.currentBrush() : nullptr;
  PictureFile::cPictureFileFactory* factory = h.pictureFactory ? h.pictureFactory() : nullptr;
  if (!brush || !factory) return false;
  if (!AddBrushImageFromFile(path, *factory, *brush, BrushImageCurrentName())) return false;
  if (h.refillBrushImagePage) h.refillBrushImagePage();
  return true;
}

bool cCustomBrowseDialog::OnInitDialog() {
  ok.Subclass(GetDlgItem(m_handle, IDOK), 0);
  cancel.Subclass(GetDlgItem(m_handle, IDCANCEL), 0);
  const bool result = Window::cDialog::OnInitDialog();
  if (ImagePickerHooks().makeBrowsePanel) browsePanel = ImagePickerHooks().makeBrowsePanel(*this);
  if (browsePanel && browsePanel->GetHandle()) ShowWindow(browsePanel->GetHandle(), SW_SHOW);
  RecalcLayout();
  // Centred on the owner.
  if (HWND owner = GetWindow(m_handle, GW_OWNER) ? GetWindow(m_handle, GW_OWNER) : GetParent(m_handle)) {
    RECT box{}, area{};
    GetWindowRect(m_handle, &box);
    GetWindowRect(owner, &area);
    // Equal margins on both sides: an owner from 100 to 900 and a box 300 wide give a left edge of
    // (100 + 900 - 300) / 2 = 350, which leaves 250 on each side.
    SetWindowPos(m_handle, nullptr, (area.left + area.right - (box.right - box.left)) / 2,
                 (area.top + area.bottom - (box.bottom - box.top)) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  return result;
}

void cCustomBrowseDialog::RecalcLayout() {
  if (!m_handle) return;
  RECT client{};
  GetClientRect(m_handle, &client);
  RECT button{};
  if (ok.GetHandle()) GetWindowRect(ok.GetHandle(), &button);
  // Both buttons take the size of OK. Without an OK window the rectangle stays zero and so does
  // the size.
  const int bw = button.right - button.left, bh = button.bottom - button.top;
  if (browsePanel && browsePanel->GetHandle()) browsePanel->MoveTo({0, 0, client.right, client.bottom - bh - 10});
  const int y = client.bottom - bh - 5;
  // With a client width of 400 and buttons 80 wide, Cancel spans 315 to 395 and OK 230 to 310, 5
  // pixels apart.
  if (cancel.GetHandle()) cancel.MoveTo({client.right - bw - 5, y, client.right - 5, y + bh});
  if (ok.GetHandle()) ok.MoveTo({client.right - 2 * bw - 10, y, client.right - bw - 10, y + bh});
}

void cCustomBrowseDialog::OnSize(std::uint32_t type, int width, int height) {
  Window::cDialog::OnSize(type, width, height);
  RecalcLayout();
}

void cCustomBrowseDialog::OnCancel() {
  // Picks take effect at once, so cancelling has to put the remembered image back. Only a popup
  // dialog then closes; one embedded as a child stays.
  if (!restorePath.IsEmpty()) SetBrushImageFromFile(restorePath.c_str());
  if (GetWindowLongW(m_handle, GWL_STYLE) & WS_POPUP) Window::cDialog::OnCancel();
}

void cCustomBrowseDialog::OnPicked(const char16_t* path) {
  if (ownerPage)
    ownerPage->LoadTexture(path);
  else
    SetBrushImageFromFile(path);
}
