/*
 * Runs the levels dialog, where two sliders and five number boxes edit one channel record of the
 * filter beside a histogram. A moved handle arrives as WM_COMMAND and ApplyControls copies the
 * handles to the record and the boxes; an edited box makes ApplyBoxes copy the boxes to the
 * handles and the record. ShowChannel fills both from the record without writing to it. The
 * setters used on the way send nothing back, which keeps the two directions from calling each
 * other. Commands do nothing until the rows exist and a levels filter is set.
 */
#include <windows.h>
#include <commctrl.h>

#include <algorithm>

#include "editor/doc.h"
#include "editor/background_render.h"
#include "editor/doc_host.h"
#include "filterui/dialogs/levels_curves_dialogs.h"
#include "filterui/filter_list_panel_win.h"
#include "resources/resource_ids.h"
#include "toolkit/frames/row_controls_win.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/ui_text.h"

using Morlaven::cLevelFilter;

namespace {

constexpr std::uint32_t kEditChanged = 0x300;
// Combo position to index in the filter's channels: the first entry, RGB, uses record 3, and red,
// green and blue use 0, 1 and 2. The order has to match the items added in OnInitDialog.
constexpr std::int32_t kRecordOfPosition[4] = {3, 0, 1, 2};
// Parallel to the table above, so one combo position picks both the record and the histogram's
// mode.
constexpr std::int32_t kModeOfPosition[4] = {Histogram::kModeRgb, Histogram::kModeRed, Histogram::kModeGreen,
                                             Histogram::kModeBlue};

using Window::RowControls::Place;
using Window::RowControls::SkinOf;

// COLORREF keeps red in its lowest byte, so the channels are repacked one by one rather than cast.
COLORREF Ref(Painter::Color c) { return RGB(Painter::ColorRed(c), Painter::ColorGreen(c), Painter::ColorBlue(c)); }

cRect PanelRowRect(Window::cProperty& row, Window::cWindow* panel) { return Window::RowControls::RowRectOf(row, panel); }
void Destroy(Window::cWindow& w) { Window::RowControls::DestroyControl(w); }

bool MakeBox(Window::cNumberEditBox& box, std::int32_t id, Window::cWindow* panel) {
  // The rectangle is only a starting size; the row's Layout places the box afterwards.
  return box.CreateChildControl(WS_EX_CLIENTEDGE, u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL,
                                Window::kNumberSpin, cRect(0, 0, 40, 16), panel, std::uint32_t(id));
}

// The system's scroll bar width. The Layout methods leave this much free to the right of each box.
std::int32_t SpinWidth() { return GetSystemMetrics(SM_CXVSCROLL); }

// Only a change reaches the box: a drag writes the boxes at every move.
void ShowRangeAndValue(Window::cNumberEditBox& box, std::int32_t min, std::int32_t max, std::int32_t value) {
  // Range and value are compared together, since moving one handle also shifts the range of the
  // opposite box while that box's value stays the same.
  if (box.intMin != min || box.intMax != max || box.intValue != value) box.SetRangeAndValue(min, max, value);
}

}  // namespace

// --- the slider ---

cLevelCtrl::~cLevelCtrl() {
  // The image list is not a window, so nothing else frees it along with the control.
  if (m_images) ImageList_Destroy(m_images);
}

void cLevelCtrl::OnAttach(std::uint32_t) {
  // A list loaded by an earlier attach is kept. The bitmap is cut into images one handle wide,
  // with magenta as the transparent colour; OnPaint uses image 0 for a plain handle and 1 for a
  // hot one.
  if (m_images == nullptr)
    m_images = ImageList_LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_LEVEL_HANDLES),
                                    LevelSlider::kHandleWidth, 0, RGB(255, 0, 255), IMAGE_BITMAP, LR_CREATEDIBSECTION);
  RECT c{};
  GetClientRect(m_handle, &c);
  // The client rectangle starts at 0, so its right edge is the width. Resize also moves the
  // handles, so values shown before this are lost.
  model.Resize(c.right);
  Repaint();
}

void cLevelCtrl::OnSize(std::uint32_t, int width, int) {
  model.Resize(width);
  Repaint();
}

void cLevelCtrl::Repaint() {
  // No background erase is asked for, because OnPaint covers the whole client area itself.
  if (m_handle) InvalidateRect(m_handle, nullptr, FALSE);
}

