#pragma once
// The motion sequences of manual control over a virtual cutter: a SimRig
// with the settings, flags and window side the sequences use, and a pump
// that can act on the machine while a sequence waits.
#include <functional>
#include <string>
#include <vector>

#include "SimRig.h"
#include "manual/ManualMoves.h"
#include "manual/MotionContext.h"

namespace tresmont::testing {

class RecordingMotionHost : public MotionHost {
 public:
  std::vector<std::string> shown;  // "section/key"
  std::vector<bool> homingShown;
  bool answer = true;
  int beeps = 0;
  void Show(const MotionMessage& m) override { shown.push_back(m.section + "/" + m.key); }
  bool ConfirmTableTurn() override { return answer; }
  void Beep() override { ++beeps; }
  void HomingShown(bool running) override { homingShown.push_back(running); }
};

// Runs act once, at the given poll of a wait (each wait drops one pending
// message per poll), and otherwise behaves like the scripted pump.
class ActingPump : public EventPump {
 public:
  void ProcessPending() override {}
  bool TakeKeyOrClick() override { return false; }
  bool TakeStopRequest() override {
    if (stops_ == 0) return false;
    --stops_;
    return true;
  }
  void DiscardOnePending() override {
    if (++polls_ == actAt_ && act_) act_();
  }
  void At(int poll, std::function<void()> act) {
    actAt_ = polls_ + poll;
    act_ = std::move(act);
  }
  void PressStop() { ++stops_; }

 private:
  int polls_ = 0, actAt_ = -1, stops_ = 0;
  std::function<void()> act_;
};

struct MotionRig {
  explicit MotionRig(std::string_view code = "KSP", VirtualCutterSettings s = {})
      : cutter(clock, *FindCutterModel(code), s),
        usb(cutter, cmd, clock),
        ctl(usb, cmd, clock, pump, messages),
        ctx{ctl, clock, pump, host, settings, flags},
        moves(ctx) {
    usb.Create();
    ctl.ControllerInit();
  }

  // Moves the machine by mm (as a jog does) with the chosen towers, waiting.
  void Jog(double dxMm, double dyMm, bool front = true, bool back = true) {
    ctl.SetFrontBack(front, back);
    ctl.SendMove(ctl.BuildMove('A', Round64(dxMm * 100 * ctl.Params.ScaleX),
                               Round64(dyMm * 100 * ctl.Params.ScaleY), 0, kNoMoveParameter));
    ctl.WaitIdle();
  }
  void Home() {
    for (uint8_t mask : {uint8_t{0x80}, uint8_t{0x01}, uint8_t{0x22}, uint8_t{0x02}}) {
      ctl.SendCommand(BuildHome(mask));
      ctl.WaitIdle();
    }
    ctl.SendCommand(BuildSettingShort(setting::kHomingDone));
  }
  CutterPosition Steps() { return cutter.Steps(); }
  // Front X and Y, back Y in mm as the machine stands.
  WireSample Wire() { return cutter.Wire(); }
  bool Moving() { return (cutter.State() & sb::kRun) != 0; }

  VirtualClock clock;
  CommandLine cmd;
  ActingPump pump;
  RecordingMessages messages;
  VirtualCutter cutter;
  TfUsb usb;
  Controller ctl;
  RecordingMotionHost host;
  MotionSettings settings;
  MotionFlags flags;
  MotionContext ctx;
  ManualMoves moves;
};

}  // namespace tresmont::testing
