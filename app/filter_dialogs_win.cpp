/*
 * Registers the filter dialogs and supplies their settings hooks; in the test build it also times
 * how quickly the dialog on show handles changes. A run clears its global record, makes the
 * changes one by one, pumps messages between them to hold a pace of 60 per second, and adds up the
 * microseconds spent. The matching dump turns those totals into means, so it has to follow a run
 * and prints nothing when no change was counted.
 */
#include "app/filter_dialogs.h"

#include <windows.h>

#include "app/mainframe/main_frame.h"
#include "app/mv_app.h"
#include "filterui/dialogs/register_dialogs.h"
#include "filterui/filter_dialog.h"
#include "filterui/filter_list_panel_win.h"
#include "filterui/settings_file.h"
#include "foundation/data_folders.h"
#include "foundation/wide_string.h"
#include "resources/resource_ids.h"

void InstallFilterDialogs(cMainFrame& frame) {
  RegisterFilterDialogs();
  cFilterSettingsHooks& h = FilterSettingsHooks();
  // The frame is captured by reference, so it must outlive every call of this hook. The two hooks
  // after it look the application up at each call instead, and do without it when there is none.
  h.icons = [&frame] { return &frame.GetIcons(); };
  h.setUseLayerPreview = [](bool on) {
    if (cMvApp* app = GetMvApp()) app->GetSettings().filterUseLayerPreview = on;
  };
  h.documentsFolder = []() -> std::u16string {
    cMvApp* app = GetMvApp();
    if (!app) return {};
    const Container::cWideString folder =
        Application::GetDocumentsFolder(app->GetExecutableFolder().c_str(), app->IsPortable(),
                                        app->GetMakerName().c_str(), app->GetProductKeyName().c_str(), false);
    return std::u16string(folder.c_str());
  };
}

#ifdef MV_TEST_HOOK

namespace {

// The dump divides all three totals by count, although only the first loop raises it. That works
// because the three loops of a run make the same number of passes.
struct cDragTimes {
  int index = -1, row = 0, count = 0;
  double totalUs = 0, maxUs = 0;
  // The list panel's preview request alone, asked for as often at the same pace.
  double requestTotalUs = 0, requestMaxUs = 0;
  // The same text changes with the dialog unbound: the edit box and its buddies alone.
  double boxTotalUs = 0;
};
cDragTimes g_drag;

// Scales in floating point before dividing, so fractions survive: 25 ticks at 10,000,000 per
// second give 2.5.
double Microseconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to, const LARGE_INTEGER& frequency) {
  return double(to.QuadPart - from.QuadPart) * 1e6 / double(frequency.QuadPart);
}

// Handles what waits (the worker's posted commands among it) until the moment comes.
void PumpUntil(const LARGE_INTEGER& until) {
  LARGE_INTEGER now{};
  // The clock is read again after each message, so a long queue cannot hold the loop far past the
  // moment; one slow message still can. A moment already past handles no messages at all.
  for (QueryPerformanceCounter(&now); now.QuadPart < until.QuadPart; QueryPerformanceCounter(&now)) {
    MSG message;
    if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    } else {
      Sleep(1);
    }
  }
}

}  // namespace

void RunFilterDrag(int row, int from, int to, int count) {
  g_drag = cDragTimes{};
  cFilterListPanel* panel = GetFilterListPanel();
  cFilterDialog* dialog = panel ? panel->GetCurrentDialog() : nullptr;
  // Value boxes have consecutive ids, with row 0 at IDC_FILTER_VALUE_1. When the dialog or box is
  // missing, the cleared record stays empty.
  HWND box = dialog && dialog->GetHandle() ? GetDlgItem(dialog->GetHandle(), IDC_FILTER_VALUE_1 + row) : nullptr;
  if (!box || count <= 0) return;
  g_drag.index = panel->GetCurrentIndex();
  g_drag.row = row;
  LARGE_INTEGER frequency{}, next{};
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&next);
  const LONGLONG frame = frequency.QuadPart / 60;
  for (int i = 0; i < count; ++i) {
    // Spreads the values evenly with both ends included: 0 to 100 in 5 changes gives 0, 25, 50,
    // 75, 100. A single change goes straight to the end value, which avoids dividing by zero, and
    // the product is 64-bit so that a wide range times i does not overflow.
    const int value = count == 1 ? to : from + int((long long)(to - from) * i / (count - 1));
    wchar_t text[16];
    wsprintfW(text, L"%d", value);
    LARGE_INTEGER start{}, end{};
    QueryPerformanceCounter(&start);
    // The call returns after the box has processed the text, including the notifications it sends
    // to its parent, so the two clock readings enclose that work.
    SetWindowTextW(box, text);
    QueryPerformanceCounter(&end);
    const double us = Microseconds(start, end, frequency);
    g_drag.totalUs += us;
    if (us > g_drag.maxUs) g_drag.maxUs = us;
    ++g_drag.count;
    // The schedule advances by a fixed step and not from the current time, so one slow change does
    // not delay all later ones.
    next.QuadPart += frame;
    PumpUntil(next);
  }
  Morlaven::cFilter* bound = dialog->GetFilter();
  // The filter is taken off the dialog for the box-only pass, and the kept pointer puts it back
  // before the preview requests are timed.
  dialog->ForgetFilter(bound);
  for (int i = 0; i < count; ++i) {
    wchar_t text[16];
    // Cycles through seven values, so each text differs from the one before it: from 10 it runs 10
    // to 16, then 10 again.
    wsprintfW(text, L"%d", from + i % 7);
    LARGE_INTEGER start{}, end{};
    QueryPerformanceCounter(&start);
    SetWindowTextW(box, text);
    QueryPerformanceCounter(&end);
    g_drag.boxTotalUs += Microseconds(start, end, frequency);
  }
  dialog->SetFilter(bound);
  for (int i = 0; i < count; ++i) {
    LARGE_INTEGER start{}, end{};
    QueryPerformanceCounter(&start);
    panel->RefreshPreview();
    QueryPerformanceCounter(&end);
    const double us = Microseconds(start, end, frequency);
    g_drag.requestTotalUs += us;
    if (us > g_drag.requestMaxUs) g_drag.requestMaxUs = us;
    next.QuadPart += frame;
    PumpUntil(next);
  }
}

