#pragma once
// Which pages and groups of the configuration window show, for the attached
// controller and the program's switches, and how the length and speed
// fields show their values in each display unit.
#include <string>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "controller/Firmware.h"

namespace tresmont {

// What the window needs to know of the attached controller.
struct KonfigMachine {
  bool present = false;
  std::string model;  // the controller's product string
  FirmwareVersion firmware;
  bool independentY = false;
  int turntableKind = 0;  // 3: the two-position table
  bool rampedHeating = false;
};

struct KonfigPageVisibility {
  // Pages, in the window's order.
  bool Tabsheet2 = true;             // work parameters, always
  bool ploter = false;               // switch "StolObrotowy"
  bool tabSeryjne = false;           // never shown; its field stays a setting
  bool tabInne = true;               // always
  bool tabParMaszyny = false;        // independent-Y machine or switch "ExtConfig"
  bool tsKSX = false;                // "KSX" model or switch "KSX"
  bool tsZnakowarka = false;         // as tsKSX
  bool tsSecondApplication = false;  // key "OnlyMachine" has a value
  // Groups.
  bool pVnaProstych = false;                       // firmware above 7.15
  bool pAccelerationRatio = false;                 // switch "AccelerationRatio"
  bool chkPowiadomieniePrzedObrotemStolu = false;  // the two-position table
  bool skalaAndFrame = true;                       // drawing scale and frame; hidden on "KSX"
  bool gbKalibracja = true;                        // per-cent corrections: firmware below 5.66
  bool gbCalibration = false;                      // stored factors: firmware 5.66 or later
  int workModeListSize = 6;  // entries of the work-mode list; all six without a controller
};

KonfigPageVisibility KonfigVisibility(const CommandLine& cmd, const KonfigMachine& machine);

// The controller keeps its calibration factors from firmware 5.66 on.
bool StoresCalibration(const FirmwareVersion& firmware);

// The fields shown in the display unit (their stored values stay in
// millimetres or mm/min); every other length field keeps millimetres.
const std::vector<std::string_view>& DisplayUnitFields();

// Decimals and step of a display-unit field in the given unit: 1, 2 or 3
// decimals for millimetre, inch, foot (the join tolerance one more).
struct UnitFieldLayout {
  int digits = 0;
  double incrementMm = 0;  // the step written to the store, in millimetres
};
UnitFieldLayout DisplayUnitLayout(std::string_view fieldName, int unit);

// The unit's name as labels show it: "mm", "in", "ft".
const char* DisplayUnitName(int unit);

}  // namespace tresmont
