#pragma once
// The scene view's OLE drop target: a drag is taken when its data object holds at
// least one file name, whatever its kind (the view makes pictures, documents and
// text of them); the drop hands every name and the screen point to the owner
// window's files-dropped handler.
#include <windows.h>

#include <ole2.h>

#include "toolkit/core/drag_drop_win.h"

namespace Window {
class cWindow;
}

class cAnyFileDropTarget : public Window::cDropTarget {
 public:
  // The owner outlives the registration; the target holds no reference to it.
  explicit cAnyFileDropTarget(Window::cWindow* owner) : m_owner(owner) {}

  HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;
  HRESULT STDMETHODCALLTYPE DragOver(DWORD keyState, POINTL point, DWORD* effect) override;
  HRESULT STDMETHODCALLTYPE DragLeave() override;
  HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;

 private:
  Window::cWindow* m_owner;
  bool m_accepted = false;
};
