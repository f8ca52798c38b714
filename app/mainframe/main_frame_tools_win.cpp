/*
 * Joins the main frame to the tools through one object, g_tools, that holds the tool host and the
 * thumbnail panel. ConnectFrameTools creates it, then sets the host and fills the frame's hooks;
 * from there keys and document notices go to whichever tool is current, and the tools' requests
 * for cursors, menus and tool changes come back through the host. The thumbnail panel follows the
 * document by links added to the panel hooks. DisconnectFrameTools undoes the host and the tool
 * hooks before it destroys the object; the thumbnail's hooks stay and find no panel.
 */
#include <windows.h>

#include <memory>

#include "app/mainframe/main_frame.h"
#include "app/mainframe/main_frame_tools.h"
#include "app/mv_app.h"
#include "editor/doc.h"
#include "editor/doc_host.h"
#include "editor/tools/tool.h"
#include "editor/tools/tool_cursor_win.h"
#include "editor/view/scene_view.h"
#include "editor/view/thumbnail_panel.h"
#include "foundation/application.h"
#include "foundation/text_table.h"
#include "resources/resource_ids.h"
#include "settings/program_settings.h"
#include "toolkit/core/menu.h"
#include "toolkit/core/window_toolkit_win.h"

namespace {

// The object menu: the resource's object pop-up without the commands that need a
// layer panel, with the Edit menu's clipboard commands at its end.
HMENU BuildObjectMenu(Window::cMenu& loaded, HMENU editMenu) {
  // The pop-up returned is part of the menu held by loaded, so the caller has to keep loaded until
  // the menu has closed.
  if (!loaded.Load(IDR_MAINFRAME, nullptr, g_language, nullptr)) return nullptr;
  HMENU object = GetSubMenu(HMENU(loaded.handle), 10);
  if (!object) return nullptr;
  Window::cMenu menu(object);
  // Added before the clipboard commands, to divide them from the object commands above.
  AppendMenuW(object, MF_SEPARATOR, 0, nullptr);
  DeleteMenu(object, ID_OBJECT_IMAGE_NEW, MF_BYCOMMAND);
  DeleteMenu(object, ID_OBJECT_BACKGROUND_COLOR, MF_BYCOMMAND);
  for (std::int32_t command :
       {ID_BLENDING_NORMAL, ID_ZORDER_FRONT, ID_ALIGN_UP, ID_LAYER_MASK_ADD, ID_THUMBNAILSIZE_TINY}) {
    // Looked up afresh for each command, since every deletion moves the items below it up.
    const std::int32_t position = menu.FindSubMenuPositionOfCommand(command);
    if (position >= GetMenuItemCount(object)) continue;
    DeleteMenu(object, position, MF_BYPOSITION);
    // The separator that now stands in its place goes with it.
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE;
    // After item 4 is deleted the old item 5 stands at 4, so the same position is tested again.
    if (GetMenuItemInfoW(object, position, TRUE, &info) && (info.fType & MFT_SEPARATOR))
      DeleteMenu(object, position, MF_BYPOSITION);
  }
  // The object pop-up's own Delete would stand beside the Edit menu's one under the
  // same text; the Edit menu's commands come once each, in its order.
  for (UINT id : {UINT(ID_OBJECT_DELETE), UINT(ID_EDIT_CUT), UINT(ID_EDIT_COPY), UINT(ID_EDIT_PASTE),
                  UINT(ID_EDIT_DELETE)})
    while (DeleteMenu(object, id, MF_BYCOMMAND)) {
    }
  const int count = editMenu ? GetMenuItemCount(editMenu) : 0;
  for (int i = 0; i < count; ++i) {
    // Separators and pop-ups give 0 or -1 here and so match none of the four commands.
    const UINT id = GetMenuItemID(editMenu, i);
    const bool clipboard = id == ID_EDIT_COPY || id == ID_EDIT_PASTE || id == ID_EDIT_CUT || id == ID_EDIT_DELETE;
    // GetMenuState answers -1 for a command the menu lacks; the test keeps one that the Edit menu
    // lists twice from being added twice.
    if (clipboard && GetMenuState(object, id, MF_BYCOMMAND) == UINT(-1))
      menu.InsertItem(GetMenuItemCount(object), MF_STRING, std::int32_t(id), nullptr);
  }
  return object;
}

class cProgramToolHost : public cToolHost {
 public:
  explicit cProgramToolHost(cMainFrame& frame) : m_frame(frame) {}
  cMainFrame& Frame() { return m_frame; }
  bool IsKeyDown(std::int32_t key) override { return GetKeyState(key) < 0; }
  std::int32_t GetCurrentToolId() override { return m_frame.GetCurrentToolId(); }
  void ChangeTool(std::int32_t id) override { m_frame.ChangeTool(id); }
  void UpdateCommandUI() override { m_frame.UpdateCommandUI(&m_frame); }
  void SetCursor(std::int32_t id) override {
    // Ids from kSystemArrow to 199 above it are loaded from the system, all others from the
    // resources. If loading fails the cursor stays as it is.
    const bool system = id >= kSystemArrow && id < kSystemArrow + 200;
    HCURSOR cursor = system ? LoadCursorW(nullptr, MAKEINTRESOURCEW(id)) : LoadResourceCursor(id);
    if (cursor) ::SetCursor(cursor);
  }
  void ShowContextMenu(const cToolMenuChoice& choice, cPoint at) override {
    // Declared outside the switch because the pop-ups taken from it must last until TrackMenu
    // returns.
    Window::cMenu loaded;
    HMENU menu = nullptr;
    HMENU templateMenu = HMENU(m_frame.GetTopLevelSubMenu(choice.templateMenu));
    switch (choice.kind) {
      case cToolMenuChoice::Whole:
        menu = templateMenu;
        break;
      case cToolMenuChoice::SubMenuWith:
        if (templateMenu) menu = HMENU(Window::cMenu(templateMenu).FindSubMenuOfCommand(choice.command));
        break;
      case cToolMenuChoice::ObjectMenu:
        menu = BuildObjectMenu(loaded, HMENU(m_frame.GetTopLevelSubMenu(5)));
        break;
      case cToolMenuChoice::Resource:
        // A menu resource loads as a bar, which cannot be tracked itself; its first pop-up is the
        // one to show.
        if (loaded.Load(choice.templateMenu, nullptr, g_language, nullptr)) menu = GetSubMenu(HMENU(loaded.handle), 0);
        break;
      default:
        break;
    }
    if (!menu) return;
    // The states are brought up to date just before showing, as the loaded menus are new each
    // time.
    Window::cMenu(menu).UpdateCommandUI(&m_frame);
    Window::TrackMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN, at.x, at.y, m_frame.GetHandle());
  }
  std::uint32_t GetEraseColor() override {
    cMvDocHost* host = GetDocHost();
    // Opaque white when no document host is set.
    return host ? host->GetEraseColor() : 0xFFFFFFFFu;
  }

