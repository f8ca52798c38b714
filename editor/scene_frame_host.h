#pragma once
// What an editing frame asks of the main frame and the application: the panels that
// follow the active document, the navigator, the remembered tool, the workspace, the
// tool attribute bar, the command icons and the closing of a document whose last view
// went. The main frame and the application register one host; without one a frame
// does nothing beyond itself (no panels, no workspace, and a document losing its last
// view stays with whoever owns it). Main thread only.
#include <cstdint>

class cMvDoc;
class cMvSceneView;
namespace Painter {
class cPicture;
}

class cMvSceneFrameHost {
 public:
  virtual ~cMvSceneFrameHost() = default;
  // The layer, history and other document panels show the document (none: cleared).
  virtual void UpdatePanelsForDocument(cMvDoc* document) {}
  // The document the layer panel shows; null when none.
  virtual cMvDoc* GetPanelDocument() { return nullptr; }
  // The hierarchy bar in document mode.
  virtual void SetHierarchyDocumentMode() {}
  // The thumbnail panel follows the view and repaints (null: no view, no picture).
  virtual void SetNavigatorView(cMvSceneView* view) {}
  // The tool current when an editing frame was last deactivated, selected again.
  virtual void SelectRememberedTool() {}
  virtual void RememberCurrentTool() {}
  // cMainFrame::SwitchWorkspace (8: editing).
  virtual void SwitchWorkspace(std::int32_t workspace) {}
  // The main frame refreshes its command states.
  virtual void UpdateCommandStates() {}
  // The tool attribute bar's page kind (2 edit, 3 browse, 6 filter list); the
  // commands that choose it are grey while the bar has no such pages.
  virtual void SetToolAttributePageKind(std::int32_t kind) {}
  virtual bool HasToolAttributePages() { return false; }
  // The tool attribute bar re-lays out for the current tool and the batch panel's
  // sections; with regionInfo its region information page re-reads its values too.
  virtual void RefreshToolAttributeBar(bool regionInfo) {}
  // The main frame's picture of the command in the size nearest to the small icon;
  // null when it has none.
  virtual const Painter::cPicture* GetCommandSmallIcon(std::int32_t commandId) { return nullptr; }
  // cMvApp::CloseDocument: out of the open documents, then deleted.
  virtual void CloseDocument(cMvDoc* document) {}
};

// Null restores the built-in default (no-op) host.
void SetSceneFrameHost(cMvSceneFrameHost* host);
cMvSceneFrameHost& GetSceneFrameHost();
