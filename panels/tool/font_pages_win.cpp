/*
 * Edits the text tool's font style from two tool pages and passes the changes on. Control changes
 * arrive in OnPageCommand, which writes into the tool's own cFontStyle and then calls the
 * applyFontChoice hook with a mask of the changed fields; paragraph alignment goes to the text and
 * select tools instead. UpdateValues copies the other way, with m_updating set so that
 * notifications from the number and combo boxes are not taken for user input. CreateRows has to
 * come before InitValues, which fills the controls it made. The face list is filled later, by a
 * message the font page posts to itself.
 */
#include <windows.h>
#include <shlobj.h>
#include <commctrl.h>

#include "panels/tool/font_pages.h"

#include <algorithm>
#include <memory>

#include "document/object.h"
#include "editor/doc.h"
#include "editor/tools/select_tool.h"
#include "editor/tools/text_tool.h"
#include "foundation/application.h"
#include "foundation/text_table.h"
#include "panels/tool/object_pages_model.h"
#include "panels/tool/row_helpers_win.h"
#include "panels/tool/tool_page_registry.h"
#include "panels/tool/tool_panel.h"
#include "raster/canvas.h"
#include "raster/fill.h"
#include "raster/font_style.h"
#include "raster/stroke.h"
#include "raster/gdi_win.h"
#include "resources/resource_ids.h"
#include "toolkit/core/menu.h"
#include "toolkit/core/tool_tip.h"
#include "toolkit/frames/frame_wnd.h"
#include "toolkit/frames/property_model.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/skin/skin_colors.h"
#include "toolkit/core/ui_text.h"

using namespace ObjectPages;

namespace {

// Room between a face's name and its sample.
constexpr std::int32_t kNameGap = 8;

// Notification codes as OnPageCommand gets them. The combos share 0 for a choice from the list and
// add 1 for changed text and 2 for leaving the box.
constexpr std::uint32_t kClicked = 0, kKillFocus = 0x200, kEditChange = 0x300;
constexpr std::int32_t kStyleBitmap = 102, kAlignBitmap = 1301, kFontMenu = 2139;
// InitValues adds these to the size combo in this order, and OnPageCommand turns a selected row
// back into a size by its index: row 3 is 12.
constexpr std::array<std::int32_t, 26> kSizes = {8,  9,  10, 12,  14,  16,  18,  20,  24,  28,  30,  35,  40,
                                                 50, 60, 80, 100, 120, 140, 160, 180, 200, 250, 300, 400, 500};
// The position in this table is the bit number in cFontStyle::Style and the shift from kFieldBold,
// so the order cannot change on its own.
constexpr std::array<std::int32_t, 4> kStyleIds = {IDC_FONT_STYLE_BOLD, IDC_FONT_STYLE_ITALIC,
                                                   IDC_FONT_STYLE_UNDERLINE, IDC_FONT_STYLE_STRIKE_OUT};
// The position here is the alignment number handed to SetParagraphAlignment and SetTextAlignment.
constexpr std::array<std::int32_t, 4> kAlignIds = {IDC_ALIGN_LEFT, IDC_ALIGN_CENTER, IDC_ALIGN_RIGHT, IDC_ALIGN_BOTH};

// Both pointers are borrowed. They stay null until the makers in RegisterFontPages run, so callers
// of the getters have to allow for null.
cFontDialog* g_fontPage = nullptr;
cParagraphDialog* g_paragraphPage = nullptr;

// A hook that is not installed gives null, or -1 for the current tool, so callers test only the
// result and not the hook.
cMvDoc* ActiveDocument() { return ToolPanelHooks().activeDocument ? ToolPanelHooks().activeDocument() : nullptr; }
std::int32_t CurrentTool() { return ToolPanelHooks().currentTool ? ToolPanelHooks().currentTool() : -1; }
cTextTool* TextTool() { return ShapePageHooks().textTool ? ShapePageHooks().textTool() : nullptr; }
cSelectTool* SelectTool() { return ShapePageHooks().selectTool ? ShapePageHooks().selectTool() : nullptr; }

std::int32_t LineHeightOf(Window::cWindow* panel) { return Window::PropertyLineHeight(panel); }
void SetFontOf(Window::cWindow& control, Window::cWindow* panel) {
  Skin::cSkin* skin = panel && panel->GetSkin() ? panel->GetSkin() : Skin::GetCurrentSkin();
  if (skin && control.GetHandle())
    SendMessageW(control.GetHandle(), WM_SETFONT, WPARAM(skin->GetFont(Skin::FontNormal)), TRUE);
}
bool MakeButton(Window::cWindow& b, const char16_t* text, std::uint32_t style, const cRect& r,
                Window::cWindow* panel, std::int32_t id) {
  if (!b.CreateControl(0, text, style | WS_CHILD | WS_VISIBLE, r, panel, std::uint32_t(id), true)) return false;
  SetFontOf(b, panel);
  return true;
}
using ToolRows::DestroyControl;
using ToolRows::Place;
using ToolRows::RowRectOf;
using ToolRows::ShowControl;
// Joins the panel at the height, with its label in the left third.
cRect OpenLabeled(Window::cLabeledProperty& row, std::int32_t labelId, std::int32_t height, Window::cWindow* panel) {
  row.rowHeight = height;
  row.AddToPanel(panel);
  const cRect rect = RowRectOf(row, panel);
  row.CreateRow(labelId, rect, panel);
  return rect;
}
// The label's third of a row: (w - 8) / 3.
std::int32_t LabelWidth(const cRect& r) { return (r.right - r.left - 8) / 3; }

void FocusMainWindow() {
  Window::cWindow* main = ToolPanelHooks().commandTarget ? ToolPanelHooks().commandTarget() : nullptr;
  if (main && main->GetHandle()) SetFocus(main->GetHandle());
}

// The undo flag of a number box change: with a slider, unless it is dragged.
bool UndoFlag(cAttrPageBase& page, Window::cNumberEditBox& box) { return page.BoxFinal(box); }

// Called by EnumFontFamiliesExW for each font it finds; the builder travels through the LPARAM.
// Returning nonzero keeps the enumeration going, zero would stop it at this face.
int CALLBACK CollectFace(const LOGFONTW* logFont, const TEXTMETRICW* metric, DWORD type, LPARAM data) {
  auto* builder = reinterpret_cast<cFontListBuilder*>(data);
  const auto* full = reinterpret_cast<const ENUMLOGFONTEXW*>(logFont);
  const auto* ntm = reinterpret_cast<const NEWTEXTMETRICEXW*>(metric);
  builder->Add(reinterpret_cast<const char16_t*>(logFont->lfFaceName),
               reinterpret_cast<const char16_t*>(full->elfFullName), std::uint32_t(type),
               std::uint32_t(ntm->ntmTm.ntmFlags));
  return 1;
}

Painter::Color SkinColour(Skin::cSkin* skin, Skin::SkinColorIndex index, Painter::Color fallback) {
  return skin ? skin->GetColor(index) : fallback;
}

}  // namespace

