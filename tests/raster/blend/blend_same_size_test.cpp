// Same-size compositing: the area a kernel may touch, the mask's placement,
// and results that do not depend on the number of threads.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "foundation/parallel.h"
#include "raster/blend/blend_reference.h"
#include "raster/blend/lay_over_zeros.h"
#include "raster/canvas.h"
#include "raster/channel.h"
#include "raster/picture.h"

using namespace Painter;
using Px = BlendReference::Px;

namespace {

constexpr Color kGuard = 0x5A5A5A5A;

Px ToPx(Color c) { return {ColorBlue(c), ColorGreen(c), ColorRed(c), ColorAlpha(c)}; }

// A source whose pixels tell where they came from: red = column, green = row.
cPicture Labelled(int w, int h) {
  cPicture p;
  EXPECT_TRUE(p.Create32(w, h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) StorePixel(p.PixelAt(x, y), MakeColor(10 + x, 20 + y, 77, 255));
  return p;
}

// A 6 x 4 target inside a guard frame of 2 pixels: the picture's valid
// rectangle and the canvas clip are the inner area.
struct Guarded {
  cPicture pic;
  cRect inner{2, 2, 8, 6};
  Guarded() {
    EXPECT_TRUE(pic.Create32(10, 8));
    pic.Fill(kGuard);
    pic.rect = {0, 0, 10, 8};
    pic.FillRect(inner, MakeColor(1, 2, 3, 255));
    pic.rect = inner;
  }
  Color At(int x, int y) const { return pic.GetPixel(inner.left + x, inner.top + y); }
  bool GuardIntact() const {
    for (int y = 0; y < pic.height; ++y)
      for (int x = 0; x < pic.width; ++x)
        if (!inner.Contains(x, y) && pic.GetPixel(x, y) != kGuard) return false;
    return true;
  }
};

// The target as a 6 x 4 window (its own picture) onto the guarded buffer.
struct Window {
  Guarded g;
  cPicture view;
  Window() { view.AttachRect(g.pic, &g.inner); }
};

TEST(BlendSameSize, MaskPlacedInsideTheTarget) {
  Window w;
  cPicture source = Labelled(6, 4);
  cChannel mask;
  ASSERT_TRUE(mask.Create(3, 2));
  const std::uint8_t bytes[2][3] = {{255, 0, 128}, {64, 255, 1}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) mask.At(x, y) = bytes[y][x];
  cCanvas canvas(w.view);
  canvas.mask = &mask;
  canvas.maskX = 2;
  canvas.maskY = 1;
  canvas.Blend({0, 0}, source, cRect(0, 0, 6, 4), 0, 255);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) {
      const bool inside = x >= 2 && x < 5 && y >= 1 && y < 3;
      const int m = inside ? bytes[y - 1][x - 2] : 0;
      const Px want = BlendReference::Lay(0, {3, 2, 1, 255}, ToPx(source.GetPixel(x, y)), 255, m);
      EXPECT_EQ(ToPx(w.view.GetPixel(x, y)), want) << x << "," << y;
    }
  EXPECT_TRUE(w.g.GuardIntact());
}

TEST(BlendSameSize, NegativePointDrawsTheCutSource) {
  Window w;
  cPicture source = Labelled(4, 3);
  cCanvas canvas(w.view);
  cPoint point{-2, -1};
  cRect rect(0, 0, 4, 3);
  canvas.Blend(point, source, rect, 28, 255);
  EXPECT_EQ(point, (cPoint{-2, -1}));
  EXPECT_EQ(rect, cRect(0, 0, 4, 3));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) {
      const Color want = x < 2 && y < 2 ? source.GetPixel(x + 2, y + 1) : MakeColor(1, 2, 3, 255);
      EXPECT_EQ(w.view.GetPixel(x, y), want) << x << "," << y;
    }
  EXPECT_TRUE(w.g.GuardIntact());
}

