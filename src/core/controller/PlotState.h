#pragma once
// The program's picture of the controller, refreshed only by the read
// operations of the controller object.
#include <array>
#include <cstdint>
#include <string>

#include "geometry/Points.h"  // tpoint3d

namespace tresmont {

// Axis order of positions: X and Y of the front and back towers, a third
// linear axis and the rotary axes S, G, W.
enum Axis : int { XF = 0, YF, Z, S, XB, YB, G, W, kAxisCount };

struct tPlotPos {
  std::array<int32_t, kAxisCount> v{};
  int32_t& operator[](Axis a) { return v[a]; }
  int32_t operator[](Axis a) const { return v[a]; }
  bool operator==(const tPlotPos&) const = default;
};

struct tRealPlotPos {
  std::array<double, kAxisCount> v{};
  double& operator[](Axis a) { return v[a]; }
  double operator[](Axis a) const { return v[a]; }
};

// Bits of the state word.
namespace sb {
inline constexpr uint64_t kRun = 1ull << 0;        // "sbRun": a motion is in progress
inline constexpr uint64_t kWork = 1ull << 1;       // "sbWork": a program is being executed
inline constexpr uint64_t kPower = 1ull << 2;      // "sbPower": heating output on
inline constexpr uint64_t kBazowanie = 1ull << 3;  // "sbBazowanie": homing in progress
inline constexpr uint64_t kPausedAtPoint = 1ull << 6;
inline constexpr uint64_t kMemoryFull = 1ull << 9;
inline constexpr uint64_t kZadanieStartu = 1ull << 11;  // start button pressed
inline constexpr uint64_t kZadanieStopu = 1ull << 12;   // stop button pressed
inline constexpr uint64_t kAsksToContinue = 1ull << 13;
inline constexpr uint64_t kByloBazowanie = 1ull << 18;  // "sbByloBazowanie": homed
inline constexpr uint64_t kWireBreak = 1ull << 19;
inline constexpr uint64_t kPausedWithHeat = 1ull << 20;
inline constexpr uint64_t kStopHaltsMotionOnly = 1ull << 23;
inline constexpr uint64_t kProgrammableEvent = 1ull << 26;
inline constexpr uint64_t kDriverError = 1ull << 28;
inline constexpr uint64_t kPanelRequest32 = 1ull << 32;
inline constexpr uint64_t kPanelRequest33 = 1ull << 33;
inline constexpr uint64_t kStopRequest34 = 1ull << 34;
}  // namespace sb

// Bits of the wire drive status (omronStatus).
namespace drive {
inline constexpr int32_t kRunning0 = 1 << 0;
inline constexpr int32_t kObrotyWylaczone = 1 << 1;   // drive off
inline constexpr int32_t kObrotyOsiagniete = 1 << 2;  // drive at speed
inline constexpr int32_t kRunning5 = 1 << 5;
inline constexpr int32_t kFalownikGotowy = 1 << 6;  // inverter ready (safety circuit closed)
inline constexpr int32_t kInverterFault = 1 << 14;
}  // namespace drive

struct tplotstate {
  int32_t state = 0;         // low 32 bits of StateExtend; 0 after a failed read
  uint64_t StateExtend = 0;  // the state word
  tPlotPos abspos;           // 1/100 mm (linear) or steps within a revolution (S, G, W)
  tRealPlotPos KatAbsPos;    // degrees of S, G, W
  tPlotPos KrokPos;          // raw steps as read
  uint8_t sel_speed = 0;
  uint8_t sel_power = 0;
  int32_t speed = 0;  // period of the selected set, times StepMultiplier
  int32_t speedp = 0, speedr = 0, speedm = 0, speedpol = 0;
  int32_t speedc = 0;  // period executed now, times StepMultiplier, at most 65535
  uint16_t power = 0;
  uint16_t realPower = 0;
  int32_t error = 0;
  tpoint3d pos0;
  std::string info0, info1, info2;  // vendor, product (model name), serial number
  int32_t info_time = 0, info_ilpl = 0;
  uint8_t PowerMaska = 0;
  int32_t SilaZadana = 0, SilaRzeczywista = 0;
  std::string name2;  // model family: first two characters of info1
  int32_t omronStatus = 0;
  // Front and back X and Y in micrometres for the panel's display.
  int32_t umXF = 0, umYF = 0, umXB = 0, umYB = 0;

  bool Bit(uint64_t mask) const { return (StateExtend & mask) != 0; }
};

}  // namespace tresmont
