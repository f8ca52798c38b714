// The browser, the viewer and the name prompts in the real program, as a user meets them
// on a folder of pictures: the details view after scrolling the thumbnails, a file
// dropped on a folder of the tree, the main window's title after Window > Browse, a file
// that cannot be read in the viewer, and the New Layout prompt's title. One run; the
// checks read the files on disk and what the program shows.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/screen_check_win.h"
#include "app/test_program_win.h"
#include "fileformats/exif/exif_info.h"
#include "fileformats/pictures/jpeg_file.h"
#include "foundation/scratch_folder.h"
#include "foundation/utf.h"
#include "raster/picture.h"
#include "resources/resource_ids.h"

namespace {

using TestProgram::Windows;

struct cState {
  std::string title, status, list, path, viewframe, cells, captureFolder;
  std::vector<std::string> windows;
};

std::vector<cState> ReadStates(const std::string& bytes) {
  return TestProgram::ReadDumps<cState>(bytes, [](cState& s, const std::string& line) {
    TestProgram::Keep(line, "title ", s.title);
    TestProgram::Keep(line, "status ", s.status);
    TestProgram::Keep(line, "browse-list ", s.list);
    TestProgram::Keep(line, "browse-path ", s.path);
    TestProgram::Keep(line, "viewframe ", s.viewframe);
    TestProgram::Keep(line, "status-cells", s.cells);
    TestProgram::Keep(line, "\t\tSaveFilePath = ", s.captureFolder);
    if (line.rfind("window ", 0) == 0) s.windows.push_back(line);
  });
}

std::string Narrow(const std::u16string& s) { return std::string(s.begin(), s.end()); }

// 64 x 32 stored: the left half red, the right half blue, with Exif Orientation 6, so the
// picture is shown 32 x 64 with red on top.
std::vector<std::uint8_t> TurnedPhoto() {
  Painter::cPicture p;
  p.Create32(64, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x) p.SetPixel(cPoint{x, y}, x < 32 ? 0xFFE00000u : 0xFF0000E0u);
  auto record = std::make_unique<PictureFile::cExifInfo>();
  record->SetOrientation(6);
  record->LayoutOffsets(false);
  p.SetInfo(std::move(record));
  PictureFile::cJpegFile jpeg;
  jpeg.options.quality = 95;
  std::vector<std::uint8_t> out;
  EXPECT_TRUE(jpeg.Encode(p, out));
  return out;
}


TEST(BrowserRoad, ViewsDropsTitlesTheViewerAndPrompts) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  const std::u16string photo = TestProgram::SavePhoto(folder, "photo.png");
  ASSERT_FALSE(photo.empty());
  // The browsed folder: enough small pictures that the last is far down the thumbnails.
  std::filesystem::create_directories(folder.Path() / "pics" / "sub");
  for (int i = 0; i < 60; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "pics/p%02d.png", i);
    ASSERT_FALSE(TestProgram::SavePhoto(folder, name, 8, 8).empty());
  }
  {
    const std::vector<std::uint8_t> bytes = TurnedPhoto();
    folder.Write("pics/turned.jpg", std::string(bytes.begin(), bytes.end()));
  }
  folder.Write("pics/broken.jpg", "not a picture");
  folder.Write("pics/sub/keep.txt", "");
  ASSERT_FALSE(TestProgram::SavePhoto(folder, "pics/moveme.png", 8, 8).empty());
  const std::u16string pics = Windows(folder.File("pics"));
  const std::u16string sub = Windows(folder.File("pics/sub"));

  std::ostringstream script;
  script << "idle\npost " << ID_WINDOW_BROWSE << "\nidle\n";
  // 0: Window > Browse shows the browse window; its title is the main window's.
  script << "listfocus " << Narrow(Windows(folder.File("pics/turned.jpg"))) << "\nidle\ndump state\n";
  // 1: thumbnails, the last file current (End scrolls to it), then the details view.
  script << "post " << ID_BROWSE_VIEW_THUMBNAIL << "\nidle\nlistfocus " << Narrow(Windows(folder.File("pics/p00.png")))
         << "\nkey " << VK_END << "\nidle\npost " << ID_BROWSE_VIEW_LIST << "\nidle\ndump state\n";
  // 2: the file dropped on the sub-folder's row of the tree: moved, and list and path
  // follow the folder.
  script << "treedrop " << Narrow(sub) << "|" << Narrow(Windows(folder.File("pics/moveme.png")))
         << "\nidle\npump\ndump state\n";
  // 3: a file that cannot be read in the viewer (its message closed), then Next.
  script << "cancel\nviewopen " << Narrow(Windows(folder.File("pics/broken.jpg"))) << "\nidle\ndump state\n";
  script << "post " << ID_FILE_NEXT << "\nidle\ndump state\n";
  // 5: the New Layout prompt, closed by its Cancel like every window from here on.
  script << "post " << ID_WINDOW_NEW_LAYOUT << "\nidle\npump\ndump state\nquit\n";

  PROCESS_INFORMATION process;
  ASSERT_TRUE(TestProgram::Start(folder, script.str(), photo, process));
  const std::vector<cState> states = TestProgram::RunUntil(process, TestProgram::LogOf(folder), 6, ReadStates, 240);
  ASSERT_EQ(states.size(), 6u) << cScratchFolder::ReadBytes(TestProgram::LogOf(folder)).size();

  // The main window names the browse window, not the photo's tab it came from.
  EXPECT_NE(states[0].title.find("Browse"), std::string::npos) << states[0].title;
  EXPECT_EQ(states[0].title.find("photo.png"), std::string::npos) << states[0].title;

  // The details view shows the current row (the last) instead of an empty page.
  EXPECT_NE(states[1].list.find(" shown 1 "), std::string::npos) << states[1].list;
  EXPECT_EQ(states[1].list.find(" current -1 "), std::string::npos) << states[1].list;

  // Moved into the sub-folder; the list shows it there and the path box names it.
  EXPECT_TRUE(std::filesystem::exists(folder.Path() / "pics" / "sub" / "moveme.png"));
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "pics" / "moveme.png"));
  EXPECT_NE(states[2].list.find("[" + Narrow(sub) + "]"), std::string::npos) << states[2].list;
  EXPECT_NE(states[2].list.find("[moveme.png]"), std::string::npos) << states[2].list;
  EXPECT_EQ(states[2].path, "browse-path [" + Narrow(sub) + "]");

  // The viewer lists the folder although the file could not be read, and Next goes on
  // to the next readable picture.
  EXPECT_EQ(states[3].viewframe.find(" of 0 "), std::string::npos) << states[3].viewframe;
  EXPECT_EQ(states[4].viewframe.find("file [broken.jpg]"), std::string::npos) << states[4].viewframe;
  EXPECT_EQ(states[4].viewframe.find("file []"), std::string::npos) << states[4].viewframe;
  EXPECT_EQ(states[4].viewframe.find(" of 0 "), std::string::npos) << states[4].viewframe;

  // The prompt has its own title.
  bool layoutPrompt = false;
  for (const std::string& w : states[5].windows) {
    EXPECT_EQ(w.find("Rename Confirm"), std::string::npos) << w;
    layoutPrompt = layoutPrompt || w.find("\"Layout name\"") != std::string::npos;
  }
  EXPECT_TRUE(layoutPrompt);
}

