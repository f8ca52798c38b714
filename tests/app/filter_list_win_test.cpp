// The filter list in the real program, as a new user meets it: a photo open, the
// filter list shown, Gaussian Blur chosen from the filter menu, its preview in the
// stroke work picture, applied with Enter as one undo step, and Ctrl+Z.
#include <gtest/gtest.h>

#include <windows.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/test_program_win.h"
#include "fileformats/pictures/picture_file.h"
#include "foundation/scratch_folder.h"
#include "foundation/utf.h"
#include "raster/picture.h"
#include "resources/resource_ids.h"

namespace {

using TestProgram::Windows;

struct cListDump {
  int index = -1, shown = -1, runs = -1, tool = -1, icons = -1;
  unsigned differing = 0, compared = 0;
  int undo = -1, redo = -1;
  std::string newest;
  std::string hash;
};

std::vector<cListDump> ReadDumps(const std::string& bytes) {
  std::string text;
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) text += bytes[i];
  std::vector<cListDump> dumps;
  std::istringstream in(text);
  std::string line;
  cListDump pending;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::string word, skip;
    words >> word;
    if (word == "history") {
      words >> skip >> skip >> pending.undo >> skip >> pending.redo;
      const std::size_t bar = line.find("| ");
      pending.newest = bar == std::string::npos ? "" : line.substr(bar + 2);
    } else if (word == "document") {
      const std::size_t at = line.find(" hash ");
      if (at != std::string::npos) pending.hash = line.substr(at + 6, 8);
    } else if (word == "filterlist") {
      unsigned runs = 0, applies = 0;
      int doc = 0, l, t, r, b;
      if (std::sscanf(line.c_str(),
                      "filterlist index %d shown %d runs %u applies %u document %d area %d,%d,%d,%d differing %u of %u "
                      "tool %d icons %d",
                      &pending.index, &pending.shown, &runs, &applies, &doc, &l, &t, &r, &b, &pending.differing,
                      &pending.compared, &pending.tool, &pending.icons) == 13) {
        pending.runs = int(runs);
        dumps.push_back(pending);
      }
      pending = cListDump();
    }
  }
  return dumps;
}

TEST(FilterListProgram, ChooseGaussianBlurSeeItPreviewedApplyAndUndo) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder)) << "no test program";
  // A photo-like picture: stripes and a gradient, so a blur changes most pixels.
  Painter::cPicture photo;
  ASSERT_TRUE(photo.Create32(320, 240));
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) {
      std::uint8_t* p = photo.PixelAt(x, y);
      p[0] = std::uint8_t(x * 255 / 319), p[1] = std::uint8_t((x / 4 + y / 4) % 2 ? 200 : 40);
      p[2] = std::uint8_t(y), p[3] = 255;
    }
  PictureFile::cPictureFileFactory factory;
  const std::u16string png = Windows(folder.File("photo.png"));
  ASSERT_TRUE(factory.SavePicture(photo, png.c_str(), PictureFile::cPictureSaveOptions()));

  std::ostringstream script;
  script << "idle\npost " << ID_FILTER_LIST << "\npump\n";
  script << "post " << ID_FILTER_GAUSSIAN_BLUR << "\npump\npump\ndump state\n";
  // Enter in the view applies, Ctrl+Z takes it back.
  script << "press 20 20\nrelease 20 20\nkey 13\npump\ndump state\n";
  script << "ctrlkey 90\npump\ndump state\nreset\nquit\n";
  PROCESS_INFORMATION process;
  ASSERT_TRUE(TestProgram::Start(folder, script.str(), png, process));
  TestProgram::WaitForEnd(process);
  const std::vector<cListDump> dumps = ReadDumps(cScratchFolder::ReadBytes(TestProgram::LogOf(folder)));
  ASSERT_EQ(dumps.size(), 3u);

  // The list shows with its icons, the filter tool is current, the blur is previewed.
  const cListDump& chosen = dumps[0];
  EXPECT_EQ(chosen.index, 3);
  EXPECT_EQ(chosen.tool, ID_FILTER_LIST);
  EXPECT_EQ(chosen.icons, 71);
  EXPECT_EQ(chosen.shown, 1);
  EXPECT_GE(chosen.runs, 1);
  EXPECT_GT(chosen.compared, 0u);
  EXPECT_GT(chosen.differing, chosen.compared / 2);
  EXPECT_EQ(chosen.undo, 0);
  // Applied: one step under the filter's name; what was previewed is what is there.
  const cListDump& applied = dumps[1];
  EXPECT_EQ(applied.undo, 1);
  EXPECT_EQ(applied.newest, "Gaussian Blur");
  EXPECT_EQ(applied.shown, 0);
  EXPECT_EQ(applied.hash, chosen.hash);
  // Undone: the picture as it was, the filter still current.
  const cListDump& undone = dumps[2];
  EXPECT_EQ(undone.undo, 0);
  EXPECT_EQ(undone.redo, 1);
  EXPECT_NE(undone.hash, applied.hash);
  EXPECT_EQ(undone.index, 3);
}

}  // namespace
