// The character browser and the preset drop-down under the display, in one process:
// - typeface tree: fill and first paint with 500 faces under "ANSI char-set" (the
//   display's own faces from the enumeration, then made-up names the font mapper
//   draws in a substitute), beside the system tree view filled with the same names;
//   timed closed as the panel first shows it, and with the ANSI category opened;
// - character grid: a face chosen (224 cells filled and painted), and a repaint, with
//   every cell in view and at a panel's size;
// - preset drop-down: 300 presets (styles, gradations) opened and closed, each with
//   its paint; the set dialog must keep its window and its previews (lent, not rebuilt).
// Wall-clock milliseconds; fills the best of five rounds, the rest the mean over the
// repetitions, the best of three rounds.
#include <windows.h>
#include <commctrl.h>
#include <ole2.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/styles/bevel_item.h"
#include "document/styles/shadow_items.h"
#include "foundation/text_table.h"
#include "presets/font_browse.h"
#include "presets/preset_combo_win.h"
#include "resources/identifier_table.h"
#include "resources/resource_ids.h"
#include "toolkit/core/skin/skin.h"

namespace {

// A floor for the list of names, not a cap: FaceNames pads up to this count and keeps all the
// display's faces if it has more.
constexpr int kFaces = 500;
// Also the length of the system combo's list, so both drop-downs are timed at one size, and the
// count that RunDropDown's last check expects of previews and list items.
constexpr int kPresets = 300;
// Each round's total is divided by this. RunGrid also relies on it being even, see the switching
// of faces there.
constexpr int kRepeats = 20;

// Milliseconds from an arbitrary origin, so only differences mean anything. At a frequency of
// 10,000,000 a count of 25,000,000 gives 2500 ms.
double Now() {
  LARGE_INTEGER count, frequency;
  QueryPerformanceCounter(&count);
  QueryPerformanceFrequency(&frequency);
  return double(count.QuadPart) * 1000.0 / double(frequency.QuadPart);
}

// Empties the queue without waiting for more. It is called outside the timed stretches, so that
// messages left by one measurement are not handled within the next.
void Pump() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}

class cHost : public Window::cWindow {};

// The digits are ASCII, so widening them one by one gives valid UTF-16: stem "Style " with 7
// becomes "Style 7".
std::u16string Numbered(const char16_t* stem, int i) {
  std::u16string text = stem;
  for (char c : std::to_string(i)) text += char16_t(c);
  return text;
}

// The ANSI faces of the display, then made-up names up to kFaces.
std::vector<std::wstring> FaceNames() {
  std::vector<std::wstring> names;
  // An information context is enough to enumerate fonts, as nothing is drawn on it.
  HDC ic = CreateICW(L"DISPLAY", nullptr, nullptr, nullptr);
  LOGFONTW any = {};
  // With the face name left empty, this asks for all faces in all their character sets, so one
  // face can reach the callback several times.
  any.lfCharSet = DEFAULT_CHARSET;
  EnumFontFamiliesExW(
      ic, &any,
      [](const LOGFONTW* lf, const TEXTMETRICW*, DWORD type, LPARAM context) -> int {
        // The callback is a plain function pointer and the lambda can capture nothing, so the
        // vector travels through the LPARAM.
        auto& out = *reinterpret_cast<std::vector<std::wstring>*>(context);
        // The system passes the longer structure, which starts with the LOGFONTW; the cast reaches
        // the full name behind it.
        const auto* full = reinterpret_cast<const ENUMLOGFONTEXW*>(lf);
        // Keeps a face once, and only from its ANSI entry. The search is linear, which is fine for
        // a list made once and before any timing.
        if (lf->lfCharSet == ANSI_CHARSET &&
            FontBrowse::AcceptsFace(type, reinterpret_cast<const char16_t*>(full->elfFullName)) &&
            std::find(out.begin(), out.end(), lf->lfFaceName) == out.end())
          out.emplace_back(lf->lfFaceName);
        // Any value but zero goes on with the enumeration.
        return 1;
      },
      reinterpret_cast<LPARAM>(&names), 0);
  DeleteDC(ic);
  // Numbered from the place in the list: after 120 real faces come "Made Up Face 1120" to "Made Up
  // Face 1499". The prefix matters too, since main counts the real faces by its absence.
  for (int i = int(names.size()); i < kFaces; ++i) names.push_back(L"Made Up Face " + std::to_wstring(1000 + i));
  return names;
}

