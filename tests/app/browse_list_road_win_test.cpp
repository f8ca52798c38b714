// The browse window's list as a user meets it on a folder of photos, driven by real keys
// and clicks: a photo turned by Rotate Right shows turned in the preview panel, folders
// stand before the files however the list was read, Refresh keeps the first file
// current, and Tile hands the system a tiled wallpaper.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/screen_check_win.h"
#include "app/screen_program_win.h"
#include "app/test_program_win.h"
#include "fileformats/pictures/picture_file.h"
#include "foundation/scratch_folder.h"
#include "foundation/utf.h"
#include "raster/picture.h"
#include "resources/resource_ids.h"

namespace {

using TestProgram::Windows;

constexpr int kPreviewId = 1901;  // the thumbnail panel's preview
constexpr std::uint32_t kRed = 0xE02020, kBlue = 0x2040E0;

std::string Narrow(const std::u16string& s) { return std::string(s.begin(), s.end()); }

struct cState {
  std::string status, list;
};

std::vector<cState> ReadStates(const std::string& bytes) {
  return TestProgram::ReadDumps<cState>(bytes, [](cState& s, const std::string& line) {
    TestProgram::Keep(line, "status ", s.status);
    TestProgram::Keep(line, "browse-list ", s.list);
  });
}

// A photo whose left half is red and right half blue, saved by its extension.
bool SaveHalves(const cScratchFolder& folder, const char* name, int width, int height) {
  Painter::cPicture p;
  if (!p.Create32(width, height)) return false;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) p.SetPixel(cPoint{x, y}, x < width / 2 ? 0xFF000000u | kRed : 0xFF000000u | kBlue);
  PictureFile::cPictureFileFactory factory;
  const std::u16string path = Windows(folder.File(name));
  return factory.SavePicture(p, path.c_str(), PictureFile::cPictureSaveOptions());
}

// Where the pixels near the colour lie in the shot: their count and middle.
struct cBlob {
  int count = 0;
  double x = 0, y = 0;
};

cBlob BlobOf(const ScreenCheck::cShot& shot, std::uint32_t rgb) {
  cBlob blob;
  for (int y = 0; y < shot.Height(); ++y)
    for (int x = 0; x < shot.Width(); ++x)
      if (ScreenCheck::Near(shot.At(x, y), rgb, 40)) {
        ++blob.count;
        blob.x += x;
        blob.y += y;
      }
  if (blob.count) {
    blob.x /= blob.count;
    blob.y /= blob.count;
  }
  return blob;
}

// The names a "browse-list" line gives, in the list's order (the folder first).
std::vector<std::string> Names(const std::string& line) {
  std::vector<std::string> names;
  for (std::size_t open = line.find('['); open != std::string::npos; open = line.find('[', open + 1)) {
    const std::size_t close = line.find(']', open);
    if (close == std::string::npos) break;
    names.push_back(line.substr(open + 1, close - open - 1));
  }
  if (!names.empty()) names.erase(names.begin());
  return names;
}

}  // namespace