void DumpFilterDrag(Container::cWideString& log) {
  if (g_drag.count == 0) return;
  Container::cWideString line;
  // Adding 0.5 before the cast rounds to the nearest microsecond: 12.6 prints as 13. The test for
  // a zero count above also protects these divisions.
  line.Format(u"filterdrag index %d row %d changes %d mean-us %d max-us %d request-mean-us %d request-max-us %d box-only-mean-us %d\r\n",
              g_drag.index, g_drag.row, g_drag.count, int(g_drag.totalUs / g_drag.count + 0.5), int(g_drag.maxUs + 0.5),
              int(g_drag.requestTotalUs / g_drag.count + 0.5), int(g_drag.requestMaxUs + 0.5),
              int(g_drag.boxTotalUs / g_drag.count + 0.5));
  log.Append(line);
}

namespace {

struct cControlDragTimes {
  int id = 0, width = 0, height = 0, count = 0;
  double totalUs = 0, maxUs = 0;
};
cControlDragTimes g_controlDrag;

}  // namespace

void RunControlDrag(int id, int count) {
  g_controlDrag = cControlDragTimes{};
  cFilterListPanel* panel = GetFilterListPanel();
  cFilterDialog* dialog = panel ? panel->GetCurrentDialog() : nullptr;
  HWND control = dialog && dialog->GetHandle() ? GetDlgItem(dialog->GetHandle(), id) : nullptr;
  if (!control || count <= 0) return;
  RECT client{};
  GetClientRect(control, &client);
  g_controlDrag.id = id;
  g_controlDrag.width = client.right;
  g_controlDrag.height = client.bottom;
  // The drag runs from the centre to a point right of it and above: in a 200 by 100 control, from
  // (100, 50) to (150, 25).
  const int x0 = client.right / 2, y0 = client.bottom / 2, x1 = client.right * 3 / 4, y1 = client.bottom / 4;
  LARGE_INTEGER frequency{}, next{};
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&next);
  const LONGLONG frame = frequency.QuadPart / 60;
  SendMessageW(control, WM_MOUSEMOVE, 0, MAKELPARAM(x0, y0));
  // The press starts the drag and is left out of the timing, as is the release at the end.
  SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x0, y0));
  // Starting at 1 makes the first timed move leave the press point and the last land exactly on
  // the end: x from 100 to 150 in 4 moves gives 112, 125, 137, 150.
  for (int i = 1; i <= count; ++i) {
    const int x = x0 + (x1 - x0) * i / count, y = y0 + (y1 - y0) * i / count;
    LARGE_INTEGER start{}, end{};
    QueryPerformanceCounter(&start);
    SendMessageW(control, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y));
    QueryPerformanceCounter(&end);
    const double us = Microseconds(start, end, frequency);
    g_controlDrag.totalUs += us;
    if (us > g_controlDrag.maxUs) g_controlDrag.maxUs = us;
    ++g_controlDrag.count;
    next.QuadPart += frame;
    PumpUntil(next);
  }
  SendMessageW(control, WM_LBUTTONUP, 0, MAKELPARAM(x1, y1));
}

void DumpControlDrag(Container::cWideString& log) {
  if (g_controlDrag.count == 0) return;
  Container::cWideString line;
  line.Format(u"controldrag id %d size %dx%d moves %d mean-us %d max-us %d\r\n", g_controlDrag.id,
              g_controlDrag.width, g_controlDrag.height, g_controlDrag.count,
              int(g_controlDrag.totalUs / g_controlDrag.count + 0.5), int(g_controlDrag.maxUs + 0.5));
  log.Append(line);
}

#endif  // MV_TEST_HOOK
