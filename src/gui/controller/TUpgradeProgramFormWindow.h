#pragma once
// The controller program upgrade window: the controller's program version,
// the image's version, "ButtonUpgrade" (enabled only for a whole image and
// a controller this upgrade replaces), the three steps checked as they run,
// the progress and the results. Escape closes; Ctrl+Shift+Alt+F12 shows the
// service panel (read back, erase, write, verify, version, restart). A thin
// view over TUpgradeProgramForm; every step runs on the window's thread and
// repaints the progress as it goes.
#include <QDialog>
#include <filesystem>
#include <functional>

#include "app/Interfejs.h"
#include "app/MessageButtons.h"
#include "controller/UpgradeEEProgram.h"

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QWidget;

namespace tresmont {

class TUpgradeProgramFormWindow final : public QDialog {
  Q_OBJECT
 public:
  TUpgradeProgramFormWindow(TUpgradeProgramForm& model, const tInterfejs& texts,
                            std::filesystem::path programDir, QWidget* parent = nullptr);

  void FormActivate();
  void ButtonUpgradeClick();
  // Copies the model's state into the controls.
  void Refresh();

  // Tests answer and look here instead of modal windows.
  std::function<ModalResult(const QString& text)> onQuestion;
  std::function<void(bool error, const QString& text)> onMessage;

 protected:
  void showEvent(QShowEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  QString T(std::string_view key) const;
  // Runs one step with the hourglass and reports a failure.
  void RunStep(const std::function<UpgradeResult()>& step);
  void Report(const UpgradeResult& r);
  void Tell(bool error, const QString& text);

  TUpgradeProgramForm& model_;
  const tInterfejs& texts_;
  std::filesystem::path programDir_;
  QPushButton* ButtonUpgrade_;
  QWidget* pSerwisowy_;
  QLabel *pStatus_, *NewVerFromFile_, *ActualDeviceVer_, *pVerify_;
  QProgressBar* Gauge_;
  QListWidget* clbOperacja_;
};

}  // namespace tresmont
