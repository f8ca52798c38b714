// The filter list and its page as a user works them: stepping through the list with the
// arrow keys after a click, the category box beside the list following the Filter menu,
// and the Level page's histogram after OK. Each once went wrong on the screen: the page
// took the keyboard focus as it was made, so the next arrow key changed the page's value;
// the box kept the first category; the histogram kept the picture before the filter.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/screen_program_win.h"
#include "app/test_program_win.h"
#include "filters/core/catalogue.h"
#include "fileformats/pictures/picture_file.h"
#include "foundation/scratch_folder.h"
#include "raster/picture.h"
#include "resources/resource_ids.h"

namespace {

using namespace ScreenProgram;

constexpr int kGroupBoxId = 41097;

// A photo-like picture with every grey level in it, so a Level change moves its histogram.
std::u16string SaveGradient(const cScratchFolder& folder) {
  Painter::cPicture photo;
  if (!photo.Create32(320, 240)) return {};
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) {
      std::uint8_t* p = photo.PixelAt(x, y);
      p[0] = std::uint8_t(x * 255 / 319), p[1] = std::uint8_t(y * 255 / 239), p[2] = std::uint8_t((x + y) * 255 / 558);
      p[3] = 255;
    }
  PictureFile::cPictureFileFactory factory;
  const std::u16string png = TestProgram::Windows(folder.File("photo.png"));
  return factory.SavePicture(photo, png.c_str(), PictureFile::cPictureSaveOptions()) ? png : std::u16string();
}

// The factory indices of the first category's filters, in list order.
std::vector<int> FirstCategoryFilters() {
  std::vector<int> filters;
  for (const std::int32_t index : Morlaven::FilterMenuGroups()[0].rows)
    if (Morlaven::FindFilterByIndex(index)) filters.push_back(index);
  return filters;
}

// The current filter of each "dump state" in the log, in order.
std::vector<int> CurrentFilters(const std::vector<std::string>& log) {
  std::vector<int> indices;
  for (const std::string& line : log) {
    int index = -1;
    if (std::sscanf(line.c_str(), "filterlist index %d", &index) == 1) indices.push_back(index);
  }
  return indices;
}

// The texts of the visible "ComboBox" windows of each "texts" step, in order.
std::vector<std::vector<std::string>> ComboTexts(const std::vector<std::string>& log) {
  std::vector<std::vector<std::string>> steps;
  for (const std::string& line : log) {
    if (line == "texts") steps.emplace_back();
    if (steps.empty() || !ScreenCheck::StartsWith(line, "w ComboBox ")) continue;
    const std::size_t quote = line.find('"');
    if (quote != std::string::npos && line.size() > quote + 1) steps.back().push_back(line.substr(quote + 1, line.size() - quote - 2));
  }
  return steps;
}

bool Holds(const std::vector<std::string>& texts, const std::string& text) {
  for (const std::string& t : texts)
    if (t == text) return true;
  return false;
}

// The program on the gradient, in front after its "where" report, the pointer just right
// of the view; ended when this goes.
struct cGradientRun {
  cScratchFolder folder;
  PROCESS_INFORMATION process{};
  std::optional<cProgramEnd> end;
  cWhere where;
  HWND main = nullptr;
};

void StartOnGradient(cGradientRun& run) {
  ASSERT_TRUE(TestProgram::CopyProgram(run.folder)) << "no test program beside the tests";
  const std::u16string photo = SaveGradient(run.folder);
  ASSERT_FALSE(photo.empty());
  ASSERT_TRUE(TestProgram::Start(run.folder, "idle\nwhere\n", photo, run.process));
  run.end.emplace(run.process);
  run.where = WaitForWhere(run.process, run.folder);
  run.main = TopWindow(run.process.dwProcessId, L"MorlavenPro");
  ASSERT_TRUE(run.where.complete && run.main) << "the program did not reach its message loop";
  SetForegroundWindow(run.main);
  Sleep(300);
  MoveTo(run.where.view.right + 5, run.where.view.top + 5);
}

