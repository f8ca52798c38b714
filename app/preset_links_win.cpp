// The make-brush and make-frame dialogs add to the tool panel's brush and frame set
// dialogs; these links give them those dialogs while the tool panel has its library.
#include <windows.h>

#include "app/tool_panels.h"
#include "panels/tool/tool_attr_bar.h"
#include "presets/make_preset_dialogs_win.h"
#include "presets/set_dialog_win.h"

namespace {

// Looked up afresh on each call, because the bar or its library may not exist yet; null covers
// both cases.
cLibraryDialogEx* Library() {
  cToolAttrBar* bar = GetToolAttrBar();
  return bar ? bar->GetToolPanel().GetLibrary() : nullptr;
}

// Forwards the calls common to both set dialogs, so the derived links add just the item handling.
// The link holds a plain reference and does not keep the dialog alive.
template <class Dialog, class Link>
class tSetDialogLink : public Link {
 public:
  explicit tSetDialogLink(Dialog& dialog) : m_dialog(dialog) {}
  Container::cWideString GetDocumentsRoot() override { return m_dialog.Core().roots.documents; }
  Container::cWideString GetCurrentCategoryName() override { return m_dialog.GetCurrentCategoryName(); }
  bool NewCategory(Container::cWideString& created) override { return m_dialog.NewCategory(&created); }
  void SelectCategoryByName(const Container::cWideString& name) override { m_dialog.SelectCategoryByName(name); }
  void RebuildList() override { m_dialog.RebuildList(); }

 protected:
  Dialog& m_dialog;
};

class cBrushDialogLink : public tSetDialogLink<cBrushSetDialogEx, cBrushSetLink> {
 public:
  using tSetDialogLink::tSetDialogLink;
  // Takes ownership and appends to the dialog's items; redrawing the list is left to a separate
  // RebuildList call.
  void AppendBrush(std::unique_ptr<Morlaven::cImageBrush> brush) override {
    m_dialog.Items().push_back(std::move(brush));
  }
};

class cFrameDialogLink : public tSetDialogLink<cFrameSetDialogEx, cFrameSetLink> {
 public:
  using tSetDialogLink::tSetDialogLink;
  std::vector<Container::cWideString> GetItemNames() override {
    std::vector<Container::cWideString> names;
    // Empty entries are skipped, so a position in the result need not match one in Items(): with
    // A, null, B the name of B is at index 1 while its item is at 2.
    for (const auto& frame : m_dialog.Items())
      if (frame) names.push_back(frame->name);
    return names;
  }
  void AppendFrame(std::unique_ptr<Style::cStyle::cFrame> frame) override {
    m_dialog.Items().push_back(std::move(frame));
  }
};

}  // namespace

void InstallPresetLinks() {
  cPresetSetLinks& links = PresetSetLinks();
  links.brushes = []() -> cBrushSetLink* {
    // The link is kept between calls and remade when the library pointer changes. Callers get a
    // borrowed pointer, which dies with that replacement, so they should ask again instead of
    // storing it.
    static std::unique_ptr<cBrushDialogLink> link;
    static cLibraryDialogEx* linked = nullptr;
    cLibraryDialogEx* library = Library();
    if (!library) return nullptr;
    if (library != linked) {
      link = std::make_unique<cBrushDialogLink>(library->brush);
      linked = library;
    }
    return link.get();
  };
  links.frames = []() -> cFrameSetLink* {
    // Separate statics from those of the brush lambda: each link notices a new library on its own,
    // whichever is asked for first.
    static std::unique_ptr<cFrameDialogLink> link;
    static cLibraryDialogEx* linked = nullptr;
    cLibraryDialogEx* library = Library();
    if (!library) return nullptr;
    if (library != linked) {
      link = std::make_unique<cFrameDialogLink>(library->frame);
      linked = library;
    }
    return link.get();
  };
}
