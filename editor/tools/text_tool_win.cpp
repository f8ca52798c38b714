/*
 * Connects the text tool to Win32: composition strings and candidate placement through IMM,
 * Unicode text through the clipboard, keyboard focus, and painting of the selection, position
 * cross and caret. Both facades are function-local statics without state of their own, and each
 * IMM call takes and releases its own input context. A caret tick only asks for a repaint; the
 * line itself appears when the overlay is painted, from m_caretShown and m_caretRect. The overlay
 * paints the selection and cross first through GDI+, then the caret through plain GDI on the same
 * device context.
 */
#include <windows.h>

// GDI+ needs the COM property types that a lean <windows.h> leaves out.
#include <objidl.h>
// (objidl.h first)
#include <gdiplus.h>
#include <imm.h>

#include <cmath>
#include <cstring>

#include "editor/doc.h"
#include "editor/tools/gdiplus_surface_win.h"
#include "editor/tools/text_tool.h"

namespace {

namespace Gp = Gdiplus::DllExports;

// The view's input context for the length of one call; none without an IME.
class cContext {
 public:
  explicit cContext(void* window) : m_window(HWND(window)), m_context(window ? ImmGetContext(HWND(window)) : nullptr) {}
  ~cContext() {
    if (m_context) ImmReleaseContext(m_window, m_context);
  }
  // A copy would release the same input context twice.
  cContext(const cContext&) = delete;
  cContext& operator=(const cContext&) = delete;
  HIMC get() const { return m_context; }

 private:
  HWND m_window;
  HIMC m_context;
};

class cImmFacade : public cTextImeFacade {
 public:
  bool GetString(void* window, bool result, std::u16string& out) override {
    cContext context(window);
    if (!context.get()) return false;
    const DWORD kind = result ? GCS_RESULTSTR : GCS_COMPSTR;
    // A call without a buffer returns the size in bytes, not characters, and a negative value is
    // an error. 6 bytes give a string of 3 units. Zero bytes still return true with an empty
    // string, so an empty composition differs from a failed query.
    const LONG bytes = ImmGetCompositionStringW(context.get(), kind, nullptr, 0);
    if (bytes < 0) return false;
    out.assign(std::size_t(bytes) / sizeof(char16_t), u'\0');
    if (bytes > 0) ImmGetCompositionStringW(context.get(), kind, out.data(), DWORD(bytes));
    return true;
  }
  std::int32_t GetCursorPos(void* window) override {
    cContext context(window);
    if (!context.get()) return -1;
    const LONG at = ImmGetCompositionStringW(context.get(), GCS_CURSORPOS, nullptr, 0);
    return at < 0 ? -1 : std::int32_t(at);
  }
  void CompleteComposition(void* window) override {
    cContext context(window);
    if (context.get()) ImmNotifyIME(context.get(), NI_COMPOSITIONSTR, CPS_COMPLETE, 0);
  }
  void PlaceCandidateWindow(void* window, cPoint at, const cRect& exclude) override {
    cContext context(window);
    if (!context.get()) return;
    // The candidate form is read in the main window's client coordinates.
    HWND main = GetAncestor(HWND(window), GA_ROOT);
    // The incoming points are treated as screen coordinates. With the main window's client origin
    // at screen (100, 50), the point (130, 90) becomes (30, 40). Without a root window they pass
    // through unchanged.
    POINT p{at.x, at.y}, a{exclude.left, exclude.top}, b{exclude.right, exclude.bottom};
    if (main) {
      ScreenToClient(main, &p);
      ScreenToClient(main, &a);
      ScreenToClient(main, &b);
    }
    CANDIDATEFORM form{};
    form.dwIndex = 0;
    form.dwStyle = CFS_CANDIDATEPOS | CFS_EXCLUDE;
    form.ptCurrentPos = p;
    form.rcArea = {a.x, a.y, b.x, b.y};
    ImmSetCandidateWindow(context.get(), &form);
  }
  bool IsImeLayout() override { return ImmIsIME(GetKeyboardLayout(0)) != FALSE; }
  void ConvertHanja(void* window, char16_t character) override {
    cContext context(window);
    if (!context.get()) return;
    wchar_t one[2] = {wchar_t(character), 0};
    ImmEscapeW(GetKeyboardLayout(0), context.get(), IME_ESC_HANJA_MODE, one);
  }
};

class cUnicodeClipboard : public cTextClipboard {
 public:
  bool PutText(void* window, const std::u16string& text) override {
    HWND owner = window ? HWND(window) : GetActiveWindow();
    // One extra unit carries the terminating zero that CF_UNICODETEXT requires: "ab" takes 6
    // bytes.
    const std::size_t bytes = (text.size() + 1) * sizeof(char16_t);
    // The block is filled before the clipboard is opened, so a failed allocation leaves the old
    // contents in place. It belongs to this function until SetClipboardData succeeds and the
    // system takes it over; until then every failing path has to free it.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!memory) return false;
    void* at = GlobalLock(memory);
    if (!at) {
      GlobalFree(memory);
      return false;
    }
    std::memcpy(at, text.c_str(), bytes);
    GlobalUnlock(memory);
    if (!OpenClipboard(owner)) {
      GlobalFree(memory);
      return false;
    }
    EmptyClipboard();
    const bool put = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    CloseClipboard();
    if (!put) GlobalFree(memory);
    return put;
  }
  bool GetText(void* window, std::u16string& out) override {
    HWND owner = window ? HWND(window) : GetActiveWindow();
    // The format is tested first, so this return never leaves the clipboard open. Past this line
    // every path must reach CloseClipboard.
    if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboard(owner)) return false;
    bool got = false;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
      const SIZE_T size = GlobalSize(data);
      // Data that cannot be locked is ignored.
      if (const auto* units = static_cast<const char16_t*>(GlobalLock(data))) {
        // The block may be larger than its text or lack a terminator, so the scan stops at the
        // first zero or at the block's end. A 16-byte block holding "ab" and a zero gives most = 8
        // and n = 2. The handle stays the clipboard's and is only unlocked.
        const std::size_t most = std::size_t(size) / sizeof(char16_t);
        std::size_t n = 0;
        while (n < most && units[n]) ++n;
        out.assign(units, n);
        GlobalUnlock(data);
        got = true;
      }
    }
    CloseClipboard();
    return got;
  }
};

}  // namespace

