#include "formats/DxfPlacement.h"

#include <numbers>

namespace tresmont {

DxfPlacement DxfObjectToWorld(double nx, double ny, double nz, double elevation) {
  const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
  if (!(len > 1e-12) || !std::isfinite(len)) return {};
  nx /= len, ny /= len, nz /= len;
  if (nx == 0 && ny == 0 && nz == 1 && elevation == 0) return {};
  // Ax = (world Y or world Z) x N, Ay = N x Ax.
  double ax, ay, az;
  if (std::fabs(nx) < 1.0 / 64 && std::fabs(ny) < 1.0 / 64) {
    ax = nz, ay = 0, az = -nx;  // (0,1,0) x N
  } else {
    ax = -ny, ay = nx, az = 0;  // (0,0,1) x N
  }
  const double alen = std::sqrt(ax * ax + ay * ay + az * az);
  ax /= alen, ay /= alen, az /= alen;
  const double bx = ny * az - nz * ay, by = nz * ax - nx * az;
  return {ax, bx, ay, by, elevation * nx, elevation * ny};
}

DxfPlacement DxfBlockReference(const trealpoint& base, double sx, double sy, const trealpoint& cellOffset,
                               double rotationDegrees, const trealpoint& insertion) {
  const double a = rotationDegrees * std::numbers::pi / 180.0;
  const double c = std::cos(a), s = std::sin(a);
  const DxfPlacement local{sx, 0, 0, sy, cellOffset.x - sx * base.x, cellOffset.y - sy * base.y};
  const DxfPlacement turn{c, -s, s, c, insertion.x, insertion.y};
  return turn.After(local);
}

DxfPlacement DxfReflection(const trealpoint& c, double angle) {
  const double c2 = std::cos(2 * angle), s2 = std::sin(2 * angle);
  // Reflect about the line through the origin, then keep c in place.
  return {c2, s2, s2, -c2, c.x - (c2 * c.x + s2 * c.y), c.y - (s2 * c.x - c2 * c.y)};
}

}  // namespace tresmont
