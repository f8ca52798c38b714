// The dark skin ("Black - Dark Goldenrod", chosen in the settings) as the screen shows it
// with a picture open: the menu bar takes the skin's dark face with light texts, in
// English and in Korean, while the default skin keeps the system's bar; Alt+F and F10,
// Right, Down still open File; the zoom buttons' outlines and the swap arrow stand out
// from their dark ground.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "app/screen_program_win.h"
#include "app/test_program_win.h"
#include "foundation/scratch_folder.h"
#include "resources/resource_ids.h"

namespace {

using namespace ScreenProgram;

// The dark preset's face, selected box and caption (the skin page's table).
constexpr std::uint32_t kDarkFace = 0x3C3C3C, kDarkSelected = 0x806634, kDarkCaption = 0x2A2A2A;

int Luma(std::uint32_t c) { return (int((c >> 16) & 0xFF) * 299 + int((c >> 8) & 0xFF) * 587 + int(c & 0xFF) * 114) / 1000; }

using ScreenCheck::Near;

// Pixels of the shot's rectangle whose lightness differs from the ground's by more than
// the step.
int CountStandingOut(const cShot& shot, RECT r, std::uint32_t ground, int step) {
  int count = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) count += std::abs(Luma(shot.At(x, y)) - Luma(ground)) > step;
  return count;
}

int CountNear(const cShot& shot, RECT r, std::uint32_t colour, int tolerance) {
  int count = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) count += Near(shot.At(x, y), colour, tolerance);
  return count;
}

std::uint32_t FromColorRef(COLORREF c) { return (c & 0xFF) << 16 | (c & 0xFF00) | ((c >> 16) & 0xFF); }

// Kept in the shots' folder, for looking at a failure.
void Keep(const cShot& shot, const wchar_t* name) {
  const std::wstring shots = ScreenCheck::ShotFolder();
  CreateDirectoryW(shots.substr(0, shots.find_last_of(L'\\')).c_str(), nullptr);
  CreateDirectoryW(shots.c_str(), nullptr);
  SaveShot(shot, (shots + L"\\" + name + L".bmp").c_str());
}

std::string Signed(std::uint32_t argb) { return std::to_string(std::int32_t(argb)); }

struct cSkinRun {
  cScratchFolder folder;
  PROCESS_INFORMATION process{};
  std::optional<cProgramEnd> end;
  cWhere where;
  HWND main = nullptr;

  // The program started in the skin (dark or the default) on a picture for editing.
  void Start(bool dark, const wchar_t* language) {
    ASSERT_TRUE(TestProgram::CopyProgram(folder));
    if (dark)
      folder.Write("MorlavenProConfig.asl",
                   Utf16LeBytes(u"MorlavenPro = {\r\n\tSkin = {\r\n\t\tFace = " +
                                Widen(Signed(0xFF000000u | kDarkFace)) + u",\r\n\t\tSelectedBack = " +
                                Widen(Signed(0xFF000000u | kDarkSelected)) + u",\r\n\t\tCaption = " +
                                Widen(Signed(0xFF000000u | kDarkCaption)) +
                                u",\r\n\t\tControlLine = -16750900,\r\n\t\tUseSysColor = false\r\n\t}\r\n};\r\n"));
    const std::u16string photo = TestProgram::SavePhoto(folder, "photo.png", 300, 200);
    ASSERT_FALSE(photo.empty());
    ASSERT_TRUE(TestProgram::Start(folder, "idle\npump\nwhere\n", photo, process, false, language));
    end.emplace(process);
    where = WaitForWhere(process, folder);
    ASSERT_TRUE(where.complete);
    main = MainWindowInFront(process.dwProcessId);
    ASSERT_TRUE(main);
  }

  static std::u16string Widen(const std::string& text) { return std::u16string(text.begin(), text.end()); }

  // The menu bar's rows as the screen shows them, a row in from its edges, from the
  // client area's left edge to its right.
  RECT BarStrip() const {
    const RECT client = ClientScreenRectOf(main);
    return RECT{client.left, client.top - GetSystemMetrics(SM_CYMENU) + 2, client.right, client.top - 2};
  }
};

struct cBarCase {
  bool dark;
  const wchar_t* language;
};

class DarkSkinBarRoad : public ::testing::TestWithParam<cBarCase> {};

}  // namespace

