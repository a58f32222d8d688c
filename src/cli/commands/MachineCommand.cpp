// tresmont-cli machine: talks to the cutter's controller through the same
// link as the program; with --virtual to the virtual cutter instead.
//   tresmont-cli machine --virtual [--model KSX] status
//   tresmont-cli machine --virtual jog DIR MM
//   tresmont-cli machine --virtual home | goto X Y [--back XB YB]
//   tresmont-cli machine --virtual upgrade IMAGE | read-program FILE
#include <cstdio>
#include <iostream>
#include <memory>

#include "app/Clock.h"
#include "app/CommandLine.h"
#include "commands/Commands.h"
#include "commands/MachineSession.h"
#include "controller/Controller.h"
#include "sim/VirtualCutterSwitch.h"

namespace tresmont::cli {

namespace {

// Pairs one state bit with the name printed when that bit is set.
struct NamedBit {
  uint64_t mask;
  const char* name;
};

// Names are printed in this table's order. A set bit missing from the table shows only in the hex
// value.
constexpr NamedBit kStateBits[] = {
    {sb::kRun, "run"},
    {sb::kWork, "program"},
    {sb::kPower, "heating"},
    {sb::kBazowanie, "homing"},
    {sb::kPausedAtPoint, "paused-at-point"},
    {sb::kMemoryFull, "memory-full"},
    {sb::kZadanieStartu, "start-button"},
    {sb::kZadanieStopu, "stop-button"},
    {sb::kAsksToContinue, "asks-to-continue"},
    {sb::kByloBazowanie, "homed"},
    {sb::kWireBreak, "wire-break"},
    {sb::kPausedWithHeat, "paused-with-heat"},
    {sb::kStopHaltsMotionOnly, "stop-halts-motion-only"},
    {sb::kProgrammableEvent, "event"},
    {sb::kDriverError, "driver-error"},
};

// The identification, firmware and limits are printed from what `ctl` already holds. Status,
// positions and drive status are then read fresh before they are printed. The results of these
// three reads are not checked, so whatever the fields hold afterwards is printed.
void PrintStatus(Controller& ctl, bool isVirtual) {
  const MachineParams& p = ctl.Params;
  const tplotstate& ps = ctl.PlotState;
  std::cout << "controller: " << ps.info1 << (isVirtual ? " (virtual cutter)" : "") << "\n"
            << "vendor: " << ps.info0 << "  serial: " << ps.info2 << "\n"
            << "firmware: " << p.Firmware.Text() << "  K family: " << (p.KFamily ? "yes" : "no")
            << "  64-bit state: " << (p.State64 ? "yes" : "no")
            << "  independent Y: " << (p.IndependentY ? "yes" : "no")
            << "  turntable kind: " << int{p.TurntableKind} << "\n"
            << "limits: X " << p.LimitX << " mm, Y " << p.LimitY << " mm, S " << p.LimitS << ", area X "
            << p.AreaX << " mm, Y " << p.AreaY << " mm\n"
            << "speeds: rapid " << p.MaxRapidSpeed << " mm/min, cut " << p.MaxCutSpeed << " mm/min\n";
  ctl.ReadStatus();
  ctl.ReadPositions();
  ctl.ReadDriveStatus();
  char hex[32];
  // The 64-bit state is cast to `unsigned long long` so that `%llX` matches on every platform. The
  // 32-byte buffer fits `0x` plus 16 hex digits.
  std::snprintf(hex, sizeof hex, "0x%llX", static_cast<unsigned long long>(ps.StateExtend));
  std::cout << "state: " << hex;
  for (const NamedBit& b : kStateBits)
    if (ps.StateExtend & b.mask) std::cout << " " << b.name;
  std::cout << "\n"
            << "drive status: " << ps.omronStatus
            << ((ps.omronStatus & drive::kFalownikGotowy) ? "" : " (safety circuit open)") << "\n"
            << "position: XF " << Mm(ps.abspos[XF]) << " YF " << Mm(ps.abspos[YF]) << " XB "
            << Mm(ps.abspos[XB]) << " YB " << Mm(ps.abspos[YB]) << " mm, S " << ps.KatAbsPos[S] << " deg\n";
}

}  // namespace

void AddMachineCommand(CLI::App& app, Context& context) {
  auto* sub = app.add_subcommand("machine", "Talk to the cutter's controller (or the virtual cutter)");
  // One options object is shared by `status` and every other machine verb, so `--virtual`,
  // `--model`, `--setting` and `--fault` come before the verb. The model starts as
  // `kDefaultCutterModel`.
  auto options = std::make_shared<MachineOptions>();
  options->model = std::string(kDefaultCutterModel);
  sub->add_flag("--virtual", options->isVirtual, "Use the virtual cutter instead of a real controller");
  sub->add_option("--model", options->model, "Model of the virtual cutter: " + CutterModelCodes());
  sub->add_option("--setting", options->settings,
                  "Program settings such as OnlyMachine='KSP-1' or olejBazowanie (moves without homing)");
  sub->add_option(
      "--fault", options->fault,
      "Virtual cutter only: start with safety-open (safety circuit open) or stop-button (pressed); for "
      "upgrade: erase (not blank after the erase), lost@W, write@W, reads@W, unplug@W at program word W "
      "(start|middle|end|N|P%)");
  auto* status = sub->add_subcommand("status", "Identify the controller and print its state and positions");
  // A verb is required; `machine` alone is rejected by the parser.
  sub->require_subcommand(1);
  status->callback([&context, options] {
    auto session = MachineSession::Open(*options, context);
    // When `MachineSession::Open` fails, the callback ends without printing and sets no exit code
    // here.
    if (!session) return;
    PrintStatus(session->ctl(), session->isVirtual());
    // The status is printed in full, but the exit code is 1 when `Usb().Present` is false.
    if (!session->ctl().Usb().Present) context.exitCode = 1;
  });
  // One file per verb.
  AddMachineJogCommand(*sub, options, context);
  AddMachineHomeVerb(*sub, context, options);
  AddMachineGotoVerb(*sub, context, options);
  AddMachineUpgradeVerbs(*sub, context, options);
}

}  // namespace tresmont::cli
