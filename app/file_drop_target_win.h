#pragma once
// The main window's OLE drop target for file lists: a drag is taken when its first
// file has an extension the program opens (the native one or a picture's), and the
// drop hands every file name and the client point to the owner window's
// files-dropped handler.
#include "toolkit/frames/file_list_drop_target_win.h"

class cMvFileDropTarget : public Window::cFileListDropTarget {
 public:
  explicit cMvFileDropTarget(Window::cWindow* owner);
};
