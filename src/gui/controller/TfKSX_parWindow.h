#pragma once
// "Parametry KSX (eeprom)": the controller's stored machine geometry, one
// field per parameter with its set button, "btnOdswiez" reads the memory
// again and "cancel" closes. A thin view over TfKSX_par, created for each
// opening; a value the parameter cannot hold is refused with its range.
#include <QDialog>
#include <QList>
#include <functional>

#include "app/Interfejs.h"
#include "controller/TfKSX_par.h"

class QDoubleSpinBox;
class QLabel;

namespace tresmont {

class TfKSX_parWindow final : public QDialog {
  Q_OBJECT
 public:
  TfKSX_parWindow(TfKSX_par& model, const tInterfejs& texts, QWidget* parent = nullptr);

  // Set button of field i (the order of KsxFields()).
  void SetClick(std::size_t i);
  void btnOdswiezClick();
  // Copies the model's values into the fields.
  void Refresh();

  // A refused value: the texts the operator reads (tests look at them
  // instead of a modal window).
  std::function<void(const QString& header, const QString& text)> onRefused;

 private:
  TfKSX_par& model_;
  const tInterfejs& texts_;
  QList<QDoubleSpinBox*> fields_;
};

}  // namespace tresmont
