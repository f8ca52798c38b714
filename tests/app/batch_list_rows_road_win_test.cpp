// The batch window's file list after a run, read from the screen: the list follows each
// converted row down to the last, and its top row then stands whole under the column
// header (it stood cut, a few pixels of it behind the header); a page up by the scroll
// bar's track keeps the rows whole too.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "app/screen_program_win.h"
#include "app/test_program_win.h"
#include "foundation/scratch_folder.h"
#include "foundation/utf.h"
#include "resources/resource_ids.h"

namespace {

using namespace ScreenProgram;

constexpr int kFiles = 40;

std::string NameOf(int i) {
  char name[16];
  std::snprintf(name, sizeof name, "p%02d.png", i);
  return name;
}

// The list's column header: its child at the top of its client area.
HWND HeaderOf(HWND list) {
  const RECT client = ClientScreenRectOf(list);
  for (HWND child = GetWindow(list, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if (IsWindowVisible(child) && ScreenRectOf(child).top == client.top) return child;
  return nullptr;
}

// Rows [top, top + height) of the columns [left, right) equal in the two shots.
bool SameBand(const cShot& a, int aTop, const cShot& b, int bTop, int left, int right, int height) {
  for (int y = 0; y < height; ++y)
    for (int x = left; x < right; ++x)
      if (a.At(x, aTop + y) != b.At(x, bTop + y)) return false;
  return true;
}

// The row height of a list at its top: the smallest period over which the bands of the
// second, third and fourth rows repeat (their icon and the start of their path are the
// same; the first row is the current one). 0 when none is found.
int RowHeightOf(const cShot& shot, int top, int left, int right) {
  for (int h = 8; h <= 60 && top + 4 * h <= shot.rect.bottom; ++h) {
    const RECT band{left, top + h, right, top + 2 * h};
    if (shot.CountNot(band, shot.At(left, top + h)) < 20) continue;  // blank: not a row yet
    if (SameBand(shot, top + h, shot, top + 2 * h, left, right, h) &&
        SameBand(shot, top + 2 * h, shot, top + 3 * h, left, right, h))
      return h;
  }
  return 0;
}

// How far below the header the first whole row begins, matched against a row of the
// list at rest: 0 when the top row is whole, -1 when no row matches.
int FirstWholeRowOffset(const cShot& shot, int headerBottom, const cShot& rest, int restRow, int left, int right,
                        int rowHeight) {
  // Two rows deep: at the top of the list its first row is the current one, drawn apart.
  for (int d = 0; d < 2 * rowHeight && headerBottom + d + rowHeight <= shot.rect.bottom; ++d)
    if (SameBand(shot, headerBottom + d, rest, restRow, left, right, rowHeight)) return d % rowHeight;
  return -1;
}

// The program in the batch window with the pictures of the folder's batch\ listed, once
// its script has written its first "where" (the script goes on with `after`): the main
// window in front, the Start button and the file list.
struct cBatchWindow {
  PROCESS_INFORMATION process{};
  std::optional<cProgramEnd> end;
  cWhere where;
  HWND main = nullptr, list = nullptr;
  const cButton* start = nullptr;
};

void OpenBatchWindow(const cScratchFolder& folder, const std::string& after, cBatchWindow& w) {
  const std::string drop(Utf16ToUtf8(TestProgram::Windows(folder.File("batch"))));
  ASSERT_TRUE(TestProgram::Start(folder,
                                 "idle\npost " + std::to_string(ID_WINDOW_BATCH_PROCESS) + "\nidle\nbatchdrop " + drop +
                                     "\nidle\npump\nwait 300\nwhere\n" + after,
                                 u"", w.process));
  w.end.emplace(w.process);
  w.where = WaitForWhere(w.process, folder);
  ASSERT_TRUE(w.where.complete);
  w.main = TopWindow(w.process.dwProcessId, L"MorlavenPro");
  ASSERT_TRUE(w.main);
  SetForegroundWindow(w.main);
  w.start = w.where.Button(ID_BATCH_START);
  ASSERT_TRUE(w.start) << "no Start button on the tool bar";
  w.list = VisibleChildWithId(w.main, IDC_FILE_LIST);
  ASSERT_TRUE(w.list) << "no file list";
}

}  // namespace

TEST(BatchListRowsRoad, AfterARunAndAPageUpTheTopRowStandsWholeUnderTheHeader) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  std::filesystem::create_directories(folder.Path() / "batch");
  for (int i = 0; i < kFiles; ++i)
    ASSERT_FALSE(TestProgram::SavePhoto(folder, ("batch/" + NameOf(i)).c_str(), 32, 24).empty()) << NameOf(i);
  cBatchWindow w;
  ASSERT_NO_FATAL_FAILURE(OpenBatchWindow(folder, "", w));
  HWND main = w.main, list = w.list;
  const cButton* start = w.start;
  HWND header = HeaderOf(list);
  ASSERT_TRUE(header) << "the file list shows no header";
  // The pointer away from the rows, so none is drawn hot.
  const RECT mainRect = ScreenRectOf(main);
  MoveTo(mainRect.left + 5, mainRect.bottom - 5);
  Sleep(500);

  const RECT client = ClientScreenRectOf(list);
  const int headerBottom = ScreenRectOf(header).bottom;
  // The icon and the start of the path: the same on every row.
  const int left = client.left + 1, right = client.left + 160;
  const cShot rest = Grab(client);
  const int row = RowHeightOf(rest, headerBottom, left, right);
  ASSERT_GT(row, 0) << "no rows of one height under the header";
  ASSERT_GT(kFiles * row, 2 * (client.bottom - headerBottom)) << "the rows fit: nothing to scroll";
  const int restRow = headerBottom + row;  // the second row, neither current nor hot

  Click((start->rect.left + start->rect.right) / 2, (start->rect.top + start->rect.bottom) / 2, 500);
  MoveTo(mainRect.left + 5, mainRect.bottom - 5);
  auto written = [&] {
    int n = 0;
    for (int i = 0; i < kFiles; ++i) n += std::filesystem::exists(folder.Path() / "batch" / "New" / NameOf(i));
    return n;
  };
  for (int i = 0; i < 240 && written() < kFiles; ++i) Sleep(250);
  ASSERT_EQ(written(), kFiles) << "the run did not write every picture";
  Sleep(1500);  // the last row's glide into view
  const cShot ran = Grab(client);
  // The path and name columns: the names tell the rows apart.
  const int wide = std::min<int>(client.right - GetSystemMetrics(SM_CXVSCROLL), client.left + 420);
  EXPECT_FALSE(SameBand(ran, headerBottom, rest, headerBottom, left, wide, row)) << "the list did not follow the run down";
  const int cut = FirstWholeRowOffset(ran, headerBottom, rest, restRow, left, right, row);
  EXPECT_EQ(cut, 0) << "after the run the top row is cut: the first whole row begins " << cut
                    << " pixels under the header (rows of " << row << ")";

  // A click on the vertical bar's track above its thumb: a page up.
  const int barX = client.right - GetSystemMetrics(SM_CXVSCROLL) / 2;
  Click(barX, headerBottom + (client.bottom - headerBottom) / 4, 300);
  MoveTo(mainRect.left + 5, mainRect.bottom - 5);
  Sleep(1500);
  const cShot paged = Grab(client);
  EXPECT_FALSE(SameBand(paged, headerBottom, ran, headerBottom, left, wide, row)) << "the click on the track did not scroll";
  const int pagedCut = FirstWholeRowOffset(paged, headerBottom, rest, restRow, left, right, row);
  EXPECT_EQ(pagedCut, 0) << "after a page up the top row is cut: the first whole row begins " << pagedCut
                         << " pixels under the header";
  PostMessageW(main, WM_CLOSE, 0, 0);
}

// A run's new names are read in the list: the "New Name" column starts at its 120 pixels
// and widens to a name longer than that, which used to show cut ("web_Zebra 55...").
TEST(BatchListRowsRoad, AfterARunALongNewNameReadsWhole) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  std::filesystem::create_directories(folder.Path() / "batch");
  const std::string name = "web_Zebra 55063 at the lake shore.png";
  ASSERT_FALSE(TestProgram::SavePhoto(folder, ("batch/" + name).c_str(), 32, 24).empty());
  // The second "where" comes once the test has run the batch.
  cBatchWindow w;
  ASSERT_NO_FATAL_FAILURE(OpenBatchWindow(folder, "wait 12000\nwhere\n", w));
  HWND main = w.main, list = w.list;
  const cButton* start = w.start;
  PROCESS_INFORMATION& process = w.process;
  Click((start->rect.left + start->rect.right) / 2, (start->rect.top + start->rect.bottom) / 2, 500);
  const RECT mainRect = ScreenRectOf(main);
  MoveTo(mainRect.left + 5, mainRect.bottom - 5);
  for (int i = 0; i < 120 && !std::filesystem::exists(folder.Path() / "batch" / "New" / name); ++i) Sleep(250);
  ASSERT_TRUE(std::filesystem::exists(folder.Path() / "batch" / "New" / name)) << "the run wrote nothing";

