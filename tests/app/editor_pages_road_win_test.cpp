// Pages of the editor as a new user meets them on an opened photo: the dropper's colour
// readouts after a pick; the region information while a selection is drawn, moved over and replaced by Select All; the
// Hue/Saturation page after Cancel; the Resize dialog of a photo whose Exif record gives
// its pixels' aspect and no resolution.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/screen_program_win.h"
#include "app/test_program_win.h"
#include "foundation/scratch_folder.h"
#include "foundation/utf.h"
#include "resources/resource_ids.h"

using namespace ScreenProgram;

namespace {

constexpr int kPhotoWidth = 640, kPhotoHeight = 480;

POINT Middle(RECT r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// Pixels of two shots of one place whose colours stand plainly apart (more than 24 in a
// channel): a hue turned by 90 degrees, not the view's rounding.
int PixelsPlainlyApart(const cShot& a, const cShot& b) {
  if (a.pixels.size() != b.pixels.size()) return -1;
  int n = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i)
    for (int shift : {0, 8, 16})
      if (std::abs(int((a.pixels[i] >> shift) & 0xFF) - int((b.pixels[i] >> shift) & 0xFF)) > 24) {
        ++n;
        break;
      }
  return n;
}

// Alt and the menu's access key, then the keys inside it.
void MenuKeys(WORD menu, std::initializer_list<WORD> keys) {
  KeyEvent(VK_MENU, true);
  Key(menu, false, 50);
  KeyEvent(VK_MENU, false);
  Sleep(600);
  for (WORD key : keys) Key(key, false, 300);
  Sleep(1500);
}

// A JPEG whose Exif record says 1 x 1 with no absolute unit (tag 296 = 1), as many
// cameras and converters write it.
std::string WithAspectOnlyExif(const std::string& jpeg) {
  std::string tiff = std::string("II*\0", 4) + std::string("\x08\0\0\0", 4);
  auto put16 = [&tiff](std::uint16_t v) { tiff += char(v & 0xFF), tiff += char(v >> 8); };
  auto put32 = [&tiff](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) tiff += char((v >> (8 * i)) & 0xFF);
  };
  put16(3);
  put16(282), put16(5), put32(1), put32(52);  // XResolution, a rational at 52
  put16(283), put16(5), put32(1), put32(60);  // YResolution, a rational at 60
  put16(296), put16(3), put32(1), put32(1);   // ResolutionUnit: no absolute unit
  put32(0);
  put32(1), put32(1), put32(1), put32(1);
  const std::string body = std::string("Exif\0\0", 6) + tiff;
  const std::size_t length = body.size() + 2;
  std::string segment = "\xFF\xE1";
  segment += char(length >> 8), segment += char(length & 0xFF);
  return jpeg.substr(0, 2) + segment + body + jpeg.substr(2);
}

}  // namespace

class EditorPagesRoad : public testing::Test {
 protected:
  // The photo open for editing, the program in front.
  void Open(const std::u16string& photo) {
    ASSERT_TRUE(TestProgram::Start(folder, "idle\npump\nopen " + Utf16ToUtf8(photo) + "\nsettle\npump\nwhere\n", u"",
                                   process));
    started = true;
    where = WaitForWhere(process, folder);
    ASSERT_TRUE(where.complete);
    main = MainWindowInFront(process.dwProcessId);
    ASSERT_TRUE(main);
  }
  void SetUp() override { ASSERT_TRUE(TestProgram::CopyProgram(folder)); }
  ~EditorPagesRoad() override {
    if (started) TestProgram::WaitForEnd(process, 0);
  }

  // The number a box shows, and that the screen shows it: ink inside the box (waiting a
  // while for a paint that a loaded machine holds back).
  std::wstring Shown(HWND box) {
    const RECT inside = ClientScreenRectOf(box);
    const std::wstring text = TextOf(box);
    if (text.empty()) return text;
    int ink = 0;
    for (int waited = 0; waited <= 4000 && ink <= 4; waited += 200) {
      ink = Grab(inside).CountDark(inside, 160);
      if (ink <= 4) Sleep(200);
    }
    EXPECT_GT(ink, 4) << "the box holds no drawn number";
    return text;
  }

