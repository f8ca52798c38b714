// The interface in Korean as a user sees it, and English again after the round trip.
// The built test program switches to Korean, saves the screen with the home page and
// with the New Image dialog, switches back to English and opens the batch window; the
// test looks at the pixels where the Korean texts are (drawn letters, not a row of the
// same missing-letter box) and at every text of every window afterwards. A file named
// with an emoji shows its glyph, not two boxes, where the program draws its name.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/test_program_win.h"
#include "foundation/scratch_folder.h"
#include "foundation/utf.h"
#include "resources/resource_ids.h"

namespace {

using TestProgram::Windows;

constexpr std::uint32_t kEnglish = 32800, kKorean = 32801;  // the language list: built-in English, then Korean

bool IsHangul(char16_t c) { return (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0x3130 && c <= 0x318F); }
bool HasHangul(const std::u16string& s) { return std::any_of(s.begin(), s.end(), IsHangul); }

struct cShownWindow {
  std::u16string kind;
  RECT rect{};
  std::u16string text;
};

// One "texts" listing of the log: windows, the menu bar's rectangle, menu item texts.
struct cTexts {
  std::vector<cShownWindow> windows;
  RECT bar{};
  std::vector<std::u16string> menu;
  bool closedSnap = false;
};

std::vector<std::u16string> LogLines(const std::u16string& path) {
  const std::string bytes = cScratchFolder::ReadBytes(path);
  std::u16string text;
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
    text += char16_t(std::uint8_t(bytes[i]) | std::uint8_t(bytes[i + 1]) << 8);
  std::vector<std::u16string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(u"\r\n", start);
    if (end == std::u16string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

std::vector<cTexts> ReadTexts(const std::vector<std::u16string>& lines) {
  std::vector<cTexts> all;
  bool inside = false;
  for (const std::u16string& line : lines) {
    if (line == u"texts") {
      all.emplace_back();
      inside = true;
    } else if (line == u"end") {
      inside = false;
    } else if (inside && line == u"closed snap saved") {
      all.back().closedSnap = true;
    } else if (inside && (line.rfind(u"w ", 0) == 0 || line.rfind(u"bar ", 0) == 0)) {
      // w <class> <x> <y> <w> <h> "<text>"; bar <x> <y> <w> <h>
      const bool bar = line[0] == u'b';
      std::string head = Utf16ToUtf8(line.substr(0, line.find(u'"')));
      cShownWindow w;
      char kind[128] = {};
      int x = 0, y = 0, cx = 0, cy = 0;
      const bool read = bar ? std::sscanf(head.c_str(), "bar %d %d %d %d", &x, &y, &cx, &cy) == 4
                            : std::sscanf(head.c_str(), "w %127s %d %d %d %d", kind, &x, &y, &cx, &cy) == 5;
      if (!read) continue;
      w.kind = Utf8ToUtf16(kind);
      w.rect = RECT{x, y, x + cx, y + cy};
      const std::size_t quote = line.find(u'"');
      if (quote != std::u16string::npos) w.text = line.substr(quote + 1, line.size() - quote - 2);
      if (bar)
        all.back().bar = w.rect;
      else
        all.back().windows.push_back(w);
    } else if (inside && line.rfind(u"i \"", 0) == 0) {
      // A list's item: its text only.
      all.back().windows.push_back(cShownWindow{u"item", RECT{}, line.substr(3, line.size() - 4)});
    } else if (inside && line.rfind(u"m ", 0) == 0) {
      all.back().menu.push_back(line.substr(2));
    }
  }
  return all;
}

// The screen as the test build saves it: a 32-bit top-down BMP.
struct cShot {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t At(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)] & 0xFFFFFF; }
};

bool ReadShot(const std::u16string& path, cShot& shot) {
  const std::string bytes = cScratchFolder::ReadBytes(path);
  if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M') return false;
  auto i32 = [&](std::size_t at) {
    return std::int32_t(std::uint8_t(bytes[at]) | std::uint8_t(bytes[at + 1]) << 8 | std::uint8_t(bytes[at + 2]) << 16 |
                        std::uint32_t(std::uint8_t(bytes[at + 3])) << 24);
  };
  const std::int32_t offset = i32(10);
  shot.width = i32(18);
  shot.height = -i32(22);
  if (shot.width <= 0 || shot.height <= 0 || bytes[28] != 32) return false;
  const std::size_t count = std::size_t(shot.width) * std::size_t(shot.height);
  if (bytes.size() < std::size_t(offset) + count * 4) return false;
  shot.pixels.resize(count);
  std::memcpy(shot.pixels.data(), bytes.data() + offset, count * 4);
  return true;
}

int Luma(std::uint32_t c) { return int((c >> 16) & 0xFF) * 3 + int((c >> 8) & 0xFF) * 6 + int(c & 0xFF); }

// The letter shapes in a screen rectangle: pixels far from the rectangle's commonest
// colour are ink; runs of inked columns are the shapes, each cut to its inked rows.
std::vector<std::string> Shapes(const cShot& shot, RECT r) {
  r.left = std::max<LONG>(r.left, 0);
  r.top = std::max<LONG>(r.top, 0);
  r.right = std::min<LONG>(r.right, shot.width);
  r.bottom = std::min<LONG>(r.bottom, shot.height);
  std::map<std::uint32_t, int> counts;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) ++counts[shot.At(x, y)];
  if (counts.empty()) return {};
  const std::uint32_t back =
      std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
  auto ink = [&](int x, int y) { return std::abs(Luma(shot.At(x, y)) - Luma(back)) > 600; };
  std::vector<std::string> shapes;
  int x = r.left;
  while (x < r.right) {
    auto inked = [&](int column) {
      for (int y = r.top; y < r.bottom; ++y)
        if (ink(column, y)) return true;
      return false;
    };
    if (!inked(x)) {
      ++x;
      continue;
    }
    int end = x;
    while (end < r.right && inked(end)) ++end;
    int top = r.bottom, bottom = r.top;
    for (int y = r.top; y < r.bottom; ++y)
      for (int c = x; c < end; ++c)
        if (ink(c, y)) {
          top = std::min(top, y);
          bottom = std::max(bottom, y + 1);
        }
    std::string shape = std::to_string(end - x) + "x" + std::to_string(bottom - top) + ":";
    for (int y = top; y < bottom; ++y)
      for (int c = x; c < end; ++c) shape += ink(c, y) ? '#' : '.';
    shapes.push_back(shape);
    x = end;
  }
  return shapes;
}

