// The option dialog beside the system's property sheet over the same nine page templates,
// in the dialog test executable's bench mode (win64 under Wine; a disabled test, so the
// test runs never time anything):
//
//   wine build/win64/tests/test_dialogs.exe --gtest_also_run_disabled_tests
//        --gtest_filter='OptionDialogBench.*'
//
// Per round, for each side: the open, from the call that runs the dialog modally to the
// first timer its loop hands out (timers come after every pending paint, so the dialog
// and its start page are on the screen), then a switch to every other page in list
// order, each timed to the repainted dialog, and the same switches a second time. The
// property sheet makes a page's window at its first showing; the option dialog lists its
// pages at once, makes the start page's window and the others after the first paint (or
// when shown first); "all pages first" is the same dialog with every page's window
// made before it shows, as it was. MV_BENCH_PROFILE=1 adds a round with every sent
// message timed; MV_BENCH_SHOTS=<folder> saves pictures of the opened dialog and of each
// page in that round; MV_BENCH_LANGUAGE=korean runs in the built-in Korean texts.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/win/message_profile_win.h"
#include "bench/win/window_shot_win.h"
#include "dialogs/more_option_pages.h"
#include "dialogs/option_dialog.h"
#include "dialogs/option_dialog_fixture_win.h"
#include "foundation/application.h"
#include "foundation/text_table.h"
#include "resources/identifier_table.h"
#include "resources/resource_ids.h"
#include "settings/program_settings.h"
#include "toolkit/controls/control_links.h"
#include "toolkit/controls/list_box.h"
#include "toolkit/controls/tool_window.h"
#include "toolkit/controls/tree_window.h"
#include "toolkit/core/skin/flat_skin.h"
#include "toolkit/core/skin/skin.h"

