// The main frame's bars in the real program, as a user handles them: the splitters
// dragged and clicked with the real mouse, and what the screen shows after.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/screen_program_win.h"
#include "app/test_program_win.h"
#include "foundation/scratch_folder.h"
#include "resources/resource_ids.h"

namespace {

using namespace ScreenProgram;

// The control bar holding the screen point (its nearest ancestor of the bars' class);
// null when the point is on no bar.
HWND BarAt(POINT p) {
  for (HWND w = WindowFromPoint(p); w; w = GetParent(w)) {
    wchar_t name[64] = {};
    GetClassNameW(w, name, 64);
    if (_wcsicmp(name, L"ControlBar") == 0) return w;
  }
  return nullptr;
}

int WidthOf(HWND window) {
  if (!IsWindowVisible(window)) return 0;
  const RECT r = ScreenRectOf(window);
  return r.right - r.left;
}

// Waits up to `ms` until the width passes the test; the width last seen.
template <class Test>
int WaitForWidth(HWND window, Test test, int ms = 5000) {
  int width = WidthOf(window);
  for (int waited = 0; waited < ms && !test(width); waited += 100) {
    Sleep(100);
    width = WidthOf(window);
  }
  return width;
}

// The program on a picture for editing, in front, with its bars where a user sees them.
struct cRunning {
  cScratchFolder folder;
  PROCESS_INFORMATION process{};
  std::optional<cProgramEnd> end;
  cWhere where;
  HWND main = nullptr;
};

void StartOnPicture(cRunning& run, const std::string& steps = "") {
  ASSERT_TRUE(TestProgram::CopyProgram(run.folder));
  const std::u16string photo = TestProgram::SavePhoto(run.folder, "photo.png", 400, 300);
  ASSERT_FALSE(photo.empty());
  ASSERT_TRUE(TestProgram::Start(run.folder, "idle\npump\n" + steps + "where\n", photo, run.process));
  run.end.emplace(run.process);
  run.where = WaitForWhere(run.process, run.folder);
  ASSERT_TRUE(run.where.complete);
  run.main = MainWindowInFront(run.process.dwProcessId);
  ASSERT_TRUE(run.main);
}

// The process's first shown top-level window that passes the test; null when none shows
// within `ms`.
HWND ShownTopWindow(DWORD processId, const std::function<bool(HWND)>& test, int ms) {
  struct cFindShown {
    DWORD process;
    const std::function<bool(HWND)>& test;
    HWND found = nullptr;
  };
  for (int waited = 0; waited <= ms; waited += 50) {
    cFindShown find{processId, test};
    EnumWindows(
        [](HWND window, LPARAM data) {
          auto* f = reinterpret_cast<cFindShown*>(data);
          DWORD owner = 0;
          GetWindowThreadProcessId(window, &owner);
          if (owner != f->process || !IsWindowVisible(window) || !f->test(window)) return TRUE;
          f->found = window;
          return FALSE;
        },
        LPARAM(&find));
    if (find.found) return find.found;
    Sleep(50);
  }
  return nullptr;
}

// A channel of 0x00RRGGBB.
int Channel(std::uint32_t rgb, int shift) { return int((rgb >> shift) & 0xFF); }

// `top` at alpha 153 of 255 over `under`, each channel rounded.
std::uint32_t Over(std::uint32_t top, std::uint32_t under) {
  std::uint32_t mixed = 0;
  for (int shift : {0, 8, 16})
    mixed |= std::uint32_t((Channel(top, shift) * 153 + Channel(under, shift) * 102 + 127) / 255) << shift;
  return mixed;
}

// How many colours the screen rectangle of the shot shows (up to 100).
int ColoursIn(const cShot& shot, const RECT& r) {
  std::vector<std::uint32_t> seen;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right && seen.size() < 100; ++x)
      if (std::find(seen.begin(), seen.end(), shot.At(x, y)) == seen.end()) seen.push_back(shot.At(x, y));
  return int(seen.size());
}

}  // namespace

