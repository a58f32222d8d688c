#pragma once
// The project window's event pump while a file loads and its plan is built
// on the one thread: pending events are handled every few tens of
// milliseconds so the window repaints and shows the plan's progress, while
// the operator's input is held back. A key press or left click is kept as a
// request to stop the plan; other input (moves, releases, wheel) is dropped.
#include <QElapsedTimer>
#include <QObject>
#include <functional>

#include "app/Clock.h"

namespace tresmont {

class ProjectEventPump final : public QObject, public EventPump {
 public:
  // shown: called after pending events were handled (to show progress).
  explicit ProjectEventPump(std::function<void()> shown = {});
  ~ProjectEventPump() override;

  // Input is held back only between Begin and End (calls nest).
  void Begin();
  void End();
  // A message window shown meanwhile needs the operator's input.
  void Suspend();
  void Resume();

  void ProcessPending() override;
  bool TakeKeyOrClick() override;
  bool TakeStopRequest() override { return false; }
  void DiscardOnePending() override { ProcessPending(); }

  // How often the queue is looked at, at most.
  static constexpr int kIntervalMs = 25;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  std::function<void()> shown_;
  QElapsedTimer since_;
  int depth_ = 0;
  int keysOrClicks_ = 0;
  bool handling_ = false;
};

}  // namespace tresmont
