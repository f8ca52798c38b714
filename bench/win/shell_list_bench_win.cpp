// The shell list by hand, in the browser test executable's bench mode (win64 under Wine;
// disabled tests, so the test runs never time or show anything):
//
//   wine build/win64/tests/test_browser.exe --gtest_also_run_disabled_tests
//        --gtest_filter='ShellListBench.*'
//
// Enumerate10000: a folder of 10,000 files listed to the first paint and sorted by size and
// by date, beside a SysListView32 filled from the same shell enumeration (names and
// attributes read once per item on both sides). Thumbnails1920: a 1920 x 1080 list in the
// thumbnail view on 150 generated 4000 x 3000 JPEGs, from BrowsePath to the last visible
// cell filled, with 8 workers. Show: a window with the list in the thumbnail view on a
// generated folder (or MV_SHOW_FOLDER) for MV_SHOW_SECONDS (default 20), for a screenshot;
// MV_SHOW_VIEW picks another view (1 large icons, 2 small icons, 3 report).
#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>
#include <shlobj.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "browser/shell_list_view.h"
#include "fileformats/pictures/picture_file.h"
#include "toolkit/core/skin/flat_skin.h"

namespace {

// Milliseconds as a double. Both values become double before the division, so fractions survive:
// 25,000 ticks at 10,000,000 per second give 2.5. Only differences between two calls mean anything
// here.
double Now() {
  LARGE_INTEGER counter, frequency;
  QueryPerformanceCounter(&counter);
  QueryPerformanceFrequency(&frequency);
  return double(counter.QuadPart) * 1000.0 / double(frequency.QuadPart);
}

// Empties the thread's message queue and returns without waiting, so callers that loop on it need
// their own wait between calls.
void Pump() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

// The folder stays in the temporary directory after a run, and an existing one is accepted, so
// later runs reuse the files already made there.
std::filesystem::path BenchFolder(const char* name) {
  std::filesystem::path p = std::filesystem::temp_directory_path() / name;
  std::filesystem::create_directories(p);
  return p;
}

// Colourful pictures: a diagonal gradation with a transparent corner on the PNGs.
void MakePictures(const std::filesystem::path& folder, int count, std::int32_t w, std::int32_t h) {
  // A width or height of zero or less picks a size per picture: picture 0 is 120 x 90, picture 10
  // is 190 x 220.
  PictureFile::cPictureFileFactory factory;
  PictureFile::cPictureSaveOptions options;
  options.quality = 90;
  for (const char* dir : {"Holiday", "Scans", "Work"}) std::filesystem::create_directories(folder / dir);
  for (int i = 0; i < count; ++i) {
    const std::string name = "photo" + std::to_string(100 + i) + (i % 3 == 0 ? ".png" : ".jpg");
    // Only absent files are generated, which keeps repeat runs quick. The name holds no size or
    // quality, so after changing either, empty the folder or the old pictures stay in use.
    if (std::filesystem::exists(folder / name)) continue;
    const std::int32_t pw = w > 0 ? w : 120 + (i * 37) % 300, ph = h > 0 ? h : 90 + (i * 53) % 200;
    Painter::cPicture p;
    if (!p.Create32(pw, ph)) continue;
    const int hue = (i * 47) % 360;
    for (std::int32_t y = 0; y < ph; ++y)
      for (std::int32_t x = 0; x < pw; ++x) {
        std::uint8_t* px = p.PixelAt(x, y);
        // Runs from 0 to at most 254: at the middle of a 4000 x 3000 picture both terms are 127,
        // and so is t. As t stays below 255, the sums below never go negative before their modulo.
        const int t = (x * 255 / pw + y * 255 / ph) / 2;
        px[0] = std::uint8_t((hue + t) % 256);
        px[1] = std::uint8_t((hue * 3 + 255 - t) % 256);
        px[2] = std::uint8_t((hue * 7 + t / 2) % 256);
        // The same i % 3 test as in the name, so only the PNGs get the transparent ninth and the
        // JPEGs stay opaque.
        px[3] = (i % 3 == 0 && x < pw / 3 && y < ph / 3) ? 0 : 255;
      }
    factory.SavePicture(p, (folder / name).u16string().c_str(), options);
  }
}

// Member order matters: members are destroyed in reverse, so the skin and the factory, whose
// addresses are handed out, outlive the frame and the list.
struct cHost {
  cHost(int width, int height, std::uint32_t view) {
    Window::cWindow::RegisterClass();
    Window::cListBox::RegisterClass();
    // The skin gets its colours and fonts and becomes current before any window exists, since the
    // frame is created visible and may paint at once.
    skin.SetColors(nullptr);
    skin.CreateFonts();
    Skin::SetCurrentSkin(&skin);
    frame.Create(0, u"Shell list", WS_OVERLAPPEDWINDOW | WS_VISIBLE, cRect(0, 0, width, height), nullptr, 0,
                 nullptr);
    RECT client = {};
    // The given width and height include the frame's borders and caption, so the list is sized
    // from the client area that is left.
    GetClientRect(frame.GetHandle(), &client);
    list.Create(WS_EX_CLIENTEDGE, u"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | view,
                cRect(0, 0, client.right, client.bottom), frame.GetHandle(), 7, nullptr);
    list.SetFactory(&factory);
    list.SetThumbnailGrid(cThumbnailGrid{8, skin.GetColor(Skin::CheckerColor1), skin.GetColor(Skin::CheckerColor2)});
  }
  // The child goes before its parent, then the messages still queued are handled while the skin is
  // current. The skin is unset last, because its object dies with this host.
  ~cHost() {
    list.Destroy();
    frame.Destroy();
    Pump();
    Skin::SetCurrentSkin(nullptr);
  }
  Skin::cFlatSkin skin;
  PictureFile::cPictureFileFactory factory;
  Window::cWindow frame;
  cShellListView list;
};

}  // namespace

