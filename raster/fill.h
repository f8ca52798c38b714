#pragma once
// What a span of coverage does to a target. The rasterizer calls Begin once with
// the target and the rendered area (target coordinates), FillSpans with batches of
// up to 256 spans, then End. Fills do not clip: every span lies inside the target.
#include <cstdint>
#include <vector>

#include "foundation/rect.h"
#include "foundation/wide_string.h"
#include "raster/gradation.h"

namespace Painter {

class cPicture;
class cChannel;

class cFill {
 public:
  // A run of `length` pixels to the right of (x, y), all with one coverage
  // (255 fully covered).
  struct cSpan {
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::uint16_t length = 0;
    std::uint8_t coverage = 0;
  };

  virtual ~cFill() = default;
  // The target is the picture, or the channel for a channel fill; not owned.
  virtual void Begin(void* target, const cRect& area);
  virtual void FillSpans(int count, const cSpan* spans) = 0;
  virtual void End();

  std::uint8_t fillRule = 1;  // 1 non-zero winding, 0 even-odd
  void* target = nullptr;

 protected:
  cPicture* Picture() const { return static_cast<cPicture*>(target); }
};

// One colour, its alpha scaled by each span's coverage.
class cSolidFill : public cFill {
 public:
  explicit cSolidFill(std::uint32_t argb = 0xFF000000u) : color(argb) {}
  void FillSpans(int count, const cSpan* spans) override;
  std::uint32_t color;
};

// A colour, possibly transparent, shown over a two-colour checkerboard anchored
// at the target's origin. A cell side of 0 makes that axis one cell.
class cColorOnGridFill : public cFill {
 public:
  void FillSpans(int count, const cSpan* spans) override;
  std::uint32_t color = 0;
  std::int32_t cellWidth = 8;
  std::int32_t cellHeight = 8;
  std::uint32_t gridColorA = 0xFFFFFFFFu;
  std::uint32_t gridColorB = 0xFFCCCCCCu;
};

// Overwrites the target channel's bytes with each span's coverage.
class cChannelFill : public cFill {
 public:
  void FillSpans(int count, const cSpan* spans) override;
};

// A gradation painted as a linear, radial, rectangle or angle gradient between
// BeginPoint and EndPoint (target pixels).
class cGradationFill : public cFill {
 public:
  enum GradationType : std::int32_t { Linear = 0, Radial = 1, Rectangle = 2, Angle = 3 };

  cGradationFill();
  cGradationFill(const cGradationFill& other) { CopyConstruct(other); }
  cGradationFill& operator=(const cGradationFill& other) {
    Assign(other);
    return *this;
  }
  ~cGradationFill() override = default;
  void CopyConstruct(const cGradationFill& other) { Assign(other); }
  void Assign(const cGradationFill& other);

  // Stores the target and builds the table: L = |EndPoint - BeginPoint|
  // truncated; 256 entries for Angle, L for the others. When L is 0 the table
  // keeps what it held (nothing after End), and then nothing is painted.
  void Begin(void* target, const cRect& area) override;
  void FillSpans(int count, const cSpan* spans) override;
  // Forgets the target and releases the table.
  void End() override;

  // Blends the gradation over every pixel of an Argb32 picture with the opacity
  // (0..255) as coverage. Leaves the table built.
  void FillPicture(cPicture& picture, std::uint8_t opacity);
  // Row y of FillPicture over a picture `width` pixels wide, blended into `row`,
  // after Begin(nullptr, {0, 0, width, height}). Rows may be painted on several
  // threads at once.
  void FillPictureRow(std::int32_t y, std::int32_t width, std::uint8_t opacity, std::uint8_t* row);

  // Entries longer than this are not built: a gradient that long is wider than
  // any picture many times over and would only exhaust memory.
  static constexpr std::int64_t kMaxTableLength = std::int64_t(1) << 24;

  std::int32_t Type = Linear;  // any other value paints as Linear
  Container::cWideString Name;
  cGradation gradation;
  cPoint BeginPoint{0, 0};
  cPoint EndPoint{100, 0};
  std::vector<std::uint32_t> table;

 private:
  template <bool kPicture>
  void Paint(std::int32_t x, std::int32_t y, std::int32_t length, std::uint8_t coverage,
             std::uint8_t* row);
};

}  // namespace Painter
