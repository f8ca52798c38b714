// Whole-scene backups in the history: an 8-layer 6000 x 4000 document (a
// background, five full-canvas layers, two 256 x 256 layers) with the history's
// option limits (64 entries, 256 MiB). After a run of ten small edits (a brush
// stroke's copy of a small layer each), Align, Group, Duplicate and Flatten
// each record one whole-scene backup as the commands do (cMvDoc::BackupScene)
// and then change the document's copy: Align moves the two small layers, Group
// puts them into a new group, Duplicate adds a copy of that group, Flatten
// replaces the scene by one background of the composite.
//
// Counters per command: the undo history's bytes after it, the number of undo
// entries, how many of the ten earlier small edits can still be undone, and the
// process's peak resident size so far (run the benchmark alone for that
// figure). References beside it: the bytes each command changes (the floor)
// and the whole-scene copy a backup makes.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "document/group.h"
#include "document/picture_object.h"
#include "editor/doc.h"

using namespace Morlaven;

namespace {

constexpr std::int32_t kWidth = 6000, kHeight = 4000, kSmall = 256;
constexpr int kSmallEdits = 10;

void Fill(Painter::cPicture& p, std::int32_t w, std::int32_t h, std::uint32_t seed) {
  p.Create32(w, h);
  std::uint32_t s = seed;
  for (std::int32_t y = 0; y < h; ++y) {
    std::uint8_t* d = p.Row(y);
    for (std::int32_t x = 0; x < w; ++x, d += 4) {
      s = s * 214013u + 2531011u;
      d[0] = std::uint8_t(x * 255 / w + (s >> 28));
      d[1] = std::uint8_t(y * 255 / h + ((s >> 24) & 15));
      d[2] = std::uint8_t((x + y) ^ (s >> 16));
      d[3] = 255;
    }
  }
}

std::unique_ptr<cMvImage> Layer(const char16_t* name, std::int32_t w, std::int32_t h, std::uint32_t seed) {
  auto image = std::make_unique<cMvImage>();
  Fill(image->picture, w, h, seed);
  image->name.Assign(name);
  return image;
}

void MakeDocument(cMvDoc& doc) {
  doc.NewBlank({kWidth, kHeight});
  cMvScene& scene = doc.GetScene();
  auto background = std::make_unique<cMvBackground>();
  Fill(background->picture, kWidth, kHeight, 1);
  scene.root.AddChild(std::move(background));
  for (int i = 0; i < 5; ++i) {
    auto layer = Layer(u"Full", kWidth, kHeight, 10u + std::uint32_t(i));
    layer->opacity = 64;
    scene.root.AddChild(std::move(layer));
  }
  for (int i = 0; i < 2; ++i) {
    auto layer = Layer(u"Small", kSmall, kSmall, 20u + std::uint32_t(i));
    layer->SetPosition(100 + 1000 * i, 200 + 500 * i);
    scene.root.AddChild(std::move(layer));
  }
  scene.root.UpdateBounds();
  doc.ApplyHistoryLimits(64);
}

double PeakRssMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// The resident size now (pages of /proc/self/statm).
double RssMiB() {
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  unsigned long total = 0, resident = 0;
  const int n = std::fscanf(f, "%lu %lu", &total, &resident);
  std::fclose(f);
  return n == 2 ? double(resident) * double(sysconf(_SC_PAGESIZE)) / (1 << 20) : 0;
}

// Undo entries from the run of small edits that are still in the history.
int SurvivingSmallEdits(cMvDoc& doc) {
  int n = 0;
  const cMvActionManager& history = doc.GetHistory();
  for (std::size_t i = 0; i < history.GetUndoCount(); ++i)
    if (history.GetUndoAction(i).GetName() == u"Brush") ++n;
  return n;
}

cMvObject* SmallLayer(cMvDoc& doc, int which) {
  auto& children = doc.GetScene().root.children;
  return children[children.size() - 2 + std::size_t(which)].get();
}

// The commands' changes after their backup, on the document's copy.
void Align(cMvDoc& doc) {
  doc.BackupScene(u"Align");
  for (int i = 0; i < 2; ++i) {
    cMvObject* layer = SmallLayer(doc, i);
    layer->SetPosition(100, layer->transform.position.y);
  }
}

void Group(cMvDoc& doc) {
  doc.BackupScene(u"Group");
  auto& children = doc.GetScene().root.children;
  auto group = std::make_unique<cMvGroup>();
  group->name.Assign(u"Group");
  const std::size_t n = children.size();
  std::unique_ptr<cMvObject> first = std::move(children[n - 2]), second = std::move(children[n - 1]);
  children.resize(n - 2);
  group->AddChild(std::move(first));
  group->AddChild(std::move(second));
  group->UpdateBounds();
  doc.GetScene().root.AddChild(std::move(group));
}

void Duplicate(cMvDoc& doc) {
  doc.BackupScene(u"Duplicate");
  auto& children = doc.GetScene().root.children;
  doc.GetScene().root.AddChild(children.back()->Clone());
}

void Flatten(cMvDoc& doc) {
  cMvScene& scene = doc.GetScene();
  scene.Render();
  auto flat = std::make_unique<cMvScene>();
  flat->SetSize({kWidth, kHeight});
  auto background = std::make_unique<cMvBackground>();
  background->picture.Assign(scene.composite);
  flat->root.AddChild(std::move(background));
  doc.BackupScene(u"Flatten", std::move(flat));
}

void HistoryWholeSceneBackups(benchmark::State& state) {
  using tCommand = void (*)(cMvDoc&);
  static const std::pair<const char*, tCommand> commands[] = {
      {"Align", Align}, {"Group", Group}, {"Duplicate", Duplicate}, {"Flatten", Flatten}};
  for (auto _ : state) {
    cMvDoc doc;
    MakeDocument(doc);
    for (int i = 0; i < kSmallEdits; ++i) doc.ReplaceWithCopy(SmallLayer(doc, 0), u"Brush");
    state.counters["edits_before"] = SurvivingSmallEdits(doc);
    double total = 0;
    double rss = RssMiB();
    for (const auto& [name, command] : commands) {
      const auto start = std::chrono::steady_clock::now();
      command(doc);
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      const std::string prefix = std::string(name) + "_";
      total += ms;
      state.counters[prefix + "ms"] = ms;
      state.counters[prefix + "history_MiB"] = double(doc.GetHistory().GetUndoSize()) / (1 << 20);
      state.counters[prefix + "entries"] = double(doc.GetHistory().GetUndoCount());
      state.counters[prefix + "edits_left"] = SurvivingSmallEdits(doc);
      state.counters[prefix + "peak_RSS_MiB"] = PeakRssMiB();
      const double now = RssMiB();
      state.counters[prefix + "added_RSS_MiB"] = now - rss;  // what the command made the process hold
      rss = now;
    }
    state.SetIterationTime(total / 1000.0);  // the four commands, not the set-up
  }
}
BENCHMARK(HistoryWholeSceneBackups)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

// 64 Align entries in a row, the canvas rendered after each as the program
// does, on the same document: entries kept, the history's bytes and the
// resident size. (Group and Duplicate in turn would nest copies of copies.)
void HistorySixtyFourBackups(benchmark::State& state) {
  for (auto _ : state) {
    cMvDoc doc;
    MakeDocument(doc);
    const double rss = RssMiB();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 64; ++i) {
      Align(doc);
      // As the program does after each command: the canvas renders again.
      doc.SetDirtyToCanvas();
      doc.UpdateAllViews(nullptr, 0, nullptr);
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(ms / 1000.0);
    state.counters["entries"] = double(doc.GetHistory().GetUndoCount());
    state.counters["history_MiB"] = double(doc.GetHistory().GetUndoSize()) / (1 << 20);
    state.counters["added_RSS_MiB"] = RssMiB() - rss;
    state.counters["RSS_MiB"] = RssMiB();
    state.counters["peak_RSS_MiB"] = PeakRssMiB();
  }
}
BENCHMARK(HistorySixtyFourBackups)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

// The references: the whole-scene copy a backup makes, and the bytes each
// command changes (the floor a sharing backup could reach).
void HistoryReferences(benchmark::State& state) {
  cMvDoc doc;
  MakeDocument(doc);
  const cMvScene& scene = doc.GetScene();
  for (auto _ : state) {
    auto copy = std::make_unique<cMvScene>(scene);
    benchmark::DoNotOptimize(copy.get());
  }
  const double smallLayer = double(cMvImage().GetMemorySize()) + double(kSmall) * kSmall * 4;
  const double fullLayer = double(kWidth) * kHeight * 4;
  state.counters["whole_copy_MiB"] = double(scene.root.GetMemorySize()) / (1 << 20);
  state.counters["floor_Align_MiB"] = 2 * 72.0 / (1 << 20);           // two placements
  state.counters["floor_Group_MiB"] = 152.0 / (1 << 20);              // the new group
  state.counters["floor_Duplicate_MiB"] = 2 * smallLayer / (1 << 20);  // the copied group's layers
  state.counters["floor_Flatten_MiB"] = fullLayer / (1 << 20);        // the new background
}
BENCHMARK(HistoryReferences)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

}  // namespace
