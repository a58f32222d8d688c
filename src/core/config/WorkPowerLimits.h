#pragma once
// Limits of the work power with straight wire (wire drive speed in rpm),
// fixed at start-up by the command line. They bound the configuration's
// work_power field and the power values taken from cut files.
#include "app/CommandLine.h"

namespace tresmont {

struct WorkPowerLimits {
  double min = 3000;
  double max = 5000;
  bool operator==(const WorkPowerLimits&) const = default;
};

// 3000 .. 5000; "TresmontExtendedPower" or "TSEP" raise the maximum to 6500,
// "RPML" lowers the minimum to 1500.
WorkPowerLimits WorkPowerLimitsFromCommandLine(const CommandLine& cmd);

}  // namespace tresmont
