/*
 * Answers Cancel without asking and clears both flags for the caller.
 */
#include "editor/image_close_dialog.h"

std::int32_t RunImageCloseDialog(const char16_t*, bool, bool& yesToAll, bool& noToAll, cMvCloseState*, Window::cWindow*) {
  yesToAll = false;
  noToAll = false;
  return 2;  // IDCANCEL
}
