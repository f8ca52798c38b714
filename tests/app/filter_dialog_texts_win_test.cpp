// Every filter's parameter page as the program shows it under the filter list, in English
// and in Korean: each filter with a page is chosen by its menu command over an open photo,
// and every text of the program's visible controls is measured with the font it is drawn
// in. The menu walk of the text-fit road opens only the commands whose text ends in "...",
// which leaves out pages such as Temperature, Color Sketch and Miniature; a label cut to
// "Temperatur" or a radio button cut to "Defa" is what a user saw there.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app/screen_check_win.h"
#include "app/test_program_win.h"
#include "filters/core/catalogue.h"
#include "foundation/scratch_folder.h"
#include "foundation/utf.h"

namespace {

// The menu commands of the filters that have a parameter page.
std::vector<std::uint32_t> PageCommands() {
  std::vector<std::uint32_t> commands;
  for (const Morlaven::cFilterInfo& info : Morlaven::FilterCatalogue())
    if (info.hasDialog && info.command != 0) commands.push_back(info.command);
  return commands;
}

std::vector<std::string> RunPages(const std::wstring& arguments, const std::vector<std::uint32_t>& commands) {
  cScratchFolder folder;
  if (!TestProgram::CopyProgram(folder)) return {};
  const std::u16string photo = TestProgram::SavePhoto(folder, "photo.png", 800, 600);
  std::ostringstream script;
  script << "idle\npump\n";
  for (std::uint32_t command : commands) script << "post " << command << "\npump\ntextfit filter-" << command << "\n";
  script << "quit\n";
  const std::string last = "fit filter-" + std::to_string(commands.back()) + " ";
  PROCESS_INFORMATION process;
  if (!TestProgram::Start(folder, script.str(), photo, process, false, arguments)) return {};
  return TestProgram::RunUntil(
      process, TestProgram::LogOf(folder), 1,
      [&last](const std::string& bytes) {
        std::vector<std::string> lines = ScreenCheck::Lines(bytes);
        for (const std::string& line : lines)
          if (ScreenCheck::StartsWith(line, last)) return lines;
        return std::vector<std::string>();
      },
      400, 2000);
}

void ExpectEveryPageFits(const std::wstring& arguments) {
  const std::vector<std::uint32_t> commands = PageCommands();
  // The filters of the catalogue that carry a page: 45 dialog classes, the pencil
  // sketch's shown twice.
  ASSERT_EQ(commands.size(), 46u);
  const std::vector<std::string> log = RunPages(arguments, commands);
  ASSERT_FALSE(log.empty()) << "the program did not get through the script";
  for (std::uint32_t command : commands) {
    const std::string head = "fit filter-" + std::to_string(command) + " measured ";
    int measured = -1;
    for (const std::string& line : log)
      if (ScreenCheck::StartsWith(line, head)) measured = std::atoi(line.c_str() + head.size());
    // The page's own labels and boxes were there to measure, besides the list's.
    EXPECT_GT(measured, 8) << "filter command " << command << " was not measured";
  }
  for (const std::string& line : log)
    if (ScreenCheck::StartsWith(line, "cut ")) ADD_FAILURE() << line;
}

TEST(FilterDialogTexts, EveryPageFitsInEnglish) { ExpectEveryPageFits(L"/language:English"); }

TEST(FilterDialogTexts, EveryPageFitsInKorean) { ExpectEveryPageFits(L"/language:Korean"); }

}  // namespace
