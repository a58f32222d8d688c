/*
 * Lets the controller's waits process GUI events while holding back the operator's input. Each Run
 * installs this object as an application-wide filter for one processEvents pass. During that pass
 * it counts stop requests and other presses and swallows them. TakeStopRequest and TakeKeyOrClick
 * each run a pass and then consume one count, and counts left untaken carry over to later passes.
 */
#include "gui/controller/MachineEventPump.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace tresmont {

MachineEventPump::MachineEventPump() = default;

MachineEventPump::~MachineEventPump() {
  // This only matters if the pump is destroyed during its own pass, while the filter is still
  // installed.
  if (running_) qApp->removeEventFilter(this);
}

bool MachineEventPump::IsStopButton(const QObject* o) {
  // The parent chain is walked, so a press on a child widget of a stop button also counts as a
  // stop.
  for (; o; o = o->parent()) {
    const QString name = o->objectName();
    if (name == "btnStop" || name == "SpeedStop") return true;
  }
  return false;
}

void MachineEventPump::Run() {
  // A wait nested inside a pass returns at once instead of installing the filter twice.
  if (running_ || !QCoreApplication::instance()) return;
  running_ = true;
  qApp->installEventFilter(this);
  // One pass handles only what is pending and does not block for new events.
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  qApp->removeEventFilter(this);
  running_ = false;
}

bool MachineEventPump::TakeKeyOrClick() {
  Run();
  // Counts accumulate: two clicks in one pass let two later calls return true.
  if (keysOrClicks_ == 0) return false;
  --keysOrClicks_;
  return true;
}

bool MachineEventPump::TakeStopRequest() {
  Run();
  if (stops_ == 0) return false;
  --stops_;
  return true;
}

bool MachineEventPump::eventFilter(QObject* watched, QEvent* e) {
  // A message window shown meanwhile takes its input as usual.
  if (QApplication::activeModalWidget() != nullptr) return false;
  switch (e->type()) {
    case QEvent::KeyPress: {
      auto* k = static_cast<QKeyEvent*>(e);
      // Counted once, where it enters the program (its window).
      if (watched->isWindowType() && !k->isAutoRepeat())
        ++(k->key() == Qt::Key_Space ? stops_ : keysOrClicks_);
      // The key is swallowed even when it is counted, so it never reaches the focused widget.
      return true;
    }
    case QEvent::KeyRelease: {
      auto* k = static_cast<QKeyEvent*>(e);
      if (watched->isWindowType() && !k->isAutoRepeat() && onKeyRelease) onKeyRelease(k);
      return true;
    }
    case QEvent::MouseButtonPress:
      // A mouse press is counted on the widget, not on the window, because the stop-button test
      // needs the widget's name chain.
      if (!watched->isWindowType() && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
        ++(IsStopButton(watched) ? stops_ : keysOrClicks_);
      return true;
    case QEvent::MouseButtonRelease:
      if (!watched->isWindowType() && onMouseRelease) onMouseRelease();
      return true;
    // These inputs are swallowed so that no shortcut, wheel or touch can act during a wait.
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
      return true;
    case QEvent::Close:
      // Only a close from outside, such as the window manager's, is blocked. The program's own
      // closes pass.
      return e->spontaneous();
    default:
      return false;
  }
}

}  // namespace tresmont