// Letters drawn: at least two shapes, and no more than half of them copies of another
// (a missing letter draws the same box each time).
::testing::AssertionResult DrawsLetters(const cShot& shot, const RECT& r, const std::u16string& what) {
  const std::vector<std::string> shapes = Shapes(shot, r);
  const std::set<std::string> distinct(shapes.begin(), shapes.end());
  if (shapes.size() >= 2 && distinct.size() * 2 >= shapes.size()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << Utf16ToUtf8(what) << ": " << shapes.size() << " shapes, " << distinct.size()
                                       << " different";
}

}  // namespace

TEST(LanguageScreenWin, KoreanDrawsItsLettersAndEnglishComesBackInEveryWindow) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  const std::u16string home = Windows(folder.File("korean-home.bmp")), dialog = Windows(folder.File("korean-dialog.bmp"));
  const std::string script = "cancel\npost " + std::to_string(kKorean) + "\nidle\npump\ntexts\nsnap " +
                             Utf16ToUtf8(home) + "\nsnapnext " + Utf16ToUtf8(dialog) + "\npost " +
                             std::to_string(ID_FILE_NEW) + "\nidle\npump\ntexts\npost " + std::to_string(kEnglish) +
                             "\nidle\npost " + std::to_string(ID_WINDOW_BATCH_PROCESS) + "\nidle\npump\ntexts\nquit\n";
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(TestProgram::Start(folder, script, u"", process));
  TestProgram::WaitForEnd(process);
  const std::vector<cTexts> texts = ReadTexts(LogLines(TestProgram::LogOf(folder)));
  ASSERT_EQ(texts.size(), 3u) << "the script did not run through";

  // Korean: the home page's label, the menu bar and the dialog's texts draw letters.
  cShot shot;
  ASSERT_TRUE(ReadShot(home, shot));
  const cTexts& korean = texts[0];
  const auto label = std::find_if(korean.windows.begin(), korean.windows.end(),
                                  [](const cShownWindow& w) { return w.text == u"최근 파일:"; });
  ASSERT_NE(label, korean.windows.end()) << "the home page shows no Korean \"Recent Files:\"";
  EXPECT_TRUE(DrawsLetters(shot, label->rect, label->text));
  ASSERT_GT(korean.bar.right - korean.bar.left, 0) << "no menu bar";
  EXPECT_TRUE(std::any_of(korean.menu.begin(), korean.menu.end(), HasHangul));
  EXPECT_TRUE(DrawsLetters(shot, korean.bar, u"menu bar"));

  ASSERT_TRUE(texts[1].closedSnap) << "the New Image dialog was not seen";
  ASSERT_TRUE(ReadShot(dialog, shot));
  int checked = 0;
  for (const cShownWindow& w : texts[1].windows)
    if (HasHangul(w.text) && (w.kind == u"Static" || w.kind == u"Button")) {
      // Inside a button's frame, which would join its letters into one shape.
      const RECT inside{w.rect.left + 3, w.rect.top + 3, w.rect.right - 3, w.rect.bottom - 3};
      EXPECT_TRUE(DrawsLetters(shot, inside, w.text));
      ++checked;
    }
  EXPECT_GE(checked, 2) << "the dialog showed too few Korean texts";

  // English again: no window and no menu item keeps a Korean text, the batch window
  // opened afterwards included.
  const cTexts& english = texts[2];
  for (const cShownWindow& w : english.windows) EXPECT_FALSE(HasHangul(w.text)) << Utf16ToUtf8(w.kind + u" " + w.text);
  for (const std::u16string& item : english.menu) EXPECT_FALSE(HasHangul(item)) << Utf16ToUtf8(item);
  EXPECT_TRUE(std::any_of(english.windows.begin(), english.windows.end(),
                          [](const cShownWindow& w) { return w.text == u"Recent Files:"; }));
  EXPECT_TRUE(std::any_of(english.windows.begin(), english.windows.end(),
                          [](const cShownWindow& w) { return w.text.find(u"Batch") != std::u16string::npos; }))
      << "the batch window is not up";
}