 private:
  cMainFrame& m_frame;
};

struct cFrameTools {
  explicit cFrameTools(cMainFrame& frame) : host(frame) {}
  cProgramToolHost host;
  // Must stay below host: members are initialised in the order of declaration, and this reference
  // is read from host.
  cMainFrame& frame = host.Frame();
  cThumbnailPanel thumbnail;
};
std::unique_ptr<cFrameTools> g_tools;

// Declared ahead because ConnectFrameTools calls it, while its body needs GetFrameThumbnailPanel.
void ConnectThumbnail(cMainFrame& frame, cThumbnailPanel& panel);

}  // namespace

cTool* GetFrameCurrentTool() { return g_tools ? g_tools->frame.GetCurrentTool() : nullptr; }

void ConnectFrameTools(cMainFrame& frame) {
  // Set before anything else, since the hooks and the panel getter all go through g_tools.
  g_tools = std::make_unique<cFrameTools>(frame);
  SetToolHost(&g_tools->host);
  // The hooks capture no tool but look up the current one at each call, so they follow every tool
  // switch and do nothing when there is none.
  cMainFrame::Seams().toolPreTranslate = [](tagMSG* message) {
    cTool* tool = GetFrameCurrentTool();
    return tool && tool->PreTranslateMessage(message);
  };
  cMainFrame::cDocumentPanels& panels = cMainFrame::DocumentPanels();
  panels.currentTool = []() -> const void* { return GetFrameCurrentTool(); };
  panels.toolChanged = [](cMvDoc*, const void* sender, std::uint32_t flags, void* detail) {
    if (cTool* tool = GetFrameCurrentTool()) tool->OnDocumentChanged(sender, flags, detail);
  };
  ConnectThumbnail(frame, g_tools->thumbnail);
}

