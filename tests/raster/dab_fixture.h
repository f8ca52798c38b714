#pragma once
// Pictures for the dab tests: a target whose valid rectangle is an inner
// window inside a guard frame that no dab may touch.
#include <gtest/gtest.h>

#include "raster/canvas.h"
#include "raster/picture.h"

namespace dab_test {

using namespace Painter;

constexpr Color kGuard = 0x5A5A5A5A;

inline cPicture Solid(int w, int h, Color c) {
  cPicture p;
  EXPECT_TRUE(p.Create32(w, h));
  p.Fill(c);
  return p;
}

struct GuardedTarget {
  cPicture pic;
  cRect inner;
  GuardedTarget(int w, int h, int margin, Color fill) {
    EXPECT_TRUE(pic.Create32(w, h));
    pic.Fill(kGuard);
    inner = {margin, margin, w - margin, h - margin};
    pic.FillRect(inner, fill);
    pic.rect = inner;
  }
  ::testing::AssertionResult GuardIntact() const {
    for (int y = 0; y < pic.height; ++y)
      for (int x = 0; x < pic.width; ++x)
        if (!inner.Contains(x, y) && pic.GetPixel(x, y) != kGuard)
          return ::testing::AssertionFailure() << "guard pixel (" << x << "," << y << ") written";
    return ::testing::AssertionSuccess();
  }
};

}  // namespace dab_test
