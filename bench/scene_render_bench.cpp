// The scene's render: a 4000 x 3000 scene of 20 image layers (a background and
// 19 images, ten of them turned or scaled, several in blend modes other than
// Normal or below full opacity, some partly outside the canvas), rendered for a
// 256 x 256 dirty rectangle where many layers overlap and for the whole canvas,
// with objects skipped by their bounds and without (the reference).
//
// Arguments: /threads (1 or 0 = all).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "document/scene.h"
#include "foundation/parallel.h"

using namespace Morlaven;

namespace {

constexpr std::int32_t kWidth = 4000, kHeight = 3000;
// The dirty rectangle: the middle of the canvas, under most layers.
const cRect kDirty{1872, 1372, 1872 + 256, 1372 + 256};

void Fill(Painter::cPicture& p, std::int32_t w, std::int32_t h, std::uint32_t seed, bool alpha) {
  p.Create32(w, h);
  std::uint32_t s = seed;
  for (std::int32_t y = 0; y < h; ++y) {
    std::uint8_t* d = p.Row(y);
    for (std::int32_t x = 0; x < w; ++x, d += 4) {
      s = s * 214013u + 2531011u;
      d[0] = std::uint8_t(x * 255 / w + (s >> 28));
      d[1] = std::uint8_t(y * 255 / h + ((s >> 24) & 15));
      d[2] = std::uint8_t((x + y) ^ (s >> 16));
      d[3] = alpha ? std::uint8_t(((x / 7 + y / 5) & 255) | 96) : 255;
    }
  }
}

cMvScene& Scene() {
  static cMvScene* scene = [] {
    auto* s = new cMvScene;
    s->SetSize({kWidth, kHeight});
    auto background = std::make_unique<cMvBackground>();
    Fill(background->picture, kWidth, kHeight, 1, false);
    s->root.AddChild(std::move(background));
    static const std::int32_t modes[] = {0, 14, 19, 0, 16, 0, 7, 0, 20, 11};
    std::uint32_t r = 99;
    auto next = [&r](std::uint32_t n) {
      r = r * 1103515245u + 12345u;
      return std::int32_t((r >> 8) % n);
    };
    for (int i = 0; i < 19; ++i) {
      auto image = std::make_unique<cMvImage>();
      const std::int32_t w = 900 + next(1200), h = 700 + next(900);
      Fill(image->picture, w, h, 7u + std::uint32_t(i), i % 3 != 0);
      // Centres spread over the canvas and a little past its edges.
      const std::int32_t cx = next(kWidth + 600) - 300, cy = next(kHeight + 400) - 200;
      image->transform.position = {cx - w / 2, cy - h / 2};
      if (i % 2 == 1) {
        image->transform.position = {cx, cy};
        image->transform.angle = 0.15f + 0.3f * float(i % 5);
        image->transform.scale = {0.7f + 0.05f * float(i % 7), 0.8f + 0.04f * float(i % 4)};
        image->transform.pivot = {float(w / 2), float(h / 2)};
      }
      image->UpdateMatrix();
      image->blendMode = modes[i % 10];
      image->opacity = std::uint8_t(i % 4 == 2 ? 160 : 255);
      s->root.AddChild(std::move(image));
    }
    s->Render();  // the first render builds what is built lazily
    return s;
  }();
  return *scene;
}

void Run(benchmark::State& state, const cRect* rect, bool cull) {
  cMvScene& s = Scene();
  Parallel::SetThreadCount(int(state.range(0)));
  std::int64_t hit = 0;
  for (const auto& child : s.root.children) {
    const cRect b = child->GetBounds(true);
    const cRect r = rect ? *rect : cRect{0, 0, kWidth, kHeight};
    hit += b.left < r.right && r.left < b.right && b.top < r.bottom && r.top < b.bottom;
  }
  for (auto _ : state) {
    if (cull)
      s.Render(rect);
    else
      s.RenderUnculled(rect);
    benchmark::ClobberMemory();
  }
  Parallel::SetThreadCount(0);
  state.counters["layers_hit"] = double(hit);
}

void BM_SceneRenderDirty(benchmark::State& state) { Run(state, &kDirty, true); }
void BM_SceneRenderDirtyUnculled(benchmark::State& state) { Run(state, &kDirty, false); }
void BM_SceneRenderWhole(benchmark::State& state) { Run(state, nullptr, true); }

void Args(benchmark::internal::Benchmark* b) {
  b->ArgNames({"threads"})->Unit(benchmark::kMillisecond)->UseRealTime();
  for (int threads : {1, 0}) b->Args({threads});
}

BENCHMARK(BM_SceneRenderDirty)->Apply(Args);
BENCHMARK(BM_SceneRenderDirtyUnculled)->Apply(Args);
BENCHMARK(BM_SceneRenderWhole)->Apply(Args);

}  // namespace