// A source rectangle reaching outside the source and a point pushing it past
// the target: only the overlap of both is drawn, nothing is read or written
// beyond either picture.
TEST(BlendSameSize, RectangleReachingOutsideSourceAndTarget) {
  Window w;
  cPicture source = Labelled(5, 5);
  cCanvas canvas(w.view);
  canvas.Blend({3, 1}, source, cRect(2, 3, 9, 9), 28, 255);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) {
      // Target (x, y) shows source (x - 3 + 2, y - 1 + 3) where that exists.
      const int sx = x - 1, sy = y + 2;
      const bool drawn = x >= 3 && y >= 1 && sx < 5 && sy < 5;
      EXPECT_EQ(w.view.GetPixel(x, y), drawn ? source.GetPixel(sx, sy) : MakeColor(1, 2, 3, 255))
          << x << "," << y;
    }
  EXPECT_TRUE(w.g.GuardIntact());
  // A clip larger than the picture is held to the picture.
  canvas.clip = {-5, -5, 50, 50};
  canvas.Blend({-3, -3}, source, cRect(-4, -4, 20, 20), 0, 255);
  EXPECT_TRUE(w.g.GuardIntact());
}

TEST(BlendSameSize, ClipLimitsEveryMode) {
  for (int mode = 0; mode <= 30; ++mode) {
    Window w;
    cPicture source = Labelled(6, 4);
    cCanvas canvas(w.view);
    canvas.clip = {1, 1, 4, 3};
    canvas.Blend({0, 0}, source, cRect(0, 0, 6, 4), mode, 200);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 6; ++x)
        if (!canvas.clip.Contains(x, y)) {
          EXPECT_EQ(w.view.GetPixel(x, y), MakeColor(1, 2, 3, 255)) << mode << ": " << x << "," << y;
        }
    EXPECT_TRUE(w.g.GuardIntact());
    canvas.clip = {0, 0, 0, 0};
    const Color before = w.view.GetPixel(0, 0);
    canvas.Blend({0, 0}, source, cRect(0, 0, 6, 4), mode, 200);
    EXPECT_EQ(w.view.GetPixel(0, 0), before);
  }
}

TEST(BlendSameSize, MaskStates) {
  cPicture source = Labelled(6, 4);
  auto run = [&](auto setUp) {
    Window w;
    cCanvas canvas(w.view);
    cChannel mask;
    setUp(canvas, mask);
    canvas.Blend({0, 0}, source, cRect(0, 0, 6, 4), 28, 255);
    std::vector<Color> out;
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 6; ++x) out.push_back(w.view.GetPixel(x, y));
    EXPECT_TRUE(w.g.GuardIntact());
    return out;
  };
  const auto unmasked = run([](cCanvas&, cChannel&) {});
  EXPECT_EQ(unmasked[7], source.GetPixel(1, 1));
  // useMask without a channel, and a channel with useMask off: as no mask.
  EXPECT_EQ(run([](cCanvas& c, cChannel&) { c.useMask = 1; c.mask = nullptr; }), unmasked);
  EXPECT_EQ(run([](cCanvas& c, cChannel& m) {
              ASSERT_TRUE(m.CreateFilled(2, 2, 0));
              c.mask = &m;
              c.useMask = 0;
            }),
            unmasked);
  // A mask in use without data draws nothing, in every mode.
  const std::vector<Color> untouched(24, MakeColor(1, 2, 3, 255));
  for (int mode = 0; mode <= 30; ++mode) {
    Window w;
    cCanvas canvas(w.view);
    cChannel empty;
    canvas.mask = &empty;
    canvas.Blend({0, 0}, source, cRect(0, 0, 6, 4), mode, 255);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 6; ++x) EXPECT_EQ(w.view.GetPixel(x, y), MakeColor(1, 2, 3, 255)) << mode;
  }
}

TEST(BlendSameSize, ModesWithoutKernelDrawNothing) {
  cPicture source = Labelled(6, 4);
  for (int mode : {23, 25, 26, 27, 31, -1, 1000, INT32_MIN}) {
    Window w;
    cCanvas canvas(w.view);
    canvas.Blend({0, 0}, source, cRect(0, 0, 6, 4), mode, 255);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 6; ++x) EXPECT_EQ(w.view.GetPixel(x, y), MakeColor(1, 2, 3, 255)) << mode;
  }
}

