/*
 * Times a decoded program in machine microseconds by walking its commands once and handing each
 * move or pause, with its start and duration, to a visitor. ProgramTiming gathers what the walk
 * needs, either from a cutter model or from identified machine parameters. ForEachTimedCommand
 * keeps its own copy of the speed sets and the active set as the program changes them, and carries
 * the K family's ramp speed from one move into the next. ProgramRunSeconds only sums the visited
 * durations.
 */
#include "sim/ProgramTime.h"

#include <algorithm>
#include <cmath>

#include "geometry/Units.h"
#include "program/SpeedPlanner.h"

namespace tresmont {
namespace {

// The decoder keeps the limit byte as it stands; the firmware reads the
// all-ones patterns of the older layouts as "stop at the end".
int32_t FirmwareLimit(uint32_t decoded, const FirmwareVersion& fw) {
  // Below major 6 only 0xFF0 is mapped, at major 6 only 0xFFF; from major 7 the decoded value
  // passes unchanged.
  if (fw.major < 6 && decoded == 0xFF0) return 0xFFFF;
  if (fw.major == 6 && decoded == 0xFFF) return 0xFFFF;
  return static_cast<int32_t>(decoded);
}

double MoveMmOf(const DecodedCommand& c, const ProgramTiming& m) {
  // Only the scales are filled in; DecodedMoveMm sees defaults for everything else.
  MachineParams p;
  p.ScaleX = m.scaleX;
  p.ScaleY = m.scaleY;
  return DecodedMoveMm(c, p);
}

}  // namespace

ProgramTiming ProgramTiming::Of(const CutterModel& model) {
  ProgramTiming t;
  t.code = model.code;
  t.firmware = model.firmware;
  t.kFamily = model.kFamily;
  t.stepMultiplier = model.stepMultiplier;
  t.periodUnitSeconds = model.PeriodUnitSeconds();
  t.scaleX = model.scaleX;
  t.scaleY = model.scaleY;
  t.periods = model.periods;
  return t;
}

ProgramTiming ProgramTiming::Of(const MachineParams& params, std::string_view product) {
  ProgramTiming t;
  t.code = ModelCode(product);
  t.firmware = params.Firmware;
  t.kFamily = params.KFamily;
  t.stepMultiplier = params.StepMultiplier;
  const double scaleX = params.ScaleX != 0 ? params.ScaleX : 1.0;
  // SpeedFactor 2000 with ScaleX 2 gives 2000 / 2e6 = 0.001 s per unit; a zero scale is taken as
  // 1, so the division is never by zero.
  t.periodUnitSeconds = params.SpeedFactor / (1e6 * scaleX);
  t.scaleX = scaleX;
  t.scaleY = params.ScaleY != 0 ? params.ScaleY : 1.0;
  return t;
}

void ForEachTimedCommand(const DecodeResult& program, const ProgramTiming& m, int32_t accelerationFactor,
                         const std::function<void(const TimedCommand&)>& visit) {
  // From firmware 7.34 on, the ramp steps through its table in the model's stride; older firmware
  // steps by 1.
  const bool stride = m.firmware.AtLeast(7, 34);
  const RampParams ramping{accelerationFactor, m.stepMultiplier, stride ? KrokTablicyFor(m.code) : 1};
  const double unitUs = m.periodUnitSeconds * 1e6;
  // A copy: Speed commands in the program change it without touching the caller's timing.
  std::array<int32_t, 4> periods = m.periods;
  std::size_t active = 0;
  double us = 0;
  int32_t rampStep = 0;  // the machine's speed where the last move ended
  for (const DecodedCommand& c : program.commands) {
    TimedCommand t;
    t.startUs = us;
    switch (c.kind) {
      case CommandKind::Move: {
        // A move of no steps is neither timed nor visited, and it leaves the ramp step as it was.
        if (c.n <= 0) continue;
        t.n = c.n;
        t.period = std::max(periods[active], 1);
        t.mm = MoveMmOf(c, m);
        if (!m.kFamily) {
          // 100 steps at period 50 with a 10 µs unit take 100 × 50 × 10 = 50000 µs.
          t.durationUs = static_cast<double>(c.n) * t.period * unitUs;
          rampStep = 0;
          break;
        }
        int64_t length = Round64(std::hypot(static_cast<double>(c.dX), static_cast<double>(c.dY)));
        // A move with no X-Y travel spreads its ramp over its steps divided by the multiplier: 40
        // steps with multiplier 2 give 20.
        if (length == 0) length = Round64(static_cast<double>(c.n) / m.stepMultiplier);
        t.ramp.emplace(c.n, length, rampStep, FirmwareLimit(c.limit, m.firmware), periods[active], ramping,
                       unitUs);
        t.durationUs = static_cast<double>(t.ramp->DurationUs());
        // The next ramped move starts from the speed this one ended at.
        rampStep = t.ramp->EndStep();
        break;
      }
      case CommandKind::CompositeMove:
        t.n = c.n;
        t.period = std::max(periods[active], 1);
        t.mm = MoveMmOf(c, m);
        t.durationUs = static_cast<double>(c.n) * t.period * unitUs;
        rampStep = 0;
        break;
      case CommandKind::Pause:
        t.kind = TimedCommand::Kind::Pause;
        t.pauseMs = static_cast<double>(c.value);
        t.durationUs = t.pauseMs * 1000.0;
        rampStep = 0;
        break;
      case CommandKind::Speed:
        // Set numbers outside 0..3 are ignored; Speed and SelectSpeed take no time, are not
        // visited and keep the ramp step.
        if (c.set >= 0 && static_cast<std::size_t>(c.set) < periods.size())
          periods[static_cast<std::size_t>(c.set)] = static_cast<int32_t>(c.value);
        continue;
      case CommandKind::SelectSpeed:
        if (c.set >= 0 && static_cast<std::size_t>(c.set) < periods.size())
          active = static_cast<std::size_t>(c.set);
        continue;
      default:
        continue;
    }
    // The visitor gets startUs as it stood before this command; us already includes it.
    us += t.durationUs;
    visit(t);
  }
}

double ProgramRunSeconds(const DecodeResult& program, const ProgramTiming& machine,
                         int32_t accelerationFactor) {
  double us = 0;
  ForEachTimedCommand(program, machine, accelerationFactor,
                      [&us](const TimedCommand& t) { us += t.durationUs; });
  return us / 1e6;
}

}  // namespace tresmont
