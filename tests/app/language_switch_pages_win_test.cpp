// A language switch with a photo open, then the tool option pages shown after it: each
// page the switch found hidden shows the new language's texts, on the screen as in its
// windows. The program starts in English with a photo for editing, switches to Korean,
// shows the pages of several tools (hidden at the switch), switches back to English and
// shows pages again; after each page comes a listing of every window's text and a shot
// of the options bar, then the same shot after a full repaint. A second run switches
// with pages, panels and tabs already built in English and looks at what they show.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <utility>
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
  return labels;
}

struct cShown {
  std::string kind;
  RECT rect{};
  std::string text;
};

// Every window of the n-th "texts" listing with its screen rectangle and text.
std::vector<cShown> Listing(const std::vector<std::string>& log, int n) {
  std::vector<cShown> shown;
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
      const std::size_t quote = line.find('"');
      if (quote == std::string::npos || line.size() < quote + 2) continue;
      shown.push_back({kind, RECT{x, y, x + w, y + h}, line.substr(quote + 1, line.size() - quote - 2)});
    }
  }
  return shown;
}

struct cLabel {
  std::string kind, text;
};

// The texts of the windows inside the options bar in the n-th "texts" listing, but the
// boxes that show values (edit fields, combo boxes).
std::vector<cLabel> BarLabels(const std::vector<std::string>& log, int n, const RECT& bar) {
  std::vector<cLabel> labels;
  for (const cShown& w : Listing(log, n)) {
    if (w.rect.left < bar.left || w.rect.top < bar.top || w.rect.right > bar.right || w.rect.bottom > bar.bottom) continue;
    if (w.kind == "Edit" || w.kind == "ComboBox") continue;
    labels.push_back({w.kind, w.text});
  }
  return labels;
}