// Draws into a memory bitmap and copies it over in one step, so a drag does not flicker.
// BeginPaint and EndPaint stay outside the size test: without them the area would remain invalid
// and WM_PAINT would keep coming.
bool cLevelCtrl::OnPaint() {
  PAINTSTRUCT paint;
  HDC hdc = BeginPaint(m_handle, &paint);
  RECT c{};
  GetClientRect(m_handle, &c);
  if (c.right > 0 && c.bottom > 0) {
    HDC memory = CreateCompatibleDC(hdc);
    HBITMAP bitmap = CreateCompatibleBitmap(hdc, c.right, c.bottom);
    HGDIOBJ old = SelectObject(memory, bitmap);
    Skin::cSkin* skin = SkinOf(this);
    // Without a skin the face falls back to the system's button colour.
    HBRUSH face = CreateSolidBrush(skin ? Ref(skin->GetColor(Skin::FaceColor)) : GetSysColor(COLOR_BTNFACE));
    FillRect(memory, &c, face);
    DeleteObject(face);
    if (m_images)
      for (int i : {LevelSlider::kBlack, LevelSlider::kGamma, LevelSlider::kWhite})
        if (model.Shows(i))
          ImageList_Draw(m_images, model.handles[i].hot ? 1 : 0, memory, model.handles[i].left, 0, ILD_TRANSPARENT);
    BitBlt(hdc, 0, 0, c.right, c.bottom, memory, 0, 0, SRCCOPY);
    // The old bitmap goes back first, as a bitmap should not be deleted while selected into a
    // device context.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
  }
  EndPaint(m_handle, &paint);
  return true;
}

// SendMessage returns only after the parent has handled the code. The model is already updated by
// then, so the parent can read the new positions from it; two moved handles give two messages.
void cLevelCtrl::Send(const std::vector<int>& codes) {
  HWND parent = GetParent(m_handle);
  for (int code : codes)
    SendMessageW(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(m_handle), code), reinterpret_cast<LPARAM>(m_handle));
}

void cLevelCtrl::OnMouseMove(std::uint32_t, tagPOINT* point) {
  // Without a drag a move only changes which handle is hot; the parent is not told.
  if (!model.dragging) {
    model.Hover(point->x);
    Repaint();
    return;
  }
  const std::vector<int> codes = model.DragTo(point->x, point->y);
  Repaint();
  Send(codes);
}

void cLevelCtrl::OnLButtonDown(std::uint32_t, tagPOINT* point) {
  // Capture keeps the moves and the release coming here when the pointer leaves the narrow strip
  // during a drag.
  SetCapture();
  const std::vector<int> codes = model.ButtonDown(point->x, point->y);
  Repaint();
  Send(codes);
}

void cLevelCtrl::OnLButtonUp(std::uint32_t, tagPOINT* point) {
  model.ButtonUp(point->x, point->y);
  // Capture is released only if this window still holds it, so one taken by another window
  // meanwhile is left alone.
  if (GetCapture() == m_handle) ReleaseCapture();
  Repaint();
}

// Unlike a drag, setting a value sends no code, so the dialog can move the handles without getting
// a command for it.
void cLevelCtrl::SetBlackValue(std::int32_t value) {
  model.SetBlackValue(value);
  Repaint();
}

void cLevelCtrl::SetWhiteValue(std::int32_t value) {
  model.SetWhiteValue(value);
  Repaint();
}

void cLevelCtrl::UpdateGammaHandle() {
  model.UpdateGammaHandle();
  Repaint();
}

void cLevelCtrl::SetThreeHandles(bool flag) {
  model.SetThreeHandles(flag);
  Repaint();
}

// --- the gradient bar ---

void cLevelOutputView::OnAttach(std::uint32_t extraStyle) {
  // The base class handles the attach first, as Draw works on its canvas and returns at once while
  // that is empty.
  cPictureStatic::OnAttach(extraStyle);
  Draw();
}

void cLevelOutputView::OnSize(std::uint32_t type, int width, int height) {
  cPictureStatic::OnSize(type, width, height);
  Draw();
}

void cLevelOutputView::SetChannel(std::int32_t c) {
  channel = c;
  Draw();
}

