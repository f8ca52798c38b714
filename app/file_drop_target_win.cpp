/*
 * Sets up the shared file-list drop target with an extension test and client coordinates.
 */
#include "app/file_drop_target_win.h"

#include "editor/doc.h"

cMvFileDropTarget::cMvFileDropTarget(Window::cWindow* owner)
    : cFileListDropTarget(owner, [](const char16_t* first) { return IsSupportedFileExtension(first); },
                          PointIn::Client) {}