// The bar's strip, past a maximised child's system-menu picture at its left: in the dark
// skin most of it is the skin's face and the item texts are light; in the default skin it
// stays the system's menu colour.
TEST_P(DarkSkinBarRoad, TheMenuBarTakesTheSkinsFaceWithLightTexts) {
  const cBarCase& c = GetParam();
  cSkinRun run;
  ASSERT_NO_FATAL_FAILURE(run.Start(c.dark, c.language));
  Sleep(500);
  const RECT strip = run.BarStrip();
  ASSERT_GT(strip.bottom - strip.top, 6);
  const cShot shot = Grab(strip);
  Keep(shot, c.dark ? L"dark-skin-bar" : L"default-skin-bar");
  const int area = (strip.right - strip.left) * (strip.bottom - strip.top);
  if (!c.dark) {
    EXPECT_GT(CountNear(shot, strip, FromColorRef(GetSysColor(COLOR_MENU)), 8), area * 8 / 10)
        << "the default skin's bar is not the system's menu colour";
    return;
  }
  EXPECT_GT(CountNear(shot, strip, kDarkFace, 8), area * 7 / 10) << "the bar is not the skin's dark face";
  // The texts of the first items (File, Edit, View): light ink on the dark face.
  const RECT items{strip.left + 24, strip.top, strip.left + 200, strip.bottom};
  int light = 0;
  for (int y = items.top; y < items.bottom; ++y)
    for (int x = items.left; x < items.right; ++x) light += Luma(shot.At(x, y)) > 130;
  EXPECT_GT(light, 30) << "the bar's texts are not light";
}

INSTANTIATE_TEST_SUITE_P(Skins, DarkSkinBarRoad,
                         ::testing::Values(cBarCase{true, L"/language:English"}, cBarCase{true, L"/language:Korean"},
                                           cBarCase{false, L"/language:English"}),
                         [](const ::testing::TestParamInfo<cBarCase>& info) {
                           return std::string(info.param.dark ? "Dark" : "Default") +
                                  (std::wstring(info.param.language).find(L"Korean") != std::wstring::npos ? "Korean"
                                                                                                       : "English");
                         });

// Alt+F, and F10, Right, Down, open File from the dark bar, its item drawn pushed in the
// skin's selected-box colour; the zoom buttons' magnifier handles (the lower right of the
// icon, where nothing else is drawn) and the swap arrow stand out from their dark ground.
TEST(DarkSkinRoad, KeysOpenFileAndTheZoomButtonsAndSwapArrowShow) {
  cSkinRun run;
  ASSERT_NO_FATAL_FAILURE(run.Start(true, L"/language:English"));
  const RECT frame = ScreenRectOf(run.main);
  const RECT strip = run.BarStrip();
  RECT fileMenu{};
  for (int way = 0; way < 2; ++way) {
    // The caption takes the click, so that the keys go to the program.
    Click((frame.left + frame.right) / 2, frame.top + 8, 500);
    if (way == 0) {
      KeyEvent(VK_MENU, true);
      Key('F', false, 50);
      KeyEvent(VK_MENU, false);
    } else {
      // F10 lights the maximised child's system menu first; File is the next item.
      Key(VK_F10, false, 300);
      Key(VK_RIGHT, false, 200);
      Key(VK_DOWN, false, 50);
    }
    Sleep(800);
    HWND popup = TopWindow(run.process.dwProcessId, L"#32768");
    const cShot bar = Grab(strip);
    Keep(bar, way == 0 ? L"dark-skin-bar-alt-f" : L"dark-skin-bar-f10");
    Key(VK_ESCAPE, false, 200);
    Key(VK_ESCAPE, false, 200);
    ASSERT_TRUE(popup) << (way == 0 ? "Alt+F" : "F10, Down") << " opened no menu";
    const RECT menu = ScreenRectOf(popup);
    EXPECT_LT(menu.left, strip.left + 80) << "the menu opened is not File's";
    // Both ways open the same menu.
    if (way == 0) fileMenu = menu;
    EXPECT_TRUE(EqualRect(&menu, &fileMenu)) << "F10, Right, Down opened another menu than Alt+F";
    const RECT file{strip.left + 20, strip.top, strip.left + 70, strip.bottom};
    EXPECT_GT(CountNear(bar, file, kDarkSelected, 12), 40) << "File is not drawn pushed (" << way << ")";
  }

  for (int command : {ID_VIEW_ZOOM_IN, ID_VIEW_ZOOM_OUT, ID_VIEW_ZOOM_100}) {
    const cButton* button = run.where.Button(command);
    ASSERT_TRUE(button) << command;
    const RECT& b = button->rect;
    const cShot shot = Grab(b);
    const int cx = (b.left + b.right) / 2, cy = (b.top + b.bottom) / 2;
    const std::uint32_t ground = shot.At(b.left + 1, cy);
    EXPECT_TRUE(Near(ground, kDarkFace, 8)) << command << ": the button's ground is not the dark face";
    EXPECT_GE(CountStandingOut(shot, RECT{cx + 2, cy + 2, cx + 8, cy + 8}, ground, 60), 4)
        << command << ": the magnifier's handle does not show";
  }

  HWND swap = VisibleChildWithId(run.main, IDC_CHANGE_COLOR);
  ASSERT_TRUE(swap);
  const RECT s = ScreenRectOf(swap);
  const cShot shot = Grab(s);
  const std::uint32_t ground = shot.At(s.left, s.bottom - 1);
  EXPECT_TRUE(Near(ground, kDarkFace, 8)) << "the swap arrow's ground is not the dark face";
  EXPECT_GE(CountStandingOut(shot, s, ground, 80), 20) << "the swap arrow does not show";
}
