#pragma once
// Where DXF coordinates land in the drawing's plane: a 2-D affine map for
// block references (insertion point, scale, rotation, array cell) and for
// entities drawn in their own object coordinate system (an extrusion
// direction other than +Z, as mirrored entities of CAD drawings have).
#include <cmath>

#include "geometry/Points.h"

namespace tresmont {

struct DxfPlacement {
  // x' = xx x + xy y + tx, y' = yx x + yy y + ty
  double xx = 1, xy = 0, yx = 0, yy = 1, tx = 0, ty = 0;

  trealpoint operator()(double x, double y) const { return {xx * x + xy * y + tx, yx * x + yy * y + ty}; }
  bool Identity() const { return xx == 1 && xy == 0 && yx == 0 && yy == 1 && tx == 0 && ty == 0; }
  // How much the map stretches lengths (the square root of its area scale).
  double LengthScale() const { return std::sqrt(std::fabs(xx * yy - xy * yx)); }

  // This map applied after `first`.
  DxfPlacement After(const DxfPlacement& first) const {
    return {xx * first.xx + xy * first.yx,      xx * first.xy + xy * first.yy,
            yx * first.xx + yy * first.yx,      yx * first.xy + yy * first.yy,
            xx * first.tx + xy * first.ty + tx, yx * first.tx + yy * first.ty + ty};
  }
};

// Object coordinates of an entity with the extrusion direction (nx, ny, nz)
// and the elevation z, seen from above: the arbitrary axis algorithm of
// the DXF format. (0, 0, -1) mirrors x. A null direction counts as +Z.
DxfPlacement DxfObjectToWorld(double nx, double ny, double nz, double elevation);

// A block reference: block point minus the block's base, scaled, moved by
// the array cell's offset, rotated (degrees) and put at the insertion point.
DxfPlacement DxfBlockReference(const trealpoint& base, double sx, double sy, const trealpoint& cellOffset,
                               double rotationDegrees, const trealpoint& insertion);

// The reflection across the line through c in direction angle (radians):
// an ellipse whose extrusion points down runs the other way round.
DxfPlacement DxfReflection(const trealpoint& c, double angle);

}  // namespace tresmont
