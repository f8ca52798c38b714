#pragma once
// The tool bars' arithmetic that needs no window: the zoom box's rows and texts and
// the edit tool bar's size and layout around its palette panel.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "foundation/rect.h"

namespace ToolBarsModel {

// One row of the zoom box: a command, its factor (0: a text row) and the fallback
// text of a text row.
struct cZoomRow {
  const char16_t* fallback;
  std::uint32_t command;
  float factor;
};
constexpr std::size_t kZoomRows = 19;
const cZoomRow* ZoomRows();

// "%d%%" of int(factor x 100) from 1 up, else "%4.1f%%" of factor x 100.
std::u16string ZoomText(float factor);
// A text row's caption from the command's UI text: the third '|' part with two '|',
// the second with one, else the whole; '&' removed, at most 80 units.
std::u16string ZoomRowText(std::u16string_view uiText);
// A zoom typed into the box: a percentage ("310", "310%", "33.3 %", blanks around), as
// a factor (3.1); false for anything else or a value not above 0.
bool ParseZoomText(std::u16string_view text, float* factor);

// The palette panel's control sizes: foreground F, background B, default colours D,
// swap S, quick mask Q.
struct cPaletteExtents {
  cPoint F, B, D, S, Q;
  // Vertical palette height and horizontal palette width.
  std::int32_t Hv() const { return F.y + B.y + 2 + (D.y > S.y ? D.y : S.y) + Q.y + 6; }
  // Vertical palette width: its widest row, so the default and swap pictures side by
  // side and the quick-mask button are never cut at its edge.
  std::int32_t Wv() const {
    std::int32_t w = F.x;
    for (std::int32_t row : {B.x, D.x + 2 + S.x, Q.x}) w = row > w ? row : w;
    return w;
  }
  std::int32_t Wh() const { return F.x + B.x + D.x + S.x + Q.x + 12; }
};
struct cMargins {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// Whether the palette lies vertically for the bar's orientation and the buttons' size
// (a vertical bar whose buttons are at least Wh wide takes it horizontally below them;
// a horizontal bar at least Hv + 2 high takes it vertically beside them).
bool PaletteVertical(bool verticalBar, cPoint buttons, const cPaletteExtents& p);

// The bar's size for buttons of the size; a collapsed bar reserves no palette room.
cPoint EditBarSize(cPoint buttons, bool verticalBar, bool expanded, const cPaletteExtents& p, const cMargins& m);

// The edit tool bar's layout in its client rectangle. layoutButtons lays the buttons
// out within a limit and answers their size with the tool window's padding.
struct cEditBarLayout {
  cRect tools;              // the tool window
  cPoint palette{0, 0};     // the palette panel's top-left corner
  bool paletteVertical = true;
  bool paletteShown = true;
  cPoint extent{0, 0};      // the docked extent
};
// Without a palette (hasPalette false) the buttons take the whole content.
cEditBarLayout LayoutEditBar(const cRect& client, bool verticalBar, bool expanded, bool hasPalette, std::int32_t gripper,
                             std::int32_t fontHeight, const cPaletteExtents& p, const cMargins& m,
                             const std::function<cPoint(cPoint limit)>& layoutButtons);

// A vertical bar short of height lays its buttons in more columns, so that the palette
// below them stays whole: the fewest columns from the user's count up to
// kMostEditColumns whose bar (barSize answers its size) is at most the height high; the
// most when none is.
constexpr std::int32_t kMostEditColumns = 4;
std::int32_t EditBarColumnsFor(std::int32_t height, std::int32_t userCount,
                               const std::function<cPoint(std::int32_t columns)>& barSize);

// The row toggle: 1 <-> 2, anything else 1.
constexpr std::int32_t ToggledRowCount(std::int32_t rows) { return rows == 1 ? 2 : 1; }

}  // namespace ToolBarsModel
