// The region pages' heavy buttons end to end on a 6000 x 4000 canvas with a
// 4000 x 3000 elliptic region, 1 and 8 threads (the last argument):
// - Stroke at width 64 (copy, shrink, subtract, fill through the band, commit as
//   one step), Expand, Contract and Border at 128 (copy, morphology, one step);
// - beside libvips' vips_morph of the same region channel with the same
//   structuring element: a disc of radius 128 for Expand (dilate), a 257 square
//   for Contract (erode), disc 64 dilate plus 129 square erode for Border, a 129
//   square erode for the stroke's shrink. libvips gets the channel padded by the
//   radius (made before timing) so its fixed-size output holds the grown mask.
// Each of our iterations is undone outside the timing, so every run starts from
// the same region and history.
#include <benchmark/benchmark.h>
#include <vips/vips.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "document/picture_object.h"
#include "editor/doc.h"
#include "foundation/parallel.h"
#include "panels/tool/region_page_model.h"
#include "raster/region_mask.h"
#include "vips_support.h"

namespace {

constexpr std::int32_t kW = 6000, kH = 4000, kRw = 4000, kRh = 3000;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "region_pages_vips_bench: %s failed\n", what);
  std::abort();
}

void EllipseInto(Painter::cChannel& c, std::int32_t pad) {
  if (!c.CreateFilled(kRw + 2 * pad, kRh + 2 * pad, 0)) Fail("channel");
  const double a = kRw / 2.0, b = kRh / 2.0;
  for (int y = 0; y < kRh; ++y) {
    std::uint8_t* row = c.Row(y + pad) + pad;
    const double dy = (y + 0.5 - b) / b;
    for (int x = 0; x < kRw; ++x) {
      const double dx = (x + 0.5 - a) / a;
      row[x] = dx * dx + dy * dy <= 1.0 ? 255 : 0;
    }
  }
}

struct cFixture {
  cMvDoc doc;
  cFixture() {
    if (!doc.NewBlank({kW, kH})) Fail("document");
    auto background = std::make_unique<Morlaven::cMvBackground>();
    background->CreatePicture({kW, kH}, u"Background");
    background->picture.Fill(0xFFFFFFFFu);
    auto* raw = background.get();
    doc.GetScene().root.AddChild(std::move(background));
    doc.Select(raw, false, false);
    Painter::cRegionMask& region = doc.GetRegion();
    EllipseInto(region, 0);
    region.x = 1000;
    region.y = 500;
    region.empty = false;
  }
};

cFixture& Fixture() {
  static cFixture f;
  return f;
}

void Ours(benchmark::State& state, int kind) {
  Parallel::SetThreadCount(int(state.range(0)));
  cMvDoc& doc = Fixture().doc;
  for (auto _ : state) {
    bool done = false;
    switch (kind) {
      case 0: done = RegionPages::StrokeRegion(&doc, 64, 0xFFFF0000u, 0); break;
      case 1: done = RegionPages::ModifyRegion(&doc, RegionPages::Modify::Expand, 128, u"Expand"); break;
      case 2: done = RegionPages::ModifyRegion(&doc, RegionPages::Modify::Contract, 128, u"Contract"); break;
      default: done = RegionPages::ModifyRegion(&doc, RegionPages::Modify::Border, 128, u"Border"); break;
    }
    if (!done) Fail("our step");
    state.PauseTiming();
    doc.Undo();
    state.ResumeTiming();
  }
  Parallel::SetThreadCount(0);
}

// A (2r + 1) mask: 255 inside (a disc or the whole square), 128 (do not care) outside.
VipsImage* Mask(int r, bool disc) {
  const int n = 2 * r + 1;
  VipsImage* m = vips_image_new_matrix(n, n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const int dx = x - r, dy = y - r;
      *VIPS_MATRIX(m, x, y) = !disc || dx * dx + dy * dy <= r * r ? 255 : 128;
    }
  return m;
}

VipsImage* Wrap(Painter::cChannel& c) {
  return vips_image_new_from_memory(c.data, std::size_t(c.stride) * std::size_t(c.height), int(c.stride), c.height, 1,
                                    VIPS_FORMAT_UCHAR);
}

// One morph (or Border's dilate, erode and subtract) computed into fresh memory.
void Vips(benchmark::State& state, int kind) {
  if (!VipsSupport::Ready()) Fail("libvips");
  VipsSupport::SetThreads(int(state.range(0)));
  const int pad = kind == 0 ? 64 : 128;
  Painter::cChannel input;
  EllipseInto(input, pad);
  VipsImage* in = Wrap(input);
  VipsImage* dilateMask = Mask(kind == 3 ? 64 : 128, true);
  VipsImage* erodeMask = Mask(kind == 0 || kind == 3 ? 64 : 128, false);
  for (auto _ : state) {
    VipsImage* out = nullptr;
    if (kind == 1) {
      if (vips_morph(in, &out, dilateMask, VIPS_OPERATION_MORPHOLOGY_DILATE, nullptr)) Fail("dilate");
    } else if (kind == 0 || kind == 2) {
      if (vips_morph(in, &out, erodeMask, VIPS_OPERATION_MORPHOLOGY_ERODE, nullptr)) Fail("erode");
    } else {
      VipsImage *grown = nullptr, *shrunk = nullptr;
      if (vips_morph(in, &grown, dilateMask, VIPS_OPERATION_MORPHOLOGY_DILATE, nullptr) ||
          vips_morph(in, &shrunk, erodeMask, VIPS_OPERATION_MORPHOLOGY_ERODE, nullptr) ||
          vips_subtract(grown, shrunk, &out, nullptr))
        Fail("border");
      g_object_unref(grown);
      g_object_unref(shrunk);
    }
    std::size_t size = 0;
    void* memory = vips_image_write_to_memory(out, &size);
    if (!memory) Fail("write");
    state.PauseTiming();
    g_free(memory);
    g_object_unref(out);
    state.ResumeTiming();
  }
  g_object_unref(dilateMask);
  g_object_unref(erodeMask);
  g_object_unref(in);
  VipsSupport::SetThreads(0);
}

void RegionStroke64(benchmark::State& s) { Ours(s, 0); }
void RegionExpand128(benchmark::State& s) { Ours(s, 1); }
void RegionContract128(benchmark::State& s) { Ours(s, 2); }
void RegionBorder128(benchmark::State& s) { Ours(s, 3); }
void VipsErodeSquare64(benchmark::State& s) { Vips(s, 0); }
void VipsDilateDisc128(benchmark::State& s) { Vips(s, 1); }
void VipsErodeSquare128(benchmark::State& s) { Vips(s, 2); }
void VipsBorder128(benchmark::State& s) { Vips(s, 3); }

}  // namespace

#define MV_REGION_PAGES_BENCH(name) \
  BENCHMARK(name)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2)
MV_REGION_PAGES_BENCH(RegionStroke64);
MV_REGION_PAGES_BENCH(RegionExpand128);
MV_REGION_PAGES_BENCH(RegionContract128);
MV_REGION_PAGES_BENCH(RegionBorder128);
MV_REGION_PAGES_BENCH(VipsErodeSquare64);
MV_REGION_PAGES_BENCH(VipsDilateDisc128);
MV_REGION_PAGES_BENCH(VipsErodeSquare128);
MV_REGION_PAGES_BENCH(VipsBorder128);
