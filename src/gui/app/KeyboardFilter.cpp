/*
 * Installs one application-wide event filter that turns key presses into KeyboardHook decisions
 * and carries them out on the main form. Each press that reaches a window is translated into a
 * HookKeyPress and passed to the hook together with the form's touch mode and the Start action's
 * enabled state. The result may hold a scanned barcode and an action; the action either triggers a
 * named menu action or calls one of the form's hooks. Presses pass through untouched while the
 * message window or a window marked by KeepKeysFromMainWindow is visible.
 */
#include "gui/app/KeyboardFilter.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QWindow>

#include "gui/app/Komunikat.h"
#include "gui/app/MainForm.h"

namespace tresmont {

namespace {

// Dynamic property name: KeepKeysFromMainWindow sets it and QuietWindowShowing reads it.
constexpr const char* kKeepKeysProperty = "tresmontKeepsKeys";

// Copies Shift and Alt from the modifiers. Keys not listed here become Digit or Other.
HookKeyPress Translate(const QKeyEvent* e) {
  HookKeyPress k;
  k.shift = e->modifiers() & Qt::ShiftModifier;
  k.alt = e->modifiers() & Qt::AltModifier;
  switch (e->key()) {
    case Qt::Key_Space:
      k.key = HookKey::Space;
      break;
    case Qt::Key_Left:
      k.key = HookKey::Left;
      break;
    case Qt::Key_Right:
      k.key = HookKey::Right;
      break;
    case Qt::Key_Up:
      k.key = HookKey::Up;
      break;
    case Qt::Key_Down:
      k.key = HookKey::Down;
      break;
    case Qt::Key_Insert:
      k.key = HookKey::Insert;
      break;
    case Qt::Key_F1:
      k.key = HookKey::F1;
      break;
    case Qt::Key_F2:
      k.key = HookKey::F2;
      break;
    case Qt::Key_F3:
      k.key = HookKey::F3;
      break;
    case Qt::Key_F4:
      k.key = HookKey::F4;
      break;
    case Qt::Key_F5:
      k.key = HookKey::F5;
      break;
    case Qt::Key_F12:
      k.key = HookKey::F12;
      break;
    default:
      // Only the main keyboard's digits are a scanner's; keypad digits are other keys.
      k.key = (e->key() >= Qt::Key_0 && e->key() <= Qt::Key_9 && !(e->modifiers() & Qt::KeypadModifier))
                  ? HookKey::Digit
                  : HookKey::Other;
  }
  return k;
}

}  // namespace

void KeepKeysFromMainWindow(QWidget* window) {
  window->setProperty(kKeepKeysProperty, true);
}

KeyboardFilter::KeyboardFilter(TMainForm& form) : form_(form) {
  // The filter watches every object of the application until the destructor removes it.
  qApp->installEventFilter(this);
}

KeyboardFilter::~KeyboardFilter() {
  qApp->removeEventFilter(this);
}

bool KeyboardFilter::QuietWindowShowing() {
  if (TfKomunikat::IsShowing()) return true;
  // Only visible windows count, so a marked window that is merely hidden does not silence the
  // keys.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->property(kKeepKeysProperty).toBool()) return true;
  return false;
}

bool KeyboardFilter::eventFilter(QObject* watched, QEvent* e) {
  // Every key press reaches the program through its window once; watching
  // only there sees each press once, whichever widget has the focus.
  if (e->type() == QEvent::KeyPress && watched->isWindowType()) return handle(static_cast<QKeyEvent*>(e));
  return false;
}

bool KeyboardFilter::handle(QKeyEvent* e) {
  // Returning false lets Qt deliver the key to the focused widget as usual.
  if (QuietWindowShowing()) return false;
  const HookKeyPress press = Translate(e);
  HookContext ctx;
  ctx.touchMode = form_.touchMode();
  if (auto* start = form_.MenuAction("Start1")) ctx.startEnabled = start->isEnabled();
  // Qt::Key_0 to Qt::Key_9 are consecutive, so Key_7 - Key_0 = 7 gives '7'. Any key other than a
  // digit gives 0.
  const char digit = press.key == HookKey::Digit ? char('0' + (e->key() - Qt::Key_0)) : 0;
  const HookResult r = hook_.OnKeyDown(press, ctx, digit);
  // The hook reports a finished barcode; it is shown in status panel 1 and passed to the lookup
  // hook when one is set.
  if (r.barcode) {
    form_.wyswietlStatus(1, "BarCod : " + QString::fromStdString(*r.barcode));
    if (form_.hooks().barcodeLookup) form_.hooks().barcodeLookup(*r.barcode);
  }
  // Returns true even when the form has no such action, so the key is consumed either way.
  auto trigger = [this](const char* item) {
    if (auto* a = form_.MenuAction(item)) a->trigger();
    return true;
  };
  switch (r.action) {
    case HookAction::None:
      return false;
    case HookAction::Stop:
      return trigger("Wstrzymaj1");
    case HookAction::ManualPanelKey:
      // Arrow keys in an open menu choose its items; they never jog the machine.
      if (!form_.hooks().manualPanelKey || QApplication::activePopupWidget()) return false;
      form_.hooks().manualPanelKey(e);
      return true;
    case HookAction::Simulation:
      return trigger("Symulacja");
    case HookAction::Start:
      return trigger("Start1");
    case HookAction::Continue:
      return trigger("Kontynuacja1");
    case HookAction::Open:
      return trigger("FileOpenItem");
    case HookAction::Duplicate:
      return trigger("miDuplikujPlt");
    case HookAction::ManualControl:
      return trigger("sterowanie");
    case HookAction::ToggleDebugPanel:
      if (form_.hooks().toggleManualDebugPanel) form_.hooks().toggleManualDebugPanel();
      return true;
  }
  return false;
}

}  // namespace tresmont
