#pragma once
// The controller's service functions behind the manual control panel's
// buttons: the stored machine geometry (btnParametry_KSX opens TfKSX_par),
// the factory parameters from "eprom.bin" in the data folder
// (btnRestoreEPROM) and the controller program upgrade (btnUpgrade opens
// TUpgradeProgramForm).
#include <QObject>
#include <QString>
#include <filesystem>
#include <functional>

#include "app/Clock.h"
#include "app/Interfejs.h"
#include "app/MessageButtons.h"

class QWidget;

namespace tresmont {

class Controller;

class ControllerServiceWindows final : public QObject {
  Q_OBJECT
 public:
  ControllerServiceWindows(Controller& ctl, Clock& clock, const tInterfejs& texts,
                           std::filesystem::path programDir, std::filesystem::path dataDir,
                           QWidget* dialogParent);

  // Connects the panel's buttons found by name under panel.
  void ConnectPanelButtons(QWidget* panel);

  void btnParametry_KSXClick();
  void btnRestoreEPROMClick();
  void btnUpgradeClick();

  // The configuration's display unit (0 mm, 1 inch, 2 foot).
  std::function<int()> displayUnit;
  // Tests drive the dialogs and look at messages and questions here.
  std::function<void(QWidget* dialog)> onDialogShown;
  std::function<void(bool error, const QString& text)> onMessage;
  std::function<ModalResult(const QString& text)> onQuestion;

 private:
  void Tell(bool error, const QString& text, const QString& header = {});
  QString T(std::string_view section, std::string_view key) const;
  int Exec(QWidget* dialog);

  Controller& ctl_;
  Clock& clock_;
  const tInterfejs& texts_;
  std::filesystem::path programDir_;
  std::filesystem::path dataDir_;
  QWidget* parent_;
};

}  // namespace tresmont
