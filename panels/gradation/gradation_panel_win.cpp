/*
 * Builds the gradation panel's Win32 controls and turns their commands into edits of the gradation
 * held by the editor control. A command enters through OnPageCommand, changes the stop or the
 * fill, repaints the editor where needed and is reported to the parent window by NotifyOwner.
 * Values flow the other way when a stop is chosen or moved: the boxes are then filled from it with
 * m_quiet set, so that their change messages are not taken for typing. The fill panel lets the
 * base handle a command first and then adds the fill's type, blend mode and opacity.
 */
#include <windows.h>

#include "panels/gradation/gradation_panel.h"

#include <algorithm>
#include <cstring>

#include "editor/tools/tool_registry.h"
#include "foundation/application.h"
#include "panels/gradation/gradation_panel_model.h"
#include "presets/preset_combo_win.h"
#include "raster/bitmap_resource.h"
#include "resources/resource_ids.h"
#include "toolkit/core/menu.h"
#include "foundation/text_table.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/window_toolkit_win.h"

namespace {

constexpr std::uint32_t kEditChange = EN_CHANGE;

void EnableControl(Window::cWindow& window, bool enable) {
  if (window.GetHandle()) EnableWindow(window.GetHandle(), enable ? TRUE : FALSE);
}

// The typed value: the box's text as it reads now, held to 0..255.
std::uint8_t BoxByte(Window::cNumberEditBox& box) {
  wchar_t text[64] = {};
  if (box.GetHandle()) GetWindowTextW(box.GetHandle(), text, 64);
  // Clamping comes before the narrowing cast, so a typed 300 gives 255 and not the 44 that would
  // be left after wrapping.
  return std::uint8_t(std::clamp(box.ParseInt(reinterpret_cast<const char16_t*>(text)), 0, 255));
}

// Prefers the language module, but only when it really holds the resource. The executable module
// is returned untested, so the caller must still check its own FindResourceW result.
HMODULE ResourceModuleWith(LPCWSTR type, int number) {
  if (Application::cWinApp* app = Window::GetToolkitApp()) {
    auto language = reinterpret_cast<HMODULE>(app->GetResourceModule().GetHandle());
    if (language && FindResourceW(language, MAKEINTRESOURCEW(number), type)) return language;
    if (auto exe = reinterpret_cast<HMODULE>(app->GetExecutableModule().GetHandle())) return exe;
  }
  return GetModuleHandleW(nullptr);
}

// Resource type 2 is RT_BITMAP. False means that the resource was not found, could not be loaded
// or could not be decoded, and the caller then sets no icons.
bool LoadTypeIcons(Painter::cPicture& picture) {
  HMODULE module = ResourceModuleWith(MAKEINTRESOURCEW(2), cGradationFillPanel::kTypeIcons);
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(cGradationFillPanel::kTypeIcons), MAKEINTRESOURCEW(2));
  if (!found) return false;
  HGLOBAL loaded = LoadResource(module, found);
  const void* data = loaded ? LockResource(loaded) : nullptr;
  return data && Painter::DecodeBitmapResource(static_cast<const std::uint8_t*>(data), SizeofResource(module, found),
                                               picture);
}

}  // namespace

// The one shared hook table, created on the first call and returned by reference so that it can be
// filled in from outside. Callers here test each hook before calling it, so an unset one is
// skipped.
cGradationPanelHooks& GradationPanelHooks() {
  static cGradationPanelHooks hooks;
  return hooks;
}

// ---------------- cGradationPanel ----------------

cGradationPanel::cGradationPanel(std::int32_t templateId) : cToolPage(templateId) {}
cGradationPanel::~cGradationPanel() = default;

// Null until CreateGradationRows has made the preset row.
cMvPresetComboBox* cGradationPanel::PresetBox() const { return m_preset ? &m_preset->combo : nullptr; }

