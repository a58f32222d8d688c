// tresmont-cli cut FILE --virtual: the road of a cut without windows. The
// cut file is loaded and planned, its program written to "out.cn" in the
// data folder, the controller prepared as a cut start does and the program
// streamed to the virtual cutter, which then runs it to its end. Prints the
// progress and a summary; --trace writes the wire's path. The cut's start
// and end go into the data folder's journals as the program records them.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Clock.h"
#include "app/CommandLine.h"
#include "app/Folders.h"
#include "app/SerialFolder.h"
#include "app/StopWatch.h"
#include "commands/CliJournals.h"
#include "commands/CliTexts.h"
#include "commands/Commands.h"
#include "commands/ProjectInput.h"
#include "commands/ProjectShape.h"
#include "config/konfig.h"
#include "controller/Controller.h"
#include "controller/ProgramReader.h"
#include "controller/TransmitArm.h"
#include "geometry/Units.h"
#include "project/CutProgram.h"
#include "project/SerialSeries.h"
#include "project/okno_plt.h"
#include "sim/VirtualCutter.h"
#include "sim/VirtualCutterSwitch.h"
#include "sim/VirtualFault.h"

namespace tresmont::cli {
namespace {

// Room left between the drawing and the machine's zero.
constexpr double kMarginMm = 10.0;
// A program that has not ended after this much machine time is given up.
constexpr Clock::Ms kLongestRun{48LL * 3600 * 1000};

struct CutOptions {
  std::string file;
  bool isVirtual = false;
  std::string model = std::string(kDefaultCutterModel);
  std::string trace;
  bool realtime = false;
  std::string config;
  std::string data;
  int type = 0;
  bool skipFrame = false;
  bool series = false;
  std::string fault;
  uint64_t maxPoints = kDefaultMaxPoints;
  JournalFlags journal;
  ShapeOptions shape;
  WorkModeChoice workMode;
};

// The operator plugs a pulled cable back in after this long.
constexpr Clock::Ms kReplugAfter{5000};

class CutMessages final : public ControllerMessages {
 public:
  void Error(std::string_view section, std::string_view key, std::string_view header) override {
    ++errors;
    std::cerr << "error: " << Text(section, key) << (header.empty() ? "" : " (") << header
              << (header.empty() ? "" : ")") << "\n";
  }
  void Notice(std::string_view text) override { std::cerr << text << "\n"; }

  // The few texts the cut shows, in English; any other from the language file.
  std::string Text(std::string_view section, std::string_view key) const {
    static const std::pair<const char*, const char*> kTexts[] = {
        {"przeslano", "sent"},
        {"koniecTransmisji", "transmission finished"},
        {"uszkodzonyPlik", "corrupt program file: the transmission was stopped"},
        {"bladOdczytuPliku", "the program file could not be read: the transmission was stopped"},
        {"brakObrotow", "the wire drive did not reach its speed: heating off, the cut was not started"},
        {"ploterBrakLacznosci", "no connection with the controller"},
        {"predkoscZaMala", "this machine cannot cut that slowly; the slowest speed it runs is used instead"},
        {"polecenieNiepelne",
         "a command reached the controller only in part: the link was reset, the program paused, the motion "
         "stopped and the heating switched off"},
        {"grzanieNieWylaczone",
         "the heating could not be switched off: no connection with the controller. Switch the heating off "
         "at "
         "the machine"},
    };
    for (const auto& [k, text] : kTexts)
      if (key == k) return text;
    return texts_.Text(section, key);
  }
  int errors = 0;

