#pragma once
// "Punkty startowe": asked at the start of a cross cut with the front key.
// The operator gives where the front drawing starts for the front tower
// (feuFx, feuFy) and where the side drawing starts for the back tower
// (feuBx, feuBy); they start where the towers stand. Start (btnStart, Enter
// in any field) checks that both drawings fit from there (Tfo5Start in
// src/core/generators/Fo5Start.h), remembers the points, takes the towers
// to them and closes with OK; a drawing that does not fit is said and its
// first field focused. Cancel (btnAnuluj, Escape) stops the start.
#include <QDialog>

#include "generators/Fo5Start.h"
#include "gui/generators/GeneratorWindows.h"

namespace tresmont {

class Controller;
class TDlgkonfig;
class TFloatEditU;
class TMainForm;

class Tfo5StartWindow final : public QDialog {
  Q_OBJECT
 public:
  // front, side: the drawings' extents around their start points, mm.
  Tfo5StartWindow(TMainForm& form, Controller& ctl, const TDlgkonfig& konfig, CrossStartPoints& remembered,
                  StartExtents front, StartExtents side, GeneratorMessages messages,
                  QWidget* parent = nullptr);

  void btnStartClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  TMainForm& form_;
  Controller& ctl_;
  const TDlgkonfig& konfig_;
  CrossStartPoints& remembered_;
  Tfo5Start model_;
  StartExtents front_, side_;
  GeneratorMessages messages_;
  TFloatEditU* feuFx_;
  TFloatEditU* feuFy_;
  TFloatEditU* feuBx_;
  TFloatEditU* feuBy_;
};

}  // namespace tresmont
