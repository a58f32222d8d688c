// Immediate moves and homing: where the machine ends, how long it takes,
// and the state bits on the way.
#include <gtest/gtest.h>

#include <cmath>

#include "SimRig.h"

namespace tresmont::testing {
namespace {

// The rig clock's count is divided by 1000 to give seconds, so one tick is a millisecond; the 10
// mm/s test below bears this out, with Advance(5000) covering 50 mm.
double Seconds(const SimRig& rig) {
  return static_cast<double>(rig.clock.Now().count()) / 1000.0;
}

// One preset model plus the front tower's X and Y travel in millimetres, converted to steps per
// model by the rig.
struct MoveCase {
  const char* code;
  double dxMm, dyMm;
};

class ImmediateMove : public ::testing::TestWithParam<MoveCase> {};

// A move ends exactly at the commanded steps and takes as long as the set
// speed says, on every model (the older one through composite moves).
TEST_P(ImmediateMove, EndsAtTheCommandedStepsAtTheSetSpeed) {
  const MoveCase& c = GetParam();
  SimRig rig(c.code);
  // Speed slot 2 is set to 1000 and then selected, so the expected time below is distance / 1000
  // mm/min.
  rig.Speed(2, 1000);
  rig.Send(BuildSelectSpeed(2));
  const int64_t dx = rig.StepsX(c.dxMm), dy = rig.StepsY(c.dyMm);
  // K-family models take a plain move with no end-of-move limit; the others only get front X/Y
  // through a composite move, leaving the back tower unset.
  const MoveCommand move = rig.ctl.Params.KFamily
                               ? rig.ctl.BuildMove('A', dx, dy, 0, kNoMoveParameter)
                               : rig.ctl.BuildCompositeMove('A', {.xFront = dx, .yFront = dy});
  const double start = Seconds(rig);
  ASSERT_TRUE(rig.SendMove(move));
  // Checked before any time passes: the run bit must rise as soon as the move is taken.
  EXPECT_TRUE(rig.State() & sb::kRun);
  ASSERT_EQ(rig.ctl.WaitIdle(), WaitResult::Done);
  const double took = Seconds(rig) - start;

  ASSERT_TRUE(rig.ctl.ReadPositions());
  EXPECT_EQ(rig.ctl.PlotState.KrokPos[XF], dx);
  EXPECT_EQ(rig.ctl.PlotState.KrokPos[YF], dy);
  // abspos counts hundredths of a millimetre, so -35.5 mm must read back as -3550 whatever the
  // model's steps per mm.
  EXPECT_EQ(rig.ctl.PlotState.abspos[XF], Round64(c.dxMm * 100));
  EXPECT_EQ(rig.ctl.PlotState.abspos[YF], Round64(c.dyMm * 100));
  // For KSP, hypot(120, 35.5) ≈ 125.14 mm at 1000 mm/min gives 125.14 / 1000 × 60 ≈ 7.51 s; the
  // tolerance is 1 % plus 3 ms (about 78 ms here).
  const double expected = std::hypot(c.dxMm, c.dyMm) / 1000.0 * 60.0;
  EXPECT_NEAR(took, expected, expected * 0.01 + 0.003);
}

INSTANTIATE_TEST_SUITE_P(Presets, ImmediateMove,
                         ::testing::Values(MoveCase{"KSP", 120.0, -35.5}, MoveCase{"KSX", -10.0, 20.0},
                                           MoveCase{"oZ", 15.0, 40.0}),
                         [](const auto& info) { return std::string(info.param.code); });

TEST(ImmediateMove, PositionIsInterpolatedWhileMoving) {
  SimRig rig("KSP");
  rig.Speed(0, 600);  // 10 mm/s
  rig.SendMove(rig.ctl.BuildMove('A', rig.StepsX(100), 0, 0, kNoMoveParameter));
  // At 10 mm/s, 5 s puts X at 50 mm, i.e. 5000 hundredths; ±10 allows 0.1 mm.
  rig.Advance(5000);
  rig.ctl.ReadPositions();
  EXPECT_NEAR(rig.ctl.PlotState.abspos[XF], 5000, 10);
  uint64_t state = rig.State();
  EXPECT_TRUE(state & sb::kRun);
  // The speed being executed is reported, and nothing at standstill.
  rig.ctl.ReadSpeeds();
  // speedc is a period, so it is converted back to mm/min to compare with the slot's 600.
  EXPECT_EQ(rig.ctl.PeriodToSpeed(rig.ctl.PlotState.speedc), 600);
  // The 100 mm move needs 10 s in all; 5000 + 5100 ms passes its end by 100 ms.
  rig.Advance(5100);
  rig.ctl.ReadSpeeds();
  EXPECT_EQ(rig.ctl.PlotState.speedc, 0);
  EXPECT_FALSE(rig.State() & sb::kRun);
}

TEST(ImmediateMove, StopHaltsWhereTheMachineIs) {
  SimRig rig("KSP");
  rig.Speed(0, 600);
  rig.SendMove(rig.ctl.BuildMove('A', rig.StepsX(100), 0, 0, kNoMoveParameter));
  rig.Advance(2000);
  // Stopped at 2 s (20 mm); the extra 5 s shows the machine stays where it was instead of
  // finishing the move.
  rig.ctl.StopMotion();
  rig.Advance(5000);
  rig.ctl.ReadPositions();
  EXPECT_NEAR(rig.ctl.PlotState.abspos[XF], 2000, 10);
  EXPECT_FALSE(rig.State() & sb::kRun);
}

TEST(ImmediateMove, IndependentYMovesTheChosenTowers) {
  SimRig rig("KSX");
  // Only the back tower is chosen, so the Y move reaches YB (30 mm = 3000) and leaves YF at 0.
  rig.ctl.SetFrontBack(false, true);
  rig.SendMove(rig.ctl.BuildMove('A', 0, rig.StepsY(30), 0, kNoMoveParameter));
  rig.ctl.WaitIdle();
  rig.ctl.ReadPositions();
  EXPECT_EQ(rig.ctl.PlotState.abspos[YF], 0);
  EXPECT_EQ(rig.ctl.PlotState.abspos[YB], 3000);
  // The turntable of the rotary axis model turns by its own steps.
  rig.ctl.SetFrontBack(true, true);
  // A quarter of the turntable's steps per revolution must read back as exactly 90° both in the
  // controller and on the simulated wire.
  rig.SendMove(rig.ctl.BuildMove('A', 0, 0, rig.ctl.Params.StepsPerRevS / 4, kNoMoveParameter));
  rig.ctl.WaitIdle();
  rig.ctl.ReadPositions();
  EXPECT_NEAR(rig.ctl.PlotState.KatAbsPos[S], 90.0, 1e-9);
  EXPECT_NEAR(rig.cutter.Wire().turntable, 90.0, 1e-9);
}

TEST(ImmediateMove, SafetyCircuitRefusesMotionAndHeating) {
  SimRig rig("KSP");
  rig.cutter.OpenSafetyCircuit();
  // Both the move and the heating command go out with the circuit open; each must be refused,
  // giving the count of 2 checked at the end.
  rig.SendMove(rig.ctl.BuildMove('A', 1000, 0, 0, kNoMoveParameter));
  rig.Send(BuildHeat(true, 2));
  rig.Advance(1000);
  EXPECT_EQ(rig.cutter.Steps()[kCutXFront], 0);
  EXPECT_FALSE(rig.State() & (sb::kRun | sb::kPower));
  rig.ctl.ReadDriveStatus();
  EXPECT_FALSE(rig.ctl.PlotState.omronStatus & drive::kFalownikGotowy);
  const StatusLine line =
      rig.ctl.StatusText(" - ", [](std::string_view, std::string_view key) { return std::string(key); });
  EXPECT_EQ(line.text, "maszynaZablokowana");
  EXPECT_EQ(rig.cutter.RefusedCommands(), 2);
}

struct HomingCase {
  const char* code;
  std::vector<uint8_t> masks;
  bool declare;  // the program declares homing done ("S" 0x15)
};

class Homing : public ::testing::TestWithParam<HomingCase> {};

TEST_P(Homing, SetsItsBitsAndEndsAtTheSwitches) {
  const HomingCase& c = GetParam();
  SimRig rig(c.code);
  // Moving off the origin first makes the zero positions after homing prove the axes really
  // travelled back to the switches.
  rig.SendMove(rig.ctl.Params.KFamily ? rig.ctl.BuildMove('A', 5000, 3000, 0, kNoMoveParameter)
                                      : rig.ctl.BuildCompositeMove('A', {.xFront = 5000, .yFront = 3000}));
  rig.ctl.WaitIdle();
  EXPECT_FALSE(rig.State() & sb::kByloBazowanie);
  // Each mask is a separate homing run; the homing bit must be up 100 ms after the command, then
  // is polled in 10 ms steps until it drops.
  for (uint8_t mask : c.masks) {
    rig.Send(BuildHome(mask));
    rig.Advance(100);
    const uint64_t during = rig.State();
    EXPECT_TRUE(during & sb::kBazowanie);
    EXPECT_TRUE(rig.ctl.IsBusy());
    while (rig.State() & sb::kBazowanie) rig.Advance(10);
  }
  // Models that declare homing done leave the homed bit clear until the program sends that
  // setting.
  EXPECT_EQ(bool(rig.State() & sb::kByloBazowanie), !c.declare);
  if (c.declare) {
    rig.Send(BuildSettingShort(setting::kHomingDone));
    EXPECT_TRUE(rig.State() & sb::kByloBazowanie);
  }
  rig.ctl.ReadPositions();
  EXPECT_EQ(rig.ctl.PlotState.KrokPos[XF], 0);
  EXPECT_EQ(rig.ctl.PlotState.KrokPos[YF], 0);
  // The service button that forgets homing.
  rig.Send(BuildSetting(setting::kClearStateBits, 0x40000));
  EXPECT_FALSE(rig.State() & sb::kByloBazowanie);
}

INSTANTIATE_TEST_SUITE_P(Presets, Homing,
                         ::testing::Values(HomingCase{"KSP", {0x01, 0x02}, false},
                                           HomingCase{"KSX", {0x80, 0x01, 0x22}, true},
                                           HomingCase{"oZ", {0x03}, false}),
                         [](const auto& info) { return std::string(info.param.code); });

}  // namespace
}  // namespace tresmont::testing
