#pragma once
// "sbImportFromDadoROZ": the question window, the open dialog in the
// DadoROZ program folder, the import into the DXF export folder and the new
// project window of the DXF with its per-point process values.
#include <QString>
#include <filesystem>
#include <functional>
#include <optional>

namespace tresmont {

class TMainForm;
class TDlgkonfig;
class TFormDadoROZImport;

struct DadoRozImportDialogs {
  // Shows the question window modally; false when it was cancelled.
  std::function<bool(TFormDadoROZImport& question)> ask;
  // The program chosen in the open dialog, starting in folder; nullopt when cancelled.
  std::function<std::optional<std::filesystem::path>(const std::filesystem::path& folder)> chooseProgram;
  // An error message box.
  std::function<void(const QString& text)> error;
};
DadoRozImportDialogs ShownDadoRozDialogs(TMainForm& form);

// Sets the main window's handler of the command. konfig must outlive the
// main window; dialogs replaces the shown ones (tests).
void InstallDadoRozImport(TMainForm& form, const TDlgkonfig& konfig,
                          std::optional<DadoRozImportDialogs> dialogs = std::nullopt);

// The import itself (what the command runs).
void ImportDadoRozFiles(TMainForm& form, const TDlgkonfig& konfig, const DadoRozImportDialogs& dialogs);

}  // namespace tresmont
