// A full settings load plus save: the settings file a session leaves (every block, two
// named layouts with docks and a Tool block) read into the record and written back
// through the atomic file, in a temporary folder.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "settings/settings_file.h"

namespace {

std::u16string FolderPath() {
  const auto folder = std::filesystem::temp_directory_path() / "mv_settings_bench";
  std::filesystem::create_directories(folder);
  return (folder / "MorlavenProConfig.asl").u16string();
}

void SettingsLoadSave(benchmark::State& state) {
  const std::u16string path = FolderPath();
  {
    cSettingsStore seed;
    const std::u16string tools =
        u"MorlavenPro = { Tool = { id = 33275, FloodFillTolerance = 32, Color = { Color0 = -16777216, "
        u"Color1 = -1 }, Browse, Spray = { Color = 255, Diameter = 40, SoftnessPercent = 50, Antialiasing = true },"
        u" Shape = { ObjectMode = true, Rect = { Roundness = \"0.200000,0.200000\" }, Stroke = { Width = 2.000000 } },"
        u" Text = { Font = { Typeface = \"Arial\", FontHeight = 24.000000, FontWidth = 24.000000 } } },"
        u" Layouts = { Layout0 = { Name = \"Paint\", Docks = { Dock0 = { DockDir = 1, DockSize = \"250,600\","
        u" Bars = { BarState0 = { id = 5, Visibles = 1, Floating = false, Size = \"250,300\" } } } } },"
        u" Layout1 = { Name = \"Browse\" } } }";
    AS::cLanguage doc;
    doc.Parse(tools.data(), tools.size());
    seed.LoadFrom(doc);
    seed.Save(path.c_str(), u"MorlavenPro");
  }
  for (auto _ : state) {
    cSettingsStore store;
    store.Load(path.c_str());
    benchmark::DoNotOptimize(store.settings.gridSizeNew);
    if (!store.Save(path.c_str(), u"MorlavenPro")) state.SkipWithError("save failed");
  }
  std::filesystem::remove_all(std::filesystem::path(path).parent_path());
}
BENCHMARK(SettingsLoadSave)->Unit(benchmark::kMillisecond);

}  // namespace
