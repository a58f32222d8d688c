// Going to a point and moving by a distance against the virtual cutter.
#include <gtest/gtest.h>

#include <cmath>

#include "MotionRig.h"
#include "manual/TableTurn.h"
#include "manual/Tprzesun.h"
#include "manual/move_delta.h"

namespace tresmont::testing {
namespace {

class Goto : public ::testing::TestWithParam<const char*> {};

// From a position off the hundredths grid, the machine ends on the target's
// step.
TEST_P(Goto, ReachesItsPointWithinOneStep) {
  MotionRig rig(GetParam());
  rig.Home();
  rig.ctl.SendMove(rig.ctl.BuildMove('A', 12345, 6789, 0, kNoMoveParameter));
  rig.ctl.WaitIdle();

  // Front and back X are both 123.45 and front and back Y both 67.89, so the wire stays level. The
  // speed set given here is the one the cutter must report afterwards.
  ASSERT_TRUE(gotopoint(rig.ctx, 123.45, 123.45, 67.89, 67.89, 0, 0, 0, 0, true, kSpeedManual));
  const CutterPosition at = rig.Steps();
  // The expected step is the target in hundredths times the axis scale, rounded (12345 for 123.45
  // mm), with one step of slack either way.
  EXPECT_NEAR(at[kCutXFront], Round64(12345 * rig.ctl.Params.ScaleX), 1);
  EXPECT_NEAR(at[kCutYFront], Round64(6789 * rig.ctl.Params.ScaleY), 1);
  EXPECT_FALSE(rig.Moving());
  EXPECT_EQ(rig.cutter.ActiveSpeedSet(), kSpeedManual);
  EXPECT_EQ(rig.ctl.PlotState.abspos[XF], 12345) << "positions read after the move";
}

INSTANTIATE_TEST_SUITE_P(Presets, Goto, ::testing::Values("KSP", "KSX", "oZ"));

// Refusals come before anything is sent, each with its message.
TEST(Goto, RefusedBeforeAnythingIsSent) {
  // Each case prepares its own rig, aims front and back at the same X and Y, and names the message
  // that must be the last one shown.
  struct Case {
    const char* name;
    std::function<void(MotionRig&)> prepare;
    double x, y;
    const char* message;
  };
  // NAN has to be refused like any point outside the area. Both X and Y are compared against the
  // travel, on each side.
  const Case cases[] = {
      {"not homed", [](MotionRig&) {}, 10, 10, "Configuration/wykonajBazowaniePrzed"},
      {"beyond X", [](MotionRig& r) { r.Home(); }, 2500.01, 10, "Control/ruchPozaObszarem"},
      {"below Y", [](MotionRig& r) { r.Home(); }, 10, -1, "Control/ruchPozaObszarem"},
      {"not a number", [](MotionRig& r) { r.Home(); }, NAN, 10, "Control/ruchPozaObszarem"},
      {"safety circuit open",
       [](MotionRig& r) {
         r.Home();
         r.cutter.OpenSafetyCircuit();
       },
       10, 10, "Control/maszynaZablokowana"},
      {"motion running",
       [](MotionRig& r) {
         r.Home();
         r.ctl.SendMove(r.ctl.BuildMove('A', 900000, 0, 0, kNoMoveParameter));
       },
       10, 10, "Control/nieMoznaPrzesuwac"},
  };
  for (const Case& c : cases) {
    // A fresh rig per case keeps one refusal's state out of the next case.
    MotionRig rig("KSP");
    c.prepare(rig);
    // Speed set and steps are taken before the call to prove afterwards that nothing reached the
    // cutter.
    const int setBefore = rig.cutter.ActiveSpeedSet();
    const CutterPosition before = rig.Steps();
    EXPECT_EQ(GotoPoint(rig.ctx, c.x, c.x, c.y, c.y, 0, 0, true, kSpeedManual), MotionOutcome::Refused)
        << c.name;
    ASSERT_FALSE(rig.host.shown.empty()) << c.name;
    EXPECT_EQ(rig.host.shown.back(), c.message) << c.name;
    EXPECT_EQ(rig.cutter.ActiveSpeedSet(), setBefore) << c.name << ": no speed set sent";
    // In the "motion running" case the preparing move itself keeps changing the steps, so only the
    // speed set can be compared there.
    if (std::string(c.name) != "motion running") {
      EXPECT_EQ(rig.Steps(), before) << c.name;
    }
  }
}

TEST(Goto, OlejBazowanieLetsAnUnhomedMachineGo) {
  MotionRig rig("oZ");
  // Clearing this flag is what lets gotopoint accept a machine that was never homed.
  rig.flags.HomingRequired = false;
  EXPECT_TRUE(gotopoint(rig.ctx, 40, 40, 30, 30, 0, 0, 0, 0, true, kSpeedRapid));
  EXPECT_NEAR(rig.Wire().xFront, 40, 0.01);
}

TEST(Goto, StopDuringTheMoveStopsTheMachineAndAnswersFalse) {
  MotionRig rig("KSX");
  rig.Home();
  // The stop is pressed while GotoPoint is still waiting, so it arrives in the middle of the move
  // rather than before or after it.
  rig.pump.At(200, [&] { rig.pump.PressStop(); });
  EXPECT_EQ(GotoPoint(rig.ctx, 1000, 1000, 0, 0, 0, 0, true, kSpeedManual), MotionOutcome::Stopped);
  EXPECT_TRUE(rig.ctl.StopRequested);
  EXPECT_FALSE(rig.Moving());
  const double x = rig.Wire().xFront;
  EXPECT_GT(x, 0);
  EXPECT_LT(x, 1000);
  // A minute of simulated time would finish any move left running, so an unchanged X shows the
  // stop was final.
  rig.clock.Advance(Clock::Ms(60'000));
  EXPECT_NEAR(rig.Wire().xFront, x, 1e-9) << "the machine stays stopped";
}

TEST(Goto, ControllerUnpluggedDuringTheMoveEndsTheWaitAndTheHeatingGoesOff) {
  MotionRig rig("KSP");
  rig.Home();
  // Heating goes on before the move so that losing the link leaves it on, which is what produces
  // the heating-not-switched-off message.
  rig.ctl.SendCommand(BuildHeat(true, 2));
  rig.pump.At(50, [&] { rig.cutter.Unplug(); });
  const auto start = rig.clock.Now();
  EXPECT_EQ(GotoPoint(rig.ctx, 1000, 1000, 0, 0, 0, 0, true, kSpeedManual), MotionOutcome::Lost);
  // The wait ends soon after the unplug instead of lasting as long as the 1000 mm move.
  EXPECT_LT(rig.clock.Now() - start, Clock::Ms(5000));
  EXPECT_EQ(rig.host.shown.back(), "Control/grzanieNieWylaczone");
  // The machine ran on without its link; at the next contact it is halted.
  rig.cutter.Replug();
  // This first read after replugging is the contact at which the machine is halted and its heating
  // switched off.
  rig.ctl.ReadStatus();
  EXPECT_FALSE(rig.cutter.Heating());
  EXPECT_FALSE(rig.Moving());
}

// The continuation of a paused job goes back to the pause point through
// gotopoint while the program stands paused.
TEST(Goto, GoesWhileAProgramIsPausedAtAPoint) {
  MotionRig rig("KSP");
  rig.Home();
  // The program's single X move is 500 mm in steps (50000 hundredths times ScaleX), long enough to
  // still be running when the pause is sent.
  rig.ctl.SendMove(rig.ctl.BuildMove('a', Round64(rig.ctl.Params.ScaleX * 50000), 0, 0, kNoMoveParameter));
  rig.ctl.SendCommand(BuildEndOfProgram());
  rig.ctl.SendCommand(BuildLetter(cmd::kGo));
  rig.clock.Advance(Clock::Ms(1000));
  rig.ctl.SendCommand(BuildLetter(cmd::kPause));
  // A minute is enough for the move to reach its pause point; the assertion below guards that
  // precondition.
  rig.clock.Advance(Clock::Ms(60'000));
  ASSERT_TRUE(rig.cutter.State() & sb::kPausedAtPoint);
  EXPECT_EQ(GotoPoint(rig.ctx, 100, 100, 20, 20, 0, 0, true, kSpeedWork), MotionOutcome::Done);
  EXPECT_NEAR(rig.Wire().xFront, 100, 0.01);
  EXPECT_NEAR(rig.Wire().yFront, 20, 0.01);
}

TEST(Goto, TurntableTakesTheShorterWayRound) {
  MotionRig rig("KSX");
  rig.Home();
  // Standing at perRev - 10, a target of 10 is reached by going forward 20 steps to perRev + 10.
  // The count is not wrapped back to zero, and the turntable does not go almost a full turn
  // backwards.
  const int32_t perRev = rig.ctl.Params.StepsPerRevS;
  rig.ctl.SendMove(rig.ctl.BuildMove('A', 0, 0, perRev - 10, kNoMoveParameter));
  rig.ctl.WaitIdle();
  ASSERT_TRUE(gotopoint(rig.ctx, 0, 0, 0, 0, 10, 0, 0, 0, true, kSpeedManual));
  EXPECT_EQ(rig.Steps()[kCutTurntable], perRev + 10) << "forward by 20 steps";
}

TEST(MoveToPosition, IndependentTowersMeetTheTargetInTwoPasses) {
  MotionRig rig("KSX", {.traceAllMotion = true});
  rig.Home();
  // These jogs are relative. The second lifts the back tower alone by 200, leaving front at 100
  // and back at 300, as the asserts check.
  rig.Jog(0, 100);
  rig.Jog(0, 200, false, true);
  ASSERT_NEAR(rig.Wire().yFront, 100, 0.01);
  ASSERT_NEAR(rig.Wire().yBack, 300, 0.01);
  // The trace is cleared so that the search below sees only samples from MoveToPosition.
  rig.cutter.ClearTrace();

  // The arguments after the two tower flags are the angle, Y and X, in that order, as the later
  // tests bear out.
  ASSERT_EQ(MoveToPosition(rig.ctx, true, true, 0, 200, 0), MotionOutcome::Done);
  ASSERT_EQ(WaitMotionEnd(rig.ctx), MotionOutcome::Done);
  const WireSample w = rig.Wire();
  EXPECT_NEAR(w.yFront, 200, 0.01);
  EXPECT_NEAR(w.yBack, 200, 0.01);
  bool frontFirst = false;
  // The search looks for any sample with the front already at 200 and the back still at 300. Such
  // a sample only exists if the front moved first and the back followed in a second pass.
  for (const WireSample& s : rig.cutter.Trace().Samples())
    frontFirst |= std::abs(s.yFront - 200) < 0.01 && std::abs(s.yBack - 300) < 0.01;
  EXPECT_TRUE(frontFirst) << "the front reached 200 while the back waited at 300";

  // Both at the same height move together in one pass.
  ASSERT_EQ(MoveToPosition(rig.ctx, true, true, 0, 300, 0), MotionOutcome::Done);
  // No WaitMotionEnd here; a minute of simulated time is allowed to pass instead.
  rig.clock.Advance(Clock::Ms(60'000));
  EXPECT_NEAR(rig.Wire().yFront, 300, 0.01);
  EXPECT_NEAR(rig.Wire().yBack, 300, 0.01);
}

TEST(MoveToPosition, AngleIsTakenModuloATurnAndNeverCrossesZero) {
  MotionRig rig("KSX", {.traceAllMotion = true});
  rig.Home();
  // 370 is reduced by a whole turn to 10, and the rotation is flagged as moved.
  ASSERT_EQ(MoveToPosition(rig.ctx, true, true, 370, 0, 0), MotionOutcome::Done);
  ASSERT_EQ(WaitMotionEnd(rig.ctx), MotionOutcome::Done);
  EXPECT_NEAR(rig.Wire().turntable, 10, 0.001);
  EXPECT_TRUE(rig.flags.RotationMoved);

  ASSERT_EQ(MoveToPosition(rig.ctx, true, true, 350, 0, 0), MotionOutcome::Done);
  ASSERT_EQ(WaitMotionEnd(rig.ctx), MotionOutcome::Done);
  ASSERT_EQ(MoveToPosition(rig.ctx, true, true, 10, 0, 0), MotionOutcome::Done);
  ASSERT_EQ(WaitMotionEnd(rig.ctx), MotionOutcome::Done);
  // Going from 350 to 10 turns back through the range rather than forward across 0.
  EXPECT_NEAR(rig.Wire().turntable, 10, 0.001) << "back by 340°, not forward by 20°";
}

TEST(MoveToPosition, TargetsBeyondTheTravelAreLimited) {
  MotionRig rig("KSP");
  rig.Home();
  // Y 99999 is clamped to LimitY and X -5 to 0 before the move is sent.
  ASSERT_EQ(MoveToPosition(rig.ctx, true, true, 0, 99999, -5), MotionOutcome::Done);
  ASSERT_EQ(WaitMotionEnd(rig.ctx), MotionOutcome::Done);
  EXPECT_NEAR(rig.Wire().xFront, 0, 0.01);
  EXPECT_NEAR(rig.Wire().yFront, rig.ctl.Params.LimitY, 0.01);
}

TEST(MoveToPosition, EndsAtOnceAfterAStop) {
  MotionRig rig("KSP");
  rig.Home();
  // With a stop already requested, the call ends as Stopped and the wire stays at the home
  // position.
  rig.ctl.StopRequested = true;
  EXPECT_EQ(MoveToPosition(rig.ctx, true, true, 0, 100, 100), MotionOutcome::Stopped);
  EXPECT_EQ(rig.Steps(), CutterPosition{});
}

TEST(MoveByDistance, StaysWithinTheTravel) {
  MotionRig rig("KSP");
  rig.Home();
  rig.Jog(20, 0);
  // From X 20, a move of -50 is cut short at 0. The second half of the test checks the same
  // clamping at LimitX.
  ASSERT_EQ(MoveByDistance(rig.ctx, true, true, 0, 0, -50), MotionOutcome::Done);
  ASSERT_EQ(WaitMotionEnd(rig.ctx), MotionOutcome::Done);
  EXPECT_NEAR(rig.Wire().xFront, 0, 0.01);

  rig.Jog(rig.ctl.Params.LimitX - 10, 0);
  ASSERT_EQ(MoveByDistance(rig.ctx, true, true, 0, 0, 50), MotionOutcome::Done);
  ASSERT_EQ(WaitMotionEnd(rig.ctx), MotionOutcome::Done);
  EXPECT_NEAR(rig.Wire().xFront, rig.ctl.Params.LimitX, 0.01);
}

TEST(Tprzesun, MovesByAValueInTheDisplayUnit) {
  MotionRig rig("KSP");
  rig.Home();
  // In inches, 2 and 1 become 50.8 and 25.4 mm.
  rig.settings.DisplayUnit = kUnitInch;
  Tprzesun dlg(rig.moves);
  dlg.Open();
  dlg.Przesun = 1;
  dlg.delta_x = 2;
  dlg.delta_y = 1;
  bool ended = false;
  // The callback runs only when the dialog's queued moves end, which here happens in RunToEnd.
  ASSERT_EQ(dlg.WykonajClick([&] { ended = true; }), MotionOutcome::Done);
  EXPECT_EQ(dlg.UnitLabel(), "[in]");
  rig.moves.RunToEnd();
  EXPECT_TRUE(ended);
  EXPECT_TRUE(rig.flags.CompositeMoveRunning);
  ASSERT_EQ(WaitMotionEnd(rig.ctx), MotionOutcome::Done);
  EXPECT_NEAR(rig.Wire().xFront, 50.8, 0.01);
  EXPECT_NEAR(rig.Wire().yFront, 25.4, 0.01);

  // With Przesun 0 the values act as a target point. From 50.8, 25.4 the values 1 and 0 end at
  // 25.4 mm and 0, not at 76.2 mm.
  dlg.Przesun = 0;
  dlg.delta_x = 1;
  dlg.delta_y = 0;
  ASSERT_EQ(dlg.WykonajClick(), MotionOutcome::Done);
  rig.moves.RunToEnd();
  ASSERT_EQ(WaitMotionEnd(rig.ctx), MotionOutcome::Done);
  EXPECT_NEAR(rig.Wire().xFront, 25.4, 0.01);
  EXPECT_NEAR(rig.Wire().yFront, 0, 0.01);
}

TEST(Tprzesun, RefusedUnhomedWhenHomingIsRequired) {
  MotionRig rig("KSP");
  Tprzesun dlg(rig.moves);
  dlg.delta_x = 10;
  EXPECT_EQ(dlg.WykonajClick(), MotionOutcome::Refused);
  EXPECT_EQ(rig.host.shown.back(), "Configuration/wykonajBazowaniePrzed");
  // A refused move queues nothing, so the move runner never starts.
  EXPECT_FALSE(rig.moves.Running());
}

TEST(TableTurn, NextTargetFollowsTheTableAndTheLastTarget) {
  // The second argument is the last target. At 0 or 90 the next target is the other end; at 45 it
  // is whichever end was not the last target.
  EXPECT_EQ(NextTableTarget(0, 0), 90);
  EXPECT_EQ(NextTableTarget(90, 90), 0);
  EXPECT_EQ(NextTableTarget(45, 0), 90);
  EXPECT_EQ(NextTableTarget(45, 90), 0);
}

TEST(TableTurn, TwoPositionTableTurnsTo90AndBack) {
  MotionRig rig("KSP");
  rig.ctl.Params.TurntableKind = 3;
  // Unhomed, the turn is refused whichever flag is given.
  EXPECT_EQ(obrotStolDwupozycyjny90(rig.moves, false), MotionOutcome::Refused) << "not homed";
  rig.Home();

  for (double expected : {90.0, 0.0}) {
    // With the flag true the host's answer decides: true runs the turn, false refuses it.
    rig.host.answer = true;
    ASSERT_EQ(obrotStolDwupozycyjny90(rig.moves, true), MotionOutcome::Done);
    EXPECT_TRUE(rig.flags.JogSpeedLimited);
    rig.moves.RunToEnd();
    EXPECT_FALSE(rig.flags.JogSpeedLimited) << "lifted once the table stands";
    EXPECT_NEAR(rig.Wire().turntable, expected, 0.001);
  }
  rig.host.answer = false;
  EXPECT_EQ(obrotStolDwupozycyjny90(rig.moves, true), MotionOutcome::Refused);

  // Moving X 5 mm away from 0 makes the turn refused with a single beep and no message.
  rig.Jog(5, 0);
  EXPECT_EQ(obrotStolDwupozycyjny90(rig.moves, false), MotionOutcome::Refused);
  EXPECT_EQ(rig.host.beeps, 1) << "X away from 0: a beep only";
}

TEST(TableTurn, TurntableHomeReturnsTo0Degrees) {
  MotionRig rig("KSX");
  rig.Home();
  ASSERT_EQ(MoveToPosition(rig.ctx, true, true, 120, 0, 0), MotionOutcome::Done);
  ASSERT_EQ(WaitMotionEnd(rig.ctx), MotionOutcome::Done);
  // This click brings the turntable back from 120° to 0.
  ASSERT_EQ(sbStolikZerujClick(rig.ctx), MotionOutcome::Done);
  ASSERT_EQ(WaitMotionEnd(rig.ctx), MotionOutcome::Done);
  EXPECT_NEAR(rig.Wire().turntable, 0, 0.001);
}

}  // namespace
}  // namespace tresmont::testing
