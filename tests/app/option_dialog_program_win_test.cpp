// Tools > Options in the built test program, one run started with /language:Korean: the
// dialog opens over the main window with its nine pages, the Skin page's "Gray" preset is
// applied with OK, and the application's skin and the stored background colours follow
// it, while start-up had kept the stored background colours. Then the Program page's
// language box shows the language the program runs in, and OK after another start
// screen keeps that language.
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
  std::string checker1, checker2, trace, languageBox, captionNow, languageName, useSystemLanguage, initialScreen;
  std::int64_t color1 = 0, color2 = 0, face = 0;
  bool ended = false;
};

// The rest of the line after the head and one blank.
std::string After(const std::string& line, const std::string& head) {
  const std::size_t at = line.find(head);
  return at == std::string::npos ? std::string() : line.substr(at + head.size());
}

std::vector<cOptionDump> ReadDumps(const std::string& bytes) {
  return TestProgram::ReadDumps<cOptionDump>(bytes, [](cOptionDump& d, const std::string& line) {
    std::istringstream words(line);
    std::string word, equals;
    words >> word;
    if (word == "skin-checker") words >> d.checker1 >> d.checker2;
    if (word == "optiontrace") d.trace = line;
    if (word == "optiontrace-language" && line.find(" shown ") != std::string::npos) d.languageBox = line;
    if (word == "optiontrace-language" && line.find(" caption-now ") != std::string::npos)
      d.captionNow = After(line, " caption-now ");
    if (word == "DisplayLanguageFileName") d.languageName = After(line, "= ");
    if (word == "UseSystemDisplayLanguage") d.useSystemLanguage = After(line, "= ");
    if (word == "InitialScreen") d.initialScreen = After(line, "= ");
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

class OptionDialogProgram : public TestProgram::OneRunSuite<OptionDialogProgram> {
 protected:
  static void SetUpTestSuite() {
    if (!Prepare()) return;
    // Checkerboard colours 0xFF112233 and 0xFF445566, kept as signed 32-bit numbers.
    folder->Write("MorlavenProConfig.asl",
                  Utf16LeBytes(u"MorlavenPro = {\r\n\tBackground = {\r\n\t\tColor1 = -15654349,\r\n"
                               u"\t\tColor2 = -12298906\r\n\t}\r\n};\r\n"));
    const std::string script =
        "idle\ndump state\noptiontrace 1\npump\ndump state\noptiontrace 2\npump\ndump state\nquit\n";
    PROCESS_INFORMATION process;
    if (!TestProgram::Start(*folder, script, u"", process, false, L"/language:Korean")) return;
    dumps = new std::vector<cOptionDump>(TestProgram::RunUntil(process, TestProgram::LogOf(*folder), 3, ReadDumps));
  }
  static void TearDownTestSuite() {
    delete dumps;
    dumps = nullptr;
    OneRunSuite::TearDownTestSuite();
  }
  static std::string Shot(const std::string& name) {
    return cScratchFolder::ReadBytes(folder->File("option-language-" + name + ".bmp"));
  }
  inline static std::vector<cOptionDump>* dumps = nullptr;
};

TEST_F(OptionDialogProgram, GrayAppliedRecoloursTheSkinAndTheBackgroundColoursFollow) {
  ASSERT_TRUE(dumps && dumps->size() >= 2) << "the program did not get through the script";
  const std::vector<cOptionDump>& d = *dumps;
  ASSERT_TRUE(d[1].ended);

  // Start-up keeps the stored background colours in the skin.
  EXPECT_EQ(d[0].checker1, "FF112233");
  EXPECT_EQ(d[0].checker2, "FF445566");
  EXPECT_EQ(Hex(d[0].face), "FFEAEAEA");

  // The dialog listed its nine pages; OK applied the "Gray" preset.
  EXPECT_EQ(d[1].trace.rfind("optiontrace pages 9 ", 0), 0u) << d[1].trace;
  EXPECT_EQ(Hex(d[1].face), "FFC8C8C8");
  // The skin's checkerboard is the recoloured skin's, and the settings took it back.
  EXPECT_NE(d[1].checker1, "FF112233");
  EXPECT_EQ(Hex(d[1].color1), d[1].checker1);
  EXPECT_EQ(Hex(d[1].color2), d[1].checker2);
}

// Started with /language:Korean (the stored setting names no language and asks for the
// system's, English here), the language box shows Korean, not the stored setting's
// language, and OK after a new start screen leaves the interface in Korean.
TEST_F(OptionDialogProgram, TheLanguageBoxShowsTheLanguageTheProgramRunsInAndOkKeepsIt) {
  ASSERT_TRUE(dumps && dumps->size() == 3) << "the program did not get through the script";
  const cOptionDump& d = (*dumps)[2];
  ASSERT_TRUE(d.ended);
  // The box lists ENGLISH and 한국어 (sorted), shows 한국어 with the system box clear.
  EXPECT_EQ(d.languageBox, "optiontrace-language items 2 system 0 shown \xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4");
  // On the screen: the box as opened is the box showing its second item, 한국어, and not
  // the one showing ENGLISH.
  const std::string shown = Shot("shown"), english = Shot("0"), korean = Shot("1");
  ASSERT_GT(shown.size(), 54u) << "no picture of the box";
  EXPECT_TRUE(shown == korean) << "the box as opened does not look like the box showing Korean";
  EXPECT_FALSE(shown == english) << "the box as opened looks like the box showing ENGLISH";
  // OK stored the start screen and kept the language: the interface still speaks Korean,
  // and the settings still ask for the system's language.
  EXPECT_EQ(d.initialScreen.substr(0, 1), "1") << d.initialScreen;
  EXPECT_EQ(d.captionNow, "\xEC\x98\xB5\xEC\x85\x98");  // 옵션
  EXPECT_TRUE(d.languageName.empty() || d.languageName.rfind("\"\"", 0) == 0) << d.languageName;
  EXPECT_EQ(d.useSystemLanguage.substr(0, 4), "true") << d.useSystemLanguage;
}

}  // namespace
