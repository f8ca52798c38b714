/*
 * Paints the statics, the group box and the button through an off-screen picture and turns their
 * mouse, keyboard and focus messages into clicks for the parent. PaintThroughPicture, used by all
 * of them but cPictureStatic, draws into a paint DC of its own, or into the parent's DC while
 * PaintWithPlainChildren has set the thread's g_parentPaint for that child.
 * SkipPaintsHiddenByChildren drops pending paints of windows that their children cover. Button
 * clicks run PerformClick, which changes the check state, and then NotifyParentClicked, so the
 * parent reads the new state.
 */
#include <windows.h>
#include <shellapi.h>

#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "foundation/application.h"
#include "raster/canvas.h"
#include "toolkit/core/basic_controls.h"
#include "toolkit/core/icon_set.h"
#include "toolkit/core/parent_paint.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/skin/skin_buttons.h"
#include "toolkit/core/ui_text.h"
#include "toolkit/core/window_dc_win.h"
#include "toolkit/core/window_toolkit_win.h"
#include "raster/text_runs_win.h"

namespace Window {

namespace {

HWND HandleOf(const cWindow* object) { return object ? object->GetHandle() : nullptr; }

cRect ClientRect(HWND window) {
  RECT r{};
  GetClientRect(window, &r);
  return GDI::FromRECT(r);
}

std::uint32_t StyleOf(HWND window) { return static_cast<std::uint32_t>(GetWindowLongPtrW(window, GWL_STYLE)); }

// Makes no check of the target itself; Activate hands over only targets that IsOpenableLinkTarget
// accepts. The cast relies on wchar_t being 16 bits wide on Windows.
void OpenWithShell(const char16_t* target) {
  ShellExecuteW(nullptr, L"open", reinterpret_cast<const wchar_t*>(target), nullptr, nullptr, SW_SHOWNORMAL);
}
// Never null, since SetLinkOpener puts OpenWithShell in place of null; Activate calls it without a
// test.
LinkOpener g_linkOpener = OpenWithShell;
LabelEnlargeQuery g_labelEnlarge = nullptr;

// A child drawn by its parent's paint (PaintWithPlainChildren): its picture goes onto
// the parent's DC at its place instead of through a paint of its own.
struct cParentPaint {
  // Null while no child is being drawn for its parent; PaintThroughPicture then opens a paint of
  // its own.
  HWND child = nullptr;
  HDC parentDC = nullptr;
  POINT at{};
};
// Per thread: nothing runs as its thread ends, which a destructor would.
static_assert(std::is_trivially_destructible_v<cParentPaint>);
thread_local cParentPaint g_parentPaint;

template <typename Draw>
void DrawThroughPicture(HDC target, POINT at, const cRect& client, Draw draw) {
  if (client.Width() <= 0 || client.Height() <= 0) return;
  const GDI::cScratchPictureDC scratch(SIZE{client.Width(), client.Height()});
  GDI::cPictureDC* picture = scratch.Get();
  if (!picture) return;
  draw(*picture, client);
  GdiFlush();
  BitBlt(target, at.x, at.y, client.Width(), client.Height(), picture->hdc, 0, 0, SRCCOPY);
}

// Paints into a picture DC of the client size and copies it to the screen; without
// the DIB only the paint is ended.
template <typename Draw>
void PaintThroughPicture(cWindow* window, Draw draw) {
  // No paint is begun in this branch, so the child's update region stays pending until
  // PaintWithPlainChildren validates it. The null test keeps a window without a handle from
  // matching the empty g_parentPaint.
  if (g_parentPaint.child != nullptr && g_parentPaint.child == window->GetHandle()) {
    DrawThroughPicture(g_parentPaint.parentDC, g_parentPaint.at, ClientRect(window->GetHandle()), draw);
    return;
  }
  // Begun even for an empty client area, because WM_PAINT keeps coming back until the update
  // region is validated.
  GDI::cPaintDC paint(window);
  DrawThroughPicture(paint.hdc, POINT{0, 0}, ClientRect(window->GetHandle()), draw);
}

// Classes of other layers added by AddPlainPaintingClass.
std::vector<const std::type_info*>& MorePlainClasses() {
  // Built on first use, so a static initializer elsewhere can register a class before this file's
  // own statics exist. The stored pointers stay valid because type_info objects live until the
  // program ends.
  static std::vector<const std::type_info*> classes;
  return classes;
}

// The controls whose whole paint is PaintThroughPicture (or honours ParentPaintTarget)
// over a client area that is the whole window; a class derived from one paints its own way.
bool PaintsPlainly(const cWindow* object) {
  if (object == nullptr) return false;
  const std::type_info& type = typeid(*object);
  if (type == typeid(cStatic) || type == typeid(cLabelStatic) || type == typeid(cLinkStatic) ||
      type == typeid(cPictureStatic) || type == typeid(cResizedPictureStatic) || type == typeid(cGroupBox) ||
      type == typeid(cButton))
    return true;
  for (const std::type_info* more : MorePlainClasses())
    if (type == *more) return true;
  return false;
}

}  // namespace

void AddPlainPaintingClass(const std::type_info& type) {
  for (const std::type_info* more : MorePlainClasses())
    if (*more == type) return;
  MorePlainClasses().push_back(&type);
}

// Lets a control with paint code of its own join PaintWithPlainChildren. Null means it must open
// its own paint, and `at` is then left unchanged. The DC belongs to PaintWithPlainChildren, which
// releases it, so it must not be kept beyond the child's OnPaint.
HDC ParentPaintTarget(HWND child, POINT* at) {
  if (child == nullptr || g_parentPaint.child != child) return nullptr;
  if (at) *at = g_parentPaint.at;
  return g_parentPaint.parentDC;
}

// Opens the parent's paint and, when its whole client area was due, draws the plain children onto
// one parent DC in the same pass. False means there is no window and nothing was begun; after that
// the answer is true, even when no child was drawn here and the children are left to paint
// themselves.
bool PaintWithPlainChildren(cWindow* window) {
  HWND parent = window ? window->GetHandle() : nullptr;
  if (parent == nullptr) return false;
  GDI::cPaintDC paint(window);
  const cRect client = ClientRect(parent);
  const RECT& box = paint.GetPaintStruct().rcPaint;
  // A partial update leaves the children to their own WM_PAINT. For a client of 400 by 300 the box
  // must reach from (0, 0) to (400, 300).
  if (paint.hdc == nullptr || box.left > 0 || box.top > 0 || box.right < client.right || box.bottom < client.bottom)
    return true;
  // The system paints the children top of the Z order first, each over the ones before
  // it, the transparent ones last. A plain child is drawn here only when no child that
  // paints itself lies above it and overlaps it, so every overlap keeps its order.
  std::vector<std::pair<HWND, RECT>> plain;
  // Gathers the rectangles of the children that will paint themselves. The loop walks from the top
  // of the Z order down, so each child is tested against those above it.
  HRGN others = CreateRectRgn(0, 0, 0, 0);
  for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    const auto style = GetWindowLongPtrW(child, GWL_STYLE);
    if (!(style & WS_VISIBLE)) continue;
    RECT area{}, inner{};
    GetWindowRect(child, &area);
    // Turns the screen rectangle into the parent's client coordinates, which the regions and the
    // parent's DC use; the 2 counts its corner points.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&area), 2);
    GetClientRect(child, &inner);
    // The parent's DC does not clip one child against its siblings, and the picture covers only a
    // client area, so a child with WS_CLIPSIBLINGS or with a frame paints itself. If A paints
    // itself and overlaps B below it, B joins the others too, and a lower C that overlaps only B
    // follows.
    const bool alone = !(style & WS_CLIPSIBLINGS) && !(GetWindowLongPtrW(child, GWL_EXSTYLE) & WS_EX_TRANSPARENT) &&
                       inner.right == area.right - area.left && inner.bottom == area.bottom - area.top &&
                       !RectInRegion(others, &area) && PaintsPlainly(cWindow::FromHandle(child));
    if (alone) {
      plain.push_back({child, area});
    } else {
      HRGN one = CreateRectRgnIndirect(&area);
      CombineRgn(others, others, one, RGN_OR);
      DeleteObject(one);
    }
  }
  if (plain.empty()) {
    DeleteObject(others);
    return true;
  }
  // The page's own DC clips its children away; this one reaches them.
  DWORD flags = DCX_CACHE;
  if (GetWindowLongPtrW(parent, GWL_STYLE) & WS_CLIPSIBLINGS) flags |= DCX_CLIPSIBLINGS;
  HDC dc = GetDCEx(parent, nullptr, flags);
  if (dc == nullptr) {
    DeleteObject(others);
    return true;
  }
  // The drawn children are then validated in one call over their places (one server call
  // instead of one each), except those a child painting itself overlaps, whose overlap
  // that child must still paint: each of those alone.
  HRGN drawn = CreateRectRgn(0, 0, 0, 0);
  for (const auto& [child, area] : plain) {
    // Redirects this one child's PaintThroughPicture to the shared DC. It is cleared right after
    // the call, since a later ordinary WM_PAINT of the same child would otherwise draw into a
    // released DC.
    g_parentPaint = cParentPaint{child, dc, POINT{area.left, area.top}};
    cWindow::FromHandle(child)->OnPaint();
    g_parentPaint = cParentPaint{};
    // By now `others` also holds the self-painting children below this one. Validating the shared
    // area through the parent would take away their paint too, so this child is validated through
    // its own handle.
    if (RectInRegion(others, &area)) {
      RedrawWindow(child, nullptr, nullptr, RDW_VALIDATE | RDW_NOFRAME | RDW_NOERASE);
    } else {
      HRGN one = CreateRectRgnIndirect(&area);
      CombineRgn(drawn, drawn, one, RGN_OR);
      DeleteObject(one);
    }
  }
  ReleaseDC(parent, dc);
  // RDW_ALLCHILDREN carries the validation from the parent into the drawn children; without it
  // they would paint a second time.
  RedrawWindow(parent, nullptr, drawn, RDW_VALIDATE | RDW_NOFRAME | RDW_NOERASE | RDW_ALLCHILDREN);
  DeleteObject(drawn);
  DeleteObject(others);
  return true;
}

