/*
 * Runs the modal dialogs that ask for a new image size or canvas size on Windows. A run function
 * copies the request into dialog members, shows the dialog and copies the results back. In
 * between, OnCommand routes control notifications to handlers that recompute pixel sizes with the
 * size model's functions and rewrite the related boxes. Writing a box can raise another change
 * notification, so handlers hold m_updating while they write and OnCommand ignores edits
 * meanwhile. In the resize dialog the reference width and height are the base for both percent
 * values and linked sides.
 */
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <climits>

#include "editor/image_size_dialog.h"
#include "foundation/text_table.h"
#include "resources/resource_ids.h"
#include "toolkit/core/skin/skin.h"

namespace {

// Stays null until SetImageDialogColorPicker is called; until then PickColor reports false, just
// as for a cancelled choice.
std::atomic<ImageDialogColorPicker> g_picker{nullptr};

// The pointer is loaded once, so the null test and the call use the same picker even if another
// thread stores a new one in between.
bool PickColor(std::uint32_t& color, Window::cWindow* owner) {
  ImageDialogColorPicker picker = g_picker.load();
  return picker && picker(color, owner);
}

// Replaces a missing text with an empty one, so callers can pass the result on without a null
// test.
const char16_t* Text(std::int32_t id) {
  const char16_t* text = GetUIText(id);
  return text ? text : u"";
}

// A control id that the dialog template lacks is skipped and the member stays without a window.
void Bind(Window::cWindow& control, HWND dialog, int id) {
  if (HWND child = GetDlgItem(dialog, id)) control.Subclass(child, 0);
}

Window::cWindow* OwnerOf(HWND dialog) { return Window::cWindow::FromHandle(GetWindow(dialog, GW_OWNER)); }

// The box shows a whole number without telling the dialog.
void ShowInt(Window::cNumberEditBox& box, std::int32_t min, std::int32_t max, std::int32_t value) {
  Window::cNumberFormat format;
  box.SetFormat(format);
  box.SetRangeAndValue(min, max, value);
}

// The value is clamped to the field's limits before it is shown. Pixel fields (0 decimals) go in
// as integers, which cuts off any fraction; the other units make the box a float box, and BoxValue
// later picks the matching member.
void ShowField(Window::cNumberEditBox& box, const cSizeField& field, float value) {
  Window::cNumberFormat format;
  format.decimals = field.decimals;
  box.SetFormat(format);
  const float shown = std::clamp(value, field.min, field.max);
  if (field.decimals == 0) {
    box.SetRangeAndValue(std::int32_t(field.min), std::int32_t(field.max), std::int32_t(shown));
  } else {
    box.SetRange(0, kMaxSizePixels * 100);
    box.SetRangeAndValueFloat(field.min, field.max, shown);
  }
}

}  // namespace

void SetImageDialogColorPicker(ImageDialogColorPicker picker) { g_picker.store(picker); }
bool PickImageDialogColor(std::uint32_t& color, Window::cWindow* owner) { return PickColor(color, owner); }

// --- cImageSizeDialog ---

cImageSizeDialog::cImageSizeDialog() { m_skin = Skin::GetCurrentSkin(); }

cImageSizeDialog::~cImageSizeDialog() = default;

// A box changes between integer and float when the unit changes, so the handlers read width and
// height through here instead of using one member directly.
float cImageSizeDialog::BoxValue(const Window::cNumberEditBox& box) {
  return box.IsFloatBox() ? box.floatValue : float(box.intValue);
}

// Shows a pixel size converted to the current unit. It reads widthUnit for both sides, which works
// because SetUnits keeps the two units equal.
void cImageSizeDialog::ShowField(Window::cNumberEditBox& box, std::int32_t pixels, std::int32_t reference) {
  const cSizeField field = SizeFieldForPixels(pixels, widthUnit, ppi, reference);
  ::ShowField(box, field, field.value);
}