// The screen rectangle of the main window's bar of that id in the first "where" report.
bool BarRect(const std::vector<std::string>& log, RECT& bar, std::uint32_t barId = ID_VIEW_TOOL_ATTR) {
  for (const std::string& line : TestProgram::WhereBlock(log, 0)) {
    int id = 0;
    if (std::sscanf(line.c_str(), "bar %d %ld %ld %ld %ld", &id, &bar.left, &bar.top, &bar.right, &bar.bottom) == 5 &&
        std::uint32_t(id) == barId)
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
      if (!step.korean) {
        EXPECT_FALSE(HasHangul(label.text)) << label.kind << " \"" << label.text << "\"";
      }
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

namespace {

// A screen rectangle as an area of the shot.
ScreenCheck::cArea InShot(const ScreenCheck::cShot& shot, const RECT& r) {
  return {int(r.left) - shot.left, int(r.top) - shot.top, int(r.right) - shot.left, int(r.bottom) - shot.top};
}

const cShown* FindShown(const std::vector<cShown>& listing, bool (*pick)(const cShown&)) {
  for (const cShown& w : listing)
    if (pick(w)) return &w;
  return nullptr;
}

}  // namespace

// Texts set while the program was still in English, with their windows on show or
// built: the panels' captions, the document tabs, the Hierarchy's tabs, the filter
// list, the preset box's caption and the region page's colour range button. After the
// switch to Korean no window keeps an English-only label, and where the program draws
// the text itself the pixels change; back in English they are the first pixels again.
TEST(LanguageSwitchPagesProgram, TextsSetBeforeTheSwitchFollowIt) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder)) << "no test program";
  const std::u16string jpeg = TestProgram::SavePhoto(folder, "photo.jpg", 800, 600);
  ASSERT_FALSE(jpeg.empty());

  std::ostringstream script;
  auto show = [&](std::uint32_t command) { script << "post " << command << "\nidle\nsettle\nwait 300\n"; };
  auto look = [&](const char* shot) { script << "texts\naim main\nshot " << shot << "\n"; };
  script << "idle\nsettle\n";
  show(ID_TOOL_REGION_RECT);
  show(ID_FILTER_LEVEL);
  show(ID_TOOL_BRUSH_DRAW);
  look("en-brush");  // 0
  show(ID_FILTER_LEVEL);
  script << "where\n";
  look("en-filter");  // 1
  show(kKorean);
  look("ko-filter");  // 2
  show(ID_TOOL_BRUSH_DRAW);
  look("ko-brush");  // 3
  show(ID_TOOL_REGION_RECT);
  look("ko-region");  // 4
  show(kEnglish);
  look("en-region");  // 5
  const std::vector<std::string> log = TestProgram::RunToFinalShot(folder, script.str(), jpeg);
  ASSERT_FALSE(log.empty()) << "the program did not finish its script";
  std::vector<std::vector<cShown>> listings;
  for (int n = 0; n < 6; ++n) listings.push_back(Listing(log, n));
  ASSERT_FALSE(listings[5].empty()) << "the script did not run through";

  // No window in Korean keeps an English-only label; the ones set before the switch
  // show their Korean texts.
  const std::set<std::string> englishOnly =
      LabelsOnlyIn(kEnglishTexts, kEnglishTextCount, kKoreanTexts, kKoreanTextCount);
  for (int n : {2, 3, 4})
    for (const cShown& w : listings[std::size_t(n)])
      if (w.kind != "Edit") {
        EXPECT_EQ(englishOnly.count(w.text), 0u) << "listing " << n << ": " << w.kind << " \"" << w.text << "\"";
      }
  struct cExpected {
    int listing;
    const char* kind;
    std::u16string text;
  };
  const cExpected expected[] = {
      {2, "MvHomeFrame", u"\uD648"},                      // the home frame: "Home"
      {2, "ComboBox", u"\uC0C9\uC0C1"},                   // the filter group: "Color"
      {3, "MvWindow", u"\uC120\uD0DD..."},                // the preset box: "Choose..."
      {4, "MvButton", u"\uC0C9 \uBC94\uC704"},            // the region page: "Color Range"
  };
  for (const cExpected& e : expected) {
    const std::string text = Utf16ToUtf8(e.text);
    const bool found = std::any_of(listings[std::size_t(e.listing)].begin(), listings[std::size_t(e.listing)].end(),
                                   [&](const cShown& w) { return w.kind == e.kind && w.text == text; });
    EXPECT_TRUE(found) << "listing " << e.listing << " shows no " << e.kind << " \"" << text << "\"";
  }
  // Back in English, no window keeps a Korean text.
  for (const cShown& w : listings[5]) EXPECT_FALSE(HasHangul(w.text)) << w.kind << " \"" << w.text << "\"";

  const ScreenCheck::cShot enFilter = ScreenCheck::LoadShot(log, "en-filter"), koFilter = ScreenCheck::LoadShot(log, "ko-filter"),
                           enBrush = ScreenCheck::LoadShot(log, "en-brush"), koBrush = ScreenCheck::LoadShot(log, "ko-brush"),
                           enRegion = ScreenCheck::LoadShot(log, "en-region");
  for (const ScreenCheck::cShot* shot : {&enFilter, &koFilter, &enBrush, &koBrush, &enRegion})
    ASSERT_TRUE(shot->loaded) << shot->name;
  // A drawn text: the area changes with the language, holds ink in Korean, and is the
  // English pixels again after the switch back (when `back` is given).
  auto redrawn = [](const char* what, const ScreenCheck::cShot& english, const ScreenCheck::cShot& korean,
                    const ScreenCheck::cShot* back, const RECT& r) {
    SCOPED_TRACE(what);
    EXPECT_GT(ScreenCheck::CountChanged(english, korean, InShot(english, r), 24), 10) << "the text did not change";
    EXPECT_TRUE(ScreenCheck::HoldsInk(korean, InShot(korean, r)));
    if (back) {
      EXPECT_LE(ScreenCheck::CountChanged(english, *back, InShot(english, r), 24), 2) << "not English again";
    }
  };

  // The captions the panel bars draw: the strip above their panels.
  for (const std::uint32_t id : {std::uint32_t(ID_VIEW_TOOL_ATTR), std::uint32_t(ID_VIEW_HIERARCHY),
                                 std::uint32_t(ID_VIEW_THUMBNAIL), std::uint32_t(ID_VIEW_COLOR)}) {
    RECT bar{};
    ASSERT_TRUE(BarRect(log, bar, id)) << "bar " << id << " not on show";
    const std::string what = "caption of bar " + std::to_string(id);
    redrawn(what.c_str(), enFilter, koFilter, &enRegion, RECT{bar.left, bar.top, bar.right - 20, bar.top + 18});
  }
  // The document tabs: the home frame's tab, first in the strip.
  const cShown* tabs = FindShown(listings[1], [](const cShown& w) {
    return w.kind == "MvWindow" && w.rect.right - w.rect.left > 600 && w.rect.bottom - w.rect.top < 32;
  });
  ASSERT_NE(tabs, nullptr) << "no document tab strip";
  redrawn("home tab", enFilter, koFilter, &enRegion, RECT{tabs->rect.left, tabs->rect.top, tabs->rect.left + 60, tabs->rect.bottom});
  // The Hierarchy's two tabs under its caption.
  RECT hierarchy{};
  ASSERT_TRUE(BarRect(log, hierarchy, ID_VIEW_HIERARCHY));
  const cShown* strip = nullptr;
  for (const cShown& w : listings[1])
    if (w.kind == "MvWindow" && w.rect.left == hierarchy.left && w.rect.top > hierarchy.top &&
        w.rect.top < hierarchy.top + 32 && w.rect.bottom - w.rect.top <= 26) {
      strip = &w;
      break;
    }
  ASSERT_NE(strip, nullptr) << "no Hierarchy tabs";
  redrawn("Hierarchy tabs", enFilter, koFilter, &enRegion, RECT{strip->rect.left, strip->rect.top, strip->rect.left + 100, strip->rect.bottom});
  // The preset box's caption on the brush page, built before the switch.
  const cShown* preset = FindShown(listings[0], [](const cShown& w) { return w.kind == "MvWindow" && w.text == "Choose..."; });
  ASSERT_NE(preset, nullptr) << "the brush page shows no preset box";
  redrawn("preset box", enBrush, koBrush, nullptr, preset->rect);
}