// Big enough to be split into several row chunks.
TEST(BlendSameSize, SameResultOnAnyNumberOfThreads) {
  const int w = 700, h = 400;
  std::mt19937 rng(3);
  cPicture target, source;
  ASSERT_TRUE(target.Create32(w, h));
  ASSERT_TRUE(source.Create32(w, h));
  cChannel mask;
  ASSERT_TRUE(mask.Create(w, h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      StorePixel(target.PixelAt(x, y), rng());
      StorePixel(source.PixelAt(x, y), rng());
      mask.At(x, y) = std::uint8_t(rng());
    }
  for (int mode : {0, 5, 11, 14, 16, 19, 20, 24, 29, 30}) {
    for (bool masked : {false, true}) {
      std::vector<cPicture> results;
      for (int threads : {1, 2, 0}) {
        Parallel::SetThreadCount(threads);
        cPicture t(target);
        cCanvas canvas(t);
        if (masked) canvas.mask = &mask;
        canvas.Blend({0, 0}, source, cRect(0, 0, w, h), mode, 200);
        results.push_back(std::move(t));
      }
      Parallel::SetThreadCount(0);
      for (std::size_t k = 1; k < results.size(); ++k)
        for (int y = 0; y < h; ++y)
          ASSERT_EQ(0, std::memcmp(results[0].Row(y), results[k].Row(y), std::size_t(w) * 4))
              << "mode " << mode << " masked " << masked << " row " << y;
      // Spot check against the reference, so equal results are also right ones.
      for (int k = 0; k < 200; ++k) {
        const int x = int(rng() % w), y = int(rng() % h);
        const Px want = BlendReference::Lay(mode, ToPx(target.GetPixel(x, y)), ToPx(source.GetPixel(x, y)), 200,
                                            masked ? mask.At(x, y) : -1);
        ASSERT_EQ(ToPx(results[0].GetPixel(x, y)), want) << mode;
      }
    }
  }
}

// The four-pixel path of opaque targets for every pair of source and target
// bytes, in the modes that have it, against the rule.
TEST(BlendSameSize, OpaqueTargetsEveryByteAgainstTheRule) {
  cPicture target, source;
  ASSERT_TRUE(target.Create32(256, 256));
  ASSERT_TRUE(source.Create32(256, 256));
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      StorePixel(target.PixelAt(x, y), MakeColor((x + y) & 255, y, x, 255));
      StorePixel(source.PixelAt(x, y), MakeColor(x, (x * 7 + y) & 255, y, (y % 4 == 3) ? 255 : (x * 3 + y) & 255));
    }
  for (int mode : {0, 1, 2, 3, 7, 8, 11, 13, 14, 16, 19, 20})
    for (int op : {255, 200}) {
      cPicture t(target);
      cCanvas canvas(t);
      canvas.Blend({0, 0}, source, cRect(0, 0, 256, 256), mode, std::uint8_t(op));
      int wrong = 0;
      for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
          wrong += ToPx(t.GetPixel(x, y)) !=
                   BlendReference::Lay(mode, ToPx(target.GetPixel(x, y)), ToPx(source.GetPixel(x, y)), op, -1);
      EXPECT_EQ(wrong, 0) << "mode " << mode << " opacity " << op;
    }
}

// Normal at full opacity over targets of every alpha: runs of opaque source
// pixels, translucent ones among them, and row lengths with and without a
// tail of fewer than four pixels, each pixel against the rule.
TEST(BlendSameSize, NormalAtFullOpacityFollowsTheRule) {
  std::mt19937 rng(11);
  for (int w : {1, 3, 4, 7, 33}) {
    const int h = 5;
    cPicture target, source;
    ASSERT_TRUE(target.Create32(w, h));
    ASSERT_TRUE(source.Create32(w, h));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const std::uint32_t t = rng(), s = rng();
        // Targets transparent, translucent and opaque; sources mostly opaque.
        const std::uint32_t ta = (y % 3 == 0) ? 0u : (y % 3 == 1) ? (t >> 24) : 255u;
        const std::uint32_t sa = (x + y) % 5 == 4 ? (s >> 24) : 255u;
        StorePixel(target.PixelAt(x, y), (t & 0xFFFFFFu) | ta << 24);
        StorePixel(source.PixelAt(x, y), (s & 0xFFFFFFu) | sa << 24);
      }
    cPicture t(target);
    cCanvas canvas(t);
    canvas.Blend({0, 0}, source, cRect(0, 0, w, h), 0, 255);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        ASSERT_EQ(ToPx(t.GetPixel(x, y)),
                  BlendReference::Lay(0, ToPx(target.GetPixel(x, y)), ToPx(source.GetPixel(x, y)), 255, -1))
            << "width " << w << " at " << x << ", " << y;
  }
}

