#include "gui/project/ProjectEventPump.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>

namespace tresmont {

ProjectEventPump::ProjectEventPump(std::function<void()> shown) : shown_(std::move(shown)) {}

ProjectEventPump::~ProjectEventPump() {
  if (depth_ > 0) QCoreApplication::instance()->removeEventFilter(this);
}

void ProjectEventPump::Begin() {
  if (depth_++ > 0) return;
  keysOrClicks_ = 0;
  since_.invalidate();
  QCoreApplication::instance()->installEventFilter(this);
}

void ProjectEventPump::End() {
  if (depth_ == 0 || --depth_ > 0) return;
  QCoreApplication::instance()->removeEventFilter(this);
}

void ProjectEventPump::Suspend() {
  if (depth_ > 0) QCoreApplication::instance()->removeEventFilter(this);
}

void ProjectEventPump::Resume() {
  if (depth_ > 0) QCoreApplication::instance()->installEventFilter(this);
}

void ProjectEventPump::ProcessPending() {
  // Handling the queue costs far more than one join; look at it only now
  // and then.
  if (handling_ || (since_.isValid() && since_.elapsed() < kIntervalMs)) return;
  handling_ = true;
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  if (shown_) shown_();
  since_.start();
  handling_ = false;
}

bool ProjectEventPump::TakeKeyOrClick() {
  // A key press still in the queue has arrived too.
  ProcessPending();
  if (keysOrClicks_ == 0) return false;
  --keysOrClicks_;
  return true;
}

bool ProjectEventPump::eventFilter(QObject* watched, QEvent* e) {
  // A message window opened meanwhile (by a timer, say) takes its input as
  // usual; Qt keeps that input away from the other windows.
  if (QApplication::activeModalWidget() != nullptr) return false;
  switch (e->type()) {
    case QEvent::KeyPress:
      // Taken at its first receiver, so it counts once.
      ++keysOrClicks_;
      return true;
    case QEvent::MouseButtonPress:
      if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) ++keysOrClicks_;
      return true;
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
      return true;
    case QEvent::Close:
      // The window manager's close button waits until the file is loaded.
      return e->spontaneous();
    default:
      return false;
  }
}

}  // namespace tresmont
