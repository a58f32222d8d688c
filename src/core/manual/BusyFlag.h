#pragma once
// Sets a flag for the length of a scope (and restores what it was): the
// panel marks itself busy while one of its waits runs, so input arriving
// meanwhile is held back instead of starting a second jog.

namespace tresmont {

class BusyFlag {
 public:
  explicit BusyFlag(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
  ~BusyFlag() { flag_ = was_; }
  BusyFlag(const BusyFlag&) = delete;
  BusyFlag& operator=(const BusyFlag&) = delete;

 private:
  bool& flag_;
  bool was_;
};

}  // namespace tresmont
