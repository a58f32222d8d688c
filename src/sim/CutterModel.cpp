/*
 * Holds the three preset machine models, built once into a static list, and finds one by its code
 * with letter case ignored. Each preset's four speed sets are converted from mm/min to periods
 * with that preset's own speed factor, the same way the program does it.
 */
#include "sim/CutterModel.h"

#include <algorithm>
#include <cctype>

namespace tresmont {

namespace {

// Period of v mm/min at multiplier m and speed factor f, as the program
// computes it.
int32_t Period(double mmPerMin, int32_t m, double f) {
  // Rounds to the nearest whole period. Example: 5000 mm/min at multiplier 2 and factor 0.25 gives
  // 600000 / 2500 = 240.
  return static_cast<int32_t>(600000.0 / (mmPerMin * m * f) + 0.5);
}

CutterModel Ksp() {
  CutterModel m;
  m.code = "KSP";
  m.vendor = "QuorVant";
  m.product = "KSP-230";
  m.serial = "VC-KSP-0001";
  m.firmware = {7, 40, 0};
  m.kFamily = true;
  m.scaleX = m.scaleY = 9.523809523809524;
  m.stepsPerRevS = 2000000;
  m.speedFactor = 0.25;  // 0.125 doubled from firmware 7.34
  m.travelX = 2500;
  m.travelY = 1300;
  m.areaX = 2400;
  m.counterMinutes = 18250;
  m.counterPrograms = 3120;
  // The four speed sets loaded at power-up, here 5000, 1000, 500 and 2500 mm/min.
  m.periods = {Period(5000, 2, m.speedFactor), Period(1000, 2, m.speedFactor), Period(500, 2, m.speedFactor),
               Period(2500, 2, m.speedFactor)};
  return m;
}

CutterModel Ksx() {
  CutterModel m;
  m.code = "KSX";
  m.vendor = "QuorVant";
  m.product = "KSX-280";
  m.serial = "VC-KSX-0001";
  m.firmware = {9, 17, 0};
  m.kFamily = true;
  m.independentY = true;
  m.turntableKind = 2;
  m.scaleX = m.scaleY = 4.761904761904762;
  m.stepsPerRevS = 2002500;
  m.speedFactor = 0.1388888;  // 0.0694444 doubled from firmware 7.34
  m.travelX = 3000;
  m.travelY = 1500;
  m.areaX = 2900;
  m.counterMinutes = 4410;
  m.counterPrograms = 811;
  m.periods = {Period(10000, 2, m.speedFactor), Period(1000, 2, m.speedFactor), Period(500, 2, m.speedFactor),
               Period(3000, 2, m.speedFactor)};
  m.wireDrive = true;
  // The wire drive needs this time to reach speed.
  m.driveSpinUp = std::chrono::milliseconds(800);
  return m;
}

CutterModel OZ() {
  CutterModel m;
  m.code = "oZ";
  m.vendor = "QuorVant";
  m.product = "oZ-1208";
  m.serial = "VC-OZ-0001";
  m.firmware = {5, 70, 0};
  m.scaleX = m.scaleY = 1.0;
  m.stepsPerRevS = 8000;
  m.speedFactor = 0.0333;
  m.travelX = 1200;
  m.travelY = 800;
  m.areaX = 1200;
  m.counterMinutes = 96300;
  m.counterPrograms = 20544;
  // The older controllers take 16-bit periods.
  m.periods = {Period(3000, 2, m.speedFactor), Period(1000, 2, m.speedFactor), Period(500, 2, m.speedFactor),
               Period(1500, 2, m.speedFactor)};
  return m;
}

bool SameLetters(std::string_view a, std::string_view b) {
  // Sizes are compared first, so std::equal never reads past the end of b.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // The cast to unsigned char keeps toupper defined for bytes above 127.
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

}  // namespace

const std::vector<CutterModel>& CutterModels() {
  // The static local is built on the first call only, with initialisation made thread-safe by the
  // language; later calls return the same list.
  static const std::vector<CutterModel> models{Ksp(), Ksx(), OZ()};
  return models;
}

std::optional<CutterModel> FindCutterModel(std::string_view code) {
  // The first preset whose code matches is returned as a copy, so "ksp" finds "KSP".
  for (const CutterModel& m : CutterModels())
    if (SameLetters(m.code, code)) return m;
  return std::nullopt;
}

}  // namespace tresmont
