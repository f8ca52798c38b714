// The home page's recent-file tiles as a user meets them in the real program: pictures
// and documents far too large to read whole within the home page's memory budget (a
// 3000 x 2000 PNG, RGB and RGBA, an 8000 x 6000 document of one layer) show their
// pictures, read from the screen; and a document opened from its tile, changed and saved
// shows its new picture on the home page, not the one it showed before.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/screen_program_win.h"
#include "app/test_program_win.h"
#include "document/picture_object.h"
#include "document/scene.h"
#include "fileformats/native/mv_file.h"
#include "foundation/recent_files.h"
#include "foundation/scratch_folder.h"

using namespace ScreenProgram;
using TestProgram::Windows;

namespace {

constexpr int kRecentListId = 33062;
constexpr std::uint32_t kPngColour = 0x20A040u, kAlphaColour = 0xA04020u, kWideColour = 0x4060C0u,
                        kSavedColour = 0xC03090u;

// Within 3 of the colour in each channel.
bool Near(std::uint32_t p, std::uint32_t colour) {
  for (int k = 0; k < 3; ++k)
    if (std::abs(int((p >> (8 * k)) & 255) - int((colour >> (8 * k)) & 255)) > 3) return false;
  return true;
}

int CountNear(const cShot& shot, std::uint32_t colour) {
  int count = 0;
  for (std::uint32_t p : shot.pixels) count += Near(p, colour);
  return count;
}

// Where the colour shows in the shot: the middle of its pixels; (-1, -1) when nowhere.
POINT CentreOf(const cShot& shot, std::uint32_t colour) {
  long long sx = 0, sy = 0, n = 0;
  for (int y = shot.rect.top; y < shot.rect.bottom; ++y)
    for (int x = shot.rect.left; x < shot.rect.right; ++x)
      if (Near(shot.At(x, y), colour)) {
        sx += x;
        sy += y;
        ++n;
      }
  return n ? POINT{LONG(sx / n), LONG(sy / n)} : POINT{-1, -1};
}

// Waits up to `seconds` for the recent list's shot to pass the check; the last shot.
template <class Check>
cShot WaitForList(HWND list, Check check, int seconds = 90) {
  cShot shot;
  for (int i = 0; i < seconds * 4; ++i) {
    shot = Grab(ScreenRectOf(list));
    if (check(shot)) break;
    Sleep(250);
  }
  return shot;
}

bool SavePng(const std::u16string& path, std::int32_t w, std::int32_t h, std::uint32_t rgb, bool alpha) {
  Painter::cPicture picture;
  if (!picture.Create32(w, h)) return false;
  picture.Fill(0xFF000000u | rgb);
  // A clear corner: the file keeps its alpha channel.
  if (alpha) picture.FillRect(cRect(0, 0, 16, 16), 0);
  PictureFile::cPictureFileFactory factory;
  return factory.SavePicture(picture, path.c_str(), PictureFile::cPictureSaveOptions());
}

bool SaveDocument(const std::u16string& path, std::int32_t w, std::int32_t h, std::uint32_t rgb) {
  Morlaven::cMvScene scene;
  if (!scene.SetSize({w, h})) return false;
  auto image = std::make_unique<Morlaven::cMvImage>();
  if (!image->picture.Create32(w, h)) return false;
  image->picture.Fill(0xFF000000u | rgb);
  scene.root.AddChild(std::move(image));
  Morlaven::cMvFile file;
  return file.SaveDocument(path.c_str(), scene);
}

std::uint64_t WrittenAt(const std::u16string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  GetFileAttributesExW(AsWchar(path.c_str()), GetFileExInfoStandard, &data);
  return std::uint64_t(data.ftLastWriteTime.dwHighDateTime) << 32 | data.ftLastWriteTime.dwLowDateTime;
}

}  // namespace

