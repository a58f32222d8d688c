#pragma once
// The motion functions of the manual control panel behind its buttons:
// homing (btnHome), the move dialog (btnMoveTo), the base points dialog
// (btnPunktyBazowe), the wire tilt dialog (btnPochylStrune) and the
// turntable's buttons (btnTurnTableTwoPosition, btnTurnTableHome). It keeps
// the base points for the program's run and steps the move sequence the
// dialogs start from a timer, so a dialog closes while the machine moves.
#include <QObject>
#include <QString>
#include <filesystem>
#include <functional>
#include <memory>

#include "app/Interfejs.h"
#include "gui/manual/MotionHostWindow.h"
#include "manual/ManualMoves.h"
#include "manual/Sel_base.h"

class QTimer;
class QWidget;

namespace tresmont {

class ManualMotionWindows final : public QObject {
  Q_OBJECT
 public:
  // settings and flags belong to the panel (and follow the configuration);
  // the base points come from base.txt in dataDir.
  ManualMotionWindows(Controller& ctl, Clock& clock, EventPump& pump, const tInterfejs& texts,
                      std::filesystem::path programDir, std::filesystem::path dataDir,
                      const MotionSettings& settings, MotionFlags& flags, QWidget* dialogParent);
  ~ManualMotionWindows() override;

  MotionHostWindow& host() { return host_; }
  MotionContext& context() { return ctx_; }
  ManualMoves& moves() { return moves_; }
  TPunkty_bazowe& basePoints() { return base_; }

  // Connects the panel's buttons found by name under panel (those that are
  // QAbstractButtons) to the functions below.
  void ConnectPanelButtons(QWidget* panel);

  void bazujClick(bool fromButton = false, bool buttonEnabled = true);
  void keyprzesunClick();
  void BaseClick();
  void btnPochylStruneClick();
  void btnTurnTableTwoPositionClick(bool ask);
  void sbStolikZerujClick();

  // Around every action and every step of a sequence (the panel copies its
  // flags in and out).
  std::function<void()> beforeAction, afterAction;
  // The button asks before the two-position table turns.
  bool askBeforeTableTurn = true;
  // The second item of the configuration's turntable choice (names the
  // move dialog's angle field).
  QString turntableItem;
  // The panel takes the focus back when a dialog's move has ended.
  std::function<void()> onMoveEnded;
  // Called before a dialog shows, so tests can drive it.
  std::function<void(QWidget* dialog)> onDialogShown;

 private:
  void StartStepping();
  // Runs action between beforeAction and afterAction.
  template <class F>
  void Around(F action) {
    if (beforeAction) beforeAction();
    action();
    if (afterAction) afterAction();
  }
  int Exec(QWidget* dialog);

  MotionHostWindow host_;
  MotionContext ctx_;
  ManualMoves moves_;
  TPunkty_bazowe base_;
  QWidget* parent_;
  QTimer* stepper_;
};

}  // namespace tresmont
