// The attribute commands the panels and the main frame send the select tool:
// the colour of selected texts and shapes, the font and the paragraph alignment
// of selected texts. Each is one history step over copies of the objects, which
// the selection then holds and the change is made on.
#include "document/shape.h"
#include "document/text/text.h"
#include "editor/doc.h"
#include "editor/tools/select_tool.h"
#include "foundation/text_table.h"
#include "resources/resource_ids.h"

namespace {

using Morlaven::cMvObject;

bool IsText(const cMvObject* o) { return o && o->TypeNumber() == Morlaven::kMvTypeText; }

// The void pointer must have been made from a Pattern::cView pointer, or be null: the cast checks
// nothing.
Pattern::cView* AsSender(const void* sender) { return static_cast<Pattern::cView*>(const_cast<void*>(sender)); }

// The pointers hold only until the next history step, which swaps copies into the selection;
// gather them again after AddAction.
std::vector<cMvObject*> SelectedTexts(cMvDoc& doc) {
  std::vector<cMvObject*> texts;
  for (cMvObject* o : doc.GetSelection())
    if (IsText(o)) texts.push_back(o);
  return texts;
}

}  // namespace

// With record false the objects are changed in place and no history step is added. The stroke flag
// picks line or fill colour for shapes; texts take argb either way.
void cSelectTool::OnColorChanged(std::uint32_t argb, bool record, const void* sender, bool stroke) {
  if (!m_doc) return;
  bool any = false;
  // Looks before recording, so a selection without texts or shapes leaves no empty "Color" step.
  for (cMvObject* o : m_doc->GetSelection())
    if (IsText(o) || dynamic_cast<Morlaven::cMvShape*>(o)) any = true;
  if (!any) return;
  if (record) m_doc->AddAction(std::make_unique<cMvObjectBackupAction>(*m_doc, m_doc->GetSelection()),
                               GetUIText(IDS_COLOR));
  cRect area{};
  // Reads the selection afresh, because after a recorded step it holds the copies to be changed.
  for (cMvObject* o : m_doc->GetSelection()) {
    if (IsText(o)) {
      RectUnionInPlace(area, o->GetBounds(true));
      cFontStyle style;
      style.Color = argb;
      // The mask limits the change to the colour; the default values in the other fields of style
      // are not applied.
      static_cast<Morlaven::cMvText*>(o)->SetAttributeAll(style, cFontStyle::kFieldColor);
      o->Invalidate();
      RectUnionInPlace(area, o->GetBounds(true));
    } else if (auto* shape = dynamic_cast<Morlaven::cMvShape*>(o)) {
      RectUnionInPlace(area, o->GetBounds(true));
      (stroke ? shape->stroke.color : shape->fill.color) = argb;
      // The new colour shows only once the shape is rendered again, and its bounds are taken again
      // afterwards.
      shape->RenderShape();
      RectUnionInPlace(area, o->GetBounds(true));
    }
  }
  InvalidateRects(area, {}, true);
  m_doc->UpdateAllViews(AsSender(sender), 0x14, nullptr);
}

void cSelectTool::ApplyFontToTexts(std::uint32_t mask, bool record, const void* sender) {
  if (!m_doc) return;
  // This list serves only the backup; the loop below gathers the texts again to reach the copies.
  const std::vector<cMvObject*> texts = SelectedTexts(*m_doc);
  if (record)
    m_doc->AddAction(std::make_unique<cMvObjectBackupAction>(*m_doc, texts), GetUIText(IDS_ACTION_FONT));
  const cFontStyle& style = TextToolStyle().font;
  for (cMvObject* o : SelectedTexts(*m_doc)) {
    // Marked before and after the change, since new font fields can alter the text's extent and
    // the old area needs repainting too.
    m_doc->AddDirtyRect(o->GetBounds(true));
    static_cast<Morlaven::cMvText*>(o)->SetAttributeAll(style, mask);
    o->Invalidate();
    m_doc->AddDirtyRect(o->GetBounds(true));
  }
  m_doc->UpdateAllViews(AsSender(sender), 0x30, nullptr);
}

void cSelectTool::SetTextAlignment(std::int32_t alignment) {
  if (!m_doc) return;
  m_doc->AddAction(std::make_unique<cMvObjectBackupAction>(*m_doc, SelectedTexts(*m_doc)),
                   GetUIText(IDS_ACTION_TEXT_ALIGN));
  // Kept even when no text is selected, so text made later takes this alignment.
  TextToolStyle().alignment = alignment;
  for (cMvObject* o : SelectedTexts(*m_doc)) {
    m_doc->AddDirtyRect(o->GetBounds(true));
    static_cast<Morlaven::cMvText*>(o)->SetAlignmentAll(alignment);
    o->Invalidate();
    m_doc->AddDirtyRect(o->GetBounds(true));
  }
  m_doc->UpdateAllViews(nullptr, 0x30, nullptr);
}