// One run fills only one of the two fields. The other stays at 1e30, so Keep's minimum leaves the
// best time of the other kind alone.
struct cTreeTimes {
  double closed = 1e30, opened = 1e30;
  void Keep(const cTreeTimes& t) {
    closed = std::min(closed, t.closed);
    opened = std::min(opened, t.opened);
  }
};

// From the window's creation (which fills from the enumeration) through the made-up
// faces to the end of the first paint.
cTreeTimes RunOurTree(HWND parent, const std::vector<std::wstring>& names, bool open) {
  cTreeTimes t;
  cFontTreeWindow tree;
  const double start = Now();
  tree.Create(WS_EX_STATICEDGE, u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | Window::kTreeSingleSelection |
                  Window::kTreeExpandButtons,
              cRect(0, 0, 300, 600), parent, FontBrowse::kTypefaceTreeId, nullptr);
  LOGFONTW lf = {};
  lf.lfCharSet = ANSI_CHARSET;
  // The display's own faces are in the tree since its creation and are offered here again; the
  // count after the timing matches only if they make no second entries.
  for (const std::wstring& name : names) {
    // Copies at most 31 characters and always ends the string, so a longer name is cut in the
    // LOGFONTW while the full name still goes in as the second argument.
    lstrcpynW(lf.lfFaceName, name.c_str(), LF_FACESIZE);
    tree.AddInstalledFont(lf, name.c_str(), TRUETYPE_FONTTYPE);
  }
  if (open) tree.ExpandItem(tree.categories[0].item, true);
  tree.RecalcContentSize();
  // Sends WM_PAINT at once instead of leaving it to the message loop, which puts the paint inside
  // the measured time.
  UpdateWindow(tree.GetHandle());
  // Read before the check below, so that neither the check nor its printing counts.
  const double took = Now() - start;
  (open ? t.opened : t.closed) = took;
  // A time for fewer or more faces than the system tree gets would not be comparable, so a
  // differing count is reported; the run still goes on.
  if (tree.categories[0].item->children.size() != names.size())
    std::printf("warning: %zu faces under ANSI\n", tree.categories[0].item->children.size());
  tree.Destroy();
  Pump();
  return t;
}

// The names are not const because the item structure takes a writable text pointer; an insertion
// only reads from it.
cTreeTimes RunSystemTree(HWND parent, std::vector<std::wstring>& names, bool open) {
  cTreeTimes t;
  const double start = Now();
  HWND tree = CreateWindowExW(WS_EX_STATICEDGE, WC_TREEVIEWW, L"",
                              WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | TVS_HASBUTTONS | TVS_SHOWSELALWAYS, 0,
                              0, 300, 600, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
  // The row height that the report's heading states, in place of the control's default.
  SendMessageW(tree, TVM_SETITEMHEIGHT, 28, 0);
  auto insert = [&](HTREEITEM under, wchar_t* text) {
    TVINSERTSTRUCTW insert = {};
    insert.hParent = under;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_CHILDREN;
    insert.item.pszText = text;
    // Marks the two categories as having children and the faces as having none. The symbol
    // category is marked as well, though it stays empty.
    insert.item.cChildren = under == TVI_ROOT ? 1 : 0;
    return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
  };
  wchar_t ansi[] = L"ANSI char-set", symbol[] = L"Symbol char-set";
  HTREEITEM first = insert(TVI_ROOT, ansi);
  insert(TVI_ROOT, symbol);
  // Each face is appended with TVI_LAST, so the control neither sorts nor searches by name during
  // the fill.
  for (std::wstring& name : names) insert(first, name.data());
  if (open) SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(first));
  UpdateWindow(tree);
  (open ? t.opened : t.closed) = Now() - start;
  DestroyWindow(tree);
  Pump();
  return t;
}

// The times start high because they are kept as minimums. The cells' share starts at 0 because it
// is copied from the round with the best repaint, not minimised by itself.
struct cGridTimes {
  double choose = 1e30, repaint = 1e30, cells = 0, empty = 1e30, emptying = 1e30;
  int cellsInView = 0;
};

