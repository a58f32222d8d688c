/*
 * Connects the panel's named buttons to homing, the move, base points and tilt dialogs, and the
 * turntable actions. Each action is wrapped by Around, so beforeAction and afterAction run around
 * it. The move, base points and table-turn actions may leave a ManualMoves sequence running.
 * StartStepping then drives that sequence from a 1 ms timer, with each step also wrapped by
 * Around. The base points model is created in the constructor and released in the destructor.
 */
#include "gui/manual/ManualMotionWindows.h"

#include <QAbstractButton>
#include <QDialog>
#include <QTimer>
#include <QWidget>

#include "gui/manual/TPunkty_bazoweWindow.h"
#include "gui/manual/TfPochylStruneWindow.h"
#include "gui/manual/TprzesunWindow.h"
#include "manual/Homing.h"
#include "manual/TableTurn.h"

namespace tresmont {

ManualMotionWindows::ManualMotionWindows(Controller& ctl, Clock& clock, EventPump& pump,
                                         const tInterfejs& texts, std::filesystem::path programDir,
                                         std::filesystem::path dataDir, const MotionSettings& settings,
                                         MotionFlags& flags, QWidget* dialogParent)
    : host_(texts, std::move(programDir)),
      ctx_{ctl, clock, pump, host_, settings, flags},
      moves_(ctx_),
      base_(moves_, std::move(dataDir)),
      parent_(dialogParent),
      stepper_(new QTimer(this)) {
  setObjectName("ManualMotionWindows");
  // A 1 ms interval advances the sequence on almost every event loop pass. The timer stops itself
  // once Step returns false.
  stepper_->setInterval(1);
  connect(stepper_, &QTimer::timeout, this, [this] {
    Around([this] {
      if (!moves_.Step()) stepper_->stop();
    });
  });
  base_.FormCreate();
}

ManualMotionWindows::~ManualMotionWindows() {
  base_.FormDestroy();
}

void ManualMotionWindows::ConnectPanelButtons(QWidget* panel) {
  // A name that is missing under panel, or that is not a QAbstractButton, is skipped silently. b
  // is captured so that homing reads the button's enabled state at click time.
  const auto hook = [panel, this](const char* name, auto action) {
    if (auto* b = panel->findChild<QAbstractButton*>(name))
      connect(b, &QAbstractButton::clicked, this, [b, action] { action(b); });
  };
  hook("btnHome", [this](QAbstractButton* b) { bazujClick(true, b->isEnabled()); });
  hook("btnMoveTo", [this](QAbstractButton*) { keyprzesunClick(); });
  hook("btnPunktyBazowe", [this](QAbstractButton*) { BaseClick(); });
  hook("btnPochylStrune", [this](QAbstractButton*) { btnPochylStruneClick(); });
  hook("btnTurnTableTwoPosition",
       [this](QAbstractButton*) { btnTurnTableTwoPositionClick(askBeforeTableTurn); });
  hook("btnTurnTableHome", [this](QAbstractButton*) { sbStolikZerujClick(); });
}

int ManualMotionWindows::Exec(QWidget* dialog) {
  auto* d = static_cast<QDialog*>(dialog);
  // A zero-delay shot fires only after exec has entered the dialog's loop, so the hook sees a
  // shown dialog. Using d as the context drops the shot if the dialog is gone.
  if (onDialogShown) QTimer::singleShot(0, d, [this, d] { onDialogShown(d); });
  return d->exec();
}

void ManualMotionWindows::StartStepping() {
  // The timer starts only when the action left a sequence running; otherwise it stays stopped.
  if (moves_.Running()) stepper_->start();
}

void ManualMotionWindows::bazujClick(bool fromButton, bool buttonEnabled) {
  Around([&] { tresmont::bazujClick(ctx_, fromButton, buttonEnabled); });
}

void ManualMotionWindows::keyprzesunClick() {
  Around([&] {
    Tprzesun model(moves_);
    model.Open();
    TprzesunWindow dialog(model, host_.texts(), turntableItem, parent_);
    dialog.onMoveEnded = onMoveEnded;
    Exec(&dialog);
  });
  // This runs after Around has finished, so the stepping starts once the dialog is closed and
  // afterAction has run.
  StartStepping();
}

void ManualMotionWindows::BaseClick() {
  Around([&] {
    // When BaseClick answers false, no dialog opens. StartStepping below still runs and finds
    // nothing to step.
    if (!base_.BaseClick()) return;
    TPunkty_bazoweWindow dialog(base_, host_.texts(), parent_);
    dialog.onMoveEnded = onMoveEnded;
    Exec(&dialog);
  });
  StartStepping();
}

void ManualMotionWindows::btnPochylStruneClick() {
  Around([&] {
    TfPochylStrune model(ctx_);
    TfPochylStruneWindow dialog(model, host_.texts(), parent_);
    Exec(&dialog);
  });
}

void ManualMotionWindows::btnTurnTableTwoPositionClick(bool ask) {
  Around([&] { obrotStolDwupozycyjny90(moves_, ask); });
  StartStepping();
}

void ManualMotionWindows::sbStolikZerujClick() {
  Around([&] { tresmont::sbStolikZerujClick(ctx_); });
}

}  // namespace tresmont