// The splitter right of Tool Options: its middle is also the collapse handle. Taken
// there and dragged, it widens the panel by the drag; a click there still collapses the
// row, and a second click brings it back as it was.
TEST(FrameSplitterRoad, ADragFromTheMiddleOfTheSplitterWidensToolOptions) {
  cRunning run;
  ASSERT_NO_FATAL_FAILURE(StartOnPicture(run));
  const RECT* shown = run.where.Bar(ID_VIEW_TOOL_ATTR);
  ASSERT_TRUE(shown) << "Tool Options is not shown";
  const RECT options = *shown;
  const POINT inside{(options.left + options.right) / 2, (options.top + options.bottom) / 2};
  HWND bar = BarAt(inside);
  ASSERT_TRUE(bar);
  const int before = WidthOf(bar);
  // The splitter: the first point right of the panel on the frame's own ground.
  POINT grip{options.right, inside.y};
  while (grip.x < options.right + 12 && WindowFromPoint(grip) != run.main) ++grip.x;
  ASSERT_EQ(WindowFromPoint(grip), run.main) << "no splitter right of Tool Options";
  ++grip.x;

  constexpr int kWiden = 80;
  Drag(grip, POINT{grip.x + kWiden, grip.y});
  const int widened = WaitForWidth(bar, [&](int w) { return w >= before + kWiden - 4; });
  EXPECT_GE(widened, before + kWiden - 4) << "the panel was " << before << " wide";
  EXPECT_LE(widened, before + kWiden + 4) << "the panel was " << before << " wide";
  // What the screen shows there is the panel, not the view's dark ground behind it.
  const RECT newStrip{options.right + kWiden / 2, options.top + 40, options.right + kWiden - 8, options.bottom - 40};
  const int area = (newStrip.right - newStrip.left) * (newStrip.bottom - newStrip.top);
  int dark = area;
  for (int waited = 0; waited < 5000 && dark >= area / 4; waited += 100) {
    Sleep(100);
    dark = Grab(newStrip).CountDark(newStrip, 80);
  }
  EXPECT_LT(dark, area / 4) << "the widened part of the panel shows the view's ground";

  // A click on the handle without moving collapses the row; another opens it again.
  const POINT moved{grip.x + widened - before, grip.y};
  Click(moved.x, moved.y, 400);
  EXPECT_LE(WaitForWidth(bar, [](int w) { return w <= 8; }), 8) << "a click on the handle did not collapse the row";
  POINT collapsed{moved.x, moved.y};
  // The collapsed row's splitter sits where the panel began.
  collapsed.x = options.left;
  while (collapsed.x < moved.x && WindowFromPoint(collapsed) != run.main) ++collapsed.x;
  Click(collapsed.x + 1, collapsed.y, 400);
  EXPECT_EQ(WaitForWidth(bar, [&](int w) { return w == widened; }), widened)
      << "a second click did not bring the row back at its width";
}

// The Hierarchy panel at the width the program first gives it: its seven buttons in one
// row, each drawn.
TEST(HierarchyPanelRoad, TheButtonsStandInOneRowAtTheDefaultWidth) {
  cRunning run;
  ASSERT_NO_FATAL_FAILURE(StartOnPicture(run));
  const RECT* panel = run.where.Bar(ID_VIEW_HIERARCHY);
  ASSERT_TRUE(panel) << "Hierarchy is not shown";
  std::vector<RECT> buttons;
  for (int command : {ID_OBJECT_IMAGE_NEW, ID_GROUP_NEW, ID_ZORDER_FRONT, ID_ZORDER_BACK, ID_OBJECT_DELETE,
                      ID_LAYER_MASK_ADD, ID_OBJECT_DUPLICATE})
    for (const cButton& b : run.where.buttons)
      if (b.command == command && b.rect.left >= panel->left && b.rect.right <= panel->right &&
          b.rect.top >= panel->top && b.rect.bottom <= panel->bottom)
        buttons.push_back(b.rect);
  ASSERT_EQ(buttons.size(), 7u) << "not every button of the panel is shown";
  const cShot shot = Grab(*panel);
  for (const RECT& b : buttons) {
    EXPECT_EQ(b.top, buttons.front().top) << "a button wrapped to another row (left " << b.left << ")";
    EXPECT_LE(b.right, panel->right) << "a button is cut at the panel's edge";
    EXPECT_GE(ColoursIn(shot, b), 4) << "the button at " << b.left << "," << b.top << " shows no picture";
  }
}

