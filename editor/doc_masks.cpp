// Layer masks of the current graphic, and the blend mode and opacity of the
// selected objects.
#include <algorithm>
#include <iterator>

#include "editor/actions/object_apply_actions.h"
#include "editor/doc.h"
#include "editor/update_hints.h"
#include "foundation/text_table.h"
#include "resources/resource_ids.h"

using Morlaven::cMvBackground;
using Morlaven::cMvGraphic;
using Morlaven::cMvObject;

namespace {

struct cBlendName {
  std::int32_t mode;
  std::int32_t text;
};

constexpr cBlendName kBlendNames[] = {
    {0, IDS_BLENDING_NORMAL},      {1, IDS_BLENDING_ADD},         {2, IDS_BLENDING_AVERAGE},
    {3, IDS_BLENDING_BURN},        {4, IDS_BLENDING_COLOR_BURN},  {5, IDS_BLENDING_COLOR},
    {6, IDS_BLENDING_COLOR_DODGE}, {7, IDS_BLENDING_DARKEN},      {8, IDS_BLENDING_DIFFERENCE},
    {9, IDS_BLENDING_DODGE},       {10, IDS_BLENDING_EXCLUSION},  {11, IDS_BLENDING_HARD_LIGHT},
    {12, IDS_BLENDING_HUE},        {13, IDS_BLENDING_LIGHTEN},    {14, IDS_BLENDING_MULTIPLY},
    {15, IDS_BLENDING_NEGATION},   {16, IDS_BLENDING_OVERLAY},    {17, IDS_BLENDING_PIN_LIGHT},
    {18, IDS_BLENDING_SATURATION}, {19, IDS_BLENDING_SCREEN},     {20, IDS_BLENDING_SOFT_LIGHT},
    {21, IDS_BLENDING_SUBTRACT},   {22, IDS_BLENDING_VALUE},      {23, IDS_BLENDING_COPY},
    {24, IDS_BLENDING_ERASE},      {25, IDS_BLENDING_ALPHA_MAX},  {26, IDS_BLENDING_RGB},
    {27, IDS_BLENDING_CONTOUR},
};

constexpr std::uint32_t kMaskHints = MvHint::kAttributes;
constexpr std::uint32_t kOpacityHints = MvHint::kAttributes | MvHint::kPixels;

// The selected objects other than backgrounds, in selection order.
cMvDoc::tObjectList WithoutBackgrounds(const cMvDoc::tObjectList& selection) {
  cMvDoc::tObjectList objects;
  for (cMvObject* object : selection)
    if (!dynamic_cast<cMvBackground*>(object)) objects.push_back(object);
  return objects;
}

// "%s %s" with the object's name for exactly one object, else the text alone.
Container::cWideString LabelFor(const char16_t* text, const cMvDoc::tObjectList& objects) {
  Container::cWideString label;
  if (objects.size() == 1)
    label.Format(u"%s %s", text, objects.front()->name.c_str());
  else
    label.Assign(text);
  return label;
}

}  // namespace

const char16_t* GetBlendModeName(std::int32_t mode) {
  for (const cBlendName& entry : kBlendNames)
    if (entry.mode == mode) return GetUIText(entry.text);
  return u"";
}

// --- layer masks ---

namespace {

// The current graphic, or null.
cMvGraphic* CurrentGraphic(cMvDoc& document) { return dynamic_cast<cMvGraphic*>(document.GetCurrentObject()); }

}  // namespace

cMvObject* cMvDoc::AddLayerMask() {
  cMvGraphic* graphic = CurrentGraphic(*this);
  if (!graphic || graphic->layerMask || dynamic_cast<cMvBackground*>(graphic)) return graphic;
  auto* copy = static_cast<cMvGraphic*>(ReplaceWithCopy(graphic, GetUIText(IDS_LAYER_MASK_ADD)));
  if (!copy) return graphic;
  copy->CreateLayerMask();
  copy->MarkStyleDirty();
  m_maskEditing = true;
  SetModified(true);
  UpdateAllViews(nullptr, kMaskHints, copy);
  return copy;
}