namespace {

// True when the shown children of the window, the transparent and shaped ones left out,
// hide its whole client area; the shown children are added to `shown`.
bool HiddenByChildren(HWND window, std::vector<HWND>& shown) {
  RECT client{};
  GetClientRect(window, &client);
  HRGN rest = CreateRectRgnIndirect(&client);
  std::vector<HWND> covering;
  for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    if (!(GetWindowLongPtrW(child, GWL_STYLE) & WS_VISIBLE)) continue;
    shown.push_back(child);
    // A transparent child covers nothing but stays in `shown`, so SkipHiddenPaints still visits
    // it.
    if (GetWindowLongPtrW(child, GWL_EXSTYLE) & WS_EX_TRANSPARENT) continue;
    RECT area{};
    GetWindowRect(child, &area);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&area), 2);
    HRGN one = CreateRectRgnIndirect(&area);
    // Overlaps do no harm: children spanning 0 to 60 and 50 to 100 at full height leave nothing of
    // a client 100 wide.
    CombineRgn(rest, rest, one, RGN_DIFF);
    DeleteObject(one);
    covering.push_back(child);
  }
  RECT box{};
  bool hidden = !IsRectEmpty(&client) && !covering.empty() && GetRgnBox(rest, &box) == NULLREGION;
  DeleteObject(rest);
  // A window region is asked only when the rectangles hide it (a server call each).
  if (hidden) {
    // GetWindowRgn answers ERROR for a window without a region; another answer means a shape that
    // may let the parent show through.
    HRGN shape = CreateRectRgn(0, 0, 0, 0);
    for (HWND child : covering)
      if (GetWindowRgn(child, shape) != ERROR) {
        hidden = false;
        break;
      }
    DeleteObject(shape);
  }
  return hidden;
}

