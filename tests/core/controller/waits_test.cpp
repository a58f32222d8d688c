/*
 * Runs Controller's wait loops and heating commands on a ControllerRig. The rig's scripted port
 * answers requests, its pump supplies operator input, and its virtual clock measures elapsed time.
 * Each test scripts the answers to a command (10 answered with Status blocks, 16 with Drive
 * blocks). It then checks the WaitResult or HeatRampResult, the reports the controller sent, and
 * where the clock stopped.
 */
#include <gtest/gtest.h>

#include "ControllerFixture.h"
#include "controller/Controller.h"

namespace tresmont {
namespace {

using testing::BlockBuilder;
using testing::ControllerRig;

constexpr uint32_t kRun = 0x1;
constexpr uint32_t kHeat = 0x4;

// A wire-drive answer block carrying status through BlockBuilder's I32 at 2; WaitWireDrive waits
// for bit 2 (1 << 2) in it.
Bytes Drive(int32_t status) {
  return BlockBuilder().I32(2, status);
}

TEST(WaitIdle, EndsWhenTheMotionEndsAndDropsInput) {
  ControllerRig r;
  r.port.AnswerSequence(10,
                        {ControllerRig::Status(kRun), ControllerRig::Status(kRun), ControllerRig::Status(0)});
  EXPECT_EQ(r.ctl.WaitIdle(), WaitResult::Done);
  // Three polls, two of which still saw kRun; the pump counts the input dropped meanwhile.
  EXPECT_EQ(r.pump.Discarded(), 2);
  EXPECT_FALSE(r.ctl.Waiting);
  EXPECT_TRUE(r.port.reports.empty());
}

TEST(WaitIdle, OperatorStopHaltsTheMotion) {
  ControllerRig r;
  r.port.Answer(10, ControllerRig::Status(kRun | kHeat));
  r.pump.PressStop();
  EXPECT_EQ(r.ctl.WaitIdle(), WaitResult::Stopped);
  EXPECT_TRUE(r.ctl.StopRequested);
  ASSERT_EQ(r.port.reports.size(), 1u);
  // The stop goes out as a single report with 'Y' at index 1, even with kHeat set.
  EXPECT_EQ(r.port.reports[0][1], 'Y');
}

TEST(WaitIdle, StopThatCannotBeSentMeansTheControllerIsLost) {
  ControllerRig r;
  r.port.Answer(10, ControllerRig::Status(kRun));
  r.port.writeErrors = {5};
  r.pump.PressStop();
  // A stop that cannot be written ends the wait as Lost, yet StopRequested still records the
  // request.
  EXPECT_EQ(r.ctl.WaitIdle(), WaitResult::Lost);
  EXPECT_TRUE(r.ctl.StopRequested);
}

TEST(WaitIdle, TimeLimitSwitchesTheHeatingOff) {
  ControllerRig r;
  r.ctl.Settings.motionWaitLimit = Clock::Ms(50);
  r.port.Answer(10, ControllerRig::Status(kRun | kHeat));
  EXPECT_EQ(r.ctl.WaitIdle(), WaitResult::TimedOut);
  EXPECT_GE(r.clock.Now(), Clock::Ms(50));
  EXPECT_LT(r.clock.Now(), Clock::Ms(1000));
  ASSERT_EQ(r.port.reports.size(), 1u);
  // After 50 ms with the motion still running, the wait gives up and sends 'R', 0, 0.
  EXPECT_EQ(Bytes(r.port.reports[0].begin() + 1, r.port.reports[0].begin() + 4), (Bytes{'R', 0, 0}));
}

TEST(WaitIdle, LostControllerEndsTheWait) {
  ControllerRig r;
  r.port.Answer(10, ControllerRig::Status(kRun | kHeat));
  // These errors are cleared before the wait, so this rig loses the controller only through the
  // Change to an empty device list.
  r.port.readErrors = {0, 0, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5};
  r.port.Change({});  // unplugged; the next search finds nothing
  r.port.readErrors.clear();
  EXPECT_EQ(r.ctl.WaitIdle(), WaitResult::Lost);
  EXPECT_TRUE(r.port.reports.empty());  // nothing to switch off without a controller

  ControllerRig gone;
  gone.port.Answer(10, ControllerRig::Status(kRun));
  // Two good status reads, then ten failed attempts: ReadFailures reaches 10 and the wait ends
  // Lost.
  gone.port.readErrors = {0, 0, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5};
  EXPECT_EQ(gone.ctl.WaitIdle(), WaitResult::Lost);
  EXPECT_EQ(gone.usb.ReadFailures, 10);
}

TEST(WaitWireDrive, WaitsForSpeedThenTheHeatUpTime) {
  ControllerRig r;
  r.ctl.Params.HeatUpTime = 2000;
  r.port.AnswerSequence(16, {Drive(0), Drive(0), Drive(1 << 2)});
  EXPECT_EQ(r.ctl.WaitWireDrive(), WaitResult::Done);
  // 2020 ms is the 2000 ms heat-up time plus 20 ms of polling until bit 2 appeared.
  EXPECT_EQ(r.clock.Now(), Clock::Ms(2020));
  EXPECT_EQ(r.pump.Discarded(), 0);
}

TEST(WaitWireDrive, BoundedByItsTimeLimit) {
  ControllerRig r;
  r.port.Answer(16, Drive(0));
  r.port.Answer(10, ControllerRig::Status(kHeat));
  EXPECT_EQ(r.ctl.WaitWireDrive(), WaitResult::TimedOut);
  // Without speed the wait ends after its 30 s limit, and the kHeat status leads to one 'R' report
  // with 0 at index 2.
  EXPECT_GE(r.clock.Now(), Clock::Ms(30'000));
  EXPECT_LT(r.clock.Now(), Clock::Ms(31'000));
  ASSERT_EQ(r.port.reports.size(), 1u);
  EXPECT_EQ(r.port.reports[0][1], 'R');
  EXPECT_EQ(r.port.reports[0][2], 0);
}

TEST(WaitWireDrive, StopDuringHeatUp) {
  ControllerRig r;
  r.ctl.Params.HeatUpTime = 5000;
  r.port.Answer(16, Drive(1 << 2));
  r.pump.PressStop();
  EXPECT_EQ(r.ctl.WaitWireDrive(), WaitResult::Stopped);
  EXPECT_TRUE(r.ctl.StopRequested);
  // The stop is seen during the heat-up, before its 5000 ms elapse.
  EXPECT_LT(r.clock.Now(), Clock::Ms(5000));
}

TEST(Heating, ToggleFollowsStateFamilyAndHoming) {
  ControllerRig r;
  r.ctl.PlotState.sel_power = 2;
  r.ctl.PlotState.StateExtend = kHeat;
  EXPECT_TRUE(r.ctl.HeatToggle());
  r.ctl.PlotState.StateExtend = 0;
  EXPECT_TRUE(r.ctl.HeatToggle());
  r.ctl.Params.KFamily = true;
  EXPECT_FALSE(r.ctl.HeatToggle());  // K family, not homed: refused
  EXPECT_EQ(r.messages.errors, (std::vector<std::string>{"Control/wykonajBazowanie/"}));
  // With bit 0x40000 in StateExtend the K family may toggle again.
  r.ctl.PlotState.StateExtend = 0x40000;
  r.ctl.HeatToggle();
  const auto sent = r.port.Payloads();
  ASSERT_EQ(sent.size(), 3u);
  // Each payload carries sel_power 2 in its third byte; the first switches off (0) because kHeat
  // was set, the other two switch on (1), and the refused toggle sent nothing.
  EXPECT_EQ(Bytes(sent[0].begin(), sent[0].begin() + 3), (Bytes{'R', 0, 2}));
  EXPECT_EQ(Bytes(sent[1].begin(), sent[1].begin() + 3), (Bytes{'R', 1, 2}));
  EXPECT_EQ(Bytes(sent[2].begin(), sent[2].begin() + 3), (Bytes{'R', 1, 2}));
  EXPECT_EQ(r.clock.Now(), Clock::Ms(600));
}

TEST(Heating, RampClampsThePercentageAndRisesInSteps) {
  ControllerRig r;
  r.ctl.Params.Firmware = {5, 0, 0};
  r.ctl.Settings.PauzaWKacie = 200;  // ten steps
  EXPECT_EQ(r.ctl.HeatRamp(1, 150), HeatRampResult::Done);
  const auto sent = r.port.Payloads();
  // Three payloads around the ramp plus two per step; the step values at sent[3], sent[5] …
  // sent[21] run 25 to 255, matching 255 * k / 10 truncated, so the 150 % request is clamped to
  // full scale.
  ASSERT_EQ(sent.size(), 3u + 2 * 10);
  EXPECT_EQ(Bytes(sent[0].begin(), sent[0].begin() + 3), (Bytes{'R', 0, 1}));
  EXPECT_EQ(Bytes(sent[1].begin(), sent[1].begin() + 3), (Bytes{'T', 1, 4}));
  EXPECT_EQ(Bytes(sent[2].begin(), sent[2].begin() + 3), (Bytes{'R', 1, 1}));
  EXPECT_EQ(Bytes(sent[3].begin(), sent[3].begin() + 3), (Bytes{'T', 1, 25}));
  EXPECT_EQ(Bytes(sent[21].begin(), sent[21].begin() + 3), (Bytes{'T', 1, 255}));
  EXPECT_EQ(sent[22][0], 'R');
}

TEST(Heating, RampStopsAtAWireBreak) {
  ControllerRig r;
  r.ctl.Settings.PauzaWKacie = 1200;  // twenty steps
  r.port.Answer(10, ControllerRig::Status(1u << 19));
  EXPECT_EQ(r.ctl.HeatRamp(1, 100), HeatRampResult::WireBreak);
  // Values 12 and below need no status read; the first above 12 finds the
  // break, and the heating goes off again.
  const auto sent = r.port.Payloads();
  // Three setup payloads, two for the first step (value 12), the T of the second step (value 25),
  // then 'R', 0 once the status read finds bit 19.
  ASSERT_EQ(sent.size(), 3u + 2 + 1 + 1);
  EXPECT_EQ(sent[5][0], 'T');
  EXPECT_EQ(sent[5][2], 25);
  EXPECT_EQ(Bytes(sent[6].begin(), sent[6].begin() + 2), (Bytes{'R', 0}));
}

TEST(Heating, RampEndsWhenTheLinkFails) {
  ControllerRig r;
  r.port.Change({});
  EXPECT_EQ(r.ctl.HeatRamp(1, 50), HeatRampResult::LinkFailed);
  // With no controller the ramp ends LinkFailed and leaves exactly one error message.
  EXPECT_EQ(r.messages.errors.size(), 1u);
}

}  // namespace
}  // namespace tresmont