TEST(HomeTilesRoad, LargeFilesShowTheirPicturesAndASavedDocumentItsNewOne) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder)) << "no test program beside the tests";
  const std::u16string photo = Windows(folder.File("photo.png")), alpha = Windows(folder.File("alpha.png")),
                       wide = Windows(folder.File("wide.tmv")), saved = Windows(folder.File("saved.tmv"));
  ASSERT_TRUE(SavePng(photo, 3000, 2000, kPngColour, false));
  ASSERT_TRUE(SavePng(alpha, 3000, 2000, kAlphaColour, true));
  ASSERT_TRUE(SaveDocument(wide, 8000, 6000, kWideColour));
  ASSERT_TRUE(SaveDocument(saved, 600, 400, kSavedColour));
  {
    cRecentFileList recent;
    for (const std::u16string* path : {&photo, &alpha, &wide, &saved}) recent.Add(path->c_str());
    ASSERT_TRUE(recent.Save(folder.File("MorlavenProRecentFileList.asl").c_str()));
  }

  PROCESS_INFORMATION process{};
  ASSERT_TRUE(TestProgram::Start(folder, "idle\npump\nwhere\n", u"", process));
  const cProgramEnd end{process};
  const cWhere where = WaitForWhere(process, folder);
  ASSERT_TRUE(where.complete);
  ASSERT_FALSE(where.tabs.empty());
  HWND main = MainWindowInFront(process.dwProcessId);
  ASSERT_TRUE(main);
  HWND list = Descendant(main, kRecentListId);
  ASSERT_TRUE(list) << "no recent list on the home page";

  // Every tile shows its picture's colour: a stand-in shows light grey.
  const int least = 300;  // of a tile's 90 x 60
  cShot shot = WaitForList(list, [&](const cShot& s) {
    return CountNear(s, kPngColour) >= least && CountNear(s, kAlphaColour) >= least &&
           CountNear(s, kWideColour) >= least && CountNear(s, kSavedColour) >= least;
  });
  EXPECT_GE(CountNear(shot, kPngColour), least) << "3000 x 2000 PNG";
  EXPECT_GE(CountNear(shot, kAlphaColour), least) << "3000 x 2000 RGBA PNG";
  EXPECT_GE(CountNear(shot, kWideColour), least) << "8000 x 6000 document";
  ASSERT_GE(CountNear(shot, kSavedColour), least) << "small document";

  // The document opened for editing from its tile's menu (Edit, the second item).
  const POINT tile = CentreOf(shot, kSavedColour);
  MoveTo(tile.x, tile.y);
  Sleep(100);
  Send(MouseAt(tile.x, tile.y, MOUSEEVENTF_RIGHTDOWN));
  Sleep(100);
  Send(MouseAt(tile.x, tile.y, MOUSEEVENTF_RIGHTUP));
  Sleep(800);
  Key(VK_DOWN, false, 200);
  Key(VK_DOWN, false, 200);
  Key(VK_RETURN, false, 3000);
  // Its one layer cleared (Select All, Delete) and the document saved (Ctrl+S).
  const std::uint64_t before = WrittenAt(saved);
  Key('A', true, 500);
  Key(VK_DELETE, false, 800);
  Key('S', true, 500);
  for (int i = 0; i < 80 && WrittenAt(saved) == before; ++i) Sleep(250);
  ASSERT_NE(WrittenAt(saved), before) << "the document was not saved";

  // Back on the home page by its tab: the tile shows the cleared layer, not the colour.
  const RECT& home = where.tabs.front().rect;
  Click((home.left + home.right) / 2, (home.top + home.bottom) / 2, 800);
  shot = WaitForList(list, [&](const cShot& s) {
    return CountNear(s, kSavedColour) == 0 && CountNear(s, kWideColour) >= least;
  }, 30);
  EXPECT_EQ(CountNear(shot, kSavedColour), 0) << "the saved document's tile shows its old picture";
  EXPECT_GE(CountNear(shot, kPngColour), least);
}
