#pragma once
// The machines the virtual cutter can pretend to be. A model fixes what the
// program learns at identification (product string, firmware, travels) and
// what the firmware does with it (state word width, independent Y towers,
// turntable, step scales and the timer behind the speed periods).
#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "controller/Firmware.h"

namespace tresmont {

struct CutterModel {
  std::string code;     // "KSP", "KSX", "oZ"
  std::string vendor;   // USB vendor string
  std::string product;  // USB product string; its first characters name the model
  std::string serial;
  FirmwareVersion firmware;
  bool kFamily = false;
  bool independentY = false;  // the two Y towers move on their own
  uint8_t turntableKind = 0;  // as block 26 reports it
  // Steps per 1/100 mm of the linear axes and steps per turn of the table
  // and of the spindle.
  double scaleX = 1.0, scaleY = 1.0;
  int32_t stepsPerRevS = 8000;
  int32_t stepsPerRevW = 8000;  // the spindle
  int32_t stepMultiplier = 2;   // interpolation steps per motor step
  // The firmware's timer: one interpolation step at period p lasts
  // p * speedFactor / (1e6 * scaleX) seconds, which makes the program's
  // period of v mm/min move the wire at v mm/min.
  double speedFactor = 0.0333;
  int32_t travelX = 0, travelY = 0, areaX = 0;  // mm
  int32_t counterMinutes = 0, counterPrograms = 0;
  std::array<int32_t, 4> periods{};  // speed sets at power-up
  bool wireDrive = false;            // a wire drive that must reach speed
  // The program memory protocol ("S" 0x08 to 0x0B) of the firmware upgrade;
  // without it those commands do nothing and block 17 reports driver
  // errors only.
  bool programMemory = true;
  std::chrono::milliseconds driveSpinUp{0};

  // 64-bit state word and the newer status layout.
  bool State64() const { return firmware.AtLeast(9, 13); }
  // Homing done is declared by the program ("S" 0x15) instead of by the
  // firmware itself.
  bool HomingDeclared() const { return firmware.AtLeast(9, 17, 0); }
  // Seconds one interpolation step takes per unit of period.
  double PeriodUnitSeconds() const { return speedFactor / (1e6 * scaleX); }
};

// The presets: "KSP" (K family, 32-bit state, firmware 7.40), "KSX" (K family,
// 64-bit state, independent Y, rotary table, firmware 9.17) and "oZ" (older
// non-K machine, firmware 5.70).
const std::vector<CutterModel>& CutterModels();

// The preset whose code equals code, letter case ignored.
std::optional<CutterModel> FindCutterModel(std::string_view code);

// The preset started by a bare VirtualCutter switch.
inline constexpr std::string_view kDefaultCutterModel = "KSP";

}  // namespace tresmont
