#pragma once
// The program transmission on the GUI thread: a QTimer runs TTransArm's tick
// and is re-armed with the interval each tick answers (1 ms between batches,
// 50 ms while the controller's memory is full). The progress text goes to
// status panel 0 of the main window. The timer is held while a tick runs, so
// events handled during the start block's waits never start another tick.
// Closing the main window stops a running transmission.
#include <QObject>
#include <filesystem>
#include <functional>

#include "controller/TransmitArm.h"

class QTimer;

namespace tresmont {

class TMainForm;

class TransmitTimer final : public QObject {
  Q_OBJECT
 public:
  // The controller, clock, pump and messages must outlive this object; the
  // main window owns it (it is the window's child).
  TransmitTimer(Controller& ctl, Clock& clock, EventPump& pump, ControllerMessages& messages,
                TMainForm& form);
  ~TransmitTimer() override;

  // Starts streaming the program file (the controller prepared by the
  // caller); false when the file cannot be opened. A transmission still
  // running is stopped first.
  bool start(const std::filesystem::path& file);
  // Ends streaming ("koniecTransmisji" in panel 0); nothing when idle.
  void stop();
  bool running() const { return arm_.Enabled(); }

  // The transmission itself: its settings, counters and end.
  TTransArm& arm() { return arm_; }
  // The timer (objectName "tmrTransmission"); active only while streaming.
  QTimer* timer() const { return timer_; }

  // Told once when a transmission ends, with the reason.
  std::function<void(TransmitEnd)> OnEnd;

 private:
  void onTimeout();

  TMainForm& form_;
  TTransArm arm_;
  QTimer* timer_;
  bool ticking_ = false;
};

}  // namespace tresmont
