// Tools > Options driven with real clicks and keys. In the program started in Korean the
// language box is set to ENGLISH and applied: the lists whose items come from the
// language's texts (the Program page's start screen, the Slide Show page's transition, the
// Skin page's presets) then show English, on the page on show and on pages shown later, on
// the screen and in the box's own text; the Window menu lists the hidden home window as
// "Home" at once. And the View page shows a grid size of 1024 whole.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <string>

#include "app/screen_program_win.h"
#include "app/test_program_win.h"
#include "foundation/scratch_folder.h"
#include "foundation/utf.h"
#include "resources/resource_ids.h"

namespace {

using namespace ScreenProgram;

constexpr int kLanguageList = 1516, kInitialScreenList = 4000, kTransitionList = 1913;
constexpr int kPageList = 1690;  // IDC_MENU
constexpr int kProgramPage = 0, kSkinPage = 1, kViewPage = 4, kSlideShowPage = 7;

struct cDialogFind {
  DWORD process;
  HWND found = nullptr;
};

// The visible option dialog of the process: the top-level window holding the page list.
HWND OptionDialog(DWORD processId, int waitMs = 5000) {
  for (int waited = 0; waited <= waitMs; waited += 100) {
    cDialogFind find{processId};
    EnumWindows(
        [](HWND window, LPARAM data) {
          auto* f = reinterpret_cast<cDialogFind*>(data);
          DWORD owner = 0;
          GetWindowThreadProcessId(window, &owner);
          if (owner != f->process || !IsWindowVisible(window) || !Descendant(window, kPageList)) return TRUE;
          f->found = window;
          return FALSE;
        },
        LPARAM(&find));
    if (find.found) return find.found;
    Sleep(100);
  }
  return nullptr;
}

int Luma(std::uint32_t c) { return int((c >> 16) & 0xFF) * 3 + int((c >> 8) & 0xFF) * 6 + int(c & 0xFF); }

// The width of the ink in the box's text part (its left three quarters, clear of the
// arrow): the columns holding a pixel far darker than the box's face.
int InkWidth(const cShot& shot) {
  const RECT r = shot.rect;
  const int right = r.left + (r.right - r.left) * 3 / 4;
  const int face = Luma(shot.At(r.left + 3, r.top + 3));
  int first = -1, last = -1;
  for (int x = r.left + 3; x < right; ++x)
    for (int y = r.top + 3; y < r.bottom - 3; ++y)
      if (face - Luma(shot.At(x, y)) > 1000) {
        if (first < 0) first = x;
        last = x;
        break;
      }
  return first < 0 ? 0 : last - first + 1;
}

// Shows the page of the list's row (rows one item height apart from the list's top).
void ShowPage(HWND dialog, int row) {
  HWND list = Descendant(dialog, kPageList);
  const RECT r = ScreenRectOf(list);
  Click(r.left + 30, r.top + 8 + 17 * row, 800);
}

// Opens the drop-down of the box and clicks its row (rows of the page list's pitch, right
// below the box).
void Choose(HWND box, int row) {
  const RECT r = ScreenRectOf(box);
  Click(r.right - 8, (r.top + r.bottom) / 2, 600);
  Click((r.left + r.right) / 2, r.bottom + 10 + 17 * row, 600);
}

void Keep(const cShot& shot, const wchar_t* name) {
  const std::wstring shots = ScreenCheck::ShotFolder();
  CreateDirectoryW(shots.substr(0, shots.find_last_of(L'\\')).c_str(), nullptr);
  CreateDirectoryW(shots.c_str(), nullptr);
  SaveShot(shot, (shots + L"\\" + name + L".bmp").c_str());
}

}  // namespace