// Validates the window alone, since RDW_NOCHILDREN leaves the children's pending paints in place,
// then goes down one level. With levels 2 the root and its shown children are handled, their
// children are not.
void SkipHiddenPaints(HWND window, int levels) {
  std::vector<HWND> shown;
  if (HiddenByChildren(window, shown) && GetUpdateRect(window, nullptr, FALSE))
    RedrawWindow(window, nullptr, nullptr, RDW_VALIDATE | RDW_NOCHILDREN);
  if (levels > 1)
    for (HWND child : shown) SkipHiddenPaints(child, levels - 1);
}

}  // namespace

void SkipPaintsHiddenByChildren(WindowHandle root, int levels) {
  if (root != nullptr && levels > 0 && IsWindowVisible(root)) SkipHiddenPaints(root, levels);
}

void SetLinkOpener(LinkOpener opener) { g_linkOpener = opener ? opener : OpenWithShell; }
void SetLabelEnlargeQuery(LabelEnlargeQuery query) { g_labelEnlarge = query; }

// --- statics ---

LResult cStatic::WindowProc(std::uint32_t message, WParam wParam, LParam lParam) {
  if (message == WM_SETTEXT) {
    const LResult result = DefaultProc(message, wParam, lParam);
    InvalidateRect(m_handle, nullptr, TRUE);
    return result;
  }
  return cWindow::WindowProc(message, wParam, lParam);
}

void cStatic::OnAttach(std::uint32_t extraStyle) {
  cWindow::OnAttach(extraStyle);
  // Asks the earlier window procedure directly, so the question does not come back to this object,
  // and only when no font has been set here yet.
  if (m_previousProc != nullptr && m_font == nullptr)
    m_font = reinterpret_cast<HFONT>(
        CallWindowProcW(reinterpret_cast<WNDPROC>(m_previousProc), m_handle, WM_GETFONT, 0, 0));
}

void cStatic::OnNcPaint(void* region) {
  const std::uint32_t style = StyleOf(m_handle);
  const auto exStyle = static_cast<std::uint32_t>(GetWindowLongPtrW(m_handle, GWL_EXSTYLE));
  const bool ownFrame = (style & WS_CHILD) && (style & SS_SUNKEN) && !(style & (WS_BORDER | WS_DLGFRAME)) &&
                        (exStyle & WS_EX_CLIENTEDGE);
  if (!ownFrame || m_skin == nullptr) {
    cWindow::OnNcPaint(region);
    return;
  }
  // WM_NCPAINT passes 1 instead of a region handle when the whole frame is to be painted.
  const bool whole = region == nullptr || region == reinterpret_cast<void*>(1);
  HRGN clip = nullptr;
  DWORD flags = DCX_WINDOW | DCX_PARENTCLIP;
  if (!whole) {
    // GetDCEx with DCX_INTERSECTRGN takes over the region it is given, so it gets a copy and the
    // caller's region survives. When no DC comes back, the copy is deleted here.
    clip = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(clip, static_cast<HRGN>(region), nullptr, RGN_COPY);
    flags |= DCX_INTERSECTRGN;
  }
  HDC hdc = GetDCEx(m_handle, clip, flags);
  if (hdc == nullptr) {
    if (clip) DeleteObject(clip);
    return;
  }
  RECT window{};
  GetWindowRect(m_handle, &window);
  GDI::cDC dc(hdc, false);
  // A window DC has its origin at the window's corner, so only the size is taken from the screen
  // rectangle. A 100 by 20 window gets the frames (0, 0, 100, 20) and (1, 1, 99, 19).
  const cRect outer(0, 0, window.right - window.left, window.bottom - window.top);
  dc.Draw3dRect(outer, m_skin->GetColor(Skin::LineColor), m_skin->GetColor(Skin::FaceLightColor));
  const cRect inner(1, 1, outer.right - 1, outer.bottom - 1);
  dc.Draw3dRect(inner, m_skin->GetColor(Skin::FacePressedColor), m_skin->GetColor(Skin::FacePressedColor));
  ReleaseDC(m_handle, hdc);
}

