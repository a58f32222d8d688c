#pragma once
// Which of the main window's commands are enabled or visible, from the set
// of project windows, the work mode, the installed documents and the
// command-line switches (UpdateMenuItems and the switch-driven entries).
#include <string>

#include "app/Switches.h"

namespace tresmont {

struct CommandInputs {
  int projectWindows = 0;
  int workMode = 0;
  std::string activeCaption;  // caption of the active project window
  bool manualExists = false;
  bool samplesExist = false;
  bool catalogueExists = false;
};

struct CommandState {
  // Enabled with at least one project window.
  bool close = false;       // "&Zamknij"
  bool saveAs = false;      // both save-as items
  bool multiLayer = false;  // only in cutting mode
  bool profileBender = false;
  bool info = false;
  bool simulation = false;  // item and big button
  bool windowMenu = false;  // "&Okna" with cascade, tile and close all
  bool closeAll = false;
  bool start = false;      // item and big button
  bool duplicate = false;  // cutting mode and not a ".dpl" window
  // Visible only when installed.
  bool manualVisible = false;
  bool samplesVisible = false;
  bool catalogueVisible = false;
};

CommandState ComputeCommandState(const CommandInputs& in);

// Entries shown or hidden once at start-up by the switches.
struct SwitchVisibility {
  bool saveAsHpgl = false;
  bool saveAsDxf = false;
  bool roofPanelButton = false;  // big button "Panele dach."
  bool bevelCutting = false;     // menu item "Cięcie skosów z obrotem"
  bool roofPanelsExtra = false;  // "Panele dachowe" of the additional functions
  bool xmlFolder = false;        // "Folder XML (dzienniki + zadania)" item and button
  bool switchApp = false;        // big button "Przełącz na"
};

SwitchVisibility ComputeSwitchVisibility(const ProgramSwitches& s);

}  // namespace tresmont
