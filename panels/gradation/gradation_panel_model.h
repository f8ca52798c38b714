#pragma once
// The gradation panel's edits of a gradation that need no window: reversing the
// stops with the selection following its stop, and moving the selected stop to a
// typed position.
#include <cstddef>
#include <cstdint>

#include "panels/gradation/gradation_edit_model.h"

namespace GradationPanelModel {

// Every position p becomes 255 - p; both lists are sorted again stably (stops of one
// position keep their order); the editor's two selected indices follow their stops.
void Reverse(Painter::cGradation& gradation, GradationEdit::cEditor& editor);

// Moves the editor's selected stop to the position; the selection follows it. False
// when no valid stop is selected.
bool MoveSelectedStop(GradationEdit::cEditor& editor, std::uint8_t position);

}  // namespace GradationPanelModel
