#pragma once
// The base of every filter parameter dialog: a property panel whose rows write
// straight into one live filter object, then say that a parameter changed so the
// host (the filter list panel, or the batch panel) refreshes its preview. The
// dialogs are made once by the filter table and live until the program ends;
// hosts only create and destroy their windows.
#include <cstdint>

#include "filters/core/filter.h"
#include "toolkit/frames/property_tree.h"

class cFilterListPanel;

class cFilterDialog : public Window::cPropertyPanel {
 public:
  explicit cFilterDialog(std::int32_t templateId);
  ~cFilterDialog() override;

  // Binds the filter (filter and edited filter) and shows its values in the rows
  // without notifications. Dialogs override it to fill their rows and call the base.
  virtual void SetFilter(Morlaven::cFilter* filter);
  // Asks the owning filter list panel to refresh its preview; without one, the
  // batch panel (through its hook); otherwise nothing.
  virtual void ParameterChanged();
  // Called by the list panel after it showed a preview result (the levels dialog
  // refreshes its histogram here).
  virtual void OnPreviewShown() {}
  // Escape and IDCANCEL: the owning list panel drops its filter.
  void OnCancel() override;

  // The first parent window whose object is a filter list panel; null for none.
  cFilterListPanel* FindFilterListPanel() const;

  Morlaven::cFilter* GetFilter() const { return filter; }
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

// The batch panel's refresh for a dialog it hosts (filled by the batch panel; an
// empty hook leaves the change in the filter object only). True when a batch
// panel owned the dialog.
struct cFilterDialogHooks {
  bool (*batchRefresh)(cFilterDialog& dialog) = nullptr;
};
cFilterDialogHooks& FilterDialogHooks();
