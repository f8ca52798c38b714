// Every text the program shows fits its control, in English and in Korean: the test
// program makes every dialog template with the language's texts, shows the home page,
// the editor with each tool's option page, and every window a "..." command of the
// main menu opens, the capture panel and the slide show's tool bar, and measures each
// static, button, check box, number box and column header with the font it is drawn
// in (a button showing a picture in place of its caption has no text to cut). A text wider than its
// control (or a wrapped text taller) is a cut a user sees ("eset Chann", "Batch Proc...").
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "app/screen_check_win.h"
#include "app/test_program_win.h"
#include "foundation/scratch_folder.h"
#include "resources/resource_ids.h"

namespace {

// The tools whose option pages the editor shows.
constexpr int kTools[] = {ID_TOOL_SELECT,        ID_TOOL_REGION,  ID_TOOL_BRUSH,   ID_TOOL_ERASER, ID_TOOL_CLONE_BRUSH,
                          ID_TOOL_ENHANCE,       ID_TOOL_RESTORE, ID_TOOL_SPRAY,   ID_TOOL_FLOOD_FILL,
                          ID_TOOL_GRADATION_FILL, ID_TOOL_SHAPE,  ID_TOOL_LINE,    ID_TOOL_PATH,   ID_TOOL_TEXT,
                          ID_TOOL_CROP,          ID_TOOL_STYLE,   ID_TOOL_MEASURE, ID_TOOL_DROPPER, ID_TOOL_ZOOM,
                          ID_TOOL_WARP,          ID_TOOL_TRANSFORM, ID_TOOL_BROWSE};

struct cFitRun {
  std::vector<std::string> log;
  bool finished = false;
};

cFitRun RunFit(const std::wstring& arguments) {
  cFitRun run;
  cScratchFolder folder;
  if (!TestProgram::CopyProgram(folder)) return run;
  const std::u16string photo = TestProgram::SavePhoto(folder, "photo.png", 800, 600);
  std::ostringstream script;
  script << "idle\npump\ntextfit home\ntextfit templates\n";
  script << "reset " << Utf16ToUtf8(photo) << "\npump\ntextfit editor\n";
  for (int tool : kTools) script << "post " << tool << "\npump\ntextfit tool-" << tool << "\n";
  // The capture panel and the slide show's tool bar as the program shows them: their
  // flat buttons carry pictures, which the bare templates lack.
  script << "textfit menu\npost " << ID_WINDOW_SCREEN_CAPTURE << "\npump\ntextfit capture\n";
  script << "viewopen " << Utf16ToUtf8(photo) << "\npump\npost " << ID_VIEW_SLIDE_SHOW << "\npump\ntextfit slideshow\nquit\n";
  PROCESS_INFORMATION process;
  if (!TestProgram::Start(folder, script.str(), u"", process, false, arguments)) return run;
  run.log = TestProgram::RunUntil(
      process, TestProgram::LogOf(folder), 1,
      [](const std::string& bytes) {
        std::vector<std::string> lines = ScreenCheck::Lines(bytes);
        for (const std::string& line : lines)
          if (ScreenCheck::StartsWith(line, "fit slideshow ")) return lines;
        return std::vector<std::string>();
      },
      400, 2000);
  for (const std::string& line : run.log) run.finished = run.finished || ScreenCheck::StartsWith(line, "fit slideshow ");
  return run;
}

// The number after "measured" on the first line starting with the head, -1 when none.
int Measured(const std::vector<std::string>& log, const std::string& head) {
  for (const std::string& line : log) {
    if (!ScreenCheck::StartsWith(line, head)) continue;
    const std::size_t at = line.find("measured ");
    if (at != std::string::npos) return std::atoi(line.c_str() + at + 9);
  }
  return -1;
}

void ExpectEveryTextFits(const cFitRun& run) {
  ASSERT_TRUE(run.finished) << "the program did not get through the script";
  // Each part was really measured: an empty walk would pass any layout.
  EXPECT_GT(Measured(run.log, "fit home "), 3) << "the home page's texts were not found";
  EXPECT_GT(Measured(run.log, "fit templates "), 100) << "the dialog templates were not made";
  EXPECT_GT(Measured(run.log, "fit editor "), 3) << "the editor's panels were not found";
  int opened = 0;
  for (const std::string& line : run.log) opened += ScreenCheck::StartsWith(line, "fit command ") ? 1 : 0;
  EXPECT_GT(opened, 20) << "few of the menu's windows were opened";
  EXPECT_GE(Measured(run.log, "fit capture "), 2) << "the capture panel was not measured";
  EXPECT_GE(Measured(run.log, "fit slideshow "), 1) << "the slide show's tool bar was not measured";
  for (const std::string& line : run.log) {
    if (ScreenCheck::StartsWith(line, "template ") || ScreenCheck::StartsWith(line, "cut ")) ADD_FAILURE() << line;
    // What was measured where, for a reader of a failure.
    if (ScreenCheck::StartsWith(line, "fit")) std::printf("%s\n", line.c_str());
  }
}

TEST(TextFitProgram, EveryTextFitsItsControlInEnglish) { ExpectEveryTextFits(RunFit(L"/language:English")); }

TEST(TextFitProgram, EveryTextFitsItsControlInKorean) { ExpectEveryTextFits(RunFit(L"/language:Korean")); }

}  // namespace