// A folder dragged into the batch file list brings its pictures (those of its
// sub-folders too, not other files), and the status bar counts them.
TEST(BrowserRoad, FolderDroppedOnTheBatchListAddsItsPicturesAndTheStatusCountsThem) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  const std::u16string photo = TestProgram::SavePhoto(folder, "photo.png");
  ASSERT_FALSE(photo.empty());
  std::filesystem::create_directories(folder.Path() / "batch" / "inner");
  for (const char* name : {"batch/a.png", "batch/b.jpg", "batch/inner/c.png"})
    ASSERT_FALSE(TestProgram::SavePhoto(folder, name, 16, 12).empty());
  folder.Write("batch/notes.txt", "not a picture");
  const std::u16string dropped = Windows(folder.File("batch"));
  const std::string script = "idle\npost " + std::to_string(ID_WINDOW_BATCH_PROCESS) + "\nidle\nbatchdrop " +
                             Narrow(dropped) + "\nidle\npump\ndump state\nquit\n";
  PROCESS_INFORMATION process;
  ASSERT_TRUE(TestProgram::Start(folder, script, photo, process));
  const std::vector<cState> states = TestProgram::RunUntil(process, TestProgram::LogOf(folder), 1, ReadStates);
  ASSERT_EQ(states.size(), 1u);
  const std::string log = [&] {
    const std::string bytes = cScratchFolder::ReadBytes(TestProgram::LogOf(folder));
    std::string text;
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) text += bytes[i];
    return text;
  }();
  for (const char* name : {"batch\\a.png", "batch\\b.jpg", "batch\\inner\\c.png"})
    EXPECT_NE(log.find(std::string(name) + "]"), std::string::npos) << name;
  EXPECT_EQ(log.find("notes.txt"), std::string::npos);
  EXPECT_NE(states[0].cells.find("[1/3]"), std::string::npos) << states[0].cells;
}

// The browse list's rows carry the shell's icons, not the link overlay's small box Wine
// answers for every item when the overlay is asked with the index: in the details view
// each row's icon cell holds a whole icon.
TEST(BrowserRoad, ListRowsShowTheShellsIcons) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  std::filesystem::create_directories(folder.Path() / "icons" / "sub");
  for (const char* name : {"icons/a.png", "icons/b.jpg"}) ASSERT_FALSE(TestProgram::SavePhoto(folder, name, 16, 12).empty());
  std::ostringstream script;
  script << "idle\npost " << ID_WINDOW_BROWSE << "\nidle\nlistfocus " << Narrow(Windows(folder.File("icons/b.jpg")))
         << "\nidle\npost " << ID_BROWSE_VIEW_LIST << "\nidle\npump\nwait 300\naim id " << IDC_FILE_LIST
         << "\nshot rows\nquit\n";
  PROCESS_INFORMATION process;
  ASSERT_TRUE(TestProgram::Start(folder, script.str(), u"", process));
  EXPECT_TRUE(TestProgram::WaitForEnd(process, 120000));
  const std::vector<std::string> log = ScreenCheck::Lines(cScratchFolder::ReadBytes(TestProgram::LogOf(folder)));
  const ScreenCheck::cShot shot = ScreenCheck::LoadShot(log, "rows");
  ASSERT_TRUE(shot.loaded);
  ASSERT_GT(shot.Width(), 160);
  // The last file's row is the chosen one (its band in the selection colour gives the row
  // height); the folder's row (folders come first) and the other file's lie above it, below
  // the white under the header.
  auto white = [&](int y) { return ScreenCheck::Near(shot.At(150, y), 0xFFFFFF, 8); };
  int whiteTop = -1, chosenTop = -1, chosenBottom = -1;
  for (int y = 0; y < shot.Height() && chosenBottom < 0; ++y) {
    if (whiteTop < 0 && white(y)) whiteTop = y;
    if (whiteTop >= 0 && chosenTop < 0 && !white(y)) chosenTop = y;
    if (chosenTop >= 0 && y > chosenTop && white(y)) chosenBottom = y;
  }
  ASSERT_GT(whiteTop, 0);
  ASSERT_GT(chosenBottom, chosenTop);
  const int height = chosenBottom - chosenTop;
  ASSERT_EQ((chosenTop - whiteTop + height / 2) / height, 2) << "the folder and a file above the last file";
  // A row's ink in its icon cell (x 0-19) against the row's own background, read past
  // the names: a 16-pixel icon gives over 100 pixels, the overlay's box under 90.
  auto ink = [&](int top) {
    int count = 0;
    for (int y = top; y < top + height; ++y)
      for (int x = 0; x < 20; ++x) count += ScreenCheck::Near(shot.At(x, y), shot.At(150, y), 24) ? 0 : 1;
    return count;
  };
  for (int top : {chosenTop - 2 * height, chosenTop - height, chosenTop})
    EXPECT_GE(ink(top), 95) << "the row at line " << top << " of " << height << " shows no whole icon";
}