// Alt+R opens Filter at its first item; two down to the Blur group, right into it.
void FilterMenuToBlurGroup(int settleMs) {
  KeyEvent(VK_MENU, true);
  Key('R');
  KeyEvent(VK_MENU, false);
  Sleep(400);
  Key(VK_DOWN);
  Key(VK_DOWN);
  Key(VK_RIGHT, false, settleMs);
}

// Tab from the Gaussian Blur page's first control into the radius and 12 typed, with time
// for the preview.
void TypeRadius12() {
  Key(VK_TAB, false, 300);
  Type("12");
  Sleep(3000);
}

// Closes the program, answering No when it asks whether to save the changed picture.
void CloseWithoutSaving(const cGradientRun& run) {
  PostMessageW(run.main, WM_CLOSE, 0, 0);
  Sleep(800);
  if (HWND question = TopWindow(run.process.dwProcessId, L"#32770")) PostMessageW(question, WM_COMMAND, IDNO, 0);
}

}  // namespace

// A click on the list's first filter, then the Down key: each press makes the next filter
// current, past the filters whose page shows controls (Level, Curves).
TEST(FilterPageRoads, ArrowKeysAfterAClickStepThroughTheList) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder)) << "no test program beside the tests";
  const std::u16string photo = SaveGradient(folder);
  ASSERT_FALSE(photo.empty());
  const std::vector<int> filters = FirstCategoryFilters();
  ASSERT_GE(filters.size(), 7u);
  std::ostringstream script;
  script << "idle\npost " << ID_FILTER_LIST << "\npump\n";
  // The first category is open at the top: its name's row, then its first filter's.
  script << "aim id " << IDC_FILTER << "\nmouse click 60 30\nwait 800\ndump state\n";
  for (int press = 1; press <= 6; ++press) script << "tap 40\nwait 800\ndump state\n";
    const std::vector<std::string> log = TestProgram::RunToFinalShot(folder, script.str(), photo);
  const std::vector<int> current = CurrentFilters(log);
  ASSERT_EQ(current.size(), 7u) << "the program did not run its script";
  for (std::size_t step = 0; step < current.size(); ++step)
    EXPECT_EQ(current[step], filters[step]) << "after " << step << " presses of Down";
}

// The Filter menu's Gaussian Blur brings its category into the box over the list, and a
// filter of the first category brings the first back; the box shows the names drawn.
TEST(FilterPageRoads, CategoryBoxFollowsTheFilterMenu) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder)) << "no test program beside the tests";
  const std::u16string photo = SaveGradient(folder);
  ASSERT_FALSE(photo.empty());
  std::ostringstream script;
  script << "idle\npost " << ID_FILTER_LIST << "\npump\naim id " << kGroupBoxId << "\nshot first\ntexts\n";
  script << "post " << ID_FILTER_GAUSSIAN_BLUR << "\npump\npump\nshot blur\ntexts\n";
  script << "post " << ID_FILTER_CURVES << "\npump\npump\nshot curves\ntexts\n";
  const std::vector<std::string> log = TestProgram::RunToFinalShot(folder, script.str(), photo);
  const auto texts = ComboTexts(log);
  ASSERT_EQ(texts.size(), 3u) << "the program did not run its script";
  EXPECT_TRUE(Holds(texts[0], "Color"));
  EXPECT_TRUE(Holds(texts[1], "Blur")) << "the box kept its category after Filter > Blur > Gaussian Blur";
  EXPECT_FALSE(Holds(texts[1], "Color"));
  EXPECT_TRUE(Holds(texts[2], "Color"));
  const ScreenCheck::cShot first = ScreenCheck::LoadShot(log, "first"), blur = ScreenCheck::LoadShot(log, "blur"),
                           curves = ScreenCheck::LoadShot(log, "curves");
  ASSERT_TRUE(first.loaded && blur.loaded && curves.loaded);
  EXPECT_TRUE(ScreenCheck::FacesDiffer(first, blur, 20)) << "the box draws the same name for Blur as for Color";
  EXPECT_EQ(ScreenCheck::CountChanged(first, curves, ScreenCheck::Whole(first)), 0)
      << "the box draws Color differently after the way through Blur";
}

