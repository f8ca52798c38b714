#pragma once
// The style list's state and edits without a window: the shown copy of a layer
// style, the object it came from, the rows' selection and current row, and the
// Add, Delete, Move, toggle and change roads into the document with their undo
// steps. The list page (style_list_panel.h) mirrors the rows in its tree.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "document/styles/style.h"
#include "frame/style_change.h"

class cMvDoc;
namespace Morlaven {
class cMvObject;
class cMvGraphic;
}

namespace StyleListModel {

constexpr std::size_t kNone = ~std::size_t(0);

// 1..13 by the item's class; 0 for none or an unknown class.
std::int32_t KindOf(const Style::cStyle::cItem* item);
// The command id of a kind (ID_STYLE_OUTLINE ...); 0 for none.
std::int32_t CommandOfKind(std::int32_t kind);
// The kind of an Add command; 0 when it is none.
std::int32_t KindOfCommand(std::int32_t command);
// The item's name from the UI text table without its access-key marks; "Unknown".
std::u16string DisplayName(const Style::cStyle::cItem* item);
std::u16string StripAmpersands(const char16_t* text);
// The kinds of a style's items in order.
std::vector<std::int32_t> KindsOf(const Style::cStyle& style);

// What the model reaches outside itself; empty members do nothing.
struct cListSeams {
  std::function<cMvDoc*()> activeDocument;
  // The main frame's ApplyStyleChangeToSelection (empty: the document directly).
  std::function<void(const cStyleChange&)> applyToSelection;
  // The tool panel shows the editor page of the item (null: none).
  std::function<void(Style::cStyle::cItem*)> showItem;
  // The tool panel re-lays out its pages; the navigator is refreshed.
  std::function<void()> relayout;
  std::function<void()> refreshNavigator;
};

class cModel {
 public:
  cModel();

  // The object's style (a graphic, not the background) or disabled.
  void SetObject(Morlaven::cMvObject* object);
  // The scene's style or a free-standing one; enabled, no object.
  void SetStyleSet(const Style::cStyle& style);
  // The list page's refresh after a document change: the last selected graphic,
  // else the scene's style; disabled without a document.
  void Reload();

  bool Enabled() const { return m_enabled; }
  const Style::cStyle& Copy() const { return m_copy; }
  Style::cStyle& Copy() { return m_copy; }
  Morlaven::cMvGraphic* Object() const { return m_object; }
  std::size_t RowCount() const { return m_copy.items.size(); }
  std::size_t CurrentRow() const { return m_current; }
  const std::vector<bool>& Selected() const { return m_selected; }
  // The page's tree tells the model its selection (rows in order).
  void SetSelection(const std::vector<bool>& selected);
  // A row became selected: current row and the shown style's current item.
  void SelectRow(std::size_t row);
  // The first selected row's item; null when none.
  Style::cStyle::cItem* GetSelectedStyle() const;
  std::size_t FirstSelected() const;

  // The commands.
  void Add(std::int32_t kind);
  void Delete();
  // Moves the rows (indices in the list's order) to the target index.
  void MoveRows(const std::vector<std::size_t>& rows, std::size_t target);
  void MoveUp();
  void MoveDown();
  // A row's check box: the item's flag and change 3 with an undo step.
  void Toggle(std::size_t row, bool enabled);
  // The header check box: change 1 with an undo step.
  void SetStyleEnabled(bool enabled);
  // Records the undo step (recordUndo) and applies the change to the copy and the
  // document; itemIndex all bits set: the first selected row.
  void ApplyStyleChange(cStyleChange& change, bool recordUndo, std::uint64_t itemIndex);

  // Rows the page must rebuild (set by every edit that changes them).
  std::uint32_t refills = 0;
  std::size_t lastToggled = kNone;
  cListSeams seams;

 private:
  cMvDoc* Document() const { return seams.activeDocument ? seams.activeDocument() : nullptr; }
  // The style whose current item follows the list: the object's, or the scene's.
  Style::cStyle* ShownStyle() const;
  // Refills the rows from the copy, the current row from the shown style.
  void Refill();
  // The style backup of the selection (or the scene's) through the merging path.
  void RecordBackup(cMvDoc& document);
  // The selected graphics whose item kinds match the shown list.
  std::vector<Morlaven::cMvGraphic*> MatchingGraphics(cMvDoc& document, const std::vector<std::int32_t>& kinds) const;

  Style::cStyle m_copy;
  Morlaven::cMvGraphic* m_object = nullptr;
  // The document the object belongs to: another active document means the object
  // may be gone, and it is not touched.
  cMvDoc* m_objectDocument = nullptr;
  bool m_enabled = false;
  std::size_t m_current = kNone;
  std::vector<bool> m_selected;
};

}  // namespace StyleListModel
