#pragma once
// The OLE drop target of a preset set dialog: every drag is shown the copy cursor, and
// the file names of a drop (a checked CF_HDROP block) go to the dialog. A drop of
// anything else, or of a damaged block, reaches nobody and still reports success.
#include <windows.h>

#include "foundation/rect.h"
#include "foundation/wide_string.h"
#include "toolkit/core/drag_drop_win.h"

// What the drop target hands its dropped files to; the set dialogs implement it.
class cPresetFilesDropOwner {
 public:
  // The names in drop order and the drop point in screen coordinates; never empty.
  virtual void OnFilesDropped(const Container::cStringList& files, cPoint point) = 0;

 protected:
  ~cPresetFilesDropOwner() = default;
};

class cPresetFileDropTarget : public Window::cDropTarget {
 public:
  // The window the target is registered on (the dialog's) and the owner (not owned).
  cPresetFileDropTarget(HWND window, cPresetFilesDropOwner* owner) : m_window(window), m_owner(owner) {}

  // Accepts from now on: copy.
  HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;
  // Copy once a drag entered, none before.
  HRESULT STDMETHODCALLTYPE DragOver(DWORD keyState, POINTL point, DWORD* effect) override;
  // The dropped names to the owner when there are any; S_OK always, the effect untouched.
  HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;

  HWND GetWindow() const { return m_window; }
  bool IsAccepting() const { return m_accepting; }

 private:
  HWND m_window = nullptr;
  cPresetFilesDropOwner* m_owner = nullptr;
  bool m_accepting = false;
};
