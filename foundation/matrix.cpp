/*
 * Builds, combines, inverts and applies 3 x 3 transforms, and evaluates natural cubic splines.
 * Points are row vectors, so a translation sits in m[6] and m[7], and the left factor of a product
 * acts first. For a spline, ComputeSecondDerivatives solves for the curvature at the points, and
 * Evaluate blends the two points around x with those stored values.
 */
#include "foundation/matrix.h"

#include <algorithm>
#include <cmath>

cMatrix3 cMatrix3::Translation(float dx, float dy) {
  cMatrix3 t;
  t.m[6] = dx;
  t.m[7] = dy;
  return t;
}

cMatrix3 cMatrix3::Scaling(float sx, float sy) {
  cMatrix3 t;
  t.m[0] = sx;
  t.m[4] = sy;
  return t;
}

cMatrix3& cMatrix3::Multiply(cMatrix3& out, const cMatrix3& a, const cMatrix3& b) {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      out.m[r * 3 + c] = a.m[r * 3] * b.m[c] + a.m[r * 3 + 1] * b.m[3 + c] + a.m[r * 3 + 2] * b.m[6 + c];
  return out;
}

cMatrix3& cMatrix3::SetRotation(float a) {
  *this = cMatrix3();
  if (a == 0.0f) return *this;
  const float c = std::cos(a), s = std::sin(a);
  m[0] = c;
  m[1] = s;
  m[3] = -s;
  m[4] = c;
  return *this;
}

void cMatrix3::Rotate(float a) {
  cMatrix3 r;
  r.SetRotation(a);
  // Multiply writes its result while still reading both factors, so the old value has to be copied
  // first.
  const cMatrix3 copy = *this;
  Multiply(*this, r, copy);
}

float cMatrix3::Determinant() const {
  return m[0] * m[4] * m[8] + m[1] * m[5] * m[6] + m[2] * m[3] * m[7] - m[0] * m[5] * m[7] -
         m[1] * m[3] * m[8] - m[2] * m[4] * m[6];
}

bool cMatrix3::Invert(cMatrix3& out, const cMatrix3& M) {
  const float d = M.Determinant();
  if (d == 0.0f) return false;
  const float* m = M.m;
  cMatrix3 r;
  // The inverse is the transposed matrix of cofactors over the determinant. For a scaling by 2 and
  // 4, d is 8 and this element is 4 / 8 = 0.5.
  r.m[0] = (m[4] * m[8] - m[5] * m[7]) / d;
  r.m[1] = (m[2] * m[7] - m[1] * m[8]) / d;
  r.m[2] = (m[1] * m[5] - m[2] * m[4]) / d;
  r.m[3] = (m[5] * m[6] - m[3] * m[8]) / d;
  r.m[4] = (m[0] * m[8] - m[2] * m[6]) / d;
  r.m[5] = (m[2] * m[3] - m[0] * m[5]) / d;
  r.m[6] = (m[3] * m[7] - m[4] * m[6]) / d;
  r.m[7] = (m[1] * m[6] - m[0] * m[7]) / d;
  r.m[8] = (m[0] * m[4] - m[1] * m[3]) / d;
  out = r;  // out may be M itself
  return true;
}

void cMatrix3::TransformRectExtents(const cMatrix3& M, const cRect& r, float& minX, float& minY,
                                    float& maxX, float& maxY) {
  const float xs[2] = {static_cast<float>(r.left), static_cast<float>(r.right)};
  const float ys[2] = {static_cast<float>(r.top), static_cast<float>(r.bottom)};
  bool first = true;
  for (float y : ys)
    for (float x : xs) {
      // A rotation can make any corner the outermost one, so all four are transformed.
      const cPointF p = M.Transform(x, y);
      if (first) {
        minX = maxX = p.x;
        minY = maxY = p.y;
        first = false;
      } else {
        minX = std::fmin(minX, p.x);
        maxX = std::fmax(maxX, p.x);
        minY = std::fmin(minY, p.y);
        maxY = std::fmax(maxY, p.y);
      }
    }
}

cRect& cMatrix3::TransformRectBounds(cRect& out, const cMatrix3& M, const cRect& r) {
  float minX, minY, maxX, maxY;
  TransformRectExtents(M, r, minX, minY, maxX, maxY);
  out = cRect(static_cast<std::int32_t>(minX), static_cast<std::int32_t>(minY),
              static_cast<std::int32_t>(maxX), static_cast<std::int32_t>(maxY));
  return out;
}

void cSpline::ComputeSecondDerivatives() {
  const std::size_t n = Points.size();
  SecondDerivatives.assign(n, 0.0f);
  if (n < 2) return;
  std::vector<float> u(n, 0.0f);
  auto& y2 = SecondDerivatives;
  const auto& p = Points;
  // Forward elimination of a tridiagonal system: y2 holds the elimination factors for now and u
  // the reduced right-hand side. Two points with equal x would divide by zero.
  for (std::size_t i = 1; i + 1 < n; ++i) {
    const float sig = (p[i].x - p[i - 1].x) / (p[i + 1].x - p[i - 1].x);
    const float q = sig * y2[i - 1] + 2.0f;
    y2[i] = (sig - 1.0f) / q;
    u[i] = (6.0f * ((p[i + 1].y - p[i].y) / (p[i + 1].x - p[i].x) -
                    (p[i].y - p[i - 1].y) / (p[i].x - p[i - 1].x)) /
                (p[i + 1].x - p[i - 1].x) -
            sig * u[i - 1]) /
           q;
  }
  y2[n - 1] = 0.0f;
  // Back substitution from n - 2 down to 0 turns the factors into second derivatives. Both ends
  // come out as 0, which makes the spline natural.
  for (std::size_t k = n - 1; k-- > 0;) y2[k] = y2[k] * y2[k + 1] + u[k];
}

float cSpline::Evaluate(float x) {
  const std::size_t n = Points.size();
  if (n == 0) return 0.0f;
  if (n == 1) return Points[0].y;
  if (SecondDerivatives.size() != n) ComputeSecondDerivatives();
  if (Clamp == 1) {
    if (x < Points.front().x) return Points.front().y;
    if (x > Points.back().x) return Points.back().y;
  }
  std::size_t lo = 0, hi = n - 1;
  // Narrows to two neighbouring points; an x equal to an inner point makes that point lo. Without
  // Clamp, an x outside the range uses the first or last segment's cubic.
  while (hi - lo > 1) {
    const std::size_t k = (hi + lo) / 2;
    if (x < Points[k].x)
      hi = k;
    else
      lo = k;
  }
  const float h = Points[hi].x - Points[lo].x;
  // The weights a and b add up to 1. At either point the cubic terms vanish, so the curve passes
  // through it.
  const float a = (Points[hi].x - x) / h, b = (x - Points[lo].x) / h;
  const auto& y2 = SecondDerivatives;
  return a * Points[lo].y + b * Points[hi].y +
         ((a * a * a - a) * y2[lo] + (b * b * b - b) * y2[hi]) * (h * h) / 6.0f;
}
