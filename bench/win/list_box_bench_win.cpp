// The list box beside the system list view, in the toolkit test executable's bench mode
// (win64 under Wine; a disabled test, so the test runs never time anything):
//
//   wine build/win64/tests/test_toolkit.exe --gtest_also_run_disabled_tests
//        --gtest_filter='ListBoxBench.*'
//
// Both sides get the same 100,000 rows of three texts in the same process: filled, sorted
// by the second column and painted one page at a time after each of 50 page-down scrolls.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <random>
#include <string>
#include <vector>

#include "toolkit/controls/list_box.h"

namespace {

// Times the same generated rows in a custom list box and in the system list view, one after the
// other under a shared parent window. One row set goes to a list box run and two list view runs,
// which differ only in how their sort callback reaches the text. Each run returns its milliseconds
// in one record, and the test prints them side by side without asserting anything. The callback
// that sorts by row reads a global pointer, which has to be set before the sort starts.
constexpr int kRows = 100000;
constexpr int kPages = 50;

double Now() {
  LARGE_INTEGER counter, frequency;
  QueryPerformanceCounter(&counter);
  QueryPerformanceFrequency(&frequency);
  return double(counter.QuadPart) * 1000.0 / double(frequency.QuadPart);
}

// Three columns of fixed widths for the list's report view.
class cBenchHeader : public Window::cListHeader {
 public:
  Window::cWindow* GetWindow() override { return &window; }
  bool CreateWindowIn(Window::cWindow* list, const cRect& rect) override {
    return window.CreateControl(0, u"", WS_CHILD | WS_VISIBLE, rect, list, 1, false);
  }
  std::int32_t GetColumnCount() const override { return 3; }
  // Column 2 spans 300 to 450, so the right edge of the last column has to agree with
  // GetTotalWidth.
  cRect GetColumnRect(std::int32_t c) const override { return cRect(c * 150, 0, c * 150 + 150, 20); }
  std::int32_t GetColumnAlignment(std::int32_t) const override { return 0; }
  std::int32_t GetSortArrow(std::int32_t c) const override { return arrows[c]; }
  void SetSortArrow(std::int32_t c, std::int32_t arrow) override { arrows[c] = arrow; }
  void SetSortColumn(std::int64_t) override {}
  std::int32_t GetClickedColumn() const override { return 0; }
  std::int32_t GetTotalWidth() const override { return 450; }
  void SetOffset(std::int32_t) override {}
  Window::cWindow window;
  std::int32_t arrows[3] = {};
};
Window::cListHeader* MakeBenchHeader() { return new cBenchHeader; }

// Stored by column: texts[c][i] is column c of row i, and the three vectors have the same length.
struct cRows {
  std::vector<std::wstring> texts[3];
};

cRows MakeRows() {
  cRows rows;
  // The fixed seed gives the same number sequence on each run, so timings of separate runs compare
  // like data.
  std::mt19937 random(49000);
  wchar_t buffer[64];
  for (int i = 0; i < kRows; ++i) {
    std::swprintf(buffer, 64, L"File %08u.jpg", unsigned(random()));
    rows.texts[0].push_back(buffer);
    // This is the sort key, and the list view callbacks compare it as text: "100 KB" comes before
    // "99 KB".
    std::swprintf(buffer, 64, L"%u KB", unsigned(random() % 100000));
    rows.texts[1].push_back(buffer);
    std::swprintf(buffer, 64, L"2026-%02u-%02u", unsigned(random() % 12 + 1), unsigned(random() % 28 + 1));
    rows.texts[2].push_back(buffer);
  }
  return rows;
}

// Milliseconds throughout; select is filled by RunListBox only and stays 0 for the list view.
struct cFigures {
  double fill = 0, sort = 0, paintAverage = 0, paintWorst = 0, select = 0;
};

cFigures RunListBox(const cRows& rows, HWND parent) {
  cFigures f;
  Window::cWindow::RegisterClass();
  Window::cListBox::RegisterClass();
  // Installed for this run only; it is reset to nullptr once the list is destroyed.
  Window::SetListHeaderFactory(MakeBenchHeader);
  Window::cListBox list;
  list.Create(0, u"", WS_CHILD | WS_VISIBLE | Window::kListReport | Window::cListBox::kShowHeader,
              cRect(0, 0, 600, 400), parent, 1, nullptr);
  double start = Now();
  for (int i = 0; i < kRows; ++i) {
    // wchar_t is 16 bits wide on Windows, so the cast reads the same text in place without a
    // conversion.
    Window::cListBox::cItem* item = list.AddItem(reinterpret_cast<const char16_t*>(rows.texts[0][std::size_t(i)].c_str()));
    item->SetColumnText(1, reinterpret_cast<const char16_t*>(rows.texts[1][std::size_t(i)].c_str()));
    item->SetColumnText(2, reinterpret_cast<const char16_t*>(rows.texts[2][std::size_t(i)].c_str()));
  }
  // Inside the timed span, so the fill figure includes the layout of the finished list.
  list.RecalcContentSize();
  f.fill = Now() - start;
  start = Now();
  list.SortByColumn(1, false);
  f.sort = Now() - start;
  // Paints what the fill and sort left pending, so that the first page is not charged for it.
  UpdateWindow(list.GetHandle());
  for (int page = 0; page < kPages; ++page) {
    const Window::cScrollAreaAxis axis = list.GetBarInfo(1);
    // Clamped to the start of the last page: with pos 970, page 20 and max 1000 the new position
    // is 980, not 990.
    list.SetBarPosition(1, std::min(axis.pos + axis.page, axis.max - axis.page), false);
    // Marks the whole client area, so the timed UpdateWindow repaints a full page and not just an
    // uncovered strip. The scroll itself stays outside the clock.
    InvalidateRect(list.GetHandle(), nullptr, FALSE);
    start = Now();
    UpdateWindow(list.GetHandle());
    const double took = Now() - start;
    // Adding a fiftieth of each paint leaves the mean after the last page.
    f.paintAverage += took / kPages;
    f.paintWorst = std::max(f.paintWorst, took);
  }
  start = Now();
  list.SelectAllAndNotify();
  list.SelectItem(5, false, false);
  f.select = Now() - start;
  list.Destroy();
  Window::SetListHeaderFactory(nullptr);
  return f;
}

// LVM_SORTITEMS hands its callback two item parameters and one extra value, so CompareByRow finds
// the rows here. RunListView sets it before sorting; the pointer does not own the rows.
const cRows* g_rows = nullptr;

// LVM_SORTITEMSEX passes current item indexes, so each comparison asks the control for both texts
// by message. That cost is part of the sort figure.
int CALLBACK CompareByIndex(LPARAM a, LPARAM b, LPARAM list) {
  wchar_t x[64], y[64];
  ListView_GetItemText(reinterpret_cast<HWND>(list), int(a), 1, x, 64);
  ListView_GetItemText(reinterpret_cast<HWND>(list), int(b), 1, y, 64);
  return _wcsicmp(x, y);
}

// Here a and b are the items' lParam values, which RunListView sets to the row number, so the
// texts are read straight from memory.
int CALLBACK CompareByRow(LPARAM a, LPARAM b, LPARAM) {
  return _wcsicmp(g_rows->texts[1][std::size_t(a)].c_str(), g_rows->texts[1][std::size_t(b)].c_str());
}

cFigures RunListView(const cRows& rows, HWND parent, bool byIndex) {
  cFigures f;
  HWND view = CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | LVS_REPORT, 0, 0, 600, 400, parent,
                              nullptr, GetModuleHandleW(nullptr), nullptr);
  for (int c = 0; c < 3; ++c) {
    LVCOLUMNW column = {};
    column.mask = LVCF_WIDTH | LVCF_TEXT;
    column.cx = 150;
    column.pszText = const_cast<wchar_t*>(L"Column");
    SendMessageW(view, LVM_INSERTCOLUMNW, c, reinterpret_cast<LPARAM>(&column));
  }
  double start = Now();
  // Redraw stays off during the inserts, so the control does not repaint for each of them; turning
  // it back on is still within the fill time.
  SendMessageW(view, WM_SETREDRAW, FALSE, 0);
  for (int i = 0; i < kRows; ++i) {
    LVITEMW item = {};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = i;
    item.lParam = i;
    item.pszText = const_cast<wchar_t*>(rows.texts[0][std::size_t(i)].c_str());
    // The control returns the index it gave the item, and the other two columns are set on that
    // index.
    const int at = int(SendMessageW(view, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    for (int c = 1; c < 3; ++c) {
      LVITEMW sub = {};
      sub.iSubItem = c;
      sub.pszText = const_cast<wchar_t*>(rows.texts[c][std::size_t(i)].c_str());
      SendMessageW(view, LVM_SETITEMTEXTW, at, reinterpret_cast<LPARAM>(&sub));
    }
  }
  SendMessageW(view, WM_SETREDRAW, TRUE, 0);
  f.fill = Now() - start;
  g_rows = &rows;
  start = Now();
  // The view's handle travels as the extra value, which CompareByIndex casts back to query the
  // texts.
  if (byIndex) SendMessageW(view, LVM_SORTITEMSEX, reinterpret_cast<WPARAM>(view), reinterpret_cast<LPARAM>(CompareByIndex));
  else SendMessageW(view, LVM_SORTITEMS, 0, reinterpret_cast<LPARAM>(CompareByRow));
  f.sort = Now() - start;
  UpdateWindow(view);
  const int perPage = int(SendMessageW(view, LVM_GETCOUNTPERPAGE, 0, 0));
  // LVM_GETITEMRECT reads the wanted part from the left field and then overwrites the structure
  // with the rectangle.
  RECT row = {LVIR_BOUNDS, 0, 0, 0};
  SendMessageW(view, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
  for (int page = 0; page < kPages; ++page) {
    // In report view the distance is in pixels, hence rows per page times row height: 20 rows of
    // 17 pixels would scroll by 340.
    SendMessageW(view, LVM_SCROLL, 0, perPage * (row.bottom - row.top));
    InvalidateRect(view, nullptr, FALSE);
    start = Now();
    UpdateWindow(view);
    const double took = Now() - start;
    f.paintAverage += took / kPages;
    f.paintWorst = std::max(f.paintWorst, took);
  }
  DestroyWindow(view);
  return f;
}

}  // namespace

TEST(ListBoxBench, DISABLED_HundredThousandReportRows) {
  const cRows rows = MakeRows();
  // Same size as both lists, which are its children; each run destroys its own list before the
  // next one starts.
  HWND parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 600, 400, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  const cFigures ours = RunListBox(rows, parent);
  const cFigures sortEx = RunListView(rows, parent, true);
  const cFigures sortParam = RunListView(rows, parent, false);
  DestroyWindow(parent);
  std::printf("%-34s %10s %10s %12s %12s\n", "100,000 rows, 3 columns (ms)", "fill", "sort", "page avg", "page worst");
  auto line = [](const char* name, const cFigures& f) {
    std::printf("%-34s %10.1f %10.1f %12.2f %12.2f\n", name, f.fill, f.sort, f.paintAverage, f.paintWorst);
  };
  line("cListBox", ours);
  line("list view, LVM_SORTITEMSEX", sortEx);
  line("list view, LVM_SORTITEMS", sortParam);
  std::printf("cListBox: select all, then one item: %.1f ms\n", ours.select);
  // Below 1 the list box is faster: 50 ms against 200 ms prints 0.2500. The floor of 0.001 ms
  // keeps the divisor above zero.
  std::printf("sort ratio ours / LVM_SORTITEMSEX: %.4f, ours / LVM_SORTITEMS: %.3f\n",
              ours.sort / std::max(sortEx.sort, 1e-3), ours.sort / std::max(sortParam.sort, 1e-3));
}
