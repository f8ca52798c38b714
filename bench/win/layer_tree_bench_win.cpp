// The layer panel's tree beside the system tree view with a 32 x 32 image list, in
// one process under the same display. Documents of 256 x 256 layers, 30 rows of
// 36 pixels visible on both sides (32 x 32 thumbnails). Timed, wall-clock:
// - refill: 1,000 layers; ours from the panel's OnDocumentChanged (a layer added)
//   to the end of the paint, the system's from deleting every item, through
//   inserting them again with their images, to the end of the paint;
// - drag move: a row dragged over the list, one move and its repaint (ours with the
//   drop marker, the system's with the drop highlight);
// - scroll: 10,000 layers, one line down and its paint, at the list's end.
// Milliseconds per operation, the mean over the repetitions, the best of three rounds.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "document/picture_object.h"
#include "editor/doc.h"
#include "foundation/application.h"
#include "foundation/text_table.h"
#include "panels/layers/hierarchy_panel_win.h"
#include "resources/identifier_table.h"
#include "toolkit/controls/tool_window.h"
#include "toolkit/core/skin/skin.h"

namespace {

constexpr int kRefillLayers = 1000;
constexpr int kScrollLayers = 10000;
constexpr int kVisibleRows = 30;
constexpr int kThumb = 32;
constexpr int kRowHeight = kThumb + 4;
constexpr int kSide = 256;
constexpr int kRefills = 20;
constexpr int kMoves = 60;
constexpr int kLines = 100;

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

std::wstring LayerName(int i) { return L"Layer " + std::to_wstring(i); }

// Each layer a different picture: a diagonal ramp tinted by its number.
void Paint(Painter::cPicture& picture, int i) {
  for (int y = 0; y < picture.height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(picture.Row(y));
    for (int x = 0; x < picture.width; ++x)
      row[x] = 0xFF000000u | std::uint32_t((x + i * 7) & 0xFF) << 16 | std::uint32_t((y + i * 13) & 0xFF) << 8 |
               std::uint32_t((x + y) & 0xFF);
  }
}

std::unique_ptr<cMvDoc> MakeDocument(int layers) {
  auto doc = std::make_unique<cMvDoc>();
  if (!doc->NewBlank({kSide, kSide})) return nullptr;
  for (int i = 1; i < layers; ++i) {
    auto image = std::make_unique<Morlaven::cMvImage>();
    image->CreatePicture({kSide, kSide}, reinterpret_cast<const char16_t*>(LayerName(i).c_str()));
    Paint(image->picture, i);
    doc->GetScene().root.AddChild(std::move(image));
  }
  return doc;
}

struct cTimes {
  double refill = 1e30, drag = 1e30, scroll = 1e30;
  void Keep(const cTimes& t) {
    refill = std::min(refill, t.refill);
    drag = std::min(drag, t.drag);
    scroll = std::min(scroll, t.scroll);
  }
};

// The panel sized so that its tree shows kVisibleRows rows.
void FitTree(cHierarchyPanel& panel) {
  RECT client{};
  GetClientRect(panel.GetTree().GetHandle(), &client);
  RECT outer{};
  GetWindowRect(panel.GetHandle(), &outer);
  const int height = (outer.bottom - outer.top) + kVisibleRows * kRowHeight - (client.bottom - client.top);
  MoveWindow(panel.GetHandle(), 0, 0, 360, height, TRUE);
  Pump();
}

void SendMove(HWND window, UINT message, WPARAM keys, POINT p) { SendMessageW(window, message, keys, MAKELPARAM(p.x, p.y)); }

cTimes RunOurs(Window::cWindow& parent, cMvDoc& refillDoc, cMvDoc& scrollDoc) {
  cTimes t;
  cHierarchyPanel panel;
  panel.CreatePanel(&parent, nullptr);
  MoveWindow(panel.GetHandle(), 0, 0, 360, 1200, TRUE);
  cMvTreeView& tree = panel.GetTree();
  tree.SetThumbnailSize(kThumb, kThumb);
  FitTree(panel);
  HWND window = tree.GetHandle();

  // Refill: a layer was added (hint 0x01), the panel refreshes, the tree repaints.
  tree.SetDocument(&refillDoc);
  panel.OnDocumentChanged(0x01, nullptr);
  UpdateWindow(window);
  double start = Now();
  for (int k = 0; k < kRefills; ++k) {
    panel.OnDocumentChanged(0x01, nullptr);
    UpdateWindow(window);
  }
  t.refill = (Now() - start) / kRefills;

  // Drag: press on the tenth row's name, move past the threshold, then sweep down
  // and up over the visible rows.
  const int x = 200;
  POINT p{x, 9 * kRowHeight + kRowHeight / 2};
  SendMove(window, WM_LBUTTONDOWN, MK_LBUTTON, p);
  p.y += 10;
  SendMove(window, WM_MOUSEMOVE, MK_LBUTTON, p);
  UpdateWindow(window);
  if (tree.GetDragState() != cLayerTreeModel::kDragDragging) std::printf("warning: our drag did not start\n");
  start = Now();
  for (int k = 0; k < kMoves; ++k) {
    p.y = (k * 11) % ((kVisibleRows - 1) * kRowHeight) + 4;
    SendMove(window, WM_MOUSEMOVE, MK_LBUTTON, p);
    UpdateWindow(window);
  }
  t.drag = (Now() - start) / kMoves;
  SendMessageW(window, WM_KEYDOWN, VK_ESCAPE, 0);
  SendMessageW(window, WM_RBUTTONDOWN, 0, MAKELPARAM(p.x, p.y));  // cancels a drag still running
  SendMessageW(window, WM_RBUTTONUP, 0, MAKELPARAM(p.x, p.y));
  ReleaseCapture();
  Pump();

  // Scroll: at the end of a 10,000-layer list, one line at a time.
  tree.SetDocument(&scrollDoc);
  panel.OnDocumentChanged(0x01, nullptr);
  SendMessageW(window, WM_VSCROLL, SB_BOTTOM, 0);
  for (int k = 0; k < kLines; ++k) SendMessageW(window, WM_VSCROLL, SB_LINEUP, 0);
  UpdateWindow(window);
  start = Now();
  for (int k = 0; k < kLines; ++k) {
    SendMessageW(window, WM_VSCROLL, SB_LINEDOWN, 0);
    UpdateWindow(window);
  }
  t.scroll = (Now() - start) / kLines;
  tree.SetDocument(nullptr);
  panel.Destroy();
  Pump();
  return t;
}

HIMAGELIST MakeImageList(int count) {
  HIMAGELIST list = ImageList_Create(kThumb, kThumb, ILC_COLOR32, count, 16);
  Painter::cPicture big, small;
  big.Create32(kSide, kSide);
  std::vector<std::uint32_t> bits(kThumb * kThumb);
  for (int i = 0; i < count; ++i) {
    Paint(big, i);
    // The thumbnail by point sampling: the list keeps it, as a cache would.
    for (int y = 0; y < kThumb; ++y)
      for (int x = 0; x < kThumb; ++x)
        bits[std::size_t(y * kThumb + x)] =
            reinterpret_cast<const std::uint32_t*>(big.Row(y * kSide / kThumb))[x * kSide / kThumb];
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = kThumb;
    info.bmiHeader.biHeight = -kThumb;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateDIBitmap(screen, &info.bmiHeader, CBM_INIT, bits.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    ImageList_Add(list, bitmap, nullptr);
    DeleteObject(bitmap);
  }
  return list;
}

void Fill(HWND tree, std::vector<std::wstring>& names, int count) {
  SendMessageW(tree, WM_SETREDRAW, FALSE, 0);
  for (int i = count - 1; i >= 0; --i) {  // the top layer first, as the panel lists them
    TVINSERTSTRUCTW insert = {};
    insert.hParent = TVI_ROOT;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
    insert.item.pszText = names[std::size_t(i)].data();
    insert.item.iImage = insert.item.iSelectedImage = i % kRefillLayers;
    insert.item.lParam = i;
    SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert));
  }
  SendMessageW(tree, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(tree, nullptr, FALSE);
}

cTimes RunSystem(HWND parent, HIMAGELIST images, std::vector<std::wstring>& names) {
  cTimes t;
  const int height = kVisibleRows * kRowHeight + 2 * GetSystemMetrics(SM_CYEDGE);
  HWND tree = CreateWindowExW(WS_EX_CLIENTEDGE, WC_TREEVIEWW, L"", WS_CHILD | WS_VISIBLE | TVS_SHOWSELALWAYS, 0, 0,
                              360, height, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
  SendMessageW(tree, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(images));
  SendMessageW(tree, TVM_SETITEMHEIGHT, kRowHeight, 0);
  Fill(tree, names, kRefillLayers);
  UpdateWindow(tree);

  double start = Now();
  for (int k = 0; k < kRefills; ++k) {
    SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    Fill(tree, names, kRefillLayers);
    UpdateWindow(tree);
  }
  t.refill = (Now() - start) / kRefills;

  // Drag: the drop highlight follows the pointer over the rows.
  start = Now();
  for (int k = 0; k < kMoves; ++k) {
    TVHITTESTINFO hit = {};
    hit.pt = POINT{200, (k * 11) % ((kVisibleRows - 1) * kRowHeight) + 4};
    SendMessageW(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    SendMessageW(tree, TVM_SELECTITEM, TVGN_DROPHILITE, reinterpret_cast<LPARAM>(hit.hItem));
    UpdateWindow(tree);
  }
  t.drag = (Now() - start) / kMoves;
  SendMessageW(tree, TVM_SELECTITEM, TVGN_DROPHILITE, 0);

  SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
  Fill(tree, names, kScrollLayers);
  SendMessageW(tree, WM_VSCROLL, SB_BOTTOM, 0);
  for (int k = 0; k < kLines; ++k) SendMessageW(tree, WM_VSCROLL, SB_LINEUP, 0);
  UpdateWindow(tree);
  start = Now();
  for (int k = 0; k < kLines; ++k) {
    SendMessageW(tree, WM_VSCROLL, SB_LINEDOWN, 0);
    UpdateWindow(tree);
  }
  t.scroll = (Now() - start) / kLines;
  DestroyWindow(tree);
  Pump();
  return t;
}

}  // namespace

int main() {
  INITCOMMONCONTROLSEX init = {sizeof(init), ICC_TREEVIEW_CLASSES};
  InitCommonControlsEx(&init);
  Application::cWinApp app;  // the tree's icon strips come from the program's resources
  Application::g_app = &app;
  cLanguage language;
  language.LoadFallbackTable(kEnglishTexts, kEnglishTextCount);
  g_language = &language;
  Window::cWindow::RegisterClass();
  Window::cToolWindow::RegisterClass();
  Skin::cSkin skin;
  skin.SetColors(nullptr);
  Skin::SetCurrentSkin(&skin);

  Window::cWindow parent;
  if (!parent.Create(0, u"", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, cRect(0, 0, 380, 1180), nullptr, 0, nullptr)) {
    std::printf("no window\n");
    return 1;
  }
  std::printf("making the documents...\n");
  std::unique_ptr<cMvDoc> refillDoc = MakeDocument(kRefillLayers);
  std::unique_ptr<cMvDoc> scrollDoc = MakeDocument(kScrollLayers);
  if (!refillDoc || !scrollDoc) {
    std::printf("no documents\n");
    return 1;
  }
  std::vector<std::wstring> names;
  for (int i = 0; i < kScrollLayers; ++i) names.push_back(LayerName(i));
  HIMAGELIST images = MakeImageList(kRefillLayers);

  cTimes ours, system;
  for (int round = 0; round < 3; ++round) {
    ours.Keep(RunOurs(parent, *refillDoc, *scrollDoc));
    system.Keep(RunSystem(parent.GetHandle(), images, names));
  }
  std::printf("layers of %d x %d, %d rows of %d px visible, mean per operation, best of 3 rounds, ms\n", kSide, kSide,
              kVisibleRows, kRowHeight);
  std::printf("%-36s %10s %12s %8s %8s\n", "operation", "MvTreeView", "system tree", "ratio", "aim");
  auto row = [](const char* name, double a, double b, double aim) {
    std::printf("%-36s %10.2f %12.2f %8.2f %8.2f\n", name, a, b, a / b, aim);
  };
  row("refill, 1,000 layers", ours.refill, system.refill, 16.0);
  row("drag move + repaint, 1,000 layers", ours.drag, system.drag, 8.0);
  row("line scroll + paint, 10,000 layers", ours.scroll, system.scroll, 1000.0 / 60.0);
  ImageList_Destroy(images);
  parent.Destroy();
  Skin::SetCurrentSkin(nullptr);
  g_language = nullptr;
  Application::g_app = nullptr;
  return 0;
}
