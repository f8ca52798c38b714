// Snapping one move of a 20-object selection in a 2,000-object scene (a tenth of the
// objects in groups, some turned), with grid, guides and object edges on: the snapper,
// which gathers the candidate edges in one walk per call, beside the six walks per
// dragged object of the plain rule (the tests' reference). Also the move with the
// alignment lines the select tool collects after it. One thread; the aim is a move
// under 2 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "document/group.h"
#include "document/picture_object.h"
#include "document/scene.h"
#include "editor/view/snapper.h"
#include "tests/editor/view/snap_reference.h"

namespace {

struct cSnapScene {
  Morlaven::cMvScene scene;
  tSnapObjectList dragged;
  std::vector<cPoint> offsets;
};

cSnapScene& Scene() {
  static std::unique_ptr<cSnapScene> made;
  if (made) return *made;
  made = std::make_unique<cSnapScene>();
  Morlaven::cMvScene& scene = made->scene;
  scene.SetSize({6000, 4000});
  std::mt19937 random(104);
  auto in = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  for (int i = 0; i < 40; ++i)
    (i % 2 ? scene.guides.verticalGuides : scene.guides.horizontalGuides).push_back({in(0, 6000), 0});
  std::vector<Morlaven::cMvObject*> all;
  Morlaven::cMvGroup* group = nullptr;
  for (int i = 0; i < 2000; ++i) {
    auto image = std::make_unique<Morlaven::cMvImage>();
    image->picture.Create32(8, 8);
    image->SetScale(float(in(2, 60)), float(in(2, 60)));
    image->SetPosition(in(-200, 6000), in(-200, 4000));
    if (i % 9 == 0) image->SetAngle(float(in(0, 628)) / 100.0f);
    image->UpdateMatrix();
    all.push_back(image.get());
    if (i % 100 == 0) {
      auto g = std::make_unique<Morlaven::cMvGroup>();
      group = g.get();
      scene.root.AddChild(std::move(g));
    }
    if (i % 10 == 0)
      group->AddChild(std::move(image));
    else
      scene.root.AddChild(std::move(image));
  }
  for (auto& child : scene.root.children)
    if (auto* g = dynamic_cast<Morlaven::cMvGroup*>(child.get())) g->UpdateBounds();
  for (int i = 0; i < 20; ++i) made->dragged.push_back(all[std::size_t(i) * 97 + 13]);
  for (int i = 0; i < 64; ++i) made->offsets.push_back({in(-300, 300), in(-300, 300)});
  return *made;
}

constexpr cSnapSwitches kAllOn{true, true, true};

void SnapMove(benchmark::State& state) {
  cSnapScene& s = Scene();
  std::size_t i = 0;
  for (auto _ : state) {
    const cPoint p = SnapSceneDragBounds(s.scene, kAllOn, s.dragged, nullptr, s.offsets[i++ % s.offsets.size()], 1);
    benchmark::DoNotOptimize(p);
  }
}
BENCHMARK(SnapMove)->Unit(benchmark::kMillisecond);

void SnapMoveSixWalks(benchmark::State& state) {
  cSnapScene& s = Scene();
  std::size_t i = 0;
  for (auto _ : state) {
    const cPoint p =
        SnapReference::DragBounds(s.scene, kAllOn, s.dragged, nullptr, s.offsets[i++ % s.offsets.size()], 1);
    benchmark::DoNotOptimize(p);
  }
}
BENCHMARK(SnapMoveSixWalks)->Unit(benchmark::kMillisecond);

void SnapMoveWithLines(benchmark::State& state) {
  cSnapScene& s = Scene();
  std::vector<cSnapLine> lines;
  std::size_t i = 0;
  for (auto _ : state) {
    const cPoint p = SnapSceneDragBounds(s.scene, kAllOn, s.dragged, nullptr, s.offsets[i++ % s.offsets.size()], 1);
    CollectSceneSnapLinesForObjects(s.scene, kAllOn, s.dragged, lines);
    benchmark::DoNotOptimize(p);
    benchmark::DoNotOptimize(lines.data());
  }
}
BENCHMARK(SnapMoveWithLines)->Unit(benchmark::kMillisecond);

}  // namespace
