#pragma once
// The picture viewer's frame: the one MDI child that shows a picture file fitted
// into the window, with its own document (never one of the application's open
// documents), the folder's file list for stepping, its own keys, and the tool it
// had when it was last left. Win32 only; what it asks of the main frame beyond the
// scene frame's host goes through cViewFrameHooks, which the program fills.
#include <cstdint>
#include <functional>

#include "editor/doc.h"
#include "editor/view/scene_view_panel.h"
#include "foundation/wide_string.h"
#include "toolkit/core/accelerator_table.h"
#include "toolkit/frames/mdi_frame.h"

// The program's parts the view frame reaches; an empty hook does nothing (and a
// command that needs it stays grey).
struct cViewFrameHooks {
  // The hierarchy bar in its browser mode (true) and the tool attribute bar's
  // page kind 1 with its window style bit 0x40 (set while the frame is active).
  std::function<void(bool active)> barsForViewFrame;
  // The status readouts' layout mode (2: the view frame).
  std::function<void(std::int32_t mode)> statusMode;
  // The current tool's command id, and a tool made current by its id.
  std::function<std::int32_t()> currentToolId;
  std::function<void(std::int32_t id)> selectTool;
  // The file opened for editing (cMvApp::OpenDocument).
  std::function<void(const Container::cWideString& path)> openForEditing;
  // The slide show from the path; answers the last shown file (empty: none).
  std::function<Container::cWideString(const Container::cWideString& path)> runSlideShow;
  // The tool attribute bar: page kind 1 and its visibility toggled; its visibility.
  std::function<void()> toggleToolAttributeBar;
  std::function<bool()> toolAttributeBarVisible;
  // The application's copied objects forgotten (cCopiedStyle::Clear).
  std::function<void()> clearCopiedObjects;
  // The main window (posted commands, clipboard owner, context menu owner).
  std::function<Window::cWindow*()> mainWindow;
};
cViewFrameHooks& ViewFrameHooks();

// The view frame's keys, one entry per key.
const cAccelEntry* ViewFrameAccelerators(std::size_t& count);

class cViewFrame : public Window::cMDIChildFrame {
 public:
  // The hand tool, the frame's tool at first.
  static constexpr std::int32_t kHandToolId = 33252;
  static constexpr std::int32_t kIcon = 141;

  cViewFrame();
  ~cViewFrame() override;

  // "MvViewFrame"; the atom, or 0 when the class cannot be registered (registered
  // before counts as registered).
  static std::uint32_t RegisterClass();
  const char16_t* GetClassName() const override { return u"MvViewFrame"; }

  // Opens the file into the frame's document, lists its folder and fits the view;
  // the status fields follow in every case. False when the file could not be read
  // (the previous picture and list stay).
  bool OpenFile(const Container::cWideString& path);
  void CopyViewToClipboard();
  void PasteAsPicture();
  void UpdateStatusFields();
  // The icon of ID_WINDOW_VIEW in the main frame's icon set.
  const Painter::cPicture* GetSmallIcon();
  const Painter::cPicture* GetTabIcon() override { return GetSmallIcon(); }

  cMvDoc& GetDocument() { return *m_document; }
  cMvSceneView* GetView() const { return m_view; }
  cMvSceneViewPanel& GetPanel() { return m_panel; }
  std::int32_t GetRememberedTool() const { return m_toolId; }
  // How long the last step through the folder took, to the new picture painted.
  double GetLastStepMs() const { return m_lastStepMs; }

  Window::LResult OnCreate(tagCREATESTRUCTW* create) override;
  void OnDestroy() override;
  void OnNcDestroy() override;
  void OnSize(std::uint32_t type, int width, int height) override;
  void OnSetFocus(cWindow* previous) override;
  void OnClose() override;
  bool AsksBeforeClosing() override;
  bool ConfirmClosing() override;
  void OnContextMenu(cWindow* window, tagPOINT* point) override;
  bool PreTranslateMessage(tagMSG* message) override;
  bool OnCommand(std::uint32_t id, std::uint32_t code, cWindow* sender) override;
  bool OnUpdateControl(Window::cControlModifier* modifier) override;
  void OnMDIActivate(cWindow* deactivated, cWindow* activated) override;

 private:
  cMvSceneViewPanel m_panel;
  cMvDoc m_ownDocument;
  cMvDoc* m_document = &m_ownDocument;
  cMvSceneView* m_view = nullptr;
  std::int32_t m_toolId = kHandToolId;
  void* m_accelerators = nullptr;
  double m_lastStepMs = 0;
};
