#pragma once
// The program-wide keyboard rules: Space stops, arrows jog the manual panel,
// the touch-mode function keys, Shift+F12 and the barcode scanner's digits.
// They apply in every window of the program except while one of the dialogs
// that keep their keys to themselves is showing: the message window, and any
// window marked with KeepKeysFromMainWindow (the configuration dialog, the
// barcode dialog, the move window, base points, information, about box, log
// viewer, duplicate parameters, multi-layer start points, wire tilt, roof
// panel generator, bevel cutting and DadoROZ import mark themselves).
#include <QObject>

#include "app/KeyboardRules.h"

class QKeyEvent;
class QWidget;

namespace tresmont {

class TMainForm;

// A window that must see every key itself calls this once it exists.
void KeepKeysFromMainWindow(QWidget* window);

class KeyboardFilter : public QObject {
  Q_OBJECT
 public:
  explicit KeyboardFilter(TMainForm& form);
  ~KeyboardFilter() override;

  // True while a window that keeps its keys is showing.
  static bool QuietWindowShowing();
  const KeyboardHook& hook() const { return hook_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  bool handle(QKeyEvent* e);

  TMainForm& form_;
  KeyboardHook hook_;
};

}  // namespace tresmont
