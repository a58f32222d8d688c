#pragma once
// The program's controller link over a virtual cutter, on a virtual clock.
#include <string>
#include <string_view>
#include <vector>

#include "controller/Controller.h"
#include "geometry/Units.h"
#include "sim/VirtualCutter.h"

namespace tresmont::testing {

class RecordingMessages : public ControllerMessages {
 public:
  std::vector<std::string> errors;
  void Error(std::string_view section, std::string_view key, std::string_view) override {
    errors.push_back(std::string(section) + "/" + std::string(key));
  }
  void Notice(std::string_view) override {}
};

struct SimRig {
  explicit SimRig(std::string_view code = "KSP", VirtualCutterSettings settings = {})
      : cutter(clock, *FindCutterModel(code), settings),
        usb(cutter, cmd, clock),
        ctl(usb, cmd, clock, pump, messages) {
    usb.Create();
    ctl.ControllerInit();
  }

  bool Send(const Bytes& b) { return ctl.SendCommand(b); }
  bool SendMove(const MoveCommand& m) { return ctl.SendMove(m); }
  // Period value of v mm/min as the program's writer puts it into "V".
  int64_t PeriodOf(double mmPerMin) const {
    return ctl.SpeedToPeriod(Round64(mmPerMin * ctl.Params.StepMultiplier));
  }
  void Speed(uint8_t set, double mmPerMin, bool queued = false) {
    Send(BuildSpeedPeriod(set, PeriodOf(mmPerMin), PeriodWidth::Bits32, queued));
  }
  // Steps of x mm on the X axis of this machine.
  int64_t StepsX(double mm) const { return Round64(mm * 100 * ctl.Params.ScaleX); }
  int64_t StepsY(double mm) const { return Round64(mm * 100 * ctl.Params.ScaleY); }
  void Advance(int ms) {
    clock.Advance(Clock::Ms(ms));
    cutter.Update();
  }
  uint64_t State() {
    ctl.ReadStatus();
    return ctl.PlotState.StateExtend;
  }

  VirtualClock clock;
  CommandLine cmd;
  ScriptedEventPump pump;
  RecordingMessages messages;
  VirtualCutter cutter;
  TfUsb usb;
  Controller ctl;
};

// Texts as "section/key", so a test sees which text was chosen.
inline std::string KeyText(std::string_view section, std::string_view key) {
  return std::string(section) + "/" + std::string(key);
}

}  // namespace tresmont::testing
