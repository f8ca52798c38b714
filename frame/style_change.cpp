/*
 * Carries one edit record into a style by first matching its kind against ranges, then finding the
 * target item by index and class, then writing the one field or block the kind names. A lookup
 * that fails, a missing pointer or an unknown kind ends in false before anything is written. The
 * document function runs the same routine over the scene's style or over each selected graphic,
 * and does not look at its result, so redraw and view updates happen whether or not a style took
 * the change.
 */
#include "frame/style_change.h"

#include "document/picture_object.h"
#include "document/scene.h"
#include "document/styles/bevel_item.h"
#include "document/styles/fill_items.h"
#include "document/styles/frame_item.h"
#include "document/styles/shadow_items.h"
#include "editor/doc.h"

namespace {

using Style::cStyle;
namespace K = StyleChangeKind;

// Two checks stand behind every typed edit: the index must be in range and the item there must be
// of class Item. Callers get null for either failure and turn it into false.
template <class Item>
Item* ItemAt(cStyle& style, std::uint64_t index) {
  // Compared in 64 bits before the narrowing cast, so an all-ones index such as kFirstSelectedRow
  // fails here instead of being cut to a small valid one.
  if (index >= style.items.size()) return nullptr;
  return dynamic_cast<Item*>(style.items[std::size_t(index)].get());
}

// Every field of a gradation fill block; the page's own copy onto itself is a no-op.
bool CopyGradationBlock(cStyle::cGradationFillStyle& to, const cStyle::cGradationFillStyle& from) {
  // Source and target may be the same object when a record points into the style being edited. It
  // counts as success, since the values are already in place.
  if (&to == &from) return true;
  to.gradationFill.Assign(from.gradationFill);
  to.blendMode = from.blendMode;
  to.opacity = from.opacity;
  to.scale = from.scale;
  to.angle = from.angle;
  to.transparent = from.transparent;
  to.centerX = from.centerX;
  to.centerY = from.centerY;
  to.shortAxis = from.shortAxis;
  return true;
}

}  // namespace