namespace {

// Two neighbouring shapes alike: a letter the face lacks draws one box per UTF-16 unit,
// so an emoji shows as a pair of the same box. The name the test opens has no letter
// twice in a row and spaces around the emoji.
::testing::AssertionResult NoTwinShapes(const cShot& shot, const RECT& r, const std::string& what) {
  const std::vector<std::string> shapes = Shapes(shot, r);
  if (shapes.size() < 3) return ::testing::AssertionFailure() << what << ": " << shapes.size() << " shapes, no text";
  // Letter-sized only: a quote mark's two strokes are twins too.
  auto boxSized = [](const std::string& shape) {
    int width = 0, height = 0;
    return std::sscanf(shape.c_str(), "%dx%d", &width, &height) == 2 && width >= 3 && height >= 6;
  };
  for (std::size_t i = 1; i < shapes.size(); ++i)
    if (shapes[i] == shapes[i - 1] && boxSized(shapes[i]))
      return ::testing::AssertionFailure() << what << ": shapes " << i - 1 << " and " << i << " are the same box "
                                           << shapes[i].substr(0, shapes[i].find(':'));
  return ::testing::AssertionSuccess();
}

// A "shot" of the main window's client area as a screen in its own coordinates, and the
// screen rectangle moved into them.
bool FromShot(const std::vector<std::string>& log, const std::string& name, cShot& shot, POINT& origin) {
  const ScreenCheck::cShot taken = ScreenCheck::LoadShot(log, name);
  if (!taken.loaded) return false;
  shot.width = taken.Width();
  shot.height = taken.Height();
  shot.pixels.resize(std::size_t(shot.width) * std::size_t(shot.height));
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x)
      shot.pixels[std::size_t(y) * std::size_t(shot.width) + std::size_t(x)] = taken.At(x, y);
  origin = POINT{taken.left, taken.top};
  return true;
}

RECT Moved(const RECT& r, POINT origin) {
  return RECT{r.left - origin.x, r.top - origin.y, r.right - origin.x, r.bottom - origin.y};
}

const cShownWindow* Find(const cTexts& texts, const std::u16string& kind, bool (*pick)(const RECT&)) {
  for (const cShownWindow& w : texts.windows)
    if (w.kind == kind && pick(w.rect)) return &w;
  return nullptr;
}

}  // namespace

