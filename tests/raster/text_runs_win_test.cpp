#include "raster/text_runs_win.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "raster/gdi_win.h"

namespace {

constexpr Painter::Color kPaper = 0xFFFFFFFFu;

// A white picture DC with the interface face at the skin's size, black text on it.
struct cTextDC : GDI::cPictureDC {
  HFONT font = nullptr;
  HGDIOBJ old = nullptr;
  cTextDC(int w, int h) {
    EXPECT_TRUE(Create(SIZE{w, h}));
    picture.Fill(kPaper);
    font = CreateFontW(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma");
    old = SelectObject(hdc, font);
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, RGB(0, 0, 0));
  }
  ~cTextDC() override {
    SelectObject(hdc, old);
    DeleteObject(font);
  }
  bool Ink(int x, int y) {
    GdiFlush();
    return (picture.GetPixel(x, y) & 0xFFFFFFu) != 0xFFFFFFu;
  }
  // The inked columns' span in the rows, {-1, -1} when none.
  std::pair<int, int> Span(int top, int bottom) {
    int first = -1, last = -1;
    for (int x = 0; x < picture.width; ++x)
      for (int y = top; y < bottom; ++y)
        if (Ink(x, y)) {
          if (first < 0) first = x;
          last = x;
          break;
        }
    return {first, last};
  }
  std::string Pixels(RECT r) {
    GdiFlush();
    std::string out;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) out += Ink(x, y) ? '#' : '.';
    return out;
  }
};

}  // namespace

TEST(TextRuns, OnlySurrogatePairsNeedRuns) {
  EXPECT_FALSE(TextRuns::NeedsRuns(L"plain \uC7A5\uBBF8", -1));
  EXPECT_TRUE(TextRuns::NeedsRuns(L"a\U0001F339", -1));
  // A lone half is not a letter beyond the plane.
  EXPECT_FALSE(TextRuns::NeedsRuns(L"a\xD83C", -1));
  EXPECT_FALSE(TextRuns::NeedsRuns(L"\xDF39\xD83C", -1));
  // The length counts: the pair past it is not looked at.
  EXPECT_FALSE(TextRuns::NeedsRuns(L"ab\U0001F339", 2));
  EXPECT_FALSE(TextRuns::NeedsRuns(nullptr, -1));
}

// Two different emoji draw different glyphs: as boxes (one per UTF-16 unit) they would
// be the same pixels.
TEST(TextRuns, EmojiDrawTheirOwnGlyphs) {
  cTextDC rose(40, 24), tulip(40, 24);
  RECT box{0, 0, 40, 24};
  TextRuns::Draw(rose.hdc, L"\U0001F339", -1, &box, DT_SINGLELINE | DT_NOPREFIX);
  box = RECT{0, 0, 40, 24};
  TextRuns::Draw(tulip.hdc, L"\U0001F337", -1, &box, DT_SINGLELINE | DT_NOPREFIX);
  const std::string a = rose.Pixels(RECT{0, 0, 40, 24}), b = tulip.Pixels(RECT{0, 0, 40, 24});
  EXPECT_NE(a.find('#'), std::string::npos) << "nothing drawn";
  EXPECT_NE(a, b) << "the rose and the tulip draw the same box";
}

// The layout: the measure DT_CALCRECT gives is the drawn width, DT_RIGHT and DT_CENTER
// place that width, an ellipsis keeps the line inside its box.
TEST(TextRuns, PlacesAndCutsLikeDrawText) {
  const wchar_t* text = L"A\U0001F339B";
  int width = 0;
  {
    cTextDC dc(200, 24);
    width = TextRuns::Width(dc.hdc, text, -1, DT_NOPREFIX);
    RECT measured{10, 2, 10, 2};
    const int height = TextRuns::Draw(dc.hdc, text, -1, &measured, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_EQ(measured.right - measured.left, width);
    EXPECT_EQ(measured.bottom - measured.top, height);
    EXPECT_GT(width, 10);
    EXPECT_FALSE(dc.Ink(100, 10)) << "a measure draws nothing";
    // Drawn with its left edge at 10: the ink sits inside [10, 10 + width].
    RECT box{10, 0, 190, 24};
    TextRuns::Draw(dc.hdc, text, -1, &box, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    const auto span = dc.Span(0, 24);
    EXPECT_GE(span.first, 10);
    EXPECT_LE(span.first, 12);
    EXPECT_LE(span.second, 10 + width);
  }
  {
    cTextDC dc(200, 24);
    RECT box{0, 0, 180, 24};
    TextRuns::Draw(dc.hdc, text, -1, &box, DT_SINGLELINE | DT_RIGHT | DT_NOPREFIX);
    const auto span = dc.Span(0, 24);
    EXPECT_GE(span.first, 180 - width);
    EXPECT_LE(span.second, 179);
    EXPECT_GE(span.second, 180 - 4);
  }
  {
    cTextDC dc(200, 24);
    RECT box{0, 0, 200, 24};
    TextRuns::Draw(dc.hdc, text, -1, &box, DT_SINGLELINE | DT_CENTER | DT_NOPREFIX);
    const auto span = dc.Span(0, 24);
    EXPECT_GE(span.first, (200 - width) / 2);
    EXPECT_LE(span.second, (200 + width) / 2 + 1);
  }
  {
    // A box narrower than the text: the line is cut to fit, not only clipped.
    cTextDC dc(200, 24);
    const wchar_t* longer = L"Rose \U0001F339 and more words after it";
    RECT box{0, 0, 60, 24};
    TextRuns::Draw(dc.hdc, longer, -1, &box, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOCLIP | DT_NOPREFIX);
    const auto span = dc.Span(0, 24);
    EXPECT_GE(span.second, 40) << "the cut line is empty";
    EXPECT_LT(span.second, 60);
  }
}

// Two lines when asked to wrap, and the second lower by a line's height.
TEST(TextRuns, WrapsAtSpaces) {
  cTextDC dc(120, 60);
  const wchar_t* text = L"\U0001F339 rose words here";
  RECT measured{0, 0, 70, 0};
  const int height = TextRuns::Draw(dc.hdc, text, -1, &measured, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc.hdc, &metrics);
  EXPECT_GE(height, 2 * metrics.tmHeight);
  EXPECT_LE(measured.right, 70);
  RECT box{0, 0, 70, 60};
  TextRuns::Draw(dc.hdc, text, -1, &box, DT_WORDBREAK | DT_NOPREFIX);
  EXPECT_NE(dc.Span(metrics.tmHeight, 2 * metrics.tmHeight).first, -1) << "no second line";
  EXPECT_LE(dc.Span(0, 60).second, 69);
}
