/*
 * Builds the composite option rows (a label with two buttons, four picture buttons or two number
 * boxes) as child windows of a panel. The Create paths go through OpenRow, which joins the row to
 * the panel, makes the label and returns the row's rectangle; the other controls are then made at
 * places that OptionRows computes from it. Layout works out the places again for a new rectangle,
 * so Create has to come first. Pictures arrive later, from a strip that the page loads and hands
 * to SetPictures.
 */
#include <windows.h>

#include "panels/tool/option_rows.h"

#include "foundation/application.h"
#include "panels/tool/option_rows_model.h"
#include "panels/tool/row_helpers_win.h"
#include "resources/resource_ids.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/ui_text.h"

namespace {

// The strip is loaded as 13 cells, so the cell numbers given to SetPictures run from 0 to 12.
constexpr std::int32_t kRegionPictures = 2137, kRegionPictureCount = 13;

std::int32_t FontHeightOf(Window::cWindow* panel) { return Window::PropertyLineHeight(panel); }

// The panel's own skin goes before the current one. Without a skin or a window handle the control
// keeps the font it has.
void SetFont(Window::cWindow& control, Window::cWindow* panel) {
  Skin::cSkin* skin = panel && panel->GetSkin() ? panel->GetSkin() : Skin::GetCurrentSkin();
  if (skin && control.GetHandle())
    SendMessageW(control.GetHandle(), WM_SETFONT, WPARAM(skin->GetFont(Skin::FontNormal)), TRUE);
}

// The font is set only once the window exists, since WM_SETFONT needs its handle; a failed
// creation returns before that.
bool MakeControl(Window::cWindow& control, std::uint32_t exStyle, const char16_t* text, std::uint32_t style,
                 const cRect& r, Window::cWindow* panel, std::int32_t id, bool subclass) {
  if (!control.CreateControl(exStyle, text, style, r, panel, std::uint32_t(id), subclass)) return false;
  SetFont(control, panel);
  return true;
}

using ToolRows::DestroyControl;
using ToolRows::Place;
using ToolRows::RowRectOf;
using ToolRows::ShowControl;


// Joins the panel at the height and makes the label (none for id 0).
cRect OpenRow(Window::cLabeledProperty& row, std::int32_t labelId, std::int32_t height, Window::cWindow* panel) {
  // The height is stored before the row joins the panel, and the rectangle is asked for after
  // both, so neither step works with an old height.
  row.rowHeight = height;
  row.AddToPanel(panel);
  const cRect rect = RowRectOf(row, panel);
  row.labelId = labelId;
  // An id of 0 makes no label, which the mode row uses. The label starts in the picture row's
  // place; rows with another layout move it afterwards.
  if (labelId >= 1 && labelId <= 0xFFFE)
    MakeControl(row.label, 0, GetUITextOrEmpty(labelId), WS_CHILD | WS_VISIBLE,
                OptionRows::PictureLabelRect(rect, FontHeightOf(panel)), panel, labelId, false);
  return rect;
}

}  // namespace

void cPictureButton::SetPicture(const Painter::cPicture& picture) {
  // The old icon goes first, so an empty picture clears the button instead of leaving the former
  // image.
  m_icon.Free();
  if (!picture.IsEmpty()) m_icon.Assign(picture);
  m_showText = 0;
  // Before the window exists there is nothing to redraw, so a picture may be set ahead of
  // creation.
  if (m_handle) InvalidateRect(m_handle, nullptr, FALSE);
}

// --- label and two buttons ---

cObjectStatusProperty::~cObjectStatusProperty() {
  DestroyControl(first);
  DestroyControl(second);
}

bool cObjectStatusProperty::Create(std::int32_t labelId, std::int32_t firstId, std::uint32_t firstStyle,
                                   std::int32_t secondId, std::uint32_t secondStyle, Window::cWindow* panel) {
  // The row is one text line plus 4 pixels high: a font height of 16 gives 20.
  const cRect rect = OpenRow(*this, labelId, FontHeightOf(panel) + 4, panel);
  // For a row from 0 to 308, w is 300: the label spans 0 to 100, the first button 104 to 204 and
  // the second 208 to 308.
  const OptionRows::cTwoButtons g = OptionRows::TwoButtonsLayout(rect, FontHeightOf(panel));
  Place(label, g.label);
  // Both buttons are tried even if the first fails; the result is true only when both were made.
  const bool a = MakeControl(first, 0, GetUITextOrEmpty(firstId), firstStyle | WS_CHILD | WS_VISIBLE, g.first, panel,
                             firstId, true);
  const bool b = MakeControl(second, 0, GetUITextOrEmpty(secondId), secondStyle | WS_CHILD | WS_VISIBLE, g.second,
                             panel, secondId, true);
  return a && b;
}

