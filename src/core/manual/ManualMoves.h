#pragma once
// The move sequences the dialogs of manual control start (go to a point,
// move by a distance, a base point, the two-position table's turn): a
// TPrzesuwZlozonyWatek whose moves run MoveToPosition and MoveByDistance on
// this object. The window that started a sequence steps it from its timer
// (Step) so that it can close while the machine moves; the command-line
// tool and the tests run it through (RunToEnd).
#include <functional>

#include "controller/PrzesuwWatek.h"
#include "manual/MotionContext.h"

namespace tresmont {

class ManualMoves final : public CompositeMoveHost {
 public:
  explicit ManualMoves(MotionContext ctx) : ctx_(ctx), thread_(ctx.ctl, *this) {}
  ManualMoves(const ManualMoves&) = delete;
  ManualMoves& operator=(const ManualMoves&) = delete;

  MotionContext& context() { return ctx_; }

  // CompositeMoveHost
  void MarkCompositeMoveRunning() override { ctx_.flags.CompositeMoveRunning = true; }
  void MoveToPosition(bool front, bool back, double angle, double y, double x) override;
  void MoveByDistance(bool front, bool back, double angle, double dY, double dX) override;

  // Starts a sequence of one move; onTerminate runs after it. False (and
  // nothing starts) while another sequence runs.
  bool Start(const TRuch& ruch, std::function<void()> onTerminate = {});
  // Whether a dialog may start a sequence now: a controller answers, the
  // machine is homed (when homing is required), nothing moves or runs and
  // the safety circuit is closed. Refused (Refused, or Lost without a
  // controller) after telling the operator why.
  MotionOutcome MayStart();
  // One step of the running sequence; false once it has ended.
  bool Step() { return thread_.Step(); }
  void RunToEnd() { thread_.Execute(); }
  bool Running() const { return thread_.Running(); }
  // How the last move of a sequence ended.
  MotionOutcome LastOutcome() const { return last_; }

 private:
  MotionContext ctx_;
  TPrzesuwZlozonyWatek thread_;
  MotionOutcome last_ = MotionOutcome::Done;
};

}  // namespace tresmont