// The slide show's Play button shows what a click does: its face and its tip turn to
// Stop while the show plays and back to Play after the pause. The pointer leaves the
// button between the looks, so each tip is shown afresh. Each look is taken a few times,
// a moment apart: on a busy machine the screen can lag behind what the bar painted, and a
// tip can come late, so a look passes when one of its takes shows the face and the tip.
// The show stops by itself after the folder's last picture (3 s a picture): the folder
// holds enough pictures that a slow machine's looks end long before that.
TEST(BrowserRoad, SlideShowPlayButtonFollowsPlayAndPause) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  std::filesystem::create_directories(folder.Path() / "show");
  for (char letter = 'a'; letter <= 'p'; ++letter)
    ASSERT_FALSE(TestProgram::SavePhoto(folder, (std::string("show/") + letter + ".png").c_str(), 320, 240).empty());
  constexpr int kTakes = 4;
  const std::string play = std::to_string(ID_SLIDESHOW_PLAY), stop = std::to_string(ID_SLIDESHOW_STOP),
                    previous = "aim id 1189\nmouse move 6 6\nwait 300\n";
  auto look = [](const std::string& name) {
    std::string steps = "wait 800\n";
    for (int take = 0; take < kTakes; ++take)
      steps += (take ? "wait 400\n" : "") + std::string("tips\nshot ") + name + "-" + std::to_string(take) + "\n";
    return steps;
  };
  std::ostringstream script;
  script << "idle\nviewopen " << Narrow(Windows(folder.File("show/a.png"))) << "\npump\npost " << ID_VIEW_SLIDE_SHOW
         << "\npump\nwait 500\n";
  script << "aim id " << play << "\nmouse move 6 6\n" << look("before") << "mouse click 6 6\nwait 300\n" << previous;
  script << "aim id " << stop << "\nmouse move 7 7\n" << look("playing") << "mouse click 7 7\nwait 300\n" << previous;
  script << "aim id " << play << "\nmouse move 6 6\n" << look("paused") << "aim main\ntap 27\nwait 300\nquit\n";
  PROCESS_INFORMATION process;
  ASSERT_TRUE(TestProgram::Start(folder, script.str(), u"", process));
  EXPECT_TRUE(TestProgram::WaitForEnd(process, 120000));
  const std::vector<std::string> log = ScreenCheck::Lines(cScratchFolder::ReadBytes(TestProgram::LogOf(folder)));
  EXPECT_TRUE(ScreenCheck::LinesStarting(log, "aim").empty())
      << "a button was not found under its command: " << ::testing::PrintToString(log);
  // The Play and Stop tips of each take, by the shot that follows them.
  std::map<std::string, std::vector<std::string>> tips;
  std::vector<std::string> pending;
  for (const std::string& line : log) {
    if (ScreenCheck::StartsWith(line, "tip ")) {
      const std::vector<std::string> one = ScreenCheck::TipsShown({line});
      if (!one.empty() && (one[0] == "Play" || one[0] == "Stop")) pending.push_back(one[0]);
    } else if (ScreenCheck::StartsWith(line, "shot ")) {
      const std::string name = line.substr(5, line.find(' ', 5) - 5);
      tips[name] = pending;
      pending.clear();
    }
  }
  // The faces: a red square while playing, no red in the Play triangle's face.
  auto red = [](const ScreenCheck::cShot& shot) {
    int count = 0;
    for (int y = 0; y < shot.Height(); ++y)
      for (int x = 0; x < shot.Width(); ++x) {
        const std::uint32_t c = shot.At(x, y);
        count += (c >> 16 & 0xFF) > 160 && (c >> 8 & 0xFF) < 120 && (c & 0xFF) < 120;
      }
    return count;
  };
  struct cLook {
    const char* name;
    const char* tip;
    bool playing;
  };
  for (const cLook& expected :
       {cLook{"before", "Play", false}, cLook{"playing", "Stop", true}, cLook{"paused", "Play", false}}) {
    SCOPED_TRACE(expected.name);
    bool face = false, tip = false;
    std::string seen, lastTip;
    for (int take = 0; take < kTakes; ++take) {
      const std::string name = std::string(expected.name) + "-" + std::to_string(take);
      const ScreenCheck::cShot shot = ScreenCheck::LoadShot(log, name);
      ASSERT_TRUE(shot.loaded) << name;
      const int reds = red(shot);
      face = face || (expected.playing ? reds > 40 : reds == 0);
      for (const std::string& t : tips[name]) {
        tip = tip || t == expected.tip;
        lastTip = t;
      }
      seen += " " + std::to_string(reds);
    }
    EXPECT_TRUE(face) << "red pixels of the takes:" << seen;
    EXPECT_TRUE(tip) << "no take showed the " << expected.tip << " tip";
    // A tip of the other command may linger, but the last one shown names the button's.
    EXPECT_EQ(lastTip, expected.tip);
  }
}

// The test program's own Desktop and Pictures lie in its folder, never in the host's home
// (where Wine maps the user's folders, so that pictures left there changed what roads saw
// and weighed): the browser starts in the empty Pictures, captures go to the Desktop, and
// the browse list's Go To Folder commands land in the program's own folders.
TEST(BrowserRoad, TheTestProgramsUserFoldersLieInItsOwnFolder) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  std::ostringstream script;
  script << "idle\ndump state\npost " << ID_WINDOW_BROWSE << "\nidle\n";
  // Window > Browse, then Go To Folder; Pictures last: the list leaves the starting folder
  // and comes back to it.
  for (int command : {ID_BROWSE_MYDESKTOP, ID_BROWSE_MYDOCUMENT, ID_BROWSE_MYPICTURE})
    script << "post " << command << "\nidle\ndump state\n";
  script << "quit\n";
  PROCESS_INFORMATION process;
  ASSERT_TRUE(TestProgram::Start(folder, script.str(), u"", process));
  const std::vector<cState> states = TestProgram::RunUntil(process, TestProgram::LogOf(folder), 4, ReadStates, 120);
  ASSERT_EQ(states.size(), 4u) << cScratchFolder::ReadBytes(TestProgram::LogOf(folder));
  const std::string home = Narrow(Windows(folder.File("TestHome")));
  EXPECT_EQ(states[0].list, "browse-list [" + home + "\\Pictures] mode 0 current -1 shown 0 rows");
  const char* goneTo[] = {"Desktop", "Documents", "Pictures"};
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(states[i + 1].list.substr(0, states[i + 1].list.find(']') + 1),
              "browse-list [" + home + "\\" + goneTo[i] + "]")
        << "Go To " << goneTo[i];
  std::string escaped;
  for (char c : home + "\\Desktop") escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
  EXPECT_EQ(states[0].captureFolder, "\t\tSaveFilePath = \"" + escaped + "\",");
}

// The histogram and the image information panels, hidden while the viewer steps to the
// next photo, show that photo when they show: the same pixels as panels that were showing
// during the step.
TEST(BrowserRoad, AHistogramShownAfterTheViewerStepsShowsTheNewPhoto) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  std::filesystem::create_directories(folder.Path() / "pics");
  ASSERT_FALSE(TestProgram::SavePhoto(folder, "pics/a.png", 320, 240, 0xFF4080C0u).empty());
  ASSERT_FALSE(TestProgram::SavePhoto(folder, "pics/b.png", 280, 200, 0xFFC05020u).empty());
  const std::string shot = "\npump\nwait 400\naim id " + std::to_string(IDC_HISTOGRAM) + "\nshot ";
  const std::string info = "aim bar " + std::to_string(ID_VIEW_HIERARCHY) + "\nshot info-";
  std::ostringstream script;
  script << "idle\nviewopen " << Narrow(Windows(folder.File("pics/a.png"))) << "\npump\nwait 300\n";
  // Hidden (the view workspace starts without them) while stepping to b, then shown.
  script << "post " << ID_FILE_NEXT << "\npump\npost " << ID_VIEW_HISTOGRAM << "\npost " << ID_VIEW_HIERARCHY << shot
         << "shown-after\n" << info << "after\n";
  // Showing while stepping back to a and on to b again.
  script << "post " << ID_FILE_PREV << shot << "shown-a\n" << info << "a\npost " << ID_FILE_NEXT << shot << "shown-b\n"
         << info << "b\nquit\n";
  PROCESS_INFORMATION process;
  ASSERT_TRUE(TestProgram::Start(folder, script.str(), u"", process));
  DWORD exitCode = 1;
  EXPECT_TRUE(TestProgram::WaitForEnd(process, 120000, &exitCode));
  // The histogram's counting threads end with the program: their tables must not fault.
  EXPECT_EQ(exitCode, 0u) << "the program ended with 0x" << std::hex << exitCode;
  const std::vector<std::string> log = ScreenCheck::Lines(cScratchFolder::ReadBytes(TestProgram::LogOf(folder)));
  EXPECT_TRUE(ScreenCheck::LinesStarting(log, "aim").empty()) << "a panel was not found";
  auto differing = [](const ScreenCheck::cShot& x, const ScreenCheck::cShot& y) {
    int count = 0;
    for (int row = 0; row < std::min(x.Height(), y.Height()); ++row)
      for (int col = 0; col < std::min(x.Width(), y.Width()); ++col) count += x.At(col, row) != y.At(col, row);
    return count;
  };
  for (const char* panel : {"shown-", "info-"}) {
    SCOPED_TRACE(panel);
    const std::string name(panel);
    const ScreenCheck::cShot after = ScreenCheck::LoadShot(log, name + "after"),
                             a = ScreenCheck::LoadShot(log, name + "a"), b = ScreenCheck::LoadShot(log, name + "b");
    ASSERT_TRUE(after.loaded && a.loaded && b.loaded);
    ASSERT_EQ(after.Width(), b.Width());
    ASSERT_EQ(after.Height(), b.Height());
    ASSERT_GT(after.Width(), 20);
    EXPECT_EQ(differing(after, b), 0);
    EXPECT_GT(differing(a, b), 20);  // the two photos' panels tell apart
  }
}

}  // namespace