void cLevelOutputView::Draw() {
  if (m_canvas.IsEmpty()) return;
  // Any channel other than 0, 1 or 2 gives black, which is the bar for RGB.
  const Painter::Color end = channel == 0   ? 0xFFFF0000u
                             : channel == 1 ? 0xFF00FF00u
                             : channel == 2 ? 0xFF0000FFu
                                            : 0xFF000000u;
  RECT c{};
  GetClientRect(m_handle, &c);
  // The last pixel's index, so the far end comes out fully white; at least 1, because mix divides
  // by it.
  const std::int32_t length = std::max<std::int32_t>(1, (vertical ? c.bottom : c.right) - 1);
  auto mix = [&](std::int32_t at) {
    // From the channel colour at 0 to white at the far end (vertical: white at the top).
    const std::int32_t t = std::min(at, length);
    // Moves each component linearly toward 255. With length 255, pixel 51 of a red bar keeps red
    // at 255 and has green and blue at 51.
    auto part = [&](int from) { return from + (255 - from) * t / length; };
    return Painter::MakeColor(part(Painter::ColorRed(end)), part(Painter::ColorGreen(end)),
                              part(Painter::ColorBlue(end)));
  };
  for (std::int32_t y = 0; y < m_canvas.height; ++y)
    for (std::int32_t x = 0; x < m_canvas.width; ++x)
      m_canvas.SetPixel({x, y}, vertical ? mix(length - y) : mix(x));
  if (m_handle) InvalidateRect(m_handle, nullptr, FALSE);
}

// --- the rows ---

cInputLevelProperty::~cInputLevelProperty() {
  // The windows are destroyed in the destructor's body, while the member objects they belong to
  // still exist.
  for (Window::cWindow* w : std::initializer_list<Window::cWindow*>{&histogram, &control, &black, &gamma, &white})
    Destroy(*w);
}

bool cInputLevelProperty::Create(Window::cWindow* panel) {
  const std::int32_t h = Window::PropertyLineHeight(panel);
  // The height has to be known before the row joins the panel, since the rectangle is read back
  // right after. At a line height of 16 it is 140: histogram 96, slider 20, a gap of 4 and boxes
  // 20.
  rowHeight = 6 * h + 44;
  AddToPanel(panel);
  const cRect r = PanelRowRect(*this, panel);
  bool ok = histogram.CreateControl(WS_EX_STATICEDGE, u"", WS_CHILD | WS_VISIBLE | SS_NOTIFY, r, panel, IDC_HISTOGRAM,
                                    true);
  // The call stands before the && so that each control is still created after an earlier one
  // failed, while the result stays false.
  ok = control.CreateControl(0, u"", WS_CHILD | WS_VISIBLE, r, panel, IDC_HISTOGRAM_CTRL, true) && ok;
  ok = MakeBox(black, IDC_FILTER_VALUE_1, panel) && ok;
  ok = MakeBox(gamma, IDC_FILTER_VALUE_2, panel) && ok;
  ok = MakeBox(white, IDC_FILTER_VALUE_3, panel) && ok;
  Layout(r);
  return ok;
}

void cInputLevelProperty::Layout(const cRect& rect) {
  const std::int32_t h = Window::PropertyLineHeight(control.GetParentObject());
  const std::int32_t s = SpinWidth();
  const std::int32_t l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
  // The picture is inset by 4 while the slider spans the full row. A handle is 12 wide, so its
  // centre runs from l + 6 to r - 6, close to the picture's ends.
  Place(histogram, cRect(l + 4, t, r - 4, b - 2 * h - 12));
  Place(control, cRect(l, b - 2 * h - 12, r, b - h - 8));
  // A box and the free strip beside it take four line heights together; the gamma pair is centred
  // on the row.
  const std::int32_t y = b - h - 4, w = 4 * h - s;
  Place(black, cRect(l, y, l + w, y + h + 4));
  Place(gamma, cRect((l + r) / 2 - 2 * h, y, (l + r) / 2 - 2 * h + w, y + h + 4));
  Place(white, cRect(r - 4 * h, y, r - 4 * h + w, y + h + 4));
  // Where the font is too wide for "1.00" in 4h - s, each box takes what the widest
  // lacks: the black point's to the right, the gamma's on both sides, the white
  // point's to the left, so the row keeps its edges.
  const std::int32_t more = std::max({black.MissingWidth(), gamma.MissingWidth(), white.MissingWidth()});
  if (more <= 0) return;
  Place(black, cRect(l, y, l + w + more, y + h + 4));
  // The odd pixel goes to the right: 5 missing pixels move the left edge by 2 and the right edge
  // by 3.
  Place(gamma, cRect((l + r) / 2 - 2 * h - more / 2, y, (l + r) / 2 - 2 * h + w + (more - more / 2), y + h + 4));
  Place(white, cRect(r - 4 * h - more, y, r - 4 * h + w, y + h + 4));
}

