#include "config/WorkPowerLimits.h"

namespace tresmont {

WorkPowerLimits WorkPowerLimitsFromCommandLine(const CommandLine& cmd) {
  WorkPowerLimits l;
  if (cmd.CmdLineSwitch("TresmontExtendedPower") || cmd.CmdLineSwitch("TSEP")) l.max = 6500;
  if (cmd.CmdLineSwitch("RPML")) l.min = 1500;
  return l;
}

}  // namespace tresmont
