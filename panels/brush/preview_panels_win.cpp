/*
 * Runs the preview area above the tool pages: a panel with three dialogs stacked on the same
 * rectangle, for the stroke sample, a colour readout and the region numbers, of which one is shown
 * at a time. A change marks the sample stale, and the next paint renders it from the host's hooks
 * and the current skin. A drag on the sample goes the other way: the view sends its parent a
 * command whose code means size or softness, and the image panel stores the value through the
 * brush page, or straight into the tools when there is no page.
 */
#include <windows.h>

#include "panels/brush/brush_pages_win.h"

#include <algorithm>

#include "editor/doc.h"
#include "editor/tools/region_tool.h"
#include "raster/canvas.h"
#include "raster/region_mask.h"
#include "raster/gdi_win.h"
#include "resources/resource_ids.h"
#include "toolkit/core/menu.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/skin/skin_colors.h"
#include "toolkit/core/ui_text.h"

namespace {

// Falls back to 13 without a skin or when its height is not positive. The readout rows, the
// panel's height and the menu button's hit area are scaled from this value, so it must never be
// zero.
std::int32_t FontHeight() {
  Skin::cSkin* skin = Skin::GetCurrentSkin();
  return skin && skin->FontHeight > 0 ? skin->FontHeight : 13;
}

Painter::Color SkinColor(int index, Painter::Color fallback) {
  Skin::cSkin* skin = Skin::GetCurrentSkin();
  return skin ? skin->GetColor(index) : fallback;
}

// A null window gives an empty rectangle, so callers can test right and bottom instead of the
// handle.
cRect ClientOf(HWND window) {
  RECT r{};
  if (window) GetClientRect(window, &r);
  return {r.left, r.top, r.right, r.bottom};
}

void Repaint(Window::cWindow& w) {
  if (w.GetHandle()) InvalidateRect(w.GetHandle(), nullptr, FALSE);
}

// The picture at exactly the client size (the base rounds its width up).
void MakeExactCanvas(Painter::cPicture& canvas, int width, int height) {
  canvas = Painter::cPicture();
  if (canvas.Create32(width, height)) canvas.Fill(0);
}

}  // namespace

cBrushPagesHost& BrushPagesHost() {
  // Built on the first call and shared from then on. Hooks may still be empty at that point, so
  // test each one before calling it.
  static cBrushPagesHost host;
  return host;
}

cBrushPageSet& BrushPageSet() {
  static cBrushPageSet set;
  return set;
}

void RefreshPreviewPanel() {
  if (cPreviewPanel* p = BrushPageSet().preview) p->Refresh();
}

// ---------------- cBrushView ----------------

cBrushView::~cBrushView() = default;

Window::LResult cBrushView::WindowProc(std::uint32_t message, Window::WParam wParam, Window::LParam lParam) {
  if (message == WM_NCHITTEST) return HTCLIENT;
  // The text is kept (what the window says) but never drawn: the static's own handler
  // would repaint the sample for it.
  if (message == WM_SETTEXT && m_handle) return DefWindowProcW(m_handle, message, wParam, lParam);
  return Window::cPictureStatic::WindowProc(message, wParam, lParam);
}

void cBrushView::MarkStale() {
  m_stale = true;
  Repaint(*this);
}

void cBrushView::RenderStrokePreview() {
  BrushPreview::cPreviewSources s;
  // The hook runs first and the skin's values are written after it, so anything it puts into these
  // colour and height fields is overwritten.
  if (BrushPagesHost().fillSources) BrushPagesHost().fillSources(s);
  s.windowColor = SkinColor(Skin::WindowBackColor, 0xFFFFFFFFu);
  s.frameColor = SkinColor(Skin::LineColor, 0xFF808080u);
  s.glyphColor = SkinColor(Skin::FaceTextColor, 0xFF000000u);
  s.checker1 = SkinColor(Skin::CheckerColor1, 0xFFFFFFFFu);
  s.checker2 = SkinColor(Skin::CheckerColor2, 0xFFCCCCCCu);
  s.fontHeight = FontHeight();
  // The callback holds a bare skin pointer and is meant for this one render; a copy kept longer
  // could outlive the skin.
  if (Skin::cSkin* skin = Skin::GetCurrentSkin())
    s.drawGlyph = [skin](Painter::cPicture& picture, const cRect& rect, Painter::Color color) {
      Painter::cCanvas canvas(picture);
      skin->DrawGlyph(canvas, rect, 9, color);
    };
  BrushPreview::RenderStrokePreview(m_canvas, backgroundMode, s);
  ++renders;
  // Cleared before the repaint is requested, so the paint that follows finds the picture ready and
  // does not render it again.
  m_stale = false;
  Repaint(*this);
}

