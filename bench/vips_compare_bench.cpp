// Our kernels beside their libvips counterparts on the same pixels, in one
// process: the input is handed to libvips in memory, its operation cache is off,
// and the result is written into a buffer made beforehand, as ours is. Names are
// Compare/<operation>/<side>/threads:<n>; the summary at the end prints the
// ratios (bench_main.cpp).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bench_data.h"
#include "foundation/parallel.h"
#include "vips_support.h"

using namespace Painter;

namespace {

void VipsReady() {
  if (!VipsSupport::Ready()) vips_error_exit("libvips did not start");
}

void Fail(const char* what) {
  std::fprintf(stderr, "mv_bench: %s: %s\n", what, vips_error_buffer());
  std::exit(1);
}

// Where libvips' result goes: rows of bytesPerPixel x width, packed.
struct cTarget {
  std::vector<std::uint8_t> data;
  std::int32_t width = 0, height = 0, bytesPerPixel = 0;
};

// vips_sink_disc computes full-width strips on its thread pool and hands them
// over in order; copying them out is the cost of having the result in memory.
int CopyOut(VipsRegion* region, VipsRect* area, void* a) {
  auto* t = static_cast<cTarget*>(a);
  const std::size_t rowBytes = std::size_t(t->width) * std::size_t(t->bytesPerPixel);
  const std::size_t n = std::size_t(area->width) * std::size_t(t->bytesPerPixel);
  for (int y = area->top; y < area->top + area->height; ++y)
    std::memcpy(t->data.data() + std::size_t(y) * rowBytes + std::size_t(area->left) * std::size_t(t->bytesPerPixel),
                VIPS_REGION_ADDR(region, area->left, y), n);
  return 0;
}

// One untimed call first: it makes the inputs and touches the destination.
template <typename F>
void Timed(benchmark::State& state, const F& f) {
  f();
  for (auto _ : state) f();
}

using VipsOp = std::function<int(VipsImage* in, VipsImage** out)>;

// A fresh pipeline on the in-memory input for every iteration (nothing cached).
void RunVips(benchmark::State& state, int threads, const void* pixels, std::int32_t w, std::int32_t h,
             int bands, const VipsOp& op) {
  VipsReady();
  vips_concurrency_set(threads);
  VipsImage* in = vips_image_new_from_memory(pixels, std::size_t(w) * std::size_t(h) * std::size_t(bands), w, h,
                                             bands, VIPS_FORMAT_UCHAR);
  if (!in) Fail("input");
  cTarget target;
  auto once = [&] {
    VipsImage* out = nullptr;
    if (op(in, &out)) Fail("operation");
    if (target.data.empty()) {
      target.width = out->Xsize;
      target.height = out->Ysize;
      target.bytesPerPixel = out->Bands;
      target.data.resize(std::size_t(out->Xsize) * std::size_t(out->Ysize) * std::size_t(out->Bands));
    }
    if (out->Xsize != target.width || out->Ysize != target.height || out->BandFmt != VIPS_FORMAT_UCHAR)
      Fail("unexpected result shape");
    if (vips_sink_disc(out, CopyOut, &target)) Fail("evaluation");
    g_object_unref(out);
    benchmark::ClobberMemory();
  };
  Timed(state, once);
  g_object_unref(in);
  state.counters["width"] = target.width;
  state.counters["height"] = target.height;
}



// ---- the pairs ----

const cPicture& Photo() { return Bench::Photo(false); }

void OursShrink(benchmark::State& state, int threads, int r) {
  Parallel::SetThreadCount(threads);
  cPicture dst;
  dst.Create32(Bench::kPhotoW / 4, Bench::kPhotoH / 4);
  Timed(state, [&] { dst.StretchFrom(dst.rect, Photo(), Photo().rect, 2); });
  Parallel::SetThreadCount(0);
}

void VipsShrink(benchmark::State& state, int threads, int r) {
  RunVips(state, threads, Photo().pixels, Bench::kPhotoW, Bench::kPhotoH, 4,
          [](VipsImage* in, VipsImage** out) { return vips_shrink(in, out, 4.0, 4.0, nullptr); });
}

void OursEnlarge(benchmark::State& state, int threads, int r) {
  Parallel::SetThreadCount(threads);
  cPicture dst;
  dst.Create32(Bench::kPhotoW * 2, Bench::kPhotoH * 2);
  Timed(state, [&] { dst.StretchFrom(dst.rect, Photo(), Photo().rect, 1); });
  Parallel::SetThreadCount(0);
}

void VipsEnlarge(benchmark::State& state, int threads, int r) {
  RunVips(state, threads, Photo().pixels, Bench::kPhotoW, Bench::kPhotoH, 4, [](VipsImage* in, VipsImage** out) {
    return vips_affine(in, out, 2.0, 0.0, 0.0, 2.0, "interpolate", vips_interpolate_bilinear_static(), nullptr);
  });
}

void OursConvert(benchmark::State& state, int threads, int r) {
  Parallel::SetThreadCount(threads);
  cPicture dst;
  dst.Create32(Bench::kPhotoW, Bench::kPhotoH);
  Timed(state, [&] { dst.CopyPixels(Bench::Photo24()); });
  Parallel::SetThreadCount(0);
}

void VipsConvert(benchmark::State& state, int threads, int r) {
  RunVips(state, threads, Bench::Photo24().pixels, Bench::kPhotoW, Bench::kPhotoH, 3,
          [](VipsImage* in, VipsImage** out) { return vips_bandjoin_const1(in, out, 255.0, nullptr); });
}

// The floor for any conversion: one memcpy of the 32-bit output.
void MemcpyOutput(benchmark::State& state, int threads, int r) {
  const std::size_t bytes = std::size_t(Bench::kPhotoW) * std::size_t(Bench::kPhotoH) * 4;
  std::vector<std::uint8_t> from(bytes, 1), to(bytes, 2);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::ClobberMemory();
  }
}

