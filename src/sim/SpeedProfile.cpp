#include "sim/SpeedProfile.h"

#include <algorithm>

namespace tresmont {
namespace {

// Samples in time across each ramp of a move: enough to draw its curve.
constexpr int kSamplesPerRamp = 8;

void Add(SpeedProfile& s, double mm, double speed) {
  auto& v = s.samples;
  // The middle of a run at one speed adds nothing to the curve.
  if (v.size() >= 2 && v.back().mmPerMin == speed && v[v.size() - 2].mmPerMin == speed) {
    v.back().mm = mm;
    return;
  }
  v.push_back({mm, speed});
  s.topMmPerMin = std::max(s.topMmPerMin, speed);
}

}  // namespace

SpeedProfile ProgramSpeedProfile(const DecodeResult& program, const ProgramTiming& machine,
                                 int32_t accelerationFactor) {
  SpeedProfile s;
  const double unitUs = machine.periodUnitSeconds * 1e6;
  double at = 0;
  double us = 0;
  ForEachTimedCommand(program, machine, accelerationFactor, [&](const TimedCommand& t) {
    us = t.startUs + t.durationUs;
    if (t.kind == TimedCommand::Kind::Pause) {
      if (t.pauseMs > 0) s.pauses.push_back({at, t.pauseMs});
      return;
    }
    if (t.mm <= 0 || t.durationUs <= 0) return;
    // An interpolation step covers mm / n and lasts period × unitUs.
    const auto speedAt = [&](int32_t period) {
      return t.mm / static_cast<double>(t.n) / (std::max(period, 1) * unitUs) * 60e6;
    };
    if (!t.ramp) {
      const double speed = t.n > 0 && unitUs > 0 ? speedAt(t.period) : t.mm / t.durationUs * 60e6;
      Add(s, at, speed);
      Add(s, at + t.mm, speed);
    } else {
      // Up the ramp, along the plateau, down the ramp.
      const double accel = t.ramp->AccelUs(), decel = t.ramp->DecelUs();
      const double cruiseEnd = std::max(accel, t.durationUs - decel);
      const auto sample = [&](double us) {
        const auto when = static_cast<int64_t>(us);
        Add(s, at + t.ramp->DoneAt(when) * t.mm, speedAt(t.ramp->PeriodAt(when)));
      };
      for (int k = 0; k < kSamplesPerRamp; ++k) sample(accel * k / kSamplesPerRamp);
      sample(accel);
      for (int k = 0; k < kSamplesPerRamp; ++k) sample(cruiseEnd + decel * k / kSamplesPerRamp);
      sample(t.durationUs);
    }
    at += t.mm;
  });
  s.lengthMm = at;
  s.seconds = us / 1e6;
  return s;
}

}  // namespace tresmont
