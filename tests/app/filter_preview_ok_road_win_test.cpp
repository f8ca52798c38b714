// A filter chosen under the filter list shows its preview on the canvas; OK then makes
// the picture the preview showed. The screen with the preview showing and the screen
// after OK must be the same, pixel for pixel, on the photo itself, inside a selection
// and on a second layer. A twirl leaves pixels of alpha 254 on an opaque background,
// which after OK the background lays in place of what was under it: the preview must
// show them the same.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <sstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/screen_program_win.h"
#include "app/test_program_win.h"
#include "fileformats/pictures/picture_file.h"
#include "foundation/scratch_folder.h"
#include "raster/picture.h"
#include "resources/resource_ids.h"

namespace {

using namespace ScreenProgram;

// A photo-like picture: smooth ramps with a fine pattern over them, so a filter that moves,
// mixes or rounds pixels changes many of them. Saved without alpha, like a photo, it opens
// as the background layer.
std::u16string SavePhotoLike(const cScratchFolder& folder, int width, int height) {
  Painter::cPicture photo;
  if (!photo.Create(width, height, Painter::Rgb24)) return {};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = photo.Row(y) + 3 * x;
      const int fine = ((x / 3 + y / 5) % 4) * 23;
      p[0] = std::uint8_t((x * 255 / (width - 1) + fine) % 256), p[1] = std::uint8_t(y * 255 / (height - 1));
      p[2] = std::uint8_t(((x + y) * 255 / (width + height - 2) + fine * 2) % 256);
    }
  PictureFile::cPictureFileFactory factory;
  const std::u16string png = TestProgram::Windows(folder.File("photo.png"));
  return factory.SavePicture(photo, png.c_str(), PictureFile::cPictureSaveOptions()) ? png : std::u16string();
}

// How many pixels differ, not counting those where one shot is black and the other white:
// the selection's marching ants move between the looks.
int DifferingBesideTheAnts(const cShot& a, const cShot& b) {
  if (a.pixels.size() != b.pixels.size()) return -1;
  int n = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) {
    const std::uint32_t p = a.pixels[i] & 0xFFFFFF, q = b.pixels[i] & 0xFFFFFF;
    n += p != q && !((p == 0 && q == 0xFFFFFF) || (p == 0xFFFFFF && q == 0));
  }
  return n;
}

struct cFilterCase {
  const char* name;
  int command;
  // The page's value boxes to type in (0: none), with their values.
  int box = 0, value = 0, box2 = 0, value2 = 0;
  // A filter previewed first and left without OK (0: none).
  int previewedFirst = 0;
};

// A few filters of each group of the Filter menu with a page (and so a preview), some
// with values typed on their page.
const cFilterCase kFilters[] = {
    {"Invert", ID_FILTER_INVERT, 0, 0},
    {"Sepia", ID_FILTER_SEPIA, 0, 0},
    {"Posterize", ID_FILTER_POSTERIZE, 0, 0},
    {"Gaussian Blur", ID_FILTER_GAUSSIAN_BLUR, IDC_FILTER_VALUE_1, 6},
    {"Motion Blur", ID_FILTER_MOTION_BLUR, 0, 0},
    {"Twirl", ID_FILTER_TWIRL, IDC_ANGLE, 300},
    {"Twirl wide", ID_FILTER_TWIRL, IDC_FILTER_VALUE_1, 100, IDC_ANGLE, 300},
    {"Pinch", ID_FILTER_PINCH, IDC_FILTER_VALUE_4, 70},
    {"Unsharp Mask", ID_FILTER_USM, 0, 0},
    {"Add Noise", ID_FILTER_ADD_NOISE, 0, 0},
    {"Median", ID_FILTER_MEDIAN, 0, 0},
    {"Mosaic", ID_FILTER_MOSAIC, 0, 0},
    {"Pencil Sketch", ID_FILTER_PENCIL_SKETCH, 0, 0},
    {"Maximum", ID_FILTER_MAXIMUM, 0, 0},
    {"Vintage", ID_FILTER_VINTAGE, 0, 0},
    {"Glow", ID_FILTER_GLOW, 0, 0},
};

