// Loading the preset libraries beside decoding their pictures alone (the floor): 20
// brush categories of 50 picture brushes with 64 x 64 or 512 x 512 PNG tips, and 300
// layer styles with 96 x 96 PNG previews in 10 categories. The files are made once in a
// temporary folder. "ours" is LoadAll of the library (reading the category files, the
// keys, the pictures; brushes fit their tips at first use, not here); "png_floor"
// decodes the same PNGs through the picture-file factory, "png_kept" keeps every
// decoded picture until the end, as the library does.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <map>
#include <memory>
#include <filesystem>
#include <string>
#include <vector>

#include "document/styles/bevel_item.h"
#include "document/styles/fill_items.h"
#include "document/styles/shadow_items.h"
#include "fileformats/pictures/picture_file.h"
#include "presets/preset_sets.h"
#include "presets/style_sets.h"

namespace {

constexpr int kBrushCategories = 20, kBrushesPerCategory = 50;
constexpr int kStyleCategories = 10, kStylesPerCategory = 30;

Painter::cPicture Noise(int side, std::uint32_t seed) {
  Painter::cPicture p;
  p.Create32(side, side);
  std::uint32_t s = seed * 2654435761u + 1;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      s = s * 214013u + 2531011u;
      p.SetPixel({x, y}, 0xFF000000u | ((x * 255 / side) << 16) | ((y * 255 / side) << 8) | (s >> 24 & 0x3F));
    }
  return p;
}

Container::cWideString Program(const std::filesystem::path& p) { return Container::cWideString(p.u16string().c_str()); }

struct cBenchData {
  std::filesystem::path root;
  cLibraryRoots roots;
  std::vector<Container::cWideString> pngs;
  ~cBenchData() {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
};

// A documents root holding brush categories with tips of the side, or the styles.
const cBenchData& Data(int tipSide) {
  static std::map<int, std::unique_ptr<cBenchData>> made;
  auto& data = made[tipSide];
  if (data) return *data;
  data = std::make_unique<cBenchData>();
  data->root = std::filesystem::temp_directory_path() / ("mv_preset_bench_" + std::to_string(tipSide) + "_" +
                                                          std::to_string(std::uint64_t(::getpid())));
  std::filesystem::create_directories(data->root);
  data->roots.documents = Program(data->root);
  data->roots.program = data->roots.documents;
  data->roots.appData = data->roots.documents;
  if (tipSide > 0) {
    cBrushSet set;
    set.roots = data->roots;
    for (int c = 0; c < kBrushCategories; ++c) {
      auto& list = set.categories[Container::cWideString((u"Category" + std::u16string(1, char16_t(u'A' + c))).c_str())];
      for (int b = 0; b < kBrushesPerCategory; ++b) {
        auto brush = std::make_unique<Morlaven::cImageBrush>();
        brush->BrushType = 1;
        brush->Diameter = 40;
        brush->BrushName.Format(u"Brush%d", b);
        brush->brushImages.push_back({1, Noise(tipSide, std::uint32_t(c * 100 + b))});
        list.push_back(std::move(brush));
      }
    }
    set.changed = true;
    set.SaveChanged();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data->root))
      if (entry.path().extension() == ".png") data->pngs.push_back(Program(entry.path()));
  } else {
    cStyleSet set;
    set.roots = data->roots;
    for (int c = 0; c < kStyleCategories; ++c) {
      auto& list = set.categories[Container::cWideString((u"Styles" + std::u16string(1, char16_t(u'A' + c))).c_str())];
      for (int s = 0; s < kStylesPerCategory; ++s) {
        auto style = std::make_unique<Style::cStyle>();
        style->name.Format(u"Style%d", s);
        style->previewPicture = Noise(96, std::uint32_t(c * 100 + s));
        style->items.push_back(std::make_unique<Style::cStyle::cDropShadow>());
        style->items.push_back(std::make_unique<Style::cStyle::cOuterGlow>());
        style->items.push_back(std::make_unique<Style::cStyle::cBevelAndEmboss>());
        style->items.push_back(std::make_unique<Style::cStyle::cGradationFillStyle>());
        list.push_back(std::move(style));
      }
    }
    set.changed = true;
    set.SaveChanged();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data->root))
      if (entry.path().extension() == ".png") data->pngs.push_back(Program(entry.path()));
  }
  return *data;
}

