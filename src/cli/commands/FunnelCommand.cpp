// tresmont-cli funnel LIST.csv [--check] [--panel N -o out.cn]: the funnel
// roof's panel list without the station window. Every panel's cutting
// data and the check of its corners are printed; with --panel the program
// of that panel is written as the station's START writes it. The machine
// is a virtual cutter of --model (default KSX): its stored geometry is the
// geometry the cutting data are computed for.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "app/Clock.h"
#include "app/CommandLine.h"
#include "commands/CliTexts.h"
#include "commands/Commands.h"
#include "commands/ProjectInput.h"
#include "config/konfig.h"
#include "controller/Controller.h"
#include "generators/skosnyY.h"
#include "sim/VirtualCutter.h"
#include "sim/VirtualCutterSwitch.h"

namespace tresmont::cli {
namespace {

// Panel 0 means "list every panel". Positive values are 1-based.
struct FunnelOptions {
  std::string list;
  bool check = false;
  int panel = 0;
  std::string output = "out.cn";
  std::string model = "KSX";
  std::string config;
};

// Fixed-point text with the given number of decimals, for example FunnelNumber(1.5) gives "1.50"
// and FunnelNumber(1.5, 3) gives "1.500".
std::string FunnelNumber(double v, int decimals = 2) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

// With checkOnly only the header and the check are printed, on one line. Otherwise the detail
// lines end with "\n " so the check starts an indented line.
void PrintFunnelPanel(const TFRPanel& p, int number, TPPError check, bool checkOnly) {
  const TPanelData& d = p.PanelData;
  const TCuttingData& c = p.CuttingData;
  std::cout << "panel " << number << ": " << PanelTypeName(d.PanelType) << " " << SectorLetter(d.Sector)
            << " " << d.Position_x << "." << d.Position_y << " \"" << d.PrinterLabel << "\"";
  if (!checkOnly) {
    std::cout << "\n  start: y " << FunnelNumber(c.StartPosition_y) << ", x "
              << FunnelNumber(c.StartPosition_x) << ", table " << FunnelNumber(c.StartTableAngle, 3)
              << " deg, wire " << FunnelNumber(c.WireAngle, 3) << " deg\n  cut: x "
              << FunnelNumber(c.MoveDistance_x) << ", table " << FunnelNumber(c.RotationAngle, 3)
              << " deg\n  corners listed: " << FunnelNumber(d.Corners.A) << " " << FunnelNumber(d.Corners.B)
              << " " << FunnelNumber(d.Corners.C) << " " << FunnelNumber(d.Corners.D)
              << "\n  corners cut: " << FunnelNumber(c.Corners.A) << " " << FunnelNumber(c.Corners.B) << " "
              << FunnelNumber(c.Corners.C) << " " << FunnelNumber(c.Corners.D);
    // Only the first CutMovesCount entries of CutMoves are printed.
    for (int k = 0; k < c.CutMovesCount; ++k) {
      const TCutMove& m = c.CutMoves[static_cast<std::size_t>(k)];
      std::cout << "\n  move " << k << ": x " << FunnelNumber(m.x) << ", y " << FunnelNumber(m.y)
                << ", table " << FunnelNumber(m.rot_angle, 3) << " deg";
    }
    std::cout << "\n ";
  }
  std::cout << " check: ";
  if (check == PP_NO_ERROR)
    std::cout << "ok\n";
  else
    std::cout << "error " << static_cast<int>(check) << ": " << PPErrorText(check) << "\n";
}

int RunFunnel(const FunnelOptions& o) {
  const auto model = FindCutterModel(o.model);
  // An unknown model returns 2 before any file or configuration is read.
  if (!model) {
    std::cerr << "error: unknown virtual cutter model \"" << o.model << "\"; choose one of "
              << CutterModelCodes() << "\n";
    return 2;
  }
  // The output path is made absolute, and its folder is passed to KonfigFolder along with
  // --config.
  const std::filesystem::path program = std::filesystem::absolute(o.output);
  HeadlessKonfig headless(KonfigFolder(o.config, program.parent_path()));
  if (!o.config.empty() && !headless.Apply(o.config)) {
    std::cerr << "error: cannot read configuration " << o.config << "\n";
    return 2;
  }
  headless.Done();
  // The station settings are read after Done, from the same configuration.
  const FunnelStationSettings settings = FunnelStationSettingsFrom(headless.konfig());

  const CommandLine cmd;
  VirtualClock clock;
  ScriptedEventPump pump;
  PrintedControllerMessages messages;
  // A virtual machine is assembled in order: clock, cutter of the model, USB over the cutter
  // (created), and controller. ControllerInit then ReadMachineMemory fills ctl.Memory, whose
  // stored geometry feeds SetHWInfo.
  VirtualCutter cutter(clock, *model);
  TfUsb usb(cutter, cmd, clock);
  usb.Create();
  Controller ctl(usb, cmd, clock, pump, messages);
  ctl.ControllerInit();
  ctl.ReadMachineMemory();
  const MachineMemory& m = ctl.Memory;

  TFRPanelsProcessor pp;
  // Most values are rounded, but FrameSpacing is passed as stored.
  pp.SetHWInfo(Round(m.OverTableY1), Round(m.OverTableY2), m.FrameSpacing, Round(m.ActuatorExtension),
               Round(m.WheelDiameter), Round(m.WheelToTableAxis), Round(m.TableAxisX),
               Round(m.TableSafeHeight));
  // Minimum corner height is 35 minus the rounded pad thickness, so a pad of 5 gives 30.
  pp.FMinCornerHeight = 35 - Round(settings.feuGruboscPodkladki);
  if (const TPPError e = pp.LoadFromFile(o.list); e != PP_NO_ERROR) {
    std::cerr << "error: " << o.list << ": record " << pp.FErrorRecord << ": error " << static_cast<int>(e)
              << ": " << PPErrorText(e) << "\n";
    // A missing list gives 3, and any other load error gives 1. FErrorRecord names the failing
    // record.
    return e == PP_FILE_NOT_EXIST ? 3 : 1;
  }
  if (o.panel > 0) {
    // Only the upper bound is checked here, since CLI::PositiveNumber already refuses 0 and
    // negatives.
    if (o.panel > pp.GetCount()) {
      std::cerr << "error: the list has " << pp.GetCount() << " panels\n";
      return 2;
    }
    // The panel number is 1-based, so --panel 1 selects index 0.
    TFRPanel& panel = pp.GetPanel(o.panel - 1);
    // The panel is calculated before it is checked, as in the listing loop below.
    pp.CalculatePanel(panel);
    // A panel that fails its check gets no program and returns 1.
    if (const TPPError e = pp.CheckPanel(panel); e != PP_NO_ERROR) {
      std::cerr << "error: panel " << o.panel << ": error " << static_cast<int>(e) << ": " << PPErrorText(e)
                << "\n";
      return 1;
    }
    // The program is written through the virtual controller, and a write error returns 3.
    if (const auto ec = WriteFunnelPanelProgram(ctl, panel, settings, program)) {
      std::cerr << "error: cannot write " << program.string() << ": " << ec.message() << "\n";
      return 3;
    }
    std::cout << "program: " << program.string() << " (panel " << o.panel << ", " << model->product << ")\n";
    return 0;
  }
  bool allGood = true;
  // Every panel is calculated, checked and printed, even after one fails. allGood only records
  // whether all passed.
  for (int k = 0; k < pp.GetCount(); ++k) {
    TFRPanel& panel = pp.GetPanel(k);
    pp.CalculatePanel(panel);
    const TPPError e = pp.CheckPanel(panel);
    allGood = allGood && e == PP_NO_ERROR;
    PrintFunnelPanel(panel, k + 1, e, o.check);
  }
  // Failed checks change the exit code only with --check. Without it the listing exits 0 whatever
  // the checks say.
  return o.check && !allGood ? 1 : 0;
}

}  // namespace

void AddFunnelCommand(CLI::App& app, Context& context) {
  auto* cmd = app.add_subcommand(
      "funnel",
      "Funnel roof panel list: print every panel's cutting data and the check of its corners, or with "
      "--panel "
      "write that panel's program. The geometry is the stored geometry of a virtual cutter of --model. Exit "
      "code 1 for a bad list (or, with --check, a panel that fails), 2 for bad input, 3 for file errors");
  auto o = std::make_shared<FunnelOptions>();
  cmd->add_option("list", o->list, "panel list (semicolon-separated)")->required();
  cmd->add_flag("--check", o->check, "print only each panel's check; exit code 1 when one fails");
  cmd->add_option("--panel", o->panel, "write the program of this panel (1 for the first)")
      ->check(CLI::PositiveNumber);
  cmd->add_option("-o,--output", o->output, "program file (default out.cn)");
  cmd->add_option("--model", o->model, "model of the virtual cutter (default KSX): " + CutterModelCodes());
  cmd->add_option("-c,--config", o->config, "machine configuration file (Tresmont.tcf)");
  cmd->callback([&context, o] { context.exitCode = RunFunnel(*o); });
}

}  // namespace tresmont::cli