void cGradationPanel::CreateGradationRows() {
  if (!m_preset) m_preset = std::make_unique<cMvPresetComboBoxProperty>();
  m_preset->Create(this);
  // The hook is read only at this moment, so gradationSets must be installed before the rows are
  // created.
  if (GradationPanelHooks().gradationSets) m_preset->combo.SetSetDialog(GradationPanelHooks().gradationSets());
  editor.Create(this);
  position.Create(IDC_STATIC_POSITION, kPositionBox, 0, Window::kNumberSpin, this);
  opacity.Create(IDC_STATIC_COLOR, kOpacityBox, 0, Window::kNumberSpin, this);
  CreateColorChooserRow(color, this);
  color.box.opacityMode = 1;
  reverse.Create(0, IDC_REVERSE_CHECK, BS_PUSHBUTTON, this);
}

void cGradationPanel::CreateRows() {
  CreateGradationRows();
  ModifyStyle(0, WS_CLIPCHILDREN);
}

void cGradationPanel::InitValues() {
  // Setting a box's text sends EN_CHANGE before the call returns. With the flag up OnPageCommand
  // ignores it; otherwise filling in the start values would edit a stop and notify the owner.
  m_quiet = true;
  position.box.SetRangeAndValue(0, 255, 0);
  opacity.box.SetRangeAndValue(0, 255, 255);
  m_quiet = false;
  EnableStopControls(false);
}

void cGradationPanel::EnableStopControls(bool enable) {
  for (Window::cWindow* w : {static_cast<Window::cWindow*>(&color.box), static_cast<Window::cWindow*>(&opacity.box),
                             static_cast<Window::cWindow*>(&position.box), static_cast<Window::cWindow*>(&color.label),
                             static_cast<Window::cWindow*>(&opacity.label), static_cast<Window::cWindow*>(&position.label),
                             static_cast<Window::cWindow*>(&color.chooser)})
    EnableControl(*w, enable);
}

// Changes only the colour shown in the box; the stop itself is written elsewhere.
void cGradationPanel::ShowBoxColor(std::uint32_t argb) {
  if (color.box.GetHandle()) color.box.SetColor(argb);
}

// Reports in the form of a control notification: template id in the low word, code in the high
// word, panel handle in lParam. SendMessageW returns only after the parent has handled it, so the
// edit must be complete before this call.
void cGradationPanel::NotifyOwner(std::int32_t code) {
  if (Window::cWindow* parent = GetParentObject())
    SendMessageW(parent->GetHandle(), WM_COMMAND, MAKEWPARAM(TemplateId(), code), reinterpret_cast<LPARAM>(m_handle));
}

void cGradationPanel::SetGradation(Painter::cGradation* gradation) {
  GradationEdit::cEditor& e = editor.control.editor;
  // Passing the gradation already shown keeps the selection and merely refreshes the controls. A
  // different one starts at its first colour stop, or with no selection if it has none, because
  // old indices mean nothing in the new lists.
  if (gradation != e.gradation) {
    e.gradation = gradation;
    e.alphaIndex = GradationEdit::kNone;
    e.colorIndex = gradation && !gradation->ColorPoints.empty() ? 0 : GradationEdit::kNone;
  }
  if (editor.control.GetHandle()) InvalidateRect(editor.control.GetHandle(), nullptr, FALSE);
  const bool colours = gradation && !gradation->ColorPoints.empty();
  if (colours) {
    if (e.colorIndex < gradation->ColorPoints.size())
      ShowBoxColor(gradation->ColorPoints[e.colorIndex].Color | 0xFF000000u);
  } else {
    ShowBoxColor(0xFFFFFFu);
  }
  for (Window::cWindow* w : {static_cast<Window::cWindow*>(&color.box), static_cast<Window::cWindow*>(&color.chooser),
                             static_cast<Window::cWindow*>(&position.box), static_cast<Window::cWindow*>(&color.label),
                             static_cast<Window::cWindow*>(&position.label)})
    EnableControl(*w, colours);
  // Opacity belongs to alpha stops, so it stays off here until OnStopChosen finds one selected.
  EnableControl(opacity.box, false);
  EnableControl(opacity.label, false);
}

void cGradationPanel::DisableControls() {
  if (editor.control.GetHandle()) InvalidateRect(editor.control.GetHandle(), nullptr, FALSE);
  ShowBoxColor(0xFFFFFFu);
  EnableStopControls(false);
}

