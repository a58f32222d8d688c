// The serial repeat's pass, the last step of the panel's display refresh:
// once a serial cut has ended, the wire goes down at cutting speed to the
// series' start lowered by one more offset, and the program runs again.
#include <algorithm>

#include "controller/Commands.h"
#include "geometry/Units.h"
#include "manual/BusyFlag.h"
#include "manual/Tster.h"

namespace tresmont {

void Tster::SerialRepeatStep() {
  if (!serialRepeat_.Armed()) return;
  if (ctl_.JobRunning || ctl_.PlotState.Bit(sb::kWork) || host_.ProgramBeingSent()) return;
  if (serialRepeat_.PassesLeft() <= 0) {
    serialRepeat_.Disarm();
    return;
  }
  BusyFlag busy(inOperation_);
  const tPlotPos at = serialRepeat_.TakePass();
  ctl_.ReadPositions();
  const int32_t multiplier = std::max<int32_t>(ctl_.Params.StepMultiplier, 1);
  const int64_t period = ctl_.SpeedToPeriod(Round64(serialRepeat_.CuttingSpeed() * multiplier)) / multiplier;
  // Controllers outside the K family take 16 bits of the period.
  ctl_.SendCommand(BuildSpeedPeriod(1, ctl_.Params.KFamily ? period : std::min<int64_t>(period, 0xFFFF),
                                    PeriodWidth::Bits32));
  ctl_.SendCommand(BuildSelectSpeed(1));
  // A move refused, stopped or lost ends the series here: the operator has
  // been told why, and the program must not run from a wrong place.
  if (!motion_ || motion_->ReturnTo(at) != WaitResult::Done) {
    serialRepeat_.Disarm();
    return;
  }
  if (!host_.RepeatProgram()) serialRepeat_.Disarm();
}

}  // namespace tresmont