bool cImageSizeDialog::OnInitDialog() {
  // Filling the controls below may send change notifications; the flag keeps OnCommand from taking
  // them as user edits.
  m_updating = true;
  Bind(m_categoryBox, m_handle, IDC_SIZE_CATEGORY);
  Bind(m_presetBox, m_handle, IDC_PRESET);
  Bind(m_widthBox, m_handle, IDC_SIZE_WIDTH);
  Bind(m_widthUnitBox, m_handle, IDC_SIZE_WIDTH_UNIT);
  Bind(m_heightBox, m_handle, IDC_SIZE_HEIGHT);
  Bind(m_heightUnitBox, m_handle, IDC_SIZE_HEIGHT_UNIT);
  Bind(m_resolutionBox, m_handle, IDC_SIZE_RESOLUTION);
  Bind(m_resolutionUnitBox, m_handle, IDC_SIZE_RESOLUTION_UNIT);
  Bind(m_keepAspectCheck, m_handle, IDC_KEEP_ASPECT);
  cDialog::OnInitDialog();
  m_widthBox.SetRange(1, kMaxSizePixels);
  m_heightBox.SetRange(1, kMaxSizePixels);

  // The position of each item is the unit's constant (0 pixels, 1 inches, 2 centimetres, 3
  // percent), because OnCommand passes the list index straight to SetUnits. Percent has to stay
  // last, since it is left out when m_percent is false.
  for (Window::cComboBox* box : {&m_widthUnitBox, &m_heightUnitBox}) {
    box->AddItem(Text(IDS_PIXELS));
    box->AddItem(Text(IDS_UNIT_INCHES));
    box->AddItem(Text(IDS_UNIT_CENTIMETERS));
    if (m_percent) box->AddItem(Text(IDS_UNIT_PERCENT));
  }
  m_resolutionUnitBox.AddItem(Text(IDS_UNIT_PIXELS_PER_INCH));
  m_resolutionUnitBox.AddItem(Text(IDS_UNIT_PIXELS_PER_CENTIMETER));
  // The value serves as a list index next, so anything other than per centimetre is taken as per
  // inch.
  if (resolutionUnit != kResolutionPerCentimetre) resolutionUnit = kResolutionPerInch;
  m_resolutionUnitBox.SetCurSel(resolutionUnit);
  ShowInt(m_resolutionBox, 1, kMaxResolution, ResolutionFieldFromPpi(ppi, resolutionUnit));

  for (const cSizeCategory& category : kSizeCategories) m_categoryBox.AddItem(Text(category.textId));

  // The references must be set before SetUnits, which converts through them. With percent as the
  // opening unit both boxes therefore start at 100, as long as that lies within the field's
  // limits.
  m_referenceWidth = width;
  m_referenceHeight = height;
  const std::int32_t lastUnit = m_percent ? kSizeUnitPercent : kSizeUnitCentimetres;
  // An unknown unit, or percent in a dialog without that item, falls back to pixels. The height
  // unit passed in is replaced by the width unit.
  SetUnits(widthUnit >= 0 && widthUnit <= lastUnit ? widthUnit : kSizeUnitPixels);

  // Index 1 is the monitor category. If the opening size equals one of its presets, that one is
  // selected: 800 x 600 in pixels selects index 2. Otherwise the list keeps the empty selection
  // made by FillPresetList. Selecting here applies nothing, as ApplyPreset runs only on a user's
  // choice.
  m_category = 1;
  m_categoryBox.SetCurSel(m_category);
  FillPresetList(m_category);
  const cSizeCategory& monitor = kSizeCategories[m_category];
  for (std::size_t i = 0; i < monitor.count; ++i)
    if (monitor.sizes[i].width == m_widthValue && monitor.sizes[i].height == m_heightValue) {
      m_presetBox.SetCurSel(std::int64_t(i));
      break;
    }

  m_keepAspectCheck.SetCheck(keepAspect ? 1 : 0);
  UpdateSizeText();
  CenterOn(OwnerOf(m_handle));
  m_updating = false;
  return true;
}

// Parses the raw text again with the widest possible limits, because the box's own value has
// already been clamped and no longer shows that the typed number was too large or too small. With
// a range of 1 to 10000, typed 12000 gives true. A box without a window gives false.
bool cImageSizeDialog::TypedBeyondRange(const Window::cNumberEditBox& box) {
  HWND handle = box.GetHandle();
  if (!handle) return false;
  wchar_t text[64] = {};
  GetWindowTextW(handle, text, 64);
  const char16_t* typed = reinterpret_cast<const char16_t*>(text);
  if (box.IsFloatBox()) {
    const float value = Window::ParseEditFloat(typed, -FLT_MAX, FLT_MAX);
    return value < box.floatMin || value > box.floatMax;
  }
  const std::int32_t value = Window::ParseEditInteger(typed, INT32_MIN, INT32_MAX);
  return value < box.intMin || value > box.intMax;
}