// Takes a colour from outside the panel and hands it to the editor control as OwnColor, which
// ApplyToolColors does not overwrite. With an alpha stop selected, the top byte is shown as the
// opacity: 0x80FFFFFF shows 128.
void cGradationPanel::SetStopColor(std::uint32_t argb) {
  GradationEdit::cEditor& e = editor.control.editor;
  editor.control.SetColor(argb, Painter::cGradation::OwnColor);
  if (e.ColorSelected()) {
    ShowBoxColor(argb);
  } else if (e.AlphaSelected()) {
    m_quiet = true;
    opacity.box.SetValue(std::int32_t(argb >> 24), false);
    m_quiet = false;
  }
}

// Carries new tool colours into the stops tied to them: Foreground stops take entry 0 and
// Background stops entry 1, while other stops keep their colour. The lock is held until the
// function returns.
void cGradationPanel::ApplyToolColors(const cToolColors& colors) {
  std::lock_guard<std::mutex> hold(m_lock);
  if (Painter::cGradation* g = GetGradation()) {
    for (auto& stop : g->ColorPoints) {
      if (stop.PointType == Painter::cGradation::Foreground) stop.Color = colors.color[0];
      if (stop.PointType == Painter::cGradation::Background) stop.Color = colors.color[1];
    }
  }
  if (editor.control.GetHandle()) InvalidateRect(editor.control.GetHandle(), nullptr, FALSE);
}

// Refreshes the shown values while a stop is being moved, without touching which controls are
// enabled. An alpha stop appears as white carrying its alpha, so Alpha 128 is shown as 0x80FFFFFF.
void cGradationPanel::ShowSelectedStop() {
  GradationEdit::cEditor& e = editor.control.editor;
  m_quiet = true;
  if (e.AlphaSelected()) {
    const auto& stop = e.gradation->AlphaPoints[e.alphaIndex];
    ShowBoxColor((std::uint32_t(stop.Alpha) << 24) | 0xFFFFFFu);
    position.box.SetValue(stop.Position, false);
  } else if (e.ColorSelected()) {
    const auto& stop = e.gradation->ColorPoints[e.colorIndex];
    ShowBoxColor(stop.Color | 0xFF000000u);
    position.box.SetValue(stop.Position, false);
  }
  m_quiet = false;
}

// Enables the common controls first, then switches off those that do not apply to the selected
// kind of stop. The chooser is not in the first list, so each branch sets it itself.
void cGradationPanel::OnStopChosen() {
  GradationEdit::cEditor& e = editor.control.editor;
  for (Window::cWindow* w : {static_cast<Window::cWindow*>(&color.box), static_cast<Window::cWindow*>(&opacity.box),
                             static_cast<Window::cWindow*>(&position.box), static_cast<Window::cWindow*>(&color.label),
                             static_cast<Window::cWindow*>(&opacity.label), static_cast<Window::cWindow*>(&position.label)})
    EnableControl(*w, true);
  m_quiet = true;
  if (e.AlphaSelected()) {
    const auto& stop = e.gradation->AlphaPoints[e.alphaIndex];
    EnableControl(color.box, false);
    ShowBoxColor((std::uint32_t(stop.Alpha) << 24) | 0xFFFFFFu);
    position.box.SetValue(stop.Position, false);
    opacity.box.SetValue(stop.Alpha, false);
    EnableControl(opacity.box, true);
    EnableControl(color.label, false);
    EnableControl(color.chooser, false);
  } else if (e.ColorSelected()) {
    const auto& stop = e.gradation->ColorPoints[e.colorIndex];
    const std::uint32_t opaque = stop.Color | 0xFF000000u;
    EnableControl(color.label, true);
    EnableControl(opacity.label, false);
    EnableControl(color.box, true);
    ShowBoxColor(opaque);
    position.box.SetValue(stop.Position, false);
    EnableControl(opacity.box, false);
    EnableControl(color.chooser, true);
    if (GradationPanelHooks().showStopColor) GradationPanelHooks().showStopColor(opaque);
  }
  m_quiet = false;
  if (position.box.GetHandle()) {
    InvalidateRect(position.box.GetHandle(), nullptr, TRUE);
    // Paints the position box at once, before the owner is told and starts its own work.
    UpdateWindow(position.box.GetHandle());
  }
  NotifyOwner(0);
}

