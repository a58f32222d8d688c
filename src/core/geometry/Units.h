#pragma once
// Length units. Figures count plotter units (40 per millimetre); lengths are
// held in millimetres and shown in the operator's display unit. Round sends
// halves to the even neighbour, as every writer of machine values expects.
#include <cmath>
#include <cstdint>

namespace tresmont {

inline constexpr int32_t kUnitsPerMm = 40;

// Display units as the configuration numbers them.
inline constexpr int32_t kUnitMillimetre = 0;
inline constexpr int32_t kUnitInch = 1;
inline constexpr int32_t kUnitFoot = 2;

// Nearest integer, halves to even, as a Real (exact for any magnitude).
// Adding and removing 1.5 * 2^52 leaves the rounding to the processor's
// default mode, which sends halves to the even neighbour; nothing in the
// program changes that mode.
inline double RoundHalfEven(double v) {
  if (std::fabs(v) < 0x1p51) return (v + 0x1.8p52) - 0x1.8p52;
  return std::nearbyint(v);
}
// Nearest 32-bit integer, halves to even. Values beyond the 32-bit range
// saturate and NaN gives 0, so a wild value never becomes undefined behaviour.
inline int32_t Round(double v) {
  if (std::isnan(v)) return 0;
  const double r = RoundHalfEven(v);
  if (r >= 2147483647.0) return 2147483647;
  if (r <= -2147483648.0) return -2147483647 - 1;
  return int32_t(r);
}
// Same for 64 bits. 2^63 is exactly representable; anything at or above
// it saturates.
inline int64_t Round64(double v) {
  if (std::isnan(v)) return 0;
  const double r = RoundHalfEven(v);
  if (r >= 9223372036854775808.0) return INT64_MAX;
  if (r <= -9223372036854775808.0) return INT64_MIN;
  return int64_t(r);
}

// u plotter units in millimetres.
inline double JednostkiNaMm(double u) {
  return u * 1000.0 / 40000.0;
}
// mm millimetres in plotter units, rounded.
int32_t MmNaJednostki(double mm);

// v in the given display unit, in millimetres (0 for an unknown unit).
double DoMm(double v, int32_t unit);
// v millimetres in the given display unit (0 for an unknown unit).
double ZMm(double v, int32_t unit);

}  // namespace tresmont
