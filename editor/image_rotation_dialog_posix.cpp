#include "editor/image_rotation_dialog.h"

// No dialogs natively: the question counts as cancelled.
bool RunImageRotationDialog(float&, bool&, Window::cWindow*) { return false; }