void RenderStrokePreview(cBrushView* view) {
  if (view) view->RenderStrokePreview();
}

// For callers that need the picture up to date on return; RefreshPreviewPanel only marks it stale
// and leaves the work to the next paint.
void RenderStrokePreviewNow() {
  if (cPreviewPanel* p = BrushPageSet().preview) p->image.view.RenderStrokePreview();
}

bool cBrushView::OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) {
  // A negative mode means the id is not one of the background commands, and the view stays as it
  // is.
  const std::int32_t mode = BrushPreview::BackgroundOfCommand(std::int32_t(id));
  if (mode >= 0) {
    backgroundMode = mode;
    MarkStale();
  }
  return false;
}

void cBrushView::OnAttach(std::uint32_t extraStyle) {
  Window::cPictureStatic::OnAttach(extraStyle);
  const cRect c = ClientOf(m_handle);
  // Replaces the canvas the base class may have made with one of exactly the client's size.
  if (c.right > 0 && c.bottom > 0) MakeExactCanvas(m_canvas, c.right, c.bottom);
  backgroundMode = BrushPreview::kGrid;
  MarkStale();
}

void cBrushView::OnSize(std::uint32_t type, int width, int height) {
  // The base handler is not called, because it would bring back a canvas with a rounded-up width.
  // An empty size keeps the old picture, and an unchanged size returns below without a new render.
  if (width <= 0 || height <= 0) return;
  if (width == m_canvas.width && height == m_canvas.height) return;
  MakeExactCanvas(m_canvas, width, height);
  MarkStale();
}

bool cBrushView::OnPaint() {
  // Rendering waits until here, so several MarkStale calls between two paints cost a single
  // render.
  if (m_stale) RenderStrokePreview();
  return Window::cPictureStatic::OnPaint();
}

// Mode 0 is the left button and sets the size, mode 1 is the right button and sets the softness.
// Only the left button can open the background menu, so a right press on the menu button starts a
// softness drag.
void cBrushView::ButtonDown(tagPOINT* point, std::int32_t mode) {
  const cPoint p{point->x, point->y};
  // The render gets its font height from FontHeight() too; change both together, or the hit area
  // and the sample no longer agree.
  if (mode == 0 && BrushPreview::HitsMenuButton(p, FontHeight())) {
    HMENU menu = CreatePopupMenu();
    for (std::int32_t command : BrushPreview::kBackgroundCommands)
      AppendMenuW(menu, MF_STRING, UINT_PTR(command), reinterpret_cast<LPCWSTR>(GetUITextOrEmpty(command)));
    POINT at{2, 2};
    ClientToScreen(m_handle, &at);
    // With TPM_RETURNCMD the choice comes back as the return value and no command is posted, so
    // OnCommand is called by hand below. A dismissed menu returns 0 and changes nothing.
    const std::int32_t chosen =
        Window::TrackMenu(menu, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN, at.x, at.y, m_handle);
    DestroyMenu(menu);
    if (chosen > 0) OnCommand(std::uint32_t(chosen), 0, nullptr);
    return;
  }
  const cRect c = ClientOf(m_handle);
  // Capture keeps the moves and the button release coming when the pointer leaves the view, so a
  // drag can run past its edges.
  SetCapture();
  BrushPreview::BeginViewDrag(drag, p, mode, c.top, c.bottom);
  // The command goes out on the press already, so a click without any movement also sets a value.
  // The mode travels as the notification code.
  if (Window::cWindow* parent = GetParentObject()) parent->SendCommand(std::uint32_t(mode), this);
}

void cBrushView::ButtonUp(tagPOINT* point) {
  // A release without a drag, such as the one after a press that opened the menu, is ignored.
  if (!drag.dragging) return;
  drag.dragging = false;
  drag.last = {point->x, point->y};
  if (GetCapture() == m_handle) ReleaseCapture();
}

