#pragma once
// Decoders of the controller's answer blocks (indexed strings). A block is
// whatever bytes arrived; offsets beyond its end read as 0, so a short,
// empty or garbled block decodes without reading out of bounds.
#include <array>
#include <cstdint>
#include <span>

#include "controller/Firmware.h"

namespace tresmont {

// Block numbers.
namespace block {
inline constexpr int kStatus = 10;
inline constexpr int kSpeeds = 12;
inline constexpr int kPower = 13;
inline constexpr int kInfo = 14;
inline constexpr int kDriveStatus = 16;
inline constexpr int kDriverErrors = 17;
inline constexpr int kCalibration = 18;
inline constexpr int kVersion = 19;
inline constexpr int kMachineMemory = 26;
inline constexpr int kPanelCounter = 27;
}  // namespace block

using Block = std::span<const uint8_t>;

// Little-endian fields of a block; 0 beyond its end.
uint8_t BlockU8(Block b, std::size_t offset);
uint16_t BlockU16(Block b, std::size_t offset);
uint32_t BlockU32(Block b, std::size_t offset);
int32_t BlockI32(Block b, std::size_t offset);
uint64_t BlockU64(Block b, std::size_t offset);
float BlockF32(Block b, std::size_t offset);

// Block 10: state word and positions. state64 selects the newer layout.
struct StatusBlock {
  uint8_t powerMaska = 0;
  uint64_t stateExtend = 0;  // the 32-bit word sign-extended in the older layout
  int32_t x = 0;
  int32_t yFront = 0;
  int32_t yBack = 0;  // newer layout only
  int32_t turntable = 0;
};
StatusBlock DecodeStatus(Block b, bool state64);

// Block 12: selected speed set, four period values, the period executed now.
struct SpeedsBlock {
  uint8_t selected = 0;
  std::array<int32_t, 4> periods{};
  int32_t current = 0;
};
SpeedsBlock DecodeSpeeds(Block b);

// Block 13: selected power set and the power values (five 16-bit on the K
// family, eight 32-bit and the measured power elsewhere).
struct PowerBlock {
  uint8_t selected = 0;
  std::array<uint32_t, 8> values{};
  int count = 0;
  uint16_t realPower = 0;
};
PowerBlock DecodePower(Block b, bool kFamily);

// Block 14: travels, working area and operating counters.
struct InfoBlock {
  int32_t limitX = 0;
  int32_t limitY = 0;
  int32_t areaX = 0;
  int32_t infoTime = 0;
  int32_t infoIlpl = 0;
};
InfoBlock DecodeInfo(Block b);

// Block 16: wire drive and inverter status.
int32_t DecodeDriveStatus(Block b);

// Block 17: driver errors; after "S" 0x08 the same block carries the stored
// program's version and one program word.
struct DriverErrorsBlock {
  uint8_t errorCode = 0;
  uint8_t axes = 0;  // bit 0 X, bit 1 Y1, bit 3 Y2, bit 2 Z
  uint8_t programMajor = 0;
  uint8_t programMinor = 0;
  uint16_t programWord = 0;
};
DriverErrorsBlock DecodeDriverErrors(Block b);

// Block 18: calibration factors as stored (not yet checked).
struct CalibrationBlock {
  float x = 0, y = 0, z = 0;
};
CalibrationBlock DecodeCalibration(Block b);

// Block 19: firmware version; the build byte counts from 9.12.
FirmwareVersion DecodeVersion(Block b);

// Block 26: the controller's stored machine parameters.
struct MachineMemoryBlock {
  int8_t overTableY1 = 0;
  int8_t overTableY2 = 0;
  int32_t frameSpacing = 0;
  int32_t actuatorExtension = 0;
  int32_t wheelDiameter = 0;
  int32_t wheelToTableAxis = 0;
  int32_t tableAxisX = 0;
  uint8_t tableSafeHeight = 0;
  uint8_t maxWireInclination = 0;
  uint8_t turntableKind = 0;
};
MachineMemoryBlock DecodeMachineMemory(Block b);

// Block 27: status value of the roof-panel machine (0 without state64).
int32_t DecodePanelCounter(Block b, bool state64);

}  // namespace tresmont