// A camera's 16000 x 12000 photo made the browse window's current file by a key: the
// thumbnail panel shows it in its colour, decoded reduced for the screen, and the program
// grows by far less than one whole picture of it (768 MB at 32 bits).
TEST(BrowserRoad, ABigPhotosPreviewIsDecodedForTheScreen) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  const std::u16string edited = TestProgram::SavePhoto(folder, "photo.png");
  folder.Write("pics/keep.txt", "");
  const std::u16string other = TestProgram::SavePhoto(folder, "pics/other.png", 64, 48, 0xFF30A050u);
  ASSERT_FALSE(edited.empty());
  ASSERT_FALSE(other.empty());
  const std::u16string photo = Windows(folder.File("pics/camera.jpg"));
  {
    Painter::cPicture picture;
    ASSERT_TRUE(picture.Create32(16000, 12000));
    picture.Fill(0xFF4080C0u);
    PictureFile::cPictureSaveOptions options;
    options.quality = 90;
    options.jpegMode = 0;
    PictureFile::cPictureFileFactory factory;
    ASSERT_TRUE(factory.SavePicture(picture, photo.c_str(), options));
  }
  // The other file is made current without a word to the list; Home then moves to the
  // camera's as a user's key does, and the preview follows. A loaded machine decodes
  // slower: the preview is looked at four times, 6 to 15 seconds on.
  std::string script = "idle\nwait 500\nclock start\npost " + std::to_string(ID_WINDOW_BROWSE) + "\nidle\nlistfocus " +
                       Narrow(other) + "\ntap " + std::to_string(VK_HOME) + "\nidle\nwait 6000\n";
  for (int look = 0; look < 4; ++look)
    script += (look ? "wait 3000\n" : "") + std::string("aim id 1901\nshot preview-") + std::to_string(look) + "\n";
  script += "clock preview\n";
  const std::vector<std::string> log = TestProgram::RunToFinalShot(folder, script, edited, 240);
  const std::vector<TestProgram::cClock> clocks = TestProgram::Clocks(log);
  ASSERT_EQ(clocks.size(), 2u);
  RecordProperty("start_ws_mb", std::to_string(clocks[0].workingSetMB));
  RecordProperty("preview_peak_mb", std::to_string(clocks[1].peakMB));
  EXPECT_LT(clocks[1].peakMB - clocks[0].workingSetMB, 384)
      << clocks[0].workingSetMB << " MB at the start, peak " << clocks[1].peakMB << " MB";
  bool shown = false;
  for (int look = 0; look < 4 && !shown; ++look) {
    const ScreenCheck::cShot shot = ScreenCheck::LoadShot(log, "preview-" + std::to_string(look));
    ASSERT_TRUE(shot.loaded) << "look " << look;
    shown = ScreenCheck::CentreIs(shot, ScreenCheck::Whole(shot), 0x4080C0, 6);
  }
  EXPECT_TRUE(shown) << "the preview did not show the photo within 15 seconds";
}

// A photo of one-pixel stripes, dark (0x20) and light (0xE0) grey, larger than the
// screen, made the browse window's current file: the preview panel shows it (decoded
// reduced, its stripes averaged to mid grey), and the histogram panel then shows the
// whole photo's counts, two bars at the stripes' values, not the reduced picture's one
// bar at mid grey, nor the photo made current before.
TEST(BrowserRoad, TheHistogramOfAReducedPreviewCountsTheWholePhoto) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  const std::u16string edited = TestProgram::SavePhoto(folder, "photo.png");
  ASSERT_FALSE(edited.empty());
  std::filesystem::create_directories(folder.Path() / "pics");
  const std::u16string other = TestProgram::SavePhoto(folder, "pics/other.png", 64, 48, 0xFF30A050u);
  ASSERT_FALSE(other.empty());
  const std::u16string photo = Windows(folder.File("pics/a-stripes.jpg"));
  {
    Painter::cPicture picture;
    ASSERT_TRUE(picture.Create32(2600, 1600));  // on a 1280 x 800 screen: decoded at 1/2
    for (int y = 0; y < picture.height; ++y)
      for (int x = 0; x < picture.width; ++x) picture.SetPixel(cPoint{x, y}, x % 2 ? 0xFFE0E0E0u : 0xFF202020u);
    PictureFile::cPictureSaveOptions options;
    options.quality = 100;
    options.jpegMode = 0;
    PictureFile::cPictureFileFactory factory;
    ASSERT_TRUE(factory.SavePicture(picture, photo.c_str(), options));
  }
  // End and Home move to the other file, then to the stripes, as a user's keys do.
  const std::string histogram = "aim id " + std::to_string(IDC_HISTOGRAM) + "\nshot histogram-";
  std::string script = "idle\nwait 500\npost " + std::to_string(ID_WINDOW_BROWSE) + "\nidle\nlistfocus " +
                       Narrow(photo) + "\ntap " + std::to_string(VK_END) + "\nidle\nwait 2000\nidle\n" + histogram +
                       "other\ntap " + std::to_string(VK_HOME) + "\nidle\nwait 5000\naim id 1901\nshot preview\n";
  for (int look = 0; look < 3; ++look) script += (look ? "wait 3000\n" : "") + histogram + std::to_string(look) + "\n";
  const std::vector<std::string> log = TestProgram::RunToFinalShot(folder, script, edited, 240);
  EXPECT_TRUE(ScreenCheck::LinesStarting(log, "aim").empty()) << ::testing::PrintToString(log);
  const ScreenCheck::cShot preview = ScreenCheck::LoadShot(log, "preview");
  ASSERT_TRUE(preview.loaded);
  EXPECT_TRUE(ScreenCheck::CentreIs(preview, ScreenCheck::Whole(preview), 0x808080, 24))
      << "the preview panel does not show the stripes";
  // Whether the histogram has a bar at a value: a pixel of the row at 60 % of its height,
  // near the value's column, far from that row's most common colour (the background).
  auto barAt = [](const ScreenCheck::cShot& shot, int value) {
    const int row = shot.Height() * 6 / 10;
    std::map<std::uint32_t, int> seen;
    for (int x = 0; x < shot.Width(); ++x) ++seen[shot.At(x, row) & 0xFFFFFF];
    const std::uint32_t background =
        std::max_element(seen.begin(), seen.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
    const int centre = (value * 256 / 255 * shot.Width() + shot.Width() / 2) / 256;
    for (int x = std::max(1, centre - 4); x <= std::min(shot.Width() - 2, centre + 4); ++x)
      if (!ScreenCheck::Near(shot.At(x, row) & 0xFFFFFF, background, 12)) return true;
    return false;
  };
  const ScreenCheck::cShot before = ScreenCheck::LoadShot(log, "histogram-other");
  ASSERT_TRUE(before.loaded);
  ASSERT_GT(before.Width(), 60);
  EXPECT_TRUE(barAt(before, 0xA0)) << "the other photo's green bar";
  const ScreenCheck::cShot last = ScreenCheck::LoadShot(log, "histogram-2");
  ASSERT_TRUE(last.loaded);
  EXPECT_TRUE(barAt(last, 0x20));
  EXPECT_TRUE(barAt(last, 0xE0));
  EXPECT_FALSE(barAt(last, 0x80)) << "the reduced picture's counts";
  EXPECT_FALSE(barAt(last, 0xA0)) << "the other photo's counts";
}

