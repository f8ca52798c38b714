#include "presets/set_dialog_core.h"

// Without windows there is nobody to ask: every question answers Cancel until a test
// fills it.
cPresetPrompts& PresetPrompts() {
  static cPresetPrompts prompts;
  return prompts;
}
