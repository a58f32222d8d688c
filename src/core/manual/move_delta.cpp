/*
 * Carries out the manual moves: to an absolute position, by a distance, and to a point with a
 * chosen speed set. MoveToPosition and MoveByDistance wait for running motion and read positions.
 * They turn millimetre targets into deltas from the controller's abspos, clamped to the travel.
 * They then go through BeginMove, which shows the busy cursor and runs PrepareMove for heating and
 * turntable speed, and SendLinearMove, which scales hundredths of a millimetre into an 'A' move.
 * GotoPoint checks machine state and limits itself and computes the move from KrokPos step
 * positions. Each public function reports a MotionOutcome, and every failed send maps to Lost.
 */
#include "manual/move_delta.h"

#include <algorithm>
#include <cmath>

namespace tresmont {

namespace {

constexpr const char* kGotoHeader = "Goto point";

// Maps a wait result to an outcome and shows a message for a timeout (using the caller's key) or a
// lost link. A value outside the switch also yields Lost.
MotionOutcome Reported(MotionContext& ctx, WaitResult r, const char* timeoutKey) {
  switch (r) {
    case WaitResult::Done:
      return MotionOutcome::Done;
    case WaitResult::Stopped:
      return MotionOutcome::Stopped;
    case WaitResult::TimedOut:
      ctx.host.Show(ErrorMessage("Control", timeoutKey));
      return MotionOutcome::TimedOut;
    case WaitResult::Lost:
      ctx.host.Show(ErrorMessage("Control", "ploterBrakLacznosci"));
      return MotionOutcome::Lost;
  }
  return MotionOutcome::Lost;
}

// Heating on with the manual power set and the wire drive at speed, when
// the panel asks for heating while moving; then the turntable's slower speed
// and heavy-material mode for a rotation.
MotionOutcome PrepareMove(MotionContext& ctx, bool rotates) {
  Controller& ctl = ctx.ctl;
  if (ctx.flags.HeatWhileMoving) {
    // A failed send returns Lost without a message; a failed wait for the wire drive returns its
    // reported outcome.
    if (!ctl.SendCommand(BuildHeat(true, 2))) return MotionOutcome::Lost;
    const MotionOutcome drive = Reported(ctx, ctl.WaitWireDrive(), "brakObrotowRuch");
    if (drive != MotionOutcome::Done) return drive;
  }
  if (rotates) {
    ctl.ReadSpeeds();
    const int32_t limit = ctl.Params.JogSpeedLimit;
    // The current period is compared as a speed with JogSpeedLimit. If it is faster, the period
    // for limit × StepMultiplier is set.
    if (ctl.PeriodToSpeed(ctl.PlotState.speedm) > limit)
      ctl.SetSpeed(ctl.SpeedToPeriod(int64_t{limit} * ctl.Params.StepMultiplier));
    if (ctx.settings.Heavy) ctl.SendCommand(BuildSetting(setting::kHeavy, 1));
  }
  return MotionOutcome::Done;
}

// Turntable steps of r revolutions.
int64_t TurntableSteps(const Controller& ctl, double r) {
  // E.g. 0.25 turns with StepsPerRevS 3200 gives 800 steps.
  return Round64(r * ctl.Params.StepsPerRevS);
}

bool UsesThirdAxis(const Controller& ctl) {
  // With either feature, the move's third value carries the table rather than a copy of Y.
  return ctl.HasTurntable() || ctl.Params.IndependentY;
}

// The hourglass, then PrepareMove; with checkStop also a last look at the
// stop request and the machine's stop button. The hourglass goes when the
// move does not go ahead.
MotionOutcome BeginMove(MotionContext& ctx, bool rotates, bool checkStop) {
  Controller& ctl = ctx.ctl;
  ctx.host.BusyCursor(true);
  MotionOutcome outcome = PrepareMove(ctx, rotates);
  // The extra stop check runs only after a successful preparation. A stop request turns the
  // outcome into Stopped before anything is sent.
  if (outcome == MotionOutcome::Done && checkStop) {
    ctl.ReadStatus();
    if (ctl.StopRequested || ctl.PlotState.Bit(sb::kZadanieStopu)) outcome = MotionOutcome::Stopped;
  }
  // On Done the cursor stays up; the caller clears it after sending.
  if (outcome != MotionOutcome::Done) ctx.host.BusyCursor(false);
  return outcome;
}

// dX, dY (mm) and r (turns) as this machine's linear move: with a turntable
// or independent Y towers the third distance is the table's (and the towers
// are chosen first), otherwise it repeats Y.
bool SendLinearMove(Controller& ctl, double dX, double dY, double r, bool front, bool back) {
  const MachineParams& p = ctl.Params;
  // Millimetres to hundredths, times the axis scale: dX 12.34 with ScaleX 1 gives 1234.
  const int64_t sx = Round64(dX * 100 * p.ScaleX);
  const int64_t sy = Round64(dY * 100 * p.ScaleY);
  // Without a third axis, the third value repeats sy.
  if (!UsesThirdAxis(ctl)) return ctl.SendMove(ctl.BuildMove('A', sx, sy, sy, kNoMoveParameter));
  // Towers are chosen before the move so it drives only the selected ones.
  if (p.IndependentY) ctl.SetFrontBack(front, back);
  return ctl.SendMove(ctl.BuildMove('A', sx, sy, TurntableSteps(ctl, r), kNoMoveParameter));
}

}  // namespace

MotionOutcome MoveToPosition(MotionContext& ctx, bool front, bool back, double angle, double y, double x) {
  Controller& ctl = ctx.ctl;
  const MachineParams& p = ctl.Params;
  if (const MotionOutcome w = WaitMotionEnd(ctx); w != MotionOutcome::Done) return w;
  // Checked after the wait, so a stop issued during the previous motion ends this call.
  if (ctl.StopRequested) return MotionOutcome::Stopped;
  if (!ctl.ReadPositions()) {
    ctx.host.Show(ErrorMessage("Control", "ploterBrakLacznosci"));
    return MotionOutcome::Lost;
  }
  const tPlotPos& pos = ctl.PlotState.abspos;

  // A non-finite target keeps the current position; a finite one is clamped to 0..Limit.
  x = std::isfinite(x) ? std::clamp(x, 0.0, static_cast<double>(p.LimitX)) : pos[XF] / 100.0;
  y = std::isfinite(y) ? std::clamp(y, 0.0, static_cast<double>(p.LimitY)) : pos[YF] / 100.0;
  // Half-even rounding to 0.01 mm: 10.125 gives 1012.5, which rounds to 1012, i.e. 10.12.
  x = RoundHalfEven(x * 100) / 100;
  const double target = RoundHalfEven(y * 100) / 100;

  double r = 0;
  // r is the target's fraction of a turn minus the current fraction. E.g. angle 450 gives f 0.25;
  // with pos[S] 800 of 3200 the current fraction is also 0.25, so r is 0 and the table stays.
  if (ctl.HasTurntable() && p.StepsPerRevS > 0 && std::isfinite(angle)) {
    const double turns = angle / 360.0;
    const double f = turns - std::floor(turns);
    r = f - static_cast<double>(pos[S]) / p.StepsPerRevS;
  }

  // Start height G of the Y distance and the towers that move.
  double g = pos[YF] / 100.0;
  // f and e are the towers moved in this pass; secondPass means a recursive call finishes the
  // remaining tower.
  bool f = front, e = back, secondPass = false;
  if (p.IndependentY) {
    const double a = pos[YF] / 100.0, b = pos[YB] / 100.0;
    if (front && back) {
      g = a;
      // One tower already at the target: only the other moves, starting from its own height.
      if (a == target && b != target) {
        f = false;
        g = b;
      } else if (a != target && b == target) {
        e = false;
      } else if (a < target && b < target) {
        g = std::max(a, b);
        secondPass = true;
      } else if (a > target && b > target) {
        g = std::min(a, b);
        secondPass = true;
      } else if ((a < target) != (b < target) && a != target && b != target) {
        e = false;
        g = a;
        secondPass = true;
      }
    } else if (front) {
      g = a;
    } else if (back) {
      g = b;
    } else {
      g = target;  // no tower chosen: Y stays
    }
  }

  const double dX = x - pos[XF] / 100.0;
  const double dY = target - g;
  if (dX != 0 || dY != 0 || r != 0) {
    // checkStop is true, so a stop request seen just before sending cancels the move.
    if (const MotionOutcome o = BeginMove(ctx, r != 0, true); o != MotionOutcome::Done) return o;
    const bool sent = SendLinearMove(ctl, dX, dY, r, f, e);
    // The cursor is cleared whether or not the send succeeded.
    ctx.host.BusyCursor(false);
    if (!sent) return MotionOutcome::Lost;
    if (secondPass) {
      // The recursion waits for motion, re-reads positions, and so starts from where the first
      // pass ended. One tower is now at the target, which falls into a single-tower case.
      ctl.ReadStatus();
      if (!ctl.StopRequested && !ctl.PlotState.Bit(sb::kZadanieStopu)) {
        if (r != 0) ctx.flags.RotationMoved = true;
        return MoveToPosition(ctx, front, back, angle, y, x);
      }
    }
  }
  if (r != 0) ctx.flags.RotationMoved = true;
  return MotionOutcome::Done;
}

MotionOutcome MoveByDistance(MotionContext& ctx, bool front, bool back, double angle, double dY, double dX) {
  Controller& ctl = ctx.ctl;
  const MachineParams& p = ctl.Params;
  // No StopRequested check here, and BeginMove is called without its stop check.
  if (const MotionOutcome w = WaitMotionEnd(ctx); w != MotionOutcome::Done) return w;
  if (!ctl.ReadPositions()) {
    ctx.host.Show(ErrorMessage("Control", "ploterBrakLacznosci"));
    return MotionOutcome::Lost;
  }
  // A non-finite value means no move on that axis.
  if (!std::isfinite(dX)) dX = 0;
  if (!std::isfinite(dY)) dY = 0;
  if (!std::isfinite(angle)) angle = 0;
  const tPlotPos& pos = ctl.PlotState.abspos;
  const double x = pos[XF] / 100.0, yf = pos[YF] / 100.0, yb = pos[YB] / 100.0;
  const double limitX = p.LimitX, limitY = p.LimitY;

  // E.g. x 5 with dX -8 is limited to -5.
  if (dX < 0 && x + dX < 0) dX = -x;
  if (dX > 0 && x + dX > limitX) dX = limitX - x;
  if (dY < 0) {
    if (front && back) {
      if (p.IndependentY) {
        // With independent towers, the lower tower limits the descent: yf 10, yb 4, dY -6 gives
        // -4. Otherwise only yf counts.
        if (yf + dY < 0 || yb + dY < 0) dY = -std::min(yf, yb);
      } else if (yf + dY < 0) {
        dY = -yf;
      }
    } else if (front) {
      if (yf + dY < 0) dY = -yf;
    } else if (back) {
      if (yb + dY < 0) dY = -yb;
    }
  } else if (dY > 0) {
    if (front && back) {
      // Upward, the higher tower limits the rise: limitY 100, yf 90, yb 95, dY 10 gives 5. With no
      // tower chosen, dY is left as given.
      if (yf + dY > limitY || yb + dY > limitY) dY = std::min(limitY - yb, limitY - yf);
    } else if (front) {
      if (yf + dY > limitY) dY = limitY - yf;
    } else if (back) {
      if (yb + dY > limitY) dY = limitY - yb;
    }
  }
  // Turns are not normalised: -90 degrees gives -0.25.
  const double r = ctl.HasTurntable() ? angle / 360.0 : 0.0;

  if (dX != 0 || dY != 0 || r != 0) {
    if (const MotionOutcome o = BeginMove(ctx, r != 0, false); o != MotionOutcome::Done) return o;
    const bool sent = SendLinearMove(ctl, dX, dY, r, front, back);
    ctx.host.BusyCursor(false);
    if (!sent) return MotionOutcome::Lost;
  }
  if (r != 0) ctx.flags.RotationMoved = true;
  return MotionOutcome::Done;
}

MotionOutcome GotoPoint(MotionContext& ctx, double xf, double xb, double yf, double yb, double s, double w,
                        bool czekaj, uint8_t speed) {
  Controller& ctl = ctx.ctl;
  const MachineParams& p = ctl.Params;
  if (!ctl.ReadStatus()) {
    ctx.host.Show(ErrorMessage("Control", "ploterBrakLacznosci", kGotoHeader));
    return MotionOutcome::Lost;
  }
  // A program paused at a point stands, and the controller takes moves then
  // (the continuation goes back to the pause point this way).
  const bool programRuns = ctl.PlotState.Bit(sb::kWork) && !ctl.PlotState.Bit(sb::kPausedAtPoint);
  if (ctl.PlotState.Bit(sb::kRun) || programRuns) {
    ctx.host.Show(ErrorMessage("Control", "nieMoznaPrzesuwac", kGotoHeader));
    return MotionOutcome::Refused;
  }
  if (!SafetyCircuitClosed(ctx)) return MotionOutcome::Refused;
  if (ctx.flags.HomingRequired && !ctl.PlotState.Bit(sb::kByloBazowanie)) {
    ctx.host.Show(ErrorMessage("Configuration", "wykonajBazowaniePrzed", kGotoHeader));
    return MotionOutcome::Refused;
  }
  // NaN and infinities fail the test, as do values below 0 or above the limit.
  const auto within = [](double v, int32_t limit) { return std::isfinite(v) && v >= 0 && v <= limit; };
  if (!within(xf, p.LimitX) || !within(xb, p.LimitX) || !within(yf, p.LimitY) || !within(yb, p.LimitY) ||
      !std::isfinite(s) || !std::isfinite(w)) {
    ctx.host.Show(ErrorMessage("Control", "ruchPozaObszarem", kGotoHeader));
    return MotionOutcome::Refused;
  }

  if (!ctl.ReadPositions()) {
    ctx.host.Show(ErrorMessage("Control", "ploterBrakLacznosci", kGotoHeader));
    return MotionOutcome::Lost;
  }
  if (!ctl.SendCommand(BuildSelectSpeed(speed))) return MotionOutcome::Lost;
  const tplotstate& ps = ctl.PlotState;
  // Deltas in hundredths from abspos, used only for the length test below.
  const int64_t dXF = Round64(xf * 100) - ps.abspos[XF];
  const int64_t dXB = Round64(xb * 100) - ps.abspos[XB];
  const int64_t dYF = Round64(yf * 100) - ps.abspos[YF];
  const int64_t dYB = Round64(yb * 100) - ps.abspos[YB];
  // The shorter way round.
  const auto rotary = [](double target, int32_t now, int32_t perRev) {
    // E.g. perRev 3200, now 100, target 3100: d 3000 exceeds 1600 and becomes -200.
    int64_t d = Round64(target - now);
    if (d > perRev / 2) d -= perRev;
    if (d < -(perRev / 2)) d += perRev;
    return d;
  };
  const int64_t dS = rotary(s, ps.abspos[S], p.StepsPerRevS);
  const int64_t dW = rotary(w, ps.abspos[W], p.StepsPerRevW);
  // Each front/back pair is combined with each rotary delta into a Euclidean length, and the
  // largest is kept.
  int64_t longest = 0;
  for (auto [x, y] : {std::pair{dXF, dYF}, std::pair{dXB, dYB}})
    for (int64_t r : {dS, dW}) {
      const double sq = static_cast<double>(x) * x + static_cast<double>(y) * y + static_cast<double>(r) * r;
      longest = std::max(longest, Round64(std::sqrt(sq + 0.5)));
    }

  // Waits for the controller to be idle before sending; a timeout shows its message.
  if (const MotionOutcome wait = Reported(ctx, ctl.WaitIdle(), "czasOczekiwaniaMinal");
      wait != MotionOutcome::Done)
    return wait;
  if (longest > 0) {
    // From the step positions the controller reports, so the move ends on
    // the target's step rather than up to half a hundredth beside it.
    const int64_t sx = Round64(xf * 100 * p.ScaleX) - ps.KrokPos[XF];
    const int64_t sy = Round64(yf * 100 * p.ScaleY) - ps.KrokPos[YF];
    // Only dS is sent as the third value; dW and the back-tower deltas are not part of the move.
    const MoveCommand move = UsesThirdAxis(ctl) ? ctl.BuildMove('A', sx, sy, dS, kNoMoveParameter)
                                                : ctl.BuildMove('A', sx, sy, sy, kNoMoveParameter);
    if (!ctl.SendMove(move)) return MotionOutcome::Lost;
    if (czekaj) {
      if (const MotionOutcome end = WaitMotionEnd(ctx); end != MotionOutcome::Done) return end;
    }
  }
  // Refreshes positions; the result is not checked.
  ctl.ReadPositions();
  return MotionOutcome::Done;
}

}  // namespace tresmont
