// START in serial cutting: the numbered windows of the series written one
// after the other into one program, the wire brought to the series' start
// and the program streamed. Everything that can refuse (the checks, the
// write) happens before the machine moves or heats.
#include <cstdio>

#include "app/JobControl.h"
#include "config/konfig.h"
#include "controller/Commands.h"
#include "geometry/Units.h"
#include "program/WriterSettings.h"
#include "project/CutProgram.h"
#include "project/RotaryProgram.h"
#include "project/SerialSeries.h"
#include "project/okno_plt.h"

namespace tresmont {

bool JobControl::StartSerial() {
  const bool test = cmd_.FirstParameterIsTest();
  if (!test && !ctl_.ReadStatus()) return false;
  if (!test && !ctl_.PlotState.Bit(sb::kByloBazowanie)) {
    Error("", Txt("Control", "wykonajBazowanie"));
    return false;
  }
  const std::vector<TMDIChild*> series = SeriesOrder(host_.Projects());
  if (series.empty()) {
    Error("", Txt("Main_window", "seriaBezOkien"));
    return false;
  }
  SerialRuns runs;
  if (konfig_.rgKatObrotu.ItemIndex() == 1 && !host_.SerialParameters(series, runs)) return false;

  // The checks of a cut on the first window, the size of every other.
  TMDIChild& first = *series.front();
  host_.ActivateProject(first);
  if (!MoznaCiac()) return false;
  for (std::size_t i = 1; i < series.size(); ++i)
    if (!FitsMachine(*series[i])) return false;

  const bool front = panel_ ? panel_->Front() : true, back = panel_ ? panel_->Back() : true;
  CutProgramTarget target = CutProgramTargetFrom(
      konfig_, WriterMachineFrom(ctl_, front),
      [this](std::span<const uint8_t> b) { return ctl_.SendCommand(b); }, front, back);
  const SerialStartPoints at = SerialStartFor(first, target.settings);
  if (!at.refusal.empty()) {
    Error("", Txt("Main_window", at.refusal));
    return false;
  }
  if (at.approachX > ctl_.Params.LimitX || at.startX > ctl_.Params.LimitX || at.startY > ctl_.Params.LimitY) {
    Error("", Txt("Main_window", "projektZaDuzaWysokosc"));
    return false;
  }
  // The spindle's head must not stand below the axis.
  if (!at.table) {
    if (!test) ctl_.ReadPositions();
    const std::string side = RotaryHeadCheck(first, target.settings, ctl_.PlotState.abspos[YF] / 100.0);
    if (!side.empty()) {
      Error("", Txt("Main_window", side));
      return false;
    }
  }

  SerialSeriesOptions options;
  options.catDir = konfig_.CatDir.ItemIndex();
  options.anglePerRun = konfig_.rgKatObrotu.ItemIndex() == 1;
  options.serialReturn = host_.SerialReturn();
  options.spindleStart[XF] = options.spindleStart[XB] = Round(ctl_.Params.ScaleX * at.startX * 100);
  options.spindleStart[YF] = options.spindleStart[YB] = Round(ctl_.Params.ScaleY * at.startY * 100);
  host_.SetBusy(true);
  // Each window comes to the front while its program is written.
  for (TMDIChild* w : series) host_.ActivateProject(*w);
  const SerialProgramResult written = WriteSerialProgram(series, ProgramFile(), target, options);
  host_.ActivateProject(first);
  host_.SetBusy(false);
  switch (written.status) {
    case SerialProgramStatus::Written:
      break;
    case SerialProgramStatus::FileError:
      Error("", Txt("Universal", "nieMoznaUtworzycPliku") + "\n" + ProgramFile().string() + "\n" +
                    written.error.message());
      return false;
    case SerialProgramStatus::Refused:
      Error("", Txt("Main_window", written.refusal));
      return false;
    case SerialProgramStatus::Unjoined:
      Error("", Txt("Project_window", "figuryNiepolaczone") + std::to_string(written.unjoined));
      return false;
    case SerialProgramStatus::Empty:
    case SerialProgramStatus::NoProfile:
      Error("", Txt("Project_window", "projektBrakProfilu"));
      return false;
  }

  host_.SetBusy(true);
  const bool launched = SerialTravel(at) && PrepareAndStart(first, true);
  host_.SetBusy(false);
  host_.CommandsChanged();
  // The repeated runs start where this one started, each lower by the offset.
  if (launched && panel_)
    panel_->Repeat().Arm({ctl_.PlotState.abspos, runs.runs, runs.offsetMm, konfig_.CuttingSpeed()});
  return launched;
}

// A repeated run: the series' program, still in the program file, sent and
// started again from where the panel has brought the wire.
bool JobControl::RepeatProgram() {
  TMDIChild* prj = host_.ActiveProject();
  if (!prj) return false;
  host_.SetBusy(true);
  const bool started = PrepareAndStart(*prj);
  host_.SetBusy(false);
  host_.CommandsChanged();
  return started;
}

// The controller prepared, the wire brought to the series' start: on the
// spindle straight there; on the turntable beside the material, heated
// there for the heat-up time and cut into the material at cutting speed.
bool JobControl::SerialTravel(const SerialStartPoints& at) {
  const auto lost = [this] {
    ctl_.SendCommand(BuildHeat(false, 1));
    Error("", Txt("Main_window", "startNieudany") + " " + Txt("Control", "ploterBrakLacznosci"));
    return false;
  };
  if (!cmd_.FirstParameterIsTest() && !PrepareForProgram(ctl_, clock_)) return lost();
  if (!ctl_.ReadStatus() || !ctl_.ReadPositions()) return lost();
  if (!TravelTo(at.approachX, at.approachY)) return lost();
  if (!at.table) return true;
  const double power = konfig_.WorkPower();
  if (ctl_.Params.RampedHeating) {
    const HeatRampResult heated = ctl_.HeatRamp(1, static_cast<int>(Round64(power)));
    if (heated != HeatRampResult::Done) {
      ctl_.SendCommand(BuildHeat(false, 1));
      Error("", Txt("Control", heated == HeatRampResult::WireBreak ? "zerwanyDrut" : "ploterBrakLacznosci"));
      return false;
    }
  } else if (!ctl_.SendCommand(BuildPower(1, Round64(power * 10), ctl_.Params.Firmware.major)) ||
             !ctl_.SendCommand(BuildHeat(true, 1))) {
    return lost();
  }
  ctl_.Params.HeatUpTime = konfig_.HeatUpTime();
  if (ctl_.WaitHeatUp() != WaitResult::Done) {
    // The operator stopped the start: the wire is not left hot.
    ctl_.SendCommand(BuildHeat(false, 1));
    return false;
  }
  SendSpeed(1, konfig_.CuttingSpeed());
  if (!TravelTo(at.startX, at.startY, 1)) return lost();
  return true;
}

}  // namespace tresmont
