#pragma once
// How a K-model controller runs one queued move: it speeds up and slows
// down along the acceleration table (entry k: the period after k ramp steps
// from standstill), never runs faster than the active speed set, and ends the
// move no faster than the move's end-of-move limit allows. The machine's
// speed is a ramp step; a move of len steps lets it change by RampBudget(len)
// ramp steps, spread evenly over the move. The profile of a move is computed
// once, in closed form from prefix sums of the table.
#include <cstdint>

namespace tresmont {

struct RampParams {
  int32_t accelerationFactor = 4;  // as set with "SA"
  int32_t stepMultiplier = 2;
  int32_t stride = 1;  // ramp steps taken at a time: 2 on the doubled-speed models from firmware 7.34
};

// Ramp steps a move of len steps (its X-Y length) lets the machine gain or
// lose.
int64_t RampBudget(int64_t len, const RampParams& p);

// The ramp step at which the period has come down to `period` (the first
// such step, on the stride; the last step when the ramp never gets there).
// A period above the first entry, such as 0xFFFF, is standstill: step 0.
int32_t RampStepAt(int32_t period, int32_t stride);

class MoveRamp {
 public:
  // n: the move's interpolation steps; len: its length for the ramp;
  // startStep: the ramp step it starts at (0 from standstill); limit: its
  // end-of-move limit (0: none); period: the active speed set's period;
  // unitUs: microseconds one interpolation step takes per unit of period.
  MoveRamp(int64_t n, int64_t len, int32_t startStep, int32_t limit, int32_t period, const RampParams& p,
           double unitUs);

  int64_t DurationUs() const;
  // Lengths of the speeding up and the slowing down, microseconds.
  double AccelUs() const { return accelUs_; }
  double DecelUs() const { return decelUs_; }
  // Share of the move's distance covered us after its start, 0 to 1.
  double DoneAt(int64_t us) const;
  // Period being executed us after the start.
  int32_t PeriodAt(int64_t us) const;
  // Ramp step the next move starts from: never above the limit's.
  int32_t EndStep() const { return endStep_; }
  // The move started too fast to slow down to its limit within its length:
  // it slows down all the way and is forced to its limit at the end.
  bool TooFast() const { return tooFast_; }

 private:
  // Time of the ramp steps [from, to) in microseconds.
  double RampUs(int32_t from, int32_t to) const;
  // Ramp step reached t microseconds into a ramp that starts at `from` and
  // rises (or falls) toward `to`; frac is the part of the next step done.
  int32_t StepAfter(int32_t from, int32_t to, double t, double& frac) const;
  int32_t EffectivePeriod(int32_t step) const;

  int64_t n_;
  int32_t period_;
  int32_t fastest_;  // first step at or below the active period
  double unitUs_;
  double stepLength_ = 0;  // interpolation steps per ramp step
  int32_t start_, peak_, end_, endStep_;
  double accelUs_ = 0, cruiseUs_ = 0, decelUs_ = 0;
  double accelDist_ = 0, cruiseDist_ = 0, decelDist_ = 0;
  int32_t cruisePeriod_ = 0;
  bool tooFast_ = false;
};

}  // namespace tresmont
