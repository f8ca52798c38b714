#pragma once
// The MDI child frame in which one document is edited: it holds the scene view panel,
// attaches the view to the document, routes commands to the view, the document and
// the activity commands in that order, asks the save question when the last view of
// a modified document closes, and keeps the main frame's panels, tool and workspace
// in step with the active frame. Frames are made with new and delete themselves when
// their window goes. Win32 only.
#include <cstdint>

#include "editor/view/scene_view_panel.h"
#include "toolkit/frames/mdi_frame.h"

class cMvDoc;

class cMvSceneFrame : public Window::cMDIChildFrame {
 public:
  // Tool attribute bar pages of the activity commands.
  static constexpr std::int32_t kPageBrowse = 3;
  static constexpr std::int32_t kPageEdit = 2;
  static constexpr std::int32_t kPageFilterList = 6;

  cMvSceneFrame();
  ~cMvSceneFrame() override;

  // "MvSceneFrame" with the MDI child procedure and icon 141; the atom, or 0 when the
  // class cannot be registered (a class registered before counts as registered).
  static std::uint32_t RegisterClass();
  const char16_t* GetClassName() const override { return u"MvSceneFrame"; }

  // Set before the window is created; the frame does not own it.
  void SetDocument(cMvDoc* document) { m_document = document; }
  cMvDoc* GetDocument() const { return m_document; }
  cMvSceneView* GetView() const { return m_view; }
  cMvSceneViewPanel& GetPanel() { return m_panel; }
  // The tab icon: the main frame's picture of ID_FILE_NEW.
  const Painter::cPicture* GetSmallIcon();
  const Painter::cPicture* GetTabIcon() override { return GetSmallIcon(); }

  Window::LResult OnCreate(tagCREATESTRUCTW* create) override;
  void OnSize(std::uint32_t type, int width, int height) override;
  void OnSetFocus(cWindow* previous) override;
  bool PreTranslateMessage(tagMSG* message) override;
  bool OnCommand(std::uint32_t id, std::uint32_t code, cWindow* sender) override;
  bool OnUpdateControl(Window::cControlModifier* modifier) override;
  void OnClose() override;
  bool AsksBeforeClosing() override;
  bool ConfirmClosing() override;
  void OnNcDestroy() override;
  void OnMDIActivate(cWindow* deactivated, cWindow* activated) override;

 private:
  cMvSceneViewPanel m_panel;
  cMvDoc* m_document = nullptr;
  cMvSceneView* m_view = nullptr;
};