// The grid with the time its cells' own drawing takes.
class cTimedGrid : public cFontListView {
 public:
  // Wraps the base drawing of one cell and adds its time to the running sum. The two clock
  // readings per cell also weigh a little on the repaint time around them.
  void DrawItemImage(GDI::cPictureDC& dc, std::int64_t index, cItem* item, const cRect& image) override {
    const double start = Now();
    cFontListView::DrawItemImage(dc, index, item, image);
    spent += Now() - start;
  }
  // Grows with every cell drawn, whatever caused the paint, so RunGrid sets it to zero just before
  // the repaints it wants to split.
  double spent = 0;
};

// Cells of 40 x 55 (the text line below).
cGridTimes RunGrid(HWND parent, std::int32_t width, std::int32_t height) {
  cGridTimes t;
  cTimedGrid grid;
  grid.Create(WS_EX_STATICEDGE, u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, cRect(0, 0, width, height), parent,
              FontBrowse::kCharacterGridId, nullptr);
  // A first fill and paint before any timing, so that one-time costs of the window and this face
  // stay out of the rounds.
  grid.SetFontFace(u"Wingdings");
  UpdateWindow(grid.GetHandle());
  RECT client{};
  GetClientRect(grid.GetHandle(), &client);
  // Item rectangles are in the coordinates of the scrolled content, so the scroll position is
  // taken off before comparing with the client area. Only whole cells count: unscrolled in a
  // client 298 wide, a cell ending at 280 is in and one ending at 320 is not.
  const cPoint scroll = grid.GetScrollPosition();
  for (std::int64_t i = 0; i < grid.GetItemCount(); ++i) {
    Window::cListBox::cItemRects rects;
    if (grid.GetItemRect(i, rects) && rects.cell.right - scroll.x <= client.right &&
        rects.cell.bottom - scroll.y <= client.bottom)
      ++t.cellsInView;
  }
  if (std::getenv("MV_BENCH_VERBOSE")) {
    // The first two cells, the two on either side of the break between rows of 16, and the last of
    // the 224.
    for (std::int64_t i : {0, 1, 15, 16, 223}) {
      Window::cListBox::cItemRects rects;
      grid.GetItemRect(i, rects);
      std::printf("cell %lld: %d,%d-%d,%d client %ld x %ld\n", (long long)i, rects.cell.left, rects.cell.top,
                  rects.cell.right, rects.cell.bottom, client.right, client.bottom);
    }
  }
  for (int round = 0; round < 3; ++round) {
    double start = Now();
    for (int k = 0; k < kRepeats; ++k) {
      // The faces alternate so that no call asks for the one already shown. Wingdings is set
      // before the rounds, k = 0 picks Tahoma and k = 19 Wingdings again, so the next round also
      // starts with a change. An odd kRepeats would break this between rounds.
      grid.SetFontFace(k % 2 ? u"Wingdings" : u"Tahoma");
      UpdateWindow(grid.GetHandle());
    }
    t.choose = std::min(t.choose, (Now() - start) / kRepeats);
    // The face changes above drew cells too; their time must not count as part of the repaints.
    grid.spent = 0;
    start = Now();
    for (int k = 0; k < kRepeats; ++k) {
      InvalidateRect(grid.GetHandle(), nullptr, FALSE);
      UpdateWindow(grid.GetHandle());
    }
    const double repaint = (Now() - start) / kRepeats;
    // Both numbers come from the same round, so the cells' time is a true part of the repaint time
    // printed above it.
    if (repaint < t.repaint) {
      t.repaint = repaint;
      t.cells = grid.spent / kRepeats;
    }
  }
  // The list's own share: emptying it (its scroll bar goes), and the same window with no items.
  for (int round = 0; round < 3; ++round) {
    double spent = 0;
    for (int k = 0; k < kRepeats; ++k) {
      // Refilled and painted before the clock starts, since each removal needs a full list and
      // only the removal and its paint are wanted.
      grid.SetFontFace(u"Tahoma");
      UpdateWindow(grid.GetHandle());
      const double start = Now();
      grid.RemoveAllItems();
      UpdateWindow(grid.GetHandle());
      spent += Now() - start;
    }
    t.emptying = std::min(t.emptying, spent / kRepeats);
  }
  // Depends on the loop above having left the grid without items. What remains is the cost of
  // painting the bare window.
  for (int round = 0; round < 3; ++round) {
    const double start = Now();
    for (int k = 0; k < kRepeats; ++k) {
      InvalidateRect(grid.GetHandle(), nullptr, FALSE);
      UpdateWindow(grid.GetHandle());
    }
    t.empty = std::min(t.empty, (Now() - start) / kRepeats);
  }
  grid.Destroy();
  Pump();
  return t;
}

