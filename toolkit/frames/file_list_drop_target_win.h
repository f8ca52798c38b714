#pragma once
// An OLE drop target for file lists: a drag is taken when its data object holds a
// file name that the accept test takes (any name without one), and the drop hands
// every name to the owner window's files-dropped handler with the point in screen
// or in the owner's client coordinates, as the owner asks.
#include <windows.h>

#include <ole2.h>

#include "toolkit/core/drag_drop_win.h"

namespace Window {

class cWindow;

class cFileListDropTarget : public cDropTarget {
 public:
  enum class PointIn { Screen, Client };
  // Answers whether the drag's first file name is one the owner takes.
  using tAcceptTest = bool (*)(const char16_t* firstName);

  // The owner outlives the registration; the target holds no reference to it.
  cFileListDropTarget(cWindow* owner, tAcceptTest accept, PointIn pointIn)
      : m_owner(owner), m_accept(accept), m_pointIn(pointIn) {}

  HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;
  HRESULT STDMETHODCALLTYPE DragOver(DWORD keyState, POINTL point, DWORD* effect) override;
  HRESULT STDMETHODCALLTYPE DragLeave() override;
  HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;

 private:
  cWindow* m_owner;
  tAcceptTest m_accept;
  PointIn m_pointIn;
  bool m_accepted = false;
};

}  // namespace Window