// Closes the dialog only if neither side was typed outside its range. The first offending box is
// reset to the value in effect, the limit is reported, and the box gets the focus with its text
// selected for retyping; the dialog then stays open.
void cImageSizeDialog::OnOK() {
  for (Window::cNumberEditBox* box : {&m_widthBox, &m_heightBox}) {
    if (!TypedBeyondRange(*box)) continue;
    // The value in effect is already the clamped one (and keep-aspect followed it).
    m_updating = true;
    box->ShowValue(false);
    m_updating = false;
    Container::cWideString text;
    text.Format(Text(IDS_IMAGE_SIZE_LIMIT), int(kMaxSizePixels));
    wchar_t caption[256] = {};
    GetWindowTextW(m_handle, caption, 256);
    MessageBoxW(m_handle, reinterpret_cast<const wchar_t*>(text.c_str()), caption, MB_OK | MB_ICONINFORMATION);
    box->SetFocus();
    SendMessageW(box->GetHandle(), EM_SETSEL, 0, -1);
    return;
  }
  cDialog::OnOK();
}

// Changes the unit of both sides together and shows the unchanged pixel sizes in it. The earlier
// m_updating is restored rather than cleared, because OnInitDialog and ApplyPreset call this in
// the middle of their own updates.
void cImageSizeDialog::SetUnits(std::int32_t unit) {
  const bool was = m_updating;
  m_updating = true;
  widthUnit = heightUnit = unit;
  m_widthUnitBox.SetCurSel(unit);
  m_heightUnitBox.SetCurSel(unit);
  UpdateSizeFields();
  m_updating = was;
}

void cImageSizeDialog::UpdateSizeFields() {
  const bool was = m_updating;
  m_updating = true;
  ShowField(m_widthBox, width, m_referenceWidth);
  ShowField(m_heightBox, height, m_referenceHeight);
  // Read back from the boxes, so that later conversions start from the value the box holds after
  // clamping.
  m_widthValue = BoxValue(m_widthBox);
  m_heightValue = BoxValue(m_heightBox);
  m_updating = was;
}

void cImageSizeDialog::UpdateSizeText() {
  const std::u16string line = FormatImageSizeLine(width, height);
  SetDlgItemTextW(m_handle, IDC_SIZE_TEXT, reinterpret_cast<const wchar_t*>(line.c_str()));
}

// Rebuilds the preset list without touching the size. An index outside the table, such as -1 for
// no selection, leaves everything as it was. m_category and the list must change together, since
// ApplyPreset uses the list index to look into that category's sizes.
void cImageSizeDialog::FillPresetList(std::int32_t category) {
  if (category < 0 || category >= std::int32_t(kSizeCategoryCount)) return;
  const bool was = m_updating;
  m_updating = true;
  m_category = category;
  m_presetBox.GetList().RemoveAllItems();
  m_presetBox.SetCurSel(-1);
  const cSizeCategory& c = kSizeCategories[category];
  for (std::size_t i = 0; i < c.count; ++i) m_presetBox.AddItem(FormatSizePreset(c, c.sizes[i]).c_str());
  m_updating = was;
}

// Takes over the resolution, unit and size of the chosen preset. A4, for example, is 21 x 29.7 cm
// at 300 ppi, which gives 300 x 21 / 2.54 = 2480 and 300 x 29.7 / 2.54 = 3507 pixels after
// truncation.
void cImageSizeDialog::ApplyPreset() {
  const std::int64_t index = m_presetBox.GetCurSel();
  const cSizeCategory& c = kSizeCategories[m_category];
  if (index < 0 || std::size_t(index) >= c.count) return;
  const cSizePreset& preset = c.sizes[index];
  m_updating = true;
  resolutionUnit = kResolutionPerInch;
  m_resolutionUnitBox.SetCurSel(resolutionUnit);
  ppi = c.ppi;
  ShowInt(m_resolutionBox, 1, kMaxResolution, ResolutionFieldFromPpi(ppi, resolutionUnit));
  SetUnits(c.unit);
  // Only the limits and decimals of these fields are used, so the pixel argument 1 is arbitrary.
  // They depend on ppi and unit, which is why both are set first.
  const cSizeField wf = SizeFieldForPixels(1, widthUnit, ppi, m_referenceWidth);
  const cSizeField hf = SizeFieldForPixels(1, heightUnit, ppi, m_referenceHeight);
  ::ShowField(m_widthBox, wf, preset.width);
  ::ShowField(m_heightBox, hf, preset.height);
  m_widthValue = preset.width;
  m_heightValue = preset.height;
  width = SizeValueToPixels(m_widthValue, widthUnit, ppi, m_referenceWidth);
  height = SizeValueToPixels(m_heightValue, heightUnit, ppi, m_referenceHeight);
  // The preset becomes the new reference, so linked sides follow its proportions and percent
  // values count from its size.
  m_referenceWidth = width;
  m_referenceHeight = height;
  UpdateSizeText();
  m_updating = false;
}

