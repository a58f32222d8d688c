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
// heat-up) are the caller's to add. ForEachTimedCommand is the one walk
// behind the run time and the speed profile (SpeedProfile.h).
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "controller/MachineParams.h"
#include "program/StreamDecoder.h"
#include "sim/AccelerationRamp.h"
#include "sim/CutterModel.h"

namespace tresmont {

// What the timing of a program needs to know of the machine.
struct ProgramTiming {
  std::string code;  // model code, for the ramp's stride
  FirmwareVersion firmware;
  bool kFamily = false;
  int32_t stepMultiplier = 2;
  double periodUnitSeconds = 0;       // one interpolation step per unit of period
  double scaleX = 1.0, scaleY = 1.0;  // steps per 1/100 mm
  std::array<int32_t, 4> periods{};   // speed sets before the program sets its own

  static ProgramTiming Of(const CutterModel& model);
  // A machine as identified (or the defaults when none is): product is the
  // controller's product string.
  static ProgramTiming Of(const MachineParams& params, std::string_view product);
};

// One command of the program that takes machine time.
struct TimedCommand {
  enum class Kind { Move, Pause } kind = Kind::Move;
  double startUs = 0, durationUs = 0;
  double mm = 0;                 // Move: its length (the longer arm of a composite move)
  int64_t n = 0;                 // Move: interpolation steps
  int32_t period = 0;            // Move: the active speed set's period
  std::optional<MoveRamp> ramp;  // Move on the K family: its ramp
  double pauseMs = 0;            // Pause
};

// Walks the program's moves and pauses in machine time. accelerationFactor
// is the value sent with "SA" before the cut.
void ForEachTimedCommand(const DecodeResult& program, const ProgramTiming& machine,
                         int32_t accelerationFactor, const std::function<void(const TimedCommand&)>& visit);

// Seconds from "G" to the end of the program.
double ProgramRunSeconds(const DecodeResult& program, const ProgramTiming& machine,
                         int32_t accelerationFactor);
inline double ProgramRunSeconds(const DecodeResult& program, const CutterModel& model,
                                int32_t accelerationFactor) {
  return ProgramRunSeconds(program, ProgramTiming::Of(model), accelerationFactor);
}

}  // namespace tresmont