// What a user does on the screen before the filters: the program's main window and where
// its bars are.
using cUserSetUp = std::function<void(DWORD process, HWND main, const cWhere& where)>;

// The program with the photo, the filter list shown and the script's set-up done (then the
// user's, which shows the filter list itself); each filter is chosen from the Filter menu's
// command, its value typed, and OK clicked.
template <std::size_t N>
void CheckPreviewsMatchOk(const char* where_, const std::string& setUp, const cFilterCase (&filters)[N],
                          int width = 320, int height = 240, const cUserSetUp& userSetUp = {},
                          int leastChanged = 100) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder)) << "no test program beside the tests";
  const std::u16string photo = SavePhotoLike(folder, width, height);
  ASSERT_FALSE(photo.empty());
  std::ostringstream script;
  script << "idle\npost " << ID_FILTER_LIST << "\npump\n" << setUp << "wait 1000\nwhere\n";
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(TestProgram::Start(folder, script.str(), photo, process));
  const cProgramEnd end{process};
  const cWhere where = WaitForWhere(process, folder);
  ASSERT_TRUE(where.complete) << "the program did not reach its message loop";
  HWND main = MainWindowInFront(process.dwProcessId);
  ASSERT_TRUE(main);
  if (userSetUp) {
    userSetUp(process.dwProcessId, main, where);
    PostMessageW(main, WM_COMMAND, ID_FILTER_LIST, 0);
    Sleep(1000);
  }
  HWND tree = VisibleChildWithId(main, IDC_FILTER);
  HWND panel = tree ? GetParent(GetParent(tree)) : nullptr;
  ASSERT_TRUE(panel) << "no filter list";
  // Off the canvas, so no pointer mark lies over it.
  MoveTo(where.view.right + 5, where.view.top + 5);

  for (const cFilterCase& filter : filters) {
    SCOPED_TRACE(std::string(where_) + ": " + filter.name);
    const cShot before = Grab(where.view);
    if (filter.previewedFirst) {
      PostMessageW(main, WM_COMMAND, WPARAM(filter.previewedFirst), 0);
      Sleep(2500);
    }
    PostMessageW(main, WM_COMMAND, WPARAM(filter.command), 0);
    Sleep(1500);
    for (const auto [id, value] : {std::pair{filter.box, filter.value}, std::pair{filter.box2, filter.value2}}) {
      if (!id) continue;
      HWND box = VisibleChildWithId(panel, id);
      ASSERT_TRUE(box) << "no value box " << id << " on the page";
      SendMessageW(box, WM_SETTEXT, 0, LPARAM(std::to_wstring(value).c_str()));
      Sleep(500);
    }
    // The preview settles: two looks a second apart agree.
    cShot previewed = Grab(where.view);
    for (int look = 0; look < 20; ++look) {
      Sleep(1000);
      const cShot again = Grab(where.view);
      const bool settled = DifferingBesideTheAnts(previewed, again) == 0;
      previewed = again;
      if (settled && PixelsDiffering(before, previewed) > 0) break;
    }
    HWND ok = VisibleChildWithId(panel, IDOK, L"OK");
    ASSERT_TRUE(ok) << "no OK on the page";
    const RECT okRect = ScreenRectOf(ok);
    Click((okRect.left + okRect.right) / 2, (okRect.top + okRect.bottom) / 2, 2500);
    MoveTo(where.view.right + 5, where.view.top + 5);
    Sleep(300);
    const cShot applied = Grab(where.view);
    EXPECT_GT(PixelsDiffering(before, applied), leastChanged) << "the filter changed nothing on the screen";
    const int differing = DifferingBesideTheAnts(previewed, applied);
    EXPECT_EQ(differing, 0) << "the preview showed " << differing << " pixels other than OK made";
    if (differing != 0) {
      const std::wstring name = std::wstring(L"preview_ok_") + std::to_wstring(filter.command) + L"_";
      SaveShot(previewed, (name + L"preview.bmp").c_str());
      SaveShot(applied, (name + L"ok.bmp").c_str());
    }
  }
  PostMessageW(main, WM_CLOSE, 0, 0);
  Sleep(800);
  // The question about the changed picture: not saved.
  if (HWND question = TopWindow(process.dwProcessId, L"#32770")) PostMessageW(question, WM_COMMAND, IDNO, 0);
}

}  // namespace

