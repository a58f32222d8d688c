/*
 * Adapts Tster's motion callbacks to the sequences. Each call copies the panel's tower boxes,
 * heating box and flags into MotionFlags (Pull), runs the sequence, and copies back the three
 * flags the sequences may change (Push). The tower boxes and the heating box flow only into the
 * sequences.
 */
#include "manual/PanelMotion.h"

#include "manual/Homing.h"
#include "manual/TableTurn.h"
#include "manual/move_delta.h"

namespace tresmont {

void PanelMotion::Pull() {
  MotionFlags& f = moves_.context().flags;
  f.KeyFront = ster_.Front();
  f.KeyBack = ster_.Back();
  f.HeatWhileMoving = ster_.HeatWhileJogging();
  f.CompositeMoveRunning = ster_.CompositeMoveRunning;
  f.JogSpeedLimited = ster_.JogSpeedLimited;
  f.RotationMoved = ster_.RotationMoved;
}

void PanelMotion::Push() {
  const MotionFlags& f = moves_.context().flags;
  ster_.CompositeMoveRunning = f.CompositeMoveRunning;
  ster_.JogSpeedLimited = f.JogSpeedLimited;
  ster_.RotationMoved = f.RotationMoved;
}

void PanelMotion::Home() {
  Pull();
  bazujClick(moves_.context());
  Push();
}

void PanelMotion::TurnTwoPositionTable() {
  Pull();
  obrotStolDwupozycyjny90(moves_, false);
  // Runs the started sequence to its end before the flags are copied back.
  moves_.RunToEnd();
  Push();
}

WaitResult PanelMotion::ReturnTo(const tPlotPos& p) {
  Pull();
  // X and Y are converted from hundredths; S and W pass through unchanged.
  const MotionOutcome o = GotoPoint(moves_.context(), p[XF] / 100.0, p[XB] / 100.0, p[YF] / 100.0,
                                    p[YB] / 100.0, p[S], p[W], true, kSpeedWork);
  Push();
  switch (o) {
    case MotionOutcome::Done:
      return WaitResult::Done;
    case MotionOutcome::Stopped:
      return WaitResult::Stopped;
    case MotionOutcome::TimedOut:
      return WaitResult::TimedOut;
    // A refusal is reported to the panel as Lost.
    case MotionOutcome::Refused:
    case MotionOutcome::Lost:
      break;
  }
  return WaitResult::Lost;
}

}  // namespace tresmont
