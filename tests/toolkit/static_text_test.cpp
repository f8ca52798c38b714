/*
 * Feeds fixed inputs to layout and text helpers and compares exact results, without creating a
 * window. Style bits become DrawText flags, and the low flag bits (1 centre, 2 right, 4 middle, 8
 * bottom) then decide where a measured text lands in its box. The other tests cover the link
 * target filter, button geometry and command tips, which are written into a buffer of the
 * caller's. Many expected coordinates rest on integer division, which drops the remainder.
 */
#include "toolkit/core/static_text.h"

#include <gtest/gtest.h>

#include "toolkit/core/accelerator_table.h"
#include "toolkit/core/skin/skin_buttons.h"
#include "toolkit/core/ui_text.h"

using Window::IsOpenableLinkTarget;
using Window::PlaceTextBox;
using Window::StaticStyleToDrawTextFlags;

TEST(StaticText, DrawTextFlagsOfStyles) {
  struct Case {
    // The ellipsis bits trade places on the way to DrawText: style 0x4000 (end) gives flag 0x8000,
    // and style 0x8000 (path) gives flag 0x4000.
    std::uint32_t style;
    // Values 1 and 2 add the single-line flag 0x20 along with 4 or 8, because DrawText honours
    // vertical alignment only for single-line text.
    std::int32_t placement;
    std::uint32_t flags;
  } cases[] = {
      {0x0000, 0, 0x10},                            // SS_LEFT: word break
      {0x0001, 0, 0x11},                            // SS_CENTER
      {0x0002, 0, 0x12},                            // SS_RIGHT
      {0x000C, 0, 0x00},                            // no word wrap
      {0x000B, 0, 0x00},                            // simple
      {0x4000, 0, 0x10 | 0x8000 | 0x40000},         // end ellipsis brings the word ellipsis
      {0x8001, 0, 0x11 | 0x4000 | 0x40000},         // path ellipsis
      {0xC000, 0, 0x10 | 0x8000 | 0x4000 | 0x40000},
      {0x0082, 0, 0x12 | 0x800},                    // no prefix
      {0x0000, 1, 0x10 | 0x24},                     // one line centred down
      {0x0001, 2, 0x11 | 0x28},                     // one line at the bottom
      {0x0112, 0, 0x10},                            // etched line: type 18 adds nothing
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StaticStyleToDrawTextFlags(c.style, c.placement), c.flags)
        << std::hex << "style " << c.style << " placement " << c.placement;
  }
}

TEST(StaticText, TextBoxPlacement) {
  const cRect box(10, 20, 110, 70);  // 100 x 50
  EXPECT_EQ(PlaceTextBox(box, 30, 11, 0x00), cRect(10, 20, 40, 31));
  EXPECT_EQ(PlaceTextBox(box, 31, 11, 0x01), cRect(44, 20, 75, 31));   // (100 - 31) / 2 = 34
  EXPECT_EQ(PlaceTextBox(box, 30, 11, 0x02), cRect(80, 20, 110, 31));
  EXPECT_EQ(PlaceTextBox(box, 30, 11, 0x04), cRect(10, 39, 40, 50));   // (50 - 11) / 2 = 19
  EXPECT_EQ(PlaceTextBox(box, 30, 11, 0x08), cRect(10, 59, 40, 70));
  // The axes are independent: 2 gives left 110 - 30 = 80, and 8 gives top 70 - 11 = 59.
  EXPECT_EQ(PlaceTextBox(box, 30, 11, 0x0A), cRect(80, 59, 110, 70));
}

TEST(StaticText, OnlyWebAndMailTargetsOpen) {
  // The mixed-case entries show that the scheme is compared without regard to case.
  const char16_t* open[] = {u"http://zelvik.example/", u"HTTPS://zelvik.example/help", u"mailto:help@zelvik.example",
                            u"MailTo:x@y"};
  for (const char16_t* target : open) EXPECT_TRUE(IsOpenableLinkTarget(target));
  // Everything outside the accepted schemes is refused, even ftp. The prefix must also be complete
  // and start at the first character, so one slash or a leading space fails.
  const char16_t* refused[] = {u"",
                               u"file:///C:/Windows/system32/calc.exe",
                               u"C:\\x.exe",
                               u"\\\\server\\share\\run.bat",
                               u"javascript:alert(1)",
                               u"http:",
                               u"https:/one-slash",
                               u" http://leading.space",
                               u"ftp://zelvik.example/",
                               u"shell:startup"};
  for (const char16_t* target : refused) EXPECT_FALSE(IsOpenableLinkTarget(target));
  EXPECT_FALSE(IsOpenableLinkTarget(nullptr));
}

