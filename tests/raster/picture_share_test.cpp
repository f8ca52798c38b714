// Pictures that share their pixels: copies hold one buffer until a holder
// writes, every writer takes a private copy first, readers never do, and the
// count holds up with threads writing one holder while others read another.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include "foundation/action.h"
#include "foundation/matrix.h"
#include "foundation/parallel.h"
#include "raster/canvas.h"
#include "raster/channel.h"
#include "raster/picture.h"

using namespace Painter;

namespace {

// A picture whose every byte differs from its neighbours', so a write anywhere shows.
void Pattern(cPicture& p, std::int32_t w, std::int32_t h, std::uint32_t seed = 7) {
  ASSERT_TRUE(p.Create32(w, h));
  std::uint32_t s = seed;
  for (std::int32_t y = 0; y < h; ++y)
    for (std::int32_t x = 0; x < w * 4; ++x) {
      s = s * 1103515245u + 12345u;
      p.Row(y)[x] = std::uint8_t(s >> 24);
    }
}

std::vector<std::uint8_t> Bytes(const cPicture& p) {
  std::vector<std::uint8_t> out;
  for (std::int32_t y = 0; y < p.height; ++y) {
    const std::uint8_t* row = p.Row(y);
    out.insert(out.end(), row, row + p.width * 4);
  }
  return out;
}

// A private copy through memory the picture never shared.
void DeepCopy(cPicture& out, const cPicture& p) {
  ASSERT_TRUE(out.Create32(p.width, p.height));
  for (std::int32_t y = 0; y < p.height; ++y) std::memcpy(out.Row(y), p.Row(y), std::size_t(p.width) * 4);
}

TEST(SharedPicture, CopiesShareOneBufferUntilAWrite) {
  cPicture a;
  Pattern(a, 5, 3);
  const std::uint8_t* buffer = a.pixels;
  cPicture b(a), c;
  c = a;
  EXPECT_EQ(b.pixels, buffer);
  EXPECT_EQ(c.pixels, buffer);
  ASSERT_NE(a.Buffer(), nullptr);
  EXPECT_EQ(a.Buffer()->holders.load(), 3);
  EXPECT_TRUE(a.IsShared() && b.IsShared() && c.IsShared());
  EXPECT_TRUE(b.ownsPixels);

  b.SetPixel({0, 0}, 0x12345678u);
  EXPECT_NE(b.pixels, buffer);
  EXPECT_FALSE(b.IsShared());
  EXPECT_EQ(a.Buffer()->holders.load(), 2);
  EXPECT_EQ(b.GetPixel(0, 0), 0x12345678u);
  EXPECT_NE(a.GetPixel(0, 0), 0x12345678u);

  c.Free();
  EXPECT_FALSE(a.IsShared());
  a.SetPixel({1, 1}, 1);
  EXPECT_EQ(a.pixels, buffer);  // the last holder writes in place
}

// Each writer on a shared copy gives exactly the bytes it gives on a private
// copy, and the other holder keeps every byte it had.
TEST(SharedPicture, EveryWriterCopiesFirst) {
  cPicture other;
  Pattern(other, 9, 7, 99);
  const std::vector<std::pair<const char*, std::function<void(cPicture&)>>> writers = {
      {"Row", [](cPicture& p) { p.Row(2)[5] ^= 0xFF; }},
      {"PixelAt", [](cPicture& p) { p.PixelAt(3, 4)[1] = 0; }},
      {"SetPixel", [](cPicture& p) { p.SetPixel({8, 6}, 0xFF00FF00u); }},
      {"BlendPixel", [](cPicture& p) { p.BlendPixel({1, 1}, 0xFF0000FFu, 128); }},
      {"BlendColorAt", [](cPicture& p) { p.BlendColorAt({2, 2}, 0x800000FFu); }},
      {"Fill", [](cPicture& p) { p.Fill(0x11223344u); }},
      {"FillRect", [](cPicture& p) { p.FillRect({1, 1, 4, 4}, 0xFFFFFFFFu); }},
      {"DrawLine", [](cPicture& p) { p.DrawLine({0, 0}, {8, 6}, 0xFF000000u, true); }},
      {"DrawEllipse", [](cPicture& p) { cRect r{1, 1, 8, 6}; p.DrawEllipse(r, 0xFF00FFFFu, true, true); }},
      {"FillChecker", [](cPicture& p) { p.FillChecker({0, 0, 9, 7}, 2, 2, 0xFF000000u, 0xFFFFFFFFu); }},
      {"SetOpaque", [](cPicture& p) { p.SetOpaque(); }},
      {"Flip", [](cPicture& p) { p.Flip(true, true); }},
      {"CopyRect from itself", [](cPicture& p) { p.CopyRect({2, 1}, p, {0, 0, 5, 5}); }},
      {"StretchFrom", [&](cPicture& p) { p.StretchFrom({0, 0, 9, 7}, other, {1, 1, 5, 4}, 2); }},
      {"CopyPixels", [&](cPicture& p) { p.CopyPixels(other); }},
      {"BlendRect", [&](cPicture& p) { p.BlendRect({1, 0}, other, {0, 0, 6, 6}); }},
      {"FloodFill", [&](cPicture& p) { p.Fill(0); p.FloodFill({0, 0}, other, {4, 3}, 0xFF0000FFu, 1000); }},
      {"canvas Blend", [&](cPicture& p) { cCanvas(p).Blend({-2, 1}, other, {0, 0, 9, 7}, 0, 200); }},
      {"canvas scaled", [&](cPicture& p) { cCanvas(p).BlendScaledNormal({0, 0, 20, 14}, other, {0, 0, 9, 7}, 1, 255); }},
      {"canvas turned", [&](cPicture& p) {
         cMatrix3 m = cMatrix3::Identity();
         m.m[0] = 0.8f, m.m[1] = 0.6f, m.m[3] = -0.6f, m.m[4] = 0.8f, m.m[6] = 4.0f;
         cCanvas(p).BlendTransformedNormal(m, other, {0, 0, 9, 7}, 255);
       }},
      {"canvas copy", [&](cPicture& p) { cCanvas(p).CopyTransformed(cMatrix3::Identity(), other, {0, 0, 9, 7}, 0); }},
  };
  for (const auto& [name, write] : writers) {
    SCOPED_TRACE(name);
    for (bool writeTheOriginal : {false, true}) {
      cPicture a;
      Pattern(a, 9, 7);
      cPicture reference;
      DeepCopy(reference, a);
      write(reference);
      cPicture b(a);
      ASSERT_EQ(b.pixels, a.pixels);
      const std::vector<std::uint8_t> before = Bytes(a);
      cPicture& written = writeTheOriginal ? a : b;
      cPicture& kept = writeTheOriginal ? b : a;
      write(written);
      EXPECT_NE(written.pixels, kept.pixels);
      EXPECT_EQ(Bytes(kept), before);
      EXPECT_EQ(Bytes(written), Bytes(reference));
    }
  }
}

// A picture copied at its own place onto the buffer it shares (a document's
// composite holding its lone background's pixels, rendered again) stays shared
// with the same bytes; a copy anywhere else takes its own buffer first.
TEST(SharedPicture, ACopyOntoItsOwnBufferAtItsPlaceWritesNothing) {
  cPicture a;
  Pattern(a, 9, 7);
  const std::vector<std::uint8_t> before = Bytes(a);
  for (const cRect part : {cRect{0, 0, 9, 7}, cRect{2, 1, 6, 5}}) {
    cPicture b(a);
    cCanvas(b).CopyTransformed(cMatrix3::Identity(), a, part, 0);
    EXPECT_EQ(b.pixels, a.pixels);
    EXPECT_TRUE(a.IsShared());
    EXPECT_EQ(Bytes(b), before);
  }
  cPicture b(a);
  cCanvas(b).CopyTransformed(cMatrix3::Translation(1.0f, 0.0f), a, {0, 0, 9, 7}, 0);
  EXPECT_NE(b.pixels, a.pixels);
  EXPECT_EQ(Bytes(a), before);
  for (std::int32_t y = 0; y < 7; ++y)
    for (std::int32_t x = 0; x < 9; ++x)
      ASSERT_EQ(LoadPixel(b.PixelAt(x, y)), LoadPixel(a.PixelAt(x == 0 ? 0 : x - 1, y))) << x << "," << y;
}

// Reading, and drawing a shared picture elsewhere, leave it shared.
// A cleared picture reads 0 everywhere, again after its memory went back and
// came again, is written and shared like any other, and a same-size one is
// cleared in place.
TEST(SharedPicture, ClearedPicturesAreZeroSharedAndFreed) {
  for (int round = 0; round < 3; ++round) {
    cPicture p;
    ASSERT_TRUE(p.CreateCleared32(700, 500));
    for (std::int32_t y = 0; y < p.height; ++y)
      for (std::int32_t x = 0; x < p.width; ++x) ASSERT_EQ(LoadPixel(p.PixelAt(x, y)), 0u) << round;
    p.FillRect({10, 20, 600, 480}, 0xFF123456u);
    cPicture copy(p);
    EXPECT_TRUE(p.IsShared());
    copy.FillRect({0, 0, 5, 5}, 0xFFFFFFFFu);  // the copy writes its own buffer
    EXPECT_EQ(LoadPixel(p.PixelAt(0, 0)), 0u);
    EXPECT_EQ(LoadPixel(copy.PixelAt(11, 21)), 0xFF123456u);
    ASSERT_TRUE(copy.CreateCleared32(700, 500));  // its own, same size: cleared in place
    EXPECT_EQ(LoadPixel(copy.PixelAt(11, 21)), 0u);
    EXPECT_EQ(LoadPixel(copy.PixelAt(0, 0)), 0u);
  }
  cPicture none;
  EXPECT_FALSE(none.CreateCleared32(0, 5));
  EXPECT_TRUE(none.IsEmpty());
}

TEST(SharedPicture, ReadersNeverCopy) {
  cPicture a;
  Pattern(a, 6, 4);
  cPicture b(a);
  const cPicture& r = b;
  cRect bounds;
  r.GetContentBounds(bounds, r.rect, 0);
  (void)r.Row(3);
  (void)r.PixelAt(5, 3);
  (void)r.GetPixel(1, 1);
  (void)r.SampleBilinear({2.5f, 1.5f});
  cChannel alpha;
  r.ExtractAlpha(alpha);
  cPicture target;
  ASSERT_TRUE(target.Create32(6, 4));
  target.Fill(0);
  cCanvas(target).Blend({0, 0}, b, {0, 0, 6, 4}, 0, 255);
  target.BlendRect({0, 0}, b, {0, 0, 6, 4});
  cPicture rotated;
  ASSERT_TRUE(rotated.Create32(4, 6));
  rotated.RotateFrom(b, true);
  EXPECT_EQ(b.pixels, a.pixels);
  EXPECT_TRUE(b.IsShared());
}

// Create keeps only a buffer nobody else holds; conversions and views hold nothing.
TEST(SharedPicture, CreateConvertAndViews) {
  cPicture a;
  Pattern(a, 4, 4);
  const std::vector<std::uint8_t> before = Bytes(a);
  {
    cPicture b(a);
    ASSERT_TRUE(b.Create32(4, 4));
    EXPECT_NE(b.pixels, a.pixels);
    b.Fill(0);
  }
  EXPECT_EQ(Bytes(a), before);
  EXPECT_FALSE(a.IsShared());

  cPicture grey;
  ASSERT_TRUE(grey.Create(4, 4, Indexed8));
  std::memset(grey.pixels, 50, std::size_t(grey.stride) * 4);
  cPicture converted(grey);
  EXPECT_NE(converted.pixels, grey.pixels);
  EXPECT_EQ(converted.GetPixel(3, 3), 0xFF323232u);

  cPicture view, owningView;
  view.Share(a, false);
  EXPECT_FALSE(a.IsShared());
  EXPECT_EQ(view.Buffer(), nullptr);
  owningView.Share(a, true);  // one more holder, released once
  EXPECT_TRUE(a.IsShared());
  owningView.Free();
  EXPECT_FALSE(a.IsShared());

  cPicture moved(std::move(a));
  EXPECT_EQ(a.pixels, nullptr);
  EXPECT_EQ(Bytes(moved), before);
  EXPECT_FALSE(moved.IsShared());
}

// A resize keeps each pixel inside both sizes at its place and clears the rest;
// with room it stays in its own buffer, and a holder it shared with keeps its bytes.
TEST(SharedPicture, AResizeKeepsTheTopLeftInPlaceWithinItsRoom) {
  const struct {
    std::int32_t w, h;
  } steps[] = {{9, 5}, {13, 5}, {13, 8}, {6, 8}, {6, 3}, {16, 7}, {1, 1}, {12, 10}};
  cPicture p;
  Pattern(p, 7, 5);
  cPicture holder(p);  // shares the first buffer
  const std::vector<std::uint8_t> held = Bytes(holder);
  ASSERT_TRUE(p.ResizeKeepingTopLeft(8, 5, std::size_t(16) * 10 * 4));
  EXPECT_NE(p.pixels, holder.pixels) << "a shared buffer is never resized in place";
  EXPECT_EQ(Bytes(holder), held);
  const std::uint8_t* own = p.pixels;
  for (const auto& step : steps) {
    // The expected picture, from the rule: the old pixel where both sizes have one, else 0.
    std::vector<std::uint8_t> expected(std::size_t(step.w) * step.h * 4, 0);
    for (std::int32_t y = 0; y < std::min(p.height, step.h); ++y)
      for (std::int32_t x = 0; x < std::min(p.width, step.w); ++x)
        std::memcpy(&expected[(std::size_t(y) * step.w + x) * 4], p.Row(y) + x * 4, 4);
    ASSERT_TRUE(p.ResizeKeepingTopLeft(step.w, step.h));
    EXPECT_EQ(p.width, step.w);
    EXPECT_EQ(p.height, step.h);
    EXPECT_EQ(p.stride, step.w * 4);
    EXPECT_EQ(p.rect, cRect(0, 0, step.w, step.h));
    EXPECT_EQ(Bytes(p), expected) << step.w << " x " << step.h;
    EXPECT_EQ(p.pixels, own) << "within its room: " << step.w << " x " << step.h;
  }
  // Past its room: a new buffer, the pixels still kept.
  const std::vector<std::uint8_t> before = Bytes(p);
  ASSERT_TRUE(p.ResizeKeepingTopLeft(24, 20));
  EXPECT_NE(p.pixels, own);
  for (std::int32_t y = 0; y < 20; ++y)
    for (std::int32_t x = 0; x < 24; ++x)
      EXPECT_EQ(p.GetPixel(x, y), x < 12 && y < 10 ? LoadPixel(&before[(std::size_t(y) * 12 + x) * 4]) : 0u);
  // Refused, and nothing changed: a side out of range, a view, another format.
  EXPECT_FALSE(p.ResizeKeepingTopLeft(0, 4));
  EXPECT_FALSE(p.ResizeKeepingTopLeft(4, kMaxPictureSide + 1));
  EXPECT_EQ(p.width, 24);
  cPicture view;
  view.Share(p, false);
  EXPECT_FALSE(view.ResizeKeepingTopLeft(30, 30));
  cPicture grey;
  ASSERT_TRUE(grey.Create(4, 4, Indexed8));
  EXPECT_FALSE(grey.ResizeKeepingTopLeft(8, 8));
  // An empty picture becomes one of 0s.
  cPicture empty;
  ASSERT_TRUE(empty.ResizeKeepingTopLeft(3, 2));
  EXPECT_EQ(Bytes(empty), std::vector<std::uint8_t>(24, 0));
}

// A shared buffer is counted once, and only when every holder was tallied.
TEST(SharedPicture, TallyCountsEachBufferOnce) {
  cPicture a;
  Pattern(a, 8, 2);
  const std::uint64_t bytes = std::uint64_t(a.stride) * 2;
  EXPECT_EQ(a.UnsharedBytes(), std::int64_t(bytes));
  cPicture b(a), c(a);
  EXPECT_EQ(a.UnsharedBytes(), 0);
  Pattern::cSharedTally some, all;
  b.TallyShared(some);
  c.TallyShared(some);
  EXPECT_EQ(some.Bytes(), 0u);  // a holds it too
  a.TallyShared(all);
  b.TallyShared(all);
  c.TallyShared(all);
  EXPECT_EQ(all.Bytes(), bytes);
  cPicture empty;
  EXPECT_EQ(empty.UnsharedBytes(), 0);
}

// Workers writing the rows of one holder, each through its own Row call,
// while this thread reads another holder: one copy is made, and the reader
// sees the old bytes throughout (run under ThreadSanitizer too).
TEST(SharedPicture, ThreadsWriteOneHolderWhileAnotherIsRead) {
  for (int round = 0; round < 20; ++round) {
    cPicture a;
    Pattern(a, 64, 256, std::uint32_t(round));
    const std::vector<std::uint8_t> before = Bytes(a);
    cPicture b(a), c(a);
    std::thread writer([&] {
      Parallel::ForRanges(0, b.height, 1, [&](std::int64_t y0, std::int64_t y1) {
        for (std::int64_t y = y0; y < y1; ++y) {
          std::uint8_t* row = b.Row(std::int32_t(y));
          for (std::int32_t x = 0; x < b.width * 4; ++x) row[x] = std::uint8_t(~row[x]);
        }
      });
      c.StretchFrom({0, 0, 64, 256}, b, {0, 0, 32, 128}, 1);
    });
    std::uint64_t sum = 0;
    for (int pass = 0; pass < 4; ++pass)
      for (std::int32_t y = 0; y < a.height; ++y) sum += static_cast<const cPicture&>(a).Row(y)[y % 64];
    writer.join();
    EXPECT_GT(sum + 1, 0u);
    EXPECT_EQ(Bytes(a), before);
    const std::vector<std::uint8_t> inverted = Bytes(b);
    for (std::size_t i = 0; i < before.size(); ++i) ASSERT_EQ(inverted[i], std::uint8_t(~before[i])) << i;
    EXPECT_FALSE(a.IsShared() || b.IsShared() || c.IsShared());
  }
}

}  // namespace
