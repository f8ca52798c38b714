// Zoom, radial and motion blur: the averaging rule on single pixels, flat
// pictures, clamped averages, and previews of a part of the picture.
#include "filters/path_blur_filters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "filter_test_util.h"

using namespace Morlaven;
using namespace FilterTest;
using Painter::Color;

namespace {

std::unique_ptr<cFilter> Zoom(int radius, int cx = 50, int cy = 50) {
  auto f = std::make_unique<cZoomBlurFilter>();
  f->radius = radius;
  f->centerX = cx;
  f->centerY = cy;
  return f;
}
std::unique_ptr<cFilter> Radial(int radius, int cx = 50, int cy = 50) {
  auto f = std::make_unique<cRadialBlurFilter>();
  f->radius = radius;
  f->centerX = cx;
  f->centerY = cy;
  return f;
}
std::unique_ptr<cFilter> Motion(int radius, int angle, int distance) {
  auto f = std::make_unique<cMotionBlurFilter>();
  f->radius = radius;
  f->angle = angle;
  f->distance = distance;
  return f;
}

// The rule for one pixel from its list of sample points.
Color Average(const Painter::cPicture& s, int x, int y,
              const std::vector<std::pair<int, int>>& points) {
  const std::uint8_t* own = s.PixelAt(x, y);
  long long alpha = own[3], count = 1, weight = 0, sum[3] = {own[0], own[1], own[2]};
  for (auto [sx, sy] : points) {
    if (sx < 0 || sy < 0 || sx >= s.width || sy >= s.height) continue;
    const std::uint8_t* p = s.PixelAt(sx, sy);
    alpha += p[3];
    weight += p[3];
    ++count;
    for (int c = 0; c < 3; ++c) sum[c] += p[c] * p[3];
  }
  Color out = static_cast<Color>(alpha / count) << 24;
  for (int c = 0; c < 3; ++c) {
    long long v = weight ? sum[c] / weight : sum[c];
    out |= static_cast<Color>(std::min(v, 255LL)) << (8 * c);
  }
  return out;
}

// Whole-picture runs (area = whole = the picture), the sample points exactly
// as the rules list them.
Painter::cPicture ZoomReference(const Painter::cPicture& s, int radius, int cxp, int cyp) {
  Painter::cPicture out = s;
  const int m = std::max(s.width, s.height);
  const int n = (m / 2) * radius / 100;
  const float cx = std::trunc(static_cast<float>(cxp * s.width) / 100.0f);
  const float cy = std::trunc(static_cast<float>(cyp * s.height) / 100.0f);
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) {
      std::vector<std::pair<int, int>> points;
      for (int i = 0; i < n; ++i) {
        const float si = static_cast<float>(m - i) / static_cast<float>(m);
        const float ox = cx - cx * si, oy = cy - cy * si;
        points.push_back({static_cast<int>(static_cast<float>(x) * si + ox),
                          static_cast<int>(static_cast<float>(y) * si + oy)});
      }
      out.SetPixel({x, y}, Average(s, x, y, points));
    }
  return out;
}

Painter::cPicture RadialReference(const Painter::cPicture& s, int radius, int cxp, int cyp) {
  Painter::cPicture out = s;
  const int half = radius / 2;
  const float cx = std::trunc(static_cast<float>(cxp * s.width) / 100.0f);
  const float cy = std::trunc(static_cast<float>(cyp * s.height) / 100.0f);
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) {
      if (half == 0) continue;
      const float dx = cx - static_cast<float>(x), dy = cy - static_cast<float>(y);
      const float r = std::sqrt(dx * dx + dy * dy);
      const float theta = static_cast<float>(std::atan2(double(dy), double(dx)));
      std::vector<std::pair<int, int>> points;
      for (int o = -half; o < half; ++o) {
        const float phi = static_cast<float>(o + 180) * 3.1415927f / 180.0f + theta;
        points.push_back({static_cast<int>(static_cast<float>(std::cos(double(phi))) * r + cx),
                          static_cast<int>(static_cast<float>(std::sin(double(phi))) * r + cy)});
      }
      out.SetPixel({x, y}, Average(s, x, y, points));
    }
  return out;
}

Painter::cPicture MotionReference(const Painter::cPicture& s, int radius, int angle, int distance) {
  Painter::cPicture out = s;
  const float theta = static_cast<float>(angle) * 3.1415927f / 180.0f;
  const float c = static_cast<float>(std::cos(double(theta)));
  const float sn = static_cast<float>(std::sin(double(theta)));
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) {
      std::vector<std::pair<int, int>> points;
      for (int i = 0; i <= 2 * radius; ++i) {
        const float dx = static_cast<float>(i - radius) * c * static_cast<float>(distance);
        const float dy = static_cast<float>(i - radius) * sn * static_cast<float>(distance);
        points.push_back({static_cast<int>(static_cast<float>(x) + dx),
                          static_cast<int>(static_cast<float>(y) + dy)});
      }
      out.SetPixel({x, y}, Average(s, x, y, points));
    }
  return out;
}

