// The access keys of the real program's menus, in English and in Korean, over every kind
// of window (editing, view, browse, batch, screen capture, home): within the bar and
// within each pop-up, no two items share a key, so that a key always reaches its item.
// Only items whose texts are given as they are (their keys' places included) may share.
#include <gtest/gtest.h>

#include <windows.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/screen_check_win.h"
#include "app/test_program_win.h"
#include "foundation/scratch_folder.h"
#include "resources/resource_ids.h"

namespace {

// Splits a line at its tabs.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
  return fields;
}

// Items whose given texts share a key: a pop-up may hold them together.
const std::set<std::string>& GivenClashes() {
  static const std::set<std::string> given = {
      "[Blur] [Box Blur...]", "[Curves...] [Color Balance...]", "[Exposure] [Histogram Equalize...]",
      "[Sharpen] [Sharpen Edge]", "[Sharpen] [Sketch]", "[Open...] [Options...]",
      "[흐리게(B)] [상자 흐림 효과(B)...]", "[곡선(C)...] [색상 균형(C)...]", "[노출(E)] [히스토그램 평활화(E)...]",
      "[선명하게(S)] [가장자리 선명하게(S)]", "[선명 효과(S)] [스케치(S)]", "[열기(O)...] [옵션(O)...]"};
  return given;
}

// The clashes of the log's "access" lines: "<menu>: key 'x': [A] [B]" for each key that
// two or more items of one menu share, each clash once.
std::set<std::string> Clashes(const std::vector<std::string>& log) {
  std::set<std::string> clashes;
  for (const std::string& line : log) {
    if (!ScreenCheck::StartsWith(line, "access\t")) continue;
    const std::vector<std::string> fields = Fields(line);
    std::map<char, std::vector<std::string>> byKey;
    for (std::size_t i = 2; i < fields.size(); ++i)
      if (!fields[i].empty() && fields[i][0] != ' ') byKey[fields[i][0]].push_back(fields[i].substr(1));
    for (const auto& [key, items] : byKey) {
      if (items.size() < 2) continue;
      std::string shared;
      for (const std::string& item : items) shared += (shared.empty() ? "[" : " [") + item + "]";
      if (GivenClashes().count(shared)) continue;
      // The whole menu, so that a free key can be chosen.
      std::string menu;
      for (std::size_t i = 2; i < fields.size(); ++i) menu += " " + fields[i];
      clashes.insert(fields[1] + ": key '" + key + "': " + shared + "\n    in:" + menu);
    }
  }
  return clashes;
}

void ExpectNoClashes(const wchar_t* language) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  const std::u16string photo = TestProgram::SavePhoto(folder, "photo.png", 200, 150);
  ASSERT_FALSE(photo.empty());
  std::string script = "idle\npump\nmenu\n";
  for (int command : {ID_WINDOW_VIEW, ID_WINDOW_BROWSE, ID_WINDOW_BATCH_PROCESS, ID_WINDOW_SCREEN_CAPTURE, ID_WINDOW_HOME})
    script += "post " + std::to_string(command) + "\npump\nidle\nmenu\n";
  script += "quit\n";
  PROCESS_INFORMATION process;
  ASSERT_TRUE(TestProgram::Start(folder, script, photo, process, false, language));
  EXPECT_TRUE(TestProgram::WaitForEnd(process, 180000));
  const std::vector<std::string> log = ScreenCheck::Lines(cScratchFolder::ReadBytes(TestProgram::LogOf(folder)));
  int listings = 0, menus = 0;
  for (const std::string& line : log) {
    listings += line == "menu";
    menus += ScreenCheck::StartsWith(line, "access\t");
  }
  ASSERT_EQ(listings, 6) << "not every window's menus were listed";
  EXPECT_GT(menus, 6 * 5);
  std::string all;
  for (const std::string& clash : Clashes(log)) all += clash + "\n";
  EXPECT_TRUE(all.empty()) << "items sharing an access key:\n" << all;
}

}  // namespace

TEST(MenuAccessKeysRoad, EachMenuGivesEveryItemItsOwnKeyInEnglish) { ExpectNoClashes(L"/language:English"); }

TEST(MenuAccessKeysRoad, EachMenuGivesEveryItemItsOwnKeyInKorean) { ExpectNoClashes(L"/language:Korean"); }