// Level with a raised black point, applied with OK: the page stays and its histogram is
// the changed picture's, as the page shows it when chosen again; Ctrl+Z brings back the
// first picture's histogram, Redo the changed one's.
TEST(FilterPageRoads, LevelHistogramFollowsOkUndoAndRedo) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder)) << "no test program beside the tests";
  const std::u16string photo = SaveGradient(folder);
  ASSERT_FALSE(photo.empty());
  std::ostringstream script;
  script << "idle\npost " << ID_FILTER_LIST << "\npump\npost " << ID_FILTER_LEVEL
         << "\npump\npump\nfilterdrag 0 120 120 1\npump\nwait 2000\nwhere\n";
  PROCESS_INFORMATION process;
  ASSERT_TRUE(TestProgram::Start(folder, script.str(), photo, process));
  const cWhere where = WaitForWhere(process, folder);
  HWND main = TopWindow(process.dwProcessId, L"MorlavenPro");
  if (!where.complete || !main) {
    TestProgram::WaitForEnd(process, 0);
    FAIL() << "the program did not reach its message loop";
  }
  SetForegroundWindow(main);
  Sleep(300);
  HWND tree = VisibleChildWithId(main, IDC_FILTER);
  HWND panel = tree ? GetParent(GetParent(tree)) : nullptr;
  HWND histogram = panel ? VisibleChildWithId(panel, IDC_HISTOGRAM) : nullptr;
  HWND ok = panel ? VisibleChildWithId(panel, IDOK, L"OK") : nullptr;
  if (!histogram || !ok) {
    PostMessageW(main, WM_CLOSE, 0, 0);
    TestProgram::WaitForEnd(process, 20000);
    FAIL() << "no Level page with a histogram and OK under the filter list";
  }
  const cShot before = Grab(ClientScreenRectOf(histogram));
  const RECT okRect = ScreenRectOf(ok);
  Click((okRect.left + okRect.right) / 2, (okRect.top + okRect.bottom) / 2, 0);
  for (int i = 0; i < 100 && TextOf(main).find(L"[*") == std::wstring::npos; ++i) Sleep(100);
  Sleep(1500);
  EXPECT_NE(TextOf(main).find(L"[*"), std::wstring::npos) << "OK changed nothing";
  const cShot applied = Grab(ClientScreenRectOf(histogram));
  Key('Z', true, 2000);
  const cShot undone = Grab(ClientScreenRectOf(histogram));
  PostMessageW(main, WM_COMMAND, ID_EDIT_REDO, 0);
  Sleep(2000);
  const cShot redone = Grab(ClientScreenRectOf(histogram));
  // Chosen again from the menu, the page counts the picture as it is now.
  PostMessageW(main, WM_COMMAND, ID_FILTER_CURVES, 0);
  Sleep(1500);
  PostMessageW(main, WM_COMMAND, ID_FILTER_LEVEL, 0);
  Sleep(2500);
  histogram = VisibleChildWithId(panel, IDC_HISTOGRAM);
  ASSERT_NE(histogram, nullptr) << "no histogram on the Level page chosen again";
  const cShot fresh = Grab(ClientScreenRectOf(histogram));
  PostMessageW(main, WM_CLOSE, 0, 0);
  TestProgram::WaitForEnd(process, 20000);

  auto differing = [](const cShot& a, const cShot& b) {
    if (a.pixels.size() != b.pixels.size()) return -1;
    int count = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) count += a.pixels[i] != b.pixels[i];
    return count;
  };
  EXPECT_GT(differing(before, fresh), 50) << "the raised black point did not change the histogram";
  const struct {
    const char* step;
    const cShot& shown;
    const cShot& counted;
    const wchar_t* file;
  } steps[] = {{"OK", applied, fresh, L"level_histogram_after_ok.bmp"},
               {"Ctrl+Z", undone, before, L"level_histogram_after_undo.bmp"},
               {"Redo", redone, fresh, L"level_histogram_after_redo.bmp"}};
  for (const auto& step : steps) {
    const int stale = differing(step.shown, step.counted);
    EXPECT_EQ(stale, 0) << "after " << step.step << " the histogram differs from the page's count of the picture in "
                        << stale << " pixels";
    if (stale != 0) SaveShot(step.shown, step.file);
  }
}

