/*
 * Pins the geometry helpers from matma.h: unit conversion and rounding, vector and turn angles,
 * point-to-segment and point-to-line distances, segment crossing, lines through two points,
 * tolerance comparisons and removal of nearly collinear points. Scalar results go through one
 * table of named lambdas that the loop checks with a mixed relative and absolute tolerance.
 * Out-parameters, lines and figures are checked in separate tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>

#include "geometry/figury.h"
#include "geometry/matma.h"

namespace tresmont {
namespace {

constexpr double kPi = std::numbers::pi;

// The defaults are sentinels, so any out-parameter that OdlegloscOdOdcinka leaves unwritten shows
// up in a case, as kind -1 does for a degenerate segment.
struct SegmentResult {
  double distance = -1;
  TPoint nearest{-99, -99};
  double angle = -1;
  int kind = -1;
};

// Collects the nearest point, angle and kind that come back through out-parameters, next to the
// returned distance, so each table case can pick one field.
SegmentResult ToSegment(TPoint pt, TPoint s, TPoint e, int32_t tolerance) {
  SegmentResult r;
  r.distance = OdlegloscOdOdcinka(pt, s, e, tolerance, r.nearest, r.angle, r.kind);
  return r;
}

// The lambda delays each call until the loop, so every case runs and reports under its own name.
struct MathCase {
  const char* name;
  std::function<double()> actual;
  double expected;
};

// The cases that pin down units, rounding, angles, distances and crossings.
TEST(Matma, PinnedCases) {
  // JednostkiNaMm(40) = 1 shows 40 units per mm. So 0.0625 mm is 2.5 units and rounds to 2, while
  // 0.1875 mm is 7.5 and rounds to 8: halves go to even. Out-of-range values clamp to INT32_MAX,
  // and unknown unit codes convert to 0.
  const MathCase cases[] = {
      {"MmNaJednostki 0.0625 rounds half down to even", [] { return MmNaJednostki(0.0625); }, 2},
      {"MmNaJednostki 0.1875 rounds half up to even", [] { return MmNaJednostki(0.1875); }, 8},
      {"Round 2.5", [] { return Round(2.5); }, 2},
      {"Round -2.5", [] { return Round(-2.5); }, -2},
      {"Round -3.5", [] { return Round(-3.5); }, -4},
      {"Round 2.5000001", [] { return Round(2.5000001); }, 3},
      {"Round saturates", [] { return Round(1e300); }, std::numeric_limits<int32_t>::max()},
      {"JednostkiNaMm 40", [] { return JednostkiNaMm(40); }, 1.0},
      {"DoMm inch", [] { return DoMm(2, kUnitInch); }, 50.8},
      {"DoMm foot", [] { return DoMm(1, kUnitFoot); }, 304.8},
      {"ZMm inch", [] { return ZMm(25.4, kUnitInch); }, 1.0},
      {"DoMm unknown unit", [] { return DoMm(5, 7); }, 0.0},
      {"ZMm unknown unit", [] { return ZMm(5, -1); }, 0.0},

      {"KatWektora coincident",
       [] {
         // KatWektora measures counter-clockwise from +X into [0, 2π). For example (1, -1) gives
         // 7π/4, and coincident points give 0.
         return KatWektora({0, 0}, {0, 0});
       },
       0},
      {"KatWektora up",
       [] {
         return KatWektora({0, 0}, {0, 5});
       },
       kPi / 2},
      {"KatWektora down",
       [] {
         return KatWektora({0, 0}, {0, -5});
       },
       3 * kPi / 2},
      {"KatWektora left",
       [] {
         return KatWektora({0, 0}, {-3, 0});
       },
       kPi},
      {"KatWektora right",
       [] {
         return KatWektora({0, 0}, {3, 0});
       },
       0},
      {"KatWektora down-right",
       [] {
         return KatWektora({0, 0}, {1, -1});
       },
       7 * kPi / 4},
      {"KatWektora up-left",
       [] {
         return KatWektora({0, 0}, {-1, 1});
       },
       3 * kPi / 4},
      {"KatWektora down-left",
       [] {
         return KatWektora({0, 0}, {-1, -1});
       },
       5 * kPi / 4},
      {"KatWektoraR coincident",
       [] {
         // For coincident points KatWektoraR gives 3π/2, where KatWektora gives 0.
         return KatWektoraR({1, 1}, {1, 1});
       },
       3 * kPi / 2},
      {"KatWektoraR up-right",
       [] {
         return KatWektoraR({0, 0}, {1, 1});
       },
       kPi / 4},

      {"KatZalamania left turn",
       [] {
         // A left turn is negative and a right turn positive. The first leg here points at 0 and
         // the second at π/2, which gives -π/2. A full reversal gives -π.
         return KatZalamania({0, 0}, {10, 0}, {10, 10});
       },
       -kPi / 2},
      {"KatZalamania right turn",
       [] {
         return KatZalamania({0, 0}, {10, 0}, {10, -10});
       },
       kPi / 2},
      {"KatZalamania straight",
       [] {
         return KatZalamania({0, 0}, {10, 0}, {20, 0});
       },
       0},
      {"KatZalamania reversal",
       [] {
         return KatZalamania({0, 0}, {10, 0}, {0, 0});
       },
       -kPi},
      {"KatZalamania across 0",
       [] {
         // The first leg points at 7π/4 and the second at 0. The turn comes out as -π/4, a small
         // left turn, not 7π/4.
         return KatZalamania({0, 0}, {10, -10}, {20, -10});
       },
       -kPi / 4},

      {"point over segment: distance",
       [] {
         // The foot of (5, 5) on the x-axis segment is (5, 0), at distance 5. The angle 3π/2
         // matches the direction from the point down to its foot.
         return ToSegment({5, 5}, {0, 0}, {10, 0}, 0).distance;
       },
       5},
      {"point over segment: foot x",
       [] {
         return ToSegment({5, 5}, {0, 0}, {10, 0}, 0).nearest.X;
       },
       5},
      {"point over segment: foot y",
       [] {
         return ToSegment({5, 5}, {0, 0}, {10, 0}, 0).nearest.Y;
       },
       0},
      {"point over segment: kind",
       [] {
         return ToSegment({5, 5}, {0, 0}, {10, 0}, 0).kind;
       },
       kOnSegment},
      {"point over segment: angle",
       [] {
         return ToSegment({5, 5}, {0, 0}, {10, 0}, 0).angle;
       },
       3 * kPi / 2},
      {"far beyond end: distance",
       [] {
         // (20, 0) lies 10 past the end, and the nearest point clamps to (10, 0). The kind depends
         // on the tolerance: 5 gives kBeyondEnd and 9 gives kAtEnd.
         return ToSegment({20, 0}, {0, 0}, {10, 0}, 5).distance;
       },
       10},
      {"far beyond end: nearest x",
       [] {
         return ToSegment({20, 0}, {0, 0}, {10, 0}, 5).nearest.X;
       },
       10},
      {"far beyond end: kind",
       [] {
         return ToSegment({20, 0}, {0, 0}, {10, 0}, 5).kind;
       },
       kBeyondEnd},
      {"beyond end within tolerance: kind",
       [] {
         return ToSegment({20, 0}, {0, 0}, {10, 0}, 9).kind;
       },
       kAtEnd},
      {"before start: kind",
       [] {
         // (-3, 4) is before the start, so it measures to (0, 0), a 3-4-5 distance, with kind
         // kAtStart.
         return ToSegment({-3, 4}, {0, 0}, {10, 0}, 9).kind;
       },
       kAtStart},
      {"before start: distance",
       [] {
         return ToSegment({-3, 4}, {0, 0}, {10, 0}, 9).distance;
       },
       5},
      {"degenerate segment: distance",
       [] {
         // A zero-length segment measures to its single point and never writes kind, so the -1
         // sentinel survives.
         return ToSegment({3, 4}, {0, 0}, {0, 0}, 9).distance;
       },
       5},
      {"degenerate segment: kind untouched",
       [] {
         return ToSegment({3, 4}, {0, 0}, {0, 0}, 9).kind;
       },
       -1},
      {"diagonal segment foot",
       [] {
         // The perpendicular from (0, 10) onto the line y = x lands at (5, 5).
         return ToSegment({0, 10}, {0, 0}, {10, 10}, 0).nearest.X;
       },
       5},

      {"crossing diagonals",
       [] {
         // Crossing returns 1 or 0. Collinear overlap counts, but touching at a shared end does
         // not, including two vertical segments end to end. A zero-length segment never crosses.
         return OdcinkiPrzecinajaSie({0, 0}, {10, 10}, {0, 10}, {10, 0});
       },
       1},
      {"touching at shared end x",
       [] {
         return OdcinkiPrzecinajaSie({0, 0}, {10, 0}, {10, 0}, {20, 5});
       },
       0},
      {"crossing given right to left",
       [] {
         return OdcinkiPrzecinajaSie({10, 10}, {0, 0}, {10, 0}, {0, 10});
       },
       1},
      {"parallel apart",
       [] {
         return OdcinkiPrzecinajaSie({0, 0}, {10, 0}, {0, 5}, {10, 5});
       },
       0},
      {"collinear overlap",
       [] {
         return OdcinkiPrzecinajaSie({0, 0}, {10, 0}, {5, 0}, {20, 0});
       },
       1},
      {"vertical through horizontal",
       [] {
         return OdcinkiPrzecinajaSie({5, -5}, {5, 5}, {0, 0}, {10, 0});
       },
       1},
      {"vertical short of horizontal",
       [] {
         return OdcinkiPrzecinajaSie({5, 1}, {5, 5}, {0, 0}, {10, 0});
       },
       0},
      {"vertical overlap",
       [] {
         return OdcinkiPrzecinajaSie({5, 0}, {5, 10}, {5, 5}, {5, 20});
       },
       1},
      {"vertical end to end",
       [] {
         return OdcinkiPrzecinajaSie({5, 0}, {5, 10}, {5, 10}, {5, 20});
       },
       0},
      {"point segment never crosses",
       [] {
         return OdcinkiPrzecinajaSie({5, 0}, {5, 0}, {0, 0}, {10, 0});
       },
       0},

      {"perpendicular distance",
       [] {
         // The cross product of (30, 10) and (10, 0) is -100, and the line's direction has length
         // √1000. So the distance is 100/√1000, which is 10/√10.
         return OdlegloscOdProstej({10, 0}, {0, 0}, {30, 10});
       },
       10 / std::sqrt(10.0)},
      {"perpendicular distance vertical",
       [] {
         return OdlegloscOdProstej({7, 100}, {2, 0}, {2, 5});
       },
       5},
      {"Odleglosc",
       [] {
         return Odleglosc({0, 0}, {3, 4});
       },
       5},
      {"KwadratOdleglosci",
       [] {
         return double(KwadratOdleglosci({-3, 0}, {0, 4}));
       },
       25},
      {"KwadratOdleglosci saturates instead of wrapping",
       [] {
         // dx = 2^32 - 1 squares to about 1.8e19, above the int64 maximum, so the result clamps
         // there. The next case, 4e18 + 1e18, still fits exactly.
         return double(KwadratOdleglosci({INT32_MIN, 0}, {INT32_MAX, 0}));
       },
       double(std::numeric_limits<int64_t>::max())},
      {"KwadratOdleglosci wide but exact",
       [] {
         return double(KwadratOdleglosci({-1000000000, 0}, {1000000000, 1000000000}));
       },
       5e18},
      {"Silnia 5", [] { return double(Silnia(5)); }, 120},
      {"Silnia of negative", [] { return double(Silnia(-3)); }, 1},
      {"Potega", [] { return Potega(3, 2.0); }, 8},
      {"Potega 0", [] { return Potega(0, 7.0); }, 1},
      {"Dwumian 5 2", [] { return Dwumian(5, 2); }, 10},
      {"Dwumian beyond 32-bit factorials", [] { return Dwumian(20, 10); }, 184756},
      {"cosine straight",
       [] {
         // The cosine of the angle between the two legs: 1 straight on, -1 reversed, 0 at a right
         // angle. A zero-length leg also gives 1.
         return DirectionChangeCosine({0, 0, 0}, {1, 1, 1}, {2, 2, 2});
       },
       1},
      {"cosine reversal",
       [] {
         return DirectionChangeCosine({0, 0, 0}, {5, 0, 0}, {0, 0, 0});
       },
       -1},
      {"cosine right angle",
       [] {
         return DirectionChangeCosine({0, 0, 0}, {5, 0, 0}, {5, 5, 0});
       },
       0},
      {"cosine zero leg",
       [] {
         return DirectionChangeCosine({1, 2, 3}, {1, 2, 3}, {5, 5, 0});
       },
       1},
  };
  // The allowed error is 1e-9 × (1 + |expected|). It acts as absolute near zero and scales with
  // large expected values such as 5e18.
  for (const MathCase& c : cases)
    EXPECT_NEAR(c.actual(), c.expected, 1e-9 * (1 + std::fabs(c.expected))) << c.name;
}

TEST(Matma, WyznaczProstaKeepsVerticalDirectionAndX) {
  // A vertical line sets pionowa, stores ±kVerticalSlope in a according to direction, and keeps x
  // in b. Coincident points set punkt. The line through (0, 1) and (2, 5) has slope 2 and
  // intercept 1.
  tprosta up = WyznaczProsta(7, 0, 7, 5), down = WyznaczProsta(7, 5, 7, 0);
  EXPECT_TRUE(up.pionowa);
  EXPECT_EQ(up.a, kVerticalSlope);
  EXPECT_EQ(down.a, -kVerticalSlope);
  EXPECT_EQ(up.b, 7);
  EXPECT_TRUE(WyznaczProsta(1, 1, 1, 1).punkt);
  tprosta l = WyznaczProsta(0, 1, 2, 5);
  EXPECT_DOUBLE_EQ(l.a, 2);
  EXPECT_DOUBLE_EQ(l.b, 1);
}

TEST(Matma, PointComparisonUsesStrictTolerance) {
  // The comparison is strict on each axis: an offset of 9 is within 10, but an offset of 10 is
  // not. Extreme coordinates do not wrap around into closeness. A gap of 1e-12 already makes two
  // real points unequal.
  EXPECT_TRUE(PunktyBliskie({0, 0}, {9, -9}, 10));
  EXPECT_FALSE(PunktyBliskie({0, 0}, {10, 0}, 10));
  EXPECT_FALSE(PunktyBliskie({INT32_MIN, 0}, {INT32_MAX, 0}, 10));
  EXPECT_TRUE(PunktyRBliskie({0, 0}, {0.05, 0.05}, 0.1));
  EXPECT_FALSE(PunktyRRowne({0, 0}, {0, 1e-12}));
}

TEST(Matma, OdchylenieOdOdcinkaCoversHalfOpenSpan) {
  // The span is half-open, [start x, end x). At x = 0 the line has y = 0 and the point has y = 3,
  // so d = -3. x = 10 is outside the span. Vertical and zero-length segments give false.
  double d = 0;
  EXPECT_TRUE(OdchylenieOdOdcinka({0, 0}, {10, 10}, {0, 3}, d));
  EXPECT_DOUBLE_EQ(d, -3);
  EXPECT_FALSE(OdchylenieOdOdcinka({0, 0}, {10, 10}, {10, 3}, d));
  EXPECT_FALSE(OdchylenieOdOdcinka({0, 0}, {0, 10}, {0, 3}, d));
  EXPECT_FALSE(OdchylenieOdOdcinka({1, 1}, {1, 1}, {1, 1}, d));
}

TEST(Matma, CrossingPointFollowsGivenOrder) {
  TPoint x;
  EXPECT_TRUE(PunktPrzecieciaOdcinkow({0, 0}, {10, 10}, {0, 10}, {10, 0}, x));
  EXPECT_EQ(x, (TPoint{5, 5}));
  // A segment given right to left does not cross.
  EXPECT_FALSE(PunktPrzecieciaOdcinkow({10, 10}, {0, 0}, {0, 10}, {10, 0}, x));
  // Crossing at the first end point of a segment does not count.
  EXPECT_FALSE(PunktPrzecieciaOdcinkow({0, 0}, {10, 10}, {0, 0}, {10, -10}, x));
  // A vertical second segment.
  EXPECT_TRUE(PunktPrzecieciaOdcinkow({0, 0}, {10, 0}, {4, -5}, {4, 5}, x));
  EXPECT_EQ(x, (TPoint{4, 0}));
  // Parallel apart: false and the point stays (0, 0).
  EXPECT_FALSE(PunktPrzecieciaOdcinkow({0, 1}, {10, 11}, {0, 5}, {10, 15}, x));
  // x held (4, 0) from the previous call, so parallel segments reset it to (0, 0) rather than
  // leave it as it was.
  EXPECT_EQ(x, (TPoint{0, 0}));
  // Two vertical segments on one x meet in the middle of their overlap.
  EXPECT_TRUE(PunktPrzecieciaOdcinkow({3, 0}, {3, 10}, {3, 4}, {3, 20}, x));
  // The overlap of y 0..10 and 4..20 is 4..10, and its middle is 7.
  EXPECT_EQ(x, (TPoint{3, 7}));
}

TEST(Matma, CrossingPointFarAwayIsScaledIntoRange) {
  // Nearly parallel lines meet far outside both segments; the candidate is
  // brought below 21474836 in magnitude, keeping its direction.
  TPoint x;
  // The call returns false yet still writes the far candidate into x, scaled down with its sign
  // kept.
  EXPECT_FALSE(PunktPrzecieciaOdcinkow({0, 0}, {2000000000, 1}, {0, 1}, {2000000000, 3}, x));
  EXPECT_LT(x.X, 0);
  EXPECT_GT(x.X, -21474836);
  EXPECT_LT(std::abs(x.Y), 21474836);
}

TEST(Matma, RedukujPunktyDropsNearlyCollinearPoints) {
  tfigura f;
  // The points that lie on the straight run go. Below, (10, 1) deviates by 1, under tolerance 2,
  // and goes, while (30, 5) deviates by 5 and stays.
  f.p = {{0, 0}, {10, 0}, {20, 0}, {30, 0}, {30, 10}};
  RedukujPunkty(f, 1);
  EXPECT_EQ(f.p, (std::vector<TPoint>{{0, 0}, {30, 0}, {30, 10}}));

  // A bump below the tolerance goes, one above stays.
  f.p = {{0, 0}, {10, 1}, {20, 0}, {30, 5}, {40, 0}};
  RedukujPunkty(f, 2);
  EXPECT_EQ(f.p, (std::vector<TPoint>{{0, 0}, {20, 0}, {30, 5}, {40, 0}}));

  // Two points stay as they are; so do the ends of a straight run.
  f.p = {{0, 0}, {5, 5}};
  RedukujPunkty(f, 100);
  EXPECT_EQ(f.p.size(), 2u);
  f.p = {{0, 0}, {1, 0}, {2, 0}, {3, 0}};
  RedukujPunkty(f, 0.5);
  EXPECT_EQ(f.p, (std::vector<TPoint>{{0, 0}, {3, 0}}));
}

}  // namespace
}  // namespace tresmont
