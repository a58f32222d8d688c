/*
 * Builds operator messages and provides the polling wait and the safety check shared by the
 * sequences. WaitWhileState polls the state word until the bits clear and handles stop, time-out
 * and a lost link. WaitMotionEnd fixes it to the run bit with a 1 ms poll, and SafetyCircuitClosed
 * reads the drive status.
 */
#include "manual/MotionContext.h"

#include <algorithm>

namespace tresmont {

MotionMessage ErrorMessage(std::string_view section, std::string_view key, std::string_view header) {
  MotionMessage m;
  m.section = section;
  m.key = key;
  m.header = header;
  return m;
}

MotionMessage InformationMessage(std::string_view section, std::string_view key) {
  // Same fields as an error message; only the kind differs.
  MotionMessage m = ErrorMessage(section, key);
  m.kind = MotionMessage::Kind::Information;
  return m;
}

MotionMessage SafetyMessage() {
  MotionMessage m = ErrorMessage("Control", "maszynaZablokowana");
  m.secondKey = "blokadaBezpieczenstwaZatrzymanoCiecie";
  m.headerKey = "ukladBezpieczenstwa";
  return m;
}

MotionOutcome WaitWhileState(MotionContext& ctx, uint64_t bits, Clock::Ms limit, Clock::Ms poll) {
  Controller& ctl = ctx.ctl;
  const Clock::Ms deadline = ctx.clock.Now() + limit;
  // Tracks whether heating was on at the last good read; this decides the message if a later read
  // fails.
  bool heating = ctl.PlotState.Bit(sb::kPower);
  for (;;) {
    if (!ctl.ReadStatus()) {
      // A heated wire is switched off at the next contact when it cannot
      // be now.
      const bool cold = !heating || ctl.ForceHeatOff();
      ctx.host.Show(ErrorMessage("Control", cold ? "ploterBrakLacznosci" : "grzanieNieWylaczone"));
      return MotionOutcome::Lost;
    }
    heating = ctl.PlotState.Bit(sb::kPower);
    const bool machineStop = ctl.PlotState.Bit(sb::kZadanieStopu);
    // While the machine's stop bit is set, the wait never ends as Done, even after the bits clear.
    if (!ctl.PlotState.Bit(bits) && !machineStop) return MotionOutcome::Done;
    if (machineStop || ctx.pump.TakeStopRequest()) {
      ctl.StopRequested = true;
      // A failed StopMotion makes the result Lost rather than Stopped.
      if (!ctl.StopMotion()) return MotionOutcome::Lost;
      return MotionOutcome::Stopped;
    }
    // The deadline is checked only after a successful read, so even a zero limit reads the state
    // once before timing out.
    if (ctx.clock.Now() >= deadline) {
      // Whatever the machine does now, nobody is watching it any more.
      ctl.StopMotion();
      const bool cold = ctl.ForceHeatOff();
      ctx.host.Show(ErrorMessage("Control", cold ? "czasOczekiwaniaMinal" : "grzanieNieWylaczone"));
      return MotionOutcome::TimedOut;
    }
    // A zero poll is raised to 1 ms, so the loop always sleeps.
    ctx.clock.Sleep(std::max(poll, Clock::Ms(1)));
    ctx.pump.DiscardOnePending();
  }
}

MotionOutcome WaitMotionEnd(MotionContext& ctx) {
  return WaitWhileState(ctx, sb::kRun, ctx.ctl.Settings.motionWaitLimit, Clock::Ms(1));
}

bool SafetyCircuitClosed(MotionContext& ctx) {
  Controller& ctl = ctx.ctl;
  ctl.ReadDriveStatus();
  const int32_t d = ctl.PlotState.omronStatus;
  // The drive must show its ready bit and no fault bit.
  if ((d & drive::kFalownikGotowy) && !(d & drive::kInverterFault)) return true;
  ctx.host.Show(SafetyMessage());
  return false;
}

}  // namespace tresmont
