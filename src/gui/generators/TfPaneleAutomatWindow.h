#pragma once
// "Panele - generator" (F10): the roof panel generator's window over its
// core model (TfPaneleAutomat). The fields are read into the model before
// every change and START; the model decides what the chosen type shows,
// the information lines, the checks and the program, which the main
// window's transmission streams like any cut. A 500 ms timer shows the
// controller's state in the status line.
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>

#include "generators/paneleAutomat.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTimer;

namespace tresmont {

class ControllerLink;
class JobControlWindow;
class TDlgkonfig;
class TFltEdit;
class TMainForm;
class TRadioGroup;

class TfPaneleAutomatWindow final : public QWidget, public PanelHost {
  Q_OBJECT
 public:
  TfPaneleAutomatWindow(TMainForm& form, ControllerLink& link, JobControlWindow& job,
                        const TDlgkonfig& konfig, QWidget* parent = nullptr);
  ~TfPaneleAutomatWindow() override;

  TfPaneleAutomat& model() { return *model_; }
  // Messages go here instead of a message box (tests).
  std::function<void(const QString& header, const QString& text)> onMessage;

  void btnStartClick();
  void btnStopClick();

 private:
  // PanelHost
  void Message(PanelMessageKind kind, const std::string& header, const std::string& text) override;
  void Focus(const std::string& control) override;
  bool StartTransmission(const std::filesystem::path& program) override;
  void PauseProgram() override;

  QString Txt(const char* key) const;
  TFltEdit* AddField(const char* name, const char* label, bool length, double min, double max, double value);
  // The fields into the model, and the model's rules back into the window.
  void ReadFields();
  void ShowModel();
  void ShowStatus();
  void EditPanelsIni();

  TMainForm& form_;
  ControllerLink& link_;
  JobControlWindow& job_;
  const TDlgkonfig& konfig_;
  std::unique_ptr<TfPaneleAutomat> model_;
  TRadioGroup* rgTypPanelu_ = nullptr;
  std::map<std::string, TFltEdit*> fields_;
  std::map<std::string, QLabel*> labels_;
  QCheckBox* cbPrzydnijNaDlugosc_ = nullptr;
  QCheckBox* cbPowrotDoBazy_ = nullptr;
  QComboBox* cbPanelWymiary_ = nullptr;
  QPushButton* btnPanelsIni_ = nullptr;
  QPushButton* btnStart_ = nullptr;
  QLabel* lOpcjaNiedostepna_ = nullptr;
  QLabel* lInfo1_ = nullptr;
  QLabel* lInfo2_ = nullptr;
  QLabel* lStatus_ = nullptr;
  QLabel* pictures_[4] = {};
  QTimer* tmrStatus_ = nullptr;
  bool showing_ = false;
};

// Sets the main window's "miPaneleAutomat" handler: the window is created
// when opened, maximised, and freed when closed.
void InstallPanelGenerator(TMainForm& form, ControllerLink& link, JobControlWindow& job,
                           const TDlgkonfig& konfig);

}  // namespace tresmont