// Level applied with OK, then a handle dragged so a preview shows on the canvas: Ctrl+Z
// and Redo change the picture under the preview, and the histogram follows each, counting
// the picture itself (as the page counted it before any preview), not the preview.
TEST(FilterPageRoads, LevelHistogramFollowsUndoAndRedoUnderAPreview) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder)) << "no test program beside the tests";
  const std::u16string photo = SaveGradient(folder);
  ASSERT_FALSE(photo.empty());
  std::ostringstream script;
  script << "idle\npost " << ID_FILTER_LIST << "\npump\npost " << ID_FILTER_LEVEL << "\npump\npump\nwait 1500\nwhere\n";
  PROCESS_INFORMATION process;
  ASSERT_TRUE(TestProgram::Start(folder, script.str(), photo, process));
  const cWhere where = WaitForWhere(process, folder);
  HWND main = TopWindow(process.dwProcessId, L"MorlavenPro");
  if (!where.complete || !main) {
    TestProgram::WaitForEnd(process, 0);
    FAIL() << "the program did not reach its message loop";
  }
  SetForegroundWindow(main);
  Sleep(300);
  HWND tree = VisibleChildWithId(main, IDC_FILTER);
  HWND panel = tree ? GetParent(GetParent(tree)) : nullptr;
  HWND histogram = panel ? VisibleChildWithId(panel, IDC_HISTOGRAM) : nullptr;
  HWND slider = panel ? VisibleChildWithId(panel, IDC_HISTOGRAM_CTRL) : nullptr;
  HWND ok = panel ? VisibleChildWithId(panel, IDOK, L"OK") : nullptr;
  if (!histogram || !slider || !ok) {
    PostMessageW(main, WM_CLOSE, 0, 0);
    TestProgram::WaitForEnd(process, 20000);
    FAIL() << "no Level page with a histogram, its slider and OK under the filter list";
  }
  const cShot first = Grab(ClientScreenRectOf(histogram));
  const RECT track = ClientScreenRectOf(slider);
  const int handleY = track.top + 8, width = track.right - track.left;
  // The black handle (at the left end) dragged a third along, then OK.
  Drag({track.left + 6, handleY}, {track.left + 6 + width / 3, handleY});
  Sleep(1500);
  const RECT okRect = ScreenRectOf(ok);
  Click((okRect.left + okRect.right) / 2, (okRect.top + okRect.bottom) / 2, 0);
  for (int i = 0; i < 100 && TextOf(main).find(L"[*") == std::wstring::npos; ++i) Sleep(100);
  Sleep(1500);
  EXPECT_NE(TextOf(main).find(L"[*"), std::wstring::npos) << "OK changed nothing";
  const cShot applied = Grab(ClientScreenRectOf(histogram));
  // The white handle (at the right end) dragged a third back: a preview shows.
  Drag({track.right - 6, handleY}, {track.right - 6 - width / 3, handleY});
  Sleep(2000);
  const cShot previewed = Grab(ClientScreenRectOf(histogram));
  Key('Z', true, 2500);
  const cShot undone = Grab(ClientScreenRectOf(histogram));
  PostMessageW(main, WM_COMMAND, ID_EDIT_REDO, 0);
  Sleep(2500);
  const cShot redone = Grab(ClientScreenRectOf(histogram));
  PostMessageW(main, WM_CLOSE, 0, 0);
  TestProgram::WaitForEnd(process, 20000);

  EXPECT_GT(PixelsDiffering(first, applied), 50) << "OK's raised black point did not change the histogram";
  const struct {
    const char* step;
    const cShot& shown;
    const cShot& counted;
    const wchar_t* file;
  } steps[] = {{"the drag", previewed, applied, L"level_histogram_under_preview.bmp"},
               {"Ctrl+Z", undone, first, L"level_histogram_preview_undo.bmp"},
               {"Redo", redone, applied, L"level_histogram_preview_redo.bmp"}};
  for (const auto& step : steps) {
    const int stale = PixelsDiffering(step.shown, step.counted);
    EXPECT_EQ(stale, 0) << "after " << step.step << " with a preview shown the histogram differs from the page's count of "
                        << "the picture in " << stale << " pixels";
    if (stale != 0) SaveShot(step.shown, step.file);
  }
}

