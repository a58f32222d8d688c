#pragma once
// The window side of the motion sequences of manual control: messages in
// the program's message window with the operator's texts, the table turn's
// question, the system beep, the hourglass and the homing note in the main
// window's first status panel.
#include <QString>
#include <filesystem>
#include <functional>

#include "app/Interfejs.h"
#include "manual/MotionContext.h"

namespace tresmont {

class MotionHostWindow final : public MotionHost {
 public:
  MotionHostWindow(const tInterfejs& texts, std::filesystem::path programDir)
      : texts_(texts), programDir_(std::move(programDir)) {}

  const tInterfejs& texts() const { return texts_; }
  // The text of a message as the operator reads it.
  QString Text(const MotionMessage& m) const;
  QString Header(const MotionMessage& m) const;

  void Show(const MotionMessage& message) override;
  bool ConfirmTableTurn() override;
  void Beep() override;
  void BusyCursor(bool busy) override;
  void HomingShown(bool running) override;
  void HomingStarted() override {
    if (onHomingStarted) onHomingStarted();
  }

  // Set by the panel: its polling off (true) and on, and the first status
  // panel's text and colour (0x00BBGGRR); the event log's homing entry.
  std::function<void(bool running, const QString& text, uint32_t colour)> onHoming;
  std::function<void()> onHomingStarted;
  // Tests look at what would have been shown instead of a modal window.
  std::function<void(const MotionMessage&)> onShow;

 private:
  const tInterfejs& texts_;
  std::filesystem::path programDir_;
  int busy_ = 0;
};

}  // namespace tresmont
