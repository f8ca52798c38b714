#pragma once
// Where the filter list panel's two panes and the attribute panel's parts go,
// kept apart from the windows so the arithmetic can be checked anywhere.
#include <cstdint>

#include "foundation/rect.h"

// The list keeps room for the group box and a few rows; the attribute pane for
// the tool bar, the OK and Cancel row and the top of a filter's page.
inline constexpr std::int32_t kFilterListMinHeight = 120;
inline constexpr std::int32_t kFilterAttrMinHeight = 240;

// The stored split point moved so that both panes of a panel of the given
// height keep their minimum; a panel too low for both shares what it has in the
// minimums' ratio.
cPoint ClampFilterSplit(cPoint split, std::int64_t height,
                        std::int32_t thickness);

struct cFilterAttrLayout {
  cRect host;
  cRect tools;
  cPoint ok;
  cPoint cancel;
};

// OK and Cancel sit at the right of the tool bar's row; when the row is too
// narrow for both, they move to a row of their own just above the tool bar.
cFilterAttrLayout LayOutFilterAttrPanel(cPoint client, cPoint tools, cPoint ok,
                                        cPoint cancel);
