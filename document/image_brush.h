#pragma once
// The brush every painting tool paints with: a generated round tip or a set of
// brush images fitted to colour, flip, turn and soft edge, laid down as dabs
// with size, rotation, opacity, scatter and colour dynamics and tablet
// pressure; plus the clone stamp's copying dab and the spray dab.
//
// Settings arrive unchecked (brush-set files, option pages). Every tip and dab
// picture is made through cPicture::Create, so a setting that asks for a side
// outside 1..32767 makes no picture: RebuildTips answers false and the brush
// stamps nothing until a later rebuild succeeds.
//
// Random dynamics draw from the calling thread's generator (NextRandom) and
// never seed it, so a stroke repeats when the thread's state is set first.
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/rect.h"
#include "foundation/wide_string.h"
#include "raster/dab_stepping.h"
#include "raster/picture.h"

namespace Painter {
class cCanvas;
}

namespace Morlaven {

// The application's pen record; the brush reads the first two fields and
// copies the record whole.
struct cPenRecord {
  std::uint8_t hasPressure = 0;
  float pressure = 1.0f;  // 0 to 1
  std::uint8_t rest[12] = {};
};
static_assert(sizeof(cPenRecord) == 20);

// a when a equals b, else a + rnd % (b - a) (the remainder keeps rnd's sign,
// so the result lies between a and b either way).
std::int32_t RandomInt(std::int32_t a, std::int32_t b);
// rnd / 32767 x (b - a) + a.
float RandomFloat(float a, float b);

// The four values that every brush has, its round tip and the pen pointer.
class cBrush : public Painter::cDynamicBrush {
 public:
  cBrush() = default;
  cBrush(const cBrush& other) = default;
  cBrush& operator=(const cBrush& other) = default;

  void BeginStroke(std::int32_t, std::int32_t) override {}
  void StampSegment(void*, cPointF) override {}
  void EndStroke() override {}

  std::uint32_t Color = 0xFF000000u;  // 0xAARRGGBB; its alpha is the dab's full alpha
  std::int32_t Diameter = 8;
  std::int32_t SoftnessPercent = 1;  // soft edge width in percent of the diameter
  std::uint8_t SoftEdge = 1;
  Painter::cPicture tip;  // the round tip, or the first fitted brush image (32-bit)
  cPenRecord* penState = nullptr;  // not owned; null without a tablet
};

struct cTipRecord {
  std::int32_t enabled = 1;
  Painter::cPicture picture;
};

// The spray tool's dab: colour (its alpha is the full alpha), size, softness
// percent and sub-pixel placement.
struct cSprayDab {
  std::uint32_t color = 0xFF000000u;
  std::int32_t size = 0;
  std::int32_t softness = 0;
  std::uint8_t subPixel = 0;
};

// Lays 2b random dots of the spray within the outer radius b around q (b =
// size / 2 + softness x size / 200). Dots land only inside the target's valid
// rectangle; nothing for a picture without pixels or a size below 2.
void DrawSprayDab(Painter::cPicture& target, cPoint q, const cSprayDab& dab);

class cImageBrush : public cBrush {
 public:
  // Both pen copies come from pen when one is given (and penState points at it).
  explicit cImageBrush(cPenRecord* pen = nullptr);

  // Slot 0: dabIndex = firstIndex, dabCount = count, the pen record into
  // strokePenState.
  void BeginStroke(std::int32_t count, std::int32_t firstIndex) override;
  // Slot 1: one stamp at point on context, a Painter::cCanvas. Nothing when the
  // dab has no pixels (a tip that could not be made).
  void StampSegment(void* context, cPointF point) override;
  // Slot 2: dabCount = 0, the pen record into lastPenState.
  void EndStroke() override;

