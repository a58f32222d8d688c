/*
 * Runs the start, pause, continue and end of a cut against the controller. Start1Click resets the
 * run count and calls StartCiecia, which checks the controller and the panel, then starts a serial
 * series or calls tnij. tnij checks the plan, and MoznaCiac runs the machine checks. Launch or
 * LaunchRotary then writes the program file, and PrepareAndStart sets the origin, heats, hands the
 * file to the host's transmission and logs the start. Pause and continue go through the panel and
 * keep paused_ and the stopwatch in step. Tick, called periodically, shows the job time, pauses
 * once on a wire break and fires the repeat that JobEnded schedules.
 */
#include "app/JobControl.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>

#include "app/StatusPanels.h"
#include "config/konfig.h"
#include "geometry/Units.h"
#include "program/WriterSettings.h"
#include "project/CutProgram.h"
#include "project/RotaryProgram.h"
#include "project/okno_plt.h"

namespace tresmont {

namespace {

// Work modes whose programs the cut writes (the others have their own writers).
bool PlainCutMode(int mode) {
  return mode == kModeCutting || mode == kModeIndependent || mode == kModeCross;
}

// Figures the plan could not reach: every one when there is no plan.
int UnjoinedFigures(const TMDIChild& prj) {
  // With no valid start figure every figure counts. A positive niepolaczone is taken as it is, and
  // Independed gives 0. Otherwise it counts the other figures with z < 0: five figures, start 0,
  // and figures 2 and 4 at z = -1 give 2.
  if (prj.fig_start < 0 || prj.fig_start >= prj.FigCount()) return prj.FigCount();
  if (prj.niepolaczone > 0) return prj.niepolaczone;
  if (prj.Independed) return 0;
  int n = 0;
  for (int i = 0; i < prj.FigCount(); ++i) n += i != prj.fig_start && prj.Fig(i).z < 0;
  return n;
}
}  // namespace

// The stopwatch runs on the same clock as everything else, so the job time follows whatever time
// the clock gives.
JobControl::JobControl(Controller& ctl, Clock& clock, TTransArm& arm, const TDlgkonfig& konfig,
                       const CommandLine& cmd, JobControlHost& host, TextLookup text,
                       std::filesystem::path dataDir)
    : ctl_(ctl),
      clock_(clock),
      arm_(arm),
      konfig_(konfig),
      cmd_(cmd),
      host_(host),
      text_(std::move(text)),
      dataDir_(std::move(dataDir)),
      stopwatch_(clock) {}

double JobControl::ScaleFactor(const TMDIChild& prj) const {
  // skala is a percentage: 150 gives 1.5.
  return prj.settings().skala / 100.0;
}

std::string JobControl::JobTimeText() const {
  // Elapsed is in milliseconds. For example, 3 725 000 ms gives 3725 s and the text "1:02:05".
  // Hours do not wrap, so 90 000 s shows "25:00:00".
  const int64_t s = stopwatch_.Elapsed().count() / 1000;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", static_cast<long long>(s / 3600),
                static_cast<long long>(s / 60 % 60), static_cast<long long>(s % 60));
  return buf;
}

// ---- START ----

void JobControl::Start1Click() {
  if (panel_ && panel_->JogKeyHeld()) return;
  // The count restarts here only, so a manual START shows run 1. A pending automatic repeat is
  // dropped.
  runCounter_ = 0;
  repeatAt_.reset();
  StartCiecia();
  host_.FocusManualPanel();
}

