// The panel's timer: the poll of the controller, the job watch and the
// machine's buttons.
#include <string>

#include "manual/Tster.h"

namespace tresmont {

namespace {
// Poll interval used while the controller answers. It is also returned while one of the panel's
// own operations is running.
constexpr Clock::Ms kConnectedInterval{100};
// Longer interval, returned after a failed status read and whenever Connected() is false at the
// end of Tick.
constexpr Clock::Ms kAbsentInterval{3000};

// Used with the firmware check in MachineButtons: a model whose code is in this set gets the
// stop-request acknowledgement whatever its firmware.
bool KsxLike(const std::string& model) {
  const std::string code = ModelCode(model);
  return code == "KSX" || code == "KSU" || code == "KTU";
}
}  // namespace

void Tster::SafetyMessage() {
  host_.Message(PanelMessageKind::Error, Txt("Control", "ukladBezpieczenstwa"),
                Txt("Control", "maszynaZablokowana") + "\r\n" +
                    Txt("Control", "blokadaBezpieczenstwaZatrzymanoCiecie"));
}

// Order: motion halted on the controller, then the host's command stopped, then the safety message
// shown.
void Tster::SafetyStop() {
  ctl_.StopMotion();
  host_.StopCommand();
  SafetyMessage();
}

// The red status line is written on every call. The message box appears only once per outage,
// because linkLostReported_ stays set until Tick reads status successfully again.
void Tster::ReportLinkLost() {
  host_.ShowStatus(1, Txt("Control", "ploterBrakLacznosci"), kStatusRed);
  if (linkLostReported_) return;
  linkLostReported_ = true;
  host_.Message(PanelMessageKind::Error, "", Txt("Control", "ploterBrakLacznosci"));
}

// Only a lost link or a timeout produces a message; Done and Stopped pass silently.
void Tster::ReportWait(WaitResult r) {
  switch (r) {
    case WaitResult::Lost:
      ReportLinkLost();
      break;
    case WaitResult::TimedOut:
      host_.Message(PanelMessageKind::Error, "", Txt("Control", "czasOczekiwaniaMinal"));
      break;
    case WaitResult::Done:
    case WaitResult::Stopped:
      break;
  }
}

// Returns the delay before the next call. On success the order is: status, then drive status, then
// the view fields and status line, then WatchJob, MachineButtons and WatchJog, and the display
// steps only while the panel is visible.
Clock::Ms Tster::Tick() {
  // A wait of the panel's own runs: the poll comes after it.
  if (inOperation_) return kConnectedInterval;
  const bool statusRead = ctl_.ReadStatus();
  // Short-circuits, so driveRead is false whenever status failed. Later drive checks are gated on
  // it rather than on the omronStatus left from an earlier poll.
  const bool driveRead = statusRead && ctl_.ReadDriveStatus();
  if (!statusRead) {
    // Not "job finished": the job keeps its state until the controller answers.
    if (ctl_.JobRunning) ReportLinkLost();
    if (joyLastKey_ != 0) joyLastKey_ = 0;
    // Switches the view only on the transition from connected to not connected.
    if (view_.connected) UstawWidokSterWgTypuMaszyny(false);
    Changed();
    return kAbsentInterval;
  }
  // Cleared on every successful read, so the next outage is reported again.
  linkLostReported_ = false;
  if (!view_.connected) UstawWidokSterWgTypuMaszyny(true);  // it answers again
  const tplotstate& ps = ctl_.PlotState;

  view_.state = ps.StateExtend;
  view_.driveStatus = ps.omronStatus;
  static const char* const kPowerSets[] = {"pwrRobocze", "pwrRęczne", "pwrKształtowy"};
  static const char* const kSpeedSets[] = {"speedPrzestawcza", "speedRobocza", "speedRęczna"};
  // sel_power 1..3 picks the entries 0..2; any other value is shown as the unknown text followed
  // by the number, e.g. 5 gives "... 5".
  view_.lSelPwr = ps.sel_power >= 1 && ps.sel_power <= 3
                      ? Txt("Control", kPowerSets[ps.sel_power - 1])
                      : Txt("Control", "pwrNieznane") + " " + std::to_string(ps.sel_power);
  // sel_speed 0..2 indexes the table directly; larger values get the unknown text with the number.
  view_.lSelSpeed = ps.sel_speed <= 2 ? Txt("Control", kSpeedSets[ps.sel_speed])
                                      : Txt("Control", "speedNieznana") + " " + std::to_string(ps.sel_speed);
  view_.lValPwr = std::to_string(ps.power);
  view_.lOmronStatus = std::to_string(ps.omronStatus);

  const StatusLine line = ctl_.StatusText("\r\n", text_);
  host_.ShowStatus(1, line.text, line.colour);
  // Front/back selection is allowed only while neither the run bit nor the work bit is set.
  view_.frontBackEnabled = !ps.Bit(sb::kRun | sb::kWork);

  WatchJob(statusRead, driveRead);
  MachineButtons();
  WatchJog(driveRead);
  if (visible_) {
    RefreshDisplay();
    JoystickTick();
    SerialRepeatStep();
  }
  Changed();
  return Connected() ? kConnectedInterval : kAbsentInterval;
}

void Tster::WatchJob(bool statusRead, bool driveRead) {
  const int32_t drive = ctl_.PlotState.omronStatus;
  if (!ctl_.JobRunning) {
    // With no job running, an inverter fault reported by the drive turns heating off.
    if (driveRead && (drive & drive::kInverterFault)) ctl_.HeatOff();
    return;
  }
  // While a job runs, status is read a second time. Either failure reports the lost link and
  // leaves JobRunning set.
  if (!statusRead || !ctl_.ReadStatus()) {
    ReportLinkLost();
    return;
  }
  // Drive not ready stops the cut on every tick the condition lasts. The fault branch sets
  // inverterReported_ only for the duration of SafetyStop.
  if (driveRead && !(drive & drive::kFalownikGotowy)) {
    SafetyStop();
  } else if (driveRead && (drive & drive::kInverterFault) && !inverterReported_) {
    // Once until the message is closed.
    inverterReported_ = true;
    SafetyStop();
    inverterReported_ = false;
  }
  // The job ends when the work bit drops: JobRunning is cleared, speed set 2 is selected and the
  // host is told. This can happen in the same tick as a safety stop.
  if (ctl_.JobRunning && !ctl_.PlotState.Bit(sb::kWork)) {
    ctl_.JobRunning = false;
    ctl_.SendCommand(BuildSelectSpeed(2));
    host_.JobEnded();
  }
}

void Tster::MachineButtons() {
  const tplotstate& ps = ctl_.PlotState;
  // Edge detection: a held start button is handled once; startHandled_ is cleared when the bit
  // drops.
  if (!ps.Bit(sb::kZadanieStartu)) {
    startHandled_ = false;
  } else if (!startHandled_) {
    startHandled_ = true;
    ctl_.StopMotion();
    // If the host refuses the start, the controller is sent a pause instead.
    if (host_.StartAllowed())
      host_.StartCut();
    else
      ctl_.SendCommand(BuildLetter(cmd::kPause));
  }
  // Level-triggered: the stop repeats on every tick the bit stays set.
  if (ps.Bit(sb::kZadanieStopu)) {
    ctl_.StopRequested = true;
    JogSpeedLimited = false;
    ctl_.StopMotion();
    if (ps.Bit(sb::kStopHaltsMotionOnly))
      host_.StopMotionOnlyCommand();
    else
      host_.StopCommand();
  }
  // Needs firmware 9.15.0 or newer, or a model in the KsxLike set.
  if (ps.Bit(sb::kStopRequest34) && (ctl_.FwAtLeast(9, 15, 0) || KsxLike(ps.info1))) {
    ctl_.StopRequested = true;
    ctl_.SendCommand(BuildSettingShort(setting::kAckStop34));
  }
  // A driver error is reported once until the bit clears. The error codes are read before the
  // message is built from them.
  if (!ps.Bit(sb::kDriverError)) {
    driverErrorReported_ = false;
  } else if (!driverErrorReported_) {
    driverErrorReported_ = true;
    host_.StopCommand();
    ctl_.ReadDriverErrors();
    host_.Message(PanelMessageKind::Error, "Stop",
                  Txt("Universal", "driverError") + " (" + std::to_string(ctl_.DriverErrorCode) + ") : " +
                      ctl_.DriverErrorAxesText() + "\r\n" + Txt("Universal", "driverErrorDescription"));
  }
  // Continues only when the controller both asks to continue and is paused at a point.
  if (ps.Bit(sb::kAsksToContinue) && ps.Bit(sb::kPausedAtPoint)) {
    ctl_.StopMotion();
    host_.ContinueCommand();
  }
  if (ps.Bit(sb::kProgrammableEvent)) {
    // The acknowledgement is sent only from firmware 9.15 on; the event handler runs in either
    // case.
    if (ctl_.FwAtLeast(9, 15)) ctl_.SendCommand(BuildAckEvent());
    UruchomZdarzenieProgramowalne();
  }
}

void Tster::WatchJog(bool driveRead) {
  // Edge detection of wire break and open safety circuit. The seen-flags are updated on every
  // tick, even without a jog, so a condition already present when a jog starts does not end it.
  const bool wireBreak = ctl_.PlotState.Bit(sb::kWireBreak);
  const bool safetyOpen = driveRead && !(ctl_.PlotState.omronStatus & drive::kFalownikGotowy);
  const bool newWireBreak = wireBreak && !wireBreakSeen_;
  const bool newSafetyOpen = safetyOpen && !safetyOpenSeen_;
  wireBreakSeen_ = wireBreak;
  safetyOpenSeen_ = safetyOpen;
  if (!Jogging() || !(newWireBreak || newSafetyOpen)) return;
  // The machine has stopped by itself; the jog ends here so that releasing
  // the key (or the stick) finds nothing to stop and nothing restarts.
  KeyJogActive = false;
  MouseJogActive = false;
  ctl_.StopMotion();
  // When both events are new, the safety message takes precedence.
  if (newSafetyOpen)
    SafetyMessage();
  else
    host_.Message(PanelMessageKind::Error, "", Txt("Control", "zerwanyDrut"));
}

}  // namespace tresmont