cOutputLevelProperty::~cOutputLevelProperty() {
  for (Window::cWindow* w : std::initializer_list<Window::cWindow*>{&bar, &control, &black, &white}) Destroy(*w);
}

bool cOutputLevelProperty::Create(Window::cWindow* panel) {
  const std::int32_t h = Window::PropertyLineHeight(panel);
  // Bar, slider and boxes are h + 4 high each, with a gap of 4 above the boxes: 64 at a line
  // height of 16.
  rowHeight = 3 * h + 16;
  AddToPanel(panel);
  const cRect r = PanelRowRect(*this, panel);
  bool ok = bar.CreateControl(WS_EX_STATICEDGE, u"", WS_CHILD | WS_VISIBLE | SS_NOTIFY, r, panel, IDC_OUTPUT, true);
  ok = control.CreateControl(0, u"", WS_CHILD | WS_VISIBLE, r, panel, IDC_OUTPUT_LEVEL, true) && ok;
  ok = MakeBox(black, IDC_FILTER_VALUE_4, panel) && ok;
  ok = MakeBox(white, IDC_FILTER_VALUE_5, panel) && ok;
  Layout(r);
  return ok;
}

// Stacked from the bottom up like the input row, so extra height goes to the bar alone.
void cOutputLevelProperty::Layout(const cRect& rect) {
  const std::int32_t h = Window::PropertyLineHeight(control.GetParentObject());
  const std::int32_t s = SpinWidth();
  const std::int32_t l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
  Place(bar, cRect(l + 4, t, r - 4, b - 2 * h - 12));
  Place(control, cRect(l, b - 2 * h - 12, r, b - h - 8));
  const std::int32_t y = b - h - 4, w = 4 * h - s;
  Place(black, cRect(l, y, l + w, y + h + 4));
  Place(white, cRect(r - 4 * h, y, r - 4 * h + w, y + h + 4));
}

// --- the dialog ---

cLevelDialog::cLevelDialog() : cFilterDialog(IDD_FILTER_LEVEL) {}

cLevelFilter* cLevelDialog::Typed() const {
  // Null without a filter or with one of another type; the callers test for it before touching a
  // channel.
  return editedFilter ? dynamic_cast<cLevelFilter*>(editedFilter) : nullptr;
}

std::int32_t cLevelDialog::Position() const {
  const std::int64_t at = rows ? rows->channel.combo.GetCurSel() : 0;
  // No selection comes back negative and counts as position 0, which keeps the index inside both
  // tables.
  return at >= 0 && at < 4 ? std::int32_t(at) : 0;
}

// Points into the filter itself, so writes through it edit the filter directly. It is looked up
// anew on each use, as the filter and the chosen channel can change in between.
cLevelFilter::cChannel* cLevelDialog::Current() {
  cLevelFilter* f = Typed();
  return f ? &f->channels[kRecordOfPosition[Position()]] : nullptr;
}

