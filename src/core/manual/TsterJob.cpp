// What the job control calls: pause, pause of motion only, continue, and
// whether a motion may start.
#include <cmath>

#include "geometry/Units.h"
#include "manual/BusyFlag.h"
#include "manual/Tster.h"

namespace tresmont {

namespace {
constexpr Clock::Ms kPausePoll{10};
constexpr Clock::Ms kSettle{10};

bool SamePlace(const tPlotPos& a, const tPlotPos& b) {
  for (Axis axis : {XF, YF, XB, YB, S, W})
    if (std::abs(int64_t{a[axis]} - b[axis]) > 1) return false;
  return true;
}
}  // namespace

bool Tster::PauseProgram(bool switchOff) {
  // "Q" ends the move in progress; the program then reports that it
  // paused at a point of its path.
  if (!ctl_.SendCommand(BuildLetter(cmd::kPause))) return false;
  WaitResult r = ctl_.WaitIdle();
  if (r == WaitResult::Lost || r == WaitResult::TimedOut) {
    ReportWait(r);
    return false;
  }
  const Clock::Ms deadline = clock_.Now() + settings_.pauseWaitLimit;
  for (;;) {
    if (!ctl_.ReadStatus()) {
      ReportLinkLost();
      return false;
    }
    if (ctl_.PlotState.Bit(sb::kPausedAtPoint)) break;
    // A second stop ends the move at once instead of at its end.
    if (pump_ && pump_->TakeStopRequest()) ctl_.StopMotion();
    if (clock_.Now() >= deadline) {
      ctl_.HeatOff();
      ReportWait(WaitResult::TimedOut);
      return false;
    }
    clock_.Sleep(kPausePoll);
    if (pump_) pump_->DiscardOnePending();
  }
  ctl_.ReadPositions();
  PausedPosition = ctl_.PlotState.abspos;
  clock_.Sleep(kSettle);
  r = ctl_.WaitIdle();
  if (r == WaitResult::Lost || r == WaitResult::TimedOut) ReportWait(r);
  if (switchOff) {
    ctl_.SendCommand(BuildHeat(false, 2));
    ctl_.SendCommand(BuildSelectSpeed(2));
  }
  return true;
}

bool Tster::wstrzymaj() {
  BusyFlag busy(inOperation_);
  // Without an answer nothing was stopped, and a job that may still run
  // stays watched.
  if (!ctl_.ReadStatus()) {
    ReportLinkLost();
    return false;
  }
  bool stopped = false;
  if (ctl_.PlotState.Bit(sb::kWork)) {
    stopped = PauseProgram(true);
    // The link went on the way: the job keeps its state until it answers.
    if (!stopped && !Connected()) return false;
  } else if (ctl_.PlotState.Bit(sb::kRun)) {
    ctl_.StopRequested = true;
    ctl_.StopMotion();
    WaitResult r = ctl_.WaitIdle();
    ctl_.ReadPositions();
    clock_.Sleep(kSettle);
    if (r == WaitResult::Done || r == WaitResult::Stopped) r = ctl_.WaitIdle();
    if (r == WaitResult::Lost || r == WaitResult::TimedOut) ReportWait(r);
    ctl_.SendCommand(BuildHeat(false, 2));
    ctl_.SendCommand(BuildSelectSpeed(2));
    stopped = true;
  }
  ctl_.JobRunning = false;
  return stopped;
}

bool Tster::wstrzymaj_tylko_ruch() {
  BusyFlag busy(inOperation_);
  if (!ctl_.ReadStatus()) {
    ReportLinkLost();
    return false;
  }
  bool stopped = false;
  if (ctl_.PlotState.Bit(sb::kWork)) stopped = PauseProgram(false);
  if (!stopped && !Connected()) return false;
  ctl_.JobRunning = false;
  return stopped;
}

void Tster::kontynuuj() {
  BusyFlag busy(inOperation_);
  if (!ctl_.ReadStatus()) return;
  const tplotstate& ps = ctl_.PlotState;
  if (ps.Bit(sb::kWork) && ps.Bit(sb::kPausedWithHeat)) {
    if (ctl_.Params.RampedHeating) ctl_.HeatRamp(2, static_cast<int>(Round64(settings_.work_power)));
    // The program runs again: the polling watches it to its end.
    if (ctl_.SendCommand(BuildLetter(cmd::kGo))) ctl_.JobRunning = true;
    return;
  }
  // Still running (a program not paused, or a motion): only watch it again.
  if (ps.Bit(sb::kRun) || !ps.Bit(sb::kPausedAtPoint)) {
    ctl_.JobRunning = true;
    return;
  }
  // Paused at a point: heat, go back to where it paused, resume.
  if (!ctl_.ReadPositions()) return;
  const bool mustReturn = !SamePlace(ctl_.PlotState.abspos, PausedPosition);
  if (mustReturn && !(motion_ && motion_->CanReturn())) {
    host_.Message(PanelMessageKind::Error, "", Txt("Control", "powrotDoPunktuNiemozliwy"));
    return;
  }
  const bool stateBits = ctl_.FwAtLeast(9, 15, 1);
  if (stateBits) ctl_.SendCommand(BuildSetting(setting::kSetStateBits, 0x1));
  ctl_.SendCommand(BuildSelectSpeed(1));
  ctl_.SendCommand(BuildHeat(true, 1));
  auto failed = [this](WaitResult r) {
    if (r == WaitResult::Done) return false;
    // Stopped by the operator, lost or too long: the cut does not go on.
    if (r == WaitResult::Stopped && ctl_.ReadStatus()) ctl_.HeatOff();
    ReportWait(r);
    return true;
  };
  if (failed(ctl_.WaitWireDrive())) return;
  if (stateBits) ctl_.SendCommand(BuildSetting(setting::kClearStateBits, 0x1));
  if (mustReturn && failed(motion_->ReturnTo(PausedPosition))) return;
  if (failed(ctl_.WaitIdle())) return;
  ctl_.SendCommand(BuildSelectSpeed(1));
  if (failed(ctl_.WaitIdle())) return;
  ctl_.SendCommand(BuildHeat(true, 1));
  ctl_.SendCommand(BuildLetter(cmd::kResume));
  ctl_.SendCommand(BuildHeat(true, 1));
  ctl_.JobRunning = true;
}

bool Tster::MoznaRuszac(MotionAsker asker) {
  if (!ctl_.ReadStatus()) return false;
  if (!SafetyClosed()) return false;
  if (ctl_.Params.TurntableKind == 3 && ctl_.ReadPositions()) {
    const double angle = ctl_.PlotState.KatAbsPos[S];
    if (angle >= 1.0 && angle <= 89.0) {
      if (asker == MotionAsker::ArrowLeft || asker == MotionAsker::ArrowRight) {
        host_.Message(PanelMessageKind::Information, "",
                      Txt("Control", "msgRuchWosiXniemozliwyStolSkoszony"));
        return false;
      }
      if (asker == MotionAsker::CutStart) {
        host_.Message(PanelMessageKind::Information, "",
                      Txt("Control", "msgStartCieciaNiemozliwyStolSkoszony"));
        return false;
      }
    }
  }
  return true;
}

void Tster::UruchomZdarzenieProgramowalne() {
  host_.Beep();
  if (ctl_.Params.TurntableKind == 3 && view_.twoPosition && view_.twoPositionEnabled && motion_)
    motion_->TurnTwoPositionTable();
}

// ---- hidden service functions ----

void Tster::ToggleDebugPanel() {
  view_.pDebug = !view_.pDebug;
  Changed();
}

void Tster::ToggleServicePanel() {
  view_.pSerwis = !view_.pSerwis;
  Changed();
}

void Tster::ToggleFirmwarePanel() {
  view_.pUpgradeFirmware = !view_.pUpgradeFirmware;
  Changed();
}

void Tster::VersionDoubleClick() {
  if (bCtrl) host_.ShowSystemInformation(ctl_.Params.Firmware.Text());
}

void Tster::FalszyweBazowanie() {
  ctl_.SendCommand(BuildSettingShort(setting::kHomingDone));
}

void Tster::ByloBazowanieZeruj() {
  if (ctl_.FwAtLeast(9, 15, 1)) ctl_.SendCommand(BuildSetting(setting::kClearStateBits, 0x40000));
}

std::string Tster::TestVexa() {
  BusyFlag busy(inOperation_);
  std::string report;
  if (!SafetyClosed() || !ctl_.ReadPositions()) return report;
  const int64_t x0 = ctl_.PlotState.KrokPos[XF], y0 = ctl_.PlotState.KrokPos[YF];
  // One move and the check of where it ended; false when the test must end.
  auto step = [&](int64_t d, int64_t expectX, int64_t expectY) {
    if (!ctl_.SendMove(ctl_.BuildMove('A', d, d, 0, kNoMoveParameter))) return false;
    const WaitResult r = ctl_.WaitIdle();
    if (r != WaitResult::Done) {
      ReportWait(r);
      return false;
    }
    if (!ctl_.ReadPositions()) return false;
    const int64_t x = ctl_.PlotState.KrokPos[XF], y = ctl_.PlotState.KrokPos[YF];
    if (x != expectX || y != expectY)
      report += "blad Vexa: step " + std::to_string(d) + ", distance " + std::to_string(x - expectX) + " / " +
                std::to_string(y - expectY) + "\r\n";
    return true;
  };
  for (int64_t n = 2; n <= 65536; n *= 2) {
    if (!step(n, x0 + n, y0 + n) || !step(-n, x0, y0) || !step(n - 1, x0 + n - 1, y0 + n - 1) ||
        !step(-(n - 1), x0, y0))
      break;
  }
  if (!report.empty()) host_.Message(PanelMessageKind::Information, "test Vexa", report);
  return report;
}

}  // namespace tresmont
