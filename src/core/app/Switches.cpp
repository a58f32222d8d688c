/*
 * Fills one ProgramSwitches record from the command line. Each flag is true when any of its
 * spellings is present, and value settings stay nullopt when absent. The two power switches then
 * adjust the work power bounds.
 */
#include "app/Switches.h"

namespace tresmont {

ProgramSwitches ParseSwitches(const CommandLine& cmd) {
  ProgramSwitches s;
  auto on = [&cmd](std::string_view word) { return cmd.CmdLineSwitch(word); };
  s.spline = on("spline");
  s.saveAsHpgl = on("SAH") || on("SaveAsHPGL");
  s.saveAsDxf = on("SAD") || on("SaveAsDXF");
  s.extendedPower = on("TSEP") || on("TresmontExtendedPower");
  s.reducedPowerMinimum = on("RPML");
  s.independentY = on("independentY");
  s.olejBazowanie = on("olejBazowanie");
  s.menuKSX = on("menuKSX");
  s.paneleDachoweLejkowe = on("PaneleDachoweLejkowe");
  s.saveLogToXml = on("SaveLogToXML");
  s.jobLogging = on("JobLogging");
  s.touchScreen = on("TouchScreen");
  s.noTouchScreen = on("NoTouchScreen");
  s.touchPanel = on("touchPanel");
  s.test = on("TEST");
  s.repeat = on("REPEAT");
  s.ttFreeRotation90 = on("ttFreeRotation90");
  s.eepromEdit = on("eepromEdit");
  s.stolObrotowy = on("StolObrotowy");
  s.accelerationRatio = on("AccelerationRatio");
  s.extConfig = on("ExtConfig");
  s.ksx = on("KSX");
  s.showAll = on("showAll");
  s.firstArgumentTest = cmd.FirstParameterIsTest();

  s.onlyMachine = cmd.CmdLineValue("OnlyMachine");
  s.onlyMachineCaption = cmd.CmdLineValue("OnlyMachineCaption");
  s.appToSwitchTitle = cmd.CmdLineValue("appToSwitchTitle");
  // A longer machine name is cut to its first 8 characters; a shorter one is kept whole.
  if (auto name = cmd.CmdLineValue("MachineName")) s.machineName = name->substr(0, kMachineNameLength);
  s.limitX = cmd.CmdLineValue("limitX");
  s.limitY = cmd.CmdLineValue("limitY");

  // Each power switch moves only its own bound. With neither switch the range stays 3000 to 5000,
  // and with both it becomes 1500 to 6500.
  if (s.extendedPower) s.workPowerMaximum = 6500;
  if (s.reducedPowerMinimum) s.workPowerMinimum = 1500;
  return s;
}

}  // namespace tresmont