void cImageSizeDialog::OnWidthChanged() {
  m_widthValue = BoxValue(m_widthBox);
  width = SizeValueToPixels(m_widthValue, widthUnit, ppi, m_referenceWidth);
  if (keepAspect) {
    m_updating = true;
    height = KeepAspectPixels(width, m_referenceWidth, m_referenceHeight);
    // The shown height is scaled from the typed value, not from the truncated pixels, so fractions
    // of a unit survive. It is read back afterwards because ShowField may have clamped it.
    const cSizeField field = SizeFieldForPixels(1, heightUnit, ppi, m_referenceHeight);
    ::ShowField(m_heightBox, field, KeepAspectShown(m_widthValue, widthUnit, m_referenceWidth, m_referenceHeight));
    m_heightValue = BoxValue(m_heightBox);
    m_updating = false;
  }
  UpdateSizeText();
}

// Mirror of OnWidthChanged: the height leads, and the reference arguments swap places.
void cImageSizeDialog::OnHeightChanged() {
  m_heightValue = BoxValue(m_heightBox);
  height = SizeValueToPixels(m_heightValue, heightUnit, ppi, m_referenceHeight);
  if (keepAspect) {
    m_updating = true;
    width = KeepAspectPixels(height, m_referenceHeight, m_referenceWidth);
    const cSizeField field = SizeFieldForPixels(1, widthUnit, ppi, m_referenceWidth);
    ::ShowField(m_widthBox, field, KeepAspectShown(m_heightValue, heightUnit, m_referenceHeight, m_referenceWidth));
    m_widthValue = BoxValue(m_widthBox);
    m_updating = false;
  }
  UpdateSizeText();
}

// In pixels the size stays the same. In inches or centimetres the physical size stays and the
// pixels change: 8 inches go from 768 pixels at 96 ppi to 2400 at 300 ppi.
void cImageSizeDialog::OnResolutionChanged() {
  ppi = PpiFromResolutionField(m_resolutionBox.intValue, resolutionUnit);
  m_updating = true;
  // The upper limit of a physical unit shrinks as ppi grows, so the values are shown again under
  // the new limits. 50 inches fit at 96 ppi (limit about 104), but at 300 ppi they are clamped to
  // about 33.33.
  if (widthUnit != kSizeUnitPixels) {
    ::ShowField(m_widthBox, SizeFieldForPixels(1, widthUnit, ppi, m_referenceWidth), m_widthValue);
    ::ShowField(m_heightBox, SizeFieldForPixels(1, heightUnit, ppi, m_referenceHeight), m_heightValue);
    m_widthValue = BoxValue(m_widthBox);
    m_heightValue = BoxValue(m_heightBox);
  }
  m_updating = false;
  width = SizeValueToPixels(m_widthValue, widthUnit, ppi, m_referenceWidth);
  height = SizeValueToPixels(m_heightValue, heightUnit, ppi, m_referenceHeight);
  UpdateSizeText();
}

