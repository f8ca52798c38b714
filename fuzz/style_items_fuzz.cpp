// The layer-style items with parameters as a damaged document or style set could
// carry them: any kind, every number taken from the input (small ones as the panels
// offer and extreme ones), on a small picture. The chain must not crash or ask for
// pictures beyond its limit; what it renders has the size the style's bounds give,
// and the recolouring items keep the object's alpha.
#include <climits>
#include <cstring>
#include <memory>

#include "document/styles/bevel_item.h"
#include "document/styles/fill_items.h"
#include "document/styles/frame_item.h"
#include "document/styles/shadow_items.h"
#include "fuzz/fuzz_support.h"

namespace {

// Mostly the panels' ranges (a little past them, up to `top`, negatives too); now
// and then a value far beyond any picture.
std::int32_t Number(cFuzzInput& in, std::uint32_t top = 40) {
  const std::uint8_t mode = in.Byte();
  if (mode < 200) return std::int32_t(in.Range(0, top + 20)) - 20;
  const std::uint32_t v = in.U32();
  switch (mode & 3) {
    case 0: return INT_MAX - std::int32_t(v & 0xFFFF);
    case 1: return INT_MIN + std::int32_t(v & 0xFFFF);
    case 2: return std::int32_t(v | 0x100000u);
    default: return -std::int32_t((v & 0x7FFFFFFFu) | 0x100000u);
  }
}

float Scale(cFuzzInput& in) {
  const std::uint32_t bits = in.U32();
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}

void Pixels(cFuzzInput& in, Painter::cPicture& p, int maxSide) {
  const int w = int(in.Range(1, std::uint32_t(maxSide))), h = int(in.Range(1, std::uint32_t(maxSide)));
  if (!p.Create32(w, h)) return;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p.SetPixel({x, y}, in.U32());
}

std::unique_ptr<Style::cStyle::cItem> MakeItem(cFuzzInput& in, std::int32_t type) {
  using namespace Style;
  auto item = Style::MakeItem(type);
  if (auto* s = dynamic_cast<cStyle::cShadow*>(item.get())) {
    s->colorFill.color = in.U32();
    s->softness = Number(in);
    s->distance = Number(in);
    s->angle = Number(in);
    s->blendMode = std::int32_t(in.Range(0, 31));
  } else if (auto* g = dynamic_cast<cStyle::cGlow*>(item.get())) {
    g->colorFill.color = in.U32();
    g->width = Number(in);
    g->softness = Number(in);
    g->blendMode = std::int32_t(in.Range(0, 31));
  } else if (auto* glass = dynamic_cast<cStyle::cGlassShadow*>(item.get())) {
    glass->height = Number(in);
    glass->startOpacity = Number(in);
    glass->distance = Number(in);
    glass->color = in.U32();
  } else if (auto* b = dynamic_cast<cStyle::cBevelAndEmboss*>(item.get())) {
    b->style = std::int32_t(in.Range(0, 5)) - 1;
    // The bevel page offers 0..20 for both; every target pixel searches a square twice
    // the size wide, so sizes past the page's range only cost time.
    b->size = Number(in, 24);
    b->softness = Number(in, 24);
    b->depth = Number(in);
    b->direction = in.Byte();
    b->lightAngle = Number(in);
    b->lightAltitude = Number(in);
    b->highlightColor = in.U32();
    b->shadowColor = in.U32();
  } else if (auto* c = dynamic_cast<cStyle::cColorFill*>(item.get())) {
    c->color = in.U32();
    c->blendMode = std::int32_t(in.Range(0, 31));
  } else if (auto* gf = dynamic_cast<cStyle::cGradationFillStyle*>(item.get())) {
    gf->gradationFill.Type = std::int32_t(in.Range(0, 4));
    gf->blendMode = std::int32_t(in.Range(0, 31));
    gf->opacity = Number(in);
    gf->scale = Number(in);
    gf->angle = Number(in);
    gf->transparent = in.Byte() & 1;
    gf->centerX = Number(in);
    gf->centerY = Number(in);
    gf->shortAxis = in.Byte() & 1;
  } else if (auto* t = dynamic_cast<cStyle::cTexture*>(item.get())) {
    t->fitMode = std::int32_t(in.Range(0, 2));
    t->flags = std::int32_t(in.Range(0, 7));
    t->scaleX = Scale(in);
    t->scaleY = Scale(in);
    t->blendMode = std::int32_t(in.Range(0, 31));
    t->opacity = Number(in);
    if (in.Bool()) {
      Painter::cPicture texture;
      Pixels(in, texture, 16);
      t->SetTexturePicture(texture);
    }
  } else if (auto* o = dynamic_cast<cStyle::cOutline*>(item.get())) {
    o->fillKind = std::int32_t(in.Range(0, 2));
    o->width = Number(in);
    o->colorFill.color = in.U32();
  } else if (auto* r = dynamic_cast<cStyle::cRound*>(item.get())) {
    r->radius = Number(in);
  } else if (auto* border = dynamic_cast<cStyle::cBorder*>(item.get())) {
    border->colorFill.color = in.U32();
    border->left = Number(in);
    border->top = Number(in);
    border->right = Number(in);
    border->bottom = Number(in);
  } else if (auto* f = dynamic_cast<cStyle::cFrame*>(item.get())) {
    f->frameKind = std::int32_t(in.Range(0, 2));
    f->stretchEdges = in.Byte() & 1;
    f->useAsMask = in.Byte() & 1;
    f->blendMode = std::int32_t(in.Range(0, 31));
    f->opacity = Number(in);
    f->scale = Number(in);
    for (int i = 0; i < 4; ++i) f->margins[i] = Number(in);
    for (int i = 0; i < 4; ++i) f->extents[i] = Number(in);
    if (in.Bool()) Pixels(in, f->source, 16);
    if (in.Bool()) f->BuildParts();
  }
  return item;
}

bool KeepsAlpha(const Style::cStyle::cItem& item) {
  using namespace Style;
  if (dynamic_cast<const cStyle::cColorFill*>(&item) || dynamic_cast<const cStyle::cInnerShadow*>(&item) ||
      dynamic_cast<const cStyle::cInnerGlow*>(&item) || dynamic_cast<const cStyle::cTexture*>(&item))
    return true;
  if (auto* g = dynamic_cast<const cStyle::cGradationFillStyle*>(&item)) return g->transparent == 0;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  cFuzzInput in(data, size);
  const std::int32_t type = std::int32_t(in.Range(1, 13));
  std::unique_ptr<Style::cStyle::cItem> item = MakeItem(in, type);
  FUZZ_CHECK(item != nullptr);
  Painter::cPicture source;
  Pixels(in, source, 24);
  if (source.IsEmpty()) return 0;

  Style::cStyle style;
  style.items.push_back(std::move(item));
  const cRect bounds = style.GetBounds({0, 0, source.width, source.height});
  Painter::cPicture destination;
  if (!style.Render(destination, source)) return 0;
  FUZZ_CHECK(destination.width == bounds.Width() && destination.height == bounds.Height());
  if (KeepsAlpha(*style.items[0]))
    for (int y = 0; y < source.height; ++y)
      for (int x = 0; x < source.width; ++x)
        FUZZ_CHECK(destination.PixelAt(x, y)[3] == source.PixelAt(x, y)[3]);
  return 0;
}
