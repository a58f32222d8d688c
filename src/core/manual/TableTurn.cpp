/*
 * Implements the two-position table's turn and the turntable's return to 0°. The turn checks the
 * link, homing, idleness, readable positions and X near 0, in that order. It then picks the target
 * from the current angle and the last target kept in the context flags, limits the jog speed and
 * starts a sequence whose end waits for the motion and lifts the limit. The return to 0° moves at
 * once, without a sequence.
 */
#include "manual/TableTurn.h"

#include <cstdlib>

#include "manual/move_delta.h"

namespace tresmont {

bool TableTilted(double angle) {
  return angle > 1.0 && angle < 89.0;
}

double NextTableTarget(double angle, double previousTarget) {
  if (angle == 0.0) return 90.0;
  if (angle == 90.0) return 0.0;
  // Between the positions the table goes opposite to its last target: at 45° after a turn aimed at
  // 90° it goes back to 0°.
  return previousTarget == 0.0 ? 90.0 : 0.0;
}

MotionOutcome obrotStolDwupozycyjny90(ManualMoves& moves, bool pytaniePrzedObrotem) {
  MotionContext& ctx = moves.context();
  Controller& ctl = ctx.ctl;
  if (!ctl.ReadStatus()) {
    ctx.host.Show(ErrorMessage("Control", "ploterBrakLacznosci"));
    return MotionOutcome::Lost;
  }
  if (!ctl.PlotState.Bit(sb::kByloBazowanie)) {
    ctx.host.Show(ErrorMessage("Configuration", "wykonajBazowaniePrzed"));
    return MotionOutcome::Refused;
  }
  if (ctl.PlotState.Bit(sb::kRun | sb::kWork) || moves.Running()) {
    ctx.host.Show(ErrorMessage("Control", "nieMoznaPrzesuwac"));
    return MotionOutcome::Refused;
  }
  if (!ctl.ReadPositions()) {
    ctx.host.Show(ErrorMessage("Control", "ploterBrakLacznosci"));
    return MotionOutcome::Lost;
  }
  const tplotstate& ps = ctl.PlotState;
  // abspos is in hundredths of a millimetre, so 10 is the 0.10 mm tolerance on X.
  if (std::abs(ps.abspos[XF]) > 10) {
    ctx.host.Beep();
    return MotionOutcome::Refused;
  }
  if (pytaniePrzedObrotem && !ctx.host.ConfirmTableTurn()) return MotionOutcome::Refused;
  ctx.flags.TableTargetAngle = NextTableTarget(ps.KatAbsPos[S], ctx.flags.TableTargetAngle);
  // The limit stays on until ZakonczWatekObrotuStolika clears it at the end of the sequence,
  // whatever WaitMotionEnd answers.
  ctx.flags.JogSpeedLimited = true;
  TRuch turn;
  turn.iTypPrzesuwu = 0;
  turn.rX = ps.abspos[XF] / 100.0;
  turn.rY = ps.abspos[YF] / 100.0;
  turn.rZ = ctx.flags.TableTargetAngle;
  // The end handler captures ctx by reference, so the context must outlive the started sequence.
  moves.Start(turn, [&ctx] { ZakonczWatekObrotuStolika(ctx); });
  return MotionOutcome::Done;
}

MotionOutcome ZakonczWatekObrotuStolika(MotionContext& ctx) {
  const MotionOutcome o = WaitMotionEnd(ctx);
  ctx.flags.JogSpeedLimited = false;
  return o;
}

MotionOutcome sbStolikZerujClick(MotionContext& ctx) {
  Controller& ctl = ctx.ctl;
  if (!ctl.ReadPositions()) {
    ctx.host.Show(ErrorMessage("Control", "ploterBrakLacznosci"));
    return MotionOutcome::Lost;
  }
  const tPlotPos& pos = ctl.PlotState.abspos;
  // The table is already at 0, so nothing moves and no stop flag is touched.
  if (pos[S] == 0) return MotionOutcome::Done;
  ctl.StopRequested = false;
  // The current Y and X are passed converted from hundredths to millimetres, together with angle 0
  // and the panel's tower keys.
  return MoveToPosition(ctx, ctx.flags.KeyFront, ctx.flags.KeyBack, 0, pos[YF] / 100.0, pos[XF] / 100.0);
}

}  // namespace tresmont
