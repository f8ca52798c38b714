// A language switch with a photo open, then the tool option pages shown after it: each
// page the switch found hidden shows the new language's texts, on the screen as in its
// windows. The program starts in English with a photo for editing, switches to Korean,
// shows the pages of several tools (hidden at the switch), switches back to English and
// shows pages again; after each page comes a listing of every window's text and a shot
// of the options bar, then the same shot after a full repaint.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/test_program_win.h"
#include "foundation/scratch_folder.h"
#include "foundation/utf.h"
#include "resources/identifier_table.h"
#include "resources/resource_ids.h"

namespace {

constexpr std::uint32_t kEnglish = 32800, kKorean = 32801;  // the language list: built-in English, then Korean

bool HasHangul(const std::string& utf8) {
  for (const char16_t c : Utf8ToUtf16(utf8))
    if ((c >= 0xAC00 && c <= 0xD7A3) || (c >= 0x3130 && c <= 0x318F)) return true;
  return false;
}

// The first part of a text (what a label shows), up to its '|'.
std::string LabelPart(const char16_t* text) {
  std::u16string s(text ? text : u"");
  return Utf16ToUtf8(s.substr(0, s.find(u'|')));
}

// Every label text of one language that the other language writes differently.
std::set<std::string> LabelsOnlyIn(const BuiltinText* table, std::size_t count, const BuiltinText* other,
                                   std::size_t otherCount) {
  std::set<std::string> labels;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string mine = LabelPart(table[i].text);
    const std::string theirs = LabelPart(FindBuiltinText(other, otherCount, table[i].id));
    if (mine.size() > 1 && mine != theirs) labels.insert(mine);
  }
  // A text the other language uses for some label too is no sign of either.
  for (std::size_t i = 0; i < otherCount; ++i) labels.erase(LabelPart(other[i].text));
  // Set by their pages outside the language switch, in English in either language
  // today (the preset box's empty choice, the region page's colour range button).
  labels.erase("Choose...");
  labels.erase("Color Range");
  return labels;
}

struct cLabel {
  std::string kind, text;
};

// The texts of the windows inside the options bar in the n-th "texts" listing, but the
// boxes that show values (edit fields, combo boxes).
std::vector<cLabel> BarLabels(const std::vector<std::string>& log, int n, const RECT& bar) {
  std::vector<cLabel> labels;
  int listing = -1;
  bool inside = false;
  for (const std::string& line : log) {
    if (line == "texts") {
      inside = ++listing == n;
    } else if (line == "end") {
      inside = false;
    } else if (inside && ScreenCheck::StartsWith(line, "w ")) {
      char kind[128] = {};
      int x = 0, y = 0, w = 0, h = 0;
      if (std::sscanf(line.c_str(), "w %127s %d %d %d %d", kind, &x, &y, &w, &h) != 5) continue;
      if (x < bar.left || y < bar.top || x + w > bar.right || y + h > bar.bottom) continue;
      const std::string k = kind;
      if (k == "Edit" || k == "ComboBox") continue;
      const std::size_t quote = line.find('"');
      if (quote == std::string::npos || line.size() < quote + 2) continue;
      labels.push_back({k, line.substr(quote + 1, line.size() - quote - 2)});
    }
  }
  return labels;
}

bool BarRect(const std::vector<std::string>& log, RECT& bar) {
  for (const std::string& line : TestProgram::WhereBlock(log, 0)) {
    int id = 0;
    if (std::sscanf(line.c_str(), "bar %d %ld %ld %ld %ld", &id, &bar.left, &bar.top, &bar.right, &bar.bottom) == 5 &&
        id == ID_VIEW_TOOL_ATTR)
      return true;
  }
  return false;
}

struct cStep {
  std::uint32_t tool;
  const char* name;
  bool korean;
};

// Shape (its page, polygon, fill, stroke), crop, text (font, paragraph), the region
// tool and the gradation fill in Korean; after the switch back, the line (stroke,
// blending), the dropper and the ruler in English. None of them shows at a switch: the
// brush is the tool when the program starts, the region tool when it switches back.
const cStep kSteps[] = {
    {ID_TOOL_SHAPE, "shape", true},         {ID_TOOL_CROP, "crop", true},
    {ID_TOOL_TEXT, "text", true},           {ID_TOOL_REGION, "region", true},
    {ID_TOOL_GRADATION_FILL, "gradation", true}, {ID_TOOL_LINE, "line", false},
    {ID_TOOL_DROPPER, "dropper", false},    {ID_TOOL_RULER, "ruler", false},
};

TEST(LanguageSwitchPagesProgram, PagesHiddenAtTheSwitchShowTheNewLanguage) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder)) << "no test program";
  const std::u16string jpeg = TestProgram::SavePhoto(folder, "photo.jpg", 1600, 1200);
  ASSERT_FALSE(jpeg.empty());

  std::ostringstream script;
  script << "idle\nwhere\npost " << kKorean << "\nidle\n";
  bool korean = true;
  for (const cStep& step : kSteps) {
    if (korean && !step.korean) {
      script << "post " << kEnglish << "\nidle\n";
      korean = false;
    }
    script << "post " << step.tool << "\nidle\nsettle\ntexts\naim bar " << ID_VIEW_TOOL_ATTR
           << "\nmouse move 2 2\nwait 200\nshot " << step.name << "\nscreen " << step.name << ".bmp\nwait 200\nshot "
           << step.name << "-repainted\n";
  }
  const std::vector<std::string> log = TestProgram::RunToFinalShot(folder, script.str(), jpeg);
  ASSERT_FALSE(log.empty()) << "the program did not finish its script";
  RECT bar{};
  ASSERT_TRUE(BarRect(log, bar)) << "no options bar on show";

  const std::set<std::string> englishOnly =
      LabelsOnlyIn(kEnglishTexts, kEnglishTextCount, kKoreanTexts, kKoreanTextCount);
  const std::set<std::string> koreanOnly =
      LabelsOnlyIn(kKoreanTexts, kKoreanTextCount, kEnglishTexts, kEnglishTextCount);
  for (std::size_t n = 0; n < std::size(kSteps); ++n) {
    const cStep& step = kSteps[n];
    SCOPED_TRACE(step.name);
    const std::vector<cLabel> labels = BarLabels(log, int(n), bar);
    int inLanguage = 0;
    for (const cLabel& label : labels) {
      const std::set<std::string>& wrong = step.korean ? englishOnly : koreanOnly;
      EXPECT_EQ(wrong.count(label.text), 0u) << label.kind << " \"" << label.text << "\" in the other language";
      if (step.korean ? HasHangul(label.text) : (!label.text.empty() && !HasHangul(label.text))) ++inLanguage;
      if (!step.korean) EXPECT_FALSE(HasHangul(label.text)) << label.kind << " \"" << label.text << "\"";
    }
    // The page's own labels are there, not only the bar's frame.
    EXPECT_GE(inLanguage, 4) << labels.size() << " texts in the bar";

    // What the screen shows is what the windows draw when all paint again.
    const ScreenCheck::cShot shown = ScreenCheck::LoadShot(log, step.name);
    const ScreenCheck::cShot repainted = ScreenCheck::LoadShot(log, std::string(step.name) + "-repainted");
    ASSERT_TRUE(shown.loaded && repainted.loaded);
    ASSERT_EQ(shown.Width(), repainted.Width());
    EXPECT_EQ(ScreenCheck::CountChanged(shown, repainted, ScreenCheck::Whole(shown), 0), 0);
  }
}

}  // namespace
