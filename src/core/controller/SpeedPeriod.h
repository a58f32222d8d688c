#pragma once
// Conversion between speeds and the controller's period values for given
// machine parameters, for code that holds the parameters without the
// controller object (program writers, decoders).
#include <cstdint>

#include "controller/MachineParams.h"

namespace tresmont {

// a: speed in mm/min times StepMultiplier, rounded.
int32_t SpeedToPeriod(const MachineParams& params, int64_t a);
// Speed (mm/min times StepMultiplier) of a period value.
int32_t PeriodToSpeed(const MachineParams& params, int64_t period);

}  // namespace tresmont