// Two damaged files between two photos in the viewer: a click on Next tells of each
// and goes on to the photo beyond them, and Previous comes back the same way, instead
// of stopping at the first damaged file at every click.
TEST(BrowserRoad, TheViewersNextAndPreviousPassOverDamagedFiles) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  std::filesystem::create_directories(folder.Path() / "pics");
  const std::u16string first = TestProgram::SavePhoto(folder, "pics/a.png", 400, 300, 0xFF4080C0u);
  ASSERT_FALSE(first.empty());
  folder.Write("pics/b.jpg", "not a picture");
  folder.Write("pics/c.png", "not a picture either");
  ASSERT_FALSE(TestProgram::SavePhoto(folder, "pics/d.png", 400, 300, 0xFFE03020u).empty());
  std::ostringstream script;
  script << "idle\ncancel\nviewopen " << Narrow(first) << "\npump\nwait 500\n";
  for (int command : {ID_FILE_NEXT, ID_FILE_PREV})
    script << "aim button " << command << "\nmouse click 8 8\nwait 1500\nidle\ndump state\naim main\nshot after-"
           << command << "\n";
  script << "quit\n";
  PROCESS_INFORMATION process;
  ASSERT_TRUE(TestProgram::Start(folder, script.str(), u"", process));
  EXPECT_TRUE(TestProgram::WaitForEnd(process, 120000));
  const std::string bytes = cScratchFolder::ReadBytes(TestProgram::LogOf(folder));
  const std::vector<cState> states = ReadStates(bytes);
  const std::vector<std::string> log = ScreenCheck::Lines(bytes);
  ASSERT_EQ(states.size(), 2u) << ::testing::PrintToString(log);
  EXPECT_TRUE(ScreenCheck::LinesStarting(log, "aim").empty()) << ::testing::PrintToString(log);
  struct cLook {
    int command;
    const char* file;
    std::uint32_t colour;
  };
  const cLook looks[] = {{ID_FILE_NEXT, "d.png", 0xE03020}, {ID_FILE_PREV, "a.png", 0x4080C0}};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(looks[i].file);
    EXPECT_NE(states[i].viewframe.find(std::string("file [") + looks[i].file + "]"), std::string::npos)
        << states[i].viewframe;
    const ScreenCheck::cShot shot = ScreenCheck::LoadShot(log, "after-" + std::to_string(looks[i].command));
    ASSERT_TRUE(shot.loaded);
    EXPECT_TRUE(ScreenCheck::CentreIs(shot, ScreenCheck::Whole(shot), looks[i].colour, 12));
  }
  // Each damaged file passed was told of, once per pass.
  int told = 0;
  for (const cState& s : states)
    for (const std::string& w : s.windows) told += w.find("Failed to open") != std::string::npos;
  EXPECT_EQ(told, 4);
}

// The slide show's zoom box names the zoom of the picture on show: a large photo fitted
// to the screen, then with Right a small one shown at 100 percent, and with Left the
// large one again.
TEST(BrowserRoad, TheSlideShowsZoomBoxFollowsEachStep) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  std::filesystem::create_directories(folder.Path() / "show");
  const std::u16string large = TestProgram::SavePhoto(folder, "show/a.png", 2400, 1800, 0xFF4080C0u);
  ASSERT_FALSE(large.empty());
  ASSERT_FALSE(TestProgram::SavePhoto(folder, "show/b.png", 100, 80, 0xFFE03020u).empty());
  std::ostringstream script;
  script << "idle\nviewopen " << Narrow(large) << "\npump\npost " << ID_VIEW_SLIDE_SHOW << "\npump\nwait 500\n";
  script << "texts\ntap " << VK_RIGHT << "\nwait 800\ntexts\ntap " << VK_LEFT << "\nwait 800\ntexts\naim main\ntap 27\n"
         << "wait 300\nquit\n";
  PROCESS_INFORMATION process;
  ASSERT_TRUE(TestProgram::Start(folder, script.str(), u"", process));
  EXPECT_TRUE(TestProgram::WaitForEnd(process, 120000));
  const std::vector<std::string> log = ScreenCheck::Lines(cScratchFolder::ReadBytes(TestProgram::LogOf(folder)));
  // The box is the tool bar's one edit box, after its Always Show check box.
  std::vector<std::string> boxes;
  bool inBar = false;
  for (const std::string& line : log) {
    if (line == "texts") inBar = false;
    if (line.find("\"Always Show\"") != std::string::npos) inBar = true;
    if (inBar && ScreenCheck::StartsWith(line, "w Edit ")) {
      boxes.push_back(line.substr(line.find('"')));
      inBar = false;
    }
  }
  ASSERT_EQ(boxes.size(), 3u) << ::testing::PrintToString(log);
  EXPECT_NE(boxes[0], "\"100\"");  // fitted: the photo is larger than any screen here
  EXPECT_EQ(boxes[1], "\"100\"");
  EXPECT_EQ(boxes[2], boxes[0]);
}

