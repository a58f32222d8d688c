#pragma once
// Curve flattening for SVG drawings with the density DXF curves get, so a
// drawing reads the same whichever of the two formats it was saved in.
// Points are in the drawing's local coordinates; lengthScale (in the
// parameters) says how many millimetres one local unit is where it lands.
#include <vector>

#include "formats/DxfCurves.h"

namespace tresmont {

// An SVG elliptical arc from `from` to `to` (radii, x-axis rotation in
// degrees, the two flags), flattened into out without its start point.
// Radii too small to reach the end are scaled up; a zero radius or equal
// ends give a straight segment. False when the arc would need too many
// points (as DxfArcPoints).
bool SvgArcPoints(const trealpoint& from, double rx, double ry, double rotationDeg, bool largeArc, bool sweep,
                  const trealpoint& to, const DxfCurveParams& cp, std::vector<trealpoint>& out);

// An ellipse (or a circle, rx == ry) around centre, its x axis turned by
// rotation radians, from parameter start through sweep radians, into out
// with both ends: a circle as the DXF reader draws circles and arcs, an
// ellipse as it draws ellipses. False when it would need too many points.
bool SvgEllipsePoints(const trealpoint& centre, double rx, double ry, double rotation, double start,
                      double sweep, const DxfCurveParams& cp, std::vector<trealpoint>& out);

// A cubic Bezier from p0 through the controls p1, p2 to p3, flattened into
// out without its start point, as the DXF reader draws a spline of these four
// control points. False when it would need too many points.
bool SvgCubicPoints(const trealpoint& p0, const trealpoint& p1, const trealpoint& p2, const trealpoint& p3,
                    const DxfCurveParams& cp, std::vector<trealpoint>& out);

}  // namespace tresmont
