#pragma once
// The main window's four accelerator arrays, in the order translation searches them:
// the main array the frame translates first, the frame-base array of the MDI frame,
// the editing array of editing views and the extra array of the other views.
#include <cstddef>
#include <cstdint>

#include "toolkit/core/accelerator_table.h"

namespace MainFrameKeys {

struct cAccelArray {
  const cAccelEntry* entries;
  std::size_t count;
};

cAccelArray MainArray();       // 11 entries
cAccelArray FrameBaseArray();  // 25 entries
cAccelArray EditingArray();    // 71 entries
cAccelArray ExtraArray();      // 10 entries

// The command the system's translation finds for a key with the modifier flags
// (kAccelShift, kAccelControl, kAccelAlt): the first entry with that key and exactly
// those modifiers; 0 when none.
std::uint16_t FindCommand(cAccelArray array, std::uint8_t modifiers, std::uint16_t key);

// The shortcut table of menus and tips: the main array, the frame-base array, then
// the editing array.
void FillShortcutTable(cAcceleratorTable& table);
// The keys the frame translates wherever the focus is (the main and frame-base arrays):
// the shortcut texts of a child without scene views, such as the browse window, whose
// file list takes F5 and the other editing keys itself.
void FillFrameShortcutTable(cAcceleratorTable& table);

}  // namespace MainFrameKeys
