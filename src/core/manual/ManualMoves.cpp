/*
 * Links the composite-move thread to the shared motion functions. The thread calls back
 * MoveToPosition and MoveByDistance here, and each result is kept in last_. Start arms the thread
 * with one move only while it is idle.
 */
#include "manual/ManualMoves.h"

#include "manual/move_delta.h"

namespace tresmont {

void ManualMoves::MoveToPosition(bool front, bool back, double angle, double y, double x) {
  last_ = tresmont::MoveToPosition(ctx_, front, back, angle, y, x);
}

void ManualMoves::MoveByDistance(bool front, bool back, double angle, double dY, double dX) {
  last_ = tresmont::MoveByDistance(ctx_, front, back, angle, dY, dX);
}

MotionOutcome ManualMoves::MayStart() {
  Controller& ctl = ctx_.ctl;
  // A true RequireController ends the check as Lost without a message from here.
  if (ctl.RequireController()) return MotionOutcome::Lost;
  if (!ctl.ReadStatus()) {
    ctx_.host.Show(ErrorMessage("Control", "ploterBrakLacznosci"));
    return MotionOutcome::Lost;
  }
  if (ctx_.flags.HomingRequired && !ctl.PlotState.Bit(sb::kByloBazowanie)) {
    ctx_.host.Show(ErrorMessage("Configuration", "wykonajBazowaniePrzed"));
    return MotionOutcome::Refused;
  }
  // A dialog sequence that is already running counts as busy too.
  if (ctl.PlotState.Bit(sb::kRun | sb::kWork) || Running()) {
    ctx_.host.Show(ErrorMessage("Control", "nieMoznaPrzesuwac"));
    return MotionOutcome::Refused;
  }
  if (!SafetyCircuitClosed(ctx_)) return MotionOutcome::Refused;
  return MotionOutcome::Done;
}

bool ManualMoves::Start(const TRuch& ruch, std::function<void()> onTerminate) {
  if (thread_.Running()) return false;
  // Reset so that LastOutcome reflects only this sequence's moves.
  last_ = MotionOutcome::Done;
  thread_.Inicjuj(ruch, TRuch{});
  thread_.SetOnTerminate(std::move(onTerminate));
  thread_.Resume();
  return true;
}

}  // namespace tresmont
