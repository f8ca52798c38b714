// The frame utilities in the built test program: Set Wallpaper writes the active
// document's picture into the documents folder and hands it to the system with the
// item's style (the test build records the call); without a document nothing happens.
// Link to the capture program starts it by its absolute path with "/dde".
#include <gtest/gtest.h>

#include <windows.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/test_program_win.h"
#include "fileformats/pictures/picture_file.h"
#include "foundation/scratch_folder.h"
#include "raster/picture.h"
#include "resources/resource_ids.h"

namespace {

// The "launched" lines of each "dump state" record.
std::vector<std::vector<std::string>> ReadLaunches(const std::string& bytes) {
  std::string text;
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) text += bytes[i];
  std::vector<std::vector<std::string>> dumps;
  std::istringstream in(text);
  std::string line;
  std::vector<std::string> next;
  bool inside = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line == "state") {
      inside = true;
      next.clear();
    } else if (inside && line == "end") {
      dumps.push_back(next);
      inside = false;
    } else if (inside && line.rfind("launched ", 0) == 0) {
      next.push_back(line.substr(9));
    }
  }
  return dumps;
}

std::string Narrow(const std::u16string& s) { return std::string(s.begin(), s.end()); }

TEST(FrameUtilitiesProgram, WallpaperFromTheActiveDocumentAndTheCaptureProgramByItsPath) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder)) << "no test program beside the tests";
  const std::u16string png = TestProgram::SavePhoto(folder, "photo.png", 96, 64);
  ASSERT_FALSE(png.empty());
  // A stand-in capture program beside this one; the test build records its start.
  folder.Write("Tollivar.exe", "MZ");
  std::ostringstream script;
  script << "cancel\nidle\npump\n";
  script << "post " << ID_SETWALLPAPER_TILE << "\npump\ndump state\n";
  script << "post " << ID_SETWALLPAPER_CROPTOFIT << "\npump\ndump state\n";
  script << "post " << ID_LINK_TOLLIVAR << "\npump\ndump state\n";
  script << "reset\npump\npost " << ID_SETWALLPAPER_CENTER << "\npump\ndump state\nquit\n";
  PROCESS_INFORMATION process;
  ASSERT_TRUE(TestProgram::Start(folder, script.str(), png, process));
  const auto dumps = TestProgram::RunUntil(process, TestProgram::LogOf(folder), 4, ReadLaunches, 120);
  ASSERT_EQ(dumps.size(), 4u);

  // Portable, the documents folder is the program's.
  const std::string wallpaper = Narrow(TestProgram::Windows(folder.File("wallpaper/DoZizirurar.png")));
  ASSERT_EQ(dumps[0].size(), 1u);
  EXPECT_EQ(dumps[0][0], "wallpaper 1 " + wallpaper);
  ASSERT_EQ(dumps[1].size(), 1u);
  EXPECT_EQ(dumps[1][0], "wallpaper 4 " + wallpaper);
  // The file is the document's picture.
  Painter::cPicture written;
  PictureFile::cPictureFileFactory factory;
  const std::u16string path = TestProgram::Windows(folder.File("wallpaper/DoZizirurar.png"));
  ASSERT_TRUE(factory.LoadPicture(written, path.c_str()));
  EXPECT_EQ(written.width, 96);
  EXPECT_EQ(written.height, 64);
  EXPECT_EQ(written.GetPixel(40, 30) & 0xFFFFFFu, 0x4080C0u);

  // The capture program by its absolute path.
  ASSERT_EQ(dumps[2].size(), 1u);
  EXPECT_EQ(dumps[2][0], Narrow(TestProgram::Windows(folder.File("Tollivar.exe"))) + " /dde");
  // No document: nothing is set.
  EXPECT_TRUE(dumps[3].empty()) << dumps[3].front();
}

}  // namespace
