#include "config/WorkPowerLimits.h"

#include "app/Switches.h"

namespace tresmont {

WorkPowerLimits WorkPowerLimitsFromCommandLine(const CommandLine& cmd) {
  // The switches are read in one place; this is their view for the dialog.
  const ProgramSwitches s = ParseSwitches(cmd);
  return WorkPowerLimits{s.workPowerMinimum, s.workPowerMaximum};
}

}  // namespace tresmont
