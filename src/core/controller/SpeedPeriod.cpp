/*
 * Converts between speed and controller period as period = 600000 / (speed × SpeedFactor),
 * rounded, with a fixed floor for slow speeds.
 */
#include "controller/SpeedPeriod.h"

#include "geometry/Units.h"

namespace tresmont {

int32_t SpeedToPeriod(const MachineParams& params, int64_t a) {
  // At exactly 20 the non-K result, 30000 / SpeedFactor, equals the formula's value; the K family
  // returns 65535 only below 20.
  if (params.KFamily ? a < 20 : a <= 20) {
    if (params.KFamily) return 65535;
    return Round(30000.0 / params.SpeedFactor);
  }
  return Round(600000.0 / (static_cast<double>(a) * params.SpeedFactor));
}

int32_t PeriodToSpeed(const MachineParams& params, int64_t period) {
  if (period <= 0) return params.KFamily ? 20 : params.MaxRapidSpeed;
  return Round(600000.0 / (static_cast<double>(period) * params.SpeedFactor));
}

}  // namespace tresmont