// lent starts true and a failed check in RunDropDown clears it for good, so one bad opening among
// the 60 shows in the report.
struct cDropTimes {
  double open = 1e30, close = 1e30, dialogPaint = 1e30, listPaint = 1e30;
  bool lent = true;
};

// The box in a panel, the set dialog at home in the library's place, as in the tool
// panel: hidden while a tool page's box is used, shown while the library tool is current.
cDropTimes RunDropDown(cPresetBasicDialogEx& dialog, const std::function<void()>& fill, bool homeShown) {
  cDropTimes t;
  cHost home, panel;
  // When the home window is hidden, updating it paints nothing, and closing then costs only the
  // panel's paint. It stands at x = 700, clear of the panel, which ends at 300.
  home.Create(0, u"", WS_POPUP | WS_CLIPCHILDREN | (homeShown ? WS_VISIBLE : 0), {700, 0, 1000, 500}, nullptr, 0,
              nullptr);
  panel.Create(0, u"", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, {0, 0, 300, 200}, nullptr, 0, nullptr);
  dialog.CreateIn(&home);
  MoveWindow(dialog.GetHandle(), 0, 0, 300, 500, TRUE);
  // The caller's function appends to this same dialog's items; the list is rebuilt afterwards so
  // that it shows them.
  fill();
  dialog.RebuildList();
  cMvPresetComboBox box;
  box.Create(0, u"Choose...", WS_CHILD | WS_VISIBLE | WS_TABSTOP | 3, {10, 10, 290, 40}, panel.GetHandle(), IDC_PRESET,
             nullptr);
  box.SetSetDialog(&dialog);
  // Preset 150 of 300, the same place as the selection in the system combo of RunDropDownPeers.
  box.chosen = kPresets / 2;
  UpdateWindow(home.GetHandle());
  UpdateWindow(panel.GetHandle());
  Pump();

  // The handle and the address of the first preview are remembered for comparison at the end: if
  // either differs, something was rebuilt. The picture itself is not read through this pointer.
  const HWND window = dialog.GetHandle();
  const Painter::cPicture* firstPreview = dialog.Core().Previews().front().get();
  for (int round = 0; round < 3; ++round) {
    double opening = 0, closing = 0;
    for (int k = 0; k < kRepeats; ++k) {
      double start = Now();
      box.ShowDropDown();
      UpdateWindow(box.frame.GetHandle());
      opening += Now() - start;
      // While open, the set dialog's window must be a child of the drop-down's frame, and after
      // closing a child of home again. Both checks run with the clock stopped.
      if (!box.IsDropDownOpen() || GetParent(window) != box.frame.GetHandle()) t.lent = false;
      start = Now();
      box.HideDropDown();
      // The dialog returns to home and the vanished drop-down may uncover the panel, so closing is
      // complete only when both have painted.
      UpdateWindow(home.GetHandle());
      UpdateWindow(panel.GetHandle());
      closing += Now() - start;
      if (box.IsDropDownOpen() || GetParent(window) != home.GetHandle()) t.lent = false;
      Pump();
    }
    t.open = std::min(t.open, opening / kRepeats);
    t.close = std::min(t.close, closing / kRepeats);
    // The parts: the whole set dialog painted at home, and its preset list alone.
    double start = Now();
    // RDW_UPDATENOW paints before the call returns, children included. With home hidden there is
    // nothing to paint, and the report prints this time and the list's only for the runs with home
    // shown.
    for (int k = 0; k < kRepeats; ++k)
      RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    t.dialogPaint = std::min(t.dialogPaint, (Now() - start) / kRepeats);
    const HWND list = dialog.GetPresetList().GetHandle();
    start = Now();
    for (int k = 0; k < kRepeats; ++k) {
      InvalidateRect(list, nullptr, FALSE);
      UpdateWindow(list);
    }
    t.listPaint = std::min(t.listPaint, (Now() - start) / kRepeats);
  }
  if (std::getenv("MV_BENCH_VERBOSE")) {
    // Each window of the set dialog painted alone.
    std::vector<HWND> windows{window};
    // Walks all descendants, not just direct children, so controls inside nested windows get a
    // line too. The dialog itself was put in first.
    EnumChildWindows(
        window, [](HWND w, LPARAM out) -> BOOL { reinterpret_cast<std::vector<HWND>*>(out)->push_back(w); return TRUE; },
        reinterpret_cast<LPARAM>(&windows));
    for (HWND w : windows) {
      double start = Now();
      for (int k = 0; k < kRepeats; ++k) {
        InvalidateRect(w, nullptr, TRUE);
        UpdateWindow(w);
      }
      wchar_t cls[64] = {};
      GetClassNameW(w, cls, 64);
      RECT r{};
      GetWindowRect(w, &r);
      std::printf("  %-24ls id %5d %4ld x %4ld  %6.2f ms\n", cls, GetDlgCtrlID(w), r.right - r.left, r.bottom - r.top,
                  (Now() - start) / kRepeats);
    }
  }
  // After all openings the window, the number of previews, the first preview and the list's length
  // must be as they were.
  if (dialog.GetHandle() != window || dialog.Core().Previews().size() != std::size_t(kPresets) ||
      dialog.Core().Previews().front().get() != firstPreview || dialog.GetPresetList().GetItemCount() != kPresets)
    t.lent = false;
  // The box goes first, as it was given a pointer to the dialog. The dialog goes before home,
  // because destroying a parent window destroys its children with it.
  box.Destroy();
  dialog.Destroy();
  panel.Destroy();
  home.Destroy();
  Pump();
  return t;
}

