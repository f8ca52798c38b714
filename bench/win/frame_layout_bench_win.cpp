// A frame's relayout beside the floor of moving its bars: a 1600 x 1000 frame with four
// rows (top, bottom, left, right) of six bars each. Timed, 1,000 times each, with the
// left row's thickness changing every step as under a splitter drag:
// - the arithmetic alone (LayoutDockRows over the rows' records),
// - cFrameWnd::RecalcLayout (records from the windows, arithmetic, moves, invalidation),
// - the reference: 24 child windows moved to places of the same kind by one
//   BeginDeferWindowPos / EndDeferWindowPos batch per step.
// Wall-clock milliseconds per 1,000 steps, the best of three rounds.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "foundation/application.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/window_toolkit_win.h"
#include "toolkit/frames/frame_wnd.h"

namespace {

constexpr int kSteps = 1000;
constexpr int kBarsPerRow = 6;

double Now() {
  LARGE_INTEGER count, frequency;
  QueryPerformanceCounter(&count);
  QueryPerformanceFrequency(&frequency);
  return double(count.QuadPart) * 1000.0 / double(frequency.QuadPart);
}

void Pump() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}

class cBenchBar : public Window::cControlBar {
 public:
  // Nothing to paint: the moves are what is measured.
  bool OnPaint() override {
    PAINTSTRUCT paint;
    BeginPaint(m_handle, &paint);
    EndPaint(m_handle, &paint);
    return true;
  }
};

double TimeArithmetic(Window::cFrameWnd& frame) {
  std::vector<Window::cDockRowModel> rows;
  for (const Window::cDockBar* row : frame.GetRows().rows) rows.push_back(row->Model());
  const double start = Now();
  for (int i = 0; i < kSteps; ++i) {
    rows[2].size.x = 200 + (i & 31);
    volatile std::int32_t sink = Window::LayoutDockRows(rows, cRect(0, 0, 1600, 1000), cPoint{6, 6}).left;
    (void)sink;
  }
  return Now() - start;
}

double TimeRelayout(Window::cFrameWnd& frame) {
  const double start = Now();
  for (int i = 0; i < kSteps; ++i) {
    frame.GetRows()[2]->size.x = 200 + (i & 31);
    frame.RecalcLayout();
  }
  const double time = Now() - start;
  Pump();
  return time;
}

double TimeDeferredMoves(const std::vector<HWND>& children) {
  const double start = Now();
  for (int i = 0; i < kSteps; ++i) {
    const int shift = i & 31;
    HDWP batch = BeginDeferWindowPos(int(children.size()));
    for (std::size_t c = 0; c < children.size() && batch; ++c) {
      const int row = int(c) / kBarsPerRow, k = int(c) % kBarsPerRow;
      const int x = row == 2 ? 0 : 1380;
      const RECT r = row < 2 ? RECT{k * 160 + shift, row * 900, k * 160 + 150 + shift, row * 900 + 60}
                             : RECT{x, 70 + k * 130 + shift, x + 200 + shift, 70 + k * 130 + 120 + shift};
      batch = DeferWindowPos(batch, children[c], nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                             SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (batch) EndDeferWindowPos(batch);
  }
  const double time = Now() - start;
  Pump();
  return time;
}

}  // namespace

int main() {
  static Application::cWinApp app;
  Skin::cSkin skin;
  Window::AddClassRegistration(u"ControlBar", &Window::cControlBar::RegisterClass);
  Window::InitWindowToolkit(app, &skin, nullptr, 133);

  Window::cFrameWnd frame;
  frame.Create(0, u"Frame", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, cRect(0, 0, 1600, 1000), nullptr, 0, nullptr);
  std::vector<std::unique_ptr<cBenchBar>> bars;
  const std::uint32_t sides[] = {Window::kDockTop, Window::kDockBottom, Window::kDockLeft, Window::kDockRight};
  for (std::uint32_t side : sides) {
    for (int i = 0; i < kBarsPerRow; ++i) {
      auto bar = std::make_unique<cBenchBar>();
      const bool horizontal = Window::IsHorizontalSide(side);
      bar->floatingRect = horizontal ? cRect(0, 0, 150 + 10 * i, 60) : cRect(0, 0, 200, 100 + 10 * i);
      bar->Create(0, u"Bar",
                  WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | Window::kBarCaption | Window::kBarSizableWidth |
                      Window::kBarSizableHeight,
                  cRect(0, 0, 10, 10), frame.GetHandle(), 100 + std::uint32_t(bars.size()), nullptr);
      if (i == 0)
        frame.DockBarInnermost(bar.get(), side, false);
      else
        frame.DockBarAt(bar.get(), frame.GetRows().size() - 1, bars.back().get(), false);
      bars.push_back(std::move(bar));
    }
  }
  frame.RecalcLayout();
  Pump();

  // The reference: plain child windows of a second window of the same size.
  HWND plain = CreateWindowExW(0, L"MvWindow", L"Plain", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 1600, 1000,
                               nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  std::vector<HWND> children;
  for (int c = 0; c < 4 * kBarsPerRow; ++c)
    children.push_back(CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 10, 10,
                                       plain, nullptr, GetModuleHandleW(nullptr), nullptr));
  Pump();

  double arithmetic = 1e30, relayout = 1e30, moves = 1e30;
  for (int round = 0; round < 3; ++round) {
    arithmetic = std::min(arithmetic, TimeArithmetic(frame));
    relayout = std::min(relayout, TimeRelayout(frame));
    moves = std::min(moves, TimeDeferredMoves(children));
  }
  std::printf("frame layout, %d steps, 24 bars, ms (best of 3)\n", kSteps);
  std::printf("arithmetic only        %10.3f  (%.4f ms per layout)\n", arithmetic, arithmetic / kSteps);
  std::printf("RecalcLayout           %10.3f  (%.4f ms per layout)\n", relayout, relayout / kSteps);
  std::printf("deferred moves (floor) %10.3f  (%.4f ms per batch)\n", moves, moves / kSteps);
  std::printf("ratio RecalcLayout / moves %.2f\n", relayout / moves);
  DestroyWindow(plain);
  bars.clear();
  frame.Destroy();
  return 0;
}