bool cLevelDialog::OnInitDialog() {
  // With no filter set, OnCommand returns at once, so messages from rows still being set up cannot
  // write into the filter shown before.
  editedFilter = nullptr;
  rows = std::make_unique<cRows>();
  rows->channel.Create(IDS_CHANNEL_, IDC_FILTER_CHANNEL, 3, this);
  rows->inputLabel.Create(IDS_INPUT_LEVELS, this);
  rows->input.Create(this);
  rows->outputLabel.Create(IDS_OUTPUT_LEVELS, this);
  rows->output.Create(this);
  // The rows are created before the base initialisation and filled after it.
  const bool result = cFilterDialog::OnInitDialog();
  for (std::int32_t text : {IDS_COLOR_RGB, IDS_COLOR_RED, IDS_COLOR_GREEN, IDS_COLOR_BLUE})
    rows->channel.combo.AddItem(GetUITextOrEmpty(text));
  rows->channel.combo.SetCurSel(0);
  cInputLevelProperty& in = rows->input;
  cOutputLevelProperty& out = rows->output;
  FilterRows::cRowDef gammaRow;
  // The nonzero decimals make SetUp treat this row as float; as an integer its minimum of 0.01
  // would be cut to 0.
  gammaRow.min = 0.01, gammaRow.max = 10.0, gammaRow.defaultValue = 1.0, gammaRow.step = 0.01f, gammaRow.decimals = 2;
  // Black ends at 254 and white starts at 1, so each leaves room for the other within 0 to 255.
  in.black.SetRangeAndValue(0, 254, 0);
  FilterRows::SetUp(in.gamma, gammaRow, 1.0);
  in.white.SetRangeAndValue(1, 255, 255);
  out.black.SetRangeAndValue(0, 255, 0);
  out.white.SetRangeAndValue(0, 255, 255);
  // The histogram counts the document's composite as the page opens and after each
  // change while no preview shows; previews only redraw it.
  in.histogram.mode = Histogram::kModeRgb;
  CountPicture();
  // The linked flag comes before SetThreeHandles, which computes the bounds from it. Input black
  // stays left of white; the output handles move independently over the whole strip.
  in.control.model.linked = true;
  in.control.SetThreeHandles(true);
  out.control.model.linked = false;
  out.control.SetThreeHandles(false);
  for (cLevelCtrl* c : {&in.control, &out.control}) {
    // Until a range is set, each position and value converts to 0.
    c->model.SetRange(0, 255);
    c->Repaint();
  }
  return result;
}

void cLevelDialog::SetFilter(Morlaven::cFilter* f) {
  // The base class goes first, because Typed reads the filter it stores.
  cFilterDialog::SetFilter(f);
  if (Typed() && rows) ShowChannel();
}

namespace {

// Values into a slider from scratch: the bounds its last values narrowed are
// recomputed first, so a channel's handles never stop at another channel's.
void ShowInSlider(cLevelCtrl& c, std::int32_t black, std::int32_t white) {
  // With white left at 100 by another channel, black could go no further than 99, even for a value
  // that belongs at 150.
  c.model.SetThreeHandles(c.model.threeHandles);
  c.model.SetBlackValue(black);
  c.model.SetWhiteValue(white);
}

}  // namespace

void cLevelDialog::ShowChannel() {
  cLevelFilter::cChannel* rec = Current();
  if (rec == nullptr) return;
  cInputLevelProperty& in = rows->input;
  cOutputLevelProperty& out = rows->output;
  FilterRows::ShowInt(in.black, rec->inputBlack);
  FilterRows::ShowInt(in.white, rec->inputWhite);
  FilterRows::ShowFloat(in.gamma, rec->gamma);
  FilterRows::ShowInt(out.black, rec->outputBlack);
  FilterRows::ShowInt(out.white, rec->outputWhite);
  ShowInSlider(in.control, rec->inputBlack, rec->inputWhite);
  // Setting the two ends has placed the gamma handle by the previous channel's exponent, so the
  // new one is stored and the handle placed again.
  in.control.model.gamma = rec->gamma;
  in.control.UpdateGammaHandle();
  ShowInSlider(out.control, rec->outputBlack, rec->outputWhite);
  in.control.Repaint();
  out.control.Repaint();
  UpdateHistogram();
}

void cLevelDialog::CountPicture() {
  if (!rows) return;
  cFilterListPanel* panel = FindFilterListPanel();
  cMvDoc* document = panel ? panel->GetDocument() : nullptr;
  // A document is found only through the panel, so the panel is not null here.
  if (document && panel->IsPreviewShown()) {
    // The composite holds the preview: the picture under it is rendered plainly for the
    // count, then again with the preview for the canvas.
    Morlaven::cMvScene& scene = document->GetScene();
    scene.Render(nullptr, nullptr);
    rows->input.histogram.SetPicture(&scene.composite);
    cMvDocHost* host = GetDocHost();
    // Done after the picture is handed over, since this render puts the preview back into the same
    // composite. The current tool is passed only when the document is the active one.
    document->SetDirtyToCanvas();
    document->RenderDirtyRect(host && host->GetActiveDocument() == document ? host->GetCurrentTool() : nullptr);
  } else {
    if (document) SettlePendingRender(*document);
    // Without a document the histogram gets no picture.
    rows->input.histogram.SetPicture(document ? &document->GetScene().composite : nullptr);
  }
  UpdateHistogram();
}

