// Layer styles as a style cache rebuild runs them: a drop shadow (softness
// 20), an outer glow (width 10, softness 10) and each bevel style (size 10) on
// a 2000 x 600 glyph-shaped object and on a 4000 x 3000 photo layer, 1 thread
// and 8, beside ImageMagick in the same process: ShadowImage at the same sigma
// for the shadow, a disc dilation then ShadowImage for the glow, and a
// Euclidean distance morphology then ShadeImage for the bevel. ImageMagick
// runs through magick_support.h (its images in memory) and makes a new image
// per call, so ours runs both into a kept destination, as a render cache does,
// and into one made inside the timing ("oursFresh"), the like-with-like pair.
// Pairs are named Compare/<item>_<object>/<side>/threads:<n> so the summary
// prints the ratios.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench_data.h"
#include "document/styles/bevel_item.h"
#include "document/styles/shadow_items.h"
#include "foundation/parallel.h"

#ifdef MV_HAVE_MAGICK
#include "magick_support.h"
#endif

namespace {

constexpr std::int32_t kGlyphW = 2000, kGlyphH = 600, kLayerW = 4000, kLayerH = 3000;

// Rows of letter-like rings and bars with soft edges on a transparent picture.
const Painter::cPicture& Glyphs() {
  static Painter::cPicture p;
  if (p.IsEmpty()) {
    Painter::cChannel ink, hole;
    ink.CreateFilled(kGlyphW, kGlyphH, 0);
    hole.CreateFilled(kGlyphW, kGlyphH, 0);
    for (int line = 0; line < 3; ++line)
      for (int i = 0; i < 22; ++i) {
        const int x = 20 + i * 90, y = 20 + line * 195;
        cRect outer{x, y + 40, x + 70, y + 170}, inner{x + 16, y + 60, x + 54, y + 150};
        ink.FillEllipse(outer);
        hole.FillEllipse(inner);
        if (i % 3 == 0) ink.FillSpan(x + 56, y + 10, x + 70), ink.FillSpan(x + 56, y + 11, x + 70);
        for (int k = 0; k < 150 && i % 2 == 0; ++k) ink.FillSpan(x + 58, y + 20 + k, x + 72);
      }
    ink.SubtractFrom({0, 0}, hole, {0, 0, kGlyphW, kGlyphH});
    p.Create32(kGlyphW, kGlyphH);
    for (int y = 0; y < kGlyphH; ++y)
      for (int x = 0; x < kGlyphW; ++x) Painter::StorePixel(p.PixelAt(x, y), std::uint32_t(ink.At(x, y)) << 24 | 0x203060u);
  }
  return p;
}

// The photo cut to the layer's size.
const Painter::cPicture& Layer() {
  static Painter::cPicture p;
  if (p.IsEmpty()) {
    p.Create32(kLayerW, kLayerH);
    p.CopyRect({0, 0}, Bench::Photo(false), {0, 0, kLayerW, kLayerH});
  }
  return p;
}

const Painter::cPicture& Object(int which) { return which == 0 ? Glyphs() : Layer(); }
const char* ObjectName(int which) { return which == 0 ? "glyphs" : "layer"; }

enum Item { kShadow, kGlow, kBevel0, kBevel1, kBevel2, kBevel3 };
const char* ItemName(int item) {
  static const char* names[] = {"DropShadow_s20", "OuterGlow_10_10", "InnerBevel_10",
                                "OuterBevel_10",  "Emboss_10",       "PillowEmboss_10"};
  return names[item];
}

std::unique_ptr<Style::cStyle::cItem> MakeItem(int item) {
  if (item == kShadow) {
    auto s = std::make_unique<Style::cStyle::cDropShadow>();
    s->softness = 20;
    return s;
  }
  if (item == kGlow) {
    auto g = std::make_unique<Style::cStyle::cOuterGlow>();
    g->width = 10;
    g->softness = 10;
    return g;
  }
  auto b = std::make_unique<Style::cStyle::cBevelAndEmboss>();
  b->style = item - kBevel0;
  b->size = 10;
  return b;
}

// The style chain with the one item into a destination kept between calls,
// as a graphic's render cache is (one untimed call first), or made afresh in
// every call, as ImageMagick's results are.
void Run(benchmark::State& state, int item, int object, int threads, bool fresh) {
  Parallel::SetThreadCount(threads);
  state.counters["threads"] = Parallel::ThreadCount();
  const Painter::cPicture& source = Object(object);
  Style::cStyle style;
  style.items.push_back(MakeItem(item));
  Painter::cPicture destination;
  style.Render(destination, source);
  for (auto _ : state) {
    if (fresh) {
      Painter::cPicture made;
      style.Render(made, source);
      benchmark::DoNotOptimize(made.pixels);
    } else {
      style.Render(destination, source);
    }
    benchmark::ClobberMemory();
  }
  Parallel::SetThreadCount(0);
}

void Ours(benchmark::State& state, int item, int object, int threads) { Run(state, item, object, threads, false); }
void OursFresh(benchmark::State& state, int item, int object, int threads) { Run(state, item, object, threads, true); }

#ifdef MV_HAVE_MAGICK
// Our pixels read once into ImageMagick images (Q16): the object in BGRA and,
// for the bevel, its alpha as a grey image. Each iteration makes and frees the
// result.
void Magick(benchmark::State& state, int item, int object, int threads) {
  if (!MagickSupport::Ready()) return state.SkipWithError("ImageMagick policy not taken");
  state.counters["threads"] = MagickSupport::SetThreads(threads);
  const Painter::cPicture& source = Object(object);
  ExceptionInfo* exception = AcquireExceptionInfo();
  Image* in = MagickSupport::FromPicture(source, exception);
  std::vector<std::uint8_t> alpha(std::size_t(source.width) * source.height);
  for (int y = 0; y < source.height; ++y)
    for (int x = 0; x < source.width; ++x) alpha[std::size_t(y) * source.width + x] = source.PixelAt(x, y)[3];
  Image* grey = ConstituteImage(source.width, source.height, "I", CharPixel, alpha.data(), exception);
  KernelInfo* disk = AcquireKernelInfo("Disk:10");
  KernelInfo* euclidean = AcquireKernelInfo("Euclidean");
  if (!in || !grey || !disk || !euclidean) {
    state.SkipWithError("ImageMagick set-up failed");
  } else {
    auto once = [&] {
      Image* out = nullptr;
      if (item == kShadow) {
        out = ShadowImage(in, 100.0, 20.0, 4, 4, exception);
      } else if (item == kGlow) {
        Image* spread = MorphologyImage(in, DilateMorphology, 1, disk, exception);
        if (!spread) return false;
        out = ShadowImage(spread, 100.0, 10.0, 0, 0, exception);
        DestroyImage(spread);
      } else {
        Image* distance = MorphologyImage(grey, DistanceMorphology, 10, euclidean, exception);
        if (!distance) return false;
        out = ShadeImage(distance, MagickTrue, 225.0, 45.0, exception);
        DestroyImage(distance);
      }
      if (!out) return false;
      DestroyImage(out);
      return true;
    };
    if (!once()) state.SkipWithError("ImageMagick call failed");
    for (auto _ : state)
      if (!once()) {
        state.SkipWithError("ImageMagick call failed");
        break;
      }
  }
  if (disk) DestroyKernelInfo(disk);
  if (euclidean) DestroyKernelInfo(euclidean);
  if (grey) DestroyImage(grey);
  if (in) DestroyImage(in);
  DestroyExceptionInfo(exception);
}
#endif

using Fn = void (*)(benchmark::State&, int item, int object, int threads);

void Register(const std::string& name, Fn fn, int item, int object, int threads) {
  benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& state) { fn(state, item, object, threads); })
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->MinTime(0.5);
}

[[maybe_unused]] const bool registered = [] {
  for (int object : {0, 1})
    for (int item = kShadow; item <= kBevel3; ++item)
      for (int threads : {1, 8}) {
        const std::string base = std::string("Compare/") + ItemName(item) + "_" + ObjectName(object);
        const std::string suffix = "/threads:" + std::to_string(threads);
        Register(base + "/ours" + suffix, Ours, item, object, threads);
        Register(base + "/oursFresh" + suffix, OursFresh, item, object, threads);
#ifdef MV_HAVE_MAGICK
        // The four bevel styles share one ImageMagick pipeline.
        Register(base + "/magick" + suffix, Magick, item, object, threads);
#endif
      }
  return true;
}();

}  // namespace
