// The frame layout's arithmetic alone: a 1600 x 1000 frame with four rows (top,
// bottom, left, right) of six bars each, some sizable and stretching, laid out from
// the outside in with every bar placed in its row (LayoutDockRows). One iteration is
// one whole layout; the windows that follow it are timed under Wine by
// bench/win/frame_layout_bench_win.cpp beside the system's batched moves.
#include <benchmark/benchmark.h>

#include <vector>

#include "toolkit/frames/dock_layout.h"

using namespace Window;

namespace {

std::vector<cDockRowModel> FourRowsOfSix() {
  const std::uint32_t sides[] = {kDockTop, kDockBottom, kDockLeft, kDockRight};
  std::vector<cDockRowModel> rows;
  for (std::uint32_t side : sides) {
    cDockRowModel row;
    row.side = side;
    const bool horizontal = IsHorizontalSide(side);
    row.size = horizontal ? cPoint{0, 60} : cPoint{220, 0};
    row.captionThickness = 27;
    for (int i = 0; i < 6; ++i) {
      cDockBarModel bar;
      bar.style = kBarCaption | kBarSizableWidth | kBarSizableHeight;
      if (i == 5) bar.style |= horizontal ? kBarStretchWidth : kBarStretchHeight;
      bar.parts = {0, 27};
      bar.minimum = {40, 20};
      bar.want = horizontal ? cPoint{150 + 10 * i, 87} : cPoint{220, 80 + 10 * i};
      bar.expanded = i != 3;
      row.bars.push_back(bar);
    }
    rows.push_back(row);
  }
  return rows;
}

void BM_FrameLayoutArithmetic(benchmark::State& state) {
  std::vector<cDockRowModel> rows = FourRowsOfSix();
  std::int32_t width = 1600;
  for (auto _ : state) {
    // A splitter drag changes one row's thickness per step.
    rows[2].size.x = 200 + (width & 31);
    const cRect inner = LayoutDockRows(rows, cRect(0, 0, width, 1000), cPoint{6, 6});
    benchmark::DoNotOptimize(inner);
    ++width;
    if (width > 1700) width = 1600;
  }
  state.counters["bars"] = 24;
}
BENCHMARK(BM_FrameLayoutArithmetic);

}  // namespace
