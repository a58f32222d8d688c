#include "project/ProjectSettings.h"

#include "config/konfig.h"

namespace tresmont {

ProjectSettings ProjectSettingsFrom(const TDlgkonfig& konfig) {
  ProjectSettings s;
  s.reader.JoinTolerance = konfig.JoinTolerance();
  s.reader.DisplayUnit = konfig.DisplayUnit();
  s.reader.DxfCurveStep = konfig.DxfCurveStep();
  s.reader.PauseInCorner = konfig.CornerPause();
  s.reader.WorkPower = konfig.WorkPower();
  s.reader.CuttingSpeed = konfig.CuttingSpeed();
  s.WorkMode = konfig.WorkMode();
  s.CatDir = konfig.CatDir.ItemIndex();
  s.StolikSwitch = konfig.StolikSwitch.ItemIndex();
  s.skala = konfig.Scale();
  s.Srednicamaterialu = konfig.Srednicamaterialu.Value();
  return s;
}

}  // namespace tresmont