TEST(OptionLanguageRoad, ListsOfTheLanguagesTextsFollowALanguageAppliedInTheDialog) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(TestProgram::Start(folder, "idle\npump\nwhere\n", u"", process, false, L"/language:Korean"));
  const cProgramEnd end{process};
  const cWhere where = WaitForWhere(process, folder);
  ASSERT_TRUE(where.complete);
  const cButton* options = where.Button(ID_TOOL_OPTIONS);
  ASSERT_TRUE(options) << "no Options button on the tool bar";
  Click((options->rect.left + options->rect.right) / 2, (options->rect.top + options->rect.bottom) / 2, 1500);
  HWND dialog = OptionDialog(process.dwProcessId);
  ASSERT_TRUE(dialog) << "the option dialog did not open";

  // The Slide Show page seen in Korean first, so that it is hidden when the language changes.
  ShowPage(dialog, kSlideShowPage);
  HWND transition = Descendant(dialog, kTransitionList);
  ASSERT_TRUE(transition && IsWindowVisible(transition));
  const cShot transitionKorean = Grab(ScreenRectOf(transition));
  EXPECT_EQ(TextOf(transition), L"\xC5C6\xC74C");  // 없음

  ShowPage(dialog, kProgramPage);
  HWND language = Descendant(dialog, kLanguageList), start = Descendant(dialog, kInitialScreenList);
  HWND apply = Descendant(dialog, IDC_APPLY);
  ASSERT_TRUE(language && start && apply && IsWindowVisible(start));
  const cShot startKorean = Grab(ScreenRectOf(start));
  ASSERT_EQ(TextOf(start), L"\xD648");  // 홈
  // ENGLISH sorts before 한국어.
  Choose(language, 0);
  ASSERT_EQ(TextOf(language), L"ENGLISH");
  const RECT applyRect = ScreenRectOf(apply);
  Click((applyRect.left + applyRect.right) / 2, (applyRect.top + applyRect.bottom) / 2, 2500);
  ASSERT_EQ(TextOf(dialog), L"Option") << "the language was not applied";

  // The box on show names the same start screen in English: "Home" is wider than 홈.
  const cShot startEnglish = Grab(ScreenRectOf(start));
  Keep(startKorean, L"start-korean");
  Keep(startEnglish, L"start-english");
  EXPECT_EQ(TextOf(start), L"Home");
  EXPECT_GT(InkWidth(startEnglish), InkWidth(startKorean) + 6)
      << "ink " << InkWidth(startEnglish) << " after, " << InkWidth(startKorean) << " before";

  // The page shown after the change: its transition list names "None".
  ShowPage(dialog, kSlideShowPage);
  const cShot transitionEnglish = Grab(ScreenRectOf(transition));
  Keep(transitionKorean, L"transition-korean");
  Keep(transitionEnglish, L"transition-english");
  EXPECT_EQ(TextOf(transition), L"None");
  EXPECT_NE(transitionEnglish.pixels, transitionKorean.pixels) << "the transition box still shows its Korean text";

  // Its items are English too: choosing "Fade" shows it.
  Choose(transition, 1);
  EXPECT_EQ(TextOf(transition), L"Fade");

  // The skin presets' names, on a page never shown before: the factory colours' preset.
  ShowPage(dialog, kSkinPage);
  HWND preset = Descendant(dialog, IDC_PRESET);
  ASSERT_TRUE(preset && IsWindowVisible(preset));
  EXPECT_EQ(TextOf(preset), L"Silver - Cornflower Blue");
}

namespace {

// Alt with the key, as a user opens a menu of the bar by its mark.
void AltKey(WORD key) {
  KeyEvent(VK_MENU, true);
  Key(key, false, 50);
  KeyEvent(VK_MENU, false);
  Sleep(600);
}

// What the Window menu shows, opened from the keyboard and closed again.
cShot WindowMenu(DWORD processId) {
  AltKey('W');
  cShot shot;
  if (HWND menu = TopWindow(processId, L"#32768")) shot = Grab(ScreenRectOf(menu));
  Key(VK_ESCAPE, false, 200);
  Key(VK_ESCAPE, false, 400);
  return shot;
}

}  // namespace

