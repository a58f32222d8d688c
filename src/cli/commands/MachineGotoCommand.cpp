// tresmont-cli machine goto: takes the wire to a point as the cutting start
// does (the front tower's X and Y, the table where it stands), then prints
// where the axes stand. On the independent-Y machine --back sets the back
// tower's height too.
//   tresmont-cli machine --virtual --setting olejBazowanie goto 100 50
//   tresmont-cli machine --virtual --model KSX goto 100 50 --back 100 80
#include <iostream>

#include "commands/MachineSession.h"
#include "manual/move_delta.h"

namespace tresmont::cli {

namespace {

struct GotoOptions {
  std::vector<double> front;  // X Y
  std::vector<double> back;   // XB YB
  std::string speed = "manual";
};

int RunGoto(MachineSession& session, const GotoOptions& o) {
  Controller& ctl = session.ctl();
  const double x = o.front[0], y = o.front[1];
  const double xb = o.back.empty() ? x : o.back[0];
  const double yb = o.back.empty() ? y : o.back[1];
  if (xb != x || (yb != y && !ctl.Params.IndependentY)) {
    std::cerr << "error: on this machine the back tower "
              << (xb != x ? "shares the front tower's X" : "moves with the front tower") << "\n";
    return 2;
  }
  const uint8_t speed = o.speed == "rapid" ? kSpeedRapid : o.speed == "work" ? kSpeedWork : kSpeedManual;

  VerbMotion motion(session);
  // The turntable and W stay where they are.
  if (!ctl.ReadPositions()) {
    std::cerr << "error: no answer from the controller\n";
    return 1;
  }
  const double s = ctl.PlotState.abspos[S], w = ctl.PlotState.abspos[W];
  MotionOutcome outcome = GotoPoint(motion.ctx, x, xb, y, yb, s, w, true, speed);
  if (outcome == MotionOutcome::Done && yb != y) {
    outcome = MoveToPosition(motion.ctx, false, true, ctl.PlotState.KatAbsPos[S], yb, x);
    if (outcome == MotionOutcome::Done) outcome = WaitMotionEnd(motion.ctx);
    ctl.SetFrontBack(true, true);
  }
  PrintPositions(ctl);
  return outcome == MotionOutcome::Done ? 0 : 1;
}

}  // namespace

void AddMachineGotoVerb(CLI::App& machine, Context& context, std::shared_ptr<MachineOptions> options) {
  auto o = std::make_shared<GotoOptions>();
  auto* verb = machine.add_subcommand("goto", "Go to front X Y (mm) and print the positions reached (mm)");
  verb->add_option("X Y", o->front, "Front tower's X and Y in mm")->required()->expected(2);
  verb->add_option("--back", o->back, "Back tower's X and Y in mm (independent-Y machine)")->expected(2);
  verb->add_option("--speed", o->speed, "Speed set: rapid, work or manual")
      ->check(CLI::IsMember({"rapid", "work", "manual"}));
  verb->callback([&context, options, o] {
    auto session = MachineSession::Open(*options, context);
    if (!session) return;
    context.exitCode = RunGoto(*session, *o);
  });
}

}  // namespace tresmont::cli
