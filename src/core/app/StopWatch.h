#pragma once
// TStopWatch: the cut time of a job, measured on the program's Clock. It
// runs from a start, stands still from a stop and goes on with a resume, so
// the time shown is the time the machine was cutting.
#include "app/Clock.h"

namespace tresmont {

class TStopWatch {
 public:
  explicit TStopWatch(const Clock& clock) : clock_(clock) {}

  // From zero.
  void Start() {
    banked_ = Clock::Ms{0};
    since_ = clock_.Now();
    running_ = true;
  }
  void Stop() {
    if (!running_) return;
    banked_ += clock_.Now() - since_;
    running_ = false;
  }
  void Resume() {
    if (running_) return;
    since_ = clock_.Now();
    running_ = true;
  }
  bool Running() const { return running_; }
  Clock::Ms Elapsed() const { return running_ ? banked_ + (clock_.Now() - since_) : banked_; }

 private:
  const Clock& clock_;
  Clock::Ms banked_{0};
  Clock::Ms since_{0};
  bool running_ = false;
};

}  // namespace tresmont
