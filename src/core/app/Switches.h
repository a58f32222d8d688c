#pragma once
// Every command-line switch and setting the program acts on, read once at
// start-up into one record that the windows and the controller layer read.
// The folder and log settings live in TAppCfg, the language words in
// tInterfejs; this record holds the rest.
#include <optional>
#include <string>

#include "app/CommandLine.h"

namespace tresmont {

struct ProgramSwitches {
  bool spline = false;               // alternative spline treatment in the DXF reader
  bool saveAsHpgl = false;           // SAH, SaveAsHPGL
  bool saveAsDxf = false;            // SAD, SaveAsDXF
  bool extendedPower = false;        // TSEP, TresmontExtendedPower
  bool reducedPowerMinimum = false;  // RPML
  bool independentY = false;
  bool olejBazowanie = false;  // moves without prior homing
  bool menuKSX = false;
  bool paneleDachoweLejkowe = false;
  bool saveLogToXml = false;
  bool jobLogging = false;
  bool touchScreen = false;
  bool noTouchScreen = false;
  bool touchPanel = false;  // big numeric keypad in dialogs
  bool test = false;        // TEST, read by the manual panel
  bool repeat = false;      // REPEAT
  bool ttFreeRotation90 = false;
  bool eepromEdit = false;
  bool stolObrotowy = false;
  bool accelerationRatio = false;
  bool extConfig = false;
  bool ksx = false;
  bool showAll = false;
  bool firstArgumentTest = false;  // first argument exactly "test"

  std::optional<std::string> onlyMachine;  // USB product name this instance is tied to
  std::optional<std::string> onlyMachineCaption;
  std::optional<std::string> appToSwitchTitle;
  std::optional<std::string> machineName;  // at most 8 characters
  std::optional<std::string> limitX;       // working range limits as given
  std::optional<std::string> limitY;

  // Bounds of the work power field of the configuration dialog and of power
  // values taken from cut files (straight wire, rpm).
  double workPowerMinimum = 3000;
  double workPowerMaximum = 5000;

  // Derived visibility of the main window's switch-driven entries.
  bool ShowRoofPanelButton() const { return menuKSX || paneleDachoweLejkowe; }
  bool ShowBevelCutting() const { return paneleDachoweLejkowe; }
  bool ShowXmlFolderEntries() const { return saveLogToXml || jobLogging; }
  // An instance tied to one machine may run beside others.
  bool NeedsSingleInstance() const { return !onlyMachine.has_value(); }
  // Touch mode from what the system reports and the two forcing switches.
  bool TouchMode(bool systemIsTablet) const { return systemIsTablet ? !noTouchScreen : touchScreen; }
};

ProgramSwitches ParseSwitches(const CommandLine& cmd);

// The machine type name is kept to its first 8 characters.
inline constexpr std::size_t kMachineNameLength = 8;

}  // namespace tresmont