  cScratchFolder folder;
  PROCESS_INFORMATION process{};
  bool started = false;
  cWhere where;
  HWND main = nullptr;
};

// The region information describes the selection: its corner and size stay while the
// pointer moves on, and Select All (keys, the pointer still) shows the whole picture at
// once. X and Y used to follow the pointer beside the selection's size, and Select All
// left the size of the rectangle before until the pointer moved.
TEST_F(EditorPagesRoad, RegionInfoShowsTheSelectionNotThePointer) {
  const std::u16string photo = TestProgram::SavePhoto(folder, "photo.png", kPhotoWidth, kPhotoHeight);
  ASSERT_FALSE(photo.empty());
  ASSERT_NO_FATAL_FAILURE(Open(photo));
  const cButton* tool = nullptr;
  for (int command : {ID_TOOL_REGION_SHAPE, ID_TOOL_REGION_RECT, ID_TOOL_REGION})
    if (!tool) tool = where.Button(command);
  ASSERT_TRUE(tool) << "no region tool button";
  const POINT at = Middle(tool->rect);
  Click(at.x, at.y, 1000);
  HWND x = VisibleChildWithId(main, 1946), y = VisibleChildWithId(main, 1948);
  HWND width = VisibleChildWithId(main, 1941), height = VisibleChildWithId(main, 1644);
  ASSERT_TRUE(x && y && width && height) << "no region information shown";

  const RECT& v = where.view;
  const int w = v.right - v.left, h = v.bottom - v.top;
  Drag({v.left + w * 3 / 8, v.top + h * 3 / 8}, {v.left + w / 2, v.top + h / 2});
  Sleep(800);
  const std::wstring x0 = Shown(x), y0 = Shown(y), w0 = Shown(width), h0 = Shown(height);
  ASSERT_FALSE(x0.empty());
  EXPECT_GT(_wtoi(w0.c_str()), 0);
  EXPECT_GT(_wtoi(h0.c_str()), 0);
  EXPECT_GT(_wtoi(x0.c_str()), 0);

  // The pointer wanders off across the picture: the selection did not move.
  MoveTo(v.left + w * 3 / 4, v.top + h * 3 / 4);
  Sleep(200);
  MoveTo(v.left + w * 4 / 5, v.top + h * 4 / 5);
  Sleep(800);
  EXPECT_EQ(Shown(x), x0) << "X follows the pointer";
  EXPECT_EQ(Shown(y), y0) << "Y follows the pointer";
  EXPECT_EQ(Shown(width), w0);
  EXPECT_EQ(Shown(height), h0);

  // Ctrl+A with the pointer still.
  Key('A', true, 1200);
  EXPECT_EQ(Shown(x), L"0");
  EXPECT_EQ(Shown(y), L"0");
  EXPECT_EQ(Shown(width), std::to_wstring(kPhotoWidth)) << "Select All left the size of the rectangle before";
  EXPECT_EQ(Shown(height), std::to_wstring(kPhotoHeight));
}

// Cancel on the Hue/Saturation page takes back what was typed: opened again, the page
// shows Hue 0 and the picture its own colours. The typed hue used to stay, shown and
// previewed on the picture.
TEST_F(EditorPagesRoad, HueSaturationCancelTakesTheTypedHueBack) {
  const std::u16string photo = TestProgram::SavePhoto(folder, "photo.png", kPhotoWidth, kPhotoHeight);
  ASSERT_FALSE(photo.empty());
  ASSERT_NO_FATAL_FAILURE(Open(photo));
  const RECT& v = where.view;
  // A place of the picture away from the view's middle, where the tools draw their marks.
  const POINT centre = Middle(v);
  const POINT place{centre.x - (v.right - v.left) / 8, centre.y - (v.bottom - v.top) / 8};
  const RECT sample{place.x - 20, place.y - 20, place.x + 20, place.y + 20};
  MoveTo(v.left + 10, v.bottom - 10);
  Sleep(600);
  const cShot before = Grab(sample);

  MenuKeys('R', {'C', 'H'});
  HWND hue = VisibleChildWithId(main, IDC_FILTER_VALUE_1);
  ASSERT_TRUE(hue) << "Filter > Color > Hue/Saturation shows no Hue box";
  EXPECT_EQ(Shown(hue), L"0");
  const POINT box = Middle(ClientScreenRectOf(hue));
  Click(box.x, box.y, 300);
  Key(VK_END, false, 50);
  for (int i = 0; i < 5; ++i) Key(VK_BACK, false, 50);
  Type("90");
  Sleep(2500);
  ASSERT_EQ(Shown(hue), L"90");
  EXPECT_GT(PixelsPlainlyApart(before, Grab(sample)), 1000) << "the typed hue shows on the picture";

  HWND cancel = VisibleChildWithId(main, IDCANCEL, L"Cancel");
  ASSERT_TRUE(cancel);
  const POINT c = Middle(ScreenRectOf(cancel));
  Click(c.x, c.y, 1500);

  MenuKeys('R', {'C', 'H'});
  hue = VisibleChildWithId(main, IDC_FILTER_VALUE_1);
  ASSERT_TRUE(hue) << "the Hue/Saturation page did not open again";
  EXPECT_EQ(Shown(hue), L"0") << "the hue typed before Cancel came back";
  Sleep(1500);
  EXPECT_EQ(PixelsPlainlyApart(before, Grab(sample)), 0) << "the picture shows the cancelled hue";
}

