#pragma once
// Plugs the project windows into the main window: every opened file gets a
// TMDIChildWindow loaded with the colours its work mode asks for, and the
// save-as commands work on the active one.
#include <functional>
#include <optional>

#include "project/ProjectHost.h"

namespace tresmont {

class TDlgkonfig;
class TMainForm;

// machineRange: the machine's working range for the size check (empty
// while no controller reports one).
void InstallProjectWindows(TMainForm& form, const TDlgkonfig& konfig,
                           std::function<std::optional<WorkingRange>()> machineRange = {});

}  // namespace tresmont