// The browse window as a user meets it on a folder of pictures, by real keys and clicks:
// Ctrl+A in the path box takes the whole path for a new one; Refresh keeps an open branch
// of the folder tree open; a PNG file's size shows in the information panel; Delete on
// the tool bar is offered for the chosen file and asks about it; the details view shows each date whole;
// and a rename to a name with ':' is refused with a message (closed by the script) and
// the rename box comes back holding the typed name.
TEST(BrowserRoad, PathBoxRefreshInfoDeleteDatesAndRenameInTheBrowseWindow) {
  constexpr int kPathBoxId = 41021;  // the browse window's path box
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  std::filesystem::create_directories(folder.Path() / "a" / "a1");
  std::filesystem::create_directories(folder.Path() / "b");
  for (const char* name : {"a/a1/x.png", "b/name.png", "b/pic.png"})
    ASSERT_FALSE(TestProgram::SavePhoto(folder, name, 40, 30).empty());
  const std::string b = Narrow(Windows(folder.File("b")));
  std::ostringstream script;
  script << "idle\npost " << ID_WINDOW_BROWSE << "\nidle\nlistfocus " << Narrow(Windows(folder.File("a/a1/x.png")))
         << "\nidle\npump\n";
  // 0: the path box: a click, Ctrl+A, the new path typed over the old one and Return.
  script << "aim id " << kPathBoxId << "\nmouse click 40 6\ntap 65 ctrl\ntype " << b
         << "\ntap 13\nidle\npump\nwait 300\ndump state\n";
  // 1: the tree with "a" open beside the chosen "b", before and after the frame's
  // Refresh, and the list's chosen file (pic.png) after it.
  script << "listfocus " << Narrow(Windows(folder.File("b/pic.png"))) << "\nidle\naim id " << IDC_FILE_TREE
         << "\nshot tree-before\naim button " << ID_BROWSE_REFRESH
         << "\nmouse move 8 8\nwait 300\nmouse click 8 8\nidle\npump\nwait 300\naim id " << IDC_FILE_TREE
         << "\nshot tree-after\ndump state\n";
  // The information panel for a PNG file made current by a key (Right from name.png).
  script << "listfocus " << Narrow(Windows(folder.File("b/name.png"))) << "\nidle\ntap " << VK_RIGHT
         << "\nidle\npump\nwait 600\naim bar " << ID_VIEW_HIERARCHY << "\nshot info-png\n";
  // 2: Delete on the tool bar as it shows for the chosen file, then clicked: the shell's
  // question is answered No.
  script << "listfocus " << Narrow(Windows(folder.File("b/pic.png"))) << "\nidle\npump\nwait 300\naim button "
         << ID_BROWSE_DELETE << "\nshot delete-face\nanswer 7\nmouse move 8 8\nwait 300\nmouse click 8 8\n"
         << "wait 1500\npump\ndump state\n";
  // The details view's rows.
  script << "post " << ID_BROWSE_VIEW_LIST << "\nidle\npump\nwait 300\naim id " << IDC_FILE_LIST
         << "\nmouse move 6 -6\nwait 200\nshot rows\n";
  // 3: F2 on name.png, "gr:een" typed over the name (the extension stays) and Return: the
  // message, then the rename box again.
  script << "cancel\nlistfocus " << Narrow(Windows(folder.File("b/name.png")))
         << "\nidle\ntap 113\nwait 300\ntype gr:een\ntap 13\nwait 1500\npump\ntexts\ndump state\ntap 27\nwait 300\n"
         << "quit\n";
  PROCESS_INFORMATION process;
  ASSERT_TRUE(TestProgram::Start(folder, script.str(), u"", process));
  EXPECT_TRUE(TestProgram::WaitForEnd(process, 180000));
  const std::string bytes = cScratchFolder::ReadBytes(TestProgram::LogOf(folder));
  const std::vector<cState> states = ReadStates(bytes);
  const std::vector<std::string> log = ScreenCheck::Lines(bytes);
  ASSERT_EQ(states.size(), 4u) << ::testing::PrintToString(log);
  EXPECT_TRUE(ScreenCheck::LinesStarting(log, "aim").empty()) << ::testing::PrintToString(log);

  // Ctrl+A chose the whole old path: the typed one replaced it and was browsed to.
  EXPECT_EQ(states[0].path, "browse-path [" + b + "]");
  EXPECT_NE(states[0].list.find("[" + b + "]"), std::string::npos) << states[0].list;

  // Refresh read the tree again with the same branches open: the same rows, pixel for pixel.
  {
    const ScreenCheck::cShot before = ScreenCheck::LoadShot(log, "tree-before"),
                             after = ScreenCheck::LoadShot(log, "tree-after");
    ASSERT_TRUE(before.loaded && after.loaded);
    ASSERT_EQ(before.Width(), after.Width());
    ASSERT_EQ(before.Height(), after.Height());
    EXPECT_EQ(ScreenCheck::CountChanged(before, after, ScreenCheck::Whole(before)), 0);
  }
  // And the list kept its chosen file (pic.png, the second) as the current one.
  EXPECT_NE(states[1].list.find(" current 1 "), std::string::npos) << states[1].list;

  // The PNG's Width and Height rows under the panel's header (an empty tree is all white).
  {
    const ScreenCheck::cShot info = ScreenCheck::LoadShot(log, "info-png");
    ASSERT_TRUE(info.loaded);
    ASSERT_GT(info.Height(), 120);
    int ink = 0;
    // Inside the panel's frame, below its caption and header.
    for (int y = 45; y < 110; ++y)
      for (int x = 4; x < info.Width() - 4; ++x) ink += ScreenCheck::Near(info.At(x, y), 0xFFFFFF, 60) ? 0 : 1;
    EXPECT_GT(ink, 60) << "the information panel is empty for a PNG file";
  }

  // Delete is offered for the chosen file: its face in colour (the red of the bin's
  // stripes), not greyed.
  {
    const ScreenCheck::cShot face = ScreenCheck::LoadShot(log, "delete-face");
    ASSERT_TRUE(face.loaded);
    int red = 0;
    for (int y = 0; y < face.Height(); ++y)
      for (int x = 0; x < face.Width(); ++x) {
        const int r = face.At(x, y) >> 16 & 0xFF, g = face.At(x, y) >> 8 & 0xFF, b = face.At(x, y) & 0xFF;
        red += r - std::max(g, b) > 40;
      }
    EXPECT_GE(red, 10) << "the tool bar's Delete is grey";
  }
  // A click on it brings the shell's question (answered No, so the file stays).
  EXPECT_FALSE(states[2].windows.empty()) << "the click on Delete did nothing";
  EXPECT_TRUE(std::filesystem::exists(folder.Path() / "b" / "pic.png"));

  // Each date in the details view ends in a letter or a digit, not in a cut's dots: the
  // last ink of a row (the date column is the last) is taller than a dot.
  {
    const ScreenCheck::cShot rows = ScreenCheck::LoadShot(log, "rows");
    ASSERT_TRUE(rows.loaded);
    auto ink = [&](int x, int y) { return !ScreenCheck::Near(rows.At(x, y), 0xFFFFFF, 60); };
    // The rows begin under the header, where the right edge turns white.
    // Read inside the list's focus frame.
    const int width = rows.Width() - 10;
    int top = 0;
    while (top < rows.Height() && !ScreenCheck::Near(rows.At(width, top), 0xFFFFFF, 8)) ++top;
    const int last = rows.Height() - 3;
    int checked = 0;
    for (int y = top; y < last;) {
      bool any = false;
      for (int x = 3; x < width && !any; ++x) any = ink(x, y);
      if (!any) {
        ++y;
        continue;
      }
      int bottom = y;
      for (bool more = true; more && bottom + 1 < last;) {
        more = false;
        for (int x = 3; x < width && !more; ++x) more = ink(x, bottom + 1);
        if (more) ++bottom;
      }
      // A chosen row's band reaches the left edge: only the others are read.
      if (!ink(3, (y + bottom) / 2)) {
        int right = -1;
        for (int yy = y; yy <= bottom; ++yy)
          for (int x = width - 1; x > right; --x)
            if (ink(x, yy)) {
              right = x;
              break;
            }
        int tall = 0;
        for (int yy = y; yy <= bottom; ++yy) tall += ink(right, yy) || ink(right - 1, yy) ? 1 : 0;
        EXPECT_GT(tall, 4) << "the row at line " << y << " ends in dots at x " << right;
        ++checked;
      }
      y = bottom + 1;
    }
    EXPECT_GE(checked, 1);
  }

  // The refusal was told, the rename box came back with the name as typed (before the
  // kept extension), the file kept its.
  bool told = false;
  for (const std::string& w : states[3].windows) told = told || w.find("cannot hold") != std::string::npos;
  EXPECT_TRUE(told) << ::testing::PrintToString(states[3].windows);
  bool boxAgain = false;
  for (const std::string& line : log)
    boxAgain = boxAgain || (ScreenCheck::StartsWith(line, "w ") && line.size() > 12 &&
                            line.substr(line.size() - 12) == "\"gr:een.png\"");
  EXPECT_TRUE(boxAgain);
  EXPECT_TRUE(std::filesystem::exists(folder.Path() / "b" / "name.png"));
}