// No panel is passed in, so the text height comes from the first button's parent. The buttons must
// therefore have been created.
void cObjectStatusProperty::Layout(const cRect& rect) {
  const OptionRows::cTwoButtons g = OptionRows::TwoButtonsLayout(rect, FontHeightOf(first.GetParentObject()));
  Place(label, g.label);
  Place(first, g.first);
  Place(second, g.second);
}

void cObjectStatusProperty::Show(bool show) {
  cLabeledProperty::Show(show);
  ShowControl(first, show);
  ShowControl(second, show);
}

// Only the first radio button carries WS_GROUP, so the second belongs to its group and checking
// one clears the other.
bool cFrameTypeProperty::Create(Window::cWindow* panel) {
  return cObjectStatusProperty::Create(IDS_TYPE_, IDC_RADIO_RESIZE, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP,
                                       IDC_RADIO_SLICE, BS_AUTORADIOBUTTON, panel);
}

bool cCropLayoutProperty::Create(Window::cWindow* panel) {
  const bool made = cObjectStatusProperty::Create(IDS_TYPE_, IDC_LAYOUT_LANDSCAPE,
                                                  BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, IDC_LAYOUT_PORTRAIT,
                                                  BS_AUTORADIOBUTTON, panel);
  // The shared Create joined the panel at one line and put the buttons side by side. Doubling the
  // height afterwards makes room for two lines, which Layout then uses: font height 16 gives 2 *
  // (16 + 4) = 40.
  rowHeight = 2 * (FontHeightOf(panel) + 4);
  return made;
}

// Stacks the buttons, each as wide as both columns together. A row 308 wide and 40 high splits at
// 20: the first button takes 104 to 308 in the upper half, the second the same span in the lower,
// and the label stays beside the first.
void cCropLayoutProperty::Layout(const cRect& rect) {
  const std::int32_t textHeight = FontHeightOf(first.GetParentObject()), middle = rect.top + rect.Height() / 2;
  const cRect upper(rect.left, rect.top, rect.right, middle), lower(rect.left, middle, rect.right, rect.bottom);
  const OptionRows::cTwoButtons a = OptionRows::TwoButtonsLayout(upper, textHeight);
  const OptionRows::cTwoButtons b = OptionRows::TwoButtonsLayout(lower, textHeight);
  Place(label, a.label);
  Place(first, {a.first.left, upper.top, a.second.right, upper.bottom});
  Place(second, {b.first.left, lower.top, b.second.right, lower.bottom});
}

// --- custom ratio ---

cCropCustomRateProperty::~cCropCustomRateProperty() {
  DestroyControl(width);
  DestroyControl(height);
  DestroyControl(cross);
}

bool cCropCustomRateProperty::Create(std::int32_t labelId, std::int32_t widthId, std::int32_t heightId,
                                     Window::cWindow* panel) {
  // Multiplying before dividing keeps the half: a font height of 15 gives 45 / 2 = 22, not 15.
  const cRect rect = OpenRow(*this, labelId, FontHeightOf(panel) * 3 / 2, panel);
  const OptionRows::cCustomRate g =
      OptionRows::CustomRateLayout(rect, FontHeightOf(panel), GetSystemMetrics(SM_CXVSCROLL));
  const std::uint32_t style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL;
  const bool a = width.CreateChildControl(WS_EX_CLIENTEDGE, u"", style, Window::kNumberSpin, g.first, panel,
                                          std::uint32_t(widthId));
  // The "X" sends no command the row needs, so it takes 0xFFFF, the usual id of static text.
  const bool b = MakeControl(cross, 0, u"X", WS_CHILD | WS_VISIBLE | SS_CENTER, g.cross, panel, 0xFFFF, false);
  const bool c = height.CreateChildControl(WS_EX_CLIENTEDGE, u"", style, Window::kNumberSpin, g.second, panel,
                                           std::uint32_t(heightId));
  return a && b && c;
}