bool cStatic::OnPaint() {
  PaintThroughPicture(this, [&](GDI::cPictureDC& picture, const cRect& client) {
    Container::cWideString text;
    GetText(text);
    const bool focused = GetFocusObject() == this;
    bool painted = false;
    // The parent's background goes in before the skin test, so a static without a skin can still
    // show it; `painted` tells DrawStatic whether it is there.
    if (m_parentBackground) {
      if (cWindow* parent = GetParentObject()) painted = parent->DrawChildBackground(&picture, this);
    }
    if (m_skin == nullptr) return;
    const std::uint32_t style = StyleOf(m_handle);
    m_skin->DrawStatic(picture, client, style, IsWindowEnabled(m_handle) != FALSE, focused, text.c_str(),
                       StaticStyleToDrawTextFlags(style, m_verticalPlacement),
                       reinterpret_cast<HFONT>(SendMessageW(m_handle, WM_GETFONT, 0, 0)), nullptr, &m_picture,
                       painted);
  });
  return true;
}

namespace {
// A count rather than a flag, so cHoldLabelFocus objects can be nested and the focus moves on
// again only after the last is gone. It is per thread, so each object must end on the thread that
// made it.
thread_local int g_holdLabelFocus = 0;
}  // namespace

cHoldLabelFocus::cHoldLabelFocus() { ++g_holdLabelFocus; }
cHoldLabelFocus::~cHoldLabelFocus() { --g_holdLabelFocus; }

std::uint32_t cStatic::OnGetDlgCode(std::uint32_t, tagMSG*) {
  return (StyleOf(m_handle) & SS_NOPREFIX) ? 0 : DLGC_STATIC;
}

void cStatic::OnSetFocus(cWindow* previous) {
  if (g_holdLabelFocus > 0) return;
  HWND parent = GetParent(m_handle);
  if (parent == nullptr) return;
  // The next sibling in Z order need not be a tab stop; if it is another plain cStatic, that one
  // passes the focus on in turn. The last sibling keeps the focus.
  if (HWND next = GetWindow(m_handle, GW_HWNDNEXT)) ::SetFocus(next);
}

void cStatic::OnEnable(bool enabled) {
  cWindow::OnEnable(enabled);
  InvalidateRect(m_handle, nullptr, TRUE);
  UpdateWindow(m_handle);
}

void cStatic::OnLButtonDown(std::uint32_t keys, tagPOINT* point) {
  if (StyleOf(m_handle) & SS_NOTIFY) NotifyParentClicked();
}

void cStatic::NotifyParentClicked() {
  if (cWindow* parent = GetParentObject()) parent->SendCommand(STN_CLICKED, this);
}

bool cStatic::LoadBitmap(std::int32_t number) {
  Application::cWinApp* app = Application::g_app;
  if (app == nullptr) return false;
  return app->GetResourceModule().LoadBitmapPicture(m_picture, number) ||
         app->GetExecutableModule().LoadBitmapPicture(m_picture, number);
}

bool cLabelStatic::OnPaint() {
  PaintThroughPicture(this, [&](GDI::cPictureDC& picture, const cRect& client) {
    if (m_skin == nullptr) return;
    Container::cWideString text;
    GetText(text);
    const std::uint32_t style = StyleOf(m_handle);
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(m_handle, WM_GETFONT, 0, 0));
    HFONT large = nullptr;
    if (g_labelEnlarge != nullptr && g_labelEnlarge(GetParentObject())) {
      LOGFONTW description = m_skin->BaseLogFont;
      // Doubling keeps the sign, so a character height of -12 becomes -24 and does not turn into a
      // cell height.
      description.lfHeight *= 2;
      // If creation fails, the control's own font is used. A created font must last until
      // DrawLabelStatic returns and is deleted after it.
      large = CreateFontIndirectW(&description);
      if (large) font = large;
    }
    m_skin->DrawLabelStatic(picture, client, style, IsWindowEnabled(m_handle) != FALSE, GetFocusObject() == this,
                            text.c_str(), StaticStyleToDrawTextFlags(style, m_verticalPlacement), font, nullptr,
                            &m_picture);
    if (large) DeleteObject(large);
  });
  return true;
}

// --- link static ---

void cLinkStatic::OnAttach(std::uint32_t extraStyle) { cStatic::OnAttach(extraStyle | SS_NOTIFY); }

bool cLinkStatic::OnPaint() {
  PaintThroughPicture(this, [&](GDI::cPictureDC& picture, const cRect& client) {
    if (m_skin == nullptr) return;
    Container::cWideString text;
    GetText(text);
    const std::uint32_t style = StyleOf(m_handle);
    m_skin->DrawLinkStatic(picture, client, style, IsWindowEnabled(m_handle) != FALSE, GetFocusObject() == this,
                           text.c_str(), StaticStyleToDrawTextFlags(style, m_verticalPlacement));
  });
  return true;
}

