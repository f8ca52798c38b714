// The road of a new user through the built test program: it starts with a JPEG on the
// command line, opens a BMP and a TGA through File > Open (the real dialog, filled by
// a message hook), takes a dropped file, zooms with Ctrl+wheel and scrolls, flips the
// picture, saves with Ctrl+S, closes and reopens it, all driven by the hook's script.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "fileformats/pictures/bmp_file.h"
#include "fileformats/pictures/picture_file.h"
#include "foundation/scratch_folder.h"
#include "foundation/utf.h"
#include "raster/picture.h"
#include "app/test_program_win.h"

namespace {

// A picture whose every pixel differs from its mirror image.
Painter::cPicture PatternPicture(std::int32_t width, std::int32_t height) {
  Painter::cPicture picture;
  picture.Create32(width, height);
  for (std::int32_t y = 0; y < height; ++y)
    for (std::int32_t x = 0; x < width; ++x)
      picture.SetPixel(cPoint{x, y}, 0xFF000000u | std::uint32_t(x * 255 / width) << 16 | std::uint32_t(y * 255 / height) << 8 |
                                 std::uint32_t((x + y) & 0xFF));
  return picture;
}

using TestProgram::Windows;

struct cDocLine {
  std::string title;
  int width = 0, height = 0;
  std::string hash;
  int active = 0, frame = 0, maximised = 0, modified = 0;
};
struct cDump {
  std::vector<cDocLine> documents;
  int zoomPermille = -1;
  int originX = 0, originY = 0;
};

// The dumps of the log, in order.
std::vector<cDump> ReadDumps(const std::string& bytes) {
  std::string text;
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) text += bytes[i];
  std::vector<cDump> dumps;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::string word;
    words >> word;
    if (word == "documents") {
      dumps.emplace_back();
    } else if (word == "document" && !dumps.empty()) {
      cDocLine d;
      std::string skip;
      words >> skip >> d.title >> skip >> d.width >> d.height >> skip >> d.hash >> skip >> d.active >> skip >>
          d.frame >> skip >> d.maximised >> skip >> d.modified;
      dumps.back().documents.push_back(d);
    } else if (word == "view" && !dumps.empty()) {
      std::string skip;
      words >> skip >> dumps.back().zoomPermille >> skip >> dumps.back().originX >> dumps.back().originY;
    }
  }
  return dumps;
}

const cDocLine* Active(const cDump& dump) {
  for (const cDocLine& d : dump.documents)
    if (d.active) return &d;
  return nullptr;
}

}  // namespace