TEST(ShellListBench, DISABLED_Enumerate10000) {
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  const char* countText = std::getenv("MV_BENCH_FILES");
  const int count = countText ? std::atoi(countText) : 10000;
  // The count is part of the folder name, so each count has its own folder and the item count
  // checked below can match it exactly.
  const std::filesystem::path folder = BenchFolder(("mv_shell_list_" + std::to_string(count)).c_str());
  for (int i = 0; i < count; ++i) {
    const std::filesystem::path file = folder / ("file" + std::to_string(i) + ".dat");
    // Spreads the sizes so that sorting has work to do: file 0 is empty, file 1 has 2919 bytes,
    // file 2 has 838.
    if (!std::filesystem::exists(file)) std::ofstream(file, std::ios::binary) << std::string((i * 7919) % 5000, 'x');
  }
  // Kept outside the block so the figures outlast the host, whose windows are gone before the
  // system view is timed.
  double listFirst = 0, listSize = 0, listDate = 0;
  {
    cHost host(1280, 800, cShellListView::kViewReport);
    const double t0 = Now();
    ASSERT_EQ(host.list.BrowsePath(folder.u16string().c_str(), false), S_OK);
    const double enumerated = Now() - t0;
    // Sends the pending paint straight to the window, so the time includes it without running a
    // message loop.
    UpdateWindow(host.list.GetHandle());
    listFirst = Now() - t0;
    std::printf("cShellListView enumeration %.1f ms of %.1f ms to the first paint\n", enumerated, listFirst);
    std::fflush(stdout);
    const double t1 = Now();
    host.list.Sort(cShellListView::kColumnSize, false);
    listSize = Now() - t1;
    const double t2 = Now();
    host.list.Sort(cShellListView::kColumnDate, false);
    listDate = Now() - t2;
    EXPECT_EQ(host.list.GetItemCount(), count);
  }

  // The system list view from the same enumeration.
  INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&controls);
  HWND view = CreateWindowExW(0, WC_LISTVIEWW, L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE | LVS_REPORT, 0, 0, 1280, 800,
                              nullptr, nullptr, nullptr, nullptr);
  // A report view shows no items until it has a column. It is added before the clock starts, as
  // window creation is on both sides.
  LVCOLUMNW column = {};
  column.mask = LVCF_WIDTH | LVCF_TEXT;
  column.cx = 300;
  column.pszText = const_cast<wchar_t*>(L"Name");
  SendMessageW(view, LVM_INSERTCOLUMNW, 0, LPARAM(&column));
  struct cRow {
    std::uint64_t size, time;
    bool folder;
  };
  std::vector<cRow> rows;
  rows.reserve(std::size_t(count));
  const double v0 = Now();
  IShellFolder* desktop = nullptr;
  SHGetDesktopFolder(&desktop);
  cPidl pidl(ShellPidlFromPath(folder.u16string().c_str()));
  IShellFolder* shellFolder = nullptr;
  desktop->BindToObject(pidl.Get(), nullptr, IID_IShellFolder, reinterpret_cast<void**>(&shellFolder));
  IEnumIDList* children = nullptr;
  shellFolder->EnumObjects(nullptr, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS, &children);
  LPITEMIDLIST child = nullptr;
  ULONG fetched = 0;
  int index = 0;
  // Next gives S_OK only while it delivers an item. Each child belongs to this loop and is freed
  // at its end.
  while (children->Next(1, &child, &fetched) == S_OK) {
    // The child's id list is relative to the folder, while the two shell calls below need one that
    // starts at the desktop.
    cPidl absolute(ShellPidlConcat(pidl.Get(), child));
    SHFILEINFOW info = {};
    SHGetFileInfoW(reinterpret_cast<LPCWSTR>(absolute.Get()), 0, &info, sizeof(info), SHGFI_PIDL | SHGFI_DISPLAYNAME);
    wchar_t path[MAX_PATH] = {};
    SHGetPathFromIDListW(absolute.Get(), path);
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    GetFileAttributesExW(path, GetFileExInfoStandard, &data);
    // The high halves are widened before the shift, which a 32-bit value could not take: high 1
    // and low 5 make 4294967301. A failed attribute read leaves zeros.
    rows.push_back({(std::uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow,
                    (std::uint64_t(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime,
                    (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
    LVITEMW item = {};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = index++;
    item.pszText = info.szDisplayName;
    // The row's index, not its position in the view: sorting moves items, but this value stays
    // with them and leads the comparison back to the row.
    item.lParam = LPARAM(rows.size() - 1);
    SendMessageW(view, LVM_INSERTITEMW, 0, LPARAM(&item));
    ShellPidlFree(child);
  }
  children->Release();
  UpdateWindow(view);
  const double viewFirst = Now() - v0;
  struct cSortContext {
    std::vector<cRow>* rows;
    bool bySize;
  };
  // Receives the items' lParam values. Folders come first under either key; then sizes 2919 and
  // 838 give 1, putting the smaller first. It compares instead of subtracting, since a 64-bit
  // difference may not fit an int. Without captures, it converts to the plain function pointer the
  // message needs.
  auto compare = [](LPARAM a, LPARAM b, LPARAM context) -> int {
    auto* c = reinterpret_cast<cSortContext*>(context);
    const cRow& x = (*c->rows)[std::size_t(a)];
    const cRow& y = (*c->rows)[std::size_t(b)];
    if (x.folder != y.folder) return x.folder ? -1 : 1;
    const std::uint64_t p = c->bySize ? x.size : x.time, q = c->bySize ? y.size : y.time;
    return p < q ? -1 : (p > q ? 1 : 0);
  };
  cSortContext bySize{&rows, true}, byDate{&rows, false};
  const double v1 = Now();
  SendMessageW(view, LVM_SORTITEMS, WPARAM(&bySize), LPARAM(+compare));
  const double viewSize = Now() - v1;
  const double v2 = Now();
  SendMessageW(view, LVM_SORTITEMS, WPARAM(&byDate), LPARAM(+compare));
  const double viewDate = Now() - v2;
  DestroyWindow(view);
  shellFolder->Release();
  desktop->Release();
  std::printf("%d files            first paint   sort by size   sort by date\n", count);
  std::printf("cShellListView          %9.1f ms   %9.1f ms   %9.1f ms\n", listFirst, listSize, listDate);
  std::printf("SysListView32           %9.1f ms   %9.1f ms   %9.1f ms\n", viewFirst, viewSize, viewDate);
  std::fflush(stdout);
  CoUninitialize();
}

TEST(ShellListBench, DISABLED_Thumbnails1920) {
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  const std::filesystem::path folder = BenchFolder("mv_shell_list_4000x3000");
  MakePictures(folder, 150, 4000, 3000);
  cHost host(1920, 1080, cShellListView::kViewThumbnails);
  host.list.SetThumbnailLoadSize(160, 160);
  host.list.GetLoader().SetWorkerCount(8);
  const double t0 = Now();
  ASSERT_EQ(host.list.BrowsePath(folder.u16string().c_str(), false), S_OK);
  UpdateWindow(host.list.GetHandle());
  // Stays 0 if the cells are not filled within 60 seconds, so a printed 0 ms means the wait was
  // given up.
  double filled = 0;
  for (;;) {
    Pump();
    bool all = true;
    // One visible file without its thumbnail is enough to go round again. Folders and items
    // outside the view are not waited for.
    for (std::int64_t i = 0; i < host.list.GetItemCount() && all; ++i) {
      const auto* item = host.list.GetShellItem(i);
      if (host.list.IsItemVisible(i) && !const_cast<cShellListView::cShellItem*>(item)->IsFolder() &&
          !(item->state & cShellListView::kShowsThumbnail))
        all = false;
    }
    if (all) {
      filled = Now() - t0;
      break;
    }
    if (Now() - t0 > 60000) break;
    // Sleeps until a message arrives or 2 ms pass, leaving the processor to the workers while
    // keeping the measured end close to the real one.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 2, QS_ALLINPUT);
  }
  std::printf("1920 x 1080 thumbnails, 8 workers: BrowsePath to the last visible cell filled %.0f ms\n", filled);
  std::fflush(stdout);
  CoUninitialize();
}

// The suite has its own name, so the filter to run it is ShellListShow.*.
TEST(ShellListShow, DISABLED_Show) {
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  std::filesystem::path folder;
  if (const char* given = std::getenv("MV_SHOW_FOLDER")) {
    folder = given;
  } else {
    folder = BenchFolder("mv_shell_list_show");
    MakePictures(folder, 40, 0, 0);
  }
  const char* seconds = std::getenv("MV_SHOW_SECONDS");
  // Taken after the pictures are made, so generating them does not shorten the showing; filling
  // the list does count.
  const double until = Now() + 1000.0 * (seconds ? std::atof(seconds) : 20.0);
  const char* viewText = std::getenv("MV_SHOW_VIEW");
  // The mask keeps the view within 0 to 3, so 5 becomes 1, and text that is not a number becomes
  // 0.
  const std::uint32_t view = viewText ? std::uint32_t(std::atoi(viewText)) & 3 : cShellListView::kViewThumbnails;
  cHost host(1200, 760, view);
  ASSERT_EQ(host.list.BrowsePath(folder.u16string().c_str(), false), S_OK);
  host.list.SetViewMode(view);
  // Closing the window ends the showing early. The 20 ms limit on the wait lets the deadline be
  // noticed even when no input comes.
  while (Now() < until && IsWindow(host.frame.GetHandle())) {
    Pump();
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
  }
  CoUninitialize();
}
