/*
 * Runs the dropper's option page and the layered colour tip. The page reaches the rest of the
 * program through hooks that may be unset, so each is tested before it is called. Picked colours
 * come in through RefreshChips and are held by the chips; a chip click, Add or Make Gradation
 * arrives in OnPageCommand and goes out again through the hooks. The tip is separate: CreateTip
 * makes its window, OnInitDialog attaches the controls, and SetColor then fills them.
 */
#include <windows.h>

#include <algorithm>

#include "editor/tools/tool_registry.h"
#include "panels/colour/colour_host.h"
#include "panels/colour/dropper_model.h"
#include "panels/colour/dropper_page.h"
#include "raster/gdi_win.h"
#include "resources/resource_ids.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/static_text.h"
#include "toolkit/core/ui_text.h"
#include "toolkit/core/window_dc_win.h"
#include "toolkit/frames/property_rows.h"

cDropperPageHooks& DropperPageHooks() {
  static cDropperPageHooks hooks;
  return hooks;
}

namespace {

// Calling an empty std::function throws, so an unset hook is skipped here. Hooks whose result is
// needed are tested where they are used instead.
template <class F, class... A>
void Call(const F& f, A&&... args) {
  if (f) f(std::forward<A>(args)...);
}

// Moves only when the place changed: the frame lays its bars out often.
void Place(Window::cWindow& w, const cRect& r) {
  HWND h = w.GetHandle();
  if (!h) return;
  RECT now{};
  GetWindowRect(h, &now);
  // GetWindowRect answers in screen coordinates, while r is in the parent's; the two corners are
  // mapped so that the comparison and MoveWindow use the same space.
  MapWindowPoints(nullptr, GetParent(h), reinterpret_cast<POINT*>(&now), 2);
  // Negative sizes become 0 before the comparison, so a cell squeezed to nothing also counts as
  // unchanged next time.
  const int width = std::max(0, r.Width()), height = std::max(0, r.Height());
  if (now.left == r.left && now.top == r.top && now.right - now.left == width && now.bottom - now.top == height) return;
  MoveWindow(h, r.left, r.top, width, height, TRUE);
}

void TakeFont(Window::cWindow& control, Window::cWindow& page) {
  if (control.GetHandle() && page.GetHandle())
    SendMessageW(control.GetHandle(), WM_SETFONT, SendMessageW(page.GetHandle(), WM_GETFONT, 0, 0), FALSE);
}

}  // namespace

// ---------------- dropper page ----------------

cDropperToolDialog::cDropperToolDialog() : cToolPage(IDD_TOOL_DROPPER) {}

cDropperToolDialog::~cDropperToolDialog() = default;

void cDropperToolDialog::CreateRows() {
  const std::int32_t f = Window::PropertyLineHeight(this);
  root.rowHeight = 2 * f + 12;
  const cRect cell(0, 0, f, f);
  // Chip ids run on from IDC_C1 in array order; OnPageCommand subtracts IDC_C1 to get the index
  // back, so the eight ids must stay consecutive.
  for (std::size_t i = 0; i < chips.size(); ++i)
    chips[i].CreateControl(0, u"", WS_CHILD | WS_VISIBLE, cell, this, std::uint32_t(IDC_C1 + std::int32_t(i)), false);
  add.CreateControl(0, GetUITextOrEmpty(IDC_ADD), BS_PUSHBUTTON | WS_CHILD | WS_VISIBLE | WS_TABSTOP, cell, this,
                    IDC_ADD, true);
  makeGradation.CreateControl(0, GetUITextOrEmpty(IDC_MAKE_GRADATION),
                              BS_PUSHBUTTON | WS_CHILD | WS_VISIBLE | WS_TABSTOP, cell, this, IDC_MAKE_GRADATION, true);
  TakeFont(add, *this);
  TakeFont(makeGradation, *this);
  ModifyStyle(0, WS_CLIPCHILDREN);
}