void DecodeAll(benchmark::State& state, int side) {
  const cBenchData& data = Data(side);
  PictureFile::cPictureFileFactory factory;
  for (auto _ : state) {
    for (const auto& png : data.pngs) {
      Painter::cPicture p;
      benchmark::DoNotOptimize(factory.LoadPicture(p, png.c_str()));
    }
  }
  state.counters["pictures"] = double(data.pngs.size());
}

// The decode with every picture kept until the end, as a library keeps its tips:
// each decode then writes fresh memory, where the floor reuses the last one's.
void DecodeAllKept(benchmark::State& state, int side) {
  const cBenchData& data = Data(side);
  PictureFile::cPictureFileFactory factory;
  for (auto _ : state) {
    std::vector<Painter::cPicture> kept(data.pngs.size());
    for (std::size_t i = 0; i < data.pngs.size(); ++i)
      benchmark::DoNotOptimize(factory.LoadPicture(kept[i], data.pngs[i].c_str()));
  }
  state.counters["pictures"] = double(data.pngs.size());
}

template <class Set>
void LoadLibrary(benchmark::State& state, int side) {
  const cBenchData& data = Data(side);
  for (auto _ : state) {
    Set set;
    set.roots = data.roots;
    set.LoadAll();
    benchmark::DoNotOptimize(set.categories.size());
  }
}

// What the load no longer does: every brush of the loaded library fitted at its
// first use (a user touches a few of them).
void FitAllAtFirstUse(benchmark::State& state, int side) {
  const cBenchData& data = Data(side);
  for (auto _ : state) {
    state.PauseTiming();
    auto set = std::make_unique<cBrushSet>();
    set->roots = data.roots;
    set->LoadAll();
    state.ResumeTiming();
    for (const auto& category : set->categories)
      for (const auto& brush : category.second) benchmark::DoNotOptimize(brush->Tip().width);
    state.PauseTiming();
    set.reset();
    state.ResumeTiming();
  }
}

void BM_Brush64Ours(benchmark::State& s) { LoadLibrary<cBrushSet>(s, 64); }
void BM_Brush64Floor(benchmark::State& s) { DecodeAll(s, 64); }
void BM_Brush512Ours(benchmark::State& s) { LoadLibrary<cBrushSet>(s, 512); }
void BM_Brush512Floor(benchmark::State& s) { DecodeAll(s, 512); }
void BM_Brush64FirstUse(benchmark::State& s) { FitAllAtFirstUse(s, 64); }
void BM_Brush64Kept(benchmark::State& s) { DecodeAllKept(s, 64); }
void BM_Brush512Kept(benchmark::State& s) { DecodeAllKept(s, 512); }
void BM_StylesOurs(benchmark::State& s) { LoadLibrary<cStyleSet>(s, 0); }
void BM_StylesFloor(benchmark::State& s) { DecodeAll(s, 0); }

}  // namespace

BENCHMARK(BM_Brush64Ours)->Name("Compare/brush_lib_64/ours/threads:1")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Brush64Floor)->Name("Compare/brush_lib_64/png_floor/threads:1")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Brush512Ours)->Name("Compare/brush_lib_512/ours/threads:1")->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Brush512Floor)->Name("Compare/brush_lib_512/png_floor/threads:1")->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Brush64FirstUse)->Name("brush_lib_64_first_use_of_all/threads:1")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Brush64Kept)->Name("Compare/brush_lib_64/png_kept/threads:1")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Brush512Kept)->Name("Compare/brush_lib_512/png_kept/threads:1")->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_StylesOurs)->Name("Compare/style_lib_300/ours/threads:1")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StylesFloor)->Name("Compare/style_lib_300/png_floor/threads:1")->Unit(benchmark::kMillisecond);