// Rotate Right on the tool bar, clicked for the chosen photo: the photo on disk turns,
// and so does the preview panel's picture (its red half goes from the left to the top),
// also once the folder's watcher has read the changed folder again.
TEST(BrowseListRoad, RotateRightTurnsThePreviewToo) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  std::filesystem::create_directories(folder.Path() / "pics");
  ASSERT_TRUE(SaveHalves(folder, "pics/halves.jpg", 160, 80));
  ASSERT_FALSE(TestProgram::SavePhoto(folder, "pics/other.png", 60, 40, 0xFF20C040u).empty());
  std::ostringstream script;
  script << "idle\npost " << ID_WINDOW_BROWSE << "\nidle\nlistfocus " << Narrow(Windows(folder.File("pics/other.png")))
         << "\nidle\ntap " << VK_HOME << "\nidle\npump\nwait 1500\naim id " << kPreviewId << "\nshot before\ndump state\n";
  script << "aim button " << ID_IMAGE_ROTATE_RIGHT_90 << "\nmouse move 8 8\nwait 300\nmouse click 8 8\nidle\npump\n"
         << "wait 3000\npump\naim id " << kPreviewId << "\nshot after\ndump state\nquit\n";
  PROCESS_INFORMATION process;
  ASSERT_TRUE(TestProgram::Start(folder, script.str(), u"", process));
  EXPECT_TRUE(TestProgram::WaitForEnd(process, 120000));
  const std::string bytes = cScratchFolder::ReadBytes(TestProgram::LogOf(folder));
  const std::vector<std::string> log = ScreenCheck::Lines(bytes);
  const std::vector<cState> states = ReadStates(bytes);
  ASSERT_EQ(states.size(), 2u) << ::testing::PrintToString(log);
  EXPECT_TRUE(ScreenCheck::LinesStarting(log, "aim").empty()) << ::testing::PrintToString(log);
  ASSERT_NE(states[0].status.find("halves.jpg"), std::string::npos) << states[0].status;

  // The photo was turned on disk: 80 wide and 160 high now.
  PictureFile::cPictureFileFactory factory;
  Painter::cPicture turned;
  ASSERT_TRUE(factory.LoadPicture(turned, Windows(folder.File("pics/halves.jpg")).c_str()));
  EXPECT_EQ(turned.width, 80);
  EXPECT_EQ(turned.height, 160);

  // Before: red beside blue, red on the left (the road's own check that it is seen).
  const ScreenCheck::cShot before = ScreenCheck::LoadShot(log, "before"), after = ScreenCheck::LoadShot(log, "after");
  ASSERT_TRUE(before.loaded && after.loaded);
  const cBlob red0 = BlobOf(before, kRed), blue0 = BlobOf(before, kBlue);
  ASSERT_GT(red0.count, 300);
  ASSERT_GT(blue0.count, 300);
  ASSERT_LT(red0.x + 5, blue0.x);
  // After: red above blue, side by side no more.
  const cBlob red1 = BlobOf(after, kRed), blue1 = BlobOf(after, kBlue);
  ASSERT_GT(red1.count, 300);
  ASSERT_GT(blue1.count, 300);
  EXPECT_LT(red1.y + 5, blue1.y) << "the preview still shows the photo as it was: red at " << red1.x << "," << red1.y
                                 << ", blue at " << blue1.x << "," << blue1.y;
  EXPECT_NEAR(red1.x, blue1.x, 4.0);
}

// A folder of photos with three sub-folders, one of them empty, names with spaces: the
// folders are listed first when the folder is first shown, after a rename and after a
// rotation (each read the folder again), and after Refresh. Home makes the first row
// current, which the status bar then names: a folder.
TEST(BrowseListRoad, FoldersComeFirstHoweverTheListWasRead) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  const char* const folders[] = {"other", "sub", "empty one"};
  for (const char* name : folders) std::filesystem::create_directories(folder.Path() / "pics" / name);
  ASSERT_FALSE(TestProgram::SavePhoto(folder, "pics/sub/inner.png", 8, 8).empty());
  for (int i = 1; i <= 24; ++i) {
    char name[48];
    std::snprintf(name, sizeof name, i % 5 == 0 ? "pics/IMG %04d copy.png" : "pics/IMG_%04d.png", i);
    ASSERT_FALSE(TestProgram::SavePhoto(folder, name, 16, 12).empty());
  }
  ASSERT_TRUE(SaveHalves(folder, "pics/small_60.jpg", 40, 20));
  const std::string first = Narrow(Windows(folder.File("pics/IMG_0001.png")));
  const std::string home = "tap " + std::to_string(VK_HOME) + "\nidle\npump\nwait 300\ndump state\n";
  std::ostringstream script;
  script << "idle\npost " << ID_WINDOW_BROWSE << "\nidle\nlistfocus " << first << "\nidle\npump\n" << home;
  // A rename by F2 and a typed name.
  script << "listfocus " << first << "\nidle\ntap 113\nwait 300\ntype renamed\ntap 13\nwait 2000\npump\n" << home;
  // A rotation by the tool bar's Rotate Right.
  script << "listfocus " << Narrow(Windows(folder.File("pics/small_60.jpg"))) << "\nidle\npump\naim button "
         << ID_IMAGE_ROTATE_RIGHT_90 << "\nmouse move 8 8\nwait 300\nmouse click 8 8\nidle\npump\nwait 2500\npump\n"
         << home;
  // The browse window's Refresh (the list takes the keys again for Home).
  script << "aim button " << ID_BROWSE_REFRESH << "\nmouse move 8 8\nwait 300\nmouse click 8 8\nidle\npump\nwait 1000\n"
         << "listfocus " << Narrow(Windows(folder.File("pics/IMG_0002.png"))) << "\nidle\n" << home << "quit\n";
  PROCESS_INFORMATION process;
  ASSERT_TRUE(TestProgram::Start(folder, script.str(), u"", process));
  EXPECT_TRUE(TestProgram::WaitForEnd(process, 180000));
  const std::string bytes = cScratchFolder::ReadBytes(TestProgram::LogOf(folder));
  const std::vector<std::string> log = ScreenCheck::Lines(bytes);
  const std::vector<cState> states = ReadStates(bytes);
  ASSERT_EQ(states.size(), 4u) << ::testing::PrintToString(log);
  EXPECT_TRUE(ScreenCheck::LinesStarting(log, "aim").empty()) << ::testing::PrintToString(log);
  ASSERT_TRUE(std::filesystem::exists(folder.Path() / "pics" / "renamed.png")) << "the rename was not made";
  const char* const stage[] = {"first shown", "after a rename", "after a rotation", "after Refresh"};
  for (std::size_t s = 0; s < states.size(); ++s) {
    SCOPED_TRACE(stage[s]);
    const std::vector<std::string> names = Names(states[s].list);
    ASSERT_EQ(names.size(), 28u) << states[s].list;
    for (std::size_t i = 0; i < names.size(); ++i) {
      const bool isFolder = std::find(std::begin(folders), std::end(folders), names[i]) != std::end(folders);
      EXPECT_EQ(isFolder, i < 3) << "row " << i << " [" << names[i] << "] of " << states[s].list;
    }
    // The status bar names the first row, a folder.
    bool named = false;
    for (const char* name : folders) named = named || states[s].status.find(std::string("\"") + name + "\"") != std::string::npos;
    EXPECT_TRUE(named) << states[s].status;
  }
}

