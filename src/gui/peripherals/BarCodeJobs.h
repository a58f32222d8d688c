#pragma once
// Barcode jobs in the main window: a scanned code recalls its job, the menu
// "Kody kreskowe" stores the current configuration and open cut files
// ("Zapis bieżącej konfiguracji") and opens the management window
// ("Przegląd").
namespace tresmont {

class Controller;
class TDlgkonfigWindow;
class TMainForm;

// controller may be nullptr (no link): a loaded configuration then reaches no controller.
void InstallBarCodeJobs(TMainForm& form, TDlgkonfigWindow& konfigWindow, Controller* controller);

}  // namespace tresmont
