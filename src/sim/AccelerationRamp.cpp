#include "sim/AccelerationRamp.h"

#include <algorithm>
#include <vector>

#include "geometry/Units.h"
#include "program/AccelerationTable.h"

namespace tresmont {

namespace {

constexpr int64_t kLastStep = kAccelerationTableSize - 1;

// The table with what a search of it needs, built once: sums of the periods
// before each step (the time of any stretch of the ramp is a difference of
// two of them) and the first step at or below each period.
class Ramp {
 public:
  Ramp() : table_(TablicaPrzyspieszen()), sum_(kAccelerationTableSize + 1, 0), first_(table_[0] + 1u) {
    for (int64_t k = 0; k < kAccelerationTableSize; ++k) sum_[k + 1] = sum_[k] + table_[k];
    int64_t at = kAccelerationTableSize;
    for (int64_t b = 0; b < static_cast<int64_t>(first_.size()); ++b) {
      while (at > 0 && table_[static_cast<std::size_t>(at - 1)] <= b) --at;
      first_[static_cast<std::size_t>(b)] = static_cast<int32_t>(at);
    }
  }
  int32_t Period(int64_t step) const { return table_[static_cast<std::size_t>(step)]; }
  int64_t Sum(int64_t step) const { return sum_[static_cast<std::size_t>(step)]; }
  // First step whose period is at or below b; past the end when none is.
  int64_t FirstAtOrBelow(int64_t b) const {
    if (b < 0) return kAccelerationTableSize;
    if (b >= static_cast<int64_t>(first_.size())) return 0;
    return first_[static_cast<std::size_t>(b)];
  }

 private:
  const AccelerationTable& table_;
  std::vector<int64_t> sum_;
  std::vector<int32_t> first_;
};

const Ramp& TheRamp() {
  static const Ramp ramp;
  return ramp;
}

int64_t RoundUpTo(int64_t v, int64_t stride) {
  return (v + stride - 1) / stride * stride;
}

}  // namespace

int64_t RampBudget(int64_t len, const RampParams& p) {
  int64_t n = Round64(static_cast<double>(len) / (std::max(0, p.accelerationFactor) + 1.0));
  n = Round64(static_cast<double>(n) / std::max(1, p.stepMultiplier));
  return std::max<int64_t>(0, n) * std::max(1, p.stride);
}

int32_t RampStepAt(int32_t period, int32_t stride) {
  const int64_t first = RoundUpTo(TheRamp().FirstAtOrBelow(period), std::max(1, stride));
  return static_cast<int32_t>(std::min(first, kLastStep));
}

MoveRamp::MoveRamp(int64_t n, int64_t len, int32_t startStep, int32_t limit, int32_t period,
                   const RampParams& p, double unitUs)
    : n_(std::max<int64_t>(n, 0)), period_(std::max(period, 1)), unitUs_(unitUs) {
  const Ramp& ramp = TheRamp();
  fastest_ = static_cast<int32_t>(ramp.FirstAtOrBelow(period_));
  // Never faster than the active speed set.
  const int64_t top = RampStepAt(period_, p.stride);
  const int64_t endLimit = RampStepAt(limit, p.stride);
  const int64_t start = std::clamp<int64_t>(startStep, 0, top);
  const int64_t budget = RampBudget(len, p);
  int64_t peak = start, end = start;
  if (budget > 0 && n_ > 0) {
    stepLength_ = static_cast<double>(n_) / static_cast<double>(budget);
    if (start - budget > endLimit) {
      // Slows down all the way and still arrives too fast; the limit is
      // forced at the end (steps lost, the corner overrun), so the fault
      // does not carry into the moves after it.
      tooFast_ = true;
      end = start - budget;
    } else {
      end = std::min({endLimit, top, start + budget});
      peak = std::min(top, (start + budget + end) / 2);
    }
  } else {
    tooFast_ = start > endLimit;
  }
  start_ = static_cast<int32_t>(start);
  peak_ = static_cast<int32_t>(peak);
  end_ = static_cast<int32_t>(end);
  endStep_ = static_cast<int32_t>(tooFast_ ? std::min(end, endLimit) : end);
  accelDist_ = static_cast<double>(peak - start) * stepLength_;
  decelDist_ = static_cast<double>(peak - end) * stepLength_;
  cruiseDist_ = std::max(0.0, static_cast<double>(n_) - accelDist_ - decelDist_);
  cruisePeriod_ = EffectivePeriod(peak_);
  accelUs_ = RampUs(start_, peak_);
  cruiseUs_ = cruiseDist_ * unitUs_ * cruisePeriod_;
  decelUs_ = RampUs(end_, peak_);
}

int32_t MoveRamp::EffectivePeriod(int32_t step) const {
  return std::max(TheRamp().Period(step), period_);
}

double MoveRamp::RampUs(int32_t from, int32_t to) const {
  // Steps from the active speed's first step on run at the active period.
  const Ramp& ramp = TheRamp();
  const auto sum = [&](int64_t m) {
    return ramp.Sum(std::min<int64_t>(m, fastest_)) + int64_t{period_} * std::max<int64_t>(0, m - fastest_);
  };
  return stepLength_ * unitUs_ * static_cast<double>(sum(to) - sum(from));
}

int32_t MoveRamp::StepAfter(int32_t from, int32_t to, double t, double& frac) const {
  // Binary search for the last step reached within t.
  const bool rising = to > from;
  const auto timeTo = [&](int32_t m) { return rising ? RampUs(from, m) : RampUs(m, from); };
  int32_t lo = from, hi = to;  // lo is reached; hi may not be
  while (lo != hi) {
    const int32_t mid = rising ? lo + (hi - lo + 1) / 2 : lo - (lo - hi + 1) / 2;
    if (timeTo(mid) <= t)
      lo = mid;
    else
      hi = rising ? mid - 1 : mid + 1;
  }
  frac = 0;
  if (lo != to) {
    const double stepUs = stepLength_ * unitUs_ * EffectivePeriod(rising ? lo : lo - 1);
    frac = std::clamp((t - timeTo(lo)) / stepUs, 0.0, 1.0);
  }
  return lo;
}

int64_t MoveRamp::DurationUs() const {
  return Round64(accelUs_ + cruiseUs_ + decelUs_);
}

double MoveRamp::DoneAt(int64_t us) const {
  if (n_ <= 0) return 1.0;
  double t = static_cast<double>(us);
  double frac = 0;
  double dist;
  if (t <= 0) {
    dist = 0;
  } else if (t < accelUs_) {
    dist = (StepAfter(start_, peak_, t, frac) - start_ + frac) * stepLength_;
  } else if ((t -= accelUs_) < cruiseUs_) {
    dist = accelDist_ + t / (unitUs_ * cruisePeriod_);
  } else if ((t -= cruiseUs_) < decelUs_) {
    dist = accelDist_ + cruiseDist_ + (peak_ - StepAfter(peak_, end_, t, frac) + frac) * stepLength_;
  } else {
    dist = static_cast<double>(n_);
  }
  return std::clamp(dist / static_cast<double>(n_), 0.0, 1.0);
}

int32_t MoveRamp::PeriodAt(int64_t us) const {
  double t = static_cast<double>(us);
  double frac = 0;
  if (t < accelUs_) return EffectivePeriod(StepAfter(start_, peak_, std::max(t, 0.0), frac));
  if ((t -= accelUs_) < cruiseUs_) return cruisePeriod_;
  t -= cruiseUs_;
  const int32_t m = StepAfter(peak_, end_, std::min(t, decelUs_), frac);
  return EffectivePeriod(std::max(m - 1, 0));
}

}  // namespace tresmont
