// Rules of the configuration dialog that tie fields together: the work-mode
// rules, the work-mode list of a controller model and the default
// acceleration button.
#include "config/konfig.h"

namespace tresmont {

// Only names starting with "o5" get all six modes, and other names starting with "o" get five. Any
// other name, including an empty one, gets four unless showAll raises it to five. For example,
// "o5x" gives 6, "o4" gives 5, and "KSX" gives 4, or 5 with showAll.
int WorkModeListSize(std::string_view modelName, bool showAll) {
  int size = 6;
  if (modelName.substr(0, 2) != "o5") size = 5;
  if (size == 5 && !modelName.starts_with("o") && !showAll) size = 4;
  return size;
}

ModeRuleState TDlgkonfig::updateactiv() {
  VIChange();
  const int mode = Mode.ItemIndex();
  // For a mode index outside the known range, the rules from the previous call are returned
  // unchanged.
  if (mode < kModeCutting || mode > kModeCross) return modeRules_;

  // The wire output is captured before the rules may force it, so the click handler below runs
  // only on a real change.
  const int wireBefore = PowerOutput.ItemIndex();
  ModeRuleState s;
  s.StolikSwitchEnabled = true;
  switch (mode) {
    case kModeCutting:
      StolikSwitch.SetItemIndex(2);
      s.StolikSwitchEnabled = false;
      break;
    case kModeRotary:
      s.ModeHintItem = 0;
      break;
    case kModeSerial:
      CatDir.SetItemIndex(2);
      s.CatDirEnabled = false;
      StolikSwitch.SetItemIndex(1);
      PowerOutput.SetItemIndex(0);
      s.PowerOutputEnabled = false;
      s.SerialEnabled = true;
      break;
    case kModeTurning:
      s.ModeHintItem = 1;
      break;
    case kModeIndependent:
      StolikSwitch.SetItemIndex(2);
      s.StolikSwitchEnabled = false;
      PowerOutput.SetItemIndex(0);
      s.PowerOutputEnabled = false;
      break;
    case kModeCross:
      s.CatDirEnabled = false;
      StolikSwitch.SetItemIndex(2);
      s.StolikSwitchEnabled = false;
      PowerOutput.SetItemIndex(0);
      s.PowerOutputEnabled = false;
      s.MoveAfterEnabled = true;
      break;
  }
  // Move-after stays checked only in cross cutting, the only case that enables it.
  if (mode != kModeCross) MoveAfter.SetChecked(false);
  // A wire output changed by the rules needs its power limits, as a click would.
  if (PowerOutput.ItemIndex() != wireBefore) PowerOutputClick();
  // The state is kept so that a later call with an out-of-range mode can return it.
  modeRules_ = s;
  return s;
}

// This needs a controller: without one it shows the error and returns false. A zero, negative or
// NaN default factor returns false with no message. On success it runs the change handler, as
// typing the value would.
bool TDlgkonfig::PrzywrocDomyslnePrzysp() {
  if (!facts_.Present()) {
    messages_.Show({KonfigMessage::Kind::Error,
                    TextKey{"Control", "ploterBrakLacznosci"},
                    TextKey{"Universal", "msgDomyslneWymagajaLacznosci"},
                    {}});
    return false;
  }
  const auto d = facts_.DefaultAcceleration();
  if (!(d.factor > 0)) return false;
  fePrzyspieszenie.SetValue(d.factor);
  fePrzyspieszenieChange();
  return true;
}

}  // namespace tresmont