cTextImeFacade& PlatformTextImeFacade() {
  static cImmFacade facade;
  return facade;
}

cTextClipboard& PlatformTextClipboard() {
  static cUnicodeClipboard clipboard;
  return clipboard;
}

void* cTextTool::ViewWindow() const {
  Window::cWindow* window = m_view ? m_view->GetToolWindow() : nullptr;
  return window ? window->GetHandle() : nullptr;
}

bool cTextTool::ViewHasFocus() const {
  if (void* window = ViewWindow()) return GetFocus() == HWND(window);
  return m_hasFocus != 0;
}

void cTextTool::FocusView() {
  if (void* window = ViewWindow()) {
    // SetFocus makes Windows send the focus message, so OnSetFocus is not called directly here. A
    // view that already has the focus gets no such message, hence the direct call below when the
    // caret timer is not running.
    if (GetFocus() != HWND(window)) {
      SetFocus(HWND(window));
      return;
    }
    if (!m_caretTimer) OnSetFocus(nullptr);
    return;
  }
  if (!m_hasFocus) OnSetFocus(nullptr);
}

// The caret is drawn with the overlay; a tick repaints its box so that the
// flipped flag shows.
void cTextTool::DrawCaretLine() { RepaintCaretBox(m_caretBox); }

void cTextTool::DrawOverlay(void* deviceContext, const cCoordMapping& mapping) {
  Morlaven::cMvText* text = GetActiveText();
  if (!text || !deviceContext) return;
  HDC dc = static_cast<HDC>(deviceContext);
  // Rounds down rather than toward zero, so that -0.5 maps to canvas pixel -1 and not 0.
  auto toClient = [&](const cPointF& p) {
    return Gdiplus::PointF(float(mapping.CanvasToClientX(std::int32_t(std::floor(p.x)))),
                           float(mapping.CanvasToClientY(std::int32_t(std::floor(p.y)))));
  };
  const std::uint32_t line = SelectionAccentColor();
  const auto quads = GetSelectionQuads();
  // The position's cross spans 4 pixels each way; a paint that reaches neither it
  // nor a selection (most keys repaint a line elsewhere) needs no drawing surface,
  // whose making costs a millisecond or more under Wine.
  const int crossX = mapping.CanvasToClientX(text->transform.position.x);
  const int crossY = mapping.CanvasToClientY(text->transform.position.y);
  RECT clip = {};
  const int clipKind = GetClipBox(dc, &clip);
  // If the clip box cannot be read, this stays true and the cross is drawn anyway. Otherwise the
  // test allows one pixel beyond the arms: a cross at x = 100 counts as covering 95 to 105.
  bool crossShows = clipKind != NULLREGION;
  if (clipKind != ERROR && clipKind != NULLREGION)
    crossShows = crossX - 5 < clip.right && crossX + 6 > clip.left && crossY - 5 < clip.bottom && crossY + 6 > clip.top;
  if (!quads.empty() || crossShows) {
    cGdiplusSurfaceOnDC on(dc);
    auto* graphics = static_cast<Gdiplus::GpGraphics*>(on.surface.graphics);
    if (graphics) {
      if (!quads.empty()) {
        Gdiplus::GpSolidFill* fill = nullptr;
        // The mask limits the alpha: an opaque 0xFF becomes 0x77, about 47 percent, so the
        // characters stay visible under the selection.
        if (Gp::GdipCreateSolidFill(line & 0x77FFFFFFu, &fill) == Gdiplus::Ok) {
          for (const auto& q : quads) {
            const Gdiplus::PointF points[4] = {toClient(q[0]), toClient(q[1]), toClient(q[2]), toClient(q[3])};
            Gp::GdipFillPolygon(graphics, fill, points, 4, Gdiplus::FillModeAlternate);
          }
          Gp::GdipDeleteBrush(fill);
        }
      }
      Gdiplus::GpPen* pen = nullptr;
      if (Gp::GdipCreatePen1(line, 1.0f, Gdiplus::UnitPixel, &pen) == Gdiplus::Ok) {
        Gp::GdipSetSmoothingMode(graphics, Gdiplus::SmoothingModeNone);
        const float x = float(crossX), y = float(crossY);
        Gp::GdipDrawLine(graphics, pen, x - 4, y, x + 4, y);
        Gp::GdipDrawLine(graphics, pen, x, y - 4, x, y + 4);
        Gp::GdipDeletePen(pen);
      }
    }
  }
  if (!m_caretShown) return;
  // The caret: a 1-pixel line inverting what is under it.
  text->UpdateMatrix();
  // Both ends use the rectangle's left edge and go through the text's matrix, so the caret follows
  // rotated text; the rectangle's width plays no part.
  const cPointF a = text->matrix.Transform(float(m_caretRect.left), float(m_caretRect.top));
  const cPointF b = text->matrix.Transform(float(m_caretRect.left), float(m_caretRect.bottom));
  // This mode yields NOT (pen XOR screen). With a black pen that is the inverted screen colour:
  // white turns black and black turns white.
  const int oldRop = SetROP2(dc, R2_NOTXORPEN);
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, mapping.CanvasToClientX(std::int32_t(std::floor(a.x))), mapping.CanvasToClientY(std::int32_t(std::floor(a.y))),
           nullptr);
  LineTo(dc, mapping.CanvasToClientX(std::int32_t(std::floor(b.x))), mapping.CanvasToClientY(std::int32_t(std::floor(b.y))));
  // The old pen goes back first because GDI does not delete a pen that is still selected into a
  // device context.
  SelectObject(dc, old);
  DeleteObject(pen);
  SetROP2(dc, oldRop);
}
