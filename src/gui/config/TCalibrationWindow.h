#pragma once
// TCalibrationWindow: the axis calibration dialog over TCalibration. The
// operator gives a commanded and a measured distance per axis; "Set" stores
// the factors in the controller's memory and refreshes the program's ones,
// "Remove calibration" stores 1.0 on every axis.
#include <QDialog>

#include "app/Startup.h"
#include "config/KonfigMessages.h"
#include "config/dlgCalibrationCalc.h"
#include "config/konfig.h"

class QLineEdit;

namespace tresmont {

class Controller;
class TFloatEdit;

class TCalibrationWindow : public QDialog {
  Q_OBJECT
 public:
  TCalibrationWindow(TDlgkonfig& konfig, const ProgramContext& context, Controller* controller,
                     KonfigMessages& messages, QWidget* parent = nullptr);

  const TCalibration& calculation() const { return calc_; }

  void btnSetClick();
  void cmdRemoveCalibClick();

 protected:
  void showEvent(QShowEvent* e) override;  // FormActivate

 private:
  TFloatEdit* distance(const char* name, int digits);
  void fieldChanged();
  void showDistances();
  void showFactors();
  bool store();

  TDlgkonfig& konfig_;
  const ProgramContext& context_;
  Controller* controller_;
  KonfigMessages& messages_;
  TCalibration calc_;
  TFloatEdit* given_[3];
  TFloatEdit* measured_[3];
  QLineEdit* factors_[3];
  bool showing_ = false;
};

}  // namespace tresmont