TEST(PathBlurs, MatchTheSamplePointsOfTheRules) {
  const auto big = Random(230, 41, 3);  // wider than 200: zoom radius 1 samples
  const auto small = Random(37, 29, 4);
  struct cCase {
    const char* name;
    const Painter::cPicture* source;
    std::function<std::unique_ptr<cFilter>()> make;
    std::function<Painter::cPicture(const Painter::cPicture&)> reference;
  } cases[] = {
      {"zoom 1", &big, [] { return Zoom(1); }, [](auto& s) { return ZoomReference(s, 1, 50, 50); }},
      {"zoom 60 off centre", &small, [] { return Zoom(60, 20, 90); },
       [](auto& s) { return ZoomReference(s, 60, 20, 90); }},
      {"zoom 100 corner", &small, [] { return Zoom(100, 1, 1); },
       [](auto& s) { return ZoomReference(s, 100, 1, 1); }},
      {"radial 10", &small, [] { return Radial(10); },
       [](auto& s) { return RadialReference(s, 10, 50, 50); }},
      {"radial 77 off centre", &small, [] { return Radial(77, 80, 10); },
       [](auto& s) { return RadialReference(s, 77, 80, 10); }},
      {"motion 0 degrees", &small, [] { return Motion(3, 0, 2); },
       [](auto& s) { return MotionReference(s, 3, 0, 2); }},
      {"motion 20 degrees", &small, [] { return Motion(10, 20, 1); },
       [](auto& s) { return MotionReference(s, 10, 20, 1); }},
      {"motion 135 degrees", &small, [] { return Motion(7, 135, 3); },
       [](auto& s) { return MotionReference(s, 7, 135, 3); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto f = c.make();
    bool ok = false;
    const auto out = ApplyTo(*f, *c.source, &ok);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(SamePixels(out, c.reference(*c.source)));
  }
}

TEST(PathBlurs, FlatOpaquePicturesStay) {
  const auto flat = Filled(40, 30, 0xFF3C7BB4);
  for (auto make : std::initializer_list<std::function<std::unique_ptr<cFilter>()>>{
           [] { return Zoom(100); }, [] { return Radial(100, 10, 90); },
           [] { return Motion(20, 45, 2); }}) {
    auto f = make();
    EXPECT_TRUE(SamePixels(ApplyTo(*f, flat), flat));
  }
}

TEST(PathBlurs, AveragesAreClampedNotWrapped) {
  // One counted sample: the pixel itself again. White: (255 + 255 x 255) / 255
  // = 256; nearly transparent: (255 + 255 x 1) / 1 = 510. Both give 255.
  struct cCase {
    const char* name;
    std::function<std::unique_ptr<cFilter>()> make;
    Color in, out;
  } cases[] = {
      {"motion white", [] { return Motion(1, 0, 1); }, 0xFFFFFFFF, 0xFFFFFFFF},
      {"motion faint", [] { return Motion(1, 0, 1); }, 0x01FFFFFF, 0x01FFFFFF},
      {"motion faint grey", [] { return Motion(1, 0, 1); }, 0x01646464, 0x01C8C8C8},  // 200
      // Zoom on one pixel at 100: n = 0 (half of 1 is 0): the own colour stays.
      {"zoom single", [] { return Zoom(100); }, 0x01FFFFFF, 0x01FFFFFF},
      // Radial 10 on one pixel: ten samples of itself, (255 + 10 x 255) / 10 = 280.
      {"radial faint", [] { return Radial(10); }, 0x01FFFFFF, 0x01FFFFFF},
  };
  for (const auto& c : cases) {
    auto f = c.make();
    EXPECT_EQ(RunOne(*f, c.in), c.out) << c.name;
  }
  // Zoom with samples: a 2 x 2 faint white picture, radius 100: n = 1, the
  // pixel itself again.
  auto f = Zoom(100);
  EXPECT_TRUE(SamePixels(ApplyTo(*f, Filled(2, 2, 0x01FFFFFF)), Filled(2, 2, 0x01FFFFFF)));
}

TEST(PathBlurs, DesignedEdgeCases) {
  const auto source = Random(30, 20, 8);
  // Radial radius 1 copies; zoom radius 1 on a picture narrower than 200 uses
  // no sample, so colour and alpha stay the pixel's own.
  auto radial = Radial(1);
  EXPECT_TRUE(SamePixels(ApplyTo(*radial, source), source));
  auto zoom = Zoom(1);
  EXPECT_TRUE(SamePixels(ApplyTo(*zoom, source), source));
  // Motion at 90 degrees in the first row averages only the samples below.
  Painter::cPicture column = Filled(1, 3, 0xFF000000);
  column.SetPixel({0, 1}, 0xFF0000FF);
  column.SetPixel({0, 2}, 0xFF00FF00);
  auto motion = Motion(2, 90, 1);
  // Own (0, 0, 0) unweighted, then (0,0,255) and (0,255,0) weighted 255 each,
  // and the pixel itself: blue 255 x 255 / 765 = 85, green likewise.
  EXPECT_EQ(ApplyTo(*motion, column).GetPixel(0, 0), 0xFF005555u);
}

TEST(PathBlurs, MotionRequiredAreaStaysInsideThePicture) {
  cMotionBlurFilter f;  // radius 10, distance 1
  cRect out;
  f.RequiredArea(out, cRect(0, 40, 10, 50), {100, 100});
  EXPECT_EQ(out, cRect(0, 30, 30, 60));  // shifted right, not cut
  f.RequiredArea(out, cRect(40, 40, 50, 50), {100, 100});
  EXPECT_EQ(out, cRect(30, 30, 60, 60));
  f.distance = 30;
  f.RequiredArea(out, cRect(40, 40, 50, 50), {100, 100});
  EXPECT_EQ(out, cRect(0, 0, 100, 100));  // shrunk to the picture
}

// A run over a part of the picture: the source is the required area of the
// request (clipped to the picture), area says where it lies, whole is the
// picture. The request's pixels must equal the whole run's.
void ExpectPreviewMatches(cFilter& f, const Painter::cPicture& picture, const cRect& request) {
  const cRect whole(0, 0, picture.width, picture.height);
  const auto full = ApplyTo(f, picture);
  cRect need;
  f.RequiredArea(need, request, {picture.width, picture.height});
  cRect area;
  RectIntersect(need, area, whole);
  Painter::cPicture part;
  part.Create32(area.right - area.left, area.bottom - area.top);
  part.CopyRect({0, 0}, picture, area);
  Painter::cPicture out = Filled(part.width, part.height, 0);
  Pattern::cProgress progress;
  ASSERT_TRUE(f.Apply(out, part, area, whole, progress));
  for (int y = request.top; y < request.bottom; ++y)
    for (int x = request.left; x < request.right; ++x)
      ASSERT_EQ(out.GetPixel(x - area.left, y - area.top), full.GetPixel(x, y))
          << x << "," << y << " area " << area.left << "," << area.top << "," << area.right << ","
          << area.bottom;
}

TEST(PathBlurs, PreviewOfAPartEqualsTheWholeRun) {
  const auto picture = Random(120, 90, 12);
  const cRect requests[] = {
      {5, 5, 25, 20},      // far from the centre, top left
      {55, 40, 65, 50},    // around the centre
      {100, 70, 120, 90},  // bottom right corner
      {0, 60, 120, 61},    // one row
      {90, 3, 91, 4},      // one pixel
  };
  for (auto make : std::initializer_list<std::function<std::unique_ptr<cFilter>()>>{
           [] { return Zoom(20); }, [] { return Zoom(100, 13, 77); },
           [] { return Radial(30); }, [] { return Radial(100, 93, 7); }}) {
    auto f = make();
    for (const cRect& r : requests) {
      SCOPED_TRACE(testing::Message() << r.left << "," << r.top << "," << r.right << "," << r.bottom);
      ExpectPreviewMatches(*f, picture, r);
    }
  }
}

TEST(PathBlurs, PreviewOfALargePartAroundTheCentre) {
  // Corners 180 pixels from the centre turn by 5 degrees, about 16 pixels:
  // further than the request's distance to the centre plus the arc.
  const auto picture = Random(400, 300, 13);
  cRadialBlurFilter radial;
  ExpectPreviewMatches(radial, picture, cRect(50, 50, 350, 250));
  cZoomBlurFilter zoom;
  zoom.radius = 30;
  ExpectPreviewMatches(zoom, picture, cRect(60, 40, 340, 260));
}

TEST(PathBlurs, CentreInPercentOfTheWholePicture) {
  // A source that is the right half of a 100-wide picture: the centre at 50 %
  // of the whole lies on the source's left edge, not at its middle.
  cRadialBlurFilter f;
  f.radius = 40;
  const auto picture = Random(100, 40, 5);
  ExpectPreviewMatches(f, picture, cRect(60, 10, 70, 30));
  cZoomBlurFilter z;
  z.radius = 80;
  ExpectPreviewMatches(z, picture, cRect(60, 10, 70, 30));
}

}  // namespace
