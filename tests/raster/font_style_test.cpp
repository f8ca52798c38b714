/*
 * Tests the parts of a font style that need no device: its defaults, equality, the masked copy of
 * fields and the numeric conversions used to build a GDI font description. Equality and the masked
 * copy are run from tables whose rows hold a small function, one that changes a style or one that
 * inspects the result. The two are tied together at the end of the copy test, where equality
 * confirms that the full mask has copied the fields it compares.
 */
#include "raster/font_style.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

TEST(FontStyle, Defaults) {
  cFontStyle s;
  EXPECT_EQ(s.Name, u"");
  EXPECT_EQ(s.Typeface, u"Arial");
  EXPECT_EQ(s.Size, 20.0f);
  EXPECT_EQ(s.Width, 20.0f);
  EXPECT_EQ(s.Color, 0xFF000000u);
  EXPECT_EQ(s.Style, 0);
  EXPECT_EQ(s.Kerning, 0);
  EXPECT_EQ(s.Tracking, 0);
  EXPECT_EQ(s.Leading, 0);
  EXPECT_EQ(s.angle, 0.0f);
}

// Each row changes one field of a default style and compares it with an untouched one in both
// directions, so a one-sided comparison would show up. Typefaces are compared exactly, letter case
// included, and floats without a tolerance: the next float above 20 already differs.
TEST(FontStyle, EqualityIgnoresOnlyTheName) {
  struct Case {
    const char* what;
    void (*change)(cFontStyle&);
    bool equal;
  } cases[] = {
      {"name", [](cFontStyle& s) { s.Name = u"Preset 1"; }, true},
      {"typeface", [](cFontStyle& s) { s.Typeface = u"Arial Black"; }, false},
      {"typeface case", [](cFontStyle& s) { s.Typeface = u"arial"; }, false},
      {"typeface absent", [](cFontStyle& s) { s.Typeface.Empty(); }, false},
      {"size by a hair", [](cFontStyle& s) { s.Size = std::nextafter(20.0f, 21.0f); }, false},
      {"width", [](cFontStyle& s) { s.Width = 19.5f; }, false},
      {"colour", [](cFontStyle& s) { s.Color = 0xFF000001u; }, false},
      {"style", [](cFontStyle& s) { s.Style = cFontStyle::kItalic; }, false},
      {"kerning", [](cFontStyle& s) { s.Kerning = 1; }, false},
      {"tracking", [](cFontStyle& s) { s.Tracking = -1; }, false},
      {"leading", [](cFontStyle& s) { s.Leading = 5; }, false},
      {"angle", [](cFontStyle& s) { s.angle = 0.001f; }, false},
  };
  for (const Case& c : cases) {
    cFontStyle a, b;
    c.change(b);
    EXPECT_EQ(a == b, c.equal) << c.what;
    EXPECT_EQ(b == a, c.equal) << c.what;
  }
  // An emptied typeface differs from "Arial" in the table above, yet two emptied ones are equal.
  cFontStyle a, b;
  a.Typeface.Empty();
  b.Typeface.Empty();
  EXPECT_TRUE(a == b);
}

TEST(FontStyle, AssignFieldsCopiesWhatTheMaskSelectsAndAlwaysTheName) {
  cFontStyle from;
  from.Name = u"From";
  from.Typeface = u"Courier New";
  from.Size = 30.0f;
  from.Width = 45.0f;
  from.Color = 0xFF112233u;
  from.Style = cFontStyle::kBold | cFontStyle::kStrikeOut;
  from.Kerning = 7;
  from.Tracking = 8;
  from.Leading = 9;
  from.angle = 1.0f;

  // The target starts with the two flags the source lacks. A single-flag mask must therefore clear
  // as well as set: 0x200 copies the source's missing italic and leaves underline alone.
  auto start = [] {
    cFontStyle s;
    s.Style = cFontStyle::kItalic | cFontStyle::kUnderline;
    return s;
  };
  struct Case {
    std::uint32_t mask;
    bool (*check)(const cFontStyle&);
  } cases[] = {
      {0x0, [](const cFontStyle& s) { return s == cFontStyle() || s.Style == (cFontStyle::kItalic | cFontStyle::kUnderline); }},
      {0x1, [](const cFontStyle& s) { return s.Typeface == u"Courier New" && s.Size == 20.0f; }},
      {0x2, [](const cFontStyle& s) { return s.Width == 45.0f && s.Size == 20.0f; }},
      {0x4, [](const cFontStyle& s) { return s.Size == 30.0f && s.Width == 20.0f; }},
      {0x8, [](const cFontStyle& s) { return s.Color == 0xFF112233u; }},
      {0x10, [](const cFontStyle& s) { return s.Style == (cFontStyle::kBold | cFontStyle::kStrikeOut); }},
      {0x20, [](const cFontStyle& s) { return s.Leading == 9 && s.Kerning == 0; }},
      {0x40, [](const cFontStyle& s) { return s.Kerning == 7 && s.Tracking == 0; }},
      {0x80, [](const cFontStyle& s) { return s.Tracking == 8 && s.Leading == 0; }},
      // One flag only: bold comes, italic and underline stay, strike-out does not come.
      {0x100, [](const cFontStyle& s) {
         return s.Style == (cFontStyle::kBold | cFontStyle::kItalic | cFontStyle::kUnderline);
       }},
      {0x200, [](const cFontStyle& s) { return s.Style == cFontStyle::kUnderline; }},
      {0x400, [](const cFontStyle& s) { return s.Style == cFontStyle::kItalic; }},
      {0x800, [](const cFontStyle& s) {
         return s.Style == (cFontStyle::kItalic | cFontStyle::kUnderline | cFontStyle::kStrikeOut);
       }},
  };
  for (const Case& c : cases) {
    cFontStyle s = start();
    s.AssignFields(from, c.mask);
    EXPECT_TRUE(c.check(s)) << std::hex << c.mask;
    EXPECT_EQ(s.Name, u"From") << std::hex << c.mask;
    // No mask bit covers the angle, so the source's 1.0 must not arrive.
    EXPECT_EQ(s.angle, 0.0f) << std::hex << c.mask;
  }
  cFontStyle all = start();
  all.AssignFields(from, 0xFFF);
  // The angle takes part in equality but not in the copy, so it is reset here to let the two
  // styles match.
  from.angle = 0.0f;
  EXPECT_TRUE(all == from);
}

// Whole degrees from the single-precision product, divided in double precision.
TEST(FontStyle, EscapementAndHeight) {
  const float pi = std::numbers::pi_v<float>;
  // Fractions are dropped: 0.017 rad is about 0.97 degrees and gives 0. A result beyond the
  // integer range is held at INT32_MAX.
  struct Case {
    float angle;
    std::int32_t degrees;
  } cases[] = {{pi / 2, 90}, {pi / 6, 30}, {0.0f, 0}, {-pi / 2, -90}, {pi, 180}, {0.017f, 0}, {1e30f, INT32_MAX}};
  for (const Case& c : cases) EXPECT_EQ(cFontStyle::EscapementDegrees(c.angle), c.degrees) << c.angle;
  // The size is cut towards zero and its sign turned, so 12.9 gives -12 and -8.5 gives 8.
  EXPECT_EQ(cFontStyle::LogFontHeight(20.0f), -20);
  EXPECT_EQ(cFontStyle::LogFontHeight(12.9f), -12);
  EXPECT_EQ(cFontStyle::LogFontHeight(-8.5f), 8);
}

}  // namespace
