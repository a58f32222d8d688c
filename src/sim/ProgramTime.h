#pragma once
// How long a written program runs on the machine: its moves, ramps and
// pauses timed the way the controller runs them (AccelerationRamp.h for
// the K family's ramps, the active speed set's period otherwise), read
// from the program file itself. The planner's end-of-move limits decide
// where the machine slows down, so the estimate follows the same ramps
// the virtual cutter and the real controller take.
//
//   const DecodeResult d = DecodeStream(bytes, DecodeMachineFor(...));
//   const double s = ProgramRunSeconds(d, model, accelerationFactor);
//
// Only the program's own run is counted: the waits before "G" (wire drive,
// heat-up) are the caller's to add.
#include <cstdint>

#include "program/StreamDecoder.h"
#include "sim/CutterModel.h"

namespace tresmont {

// Seconds from "G" to the end of the program. accelerationFactor is the
// value sent with "SA" before the cut.
double ProgramRunSeconds(const DecodeResult& program, const CutterModel& model, int32_t accelerationFactor);

}  // namespace tresmont