// A file named with Hangul and an emoji (beyond the basic plane): the document's tab, the
// Hierarchy's picture row and the home page's recent files show the emoji's glyph, not a
// pair of boxes. The title bar is the system's and is not checked.
TEST(LanguageScreenWin, EmojiInAFileNameDrawsItsGlyph) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  // Saved under a plain name, then named with the letters the test is about.
  const std::u16string plain = TestProgram::SavePhoto(folder, "rose.png", 320, 240);
  ASSERT_FALSE(plain.empty());
  const std::u16string photo = Windows(folder.Path().u16string() + u"\\\uC7A5\uBBF8 \U0001F339 \uC0AC\uC9C4.png");
  ASSERT_TRUE(MoveFileW(AsWchar(plain.c_str()), AsWchar(photo.c_str())));
  const std::string script = "settle\nwait 500\ntexts\naim main\nshot emoji-edit\npost " +
                             std::to_string(ID_WINDOW_HOME) +
                             "\nsettle\nwait 500\ntexts\naim main\nshot emoji-home\nquit\n";
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(TestProgram::Start(folder, script, photo, process));
  TestProgram::WaitForEnd(process);
  const std::vector<cTexts> texts = ReadTexts(LogLines(TestProgram::LogOf(folder)));
  ASSERT_EQ(texts.size(), 2u) << "the script did not run through";
  const std::vector<std::string> log = ScreenCheck::Lines(cScratchFolder::ReadBytes(TestProgram::LogOf(folder)));

  cShot shot;
  POINT origin{};
  ASSERT_TRUE(FromShot(log, "emoji-edit", shot, origin));
  // The document tab strip: the wide, low bar above the workspace; its left part holds the tabs.
  const cShownWindow* tabs =
      Find(texts[0], u"MvWindow", [](const RECT& r) { return r.right - r.left > 600 && r.bottom - r.top < 32; });
  ASSERT_NE(tabs, nullptr) << "no document tab strip";
  EXPECT_TRUE(NoTwinShapes(
      shot, Moved(RECT{tabs->rect.left, tabs->rect.top, tabs->rect.left + 300, tabs->rect.bottom}, origin),
      "document tab"));
  // The Hierarchy's first row: the picture and its name.
  const cShownWindow* tree = Find(texts[0], u"MvTreeView", [](const RECT&) { return true; });
  ASSERT_NE(tree, nullptr) << "no Hierarchy tree";
  EXPECT_TRUE(NoTwinShapes(
      shot, Moved(RECT{tree->rect.left, tree->rect.top, tree->rect.right, tree->rect.top + 14}, origin),
      "Hierarchy row"));

  // The home page's recent files list: the file's caption under its thumbnail.
  ASSERT_TRUE(FromShot(log, "emoji-home", shot, origin));
  const auto recent = std::find_if(texts[1].windows.begin(), texts[1].windows.end(),
                                   [](const cShownWindow& w) { return w.text == u"Recent Files:"; });
  ASSERT_NE(recent, texts[1].windows.end()) << "the home page is not up";
  const auto list = std::next(recent);
  ASSERT_TRUE(list != texts[1].windows.end() && list->kind == u"MvList");
  EXPECT_TRUE(NoTwinShapes(shot, Moved(RECT{list->rect.left + 2, list->rect.top + 58, list->rect.left + 130,
                                            list->rect.top + 74}, origin),
                           "recent files row"));
}