// Handlers run only for the notification they expect; other codes return false. While m_updating
// is set, a matching notification counts as handled but changes nothing.
bool cImageSizeDialog::OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) {
  const bool chosen = code == Window::cComboBox::kNotifyChosen;
  switch (id) {
    case IDC_SIZE_WIDTH:
    case IDC_SIZE_HEIGHT:
    case IDC_SIZE_RESOLUTION:
      if (code != EN_CHANGE) return false;
      if (m_updating) return true;
      if (id == IDC_SIZE_WIDTH) OnWidthChanged();
      else if (id == IDC_SIZE_HEIGHT) OnHeightChanged();
      else OnResolutionChanged();
      return true;
    case IDC_SIZE_WIDTH_UNIT:
    case IDC_SIZE_HEIGHT_UNIT: {
      if (!chosen) return false;
      if (m_updating) return true;
      const std::int64_t unit = (id == IDC_SIZE_WIDTH_UNIT ? m_widthUnitBox : m_heightUnitBox).GetCurSel();
      if (unit >= 0) SetUnits(std::int32_t(unit));
      return true;
    }
    case IDC_SIZE_RESOLUTION_UNIT: {
      if (!chosen) return false;
      if (m_updating) return true;
      const std::int64_t unit = m_resolutionUnitBox.GetCurSel();
      if (unit < 0) return true;
      // Only the display changes, not ppi: 300 pixels per inch becomes 118 per centimetre, and the
      // picture size is left alone.
      resolutionUnit = std::int32_t(unit);
      m_updating = true;
      ShowInt(m_resolutionBox, 1, kMaxResolution, ResolutionFieldFromPpi(ppi, resolutionUnit));
      m_updating = false;
      return true;
    }
    case IDC_KEEP_ASPECT:
      if (code != BN_CLICKED) return false;
      if (m_updating) return true;
      keepAspect = m_keepAspectCheck.GetCheck() ? 1 : 0;
      // Switching the link on makes the present size the reference, so the sides keep the
      // proportions they have now, not those the dialog opened with.
      if (keepAspect) {
        m_referenceWidth = width;
        m_referenceHeight = height;
      }
      return true;
    case IDC_SIZE_CATEGORY:
      if (!chosen) return false;
      if (!m_updating) FillPresetList(std::int32_t(m_categoryBox.GetCurSel()));
      return true;
    case IDC_PRESET:
      if (!chosen) return false;
      if (!m_updating) ApplyPreset();
      return true;
    default:
      return cDialog::OnCommand(id, code, sender);
  }
}

// --- cImageResizeDialog ---

cImageResizeDialog::cImageResizeDialog() { m_percent = true; }

cImageResizeDialog::~cImageResizeDialog() = default;

// The base class reads m_percent, which the constructor has already set, to offer the percent
// unit. It also clears m_updating at its end, so the flag is raised again for the controls added
// here.
bool cImageResizeDialog::OnInitDialog() {
  Bind(m_samplingBox, m_handle, IDC_SIZE_SAMPLING);
  cImageSizeDialog::OnInitDialog();
  m_updating = true;
  m_samplingBox.AddItem(Text(IDS_SAMPLING_NEAREST));
  m_samplingBox.AddItem(Text(IDS_SAMPLING_BILINEAR));
  m_samplingBox.AddItem(Text(IDS_SAMPLING_BICUBIC));
  // The list position is the sampling value itself; a value outside 0 to 2 selects bicubic.
  m_samplingBox.SetCurSel(sampling >= 0 && sampling <= 2 ? sampling : 2);
  m_keepAspectCheck.SetCheck(keepAspect ? 1 : 0);
  CenterOn(OwnerOf(m_handle));
  m_updating = false;
  return true;
}

// The choice is stored before the base class runs, since that call may end the dialog. If it
// refuses to close, the next OK stores the choice again.
void cImageResizeDialog::OnOK() {
  const std::int64_t chosen = m_samplingBox.GetCurSel();
  if (chosen >= 0) sampling = std::int32_t(chosen);
  cImageSizeDialog::OnOK();
}

// --- cCanvasSizeDialog ---

cCanvasSizeDialog::cCanvasSizeDialog() { m_skin = Skin::GetCurrentSkin(); }

cCanvasSizeDialog::~cCanvasSizeDialog() = default;

