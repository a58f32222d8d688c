#pragma once
// Machine parameters that follow from the controller's identification: its
// model (product string) and firmware version.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "controller/Firmware.h"

namespace tresmont {

// Equal but for the case of ASCII letters, as model codes are compared.
bool SameLetters(std::string_view a, std::string_view b);

struct MachineParams {
  double ScaleX = 1.0, ScaleY = 1.0, ScaleZ = 1.0;  // steps per 1/100 mm in use
  double BaseScaleX = 1.0, BaseScaleY = 1.0, BaseScaleZ = 1.0;
  int32_t StepsPerRevS = 8000, StepsPerRevW = 8000, StepsPerRevG = 8000;
  int32_t LimitX = 4800, LimitY = 2400;              // travel, mm
  int32_t LimitS = 360;                              // turntable end angle, degrees
  int32_t AreaX = 4800, AreaY = 2400;                // working area, mm
  int32_t MaxRapidSpeed = 1800, MaxCutSpeed = 1800;  // mm/min
  int32_t StepMultiplier = 2;
  double SpeedFactor = 0.0333;
  int32_t SpeedSliderMax = 1800;
  int32_t JogSpeedLimit = 1000;
  int32_t AccelerationFactor = 4;
  bool KFamily = false, RampedHeating = false, IndependentY = false, State64 = false;
  uint8_t TurntableKind = 0;  // 0 none, 1 turntable, 2 rotary axis, 3 two-position table
  FirmwareVersion Firmware;
  int32_t HeatUpTime = 500;  // ms
};

// The first three characters of the product string, the model code.
std::string ModelCode(std::string_view info1);

// One of the eleven K-model codes, letter case ignored.
bool IsKFamilyModel(std::string_view info1);

// The independent-Y models with a tiltable wire ("KSU", "KSX", "KTU"),
// letter case ignored.
bool IsTiltableWireModel(std::string_view info1);

// Nominal scales of the model (exact comparison of the code); 1.0 elsewhere.
struct BaseScales {
  double x = 1.0, y = 1.0, z = 1.0;
};
BaseScales ModelBaseScales(std::string_view info1);

// The speed columns of the model table, applied in row order onto params:
// StepsPerRevS, SpeedFactor (with the firmware doublings), MaxRapidSpeed,
// MaxCutSpeed, StepMultiplier, SpeedSliderMax and RampedHeating. The
// State64 of params decides the speed factor of the "KSP"/"KTP" rows.
void ApplyModelSpeeds(std::string_view info1, const FirmwareVersion& fw, MachineParams& params);

// Default acceleration factor of the model; nullopt for models without one.
std::optional<int32_t> ModelDefaultAcceleration(std::string_view info1, const FirmwareVersion& fw);

// The acceleration factor a cut runs with: the configured one (rounded and
// held to 1..14 as "SA" sends it) when set, else the model's default, which
// the configuration takes when it is read with the controller attached;
// nullopt when neither is known and the controller keeps its own.
std::optional<int32_t> CutAcceleration(double configured, std::string_view info1, const FirmwareVersion& fw);

}  // namespace tresmont
