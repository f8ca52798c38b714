#pragma once
// Whether a number box's change is final: the pages record an undo step only for a
// final change, so a slider drag or a held spin arrow makes one step, not one per value.
namespace Window {

class cNumberEditBox;
class cSpinButton;

// The spin button whose held arrow is stepping by its repeat timer right now (the
// press's own step is not a repeat); null otherwise.
const cSpinButton* RepeatingSpinButton();

// False while the box's slider (or its linked slider) is dragged and while its spin
// button's held arrow repeats; true otherwise.
bool IsFinalNumberChange(cNumberEditBox& box);

}  // namespace Window