// Measures afresh on every call, so no stored box can go stale when the text, style or size
// changes. The font is the skin's normal one, not the one WM_GETFONT would give.
cRect cLinkStatic::GetTextBox() {
  const cRect client = ClientRect(m_handle);
  GDI::cClientDC dc(this);
  if (dc.hdc == nullptr) return cRect();
  HGDIOBJ oldFont = nullptr;
  HFONT normal = m_skin != nullptr ? m_skin->GetFont(Skin::FontNormal) : nullptr;
  if (normal != nullptr) oldFont = SelectObject(dc.hdc, normal);
  Container::cWideString text;
  GetText(text);
  const std::uint32_t flags = StaticStyleToDrawTextFlags(StyleOf(m_handle), m_verticalPlacement);
  RECT measured = GDI::ToRECT(client);
  // DT_CALCRECT asks for the size of the text without drawing it; PlaceTextBox then gets that
  // width and height. The old font goes back into the DC before it is given up.
  TextRuns::Draw(dc.hdc, reinterpret_cast<const wchar_t*>(text.c_str()), -1, &measured, flags | DT_CALCRECT);
  if (oldFont) SelectObject(dc.hdc, oldFont);
  return PlaceTextBox(client, measured.right - measured.left, measured.bottom - measured.top, flags);
}

bool cLinkStatic::IsInsideText(const tagPOINT* point) {
  if (point == nullptr) return false;
  const cRect box = GetTextBox();
  // The right and bottom edges are outside, so a box from 10 to 50 takes x from 10 to 49.
  return point->x >= box.left && point->x < box.right && point->y >= box.top && point->y < box.bottom;
}

bool cLinkStatic::OnSetCursor(cWindow* window, std::uint32_t hit, std::uint32_t mouseMessage) {
  if (hit != HTCLIENT) return false;
  POINT cursor{};
  GetCursorPos(&cursor);
  ScreenToClient(m_handle, &cursor);
  const bool overText = IsInsideText(&cursor);
  const auto shape = reinterpret_cast<LPCWSTR>(overText ? IDC_HAND : IDC_ARROW);
  SetCursor(LoadCursorW(nullptr, shape));
  return true;
}

void cLinkStatic::OnSetFocus(cWindow* previous) {
  cStatic::OnSetFocus(previous);
  InvalidateRect(m_handle, nullptr, FALSE);
}

void cLinkStatic::OnKillFocus(cWindow* next) {
  cStatic::OnKillFocus(next);
  InvalidateRect(m_handle, nullptr, FALSE);
}

void cLinkStatic::OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) {
  if (key == VK_SPACE) {
    Activate();
    return;
  }
  cStatic::OnKeyDown(key, repeat, flags);
}

void cLinkStatic::OnMouseMove(std::uint32_t keys, tagPOINT* point) {
  if (GetCapture() == m_handle) return;
  cStatic::OnMouseMove(keys, point);
}

void cLinkStatic::OnLButtonDown(std::uint32_t keys, tagPOINT* point) {
  // The base handler is not called: with the SS_NOTIFY that OnAttach adds, it would report
  // STN_CLICKED at the press. The press only captures the mouse, so the release arrives here even
  // from outside the window.
  if (IsInsideText(point)) ::SetCapture(m_handle);
}

void cLinkStatic::OnLButtonUp(std::uint32_t keys, tagPOINT* point) {
  if (GetCapture() != m_handle) {
    cStatic::OnLButtonUp(keys, point);
    return;
  }
  // The capture ends before the link opens, so the opener does not run with the mouse still held.
  // A press dragged off the text opens nothing.
  ReleaseCapture();
  if (IsInsideText(point)) Activate();
}

void cLinkStatic::Activate() {
  // A set target, opened or refused, ends here without telling the parent; STN_CLICKED is left for
  // an empty target.
  if (!m_target.IsEmpty()) {
    if (IsOpenableLinkTarget(m_target.c_str())) {
      g_linkOpener(m_target.c_str());
    } else {
      Container::cWideString note(u"Morlaven Pro: link target refused: ");
      note.Append(m_target.c_str());
      note.Append(u"\n");
      OutputDebugStringW(reinterpret_cast<const wchar_t*>(note.c_str()));
    }
    return;
  }
  if (StyleOf(m_handle) & SS_NOTIFY) NotifyParentClicked();
}

// --- picture statics ---

void cPictureStatic::OnAttach(std::uint32_t) {
  const cRect client = ClientRect(m_handle);
  if (client.Width() > 0 && client.Height() > 0) MakeCanvas(client.Width(), client.Height());
  InvalidateRect(m_handle, nullptr, TRUE);
}

void cPictureStatic::MakeCanvas(int width, int height) {
  m_canvas.Free();
  if (width <= 0 || height <= 0) return;
  // The integer division rounds the width up: 101 gives 104 / 4 * 4 = 104, and 100 gives 103 / 4 *
  // 4 = 100.
  if (m_canvas.Create32((width + 3) / 4 * 4, height)) m_canvas.Fill(0);
}

void cPictureStatic::OnSize(std::uint32_t, int width, int height) {
  m_canvas.Free();
  if (width != 0 && height != 0) MakeCanvas(width, height);
}