const cChannel& Selection() { return Bench::Selection(); }

// The min_ampl that makes libvips' integer Gaussian mask span -r .. r, as our
// kernel does (w_i = exp(-i^2 / 2r^2), so sigma = r): half-way between the
// amplitudes at r and at r + 1. Checked against the mask libvips builds.
double MinAmplFor(int r) {
  const double atR = std::exp(-0.5), beyond = std::exp(-double(r + 1) * (r + 1) / (2.0 * r * r));
  const double m = (atR + beyond) / 2;
  VipsReady();
  VipsImage* mask = nullptr;
  if (vips_gaussmat(&mask, double(r), m, "separable", TRUE, "precision", VIPS_PRECISION_INTEGER, nullptr))
    Fail("gaussmat");
  if (mask->Xsize != 2 * r + 1) Fail("the Gaussian mask does not have 2r + 1 taps");
  g_object_unref(mask);
  return m;
}

void OursBlur(benchmark::State& state, int threads, int r) {
  Parallel::SetThreadCount(threads);
  cChannel dst;
  dst.Create(Bench::kChannelSide, Bench::kChannelSide);
  Timed(state, [&] { dst.GaussianBlurFrom({0, 0}, Selection(), r); });
  Parallel::SetThreadCount(0);
}

void VipsBlur(benchmark::State& state, int threads, int r) {
  const double minAmpl = MinAmplFor(r);
  RunVips(state, threads, Selection().data, Bench::kChannelSide, Bench::kChannelSide, 1,
          [&](VipsImage* in, VipsImage** out) {
            return vips_gaussblur(in, out, double(r), "min_ampl", minAmpl, "precision", VIPS_PRECISION_INTEGER,
                                  nullptr);
          });
}

// Structuring elements as libvips masks: 255 must match, 128 does not matter.
VipsImage* DiscMask(int r) {
  VipsImage* m = vips_image_new_matrix(2 * r + 1, 2 * r + 1);
  for (int k = -r; k <= r; ++k)
    for (int j = -r; j <= r; ++j)
      *VIPS_MATRIX(m, j + r, k + r) = int(std::sqrt(float(j * j + k * k))) <= r ? 255 : 128;
  return m;
}

VipsImage* SquareMask(int r) {
  VipsImage* m = vips_image_new_matrix(2 * r + 1, 2 * r + 1);
  for (int k = 0; k <= 2 * r; ++k)
    for (int j = 0; j <= 2 * r; ++j) *VIPS_MATRIX(m, j, k) = 255;
  return m;
}

// The selection with every byte at 0 or 255 (128 and above set): the input for
// which vips_morph, a binary operation, computes what the grey-scale minimum and
// maximum compute. On the grey selection its cost depends on the content.
const cChannel& BinarySelection() {
  static const cChannel c = [] {
    cChannel b;
    b.Create(Bench::kChannelSide, Bench::kChannelSide);
    const cChannel& s = Selection();
    for (std::int32_t y = 0; y < Bench::kChannelSide; ++y)
      for (std::int32_t x = 0; x < Bench::kChannelSide; ++x)
        b.At(x, y) = s.At(x, y) >= 128 ? 255 : 0;
    return b;
  }();
  return c;
}

