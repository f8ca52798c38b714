/*
 * Turns window messages into calls on the layer tree model and draws the rows that the model lays
 * out. Mouse handlers first copy the window's current measures into the model with SyncGeometry,
 * then add the scroll position to the point and pass it on; the model answers through the virtual
 * hooks overridden here, such as repaint, capture, rename and drag image. Painting goes through a
 * back buffer that outlives the paint, because the drag image reads the same pixels to look
 * translucent. Thumbnails are cached by object address, so the cache has to be emptied when the
 * document or its pixels change.
 */
#include "panels/layers/layer_tree_win.h"

#include <algorithm>
#include <string>

#include "document/group.h"
#include "document/picture_object.h"
#include "document/text/text.h"
#include "foundation/application.h"
#include "editor/tools/tool_cursor_win.h"
#include "foundation/format.h"
#include "foundation/text_table.h"
#include "raster/canvas.h"
#include "raster/color.h"
#include "raster/gdi_win.h"
#include "resources/resource_ids.h"
#include "toolkit/controls/list_box.h"
#include "toolkit/controls/tool_window.h"
#include "toolkit/core/menu.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/window_dc_win.h"
#include "toolkit/core/window_toolkit_win.h"
#include "raster/text_runs_win.h"

using Morlaven::cMvObject;

