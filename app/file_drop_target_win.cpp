#include "app/file_drop_target_win.h"

#include <shellapi.h>

#include "editor/doc.h"
#include "foundation/wide_string.h"
#include "toolkit/core/window.h"
#include "toolkit/core/window_toolkit_win.h"

namespace {

// The file names of the data object's CF_HDROP block; false without any.
bool ReadFileNames(IDataObject* data, Container::cStringList& names) {
  if (!data) return false;
  FORMATETC format = {CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  STGMEDIUM medium = {};
  if (FAILED(data->GetData(&format, &medium))) return false;
  bool any = false;
  if (medium.tymed == TYMED_HGLOBAL && medium.hGlobal) {
    if (auto drop = static_cast<HDROP>(GlobalLock(medium.hGlobal))) {
      any = Window::GetDropFileNames(drop, names);
      GlobalUnlock(medium.hGlobal);
    }
  }
  ReleaseStgMedium(&medium);
  return any;
}

}  // namespace

HRESULT cMvFileDropTarget::DragEnter(IDataObject* data, DWORD, POINTL, DWORD* effect) {
  Container::cStringList names;
  m_accepted = ReadFileNames(data, names) && IsSupportedFileExtension(names[0].c_str());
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
  const bool any = ReadFileNames(data, names);
  if (effect) *effect = any ? DROPEFFECT_COPY : DROPEFFECT_NONE;
  m_accepted = false;
  if (any && m_owner) {
    POINT client = {point.x, point.y};
    if (m_owner->GetHandle()) ScreenToClient(m_owner->GetHandle(), &client);
    m_owner->OnFilesDropped(&names, &client);
  }
  return S_OK;
}