void cBrushView::OnLButtonDown(std::uint32_t, tagPOINT* point) { ButtonDown(point, 0); }
void cBrushView::OnRButtonDown(std::uint32_t, tagPOINT* point) { ButtonDown(point, 1); }
void cBrushView::OnLButtonUp(std::uint32_t, tagPOINT* point) { ButtonUp(point); }
void cBrushView::OnRButtonUp(std::uint32_t, tagPOINT* point) { ButtonUp(point); }

void cBrushView::OnMouseMove(std::uint32_t, tagPOINT* point) {
  const cRect c = ClientOf(m_handle);
  if (!BrushPreview::MoveViewDrag(drag, {point->x, point->y}, c.top, c.bottom)) return;
  // Sends the mode stored at the press, so a drag keeps setting the same value until it ends.
  if (Window::cWindow* parent = GetParentObject()) parent->SendCommand(std::uint32_t(drag.mode), this);
}

// ---------------- cColorView ----------------

void cColorView::OnAttach(std::uint32_t extraStyle) {
  Window::cPictureStatic::OnAttach(extraStyle);
  stale = true;
  color = SkinColor(Skin::WindowBackColor, 0xFFFFFFFFu);
  Repaint(*this);
}

void cColorView::OnSize(std::uint32_t type, int width, int height) {
  Window::cPictureStatic::OnSize(type, width, height);
  stale = true;
  Repaint(*this);
}

void cColorView::Render() {
  // The stale flag stays set while there is no canvas, so a later paint tries again.
  if (m_canvas.IsEmpty()) return;
  // The base class may make the canvas wider than the client, so the frame is drawn along the
  // client rectangle; along the canvas edge its right side could be cut off.
  const cRect c = ClientOf(m_handle);
  m_canvas.FillRect(c, color);
  cRect frame = c;
  m_canvas.DrawRect(frame, SkinColor(Skin::LineColor, 0xFF808080u), false);
  stale = false;
  Repaint(*this);
}

bool cColorView::OnPaint() {
  if (stale) Render();
  return Window::cPictureStatic::OnPaint();
}

// ---------------- cPreviewImagePanel ----------------

bool cPreviewImagePanel::OnInitDialog() {
  // The view has to be attached before the base handler runs and before it is marked stale, since
  // a repaint needs its handle.
  view.Subclass(GetDlgItem(m_handle, IDC_PREVIEW), 0);
  const bool result = Window::cDialog::OnInitDialog();
  view.MarkStale();
  return result;
}

void cPreviewImagePanel::OnSize(std::uint32_t type, int width, int height) {
  Window::cDialog::OnSize(type, width, height);
  if (view.GetHandle()) view.MoveTo({0, 0, width, height});
}

// Handles the view's drag commands: code 0 stores a size, code 1 a softness. For a tool the drag
// does not apply to, the command is swallowed without effect.
bool cPreviewImagePanel::OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) {
  if (id != IDC_PREVIEW || code > 1) return Window::cDialog::OnCommand(id, code, sender);
  const BrushPages::cBrushTargets t = BrushPagesHost().targets ? BrushPagesHost().targets() : BrushPages::cBrushTargets{};
  if (!BrushPreview::DragAppliesToTool(t.tool)) return true;
  cBrushToolDialog* page = BrushPageSet().basic;
  const std::int32_t d = BrushPreview::DragSize(view.GetDragValue());
  if (code == 0) {
    if (page) {
      // The box is set first and ApplyBrushSize gets the value read back from it, so the page and
      // the tool agree. With a box range of 1 to 500, a drag to 620 stores 500.
      page->size.box.SetValue(std::clamp(d, page->size.box.intMin, page->size.box.intMax), false);
      page->ApplyBrushSize(page->size.box.intValue);
    } else if (BrushPages::StoreSize(t, d)) {
      RefreshPreviewPanel();
    }
    return true;
  }
  // Softness is worked out from the drag and the size now shown, so the same drag distance can
  // give another softness at another size.
  const std::int32_t shownSize = page ? page->size.box.intValue : BrushPages::ShownSize(t);
  const std::int32_t soft = BrushPreview::DragSoftness(d, shownSize);
  if (page) {
    page->softness.box.SetValue(std::clamp(soft, page->softness.box.intMin, page->softness.box.intMax), false);
    page->OnSoftnessChanged();
  } else if (BrushPages::StoreSoftness(t, soft)) {
    RefreshPreviewPanel();
  }
  return true;
}