void JobControl::StartCiecia() {
  // The count goes up before any check, so a refused start also counts.
  ++runCounter_;
  host_.ShowStatus(1, std::to_string(runCounter_), kStatusDefaultColour);
  // Without a controller the operator hears why nothing happens.
  if (!cmd_.FirstParameterIsTest() && !ctl_.ReadStatus()) {
    Error("", Txt("Control", "ploterBrakLacznosci"));
    return;
  }
  if (!panel_ || !panel_->MoznaRuszac(MotionAsker::CutStart)) return;
  // A serial series takes over the whole start, including its own checks and writing.
  if (konfig_.WorkMode() == kModeSerial) {
    StartSerial();
  } else {
    TMDIChild* prj = host_.ActiveProject();
    if (!prj) return;
    // Its program replaces the one a serial repeat would run again.
    if (tnij(+1)) panel_->Repeat().Disarm();
  }
  TMDIChild* prj = host_.ActiveProject();
  // With direction item 2 the project's cut direction flips after every START that passes the
  // panel check, whether or not the cut started, so successive runs alternate.
  if (prj && konfig_.CatDir.ItemIndex() == 2)
    prj->kierPosuwuX_Ciecie = static_cast<int8_t>(-prj->kierPosuwuX_Ciecie);
}

bool JobControl::tnij(int /*dir*/) {
  TMDIChild* prj = host_.ActiveProject();
  if (!prj) return false;
  const int mode = konfig_.WorkMode();
  // A serial series is written from all its windows at once.
  if (mode == kModeSerial) return StartSerial();
  // Rotary cutting and turning write their own programs.
  const bool rotary = IsRotaryProgram(mode, konfig_.StolikSwitch.ItemIndex());
  // Modes other than the three plain ones and the rotary ones have no writer here.
  if (!PlainCutMode(mode) && !rotary) {
    Error("", Txt("Main_window", "trybNieobslugiwany"));
    return false;
  }
  if (rotary) {
    // The rotary plan refused the drawing, or the window was planned in another mode.
    if (!prj->polaczony || prj->planRefused || prj->settings().WorkMode != mode) {
      Error("", Txt("Project_window", "projektBrakProfilu"));
      return false;
    }
  } else if (const int unjoined = UnjoinedFigures(*prj); unjoined > 0 || prj->FigCount() == 0) {
    // A plan that leaves figures out would cut less than the window shows.
    Error("", Txt("Project_window", "figuryNiepolaczone") + std::to_string(unjoined));
    return false;
  }
  if (!MoznaCiac()) return false;
  // The busy state covers the checks' aftermath, the writing and the start. CommandsChanged
  // follows in every case.
  host_.SetBusy(true);
  const bool launched = rotary ? LaunchRotary(*prj) : Launch(*prj);
  host_.SetBusy(false);
  host_.CommandsChanged();
  return launched;
}

bool JobControl::Launch(TMDIChild& prj) {
  const int mode = konfig_.WorkMode();
  // Independent cutting needs the operator to place the figures. A cancelled dialog stops the
  // start before anything is written.
  if (mode == kModeIndependent && !host_.FiguresOnMaterial(prj)) return false;
  if (mode == kModeCross && panel_ && panel_->Front()) {
    if (!host_.CrossCutStartPoints(prj)) return false;
    host_.Message(PanelMessageKind::Information, "", Txt("Main_window", "o5UmiescMaterial"));
  }
  CutProgramRequest request;
  // The frame question is asked only for an outline that was added automatically. Any answer other
  // than Yes or No abandons the start.
  if (prj.jest_obrys && prj.obrys_dodany_aut) {
    switch (host_.Ask(JobQuestion::CutFrame, Txt("Main_window", "czyRysowacObrys"))) {
      case JobAnswer::Yes:
        request.cutFrame = true;
        break;
      case JobAnswer::No:
        request.cutFrame = false;
        break;
      default:
        return false;
    }
  }
  // The program is written whole before anything goes to the controller; a
  // file that cannot be written stops the start here.
  const bool front = panel_ ? panel_->Front() : true, back = panel_ ? panel_->Back() : true;
  CutProgramTarget target = CutProgramTargetFrom(
      konfig_, WriterMachineFrom(ctl_, front),
      [this](std::span<const uint8_t> b) { return ctl_.SendCommand(b); }, front, back);
  // A speed the machine cannot run as slowly as asked is said once, after
  // the program is written, with the speed it will run at.
  std::optional<std::pair<double, double>> tooSlow;
  // emplace replaces an earlier report, so only the last slow speed reported is kept.
  target.speedTooSlow = [&tooSlow](double asked, double runsAt) { tooSlow.emplace(asked, runsAt); };
  const std::filesystem::path file = ProgramFile();
  const CutProgramResult written = WriteCutProgram(prj, file, target, request);
  if (written.status == CutProgramStatus::FileError) {
    Error("",
          Txt("Universal", "nieMoznaUtworzycPliku") + "\n" + file.string() + "\n" + written.error.message());
    return false;
  }
  // Any status other than Written and FileError is reported as unjoined figures, with the count
  // recomputed from the project.
  if (written.status != CutProgramStatus::Written) {
    Error("", Txt("Project_window", "figuryNiepolaczone") + std::to_string(UnjoinedFigures(prj)));
    return false;
  }
  // A stopped walk ends the start without a message.
  if (written.walk.stopped) return false;
  if (tooSlow) {
    char speeds[64];
    // For example " (50 mm/min: 80 mm/min)": the speed asked for, then the speed the machine runs
    // at.
    std::snprintf(speeds, sizeof speeds, " (%.0f mm/min: %.0f mm/min)", tooSlow->first, tooSlow->second);
    host_.Message(PanelMessageKind::Warning, Txt("Universal", "uwaga"),
                  Txt("Transmission", "predkoscZaMala") + speeds);
  }
  return PrepareAndStart(prj);
}

