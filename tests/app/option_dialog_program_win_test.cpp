// Tools > Options in the built test program, one run: the dialog opens over the main
// window with its nine pages, the Skin page's "Gray" preset is applied with OK, and
// the application's skin and the stored background colours follow it, while start-up
// had kept the stored background colours.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "app/test_program_win.h"
#include "foundation/scratch_folder.h"

namespace {

struct cOptionDump {
  std::string checker1, checker2, trace;
  std::int64_t color1 = 0, color2 = 0, face = 0;
  bool ended = false;
};

std::vector<cOptionDump> ReadDumps(const std::string& bytes) {
  return TestProgram::ReadDumps<cOptionDump>(bytes, [](cOptionDump& d, const std::string& line) {
    std::istringstream words(line);
    std::string word, equals;
    words >> word;
    if (word == "skin-checker") words >> d.checker1 >> d.checker2;
    if (word == "optiontrace") d.trace = line;
    if (word == "Color1") words >> equals >> d.color1;
    if (word == "Color2") words >> equals >> d.color2;
    if (word == "Face") words >> equals >> d.face;
    if (word == "end") d.ended = true;
  });
}

std::string Hex(std::int64_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X", unsigned(std::uint32_t(value)));
  return text;
}

TEST(OptionDialogProgram, GrayAppliedRecoloursTheSkinAndTheBackgroundColoursFollow) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder)) << "no test program beside the tests";
  // Checkerboard colours 0xFF112233 and 0xFF445566, kept as signed 32-bit numbers.
  folder.Write("MorlavenProConfig.asl",
               Utf16LeBytes(u"MorlavenPro = {\r\n\tBackground = {\r\n\t\tColor1 = -15654349,\r\n"
                            u"\t\tColor2 = -12298906\r\n\t}\r\n};\r\n"));
  const std::string script = "idle\ndump state\noptiontrace 1\npump\ndump state\nquit\n";
  const std::u16string log = TestProgram::LogOf(folder);
  PROCESS_INFORMATION process;
  ASSERT_TRUE(TestProgram::Start(folder, script, u"", process));
  const std::vector<cOptionDump> dumps = TestProgram::RunUntil(process, log, 2, ReadDumps);
  ASSERT_EQ(dumps.size(), 2u);
  ASSERT_TRUE(dumps[1].ended);

  // Start-up keeps the stored background colours in the skin.
  EXPECT_EQ(dumps[0].checker1, "FF112233");
  EXPECT_EQ(dumps[0].checker2, "FF445566");
  EXPECT_EQ(Hex(dumps[0].face), "FFEAEAEA");

  // The dialog listed its nine pages; OK applied the "Gray" preset.
  EXPECT_EQ(dumps[1].trace.rfind("optiontrace pages 9 ", 0), 0u) << dumps[1].trace;
  EXPECT_EQ(Hex(dumps[1].face), "FFC8C8C8");
  // The skin's checkerboard is the recoloured skin's, and the settings took it back.
  EXPECT_NE(dumps[1].checker1, "FF112233");
  EXPECT_EQ(Hex(dumps[1].color1), dumps[1].checker1);
  EXPECT_EQ(Hex(dumps[1].color2), dumps[1].checker2);
}

}  // namespace