// ---------------- cPreviewColorPanel ----------------

bool cPreviewColorPanel::OnInitDialog() {
  swatch.Subclass(GetDlgItem(m_handle, IDC_COLOR), 0);
  for (std::size_t i = 0; i < 5; ++i) {
    edits[i].Subclass(GetDlgItem(m_handle, kEditIds[i]), 0);
    labels[i].Subclass(GetDlgItem(m_handle, kLabelIds[i]), 0);
  }
  return Window::cDialog::OnInitDialog();
}

// Lays the readouts out from the right edge; all rows use the width of the first box and the first
// label. With cx 200, boxes 50 wide and labels 40 wide, the boxes span 150 to 200, the labels 108
// to 148 and the swatch 0 to 106.
void cPreviewColorPanel::OnSize(std::uint32_t type, int cx, int cy) {
  Window::cDialog::OnSize(type, cx, cy);
  if (!edits[0].GetHandle() || !labels[0].GetHandle()) return;
  RECT box{}, label{};
  GetWindowRect(edits[0].GetHandle(), &box);
  GetWindowRect(labels[0].GetHandle(), &label);
  const int boxW = box.right - box.left;
  const int labelW = label.right - label.left;
  // Five readouts a text line high each fit the preview's height; taller boxes lay
  // over the next row's, and each label ends where its box starts.
  const int row = FontHeight() + 2;
  // Centres the five rows: at font height 13 a row is 15, so in a height of 78 they take 75 and
  // start at 1. A lower panel starts them at 0 instead of above its edge.
  const int top = std::max(0, (cy - 5 * row) / 2);
  const int labelLeft = cx - boxW - labelW - 2;
  if (swatch.GetHandle()) swatch.MoveTo({0, 0, std::max(labelLeft - 2, 0), cy});
  for (std::size_t i = 0; i < 5; ++i) {
    const int y = top + int(i) * row;
    if (edits[i].GetHandle()) edits[i].MoveTo({cx - boxW, y, cx, y + row});
    if (labels[i].GetHandle()) labels[i].MoveTo({labelLeft, y, labelLeft + labelW, y + row});
  }
}

void cPreviewColorPanel::SetColor(std::uint32_t argb) {
  color = argb;
  swatch.color = argb;
  swatch.stale = true;
  Repaint(swatch);
  Repaint(*this);
  const BrushPages::cColorReadout r = BrushPages::ColorReadout(argb);
  // The order must match kEditIds, whose first four boxes are alpha, red, green and blue; the
  // fifth takes the hex text.
  const Container::cWideString* texts[4] = {&r.alpha, &r.red, &r.green, &r.blue};
  for (std::size_t i = 0; i < 4; ++i)
    if (edits[i].GetHandle()) SetWindowTextW(edits[i].GetHandle(), reinterpret_cast<LPCWSTR>(texts[i]->c_str()));
  updating = true;
  if (edits[4].GetHandle()) SetWindowTextW(edits[4].GetHandle(), reinterpret_cast<LPCWSTR>(r.hex.c_str()));
  updating = false;
}

// ---------------- cRegionInfoPanel ----------------

bool cRegionInfoPanel::OnInitDialog() {
  x.Subclass(GetDlgItem(m_handle, 1946), 0);
  y.Subclass(GetDlgItem(m_handle, 1948), 0);
  width.Subclass(GetDlgItem(m_handle, 1941), 0);
  height.Subclass(GetDlgItem(m_handle, 1644), 0);
  // The wide range lets negative values through, which a position may have.
  for (Window::cNumberEditBox* box : {&x, &y, &width, &height}) box->SetRange(INT32_MIN + 1, INT32_MAX);
  group.Subclass(GetDlgItem(m_handle, IDC_REGION_INFO), 0);
  // Each control's column from where the template put it: left of the X box, the X
  // boxes, left of the Width box, the Width boxes.
  placed.clear();
  auto rectOf = [this](HWND child) {
    RECT r{};
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, m_handle, reinterpret_cast<POINT*>(&r), 2);
    return r;
  };
  const RECT xBox = rectOf(x.GetHandle()), widthBox = rectOf(width.GetHandle());
  for (HWND child = GetWindow(m_handle, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    // The group frame surrounds the others and would otherwise count as a label, pulling the start
    // of the first column out to its left edge.
    if (child == group.GetHandle()) continue;
    const RECT r = rectOf(child);
    // With the X box at 20 and the Width box at 90, a control at 5 gets column 0, one at 20 column
    // 1, one at 70 column 2 and one at 90 column 3. A number box must share the exact left edge of
    // the X box to land in column 1.
    const int column = r.left < xBox.left ? 0 : r.left == xBox.left ? 1 : r.left < widthBox.left ? 2 : 3;
    placed.push_back({child, column, int(r.left), int(r.top), int(r.right), int(r.bottom)});
  }
  return Window::cDialog::OnInitDialog();
}

