/*
 * Turns clicks in the decoration dialog into writes on the active document's selection. The
 * document is asked for anew through a callback at each action, so the dialog keeps no pointer to
 * it, and the tree is repainted when the write reports a selection. In the other direction the
 * controls are loaded from one object. The mouse handlers let the dialog be dragged by its client
 * area.
 */
#include "panels/layers/layer_decoration_dialog_win.h"

#include <windows.h>

#include "document/object.h"
#include "editor/doc.h"
#include "foundation/application.h"
#include "resources/resource_ids.h"

cLayerBackgroundColorDialog::cLayerBackgroundColorDialog() = default;
cLayerBackgroundColorDialog::~cLayerBackgroundColorDialog() = default;

bool cLayerBackgroundColorDialog::OnInitDialog() {
  m_hueBar.Subclass(GetDlgItem(m_handle, IDC_COLOR_BAR), 0);
  m_hueBar.orientation = 0;
  InvalidateRect(m_hueBar.GetHandle(), nullptr, FALSE);
  // The loop relies on IDC_C1 to IDC_C8 being consecutive, in the order of kSwatchColors;
  // PickSwatch derives its index the same way.
  for (int i = 0; i < 8; ++i) {
    m_swatches[i].Subclass(GetDlgItem(m_handle, IDC_C1 + i), 0);
    m_swatches[i].SetColor(LayerDecoration::kSwatchColors[i]);
  }
  m_bold.Subclass(GetDlgItem(m_handle, IDC_FONT_STYLE_BOLD), 0);
  m_italic.Subclass(GetDlgItem(m_handle, IDC_FONT_STYLE_ITALIC), 0);
  cDialog::OnInitDialog();
  // If the strip can't be loaded or holds fewer than two pictures, the buttons still work but are
  // given no picture.
  if (Application::g_app && Application::g_app->LoadBitmapStrip(m_pictures, 102, 4) && m_pictures.Size() >= 2) {
    m_bold.SetPicture(m_pictures[0]);
    m_italic.SetPicture(m_pictures[1]);
  }
  return true;
}

void cLayerBackgroundColorDialog::UpdateFromObject(Morlaven::cMvObject* object) {
  if (!object || !m_handle) return;
  // An object without a label (-1) leaves the hue bar at the hue it last showed.
  if (object->tagHue >= 0) {
    m_hueBar.SetHue(object->tagHue);
    InvalidateRect(m_hueBar.GetHandle(), nullptr, FALSE);
  }
  m_bold.SetCheck(object->boldName ? 1 : 0);
  m_italic.SetCheck(object->italicName ? 1 : 0);
  InvalidateRect(m_bold.GetHandle(), nullptr, FALSE);
  InvalidateRect(m_italic.GetHandle(), nullptr, FALSE);
}

void cLayerBackgroundColorDialog::UpdateFromSelection() {
  cMvDoc* doc = activeDocument ? activeDocument() : nullptr;
  // The first selected object stands for the whole selection, even when the others differ.
  if (doc && !doc->GetSelection().empty()) UpdateFromObject(doc->GetSelection().front());
}

void cLayerBackgroundColorDialog::Changed() {
  if (repaintTree) repaintTree();
}

void cLayerBackgroundColorDialog::SetLabelHue(std::int16_t hue) {
  if (LayerDecoration::SetLabelHue(activeDocument ? activeDocument() : nullptr, hue)) Changed();
}
void cLayerBackgroundColorDialog::SetBold(bool on) {
  if (LayerDecoration::SetBold(activeDocument ? activeDocument() : nullptr, on)) Changed();
}
void cLayerBackgroundColorDialog::SetItalic(bool on) {
  if (LayerDecoration::SetItalic(activeDocument ? activeDocument() : nullptr, on)) Changed();
}
void cLayerBackgroundColorDialog::ResetDecoration() {
  if (LayerDecoration::Reset(activeDocument ? activeDocument() : nullptr)) Changed();
  // The controls are read back from the object, so the bold and italic buttons drop their checks
  // after a reset.
  UpdateFromSelection();
}
void cLayerBackgroundColorDialog::PickSwatch(std::int32_t swatchId) {
  if (swatchId < IDC_C1 || swatchId > IDC_C8) return;
  SetLabelHue(LayerDecoration::SwatchHue(swatchId - IDC_C1));
}

bool cLayerBackgroundColorDialog::OnCommand(std::uint32_t id, std::uint32_t code, cWindow* sender) {
  // Code 0 is a button click; other notifications go to the base class.
  if (code != 0) return cDialog::OnCommand(id, code, sender);
  switch (id) {
    case IDC_FONT_STYLE_BOLD:
      SetBold(m_bold.GetCheck() != 0);
      return true;
    case IDC_FONT_STYLE_ITALIC:
      SetItalic(m_italic.GetCheck() != 0);
      return true;
    case IDC_COLOR_BAR:
      SetLabelHue(std::int16_t(m_hueBar.GetHue()));
      return true;
    case IDC_DEFAULT:
      ResetDecoration();
      return true;
    default:
      if (id >= IDC_C1 && id <= IDC_C8) {
        PickSwatch(std::int32_t(id));
        return true;
      }
      return cDialog::OnCommand(id, code, sender);
  }
}

void cLayerBackgroundColorDialog::OnLButtonDown(std::uint32_t keys, tagPOINT* point) {
  if (!point) return;
  m_dragging = true;
  m_press = *point;
  ::SetCapture(m_handle);
}

void cLayerBackgroundColorDialog::OnMouseMove(std::uint32_t keys, tagPOINT* point) {
  if (!m_dragging || !point || GetCapture() != m_handle) return;
  // Example: pressed at client (10, 20), with the client area 8 right of and 31 below the window's
  // corner. With the pointer at screen (500, 300) the window goes to 500 - 10 - 8 = 482 and 300 -
  // 20 - 31 = 249.
  POINT screen = *point;
  ClientToScreen(m_handle, &screen);
  RECT window{}, client{};
  GetWindowRect(m_handle, &window);
  POINT origin{0, 0};
  ClientToScreen(m_handle, &origin);
  // The pressed client point stays under the pointer.
  const int x = screen.x - m_press.x - (origin.x - window.left);
  const int y = screen.y - m_press.y - (origin.y - window.top);
  SetWindowPos(m_handle, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  (void)client;
}

void cLayerBackgroundColorDialog::OnLButtonUp(std::uint32_t, tagPOINT*) {
  if (!m_dragging) return;
  m_dragging = false;
  if (GetCapture() == m_handle) ReleaseCapture();
}
