// Jogging from the manual control panel against the virtual cutter: the
// distances, the key release, the operator's stop, faults during a jog and
// the refusals before anything is sent.
#include <gtest/gtest.h>

#include "PanelRig.h"

namespace tresmont::testing {
namespace {

class PanelJog : public ::testing::TestWithParam<const char*> {};
INSTANTIATE_TEST_SUITE_P(Models, PanelJog, ::testing::Values("KSP", "KSX", "oZ"));

TEST_P(PanelJog, UnhomedKeysJogByTheTravelAndReleaseStops) {
  PanelRig rig(GetParam());
  const MachineParams& p = rig.ctl.Params;
  // Not homed, the machine does not know where it is: Right asks for the
  // whole X travel, Up for the whole Y travel.
  rig.panel.KeyDown(vk::kRight);
  EXPECT_TRUE(rig.panel.KeyJogActive);
  rig.RunToStandstill();
  EXPECT_EQ(rig.StepsX(), Round64(p.LimitX * 100.0 * p.ScaleX));
  rig.panel.KeyUp(vk::kRight);
  EXPECT_FALSE(rig.panel.KeyJogActive);

  rig.panel.KeyDown(vk::kUp);
  rig.Advance(1000);  // held a second, then released
  rig.panel.KeyUp(vk::kUp);
  EXPECT_FALSE(rig.cutter.State() & sb::kRun);
  const int64_t y = rig.StepsY();
  EXPECT_GT(y, 0);
  EXPECT_LT(y, Round64(p.LimitY * 100.0 * p.ScaleY));
  rig.Advance(5000);
  EXPECT_EQ(rig.StepsY(), y) << "nothing moves after the release";
  // The panel shows where the jog ended.
  rig.Poll(100);
  EXPECT_EQ(rig.panel.View().wmyf, [&] {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", rig.ctl.PlotState.umYF / 1000.0);
    return std::string(buf);
  }());
}

TEST_P(PanelJog, HomedJogsStopAtTheEndsOfTheTravel) {
  PanelRig rig(GetParam());
  rig.Home();
  rig.MoveMm(100, 50);
  const MachineParams& p = rig.ctl.Params;
  rig.panel.KeyDown(vk::kLeft);
  rig.RunToStandstill();
  rig.panel.KeyUp(vk::kLeft);
  EXPECT_EQ(rig.StepsX(), 0);
  rig.panel.KeyDown(vk::kNumpad0 + 8);  // Numpad 8: up, both towers
  rig.RunToStandstill();
  rig.panel.KeyUp(vk::kNumpad0 + 8);
  EXPECT_NEAR(rig.StepsY(), Round64(p.LimitY * 100.0 * p.ScaleY), 1);
  EXPECT_TRUE(rig.host.messages.empty()) << rig.host.messages.front();
}

TEST_P(PanelJog, StopDuringAJogIsNotLost) {
  // Space during a jog is the job control's stop, which stops the motion;
  // the key's release then finds nothing to restart.
  PanelRig rig(GetParam());
  rig.panel.KeyDown(vk::kRight);
  rig.Advance(300);
  EXPECT_TRUE(rig.panel.wstrzymaj());
  EXPECT_TRUE(rig.ctl.StopRequested);
  const int64_t x = rig.StepsX();
  EXPECT_GT(x, 0);
  rig.panel.KeyUp(vk::kRight);
  rig.Poll(2000);
  EXPECT_EQ(rig.StepsX(), x);
}

TEST_P(PanelJog, StopDuringTheJogsPreparationStartsNoJog) {
  // The heat-up before a heated jog is a wait: the operator's stop ends it
  // and no jog follows, and the heating switched on for it goes off again.
  PanelRig rig(GetParam());
  rig.Home();
  rig.ctl.Params.HeatUpTime = 2000;
  rig.panel.SetHeatWhileJogging(true);
  rig.pump.onAsk = [&](int n) {
    if (n == 3) rig.pump.stops = 1;
  };
  rig.panel.KeyDown(vk::kRight);
  EXPECT_FALSE(rig.panel.KeyJogActive);
  EXPECT_TRUE(rig.ctl.StopRequested);
  EXPECT_FALSE(rig.cutter.Heating());
  rig.Advance(5000);
  EXPECT_EQ(rig.StepsX(), 0);
}

TEST_P(PanelJog, ReleaseDuringTheJogsPreparationStopsTheJog) {
  PanelRig rig(GetParam());
  rig.Home();
  rig.ctl.Params.HeatUpTime = 500;
  rig.panel.SetHeatWhileJogging(true);
  rig.pump.onAsk = [&](int n) {
    if (n == 2) rig.panel.KeyUp(vk::kRight);
  };
  rig.panel.KeyDown(vk::kRight);
  EXPECT_FALSE(rig.panel.KeyJogActive);
  EXPECT_FALSE(rig.cutter.State() & sb::kRun);
  const int64_t x = rig.StepsX();
  rig.Advance(10000);
  EXPECT_EQ(rig.StepsX(), x);
}

TEST_P(PanelJog, InputDuringAWaitIsHeldBack) {
  // While the stop of a program waits for its move to end, jog keys and
  // arrows are held back: no second motion starts.
  PanelRig rig(GetParam());
  for (int i = 0; i < 4; ++i) rig.ctl.SendMove(rig.ctl.BuildMove('a', 20000, 0, 0, 0xFFFF));
  rig.ctl.SendCommand(BuildEndOfProgram());
  rig.ctl.SendCommand(BuildLetter(cmd::kGo));
  rig.Advance(50);
  rig.pump.onDiscard = [&](int n) {
    if (n == 2) {
      rig.panel.KeyDown(vk::kUp);
      rig.panel.MouseDown(JogImage::Up);
    }
  };
  EXPECT_TRUE(rig.panel.wstrzymaj());
  EXPECT_GT(rig.pump.discarded, 2);
  EXPECT_FALSE(rig.panel.KeyJogActive || rig.panel.MouseJogActive);
  rig.Advance(5000);
  EXPECT_EQ(rig.StepsY(), 0);
}

TEST_P(PanelJog, MachineStopButtonDuringAJogStopsItForGood) {
  PanelRig rig(GetParam());
  rig.panel.KeyDown(vk::kRight);
  rig.Advance(300);
  rig.cutter.PressStop();
  rig.Poll(200);
  EXPECT_EQ(rig.host.stops, 1);
  const int64_t x = rig.StepsX();
  rig.panel.KeyUp(vk::kRight);
  rig.Poll(3000);
  EXPECT_EQ(rig.StepsX(), x);
}

TEST_P(PanelJog, WireBreakDuringAJogEndsItWithOneMessage) {
  PanelRig rig(GetParam());
  rig.panel.KeyDown(vk::kUp);
  rig.Advance(300);
  rig.cutter.BreakWire();
  rig.Poll(1000);
  EXPECT_FALSE(rig.panel.KeyJogActive);
  EXPECT_EQ(rig.host.Count("Control/zerwanyDrut"), 1);
  EXPECT_EQ(rig.panel.View().wireLabel, "Control/zerwanyDrut");
  const int64_t y = rig.StepsY();
  rig.panel.KeyUp(vk::kUp);
  rig.Poll(1000);
  EXPECT_EQ(rig.StepsY(), y);
}

TEST_P(PanelJog, SafetyCircuitOpenDuringAJogAndTheNextJogIsRefused) {
  PanelRig rig(GetParam());
  rig.panel.KeyDown(vk::kRight);
  rig.Advance(300);
  rig.cutter.OpenSafetyCircuit();
  rig.Poll(300);
  EXPECT_FALSE(rig.panel.KeyJogActive);
  EXPECT_EQ(rig.host.Count("Control/ukladBezpieczenstwa"), 1);
  EXPECT_EQ(rig.host.status[1].rfind("Control/maszynaZablokowana", 0), 0u) << rig.host.status[1];
  rig.panel.KeyUp(vk::kRight);
  // Refused before anything is sent: the virtual cutter counts no refused command.
  const int refused = rig.cutter.RefusedCommands();
  rig.panel.KeyDown(vk::kLeft);
  EXPECT_FALSE(rig.panel.KeyJogActive);
  EXPECT_EQ(rig.host.Count("Control/ukladBezpieczenstwa"), 2);
  EXPECT_EQ(rig.cutter.RefusedCommands(), refused);
  rig.panel.MouseDown(JogImage::Up);
  EXPECT_FALSE(rig.panel.MouseJogActive);
  EXPECT_EQ(rig.cutter.RefusedCommands(), refused);
}

TEST_P(PanelJog, HeatingWhileJoggingNeedsHoming) {
  PanelRig rig(GetParam());
  rig.panel.SetHeatWhileJogging(true);
  EXPECT_EQ(rig.host.status[2], "Control/lOstrzezenieDrutWlaczony.caption");
  rig.panel.KeyDown(vk::kRight);
  EXPECT_EQ(rig.host.Count("Control/wykonajBazowanie"), 1);
  rig.Advance(1000);
  EXPECT_EQ(rig.StepsX(), 0);
  EXPECT_FALSE(rig.cutter.Heating());

  rig.Home();
  rig.panel.KeyDown(vk::kRight);
  rig.Advance(500);
  EXPECT_TRUE(rig.cutter.Heating());
  EXPECT_GT(rig.StepsX(), 0);
  rig.panel.KeyUp(vk::kRight);
  rig.panel.SetHeatWhileJogging(false);
  EXPECT_EQ(rig.host.status[2], "");
}

// A program of one long move: its stop waits for the move's end.
void StartLongProgram(PanelRig& rig) {
  rig.ctl.SendMove(rig.ctl.BuildMove('a', 0, 5000000, 0, 0xFFFF));
  rig.ctl.SendCommand(BuildEndOfProgram());
  rig.ctl.SendCommand(BuildLetter(cmd::kGo));
  rig.ctl.JobRunning = true;
  rig.Advance(100);
}

TEST_P(PanelJog, TimedOutWaitSwitchesTheHeatingOffWithOneMessage) {
  PanelRig rig(GetParam());
  rig.Home();
  rig.panel.HeatingButton();
  ASSERT_TRUE(rig.cutter.Heating());
  rig.ctl.Settings.motionWaitLimit = Clock::Ms(2000);
  StartLongProgram(rig);
  const Clock::Ms before = rig.clock.Now();
  EXPECT_FALSE(rig.panel.wstrzymaj());
  EXPECT_LE(rig.clock.Now() - before, Clock::Ms(2300));  // the limit and the heating's switch-off
  EXPECT_FALSE(rig.cutter.Heating());
  EXPECT_EQ(rig.host.Count("Control/czasOczekiwaniaMinal"), 1);
  EXPECT_EQ(rig.host.messages.size(), 1u);
}

TEST_P(PanelJog, UnpluggedDuringAWaitEndsItAtOnceWithOneMessage) {
  PanelRig rig(GetParam());
  StartLongProgram(rig);
  rig.pump.onDiscard = [&](int n) {
    if (n == 5) rig.cutter.Unplug();
  };
  const Clock::Ms before = rig.clock.Now();
  EXPECT_FALSE(rig.panel.wstrzymaj());
  EXPECT_LT(rig.clock.Now() - before, Clock::Ms(1000));
  EXPECT_EQ(rig.host.Count("Control/ploterBrakLacznosci"), 1);
  EXPECT_TRUE(rig.ctl.JobRunning) << "the job keeps its state until the controller answers";
  // The panel keeps polling, slowly, and does not say it again.
  EXPECT_EQ(rig.panel.Tick(), Clock::Ms(3000));
  rig.panel.Tick();
  EXPECT_EQ(rig.host.Count("Control/ploterBrakLacznosci"), 1);
  EXPECT_EQ(rig.host.jobEnds, 0);
}

TEST(PanelJogRules, AJogBeyondTheWorkingAreaSendsNothing) {
  // The machine stands at X 100 mm, beyond a travel cut to 50 mm.
  PanelRig rig("KSP", {"limitX=50"});
  rig.Home();
  rig.MoveMm(100, 0);
  const int64_t x = rig.StepsX();
  rig.panel.KeyDown(vk::kRight);
  EXPECT_FALSE(rig.panel.KeyJogActive);
  rig.Advance(5000);
  EXPECT_EQ(rig.StepsX(), x);
  EXPECT_TRUE(rig.panel.StandardJogDistances(vk::kRight, true, true).Empty());
  EXPECT_EQ(rig.panel.StandardJogDistances(vk::kLeft, true, true).x, -10000);
}

TEST(PanelJogRules, JogKeyPressedWhileTheMachineMovesIsRemembered) {
  PanelRig rig("KSP");
  rig.ctl.SendMove(rig.ctl.BuildMove('A', 0, 200000, 0, kNoMoveParameter));
  rig.Advance(100);
  rig.panel.KeyDown(vk::kLeft);
  EXPECT_TRUE(rig.panel.bylaWruchuGdyWcisnieto);
  EXPECT_FALSE(rig.panel.KeyJogActive);
}

TEST(PanelJogRules, KeysDoNothingWhileAProgramRuns) {
  PanelRig rig("KSP");
  rig.ctl.SendMove(rig.ctl.BuildMove('a', 0, 200000, 0, 0xFFFF));
  rig.ctl.SendCommand(BuildLetter(cmd::kGo));
  rig.Advance(100);
  const int64_t x = rig.StepsX();
  rig.panel.KeyDown(vk::kRight);
  rig.panel.KeyUp(vk::kRight);
  EXPECT_FALSE(rig.panel.KeyJogActive);
  rig.Advance(100);
  EXPECT_EQ(rig.StepsX(), x);
  EXPECT_TRUE(rig.cutter.State() & sb::kRun) << "the program's move goes on";
}

TEST(PanelJogRules, FrontOrBackTowerAloneIsLimitedByTheWireTilt) {
  PanelRig rig("KSX");
  rig.Home();
  rig.panel.SetFrontBack(true, false);
  rig.panel.KeyDown(vk::kUp);
  rig.RunToStandstill();
  rig.panel.KeyUp(vk::kUp);
  const MachineMemory& m = rig.ctl.Memory;
  const double allowance =
      (m.FrameSpacing + m.ActuatorExtension) * std::tan(m.MaxWireInclination * M_PI / 180.0);
  EXPECT_NEAR(rig.cutter.Wire().yFront, allowance, 0.02);
  EXPECT_NEAR(rig.cutter.Wire().yBack, 0.0, 0.001);
}

TEST(PanelJogRules, CrossCuttingMachinesJogOneCarriage) {
  // A cross-cutting machine: front and back carriages each with X and Y.
  PanelRig rig("KSX", {"MachineName='o5-2000'"});
  ASSERT_EQ(rig.ctl.PlotState.name2, "o5");
  rig.Home();
  rig.MoveMm(0, 200);
  rig.panel.SetFrontBack(false, true);
  rig.panel.KeyDown(vk::kRight);
  rig.Advance(2000);
  rig.panel.KeyUp(vk::kRight);
  EXPECT_GT(rig.cutter.Steps()[kCutXBack], 0);
  EXPECT_EQ(rig.cutter.Steps()[kCutXFront], 0);
  // Up with the back carriage alone keeps it 10 mm under the front one
  // (this family's scale is one step per hundredth).
  rig.panel.KeyDown(vk::kUp);
  rig.RunToStandstill();
  rig.panel.KeyUp(vk::kUp);
  EXPECT_EQ(rig.cutter.Steps()[kCutYBack], rig.cutter.Steps()[kCutYFront] - 1000);
}

}  // namespace
}  // namespace tresmont::testing