void cGradationPanel::ChooseColorSource() {
  Window::cMenu menu;
  if (!menu.Load(kColorMenu, nullptr, g_language, nullptr)) return;
  HMENU popup = GetSubMenu(menu.handle, 0);
  if (!popup) return;
  RECT r{};
  GetWindowRect(color.chooser.GetHandle(), &r);
  // TPM_RETURNCMD makes the menu return the chosen id instead of sending WM_COMMAND, so the id is
  // passed to OnPageCommand by hand. Zero means the menu was dismissed.
  const std::int32_t chosen = Window::TrackMenu(popup, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD, r.right, r.top,
                                                m_handle);
  if (chosen > 0) OnPageCommand(std::uint32_t(chosen), 0);
}

// Returns true for every id it knows, even when the code calls for no action. False is what lets
// cGradationFillPanel go on to test its own ids.
bool cGradationPanel::OnPageCommand(std::uint32_t id, std::uint32_t code) {
  GradationEdit::cEditor& e = editor.control.editor;
  switch (id) {
    case IDC_PREVIEW:
      if (code == GradationEdit::kStopChosen) {
        OnStopChosen();
      } else if (code == GradationEdit::kStopMoved) {
        ShowSelectedStop();
        NotifyOwner(0);
      } else if (code == GradationEdit::kStopTornOff) {
        // A torn-off stop leaves nothing to edit, so its controls stay off until another stop is
        // chosen or this one is put back.
        EnableStopControls(false);
        NotifyOwner(0);
      } else if (code == GradationEdit::kStopPutBack) {
        for (Window::cWindow* w : {static_cast<Window::cWindow*>(&color.box),
                                   static_cast<Window::cWindow*>(&opacity.box),
                                   static_cast<Window::cWindow*>(&position.box),
                                   static_cast<Window::cWindow*>(&position.label)})
          EnableControl(*w, true);
        const bool colour = e.selection == GradationEdit::kSelectColor;
        EnableControl(color.chooser, colour);
        EnableControl(colour ? static_cast<Window::cWindow&>(color.label) : opacity.label, true);
        NotifyOwner(0);
      }
      return true;
    case kPositionBox:
      if (code == kEditChange && !m_quiet) {
        // The move may change the stop's place in its list; the model updates the selected index,
        // so e still points at the same stop afterwards.
        GradationPanelModel::MoveSelectedStop(e, BoxByte(position.box));
        if (editor.control.GetHandle()) InvalidateRect(editor.control.GetHandle(), nullptr, FALSE);
        NotifyOwner(0);
      }
      return true;
    case kOpacityBox:
      if (code == kEditChange && !m_quiet) {
        if (e.AlphaSelected()) {
          const std::uint8_t alpha = BoxByte(opacity.box);
          // Written straight into the stop: the lists are ordered by position, so a new alpha
          // needs no re-sorting.
          e.gradation->AlphaPoints[e.alphaIndex].Alpha = alpha;
          ShowBoxColor((std::uint32_t(alpha) << 24) | 0xFFFFFFu);
          if (editor.control.GetHandle()) InvalidateRect(editor.control.GetHandle(), nullptr, FALSE);
        }
        NotifyOwner(0);
      }
      return true;
    case IDC_POINT_COLOR:
      if (code == 2) {
        if (e.ColorSelected()) {
          const std::uint32_t argb = color.box.color;
          ShowBoxColor(argb);
          if (GradationPanelHooks().showStopColor) GradationPanelHooks().showStopColor(argb);
          // Passes the stop's present PointType back, so picking a colour here does not change
          // what the stop is tied to.
          editor.control.SetColor(argb, e.gradation->ColorPoints[e.colorIndex].PointType);
        }
        NotifyOwner(0);
      }
      return true;
    case IDC_COLOR_CHOOSE:
      if (code == 0) ChooseColorSource();
      return true;
    case ID_FOREGROUND_COLOR:
    case ID_BACKGROUND_COLOR: {
      const bool fore = id == ID_FOREGROUND_COLOR;
      // Uses the tool colour as it is now and records the tie as well, so that ApplyToolColors can
      // update the stop later.
      const std::uint32_t argb = ToolColors().color[fore ? 0 : 1];
      editor.control.SetColor(argb, fore ? Painter::cGradation::Foreground : Painter::cGradation::Background);
      ShowBoxColor(argb);
      NotifyOwner(0);
      return true;
    }
    case ID_USER_SELECT:
      if (e.ColorSelected()) {
        // Unties the stop from the tool colours: its colour stays as it is, but as OwnColor it no
        // longer follows them.
        const std::uint32_t own = e.gradation->ColorPoints[e.colorIndex].Color;
        editor.control.SetColor(own, Painter::cGradation::OwnColor);
        ShowBoxColor(own | 0xFF000000u);
        NotifyOwner(0);
      }
      return true;
    case IDC_REVERSE_CHECK:
      if (code == 0 && e.gradation) {
        GradationPanelModel::Reverse(*e.gradation, e);
        if (editor.control.GetHandle()) InvalidateRect(editor.control.GetHandle(), nullptr, FALSE);
        NotifyOwner(0);
        // The selected stop now sits at the mirrored position, so the boxes must be reloaded: one
        // that showed 40 now shows 215. OnStopChosen notifies the owner again.
        OnStopChosen();
      }
      return true;
    default:
      return false;
  }
}

