#pragma once
// The controller's parameter memory: where each stored parameter lies, how
// wide it is, and the one checked way to write it. Every write goes through
// WriteMemoryParameter, which refuses a value the parameter cannot hold
// (out of its range, not a number) before a single byte is sent: a value
// that wrapped around in the controller would move the machine by a wrong
// geometry.
//
// The map holds every parameter the program writes: the calibration factors
// and the machine geometry (block 26 reports the geometry back).
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace tresmont {

class Controller;
struct MachineMemory;

enum class MemoryWidth {
  SignedByte,    // 1 byte, -128 .. 127
  UnsignedByte,  // 1 byte, 0 .. 255
  Int32,         // 4 bytes little-endian, signed
  Float32,       // 4 bytes little-endian, IEEE single precision
};

struct MemoryParameter {
  std::string_view name;
  uint8_t address;
  MemoryWidth width;
};

namespace memory {
inline constexpr MemoryParameter kCalibrationX{"calibration X", 68, MemoryWidth::Float32};
inline constexpr MemoryParameter kCalibrationY{"calibration Y", 72, MemoryWidth::Float32};
inline constexpr MemoryParameter kCalibrationZ{"calibration Z", 76, MemoryWidth::Float32};
inline constexpr MemoryParameter kMaxWireInclination{"MaxWireInclination", 159, MemoryWidth::UnsignedByte};
inline constexpr MemoryParameter kOverTableY1{"OverTableY1", 177, MemoryWidth::SignedByte};
inline constexpr MemoryParameter kOverTableY2{"OverTableY2", 178, MemoryWidth::SignedByte};
inline constexpr MemoryParameter kTableSafeHeight{"TableSafeHeight", 179, MemoryWidth::UnsignedByte};
inline constexpr MemoryParameter kFrameSpacing{"FrameSpacing", 180, MemoryWidth::Int32};
inline constexpr MemoryParameter kActuatorExtension{"ActuatorExtension", 184, MemoryWidth::Int32};
inline constexpr MemoryParameter kWheelDiameter{"WheelDiameter", 188, MemoryWidth::Int32};
inline constexpr MemoryParameter kWheelToTableAxis{"WheelToTableAxis", 192, MemoryWidth::Int32};
inline constexpr MemoryParameter kTableAxisX{"TableAxisX", 196, MemoryWidth::Int32};
}  // namespace memory

// Every parameter above, in address order.
std::span<const MemoryParameter> MemoryParameters();
// The parameter of that name, or null.
const MemoryParameter* FindMemoryParameter(std::string_view name);
// The geometry parameters (all but the calibration factors), in address order.
std::span<const MemoryParameter> GeometryParameters();
// The value the program holds for a geometry parameter after the last read
// of block 26; NaN for a calibration factor (block 18 reports those).
double MemoryParameterValue(const MachineMemory& memory, const MemoryParameter& p);

struct MemoryRange {
  double min = 0, max = 0;
};
// The values a width holds (for Float32 the largest finite single).
MemoryRange RangeOf(MemoryWidth width);

enum class MemoryValueCheck {
  Ok,
  NotANumber,  // NaN or infinite
  OutOfRange,  // beyond what the parameter holds
};

// The value as it is stored: rounded to an integer (halves to even) for the
// integer widths, as is for Float32; then checked against the width.
struct MemoryValue {
  MemoryValueCheck check = MemoryValueCheck::Ok;
  double stored = 0;  // the rounded value
  uint32_t bits = 0;  // the bytes to write, little-endian in a 32-bit word
};
MemoryValue CheckMemoryValue(const MemoryParameter& p, double value);

enum class MemoryWriteResult {
  Written,
  Refused,     // the value failed CheckMemoryValue: nothing was sent
  LinkFailed,  // a byte could not be sent (the link reported it)
};
MemoryWriteResult WriteMemoryParameter(Controller& controller, const MemoryParameter& p, double value);

// The three calibration factors (X, Y, Z) at 68, 72 and 76. All three are
// checked first (finite and positive) and nothing is sent unless all pass.
MemoryWriteResult WriteCalibrationFactors(Controller& controller, const std::array<float, 3>& factors);

}  // namespace tresmont