 private:
  CliTexts texts_;
};

std::string Fixed(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

// Runs the machine until its program has ended: the end of program ("SE")
// on the K family, an empty memory and no motion on the others. False when
// the program stopped on the way (a hold point, a fault) or ran too long.
bool RunToEnd(VirtualCutter& cutter, Clock& clock, const std::function<void()>& onPoll) {
  const Clock::Ms limit = clock.Now() + kLongestRun;
  constexpr Clock::Ms kPoll{100};
  for (;;) {
    const uint64_t s = cutter.State();
    const bool moving = (s & sb::kRun) != 0;
    // A fault first: a machine that refused "G" has not run its program.
    if (s & (sb::kPausedAtPoint | sb::kWireBreak | sb::kDriverError)) return false;
    if (!(cutter.DriveStatus() & drive::kFalownikGotowy)) return false;  // the safety circuit is open
    if (!(s & sb::kWork) && !moving) return true;
    if (cutter.ProgramCommands() == 0 && !moving) return true;
    if (clock.Now() >= limit) return false;
    clock.Sleep(kPoll);
    onPoll();
  }
}

// Reports of the program's stream: each command's reports, and the start
// block's power, heating on and "G".
int StreamReports(const std::filesystem::path& program, const StreamLengthTable& lengths) {
  constexpr int kStartBlockReports = 3;
  constexpr std::size_t kPayload = HidPort::kReportSize - 1;
  ProgramReader reader;
  int reports = kStartBlockReports;
  if (!reader.Open(program)) return reports;
  for (auto next = reader.Read(lengths); next.status == ProgramReader::Status::Command;
       next = reader.Read(lengths))
    reports += static_cast<int>((next.bytes.size() + kPayload - 1) / kPayload);
  return reports;
}

// "final: heating off, program paused, position 12.00 30.00 mm"
std::string FinalState(VirtualCutter& cutter) {
  const uint64_t s = cutter.State();
  const WireSample wire = cutter.Wire();
  // The older controllers' programs carry no end: one that has run out of
  // commands and stands still has ended.
  const bool running = (s & sb::kWork) && ((s & sb::kRun) || cutter.ProgramCommands() > 0);
  const char* program = (s & sb::kPausedAtPoint) ? "paused" : running ? "running" : "ended";
  return std::string("final: heating ") + (wire.heating ? "on" : "off") + ", program " + program +
         ", position " + Fixed(wire.xFront, 2) + " " + Fixed(wire.yFront, 2) + " mm";
}

// The wire goes where the whole drawing fits beside the machine's zero,
// then the cut plan's program is written; the exit code when it was not.
std::optional<int> WritePlanned(TMDIChild& prj, Controller& ctl, const CutProgramTarget& target,
                                const std::filesystem::path& program, bool cutFrame,
                                const std::function<std::optional<int>()>& atStart) {
  const double scale = prj.settings().skala / 100.0;
  const double startX = JednostkiNaMm(prj.dsx_z_lewej) * scale + kMarginMm;
  const double startY = JednostkiNaMm(prj.dsy_ponizej) * scale + kMarginMm;
  if (startX + JednostkiNaMm(prj.dsx_z_prawej) * scale > ctl.Params.LimitX ||
      startY + JednostkiNaMm(prj.dsy_powyzej) * scale > ctl.Params.LimitY) {
    std::cerr << "error: the project does not fit the machine's travel (" << ctl.Params.LimitX << " x "
              << ctl.Params.LimitY << " mm)\n";
    return 1;
  }
  ctl.SendMove(ctl.BuildMove('A', Round64(startX * 100 * ctl.Params.ScaleX),
                             Round64(startY * 100 * ctl.Params.ScaleY), 0, kNoMoveParameter));
  if (ctl.WaitIdle() != WaitResult::Done) {
    std::cerr << "error: the machine did not reach the start point\n";
    return 1;
  }
  if (const auto failed = atStart()) return failed;
  CutProgramRequest request;
  request.cutFrame = cutFrame;
  if (const auto failed = ReportUnwritten(WriteCutProgram(prj, program, target, request), prj, program))
    return failed;
  const TPoint& entry = prj.Fig(prj.fig_start).p.at(static_cast<std::size_t>(prj.Fig(prj.fig_start).entry));
  std::cout << "start: " << Fixed(startX, 2) << " " << Fixed(startY, 2) << " mm at the drawing's point "
            << Fixed(JednostkiNaMm(entry.X), 3) << " " << Fixed(JednostkiNaMm(entry.Y), 3) << " mm\n";
  return std::nullopt;
}

// A rotary, turning or serial spindle program: its start position checked,
// the program written, the wire brought to where the program starts.
std::optional<int> WriteRotary(TMDIChild& prj, Controller& ctl, const TDlgkonfig& konfig,
                               const CutProgramTarget& target, const std::filesystem::path& program) {
  ctl.ReadPositions();
  const double headX = ctl.PlotState.abspos[XF] / 100.0;
  const RotaryStartValues start = RotaryStartFor(prj, target.settings, headX);
  if (start.wireX > ctl.Params.LimitX || start.wireY > ctl.Params.LimitY) {
    std::cerr << "error: the start position " << Fixed(start.wireX, 2) << " " << Fixed(start.wireY, 2)
              << " mm lies outside the machine's travel\n";
    return 1;
  }
  const RotaryProgramResult r = WriteRotaryProgram(
      prj, program, target, start, LoneSerialPass(prj, start, ctl.Params.ScaleX, ctl.Params.ScaleY));
  if (const auto failed = ReportRotaryUnwritten(r, program)) return failed;
  ctl.SendMove(ctl.BuildMove('A', Round64((start.wireX * 100 - ctl.PlotState.abspos[XF]) * ctl.Params.ScaleX),
                             Round64((start.wireY * 100 - ctl.PlotState.abspos[YF]) * ctl.Params.ScaleY), 0,
                             kNoMoveParameter));
  if (ctl.WaitIdle() != WaitResult::Done) {
    std::cerr << "error: the machine did not reach the start point\n";
    return 1;
  }
  std::cout << "start: " << Fixed(start.wireX, 2) << " " << Fixed(start.wireY, 2) << " mm, "
            << (prj.settings().StolikSwitch == 0 ? "spindle" : "turntable") << "\n";
  return std::nullopt;
}

// Serial cutting: every numbered file of FILE's folder with its extension,
// as the program opens a series, each a window with its series number.
std::optional<int> LoadSeries(std::vector<std::unique_ptr<TMDIChild>>& series, TDlgkonfig& konfig,
                              ProjectHost& host, const CutOptions& o) {
  if (konfig.WorkMode() != kModeSerial) {
    std::cerr << "error: --series cuts a serial series: choose the work mode with --mode serial\n";
    return 2;
  }
  const std::filesystem::path file(o.file);
  auto table = std::make_unique<SerialFileTable>();
  table->Fill(file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path(),
              file.extension().string());
  for (const SerialEntry& e : table->OpeningOrder()) {
    auto prj = std::make_unique<TMDIChild>(konfig, host);
    prj->numer_serii = e.number;
    prj->MaxPoints = o.maxPoints;
    if (const auto failed = LoadCutFile(*prj, e.file.string(), o.type, nullptr, 255)) return failed;
    std::cout << "series window " << e.number << ": " << e.file.filename().string() << "\n";
    series.push_back(std::move(prj));
  }
  if (series.empty()) {
    std::cerr << "error: no numbered file beside " << o.file << " makes a series\n";
    return 1;
  }
  return std::nullopt;
}

// The series' program written, the wire brought to its start: on the
// turntable beside the material, heated there and cut in to the first
// window's entry; on the spindle above the axis.
std::optional<int> WriteSeries(const std::vector<std::unique_ptr<TMDIChild>>& windows, Controller& ctl,
                               const TDlgkonfig& konfig, const CutProgramTarget& target,
                               const std::filesystem::path& program) {
  std::vector<TMDIChild*> all;
  for (const auto& w : windows) all.push_back(w.get());
  const std::vector<TMDIChild*> series = SeriesOrder(all);
  const SerialStartPoints at = SerialStartFor(*series.front(), target.settings);
  if (!at.refusal.empty()) {
    std::cerr << "error: " << CliTexts().Text("Main_window", at.refusal) << "\n";
    return 1;
  }
  if (at.approachX > ctl.Params.LimitX || at.startX > ctl.Params.LimitX || at.startY > ctl.Params.LimitY) {
    std::cerr << "error: the start position " << Fixed(at.startX, 2) << " " << Fixed(at.startY, 2)
              << " mm lies outside the machine's travel\n";
    return 1;
  }
  SerialSeriesOptions options;
  options.catDir = konfig.CatDir.ItemIndex();
  options.anglePerRun = konfig.rgKatObrotu.ItemIndex() == 1;
  options.spindleStart[XF] = options.spindleStart[XB] = Round(ctl.Params.ScaleX * at.startX * 100);
  options.spindleStart[YF] = options.spindleStart[YB] = Round(ctl.Params.ScaleY * at.startY * 100);
  const SerialProgramResult r = WriteSerialProgram(series, program, target, options);
  switch (r.status) {
    case SerialProgramStatus::Written:
      break;
    case SerialProgramStatus::FileError:
      std::cerr << "error: cannot write " << program.string() << ": " << r.error.message() << "\n";
      return 3;
    case SerialProgramStatus::Refused:
      std::cerr << "error: window " << series[std::size_t(r.window)]->numer_serii << ": "
                << CliTexts().Text("Main_window", r.refusal) << "\n";
      return 1;
    default:
      std::cerr << "error: window " << (r.window >= 0 ? series[std::size_t(r.window)]->numer_serii : -1)
                << " has nothing to cut in serial cutting\n";
      return 1;
  }
  const auto travel = [&ctl](double x, double y) {
    ctl.ReadPositions();
    ctl.SendMove(ctl.BuildMove('A', Round64((x * 100 - ctl.PlotState.abspos[XF]) * ctl.Params.ScaleX),
                               Round64((y * 100 - ctl.PlotState.abspos[YF]) * ctl.Params.ScaleY), 0,
                               kNoMoveParameter));
    return ctl.WaitIdle() == WaitResult::Done;
  };
  ctl.SendCommand(BuildSelectSpeed(0));
  if (!travel(at.approachX, at.approachY)) {
    std::cerr << "error: the machine did not reach the start point\n";
    return 1;
  }
  if (at.table) {
    if (ctl.Params.RampedHeating) {
      ctl.HeatRamp(1, static_cast<int>(Round64(konfig.WorkPower())));
    } else {
      ctl.SendCommand(BuildPower(1, Round64(konfig.WorkPower() * 10), ctl.Params.Firmware.major));
      ctl.SendCommand(BuildHeat(true, 1));
    }
    ctl.WaitHeatUp();
    const int32_t multiplier = std::max<int32_t>(ctl.Params.StepMultiplier, 1);
    const int64_t period = ctl.SpeedToPeriod(Round64(konfig.CuttingSpeed() * multiplier)) / multiplier;
    ctl.SendCommand(BuildSpeedPeriod(1, ctl.Params.KFamily ? period : std::min<int64_t>(period, 0xFFFF),
                                     PeriodWidth::Bits32));
    ctl.SendCommand(BuildSelectSpeed(1));
    if (!travel(at.startX, at.startY)) {
      ctl.SendCommand(BuildHeat(false, 1));
      std::cerr << "error: the machine did not reach the start point\n";
      return 1;
    }
  }
  std::cout << "series: " << series.size() << " windows, start " << Fixed(at.startX, 2) << " "
            << Fixed(at.startY, 2) << " mm, " << (at.table ? "turntable" : "spindle") << "\n";
  return std::nullopt;
}

int RunCut(const CutOptions& o) {
  if (!o.isVirtual) {
    std::cerr << "error: the cut command drives the virtual cutter only; add --virtual\n";
    return 2;
  }
  std::optional<VirtualFault> fault;
  if (!o.fault.empty()) {
    fault = ParseVirtualFault(o.fault);
    if (!fault) {
      std::cerr << "error: unknown fault \"" << o.fault << "\"; use " << VirtualFaultSyntax() << "\n";
      return 2;
    }
    if (fault->kind == FaultKind::EraseNotBlank || fault->kind == FaultKind::LostWrite) {
      std::cerr << "error: \"" << o.fault
                << "\" is a fault of the controller program upgrade, not of a cut\n";
      return 2;
    }
  }
  const auto model = FindCutterModel(o.model);
  if (!model) {
    std::cerr << "error: unknown virtual cutter model \"" << o.model << "\"; choose one of "
              << CutterModelCodes() << "\n";
    return 2;
  }

  // Data folder, as the program finds it (or the one given).
  const CommandLine cmd;
  const std::filesystem::path dataDir =
      o.data.empty() ? DataFolder(cmd, ShellFoldersFromEnvironment(ProcessEnvironment()))
                     : std::filesystem::path(o.data);
  if (EnsureFolder(dataDir)) {
    std::cerr << "error: cannot create the data folder " << dataDir.string() << "\n";
    return 3;
  }
  const std::filesystem::path program = dataDir / "out.cn";

  // Configuration.
  HeadlessKonfig headless(KonfigFolder(o.config, dataDir));
  if (!o.config.empty() && !headless.Apply(o.config)) {
    std::cerr << "error: cannot read configuration " << o.config << "\n";
    return 2;
  }
  ApplyWorkMode(headless.konfig(), o.workMode);
  headless.Done();
  TDlgkonfig& konfig = headless.konfig();

  // The machine.
  VirtualClock virtualClock;
  SteadyClock steadyClock;
  Clock& clock = o.realtime ? static_cast<Clock&>(steadyClock) : virtualClock;
  ScriptedEventPump pump;
  CutMessages messages;
  VirtualCutter cutter(clock, *model);
  TfUsb usb(cutter, cmd, clock);
  usb.Create();
  Controller ctl(usb, cmd, clock, pump, messages);
  ctl.ControllerInit();
  ctl.Params.HeatUpTime = konfig.HeatUpTime();
  // The acceleration the program plans with is the one the machine runs
  // with: the configured factor, or the model's default that the
  // configuration takes with the controller attached.
  if (const auto a = CutAcceleration(konfig.AccelerationFactor(), ctl.PlotState.info1, ctl.Params.Firmware))
    ctl.SetAcceleration(*a);

  // The project and its plan.
  PrintedProjectHost host;
  std::unique_ptr<TMDIChild> shaped;
  std::vector<std::unique_ptr<TMDIChild>> series;
  if (o.series) {
    if (const auto failed = LoadSeries(series, konfig, host, o)) return *failed;
  } else if (const auto failed =
                 LoadShapedProject(shaped, konfig, host, o.file, o.type, o.maxPoints, o.shape)) {
    return *failed;
  }
  // The series opens from the highest number down: the last window opened is cut first.
  TMDIChild& prj = o.series ? *series.back() : *shaped;
  if (o.shape.mix && !ctl.Params.IndependentY) {
    std::cerr << "error: " << messages.Text("Main_window", "oZniezalezneNiedostepne") << "\n";
    return 1;
  }

  // Independent cutting: once the wire stands at the start, the faces are
  // projected onto the towers for the block between them, the wire moved
  // first where the towers cannot follow them.
  const auto onMaterial = [&]() -> std::optional<int> {
    if (!o.shape.mix) return std::nullopt;
    MaterialPlacement placement = MaterialOf(o.shape, ctl.Memory.FrameSpacing);
    WireMoveSettings s;
    s.cornerPauseMs = konfig.CornerPause();
    s.heatUpMs = konfig.HeatUpTime();
    s.speedMmMin = konfig.CuttingSpeed();
    return PutOnMaterial(prj, FiguresOnMaterialHeadless(prj, ctl, clock, placement, s));
  };

  CutProgramTarget target = CutProgramTargetFrom(
      konfig, WriterMachineFrom(ctl, true), [&ctl](std::span<const uint8_t> b) { return ctl.SendCommand(b); },
      true, true);
  target.speedTooSlow = [&messages](double asked, double runsAt) {
    std::cerr << "warning: " << messages.Text("Transmission", "predkoscZaMala") << " (" << Fixed(asked, 0)
              << " mm/min: " << Fixed(runsAt, 0) << " mm/min)\n";
  };
  const bool rotary = IsRotaryProgram(prj.settings().WorkMode, prj.settings().StolikSwitch);
  if (const auto failed = o.series ? WriteSeries(series, ctl, konfig, target, program)
                          : rotary ? WriteRotary(prj, ctl, konfig, target, program)
                                   : WritePlanned(prj, ctl, target, program, !o.skipFrame, onMaterial))
    return *failed;
  std::cout << "program: " << program.string() << " (" << model->product << ")\n";

  // A cut start: the controller prepared, the origin where the wire stands.
  if (!PrepareForProgram(ctl, clock) || !SetProgramOrigin(ctl)) {
    std::cerr << "error: the controller could not be prepared\n";
    return 1;
  }
  if (ctl.Params.RampedHeating) ctl.HeatRamp(1, static_cast<int>(Round64(konfig.WorkPower())));

  TTransArm arm(ctl, clock, pump, messages,
                [&messages](std::string_view s, std::string_view k) { return messages.Text(s, k); });
  arm.Settings.work_power = konfig.WorkPower();
  arm.Settings.cbPominCzekanieNaObroty = konfig.cbPominCzekanieNaObroty.Checked();
  arm.Settings.cbPominOpoznienieStartu = konfig.cbPominOpoznienieStartu.Checked();
  // Progress in steps of ten per cent; every other text as it comes.
  const std::string progress = messages.Text("Transmission", "przeslano");
  int shownPercent = -10;
  arm.ShowStatus = [&](const std::string& text, uint32_t) {
    if (text.rfind(progress, 0) == 0) {
      const int percent = arm.Percent();
      if (percent < shownPercent + 10) return;
      shownPercent = percent - percent % 10;
    }
    std::cout << text << "\n";
  };
  // A fault comes at a report of the stream (counted from here on), a stop
  // once that much of the file was sent.
  if (fault && fault->kind == FaultKind::Write) {
    cutter.FailWriteAfter(FaultReport(fault->when, StreamReports(program, ctl.StreamLengths)) - 1);
  } else if (fault && fault->kind != FaultKind::Stop) {
    cutter.AfterReports(FaultReport(fault->when, StreamReports(program, ctl.StreamLengths)),
                        [&cutter, kind = fault->kind] { InjectFault(cutter, kind); });
  }
  const int reportsBefore = cutter.ReportsTaken();
  const auto stopDue = [&] {
    if (!fault || fault->kind != FaultKind::Stop) return false;
    if (fault->when.mark == FaultWhen::Mark::Report)
      return cutter.ReportsTaken() - reportsBefore >= fault->when.value;
    return arm.Percent() >= FaultPercent(fault->when);
  };
  if (!arm.start(program)) {
    std::cerr << "error: cannot open " << program.string() << "\n";
    return 3;
  }
  const Clock::Ms began = clock.Now();
  CliJournals journals(dataDir, clock, o.journal);
  TStopWatch cutTime(clock);
  cutTime.Start();
  Clock::Ms nextTick = clock.Now() + Clock::Ms{1000};
  // The job time, once a second of machine time, as the program's timer.
  const auto everySecond = [&] {
    for (; clock.Now() >= nextTick; nextTick += Clock::Ms{1000})
      if (journals.get()) journals.get()->JobTimeTick(cutTime.Elapsed());
  };
  if (journals.get()) {
    CutStartRecord record;
    record.machine = model->product;
    // The project window's caption: the file's full path.
    std::error_code ec;
    const auto absolute = std::filesystem::absolute(o.file, ec);
    record.projectName = (ec ? std::filesystem::path(o.file) : absolute).string();
    record.configName = konfig.WindowCaption();
    record.cutSpeed = konfig.CuttingSpeed();
    record.workPower = konfig.WorkPower();
    record.anglePause = konfig.CornerPause();
    record.cuttingLength = prj.GetCuttingLength();
    record.estimatedCuttingTime = prj.GetEstimatedCuttingTime();
    journals.get()->log_cut_start(record);
  }
  while (arm.Enabled()) {
    clock.Sleep(arm.tick());
    everySecond();
    cutter.PollDeviceChanges();  // as the program's timer does
    if (arm.Enabled() && stopDue()) arm.stop();
  }
  if (!cutter.Plugged()) {
    // The operator plugs the cable back in; the program's next look at the
    // machine (the panel's polling) finds it.
    clock.Sleep(kReplugAfter);
    cutter.Replug(false);
    cutter.PollDeviceChanges();
    ctl.ReadStatus();
  }
  const bool sent = arm.End() == TransmitEnd::Finished;
  const bool ended = sent && arm.ProgramStarted() && RunToEnd(cutter, clock, everySecond);
  // A cut that cannot go on is left paused and cold, as the job control
  // leaves it.
  if (!ended) ctl.Halt();
  cutTime.Stop();
  if (Journals* j = journals.get()) {
    if (ended)
      j->log_cut_end(cutTime.Elapsed());
    else
      j->log_cut_stop(cutTime.Elapsed());
  }

  const WireSample wire = cutter.Wire();
  std::cout << "commands sent: " << arm.licznik << " (" << arm.totalsize << " bytes)\n"
            << "memory-full waits: " << arm.MemoryFullWaits << "\n"
            << "machine time: " << Fixed((clock.Now() - began).count() / 1000.0, 1) << " s\n"
            << "end-of-move limit faults: " << cutter.LimitFaults() << "\n"
            << "wire: " << Fixed(wire.xFront, 2) << " " << Fixed(wire.yFront, 2) << " mm, heating "
            << (wire.heating ? "on" : "off") << "\n"
            << "program: " << (ended ? "finished" : "not finished") << "\n"
            << FinalState(cutter) << "\n";
  if (Journals* j = journals.get()) {
    TLogManager& m = *j->manager();
    std::cout << "journal: " << m.LogFileName().string() << "\n";
    if (o.journal.xml) {
      m.FileExtention = ".xml";
      std::cout << "xml journal: " << m.LogFileName().string() << "\n";
      m.FileExtention = ".txt";
    }
    if (o.journal.jobs) std::cout << "job record: " << j->jobLogger()->JobPath().string() << "\n";
  }
  if (!o.trace.empty()) {
    if (const auto ec = cutter.Trace().WriteCsv(o.trace)) {
      std::cerr << "error: cannot write " << o.trace << ": " << ec.message() << "\n";
      return 3;
    }
    std::cout << "trace: " << o.trace << " (" << cutter.Trace().Samples().size() << " samples"
              << (cutter.Trace().Truncated() ? ", cut short" : "") << ")\n";
  }
  return ended ? 0 : 1;
}

}  // namespace

void AddCutCommand(CLI::App& app, Context& context) {
  auto* cmd = app.add_subcommand("cut",
                                 "Cut a file on the virtual cutter: load, plan, write out.cn in the data "
                                 "folder, prepare the controller, stream the program and run the machine "
                                 "to its end; prints the progress and a summary. Exit code 1 when the cut "
                                 "did not run to its end, 2 for bad input, 3 for file errors");
  auto o = std::make_shared<CutOptions>();
  cmd->add_option("FILE", o->file, "cut file")->required();
  cmd->add_flag("--virtual", o->isVirtual, "cut on the virtual cutter (required)");
  cmd->add_option("--model", o->model, "model of the virtual cutter: " + CutterModelCodes());
  cmd->add_option("--trace", o->trace, "write the wire's path as CSV to this file");
  cmd->add_flag("--realtime", o->realtime, "run in real time instead of virtual time");
  cmd->add_option("-c,--config", o->config, "machine configuration file (Tresmont.tcf)");
  cmd->add_option("--data", o->data,
                  "data folder for out.cn and the journals (default: the program's data folder)");
  cmd->add_option("--type", o->type,
                  "file type: 1 HPGL, 2 DXF, 3 AI/EPS, 4 G-code, 5 SVG (default: by extension)")
      ->check(CLI::Range(0, 5));
  cmd->add_flag("--skip-frame", o->skipFrame, "leave out the moves of a frame added around the drawing");
  cmd->add_flag("--series", o->series,
                "serial cutting (--mode serial): cut the whole series FILE belongs to, every file of its "
                "folder with its extension whose name begins with a number, in the order of the numbers");
  AddShapeOptions(*cmd, o->shape);
  cmd->add_option("--fault", o->fault,
                  "give the virtual cutter a fault during the cut: " + VirtualFaultSyntax());
  AddWorkModeOptions(*cmd, o->workMode);
  AddMaxPointsOption(*cmd, o->maxPoints);
  AddJournalFlags(*cmd, o->journal);
  cmd->callback([&context, o] { context.exitCode = RunCut(*o); });
}

}  // namespace tresmont::cli
