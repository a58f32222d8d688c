/*
 * Drives the DXF reader through whole drawings built with Ent and Dxf and checks the figures it
 * returns. It checks their points in plotter units (one millimetre is 40 units at the default
 * display unit), whether each is open, and its colour code, bounding box and per-vertex process
 * values. Read wraps entity text in a drawing and reads it as kFileDxf. Other tests call ReadAll
 * directly to pass a ReaderMemory, which carries the line type scale from one read to the next, or
 * the per-point flag. Bad input is checked through the error kind and message, and truncated input
 * must end without error.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "DxfTestSupport.h"
#include "ReaderTestSupport.h"
#include "formats/HPGL.h"
#include "geometry/Units.h"

namespace tresmont {
namespace {

using testing::Dxf;
using testing::ClosedSquare10;
using testing::Ent;
using testing::Pairs;
using testing::ReadAll;
using testing::ReadResult;
using Points = std::vector<TPoint>;

// Settings default to a value-initialised ReaderSettings; tests that need a curve step or display
// unit build their own and pass it here.
ReadResult Read(const std::string& entities, const ReaderSettings& settings = {}) {
  return ReadAll(Dxf(entities), kFileDxf, settings);
}

TEST(DxfReader, ReadsEveryEntityKind) {
  struct Case {
    const char* name;
    std::string entities;
    Points points;  // the whole figure
  };
  // Each case must give exactly one figure with colour code 1, the code given when no colour group
  // has been seen. The second LINE lists its end groups first, yet the points still run start then
  // end: (3.5, -4) mm is (140, -160) and (1, 2) mm is (40, 80).
  const Case cases[] = {
      {"LINE",
       Ent("LINE", {{8, "0"}, {10, "0"}, {20, "0"}, {30, "0"}, {11, "10"}, {21, "0"}, {31, "0"}}),
       {{0, 0}, {400, 0}}},
      {"LINE with its end given first",
       Ent("LINE", {{11, "1"}, {21, "2"}, {10, "3.5"}, {20, "-4"}}),
       {{140, -160}, {40, 80}}},
      {"LWPOLYLINE closed", ClosedSquare10(), {{0, 0}, {400, 0}, {400, 400}, {0, 400}, {0, 0}}},
      {"LWPOLYLINE without flags",
       Ent("LWPOLYLINE", {{90, "2"}, {10, "0"}, {20, "0"}, {10, "5"}, {20, "5"}}),
       {{0, 0}, {200, 200}}},
      {"LWPOLYLINE with a zero bulge is straight",
       Ent("LWPOLYLINE", {{90, "2"}, {70, "0"}, {10, "0"}, {20, "0"}, {42, "0"}, {10, "10"}, {20, "0"}}),
       {{0, 0}, {400, 0}}},
      {"LWPOLYLINE with a vanishing bulge is straight",
       Ent("LWPOLYLINE", {{90, "2"}, {70, "0"}, {10, "0"}, {20, "0"}, {42, "1e-12"}, {10, "10"}, {20, "0"}}),
       {{0, 0}, {400, 0}}},
      {"POLYLINE with vertices",
       Ent("POLYLINE", {{66, "1"}, {10, "0"}, {20, "0"}, {70, "1"}}) +
           Ent("VERTEX", {{10, "0"}, {20, "0"}, {70, "0"}}) + Ent("VERTEX", {{10, "10"}, {20, "0"}}) +
           Ent("VERTEX", {{10, "10"}, {20, "10"}}) + Ent("SEQEND", {}),
       {{0, 0}, {400, 0}, {400, 400}, {0, 0}}},
      {"POLYLINE without flags",
       Ent("POLYLINE", {{66, "1"}}) + Ent("VERTEX", {{10, "1"}, {20, "1"}}) +
           Ent("VERTEX", {{10, "2"}, {20, "1"}}) + Ent("SEQEND", {}),
       {{40, 40}, {80, 40}}},
      {"SPLINE through four control points as one Bezier piece",
       Ent("SPLINE", {{70, "8"}, {71, "3"},  {72, "8"},  {73, "4"},  {40, "0"},  {40, "0"}, {40, "0"},
                      {40, "0"}, {40, "1"},  {40, "1"},  {40, "1"},  {40, "1"},  {10, "0"}, {20, "0"},
                      {10, "0"}, {20, "10"}, {10, "10"}, {20, "10"}, {10, "10"}, {20, "0"}}),
       // Length 30 mm at 2 mm: 15 steps, 4 control points: t = 4/15, 8/15, 12/15.
       {{0, 0}, {70, 235}, {220, 299}, {358, 192}, {400, 0}}},
      {"SPLINE whose control points pair up is a straight line",
       Ent("SPLINE", {{71, "3"},
                      {72, "8"},
                      {73, "4"},
                      {40, "0"},
                      {40, "0"},
                      {40, "0"},
                      {40, "0"},
                      {40, "1"},
                      {40, "1"},
                      {40, "1"},
                      {40, "1"},
                      {10, "0"},
                      {20, "0"},
                      {10, "0"},
                      {20, "0"},
                      {10, "10"},
                      {20, "5"},
                      {10, "10"},
                      {20, "5"}}),
       {{0, 0}, {400, 200}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ReadResult r = Read(c.entities);
    EXPECT_FALSE(r.error) << r.error.message;
    ASSERT_EQ(r.figures.size(), 1u);
    EXPECT_EQ(r.figures[0].p, c.points);
    // Openness is derived from the expected list itself, so each closed case, such as the flagged
    // LWPOLYLINE and POLYLINE, must list its first point again at the end.
    EXPECT_EQ(r.figures[0].otwarta, c.points.front() != c.points.back());
    EXPECT_EQ(r.figures[0].org_color, 1);
  }
}

TEST(DxfReader, FlattensCirclesWithTheConfiguredDensity) {
  struct Case {
    const char* radius;
    double step;
    size_t points;
  };
  // points counts vertices, one more than segments, because the closed circle repeats its first
  // point. The cases show a floor of 16 segments and, for r 1000 mm, a 5 mm ceiling on segment
  // length that wins over the 2 mm step.
  const Case cases[] = {
      {"10", 2.0, 33},      // C = 62.8 mm, segments of 2 mm: 32
      {"1", 2.0, 17},       // 4 segments would do; 16 at least
      {"10", 0.25, 193},    // 62.8 / 192 = 0.33 mm: Round(192.5) = 192
      {"1000", 2.0, 1258},  // 5 mm at most: Round(1256.6 + 0.5) = 1257
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("r ") + c.radius + " step " + std::to_string(c.step));
    ReaderSettings s;
    s.DxfCurveStep = c.step;
    const ReadResult r = Read(Ent("CIRCLE", {{10, "0"}, {20, "0"}, {30, "0"}, {40, c.radius}}), s);
    ASSERT_EQ(r.figures.size(), 1u);
    const tfigura& f = r.figures[0];
    EXPECT_EQ(f.p.size(), c.points);
    EXPECT_FALSE(f.otwarta);
    const double radius = std::stod(c.radius) * 40;
    // The circle starts at angle 0 on the positive x axis: r 10 mm gives (400, 0).
    EXPECT_EQ(f.p.front(), (TPoint{int32_t(radius), 0}));
    // The bounding box width must match the diameter within 1 %, as every vertex lies on the
    // circle.
    EXPECT_NEAR(f.fig_x_size, 2 * radius, 2 * radius * 0.01);
  }
}

TEST(DxfReader, ArcsGoCounterClockwise) {
  // From 350 to 10 degrees: a 20 degree arc through 0, drawn with 16 segments.
  const ReadResult r =
      Read(Ent("ARC", {{10, "0"}, {20, "0"}, {30, "0"}, {40, "10"}, {50, "350"}, {51, "10"}}));
  ASSERT_EQ(r.figures.size(), 1u);
  const Points& p = r.figures[0].p;
  // 17 points for 16 segments; this 20 degree arc is short enough that the 16 segment floor sets
  // the count.
  ASSERT_EQ(p.size(), 17u);
  // Angle 350 on a 400 unit radius: 400 cos 350 is about 393.9 and 400 sin 350 about -69.5, read
  // back as (394, -69).
  EXPECT_EQ(p.front(), (TPoint{394, -69}));
  EXPECT_EQ(p.back(), (TPoint{394, 69}));
  // Y rising at every step shows the arc runs counter-clockwise through 0 and not the long way
  // from 350 back round to 10.
  for (size_t i = 1; i < p.size(); ++i) EXPECT_GT(p[i].Y, p[i - 1].Y);
  // The ninth point is the middle of 16 segments, at angle 0.
  EXPECT_EQ(p[8], (TPoint{400, 0}));
}

TEST(DxfReader, BulgesBecomeArcs) {
  // Bulge 1 from (0,0) to (10,0): a half circle around (5,0), counter-clockwise
  // and so below the chord; -1 goes above.
  for (const char* bulge : {"1", "-1"}) {
    SCOPED_TRACE(bulge);
    const ReadResult r = Read(
        Ent("LWPOLYLINE", {{90, "2"}, {70, "0"}, {10, "0"}, {20, "0"}, {42, bulge}, {10, "10"}, {20, "0"}}));
    ASSERT_EQ(r.figures.size(), 1u);
    const tfigura& f = r.figures[0];
    EXPECT_EQ(f.p.front(), (TPoint{0, 0}));
    EXPECT_EQ(f.p.back(), (TPoint{400, 0}));
    // Every point lies on the 200 unit circle around (200, 0), within one unit for rounding.
    for (const TPoint& q : f.p) EXPECT_NEAR(std::hypot(q.X - 200.0, q.Y), 200.0, 1.0);
    // Only the side of the chord differs: bulge 1 puts the box down to y -200, bulge -1 up to y
    // 200.
    if (bulge[0] == '1') {
      EXPECT_EQ(f.fig_pp, (TPoint{0, -200}));
      EXPECT_EQ(f.fig_pk, (TPoint{400, 0}));
    } else {
      EXPECT_EQ(f.fig_pp, (TPoint{0, 0}));
      EXPECT_EQ(f.fig_pk, (TPoint{400, 200}));
    }
  }
  // A closed polyline whose last vertex carries a bulge closes with an arc.
  const ReadResult closed =
      Read(Ent("LWPOLYLINE", {{90, "2"}, {70, "1"}, {10, "0"}, {20, "0"}, {10, "10"}, {20, "0"}, {42, "1"}}));
  ASSERT_EQ(closed.figures.size(), 1u);
  // The closing arc runs from (400, 0) back to (0, 0) with bulge 1 and rises to y 200, on the
  // opposite side to the open case's dip.
  EXPECT_EQ(closed.figures[0].fig_pk.Y, 200);
  EXPECT_EQ(closed.figures[0].p.back(), (TPoint{0, 0}));
}

TEST(DxfReader, EllipsesFollowTheirAxes) {
  struct Case {
    const char* name;
    const char* majorX;
    const char* majorY;
    const char* start;
    const char* end;
    TPoint lo, hi;
  };
  // The major axis end lies 20 mm (800 units) from the centre, and the ratio group 40 of 0.5 makes
  // the minor half axis 400 units. The parameters 41 and 42, in radians, select the part drawn;
  // only the bounding box is checked, within one unit.
  const Case cases[] = {
      {"full, major along x", "20", "0", "0", "6.283185307179586", {-800, -400}, {800, 400}},
      {"full, major along y", "0", "20", "0", "6.283185307179586", {-400, -800}, {400, 800}},
      {"upper half", "20", "0", "0", "3.141592653589793", {-800, 0}, {800, 400}},
      // The parameter runs counter-clockwise across 0 when the end is smaller.
      {"right half across zero", "20", "0", "4.71238898038469", "1.5707963267948966", {0, -400}, {800, 400}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ReadResult r = Read(Ent("ELLIPSE", {{10, "0"},
                                              {20, "0"},
                                              {30, "0"},
                                              {11, c.majorX},
                                              {21, c.majorY},
                                              {31, "0"},
                                              {40, "0.5"},
                                              {41, c.start},
                                              {42, c.end}}));
    ASSERT_EQ(r.figures.size(), 1u);
    EXPECT_NEAR(r.figures[0].fig_pp.X, c.lo.X, 1);
    EXPECT_NEAR(r.figures[0].fig_pp.Y, c.lo.Y, 1);
    EXPECT_NEAR(r.figures[0].fig_pk.X, c.hi.X, 1);
    EXPECT_NEAR(r.figures[0].fig_pk.Y, c.hi.Y, 1);
  }
}

// The clamped cubic shared below: degree 3, knots 0,0,0,0,1,1,1,1 and control points (0,0),
// (0,10), (10,10), (10,0) mm. These are the same control points the default reading in
// ReadsEveryEntityKind turns into 5 points.
std::string CubicSpline() {
  return Ent("SPLINE", {{71, "3"},
                        {72, "8"},
                        {73, "4"},
                        {40, "0"},
                        {40, "0"},
                        {40, "0"},
                        {40, "0"},
                        {40, "1"},
                        {40, "1"},
                        {40, "1"},
                        {40, "1"},
                        {10, "0"},
                        {20, "0"},
                        {10, "0"},
                        {20, "10"},
                        {10, "10"},
                        {20, "10"},
                        {10, "10"},
                        {20, "0"}});
}

TEST(DxfReader, SplineSwitchEvaluatesBSplines) {
  ReaderSettings s;
  // With SplineSwitch set, the same curve yields 16 points instead of the default's 5.
  s.SplineSwitch = true;
  const ReadResult r = Read(CubicSpline(), s);
  ASSERT_EQ(r.figures.size(), 1u);
  const Points& p = r.figures[0].p;
  // t = 0 .. 14/15 and the last control point; the first sample repeats the start.
  ASSERT_EQ(p.size(), 16u);
  for (size_t i = 0; i < 15; ++i) {
    const double t = double(i) / 15, u = 1 - t;
    // The clamped cubic B-spline is the Bezier curve of its control points.
    const double x = 3 * t * t * u * 10 + t * t * t * 10, y = 3 * t * u * u * 10 + 3 * t * t * u * 10;
    // Half a unit allows for rounding to whole plotter units.
    EXPECT_NEAR(p[i].X, x * 40, 0.5) << i;
    EXPECT_NEAR(p[i].Y, y * 40, 0.5) << i;
  }
  EXPECT_EQ(p.back(), (TPoint{400, 0}));
}

TEST(DxfReader, QuadraticSplineIsABSpline) {
  // Degree 2 with three control points needs 3 + 2 + 1 = 6 knots; the apex at t 0.5 is x 10, y 2 ·
  // 0.5 · 0.5 · 10 = 5 mm.
  const ReadResult r = Read(Ent("SPLINE", {{71, "2"},
                                           {72, "6"},
                                           {73, "3"},
                                           {40, "0"},
                                           {40, "0"},
                                           {40, "0"},
                                           {40, "1"},
                                           {40, "1"},
                                           {40, "1"},
                                           {10, "0"},
                                           {20, "0"},
                                           {10, "10"},
                                           {20, "10"},
                                           {10, "20"},
                                           {20, "0"}}));
  ASSERT_EQ(r.figures.size(), 1u);
  const Points& p = r.figures[0].p;
  EXPECT_EQ(p.front(), (TPoint{0, 0}));
  EXPECT_EQ(p.back(), (TPoint{800, 0}));
  // Length 28.3 mm at 2 mm: 14 steps; t = 7/14 is the apex (10, 5).
  ASSERT_EQ(p.size(), 15u);
  EXPECT_EQ(p[7], (TPoint{400, 200}));
}

TEST(DxfReader, UnsoundSplinesGiveNoFigure) {
  struct Case {
    const char* name;
    Pairs head;
    int knots;
    int controls;
  };
  // A sound spline needs knots equal to control points plus degree plus one (4 + 3 + 1 = 8 here).
  // Each case breaks that or gives fewer groups than it states, and the reader must drop the
  // spline quietly and go on to the next entity.
  const Case cases[] = {
      {"knot count does not match", {{71, "3"}, {72, "9"}, {73, "4"}}, 9, 4},
      {"fewer knots than stated", {{71, "3"}, {72, "8"}, {73, "4"}}, 7, 4},
      {"fewer control points than stated", {{71, "3"}, {72, "8"}, {73, "4"}}, 8, 3},
      {"one control point", {{71, "0"}, {72, "2"}, {73, "1"}}, 2, 1},
      {"degree zero", {{71, "0"}, {72, "5"}, {73, "5"}}, 5, 5},
      {"huge counts", {{71, "3"}, {72, "2000000004"}, {73, "2000000000"}}, 8, 4},
      {"negative counts", {{71, "3"}, {72, "-4"}, {73, "-8"}}, 8, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string s = Ent("SPLINE", c.head);
    s.resize(s.size());
    // Knots are i / 4 in integer division: 0,0,0,0,1,1,1,1 for eight, plus a 2 for a ninth.
    // Control points are (i, 1) mm.
    for (int i = 0; i < c.knots; ++i) s += " 40\n" + std::to_string(i / 4) + "\n";
    for (int i = 0; i < c.controls; ++i) s += " 10\n" + std::to_string(i) + "\n 20\n1\n";
    const ReadResult r = Read(s + Ent("LINE", {{10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}}));
    EXPECT_FALSE(r.error) << r.error.message;
    // The LINE after the spline proves reading resumes at the next entity: (1, 0) mm is (40, 0).
    ASSERT_EQ(r.figures.size(), 1u);  // only the line
    EXPECT_EQ(r.figures[0].p, (Points{{0, 0}, {40, 0}}));
  }
  // Knots that decrease would divide by zero.
  const ReadResult r = Read(Ent("SPLINE", {{71, "1"},
                                           {72, "4"},
                                           {73, "2"},
                                           {40, "0"},
                                           {40, "1"},
                                           {40, "0"},
                                           {40, "1"},
                                           {10, "0"},
                                           {20, "0"},
                                           {10, "5"},
                                           {20, "5"}}));
  // Degree 1 with two control points and four knots passes the count rule, so the decreasing knots
  // alone account for the missing figure, and no error is raised.
  EXPECT_TRUE(r.figures.empty());
  EXPECT_FALSE(r.error);
}

TEST(DxfReader, CurveFitPolylineIsSmoothedThroughKeptVertices) {
  // Group 70 value 4 on the POLYLINE marks it curve-fitted; the five vertices flagged 8 zigzag
  // between y 0 and 10 mm, and the last is at x 40 mm, 1600 units.
  std::string e = Ent("POLYLINE", {{66, "1"}, {70, "4"}});
  const std::pair<const char*, const char*> vertices[] = {
      {"0", "0"}, {"10", "10"}, {"20", "0"}, {"30", "10"}, {"40", "0"}};
  for (const auto& [x, y] : vertices) e += Ent("VERTEX", {{10, x}, {20, y}, {70, "8"}});
  // A frame control point (flag 16) is not on the curve.
  e += Ent("VERTEX", {{10, "25"}, {20, "100"}, {70, "16"}}) + Ent("SEQEND", {});
  const ReadResult r = Read(e);
  ASSERT_EQ(r.figures.size(), 1u);
  const tfigura& f = r.figures[0];
  EXPECT_EQ(f.p.front(), (TPoint{0, 0}));
  EXPECT_EQ(f.p.back(), (TPoint{1600, 0}));
  // More than 20 points shows the runs between vertices were smoothed and not kept as four
  // straight segments.
  EXPECT_GT(f.p.size(), 20u);
  // The box stays near the zigzag's 0 to 400 units in y and comes nowhere near the frame point at
  // y 100 mm (4000 units).
  EXPECT_GE(f.fig_pp.Y, -100);
  EXPECT_LE(f.fig_pk.Y, 500);
  EXPECT_GE(f.fig_pk.Y, 390);
}

TEST(DxfReader, ColourGroupsSetTheColourCode) {
  std::string e;
  for (const char* colour : {"", "1", "", "2", "3", "7", "256"}) {
    if (*colour)
      e += Ent("LINE", {{8, "0"}, {62, colour}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}});
    else
      e += Ent("LINE", {{8, "0"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}});
  }
  // Colour groups count in every entity kind read.
  e += Ent("CIRCLE", {{62, "3"}, {10, "0"}, {20, "0"}, {40, "1"}});
  e += Ent("LWPOLYLINE", {{62, "1"}, {90, "2"}, {70, "0"}, {10, "0"}, {20, "0"}, {10, "5"}, {20, "0"}});
  const ReadResult r = Read(e);
  ASSERT_EQ(r.figures.size(), 9u);
  // A LINE with no group 62 keeps the code of the entity before it, and the first gets 1. Groups
  // 1, 2, 3, 7 and 256 give 3, 6, 4, 0 and 0, so figure 2 repeats figure 1's 3.
  const int expected[] = {1, 3, 3, 6, 4, 0, 0, 4, 3};
  for (size_t i = 0; i < 9; ++i) EXPECT_EQ(r.figures[i].org_color, expected[i]) << i;
}

TEST(DxfReader, CoordinatesAreInTheDisplayUnit) {
  const std::string line = Ent("LINE", {{10, "0"}, {20, "0"}, {11, "1"}, {21, "0.5"}});
  // One drawing unit is 40 plotter units in millimetres, 1016 in inches (25.4 · 40) and 12192 in
  // feet (12 · 1016); y 0.5 scales the same way.
  const std::pair<int32_t, TPoint> cases[] = {
      {kUnitMillimetre, {40, 20}}, {kUnitInch, {1016, 508}}, {kUnitFoot, {12192, 6096}}};
  for (const auto& [unit, end] : cases) {
    ReaderSettings s;
    s.DisplayUnit = unit;
    const ReadResult r = Read(line, s);
    ASSERT_EQ(r.figures.size(), 1u);
    EXPECT_EQ(r.figures[0].p.back(), end) << unit;
  }
}

TEST(DxfReader, LineTypeScaleOfInchDrawingsCarriesOver) {
  ReaderMemory memory;
  const std::string line = Ent("LINE", {{10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}});
  // Dxf puts entity text right after the ENTITIES section start, so this $LTSCALE sits inside that
  // section. With it, a one unit line comes out at 1016, the inch length of the display-unit test.
  const ReadResult scaled =
      ReadAll(Dxf("  9\n$LTSCALE\n 40\n0.000394\n" + line), kFileDxf, ReaderSettings{}, &memory);
  ASSERT_EQ(scaled.figures.size(), 1u);
  EXPECT_EQ(scaled.figures[0].p.back(), (TPoint{1016, 0}));
  // The reader leaves the scale in the ReaderMemory it was given.
  EXPECT_DOUBLE_EQ(memory.DxfLineTypeScale, 0.000394);
  // The next drawing is read with the scale the last one left.
  const ReadResult next = ReadAll(Dxf(line), kFileDxf, ReaderSettings{}, &memory);
  ASSERT_EQ(next.figures.size(), 1u);
  EXPECT_EQ(next.figures[0].p.back(), (TPoint{1016, 0}));
  // A $LTSCALE in the header, before the entities, is not read.
  ReaderMemory fresh;
  const std::string header = "  0\nSECTION\n  2\nHEADER\n  9\n$LTSCALE\n 40\n0.000394\n  0\nENDSEC\n";
  // Two HEADER sections precede the entities here, this one and the one Dxf writes. The fresh
  // memory makes the 40 unit result depend on this file alone.
  const ReadResult plain = ReadAll(header + Dxf(line), kFileDxf, ReaderSettings{}, &fresh);
  ASSERT_EQ(plain.figures.size(), 1u);
  EXPECT_EQ(plain.figures[0].p.back(), (TPoint{40, 0}));
}

TEST(DxfReader, ProcessValuesPerVertex) {
  // As the import of part programs writes its tool paths.
  std::string e = "  0\nPOLYLINE\n  5\n3C\n  8\nWARSTWA_01\n 66\n     1\n 10\n0.0\n 20\n0.0\n 30\n0.0\n";
  // Each row is x and y in mm, then the values of groups 81, 82 and 83 for one vertex, compared
  // below with Pause, Power and Speed.
  const char* vertices[][5] = {
      {"0", "0", "0", "3000", "0"}, {"10", "0", "1.5", "0", "600"}, {"10", "5", "0", "2500", "0"}};
  for (const auto& v : vertices)
    e += std::string("  0\nVERTEX\n  5\n3D\n  8\nWARSTWA_01\n 10\n") + v[0] + "\n 20\n" + v[1] +
         "\n 30\n0\n 81\n" + v[2] + "\n 82\n" + v[3] + "\n 83\n" + v[4] + "\n 84\n0\n";
  e += "  0\nSEQEND\n  5\n4B\n  8\nWARSTWA_01\n";
  ReaderSettings s;
  // The settings supply the starting values: pause 200, power 3000, speed 1000.
  s.PauseInCorner = 200;
  s.WorkPower = 3000;
  s.CuttingSpeed = 1000;
  ReaderMemory memory;
  // The final true turns on the per-point mode that fills ListaPPS.
  const ReadResult r = ReadAll(Dxf(e), kFileDxf, s, &memory, true);
  ASSERT_EQ(r.figures.size(), 1u);
  const tfigura& f = r.figures[0];
  EXPECT_EQ(f.p, (Points{{0, 0}, {400, 0}, {400, 200}}));
  ASSERT_EQ(f.ListaPPS.size(), 3u);
  // A value replaces the pending one only when positive; the pause is spent
  // on the vertex that takes it.
  const double expected[3][3] = {{200, 3000, 1000}, {1500, 3000, 600}, {0, 2500, 600}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(f.ListaPPS[i].Pause, expected[i][0]) << i;
    EXPECT_DOUBLE_EQ(f.ListaPPS[i].Power, expected[i][1]) << i;
    EXPECT_DOUBLE_EQ(f.ListaPPS[i].Speed, expected[i][2]) << i;
  }
  // Without the per-point mode the same file gives the points alone.
  const ReadResult plain = ReadAll(Dxf(e), kFileDxf, s);
  ASSERT_EQ(plain.figures.size(), 1u);
  EXPECT_EQ(plain.figures[0].p, f.p);
  EXPECT_TRUE(plain.figures[0].ListaPPS.empty());
}

TEST(DxfReader, ReadsFilesAsCadProgramsWriteThem) {
  // (1.5, 2) to (3, 4) mm is (60, 80) to (120, 160); every variant below must read to exactly
  // these points.
  const std::string lf = Dxf(Ent("LINE", {{10, "1.5"}, {20, "2"}, {11, "3"}, {21, "4"}}));
  auto replace = [](std::string s, const std::string& from, const std::string& to) {
    // Searching on from the end of each replacement keeps a replacement that contains the searched
    // text, as CR LF contains LF, from being matched again.
    for (size_t at = 0; (at = s.find(from, at)) != std::string::npos; at += to.size())
      s.replace(at, from.size(), to);
    return s;
  };
  // The last variant drops the final character, the line end after EOF.
  const std::pair<const char*, std::string> variants[] = {
      {"LF", lf},
      {"CR LF", replace(lf, "\n", "\r\n")},
      {"CR", replace(lf, "\n", "\r")},
      {"codes without leading blanks", replace(lf, " 10\n", "10\n")},
      {"comma decimals", replace(lf, "1.5", "1,5")},
      {"exponent", replace(lf, "1.5", "0.15E+01")},
      {"no line end at the end", lf.substr(0, lf.size() - 1)},
  };
  for (const auto& [name, text] : variants) {
    SCOPED_TRACE(name);
    const ReadResult r = ReadAll(text, kFileDxf);
    EXPECT_FALSE(r.error) << r.error.message;
    ASSERT_EQ(r.figures.size(), 1u);
    EXPECT_EQ(r.figures[0].p, (Points{{60, 80}, {120, 160}}));
  }
}

TEST(DxfReader, EntityNamesInsideValuesStartNothing) {
  // A text reading LINE, a layer called ARC and an empty text (an empty line
  // in an LF file) are values, not entities.
  const std::string e = Ent("TEXT", {{8, "ARC"}, {10, "7"}, {20, "7"}, {40, "2.5"}, {1, "LINE"}}) +
                        Ent("TEXT", {{8, "0"}, {10, "1"}, {20, "1"}, {1, ""}}) +
                        Ent("CIRCLE", {{8, "ARC"}, {10, "0"}, {20, "0"}, {40, "1"}}) +
                        Ent("INSERT", {{2, "LINE"}, {10, "5"}, {20, "5"}}) +
                        Ent("LINE", {{8, "CIRCLE"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "1"}});
  const ReadResult r = Read(e);
  EXPECT_FALSE(r.error) << r.error.message;
  // Only the CIRCLE, 1 mm and so 17 points, and the LINE give figures; TEXT and INSERT give none,
  // whatever their values read.
  ASSERT_EQ(r.figures.size(), 2u);
  EXPECT_EQ(r.figures[0].p.size(), 17u);
  EXPECT_EQ(r.figures[1].p, (Points{{0, 0}, {40, 40}}));
}

TEST(DxfReader, OnlyTheEntitiesSectionIsRead) {
  const std::string line = Ent("LINE", {{10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}});
  // Blocks come before the entities; objects after them end the reading.
  const std::string blocks =
      "  0\nSECTION\n  2\nBLOCKS\n" + Ent("BLOCK", {{2, "B"}}) + line + Ent("ENDBLK", {}) + "  0\nENDSEC\n";
  const std::string objects = "  0\nSECTION\n  2\nOBJECTS\n" + line + "  0\nENDSEC\n";
  // The 8 characters cut from the drawing are its closing 0 / EOF pair, so an OBJECTS section and
  // a new EOF follow its ENTITIES section, with BLOCKS before it.
  const ReadResult r =
      ReadAll(blocks + Dxf(line).substr(0, Dxf(line).size() - 8) + objects + "  0\nEOF\n", kFileDxf);
  EXPECT_FALSE(r.error);
  // One figure: the lines in BLOCKS and in OBJECTS are both passed over.
  EXPECT_EQ(r.figures.size(), 1u);
  // No ENTITIES section at all: nothing.
  EXPECT_TRUE(ReadAll(blocks + "  0\nEOF\n", kFileDxf).figures.empty());
}

TEST(DxfReader, ReportsBadInput) {
  struct Case {
    const char* name;
    std::string text;
    ReadErrorKind kind;
    const char* named;
  };
  // Each case names text its message must contain: the bad value itself, a marker of binary DXF,
  // or the range wording. A decimal in the integer flags group counts as malformed. The binary
  // case passes its length, 43, so the NUL bytes stay in the string.
  const Case cases[] = {
      {"malformed coordinate", Dxf(Ent("LINE", {{10, "1.2.3"}, {20, "0"}, {11, "1"}, {21, "0"}})),
       ReadErrorKind::MalformedNumber, "1.2.3"},
      {"malformed colour", Dxf(Ent("LINE", {{62, "red"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}})),
       ReadErrorKind::MalformedNumber, "red"},
      {"malformed flags", Dxf(Ent("LWPOLYLINE", {{70, "1.0"}, {10, "0"}, {20, "0"}})),
       ReadErrorKind::MalformedNumber, "1.0"},
      {"binary DXF", std::string("AutoCAD Binary DXF\r\n\x1a\0\0\0SECTION\0\x02\0ENTITIES\0", 43),
       ReadErrorKind::MalformedNumber, "Binary"},
      {"coordinate beyond reach", Dxf(Ent("LINE", {{10, "0"}, {20, "0"}, {11, "1e7"}, {21, "0"}})),
       ReadErrorKind::OutOfRange, "out of range"},
      {"circle beyond reach", Dxf(Ent("CIRCLE", {{10, "0"}, {20, "0"}, {40, "1e300"}})),
       ReadErrorKind::OutOfRange, "too large"},
      {"arc beyond reach", Dxf(Ent("ARC", {{10, "0"}, {20, "0"}, {40, "1e300"}, {50, "0"}, {51, "90"}})),
       ReadErrorKind::OutOfRange, "too large"},
      {"spline beyond reach",
       Dxf(Ent("SPLINE", {{71, "1"},
                          {72, "4"},
                          {73, "2"},
                          {40, "0"},
                          {40, "0"},
                          {40, "1"},
                          {40, "1"},
                          {10, "0"},
                          {20, "0"},
                          {10, "1e300"},
                          {20, "0"}})),
       ReadErrorKind::OutOfRange, "out of range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ReadResult r = ReadAll(c.text, kFileDxf);
    EXPECT_EQ(r.error.kind, c.kind);
    EXPECT_NE(r.error.message.find(c.named), std::string::npos) << r.error.message;
    EXPECT_TRUE(r.figures.empty());
  }
}

TEST(DxfReader, TruncatedFilesEndQuietly) {
  const std::string whole =
      Dxf(Ent("LWPOLYLINE",
              {{90, "3"}, {70, "0"}, {10, "0"}, {20, "0"}, {10, "1"}, {20, "0"}, {10, "1"}, {20, "1"}}) +
          Ent("CIRCLE", {{10, "0"}, {20, "0"}, {40, "1"}}) +
          Ent("LINE", {{10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}}));
  // Cut anywhere: never an error or a hang, and never more than the whole.
  for (size_t n = 0; n <= whole.size(); ++n) {
    // Every prefix from empty to whole is read, so cuts inside codes, values and section names are
    // all covered.
    const ReadResult r = ReadAll(whole.substr(0, n), kFileDxf);
    EXPECT_FALSE(r.error) << n << ": " << r.error.message;
    EXPECT_LE(r.figures.size(), 3u) << n;
    // The count of calls ReadAll reports must stay within the prefix length plus two, so work
    // grows no faster than the bytes read.
    if (r.calls > n + 2) ADD_FAILURE() << "too many calls at " << n;
  }
  // An entity cut short before its coordinates gives no figure.
  const std::string cut = whole.substr(0, whole.find(" 40\n1\n"));
  const ReadResult r = ReadAll(cut, kFileDxf);
  EXPECT_EQ(r.figures.size(), 1u);
}

}  // namespace
}  // namespace tresmont