// ---------------- cGradationTypeProperty ----------------

cGradationTypeProperty::~cGradationTypeProperty() {
  // Runs before the button members are destroyed, while their handles can still be read.
  for (cPictureButton& b : buttons)
    if (b.GetHandle()) DestroyWindow(b.GetHandle());
}

bool cGradationTypeProperty::Create(Window::cWindow* panel) {
  CreateRow(IDS_TYPE_, {0, 0, 10, 10}, panel);
  // The order here is the type number: button i stands for type i in Check. OnPageCommand gets the
  // type by subtracting the first id, so the four ids must stay consecutive and in this order.
  static constexpr std::int32_t kIds[4] = {IDC_GRADATION_TYPE_LINEAR, IDC_GRADATION_TYPE_RADIAL,
                                           IDC_GRADATION_TYPE_RECTANGLE, IDC_GRADATION_TYPE_ANGLE};
  bool ok = true;
  for (int i = 0; i < 4; ++i) {
    // The toolkit's own button class: a system button under the toolkit's painting
    // drops its BM_SETIMAGE picture and, flat and unpressed, paints nothing at all.
    const std::uint32_t style = WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON | BS_PUSHLIKE | BS_FLAT |
                                (i == 0 ? WS_TABSTOP | WS_GROUP : 0u);
    // The call stands before "&& ok", so one failed button does not keep the later ones from being
    // created, yet the result still reports it.
    ok = buttons[i].CreateControl(0, u"", style, {0, 0, 10, 10}, panel, std::uint32_t(kIds[i]), true) && ok;
  }
  return ok;
}

// Cuts the strip into 16 by 16 icons, icon i starting at x = 16 * i; the fourth needs a strip at
// least 64 wide. A button whose icon does not fit in the strip is left as it was.
void cGradationTypeProperty::SetIcons(const Painter::cPicture& strip) {
  for (int i = 0; i < 4; ++i) {
    if (strip.width < 16 * (i + 1) || strip.height < 16) continue;
    Painter::cPicture icon;
    if (!icon.Create32(16, 16)) continue;
    // 64 bytes are 16 pixels of 4 bytes, so the strip must hold 32-bit pixels like the icon.
    for (int y = 0; y < 16; ++y) std::memcpy(icon.PixelAt(0, y), strip.PixelAt(16 * i, y), 64);
    buttons[i].SetPicture(icon);
  }
}

// A type outside 0 to 3 leaves all four buttons unchecked.
void cGradationTypeProperty::Check(std::int32_t type) {
  for (int i = 0; i < 4; ++i)
    if (buttons[i].GetHandle()) SendMessageW(buttons[i].GetHandle(), BM_SETCHECK, i == type ? BST_CHECKED : BST_UNCHECKED, 0);
}

