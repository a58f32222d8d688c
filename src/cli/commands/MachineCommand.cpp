// tresmont-cli machine: talks to the cutter's controller through the same
// link as the program; with --virtual to the virtual cutter instead.
//   tresmont-cli machine --virtual [--model KSX] status
#include <cstdio>
#include <iostream>
#include <memory>

#include "app/Clock.h"
#include "app/CommandLine.h"
#include "commands/Commands.h"
#include "controller/Controller.h"
#include "hid/LinuxHidPort.h"
#include "sim/VirtualCutter.h"
#include "sim/VirtualCutterSwitch.h"

namespace tresmont::cli {

namespace {

class PrintedMessages final : public ControllerMessages {
 public:
  void Error(std::string_view section, std::string_view key, std::string_view header) override {
    std::cerr << "error " << section << "/" << key << (header.empty() ? "" : " (") << header
              << (header.empty() ? "" : ")") << "\n";
  }
  void Notice(std::string_view text) override { std::cerr << text << "\n"; }
};

struct NamedBit {
  uint64_t mask;
  const char* name;
};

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

std::string Mm(int32_t hundredths) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%s%d.%02d", hundredths < 0 ? "-" : "", std::abs(hundredths / 100),
                std::abs(hundredths % 100));
  return buf;
}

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
  auto isVirtual = std::make_shared<bool>(false);
  auto model = std::make_shared<std::string>(kDefaultCutterModel);
  auto args = std::make_shared<std::vector<std::string>>();
  sub->add_flag("--virtual", *isVirtual, "Use the virtual cutter instead of a real controller");
  sub->add_option("--model", *model, "Model of the virtual cutter: " + CutterModelCodes());
  sub->add_option("--setting", *args, "Program settings such as OnlyMachine='KSP-1'");
  auto* status = sub->add_subcommand("status", "Identify the controller and print its state and positions");
  sub->require_subcommand(1);
  status->callback([&context, isVirtual, model, args] {
    const CommandLine cmd(*args);
    SteadyClock clock;
    ScriptedEventPump pump;
    PrintedMessages messages;
    std::unique_ptr<HidPort> port;
    if (*isVirtual) {
      const auto found = FindCutterModel(*model);
      if (!found) {
        std::cerr << "unknown virtual cutter model \"" << *model << "\"; choose one of " << CutterModelCodes()
                  << "\n";
        context.exitCode = 2;
        return;
      }
      port = std::make_unique<VirtualCutter>(clock, *found);
    } else {
      port = std::make_unique<LinuxHidPort>();
    }
    TfUsb usb(*port, cmd, clock);
    usb.Create();
    if (!usb.Present) {
      std::cout << "controller: not found\n";
      context.exitCode = 1;
      return;
    }
    Controller ctl(usb, cmd, clock, pump, messages);
    ctl.ControllerInit();
    PrintStatus(ctl, *isVirtual);
    if (!usb.Present) context.exitCode = 1;
  });
}

}  // namespace tresmont::cli
