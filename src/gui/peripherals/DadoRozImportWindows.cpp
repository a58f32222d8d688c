/*
 * Runs the DadoROZ import command. It shows the question window, then an open dialog in the
 * DadoROZ program folder. ImportDadoRoz then writes a DXF into the DXF export folder, which is
 * opened as a new project window. Every dialog goes through DadoRozImportDialogs, so callers can
 * replace them; ShownDadoRozDialogs supplies the modal Qt ones. A cancel at either step ends the
 * command without a message, and import or write failures go through dialogs.error.
 */
#include "gui/peripherals/DadoRozImportWindows.h"

#include <QFileDialog>
#include <QMessageBox>

#include "app/Folders.h"
#include "app/Interfejs.h"
#include "config/konfig.h"
#include "gui/app/MainForm.h"
#include "gui/peripherals/TFormDadoROZImport.h"
#include "peripherals/DadoRozImport.h"

namespace tresmont {

DadoRozImportDialogs ShownDadoRozDialogs(TMainForm& form) {
  DadoRozImportDialogs d;
  // Only Accepted counts; closing the window or pressing Cancel both give false.
  d.ask = [](TFormDadoROZImport& question) { return question.exec() == QDialog::Accepted; };
  d.chooseProgram = [&form](const std::filesystem::path& folder) -> std::optional<std::filesystem::path> {
    // Every file, whatever its extension (or none).
    const QString file = QFileDialog::getOpenFileName(&form, QString(),
                                                      QString::fromStdString(folder.string()), "DadoROZ (*)");
    if (file.isEmpty()) return std::nullopt;
    return std::filesystem::path(file.toStdString());
  };
  d.error = [&form](const QString& text) {
    QMessageBox box(QMessageBox::Critical, QString(), text, QMessageBox::Ok, &form);
    box.setObjectName("DadoROZImportError");
    box.exec();
  };
  return d;
}

void ImportDadoRozFiles(TMainForm& form, const TDlgkonfig& konfig, const DadoRozImportDialogs& dialogs) {
  const tInterfejs& texts = form.context().texts();
  DadoRozImportRequest request;
  {
    TFormDadoROZImport question(texts, &form);
    if (!dialogs.ask(question)) return;
    request.columns = question.FCols;
    request.rows = question.FRows;
    request.fileOfParts = question.FFileOfParts;
  }
  const std::optional<std::filesystem::path> program =
      dialogs.chooseProgram(form.context().AppCfg().DadoRozPrgDir);
  if (!program) return;
  request.program = *program;
  // The target name is derived from both the export folder and the chosen program, so it is known
  // before the import runs and can be shown in a write error.
  request.target = DadoRozTarget(form.context().AppCfg().DxfExportDir, *program);
  // The program's own folder of made drawings; a failure shows as the file's.
  EnsureFolder(form.context().AppCfg().DxfExportDir);
  request.feedRate = konfig.CuttingSpeed();
  request.power = konfig.WorkPower();
  const DadoRozImportResult r = ImportDadoRoz(request);
  // Import errors are checked before write errors, so a failed parse never reports a file problem.
  if (r.error != GCE_NO_ERROR) return dialogs.error(QString::fromStdString(DadoRozErrorText(texts, r)));
  if (r.writeError) {
    return dialogs.error(QString::fromStdString(texts.dajTxt("Universal", "nieMoznaUtworzycPliku")) + "\n" +
                         QString::fromStdString(request.target.string()) + "\n" +
                         QString::fromStdString(r.writeError.message()));
  }
  ProjectWindowRequest open;
  open.file = request.target;
  open.caption = request.target.string();
  open.fileType = CutFileType::Dxf;
  // Marks the DXF as this import's variant so the project reads its per-point process values.
  open.DadoRozDxfFormat = true;
  form.OpenImportedProject(open);
}

void InstallDadoRozImport(TMainForm& form, const TDlgkonfig& konfig,
                          std::optional<DadoRozImportDialogs> dialogs) {
  form.SetCommandHandler("sbImportFromDadoROZ",
                         [&form, &konfig, d = dialogs.value_or(ShownDadoRozDialogs(form))] {
                           ImportDadoRozFiles(form, konfig, d);
                         });
}

}  // namespace tresmont
