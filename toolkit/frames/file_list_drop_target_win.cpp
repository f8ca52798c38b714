/*
 * Settles on entry whether a drag is taken, repeats that stored answer while it moves, and reads
 * the list afresh at the drop.
 */
#include "toolkit/frames/file_list_drop_target_win.h"

#include "foundation/wide_string.h"
#include "toolkit/core/window.h"
#include "toolkit/frames/toolkit_utilities.h"

namespace Window {

HRESULT cFileListDropTarget::DragEnter(IDataObject* data, DWORD, POINTL, DWORD* effect) {
  // Through the checked reader: the block comes from another process and may be malformed.
  Container::cWideString first;
  m_accepted = GetDroppedFileName(data, first) && (!m_accept || m_accept(first.c_str()));
  if (effect) *effect = m_accepted ? DROPEFFECT_COPY : DROPEFFECT_NONE;
  return S_OK;
}

HRESULT cFileListDropTarget::DragOver(DWORD, POINTL, DWORD* effect) {
  if (effect) *effect = m_accepted ? DROPEFFECT_COPY : DROPEFFECT_NONE;
  return S_OK;
}

HRESULT cFileListDropTarget::DragLeave() {
  m_accepted = false;
  return S_OK;
}

HRESULT cFileListDropTarget::Drop(IDataObject* data, DWORD, POINTL point, DWORD* effect) {
  Container::cStringList names;
  // The accept test is not run again, so the handler may get later names that it never saw.
  const bool any = GetDroppedFileNames(data, names) > 0;
  if (effect) *effect = any ? DROPEFFECT_COPY : DROPEFFECT_NONE;
  m_accepted = false;
  if (any && m_owner) {
    POINT at = {point.x, point.y};
    // OLE passes screen coordinates; they stay so when the owner has no window handle yet.
    if (m_pointIn == PointIn::Client && m_owner->GetHandle()) ScreenToClient(m_owner->GetHandle(), &at);
    // Both arguments are locals, so the handler must copy whatever it keeps.
    m_owner->OnFilesDropped(&names, &at);
  }
  return S_OK;
}

}  // namespace Window