void cRegionInfoPanel::OnSize(std::uint32_t type, int cx, int cy) {
  Window::cDialog::OnSize(type, cx, cy);
  // Sizes can arrive before OnInitDialog has attached the controls; there is nothing to lay out
  // then.
  if (!group.GetHandle()) return;
  RECT r{};
  GetWindowRect(group.GetHandle(), &r);
  MapWindowPoints(nullptr, m_handle, reinterpret_cast<POINT*>(&r), 2);
  group.MoveTo({r.left, r.top, std::max<int>(cx - 2, r.left), std::max<int>(cy - 2, r.top)});
  if (placed.empty()) return;
  // Labels keep the room their words need; the number boxes share the rest, never
  // wider than the template made them, so all four columns stay inside the frame.
  int labelRoom[4] = {}, boxWidth = 0, start = INT32_MAX;
  HDC dc = GetDC(m_handle);
  // The stored template rectangles are read and never updated, so a panel that was narrow gets its
  // full box widths back when it grows.
  for (const cPlaced& p : placed) {
    start = std::min(start, p.left);
    if (p.column % 2 == 1) {
      boxWidth = std::max(boxWidth, p.right - p.left);
      continue;
    }
    wchar_t text[64] = {};
    GetWindowTextW(p.window, text, 64);
    // Measured in the label's own font, since the device context starts with a different one.
    HGDIOBJ old = SelectObject(dc, HGDIOBJ(SendMessageW(p.window, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(dc, text, int(wcslen(text)), &size);
    SelectObject(dc, old);
    labelRoom[p.column] = std::max<int>(labelRoom[p.column], size.cx + 4);
  }
  ReleaseDC(m_handle, dc);
  constexpr int kGap = 4;
  const int end = std::max<int>(cx - 2, r.left) - 8;
  // With cx 150, start 8, label rooms 20 and 40 and a frame starting at 2, end is 140 and each box
  // gets (140 - 8 - 60 - 12) / 2 = 30. The columns then start at 8, 32, 66 and 110, and the last
  // one ends at 140.
  const int share = (end - start - labelRoom[0] - labelRoom[2] - 3 * kGap) / 2;
  boxWidth = std::max(8, std::min(boxWidth, share));
  int columnLeft[4];
  columnLeft[0] = start;
  columnLeft[1] = columnLeft[0] + labelRoom[0] + kGap;
  columnLeft[2] = columnLeft[1] + boxWidth + kGap;
  columnLeft[3] = columnLeft[2] + labelRoom[2] + kGap;
  for (const cPlaced& p : placed) {
    const int w = p.column % 2 == 1 ? boxWidth : labelRoom[p.column];
    SetWindowPos(p.window, nullptr, columnLeft[p.column], p.top, w, p.bottom - p.top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void cRegionInfoPanel::UpdateValues() {
  const cBrushPagesHost& h = BrushPagesHost();
  cMvDoc* doc = h.activeDocument ? h.activeDocument() : nullptr;
  // Without a document the last numbers stay on display.
  if (!doc) return;
  cRect b{0, 0, 0, 0};
  const Painter::cRegionMask& mask = doc->GetRegion();
  // An empty mask leaves the bounds at zero.
  if (!mask.empty) b = mask.PlacedBounds();
  bool dragging = false;
  cPoint start, last;
  std::int32_t combine = 1;
  if (cRegionTool* tool = h.regionTool ? h.regionTool() : nullptr) {
    const Window::cDragRecord& d = tool->DragState();
    dragging = d.active != 0;
    start = d.start;
    last = d.current;
    combine = tool->m_combineMode;
  }
  // The previous result goes in as the last argument and is replaced by the new one, so shown must
  // not be reset between calls.
  shown = BrushPages::RegionInfo(b, dragging, start, last, combine, shown);
  x.SetValue(shown.x, false);
  y.SetValue(shown.y, false);
  width.SetValue(shown.width, false);
  height.SetValue(shown.height, false);
}

// ---------------- cPreviewPanel ----------------

cPreviewPanel::cPreviewPanel() { BrushPageSet().preview = this; }
cPreviewPanel::~cPreviewPanel() {
  // Clears the slot only while it still points here, so that a panel made later keeps its
  // registration.
  if (BrushPageSet().preview == this) BrushPageSet().preview = nullptr;
}

bool cPreviewPanel::CreatePart(Window::cWindow* panel) {
  return CreateModeless(IDD_TOOL_PREVIEW, panel ? panel->GetHandle() : nullptr);
}

std::int32_t cPreviewPanel::PartHeight() { return 6 * FontHeight(); }

bool cPreviewPanel::OnInitDialog() {
  // The three dialogs must exist before the steps below, which size, show and fill them.
  region.CreateModeless(kRegionTemplate, m_handle);
  image.CreateModeless(IDD_TOOL_PREVIEW_IMAGE, m_handle);
  colour.CreateModeless(IDD_TOOL_PREVIEW_COLOR, m_handle);
  const bool result = Window::cDialog::OnInitDialog();
  if (HWND parent = GetParent(m_handle)) MoveTo({0, 0, ClientOf(parent).right, 6 * FontHeight()});
  ShowViewForTool(ID_TOOL_BRUSH);
  Refresh();
  return result;
}

// Exactly one of the three dialogs ends up visible: the colour readout for the measure tool, the
// numbers for the five region tools and the sample for any other. SW_SHOWNA leaves the activation
// where it is.
void cPreviewPanel::ShowViewForTool(std::int32_t tool) {
  const bool measure = tool == ID_TOOL_MEASURE;
  const bool regionTool = tool == ID_TOOL_REGION || tool == ID_TOOL_REGION_AUTO || tool == ID_TOOL_REGION_LASSO ||
                          tool == ID_TOOL_REGION_POLYGON || tool == ID_TOOL_REGION_SHAPE;
  if (colour.GetHandle()) ShowWindow(colour.GetHandle(), measure ? SW_SHOWNA : SW_HIDE);
  if (region.GetHandle()) ShowWindow(region.GetHandle(), regionTool ? SW_SHOWNA : SW_HIDE);
  if (image.GetHandle()) ShowWindow(image.GetHandle(), !measure && !regionTool ? SW_SHOWNA : SW_HIDE);
}

void cPreviewPanel::OnSize(std::uint32_t type, int width, int height) {
  Window::cDialog::OnSize(type, width, height);
  // Hidden dialogs are sized too, so switching tools needs no new layout.
  for (Window::cWindow* w : {static_cast<Window::cWindow*>(&region), static_cast<Window::cWindow*>(&image),
                             static_cast<Window::cWindow*>(&colour)})
    if (w->GetHandle()) w->MoveTo({0, 0, width, height});
}

bool cPreviewPanel::OnPaint() {
  PAINTSTRUCT paint;
  // BeginPaint also validates the update region; without it Windows would keep sending paint
  // messages.
  HDC hdc = BeginPaint(m_handle, &paint);
  const cRect c = ClientOf(m_handle);
  Rectangle(hdc, c.left, c.top, c.right, c.bottom);
  EndPaint(m_handle, &paint);
  return true;
}

// Unlike Refresh, this also repaints the panel's own frame but does not read the region numbers
// again.
void cPreviewPanel::Redraw() {
  image.view.MarkStale();
  Repaint(region);
  Repaint(image);
  Repaint(colour);
  Repaint(*this);
}

void cPreviewPanel::Refresh() {
  image.view.MarkStale();
  Repaint(image.view);
  Repaint(colour);
  Repaint(colour.swatch);
  Repaint(region);
  // Reads the document and the region tool at once, while the sample only renders when it is next
  // painted.
  region.UpdateValues();
}
