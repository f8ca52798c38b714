#pragma once
// A layer style: an ordered chain of effect items that turns a source picture
// into a decorated, possibly larger picture. Each enabled item reads the
// previous item's result; the style owns its items.
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/rect.h"
#include "foundation/wide_string.h"
#include "raster/picture.h"

namespace Style {

// The item kinds by the number under which documents and style sets store them.
enum ItemType : std::int32_t {
  kOutline = 1,
  kDropShadow = 2,
  kInnerShadow = 3,
  kOuterGlow = 4,
  kInnerGlow = 5,
  kBevelAndEmboss = 6,
  kGlassShadow = 7,
  kFrame = 8,
  kColorFill = 9,
  kGradationFill = 10,
  kTexture = 11,
  kRound = 12,
  kBorder = 13,
};

class cStyle {
 public:
  class cItem;
  // The thirteen item kinds (item headers: shadow_items.h, bevel_item.h,
  // fill_items.h, frame_item.h).
  class cShadow;
  class cDropShadow;
  class cInnerShadow;
  class cGlow;
  class cOuterGlow;
  class cInnerGlow;
  class cGlassShadow;
  class cBevelAndEmboss;
  class cColorFill;
  class cGradationFillStyle;
  class cTexture;
  class cOutline;
  class cRound;
  class cBorder;
  class cFrame;

  class cItem {
   public:
    cItem() = default;
    virtual ~cItem() = default;
    // Deep copy of the item's own class; null only when memory is short.
    virtual std::unique_ptr<cItem> Clone() const = 0;
    // The in rectangle grown by whatever the item draws outside it. The grown
    // size must depend only on the size of in.
    virtual cRect GetBounds(const cRect& in) const = 0;
    // Draws source with the effect into destination, which the chain has
    // already created at the size GetBounds gives; the source's pixel (0, 0)
    // belongs at (-g.left, -g.top), g = GetBounds({0, 0, w, h}).
    virtual void Render(Painter::cPicture& destination, const Painter::cPicture& source) = 0;
    // Size of the item object itself, without the pixel buffers it owns.
    virtual std::int64_t SizeInBytes() const { return sizeof(cItem); }
    // Rescales pixel measures after the owner was resized from oldSize to newSize.
    virtual void Scale(cPoint newSize, cPoint oldSize) = 0;

    std::uint8_t enabled = 1;

   protected:
    cItem(const cItem&) = default;
    cItem& operator=(const cItem&) = default;
  };

  cStyle() = default;
  // An empty style, then Assign; throws std::bad_alloc when an item cannot be copied.
  cStyle(const cStyle& other);
  cStyle& operator=(const cStyle& other);
  ~cStyle() = default;

  // Copies the other's items (enabled or not), name, preview picture, enabled
  // and second flag. False, with this style unchanged, when an item cannot be
  // copied.
  bool Assign(const cStyle& other);
  // in when in is empty or there are no items; otherwise in grown by every
  // enabled item in list order.
  cRect GetBounds(const cRect& in) const;
  // Runs the chain of enabled items from source into destination. Without an
  // enabled item the destination is a plain 32-bit copy of the source. When an
  // item's picture cannot be created the remaining items are skipped and the
  // destination takes the last picture the chain made (the source when none);
  // the answer is then false.
  bool Render(Painter::cPicture& destination, const Painter::cPicture& source) const;
  // Scale of every item, enabled or not.
  void Scale(cPoint newSize, cPoint oldSize);
  bool HasItems() const { return !items.empty(); }

  std::int32_t reserved = 0;  // not copied, not stored
  // The item the style list shows as current; all bits set for none. Not copied, not stored.
  std::uint64_t currentItem = ~std::uint64_t(0);
  Painter::cPicture previewPicture;
  std::uint8_t enabled = 1;
  std::uint8_t secondFlag = 0;
  std::vector<std::unique_ptr<cItem>> items;
  Container::cWideString name;
};

struct cItemKind {
  ItemType type;
  const char* className;
  // A new item of the kind with its construction values.
  std::unique_ptr<cStyle::cItem> (*make)();
};
// The thirteen kinds in type order.
extern const cItemKind kItemKinds[13];
// A new item of the stored type number; null for a number that names no kind.
std::unique_ptr<cStyle::cItem> MakeItem(std::int32_t type);

// Puts colour c (0xAARRGGBB) behind the pixel (bytes B, G, R, A) with coverage k:
// destination-over of one colour, integer arithmetic.
void BlendColorBehind(std::uint8_t* pixel, std::uint32_t color, std::uint8_t coverage);

}  // namespace Style