namespace {

constexpr int kRounds = 3;
constexpr std::int32_t kPages[] = {IDD_OPTION_PROGRAM, IDD_OPTION_SKIN,       IDD_OPTION_DOCUMENT,
                                   IDD_OPTION_FORMAT,  IDD_OPTION_VIEW,       IDD_OPTION_BACKGROUND,
                                   IDD_OPTION_QUICK_MASK, IDD_OPTION_SLIDESHOW, IDD_OPTION_SCREEN_CAPTURE};
constexpr int kPageCount = int(std::size(kPages));

double Now() {
  LARGE_INTEGER counter, frequency;
  QueryPerformanceCounter(&counter);
  QueryPerformanceFrequency(&frequency);
  return double(counter.QuadPart) * 1000.0 / double(frequency.QuadPart);
}

struct cRound {
  double open = 0;
  double firstSwitch[kPageCount] = {};   // index 0 unused: the start page
  double secondSwitch[kPageCount] = {};
};

// The first timer message of the thread after `g_start` marks the painted dialog.
double g_start = 0, g_painted = 0;
HHOOK g_hook = nullptr;
LRESULT CALLBACK WatchMessages(int code, WPARAM wParam, LPARAM lParam) {
  if (code >= 0 && g_painted == 0) {
    const MSG* message = reinterpret_cast<const MSG*>(lParam);
    if (message->message == WM_TIMER) g_painted = Now();
  }
  return CallNextHookEx(g_hook, code, wParam, lParam);
}

// --- ours ---

// The dialog as it was: every page's window made before the dialog shows.
class cAllPagesAtOnce : public cMvOptionDialog {
 public:
  bool OnInitDialog() override {
    const bool answer = cMvOptionDialog::OnInitDialog();
    for (Window::cOptionPanel* page : ListedPages()) MakePage(page);
    return answer;
  }
};

cMvOptionDialog* g_ours = nullptr;
cRound* g_round = nullptr;
// After the timed rounds: one more pass of switches with every sent message timed.
bool g_profile = false;

void CALLBACK InsideOurs(HWND, UINT, UINT_PTR timer, DWORD) {
  cMvOptionDialog* d = g_ours;
  if (!d || !d->GetHandle() || !IsWindowVisible(d->GetHandle())) return;
  KillTimer(nullptr, timer);
  g_round->open = g_painted - g_start;
  std::vector<Window::cOptionPanel*> pages = d->ListedPages();
  const char* folder = std::getenv("MV_BENCH_SHOTS");
  if (folder && g_profile) WindowShot::Save(d->GetHandle(), std::string(folder) + "/option_open.ppm");
  for (double* times : {g_round->firstSwitch, g_round->secondSwitch}) {
    for (int i = 1; i < kPageCount && i < int(pages.size()); ++i) {
      const double start = Now();
      d->SelectPage(pages[i]);
      UpdateWindow(d->GetHandle());
      times[i] = Now() - start;
    }
    d->SelectPage(pages[0]);
    UpdateWindow(d->GetHandle());
  }
  // With MV_BENCH_SHOTS=<folder>, a picture of the dialog on each page after a switch.
  if (folder && g_profile) {
    for (int i = 0; i < kPageCount && i < int(pages.size()); ++i) {
      d->SelectPage(pages[(i + 1) % kPageCount]);
      UpdateWindow(d->GetHandle());
      WindowShot::Save(d->GetHandle(), std::string(folder) + "/option_" + std::to_string(kPages[(i + 1) % kPageCount]) + ".ppm");
    }
  }
  for (int i = 1; g_profile && i < kPageCount && i < int(pages.size()); ++i) {
    char title[64];
    std::snprintf(title, sizeof title, "ours, switch to %d", kPages[i]);
    MessageProfile::Start();
    d->SelectPage(pages[i]);
    MessageProfile::Stop(title, 1.0);
    MessageProfile::Start();
    UpdateWindow(d->GetHandle());
    MessageProfile::Stop("  then its paint", 1.0);
  }
  PostMessageW(d->GetHandle(), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

// --- the system's property sheet ---

HWND g_sheet = nullptr;
INT_PTR CALLBACK PlainPage(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG ? TRUE : FALSE; }
int CALLBACK SheetMade(HWND sheet, UINT message, LPARAM) {
  if (message == PSCB_INITIALIZED) g_sheet = sheet;
  return 0;
}

void CALLBACK InsideTheSheet(HWND, UINT, UINT_PTR timer, DWORD) {
  if (!g_sheet || !IsWindowVisible(g_sheet)) return;
  KillTimer(nullptr, timer);
  g_round->open = g_painted - g_start;
  for (double* times : {g_round->firstSwitch, g_round->secondSwitch}) {
    for (int i = 1; i < kPageCount; ++i) {
      const double start = Now();
      SendMessageW(g_sheet, PSM_SETCURSEL, WPARAM(i), 0);
      UpdateWindow(g_sheet);
      times[i] = Now() - start;
    }
    SendMessageW(g_sheet, PSM_SETCURSEL, 0, 0);
    UpdateWindow(g_sheet);
  }
  for (int i = 1; g_profile && i < kPageCount; ++i) {
    char title[64];
    std::snprintf(title, sizeof title, "property sheet, switch to %d", kPages[i]);
    MessageProfile::Start();
    SendMessageW(g_sheet, PSM_SETCURSEL, WPARAM(i), 0);
    UpdateWindow(g_sheet);
    MessageProfile::Stop(title, 1.0);
  }
  SendMessageW(g_sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
}

// The switch as it was beside the switch as it is, in one dialog with every page made:
// as it was, the page shown (the system erasing and framing each control at once) and the
// other pages hidden with their redraw (each control framed and erased again in its
// paint), then the tree's selection, which finds the page already shown.
constexpr int kComparePasses = 4;
double g_compare[2][kComparePasses] = {};

void SwitchAsBefore(cMvOptionDialog& d, Window::cOptionPanel* page) {
  page->Show(true);
  for (Window::cOptionPanel* other : d.ListedPages())
    if (other != page && other->GetHandle()) other->Show(false);
  d.SelectPage(page);
}

void CALLBACK CompareInside(HWND, UINT, UINT_PTR timer, DWORD) {
  cMvOptionDialog* d = g_ours;
  if (!d || !d->GetHandle() || !IsWindowVisible(d->GetHandle())) return;
  KillTimer(nullptr, timer);
  std::vector<Window::cOptionPanel*> pages = d->ListedPages();
  for (Window::cOptionPanel* page : pages) d->MakePage(page);
  for (int pass = 0; pass < kComparePasses; ++pass) {
    for (int way = 0; way < 2; ++way) {
      double sum = 0;
      for (int i = 1; i <= int(pages.size()); ++i) {
        Window::cOptionPanel* page = pages[std::size_t(i) % pages.size()];
        const double start = Now();
        if (way == 0) SwitchAsBefore(*d, page);
        else d->SelectPage(page);
        UpdateWindow(d->GetHandle());
        sum += Now() - start;
      }
      g_compare[way][pass] = sum / double(pages.size());
    }
  }
  PostMessageW(d->GetHandle(), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

class OptionDialogBench : public OptionDialogFixture {
 protected:
  void SetUp() override {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    MakeWorld(cRect(0, 0, 900, 700), WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    if (HasFatalFailure()) return;
    // The program paints with the flat skin, not the fixture's base skin (whose group
    // boxes stroke a round frame the program never draws); MV_BENCH_BASE_SKIN=1 keeps that one.
    if (!std::getenv("MV_BENCH_BASE_SKIN")) {
      flat.SetColors(nullptr);
      flat.FontHeight = skin.FontHeight;
      Skin::SetCurrentSkin(&flat);
    }
    // MV_BENCH_LANGUAGE=korean: the dialog's texts from the built-in Korean table.
    if (const char* name = std::getenv("MV_BENCH_LANGUAGE"); name && std::string(name) == "korean") {
      korean.BuildNameTable(kIdentifierNames, kIdentifierNameCount);
      korean.LoadFallbackTable(kKoreanTexts, kKoreanTextCount);
      g_language = &korean;
    }
    RegisterMoreOptionPages();
    g_hook = SetWindowsHookExW(WH_GETMESSAGE, WatchMessages, nullptr, GetCurrentThreadId());
  }
  void TearDown() override {
    UnhookWindowsHookEx(g_hook);
    OptionDialogFixture::TearDown();
  }

  template <class Dialog>
  cRound RunOurs() {
    cRound round;
    Dialog dialog;
    g_ours = &dialog;
    g_round = &round;
    g_painted = 0;
    SetTimer(nullptr, 0, USER_TIMER_MINIMUM, InsideOurs);
    g_start = Now();
    dialog.DoModal(IDD_OPTION, &owner);
    g_ours = nullptr;
    return round;
  }

  void RunCompare() {
    cMvOptionDialog dialog;
    g_ours = &dialog;
    SetTimer(nullptr, 0, USER_TIMER_MINIMUM, CompareInside);
    dialog.DoModal(IDD_OPTION, &owner);
    g_ours = nullptr;
  }

  cRound RunSheet() {
    cRound round;
    g_round = &round;
    g_sheet = nullptr;
    std::vector<PROPSHEETPAGEW> pages(kPageCount);
    for (int i = 0; i < kPageCount; ++i) {
      pages[i] = PROPSHEETPAGEW{};
      pages[i].dwSize = sizeof(PROPSHEETPAGEW);
      pages[i].hInstance = GetModuleHandleW(nullptr);
      pages[i].pszTemplate = MAKEINTRESOURCEW(kPages[i]);
      pages[i].pfnDlgProc = PlainPage;
    }
    PROPSHEETHEADERW header{};
    header.dwSize = sizeof header;
    header.dwFlags = PSH_PROPSHEETPAGE | PSH_USECALLBACK;
    header.hwndParent = owner.GetHandle();
    header.hInstance = GetModuleHandleW(nullptr);
    header.pszCaption = L"Option";
    header.nPages = UINT(kPageCount);
    header.ppsp = pages.data();
    header.pfnCallback = SheetMade;
    g_painted = 0;
    SetTimer(nullptr, 0, USER_TIMER_MINIMUM, InsideTheSheet);
    g_start = Now();
    PropertySheetW(&header);
    return round;
  }

  Skin::cFlatSkin flat;
  cLanguage korean;
};

void Print(const char* side, const std::vector<cRound>& rounds) {
  for (std::size_t r = 0; r < rounds.size(); ++r) {
    const cRound& round = rounds[r];
    double firstMax = 0, firstSum = 0, secondMax = 0, secondSum = 0;
    for (int i = 1; i < kPageCount; ++i) {
      firstMax = std::max(firstMax, round.firstSwitch[i]);
      firstSum += round.firstSwitch[i];
      secondMax = std::max(secondMax, round.secondSwitch[i]);
      secondSum += round.secondSwitch[i];
    }
    std::printf("%-15s round %zu  open %7.1f ms  first switches mean %6.1f max %6.1f  again mean %6.1f max %6.1f\n",
                side, r + 1, round.open, firstSum / (kPageCount - 1), firstMax, secondSum / (kPageCount - 1),
                secondMax);
    std::printf("%-15s   per page (first / again):", "");
    for (int i = 1; i < kPageCount; ++i) std::printf(" %d: %.0f/%.0f", kPages[i], round.firstSwitch[i], round.secondSwitch[i]);
    std::printf("\n");
  }
}

}  // namespace

TEST_F(OptionDialogBench, DISABLED_OpenAndSwitchBesideThePropertySheet) {
  std::vector<cRound> ours, upFront, sheet;
  for (int r = 0; r < kRounds; ++r) {
    ours.push_back(RunOurs<cMvOptionDialog>());
    upFront.push_back(RunOurs<cAllPagesAtOnce>());
    sheet.push_back(RunSheet());
  }
  Print("option dialog", ours);
  Print("all pages first", upFront);
  Print("property sheet", sheet);
  if (std::getenv("MV_BENCH_PROFILE")) {
    g_profile = true;
    RunOurs<cMvOptionDialog>();
    RunSheet();
    g_profile = false;
  }
}

TEST_F(OptionDialogBench, DISABLED_SwitchBesideTheSwitchAsItWas) {
  for (int run = 0; run < 3; ++run) {
    RunCompare();
    std::printf("run %d, mean of a switch with its paint over all nine pages, ms: as it was", run + 1);
    for (int pass = 0; pass < kComparePasses; ++pass) std::printf(" %.1f", g_compare[0][pass]);
    std::printf("; now");
    for (int pass = 0; pass < kComparePasses; ++pass) std::printf(" %.1f", g_compare[1][pass]);
    std::printf("\n");
  }
}