TEST(SkinButtonGeometry, CheckBoxBoxSitsAtTheLeftOnTheMiddleRow) {
  struct Case {
    cRect rect;
    std::int32_t fontHeight;
    // Width and height are limited separately, so the box need not be square: the 8-high rectangle
    // gives 12 x 8, the 9-wide one 9 x 12. The top is the middle row minus half the box height,
    // rounded down.
    cRect box;
  } cases[] = {
      {cRect(0, 0, 40, 13), 15, cRect(0, 0, 12, 12)},     // 13 high: cy 6, box 12 from 0
      {cRect(0, 0, 40, 20), 15, cRect(0, 4, 12, 16)},     // cy 10 - 6
      {cRect(5, 0, 40, 8), 15, cRect(5, 0, 17, 8)},       // lower than the font: the height
      {cRect(0, 0, 9, 30), 15, cRect(0, 9, 9, 21)},       // narrower: the width; cy 15 - 6
      {cRect(0, 10, 100, 21), 16, cRect(0, 10, 13, 21)},  // 11 high, 13 wide: cy 15 - 5
  };
  for (const Case& c : cases) EXPECT_EQ(Skin::CheckBoxBox(c.rect, c.fontHeight), c.box);
}

TEST(SkinButtonGeometry, GlyphBoxAndIconOrigin) {
  // min 20: d = 160 / 20 = 8 around (10, 15).
  EXPECT_EQ(Skin::ButtonGlyphBox(cRect(0, 0, 20, 30)), cRect(2, 7, 18, 23));
  // min 7: d = 56 / 20 = 2 around (13, 23).
  EXPECT_EQ(Skin::ButtonGlyphBox(cRect(10, 20, 17, 27)), cRect(11, 21, 15, 25));

  const cRect r(0, 0, 80, 40);  // centre (40, 20)
  // With true as the fifth argument the icon stays 4 from the left edge; with false it is centred,
  // 40 - 16 / 2 = 32. The top is 20 - 16 / 2 = 12 either way.
  EXPECT_EQ(Skin::ButtonIconOrigin(r, 0, 16, 16, true, 15), (cPoint{4, 12}));
  EXPECT_EQ(Skin::ButtonIconOrigin(r, 0, 16, 16, false, 15), (cPoint{32, 12}));
  EXPECT_EQ(Skin::ButtonIconOrigin(r, Skin::kButtonKindIconAbove, 16, 16, true, 15), (cPoint{32, 5}));
  // The left inset does not depend on the icon's width; the top does follow its height, 20 - 10 /
  // 2 = 15.
  EXPECT_EQ(Skin::ButtonIconOrigin(r, 0, 24, 10, true, 15), (cPoint{4, 15}));
}

TEST(CommandTip, PartAfterTheSeparatorsWithoutMarks) {
  char16_t out[64];
  const cAccelEntry ctrlS = {kAccelVirtKey | kAccelControl, 'S', 100};
  struct Case {
    // The last part between the bars becomes the tip: the third if present, else the second, else
    // the whole text.
    const char16_t* text;
    const cAccelEntry* entry;
    const char16_t* tip;
  } cases[] = {
      {u"&Save|Saves the file|Save the &picture", nullptr, u"Save the picture"},
      {u"&Save|Saves the file", nullptr, u"Saves the file"},
      {u"&Save", nullptr, u"Save"},
      {u"", nullptr, u""},
      {u"&Save|Saves|Save it", &ctrlS, u"Save it (Ctrl+S)"},
  };
  for (const Case& c : cases) {
    // An empty text also counts as success and leaves an empty string.
    EXPECT_TRUE(FormatCommandTextWithShortcut(out, std::size(out), c.text, c.entry));
    EXPECT_EQ(std::u16string(out), std::u16string(c.tip));
  }
  // Five units hold four characters and the terminator, so "abcdefgh" is cut to "abcd".
  char16_t small[5];
  FormatCommandTextWithShortcut(small, std::size(small), u"a|b|abcdefgh", nullptr);
  EXPECT_EQ(std::u16string(small), u"abcd");
}