void cDropperToolDialog::InitValues() { RefreshChips(); }

void cDropperToolDialog::RecalcLayout() {
  cToolPage::RecalcLayout();
  if (!m_handle) return;
  RECT c{};
  GetClientRect(m_handle, &c);
  const std::int32_t l = c.left, t = c.top, b = c.bottom, w = c.right - c.left;
  const std::int32_t h = Window::PropertyLineHeight(this) + 4;
  // The chips and the gradation button share the left two thirds, Add takes the right one. With w
  // = 308, s is 600 / 3 + 4 = 204, addX is 208 and Add is 100 wide, ending at 308.
  const std::int32_t s = (2 * w - 16) / 3 + 4;
  for (std::int32_t i = 0; i < 8; ++i) {
    // Multiplying before dividing spreads the remainder over the chips: with s = 204 they start at
    // 0, 25, 51, 76 and so on, and each ends 1 before the next start. The max keeps the right edge
    // from falling left of the page when it is very narrow.
    const std::int32_t x = l + i * s / 8;
    const std::int32_t right = std::max(l, l + (i + 1) * s / 8 - 1);
    Place(chips[std::size_t(i)], cRect(x, t, right, t + h));
  }
  Place(makeGradation, cRect(l, b - h, l + s, b));
  const std::int32_t addX = l + (w - 8) * 2 / 3 + 8;
  Place(add, cRect(addX, t, addX + (w - 8) / 3, b));
}

void cDropperToolDialog::RefreshChips() {
  if (!DropperPageHooks().pickedColors) return;
  const std::array<std::uint32_t, 8> colors = DropperPageHooks().pickedColors();
  for (std::size_t i = 0; i < chips.size(); ++i)
    if (chips[i].GetHandle()) chips[i].SetColor(colors[i]);
}

// The colour and the right-button flag are copied before any hook runs, so a refresh of the chips
// during a hook can't change what is set. The slot is written before setCurrentColor is called,
// and the flag goes along as its last argument.
void cDropperToolDialog::OnChip(std::size_t index) {
  Window::cColorBox& chip = chips[index];
  const std::uint32_t colour = chip.color;
  const bool secondary = chip.rightRequest;
  Call(DropperPageHooks().previewColor, colour);
  const std::int32_t tool = DropperPageHooks().currentTool ? DropperPageHooks().currentTool() : 0;
  ToolColors().slot = DropperModel::SlotForTool(tool);
  Call(ColourHost().setCurrentColor, colour, true, nullptr, false, secondary);
}

// Takes the colours the chips show rather than asking the pickedColors hook again. The program's
// fill is changed in place and then shown; without a fill that part is skipped, but the tool
// colour is still refreshed and the gradation fill tool selected.
void cDropperToolDialog::MakeGradation() {
  const cDropperPageHooks& hooks = DropperPageHooks();
  std::array<std::uint32_t, 8> colors{};
  for (std::size_t i = 0; i < chips.size(); ++i) colors[i] = chips[i].color;
  Painter::cGradationFill* fill = hooks.gradationFill ? hooks.gradationFill() : nullptr;
  if (fill) {
    DropperModel::AssignKeepingType(*fill, DropperModel::MakeGradation(colors, GetUITextOrEmpty(IDS_DROPPED_GRADATION)));
    Call(hooks.showGradationFill, *fill);
  }
  Call(hooks.refreshToolColor);
  Call(hooks.selectTool, std::int32_t(ID_TOOL_GRADATION_FILL));
}

