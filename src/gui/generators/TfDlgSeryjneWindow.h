#pragma once
// "Cięcie seryjne - parametry": asked by the serial start when the turn is
// given per run. A grid of the series' windows (file, turn angle in
// degrees, 180 / number of windows by default; "Param. domyślne" restores
// that), the number of repeated runs (felloscPowtorzenSer) and how far each
// lowers the table (feuY_Przesuniecie). "Wykonaj" (btnWykonaj) stores the
// angles in the windows through TfDlgSeryjne (src/core/generators/
// DlgSeryjne.h) and closes with OK; an angle that is not a number in -360
// ... 360 selects its cell and is said ("poprawKat" and the row number),
// runs that would lower the table too far are said ("poprawIloscPowtorzen").
#include <QDialog>
#include <string>
#include <vector>

#include "generators/DlgSeryjne.h"
#include "gui/generators/GeneratorWindows.h"

class QTableWidget;

namespace tresmont {

class Controller;
class TDlgkonfig;
class TFloatEdit;
class TFloatEditU;
class TMainForm;

class TfDlgSeryjneWindow final : public QDialog {
  Q_OBJECT
 public:
  TfDlgSeryjneWindow(TMainForm& form, Controller& ctl, const TDlgkonfig& konfig,
                     std::vector<TMDIChild*> series, const std::vector<std::string>& captions,
                     GeneratorMessages messages, QWidget* parent = nullptr);

  void btnWykonajClick();
  void btnDomyslneClick();
  const TfDlgSeryjne& model() const { return model_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void showRows();

  TMainForm& form_;
  Controller& ctl_;
  const TDlgkonfig& konfig_;
  TfDlgSeryjne model_;
  GeneratorMessages messages_;
  QTableWidget* grid_;
  TFloatEdit* felloscPowtorzenSer_;
  TFloatEditU* feuY_Przesuniecie_;
};

}  // namespace tresmont