// Kinds are tested by range, so the numeric order in StyleChangeKind matters: a new kind placed
// inside a range reaches that group's branch and its item class.
bool ApplyStyleChange(const cStyleChange& c, cStyle& style) {
  const std::uint64_t i = c.itemIndex;
  switch (c.kind) {
    case K::kReplaceStyle:
      // A null source or the style itself gives false, unlike the frame and gradation blocks,
      // where a copy onto itself reports true.
      return c.style && c.style != &style && style.Assign(*c.style);
    case K::kStyleEnabled:
      style.enabled = c.flag;
      return true;
    case K::kItemEnabled:
      // The enabled flag belongs to the item base, so no class is required and ItemAt is not used;
      // the bounds check has to be made here. With 3 items, index 3 is refused.
      if (i >= style.items.size()) return false;
      style.items[std::size_t(i)]->enabled = c.flag;
      return true;
    default:
      break;
  }
  // This range has a hole: kind 8 lies between 6 and 10 but has no case, so it finds the outline
  // and then returns false from the default.
  if (c.kind >= K::kOutlineFillKind && c.kind <= K::kOutlineWidth) {
    auto* o = ItemAt<cStyle::cOutline>(style, i);
    if (!o) return false;
    switch (c.kind) {
      case K::kOutlineFillKind: o->fillKind = c.value; return true;
      case K::kOutlineColor: o->colorFill.color = c.color; return true;
      case K::kOutlineGradation:
        if (c.gradationBlock) return CopyGradationBlock(o->gradationFill, *c.gradationBlock);
        // With a plain gradation only the nested fill is replaced; the blend mode, opacity, scale,
        // angle and center keep their values.
        if (!c.gradation) return false;
        o->gradationFill.gradationFill = *c.gradation;
        return true;
      case K::kOutlineWidth: o->width = c.value; return true;
      default: return false;
    }
  }
  if (c.kind >= K::kBorderColor && c.kind <= K::kBorderWidths) {
    auto* b = ItemAt<cStyle::cBorder>(style, i);
    if (!b) return false;
    // The range holds just kinds 13 and 14, so the else branch means widths. All four sides are
    // written together, so the sender must fill in the unchanged ones too.
    if (c.kind == K::kBorderColor) {
      b->colorFill.color = c.color;
    } else {
      b->left = c.left;
      b->top = c.top;
      b->right = c.right;
      b->bottom = c.bottom;
    }
    return true;
  }
  if (c.kind == K::kRoundRadius) {
    auto* r = ItemAt<cStyle::cRound>(style, i);
    if (!r) return false;
    r->radius = c.value;
    return true;
  }
  // Kinds 20 to 24 have no gaps, so the default below can only be kShadowBlend. A kind added to
  // this range without its own case would be written as a blend mode; the glow and glass branches
  // rely on the same rule.
  if (c.kind >= K::kShadowColor && c.kind <= K::kShadowBlend) {
    auto* s = ItemAt<cStyle::cShadow>(style, i);
    if (!s) return false;
    switch (c.kind) {
      case K::kShadowColor: s->colorFill.color = c.color; return true;
      case K::kShadowDistance: s->distance = c.value; return true;
      case K::kShadowAngle: s->angle = c.value; return true;
      case K::kShadowSoftness: s->softness = c.value; return true;
      default: s->blendMode = c.value; return true;
    }
  }
  if (c.kind >= K::kGlowColor && c.kind <= K::kGlowBlend) {
    auto* g = ItemAt<cStyle::cGlow>(style, i);
    if (!g) return false;
    switch (c.kind) {
      case K::kGlowColor: g->colorFill.color = c.color; return true;
      case K::kGlowWidth: g->width = c.value; return true;
      case K::kGlowSoftness: g->softness = c.value; return true;
      default: g->blendMode = c.value; return true;
    }
  }
  if (c.kind >= K::kGlassColor && c.kind <= K::kGlassDistance) {
    auto* g = ItemAt<cStyle::cGlassShadow>(style, i);
    if (!g) return false;
    switch (c.kind) {
      case K::kGlassColor: g->color = c.color; return true;
      case K::kGlassHeight: g->height = c.value; return true;
      case K::kGlassRadius: g->startOpacity = c.value; return true;
      default: g->distance = c.value; return true;
    }
  }
  if (c.kind == K::kFrame) {
    auto* f = ItemAt<cStyle::cFrame>(style, i);
    if (!f || !c.frame) return false;
    // The record may carry the very frame found in the style, and then there is nothing to assign.
    if (f != c.frame) f->Assign(*c.frame);
    return true;
  }
  if (c.kind >= K::kBevelStyle && c.kind <= K::kBevelShadow) {
    auto* b = ItemAt<cStyle::cBevelAndEmboss>(style, i);
    if (!b) return false;
    switch (c.kind) {
      case K::kBevelStyle: b->style = c.value; return true;
      case K::kBevelSize: b->size = c.value; return true;
      case K::kBevelSoftness: b->softness = c.value; return true;
      case K::kBevelDepth: b->depth = c.value; return true;
      case K::kBevelDirection: b->direction = c.flag; return true;
      case K::kBevelAngle: b->lightAngle = c.value; return true;
      case K::kBevelAltitude: b->lightAltitude = c.value; return true;
      case K::kBevelHighlight: b->highlightColor = c.color; return true;
      case K::kBevelShadow: b->shadowColor = c.color; return true;
      default: return false;
    }
  }
  if (c.kind >= K::kTexturePicture && c.kind <= K::kTextureFlags) {
    auto* t = ItemAt<cStyle::cTexture>(style, i);
    if (!t) return false;
    switch (c.kind) {
      case K::kTexturePicture:
        if (!c.texture) return false;
        t->SetTexturePicture(*c.texture);
        return true;
      case K::kTextureFit: t->fitMode = c.value; return true;
      case K::kTextureScale:
        t->scaleX = float(c.x);
        t->scaleY = float(c.y);
        return true;
      case K::kTextureBlend: t->blendMode = c.value; return true;
      case K::kTextureOpacity: t->opacity = c.value; return true;
      case K::kTextureFlags: t->flags = c.value; return true;
      default: return false;
    }
  }
  if (c.kind == K::kColorFillColor || c.kind == K::kColorFillBlend) {
    auto* f = ItemAt<cStyle::cColorFill>(style, i);
    if (!f) return false;
    if (c.kind == K::kColorFillColor)
      f->color = c.color;
    else
      f->blendMode = c.value;
    return true;
  }
  if (c.kind == K::kGradationFillGradation) {
    auto* g = ItemAt<cStyle::cGradationFillStyle>(style, i);
    // Here the item itself is the block, where an outline holds one as a member. A null item skips
    // this line and is refused by the next.
    if (g && c.gradationBlock) return CopyGradationBlock(*g, *c.gradationBlock);
    if (!g || !c.gradation) return false;
    g->gradationFill = *c.gradation;
    return true;
  }
  // Reached by kinds outside every group, such as 2 or 70; the style is untouched.
  return false;
}

void ApplyStyleChangeToDocument(cMvDoc* document, const cStyleChange& change, Pattern::cView* sender) {
  if (!document) return;
  if (document->GetSelection().empty()) {
    ApplyStyleChange(change, document->GetScene().sceneStyle);
    document->SetDirtyToCanvas();
    document->UpdateAllViews(sender, 0x0C, nullptr);
    return;
  }
  for (Morlaven::cMvObject* object : document->GetSelection()) {
    auto* graphic = dynamic_cast<Morlaven::cMvGraphic*>(object);
    if (!graphic) continue;
    // Marked before the edit as well as after it: if the bounds shrink or move, the later
    // rectangle alone would leave the old area undrawn.
    document->AddDirtyRect(graphic->GetBounds(true));
    // One index serves the whole selection, so a graphic whose style has another class of item at
    // that place keeps its style.
    ApplyStyleChange(change, graphic->layerStyle);
    graphic->needsRender = 1;
    graphic->MarkStyleDirty();
    document->AddDirtyRect(graphic->GetBounds(true));
  }
  // Sent once after the loop, when every graphic already has its new state.
  document->UpdateAllViews(sender, 0x04, nullptr);
}
