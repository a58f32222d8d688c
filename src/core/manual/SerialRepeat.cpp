/*
 * Keeps a serial repeat's remaining passes and running Y offset. Arm resets both from the start
 * data, and each TakePass lowers the offset one more step and applies it to the stored start.
 */
#include "manual/SerialRepeat.h"

#include "geometry/Units.h"

namespace tresmont {

void SerialRepeat::Arm(const SerialRepeatStart& s) {
  s_ = s;
  passesLeft_ = s.runs > 0 ? s.runs : 0;
  yOffsetMm_ = 0;
  armed_ = passesLeft_ > 0;
}

tPlotPos SerialRepeat::TakePass() {
  --passesLeft_;
  yOffsetMm_ -= s_.offsetMm;
  tPlotPos at = s_.start;
  // abspos counts hundredths of a millimetre: with a 10 mm offset the second pass has -20 mm,
  // which is -2000 added to both towers' Y.
  const int32_t lowered = Round(yOffsetMm_ * 100);
  at[YF] += lowered;
  at[YB] += lowered;
  return at;
}

}  // namespace tresmont