bool cCanvasSizeDialog::OnInitDialog() {
  Bind(m_widthBox, m_handle, IDC_SIZE_WIDTH);
  Bind(m_heightBox, m_handle, IDC_SIZE_HEIGHT);
  Bind(m_widthChangeBox, m_handle, IDC_SIZE_WIDTH_CHANGE);
  Bind(m_heightChangeBox, m_handle, IDC_SIZE_HEIGHT_CHANGE);
  Bind(m_keepAspectCheck, m_handle, IDC_KEEP_ASPECT);
  // Relies on nine consecutive ids from IDC_RADIO1, in the order of anchor 0 to 8; OnCommand turns
  // ids back into anchors the same way.
  for (int i = 0; i < 9; ++i) Bind(m_anchorButtons[i], m_handle, IDC_RADIO1 + i);
  Bind(m_colorBox, m_handle, IDC_COLOR_CHOICE);
  Bind(m_swatch, m_handle, IDC_USER_COLOR);
  cDialog::OnInitDialog();
  m_updating = true;
  // The order must match the item numbers in CanvasColorOfChoice. The last entry, index 5, opens
  // the colour picker and is tested by number in OnColorChoice.
  for (std::int32_t id : {IDS_FILL_BACKGROUND, IDS_FILL_FOREGROUND, IDS_FILL_WHITE, IDS_FILL_BLACK, IDS_FILL_GRAY,
                          std::int32_t(ID_USER_SELECT)})
    m_colorBox.AddItem(Text(id));
  m_colorBox.SetCurSel(0);
  ShowColor();
  if (anchor >= 0 && anchor <= 8) m_anchorButtons[anchor].SelectRadio();
  // The opening size is kept as the base for the change boxes and for keep-aspect, and no handler
  // alters it.
  m_currentWidth = newWidth;
  m_currentHeight = newHeight;
  ShowInt(m_widthBox, 1, kMaxSizePixels, newWidth);
  ShowInt(m_heightBox, 1, kMaxSizePixels, newHeight);
  // Read back so that the result equals what the box holds, even if the user presses OK without
  // editing.
  newWidth = m_widthBox.intValue;
  newHeight = m_heightBox.intValue;
  ShowInt(m_widthChangeBox, -kMaxSizePixels, kMaxSizePixels, 0);
  ShowInt(m_heightChangeBox, -kMaxSizePixels, kMaxSizePixels, 0);
  m_keepAspectCheck.SetCheck(keepAspect ? 1 : 0);
  SetDlgItemInt(m_handle, IDC_SIZE_CURRENT_WIDTH, UINT(m_currentWidth), TRUE);
  SetDlgItemInt(m_handle, IDC_SIZE_CURRENT_HEIGHT, UINT(m_currentHeight), TRUE);
  CenterOn(OwnerOf(m_handle));
  m_updating = false;
  return true;
}

void cCanvasSizeDialog::ShowColor() { m_swatch.SetColor(fillColor); }

// Derives the other side and its change box from the side just edited. The ratio comes from the
// opening size, so repeated edits do not drift: with 800 x 600, a new width of 1000 gives a height
// of 750 and a height change of 150.
void cCanvasSizeDialog::FollowOtherSide(bool widthSide) {
  if (!keepAspect) return;
  m_updating = true;
  if (widthSide) {
    newHeight = CanvasFollowingSide(newWidth, m_currentWidth, m_currentHeight);
    m_heightBox.SetValue(newHeight, false);
    m_heightChangeBox.SetValue(CanvasChangeOfSide(newHeight, m_currentHeight), false);
  } else {
    newWidth = CanvasFollowingSide(newHeight, m_currentHeight, m_currentWidth);
    m_widthBox.SetValue(newWidth, false);
    m_widthChangeBox.SetValue(CanvasChangeOfSide(newWidth, m_currentWidth), false);
  }
  m_updating = false;
}

// A typed side also updates its change box: 1000 with a current width of 800 shows 200.
// FollowOtherSide comes last because it needs the new side already stored.
void cCanvasSizeDialog::OnNewSideChanged(bool widthSide) {
  m_updating = true;
  if (widthSide) {
    newWidth = m_widthBox.intValue;
    m_widthChangeBox.SetValue(CanvasChangeOfSide(newWidth, m_currentWidth), false);
  } else {
    newHeight = m_heightBox.intValue;
    m_heightChangeBox.SetValue(CanvasChangeOfSide(newHeight, m_currentHeight), false);
  }
  m_updating = false;
  FollowOtherSide(widthSide);
}

// The reverse direction: a typed change sets the side. With a current width of 800, a change of
// -900 would give -100, which CanvasSideFromChange raises to 1.
void cCanvasSizeDialog::OnSideChangeChanged(bool widthSide) {
  m_updating = true;
  if (widthSide) {
    m_widthBox.SetValue(CanvasSideFromChange(m_currentWidth, m_widthChangeBox.intValue), false);
    newWidth = m_widthBox.intValue;
  } else {
    m_heightBox.SetValue(CanvasSideFromChange(m_currentHeight, m_heightChangeBox.intValue), false);
    newHeight = m_heightBox.intValue;
  }
  m_updating = false;
  FollowOtherSide(widthSide);
}

