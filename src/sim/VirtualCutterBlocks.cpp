// The answer blocks (indexed strings) of the virtual cutter, in the layout
// the program's decoders read.
#include <algorithm>

#include "controller/AnswerBlocks.h"
#include "sim/VirtualCutter.h"

namespace tresmont {

namespace {

// Writes values little-endian at given byte offsets of one answer block, building the wider
// writers from the narrower ones so byte order is the same everywhere; U16(4, 0x1234) puts 0x34 at
// offset 4 and 0x12 at offset 5.
class Filler {
 public:
  explicit Filler(std::span<uint8_t, HidPort::kStringSize> out) : out_(out) {}
  void U8(std::size_t at, uint8_t v) { out_[at] = v; }
  void U16(std::size_t at, uint16_t v) {
    out_[at] = static_cast<uint8_t>(v);
    out_[at + 1] = static_cast<uint8_t>(v >> 8);
  }
  void U32(std::size_t at, uint32_t v) {
    U16(at, static_cast<uint16_t>(v));
    U16(at + 2, static_cast<uint16_t>(v >> 16));
  }
  // Negative positions are stored as two's complement, so -1 becomes FF FF FF FF.
  void I32(std::size_t at, int64_t v) {
    // Positions beyond 32 bits are reported at the end of the range.
    U32(at, static_cast<uint32_t>(static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX))));
  }
  void U64(std::size_t at, uint64_t v) {
    U32(at, static_cast<uint32_t>(v));
    U32(at + 4, static_cast<uint32_t>(v >> 32));
  }

 private:
  std::span<uint8_t, HidPort::kStringSize> out_;
};

}  // namespace

// Reads four bytes of memory_ from address as a little-endian word by shifting in the highest byte
// first; bytes 01 02 03 04 give 0x04030201. The caller keeps address + 3 inside memory_.
uint32_t VirtualCutter::MemoryU32(int address) const {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | memory_[static_cast<std::size_t>(address + i)];
  return v;
}

// Each case writes only its own offsets of out; other bytes of the block are not touched here.
void VirtualCutter::FillBlock(uint8_t index, std::span<uint8_t, kStringSize> out) {
  Filler f(out);
  switch (index) {
    case block::kStatus: {
      // State() runs Update() first, so the position read next is taken at the advanced machine
      // time.
      const uint64_t state = State();
      const CutterPosition p = PositionAt(nowUs_);
      // Byte 1: the power set whose heating output is on, as a bit.
      f.U8(1, heating_ ? static_cast<uint8_t>(1u << std::min<uint8_t>(powerSet_, 7)) : 0);
      f.U32(2, static_cast<uint32_t>(state));
      // With 64-bit state the full state fills bytes 6 to 13 and pushes X front to 14 and Y front
      // to 18, with Y back at 30; with 32-bit state X front and Y front take 6 and 10. The
      // turntable sits at 22 in both layouts.
      if (model_.State64()) {
        f.U64(6, state);
        f.I32(14, p[kCutXFront]);
        f.I32(18, p[kCutYFront]);
        f.I32(30, p[kCutYBack]);
      } else {
        f.I32(6, p[kCutXFront]);
        f.I32(10, p[kCutYFront]);
      }
      f.I32(22, p[kCutTurntable]);
      break;
    }
    case block::kSpeeds:
      f.U8(0, speedSet_);
      // Period i goes to offset 2 + 4i; period 3, for example, lands at 14.
      for (std::size_t i = 0; i < periods_.size(); ++i) f.U32(2 + 4 * i, static_cast<uint32_t>(periods_[i]));
      // The period being executed; 0 at standstill (the panel then shows no
      // speed).
      f.U32(18, static_cast<uint32_t>(ExecutingPeriod()));
      break;
    case block::kPower:
      f.U8(0, powerSet_);
      // The K family reports five 16-bit power values from offset 2; other models report eight
      // 32-bit values, then the power actually flowing at 34, capped to 16 bits.
      if (model_.kFamily) {
        for (std::size_t i = 0; i < 5; ++i) f.U16(2 + 2 * i, static_cast<uint16_t>(power_[i]));
      } else {
        for (std::size_t i = 0; i < 8; ++i) f.U32(2 + 4 * i, power_[i]);
        const bool flowing = heating_ && !wireBroken_;
        f.U16(34, flowing ? static_cast<uint16_t>(std::min<uint32_t>(power_[powerSet_], 0xFFFF)) : 0);
      }
      break;
    case block::kInfo: {
      // Adds the heating run still in progress. The minute counter divides by 60,000,000 µs and
      // truncates, so 150 s of heating adds 2 minutes.
      const int64_t heatedUs = heatingUs_ + (heating_ ? nowUs_ - heatingSinceUs_ : 0);
      f.I32(2, model_.travelX);
      f.I32(6, model_.travelY);
      f.I32(10, model_.areaX);
      f.I32(14, model_.counterMinutes + heatedUs / 60'000'000);
      f.I32(18, model_.counterPrograms + programsStarted_);
      break;
    }
    case block::kDriveStatus:
      f.U32(2, static_cast<uint32_t>(DriveStatus()));
      break;
    case block::kDriverErrors:
      if (flashMode_) {
        // The stored controller program: its version, then one word per read.
        const uint16_t first = flash_[0];
        // An erased version word (0xFFFF) is reported as 0.0.
        f.U8(0, first == 0xFFFF ? 0 : static_cast<uint8_t>(first & 0xFF));
        f.U8(1, first == 0xFFFF ? 0 : static_cast<uint8_t>(first >> 8));
        // Once the pointer passes the end, each read answers 0xFFFF and the pointer stays put.
        f.U16(6, flashPointer_ < flash_.size() ? flash_[flashPointer_] : 0xFFFF);
        if (flashPointer_ < flash_.size()) ++flashPointer_;
      } else {
        f.U8(2, driverCode_);
        f.U8(6, driverAxes_);
      }
      break;
    case block::kCalibration:
      f.U32(2, MemoryU32(68));
      f.U32(6, MemoryU32(72));
      f.U32(10, MemoryU32(76));
      break;
    case block::kVersion:
      f.U8(0, static_cast<uint8_t>(model_.firmware.major));
      f.U8(1, static_cast<uint8_t>(model_.firmware.minor));
      // Byte 10 is written only from firmware 9.12 on.
      if (model_.firmware.AtLeast(9, 12)) f.U8(10, static_cast<uint8_t>(model_.firmware.build));
      break;
    case block::kMachineMemory:
      f.U8(0, memory_[177]);
      f.U8(1, memory_[178]);
      f.U32(2, MemoryU32(180));
      f.U32(6, MemoryU32(184));
      f.U32(10, MemoryU32(188));
      f.U32(14, MemoryU32(192));
      f.U32(18, MemoryU32(196));
      f.U8(22, memory_[179]);
      f.U8(23, memory_[159]);
      f.U8(24, memory_[kTurntableKindAddress]);
      break;
    case block::kPanelCounter:
      if (model_.State64()) f.U32(2, static_cast<uint32_t>(panelStatus_));
      break;
    default:
      break;  // an index the firmware does not know answers zeros
  }
}

}  // namespace tresmont
