// The batch frame: one MDI child filled by the batch dialog, routing the
// batch commands and binding the main window's tools to the batch documents.
#include <windows.h>

#include <algorithm>

#include "batch/batch_frame_win.h"
#include "editor/scene_frame_host.h"
#include "editor/view/scene_view.h"
#include "editor/view/scene_view_host.h"
#include "editor/view/status_dialog_win.h"
#include "editor/tools/crop_tool.h"
#include "foundation/text_table.h"
#include "resources/resource_ids.h"

namespace Morlaven {

namespace {

// Set by the constructor and cleared by the destructor; it does not own the frame.
cBatchFrame* g_frame = nullptr;

HICON LoadSmallIcon(std::int32_t id) {
  return HICON(LoadImageW(Window::GetToolkitInstance(), MAKEINTRESOURCEW(id), IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR));
}

}  // namespace

// One table shared by the dialog and the frame, made at first use. A hook that was not set is
// empty, so it must be tested before it is called.
cBatchFrameHooks& BatchFrameHooks() {
  static cBatchFrameHooks hooks;
  return hooks;
}

cBatchFrame* GetBatchFrame() { return g_frame; }

// The hook, when set, takes the place of the status dialog, as it does in the batch dialog.
void ClearMainStatusText() {
  if (BatchFrameHooks().statusText) {
    BatchFrameHooks().statusText(u"");
    return;
  }
  if (cStatusDialog* status = GetStatusDialog()) {
    status->SetStatusText(u"");
    status->Repaint();
  }
}

void RefreshBatchCommandStates() {
  // The states are asked of a target: a refresh without one changes nothing.
  Window::cWindow* main = BatchFrameHooks().mainWindow ? BatchFrameHooks().mainWindow() : nullptr;
  if (main && main->GetHandle()) main->UpdateControlStates(main);
}

// The frame is set to delete itself, so it has to be made with new and not deleted by its creator.
cBatchFrame::cBatchFrame() {
  SetAutoDelete(true);
  g_frame = this;
}

cBatchFrame::~cBatchFrame() {
  // A newer frame may have taken the pointer already, and then it stays.
  if (g_frame == this) g_frame = nullptr;
}

std::uint32_t cBatchFrame::RegisterClass() {
  WNDCLASSEXW windowClass = {};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = reinterpret_cast<WNDPROC>(&Window::cMDIChildFrame::ChildWindowProc);
  windowClass.hInstance = Window::GetToolkitInstance();
  windowClass.hIcon = HICON(LoadImageW(windowClass.hInstance, MAKEINTRESOURCEW(kIcon), IMAGE_ICON, 0, 0,
                                       LR_DEFAULTSIZE));
  windowClass.hIconSm = LoadSmallIcon(kIcon);
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  // The dialog covers the whole client area, so erasing a background first would only flicker.
  windowClass.hbrBackground = HBRUSH(GetStockObject(NULL_BRUSH));
  windowClass.lpszClassName = L"MvBatchFrame";
  if (const ATOM atom = RegisterClassExW(&windowClass)) return atom;
  const DWORD error = GetLastError();
  if (error != ERROR_CLASS_ALREADY_EXISTS) return error;
  // A second batch window finds the class registered already and uses that registration.
  return GetClassInfoExW(windowClass.hInstance, windowClass.lpszClassName, &windowClass);
}

const Painter::cPicture* cBatchFrame::GetTabIcon() {
  return GetSceneFrameHost().GetCommandSmallIcon(ID_WINDOW_BATCH_PROCESS);
}

Window::LResult cBatchFrame::OnCreate(tagCREATESTRUCTW* create) {
  // Returning -1 makes the window's creation fail, here and when the dialog cannot be made.
  if (cMDIChildFrame::OnCreate(create) == -1) return -1;
  if (!m_dialog.CreateIn(this)) return -1;
  m_dialog.Show(true);
  RECT c{};
  GetClientRect(m_handle, &c);
  m_dialog.MoveTo(cRect(0, 0, c.right, c.bottom));
  return 0;
}

void cBatchFrame::OnSize(std::uint32_t type, int width, int height) {
  cMDIChildFrame::OnSize(type, width, height);
  // A size message can come while the dialog has no window yet.
  if (m_dialog.GetHandle()) MoveWindow(m_dialog.GetHandle(), 0, 0, width, height, TRUE);
}

// In the side-by-side mode there is no scene view and the focus is not passed on.
void cBatchFrame::OnSetFocus(cWindow*) {
  if (cMvSceneView* view = m_dialog.GetViewPanel().VisibleSceneView())
    if (view->GetHandle()) view->SetFocus();
}

void cBatchFrame::OnClose() {
  if (AsksBeforeClosing()) {
    // The batch window is brought to the front before the question, so the user sees which list it
    // is about. Answering no leaves it open.
    if (Window::cMDIFrameWnd* frame = GetMDIFrame())
      SendMessageW(frame->GetClient().GetHandle(), WM_MDIACTIVATE, WPARAM(m_handle), 0);
    if (!ConfirmClosing()) return;
  }
  if (m_dialog.GetHandle()) ShowWindow(m_dialog.GetHandle(), SW_MINIMIZE);
  cMDIChildFrame::OnClose();
}

// Only a list with files is worth a question, and one already answered for this close is not asked
// again.
bool cBatchFrame::AsksBeforeClosing() { return !CloseAnswered() && m_dialog.GetList().GetItemCount() > 0; }

// The hook gets the question when set; otherwise a message box appears. MB_DEFBUTTON2 makes Cancel
// the default, so a hasty Enter keeps the list.
bool cBatchFrame::ConfirmClosing() {
  Container::cWideString text;
  text.Format(GetUIText(IDS_BATCH_CLOSE_CONFIRM), int(std::min<std::int64_t>(m_dialog.GetList().GetItemCount(), INT32_MAX)));
  const std::u16string question(text.c_str());
  Window::cWindow* main = BatchFrameHooks().mainWindow ? BatchFrameHooks().mainWindow() : nullptr;
  if (BatchFrameHooks().ask) return BatchFrameHooks().ask(main ? main : this, question);
  HWND owner = main && main->GetHandle() ? main->GetHandle() : m_handle;
  return MessageBoxW(owner, reinterpret_cast<LPCWSTR>(question.c_str()), L"Morlaven Pro",
                     MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2) == IDOK;
}

// Tells whether the tools work on one of the batch documents. No tools view at all counts as yes,
// since clearing it then takes nothing from another window.
bool cBatchFrame::HoldsToolsView() {
  cMvSceneView* tools = GetSceneViewHost().GetToolsView();
  if (!tools) return true;
  const cMvDoc* document = tools->GetMvDocument();
  return document == &m_dialog.GetInsertDocument() || document == &m_dialog.GetCropDocument();
}

// The two documents live inside the dialog, so panels and tools must let go of them before the
// dialog is destroyed. The base class comes last, because the frame deletes itself and no member
// may be used after that.
void cBatchFrame::OnNcDestroy() {
  cMvSceneFrameHost& host = GetSceneFrameHost();
  cMvDoc* panelDocument = host.GetPanelDocument();
  if (panelDocument == &m_dialog.GetInsertDocument() || panelDocument == &m_dialog.GetCropDocument())
    host.UpdatePanelsForDocument(nullptr);
  // The picture window shown in its place keeps its view and its tools' box.
  if (HoldsToolsView()) GetSceneViewHost().SetActiveSceneView(nullptr);
  if (m_dialog.GetHandle()) m_dialog.Destroy();
  host.UpdateCommandStates();
  cMDIChildFrame::OnNcDestroy();
}

// The frame's own shortcuts come first, then those of the visible scene view.
bool cBatchFrame::PreTranslateMessage(tagMSG* message) {
  if (cMDIChildFrame::PreTranslateMessage(message)) return true;
  cMvSceneView* view = m_dialog.GetViewPanel().VisibleSceneView();
  return view && view->GetHandle() && view->PreTranslateMessage(message);
}

// The document the panels work on, by view mode; the side-by-side mode has none.
cMvDoc* cBatchFrame::BoundDocument() {
  switch (m_dialog.GetViewPanel().GetViewMode()) {
    case 1: return &m_dialog.GetCropDocument();
    case 2: return &m_dialog.GetInsertDocument();
    default: return nullptr;
  }
}

// The frame takes the panel's commands itself and passes the rest to the dialog. Without a panel
// its commands still count as handled and do nothing.
bool cBatchFrame::OnCommand(std::uint32_t id, std::uint32_t code, cWindow* sender) {
  cBatchPanel* panel = GetBatchPanel();
  const cBatchFrameHooks& h = BatchFrameHooks();
  switch (id) {
    case ID_BATCH_RESET:
      if (!panel) return true;
      // Closed before the defaults are set, so no filter dialog stays open over settings that have
      // been replaced; the panels and the preview then follow the new values.
      panel->filter.CloseFilterDialog();
      panel->GetJob().SetDefaults();
      panel->UpdatePanels(true);
      panel->resize.RefreshPreview();
      return true;
    case ID_BATCH_FILE_SAVE:
      if (panel) panel->SaveBatchProject();
      return true;
    case ID_BATCH_ADD:
    case 32769:  // ID_ACT_BROWSE
      if (h.setToolAttrPage) h.setToolAttrPage(7);
      return true;
    case ID_BATCH_BATCH:
      if (h.setToolAttrPage) h.setToolAttrPage(8);
      return true;
    case IDC_CROP_BOX_RESET:
      if (panel) panel->crop.ResetCrop();
      return true;
    default:
      break;
  }
  // The features are taken as a range of ids, with the watermark outside it. A new id placed
  // inside the range is treated as a feature here.
  if ((id >= ID_BATCH_RESIZE && id <= ID_BATCH_INSERT) || id == ID_BATCH_WATERMARK) {
    if (!panel) return true;
    // Stored before UpdateFeatureSections, which lays out the panel for the current feature.
    panel->currentFeature = std::int32_t(id);
    panel->features.SelectCommand(std::int32_t(id));
    panel->UpdateFeatureSections();
    if (h.setToolAttrPage) h.setToolAttrPage(8);
    if (h.selectTool) h.selectTool(kBatchCropTool);
    return true;
  }
  return m_dialog.OnCommand(id, code, sender);
}

bool cBatchFrame::OnUpdateControl(Window::cControlModifier* modifier) {
  if (!modifier) return false;
  cBatchPanel* panel = GetBatchPanel();
  const cBatchFrameHooks& h = BatchFrameHooks();
  const std::int32_t id = modifier->id;
  switch (id) {
    case ID_TOOL_CROP:
      modifier->Enable(false);
      return true;
    case ID_BATCH_RESET:
    case ID_BATCH_FILE_SAVE:
      modifier->Enable(panel != nullptr);
      return true;
    case ID_BATCH_EDIT:
      modifier->Enable(true);
      return true;
    case 32769:
      modifier->Enable(bool(h.setToolAttrPage));
      // Page 7 checks this command and any other page checks the batch one, so the two act as a
      // pair; without the hook neither is checked.
      modifier->Check(h.toolAttrPageKind && h.toolAttrPageKind() == 7);
      return true;
    case ID_BATCH_BATCH:
      modifier->Enable(bool(h.setToolAttrPage));
      modifier->Check(h.toolAttrPageKind && h.toolAttrPageKind() != 7);
      return true;
    case IDC_CROP_BOX_RESET:
      modifier->Enable(panel && !BatchCropIsEmpty(panel->GetJob()));
      return true;
    default:
      break;
  }
  // This range begins at ID_BATCH_ADD, which OnCommand handles in its switch before its own range
  // test.
  if ((id >= ID_BATCH_ADD && id <= ID_BATCH_INSERT) || id == ID_BATCH_WATERMARK) {
    modifier->Enable(panel != nullptr);
    modifier->Check(panel && panel->currentFeature == id);
    return true;
  }
  // Ids unknown to the dialog and its scene view go on to the base class.
  if (m_dialog.OnUpdateControl(modifier)) return true;
  return cMDIChildFrame::OnUpdateControl(modifier);
}

// On activation the panels, the tools and the navigator are bound to the batch document of the
// current view mode; on deactivation they are released. A call with no deactivated window renews
// only the binding, and leaves the tool, the workspace and the base class alone.
void cBatchFrame::OnMDIActivate(cWindow* deactivated, cWindow* activated) {
  cMvSceneFrameHost& host = GetSceneFrameHost();
  cMvSceneViewHost& views = GetSceneViewHost();
  const cBatchFrameHooks& h = BatchFrameHooks();
  const bool rebind = deactivated == nullptr && activated == this;  // a feature change while active
  if (activated == this) {
    host.SetHierarchyDocumentMode();
    cMvDoc* bound = BoundDocument();
    cMvSceneView* view = m_dialog.GetViewPanel().VisibleSceneView();
    host.UpdatePanelsForDocument(bound);
    // The batch's own picture size, in the side-by-side view too (the host's is a document's).
    if (cStatusDialog* status = GetStatusDialog()) {
      status->SetPictureSize(m_dialog.ShownPictureSize());
      status->Repaint();
    }
    // Null in the side-by-side mode, which takes the tools off the previous window's view.
    views.SetActiveSceneView(view);
    host.SetNavigatorView(view);
    if (bound) bound->UpdateAllViews(nullptr, 0xFFFFFFFFu, nullptr);
    if (!rebind) {
      // The status bar names what another window left there (the viewer's file name)
      // while its text is empty: neither is the batch window's.
      if (cStatusDialog* status = GetStatusDialog()) {
        status->SetFileName(u"");
        status->Repaint();
      }
      ClearMainStatusText();
      // Brings back the tool that was noted when this window was last deactivated.
      if (h.selectTool) h.selectTool(m_toolId);
      host.SwitchWorkspace(16);
      cBatchPanel* panel = GetBatchPanel();
      // Page 7 goes with the add entry and is also the choice without a panel; any other feature
      // shows page 8.
      const bool add = !panel || panel->features.CommandAt(panel->features.GetCurrentIndex()) == ID_BATCH_ADD;
      if (h.setToolAttrPage) h.setToolAttrPage(add ? 7 : 8);
      if (panel) panel->UpdateFeatureSections();
      cBatchListView& list = m_dialog.GetList();
      if (h.fileFields) {
        h.fileFields(list.GetCurrentIndex(), list.GetItemCount());
      } else if (cStatusDialog* status = GetStatusDialog()) {
        status->SetIndex(std::int32_t(list.GetCurrentIndex()));
        status->SetCount(std::int32_t(list.GetItemCount()));
        status->Repaint();
      }
    }
  } else if (deactivated == this) {
    // Noted before anything is released, so the next activation can select it again.
    if (h.currentToolId) m_toolId = h.currentToolId();
    // A closing batch window hears of it after the frame that takes over has bound
    // its own view: that view, its tools and its panels stay.
    if (HoldsToolsView()) {
      host.UpdatePanelsForDocument(nullptr);
      views.SetActiveSceneView(nullptr);
      host.SetNavigatorView(nullptr);
    }
  }
  // Last among the changes, because the command states depend on the document and view bound
  // above.
  host.UpdateCommandStates();
  if (!rebind) cMDIChildFrame::OnMDIActivate(deactivated, activated);
}

}  // namespace Morlaven