// The Window menu lists the open windows by their titles. After the Options' switch from
// Korean to English, made while a picture is the active window, the home window is listed
// as "Home" at once: the menu looks as it does after the home window has been active in
// English.
TEST(OptionLanguageRoad, TheWindowMenuListsTheWindowsInTheLanguageSwitchedTo) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  const std::u16string photo = TestProgram::SavePhoto(folder, "photo.png", 320, 240);
  PROCESS_INFORMATION process{};
  const std::string script = "idle\npump\npost " + std::to_string(ID_WINDOW_HOME) + "\nsettle\nopen " +
                             Utf16ToUtf8(photo) + "\nsettle\npump\nwhere\n";
  ASSERT_TRUE(TestProgram::Start(folder, script, u"", process, false, L"/language:Korean"));
  const cProgramEnd end{process};
  ASSERT_TRUE(WaitForWhere(process, folder).complete);
  HWND main = TopWindow(process.dwProcessId, L"MorlavenPro");
  ASSERT_TRUE(main);
  const RECT frame = ScreenRectOf(main);
  // The caption takes the click, so that the keys go to the program.
  Click((frame.left + frame.right) / 2, frame.top + 8, 500);
  Key(VK_F12, false, 1500);
  HWND dialog = OptionDialog(process.dwProcessId);
  ASSERT_TRUE(dialog) << "F12 did not open the option dialog";
  ShowPage(dialog, kProgramPage);
  HWND language = Descendant(dialog, kLanguageList), ok = Descendant(dialog, IDOK);
  ASSERT_TRUE(language && ok);
  Choose(language, 0);
  ASSERT_EQ(TextOf(language), L"ENGLISH");
  const RECT okRect = ScreenRectOf(ok);
  Click((okRect.left + okRect.right) / 2, (okRect.top + okRect.bottom) / 2, 2500);
  ASSERT_FALSE(IsWindow(dialog) && IsWindowVisible(dialog)) << "OK did not close the dialog";

  const cShot switched = WindowMenu(process.dwProcessId);
  ASSERT_FALSE(switched.pixels.empty()) << "Alt+W opened no menu";
  // Home active (the list's first window), then the picture again, by the list's marks.
  AltKey('W');
  Key('1', false, 800);
  AltKey('W');
  Key('2', false, 800);
  const cShot settled = WindowMenu(process.dwProcessId);
  Keep(switched, L"window-menu-switched");
  Keep(settled, L"window-menu-settled");
  ASSERT_EQ(switched.Width(), settled.Width());
  ASSERT_EQ(switched.Height(), settled.Height());
  int differing = 0;
  for (std::size_t i = 0; i < switched.pixels.size(); ++i) differing += switched.pixels[i] != settled.pixels[i];
  EXPECT_EQ(differing, 0) << "the Window menu right after the switch differs from the settled one";
}

namespace {

// The separate runs of dark columns inside the rectangle: one a glyph of a number.
int GlyphRuns(const cShot& shot, RECT r) {
  const int back = Luma(shot.At((r.left + r.right) / 2, r.top + 1));
  int runs = 0;
  bool inRun = false;
  for (int x = r.left; x < r.right; ++x) {
    bool ink = false;
    for (int y = r.top; y < r.bottom && !ink; ++y) ink = std::abs(back - Luma(shot.At(x, y))) > 300;
    runs += ink && !inRun;
    inRun = ink;
  }
  return runs;
}

}  // namespace

// The View page opened on a stored grid size of 1024, the largest it takes: the size box
// shows all four digits, as the division box shows its two.
TEST(OptionLanguageRoad, TheGridSizeBoxShowsItsLargestValueWhole) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  folder.Write("MorlavenProConfig.asl",
               Utf16LeBytes(u"MorlavenPro = {\r\n\tView = {\r\n\t\tGridSizeNew = 1024,\r\n\t\tGridDivision = 10\r\n\t}\r\n};\r\n"));
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(TestProgram::Start(folder, "idle\npump\nwhere\n", u"", process));
  const cProgramEnd end{process};
  const cWhere where = WaitForWhere(process, folder);
  ASSERT_TRUE(where.complete);
  const cButton* options = where.Button(ID_TOOL_OPTIONS);
  ASSERT_TRUE(options) << "no Options button on the tool bar";
  Click((options->rect.left + options->rect.right) / 2, (options->rect.top + options->rect.bottom) / 2, 1500);
  HWND dialog = OptionDialog(process.dwProcessId);
  ASSERT_TRUE(dialog) << "the option dialog did not open";
  ShowPage(dialog, kViewPage);
  HWND size = Descendant(dialog, 1642), division = Descendant(dialog, 1641);
  ASSERT_TRUE(size && division && IsWindowVisible(size)) << "the View page is not on show";
  ASSERT_EQ(TextOf(size), L"1024");
  const RECT sizeRect = ClientScreenRectOf(size), divisionRect = ClientScreenRectOf(division);
  const cShot shot = Grab(RECT{sizeRect.left, std::min(sizeRect.top, divisionRect.top), divisionRect.right,
                               std::max(sizeRect.bottom, divisionRect.bottom)});
  Keep(shot, L"grid-size");
  EXPECT_EQ(GlyphRuns(shot, divisionRect), 2) << "the division box's \"10\"";
  EXPECT_EQ(GlyphRuns(shot, sizeRect), 4) << "the size box cuts \"1024\"";
}
