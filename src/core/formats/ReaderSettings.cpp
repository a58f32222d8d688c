/*
 * Copies the configuration's current values into a fresh ReaderSettings; SplineSwitch,
 * EpsChordLength and MaxPoints are not set here and keep their defaults.
 */
#include "formats/ReaderSettings.h"

#include "config/konfig.h"

namespace tresmont {

ReaderSettings ReaderSettingsFromKonfig(const TDlgkonfig& konfig) {
  ReaderSettings s;
  s.JoinTolerance = konfig.JoinTolerance();
  s.DisplayUnit = konfig.DisplayUnit();
  s.DxfCurveStep = konfig.DxfCurveStep();
  s.PauseInCorner = konfig.CornerPause();
  s.WorkPower = konfig.WorkPower();
  s.CuttingSpeed = konfig.CuttingSpeed();
  s.WorkPowerMin = konfig.work_power.MinValue();
  s.WorkPowerMax = konfig.work_power.MaxValue();
  s.AbsoluteArcCentres = konfig.chkAbsolutArcPos.Checked();
  return s;
}

}  // namespace tresmont
