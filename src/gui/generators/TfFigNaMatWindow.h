#pragma once
// "Ustawienia materiału": asked at the start of an independent cut. The
// operator gives the block's width (feuSzerMat) and its distance from the
// front tower (feuOdlMatOdFrontu); Start (btnStart, Enter in either field)
// projects the front and back contours onto the towers (TfFigNaMat in
// src/core/generators/FigNaMat.h) and closes with OK when the towers can
// follow them from where they stand. Otherwise the dialog stays: a refusal
// or a path larger than the travel is said; a path that only needs the
// wire elsewhere offers to move it there. Cancel (btnAnuluj, Escape) stops
// the start.
#include <QDialog>

#include "generators/FigNaMat.h"
#include "gui/generators/GeneratorWindows.h"

class QLabel;

namespace tresmont {

class Clock;
class Controller;
class TDlgkonfig;
class TFloatEditU;
class TMainForm;
class TMDIChild;

class TfFigNaMatWindow final : public QDialog {
  Q_OBJECT
 public:
  // autoStart: Start presses itself 500 ms after showing (automatic repeat).
  TfFigNaMatWindow(TMainForm& form, TMDIChild& prj, Controller& ctl, Clock& clock, const TDlgkonfig& konfig,
                   MaterialPlacement& remembered, GeneratorMessages messages, bool autoStart,
                   QWidget* parent = nullptr);

  void btnStartClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  QString Txt(const char* key) const;

  TMainForm& form_;
  TMDIChild& prj_;
  Controller& ctl_;
  Clock& clock_;
  const TDlgkonfig& konfig_;
  TfFigNaMat model_;
  GeneratorMessages messages_;
  bool autoStart_;
  TFloatEditU* feuSzerMat_;
  TFloatEditU* feuOdlMatOdFrontu_;
};

}  // namespace tresmont
