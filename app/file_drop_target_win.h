#pragma once
// The main window's OLE drop target for file lists: a drag is taken when its first
// file has an extension the program opens (the native one or a picture's), and the
// drop hands every file name to the owner window's files-dropped handler.
#include <windows.h>

#include <ole2.h>

#include "toolkit/core/drag_drop_win.h"

namespace Window {
class cWindow;
}

class cMvFileDropTarget : public Window::cDropTarget {
 public:
  // The owner outlives the registration; the target holds no reference to it.
  explicit cMvFileDropTarget(Window::cWindow* owner) : m_owner(owner) {}

  HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;
  HRESULT STDMETHODCALLTYPE DragOver(DWORD keyState, POINTL point, DWORD* effect) override;
  HRESULT STDMETHODCALLTYPE DragLeave() override;
  HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;

 private:
  Window::cWindow* m_owner;
  bool m_accepted = false;
};
