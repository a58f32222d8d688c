/*
 * Runs a sequence of one or two moves as a small state machine. Resume arms it at Mark. Each Step
 * advances one phase: it marks the panel busy, runs the first move, then the second if there is
 * one. Terminate returns it to Idle and calls the handler. Execute loops Step until it reports the
 * end.
 */
#include "controller/PrzesuwWatek.h"

namespace tresmont {

void TPrzesuwZlozonyWatek::Resume() {
  if (Running()) return;
  ctl_.StopRequested = false;
  // Running stays true from Mark until Terminate, so a Resume during a sequence leaves it at its
  // current phase.
  step_ = Phase::Mark;
}

void TPrzesuwZlozonyWatek::Run(const TRuch& r) {
  if (r.iTypPrzesuwu == 0) host_.MoveToPosition(r.bFront, r.bBack, r.rZ, r.rY, r.rX);
  if (r.iTypPrzesuwu == 1) host_.MoveByDistance(r.bFront, r.bBack, r.rZ, r.rY, r.rX);
}

void TPrzesuwZlozonyWatek::Terminate() {
  step_ = Phase::Idle;
  if (onTerminate_) onTerminate_();
}

bool TPrzesuwZlozonyWatek::Step() {
  switch (step_) {
    case Phase::Idle:
      return false;
    case Phase::Mark:
      host_.MarkCompositeMoveRunning();
      step_ = Phase::First;
      return true;
    case Phase::First:
      Run(ruch1);
      // The second move follows only when there is one and no stop arrived
      // during the first.
      if (ruch2.iTypPrzesuwu >= 0 && !ctl_.StopRequested) {
        step_ = Phase::Second;
        return true;
      }
      Terminate();
      return false;
    case Phase::Second:
      // The stop is checked again because the caller's loop runs between the First step and this
      // one.
      if (!ctl_.StopRequested) Run(ruch2);
      Terminate();
      return false;
  }
  return false;
}

void TPrzesuwZlozonyWatek::Execute() {
  while (Step()) {
  }
}

}  // namespace tresmont
