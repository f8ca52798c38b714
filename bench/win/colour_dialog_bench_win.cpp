// The colour dialog beside the system colour chooser, in the panels test executable's
// bench mode (win64 under Wine; a disabled test, so the test runs never time anything):
//
//   wine build/win64/tests/test_panels.exe --gtest_also_run_disabled_tests
//        --gtest_filter='ColourDialogBench.*'
//
// Ours: from creating the modeless dialog to the end of its first paint. The system's:
// ChooseColorW timed from its hook's WM_INITDIALOG to the end of its first paint. Then,
// on the swatch tab, filling the swatch list with the 288 web-safe colours (one
// relayout each time).
#include <windows.h>

#include <commdlg.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "panels/colour/colour_dialog.h"
#include "resources/resource_ids.h"

namespace {

double Now() {
  LARGE_INTEGER counter, frequency;
  QueryPerformanceCounter(&counter);
  QueryPerformanceFrequency(&frequency);
  return double(counter.QuadPart) * 1000.0 / double(frequency.QuadPart);
}

double g_start = 0, g_system = -1;

UINT_PTR CALLBACK Hook(HWND dialog, UINT message, WPARAM, LPARAM) {
  if (message == WM_INITDIALOG) {
    g_start = Now();
    ShowWindow(dialog, SW_SHOW);
    UpdateWindow(dialog);
    RedrawWindow(dialog, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    g_system = Now() - g_start;
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  }
  return 0;
}

TEST(ColourDialogBench, DISABLED_FirstPaintBesideChooseColor) {
  double ours = 1e9, system = 1e9, fill = 1e9;
  for (int round = 0; round < 5; ++round) {
    cColorDialog dialog;
    const double t0 = Now();
    ASSERT_TRUE(dialog.CreateModeless(IDD_COLOR, nullptr));
    const double made = Now() - t0;
    ShowWindow(dialog.GetHandle(), SW_SHOW);
    RedrawWindow(dialog.GetHandle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    ours = std::min(ours, Now() - t0);
    std::printf("  made %.2f ms, shown and painted %.2f ms\n", made, Now() - t0 - made);
    // The swatch tab makes its list when first shown.
    dialog.Tabs().SetCurSel(1);
    const std::vector<Painter::Color> colours = ColourModel::PaletteColors(3);
    const double t1 = Now();
    dialog.Swatches().Fill(colours);
    fill = std::min(fill, Now() - t1);
    dialog.Destroy();

    COLORREF custom[16] = {};
    CHOOSECOLORW choose{};
    choose.lStructSize = sizeof(choose);
    choose.rgbResult = RGB(255, 128, 0);
    choose.lpCustColors = custom;
    choose.Flags = CC_ENABLEHOOK | CC_FULLOPEN | CC_RGBINIT;
    choose.lpfnHook = Hook;
    g_system = -1;
    ChooseColorW(&choose);
    if (g_system >= 0) system = std::min(system, g_system);
  }
  std::printf("colour dialog to first paint: ours %.2f ms, ChooseColorW %.2f ms\n", ours, system);
  std::printf("288 swatches filled with one relayout: %.3f ms\n", fill);
}

}  // namespace
