#pragma once
// Plugs the project windows into the main window: every opened file gets a
// TMDIChildWindow loaded with the colours its work mode asks for, the
// save-as commands work on the active one, and a change of the
// configuration rebuilds every window's plan.
#include "gui/project/TMDIChildWindow.h"

namespace tresmont {

class TMainForm;

// services must outlive the main window's project windows.
void InstallProjectWindows(TMainForm& form, const ProjectWindowServices& services);

}  // namespace tresmont