// The platform's share: an empty tool pop-up of the drop-down's size shown and hidden,
// and a system combo box of 300 strings dropped down and closed up, each with its paint.
struct cPeerTimes {
  double popupShow = 1e30, popupHide = 1e30, comboOpen = 1e30, comboClose = 1e30;
};

cPeerTimes RunDropDownPeers() {
  cPeerTimes t;
  cHost panel;
  panel.Create(0, u"", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, {0, 0, 300, 200}, nullptr, 0, nullptr);
  // Made hidden and without size; the timed SetWindowPos gives it both, so showing includes the
  // resize.
  HWND popup = CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP | WS_BORDER, 0, 0, 0, 0, panel.GetHandle(),
                               nullptr, GetModuleHandleW(nullptr), nullptr);
  // For a drop-down combo the height of 500 includes the dropped list, not just the closed box.
  HWND combo = CreateWindowExW(0, WC_COMBOBOXW, L"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, 10, 10, 280,
                               500, panel.GetHandle(), nullptr, GetModuleHandleW(nullptr), nullptr);
  // The temporary string lives until SendMessageW returns, which is enough because the combo keeps
  // its own copy.
  for (int i = 0; i < kPresets; ++i)
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>((L"Gradation " + std::to_wstring(i)).c_str()));
  SendMessageW(combo, CB_SETCURSEL, kPresets / 2, 0);
  Pump();
  for (int round = 0; round < 3; ++round) {
    double show = 0, hide = 0, open = 0, close = 0;
    for (int k = 0; k < kRepeats; ++k) {
      double start = Now();
      // Shown without taking the activation, so that no change of active window is timed.
      SetWindowPos(popup, HWND_TOPMOST, 0, 40, 300, 460, SWP_SHOWWINDOW | SWP_NOACTIVATE);
      UpdateWindow(popup);
      show += Now() - start;
      start = Now();
      ShowWindow(popup, SW_HIDE);
      UpdateWindow(panel.GetHandle());
      hide += Now() - start;
      start = Now();
      SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
      COMBOBOXINFO info{};
      // The call fails unless the size is set first.
      info.cbSize = sizeof(info);
      // The dropped list is a window of its own, so updating the combo would not paint it; its
      // handle has to be asked for.
      if (GetComboBoxInfo(combo, &info)) UpdateWindow(info.hwndList);
      open += Now() - start;
      start = Now();
      SendMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0);
      UpdateWindow(panel.GetHandle());
      close += Now() - start;
      Pump();
    }
    t.popupShow = std::min(t.popupShow, show / kRepeats);
    t.popupHide = std::min(t.popupHide, hide / kRepeats);
    t.comboOpen = std::min(t.comboOpen, open / kRepeats);
    t.comboClose = std::min(t.comboClose, close / kRepeats);
  }
  DestroyWindow(combo);
  DestroyWindow(popup);
  panel.Destroy();
  Pump();
  return t;
}

}  // namespace

