#pragma once
// Plane geometry over figure points: distances, direction and turning
// angles, line equations, segment crossings, tolerant comparison and
// polyline reduction. Angles are radians, counter-clockwise from +X.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>

#include "geometry/Points.h"
#include "geometry/Units.h"

namespace tresmont {

class tfigura;

inline constexpr double kPi = std::numbers::pi;

// A coordinate difference brought back into the plotter's 32-bit range.
inline int32_t Clamp32(int64_t v) {
  return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// Division rounding towards minus infinity: the grid cell of a coordinate.
inline int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// Line y = a*x + b through two points. A vertical line keeps its x in b and
// its direction in the sign of a; for coincident points only punkt is set.
struct tprosta {
  double a = 0.0;
  double b = 0.0;
  bool pionowa = false;
  bool punkt = false;
};

inline constexpr double kVerticalSlope = 2147483647.0;
// Join tolerance until the configuration says otherwise: 0.25 mm.
inline constexpr double kDefaultJoinTolerance = 10.0;

bool PunktyRowne(const TPoint& a, const TPoint& b);
// |dx| and |dy| both below the join tolerance (plotter units).
bool PunktyBliskie(const TPoint& a, const TPoint& b, double joinTolerance);
// Ends that coincide: they meet within the join tolerance and differ by at
// most one plotter unit on each axis (one point rounded twice, from two
// entities or two curves). Joining prefers them to ends that merely meet.
bool EndsCoincide(const TPoint& a, const TPoint& b, double joinTolerance);
bool PunktyRRowne(const trealpoint& a, const trealpoint& b);
bool PunktyRBliskie(const trealpoint& a, const trealpoint& b, double tolerance);

// Inline: the cut plan's searches measure millions of pairs.
inline double Odleglosc(const TPoint& a, const TPoint& b) {
  const double dx = double(b.X) - a.X, dy = double(b.Y) - a.Y;
  return std::sqrt(dx * dx + dy * dy);
}
double OdlegloscR(const trealpoint& a, const trealpoint& b);
inline int64_t KwadratOdleglosci(const TPoint& a, const TPoint& b) {
  // Differences of 32-bit values fit 33 bits; their squares sum within 64 bits
  // only up to 2^62 each, so compute unsigned and saturate the rare overflow.
  const uint64_t dx = uint64_t(std::llabs(int64_t(b.X) - a.X));
  const uint64_t dy = uint64_t(std::llabs(int64_t(b.Y) - a.Y));
  const uint64_t sum = dx * dx + dy * dy;
  if (sum > uint64_t(INT64_MAX) || sum < dx * dx) return INT64_MAX;
  return int64_t(sum);
}

tprosta WyznaczProsta(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

// Direction of from->to in [0, 2pi); 0 for coincident points.
double KatWektora(const TPoint& from, const TPoint& to);
// Same on millimetre points; coincident points give 3pi/2.
double KatWektoraR(const trealpoint& from, const trealpoint& to);
// Turn at p2 in [-pi, pi]: positive to the right, negative to the left.
double KatZalamania(const TPoint& p1, const TPoint& p2, const TPoint& p3);

// Kinds of nearest point reported by OdlegloscOdOdcinka.
inline constexpr int kOnSegment = 0;
inline constexpr int kAtStart = 1;
inline constexpr int kAtEnd = 2;
inline constexpr int kBeyondEnd = 3;

// Distance from pt to the segment s-e. The nearest point, the direction to
// it and its kind are set unless s and e coincide. tolerance (plotter units)
// decides when a foot past an end counts as kBeyondEnd.
double OdlegloscOdOdcinka(const TPoint& pt, const TPoint& s, const TPoint& e, int32_t tolerance,
                          TPoint& nearest, double& angle, int& kind);

// Perpendicular distance from pt to the infinite line through s and e.
double OdlegloscOdProstej(const TPoint& pt, const TPoint& s, const TPoint& e);

// a*x + b - y of the segment's line at pt's x, when that x lies in the
// segment's x span [lower, upper) and the segment is neither vertical nor a
// single point.
bool OdchylenieOdOdcinka(const TPoint& s, const TPoint& e, const TPoint& pt, double& deviation);

// Do segments a1-a2 and b1-b2 cross? Touching at a shared end x does not count.
bool OdcinkiPrzecinajaSie(const TPoint& a1, const TPoint& a2, const TPoint& b1, const TPoint& b2);

// Crossing point of a1-a2 and b1-b2, tested against the segments in the
// order given (a segment given right to left never crosses).
bool PunktPrzecieciaOdcinkow(const TPoint& a1, const TPoint& a2, const TPoint& b1, const TPoint& b2,
                             TPoint& crossing);

// Drops points of f.p closer than tolerance (plotter units) to the chord that
// replaces them. First and last points stay.
void RedukujPunkty(tfigura& f, double tolerance);

// n! (1 for n < 2); saturates beyond the 64-bit range (n > 20).
int64_t Silnia(int32_t n);
// x to the power n by repeated multiplication; 1 for n <= 0.
double Potega(int32_t n, double x);
// n! / (k! (n-k)!).
double Dwumian(int32_t n, int32_t k);

double Distance3D(const tpoint3d& a, const tpoint3d& b);
// Cosine of the angle between a->b and b->c: 1 straight on, -1 reversal;
// 1 when either leg has no length.
double DirectionChangeCosine(const tpoint3d& a, const tpoint3d& b, const tpoint3d& c);

}  // namespace tresmont
