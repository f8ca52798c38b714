/*
 * Measures and outlines text through real GDI fonts, so expected values are derived from what GDI
 * reports or from a second measurement. The tests start from a default style, change one field or
 * a few, and compare boxes, advances or outline points with those of another style. Boxes are
 * relative to the text's start on the baseline: the top is negative and the bottom is the descent.
 * Outlines that were filled in are released with Free. The Korean test needs the NanumGothic face
 * to be installed.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>
#include <string>

#include "raster/font_style.h"
#include "raster/glyph_outline.h"

// Glyph shapes come from whatever the machine renders fonts with: these tests
// assert relations between measurements, never exact glyph sizes.
namespace {

// Takes a plain function pointer, so the lambdas passed in cannot capture; null leaves the
// defaults.
cFontStyle Style(void (*change)(cFontStyle&) = nullptr) {
  cFontStyle s;
  if (change) change(s);
  return s;
}

TEST(FontStyleWin, LogFontFromTheFields) {
  cFontStyle s;
  s.Size = 33.7f;
  s.Style = cFontStyle::kBold | cFontStyle::kUnderline;
  s.angle = std::numbers::pi_v<float> / 6;
  LOGFONTW f;
  s.ToLogFont(f);
  // A negative height asks GDI for a character height rather than a cell height. The fraction of
  // 33.7 is dropped before the sign is turned.
  EXPECT_EQ(f.lfHeight, -33);
  EXPECT_EQ(f.lfWidth, 0);
  EXPECT_EQ(f.lfEscapement, 30);
  EXPECT_EQ(f.lfOrientation, 0);
  EXPECT_EQ(f.lfWeight, 700);
  EXPECT_EQ(f.lfItalic, 0);
  EXPECT_EQ(f.lfUnderline, 1);
  EXPECT_EQ(f.lfStrikeOut, 0);
  EXPECT_EQ(f.lfCharSet, DEFAULT_CHARSET);
  EXPECT_EQ(std::wstring(f.lfFaceName), L"Arial");

  s.Style = cFontStyle::kItalic | cFontStyle::kStrikeOut;
  // lfFaceName has room for 32 characters including the terminating zero, so a longer name has to
  // be cut at 31 to stay terminated.
  s.Typeface = u"A face name far longer than thirty-one characters";
  s.ToLogFont(f);
  EXPECT_EQ(f.lfWeight, 400);
  EXPECT_EQ(f.lfItalic, 1);
  EXPECT_EQ(f.lfStrikeOut, 1);
  EXPECT_EQ(std::wstring(f.lfFaceName), L"A face name far longer than thi");  // 31 kept

  s.Typeface.Empty();
  s.ToLogFont(f);
  EXPECT_EQ(f.lfFaceName[0], 0);
}

TEST(FontStyleWin, DefaultStyleMeasuresOneGlyphAsItsAdvance) {
  cFontStyle s;
  TEXTMETRICW tm{};
  ASSERT_TRUE(s.GetTextMetrics(tm));
  ASSERT_GT(tm.tmAscent, 0);
  GDI::cGlyphMetrics m;
  ASSERT_TRUE(s.GetGlyphOutlines(u'A', m, nullptr));
  ASSERT_GT(m.advanceX, 0.0f);
  cRect box = s.MeasureText(u"A");
  EXPECT_EQ(box.left, 0);
  // The advance is a float and the box holds integers, so the right edge is the truncated advance.
  EXPECT_EQ(box.right, std::int32_t(m.advanceX));
  EXPECT_EQ(box.top, -tm.tmAscent);
  EXPECT_EQ(box.bottom, tm.tmDescent);

  // Even without a character the box keeps the height of a line. Leading is added above the
  // ascent, so it moves the top and not the bottom.
  cRect empty = Style([](cFontStyle& f) { f.Leading = 5; }).MeasureText(u"");
  EXPECT_EQ(empty, cRect(0, -(5 + tm.tmAscent), 0, tm.tmDescent));
}

// The horizontal factor is Width / Size: 40 / 20 doubles x and leaves y alone.
TEST(FontStyleWin, WidthScalesAdvancesAndOutlinesAcrossOnly) {
  cFontStyle regular;
  cFontStyle wide = Style([](cFontStyle& f) { f.Width = 40.0f; });
  cRect a = regular.MeasureText(u"AVATAR");
  cRect b = wide.MeasureText(u"AVATAR");
  ASSERT_GT(a.right, 0);
  EXPECT_EQ(b.right, 2 * a.right);
  EXPECT_EQ(b.top, a.top);
  EXPECT_EQ(b.bottom, a.bottom);

  GDI::cGlyphMetrics ma, mb;
  GDI::cGlyphOutline oa, ob;
  ASSERT_TRUE(regular.GetGlyphOutlines(u'A', ma, &oa));
  ASSERT_TRUE(wide.GetGlyphOutlines(u'A', mb, &ob));
  // Scaling changes coordinates, not the records around them, so both outlines have the same
  // length and a point sits at the same byte offset in each.
  ASSERT_EQ(oa.size, ob.size);
  ASSERT_GT(oa.size, 0u);
  EXPECT_EQ(mb.advanceX, 2 * ma.advanceX);
  EXPECT_EQ(mb.top, ma.top);
  // Walks one outline and reads the matching point of the other at the same offset. Both pointers
  // must be set before the walk starts.
  struct cPoints : Painter::cGlyphOutlineVisitor {
    const std::uint8_t* a;
    const std::uint8_t* b;
    int points = 0;
    void Check(std::size_t at) {
      Painter::GlyphFixedPoint p = Painter::ReadGlyphPoint(a, at, 0), q = Painter::ReadGlyphPoint(b, at, 0);
      EXPECT_EQ(q.x, 2 * p.x) << at;
      EXPECT_EQ(q.y, p.y) << at;
      ++points;
    }
    // The polygon's start point follows 8 bytes of header, its length and its type.
    void BeginPolygon(std::size_t at, Painter::GlyphFixedPoint) override { Check(at + 8); }
    void Curve(std::uint16_t, std::size_t at, std::uint16_t n) override {
      // A point is two 4-byte fixed-point numbers, hence the step of 8.
      for (std::size_t i = 0; i < n; ++i) Check(at + 8 * i);
    }
  } points;
  points.a = oa.data;
  points.b = ob.data;
  EXPECT_TRUE(Painter::WalkGlyphOutline(oa.data, oa.size, points));
  EXPECT_GT(points.points, 3);
  // Downwards y: the apex of an "A" lies above the baseline, at negative y.
  struct cLowest : Painter::cGlyphOutlineVisitor {
    const std::uint8_t* data;
    std::int32_t minY = 0;
    void BeginPolygon(std::size_t at, Painter::GlyphFixedPoint p) override { minY = std::min(minY, p.y); }
    void Curve(std::uint16_t, std::size_t at, std::uint16_t n) override {
      for (std::size_t i = 0; i < n; ++i) minY = std::min(minY, Painter::ReadGlyphPoint(data, at, i).y);
    }
  } lowest;
  lowest.data = oa.data;
  Painter::WalkGlyphOutline(oa.data, oa.size, lowest);
  // Coordinates carry 16 fraction bits, so 65536 is one pixel: the apex must be more than five
  // pixels above the baseline.
  EXPECT_LT(lowest.minY, -5 * 65536);
  oa.Free();
  ob.Free();
}

// Kerning and tracking are percent of the size: 50 at size 20 is 10 pixels, before
// every character (even one without a glyph) and after every glyph.
TEST(FontStyleWin, KerningTrackingAndLeading) {
  const std::u16string text = u"AVA";
  cRect plain = Style().MeasureText(text.c_str());
  cRect kerned = Style([](cFontStyle& f) { f.Kerning = 50; }).MeasureText(text.c_str());
  cRect tracked = Style([](cFontStyle& f) { f.Tracking = 50; }).MeasureText(text.c_str());
  cRect led = Style([](cFontStyle& f) { f.Leading = 5; }).MeasureText(text.c_str());
  // Three characters at 10 pixels give 30. Tracking also follows the last glyph; counted between
  // glyphs alone it would add 20.
  EXPECT_EQ(kerned.right - plain.right, 30);
  EXPECT_EQ(tracked.right - plain.right, 30);
  // Kerning is cut to whole pixels per character, tracking only at the end.
  struct Case {
    // A row's added width is the difference from the plain text, which cancels out the machine's
    // own glyph widths.
    std::int32_t kerning, tracking;
    std::int32_t added;
  } cases[] = {
      {-25, 0, -15},  // -5 per character
      {37, 0, 21},    // 7.4 -> 7 per character
      {99, 0, 57},    // 19.8 -> 19
      {0, 37, 22},    // 3 x 7.4 = 22.2 -> 22
      {0, -50, -30},
      {50, 50, 60},
  };
  for (const Case& c : cases) {
    cFontStyle s;
    s.Kerning = c.kerning;
    s.Tracking = c.tracking;
    EXPECT_EQ(s.MeasureText(text.c_str()).right - plain.right, c.added) << c.kerning << " " << c.tracking;
  }
  cFontStyle big;  // percent of the size: 50 at size 30 is 15
  // Width is raised together with Size to keep the horizontal factor at 1; otherwise the glyphs
  // would be squeezed as well.
  big.Size = big.Width = 30.0f;
  cFontStyle bigKerned = big;
  bigKerned.Kerning = 50;
  EXPECT_EQ(bigKerned.MeasureText(text.c_str()).right - big.MeasureText(text.c_str()).right, 45);
  EXPECT_EQ(led.top, plain.top - 5);
  EXPECT_EQ(led.bottom, plain.bottom);
  EXPECT_EQ(kerned.top, plain.top);
}

TEST(FontStyleWin, SpaceHasAnAdvanceAndNoOutline) {
  GDI::cGlyphMetrics m;
  GDI::cGlyphOutline outline;
  ASSERT_TRUE(Style().GetGlyphOutlines(u' ', m, &outline));
  EXPECT_GT(m.advanceX, 0.0f);
  // A space succeeds without giving an outline, so callers must expect a null buffer after a true
  // result.
  EXPECT_EQ(outline.data, nullptr);
  EXPECT_EQ(outline.size, 0u);
  EXPECT_EQ(Style().MeasureText(u" ").right, std::int32_t(m.advanceX));
}

TEST(FontStyleWin, BoldIsWiderThanRegular) {
  cRect regular = Style().MeasureText(u"Morlaven Pro");
  cRect bold = Style([](cFontStyle& f) { f.Style = cFontStyle::kBold; }).MeasureText(u"Morlaven Pro");
  EXPECT_GT(bold.right, regular.right);
  EXPECT_GT(regular.right, 0);
}

TEST(FontStyleWin, KoreanMeasuresWithTheNanumFace) {
  cFontStyle s = Style([](cFontStyle& f) { f.Typeface = u"NanumGothic"; });
  cRect one = s.MeasureText(u"\uD55C");
  cRect three = s.MeasureText(u"\uD55C\uAD6D\uC5B4");
  EXPECT_GT(one.right, 0);
  EXPECT_GT(three.right, 2 * one.right);
  EXPECT_LT(three.top, 0);
  GDI::cGlyphMetrics m;
  GDI::cGlyphOutline outline;
  ASSERT_TRUE(s.GetGlyphOutlines(u'\uD55C', m, &outline));
  EXPECT_GT(outline.size, 0u);
  // The base visitor is used as it stands, because the walk's own verdict on the record structure
  // is what matters here.
  Painter::cGlyphOutlineVisitor walk;
  EXPECT_TRUE(Painter::WalkGlyphOutline(outline.data, outline.size, walk));
  outline.Free();

  // The face asked for is the one measured, not a stand-in.
  LOGFONTW description;
  s.ToLogFont(description);
  // GDI replaces a missing face without reporting an error, so creating the font proves nothing.
  // The name has to be read back from a DC that has the font selected.
  HFONT font = CreateFontIndirectW(&description);
  HDC dc = CreateICW(L"DISPLAY", nullptr, nullptr, nullptr);
  ASSERT_NE(dc, nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  wchar_t face[LF_FACESIZE] = {};
  GetTextFaceW(dc, LF_FACESIZE, face);
  EXPECT_EQ(std::wstring(face), L"NanumGothic");
  // The font must be out of the DC before it is deleted.
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(font);
}

}  // namespace
