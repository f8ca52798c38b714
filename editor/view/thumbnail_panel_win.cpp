#include <windows.h>

#include "editor/doc.h"
#include "raster/gdi_win.h"
#include "toolkit/core/window_dc_win.h"
#include "editor/view/scene_view.h"
#include "editor/view/thumbnail_panel.h"
#include "resources/resource_ids.h"

void cMvThumbnailBox::SetSceneView(cMvSceneView* view) {
  m_sceneView = view;
  SetLinkedView(view);
}

bool cMvThumbnailBox::ShowsFrame() const {
  if (!m_view || !m_buffer.pixels) return false;
  // A view that shows the whole picture needs no frame, whatever margin it has.
  return !(m_shown.left <= m_placement.logicalX && m_shown.top <= m_placement.logicalY &&
           m_shown.right >= m_placement.logicalX + m_placement.logicalWidth &&
           m_shown.bottom >= m_placement.logicalY + m_placement.logicalHeight);
}

bool cMvThumbnailBox::OnPaint() {
  if (ShowsFrame()) return cThumbnailBox::OnPaint();
  GDI::cPaintDC dc(this);
  if (m_buffer.pixels) dc.DrawPicture(cPoint{0, 0}, m_buffer, cRect(0, 0, m_buffer.width, m_buffer.height));
  return true;
}

void cMvThumbnailBox::OnSize(std::uint32_t type, int width, int height) {
  cThumbnailBox::OnSize(type, width, height);
  const cRect client = ClientRect();
  if (client.Width() > 0 && client.Height() > 0 && m_sceneView && m_sceneView->GetHandle())
    if (cMvDoc* doc = m_sceneView->GetMvDocument()) SetPicture(&doc->GetScene().composite);
  if (m_handle) InvalidateRect(m_handle, nullptr, FALSE);
}

cThumbnailPanel::cThumbnailPanel() = default;
cThumbnailPanel::~cThumbnailPanel() = default;

bool cThumbnailPanel::Create(Window::WindowHandle parent) { return CreateModeless(IDD_THUMBNAIL, parent); }

bool cThumbnailPanel::OnInitDialog() {
  // The template's placeholder becomes the box before the dialog skins its statics.
  HWND placeholder = GetDlgItem(m_handle, cMvThumbnailBox::kId);
  if (placeholder) m_box.Subclass(placeholder, 0);
  cDialog::OnInitDialog();
  if (m_box.GetHandle()) {
    // Its template text is no text of any language it shows.
    if (GetWindowTextLengthW(m_box.GetHandle()) > 0) SetWindowTextW(m_box.GetHandle(), L"");
    m_box.SetFrame(m_look.reverseFrame, m_look.frameColor);
    InvalidateRect(m_box.GetHandle(), nullptr, FALSE);
    Window::cLayout::AddWindow(&m_layout, &m_box, Window::cLayout::kStretch);
  }
  RECT size{};
  GetWindowRect(m_handle, &size);
  m_layout.window = this;
  m_layout.width = size.right - size.left;
  m_layout.height = size.bottom - size.top;
  RecalcLayout();
  return true;
}

bool cThumbnailPanel::ShowsLanguageText(Window::WindowHandle child) const {
  return !m_box.GetHandle() || child != m_box.GetHandle();
}

void cThumbnailPanel::OnSize(std::uint32_t type, int width, int height) {
  RecalcLayout();
  // A picture of its own is fitted again to the new size.
  if (!m_box.GetSceneView() && m_picture) SetSharedPicture(m_picture);
}

std::int32_t cThumbnailPanel::MinimumHeight(std::int32_t) const {
  // Below this the picture is a strip that tells nothing.
  constexpr std::int32_t kLeastHeight = 48;
  return kLeastHeight;
}

const Painter::cPicture& cThumbnailPanel::GetOwnPicture() const {
  static const Painter::cPicture empty;
  return m_picture ? *m_picture : empty;
}

void cThumbnailPanel::SetPicture(const Painter::cPicture* p) {
  if (cMvSceneView* view = m_box.GetSceneView()) {
    cMvDoc* doc = view->GetMvDocument();
    m_showsOther = p != (doc ? &doc->GetScene().composite : nullptr);
    m_picture.reset();
    m_box.SetBackgroundColor(m_look.outsideColor);
    m_box.SetPicture(p);
    return;
  }
  if (p && p == m_picture.get()) return SetSharedPicture(m_picture);
  SetSharedPicture(p && !p->IsEmpty() ? std::make_shared<const Painter::cPicture>(*p) : nullptr);
}

void cThumbnailPanel::SetSharedPicture(std::shared_ptr<const Painter::cPicture> p) {
  // A linked view's document stays in the box while the browser has no file to show.
  if (cMvSceneView* view = m_box.GetSceneView()) {
    cMvDoc* doc = p ? nullptr : view->GetMvDocument();
    return SetPicture(doc ? &doc->GetScene().composite : p.get());
  }
  if (p && !p->IsEmpty()) {
    m_picture = std::move(p);
    m_box.SetPicture(m_picture.get());
  } else {
    m_picture.reset();
    m_box.SetPicture(nullptr);
  }
}