// Both write the 8000 x 8000 destination that lies over the source.
void OursMorph(benchmark::State& state, int threads, int r, bool dilate, const cChannel& source) {
  Parallel::SetThreadCount(threads);
  cChannel dst;
  dst.Create(Bench::kChannelSide, Bench::kChannelSide);
  Timed(state, [&] {
    if (dilate)
      dst.DilateFrom({0, 0}, source, r);
    else
      dst.ErodeFrom({0, 0}, source, r);
  });
  Parallel::SetThreadCount(0);
}

void OursDilate(benchmark::State& state, int threads, int r) { OursMorph(state, threads, r, true, Selection()); }
void OursErode(benchmark::State& state, int threads, int r) { OursMorph(state, threads, r, false, Selection()); }
void OursDilateBinary(benchmark::State& state, int threads, int r) {
  OursMorph(state, threads, r, true, BinarySelection());
}
void OursErodeBinary(benchmark::State& state, int threads, int r) {
  OursMorph(state, threads, r, false, BinarySelection());
}

void VipsMorph(benchmark::State& state, int threads, int r, bool dilate, const cChannel& source) {
  VipsReady();
  VipsImage* mask = dilate ? DiscMask(r) : SquareMask(r);
  RunVips(state, threads, source.data, Bench::kChannelSide, Bench::kChannelSide, 1,
          [&](VipsImage* in, VipsImage** out) {
            return vips_morph(in, out, mask,
                              dilate ? VIPS_OPERATION_MORPHOLOGY_DILATE : VIPS_OPERATION_MORPHOLOGY_ERODE, nullptr);
          });
  g_object_unref(mask);
}

void VipsDilate(benchmark::State& state, int threads, int r) { VipsMorph(state, threads, r, true, Selection()); }
void VipsErode(benchmark::State& state, int threads, int r) { VipsMorph(state, threads, r, false, Selection()); }
void VipsDilateBinary(benchmark::State& state, int threads, int r) {
  VipsMorph(state, threads, r, true, BinarySelection());
}
void VipsErodeBinary(benchmark::State& state, int threads, int r) {
  VipsMorph(state, threads, r, false, BinarySelection());
}

using Fn = void (*)(benchmark::State&, int threads, int radius);

void Register(const std::string& op, const char* side, Fn fn, int threads, int radius = 0) {
  const std::string name = "Compare/" + op + "/" + side + "/threads:" + std::to_string(threads);
  benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& state) { fn(state, threads, radius); })
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->MinTime(1.0);
}

[[maybe_unused]] const bool registered = [] {
  for (int threads : {1, 8}) {
    Register("ShrinkBox25%", "ours", OursShrink, threads);
    Register("ShrinkBox25%", "vips", VipsShrink, threads);
    Register("EnlargeBilinear2x", "ours", OursEnlarge, threads);
    Register("EnlargeBilinear2x", "vips", VipsEnlarge, threads);
    Register("Rgb24ToArgb32", "ours", OursConvert, threads);
    Register("Rgb24ToArgb32", "vips", VipsConvert, threads);
    if (threads == 1) Register("Rgb24ToArgb32", "memcpy", MemcpyOutput, threads);
    for (int r : {5, 20, 50}) {
      const std::string op = "GaussBlur_r" + std::to_string(r);
      Register(op, "ours", OursBlur, threads, r);
      Register(op, "vips", VipsBlur, threads, r);
    }
    for (int r : {3, 10, 30}) {
      Register("DilateDisc_r" + std::to_string(r), "ours", OursDilate, threads, r);
      Register("DilateDisc_r" + std::to_string(r), "vips", VipsDilate, threads, r);
      Register("ErodeSquare_r" + std::to_string(r), "ours", OursErode, threads, r);
      Register("ErodeSquare_r" + std::to_string(r), "vips", VipsErode, threads, r);
      Register("DilateDisc_r" + std::to_string(r) + "_binary", "ours", OursDilateBinary, threads, r);
      Register("DilateDisc_r" + std::to_string(r) + "_binary", "vips", VipsDilateBinary, threads, r);
      Register("ErodeSquare_r" + std::to_string(r) + "_binary", "ours", OursErodeBinary, threads, r);
      Register("ErodeSquare_r" + std::to_string(r) + "_binary", "vips", VipsErodeBinary, threads, r);
    }
  }
  return true;
}();

}  // namespace