cThumbnailPanel* GetFrameThumbnailPanel() {
  return g_tools && g_tools->thumbnail.GetHandle() ? &g_tools->thumbnail : nullptr;
}

void SetNavigatorSceneView(cMvSceneView* view) {
  cThumbnailPanel* panel = GetFrameThumbnailPanel();
  if (!panel) return;
  // The same view keeps its picture, unless the browser's file took its place and the
  // user no longer browses.
  if (panel->GetBox().GetSceneView() == view &&
      !(panel->ShowsOtherPicture() && g_tools->frame.GetCurrentToolId() != ID_TOOL_BROWSE))
    return;
  panel->GetBox().SetSceneView(view);
  cMvDoc* doc = view ? view->GetMvDocument() : nullptr;
  // A null view, or one without a document, clears the picture.
  panel->SetPicture(doc ? &doc->GetScene().composite : nullptr);
}

namespace {

// The thumbnail panel fills the thumbnail bar and follows the panel document.
void ConnectThumbnail(cMainFrame& frame, cThumbnailPanel& panel) {
  Window::cControlBar* bar = frame.GetBar(ID_VIEW_THUMBNAIL);
  // Without the bar, or if the panel cannot be created below, the hooks are left as they were and
  // GetFrameThumbnailPanel answers null.
  if (!bar || !bar->GetHandle()) return;
  cThumbnailPanel::cLook look;
  if (cMvApp* app = GetMvApp()) {
    const cProgramSettings& s = app->GetSettings();
    look = {s.thumbnailReverseColor, s.thumbnailColor, s.outsideColor};
  }
  panel.SetLook(look);
  if (!panel.Create(bar->GetHandle())) return;
  // The bar lays its only child out below its caption, as it does the other panels.
  bar->ModifyStyle(0, Window::kBarFillChild);
  bar->RecalcLayout();
  cMainFrame::cDocumentPanels& panels = cMainFrame::DocumentPanels();
  // Other panels may share these hooks; each keeps what was there.
  auto showDocument = [](cMvDoc* doc) {
    if (cThumbnailPanel* p = GetFrameThumbnailPanel()) p->SetPicture(doc ? &doc->GetScene().composite : nullptr);
  };
  // The earlier hook is copied into the new one before the assignment replaces it, and it runs
  // first.
  panels.bindPanels = [previous = panels.bindPanels, showDocument](cMvDoc* doc) {
    if (previous) previous(doc);
    showDocument(doc);
  };
  panels.composite = [previous = panels.composite, showDocument](cMvDoc* doc) {
    if (previous) previous(doc);
    showDocument(doc);
  };
  panels.navigatorRepaint = [previous = panels.navigatorRepaint](const cRect& rect) {
    if (previous) previous(rect);
    cThumbnailPanel* p = GetFrameThumbnailPanel();
    if (!p) return;
    // The rectangle is stored before the repaint is asked for, so the box paints the new one.
    p->GetBox().SetShownRect(rect);
    if (p->GetBox().GetHandle()) InvalidateRect(p->GetBox().GetHandle(), nullptr, FALSE);
  };
  panels.thumbnailZoomBorder = [](bool reverse, std::uint32_t color) {
    cThumbnailPanel* p = GetFrameThumbnailPanel();
    if (!p) return;
    p->GetBox().SetFrame(reverse, color);
    if (p->GetBox().GetHandle()) InvalidateRect(p->GetBox().GetHandle(), nullptr, FALSE);
  };
}

}  // namespace

void DisconnectFrameTools() {
  if (!g_tools) return;
  // Taken down only if it is still this host; one set by someone else since then stays.
  if (&GetToolHost() == &g_tools->host) SetToolHost(nullptr);
  cMainFrame::Seams().toolPreTranslate = nullptr;
  cMainFrame::DocumentPanels().currentTool = nullptr;
  cMainFrame::DocumentPanels().toolChanged = nullptr;
  // The window goes while its panel object still exists, because DestroyWindow sends it messages;
  // reset then frees the object.
  if (g_tools->thumbnail.GetHandle()) DestroyWindow(g_tools->thumbnail.GetHandle());
  g_tools.reset();
}
