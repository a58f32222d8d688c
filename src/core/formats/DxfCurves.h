#pragma once
// Curve flattening for the DXF reader. Points are in the drawing's own
// length unit (the display unit); lengths are measured in millimetres to
// pick the density. Every function bounds the number of points it produces.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "geometry/Points.h"

namespace tresmont {

// More points than this for one curve means the curve is far larger than a
// cutter's reach (a 2.5 km circle at 5 mm steps needs 3.2 million).
inline constexpr double kMaxCurvePoints = 4.0e6;

struct DxfCurveParams {
  int32_t unit = 0;      // display unit of the drawing's coordinates
  double curveStep = 2;  // shortest segment, mm
  bool splineSwitch = false;
  // How much the curve is stretched where it lands (a scaled block
  // reference): lengths are measured as drawn, so is the density.
  double lengthScale = 1.0;
  // Points the file may still give: a curve needing more is refused whole.
  double maxPoints = kMaxCurvePoints;
};

// Segment length for a curve lengthMm long: 1/192 of it, at most 5 mm and
// at least the configured curve step.
double DxfSegmentLength(double lengthMm, double curveStep);

// Segments of a whole circle of circumference lengthMm: Round(C / s + 0.5),
// at least 16. Negative when the count exceeds kMaxCurvePoints.
int64_t DxfCircleSegments(double lengthMm, double curveStep);

// The points of an arc (angles in radians, sweep signed): start, n - 1
// intermediate points and the end, n from the circle's density scaled by the
// sweep, at least 16. False when the arc would need too many points
// (kMaxCurvePoints, or cp.maxPoints when fewer).
bool DxfArcPoints(const trealpoint& centre, double r, double start, double sweep, const DxfCurveParams& cp,
                  std::vector<trealpoint>& out);

// The cubic through P0..P3 at chord-length parameters, sampled from the
// parameter of point `from` to that of point `to` (indices 0..3). Nothing is
// added when the four points span no more than the curve step.
void DxfCurveThrough4(const trealpoint (&P)[4], int from, int to, const DxfCurveParams& cp,
                      std::vector<trealpoint>& out);

// Spline data as read from the file; counts are the ones the header stated.
struct DxfSpline {
  int32_t degree = 0;
  int32_t knotCount = 0;
  int32_t controlCount = 0;
  std::vector<double> knots;
  std::vector<double> weights;
  std::vector<trealpoint> controls;
};

// Why a spline cannot be drawn, or nullptr when it is sound: the counts
// agree with each other and with what was read, the knots do not decrease.
const char* DxfSplineDefect(const DxfSpline& s);

// Flattens a sound spline (see DxfSplineDefect) into out, first and last
// control points included. False when it would need too many points
// (as for arcs).
bool DxfSplinePoints(const DxfSpline& s, const DxfCurveParams& cp, std::vector<trealpoint>& out);

}  // namespace tresmont
