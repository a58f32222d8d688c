#include "gui/controller/TransmitTimer.h"

#include <QPointer>
#include <QTimer>

#include "gui/app/MainForm.h"

namespace tresmont {

TransmitTimer::TransmitTimer(Controller& ctl, Clock& clock, EventPump& pump, ControllerMessages& messages,
                             TMainForm& form)
    : QObject(&form),
      form_(form),
      arm_(ctl, clock, pump, messages,
           [&context = form.context()](std::string_view section, std::string_view key) {
             return context.texts().dajTxt(section, key);
           }),
      timer_(new QTimer(this)) {
  setObjectName("TransArm");
  timer_->setObjectName("tmrTransmission");
  timer_->setSingleShot(true);
  timer_->setTimerType(Qt::PreciseTimer);
  connect(timer_, &QTimer::timeout, this, [this] { onTimeout(); });

  arm_.ShowStatus = [this](const std::string& text, uint32_t colour) {
    form_.wyswietlStatus(0, QString::fromStdString(text), colour);
  };
  arm_.OnEnd = [this](TransmitEnd why) {
    timer_->stop();
    if (OnEnd) OnEnd(why);
  };

  // The main window's close stops the stream; the hook it had before still runs.
  QPointer<TransmitTimer> self(this);
  form.hooks().onClose = [self, before = form.hooks().onClose] {
    if (self) self->stop();
    if (before) before();
  };
}

TransmitTimer::~TransmitTimer() {
  // The window may be half gone: end without showing anything or telling anyone.
  arm_.ShowStatus = nullptr;
  arm_.OnEnd = nullptr;
  timer_->stop();
  arm_.stop();
}

bool TransmitTimer::start(const std::filesystem::path& file) {
  stop();
  if (!arm_.start(file)) return false;
  timer_->start(static_cast<int>(arm_.Interval().count()));
  return true;
}

void TransmitTimer::stop() {
  timer_->stop();
  arm_.stop();
}

void TransmitTimer::onTimeout() {
  if (ticking_ || !arm_.Enabled()) return;
  ticking_ = true;
  const Clock::Ms next = arm_.tick();
  ticking_ = false;
  // A stop or the end of the stream during the tick leaves the timer off.
  if (arm_.Enabled()) timer_->start(static_cast<int>(next.count()));
}

}  // namespace tresmont