namespace {

// KillTimer finds a timer by window and id, so whatever starts the timer has to pass this same
// constant.
constexpr UINT_PTR kAutoScrollTimer = 51;

// Colours travel as 0xAARRGGBB here. Without a skin the default table is indexed directly, so the
// index must lie inside that table.
std::uint32_t SkinColor(Skin::cSkin* skin, int index) {
  return skin ? skin->GetColor(index) : Skin::DefaultSkinColors()[std::size_t(index)];
}
// A COLORREF holds red in its lowest byte, so red and blue trade places and alpha is dropped:
// 0xFFFF0000 becomes 0x000000FF.
COLORREF Ref(std::uint32_t argb) { return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF); }
// Recolours the stock DC brush for each call, so there is no brush to create or delete. Right and
// bottom are exclusive, as FillRect defines them.
void Fill(GDI::cDC& dc, const cRect& r, std::uint32_t argb) {
  RECT rc{r.left, r.top, r.right, r.bottom};
  SetDCBrushColor(dc.hdc, Ref(argb));
  FillRect(dc.hdc, &rc, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}
// Draws a border one pixel wide just inside the rectangle; callers get a thicker one by framing
// nested rectangles.
void Frame(GDI::cDC& dc, const cRect& r, std::uint32_t argb) {
  RECT rc{r.left, r.top, r.right, r.bottom};
  SetDCBrushColor(dc.hdc, Ref(argb));
  FrameRect(dc.hdc, &rc, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}
bool IsGroup(const cMvObject* o) { return o && o->TypeNumber() == Morlaven::kMvTypeGroup; }
bool IsBackground(const cMvObject* o) { return o && o->TypeNumber() == Morlaven::kMvTypeBackground; }

// The drag cursors of the tool base; the arrow where no module has one.
HCURSOR LoadTreeCursor(int id) {
  HCURSOR cursor = LoadResourceCursor(id);
  return cursor ? cursor : LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
}

// Alt through the toolkit's key reader, so tests need no synthesised input.
cTreeKeys KeysOf(std::uint32_t keys) {
  // The flag word of a mouse message has bits for Shift and Ctrl but none for Alt, so Alt alone is
  // asked from the keyboard.
  return {(keys & MK_SHIFT) != 0, (keys & MK_CONTROL) != 0, Window::IsKeyDown(VK_MENU)};
}
// Key messages carry no modifier flags, so all three states are read from the keyboard.
cTreeKeys KeyboardKeys() {
  return {Window::IsKeyDown(VK_SHIFT), Window::IsKeyDown(VK_CONTROL), Window::IsKeyDown(VK_MENU)};
}

}  // namespace

// Empty until someone assigns it through the returned reference; OnContextMenu shows the real menu
// as long as it is empty.
std::function<std::uint32_t(HMENU, POINT, HWND)>& cMvTreeView::TrackMenuSeam() {
  static std::function<std::uint32_t(HMENU, POINT, HWND)> seam;
  return seam;
}

// One set of callbacks shared by every tree window. Each may be unset, which is why callers test a
// callback before they call it.
cLayerTreeHost& cMvTreeView::Host() {
  static cLayerTreeHost host;
  return host;
}

HWND MainWindow() { return cMvTreeView::Host().mainWindow ? cMvTreeView::Host().mainWindow() : nullptr; }

cMvTreeView::cMvTreeView() = default;

// Either popup may never have been created, or may already be gone, hence the handle tests.
cMvTreeView::~cMvTreeView() {
  if (m_dragImage.GetHandle()) m_dragImage.Destroy();
  if (m_renameBox.GetHandle()) m_renameBox.Destroy();
}

std::uint32_t cMvTreeView::RegisterClass() {
  WNDCLASSEXW windowClass = {};
  windowClass.cbSize = sizeof(windowClass);
  // Without CS_DBLCLKS Windows would send a second button-down in place of the double click, and
  // OnLButtonDblClk would never run.
  windowClass.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszClassName = reinterpret_cast<LPCWSTR>(u"MvTreeView");
  return Window::RegisterToolkitClass(windowClass);
}

// One of two ways into SetUp: this one for a window that already exists, OnCreate for a new one.
void cMvTreeView::OnAttach(std::uint32_t extraStyle) {
  cTreeBaseWindow::OnAttach(extraStyle);
  SetUp();
}

Window::LResult cMvTreeView::OnCreate(tagCREATESTRUCTW* create) {
  const Window::LResult result = cTreeBaseWindow::OnCreate(create);
  // A result of -1 from WM_CREATE makes Windows abandon the window, so nothing is set up for it.
  if (result != -1) SetUp();
  return result;
}

// The rename box, the row metrics of the skin, the icon strips and the cursor.
void cMvTreeView::SetUp() {
  // The test for a missing handle keeps a second SetUp from making a second box. The box is a
  // popup, so BeginRenameAt places it in screen coordinates.
  if (m_handle && !m_renameBox.GetHandle() &&
      m_renameBox.CreateControl(0, u"", WS_POPUP | WS_BORDER | ES_AUTOHSCROLL, cRect(0, 0, 100, 19), this, 0, true) &&
      m_skin) {
    SendMessageW(m_renameBox.GetHandle(), WM_SETFONT, reinterpret_cast<WPARAM>(m_skin->GetFont(Skin::FontNormal)),
                 FALSE);
  }
  // Falls back to 16 without a usable skin font; group rows then become 16 + 4 = 20 pixels high.
  const std::int32_t c = m_skin && m_skin->FontHeight > 0 ? m_skin->FontHeight : 16;
  SetLineHeight(c);
  SetGroupRowHeight(c + 4);
  if (Application::g_app) {
    Application::g_app->LoadBitmapStrip(m_stateIcons, 1290, 4);
    Application::g_app->LoadBitmapStrip(m_typeIcons, 1289, 8);
  }
  // If the strip did not load, the model keeps its default icon size of 16 x 16.
  if (m_typeIcons.Size() > 0 && !m_typeIcons[0].IsEmpty())
    SetIconSize({m_typeIcons[0].width, m_typeIcons[0].height});
  m_cursor = LoadTreeCursor(1732);
  // Has to come last, since the layout depends on the line height, group row height and icon size
  // set above.
  RecalcLayout();
}

// Showing the same document again returns early and keeps the cached thumbnails. For a new one
// they must go, because the cache is keyed by address and a new object may sit where an old one
// was.
void cMvTreeView::SetDocument(cMvDoc* document) {
  if (!BindDocument(document)) return;
  ForgetThumbnails();
  RecalcLayout();
  Repaint();
}

// The cache needs no clearing here: each entry remembers the box it was drawn for, and
// DrawThumbnail draws it anew when the box differs.
void cMvTreeView::SetThumbnailSize(std::int32_t width, std::int32_t height) {
  StoreThumbnailSize(width, height);
  RecalcLayout();
  Repaint();
}

// The mode decides which part of an object is shown, and a cache entry does not record that.
// Without the clearing, an entry whose rectangles still match would show the old mode.
void cMvTreeView::SetThumbnailMode(std::int32_t mode) {
  SetThumbnailModeValue(mode);
  ForgetThumbnails();
  Repaint();
}

// A cache entry holds no sign that its object's pixels changed, so any change to them has to be
// followed by a call to this.
void cMvTreeView::ForgetThumbnails() {
  for (auto& cache : m_thumbnails) cache.clear();
}

// The model holds only copies of the window's measures, so this runs before each hit test, mouse
// call and paint. With a client 300 wide, a bar of 17 and a horizontal scroll of 20, the content
// width is 300 - 17 + 20 = 303 while the band still reaches to 320.
void cMvTreeView::SyncGeometry() {
  SetTouchMode(Host().tabletMode && Host().tabletMode());
  if (!m_handle) return;
  RECT client{};
  GetClientRect(m_handle, &client);
  const cPoint scroll = GetScrollPosition();
  const std::int32_t bar = GetOwnBar(1).GetHandle() ? GetSystemMetrics(SM_CXVSCROLL) : 0;
  SetContentWidth(std::max<std::int32_t>(1, client.right - bar + scroll.x - client.left));
  SetBandX(client.left, client.right + scroll.x);
}

// Recomputes the scroll area from the row heights. It must follow any change to the rows, the
// thumbnail size or the window size, or the scroll range no longer fits the content.
void cMvTreeView::RecalcLayout() {
  if (!m_handle) return;
  SyncGeometry();
  RECT client{};
  GetClientRect(m_handle, &client);
  const std::int32_t width = std::max<std::int32_t>(1, client.right - GetSystemMetrics(SM_CXVSCROLL));
  // The area is never lower than the view, so a short list still fills it.
  const std::int32_t height = std::max(ContentHeight(), GetViewRect().Height());
  UpdateScrollArea(cRect(0, 0, width, height), cRect(0, 0, width, height), cPoint{10, 10});
  // Run a second time because the new scroll area can alter the scroll position and the bar, both
  // of which go into the content width.
  SyncGeometry();
  // The base places the own scroll bars: without it a bar keeps the height it was made
  // with, and in a list that shrank its lower arrow lies out of sight.
  cTreeBaseWindow::RecalcLayout();
}

void cMvTreeView::OnSize(std::uint32_t type, int width, int height) {
  cTreeBaseWindow::OnSize(type, width, height);
  RecalcLayout();
}

// The model returns the unchanged position when the row needs no scrolling, and then nothing
// moves. The horizontal position is kept in either case.
void cMvTreeView::EnsureVisible(const cMvObject* object) {
  const cPoint scroll = GetScrollPosition();
  const std::int32_t y = EnsureVisiblePosition(object, scroll.y, GetViewRect().Height());
  if (y != scroll.y) ScrollTo(cPoint{scroll.x, y}, true);
}

// No background erase is asked for: OnPaint copies a full buffer over the view, so erasing first
// would only flicker.
void cMvTreeView::Repaint() {
  if (m_handle) InvalidateRect(m_handle, nullptr, FALSE);
}

// Releases the capture only when this window holds it, so a capture taken by another window in the
// meantime is left alone.
void cMvTreeView::CaptureMouse(bool on) {
  if (!m_handle) return;
  if (on)
    ::SetCapture(m_handle);
  else if (GetCapture() == m_handle)
    ReleaseCapture();
}

void cMvTreeView::KillAutoScrollTimer() {
  if (m_handle) KillTimer(m_handle, kAutoScrollTimer);
}

bool cMvTreeView::ParentIsPanel() { return m_panel && m_handle && GetParent(m_handle) == m_panel->GetHandle(); }

void cMvTreeView::FocusMainWindow() {
  if (HWND main = MainWindow()) ::SetFocus(main);
}

void cMvTreeView::ShowDecorationDialog() {
  if (Host().showDecorationDialog) Host().showDecorationDialog();
}
// One host callback serves two hooks: with null it is only asked whether the dialog shows, with an
// object it is also told what to show, and UpdateDecorationDialog drops the answer.
bool cMvTreeView::IsDecorationDialogVisible() {
  return Host().decorationDialogShows && Host().decorationDialogShows(nullptr);
}
void cMvTreeView::UpdateDecorationDialog(cMvObject* object) {
  if (Host().decorationDialogShows) Host().decorationDialogShows(object);
}

// Client to content coordinates: (10, 5) with a scroll of (0, 40) gives (10, 45). A null point
// yields the content position of the client's top left corner.
cPoint cMvTreeView::ContentPoint(const tagPOINT* point) const {
  const cPoint scroll = GetScrollPosition();
  return point ? cPoint{point->x + scroll.x, point->y + scroll.y} : scroll;
}

// --- painting ---

bool cMvTreeView::OnPaint() {
  GDI::cPaintDC paint(this);
  SyncGeometry();
  const cRect view = GetViewRect();
  if (view.Width() <= 0 || view.Height() <= 0) return true;
  // The back buffer stays from paint to paint; a new size makes a new one.
  GDI::cPictureDC& buffer = m_buffer;
  if (view.Width() != m_bufferSize.x || view.Height() != m_bufferSize.y) {
    // Cleared before the attempt, so that a failed Create is tried again at the next paint and
    // ShowDragImage sees that there are no rows to mix in.
    m_bufferSize = cPoint{0, 0};
    if (!buffer.Create(SIZE{view.Width(), view.Height()})) return true;
    m_bufferSize = cPoint{view.Width(), view.Height()};
  }
  Fill(buffer, cRect(0, 0, view.Width(), view.Height()), SkinColor(m_skin, Skin::WindowBackColor));
  // The fill above works in buffer pixels from (0, 0); from here to the matching RestoreDC the
  // rows are drawn at their content positions. The copy at the end reads from (0, 0) again, so the
  // mapping must be undone before it.
  PrepareDC(&buffer, true);
  // Keeps the font and background mode selected for the rows from staying in the buffer, which is
  // used again at the next paint. It is undone before RestoreDC, in reverse order.
  const int saved = SaveDC(buffer.hdc);
  if (GetDocument()) {
    if (m_skin) SelectObject(buffer.hdc, m_skin->GetFont(Skin::FontNormal));
    SetBkMode(buffer.hdc, TRANSPARENT);
    const cRect visible = GetVisibleLogicalRect();
    const bool dragging = GetDragState() == kDragDragging;
    // Only the rows in view are drawn, markers included (a marker stays in its row).
    for (cRowIterator row(*this); !row.Ended(); row.Next()) {
      // Tops only grow along the walk, so the first row below the view ends it. Rows above the
      // view are skipped but still walked, since the iterator finds each top by going through the
      // rows before it.
      if (row.Top() >= visible.bottom) break;
      if (row.Top() + row.Height() <= visible.top) continue;
      if (row.IsDocumentRow())
        DrawDocumentRow(buffer, row);
      else
        DrawObjectRow(buffer, row);
      if (dragging) DrawMarker(buffer, row);
    }
  }
  ::RestoreDC(buffer.hdc, saved);
  RestoreDC(&buffer);
  BitBlt(paint.hdc, view.left, view.top, view.Width(), view.Height(), buffer.hdc, 0, 0, SRCCOPY);
  // The drag image shows these rows through it: it follows their new marks.
  if (GetDragState() == kDragDragging && m_dragImage.GetHandle() && IsWindowVisible(m_dragImage.GetHandle()))
    RedrawWindow(m_dragImage.GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  return true;
}

// Draws the border over what the base painted, in the focus colour when the tree has the focus. A
// window DC has its origin at the window's corner, so the frame starts at (0, 0) and not at the
// screen position.
void cMvTreeView::OnNcPaint(void* region) {
  cTreeBaseWindow::OnNcPaint(region);
  if (!m_handle) return;
  HDC dc = GetWindowDC(m_handle);
  RECT r{};
  GetWindowRect(m_handle, &r);
  const RECT frame{0, 0, r.right - r.left, r.bottom - r.top};
  SetDCBrushColor(dc, Ref(SkinColor(m_skin, GetFocus() == m_handle ? Skin::ControlLineColor : Skin::LineDarkColor)));
  FrameRect(dc, &frame, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
  ReleaseDC(m_handle, dc);
}

// Repaints only when the word in the document row differs from the one last drawn, so calling it
// without a language change costs nothing.
void cMvTreeView::UpdateTexts() {
  const char16_t* word = GetUIText(IDS_PICTURE);
  if (m_handle && m_drawnPictureWord != (word ? word : u"")) InvalidateRect(m_handle, nullptr, FALSE);
}

void cMvTreeView::DrawDocumentRow(GDI::cDC& dc, const cRowIterator& row) {
  cMvDoc* doc = GetDocument();
  // With nothing selected the document row itself is shown as the selected one.
  const bool none = doc->GetSelection().empty();
  const cRect band(0, row.Top(), GetContentWidth(), row.Top() + row.Height());
  Fill(dc, band, SkinColor(m_skin, none ? Skin::SelectedBackColor : Skin::WindowBackColor));
  Fill(dc, cRect(band.left, band.bottom - 1, band.right, band.bottom), SkinColor(m_skin, Skin::LineDarkColor));
  char16_t text[600];
  const char16_t* word = GetUIText(IDS_PICTURE);
  m_drawnPictureWord = word ? word : u"";
  Container::FormatWideBuffer(text, 600, u"%s \"%s\"", word, doc->GetTitle().c_str());
  SetTextColor(dc.hdc, Ref(SkinColor(m_skin, none ? Skin::SelectedTextColor : Skin::WindowTextColor)));
  RECT r{band.left + 3, band.top, band.right, band.bottom};
  TextRuns::Draw(dc.hdc, reinterpret_cast<LPCWSTR>(text), -1, &r, DT_LEFT | DT_TOP | DT_NOPREFIX | DT_SINGLELINE);
}

// Uses only the alpha of the icon and takes its colour from the caller, so one strip serves both
// normal and selected rows. A missing or empty icon is skipped, and the rest of the row is still
// drawn.
void cMvTreeView::DrawIcon(GDI::cDC& dc, const Painter::cPictureList& list, std::size_t index, cPoint at,
                           std::uint32_t color, const std::int16_t* labelHue) {
  if (index >= list.Size() || list[index].IsEmpty()) return;
  const Painter::cPicture& icon = list[index];
  Painter::cPicture tinted;
  if (!tinted.Create32(icon.width, icon.height)) return;
  std::uint8_t label[4] = {0, 0, 0, 255};
  if (labelHue) {
    Painter::cHueSatColor hsv{*labelHue, 255, 255};
    Painter::HSVToRGB(hsv, label, 255);
  }
  for (std::int32_t y = 0; y < icon.height; ++y) {
    for (std::int32_t x = 0; x < icon.width; ++x) {
      const std::uint8_t* s = icon.PixelAt(x, y);
      std::uint8_t* d = tinted.PixelAt(x, y);
      const std::uint8_t a = s[3];
      // Pixels are stored blue, green, red, alpha, the byte order of a 0xAARRGGBB value in memory.
      std::uint8_t px[4] = {std::uint8_t(color & 0xFF), std::uint8_t((color >> 8) & 0xFF),
                            std::uint8_t((color >> 16) & 0xFF), a};
      // Adds the tag colour in proportion to the icon's alpha and caps the sum. With a label
      // channel of 255 and alpha 128, a text channel of 50 becomes 178, and one of 200 would be
      // 328 and stops at 255.
      if (labelHue)
        for (int k = 0; k < 3; ++k) px[k] = std::uint8_t(std::min(255, px[k] + label[k] * a / 255));
      std::copy(px, px + 4, d);
    }
  }
  cPoint p = at;
  // The cast is unchecked, so dc has to be a cPictureDC, as the back buffer handed down from
  // OnPaint is.
  static_cast<GDI::cPictureDC&>(dc).DrawPicture(p, tinted, cRect(0, 0, tinted.width, tinted.height));
}

// Draws either the picture or the mask of one object. A non-empty graphic comes from the cache or
// is rendered and then kept; anything else gets a bare checkerboard, and a mask without a picture
// gets nothing.
void cMvTreeView::DrawThumbnail(GDI::cDC& dc, cMvObject& object, const cRect& box, bool mask) {
  auto* graphic = dynamic_cast<Morlaven::cMvGraphic*>(&object);
  const std::uint32_t c1 = SkinColor(m_skin, Skin::CheckerColor1), c2 = SkinColor(m_skin, Skin::CheckerColor2);
  Painter::cPicture picture;
  if (graphic && !graphic->picture.IsEmpty()) {
    const cRect fitted = ThumbnailPictureRect(object, box);
    // The fitted picture can be narrower or lower than the box, and this colour fills what it
    // leaves free.
    if (!mask) {
      const std::uint32_t outside = Host().outsideColor ? Host().outsideColor() : 0xFF2E2E2Eu;
      Fill(dc, box, outside);
    }
    // A thumbnail drawn since the last document change is drawn again as it was.
    auto& cache = m_thumbnails[mask ? 1 : 0];
    // An entry counts only if its rectangles and checker colours still match. The rectangles are
    // content coordinates, so scrolling keeps entries usable, while a row pushed down by an opened
    // group is rendered again.
    const auto kept = cache.find(&object);
    const auto same = [](const cRect& a, const cRect& b) {
      return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    };
    if (kept != cache.end() && same(kept->second.box, box) && same(kept->second.fitted, fitted) &&
        kept->second.checker1 == c1 && kept->second.checker2 == c2) {
      cPoint at{fitted.left, fitted.top};
      const Painter::cPicture& stored = kept->second.picture;
      static_cast<GDI::cPictureDC&>(dc).DrawPicture(at, stored, cRect(0, 0, stored.width, stored.height));
    } else {
    if (!picture.Create32(fitted.Width(), fitted.Height())) return;
    if (mask)
      picture.Fill(0xFFFFFFFFu);
    else
      picture.FillChecker(cRect(0, 0, picture.width, picture.height), 4, 4, c1, c2);
    const cRect source = ThumbnailSource(object);
    // A source of 400 x 200 fitted into 32 x 16 gives 0.08 both ways. The lower bound of 1 avoids
    // dividing by an empty source.
    const float sx = float(fitted.Width()) / float(std::max(1, source.Width()));
    const float sy = float(fitted.Height()) / float(std::max(1, source.Height()));
    cMatrix3 m;
    // The source corner is moved to the origin in source units before scaling, so a layer that
    // does not begin at (0, 0) still fills the picture from its corner.
    cMatrix3::Multiply(m, cMatrix3::Translation(float(-source.left), float(-source.top)), cMatrix3::Scaling(sx, sy));
    Painter::cCanvas canvas(picture);
    if (mask) {
      if (graphic->layerMask) graphic->layerMask->Draw(canvas, m);
    } else {
      object.Draw(canvas, m);
    }
    cPoint at{fitted.left, fitted.top};
    static_cast<GDI::cPictureDC&>(dc).DrawPicture(at, picture, cRect(0, 0, picture.width, picture.height));
    // A full cache is dropped whole instead of entry by entry. That bounds its memory and also
    // clears out entries of objects that are no longer drawn.
    if (cache.size() >= kKeptThumbnails) cache.clear();
    // Moves the picture into the cache, so it must stay after the drawing call that still reads
    // it.
    cache[&object] = cKeptThumbnail{std::move(picture), box, fitted, c1, c2};
    }
    // A mask gets no box frame here, because DrawObjectRow draws one around the fitted picture
    // that also tells whether the mask is being edited.
    if (mask) return;
  } else if (!mask) {
    if (picture.Create32(std::max(1, box.Width()), std::max(1, box.Height()))) {
      picture.FillChecker(cRect(0, 0, picture.width, picture.height), 4, 4, c1, c2);
      cPoint at{box.left, box.top};
      static_cast<GDI::cPictureDC&>(dc).DrawPicture(at, picture, cRect(0, 0, picture.width, picture.height));
    }
  }
  if (!mask) Frame(dc, box, SkinColor(m_skin, Skin::LineDarkColor));
}

// Draws in numbered steps where later ones cover earlier ones. The name may run to the right under
// the visibility and lock boxes, so the strip behind them is filled again after the text; moving
// that fill ahead of the name would let long names show through.
void cMvTreeView::DrawObjectRow(GDI::cDC& dc, const cRowIterator& row) {
  cMvDoc* doc = GetDocument();
  cMvObject* object = row.Object();
  cRowGeometry g;
  LayoutRow(row, g);
  const std::int32_t c = GetLineHeight(), R = GetContentWidth(), t = row.Top(), B = t + row.Height();
  // 1: font
  HGDIOBJ oldFont = nullptr;
  if (m_skin && (object->boldName || object->italicName)) {
    const int font = object->boldName && object->italicName ? Skin::FontBoldItalic
                     : object->boldName                    ? Skin::FontBold
                                                           : Skin::FontItalic;
    // oldFont stays null for plain names, which use the font OnPaint selected. The last step puts
    // that font back, or the following rows would be bold or italic too.
    oldFont = SelectObject(dc.hdc, m_skin->GetFont(font));
  }
  // 2: colours
  const bool selected = doc->IsSelected(object);
  // Mask editing concerns the last selected object only, so with several rows selected just one
  // can show the edit frame.
  const bool maskEdited = !doc->GetSelection().empty() && doc->GetSelection().back() == object && doc->IsMaskEditing();
  const std::uint32_t text = SkinColor(m_skin, selected ? Skin::SelectedTextColor : Skin::WindowTextColor);
  // Selection wins over the object's own row colour, and an own colour of 0 means it has none.
  const std::uint32_t rowColor = selected                ? SkinColor(m_skin, Skin::SelectedBackColor)
                                 : object->rowColor != 0 ? std::uint32_t(object->rowColor)
                                                         : SkinColor(m_skin, Skin::WindowBackColor);
  // 3, 4: body and colour strip
  Fill(dc, g.body, rowColor);
  Painter::cHueSatColor hsl{0, 255, 127};
  // A negative hue means the object has no tag; the strip then takes the skin's face colour.
  if (object->tagHue >= 0) {
    hsl.hue = object->tagHue;
  } else {
    const std::uint32_t label = SkinColor(m_skin, Skin::FaceColor);
    Painter::RGBToHSL(hsl, (label >> 16) & 0xFF, (label >> 8) & 0xFF, label & 0xFF);
    // Pulls a pure white face colour slightly down, so that the strip does not come out fully
    // white.
    if (hsl.lightness == 255) hsl.lightness = 245;
  }
  std::uint8_t strip[4];
  Painter::HSLToRGB(hsl, strip, 255);
  // The conversion returns blue first, so the bytes are put together in reverse to form
  // 0xFFRRGGBB.
  Fill(dc, g.strip, 0xFF000000u | (std::uint32_t(strip[2]) << 16) | (std::uint32_t(strip[1]) << 8) | strip[0]);
  // 5: separators
  const std::uint32_t light = SkinColor(m_skin, Skin::LineColor), dark = SkinColor(m_skin, Skin::LineDarkColor);
  // The line at t - 1 lies in the row above and is painted over that row's bottom line. This
  // relies on rows being drawn from top to bottom.
  Fill(dc, cRect(g.body.left, t - 1, g.body.right, t), light);
  Fill(dc, cRect(g.body.left, B - 1, g.body.right, B), light);
  if (IsBackground(object)) Fill(dc, cRect(g.body.left, B - 2, g.body.right, B), dark);
  // 6: type icon
  std::size_t icon = 3;
  switch (object->TypeNumber()) {
    case Morlaven::kMvTypeGroup: icon = 2; break;
    case Morlaven::kMvTypeBackground: icon = 7; break;
    case Morlaven::kMvTypeStockShape: icon = 4; break;
    case Morlaven::kMvTypePath: icon = 6; break;
    case Morlaven::kMvTypeText: icon = 5; break;
    default: break;
  }
  // A group with children shows the expander first and its group icon in the second box, tinted by
  // the tag. An empty group has nothing to open, so it takes the other branch and shows only the
  // untinted group icon.
  if (IsGroup(object) && !object->children.empty()) {
    const cRect expander(g.typeIcon.left, g.typeIcon.top + 2, g.typeIcon.left + c - 4, g.typeIcon.top + c - 2);
    DrawIcon(dc, m_typeIcons, object->expanded ? 1 : 0, {expander.left, g.typeIcon.top}, text);
    DrawIcon(dc, m_typeIcons, 2, {g.secondBox.left - 5, g.secondBox.top}, text,
             object->tagHue >= 0 ? &object->tagHue : nullptr);
  } else {
    DrawIcon(dc, m_typeIcons, icon, {g.typeIcon.left, g.typeIcon.top}, text);
  }
  // 7, 8: thumbnails
  if (dynamic_cast<Morlaven::cMvGraphic*>(object)) {
    DrawThumbnail(dc, *object, g.thumbnail, false);
    if (g.hasMask) {
      const cRect fitted = ThumbnailPictureRect(*object, g.maskThumbnail);
      DrawThumbnail(dc, *object, g.maskThumbnail, true);
      // The frames lie one and two pixels outside the fitted mask, so they do not hide its edge
      // pixels. The second one appears only during mask editing.
      if (maskEdited) {
        const std::uint32_t sel = SkinColor(m_skin, Skin::SelectedTextColor);
        Frame(dc, cRect(fitted.left - 1, fitted.top - 1, fitted.right + 1, fitted.bottom + 1), sel);
        Frame(dc, cRect(fitted.left - 2, fitted.top - 2, fitted.right + 2, fitted.bottom + 2), sel);
      } else {
        Frame(dc, cRect(fitted.left - 1, fitted.top - 1, fitted.right + 1, fitted.bottom + 1), text);
      }
    }
  }
  // 9: name
  Container::cWideString name = object->name;
  Container::cWideString second;
  if (object->TypeNumber() == Morlaven::kMvTypeText) {
    auto* textObject = static_cast<Morlaven::cMvText*>(object);
    if (!textObject->paragraphs.empty()) {
      // The first line: a row has one, and a break or tab would be drawn as a box.
      Container::cWideString content;
      textObject->GetText(0, textObject->GetLength(), content);
      std::u16string line(content.c_str() ? content.c_str() : u"");
      // Without a break find_first_of returns npos, and the minimum keeps the whole text;
      // "Hello\r\nWorld" is cut to 5 characters.
      line.resize(std::min(line.size(), line.find_first_of(u"\r\n")));
      std::replace(line.begin(), line.end(), u'\t', u' ');
      Container::cWideString quoted(u"\"");
      quoted.Append(line.c_str());
      quoted.Append(u"\"");
      // An unnamed text object shows its quoted content as the name. A named one shows it on a
      // second line, but only where two lines fit: with a line height of 16 the row must be higher
      // than 32.
      if (name.IsEmpty())
        name = quoted;
      else if (2 * c < RowHeight(false))
        second = quoted;
    }
  } else if (name.IsEmpty()) {
    std::int32_t id = -1;
    switch (object->TypeNumber()) {
      case Morlaven::kMvTypeBackground: id = IDS_OBJECT_TYPE_BACKGROUND; break;
      case Morlaven::kMvTypeImage: id = IDS_OBJECT_TYPE_IMAGE; break;
      case Morlaven::kMvTypeStockShape: id = IDS_OBJECT_TYPE_SHAPE; break;
      case Morlaven::kMvTypeGroup: id = IDS_OBJECT_TYPE_GROUP; break;
      case Morlaven::kMvTypePath: id = IDS_OBJECT_TYPE_PATH; break;
      case Morlaven::kMvTypeText: id = IDS_OBJECT_TYPE_TEXT; break;
      default: break;
    }
    // An unknown type leaves the id at -1 and the name empty.
    if (id >= 0) name.Assign(GetUIText(id));
  }
  SetTextColor(dc.hdc, Ref(SkinColor(m_skin, Skin::WindowTextColor)));
  SetTextColor(dc.hdc, Ref(text));
  RECT nr{g.name.left, g.name.top, g.name.right, g.name.bottom};
  TextRuns::Draw(dc.hdc, reinterpret_cast<LPCWSTR>(name.c_str()), -1, &nr,
                 DT_LEFT | DT_TOP | DT_NOPREFIX | DT_SINGLELINE);
  if (!second.IsEmpty()) {
    RECT sr{g.name.left, g.name.top + 16, g.name.right, g.name.bottom};
    TextRuns::Draw(dc.hdc, reinterpret_cast<LPCWSTR>(second.c_str()), -1, &sr,
              DT_LEFT | DT_TOP | DT_NOPREFIX | DT_SINGLELINE);
  }
  // 10 - 12: the boxes
  Fill(dc, cRect(R - 35, t + 1, R - 1, IsBackground(object) ? B - 2 : B - 1), rowColor);
  Frame(dc, g.visibility, dark);
  DrawIcon(dc, m_stateIcons, object->visible ? 1 : 0, {g.visibility.left, g.visibility.top}, text);
  Frame(dc, g.lock, dark);
  // The background shows its own icon whatever its locked flag says. Index 0 is the unset state of
  // both boxes: not visible there, not locked here.
  DrawIcon(dc, m_stateIcons, IsBackground(object) ? 3 : object->locked ? 2 : 0, {g.lock.left, g.lock.top}, text);
  // 13
  if (oldFont) SelectObject(dc.hdc, oldFont);
}

// Shows where a drop would land, over the row just drawn. No target puts the line on the document
// row, a drop into a group frames the whole band, and a drop below a group marks belowRow, which
// can be another row than the target.
void cMvTreeView::DrawMarker(GDI::cDC& dc, const cRowIterator& row) {
  const cDropZone& zone = GetDropZone();
  const cPoint scroll = GetScrollPosition();
  RECT client{};
  GetClientRect(m_handle, &client);
  const cRect band(client.left, row.Top(), client.right + scroll.x, row.Top() + row.Height());
  const cRect line(band.left, band.bottom - 2, band.right, band.bottom);
  if (!zone.target) {
    if (row.IsDocumentRow()) Fill(dc, line, 0xFFFF00FFu);
    return;
  }
  cMvObject* object = row.Object();
  if (zone.below && object == zone.belowRow) {
    Fill(dc, line, 0xFF000000u);
  } else if (object && object == zone.target) {
    if (zone.into) {
      Frame(dc, band, 0xFFFF0000u);
      Frame(dc, cRect(band.left + 1, band.top + 1, band.right - 1, band.bottom - 1), 0xFFFF0000u);
    } else if (!zone.below) {
      Fill(dc, line, 0xFF00FF00u);
    }
  }
}

// --- focus, cursor, scrolling ---

void cMvTreeView::OnSetFocus(cWindow* previous) {
  // RDW_FRAME brings OnNcPaint into the redraw, whose border colour depends on the focus. The
  // redraw is only queued, so by the time it runs GetFocus gives the new state.
  if (m_handle) RedrawWindow(m_handle, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
  cTreeBaseWindow::OnSetFocus(previous);
}
void cMvTreeView::OnKillFocus(cWindow* next) {
  if (m_handle) RedrawWindow(m_handle, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
  cTreeBaseWindow::OnKillFocus(next);
}
bool cMvTreeView::OnSetCursor(cWindow*, std::uint32_t, std::uint32_t) {
  SetCursor(m_cursor ? m_cursor : LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW)));
  return true;
}
// Without this a dialog around the tree would use the arrow keys to move the focus between its
// controls.
std::uint32_t cMvTreeView::OnGetDlgCode(std::uint32_t, tagMSG*) { return DLGC_WANTARROWS; }

// The box is hidden between renames and not destroyed, so a handle alone does not mean that a
// rename is going on.
bool RenameShown(const Window::cPopupNameEditBox& box) { return box.GetHandle() && IsWindowVisible(box.GetHandle()); }

// Scrolling is ignored during a rename: the box is a popup at a fixed screen position and would
// stay behind while its row moved away.
void cMvTreeView::OnHScroll(std::uint32_t code, std::uint32_t position, cWindow* bar) {
  if (!RenameShown(m_renameBox)) cTreeBaseWindow::OnHScroll(code, position, bar);
}
void cMvTreeView::OnVScroll(std::uint32_t code, std::uint32_t position, cWindow* bar) {
  if (!RenameShown(m_renameBox)) cTreeBaseWindow::OnVScroll(code, position, bar);
}
bool cMvTreeView::OnMouseWheel(std::uint32_t keys, std::uint32_t delta, tagPOINT* point) {
  // True marks the wheel message as handled, so it is swallowed while the box is open.
  if (RenameShown(m_renameBox)) return true;
  return cTreeBaseWindow::OnMouseWheel(keys, delta, point);
}

// --- keys and mouse ---

void cMvTreeView::OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) {
  // The model takes Backspace, Delete and F2 first; for those the cursor and the base class are
  // left out.
  if (cLayerTreeModel::KeyDown(key)) return;
  const cTreeKeys keys = KeyboardKeys();
  m_cursor = LoadTreeCursor(keys.ctrl && keys.alt ? 1735 : 1732);
  SetCursor(m_cursor);
  cTreeBaseWindow::OnKeyDown(key, repeat, flags);
}

void cMvTreeView::OnKeyUp(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) {
  SetCursor(m_cursor);
  cTreeBaseWindow::OnKeyUp(key, repeat, flags);
}

void cMvTreeView::OnMouseMove(std::uint32_t keys, tagPOINT* point) {
  SyncGeometry();
  // The model hears of moves only between press and release; other moves belong to the base
  // window.
  if (IsTracking())
    MouseMove(ContentPoint(point), KeysOf(keys));
  else
    cTreeBaseWindow::OnMouseMove(keys, point);
}

void cMvTreeView::OnLButtonDown(std::uint32_t keys, tagPOINT* point) {
  // When the box loses the focus it reports EN_KILLFOCUS, and that commits the rename. This has to
  // happen before LeftDown changes the selection, because the new name goes to the last selected
  // object.
  if (RenameShown(m_renameBox)) ShowWindow(m_renameBox.GetHandle(), SW_HIDE);
  if (m_handle) ::SetFocus(m_handle);
  SyncGeometry();
  LeftDown(ContentPoint(point), KeysOf(keys));
}

void cMvTreeView::OnLButtonUp(std::uint32_t keys, tagPOINT* point) {
  SyncGeometry();
  LeftUp(ContentPoint(point), KeysOf(keys));
}

void cMvTreeView::OnLButtonDblClk(std::uint32_t, tagPOINT* point) {
  SyncGeometry();
  DoubleClick(ContentPoint(point));
}

void cMvTreeView::OnRButtonDown(std::uint32_t keys, tagPOINT* point) {
  if (RenameShown(m_renameBox)) ShowWindow(m_renameBox.GetHandle(), SW_HIDE);
  SyncGeometry();
  RightDown(ContentPoint(point), KeysOf(keys));
}

void cMvTreeView::OnRButtonUp(std::uint32_t keys, tagPOINT* point) {
  SyncGeometry();
  if (!RightUp(ContentPoint(point), KeysOf(keys))) return;
  POINT screen{point ? point->x : 0, point ? point->y : 0};
  ClientToScreen(m_handle, &screen);
  // Windows derives this message from a button-up that reaches the default handler. This handler
  // does not pass the button-up on, so it sends the message itself, with the screen coordinates
  // the message calls for.
  SendMessageW(m_handle, WM_CONTEXTMENU, WPARAM(m_handle), MAKELPARAM(screen.x, screen.y));
}

namespace {

// The menu with the item images its loading made (DestroyMenu leaves bitmaps behind).
void DestroyMenuAndImages(HMENU menu) {
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    MENUITEMINFOW item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_SUBMENU | MIIM_BITMAP;
    if (!GetMenuItemInfoW(menu, UINT(i), TRUE, &item)) continue;
    if (item.hSubMenu) {
      // The recursion has already destroyed the submenu, so its item is detached before
      // DestroyMenu could reach it again. Removal shifts the later items down by one, which the
      // decrement makes up for.
      DestroyMenuAndImages(item.hSubMenu);
      RemoveMenu(menu, UINT(i--), MF_BYPOSITION);
    } else if (item.hbmpItem && item.hbmpItem != HBMMENU_CALLBACK && item.hbmpItem > HBMMENU_POPUP_MINIMIZE) {
      // The HBMMENU constants are small numbers standing for system images and not real bitmaps,
      // so only handles beyond them may be deleted.
      DeleteObject(item.hbmpItem);
    }
  }
  Window::ReleaseMenuItemPictures(menu);
  DestroyMenu(menu);
}

}  // namespace

void cMvTreeView::OnContextMenu(cWindow*, tagPOINT* point) {
  HWND main = MainWindow();
  if (!point || !main) return;
  // The resource's items carry only their commands: texts, shortcuts and images are set
  // from the program's tables, as for the menu bar.
  Window::cIconInfoSet* icons = Host().menuIcons ? Host().menuIcons() : nullptr;
  const cAcceleratorTable* keys = Host().menuShortcuts ? Host().menuShortcuts() : nullptr;
  Window::cMenu loaded(nullptr, false);
  if (!loaded.Load(IDR_MAINFRAME, icons, g_language, keys)) return;
  HMENU menu = HMENU(loaded.handle);
  // Takes the menu away from the loader object. From here on the call at the end of the function
  // frees it, so a return added in between would leak the menu and its images.
  loaded.handle = nullptr;
  POINT client = *point;
  ScreenToClient(m_handle, &client);
  cHit hit;
  SyncGeometry();
  const bool onObject = HitTest(ContentPoint(&client), hit) && !hit.documentRow;
  // The submenus are picked by position in the loaded menu, so reordering its top level breaks
  // this choice. Empty space counts like the document row.
  HMENU popup = GetSubMenu(menu, onObject ? 10 : 8);
  if (popup && onObject) {
    DeleteMenu(popup, ID_OBJECT_IMAGE_NEW, MF_BYCOMMAND);
    // Each id stands for the submenu that contains it: the first submenu where the id is found is
    // taken out whole, together with a separator right behind it.
    for (std::uint32_t id : {ID_BLENDING_NORMAL, ID_ZORDER_FRONT, ID_ALIGN_UP, ID_OBJECT_COPY_STYLE}) {
      for (int i = 0; i < GetMenuItemCount(popup); ++i) {
        HMENU sub = GetSubMenu(popup, i);
        if (!sub || GetMenuState(sub, id, MF_BYCOMMAND) == UINT(-1)) continue;
        // Read before the removal, while the separator is still at i + 1; afterwards it has moved
        // to i, where it is deleted.
        const bool separatorAfter = (GetMenuState(popup, UINT(i + 1), MF_BYPOSITION) & MF_SEPARATOR) != 0;
        RemoveMenu(popup, UINT(i), MF_BYPOSITION);
        DestroyMenuAndImages(sub);
        if (separatorAfter) DeleteMenu(popup, UINT(i), MF_BYPOSITION);
        break;
      }
    }
  }
  if (popup) {
    if (TrackMenuSeam()) {
      const std::uint32_t command = TrackMenuSeam()(popup, *point, main);
      // Posted and not sent, so the command runs after this function has freed the menu. A result
      // of 0 means that nothing was chosen.
      if (command) PostMessageW(main, WM_COMMAND, command, 0);
    } else {
      Window::TrackMenu(popup, TPM_LEFTALIGN | TPM_RIGHTBUTTON, point->x, point->y, main);
    }
  }
  DestroyMenuAndImages(menu);
}

// --- renaming ---

void cMvTreeView::BeginRename(cMvObject* object) {
  cRenamePlacement placement;
  // PrepareRename also makes the object the last selected one, which is how CommitRename later
  // finds it.
  if (PrepareRename(object, placement)) BeginRenameAt(placement);
}

void cMvTreeView::BeginRenameAt(const cRenamePlacement& p) {
  if (!m_renameBox.GetHandle()) return;
  RECT window{};
  GetWindowRect(m_handle, &window);
  const cPoint scroll = GetScrollPosition();
  const cPoint thumb = GetThumbnailSize();
  // Follows the row's layout to where the name begins. At depth 1 with a 32 pixel thumbnail,
  // window left 100 and no scrolling, x is 100 + 16 + 32 + 23 = 171. Group rows have no thumbnail,
  // and groups with children need 16 more for their second icon.
  std::int32_t x = window.left + p.depth * 16 + (p.groupRow ? 0 : thumb.x) + 23 - scroll.x;
  if (p.groupWithChildren) x += 16;
  const std::int32_t y = window.top + p.top - scroll.y + 2;
  // Below a thumbnail height of 64 the box stops 38 pixels short of the window's edge and leaves
  // the visibility and lock boxes free; from 64 up it runs almost to the edge.
  const std::int32_t width = thumb.y < 64 ? window.right - x - 38 : window.right - x - 1;
  SetWindowPos(m_renameBox.GetHandle(), HWND_TOP, x, y, std::max(1, width), 19, SWP_NOACTIVATE);
  SendMessageW(m_renameBox.GetHandle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(p.object->name.c_str()));
  // Selects the whole name, so typing replaces it.
  SendMessageW(m_renameBox.GetHandle(), EM_SETSEL, 0, -1);
  ShowWindow(m_renameBox.GetHandle(), SW_SHOW);
  ::SetFocus(m_renameBox.GetHandle());
}

void cMvTreeView::CommitRename() {
  Container::cWideString text;
  m_renameBox.GetText(text);
  const bool cancelled = m_renameBox.cancelled;
  if (IsWindowVisible(m_renameBox.GetHandle())) ShowWindow(m_renameBox.GetHandle(), SW_HIDE);
  // The method here hides the model's method of the same name, hence the qualified call. A
  // cancelled rename is passed on as well, and the model deals with it.
  cLayerTreeModel::CommitRename(text.c_str(), cancelled);
}

bool cMvTreeView::OnCommand(std::uint32_t id, std::uint32_t code, cWindow* sender) {
  // The second test catches the box's loss of focus by id and code when the sender is not given as
  // the box. Its other notifications are swallowed without effect.
  if (sender == &m_renameBox || (m_renameBox.GetHandle() && id == 0 && code == EN_KILLFOCUS)) {
    if (code == EN_KILLFOCUS) CommitRename();
    return true;
  }
  return cTreeBaseWindow::OnCommand(id, code, sender);
}

// --- drag image and the button bar ---

void cMvTreeView::PassMoveToButtonBar(cPoint point) {
  // While the tree has captured the mouse, the bar receives no moves of its own. The point is
  // therefore converted to the bar's client coordinates and handed over as a move message.
  if (!m_buttonBar || !m_buttonBar->GetHandle()) return;
  const cPoint scroll = GetScrollPosition();
  POINT p{point.x - scroll.x, point.y - scroll.y};
  MapWindowPoints(m_handle, m_buttonBar->GetHandle(), &p, 1);
  SendMessageW(m_buttonBar->GetHandle(), WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
}

bool cMvTreeView::DropOnButtonBar(cPoint) {
  auto* bar = dynamic_cast<Window::cToolWindow*>(m_buttonBar);
  // The point is not needed, since the bar works from the cursor position. A bar of another type
  // gives false, and the drop goes on to the rows.
  return bar && bar->GetHandle() && bar->DropAtCursor(0, m_panel);
}

void cMvTreeView::CreateDragImage() {
  // Made at the first drag move and used again until HideDragImage destroys it.
  if (m_dragImage.GetHandle() || !m_handle) return;
  m_dragImage.Create(WS_EX_TOPMOST | WS_EX_TRANSPARENT | WS_EX_LAYERED | WS_EX_TOOLWINDOW, u"DragImage", WS_POPUP,
                     cRect(0, 0, 100, 36), m_handle, 0, nullptr);
  // Opaque as a window (it mixes the rows in itself), still passing the mouse through.
  if (m_dragImage.GetHandle()) SetLayeredWindowAttributes(m_dragImage.GetHandle(), 0, 255, LWA_ALPHA);
}

void cMvTreeView::ShowDragImage(cPoint point) {
  CreateDragImage();
  if (!m_dragImage.GetHandle()) return;
  // Only pointers are handed over, here and for the rows below, so the document's selection and
  // the back buffer must outlive the shown image.
  m_dragImage.selection = &GetDocument()->GetSelection();
  m_dragImage.target = GetDropZone().target;
  m_dragImage.into = GetDropZone().into;
  m_dragImage.below = GetDropZone().below;
  RECT window{}, client{};
  GetWindowRect(m_handle, &window);
  GetClientRect(m_handle, &client);
  const cRect view = GetViewRect();
  POINT rowsAt{view.left, view.top};
  ClientToScreen(m_handle, &rowsAt);
  // Without a buffer the pointer is null, and MixRowsIn leaves the image unmixed.
  m_dragImage.rows = m_bufferSize.x > 0 ? &m_buffer.picture : nullptr;
  m_dragImage.rowsAt = cPoint{rowsAt.x, rowsAt.y};
  const cPoint scroll = GetScrollPosition();
  POINT screen{point.x - scroll.x, point.y - scroll.y};
  ClientToScreen(m_handle, &screen);
  // The image is 36 high and centred on the pointer. In a window from 100 to 400 it follows while
  // its top lies between 100 and 382; beyond that it stays where it last was.
  if (screen.y - 18 >= window.top && screen.y - 18 <= window.bottom - 18)
    SetWindowPos(m_dragImage.GetHandle(), HWND_TOPMOST, window.left, screen.y - 18, client.right, 36,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
  else
    ShowWindow(m_dragImage.GetHandle(), SW_SHOWNOACTIVATE);
  // Painted at once, since queued paints would wait behind the steady stream of mouse moves.
  RedrawWindow(m_dragImage.GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void cMvTreeView::HideDragImage(bool destroy) {
  if (!m_dragImage.GetHandle()) return;
  ShowWindow(m_dragImage.GetHandle(), SW_HIDE);
  // With no target OnPaint draws nothing, so a paint that arrives late does not use an old object.
  m_dragImage.target = nullptr;
  if (destroy) m_dragImage.Destroy();
}

// The target's picture fitted into a 32 x 32 checkerboard at (2, 2).
void cPopupDragImageWnd::DrawTargetThumbnail(GDI::cDC& dc) {
  constexpr std::int32_t kSide = 32;
  Painter::cPicture thumb;
  if (!thumb.Create32(kSide, kSide)) return;
  Skin::cSkin* skin = Skin::GetCurrentSkin();
  thumb.FillChecker(cRect(0, 0, kSide, kSide), 4, 4, SkinColor(skin, Skin::CheckerColor1),
                    SkinColor(skin, Skin::CheckerColor2));
  if (auto* graphic = dynamic_cast<Morlaven::cMvGraphic*>(target)) {
    const Painter::cPicture& source = graphic->GetPicture();
    const std::int32_t w = source.width, h = source.height;
    if (!source.IsEmpty() && w > 0 && h > 0) {
      // The longer side gets 32 pixels and the other is scaled with it, at least to 1: a picture
      // of 100 x 50 becomes 32 x 16 and is placed 8 pixels down. The 64-bit product avoids
      // overflow on large pictures.
      const std::int64_t fw = w >= h ? kSide : std::max<std::int64_t>(1, std::int64_t(kSide) * w / h);
      const std::int64_t fh = w >= h ? std::max<std::int64_t>(1, std::int64_t(kSide) * h / w) : kSide;
      Painter::cPicture fitted;
      if (fitted.Create32(std::int32_t(fw), std::int32_t(fh))) {
        fitted.Fill(0);
        fitted.StretchFrom(cRect(0, 0, fitted.width, fitted.height), source, cRect(0, 0, w, h), 1);
        thumb.BlendRect(cPoint{std::int32_t((kSide - fw) / 2), std::int32_t((kSide - fh) / 2)}, fitted,
                        cRect(0, 0, fitted.width, fitted.height));
      }
    }
  }
  dc.DrawPicture(cPoint{2, 2}, thumb, cRect(0, 0, kSide, kSide));
}

bool cPopupDragImageWnd::OnPaint() {
  GDI::cPaintDC window(this);
  if (!selection || !target) return true;
  RECT r{};
  GetClientRect(m_handle, &r);
  GDI::cPictureDC paint;
  if (r.right <= 0 || r.bottom <= 0 || !paint.Create(SIZE{r.right, r.bottom})) return true;
  if (Skin::cSkin* skin = Skin::GetCurrentSkin()) SelectObject(paint.hdc, skin->GetFont(Skin::FontNormal));
  Fill(paint, cRect(0, 0, r.right, r.bottom), 0xFF222222u);
  std::uint32_t inner = 0xFFD2FF72u;
  // The colour tells the kind of drop: below a group wins, then into a group or next to it, and
  // any other target keeps the first colour.
  if (below)
    inner = 0xFF333333u;
  else if (IsGroup(target))
    inner = into ? 0xFFFFCDA1u : 0xFFAAE6FFu;
  Fill(paint, cRect(1, 1, r.right - 1, r.bottom - 1), inner);
  // Several dragged objects are shown as the word for a group. A single one shows the thumbnail of
  // the drop target, unless that target is a group.
  if (selection->size() > 1) {
    RECT tr{2, 2, r.right - 1, r.bottom - 1};
    SetBkMode(paint.hdc, TRANSPARENT);
    TextRuns::Draw(paint.hdc, reinterpret_cast<LPCWSTR>(GetUIText(IDS_OBJECT_TYPE_GROUP)), -1, &tr, DT_NOPREFIX);
  } else if (selection->size() == 1 && !IsGroup(target)) {
    DrawTargetThumbnail(paint);
    Frame(paint, cRect(2, 2, 34, 34), 0xFF333399u);
  }
  // Works on the finished pixels, so it has to follow the drawing and come before the copy to the
  // window.
  MixRowsIn(paint.picture);
  BitBlt(window.hdc, 0, 0, r.right, r.bottom, paint.hdc, 0, 0, SRCCOPY);
  return true;
}

void cPopupDragImageWnd::MixRowsIn(Painter::cPicture& drawn) const {
  if (!rows || rows->IsEmpty() || !m_handle) return;
  // GDI may still hold drawing calls back in a batch; they must be carried out before the pixels
  // are read directly.
  GdiFlush();
  RECT place{};
  GetWindowRect(m_handle, &place);
  // 153 of 255 of the picture over what the rows show there.
  constexpr std::uint32_t kOpaque = 153;
  for (std::int32_t y = 0; y < drawn.height; ++y) {
    // Converts an image row to a buffer row by way of the screen: with the image at 210 and the
    // rows at 200, row 0 lies over row 10. Pixels that fall outside the buffer stay as drawn.
    const std::int32_t ry = place.top + y - rowsAt.y;
    if (ry < 0 || ry >= rows->height) continue;
    std::uint8_t* out = drawn.Row(y);
    const std::uint8_t* under = rows->Row(ry);
    for (std::int32_t x = 0; x < drawn.width; ++x) {
      const std::int32_t rx = place.left + x - rowsAt.x;
      if (rx < 0 || rx >= rows->width) continue;
      for (int c = 0; c < 3; ++c) {
        std::uint8_t& o = out[4 * x + c];
        // The 127 rounds to the nearest value. A drawn 100 over a 200 gives (15300 + 20400 + 127)
        // / 255 = 140. The loop stops before the fourth byte, so alpha is not touched.
        o = std::uint8_t((o * kOpaque + under[4 * rx + c] * (255 - kOpaque) + 127) / 255);
      }
    }
  }
}