namespace {

// The longest run of ink down the leftmost inked column of the area, against the height of
// all its ink: a text starting with "B" starts with its full-height stem, one starting
// with "&" with the curve of its lower loop. Ink is what differs from the area's corner.
struct cLeadingStem {
  int run = 0, height = 0;
};

cLeadingStem LeadingStem(const cShot& shot) {
  const std::uint32_t background = shot.At(shot.rect.left + 1, shot.rect.top + 1);
  auto ink = [&](int x, int y) {
    const std::uint32_t c = shot.At(x, y);
    int distance = 0;
    for (int shift : {0, 8, 16}) distance += std::abs(int((c >> shift) & 0xFF) - int((background >> shift) & 0xFF));
    return distance > 150;
  };
  int left = -1, top = shot.rect.bottom, bottom = shot.rect.top;
  for (int x = shot.rect.left; x < shot.rect.right; ++x)
    for (int y = shot.rect.top; y < shot.rect.bottom; ++y)
      if (ink(x, y)) {
        if (left < 0) left = x;
        top = std::min(top, y), bottom = std::max(bottom, y + 1);
      }
  cLeadingStem stem;
  if (left < 0) return stem;
  stem.height = bottom - top;
  for (int x = left; x < left + 2 && x < shot.rect.right; ++x)
    for (int y = top, run = 0; y < bottom; ++y) {
      run = ink(x, y) ? run + 1 : 0;
      stem.run = std::max(stem.run, run);
    }
  return stem;
}

}  // namespace

// The Filter menu opened from the keyboard, down to Blur > Blur: the status bar shows the
// item's name as the menu does, not its access-key mark ("&Blur").
TEST(FilterPageRoads, StatusBarNamesAFilterMenuItemWithoutItsAccessMark) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder)) << "no test program beside the tests";
  const std::u16string photo = SaveGradient(folder);
  ASSERT_FALSE(photo.empty());
  PROCESS_INFORMATION process;
  ASSERT_TRUE(TestProgram::Start(folder, "idle\nwhere\n", photo, process));
  const cWhere where = WaitForWhere(process, folder);
  HWND main = TopWindow(process.dwProcessId, L"MorlavenPro");
  if (!where.complete || !main) {
    TestProgram::WaitForEnd(process, 0);
    FAIL() << "the program did not reach its message loop";
  }
  SetForegroundWindow(main);
  Sleep(300);
  FilterMenuToBlurGroup(600);
  // The status bar's first pane: the left of the main window's bottom row.
  const RECT client = ClientScreenRectOf(main);
  const cShot status = Grab(RECT{client.left + 2, client.bottom - 20, client.left + 200, client.bottom - 2});
  for (int i = 0; i < 3; ++i) Key(VK_ESCAPE);
  PostMessageW(main, WM_CLOSE, 0, 0);
  TestProgram::WaitForEnd(process, 20000);
  const cLeadingStem stem = LeadingStem(status);
  ASSERT_GT(stem.height, 6) << "no text in the status bar";
  EXPECT_GE(stem.run * 10, stem.height * 8) << "the status text does not start with the B of \"Blur\": its first "
                                            << "column holds ink " << stem.run << " of " << stem.height << " pixels high";
  if (stem.run * 10 < stem.height * 8) SaveShot(status, L"status_blur.bmp");
}

