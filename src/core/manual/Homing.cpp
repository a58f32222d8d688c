/*
 * Runs the homing sequence. bazujClick checks the link, that nothing runs and the safety circuit,
 * then either drives back to the origin and does a short homing, or homes every axis in the
 * machine's order. Each axis goes through HomingStep: the "B" command, one pause, one dropped
 * pending input, then a wait bounded by homingStepLimit while the homing bit stays set.
 * HomingShown keeps the host's homing note and busy cursor on for the steps and clears them on
 * every return path.
 */
#include "manual/Homing.h"

#include "manual/move_delta.h"

namespace tresmont {

namespace {

constexpr Clock::Ms kAfterCommand{100};
constexpr Clock::Ms kPoll{10};

// The panel's polling and the status note stay off for the whole sequence.
class HomingShown {
 public:
  // Turns the note on before the cursor; the destructor undoes them in reverse order.
  explicit HomingShown(MotionHost& host) : host_(host) {
    host_.HomingShown(true);
    host_.BusyCursor(true);
  }
  ~HomingShown() {
    host_.BusyCursor(false);
    host_.HomingShown(false);
  }
  HomingShown(const HomingShown&) = delete;
  HomingShown& operator=(const HomingShown&) = delete;

 private:
  MotionHost& host_;
};

// A zero mask stands for an axis the machine lacks and is skipped. The first step that is not Done
// ends the list, so no later axis is homed after a stop, time-out or lost link.
MotionOutcome Steps(MotionContext& ctx, std::initializer_list<uint8_t> masks) {
  for (uint8_t mask : masks) {
    if (mask == 0) continue;
    if (const MotionOutcome o = HomingStep(ctx, mask); o != MotionOutcome::Done) return o;
  }
  return MotionOutcome::Done;
}

}  // namespace

MotionOutcome HomingStep(MotionContext& ctx, uint8_t mask) {
  Controller& ctl = ctx.ctl;
  if (!ctl.SendCommand(BuildHome(mask))) return MotionOutcome::Lost;
  // The pause comes after the command before polling starts, and again after a successful step
  // before the next command.
  ctx.clock.Sleep(kAfterCommand);
  // Drops one pending input event, so a key pressed meanwhile does not start a move.
  ctx.pump.DiscardOnePending();
  const MotionOutcome o = WaitWhileState(ctx, sb::kBazowanie, ctx.settings.homingStepLimit, kPoll);
  if (o == MotionOutcome::Done) ctx.clock.Sleep(kAfterCommand);
  return o;
}

MotionOutcome bazujClick(MotionContext& ctx, bool fromButton, bool buttonEnabled) {
  if (fromButton && !buttonEnabled) return MotionOutcome::Refused;
  Controller& ctl = ctx.ctl;
  const MachineParams& p = ctl.Params;
  if (!ctl.ReadStatus()) {
    ctx.host.Show(ErrorMessage("Control", "ploterBrakLacznosci"));
    return MotionOutcome::Lost;
  }
  if (ctl.PlotState.Bit(sb::kRun | sb::kWork)) {
    ctx.host.Show(ErrorMessage("Control", "ploterBazowanieNiemozliwe"));
    return MotionOutcome::Refused;
  }
  // With the safety circuit open the controller takes no homing command, so
  // the steps would end at once and homing would be declared done.
  if (!SafetyCircuitClosed(ctx)) return MotionOutcome::Refused;
  ctl.StopRequested = false;
  ctx.host.HomingStarted();

  const uint8_t yMask = p.IndependentY ? kHomeYBoth : kHomeY;
  ctl.ReadPositions();
  const tPlotPos& pos = ctl.PlotState.abspos;
  // Short homing needs the homed bit, a front X or Y away from zero, and rgBazowanie other than 2.
  // For example, a homed machine at XF=0, YF=0 gets a full homing.
  const bool shortHoming = ctl.PlotState.Bit(sb::kByloBazowanie) && (pos[XF] != 0 || pos[YF] != 0) &&
                           ctx.settings.rgBazowanie != 2;

  if (shortHoming) {
    // The independent-Y machine skips the return to the origin and homes from where it stands.
    if (!p.IndependentY) {
      // Back to the origin first: X alone (mode 1), then X and Y together.
      const double yf = pos[YF] / 100.0, yb = pos[YB] / 100.0;
      if (ctx.settings.rgBazowanie == 1) {
        if (const MotionOutcome o = GotoPoint(ctx, 0, 0, yf, yb, 0, 0, false, kSpeedManual);
            o != MotionOutcome::Done)
          return o;
        if (const MotionOutcome o = WaitMotionEnd(ctx); o != MotionOutcome::Done) return o;
      }
      if (const MotionOutcome o = GotoPoint(ctx, 0, 0, 0, 0, 0, 0, false, kSpeedManual);
          o != MotionOutcome::Done)
        return o;
      if (const MotionOutcome o = WaitMotionEnd(ctx); o != MotionOutcome::Done) return o;
    }
    HomingShown shown(ctx.host);
    // Short order: the turntable when there is one, then X, then Y.
    return Steps(ctx, {p.TurntableKind != 0 ? kHomeTurntable : uint8_t{0}, kHomeX, yMask});
  }

  HomingShown shown(ctx.host);
  // Full order: a kind 2 turntable first, then X, a kind 3 table after X, then Y.
  const MotionOutcome o = Steps(ctx, {p.TurntableKind == 2 ? kHomeTurntable : uint8_t{0}, kHomeX,
                                      p.TurntableKind == 3 ? kHomeTurntable : uint8_t{0}, yMask});
  if (o != MotionOutcome::Done) return o;
  // Older firmware gets no homing-done setting.
  if (ctl.FwAtLeast(9, 17, 0)) {
    // Declared only when the machine could really run every step.
    if (!SafetyCircuitClosed(ctx)) return MotionOutcome::Refused;
    if (!ctl.SendCommand(BuildSettingShort(setting::kHomingDone))) return MotionOutcome::Lost;
  }
  return MotionOutcome::Done;
}

}  // namespace tresmont