// A layer dragged in the Hierarchy panel: its drag image lies over the rows 60 % opaque,
// so the rows under it still show. Over the list's empty ground each of its pixels is
// the image's colour at 153 of 255 over that ground.
TEST(HierarchyPanelRoad, TheLayerDragImageLetsTheRowsUnderItShow) {
  cRunning run;
  // A second layer to drag, and the Color panel out of the way to give the list room.
  ASSERT_NO_FATAL_FAILURE(StartOnPicture(run, "post 1143\npump\npost 33299\npump\nidle\n"));
  const RECT* panel = run.where.Bar(ID_VIEW_HIERARCHY);
  ASSERT_TRUE(panel);
  HWND tree = VisibleChildOfClass(run.main, L"MvTreeView");
  ASSERT_TRUE(tree);
  const RECT list = ClientScreenRectOf(tree);
  // The rows: the document's, the new layer's, the background's; the rest is ground.
  // The new layer's row starts below the document row's text.
  const cShot before = Grab(list);
  const std::uint32_t ground = before.At(list.right - 6, list.bottom - 4);
  int lastInk = list.top;
  for (int y = list.top; y < list.bottom; ++y)
    for (int x = list.left + 2; x < list.right - 2; ++x)
      if (before.At(x, y) != ground) lastInk = y;
  ASSERT_LT(lastInk + 50, list.bottom) << "the list has no empty ground under its rows";
  const POINT press{list.left + (list.right - list.left) * 2 / 3, list.top + 32};
  const POINT over{press.x, (lastInk + list.bottom) / 2};

  MoveTo(press.x, press.y);
  Sleep(100);
  Button(true);
  for (int i = 1; i <= 12; ++i) {
    Sleep(30);
    MoveTo(press.x, press.y + (over.y - press.y) * i / 12);
  }
  HWND image = ShownTopWindow(
      run.process.dwProcessId, [](HWND w) { return TextOf(w) == L"DragImage"; }, 3000);
  Sleep(400);
  const RECT placed = image ? ScreenRectOf(image) : RECT{};
  const cShot shown = Grab(placed);
  // Cancelled by the right button: nothing moves.
  Button(true, true);
  Button(false, true);
  Button(false);
  ASSERT_TRUE(image) << "no drag image showed";
  ASSERT_GT(placed.bottom - placed.top, 20);
  // The image's colours by its target (the Part's four), each over the ground.
  const std::uint32_t fills[] = {0x333333u, 0xFFCDA1u, 0xAAE6FFu, 0xD2FF72u};
  const int y = (placed.top + placed.bottom) / 2;
  int mixed = 0, opaque = 0, looked = 0;
  for (int x = placed.left + 48; x < placed.right - 8; ++x) {
    if (y <= lastInk + 2) break;
    ++looked;
    for (std::uint32_t fill : fills) {
      mixed += ScreenCheck::Near(shown.At(x, y), Over(fill, ground), 3);
      opaque += ScreenCheck::Near(shown.At(x, y), fill, 3);
    }
  }
  ASSERT_GT(looked, 20);
  EXPECT_GE(mixed, looked * 9 / 10) << opaque << " of " << looked << " pixels over the ground show the image opaque";
}

namespace {

// The widest name of the installed faces the typeface list offers (TrueType and OpenType
// ones, not the "@" vertical forms), measured in the system's message font.
int WidestFaceName() {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return 0;
  HDC dc = GetDC(nullptr);
  HFONT font = CreateFontIndirectW(&metrics.lfMessageFont);
  HGDIOBJ old = SelectObject(dc, font);
  struct cWidest {
    HDC dc;
    int width = 0;
  } widest{dc};
  LOGFONTW all{};
  all.lfCharSet = DEFAULT_CHARSET;
  EnumFontFamiliesExW(
      dc, &all,
      [](const LOGFONTW* face, const TEXTMETRICW*, DWORD type, LPARAM data) -> int {
        auto* w = reinterpret_cast<cWidest*>(data);
        if (!(type & TRUETYPE_FONTTYPE) || face->lfFaceName[0] == L'@') return 1;
        SIZE extent{};
        GetTextExtentPoint32W(w->dc, face->lfFaceName, int(wcslen(face->lfFaceName)), &extent);
        w->width = std::max(w->width, int(extent.cx));
        return 1;
      },
      LPARAM(&widest), 0);
  SelectObject(dc, old);
  DeleteObject(font);
  ReleaseDC(nullptr, dc);
  return widest.width;
}

}  // namespace

