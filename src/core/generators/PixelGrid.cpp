#include "generators/PixelGrid.h"

#include <cmath>

#include "geometry/Units.h"

namespace tresmont {

std::optional<SerialGridSize> SerialGridFor(const RawBounds& bounds, uint64_t maxCells) {
  if (bounds.Empty()) return std::nullopt;
  const double across = std::hypot(bounds.dx(), bounds.dz()) / kPixelMm;
  const double up = bounds.dy() / kPixelMm;
  if (!std::isfinite(across) || !std::isfinite(up)) return std::nullopt;
  // A side beyond a billion cells is too large for any limit, and must not
  // saturate the integer sizes.
  if (across > 1e9 || up > 1e9) return std::nullopt;
  const SerialGridSize size{Round(across), Round(up)};
  if (size.Cells() > maxCells) return std::nullopt;
  return size;
}

void tpix2d::Reset(SerialGridSize size, uint8_t fill) {
  size_ = size;
  cells_.assign(size.Cells(), fill);
}

}  // namespace tresmont
