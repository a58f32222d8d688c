#pragma once
// The manual control panel over the virtual cutter on a virtual clock, with
// a host that records what the panel asks of the job control and the main
// window, and an event pump that can play the operator during a wait.
#include <functional>
#include <string>
#include <vector>

#include "SimRig.h"
#include "manual/SpeedScale.h"
#include "manual/Tster.h"

namespace tresmont::testing {

// Input pending while the panel waits: stops, and whatever onDiscard or
// onAsk do when the wait takes a message off the queue or looks for a stop.
class PlayedEventPump final : public EventPump {
 public:
  void ProcessPending() override {}
  bool TakeKeyOrClick() override { return false; }
  bool TakeStopRequest() override {
    ++asked;
    if (onAsk) onAsk(asked);
    return stops > 0 ? (--stops, true) : false;
  }
  void DiscardOnePending() override {
    ++discarded;
    if (onDiscard) onDiscard(discarded);
  }
  int stops = 0;
  int discarded = 0;
  int asked = 0;
  std::function<void(int)> onDiscard;  // with the number of messages taken so far
  std::function<void(int)> onAsk;      // with the number of stop asks so far
};

class RecordingHost final : public TsterHost {
 public:
  void StopCommand() override { ++stops; }
  void StopMotionOnlyCommand() override { ++motionOnlyStops; }
  void ContinueCommand() override { ++continues; }
  bool StartAllowed() override { return startAllowed; }
  void StartCut() override { ++starts; }
  void JobEnded() override { ++jobEnds; }
  void ShowStatus(int panel, const std::string& text, uint32_t colour) override {
    if (panel >= 0 && panel < 5) status[panel] = text;
  }
  void Message(PanelMessageKind, const std::string& header, const std::string& text) override {
    messages.push_back(header.empty() ? text : header + ": " + text);
  }
  void Beep() override { ++beeps; }
  int Count(const std::string& part) const {
    int n = 0;
    for (const std::string& m : messages) n += m.find(part) != std::string::npos;
    return n;
  }

  int stops = 0, motionOnlyStops = 0, continues = 0, starts = 0, jobEnds = 0, beeps = 0;
  bool startAllowed = false;
  std::string status[5];
  std::vector<std::string> messages;
};

struct PanelRig {
  explicit PanelRig(std::string_view code = "KSP", std::vector<std::string> params = {})
      : cmd(std::move(params)),
        cutter(clock, *FindCutterModel(code)),
        usb(cutter, cmd, clock),
        ctl(usb, cmd, clock, pump, messages),
        panel(ctl, clock, host, KeyText) {
    usb.Create();
    ctl.ControllerInit();
    ctl.Params.HeatUpTime = 0;
    panel.SetEventPump(&pump);
    panel.Create();
    panel.Activate();
  }

  void Advance(int ms) {
    clock.Advance(Clock::Ms(ms));
    cutter.Update();
  }
  // Runs the panel's timer for ms of machine time.
  void Poll(int ms) {
    const Clock::Ms end = clock.Now() + Clock::Ms(ms);
    while (clock.Now() < end) {
      const Clock::Ms next = panel.Tick();
      clock.Advance(std::min(next, end - clock.Now()));
      cutter.Update();
    }
  }
  // Homes X and the Y towers as the machine does it and declares it homed
  // where the firmware wants that.
  void Home() {
    uint8_t mask = home::kX | home::kY;
    if (ctl.Params.IndependentY) mask |= home::kYBack;
    ctl.SendCommand(BuildHome(mask));
    while (cutter.State() & (sb::kRun | sb::kBazowanie)) Advance(100);
    if (cutter.Model().HomingDeclared()) ctl.SendCommand(BuildSettingShort(setting::kHomingDone));
    ASSERT_TRUE(cutter.State() & sb::kByloBazowanie);
  }
  // Immediate move by mm in X and Y of both towers, run to its end.
  void MoveMm(double x, double y) {
    ctl.SetFrontBack(true, true);
    ctl.SendMove(ctl.BuildMove('A', Round64(x * 100 * ctl.Params.ScaleX),
                               Round64(y * 100 * ctl.Params.ScaleY), 0, kNoMoveParameter));
    RunToStandstill();
  }
  void RunToStandstill() {
    for (int i = 0; i < 100000 && (cutter.State() & sb::kRun); ++i) Advance(100);
  }
  int64_t StepsX() { return cutter.Steps()[kCutXFront]; }
  int64_t StepsY() { return cutter.Steps()[kCutYFront]; }

  VirtualClock clock;
  CommandLine cmd;
  PlayedEventPump pump;
  RecordingMessages messages;
  RecordingHost host;
  VirtualCutter cutter;
  TfUsb usb;
  Controller ctl;
  Tster panel;
};

}  // namespace tresmont::testing