// The label takes a third of the width less 8 and is centred by the font height, or by 13 without
// a skin. Buttons are one and a half times as wide as high. With width 308, height 20 and
// rowHeight 20, the label is 100 wide and the 30-wide buttons start at 104, 139, 174 and 209.
void cGradationTypeProperty::Layout(const cRect& rect) {
  const std::int32_t w = rect.Width();
  const std::int32_t h = rect.Height();
  Skin::cSkin* skin = Skin::GetCurrentSkin();
  const std::int32_t f = skin && skin->FontHeight > 0 ? skin->FontHeight : 13;
  if (label.GetHandle()) label.MoveTo({rect.left, rect.top + (h - f) / 2, rect.left + (w - 8) / 3, rect.top + (h - f) / 2 + f});
  const std::int32_t bw = h * 3 / 2;
  for (int i = 0; i < 4; ++i) {
    const std::int32_t x = rect.left + (w - 8) / 3 + 4 + i * (bw + rowHeight / 4);
    if (buttons[i].GetHandle()) buttons[i].MoveTo({x, rect.top, x + bw, rect.top + h});
  }
}

void cGradationTypeProperty::Show(bool show) {
  cLabeledProperty::Show(show);
  // SW_SHOWNA shows a button without activating it.
  for (cPictureButton& b : buttons)
    if (b.GetHandle()) ShowWindow(b.GetHandle(), show ? SW_SHOWNA : SW_HIDE);
}

// ---------------- cGradationFillPanel ----------------

cGradationFillPanel::~cGradationFillPanel() = default;

// Calls CreateGradationRows and not the base CreateRows, so that the first heading is created
// ahead of the shared rows; the clipping style must therefore be set here too.
void cGradationFillPanel::CreateRows() {
  gradationHeading.Create(IDD_TOOL_GRADATION, this);
  CreateGradationRows();
  fillHeading.Create(IDD_TOOL_GRADATION_FILL, this);
  type.Create(this);
  CreateBlendModeRow(blend, 0, this);
  fillOpacity.Create(IDS_OPACITY_, kFillOpacityBox, 0, Window::kNumberSpin, this);
  ModifyStyle(0, WS_CLIPCHILDREN);
}

void cGradationFillPanel::InitValues() {
  cGradationPanel::InitValues();
  Painter::cPicture icons;
  if (LoadTypeIcons(icons)) type.SetIcons(icons);
  type.Check(m_fill ? m_fill->Type : 0);
  // The base call has already lowered the flag, so it is raised again for this box. Fill opacity
  // starts at 1, unlike a stop's, which may be 0.
  m_quiet = true;
  fillOpacity.box.SetRangeAndValue(1, 255, 255);
  m_quiet = false;
}

// Null is ignored and the previous fill stays. The panel keeps pointers to the fill and to the
// gradation inside it and edits both in place, so the fill must outlive its use here.
void cGradationFillPanel::SetFill(Painter::cGradationFill* fill) {
  if (!fill) return;
  m_fill = fill;
  SetGradation(&fill->gradation);
  m_type = fill->Type;
  type.Check(m_type);
}

bool cGradationFillPanel::OnPageCommand(std::uint32_t id, std::uint32_t code) {
  if (cGradationPanel::OnPageCommand(id, code)) return true;
  if (id >= IDC_GRADATION_TYPE_LINEAR && id <= IDC_GRADATION_TYPE_ANGLE) {
    if (code == 0) {
      m_type = std::int32_t(id - IDC_GRADATION_TYPE_LINEAR);
      if (m_fill) m_fill->Type = m_type;
      type.Check(m_type);
      // Owner codes tell the edits apart: 0 for the gradation, 1 for the type, 2 for the blend
      // mode, 3 for the fill opacity. The type is already stored in the fill when code 1 is sent;
      // for 2 and 3 only the notice is sent from here.
      NotifyOwner(1);
    }
    return true;
  }
  if (id == IDC_BLEND) {
    if (code == 0) NotifyOwner(2);
    return true;
  }
  if (id == kFillOpacityBox) {
    if (code == kEditChange && !m_quiet) NotifyOwner(3);
    return true;
  }
  return false;
}