void cCropCustomRateProperty::Layout(const cRect& rect) {
  const OptionRows::cCustomRate g =
      OptionRows::CustomRateLayout(rect, FontHeightOf(width.GetParentObject()), GetSystemMetrics(SM_CXVSCROLL));
  Place(label, g.label);
  Place(width, g.first);
  const std::int32_t textHeight = FontHeightOf(width.GetParentObject());
  // SS_CENTER centres only across, so the "X" is cut to one text line and centred by hand: in a 24
  // pixel row with 16 pixel text it starts 4 pixels down.
  const std::int32_t top = g.cross.top + (g.cross.bottom - g.cross.top - textHeight) / 2;
  Place(cross, {g.cross.left, top, g.cross.right, top + textHeight});
  Place(height, g.second);
}

void cCropCustomRateProperty::Show(bool show) {
  cLabeledProperty::Show(show);
  for (Window::cNumberEditBox* box : {&width, &height}) {
    // The spin arrow is a window of its own beside the box and has to be shown or hidden with it,
    // or it would stay behind.
    ShowControl(*box, show);
    ShowControl(box->GetSpin(), show);
  }
  ShowControl(cross, show);
}

// --- picture rows ---

cRegionPictureRow::~cRegionPictureRow() {
  for (cPictureButton& b : buttons) DestroyControl(b);
}

bool cRegionPictureRow::CreateButtons(std::int32_t labelId, const std::array<std::int32_t, 4>& ids,
                                      std::uint32_t style, Window::cWindow* panel) {
  const cRect rect = OpenRow(*this, labelId, FontHeightOf(panel) * 3 / 2, panel);
  bool ok = true;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    std::uint32_t s = style | WS_CHILD | WS_VISIBLE;
    // The group and tab stop go on the first button alone, so the four form one group for the
    // arrow keys and for automatic radio buttons.
    if (i == 0) s |= WS_GROUP | WS_TABSTOP;
    // The text stays empty because SetPictures supplies the face later. One failure does not stop
    // the loop; it only turns the result false.
    if (!MakeControl(buttons[i], 0, u"", s, OptionRows::PictureButtonRect(rect, std::int32_t(i)), panel, ids[i], true))
      ok = false;
  }
  return ok;
}

void cRegionPictureRow::Layout(const cRect& rect) {
  Place(label, OptionRows::PictureLabelRect(rect, FontHeightOf(buttons[0].GetParentObject())));
  for (std::size_t i = 0; i < buttons.size(); ++i) Place(buttons[i], OptionRows::PictureButtonRect(rect, std::int32_t(i)));
}

void cRegionPictureRow::Show(bool show) {
  cLabeledProperty::Show(show);
  for (cPictureButton& b : buttons) ShowControl(b, show);
}

// Button i gets cell cells[i]. A negative number or one past the strip's end skips that button,
// which keeps its present picture.
void cRegionPictureRow::SetPictures(const Painter::cPictureList& strip, const std::array<std::int32_t, 4>& cells) {
  for (std::size_t i = 0; i < buttons.size(); ++i)
    if (cells[i] >= 0 && std::size_t(cells[i]) < strip.Size()) buttons[i].SetPicture(strip[std::size_t(cells[i])]);
}

bool cRegionModeProperty::Create(Window::cWindow* panel) {
  // Push-like automatic radio buttons stay down when chosen and release the others, so one mode
  // shows at a time.
  return CreateButtons(0, {IDC_REGION_MODE_NEW, IDC_REGION_MODE_ADD, IDC_REGION_MODE_SUBTRACT, IDC_REGION_MODE_INTERSECT},
                       BS_AUTORADIOBUTTON | BS_PUSHLIKE, panel);
}

bool cRegionMethodProperty::Create(Window::cWindow* panel) {
  // The order of the ids fixes the order of the cell numbers that the modification page passes to
  // SetPictures.
  return CreateButtons(IDS_METHOD_, {IDC_EXPAND, IDC_CONTRACT, IDC_BORDER, IDC_SOFTEN_APPLY}, BS_PUSHBUTTON, panel);
}

// The cells are scaled to the font height rounded up to a multiple of 8, so 15 gives 16 and 17
// gives 24. Callers set pictures only when this returns true.
bool LoadRegionPictures(Painter::cPictureList& strip, Window::cWindow* panel) {
  if (!Application::g_app) return false;
  const std::int32_t height = OptionRows::RegionPictureHeight(FontHeightOf(panel));
  return Application::g_app->LoadBitmapStripScaled(strip, kRegionPictures, kRegionPictureCount, height);
}
