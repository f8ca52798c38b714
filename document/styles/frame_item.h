#pragma once
// A picture frame around or over the object: one picture stretched over it, or
// a frame sliced into corners and edges that reach outside the object.
#include <cstdint>

#include "document/styles/style.h"
#include "foundation/wide_string.h"
#include "raster/picture.h"

namespace Style {

class cStyle::cFrame : public cStyle::cItem {
 public:
  enum PartIndex { TopLeft, Top, TopRight, Right, BottomRight, Bottom, BottomLeft, Left };
  enum Side { SideLeft, SideTop, SideRight, SideBottom };

  std::unique_ptr<cItem> Clone() const override;
  // The sliced frame grows each side by its extent x scale / 100.
  cRect GetBounds(const cRect& in) const override;
  void Render(Painter::cPicture& destination, const Painter::cPicture& source) override;
  std::int64_t SizeInBytes() const override { return sizeof(*this); }
  void Scale(cPoint, cPoint) override {}

  // Takes the frame a user picked from a frame set (not its enabled flag, blend
  // mode or opacity), then rebuilds the parts.
  void Assign(const cFrame& other);
  // Cuts the eight parts from the (scaled) frame picture along the margins.
  void BuildParts();
  // The bytes BuildParts would allocate, so a reader can refuse a frame too
  // large for its limits before building it.
  std::uint64_t PartBytes() const;

  Painter::cPicture parts[8];
  Container::cWideString name;
  std::int32_t frameKind = 1;  // 0 one picture stretched, 1 sliced
  std::uint8_t stretchEdges = 0;
  std::uint8_t useAsMask = 0;
  Container::cWideString frameSet;  // where the frame came from; not drawn, not stored
  Container::cWideString frameName;
  std::int32_t blendMode = 0;
  std::int32_t opacity = 255;
  std::int32_t scale = 100;  // percent
  std::int32_t margins[4] = {0, 0, 0, 0};  // left, top, right, bottom cut lines
  std::int32_t extents[4] = {0, 0, 0, 0};  // reach outside the object
  Painter::cPicture source;

 private:
  struct cCut {
    std::int64_t left, top, right, bottom;
  };
  bool IsScaled() const { return scale != 100 && scale >= 10 && scale <= 200; }
  // The eight cut rectangles in the (scaled) frame picture, TopLeft empty when
  // its margins are 0; false when there is nothing to cut.
  bool ComputeCuts(cCut cuts[8]) const;
};

}  // namespace Style
