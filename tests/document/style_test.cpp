/*
 * Checks how a style runs its chain of items, using small items whose results can be worked out by
 * hand. Each chain test builds a cStyle through Push, then compares GetBounds or the picture from
 * Render with a 4x4 source whose pixels are all different. Call counters shared by the items show
 * which of them really ran. The remaining tests cover copying, assigning and scaling a style,
 * blending a colour behind a pixel, and the order of the item kind table.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "document/styles/style.h"
#include "document/test_items.h"

using Painter::cPicture;
using Style::cStyle;
using namespace MorlavenTest;

namespace {

cPicture Source4x4() {
  cPicture p;
  p.Create32(4, 4);
  // The low byte is y * 4 + x, so (1, 2) holds 0xFF000009. With no two pixels equal, a shifted or
  // swapped copy shows up.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) p.SetPixel({x, y}, 0xFF000000u | std::uint32_t(y * 4 + x));
  return p;
}

template <class T, class... A>
T* Push(cStyle& s, A... args) {
  auto item = std::make_unique<T>(args...);
  // Taken before the move empties item. The pointer stays valid while the style owns the item,
  // since a growing vector moves the unique_ptr and not the item.
  T* raw = item.get();
  s.items.push_back(std::move(item));
  return raw;
}

TEST(StyleChain, AllDisabledGivesPlainCopy) {
  cStyle s;
  // The items keep a raw pointer to this counter, so it must be alive whenever Render or Scale
  // runs.
  cCalls calls;
  Push<cGrowItem>(s, 3, 0xFFFF0000u, &calls)->enabled = 0;
  Push<cInvertItem>(s, &calls)->enabled = 0;
  EXPECT_EQ(s.GetBounds({0, 0, 4, 4}), (cRect{0, 0, 4, 4}));
  const cPicture src = Source4x4();
  cPicture dst;
  // Starts at another size, so the 4x4 checks below prove that Render replaces the old picture.
  dst.Create32(9, 9);
  EXPECT_TRUE(s.Render(dst, src));
  ASSERT_EQ(dst.width, 4);
  ASSERT_EQ(dst.height, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(dst.GetPixel(x, y), src.GetPixel(x, y));
  EXPECT_EQ(calls.render, 0);

  cStyle empty;
  // dst still holds the 4x4 copy here; an empty source must clear it and still count as success.
  EXPECT_TRUE(empty.Render(dst, cPicture()));
  EXPECT_TRUE(dst.IsEmpty());
}

TEST(StyleChain, BoundsGrowThroughEnabledItems) {
  cStyle s;
  EXPECT_EQ(s.GetBounds({1, 2, 5, 6}), (cRect{1, 2, 5, 6}));
  Push<cGrowItem>(s, 3, 0xFFFF0000u);
  EXPECT_EQ(s.GetBounds({0, 0, 4, 4}), (cRect{-3, -3, 7, 7}));
  EXPECT_EQ(s.GetBounds({2, 2, 2, 9}), (cRect{2, 2, 2, 9}));  // empty passes unchanged
  Push<cGrowItem>(s, 5, 0)->enabled = 0;
  Push<cGrowItem>(s, 2, 0xFF00FF00u);
  // The enabled items add 3 + 2 = 5 on each side; the disabled 5 adds nothing.
  EXPECT_EQ(s.GetBounds({0, 0, 4, 4}), (cRect{-5, -5, 9, 9}));

  const cPicture src = Source4x4();
  cPicture dst;
  EXPECT_TRUE(s.Render(dst, src));
  ASSERT_EQ(dst.width, 14);
  ASSERT_EQ(dst.height, 14);
  EXPECT_EQ(dst.GetPixel(0, 0), 0xFF00FF00u);   // outer ring from the second item
  EXPECT_EQ(dst.GetPixel(2, 2), 0xFFFF0000u);   // inner ring from the first
  EXPECT_EQ(dst.GetPixel(4, 4), 0xFFFF0000u);
  // The source sits at offset 5, so it covers 5 to 8 and the inner ring resumes at 9.
  EXPECT_EQ(dst.GetPixel(5, 5), src.GetPixel(0, 0));
  EXPECT_EQ(dst.GetPixel(8, 8), src.GetPixel(3, 3));
  EXPECT_EQ(dst.GetPixel(9, 9), 0xFFFF0000u);
}

TEST(StyleChain, ItemOrderChangesTheResult) {
  const cPicture src = Source4x4();
  cStyle growFirst, invertFirst;
  Push<cGrowItem>(growFirst, 3, 0xFFFF0000u);
  Push<cInvertItem>(growFirst);
  Push<cInvertItem>(invertFirst);
  Push<cGrowItem>(invertFirst, 3, 0xFFFF0000u);
  cPicture a, b;
  EXPECT_TRUE(growFirst.Render(a, src));
  EXPECT_TRUE(invertFirst.Render(b, src));
  ASSERT_EQ(a.width, 10);
  ASSERT_EQ(b.width, 10);
  EXPECT_EQ(a.GetPixel(0, 0), 0xFF00FFFFu);  // the ring was inverted too
  EXPECT_EQ(b.GetPixel(0, 0), 0xFFFF0000u);
  EXPECT_EQ(a.GetPixel(3, 3), src.GetPixel(0, 0) ^ 0x00FFFFFFu);
  // The ring shifts the source by 3, so (4, 5) shows source pixel (1, 2).
  EXPECT_EQ(b.GetPixel(4, 5), src.GetPixel(1, 2) ^ 0x00FFFFFFu);
}

TEST(StyleChain, FailingTargetStopsTheChainSafely) {
  const cPicture src = Source4x4();
  {
    // The huge item fails after the grow item: the invert must not read the
    // temporary the failure left behind; the grown picture is handed on.
    cStyle s;
    cCalls calls;
    Push<cGrowItem>(s, 3, 0xFFFF0000u, &calls);
    Push<cHugeItem>(s, &calls);
    Push<cInvertItem>(s, &calls);
    cPicture dst;
    EXPECT_FALSE(s.Render(dst, src));
    // Only the grow item counts: the huge item inherits a counting Render, so a total of 1 shows
    // that neither it nor the invert was run.
    EXPECT_EQ(calls.render, 1);
    ASSERT_EQ(dst.width, 10);
    EXPECT_EQ(dst.GetPixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(dst.GetPixel(3, 3), src.GetPixel(0, 0));
  }
  {
    // Failing first and last: the destination is the source.
    cStyle s;
    cCalls calls;
    Push<cHugeItem>(s, &calls);
    cPicture dst;
    dst.Create32(2, 2);
    EXPECT_FALSE(s.Render(dst, src));
    EXPECT_EQ(calls.render, 0);
    ASSERT_EQ(dst.width, 4);
    EXPECT_EQ(dst.GetPixel(2, 1), src.GetPixel(2, 1));
  }
  {
    // Two grows, then a failing last item: the last good picture is the second grow.
    cStyle s;
    Push<cGrowItem>(s, 1, 0xFF0000FFu);
    Push<cGrowItem>(s, 1, 0xFF00FF00u);
    Push<cHugeItem>(s);
    cPicture dst;
    EXPECT_FALSE(s.Render(dst, src));
    // Each grow adds 1 on both sides: 4 + 2 + 2 = 8.
    ASSERT_EQ(dst.width, 8);
    EXPECT_EQ(dst.GetPixel(0, 0), 0xFF00FF00u);
    EXPECT_EQ(dst.GetPixel(1, 1), 0xFF0000FFu);
    EXPECT_EQ(dst.GetPixel(2, 2), src.GetPixel(0, 0));
  }
}

TEST(StyleCopy, AssignKeepsDisabledItemsAndScaleReachesAll) {
  cStyle a;
  cCalls calls;
  Push<cGrowItem>(a, 4, 0xFF112233u, &calls);
  Push<cInvertItem>(a, &calls)->enabled = 0;
  a.name = u"Soft";
  a.enabled = 0;
  a.secondFlag = 1;
  a.reserved = 9;
  a.previewPicture.Create32(3, 2);
  a.previewPicture.Fill(0xFFABCDEFu);

  cStyle b(a);
  ASSERT_EQ(b.items.size(), 2u);
  EXPECT_NE(b.items[0].get(), a.items[0].get());
  EXPECT_EQ(b.items[1]->enabled, 0);
  EXPECT_NE(dynamic_cast<cInvertItem*>(b.items[1].get()), nullptr);
  // The static_cast relies on the copy keeping the item order, with the grow item first.
  EXPECT_EQ(static_cast<cGrowItem*>(b.items[0].get())->n, 4);
  EXPECT_TRUE(b.name == a.name);
  EXPECT_EQ(b.enabled, 0);
  EXPECT_EQ(b.secondFlag, 1);
  // Unlike the flags, reserved is not carried over: a holds 9, the copy 0.
  EXPECT_EQ(b.reserved, 0);
  ASSERT_EQ(b.previewPicture.width, 3);
  // The copy must have its own pixel buffer, not share the one in a.
  EXPECT_NE(b.previewPicture.pixels, a.previewPicture.pixels);
  EXPECT_EQ(b.previewPicture.GetPixel(2, 1), 0xFFABCDEFu);

  cStyle c;
  Push<cInvertItem>(c);
  EXPECT_TRUE(c.Assign(cStyle()));
  EXPECT_TRUE(c.items.empty());
  EXPECT_TRUE(c.previewPicture.IsEmpty());

  a.Scale({50, 50}, {100, 100});
  // Both items share one counter, so 2 means the disabled item was scaled as well.
  EXPECT_EQ(calls.scale, 2);
  // 4 * 50 / 100 = 2.
  EXPECT_EQ(static_cast<cGrowItem*>(a.items[0].get())->n, 2);
}

TEST(StyleBlend, BlendColorBehind) {
  // In the last row the colour's alpha is 128 x 200 / 255 = 100. Behind a pixel of alpha 100 it
  // adds 100 x 155 / 255 = 60, giving 160, and blue becomes (10 x 100 + 255 x 60) / 160 = 101,
  // rounded down.
  struct {
    std::uint8_t pixel[4];  // B, G, R, A
    std::uint32_t color;
    std::uint8_t coverage;
    std::uint8_t expected[4];
  } cases[] = {
      {{1, 2, 3, 4}, 0x00FFFFFFu, 255, {1, 2, 3, 4}},             // transparent colour
      {{9, 9, 9, 0}, 0xFF102030u, 128, {0x30, 0x20, 0x10, 128}},  // a = 255 x 128 / 255
      {{100, 50, 200, 128}, 0xFF000000u, 255, {50, 25, 100, 255}},
      {{10, 20, 30, 255}, 0xFFFFFFFFu, 255, {10, 20, 30, 255}},    // opaque pixel stays
      {{10, 20, 30, 100}, 0x80FFFFFFu, 200, {101, 108, 114, 160}},
  };
  for (const auto& c : cases) {
    std::uint8_t p[4];
    std::memcpy(p, c.pixel, 4);
    Style::BlendColorBehind(p, c.color, c.coverage);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(p[i], c.expected[i]) << std::hex << c.color << " byte " << i;
  }
}

TEST(StyleKinds, TableInTypeOrder) {
  // Type numbers start at 1, so a type is found at index type - 1; index 9 below is type 10.
  for (int i = 0; i < 13; ++i) EXPECT_EQ(Style::kItemKinds[i].type, i + 1);
  EXPECT_STREQ(Style::kItemKinds[9].className, "cGradationFillStyle");
}

}  // namespace
