#include "editor/image_commands.h"

// No dialogs natively: both questions count as cancelled.
bool RunImageResizeDialog(cMvImageSizeRequest&, Window::cWindow*) { return false; }
bool RunCanvasSizeDialog(cMvCanvasSizeRequest&, Window::cWindow*) { return false; }
