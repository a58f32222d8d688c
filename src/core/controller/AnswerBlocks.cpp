/*
 * Decodes the controller's answer blocks at fixed offsets. Every wider reader is built from
 * BlockU8, whose bounds check makes any byte past the block's end read as 0. The state64 and
 * kFamily flags choose between two layouts of the same block.
 */
#include "controller/AnswerBlocks.h"

#include <bit>

namespace tresmont {

uint8_t BlockU8(Block b, std::size_t offset) {
  // An offset equal to the size is already past the end and yields 0.
  return offset < b.size() ? b[offset] : 0;
}

uint16_t BlockU16(Block b, std::size_t offset) {
  // Bytes 0x34 0x12 give 0x1234; if only the first byte is present, the result is 0x0034.
  return static_cast<uint16_t>(BlockU8(b, offset) | (BlockU8(b, offset + 1) << 8));
}

uint32_t BlockU32(Block b, std::size_t offset) {
  return static_cast<uint32_t>(BlockU16(b, offset)) | (static_cast<uint32_t>(BlockU16(b, offset + 2)) << 16);
}

int32_t BlockI32(Block b, std::size_t offset) {
  // The unsigned bits are reinterpreted, so 0xFFFFFFFF gives -1.
  return static_cast<int32_t>(BlockU32(b, offset));
}

uint64_t BlockU64(Block b, std::size_t offset) {
  return static_cast<uint64_t>(BlockU32(b, offset)) | (static_cast<uint64_t>(BlockU32(b, offset + 4)) << 32);
}

float BlockF32(Block b, std::size_t offset) {
  // The 32 bits are taken as IEEE float bits, not converted from an integer.
  return std::bit_cast<float>(BlockU32(b, offset));
}

StatusBlock DecodeStatus(Block b, bool state64) {
  StatusBlock s;
  s.powerMaska = BlockU8(b, 1);
  if (state64) {
    s.stateExtend = BlockU64(b, 6);
    s.x = BlockI32(b, 14);
    s.yFront = BlockI32(b, 18);
    s.yBack = BlockI32(b, 30);
  } else {
    // Going through int64_t sign-extends the word, so 0x80000000 becomes 0xFFFFFFFF80000000.
    s.stateExtend = static_cast<uint64_t>(static_cast<int64_t>(BlockI32(b, 2)));
    s.x = BlockI32(b, 6);
    s.yFront = BlockI32(b, 10);
  }
  // Both layouts keep the turntable at offset 22.
  s.turntable = BlockI32(b, 22);
  return s;
}

SpeedsBlock DecodeSpeeds(Block b) {
  SpeedsBlock s;
  s.selected = BlockU8(b, 0);
  for (std::size_t i = 0; i < s.periods.size(); ++i) s.periods[i] = BlockI32(b, 2 + 4 * i);
  s.current = BlockI32(b, 18);
  return s;
}

PowerBlock DecodePower(Block b, bool kFamily) {
  PowerBlock p;
  p.selected = BlockU8(b, 0);
  if (kFamily) {
    p.count = 5;
    for (int i = 0; i < p.count; ++i) p.values[i] = BlockU16(b, 2 + 2 * i);
  } else {
    p.count = 8;
    for (int i = 0; i < p.count; ++i) p.values[i] = BlockU32(b, 2 + 4 * i);
    // The eight 32-bit values fill offsets 2 to 33, so the measured power follows at 34.
    p.realPower = BlockU16(b, 34);
  }
  return p;
}

InfoBlock DecodeInfo(Block b) {
  return InfoBlock{BlockI32(b, 2), BlockI32(b, 6), BlockI32(b, 10), BlockI32(b, 14), BlockI32(b, 18)};
}

int32_t DecodeDriveStatus(Block b) {
  return BlockI32(b, 2);
}

DriverErrorsBlock DecodeDriverErrors(Block b) {
  // The axes byte and programWord both start at offset 6; programWord also takes byte 7.
  return DriverErrorsBlock{BlockU8(b, 2), BlockU8(b, 6), BlockU8(b, 0), BlockU8(b, 1), BlockU16(b, 6)};
}

CalibrationBlock DecodeCalibration(Block b) {
  return {BlockF32(b, 2), BlockF32(b, 6), BlockF32(b, 10)};
}

FirmwareVersion DecodeVersion(Block b) {
  FirmwareVersion v;
  v.major = BlockU8(b, 0);
  v.minor = BlockU8(b, 1);
  // AtLeast checks the major and minor just read, so 9.11 gets build 0.
  v.build = v.AtLeast(9, 12) ? BlockU8(b, 10) : 0;
  return v;
}

MachineMemoryBlock DecodeMachineMemory(Block b) {
  MachineMemoryBlock m;
  // Read as signed, so 0xFF becomes -1.
  m.overTableY1 = static_cast<int8_t>(BlockU8(b, 0));
  m.overTableY2 = static_cast<int8_t>(BlockU8(b, 1));
  m.frameSpacing = BlockI32(b, 2);
  m.actuatorExtension = BlockI32(b, 6);
  m.wheelDiameter = BlockI32(b, 10);
  m.wheelToTableAxis = BlockI32(b, 14);
  m.tableAxisX = BlockI32(b, 18);
  m.tableSafeHeight = BlockU8(b, 22);
  m.maxWireInclination = BlockU8(b, 23);
  m.turntableKind = BlockU8(b, 24);
  return m;
}

int32_t DecodePanelCounter(Block b, bool state64) {
  return state64 ? BlockI32(b, 2) : 0;
}

}  // namespace tresmont
