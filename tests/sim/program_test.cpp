// Programs in the controller's memory: storing, running after "G", the
// memory-full bit, pausing at a point, holding, stopping and the trace.
#include <gtest/gtest.h>

#include <cmath>

#include "SimRig.h"

namespace tresmont::testing {
namespace {

// A program of count moves of 10 mm along X at 600 mm/min (1 s each).
void LoadMoves(SimRig& rig, int count, bool end = true) {
  rig.Speed(1, 600, true);
  rig.Send(BuildSelectSpeed(1, true));
  for (int i = 0; i < count; ++i) rig.SendMove(rig.ctl.BuildMove('a', rig.StepsX(10), 0, 0, 0xFFFF));
  if (end) rig.Send(BuildEndOfProgram());
}

// Ten millimetres are a whole number of steps only on some machines.
constexpr double kMm = 1e-3;

double XMm(SimRig& rig) {
  return rig.cutter.Wire().xFront;
}

TEST(Program, StoredCommandsWaitForGoThenRunInOrder) {
  SimRig rig("KSP");
  LoadMoves(rig, 3);
  rig.Advance(5000);
  EXPECT_EQ(XMm(rig), 0.0);
  EXPECT_FALSE(rig.State() & sb::kWork);
  EXPECT_EQ(rig.cutter.ProgramCommands(), 6u);

  rig.Send(BuildLetter('G'));
  rig.Advance(1500);
  // A little behind 15 mm: every move speeds up from rest and slows down to
  // rest (its limit is 0xFFFF).
  EXPECT_NEAR(XMm(rig), 15.0, 1.0);
  EXPECT_TRUE(rig.State() & (sb::kWork | sb::kRun));
  rig.Advance(1900);
  EXPECT_NEAR(XMm(rig), 30.0, kMm);
  // "SE" ends the program: the job watch sees bit 1 clear.
  EXPECT_FALSE(rig.State() & (sb::kWork | sb::kRun));
  EXPECT_EQ(rig.cutter.ProgramCommands(), 0u);
}

TEST(Program, StarvedProgramWaitsForMoreCommands) {
  SimRig rig("KSP");
  LoadMoves(rig, 1, false);
  rig.Send(BuildLetter('G'));
  rig.Advance(3000);
  EXPECT_TRUE(rig.State() & sb::kWork);  // no end yet: still running
  rig.SendMove(rig.ctl.BuildMove('a', rig.StepsX(10), 0, 0, 0xFFFF));
  rig.Send(BuildEndOfProgram());
  rig.Advance(1100);
  EXPECT_NEAR(XMm(rig), 20.0, kMm);
  EXPECT_FALSE(rig.State() & sb::kWork);
}

TEST(Program, MemoryFullBitFollowsTheFillAndTheDrain) {
  VirtualCutterSettings small;
  small.programMemoryBytes = 300;
  small.memoryReserve = 64;
  SimRig rig("KSP", small);
  rig.Speed(1, 600, true);  // 6 bytes
  int sent = 0;
  while (!(rig.State() & sb::kMemoryFull)) {
    ASSERT_TRUE(rig.SendMove(rig.ctl.BuildMove('a', rig.StepsX(10), 0, 0, 0xFFFF)));
    ++sent;
  }
  EXPECT_GE(rig.cutter.ProgramBytes(), 300u - 64u);
  EXPECT_EQ(sent, (300 - 64 - 6) / 15 + 1);
  // A command beyond the memory is not taken: the report is refused and the
  // link reports the failure; nothing half-stored.
  while (rig.cutter.ProgramBytes() + 15 <= 300) rig.SendMove(rig.ctl.BuildMove('a', 1, 0, 0, 0xFFFF));
  const std::size_t full = rig.cutter.ProgramBytes();
  EXPECT_FALSE(rig.SendMove(rig.ctl.BuildMove('a', 1, 0, 0, 0xFFFF)));
  EXPECT_EQ(rig.cutter.ProgramBytes(), full);
  EXPECT_GE(rig.cutter.Overflows(), 1);
  EXPECT_EQ(rig.usb.WriteStalls, 1);

  rig.Send(BuildLetter('G'));
  rig.Advance(6000);
  EXPECT_FALSE(rig.State() & sb::kMemoryFull);
  EXPECT_TRUE(rig.State() & sb::kWork);
}

TEST(Program, StallWhileRunningIsTakenOnTheRetry) {
  VirtualCutterSettings small;
  small.programMemoryBytes = 60;
  small.memoryReserve = 15;
  SimRig rig("KSP", small);
  LoadMoves(rig, 3, false);
  rig.Send(BuildLetter('G'));
  rig.Advance(700);
  // No room now, but the moves drain within the link's wait before its retry.
  while (rig.cutter.ProgramBytes() + 15 <= 60)
    rig.SendMove(rig.ctl.BuildMove('a', rig.StepsX(10), 0, 0, 0xFFFF));
  EXPECT_TRUE(rig.SendMove(rig.ctl.BuildMove('a', rig.StepsX(10), 0, 0, 0xFFFF)));
  EXPECT_EQ(rig.usb.WriteStalls, 1);
  EXPECT_TRUE(rig.messages.errors.empty());
}

TEST(Program, PauseStopsAtTheEndOfTheMoveInProgress) {
  SimRig rig("KSP");
  LoadMoves(rig, 3);
  rig.Send(BuildLetter('G'));
  rig.Advance(1300);  // within the second move
  rig.Send(BuildLetter('Q'));
  EXPECT_FALSE(rig.State() & sb::kPausedAtPoint);  // not before the point
  ASSERT_EQ(rig.ctl.WaitIdle(), WaitResult::Done);
  const uint64_t paused = rig.State();
  EXPECT_TRUE(paused & sb::kPausedAtPoint);
  EXPECT_TRUE(paused & sb::kWork);
  EXPECT_FALSE(paused & sb::kPausedWithHeat);
  EXPECT_NEAR(XMm(rig), 20.0, kMm);
  rig.Advance(5000);
  EXPECT_NEAR(XMm(rig), 20.0, kMm);

  // The machine's start button while paused asks to continue (bit 13).
  rig.cutter.PressStart();
  EXPECT_TRUE(rig.State() & sb::kAsksToContinue);
  rig.Send(BuildLetter('K'));
  rig.Advance(1100);
  EXPECT_NEAR(XMm(rig), 30.0, kMm);
  EXPECT_FALSE(rig.State() & (sb::kWork | sb::kPausedAtPoint | sb::kAsksToContinue));
}

TEST(Program, PausedWithHeatingContinuesWithGo) {
  SimRig rig("KSP");
  rig.Send(BuildHeat(true, 1));
  LoadMoves(rig, 2);
  rig.Send(BuildLetter('G'));
  rig.Send(BuildLetter('Q'));
  rig.Advance(1100);
  EXPECT_TRUE(rig.State() & sb::kPausedWithHeat);
  rig.Send(BuildLetter('G'));
  rig.Advance(1100);
  EXPECT_NEAR(XMm(rig), 20.0, kMm);
}

TEST(Program, HoldPointWaitsForContinue) {
  SimRig rig("KSP");
  LoadMoves(rig, 1, false);
  rig.Send(BuildSetting(setting::kLayerStop, 0, true));
  rig.SendMove(rig.ctl.BuildMove('a', rig.StepsX(10), 0, 0, 0xFFFF));
  rig.Send(BuildEndOfProgram());
  rig.Send(BuildLetter('G'));
  rig.Advance(4000);
  EXPECT_NEAR(XMm(rig), 10.0, kMm);
  EXPECT_TRUE(rig.State() & sb::kPausedAtPoint);
  rig.Send(BuildLetter('K'));
  rig.Advance(1100);
  EXPECT_NEAR(XMm(rig), 20.0, kMm);
}

TEST(Program, PausesAndSpeedCommandsRunInProgramOrder) {
  SimRig rig("KSP");
  rig.Speed(1, 600, true);
  rig.Send(BuildSelectSpeed(1, true));
  rig.SendMove(rig.ctl.BuildMove('a', rig.StepsX(10), 0, 0, 0xFFFF));
  for (const Bytes& p : BuildPauses(500)) rig.Send(p);
  rig.Speed(1, 1200, true);
  rig.SendMove(rig.ctl.BuildMove('a', rig.StepsX(10), 0, 0, 0xFFFF));
  rig.Send(BuildEndOfProgram());
  rig.Send(BuildLetter('G'));
  rig.Advance(1200);
  EXPECT_NEAR(XMm(rig), 10.0, kMm);  // pausing
  rig.Advance(550);                  // 1.75 s: the faster move under way
  EXPECT_GT(XMm(rig), 10.5);
  EXPECT_LT(XMm(rig), 15.0);  // behind constant speed: it speeds up from rest
  rig.Advance(1000);
  EXPECT_FALSE(rig.State() & sb::kWork);
}

TEST(Program, StopHoldsTheProgramAndContinueFinishesTheMove) {
  SimRig rig("KSP");
  LoadMoves(rig, 2);
  rig.Send(BuildLetter('G'));
  rig.Advance(400);
  rig.cutter.PressStop();
  EXPECT_TRUE(rig.State() & sb::kZadanieStopu);
  const double stoppedAt = XMm(rig);
  EXPECT_NEAR(stoppedAt, 4.0, 0.5);  // a little behind: the move speeds up from rest
  rig.Advance(3000);
  EXPECT_EQ(XMm(rig), stoppedAt);
  EXPECT_TRUE(rig.State() & sb::kWork);  // still the program's
  // The program's answer to the button: stop, then pause at the point.
  rig.ctl.StopMotion();
  EXPECT_FALSE(rig.State() & sb::kZadanieStopu);
  rig.Send(BuildLetter('Q'));
  EXPECT_TRUE(rig.State() & sb::kPausedAtPoint);
  rig.Send(BuildLetter('K'));
  rig.Advance(2000);
  EXPECT_NEAR(XMm(rig), 20.0, kMm);  // the cut-short move ends where it should have
  EXPECT_FALSE(rig.State() & sb::kWork);
}

TEST(Program, ClearEmptiesTheMemoryAndEndsTheProgram) {
  SimRig rig("KSP");
  LoadMoves(rig, 5);
  rig.Send(BuildLetter('G'));
  rig.Send(BuildLetter('Q'));
  rig.ctl.WaitIdle();
  rig.Send(BuildLetter('C'));
  EXPECT_EQ(rig.cutter.ProgramBytes(), 0u);
  EXPECT_FALSE(rig.State() & (sb::kWork | sb::kPausedAtPoint));
  rig.Advance(10000);
  EXPECT_NEAR(XMm(rig), 10.0, kMm);
}

TEST(Program, ImmediateMotionIsRefusedWhileTheProgramMoves) {
  SimRig rig("KSP");
  LoadMoves(rig, 2);
  rig.Send(BuildLetter('G'));
  rig.SendMove(rig.ctl.BuildMove('A', 0, rig.StepsY(50), 0, kNoMoveParameter));
  rig.Advance(3000);
  EXPECT_EQ(rig.cutter.Wire().yFront, 0.0);
  EXPECT_EQ(rig.cutter.RefusedCommands(), 1);
}

TEST(Program, TraceFollowsTheWireWithItsHeating) {
  SimRig rig("KSX");
  rig.ctl.SetFrontBack(true, false);
  rig.Send(BuildHeat(true, 1, true));
  rig.Speed(1, 600, true);
  rig.Send(BuildSelectSpeed(1, true));
  rig.SendMove(rig.ctl.BuildMove('a', 10000, 5000, 0, 0xFFFF));  // 21 mm, 10.5 mm
  rig.Send(BuildHeat(false, 1, true));
  rig.Send(BuildEndOfProgram());
  rig.Send(BuildLetter('G'));
  rig.Advance(5000);

  const auto& s = rig.cutter.Trace().Samples();
  ASSERT_EQ(s.size(), 4u);  // start, heating on, end of the move, heating off
  EXPECT_FALSE(s[0].heating);
  EXPECT_TRUE(s[1].heating);
  EXPECT_NEAR(s[2].xFront, 21.0, kMm);
  EXPECT_NEAR(s[2].yFront, 10.5, kMm);
  EXPECT_NEAR(s[2].xBack, 21.0, kMm);
  EXPECT_EQ(s[2].yBack, 0.0);  // only the front tower was chosen
  // Constant speed and the two ramps of a move from rest to rest.
  const double cruiseMs = std::hypot(21.0, 10.5) / 600 * 60000;
  EXPECT_GT(s[2].timeMs - s[1].timeMs, cruiseMs);
  EXPECT_LT(s[2].timeMs - s[1].timeMs, cruiseMs + 50.0);
  EXPECT_FALSE(s[3].heating);

  const std::string csv = rig.cutter.Trace().Csv();
  EXPECT_EQ(csv.substr(0, csv.find('\n')),
            "time_ms,x_front_mm,y_front_mm,x_back_mm,y_back_mm,turntable_deg,heating,spindle_deg");
  EXPECT_NE(csv.find(",21,10.5,21,0,0,1,0\n"), std::string::npos);
}

}  // namespace
}  // namespace tresmont::testing