// A right click on a picture of the browse list: its menu offers Rename once. The
// program's Rename (an edit in place) covers the shell's own, which stays out.
TEST(BrowserRoad, AFilesMenuOffersRenameOnce) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  std::filesystem::create_directories(folder.Path() / "pics");
  const std::u16string photo = TestProgram::SavePhoto(folder, "pics/a.png", 64, 48);
  ASSERT_FALSE(photo.empty());
  const std::string script = "idle\npost " + std::to_string(ID_WINDOW_BROWSE) + "\nidle\nlistfocus " +
                             std::string(photo.begin(), photo.end()) + "\nidle\npump\nwait 500\naim id " +
                             std::to_string(IDC_FILE_LIST) + "\nmouse rclick 55 50\nwait 500\nquit\n";
  PROCESS_INFORMATION process;
  ASSERT_TRUE(TestProgram::Start(folder, script, u"", process));
  EXPECT_TRUE(TestProgram::WaitForEnd(process, 120000));
  const std::vector<std::string> log = ScreenCheck::Lines(cScratchFolder::ReadBytes(TestProgram::LogOf(folder)));
  const std::vector<std::string> menus = ScreenCheck::LinesStarting(log, "mouse: menu texts ");
  ASSERT_EQ(menus.size(), 1u) << "no menu came up" << ::testing::PrintToString(log);
  std::vector<std::string> items;
  std::istringstream in(menus[0].substr(std::string("mouse: menu texts ").size()));
  for (std::string item; std::getline(in, item, '|');) {
    std::string plain;
    for (char c : item)
      if (c != '&') plain += c;
    if (!plain.empty()) items.push_back(plain.substr(0, plain.find('\t')));
  }
  EXPECT_EQ(std::count(items.begin(), items.end(), "Rename"), 1) << menus[0];
  // The shell's other file commands are still offered.
  EXPECT_NE(std::find(items.begin(), items.end(), "Copy"), items.end()) << menus[0];
}

// A red picture made current by a key shows in the thumbnail panel and the status bar;
// another folder then typed in the path box has no current file, so neither may go on
// showing the red one, nor the information panel its size.
TEST(BrowserRoad, AnotherFolderLeavesNothingOfTheLastOnesFileShown) {
  constexpr int kPathBoxId = 41021;
  constexpr int kPreviewId = 1901;
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  std::filesystem::create_directories(folder.Path() / "a");
  std::filesystem::create_directories(folder.Path() / "b");
  ASSERT_FALSE(TestProgram::SavePhoto(folder, "a/red1.png", 90, 60, 0xFFE02020u).empty());
  ASSERT_FALSE(TestProgram::SavePhoto(folder, "a/red2.png", 90, 60, 0xFFE02020u).empty());
  ASSERT_FALSE(TestProgram::SavePhoto(folder, "b/blue.png", 90, 60, 0xFF2040E0u).empty());
  std::ostringstream script;
  script << "idle\npost " << ID_WINDOW_BROWSE << "\nidle\nlistfocus " << Narrow(Windows(folder.File("a/red1.png")))
         << "\ntap " << VK_RIGHT << "\nidle\npump\nwait 1500\naim id " << kPreviewId << "\nshot preview-a\naim bar "
         << ID_VIEW_HIERARCHY << "\nshot info-a\ndump state\n";
  script << "aim id " << kPathBoxId << "\nmouse click 40 6\ntap 65 ctrl\ntype " << Narrow(Windows(folder.File("b")))
         << "\ntap 13\nidle\npump\nwait 1500\naim id " << kPreviewId << "\nshot preview-b\naim bar "
         << ID_VIEW_HIERARCHY << "\nshot info-b\ndump state\nquit\n";
  PROCESS_INFORMATION process;
  ASSERT_TRUE(TestProgram::Start(folder, script.str(), u"", process));
  EXPECT_TRUE(TestProgram::WaitForEnd(process, 120000));
  const std::string bytes = cScratchFolder::ReadBytes(TestProgram::LogOf(folder));
  const std::vector<cState> states = ReadStates(bytes);
  const std::vector<std::string> log = ScreenCheck::Lines(bytes);
  ASSERT_EQ(states.size(), 2u) << ::testing::PrintToString(log);
  EXPECT_TRUE(ScreenCheck::LinesStarting(log, "aim").empty()) << ::testing::PrintToString(log);
  auto reds = [&](const std::string& name) {
    const ScreenCheck::cShot shot = ScreenCheck::LoadShot(log, name);
    EXPECT_TRUE(shot.loaded) << name;
    int n = 0;
    for (int y = 0; y < shot.Height(); ++y)
      for (int x = 0; x < shot.Width(); ++x) n += ScreenCheck::Near(shot.At(x, y), 0xE02020, 40);
    return n;
  };
  // Ink inside the information panel, below its caption and header.
  auto info = [&](const std::string& name) {
    const ScreenCheck::cShot shot = ScreenCheck::LoadShot(log, name);
    EXPECT_TRUE(shot.loaded) << name;
    int ink = 0;
    for (int y = 45; y < std::min(110, shot.Height()); ++y)
      for (int x = 4; x < shot.Width() - 4; ++x) ink += ScreenCheck::Near(shot.At(x, y), 0xFFFFFF, 60) ? 0 : 1;
    return ink;
  };
  // In the first folder the red file shows (the road's own check that it is seen).
  ASSERT_GT(reds("preview-a"), 500) << "the thumbnail panel did not show the red picture";
  ASSERT_NE(states[0].status.find("red2.png"), std::string::npos) << states[0].status;
  ASSERT_GT(info("info-a"), 60) << "the information panel is empty for the red picture";
  // The other folder is shown, and nothing of the red file is left.
  EXPECT_NE(states[1].list.find("[" + Narrow(Windows(folder.File("b"))) + "]"), std::string::npos) << states[1].list;
  EXPECT_LT(reds("preview-b"), 20) << "the thumbnail panel still shows the last folder's file";
  EXPECT_EQ(states[1].status.find("red2.png"), std::string::npos) << states[1].status;
  EXPECT_LT(info("info-b"), 20) << "the information panel still shows the last folder's file";
}

