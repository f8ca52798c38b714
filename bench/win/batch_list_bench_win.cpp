// The batch file list filled with 10,000 files beside the system list view, in the batch
// test executable's bench mode (win64 under Wine; disabled tests, so the test runs never
// time anything):
//
//   wine build/win64/tests/test_batch.exe --gtest_also_run_disabled_tests
//        --gtest_filter='BatchListBench.*'
//
// A scratch tree of 100 folders of 100 empty picture files (five extensions) is walked
// three ways, each into a fresh 800 x 360 list in the same process, and timed to its first
// paint: our AddPathRecursive (one walk, hashed paths, one icon lookup per extension, one
// relayout); 10,000 AddFile calls over the same paths (each call relayouts and keeps the
// last row in view); AddPaths of the 10,000 file paths (what a drop or the Add dialog of
// that many files does: one relayout); and a SysListView32 report of five
// columns filled from the same walk with the system's small icons, redraw off while filling.
#include <windows.h>

#include <commctrl.h>
#include <ole2.h>
#include <gtest/gtest.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "batch/batch_list_view_win.h"
#include "batch/batch_test_util.h"
#include "foundation/text_table.h"
#include "foundation/utf.h"
#include "resources/identifier_table.h"
#include "toolkit/controls/control_links.h"
#include "toolkit/core/skin/flat_skin.h"

using namespace Morlaven;