// A picture laid onto itself reads its pixels as they were before the call,
// whatever the width, the alphas, the four-pixel path or the thread count.
TEST(BlendSameSize, SourceSharingTheTargetIsReadAsBeforeTheCall) {
  auto blues = [](std::initializer_list<int> v) {
    cPicture p;
    EXPECT_TRUE(p.Create32(int(v.size()), 1));
    int x = 0;
    for (int b : v) StorePixel(p.PixelAt(x++, 0), MakeColor(0, 0, b, 255));
    return p;
  };
  auto blueRow = [](const cPicture& p) {
    std::vector<int> out;
    for (int x = 0; x < p.width; ++x) out.push_back(ColorBlue(p.GetPixel(x, 0)));
    return out;
  };
  // Five opaque blues shifted one to the right: the four-pixel path (four wide)
  // and the pixel walk (three wide) both give the unshifted values.
  for (int wide : {4, 3}) {
    cPicture p = blues({10, 20, 30, 40, 50});
    cCanvas canvas(p);
    canvas.Blend({1, 0}, p, cRect(0, 0, wide, 1), 0, 255);
    const std::vector<int> want =
        wide == 4 ? std::vector<int>{10, 10, 20, 30, 40} : std::vector<int>{10, 10, 20, 30, 50};
    EXPECT_EQ(blueRow(p), want) << wide;
  }

  // Widths, shifts, alphas, modes and thread counts against the reference laid
  // from a copy taken before the call.
  struct Shift {
    int px, py, sx, sy;  // target point and source corner
  };
  const Shift shifts[] = {{1, 0, 0, 0}, {0, 0, 1, 0}, {0, 1, 0, 0}, {0, 0, 0, 1}, {3, 2, 0, 0},
                          {0, 0, 5, 1}, {2, 0, 0, 1}};
  std::mt19937 rng(5);
  for (int threads : {1, 3, 0}) {
    Parallel::SetThreadCount(threads);
    for (int w : {1, 2, 3, 4, 5, 7, 8, 9, 16, 33, 300}) {
      const int h = w == 300 ? 400 : 4;  // 300 x 400 runs in several chunks
      for (int alphas = 0; alphas < 3; ++alphas)
        for (int mode : {0, 14, 19, 28}) {
          if (w == 300 && (mode == 14 || mode == 19)) continue;  // the large one in two modes
          for (const Shift& sh : shifts) {
            cPicture pic;
            ASSERT_TRUE(pic.Create32(w + 6, h + 3));
            for (int y = 0; y < pic.height; ++y)
              for (int x = 0; x < pic.width; ++x) {
                // 0: opaque; 1: translucent; 2: opaque and translucent mixed.
                const int a = alphas == 0 ? 255 : alphas == 1 ? 1 + int(rng() % 254)
                                                             : (rng() % 2 ? 255 : int(rng() % 256));
                StorePixel(pic.PixelAt(x, y), MakeColor(rng() % 256, rng() % 256, rng() % 256, a));
              }
            const cPicture before(pic);
            cPicture expected(pic);
            const cRect S(sh.sx, sh.sy, sh.sx + w, sh.sy + h);
            for (int y = 0; y < h; ++y)
              for (int x = 0; x < w; ++x) {
                const int tx = sh.px + x, ty = sh.py + y;
                const Px want = BlendReference::Lay(mode, ToPx(before.GetPixel(tx, ty)),
                                                    ToPx(before.GetPixel(S.left + x, S.top + y)), 200, -1);
                StorePixel(expected.PixelAt(tx, ty), MakeColor(want[2], want[1], want[0], want[3]));
              }
            cCanvas canvas(pic);
            canvas.Blend({sh.px, sh.py}, pic, S, mode, 200);
            for (int y = 0; y < pic.height; ++y)
              ASSERT_EQ(0, std::memcmp(pic.Row(y), expected.Row(y), std::size_t(pic.width) * 4))
                  << "threads " << threads << " width " << w << " alphas " << alphas << " mode "
                  << mode << " shift " << sh.px << "," << sh.py << " from " << sh.sx << ","
                  << sh.sy << " row " << y;
          }
        }
    }
  }
  Parallel::SetThreadCount(0);

  // The same buffer seen bottom-up (a negative stride) as the source.
  const int w = 600, h = 300;
  cPicture pic;
  ASSERT_TRUE(pic.Create32(w, h));
  cPicture flipped;
  flipped.Attach(pic.Row(h - 1), w, h, Argb32, -pic.stride);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) StorePixel(pic.PixelAt(x, y), MakeColor(x & 255, y & 255, 7, 255));
  cPicture expected(pic);  // the rows in reverse order, none read after it was written
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) StorePixel(expected.PixelAt(x, y), pic.GetPixel(x, h - 1 - y));
  cCanvas canvas(pic);
  canvas.Blend({0, 0}, flipped, cRect(0, 0, w, h), 28, 255);
  for (int y = 0; y < h; ++y)
    ASSERT_EQ(0, std::memcmp(pic.Row(y), expected.Row(y), std::size_t(w) * 4)) << y;
}

}  // namespace