namespace tresmont::testing {
namespace {

class ScriptedJoystick final : public Joystick {
 public:
  bool Present() override { return plugged; }
  std::optional<JoystickState> Read() override {
    if (!plugged || failing) return std::nullopt;
    return state;
  }
  bool plugged = true;
  bool failing = false;
  JoystickState state;
};

TEST_P(PanelJog, JoystickJogsAtItsDeflectionAndStopsWhenCentredOrUnplugged) {
  PanelRig rig(GetParam());
  ScriptedJoystick stick;
  rig.panel.SetJoystick(&stick);
  stick.state = {32768 + 16384, 32768, 0};  // half right
  rig.Poll(500);
  EXPECT_GT(rig.StepsX(), 0);
  EXPECT_EQ(rig.panel.View().vscrollPos, SpeedScalePosition(rig.ctl.Params.MaxRapidSpeed / 2));
  stick.state = {32768 + 3000, 32768 - 3000, 0};  // back in the dead zone
  rig.Poll(200);
  int64_t x = rig.StepsX();
  rig.Poll(1000);
  EXPECT_EQ(rig.StepsX(), x) << "centred: stopped";

  stick.state = {32768, 32768 - 30000, 0};  // up
  rig.Poll(300);
  EXPECT_GT(rig.StepsY(), 0);
  stick.plugged = false;  // pulled out mid-jog
  rig.Poll(200);
  const int64_t y = rig.StepsY();
  rig.Poll(1000);
  EXPECT_EQ(rig.StepsY(), y) << "unplugged: stopped";

  stick.plugged = true;
  stick.state = {1000, 32768, 0};  // left
  rig.Poll(300);
  stick.failing = true;  // unreadable
  rig.Poll(200);
  x = rig.StepsX();
  rig.Poll(1000);
  EXPECT_EQ(rig.StepsX(), x) << "unreadable: stopped";
  EXPECT_TRUE(rig.host.messages.empty());
}

TEST(PanelJogRules, NoJoystickIsNotAnError) {
  PanelRig rig("KSP");
  ScriptedJoystick stick;
  stick.plugged = false;
  rig.panel.SetJoystick(&stick);
  rig.Poll(1000);
  EXPECT_TRUE(rig.host.messages.empty());
  EXPECT_FALSE(rig.cutter.State() & sb::kRun);
}

}  // namespace
}  // namespace tresmont::testing
