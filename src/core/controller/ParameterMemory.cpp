/*
 * Maps the controller's parameter memory as a fixed table of names, addresses and widths, with
 * lookups over it and checked writes. CheckMemoryValue rounds a value to its stored form, tests it
 * against the width's range and packs its bits. WriteMemoryParameter sends those bits through the
 * controller, as one byte or as one 32-bit word, only when that check passes.
 * WriteCalibrationFactors checks all three factors before it writes any.
 */
#include "controller/ParameterMemory.h"

#include <bit>
#include <cmath>
#include <limits>

#include "controller/Controller.h"
#include "geometry/Units.h"

namespace tresmont {

namespace {
// The three calibration factors must stay first, because GeometryParameters skips exactly
// kCalibrationCount entries.
constexpr MemoryParameter kAll[] = {
    memory::kCalibrationX,       memory::kCalibrationY,     memory::kCalibrationZ,
    memory::kMaxWireInclination, memory::kOverTableY1,      memory::kOverTableY2,
    memory::kTableSafeHeight,    memory::kFrameSpacing,     memory::kActuatorExtension,
    memory::kWheelDiameter,      memory::kWheelToTableAxis, memory::kTableAxisX};
constexpr std::size_t kCalibrationCount = 3;
}  // namespace

std::span<const MemoryParameter> MemoryParameters() {
  return kAll;
}

std::span<const MemoryParameter> GeometryParameters() {
  return std::span<const MemoryParameter>(kAll).subspan(kCalibrationCount);
}

// Names are compared exactly, letter case included.
const MemoryParameter* FindMemoryParameter(std::string_view name) {
  for (const MemoryParameter& p : kAll)
    if (p.name == name) return &p;
  return nullptr;
}

double MemoryParameterValue(const MachineMemory& m, const MemoryParameter& p) {
  // The calibration addresses fall through to the default and give NaN.
  switch (p.address) {
    case memory::kMaxWireInclination.address:
      return m.MaxWireInclination;
    case memory::kOverTableY1.address:
      return m.OverTableY1;
    case memory::kOverTableY2.address:
      return m.OverTableY2;
    case memory::kTableSafeHeight.address:
      return m.TableSafeHeight;
    case memory::kFrameSpacing.address:
      return m.FrameSpacing;
    case memory::kActuatorExtension.address:
      return m.ActuatorExtension;
    case memory::kWheelDiameter.address:
      return m.WheelDiameter;
    case memory::kWheelToTableAxis.address:
      return m.WheelToTableAxis;
    case memory::kTableAxisX.address:
      return m.TableAxisX;
    default:
      return std::numeric_limits<double>::quiet_NaN();
  }
}

MemoryRange RangeOf(MemoryWidth width) {
  switch (width) {
    case MemoryWidth::SignedByte:
      return {-128, 127};
    case MemoryWidth::UnsignedByte:
      return {0, 255};
    case MemoryWidth::Int32:
      return {-2147483648.0, 2147483647.0};
    case MemoryWidth::Float32:
      return {-double(std::numeric_limits<float>::max()), double(std::numeric_limits<float>::max())};
  }
  // Reached only for a value outside the enum; the empty range 0..0 then lets only zero pass.
  return {};
}

MemoryValue CheckMemoryValue(const MemoryParameter& p, double value) {
  MemoryValue r;
  if (!std::isfinite(value)) {
    r.check = MemoryValueCheck::NotANumber;
    return r;
  }
  // Rounding comes before the range test, so for a SignedByte 127.4 passes as 127, while 127.5
  // rounds to even 128 and is refused.
  r.stored = p.width == MemoryWidth::Float32 ? value : RoundHalfEven(value);
  const MemoryRange range = RangeOf(p.width);
  // Passing this test keeps the int32_t and float conversions below within range.
  if (r.stored < range.min || r.stored > range.max) {
    r.check = MemoryValueCheck::OutOfRange;
    return r;
  }
  switch (p.width) {
    case MemoryWidth::SignedByte:
    case MemoryWidth::UnsignedByte:
      // A negative byte keeps its two's-complement low byte, so -1 becomes 0xFF.
      r.bits = uint32_t(int32_t(r.stored)) & 0xFF;
      break;
    case MemoryWidth::Int32:
      r.bits = uint32_t(int32_t(r.stored));
      break;
    case MemoryWidth::Float32:
      // A Float32 is sent as its IEEE single bit pattern in the 32-bit word.
      r.bits = std::bit_cast<uint32_t>(float(r.stored));
      break;
  }
  return r;
}

MemoryWriteResult WriteMemoryParameter(Controller& controller, const MemoryParameter& p, double value) {
  const MemoryValue v = CheckMemoryValue(p, value);
  if (v.check != MemoryValueCheck::Ok) return MemoryWriteResult::Refused;
  // Byte widths go as one byte; Int32 and Float32 both go as the 32-bit bits.
  const bool sent = p.width == MemoryWidth::SignedByte || p.width == MemoryWidth::UnsignedByte
                        ? controller.WriteMemoryByte(p.address, int(v.bits))
                        : controller.WriteMemoryInt(p.address, v.bits);
  return sent ? MemoryWriteResult::Written : MemoryWriteResult::LinkFailed;
}

MemoryWriteResult WriteCalibrationFactors(Controller& controller, const std::array<float, 3>& factors) {
  const MemoryParameter params[] = {memory::kCalibrationX, memory::kCalibrationY, memory::kCalibrationZ};
  // The test !(x > 0) refuses zero, negatives and NaN before CheckMemoryValue runs.
  for (int a = 0; a < 3; ++a)
    if (!(factors[a] > 0.0f) || CheckMemoryValue(params[a], factors[a]).check != MemoryValueCheck::Ok)
      return MemoryWriteResult::Refused;
  // Writes go X, Y, Z and stop at the first failure, so factors written before it stay written.
  for (int a = 0; a < 3; ++a) {
    const MemoryWriteResult r = WriteMemoryParameter(controller, params[a], factors[a]);
    if (r != MemoryWriteResult::Written) return r;
  }
  return MemoryWriteResult::Written;
}

}  // namespace tresmont