// Home makes the folder's first photo (red) current; the browse window's Refresh then
// keeps it current: the preview panel still shows it and the status bar names it.
TEST(BrowseListRoad, RefreshKeepsTheFirstFileCurrent) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  std::filesystem::create_directories(folder.Path() / "pics");
  ASSERT_FALSE(TestProgram::SavePhoto(folder, "pics/a.png", 90, 60, 0xFF000000u | kRed).empty());
  ASSERT_FALSE(TestProgram::SavePhoto(folder, "pics/b.png", 90, 60, 0xFF000000u | kBlue).empty());
  std::ostringstream script;
  script << "idle\npost " << ID_WINDOW_BROWSE << "\nidle\nlistfocus " << Narrow(Windows(folder.File("pics/b.png")))
         << "\nidle\ntap " << VK_HOME << "\nidle\npump\nwait 1500\naim id " << kPreviewId << "\nshot before\ndump state\n";
  script << "aim button " << ID_BROWSE_REFRESH << "\nmouse move 8 8\nwait 300\nmouse click 8 8\nidle\npump\nwait 1500\n"
         << "aim id " << kPreviewId << "\nshot after\ndump state\nquit\n";
  PROCESS_INFORMATION process;
  ASSERT_TRUE(TestProgram::Start(folder, script.str(), u"", process));
  EXPECT_TRUE(TestProgram::WaitForEnd(process, 120000));
  const std::string bytes = cScratchFolder::ReadBytes(TestProgram::LogOf(folder));
  const std::vector<std::string> log = ScreenCheck::Lines(bytes);
  const std::vector<cState> states = ReadStates(bytes);
  ASSERT_EQ(states.size(), 2u) << ::testing::PrintToString(log);
  EXPECT_TRUE(ScreenCheck::LinesStarting(log, "aim").empty()) << ::testing::PrintToString(log);
  const ScreenCheck::cShot before = ScreenCheck::LoadShot(log, "before"), after = ScreenCheck::LoadShot(log, "after");
  ASSERT_TRUE(before.loaded && after.loaded);
  // Before: the red photo is current (the road's own check).
  ASSERT_GT(BlobOf(before, kRed).count, 500);
  ASSERT_NE(states[0].status.find("a.png"), std::string::npos) << states[0].status;
  // After Refresh it still is.
  EXPECT_GT(BlobOf(after, kRed).count, 500) << "the preview lost the current photo";
  EXPECT_NE(states[1].status.find("a.png"), std::string::npos) << states[1].status;
  EXPECT_NE(states[1].list.find(" current 0 "), std::string::npos) << states[1].list;
}

