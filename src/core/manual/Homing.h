#pragma once
// Homing of every axis the machine has (the panel's "Home" button and the
// Home key). A machine that is homed and stands away from the origin first
// goes back to it and homes X, Y and the turntable there (short homing);
// otherwise every axis runs to its reference switch in the order the
// machine needs: a rotary axis first, then X, a two-position table, then
// the Y towers together. From firmware 9.17.0 the program then declares
// homing done ("S" 0x15).
//
// Each homing step ("B" and an axis mask) waits while the controller
// reports homing in progress (bit 3). The wait is bounded
// (MotionSettings::homingStepLimit), ends when the controller stops
// answering, and honours the operator's stop and the machine's stop button:
// the machine is stopped and the remaining steps are not sent. Other input
// given during homing is dropped.
#include <cstdint>

#include "manual/MotionContext.h"

namespace tresmont {

// Axis masks of "B".
inline constexpr uint8_t kHomeX = 0x01;
inline constexpr uint8_t kHomeY = 0x02;
inline constexpr uint8_t kHomeYBoth = 0x22;  // both towers of the independent-Y machine
inline constexpr uint8_t kHomeTurntable = 0x80;

// One homing step: "B" with mask, then the bounded wait.
MotionOutcome HomingStep(MotionContext& ctx, uint8_t mask);

// The whole sequence. fromButton with buttonEnabled false does nothing (a
// disabled button); from the Home key it always runs.
MotionOutcome bazujClick(MotionContext& ctx, bool fromButton = false, bool buttonEnabled = true);

}  // namespace tresmont