  // Rebuilds tips and dab pictures after a setting changed. False when a tip
  // or dab picture cannot be made (a size outside 1..32767, memory); the
  // brush then holds no tip and no dab pictures.
  bool RebuildTips();
  // RebuildTips put off until the brush is first used (a library reads many
  // brushes and few are ever painted with). The tips are then made once from
  // the settings and brush images as they are now, the same pixels RebuildTips
  // makes here. Copies share the waiting tips, made once for all of them under
  // a guard, so any copy may be first used on any thread. Every call that
  // reads or makes tip state takes them first; RebuildTips drops them.
  void DeferTips();
  // Whether the tips wait for the brush's first use.
  bool TipsDeferred() const { return m_deferred != nullptr; }
  // The prepared tips as the brush's first use makes them (made now, once, when
  // they wait), for writers that must not leave the brush's own state half made.
  const std::vector<cTipRecord>& PreparedTipsMade() const;
  // The enabled brush images that have pixels, copied into preparedTips.
  void CollectEnabledTips();
  // The round tip of diameter a in color into tip; false (tip empty) when its
  // side a + 2b is outside 1..32767.
  bool GenerateRoundTip(std::int32_t a, std::uint32_t color);
  // The tip picture. A large round tip is made by RebuildTips only as far as
  // the dabs need it (a size drag rebuilds it at every step); this makes the
  // whole of it. Read tip through Tip() or TipWidth/TipHeight.
  const Painter::cPicture& Tip() const;
  std::int32_t TipWidth() const;
  std::int32_t TipHeight() const;
  // Whether the round tip waits to be made (tip itself is then empty).
  bool TipPending() const;
  // Every pixel becomes Color's colour with alpha (255 - (R + G + B) / 3) x
  // alpha / 255.
  void TintTip(Painter::cPicture& image) const;
  // Tints, flips, resamples to Diameter, turns by Angle and softens one brush
  // image in place. False, with the image left as it was, when a step's
  // picture cannot be made.
  bool FitTip(Painter::cPicture& image) const;
  // A dab picture per prepared tip (or for the single tip), grown for
  // rotation and size; sizeFactor back to 1. False when one cannot be made.
  bool AllocDabPictures();
  void PrepareDabAt(cPointF point);
  // The tip through this dab's size, turn and colour dynamics into dab.
  void TransformDab(Painter::cPicture& dab, const Painter::cPicture& source, cPointF point);
  // dirtyRect = the tip's rectangle centred on point, one pixel larger right
  // and bottom.
  void SetDabRect(cPoint point);

  std::int32_t BrushType = 0;  // 0 round tip, 1 brush images
  Container::cWideString BrushName;
  Container::cWideString BrushPath;
  std::vector<cTipRecord> preparedTips;
  std::vector<cTipRecord> brushImages;
  std::vector<cTipRecord> dabPictures;
  Painter::cPicture dabPicture;
  std::uint8_t dynamics = 1;
  std::int32_t tipCursor = 0;
  std::uint8_t SizeEnable = 0;
  std::int32_t SizeMethod = 2;  // 0 Random, 1 Fade, 2 Tablet Pressure
  std::int32_t SizeMethodValueRandom = 100;
  std::int32_t SizeMethodValueFade = 100;
  std::int32_t SizeMethodValueTabletPressure = 0;
  std::uint8_t RotationEnable = 0;
  std::int32_t RotationMethod = 2;  // 0 Random, 1 Gradual, 2 Direction
  std::int32_t RotationMethodValueRandom = 0;
  std::int32_t RotationMethodValueGradual = 0;
  std::int32_t RotationMethodValueDirection = 0;
  std::uint8_t OpacityEnable = 0;
  std::int32_t OpacityMethod = 2;  // 0 Random, 1 Fade, 2 Tablet Pressure
  std::int32_t OpacityMethodValueRandom = 0;
  std::int32_t OpacityMethodValueGradual = 0;
  std::int32_t OpacityMethodValueTabletPressure = 0;
  std::uint8_t ScatteringEnable = 0;
  std::int32_t ScatteringMethod = 1;  // 0 Random, 1 Tablet Pressure
  std::int32_t ScatteringMethodValueRandom = 0;
  std::int32_t ScatteringMethodValueTabletPressure = 0;
  std::int32_t DotSize = 100;
  std::int32_t Distance = 25;  // dab spacing in percent of the dab size
  std::int32_t Scatter = 0;    // scatter radius in percent of the dab size
  std::int32_t Count = 1;      // dabs per stamp when scattering
  std::uint8_t smoothScaling = 1;
  std::uint8_t ColorEnable = 0;
  std::uint8_t KeepColor = 0;
  std::int32_t Hue = 0;
  std::int32_t Saturation = 0;
  std::int32_t Brightness = 0;
  float sizeFactor = 1.0f;
  std::int32_t rotationAccumulator = 0;
  cPointF lastDabPoint;
  std::int32_t dabOpacity = 255;
  std::int32_t lineDabCount = 0;
  float lineFade = 0.0f;
  float lineFadeStep = 0.0f;
  std::int32_t Flow = 255;
  std::int32_t Angle = 0;
  std::uint8_t FlipX = 0;
  std::uint8_t FlipY = 0;
  cRect dirtyRect;
  cPenRecord lastPenState;
  cPenRecord strokePenState;
  const Painter::cPicture* cloneSource = nullptr;  // not owned
  cPoint cloneOffset;
  std::int32_t dabIndex = 0;
  std::int32_t dabCount = 1;