// A photo whose Exif record holds 1 x 1 without a unit opens Resize with the picture's
// own 96 pixels per inch: the aspect used to be taken for 1 pixel per inch.
TEST_F(EditorPagesRoad, ResizeOfAPhotoWithAnAspectOnlyExifShowsARealResolution) {
  const std::u16string plain = TestProgram::SavePhoto(folder, "plain.jpg", kPhotoWidth, kPhotoHeight);
  ASSERT_FALSE(plain.empty());
  folder.Write("photo.jpg", WithAspectOnlyExif(cScratchFolder::ReadBytes(plain)));
  ASSERT_NO_FATAL_FAILURE(Open(TestProgram::Windows(folder.File("photo.jpg"))));

  MenuKeys('I', {'I'});
  HWND dialog = ShownDialogHolding(process.dwProcessId, 2330);
  ASSERT_TRUE(dialog) << "Image > Resize opened no dialog";
  EXPECT_EQ(Shown(GetDlgItem(dialog, 1941)), std::to_wstring(kPhotoWidth));
  EXPECT_EQ(Shown(GetDlgItem(dialog, 2330)), L"96") << "the pixels' aspect read as pixels per inch";
  Key(VK_ESCAPE, false, 800);
}

// The dropper taken by its key with the pointer resting on the picture, then a click
// there without a move: the page shows the picked colour in its swatch and its boxes. It
// used to keep its empty white swatch and empty boxes until the pointer moved.
TEST_F(EditorPagesRoad, ADropperPickShowsItsColourOnThePage) {
  constexpr std::uint32_t kColour = 0xFF4080C0u;
  const std::u16string photo = TestProgram::SavePhoto(folder, "photo.png", kPhotoWidth, kPhotoHeight, kColour);
  ASSERT_FALSE(photo.empty());
  ASSERT_NO_FATAL_FAILURE(Open(photo));
  const POINT at = Middle(where.view);
  MoveTo(at.x, at.y);
  Sleep(600);
  Key('D', false, 1200);
  HWND alpha = VisibleChildWithId(main, 1318), red = VisibleChildWithId(main, 1754);
  HWND hex = VisibleChildWithId(main, IDC_H);
  ASSERT_TRUE(alpha && red && hex) << "D shows no colour readouts";
  // The click where the pointer rests: no move comes before it.
  Button(true);
  Sleep(100);
  Button(false);
  Sleep(1200);
  EXPECT_EQ(Shown(alpha), L"255") << "the pick shows no alpha";
  EXPECT_EQ(Shown(red), L"64");
  EXPECT_EQ(Shown(hex), L"4080C0");
  // The swatch beside the boxes shows the colour on the screen.
  HWND swatch = VisibleChildWithId(GetParent(alpha), IDC_COLOR);
  ASSERT_TRUE(swatch);
  const RECT inside = ClientScreenRectOf(swatch);
  const POINT middle = Middle(inside);
  const std::uint32_t shown = Grab(inside).At(middle.x, middle.y);
  EXPECT_EQ(shown, kColour & 0xFFFFFFu) << std::hex << "the swatch shows " << shown;
}
