#pragma once
// "Panele dachowe": the funnel roof cutting station's window over its core
// model (TfSkosnyY). The grid shows the loaded panel list; a click loads a
// panel's cutting data; USTAW, START, STOP and WYŁĄCZ call the model, which
// streams through the main window's transmission. A 500 ms timer shows the
// stage the controller reports; the end of a program (the manual panel's
// polling) marks the panel cut. Opened modal and maximised from
// "Cięcie skosów z obrotem" and the "Panele dach." buttons.
#include <QDialog>
#include <QPointer>
#include <functional>
#include <memory>

#include "generators/skosnyY.h"

class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTimer;

namespace tresmont {

class ControllerLink;
class JobControlWindow;
class ManualPanel;
class TDlgkonfig;
class TMainForm;

// A journal event of the station: its type and data lines (key, value).
using FunnelJournal =
    std::function<void(TEventType type, const std::vector<std::pair<std::string, std::string>>& data)>;

class TfSkosnyYWindow final : public QDialog, public FunnelStationHost {
  Q_OBJECT
 public:
  TfSkosnyYWindow(TMainForm& form, ControllerLink& link, ManualPanel& panel, JobControlWindow& job,
                  const TDlgkonfig& konfig, FunnelJournal journal, QWidget* parent = nullptr);
  ~TfSkosnyYWindow() override;

  TfSkosnyY& model() { return *model_; }
  // Tests answer here instead of message boxes.
  std::function<void(const QString& header, const QString& text)> onMessage;
  std::function<bool(const QString& text)> onQuestion;

  void LoadList(const QString& file);
  // Everything the model holds, into the controls.
  void ShowModel();

 protected:
  void closeEvent(QCloseEvent* e) override;
  void reject() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // FunnelStationHost
  void Message(PanelMessageKind kind, const std::string& header, const std::string& text) override;
  bool AskYesNo(const std::string& text) override;
  bool StartTransmission(const std::filesystem::path& program) override;
  void PauseProgram() override;
  void Report(TEventType type, const std::vector<std::pair<std::string, std::string>>& data) override;
  std::string TimeOfDay() override;

  void ChooseList();
  void ShowRows();
  void ShowStatus();
  void ToggleComputedColumns();

  TMainForm& form_;
  ControllerLink& link_;
  // The panel may go before the window when the main window closes.
  QPointer<ManualPanel> panel_;
  JobControlWindow& job_;
  FunnelJournal journal_;
  std::function<void()> previousJobEnded_;
  std::unique_ptr<TfSkosnyY> model_;
  QString listFolder_;
  QLineEdit* ePlik_ = nullptr;
  QTableWidget* sgLista_ = nullptr;
  QPlainTextEdit* mInfo_ = nullptr;
  QPushButton* btnStart_ = nullptr;
  QLabel* lStatus_ = nullptr;
  QLabel* lBezczynnosc_ = nullptr;
  QMenu* pmLista_ = nullptr;
  QTimer* tmrStatus_ = nullptr;
  bool pokazUkryteKol_ = false;
  bool closing_ = false;
};

// Sets the main window's "miCiecieSkosowZobrotem" handler.
void InstallFunnelStation(TMainForm& form, ControllerLink& link, ManualPanel& panel, JobControlWindow& job,
                          const TDlgkonfig& konfig, FunnelJournal journal = {});

}  // namespace tresmont
