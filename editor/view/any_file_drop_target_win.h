#pragma once
// The scene view's OLE drop target: a drag is taken when its data object holds at
// least one file name, whatever its kind (the view makes pictures, documents and
// text of them); the drop hands every name and the screen point to the owner
// window's files-dropped handler.
#include "toolkit/frames/file_list_drop_target_win.h"

class cAnyFileDropTarget : public Window::cFileListDropTarget {
 public:
  explicit cAnyFileDropTarget(Window::cWindow* owner) : cFileListDropTarget(owner, nullptr, PointIn::Screen) {}
};