bool cPictureStatic::OnPaint() {
  GDI::cPaintDC paint(this);
  if (m_canvas.IsEmpty()) return true;
  // The scratch picture has the canvas size, which the rounding can make up to 3 pixels wider than
  // the client area; the paint DC clips the rest.
  const GDI::cScratchPictureDC scratch(SIZE{m_canvas.width, m_canvas.height});
  if (!scratch.Get()) return true;
  GDI::cPictureDC& picture = *scratch.Get();
  if (m_parentBackground) {
    if (cWindow* parent = GetParentObject()) parent->DrawChildBackground(&picture, this);
  }
  GdiFlush();
  const cRect whole(0, 0, m_canvas.width, m_canvas.height);
  cPoint origin{0, 0};
  if (m_tint && m_skin != nullptr) {
    Painter::cPicture tinted(m_canvas);
    Skin::TintPicture(tinted, m_skin->GetColor(Skin::WindowTextColor));
    picture.DrawPicture(origin, tinted, whole);
  } else {
    picture.DrawPicture(origin, m_canvas, whole);
  }
  GdiFlush();
  const cRect client = ClientRect(m_handle);
  paint.cDC::DrawPicture(cPoint{client.left, client.top}, picture.picture, whole);
  return true;
}

bool cResizedPictureStatic::OnPaint() {
  PaintThroughPicture(this, [&](GDI::cPictureDC& picture, const cRect& client) {
    bool painted = false;
    if (m_parentBackground) {
      if (cWindow* parent = GetParentObject()) painted = parent->DrawChildBackground(&picture, this);
    }
    // The loop below writes pixels directly, so the parent's batched GDI drawing has to land
    // first; otherwise it could overwrite the alpha set there.
    GdiFlush();
    if (painted) {
      // What the parent drew through GDI has no alpha; the picture is opaque.
      Painter::cPicture& pixels = picture.picture;
      for (std::int32_t y = 0; y < pixels.height; ++y)
        for (std::int32_t x = 0; x < pixels.width; ++x) pixels.PixelAt(x, y)[3] = 255;
    } else if (m_skin != nullptr) {
      picture.picture.Fill(m_skin->GetColor(Skin::FacePressedColor));
    }
    if (m_skin != nullptr) m_skin->DrawResizedPictureStatic(picture, client, &m_canvas, m_fitMode != 0);
  });
  return true;
}

// --- group box ---

bool cGroupBox::OnPaint() {
  PaintThroughPicture(this, [&](GDI::cPictureDC& picture, const cRect& client) {
    if (m_skin == nullptr) return;
    Container::cWideString text;
    GetText(text);
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(m_handle, WM_GETFONT, 0, 0));
    if (font == nullptr) font = m_skin->GetFont(Skin::FontNormal);
    // DrawGroupBox gets no font argument, so the DC must already hold it. The old font goes back
    // before the picture is given up.
    HGDIOBJ oldFont = font ? SelectObject(picture.hdc, font) : nullptr;
    m_skin->DrawGroupBox(picture, client, 0, text.c_str());
    if (oldFont) SelectObject(picture.hdc, oldFont);
  });
  return true;
}

// --- button ---

std::uint32_t cButton::RegisterClass() {
  cButton probe;
  WNDCLASSEXW windowClass = {};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = SharedWindowProc;
  windowClass.hInstance = GetToolkitInstance();
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszClassName = reinterpret_cast<const wchar_t*>(probe.GetClassName());
  const ATOM atom = RegisterClassExW(&windowClass);
  return atom ? atom : GetLastError();
}

bool cButton::CreateWithText(std::uint32_t style, const cRect& rect, cWindow* parent, std::int32_t textId) {
  Container::cWideString text;
  if (!GetUIText(textId, text)) text.Assign(u"");
  // The step through uint32_t keeps a negative id from being sign-extended: -1 becomes 0xFFFFFFFF
  // on a 64-bit build too.
  return Create(0, text.c_str(), style, rect, HandleOf(parent), std::uintptr_t(std::uint32_t(textId)), nullptr);
}

// Read from the window each time, because BM_SETSTYLE can change the type while the button lives.
std::uint32_t cButton::Kind() const { return StyleOf(m_handle) & BS_TYPEMASK; }

void cButton::OnAttach(std::uint32_t) {
  m_check = 0;
  m_state = Skin::ButtonNormal;
}

void cButton::Repaint() {
  if (m_handle) InvalidateRect(m_handle, nullptr, FALSE);
}

LResult cButton::WindowProc(std::uint32_t message, WParam wParam, LParam lParam) {
  switch (message) {
    case WM_SETTEXT: {
      const LResult result = DefaultProc(message, wParam, lParam);
      InvalidateRect(m_handle, nullptr, FALSE);
      UpdateWindow(m_handle);
      return result;
    }
    case BM_SETCHECK:
      // Sets this button alone; unlike SelectRadio it leaves the other radio buttons of the group
      // as they are.
      SetCheck(static_cast<std::int32_t>(wParam));
      return 0;
    case BM_GETCHECK:
      // IsDlgButtonChecked asks this; the state lives in the object.
      return m_check;
    case BM_SETSTYLE: {
      // The dialog manager makes the push button with the focus the default one: Enter
      // then presses the button the user is on, not the first default ("No" would save).
      const std::uint32_t style = StyleOf(m_handle);
      const std::uint32_t kind = style & BS_TYPEMASK, wanted = std::uint32_t(wParam) & BS_TYPEMASK;
      const auto push = [](std::uint32_t k) { return k == BS_PUSHBUTTON || k == BS_DEFPUSHBUTTON; };
      // Only a swap between the two push kinds is let through, and only the type bits change. A
      // check box asked for BS_DEFPUSHBUTTON would otherwise turn into a push button.
      if (push(kind) && push(wanted) && kind != wanted) {
        SetWindowLongW(m_handle, GWL_STYLE, LONG((style & ~std::uint32_t(BS_TYPEMASK)) | wanted));
        if (lParam) Repaint();
      }
      return 0;
    }
    case BM_CLICK:
      // The dialog manager presses a button by its access key ("&No") with this message.
      if (IsWindowEnabled(m_handle)) {
        // A check box or radio button takes the focus as a mouse click gives it, so the
        // user sees what the key changed and Space changes it back.
        const std::uint32_t kind = Kind();
        if (kind != BS_PUSHBUTTON && kind != BS_DEFPUSHBUTTON && kind != BS_PUSHBOX && kind != BS_USERBUTTON)
          ::SetFocus(m_handle);
        PerformClick();
        Repaint();
        NotifyParentClicked();
      }
      return 0;
    case BM_GETSTATE:
    case BM_SETSTATE:
    case BM_GETIMAGE:
    case BM_SETIMAGE:
    case BM_SETDONTCLICK:
      return 0;
    default:
      return cWindow::WindowProc(message, wParam, lParam);
  }
}