bool JobControl::LaunchRotary(TMDIChild& prj) {
  const bool front = panel_ ? panel_->Front() : true, back = panel_ ? panel_->Back() : true;
  CutProgramTarget target = CutProgramTargetFrom(
      konfig_, WriterMachineFrom(ctl_, front),
      [this](std::span<const uint8_t> b) { return ctl_.SendCommand(b); }, front, back);
  // The spindle's rotary program keeps the wire's X where it stands.
  const RotaryStartValues start = RotaryStartFor(prj, target.settings, ctl_.PlotState.abspos[XF] / 100.0);
  const std::filesystem::path file = ProgramFile();
  const RotaryProgramResult written = WriteRotaryProgram(prj, file, target, start);
  switch (written.status) {
    case RotaryProgramStatus::Written:
      break;
    case RotaryProgramStatus::FileError:
      Error("", Txt("Universal", "nieMoznaUtworzycPliku") + "\n" + file.string() + "\n" +
                    written.error.message());
      return false;
    case RotaryProgramStatus::Refused:
      Error("", Txt("Main_window", written.refusal));
      return false;
    case RotaryProgramStatus::NoProfile:
      Error("", Txt("Project_window", "projektBrakProfilu"));
      return false;
  }
  // The controller is prepared here because the head check and the travel below need fresh
  // positions.
  if (!cmd_.FirstParameterIsTest() && !PrepareForProgram(ctl_, clock_)) {
    Error("", Txt("Main_window", "startNieudany") + " " + Txt("Control", "ploterBrakLacznosci"));
    return false;
  }
  if (!ctl_.ReadStatus() || !ctl_.ReadPositions()) {
    Error("", Txt("Control", "ploterBrakLacznosci"));
    return false;
  }
  // An empty answer means the head is on an allowed side. Otherwise the answer is the text key of
  // the refusal.
  const std::string side = RotaryHeadCheck(prj, target.settings, ctl_.PlotState.abspos[YF] / 100.0);
  if (!side.empty()) {
    Error("", Txt("Main_window", side));
    return false;
  }
  if (!TravelTo(start.wireX, start.wireY)) {
    Error("", Txt("Main_window", "startNieudany") + " " + Txt("Control", "ploterBrakLacznosci"));
    return false;
  }
  return PrepareAndStart(prj);
}