namespace {

// The wallpaper values of the user's desktop settings, put back when this goes.
struct cWallpaperValues {
  std::wstring style, tile, wallpaper;
  static std::wstring Read(const wchar_t* name) {
    wchar_t value[MAX_PATH] = {};
    DWORD size = sizeof value;
    if (RegGetValueW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", name, RRF_RT_REG_SZ, nullptr, value, &size) !=
        ERROR_SUCCESS)
      return L"?";
    return value;
  }
  static void Write(const wchar_t* name, const std::wstring& value) {
    if (value == L"?") {
      RegDeleteKeyValueW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", name);
      return;
    }
    RegSetKeyValueW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", name, REG_SZ, value.c_str(),
                    DWORD((value.size() + 1) * sizeof(wchar_t)));
  }
  cWallpaperValues() : style(Read(L"WallpaperStyle")), tile(Read(L"TileWallpaper")), wallpaper(Read(L"Wallpaper")) {}
  ~cWallpaperValues() {
    Write(L"WallpaperStyle", style);
    Write(L"TileWallpaper", tile);
    Write(L"Wallpaper", wallpaper);
  }
};

}  // namespace

// A right click on a photo of the browse window and Set Wallpaper > Tile by its keys:
// the system is given the photo as a tiled wallpaper (TileWallpaper 1, style 0), read
// back from the user's desktop settings.
TEST(BrowseListRoad, TileSetsATiledWallpaper) {
  const cWallpaperValues kept;
  cWallpaperValues::Write(L"TileWallpaper", L"0");
  cWallpaperValues::Write(L"WallpaperStyle", L"2");
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  std::filesystem::create_directories(folder.Path() / "pics");
  const std::u16string photo = TestProgram::SavePhoto(folder, "pics/tile.png", 64, 48, 0xFF000000u | kRed);
  ASSERT_FALSE(photo.empty());
  ScreenProgram::cBrowseWindow w;
  ASSERT_NO_FATAL_FAILURE(ScreenProgram::OpenBrowseWindow(folder, photo, w));
  HWND list = ScreenProgram::VisibleChildWithId(w.browse, IDC_FILE_LIST);
  ASSERT_TRUE(list);
  const RECT r = ScreenProgram::ClientScreenRectOf(list);
  // The first cell holds the photo: a click chooses it, a right click there brings the menu.
  ScreenProgram::Click(r.left + 50, r.top + 50, 600);
  ScreenProgram::MoveTo(r.left + 50, r.top + 50);
  Sleep(100);
  ScreenProgram::Button(true, true);
  Sleep(100);
  ScreenProgram::Button(false, true);
  Sleep(1200);
  ScreenProgram::Key('W', false, 600);
  ScreenProgram::Key('T', false, 300);
  std::wstring tile, style;
  for (int waited = 0; waited < 15000; waited += 250) {
    tile = cWallpaperValues::Read(L"TileWallpaper");
    style = cWallpaperValues::Read(L"WallpaperStyle");
    if (tile == L"1" || style != L"2") break;
    Sleep(250);
  }
  Sleep(500);
  tile = cWallpaperValues::Read(L"TileWallpaper");
  style = cWallpaperValues::Read(L"WallpaperStyle");
  EXPECT_EQ(tile, L"1");
  EXPECT_EQ(style, L"0");
  wchar_t wallpaper[MAX_PATH] = {};
  SystemParametersInfoW(SPI_GETDESKWALLPAPER, MAX_PATH, wallpaper, 0);
  EXPECT_NE(std::wstring(wallpaper).find(L"DoZizirurar.png"), std::wstring::npos) << std::wstring(wallpaper).size();
}

