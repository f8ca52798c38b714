#include "document/image_brush.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <numbers>

#include "filters/blur_filters.h"
#include "filters/core/random.h"
#include "foundation/matrix.h"
#include "foundation/progress.h"
#include "raster/canvas.h"

namespace Morlaven {
namespace {

constexpr double kPi = std::numbers::pi;

std::int32_t Clamp32(std::int64_t v) {
  return std::int32_t(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

std::int32_t ClampByte(std::int64_t v) { return std::int32_t(std::clamp<std::int64_t>(v, 0, 255)); }

// Truncation of a float setting that may be anything (a damaged record):
// NaN gives 0, values beyond the int64 range saturate.
std::int64_t TruncSaturated(double v) {
  if (!(v == v)) return 0;
  if (v >= 9.0e18) return INT64_MAX;
  if (v <= -9.0e18) return INT64_MIN;
  return std::int64_t(v);
}

// a + rnd % (b - a) in 64 bits, so any pair of bounds is defined.
std::int64_t RandomBetween(std::int64_t a, std::int64_t b) {
  if (a == b) return a;
  return a + NextRandom() % (b - a);
}

bool MakePicture(Painter::cPicture& p, std::int64_t w, std::int64_t h) {
  if (w < 1 || h < 1 || w > Painter::kMaxPictureSide || h > Painter::kMaxPictureSide) return false;
  return p.Create32(std::int32_t(w), std::int32_t(h));
}

std::int64_t Diagonal(std::int64_t w, std::int64_t h) {
  return std::int64_t(std::sqrt(double(w * w + h * h)));
}

// out = a, then b (a acts first).
cMatrix3 Then(const cMatrix3& a, const cMatrix3& b) {
  cMatrix3 out;
  cMatrix3::Multiply(out, a, b);
  return out;
}

cMatrix3 RotationDegrees(std::int64_t degrees) {
  cMatrix3 r;
  r.SetRotation(float(double(degrees) * kPi / 180.0));
  return r;
}

// The soft edge's alpha for u in (0, 1): floor((1 - cos(pi u^2)) x 127.5) x A / 255.
int SoftAlpha(double u, int fullAlpha) {
  return int(std::floor((1.0 - std::cos(kPi * u * u)) * 127.5)) * fullAlpha / 255;
}

void GrowRect(cRect& r, std::int64_t l, std::int64_t t, std::int64_t w, std::int64_t h) {
  const cRect add(Clamp32(l), Clamp32(t), Clamp32(l + w), Clamp32(t + h));
  if (r.Width64() <= 0 || r.Height64() <= 0) {
    r = add;
    return;
  }
  r = cRect(std::min(r.left, add.left), std::min(r.top, add.top), std::max(r.right, add.right),
            std::max(r.bottom, add.bottom));
}

bool HasPressure(const cPenRecord* pen) { return pen && pen->hasPressure; }

bool ValidSide(std::int64_t v) { return v >= 1 && v <= Painter::kMaxPictureSide; }

// Beyond every tip: "the whole tip" for MakeLazyPart, which clips to the tip.
constexpr std::int32_t kMaxPictureSideForLazy = INT32_MAX;
// Round tips of more pixels than this are made only where dabs land.
constexpr std::int64_t kLazyTipPixels = 256 * 256;

}  // namespace

std::int32_t RandomInt(std::int32_t a, std::int32_t b) {
  return std::int32_t(RandomBetween(a, b));
}

float RandomFloat(float a, float b) { return float(NextRandom()) / 32767.0f * (b - a) + a; }

// --- construction and the stroke slots ---

cImageBrush::cImageBrush(cPenRecord* pen) {
  if (pen) {
    penState = pen;
    lastPenState = *pen;
    strokePenState = *pen;
  }
}

void cImageBrush::BeginStroke(std::int32_t count, std::int32_t firstIndex) {
  dabIndex = firstIndex;
  dabCount = count;
  if (penState) strokePenState = *penState;
}

void cImageBrush::EndStroke() {
  dabCount = 0;
  if (penState) lastPenState = *penState;
}

// --- tips ---

namespace {

// The round tip's pixels, row span by row span, for GenerateRoundTip and the
// lazy tip alike: one formula, so a tip made in parts equals the tip made
// whole.
class cRoundTipMaker {
 public:
  cRoundTipMaker(std::int32_t a, std::uint32_t color, std::int32_t softness, std::uint8_t softEdge)
      : m_a(a), m_color(color), m_A(int(color >> 24)), m_rgb(color & 0x00FFFFFFu), m_soft(softEdge != 0) {
    m_b = m_soft ? std::int64_t(a) * softness / 200 : 0;
    m_side = a + 2 * m_b;
    m_d = std::max<std::int64_t>(0, std::min<std::int64_t>(a, 2 * m_b));
    m_e = a + m_d;
  }
  std::int64_t Side() const { return m_side; }
  // The pixels of r (within the tip) into pic, a picture of the tip's size.
  void Make(Painter::cPicture& pic, const cRect& r) {
    if (r.right <= r.left || r.bottom <= r.top) return;
    if (!m_soft) {
      const std::int64_t aa = std::int64_t(m_a) * m_a;
      for (std::int32_t i = r.top; i < r.bottom; ++i) {
        std::uint8_t* px = pic.Row(i) + std::ptrdiff_t(r.left) * 4;
        const std::int64_t fy = 2 * std::int64_t(i) + 1 - m_a;
        for (std::int32_t j = r.left; j < r.right; ++j, px += 4) {
          const std::int64_t fx = 2 * std::int64_t(j) + 1 - m_a;
          Painter::StorePixel(px, fx * fx + fy * fy < aa ? m_color : 0u);
        }
      }
      return;
    }
    if (m_e == 1) {
      pic.FillRect(r, m_color);
      return;
    }
    if (m_b == 0) {
      // The ellipse walk makes inside rect exactly the pixels of the whole walk.
      pic.FillRect(r, 0);
      const cRect keep = pic.rect;
      pic.rect = r;
      cRect e(0, 0, m_a, m_a);
      pic.DrawEllipse(e, m_color, true, true);
      pic.rect = keep;
      return;
    }
    if (m_side * m_side >= 4096) BuildSteps();
    for (std::int32_t i = r.top; i < r.bottom; ++i) Span(pic.Row(i), i, r.left, r.right);
  }
  // The whole tip: with the centre on the picture's centre (e equal to the
  // side) the rows below the middle mirror those above.
  void MakeWhole(Painter::cPicture& pic) {
    const cRect all(0, 0, pic.width, pic.height);
    if (!m_soft || m_e == 1 || m_b == 0 || m_e != m_side) {
      Make(pic, all);
      return;
    }
    if (m_side * m_side >= 4096) BuildSteps();
    const std::int32_t n = pic.height;
    const std::size_t bytes = std::size_t(pic.width) * 4;
    for (std::int32_t i = 0; i < n; ++i) {
      const std::int32_t mirror = n - 1 - i;
      if (mirror < i) {
        std::memcpy(pic.Row(i), pic.Row(mirror), bytes);
        continue;
      }
      Span(pic.Row(i), i, 0, pic.width);
    }
  }

 private:
  // The soft edge's alpha at twice-distance squared r2, as the formula gives it.
  int AlphaExact(std::int64_t r2) const {
    const double reach = double(m_e) - std::sqrt(double(r2));
    // d is 0 only for a negative softness: the edge is then hard (the limit
    // of u as the fading width goes to 0).
    if (m_d == 0) return reach > 0.0 ? m_A : 0;
    const double u = reach / double(2 * m_d);
    return u >= 1.0 ? m_A : (u <= 0.0 ? 0 : SoftAlpha(u, m_A));
  }
  // The alpha falls with the distance in at most 256 steps: step k holds for
  // r2 below m_limit[k]. Each step's end is found by bisection on the formula.
  void BuildSteps() {
    if (!m_limit.empty()) return;
    const std::int64_t mx = std::max<std::int64_t>(std::llabs(m_e - 1), std::llabs(m_e - 1 - 2 * (m_side - 1)));
    const std::int64_t rmax = 2 * mx * mx;
    std::int64_t r = 0;
    while (r <= rmax) {
      const int v = AlphaExact(r);
      std::int64_t lo = r, hi = rmax + 1;  // f(lo) == v; everything from hi on differs
      if (AlphaExact(rmax) == v) {
        lo = rmax;
      } else {
        hi = rmax;
        while (hi - lo > 1) {
          const std::int64_t mid = lo + (hi - lo) / 2;
          if (AlphaExact(mid) == v)
            lo = mid;
          else
            hi = mid;
        }
      }
      m_limit.push_back(lo + 1);
      m_value.push_back(std::uint8_t(v));
      r = lo + 1;
    }
    m_limit.back() = INT64_MAX;
  }
  void Span(std::uint8_t* row, std::int32_t i, std::int32_t j0, std::int32_t j1) const {
    const std::int64_t fy = m_e - 1 - 2 * std::int64_t(i);
    const std::int64_t fy2 = fy * fy;
    auto store = [&](std::int32_t j, int alpha) {
      Painter::StorePixel(row + std::ptrdiff_t(j) * 4, m_rgb | (Painter::Color(alpha) << 24));
    };
    if (m_limit.empty()) {
      for (std::int32_t j = j0; j < j1; ++j) {
        const std::int64_t fx = m_e - 1 - 2 * std::int64_t(j);
        store(j, AlphaExact(fx * fx + fy2));
      }
      return;
    }
    // Columns up to jm have fx >= 0; r2 grows away from jm on both sides.
    const std::int64_t jm = (m_e - 1) / 2;
    auto stepOf = [&](std::int64_t r2) {
      return std::size_t(std::upper_bound(m_limit.begin(), m_limit.end(), r2) - m_limit.begin());
    };
    const std::int64_t leftHi = std::min<std::int64_t>(j1 - 1, jm);
    if (leftHi >= j0) {
      std::int64_t fx = m_e - 1 - 2 * leftHi;
      std::size_t k = stepOf(fx * fx + fy2);
      for (std::int64_t j = leftHi; j >= j0; --j, fx += 2) {
        const std::int64_t r2 = fx * fx + fy2;
        while (r2 >= m_limit[k]) ++k;
        store(std::int32_t(j), m_value[k]);
      }
    }
    const std::int64_t rightLo = std::max<std::int64_t>(j0, jm + 1);
    if (rightLo < j1) {
      std::int64_t fx = m_e - 1 - 2 * rightLo;
      std::size_t k = stepOf(fx * fx + fy2);
      for (std::int64_t j = rightLo; j < j1; ++j, fx -= 2) {
        const std::int64_t r2 = fx * fx + fy2;
        while (r2 >= m_limit[k]) ++k;
        store(std::int32_t(j), m_value[k]);
      }
    }
  }

  std::int32_t m_a;
  std::uint32_t m_color;
  int m_A;
  Painter::Color m_rgb;
  bool m_soft;
  std::int64_t m_b = 0, m_side = 0, m_d = 0, m_e = 0;
  std::vector<std::int64_t> m_limit;
  std::vector<std::uint8_t> m_value;
};

}  // namespace

struct cImageBrush::cDeferredTips {
  std::once_flag once;
  std::mutex tipMutex;
  cImageBrush brush;  // as deferred; rebuilt once, then only read

  const cImageBrush& Made() {
    std::call_once(once, [this] { brush.RebuildTips(); });
    return brush;
  }
  // A large round tip is made part by part even by Tip(): one thread at a time.
  // Once whole it is only read.
  const Painter::cPicture& Tip() {
    const cImageBrush& made = Made();
    std::lock_guard<std::mutex> hold(tipMutex);
    return made.Tip();
  }
};

void cImageBrush::DeferTips() {
  m_deferred.reset();
  // What a rebuild replaces is not carried into the copy.
  preparedTips.clear();
  dabPictures.clear();
  dabPicture.Free();
  tip.Free();
  m_lazy = cLazyTip();
  dabBoxes.clear();
  dabPictureBox = cDabBox();
  auto deferred = std::make_shared<cDeferredTips>();
  // The brush images are held as read: a copy of a picture not in 32 bits (an
  // opaque PNG) would convert it here, which the rebuild does when it runs.
  std::vector<cTipRecord> images = std::move(brushImages);
  brushImages.clear();
  try {
    deferred->brush = *this;
    deferred->brush.brushImages.reserve(images.size());
    for (const cTipRecord& image : images) {
      cTipRecord held;
      held.enabled = image.enabled;
      if (image.picture.Buffer())
        held.picture.Share(image.picture, true);
      else
        held.picture.Assign(image.picture);
      deferred->brush.brushImages.push_back(std::move(held));
    }
  } catch (...) {
    brushImages = std::move(images);
    throw;
  }
  brushImages = std::move(images);
  m_deferred = std::move(deferred);
}

void cImageBrush::TakeDeferredTips() {
  if (!m_deferred) return;
  const std::shared_ptr<cDeferredTips> deferred = std::move(m_deferred);
  m_deferred.reset();
  const cImageBrush& made = deferred->Made();
  // Everything RebuildTips sets. The pictures share their pixels with the made
  // brush until either is written; a dab box kept for a buffer this brush has
  // since replaced clears the whole dab, as for any replaced picture.
  tipCursor = made.tipCursor;
  m_lazy = made.m_lazy;
  tip = made.tip;
  preparedTips = made.preparedTips;
  dabPictures = made.dabPictures;
  dabPicture = made.dabPicture;
  dabBoxes = made.dabBoxes;
  dabPictureBox = made.dabPictureBox;
  sizeFactor = made.sizeFactor;
  dabOpacity = made.dabOpacity;
}

const std::vector<cTipRecord>& cImageBrush::PreparedTipsMade() const {
  return m_deferred ? m_deferred->Made().preparedTips : preparedTips;
}

bool cImageBrush::TipPending() const {
  return m_deferred ? m_deferred->Made().TipPending() : m_lazy.pending;
}

bool cImageBrush::GenerateRoundTip(std::int32_t a, std::uint32_t color) {
  TakeDeferredTips();
  cRoundTipMaker maker(a, color, SoftnessPercent, SoftEdge);
  if (!MakePicture(tip, maker.Side(), maker.Side())) {
    tip.Free();
    return false;
  }
  maker.MakeWhole(tip);
  return true;
}

bool cImageBrush::MakeLazyPart(const cRect& want) const {
  cLazyTip& z = m_lazy;
  cRoundTipMaker maker(z.a, z.color, z.softness, z.softEdge);
  const std::int64_t side = maker.Side();
  cRect r = want;
  RectIntersectInPlace(r, cRect(0, 0, std::int32_t(side), std::int32_t(side)));
  if (r.right <= r.left || r.bottom <= r.top) return !z.part.IsEmpty() || MakePicture(z.part, side, side);
  if (z.part.IsEmpty()) {
    if (!MakePicture(z.part, side, side)) return false;
    z.done = cRect();
  }
  const cRect& d = z.done;
  if (d.right <= d.left || d.bottom <= d.top) {
    maker.Make(z.part, r);
    z.done = r;
    return true;
  }
  const cRect nb(std::min(d.left, r.left), std::min(d.top, r.top), std::max(d.right, r.right),
                 std::max(d.bottom, r.bottom));
  if (nb == d) return true;
  // Rows above and below what is made, whole; beside it, the new columns.
  maker.Make(z.part, cRect(nb.left, nb.top, nb.right, d.top));
  maker.Make(z.part, cRect(nb.left, d.bottom, nb.right, nb.bottom));
  maker.Make(z.part, cRect(nb.left, d.top, d.left, d.bottom));
  maker.Make(z.part, cRect(d.right, d.top, nb.right, d.bottom));
  z.done = nb;
  return true;
}

const Painter::cPicture& cImageBrush::Tip() const {
  if (m_deferred) return m_deferred->Tip();
  if (!m_lazy.pending) return tip;
  MakeLazyPart(cRect(0, 0, kMaxPictureSideForLazy, kMaxPictureSideForLazy));
  return m_lazy.part;
}

std::int32_t cImageBrush::TipWidth() const {
  if (m_deferred) return m_deferred->Made().TipWidth();
  if (!m_lazy.pending) return tip.width;
  return std::int32_t(cRoundTipMaker(m_lazy.a, m_lazy.color, m_lazy.softness, m_lazy.softEdge).Side());
}

std::int32_t cImageBrush::TipHeight() const {
  if (m_deferred) return m_deferred->Made().TipHeight();
  return m_lazy.pending ? TipWidth() : tip.height;
}

bool cImageBrush::MakeTipWhole() {
  if (!m_lazy.pending) return !tip.IsEmpty();
  const bool ok = MakeLazyPart(cRect(0, 0, kMaxPictureSideForLazy, kMaxPictureSideForLazy));
  if (ok) tip = std::move(m_lazy.part);
  m_lazy = cLazyTip();
  return ok;
}

bool cImageBrush::PlainDabs() const {
  return !RotationEnable && !SizeEnable && !(ColorEnable && (Hue != 0 || Saturation != 0 || Brightness != 0));
}

void cImageBrush::TintTip(Painter::cPicture& image) const {
  if (image.IsEmpty() || Painter::FormatBitsPerPixel(image.format) != 32) return;
  const Painter::Color rgb = Color & 0x00FFFFFFu;
  for (std::int32_t y = 0; y < image.height; ++y) {
    std::uint8_t* px = image.Row(y);
    for (std::int32_t x = 0; x < image.width; ++x, px += 4) {
      const int alpha = (255 - (px[0] + px[1] + px[2]) / 3) * px[3] / 255;
      Painter::StorePixel(px, rgb | (Painter::Color(alpha) << 24));
    }
  }
}

bool cImageBrush::FitTip(Painter::cPicture& image) const {
  if (image.IsEmpty()) return false;
  Painter::cPicture work;
  work.Assign(image);
  if (work.IsEmpty()) return false;
  if (!KeepColor) TintTip(work);
  if (FlipX || FlipY) work.Flip(FlipX != 0, FlipY != 0);

  // The longer side becomes the diameter.
  const std::int64_t w = work.width, h = work.height;
  const std::int64_t longer = std::max(w, h), shorter = std::min(w, h);
  const std::int64_t other = std::max<std::int64_t>(1, std::int64_t(Diameter) * shorter / longer);
  const std::int64_t nw = w >= h ? Diameter : other, nh = w >= h ? other : Diameter;
  Painter::cPicture sized;
  if (!MakePicture(sized, nw, nh)) return false;
  sized.Fill(0);  // the area average may leave a pixel's colour as it was
  sized.StretchFrom(cRect(0, 0, std::int32_t(nw), std::int32_t(nh)), work,
                    cRect(0, 0, work.width, work.height), smoothScaling ? 2 : 0);
  work = std::move(sized);

  if (Angle % 360 != 0) {
    const std::int64_t side = Diagonal(work.width, work.height);
    Painter::cPicture turned;
    if (!MakePicture(turned, side, side)) return false;
    turned.Fill(0);
    Painter::cCanvas canvas(turned);
    const cMatrix3 m =
        Then(Then(cMatrix3::Translation(-float(work.width / 2), -float(work.height / 2)),
                  RotationDegrees(Angle)),
             cMatrix3::Translation(float(side / 2), float(side / 2)));
    canvas.CopyTransformed(m, work, cRect(0, 0, work.width, work.height), 1);
    work = std::move(turned);
  }

  const std::int64_t o = std::int64_t(SoftnessPercent) * Diameter / 200;
  if (SoftEdge && o != 0) {
    Painter::cPicture padded, blurred;
    if (!MakePicture(padded, work.width + 2 * o, work.height + 2 * o) ||
        !MakePicture(blurred, padded.width, padded.height))
      return false;
    padded.Fill(0);
    padded.CopyRect(cPoint{std::int32_t(o), std::int32_t(o)}, work,
                    cRect(0, 0, work.width, work.height));
    cGaussianBlurFilter blur(float(o) / 3.0f);
    Pattern::cProgress silent;
    const cRect all(0, 0, padded.width, padded.height);
    if (!blur.Apply(blurred, padded, all, all, silent)) return false;
    work = std::move(blurred);
  }
  image = std::move(work);
  return true;
}

void cImageBrush::CollectEnabledTips() {
  TakeDeferredTips();
  preparedTips.clear();
  for (const cTipRecord& image : brushImages) {
    // An entry without pixels (a damaged set) would give a dab that paints nothing.
    if (!image.enabled || image.picture.IsEmpty()) continue;
    cTipRecord copy;
    copy.enabled = image.enabled;
    copy.picture.Assign(image.picture);
    if (!copy.picture.IsEmpty()) preparedTips.push_back(std::move(copy));
  }
}

void cImageBrush::DabSize(std::int64_t& w, std::int64_t& h) const {
  if (RotationEnable) w = h = Diagonal(w, h);
  if (SizeEnable) {
    w *= 2;
    h *= 2;
  }
}

bool cImageBrush::AllocDabPictures() {
  TakeDeferredTips();
  sizeFactor = 1.0f;
  auto make = [&](Painter::cPicture& dab, const Painter::cPicture& from) {
    std::int64_t w = from.width, h = from.height;
    DabSize(w, h);
    if (!MakePicture(dab, w, h)) return false;
    dab.Fill(0);
    return true;
  };
  dabBoxes.clear();
  dabPictureBox = cDabBox();
  if (BrushType == 1 && !preparedTips.empty()) {
    dabPicture.Free();
    dabPictures.resize(preparedTips.size());
    for (std::size_t i = 0; i < preparedTips.size(); ++i) {
      dabPictures[i].enabled = preparedTips[i].enabled;
      if (!make(dabPictures[i].picture, preparedTips[i].picture)) return false;
      const Painter::cPicture& d = dabPictures[i].picture;
      dabBoxes.push_back({cRect(0, 0, d.width, d.height), d.pixels});
    }
    return true;
  }
  dabPictures.clear();
  if (m_lazy.pending) {
    // Plain dabs are stamped from the lazy tip; PrepareDabAt makes the dab
    // picture when the dynamics need one.
    dabPicture.Free();
    return true;
  }
  if (!make(dabPicture, tip)) return false;
  dabPictureBox = {cRect(0, 0, dabPicture.width, dabPicture.height), dabPicture.pixels};
  return true;
}

bool cImageBrush::RebuildTips() {
  m_deferred.reset();
  tipCursor = 0;
  m_lazy = cLazyTip();
  if (!dynamics) return GenerateRoundTip(Diameter, Color);
  bool ok = true;
  preparedTips.clear();
  if (BrushType == 1) {
    CollectEnabledTips();
    for (cTipRecord& t : preparedTips)
      if (!FitTip(t.picture)) ok = false;
    // The tip stands for the fitted image (SetDabRect measures it).
    if (ok && !preparedTips.empty()) tip.Assign(preparedTips.front().picture);
  }
  if (ok && (BrushType != 1 || preparedTips.empty())) {
    // A round tip whose dab cannot be made is refused before it is drawn.
    const std::int64_t a = Diameter;
    std::int64_t w = SoftEdge ? a + 2 * (a * SoftnessPercent / 200) : a, h = w;
    const std::int64_t side = w;
    if (ValidSide(w)) DabSize(w, h);
    ok = ValidSide(w) && ValidSide(h);
    if (ok && side * side > kLazyTipPixels) {
      // Made where the dabs land (a size drag rebuilds at every step).
      tip.Free();
      m_lazy.pending = true;
      m_lazy.a = Diameter;
      m_lazy.color = Color;
      m_lazy.softness = SoftnessPercent;
      m_lazy.softEdge = SoftEdge;
    } else if (ok) {
      ok = GenerateRoundTip(Diameter, Color);
    }
  }
  if (ok) ok = AllocDabPictures();
  dabOpacity = 255;
  if (!ok) {
    // Nothing half-made stays behind to be stamped.
    preparedTips.clear();
    dabPictures.clear();
    dabPicture.Free();
    tip.Free();
    m_lazy = cLazyTip();
  }
  return ok;
}

// --- dabs ---

void cImageBrush::SetDabRect(cPoint point) {
  TakeDeferredTips();
  const std::int64_t w = TipWidth(), h = TipHeight();
  const std::int64_t l = std::int64_t(point.x) - w / 2, t = std::int64_t(point.y) - h / 2;
  dirtyRect = cRect(Clamp32(l), Clamp32(t), Clamp32(l + w + 1), Clamp32(t + h + 1));
}

void cImageBrush::PrepareDabAt(cPointF point) {
  TakeDeferredTips();
  if (!dynamics) return;
  if (!UsesImageDabs() && !m_lazy.pending && dabPicture.IsEmpty()) RebuildTips();
  if (!UsesImageDabs() && m_lazy.pending) {
    if (PlainDabs()) return;
    // Turned, sized or tinted dabs need the whole tip and their own picture.
    std::int64_t w = TipWidth(), h = TipHeight();
    DabSize(w, h);
    if (!MakeTipWhole() || !MakePicture(dabPicture, w, h)) {
      tip.Free();
      dabPicture.Free();
      return;
    }
    dabPicture.Fill(0);
    dabPictureBox = {cRect(0, 0, dabPicture.width, dabPicture.height), dabPicture.pixels};
  }
  if (UsesImageDabs()) {
    const std::size_t n = std::min(dabPictures.size(), preparedTips.size());
    dabBoxes.resize(dabPictures.size());
    for (std::size_t i = 0; i < n; ++i)
      TransformDabIn(dabPictures[i].picture, preparedTips[i].picture, point, dabBoxes[i]);
    return;
  }
  TransformDabIn(dabPicture, tip, point, dabPictureBox);
}

void cImageBrush::TransformDab(Painter::cPicture& dab, const Painter::cPicture& source,
                               cPointF point) {
  TakeDeferredTips();
  cDabBox box;  // no buffer: the whole dab is cleared
  TransformDabIn(dab, source, point, box);
  if (&dab == &dabPicture) dabPictureBox = box;
  for (std::size_t i = 0; i < dabPictures.size() && i < dabBoxes.size(); ++i)
    if (&dab == &dabPictures[i].picture) dabBoxes[i] = box;
}

void cImageBrush::TransformDabIn(Painter::cPicture& dab, const Painter::cPicture& source,
                                 cPointF point, cDabBox& dabBox) {
  const cRect whole(0, 0, dab.width, dab.height);
  cRect& box = dabBox.box;
  // A box kept for another buffer (a picture replaced from outside) clears it all.
  auto clear = [&] {
    if (dabBox.pixels == dab.pixels && dab.pixels)
      dab.FillRect(box, 0);
    else
      dab.Fill(0);
  };
  if (source.IsEmpty() || Painter::FormatBitsPerPixel(source.format) != 32) return;
  if (RotationEnable || SizeEnable) {
    if (dab.IsEmpty()) return;
    std::int64_t turn = 0;
    if (BrushType == 1 && RotationEnable && source.width > 1 && source.height > 1) {
      switch (RotationMethod) {
        case 0:
          turn = RandomBetween(-std::int64_t(RotationMethodValueRandom), RotationMethodValueRandom);
          break;
        case 1: {
          const std::int64_t sum = std::int64_t(rotationAccumulator) + RotationMethodValueGradual;
          // Whole turns are dropped only where the sum would leave the int32 range.
          rotationAccumulator = sum == Clamp32(sum) ? std::int32_t(sum) : std::int32_t(sum % 360);
          turn = rotationAccumulator;
          break;
        }
        case 2: {
          std::int64_t direction = 0;
          if (!(point == lastDabPoint)) {
            const double o = std::atan2(double(lastDabPoint.y - point.y),
                                        double(lastDabPoint.x - point.x)) * 180.0 / kPi;
            direction = std::int64_t(o);
            if (direction < 0) direction += 360;
            direction -= 90;
          }
          turn = RotationMethodValueDirection + direction;
          break;
        }
        default:
          break;
      }
    }
    if (SizeEnable) {
      switch (SizeMethod) {
        case 0: {
          const float v = float(SizeMethodValueRandom) / 200.0f;
          sizeFactor = (RandomFloat(-v, v) + 1.0f + sizeFactor) / 2.0f;
          break;
        }
        case 1:
          sizeFactor -= 1.0f / float(std::max(1, SizeMethodValueFade));
          if (sizeFactor < 0.0f) sizeFactor = 0.0f;
          break;
        case 2:
          sizeFactor = HasPressure(penState) ? penState->pressure : 1.0f;
          break;
        default:
          break;
      }
    }
    cMatrix3 m = cMatrix3::Translation(-float(source.width / 2), -float(source.height / 2));
    if (sizeFactor != 1.0f) m = Then(m, cMatrix3::Scaling(sizeFactor, sizeFactor));
    if (turn != 0) m = Then(m, RotationDegrees(turn));
    m = Then(m, cMatrix3::Translation(float(dab.width / 2), float(dab.height / 2)));
    clear();
    const cRect from(0, 0, source.width, source.height);
    Painter::cCanvas canvas(dab);
    canvas.CopyTransformed(m, source, from, SoftEdge ? 1 : 0);
    // The copy writes only inside the floor and ceiling of the corners' extents.
    float x0, y0, x1, y1;
    cMatrix3::TransformRectExtents(m, from, x0, y0, x1, y1);
    if (std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1) &&
        std::fabs(x0) < 1.0e9f && std::fabs(y0) < 1.0e9f && std::fabs(x1) < 1.0e9f &&
        std::fabs(y1) < 1.0e9f) {
      box = cRect(std::int32_t(std::floor(x0)) - 1, std::int32_t(std::floor(y0)) - 1,
                  std::int32_t(std::ceil(x1)) + 1, std::int32_t(std::ceil(y1)) + 1);
      RectIntersectInPlace(box, whole);
      if (box.right < box.left || box.bottom < box.top) box = cRect();
    } else {
      box = whole;
    }
  } else {
    if (dab.IsEmpty()) {
      if (!dab.Create32(source.width, source.height)) return;
      box = cRect(0, 0, dab.width, dab.height);
    }
    const cPoint at{(dab.width - source.width) / 2, (dab.height - source.height) / 2};
    // A dab of the tip's own size is overwritten whole by the copy.
    if (dab.width != source.width || dab.height != source.height) clear();
    dab.CopyRect(at, source, cRect(0, 0, source.width, source.height));
    box = cRect(std::max(at.x, 0), std::max(at.y, 0), std::min(at.x + source.width, dab.width),
                std::min(at.y + source.height, dab.height));
  }

  dabBox.pixels = dab.pixels;

  if (ColorEnable && (Hue != 0 || Saturation != 0 || Brightness != 0)) {
    // An empty range ([-0, 0) or a negative bound) moves nothing.
    const std::int64_t hs = Hue != 0 ? NextRandom() % Hue : 0;
    const std::int64_t ds =
        Saturation > 0 ? RandomBetween(-std::int64_t(Saturation), Saturation) : 0;
    const std::int64_t dl =
        Brightness > 0 ? RandomBetween(-std::int64_t(Brightness), Brightness) : 0;
    // Tinted tips are one colour throughout: the last conversion is kept.
    std::uint32_t lastIn = 0, lastOut = 0;
    bool cached = false;
    for (std::int32_t y = 0; y < dab.height; ++y) {
      std::uint8_t* px = dab.Row(y);
      for (std::int32_t x = 0; x < dab.width; ++x, px += 4) {
        if (px[3] == 0) continue;
        const std::uint32_t in = Painter::LoadPixel(px) & 0x00FFFFFFu;
        if (!cached || in != lastIn) {
          std::uint8_t out[4];
          Painter::cHueSatColor hsl;
          Painter::RGBToHSL(hsl, px[2], px[1], px[0]);
          hsl.hue = std::int16_t((hs + hsl.hue) % 360);
          hsl.saturation = std::uint8_t(ClampByte(hsl.saturation + ds));
          hsl.lightness = std::uint8_t(ClampByte(hsl.lightness + dl));
          Painter::HSLToRGB(hsl, out, 0);
          lastIn = in;
          lastOut = Painter::LoadPixel(out);
          cached = true;
        }
        Painter::StorePixel(px, lastOut | (Painter::Color(px[3]) << 24));
      }
    }
  }
}

void cImageBrush::StampSegment(void* context, cPointF point) {
  TakeDeferredTips();
  if (dynamics) PrepareDabAt(point);

  if (dabCount != 0 && penState) {
    const float last = lastPenState.pressure, current = strokePenState.pressure;
    penState->pressure = last + (current - last) * float(dabIndex) / float(dabCount);
    ++dabIndex;
  }

  if (OpacityEnable && dynamics) {
    switch (OpacityMethod) {
      case 0:
        dabOpacity = ClampByte(255 - RandomBetween(0, OpacityMethodValueRandom));
        break;
      case 1:
        if (lineDabCount) {
          lineFade += lineFadeStep;
          dabOpacity = ClampByte(255 - std::int64_t(Clamp32(TruncSaturated(lineFade))));
        } else {
          dabOpacity = ClampByte(std::int64_t(dabOpacity) - OpacityMethodValueGradual);
        }
        break;
      case 2:
        dabOpacity = HasPressure(penState)
                         ? ClampByte(TruncSaturated(double(penState->pressure * 255.0f)))
                         : 255;
        break;
      default:
        break;
    }
  }

  lastDabPoint = point;

  const Painter::cPicture* dab = &tip;
  cDabBox box{cRect(0, 0, tip.width, tip.height), tip.pixels};
  if (dynamics) {
    if (UsesImageDabs()) {
      const std::size_t i = std::uint32_t(tipCursor) % dabPictures.size();
      dab = &dabPictures[i].picture;
      box = i < dabBoxes.size() ? dabBoxes[i] : cDabBox();
      tipCursor = std::int32_t(std::uint32_t(tipCursor) + 1u) & INT32_MAX;
    } else if (m_lazy.pending && PlainDabs()) {
      // The tip itself, made where this stamp lands (Stamp).
      if (m_lazy.part.IsEmpty() && !MakeLazyPart(cRect())) return;
      dab = &m_lazy.part;
      box = {cRect(0, 0, dab->width, dab->height), dab->pixels};
    } else {
      dab = &dabPicture;
      box = dabPictureBox;
    }
  }
  if (dab->IsEmpty() || Painter::FormatBitsPerPixel(dab->format) != 32) return;
  auto* canvas = static_cast<Painter::cCanvas*>(context);

  if (!(ScatteringEnable && dynamics)) {
    Stamp(canvas, *dab, box, point);
    return;
  }
  double radius = 0.0;
  if (ScatteringMethod == 0 || ScatteringMethod == 1) {
    radius = double(Diameter) * double(sizeFactor) * double(Scatter) / 100.0;
    if (ScatteringMethod == 1 && HasPressure(penState)) radius *= double(penState->pressure);
  }
  // rnd % r with r truncated; r is at most 32767 in effect, as rnd is.
  const std::int64_t r = std::clamp<std::int64_t>(TruncSaturated(radius), INT32_MIN, INT32_MAX);
  for (std::int32_t k = 0; k < Count; ++k) {
    const double t = double(NextRandom() % 360) * kPi / 180.0;
    const double f = r != 0 ? double(NextRandom() % r) : 0.0;
    const double g = r != 0 ? double(NextRandom() % r) : 0.0;
    const cPointF centre{float(point.x + std::cos(t) * f - std::sin(t) * g),
                         float(point.y + std::sin(t) * f + std::cos(t) * g)};
    Stamp(canvas, *dab, box, centre);
  }
}

void cImageBrush::Stamp(Painter::cCanvas* canvas, const Painter::cPicture& dab,
                        const cDabBox& dabBox, cPointF centre) {
  const float fx = std::floor(centre.x), fy = std::floor(centre.y);
  if (!(std::fabs(fx) < 2.0e9f && std::fabs(fy) < 2.0e9f)) return;
  const std::int32_t w = dab.width, h = dab.height;
  const std::int64_t x0 = std::int64_t(fx) - w / 2, y0 = std::int64_t(fy) - h / 2;
  GrowRect(dirtyRect, x0, y0, w, h);
  if (!canvas) return;
  if (&dab == &m_lazy.part) {
    // Every dab operation reads the dab only where it lands in the target
    // picture, and one column and row beyond; two more on every side cover
    // the float rounding of the sub-pixel corner.
    if (!canvas->picture) return;
    const cRect& t = canvas->picture->rect;
    const std::int64_t l = std::int64_t(t.left) - x0 - 2, tp = std::int64_t(t.top) - y0 - 2;
    const std::int64_t r = std::int64_t(t.right) - x0 + 3, b = std::int64_t(t.bottom) - y0 + 3;
    const cRect want(Clamp32(std::max<std::int64_t>(l, 0)), Clamp32(std::max<std::int64_t>(tp, 0)),
                     Clamp32(std::min<std::int64_t>(r, w)), Clamp32(std::min<std::int64_t>(b, h)));
    if (want.right <= want.left || want.bottom <= want.top) return;
    if (!MakeLazyPart(want)) return;
  }
  cRect whole(0, 0, w, h);
  if (cloneSource) {
    cPoint at{Clamp32(x0), Clamp32(y0)};
    canvas->StampFromPicture(at, dab, *cloneSource, cloneOffset, std::uint8_t(ClampByte(Flow)));
    return;
  }
  const auto opacity = std::uint8_t(ClampByte(std::int64_t(dabOpacity) * Flow / 255));
  if (SoftEdge) {
    const cPointF at{centre.x - float(w / 2), centre.y - float(h / 2)};
    // DrawDabAt reads only floor(at) and the sixteenths of the fraction, so the
    // box's corner gets the same: exact while the sums stay below 2^20.
    const float bx = std::floor(at.x), by = std::floor(at.y);
    // A box of another buffer says nothing about this one.
    cRect part = dabBox.pixels == dab.pixels ? dabBox.box : whole;
    RectIntersectInPlace(part, whole);
    if (std::fabs(bx) < 1.0e6f && std::fabs(by) < 1.0e6f && !(part == whole) &&
        part.right > part.left && part.bottom > part.top) {
      const int fx = int((at.x - bx) * 16.0f), fy = int((at.y - by) * 16.0f);
      const cPointF moved{float(std::int32_t(bx) + part.left) + float(fx) / 16.0f,
                          float(std::int32_t(by) + part.top) + float(fy) / 16.0f};
      canvas->DrawDabAt(moved, dab, part, opacity);
    } else if (part.right > part.left && part.bottom > part.top) {
      canvas->DrawDabAt(at, dab, whole, opacity);
    }
  } else {
    cPoint at{Clamp32(x0), Clamp32(y0)};
    canvas->DrawPictureWithOpacity(at, dab, whole, opacity);
  }
}

// --- spray ---

void DrawSprayDab(Painter::cPicture& target, cPoint q, const cSprayDab& dab) {
  if (target.IsEmpty() || Painter::FormatBitsPerPixel(target.format) != 32) return;
  const std::int64_t s = dab.size;
  const std::int64_t a = std::int64_t(dab.softness) * s / 200;
  const std::int64_t b = s / 2 + a;
  const int A = int(dab.color >> 24);
  const Painter::Color rgb = dab.color & 0x00FFFFFFu;
  // The alpha of a dot at distance r from the centre; -1 where it is skipped.
  auto alphaAt = [&](double r) {
    if (a == 0) return A;
    const double v = (double(b) - r) * 0.5 / double(a);
    if (v <= 0.0) return -1;
    if (v > 1.0) return A;
    return SoftAlpha(v, A);
  };
  const std::int64_t dots = 2 * b;
  if (dab.subPixel) {
    const double bb = double(b) * double(b);
    for (std::int64_t n = 0; n < dots; ++n) {
      const double m = double(RandomBetween(-8 * b, 8 * b)) / 8.0;
      const double o = double(RandomBetween(-8 * b, 8 * b)) / 8.0;
      const double r2 = m * m + o * o;
      if (r2 >= bb) continue;
      const double x = q.x + m, y = q.y + o;
      if (x < 0.0 || y < 0.0 || x >= target.width || y >= target.height) continue;
      const int alpha = alphaAt(std::sqrt(r2));
      if (alpha < 0) continue;
      target.PlotSubpixel(cPointF{float(x), float(y)}, rgb | (Painter::Color(alpha) << 24));
    }
    return;
  }
  const std::int64_t half = s / 2, limit = s * s / 4;
  for (std::int64_t n = 0; n < dots; ++n) {
    const std::int64_t f = RandomBetween(-half, half);
    const std::int64_t l = RandomBetween(-half, half);
    if (l * l + f * f >= limit) continue;
    const std::int64_t x = q.x + f, y = q.y + l;
    if (x < 0 || y < 0 || x >= target.width || y >= target.height) continue;
    if (x < target.rect.left || y < target.rect.top || x >= target.rect.right ||
        y >= target.rect.bottom)
      continue;
    const int alpha = alphaAt(std::sqrt(double(f * f + l * l)));
    if (alpha < 0) continue;
    Painter::BlendColorOntoPixel(target.PixelAt(std::int32_t(x), std::int32_t(y)),
                                 rgb | (Painter::Color(alpha) << 24));
  }
}

}  // namespace Morlaven
