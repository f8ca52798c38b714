#include "app/file_drop_target_win.h"

#include "editor/doc.h"
#include "foundation/wide_string.h"
#include "toolkit/core/window.h"
#include "toolkit/frames/toolkit_utilities.h"

HRESULT cMvFileDropTarget::DragEnter(IDataObject* data, DWORD, POINTL, DWORD* effect) {
  // Through the checked reader: the block comes from another process and may be malformed.
  Container::cWideString first;
  m_accepted = Window::GetDroppedFileName(data, first) && IsSupportedFileExtension(first.c_str());
  if (effect) *effect = m_accepted ? DROPEFFECT_COPY : DROPEFFECT_NONE;
  return S_OK;
}

HRESULT cMvFileDropTarget::DragOver(DWORD, POINTL, DWORD* effect) {
  if (effect) *effect = m_accepted ? DROPEFFECT_COPY : DROPEFFECT_NONE;
  return S_OK;
}

HRESULT cMvFileDropTarget::DragLeave() {
  m_accepted = false;
  return S_OK;
}

HRESULT cMvFileDropTarget::Drop(IDataObject* data, DWORD, POINTL point, DWORD* effect) {
  Container::cStringList names;
  const bool any = Window::GetDroppedFileNames(data, names) > 0;
  if (effect) *effect = any ? DROPEFFECT_COPY : DROPEFFECT_NONE;
  m_accepted = false;
  if (any && m_owner) {
    POINT client = {point.x, point.y};
    if (m_owner->GetHandle()) ScreenToClient(m_owner->GetHandle(), &client);
    m_owner->OnFilesDropped(&names, &client);
  }
  return S_OK;
}
