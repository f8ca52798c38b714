// Roads a new user walks through the editor's tools with real keys and clicks: the text
// tool clicked off the picture, a value typed into the Tool Options opacity box, Escape
// in the Typeface box, the dropper's colour tip, the colour dialog's place and the
// polygonal lasso's hint.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app/screen_check_win.h"
#include "app/test_program_win.h"
#include "foundation/scratch_folder.h"
#include "resources/resource_ids.h"

namespace {

using ScreenCheck::cShot;
using ScreenCheck::LoadShot;

using TestProgram::LineOfDump;
using TestProgram::NumberAfter;

// The words of a line, split at blanks.
std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// The lines of the n-th "texts" step (0 = first), shots left out.
std::vector<std::string> TextsBlock(const std::vector<std::string>& log, int n) {
  std::vector<std::string> block;
  int seen = -1;
  for (const std::string& line : log) {
    if (line == "texts") {
      if (seen == n) return block;
      ++seen;
      continue;
    }
    if (line == "end" && seen == n) return block;
    if (seen == n && !ScreenCheck::StartsWith(line, "shot ")) block.push_back(line);
  }
  return block;
}

// The screen rectangle (left, top, width, height) of the first window of the class in the
// block whose text is the given one; all -1 when none shows.
struct cPlace {
  int left = -1, top = -1, width = -1, height = -1;
};
cPlace WindowPlace(const std::vector<std::string>& block, const std::string& windowClass, const std::string& text) {
  for (const std::string& line : block) {
    if (!ScreenCheck::StartsWith(line, "w " + windowClass + " ") || line.find("\"" + text + "\"") == std::string::npos)
      continue;
    const std::vector<std::string> w = Words(line);
    if (w.size() < 6) continue;
    return {std::atoi(w[2].c_str()), std::atoi(w[3].c_str()), std::atoi(w[4].c_str()), std::atoi(w[5].c_str())};
  }
  return {};
}

// ---- the text tool: a click below the picture, then "c" (the crop tool's letter), a drag
// on the picture, Enter and Escape

class TextOffPictureRoad : public TestProgram::OneRunSuite<TextOffPictureRoad> {
 protected:
  static void SetUpTestSuite() {
    if (!Prepare()) return;
    const std::u16string photo = TestProgram::SavePhoto(*folder, "photo.png", kWidth, kHeight);
    std::ostringstream s;
    s << "idle\npump\nwait 300\nwhere\naim view\nmouse click 200 250\ntap 84\nwait 300\ndump state\n";
    // Below the picture, near the view's bottom edge; then the crop tool's letter.
    s << "mouse click 100 -15\nwait 300\ntype c\nwait 300\ndump state\n";
    // The text tool again, a drag on the picture, Enter, Escape.
    s << "tap 84\nwait 300\nmouse move 150 250\nmouse down 150 250\nmouse move 200 270\nmouse move 250 290\n"
         "mouse up 250 290\nwait 300\ntap 13\nwait 300\ntap 27\nwait 300\ndump state\n";
    *log = TestProgram::RunToFinalShot(*folder, s.str(), photo);
  }
  static constexpr int kWidth = 320, kHeight = 240;
};

// The texts among the objects line ("objects 0 | <type> <x>,<y> ["characters"] | ..."), each
// as its position and characters; a text's type number is 512.
std::vector<std::string> TextObjects(const std::string& objects) {
  std::vector<std::string> texts;
  const std::string text = " 512 ";
  for (std::size_t at = objects.find(text); at != std::string::npos; at = objects.find(text, at + 1)) {
    const std::size_t end = objects.find(" | ", at);
    texts.push_back(objects.substr(at + text.size(), end == std::string::npos ? std::string::npos : end - at - text.size()));
  }
  return texts;
}

TEST_F(TextOffPictureRoad, AClickOffThePictureStartsNoTextAndTheKeysStayTheApplications) {
  ASSERT_FALSE(log->empty()) << "the program did not get through its script";
  // The click below the picture: the view's bottom row lies below the picture's last.
  const std::vector<std::string> where = TestProgram::WhereBlock(*log, 0);
  int viewHeight = -1;
  for (const std::string& line : where)
    if (ScreenCheck::StartsWith(line, "view ")) {
      const std::vector<std::string> w = Words(line);
      viewHeight = std::atoi(w[4].c_str()) - std::atoi(w[2].c_str());
    }
  const std::vector<std::string> view = Words(LineOfDump(*log, 0, "view zoom-permille "));
  ASSERT_EQ(view.size(), 10u);
  ASSERT_EQ(view[2], "1000") << "the picture is not shown at 100%";
  ASSERT_GT(std::atoi(view[5].c_str()) + viewHeight - 15, kHeight) << "the click is not below the picture";

  EXPECT_EQ(LineOfDump(*log, 0, "current-tool "), "current-tool " + std::to_string(ID_TOOL_TEXT) + " bound 1 tools-view-active 1");
  // No text, seen or unseen, and "c" chose the crop tool.
  ASSERT_FALSE(LineOfDump(*log, 1, "objects 0 ").empty());
  EXPECT_TRUE(TextObjects(LineOfDump(*log, 1, "objects 0 ")).empty()) << LineOfDump(*log, 1, "objects 0 ");
  EXPECT_NE(LineOfDump(*log, 1, "current-tool ").find("current-tool " + std::to_string(ID_TOOL_CROP) + " "),
            std::string::npos)
      << "the letter went elsewhere: " << LineOfDump(*log, 1, "current-tool ");
  // The drag on the picture and Enter left a text of one line break: not kept either.
  EXPECT_TRUE(TextObjects(LineOfDump(*log, 2, "objects 0 ")).empty()) << LineOfDump(*log, 2, "objects 0 ");
  EXPECT_EQ(LineOfDump(*log, 2, "history 0 "), "history 0 undo 0 redo 0");
}

// ---- 150 typed into the opacity box of the Tool Options object page, then Enter

class ObjectPageOpacityRoad : public TestProgram::OneRunSuite<ObjectPageOpacityRoad> {
 protected:
  static void SetUpTestSuite() {
    if (!Prepare()) return;
    const std::u16string photo = TestProgram::SavePhoto(*folder, "photo.png", 640, 480);
    std::ostringstream s;
    // A copy of the background (the background's opacity is not the user's), the select
    // tool, the Layer tab of its page.
    s << "idle\npump\nwait 300\naim view\nmouse click 300 300\ntap 74 ctrl\nwait 400\ntap 83\nwait 400\nwhere\n";
    s << "aim bar " << ID_VIEW_TOOL_ATTR << "\nmouse click " << kLayerTab[0] << " " << kLayerTab[1]
      << "\nwait 400\ntexts\ndump state\n";
    s << "mouse click " << kOpacityBox[0] << " " << kOpacityBox[1] << "\ntap 35\ntap 36 shift\ntype 150\ntap 13\nwait 400\n"
      << "dump state\ntap 90 ctrl\nwait 400\ndump state\n";
    *log = TestProgram::RunToFinalShot(*folder, s.str(), photo);
  }
  // In the Tool Options bar: its Layer tab, and the opacity box on that tab.
  static constexpr int kLayerTab[2] = {18, 105}, kOpacityBox[2] = {83, 206};
};

int Count(const std::string& text, const std::string& word) {
  int n = 0;
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
  return n;
}

TEST_F(ObjectPageOpacityRoad, ATypedValueIsOneHistoryEntry) {
  ASSERT_FALSE(log->empty()) << "the program did not get through its script";
  // The click lands on the page's opacity box, showing the copy's 255.
  cPlace bar;
  for (const std::string& line : TestProgram::WhereBlock(*log, 0))
    if (ScreenCheck::StartsWith(line, "bar " + std::to_string(ID_VIEW_TOOL_ATTR) + " ")) {
      const std::vector<std::string> w = Words(line);
      bar = {std::atoi(w[2].c_str()), std::atoi(w[3].c_str()), 0, 0};
    }
  const int x = bar.left + kOpacityBox[0], y = bar.top + kOpacityBox[1];
  bool onBox = false;
  for (const std::string& line : TextsBlock(*log, 0)) {
    const std::vector<std::string> w = Words(line);
    if (w.size() < 7 || w[0] != "w" || w[1] != "Edit" || w[6] != "\"255\"") continue;
    const int l = std::atoi(w[2].c_str()), t = std::atoi(w[3].c_str());
    onBox = onBox || (x >= l && y >= t && x < l + std::atoi(w[4].c_str()) && y < t + std::atoi(w[5].c_str()));
  }
  ASSERT_TRUE(onBox) << "no opacity box of 255 under the click";
  const std::string before = LineOfDump(*log, 0, "history 0 "), typed = LineOfDump(*log, 1, "history 0 "),
                    undone = LineOfDump(*log, 2, "history 0 ");
  ASSERT_EQ(Count(before, "Opacity"), 0) << before;
  EXPECT_EQ(Count(typed, "| Opacity"), 1) << typed;
  EXPECT_EQ(NumberAfter(typed, "undo"), NumberAfter(before, "undo") + 1) << typed;
  // One Undo takes the whole value back.
  EXPECT_EQ(NumberAfter(undone, "undo"), NumberAfter(before, "undo")) << undone;
}


// ---- Escape in the Typeface box of the text tool's font page, then B

class TypefaceEscapeRoad : public TestProgram::OneRunSuite<TypefaceEscapeRoad> {
 protected:
  static void SetUpTestSuite() {
    if (!Prepare()) return;
    const std::u16string photo = TestProgram::SavePhoto(*folder, "photo.png", 640, 480);
    std::ostringstream s;
    s << "idle\npump\nwait 300\naim view\nmouse click 300 300\ntap 84\nwait 300\n";
    s << "aim id " << IDC_FONT << "\nmouse click 20 8\nwait 300\ntap 27\nwait 300\ntap 66\nwait 300\ndump state\ntexts\n";
    *log = TestProgram::RunToFinalShot(*folder, s.str(), photo);
  }
};

TEST_F(TypefaceEscapeRoad, EscapeGivesTheKeysBackToTheApplication) {
  ASSERT_FALSE(log->empty()) << "the program did not get through its script";
  // B chose the brush: the key reached the application, not the box.
  EXPECT_NE(LineOfDump(*log, 0, "current-tool ").find("current-tool " + std::to_string(ID_TOOL_BRUSH) + " "),
            std::string::npos)
      << LineOfDump(*log, 0, "current-tool ");
  for (const std::string& line : TextsBlock(*log, 0))
    EXPECT_FALSE(ScreenCheck::StartsWith(line, "w Edit ") && line.find("\"b\"") != std::string::npos)
        << "B went into the box: " << line;
}

// ---- the colour dialog opened from the palette's foreground box

class ColourDialogPlaceRoad : public TestProgram::OneRunSuite<ColourDialogPlaceRoad> {
 protected:
  static void SetUpTestSuite() {
    if (!Prepare()) return;
    const std::u16string photo = TestProgram::SavePhoto(*folder, "photo.png", 640, 480);
    std::ostringstream s;
    s << "idle\npump\nwait 300\nclick " << ID_COLOR_PICK << "\nwait 600\ntexts\n";
    *log = TestProgram::RunToFinalShot(*folder, s.str(), photo);
  }
};

TEST_F(ColourDialogPlaceRoad, ItOpensOverTheMiddleOfTheMainWindow) {
  ASSERT_FALSE(log->empty()) << "the program did not get through its script";
  const std::vector<std::string> texts = TextsBlock(*log, 0);
  const cPlace dialog = WindowPlace(texts, "#32770", "Color");
  cPlace main;
  for (const std::string& line : texts)
    if (ScreenCheck::StartsWith(line, "w MorlavenPro ")) {
      const std::vector<std::string> w = Words(line);
      main = {std::atoi(w[2].c_str()), std::atoi(w[3].c_str()), std::atoi(w[4].c_str()), std::atoi(w[5].c_str())};
      break;
    }
  ASSERT_GT(dialog.width, 100) << "the colour dialog did not show";
  ASSERT_GT(main.width, dialog.width);
  EXPECT_NEAR(2 * dialog.left + dialog.width, 2 * main.left + main.width, 2);
  EXPECT_NEAR(2 * dialog.top + dialog.height, 2 * main.top + main.height, 2);
}

// ---- L (the polygonal lasso by default) dragged as a free-form lasso, then Shift+L and
// the same drag

class LassoHintRoad : public TestProgram::OneRunSuite<LassoHintRoad> {
 protected:
  static void SetUpTestSuite() {
    if (!Prepare()) return;
    const std::u16string photo = TestProgram::SavePhoto(*folder, "photo.png", 640, 480);
    std::ostringstream s;
    s << "idle\npump\nwait 300\naim view\nmouse click 300 300\ntap 66\nwait 300\ndump state\ntap 76\nwait 300\n"
         "dump state\n";
    auto drag = [&s] {
      s << "mouse move 100 200\nmouse down 100 200\nmouse move 150 220\nmouse move 200 260\nmouse move 150 300\n"
           "mouse move 110 280\nmouse up 110 280\nwait 300\n";
    };
    drag();
    s << "dump state\ntexts\ntap 27\nwait 200\ntap 76 shift\nwait 300\n";
    drag();
    s << "dump state\n";
    *log = TestProgram::RunToFinalShot(*folder, s.str(), photo);
  }
};

TEST_F(LassoHintRoad, TheStatusBarSaysHowToReachTheFreeFormLasso) {
  ASSERT_FALSE(log->empty()) << "the program did not get through its script";
  const std::string hint = "Shift+L";
  EXPECT_EQ(LineOfDump(*log, 0, "status \"").find(hint), std::string::npos) << "the brush shows it";
  ASSERT_NE(LineOfDump(*log, 1, "current-tool ").find(std::to_string(ID_TOOL_REGION_LASSO)), std::string::npos);
  EXPECT_NE(LineOfDump(*log, 1, "tool-modes ").find("tool-modes region 4 "), std::string::npos)
      << "L no longer gives the polygonal lasso: " << LineOfDump(*log, 1, "tool-modes ");
  EXPECT_NE(LineOfDump(*log, 1, "status \"").find(hint), std::string::npos) << LineOfDump(*log, 1, "status \"");
  // The drag gave one point and no region; the hint is on the status bar.
  EXPECT_NE(LineOfDump(*log, 2, "region ").find("empty 1"), std::string::npos) << LineOfDump(*log, 2, "region ");
  EXPECT_NE(LineOfDump(*log, 2, "status \"").find(hint), std::string::npos) << LineOfDump(*log, 2, "status \"");
  bool shown = false;
  for (const std::string& line : TextsBlock(*log, 0))
    shown = shown || (ScreenCheck::StartsWith(line, "w ControlBar ") && line.find(hint) != std::string::npos);
  EXPECT_TRUE(shown) << "the status bar does not show it";
  // What it says works: the same drag now makes a region, and the hint is gone.
  EXPECT_NE(LineOfDump(*log, 3, "tool-modes ").find("tool-modes region 3 "), std::string::npos);
  EXPECT_NE(LineOfDump(*log, 3, "region ").find("empty 0"), std::string::npos) << LineOfDump(*log, 3, "region ");
  EXPECT_EQ(LineOfDump(*log, 3, "status \"").find(hint), std::string::npos) << LineOfDump(*log, 3, "status \"");
}


// ---- the dropper's colour tip over the blue photo: its second line is the hex code, a
// tab and the alpha ("4080C0\tAlpha:255")

class ColourTipRoad : public TestProgram::OneRunSuite<ColourTipRoad> {
 protected:
  static void SetUpTestSuite() {
    if (!Prepare()) return;
    const std::u16string photo = TestProgram::SavePhoto(*folder, "photo.png", 640, 480);
    std::ostringstream s;
    s << "idle\npump\nwait 300\naim view\nmouse click 300 300\ntap 68\nwait 300\nmouse move 200 250\nwait 200\n"
         "mouse move 210 260\nwait 500\ntexts\naim id "
      << IDC_HEX << "\nshot hex\n";
    *log = TestProgram::RunToFinalShot(*folder, s.str(), photo);
  }
};

// How many dark pixels each column holds.
std::vector<int> InkColumns(const cShot& shot) {
  std::vector<int> columns(std::size_t(shot.Width()), 0);
  for (int x = 0; x < shot.Width(); ++x)
    for (int y = 0; y < shot.Height(); ++y) {
      const std::uint32_t p = shot.At(x, y);
      columns[std::size_t(x)] += ((p >> 16 & 255) + (p >> 8 & 255) + (p & 255)) < 3 * 128 ? 1 : 0;
    }
  return columns;
}

// The same for the text drawn as the system draws a dialog's static: the template's font
// ("Ms Shell Dlg", 8 points), black on white, its tab expanded or not.
std::vector<int> ReferenceInkColumns(const wchar_t* text, int width, int height, bool expandTabs) {
  std::vector<int> columns(std::size_t(width), 0);
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  HFONT font = CreateFontW(-MulDiv(8, GetDeviceCaps(screen, LOGPIXELSY), 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                           DEFAULT_CHARSET, 0, 0, PROOF_QUALITY, FF_DONTCARE, L"Ms Shell Dlg");
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap), oldFont = SelectObject(dc, font);
  RECT box{0, 0, width, height};
  FillRect(dc, &box, HBRUSH(GetStockObject(WHITE_BRUSH)));
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkMode(dc, TRANSPARENT);
  DrawTextW(dc, text, -1, &box, DT_WORDBREAK | (expandTabs ? DT_EXPANDTABS : 0));
  for (int x = 0; x < width; ++x)
    for (int y = 0; y < height; ++y) {
      const COLORREF p = GetPixel(dc, x, y);
      columns[std::size_t(x)] += int(GetRValue(p)) + GetGValue(p) + GetBValue(p) < 3 * 128 ? 1 : 0;
    }
  SelectObject(dc, oldFont);
  SelectObject(dc, oldBitmap);
  DeleteObject(font);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return columns;
}

int Distance(const std::vector<int>& a, const std::vector<int>& b) {
  int d = 0;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) d += std::abs(a[i] - b[i]);
  return d;
}

TEST_F(ColourTipRoad, TheTabBeforeTheAlphaIsRoomNotABox) {
  ASSERT_FALSE(log->empty()) << "the program did not get through its script";
  bool said = false;
  for (const std::string& line : TextsBlock(*log, 0))
    said = said || (ScreenCheck::StartsWith(line, "w Static ") && line.find("\"4080C0\tAlpha:255\"") != std::string::npos);
  ASSERT_TRUE(said) << "the tip does not give the photo's colour";
  const cShot hex = LoadShot(*log, "hex");
  ASSERT_TRUE(hex.loaded);
  const std::vector<int> shown = InkColumns(hex);
  const std::vector<int> spaced = ReferenceInkColumns(L"4080C0\tAlpha:255", hex.Width(), hex.Height(), true);
  const std::vector<int> boxed = ReferenceInkColumns(L"4080C0\tAlpha:255", hex.Width(), hex.Height(), false);
  ASSERT_GT(Distance(spaced, boxed), 10) << "the references do not tell the two apart";
  EXPECT_LT(Distance(shown, spaced), Distance(shown, boxed));
}

}  // namespace