TEST(DocumentsRoad, StartOpenDropZoomScrollSaveAndReopen) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder)) << "no test program beside the tests";

  PictureFile::cPictureFileFactory factory;
  PictureFile::cPictureSaveOptions options;
  const Painter::cPicture photo = PatternPicture(640, 480), small = PatternPicture(120, 90), big = PatternPicture(1600, 1200);
  const std::u16string jpeg = Windows(folder.File("photo.jpg")), bmp = Windows(folder.File("small.bmp")),
                       tga = Windows(folder.File("small.tga")), dropped = Windows(folder.File("dropped.bmp"));
  ASSERT_TRUE(factory.SavePicture(photo, jpeg.c_str(), options));
  ASSERT_TRUE(factory.SavePicture(small, bmp.c_str(), options));
  ASSERT_TRUE(factory.SavePicture(small, tga.c_str(), options));
  ASSERT_TRUE(factory.SavePicture(big, dropped.c_str(), options));

  // The document steps handle their own messages; "idle" waits for a quiet queue only at
  // the start.
  std::string script = "idle\ndump\n";
  script += "open " + Utf16ToUtf8(bmp) + "\nopen " + Utf16ToUtf8(tga) + "\ndrop " + Utf16ToUtf8(dropped) + "\ndump\n";
  script += "wheel 120\ndump\nscroll -120\ndump\n";
  script += "post 1120\npump\ndump\nctrlkey 83\ndump\n";                 // flip, Ctrl+S
  script += "post 1086\npump\nopen " + Utf16ToUtf8(dropped) + "\ndump\nquit\n";  // close, reopen
  const std::u16string log = TestProgram::LogOf(folder);
  PROCESS_INFORMATION process;
  ASSERT_TRUE(TestProgram::Start(folder, script, jpeg, process));
  DWORD exitCode = 99;
  const bool ended = TestProgram::WaitForEnd(process, 240000, &exitCode);
  const std::vector<cDump> dumps = ReadDumps(cScratchFolder::ReadBytes(log));
  ASSERT_TRUE(ended) << "stopped after dump " << dumps.size();
  EXPECT_EQ(exitCode, 0u);
  ASSERT_EQ(dumps.size(), 7u);
  // Started with the JPEG: one maximised editing frame of its size.
  ASSERT_EQ(dumps[0].documents.size(), 1u);
  EXPECT_EQ(dumps[0].documents[0].title, "photo.jpg");
  EXPECT_EQ(dumps[0].documents[0].width, 640);
  EXPECT_EQ(dumps[0].documents[0].height, 480);
  EXPECT_EQ(dumps[0].documents[0].active, 1);
  EXPECT_EQ(dumps[0].documents[0].frame, 1);
  EXPECT_EQ(dumps[0].documents[0].maximised, 1);
  // Two opened through the dialog and one dropped, the dropped one active.
  ASSERT_EQ(dumps[1].documents.size(), 4u);
  const char* titles[] = {"photo.jpg", "small.bmp", "small.tga", "dropped.bmp"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(dumps[1].documents[i].title, titles[i]);
    EXPECT_EQ(dumps[1].documents[i].frame, 1);
  }
  EXPECT_EQ(dumps[1].documents[1].width, 120);
  EXPECT_EQ(dumps[1].documents[2].height, 90);
  // The BMP and the TGA hold the same pixels.
  EXPECT_EQ(dumps[1].documents[1].hash, dumps[1].documents[2].hash);
  ASSERT_NE(Active(dumps[1]), nullptr);
  EXPECT_EQ(Active(dumps[1])->title, "dropped.bmp");
  // Fitted below 1, Ctrl+wheel zooms in, the plain wheel scrolls down at that zoom.
  std::printf("zoom fitted %d, after Ctrl+wheel %d, origin %d,%d then %d,%d\n", dumps[1].zoomPermille,
              dumps[2].zoomPermille, dumps[2].originX, dumps[2].originY, dumps[3].originX, dumps[3].originY);
  EXPECT_GT(dumps[1].zoomPermille, 0);
  EXPECT_LT(dumps[1].zoomPermille, 1000);
  EXPECT_GT(dumps[2].zoomPermille, dumps[1].zoomPermille);
  EXPECT_EQ(dumps[3].zoomPermille, dumps[2].zoomPermille);
  EXPECT_TRUE(dumps[3].originX != dumps[2].originX || dumps[3].originY != dumps[2].originY);
  // The flip changes the pixels and marks the document; Ctrl+S saves it.
  const std::string original = Active(dumps[3])->hash;
  ASSERT_NE(Active(dumps[4]), nullptr);
  EXPECT_NE(Active(dumps[4])->hash, original);
  EXPECT_EQ(Active(dumps[4])->modified, 1);
  ASSERT_NE(Active(dumps[5]), nullptr);
  EXPECT_EQ(Active(dumps[5])->modified, 0);
  // Closed and reopened: the same pixels as before the save.
  ASSERT_EQ(dumps[6].documents.size(), 4u);
  ASSERT_NE(Active(dumps[6]), nullptr);
  EXPECT_EQ(Active(dumps[6])->title, "dropped.bmp");
  EXPECT_EQ(Active(dumps[6])->hash, Active(dumps[4])->hash);
  // And the file holds the mirror image of what was dropped.
  Painter::cPicture saved;
  ASSERT_TRUE(factory.LoadPicture(saved, dropped.c_str()));
  ASSERT_EQ(saved.width, big.width);
  ASSERT_EQ(saved.height, big.height);
  int wrong = 0;
  for (std::int32_t y = 0; y < big.height; ++y)
    for (std::int32_t x = 0; x < big.width; ++x)
      wrong += (saved.GetPixel(x, y) & 0xFFFFFFu) != (big.GetPixel(big.width - 1 - x, y) & 0xFFFFFFu);
  EXPECT_EQ(wrong, 0);
}