bool JobControl::TravelTo(double x, double y, uint8_t speedSet) {
  // At the travel speed (or the one chosen), to where the program starts from.
  if (!ctl_.SendCommand(BuildSelectSpeed(speedSet))) return false;
  // A position difference in hundredths of a mm is scaled to steps. With x = 10 mm and abspos 800,
  // the move is 200 × ScaleX.
  const double dx = (x * 100 - ctl_.PlotState.abspos[XF]) * ctl_.Params.ScaleX;
  const double dy = (y * 100 - ctl_.PlotState.abspos[YF]) * ctl_.Params.ScaleY;
  const MoveCommand move = ctl_.BuildMove('A', Round64(dx), Round64(dy), 0, kNoMoveParameter);
  // The move is sent only when BuildMove produced something (n > 0). Either way the code waits for
  // idle and rereads positions, so PlotState shows where the wire ended.
  if (move.n > 0 && !ctl_.SendMove(move)) return false;
  return ctl_.WaitIdle() == WaitResult::Done && ctl_.ReadPositions();
}

bool JobControl::PrepareAndStart(TMDIChild& prj, bool prepared) {
  const bool test = cmd_.FirstParameterIsTest();
  // Skipped in test mode and when the caller already prepared the controller.
  if (!test && !prepared && !PrepareForProgram(ctl_, clock_)) {
    Error("", Txt("Main_window", "startNieudany") + " " + Txt("Control", "ploterBrakLacznosci"));
    return false;
  }
  if (!ctl_.ReadStatus()) {
    Error("", Txt("Control", "ploterBrakLacznosci"));
    return false;
  }
  if (!SetProgramOrigin(ctl_)) {
    Error("", Txt("Control", "ploterBrakLacznosci"));
    return false;
  }
  // The origin is where the wire stands now, kept in hundredths of a mm for StartX and StartY.
  startX_ = ctl_.PlotState.abspos[XF];
  startY_ = ctl_.PlotState.abspos[YF];
  if (ctl_.Params.RampedHeating && !prepared) {
    // The work power is rounded: 12.6 ramps to 13.
    const HeatRampResult heated = ctl_.HeatRamp(1, static_cast<int>(Round64(konfig_.WorkPower())));
    if (heated != HeatRampResult::Done) {
      // Never left hot after a start that did not happen.
      ctl_.SendCommand(BuildHeat(false, 1));
      Error("", Txt("Control", heated == HeatRampResult::WireBreak ? "zerwanyDrut" : "ploterBrakLacznosci"));
      return false;
    }
  }
  // The arm's settings are copied before the transmission starts, because it reads them while
  // streaming.
  arm_.Settings.work_power = konfig_.WorkPower();
  arm_.Settings.cbPominCzekanieNaObroty = konfig_.cbPominCzekanieNaObroty.Checked();
  arm_.Settings.cbPominOpoznienieStartu = konfig_.cbPominOpoznienieStartu.Checked();
  ctl_.Params.HeatUpTime = konfig_.HeatUpTime();
  if (!host_.StartTransmission(ProgramFile())) {
    // Heating is switched off before the error, as in the ramp failure above.
    ctl_.SendCommand(BuildHeat(false, 1));
    Error("", Txt("Universal", "nieMoznaUtworzycPliku") + "\n" + ProgramFile().string());
    return false;
  }
  // A new job starts unpaused, with a fresh wire-break report and the stopwatch restarted.
  paused_ = false;
  wireBreakReported_ = false;
  ticks_ = 0;
  stopwatch_.Start();
  CutStartRecord record;
  record.machine = ctl_.PlotState.info1;
  record.projectName = host_.ActiveCaption();
  record.configName = konfig_.WindowCaption();
  record.cutSpeed = konfig_.CuttingSpeed();
  record.workPower = konfig_.WorkPower();
  record.anglePause = konfig_.CornerPause();
  record.cuttingLength = prj.GetCuttingLength();
  record.estimatedCuttingTime = prj.GetEstimatedCuttingTime();
  log_->log_cut_start(record);
  return true;
}

// ---- the checks ----

