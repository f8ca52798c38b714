#pragma once
// The base of every filter parameter dialog: a property panel whose rows write
// straight into one live filter object, then say that a parameter changed so the
// host (the filter list panel, or the batch panel) refreshes its preview. The
// dialogs are made once by the filter table and live until the program ends;
// hosts only create and destroy their windows.
//
// A host shows a dialog in this order: set the view; destroy the window shown
// before; create this dialog's window as a child of the host (WS_CHILD, WS_VISIBLE,
// DS_CONTROL; the caption is the text of the template id), which builds the rows
// with their defaults; SetFilter with the filter to edit; show the window. SetFilter
// may come again at any time. The binding ends with the window (or ForgetFilter):
// a dialog never keeps a filter its host may delete.
#include <cstdint>

#include "filters/core/filter.h"
#include "toolkit/frames/property_tree.h"

class cFilterListPanel;
namespace Morlaven {
class cBatchPanel;
}

class cFilterDialog : public Window::cPropertyPanel {
 public:
  explicit cFilterDialog(std::int32_t templateId);
  ~cFilterDialog() override;

  // Binds the filter (filter and edited filter) and shows its values in the rows
  // without notifications. Dialogs override it to fill their rows and call the base.
  virtual void SetFilter(Morlaven::cFilter* filter);
  // Shows a filter whose values were just read from a settings file; the same as
  // SetFilter except for dialogs whose SetFilter changes the filter.
  virtual void ShowLoadedFilter(Morlaven::cFilter* filter) { SetFilter(filter); }
  // Asks the owning filter list panel to refresh its preview; without one, the
  // batch panel (through its hook); otherwise nothing.
  virtual void ParameterChanged();
  // Called by the list panel after it showed a preview result (the levels dialog
  // refreshes its histogram here).
  virtual void OnPreviewShown() {}
  // Called by the list panel when the document's pixels changed while no preview showed:
  // after an apply or an undo (the levels dialog counts the picture again).
  virtual void OnPictureChanged() {}
  // Escape and IDCANCEL: the owning list panel drops its filter; without one the
  // focus goes back to the main window.
  void OnCancel() override;
  // Enter and IDOK: the owning list panel applies its filter, as the OK button does;
  // without one the focus goes back to the main window.
  void OnOK() override;
  bool TakesEnterAndEscape() const override { return true; }
  // Rows are built by the dialogs, which clear the edited filter first (this base).
  bool OnInitDialog() override;
  // The window is gone: the binding goes with it.
  void OnDestroy() override;

  // The dialog's window as a child of the host, in the calling order above (the
  // filter is bound by the host afterwards). False when it cannot be made.
  bool CreateWindowIn(Window::cWindow* host);
  // Drops the binding when it is to this filter (a host about to delete it).
  void ForgetFilter(const Morlaven::cFilter* gone);

  // The first parent window whose object is a filter list panel; null for none. The
  // walk stops at the first window without an object of this program.
  cFilterListPanel* FindFilterListPanel() const;
  // The batch panel above the dialog, through the batch UI's hook; null without one.
  Morlaven::cBatchPanel* FindBatchPanel() const;

  Morlaven::cFilter* GetFilter() const { return filter; }
  Morlaven::cFilter* GetEditedFilter() const { return editedFilter; }
  std::int32_t GetDialogTemplateId() const { return templateId; }
  // The view the dialog was shown for (opaque; the filter tools read it).
  void SetView(void* view) { m_view = view; }
  void* GetView() const { return m_view; }

  // Set while the host binds the filter; handlers may ignore echoes under it.
  bool settingUp = false;

 protected:
  Morlaven::cFilter* filter = nullptr;        // what hosts preview; not owned
  std::int32_t templateId = 0;                // the IDD_ id: template and caption
  Morlaven::cFilter* editedFilter = nullptr;  // what row handlers write; null before SetFilter

 private:
  void* m_view = nullptr;
};

// The batch UI's side of the dialogs (filled by the batch panel; empty hooks leave a
// change in the filter object only).
struct cFilterDialogHooks {
  // Refreshes the sample preview of the batch panel that owns the dialog; true when
  // a batch panel owned it.
  bool (*batchRefresh)(cFilterDialog& dialog) = nullptr;
  // The batch panel among the parents of the window, null for none.
  Morlaven::cBatchPanel* (*findBatchPanel)(const Window::cWindow& start) = nullptr;
};
cFilterDialogHooks& FilterDialogHooks();
