// The layer panel in the main window's hierarchy bar: the bar's maker, the hooks
// of the document updates, the thumbnail commands and the decoration dialog.
#include <windows.h>

#include <algorithm>
#include <memory>

#include "app/mainframe/main_frame.h"
#include "app/mv_app.h"
#include "panels/layers/hierarchy_panel_win.h"
#include "panels/layers/layer_decoration_dialog_win.h"
#include "resources/resource_ids.h"
#include "toolkit/core/control_modifier.h"

namespace {

// Not owned: the maker in RegisterLayerBar hands the bar itself to the frame and keeps this
// pointer. InstallLayerPanel sets it back to null when the frame does not hold this bar or the bar
// has no window.
cHierarchyBar* g_bar = nullptr;
// Made at the first ShowLayerDecorationDialog and kept from then on. Its window may be gone while
// the object stays, so the handle is tested separately from the pointer.
std::unique_ptr<cLayerBackgroundColorDialog> g_decoration;

// Null until both the bar and its panel have a window. The commands and hooks ask again at each
// call and keep no tree pointer, so they do nothing while the panel is missing.
cMvTreeView* Tree() { return g_bar && g_bar->GetPanel().GetHandle() ? &g_bar->GetPanel().GetTree() : nullptr; }

void RepaintTree() {
  if (cMvTreeView* tree = Tree(); tree && tree->GetHandle())
    RedrawWindow(tree->GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

constexpr std::uint32_t kSizeCommands[5] = {ID_THUMBNAILSIZE_TINY, ID_THUMBNAILSIZE_SMALL, ID_THUMBNAILSIZE_MEDIUM,
                                            ID_THUMBNAILSIZE_LARGE, ID_THUMBNAILSIZE_HUGE};

void RegisterLayerCommands(cMainFrame& frame) {
  cCommandTable& commands = frame.GetCommands();
  for (int i = 0; i < 5; ++i) {
    // The handlers outlive the loop, so each one holds its own copy of i. The frame is held by
    // reference and has to outlive the command table's use of them.
    commands.Register(
        kSizeCommands[i],
        [i, &frame](std::uint32_t, std::uint32_t, Window::cWindow*) {
          const std::int32_t size = GetLayerThumbnailPreset(i);
          frame.SetLayerThumbnailSize(cPoint{size, size});
          return true;
        },
        [i](Window::cControlModifier& m) {
          cMvTreeView* tree = Tree();
          m.Enable(tree != nullptr);
          // Only the height is compared with the preset, so a stored size that is not square still
          // checks the entry its height matches.
          m.CheckRadio(tree && tree->GetThumbnailSize().y == GetLayerThumbnailPreset(i));
          return true;
        });
  }
  // The loop value is the tree's thumbnail mode itself: 0 for layer bounds, 1 for the entire
  // document.
  for (std::int32_t mode : {0, 1}) {
    commands.Register(
        mode ? ID_THUMBNAILSIZE_ENTIRE_DOCUMENT : ID_THUMBNAILSIZE_LAYER_BOUNDS,
        [mode](std::uint32_t, std::uint32_t, Window::cWindow*) {
          if (cMvTreeView* tree = Tree()) tree->SetThumbnailMode(mode);
          return true;
        },
        [mode](Window::cControlModifier& m) {
          cMvTreeView* tree = Tree();
          m.Enable(tree != nullptr);
          m.CheckRadio(tree && tree->GetThumbnailMode() == mode);
          return true;
        });
  }
  commands.Register(
      ID_OBJECT_BACKGROUND_COLOR,
      [&frame](std::uint32_t, std::uint32_t, Window::cWindow*) {
        frame.ShowLayerDecorationDialog();
        return true;
      },
      [&frame](Window::cControlModifier& m) {
        m.Enable(frame.GetActiveDocument() != nullptr);
        return true;
      });
}

}  // namespace

cHierarchyPanel* GetLayerPanel() { return g_bar ? &g_bar->GetPanel() : nullptr; }

void cMainFrame::SetLayerThumbnailSize(cPoint size) {
  // The setting is stored even when there is no tree yet; InstallLayerPanel reads it back when the
  // panel is set up.
  if (cMvApp* app = GetMvApp()) app->GetSettings().thumbnailSize = size;
  // The tree sizes its rows from the thumbnails, lays itself out and repaints.
  if (cMvTreeView* tree = Tree()) {
    tree->SetThumbnailSize(size.x, size.y);
    // Taller rows ask more of the bar's row.
    if (g_bar && g_bar->GetHandle()) {
      g_bar->RecalcLayout();
      RecalcLayout();
    }
  }
}
cHierarchyBar* GetHierarchyBar() { return g_bar; }

void RegisterLayerBar(cMainFrame& frame) {
  // This only stores the maker; the bar exists once the frame runs it. Registration therefore has
  // to come before the frame makes its bars, and InstallLayerPanel after.
  cMainFrame::BarMakers()[ID_VIEW_HIERARCHY] = [&frame]() -> std::unique_ptr<Window::cControlBar> {
    auto bar = std::make_unique<cHierarchyBar>();
    bar->icons = &frame.GetIcons();
    g_bar = bar.get();
    return bar;
  };
}

void InstallLayerPanel(cMainFrame& frame) {
  // The host callbacks are filled in before the test for the bar, so they are set even when the
  // function returns early. The document hooks and the layer commands are not installed in that
  // case.
  cLayerTreeHost& host = cMvTreeView::Host();
  host.mainWindow = [] { return g_mainFrame ? g_mainFrame->GetHandle() : nullptr; };
  host.menuIcons = [&frame]() -> Window::cIconInfoSet* { return &frame.GetIcons(); };
  host.menuShortcuts = [&frame]() -> const cAcceleratorTable* { return &frame.GetShortcuts(); };
  host.tabletMode = [] { return MainFrame::IsTabletMode(); };
  host.outsideColor = [] {
    cMvApp* app = GetMvApp();
    return app ? app->GetSettings().outsideColor : 0xFF2E2E2Eu;
  };
  host.showDecorationDialog = [&frame] { frame.ShowLayerDecorationDialog(); };
  host.decorationDialogShows = [](Morlaven::cMvObject* object) {
    // The answer is whether the dialog is on screen, not whether it exists. A given object is
    // passed on only to a visible dialog; a hidden one is refreshed when ShowLayerDecorationDialog
    // shows it again.
    if (!g_decoration || !g_decoration->GetHandle() || !IsWindowVisible(g_decoration->GetHandle())) return false;
    if (object) g_decoration->UpdateFromObject(object);
    return true;
  };
  if (frame.GetBar(ID_VIEW_HIERARCHY) != g_bar || !g_bar || !g_bar->GetHandle()) {
    g_bar = nullptr;
    return;
  }
  // The information page the leaf dialogs made inside the bar.
  for (HWND child = GetWindow(g_bar->GetHandle(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    wchar_t name[16] = {};
    GetClassNameW(child, name, 16);
    // #32770 is the window class Windows gives to dialogs. A class name too long for the buffer is
    // cut short and still cannot match.
    if (lstrcmpW(name, L"#32770") == 0) g_bar->SetInfoPage(child);
  }
  cMvTreeView& tree = g_bar->GetPanel().GetTree();
  SetLayerTreeMetrics(tree.GetLineHeight());
  // The panel's own size is the bar's preferred one: the value row, a list of
  // rows and the buttons.
  const std::int32_t c = tree.GetLineHeight();
  // The width is a minimum and the height is fixed: with a line height of 20, a docked width of
  // 250 becomes 320, one of 400 stays, and the height is 480 either way.
  g_bar->dockedSize = g_bar->nominalSize = cPoint{std::max(g_bar->dockedSize.x, 16 * c), 24 * c};
  if (cMvApp* app = GetMvApp()) {
    const cPoint size = app->GetSettings().thumbnailSize;
    // A stored size with a zero or negative side is passed over, and the tree keeps the size it
    // has.
    if (size.x > 0 && size.y > 0) tree.SetThumbnailSize(size.x, size.y);
  }
  // The rows' heights are known now: the bar's minimum follows them before the row
  // shares out its height.
  g_bar->RecalcLayout();
  frame.RecalcLayout();
  cMainFrame::cDocumentPanels& hooks = cMainFrame::DocumentPanels();
  // The earlier hook is copied into the new one before the assignment replaces it, and it runs
  // first. Installing twice would therefore run this step twice for each document.
  hooks.bindPanels = [previous = hooks.bindPanels](cMvDoc* document) {
    if (previous) previous(document);
    if (cMvTreeView* t = Tree()) t->SetDocument(document);
  };
  hooks.hierarchy = [previous = hooks.hierarchy](cMvDoc* document, std::uint32_t hint, void* data) {
    if (previous) previous(document, hint, data);
    if (cHierarchyPanel* panel = GetLayerPanel(); panel && panel->GetHandle()) panel->OnDocumentChanged(hint, data);
  };
  // The editing frames ask for the layers; the workspaces bring their mode and tab.
  hooks.hierarchyMode = [](std::int32_t mode) {
    if (g_bar && g_bar->GetHandle() && g_bar->GetMode() != mode) g_bar->SetMode(mode);
  };
  hooks.workspaceSwitched = [previous = hooks.workspaceSwitched](std::uint32_t leaving, std::uint32_t entering) {
    if (previous) previous(leaving, entering);
    if (g_bar && g_bar->GetHandle()) g_bar->FollowWorkspace(leaving, entering);
  };
  RegisterLayerCommands(frame);
}

void cMainFrame::ShowLayerDecorationDialog() {
  if (!g_decoration) {
    g_decoration = std::make_unique<cLayerBackgroundColorDialog>();
    // The dialog object is not tied to the frame's lifetime, yet this callback holds the frame, so
    // it may be called only while the frame exists.
    g_decoration->activeDocument = [this] { return GetActiveDocument(); };
    g_decoration->repaintTree = RepaintTree;
  }
  // When creation fails the object and its callbacks are kept, so the next call simply tries to
  // create the window again.
  if (!g_decoration->GetHandle() && !g_decoration->CreateModeless(IDD_OBJECT_BACKGROUND_COLOR, m_handle)) return;
  // Shown without activation, so the keyboard focus stays where the user was working.
  if (!IsWindowVisible(g_decoration->GetHandle())) ShowWindow(g_decoration->GetHandle(), SW_SHOWNOACTIVATE);
  g_decoration->UpdateFromSelection();
}
