#pragma once
// The speed of the wire along the written program: machine speed against
// the length cut so far, and where the machine pauses. Taken from the same
// timed walk as the machine-time estimate (ProgramTime.h), so the curve
// shows the ramps and stops the estimate counts.
//
//   const SpeedProfile s = ProgramSpeedProfile(decoded, ProgramTiming::Of(model), factor);
//   for (const SpeedSample& p : s.samples) plot(p.mm, p.mmPerMin);
#include <cstdint>
#include <vector>

#include "sim/ProgramTime.h"

namespace tresmont {

struct SpeedSample {
  double mm = 0;        // length of the path cut so far
  double mmPerMin = 0;  // machine speed there
};

struct PauseMark {
  double mm = 0;  // where on the path the machine stands
  double ms = 0;
};

struct SpeedProfile {
  // Ordered by mm; a stretch at one speed is given by its two ends.
  std::vector<SpeedSample> samples;
  std::vector<PauseMark> pauses;
  double lengthMm = 0;
  double seconds = 0;
  double topMmPerMin = 0;
};

SpeedProfile ProgramSpeedProfile(const DecodeResult& program, const ProgramTiming& machine,
                                 int32_t accelerationFactor);

}  // namespace tresmont