// The text tool's typeface list, dropped down by a click: every face's name fits the
// list's first third, its names' column, and no name's ink reaches into the few columns
// before the samples start.
TEST(TypefaceListRoad, EveryFaceNameFitsItsColumnClearOfItsSample) {
  cRunning run;
  ASSERT_NO_FATAL_FAILURE(StartOnPicture(run));
  const cButton* text = run.where.Button(ID_TOOL_TEXT);
  ASSERT_TRUE(text) << "no Text button";
  Click((text->rect.left + text->rect.right) / 2, (text->rect.top + text->rect.bottom) / 2, 600);
  HWND box = nullptr;
  for (int waited = 0; waited < 5000 && !box; waited += 100) {
    box = VisibleChildWithId(run.main, IDC_FONT);
    if (!box) Sleep(100);
  }
  ASSERT_TRUE(box) << "the font page did not show";
  Sleep(500);
  const RECT face = ScreenRectOf(box);
  Click(face.right - 6, (face.top + face.bottom) / 2, 600);
  // The list: a window of its own, wider than the box.
  HWND list = ShownTopWindow(
      run.process.dwProcessId,
      [&](HWND w) { return w != run.main && ScreenRectOf(w).right - ScreenRectOf(w).left > 300; }, 5000);
  ASSERT_TRUE(list) << "the typeface list did not drop down";
  Sleep(800);
  const RECT inside = ClientScreenRectOf(list);
  const int third = (inside.right - inside.left) / 3;
  const int widest = WidestFaceName();
  ASSERT_GT(widest, 0);
  EXPECT_GE(third - 2, widest) << "the list is " << inside.right - inside.left << " wide";
  // Dark ink (the names are dark on the list's light rows) in the four columns before
  // the samples' third.
  const RECT band{inside.left + third - 4, inside.top, inside.left + third, inside.bottom};
  const cShot shot = Grab(band);
  EXPECT_EQ(shot.CountDark(band, 100), 0) << "a name runs into its sample's column";
  Key(VK_ESCAPE);
}

namespace {

// Waits up to `ms` until the screen shows the colour in nine tenths of the rectangle.
bool ShowsColour(const RECT& r, std::uint32_t colour, int ms) {
  const int area = (r.right - r.left) * (r.bottom - r.top);
  for (int waited = 0;; waited += 100) {
    if (area > 0 && (area - Grab(r).CountNot(r, colour)) * 10 >= area * 9) return true;
    if (waited >= ms) return false;
    Sleep(100);
  }
}

}  // namespace

// The Hierarchy panel torn off by its caption and dropped over the picture floats in a
// frame of its own that stays above the main window: right after the drop, and after a
// click on the canvas, the screen shows the panel's list, not the picture under it.
TEST(FloatingPanelRoad, AFloatedPanelStaysInFrontOfTheMainWindow) {
  cRunning run;
  ASSERT_NO_FATAL_FAILURE(StartOnPicture(run));
  const RECT* panel = run.where.Bar(ID_VIEW_HIERARCHY);
  ASSERT_TRUE(panel) << "Hierarchy is not shown";
  const RECT view = run.where.view;
  ASSERT_GT(view.right - view.left, 400);
  HWND tree = VisibleChildOfClass(run.main, L"MvTreeView");
  ASSERT_TRUE(tree);
  // The list's empty ground below its rows, as the docked panel shows it.
  auto groundStrip = [tree] {
    const RECT list = ClientScreenRectOf(tree);
    return RECT{list.left + 4, list.bottom - 14, list.right - 4, list.bottom - 4};
  };
  const RECT docked = groundStrip();
  const std::uint32_t ground = Grab(docked).At(docked.right - 2, docked.bottom - 2);
  ASSERT_TRUE(ShowsColour(docked, ground, 1000)) << "the docked list shows no plain ground";

  // The caption's drag area, between its expand and close buttons; dropped on the right
  // part of the picture, clear of the dock bands.
  const POINT grip{(panel->left + panel->right) / 2, panel->top + 8};
  const POINT drop{view.right - 220, view.top + 80};
  MoveTo(grip.x, grip.y);
  Sleep(100);
  Button(true);
  for (int i = 1; i <= 16; ++i) {
    Sleep(40);
    MoveTo(grip.x + (drop.x - grip.x) * i / 16, grip.y + (drop.y - grip.y) * i / 16);
  }
  Sleep(200);
  Button(false);
  HWND floating = nullptr;
  for (int waited = 0; waited < 5000 && !floating; waited += 100) {
    HWND root = GetAncestor(tree, GA_ROOT);
    if (root && root != run.main && IsWindowVisible(root)) floating = root;
    else Sleep(100);
  }
  ASSERT_TRUE(floating) << "the panel did not float";
  EXPECT_EQ(GetWindow(floating, GW_OWNER), run.main) << "the floating frame is not owned by the main window";
  EXPECT_TRUE(ShowsColour(groundStrip(), ground, 5000)) << "the panel is behind the main window after the drop";

  // A click on the canvas, away from the panel.
  const POINT canvas{view.left + 60, view.bottom - 60};
  const RECT frame = ScreenRectOf(floating);
  ASSERT_FALSE(canvas.x >= frame.left && canvas.x < frame.right && canvas.y >= frame.top && canvas.y < frame.bottom);
  Click(canvas.x, canvas.y, 1000);
  const bool shown = ShowsColour(groundStrip(), ground, 3000);
  if (!shown) SaveShot(Grab(RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}), L"floating_panel.bmp");
  EXPECT_TRUE(shown) << "the panel went behind the main window at a click on the canvas (floating_panel.bmp)";
}