bool JobControl::SingleLineEntry(TMDIChild& prj, std::string& directionText) {
  // This holds only for a single open figure with at least two points.
  prj.jednakreskaikoniec = prj.FigCount() == 1 && prj.Fig(0).otwarta && prj.Fig(0).p.size() >= 2;
  // With direction -1 the entry is the end with the larger X: points from X 0 to X 500 give entry
  // = last. Otherwise the entry is the end with the smaller X.
  if (prj.jednakreskaikoniec && !prj.Independed && prj.fig_start == 0) {
    tfigura& f = prj.Fig(0);
    const int last = static_cast<int>(f.p.size()) - 1;
    const bool leftFirst = f.p.front().X <= f.p.back().X;
    if (prj.kierPosuwuX_Ciecie == -1) {
      f.entry = leftFirst ? last : 0;
      directionText = Txt("Configuration", "catdir.Item1");
    } else {
      f.entry = leftFirst ? 0 : last;
      directionText = Txt("Configuration", "catdir.Item0");
    }
  } else if (prj.Independed && prj.FigCount() > 0) {
    prj.Fig(prj.fig_start).entry = 0;
  }
  // Without a valid, non-empty start figure the four distances keep their earlier values.
  if (prj.fig_start < 0 || prj.fig_start >= prj.FigCount()) return false;
  const tfigura& s = prj.Fig(prj.fig_start);
  if (s.p.empty()) return false;
  // The entry index is clamped into the figure, so an entry past its end uses the last point.
  const TPoint e = s.p[static_cast<std::size_t>(std::clamp<int32_t>(s.entry, 0, int32_t(s.p.size()) - 1))];
  // These are the distances from the entry point to the project's bounds pp and pk. MoznaCiac
  // checks them against the room around the wire.
  prj.dsx_z_lewej = e.X - prj.pp.X;
  prj.dsx_z_prawej = prj.pk.X - e.X;
  prj.dsy_ponizej = e.Y - prj.pp.Y;
  prj.dsy_powyzej = prj.pk.Y - e.Y;
  return true;
}

bool JobControl::WireTest(bool pulse) {
  const double power = konfig_.WorkPower();
  for (;;) {
    if (!ctl_.ReadStatus()) return false;
    // A wire the controller already reports broken is not heated to find out.
    bool broken = ctl_.PlotState.Bit(sb::kWireBreak);
    if (!broken && pulse && power != 0) {
      // The power goes in tenths: 12.5 is sent as 125.
      ctl_.SendCommand(BuildPower(1, Round64(power * 10), ctl_.Params.Firmware.major));
      ctl_.SendCommand(BuildHeat(true, 1));
      clock_.Sleep(kWireTestPulse);
      const bool read = ctl_.ReadStatus();
      // Heating is switched off before the read result is checked, so a failed read never leaves
      // the wire hot.
      ctl_.SendCommand(BuildHeat(false, 1));
      if (!read) return false;
      broken = ctl_.PlotState.Bit(sb::kWireBreak);
    }
    if (!broken) return true;
    // Asked again while the wire is reported broken; only Cancel gives up.
    if (host_.Ask(JobQuestion::WireBroken, Txt("Control", "zerwanyDrut")) == JobAnswer::Cancel) return false;
  }
}

