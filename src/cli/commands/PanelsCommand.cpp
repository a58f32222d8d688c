// tresmont-cli panels --type flat|single|double ...: the roof panel
// generator without its window. The machine is a virtual cutter of the
// chosen model, homed, with the wire where --x and --y put it; the panel is
// checked against it as START checks it and its program is written (-o).
// With --virtual the program is also streamed to that cutter and run to its
// end; --trace writes the wire's path.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "app/Clock.h"
#include "app/CommandLine.h"
#include "commands/CliTexts.h"
#include "commands/Commands.h"
#include "commands/ProjectInput.h"
#include "config/konfig.h"
#include "controller/Controller.h"
#include "controller/TransmitArm.h"
#include "generators/paneleAutomat.h"
#include "geometry/Units.h"
#include "sim/VirtualCutter.h"
#include "sim/VirtualCutterSwitch.h"

namespace tresmont::cli {
namespace {

// A program that has not ended after this much machine time is given up.
constexpr Clock::Ms kLongestPanelRun{48LL * 3600 * 1000};
// The amount the virtual clock is advanced per check while waiting for the cutter to finish the
// program.
constexpr Clock::Ms kMachineStep{50};

// RunPanels takes a copy, so filling in type and output does not change the parsed options. dGiven
// records whether --d was given. x and y are in millimetres, defaulting to 0 and 500.
struct PanelsOptions {
  std::string type = "flat";
  PanelFields f;
  bool dGiven = false;
  double x = 0, y = 500;
  std::optional<double> yBack;
  std::string output;
  bool isVirtual = false;
  std::string model = "KSX";
  std::string trace;
  std::string config;
};

// Gives the generator its output: every message is printed as an error on stderr, focus prints the
// field name, and the start of transmission goes to the TTransArm.
class PrintedPanelHost final : public PanelHost {
 public:
  explicit PrintedPanelHost(TTransArm& arm) : arm_(arm) {}
  // The message kind is ignored, and a header, when present, is printed before the text.
  void Message(PanelMessageKind, const std::string& header, const std::string& text) override {
    std::cerr << "error: " << (header.empty() ? "" : header + ": ") << text << "\n";
  }
  void Focus(const std::string& control) override { std::cerr << "field: " << control << "\n"; }
  bool StartTransmission(const std::filesystem::path& program) override { return arm_.start(program); }