std::uint32_t cButton::OnGetDlgCode(std::uint32_t, tagMSG*) {
  switch (Kind()) {
    case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX: return DLGC_STATIC;
    // Check boxes land here as well and answer as non-default push buttons; the type test in
    // BM_SETSTYLE keeps such a request from changing their kind.
    default: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
  }
}

bool cButton::OnPaint() {
  PaintThroughPicture(this, [&](GDI::cPictureDC& picture, const cRect& client) {
    if (m_skin == nullptr) return;
    const std::uint32_t style = StyleOf(m_handle);
    const std::uint32_t type = style & BS_TYPEMASK;
    Skin::cButtonState state;
    // Types 2 to 6 are the check boxes, the three-state boxes and BS_RADIOBUTTON.
    // BS_AUTORADIOBUTTON is 9 and needs its own test, as 7 and 8 are the group box and the user
    // button.
    const bool toggle = (type >= BS_CHECKBOX && type <= BS_AUTO3STATE) || type == BS_AUTORADIOBUTTON;
    state.ButtonKind = (toggle && (style & BS_PUSHLIKE)) ? Skin::kButtonKindPushLike : 0;
    // The window's own state wins over m_state, so a button that was already disabled when
    // attached also draws as disabled.
    state.ButtonState = IsWindowEnabled(m_handle) ? m_state : Skin::ButtonDisabled;
    state.ButtonChecked = m_check;
    state.ButtonFocused = GetFocusObject() == this ? 1 : 0;
    if (!m_icon.IsEmpty()) {
      state.ButtonIcon = &m_icon;
      state.ButtonIconWidth = m_icon.width;
      state.ButtonIconHeight = m_icon.height;
    }
    state.ButtonTintIcon = 1;
    Container::cWideString text;
    GetText(text);
    // The pointer borrows from the local `text`, which has to live until DrawButton returns; null
    // leaves the caption out.
    state.ButtonText = m_showText ? text.c_str() : nullptr;
    state.ButtonRect = client;
    bool painted = false;
    if (m_parentBackground) {
      if (cWindow* parent = GetParentObject()) painted = parent->DrawChildBackground(&picture, this);
    }
    m_skin->DrawButton(picture, style, state, painted, false);
  });
  return true;
}

bool cButton::IsInside(const tagPOINT* point) const {
  if (point == nullptr) return false;
  const cRect client = ClientRect(m_handle);
  return point->x >= client.left && point->x < client.right && point->y >= client.top && point->y < client.bottom;
}

void cButton::NotifyParentClicked() {
  if (cWindow* parent = GetParentObject()) {
    parent->SendCommand(BN_CLICKED, this);
    return;
  }
  // A parent without an object hears what a system button would tell it.
  if (HWND parent = GetParent(m_handle)) {
    const int id = GetDlgCtrlID(m_handle);
    SendMessageW(parent, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(m_handle));
  }
}

// Acts on the automatic radio button and check box; a plain BS_CHECKBOX or BS_RADIOBUTTON keeps
// its state until its owner sets it through SetCheck or BM_SETCHECK.
void cButton::PerformClick() {
  const std::uint32_t kind = Kind();
  if (kind == BS_AUTORADIOBUTTON) {
    SelectRadio();
  } else if (kind == BS_AUTOCHECKBOX) {
    SetCheck(m_check ? 0 : 1);
  }
}

// The capture brings moves and the release to this button even from outside its area, and it marks
// the press for OnMouseMove and OnLButtonUp, which test GetCapture.
void cButton::OnLButtonDown(std::uint32_t keys, tagPOINT* point) {
  ::SetCapture(m_handle);
  ::SetFocus(m_handle);
  m_hot = 1;
  m_state = Skin::ButtonPressed;
  Repaint();
  cWindow::OnLButtonDown(keys, point);
}

