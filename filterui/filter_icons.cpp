/*
 * Makes the small pictures shown beside the filters. A base icon comes first, either cut from the
 * middle of a picture or drawn as three discs, and a filter is then run over it to give that
 * filter's own icon. The caller owns the pictures and must give the work picture the base icon's
 * size.
 */
#include "filterui/filter_icons.h"

#include <cmath>

#include "foundation/progress.h"
#include "raster/canvas.h"
#include "raster/fill.h"

// Rounds to a multiple of 8 in whole numbers: m = 16 gives 47 / 8 = 5, so 40 pixels.
std::int32_t FilterIconSize(std::int32_t m) { return ((2 * m + 15) / 8) * 8; }

bool MakeBuiltInBaseIcon(Painter::cPicture& icon, std::int32_t w, std::int32_t h) {
  if (w <= 0 || h <= 0 || !icon.Create32(w, h)) return false;
  icon.Fill(0xFFFFFFFFu);
  const std::int32_t d = (2 * std::min(w, h)) / 3;
  const std::int32_t r = d / 2;
  const std::int32_t e = h / 6;
  const std::uint32_t colors[3] = {0x80FF0000u, 0x8000FF00u, 0x800000FFu};
  const double pi = 3.14159265358979323846;
  Painter::cCanvas canvas(icon);
  for (int i = 0; i < 3; ++i) {
    const double a = double(i) * 120.0 * pi / 180.0;
    // The centres lie a sixth of the height from the middle, 120 degrees apart, starting straight
    // up, so the discs overlap.
    const std::int32_t left = std::int32_t(std::sin(a) * e) + w / 2 - r;
    const std::int32_t top = std::int32_t(-std::cos(a) * e) + h / 2 - r;
    cRect disc{left, top, left + d, top + d};
    Painter::cSolidFill fill(colors[i]);
    canvas.FillEllipse(disc, &fill, nullptr);
  }
  return true;
}

// For a square icon, a 300 x 100 picture gives k = 150, more than half its height, so the sides
// are cut and columns 100 to 200 remain. A 100 x 300 picture gives k = 50 and keeps rows 100 to
// 200.
cRect BaseIconSourceRect(std::int32_t W, std::int32_t H, std::int32_t w, std::int32_t h) {
  // Half the height that the full width needs at the icon's aspect.
  const std::int64_t k = std::int64_t(W) * h / w / 2;
  if (H / 2 < k) {
    const std::int32_t j = std::int32_t(std::int64_t(H) * w / h / 2);
    return {W / 2 - j, 0, W / 2 + j, H};
  }
  return {0, H / 2 - std::int32_t(k), W, H / 2 + std::int32_t(k)};
}

bool MakeBaseIcon(Painter::cPicture& icon, std::int32_t w, std::int32_t h, const Painter::cPicture* picture,
                  bool useLayerPreview) {
  if (useLayerPreview && picture && !picture->IsEmpty() && picture->width >= w && picture->height >= h && w > 0 &&
      h > 0) {
    if (!icon.Create32(w, h)) return false;
    icon.Fill(0);
    icon.StretchFrom({0, 0, w, h}, *picture, BaseIconSourceRect(picture->width, picture->height, w, h), 2);
    return true;
  }
  return MakeBuiltInBaseIcon(icon, w, h);
}

namespace {
// A progress that is never cancelled.
class cPlainProgress : public Pattern::cProgress {};
}  // namespace

bool ComputeFilterIcon(const Morlaven::cFilter& filter, const Painter::cPicture& base, Painter::cPicture& work) {
  if (base.IsEmpty() || work.IsEmpty() || base.width != work.width || base.height != work.height) return false;
  // The sample setting goes into a clone, so the values the user has set in the filter stay as
  // they are.
  std::unique_ptr<Morlaven::cFilter> clone = filter.Clone();
  clone->SetSampleParameters();
  work.Fill(0);
  cPlainProgress progress;
  const cRect whole{0, 0, base.width, base.height};
  return clone->Apply(work, base, whole, whole, progress);
}
