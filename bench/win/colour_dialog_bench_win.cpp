// The colour dialog beside the system colour chooser, in the panels test executable's
// bench mode (win64 under Wine; a disabled test, so the test runs never time anything):
//
//   wine build/win64/tests/test_panels.exe --gtest_also_run_disabled_tests
//        --gtest_filter='ColourDialogBench.*'
//
// Ours: from creating the modeless dialog to the end of its first paint. The system's:
// ChooseColorW timed from the call to the end of its first paint, and from its hook's
// WM_INITDIALOG (its template's windows already made) to the end of that paint. Then,
// on the swatch tab, filling the swatch list with the 288 web-safe colours (one
// relayout each time).
#include <windows.h>

#include <commdlg.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/win/message_profile_win.h"
#include "bench/win/window_shot_win.h"
#include "panels/colour/colour_dialog.h"
#include "raster/gdi_win.h"
#include "resources/resource_ids.h"

namespace {

double Now() {
  LARGE_INTEGER counter, frequency;
  QueryPerformanceCounter(&counter);
  QueryPerformanceFrequency(&frequency);
  return double(counter.QuadPart) * 1000.0 / double(frequency.QuadPart);
}

double g_call = 0, g_start = 0, g_system = -1, g_systemWhole = -1;
bool g_profile = false;

UINT_PTR CALLBACK Hook(HWND dialog, UINT message, WPARAM, LPARAM) {
  if (message == WM_INITDIALOG) {
    g_start = Now();
    ShowWindow(dialog, SW_SHOW);
    UpdateWindow(dialog);
    RedrawWindow(dialog, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    g_system = Now() - g_start;
    g_systemWhole = Now() - g_call;
    if (g_profile) MessageProfile::Stop("ChooseColorW, call to first paint");
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  }
  return 0;
}

// Ours with its own set-up timed apart from Wine's making of the template's windows.
double g_initStart = 0, g_initEnd = 0;
class cTimedColorDialog : public cColorDialog {
 public:
  bool OnInitDialog() override {
    g_initStart = Now();
    const bool answer = cColorDialog::OnInitDialog();
    g_initEnd = Now();
    return answer;
  }
};

void RunSystem() {
  COLORREF custom[16] = {};
  CHOOSECOLORW choose{};
  choose.lStructSize = sizeof(choose);
  choose.rgbResult = RGB(255, 128, 0);
  choose.lpCustColors = custom;
  choose.Flags = CC_ENABLEHOOK | CC_FULLOPEN | CC_RGBINIT;
  choose.lpfnHook = Hook;
  g_system = g_systemWhole = -1;
  g_call = Now();
  ChooseColorW(&choose);
}

TEST(ColourDialogBench, DISABLED_FirstPaintBesideChooseColor) {
  double ours = 1e9, system = 1e9, systemWhole = 1e9, fill = 1e9;
  for (int round = 0; round < 5; ++round) {
    cTimedColorDialog dialog;
    const double t0 = Now();
    ASSERT_TRUE(dialog.CreateModeless(IDD_COLOR, nullptr));
    const double made = Now() - t0;
    ShowWindow(dialog.GetHandle(), SW_SHOW);
    RedrawWindow(dialog.GetHandle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    ours = std::min(ours, Now() - t0);
    std::printf("  ours: made %.2f ms (template's windows %.2f, OnInitDialog %.2f), shown and painted %.2f ms", made,
                g_initStart - t0, g_initEnd - g_initStart, Now() - t0 - made);
    // The swatch tab makes its list when first shown.
    dialog.Tabs().SetCurSel(1);
    const std::vector<Painter::Color> colours = ColourModel::PaletteColors(3);
    const double t1 = Now();
    dialog.Swatches().Fill(colours);
    fill = std::min(fill, Now() - t1);
    dialog.Destroy();

    RunSystem();
    std::printf("; ChooseColorW: to WM_INITDIALOG %.2f ms, from there painted %.2f ms\n", g_systemWhole - g_system,
                g_system);
    if (g_system >= 0) system = std::min(system, g_system), systemWhole = std::min(systemWhole, g_systemWhole);
  }
  std::printf("colour dialog to first paint (best of 5): ours %.2f ms, ChooseColorW from the call %.2f ms, "
              "from its WM_INITDIALOG %.2f ms\n", ours, systemWhole, system);
  std::printf("288 swatches filled with one relayout: %.3f ms\n", fill);

  // What a first paint pays for its pictures: one memory DC with a DIB section per
  // control size (24 sizes, as the dialog's controls).
  {
    const double t = Now();
    for (int i = 0; i < 24; ++i) {
      GDI::cPictureDC dc;
      dc.Create(SIZE{60 + i, 18 + i % 5});
    }
    std::printf("24 picture DCs of new sizes made and freed: %.2f ms\n", Now() - t);
  }

  // One more round of each with every sent message timed (the hooks add their own cost).
  {
    cColorDialog dialog;
    MessageProfile::Start();
    ASSERT_TRUE(dialog.CreateModeless(IDD_COLOR, nullptr));
    MessageProfile::Stop("ours, made");
    MessageProfile::Start();
    ShowWindow(dialog.GetHandle(), SW_SHOW);
    RedrawWindow(dialog.GetHandle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    MessageProfile::Stop("ours, shown and painted");
    // With MV_BENCH_SHOTS=<folder>, pictures of the first paint and of the swatch tab.
    if (const char* folder = std::getenv("MV_BENCH_SHOTS")) {
      WindowShot::Save(dialog.GetHandle(), std::string(folder) + "/colour_first.ppm");
      dialog.Tabs().SetCurSel(1);
      UpdateWindow(dialog.GetHandle());
      WindowShot::Save(dialog.GetHandle(), std::string(folder) + "/colour_swatches.ppm");
      dialog.Tabs().SetCurSel(0);
      UpdateWindow(dialog.GetHandle());
      WindowShot::Save(dialog.GetHandle(), std::string(folder) + "/colour_back.ppm");
    }
    dialog.Destroy();
  }
  g_profile = true;
  MessageProfile::Start();
  RunSystem();
  g_profile = false;
}

}  // namespace
