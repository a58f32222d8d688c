#pragma once
// The move dialog: go to a point in machine coordinates or move by a given
// value. A thin view over Tprzesun; "wykonaj" executes and closes with OK
// (the move sequence runs on after the dialog has closed), "cancel" closes.
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLabel>
#include <array>

#include "app/Interfejs.h"
#include "manual/Tprzesun.h"

class QButtonGroup;

namespace tresmont {

class TprzesunWindow final : public QDialog {
  Q_OBJECT
 public:
  // turntableItem: the second item of the configuration's turntable choice
  // (its first letter names the angle field).
  TprzesunWindow(Tprzesun& model, const tInterfejs& texts, QString turntableItem, QWidget* parent = nullptr);

  // Activation: caption, unit labels, the angle row.
  void FormActivate();
  void WykonajClick();

  // The sequence's end (the panel takes the focus back).
  std::function<void()> onMoveEnded;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  std::array<QWidget*, 3> AngleRow() const { return {lDeltaZ_, deltaZ_, lDeltaZJm_}; }

  Tprzesun& model_;
  const tInterfejs& texts_;
  QString turntableItem_;
  QButtonGroup* przesun_;
  QDoubleSpinBox *deltaX_, *deltaY_, *deltaZ_;
  QLabel *unitX_, *unitY_, *lDeltaZ_, *lDeltaZJm_;
};

// A numeric field for lengths and angles: "." or "," typed, no locale.
QDoubleSpinBox* MakeNumberField(const char* name, int decimals, double min, double max, QWidget* parent);

}  // namespace tresmont
