#pragma once
// The frame of a paged settings dialog: a tree of page names, the pages (modeless
// child dialogs derived from cOptionPanel) shown one at a time over a placeholder,
// and an Apply button that the pages enable when they change. The program's options
// dialog derives it: its OnInitDialog binds the tree, the placeholder and the Apply
// button to its template's controls, calls this OnInitDialog, adds its pages with
// AddPage and shows one with SelectPage.
//
// The page tree is the controls layer's tree window, which the core does not know: the
// dialog reaches it through the page-tree hooks that layer installs. Without them no
// page can get an entry, so AddPage answers null.
#include <cstdint>
#include <vector>

#include "toolkit/core/basic_controls.h"
#include "toolkit/core/dialog.h"

namespace Window {

class cOptionDialog;

// Base of every option page: a child dialog with a changed flag.
class cOptionPanel : public cDialog {
 public:
  cOptionPanel() {
    m_ownDropLists = true;
    m_textsInTemplate = true;
  }
  // Slot 94: writes the page's values back into the settings; the dialog calls it only
  // while the changed flag is set, and the page then clears its flag itself.
  virtual void Apply() = 0;

  // The first paint after the dialog showed the page draws the page and its plain
  // controls at once (PaintWithPlainChildren); any other paint is the dialog's own.
  bool OnPaint() override;
  // Called as the page is shown with all its controls to be painted.
  void PaintControlsWithPage() { m_paintControls = 1; }

  // Stores the flag; inside an option dialog its Apply button follows it.
  void SetChanged(bool changed);
  bool IsChanged() const { return m_changed != 0; }

 protected:
  std::uint8_t m_changed = 0;
  std::uint8_t m_paintControls = 0;
};

// What the dialog needs of the tree window of its pages; the controls layer fills it.
// An item is the tree's own item, opaque here. Every function is required.
struct cOptionTreeHooks {
  // Adds a root item with the text, holding the page (not owned) in its user data.
  void* (*addItem)(cWindow* tree, const char16_t* text, cOptionPanel* page) = nullptr;
  void (*setItemText)(cWindow* tree, void* item, const char16_t* text) = nullptr;
  // Makes the item the selected and current one and repaints the tree.
  void (*selectItem)(cWindow* tree, void* item) = nullptr;
  bool (*isItemSelected)(cWindow* tree, void* item) = nullptr;
  // The page an item holds; null for another item.
  cOptionPanel* (*pageOfItem)(cWindow* tree, void* item) = nullptr;
  // The item a selection notification (code 3) reports.
  void* (*notifiedItem)(cWindow* tree, const tagNMHDR* header) = nullptr;
  // Square images of the side and rows of the height; the dialog then has the tree
  // recompute its layout and repaint.
  void (*setMetrics)(cWindow* tree, std::int32_t imageSide, std::int32_t rowHeight) = nullptr;
};
// Copied; null clears them.
void SetOptionTreeHooks(const cOptionTreeHooks* hooks);

class cOptionDialog : public cDialog {
 public:
  static constexpr std::uint32_t kTreeStyleBits = 0x204;
  static constexpr std::uint32_t kSelectionNotify = 3;

  cOptionDialog();
  ~cOptionDialog() override;

  // Slot 93: the base dialog's set-up, then the tree's style and metrics, the Apply
  // button disabled and the focus on the tree; false (the focus is set).
  bool OnInitDialog() override;
  // A click of the Apply button applies the changed pages; the rest goes to the base.
  bool OnCommand(std::uint32_t id, std::uint32_t code, cWindow* sender) override;
  // The tree's selection notices: the selected item's page is shown.
  bool OnNotify(tagNMHDR* header, LResult* result) override;
  // Applies the changed pages, then ends a pop-up with IDOK.
  void OnOK() override;
  // The idle timer makes the next page still without a window.
  bool OnTimer(std::uint32_t id, LParam lParam) override;
  // Destroys every page.
  void OnDestroy() override;

  // Creates the page from its template as a child of this dialog, just behind the
  // placeholder over its rectangle, with a tree entry named by the template's UI
  // text; the entry, or null (nothing left behind) when the page cannot be created
  // or no tree can take it.
  void* AddPage(cOptionPanel* page, std::int32_t templateId);
  // The same entry, but the page's window waits until the page is shown, asked for
  // (MakePage) or made by the idle timer (MakePagesWhenIdle): a dialog of many pages
  // opens as fast as one page, as the system's property sheets do. Null, with
  // nothing left behind, when the template is missing or no tree can take it.
  void* AddPageLater(cOptionPanel* page, std::int32_t templateId);
  // Makes a listed page's window where AddPage would; true when it has one.
  bool MakePage(cOptionPanel* page);
  // Makes the pages still without a window one at a time, each after the dialog's
  // paints and input are handled.
  void MakePagesWhenIdle();
  // The page's entry becomes the tree's selection, and the page is shown.
  void SelectPage(cOptionPanel* page);
  // Shows the page and hides every other visible one.
  void ShowPage(cOptionPanel* page);
  // Apply for every changed page, then the Apply button is disabled.
  void ApplyAll();
  // Re-reads each entry's text from its page's template id, repaints and refreshes the
  // dialog's texts (the language changed).
  void UpdatePageNames();
  // Follows a page's changed flag (cOptionPanel::SetChanged).
  void EnableApply(bool enable);

  // The derived dialog binds these to its template's controls before OnInitDialog.
  cButton& GetApplyButton() { return m_applyButton; }
  cStatic& GetPlaceholder() { return m_placeholder; }
  void SetPageTree(cWindow* tree) { m_pageTree = tree; }
  cWindow* GetPageTree() const { return m_pageTree; }

 protected:
  struct cPageEntry {
    cOptionPanel* page;
    void* item;
    std::int32_t templateId = 0;
    // The window was asked for once; a page that failed is not tried again.
    bool tried = false;
  };
  static constexpr std::uint32_t kIdlePageTimer = 0x6F70;
  // Creates the page from its template behind the placeholder and over its rectangle.
  bool CreatePageWindow(cOptionPanel* page, std::int32_t templateId);
  // The entry's item, or null for a page that was never added.
  void* ItemOf(const cOptionPanel* page) const;

  cButton m_applyButton;
  // The tree window object is the controls layer's; not owned.
  cWindow* m_pageTree = nullptr;
  cStatic m_placeholder;
  std::vector<cPageEntry> m_pages;
};

}  // namespace Window