int main() {
  // The tree view's window class must be registered before RunSystemTree can create one.
  INITCOMMONCONTROLSEX init = {sizeof(init), ICC_TREEVIEW_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&init);
  OleInitialize(nullptr);
  cLanguage language;
  language.LoadFallbackTable(kEnglishTexts, kEnglishTextCount);
  // The global points to a local of main, so it is cleared again before main returns. The same
  // holds for the current skin.
  g_language = &language;
  // The window classes come before the first Create, which needs them.
  Window::cWindow::RegisterClass();
  Window::cTreeWindow::RegisterClass();
  Window::cListBox::RegisterClass();
  Skin::cSkin skin;
  skin.SetColors(nullptr);
  Skin::SetCurrentSkin(&skin);
  cMvPresetComboBox::InstallCloseUpHook();

  cHost parent;
  // At 720 x 820 it holds the largest child, the grid of 680 x 800 (16 * 40 + 40 by 14 * 55 + 30).
  // A child reaching past its parent would be clipped and paint less.
  if (!parent.Create(0, u"", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, cRect(0, 0, 720, 820), nullptr, 0, nullptr)) {
    std::printf("no window\n");
    return 1;
  }
  std::vector<std::wstring> names = FaceNames();
  int real = 0;
  // Searching backwards from position 0 can match only at the start, so a made-up name gives 0 and
  // any other npos; the comparison adds 1 for each real face.
  for (const std::wstring& n : names) real += n.rfind(L"Made Up Face ", 0) != 0;

  cTreeTimes ours, system;
  for (int round = 0; round < 5; ++round)
    for (bool open : {false, true}) {
      // The two trees take turns within each round, so a slow spell of the machine is likelier to
      // touch both than just one.
      ours.Keep(RunOurTree(parent.GetHandle(), names, open));
      system.Keep(RunSystemTree(parent.GetHandle(), names, open));
    }
  // 16 columns of 14 rows (every one of the 224 cells in view), and a panel's size.
  const cGridTimes grid = RunGrid(parent.GetHandle(), 16 * 40 + 40, 14 * 55 + 30);
  const cGridTimes panelGrid = RunGrid(parent.GetHandle(), 300, 500);

  auto fillStyles = [](cStyleSetDialogEx& styles) {
    for (int i = 0; i < kPresets; ++i) {
      auto style = std::make_unique<Style::cStyle>();
      style->name = Numbered(u"Style ", i).c_str();
      auto glow = std::make_unique<Style::cStyle::cOuterGlow>();
      // Widths run from 1 to 6 and bevel sizes from 3 to 12, so style 7 has width 2 and size 10.
      // The pairs repeat after 30 styles, which gives the previews some variety.
      glow->width = 1 + i % 6;
      style->items.push_back(std::move(glow));
      auto bevel = std::make_unique<Style::cStyle::cBevelAndEmboss>();
      bevel->size = 3 + i % 10;
      style->items.push_back(std::move(bevel));
      styles.Items().push_back(std::move(style));
    }
  };
  auto fillGradations = [](cGradationSetDialogEx& gradations) {
    for (int i = 0; i < kPresets; ++i) {
      auto g = std::make_unique<Painter::cGradationFill>();
      // The gradations differ only in name and otherwise keep their default contents.
      g->Name = Numbered(u"Gradation ", i).c_str();
      gradations.Items().push_back(std::move(g));
    }
  };
  // One dialog for each run: RunDropDown destroys the window at its end, and the fills only
  // append, so a second fill could leave 600 items where 300 are expected.
  cStyleSetDialogEx styles, stylesInLibrary;
  const cDropTimes styleDrop = RunDropDown(styles, [&] { fillStyles(styles); }, false);
  const cDropTimes styleLibraryDrop = RunDropDown(stylesInLibrary, [&] { fillStyles(stylesInLibrary); }, true);
  cGradationSetDialogEx gradations, gradationsInLibrary;
  const cDropTimes gradationDrop = RunDropDown(gradations, [&] { fillGradations(gradations); }, false);
  const cDropTimes gradationLibraryDrop =
      RunDropDown(gradationsInLibrary, [&] { fillGradations(gradationsInLibrary); }, true);

  const cPeerTimes peers = RunDropDownPeers();

  std::printf("%d faces (%d of the display), tree 300 x 600, rows 28 px; fills best of 5 rounds, ms\n", kFaces, real);
  std::printf("%-44s %10s %12s %8s %8s\n", "operation", "ours", "system tree", "ratio", "aim");
  // The ratio is ours over the system's, so 2.00 means twice as slow. The aim is printed for the
  // reader and compared with nothing.
  auto row = [](const char* name, double a, double b, double aim) {
    std::printf("%-44s %10.2f %12.2f %8.2f %8.2f\n", name, a, b, a / b, aim);
  };
  row("fill + first paint, categories closed", ours.closed, system.closed, 150.0);
  row("fill + first paint, ANSI opened", ours.opened, system.opened, 150.0);
  for (const cGridTimes* g : {&grid, &panelGrid}) {
    std::printf("character grid, %d of 224 cells in view, mean of %d, best of 3 rounds, ms\n", g->cellsInView, kRepeats);
    std::printf("%-44s %10.2f %12s %8s %8.2f\n", "face chosen: fill + paint", g->choose, "-", "-", 16.0);
    std::printf("%-44s %10.2f %12s %8s %8.2f\n", "repaint", g->repaint, "-", "-", 16.0);
    std::printf("%-44s %10.2f\n", "of which the cells' characters", g->cells);
    std::printf("%-44s %10.2f\n", "emptying the list + paint", g->emptying);
    std::printf("%-44s %10.2f\n", "the same window empty, repaint", g->empty);
  }
  std::printf("preset drop-down, %d presets, library hidden unless said, mean of %d, best of 3 rounds, ms\n", kPresets, kRepeats);
  auto drop = [](const char* name, const cDropTimes& d, bool homeShown) {
    std::printf("%-44s %10.2f %12s %8s %8.2f\n", (std::string(name) + ": open + paint").c_str(), d.open, "-", "-", 16.0);
    std::printf("%-44s %10.2f %12s %8s %8.2f\n", (std::string(name) + ": close + paint").c_str(), d.close, "-", "-", 16.0);
    if (homeShown) {
      std::printf("%-44s %10.2f\n", (std::string(name) + ": set dialog repaint at home").c_str(), d.dialogPaint);
      std::printf("%-44s %10.2f\n", (std::string(name) + ": preset list repaint").c_str(), d.listPaint);
    }
    // A "NO" shows only in this line; the exit code stays 0.
    std::printf("%-44s %s\n", (std::string(name) + ": dialog lent, not rebuilt").c_str(), d.lent ? "yes" : "NO");
  };
  drop("styles", styleDrop, false);
  drop("gradations", gradationDrop, false);
  drop("styles, library shown", styleLibraryDrop, true);
  drop("gradations, library shown", gradationLibraryDrop, true);
  std::printf("%-44s %10.2f\n", "peer: empty tool pop-up shown + paint", peers.popupShow);
  std::printf("%-44s %10.2f\n", "peer: empty tool pop-up hidden + paint", peers.popupHide);
  std::printf("%-44s %10.2f\n", "peer: system combo, 300 strings, drop down", peers.comboOpen);
  std::printf("%-44s %10.2f\n", "peer: system combo, 300 strings, close up", peers.comboClose);

  // The last window goes before the skin and the language are withdrawn, and OleUninitialize
  // balances the call at the start.
  parent.Destroy();
  Skin::SetCurrentSkin(nullptr);
  g_language = nullptr;
  OleUninitialize();
  return 0;
}
