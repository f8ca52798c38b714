// The editor as a new user meets it on the screen: the tool bars' tips, pressed and greyed
// buttons, the action list's rows and the colour dialog's swatches, each driven by real
// mouse and key input through the system's queue and checked on the screen's pixels.
#include <gtest/gtest.h>

#include <windows.h>

#include <sstream>
#include <string>

#include "app/screen_program_win.h"
#include "app/test_program_win.h"
#include "foundation/scratch_folder.h"
#include "resources/resource_ids.h"

namespace {

using namespace ScreenProgram;

// One program run: the photo opened for editing, the script's steps, then "where"; the
// program is left running for the test's own input.
struct cRun {
  cScratchFolder folder;
  PROCESS_INFORMATION process{};
  cWhere where;
  HWND main = nullptr;
  bool running = false;

  bool Start(const std::string& steps) {
    if (!TestProgram::CopyProgram(folder)) return false;
    const std::u16string photo = TestProgram::SavePhoto(folder, "photo.png", 400, 300);
    if (photo.empty()) return false;
    return StartAgain(steps, photo);
  }
  bool StartAgain(const std::string& steps, const std::u16string& file) {
    if (!TestProgram::Start(folder, "idle\n" + steps + "\npump\nwhere\n", file, process)) return false;
    running = true;
    where = WaitForWhere(process, folder);
    main = TopWindow(process.dwProcessId, L"MorlavenPro");
    if (main) SetForegroundWindow(main);
    Sleep(300);
    return where.complete && main;
  }
  // Closes the program as a user would, so it saves its settings.
  bool Close() {
    if (!running) return true;
    PostMessageW(main, WM_CLOSE, 0, 0);
    running = false;
    return TestProgram::WaitForEnd(process, 60000);
  }
  ~cRun() {
    if (running) TestProgram::WaitForEnd(process, 0);
  }
  POINT ViewPoint(int fx, int fy) const {
    return POINT{where.view.left + (where.view.right - where.view.left) * fx / 100,
                 where.view.top + (where.view.bottom - where.view.top) * fy / 100};
  }
};

POINT Middle(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// Parks the pointer where no button is, so no button is drawn hot.
void Park(const cRun& run) {
  const POINT p = run.ViewPoint(50, 95);
  MoveTo(p.x, p.y);
  Sleep(200);
}

std::wstring TipOver(const cRun& run, const cButton& button) {
  Park(run);
  Sleep(300);
  const POINT p = Middle(button.rect);
  MoveTo(p.x - 1, p.y);
  Sleep(50);
  MoveTo(p.x, p.y);
  return WaitForToolTip(run.process.dwProcessId);
}

// The script's strokes: n horizontal drags across the active view at client points.
std::string Strokes(int n) {
  std::ostringstream script;
  for (int i = 0; i < n; ++i) {
    const int y = 60 + 12 * (i % 30);
    script << "press 120 " << y << "\nmove 200 " << y << "\nmove 300 " << y << "\nrelease 300 " << y << "\npump\n";
  }
  return script.str();
}

TEST(EditorFacesProgram, ToolBarButtonsShowTipsTheCurrentToolAndUndoState) {
  cRun run;
  SetCursorPos(1200, 780);
  std::ostringstream script;
  // The keys reach the focused view as a user's would; each state is shot from the screen.
  script << "answer 7\npump\nscreen s0.bmp\n"
         << "key " << int('B') << "\npump\nscreen s1.bmp\n"
         << "key " << int('E') << "\npump\nscreen s2.bmp\n"
         << "key " << int('B') << "\npump\n"
         << Strokes(1) << "screen s3.bmp\n"
         << "ctrlkey " << int('Z') << "\npump\nscreen s4.bmp\n";
  ASSERT_TRUE(run.Start(script.str())) << "the program did not come up";
  const cButton* brush = run.where.Button(ID_TOOL_BRUSH);
  const cButton* eraser = run.where.Button(ID_TOOL_ERASER);
  const cButton* undo = run.where.Button(ID_EDIT_UNDO);
  const cButton* redo = run.where.Button(ID_EDIT_REDO);
  const cButton* open = run.where.Button(ID_FILE_OPEN);
  ASSERT_TRUE(brush && eraser && undo && redo && open);
  cShot s[5];
  for (int i = 0; i < 5; ++i) {
    s[i] = LoadShot(run.folder.File("s" + std::to_string(i) + ".bmp"));
    ASSERT_FALSE(s[i].pixels.empty()) << i;
  }
  auto same = [&](int a, int b, const cButton* button) {
    return Part(s[a], button->rect).pixels == Part(s[b], button->rect).pixels;
  };
  // The current tool's button is drawn pressed; the one before it comes back up.
  EXPECT_FALSE(same(0, 1, brush)) << "B leaves the brush button looking as before";
  EXPECT_FALSE(same(1, 2, eraser)) << "E leaves the eraser button looking as before";
  EXPECT_TRUE(same(0, 2, brush)) << "the brush button stays pressed after E";
  // Undo and Redo follow the history: greyed with none, Undo live after a stroke, Redo
  // live once it is undone.
  EXPECT_TRUE(same(0, 2, undo));
  EXPECT_FALSE(same(2, 3, undo)) << "Undo looks the same after a stroke";
  EXPECT_TRUE(same(2, 3, redo));
  EXPECT_TRUE(same(0, 4, undo)) << "Undo still looks usable with nothing to undo";
  EXPECT_FALSE(same(0, 4, redo)) << "Redo looks the same with a step to redo";

  // Each button's tip, shown under the real pointer: the text after the last '|' of its
  // command's string, with its shortcut where the bar has the shortcut table.
  struct cTip {
    const cButton* button;
    const wchar_t* text;
  } tips[] = {{brush, L"Brush"}, {eraser, L"Eraser"}, {open, L"Open (Ctrl+O)"}, {undo, L"Undo (Ctrl+Z)"}};
  for (const cTip& tip : tips) EXPECT_EQ(TipOver(run, *tip.button), tip.text) << tip.button->command;
  EXPECT_TRUE(run.Close());
}

// Tools switched by clicks on the edit tool bar, the select tool and the brush by turns:
// each switch rebuilds the main tool bar, the select tool's groups coming and going. The
// bar's buttons still show their tips under the pointer after a switch that took
// buttons away, and after one that added them.
TEST(EditorFacesProgram, MainToolBarTipsOutlastToolSwitchesThatRebuildIt) {
  for (const int switches : {5, 6}) {
    cRun run;
    SetCursorPos(1200, 780);
    ASSERT_TRUE(run.Start("answer 7\npump\nswitchtrace " + std::to_string(switches) + "\npump")) << switches;
    const cButton* open = run.where.Button(ID_FILE_OPEN);
    const cButton* undo = run.where.Button(ID_EDIT_UNDO);
    ASSERT_TRUE(open && undo) << switches;
    // An odd count ends on the brush, whose bar lacks the select tool's groups.
    EXPECT_EQ(run.where.Button(ID_OBJECT_FLIP_HORZ) != nullptr, switches % 2 == 0) << switches;
    EXPECT_EQ(TipOver(run, *open), L"Open (Ctrl+O)") << switches;
    EXPECT_EQ(TipOver(run, *undo), L"Undo (Ctrl+Z)") << switches;
    EXPECT_TRUE(run.Close());
  }
}

// The action list as a user meets it: shown from View > Bars, a row per stroke, the
// newest in view after each edit, rows drawn with their text, the wheel scrolling it.
TEST(EditorFacesProgram, ActionListShowsItsNewestRowsAndScrollsWithTheWheel) {
  cRun run;
  SetCursorPos(1200, 780);
  std::ostringstream script;
  script << "answer 7\npost " << ID_VIEW_ACTION << "\npump\npost " << ID_TOOL_BRUSH << "\npump\n"
         << Strokes(12) << "screen a0.bmp\n";
  ASSERT_TRUE(run.Start(script.str())) << "the program did not come up";
  HWND bar = Descendant(run.main, ID_VIEW_ACTION);
  HWND list = bar ? Descendant(bar, IDC_LIST) : nullptr;
  ASSERT_TRUE(list && IsWindowVisible(list));
  const RECT area = ClientScreenRectOf(list);
  const int rowHeight = 17, rows = (area.bottom - area.top) / rowHeight;
  // Several rows, not a one-line strip.
  EXPECT_GE(rows, 3) << "the list is " << area.bottom - area.top << " pixels high";
  // Thirteen rows ("Open" and twelve strokes) do not fit: the newest rows fill the list to
  // its bottom, each with its text.
  const cShot a0 = LoadShot(run.folder.File("a0.bmp"));
  ASSERT_FALSE(a0.pixels.empty());
  for (int row = 0; row < rows; ++row) {
    const RECT band{area.left, area.bottom - (row + 1) * rowHeight, area.right - 20, area.bottom - row * rowHeight};
    EXPECT_GT(a0.CountDark(band), 10) << "row " << row << " from the bottom is blank";
  }
  // The wheel over the list scrolls it back and forth: up to "Open" at the top (the
  // strokes' rows all read "Brush", so a scroll among them alone shows the same rows).
  Park(run);
  const cShot newest = Grab(area);
  EXPECT_EQ(newest.pixels, Part(a0, area).pixels);
  Wheel(Middle(area).x, Middle(area).y, 20 * WHEEL_DELTA);
  Park(run);
  const cShot older = Grab(area);
  EXPECT_NE(older.pixels, newest.pixels) << "the wheel does not scroll the list";
  Wheel(Middle(area).x, Middle(area).y, -20 * WHEEL_DELTA);
  Park(run);
  EXPECT_EQ(Grab(area).pixels, newest.pixels) << "the wheel does not bring the newest rows back";
  EXPECT_TRUE(run.Close());
}

// The layer Style page's "Add..." button as a user works it: clicked, it opens the menu of
// styles, and no tip comes over that menu while the pointer rests on the button; after the
// menu the page's buttons show their tips again.
TEST(EditorFacesProgram, StylePageAddMenuShowsNoTipOverIt) {
  cRun run;
  SetCursorPos(1200, 780);
  std::ostringstream script;
  script << "answer 7\npost " << ID_OBJECT_IMAGE_NEW << "\npump\npost " << ID_TOOL_STYLE_LIST << "\npump\npump";
  ASSERT_TRUE(run.Start(script.str())) << "the program did not come up";
  HWND add = VisibleChildWithId(run.main, IDC_ADD___);
  HWND remove = VisibleChildWithId(run.main, IDC_DELETE);
  ASSERT_TRUE(add && remove) << "no Style page with its buttons";
  ASSERT_TRUE(IsWindowEnabled(add)) << "the Style page is greyed for a new image layer";
  const RECT addRect = ScreenRectOf(add);
  const POINT at = Middle(addRect);
  Park(run);
  MoveTo(at.x - 1, at.y);
  Sleep(50);
  // Clicked before its tip's delay is up, as a user reaching for it does.
  Click(at.x, at.y, 0);
  HWND menu = nullptr;
  for (int i = 0; i < 30 && !menu; ++i, Sleep(100)) menu = TopWindow(run.process.dwProcessId, L"#32768");
  ASSERT_NE(menu, nullptr) << "the click on Add... opened no menu";
  // The pointer rests on the button while the menu is open, as a user's would.
  std::wstring tipOverMenu;
  for (int waited = 0; waited < 3000 && tipOverMenu.empty(); waited += 100) {
    if (HWND tip = TopWindow(run.process.dwProcessId, L"tooltips_class32")) tipOverMenu = TextOf(tip);
    Sleep(100);
  }
  EXPECT_TRUE(IsWindowVisible(menu)) << "the menu closed by itself";
  EXPECT_EQ(tipOverMenu, L"") << "a tip shows while the Add... menu is open";
  if (!tipOverMenu.empty()) SaveShot(Grab(ScreenRectOf(GetDesktopWindow())), L"style_add_tip_over_menu.bmp");
  Key(VK_ESCAPE, false, 500);
  EXPECT_EQ(TopWindow(run.process.dwProcessId, L"#32768"), nullptr) << "Escape left the menu open";
  Park(run);
  Sleep(300);
  const POINT below = Middle(ScreenRectOf(remove));
  MoveTo(below.x - 1, below.y);
  Sleep(50);
  MoveTo(below.x, below.y);
  EXPECT_EQ(WaitForToolTip(run.process.dwProcessId), L"Delete") << "the page's tips stay off after the menu";
  Park(run);
  Sleep(300);
  MoveTo(at.x - 1, at.y);
  Sleep(50);
  MoveTo(at.x, at.y);
  EXPECT_EQ(WaitForToolTip(run.process.dwProcessId), L"Add...");
  EXPECT_TRUE(run.Close());
}

}  // namespace