bool JobControl::MoznaCiac() {
  TMDIChild* prj = host_.ActiveProject();
  if (!prj) return false;
  const bool test = cmd_.FirstParameterIsTest();
  const int mode = konfig_.WorkMode();
  const bool present = ctl_.ReadStatus();
  // ControllerInit runs only when the status read succeeded.
  if (present) ctl_.ControllerInit();
  if (!test) {
    if (!present) return false;
    // START on a program paused with the wire hot goes on with it.
    if (ctl_.PlotState.Bit(sb::kWork) && ctl_.PlotState.Bit(sb::kPausedWithHeat)) {
      Kontynuacja1Click();
      // Returning false makes tnij write nothing, because the paused program goes on instead.
      return false;
    }
  }
  // A transmission still streaming is stopped before a new program is written.
  if (arm_.Enabled()) arm_.stop();
  if (mode == kModeIndependent && !ctl_.Params.IndependentY) {
    host_.Message(PanelMessageKind::Warning, Txt("Universal", "uwaga"),
                  Txt("Main_window", "oZniezalezneNiedostepne"));
    return false;
  }
  if (mode == kModeCross && !IsO5Family(ctl_.PlotState.info1)) {
    host_.Message(PanelMessageKind::Warning, Txt("Universal", "uwaga"),
                  Txt("Main_window", "o5PoprzeczneNiedostepne"));
    return false;
  }
  if (!test && !ctl_.PlotState.Bit(sb::kByloBazowanie)) {
    Error("", Txt("Control", "wykonajBazowanie"));
    return false;
  }
  if (!FitsMachine(*prj)) return false;
  const double scale = ScaleFactor(*prj);
  if (!test) ctl_.ReadPositions();
  // Cross cutting needs exactly two open projects.
  if (mode == kModeCross && host_.ProjectCount() != 2) {
    Error("", Txt("Main_window", "wymagane2plt"));
    return false;
  }
  std::string directionText;
  if (mode == kModeCutting || mode == kModeIndependent) SingleLineEntry(*prj, directionText);
  if (mode == kModeCutting) {
    const double x = ctl_.PlotState.abspos[XF] / 100.0, y = ctl_.PlotState.abspos[YF] / 100.0;
    const double left = JednostkiNaMm(prj->dsx_z_lewej) * scale,
                 right = JednostkiNaMm(prj->dsx_z_prawej) * scale;
    const double below = JednostkiNaMm(prj->dsy_ponizej) * scale,
                 above = JednostkiNaMm(prj->dsy_powyzej) * scale;
    // The wire must have room on each side. For example, with the wire at x = 100 mm and 120 mm
    // needed to its left, left > x refuses the start.
    if (right + x > ctl_.Params.LimitX || above + y > ctl_.Params.LimitY || left > x || below > y) {
      std::string header = Txt("Configuration", "CatDir.caption");
      if (!directionText.empty()) header += " : " + directionText;
      Error(header, Txt("Main_window", "projektPozaObszaremMaszyny") + "\r\n" +
                        Txt("Main_window", "zmienPunktStartowy"));
      return false;
    }
  }
  // The wire test pulses the heating on the machines that can tell a broken
  // wire only then; a break the controller already reports refuses on every machine.
  if (!test && !WireTest(ctl_.Params.RampedHeating || konfig_.PowerOutput.ItemIndex() == 1)) return false;
  // The safety circuit (the inverter's ready signal).
  if (ctl_.ReadDriveStatus() && !(ctl_.PlotState.omronStatus & drive::kFalownikGotowy)) {
    Error(Txt("Control", "ukladBezpieczenstwa"), Txt("Control", "maszynaZablokowana") + "\n\r" +
                                                     Txt("Control", "blokadaBezpieczenstwaZatrzymanoCiecie"));
    return false;
  }
  // The travel speed, once every check has passed.
  SendSpeed(0, konfig_.RapidSpeed());
  return true;
}

void JobControl::SendSpeed(uint8_t set, double mmPerMin) {
  // The multiplier is taken as at least 1. For a multiplier of 4 and 1000 mm/min, the period is
  // SpeedToPeriod(4000) / 4.
  const int32_t multiplier = std::max<int32_t>(ctl_.Params.StepMultiplier, 1);
  const int64_t period = ctl_.SpeedToPeriod(Round64(mmPerMin * multiplier)) / multiplier;
  // Outside the K family the period is capped at 0xFFFF, even though it is sent 32 bits wide.
  ctl_.SendCommand(BuildSpeedPeriod(set, ctl_.Params.KFamily ? period : std::min<int64_t>(period, 0xFFFF),
                                    PeriodWidth::Bits32));
}

