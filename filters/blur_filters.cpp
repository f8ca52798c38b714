#include "filters/blur_filters.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "filters/core/row_loop.h"
#include "foundation/parallel.h"
#include "raster/exact_divide.h"

namespace Morlaven {

namespace {

inline std::int32_t ClampIndex(std::int64_t i, std::int32_t n) {
  return static_cast<std::int32_t>(i < 0 ? 0 : i >= n ? n - 1 : i);
}

// Single-precision exp through the double one: the float nearest the true value
// on every C library, so kernels agree between the builds.
inline float ExpF(float x) { return static_cast<float>(std::exp(static_cast<double>(x))); }

}  // namespace

// --- box blur ---

std::span<const cParam<cBoxBlurFilter>> cBoxBlurFilter::Parameters() {
  using F = cBoxBlurFilter;
  static const cParam<F> table[] = {
      {"radius", ParamKind::Int, [](F& f, int) -> void* { return &f.radius; }, 0, 1, 1, 100, 1, 2,
       1},
  };
  return table;
}

cRect& cBoxBlurFilter::RequiredArea(cRect& out, const cRect& request,
                                    const cPictureSize& whole) const {
  const std::int32_t r = Clamped().radius;
  out = cRect(request.left - r, request.top - r, request.right + r, request.bottom + r);
  return out;
}

namespace {

// The running-sum window over one line of w samples, `step` bytes apart, all
// four bytes at once. Positions outside the line read the nearest end sample,
// which is the first/last-sample rule of the running sum and keeps short lines
// in bounds.
void BoxLine(const std::uint8_t* in, std::ptrdiff_t inStep, std::uint8_t* out,
             std::ptrdiff_t outStep, std::int32_t w, std::int32_t r, const std::uint8_t* rounded) {
  auto at = [&](std::int64_t i) { return in + ClampIndex(i, w) * inStep; };
  std::int32_t sum[4];
  for (int c = 0; c < 4; ++c) sum[c] = (r + 1) * in[c];
  for (std::int32_t i = 0; i < r; ++i) {
    const std::uint8_t* p = at(i);
    for (int c = 0; c < 4; ++c) sum[c] += p[c];
  }
  for (std::int32_t x = 0; x < w; ++x) {
    const std::uint8_t* add = at(std::int64_t{x} + r);
    const std::uint8_t* sub = at(std::int64_t{x} - r - 1);
    std::uint8_t* o = out + x * outStep;
    for (int c = 0; c < 4; ++c) {
      sum[c] += add[c] - sub[c];
      o[c] = rounded[sum[c]];
    }
  }
}

}  // namespace

bool cBoxBlurFilter::Apply(Painter::cPicture& target, const Painter::cPicture& source,
                           const cRect&, const cRect&, Pattern::cProgress& progress) {
  if (!PicturesFit(target, source)) return false;
  const std::int32_t r = Clamped().radius;
  const std::int32_t w = source.width, h = source.height;
  // sum x 1/(2r + 1) in single precision, rounded half away from zero, for
  // every sum a window can reach.
  const float s = 1.0f / static_cast<float>(2 * r + 1);
  std::vector<std::uint8_t> rounded(255 * (2 * r + 1) + 1);
  for (std::size_t sum = 0; sum < rounded.size(); ++sum)
    rounded[sum] = static_cast<std::uint8_t>(std::lround(static_cast<float>(sum) * s));
  const std::uint8_t* table = rounded.data();

  progress.Begin(h + w, 0);
  if (!ParallelRows(progress, h, [&](std::int32_t y) {
        BoxLine(source.Row(y), 4, target.Row(y), 4, w, r, table);
      }))
    return false;
  Painter::cPicture temp;
  if (!temp.CreateCopy(target)) return false;
  return ParallelRows(progress, w, [&](std::int32_t x) {
    BoxLine(temp.PixelAt(x, 0), temp.stride, target.PixelAt(x, 0), target.stride, h, r, table);
  });
}

// --- Gaussian blur ---

std::span<const cParam<cGaussianBlurFilter>> cGaussianBlurFilter::Parameters() {
  using F = cGaussianBlurFilter;
  static const cParam<F> table[] = {
      {"radius", ParamKind::Float, [](F& f, int) -> void* { return &f.radius; }, 0, 1, 0.1, 250,
       3.0, 3.0, 2.0},
  };
  return table;
}

void cGaussianBlurFilter::SetSampleParameters() {
  WriteParameters(Preset::Sample);
  BuildKernel();
}

void cGaussianBlurFilter::ResetParameters() {
  WriteParameters(Preset::Reset);
  BuildKernel();
}

std::vector<std::int32_t> cGaussianBlurFilter::Kernel(float sigma) {
  if (!(sigma > 0.0f)) return {65536};
  const std::int32_t n = static_cast<std::int32_t>(std::ceil(3.0f * sigma));
  std::vector<float> g(2 * std::size_t(n) + 1);
  const float s2 = sigma * sigma;
  const float norm = std::sqrt(2.0f * 3.1415927f * sigma);
  float total = 0.0f;
  for (std::int32_t i = -n; i <= n; ++i) {
    const float i2 = static_cast<float>(i) * static_cast<float>(i);
    const float v = i2 > 9.0f * s2 ? 0.0f : ExpF(-i2 / (2.0f * s2)) / norm;
    g[i + n] = v;
    total += v;
  }
  std::vector<std::int32_t> k(g.size());
  for (std::size_t i = 0; i < g.size(); ++i)
    k[i] = static_cast<std::int32_t>((g[i] / total) * 65536.0f);
  return k;
}

void cGaussianBlurFilter::BuildKernel() {
  kernel = Kernel(radius);
  kernelSize = static_cast<std::int32_t>(kernel.size());
}

cRect& cGaussianBlurFilter::RequiredArea(cRect& out, const cRect& request,
                                         const cPictureSize&) const {
  const std::int32_t r = 3 * static_cast<std::int32_t>(Clamped().radius);
  out = cRect(request.left - r, request.top - r, request.right + r, request.bottom + r);
  return out;
}

namespace {

struct cPassBuffers {
  std::vector<float> acc;                          // opaque path: 4 sums per pixel
  std::vector<float> line;                         // opaque path: padded row as floats
  std::vector<std::int32_t> a, r, g, b;            // general path: padded planes
  std::vector<std::int32_t> sa, st, sr, sg, sb;    // general path sums
};

cPassBuffers& Buffers() {
  thread_local cPassBuffers buffers;
  return buffers;
}

// Output of the general rule from its five sums.
inline void StorePixelFromSums(std::uint8_t* o, std::int32_t sa, std::int32_t st, std::int32_t sr,
                              std::int32_t sg, std::int32_t sb, std::int32_t ksum) {
  if (st == 0) {
    o[0] = o[1] = o[2] = o[3] = 0;
    return;
  }
  o[0] = static_cast<std::uint8_t>(sb / st);
  o[1] = static_cast<std::uint8_t>(sg / st);
  o[2] = static_cast<std::uint8_t>(sr / st);
  o[3] = static_cast<std::uint8_t>(sa / ksum);
}

// Every tap opaque: t_j = k_j, so each colour is sum(k_j X_j) / sum(k); the
// sums are integers below 2^24 and therefore exact in floats, which vectorise
// on plain SSE2. `taps[j]` is the row of samples for weight j, read 4 bytes per
// pixel from `offset[j]` pixels on.
template <class TapRow>
void OpaqueRow(std::uint8_t* out, std::int32_t w, const std::vector<std::int32_t>& kernel,
               std::int32_t ksum, const Painter::cExactDivisor& divide, TapRow tapRow) {
  auto& acc = Buffers().acc;
  acc.assign(std::size_t(w) * 4, 0.0f);
  float* sum = acc.data();
  const std::int32_t n4 = w * 4;
  for (std::size_t j = 0; j < kernel.size(); ++j) {
    if (kernel[j] == 0) continue;
    const float k = static_cast<float>(kernel[j]);
    tapRow(j, [&](const std::uint8_t* p) {
      for (std::int32_t i = 0; i < n4; ++i) sum[i] += k * static_cast<float>(p[i]);
    });
  }
  for (std::int32_t x = 0; x < w; ++x) {
    std::uint8_t* o = out + 4 * x;
    const float* s = sum + 4 * x;
    o[0] = static_cast<std::uint8_t>(divide.Divide(static_cast<std::uint32_t>(s[0])));
    o[1] = static_cast<std::uint8_t>(divide.Divide(static_cast<std::uint32_t>(s[1])));
    o[2] = static_cast<std::uint8_t>(divide.Divide(static_cast<std::uint32_t>(s[2])));
    o[3] = 255;
  }
  (void)ksum;
}

// The kernel as a sum of centred boxes: weight[d] over |j| <= half[d]. Every
// symmetric kernel that never grows away from its centre (each Gaussian one)
// has this form, with one box per distinct weight; at large sigma the weights
// repeat (sigma 490 has some fifty distinct ones over 2,941 taps), and a box
// costs two reads of a running sum instead of one product per tap.
struct cBoxLevels {
  std::vector<float> weight;
  std::vector<std::int32_t> half;
};

// True when the kernel takes the box form and it is worth taking: fewer than
// half as many boxes as non-zero taps, and lines whose running sums stay below
// 2^24 (exact in floats) for `longest` samples.
bool MakeBoxLevels(const std::vector<std::int32_t>& k, std::int64_t longest, cBoxLevels& out) {
  const std::int64_t n = static_cast<std::int64_t>(k.size() / 2);
  if (k.size() % 2 == 0 || (longest + 2 * n + 1) * 255 >= (std::int64_t(1) << 24)) return false;
  std::int64_t taps = 0;
  for (std::int64_t j = 0; j <= n; ++j) {
    if (k[n + j] != k[n - j] || k[n + j] < 0) return false;
    if (j > 0 && k[n + j] > k[n + j - 1]) return false;
    if (k[n + j] != 0) taps += j == 0 ? 1 : 2;
  }
  out.weight.clear();
  out.half.clear();
  std::int32_t below = 0;
  for (std::int64_t j = n; j >= 0; --j)
    if (k[n + j] > below) {
      out.weight.push_back(static_cast<float>(k[n + j] - below));
      out.half.push_back(static_cast<std::int32_t>(j));
      below = k[n + j];
    }
  return 2 * static_cast<std::int64_t>(out.weight.size()) < taps;
}

// The box sums of `len` samples (4 floats each) of a line whose running sums
// `prefix` cover the line with n samples repeated on either side, prefix[0] = 0.
// Every term is an integer below 2^24 and all are non-negative, so the float
// sums are exact and equal the direct sums of k_j X_j. Each box sweeps the
// whole line: three sequential streams that stay in the cache.
void BoxSums(const float* prefix, std::int32_t len, std::int32_t n, const cBoxLevels& levels,
             float* sum) {
  const std::int32_t count = 4 * len;
  std::fill(sum, sum + count, 0.0f);
  for (std::size_t d = 0; d < levels.weight.size(); ++d) {
    const float k = levels.weight[d];
    const float* hi = prefix + 4 * std::ptrdiff_t(n + levels.half[d] + 1);
    const float* lo = prefix + 4 * std::ptrdiff_t(n - levels.half[d]);
    for (std::int32_t i = 0; i < count; ++i) sum[i] += k * (hi[i] - lo[i]);
  }
}

// One opaque pixel from its three colour sums.
inline void StoreOpaque(std::uint8_t* o, const float* s, const Painter::cExactDivisor& divide) {
  o[0] = static_cast<std::uint8_t>(divide.Divide(static_cast<std::uint32_t>(s[0])));
  o[1] = static_cast<std::uint8_t>(divide.Divide(static_cast<std::uint32_t>(s[1])));
  o[2] = static_cast<std::uint8_t>(divide.Divide(static_cast<std::uint32_t>(s[2])));
  o[3] = 255;
}

// The running sums of a padded line of `len` pixels read `step` bytes apart.
void LinePrefix(const std::uint8_t* first, std::ptrdiff_t step, std::int32_t len, std::int32_t n,
                float* prefix) {
  prefix[0] = prefix[1] = prefix[2] = prefix[3] = 0.0f;
  const std::int64_t padded = std::int64_t(len) + 2 * std::int64_t(n);
  for (std::int64_t i = 0; i < padded; ++i) {
    const std::uint8_t* px = first + ClampIndex(i - n, len) * step;
    for (int c = 0; c < 4; ++c) prefix[4 * i + 4 + c] = prefix[4 * i + c] + static_cast<float>(px[c]);
  }
}

// The vertical pass of an all-opaque picture through the boxes, column by
// column: each column's running sums lie in one line, as a row's do. Columns
// go in strips of 16 so that reading them shares cache lines. Progress moves by
// each strip's share of the rows, ending where a row loop ends.
bool BoxLevelColumns(Painter::cPicture& target, const Painter::cPicture& source,
                     std::int32_t n, const cBoxLevels& levels,
                     const Painter::cExactDivisor& divide, Pattern::cProgress& progress) {
  const std::int32_t w = source.width, h = source.height;
  constexpr std::int32_t kStrip = 16;
  const std::int32_t strips = (w + kStrip - 1) / kStrip;
  const std::int32_t start = progress.GetPos() + 1;
  std::atomic<std::int64_t> done{0};
  std::atomic<bool> stop{false};
  Parallel::cLoopOptions options;
  options.cancelled = [&stop] { return stop.load(std::memory_order_relaxed); };
  Parallel::For(
      0, strips,
      [&](std::int64_t strip) {
        if (progress.IsCancelled()) {
          stop.store(true, std::memory_order_relaxed);
          return;
        }
        const std::int32_t x0 = static_cast<std::int32_t>(strip) * kStrip;
        const std::int32_t cols = std::min(kStrip, w - x0);
        const std::size_t line = 4 * (std::size_t(h) + 2 * std::size_t(n) + 1);
        thread_local std::vector<float> prefix, sums;
        thread_local std::vector<std::uint8_t> bytes;
        prefix.resize(line);
        sums.resize(4 * std::size_t(h));
        bytes.resize(std::size_t(h) * 4 * kStrip);
        for (std::int32_t c = 0; c < cols; ++c) {
          LinePrefix(source.PixelAt(x0 + c, 0), source.stride, h, n, prefix.data());
          BoxSums(prefix.data(), h, n, levels, sums.data());
          for (std::int32_t y = 0; y < h; ++y)
            StoreOpaque(&bytes[(std::size_t(y) * kStrip + c) * 4], &sums[4 * std::size_t(y)], divide);
        }
        for (std::int32_t y = 0; y < h; ++y)
          std::memcpy(target.PixelAt(x0, y), &bytes[std::size_t(y) * kStrip * 4], 4 * std::size_t(cols));
        const std::int64_t finished = done.fetch_add(1) + 1;
        progress.SetPos(start + static_cast<std::int32_t>(h * finished / strips) - 1);
      },
      options);
  return !progress.IsCancelled();
}

bool RowOpaque(const std::uint8_t* row, std::int32_t w) {
  for (std::int32_t x = 0; x < w; ++x)
    if (row[4 * x + 3] != 255) return false;
  return true;
}

}  // namespace

bool GaussianPass(Painter::cPicture& target, const Painter::cPicture& source,
                  const std::vector<std::int32_t>& kernel, bool vertical,
                  Pattern::cProgress& progress) {
  const std::int32_t w = source.width, h = source.height;
  const std::int32_t n = static_cast<std::int32_t>(kernel.size() / 2);
  std::int32_t ksum = 0;
  for (std::int32_t k : kernel) ksum += k;
  const Painter::cExactDivisor divide(static_cast<std::uint32_t>(ksum));

  // Per source row: opaque or not, and how many rows up to it are not.
  std::vector<std::int32_t> translucentBefore;
  if (vertical) {
    std::vector<std::uint8_t> opaque(h);
    Parallel::For(0, h, [&](std::int64_t y) {
      opaque[y] = RowOpaque(source.Row(static_cast<std::int32_t>(y)), w);
    });
    translucentBefore.assign(std::size_t(h) + 1, 0);
    for (std::int32_t y = 0; y < h; ++y) translucentBefore[y + 1] = translucentBefore[y] + !opaque[y];
  }
  cBoxLevels levels;
  const bool boxes = ksum > 0 && MakeBoxLevels(kernel, vertical ? h : w, levels);
  if (vertical && boxes && translucentBefore[h] == 0)
    return BoxLevelColumns(target, source, n, levels, divide, progress);

  return ParallelRows(progress, h, [&](std::int32_t y) {
    std::uint8_t* out = target.Row(y);
    bool opaque;
    if (vertical) {
      const std::int32_t lo = ClampIndex(std::int64_t{y} - n, h);
      const std::int32_t hi = ClampIndex(std::int64_t{y} + n, h);
      opaque = translucentBefore[hi + 1] == translucentBefore[lo];
    } else {
      opaque = RowOpaque(source.Row(y), w);
    }
    auto& buf = Buffers();
    if (opaque && ksum > 0) {
      if (vertical) {
        OpaqueRow(out, w, kernel, ksum, divide, [&](std::size_t j, auto&& run) {
          run(source.Row(ClampIndex(std::int64_t{y} + std::int64_t(j) - n, h)));
        });
      } else {
        // The row with n edge pixels repeated on either side.
        auto& line = buf.line;
        const std::size_t padded = std::size_t(w) + 2 * std::size_t(n);
        const std::uint8_t* row = source.Row(y);
        if (boxes) {
          line.resize((padded + 1) * 4);
          auto& acc = buf.acc;
          acc.resize(std::size_t(w) * 4);
          LinePrefix(row, 4, w, n, line.data());
          BoxSums(line.data(), w, n, levels, acc.data());
          for (std::int32_t x = 0; x < w; ++x) StoreOpaque(out + 4 * x, &acc[4 * std::size_t(x)], divide);
          return;
        }
        std::vector<std::uint8_t> bytes(padded * 4);
        for (std::size_t i = 0; i < padded; ++i)
          std::memcpy(&bytes[4 * i], row + 4 * ClampIndex(std::int64_t(i) - n, w), 4);
        OpaqueRow(out, w, kernel, ksum, divide,
                  [&](std::size_t j, auto&& run) { run(bytes.data() + 4 * j); });
      }
      return;
    }
    // The general rule: a_j = A_j k_j, t_j = a_j / 255, colours weighted by t.
    buf.sa.assign(w, 0);
    buf.st.assign(w, 0);
    buf.sr.assign(w, 0);
    buf.sg.assign(w, 0);
    buf.sb.assign(w, 0);
    std::int32_t* sa = buf.sa.data();
    std::int32_t* st = buf.st.data();
    std::int32_t* sr = buf.sr.data();
    std::int32_t* sg = buf.sg.data();
    std::int32_t* sb = buf.sb.data();
    auto accumulate = [&](std::int32_t k, const std::int32_t* pa, const std::int32_t* pr,
                          const std::int32_t* pg, const std::int32_t* pb) {
      for (std::int32_t x = 0; x < w; ++x) {
        const std::uint32_t a = static_cast<std::uint32_t>(pa[x] * k);
        const std::int32_t t = static_cast<std::int32_t>(a / 255u);
        sa[x] += static_cast<std::int32_t>(a);
        st[x] += t;
        sr[x] += t * pr[x];
        sg[x] += t * pg[x];
        sb[x] += t * pb[x];
      }
    };
    auto split = [&](const std::uint8_t* px, std::size_t count) {
      buf.a.resize(count);
      buf.r.resize(count);
      buf.g.resize(count);
      buf.b.resize(count);
      for (std::size_t i = 0; i < count; ++i) {
        buf.b[i] = px[4 * i];
        buf.g[i] = px[4 * i + 1];
        buf.r[i] = px[4 * i + 2];
        buf.a[i] = px[4 * i + 3];
      }
    };
    if (vertical) {
      for (std::size_t j = 0; j < kernel.size(); ++j) {
        if (kernel[j] == 0) continue;
        split(source.Row(ClampIndex(std::int64_t{y} + std::int64_t(j) - n, h)), w);
        accumulate(kernel[j], buf.a.data(), buf.r.data(), buf.g.data(), buf.b.data());
      }
    } else {
      const std::size_t padded = std::size_t(w) + 2 * std::size_t(n);
      std::vector<std::uint8_t> bytes(padded * 4);
      const std::uint8_t* row = source.Row(y);
      for (std::size_t i = 0; i < padded; ++i)
        std::memcpy(&bytes[4 * i], row + 4 * ClampIndex(std::int64_t(i) - n, w), 4);
      split(bytes.data(), padded);
      for (std::size_t j = 0; j < kernel.size(); ++j) {
        if (kernel[j] == 0) continue;
        accumulate(kernel[j], buf.a.data() + j, buf.r.data() + j, buf.g.data() + j,
                   buf.b.data() + j);
      }
    }
    for (std::int32_t x = 0; x < w; ++x)
      StorePixelFromSums(out + 4 * x, sa[x], st[x], sr[x], sg[x], sb[x], ksum);
  });
}

bool cGaussianBlurFilter::Apply(Painter::cPicture& target, const Painter::cPicture& source,
                                const cRect&, const cRect&, Pattern::cProgress& progress) {
  // The kernel of the current radius, clamped to its range (a damaged record
  // may hold 0, a negative or a huge radius).
  return Convolve(target, source, Kernel(Clamped().radius), progress);
}

bool cGaussianBlurFilter::ApplyBuiltKernel(Painter::cPicture& target,
                                           const Painter::cPicture& source,
                                           Pattern::cProgress& progress) const {
  if (kernel.empty()) return false;
  return Convolve(target, source, kernel, progress);
}

bool cGaussianBlurFilter::Convolve(Painter::cPicture& target, const Painter::cPicture& source,
                                   const std::vector<std::int32_t>& k,
                                   Pattern::cProgress& progress) {
  if (!PicturesFit(target, source)) return false;
  Painter::cPicture temp;
  if (!temp.Create32(source.width, source.height)) return false;
  progress.Begin(2 * source.height, 0);
  if (!GaussianPass(temp, source, k, false, progress)) return false;
  return GaussianPass(target, temp, k, true, progress);
}

// --- high pass ---

std::span<const cParam<cHighPassFilter>> cHighPassFilter::Parameters() {
  using F = cHighPassFilter;
  static const cParam<F> table[] = {
      {"radius", ParamKind::Float, [](F& f, int) -> void* { return &f.radius; }, 0, 1, 0.1, 250,
       1.0, 2.0, 1.0},
  };
  return table;
}

bool cHighPassFilter::Apply(Painter::cPicture& target, const Painter::cPicture& source,
                            const cRect& area, const cRect& whole, Pattern::cProgress& progress) {
  if (!PicturesFit(target, source)) return false;
  progress.Begin(source.height, 0);
  Pattern::cSlaveProgress stage(&progress);
  Painter::cPicture blurred;
  if (!blurred.CreateCopy(source)) return false;
  cGaussianBlurFilter gaussian(Clamped().radius);
  if (!gaussian.Apply(blurred, source, area, whole, stage)) return false;
  const std::int32_t w = source.width;
  return ParallelRows(progress, source.height, [&](std::int32_t y) {
    const std::uint8_t* s = source.Row(y);
    const std::uint8_t* b = blurred.Row(y);
    std::uint8_t* t = target.Row(y);
    for (std::int32_t i = 0; i < 4 * w; i += 4) {
      for (int c = 0; c < 3; ++c) t[i + c] = static_cast<std::uint8_t>((s[i + c] - b[i + c] + 255) >> 1);
      t[i + 3] = s[i + 3];
    }
  });
}

}  // namespace Morlaven
