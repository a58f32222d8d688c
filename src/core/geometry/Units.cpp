#include "geometry/Units.h"

#include <cmath>
#include <limits>

namespace tresmont {

double RoundHalfEven(double v) {
  if (!std::isfinite(v)) return v;
  const double f = std::floor(v);
  const double d = v - f;
  if (d > 0.5) return f + 1.0;
  if (d < 0.5) return f;
  return std::fmod(f, 2.0) == 0.0 ? f : f + 1.0;
}

int32_t Round(double v) {
  if (std::isnan(v)) return 0;
  const double r = RoundHalfEven(v);
  if (r >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  if (r <= double(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  return int32_t(r);
}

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
