#include "geometry/Units.h"

#include <cmath>
#include <limits>

namespace tresmont {

int64_t Round64(double v) {
  if (std::isnan(v)) return 0;
  const double r = RoundHalfEven(v);
  // 2^63 is exactly representable; anything at or above it saturates.
  if (r >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
  if (r <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
  return int64_t(r);
}

double JednostkiNaMm(double u) {
  return u * 1000.0 / 40000.0;
}

int32_t MmNaJednostki(double mm) {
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
