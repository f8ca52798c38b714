/*
 * Runs the palette panel: it attaches the colour boxes, pictures and quick-mask button to a dialog
 * template, sizes them and passes their clicks to the main frame or the active document. Colours
 * come back through hooks that look the panel up on each call. Layout measures the live control
 * windows, so the pictures must have taken their bitmap sizes first, which OnInitDialog sees to.
 * InstallPalettePanel must run before the edit tool bar is created, because the bar asks for its
 * palette only then.
 */
#include <windows.h>

#include "app/mainframe/palette_dialog.h"

#include <algorithm>

#include "app/mainframe/main_frame.h"
#include "editor/doc.h"
#include "editor/tools/tool_registry.h"
#include "foundation/application.h"
#include "raster/color.h"
#include "resources/resource_ids.h"
#include "toolkit/core/skin/skin.h"

namespace {

// Gives 0 by 0 for a control without a window, so a missing control takes no room of its own.
cPoint SizeOf(const Window::cWindow& control) {
  RECT r{};
  if (control.GetHandle()) GetWindowRect(control.GetHandle(), &r);
  return cPoint{r.right - r.left, r.bottom - r.top};
}

void MoveControl(Window::cWindow& control, std::int32_t x, std::int32_t y) {
  if (control.GetHandle())
    SetWindowPos(control.GetHandle(), nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A bitmap from the language resource module first, else the program.
bool LoadProgramBitmap(Painter::cPicture& picture, std::int32_t number) {
  // Fails when no application object exists; callers then leave the control as it was.
  Application::cWinApp* app = Application::g_app;
  if (!app) return false;
  return app->GetResourceModule().LoadBitmapPicture(picture, number) ||
         app->GetExecutableModule().LoadBitmapPicture(picture, number);
}

}  // namespace

// ---------------------------------------------------------------- the edit bar's side

bool cPaletteDialog::Create(Window::cWindow& bar) {
  if (!CreateModeless(IDD_TOOL_PALETTE, bar.GetHandle())) return false;
  return m_handle != nullptr;
}

// Read from the windows each time instead of being stored, so a picture resized by ShowBitmap
// counts in the next layout.
ToolBarsModel::cPaletteExtents cPaletteDialog::Extents() const {
  return ToolBarsModel::cPaletteExtents{SizeOf(m_foreground), SizeOf(m_background), SizeOf(m_defaultColors),
                                        SizeOf(m_swap), SizeOf(m_quickMask)};
}

void cPaletteDialog::Place(cPoint topLeft, bool vertical) {
  if (!m_handle) return;
  // Only the position is set here; Layout then sets the size and arranges the controls without
  // moving the corner.
  SetWindowPos(m_handle, nullptr, topLeft.x, topLeft.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  Layout(vertical);
}

void cPaletteDialog::Show(bool shown) {
  // SW_SHOWNA shows the panel without activating it, so the keyboard focus stays where it was.
  if (m_handle) ShowWindow(m_handle, shown ? SW_SHOWNA : SW_HIDE);
}

// ---------------------------------------------------------------- the dialog

void cPaletteDialog::ShowBitmap(Window::cPictureStatic& control, std::int32_t number) {
  Painter::cPicture picture;
  if (!control.GetHandle() || !LoadProgramBitmap(picture, number)) return;
  // The canvas is made anew at the new size.
  SetWindowPos(control.GetHandle(), nullptr, 0, 0, picture.width, picture.height,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  Painter::cPicture& canvas = control.GetCanvas();
  if (canvas.IsEmpty()) return;
  Skin::cSkin* skin = m_skin ? m_skin : Skin::GetCurrentSkin();
  // The alpha byte is forced to 255 so that the canvas is filled opaque whatever the skin's colour
  // holds.
  const std::uint32_t face = (skin ? skin->FaceBrushColor : 0xFFF0F0F0u) | 0xFF000000u;
  // The swap arrow is drawn dark for a light face; a dark face gets it light.
  if (number == kSwapBitmap && Skin::IsDarkFace(face)) Skin::LightenDarkInk(picture);
  canvas.Fill(face);
  canvas.BlendRect(cPoint{0, 0}, picture, cRect(0, 0, picture.width, picture.height));
  InvalidateRect(control.GetHandle(), nullptr, FALSE);
}

bool cPaletteDialog::OnInitDialog() {
  // The controls must be attached before anything below can set colours or pictures on them.
  m_foreground.Subclass(GetDlgItem(m_handle, ID_COLOR_PICK), 0);
  m_background.Subclass(GetDlgItem(m_handle, ID_BACKGROUND_COLOR_PICK), 0);
  m_defaultColors.Subclass(GetDlgItem(m_handle, IDC_DEFAULT_COLOR), 0);
  m_swap.Subclass(GetDlgItem(m_handle, IDC_CHANGE_COLOR), 0);
  m_quickMask.Subclass(GetDlgItem(m_handle, IDC_QUICK_MASK), 0);
  const cToolColors& colors = ToolColors();
  // Index 0 is the foreground and 1 the background; the boxes start with the tools' present
  // colours.
  m_foreground.SetColor(colors.color[0]);
  m_background.SetColor(colors.color[1]);
  if (LoadProgramBitmap(m_quickMaskPicture, kQuickMaskBitmap)) m_quickMask.SetPicture(m_quickMaskPicture);
  m_quickMask.HideText();
  if (m_quickMask.GetHandle()) ShowWindow(m_quickMask.GetHandle(), SW_SHOWNA);
  ChooseDefaultPicture();
  ShowBitmap(m_swap, kSwapBitmap);
  cDialog::OnInitDialog();
  // Runs after the base class, so that any texts it gives the controls are removed as well.
  ClearPictureTexts();
  return true;
}

// The boxes and pictures say what they do; their names are tool tips, not texts over
// them, so the texts a language gives their ids are taken off again.
// A language switch neither gives them texts nor takes them off again: each set text
// paints the picture again.
void cPaletteDialog::ClearPictureTexts() {
  for (Window::cWindow* picture : {static_cast<Window::cWindow*>(&m_foreground), static_cast<Window::cWindow*>(&m_background),
                                   static_cast<Window::cWindow*>(&m_defaultColors), static_cast<Window::cWindow*>(&m_swap),
                                   static_cast<Window::cWindow*>(&m_quickMask)})
    if (picture->GetHandle() && GetWindowTextLengthW(picture->GetHandle()) > 0)
      SetWindowTextW(picture->GetHandle(), L"");
}

// False for the five picture controls and true for any other child. The handle test keeps a
// control without a window from matching a null child.
bool cPaletteDialog::ShowsLanguageText(Window::WindowHandle child) const {
  for (const Window::cWindow* picture :
       {static_cast<const Window::cWindow*>(&m_foreground), static_cast<const Window::cWindow*>(&m_background),
        static_cast<const Window::cWindow*>(&m_defaultColors), static_cast<const Window::cWindow*>(&m_swap),
        static_cast<const Window::cWindow*>(&m_quickMask)})
    if (picture->GetHandle() && picture->GetHandle() == child) return false;
  return true;
}

void cPaletteDialog::UpdateTexts() {
  cDialog::UpdateTexts();
  ClearPictureTexts();
}

// Remembers the chosen number as well as showing it, so GetDefaultPictureBitmap matches the last
// choice.
void cPaletteDialog::ChooseDefaultPicture() {
  Skin::cSkin* skin = m_skin ? m_skin : Skin::GetCurrentSkin();
  const std::uint32_t face = skin ? skin->FaceBrushColor : 0xFFF0F0F0u;
  m_defaultBitmap = Skin::IsDarkFace(face) ? kDefaultDarkBitmap : kDefaultLightBitmap;
  ShowBitmap(m_defaultColors, m_defaultBitmap);
}

// The face colour is painted into the canvases, so both pictures have to be built again when the
// skin may have changed.
void cPaletteDialog::Redraw(bool children) {
  cDialog::Redraw(children);
  ChooseDefaultPicture();
  ShowBitmap(m_swap, kSwapBitmap);
  if (m_defaultColors.GetHandle()) RedrawWindow(m_defaultColors.GetHandle(), nullptr, nullptr, RDW_INVALIDATE);
}

void cPaletteDialog::UpdateControlStates(Window::cWindow* target) {
  cMvDoc* document = g_mainFrame ? g_mainFrame->GetActiveDocument() : nullptr;
  // Without an active document the button keeps its last state.
  if (!document || !m_quickMask.GetHandle()) return;
  const std::int32_t check = document->IsQuickMaskMode() ? 1 : 0;
  // Sets and repaints the button only on a real change, since this runs on every state refresh.
  if (m_quickMask.GetCheck() != check) {
    m_quickMask.SetCheck(check);
    InvalidateRect(m_quickMask.GetHandle(), nullptr, FALSE);
  }
}

bool cPaletteDialog::OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) {
  cMainFrame* frame = g_mainFrame;
  switch (id) {
    case ID_COLOR_PICK:
      // A kCodeAlpha notification is taken as handled but does not open the colour choice.
      if (frame && code != Window::cColorBox::kCodeAlpha) frame->PickForegroundColor();
      return true;
    case ID_BACKGROUND_COLOR_PICK:
      if (frame && code != Window::cColorBox::kCodeAlpha) frame->PickBackgroundColor();
      return true;
    case IDC_CHANGE_COLOR:
      // Only code 0, a click, acts on the pictures; other notifications are reported as not
      // handled.
      if (code != 0) return false;
      if (frame) frame->SwapColors();
      return true;
    case IDC_DEFAULT_COLOR:
      if (code != 0) return false;
      if (frame) frame->ResetColors();
      return true;
    case IDC_QUICK_MASK:
      if (code != 0) return true;
      if (cMvDoc* document = frame ? frame->GetActiveDocument() : nullptr) {
        // The document's own mode decides the direction, and the focus then returns to the main
        // frame so that the button does not keep the keyboard.
        if (document->IsQuickMaskMode())
          document->ExitQuickMask();
        else
          document->EnterQuickMask();
        ::SetFocus(frame->GetHandle());
      }
      // The check follows the document, not the button's own toggle.
      UpdateControlStates(this);
      return true;
    default:
      return false;
  }
}

// Must agree with the steps in Layout. With heights F 24, B 24, D 12, S 10 and Q 20, the vertical
// height is 24 + 24 + 2 + 12 + 2 + 20 + 4 = 88. Layout then puts the background at 40 and the mask
// button at 68, which ends exactly at 88.
cPoint cPaletteDialog::CalcSize(bool vertical) const {
  const ToolBarsModel::cPaletteExtents e = Extents();
  // As wide as its widest row: the default and swap pictures side by side may pass
  // the colour box, and would be cut at the palette's edge.
  if (vertical)
    return cPoint{e.Wv(),
                  e.F.y + e.B.y + 2 + std::max(e.D.y, e.S.y) + 2 + e.Q.y + 4};
  return cPoint{e.F.x + 2 + e.B.x + 2 + e.D.x + 2 + e.S.x + 2 + e.Q.x + 4, e.F.y + 2};
}

void cPaletteDialog::Layout(bool vertical) {
  if (!m_handle) return;
  const cPoint size = CalcSize(vertical);
  // The zero position is ignored because of SWP_NOMOVE, so the corner set by Place is kept.
  SetWindowPos(m_handle, nullptr, 0, 0, size.x, size.y, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  const ToolBarsModel::cPaletteExtents e = Extents();
  MoveControl(m_foreground, 0, 0);
  if (vertical) {
    // From here y is the top of the next free row; the swap picture sits 2 lower than the default
    // picture beside it.
    std::int32_t y = e.F.y;
    MoveControl(m_defaultColors, 0, y + 2);
    MoveControl(m_swap, e.D.x + 2, y + 4);
    y += e.D.y + 4;
    MoveControl(m_background, 0, y);
    y += e.B.y + 4;
    MoveControl(m_quickMask, 0, y);
    return;
  }
  const std::int32_t h = size.y;
  // The two pictures are centred on the panel's height: with height 26 and a picture 12 high, the
  // top is 13 - 6 = 7.
  MoveControl(m_defaultColors, e.F.x + 2, h / 2 - e.D.y / 2);
  const std::int32_t swapX = e.F.x + e.D.x + 4;
  MoveControl(m_swap, swapX, h / 2 - e.S.y / 2);
  std::int32_t x = swapX + e.S.x + 2;
  MoveControl(m_background, x, 0);
  x += e.B.x + 4;
  MoveControl(m_quickMask, x, 0);
}

// ---------------------------------------------------------------- start-up

void InstallPalettePanel() {
  EditBarPaletteFactory() = [] { return std::make_unique<cPaletteDialog>(); };
  cToolPanels& panels = cMainFrame::ToolPanels();
  // Finds the panel anew on each call, so the hooks hold no pointer that could outlive it. Null
  // when the frame, the bar, the palette or its window is absent, and the setters then do nothing.
  auto palette = []() -> cPaletteDialog* {
    if (!g_mainFrame) return nullptr;
    auto* bar = dynamic_cast<cEditToolBar*>(g_mainFrame->GetBar(ID_VIEW_TOOL_EDIT));
    auto* dialog = bar ? dynamic_cast<cPaletteDialog*>(bar->GetPalette()) : nullptr;
    return dialog && dialog->GetHandle() ? dialog : nullptr;
  };
  panels.paletteForeground = [palette](std::uint32_t argb) {
    if (cPaletteDialog* dialog = palette()) dialog->GetForegroundBox().SetColor(argb);
  };
  panels.paletteBackground = [palette](std::uint32_t argb) {
    if (cPaletteDialog* dialog = palette()) dialog->GetBackgroundBox().SetColor(argb);
  };
  panels.paletteColors = [palette](std::uint32_t& foreground, std::uint32_t& background) {
    cPaletteDialog* dialog = palette();
    // On false both output colours are left untouched.
    if (!dialog) return false;
    foreground = dialog->GetForegroundBox().color;
    background = dialog->GetBackgroundBox().color;
    return true;
  };
}