cMvObject* cMvDoc::DeleteLayerMask() {
  cMvGraphic* graphic = CurrentGraphic(*this);
  if (!graphic || !graphic->layerMask) return graphic;
  auto* copy = static_cast<cMvGraphic*>(ReplaceWithCopy(graphic, GetUIText(IDS_LAYER_MASK_DELETE)));
  if (!copy) return graphic;
  copy->layerMask.reset();
  copy->MarkStyleDirty();
  copy->Invalidate();
  m_maskEditing = false;
  SetModified(true);
  UpdateAllViews(nullptr, kMaskHints, copy);
  return copy;
}

cMvObject* cMvDoc::ApplyLayerMask() {
  cMvGraphic* graphic = CurrentGraphic(*this);
  if (!graphic || !graphic->layerMask) return graphic;
  cMvGraphic* image = nullptr;
  if (dynamic_cast<Morlaven::cMvImage*>(graphic)) {
    image = static_cast<cMvGraphic*>(ReplaceWithCopy(graphic, GetUIText(IDS_LAYER_MASK_APPLY)));
  } else {
    graphic->GetPicture();  // the look the image keeps is rendered first
    image = ReplaceWithImage(graphic, GetUIText(IDS_LAYER_MASK_ENABLE));
  }
  if (!image) return graphic;
  image->ApplyLayerMask();
  image->MarkStyleDirty();
  image->Invalidate();
  m_maskEditing = false;
  SetModified(true);
  UpdateAllViews(nullptr, kMaskHints, image);
  return image;
}

cMvObject* cMvDoc::ToggleLayerMask() {
  cMvGraphic* graphic = CurrentGraphic(*this);
  if (!graphic || !graphic->layerMask) return graphic;
  auto* copy = static_cast<cMvGraphic*>(ReplaceWithCopy(graphic, GetUIText(IDS_LAYER_MASK_ENABLE)));
  if (!copy) return graphic;
  copy->layerMaskEnabled = copy->layerMaskEnabled ? 0 : 1;
  copy->MarkStyleDirty();
  SetModified(true);
  UpdateAllViews(nullptr, kMaskHints, copy);
  return copy;
}

// --- blend mode and opacity ---

void cMvDoc::SetBlendMode(std::int32_t mode) {
  const tObjectList objects = WithoutBackgrounds(m_selection);
  const Container::cWideString label = LabelFor(GetBlendModeName(mode), objects);
  AddAction(std::make_unique<cMvObjectBlendingAction>(*this, objects, mode), label.c_str());
  UpdateAllViews(nullptr, MvHint::kContent, nullptr);
}

void cMvDoc::SetOpacity(std::uint8_t opacity, bool record, Pattern::cView* sender) {
  const tObjectList objects = WithoutBackgrounds(m_selection);
  // A drag works on the objects selected now; what it kept for others is over.
  std::erase_if(m_opacityDrag, [&](const cOpacityDrag& entry) {
    return std::find(objects.begin(), objects.end(), entry.graphic) == objects.end();
  });
  auto dragOf = [&](const cMvGraphic* graphic) {
    return std::find_if(m_opacityDrag.begin(), m_opacityDrag.end(),
                        [&](const cOpacityDrag& entry) { return entry.graphic == graphic; });
  };
  if (record) {
    // The drag changed the objects without a record: when this commits the dragged
    // value (a slider's release), their values from before it go back first (where
    // nothing else changed them since), so that the entry's undo restores them. A
    // new value is a step of its own (a spin arrow's next press after its held
    // repeats, which followed that press's recorded step).
    for (cMvObject* object : objects)
      if (auto* graphic = dynamic_cast<cMvGraphic*>(object))
        if (auto it = dragOf(graphic);
            it != m_opacityDrag.end() && graphic->opacity == it->dragged && opacity == it->dragged)
          graphic->opacity = it->before;
    m_opacityDrag.clear();
    const Container::cWideString label = LabelFor(GetUIText(IDS_OPACITY), objects);
    AddAction(std::make_unique<cMvObjectOpacityAction>(*this, objects, opacity), label.c_str());
  } else {
    for (cMvObject* object : objects) {
      auto* graphic = dynamic_cast<cMvGraphic*>(object);
      if (!graphic) continue;
      auto it = dragOf(graphic);
      if (it == m_opacityDrag.end()) it = m_opacityDrag.insert(m_opacityDrag.end(), {graphic, graphic->opacity, 0});
      it->dragged = opacity;
      graphic->opacity = opacity;
      AddDirtyRect(graphic->GetBounds(true));
    }
  }
  UpdateAllViews(sender, kOpacityHints, nullptr);
}
