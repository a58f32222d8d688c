#pragma once
// The manual speed slider's nonlinear scale: fine steps at low speeds,
// coarse ones at high speeds. Position p means p mm/min below 100,
// p x 10 - 900 from 100 to 189 and p x 100 - 18000 from 190 on.
#include <cstdint>

namespace tresmont {

// Speed in mm/min of a slider position.
int32_t SpeedScale(int32_t position);
// Slider position of a speed in mm/min.
int32_t SpeedScalePosition(int32_t speed);

// What the slider does with a speed: the speed rounded to the step of its
// range (halves up) and the slider's large and small steps there.
struct SpeedStep {
  int32_t speed = 0;
  int32_t largeStep = 10;
  int32_t smallStep = 1;
};
SpeedStep RoundSliderSpeed(int32_t speed);

// Numpad + and -: one unit of the decade below the position (1000 and up:
// 100; 100-999: 10; 10-99: 1; below 10: none), kept within [10, maximum].
int32_t StepSliderPosition(int32_t position, int direction, int32_t maximum);

}  // namespace tresmont
