/*
 * Derives menu enabling from the open windows and the work mode, and start-up visibility straight
 * from the program switches. Both are plain functions with no state.
 */
#include "app/CommandEnabling.h"

#include "app/Text.h"
#include "app/WorkMode.h"

namespace tresmont {

namespace {
// Ignores letter case; a string shorter than the suffix never matches.
bool EndsWithIgnoreCase(const std::string& s, std::string_view suffix) {
  return s.size() >= suffix.size() &&
         EqualsIgnoreCase(std::string_view(s).substr(s.size() - suffix.size()), suffix);
}
}  // namespace

CommandState ComputeCommandState(const CommandInputs& in) {
  CommandState c;
  const bool any = in.projectWindows > 0;
  c.close = c.saveAs = c.profileBender = c.info = c.simulation = c.windowMenu = c.closeAll = c.start = any;
  c.multiLayer = any && in.workMode == work_mode::kCutting;
  // Example: the caption "Roof.DPL" in cutting mode leaves duplicate disabled.
  c.duplicate = any && in.workMode == work_mode::kCutting && !EndsWithIgnoreCase(in.activeCaption, ".dpl");
  c.manualVisible = in.manualExists;
  c.samplesVisible = in.samplesExist;
  c.catalogueVisible = in.catalogueExists;
  return c;
}

SwitchVisibility ComputeSwitchVisibility(const ProgramSwitches& s) {
  SwitchVisibility v;
  v.saveAsHpgl = s.saveAsHpgl;
  v.saveAsDxf = s.saveAsDxf;
  v.roofPanelButton = s.ShowRoofPanelButton();
  v.bevelCutting = s.ShowBevelCutting();
  v.roofPanelsExtra = s.paneleDachoweLejkowe;
  v.xmlFolder = s.ShowXmlFolderEntries();
  // Shown whenever onlyMachine holds any value.
  v.switchApp = s.onlyMachine.has_value();
  return v;
}

}  // namespace tresmont
