// Program moves of the K family run along the acceleration table within
// their end-of-move limits: the limits show in the machine time, and a limit
// the next move cannot slow down from is flagged.
#include <gtest/gtest.h>

#include <vector>

#include "SimRig.h"
#include "program/AccelerationTable.h"
#include "program/SpeedPlanner.h"

namespace tresmont::testing {
namespace {

struct Move {
  int32_t dx, dy, limit;
};

// Runs the moves as one program at mm/min and answers its machine time in
// ms, from the first sample of the trace to the last.
double RunProgram(SimRig& rig, const std::vector<Move>& moves, double mmPerMin) {
  rig.cutter.ClearTrace();
  rig.Speed(1, mmPerMin, true);
  rig.Send(BuildSelectSpeed(1, true));
  for (const Move& m : moves)
    EXPECT_TRUE(rig.SendMove(rig.ctl.BuildMove('a', m.dx, m.dy, 0, static_cast<uint16_t>(m.limit))));
  rig.Send(BuildEndOfProgram());
  rig.Send(BuildLetter('G'));
  for (int i = 0; i < 10000 && (rig.State() & sb::kWork); ++i) rig.Advance(100);
  EXPECT_FALSE(rig.State() & sb::kWork);
  const auto& s = rig.cutter.Trace().Samples();
  return s.back().timeMs - s.front().timeMs;
}

std::vector<Move> Planned(SimRig& rig, TKomendaList list) {
  ObliczSzybkosci(list, PlannerParamsFor(rig.ctl.Params, rig.cutter.Model().code));
  std::vector<Move> moves;
  for (const TKomenda& k : list) moves.push_back({k.dx, k.dy, k.ograniczenie});
  return moves;
}

TKomenda MoveEntry(int32_t dx, int32_t dy, int32_t ownLimit = 0) {
  TKomenda k;
  k.rodzaj = komenda::kMove;
  k.dx = dx;
  k.dy = dy;
  k.ograniczenie = ownLimit;
  return k;
}

// Five moves in a line: planned, the machine speeds up once and slows down
// once; with every limit at 0xFFFF it stops after each move, and each stop
// costs the two ramps the table gives.
TEST(AccelerationRamp, StoppingAfterEveryMoveCostsTheTableRampsOfEachMove) {
  SimRig rig("KSP");
  ASSERT_TRUE(rig.ctl.SetAcceleration(4));
  constexpr int kMoves = 5;
  constexpr int32_t kLen = 10000;  // 2000 ramp steps: Round(Round(10000 / 5) / 2) × stride 2
  TKomendaList line(kMoves, MoveEntry(kLen, 0));
  const std::vector<Move> planned = Planned(rig, line);
  std::vector<Move> stops = planned;
  for (Move& m : stops) m.limit = 0xFFFF;
  ASSERT_NE(planned.front().limit, 0xFFFF);

  const double plannedMs = RunProgram(rig, planned, 600);
  EXPECT_EQ(rig.cutter.Steps()[kCutXFront], int64_t{kMoves} * kLen);
  const double stopsMs = RunProgram(rig, stops, 600);
  EXPECT_EQ(rig.cutter.Steps()[kCutXFront], 2 * int64_t{kMoves} * kLen);
  EXPECT_EQ(rig.cutter.LimitFaults(), 0);

  // One ramp from standstill to the cruise period, beyond the cruise time:
  // each ramp step covers N / budget = 20000 / 2000 interpolation steps.
  const auto& table = TablicaPrzyspieszen();
  const double period = static_cast<double>(rig.PeriodOf(600));
  double slower = 0;
  for (std::size_t k = 0; table[k] > period; ++k) slower += table[k] - period;
  const double unitMs = rig.cutter.Model().PeriodUnitSeconds() * 1000.0;
  const double rampMs = 10.0 * slower * unitMs;
  const double cruiseMs = kMoves * 2.0 * kLen * period * unitMs;
  ASSERT_GT(rampMs, 10.0);
  EXPECT_NEAR(plannedMs, cruiseMs + 2 * rampMs, 0.01);
  EXPECT_NEAR(stopsMs - plannedMs, (kMoves - 1) * 2 * rampMs, 0.01);
}

struct LimitCase {
  const char* name;
  int move;  // whose limit is changed, -1: none
  int32_t limit;
  int faults;
};

class WrongLimit : public ::testing::TestWithParam<LimitCase> {};

// A long fast move, then a short one before a sharp corner, then the last.
TEST_P(WrongLimit, IsFlaggedWhenTheNextMoveCannotSlowDownInTime) {
  const LimitCase& c = GetParam();
  SimRig rig("KSP");
  ASSERT_TRUE(rig.ctl.SetAcceleration(4));
  std::vector<Move> moves =
      Planned(rig, {MoveEntry(200000, 0), MoveEntry(0, 1000, 0xFFFF), MoveEntry(1000, 0)});
  // The short move lets the machine lose only 200 ramp steps.
  EXPECT_EQ(moves[0].limit, TablicaPrzyspieszen()[200]);
  if (c.move >= 0) moves[static_cast<std::size_t>(c.move)].limit = c.limit;

  RunProgram(rig, moves, 5000);
  EXPECT_EQ(rig.cutter.LimitFaults(), c.faults);
  // Only the timing may change, never where the wire goes.
  const CutterPosition at = rig.cutter.Steps();
  EXPECT_EQ(at[kCutXFront], 201000);
  EXPECT_EQ(at[kCutYFront], 1000);
}

INSTANTIATE_TEST_SUITE_P(Cases, WrongLimit,
                         ::testing::Values(LimitCase{"Planned", -1, 0, 0},
                                           LimitCase{"RaisedBeforeTheCorner", 0, 500, 1},
                                           LimitCase{"NoneBeforeTheCorner", 0, 0, 1},
                                           LimitCase{"NoStopAtTheEnd", 2, 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tresmont::testing