// The filters by the keyboard alone: F9 shows the filter list and the arrow keys then step
// through it; the Filter menu's Gaussian Blur opened by its keys shows the page, and Tab
// with a typed radius changes the preview on the canvas. The focus once stayed in the
// main window, where neither the list nor the page could be reached without the mouse.
TEST(FilterPageRoads, KeyboardReachesTheListFromF9AndThePageFromTheFilterMenu) {
  cGradientRun run;
  ASSERT_NO_FATAL_FAILURE(StartOnGradient(run));
  const cWhere& where = run.where;
  HWND main = run.main;

  Key(VK_F9, false, 1500);
  HWND list = VisibleChildWithId(main, IDC_FILTER);
  ASSERT_TRUE(list) << "F9 showed no filter list";
  const RECT listRect = ScreenRectOf(list);
  const cShot listBefore = Grab(listRect);
  Key(VK_DOWN, false, 400);
  Key(VK_DOWN, false, 1500);
  EXPECT_GT(PixelsDiffering(listBefore, Grab(listRect)), 0) << "Down after F9 moved nothing in the filter list";

  // The Filter menu's Blur group by its keys, G for Gaussian Blur.
  FilterMenuToBlurGroup(400);
  Key('G', false, 2500);
  ASSERT_TRUE(VisibleChildWithId(main, IDC_FILTER_VALUE_1)) << "the Filter menu showed no Gaussian Blur page";
  const cShot previewed = Grab(where.view);
  TypeRadius12();
  EXPECT_GT(PixelsDiffering(previewed, Grab(where.view)), 100)
      << "Tab and a typed radius after the Filter menu did not reach the page";
  Key(VK_ESCAPE);
  CloseWithoutSaving(run);
}

// Enter and Escape in the page's controls do what the OK and Cancel buttons below the page
// do: Escape drops the filter and its preview, Enter applies it (the canvas keeps the
// filtered picture after the page is left). Both once only gave the focus to the main
// window and left the preview shown.
TEST(FilterPageRoads, EnterAndEscapeInThePageApplyAndCancel) {
  cGradientRun run;
  ASSERT_NO_FATAL_FAILURE(StartOnGradient(run));
  const cWhere& where = run.where;
  HWND main = run.main;
  // Inside the 320 x 240 picture, clear of the frame and handles the tools draw about it.
  const int cx = (where.view.left + where.view.right) / 2, cy = (where.view.top + where.view.bottom) / 2;
  const RECT picture{cx - 150, cy - 110, cx + 150, cy + 110};
  const cShot original = Grab(picture);

  // Filter > Blur > Gaussian Blur by its keys, Tab into the radius, 12: the preview shows.
  const auto previewRadius12 = [&] {
    FilterMenuToBlurGroup(400);
    Key('G', false, 2500);
    TypeRadius12();
    return Grab(picture);
  };

  ASSERT_GT(PixelsDiffering(original, previewRadius12()), 100) << "the typed radius showed no preview";
  ASSERT_TRUE(VisibleChildWithId(main, IDC_FILTER_VALUE_1)) << "the Filter menu showed no Gaussian Blur page";
  Key(VK_ESCAPE, false, 1500);
  const cShot cancelled = Grab(picture);
  // The tool chosen afterwards marks the picture's centre with a small cross.
  EXPECT_LE(PixelsDiffering(original, cancelled), 40) << "Escape in the page left the preview on the canvas";
  EXPECT_FALSE(VisibleChildWithId(main, IDC_FILTER_VALUE_1)) << "Escape in the page left the filter chosen";

  const cShot preview = previewRadius12();
  ASSERT_GT(PixelsDiffering(original, preview), 100) << "the typed radius showed no preview the second time";
  Key(VK_RETURN, false, 3000);
  EXPECT_EQ(PixelsDiffering(preview, Grab(picture)), 0) << "the canvas after Enter is not the preview";
  // Cancel now drops only the choice: an applied filter stays in the picture.
  Key(VK_ESCAPE, false, 1500);
  EXPECT_EQ(PixelsDiffering(preview, Grab(picture)), 0) << "Enter in the page did not apply the filter";

  CloseWithoutSaving(run);
}