  // The list's cells after the run, from the second "where".
  RECT cell{};
  bool found = false;
  for (int i = 0; i < 120 && !found; ++i) {
    const std::string log = Narrow(cScratchFolder::ReadBytes(TestProgram::LogOf(folder)));
    std::size_t second = log.find("where-end");
    second = second == std::string::npos ? second : log.find("where-end", second + 1);
    if (second != std::string::npos) {
      const std::string head = "listcell " + std::to_string(IDC_FILE_LIST) + " 0 4 ";
      const std::size_t at = log.rfind(head, second);
      found = at != std::string::npos &&
              std::sscanf(log.c_str() + at + head.size(), "%ld %ld %ld %ld", &cell.left, &cell.top, &cell.right,
                          &cell.bottom) == 4;
      if (!found) break;
    }
    Sleep(250);
  }
  ASSERT_TRUE(found) << "the list's new-name cell was not written";
  const RECT client = ClientScreenRectOf(list);
  const int shownRight = std::min<int>(cell.right, client.right - GetSystemMetrics(SM_CXVSCROLL));
  ASSERT_GT(shownRight - cell.left, 20) << "the new name's column is out of sight";
  const cShot shot = Grab(RECT{cell.left, cell.top, shownRight, cell.bottom});
  const std::uint32_t ground = shot.At(shownRight - 1, (cell.top + cell.bottom) / 2);
  int first = -1, last = -1;
  for (int x = cell.left; x < shownRight; ++x)
    for (int y = cell.top; y < cell.bottom; ++y)
      if (shot.At(x, y) != ground) {
        if (first < 0) first = x;
        last = x;
        break;
      }
  ASSERT_GE(first, 0) << "the new name's cell is empty";
  // Wider than the Part's 120 pixels: the column grew to the name.
  EXPECT_GT(last - first, 120) << "the new name shows " << last - first << " pixels wide";
  if (cell.right <= shownRight) {
    // Whole in sight: it ends short of the column's edge, where a cut one ends with "...".
    EXPECT_LT(last, cell.right - 5) << "the new name runs to its column's edge: cut";
  } else {
    // The list's right edge cuts it: the pointer resting on it shows it whole in a tip.
    const int x = (cell.left + shownRight) / 2, y = (cell.top + cell.bottom) / 2;
    MoveTo(x + 300, y + 200);
    Sleep(800);
    MoveTo(x, y);
    Sleep(100);
    MoveTo(x + 1, y);
    const std::wstring tip = WaitForToolTip(process.dwProcessId, 2500);
    EXPECT_EQ(tip, std::wstring(name.begin(), name.end())) << "the cut new name shows no tip with it whole";
  }
  PostMessageW(main, WM_CLOSE, 0, 0);
}
