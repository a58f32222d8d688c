#pragma once
// Byte-exact builders of the controller's commands. A command is a byte
// string: a letter (upper case runs at once, lower case is stored in the
// program memory and runs after "G") followed by little-endian parameters.
// Commands stay bytes from the builder to the report; no text codec is
// involved. Every builder keeps each value within its field's width.
#include <cstdint>
#include <string_view>
#include <vector>

namespace tresmont {

using Bytes = std::vector<uint8_t>;

// The letter in its immediate (upper case) or queued (lower case) form.
constexpr uint8_t CommandLetter(char letter, bool queued) {
  const uint8_t upper = static_cast<uint8_t>(letter) & ~uint8_t{0x20};
  return queued ? static_cast<uint8_t>(upper | 0x20) : upper;
}

// Bytes of a literal command such as "X" or "SE".
Bytes CommandBytes(std::string_view text);

// Appends value as width little-endian bytes (two's complement).
void AppendLittleEndian(Bytes& out, int64_t value, int width);

// One-letter commands.
namespace cmd {
inline constexpr char kConnect = 'X';
inline constexpr char kStop = 'Y';
inline constexpr char kPause = 'Q';
inline constexpr char kResume = 'K';
inline constexpr char kGo = 'G';
inline constexpr char kClear = 'C';
}  // namespace cmd
Bytes BuildLetter(char letter, bool queued = false);

// Homing axis mask bits of "B".
namespace home {
inline constexpr uint8_t kX = 0x01;
inline constexpr uint8_t kY = 0x02;
inline constexpr uint8_t kYBack = 0x20;
inline constexpr uint8_t kTurntable = 0x80;
}  // namespace home
Bytes BuildHome(uint8_t axisMask, bool queued = false);

// Speed sets: 0 rapid, 1 work, 2 manual, 3 the fourth set.
Bytes BuildSelectSpeed(uint8_t set, bool queued = false);

// "V": period value of a speed set, 32-bit (6 bytes) or, for the short form of
// the controllers outside the K family, 16-bit (4 bytes). The period is
// limited to the field: negative gives 0, too large the field's maximum.
enum class PeriodWidth { Bits16, Bits32 };
Bytes BuildSpeedPeriod(uint8_t set, int64_t period, PeriodWidth width, bool queued = false);

// "T": power set (1 work, 2 manual, 3 shaped wire) to value; one byte below
// firmware major 6 (limited to 0..255), otherwise 32-bit.
Bytes BuildPower(uint8_t set, int64_t value, int firmwareMajor, bool queued = false);

// "R": heating output on or off with a power set.
Bytes BuildHeat(bool on, uint8_t set, bool queued = false);

// "U": program origin in steps.
Bytes BuildOrigin(int32_t x, int32_t y, bool queued = false);

// Sub-commands of "S".
namespace setting {
inline constexpr uint8_t kLayerStop = 0x03;  // queued only, value 0
inline constexpr uint8_t kHeavy = 0x02;
inline constexpr uint8_t kWireOutput = 0x04;
inline constexpr uint8_t kUnits = 0x06;
inline constexpr uint8_t kOpenProgramMemory = 0x08;
inline constexpr uint8_t kEraseProgramMemory = 0x09;
inline constexpr uint8_t kWriteProgramWord = 0x0A;
inline constexpr uint8_t kRestart = 0x0B;
inline constexpr uint8_t kWriteMemoryByte = 0x0D;
inline constexpr uint8_t kFrontBack = 0x0E;
inline constexpr uint8_t kPanelStatus = 0x0F;
inline constexpr uint8_t kAckRequest32 = 0x10;
inline constexpr uint8_t kAckRequest33 = 0x11;
inline constexpr uint8_t kAckStop34 = 0x12;
inline constexpr uint8_t kSetStateBits = 0x13;
inline constexpr uint8_t kClearStateBits = 0x14;
inline constexpr uint8_t kHomingDone = 0x15;
}  // namespace setting
// "S" code and a 32-bit value (6 bytes).
Bytes BuildSetting(uint8_t code, int64_t value, bool queued = false);
// "S" code alone (2 bytes).
Bytes BuildSettingShort(uint8_t code, bool queued = false);
// "S" 0x0D: one byte of the parameter memory.
Bytes BuildWriteMemoryByte(uint8_t address, uint8_t value);
// "S" 0x0E: 1 front tower, 2 back tower, 3 both.
Bytes BuildFrontBack(bool front, bool back);
// "SA": acceleration factor, limited to 1..14, padded to 16 bytes.
Bytes BuildAcceleration(int64_t factor);
// "SU": acknowledge the programmable event.
Bytes BuildAckEvent();
// "SE": end of program (queued streams only).
Bytes BuildEndOfProgram();

// "p" n: pauses of ms milliseconds as commands of at most 250 ms each (none
// for ms <= 0).
std::vector<Bytes> BuildPauses(int64_t ms);

}  // namespace tresmont