// F2 on a picture of the browse list and a new name typed over the old one, as a user
// renames: the file keeps its extension (so it stays a picture, and in the list), for a
// Latin name and for a Korean one.
TEST(BrowserRoad, ANameTypedOverARenamedPictureKeepsItsExtension) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  const std::filesystem::path b = folder.Path() / "b";
  std::filesystem::create_directories(b);
  const std::u16string red = u"\uBE68\uAC15";   // the Korean for red
  const std::u16string blue = u"\uD30C\uB791";  // and for blue
  ASSERT_FALSE(TestProgram::SavePhoto(folder, "b/name.png", 40, 30).empty());
  ASSERT_FALSE(TestProgram::SavePhoto(folder, "b/red.png", 40, 30, 0xFFE02020u).empty());
  std::filesystem::rename(b / "red.png", b / (red + u".png"));
  // UTF-8 with its mark: the Korean names of the script read as typed.
  std::ostringstream script;
  script << "\xEF\xBB\xBFidle\npost " << ID_WINDOW_BROWSE << "\nidle\n";
  const std::pair<std::u16string, std::u16string> renames[] = {{u"name.png", u"renamed"}, {red + u".png", blue}};
  for (const auto& [file, typed] : renames)
    script << "listfocus " << Utf16ToUtf8(Windows((b / file).u16string())) << "\nidle\ntap 113\nwait 300\ntype "
           << Utf16ToUtf8(typed) << "\ntap 13\nwait 1500\npump\n";
  script << "quit\n";
  PROCESS_INFORMATION process;
  ASSERT_TRUE(TestProgram::Start(folder, script.str(), u"", process));
  EXPECT_TRUE(TestProgram::WaitForEnd(process, 120000));
  EXPECT_TRUE(std::filesystem::exists(b / "renamed.png")) << "the typed name lost the extension";
  EXPECT_FALSE(std::filesystem::exists(b / "renamed"));
  EXPECT_FALSE(std::filesystem::exists(b / "name.png"));
  EXPECT_TRUE(std::filesystem::exists(b / (blue + u".png"))) << "the Korean name lost the extension";
  EXPECT_FALSE(std::filesystem::exists(b / blue));
  EXPECT_FALSE(std::filesystem::exists(b / (red + u".png")));
}

// New Folder in the browse window names the folder in the program's language: "New
// Folder" in English, its Korean text in Korean; Return keeps the name offered.
TEST(BrowserRoad, ANewFolderIsNamedInTheProgramsLanguage) {
  const struct {
    const wchar_t* language;
    std::u16string name;
  } cases[] = {{L"/language:English", u"New Folder"}, {L"/language:Korean", u"\uC0C8 \uD3F4\uB354"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.name));
    cScratchFolder folder;
    ASSERT_TRUE(TestProgram::CopyProgram(folder));
    std::filesystem::create_directories(folder.Path() / "b");
    ASSERT_FALSE(TestProgram::SavePhoto(folder, "b/pic.png", 40, 30).empty());
    std::ostringstream script;
    script << "idle\npost " << ID_WINDOW_BROWSE << "\nidle\nlistfocus " << Narrow(Windows(folder.File("b/pic.png")))
           << "\nidle\npost " << ID_BROWSE_NEW_FOLDER << "\nidle\nwait 500\ntap 13\nwait 1000\npump\nquit\n";
    PROCESS_INFORMATION process;
    ASSERT_TRUE(TestProgram::Start(folder, script.str(), u"", process, false, c.language));
    EXPECT_TRUE(TestProgram::WaitForEnd(process, 120000));
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / "b" / c.name));
    std::string made;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path() / "b"))
      if (entry.is_directory()) made += Utf16ToUtf8(entry.path().filename().u16string()) + " ";
    EXPECT_EQ(made, Utf16ToUtf8(c.name) + " ");
  }
}

// The pointer rests on the first thumbnail of a long folder until its tip shows; End then
// scrolls the list to the last picture under the still pointer. The first file's tip must
// not stay up over another picture.
TEST(BrowserRoad, AKeyThatScrollsTheListTakesTheLastItemsTipAway) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  std::filesystem::create_directories(folder.Path() / "b");
  for (int i = 0; i < 80; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "b/p%03d.png", i);
    ASSERT_FALSE(TestProgram::SavePhoto(folder, name, 40, 30).empty());
  }
  std::ostringstream script;
  script << "idle\npost " << ID_WINDOW_BROWSE << "\nidle\nlistfocus " << Narrow(Windows(folder.File("b/p000.png")))
         << "\nidle\npump\nwait 500\naim id " << IDC_FILE_LIST
         << "\nmouse move 50 45\nwait 200\nmouse move 55 50\nwait 2000\ntips\ntap " << VK_END
         << "\nidle\npump\nwait 800\ntips\nquit\n";
  PROCESS_INFORMATION process;
  ASSERT_TRUE(TestProgram::Start(folder, script.str(), u"", process));
  EXPECT_TRUE(TestProgram::WaitForEnd(process, 120000));
  const std::vector<std::string> log = ScreenCheck::Lines(cScratchFolder::ReadBytes(TestProgram::LogOf(folder)));
  EXPECT_TRUE(ScreenCheck::LinesStarting(log, "aim").empty()) << ::testing::PrintToString(log);
  // The tips shown before and after End, each list ended by "tips end".
  std::vector<std::vector<std::string>> looks(1);
  for (const std::string& line : log) {
    if (line == "tips end") looks.emplace_back();
    else if (ScreenCheck::StartsWith(line, "tip ")) looks.back().push_back(line);
  }
  ASSERT_GE(looks.size(), 3u) << ::testing::PrintToString(log);
  auto names = [](const std::vector<std::string>& tips, const char* file) {
    for (const std::string& tip : tips)
      if (tip.find(file) != std::string::npos) return true;
    return false;
  };
  ASSERT_TRUE(names(looks[0], "p000.png")) << "the first picture's tip never showed"
                                           << ::testing::PrintToString(looks[0]);
  EXPECT_FALSE(names(looks[1], "p000.png")) << "the first picture's tip stayed over another"
                                            << ::testing::PrintToString(looks[1]);
}
