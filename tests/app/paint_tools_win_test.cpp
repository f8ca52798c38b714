// The brush in the built test program: B selects it, a stroke dragged over the
// picture changes the composite and records one "Brush" step, and Undo brings back
// the very pixels of before.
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

// One dump as read back from the log; undo stays -1 when no "guides" line followed the dump's
// "current-tool" line.
struct cPaintDump {
  int tool = 0;
  std::string hash;
  int undo = -1;
  std::string label;
};

// Takes the log as two-byte characters: skips the first two bytes, then keeps the low byte of each
// pair, so only ASCII text comes through intact.
std::vector<cPaintDump> ReadDumps(const std::string& bytes) {
  std::string text;
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) text += bytes[i];
  std::vector<cPaintDump> dumps;
  std::istringstream in(text);
  std::string hash, line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::string word, skip;
    words >> word;
    // The hash is read before its dump exists, so it is held here until the next "current-tool"
    // line opens an entry and copies it.
    if (word == "document") {
      for (std::string w; words >> w;)
        if (w == "hash") words >> hash;
    } else if (word == "current-tool") {
      dumps.emplace_back();
      words >> dumps.back().tool;
      dumps.back().hash = hash;
    } else if (word == "guides" && !dumps.empty()) {
      // Three words are passed over before the undo count; the label is read up to the next blank,
      // so a label of two words would lose its second.
      words >> skip >> skip >> skip >> dumps.back().undo >> dumps.back().label;
    }
  }
  return dumps;
}

TEST(PaintToolsProgram, ABrushStrokeIsOneUndoStepThatRestoresThePixels) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder)) << "no test program beside the tests";
  const std::u16string png = TestProgram::SavePhoto(folder, "photo.png", 1600, 1200);  // fitted, it fills the view's height
  ASSERT_FALSE(png.empty());

  std::ostringstream script;
  // Four dumps, indexed below in this order: 0 at the start, 1 after the key, 2 after the stroke,
  // 3 after the undo.
  script << "idle\ndump\n";
  // 66 is the virtual key code of B.
  script << "key 66\npump\ndump\n";
  script << "press 250 200\nmove 280 205\nmove 310 210\nmove 340 215\nrelease 340 215\npump\ndump\n";
  script << "post " << ID_EDIT_UNDO << "\npump\ndump\n";
  const std::u16string log = TestProgram::LogOf(folder);
  PROCESS_INFORMATION process;
  ASSERT_TRUE(TestProgram::Start(folder, script.str(), png, process));
  std::vector<cPaintDump> dumps;
  dumps = TestProgram::RunUntil(process, log, 4, ReadDumps);
  ASSERT_EQ(dumps.size(), 4u);

  EXPECT_EQ(dumps[1].tool, ID_TOOL_BRUSH);
  // Choosing the tool alone must leave the picture as it was.
  EXPECT_EQ(dumps[1].hash, dumps[0].hash);
  EXPECT_EQ(dumps[2].undo, 1);
  EXPECT_EQ(dumps[2].label, "Brush");
  EXPECT_NE(dumps[2].hash, dumps[0].hash) << "the stroke changed no pixel";
  EXPECT_EQ(dumps[3].undo, 0);
  EXPECT_EQ(dumps[3].hash, dumps[0].hash);
}

}  // namespace
