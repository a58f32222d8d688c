/*
 * Converts millimetres to plotter units, and display-unit values to and from millimetres; an
 * unknown unit number gives 0.
 */
#include "geometry/Units.h"

#include <cmath>
#include <limits>

namespace tresmont {

int32_t MmNaJednostki(double mm) {
  // Example: 0.0125 mm is 0.5 units, which rounds to the even neighbour, 0.
  return Round(mm * 40000.0 / 1000.0);
}

double DoMm(double v, int32_t unit) {
  switch (unit) {
    case kUnitMillimetre:
      return v;
    case kUnitInch:
      return v * 25.4;
    case kUnitFoot:
      return v * 304.8;
    default:
      return 0.0;
  }
}

double ZMm(double v, int32_t unit) {
  switch (unit) {
    case kUnitMillimetre:
      return v;
    case kUnitInch:
      return v / 25.4;
    case kUnitFoot:
      return v / 304.8;
    default:
      return 0.0;
  }
}

}  // namespace tresmont
