#pragma once
// The wire tilt dialog: angle (or slope in per cent) and direction, the
// obstacle on the table, "btnWykonaj" tilts, "btnWyrownajY" levels, both
// close with OK; Enter in a field sets, Escape cancels. A thin view over
// TfPochylStrune, created for each opening.
#include <QDialog>

#include "app/Interfejs.h"
#include "manual/pochylStrune.h"

class QButtonGroup;
class QDoubleSpinBox;
class QFrame;

namespace tresmont {

class TfPochylStruneWindow final : public QDialog {
  Q_OBJECT
 public:
  TfPochylStruneWindow(TfPochylStrune& model, const tInterfejs& texts, QWidget* parent = nullptr);

  void btnWykonajClick();
  void btnWyrownajYClick();

 private:
  void TakeFields();

  TfPochylStrune& model_;
  QDoubleSpinBox *kat_, *procenty_, *x0_, *h_, *w_;
  QButtonGroup* kierunek_;
  bool echo_ = false;  // the program is setting the other field
};

}  // namespace tresmont