// Language switches with a photo open, each timed as the program handles it: windows whose
// look the new language does not change are not painted again (the edit tool bar's and
// the layers' buttons, which show icons only, after a layout that moves nothing; the
// colour boxes and pictures of the palette, the brush sample and the thumbnail, which show no text; the
// home page under its re-texted controls; the main tool bar's unlabelled buttons and zoom
// box), while the tool options' tree, whose labels change, is;
// the docked bars repaint their titles only. What stays on the screen is what a full
// repaint draws.
TEST(LanguageSwitchPagesProgram, ASwitchRepaintsOnlyWhatItChanges) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder)) << "no test program";
  const std::u16string jpeg = TestProgram::SavePhoto(folder, "photo.jpg", 640, 480);
  ASSERT_FALSE(jpeg.empty());
  std::string script = "idle\nwait 1000\nidle\n";
  for (const auto& [command, name] : {std::pair{kKorean, "korean"}, std::pair{kEnglish, "english"}})
    script += "posttrace " + std::to_string(command) + " timed\naim main\nmouse move 2 2\nwait 500\nshot " + name +
              "-shown\nrepaint\nwait 300\nshot " + name + "-drawn\n";
  const std::vector<std::string> log = TestProgram::RunToFinalShot(folder, script, jpeg);
  ASSERT_FALSE(log.empty()) << "the program did not finish its script";
  ASSERT_EQ(ScreenCheck::LinesStarting(log, "posttrace-ms ").size(), 2u);
  // "posttrace-paints-window <class> <type> id <id> parent <class> <type> paint <n> ..."
  int treePaints = 0;
  // A paint line's painted area and the window's size.
  const auto readArea = [](const std::string& line, int& left, int& top, int& right, int& bottom, int& width,
                           int& height) {
    const std::size_t area = line.find(" area ");
    return area != std::string::npos && std::sscanf(line.c_str() + area, " area %d,%d,%d,%d of %dx%d", &left, &top,
                                                    &right, &bottom, &width, &height) == 6;
  };
  for (const std::string& line : ScreenCheck::LinesStarting(log, "posttrace-paints-window ")) {
    std::istringstream words(line);
    std::string head, kind, type, skip, id, parentKind, parentType;
    words >> head >> kind >> type >> skip >> id >> skip >> parentKind >> parentType;
    if (kind == "MvPropertyTree") ++treePaints;
    const bool iconButtons = kind == "ToolWindow" && (parentType.find("cEditToolBar") != std::string::npos ||
                                                      parentType.find("cHierarchyPanel") != std::string::npos);
    EXPECT_FALSE(iconButtons) << line;
    EXPECT_EQ(parentType.find("cPaletteDialog"), std::string::npos) << line;
    // Nor the brush sample and the thumbnail, pictures that show no text, the home page
    // behind its re-texted controls, or the zoom box.
    for (const char* unchanged : {"cBrushView", "cMvThumbnailBox", "cHomeDialog", "cMvZoomComboBox"})
      EXPECT_EQ(type.find(unchanged), std::string::npos) << line;
    EXPECT_EQ(parentType.find("cMvZoomComboBox"), std::string::npos) << line;
    // The main tool bar keeps its buttons: it repaints the labelled ones alone.
    if (kind == "ToolWindow" && parentType.find("cMainToolBar") != std::string::npos) {
      int left = 0, top = 0, right = 0, bottom = 0, width = 0, height = 0;
      ASSERT_TRUE(readArea(line, left, top, right, bottom, width, height)) << line;
      EXPECT_LT(right - left, width / 2) << line;
    }
    // A bar repaints its title's strip alone, and a bar without a title (the edit tool
    // bar's) nothing.
    if (kind == "ControlBar") {
      EXPECT_EQ(type.find("cEditToolBar"), std::string::npos) << line;
      int left = 0, top = 0, right = 0, bottom = 0, width = 0, height = 0;
      ASSERT_TRUE(readArea(line, left, top, right, bottom, width, height)) << line;
      EXPECT_LT(bottom - top, height / 2) << line;
    }
  }
  EXPECT_EQ(treePaints, 2) << "the options' tree, whose labels change, was not painted at each switch";
  for (const std::string name : {"korean", "english"}) {
    const ScreenCheck::cShot shown = ScreenCheck::LoadShot(log, name + "-shown");
    const ScreenCheck::cShot drawn = ScreenCheck::LoadShot(log, name + "-drawn");
    ASSERT_TRUE(shown.loaded && drawn.loaded) << name;
    ASSERT_EQ(shown.Width(), drawn.Width()) << name;
    EXPECT_EQ(ScreenCheck::CountChanged(shown, drawn, ScreenCheck::Whole(shown), 0), 0) << name;
  }
}
