/*
 * Runs a table of blits through RectClipBlit, which cuts a source rectangle to its picture and to
 * a destination clip, and moves the destination point by what was cut off the left and top. Point
 * and source rectangle are changed in place, so the loop passes copies and compares them with the
 * row.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "foundation/rect.h"

namespace {

// From kMin to kMax is a width of 2^32 - 1, more than int32 holds. Placed at kMin, such a source
// loses 2^31 on the left and is still visible from x = 0.
constexpr std::int32_t kMax = INT32_MAX, kMin = INT32_MIN;

TEST(RectClipBlit, ClipsAgainstSourceAndDestination) {
  // In "both clips at once" the picture cuts the source to {0, 0, 4, 4} and moves the point from
  // {-1, 0} to {0, 1}; the destination clip takes 1 off the right and 2 off the bottom, leaving
  // {0, 0, 3, 2}.
  struct Case {
    const char* name;
    cRect dstClip, srcBounds, src;
    cPoint dst;
    bool ok;
    cRect srcOut;
    cPoint dstOut;
  } cases[] = {
      {"inside both", {0, 0, 10, 10}, {0, 0, 8, 8}, {1, 2, 4, 5}, {3, 3}, true, {1, 2, 4, 5}, {3, 3}},
      {"source left of its picture", {0, 0, 10, 10}, {0, 0, 4, 4}, {-2, 0, 4, 4}, {0, 0}, true,
       {0, 0, 4, 4}, {2, 0}},
      {"source past its picture", {0, 0, 10, 10}, {0, 0, 4, 4}, {2, 1, 9, 9}, {0, 0}, true,
       {2, 1, 4, 4}, {0, 0}},
      {"destination left and above", {0, 0, 10, 10}, {0, 0, 8, 8}, {0, 0, 8, 8}, {-3, -1}, true,
       {3, 1, 8, 8}, {0, 0}},
      {"destination past the right", {0, 0, 10, 10}, {0, 0, 8, 8}, {0, 0, 8, 8}, {7, 8}, true,
       {0, 0, 3, 2}, {7, 8}},
      {"offset destination clip", {5, 5, 7, 7}, {0, 0, 8, 8}, {0, 0, 8, 8}, {4, 4}, true,
       {1, 1, 3, 3}, {5, 5}},
      {"both clips at once", {0, 0, 3, 3}, {0, 0, 4, 4}, {-1, -1, 6, 6}, {-1, 0}, true,
       {0, 0, 3, 2}, {0, 1}},
      {"source wholly outside", {0, 0, 10, 10}, {0, 0, 4, 4}, {4, 0, 8, 4}, {0, 0}, false, {}, {}},
      {"destination wholly outside", {0, 0, 10, 10}, {0, 0, 4, 4}, {0, 0, 4, 4}, {10, 0}, false, {}, {}},
      {"empty source rectangle", {0, 0, 10, 10}, {0, 0, 4, 4}, {2, 2, 2, 4}, {0, 0}, false, {}, {}},
      {"reversed source rectangle", {0, 0, 10, 10}, {0, 0, 4, 4}, {3, 0, 1, 4}, {0, 0}, false, {}, {}},
      // Sums that overflow 32 bits: a huge source width placed far right, a far
      // left source rectangle whose shift of the point would wrap.
      {"width overflow", {0, 0, 10, 10}, {kMin, 0, kMax, 4}, {kMin, 0, kMax, 4}, {kMax - 1, 0},
       false, {}, {}},
      {"shift overflow", {0, 0, 10, 10}, {0, 0, 4, 4}, {kMin, 0, 4, 4}, {kMax, 0}, false, {}, {}},
      {"far left, still visible", {0, 0, 10, 10}, {kMin, 0, kMax, 4}, {kMin, 0, kMax, 4},
       {kMin, 0}, true, {0, 0, 10, 4}, {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    cRect src = c.src;
    cPoint dst = c.dst;
    ASSERT_EQ(RectClipBlit(c.dstClip, dst, c.srcBounds, src), c.ok);
    if (c.ok) {
      EXPECT_EQ(src, c.srcOut);
      EXPECT_EQ(dst, c.dstOut);
    } else {
      EXPECT_EQ(src, c.src);  // untouched on failure
      EXPECT_EQ(dst, c.dst);
    }
  }
}

}  // namespace
