/*
 * Runs the window of one document view from creation to destruction. OnCreate builds the panel and
 * ties its view to the document, OnSize and OnSetFocus pass size and focus on to them, and
 * commands go down a chain that ends in the frame's own three. Closing asks first when changes
 * would be lost, and OnNcDestroy then unties the view and gives up a document left without views.
 * Whatever concerns the main frame goes through the scene frame host.
 */
#include <windows.h>

#include "editor/doc.h"
#include "editor/scene_frame.h"
#include "editor/scene_frame_host.h"
#include "editor/view/scene_view_host.h"
#include "resources/resource_ids.h"
#include "toolkit/core/control_modifier.h"
#include "toolkit/core/window_toolkit_win.h"

namespace {

constexpr int kEditingIcon = 141;

HICON LoadFrameIcon(int cx, int cy) {
  return HICON(LoadImageW(Window::GetToolkitInstance(), MAKEINTRESOURCEW(kEditingIcon), IMAGE_ICON, cx, cy,
                          LR_DEFAULTCOLOR));
}

}  // namespace

cMvSceneFrame::cMvSceneFrame() { SetAutoDelete(true); }

cMvSceneFrame::~cMvSceneFrame() = default;

std::uint32_t cMvSceneFrame::RegisterClass() {
  WNDCLASSEXW windowClass = {};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = reinterpret_cast<WNDPROC>(&Window::cMDIChildFrame::ChildWindowProc);
  windowClass.hInstance = Window::GetToolkitInstance();
  windowClass.hIcon = LoadFrameIcon(GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON));
  windowClass.hIconSm = LoadFrameIcon(GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON));
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  // No background is erased, since the panel is sized to fill the client area; erasing first would
  // only flicker.
  windowClass.hbrBackground = HBRUSH(GetStockObject(NULL_BRUSH));
  windowClass.lpszClassName = L"MvSceneFrame";
  // 0 on failure, never the error code: it would look like an atom to start-up.
  if (const ATOM atom = RegisterClassExW(&windowClass)) return atom;
  // A class left from an earlier registration counts as success, and GetClassInfoExW gives a
  // nonzero value for it; any other error answers 0.
  if (GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return 0;
  return GetClassInfoExW(windowClass.hInstance, windowClass.lpszClassName, &windowClass);
}

const Painter::cPicture* cMvSceneFrame::GetSmallIcon() { return GetSceneFrameHost().GetCommandSmallIcon(ID_FILE_NEW); }

