/*
 * Flattens DXF circles, arcs, four-point cubics and splines into point lists, with the spacing
 * chosen from each curve's length in millimetres: one 192nd of the length, at most 5 mm and at
 * least the curve step (the four-point cubic uses a 48th). Every function refuses or stops short
 * before producing more than kMaxCurvePoints, or the caller's maxPoints where that applies. A
 * spline must pass DxfSplineDefect before DxfSplinePoints, which indexes knots and controls
 * assuming the counts agree. Sound splines are drawn either as separate cubic Bezier pieces or by
 * the Cox-de Boor evaluation in BSplinePoint.
 */
#include "formats/DxfCurves.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "geometry/Units.h"
#include "geometry/matma.h"

namespace tresmont {
namespace {

constexpr int32_t kMaxSplineDegree = 25;
constexpr int32_t kMaxSplineCount = 1000000;

double Dist(const trealpoint& a, const trealpoint& b) {
  return std::hypot(b.x - a.x, b.y - a.y);
}

double Det3(double a1, double b1, double c1, double a2, double b2, double c2, double a3, double b3,
            double c3) {
  return a1 * (b2 * c3 - c2 * b3) - b1 * (a2 * c3 - c2 * a3) + c1 * (a2 * b3 - b2 * a3);
}

// Coefficients a, b, c of v(t) = v0 + a t^3 + b t^2 + c t through the values
// v1, v2, v3 at t1, t2 and 1; all zero when the system is singular.
void Cubic(double t1, double t2, double v0, double v1, double v2, double v3, double& a, double& b,
           double& c) {
  const double r1 = v1 - v0, r2 = v2 - v0, r3 = v3 - v0;
  // Determinant of the rows (t³, t², t) at t1, t2 and 1; the coefficients then follow by Cramer's
  // rule, each replacing one column with the offsets r1..r3.
  const double det = Det3(t1 * t1 * t1, t1 * t1, t1, t2 * t2 * t2, t2 * t2, t2, 1, 1, 1);
  if (det == 0.0 || !std::isfinite(det)) {
    a = b = c = 0.0;
    return;
  }
  a = Det3(r1, t1 * t1, t1, r2, t2 * t2, t2, r3, 1, 1) / det;
  b = Det3(t1 * t1 * t1, r1, t1, t2 * t2 * t2, r2, t2, 1, r3, 1) / det;
  c = Det3(t1 * t1 * t1, t1 * t1, r1, t2 * t2 * t2, t2 * t2, r2, 1, 1, r3) / det;
}

trealpoint Bezier(const trealpoint* P, double t) {
  const double u = 1.0 - t;
  const double b0 = u * u * u, b1 = 3 * t * u * u, b2 = 3 * t * t * u, b3 = t * t * t;
  return {b0 * P[0].x + b1 * P[1].x + b2 * P[2].x + b3 * P[3].x,
          b0 * P[0].y + b1 * P[1].y + b2 * P[2].y + b3 * P[3].y};
}

// Point of the B-spline of the given order at t by the Cox-de Boor
// recursion, evaluated only over the basis functions that can be nonzero.
trealpoint BSplinePoint(const DxfSpline& s, int order, double t, std::vector<double>& basis) {
  const std::vector<double>& u = s.knots;
  const int len = int(u.size());
  const int n = s.controlCount - 1;
  // The one first-order function that is 1: u[span] <= t < u[span + 1].
  const int span = int(std::upper_bound(u.begin(), u.end(), t) - u.begin()) - 1;
  // A t before the first knot, or at or past the last one, gives the last control point.
  if (span < 0 || span >= len - 1) return s.controls.back();
  const int base = span - order + 1;  // lowest index that can be nonzero
  basis.assign(size_t(order) + 1, 0.0);
  // basis[k] holds the function of index base + k, so order + 1 slots cover every function that
  // can be nonzero.
  basis[size_t(span - base)] = 1.0;
  for (int j = 2; j <= order; ++j) {
    for (int i = std::max(base, span - j + 1); i <= span; ++i) {
      // Functions whose support would run past the knot vector are zeroed.
      if (i < 0 || i + j > len - 1) {
        basis[size_t(i - base)] = 0.0;
        continue;
      }
      const double lower = basis[size_t(i - base)];
      const double upper = i + 1 <= span ? basis[size_t(i + 1 - base)] : 0.0;
      double v = 0.0;
      // A nonzero lower function means u[i] < u[i + j - 1], so the division is by a positive
      // width; likewise for the upper term.
      if (lower != 0.0 && t - u[size_t(i)] != 0.0)
        v += (t - u[size_t(i)]) / (u[size_t(i + j - 1)] - u[size_t(i)]) * lower;
      if (upper != 0.0 && u[size_t(i + j)] - t != 0.0)
        v += (u[size_t(i + j)] - t) / (u[size_t(i + j)] - u[size_t(i + 1)]) * upper;
      basis[size_t(i - base)] = v;
    }
  }
  trealpoint p{0.0, 0.0};
  for (int i = std::max(base, 0); i <= std::min(span, n); ++i) {
    const double b = basis[size_t(i - base)];
    p.x += b * s.controls[size_t(i)].x;
    p.y += b * s.controls[size_t(i)].y;
  }
  return p;
}

}  // namespace

double DxfSegmentLength(double lengthMm, double curveStep) {
  // Example: 960 mm gives 5 mm; 96 mm gives 0.5 mm, raised to a 2 mm curve step.
  double s = lengthMm / 192.0;
  if (s > 5.0) s = 5.0;
  if (s < curveStep) s = curveStep;
  return s;
}

int64_t DxfCircleSegments(double lengthMm, double curveStep) {
  // Example: C = 960 mm, s = 5 mm: 192 + 0.5 rounds half-even to 192 segments.
  const double n = RoundHalfEven(lengthMm / DxfSegmentLength(lengthMm, curveStep) + 0.5);
  // The negated test also rejects a NaN count.
  if (!(n <= kMaxCurvePoints)) return -1;
  return std::max<int64_t>(int64_t(n), 16);
}

bool DxfArcPoints(const trealpoint& centre, double r, double start, double sweep, const DxfCurveParams& cp,
                  std::vector<trealpoint>& out) {
  const double c = DoMm(2 * kPi * r * cp.lengthScale, cp.unit);
  const double s = DxfSegmentLength(c, cp.curveStep);
  // The circle's count scaled by the swept fraction, unsigned: a quarter of a 960 mm circle gives
  // 48.5, rounded to 48.
  const double nd = std::fabs(RoundHalfEven(sweep / (2 * kPi) * c / s + 0.5));
  // The + 1 counts the end point: the arc adds n + 1 points.
  if (!(nd <= kMaxCurvePoints) || !(std::max(nd, 16.0) + 1 <= cp.maxPoints) || !std::isfinite(start) ||
      !std::isfinite(r))
    return false;
  const int64_t n = std::max<int64_t>(int64_t(nd), 16);
  auto at = [&](double a) { return trealpoint{centre.x + r * std::cos(a), centre.y + r * std::sin(a)}; };
  out.push_back(at(start));
  for (int64_t i = 1; i < n; ++i) out.push_back(at(start + double(i) * sweep / double(n)));
  // The end is computed from start + sweep directly, so it lands exactly on the arc's end angle.
  out.push_back(at(start + sweep));
  return true;
}

void DxfCurveThrough4(const trealpoint (&P)[4], int from, int to, const DxfCurveParams& cp,
                      std::vector<trealpoint>& out) {
  const double d1 = Dist(P[1], P[0]), d2 = Dist(P[2], P[1]), d3 = Dist(P[3], P[2]);
  const double D = d1 + d2 + d3;
  const double dmm = DoMm(D * cp.lengthScale, cp.unit);
  // Also returns when all four points coincide (D = 0), so the divisions by D below never see
  // zero.
  if (!(dmm > cp.curveStep) || !std::isfinite(dmm)) return;
  // Chord-length parameters: each point's share of the polyline length from P0.
  const double tv[4] = {0.0, d1 / D, (d1 + d2) / D, 1.0};
  double ax, bx, cx, ay, by, cy;
  Cubic(tv[1], tv[2], P[0].x, P[1].x, P[2].x, P[3].x, ax, bx, cx);
  Cubic(tv[1], tv[2], P[0].y, P[1].y, P[2].y, P[3].y, ay, by, cy);
  double s = dmm / 48.0;
  if (s > 5.0) s = 5.0;
  if (s < cp.curveStep) s = cp.curveStep;
  double step = s / dmm;
  if (step > 1.0) step = 0.25;
  if (!(step > 0.0) || 1.0 / step > kMaxCurvePoints) return;
  // Samples from tv[from]; tv[to] itself is reached only if the steps land on it.
  for (double t = tv[from]; t <= tv[to]; t += step)
    out.push_back({P[0].x + ((ax * t + bx) * t + cx) * t, P[0].y + ((ay * t + by) * t + cy) * t});
}

const char* DxfSplineDefect(const DxfSpline& s) {
  if (s.degree < 1 || s.degree > kMaxSplineDegree) return "spline degree out of range";
  if (s.controlCount < 2) return "spline with fewer than two control points";
  if (s.controlCount > kMaxSplineCount || s.knotCount > kMaxSplineCount) return "spline too large";
  // Summed in 64 bits so large counts cannot overflow; degree 3 with 5 controls needs 9 knots.
  if (int64_t(s.knotCount) != int64_t(s.controlCount) + s.degree + 1)
    return "spline knot count does not match its control points and degree";
  if (s.knots.size() != size_t(s.knotCount)) return "spline knots missing or surplus";
  if (s.controls.size() != size_t(s.controlCount)) return "spline control points missing or surplus";
  for (size_t i = 0; i < s.knots.size(); ++i) {
    if (!std::isfinite(s.knots[i])) return "spline knot not a number";
    if (i > 0 && s.knots[i] < s.knots[i - 1]) return "spline knots decrease";
  }
  return nullptr;
}

bool DxfSplinePoints(const DxfSpline& s, const DxfCurveParams& cp, std::vector<trealpoint>& out) {
  const std::vector<trealpoint>& P = s.controls;
  const size_t count = P.size();
  // Doubled end points make the curve a straight segment, so only its ends are given.
  if (count == 4 && P[0] == P[1] && P[2] == P[3]) {
    out.push_back(P[0]);
    out.push_back(P[3]);
    return true;
  }
  double L = 0.0;
  for (size_t i = 1; i < count; ++i) L += DoMm(Dist(P[i - 1], P[i]) * cp.lengthScale, cp.unit);
  // Example: 4 control points 768 mm apart in all gives 1 mm, raised to the curve step.
  double step = L / (192.0 * double(count));
  if (step > 5.0) step = 5.0;
  if (step < cp.curveStep) step = cp.curveStep;
  double k = L / step;
  if (!(k >= 4.0)) k = 4.0;
  double dt = std::min(1.0 / k, 0.25);
  // At least 4 steps; dt is then set to exactly 1 / m.
  const double m = std::max(RoundHalfEven(1.0 / dt), 4.0);
  // The + 2 counts the first and last control points added around the samples.
  if (!(m <= kMaxCurvePoints) || !(m + 2 <= cp.maxPoints)) return false;
  dt = 1.0 / m;

  // Knots = controls + 4 means degree 3; 12 knots (8 controls) is excluded from piecewise Bezier
  // drawing.
  const bool bezier = s.knotCount % 4 == 0 && s.controlCount % 4 == 0 && s.knotCount == s.controlCount + 4 &&
                      s.knotCount != 12 && !cp.splineSwitch;
  out.push_back(P.front());
  if (bezier) {
    // Each group of four control points is a cubic Bezier piece of its own.
    const double dtp = dt * double(count);
    for (size_t g = 0; g + 3 < count; g += 4)
      for (double t = dtp; t <= 1.0; t += dtp) out.push_back(Bezier(&P[g], t));
  } else {
    const int order = s.degree + 1;
    // The valid parameter range runs from knot order - 1 to knot count; degree 3 with 5 controls
    // uses knots 3 to 5.
    const double first = s.knots[size_t(order - 1)];
    const double last = s.knots[count];
    const double dtk = (last - first) / m;
    std::vector<double> basis;
    double t = first;
    // The index bound caps the samples at m + 1 even if dtk is zero or rounding stalls t.
    for (int64_t i = 0; t < last && i <= int64_t(m); ++i, t += dtk)
      out.push_back(BSplinePoint(s, order, t, basis));
  }
  out.push_back(P.back());
  return true;
}

}  // namespace tresmont
