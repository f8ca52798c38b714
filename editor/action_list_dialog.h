#pragma once
// The history panel: a modeless child dialog (template IDD_ACTION_LIST) holding
// one list box that fills it. The items and the jumps come from the model; the
// window shows them, and an activated item jumps the history there.
#include <cstdint>

#include "editor/action_list_model.h"
#include "toolkit/controls/list_box.h"
#include "toolkit/core/dialog.h"

class cActionListDialog : public Window::cDialog, public cActionListModel {
 public:
  cActionListDialog();
  ~cActionListDialog() override;

  // Creates the list (IDC_LIST, one plain column, no header) and registers the
  // panel as the process's history panel.
  bool OnInitDialog() override;
  // The list takes the keys that move through it and activate a row; every other key
  // (a tool's letter, Ctrl+D) goes on to the application's shortcuts.
  bool PreTranslateMessage(tagMSG* message) override;
  // The list fills the panel.
  void OnSize(std::uint32_t type, int width, int height) override;
  // A few rows of the list: in a crowded column the bar keeps this much.
  std::int32_t MinimumHeight(std::int32_t width) const override;
  // Activation (code 0) from IDC_LIST jumps to the item.
  bool OnNotify(tagNMHDR* header, Window::LResult* result) override;
  // Enter and Escape hand the focus to the main window; the panel stays.
  void OnOK() override { OnOkOrCancel(); }
  void OnCancel() override { OnOkOrCancel(); }
  void OnOkOrCancel();

  using cActionListModel::OnItemActivated;
  void OnItemActivated(const Window::cListBox::cNotify& notify);

  Window::cListBox& GetList() { return m_list; }

 protected:
  bool HasList() const override;
  void OnRefilled() override;

 private:
  Window::cListBox m_list;
};