 private:
  TTransArm& arm_;
};

std::string Fixed(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

// Moves the selected towers to y (and X to x) and waits.
bool MoveWire(Controller& ctl, bool front, bool back, double x, double y) {
  // Positions are read first because the move is relative to abspos. Both towers are selected
  // again afterwards, whether or not the move succeeded.
  ctl.ReadPositions();
  ctl.SetFrontBack(front, back);
  // When only the back tower moves, Y is measured from YB; otherwise it is measured from YF.
  const int32_t fromY = back && !front ? ctl.PlotState.abspos[YB] : ctl.PlotState.abspos[YF];
  // The target in mm times 100 gives hundredths, and the current position is subtracted before
  // scaling to steps. For x=250 with XF at 10000, that is (25000-10000) times ScaleX.
  const int64_t dx = Round64((x * 100 - ctl.PlotState.abspos[XF]) * ctl.Params.ScaleX);
  const int64_t dy = Round64((y * 100 - fromY) * ctl.Params.ScaleY);
  const bool sent = ctl.SendMove(ctl.BuildMove('A', dx, dy, 0, kNoMoveParameter));
  // Both the send and the wait must succeed for the wire to count as placed.
  const bool done = ctl.WaitIdle() == WaitResult::Done;
  ctl.SetFrontBack(true, true);
  return sent && done;
}

int RunPanels(PanelsOptions o) {
  const auto model = FindCutterModel(o.model);
  if (!model) {
    std::cerr << "error: unknown virtual cutter model \"" << o.model << "\"; choose one of "
              << CutterModelCodes() << "\n";
    return 2;
  }
  // Any type other than flat or single becomes a double slope. The --type check limits the input
  // to the three names.
  if (o.type == "flat")
    o.f.typ = PanelType::Flat;
  else if (o.type == "single")
    o.f.typ = PanelType::Slope;
  else
    o.f.typ = PanelType::DoubleSlope;
  // The path is made absolute so its parent folder can serve as the program folder for the
  // configuration and the generator.
  if (o.output.empty()) o.output = "out.cn";
  const std::filesystem::path program = std::filesystem::absolute(o.output);

  // A configuration is applied only when -c was given, and Done is called in both cases.
  HeadlessKonfig headless(KonfigFolder(o.config, program.parent_path()));
  if (!o.config.empty() && !headless.Apply(o.config)) {
    std::cerr << "error: cannot read configuration " << o.config << "\n";
    return 2;
  }
  headless.Done();
  TDlgkonfig& konfig = headless.konfig();

  // Even without --virtual, the panel is checked against a virtual cutter on a VirtualClock. The
  // clock and cutter are declared before usb and ctl, which hold references to them.
  const CommandLine cmd;
  VirtualClock clock;
  ScriptedEventPump pump;
  PrintedControllerMessages messages;
  VirtualCutter cutter(clock, *model);
  TfUsb usb(cutter, cmd, clock);
  usb.Create();
  Controller ctl(usb, cmd, clock, pump, messages);
  ctl.ControllerInit();
  ctl.Params.HeatUpTime = konfig.HeatUpTime();

  // The machine homed, the wire where the operator set it.
  uint8_t mask = home::kX | home::kY;
  // Machines with independent Y also home the back Y.
  if (ctl.Params.IndependentY) mask |= home::kYBack;
  ctl.SendCommand(BuildHome(mask));
  if (ctl.WaitIdle() != WaitResult::Done) {
    std::cerr << "error: the virtual cutter did not home\n";
    return 1;
  }
  // Only models that declare homing are also sent the homing-done setting.
  if (model->HomingDeclared()) ctl.SendCommand(BuildSettingShort(setting::kHomingDone));
  // The back tower is moved separately only when --y-back is given and the machine has independent
  // Y; otherwise --y-back has no effect. A position that cannot be reached exits 2.
  if (!MoveWire(ctl, true, true, o.x, o.y) ||
      (o.yBack && ctl.Params.IndependentY && !MoveWire(ctl, false, true, o.x, *o.yBack))) {
    std::cerr << "error: the wire cannot stand at " << Fixed(o.x) << " " << Fixed(o.y)
              << " mm on this machine\n";
    return 2;
  }

  CliTexts texts;
  TTransArm arm(ctl, clock, pump, messages,
                [&texts](std::string_view s, std::string_view k) { return texts.Text(s, k); });
  arm.Settings.work_power = konfig.WorkPower();
  arm.Settings.cbPominCzekanieNaObroty = konfig.cbPominCzekanieNaObroty.Checked();
  arm.Settings.cbPominOpoznienieStartu = konfig.cbPominOpoznienieStartu.Checked();
  PrintedPanelHost host(arm);
  TfPaneleAutomat gen(
      ctl, clock, host, [&texts](std::string_view s, std::string_view k) { return texts.Text(s, k); },
      program.parent_path());
  gen.programFile = program;
  gen.settings.szybkoscObrobki = konfig.CuttingSpeed();
  gen.settings.work_power = konfig.WorkPower();
  gen.settings.Pauza_w_kacie = konfig.CornerPause();
  // Type and D are saved before SetType and D is put back after it. This way a D given for a
  // double slope is kept whatever SetType leaves in fields.
  const PanelType typ = o.f.typ;
  const double d = o.f.feuNaroznikD;
  gen.fields = o.f;
  gen.SetType(typ);
  if (typ == PanelType::DoubleSlope && o.dGiven) gen.fields.feuNaroznikD = d;

  // Without --virtual, the program is only written. A refusal by the generator exits 1.
  if (!o.isVirtual) {
    if (!gen.WriteProgram()) return 1;
    std::cout << "program: " << program.string() << " (" << model->product << ")\n";
    return 0;
  }
  // btnStartClick checks the panel and starts transmission through the host. A refusal exits 1.
  if (!gen.btnStartClick()) return 1;
  std::cout << "program: " << program.string() << " (" << model->product << ")\n";
  while (arm.Enabled()) clock.Sleep(arm.tick());
  // The program counts as sent only when transmission finished and the program started.
  const bool sent = arm.End() == TransmitEnd::Finished && arm.ProgramStarted();
  // The limit is in machine time: 48 hours beyond the current clock.
  const Clock::Ms limit = clock.Now() + kLongestPanelRun;
  // Waiting stops when work ends, when the cutter pauses at a point, or at the limit. A pause
  // leaves the work bit set, so it counts as not finished.
  while (sent && (cutter.State() & sb::kWork) && !(cutter.State() & sb::kPausedAtPoint) &&
         clock.Now() < limit)
    clock.Sleep(kMachineStep);
  const bool ended = sent && !(cutter.State() & sb::kWork);
  const WireSample wire = cutter.Wire();
  std::cout << "commands sent: " << arm.licznik << "\n"
            << "wire: " << Fixed(wire.xFront) << " " << Fixed(wire.yFront) << " mm front, "
            << Fixed(wire.yBack) << " mm back, heating " << (wire.heating ? "on" : "off") << "\n"
            << "program: " << (ended ? "finished" : "not finished") << "\n";
  if (!o.trace.empty()) {
    // WriteCsv returns an error code. A failure to write the file exits 3.
    if (const auto ec = cutter.Trace().WriteCsv(o.trace)) {
      std::cerr << "error: cannot write " << o.trace << ": " << ec.message() << "\n";
      return 3;
    }
    std::cout << "trace: " << o.trace << "\n";
  }
  // Exit code 1 is returned whenever the cutter is still working, including a pause at a point or
  // reaching the time limit.
  return ended ? 0 : 1;
}

}  // namespace

void AddPanelsCommand(CLI::App& app, Context& context) {
  auto* cmd = app.add_subcommand(
      "panels",
      "Roof panel generator: check a panel against the machine (a homed virtual cutter with the wire at --x, "
      "--y) and write its program; with --virtual also cut it there. Millimetres. Exit code 1 when the panel "
      "is refused or the cut did not end, 2 for bad input, 3 for file errors");
  auto o = std::make_shared<PanelsOptions>();
  // f refers into the shared options, so the fields options below fill o->f directly.
  PanelFields& f = o->f;
  cmd->add_option("--type", o->type, "panel type")->check(CLI::IsMember({"flat", "single", "double"}));
  cmd->add_option("--layers", f.feIloscWarstw, "flat: panels, single: pairs of panels (default 1)");
  cmd->add_option("--ab", f.feuNaroznikAB, "flat and single: height of corners A and B");
  cmd->add_option("--cd", f.feuNaroznikCD, "single: height of corners C and D");
  cmd->add_option("--a", f.feuNaroznikA, "double: corner A (front, right)");
  cmd->add_option("--b", f.feuNaroznikB, "double: corner B (front, left)");
  cmd->add_option("--c", f.feuNaroznikC, "double: corner C (back, left)");
  cmd->add_option("--d", f.feuNaroznikD, "double: corner D (back, right; default C - B + A)")
      ->each([o](const std::string&) { o->dGiven = true; });
  cmd->add_option("--length", f.feuPanelDlugosc, "length along X (default 1000)");
  cmd->add_option("--depth", f.feuPanelGlebokosc, "depth across the machine (default 1000)");
  cmd->add_option("--wheel-distance", f.feuPanelOdlOdKolaLewego, "panel front from the front wheel's centre");
  cmd->add_option("--correction", f.feuKorektaStruny, "wire correction, 0 to 3");
  cmd->add_option("--left", f.feuNaddatekLewa, "travel on the left (default 10)");
  cmd->add_option("--right", f.feuNaddatekPrawa, "travel on the right (default 10)");
  cmd->add_flag("--trim", f.cbPrzydnijNaDlugosc, "flat and single: trim both ends to length");
  cmd->add_option("--support", f.feuPodkladka, "double: support under the block");
  cmd->add_option("--x0", f.feuPanelOdX0, "double: panel from X0");
  cmd->add_option("--return-y", f.feuPowrot_Y, "double: return height");
  cmd->add_flag("--return", f.cbPowrotDoBazy, "double: return after the cut");
  cmd->add_option("--x", o->x, "where the wire stands: X (default 0)");
  cmd->add_option("--y", o->y, "where the wire stands: Y (default 500)");
  cmd->add_option("--y-back", o->yBack, "the back end's Y, when it differs (independent Y)");
  cmd->add_option("-o,--output", o->output, "program file (default out.cn)");
  cmd->add_flag("--virtual", o->isVirtual, "stream the program to the virtual cutter and run it");
  cmd->add_option("--model", o->model, "model of the virtual cutter (default KSX): " + CutterModelCodes());
  cmd->add_option("--trace", o->trace, "with --virtual: write the wire's path as CSV to this file");
  cmd->add_option("-c,--config", o->config, "machine configuration file (Tresmont.tcf)");
  cmd->callback([&context, o] { context.exitCode = RunPanels(*o); });
}

}  // namespace tresmont::cli
