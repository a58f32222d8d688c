#pragma once
// The event pump of the controller's waits on the GUI thread. While the
// program waits for the machine (a jog's end, a pause, the wire drive),
// pending events are handled so the windows repaint, but the operator's
// input is held back: Space and a click on a stop button become the stop
// request the wait honours; every other key press or click is dropped, so
// nothing starts a second motion meanwhile. Key releases are handed to
// onKeyRelease and onMouseRelease (the manual panel stops a jog whose key
// or arrow came up).
#include <QObject>
#include <functional>

#include "app/Clock.h"

class QKeyEvent;

namespace tresmont {

class MachineEventPump final : public QObject, public EventPump {
 public:
  MachineEventPump();
  ~MachineEventPump() override;

  void ProcessPending() override { Run(); }
  bool TakeKeyOrClick() override;
  bool TakeStopRequest() override;
  void DiscardOnePending() override { Run(); }

  std::function<void(QKeyEvent*)> onKeyRelease;
  std::function<void()> onMouseRelease;

  // Object names of the buttons whose click is a stop.
  static bool IsStopButton(const QObject* o);

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void Run();
  int stops_ = 0;
  int keysOrClicks_ = 0;
  bool running_ = false;
};

}  // namespace tresmont
