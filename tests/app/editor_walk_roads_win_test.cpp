// Roads a new user walks through the editor with real keys and clicks: the brush after a
// click into a text, the layer panel's value row after a visit to Home, the history's
// memory limit, a value typed into the opacity box, the Action List shown from the
// navigation strip, stray text layers and Save Selection As.
#include <gtest/gtest.h>

#include <windows.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/screen_check_win.h"
#include "app/test_program_win.h"
#include "foundation/scratch_folder.h"
#include "foundation/utf.h"
#include "resources/resource_ids.h"

namespace {

using ScreenCheck::cArea;
using ScreenCheck::cShot;
using ScreenCheck::LoadShot;
using ScreenCheck::Near;

using TestProgram::LineOfDump;
using TestProgram::NumberAfter;

using ScreenCheck::TextsBlock;

// Whether a window of the class in the block shows a text holding the words.
bool WindowSays(const std::vector<std::string>& block, const std::string& windowClass, const std::string& words) {
  for (const std::string& line : block)
    if (ScreenCheck::StartsWith(line, "w " + windowClass + " ") && line.find(words) != std::string::npos) return true;
  return false;
}

// How many pixels of the area are near the colour.
int CountNear(const cShot& shot, cArea a, std::uint32_t rgb, int tolerance = 40) {
  int count = 0;
  for (int y = a.top; y < a.bottom && y < shot.Height(); ++y)
    for (int x = a.left; x < a.right && x < shot.Width(); ++x) count += Near(shot.At(x, y), rgb, tolerance) ? 1 : 0;
  return count;
}

// The photo's one colour.
constexpr std::uint32_t kPhotoBlue = 0x4080C0u;

// ---- the brush after a click into a text: Default Colors, a black "abc", X (white),
// the text clicked with the text tool, Escape, the brush dragged over the photo

class BrushColourRoad : public TestProgram::OneRunSuite<BrushColourRoad> {
 protected:
  static void SetUpTestSuite() {
    if (!Prepare()) return;
    const std::u16string photo = TestProgram::SavePhoto(*folder, "photo.png", 640, 480);
    std::ostringstream s;
    s << "idle\npump\nwait 300\npost " << ID_EDIT_DEFAULTCOLOR << "\npump\nwait 200\n";
    s << "aim view\nmouse click 300 300\ntap 84\nwait 200\nmouse click 100 150\ntype abc\nwait 300\ntap 27\nwait 300\n";
    s << "tap 66\nwait 200\ntap 88\nwait 300\naim id " << ID_COLOR_PICK << "\nshot foreground-swapped\n";
    s << "tap 84\nwait 300\naim view\nmouse click " << kTextX << " " << kTextY << "\nwait 300\ntap 27\nwait 300\n";
    s << "tap 66\nwait 300\naim id " << ID_COLOR_PICK << "\nshot foreground-brush\n";
    s << "aim view\nmouse move 150 " << kStrokeY << "\nmouse down 150 " << kStrokeY << "\n";
    for (int x = 170; x <= 450; x += 20) s << "mouse move " << x << " " << kStrokeY << "\n";
    s << "mouse up 450 " << kStrokeY << "\nwait 400\nmouse move 600 40\nwait 200\nshot stroke\n";
    *log = TestProgram::RunToFinalShot(*folder, s.str(), photo);
  }
  // On the typed "abc" (typed at 100, 150: its letters stand just above the point); the
  // stroke's row, well below it.
  static constexpr int kTextX = 108, kTextY = 145, kStrokeY = 330;
};

TEST_F(BrushColourRoad, TheBrushPaintsTheColourThePaletteShowsAfterAClickIntoAText) {
  ASSERT_FALSE(log->empty()) << "the program did not get through its script";
  const cShot swapped = LoadShot(*log, "foreground-swapped"), brush = LoadShot(*log, "foreground-brush"),
              stroke = LoadShot(*log, "stroke");
  ASSERT_TRUE(swapped.loaded && brush.loaded && stroke.loaded);
  const cArea box = ScreenCheck::Whole(brush);
  // X made the foreground white; the click into the black text shows black again.
  ASSERT_TRUE(ScreenCheck::CentreIs(swapped, ScreenCheck::Whole(swapped), 0xFFFFFF, 16)) << "X did not swap";
  EXPECT_TRUE(ScreenCheck::CentreIs(brush, box, 0x000000, 16)) << "the palette does not show the text's black";
  // The stroke across the blue photo: what it paints is what the palette shows.
  const cArea band{200, kStrokeY - 3, 400, kStrokeY + 4};
  const int black = CountNear(stroke, band, 0x000000), white = CountNear(stroke, band, 0xFFFFFF);
  EXPECT_GT(black, 200) << "the palette shows black, the brush paints white";
  EXPECT_EQ(white, 0);
}

// ---- the layer panel's row of blend mode and opacity: after Home and the document's
// tab again, and after a language switch made on the Home tab

class ValueRowRoads : public TestProgram::OneRunSuite<ValueRowRoads> {
 protected:
  static void SetUpTestSuite() {
    if (!Prepare()) return;
    const std::u16string photo = TestProgram::SavePhoto(*folder, "photo.png", 640, 480);
    std::ostringstream s;
    s << "idle\npump\nwait 300\nwhere\naim bar " << ID_VIEW_HIERARCHY << "\nshot row-start\ntexts\n";
    // Home, then the document's tab.
    s << "aim main\nmouse click " << kHomeX << " " << kTabY << "\nwait 800\nmouse click " << kDocumentX << " " << kTabY
      << "\nwait 800\naim bar " << ID_VIEW_HIERARCHY << "\nshot row-home\ntexts\n";
    // Home again; Korean chosen there, then the document's tab.
    s << "aim main\nmouse click " << kHomeX << " " << kTabY << "\nwait 800\npost " << kKorean << "\nidle\nwait 500\n";
    s << "aim main\nmouse click " << kDocumentX << " " << kTabY << "\nwait 800\naim bar " << ID_VIEW_HIERARCHY
      << "\nshot row-language\ntexts\n";
    *log = TestProgram::RunToFinalShot(*folder, s.str(), photo);
  }
  static constexpr std::uint32_t kKorean = 32801;  // the language list's second entry
  // The navigation strip's tabs in the main window: Home first, the photo's after it.
  static constexpr int kHomeX = 50, kDocumentX = 110, kTabY = 9;
};

// The screen top of the blend box (showing "Normal", "표준" in Korean) and of the opacity
// box showing 255, inside the bar's shot; -1 for one not found.
std::pair<int, int> ValueRowTops(const std::vector<std::string>& texts, const cShot& bar, const char* normal) {
  std::pair<int, int> tops{-1, -1};
  for (const std::string& line : texts) {
    std::istringstream words(line);
    std::string w, cls;
    int l = 0, t = 0, width = 0, height = 0;
    words >> w >> cls >> l >> t >> width >> height;
    const bool inside = width > 10 && height > 8 && l >= bar.left && t >= bar.top &&
                        l + width <= bar.left + bar.Width() && t + height <= bar.top + bar.Height();
    if (!inside) continue;
    if (cls == "ComboBox" && line.find(std::string("\"") + normal + "\"") != std::string::npos) tops.first = t;
    if (cls == "Edit" && line.find("\"255\"") != std::string::npos) tops.second = t;
  }
  return tops;
}

TEST_F(ValueRowRoads, TheBlendAndOpacityRowStaysAfterHomeAndALanguageSwitchThere) {
  ASSERT_FALSE(log->empty()) << "the program did not get through its script";
  const cShot start = LoadShot(*log, "row-start"), home = LoadShot(*log, "row-home"),
              language = LoadShot(*log, "row-language");
  ASSERT_TRUE(start.loaded && home.loaded && language.loaded);
  const std::pair<int, int> first = ValueRowTops(TextsBlock(*log, 0), start, "Normal");
  ASSERT_GT(first.first, start.top) << "no blend box under the bar's tabs at the start";
  ASSERT_GT(first.second, start.top) << "no opacity box under the bar's tabs at the start";
  // Where they were, not under the tab strip.
  EXPECT_EQ(ValueRowTops(TextsBlock(*log, 1), home, "Normal"), first) << "after Home";
  EXPECT_EQ(ValueRowTops(TextsBlock(*log, 2), language, "\xED\x91\x9C\xEC\xA4\x80"), first)
      << "after the language switch on the Home tab";
  // On the screen the bar's top looks as it did: the tabs, then the row.
  const cArea top{0, 0, start.Width(), first.first - start.top + 16};
  EXPECT_LE(ScreenCheck::CountChanged(start, home, top), 10);
}

// ---- the history's memory limit: strokes over a 4000 x 3000 photo, each backing up
// most of it, until the oldest must go

class HistoryLimitRoad : public TestProgram::OneRunSuite<HistoryLimitRoad> {
 protected:
  static void SetUpTestSuite() {
    if (!Prepare()) return;
    const std::u16string photo = TestProgram::SavePhoto(*folder, "photo.png", 4000, 3000);
    std::ostringstream s;
    s << "idle\npump\nwait 300\npost " << ID_VIEW_ACTION << "\npump\nidle\nwait 300\n";
    s << "aim view\nmouse click 20 20\ntap 66\nwait 200\n";
    for (int stroke = 0; stroke < 3; ++stroke) {
      const int y = 30 + stroke * 20;
      s << "mouse move 10 " << y << "\nmouse down 10 " << y << "\n";
      for (int i = 1; i <= 10; ++i) s << "mouse move " << 10 + i * 60 << " " << y + i * 40 << "\n";
      s << "mouse up 610 " << y + 400 << "\nwait 500\ndump state\n";
    }
    s << "texts\n";
    *log = TestProgram::RunToFinalShot(*folder, s.str(), photo, 360);
  }
};

TEST_F(HistoryLimitRoad, TheStatusBarSaysWhenTheOldestStepsAreDropped) {
  ASSERT_FALSE(log->empty()) << "the program did not get through its script";
  // Two strokes fit; the third makes the history drop the first.
  EXPECT_EQ(NumberAfter(LineOfDump(*log, 1, "history 0 "), "undo"), 2) << LineOfDump(*log, 1, "history 0 ");
  EXPECT_EQ(LineOfDump(*log, 1, "status \"").find("dropped"), std::string::npos) << LineOfDump(*log, 1, "status \"");
  const std::string history = LineOfDump(*log, 2, "history 0 ");
  ASSERT_EQ(NumberAfter(history, "undo"), 2) << "nothing was dropped: " << history;
  EXPECT_NE(LineOfDump(*log, 2, "status \"").find("The oldest undo steps were dropped"), std::string::npos)
      << LineOfDump(*log, 2, "status \"");
  EXPECT_TRUE(WindowSays(TextsBlock(*log, 0), "ControlBar", "The oldest undo steps were dropped"))
      << "the status bar does not show it";
  // The Action List's first row says it is the oldest state kept, not where the photo began.
  const std::string rows = LineOfDump(*log, 2, "history-panel ");
  EXPECT_NE(rows.find(" |Brush (oldest kept state) |Brush |Brush"), std::string::npos) << rows;
}

// ---- 150 typed into the opacity box of a duplicated layer, then Enter

class OpacityTypingRoad : public TestProgram::OneRunSuite<OpacityTypingRoad> {
 protected:
  static void SetUpTestSuite() {
    if (!Prepare()) return;
    const std::u16string photo = TestProgram::SavePhoto(*folder, "photo.png", 640, 480);
    std::ostringstream s;
    s << "idle\npump\nwait 300\naim view\nmouse click 300 300\ntap 74 ctrl\nwait 400\ndump state\n";
    s << "aim id " << kOpacityBox << "\nmouse click 10 8\ntap 35\ntap 36 shift\ntype 150\ntap 13\nwait 400\ntexts\ndump state\n";
    s << "tap 90 ctrl\nwait 400\ndump state\n";
    *log = TestProgram::RunToFinalShot(*folder, s.str(), photo);
  }
  static constexpr int kOpacityBox = 1703;
};

int Count(const std::string& text, const std::string& word) {
  int n = 0;
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
  return n;
}

TEST_F(OpacityTypingRoad, ATypedValueIsOneHistoryEntry) {
  ASSERT_FALSE(log->empty()) << "the program did not get through its script";
  const std::string before = LineOfDump(*log, 0, "history 0 "), typed = LineOfDump(*log, 1, "history 0 "),
                    undone = LineOfDump(*log, 2, "history 0 ");
  ASSERT_EQ(Count(before, "Opacity"), 0) << before;
  EXPECT_EQ(Count(typed, "| Opacity"), 1) << typed;
  EXPECT_EQ(NumberAfter(typed, "undo"), NumberAfter(before, "undo") + 1) << typed;
  // One Undo takes the whole value back.
  EXPECT_EQ(NumberAfter(undone, "undo"), NumberAfter(before, "undo")) << undone;
}

// ---- the Action List shown by its button on the navigation strip, then B and Ctrl+D

class ActionListKeysRoad : public TestProgram::OneRunSuite<ActionListKeysRoad> {
 protected:
  static void SetUpTestSuite() {
    if (!Prepare()) return;
    const std::u16string photo = TestProgram::SavePhoto(*folder, "photo.png", 640, 480);
    std::ostringstream s;
    // The brush's Ctrl+A selects the canvas; then the list is shown, Ctrl+D, E.
    s << "idle\npump\nwait 300\naim view\nmouse click 300 300\ntap 66\nwait 200\ntap 65 ctrl\nwait 300\n";
    s << "aim button " << ID_VIEW_ACTION << "\nmouse click 6 6\nwait 600\ndump state\n";
    s << "tap 68 ctrl\nwait 300\ntap 69\nwait 300\ndump state\n";
    *log = TestProgram::RunToFinalShot(*folder, s.str(), photo);
  }
};

TEST_F(ActionListKeysRoad, TheToolLettersAndCtrlDStayTheApplicationsWhileTheListShows) {
  ASSERT_FALSE(log->empty()) << "the program did not get through its script";
  ASSERT_NE(LineOfDump(*log, 0, "history-panel ").find(" shown 1 "), std::string::npos)
      << "the strip's button did not show the list: " << LineOfDump(*log, 0, "history-panel ");
  ASSERT_EQ(LineOfDump(*log, 0, "region "), "region 0 0 640 480 empty 0") << "Ctrl+A selected nothing";
  EXPECT_EQ(LineOfDump(*log, 1, "region ").find("empty 0"), std::string::npos)
      << "Ctrl+D left the region: " << LineOfDump(*log, 1, "region ");
  EXPECT_NE(LineOfDump(*log, 1, "current-tool ").find("current-tool " + std::to_string(ID_TOOL_ERASER) + " "),
            std::string::npos)
      << "E did not pick the eraser: " << LineOfDump(*log, 1, "current-tool ");
}

// ---- the text tool: a new text given only Enter, then Escape; a text of two lines

class TextLayerRoad : public TestProgram::OneRunSuite<TextLayerRoad> {
 protected:
  static void SetUpTestSuite() {
    if (!Prepare()) return;
    const std::u16string photo = TestProgram::SavePhoto(*folder, "photo.png", 640, 480);
    std::ostringstream s;
    s << "idle\npump\nwait 300\naim view\nmouse click 300 300\ndump state\n";
    s << "tap 84\nwait 200\nmouse click 100 150\ntap 13\ntap 13\nwait 300\ntap 27\nwait 300\ndump state\n";
    *log = TestProgram::RunToFinalShot(*folder, s.str(), photo);
  }
};

TEST_F(TextLayerRoad, ANewTextGivenOnlyLineBreaksIsNotKept) {
  ASSERT_FALSE(log->empty()) << "the program did not get through its script";
  const std::string before = LineOfDump(*log, 0, "history 0 "), after = LineOfDump(*log, 1, "history 0 ");
  EXPECT_EQ(after, before) << "a layer of two line breaks was kept";
  EXPECT_EQ(LineOfDump(*log, 1, "history-panel "), LineOfDump(*log, 0, "history-panel "));
}

// ---- Save Selection As (Ctrl+Shift+S) with the whole photo selected, then Cancel

class SaveSelectionRoad : public TestProgram::OneRunSuite<SaveSelectionRoad> {
 protected:
  static void SetUpTestSuite() {
    if (!Prepare()) return;
    const std::u16string photo = TestProgram::SavePhoto(*folder, "photo.png", 640, 480);
    const std::string snap = Utf16ToUtf8(TestProgram::Windows(folder->File("dialog.bmp")));
    std::ostringstream s;
    s << "idle\npump\nwait 300\nwhere\naim view\nmouse click 300 300\ntap 65 ctrl\nwait 300\n";
    s << "cancel\nsnapnext " << snap << "\ntap 83 ctrl shift\nidle\npump\nwait 500\ntexts\n";
    *log = TestProgram::RunToFinalShot(*folder, s.str(), photo);
  }
};

TEST_F(SaveSelectionRoad, ItsDialogSaysSoAndTheCanvasStaysBehindIt) {
  ASSERT_FALSE(log->empty()) << "the program did not get through its script";
  const std::vector<std::string> texts = TextsBlock(*log, 0);
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts[0], "closed snap saved");
  ASSERT_GT(texts.size(), 1u);
  EXPECT_NE(texts[1].find("\"Save Selection As\""), std::string::npos) << texts[1];
}

}  // namespace
