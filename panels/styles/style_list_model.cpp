/*
 * Shows a private copy of a graphic's or the scene's layer style as rows and carries edits on
 * those rows into the active document. Reload picks the source from the document's selection,
 * SetObject or SetStyleSet fills the copy, and Refill takes the current row from the shown style.
 * The commands record an undo backup before they touch the document, then edit the selected
 * graphics, or the scene when nothing is selected. Add rereads the copy afterwards, while Delete
 * and MoveRows repeat the same edit on it by index, so there the copy and its targets must start
 * with the same item order.
 */
#include "panels/styles/style_list_model.h"

#include <algorithm>

#include "document/picture_object.h"
#include "document/scene.h"
#include "document/styles/bevel_item.h"
#include "document/styles/fill_items.h"
#include "document/styles/frame_item.h"
#include "document/styles/shadow_items.h"
#include "editor/actions/object_actions.h"
#include "editor/actions/scene_actions.h"
#include "editor/doc.h"
#include "resources/resource_ids.h"
#include "toolkit/core/accelerator_table.h"
#include "toolkit/core/ui_text.h"

namespace StyleListModel {

using Style::cStyle;

namespace {

// Indexed by kind, so the order has to follow the Style::k constants that KindOf returns. Slot 0
// is a filler for "no kind".
constexpr std::int32_t kCommands[14] = {0,
                                        ID_STYLE_OUTLINE,
                                        ID_STYLE_DROP_SHADOW,
                                        ID_STYLE_INNER_SHADOW,
                                        ID_STYLE_OUTER_GLOW,
                                        ID_STYLE_INNER_GLOW,
                                        ID_STYLE_BEVEL_AND_EMBOSS,
                                        ID_STYLE_GLASS_SHADOW,
                                        ID_STYLE_FRAME,
                                        ID_STYLE_COLOR_FILL,
                                        ID_STYLE_GRADATION_FILL,
                                        ID_STYLE_TEXTURE,
                                        ID_STYLE_ROUND,
                                        ID_STYLE_BORDER};

const char16_t* StyleLabel() { return GetUITextOrEmpty(IDS_ACTION_STYLE); }

// Moves the items of the rows to the target; the new place of every old index.
std::vector<std::size_t> MoveOrder(std::size_t count, const std::vector<std::size_t>& rows, std::size_t target) {
  // The target counts positions before the rows are taken out. With four items, row 1 and target
  // 3, the target drops to 2, the items left are 0, 2, 3 and the result is 0, 2, 1, 3.
  std::vector<std::size_t> order;
  std::vector<bool> moved(count, false);
  for (std::size_t r : rows)
    if (r < count) moved[r] = true;
  for (std::size_t r : rows)
    if (r < count && r < target) --target;
  for (std::size_t i = 0; i < count; ++i)
    if (!moved[i]) order.push_back(i);
  // A target past the end appends the rows.
  target = std::min(target, order.size());
  std::vector<std::size_t> taken;
  // The rows keep the caller's order, and repeated or out-of-range ones are dropped, so the result
  // holds each old index once. Permute depends on that.
  for (std::size_t r : rows)
    if (r < count && std::find(taken.begin(), taken.end(), r) == taken.end()) taken.push_back(r);
  order.insert(order.begin() + std::ptrdiff_t(target), taken.begin(), taken.end());
  return order;  // order[new] = old
}

void Permute(cStyle& style, const std::vector<std::size_t>& order) {
  // An order built for a list of another length leaves the style untouched.
  if (order.size() != style.items.size()) return;
  std::vector<std::unique_ptr<cStyle::cItem>> items;
  items.reserve(order.size());
  // Ownership moves out of the old slot, so an index named twice would put a null item in the
  // list. The item objects stay at their addresses, and pointers to them survive a move.
  for (std::size_t old : order) items.push_back(std::move(style.items[old]));
  style.items.swap(items);
}

// Edits call this before the change and again through Restyled, so that the old area is repainted
// as well as the new one if the bounds differ.
void Dirty(cMvDoc& document, Morlaven::cMvGraphic& graphic) { document.AddDirtyRect(graphic.GetBounds(true)); }

void Restyled(cMvDoc& document, Morlaven::cMvGraphic& graphic) {
  graphic.needsRender = 1;
  graphic.MarkStyleDirty();
  Dirty(document, graphic);
}

}  // namespace

// Falls through a chain of casts, where the first match wins. A new item class needs a line here,
// a slot in kCommands and wider range checks in the two command lookups.
std::int32_t KindOf(const cStyle::cItem* item) {
  if (!item) return 0;
  // The derived classes before their bases.
  if (dynamic_cast<const cStyle::cDropShadow*>(item)) return Style::kDropShadow;
  if (dynamic_cast<const cStyle::cInnerShadow*>(item)) return Style::kInnerShadow;
  if (dynamic_cast<const cStyle::cOuterGlow*>(item)) return Style::kOuterGlow;
  if (dynamic_cast<const cStyle::cInnerGlow*>(item)) return Style::kInnerGlow;
  if (dynamic_cast<const cStyle::cOutline*>(item)) return Style::kOutline;
  if (dynamic_cast<const cStyle::cBevelAndEmboss*>(item)) return Style::kBevelAndEmboss;
  if (dynamic_cast<const cStyle::cGlassShadow*>(item)) return Style::kGlassShadow;
  if (dynamic_cast<const cStyle::cFrame*>(item)) return Style::kFrame;
  if (dynamic_cast<const cStyle::cColorFill*>(item)) return Style::kColorFill;
  if (dynamic_cast<const cStyle::cGradationFillStyle*>(item)) return Style::kGradationFill;
  if (dynamic_cast<const cStyle::cTexture*>(item)) return Style::kTexture;
  if (dynamic_cast<const cStyle::cRound*>(item)) return Style::kRound;
  if (dynamic_cast<const cStyle::cBorder*>(item)) return Style::kBorder;
  return 0;
}

// The range check keeps an unknown kind from reading outside the table.
std::int32_t CommandOfKind(std::int32_t kind) { return kind >= 1 && kind <= 13 ? kCommands[kind] : 0; }

std::int32_t KindOfCommand(std::int32_t command) {
  for (std::int32_t k = 1; k <= 13; ++k)
    if (kCommands[k] == command) return k;
  return 0;
}

std::u16string StripAmpersands(const char16_t* text) {
  // A Korean "(&K)" goes whole: the list takes no access key.
  return TextWithoutMnemonics(text ? std::u16string_view(text) : std::u16string_view());
}

std::u16string DisplayName(const cStyle::cItem* item) {
  // A null item and an unlisted class both give kind 0, hence command 0 and the fallback name.
  const std::int32_t command = CommandOfKind(KindOf(item));
  if (!command) return u"Unknown";
  // A command's text is "Menu|Description|Tip": the menu part.
  std::u16string name = StripAmpersands(GetUITextOrEmpty(command));
  const std::size_t bar = name.find(u'|');
  // Text without a bar is kept whole; "Frame|Adds a frame|Frame" becomes "Frame".
  if (bar != std::u16string::npos) name.resize(bar);
  return name;
}

// Serves as a signature: two styles match when they hold the same kinds in the same order,
// whatever the settings of their items.
std::vector<std::int32_t> KindsOf(const cStyle& style) {
  std::vector<std::int32_t> kinds;
  kinds.reserve(style.items.size());
  for (const auto& item : style.items) kinds.push_back(KindOf(item.get()));
  return kinds;
}

cModel::cModel() = default;

void cModel::SetObject(Morlaven::cMvObject* object) {
  auto* graphic = dynamic_cast<Morlaven::cMvGraphic*>(object);
  // A background passes the graphic cast, so it has to be excluded separately; it disables the
  // list like a null object.
  if (graphic && !dynamic_cast<Morlaven::cMvBackground*>(object)) {
    m_enabled = true;
    m_object = graphic;
    // Set before Refill, because ShownStyle compares it with the active document before it touches
    // the object.
    m_objectDocument = Document();
    m_copy.Assign(graphic->layerStyle);
    Refill();
    return;
  }
  m_enabled = false;
  m_object = nullptr;
  m_current = kNone;
  m_copy.items.clear();
  m_selected.clear();
  ++refills;
}

void cModel::SetStyleSet(const cStyle& style) {
  m_enabled = true;
  // Cleared before Refill, so that ShownStyle no longer answers with the previous object's style.
  m_object = nullptr;
  // The caller may pass the model's own Copy(), which must not be assigned to itself.
  if (&style != &m_copy) m_copy.Assign(style);
  Refill();
}

void cModel::Reload() {
  cMvDoc* document = Document();
  if (!document) {
    SetObject(nullptr);
    return;
  }
  const auto& selection = document->GetSelection();
  if (selection.empty()) {
    SetStyleSet(document->GetScene().sceneStyle);
    return;
  }
  // Walks the selection backwards and stops at the first graphic. If there is none, the null goes
  // to SetObject and disables the list.
  Morlaven::cMvObject* last = nullptr;
  for (auto it = selection.rbegin(); it != selection.rend() && !last; ++it)
    if (dynamic_cast<Morlaven::cMvGraphic*>(*it)) last = *it;
  SetObject(last);
}

cStyle* cModel::ShownStyle() const {
  cMvDoc* document = Document();
  // Compares document pointers without reading the object, which may no longer exist when another
  // document is active. Callers must handle the null.
  if (m_object) return document == m_objectDocument ? &m_object->layerStyle : nullptr;
  if (document) return &document->GetScene().sceneStyle;
  // Without a document or an object the copy is itself the shown style. The cast lets SelectRow
  // store the current item in it from this const method.
  return const_cast<cStyle*>(&m_copy);
}

void cModel::Refill() {
  m_selected.assign(m_copy.items.size(), false);
  m_current = kNone;
  // A stored current item beyond the last row leaves no current row and nothing selected.
  if (const cStyle* shown = ShownStyle(); shown && shown->currentItem < m_copy.items.size()) {
    m_current = std::size_t(shown->currentItem);
    m_selected[m_current] = true;
  }
  ++refills;
}

void cModel::SetSelection(const std::vector<bool>& selected) {
  m_selected = selected;
  // Keeps one flag per row: missing flags become false and surplus ones are cut. The current row
  // is a separate state and stays as it was.
  m_selected.resize(m_copy.items.size(), false);
}

void cModel::SelectRow(std::size_t row) {
  if (row >= m_copy.items.size()) return;
  m_current = row;
  // Adds the row to the selection without clearing the others; callers that want a single selected
  // row reset the flags first.
  if (row < m_selected.size()) m_selected[row] = true;
  if (cStyle* shown = ShownStyle()) shown->currentItem = row;
  // The item still belongs to m_copy, so the pointer ends when the row is deleted or the copy is
  // refilled.
  if (seams.showItem) seams.showItem(m_copy.items[row].get());
}

std::size_t cModel::FirstSelected() const {
  for (std::size_t i = 0; i < m_selected.size(); ++i)
    if (m_selected[i]) return i;
  return kNone;
}

cStyle::cItem* cModel::GetSelectedStyle() const {
  const std::size_t i = FirstSelected();
  // kNone is the largest index, so this one bounds check also covers an empty selection.
  return i < m_copy.items.size() ? m_copy.items[i].get() : nullptr;
}

void cModel::RecordBackup(cMvDoc& document) {
  // Uses the same test as the commands, an empty selection meaning the scene, so the backup covers
  // the styles about to be edited.
  if (document.GetSelection().empty())
    document.AddActionMerged(std::make_unique<cMvSceneStyleBackupAction>(document), StyleLabel());
  else
    document.AddActionMerged(std::make_unique<cMvObjectStyleBackupAction>(document, document.GetSelection()),
                             StyleLabel());
}

// A row index from the shown list refers to the same kind of item only in a style with an equal
// signature. A list of drop shadow and border skips a graphic that has the border alone.
std::vector<Morlaven::cMvGraphic*> cModel::MatchingGraphics(cMvDoc& document,
                                                            const std::vector<std::int32_t>& kinds) const {
  std::vector<Morlaven::cMvGraphic*> out;
  for (Morlaven::cMvObject* object : document.GetSelection())
    if (auto* graphic = dynamic_cast<Morlaven::cMvGraphic*>(object))
      if (KindsOf(graphic->layerStyle) == kinds) out.push_back(graphic);
  return out;
}

void cModel::Add(std::int32_t kind) {
  // The new item goes right below the current row, or to the top when there is none.
  const std::size_t at = m_current != kNone ? m_current + 1 : 0;
  cMvDoc* document = Document();
  if (document) {
    RecordBackup(*document);
    auto insert = [&](cStyle& style) {
      // Made anew for each style, since every style owns its items.
      auto item = Style::MakeItem(kind);
      if (!item) return;
      // Selected graphics may have shorter lists than the shown one: position 3 in a style with
      // one item becomes 1.
      const std::size_t i = std::min(at, style.items.size());
      style.items.insert(style.items.begin() + std::ptrdiff_t(i), std::move(item));
      style.currentItem = i;
    };
    if (document->GetSelection().empty()) {
      insert(document->GetScene().sceneStyle);
      document->SetDirtyToCanvas();
      document->UpdateAllViews(nullptr, 0x408, nullptr);
    } else {
      for (Morlaven::cMvObject* object : document->GetSelection())
        if (auto* graphic = dynamic_cast<Morlaven::cMvGraphic*>(object)) {
          Dirty(*document, *graphic);
          insert(graphic->layerStyle);
          Restyled(*document, *graphic);
        }
      document->UpdateAllViews(nullptr, 0x10, nullptr);
    }
    // The copy was not edited on this path. Reload fetches it again, and the currentItem set by
    // the insertion makes the new row current.
    Reload();
    return;
  }
  auto item = Style::MakeItem(kind);
  if (!item) return;
  const std::size_t i = std::min(at, m_copy.items.size());
  m_copy.items.insert(m_copy.items.begin() + std::ptrdiff_t(i), std::move(item));
  // The flags are sized for the longer list before SelectRow marks the new row in it.
  m_selected.assign(m_copy.items.size(), false);
  ++refills;
  SelectRow(i);
  if (seams.refreshNavigator) seams.refreshNavigator();
}

void cModel::Delete() {
  cMvDoc* document = Document();
  const bool scene = document && document->GetSelection().empty();
  std::vector<Morlaven::cMvGraphic*> targets;
  if (document) {
    RecordBackup(*document);
    // Chosen before anything is erased, while the signature of the copy still describes the
    // document's lists.
    if (!scene) targets = MatchingGraphics(*document, KindsOf(m_copy));
    for (auto* graphic : targets) Dirty(*document, *graphic);
  }
  const std::size_t rows = m_copy.items.size();
  std::vector<bool> selected = m_selected;
  selected.resize(rows, false);
  std::size_t next = kNone;
  bool currentGone = false;
  // i walks the original rows, while j is the same row's place in the shrinking lists. Deleting
  // rows 1 and 2 of four erases index 1 twice, and row 3 ends at index 1.
  std::size_t j = 0;
  for (std::size_t i = 0; i < rows; ++i) {
    if (!selected[i]) {
      // The current row survives, but moves up by the number of rows deleted above it.
      if (i == m_current) next = j;
      ++j;
      continue;
    }
    if (scene) {
      cStyle& style = document->GetScene().sceneStyle;
      if (j < style.items.size()) style.items.erase(style.items.begin() + std::ptrdiff_t(j));
    }
    for (auto* graphic : targets) {
      cStyle& style = graphic->layerStyle;
      if (j < style.items.size()) style.items.erase(style.items.begin() + std::ptrdiff_t(j));
    }
    m_copy.items.erase(m_copy.items.begin() + std::ptrdiff_t(j));
    if (i == m_current) {
      currentGone = true;
      // The item that slides into the gap becomes current.
      next = j;
    }
  }
  // Checked after the loop, because later deletions can shorten the list further. With three rows,
  // deleting 1 and 2 while 1 is current leaves next at 1 and one item, so it becomes 0. An emptied
  // list has no current row.
  if (currentGone && next != kNone && next >= m_copy.items.size())
    next = m_copy.items.empty() ? kNone : m_copy.items.size() - 1;
  m_selected.assign(m_copy.items.size(), false);
  m_current = next;
  for (auto* graphic : targets) {
    if (next != kNone) graphic->layerStyle.currentItem = next;
    Restyled(*document, *graphic);
  }
  ++refills;
  if (next != kNone) {
    SelectRow(next);
  }
  if (document) {
    if (scene) {
      if (next != kNone) document->GetScene().sceneStyle.currentItem = next;
      document->SetDirtyToCanvas();
    }
    document->UpdateAllViews(nullptr, 0x408, nullptr);
  }
  if (seams.relayout) seams.relayout();
  if (seams.refreshNavigator) seams.refreshNavigator();
}

void cModel::MoveRows(const std::vector<std::size_t>& rows, std::size_t target) {
  const std::size_t count = m_copy.items.size();
  if (rows.empty() || count == 0) return;
  const std::vector<std::size_t> order = MoveOrder(count, rows, target);
  // Taken before the copy is permuted, since the document's styles are still in the old order when
  // they are compared.
  const std::vector<std::int32_t> kinds = KindsOf(m_copy);
  cMvDoc* document = Document();
  if (document) {
    RecordBackup(*document);
    if (document->GetSelection().empty()) {
      cStyle& style = document->GetScene().sceneStyle;
      if (KindsOf(style) == kinds) Permute(style, order);
      document->SetDirtyToCanvas();
    } else {
      for (auto* graphic : MatchingGraphics(*document, kinds)) {
        Dirty(*document, *graphic);
        Permute(graphic->layerStyle, order);
        Restyled(*document, *graphic);
      }
    }
  }
  // The copy gets the same order as the document's styles, so no Reload is needed afterwards.
  Permute(m_copy, order);
  // The selection and the current row follow their items.
  std::vector<bool> selected(count, false);
  std::size_t current = kNone;
  for (std::size_t n = 0; n < count; ++n) {
    if (order[n] < m_selected.size() && m_selected[order[n]]) selected[n] = true;
    // With order 0, 2, 1, 3 and current row 1, the match is at n = 2. A current row of kNone
    // matches nothing and stays kNone.
    if (order[n] == m_current) current = n;
  }
  m_selected = selected;
  m_current = current;
  if (cStyle* shown = ShownStyle(); shown && current != kNone) shown->currentItem = current;
  ++refills;
  if (document) document->UpdateAllViews(nullptr, document->GetSelection().empty() ? 0x0C : 0x04, nullptr);
}

void cModel::MoveUp() {
  std::vector<std::size_t> rows;
  for (std::size_t i = 0; i < m_selected.size(); ++i)
    if (m_selected[i]) rows.push_back(i);
  // The rows are gathered in ascending order, so one selected row at the top stops the whole move.
  if (rows.empty() || rows.front() == 0) return;
  // Selected rows with gaps end up together: rows 1 and 3 of four give the order 1, 3, 0, 2.
  MoveRows(rows, rows.front() - 1);
  if (seams.refreshNavigator) seams.refreshNavigator();
}

void cModel::MoveDown() {
  std::vector<std::size_t> rows;
  for (std::size_t i = 0; i < m_selected.size(); ++i)
    if (m_selected[i]) rows.push_back(i);
  if (rows.empty() || rows.back() + 1 >= m_copy.items.size()) return;
  // The target counts the moved row itself and the one it passes: row 1 alone asks for 3 and lands
  // at 2 once it is taken out.
  MoveRows(rows, rows.back() + 2);
  if (seams.refreshNavigator) seams.refreshNavigator();
}

void cModel::Toggle(std::size_t row, bool enabled) {
  if (row >= m_copy.items.size()) return;
  lastToggled = row;
  // This sets the copy's flag alone; the document is reached through the change below, after its
  // backup is recorded.
  m_copy.items[row]->enabled = enabled ? 1 : 0;
  cStyleChange change;
  change.kind = StyleChangeKind::kItemEnabled;
  change.flag = enabled ? 1 : 0;
  // Passes the row explicitly, so a check box works on a row that is not selected.
  ApplyStyleChange(change, true, row);
}

void cModel::SetStyleEnabled(bool enabled) {
  cStyleChange change;
  change.kind = StyleChangeKind::kStyleEnabled;
  change.flag = enabled ? 1 : 0;
  ApplyStyleChange(change, true, cStyleChange::kFirstSelectedRow);
}

void cModel::ApplyStyleChange(cStyleChange& change, bool recordUndo, std::uint64_t itemIndex) {
  cMvDoc* document = Document();
  if (recordUndo && document) RecordBackup(*document);
  if (itemIndex == cStyleChange::kFirstSelectedRow) {
    const std::size_t first = FirstSelected();
    // With nothing selected the index becomes the row count, one past the last item.
    itemIndex = first != kNone ? first : m_copy.items.size();
  }
  // Written into the caller's change, which therefore carries the resolved row on return.
  change.itemIndex = itemIndex;
  // A change whose style is the copy itself has nothing to apply to it. The leading :: is
  // required, because the member of the same name hides the global function.
  if (change.style != &m_copy) ::ApplyStyleChange(change, m_copy);
  // The seam replaces the direct route, so the change goes down one of the two, not both.
  if (seams.applyToSelection)
    seams.applyToSelection(change);
  else
    ApplyStyleChangeToDocument(document, change, nullptr);
}

}  // namespace StyleListModel
