/*
 * Reduces SVG arcs, ellipses and cubic Beziers to the DXF flattening routines: an endpoint arc is
 * turned into centre form, an ellipse with equal radii goes to DxfArcPoints, and a cubic becomes a
 * clamped four-point B-spline for DxfSplinePoints. All three append to out.
 */
#include "formats/SvgCurves.h"

#include <algorithm>
#include <cmath>

#include "geometry/Units.h"
#include "geometry/matma.h"

namespace tresmont {
namespace {

// Angle from u to v, signed, in radians.
double SvgVectorAngle(double ux, double uy, double vx, double vy) {
  // Cross and dot products through atan2 give a result in (-pi, pi]; u=(1,0), v=(0,1) gives pi/2.
  return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
}

}  // namespace

bool SvgArcPoints(const trealpoint& from, double rx, double ry, double rotationDeg, bool largeArc, bool sweep,
                  const trealpoint& to, const DxfCurveParams& cp, std::vector<trealpoint>& out) {
  rx = std::fabs(rx);
  ry = std::fabs(ry);
  // Equal ends leave out unchanged and still succeed.
  if (from == to) return true;
  // The negated tests also send a NaN radius to the straight segment.
  if (!(rx > 0.0) || !(ry > 0.0) || !std::isfinite(rx) || !std::isfinite(ry) || !std::isfinite(rotationDeg)) {
    out.push_back(to);
    return true;
  }
  // Centre parameterisation of the endpoint form.
  const double phi = rotationDeg * kPi / 180.0;
  const double cs = std::cos(phi), sn = std::sin(phi);
  const double dx = (from.x - to.x) / 2.0, dy = (from.y - to.y) / 2.0;
  const double x1 = cs * dx + sn * dy, y1 = -sn * dx + cs * dy;
  const double lambda = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
  // Radii too short for the chord are scaled by sqrt(lambda) so the ellipse just reaches: rx=ry=1
  // with ends 4 apart gives lambda 4 and radii 2.
  if (lambda > 1.0) {
    const double k = std::sqrt(lambda);
    rx *= k;
    ry *= k;
  }
  const double num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
  const double den = rx * rx * y1 * y1 + ry * ry * x1 * x1;
  // Rounding after that scaling can push num slightly below zero, so it is clamped; coef 0 puts
  // the centre on the chord's midpoint.
  double coef = den > 0.0 ? std::sqrt(std::max(0.0, num / den)) : 0.0;
  // Equal flags take the centre on the other side of the chord.
  if (largeArc == sweep) coef = -coef;
  const double cxp = coef * rx * y1 / ry, cyp = -coef * ry * x1 / rx;
  const trealpoint centre{cs * cxp - sn * cyp + (from.x + to.x) / 2.0,
                          sn * cxp + cs * cyp + (from.y + to.y) / 2.0};
  const double ux = (x1 - cxp) / rx, uy = (y1 - cyp) / ry;
  const double vx = (-x1 - cxp) / rx, vy = (-y1 - cyp) / ry;
  const double start = SvgVectorAngle(1.0, 0.0, ux, uy);
  double delta = SvgVectorAngle(ux, uy, vx, vy);
  // delta gets the sign the sweep flag asks for, turning a full 2 pi the other way where needed.
  if (!sweep && delta > 0) delta -= 2 * kPi;
  if (sweep && delta < 0) delta += 2 * kPi;
  if (!std::isfinite(centre.x) || !std::isfinite(centre.y) || !std::isfinite(delta)) return false;

  const size_t first = out.size();
  if (!SvgEllipsePoints(centre, rx, ry, phi, start, delta, cp, out)) return false;
  // The flattening starts on the arc's start point, which the caller has.
  out.erase(out.begin() + std::ptrdiff_t(first));
  // Ends exactly where the path goes on.
  if (out.size() > first) out.back() = to;
  return true;
}

bool SvgEllipsePoints(const trealpoint& centre, double rx, double ry, double rotation, double start,
                      double sweep, const DxfCurveParams& cp, std::vector<trealpoint>& out) {
  if (rx == ry) return DxfArcPoints(centre, rx, start + rotation, sweep, cp, out);
  // As the DXF reader draws an ellipse: its parameter in even steps, as many
  // as a circle of the major radius would get for the same sweep.
  const int64_t n =
      DxfCircleSegments(DoMm(std::fabs(sweep) * std::max(rx, ry) * cp.lengthScale, cp.unit), cp.curveStep);
  // The loop adds n+1 points, which must fit under maxPoints.
  if (n < 0 || !(double(n) + 1 <= cp.maxPoints) || !std::isfinite(start) || !std::isfinite(sweep))
    return false;
  const double cs = std::cos(rotation), sn = std::sin(rotation);
  for (int64_t i = 0; i <= n; ++i) {
    const double t = start + sweep * double(i) / double(n);
    const double u = rx * std::cos(t), v = ry * std::sin(t);
    out.push_back({centre.x + u * cs - v * sn, centre.y + u * sn + v * cs});
  }
  return true;
}

bool SvgCubicPoints(const trealpoint& p0, const trealpoint& p1, const trealpoint& p2, const trealpoint& p3,
                    const DxfCurveParams& cp, std::vector<trealpoint>& out) {
  DxfSpline s;
  s.degree = 3;
  s.knotCount = 8;
  s.controlCount = 4;
  // Four clamped knots at each end make the B-spline equal the Bezier on these controls.
  s.knots = {0, 0, 0, 0, 1, 1, 1, 1};
  s.controls = {p0, p1, p2, p3};
  const size_t first = out.size();
  if (!DxfSplinePoints(s, cp, out)) return false;
  out.erase(out.begin() + std::ptrdiff_t(first));
  return true;
}

}  // namespace tresmont
