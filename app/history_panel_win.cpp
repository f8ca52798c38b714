#include "app/history_panel.h"

#include <windows.h>

#include "app/mainframe/main_frame.h"
#include "editor/action_list_dialog.h"
#include "editor/doc.h"
#include "resources/resource_ids.h"
#include "toolkit/frames/control_bar.h"
#include "toolkit/frames/dock_layout.h"

namespace {

// Lives as long as the main window's children; the one panel of the process.
cActionListDialog* g_panel = nullptr;

}  // namespace

cActionListDialog* GetHistoryPanel() { return g_panel && g_panel->GetHandle() ? g_panel : nullptr; }

void InstallHistoryPanel(cMainFrame& frame) {
  if (GetHistoryPanel()) return;
  Window::cControlBar* bar = frame.GetBar(ID_VIEW_ACTION);
  if (!bar || !bar->GetHandle()) return;
  if (!g_panel) g_panel = new cActionListDialog;
  if (!g_panel->CreateModeless(IDD_ACTION_LIST, bar->GetHandle())) return;
  bar->ModifyStyle(0, Window::kBarFillChild);
  ShowWindow(g_panel->GetHandle(), SW_SHOW);
  bar->RecalcLayout();
  // A newly active document brings its history; none leaves the list empty.
  cMainFrame::cDocumentPanels& hooks = cMainFrame::DocumentPanels();
  hooks.bindPanels = [previous = hooks.bindPanels](cMvDoc* document) {
    if (previous) previous(document);
    if (cActionListDialog* panel = GetHistoryPanel()) {
      panel->SetManager(document ? &document->GetHistory() : nullptr);
      panel->Refill();
    }
  };
  if (cMvDoc* active = frame.GetActiveDocument()) {
    g_panel->SetManager(&active->GetHistory());
    g_panel->Refill();
  }
}