namespace {

// Every mode with a kernel laid over zeros without reading the target (which
// holds other bytes here): each pixel against the rule over a zero pixel and
// against a clear followed by Blend, for sources of every alpha (0 among them),
// opacities 255, 128 and 0, a row tail of fewer than four pixels, clipped, on
// one thread and on eight (several row chunks).
TEST(BlendSameSize, OverZerosLaysWhatAClearAndBlendWould) {
  const int w = 703, h = 200;
  std::mt19937 rng(29);
  cPicture source, stale;
  ASSERT_TRUE(source.Create32(w, h));
  ASSERT_TRUE(stale.Create32(w, h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::uint32_t s = rng();
      std::uint32_t a = (x + y) % 7 == 0 ? 0u : (x + y) % 7 == 1 ? (s >> 24) : 255u;
      // Rows without a transparent pixel, one with its only one last (past the
      // last group of four) and one with it first.
      if (y % 5 == 4) a = a == 0 || (x + y) % 7 == 1 ? std::max<std::uint32_t>(1, s >> 24) : 255u;
      if (y == 9 || y == 14) a = x == (y == 9 ? w - 2 : 3) ? 0u : 255u;
      StorePixel(source.PixelAt(x, y), (s & 0xFFFFFFu) | a << 24);
      StorePixel(stale.PixelAt(x, y), rng());
    }
  const cRect clip{3, 2, w - 1, h - 3};
  for (int threads : {1, 8}) {
    Parallel::SetThreadCount(threads);
    for (int mode = 0; mode < 31; ++mode) {
      if (!cCanvas::LaysOverZeros(mode)) continue;
      for (int op : {255, 128, 0}) {
        SCOPED_TRACE(testing::Message() << "mode " << mode << " opacity " << op << ", " << threads << " threads");
        cPicture cleared(stale), straight(stale);
        cleared.FillRect(clip, 0);
        cCanvas road(cleared);
        road.clip = clip;
        road.Blend({0, 0}, source, cRect(0, 0, w, h), mode, std::uint8_t(op));
        cCanvas over(straight);
        over.clip = clip;
        ASSERT_TRUE(over.BlendOverZeros({0, 0}, source, cRect(0, 0, w, h), mode, std::uint8_t(op)));
        int differing = 0, wrong = 0;
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) {
            differing += straight.GetPixel(x, y) != cleared.GetPixel(x, y);
            if (clip.Contains(x, y))
              wrong += ToPx(straight.GetPixel(x, y)) !=
                       BlendReference::Lay(mode, {0, 0, 0, 0}, ToPx(source.GetPixel(x, y)), op, -1);
            else
              wrong += straight.GetPixel(x, y) != stale.GetPixel(x, y);
          }
        EXPECT_EQ(differing, 0);
        EXPECT_EQ(wrong, 0);
      }
    }
  }
  Parallel::SetThreadCount(0);
}

// Each form of the one-pass lay of Normal at full opacity over zeros, on the
// processor where it runs: it lays whole groups from the row's start, each pixel
// as the rule over a zero pixel (alpha 0 gives zeros whatever its colour bytes,
// alpha 1 keeps them), and writes nothing past what it reports. Rows of every
// length around the group sizes (and the four groups the widest form takes a
// turn), a transparent pixel at each place or none, from
// an aligned and an unaligned address.
TEST(BlendSameSize, OverZerosNormalFormsLayWholeGroupsByTheRule) {
  using OverZeros::eForm;
  const struct {
    eForm form;
    int group;
    const char* name;
  } forms[] = {{eForm::kSse2, 4, "SSE2"}, {eForm::kAvx2, 8, "AVX2"}, {eForm::kAvx512, 16, "AVX-512"}};
  std::mt19937 rng(31);
  for (const auto& f : forms) {
    if (!OverZeros::Available(f.form)) continue;
    for (int n : {0, 1, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 33, 48, 63, 64, 65, 80, 127, 129}) {
      for (int clearAt = -1; clearAt < n; ++clearAt) {
        for (int offset : {0, 1}) {
          SCOPED_TRACE(testing::Message() << f.name << ", " << n << " pixels, transparent at " << clearAt
                                          << ", offset " << offset);
          std::vector<std::uint32_t> source(std::size_t(n + offset)), target(std::size_t(n + offset + 16), 0xA5A5A5A5u);
          for (int x = 0; x < n; ++x) {
            const std::uint32_t c = rng() | 0x01010101u;  // no zero colour byte
            const std::uint32_t a = x == clearAt ? 0u : x % 3 == 1 ? 1u : x % 3 == 2 ? (c >> 24) : 255u;
            source[std::size_t(x + offset)] = (c & 0xFFFFFFu) | a << 24;
          }
          auto* d = reinterpret_cast<std::uint8_t*>(target.data() + offset);
          const auto* s = reinterpret_cast<const std::uint8_t*>(source.data() + offset);
          const std::int32_t laid = OverZeros::LayNormal(f.form, d, s, n);
          ASSERT_EQ(laid, n / f.group * f.group);
          for (int x = 0; x < laid; ++x) {
            const std::uint32_t c = source[std::size_t(x + offset)];
            const Px want = BlendReference::Lay(0, {0, 0, 0, 0}, ToPx(c), 255, -1);
            const std::uint32_t got = target[std::size_t(x + offset)];
            EXPECT_EQ((Px{int(got & 255), int(got >> 8 & 255), int(got >> 16 & 255), int(got >> 24)}), want) << x;
          }
          for (std::size_t x = std::size_t(laid + offset); x < target.size(); ++x) EXPECT_EQ(target[x], 0xA5A5A5A5u) << x;
          for (int x = 0; x < offset; ++x) EXPECT_EQ(target[std::size_t(x)], 0xA5A5A5A5u);
        }
      }
    }
  }
}

// Where the clear and Blend would leave zeros unwritten (no kernel) or lay
// through a mask, the lay over zeros declines and writes nothing.
TEST(BlendSameSize, OverZerosDeclinesWithoutAKernelOrWithAMask) {
  cPicture source = Labelled(6, 4);
  cChannel mask;
  ASSERT_TRUE(mask.Create(6, 4));
  mask.Fill(255);
  for (int mode : {23, 25, 26, 27, 31, -1, 0}) {
    Window w;
    cCanvas canvas(w.view);
    if (mode == 0) canvas.mask = &mask;
    EXPECT_FALSE(canvas.BlendOverZeros({0, 0}, source, cRect(0, 0, 6, 4), mode, 255)) << mode;
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 6; ++x) EXPECT_EQ(w.view.GetPixel(x, y), MakeColor(1, 2, 3, 255)) << mode;
    EXPECT_TRUE(w.g.GuardIntact());
  }
}

}  // namespace