// Help > About shows the start-up picture as its banner, whose pale plate on the right
// is there for the version: the dialog writes it there as the start-up picture does,
// dark letters on the plate, not an empty plate.
TEST(LanguageScreenWin, TheAboutBoxWritesTheVersionOnTheBannersPlate) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  const std::u16string about = Windows(folder.File("about.bmp"));
  const std::string script = "cancel\nsnapnext " + Utf16ToUtf8(about) + "\npost " + std::to_string(ID_APP_ABOUT) +
                             "\nidle\npump\ntexts\nquit\n";
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(TestProgram::Start(folder, script, u"", process));
  TestProgram::WaitForEnd(process);
  const std::vector<cTexts> texts = ReadTexts(LogLines(TestProgram::LogOf(folder)));
  ASSERT_EQ(texts.size(), 1u) << "the script did not run through";
  ASSERT_TRUE(texts[0].closedSnap) << "the about dialog was not seen";
  // The banner: the widest static without a text.
  const cShownWindow* banner = nullptr;
  for (const cShownWindow& w : texts[0].windows)
    if (w.kind == u"Static" && w.text.empty() && (!banner || w.rect.right - w.rect.left > banner->rect.right - banner->rect.left))
      banner = &w;
  ASSERT_TRUE(banner) << "no banner";
  cShot shot;
  ASSERT_TRUE(ReadShot(about, shot));
  // The plate's inside, scaled from the 460 x 240 picture to the banner: the plate is
  // (325, 102)-(452, 138), pale blue-grey; the version's letters are dark grey.
  const LONG w = banner->rect.right - banner->rect.left, h = banner->rect.bottom - banner->rect.top;
  ASSERT_GT(w, 100);
  ASSERT_GT(h, 50);
  int dark = 0, pale = 0;
  for (LONG y = banner->rect.top + 104 * h / 240; y < banner->rect.top + 136 * h / 240; ++y)
    for (LONG x = banner->rect.left + 327 * w / 460; x < banner->rect.left + 450 * w / 460; ++x) {
      if (x < 0 || y < 0 || x >= shot.width || y >= shot.height) continue;
      const int luma = Luma(shot.At(x, y));
      if (luma < 1200) ++dark;
      if (luma > 2000) ++pale;
    }
  EXPECT_GT(pale, dark) << "the plate is not where the banner's picture has it";
  EXPECT_GT(dark, 20) << "nothing is written on the version plate";
}

namespace {

bool Shows(const cTexts& texts, const std::u16string& text) {
  return std::any_of(texts.windows.begin(), texts.windows.end(), [&](const cShownWindow& w) { return w.text == text; });
}

}  // namespace

// Texts a window writes from what it shows, not from its template, follow the language
// both ways: the browse window's info panel captions and its status line about the
// chosen photo, and the capture tab's hint in the status bar, without another photo or
// tab being picked.
TEST(LanguageScreenWin, TheInfoPanelAndTheCaptureHintFollowTheLanguageBothWays) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  const std::u16string photo = TestProgram::SavePhoto(folder, "photo.png", 320, 240);
  ASSERT_FALSE(photo.empty());
  const std::string korean = "post " + std::to_string(kKorean) + "\nidle\npump\ntexts\n";
  const std::string english = "post " + std::to_string(kEnglish) + "\nidle\npump\ntexts\n";
  const std::string script = "idle\npost " + std::to_string(ID_WINDOW_BROWSE) + "\nidle\nlistfocus " +
                             Utf16ToUtf8(photo) + "\nidle\npump\nwait 1500\n" + korean + english + "post " +
                             std::to_string(ID_WINDOW_SCREEN_CAPTURE) + "\nidle\npump\n" + korean + english + "quit\n";
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(TestProgram::Start(folder, script, u"", process));
  TestProgram::WaitForEnd(process);
  const std::vector<cTexts> texts = ReadTexts(LogLines(TestProgram::LogOf(folder)));
  ASSERT_EQ(texts.size(), 4u) << "the script did not run through";

  // The browse window in Korean, then in English: the info panel's columns "Name" and
  // "Info"; the status bar's line about the chosen photo is checked with every text below.
  for (const std::u16string& text : {u"\uC774\uB984", u"\uC815\uBCF4"})
    EXPECT_TRUE(Shows(texts[0], text)) << "Korean info panel lacks " << Utf16ToUtf8(text);
  for (const std::u16string& text : {u"Name", u"Info"})
    EXPECT_TRUE(Shows(texts[1], text)) << "English info panel lacks " << Utf16ToUtf8(text);
  // The capture tab's welcome in the status bar.
  EXPECT_TRUE(Shows(texts[2], u"Tollivar\uC5D0 \uC624\uC2E0 \uAC83\uC744 \uD658\uC601\uD569\uB2C8\uB2E4"))
      << "the capture hint stayed English";
  EXPECT_TRUE(Shows(texts[3], u"Welcome Tollivar")) << "the capture hint stayed Korean";
  for (int english : {1, 3})
    for (const cShownWindow& w : texts[std::size_t(english)].windows)
      EXPECT_FALSE(HasHangul(w.text)) << "English listing " << english << ": " << Utf16ToUtf8(w.kind + u" " + w.text);
}
