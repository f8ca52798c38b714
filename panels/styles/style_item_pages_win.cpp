/*
 * Builds the tool panel pages that edit one layer style item each and registers a maker for every
 * style page. A page creates its rows in CreateRows, gets ranges and starting values in
 * InitValues, and is filled from the selected item by UpdateFromStyleItem, which refuses an item
 * of another kind. Edits come back through OnPageCommand, which packs the new value into a
 * cStyleChange and hands it to the style list panel in m_list; the pages do not write to the
 * document themselves. The m_quiet flag separates the two directions: it is up while a page fills
 * its own boxes, so that the notices this causes are not sent back as edits. Ranges must be set
 * before values are shown or read, because both paths clamp to them.
 */
#include <windows.h>

#include "panels/styles/style_pages.h"

#include <cmath>

#include "document/styles/bevel_item.h"
#include "document/styles/fill_items.h"
#include "document/styles/frame_item.h"
#include "document/styles/shadow_items.h"
#include "panels/styles/style_page_model.h"
#include "panels/tool/tool_page_registry.h"
#include "panels/tool/tool_panel.h"
#include "toolkit/core/ui_text.h"

using Style::cStyle;
using StylePageModel::Clamp;
namespace K = StyleChangeKind;

namespace {

// An edit control raises EN_CHANGE for text set by the program as well as for typing, so each
// handler of this code also tests Quiet() before it sends anything.
constexpr std::uint32_t kEditChange = EN_CHANGE;
constexpr std::uint32_t kColorPicked = 2;
constexpr std::uint32_t kColorBoxStyle = 1;  // the drop-down part, no slider

// Does nothing for a control whose window does not exist yet, so pages can be updated before their
// rows are created.
void Enable(Window::cWindow& w, bool enable) {
  if (w.GetHandle()) EnableWindow(w.GetHandle(), enable ? TRUE : FALSE);
}

// Label and control switch together, so that a row that does not apply to the item is greyed as a
// whole.
void EnableRow(Window::cLabeledProperty& row, Window::cWindow& control, bool enable) {
  Enable(row.label, enable);
  Enable(control, enable);
}

// A button without a window counts as unchecked, and so does any state other than BST_CHECKED.
bool Checked(Window::cButton& b) {
  return b.GetHandle() && SendMessageW(b.GetHandle(), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// BM_SETCHECK sends the parent no click notice, so a page can show an item's state through this
// without the radio handlers taking it for a user's choice.
void Check(Window::cButton& b, bool on) {
  if (b.GetHandle()) SendMessageW(b.GetHandle(), BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
}

// A combo without a window is looked up as row -1, the same way as one would pass no selection.
std::int32_t BlendOf(cBlendModeProperty& row) {
  return StylePageModel::BlendModeOfRow(row.combo.GetHandle() ? row.combo.GetCurSel() : -1);
}

// The typed value: the box's text as it reads now, held to the box's range.
std::int32_t BoxValue(Window::cNumberEditBox& box) {
  // Holds 63 characters and the terminator; longer text is cut. The result is clamped but the
  // box's text is not rewritten: in a box ranging from 0 to 20 a typed 35 gives 20 while the box
  // still reads 35 at this point.
  wchar_t text[64] = {};
  if (box.GetHandle()) GetWindowTextW(box.GetHandle(), text, 64);
  return Clamp(box.ParseInt(reinterpret_cast<const char16_t*>(text)), box.intMin, box.intMax);
}

// The range is not set here. InitValues must set it afterwards, since BoxValue and ShowNumber
// clamp to the box's intMin and intMax.
void MakeNumber(Window::cNumberProperty& row, std::int32_t label, std::int32_t box, Window::cWindow* panel) {
  row.Create(label, box, 0, Window::kNumberSpin, panel);
}

}  // namespace

// ---------------- common ----------------

void cStyleItemPanel::Send(cStyleChange& change) {
  // The true argument makes the list record an undo step for the change. Without a list the edit
  // is dropped. The record is a local of the caller, so it is valid only during this call.
  if (m_list) m_list->ApplyStyleChange(change, true, cStyleChange::kFirstSelectedRow);
}

// This and the two senders below fill the kind and the one field that kind uses; the other fields
// keep the defaults of cStyleChange. A kind must therefore be paired with the sender whose field
// it is read from.
void cStyleItemPanel::SendValue(std::int32_t code, std::int32_t value) {
  cStyleChange change;
  change.kind = code;
  change.value = value;
  Send(change);
}

void cStyleItemPanel::SendColor(std::int32_t code, std::uint32_t color) {
  cStyleChange change;
  change.kind = code;
  change.color = color;
  Send(change);
}

void cStyleItemPanel::SendFlag(std::int32_t code, std::uint8_t flag) {
  cStyleChange change;
  change.kind = code;
  change.flag = flag;
  Send(change);
}

// Shows a value without sending it back as an edit. An item value outside the box's range is
// displayed clamped, and the item itself stays as it is. The flag is lowered at the end rather
// than restored, so a caller that raised it must raise it again after this call if it has more to
// fill.
void cStyleItemPanel::ShowNumber(Window::cNumberProperty& row, std::int32_t value) {
  if (!row.box.GetHandle()) return;
  m_quiet = true;
  row.box.SetValue(Clamp(value, row.box.intMin, row.box.intMax), false);
  m_quiet = false;
}

// ---------------- outline ----------------

cStyleOutlinePanel::cStyleOutlinePanel(cStyleListPanel* list, cToolPanel* toolPanel)
    : cStyleItemPanel(IDD_STYLE_OUTLINE, list), m_toolPanel(toolPanel) {}

// Control ids such as 1941 are reused by other pages for their own rows, so an id has a meaning
// only within its page's OnPageCommand.
void cStyleOutlinePanel::CreateRows() {
  MakeNumber(width, IDS_WIDTH_, 1941, this);
  // WS_GROUP on the first radio opens the group and its absence on the second keeps both in it, so
  // the arrow keys and automatic unchecking work between just these two.
  colorFill.Create(0, IDC_RADIO_COLOR_FILL, WS_GROUP | WS_TABSTOP, this);
  gradationFill.Create(0, IDC_RADIO_GRADATION_FILL, 0, this);
  // Keeps the page's own painting out of its child controls, which would otherwise flicker when
  // the page is redrawn.
  ModifyStyle(0, WS_CLIPCHILDREN);
}

void cStyleOutlinePanel::InitValues() { width.box.SetRangeAndValue(0, 20, 2); }

// The cast fails for a null item as well as for one of another kind; false is then returned before
// any row is touched. The other pages follow the same contract.
bool cStyleOutlinePanel::UpdateFromStyleItem(cStyle::cItem* item) {
  auto* o = dynamic_cast<cStyle::cOutline*>(item);
  if (!o) return false;
  ShowNumber(width, o->width);
  // Setting one radio by message does not clear the other, so both are set. A fillKind other than
  // 0 or 1 leaves both unchecked.
  Check(colorFill.button, o->fillKind == 0);
  Check(gradationFill.button, o->fillKind == 1);
  return true;
}

// True means the id belongs to this page, even when the particular notice is ignored; false is
// kept for ids the page does not know.
bool cStyleOutlinePanel::OnPageCommand(std::uint32_t id, std::uint32_t code) {
  if (id == 1941) {
    if (code == kEditChange && !Quiet()) SendValue(K::kOutlineWidth, BoxValue(width.box));
    return true;
  }
  if (id == IDC_RADIO_COLOR_FILL || id == IDC_RADIO_GRADATION_FILL) {
    // Code 0 is BN_CLICKED; other button notices are swallowed.
    if (code != 0) return true;
    // Both radios end up here, and the colour radio alone decides: checked sends 0, otherwise 1.
    SendValue(K::kOutlineFillKind, Checked(colorFill.button) ? 0 : 1);
    // The change is sent before the pages are refreshed, because the outline's fill kind decides
    // which page fits it: cStyleColorFillPanel accepts an outline only while fillKind is 0. The
    // activeDocument hook may be unset or return null; then just the refresh is skipped.
    if (m_toolPanel)
      if (cMvDoc* document = ToolPanelHooks().activeDocument ? ToolPanelHooks().activeDocument() : nullptr)
        m_toolPanel->UpdateAttributePages(document, Sender(), 0x20);
    if (m_toolPanel) m_toolPanel->ShowStyleItem(nullptr);
    return true;
  }
  return false;
}

// ---------------- border ----------------

namespace {
// Both tables run left, top, right, bottom. The same order is used for sides, for the values array
// in UpdateFromStyleItem and for the record filled in OnPageCommand, so all of them must be
// changed together.
constexpr std::int32_t kBorderLabels[4] = {IDS_LEFT_, IDS_TOP_, IDS_RIGHT_, IDS_BOTTOM_};
constexpr std::int32_t kBorderBoxes[4] = {41322, 41359, 41345, 41268};
}  // namespace

void cStyleBorderPanel::CreateRows() {
  CreateLabeledPropertyRow(color, IDS_COLOR_, IDC_COLOR, kColorBoxStyle, this);
  for (int i = 0; i < 4; ++i) MakeNumber(sides[i], kBorderLabels[i], kBorderBoxes[i], this);
  ModifyStyle(0, WS_CLIPCHILDREN);
}

void cStyleBorderPanel::InitValues() {
  for (auto& side : sides) side.box.SetRangeAndValue(0, 100, 10);
}

bool cStyleBorderPanel::UpdateFromStyleItem(cStyle::cItem* item) {
  auto* b = dynamic_cast<cStyle::cBorder*>(item);
  if (!b) return false;
  if (color.box.GetHandle()) color.box.SetColor(b->colorFill.color);
  const std::int32_t values[4] = {b->left, b->top, b->right, b->bottom};
  // ShowNumber raises and lowers the quiet flag for each box, so filling four sides sends no
  // change, not even for the half-filled set.
  for (int i = 0; i < 4; ++i) ShowNumber(sides[i], values[i]);
  return true;
}

bool cStyleBorderPanel::OnPageCommand(std::uint32_t id, std::uint32_t code) {
  if (id == IDC_COLOR) {
    // Other notices of the colour box are accepted as handled but change nothing.
    if (code == kColorPicked) {
      const std::uint32_t c = color.box.color;
      color.box.SetColor(c);
      SendColor(K::kBorderColor, c);
    }
    return true;
  }
  for (int i = 0; i < 4; ++i) {
    if (id != std::uint32_t(kBorderBoxes[i])) continue;
    if (code == kEditChange && !Quiet()) {
      // One record always carries the whole set.
      cStyleChange change;
      // With all sides at 10, typing 25 into the top box sends left 10, top 25, right 10, bottom
      // 10. The three untouched sides are read from their boxes, so those must already show the
      // item's values.
      change.kind = K::kBorderWidths;
      change.left = BoxValue(sides[0].box);
      change.top = BoxValue(sides[1].box);
      change.right = BoxValue(sides[2].box);
      change.bottom = BoxValue(sides[3].box);
      Send(change);
    }
    return true;
  }
  return false;
}

// ---------------- rounding ----------------

cStyleRoundPanel::cStyleRoundPanel(cStyleListPanel* list) : cStyleItemPanel(IDD_STYLE_ROUND, list) {}

void cStyleRoundPanel::CreateRows() {
  MakeNumber(width, IDS_WIDTH_, 1941, this);
  ModifyStyle(0, WS_CLIPCHILDREN);
}

void cStyleRoundPanel::InitValues() { width.box.SetRangeAndValue(0, 200, 20); }

bool cStyleRoundPanel::UpdateFromStyleItem(cStyle::cItem* item) {
  auto* r = dynamic_cast<cStyle::cRound*>(item);
  if (!r) return false;
  // The row labelled as width edits the item's radius, and its edits go out as kRoundRadius.
  ShowNumber(width, r->radius);
  return true;
}

bool cStyleRoundPanel::OnPageCommand(std::uint32_t id, std::uint32_t code) {
  if (id != 1941) return false;
  if (code == kEditChange && !Quiet()) SendValue(K::kRoundRadius, BoxValue(width.box));
  return true;
}

// ---------------- drop and inner shadow ----------------

cStyleShadowPanel::cStyleShadowPanel(cStyleListPanel* list) : cStyleItemPanel(IDD_STYLE_SHADOW, list) {}

void cStyleShadowPanel::CreateRows() {
  CreateLabeledPropertyRow(color, IDS_COLOR_, IDC_COLOR, kColorBoxStyle, this);
  MakeNumber(distance, IDS_DISTANCE_, 41073, this);
  angle.Create(IDS_ANGLE_, IDC_ANGLE, IDC_PREVIEW, this);
  MakeNumber(softness, IDS_SOFTNESS_, 41084, this);
  CreateBlendModeRow(blend, 0, this);
  ModifyStyle(0, WS_CLIPCHILDREN);
}

void cStyleShadowPanel::InitValues() {
  distance.box.SetRangeAndValue(0, 100, 4);
  angle.box.SetRangeAndValue(0, 360, 315);
  softness.box.SetRangeAndValue(0, 100, 2);
  // With kind 1 this page uses the view's angle alone; the bevel page sets kind 2 and reads the
  // view's distance as well.
  angle.view.kind = 1;
  angle.view.angle = 0;
}

// Accepts any cShadow; the differences between its kinds come down to the blend row, which is
// enabled for an inner shadow alone.
bool cStyleShadowPanel::UpdateFromStyleItem(cStyle::cItem* item) {
  auto* s = dynamic_cast<cStyle::cShadow*>(item);
  if (!s) return false;
  m_quiet = true;
  if (color.box.GetHandle()) color.box.SetColor(s->colorFill.color);
  ShowNumber(distance, s->distance);
  ShowNumber(softness, s->softness);
  // ShowNumber has lowered the flag, so it goes up again before the angle box and the blend combo
  // are filled; otherwise their notices could pass as edits.
  m_quiet = true;
  if (angle.box.GetHandle()) angle.box.SetValue(Clamp(s->angle, 0, 360), false);
  // The view's angle is a plain field, so assigning it redraws nothing; the view has to be
  // invalidated by hand below.
  angle.view.angle = Clamp(s->angle, 0, 360);
  if (angle.view.GetHandle()) InvalidateRect(angle.view.GetHandle(), nullptr, FALSE);
  // A mode missing from the table leaves the row as it was.
  if (blend.combo.GetHandle()) SelectBlendMode(blend.combo, s->blendMode);
  EnableRow(blend, blend.combo, dynamic_cast<cStyle::cInnerShadow*>(item) != nullptr);
  m_quiet = false;
  return true;
}

bool cStyleShadowPanel::OnPageCommand(std::uint32_t id, std::uint32_t code) {
  switch (id) {
    case IDC_COLOR:
      if (code == kColorPicked) {
        const std::uint32_t c = color.box.color;
        color.box.SetColor(c);
        SendColor(K::kShadowColor, c);
      }
      return true;
    case 41073:
      if (code == kEditChange && !Quiet()) SendValue(K::kShadowDistance, BoxValue(distance.box));
      return true;
    case IDC_ANGLE:
      if (code == kEditChange && !Quiet()) SendValue(K::kShadowAngle, BoxValue(angle.box));
      return true;
    case IDC_PREVIEW:
      // Both codes copy the view's angle into the box quietly, but only code 2 sends it. With the
      // view at 120, code 1 makes the box read 120 and leaves the style alone, while code 2 also
      // sends kShadowAngle 120.
      if (code == 1 || code == 2) {
        const std::int32_t a = Clamp(angle.view.angle, 0, 360);
        m_quiet = true;
        angle.box.SetValue(a, false);
        m_quiet = false;
        if (code == 2) SendValue(K::kShadowAngle, a);
      }
      return true;
    case 41084:
      if (code == kEditChange && !Quiet()) SendValue(K::kShadowSoftness, BoxValue(softness.box));
      return true;
    case IDC_BLEND:
      if (code == 0 && !Quiet()) SendValue(K::kShadowBlend, BlendOf(blend));
      return true;
    default:
      return false;
  }
}

// ---------------- outer and inner glow ----------------

cStyleGlowPanel::cStyleGlowPanel(cStyleListPanel* list) : cStyleItemPanel(IDD_STYLE_GLOW, list) {}

void cStyleGlowPanel::CreateRows() {
  CreateLabeledPropertyRow(color, IDS_COLOR_, IDC_COLOR, kColorBoxStyle, this);
  MakeNumber(width, IDS_WIDTH_, 1941, this);
  MakeNumber(softness, IDS_SOFTNESS_, 41084, this);
  CreateBlendModeRow(blend, 0x203, this);
  ModifyStyle(0, WS_CLIPCHILDREN);
}

void cStyleGlowPanel::InitValues() {
  width.box.SetRangeAndValue(0, 100, 4);
  softness.box.SetRangeAndValue(0, 100, 2);
}

bool cStyleGlowPanel::UpdateFromStyleItem(cStyle::cItem* item) {
  auto* g = dynamic_cast<cStyle::cGlow*>(item);
  if (!g) return false;
  m_quiet = true;
  if (color.box.GetHandle()) color.box.SetColor(g->colorFill.color);
  ShowNumber(width, g->width);
  ShowNumber(softness, g->softness);
  // Raised again for the blend combo, since the two ShowNumber calls above have lowered it.
  m_quiet = true;
  if (blend.combo.GetHandle()) SelectBlendMode(blend.combo, g->blendMode);
  // As with shadows, the blend mode can be chosen only for the inner kind; for other glows the row
  // shows the mode but is disabled.
  EnableRow(blend, blend.combo, dynamic_cast<cStyle::cInnerGlow*>(item) != nullptr);
  m_quiet = false;
  return true;
}

bool cStyleGlowPanel::OnPageCommand(std::uint32_t id, std::uint32_t code) {
  switch (id) {
    case IDC_COLOR:
      if (code == kColorPicked) {
        const std::uint32_t c = color.box.color;
        color.box.SetColor(c);
        // The list's copy takes the colour at once as well.
        if (m_list)
          if (auto* g = dynamic_cast<cStyle::cGlow*>(m_list->GetSelectedStyle())) g->colorFill.color = c;
        // Sent even if the selected item was missing or not a glow; in that case only the direct
        // write above is skipped.
        SendColor(K::kGlowColor, c);
      }
      return true;
    case 1941:
      if (code == kEditChange && !Quiet()) SendValue(K::kGlowWidth, BoxValue(width.box));
      return true;
    case 41084:
      if (code == kEditChange && !Quiet()) SendValue(K::kGlowSoftness, BoxValue(softness.box));
      return true;
    case IDC_BLEND:
      if (code == 0 && !Quiet()) SendValue(K::kGlowBlend, BlendOf(blend));
      return true;
    default:
      return false;
  }
}

// ---------------- bevel and emboss ----------------

cStyleBevelAndEmbossPanel::cStyleBevelAndEmbossPanel(cStyleListPanel* list)
    : cStyleItemPanel(IDD_STYLE_BEVEL_AND_EMBOSS, list) {}

void cStyleBevelAndEmbossPanel::CreateRows() {
  style.Create(IDS_STYLE_, kStyleCombo, 0x203, this);
  MakeNumber(size, IDS_SIZE_, kSizeBox, this);
  MakeNumber(softness, IDS_SOFTNESS_, kSoftnessBox, this);
  MakeNumber(depth, IDS_DEPTH_, kDepthBox, this);
  // Up comes first, so buttons[0] stands for direction 0 and buttons[1] for the rest, as
  // UpdateFromStyleItem assumes.
  const std::int32_t ids[2] = {IDC_DIRECTION_UP, IDC_DIRECTION_DOWN};
  direction.Create(IDS_DIRECTION_, ids, 2, BS_AUTORADIOBUTTON, this);
  light.Create(IDS_LIGHT_POSITION_, kLightBox, IDC_PREVIEW, this);
  CreateLabeledPropertyRow(highlight, IDS_HIGHLIGHT_, kHighlightBox, kColorBoxStyle, this);
  CreateLabeledPropertyRow(shadow, IDS_SHADOW_, kShadowBox, kColorBoxStyle, this);
  ModifyStyle(0, WS_CLIPCHILDREN);
}

// Fills the combo with the current UI texts and keeps the chosen row by index, so the choice
// survives a change of wording. With nothing chosen before, row 0 is selected.
void cStyleBevelAndEmbossPanel::RefillTextLists() {
  if (!style.combo.GetHandle()) return;
  const std::int64_t current = style.combo.GetCurSel();
  style.combo.GetList().RemoveAllItems();
  // The row number is the stored style value: OnPageCommand sends GetCurSel as it is and
  // UpdateFromStyleItem selects the row by b->style. Reordering this list, or adding to it without
  // widening the 0 to 3 clamp there, would make rows and values disagree.
  for (std::int32_t id : {IDS_INNER_BEVEL, IDS_OUTER_BEVEL, IDS_EMBOSS, IDS_PILLOW_EMBOSS}) {
    const char16_t* text = GetUITextOrEmpty(id);  // null: no text table loaded
    // A missing text still adds a row, because leaving one out would shift the values of the rows
    // after it.
    style.combo.AddItem(text ? text : u"");
  }
  style.combo.SetCurSel(current < 0 ? 0 : current);
}

void cStyleBevelAndEmbossPanel::InitValues() {
  RefillTextLists();
  size.box.SetRangeAndValue(0, 20, 4);
  softness.box.SetRangeAndValue(0, 20, 2);
  // Depth is the one box here that cannot give 0: a typed 0 is sent as 1.
  depth.box.SetRangeAndValue(1, 100, 100);
  light.box.SetRangeAndValue(0, 360, 0);
  light.view.kind = 2;
}

bool cStyleBevelAndEmbossPanel::UpdateFromStyleItem(cStyle::cItem* item) {
  auto* b = dynamic_cast<cStyle::cBevelAndEmboss*>(item);
  if (!b) return false;
  m_quiet = true;
  if (style.combo.GetHandle()) style.combo.SetCurSel(Clamp(b->style, 0, 3));
  ShowNumber(size, b->size);
  ShowNumber(softness, b->softness);
  ShowNumber(depth, b->depth);
  // The three ShowNumber calls have lowered the flag; it must be up for the light box.
  m_quiet = true;
  // The buttons exist only once the row has been created, so the size is checked before indexing.
  if (direction.buttons.size() == 2) {
    Check(*direction.buttons[0], b->direction == 0);
    // Any direction other than 0 shows as down, while a click stores just 0 or 1.
    Check(*direction.buttons[1], b->direction != 0);
  }
  if (light.box.GetHandle()) light.box.SetValue(Clamp(b->lightAngle, 0, 360), false);
  light.view.angle = Clamp(b->lightAngle, 0, 360);
  // The item stores an altitude but the view works with a distance, so the value is converted here
  // and converted back when the view reports code 2.
  light.view.distance = StylePageModel::BevelDistanceOfAltitude(b->lightAltitude);
  if (light.view.GetHandle()) InvalidateRect(light.view.GetHandle(), nullptr, FALSE);
  if (highlight.box.GetHandle()) highlight.box.SetColor(b->highlightColor);
  if (shadow.box.GetHandle()) shadow.box.SetColor(b->shadowColor);
  m_quiet = false;
  return true;
}

bool cStyleBevelAndEmbossPanel::OnPageCommand(std::uint32_t id, std::uint32_t code) {
  switch (id) {
    case kStyleCombo:
      if (code == Window::cComboBox::kNotifyChosen && !Quiet())
        SendValue(K::kBevelStyle, std::int32_t(style.combo.GetCurSel()));
      return true;
    case kSizeBox:
      if (code == kEditChange && !Quiet()) SendValue(K::kBevelSize, BoxValue(size.box));
      return true;
    case kSoftnessBox:
      if (code == kEditChange && !Quiet()) SendValue(K::kBevelSoftness, BoxValue(softness.box));
      return true;
    case kDepthBox:
      if (code == kEditChange && !Quiet()) SendValue(K::kBevelDepth, BoxValue(depth.box));
      return true;
    case IDC_DIRECTION_UP:
    case IDC_DIRECTION_DOWN:
      // No Quiet() test is needed: UpdateFromStyleItem sets these buttons with BM_SETCHECK, which
      // raises no click.
      if (code == 0) SendFlag(K::kBevelDirection, id == IDC_DIRECTION_DOWN ? 1 : 0);
      return true;
    case kLightBox:
      if (code == kEditChange && !Quiet()) SendValue(K::kBevelAngle, BoxValue(light.box));
      return true;
    case IDC_PREVIEW:
      // Unlike on the shadow page, code 1 is ignored here, so the light box follows the view only
      // at code 2.
      if (code == 2) {
        const std::int32_t a = Clamp(light.view.angle, 0, 360);
        m_quiet = true;
        light.box.SetValue(a, false);
        m_quiet = false;
        // The angle has to go first. It is sent through Send and so records the undo step; the
        // altitude that follows passes false and adds none of its own.
        SendValue(K::kBevelAngle, a);
        // The altitude rides on the angle's undo step.
        cStyleChange change;
        change.kind = K::kBevelAltitude;
        change.value = StylePageModel::BevelAltitudeOfDistance(light.view.distance);
        if (m_list) m_list->ApplyStyleChange(change, false, cStyleChange::kFirstSelectedRow);
      }
      return true;
    case kHighlightBox:
    case kShadowBox:
      if (code == kColorPicked) {
        // The two colour rows share the code and differ only in the row read and the kind sent.
        cMvColorBoxProperty& row = id == kHighlightBox ? highlight : shadow;
        const std::uint32_t c = row.box.color;
        row.box.SetColor(c);
        SendColor(id == kHighlightBox ? K::kBevelHighlight : K::kBevelShadow, c);
      }
      return true;
    default:
      return false;
  }
}

// ---------------- glass shadow ----------------

cStyleGlassShadowPanel::cStyleGlassShadowPanel(cStyleListPanel* list) : cStyleItemPanel(IDD_STYLE_GLASS_SHADOW, list) {}

void cStyleGlassShadowPanel::CreateRows() {
  CreateLabeledPropertyRow(color, IDS_COLOR_, IDC_COLOR, kColorBoxStyle, this);
  MakeNumber(height, IDS_HEIGHT_, 1644, this);
  MakeNumber(radius, IDS_RADIUS_, 41081, this);
  MakeNumber(distance, IDS_DISTANCE_, 41073, this);
  ModifyStyle(0, WS_CLIPCHILDREN);
}

void cStyleGlassShadowPanel::InitValues() {
  height.box.SetRangeAndValue(10, 1000, 100);
  radius.box.SetRangeAndValue(5, 100, 100);
  // Distance may be negative here, down to -100, unlike on the shadow page, where it starts at 0.
  distance.box.SetRangeAndValue(-100, 1000, 0);
}

bool cStyleGlassShadowPanel::UpdateFromStyleItem(cStyle::cItem* item) {
  auto* g = dynamic_cast<cStyle::cGlassShadow*>(item);
  if (!g) return false;
  if (color.box.GetHandle()) color.box.SetColor(g->color);
  ShowNumber(height, g->height);
  // The radius row shows the item's startOpacity, and its edits go out as kGlassRadius.
  ShowNumber(radius, g->startOpacity);
  ShowNumber(distance, g->distance);
  return true;
}

bool cStyleGlassShadowPanel::OnPageCommand(std::uint32_t id, std::uint32_t code) {
  switch (id) {
    case IDC_COLOR:
      if (code == kColorPicked) {
        const std::uint32_t c = color.box.color;
        color.box.SetColor(c);
        SendColor(K::kGlassColor, c);
      }
      return true;
    case 1644:
      if (code == kEditChange && !Quiet()) SendValue(K::kGlassHeight, BoxValue(height.box));
      return true;
    case 41081:
      if (code == kEditChange && !Quiet()) SendValue(K::kGlassRadius, BoxValue(radius.box));
      return true;
    case 41073:
      if (code == kEditChange && !Quiet()) SendValue(K::kGlassDistance, BoxValue(distance.box));
      return true;
    default:
      return false;
  }
}

// ---------------- colour fill ----------------

cStyleColorFillPanel::cStyleColorFillPanel(cStyleListPanel* list) : cStyleItemPanel(IDD_STYLE_COLOR_FILL, list) {}

void cStyleColorFillPanel::CreateRows() {
  CreateLabeledPropertyRow(color, IDS_COLOR_, IDC_COLOR, kColorBoxStyle, this);
  CreateBlendModeRow(blend, 0x203, this);
  ModifyStyle(0, WS_CLIPCHILDREN);
}

// Serves two kinds of item: a colour fill itself, and an outline that is filled with a plain
// colour.
bool cStyleColorFillPanel::UpdateFromStyleItem(cStyle::cItem* item) {
  const cStyle::cColorFill* fill = dynamic_cast<cStyle::cColorFill*>(item);
  const auto* outline = dynamic_cast<cStyle::cOutline*>(item);
  // For an outline its fillKind decides: 0 shows the colour fill inside it, any other value makes
  // the page refuse the item.
  if (outline) fill = outline->fillKind == 0 ? &outline->colorFill : nullptr;
  if (!fill) return false;
  m_quiet = true;
  if (color.box.GetHandle()) color.box.SetColor(fill->color);
  if (blend.combo.GetHandle()) SelectBlendMode(blend.combo, fill->blendMode);
  // An outline's blend mode is shown but cannot be edited here.
  EnableRow(blend, blend.combo, outline == nullptr);
  m_quiet = false;
  return true;
}

bool cStyleColorFillPanel::OnPageCommand(std::uint32_t id, std::uint32_t code) {
  switch (id) {
    case IDC_COLOR:
      if (code == kColorPicked) {
        const std::uint32_t c = color.box.color;
        color.box.SetColor(c);
        // The selection is looked up at the moment of the pick, since the same colour box stands
        // for an outline's colour or a fill's colour, and each has its own change kind.
        const bool outline = m_list && dynamic_cast<cStyle::cOutline*>(m_list->GetSelectedStyle());
        SendColor(outline ? K::kOutlineColor : K::kColorFillColor, c);
      }
      return true;
    case IDC_BLEND:
      // No outline case is needed as with the colour, because the row is disabled while an outline
      // is shown.
      if (code == 0 && !Quiet()) SendValue(K::kColorFillBlend, BlendOf(blend));
      return true;
    default:
      return false;
  }
}

// ---------------- frame ----------------

cStyleFramePanel::cStyleFramePanel(cStyleListPanel* list) : cStyleItemPanel(IDD_STYLE_FRAME, list) {}

void cStyleFramePanel::CreateRows() {
  preset.Create(this);
  MakeNumber(size, IDS_SIZE_, kSizeBox, this);
  ModifyStyle(0, WS_CLIPCHILDREN);
}

void cStyleFramePanel::InitValues() { size.box.SetRangeAndValue(10, 200, 100); }

bool cStyleFramePanel::UpdateFromStyleItem(cStyle::cItem* item) {
  auto* f = dynamic_cast<cStyle::cFrame*>(item);
  if (!f) return false;
  ShowNumber(size, f->scale);
  // The size can be edited only for frames of kind 1; for others the value is shown greyed.
  EnableRow(size, size.box, f->frameKind == 1);
  return true;
}

bool cStyleFramePanel::OnPageCommand(std::uint32_t id, std::uint32_t code) {
  if (id != kSizeBox) return false;
  // The id is this page's own, so true is returned even if nothing is sent.
  if (code != kEditChange || Quiet() || !m_list) return true;
  // No frame selected, or an item of another kind, means there is nothing to copy, and the edit is
  // dropped.
  auto* current = dynamic_cast<cStyle::cFrame*>(m_list->GetSelectedStyle());
  if (!current) return true;
  // A copy with the new size; the change records its undo step like every other.
  auto copy = current->Clone();
  // The cast counts on Clone giving back the same type as current. The scale is set on the copy,
  // so the selected item is still unchanged when the change is handed to the list.
  auto* frame = static_cast<cStyle::cFrame*>(copy.get());
  frame->scale = BoxValue(size.box);
  cStyleChange change;
  change.kind = K::kFrame;
  // The frame is lent, not given: copy still owns it and frees it when this function returns, so
  // the pointer in the record must not be kept beyond the call below.
  change.frame = frame;
  m_list->ApplyStyleChange(change, true, cStyleChange::kFirstSelectedRow);
  return true;
}

// ---------------- registration ----------------

void RegisterStylePages() {
  // The maker also points three panel hooks at the new page, which lets the panel ask for the
  // selected style without knowing the page's type.
  RegisterToolPageMaker(kPageStyleList, [](cToolPanel& panel) {
    auto page = std::make_unique<cStyleListPanel>(&panel);
    // Taken before the page is moved into the return value. The hooks keep this plain pointer and
    // do not own the page, so they may be called only while it lives.
    cStyleListPanel* list = page.get();
    ToolPanelHooks().selectedStyleItem = [list] { return list->GetSelectedStyle(); };
    ToolPanelHooks().selectedStyleKind = [list] { return StyleListModel::KindOf(list->GetSelectedStyle()); };
    ToolPanelHooks().outlineFillKind = [list] {
      auto* o = dynamic_cast<cStyle::cOutline*>(list->GetSelectedStyle());
      // -1 tells callers that no outline is selected, which keeps it apart from the fill kinds 0
      // and 1.
      return o ? o->fillKind : -1;
    };
    return std::unique_ptr<cToolPage>(std::move(page));
  });
  // Finds the list page when a maker runs, not at registration, so the list page should be in the
  // panel before the item pages are made. If the lookup gives null, the item page is built with a
  // null list and its Send does nothing. The makers capture this lambda by value, so they can
  // outlive this function.
  auto list = [](cToolPanel& panel) { return dynamic_cast<cStyleListPanel*>(panel.GetPage(kPageStyleList)); };
  // The outline page also gets the tool panel, because switching its fill kind refreshes other
  // pages.
  RegisterToolPageMaker(kPageStyleOutline, [list](cToolPanel& p) {
    return std::unique_ptr<cToolPage>(std::make_unique<cStyleOutlinePanel>(list(p), &p));
  });
  RegisterToolPageMaker(kPageStyleBorder, [list](cToolPanel& p) {
    return std::unique_ptr<cToolPage>(std::make_unique<cStyleBorderPanel>(list(p)));
  });
  RegisterToolPageMaker(kPageStyleRound, [list](cToolPanel& p) {
    return std::unique_ptr<cToolPage>(std::make_unique<cStyleRoundPanel>(list(p)));
  });
  RegisterToolPageMaker(kPageStyleGlassShadow, [list](cToolPanel& p) {
    return std::unique_ptr<cToolPage>(std::make_unique<cStyleGlassShadowPanel>(list(p)));
  });
  RegisterToolPageMaker(kPageStyleColorFill, [list](cToolPanel& p) {
    return std::unique_ptr<cToolPage>(std::make_unique<cStyleColorFillPanel>(list(p)));
  });
  RegisterToolPageMaker(kPageStyleShadow, [list](cToolPanel& p) {
    return std::unique_ptr<cToolPage>(std::make_unique<cStyleShadowPanel>(list(p)));
  });
  RegisterToolPageMaker(kPageStyleGlow, [list](cToolPanel& p) {
    return std::unique_ptr<cToolPage>(std::make_unique<cStyleGlowPanel>(list(p)));
  });
  RegisterToolPageMaker(kPageStyleBevel, [list](cToolPanel& p) {
    return std::unique_ptr<cToolPage>(std::make_unique<cStyleBevelAndEmbossPanel>(list(p)));
  });
  RegisterToolPageMaker(kPageStyleFrame, [list](cToolPanel& p) {
    return std::unique_ptr<cToolPage>(std::make_unique<cStyleFramePanel>(list(p)));
  });
  RegisterToolPageMaker(kPageStyleTexture, [list](cToolPanel& p) {
    return std::unique_ptr<cToolPage>(std::make_unique<cStyleTexturePanel>(list(p)));
  });
  RegisterToolPageMaker(kPageStyleGradationFill, [list](cToolPanel& p) {
    return std::unique_ptr<cToolPage>(std::make_unique<cStyleGradationFillPanel>(list(p)));
  });
}
