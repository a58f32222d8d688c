/*
 * Builds the controller's commands as raw byte strings. Each builder puts the command letter
 * first, upper case for immediate or lower case for queued, then appends its parameters as single
 * bytes or as little-endian integers clamped to the field's range. Memory-byte, front/back,
 * acceleration, acknowledge and end-of-program always use a fixed upper-case letter and have no
 * queued form. A pause is split into several commands.
 */
#include "controller/Commands.h"

#include <algorithm>

namespace tresmont {

namespace {

int64_t Clamp(int64_t value, int64_t low, int64_t high) {
  return std::clamp(value, low, high);
}

Bytes Start(char letter, bool queued) {
  return Bytes{CommandLetter(letter, queued)};
}

}  // namespace

Bytes CommandBytes(std::string_view text) {
  return Bytes(text.begin(), text.end());
}

// Takes the low width bytes of the two's-complement value, lowest first: 0x01020304 with width 4
// gives 04 03 02 01, and -1 gives FF FF FF FF.
void AppendLittleEndian(Bytes& out, int64_t value, int width) {
  const auto bits = static_cast<uint64_t>(value);
  for (int i = 0; i < width; ++i) out.push_back(static_cast<uint8_t>(bits >> (8 * i)));
}

Bytes BuildLetter(char letter, bool queued) {
  return Start(letter, queued);
}

Bytes BuildHome(uint8_t axisMask, bool queued) {
  Bytes b = Start('B', queued);
  b.push_back(axisMask);
  return b;
}

Bytes BuildSelectSpeed(uint8_t set, bool queued) {
  Bytes b = Start('F', queued);
  b.push_back(set);
  return b;
}

// The result is letter, set, then 2 or 4 period bytes. For example, period 70000 in the Bits16
// form is clamped to 65535 and sent as FF FF.
Bytes BuildSpeedPeriod(uint8_t set, int64_t period, PeriodWidth width, bool queued) {
  Bytes b = Start('V', queued);
  b.push_back(set);
  if (width == PeriodWidth::Bits16) {
    AppendLittleEndian(b, Clamp(period, 0, 0xFFFF), 2);
  } else {
    AppendLittleEndian(b, Clamp(period, 0, 0xFFFFFFFFLL), 4);
  }
  return b;
}

Bytes BuildPower(uint8_t set, int64_t value, int firmwareMajor, bool queued) {
  Bytes b = Start('T', queued);
  b.push_back(set);
  // Below major 6 the value takes one byte, so 300 is sent as 255; from 6 on it takes four bytes.
  if (firmwareMajor < 6) {
    b.push_back(static_cast<uint8_t>(Clamp(value, 0, 255)));
  } else {
    AppendLittleEndian(b, Clamp(value, 0, 0xFFFFFFFFLL), 4);
  }
  return b;
}

Bytes BuildHeat(bool on, uint8_t set, bool queued) {
  Bytes b = Start('R', queued);
  b.push_back(on ? 1 : 0);
  b.push_back(set);
  return b;
}

Bytes BuildOrigin(int32_t x, int32_t y, bool queued) {
  Bytes b = Start('U', queued);
  AppendLittleEndian(b, x, 4);
  AppendLittleEndian(b, y, 4);
  return b;
}

Bytes BuildSetting(uint8_t code, int64_t value, bool queued) {
  Bytes b = Start('S', queued);
  b.push_back(code);
  // The range INT32_MIN..0xFFFFFFFF accepts both signed and unsigned 32-bit values; -1 and
  // 0xFFFFFFFF both come out as FF FF FF FF.
  AppendLittleEndian(b, Clamp(value, INT32_MIN, 0xFFFFFFFFLL), 4);
  return b;
}

Bytes BuildSettingShort(uint8_t code, bool queued) {
  Bytes b = Start('S', queued);
  b.push_back(code);
  return b;
}

Bytes BuildWriteMemoryByte(uint8_t address, uint8_t value) {
  return Bytes{'S', setting::kWriteMemoryByte, address, value};
}

Bytes BuildFrontBack(bool front, bool back) {
  // Bit 0 is front and bit 1 is back, so both towers give 3 and neither gives 0.
  return Bytes{'S', setting::kFrontBack, static_cast<uint8_t>((front ? 1 : 0) + (back ? 2 : 0))};
}

Bytes BuildAcceleration(int64_t factor) {
  Bytes b = CommandBytes("SA");
  AppendLittleEndian(b, Clamp(factor, 1, 14), 4);
  // "SA" plus four factor bytes make 6 bytes, and zeros fill the rest up to 16; a factor of 0 is
  // sent as 1.
  b.resize(16, 0);
  return b;
}

Bytes BuildAckEvent() {
  return CommandBytes("SU");
}

Bytes BuildEndOfProgram() {
  return CommandBytes("SE");
}

std::vector<Bytes> BuildPauses(int64_t ms) {
  std::vector<Bytes> out;
  constexpr int64_t kLongest = 250;
  // For example, 600 ms gives pauses of 250, 250 and 100. Zero or negative ms gives an empty
  // vector. Each n is at most 250, so it fits the single byte.
  while (ms > 0) {
    const int64_t n = std::min(ms, kLongest);
    out.push_back(Bytes{'p', static_cast<uint8_t>(n)});
    ms -= n;
  }
  return out;
}

}  // namespace tresmont
