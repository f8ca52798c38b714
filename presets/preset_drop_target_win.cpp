#include "presets/preset_drop_target_win.h"

#include "toolkit/frames/toolkit_utilities.h"

HRESULT STDMETHODCALLTYPE cPresetFileDropTarget::DragEnter(IDataObject*, DWORD, POINTL, DWORD* effect) {
  m_accepting = true;
  if (effect) *effect = DROPEFFECT_COPY;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE cPresetFileDropTarget::DragOver(DWORD, POINTL, DWORD* effect) {
  if (effect) *effect = m_accepting ? DROPEFFECT_COPY : DROPEFFECT_NONE;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE cPresetFileDropTarget::Drop(IDataObject* data, DWORD, POINTL point, DWORD*) {
  // Another program's block is read only when it passes the check of the drop reader.
  Container::cStringList names;
  if (Window::GetDroppedFileNames(data, names) > 0 && m_owner) m_owner->OnFilesDropped(names, cPoint{point.x, point.y});
  return S_OK;
}
