/*
 * Answers OLE drag calls for a window that takes files. The verdict formed on entry is kept for
 * the moves that follow, and the drop reads the names afresh.
 */
#include "editor/view/any_file_drop_target_win.h"

#include "foundation/wide_string.h"
#include "toolkit/core/window.h"
#include "toolkit/frames/toolkit_utilities.h"

HRESULT cAnyFileDropTarget::DragEnter(IDataObject* data, DWORD, POINTL, DWORD* effect) {
  Container::cWideString name;
  m_accepted = Window::GetDroppedFileName(data, name);
  if (effect) *effect = m_accepted ? DROPEFFECT_COPY : DROPEFFECT_NONE;
  return S_OK;
}

HRESULT cAnyFileDropTarget::DragOver(DWORD, POINTL, DWORD* effect) {
  // OLE passes no data object here, so the stored verdict is repeated.
  if (effect) *effect = m_accepted ? DROPEFFECT_COPY : DROPEFFECT_NONE;
  return S_OK;
}

HRESULT cAnyFileDropTarget::DragLeave() {
  m_accepted = false;
  return S_OK;
}

HRESULT cAnyFileDropTarget::Drop(IDataObject* data, DWORD, POINTL point, DWORD* effect) {
  Container::cStringList names;
  const bool any = Window::GetDroppedFileNames(data, names) > 0;
  if (effect) *effect = any ? DROPEFFECT_COPY : DROPEFFECT_NONE;
  m_accepted = false;
  if (any && m_owner) {
    POINT screen = {point.x, point.y};
    // Both pointers refer to locals, valid only during this call.
    m_owner->OnFilesDropped(&names, &screen);
  }
  return S_OK;
}
