#pragma once
// The manual control panel's window: a thin view over Tster. It shows the
// positions, the sliders and the machine's state that Tster keeps, turns
// keys, clicks and slider moves into Tster's operations and drives its
// timer with a QTimer (Timer1), re-armed with the interval each tick
// answers. The buttons of the machine functions built beside the panel
// (homing, moves, base points, wire tilt, controller memory, firmware)
// only signal; whoever builds those windows connects to them.
#include <QWidget>
#include <functional>

#include "manual/Tster.h"

class QCheckBox;
class QKeyEvent;
class QLabel;
class QProgressBar;
class QScrollBar;
class QTimer;
class QToolButton;
class QPushButton;

namespace tresmont {

class tInterfejs;

class TsterWindow : public QWidget {
  Q_OBJECT
 public:
  TsterWindow(Tster& ster, const tInterfejs& texts, QWidget* parent = nullptr);
  ~TsterWindow() override;

  Tster& ster() { return ster_; }
  QTimer* timer() const { return timer_; }

  // FormCreate: sets the panel up and starts polling when a controller is there.
  void Start();
  // A key the main window's keyboard rules hand over (the arrow keys).
  void ArrowKey(QKeyEvent* e);
  // A key release that arrived while the machine was being waited for.
  void ReleaseDuringWait(QKeyEvent* e);
  // Copies Tster's view into the controls.
  void Refresh();

  // Qt key (with its modifiers) as the panel's key code; 0 for other keys.
  static int KeyCode(const QKeyEvent* e);

 signals:
  void homeClicked();           // btnHome (the Home key goes to TsterMotion::Home)
  void moveToClicked();         // btnMoveTo
  void basePointsClicked();     // btnPunktyBazowe
  void tiltWireClicked();       // btnPochylStrune
  void ksxParametersClicked();  // btnParametry_KSX
  void upgradeClicked();        // btnUpgrade
  void restoreEepromClicked();  // btnRestoreEPROM
  void turnTableHomeClicked();  // btnTurnTableHome
  void twoPositionClicked();    // btnTurnTableTwoPosition

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;

 private:
  void build();
  void onTimer();
  QToolButton* jogImage(const char* name, JogImage image, Qt::ArrowType arrow, const char* hint);
  QString txt(const char* key) const;
  bool focusInside() const;

  Tster& ster_;
  const tInterfejs& texts_;
  QTimer* timer_ = nullptr;
  bool ticking_ = false;
  bool updating_ = false;
  QLabel *lwmxf_, *lwmyf_, *lwmyb_, *lwms_, *wmxf_, *wmyf_, *wmyb_, *wms_;
  QLabel *katMiedzyY_, *lStrunaWizualizacja_, *wersjaARMa_, *lDrut_, *lOnlyMachine_;
  QLabel *speedlabel_, *speedLabelJm_, *PowerLabel_, *PowerLabelJm_;
  QLabel *lSelSpeed_, *lSelPwr_, *lValPwr_, *lOmronStatus_, *chwilowaLabel_, *UsbError_;
  QScrollBar *VScroll_, *PScroll_;
  QProgressBar* chwilowa_;
  QToolButton* k_zalwyl_;
  QCheckBox *KeyFront_, *KeyBack_, *cbZalaczDrutWczasieRuchu_;
  QCheckBox *cbKeyIsDown_, *cbMouseIsDown_, *cbBylaWruchuGdyWcisnieto_;
  QList<QCheckBox*> stateBoxes_;
  QList<QToolButton*> jogImages_;
  QToolButton *btnTurnTableLeft_, *btnTurnTableRight_, *btnTurnTableHome_, *btnTurnTableTwoPosition_;
  QPushButton *btnHome_, *btnMoveTo_, *btnPunktyBazowe_, *btnPochylStrune_, *btnParametry_KSX_;
  QWidget *pYfYb_, *pStol_, *pUpgradeFirmware_, *pSerwis_, *pDebug_, *pPrzyciski_;
};

}  // namespace tresmont