void cButton::OnMouseMove(std::uint32_t keys, tagPOINT* point) {
  // With the button held, the look follows the pointer: pressed inside, normal outside. Comparing
  // with m_state avoids a repaint for each move.
  if (GetCapture() == m_handle) {
    const bool inside = IsInside(point);
    m_hot = inside ? 1 : 0;
    const std::int32_t state = inside ? Skin::ButtonPressed : Skin::ButtonNormal;
    if (state != m_state) {
      m_state = state;
      Repaint();
    }
    return;
  }
  if (m_tracking) return;
  // TME_LEAVE reports one leave and is then used up, so OnMouseLeave clears m_tracking and the
  // next move asks again. A failed request leaves m_tracking at 0 and is retried the same way.
  TRACKMOUSEEVENT track = {sizeof(track), TME_LEAVE, m_handle, HOVER_DEFAULT};
  m_tracking = TrackMouseEvent(&track) ? 1 : 0;
  if (!m_hot) {
    m_hot = 1;
    m_state = Skin::ButtonHot;
    Repaint();
  }
}

void cButton::OnLButtonUp(std::uint32_t keys, tagPOINT* point) {
  if (GetCapture() == m_handle) {
    // The capture ends before the parent is told, so a handler that opens a dialog does not start
    // with the mouse captured. A release outside the button resets the look and makes no click.
    ReleaseCapture();
    m_state = Skin::ButtonNormal;
    if (IsInside(point)) {
      PerformClick();
      Repaint();
      NotifyParentClicked();
      return;
    }
    Repaint();
  }
  cWindow::OnLButtonUp(keys, point);
}

void cButton::OnMouseLeave() {
  if (m_hot) {
    m_state = Skin::ButtonNormal;
    Repaint();
  }
  m_hot = 0;
  m_tracking = 0;
}

void cButton::OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) {
  if (key == VK_SPACE) {
    // Key repeat sends this message again while Space is held; only the first one repaints. The
    // click itself waits for OnKeyUp.
    if (m_state != Skin::ButtonPressed) {
      m_state = Skin::ButtonPressed;
      Repaint();
    }
    return;
  }
  // Escape takes the press back: OnKeyUp then finds the button not pressed and makes no click.
  // Without a press the key goes to the base class.
  if (key == VK_ESCAPE && m_state == Skin::ButtonPressed) {
    m_state = Skin::ButtonNormal;
    Repaint();
    return;
  }
  cWindow::OnKeyDown(key, repeat, flags);
}

void cButton::OnKeyUp(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) {
  if (key == VK_SPACE) {
    // Only a press still standing counts, so a Space pressed in another window and released here
    // does nothing.
    if (m_state == Skin::ButtonPressed) {
      m_state = Skin::ButtonNormal;
      PerformClick();
      NotifyParentClicked();
      Repaint();
    }
    return;
  }
  cWindow::OnKeyUp(key, repeat, flags);
}

void cButton::OnSetFocus(cWindow* previous) {
  cWindow::OnSetFocus(previous);
  // Moving the focus to an unchecked automatic radio button, by an arrow key for instance, selects
  // it. The test of m_check keeps a return to the checked one from notifying the parent again.
  if (Kind() == BS_AUTORADIOBUTTON && m_check == 0) {
    SelectRadio();
    NotifyParentClicked();
  }
  Repaint();
}

void cButton::OnKillFocus(cWindow* next) {
  cWindow::OnKillFocus(next);
  Repaint();
}

void cButton::OnEnable(bool enabled) {
  cWindow::OnEnable(enabled);
  m_state = enabled ? Skin::ButtonNormal : Skin::ButtonDisabled;
  InvalidateRect(m_handle, nullptr, FALSE);
  UpdateWindow(m_handle);
}

void cButton::SetCheck(std::int32_t state) {
  m_check = state;
  const std::uint32_t kind = Kind();
  if (kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON) {
    if (state) {
      ModifyStyle(0, WS_TABSTOP);
    } else {
      ModifyStyle(WS_TABSTOP, 0);
    }
  }
  Repaint();
}

void cButton::SelectRadio() {
  SetCheck(1);
  HWND parent = GetParent(m_handle);
  if (parent == nullptr) return;
  // GetNextDlgGroupItem goes round the group, so the walk ends when it comes back to this button:
  // from B in a group A, B, C it visits C, then A. Controls that are not radio buttons are passed
  // over by their dialog code.
  for (HWND other = GetNextDlgGroupItem(parent, m_handle, FALSE); other != nullptr && other != m_handle;
       other = GetNextDlgGroupItem(parent, other, FALSE)) {
    if (!(SendMessageW(other, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)) continue;
    // Clearing a cButton through SetCheck also takes away its WS_TABSTOP; another kind of radio
    // button is cleared by message.
    if (auto* button = dynamic_cast<cButton*>(FromHandle(other))) {
      button->SetCheck(0);
    } else {
      SendMessageW(other, BM_SETCHECK, BST_UNCHECKED, 0);
    }
  }
}

// A null set drops the icon and still hides the caption. When the set has no entry or no picture
// for this control, icon and caption both stay as they were.
void cButton::SetIconFromList(const cIconInfoSet* icons) {
  if (icons == nullptr) {
    m_icon.Free();
  } else {
    const cIconInfo* entry = icons->Find(GetDlgCtrlID(m_handle));
    if (entry == nullptr) return;
    RECT window{};
    GetWindowRect(m_handle, &window);
    const Painter::cPicture* nearest = entry->FindNearestSize(window.right - window.left, window.bottom - window.top);
    if (nearest == nullptr) return;
    // The pixels stay with the set, which must therefore outlive this button's use of them.
    m_icon.Share(*nearest, false);
  }
  m_showText = 0;
}

}  // namespace Window
