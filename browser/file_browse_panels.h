#pragma once
// The browser's compound panels: the browse tool's panel in the tool attribute bar (a
// folder tree panel beside a list panel in a split window) and the entry points by which
// the program drives it.
#include <windows.h>

#include <cstdint>
#include <memory>

#include "browser/browse_list_view.h"
#include "browser/file_browse_tree_panel.h"
#include "toolkit/controls/tool_window.h"
#include "toolkit/core/dialog.h"
#include "toolkit/frames/split_window.h"

// The folder tree of the browse panels: Show in Explorer on the selected folder.
class cBrowseTreeView : public cShellTreeView {
 public:
  bool OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) override;
  bool OnUpdateControl(Window::cControlModifier* modifier) override;
};

// A small tool bar over the browse list.
class cFileBrowseListPanel : public Window::cDialog {
 public:
  static constexpr std::int32_t kTemplateId = 36867;
  bool Create(Window::cWindow* parent);
  bool OnInitDialog() override;
  void RecalcLayout() override;
  bool OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) override;
  bool OnUpdateControl(Window::cControlModifier* modifier) override;
  void UpdateControlStates(Window::cWindow* target) override;
  // Enter: the current item is activated; the focus goes to the main window.
  void OnOK() override;
  void OnCancel() override {}

  cBrowseListView list;
  Window::cToolWindow tools;
};

// The image picker's list: choosing a picture hands it to the picker.
class cCustomBrowseListPanel : public cFileBrowseListPanel {
 public:
  virtual void OnItemChosen(std::int64_t index);
  void OnOK() override;
  bool OnNotify(tagNMHDR* header, Window::LResult* result) override;
  // Told the chosen file's path.
  std::function<void(const char16_t* path)> passPickedFile;
};

class cFileBrowsePanel : public Window::cDialog {
 public:
  static constexpr std::uint32_t kSplitId = 33226;
  // A child of the parent filling it.
  bool Create(Window::cWindow* parent, std::int32_t id);
  bool OnInitDialog() override;
  void OnDestroy() override;
  void RecalcLayout() override;
  bool OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) override;
  bool OnUpdateControl(Window::cControlModifier* modifier) override;
  void UpdateControlStates(Window::cWindow* target) override;
  void OnOK() override;
  void OnCancel() override {}
  bool PreTranslateMessage(tagMSG* message) override;

  // The folder of the path (before its last '\' or '/'): nothing when it is the current
  // folder already (ASCII case ignored), else the tree selects it and the list follows.
  bool BrowseToFolder(const Container::cWideString& path);
  // The first item of the path (ASCII case ignored) leaves the list.
  void RemoveFileItem(const Container::cWideString& path);
  // The list panel and its splitter shown (the docked use) or hidden (the browse frame
  // is active and shows the list itself).
  void ShowListPanel(bool show);

  cBrowseTreeView& GetTree() { return *m_tree; }
  cBrowseListView& GetList() { return listPanel.list; }
  const Container::cWideString& GetCurrentFolder() const { return m_currentFolder; }

  cFileBrowseTreePanel treePanel;
  Window::cSplitWindow split;
  cFileBrowseListPanel listPanel;

 private:
  cBrowseTreeView* m_tree = nullptr;
  Container::cWideString m_currentFolder;
};

// Enter pressed on a window inside the panel. The panel's OK takes it: the dialog
// manager would send IDOK past the nested panels to the outermost dialog.
bool IsEnterInside(const Window::cWindow& panel, const tagMSG* message);
// Enter in a browse panel: on its list, the list panel's own Enter; elsewhere the main
// window takes the focus.
void EnterInBrowsePanel(cFileBrowseListPanel& listPanel);

// The docked browse panel of the main window; null while there is none.
cFileBrowsePanel* GetDockedBrowsePanel();
void SetDockedBrowsePanel(cFileBrowsePanel* panel);
