// tresmont-cli machine home: homes every axis of the machine as the manual
// control panel's "Home" button does, then prints where the axes stand.
//   tresmont-cli machine --virtual --model KSX home
#include <iostream>

#include "commands/MachineSession.h"
#include "manual/Homing.h"

namespace tresmont::cli {

void AddMachineHomeVerb(CLI::App& machine, Context& context, std::shared_ptr<MachineOptions> options) {
  auto* home = machine.add_subcommand("home", "Home every axis and print the positions reached (mm)");
  auto mode = std::make_shared<int>(0);
  home->add_option("--mode", *mode,
                   "Homing of a homed machine away from the origin: 0 back to the origin then short homing, "
                   "1 the same with X first, 2 always full homing")
      ->check(CLI::Range(0, 2));
  home->callback([&context, options, mode] {
    auto session = MachineSession::Open(*options, context);
    if (!session) return;
    VerbMotion motion(*session);
    motion.settings.rgBazowanie = *mode;
    const MotionOutcome outcome = bazujClick(motion.ctx);
    PrintPositions(session->ctl());
    const bool homed = session->ctl().ReadStatus() && session->ctl().PlotState.Bit(sb::kByloBazowanie);
    std::cout << "homed: " << (homed ? "yes" : "no") << "\n";
    if (outcome != MotionOutcome::Done || !homed) context.exitCode = 1;
  });
}

}  // namespace tresmont::cli