// Three quick clicks in the browse window's path box choose the whole path, as in any
// address box: a letter typed then replaces it (a double click chooses one word only).
TEST(BrowseListRoad, ThreeClicksInThePathBoxChooseTheWholePath) {
  constexpr int kPathBoxId = 41021;
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  std::filesystem::create_directories(folder.Path() / "my pics" / "a sub folder");
  const std::u16string photo = TestProgram::SavePhoto(folder, "my pics/a sub folder/one.png", 64, 48);
  ASSERT_FALSE(photo.empty());
  ScreenProgram::cBrowseWindow w;
  ASSERT_NO_FATAL_FAILURE(ScreenProgram::OpenBrowseWindow(folder, photo, w));
  HWND box = ScreenProgram::VisibleChildWithId(w.browse, kPathBoxId);
  ASSERT_TRUE(box);
  ASSERT_GT(ScreenProgram::TextOf(box).size(), 10u) << "the path box shows no path";
  const RECT r = ScreenProgram::ScreenRectOf(box);
  const int x = r.left + 60, y = (r.top + r.bottom) / 2;
  ScreenProgram::MoveTo(x, y);
  Sleep(200);
  for (int click = 0; click < 3; ++click) {
    ScreenProgram::Send(ScreenProgram::MouseAt(x, y, MOUSEEVENTF_LEFTDOWN));
    Sleep(40);
    ScreenProgram::Send(ScreenProgram::MouseAt(x, y, MOUSEEVENTF_LEFTUP));
    Sleep(60);
  }
  Sleep(300);
  ScreenProgram::TypeWithKeys(L"q");
  std::wstring text;
  for (int waited = 0; waited < 3000; waited += 100) {
    text = ScreenProgram::TextOf(box);
    if (text.find(L'q') != std::wstring::npos) break;
    Sleep(100);
  }
  EXPECT_EQ(text, L"q") << "the third click did not choose the whole path";
}

// A photo dragged out of the browse list shows beside the pointer while the drag runs:
// over the list's empty part, right below the pointer, the photo's red is seen. Escape
// then ends the drag without a drop.
TEST(BrowseListRoad, ADraggedPhotoShowsBesideThePointer) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  std::filesystem::create_directories(folder.Path() / "pics");
  const std::u16string photo = TestProgram::SavePhoto(folder, "pics/drag.png", 90, 60, 0xFF000000u | kRed);
  ASSERT_FALSE(photo.empty());
  ScreenProgram::cBrowseWindow w;
  ASSERT_NO_FATAL_FAILURE(ScreenProgram::OpenBrowseWindow(folder, photo, w));
  HWND list = ScreenProgram::VisibleChildWithId(w.browse, IDC_FILE_LIST);
  ASSERT_TRUE(list);
  const RECT r = ScreenProgram::ClientScreenRectOf(list);
  ASSERT_GT(r.right - r.left, 400);
  ASSERT_GT(r.bottom - r.top, 300);
  auto redsIn = [](RECT area) {
    const ScreenProgram::cShot shot = ScreenProgram::Grab(area);
    int n = 0;
    for (std::uint32_t c : shot.pixels) n += ScreenCheck::Near(c, kRed, 40);
    return n;
  };
  // The photo's cell, chosen first; the empty part far right and low in the list.
  ScreenProgram::Click(r.left + 50, r.top + 50, 800);
  const POINT to{r.left + 300, r.top + 220};
  const RECT beside{to.x, to.y, to.x + 110, to.y + 110};
  ASSERT_LT(redsIn(beside), 20) << "the list's empty part is not empty";
  ScreenProgram::MoveTo(r.left + 50, r.top + 50);
  Sleep(100);
  ScreenProgram::Button(true);
  for (int i = 1; i <= 20; ++i) {
    Sleep(40);
    ScreenProgram::MoveTo(r.left + 50 + (to.x - r.left - 50) * i / 20, r.top + 50 + (to.y - r.top - 50) * i / 20);
  }
  int seen = 0;
  for (int waited = 0; waited < 3000 && seen < 300; waited += 150) {
    ScreenProgram::MoveTo(to.x + (waited / 150) % 2, to.y);
    Sleep(150);
    seen = redsIn(beside);
  }
  ScreenProgram::KeyEvent(VK_ESCAPE, true);
  ScreenProgram::KeyEvent(VK_ESCAPE, false);
  Sleep(200);
  ScreenProgram::Button(false);
  Sleep(500);
  EXPECT_GE(seen, 300) << "no picture of the dragged photo beside the pointer";
  // The drag was cancelled: the photo stays where it was.
  EXPECT_TRUE(std::filesystem::exists(folder.Path() / "pics" / "drag.png"));
}
