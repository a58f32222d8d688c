/*
 * Decides which pages and groups of the configuration window appear, and how the display-unit
 * fields lay out their values. KonfigVisibility combines command-line switches with what
 * KonfigMachine reports of the attached controller. When present is false, only the switches
 * decide, and the firmware-based groups take their no-controller side. DisplayUnitLayout picks
 * decimals and a millimetre step from a unit index and two private name lists, and DisplayUnitName
 * gives the matching label. Nothing here keeps state apart from the static field list.
 */
#include "config/KonfigPages.h"

#include <algorithm>
#include <span>

#include "config/konfig.h"
#include "controller/MachineParams.h"

namespace tresmont {

namespace {

// A key given with empty text counts as absent, so an empty "OnlyMachine" value leaves the
// second-application page hidden.
bool HasValue(const CommandLine& cmd, std::string_view key) {
  const auto v = cmd.CmdLineValue(key);
  return v && !v->empty();
}

// The switch alone is enough, so it forces the KSX pages even when no controller is attached.
bool IsKsx(const CommandLine& cmd, const KonfigMachine& m) {
  return (m.present && ModelCode(m.model) == "KSX") || cmd.CmdLineSwitch("KSX");
}

// Steps of 100 mm (an inch, a tenth of a foot) ...
constexpr std::string_view kCoarseFields[] = {
    "Srednicamaterialu",      "szybkoscObrobki", "szybkoscNaProstych",        "feuGranicznaDlugoscProstej",
    "feuSzybkoscPrzestawcza", "PrzeSpeed",       "feuWysokoscStoluObrotowego"};
// ... and of 0.1 mm (a thousandth of an inch, a ten-thousandth of a foot).
constexpr std::string_view kFineFields[] = {"feuKorektaStruny", "feuGruboscPodkladki", "fuPlt_accuracy"};

// A plain linear search is used; the name lists hold seven and three entries.
bool In(std::string_view name, std::span<const std::string_view> list) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

}  // namespace

bool StoresCalibration(const FirmwareVersion& firmware) {
  return firmware.AtLeast(5, 66);
}

KonfigPageVisibility KonfigVisibility(const CommandLine& cmd, const KonfigMachine& m) {
  KonfigPageVisibility v;
  v.ploter = cmd.CmdLineSwitch("StolObrotowy");
  // The independent-Y flag is only trusted from a present controller; "ExtConfig" shows the page
  // in every case.
  v.tabParMaszyny = (m.present && m.independentY) || cmd.CmdLineSwitch("ExtConfig");
  // The KSX and marking pages share one condition and are always set together.
  v.tsKSX = v.tsZnakowarka = IsKsx(cmd, m);
  v.tsSecondApplication = HasValue(cmd, "OnlyMachine");
  v.pVnaProstych = m.present && m.firmware.AtLeast(7, 16);
  v.pAccelerationRatio = cmd.CmdLineSwitch("AccelerationRatio");
  v.chkPowiadomieniePrzedObrotemStolu = m.present && m.turntableKind == 3;
  // This is the exact complement of the KSX pages, so either they show or the drawing scale and
  // frame do.
  v.skalaAndFrame = !IsKsx(cmd, m);
  // The two calibration groups exclude each other. With no controller, stored is false, so the
  // per-cent corrections show.
  const bool stored = m.present && StoresCalibration(m.firmware);
  v.gbCalibration = stored;
  v.gbKalibracja = !stored;
  // Without a controller nothing is known of the machine: every mode stays offered.
  v.workModeListSize = m.present ? WorkModeListSize(m.model, cmd.CmdLineSwitch("showAll")) : 6;
  return v;
}

const std::vector<std::string_view>& DisplayUnitFields() {
  static const std::vector<std::string_view> fields = {"Srednicamaterialu",
                                                       "szybkoscObrobki",
                                                       "PrzeSpeed",
                                                       "Xnarzedzia",
                                                       "Ynarzedzia",
                                                       "Xwrzeciona",
                                                       "Ywrzeciona",
                                                       "Xstolika",
                                                       "Ystolika",
                                                       "fuPlt_accuracy",
                                                       "feuWysokoscStoluObrotowego",
                                                       "szybkoscNaProstych",
                                                       "feuGranicznaDlugoscProstej",
                                                       "feuSzybkoscPrzestawcza",
                                                       "feuKorektaStruny",
                                                       "feuGruboscPodkladki"};
  return fields;
}

UnitFieldLayout DisplayUnitLayout(std::string_view name, int unit) {
  UnitFieldLayout l;
  // Any unit outside 0..2 is treated as millimetres. For example, unit 1 gives 2 digits (3 for
  // fuPlt_accuracy), and unit 7 falls back to 1 digit.
  const int u = unit < 0 || unit > 2 ? 0 : unit;
  l.digits = u + 1 + (name == "fuPlt_accuracy" ? 1 : 0);
  static constexpr double coarse[] = {100, 25.4, 30.48};
  static constexpr double fine[] = {0.1, 0.0254, 0.03048};
  // A field in neither list, such as "Xnarzedzia", keeps incrementMm 0. For unit 1 a coarse field
  // steps 25.4 mm and a fine one 0.0254 mm.
  if (In(name, kCoarseFields)) l.incrementMm = coarse[u];
  if (In(name, kFineFields)) l.incrementMm = fine[u];
  return l;
}

// Every unit other than 1 or 2, including a negative one, is labelled "mm", the same fallback
// DisplayUnitLayout uses.
const char* DisplayUnitName(int unit) {
  switch (unit) {
    case 1:
      return "in";
    case 2:
      return "ft";
    default:
      return "mm";
  }
}

}  // namespace tresmont
