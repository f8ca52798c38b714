#pragma once
// The browser's MDI child: a tool bar (Up, New Folder, Refresh), an editable path box and
// a large browse list that follows the docked browse panel's folder tree. Activating it
// switches the main window into the browse workspace and hides the docked panel's own
// list; a picture activated in it opens in the viewer.
#include <windows.h>

#include <cstdint>
#include <string>

#include "browser/browse_list_view.h"
#include "browser/shell_tree_view.h"
#include "toolkit/controls/tool_window.h"
#include "toolkit/frames/mdi_frame.h"

class cBrowseFrame : public Window::cMDIChildFrame, public cShellTreeViewListener {
 public:
  static constexpr const char16_t* kClassName = u"MvBrowseFrame";
  static constexpr std::int32_t kPathBoxId = 41021;

  cBrowseFrame();
  ~cBrowseFrame() override;
  static std::uint32_t RegisterClass();
  const char16_t* GetClassName() const override { return kClassName; }

  Window::LResult OnCreate(tagCREATESTRUCTW* create) override;
  void OnDestroy() override;
  void RecalcLayout() override;
  void OnSize(std::uint32_t type, int width, int height) override;
  bool PreTranslateMessage(tagMSG* message) override;
  bool OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) override;
  bool OnUpdateControl(Window::cControlModifier* modifier) override;
  bool OnNotify(tagNMHDR* header, Window::LResult* result) override;
  bool OnEraseBackground(GDI::cDC* dc) override;
  void OnSetFocus(Window::cWindow* previous) override;
  const Painter::cPicture* GetTabIcon() override;
  void OnMDIActivate(Window::cWindow* deactivated, Window::cWindow* activated) override;

  // cShellTreeViewListener: the path box shows the folder.
  void OnFolderSelected(const Container::cWideString& path) override;

  // The typed path (a trailing backslash cut off): the tree selects it when it exists.
  void GoToTypedPath();
  // Tells the user that the typed path was not found.
  void ReportMissingPath(const std::u16string& path);
  void OnFileActivated(std::int64_t index, std::int32_t value);
  void SetPathText(const char16_t* text);

  cBrowseListView& GetList() { return m_list; }
  HWND GetPathBox() const { return m_pathBox; }
  // The docked tree the frame follows (null when there is none).
  cShellTreeView* GetTree() const { return m_tree; }

 private:
  Window::cToolWindow m_tools;
  HWND m_pathBox = nullptr;
  // The path box's last double click, for a third click that takes the whole path.
  bool m_doubleClicked = false;
  DWORD m_doubleClickTime = 0;
  POINT m_doubleClickAt{};
  cBrowseListView m_list;
  Window::cToolWindow m_favorites;
  cShellTreeView* m_tree = nullptr;
  bool m_settingPath = false;
};
