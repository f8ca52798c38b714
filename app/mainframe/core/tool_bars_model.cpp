/*
 * Works out the zoom box's rows and captions, turns typed zooms back into factors, and computes
 * the edit bar's size and layout around its palette. The functions keep no state of their own:
 * sizes, margins and the button layout come in as arguments or callbacks. EditBarSize and
 * LayoutEditBar both choose the palette's orientation from room and extents, so a change to a gap
 * or threshold in one has to be weighed against the other.
 */
#include "app/mainframe/core/tool_bars_model.h"

#include <algorithm>
#include <cstdio>

#include "resources/resource_ids.h"

namespace ToolBarsModel {

// The table is static, so the returned pointer stays valid for the whole run. Its 16 factor rows
// and 3 text rows must add up to kZoomRows: a shorter list would compile and leave zeroed rows at
// the end.
const cZoomRow* ZoomRows() {
  static const cZoomRow rows[kZoomRows] = {
      {nullptr, ID_VIEW_ZOOM_RATE, 0.01f},   {nullptr, ID_VIEW_ZOOM_RATE, 0.05f},
      {nullptr, ID_VIEW_ZOOM_RATE, 0.1f},    {nullptr, ID_VIEW_ZOOM_RATE, 0.2f},
      {nullptr, ID_VIEW_ZOOM_RATE, 0.25f},   {nullptr, ID_VIEW_ZOOM_RATE, 1.0f / 3.0f},
      {nullptr, ID_VIEW_ZOOM_RATE, 0.5f},    {nullptr, ID_VIEW_ZOOM_RATE, 2.0f / 3.0f},
      {nullptr, ID_VIEW_ZOOM_RATE, 0.75f},   {nullptr, ID_VIEW_ZOOM_100, 1.0f},
      {nullptr, ID_VIEW_ZOOM_RATE, 1.5f},    {nullptr, ID_VIEW_ZOOM_RATE, 2.0f},
      {nullptr, ID_VIEW_ZOOM_RATE, 4.0f},    {nullptr, ID_VIEW_ZOOM_RATE, 8.0f},
      {nullptr, ID_VIEW_ZOOM_RATE, 16.0f},   {nullptr, ID_VIEW_ZOOM_RATE, 32.0f},
      {u"Fit Width", ID_VIEW_FIT_WIDTH, 0},  {u"Fit Height", ID_VIEW_FIT_HEIGHT, 0},
      {u"Fit in Window", ID_VIEW_ZOOM_FIT, 0}};
  return rows;
}

// From 1 up the percentage is cut to a whole number; below 1 it keeps one decimal in at least four
// places. So 1.5 gives "150%", 2/3 gives "66.7%" and 0.05 gives " 5.0%" with a leading blank,
// which ParseZoomText skips.
std::u16string ZoomText(float factor) {
  char buffer[48];
  const float percent = factor * 100.0f;
  if (factor >= 1.0f)
    std::snprintf(buffer, sizeof buffer, "%d%%", int(percent));
  else
    std::snprintf(buffer, sizeof buffer, "%4.1f%%", double(percent));
  std::u16string out;
  for (const char* c = buffer; *c; ++c) out += char16_t(static_cast<unsigned char>(*c));
  return out;
}

// Writes *factor only on success, so a caller keeps its old value after a false. "33.3 %" loses
// the sign and the blank, reads 33, then adds 3 x 0.1, and gives 0.333.
bool ParseZoomText(std::u16string_view text, float* factor) {
  std::size_t i = 0, end = text.size();
  while (i < end && text[i] == u' ') ++i;
  while (end > i && text[end - 1] == u' ') --end;
  // One sign only is taken, between two trims of blanks; a second '%' reaches the loop and fails
  // there.
  if (end > i && text[end - 1] == u'%') --end;
  while (end > i && text[end - 1] == u' ') --end;
  // scale is 0 while whole digits are read and afterwards the weight of the next decimal. That is
  // also how a second separator is noticed: scale is no longer 0, so it is refused.
  double value = 0.0, scale = 0.0;
  bool digits = false;
  for (; i < end; ++i) {
    const char16_t c = text[i];
    if (c >= u'0' && c <= u'9') {
      digits = true;
      if (scale == 0.0) {
        value = value * 10.0 + double(c - u'0');
      } else {
        value += double(c - u'0') * scale;
        scale /= 10.0;
      }
    } else if ((c == u'.' || c == u',') && scale == 0.0) {
      scale = 0.1;
    } else {
      return false;
    }
    // Tested after each character, so a long run of digits stops early instead of growing without
    // bound.
    if (value > 1e7) return false;
  }
  if (!digits || value <= 0.0) return false;
  *factor = float(value / 100.0);
  return true;
}

// "a|b|c" gives "c", "a|b" gives "b" and "a" stays "a". With more than two bars the part ends at
// the third one.
std::u16string ZoomRowText(std::u16string_view text) {
  const std::size_t bars = std::size_t(std::count(text.begin(), text.end(), u'|'));
  std::u16string_view part = text;
  if (bars >= 1) {
    const std::size_t first = text.find(u'|');
    if (bars >= 2) {
      const std::size_t second = text.find(u'|', first + 1);
      const std::size_t third = text.find(u'|', second + 1);
      part = text.substr(second + 1, third == std::u16string_view::npos ? std::u16string_view::npos : third - second - 1);
    } else {
      part = text.substr(first + 1);
    }
  }
  std::u16string out;
  // The limit counts kept units only; a removed '&' does not use up any of the 80.
  for (char16_t c : part)
    if (c != u'&' && out.size() < 80) out += c;
  return out;
}

bool PaletteVertical(bool verticalBar, cPoint buttons, const cPaletteExtents& p) {
  return verticalBar ? buttons.x < p.Wh() : buttons.y >= p.Hv();
}

// The palette adds to the bar's length, and across the bar the larger of the two counts. With Wh
// 120, Hv 90, Wv 30 and margins of 2, vertical buttons of 40 x 200 give 40 x 295, then 44 x 299.
cPoint EditBarSize(cPoint b, bool verticalBar, bool expanded, const cPaletteExtents& p, const cMargins& m) {
  cPoint size = b;
  if (expanded) {
    if (verticalBar) {
      if (b.x < p.Wh()) {
        size.y += p.Hv() + 5;
        size.x = std::max(b.x, p.Wv());
      } else {
        size.y += p.F.y + 7;
      }
    } else {
      if (b.y < p.Hv()) {
        size.x += p.Wh() + 5;
        size.y = std::max(b.y, p.F.y + 2);
      } else {
        size.x += p.Wv() + 5;
      }
    }
  }
  size.x += m.left + m.right;
  size.y += m.top + m.bottom;
  return size;
}

// layoutButtons can run twice for a vertical bar, and the size from its last call is the one used.
// It must cope with a negative height limit, which arises when the palette needs more than the bar
// has.
cEditBarLayout LayoutEditBar(const cRect& client, bool verticalBar, bool expanded, bool hasPalette, std::int32_t gripper,
                             std::int32_t fontHeight, const cPaletteExtents& p, const cMargins& m,
                             const std::function<cPoint(cPoint limit)>& layoutButtons) {
  cEditBarLayout out;
  cPoint origin{client.left, client.top};
  if (verticalBar) origin.y += gripper;
  else origin.x += gripper;
  // A collapsed bar gives up the caption's room on both axes, whichever way it lies.
  if (!expanded) {
    origin.x += fontHeight + 2;
    origin.y += fontHeight + 2;
  }
  origin.x += m.left;
  origin.y += m.top;
  const std::int32_t right = client.right - m.right, bottom = client.bottom - m.bottom;
  const std::int32_t width = std::max(0, right - origin.x), height = std::max(0, bottom - origin.y);
  out.paletteShown = expanded && hasPalette;
  const bool reserve = out.paletteShown;
  if (verticalBar) {
    // The palette's room below the buttons decides its orientation from the buttons'
    // width, as the size does.
    cPoint probe = layoutButtons(cPoint{width, reserve ? height - (p.Hv() + 2) : height});
    out.paletteVertical = probe.x < p.Wh();
    // A palette lying flat needs less height, so the buttons are laid out again with the room
    // gained. The orientation is not tested again after this.
    if (reserve && !out.paletteVertical) probe = layoutButtons(cPoint{width, height - (p.F.y + 2)});
    // The buttons are centred on the content but never start before origin.x; their width is
    // capped to it, their height is not.
    const std::int32_t c = origin.x + width / 2;
    out.tools = cRect(std::max(origin.x, c - probe.x / 2), origin.y, 0, 0);
    out.tools.right = out.tools.left + std::min(width, probe.x);
    out.tools.bottom = out.tools.top + probe.y;
    const std::int32_t paletteWidth = out.paletteVertical ? p.Wv() : p.Wh();
    out.palette = cPoint{c - paletteWidth / 2, origin.y + probe.y + 5};
  } else {
    const std::int32_t H = client.bottom - client.top;
    // With Hv 90 a client height of 92 stands the palette upright and 91 lays it flat. This comes
    // before the button layout because it decides the width held back for the palette.
    out.paletteVertical = H >= p.Hv() + 2;
    const std::int32_t room = reserve ? (out.paletteVertical ? p.Wv() : p.Wh()) : 0;
    const cPoint laid = layoutButtons(cPoint{(client.right - client.left) - room, height});
    const std::int32_t mid = origin.y + height / 2;
    out.tools = cRect(origin.x, std::max(origin.y, mid - laid.y / 2), 0, 0);
    out.tools.right = out.tools.left + laid.x;
    out.tools.bottom = out.tools.top + std::min(height, laid.y);
    const std::int32_t paletteHeight = out.paletteVertical ? p.Hv() + 2 : p.F.y + 2;
    out.palette = cPoint{origin.x + laid.x + 5, mid - paletteHeight / 2};
  }
  // Lengths add up along the bar and the larger one counts across it. A collapsed bar keeps the
  // extent {0, 0}.
  if (expanded) {
    const cPoint pal = !reserve ? cPoint{0, 0}
                       : out.paletteVertical ? cPoint{p.Wv(), p.Hv()} : cPoint{p.Wh(), p.F.y + 2};
    const cPoint t{out.tools.right - out.tools.left, out.tools.bottom - out.tools.top};
    out.extent = verticalBar ? cPoint{std::max(pal.x, t.x), pal.y + t.y} : cPoint{pal.x + t.x, std::max(pal.y, t.y)};
  }
  return out;
}

// A user count outside 1 to kMostEditColumns is clamped first. The most columns are returned
// without asking barSize: for a height of 220 and bars 400 and 210 high at one and two columns,
// the answer is 2.
std::int32_t EditBarColumnsFor(std::int32_t height, std::int32_t userCount,
                               const std::function<cPoint(std::int32_t columns)>& barSize) {
  const std::int32_t first = std::clamp(userCount, 1, kMostEditColumns);
  for (std::int32_t columns = first; columns < kMostEditColumns; ++columns)
    if (barSize(columns).y <= height) return columns;
  return kMostEditColumns;
}

}  // namespace ToolBarsModel