// Twirl wide and far on the background inside a selection, on a larger picture: first
// over the unfiltered screen, then over the screen of another filter's preview.
TEST(FilterPreviewOkRoad, TwirlOnTheBackgroundInASelection) {
  const cFilterCase twirl[] = {{"Twirl", ID_FILTER_TWIRL, IDC_FILTER_VALUE_1, 100, IDC_ANGLE, 300},
                               {"Twirl after Invert", ID_FILTER_TWIRL, IDC_FILTER_VALUE_1, 100, IDC_ANGLE, 300,
                                ID_FILTER_INVERT}};
  CheckPreviewsMatchOk("selection", "region 100 80 400 300\npump\n", twirl, 600, 440);
}

// The same inside a selection softened on the region page: the twirl's pixels of alpha 254
// lie inside and at the soft edge alike.
TEST(FilterPreviewOkRoad, TwirlOnTheBackgroundInASoftenedSelection) {
  const cFilterCase twirl[] = {{"Twirl", ID_FILTER_TWIRL, IDC_FILTER_VALUE_1, 100, IDC_ANGLE, 300}};
  std::ostringstream setUp;
  setUp << "post " << ID_TOOL_REGION_RECT << "\npump\nregion 100 80 400 300\npump\n";
  const auto soften = [](DWORD, HWND main, const cWhere&) {
    constexpr int kModificationValueBox = 41121;
    HWND value = VisibleChildWithId(main, kModificationValueBox);
    HWND apply = VisibleChildWithId(main, IDC_SOFTEN_APPLY);
    ASSERT_TRUE(value && apply) << "no softening on the region page";
    SendMessageW(value, WM_SETTEXT, 0, LPARAM(L"20"));
    const RECT r = ScreenRectOf(apply);
    Click((r.left + r.right) / 2, (r.top + r.bottom) / 2, 1000);
  };
  CheckPreviewsMatchOk("softened selection", setUp.str(), twirl, 600, 440, soften);
}

TEST(FilterPreviewOkRoad, PreviewEqualsOkOnThePhoto) { CheckPreviewsMatchOk("photo", "", kFilters); }

TEST(FilterPreviewOkRoad, PreviewEqualsOkInASelection) {
  CheckPreviewsMatchOk("selection", "region 60 50 200 140\npump\n", kFilters);
}

TEST(FilterPreviewOkRoad, PreviewEqualsOkOnASecondLayer) {
  std::ostringstream setUp;
  setUp << "post " << ID_OBJECT_DUPLICATE << "\npump\npump\nregion 40 30 220 160\npump\n";
  CheckPreviewsMatchOk("second layer", setUp.str(), kFilters);
}

// A selection one pixel wide: the blurs and the distortions previewed in it and applied
// with OK change that column alone, and the screen shows after OK what the preview showed.
TEST(FilterPreviewOkRoad, PreviewEqualsOkInAOnePixelWideSelection) {
  const cFilterCase filters[] = {{"Invert", ID_FILTER_INVERT},
                                 {"Gaussian Blur", ID_FILTER_GAUSSIAN_BLUR, IDC_FILTER_VALUE_1, 6},
                                 {"Twirl", ID_FILTER_TWIRL, IDC_ANGLE, 300},
                                 {"Motion Blur", ID_FILTER_MOTION_BLUR}};
  // The column shows some 160 pixels high.
  CheckPreviewsMatchOk("one-pixel column", "region 150 20 1 200\npump\n", filters, 320, 240, {}, 40);
}
