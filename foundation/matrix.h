#pragma once
// 3 x 3 float transforms applied to row vectors (x, y, 1), and natural cubic splines.
#include <vector>

#include "foundation/rect.h"

struct cMatrix3 {
  // Row-major; x' = m[0] x + m[3] y + m[6], y' = m[1] x + m[4] y + m[7].
  float m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

  static cMatrix3 Identity() { return cMatrix3(); }
  static cMatrix3 Translation(float dx, float dy);
  static cMatrix3 Scaling(float sx, float sy);

  // out = a x b: applied to a point, a acts first. out must be neither a nor b.
  static cMatrix3& Multiply(cMatrix3& out, const cMatrix3& a, const cMatrix3& b);
  // Clockwise on screen for a positive angle; the identity for exactly 0.
  cMatrix3& SetRotation(float radians);
  // M becomes R(angle) x M: the rotation acts before the existing transform.
  void Rotate(float radians);
  float Determinant() const;
  // False, with out untouched, when the determinant is exactly 0.
  static bool Invert(cMatrix3& out, const cMatrix3& matrix);
  // Integer bounds of the four transformed corners, each truncated toward zero.
  static cRect& TransformRectBounds(cRect& out, const cMatrix3& matrix, const cRect& r);
  // The smallest and largest x and y of r's four corners through the matrix;
  // callers round them to whole pixels their own way.
  static void TransformRectExtents(const cMatrix3& matrix, const cRect& r, float& minX,
                                   float& minY, float& maxX, float& maxY);

  cPointF Transform(float x, float y) const {
    return {m[0] * x + m[3] * y + m[6], m[1] * x + m[4] * y + m[7]};
  }
  friend bool operator==(const cMatrix3&, const cMatrix3&) = default;
};

// Natural cubic spline through points of strictly increasing x (at least two).
// Whoever changes Points must clear SecondDerivatives; Evaluate refills it.
struct cSpline {
  int Clamp = 0;  // 1: values beyond the end points take the end points' values
  std::vector<cPointF> Points;
  std::vector<float> SecondDerivatives;

  float Evaluate(float x);
  void ComputeSecondDerivatives();
};
