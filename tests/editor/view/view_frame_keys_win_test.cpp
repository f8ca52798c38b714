// The viewer's key table, row by row as the viewer's keys are listed: every listed key
// gives its command, and no key beyond the list is taken from the pictures' own keys.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>

#include "editor/view/view_frame.h"
#include "resources/resource_ids.h"
#include "toolkit/core/accelerator_table.h"

namespace {

// Short names for the flag bits, so that a row reads like its key combination. V stands in every
// listed row because the keys are virtual key codes, where letters and digits equal their
// character codes.
constexpr std::uint8_t V = kAccelVirtKey, C = kAccelControl, S = kAccelShift, A = kAccelAlt;

// Compares the two tables in both directions: the first loop finds listed rows that are missing or
// doubled, the second finds rows nobody listed. The order of the rows is not checked.
TEST(ViewFrameKeys, TheTableHoldsExactlyTheListedRows) {
  // A row matches only with all three fields equal, flags included: '0' with control gives
  // ID_VIEW_ZOOM_100, while '0' with control and shift gives ID_VIEW_ZOOM_FIT. A new viewer key
  // needs its row here too.
  const std::set<std::tuple<int, int, int>> listed = {
      {V, VK_ESCAPE, ID_SLIDESHOW_EXIT},
      {V, VK_RETURN, ID_SLIDESHOW_EDIT},
      {V | C, 'Y', ID_EDIT_REDO},
      {V | A, VK_BACK, ID_EDIT_UNDO},
      {V | C, 'Z', ID_EDIT_UNDO},
      {V, VK_DELETE, ID_FILE_DELETE},
      {V, VK_RIGHT, ID_FILE_NEXT},
      {V, VK_NEXT, ID_FILE_NEXT},
      {V, VK_SPACE, ID_FILE_NEXT},
      {V, VK_LEFT, ID_FILE_PREV},
      {V, VK_PRIOR, ID_FILE_PREV},
      {V, VK_BACK, ID_FILE_PREV},
      {V, VK_HOME, ID_FILE_FIRST},
      {V, VK_END, ID_FILE_LAST},
      {V | C, 'P', ID_FILE_PRINT},
      {V | C, 'S', ID_SLIDESHOW_SAVE},
      {V, VK_F3, ID_VIEW_TOOL_ATTR},
      {V, VK_F5, ID_SLIDESHOW_PLAY},
      {V, 0xBF, ID_VIEW_ZOOM_FIT},
      {V | C | S, '0', ID_VIEW_ZOOM_FIT},
      {V, '0', ID_VIEW_ZOOM_100},
      {V | C, '0', ID_VIEW_ZOOM_100},
      {V | C, VK_ADD, ID_VIEW_ZOOM_IN},
      {V | C, 0xBB, ID_VIEW_ZOOM_IN},
      {V | C, 0xBD, ID_VIEW_ZOOM_OUT},
      {V | C, VK_SUBTRACT, ID_VIEW_ZOOM_OUT},
      {V, 'W', ID_VIEW_FIT_WIDTH},
      {V, 'H', ID_VIEW_FIT_HEIGHT},
      {V | C, VK_LEFT, ID_IMAGE_ROTATE_LEFT_90},
      {V | C, VK_RIGHT, ID_IMAGE_ROTATE_RIGHT_90},
  };
  std::size_t count = 0;
  const cAccelEntry* keys = ViewFrameAccelerators(count);
  // A multiset keeps repeated rows: a row entered twice counts 2 and fails the check for exactly
  // 1, where a set would hide it.
  std::multiset<std::tuple<int, int, int>> table;
  for (std::size_t i = 0; i < count; ++i) table.insert({keys[i].flags, keys[i].key, keys[i].command});
  for (const auto& row : listed) EXPECT_EQ(table.count(row), 1u) << std::get<1>(row) << " -> " << std::get<2>(row);
  for (const auto& entry : table)
    EXPECT_EQ(listed.count(entry), 1u) << "not a viewer key: " << std::get<0>(entry) << "/" << std::get<1>(entry)
                                       << " -> " << std::get<2>(entry);
  EXPECT_EQ(count, listed.size());
}

}  // namespace