void cLevelDialog::OnPictureChanged() { CountPicture(); }

void cLevelDialog::UpdateHistogram() {
  // Changes the channel and redraws from the existing count, which is why it can run on each
  // preview. CountPicture is the one that counts again.
  if (!rows || !rows->input.histogram.GetHandle()) return;
  cHistogramWnd& h = rows->input.histogram;
  h.mode = kModeOfPosition[Position()];
  h.Render();
  InvalidateRect(h.GetHandle(), nullptr, FALSE);
}

void cLevelDialog::ApplyControls() {
  cLevelFilter::cChannel* rec = Current();
  if (rec == nullptr) return;
  cInputLevelProperty& in = rows->input;
  cOutputLevelProperty& out = rows->output;
  // All five values are taken before anything is written, and ParameterChanged comes once the
  // record is complete, so no half-updated channel is announced.
  const std::int32_t ib = in.control.GetBlackValue(), iw = in.control.GetWhiteValue();
  const float g = in.control.model.gamma;
  const std::int32_t ob = out.control.GetBlackValue(), ow = out.control.GetWhiteValue();
  rec->inputBlack = ib, rec->inputWhite = iw, rec->gamma = g;
  rec->outputBlack = ob, rec->outputWhite = ow;
  ParameterChanged();
  // Each box's range ends one short of its partner: with input black 20 and white 200, black
  // allows 0 to 199 and white 21 to 255.
  ShowRangeAndValue(in.black, 0, iw - 1, ib);
  ShowRangeAndValue(in.white, ib + 1, 255, iw);
  ShowRangeAndValue(out.black, 0, ow - 1, ob);
  ShowRangeAndValue(out.white, ob + 1, 255, ow);
  if (in.gamma.floatValue != g) FilterRows::ShowFloat(in.gamma, g);
}

void cLevelDialog::ApplyBoxes() {
  cLevelFilter::cChannel* rec = Current();
  if (rec == nullptr) return;
  cInputLevelProperty& in = rows->input;
  cOutputLevelProperty& out = rows->output;
  // The record gets the boxes' own numbers rather than the handles' readings, as a handle sits on
  // a whole pixel: on a slider 139 wide a typed 128 would read back as 126.
  const std::int32_t ib = in.black.intValue, iw = in.white.intValue;
  const float g = in.gamma.floatValue;
  const std::int32_t ob = out.black.intValue, ow = out.white.intValue;
  ShowInSlider(in.control, ib, iw);
  in.control.model.gamma = g;
  in.control.UpdateGammaHandle();
  ShowInSlider(out.control, ob, ow);
  out.control.Repaint();
  rec->inputBlack = ib, rec->inputWhite = iw, rec->gamma = g;
  rec->outputBlack = ob, rec->outputWhite = ow;
  ParameterChanged();
}

bool cLevelDialog::OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) {
  if (Typed() == nullptr || !rows) return false;
  cInputLevelProperty& in = rows->input;
  cOutputLevelProperty& out = rows->output;
  if (sender == &rows->channel.combo) {
    // Code 0 shows the chosen channel; the combo's other codes are taken without effect.
    if (code == 0) ShowChannel();
    return true;
  }
  if (sender == &in.control || sender == &out.control) {
    // The code does not matter here, because ApplyControls reads every handle of both sliders.
    ApplyControls();
    return true;
  }
  if (code == kEditChanged && (sender == &in.black || sender == &in.gamma || sender == &in.white ||
                               sender == &out.black || sender == &out.white)) {
    ApplyBoxes();
    return true;
  }
  return cFilterDialog::OnCommand(id, code, sender);
}

void cLevelDialog::OnMouseMove(std::uint32_t keys, tagPOINT* point) {
  if (rows) {
    // A move that reaches the dialog is no longer over a slider, so a handle left highlighted
    // there is cleared. Only a slider that had one is repainted.
    for (cLevelCtrl* c : {&rows->input.control, &rows->output.control})
      if (c->model.ClearHot()) c->Repaint();
  }
  cFilterDialog::OnMouseMove(keys, point);
}
