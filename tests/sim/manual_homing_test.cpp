// Homing from the manual control panel against the virtual cutter: every
// axis reaches its reference switch; stops, time-outs and a lost controller
// end a homing step and are not lost.
#include <gtest/gtest.h>

#include "MotionRig.h"
#include "manual/Homing.h"

namespace tresmont::testing {
namespace {

// The message key expected when a homing step runs past homingStepLimit.
constexpr const char* kTimeout = "Control/czasOczekiwaniaMinal";

// Each test instance runs once for every preset listed in INSTANTIATE_TEST_SUITE_P below.
class FullHoming : public ::testing::TestWithParam<const char*> {};

TEST_P(FullHoming, EveryAxisReachesItsSwitchAndTheMachineCountsAsHomed) {
  MotionRig rig(GetParam());
  rig.Jog(120, 80);
  if (rig.ctl.HasTurntable()) {
    // On a machine with a turntable, turning the S axis by an eighth of a revolution moves that
    // axis off its switch as well.
    rig.ctl.SendMove(rig.ctl.BuildMove('A', 0, 0, rig.ctl.Params.StepsPerRevS / 8, kNoMoveParameter));
    rig.ctl.WaitIdle();
  }
  ASSERT_FALSE(rig.cutter.State() & sb::kByloBazowanie);

  EXPECT_EQ(bazujClick(rig.ctx), MotionOutcome::Done);

  EXPECT_EQ(rig.Steps(), CutterPosition{}) << "every axis at its switch";
  EXPECT_TRUE(rig.cutter.State() & sb::kByloBazowanie);
  EXPECT_FALSE(rig.Moving());
  // The panel is shown once and then hidden, and no message is shown during a successful homing.
  EXPECT_EQ(rig.host.homingShown, (std::vector<bool>{true, false}));
  EXPECT_TRUE(rig.host.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(Presets, FullHoming, ::testing::Values("KSP", "KSX", "oZ"));

TEST(Homing, HomedMachineAwayFromTheOriginGoesBackFirst) {
  for (int mode : {0, 1}) {
    // traceAllMotion makes the trace cover the whole homing, which is what lets the loop below see
    // the order in which the axes move.
    MotionRig rig("KSP", {.traceAllMotion = true});
    rig.Home();
    rig.Jog(300, 200);
    rig.settings.rgBazowanie = mode;
    rig.cutter.ClearTrace();
    EXPECT_EQ(bazujClick(rig.ctx), MotionOutcome::Done) << mode;
    const CutterPosition at = rig.Steps();
    // A machine without a turntable takes the Y distance as the third one
    // too; only the towers count.
    for (int axis : {kCutXFront, kCutYFront, kCutXBack, kCutYBack}) EXPECT_EQ(at[axis], 0) << mode;
    EXPECT_TRUE(rig.cutter.State() & sb::kByloBazowanie);
    bool xFirst = false;
    // A sample with X already at 0 while Y is still above 199 can only occur when X returns alone
    // before Y starts back from 200.
    for (const WireSample& w : rig.cutter.Trace().Samples()) xFirst |= w.xFront == 0 && w.yFront > 199;
    EXPECT_EQ(xFirst, mode == 1) << "mode 1 takes X back alone first";
  }
}

TEST(Homing, RefusedWhileMovingOrWithTheSafetyCircuitOpen) {
  MotionRig rig("KSP");
  rig.Jog(50, 0);
  // The move is 100000 mm along X, so it is still running when homing is requested.
  rig.ctl.SendMove(rig.ctl.BuildMove('A', Round64(rig.ctl.Params.ScaleX * 100000), 0, 0, kNoMoveParameter));
  EXPECT_EQ(bazujClick(rig.ctx), MotionOutcome::Refused);
  EXPECT_EQ(rig.host.shown.back(), "Control/ploterBazowanieNiemozliwe");
  rig.ctl.StopMotion();

  const CutterPosition before = rig.Steps();
  rig.cutter.OpenSafetyCircuit();
  EXPECT_EQ(bazujClick(rig.ctx), MotionOutcome::Refused);
  EXPECT_EQ(rig.host.shown.back(), "Control/maszynaZablokowana");
  // The refusal with the safety circuit open happens before any command is sent, so the cutter
  // counts no refused commands and the position is unchanged.
  EXPECT_EQ(rig.cutter.RefusedCommands(), 0) << "nothing was sent";
  EXPECT_EQ(rig.Steps(), before);
  EXPECT_FALSE(rig.cutter.State() & sb::kByloBazowanie);
}

TEST(Homing, DisabledButtonDoesNothingTheHomeKeyAlwaysRuns) {
  MotionRig rig("oZ");
  rig.Jog(10, 10);
  // With true as the second argument the call is refused and the jog position stays; with false
  // the same call homes to zero.
  EXPECT_EQ(bazujClick(rig.ctx, true, false), MotionOutcome::Refused);
  EXPECT_NE(rig.Steps(), CutterPosition{});
  EXPECT_EQ(bazujClick(rig.ctx, false, false), MotionOutcome::Done);
  EXPECT_EQ(rig.Steps(), CutterPosition{});
}

// A stop in the middle of a homing step, from the operator or from the
// machine's button, stops the machine where it is and ends the sequence.
TEST(Homing, StopDuringAStepStopsTheMachineAndSkipsTheRest) {
  for (bool machineButton : {false, true}) {
    MotionRig rig("KSP");
    rig.Jog(500, 300);
    // The stop comes from a pump callback during the X step, either from the cutter's own button
    // or from the pump.
    rig.pump.At(20, [&] {
      if (machineButton)
        rig.cutter.PressStop();
      else
        rig.pump.PressStop();
    });
    EXPECT_EQ(bazujClick(rig.ctx), MotionOutcome::Stopped) << machineButton;
    EXPECT_TRUE(rig.ctl.StopRequested);
    EXPECT_FALSE(rig.Moving());
    const WireSample w = rig.Wire();
    EXPECT_GT(w.xFront, 0) << "stopped on the way to the X switch";
    EXPECT_LT(w.xFront, 500);
    EXPECT_NEAR(w.yFront, 300, 0.01) << "the Y step was never sent";
    EXPECT_FALSE(rig.cutter.State() & sb::kByloBazowanie);
    EXPECT_EQ(rig.host.homingShown, (std::vector<bool>{true, false})) << "the panel polls again";
  }
}

TEST(Homing, StepPastItsLimitStopsTheMachineAndSwitchesTheHeatingOff) {
  MotionRig rig("KSP");
  rig.Jog(2000, 0);
  rig.ctl.SendCommand(BuildHeat(true, 2));
  // The limit is 500 ms, and the 2000 mm jog cannot be covered in that time. The call must then
  // end within 1000 ms with the motion stopped and the heating, switched on above, turned off.
  rig.settings.homingStepLimit = Clock::Ms(500);
  const auto start = rig.clock.Now();
  EXPECT_EQ(bazujClick(rig.ctx), MotionOutcome::TimedOut);
  EXPECT_LT(rig.clock.Now() - start, Clock::Ms(1000));
  EXPECT_FALSE(rig.Moving());
  EXPECT_FALSE(rig.cutter.Heating());
  EXPECT_EQ(rig.host.shown, (std::vector<std::string>{kTimeout}));
}

TEST(Homing, ControllerUnpluggedDuringAStepEndsTheWait) {
  MotionRig rig("KSX");
  rig.Jog(800, 0);
  // The unplug is triggered from a pump callback mid-step. The wait ends with Lost within 2 s
  // instead of running until the step limit.
  rig.pump.At(5, [&] { rig.cutter.Unplug(); });
  const auto start = rig.clock.Now();
  EXPECT_EQ(bazujClick(rig.ctx), MotionOutcome::Lost);
  EXPECT_LT(rig.clock.Now() - start, Clock::Ms(2000));
  EXPECT_EQ(rig.host.shown.back(), "Control/ploterBrakLacznosci");
}

}  // namespace
}  // namespace tresmont::testing