 private:
  // A tip's size grown as its dab picture grows.
  void DabSize(std::int64_t& w, std::int64_t& h) const;
  // TransformDab keeping box: on entry a rectangle of dab outside which every
  // pixel is 0 (the part to clear), on return the same for the new dab.
  struct cDabBox {
    cRect box;
    const std::uint8_t* pixels = nullptr;  // the buffer the box describes
  };
  void TransformDabIn(Painter::cPicture& dab, const Painter::cPicture& source, cPointF point,
                      cDabBox& box);
  bool UsesImageDabs() const { return dynamics && BrushType == 1 && !dabPictures.empty(); }
  // One dab centred at centre: dirtyRect grows; drawn when canvas is given.
  // Only the part of the dab inside box is drawn where that gives the same
  // pixels (transparent dab pixels change nothing under DrawDabAt).
  void Stamp(Painter::cCanvas* canvas, const Painter::cPicture& dab, const cDabBox& box,
             cPointF centre);

  // The content boxes of dabPictures and dabPicture.
  std::vector<cDabBox> dabBoxes;
  cDabBox dabPictureBox;

  // A round tip made part by part. A copy takes the recipe and makes its own
  // parts, so copying a brush never copies or shares a half-made tip.
  struct cLazyTip {
    bool pending = false;
    std::int32_t a = 0;
    std::uint32_t color = 0;
    std::int32_t softness = 0;
    std::uint8_t softEdge = 1;
    // Made so far: the rows [done.top, done.bottom), each over the columns
    // [done.left, done.right), of part (the tip's size).
    Painter::cPicture part;
    cRect done;
    cLazyTip() = default;
    cLazyTip(const cLazyTip& o) : pending(o.pending), a(o.a), color(o.color), softness(o.softness), softEdge(o.softEdge) {}
    cLazyTip& operator=(const cLazyTip& o) {
      if (this != &o) {
        pending = o.pending;
        a = o.a;
        color = o.color;
        softness = o.softness;
        softEdge = o.softEdge;
        part.Free();
        done = cRect();
      }
      return *this;
    }
  };
  mutable cLazyTip m_lazy;
  // The tips DeferTips put off: the brush as it was then, rebuilt once.
  struct cDeferredTips;
  std::shared_ptr<cDeferredTips> m_deferred;
  // The deferred tips, made if need be, into this brush's own tip state.
  void TakeDeferredTips();
  // Makes the lazy tip's pixels in r (tip coordinates) and everything already
  // made; false when its picture cannot be made.
  bool MakeLazyPart(const cRect& r) const;
  // Plain round dabs are the tip itself: no turn, size or colour dynamics.
  bool PlainDabs() const;
  // The whole lazy tip into tip; false when it cannot be made.
  bool MakeTipWhole();
};

}  // namespace Morlaven
