#pragma once
// A sequence of one or two moves (go to a point, move by a distance) that a
// window starts and is told about when it has been handed to the machine.
// Everything runs on the program's one thread: the sequence advances one step
// per Step() call, so the caller's loop (a timer, the panel's polling) stays
// free between the moves, and the termination handler runs after the last.
#include <cstdint>
#include <functional>

#include "controller/Controller.h"

namespace tresmont {

// One move of the sequence.
struct TRuch {
  int32_t iTypPrzesuwu = -1;         // 0 go to a point, 1 move by a distance, negative: no move
  double rX = 0, rY = 0;             // mm: target or distance
  double rZ = 0;                     // turntable angle, degrees
  bool bFront = true, bBack = true;  // Y towers that take part (independent-Y machine)
};

// The motion operations of the manual control the sequence runs.
class CompositeMoveHost {
 public:
  virtual ~CompositeMoveHost() = default;
  // The panel ignores keys and mouse jogs while a composite move runs; its
  // own timer clears the mark once the controller reports no motion.
  virtual void MarkCompositeMoveRunning() = 0;
  virtual void MoveToPosition(bool front, bool back, double angle, double y, double x) = 0;
  virtual void MoveByDistance(bool front, bool back, double angle, double dY, double dX) = 0;
};

class TPrzesuwZlozonyWatek {
 public:
  TPrzesuwZlozonyWatek(Controller& ctl, CompositeMoveHost& host) : ctl_(ctl), host_(host) {}

  void Inicjuj(const TRuch& ruch1, const TRuch& ruch2) {
    this->ruch1 = ruch1;
    this->ruch2 = ruch2;
  }
  // Runs after the sequence's last step (the creator's termination handler).
  void SetOnTerminate(std::function<void()> handler) { onTerminate_ = std::move(handler); }

  // Starts the sequence: clears the stop request of an earlier sequence.
  // Nothing while a sequence runs.
  void Resume();
  // Runs the next step; false once the sequence has ended (the termination
  // handler ran).
  bool Step();
  // Every remaining step at once.
  void Execute();
  bool Running() const { return step_ != Phase::Idle; }

  TRuch ruch1, ruch2;

 private:
  enum class Phase { Idle, Mark, First, Second };
  void Run(const TRuch& r);
  void Terminate();

  Controller& ctl_;
  CompositeMoveHost& host_;
  std::function<void()> onTerminate_;
  Phase step_ = Phase::Idle;
};

}  // namespace tresmont
