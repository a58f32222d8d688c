#include "sim/ProgramTime.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "geometry/Units.h"
#include "program/SpeedPlanner.h"
#include "sim/AccelerationRamp.h"

namespace tresmont {
namespace {

// The decoder keeps the limit byte as it stands; the firmware reads the
// all-ones patterns of the older layouts as "stop at the end".
int32_t FirmwareLimit(uint32_t decoded, const FirmwareVersion& fw) {
  if (fw.major < 6 && decoded == 0xFF0) return 0xFFFF;
  if (fw.major == 6 && decoded == 0xFFF) return 0xFFFF;
  return static_cast<int32_t>(decoded);
}

}  // namespace

double ProgramRunSeconds(const DecodeResult& program, const CutterModel& model, int32_t accelerationFactor) {
  const bool stride = model.firmware.AtLeast(7, 34);
  const RampParams ramping{accelerationFactor, model.stepMultiplier, stride ? KrokTablicyFor(model.code) : 1};
  const double unitUs = model.PeriodUnitSeconds() * 1e6;
  std::array<int32_t, 4> periods = model.periods;
  std::size_t active = 0;
  double us = 0;
  int32_t rampStep = 0;  // the machine's speed where the last move ended
  for (const DecodedCommand& c : program.commands) {
    switch (c.kind) {
      case CommandKind::Move: {
        if (c.n <= 0) break;
        const int32_t period = periods[active];
        if (!model.kFamily) {
          us += static_cast<double>(c.n) * std::max(period, 1) * unitUs;
          rampStep = 0;
          break;
        }
        int64_t length = Round64(std::hypot(static_cast<double>(c.dX), static_cast<double>(c.dY)));
        if (length == 0) length = Round64(static_cast<double>(c.n) / model.stepMultiplier);
        const MoveRamp ramp(c.n, length, rampStep, FirmwareLimit(c.limit, model.firmware), period, ramping,
                            unitUs);
        us += static_cast<double>(ramp.DurationUs());
        rampStep = ramp.EndStep();
        break;
      }
      case CommandKind::CompositeMove:
        us += static_cast<double>(c.n) * std::max(periods[active], 1) * unitUs;
        rampStep = 0;
        break;
      case CommandKind::Pause:
        us += static_cast<double>(c.value) * 1000.0;
        rampStep = 0;
        break;
      case CommandKind::Speed:
        if (c.set >= 0 && static_cast<std::size_t>(c.set) < periods.size())
          periods[static_cast<std::size_t>(c.set)] = static_cast<int32_t>(c.value);
        break;
      case CommandKind::SelectSpeed:
        if (c.set >= 0 && static_cast<std::size_t>(c.set) < periods.size())
          active = static_cast<std::size_t>(c.set);
        break;
      default:
        break;
    }
  }
  return us / 1e6;
}

}  // namespace tresmont