bool cDropperToolDialog::OnPageCommand(std::uint32_t id, std::uint32_t code) {
  // Only notification code 0, a plain click, is handled; false leaves the message to the caller.
  if (code != 0) return false;
  if (id >= IDC_C1 && id < IDC_C1 + 8) {
    OnChip(id - IDC_C1);
    return true;
  }
  if (id == IDC_ADD) {
    std::uint32_t colour = 0;
    // Without a colour page there is nothing to add, yet the command still counts as handled and
    // the focus hook runs.
    if (DropperPageHooks().colorPageColor && DropperPageHooks().colorPageColor(colour)) {
      Call(DropperPageHooks().previewColor, colour);
      Call(DropperPageHooks().pushPickedColor, colour);
    }
    Window::RunPropertyFocusHook();
    return true;
  }
  if (id == IDC_MAKE_GRADATION) {
    MakeGradation();
    Window::RunPropertyFocusHook();
    return true;
  }
  return false;
}

// ---------------- colour tip ----------------

bool cTabStatic::OnPaint() {
  GDI::cPaintDC paint(this);
  RECT client{};
  GetClientRect(m_handle, &client);
  if (m_skin == nullptr || client.right <= 0 || client.bottom <= 0) return true;
  // The text is drawn into an off-screen picture and copied in one step, so no half-drawn state
  // reaches the screen.
  const GDI::cScratchPictureDC scratch(SIZE{client.right, client.bottom});
  GDI::cPictureDC* picture = scratch.Get();
  if (!picture) return true;
  Container::cWideString text;
  GetText(text);
  const std::uint32_t style = std::uint32_t(GetWindowLongW(m_handle, GWL_STYLE));
  m_skin->DrawStatic(*picture, cRect(0, 0, client.right, client.bottom), style, IsWindowEnabled(m_handle) != FALSE,
                     false, text.c_str(), Window::StaticStyleToDrawTextFlags(style, 0) | DT_EXPANDTABS,
                     reinterpret_cast<HFONT>(SendMessageW(m_handle, WM_GETFONT, 0, 0)), nullptr, nullptr, false);
  // GDI may batch drawing calls; the flush completes them before the picture is copied.
  GdiFlush();
  BitBlt(paint.hdc, 0, 0, client.right, client.bottom, picture->hdc, 0, 0, SRCCOPY);
  return true;
}

// The window is destroyed in the body, while the member controls attached to its children still
// exist.
cColorTipEx::~cColorTipEx() {
  if (m_handle) Destroy();
}

bool cColorTipEx::CreateTip(Window::cWindow* owner) {
  // A second call keeps the existing window and its first owner.
  if (m_handle) return true;
  return CreateModeless(IDD_COLOR_TIP, owner ? owner->GetHandle() : nullptr);
}

bool cColorTipEx::OnInitDialog() {
  // A control absent from the template leaves its member without a handle, and SetColor then
  // passes over it.
  if (HWND w = GetDlgItem(m_handle, IDC_COLOR)) preview.Subclass(w, 0);
  if (HWND w = GetDlgItem(m_handle, IDC_RGB)) rgb.Subclass(w, 0);
  if (HWND w = GetDlgItem(m_handle, IDC_HEX)) hex.Subclass(w, 0);
  const bool result = cDialog::OnInitDialog();
  // The layered style must be set first, as SetLayeredWindowAttributes fails on a window without
  // it. The other extended styles are kept by the OR; 254 of 255 is almost opaque.
  SetWindowLongPtrW(m_handle, GWL_EXSTYLE, GetWindowLongPtrW(m_handle, GWL_EXSTYLE) | WS_EX_LAYERED);
  SetLayeredWindowAttributes(m_handle, 0, 254, LWA_ALPHA);
  return result;
}

void cColorTipEx::SetColor(std::uint32_t argb) {
  if (preview.GetHandle()) preview.SetColor(argb);
  // The cast relies on wchar_t being 16 bits on Windows, and the temporary string lives until
  // SetWindowTextW has returned.
  if (rgb.GetHandle()) SetWindowTextW(rgb.GetHandle(), reinterpret_cast<const wchar_t*>(DropperModel::TipRgbText(argb).c_str()));
  if (hex.GetHandle()) SetWindowTextW(hex.GetHandle(), reinterpret_cast<const wchar_t*>(DropperModel::TipHexText(argb).c_str()));
}
