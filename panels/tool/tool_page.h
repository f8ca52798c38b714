#pragma once
// The base of every page the tool panel stacks (tool options and object attributes).
// A page keeps its rows as members and follows one protocol:
//  1. rows are members of the page class, built and destroyed with it;
//  2. the tool panel creates the window (CreatePage) inside the property tree; the
//     section caption is the text of the template id, a "check" page gets header flag 8;
//  3. OnInitDialog runs CreateRows (rows in display order), the dialog's own
//     initialisation, then InitValues (ranges, formats, first values);
//  4. OnPageCommand gets (control id, code): number boxes 768 with IsFinal(), colour
//     boxes 2, checks/buttons/combos 0, edits 512; it writes the target and answers
//     whether it handled the pair;
//  5. OnHeaderCheck(checked) when the user toggles the header check;
//  6. UpdateValues refreshes the rows without notifications (clamped to their ranges);
//     UpdateForDocument(doc, flags) is the flag-filtered form and returns at once when
//     the flags do not concern the page;
//  7. UpdateTexts re-applies the texts, then RefillTextLists (combo lists of texts,
//     keeping the selection);
//  8. RecalcLayout sizes the page to its rows;
//  9. ShowRowsForMode shows or hides rows that depend on tablet mode; the panel calls it
//     before RecalcLayout whenever the set of shown pages changed;
// 10. OnDestroy empties the row list (rows are members, not freed there);
// 11. changes sent towards the document carry Sender() (the page); the update that
//     comes back does not refresh the page that sent it.
#include <cstdint>

#include "document/styles/style.h"
#include "toolkit/frames/property_tree.h"

class cMvDoc;

class cToolPage : public Window::cPropertyPanel {
 public:
  explicit cToolPage(std::int32_t templateId) : m_templateId(templateId) {}

  std::int32_t TemplateId() const { return m_templateId; }
  // Rule 2: child, visible, control, inside the tree; header flag 8 for a check page.
  bool CreatePage(Window::cWindow* tree, bool headerCheck);

  // Rule 3.
  bool OnInitDialog() override;
  virtual void CreateRows() {}
  virtual void InitValues() {}
  // Rule 4; the dialog's command goes here first.
  bool OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) override;
  virtual bool OnPageCommand(std::uint32_t id, std::uint32_t code) { return false; }
  // Rule 6.
  virtual void UpdateValues() {}
  virtual void UpdateForDocument(cMvDoc* document, std::uint32_t flags) {}
  // The layer-style item pages fill themselves from the item when they edit its
  // kind (cToolPanel::ShowStyleItem); false for every other page and kind.
  virtual bool UpdateFromStyleItem(Style::cStyle::cItem* item) { return false; }
  // Rule 7.
  void UpdateTexts() override;
  virtual void RefillTextLists() {}
  // Rule 9.
  virtual void ShowRowsForMode(bool tabletMode) {}
  // Rule 11. A page whose changes go through the document names itself by the
  // view it hands the document as sender.
  virtual const void* Sender() const { return this; }

 private:
  std::int32_t m_templateId;
};

// A row of the page table that no subsystem fills yet: an empty section with its
// template id and caption, so the panel's visibility works on a real window.
class cEmptyToolPage : public cToolPage {
 public:
  using cToolPage::cToolPage;
};
