// The manual control panel's polling as the watchdog of a job, and the
// operations the job control calls: pause, pause of motion only, continue.
#include <gtest/gtest.h>

#include "PanelRig.h"

namespace tresmont::testing {
namespace {

// A stored program of X moves and its end, started with "G" as the
// transmission does.
void StartProgram(PanelRig& rig, int64_t steps = 2000000) {
  // Short moves, so that a pause comes at the end of one soon.
  for (int64_t left = steps; left > 0; left -= 20000)
    rig.ctl.SendMove(rig.ctl.BuildMove('a', std::min<int64_t>(left, 20000), 0, 0, 0xFFFF));
  rig.ctl.SendCommand(BuildEndOfProgram());
  rig.ctl.SendCommand(BuildLetter(cmd::kGo));
  rig.ctl.JobRunning = true;
}

class PanelWatch : public ::testing::TestWithParam<const char*> {};
INSTANTIATE_TEST_SUITE_P(Models, PanelWatch, ::testing::Values("KSP", "KSX", "oZ"));

TEST_P(PanelWatch, TheEndOfTheProgramEndsTheJobOnce) {
  PanelRig rig(GetParam());
  StartProgram(rig, 400000);
  rig.Poll(500);
  EXPECT_TRUE(rig.ctl.JobRunning);
  EXPECT_EQ(rig.host.jobEnds, 0);
  rig.Poll(600000);
  EXPECT_FALSE(rig.ctl.JobRunning);
  EXPECT_EQ(rig.host.jobEnds, 1);
  EXPECT_EQ(rig.cutter.ActiveSpeedSet(), 2) << "\"F\" 2: the manual speed again";
}

TEST_P(PanelWatch, AFailedReadIsNotTheEndOfTheJob) {
  PanelRig rig(GetParam());
  StartProgram(rig);
  rig.Poll(300);
  rig.cutter.FailReads(-1);
  rig.Poll(10000);
  EXPECT_TRUE(rig.ctl.JobRunning);
  EXPECT_EQ(rig.host.jobEnds, 0);
  EXPECT_EQ(rig.host.Count("Control/ploterBrakLacznosci"), 1);
  EXPECT_EQ(rig.host.status[1], "Control/ploterBrakLacznosci");
  EXPECT_NE(rig.cutter.ActiveSpeedSet(), 2);
  rig.cutter.FailReads(0);
  rig.Poll(500);
  EXPECT_TRUE(rig.ctl.JobRunning) << "the program still runs";
  EXPECT_EQ(rig.host.jobEnds, 0);
}

TEST_P(PanelWatch, SafetyCircuitOpenDuringAJobStopsIt) {
  PanelRig rig(GetParam());
  StartProgram(rig);
  rig.Poll(300);
  rig.cutter.OpenSafetyCircuit();
  rig.Poll(100);
  EXPECT_EQ(rig.host.stops, 1);
  EXPECT_EQ(rig.host.Count("Control/ukladBezpieczenstwa: Control/maszynaZablokowana\r\n"
                           "Control/blokadaBezpieczenstwaZatrzymanoCiecie"),
            1);
}

TEST_P(PanelWatch, MachineButtons) {
  PanelRig rig(GetParam());
  // Start without a cut that may start: the program is paused ("Q").
  rig.cutter.PressStart();
  rig.Poll(300);
  EXPECT_EQ(rig.host.starts, 0);
  rig.host.startAllowed = true;
  rig.cutter.PressStart();
  rig.Poll(300);
  EXPECT_EQ(rig.host.starts, 1) << "one start per press";
  // Stop: the job control's stop, or its stop of motion only.
  rig.cutter.PressStop();
  rig.Poll(100);
  EXPECT_EQ(rig.host.stops, 1);
  rig.cutter.SetStopHaltsMotionOnly(true);
  rig.cutter.PressStop();
  rig.Poll(100);
  EXPECT_EQ(rig.host.motionOnlyStops, 1);
  EXPECT_TRUE(rig.ctl.StopRequested);
}

TEST_P(PanelWatch, DriverErrorStopsOnceWithItsAxes) {
  PanelRig rig(GetParam());
  rig.cutter.RaiseDriverError(0x03, 9);
  rig.Poll(1000);
  EXPECT_EQ(rig.host.stops, 1);
  ASSERT_EQ(rig.host.messages.size(), 1u);
  EXPECT_EQ(rig.host.messages[0],
            "Stop: Universal/driverError (9) : X Y1 \r\nUniversal/driverErrorDescription");
  rig.cutter.ClearDriverError();
  rig.Poll(200);
  rig.cutter.RaiseDriverError(0x01, 2);
  rig.Poll(200);
  EXPECT_EQ(rig.host.stops, 2);
}

TEST_P(PanelWatch, PauseAndContinueAtThePausePoint) {
  PanelRig rig(GetParam());
  rig.Home();
  rig.panel.HeatingButton();
  StartProgram(rig);
  rig.Poll(1000);
  ASSERT_TRUE(rig.panel.wstrzymaj());
  EXPECT_FALSE(rig.ctl.JobRunning);
  EXPECT_FALSE(rig.cutter.Heating());
  EXPECT_TRUE(rig.cutter.State() & sb::kPausedAtPoint);
  const int64_t x = rig.StepsX();
  EXPECT_EQ(rig.panel.PausedPosition[XF], rig.ctl.PlotState.abspos[XF]);
  rig.Poll(2000);
  EXPECT_EQ(rig.StepsX(), x) << "paused";
  rig.panel.kontynuuj();
  EXPECT_TRUE(rig.ctl.JobRunning);
  EXPECT_TRUE(rig.cutter.Heating());
  rig.Poll(1000);
  EXPECT_GT(rig.StepsX(), x) << "the program goes on";
}

TEST_P(PanelWatch, ContinueAwayFromThePausePointNeedsTheReturnMove) {
  PanelRig rig(GetParam());
  rig.Home();
  StartProgram(rig);
  rig.Poll(1000);
  ASSERT_TRUE(rig.panel.wstrzymaj());
  rig.MoveMm(0, 20);  // the operator jogged the wire away meanwhile
  const auto at = rig.cutter.Steps();
  rig.panel.kontynuuj();
  EXPECT_FALSE(rig.ctl.JobRunning);
  EXPECT_EQ(rig.host.Count("Control/powrotDoPunktuNiemozliwy"), 1);
  rig.Poll(2000);
  EXPECT_EQ(rig.cutter.Steps(), at);
  EXPECT_FALSE(rig.cutter.Heating());
}

TEST(PanelWatchRules, PauseOfMotionOnlyKeepsHeatingAndPauseOfAMotion) {
  PanelRig rig("KSP");
  rig.Home();
  rig.panel.HeatingButton();
  StartProgram(rig);
  rig.Poll(500);
  ASSERT_TRUE(rig.panel.wstrzymaj_tylko_ruch());
  EXPECT_TRUE(rig.cutter.Heating());
  EXPECT_TRUE(rig.cutter.State() & sb::kPausedWithHeat);
  // Continue of a program paused with its heating needs only "G".
  rig.panel.kontynuuj();
  rig.Poll(500);
  EXPECT_TRUE(rig.cutter.State() & sb::kRun);

  PanelRig jog("KSP");
  jog.panel.KeyDown(vk::kRight);
  jog.Advance(200);
  EXPECT_TRUE(jog.panel.wstrzymaj()) << "a motion is stopped too";
  const int64_t x = jog.StepsX();
  jog.Advance(2000);
  EXPECT_EQ(jog.StepsX(), x);
  EXPECT_FALSE(jog.panel.wstrzymaj()) << "nothing to stop";
}

TEST(PanelWatchRules, SpeedSliderSendsTheManualSpeed) {
  PanelRig rig("KSP");
  rig.panel.SetSpeedPosition(198);
  EXPECT_EQ(rig.panel.View().speedlabel, "1800");
  rig.ctl.ReadSpeeds();
  EXPECT_NEAR(rig.ctl.PeriodToSpeed(rig.ctl.PlotState.speed), 1800, 5);  // periods are whole numbers
  rig.panel.SetSpeedPosition(232);                                       // 5200 snaps to 5000
  EXPECT_EQ(rig.panel.View().vscrollPos, 230);
  EXPECT_EQ(rig.panel.View().speedlabel, "5000");
  EXPECT_EQ(rig.panel.View().vscrollMax, 230);
  // With the jog speed limited the plus button refuses to pass the limit.
  rig.panel.SetSpeedPosition(SpeedScalePosition(900));
  rig.ctl.Params.JogSpeedLimit = 1000;
  rig.panel.JogSpeedLimited = true;
  rig.panel.SpeedPlus();
  EXPECT_EQ(rig.panel.View().speedlabel, "1000");
  rig.panel.SpeedPlus();
  EXPECT_EQ(rig.panel.View().speedlabel, "1000");
  // Ctrl held: a tenth of the speed, given back on release.
  rig.panel.KeyDown(vk::kControl);
  rig.ctl.ReadSpeeds();
  EXPECT_NEAR(rig.ctl.PeriodToSpeed(rig.ctl.PlotState.speed), 100, 1);
  rig.panel.KeyUp(vk::kControl);
  rig.ctl.ReadSpeeds();
  EXPECT_NEAR(rig.ctl.PeriodToSpeed(rig.ctl.PlotState.speed), 1000, 3);
}

TEST(PanelWatchRules, ViewFollowsTheMachine) {
  PanelRig ksx("KSX");
  EXPECT_TRUE(ksx.panel.View().independentY);
  EXPECT_EQ(ksx.panel.View().lwmyb, "YR=");
  EXPECT_TRUE(ksx.panel.View().pStol);
  EXPECT_TRUE(ksx.panel.View().turnArrows);
  PanelRig ksp("KSP");
  EXPECT_FALSE(ksp.panel.View().independentY);
  EXPECT_FALSE(ksp.panel.View().pStol);
  EXPECT_EQ(ksp.panel.View().lwmxf, "X=");
  ksp.cutter.Unplug();
  ksp.Poll(100);
  EXPECT_FALSE(ksp.panel.View().connected);
}

}  // namespace
}  // namespace tresmont::testing