// Returning -1 makes the window creation fail. The document is attached last, so a failure leaves
// no view registered with it. The 10 by 10 panel size is a placeholder until OnSize.
Window::LResult cMvSceneFrame::OnCreate(tagCREATESTRUCTW* create) {
  if (cMDIChildFrame::OnCreate(create) == -1) return -1;
  m_view = &m_panel.GetView();
  if (!m_panel.Create(0, u"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, cRect(0, 0, 10, 10), m_handle, 0, nullptr))
    return -1;
  if (m_document) {
    m_document->AddView(m_view);
    m_view->SetDocument(m_document);
  }
  return 0;
}

void cMvSceneFrame::OnSize(std::uint32_t type, int width, int height) {
  cMDIChildFrame::OnSize(type, width, height);
  if (m_panel.GetHandle()) MoveWindow(m_panel.GetHandle(), 0, 0, width, height, TRUE);
}

void cMvSceneFrame::OnSetFocus(cWindow*) {
  if (m_view && m_view->GetHandle()) m_view->SetFocus();
}

bool cMvSceneFrame::PreTranslateMessage(tagMSG* message) {
  if (cMDIChildFrame::PreTranslateMessage(message)) return true;
  return m_view && m_view->GetHandle() && m_view->PreTranslateMessage(message);
}

bool cMvSceneFrame::OnCommand(std::uint32_t id, std::uint32_t code, cWindow* sender) {
  if (m_view && m_view->OnCommand(id, code, sender)) return true;
  if (m_view && m_view->GetMvDocument() && m_view->GetMvDocument()->OnCommand(std::int32_t(id))) return true;
  cMvSceneFrameHost& host = GetSceneFrameHost();
  switch (id) {
    case ID_ACT_BROWSE:
      host.SetToolAttributePageKind(kPageBrowse);
      return true;
    case ID_ACT_EDIT:
      host.SetToolAttributePageKind(kPageEdit);
      return true;
    case ID_ACT_FILTER:
      host.SetToolAttributePageKind(kPageFilterList);
      return true;
    default:
      return false;
  }
}

// Asks in the same order as OnCommand, so a command's state comes from the same object that would
// carry it out.
bool cMvSceneFrame::OnUpdateControl(Window::cControlModifier* modifier) {
  if (!modifier) return false;
  if (m_view && m_view->OnUpdateControl(modifier)) return true;
  if (m_view && m_view->GetMvDocument() && m_view->GetMvDocument()->OnUpdateCommandUI(*modifier)) return true;
  if (modifier->id == ID_ACT_BROWSE || modifier->id == ID_ACT_EDIT || modifier->id == ID_ACT_FILTER) {
    modifier->Enable(GetSceneFrameHost().HasToolAttributePages());
    return true;
  }
  return false;
}

// With two views open, closing one loses nothing and no question is due; it is due for the last
// view of a modified document, unless the close was answered already.
bool cMvSceneFrame::AsksBeforeClosing() {
  cMvDoc* document = m_view ? m_view->GetMvDocument() : nullptr;
  return !CloseAnswered() && document && document->GetViewCount() <= 1 && document->IsModified();
}

bool cMvSceneFrame::ConfirmClosing() {
  cMvDoc* document = m_view ? m_view->GetMvDocument() : nullptr;
  return !document || document->ConfirmClose();
}

void cMvSceneFrame::OnClose() {
  cMvDoc* document = m_view ? m_view->GetMvDocument() : nullptr;
  if (!document) return;
  if (AsksBeforeClosing()) {
    // Brings this frame to the front, so that the user sees the document the question is about.
    if (Window::cMDIFrameWnd* frame = GetMDIFrame())
      SendMessageW(frame->GetClient().GetHandle(), WM_MDIACTIVATE, WPARAM(m_handle), 0);
    if (!document->ConfirmClose()) return;
  }
  // The default processing destroys the window and with it this object.
  cMvSceneFrameHost& host = GetSceneFrameHost();
  cMDIChildFrame::OnClose();
  host.RefreshToolAttributeBar(false);
}

// The order matters: the panels let go of the document and the view is detached before
// CloseDocument may delete it, and the base call comes last because the frame can be gone after
// it.
void cMvSceneFrame::OnNcDestroy() {
  cMvSceneFrameHost& host = GetSceneFrameHost();
  cMvDoc* document = m_view ? m_view->GetMvDocument() : nullptr;
  if (document && host.GetPanelDocument() == document) host.UpdatePanelsForDocument(nullptr);
  if (document) {
    m_view->SetDocument(nullptr);
    document->RemoveView(m_view);
    if (document->GetViewCount() == 0) host.CloseDocument(document);
  }
  m_document = nullptr;
  host.UpdateCommandStates();
  host.RefreshToolAttributeBar(true);
  cMDIChildFrame::OnNcDestroy();
}

// In a switch between two frames both get this call: the one left stores the tool and empties the
// panels, the one entered fills them and selects the stored tool. The command states are refreshed
// in either case.
void cMvSceneFrame::OnMDIActivate(cWindow* deactivated, cWindow* activated) {
  cMvSceneFrameHost& host = GetSceneFrameHost();
  cMvSceneViewHost& views = GetSceneViewHost();
  if (activated == this) {
    host.UpdatePanelsForDocument(m_document);
    host.SetHierarchyDocumentMode();
    if (m_document) {
      if (m_view) {
        host.SetNavigatorView(m_view);
        views.SetActiveSceneView(m_view);
        // The whole canvas is marked in the document and in the view, so the entered frame is
        // redrawn completely.
        const cRect canvas(0, 0, m_document->GetScene().width, m_document->GetScene().height);
        m_document->AddDirtyRect(canvas);
        m_view->InvalidateRect(canvas);
        if (m_view->GetZoomState().mode == SceneZoomMode::Factor) views.ShowZoom(m_view->GetZoom());
      }
      m_document->UpdateAllViews(nullptr, 0x087C, nullptr);
    }
    host.SelectRememberedTool();
    host.SwitchWorkspace(8);
  } else if (deactivated == this) {
    host.RememberCurrentTool();
    views.SetActiveSceneView(nullptr);
    host.UpdatePanelsForDocument(nullptr);
    host.SetNavigatorView(nullptr);
  }
  host.UpdateCommandStates();
  cMDIChildFrame::OnMDIActivate(deactivated, activated);
}
