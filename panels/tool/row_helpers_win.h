#pragma once
// The tool pages' property rows use the toolkit's row steps.
#include "toolkit/frames/row_controls_win.h"

namespace ToolRows {
using Window::RowControls::DestroyControl;
using Window::RowControls::Place;
using Window::RowControls::RowRectOf;
using Window::RowControls::ShowControl;
}  // namespace ToolRows
