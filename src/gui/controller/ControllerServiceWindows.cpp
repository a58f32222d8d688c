/*
 * Runs the manual panel's three controller service functions: the machine-geometry dialog, the
 * factory-parameter restore from a file in the data folder, and the controller program upgrade.
 * Each click builds a fresh model over the shared controller and clock and runs its dialog modally
 * through Exec, so tests can reach the dialog once it is shown. Every message goes through Tell,
 * which uses onMessage when it is set and the program's message window otherwise.
 */
#include "gui/controller/ControllerServiceWindows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>
#include <vector>

#include "controller/Controller.h"
#include "controller/FactoryRestore.h"
#include "controller/TfKSX_par.h"
#include "controller/UpgradeEEProgram.h"
#include "gui/app/Komunikat.h"
#include "gui/controller/TUpgradeProgramFormWindow.h"
#include "gui/controller/TfKSX_parWindow.h"

namespace tresmont {

ControllerServiceWindows::ControllerServiceWindows(Controller& ctl, Clock& clock, const tInterfejs& texts,
                                                   std::filesystem::path programDir,
                                                   std::filesystem::path dataDir, QWidget* dialogParent)
    : ctl_(ctl),
      clock_(clock),
      texts_(texts),
      programDir_(std::move(programDir)),
      dataDir_(std::move(dataDir)),
      parent_(dialogParent) {
  setObjectName("ControllerServiceWindows");
}

void ControllerServiceWindows::ConnectPanelButtons(QWidget* panel) {
  // Buttons not found under panel are skipped silently. The member-function pointer lets this one
  // lambda connect all three actions.
  const auto hook = [panel, this](const char* name, void (ControllerServiceWindows::*action)()) {
    if (auto* b = panel->findChild<QAbstractButton*>(name))
      connect(b, &QAbstractButton::clicked, this, [this, action] { (this->*action)(); });
  };
  hook("btnParametry_KSX", &ControllerServiceWindows::btnParametry_KSXClick);
  hook("btnRestoreEPROM", &ControllerServiceWindows::btnRestoreEPROMClick);
  hook("btnUpgrade", &ControllerServiceWindows::btnUpgradeClick);
}

QString ControllerServiceWindows::T(std::string_view section, std::string_view key) const {
  return QString::fromStdString(texts_.dajTxt(section, key));
}

void ControllerServiceWindows::Tell(bool error, const QString& text, const QString& header) {
  // When a test hook is set it replaces the message window, and the header is then dropped.
  if (onMessage)
    onMessage(error, text);
  else
    PokazKomunikat(&texts_, programDir_, text, error, header);
}

int ControllerServiceWindows::Exec(QWidget* dialog) {
  auto* d = static_cast<QDialog*>(dialog);
  // A zero-delay shot runs only after exec has started its loop, so the hook sees the dialog
  // already shown. Using d as context means no call if the dialog is gone.
  if (onDialogShown) QTimer::singleShot(0, d, [this, d] { onDialogShown(d); });
  return d->exec();
}

void ControllerServiceWindows::btnParametry_KSXClick() {
  // A true answer ends the click without building the dialog.
  if (ctl_.RequireController()) return;
  // With no displayUnit hook the dialog works in unit 0.
  TfKSX_par model(ctl_, displayUnit ? displayUnit() : 0);
  TfKSX_parWindow dialog(model, texts_, parent_);
  dialog.onRefused = [this](const QString& header, const QString& text) { Tell(true, text, header); };
  Exec(&dialog);
}

void ControllerServiceWindows::btnRestoreEPROMClick() {
  const std::filesystem::path file = dataDir_ / kFactoryFileName;
  // The whole file is checked before the controller is asked anything.
  std::vector<uint8_t> bytes;
  FactoryRestoreResult r = LoadFactoryFile(file, bytes);
  // The controller is only required once the file has loaded. A bad or missing file is reported
  // without the controller being asked anything.
  if (r.ok() && ctl_.RequireController()) return;
  if (r.ok()) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    r = RestoreFactoryParameters(ctl_, clock_, bytes);
    QApplication::restoreOverrideCursor();
  }
  // The same status-to-text mapping serves both success and every failure.
  const auto [section, key] = FactoryRestoreMessage(r.status);
  if (r.ok()) {
    // Success adds the two closing lines that the firmware upgrade also uses.
    Tell(false, T(section, key) + "\r\n" + T("Upgrade_firmware", "aktualizacjaOK2") + "\r\n" +
                    T("Upgrade_firmware", "aktualizacjaOK3"));
    return;
  }
  QString text = T(section, key);
  // For a missing file the expected path is appended, so the operator sees where it was looked
  // for.
  if (r.status == FactoryRestoreStatus::Missing) text += QString::fromStdString(file.string());
  Tell(true, text);
}

void ControllerServiceWindows::btnUpgradeClick() {
  // The upgrade model looks for its firmware images in the ROM folder under the program folder.
  TUpgradeProgramForm model(ctl_, clock_, programDir_ / "ROM");
  TUpgradeProgramFormWindow dialog(model, texts_, programDir_, parent_);
  // Test hooks for messages and questions pass straight through to the upgrade dialog.
  dialog.onMessage = onMessage;
  dialog.onQuestion = onQuestion;
  Exec(&dialog);
}

}  // namespace tresmont