void cCanvasSizeDialog::OnColorChoice() {
  const std::int64_t item = m_colorBox.GetCurSel();
  if (item < 0) return;
  if (item == 5) {
    // The picker works on a copy, so a cancelled choice cannot alter the fill colour.
    std::uint32_t color = fillColor;
    if (PickColor(color, this)) fillColor = color;
  } else {
    fillColor = CanvasColorOfChoice(std::int32_t(item), fillColor, foregroundColor);
  }
  ShowColor();
}

bool cCanvasSizeDialog::OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) {
  switch (id) {
    case IDC_SIZE_WIDTH:
    case IDC_SIZE_HEIGHT:
    case IDC_SIZE_WIDTH_CHANGE:
    case IDC_SIZE_HEIGHT_CHANGE:
      if (code != EN_CHANGE) return false;
      if (m_updating) return true;
      if (id == IDC_SIZE_WIDTH || id == IDC_SIZE_HEIGHT) OnNewSideChanged(id == IDC_SIZE_WIDTH);
      else OnSideChangeChanged(id == IDC_SIZE_WIDTH_CHANGE);
      return true;
    case IDC_KEEP_ASPECT:
      if (code != BN_CLICKED) return false;
      // Only the flag changes here; the sides are linked from the next size edit on.
      if (!m_updating) keepAspect = m_keepAspectCheck.GetCheck() ? 1 : 0;
      return true;
    case IDC_COLOR_CHOICE:
      if (code != Window::cComboBox::kNotifyChosen) return false;
      if (!m_updating) OnColorChoice();
      return true;
    case IDC_USER_COLOR: {
      // A press on the swatch edits the fill colour as "User Select" does.
      if (code != Window::cColorBox::kCodeEdit && code != Window::cColorBox::kCodeQuickPick) return false;
      std::uint32_t color = fillColor;
      if (PickColor(color, this)) {
        fillColor = color;
        // Selecting the item under m_updating keeps a notification from it from reaching
        // OnColorChoice, which would open the picker a second time.
        m_updating = true;
        m_colorBox.SetCurSel(5);
        m_updating = false;
        ShowColor();
      }
      return true;
    }
    default:
      if (id >= IDC_RADIO1 && id <= IDC_RADIO9 && code == BN_CLICKED) {
        anchor = std::int32_t(id - IDC_RADIO1);
        m_anchorButtons[anchor].SelectRadio();
        return true;
      }
      return cDialog::OnCommand(id, code, sender);
  }
}

// --- running them ---

bool RunImageResizeDialog(cMvImageSizeRequest& request, Window::cWindow* owner) {
  cImageResizeDialog dialog;
  dialog.width = request.size.x;
  dialog.height = request.size.y;
  dialog.ppi = request.resolution;
  dialog.resolutionUnit = request.resolutionUnit;
  dialog.keepAspect = request.keepAspect ? 1 : 0;
  dialog.sampling = request.samplingFilter;
  dialog.widthUnit = request.widthUnit;
  dialog.heightUnit = request.heightUnit;
  // Any result other than IDOK leaves the request untouched.
  if (dialog.DoModal(IDD_IMAGE_SIZE, owner) != IDOK) return false;
  request.size = {dialog.width, dialog.height};
  // The resolution goes back in pixels per inch whichever unit the box was showing; resolutionUnit
  // only records the display choice.
  request.resolution = dialog.ppi;
  request.resolutionUnit = dialog.resolutionUnit;
  request.keepAspect = dialog.keepAspect != 0;
  request.samplingFilter = dialog.sampling;
  request.widthUnit = dialog.widthUnit;
  request.heightUnit = dialog.heightUnit;
  return true;
}

bool RunCanvasSizeDialog(cMvCanvasSizeRequest& request, Window::cWindow* owner) {
  cCanvasSizeDialog dialog;
  dialog.fillColor = request.backgroundColor;
  dialog.foregroundColor = request.foregroundColor;
  dialog.newWidth = request.size.x;
  dialog.newHeight = request.size.y;
  dialog.anchor = request.anchorIndex;
  dialog.keepAspect = request.keepAspect ? 1 : 0;
  const bool ok = dialog.DoModal(IDD_IMAGE_CANVAS_SIZE, owner) == IDOK;
  // Anchor and keep-aspect are written back even after a cancel, so the caller gets the last
  // settings. Size and colour change only on OK.
  request.anchorIndex = dialog.anchor;
  request.keepAspect = dialog.keepAspect != 0;
  if (!ok) return false;
  request.size = {dialog.newWidth, dialog.newHeight};
  request.chosenColor = dialog.fillColor;
  return true;
}
