/*
 * Maps slider positions to speeds and back along three linear pieces. It also rounds speeds to the
 * step of their range and moves positions by one step for the numpad keys.
 */
#include "manual/SpeedScale.h"

#include <algorithm>
#include <cmath>

namespace tresmont {

int32_t SpeedScale(int32_t position) {
  if (position < 100) return position;
  // The pieces join: 189 gives 990 and 190 gives 1000.
  if (position < 190) return position * 10 - 900;
  return position * 100 - 18000;
}

int32_t SpeedScalePosition(int32_t speed) {
  if (speed < 100) return speed;
  // This inverts SpeedScale with rounding, halves away from zero: 995 gives lround(189.5) = 190,
  // which maps back to 1000.
  if (speed < 1000) return static_cast<int32_t>(std::lround((speed + 900) / 10.0));
  return static_cast<int32_t>(std::lround((speed + 18000) / 100.0));
}

namespace {
// Nearest multiple of step, halves up.
int32_t RoundTo(int32_t v, int32_t step) {
  // floor(x + 0.5) rounds halves up: 1250 to step 100 gives floor(12.5 + 0.5) = 13, so 1300.
  return static_cast<int32_t>(std::floor(v / double(step) + 0.5)) * step;
}
}  // namespace

SpeedStep RoundSliderSpeed(int32_t v) {
  if (v < 100) return {v, 10, 1};
  if (v < 1000) return {RoundTo(v, 10), 10, 1};
  if (v < 5000) return {RoundTo(v, 100), 10, 1};
  if (v < 10000) return {RoundTo(v, 500), 10, 5};
  if (v < 20000) return {RoundTo(v, 1000), 20, 10};
  return {RoundTo(v, 2000), 40, 20};
}

int32_t StepSliderPosition(int32_t position, int direction, int32_t maximum) {
  int32_t step = 0;
  if (position >= 1000)
    step = 100;
  else if (position >= 100)
    step = 10;
  else if (position >= 10)
    step = 1;
  if (step == 0) return position;
  // The lower bound 10 holds even when maximum is below 10, because of the std::max.
  return std::clamp(position + (direction < 0 ? -step : step), 10, std::max(10, maximum));
}

}  // namespace tresmont
