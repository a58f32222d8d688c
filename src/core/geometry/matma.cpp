/*
 * Geometry on plotter-unit points: closeness tests, line equations, direction angles from 0 up to
 * 2π, distances to segments and lines, segment crossings, polyline simplification and small
 * numeric helpers. The segment routines build a tprosta with WyznaczProsta and branch on its punkt
 * and pionowa flags, and AngleFromSlope turns a slope and the second point's side into a
 * full-circle angle.
 */
#include "geometry/matma.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>
#include <vector>

#include "geometry/figury.h"

namespace tresmont {
namespace {

// Widened to 64 bits so that b - a cannot overflow for coordinates near the 32-bit limits.
double Dx(const TPoint& a, const TPoint& b) {
  return double(int64_t(b.X) - a.X);
}
double Dy(const TPoint& a, const TPoint& b) {
  return double(int64_t(b.Y) - a.Y);
}

// Direction from the slope and the relative position of the second point.
double AngleFromSlope(double a, bool secondRight, bool secondLeft) {
  // A leftward vector with a > 0 lies in the third quadrant (+π). With a < 0, a leftward one lies
  // in the second (+π) and a rightward one in the fourth (+2π). Example: slope -1 to the right
  // gives 7π/4.
  if (a == 0.0) return secondRight ? 0.0 : kPi;
  if (a > 0.0) return secondRight ? std::atan(a) : std::atan(a) + kPi;
  return secondLeft ? std::atan(a) + kPi : std::atan(a) + 2.0 * kPi;
}

// Segment end points ordered by x.
void OrderByX(TPoint& p1, TPoint& p2) {
  // Afterwards p1 has the smaller X; equal X keeps the given order.
  if (p1.X > p2.X) std::swap(p1, p2);
}

}  // namespace

bool PunktyRowne(const TPoint& a, const TPoint& b) {
  return a == b;
}

bool PunktyBliskie(const TPoint& a, const TPoint& b, double joinTolerance) {
  // Strict and per axis (a square, not a circle): ends exactly joinTolerance apart on an axis are
  // not close.
  return std::fabs(Dx(a, b)) < joinTolerance && std::fabs(Dy(a, b)) < joinTolerance;
}

bool EndsCoincide(const TPoint& a, const TPoint& b, double joinTolerance) {
  // With a tolerance of 0 even identical points fail, since PunktyBliskie is strict.
  return std::fabs(Dx(a, b)) <= 1 && std::fabs(Dy(a, b)) <= 1 && PunktyBliskie(a, b, joinTolerance);
}

bool PunktyRRowne(const trealpoint& a, const trealpoint& b) {
  return a.x == b.x && a.y == b.y;
}

bool PunktyRBliskie(const trealpoint& a, const trealpoint& b, double tolerance) {
  return std::fabs(b.x - a.x) < tolerance && std::fabs(b.y - a.y) < tolerance;
}

double OdlegloscR(const trealpoint& a, const trealpoint& b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  return std::sqrt(dx * dx + dy * dy);
}

tprosta WyznaczProsta(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  tprosta l;
  if (x1 == x2 && y1 == y2) {
    l.punkt = true;
    return l;
  }
  if (x1 == x2) {
    l.pionowa = true;
    // For a vertical line, a is kVerticalSlope signed by the direction of travel and b is the
    // line's X, not an intercept.
    l.a = y1 < y2 ? kVerticalSlope : -kVerticalSlope;
    l.b = x1;
    return l;
  }
  // Example: (0,0) to (2,4) gives a = 2, b = 0.
  l.a = (double(y2) - y1) / (double(x2) - x1);
  l.b = double(y1) - double(x1) * l.a;
  return l;
}

double KatWektora(const TPoint& from, const TPoint& to) {
  const tprosta l = WyznaczProsta(from.X, from.Y, to.X, to.Y);
  // Coincident points give 0; vertical vectors give π/2 upward and 3π/2 downward.
  if (l.punkt) return 0.0;
  if (l.pionowa) return to.Y > from.Y ? kPi / 2 : 3 * kPi / 2;
  return AngleFromSlope(l.a, to.X > from.X, to.X < from.X);
}

double KatWektoraR(const trealpoint& from, const trealpoint& to) {
  // Unlike KatWektora, equal points fall into this branch and give 3π/2.
  if (from.x == to.x) return to.y > from.y ? kPi / 2 : 3 * kPi / 2;
  const double a = (to.y - from.y) / (to.x - from.x);
  return AngleFromSlope(a, to.x > from.x, to.x < from.x);
}

double KatZalamania(const TPoint& p1, const TPoint& p2, const TPoint& p3) {
  // Folded into [-π, π]; a counterclockwise turn is negative. Example: east then north gives 0 -
  // π/2 = -π/2.
  double d = KatWektora(p1, p2) - KatWektora(p2, p3);
  if (d > kPi) d -= 2 * kPi;
  if (d < -kPi) d += 2 * kPi;
  return d;
}

double OdlegloscOdOdcinka(const TPoint& pt, const TPoint& s, const TPoint& e, int32_t tolerance,
                          TPoint& nearest, double& angle, int& kind) {
  // A degenerate segment leaves nearest, angle and kind unchanged.
  if (s == e) return Odleglosc(pt, s);
  // Foot of the perpendicular, by projection onto the segment's direction;
  // for axis-parallel segments this is exactly the vertical/horizontal drop.
  const double ex = Dx(s, e), ey = Dy(s, e);
  // t places the foot along s→e: 0 at s, 1 at e.
  const double t = (Dx(s, pt) * ex + Dy(s, pt) * ey) / (ex * ex + ey * ey);
  TPoint foot{Round(s.X + t * ex), Round(s.Y + t * ey)};
  if (s.X == e.X) foot.X = s.X;
  if (s.Y == e.Y) foot.Y = s.Y;
  // Inside means within the segment's bounding box after rounding.
  const bool inside = foot.X >= std::min(s.X, e.X) && foot.X <= std::max(s.X, e.X) &&
                      foot.Y >= std::min(s.Y, e.Y) && foot.Y <= std::max(s.Y, e.Y);
  if (inside) {
    nearest = foot;
    angle = KatWektora(pt, foot);
    kind = kOnSegment;
    return Odleglosc(pt, foot);
  }
  const double ds = Odleglosc(pt, s), de = Odleglosc(pt, e);
  // On a tie the end e is chosen.
  const bool atStart = ds < de;
  const TPoint& n = atStart ? s : e;
  nearest = n;
  angle = KatWektora(pt, n);
  kind = atStart ? kAtStart : kAtEnd;
  // kBeyondEnd when the foot lies more than tolerance + 1 units from the chosen end; nearest and
  // angle still refer to that end.
  if (Odleglosc(foot, n) - tolerance > 1) kind = kBeyondEnd;
  return atStart ? ds : de;
}

double OdlegloscOdProstej(const TPoint& pt, const TPoint& s, const TPoint& e) {
  const double x1 = s.X, y1 = s.Y, x2 = e.X, y2 = e.Y;
  // Coordinates are integers, so this catches only equal X, including s == e.
  if (std::fabs(x1 - x2) < 1e-18) return std::fabs(pt.X - x1);
  // The line is A·x + y + C = 0. Example: the line through (0,0) and (1,1) with point (1,0) gives
  // A = -1, C = 0, distance 1/√2.
  const double A = (y1 - y2) / (x2 - x1);
  const double C = -A * x1 - y1;
  const double norm = std::sqrt(A * A + 1.0);
  if (!(norm > 0.0)) return 0.0;
  return std::fabs(A * pt.X + pt.Y + C) / norm;
}

bool OdchylenieOdOdcinka(const TPoint& s, const TPoint& e, const TPoint& pt, double& deviation) {
  const tprosta l = WyznaczProsta(s.X, s.Y, e.X, e.Y);
  // Fails for degenerate or vertical segments and for points outside the half-open X range;
  // deviation is positive when the point lies below the line.
  if (l.punkt || l.pionowa) return false;
  if (pt.X < std::min(s.X, e.X) || pt.X >= std::max(s.X, e.X)) return false;
  deviation = l.a * pt.X + l.b - pt.Y;
  return true;
}

bool OdcinkiPrzecinajaSie(const TPoint& a1in, const TPoint& a2in, const TPoint& b1in, const TPoint& b2in) {
  // Ordered copies: the tests below assume a1.X ≤ a2.X and b1.X ≤ b2.X.
  TPoint a1 = a1in, a2 = a2in, b1 = b1in, b2 = b2in;
  OrderByX(a1, a2);
  OrderByX(b1, b2);
  const tprosta la = WyznaczProsta(a1.X, a1.Y, a2.X, a2.Y);
  const tprosta lb = WyznaczProsta(b1.X, b1.Y, b2.X, b2.Y);
  if (la.punkt || lb.punkt) return false;
  const double aLo = std::min(a1.Y, a2.Y), aHi = std::max(a1.Y, a2.Y);
  const double bLo = std::min(b1.Y, b2.Y), bHi = std::max(b1.Y, b2.Y);
  // Two vertical segments count only on the same X when the middle of their Y overlap lies
  // strictly inside both, so touching at one Y fails.
  if (la.pionowa && lb.pionowa) {
    if (a1.X != b1.X) return false;
    const double mid = (std::max(aLo, bLo) + std::min(aHi, bHi)) / 2.0;
    return mid > aLo && mid > bLo && mid < aHi && mid < bHi;
  }
  double x = 0, y = 0;
  if (la.pionowa) {
    // A vertical segment must lie strictly between the other's X ends.
    if (!(a1.X > b1.X && a1.X < b2.X)) return false;
    x = a1.X;
    y = lb.a * x + lb.b;
  } else if (lb.pionowa) {
    if (!(b1.X > a1.X && b1.X < a2.X)) return false;
    x = b1.X;
    y = la.a * x + la.b;
  } else if (la.a == lb.a) {
    if (la.b != lb.b) return false;
    x = (std::max(a1.X, b1.X) + double(std::min(a2.X, b2.X))) / 2.0;
    y = la.a * x + la.b;
  } else {
    x = (lb.b - la.b) / (la.a - lb.a);
    y = la.a * x + la.b;
  }
  // A candidate whose x is an end X of both segments is rejected, so segments meeting at ends do
  // not count.
  if (x < a1.X || x > a2.X || x < b1.X || x > b2.X) return false;
  const bool sharedEnd = (x == a1.X && x == b1.X) || (x == a2.X && x == b2.X) || (x == a1.X && x == b2.X) ||
                         (x == a2.X && x == b1.X);
  if (sharedEnd) return false;
  if (la.pionowa && !(y > aLo && y < aHi)) return false;
  if (lb.pionowa && !(y > bLo && y < bHi)) return false;
  return true;
}

bool PunktPrzecieciaOdcinkow(const TPoint& A1, const TPoint& A2, const TPoint& B1, const TPoint& B2,
                             TPoint& crossing) {
  // Early failures leave (0, 0); later ones still return the computed candidate.
  crossing = TPoint{0, 0};
  TPoint a1 = A1, a2 = A2, b1 = B1, b2 = B2;
  OrderByX(a1, a2);
  OrderByX(b1, b2);
  const tprosta la = WyznaczProsta(a1.X, a1.Y, a2.X, a2.Y);
  const tprosta lb = WyznaczProsta(b1.X, b1.Y, b2.X, b2.Y);
  if (la.punkt || lb.punkt) return false;

  int64_t cx = 0, cy = 0;
  bool answer = false;
  if (la.pionowa && lb.pionowa) {
    if (a1.X != b1.X) return false;
    const double aLo = std::min(a1.Y, a2.Y), aHi = std::max(a1.Y, a2.Y);
    const double bLo = std::min(b1.Y, b2.Y), bHi = std::max(b1.Y, b2.Y);
    const double h = (std::max(aLo, bLo) + std::min(aHi, bHi)) / 2.0;
    // This compares h with the points as given, so the order in which each segment's ends are
    // passed matters.
    if (!(h > A1.Y && h <= A2.Y && h > B1.Y && h <= B2.Y)) return false;
    cx = a1.X;
    cy = Round64(h);
    answer = true;
  } else {
    double x = 0, y = 0;
    if (la.pionowa) {
      // Unlike OdcinkiPrzecinajaSie, a vertical A may touch B's X ends, while a vertical B must
      // stay strictly inside A's X range.
      if (!(a1.X >= b1.X && a1.X <= b2.X)) return false;
      x = a1.X;
      y = lb.a * x + lb.b;
    } else if (lb.pionowa) {
      if (!(b1.X > a1.X && b1.X < a2.X)) return false;
      x = b1.X;
      y = la.a * x + la.b;
    } else if (la.a == lb.a) {
      if (la.b != lb.b) return false;
      x = (std::max(a1.X, b1.X) + double(std::min(a2.X, b2.X))) / 2.0;
      y = la.a * x + la.b;
    } else {
      x = (lb.b - la.b) / (la.a - lb.a);
      y = la.a * x + la.b;
    }
    cx = Round64(x);
    cy = Round64(y);
    // The x test and the end-point test use the segments as given.
    answer = A1.X <= cx && cx <= A2.X && B1.X <= cx && cx <= B2.X && !(cx == A1.X && cy == A1.Y) &&
             !(cx == B1.X && cy == B1.Y);
    if (la.pionowa && !(cy >= std::min(A1.Y, A2.Y) && cy <= std::max(A1.Y, A2.Y))) answer = false;
    if (lb.pionowa && !(cy >= std::min(B1.Y, B2.Y) && cy <= std::max(B1.Y, B2.Y))) answer = false;
  }
  // Bring far-off candidates into range while keeping their direction.
  while (std::llabs(cx) >= 21474836 || std::llabs(cy) >= 21474836) {
    cx = Round64(double(cx) / 10.0);
    cy = Round64(double(cy) / 10.0);
  }
  crossing = TPoint{int32_t(cx), int32_t(cy)};
  return answer;
}

// Greedy chord simplification: the chord from anchor i grows while every point between lies within
// tolerance of the infinite line through p[i] and p[j]; on failure p[j-1] becomes the anchor. The
// first and last points are always kept.
void RedukujPunkty(tfigura& f, double tolerance) {
  std::vector<TPoint>& p = f.p;
  if (p.size() < 3) return;
  // Kept points are collected in order; dropping the points between an
  // anchor and an accepted chord end is the same as deleting them in place.
  std::vector<TPoint> kept;
  kept.push_back(p[0]);
  size_t i = 0, j = 2;
  while (j < p.size()) {
    double worst = 0.0;
    for (size_t k = i + 1; k < j; ++k) worst = std::max(worst, OdlegloscOdProstej(p[k], p[i], p[j]));
    if (worst < tolerance) {
      ++j;
    } else {
      i = j - 1;
      kept.push_back(p[i]);
      j = i + 2;
    }
  }
  // i = j - 1 with j below the size, so the anchor never is the last point and this never
  // duplicates it.
  kept.push_back(p.back());
  p = std::move(kept);
}

int64_t Silnia(int32_t n) {
  // 21! exceeds int64_t, so the maximum is returned; n ≤ 1 gives 1.
  if (n > 20) return std::numeric_limits<int64_t>::max();
  int64_t r = 1;
  for (int32_t i = 2; i <= n; ++i) r *= i;
  return r;
}

double Potega(int32_t n, double x) {
  double r = 1.0;
  // n ≤ 0 gives 1.
  for (int32_t i = 0; i < n; ++i) r *= x;
  return r;
}

double Dwumian(int32_t n, int32_t k) {
  // In floating point, so that large n gives the true value rather than an
  // overflowed factorial.
  auto factorial = [](int32_t m) {
    double r = 1.0;
    for (int32_t i = 2; i <= m; ++i) r *= i;
    return r;
  };
  // Example: n = 5, k = 2 gives 120 / (2 · 6) = 10.
  return factorial(n) / (factorial(k) * factorial(n - k));
}

double Distance3D(const tpoint3d& a, const tpoint3d& b) {
  const double dx = double(b.x) - a.x, dy = double(b.y) - a.y, dz = double(b.z) - a.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

double DirectionChangeCosine(const tpoint3d& a, const tpoint3d& b, const tpoint3d& c) {
  const double u = Distance3D(a, b), v = Distance3D(b, c), m = Distance3D(a, c);
  // A zero-length leg counts as 1. The law of cosines gives the angle at b; negated, it is the
  // cosine of the turn: 1 straight on, 0 at a right angle, -1 on reversal.
  if (u == 0.0 || v == 0.0) return 1.0;
  return -(u * u + v * v - m * m) / (2.0 * u * v);
}

}  // namespace tresmont
