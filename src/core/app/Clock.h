#pragma once
// Time and waiting go through these interfaces so that core code never reads
// the wall clock or sleeps by itself: the program passes a real clock and its
// event loop, tests a virtual clock that advances at once.
#include <chrono>
#include <cstdint>

namespace tresmont {

class Clock {
 public:
  using Ms = std::chrono::milliseconds;
  virtual ~Clock() = default;
  // Monotonic time since an arbitrary start.
  virtual Ms Now() const = 0;
  virtual void Sleep(Ms duration) = 0;
};

// Real time (steady clock) with real sleeps: for the program and the CLI.
class SteadyClock final : public Clock {
 public:
  Ms Now() const override;
  void Sleep(Ms duration) override;
};

// Time that moves only when told; Sleep advances it instantly.
class VirtualClock final : public Clock {
 public:
  Ms Now() const override { return now_; }
  void Sleep(Ms duration) override { now_ += duration; }
  void Advance(Ms duration) { now_ += duration; }

 private:
  Ms now_{0};
};

// Pending operator input while core code waits or computes on the one thread.
class EventPump {
 public:
  virtual ~EventPump() = default;
  // Handles (or, where the waiting operation says so, discards) pending messages.
  virtual void ProcessPending() = 0;
  // True once for every key press or left click that arrived since the last ask.
  virtual bool TakeKeyOrClick() = 0;
  // True once when the operator asked to stop (Space, a stop button).
  virtual bool TakeStopRequest() = 0;
  // Takes one pending message off the queue without handling it: input that
  // arrives while a motion finishes is dropped. Stop requests stay pending.
  virtual void DiscardOnePending() {}
};

// An event pump with nothing pending; tests queue input with Press*().
class ScriptedEventPump final : public EventPump {
 public:
  void ProcessPending() override { ++processed_; }
  bool TakeKeyOrClick() override { return take(keys_); }
  bool TakeStopRequest() override { return take(stops_); }
  void DiscardOnePending() override { ++discarded_; }
  void PressKey() { ++keys_; }
  void PressStop() { ++stops_; }
  int Processed() const { return processed_; }
  int Discarded() const { return discarded_; }

 private:
  static bool take(int& n) { return n > 0 ? (--n, true) : false; }
  int keys_ = 0;
  int stops_ = 0;
  int processed_ = 0;
  int discarded_ = 0;
};

}  // namespace tresmont
