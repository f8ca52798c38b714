// Image brush settings as a damaged brush set may hold them: every dynamics
// field, flag, method and range from the input (sizes from a small range or a
// handful of out-of-range values, so no input asks for gigabytes), brush
// images of any size including none, then a short stroke on a small layer,
// with and without a clone source, and a few spray dabs. A brush whose tips
// cannot be made paints nothing; every painted pixel lies in the dirty
// rectangle (one more column and row for a sub-pixel dab); spray dots stay in
// the target's valid rectangle.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "document/image_brush.h"
#include "fuzz/fuzz_support.h"
#include "raster/canvas.h"

namespace {

constexpr int kW = 64, kH = 48;

float FloatBits(cFuzzInput& in) {
  const std::uint32_t bits = in.U32();
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}

std::int32_t Any(cFuzzInput& in) { return std::int32_t(in.U32()); }

// A small value, or now and then one far outside any picture.
std::int32_t Diameter(cFuzzInput& in) {
  static const std::int32_t kFar[] = {0, -5, 1000000, INT32_MIN, INT32_MAX, 40000, 33000, 32768};
  const std::uint8_t pick = in.Byte();
  if (pick >= 240) return kFar[pick % 8];
  return std::int32_t(in.Range(0, 80)) - 8;
}

bool SamePixels(const Painter::cPicture& a, const Painter::cPicture& b) {
  for (int y = 0; y < a.height; ++y)
    if (std::memcmp(a.Row(y), b.Row(y), std::size_t(a.width) * 4) != 0) return false;
  return true;
}

Painter::cPicture Layer(std::uint32_t seed) {
  Painter::cPicture p;
  p.Create32(kW, kH);
  std::uint32_t s = seed;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      s = s * 1103515245u + 12345u;
      p.SetPixel({x, y}, s);
    }
  return p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  cFuzzInput in(data, size);
  Morlaven::cPenRecord pen;
  pen.hasPressure = in.Byte();
  pen.pressure = FloatBits(in);
  Morlaven::cImageBrush brush(in.Bool() ? &pen : nullptr);

  brush.Color = in.U32();
  brush.Diameter = Diameter(in);
  const bool farSize = brush.Diameter < -8 || brush.Diameter > 72;
  // Negative softness with a far diameter would make a valid but enormous tip.
  brush.SoftnessPercent = farSize ? std::int32_t(in.Range(0, 300))
                                  : (in.Byte() >= 250 ? Any(in) : std::int32_t(in.Range(0, 600)) - 300);
  {
    // A tip that can be made but is hundreds of pixels wide (and blurred as
    // widely, which the instrumented blur takes seconds for) is valid and only
    // slow; such inputs keep a small softness.
    const std::int64_t a = brush.Diameter, side = a + 2 * (a * brush.SoftnessPercent / 200);
    if (side > 100 && side <= 32767) brush.SoftnessPercent = 10;
  }
  brush.SoftEdge = in.Byte();
  brush.BrushType = std::int32_t(in.Range(0, 3)) - 1;
  brush.dynamics = in.Byte() & 3;
  brush.SizeEnable = in.Byte() & 1;
  brush.SizeMethod = std::int32_t(in.Range(0, 4)) - 1;
  brush.SizeMethodValueRandom = Any(in);
  brush.SizeMethodValueFade = Any(in);
  brush.RotationEnable = in.Byte() & 1;
  brush.RotationMethod = std::int32_t(in.Range(0, 4)) - 1;
  brush.RotationMethodValueRandom = Any(in);
  brush.RotationMethodValueGradual = Any(in);
  brush.RotationMethodValueDirection = Any(in);
  brush.OpacityEnable = in.Byte() & 1;
  brush.OpacityMethod = std::int32_t(in.Range(0, 4)) - 1;
  brush.OpacityMethodValueRandom = Any(in);
  brush.OpacityMethodValueGradual = Any(in);
  brush.ScatteringEnable = in.Byte() & 1;
  brush.ScatteringMethod = std::int32_t(in.Range(0, 3)) - 1;
  brush.Scatter = Any(in);
  brush.Count = std::int32_t(in.Range(0, 10)) - 2;
  brush.smoothScaling = in.Byte();
  brush.ColorEnable = in.Byte() & 1;
  brush.KeepColor = in.Byte() & 1;
  brush.Hue = Any(in);
  brush.Saturation = Any(in);
  brush.Brightness = Any(in);
  brush.Flow = in.Byte() >= 200 ? Any(in) : std::int32_t(in.Byte());
  brush.Angle = Any(in);
  brush.FlipX = in.Byte() & 1;
  brush.FlipY = in.Byte() & 1;
  brush.lineDabCount = in.Byte() & 3;
  brush.lineFadeStep = FloatBits(in);

  const int images = int(in.Range(0, 3));
  for (int i = 0; i < images; ++i) {
    Morlaven::cTipRecord record;
    record.enabled = in.Byte() & 1;
    const int w = int(in.Range(0, 12)), h = int(in.Range(0, 12));
    if (w > 0 && h > 0 && record.picture.Create32(w, h))
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) record.picture.SetPixel({x, y}, in.U32());
    brush.brushImages.push_back(std::move(record));
  }

  const bool made = brush.RebuildTips();
  Painter::cPicture layer = Layer(in.U32());
  const Painter::cPicture before = layer;
  Painter::cPicture source = Layer(7);
  if (in.Bool()) {
    brush.cloneSource = &source;
    brush.cloneOffset = {std::int32_t(in.Range(0, 80)) - 40, std::int32_t(in.Range(0, 80)) - 40};
  }
  Painter::cCanvas canvas(layer);
  brush.SetDabRect({std::int32_t(in.Range(0, kW)), std::int32_t(in.Range(0, kH))});
  const int stamps = int(in.Range(0, 6));
  brush.BeginStroke(stamps, 0);
  for (int i = 0; i < stamps; ++i) {
    const cPointF p{float(std::int32_t(in.Range(0, 1600)) - 400) / 8.0f,
                    float(std::int32_t(in.Range(0, 1600)) - 400) / 8.0f};
    pen.pressure = FloatBits(in);
    brush.StampSegment(&canvas, p);
  }
  brush.EndStroke();

  // A stamp that finds no dab rebuilds with the same settings, which fail again.
  if (!made) FUZZ_CHECK(SamePixels(layer, before));
  const cRect d = brush.dirtyRect;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if (std::memcmp(layer.PixelAt(x, y), before.PixelAt(x, y), 4) != 0)
        FUZZ_CHECK(x >= d.left && y >= d.top && std::int64_t(x) <= std::int64_t(d.right) &&
                   std::int64_t(y) <= std::int64_t(d.bottom));

  Painter::cPicture spray;
  spray.Create32(kW, kH);
  spray.Fill(0);
  spray.rect = cRect(4, 3, kW - 4, kH - 3);
  Morlaven::cSprayDab dab;
  dab.color = in.U32();
  dab.size = std::int32_t(in.Range(0, 80)) - 10;
  dab.softness = std::int32_t(in.Range(0, 600)) - 300;
  dab.subPixel = in.Byte() & 1;
  const int sprays = int(in.Range(0, 4));
  for (int i = 0; i < sprays; ++i)
    Morlaven::DrawSprayDab(spray, {std::int32_t(in.Range(0, 100)) - 20,
                                   std::int32_t(in.Range(0, 100)) - 20}, dab);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if (spray.GetPixel(x, y) != 0) FUZZ_CHECK(spray.rect.Contains(x, y));
  return 0;
}