namespace {

constexpr int kFolders = 100;
constexpr int kFilesPerFolder = 100;
constexpr int kRuns = 3;

double Now() {
  LARGE_INTEGER counter, frequency;
  QueryPerformanceCounter(&counter);
  QueryPerformanceFrequency(&frequency);
  return double(counter.QuadPart) * 1000.0 / double(frequency.QuadPart);
}

void Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

// The tree's files in walk order, as the peer's enumeration finds them.
void Walk(const std::wstring& folder, std::vector<std::wstring>& files) {
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW((folder + L"\\*.*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    const std::wstring name = data.cFileName;
    if (name == L"." || name == L"..") continue;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
      Walk(folder + L"\\" + name, files);
    else
      files.push_back(folder + L"\\" + name);
  } while (FindNextFileW(find, &data));
  FindClose(find);
}

class BatchListBench : public ::testing::Test {
 protected:
  void SetUp() override {
    skin.SetColors(nullptr);
    Skin::SetCurrentSkin(&skin);
    Window::cWindow::RegisterClass();
    Window::cListBox::RegisterClass();
    language.LoadFallbackTable(kEnglishTexts, kEnglishTextCount);
    g_language = &language;
    Window::InstallControlLinks();
    OleInitialize(nullptr);
    ASSERT_TRUE(parent.Create(0, u"Batch list bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, cRect(10, 10, 830, 410),
                              nullptr, 0, nullptr));
    const wchar_t* extensions[] = {L"jpg", L"png", L"tif", L"bmp", L"gif"};
    for (int f = 0; f < kFolders; ++f) {
      const std::filesystem::path sub = folder.path / ("folder " + std::to_string(f));
      std::filesystem::create_directories(sub);
      for (int i = 0; i < kFilesPerFolder; ++i) {
        wchar_t name[64];
        std::swprintf(name, 64, L"IMG_%04d_%03d.%ls", f, i, extensions[i % 5]);
        BatchTest::PutFile(sub / name, {0});
      }
    }
    root = folder.path.wstring();
    Walk(root, files);
  }
  void TearDown() override {
    parent.Destroy();
    Pump();
    OleUninitialize();
    Window::SetListHeaderFactory(nullptr);
    g_language = nullptr;
    Skin::SetCurrentSkin(nullptr);
  }

  // Our list, filled by `fill` and painted once; milliseconds to the painted rows.
  template <class Fill>
  double Ours(Fill fill) {
    cBatchListView list;
    EXPECT_TRUE(list.Create(0, u"", WS_CHILD | WS_VISIBLE | Window::kListReport | Window::cListBox::kShowHeader,
                            cRect(0, 0, 800, 360), parent.GetHandle(), 7, nullptr));
    UpdateWindow(list.GetHandle());
    const double start = Now();
    fill(list);
    UpdateWindow(list.GetHandle());
    const double took = Now() - start;
    EXPECT_EQ(list.GetItemCount(), std::int64_t(files.size()));
    list.Destroy();
    Pump();
    return took;
  }

  // The system list view, filled from the same walk with the system's small icons.
  double Peer() {
    HWND view = CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHAREIMAGELISTS, 0, 0,
                                800, 360, parent.GetHandle(), nullptr, GetModuleHandleW(nullptr), nullptr);
    const int widths[5] = {300, 120, 45, 60, 120};
    for (int c = 0; c < 5; ++c) {
      LVCOLUMNW column = {};
      column.mask = LVCF_WIDTH | LVCF_TEXT;
      column.cx = widths[c];
      column.pszText = const_cast<wchar_t*>(L"Column");
      SendMessageW(view, LVM_INSERTCOLUMNW, c, reinterpret_cast<LPARAM>(&column));
    }
    UpdateWindow(view);
    const double start = Now();
    std::vector<std::wstring> walked;
    Walk(root, walked);
    std::unordered_map<std::wstring, int> icons;
    HIMAGELIST images = nullptr;
    SendMessageW(view, WM_SETREDRAW, FALSE, 0);
    int row = 0;
    for (const std::wstring& path : walked) {
      const std::size_t slash = path.find_last_of(L'\\'), dot = path.find_last_of(L'.');
      const std::wstring extension = dot == std::wstring::npos ? L"" : path.substr(dot + 1);
      auto found = icons.find(extension);
      if (found == icons.end()) {
        SHFILEINFOW info{};
        const std::wstring name = L"x." + extension;
        auto list = reinterpret_cast<HIMAGELIST>(SHGetFileInfoW(
            name.c_str(), FILE_ATTRIBUTE_NORMAL, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_USEFILEATTRIBUTES));
        if (list && !images) {
          images = list;
          SendMessageW(view, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images));
        }
        found = icons.emplace(extension, info.iIcon).first;
      }
      LVITEMW item = {};
      item.mask = LVIF_TEXT | LVIF_IMAGE;
      item.iItem = row;
      item.iImage = found->second;
      item.pszText = const_cast<wchar_t*>(path.c_str());
      const int at = int(SendMessageW(view, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
      const std::wstring title = path.substr(slash + 1, dot - slash - 1);
      const std::wstring texts[4] = {title, extension, L"", L""};
      for (int c = 0; c < 4; ++c) {
        LVITEMW sub = {};
        sub.iSubItem = c + 1;
        sub.pszText = const_cast<wchar_t*>(texts[c].c_str());
        SendMessageW(view, LVM_SETITEMTEXTW, at, reinterpret_cast<LPARAM>(&sub));
      }
      ++row;
    }
    SendMessageW(view, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(view, nullptr, TRUE);
    UpdateWindow(view);
    const double took = Now() - start;
    EXPECT_EQ(int(SendMessageW(view, LVM_GETITEMCOUNT, 0, 0)), int(files.size()));
    DestroyWindow(view);
    Pump();
    return took;
  }

  Skin::cFlatSkin skin;
  cLanguage language;
  Window::cWindow parent;
  BatchTest::cFolder folder;
  std::wstring root;
  std::vector<std::wstring> files;
};

TEST_F(BatchListBench, DISABLED_TenThousandFilesToFirstPaint) {
  ASSERT_EQ(files.size(), std::size_t(kFolders * kFilesPerFolder));
  std::printf("batch list, %zu files in %d folders, ms to first paint (run 1..%d)\n", files.size(), kFolders, kRuns);
  for (int run = 0; run < kRuns; ++run) {
    const double recursive = Ours([&](cBatchListView& list) { list.AddPathRecursive(AsChar16(root.c_str())); });
    const double single = Ours([&](cBatchListView& list) {
      for (const std::wstring& path : files) list.AddFile(AsChar16(path.c_str()));
    });
    std::vector<std::u16string> dropped;
    for (const std::wstring& path : files) dropped.emplace_back(AsChar16(path.c_str()));
    const double drop = Ours([&](cBatchListView& list) { list.AddPaths(dropped); });
    const double peer = Peer();
    std::printf("  run %d: AddPathRecursive %.1f  10,000 AddFile %.1f  AddPaths of the 10,000 files %.1f"
                "  SysListView32 %.1f\n",
                run + 1, recursive, single, drop, peer);
  }
}

}  // namespace
