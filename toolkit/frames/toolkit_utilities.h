#pragma once
// Small free functions of the toolkit: a wait-cursor scope, walks over a window tree
// (repaint, re-read texts, relayout), the dropped file names of an OLE data object and
// the desktop wallpaper. They hold no state and run on the user-interface thread.
#include <cstdint>

#include "toolkit/core/window.h"

struct HICON__;
struct IDataObject;

namespace Window {

using CursorHandle = HICON__*;

// Shows the system's wait cursor for its lifetime and puts the replaced one back.
class cWaitCursor {
 public:
  cWaitCursor();
  ~cWaitCursor();
  cWaitCursor(const cWaitCursor&) = delete;
  cWaitCursor& operator=(const cWaitCursor&) = delete;

  CursorHandle cursor = nullptr;
};

// Sets the held cursor.
void SetCursorHandle(const cWaitCursor& holder);

// The window, then every child depth first, invalidated with erase and frame.
void RedrawWindowTree(WindowHandle window);
// Slot 3 (update texts) of every toolkit object in the tree, depth first in z order;
// windows without an object are walked through. Hidden dialogs take theirs when shown
// (UpdateTreeTexts, toolkit/core/window.h).
void RefreshWindowTexts(WindowHandle window);
// The same walk with slot 4 (recalculate layout).
void RecalcWindowLayout(WindowHandle window);

// The CF_HDROP names of a data object appended to the list: the list's count, or 0
// when the object has no CF_HDROP, it cannot be read, or the block is malformed (too
// short for its header, an offset outside it, a list without its end inside it); the
// list is then left as it was.
int GetDroppedFileNames(IDataObject* object, Container::cStringList& names);
// The first dropped name; false when there is none or it cannot be read.
bool GetDroppedFileName(IDataObject* object, Container::cWideString& name);

// Sets the desktop picture with a WPSTYLE_* value through the shell's active desktop;
// when any of its calls fails (its object is a stub on some systems), through the
// system parameter with the matching WallpaperStyle. True when either road set it;
// false for a null path or when both failed.
bool SetDesktopWallpaper(const char16_t* path, std::int32_t style);

}  // namespace Window