cFontDialog* GetFontPage() { return g_fontPage; }
cParagraphDialog* GetParagraphPage() { return g_paragraphPage; }

// ---------------- typeface combo ----------------

cFontComboBox::~cFontComboBox() { FreeFonts(); }

void cFontComboBox::OnAttach(std::uint32_t extraStyle) { cComboBox::OnAttach(extraStyle | 0x10); }

void cFontComboBox::OnDestroy() {
  FreeFonts();
  cComboBox::OnDestroy();
}

// Clearing the map after the deletes makes a second call harmless, which matters because both
// OnDestroy and the destructor come here. Entries can be null where a font could not be created.
void cFontComboBox::FreeFonts() {
  for (auto& [face, font] : m_fonts)
    if (font) DeleteObject(static_cast<HFONT>(font));
  m_fonts.clear();
}

bool cFontComboBox::OnNotify(tagNMHDR* header, Window::LResult* result) {
  // Only the draw request of this combo's own list is handled here; everything else keeps the base
  // behaviour.
  if (!(header && header->code == Window::cListBox::kNotifyOwnerDraw && header->hwndFrom == GetList().GetHandle()))
    return cComboBox::OnNotify(header, result);
  auto* record = reinterpret_cast<Window::cListBox::cDrawNotify*>(header);
  if (result) *result = 1;
  if (!record->dc) return true;
  Window::cComboListBox& list = GetList();
  // The paint origin is not public in cListBox. A derived struct may name the member, and the
  // pointer it forms has the base type, so it works on a list that is not a cOrigin.
  struct cOrigin : Window::cListBox {
    static cPoint Of(const Window::cListBox& list) { return list.*(&cOrigin::m_paintOrigin); }
  };
  const cPoint o = cOrigin::Of(list);
  const cRect& c = record->rects.cell;
  // The cell comes in the list's coordinates and is moved by the paint origin into those of the
  // drawing context: a top of 240 with an origin of 200 is drawn at 40.
  cRect cell{c.left - o.x, c.top - o.y, c.right - o.x, c.bottom - o.y};
  Skin::cSkin* skin = m_skin ? m_skin : Skin::GetCurrentSkin();
  // The record may carry no item, which counts as not selected.
  const bool selected = record->item && (record->item->state & Window::cListBox::kSelected) != 0;
  const bool current = record->index == list.GetCurrentIndex();
  const bool hot = record->index == list.GetHotIndex();
  // A selected, current or hot row: a rounded highlight over the whole row.
  if (selected || current || hot) {
    // GDI may hold back calls in a batch while the canvas draws straight on the same picture. The
    // flush puts earlier GDI output down first, so it cannot land on top of the highlight.
    GdiFlush();
    const Painter::Color base =
        SkinColour(skin, selected ? Skin::SelectedBackColor : Skin::HotBackColor, selected ? 0xFF3399FFu : 0xFFCCE4FFu);
    Painter::cGradationFill shaded;
    Painter::cSolidFill solid(base);
    // The gradation is set up only with a skin; without one the solid fill is passed to
    // FillRoundRect instead.
    if (skin) skin->SetShadedGradation(shaded, base, cPoint{cell.left, cell.top}, cPoint{cell.left, cell.bottom}, false);
    Painter::cStrokeStyle line;
    line.color = base;
    line.width = 1.0f;
    Painter::cCanvas canvas(record->dc->picture);
    cRect round = cell;
    canvas.FillRoundRect(round, 6, skin ? static_cast<Painter::cFill*>(&shaded) : &solid, &line);
  }
  HDC hdc = record->dc->hdc;
  const Painter::Color colour =
      SkinColour(skin, selected ? Skin::SelectedTextColor : Skin::WindowTextColor, 0xFF000000u);
  // Transparent mode keeps the text from painting background boxes over the highlight. The old
  // mode and colour are put back at the end, as the context belongs to the caller.
  const int oldMode = SetBkMode(hdc, TRANSPARENT);
  const COLORREF oldColour = SetTextColor(hdc, GDI::ToColorRef(colour));
  const Container::cWideString& faceText = list.GetItemText(record->index);
  const std::u16string face(faceText.c_str() ? faceText.c_str() : u"");
  // The face's name in the left third, in the list's font, clear of its sample (the
  // list is made wide enough for the longest name; past that it ends in an ellipsis).
  RECT name{cell.left + 1, cell.top + 1, cell.left + cell.Width() / 3 - kNameGap, cell.bottom};
  // In a cell 420 wide the name ends at 140 - 8 = 132 and the sample starts at 140. DT_NOPREFIX
  // shows an ampersand in a name as itself instead of underlining the next letter.
  DrawTextW(hdc, reinterpret_cast<const wchar_t*>(face.c_str()), int(face.size()), &name,
            DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  // The sample in the other two thirds, in the face itself at the row height less 7.
  if (!face.empty()) {
    // A cell 24 high gives a font height of 17; the lower bound of 1 keeps very low cells from
    // giving zero or less.
    const std::int32_t height = std::max(1, cell.Height() - 7);
    // The height is part of the key as a single character, so a change of row height makes a new
    // font rather than reusing one of the wrong size. The separator keeps it apart from the face's
    // name.
    const std::u16string key = face + u"\x1f" + std::u16string(1, char16_t(height));
    // The reference points into the map: the first use adds a null slot that is filled in place
    // below. If creation fails the slot stays null and the next draw tries again.
    void*& font = m_fonts[key];
    if (!font) {
      LOGFONTW lf{};
      // A negative height asks for the character height without internal leading; a positive one
      // would mean the whole cell height.
      lf.lfHeight = -height;
      lf.lfCharSet = DEFAULT_CHARSET;
      // lfFaceName holds 32 characters. Copying at most 31 into the zeroed structure leaves a
      // terminator, and longer names are cut.
      const std::size_t n = std::min<std::size_t>(face.size(), 31);
      std::copy_n(reinterpret_cast<const wchar_t*>(face.c_str()), n, lf.lfFaceName);
      font = CreateFontIndirectW(&lf);
    }
    const std::u16string& text = sample.empty() ? face : sample;
    RECT r{cell.left + cell.Width() / 3, cell.top, cell.right, cell.bottom};
    // When no font could be made the sample is still drawn, in whatever font the context has.
    HGDIOBJ old = font ? SelectObject(hdc, static_cast<HFONT>(font)) : nullptr;
    DrawTextW(hdc, reinterpret_cast<const wchar_t*>(text.c_str()), int(text.size()), &r,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    // The cached font must not stay selected, because FreeFonts may delete it and GDI does not
    // delete a selected font properly.
    if (old) SelectObject(hdc, old);
  }
  SetTextColor(hdc, oldColour);
  SetBkMode(hdc, oldMode);
  return true;
}

cFontComboProperty::~cFontComboProperty() {
  DestroyControl(combo);
  DestroyControl(button);
}

bool cFontComboProperty::Create(Window::cWindow* panel) {
  const cRect rect = OpenLabeled(*this, IDS_TYPEFACE_, LineHeightOf(panel) + 4, panel);
  const Window::cRowGrid g = Window::ComputeRowGrid(rect);
  cRect place = g.columns23;
  // The height given when a combo box is created includes its drop-down part. Layout sets the
  // row's real rectangle at the end.
  place.bottom = place.top + 200;
  HWND h = CreateWindowExW(0, L"ComboBox", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | 0x212, place.left,
                           place.top, place.Width(), place.Height(), panel->GetHandle(),
                           reinterpret_cast<HMENU>(INT_PTR(IDC_FONT)), GetModuleHandleW(nullptr), nullptr);
  const bool ok = h && combo.Subclass(h, 0);
  // The skin's menu glyph; its tip names the menu.
  MakeButton(button, u"\u25BE", BS_PUSHBUTTON, {0, 0, 1, 1}, panel, kMenuButton);
  if (HWND tip = Window::GetSharedToolTip() ? Window::GetSharedToolTip()->GetHandle() : nullptr)
    if (button.GetHandle()) {
      TOOLINFOW info{};
      info.cbSize = sizeof(info);
      // TTF_IDISHWND makes uId the button's window handle, and TTF_SUBCLASS lets the tip watch
      // that window's mouse messages by itself, so the panel need not relay them.
      info.uFlags = TTF_SUBCLASS | TTF_IDISHWND;
      info.hwnd = panel->GetHandle();
      info.uId = reinterpret_cast<UINT_PTR>(button.GetHandle());
      info.lpszText = const_cast<LPWSTR>(reinterpret_cast<LPCWSTR>(GetUITextOrEmpty(IDS_FONT_OPTIONS_TIP)));
      SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    }
  Layout(rect);
  // Only the combo decides the result; the row still counts as created when its button or the tip
  // is missing.
  return ok;
}

void cFontComboProperty::Layout(const cRect& rect) {
  PlaceLabel(rect, LineHeightOf(combo.GetParentObject()));
  // For a row from 0 to 308 and a scroll bar 17 wide, the label takes 100, the combo starts at
  // 104, the button covers 287 to 308 and the combo gets 179 pixels, 4 short of the button.
  const std::int32_t left = rect.left + LabelWidth(rect) + 4;
  const std::int32_t buttonWidth = GetSystemMetrics(SM_CXVSCROLL) + 4;
  Place(button, {rect.right - buttonWidth, rect.top, rect.right, rect.bottom});
  // SWP_NOZORDER keeps the combo's place in the tab order, and the width never falls below 1 in a
  // narrow panel.
  if (combo.GetHandle())
    SetWindowPos(combo.GetHandle(), nullptr, left, rect.top, std::max(1, rect.right - buttonWidth - 4 - left),
                 rect.bottom - rect.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void cFontComboProperty::Show(bool show) {
  cLabeledProperty::Show(show);
  ShowControl(combo, show);
  ShowControl(button, show);
}

// ---------------- style and alignment rows ----------------

namespace {

// Buttons are one and a half times as wide as they are high, with a quarter of the height between
// them. At height 20 each is 30 wide and the next starts 35 further on.
void LayoutFour(std::array<cPictureButton, 4>& buttons, const cRect& rect, std::int32_t count) {
  const std::int32_t h = rect.bottom - rect.top;
  std::int32_t x = rect.left + LabelWidth(rect) + 4;
  for (std::int32_t i = 0; i < count; ++i) {
    Place(buttons[std::size_t(i)], {x, rect.top, x + h * 3 / 2, rect.bottom});
    x += h * 3 / 2 + h / 4;
  }
}

}  // namespace

cFontStyleProperty::~cFontStyleProperty() {
  for (auto& b : buttons) DestroyControl(b);
}

bool cFontStyleProperty::Create(Window::cWindow* panel) {
  const cRect rect = OpenLabeled(*this, IDS_STYLE_, LineHeightOf(panel) + 4, panel);
  bool ok = true;
  // All four are tried even after a failure, which is kept in ok. The automatic check boxes flip
  // themselves on a click, so OnPageCommand only has to read the new state. WS_GROUP on the first
  // one starts the group for the arrow keys.
  for (std::size_t i = 0; i < 4; ++i)
    ok &= MakeButton(buttons[i], GetUITextOrEmpty(kStyleIds[i]),
                     BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_TABSTOP | (i == 0 ? WS_GROUP : 0), {0, 0, 1, 1}, panel,
                     kStyleIds[i]);
  Layout(rect);
  return ok;
}

void cFontStyleProperty::Layout(const cRect& rect) {
  PlaceLabel(rect, LineHeightOf(buttons[0].GetParentObject()));
  LayoutFour(buttons, rect, 4);
}

void cFontStyleProperty::Show(bool show) {
  cLabeledProperty::Show(show);
  // Underline and Strikethrough stay hidden.
  ShowControl(buttons[0], show);
  ShowControl(buttons[1], show);
  ShowControl(buttons[2], false);
  ShowControl(buttons[3], false);
}

cParagraphAlignProperty::~cParagraphAlignProperty() {
  for (auto& b : buttons) DestroyControl(b);
}

bool cParagraphAlignProperty::Create(Window::cWindow* panel) {
  const cRect rect = OpenLabeled(*this, IDS_ALIGN_, LineHeightOf(panel) + 4, panel);
  bool ok = true;
  // Automatic radio buttons clear the others of their group when one is clicked. WS_GROUP
  // therefore goes to the first alone; on each button it would make four groups of one.
  for (std::size_t i = 0; i < 4; ++i)
    ok &= MakeButton(buttons[i], u"", BS_AUTORADIOBUTTON | BS_PUSHLIKE | (i == 0 ? WS_GROUP | WS_TABSTOP : 0),
                     {0, 0, 1, 1}, panel, kAlignIds[i]);
  Layout(rect);
  return ok;
}

void cParagraphAlignProperty::Layout(const cRect& rect) {
  PlaceLabel(rect, LineHeightOf(buttons[0].GetParentObject()));
  LayoutFour(buttons, rect, 4);
}

void cParagraphAlignProperty::Show(bool show) {
  cLabeledProperty::Show(show);
  for (auto& b : buttons) ShowControl(b, show);
}

// The base class places the whole row first, then the label is stretched to the start of the
// second column. In large-rows mode it shares only the upper half: a row from 0 to 48 has its
// label within 0 to 24.
void cFontNumberProperty::Layout(const cRect& rect) {
  cNumberProperty::Layout(rect);
  if (!label.GetHandle()) return;
  const cRect row = Window::GetLargeRowsMode() ? cRect{rect.left, rect.top, rect.right, (rect.top + rect.bottom) / 2} : rect;
  const Window::cRowGrid g = Window::ComputeRowGrid(row);
  const cRect line = Window::CenteredLabelRect(g.column1, Window::PropertyLineHeight(label.GetParentObject()));
  Place(label, {line.left, line.top, g.column2.left, line.bottom});
}

// ---------------- font page ----------------

cFontDialog::cFontDialog() : cAttrPageBase(IDD_TOOL_FONT) {}

void cFontDialog::CreateRows() {
  preset.Create(this);
  typeface.Create(this);
  size.Create(this);
  constexpr std::uint32_t both = Window::kNumberSpin | Window::kNumberSlider;
  widthRate.Create(IDS_WIDTH_RATE_, kWidthRate, 0, both | Window::kNumberSquareLaw, this);
  kerning.Create(IDS_KERNING_, kKerning, 0, both, this);
  tracking.Create(IDS_TRACKING_, kTracking, 0, both, this);
  styles.Create(this);
}

void cFontDialog::InitValues() {
  // The page's own painting leaves out its child windows, so the invalidation in UpdateValues does
  // not draw over the controls.
  if (m_handle) SetWindowLongW(m_handle, GWL_STYLE, GetWindowLongW(m_handle, GWL_STYLE) | WS_CLIPCHILDREN);
  // A borrowed pointer to the tool's live style: what the page writes through it changes the text
  // tool at once, even before applyFontChoice is called.
  if (cTextTool* tool = TextTool()) font = &tool->FontStyle();
  cFontComboBox& combo = typeface.combo;
  if (combo.GetHandle()) {
    // The list's report rows, which the large-rows mode scales by 3/2 itself: 24, or
    // 17 that it shows as 25, the nearest to 26 it can.
    struct cRows : Window::cListBox {
      static void Set(Window::cListBox& list, std::int32_t height) {
        list.*(&cRows::m_reportRowHeight) = height;
        list.*(&cRows::m_reportAreaHeight) = height - 2;
      }
    };
    cRows::Set(combo.GetList(), Window::GetLargeRowsMode() ? 26 * 2 / 3 : 24);
    // The row heights were written straight into the list's members, so its content size has to be
    // worked out again before the combo is laid out.
    combo.GetList().RecalcContentSize();
    combo.dropWidth = 420;
    combo.CalcLayout();
    combo.sample.assign(GetUITextOrEmpty(IDS_SAMPLE_TEXT) ? GetUITextOrEmpty(IDS_SAMPLE_TEXT) : u"");
  }
  // Setting ranges and start values can send change notifications. Without this guard
  // OnPageCommand would store the placeholders, such as size 20 or width rate 100, in the tool's
  // font.
  m_updating = true;
  if (size.combo.GetHandle()) {
    for (std::int32_t n : kSizes) {
      Container::cWideString text;
      text.Format(u"%d", int(n));
      size.combo.AddItem(text.c_str());
    }
    size.combo.SetIntegerFormat();
    size.combo.SetWholeRange(1, 1000);
    size.combo.SetIntValue(20);
  }
  kerning.box.SetRangeAndValue(-100, 100, 0);
  tracking.box.SetRangeAndValue(-100, 100, 0);
  Window::cNumberFormat f = widthRate.box.format;
  f.decimals = 1;
  f.unit.Assign(u"%");
  widthRate.box.SetFormat(f);
  widthRate.box.SetRangeAndValueFloat(1.0f, 999.9f, 100.0f);
  for (Window::cNumberProperty* row : {&widthRate, &kerning, &tracking}) row->box.ShowValue(false);
  m_updating = false;
  if (Application::g_app && Application::g_app->LoadBitmapStrip(stylePictures, kStyleBitmap, 4))
    for (std::size_t i = 0; i < 4 && i < stylePictures.Size(); ++i) styles.buttons[i].SetPicture(stylePictures[i]);
  // MakeButton creates every button visible, so Show has to run once to hide underline and
  // strikethrough.
  styles.Show(true);
  // Last, so that the font's real values replace the start values set above.
  UpdateValues();
}

void cFontDialog::UpdateValues() {
  // The style is fetched anew on each refresh; when the tool is not available the pointer from the
  // last time stays in use.
  if (cTextTool* tool = TextTool()) font = &tool->FontStyle();
  if (!font || !m_handle) return;
  m_updating = true;
  if (typeface.combo.GetHandle()) {
    // The combo has its own switch for edit changes, set here in addition to m_updating, so that
    // putting in the name is not reported as typing.
    typeface.combo.editChangesSuppressed = true;
    typeface.combo.SetText(font->Typeface.c_str() ? font->Typeface.c_str() : u"");
    typeface.combo.editChangesSuppressed = false;
  }
  // Skipped while ApplySize passes on a typed size, since applying it can lead back here in the
  // middle of the user's input.
  if (size.combo.GetHandle() && !m_typingSize) size.combo.SetFloatValue(font->Size);
  widthRate.box.SetValueFloat(ShownWidthRate(*font), false);
  // Clamping affects only what the box shows: a stored kerning of 150 appears as 100 and stays 150
  // in the font until the box is edited.
  kerning.box.SetValue(std::clamp(font->Kerning, -100, 100), false);
  tracking.box.SetValue(std::clamp(font->Tracking, -100, 100), false);
  // Button i shows bit i: a Style of 5 has bits 0 and 2 set, which checks bold and underline.
  for (std::size_t i = 0; i < 4; ++i) styles.buttons[i].SetCheck((font->Style >> i) & 1);
  m_updating = false;
  InvalidateRect(m_handle, nullptr, FALSE);
}

void cFontDialog::UpdateForDocument(cMvDoc*, std::uint32_t flags) {
  // One common bit is enough: 0x10, 0x20 or 0x400 each cause a refresh, while flags without them
  // leave the page alone.
  if (flags & 0x430) UpdateValues();
}

Window::LResult cFontDialog::WindowProc(std::uint32_t message, Window::WParam wParam, Window::LParam lParam) {
  // The list is filled on the page's first showing: WM_SHOWWINDOW, or the first
  // paint when the page came up with its parent (no WM_SHOWWINDOW then).
  constexpr std::uint32_t kFillFonts = WM_APP + 74;
  if (message == kFillFonts) {
    m_fillPosted = false;
    // Checked again because the reload command may have filled the list between the posting and
    // the arrival of this message.
    if (FontCount() == 0) {
      FillFontList();
      if (font && typeface.combo.GetHandle()) {
        typeface.combo.editChangesSuppressed = true;
        typeface.combo.SetText(font->Typeface.c_str() ? font->Typeface.c_str() : u"");
        typeface.combo.editChangesSuppressed = false;
      }
    }
    return 0;
  }
  if ((message == WM_SHOWWINDOW && wParam) || (message == WM_PAINT && !m_fillTried)) {
    // A paint asks once only: a system without faces must not fill on every paint.
    if (FontCount() == 0 && !m_fillPosted && m_handle) {
      m_fillPosted = true;
      m_fillTried = true;
      // Posting lets the page finish showing or painting before the enumeration of the fonts.
      // m_fillPosted keeps a second request out of the queue until the first has been handled.
      PostMessageW(m_handle, kFillFonts, 0, 0);
    }
    if (message == WM_SHOWWINDOW) {
      cAttrPageBase::WindowProc(message, wParam, lParam);
      return 1;
    }
  }
  // A paint comes through here even when it has just asked for the fill; it still has to be
  // carried out.
  return cAttrPageBase::WindowProc(message, wParam, lParam);
}

// Zero means an empty list or no combo at all. The first showing takes it as the sign that the
// list is still to be filled.
std::size_t cFontDialog::FontCount() {
  return typeface.combo.GetHandle() ? std::size_t(typeface.combo.GetList().GetItemCount()) : 0;
}

void cFontDialog::FillFontList() {
  cFontComboBox& combo = typeface.combo;
  if (!combo.GetHandle()) return;
  HCURSOR old = SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_WAIT)));
  // The rows go before the fonts that drew them. The cache is emptied as well, so that samples
  // after a reload are drawn with newly created fonts.
  combo.GetList().RemoveAllItems();
  combo.FreeFonts();
  cFontListBuilder builder;
  // An information context is enough, as the fonts are only listed and nothing is drawn.
  if (HDC ic = CreateICW(L"DISPLAY", nullptr, nullptr, nullptr)) {
    LOGFONTW lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    EnumFontFamiliesExW(ic, &lf, CollectFace, reinterpret_cast<LPARAM>(&builder), 0);
    DeleteDC(ic);
  }
  for (const std::u16string& face : builder.Faces()) combo.AddItem(face.c_str());
  // The names' third holds the longest name: the list grows past its 420 pixels for it,
  // up to the screen's width.
  std::int32_t longest = 0;
  Skin::cSkin* skin = Skin::GetCurrentSkin();
  if (HDC dc = GetDC(nullptr)) {
    // The names are measured in the skin font the list is meant to show them in; measured in
    // another font, the column could come out too narrow.
    HGDIOBJ old = skin && skin->GetFont(Skin::FontNormal) ? SelectObject(dc, skin->GetFont(Skin::FontNormal)) : nullptr;
    for (const std::u16string& face : builder.Faces()) {
      SIZE extent{};
      if (GetTextExtentPoint32W(dc, reinterpret_cast<const wchar_t*>(face.c_str()), int(face.size()), &extent))
        longest = std::max<std::int32_t>(longest, extent.cx);
    }
    if (old) SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
  }
  // Names take a third of the width, hence the factor 3. A longest name of 150 gives 3 * (150 + 1
  // + 8) = 477, while 100 gives 327 and is raised to 420. The inner max keeps the upper limit from
  // falling below the lower one, which std::clamp requires.
  combo.dropWidth = std::clamp(3 * (longest + 1 + kNameGap), 420, std::max(420, GetSystemMetrics(SM_CXSCREEN)));
  combo.CalcLayout();
  SetCursor(old);
}

// The page is not closed; only the keyboard focus moves, to the view if there is a hook for it and
// otherwise to the main window.
void cFontDialog::OnOK() {
  if (ShapePageHooks().focusView)
    ShapePageHooks().focusView();
  else
    FocusMainWindow();
}

// The caller has already changed the font. The mask names the fields to carry over, and record
// tells whether the change is to be an undo step.
void cFontDialog::Apply(std::uint32_t mask, bool record) {
  if (ShapePageHooks().applyFontChoice) ShapePageHooks().applyFontChoice(mask, record, Sender());
}

void cFontDialog::ApplySize(std::int32_t n, bool record, bool show) {
  if (!font) return;
  ApplyFontSize(*font, n);
  // The guard covers only the rewriting of the box and is lifted before Apply, which sets its own
  // flag for typed input.
  m_updating = true;
  if (show && size.combo.GetHandle()) size.combo.SetIntValue(std::int32_t(font->Size));
  m_updating = false;
  m_typingSize = !show;
  // The width field goes along with the size, so both reach the main window in a single call.
  Apply(cFontStyle::kFieldWidth | cFontStyle::kFieldSize, record);
  m_typingSize = false;
}

void cFontDialog::ShowMenu() {
  Window::cMenu menu;
  Window::cIconInfoSet* icons = ToolPanelHooks().icons ? ToolPanelHooks().icons() : nullptr;
  if (!menu.Load(kFontMenu, icons, g_language, nullptr)) return;
  // A menu resource loads as a bar; the popup to be shown is its first submenu.
  HMENU popup = GetSubMenu(static_cast<HMENU>(menu.handle), 0);
  if (!popup) return;
  RECT r{};
  if (typeface.button.GetHandle()) GetWindowRect(typeface.button.GetHandle(), &r);
  const std::int32_t command =
      Window::TrackMenu(popup, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD | TPM_NONOTIFY, r.right, r.top, m_handle);
  // TPM_RETURNCMD gives the chosen id back, or 0 if the menu was dismissed, and TPM_NONOTIFY
  // suppresses the usual command message. Passing the id on here is thus the one way it gets
  // carried out.
  if (command > 0) OnPageCommand(std::uint32_t(command), kClicked);
}

bool cFontDialog::OnPageCommand(std::uint32_t id, std::uint32_t code) {
  switch (id) {
    case IDC_FONT: {
      // Changes made by UpdateValues or InitValues stop here, as does input before there is a font
      // to write to.
      if (m_updating || !font) return true;
      Container::cWideString text;
      if (code == kClicked) {
        const std::int64_t i = typeface.combo.GetCurSel();
        if (i < 0 || !typeface.combo.GetItemText(i, text)) return true;
      } else if (code == 1) {
        typeface.combo.GetText(text);
        // An emptied box is a name still being typed, so the font keeps its last face.
        if (text.IsEmpty()) return true;
      } else {
        return true;
      }
      font->Typeface.Assign(text.c_str());
      Apply(cFontStyle::kFieldTypeface, true);
      return true;
    }
    case cFontComboProperty::kMenuButton:
      if (code == kClicked) ShowMenu();
      return true;
    case ID_OPEN_FONT_FOLDER: {
      wchar_t path[MAX_PATH] = {};
      if (SHGetSpecialFolderPathW(nullptr, path, CSIDL_FONTS, FALSE) && ShapePageHooks().shellOpen)
        ShapePageHooks().shellOpen(u"open", reinterpret_cast<const char16_t*>(path));
      return true;
    }
    case ID_RELOAD_FONT:
      FillFontList();
      return true;
    case IDC_FONT_HEIGHT: {
      if (m_updating || !font) return true;
      if (code == kClicked) {
        const std::int64_t i = size.combo.GetCurSel();
        if (i >= 0 && i < std::int64_t(kSizes.size())) ApplySize(kSizes[std::size_t(i)], true);
      } else if (code == 1) {
        Container::cWideString text;
        size.combo.GetText(text);
        if (text.IsEmpty()) return true;
        // A slider that holds the mouse capture is being dragged. Then the size is applied without
        // an undo step and shown in the box; typing does the reverse, recording the step and
        // leaving the text as it is.
        const HWND slider = size.combo.GetSlider().GetHandle();
        const bool dragged = slider && GetCapture() == slider;
        // A slider drag rewrites the box; typing does not.
        ApplySize(Window::ParseEditInteger(text.c_str(), INT32_MIN, INT32_MAX), !dragged, dragged);
      } else if (code == 2) {
        // Leaving the box shows what was stored (5000 typed is 1000).
        m_updating = true;
        if (size.combo.GetHandle()) size.combo.SetIntValue(std::int32_t(font->Size));
        m_updating = false;
      }
      return true;
    }
    case kWidthRate:
      if (code != kEditChange) return false;
      if (m_updating || !font) return true;
      ApplyWidthRate(*font, std::int32_t(widthRate.box.floatValue));
      Apply(cFontStyle::kFieldWidth, UndoFlag(*this, widthRate.box));
      return true;
    case kKerning:
      if (code != kEditChange) return false;
      if (m_updating || !font) return true;
      font->Kerning = kerning.box.intValue;
      Apply(cFontStyle::kFieldKerning, UndoFlag(*this, kerning.box));
      return true;
    case kTracking:
      if (code != kEditChange) return false;
      if (m_updating || !font) return true;
      font->Tracking = tracking.box.intValue;
      Apply(cFontStyle::kFieldTracking, UndoFlag(*this, tracking.box));
      return true;
    default:
      break;
  }
  for (std::size_t i = 0; i < 4; ++i) {
    if (id != std::uint32_t(kStyleIds[i])) continue;
    if (code != kClicked) return false;
    if (!font) return true;
    // The check box has already flipped when the click arrives. With bold set, Style is 1;
    // checking italic, i = 1, makes it 3, and clearing it brings back 1.
    const std::int32_t bit = 1 << i;
    font->Style = styles.buttons[i].GetCheck() ? (font->Style | bit) : (font->Style & ~bit);
    Apply(cFontStyle::kFieldBold << i, true);
    FocusMainWindow();
    return true;
  }
  return false;
}

// ---------------- paragraph page ----------------

cParagraphDialog::cParagraphDialog() : cAttrPageBase(IDD_TOOL_PARAGRAPH) {}

void cParagraphDialog::CreateRows() {
  align.Create(this);
  leading.Create(IDS_LEADING_, kLeading, 0, Window::kNumberSpin | Window::kNumberSlider, this);
}

void cParagraphDialog::InitValues() {
  if (m_handle) SetWindowLongW(m_handle, GWL_STYLE, GetWindowLongW(m_handle, GWL_STYLE) | WS_CLIPCHILDREN);
  if (cTextTool* tool = TextTool()) font = &tool->FontStyle();
  m_updating = true;
  // The guard keeps the start value 0 from being stored as the font's leading.
  leading.box.SetRangeAndValue(-1000, 1000, 0);
  leading.box.ShowValue(false);
  m_updating = false;
  if (Application::g_app && Application::g_app->LoadBitmapStrip(alignPictures, kAlignBitmap, 4))
    for (std::size_t i = 0; i < 4 && i < alignPictures.Size(); ++i) align.buttons[i].SetPicture(alignPictures[i]);
  align.buttons[0].SetCheck(1);
  UpdateValues();
}

void cParagraphDialog::UpdateValues() {
  cTextTool* tool = TextTool();
  if (tool) font = &tool->FontStyle();
  if (!m_handle) return;
  m_updating = true;
  // LeadingOf is used in both directions: here from the stored value to the box, and in
  // OnPageCommand from the typed number to the font.
  if (font) leading.box.SetValue(LeadingOf(font->Leading), false);
  m_updating = false;
  // Alignment belongs to the text tool and not to the font style, so it is shown even when there
  // is no font. Without the tool it is 0, the left button; a number outside 0 to 3 would leave all
  // four unchecked.
  const std::int32_t a = tool ? tool->GetParagraphAlignment() : 0;
  for (std::size_t i = 0; i < 4; ++i) align.buttons[i].SetCheck(std::int32_t(i) == a ? 1 : 0);
}

void cParagraphDialog::UpdateForDocument(cMvDoc*, std::uint32_t flags) {
  if (flags & 0x430) UpdateValues();
}

Window::LResult cParagraphDialog::WindowProc(std::uint32_t message, Window::WParam wParam, Window::LParam lParam) {
  if (message == WM_SHOWWINDOW) {
    cAttrPageBase::WindowProc(message, wParam, lParam);
    return 1;
  }
  return cAttrPageBase::WindowProc(message, wParam, lParam);
}

void cParagraphDialog::OnOK() {
  if (ShapePageHooks().focusView)
    ShapePageHooks().focusView();
  else
    FocusMainWindow();
}

// The buttons follow at once, whatever happens next. The value itself goes on only with a document
// open: to the text tool under either tool, and also to the selection under the select tool. Under
// other tools only the buttons change.
void cParagraphDialog::SetAlignment(std::int32_t alignment) {
  for (std::size_t i = 0; i < 4; ++i) align.buttons[i].SetCheck(std::int32_t(i) == alignment ? 1 : 0);
  const std::int32_t tool = CurrentTool();
  cTextTool* text = TextTool();
  if (ActiveDocument()) {
    if (tool == ID_TOOL_SELECT) {
      if (text) text->SetParagraphAlignment(alignment);
      if (cSelectTool* select = SelectTool()) select->SetTextAlignment(alignment);
    } else if (tool == ID_TOOL_TEXT) {
      if (text) text->SetParagraphAlignment(alignment);
    }
  }
  FocusMainWindow();
}

bool cParagraphDialog::OnPageCommand(std::uint32_t id, std::uint32_t code) {
  for (std::size_t i = 0; i < 4; ++i) {
    if (id != std::uint32_t(kAlignIds[i])) continue;
    if (code != kClicked) return false;
    SetAlignment(std::int32_t(i));
    return true;
  }
  if (id == kLeading) {
    // Leaving the box applies its text as well as editing it does.
    if (code != kKillFocus && code != kEditChange) return false;
    if (m_updating || !font) return true;
    wchar_t text[32] = {};
    // The text is read from the window itself, at most 31 characters and the terminator. An empty
    // box leaves the leading as it was.
    if (leading.box.GetHandle()) GetWindowTextW(leading.box.GetHandle(), text, 32);
    if (!text[0]) return true;
    font->Leading = LeadingOf(Window::ParseEditInteger(reinterpret_cast<const char16_t*>(text), INT32_MIN, INT32_MAX));
    if (ShapePageHooks().applyFontChoice)
      ShapePageHooks().applyFontChoice(cFontStyle::kFieldLeading, UndoFlag(*this, leading.box), Sender());
    return true;
  }
  return false;
}

// Registers makers only; a page exists once its maker has been called. Each maker notes the raw
// pointer for GetFontPage or GetParagraphPage before ownership passes to the caller, and a later
// call replaces the noted page.
void RegisterFontPages() {
  RegisterToolPageMaker(kPageFont, [](cToolPanel&) {
    auto page = std::make_unique<cFontDialog>();
    g_fontPage = page.get();
    return std::unique_ptr<cToolPage>(std::move(page));
  });
  RegisterToolPageMaker(kPageParagraph, [](cToolPanel&) {
    auto page = std::make_unique<cParagraphDialog>();
    g_paragraphPage = page.get();
    return std::unique_ptr<cToolPage>(std::move(page));
  });
}
