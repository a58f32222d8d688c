// The main window's own commands: opening and saving files, documents,
// the manual panel's place, configuration, switching and closing.
#include <malloc.h>

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QUrl>

#include "app/Documents.h"
#include "config/konfig.h"
#include "gui/app/Komunikat.h"
#include "gui/app/MainForm.h"
#include "gui/app/MainFormCutFileHost.h"
#include "gui/app/QtText.h"

namespace tresmont {

namespace {

// Opens a document with the desktop's handler; false when none took it.
bool OpenWithDesktop(const std::filesystem::path& p) {
  // The path becomes a file URL so the desktop chooses the handler by file type; the manual and
  // catalogue commands use the returned flag to tell "no viewer" apart from "file missing".
  return QDesktopServices::openUrl(QUrl::fromLocalFile(ToQ(p)));
}

}  // namespace

QString TMainForm::AskSaveFile(QFileDialog& dialog) {
  // A set askSaveFile hook replaces the modal dialog entirely; otherwise a cancelled dialog or an
  // empty selection yields an empty string, which every caller takes as "do nothing".
  if (hooks_.askSaveFile) return hooks_.askSaveFile(dialog);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front();
}

void TMainForm::OtworzPlikPLT(const QString& szukajWfolderze, const QString& nazwaPliku,
                              bool zapisacLastDir) {
  // Taken before the opener runs, so the figure does not include whatever the file loads.
  memstart = mallinfo2().uordblks;
  opener_->OtworzPlikPLT(workMode(), szukajWfolderze.toStdString(), nazwaPliku.toStdString(), zapisacLastDir);
  // Menu states depend on the number of project windows, so they are recomputed after every open
  // attempt, whether it succeeded or not.
  UpdateMenuItems();
}

bool TMainForm::OpenImportedProject(const ProjectWindowRequest& request) {
  const bool shown = cutFileHost_->OpenProjectWindow(request);
  // Only a shown window is fitted; the menu update runs either way.
  if (shown) cutFileHost_->FitLastProjectWindow();
  UpdateMenuItems();
  return shown;
}

void TMainForm::FileSaveAsItemClick() {
  QMdiSubWindow* active = mdi_->activeSubWindow();
  // Without an active project window holding figures, or without the projectHasFigures hook, the
  // command returns silently.
  if (!active || !hooks_.projectHasFigures || !hooks_.projectHasFigures(active->widget())) return;
  const int before = saveindex;
  // saveindex is 1 for the whole time the dialog is open, so code reading it then sees a "save as"
  // in progress.
  saveindex = 1;
  QString proposed;
  if (hooks_.projectSourceFile) {
    QFileInfo source(hooks_.projectSourceFile(active->widget()));
    // Example: source "/jobs/door.plt" with no remembered save folder proposes "/jobs/door.cn"; a
    // remembered folder replaces "/jobs".
    proposed =
        QDir(lastSaveDir.isEmpty() ? source.path() : lastSaveDir).filePath(source.completeBaseName() + ".cn");
  }
  QFileDialog dialog(
      this, Txt("Main_window", "zapiszProgramJako"), proposed,
      Txt("Main_window", "filtrProgramu") + " (*.cn);;" + Txt("Universal", "wszystkiePliki") + " (*.*)");
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix("cn");
  const QString file = AskSaveFile(dialog);
  // Restored before the cancel check, so a cancelled dialog also leaves saveindex as it was.
  saveindex = before;
  if (file.isEmpty()) return;
  RememberSaveFolder(QFileInfo(file).path());
  // ZapiszProgramJako sets and restores saveindex on its own, so it also works when called without
  // this dialog.
  ZapiszProgramJako(active->widget(), file);
}

void TMainForm::ZapiszProgramJako(QWidget* project, const QString& file) {
  const int before = saveindex;
  saveindex = 1;
  if (hooks_.saveProgram) hooks_.saveProgram(project, file);
  saveindex = before;
}

void TMainForm::FileSaveAsHPGLClick() {
  QMdiSubWindow* active = mdi_->activeSubWindow();
  if (!active || !hooks_.projectHasFigures || !hooks_.projectHasFigures(active->widget())) return;
  saveindex = 1;
  QString proposed;
  // The proposed name follows the same rule as the program save, with ".plt" in place of ".cn".
  if (hooks_.projectSourceFile) {
    QFileInfo source(hooks_.projectSourceFile(active->widget()));
    proposed = QDir(lastSaveDir.isEmpty() ? source.path() : lastSaveDir)
                   .filePath(source.completeBaseName() + ".plt");
  }
  QFileDialog dialog(this, "Save output file as HPGL.plt", proposed, "HPGL.plt (*.plt);;all files (*.*)");
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix("plt");
  const QString file = AskSaveFile(dialog);
  if (file.isEmpty()) return;
  RememberSaveFolder(QFileInfo(file).path());
  if (hooks_.saveHpgl) hooks_.saveHpgl(active->widget(), file);
}

void TMainForm::FileSaveAsDXFClick() {
  QMdiSubWindow* active = mdi_->activeSubWindow();
  if (!active || !hooks_.projectHasFigures || !hooks_.projectHasFigures(active->widget())) return;
  saveindex = 1;
  // No name is proposed here, only the remembered save folder, which may be empty.
  QFileDialog dialog(this, "Save output file as DXF", lastSaveDir, "DXF (*.dxf);;all files (*.*)");
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix("dxf");
  const QString file = AskSaveFile(dialog);
  if (file.isEmpty()) return;
  RememberSaveFolder(QFileInfo(file).path());
  if (hooks_.saveDxf) hooks_.saveDxf(active->widget(), file);
}

void TMainForm::miInstrObslugiClick() {
  // Without the machineTypeName hook the manual is looked up with an empty machine name.
  const std::string machine = hooks_.machineTypeName ? hooks_.machineTypeName() : std::string();
  const auto manual = FindManual(context_.programDir(), context_.texts().skrotJez, machine);
  // A missing file shows the path that was searched; a file the desktop cannot open gets the
  // separate "no reader" message.
  if (!manual.found)
    PokazKomunikat(&context_.texts(), context_.programDir(),
                   Txt("Main_window", "brakPlikuInstrukcji") + "\n" + ToQ(manual.path), true);
  else if (!OpenWithDesktop(manual.path))
    PokazKomunikat(&context_.texts(), context_.programDir(), Txt("Main_window", "brakAcrobatReadera"), true);
}

void TMainForm::miKatalogClick() {
  const auto catalogue = FindCatalogue(context_.programDir(), context_.texts().skrotJez);
  if (!catalogue.found)
    PokazKomunikat(&context_.texts(), context_.programDir(),
                   Txt("Main_window", "brakPlikuKatalogu") + "\n" + ToQ(catalogue.path), true);
  else if (!OpenWithDesktop(catalogue.path))
    PokazKomunikat(&context_.texts(), context_.programDir(), Txt("Main_window", "brakAcrobatReadera"), true);
}

void TMainForm::miPrzykladyClick() {
  const auto samples = FindSamplesFolder(context_.programDir(), context_.texts().skrotJez);
  if (!samples.found) {
    PokazKomunikat(&context_.texts(), context_.programDir(), Txt("Main_window", "SampleNotInstaled"), false);
    return;
  }
  // An empty name makes the opener show its open dialog in the samples folder, with zapisacLastDir
  // passed as false.
  OtworzPlikPLT(ToQ(samples.path), {}, false);
}

void TMainForm::miOtworzFolderPlikowZadanClick() {
  // The result is ignored, so a data folder that cannot be opened shows no message.
  OpenWithDesktop(context_.dataDir());
}

void TMainForm::SterowanieClick() {
  QWidget* panel = hooks_.manualPanel ? hooks_.manualPanel() : nullptr;
  // A floating panel is brought to the front; a docked one cannot be raised, so its container's
  // visibility is toggled instead.
  const bool docked = panel && sbSterDokowane_->isAncestorOf(panel);
  if (!docked) {
    if (panel) {
      panel->show();
      panel->raise();
      panel->activateWindow();
    }
  } else {
    sbSterDokowane_->setVisible(!sbSterDokowane_->isVisible());
  }
  // Showing or hiding the docked container changes the width left for the work area, so the layout
  // is redone first.
  Dostosuj_pPrzyciskiDuze();
  // In work mode 2 the project windows keep their geometry; otherwise each is refitted to the
  // viewport.
  if (workMode() != 2)
    for (QMdiSubWindow* w : cutFileHost_->ProjectWindows()) Dostosuj_OknoPrj(w);
}

void TMainForm::KonfiguracjaClick() {
  // Ignored while a jog key is held, so a press does not open the dialog in the middle of manual
  // motion.
  if (jogKeyHeld()) return;
  // Read before the command runs, because the dialog may change the mode.
  const int modeBefore = workMode();
  runCommand("Konfiguracja");
  // The configuration dialog's own after-steps (controller commands, plan
  // rebuilds) belong to its handler; a new work mode needs fresh windows.
  if (workMode() != modeBefore) CloseAllClick();
  // Every window's plan follows the configuration.
  if (hooks_.rebuildProjectPlan)
    for (QMdiSubWindow* w : mdi_->subWindowList(QMdiArea::CreationOrder))
      hooks_.rebuildProjectPlan(w->widget());
  UpdateMenuItems();
  // Focus goes back to a visible manual panel so the keyboard keeps driving it after the dialog.
  if (QWidget* panel = hooks_.manualPanel ? hooks_.manualPanel() : nullptr; panel && panel->isVisible())
    panel->setFocus();
}

void TMainForm::sbSwitchAppClick() {
  if (jogKeyHeld()) return;
  if (!konfig_) return;
  const QString path = QString::fromStdString(konfig_->eAppToSwitchPath.Text());
  // A missing store, an empty path or a file that does not exist ends the command without any
  // message.
  if (path.isEmpty() || !QFileInfo::exists(path)) return;
  const QString parameters = QString::fromStdString(konfig_->eAppToSwitchParameters.Text());
  // Started directly with its arguments, never through a shell.
  QProcess::startDetached(path, QProcess::splitCommand(parameters));
}

void TMainForm::sbMinimizeClick() {
  if (!jogKeyHeld()) showMinimized();
}

void TMainForm::sbCloseClick() {
  // Ends the program at once, without asking whether a job may be left.
  closing_ = true;
  close();
  // Ends the event loop even if other top-level windows are still open.
  QApplication::quit();
}

}  // namespace tresmont
