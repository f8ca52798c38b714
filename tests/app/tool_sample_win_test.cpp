// The tool panel's sample in the built program: with the text tool current it shows
// the program's name drawn in the text tool's attributes, not an empty box.
#include <gtest/gtest.h>

#include <windows.h>

#include <sstream>
#include <string>

#include "app/test_program_win.h"
#include "foundation/scratch_folder.h"
#include "resources/resource_ids.h"

TEST(ToolSample, TheTextToolShowsItsSampleText) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder)) << "no test program";
  const std::u16string photo = TestProgram::SavePhoto(folder, "photo.jpg", 320, 240);
  ASSERT_FALSE(photo.empty());
  std::ostringstream script;
  script << "idle\npost " << ID_TOOL_BRUSH << "\npump\ndump state\npost " << ID_TOOL_TEXT
         << "\npump\ndump state\nquit\n";
  PROCESS_INFORMATION process;
  ASSERT_TRUE(TestProgram::Start(folder, script.str(), photo, process));
  TestProgram::WaitForEnd(process, 120000);
  const std::string bytes = cScratchFolder::ReadBytes(TestProgram::LogOf(folder));
  std::string text;
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) text += bytes[i];
  std::vector<int> colours;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    int width = 0, height = 0, count = 0;
    if (std::sscanf(line.c_str(), "brush-preview size %d %d colours %d", &width, &height, &count) == 3) {
      EXPECT_GT(width, 20);
      EXPECT_GT(height, 20);
      colours.push_back(count);
    }
  }
  ASSERT_EQ(colours.size(), 2u) << "the tool panel shows no sample";
  // The brush's sample stroke, then the text: anti-aliased letters give many shades,
  // where an empty sample holds the background alone (one colour, two for a checker).
  EXPECT_GT(colours[0], 4) << "the brush's sample is empty";
  EXPECT_GT(colours[1], 4) << "the text tool's sample is empty";
}