bool JobControl::FitsMachine(const TMDIChild& prj) {
  const double scale = ScaleFactor(prj);
  // The whole project size, scaled, is checked against the limits regardless of where the wire
  // stands.
  const double sizeX = JednostkiNaMm(prj.size_x) * scale, sizeY = JednostkiNaMm(prj.size_y) * scale;
  if (sizeX > ctl_.Params.LimitX || sizeY > ctl_.Params.LimitY) {
    Error("", Txt("Main_window", "projektZaDuzy"));
    return false;
  }
  return true;
}

// ---- stop and continue ----

void JobControl::Wstrzymaj1Click() {
  host_.SetBusy(true);
  // paused_ is set only when the panel reports that the stop took effect. The stopwatch and the
  // log stop in either case.
  if (panel_ && panel_->wstrzymaj()) paused_ = true;
  host_.SetBusy(false);
  stopwatch_.Stop();
  log_->log_cut_stop(stopwatch_.Elapsed());
  host_.CommandsChanged();
  host_.FocusManualPanel();
}

void JobControl::WstrzymajTylkoRuch() {
  host_.SetBusy(true);
  // A motion-only pause leaves the stopwatch running and logs nothing.
  if (panel_ && panel_->wstrzymaj_tylko_ruch()) paused_ = true;
  host_.SetBusy(false);
  host_.FocusManualPanel();
}

void JobControl::Kontynuacja1Click() {
  if (!panel_ || panel_->JogKeyHeld() || !panel_->MoznaRuszac()) return;
  host_.SetBusy(true);
  panel_->kontynuuj();
  paused_ = false;
  // Continuing clears the report flag, so a wire that breaks again is reported again.
  wireBreakReported_ = false;
  host_.SetBusy(false);
  stopwatch_.Resume();
  log_->log_cut_continue();
  host_.CommandsChanged();
  host_.FocusManualPanel();
}

void JobControl::TransmissionEnded(TransmitEnd why) {
  // Only failures interrupt the cut here. A normal end is handled by JobEnded.
  if (why == TransmitEnd::None || why == TransmitEnd::Finished || why == TransmitEnd::Stopped) return;
  // The Running check stops a stopwatch that was already stopped from being logged twice.
  if (!stopwatch_.Running()) return;
  stopwatch_.Stop();
  log_->log_cut_stop(stopwatch_.Elapsed());
}

// ---- what the panel's polling reports ----

bool JobControl::StartAllowed() {
  return host_.ActiveProject() != nullptr && !arm_.Enabled() && !ctl_.JobRunning;
}

void JobControl::JobEnded() {
  paused_ = false;
  stopwatch_.Stop();
  // With the REPEAT switch, Tick starts the next run 20 s after the end.
  if (cmd_.CmdLineSwitch("REPEAT")) repeatAt_ = clock_.Now() + kRepeatDelay;
  host_.CommandsChanged();
  log_->log_cut_end(stopwatch_.Elapsed());
}

Clock::Ms JobControl::Tick() {
  host_.ShowStatus(4, JobTimeText(), kStatusDefaultColour);
  // Job time goes to the log only while a job runs and the stopwatch is running.
  if (ctl_.JobRunning && stopwatch_.Running()) log_->JobTimeTick(stopwatch_.Elapsed());
  // A wire that breaks under a running program: the machine has stopped by
  // itself; the job is paused and the operator told once.
  const bool broken = ctl_.PlotState.Bit(sb::kWireBreak);
  if (!broken) {
    // The flag clears once the break bit clears, so a later break is reported again.
    wireBreakReported_ = false;
  } else if (ctl_.JobRunning && !paused_ && !wireBreakReported_) {
    wireBreakReported_ = true;
    Wstrzymaj1Click();
    Error("", Txt("Control", "zerwanyDrut"));
  }
  if (repeatAt_ && clock_.Now() >= *repeatAt_) {
    // The repeat is cleared before StartCiecia. The run count is not reset, so repeats show 2, 3
    // and so on.
    repeatAt_.reset();
    StartCiecia();
  }
  return kTickInterval;
}

}  // namespace tresmont
