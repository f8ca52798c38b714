// A scene view's full redraw: RenderToBuffer of a 1920 x 1080 view of a 6000 x 4000
// photo at zoom 0.25 (the whole picture, 1500 x 1000, centred), 1 (the middle 1920 x
// 1080) and 4 (the middle 480 x 270 enlarged), with the grid on (100 / 10), one
// thread. Beside it libvips turns the same region of the same pixels into the same
// on-screen size: vips_affine bilinear at 0.25 (ours is bilinear at or below zoom 1),
// vips_extract_area at 1, and vips_zoom (pixel replication, our nearest) at 4, written
// into a touched 4-byte picture (vips_support.h); the grid, frame and outside colour
// are ours alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

#include "bench_data.h"
#include "document/picture_object.h"
#include "document/scene.h"
#include "editor/view/scene_render.h"
#include "foundation/parallel.h"
#include "raster/region_mask.h"

#ifdef MV_HAVE_VIPS
#include "vips_support.h"
#endif

namespace {

constexpr std::int32_t kViewW = 1920, kViewH = 1080;

struct cViewScene {
  Morlaven::cMvScene scene;
  cViewScene() {
    const Painter::cPicture& photo = Bench::Photo(false);
    scene.SetSize({photo.width, photo.height});
    scene.composite.CopyPixels(photo);
    scene.root.children.push_back(std::make_unique<Morlaven::cMvBackground>());
  }
};

cViewScene& Scene() {
  static cViewScene s;
  return s;
}

// zoom = num / den; the picture's middle at the view's middle.
cSceneRenderRequest Request(std::int32_t num, std::int32_t den) {
  const Morlaven::cMvScene& scene = Scene().scene;
  cSceneRenderRequest r;
  cCoordMapping& m = r.mapping;
  m.numeratorX = scene.width;
  m.numeratorY = scene.height;
  m.denominatorX = scene.width * num / den;
  m.denominatorY = scene.height * num / den;
  m.sourceX = (kViewW - m.denominatorX) / 2;
  m.sourceY = (kViewH - m.denominatorY) / 2;
  r.viewRect = cRect(0, 0, kViewW, kViewH);
  r.gridVisible = true;
  return r;
}

void Render(benchmark::State& state, std::int32_t num, std::int32_t den, bool grid) {
  Parallel::SetThreadCount(1);
  cViewScene& s = Scene();
  cSceneRenderRequest request = Request(num, den);
  request.gridVisible = grid;
  Painter::cPicture buffer;
  RenderSceneToBuffer(buffer, s.scene, request.viewRect, request);
  for (auto _ : state) {
    RenderSceneToBuffer(buffer, s.scene, request.viewRect, request);
    benchmark::DoNotOptimize(buffer.pixels);
  }
  Parallel::SetThreadCount(0);
}

void Ours(benchmark::State& state, std::int32_t num, std::int32_t den) { Render(state, num, den, true); }
void OursWithoutGrid(benchmark::State& state, std::int32_t num, std::int32_t den) { Render(state, num, den, false); }

// One tick of the marching outline over the whole view: a region covering the whole
// canvas (its edge inside the view at zoom 0.25, outside it at 1), drawn into a
// 1920 x 1080 picture.
void Outline(benchmark::State& state, std::int32_t num, std::int32_t den) {
  static Painter::cRegionMask region;
  if (!region.HasData()) {
    region.Create(Bench::kPhotoW, Bench::kPhotoH);
    for (std::int32_t y = 0; y < region.height; ++y) std::fill(region.Row(y), region.Row(y) + region.width, 255);
    region.empty = false;
  }
  const cSceneRenderRequest request = Request(num, den);
  Painter::cPicture target;
  target.Create32(kViewW, kViewH);
  std::int32_t phase = 0;
  for (auto _ : state) {
    DrawRegionOutlineInto(target, cPoint{0, 0}, request.viewRect, region, {Bench::kPhotoW, Bench::kPhotoH},
                          request.mapping, phase);
    phase = (phase + 1) % 8;
    benchmark::DoNotOptimize(target.pixels);
  }
}

#ifdef MV_HAVE_VIPS
void Vips(benchmark::State& state, std::int32_t num, std::int32_t den) {
  if (!VipsSupport::Ready()) state.SkipWithError("libvips did not start");
  VipsSupport::SetThreads(1);
  const Painter::cPicture& photo = Bench::Photo(false);
  // The canvas region the view shows and its size on screen.
  const std::int32_t w = std::min<std::int32_t>(photo.width, kViewW * den / num);
  const std::int32_t h = std::min<std::int32_t>(photo.height, kViewH * den / num);
  const std::int32_t x = (photo.width - w) / 2, y = (photo.height - h) / 2;
  Painter::cPicture target;
  target.Create32(w * num / den, h * num / den);
  target.Fill(0);
  auto run = [&] {
    VipsImage* in = VipsSupport::Wrap(photo);
    VipsImage* region = nullptr;
    VipsImage* out = nullptr;
    bool ok = vips_extract_area(in, &region, x, y, w, h, nullptr) == 0;
    if (ok && num == den) {
      out = region;
      g_object_ref(out);
    } else if (ok && num > den) {
      ok = vips_zoom(region, &out, num / den, num / den, nullptr) == 0;
    } else if (ok) {
      const double k = double(num) / den;
      ok = vips_affine(region, &out, k, 0.0, 0.0, k, "interpolate", vips_interpolate_bilinear_static(), nullptr) == 0;
    }
    ok = ok && VipsSupport::WriteInto(out, target);
    if (out) g_object_unref(out);
    if (region) g_object_unref(region);
    g_object_unref(in);
    return ok;
  };
  if (!run()) state.SkipWithError("libvips failed");
  for (auto _ : state) {
    run();
    benchmark::DoNotOptimize(target.pixels);
  }
}
#endif

void Register(const char* op, const char* side, void (*fn)(benchmark::State&, std::int32_t, std::int32_t),
              std::int32_t num, std::int32_t den) {
  const std::string name = std::string("Compare/") + op + "/" + side + "/threads:1";
  benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& state) { fn(state, num, den); })
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->MinTime(0.5);
}

[[maybe_unused]] const bool registered = [] {
  const struct {
    const char* op;
    std::int32_t num, den;
  } zooms[] = {{"SceneView1080p_zoom0.25", 1, 4},
               {"SceneView1080p_zoom0.3", 3, 10},
               {"SceneView1080p_zoom1", 1, 1},
               {"SceneView1080p_zoom4", 4, 1}};
  for (const auto& z : zooms) {
    Register(z.op, "ours", Ours, z.num, z.den);
    const std::string bare = std::string("SceneView/NoGrid") + (z.op + std::string("SceneView").size());
    benchmark::RegisterBenchmark(bare.c_str(), [=](benchmark::State& s) { OursWithoutGrid(s, z.num, z.den); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MinTime(0.5);
    if (z.num <= z.den) {
      const std::string op = std::string("SceneOutline") + (z.op + std::string("SceneView").size());
      benchmark::RegisterBenchmark(("SceneView/" + op).c_str(), [=](benchmark::State& s) { Outline(s, z.num, z.den); })
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime()
          ->MinTime(0.5);
    }
#ifdef MV_HAVE_VIPS
    Register(z.op, "vips", Vips, z.num, z.den);
#endif
  }
  return true;
}();

}  // namespace
